/*
 * Holds the descriptor of one level and answers questions about it and its neighbours in the
 * built-in tables. Init clamps the number, copies the track's table entry, fills timings left at 0
 * with scaled defaults and then calls a loader for external data. Load takes the whole state from
 * a saved record instead. Both paths publish mode, track and number to g_Level.Loaded. Some
 * queries use the loaded values and others g_Level.Chosen, so they speak of the same level only
 * while the two agree.
 */
#include "game/levels/LevelMgr.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/levels/LevelServices.h"
#include "game/levels/User.h"
#include "platform/PlatBytes.h"

// Must stay defined above g_LevelMgr: objects in one source file are constructed in order and
// destroyed in reverse, and the manager writes Loaded both in its constructor and in its
// destructor.
LevelIdentity g_Level;
// A one-time request: Init clears it when it acts on it, which happens only in dev mode.
bool g_bLoadLevelsFromFile = false;

CLevelMgr g_LevelMgr(&g_Level.Loaded);

namespace
{

// The three buffers back the returned pointers, so a text lasts until the next call that fills the
// same buffer. GetLevelTitle also overwrites the city name, because it calls GetCityName.
char s_szCityName[128];
char s_szLevelTitle[256];
char s_szPersonName[128];

// The eight agents' surnames by city id 1..8.
const char* const kAgentSurnames[8] = {"Halvorsen", "Okafor",     "Brennan",   "Lindqvist",
                                       "Moreau",    "Castellano", "Whitcombe", "Navarro"};

const char* const kAgentImages[4] = {"GAME_PEOPLE_AGENT01", "GAME_PEOPLE_AGENT02",
                                     "GAME_PEOPLE_AGENT03", "GAME_PEOPLE_AGENT04"};

// A timing and its defaults (from at level 1, to at the last level).
struct DefaultTiming
{
    // A pointer to member lets one loop test and fill any timing of the descriptor.
    int32_t LevelData_struct::*pField;
    int nCareerFrom, nCareerTo;
    bool bEndless; // false: no endless default
    int nEndlessFrom, nEndlessTo;
};

// A row applies only where the descriptor holds 0. The illness and harvest rows have no endless
// default, so in endless mode those fields keep what the entry gave them.
const DefaultTiming kDefaults[] = {
    {&LevelData_struct::SellFirstTimeSecs, 45, 30, true, 30, 30},
    {&LevelData_struct::DamageFirstTimeSecs, 120, 60, true, 90, 30},
    {&LevelData_struct::DamageGameIntervalSecs, 90, 45, true, 45, 20},
    {&LevelData_struct::DamageHouseIntervalSecs, 90, 60, true, 90, 45},
    {&LevelData_struct::TaxesFirstTimeSecs, 120, 60, true, 120, 60},
    {&LevelData_struct::TaxesHouseIntervalSecs, 180, 90, true, 180, 90},
    {&LevelData_struct::TaxesCompoundIntervalSecs, 45, 15, true, 45, 15},
    {&LevelData_struct::HelpWantedFirstTimeSecs, 110, 70, true, 90, 70},
    {&LevelData_struct::HelpWantedIntervalSecs, 300, 240, true, 150, 130},
    {&LevelData_struct::HelpWantedMaxEvents, 1, 5, true, 1, 6},
    {&LevelData_struct::ParkDirtyFirstTimeSecs, 120, 60, true, 120, 60},
    {&LevelData_struct::ParkDirtyIntervalSecs, 240, 120, true, 120, 60},
    {&LevelData_struct::RowdyFirstTimeSecs, 120, 60, true, 120, 60},
    {&LevelData_struct::RowdyIntervalSecs, 200, 110, true, 180, 90},
    {&LevelData_struct::SmokeFirstTimeSecs, 120, 60, true, 120, 60},
    {&LevelData_struct::SmokeIntervalSecs, 200, 110, true, 180, 90},
    {&LevelData_struct::SmokeSpreadIntervalSecs, 30, 10, true, 30, 10},
    {&LevelData_struct::ExtraFirstTimeSecs, 150, 60, true, 120, 60},
    {&LevelData_struct::ExtraIntervalSecs, 200, 110, true, 180, 90},
    {&LevelData_struct::IllnessFirstTimeSecs, 150, 60, false, 0, 0},
    {&LevelData_struct::IllnessIntervalSecs, 200, 110, false, 0, 0},
    {&LevelData_struct::HarvestFirstTimeSecs, 60, 30, false, 0, 0},
    {&LevelData_struct::HarvestIntervalSecs, 90, 45, false, 0, 0},
};

// The descriptor's 32-bit words lie at [0, 120) and [632, 748); the rest is text.
bool IsWordOffset(size_t nOffset)
{
    // The first range is 30 words. The second is 29: eight from the start money to the
    // neighbourhood, one for productivity and four goals of five words each. A new number placed
    // among the texts would miss the byte order conversion.
    return nOffset < offsetof(LevelData_struct, Theme) ||
           (nOffset >= offsetof(LevelData_struct, PlayerStartMoney) &&
            nOffset < offsetof(LevelData_struct, DescriptionID));
}

bool HasZero(const unsigned char* p, size_t nSize)
{
    // A zero inside the field means that string functions reading it stop before the next field.
    return std::memchr(p, 0, nSize) != nullptr;
}

// Works in place on pDest, despite the name. Other languages are left as they are, since a
// byte-wise toupper does not suit their letters.
void CopyUpper(char* pDest, bool bUpper)
{
    if (!bUpper || !LevelServices().IsLanguageEnglish())
        return;
    // The cast to unsigned char is required: toupper is undefined for negative values other than
    // EOF.
    for (char* p = pDest; *p; ++p)
        *p = (char)std::toupper((unsigned char)*p);
}

} // namespace

