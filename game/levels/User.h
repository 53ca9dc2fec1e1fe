// Player profiles: the working profile g_User and the five stored ones of
// g_UserMgr, kept in the settings as section "Misc" and sections "User%i".
#pragma once

#include <cstdint>
#include <string>

#define USER_NAME_SIZE 18 // 17 bytes and the terminator
#define USER_GUID_SIZE 80
#define USER_NUM_TRACKS 8
#define USER_NUM_LEVELS 50
#define USER_NUM_TIPS 36
#define USER_NUM_HOUSES 45
#define USER_NUM_UPGRADES 65
#define USER_NUM_TYPES 8
#define USER_MAX_USERS 5
#define USER_MAX_EARNINGS 999999999999LL

// The largest values the fixed-width fields hold.
#define USER_MAX_TIP 99
#define USER_MAX_STATUS 3
#define USER_MAX_BEST_TIME 999999999u
#define USER_MAX_CONSTRUCTIONS 99999999

// Receives each key as it would be stored: section, key, text.
typedef void (*UserKeyFn)(const char* pSection, const char* pKey, const char* pValue,
                          void* pContext);

class CUser
{
public:
    CUser() { Clear(); }
    ~CUser() { Term(); }

    void Clear();
    void Term() { Clear(); }
    // False for a null name; else a fresh profile of that name (each name
    // cut to 17 bytes on a character boundary) with a new GUID.
    bool Init(const char* pName);
    // Every field but globe select level.
    void Copy(const CUser& src);

    bool IsValid() const { return m_szName[0] != 0; }
    const char* GetName() const { return m_szName; }
    const char* GetScoreName() const { return m_szScoreName; }
    const char* GetSubmitName() const { return m_szSubmitName; }
    const char* GetGuid() const { return m_szGuid; }
    void SetScoreName(const char* pName);
    // "%sTovarra5_Track%i_%s.sav" of g_sUserDataPath, the track and the GUID
    // (at least 512 bytes); false for a null buffer or a GUID the saved
    // games refuse.
    bool GetSaveFileName(char* pBuffer, int nTrack) const;

    // One profile section; false when either argument is null. Load reads
    // every field but globe select level, clamped to what its field holds.
    bool Load(const char* pSection, const char* pFile);
    bool Save(const char* pSection, const char* pFile) const;
    // The keys of the section in their order, as Save writes them.
    void WriteKeys(const char* pSection, UserKeyFn fn, void* pContext) const;

    // What can name a saved game: 1 to 79 hex digits, "-", "{" and "}".
    static bool IsGuidUsable(const char* pGuid);

    static bool IsValidTrack(int nTrack) { return nTrack >= 1 && nTrack < USER_NUM_TRACKS; }
    // Statuses: 0 locked, 1 open, 2 passed, 3 expert. Level 1 reads 1 when
    // stored as 0.
    int GetLevelStatus(int nTrack, int nLevel) const;
    bool SetLevelStatus(int nTrack, int nLevel, int nStatus);
    bool SetLevelStatusIfBetter(int nTrack, int nLevel, int nStatus);
    bool IsLevelPassed(int nTrack, int nLevel) const { return GetLevelStatus(nTrack, nLevel) > 1; }
    bool IsLevelPerfect(int nTrack, int nLevel) const
    {
        return GetLevelStatus(nTrack, nLevel) == 3;
    }
    uint32_t GetLevelBestTime(int nTrack, int nLevel) const;
    // Career only (play mode 0); a time is kept only when none is stored or
    // the new one is lower.
    bool SetLevelBestTimeIfBetter(int nTrack, int nLevel, uint32_t dwTime);
    int GetCasualLevelStatus(int nMap) const { return GetLevelStatus(5, nMap); }
    bool SetCasualLevelStatus(int nMap, int nStatus);
    static int GetNumLevelsForTrack(int nTrack);
    // The highest level open counting up from 2; -1 while level 2 is locked.
    int GetHighestUnlockedLevel(int nTrack) const;
    // The lowest open (status 1) level; -1 when none.
    int GetFirstUnlockedLevel(int nTrack) const;
    bool IsTrackLocked(int nTrack) const;
    bool IsTutorialComplete(int nTrack) const;
    bool AreAllTrackLevelsPlayed(int nTrack) const;
    bool AreAllTotalLevelsPlayed(int nTrack) const { return AreAllTrackLevelsPlayed(nTrack); }
    bool AreAllTrackLevelsPerfect(int nTrack) const;
    bool AreAllTotalLevelsPerfect(int nTrack) const { return AreAllTrackLevelsPerfect(nTrack); }
    bool AreAllLevelsPerfect(int nTrack) const { return AreAllTrackLevelsPerfect(nTrack); }
    int GetNumLevelsCompleted(int nTrack) const;

    void ResetForNewCareer();
    void SkipEntireTutorial(int nTrack);
    void ForceLevelsToSomeState(int nTrack);
    void ForceAllLevelsPerfect(int nTrack);
    void UnlockLevels(int nTrack);
    void UnlockCasualLevels();

