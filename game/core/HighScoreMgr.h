// The high-score tables: a local table per endless map kept in the settings,
// and the daily and all-time leaderboard tables of the online exchange (off
// in this game).
#pragma once

#include <cstdint>
#include <string>

class CVekNetScores;

#define HIGHSCORE_MAX_ENTRIES 25
// Damaged stored tables kept per board: "<board>.bad", "<board>.bad.1" ...
#define HIGHSCORE_MAX_BAD 4
#define HIGHSCORE_SHOWN_ENTRIES 20
#define HIGHSCORE_NAME_SIZE 32
#define HIGHSCORE_GUID_SIZE 64
#define HIGHSCORE_NUM_BOARDS 8

class CHighScoreEntryBase
{
public:
    virtual bool IsSame(CHighScoreEntryBase* pOther) = 0;

    int GetType() const { return m_nType; }
    const char* GetGameGuid() const { return m_sGameGuid; }
    const char* GetInstallGuid() const { return m_sInstallGuid; }
    int64_t GetProgramStart() const { return m_nProgramStart; }
    int64_t GetGameStart() const { return m_nGameStart; }
    int64_t GetGameEnd() const { return m_nGameEnd; }
    int GetSuccessfulPostsDaily() const { return m_nSuccessfulPostsDaily; }
    int GetSuccessfulPostsAllTime() const { return m_nSuccessfulPostsAllTime; }
    void SetSuccessfulPostsDaily(int n) { m_nSuccessfulPostsDaily = n; }
    void SetSuccessfulPostsAllTime(int n) { m_nSuccessfulPostsAllTime = n; }

protected:
    int m_nType = 0;
    char m_sGameGuid[HIGHSCORE_GUID_SIZE] = {};
    char m_sInstallGuid[HIGHSCORE_GUID_SIZE] = {};
    int64_t m_nProgramStart = 0;
    int64_t m_nGameStart = 0;
    int64_t m_nGameEnd = 0;
    int m_nSuccessfulPostsDaily = 0;
    int m_nSuccessfulPostsAllTime = 0;
};

class CHighScoreEntry : public CHighScoreEntryBase
{
public:
    CHighScoreEntry();
    ~CHighScoreEntry();

    // False (entry unchanged) for a missing or empty name or a negative time.
    bool Init(const char* pName, int nCompletionTime, int nWorkers, int nFarmers, int nMaterials,
              const char* pGameGuid, const char* pInstallGuid, int64_t nProgramStart,
              int64_t nGameStart, int64_t nGameEnd, int nPostsDaily, int nPostsAllTime);
    bool Init(const CHighScoreEntry* pOther);
    void Clear();
    void Term() { Clear(); }
    bool IsSame(CHighScoreEntryBase* pOther) override;

    const char* GetName() const { return m_sName; }
    int GetCompletionTime() const { return m_nCompletionTime; }
    int GetWorkersEmployed() const { return m_nWorkersEmployed; }
    int GetFarmersEmployed() const { return m_nFarmersEmployed; }
    int GetMaterialsUsed() const { return m_nMaterialsUsed; }
    // Ranks before pOther: less time, then fewer workers, then fewer materials.
    bool RanksBefore(const CHighScoreEntry& other) const;

private:
    char m_sName[HIGHSCORE_NAME_SIZE];
    int m_nCompletionTime;
    int m_nWorkersEmployed;
    int m_nFarmersEmployed;
    int m_nMaterialsUsed;
};

class CHighScoreMgrBase
{
public:
    virtual bool AddEntry(CHighScoreEntryBase* pEntry) = 0;
    virtual bool BeginPutEntriesToServer() = 0;
    virtual bool BeginGetEntriesFromServer() = 0;
    virtual int CommUpdate() = 0;
    virtual void CommCancel() = 0;
};

class CHighScoreMgr : public CHighScoreMgrBase
{
public:
    CHighScoreMgr();
    ~CHighScoreMgr();
    CHighScoreMgr(const CHighScoreMgr&) = delete;
    CHighScoreMgr& operator=(const CHighScoreMgr&) = delete;

    bool Init(const char* pBoard, bool bFlag, int nMaxEntries);
    void Term();
    void Clear();

    bool AddEntry(const char* pName, int nCompletionTime, int nWorkers, int nFarmers,
                  int nMaterials, const char* pGameGuid, const char* pInstallGuid,
                  int64_t nProgramStart, int64_t nGameStart, int64_t nGameEnd, int nPostsDaily,
                  int nPostsAllTime);
    bool AddEntry(CHighScoreEntryBase* pEntry) override;
    void RemoveAllEntries();
    int RemoveLowestEntry();
    // Gives the most posted hidden entry's place up; true when one left.
    bool RemoveHiddenEntry();
    bool IsFull() const { return m_nNumEntries >= m_nMaxEntries; }
    int GetNumEntries() const { return m_nNumEntries; }
    int GetMaxEntries() const { return m_nMaxEntries; }
    const char* GetBoard() const { return m_sBoard; }
    CHighScoreEntry* GetEntryAtIndex(int nPlace);
    // Dormant (no caller).
    CHighScoreEntry* GetFirstEntry();
    // Dormant (no caller).
    CHighScoreEntry* GetNextEntry();
    void SortEntries();
    bool SwapEntries(int a, int b);
    bool IsHighScore(int nCompletionTime, int nWorkers, int nFarmers, int nMaterials) const;
    // Dormant (no caller).
    bool GetRatingsData(char* pBuffer, int nSize);

