// The play state's life cycle, its frame, its screen and its controls.
#include "game/play/PlayState.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/PlotEffectLogics.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "cpp/VekDrawText.h"
#include "game/play/AmbientMgr.h"
#include "game/bar/Bar.h"
#include "game/core/CheatMgr.h"
#include "game/presentation/CoverSprites.h"
#include "game/core/Dialogs.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/play/MenuState.h"
#include "game/presentation/ValueMeter.h"
#include "game/core/PlayNeighbours.h"
#include "game/goals/GoalDlg.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/play/MailMgr.h"
#include "game/presentation/Logics.h"
#include "game/presentation/HouseLogics.h"
#include "game/talk/PopupTipState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownFrame.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekRandom/VekTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

// Held outside CPlayState because it must outlive a single visit to the play state.
// ResetValuesForNewGame and PlayState_ForgetSession both assign a fresh value to the whole
// structure, so a field added to it is reset with the rest.
PlaySession g_PlaySession;
namespace
{
const int kStartTurns = 20;
}
int g_nTurns = kStartTurns;
// OnUpdate adds each frame's delta, and PlayState_ForgetSession sets it back to zero. Init and
// Term leave it alone, so it runs on from one visit to the play state to the next.
DWORD g_dwPlayTime = 0;
bool g_bFps = false;
char g_sQuitConfirmationPlayVkfID[64] = "MSG_QUITCONFIRMATION_PLAY";
// Set by Init once the base class has accepted the state, and null again near the end of Term. The
// object pass and the rain hooks test it, since they can be reached without a live play state.
CPlayState* g_pPlayState = nullptr;

namespace
{

// One control manager at file level, not a member: Init ends and restarts it, so controls from an
// earlier visit cannot linger.
CVekGuiMgr s_VekGui;
// The bird tracks of the "Normal" theme, each once before a repeat; set up
// on first use.
std::unique_ptr<CAmbientTrackPicker> s_pPicker;
CAmbientTrackPicker& AmbientPicker()
{
    // PlayState_ForgetSession empties the pointer, so a picker can be made more than once in a
    // run, each time with no memory of the tracks already played.
    if (!s_pPicker)
        s_pPicker = std::make_unique<CAmbientTrackPicker>();
    return *s_pPicker;
}

// The developer status line shows while Shift is held.
const int kDevStatusKey = plat::kKeyShift;

// Nothing restores the arrow on leaving a scope, so the early returns of Init each call this with
// false themselves.
void Busy(bool bBusy)
{
    plat::SetCursorShape(bBusy ? plat::kCursorWatch : plat::kCursorArrow);
}

// The play screen's part of the town's frame.
class CPlayFrameHooks : public CTownFrameHooks
{
public:
    void UpdateBars() override
    {
        PlayBar().Update();
        PlayTopBar().Update();
    }
    void UpdateEvents() override { g_EventMgr.Update(); }
    void UpdateGoalsAndSigns() override
    {
        g_GoalMgr.Update();
        PlayTips().Update();
        PlaySigns().Update();
        g_AmbientMgr.Update();
    }
    // The speakers are updated before the controls, and the controls are drawn last. Draw gets
    // false here, while the whole-screen paths, OnRePaint and DrawMainObjects, pass true.
    void UpdateRest() override
    {
        PlayMayor().Update();
        PlayForeman().Update();
        PlayRadius().Update();
        s_VekGui.Update();
        s_VekGui.Draw(false);
    }
    // The only hook that needs the state object itself, hence the test of the pointer.
    void ObjectPass() override
    {
        if (g_pPlayState)
            g_pPlayState->UpdateKel32();
    }
};

// Holds no data of its own, so a single object serves every frame; OnUpdate hands it to
// Town_PlayFrame.
CPlayFrameHooks s_FrameHooks;

// The goal manager's mayor and top bar are the play screen's (its bar is
// g_Bar).
class CGoalNeighbours : public CGoalMayor, public CGoalTopBar
{
public:
    bool IsTalking() override { return PlayMayor().IsTalking(); }
    bool StartTalking(const char* pTopic, unsigned dwDelayMs, bool bForce) override
    {
        return PlayMayor().StartTalking(pTopic, dwDelayMs, bForce);
    }
    void SetDirty() override { PlayTopBar().SetDirty(); }
};

// Static, because PlayState_Register gives its address to the goal manager twice, once for each
// role, and Play_GoalMayor hands out a reference to it.
CGoalNeighbours s_GoalNeighbours;

// The new object is handed to the caller and not recorded here; g_pPlayState is set later, by
// Init.
CVekGameState* MakePlay()
{
    return new CPlayState;
}

} // namespace

