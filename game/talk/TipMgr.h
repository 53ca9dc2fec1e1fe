// The tutorial manager: decides each frame of play whether an advisor gives
// a hint, runs the guided steps of the first career levels, and keeps the
// tip counters (game, level and the player's) and the bobbing tip arrows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"
#include "game/core/PlayNeighbours.h"
#include "game/presentation/LogicStates.h"

class CDynamic;
class CMapPlot;
class CSprite;

#define TIPMGR_NUM_TIPS 120
// m_nLevel, the tutorial flag, the game tips and the level tips.
#define TIPMGR_RECORD_WORDS (2 + 2 * TIPMGR_NUM_TIPS)
#define TIPMGR_RECORD_SIZE (4 * TIPMGR_RECORD_WORDS)

#define TIPARROW_SPRITE_ID 1305
#define TIPARROW_DEPTH 2210
// The arrow's logic slots.
#define TIPARROW_SLOT_DIR 15
#define TIPARROW_SLOT_STAY 16
#define TIPARROW_SLOT_CONTROL 22
#define TIPARROW_SLOT_BOBTIMER 27
#define TIPARROW_SLOT_BOBPHASE 28
#define TIPARROW_SLOT_BOBSTEP 29
#define TIPARROW_SLOT_FADESTART 66
#define TIPARROW_SLOT_FADEEND 67
// The arrow's logic states.
#define TIPARROW_STATE_SHOWN 5

// The keypad direction's unit step (x right, y down); none for 5 and
// numbers outside 1-9.
void TipArrow_DirStep(int nDir, int& dx, int& dy);
// Where an arrow's centre goes so that its tip, hw and hh inside its half
// size, points at (x, y) in the direction. Direction 4 takes the offset of
// 6: the scripts' screen points for it rely on that.
void TipArrow_Position(int x, int y, int nDir, int hw, int hh, int& cx, int& cy);
// An arrow sprite pointing at (x, y) at a depth; null without the
// direction's image or when the sprite cannot be added.
CSprite* TipArrow_Add(int x, int y, int nDir, bool bStay, DWORD dwDelay, int nDepth);
int TipArrowLogic(CDynamic* pObj);
// Registers the arrow's logic.
void TipMgr_Register();

// The profile's tip counters (GetUserTip), kept with the player across
// levels and games: each counts one hint given (some up to two or three
// steps). The popup tips mark theirs in the same table by their own number.
enum UserTipId : int
{
    USERTIP_FIRSTMAIL = 1,
    USERTIP_ENDLESS_TAXES = 2, // read only: gates the compound-taxes intro
    USERTIP_RAISERENT = 5,
    USERTIP_MULTITASK = 7,
    USERTIP_FIRSTEARNINGS = 8,
    USERTIP_FOREMANHELP = 9,        // the foreman's two help lines
    USERTIP_EARNINGSMILESTONE = 10, // the next earnings milestone's index
    USERTIP_ENDLESS_INSPECTIONS = 11,
    USERTIP_ENDLESS_DONATIONS = 12,
    USERTIP_ENDLESS_PREMIERLOTS = 13,
    USERTIP_ENDLESS_PERMITS = 14,
    USERTIP_ENDLESS_FIRSTDAMAGE = 15,
    USERTIP_ENDLESS_COMPOUNDDAMAGE = 16,
    USERTIP_ENDLESS_COMPOUNDTAXES = 17,
    USERTIP_TRYSELLING = 18,
    USERTIP_FIRSTINSPECTION = 19,
    USERTIP_OFFERLESSBUTTONS = 21,
    USERTIP_FIRSTREPAINT = 23,
    USERTIP_DIRTYPARK = 24, // the dirty park, then its menu
    USERTIP_FIRSTHELPWANTED = 25,
    USERTIP_FIRSTRAIN = 26,
    USERTIP_FIRSTROWDY = 27,
    USERTIP_FIRSTEMERGENCY = 28,
    USERTIP_HEALWORKER = 29,
    USERTIP_HEALFARMER = 30,
    USERTIP_PREMIUMLEVELS = 33,
    USERTIP_INTRO2 = 34, // the second intro, said on the first level played
};

// The game's one tip counter (GetGameTip).
enum GameTipId : int
{
    GAMETIP_OFFERWAITING = 2,
};

