// One profile: its fields, level rules, records and presets.
#include "game/levels/User.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsSettings.h"
#include "game/levels/LevelMgr.h"
#include "lib/VekStd/VekUtf.h"

CUser g_User;

// Optional hook that tells whether a topic exists; while it is null, HasNewShireGift reports no
// gift.
bool (*g_pfnUserFindTopic)(const char* pTopic) = nullptr;

namespace
{

// Bounds for level statuses: slot 0 is refused here, although the best-time methods accept it
// through InRange.
bool ValidLevel(int nLevel)
{
    return nLevel >= 1 && nLevel <= 49;
}

bool InRange(int n, int nCount)
{
    return n >= 0 && n < nCount;
}

} // namespace

void CUser::Clear()
{
    std::memset(m_szName, 0, sizeof(m_szName));
    std::memset(m_szScoreName, 0, sizeof(m_szScoreName));
    std::memset(m_szSubmitName, 0, sizeof(m_szSubmitName));
    std::memset(m_szGuid, 0, sizeof(m_szGuid));
    m_nNumPlays = 0;
    m_bDisableTips = false;
    std::memset(m_nTips, 0, sizeof(m_nTips));
    m_bMusicMute = false;
    m_bDidSaveGameWarning = false;
    std::memset(m_nLevelStatus, 0, sizeof(m_nLevelStatus));
    std::memset(m_dwBestTimes, 0, sizeof(m_dwBestTimes));
    std::memset(m_bHouseConstructs, 0, sizeof(m_bHouseConstructs));
    std::memset(m_bHouseUpgrades, 0, sizeof(m_bHouseUpgrades));
    std::memset(m_nLevelConstructions, 0, sizeof(m_nLevelConstructions));
    std::memset(m_bFinishedGame, 0, sizeof(m_bFinishedGame));
    std::memset(m_bFinishedGamePerfect, 0, sizeof(m_bFinishedGamePerfect));
    m_nCareerEarnings = 0;
    m_bGlobeSelectLevel = false;
    m_nLastShireVisit = 0;
    m_nLastShireGift = 0;
}

// A null name is refused before anything changes. Otherwise all three names start out the same,
// and SetScoreName later replaces just the score name.
bool CUser::Init(const char* pName)
{
    if (!pName)
        return false;
    Term();
    VekUtf8CopyCut(m_szName, sizeof(m_szName), pName);
    VekUtf8CopyCut(m_szScoreName, sizeof(m_szScoreName), pName);
    VekUtf8CopyCut(m_szSubmitName, sizeof(m_szSubmitName), pName);
    NewGuid();
    return true;
}

void CUser::NewGuid()
{
    // Starts empty so that, if no id is written, the profile gets an empty one, which IsGuidUsable
    // refuses, and not stray stack bytes.
    char szGuid[UTILS_GUID_SIZE] = "";
    Utils_CreateGuid(szGuid, true);
    std::snprintf(m_szGuid, sizeof(m_szGuid), "%s", szGuid);
}

void CUser::Copy(const CUser& src)
{
    if (&src == this)
        return;
    // This flag belongs to the destination: it is saved before the assignment overwrites it and
    // put back afterwards.
    bool bGlobe = m_bGlobeSelectLevel;
    *this = src;
    m_bGlobeSelectLevel = bGlobe;
}

void CUser::SetScoreName(const char* pName)
{
    VekUtf8CopyCut(m_szScoreName, sizeof(m_szScoreName), pName);
}

// Checks length and characters, not grouping: "{12ab-34}" passes, while "12g4" fails at the g. The
// length must stay below USER_GUID_SIZE to leave room for the terminating zero.
bool CUser::IsGuidUsable(const char* pGuid)
{
    if (!pGuid || !pGuid[0] || std::strlen(pGuid) >= USER_GUID_SIZE)
        return false;
    for (const char* p = pGuid; *p; ++p)
    {
        char c = *p;
        bool bHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!bHex && c != '-' && c != '{' && c != '}')
            return false;
    }
    return true;
}