    // The table in the settings, section "Scores" under the board name. A
    // stored value that does not read is reported on the error stream and
    // kept: copied to "<board>.bad" before the table first overwrites it, the
    // earlier copies moved to "<board>.bad.1" and on (HIGHSCORE_MAX_BAD in
    // all). The table is written only when
    // it gained an entry or was emptied since it was loaded.
    int SaveEntries(const char* pFile, const char* pKey);
    int LoadEntries(const char* pFile, const char* pKey);
    // The client keeping the table's text (null before Init).
    CVekNetScores* GetNetScores() { return m_pNetScores; }

    // The exchange: a post of the table to its daily and all-time boards, a
    // fetch of places 1 to 20; polled once per frame (0 nothing running, 1
    // busy, 2 ended well, 3 failed).
    bool BeginPutEntriesToServer() override;
    // Counts the posts of the passes whose request ended well.
    void EndPutEntriesToServer(bool bDailyDone, bool bAllTimeDone);
    bool BeginGetEntriesFromServer() override;
    void EndGetEntriesFromServer();
    int CommUpdate() override;
    void CommCancel() override;
    bool IsPutInProgress() const { return m_bPutInProgress; }
    bool IsGetInProgress() const { return m_bGetInProgress; }
    CVekNetScores* GetNetScoresAllTime() { return m_pNetScoresAllTime; }

private:
    bool Insert(const CHighScoreEntry& entry);
    int AddPostItems(CVekNetScores& n, bool bDaily, int64_t nNow, int* pLastGameItem,
                     int* pSubmits);
    const char* CacheKey() const { return m_sBoard[0] ? m_sBoard : "scores"; }
    // Terminates the clients and keeps them for the next Init.
    void KeepClients();

    CVekNetScores* m_pNetScores;
    CVekNetScores* m_pNetScoresAllTime;
    // Clients of the last Term, set up again by the next Init.
    CVekNetScores* m_pKeptNetScores;
    CVekNetScores* m_pKeptNetScoresAllTime;
    bool m_bPutInProgress;
    bool m_bGetInProgress;
    char m_sBoard[66];
    int m_nNumEntries;
    int m_nMaxEntries;
    CHighScoreEntry m_aryEntries[HIGHSCORE_MAX_ENTRIES];
    int m_nCurEntry;
    bool m_bChanged;
    std::string m_sRefused;
};

// One day in 100-ns units; the maker's name, never posted.
#define HIGHSCORE_ONE_DAY 864000000000LL
#define HIGHSCORE_MAKER_NAME "Vekorra"

// Cuts a UTF-8 text to at most nMax bytes at a character boundary.
void HighScore_CutUtf8(char* pText, int nMax);

// Enters a finished game into a table as the name entry does: a full table
// first gives a posted hidden entry up, else its last entry when the game
// ranks above it. The entry in the table, or null when it was refused.
CHighScoreEntry* HighScore_EnterGame(CHighScoreMgr* pTable, const char* pName, int nTime,
                                     int nWorkers, int nFarmers, int nMaterials,
                                     const char* pGameGuid, const char* pInstallGuid,
                                     int64_t nProgramStart, int64_t nGameStart, int64_t nGameEnd,
                                     int nPostsDaily, int nPostsAllTime);

// Start-up (leaderboard tables of boards 1 to 6) and shut-down.
void HighScores_InitLeaderboards();
void HighScores_TermLeaderboards();
// The reset-records answer: empties the eight local tables.
void HighScores_ClearLocal();

extern CHighScoreMgr g_aryHighScoreMgrsRegularAll[24];
extern CHighScoreMgr* const g_aryHighScoresLocal;
extern CHighScoreMgr* const g_aryHighScoresDaily;
extern CHighScoreMgr* const g_aryHighScoresAllTime;
extern const char g_aryBoardNames[HIGHSCORE_NUM_BOARDS][32];
extern CHighScoreMgr* g_aryHighScoresAllTypes[24];
// The last game's entry and its places on the boards (0: none), cleared at
// once when a game is entered (g_LastGame = {}).
struct LastGame
{
    CHighScoreEntry* pEntry = nullptr;
    int nLocalRank = 0;
    int nDailyRank = 0;
    int nAllTimeRank = 0;
};
extern LastGame g_LastGame;

// The local tables' start-up load and their save (the options call them);
// bEnd ends the tables once saved (the shut-down's save).
void Utils_LoadLocalScoreTables();
void Utils_SaveLocalScoreTables(bool bEnd = true);