// The level tip counters (GetLevelTip), cleared at each level start. Most
// count one hint given or one step passed; the _MS ones add up milliseconds
// while a rule's condition holds. Only one level's script runs at a time, so
// an index may serve a different rule on each level: the names say which, and
// kLevelTipRows below lists each level's.
enum LevelTipId : int
{
    // The rules valid on every level.
    LEVELTIP_INTRO2 = 2,
    LEVELTIP_GOALMETDAMAGE = 3, // said, then the repair clicked
    LEVELTIP_DEADLINE = 24,
    LEVELTIP_RENTONLY = 50,
    LEVELTIP_GOALREMINDER = 54,
    LEVELTIP_GOALMETSERVICES = 59,
    LEVELTIP_GOALMETDAMAGESERVICES = 60,
    LEVELTIP_RENTONLY_MS = 81, // how long the rent goal alone is left

    // The guided tutorial of career levels 1-3. A phase's counter holds its
    // step; LEVELTIP_SKIPPED puts it past its steps.
    LEVELTIP_TUT_OWNHOUSES = 4,     // level 1
    LEVELTIP_TUT_COLLECTRENT = 5,   // level 1
    LEVELTIP_TUT_MONEYMENU = 6,     // level 1
    LEVELTIP_TUT_CONSTRUCT = 8,     // level 1; level 3 with the materials
    LEVELTIP_TUT_UPGRADE = 20,      // level 2: steps 0, 1, 99, then 2-7
    LEVELTIP_TUT_SELL = 21,         // level 3
    LEVELTIP_TUT_BUY = 22,          // level 2
    LEVELTIP_TUT_SKIPBUTTON = 25,   // level 1: the skip button's hint given
    LEVELTIP_TUT_UPDATEDGOALS = 26, // levels 1-3
    LEVELTIP_TUT_REVIEWGOALS = 31,  // levels 2 and 3
    LEVELTIP_TUT_FINALGOALS = 36,   // level 3
    // 1 asks for the closing, which raises it.
    LEVELTIP_TUT_CLOSING = 28,
    // 1: "TutSkipTutorial" to be said, 2: said.
    LEVELTIP_TUT_SKIPLINE = 29,
    // The hover steps (level 2's upgrade variants, level 3's first house
    // model): how long hovered, how long not.
    LEVELTIP_TUT_HOVER_MS = 32,
    LEVELTIP_TUT_NOHOVER_MS = 33,
    // Level 3: how long its construct step waiting for the hover has run.
    LEVELTIP_TUT_MODELSTEP_MS = 46,
    // The free play after the tutorial. Level 1:
    LEVELTIP_TUT_EMPTYLOTSALE = 27,
    LEVELTIP_TUT_ONEMORECOTTAGE = 30,
    // Level 2:
    LEVELTIP_TUT_EXTRASALE = 34,
    LEVELTIP_TUT_EXTRASALE_MS = 80, // how long the game has owned a cottage
    LEVELTIP_TUT_UPGRADEREMINDER = 40,
    LEVELTIP_TUT_UPGRADEREMINDER_MS = 83,
    LEVELTIP_TUT_UPGRADEONEMORE = 41,
    LEVELTIP_TUT_UPGRADEONEMORE_MS = 84,
    // Level 3:
    LEVELTIP_TUT_MATERIALSREMINDER = 42,
    LEVELTIP_TUT_MATERIALSREMINDER_MS = 85, // how long the mayor was ready
    // The materials reminder's time in the construct menu, and the sell
    // reminder's wait: one timer for both.
    LEVELTIP_TUT_REMINDER_MS = 86,
    LEVELTIP_TUT_SALESATCLOSING = 43, // the level's sales when the tutorial closed
    LEVELTIP_TUT_SELLREMINDER = 44,   // said, then the sell button shown
    LEVELTIP_TUT_CONSTRUCTREMINDER = 45,
    LEVELTIP_TUT_CONSTRUCTREMINDER_MS = 87,

