// The level manager: which level is played, its descriptor (built-in table
// entry, defaults for zero timings, then the level file), its getters,
// switches and track bookkeeping, and its record in the saved game.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"
#include "game/levels/LevelIdentity.h"

class CVekInfo;

// Developer switch: the next Init reads the loose level file (cleared there).
extern bool g_bLoadLevelsFromFile;

#define LEVEL_NAME_LEN 128
#define LEVEL_TEXTID_LEN 32
#define LEVEL_NUM_GOALS 4
#define LEVEL_MAX 999

// One goal slot: type 0 is an empty slot.
struct LevelGoal_struct
{
    int32_t Type;
    int32_t Data1;
    int32_t Data2;
    int32_t Data3;
    int32_t Data4;
};

// The level descriptor: timings in whole seconds, names zero-terminated and
// zero-filled. Saved byte for byte (little-endian) as LEVELDATA_SIZE bytes.
struct LevelData_struct
{
    int32_t Level;
    int32_t LevelTimeSecs;
    int32_t LevelExpertTimeSecs;
    int32_t LevelSeed;
    int32_t SellFirstTimeSecs;
    int32_t DamageFirstTimeSecs;
    int32_t DamageGameIntervalSecs;
    int32_t DamageHouseIntervalSecs;
    int32_t TaxesFirstTimeSecs;
    int32_t TaxesHouseIntervalSecs;
    int32_t TaxesCompoundIntervalSecs;
    int32_t HelpWantedFirstTimeSecs;
    int32_t HelpWantedIntervalSecs;
    int32_t HelpWantedMaxEvents;
    int32_t ParkDirtyFirstTimeSecs;
    int32_t ParkDirtyIntervalSecs;
    int32_t RowdyFirstTimeSecs;
    int32_t RowdyIntervalSecs;
    int32_t SmokeFirstTimeSecs;
    int32_t SmokeIntervalSecs;
    int32_t SmokeSpreadIntervalSecs;
    int32_t ExtraFirstTimeSecs;
    int32_t ExtraIntervalSecs;
    int32_t IllnessFirstTimeSecs;
    int32_t IllnessIntervalSecs;
    int32_t HarvestFirstTimeSecs;
    int32_t HarvestIntervalSecs;
    int32_t HarvestDurationSecs;
    int32_t HarvestBaseRewardMoney;
    int32_t HarvestBaseRewardMaterials;
    char Theme[LEVEL_NAME_LEN];
    char MapImage[LEVEL_NAME_LEN];
    char Plots[LEVEL_NAME_LEN];
    char Layout[LEVEL_NAME_LEN];
    int32_t PlayerStartMoney;
    int32_t PlayerStartWorkers;
    int32_t PlayerStartFarmers;
    int32_t PlayerStartMaterials;
    int32_t Stage;
    int32_t Person;
    int32_t CityID;
    int32_t HoodID;
    int32_t MaxProductivity;
    LevelGoal_struct Goals[LEVEL_NUM_GOALS];
    char DescriptionID[LEVEL_TEXTID_LEN];
    char InfoID[LEVEL_TEXTID_LEN];
};

#define LEVELDATA_SIZE 812
#define LEVELMGR_RECORD_SIZE 824
static_assert(sizeof(LevelData_struct) == LEVELDATA_SIZE, "descriptor layout");
static_assert(offsetof(LevelData_struct, Theme) == 120, "descriptor layout");
static_assert(offsetof(LevelData_struct, PlayerStartMoney) == 632, "descriptor layout");
static_assert(offsetof(LevelData_struct, Goals) == 668, "descriptor layout");
static_assert(offsetof(LevelData_struct, DescriptionID) == 748, "descriptor layout");

// The built-in tables, indexed by level; entry 0 is blank.
#define LEVEL_CAREER_LAST 45
#define LEVEL_ENDLESS_LAST 8
#define LEVEL_BONUS_LAST 10
extern const LevelData_struct g_LevelCareerData[LEVEL_CAREER_LAST + 1];
extern const LevelData_struct g_LevelEndlessData[LEVEL_ENDLESS_LAST + 1];
extern const LevelData_struct g_LevelBonusData[LEVEL_BONUS_LAST + 1];

// The descriptor as its LEVELDATA_SIZE little-endian bytes, and back. Reading
// refuses a name or text id without its terminating zero.
void LevelData_Write(const LevelData_struct& desc, unsigned char* pOut);
bool LevelData_Read(const unsigned char* pIn, LevelData_struct& desc);

class CLevelMgr
{
public:
    // pLoaded, when given, is kept equal to the level this manager holds
    // (the game's manager keeps g_Level.Loaded).
    explicit CLevelMgr(LevelId* pLoaded = nullptr);
    ~CLevelMgr();
    CLevelMgr(const CLevelMgr&) = delete;
    CLevelMgr& operator=(const CLevelMgr&) = delete;

    void Clear();
    void Term();
    // Builds the level's descriptor; true in every case.
    bool Init(int nLevel, int nMode, int nTrack);
    void SetLevel(int nLevel, int nMode, int nTrack);
    void SetDefaultValues();
    void SetDefaultValues_Career();
    void SetDefaultValues_Endless();

    // The level file over the descriptor (archive item, or the loose file in
    // the developer folder); false when it is missing or unreadable.
    bool LoadExternalLevelData();
    bool LoadExternalLevelData_FromFile();
    bool LoadExternalLevelData_FromVekInfo(CVekInfo& info);
    // The archive's level file of a track and level parsed into info; false
    // when missing, unreadable or not parsed.
    static bool LoadLevelFileItem(int nTrack, int nLevel, CVekInfo& info);
    // The loose level file's path in the developer folder; false when it does
    // not fit.
    static bool GetLooseLevelFilePath(int nTrack, int nLevel, char* pOut, size_t nOutSize);

