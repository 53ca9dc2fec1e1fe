// The level file: an information file whose Goals and Level records override
// the descriptor after the table and the defaults.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/levels/LevelMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatDirs.h"

namespace
{

// One whole-number field that the level file can override: the record type and key to look up, and
// the descriptor member that takes the value. The member pointer lets a single loop serve the
// whole table, so a new override of this kind needs only another row.
struct LevelKey
{
    const char* pType;
    const char* pKey;
    int32_t LevelData_struct::*pField;
};

// In the order they are read.
const LevelKey kLevelKeys[] = {
    {"Goals", "LevelTimeSecs", &LevelData_struct::LevelTimeSecs},
    {"Goals", "LevelExpertTimeSecs", &LevelData_struct::LevelExpertTimeSecs},
    {"Goals", "SellFirstTimeSecs", &LevelData_struct::SellFirstTimeSecs},
    {"Goals", "DamageFirstTimeSecs", &LevelData_struct::DamageFirstTimeSecs},
    {"Goals", "DamageGameIntervalSecs", &LevelData_struct::DamageGameIntervalSecs},
    {"Goals", "DamageHouseIntervalSecs", &LevelData_struct::DamageHouseIntervalSecs},
    {"Goals", "IllnessFirstTimeSecs", &LevelData_struct::IllnessFirstTimeSecs},
    {"Goals", "IllnessIntervalSecs", &LevelData_struct::IllnessIntervalSecs},
    {"Goals", "HarvestFirstTimeSecs", &LevelData_struct::HarvestFirstTimeSecs},
    {"Goals", "HarvestIntervalSecs", &LevelData_struct::HarvestIntervalSecs},
    {"Goals", "HarvestDurationSecs", &LevelData_struct::HarvestDurationSecs},
    {"Goals", "HarvestBaseRewardMoney", &LevelData_struct::HarvestBaseRewardMoney},
    {"Goals", "HarvestBaseRewardMaterials", &LevelData_struct::HarvestBaseRewardMaterials},
    {"Goals", "SmokeFirstTimeSecs", &LevelData_struct::SmokeFirstTimeSecs},
    {"Goals", "SmokeIntervalSecs", &LevelData_struct::SmokeIntervalSecs},
    {"Goals", "SmokeSpreadIntervalSecs", &LevelData_struct::SmokeSpreadIntervalSecs},
    {"Goals", "RowdyFirstTimeSecs", &LevelData_struct::RowdyFirstTimeSecs},
    {"Goals", "RowdyIntervalSecs", &LevelData_struct::RowdyIntervalSecs},
    {"Goals", "TaxesFirstTimeSecs", &LevelData_struct::TaxesFirstTimeSecs},
    {"Goals", "TaxesHouseIntervalSecs", &LevelData_struct::TaxesHouseIntervalSecs},
    {"Goals", "TaxesCompoundIntervalSecs", &LevelData_struct::TaxesCompoundIntervalSecs},
    {"Goals", "HelpWantedFirstTimeSecs", &LevelData_struct::HelpWantedFirstTimeSecs},
    {"Goals", "HelpWantedIntervalSecs", &LevelData_struct::HelpWantedIntervalSecs},
    {"Goals", "HelpWantedMaxEvents", &LevelData_struct::HelpWantedMaxEvents},
    {"Goals", "ParkDirtyFirstTimeSecs", &LevelData_struct::ParkDirtyFirstTimeSecs},
    {"Goals", "ParkDirtyIntervalSecs", &LevelData_struct::ParkDirtyIntervalSecs},
    {"Goals", "PlayerStartMoney", &LevelData_struct::PlayerStartMoney},
    {"Goals", "PlayerStartWorkers", &LevelData_struct::PlayerStartWorkers},
    {"Goals", "PlayerStartFarmers", &LevelData_struct::PlayerStartFarmers},
    {"Level", "Person", &LevelData_struct::Person},
    {"Level", "MaxProductivity", &LevelData_struct::MaxProductivity},
    {"Level", "CityID", &LevelData_struct::CityID},
    {"Goals", "PlayerStartMaterials", &LevelData_struct::PlayerStartMaterials},
};

// Joined by index with the pSlot array in LoadExternalLevelData_FromVekInfo, so both must keep the
// same order.
const char* const kGoalParts[5] = {"Type", "Data1", "Data2", "Data3", "Data4"};

} // namespace

