// The play screen (PLAY_STATE_ID): one level at a time, set up from the level
// manager's descriptor, run frame by frame over the game-world managers and
// moved through its sub-states from the reset to a pass or a fail.
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"
#include "game/core/BaseState.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayIds.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayDialogCommands.h"

class CGoalMayor;
class CVekGuiMgr;
struct PlayChainReport;

// Controls.
#define PLAYCTRL_CLOSE 2803
#define PLAYCTRL_WINDOWS 2802
#define PLAYCTRL_SAVE 1010

// The coins, which the reset takes off the screen with the plots' vehicles.
#define PLAY_COIN_SPRITE_ID 201
// Sprites that keep a refresh of the snapshot waiting.
#define PLAY_EXPLOSION_SPRITE_ID 5509

class CPlayState : public CBaseState, public CLivePlay
{
public:
    CPlayState();
    ~CPlayState() override;

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnEnter(unsigned nPrevId) override { return true; }
    bool OnUpdate() override;
    bool OnPush(unsigned nId) override;
    bool OnPop(unsigned nId) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    // Under a box: the bar's switch to the menu a click has chosen and the
    // level's schedule wait for it to close; every other command is refused.
    int OnCommandUnderBox(unsigned long dwId, long lParam) override;
    bool OnChar(int nChar, long lData) override { return false; }
    // Every key goes to the cheat codes; Escape and character 19 post the
    // menu; in developer mode the developer keys. False only for character
    // 19 in developer mode (the game manager's pause).
    bool OnKeyDown(int nChar, long lKeyCode) override;
    // A click goes to the first taker: the bar, the advisors, the GUI, then
    // (unless clicks are ignored) the town.
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnRButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    bool OnRePaint(bool bFlag) override;
    // The open talk-test menu reloads its talk files.
    bool OnRefresh() override;
    bool OnScreenChange();

    CVekGuiMgr* GetVekGui() override;
    bool IsOkToSetGameOver() const { return m_nSubState != PLAYSUB_EXITING; }
    void AddRain();
    void StopRain();
    void StartDefaultAmbientTrackForCurLevel();
    void AddSkipTutorialButton();
    void RemoveSkipTutorialButton() override;
    void AddGuiControls();
    void UpdateWindowsButtons();
    void AddCoverupSprites();
    void ResetValuesForNewGame();
    void DrawFpsInfo();
    void DrawMainObjects();
    void StopLoopingSounds(bool, int) {}
    void EnableSaveButton(bool bEnable);
    bool IsOkToSave() const;
    // Dormant (no caller).
    // Asks whether to save and leave (or says it cannot now).
    void SaveGameRequest();
    // Rain on or off.
    void ToggleRain();

    // The popup-tip request.
    static bool RequestPopupTip(int nTip, int x, int y, int nDir, unsigned long dwDelay);
    static bool RequestPopupTip(int nTip, unsigned long dwDelay);
    void SetTipRequestValues(int nTip, int x, int y, int nDir, DWORD dwTime);
    bool ExistTipRequest() const { return m_dwTipRequestTime != 0 || m_nTipRequestID > 0; }
    bool UpdatePopupTip();

    // Sub-states.
    bool SetSubState(int n);
    int GetSubState() const { return m_nSubState; }
    void SetSubStateDelay(int n, DWORD dwMs);
    bool ExistSubStateDelay() const { return m_nDelaySubState != PLAYSUB_NONE; }
    // Dormant (no caller).
    void SetCommandDelay(int nId, DWORD dwMs);
    bool SetSub_Reset();
    bool SetSub_Play() { return true; }
    bool SetSub_Level_PrePass();
    bool SetSub_Level_Earnings();
    bool SetSub_Level_Pass();
    bool SetSub_Level_Fail();
    bool SetSub_Intro_Level();
    bool SetSub_Intro_Gameplay();
    bool SetSub_Intro_Go();
    bool SetSub_Transition();
    bool SetSub_Over_Name();
    bool SetSub_Over_Final();
    bool SetSub_Exiting() { return true; }
    void UpdateEarningsSubState();

    // The game in progress as its record chain at p, never past pEnd: the
    // chain's end, or null (nothing at p changed) when a record does not fit.
    virtual unsigned char* Save(unsigned char* p, unsigned char* pEnd);
    // Reads the chain from p, never past pEnd, into the game: the chain's
    // end, or null (the records read so far stay) for a damaged chain.
    // pReport (may be null) is told each record's place.
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd,
                              PlayChainReport* pReport = nullptr);
    // The snapshot in memory: refreshed in play at a quiet moment (bStrict:
    // no flying coins either); true when it was.
    bool UpdateSaveGameData(bool bStrict);
    // Refreshed without the test.
    bool UpdateSaveGameDataSpecial();

    DWORD GetSubStateTime() const { return m_dwSubStateTime; }
    int GetDelaySubState() const { return m_nDelaySubState; }
    DWORD GetDelaySubStateTime() const { return m_dwDelaySubStateTime; }
    int GetDelayCommand() const { return m_nDelayCommand; }

    // The frame's tests: win before loss, then the sub-state's own work.
    void TestWinAndLoss(bool bMayorTalks, bool bForemanTalks);
    void UpdateSubStateWork(unsigned long* pExitCmd, long* pExitParam);