// Connects the play screen to code that knows it only through function pointers, names or
// interfaces. It needs no play state to exist, so it can run before the first level.
void PlayState_Register()
{
    // The question about rain goes straight to the effects and works without a play state.
    // Starting and stopping rain also change the ambient track through CPlayState, so those two
    // hooks do nothing when there is no state.
    g_AmbientRainHooks.pfnExistRain = [] { return PlayEffects().ExistRain(); };
    g_AmbientRainHooks.pfnAddRain = []
    {
        if (g_pPlayState)
            g_pPlayState->AddRain();
    };
    g_AmbientRainHooks.pfnStopRain = []
    {
        if (g_pPlayState)
            g_pPlayState->StopRain();
    };
    CStateMgr::SetCreateFn(PLAY_STATE_ID, MakePlay);
    SetGameLogic("PlotHardhatDriveLogic", PlotHardhatDriveLogic);
    HouseLogics_Register();
    PlotEffectLogics_Register();
    g_GoalMgr.SetMayor(&s_GoalNeighbours);
    g_GoalMgr.SetTopBar(&s_GoalNeighbours);
}

CGoalMayor& Play_GoalMayor()
{
    return s_GoalNeighbours;
}

// Goes by the chosen level number alone. The callers in this file also ask whether the tutorial is
// active, so that a tutorial level without a running tutorial is treated like any other.
bool Play_IsTutorialLevel()
{
    return g_LevelMgr.IsTutorialLevel(g_Level.Chosen.nLevel);
}

CPlayState::CPlayState()
{
    // Clear does not touch this field or the next one, so the constructor sets them itself. With
    // m_bEntered false, Term on an object that never got through Init runs the base class's part
    // only.
    m_dwSubStateTime = 0;
    m_bEntered = false;
    Clear();
}

CPlayState::~CPlayState()
{
    // After an earlier Term m_bEntered is already false, so this second call does not save or take
    // down the town again.
    CPlayState::Term();
}

// Serves both the constructor and the end of Term. PLAYSUB_NONE and command 0 stand for nothing
// scheduled, so a request left over from one level cannot fire in the next.
void CPlayState::Clear()
{
    CBaseState::Clear();
    m_nSubState = PLAYSUB_NONE;
    m_nDelaySubState = PLAYSUB_NONE;
    m_dwDelaySubStateTime = 0;
    m_nDelayCommand = 0;
    m_dwDelayCommandTime = 0;
    m_nClickSubState = 0;
    m_nClickCommand = 0;
    m_nClickCommandParam = 0;
    m_dwTipRequestTime = 0;
    m_nTipRequestID = 0;
    m_nTipRequestDir = 0;
    m_nTipRequestX = 0;
    m_nTipRequestY = 0;
    m_dwSaveTimer = 0;
    m_bScheduledPosted = false;
}

// The address of a file-level object, so it is never null and callers may dereference it without a
// test.
CVekGuiMgr* CPlayState::GetVekGui()
{
    return &s_VekGui;
}