DWORD Level_SecsToMillis(int32_t nSecs)
{
    // The product needs 64 bits: 3,000,000 seconds make 3,000,000,000 ms, more than INT32_MAX, and
    // are capped at 2,147,483,647. Negative times become 0.
    int64_t nMs = (int64_t)nSecs * 1000;
    if (nMs < 0)
        return 0;
    if (nMs > INT32_MAX)
        return INT32_MAX;
    return (DWORD)nMs;
}

// Numbers are stored little-endian whatever the host's byte order, and text is copied unchanged.
// pOut must have room for LEVELDATA_SIZE bytes.
void LevelData_Write(const LevelData_struct& desc, unsigned char* pOut)
{
    const unsigned char* pIn = reinterpret_cast<const unsigned char*>(&desc);
    for (size_t n = 0; n < LEVELDATA_SIZE; n += 4)
    {
        if (IsWordOffset(n))
        {
            int32_t v;
            // Copying through a local avoids reading the bytes through a pointer of another type.
            std::memcpy(&v, pIn + n, 4);
            plat::SetLe32(pOut + n, (uint32_t)v);
        }
        else
            std::memcpy(pOut + n, pIn + n, 4);
    }
}

// Every text field is checked for its terminator before the first write, so a false result leaves
// desc untouched. pIn must hold LEVELDATA_SIZE bytes.
bool LevelData_Read(const unsigned char* pIn, LevelData_struct& desc)
{
    const size_t kNames[] = {offsetof(LevelData_struct, Theme),
                             offsetof(LevelData_struct, MapImage),
                             offsetof(LevelData_struct, Plots), offsetof(LevelData_struct, Layout)};
    for (size_t n : kNames)
        if (!HasZero(pIn + n, LEVEL_NAME_LEN))
            return false;
    if (!HasZero(pIn + offsetof(LevelData_struct, DescriptionID), LEVEL_TEXTID_LEN) ||
        !HasZero(pIn + offsetof(LevelData_struct, InfoID), LEVEL_TEXTID_LEN))
        return false;
    unsigned char* pOut = reinterpret_cast<unsigned char*>(&desc);
    for (size_t n = 0; n < LEVELDATA_SIZE; n += 4)
    {
        if (IsWordOffset(n))
        {
            int32_t v = (int32_t)plat::GetLe32(pIn + n);
            std::memcpy(pOut + n, &v, 4);
        }
        else
            std::memcpy(pOut + n, pIn + n, 4);
    }
    return true;
}