    int GetLevel() const { return m_nLevel; }
    int GetMode() const { return m_nMode; }
    int GetTrack() const { return m_nTrack; }
    LevelData_struct* GetLevelDesc() { return &m_Desc; }

    static const LevelData_struct* GetCustomLevelData(int nMode, int nTrack);
    static const LevelData_struct* GetCustomLevelData(int nMode, int nTrack, int nLevel);
    static int GetLastCustomLevel(int nMode, int nTrack);
    static int GetLastMainLevel(int nTrack);
    // Level files of the track in the archive, counting from 1 to the first gap.
    static int CalculateNumLevelsForTrack(int nTrack);

    // Timings in milliseconds (0 to INT32_MAX).
    DWORD GetLevelTimer() const;
    DWORD GetLevelExpertTimeInMillis() const;
    DWORD GetSellFirstTimeMillis() const;
    DWORD GetDamageFirstTimeMillis() const;
    DWORD GetDamageGameIntervalMillis() const;
    DWORD GetDamageHouseIntervalMillis() const;
    DWORD GetTaxesFirstTimeMillis() const;
    DWORD GetTaxesHouseIntervalMillis() const;
    DWORD GetTaxesCompoundIntervalMillis() const;
    DWORD GetHelpWantedFirstTimeMillis() const;
    DWORD GetHelpWantedIntervalMillis() const;
    DWORD GetParkDirtyFirstTimeMillis() const;
    DWORD GetParkDirtyIntervalMillis() const;
    DWORD GetRowdyFirstTimeMillis() const;
    DWORD GetRowdyIntervalMillis() const;
    DWORD GetSmokeFirstTimeMillis() const;
    DWORD GetSmokeIntervalMillis() const;
    DWORD GetIllnessFirstTimeMillis() const;
    DWORD GetHarvestFirstTimeMillis() const;
    DWORD GetHarvestIntervalMillis() const;

    int GetHelpWantedMaxEvents() const { return m_Desc.HelpWantedMaxEvents; }
    int GetLevelSeed() const { return m_Desc.LevelSeed; }
    const char* GetMapThemeString() const { return m_Desc.Theme; }
    const char* GetMapImageRezString() const { return m_Desc.MapImage; }
    const char* GetMapPlotRezString() const { return m_Desc.Plots; }
    const char* GetMapLayoutRezString() const { return m_Desc.Layout; }
    int GetPlayerStartMoney() const { return m_Desc.PlayerStartMoney; }
    int GetPlayerStartWorkers() const { return m_Desc.PlayerStartWorkers; }
    int GetPlayerStartFarmers() const { return m_Desc.PlayerStartFarmers; }
    int GetPlayerStartMaterials() const { return m_Desc.PlayerStartMaterials; }
    int GetPersonID() const { return m_Desc.Person; }
    int GetCityID() const { return m_Desc.CityID; }
    int GetHoodID() const { return m_Desc.HoodID; }
    // Goal slot 0..3; false (outputs untouched) for any other index.
    bool GetPlayerGoalInfo(int nIndex, int& nType, int& nData1, int& nData2, int& nData3,
                           int& nData4) const;

    // Availability by the chosen track and the loaded level.
    bool IsLandscapeAvailable() const;
    bool IsHarvestAvailable() const;
    bool IsInspectionAvailable() const;
    bool IsPermitAvailable() const { return false; }
    bool IsPrimeLotsAvailable() const { return false; }
    // A bank may take a donation: only on levels past 998 of the career,
    // bonus and endless tracks; on other tracks' career levels always.
    static bool IsDonationAvailable();
    bool IsHelpWantedAvailable() const { return false; }
    bool IsDirtyParksAvailable() const { return false; }

    // Track bookkeeping; where a level argument is below 1 (below 0 for the
    // city and hood checks) the current level is meant.
    bool IsTutorialLevel(int nLevel) const;
    bool IsLastCityLevel(int nLevel) const;
    int GetNextCityLevel() const;
    int GetPrevCityLevel() const;
    bool IsLevelUnlocked(int nTrack, int nLevel) const;
    bool IsLastTrackLevel() const;
    bool IsFirstHoodLevel(int nLevel) const;
    int GetCityIDFromLevel(int nLevel) const;

    // Texts in static buffers, each overwritten by the next call.
    const char* GetCityName(int nCity, bool bUpper) const;
    // Null for a track without a table or a level beyond it.
    const char* GetLevelTitle(int nLevel) const;
    static int GetAgentLevel(int nTrack);
    static const char* GetAgent(int nTrack);
    const char* GetPersonName(bool bUpper) const;

    // The LEVELMGR_RECORD_SIZE-byte record; both return the position behind it,
    // null when given null. Load refuses a damaged record (null, nothing
    // changed).
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);
    // The same bounded: null when fewer than LEVELMGR_RECORD_SIZE bytes remain.
    const unsigned char* Load(const unsigned char* p, size_t nSize);

private:
    // The table entry of a level of the current track; null outside 0..last.
    const LevelData_struct* TableEntry(int nLevel) const;
    void PublishLoaded() const;

    int m_nLevel;
    int m_nMode;
    int m_nTrack;
    LevelData_struct m_Desc;
    LevelId* m_pLoaded;
};

extern CLevelMgr g_LevelMgr;

// Seconds as milliseconds, 0 to INT32_MAX.
DWORD Level_SecsToMillis(int32_t nSecs);