int CUser::GetLevelStatus(int nTrack, int nLevel) const
{
    if (!IsValidTrack(nTrack) || !ValidLevel(nLevel))
        return 0;
    int n = m_nLevelStatus[nTrack][nLevel];
    // Level 1 reads as 1 even when 0 is stored, so the first level of each valid track is open in
    // a freshly cleared profile.
    return nLevel == 1 && n == 0 ? 1 : n;
}

// Stores the status as given, so it can also lower one; SetLevelStatusIfBetter is the variant that
// only raises.
bool CUser::SetLevelStatus(int nTrack, int nLevel, int nStatus)
{
    if (!IsValidTrack(nTrack) || !ValidLevel(nLevel))
        return false;
    m_nLevelStatus[nTrack][nLevel] = nStatus;
    return true;
}

bool CUser::SetLevelStatusIfBetter(int nTrack, int nLevel, int nStatus)
{
    if (!ValidLevel(nLevel))
        return false;
    // An equal or better status counts as success without a write: offering 2 to a level at 3
    // returns true and leaves the 3.
    if (GetLevelStatus(nTrack, nLevel) >= nStatus)
        return true;
    return SetLevelStatus(nTrack, nLevel, nStatus);
}

uint32_t CUser::GetLevelBestTime(int nTrack, int nLevel) const
{
    if (!InRange(nTrack, USER_NUM_TRACKS) || !InRange(nLevel, USER_NUM_LEVELS))
        return 0;
    return m_dwBestTimes[nTrack][nLevel];
}

bool CUser::SetLevelBestTimeIfBetter(int nTrack, int nLevel, uint32_t dwTime)
{
    if (!InRange(nLevel, USER_NUM_LEVELS) || !InRange(nTrack, USER_NUM_TRACKS) ||
        g_Level.Chosen.nMode != LEVELMODE_CAREER)
        return false;
    uint32_t& dwBest = m_dwBestTimes[nTrack][nLevel];
    // A stored 0 means no time yet, so the first time is taken whatever it is. After that only a
    // lower one counts: with 90000 stored, 90000 is refused and 85000 replaces it.
    if (dwBest != 0 && dwTime >= dwBest)
        return false;
    dwBest = dwTime;
    return true;
}

bool CUser::SetCasualLevelStatus(int nMap, int nStatus)
{
    SetLevelStatus(5, nMap, nStatus);
    return true;
}

// Tracks with a fixed count are answered here; for the others the archive is searched again on
// each call.
int CUser::GetNumLevelsForTrack(int nTrack)
{
    switch (nTrack)
    {
    case 1: return 3;
    case 2: return 45;
    case 3:
    case 4:
    case 7: return 10;
    case 6: return 1;
    default: return CLevelMgr::CalculateNumLevelsForTrack(nTrack);
    }
}

// Walks up from level 2 and stops at the first status of 0: with levels 2 to 4 open and 5 at 0 the
// result is 4. If level 2 is still at 0 the result is -1, even though level 1 is open.
int CUser::GetHighestUnlockedLevel(int nTrack) const
{
    int nLast = CLevelMgr::GetLastMainLevel(nTrack);
    int nResult = -1;
    for (int n = 2; n <= nLast; n++)
    {
        if (GetLevelStatus(nTrack, n) == 0)
            return nResult;
        nResult = n;
    }
    return nResult > nLast ? nLast : nResult;
}

// Looks for a status of exactly 1, so levels already at 2 or 3 are passed over; -1 when there is
// none.
int CUser::GetFirstUnlockedLevel(int nTrack) const
{
    int nLast = CLevelMgr::GetLastMainLevel(nTrack);
    for (int n = 1; n <= nLast && n <= 49; n++)
        if (GetLevelStatus(nTrack, n) == 1)
            return n;
    return -1;
}

bool CUser::IsTrackLocked(int nTrack) const
{
    if (!IsValidTrack(nTrack))
        return true;
    // The two tracks after the career each wait for the one before.
    if (nTrack == LEVELTRACK_CAREER + 1 || nTrack == LEVELTRACK_CAREER + 2)
        return !AreAllTrackLevelsPlayed(nTrack - 1);
    return false;
}