// Clear does not touch the track but publishes it, so m_nTrack needs its value before the body
// runs.
CLevelMgr::CLevelMgr(LevelId* pLoaded) : m_nTrack(0), m_pLoaded(pLoaded)
{
    Clear();
}

CLevelMgr::~CLevelMgr()
{
    Term();
}

// Level 0 stands for no level: SetLevel and Load accept nothing below 1.
void CLevelMgr::Clear()
{
    m_nLevel = 0;
    m_nMode = 0;
    std::memset(&m_Desc, 0, sizeof(m_Desc));
    PublishLoaded();
}

void CLevelMgr::PublishLoaded() const
{
    // The braces follow LevelId's order of mode, track, level. A manager built with a null pointer
    // publishes nothing.
    if (m_pLoaded)
        *m_pLoaded = {m_nMode, m_nTrack, m_nLevel};
}

void CLevelMgr::Term()
{
    Clear();
}

bool CLevelMgr::Init(int nLevel, int nMode, int nTrack)
{
    SetLevel(nLevel, nMode, nTrack);
    if (LevelServices().IsDevMode() && g_bLoadLevelsFromFile)
    {
        // Cleared before loading, so one request serves one Init and later ones take the normal
        // path.
        g_bLoadLevelsFromFile = false;
        LoadExternalLevelData_FromFile();
    }
    else
        LoadExternalLevelData();
    return true;
}

void LevelIdentity::LoadChosen() const
{
    // Init takes level, mode, track, which is not the order of LevelId's fields; all three are
    // ints, so a swap would still compile.
    g_LevelMgr.Init(Chosen.nLevel, Chosen.nMode, Chosen.nTrack);
}

// An out-of-range number is clamped to 1..LEVEL_MAX, not refused, so the published level can
// differ from the one asked for.
void CLevelMgr::SetLevel(int nLevel, int nMode, int nTrack)
{
    if (nLevel < 1)
        nLevel = 1;
    if (nLevel > LEVEL_MAX)
        nLevel = LEVEL_MAX;
    m_nLevel = nLevel;
    m_nMode = nMode;
    m_nTrack = nTrack;
    PublishLoaded();
    // Zeroed first so that a track or level without an entry does not keep the previous level's
    // values.
    std::memset(&m_Desc, 0, sizeof(m_Desc));
    if (const LevelData_struct* pEntry = GetCustomLevelData(nMode, nTrack, nLevel))
        m_Desc = *pEntry;
    // Has to follow the copy, because the defaults go only into fields the entry left at 0.
    SetDefaultValues();
}

void CLevelMgr::SetDefaultValues()
{
    if (m_nMode == LEVELMODE_ENDLESS)
        SetDefaultValues_Endless();
    else if (m_nMode == LEVELMODE_CAREER)
        SetDefaultValues_Career();
}

// A track without a table gets no defaults. Since 0 means "not set", an entry cannot ask for a
// timing of 0 seconds in the rows of kDefaults.
void CLevelMgr::SetDefaultValues_Career()
{
    if (!GetCustomLevelData(m_nMode, m_nTrack))
        return;
    // Whole-number halving: a level time of 305 seconds gives an expert time of 152.
    if (m_Desc.LevelExpertTimeSecs == 0)
        m_Desc.LevelExpertTimeSecs = m_Desc.LevelTimeSecs / 2;
    int nLast = GetLastMainLevel(m_nTrack);
    // The level's place between 1 and the track's last level sets the value: the first sale goes
    // from 45 seconds at level 1 to 30 at the last.
    for (const DefaultTiming& d : kDefaults)
        if (m_Desc.*d.pField == 0)
            m_Desc.*d.pField = Utils_ScaleToRange(1, nLast, d.nCareerFrom, d.nCareerTo, m_nLevel);
}