// Takes one of three ways: a new level reset through PLAYSUB_RESET, a saved game loaded into its
// old sub-state, or a saved game that leads straight to the globe. It returns false only when the
// base class refuses. A failed load still returns true, because the state is then left through
// posted commands.
bool CPlayState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Utils_LogTrace("CPlayState::Init() - Enter\n");
    Busy(true);
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
    {
        Busy(false);
        return false;
    }
    // From here on Term does the full teardown; before this point it would only call the base
    // class.
    m_bEntered = true;
    g_pPlayState = this;
    g_LivePlay.pState = this;
    if (g_bUseSaveGameData)
        g_PlaySession.bDoTravelScreen = false;
    // Paired with the null engine that Term sets once the sprites are gone.
    Town_SetEngine(&g_Kel);
    // The screen's controls and signs start afresh.
    s_VekGui.Term();
    s_VekGui.Init(g_hWnd, nullptr);
    PlaySigns().Init();
    g_AmbientMgr.Init(g_Options.nMusicVolume);
    if (!g_PlaySession.bDoTravelScreen)
        PlayTips().Init();
    // The message id lives in a writable global buffer, so each entry puts the default back.
    Vek_StrCopy(g_sQuitConfirmationPlayVkfID, sizeof(g_sQuitConfirmationPlayVkfID),
                "MSG_QUITCONFIRMATION_PLAY");
    // With the travel flag up the running session is kept: no new guid, start time or play count.
    // The reset replaces all of g_PlaySession, so session values set before it would be lost.
    if (!g_PlaySession.bDoTravelScreen)
        ResetValuesForNewGame();
    // A level starts with no input pending.
    g_PlaySession.bGameOver = false;
    g_bGameActive = true;
    g_FrameInput = {};
    g_LevelInPlay.bLevelDone = false;
    g_PlayScreen = {};
    m_dwSaveTimer = 0;
    g_PlaySession.nNewGiftCity = 0;
    g_Options.nMusicTrack = 0;
    // Cheat keys and the game's statistics, unless the travel screen shows first.
    if (!g_PlaySession.bDoTravelScreen)
    {
        g_CheatMgr.Init(g_hWnd);
        g_GameStats.Init();
    }
    g_LevelStats.Init();
    LoadScreen("Play", 2, false);
    LoadScreen("Play", 1, false);
    AddGuiControls();
    // A resumed game restores its sub-state; a new one resets.
    const bool bResume = g_bUseSaveGameData;
    if (bResume)
    {
        g_PlaySession.bDoTravelScreen = false;
        // Gives the chosen and the start level a valid unlocked value before the load runs.
        g_Level.Chosen.nLevel = g_Level.nStartLevel =
            g_User.GetHighestUnlockedLevel(g_Level.Chosen.nTrack);
        // The data is passed as a begin and an end pointer, and a null result means the load
        // failed.
        const bool bLoaded = Load(g_SaveData, g_SaveData + g_dwSaveDataSize) != nullptr;
        // The flag was cleared just above, so finding it set now means that the saved data brought
        // it back: the game was stored on its way to the travel screen. Only career mode goes on
        // to the globe.
        if (bLoaded && g_PlaySession.bDoTravelScreen && g_Level.Chosen.nMode == LEVELMODE_CAREER)
        {
            g_bUseSaveGameData = false;
            // With every level of the track played there is no next one to offer, and -1 says so;
            // otherwise it is the first unlocked level.
            g_Level.Chosen.nLevel = g_User.AreAllTotalLevelsPlayed(g_Level.Chosen.nTrack)
                                        ? -1
                                        : g_User.GetFirstUnlockedLevel(g_Level.Chosen.nTrack);
            // Straight on to the globe: no frame of this screen is drawn, and
            // nothing takes the loaded level's sub-state for play.
            m_nSubState = g_nPlaySubState = PLAYSUB_EXITING;
            PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GLOBESTATE_ID);
            Utils_LogTrace("Load game taking us to the travel screen...\n");
            Busy(false);
            return true;
        }
        if (!bLoaded)
        {
            g_bUseSaveGameData = false;
            SetSubState(PLAYSUB_NONE);
            // Both commands are posted, so Init has returned before either is handled. The title
            // is asked for first and the error second, so that the message belongs to the title
            // screen.
            PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, TITLESTATE_ID);
            PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_LOADERROR, LOADERROR_DAMAGED);
            Utils_LogTrace("Load game data failure...\n");
            g_GameMgr.KeepDamagedSaveFile(g_Level.Chosen.nTrack);
            // Nothing is left for Term to write back.
            g_dwSaveDataSize = 0;
            Busy(false);
            return true;
        }
        PlayTrace("resumed level %d substate %d", g_Level.Chosen.nLevel, m_nSubState);
        if (Play_IsTutorialLevel() && PlayTips().IsTutorialActive())
            AddSkipTutorialButton();
        // Passes the restored sub-state through SetSubState, as a new level does with
        // PLAYSUB_RESET, instead of relying on the member alone.
        SetSubState(m_nSubState);
    }
    // Cleared only after the tests above have read it. Term reads it again to decide whether the
    // cheat, tip and mail managers end too.
    g_PlaySession.bDoTravelScreen = false;
    if (!bResume)
        SetSubState(PLAYSUB_RESET);
    else
    {
        AddCoverupSprites();
        const int nCity = g_LevelMgr.GetCityID();
        // A city id of 0 has no track of its own and falls back to 20; city 7 plays track 7.
        Sounds_MusicTrack(nCity ? nCity : 20, 3000);
        ShowNewScreen(false);
    }
    Utils_LogTrace("CPlayState::Init() - Exit\n");
    return true;
}