protected:
    // The developer keys' first matching row; whether one matched.
    bool DoDeveloperKey(int nChar, bool bH16, bool bH17);
    // The play commands after the bar, signs and talk tester.
    bool OnPlayCommand(unsigned long dwId, long lParam);
    // A play command and what it does; the table of them.
    struct PlayCommand
    {
        unsigned long dwId;
        bool (*pfnRun)(CPlayState& play, unsigned long dwId, long lParam);
    };
    static const PlayCommand s_aPlayCommands[];
    bool OnBoxAnswer(int nBox);
    void OnMenuItem(int nItem);
    // The level is being left (the screen darkens or is dark): no dialog
    // opens over it.
    bool IsLeaving() const;
    // Where the quit dialog asked to go: the desktop, the map or the title.
    void LeaveByQuitDialog();
    // The frame run once before a dialog goes up. False when that frame
    // ended this screen or put up a dialog of its own: open nothing then.
    bool ExtraFrame();
    // The set-up screen drawn whole, then the transition to it.
    void ShowNewScreen(bool bAllGui);
    void AddMoneyFromMail(long lAmount, bool bLose);
    void OpenMailCard(unsigned long dwId);

    int m_nSubState;
    int m_nDelaySubState;
    DWORD m_dwDelaySubStateTime;
    int m_nDelayCommand;
    DWORD m_dwDelayCommandTime;
    int m_nClickSubState;
    int m_nClickCommand;
    int m_nClickCommandParam;
    DWORD m_dwSubStateTime;
    DWORD m_dwTipRequestTime;
    int m_nTipRequestID;
    int m_nTipRequestDir;
    int m_nTipRequestX, m_nTipRequestY;
    DWORD m_dwSaveTimer;
    // A PLAYCMD_SUBSTATE the schedule posted is still queued.
    bool m_bScheduledPosted;
    // Init ran, so Term has something to end.
    bool m_bEntered;
};

// The win delay in ms: 100 while nobody talks, else by who talks and how
// long the mayor's line lasts (stop time in game ms; 0 none in the future).
DWORD Play_WinDelay(bool bMayorTalks, bool bForemanTalks, DWORD dwNow, DWORD dwMayorStop);
// The earnings hand-over's delay: 250, or by the mayor's line.
DWORD Play_EarningsDelay(bool bMayorTalks, DWORD dwNow, DWORD dwMayorStop);
// PLAYSUB_LEVEL_PREPASS's delay before the next one, by its time so far.
DWORD Play_PrePassDelay(DWORD dwSubStateTime);
// The cover sprites' level index of a level of a track and mode.
int Play_CoverIndex(int nTrack, int nPlayMode, int nLevel);
// The instruction-set and colour-format words of the frames-per-second line.
const char* Play_InstructionSetName(int nForced, int nDetected);
// Depth and shifts of the work page's surface; "Unknown" for depth -1.
void Play_ColourFormatName(int nDepth, int nRedRight, int nGreenRight, int nBlueRight, int nRedLeft,
                           int nGreenLeft, char* pOut, size_t nSize);
// Whether a level is a tutorial level of the career.
bool Play_IsTutorialLevel();
// The goal manager's mayor: the play screen's (PlayMayor()).
CGoalMayor& Play_GoalMayor();

// The game in play, from a new game to its end: cleared at once when a new
// game starts (g_PlaySession = {}).
struct PlaySession
{
    int nScore = 0;
    bool bCheater = false;
    bool bGameOver = false;
    bool bMorePowerups = false;
    bool bDoTravelScreen = false;
    int64_t int64GameStartTime = 0;
    // The game's identifier (made at the new game).
    char sGameGuid[64] = "";
    // The score multiplier (1 from each level's start).
    int nMulti = 1;
    // A game may be saved (from each level's start, once set up).
    bool bOkToSave = false;
    // Dormant (written, never read).
    int nNewGiftCity = 0;
};
extern PlaySession g_PlaySession;

// What outlives a game: the turns and the play time (a new game keeps them; a
// saved game restores them), the developer's frame-rate line and the quit
// question's text. The start level the front end chooses: g_Level.
extern int g_nTurns;
extern DWORD g_dwPlayTime;
// g_bGameActive: game/presentation/ValueMeter.h.
// g_FrameInput.bRawLeftClick: game/town/FrameGlobals.h.
// g_dwIgnoreClickTime: cpp/UtilsValues.h.
extern bool g_bFps;
extern char g_sQuitConfirmationPlayVkfID[64];
// The living play state, null while there is none.
extern CPlayState* g_pPlayState;

// Installs the state's maker and its logics (start-up).
void PlayState_Register();
// Forgets what the session drew (the bird tracks played), the game in play,
// its turns and play time, as at the program's start: the next play draws
// its first track afresh and starts a new game.
void PlayState_ForgetSession();