// Tracks other than the career count as complete. For the career, level 3 of track 2 decides, the
// last of the three levels that SkipEntireTutorial fills in.
bool CUser::IsTutorialComplete(int nTrack) const
{
    return nTrack != LEVELTRACK_CAREER || IsLevelPassed(2, 3);
}

// A single level not passed decides the answer; IsTrackLocked relies on this to open the tracks
// after the career.
bool CUser::AreAllTrackLevelsPlayed(int nTrack) const
{
    int nLast = CLevelMgr::GetLastMainLevel(nTrack);
    for (int n = 1; n <= nLast; n++)
        if (!IsLevelPassed(nTrack, n))
            return false;
    return true;
}

bool CUser::AreAllTrackLevelsPerfect(int nTrack) const
{
    int nLast = CLevelMgr::GetLastMainLevel(nTrack);
    for (int n = 1; n <= nLast; n++)
        if (!IsLevelPerfect(nTrack, n))
            return false;
    return true;
}

int CUser::GetNumLevelsCompleted(int nTrack) const
{
    int nLast = CLevelMgr::GetLastMainLevel(nTrack);
    int nCount = 0;
    for (int n = 1; n <= nLast && n <= 49; n++)
        if (IsLevelPassed(nTrack, n))
            nCount++;
    return nCount;
}

void CUser::ResetForNewCareer()
{
    std::memset(m_nLevelStatus, 0, sizeof(m_nLevelStatus));
    std::memset(m_dwBestTimes, 0, sizeof(m_dwBestTimes));
    // Must follow the clearing above, which would wipe it: level 1 of each track is stored as
    // open.
    for (auto& row : m_nLevelStatus)
        row[1] = 1;
    std::memset(m_bFinishedGame, 0, sizeof(m_bFinishedGame));
    std::memset(m_bFinishedGamePerfect, 0, sizeof(m_bFinishedGamePerfect));
    std::memset(m_bHouseConstructs, 0, sizeof(m_bHouseConstructs));
    std::memset(m_bHouseUpgrades, 0, sizeof(m_bHouseUpgrades));
    std::memset(m_nLevelConstructions, 0, sizeof(m_nLevelConstructions));
    m_nCareerEarnings = 0;
    m_nLastShireVisit = 0;
    m_nLastShireGift = 0;
}

void CUser::SkipEntireTutorial(int nTrack)
{
    if (!IsValidTrack(nTrack))
        return;
    for (int n = 1; n <= 3; n++)
    {
        // Written directly, so existing values are replaced: SetLevelBestTimeIfBetter would keep a
        // lower time and refuses outside career mode.
        m_nLevelStatus[nTrack][n] = 3;
        m_dwBestTimes[nTrack][n] = 30000;
    }
}

void CUser::ForceLevelsToSomeState(int nTrack)
{
    for (int n = 1; n <= 44; n++)
        SetLevelStatusIfBetter(nTrack, n, 3);
    // Needs the plain setter after the loop, because level 11 has just been raised to 3 and the
    // raising variant could not bring it down to 2. Level 45 is likewise set to 1 whatever it
    // held.
    SetLevelStatus(nTrack, 11, 2);
    SetLevelStatus(nTrack, 45, 1);
    std::memset(m_bFinishedGame, 0, sizeof(m_bFinishedGame));
    std::memset(m_bFinishedGamePerfect, 0, sizeof(m_bFinishedGamePerfect));
    m_nCareerEarnings = 50;
    m_bGlobeSelectLevel = true;
}

void CUser::ForceAllLevelsPerfect(int nTrack)
{
    for (int n = 1; n <= 49; n++)
        SetLevelStatusIfBetter(nTrack, n, 3);
}

// Raises levels 1 to 45 to at least 2; a level at 3 keeps it, and levels 46 to 49 are left alone.
void CUser::UnlockLevels(int nTrack)
{
    for (int n = 1; n <= 45; n++)
        SetLevelStatusIfBetter(nTrack, n, 2);
}

void CUser::UnlockCasualLevels()
{
    for (int n = 1; n <= 9; n++)
        SetLevelStatus(5, n, 1);
}