// Runs for a fresh game only, not on the way through the travel screen. It reads
// g_Level.nStartLevel, which Term sets back to 1, so a caller wanting another level must set it
// before Init.
void CPlayState::ResetValuesForNewGame()
{
    // The chosen level is copied from this below, so it is at least 1: a start level of 0 becomes
    // 1, while 12 stays 12.
    if (g_Level.nStartLevel < 1)
        g_Level.nStartLevel = 1;
    // Must come before the start time and the guid, which are written into the cleared structure.
    g_PlaySession = {};
    g_bDevMode = false;
    g_PlaySession.int64GameStartTime = (int64_t)Vek_GetSystemTime();
    Utils_CreateGuid(g_PlaySession.sGameGuid, false);
    g_dwGameTime = 0;
    g_bGameActive = true;
    g_Level.Chosen.nLevel = g_Level.nStartLevel;
    g_LevelInPlay.nAppeal = 0;
    g_LevelInPlay.bLevelDone = g_LevelInPlay.bHaveLightning = false;
    g_UserMgr.UpdateDefaultUser();
    g_User.IncNumPlays();
    g_MailMgr.Init();
}

// Saves first, then takes the parts down, then empties the engine's object lists. The order
// matters: the save has to be built while the town, the player and the goals still hold the level.
void CPlayState::Term()
{
    // Makes a repeated call harmless to the save: only the first one after a successful base Init
    // goes past this point.
    if (!m_bEntered)
    {
        CBaseState::Term();
        return;
    }
    m_bEntered = false;
    Utils_LogTrace("CPlayState::Term() - Enter\n");
    // Stays up for the whole teardown and is dropped at the end, so code called in between can
    // tell that the state is ending.
    g_PlayScreen.bPlayStateTerm = true;
    // A game left mid-level is saved.
    if (!g_PlaySession.bGameOver && g_pPlayState)
    {
        if (g_PlaySession.bDoTravelScreen)
            Busy(true);
        UpdateSaveGameData(true);
        Utils_LogTrace("CPlayState::Term() - Auto-saving the game data...\n");
        // A failed write is only logged; the teardown goes on, as the state is ending either way.
        if (!g_GameMgr.SaveGameDataToFile())
            Utils_LogTrace("CPlayState::Term() - The game data was not saved!\n");
    }
    // Looping sounds stop.
    if (g_Kel.IsValid())
    {
        // Sounds of type 2 are spared here; the music track is stopped by its own call below.
        if (CSoundMgr* pSounds = g_Kel.GetSoundMgr())
            pSounds->StopSoundsExceptType(2);
        Sounds_StopMusicTrack(3000);
    }
    // A cheat marks the game; a talk test ends.
    if (g_CheatMgr.IsCheater())
        g_PlaySession.bCheater = true;
    if (PlayTalkTester().IsActive())
        PlayTalkTester().Term();
    // The town and the play screen's parts.
    g_MapMgr.Term();
    PlayBar().Term();
    PlayTopBar().Term();
    g_EventMgr.Term();
    g_GoalMgr.Term();
    PlayTalk().Term();
    PlaySigns().Term();
    g_AmbientMgr.Term();
    g_Player.Term();
    PlayMayor().Term();
    PlayForeman().Term();
    PlayRadius().Term();
    // Mirrors Init, which leaves these three managers alone when the travel flag is set. On the
    // way to the travel screen they must survive, since the next Init would not start them again.
    if (!g_PlaySession.bDoTravelScreen)
    {
        g_CheatMgr.Term();
        PlayTips().Term();
        g_MailMgr.Term();
    }
    CBaseState::Term();
    // The profile is written.
    g_UserMgr.StoreUser(g_User);
    s_VekGui.Term();
    g_bUseSaveGameData = false;
    CreateCoverSpritesForLevel(0, 0);
    // Comes after the managers have ended, so whatever sprites they left in the engine are swept
    // up here, and before the town loses its engine.
    if (g_Kel.IsValid())
    {
        if (CFixedMgr* pFixed = g_Kel.GetFixedMgr())
            pFixed->RemoveAll();
        if (CDynamicMgr* pDyn = g_Kel.GetDynamicMgr())
            pDyn->RemoveAll();
    }
    Town_SetEngine(nullptr);
    Clear();
    g_pPlayState = nullptr;
    g_LivePlay.pState = nullptr;
    g_nPlaySubState = PLAYSUB_NONE;
    g_Level.nStartLevel = 1;
    g_PlayScreen.bPlayStateTerm = false;
    Utils_LogTrace("CPlayState::Term() - Exit\n");
}