// Writes straight into m_Desc, so the table entry and the defaults must be in place before it
// runs; filled in later, they would wipe out the file's values. The result is true whichever keys
// the file holds.
bool CLevelMgr::LoadExternalLevelData_FromVekInfo(CVekInfo& info)
{
    // The field's present value goes into the lookup as the fallback, and the result is stored
    // back in the same field.
    for (const LevelKey& k : kLevelKeys)
        m_Desc.*k.pField =
            info.GetValInt(k.pType, nullptr, nullptr, k.pKey, m_Desc.*k.pField, true);
    char szKey[32];
    // Slots count from 0 but keys from 1: slot 0 reads Goal1_Type to Goal1_Data4, and slot 3 reads
    // Goal4_Type to Goal4_Data4.
    for (int g = 0; g < LEVEL_NUM_GOALS; g++)
    {
        int32_t* pSlot[5] = {&m_Desc.Goals[g].Type, &m_Desc.Goals[g].Data1, &m_Desc.Goals[g].Data2,
                             &m_Desc.Goals[g].Data3, &m_Desc.Goals[g].Data4};
        for (int i = 0; i < 5; i++)
        {
            std::snprintf(szKey, sizeof(szKey), "Goal%d_%s", g + 1, kGoalParts[i]);
            *pSlot[i] = info.GetValInt("Goals", nullptr, nullptr, szKey, *pSlot[i], true);
        }
    }
    return true;
}

bool CLevelMgr::LoadLevelFileItem(int nTrack, int nLevel, CVekInfo& info)
{
    char szName[96];
    // The level is padded to at least two digits: track 2, level 7 gives
    // MAPS_TRACKS_TRACK2_LEVELS_LEVEL07, while level 100 keeps all three.
    // CalculateNumLevelsForTrack builds the same name, so the two formats must change together.
    std::snprintf(szName, sizeof(szName), "MAPS_TRACKS_TRACK%i_LEVELS_LEVEL%02i", nTrack, nLevel);
    CRezItm* pItem = g_RezMgr.GetRezFromPath(szName, CRezMgr::StrToType("VKF"));
    if (!pItem)
        return false;
    const char* pData = static_cast<const char*>(pItem->Load());
    if (!pData)
        return false;
    // Parsing comes before UnLoad because pData is the item's own data. The outcome is kept in bOk
    // so that the item is unloaded whether or not the parse succeeds.
    bool bOk = info.LoadFromBuf(pData, (long)pItem->GetSize());
    pItem->UnLoad();
    return bOk;
}

// The file is parsed into a local CVekInfo first, so a missing or unreadable one leaves the
// descriptor untouched.
bool CLevelMgr::LoadExternalLevelData()
{
    CVekInfo info;
    if (!LoadLevelFileItem(m_nTrack, m_nLevel, info))
        return false;
    LoadExternalLevelData_FromVekInfo(info);
    return true;
}

bool CLevelMgr::GetLooseLevelFilePath(int nTrack, int nLevel, char* pOut, size_t nOutSize)
{
    // No separator is added before "dev/", so the data folder must already end in one.
    std::string sDir = plat::AppDataDir() + "dev/";
    int n = std::snprintf(pOut, nOutSize, "%sMAPS/TRACKS/TRACK%i/LEVELS/LEVEL%02i.vkf",
                          sDir.c_str(), nTrack, nLevel);
    // snprintf returns the length the full path needs without its terminating zero, so a result
    // equal to nOutSize already means a cut path: 10 characters do not fit a buffer of 10. After
    // false, pOut must not be used as a path.
    return n > 0 && (size_t)n < nOutSize;
}

bool CLevelMgr::LoadExternalLevelData_FromFile()
{
    char szPath[4096];
    if (!GetLooseLevelFilePath(GetTrack(), GetLevel(), szPath, sizeof(szPath)))
        return false;
    CVekInfo info;
    if (!info.LoadFromFile(szPath))
        return false;
    return LoadExternalLevelData_FromVekInfo(info);
}

// Looks items up by name without loading them. n is the number found so far, so the next candidate
// is n + 1: with levels 1, 2 and 4 present the result is 2, and without level 1 it is 0.
int CLevelMgr::CalculateNumLevelsForTrack(int nTrack)
{
    char szName[96];
    int n = 0;
    for (;;)
    {
        std::snprintf(szName, sizeof(szName), "MAPS_TRACKS_TRACK%i_LEVELS_LEVEL%02i", nTrack,
                      n + 1);
        if (!g_RezMgr.GetRezFromPath(szName, CRezMgr::StrToType("VKF")))
            return n;
        n++;
    }
}