    // The hints of the later career levels and the endless maps.
    // The building the level brings: its line once built (levels 14 and 24:
    // introduced first, then built).
    LEVELTIP_NEWBUILDING = 73,
    // The event the level forces (smoke, outage, illness, harvest): 0 while
    // it is forced, then the steps of its explanation.
    LEVELTIP_FORCEDEVENT = 97,
    // How long a player house has been damaged and unrepaired while the
    // mayor was quiet (level 9 and endless).
    LEVELTIP_DAMAGEINTRO_MS = 82,
    // Level 4.
    LEVELTIP_L4_DEADLINEMETER = 51, // the meter, then the perfect score
    LEVELTIP_L4_CONSTRUCTBUTTON = 74,
    LEVELTIP_L4_UPGRADEREMINDER = 56,
    LEVELTIP_L4_SECONDCOTTAGE = 90,
    // Level 5.
    LEVELTIP_L5_HOODHAPPINESS = 93, // two lines
    // The appeal icon, the rundown houses, the restore button.
    LEVELTIP_L5_RUNDOWN = 88,
    LEVELTIP_L5_HOUSERESTORED = 89,
    LEVELTIP_L5_LOTFORSALE = 66,
    LEVELTIP_L5_RUNDOWNFORSALE = 91,
    // Level 6: the run-down Townhome's price before it comes, then each time
    // one is on the market (1 while it is), then its restoration.
    LEVELTIP_L6_TOWNHOMECOMING = 51,
    LEVELTIP_L6_TOWNHOMEFORSALE = 52,
    LEVELTIP_L6_RESTORETOWNHOME = 53,
    // Level 7.
    LEVELTIP_L7_BUYWORKER = 62, // the workers tab, then its button
    LEVELTIP_L7_CROPFARM = 90,
    LEVELTIP_L7_CROPFARMBUTTON = 91,
    // Level 8.
    LEVELTIP_L8_WINDMILL = 90,
    LEVELTIP_L8_WINDMILLBUTTON = 91,
    LEVELTIP_L8_FARMERS = 62, // three lines
    LEVELTIP_L8_FARMREQUIREMENTS = 93,
    LEVELTIP_L8_UPGRADEFARM = 94, // the upgrade button, then the variants
    LEVELTIP_L8_FARMUPGRADED = 95,
    // Level 9.
    LEVELTIP_L9_DEMOLISH = 67, // said, then the demolish button shown
    LEVELTIP_L9_DAMAGE = 77,   // a damage seen or forced
    // How long the player's houses have stood sound before a damage is
    // forced (never restarted).
    LEVELTIP_L9_DAMAGE_MS = 88,
    LEVELTIP_L9_DAMAGEINTRO = 53, // said, then the repair button shown
    // Level 10.
    LEVELTIP_L10_BUILDINGBUTTON = 74,
    LEVELTIP_L10_MATERIALS = 93, // the Workshop short of materials
    // Level 12.
    LEVELTIP_L12_STONEWALLS = 93, // the lots, the lot menu, the stonemason
    LEVELTIP_L12_STONEMASONBUILT = 94,
    LEVELTIP_L12_LANDSCAPED = 90,
    LEVELTIP_L12_TRYSTONEWALL = 87,
    // Level 13.
    LEVELTIP_L13_ILLNESS = 93,      // said, then the heal button shown
    LEVELTIP_L13_WORKERHEALED = 94, // a worker sick, then the line
    // Level 23.
    LEVELTIP_L23_HARVESTEXPLAINED = 93,
};

// A phase's counter set past its steps by a skip.
#define LEVELTIP_SKIPPED 99

