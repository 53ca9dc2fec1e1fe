// The tutorial manager: decides each frame of play whether an advisor gives
// a hint, runs the guided steps of the first career levels, and keeps the
// tip counters (game, level and the player's) and the bobbing tip arrows.
#pragma once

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
    USERTIP_OFFERLESSREFUSED = 31, // explanations given, up to three
    USERTIP_LOWBALLREFUSED = 32,   // explanations given, up to three
    USERTIP_PREMIUMLEVELS = 33,
};

// The game's one tip counter (GetGameTip).
enum GameTipId : int
{
    GAMETIP_OFFERWAITING = 2,
};

// The level tip counters of the rules valid on every level (GetLevelTip).
// The level scripts number their own: on another level the same index is
// another step.
enum LevelTipId : int
{
    LEVELTIP_INTRO2 = 2,
    LEVELTIP_GOALMETDAMAGE = 3,
    LEVELTIP_DEADLINE = 24,
    LEVELTIP_RENTONLY = 50,
    LEVELTIP_GOALREMINDER = 54,
    LEVELTIP_GOALMETSERVICES = 59,
    LEVELTIP_GOALMETDAMAGESERVICES = 60,
    LEVELTIP_RENTONLY_MS = 81, // how long the rent goal alone is left, in ms
};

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