    int GetUserTip(int n) const { return n >= 0 && n < USER_NUM_TIPS ? m_nTips[n] : 0; }
    void IncUserTip(int n);
    bool IsTipDisplayed(int n) const { return GetUserTip(n) != 0; }
    void SetTipDisplayed(int n);
    void ResetTipsFlags();
    bool IsDisableTips() const { return m_bDisableTips; }
    void SetDisableTips(bool b) { m_bDisableTips = b; }
    bool IsMusicMuted() const { return m_bMusicMute; }
    void SetMusicMuted(bool b) { m_bMusicMute = b; }
    bool DidSaveGameWarning() const { return m_bDidSaveGameWarning; }
    void SetDidSaveGameWarning() { m_bDidSaveGameWarning = true; }
    bool GlobeSelectLevel() const { return m_bGlobeSelectLevel; }
    void SetGlobeSelectLevel(bool b) { m_bGlobeSelectLevel = b; }
    int GetNumPlays() const { return m_nNumPlays; }
    void IncNumPlays() { m_nNumPlays++; }

    bool IsFirstTimeHouseConstruction(int n) const;
    void SetHouseConstructed(int n);
    bool IsFirstHouseUpgrade(int n) const;
    void SetHouseUpgradeDone(int n);
    void AddConstructionType(int nType);
    int GetConstructionCount(int nType) const;
    bool DidFinishedGame(int nTrack) const;
    bool DidFinishedGamePerfect(int nTrack) const;
    void SetFinishedGame(int nTrack);
    void SetFinishedGamePerfect(int nTrack);

    int64_t GetCareerEarnings() const { return m_nCareerEarnings; }
    // Career play past the tutorial only; the sum stops at 999,999,999,999.
    void AddCareerEarnings(int64_t nAmount);
    int GetLastShireVisit() const { return m_nLastShireVisit; }
    void SetLastShireVisit(int n) { m_nLastShireVisit = n; }
    int GetLastShireGift() const { return m_nLastShireGift; }
    void SetLastShireGift(int n) { m_nLastShireGift = n; }
    bool HasNewShireGift(int nTrack, int nLevel) const;
    void ClaimShireGift(int nTrack, int nLevel);

private:
    friend class CUserMgr;
    // A new GUID in place of this one.
    void NewGuid();

    char m_szName[USER_NAME_SIZE];
    char m_szScoreName[USER_NAME_SIZE];
    char m_szSubmitName[USER_NAME_SIZE];
    char m_szGuid[USER_GUID_SIZE];
    int32_t m_nNumPlays;
    bool m_bDisableTips;
    int32_t m_nTips[USER_NUM_TIPS];
    bool m_bMusicMute;
    bool m_bDidSaveGameWarning;
    int32_t m_nLevelStatus[USER_NUM_TRACKS][USER_NUM_LEVELS];
    uint32_t m_dwBestTimes[USER_NUM_TRACKS][USER_NUM_LEVELS];
    bool m_bHouseConstructs[USER_NUM_HOUSES];
    bool m_bHouseUpgrades[USER_NUM_UPGRADES];
    int32_t m_nLevelConstructions[USER_NUM_TYPES];
    bool m_bFinishedGame[USER_NUM_TRACKS];
    bool m_bFinishedGamePerfect[USER_NUM_TRACKS];
    int64_t m_nCareerEarnings;
    bool m_bGlobeSelectLevel;
    int32_t m_nLastShireVisit;
    int32_t m_nLastShireGift;
};

class CUserMgr
{
public:
    CUserMgr() { Clear(); }
    ~CUserMgr() { Term(); }

    bool Init();
    void Term() { Clear(); }
    void Clear();

    int GetNumUsers() const { return m_nNumUsers; }
    bool IsFull() const { return m_nNumUsers >= USER_MAX_USERS; }
    CUser* GetUserAt(int n);
    // Exact comparison.
    CUser* GetUserFromGuid(const char* pGuid);
    // Letter case ignored.
    CUser* GetUserFromName(const char* pName);
    bool ExistUserName(const char* pName) { return GetUserFromName(pName) != nullptr; }
    // Not null, not empty, not only blanks.
    static bool IsNameStringValid(const char* pName);
    bool AddUser(const char* pName, bool bMakeCurrent);
    // Later profiles move down one slot.
    bool DeleteUser(const char* pGuid);
    // Makes sure g_User is a profile: slot 0, or a new one named after the
    // account (or the guest name).
    void UpdateDefaultUser();
    // Copies the profile into the slot with its GUID; false when none has it.
    bool StoreUser(const CUser& user);

    // The profiles and the current one (into g_User); the count. GUIDs
    // that could not name a saved game, or that repeat an earlier slot's,
    // are replaced. From then on every write of the settings merges the
    // list by GUID with the one stored meanwhile (another copy of the game):
    // the profiles it made, changed or deleted and those this one did; the
    // list of g_UserMgr is then read again.
    int Load(const char* pFile);
    // The stored profiles again, the current one (g_User) untouched.
    int LoadList(const char* pFile);
    // Every key set, then the store written once; the count.
    int Save(const char* pFile, const char* pCurrentGuid);
    // "Misc", then each profile's section, as Save writes them.
    void WriteKeys(const char* pCurrentGuid, UserKeyFn fn, void* pContext) const;

private:
    // Its list no longer follows the merges.
    static void StopMerging(const CUserMgr* pMgr);

    CUser m_Users[USER_MAX_USERS];
    int m_nNumUsers;
};

extern CUser g_User;
extern CUserMgr g_UserMgr;

// The login account's full name for a first profile; the platform's unless
// tools or tests set another source (one that returns false: no name).
extern bool (*g_pfnUserAccountName)(std::string* pName);
// The talk library's topic lookup (null: no topics), for the shire gifts.
extern bool (*g_pfnUserFindTopic)(const char* pTopic);
