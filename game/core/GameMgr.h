// The game's frame manager: start-up and shut-down of every global service,
// the command queue and the global commands, the frame, and the input
// handlers that pass mouse and keyboard input to the current game state.
//
// One class, defined in three libraries, each part where what it calls is:
// - core (tv_game_core): construction, the frame and accessors (GameMgr.cpp),
//   the queue and the global commands (GameMgrCommands.cpp), the input
//   (GameMgrInput.cpp), the saved game's file and the score name
//   (GameMgrSnapshot.cpp);
// - app (tv_game): the root's start-up, shut-down, screen switch, settings
//   write and version adjustments (GameMgrInit.cpp, GameMgrTerm.cpp),
//   reached from core only through the wired Root;
// - play (tv_game_play): the play state's chain into the snapshot and the
//   file (GameMgrSave.cpp), called only by play and above.
#pragma once

#include <cstdint>
#include <deque>

#include "MacUtils/Win32/WinTypes.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameOptions.h"
#include "game/core/SaveFile.h"
#include "lib/VekFrameWork/VekGameMgr.h"

class CVekGameState;
class CKel;
class CSpriteSet;
class CVekInfo;

class CGameMgr : public CVekGameMgr
{
public:
    struct _Command
    {
        uint32_t dwId = 0; // 0: none
        int32_t lParam = 0;
    };

    // What the composition root (game/app) adds to the manager: the start-up
    // of every service and screen, their shut-down and the screen switch.
    // The app defines kAppRoot and wires it at load (SetRoot); Init, Term,
    // OnScreenChange and WriteSettings run the wired root's, and without one
    // Init fails and the others do nothing.
    struct Root
    {
        bool (CGameMgr::*pfnInit)(CVekGameWnd* pWnd, const char* pszCommandLine);
        void (CGameMgr::*pfnTerm)();
        bool (CGameMgr::*pfnScreenChange)();
        bool (CGameMgr::*pfnWriteSettings)();
    };
    static const Root kAppRoot;
    static void SetRoot(const Root* pRoot);

    CGameMgr();
    ~CGameMgr() override;

    // Writes the options and the profiles to the settings file now, as the
    // shut-down does (one safe replacement of the file); false when nothing
    // was loaded to write or the file could not be replaced. Called when a
    // profile is made or deleted, the options close with OK and a level ends.
    bool WriteSettings();
    // The wired root's start-up: every service, then the first screen; false
    // ends the program (Term runs then).
    bool Init(CVekGameWnd* pWnd, const char* pszCommandLine) override;
    // Ends every service in order; a second call ends only the states.
    void Term() override;
    void Clear() override;
    // One tick: one queue step, then one frame.
    bool OnUpdate() override;
    // In the background only LOGO_STATE_ID keeps running.
    bool OnInactiveUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnPaint() override;

    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    // A double click's second press: the current state's plain press when it
    // is the state that had the first, else taken by none (see CVekGuiMgr).
    bool OnLButtonDblClk(unsigned short wKeys, int x, int y) override;
    bool OnRButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnRButtonUp(unsigned short wKeys, int x, int y) override;
    // The state's key-down; declined, character 19 toggles the developer
    // pause in developer mode.
    bool OnKeyDown(int nChar, long lKeyCode) override;
    bool OnChar(int nChar, long lData) override;
    bool OnImeChar(unsigned nChar, long lData) override;
    bool OnUniChar(unsigned nChar, long lData) override;
    bool OnImeComposition(WindowRef window, unsigned nChar, long lData) override;
    bool OnImeStartComposition(WindowRef window, unsigned nChar, long lData) override;
    bool OnImeEndComposition(WindowRef window, unsigned nChar, long lData) override;

    // Appends a command to the back of the queue.
    void QueueCommand(uint32_t dwId, int32_t lParam);
    size_t GetQueueSize() const { return m_CommandQueue.size(); }
    // The queued command at a position from the front, null beyond the end.
    const _Command* GetQueuedCommand(size_t i) const
    {
        return i < m_CommandQueue.size() ? &m_CommandQueue[i] : nullptr;
    }
    const _Command& GetHeldCommand() const { return m_HeldCommand; }
    // Empties the queue and the hold.
    void ClearQueue();
    // Whether the last OnUpdate ran a frame.
    bool DidFrame() const { return m_bDidFrame; }

    void PerformVersionAdjustments();
    // Switches between window and full screen; false when it cannot.
    bool OnScreenChange();
    // A switch asked for while a logo shows waits for the screen after it
    // (the logos cannot switch); a second request takes it back.
    void AskScreenChange();
    bool IsScreenChangeWaiting() const { return m_bScreenChangeWaiting; }
    static bool IsLogoState(unsigned nId);
    // Dormant (no caller).
    void OnDisplayChange();
    void UpdateMenus() {}
    void SendSystemInfo(int) {}

    int GetNumRuns() const { return m_Options.m_nNumRuns; }
    int GetNumScoreSubmits() const { return m_Options.m_nNumScoreSubmits; }
    void IncrementNumScoreSubmits() { ++m_Options.m_nNumScoreSubmits; }
    void SetLastLevel(int nLevel, int nMode);
    void SetMaxLevel(int nLevel, int nMode);
    // Dormant (no caller).
    int GetNumModePlays(int nMode) const;
    void IncModePlay(int nMode);
    bool IsStartFullScreen() const { return m_Options.m_bStartFullScreen; }
    // The engine's mode while it runs, else the start-up choice.
    bool IsWindowed() const;
    int GetDesktopWidth() const { return m_nDesktopWidth; }
    int GetDesktopHeight() const { return m_nDesktopHeight; }
    // The text id the notice command (GAMECMD_VKFMSG) shows.
    const char* GetVkfMsgID() const { return m_sVkfMsgID; }