void CUser::IncUserTip(int n)
{
    if (InRange(n, USER_NUM_TIPS))
        m_nTips[n]++;
}

// Sets the count to 1 whatever it was, whereas IncUserTip adds to it.
void CUser::SetTipDisplayed(int n)
{
    if (InRange(n, USER_NUM_TIPS))
        m_nTips[n] = 1;
}

void CUser::ResetTipsFlags()
{
    std::memset(m_nTips, 0, sizeof(m_nTips));
}

// An index out of range answers false, the same as a house already built; IsFirstHouseUpgrade
// follows the same rule.
bool CUser::IsFirstTimeHouseConstruction(int n) const
{
    return InRange(n, USER_NUM_HOUSES) && !m_bHouseConstructs[n];
}

void CUser::SetHouseConstructed(int n)
{
    if (InRange(n, USER_NUM_HOUSES))
        m_bHouseConstructs[n] = true;
}

bool CUser::IsFirstHouseUpgrade(int n) const
{
    return InRange(n, USER_NUM_UPGRADES) && !m_bHouseUpgrades[n];
}

void CUser::SetHouseUpgradeDone(int n)
{
    if (InRange(n, USER_NUM_UPGRADES))
        m_bHouseUpgrades[n] = true;
}

void CUser::AddConstructionType(int nType)
{
    // The count stops at INT32_MAX, since one more increment would overflow.
    if (InRange(nType, USER_NUM_TYPES) && m_nLevelConstructions[nType] < INT32_MAX)
        m_nLevelConstructions[nType]++;
}

int CUser::GetConstructionCount(int nType) const
{
    return InRange(nType, USER_NUM_TYPES) ? m_nLevelConstructions[nType] : 0;
}

bool CUser::DidFinishedGame(int nTrack) const
{
    return InRange(nTrack, USER_NUM_TRACKS) && m_bFinishedGame[nTrack];
}

bool CUser::DidFinishedGamePerfect(int nTrack) const
{
    return InRange(nTrack, USER_NUM_TRACKS) && m_bFinishedGamePerfect[nTrack];
}

void CUser::SetFinishedGame(int nTrack)
{
    if (InRange(nTrack, USER_NUM_TRACKS))
        m_bFinishedGame[nTrack] = true;
}

void CUser::SetFinishedGamePerfect(int nTrack)
{
    if (InRange(nTrack, USER_NUM_TRACKS))
        m_bFinishedGamePerfect[nTrack] = true;
}

void CUser::AddCareerEarnings(int64_t nAmount)
{
    if (g_Level.Chosen.nMode != LEVELMODE_CAREER || g_Level.Chosen.IsTutorial())
        return;
    // Saturates before the cap: no sum can overflow.
    int64_t nSum;
    // The sum can overflow only in the direction of nAmount, so its sign picks the limit to use.
    if (__builtin_add_overflow(m_nCareerEarnings, nAmount, &nSum))
        nSum = nAmount > 0 ? INT64_MAX : INT64_MIN;
    // The cap works upwards only: a sum above USER_MAX_EARNINGS becomes USER_MAX_EARNINGS, while a
    // negative amount can take the total below zero.
    m_nCareerEarnings = nSum < USER_MAX_EARNINGS + 1 ? nSum : USER_MAX_EARNINGS;
}

// Level 7 asks for the topic ShireGift07. The gift is new if that topic exists and the last
// claimed level is below 7. The track comes from the chosen level, not from the unnamed first
// parameter.
bool CUser::HasNewShireGift(int, int nLevel) const
{
    if (g_Level.Chosen.nTrack != LEVELTRACK_CAREER || !g_pfnUserFindTopic)
        return false;
    char szTopic[32];
    std::snprintf(szTopic, sizeof(szTopic), "ShireGift%02i", nLevel);
    return g_pfnUserFindTopic(szTopic) && m_nLastShireGift < nLevel;
}

// Storing the level makes HasNewShireGift answer false for it and for lower levels.
void CUser::ClaimShireGift(int, int nLevel)
{
    if (g_Level.Chosen.nTrack == LEVELTRACK_CAREER)
        m_nLastShireGift = nLevel;
}