void CLevelMgr::SetDefaultValues_Endless()
{
    if (!GetCustomLevelData(m_nMode, m_nTrack))
        return;
    if (m_Desc.LevelExpertTimeSecs == 0)
        m_Desc.LevelExpertTimeSecs = m_Desc.LevelTimeSecs / 2;
    // Scales over the endless table's length, whichever track is set, and skips the rows marked as
    // having no endless default.
    for (const DefaultTiming& d : kDefaults)
        if (d.bEndless && m_Desc.*d.pField == 0)
            m_Desc.*d.pField =
                Utils_ScaleToRange(1, LEVEL_ENDLESS_LAST, d.nEndlessFrom, d.nEndlessTo, m_nLevel);
}

// The track alone selects the table; the mode plays no part.
const LevelData_struct* CLevelMgr::GetCustomLevelData(int nMode, int nTrack)
{
    switch (nTrack)
    {
    case LEVELTRACK_CAREER: return g_LevelCareerData;
    case LEVELTRACK_ENDLESS: return g_LevelEndlessData;
    case LEVELTRACK_BONUS: return g_LevelBonusData;
    default: return nullptr;
    }
}

const LevelData_struct* CLevelMgr::GetCustomLevelData(int nMode, int nTrack, int nLevel)
{
    const LevelData_struct* pTable = GetCustomLevelData(nMode, nTrack);
    // Levels index the table directly, so entry 0 is accepted too, and a table must have one entry
    // more than its last level number.
    if (!pTable || nLevel < 0 || nLevel > GetLastCustomLevel(nMode, nTrack))
        return nullptr;
    return &pTable[nLevel];
}

int CLevelMgr::GetLastCustomLevel(int nMode, int nTrack)
{
    switch (nTrack)
    {
    case LEVELTRACK_CAREER: return LEVEL_CAREER_LAST;
    case LEVELTRACK_ENDLESS: return LEVEL_ENDLESS_LAST;
    case LEVELTRACK_BONUS: return LEVEL_BONUS_LAST;
    default: return 0;
    }
}

// Turns the 0 of an unknown track into LEVEL_MAX, so callers always get a usable upper end. The
// mode passed is irrelevant to the lookup.
int CLevelMgr::GetLastMainLevel(int nTrack)
{
    int nLast = GetLastCustomLevel(0, nTrack);
    return nLast ? nLast : LEVEL_MAX;
}

const LevelData_struct* CLevelMgr::TableEntry(int nLevel) const
{
    return GetCustomLevelData(m_nMode, m_nTrack, nLevel);
}

// This and the timing getters below convert at each call, so a change to the descriptor shows at
// once: 45 seconds read as 45000.
DWORD CLevelMgr::GetLevelTimer() const
{
    return Level_SecsToMillis(m_Desc.LevelTimeSecs);
}
DWORD CLevelMgr::GetLevelExpertTimeInMillis() const
{
    return Level_SecsToMillis(m_Desc.LevelExpertTimeSecs);
}
DWORD CLevelMgr::GetSellFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.SellFirstTimeSecs);
}
DWORD CLevelMgr::GetDamageFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.DamageFirstTimeSecs);
}
DWORD CLevelMgr::GetDamageGameIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.DamageGameIntervalSecs);
}
DWORD CLevelMgr::GetDamageHouseIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.DamageHouseIntervalSecs);
}
DWORD CLevelMgr::GetTaxesFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.TaxesFirstTimeSecs);
}
DWORD CLevelMgr::GetTaxesHouseIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.TaxesHouseIntervalSecs);
}
DWORD CLevelMgr::GetTaxesCompoundIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.TaxesCompoundIntervalSecs);
}
DWORD CLevelMgr::GetHelpWantedFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.HelpWantedFirstTimeSecs);
}
DWORD CLevelMgr::GetHelpWantedIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.HelpWantedIntervalSecs);
}
DWORD CLevelMgr::GetParkDirtyFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.ParkDirtyFirstTimeSecs);
}
DWORD CLevelMgr::GetParkDirtyIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.ParkDirtyIntervalSecs);
}
DWORD CLevelMgr::GetRowdyFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.RowdyFirstTimeSecs);
}
DWORD CLevelMgr::GetRowdyIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.RowdyIntervalSecs);
}
DWORD CLevelMgr::GetSmokeFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.SmokeFirstTimeSecs);
}
DWORD CLevelMgr::GetSmokeIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.SmokeIntervalSecs);
}
// Gives 0 in endless mode unless the descriptor sets the time, as no endless default exists; the
// harvest timings below behave the same.
DWORD CLevelMgr::GetIllnessFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.IllnessFirstTimeSecs);
}
DWORD CLevelMgr::GetHarvestFirstTimeMillis() const
{
    return Level_SecsToMillis(m_Desc.HarvestFirstTimeSecs);
}
DWORD CLevelMgr::GetHarvestIntervalMillis() const
{
    return Level_SecsToMillis(m_Desc.HarvestIntervalSecs);
}