// One frame: clocks, the town, the periodic save, the win and loss test, the sub-state's work,
// then whatever has fallen due. Commands are posted, apart from the level's exit, which is called
// directly at the very end.
bool CPlayState::OnUpdate()
{
    // A state on its way out runs no clocks, saves or tests while the posted change of state is
    // awaited.
    if (m_nSubState == PLAYSUB_EXITING)
        return true;
    // Copies the member to the global that code without access to the state reads, such as the
    // InPlay test of the developer keys.
    g_nPlaySubState = m_nSubState;
    // The developer status line.
    if (g_bDevMode && plat::IsKeyDown(kDevStatusKey))
    {
        char szTime[32], szLeft[32], szLine[128];
        Utils_FormatTimeFromMS(szTime, g_LevelInPlay.dwLevelTime);
        Utils_FormatTimeFromMS(szLeft, g_LevelInPlay.dwLevelTimer);
        std::snprintf(szLine, sizeof(szLine), " (level time = %s (time remaining = %s)", szTime,
                      szLeft);
        DrawStatusInfo(szLine);
    }
    // The clocks.
    g_dwPlayTime += g_dwDeltaTime;
    m_dwSubStateTime += g_dwDeltaTime;
    // The town's frame.
    Town_PlayFrame(s_FrameHooks);
    // The game is saved once a second.
    if (Utils_UpdateCountdownTimer(m_dwSaveTimer, 1000, g_dwDeltaTime))
    {
        UpdateSaveGameData(true);
        // Shortens the next wait from 1000 to 333 milliseconds, so a running tutorial is stored
        // about three times a second. This only refreshes the save data; Term is where this class
        // writes the file.
        if (Play_IsTutorialLevel() && PlayTips().IsTutorialActive())
            m_dwSaveTimer = 333;
    }
    // Win and loss.
    const bool bMayorTalks = PlayMayor().IsTalking();
    // Read after the town's frame, in which UpdateRest brings both speakers up to date.
    const bool bForemanTalks = PlayForeman().IsTalking();
    TestWinAndLoss(bMayorTalks, bForemanTalks);
    // The sub-state's work.
    unsigned long dwExit = 0;
    // Filled by UpdateSubStateWork and acted on only at the end of the frame; an exit command of 0
    // means that the level goes on.
    long lExitParam = 0;
    UpdateSubStateWork(&dwExit, &lExitParam);
    // A scheduled sub-state falls due.
    if (ExistSubStateDelay() && g_dwGameTime >= m_dwDelaySubStateTime)
    {
        // The request is copied and cleared before it is posted, so it fires once. The due time is
        // a point on the game clock: one set for 5000 fires on the first frame at 5000 or later,
        // say 5006.
        const int n = m_nDelaySubState;
        m_nDelaySubState = PLAYSUB_NONE;
        m_dwDelaySubStateTime = 0;
        m_bScheduledPosted = true;
        PlayTrace("post substate %d", n);
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, n);
    }
    // Works like the scheduled sub-state. Since 0 means none, command 0 cannot be scheduled.
    if (m_nDelayCommand && g_dwGameTime >= m_dwDelayCommandTime)
    {
        const int n = m_nDelayCommand;
        m_nDelayCommand = 0;
        m_dwDelayCommandTime = 0;
        PlayTrace("post command %d", n);
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)n, 0);
    }
    // This frame's input is used up.
    g_FrameInput = {};
    if (g_bFps)
        DrawFpsInfo();
    // The level's exit is sent last: it may end this state, so nothing of
    // the frame runs after it.
    if (dwExit)
    {
        PlayTrace("send command %lu %ld", dwExit, lExitParam);
        // A direct call, not a post, so this object may be gone when it returns. Do not touch
        // members after it.
        g_GameMgr.OnCommand(0, dwExit, lExitParam);
    }
    return true;
}