// The level tip counters of each level: the rules of every level, then each
// level's script (and the endless maps'). A new counter goes in the row of
// each level that uses it; no two counters one level uses share an index.
struct LevelTipRow
{
    const char* pLevel;
    int aTips[18]; // ends at the first 0
};
inline constexpr int kLevelTipsEveryLevel[] = {
    LEVELTIP_INTRO2,      LEVELTIP_GOALMETDAMAGE,         LEVELTIP_DEADLINE,
    LEVELTIP_RENTONLY,    LEVELTIP_GOALREMINDER,          LEVELTIP_GOALMETSERVICES,
    LEVELTIP_RENTONLY_MS, LEVELTIP_GOALMETDAMAGESERVICES,
};
inline constexpr LevelTipRow kLevelTipRows[] = {
    {"1",
     {LEVELTIP_TUT_OWNHOUSES, LEVELTIP_TUT_COLLECTRENT, LEVELTIP_TUT_MONEYMENU,
      LEVELTIP_TUT_CONSTRUCT, LEVELTIP_TUT_SKIPBUTTON, LEVELTIP_TUT_UPDATEDGOALS,
      LEVELTIP_TUT_CLOSING, LEVELTIP_TUT_SKIPLINE, LEVELTIP_TUT_EMPTYLOTSALE,
      LEVELTIP_TUT_ONEMORECOTTAGE}},
    {"2",
     {LEVELTIP_TUT_REVIEWGOALS, LEVELTIP_TUT_BUY, LEVELTIP_TUT_UPGRADE, LEVELTIP_TUT_UPDATEDGOALS,
      LEVELTIP_TUT_CLOSING, LEVELTIP_TUT_SKIPLINE, LEVELTIP_TUT_HOVER_MS, LEVELTIP_TUT_NOHOVER_MS,
      LEVELTIP_TUT_EXTRASALE, LEVELTIP_TUT_EXTRASALE_MS, LEVELTIP_TUT_UPGRADEREMINDER,
      LEVELTIP_TUT_UPGRADEREMINDER_MS, LEVELTIP_TUT_UPGRADEONEMORE,
      LEVELTIP_TUT_UPGRADEONEMORE_MS}},
    {"3",
     {LEVELTIP_TUT_REVIEWGOALS, LEVELTIP_TUT_CONSTRUCT, LEVELTIP_TUT_UPDATEDGOALS,
      LEVELTIP_TUT_SELL, LEVELTIP_TUT_FINALGOALS, LEVELTIP_TUT_CLOSING, LEVELTIP_TUT_SKIPLINE,
      LEVELTIP_TUT_HOVER_MS, LEVELTIP_TUT_NOHOVER_MS, LEVELTIP_TUT_MODELSTEP_MS,
      LEVELTIP_TUT_MATERIALSREMINDER, LEVELTIP_TUT_MATERIALSREMINDER_MS, LEVELTIP_TUT_REMINDER_MS,
      LEVELTIP_TUT_SALESATCLOSING, LEVELTIP_TUT_SELLREMINDER, LEVELTIP_TUT_CONSTRUCTREMINDER,
      LEVELTIP_TUT_CONSTRUCTREMINDER_MS}},
    {"4",
     {LEVELTIP_L4_DEADLINEMETER, LEVELTIP_L4_CONSTRUCTBUTTON, LEVELTIP_L4_UPGRADEREMINDER,
      LEVELTIP_L4_SECONDCOTTAGE}},
    {"5",
     {LEVELTIP_L5_HOODHAPPINESS, LEVELTIP_L5_RUNDOWN, LEVELTIP_L5_HOUSERESTORED,
      LEVELTIP_L5_LOTFORSALE, LEVELTIP_L5_RUNDOWNFORSALE}},
    {"6", {LEVELTIP_L6_TOWNHOMECOMING, LEVELTIP_L6_TOWNHOMEFORSALE, LEVELTIP_L6_RESTORETOWNHOME}},
    {"7",
     {LEVELTIP_FORCEDEVENT, LEVELTIP_L7_BUYWORKER, LEVELTIP_L7_CROPFARM,
      LEVELTIP_L7_CROPFARMBUTTON}},
    {"8",
     {LEVELTIP_NEWBUILDING, LEVELTIP_L8_WINDMILL, LEVELTIP_L8_WINDMILLBUTTON, LEVELTIP_L8_FARMERS,
      LEVELTIP_L8_FARMREQUIREMENTS, LEVELTIP_L8_UPGRADEFARM, LEVELTIP_L8_FARMUPGRADED}},
    {"9",
     {LEVELTIP_DAMAGEINTRO_MS, LEVELTIP_L9_DEMOLISH, LEVELTIP_L9_DAMAGE, LEVELTIP_L9_DAMAGE_MS,
      LEVELTIP_L9_DAMAGEINTRO}},
    {"10", {LEVELTIP_NEWBUILDING, LEVELTIP_L10_BUILDINGBUTTON, LEVELTIP_L10_MATERIALS}},
    {"12",
     {LEVELTIP_L12_STONEWALLS, LEVELTIP_L12_STONEMASONBUILT, LEVELTIP_L12_LANDSCAPED,
      LEVELTIP_L12_TRYSTONEWALL}},
    {"13", {LEVELTIP_FORCEDEVENT, LEVELTIP_L13_ILLNESS, LEVELTIP_L13_WORKERHEALED}},
    {"14, 16, 24, 26, 35", {LEVELTIP_NEWBUILDING}},
    {"20", {LEVELTIP_FORCEDEVENT, LEVELTIP_NEWBUILDING}},
    {"23", {LEVELTIP_FORCEDEVENT, LEVELTIP_L23_HARVESTEXPLAINED}},
    {"endless", {LEVELTIP_DAMAGEINTRO_MS}},
};