// A bad index returns false and leaves the outputs unchanged. An empty slot still returns true, so
// callers must look at the type.
bool CLevelMgr::GetPlayerGoalInfo(int nIndex, int& nType, int& nData1, int& nData2, int& nData3,
                                  int& nData4) const
{
    if (nIndex < 0 || nIndex >= LEVEL_NUM_GOALS)
        return false;
    const LevelGoal_struct& g = m_Desc.Goals[nIndex];
    nType = g.Type;
    nData1 = g.Data1;
    nData2 = g.Data2;
    nData3 = g.Data3;
    nData4 = g.Data4;
    return true;
}

namespace
{

// Track 2 from nCareerLevel on, track 5 always, other tracks always.
bool AvailableFrom(int nLevel, int nCareerLevel)
{
    // The track tested is the chosen one, while the callers below pass the loaded level. With the
    // career track, landscaping is refused at level 11 and allowed at 12.
    if (g_Level.Chosen.nTrack == LEVELTRACK_CAREER)
        return nLevel >= nCareerLevel;
    if (g_Level.Chosen.nTrack == LEVELTRACK_ENDLESS)
        return nLevel >= 1;
    return true;
}

} // namespace

bool CLevelMgr::IsLandscapeAvailable() const
{
    return AvailableFrom(m_nLevel, 12);
}

bool CLevelMgr::IsHarvestAvailable() const
{
    return AvailableFrom(m_nLevel, 23);
}

bool CLevelMgr::IsInspectionAvailable() const
{
    return AvailableFrom(m_nLevel, 35);
}

bool CLevelMgr::IsDonationAvailable()
{
    if (g_Level.Chosen.nLevel > 998)
        return true;
    bool bCareerTrack =
        g_Level.Chosen.nTrack == LEVELTRACK_CAREER || g_Level.Chosen.nTrack == LEVELTRACK_BONUS;
    // Below level 999, endless mode is refused and so is career mode on tracks 2 and 7. Career
    // mode on track 5 passes: the first test is true and the mode is not endless.
    return !(g_Level.Chosen.nMode == LEVELMODE_CAREER && bCareerTrack) &&
           g_Level.Chosen.nMode != LEVELMODE_ENDLESS;
}

bool CLevelMgr::IsTutorialLevel(int nLevel) const
{
    // Any number below 1 asks about the loaded level; mode and track are the loaded ones in either
    // case.
    if (nLevel < 1)
        nLevel = m_nLevel;
    return LevelId{m_nMode, m_nTrack, nLevel}.IsTutorial();
}

bool CLevelMgr::IsLastCityLevel(int nLevel) const
{
    // Only negative numbers mean the loaded level here; 0 is looked up as it stands.
    if (nLevel < 0)
        nLevel = m_nLevel;
    if (m_nMode != LEVELMODE_CAREER)
        return false;
    // The track's last level has no successor to compare with, so it is answered before the lookup
    // of nLevel + 1.
    if (nLevel >= GetLastMainLevel(m_nTrack))
        return true;
    const LevelData_struct* pThis = TableEntry(nLevel);
    const LevelData_struct* pNext = TableEntry(nLevel + 1);
    if (!pThis || !pNext)
        return false;
    return pNext->CityID != pThis->CityID;
}

