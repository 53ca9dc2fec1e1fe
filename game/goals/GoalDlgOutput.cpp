// The goal editor's output: the level file in the developer folder and the
// report of every career level's times, resources and goals.
#include <cstdio>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSettings.h"
#include "game/goals/GoalAppeal.h"
#include "game/goals/GoalBuild.h"
#include "game/goals/GoalDlg.h"
#include "game/goals/GoalHoldings.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalTown.h"
#include "game/levels/LevelMgr.h"
#include "game/town/TownTypes.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatDirs.h"
#include "platform/PlatFile.h"

namespace
{

// A vector of pairs rather than a map, because added keys are written to the file in this order.
typedef std::vector<std::pair<std::string, std::string>> KeyList;

// Compares without regard to ASCII case, so a hand-edited "[goals]" still counts as "[Goals]".
// Nothing is trimmed: blanks are part of the name.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
    {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = (char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = (char)(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

// A line's record name ("[Goals]" -> "Goals"), or false.
bool HeaderName(const std::string& line, std::string* pName)
{
    size_t p = line.find_first_not_of(" \t");
    // Leading blanks are allowed, but a line that opens with "[[" is not taken as a record header.
    if (p == std::string::npos || line[p] != '[' || line.compare(p, 2, "[[") == 0)
        return false;
    size_t q = line.find(']', p);
    if (q == std::string::npos)
        return false;
    *pName = line.substr(p + 1, q - p - 1);
    return true;
}

// Sets the keys in the first record of the name (the one the readers take),
// replacing their first lines and adding the rest behind its last key; a
// record that is missing is added at the end.
void SetRecordKeys(std::vector<std::string>& lines, const char* pRecord, const KeyList& keys)
{
    std::vector<bool> done(keys.size(), false);
    // nStart equal to the number of lines means the record has not been found. Once it has, the
    // next header of whatever name sets nEnd, so the record is the range from nStart up to but
    // excluding nEnd.
    size_t nStart = lines.size(), nEnd = lines.size();
    for (size_t i = 0; i < lines.size(); i++)
    {
        std::string name;
        if (!HeaderName(lines[i], &name))
            continue;
        if (nStart < lines.size())
        {
            nEnd = i;
            break;
        }
        if (SameName(name, pRecord))
            nStart = i;
    }
    if (nStart == lines.size())
    {
        // Sets the new record off with a blank line, unless the text is empty or already ends in
        // one.
        if (!lines.empty() && !lines.back().empty())
            lines.push_back("");
        lines.push_back(std::string("[") + pRecord + "]");
        nStart = lines.size() - 1;
        // With nEnd right behind the header the scan below finds no lines, and the whole key list
        // is added after the header.
        nEnd = lines.size();
    }
    size_t nLastKey = nStart;
    for (size_t i = nStart + 1; i < nEnd; i++)
    {
        const std::string& line = lines[i];
        size_t p = line.find_first_not_of(" \t");
        size_t eq = line.find('=');
        // Blank lines, # comments, lines without '=' and lines that begin with '=' are not keys;
        // they stay in the text as they are.
        if (p == std::string::npos || line[p] == '#' || eq == std::string::npos || eq <= p)
            continue;
        nLastKey = i;
        std::string name = line.substr(p, eq - p);
        for (size_t k = 0; k < keys.size(); k++)
        {
            // The done test lets a key claim one line; a later line of the same name is left
            // alone.
            if (!done[k] && SameName(name, keys[k].first))
            {
                // The whole line is rewritten, so its indentation and whatever followed the old
                // value go, and the key takes the spelling of the list.
                lines[i] = keys[k].first + "=" + keys[k].second;
                done[k] = true;
                break;
            }
        }
    }
    // Insertion waits until the scan is over, because it shifts the lines that i and nEnd count.
    std::vector<std::string> added;
    for (size_t k = 0; k < keys.size(); k++)
        if (!done[k])
            added.push_back(keys[k].first + "=" + keys[k].second);
    lines.insert(lines.begin() + (long)nLastKey + 1, added.begin(), added.end());
}

void AddKey(KeyList& keys, const std::string& sName, int nValue)
{
    keys.push_back({sName, std::to_string(nValue)});
}

// The level file's text of the archive, for a first file of the level.
std::string ArchiveLevelText(int nTrack, int nLevel)
{
    char szName[96];
    // Track 1, level 7 gives "MAPS_TRACKS_TRACK1_LEVELS_LEVEL07".
    std::snprintf(szName, sizeof(szName), "MAPS_TRACKS_TRACK%i_LEVELS_LEVEL%02i", nTrack, nLevel);
    CRezItm* pItem =
        g_RezMgr.IsOpen() ? g_RezMgr.GetRezFromPath(szName, CRezMgr::StrToType("VKF")) : nullptr;
    const char* pData = pItem ? static_cast<const char*>(pItem->Load()) : nullptr;
    // A closed archive, an unknown item and a failed load all give an empty text, from which
    // MakeLevelFileText builds a file of just the two records.
    if (!pData)
        return std::string();
    // Copied by size, so no terminator is needed, and copied before UnLoad because pData belongs
    // to the item.
    std::string s(pData, (size_t)pItem->GetSize());
    pItem->UnLoad();
    return s;
}

// The goals' view of the game while a level is dumped: that level of the
// track in career play, the scratch manager's slots; the rest as it is.
class CDumpTown : public CGoalTown
{
public:
    // Keeps references to the live town and the scratch manager, so both must outlive this object.
    CDumpTown(CGoalTown& live, int nTrack, int nLevel, CGoalMgr& goals)
        : m_Live(live), m_nTrack(nTrack), m_nLevel(nLevel), m_Goals(goals)
    {
    }
// Forwarders by number of int arguments: DUMP_F1(GetNumJobs) becomes int GetNumJobs(int a),
// returning m_Live.GetNumJobs(a). The override keyword stops the build if a name or signature no
// longer matches CGoalTown.
#define DUMP_F0(name)                                                                              \
    int name() override                                                                            \
    {                                                                                              \
        return m_Live.name();                                                                      \
    }
#define DUMP_F1(name)                                                                              \
    int name(int a) override                                                                       \
    {                                                                                              \
        return m_Live.name(a);                                                                     \
    }
#define DUMP_F2(name)                                                                              \
    int name(int a, int b) override                                                                \
    {                                                                                              \
        return m_Live.name(a, b);                                                                  \
    }
    DUMP_F1(GetNumHouseModelOwnedByPlayer)
    DUMP_F0(GetCollectableRentForPlayer)
    DUMP_F0(GetNumPrimePlotsOwnedByPlayer)
    DUMP_F1(GetNumPrimeHouseModelOwnedByPlayer)
    DUMP_F1(GetNumPlayerHousesWithUpgradeLevel)
    DUMP_F0(GetNumEmptyPlots)
    DUMP_F1(GetNumJobs)
    DUMP_F2(GetNumHouseTypeOwnedByPlayer)
    DUMP_F0(GetNumRundownHouses)
    DUMP_F0(GetNumDonatingBanks)
    DUMP_F2(GetNumPlayerHouseModelsWithUpgradeLevelOrBetter)
    DUMP_F2(GetNumPlayerHouseTypeWithUpgradeLevelOrBetter)
    DUMP_F2(GetNumPaintedModels)
    DUMP_F1(GetNumLandscapedModels)
    DUMP_F1(GetNumLandscapedType)
    DUMP_F2(GetNumHouseModelsWithAppeal)
    DUMP_F0(GetMoney)
    DUMP_F0(GetTotalWorkers)
    DUMP_F0(GetTotalFarmers)
    DUMP_F0(GetNumSickWorkers)
    DUMP_F0(GetNumSickFarmers)
    DUMP_F2(GetNumHousesOwned)
    DUMP_F0(GetNumBuys)
    DUMP_F1(GetNumModelTypeBuys)
    DUMP_F0(GetNumConstructs)
    DUMP_F0(GetNumDemolishes)
    DUMP_F0(GetNumSells)
    DUMP_F0(GetNumInspections)
    DUMP_F0(GetNumPermits)
    DUMP_F0(GetNumRepairs)
    DUMP_F0(GetNumRestores)
    DUMP_F0(GetAppeal)
#undef DUMP_F0
#undef DUMP_F1
#undef DUMP_F2
    int GetNumHousesWithNegativeAppeal(bool bPlayerOnly) override
    {
        return m_Live.GetNumHousesWithNegativeAppeal(bPlayerOnly);
    }
    int GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly) override
    {
        return m_Live.GetNumHousesWithoutMinAppeal(nMin, bPlayerOnly);
    }
    bool IsBlueprintOwned(int nModel) override
    {
        return m_Live.IsBlueprintOwned(nModel);
    }
    int GetTrack() override
    {
        return m_nTrack;
    }
    int GetPlayMode() override
    {
        return LEVELMODE_CAREER;
    }
    int GetLevel() override
    {
        return m_nLevel;
    }
    // Asks the scratch manager, as the goals being dumped live there and not in g_GoalMgr.
    int GetGoalIndex(const CGoalBase* pGoal) override
    {
        return m_Goals.GetGoalIndex(pGoal);
    }
    // Silent, so that making a level's goals for the report plays no sound over the running game.
    void PlayCue(const char* pName) override {}

private:
    CGoalTown& m_Live;
    int m_nTrack;
    int m_nLevel;
    CGoalMgr& m_Goals;
};

} // namespace

// Takes the goal's raw values first, then corrects them for the three kinds whose file order
// differs. pData must have room for four ints.
void CGoalDlg::GetLevelFileWords(const CGoalBase* pGoal, bool bTrigger, int& nType, int* pData)
{
    nType = 0;
    // A null goal thus yields type 0 and four zeros, which is how an empty slot is written.
    pData[0] = pData[1] = pData[2] = pData[3] = 0;
    if (!pGoal)
        return;
    nType = pGoal->GetType();
    pGoal->GetRawDataValues(pData[0], pData[1], pData[2], pData[3]);
    if (const CGoalBuyType* p = dynamic_cast<const CGoalBuyType*>(pGoal))
    {
        // The readers take the house type first.
        pData[0] = p->m_nHouseType;
        pData[1] = p->m_nCount;
    }
    else if (const CGoalOwnType* p = dynamic_cast<const CGoalOwnType*>(pGoal))
        pData[2] = p->m_nStars;
    else if (const CGoalHouseAppeal* p = dynamic_cast<const CGoalHouseAppeal*>(pGoal))
    {
        // Trigger goals read count, appeal, model; level goals name the
        // model by their type (301-306), none by 26.
        pData[0] = p->m_nCount;
        pData[1] = p->m_nAppeal;
        pData[2] = p->m_nModel;
        // For a level goal the model moves into the type: model 3 gives 301 - 1 + 3 = 303, and the
        // model word is cleared since the type already carries it. A trigger goal keeps its own
        // type and the model in the third word.
        if (!bTrigger && p->m_nModel >= HOUSEMODEL_1BR && p->m_nModel <= HOUSEMODEL_6BR)
        {
            nType = GOALTYPE_HOUSEAPPEAL_1BR - 1 + p->m_nModel;
            pData[2] = 0;
        }
        else if (!bTrigger && p->m_nModel == HOUSEMODEL_LOT)
            pData[2] = 0;
    }
}

// Works on text alone and touches no file. Lines outside the keys it sets are carried over in
// their order, so other records and comments of the old text survive.
std::string CGoalDlg::MakeLevelFileText(const std::string& sOld, const LevelData_struct& desc,
                                        const CGoalMgr& goals)
{
    std::vector<std::string> lines;
    size_t nPos = 0;
    // Splits at '\n' and drops a '\r' before it. Since the output joins with '\n', "a\r\nb" comes
    // out as "a\nb\n": line ends become uniform and the last line gets one too. An empty text
    // gives no lines.
    while (nPos < sOld.size())
    {
        size_t nEnd = sOld.find('\n', nPos);
        if (nEnd == std::string::npos)
            nEnd = sOld.size();
        std::string line = sOld.substr(nPos, nEnd - nPos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        nPos = nEnd + 1;
    }
    KeyList goalKeys, triggerKeys;
    AddKey(goalKeys, "LevelTimeSecs", desc.LevelTimeSecs);
    AddKey(goalKeys, "LevelExpertTimeSecs", desc.LevelExpertTimeSecs);
    AddKey(goalKeys, "PlayerStartMoney", desc.PlayerStartMoney);
    AddKey(goalKeys, "PlayerStartWorkers", desc.PlayerStartWorkers);
    AddKey(goalKeys, "PlayerStartMaterials", desc.PlayerStartMaterials);
    AddKey(goalKeys, "PlayerStartFarmers", desc.PlayerStartFarmers);
    // Empty slots are written as well, so that the keys of a goal removed in the editor are
    // overwritten with zeros instead of bringing it back. Key names count from 1, the manager's
    // indexes from 0.
    for (int nSlot = 1; nSlot <= GOALMGR_MAX_GOALS; nSlot++)
    {
        const CGoalBase* pGoal = goals.GetGoalAtIndex(nSlot - 1);
        int nType = 0, aData[4];
        GetLevelFileWords(pGoal, false, nType, aData);
        std::string sBase = "Goal" + std::to_string(nSlot) + "_";
        AddKey(goalKeys, sBase + "Type", nType);
        // Named by the goal's own type, not by nType, which may be one of the 301-306 file types.
        goalKeys.push_back({sBase + "Name", pGoal ? GetGoalName(pGoal->GetType()) : ""});
        for (int i = 0; i < 4; i++)
            AddKey(goalKeys, sBase + "Data" + std::to_string(i + 1), aData[i]);

        // nType and aData can be reused here because GetLevelFileWords resets them first, also for
        // a null trigger.
        const CGoalBase* pTrigger = pGoal ? pGoal->GetTriggerGoal() : nullptr;
        GetLevelFileWords(pTrigger, true, nType, aData);
        sBase = "TriggerGoal" + std::to_string(nSlot) + "_";
        AddKey(triggerKeys, sBase + "Type", nType);
        triggerKeys.push_back({sBase + "Name", pTrigger ? GetGoalName(pTrigger->GetType()) : ""});
        for (int i = 0; i < 4; i++)
            AddKey(triggerKeys, sBase + "Data" + std::to_string(i + 1), aData[i]);
        // The delay is held by the goal, not by its trigger goal, though its key belongs to the
        // [Triggers] record.
        AddKey(triggerKeys, sBase + "RevealTimer", pGoal ? (int)pGoal->GetTriggerDelay() : 0);
    }
    // The second call searches the lines as the first left them; when neither record exists,
    // [Goals] ends up ahead of [Triggers].
    SetRecordKeys(lines, "Goals", goalKeys);
    SetRecordKeys(lines, "Triggers", triggerKeys);
    std::string sOut;
    for (const std::string& line : lines)
        sOut += line + "\n";
    return sOut;
}

// Merges the goals and level values in play into the level's text and writes the result. The steps
// that can fail come before the write, so giving up early leaves an existing file as it was.
bool CGoalDlg::WriteDataToFile()
{
    int nTrack = g_Level.Loaded.nTrack, nLevel = g_Level.Loaded.nLevel;
    char szPath[4096];
    if (!CLevelMgr::GetLooseLevelFilePath(nTrack, nLevel, szPath, sizeof(szPath)))
        return false;
    std::string sOld;
    // The first save starts from the archive's text, so the new file keeps the level's other
    // records. If a file exists but cannot be read, the save stops, since going on would replace
    // its other content with the two records alone.
    if (!plat::FileExists(szPath))
        sOld = ArchiveLevelText(nTrack, nLevel);
    else if (!plat::ReadWholeFile(szPath, &sOld, 1 << 20))
        return false;
    std::string sPath = szPath;
    // Creates the folder part of the path, up to the last '/', before the file is written into it.
    if (!plat::MakeDirs(sPath.substr(0, sPath.rfind('/'))))
        return false;
    std::string sText = MakeLevelFileText(sOld, *g_LevelMgr.GetLevelDesc(), g_GoalMgr);
    return plat::WriteFileReplace(szPath, sText.data(), sText.size(), 0644);
}

// Builds the level in scratch managers and appends its text. During the goal part the global goal
// town is swapped, so code added there must not return before it is put back.
bool CGoalDlg::DumpGoalsForLevel(int nLevel, int nTrack, std::string& text)
{
    if (nLevel < 1 || nLevel > LEVEL_CAREER_LAST)
        return false;
    // A manager of its own, so that loading another level leaves g_LevelMgr alone. The level is
    // set first, then its data loaded, and only then is the descriptor read.
    CLevelMgr level;
    level.SetLevel(nLevel, LEVELMODE_CAREER, nTrack);
    level.LoadExternalLevelData();
    const LevelData_struct* pDesc = level.GetLevelDesc();
    char sz[256];
    // The temporary string of dashes lives to the end of this statement, long enough for snprintf
    // to read it.
    std::snprintf(sz, sizeof(sz), "Level %02i\r\n%s\r\n\r\n", nLevel, std::string(39, '-').c_str());
    text += sz;
    int nMin = 0, nSec = 0;
    // 125 seconds print as "02:05" here and as " 2:05" in the perfect time below, which pads with
    // a blank.
    Utils_SplitTimeFromSeconds(pDesc->LevelTimeSecs, &nMin, &nSec);
    std::snprintf(sz, sizeof(sz), "Normal Time:  %02i:%02i\r\n", nMin, nSec);
    text += sz;
    Utils_SplitTimeFromSeconds(pDesc->LevelExpertTimeSecs, &nMin, &nSec);
    std::snprintf(sz, sizeof(sz), "Perfect Time: %2i:%02i\r\n\r\n", nMin, nSec);
    text += sz;
    char szMoney[32], szMaterials[32];
    Utils_FormatNumberStringWithCommas(szMoney, pDesc->PlayerStartMoney, nullptr);
    Utils_FormatNumberStringWithCommas(szMaterials, pDesc->PlayerStartMaterials, nullptr);
    std::snprintf(sz, sizeof(sz),
                  "Money     = $%s\r\nWorkers   = %i\r\nMaterials = %s\r\nFarmers = %i\r\n",
                  szMoney, pDesc->PlayerStartWorkers, szMaterials, pDesc->PlayerStartFarmers);
    text += sz;

    // Declared before the town that refers to it, so it is also destroyed after it.
    CGoalMgr goals;
    CDumpTown town(GoalTown(), nTrack, nLevel, goals);
    // Both this pointer and the town's reference are taken before SetGoalTown; afterwards
    // GoalTown() would give the scratch town, which would then forward to itself.
    CGoalTown* pLive = &GoalTown();
    SetGoalTown(&town);
    goals.Init();
    for (int i = 0; i < LEVEL_NUM_GOALS; i++)
    {
        int n[5] = {0, 0, 0, 0, 0};
        // A false result adds no goal for that index; otherwise the five numbers go to the manager
        // in the order they were read.
        if (level.GetPlayerGoalInfo(i, n[0], n[1], n[2], n[3], n[4]))
            goals.AddGoalFromRawData(n[0], n[1], n[2], n[3], n[4]);
    }
    CVekInfo info;
    // Hidden goals are read from the level file itself. If it cannot be loaded, the report goes on
    // with the goals added so far.
    if (CLevelMgr::LoadLevelFileItem(nTrack, nLevel, info))
        goals.ReadHiddenGoals_FromVekInfo(info);
    // Counts the goals as they are walked, so the numbers in the report run without gaps and need
    // not equal the slot numbers.
    int nNum = 1;
    for (CGoalBase* p = goals.GetFirstGoal(); p; p = goals.GetNextGoal(), nNum++)
    {
        // Starts empty, so a kind that writes no label prints nothing after the number.
        char szLabel[GOAL_LABEL_SIZE] = "";
        p->FormatLabelString(szLabel);
        std::snprintf(sz, sizeof(sz), "\r\nGoal #%i: %s", nNum, szLabel);
        text += sz;
        // The trigger is named just for goals that are still hidden, since it tells what reveals
        // them.
        if (p->IsHidden() && p->GetTriggerGoal())
        {
            char szTrigger[GOAL_LABEL_SIZE] = "";
            p->GetTriggerGoal()->FormatLabelString(szTrigger);
            std::snprintf(sz, sizeof(sz), " (Trigger: %s)", szTrigger);
            text += sz;
        }
    }
    // The goals are ended while the scratch town is still in place, and the live one is put back
    // before the local town goes out of scope; otherwise the global would point at a dead object.
    goals.Term();
    SetGoalTown(pLive);
    text += "\r\n\r\n\r\n";
    return true;
}

std::string CGoalDlg::BuildGoalsReport(int nTrack)
{
    std::string text = "Level goals and resources for " GOALDLG_GAME_NAME "\r\n";
    text += std::string(75, '=') + "\r\n\r\n";
    // The result can be ignored, as the loop stays within the levels that DumpGoalsForLevel
    // accepts.
    for (int nLevel = 1; nLevel <= LEVEL_CAREER_LAST; nLevel++)
        DumpGoalsForLevel(nLevel, nTrack, text);
    return text;
}

bool CGoalDlg::DumpGoals()
{
    // Reports the track of the loaded level, not all tracks.
    std::string text = BuildGoalsReport(g_Level.Loaded.nTrack);
    Utils_SetClipboardText(text.c_str());
    MessageBox(nullptr, "All level times, resources and goals have been dumped to the clipboard.",
               GOALDLG_GAME_NAME, MB_OK);
    return true;
}
