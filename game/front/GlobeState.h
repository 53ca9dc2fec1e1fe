// The globe screen (GLOBESTATE_ID, "GLOBE"): the track's world map between
// levels. The guide introduces the next level in one of several talk
// sequences, the new level's pin drops in, and three buttons lead back to
// the title, into the marked level (or, the track passed, the level dialog)
// and, on the career track, to the shire.
#pragma once

#include "game/front/GuiScreenState.h"
#include "game/front/FrontCommands.h"

class CVekGuiMgr;

// Sprites the screen adds.
#define GLOBE_AWARD_ID 5801

// Talk sequences.
#define GLOBESUB_NEWGAME 1
#define GLOBESUB_NEWCITY 2
#define GLOBESUB_SELECTLEVEL 3
#define GLOBESUB_CONTINUELEVEL 4
#define GLOBESUB_FINISHEDGAME 5
#define GLOBESUB_FINISHEDGAMEPERFECT 6

class CGlobeState : public CGuiScreenState
{
public:
    CGlobeState() { Clear(); }
    ~CGlobeState() override { Term(); }

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnExit(unsigned nNextId) override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    // Dormant (no caller): the base's restore or re-creation of the images,
    // then the guide's.
    bool OnRestore();
    bool OnScreenChange();

    void UpdateSubState();
    void UpdateSubState_NewGame();
    void UpdateSubState_NewCity();
    void UpdateSubState_SelectLevel();
    void UpdateSubState_ContinueLevel();
    void UpdateSubState_FinishedGame();
    void UpdateSubState_FinishedGamePerfect();
    void IncSeq();
    void AddGuiControls();
    void DrawMainObjects() override;
    bool DisplayAward(bool bPerfect);
    bool ExistAwardSprite() const;
    void FlashPlayButton();
    // Dormant (no caller).
    void FlashTutorialButton();

    int GetStep() const { return m_nStep; }
    bool IsReminderOn() const { return m_bReminder; }

    // The running screen's sequence (none while the globe is not up).
    static int GetSubState();
    // Starts a sequence from its first step; no entry path of the game
    // chooses the two finished-game ones.
    static void StartSubState(int nSubState);
    static CGlobeState* GetCurrent();
    static CVekGuiMgr& GetGuiMgr();
    CVekGuiMgr& ScreenGui() override { return GetGuiMgr(); }
    // The centre x of each button for the track (3 for the career's, else 2).
    static int ButtonXs(int nTrack, int* pXs);

private:
    // The guide is silent and has been for more than a second.
    static bool MayTalk();
    static bool Say(const char* pTopic, unsigned long dwDelay = 0);

    int m_nStep;
    unsigned long m_dwStepTime;
    int m_nNewGameTalk;
    bool m_bReminder;
};

void GlobeState_Register();