bool CPlayState::OnPush(unsigned nId)
{
    // Notes cheating in the session as soon as this state is covered; Term makes the same note
    // when the level is left.
    if (nId == 8 && g_CheatMgr.IsCheater())
        g_PlaySession.bCheater = true;
    return true;
}

bool CPlayState::OnPop(unsigned nId)
{
    switch (nId)
    {
    case 8:
        // Stops the frame's work at once, so the finished level does not run on until the scores
        // command is handled.
        m_nSubState = PLAYSUB_EXITING;
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SCORES, 0);
        break;
    case 25:
        // The quit dialog's choice is the answer: the level is saved as it
        // is left. Only the way to the map, which drops the town, asks again.
        if (CQuitState::m_bEscDialog)
            OnRePaint(true);
        else if (CQuitState::m_bGoToMap)
            Dlg_DoVkfYesNoWithTitle("VIS_QUIT_GAME_WARNING_TITLE", "VIS_QUIT_GAME_WARNING_BODY",
                                    false, PLAYBOX_QUITWARNING);
        else
            LeaveByQuitDialog();
        break;
    // The one popped state that is ignored outright; ids not named here get a full repaint.
    case 48: break;
    default: OnRePaint(true); break;
    }
    return true;
}

// Paints from back to front: the screen pictures, the town with the bars, the controls, and last
// the engine's fixed and dynamic objects.
bool CPlayState::OnRePaint(bool)
{
    LoadScreen("Play", 2, false);
    LoadScreen("Play", 1, false);
    DrawMainObjects();
    // DrawMainObjects draws the controls before the town and the bars, so they are drawn once more
    // to end up on top.
    s_VekGui.Draw(true);
    if (g_Kel.IsValid())
    {
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
    }
    return true;
}

bool CPlayState::OnRefresh()
{
    if (PlayTalkTester().IsActive())
        PlayTalkTester().OnRefresh();
    return true;
}

void CPlayState::DrawMainObjects()
{
    s_VekGui.Draw(true);
    g_MapMgr.Draw(true);
    PlayBar().Draw();
    PlayTopBar().Draw();
}

bool CPlayState::OnScreenChange()
{
    // If the base class fails, nothing below is touched.
    if (!CBaseState::OnScreenChange())
        return false;
    g_MapMgr.OnScreenChange();
    g_MapMgr.SetDirty();
    if (PlayMayor().IsTalking())
        PlayMayor().OnScreenChange();
    if (PlayForeman().IsTalking())
        PlayForeman().OnScreenChange();
    PlaySigns().OnScreenChange();
    CPopupTipState::OnScreenChange();
    g_GoalMgr.OnScreenChange();
    RestoreCoverSpriteImages();
    // The change may have been between window and full screen, which decides whether the close
    // button shows.
    UpdateWindowsButtons();
    return true;
}

void CPlayState::AddRain()
{
    g_AmbientMgr.PlayAmbientTrack("AMBIENTS_RAIN", "RAIN", 1000);
    PlayEffects().AddRain();
}

// Switching to the theme's default track is what replaces the rain track that AddRain started.
void CPlayState::StopRain()
{
    StartDefaultAmbientTrackForCurLevel();
    PlayEffects().StopRain();
}

void CPlayState::StartDefaultAmbientTrackForCurLevel()
{
    AmbientPicker().PlayDefault(g_AmbientMgr, g_MapMgr.GetTheme(), 1000);
}