    static bool GetVekInfoBool(const char* pType, const char* pKey, bool bDefault);
    static int GetVekInfoInt(const char* pType, const char* pKey, int nDefault);

    // The desktop question of start-up: false when the player declines a
    // full screen on a desktop of at most 767 pixels.
    bool CheckWindowMode();

    // The saved game (GameMgrSnapshot.cpp; the play state's chain in
    // game/play/GameMgrSave.cpp): the current profile's file of the track
    // (each first makes sure a profile is current).
    // The play state's chain into g_SaveData; false without a play state or
    // a valid engine.
    bool SaveGameDataToMemory();
    // Replaces the file with the snapshot, or keeps the old one and is false.
    bool SaveGameDataToFile();
    // The snapshot from the file, then the play state; a refused file
    // leaves the snapshot in memory as it was and is kept aside
    // (SaveFile_KeepDamaged), pDamaged then true.
    bool LoadGame(bool* pDamaged = nullptr);
    bool ExistValidSaveFile(int nTrack);
    bool DeleteSaveFile(int nTrack);
    // The track's file, which could not be loaded, moved aside
    // (SaveFile_KeepDamaged) and said on the error stream.
    bool KeepDamagedSaveFile(int nTrack);
    // The play state's chain over random bytes, written like
    // SaveGameDataToFile.
    bool SaveGame();
    // The current profile's score name.
    const char* GetHighScoreDefaultName();
    void SetHighScoreDefaultName(const char* pName);

protected:
    // The current state, null while there is none.
    CVekGameState* CurState() const;
    // A logo is the screen, or the screen under a dialog.
    bool LogoShows() const;
    // Two extra frames before a screen switch or a web link.
    void TwoFrames();
    bool HandleGlobalCommand(unsigned long dwId, long lParam, bool* pResult);
    // The root's (game/app: GameMgrInit.cpp, GameMgrTerm.cpp).
    bool StartUp(CVekGameWnd* pWnd, const char* pszCommandLine);
    void ShutDown();
    bool ChangeScreen();
    bool StoreSettings();
    bool InitServices(CVekGameWnd* pWnd, const char* pszCommandLine);
    // The start-up's steps that need the manager, in order: the base
    // manager, clock and desktop; the configuration, texts, window title,
    // server queue and leaderboards; the options and the profiles; the
    // engine in the window mode's depth; the first screen.
    bool StartFrameManager(CVekGameWnd* pWnd, const char* pszCommandLine);
    void LoadConfiguration();
    void LoadOptionsAndProfiles();
    bool StartEngine(CVekGameWnd* pWnd);
    bool EnterFirstScreen();
    // Writes n bytes of g_SaveData to the profile's file of the current
    // track; pszFunction names the caller in the log.
    static bool WriteSnapshot(const char* pszFunction, DWORD n);

    // A command for the screen under a box, as the screen decides; true
    // when it was its.
    bool OfferUnderBox(unsigned long dwId, long lParam);
    // The commands waiting for the box over their screen to close go back
    // to the head of the queue once it has; dropped when the screen has gone.
    void ReleaseWaiting();

    _Command m_HeldCommand;
    std::deque<_Command> m_CommandQueue;
    std::deque<_Command> m_WaitingCommands;
    CVekGameState* m_pWaitingFor = nullptr; // the screen they wait under
    unsigned m_nWaitingForId = 0;
    GameOptions_struct m_Options; // start-full-screen, runs, score submits, levels, plays
    int m_nDesktopWidth;
    int m_nDesktopHeight;
    bool m_bDidFrame;
    bool m_bRunning; // from Init to the first Term
    // A switch asked for over a logo.
    bool m_bScreenChangeWaiting = false;
    char m_sVkfMsgID[128] = "";
    static const Root* s_pRoot;
};

extern CGameMgr g_GameMgr;
extern bool g_bDevMode;
extern bool g_bTotalPause;
extern HWND g_hWnd;

// The game manager's frame, for the whole run: each frame sets the clock,
// the cursor and the count (headless runs set the cursor by hand).
struct GameFrame
{
    DWORD dwClockTime = 0;
    // Dormant (written, never read).
    DWORD dwClockDeltaTime = 0;
    int xCursor = 0, yCursor = 0;
    DWORD dwUpdateCounter = 0;
    // The count at which the screen is painted again (0: none asked).
    DWORD dwUpdateRefresh = 0;
};
extern GameFrame g_GameFrame;

// Start-up globals.
extern char g_sUserDataPath[256];
extern bool g_bEnableLogging;
extern int64_t g_int64AppStartTime;
// The snapshot of the game in progress: its bytes (a buffer as large as the
// save file), their count (0: none), and whether the play state builds the
// game from it.
extern unsigned char g_SaveData[SAVEFILE_SIZE];
extern DWORD g_dwSaveDataSize;
extern bool g_bUseSaveGameData;

// The game's post routine: 273 goes to the command queue, every other
// message to the window through the platform. Returns 0.
long PostMessageTVR5(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Dormant (no caller).
long SendMessageTVR5(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The engine's callback after drawing surfaces were lost and restored.
bool RestorationHandler();

// The shared image sets, and the shared sounds and animation programs, under
// "GAME" (start-up, and the tools that run the game's scenes).
void GameMgr_LoadSharedImages();
void GameMgr_LoadSharedSoundsAndAnis();

// Lets a further start-up in the same process run as the first.
void GameMgr_ResetRun();