int CLevelMgr::GetNextCityLevel() const
{
    int nLast = GetLastMainLevel(m_nTrack);
    if (m_nMode != LEVELMODE_CAREER || m_Desc.CityID >= 30 || m_nLevel >= nLast - 1 ||
        !TableEntry(m_nLevel))
        return -1;
    for (int n = m_nLevel + 1; n <= nLast; n++)
    {
        const LevelData_struct* p = TableEntry(n);
        if (!p)
            return -1;
        // The current city comes from the descriptor and the others from the table; the first
        // difference going up ends the search.
        if (p->CityID != m_Desc.CityID)
            return n;
    }
    return -1;
}

int CLevelMgr::GetPrevCityLevel() const
{
    if (m_nMode != LEVELMODE_CAREER || m_Desc.CityID <= 1 || m_nLevel <= 1 || !TableEntry(m_nLevel))
        return -1;
    // Finds the nearest level of another city, which is that city's last level, not its first.
    // With cities 1, 1, 2, 2 on levels 1 to 4, level 4 gives 2. The entries need no null check, as
    // the loaded level's entry exists and these lie below it.
    for (int n = m_nLevel - 1; n >= 1; n--)
        if (TableEntry(n)->CityID != m_Desc.CityID)
            return n;
    return -1;
}

bool CLevelMgr::IsLevelUnlocked(int nTrack, int nLevel) const
{
    return g_User.GetLevelStatus(nTrack, nLevel) > 0;
}

bool CLevelMgr::IsLastTrackLevel() const
{
    if (m_nMode != LEVELMODE_CAREER)
        return false;
    // The track's length comes from CUser here, not from the tables as in IsLastCityLevel.
    return m_nLevel >= CUser::GetNumLevelsForTrack(m_nTrack);
}

bool CLevelMgr::IsFirstHoodLevel(int nLevel) const
{
    if (nLevel < 0)
        nLevel = m_nLevel;
    // Answering the ends here keeps both lookups below from returning null: what remains lies
    // between 2 and the last level minus one. An unknown track has last level 0, so it always ends
    // here.
    if (nLevel <= 1 || nLevel >= GetLastCustomLevel(m_nMode, m_nTrack))
        return true;
    return TableEntry(nLevel)->HoodID != TableEntry(nLevel - 1)->HoodID;
}

int CLevelMgr::GetCityIDFromLevel(int nLevel) const
{
    if (nLevel <= 0 || nLevel >= GetLastMainLevel(m_nTrack))
        return 1;
    const LevelData_struct* p = TableEntry(nLevel);
    return p ? p->CityID : 1;
}

const char* CLevelMgr::GetCityName(int nCity, bool bUpper) const
{
    char szKey[64];
    szKey[0] = 0;
    // The chosen mode picks the key family and its range: city 3 gives "VIS_LEVELMGR_CITY_3" in
    // career mode and "VIS_LEVELMGR_CASUAL_3" otherwise.
    if (g_Level.Chosen.nMode != LEVELMODE_CAREER)
    {
        if (nCity >= 1 && nCity <= 9)
            std::snprintf(szKey, sizeof(szKey), "VIS_LEVELMGR_CASUAL_%d", nCity);
    }
    else if (nCity >= 1 && nCity <= 30)
        std::snprintf(szKey, sizeof(szKey), "VIS_LEVELMGR_CITY_%d", nCity);
    // Emptied first so that an id out of range returns an empty text, not the name from the last
    // call.
    s_szCityName[0] = 0;
    if (szKey[0])
        vkfstrcpy(s_szCityName, szKey);
    CopyUpper(s_szCityName, bUpper);
    return s_szCityName;
}