void CPlayState::AddSkipTutorialButton()
{
    // Either skip button counts as present, so calling this again does not stack a second one in
    // the same place.
    if (s_VekGui.GetControlFromID(PLAYCMD_SKIPINSTRUCTIONS) ||
        s_VekGui.GetControlFromID(PLAYCMD_SKIPTUTORIAL))
        return;
    auto* p = new CVekGuiKel32SpriteButtonCtrl;
    // If Init fails, AddControl is not tried. The control is deleted here only when one of the two
    // fails; once added it is left to s_VekGui.
    if (!p->Init(PLAYCMD_SKIPTUTORIAL, 105, 70, 10, PLAYCMD_SKIPTUTORIAL, &g_Kel,
                 "PLAY_BUTTONS_SKIPENTIRETUTORIAL", 4736) ||
        !s_VekGui.AddControl(p, true))
    {
        delete p;
        return;
    }
    PlayTrace("skip-tutorial button added");
}

void CPlayState::RemoveSkipTutorialButton()
{
    // Only asks for a fade-out. The button is not deleted here, so a lookup by its id may still
    // find it for a while.
    if (CVekGuiCtrl* p = s_VekGui.GetControlFromID(PLAYCMD_SKIPTUTORIAL))
        p->SetFlag(VEKGUI_FADEOUT);
}

// Each button stands alone: one that fails is deleted and the other is still added.
void CPlayState::AddGuiControls()
{
    auto* pMenu = new CVekGuiKel32SpriteButtonCtrl;
    if (!pMenu->Init(PLAYCMD_MENU, 960, 659, 10, PLAYCMD_MENU, &g_Kel, "PLAY_BUTTONS_MENU", 640) ||
        !s_VekGui.AddControl(pMenu, true))
        delete pMenu;
    auto* pClose = new CVekGuiKel32SpriteButtonCtrl;
    // The control's id and its command differ here, unlike the menu button, which uses
    // PLAYCMD_MENU for both. Look this button up by PLAYCTRL_CLOSE.
    if (!pClose->Init(PLAYCTRL_CLOSE, 1019, 6, 2999, PLAYCMD_CLOSE, &g_Kel,
                      "GAME_BUTTONS_PLAYCLOSE", 128) ||
        !s_VekGui.AddControl(pClose, true))
        delete pClose;
    UpdateWindowsButtons();
}

// Shows the window buttons in full screen and hides them in a window. Sprite and control are
// looked up separately and either may be absent, so an id with neither is passed over.
void CPlayState::UpdateWindowsButtons()
{
    if (!g_Kel.IsValid())
        return;
    const bool bFull = !g_GameMgr.IsWindowed();
    for (int nId : {PLAYCTRL_WINDOWS, PLAYCTRL_CLOSE})
    {
        if (CDynamicMgr* pDyn = g_Kel.GetDynamicMgr())
            if (CSprite* pSprite = pDyn->GetSpriteFromID((DWORD)nId))
            {
                if (bFull)
                    pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN);
                else
                    pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
            }
        // Hiding the sprite affects only the picture; the control is disabled as well so that it
        // does not answer while unseen.
        if (CVekGuiCtrl* p = s_VekGui.GetControlFromID(nId))
        {
            if (bFull)
                p->ClearDisabled();
            else
                p->SetDisabled();
        }
    }
}

// Maps a level to the number of its cover sprites. Endless levels 1 to 8 go through the table, so
// level 3 gives 36. Bonus levels 1 to 10 give 70 to 79, so level 4 gives 73. Other levels keep
// their own number.
int Play_CoverIndex(int nTrack, int nPlayMode, int nLevel)
{
    static const int s_anEndless[] = {33, 34, 36, 37, 40, 41, 42, 45};
    int n = nLevel;
    if (nPlayMode == LEVELMODE_ENDLESS && nLevel >= 1 && nLevel <= 8)
        n = s_anEndless[nLevel - 1];
    // Computed from nLevel and not from n, so on the bonus track this result replaces the endless
    // one.
    if (nTrack == LEVELTRACK_BONUS && nLevel >= 1 && nLevel <= 10)
        n = 69 + nLevel;
    return n;
}

void CPlayState::AddCoverupSprites()
{
    CreateCoverSpritesForLevel(
        g_Level.Chosen.nTrack,
        Play_CoverIndex(g_Level.Chosen.nTrack, g_Level.Chosen.nMode, g_Level.Chosen.nLevel));
}