// Whether two counters of a row (with every level's) share an index, or one
// lies outside the counters.
constexpr bool LevelTipRowClashes(const LevelTipRow& row)
{
    int aSeen[TIPMGR_NUM_TIPS] = {};
    for (int n : kLevelTipsEveryLevel)
        if (n <= 0 || n >= TIPMGR_NUM_TIPS || aSeen[n]++)
            return true;
    for (int n : row.aTips)
        if (n != 0 && (n < 0 || n >= TIPMGR_NUM_TIPS || aSeen[n]++))
            return true;
    return false;
}
template <size_t N>
constexpr bool LevelTipsClash(const LevelTipRow (&aRows)[N])
{
    for (const LevelTipRow& row : aRows)
        if (LevelTipRowClashes(row))
            return true;
    return false;
}
static_assert(!LevelTipsClash(kLevelTipRows), "two level tip counters of one level share an index");

// The endless hints and the lowest level number each is said on. The endless
// maps are numbered from 1, so a hint from 999 on is never said on one.
struct TipEndlessIntro
{
    const char* pTopic;
    int nFromLevel;
};
inline constexpr TipEndlessIntro kTipEndlessIntros[] = {
    {"EndlessIntro_FirstDamage", 0},     {"EndlessIntro_PremierLots", 999},
    {"EndlessIntro_Inspections", 1},     {"EndlessIntro_Donations", 999},
    {"EndlessIntro_Permits", 999},       {"EndlessIntro_CompoundDamage", 999},
    {"EndlessIntro_CompoundTaxes", 999},
};
enum
{
    TIP_ENDLESS_FIRSTDAMAGE,
    TIP_ENDLESS_PREMIERLOTS,
    TIP_ENDLESS_INSPECTIONS,
    TIP_ENDLESS_DONATIONS,
    TIP_ENDLESS_PERMITS,
    TIP_ENDLESS_COMPOUNDDAMAGE,
    TIP_ENDLESS_COMPOUNDTAXES,
    TIP_ENDLESS_NUM
};
static_assert(sizeof(kTipEndlessIntros) / sizeof(kTipEndlessIntros[0]) == TIP_ENDLESS_NUM,
              "a table row for every endless hint, in the enum's order");

// A timed level's deadline warning comes once less than this is left; its
// lines say how long that is.
inline constexpr uint32_t kTipDeadlineWarningMs = 120000;

// The money and materials at or below which the mayor suggests a sale.
inline constexpr int kTipSellMoney = 9999;
inline constexpr int kTipSellMaterials = 149;

// The general talk file's topics that the common and general rules say, the
// numbered ones spelled out; the earnings milestones say Earnings_0 up to
// Earnings_<TIP_EARNINGS_TOPICS - 1> besides.
inline constexpr const char* kTipGeneralTopics[] = {"TrySelling",
                                                    "GoalMetWithDamage",
                                                    "GoalMetWithService",
                                                    "GoalMetWithServices",
                                                    "GoalMetWithDamageAndServices",
                                                    "CellPhoneClickReminder",
                                                    "FirstMail",
                                                    "FirstMailEndless",
                                                    "FirstInspection",
                                                    "HealWorker",
                                                    "HealFarmer",
                                                    "HowToMultiTask",
                                                    "OfferLessButton",
                                                    "WhyOfferLessFailed1",
                                                    "WhyOfferLessFailed2",
                                                    "WhyLowBallFailed1",
                                                    "WhyLowBallFailed2",
                                                    "WhyLowBallFailed3",
                                                    "WhyLowBallFailed4",
                                                    "FirstRepaint",
                                                    "FirstDirtyPark",
                                                    "LandmarkMaintenance",
                                                    "FirstHelpWanted",
                                                    "FirstRain",
                                                    "FirstRowdyNeighbors",
                                                    "FirstMedicalEmergency",
                                                    "Intro2",
                                                    "FirstCareerEarnings",
                                                    "DeadlineApproaching",
                                                    "GoalMetExceptRent",
                                                    "HowToIncreaseRent",
                                                    "GoalReminder"};
#define TIP_EARNINGS_TOPICS 10

class CTipMgr : public CPlayTips
{
public:
    CTipMgr();
    ~CTipMgr() override;
    CTipMgr(const CTipMgr&) = delete;
    CTipMgr& operator=(const CTipMgr&) = delete;