const char* CLevelMgr::GetLevelTitle(int nLevel) const
{
    if (nLevel < 1)
        nLevel = m_nLevel;
    const LevelData_struct* pEntry =
        GetCustomLevelData(g_Level.Chosen.nMode, g_Level.Chosen.nTrack, nLevel);
    // Callers must expect null when the chosen track has no entry for the level.
    if (!pEntry)
        return nullptr;
    // The name lives in its own buffer, so formatting the title does not overwrite its own
    // argument.
    const char* pCity = GetCityName(pEntry->CityID, true);
    if (g_Level.Chosen.nMode != LEVELMODE_CAREER)
        vkfsprintf(s_szLevelTitle, "VIS_LEVELMGR_TITLE_CASUAL", pCity);
    else if (IsTutorialLevel(-1))
        vkfsprintf(s_szLevelTitle, "VIS_LEVELMGR_TITLE_TUTORIAL", pCity, nLevel);
    else
        vkfsprintf(s_szLevelTitle, "VIS_LEVELMGR_TITLE_CAREER", pCity, nLevel);
    return s_szLevelTitle;
}

// The highest unlocked level decides: 13 gives 1, 14 gives 2, 28 gives 3 and 36 gives 4. GetAgent
// relies on the 1..4 range for its index.
int CLevelMgr::GetAgentLevel(int nTrack)
{
    int nHighest = g_User.GetHighestUnlockedLevel(nTrack);
    if (nHighest <= 13)
        return 1;
    if (nHighest <= 27)
        return 2;
    if (nHighest <= 35)
        return 3;
    return 4;
}

const char* CLevelMgr::GetAgent(int nTrack)
{
    return kAgentImages[GetAgentLevel(nTrack) - 1];
}

const char* CLevelMgr::GetPersonName(bool bUpper) const
{
    s_szPersonName[0] = 0;
    // The surname follows the city id, not the person id; cities outside 1..8 give an empty text.
    if (m_Desc.CityID >= 1 && m_Desc.CityID <= 8)
        Vek_StrCopy(s_szPersonName, sizeof(s_szPersonName), kAgentSurnames[m_Desc.CityID - 1]);
    CopyUpper(s_szPersonName, bUpper);
    return s_szPersonName;
}

// Writes three words and then the descriptor at byte 12. The result points just past the record,
// so the caller can go on writing there; p needs LEVELMGR_RECORD_SIZE bytes.
unsigned char* CLevelMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, (uint32_t)m_nLevel);
    plat::SetLe32(p + 4, (uint32_t)m_nMode);
    plat::SetLe32(p + 8, (uint32_t)m_nTrack);
    LevelData_Write(m_Desc, p + 12);
    return p + LEVELMGR_RECORD_SIZE;
}

const unsigned char* CLevelMgr::Load(const unsigned char* p, size_t nSize)
{
    if (!p || nSize < LEVELMGR_RECORD_SIZE)
        return nullptr;
    int nLevel = (int32_t)plat::GetLe32(p);
    int nMode = (int32_t)plat::GetLe32(p + 4);
    int nTrack = (int32_t)plat::GetLe32(p + 8);
    // Accepts only what SetLevel could have stored as a level, and one of the two known modes.
    if (nLevel < 1 || nLevel > LEVEL_MAX ||
        (nMode != LEVELMODE_CAREER && nMode != LEVELMODE_ENDLESS))
        return nullptr;
    // Read into a local so that a rejected record leaves the manager and the published identity as
    // they were.
    LevelData_struct desc;
    if (!LevelData_Read(p + 12, desc))
        return nullptr;
    m_nLevel = nLevel;
    m_nMode = nMode;
    m_nTrack = nTrack;
    // No defaults are filled in here; the record's timings are used as saved.
    m_Desc = desc;
    PublishLoaded();
    return p + LEVELMGR_RECORD_SIZE;
}

unsigned char* CLevelMgr::Load(unsigned char* p)
{
    // Without a size, a non-null pointer is taken to hold a full record, which the caller must
    // ensure.
    return const_cast<unsigned char*>(Load(p, p ? LEVELMGR_RECORD_SIZE : 0));
}