void CPlayState::EnableSaveButton(bool bEnable)
{
    // Without a save button on the screen the call does nothing.
    if (CVekGuiCtrl* p = s_VekGui.GetControlFromID(PLAYCTRL_SAVE))
    {
        if (bEnable)
            p->ClearDisabled();
        else
            p->SetDisabled();
    }
}

bool CPlayState::IsOkToSave() const
{
    return g_PlaySession.bOkToSave;
}

// A forced value of -1 means no choice was forced, and the detected one is named instead: -1 with
// 4 gives SSE2, while 2 with 4 gives MMX. "No Force" appears only when both are -1.
const char* Play_InstructionSetName(int nForced, int nDetected)
{
    const int n = nForced == -1 ? nDetected : nForced;
    if (n >= 4)
        return "SSE2";
    if (n == 3)
        return "SSE CMOVE";
    if (n == 1 || n == 2)
        return "MMX";
    if (n == 0)
        return "386";
    if (n == -1)
        return "No Force";
    return "Unknown";
}

// Names the pixel format from the surface's depth and, for 16 bits, from the colour shifts. The
// result is cut to nSize if it does not fit.
void Play_ColourFormatName(int nDepth, int nRedRight, int nGreenRight, int nBlueRight, int nRedLeft,
                           int nGreenLeft, char* pOut, size_t nSize)
{
    const char* p = "Unknown Depth";
    if (nDepth == -1)
        p = "Unknown";
    else if (nDepth == 32)
        p = "32 bit";
    else if (nDepth == 24)
        p = "24 bit";
    else if (nDepth == 16)
    {
        // A right shift is 8 less the channel's bits, so 3 means five bits and 2 means six. Green
        // starts above five blue bits, at 5; red then starts at 10 after five green bits or at 11
        // after six.
        if (nRedRight == 3 && nGreenRight == 3 && nBlueRight == 3 && nRedLeft == 10 &&
            nGreenLeft == 5)
            p = "16 bit 555";
        else if (nRedRight == 3 && nGreenRight == 2 && nBlueRight == 3 && nRedLeft == 11 &&
                 nGreenLeft == 5)
            p = "16 bit 565";
        else
            p = "16 bit ???";
    }
    std::snprintf(pOut, nSize, "%s", p);
}

void CPlayState::DrawFpsInfo()
{
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pWork = pPages ? pPages->GetWorkPage() : nullptr;
    CDirectSurf* pSurf = pWork ? pWork->GetSurface() : nullptr;
    char szVideo[32];
    // Without a work page or surface the depth is passed as -1, which reads "Unknown"; an unlisted
    // depth such as 8 reads "Unknown Depth".
    Play_ColourFormatName(pSurf ? pSurf->GetDepth() : -1, (int)CDirectSurf::s_dwRedRightShift,
                          (int)CDirectSurf::s_dwGreenRightShift,
                          (int)CDirectSurf::s_dwBlueRightShift, (int)CDirectSurf::s_dwRedLeftShift,
                          (int)CDirectSurf::s_dwGreenLeftShift, szVideo, sizeof(szVideo));
    char szLine[128];
    // The detected set is passed as a constant 4, so without a forced choice the line says SSE2.
    std::snprintf(szLine, sizeof(szLine), "Fps=%i Blit=%s Video=%s        ",
                  (int)g_GameMgr.GetFps(),
                  Play_InstructionSetName(CDirectSurf::GetLowFuncsChoice(), 4), szVideo);
    const int w = g_Kel.GetViewWidth(), h = g_Kel.GetViewHeight();
    // A strip 18 pixels high along the bottom edge: a view of 1024 by 768 gives 2, 748, 1022, 766.
    const RECT rc = {2, h - 20, w - 2, h + 18 - 20};
    RGBQUAD white = {255, 255, 255, 0};
    Utils_DrawTextToPages(szLine, "ARIAL", 14, white, 0, &rc, true, false);
}

// Resets the values that Term leaves standing because they span several levels. A new file-level
// value with that lifetime belongs here too.
void PlayState_ForgetSession()
{
    s_pPicker.reset();
    g_PlaySession = {};
    g_nTurns = kStartTurns;
    g_dwPlayTime = 0;
}