    void Clear();
    // Removes the arrows at once, then clears.
    void Term() override;
    bool Init() override;
    bool ReInitForLevel(int nLevel) override;
    // The 968-byte record; null when given null.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);
    // The record as a link of the saved game's chain: null when it does
    // not fit before pEnd.
    unsigned char* SaveRecord(unsigned char* p, unsigned char* pEnd) override;
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd) override;

    bool Update() override;
    bool IsTutorialActive() override { return m_bTutorialActive; }
    // Skips the guided steps of a running tutorial to its closing.
    bool SkipTutorialInstructions() override;
    int GetLevel() const { return m_nLevel; }

    // Counters: indices outside 0-119 (the player's: 0-35) are ignored by
    // the writers and read as 0.
    int GetGameTip(int n) const;
    void IncGameTip(int n);
    int GetLevelTip(int n) const;
    bool IsLevelTipSet(int n) const { return GetLevelTip(n) > 0; }
    void SetLevelTip(int n) { SetLevelTip(n, 1); }
    void SetLevelTip(int n, int nValue);
    void IncLevelTip(int n);
    int GetUserTip(int n) const;
    void IncUserTip(int n);

    // Arrows (false or 0: none added).
    CSprite* AddTipArrowSprite(int x, int y, int nDir, bool bStay, DWORD dwDelay);
    bool AddTipArrowToButton(int nControlId, int nDir, bool bStay, DWORD dwDelay);
    bool AddTipArrowToTab(int nTabType, int nDir, bool bStay, DWORD dwDelay);
    bool AddTipArrowAtPlot(CMapPlot* pPlot, bool bStay, DWORD dwDelay);
    // Dormant (no caller).
    int AddTipArrowsToPrimePlots(DWORD dwDelay);
    int AddTipArrowsToPlots_ModelStateOwner(int nModel, int nState, int nOwner, bool bClearNoSelect,
                                            bool bStay, DWORD dwDelay);
    int AddTipArrowsToPlots_ModelOwner(int nModel, int nOwner, bool bClearNoSelect, bool bStay,
                                       DWORD dwDelay);
    int AddTipArrowsToPlots_StateOwner(int nState, int nOwner, bool bClearNoSelect, bool bStay,
                                       DWORD dwDelay);
    // Every arrow not already leaving fades out.
    void RemoveTipArrowSprites();

    // g_LevelInPlay.dwLevelTimer in percent of the level's limit; 100 for a level
    // without a limit.
    int GetLevelTimePercentRemaining() const;

    // Tools: told of every rule or step that acts and every counter
    // change ("common rule 3: say TrySelling"); null: nothing.
    void (*m_pfnTrace)(const char* pLine) = nullptr;

private:
    // The guided scripts of career levels 1-3 and their shared steps.
    friend struct TipScript;
    friend struct CommonRules;
    bool UpdateLevel1();
    bool UpdateLevel2();
    bool UpdateLevel3();
    bool UpdateLevel3Construct();

    bool Update_Internal();
    bool UpdateCommon();
    bool UpdateCareer();
    bool UpdateGeneral();
    bool UpdateBonus();
    bool UpdateEndless();
    // The hints of the later career levels (none on 6, 11, 19, 27, 34).
    bool UpdateLevel4();
    bool UpdateLevel5();
    bool UpdateLevel6();
    bool UpdateLevel7();
    bool UpdateLevel8();
    bool UpdateLevel9();
    bool UpdateLevel10();
    bool UpdateLevel11();
    bool UpdateLevel12();
    bool UpdateLevel13();
    bool UpdateLevel14();
    bool UpdateLevel16();
    bool UpdateLevel19();
    bool UpdateLevel20();
    bool UpdateLevel23();
    bool UpdateLevel24();
    bool UpdateLevel26();
    bool UpdateLevel27();
    // Dormant (no caller): level 34's script, which does nothing.
    bool UpdateLevel34();
    bool UpdateLevel35();
    // A level tip as a millisecond accumulator: adds the frame's delta
    // (held at the largest value), or restarts at 0; untraced.
    void AddLevelTipTime(int n);
    void ResetLevelTipTime(int n);

    // The script of the level, false for a level without one.
    bool UpdateLevel(int nLevel);

    // The mayor's (the foreman's) line of a topic; false when refused.
    bool Say(const char* pLayer, const char* pRule, const char* pTopic, DWORD dwDelay, bool bHold);
    bool ForemanSay(const char* pLayer, const char* pRule, const char* pTopic, DWORD dwDelay);
    int AddTipArrowsToPlots(int nModel, int nState, int nOwner, bool bClearNoSelect, bool bStay,
                            DWORD dwDelay);
    void Trace(const char* pFormat, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    int32_t m_nLevel;
    bool m_bTutorialActive;
    int32_t m_aGameTips[TIPMGR_NUM_TIPS];
    int32_t m_aLevelTips[TIPMGR_NUM_TIPS];
};

extern CTipMgr g_TipMgr;
