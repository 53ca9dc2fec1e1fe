// The frame, the command queue and the global commands.
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsSprites.h"
#include "game/core/BaseState.h"
#include "game/core/GameConfig.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/Dialogs.h"
#include "game/levels/LevelIdentity.h"
#include "kel32/SoundMgr.h"
#include "game/core/MusicLoader.h"
#include "game/core/PlayNeighbours.h"
#include "game/core/HighScoreMgr.h"
#include "game/core/MessageBoxState.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "platform/window/PlatInput.h"

GameFrame g_GameFrame;

namespace
{
// Caps the step that game time takes in one frame: a frame time of 250 moves g_dwGameTime on by
// 100.
const unsigned kFrameTimeMax = 100;
// The studio's site (GAMECMD_STUDIOSITE).
const char* const kStudioSiteUrl = "https://www.quillfern.example/";
} // namespace

// Commands don't go to the window: WM_COMMAND lands in the game manager's own queue, where
// OnUpdate takes it up later, and hWnd is ignored. Other messages, such as the WM_CLOSE that
// OnQuit posts, go through the platform's PostMessage.
long PostMessageTVR5(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_COMMAND)
        g_GameMgr.QueueCommand((uint32_t)wParam, (int32_t)lParam);
    else
        PostMessage(hWnd, nMsg, wParam, lParam);
    return 0;
}

long SendMessageTVR5(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return PostMessageTVR5(hWnd, nMsg, wParam, lParam);
}

// Appends at the back; the command runs from OnUpdate, not inside this call. Id 0 marks an empty
// m_HeldCommand, so a command queued with id 0 is dropped without running.
void CGameMgr::QueueCommand(uint32_t dwId, int32_t lParam)
{
    _Command c;
    c.dwId = dwId;
    c.lParam = lParam;
    m_CommandQueue.push_back(c);
    if (g_pfnGameTrace)
        g_pfnGameTrace("post", dwId, lParam);
}

void CGameMgr::ClearQueue()
{
    m_CommandQueue.clear();
    m_HeldCommand = _Command();
    m_WaitingCommands.clear();
    m_pWaitingFor = nullptr;
}

// Lets the state beneath a box decide on a command that neither the current state nor the global
// tables took. True means the command is settled, refused or kept for later; false lets OnCommand
// pass it on to the base class.
bool CGameMgr::OfferUnderBox(unsigned long dwId, long lParam)
{
    CVekGameState* pBelow = g_StateMgr.GetSaveState();
    CBaseState* p = CBaseState::FromState(pBelow);
    if (!p)
        return false;
    switch (p->OnCommandUnderBox(dwId, lParam))
    {
    case BOXEDCMD_REFUSED: return true;
    case BOXEDCMD_WAIT:
        if (g_pfnGameTrace)
            g_pfnGameTrace("waits for the box", dwId, lParam);
        if (m_pWaitingFor != pBelow)
            m_WaitingCommands.clear();
        m_pWaitingFor = pBelow;
        m_nWaitingForId = pBelow->GetID();
        m_WaitingCommands.push_back(_Command{(uint32_t)dwId, (int32_t)lParam});
        return true;
    default: return false;
    }
}

// Once no state is saved beneath another, the waiting commands return to the queue if the state
// they were meant for is current again, else they are dropped. OnUpdate calls this before its
// queue step, so they run ahead of commands queued meanwhile, though after one already held.
void CGameMgr::ReleaseWaiting()
{
    if (m_WaitingCommands.empty() || g_StateMgr.ExistSaveState())
        return;
    CVekGameState* p = CurState();
    // The id is compared as well as the pointer, since a new state could have been given the
    // address of an old one.
    const bool bBack = p && p == m_pWaitingFor && p->GetID() == m_nWaitingForId;
    while (!m_WaitingCommands.empty())
    {
        // Taken from the back and pushed to the front, which keeps the order: with A, B waiting, B
        // is pushed first and A before it, so the queue starts A, B.
        const _Command c = m_WaitingCommands.back();
        m_WaitingCommands.pop_back();
        if (g_pfnGameTrace)
            g_pfnGameTrace(bBack ? "back from the box" : "dropped: its screen has gone", c.dwId,
                           c.lParam);
        if (bBack)
            m_CommandQueue.push_front(c);
    }
    m_pWaitingFor = nullptr;
}

// One turn of the game: a queue step, then a frame unless the step only picked up a command or the
// game is paused. With A and B queued and nothing held, the first call holds A and returns, the
// second holds B, runs A and does a frame, the third runs B and does a frame.
bool CGameMgr::OnUpdate()
{
    m_bDidFrame = false;
    ReleaseWaiting();
    // One queue step.
    if (m_HeldCommand.dwId != 0)
    {
        // Copied, and replaced in the held slot, before it runs, because its handler may call
        // OnUpdate again through TwoFrames; left in the slot, the same command would be run again
        // from inside itself.
        _Command c = m_HeldCommand;
        if (m_CommandQueue.empty())
            m_HeldCommand = _Command();
        else
        {
            m_HeldCommand = m_CommandQueue.front();
            m_CommandQueue.pop_front();
        }
        OnCommand(0, c.dwId, c.lParam);
    }
    else if (!m_CommandQueue.empty())
    {
        m_HeldCommand = m_CommandQueue.front();
        m_CommandQueue.pop_front();
        if (m_HeldCommand.dwId != 0)
            return true;
    }
    // The developer pause.
    if (g_bTotalPause && g_bDevMode)
        return true;
    // The pause above returns only after the queue step, so commands still run while paused, but
    // the clocks and the state's update don't.
    m_bDidFrame = true;
    // Frame timing; the music loader.
    CVekGameMgr::OnUpdate();
    g_MusicLoader.Update();
    // Clocks.
    g_dwDeltaTime = GetFrameTime() > kFrameTimeMax ? kFrameTimeMax : GetFrameTime();
    g_dwGameTime += g_dwDeltaTime;
    DWORD dwNow = GetTickCount();
    // Not capped as g_dwDeltaTime is: the first frame after a pause gets the pause's whole length
    // here. Unsigned subtraction keeps the step right when GetTickCount wraps to zero.
    g_GameFrame.dwClockDeltaTime = dwNow - g_GameFrame.dwClockTime;
    g_GameFrame.dwClockTime = dwNow;
    // The cursor in the content's pixels.
    plat::GetCursorPosition(&g_GameFrame.xCursor, &g_GameFrame.yCursor);
    // A scheduled refresh.
    ++g_GameFrame.dwUpdateCounter;
    // Zero means nothing is scheduled. The test is for equality, so the target has to lie ahead of
    // the counter: with the counter at 40, a target of 42 fires on the second frame from then.
    if (g_GameFrame.dwUpdateRefresh != 0 &&
        g_GameFrame.dwUpdateRefresh == g_GameFrame.dwUpdateCounter)
    {
        g_GameFrame.dwUpdateRefresh = 0;
        if (CBaseState* p = CBaseState::FromState(CurState()))
        {
            p->OnRefresh();
            p->OnRePaint(false);
        }
    }
    // The state's frame.
    if (CVekGameState* p = CurState())
        p->OnUpdate();
    // A switch asked for over a logo, once the logos are over.
    if (m_bScreenChangeWaiting && CurState() && !LogoShows())
    {
        m_bScreenChangeWaiting = false;
        AskScreenChange();
    }
    // A link handed to the browser that did not start says so, once no
    // dialog is up.
    if (!g_StateMgr.ExistSaveState() && Utils_TakeBrowseFailure())
        Dlg_DoVkfMessage("VIS_ERROR_CANTLAUNCHWEBLINK", false, GAMEBOX_NOTICE);
    // Sound fades.
    if (CSoundMgr* pSounds = g_Kel.GetSoundMgr())
        pSounds->UpdateEffects();
    // Pending run-loop sources.
    Sleep(0);
    return true;
}

// While the game is inactive only the logo state is updated here; commands stay queued and the
// clocks aren't advanced.
bool CGameMgr::OnInactiveUpdate()
{
    CVekGameState* p = CurState();
    if (p && g_StateMgr.GetCurStateID() == LOGO_STATE_ID)
        p->OnUpdate();
    return false;
}

// Lets the current screen go on for two updates before a command acts. These are full OnUpdate
// calls, so with A running and B queued behind it, B is handled before A's own handler. An update
// that only picks up a command makes no frame.
void CGameMgr::TwoFrames()
{
    OnUpdate();
    OnUpdate();
}

// Offers a command to the current state, the global tables, the state beneath a box and then the
// base class. The first to take it ends the search, so a state can override a global command by
// returning true.
bool CGameMgr::OnCommand(unsigned short wCode, unsigned long dwId, long lParam)
{
    if (g_pfnGameTrace)
        g_pfnGameTrace("command", dwId, lParam);
    if (CVekGameState* p = CurState())
    {
        // Read before the call, as the handler may switch states and p might then no longer be
        // valid for the trace.
        const long lStateId = (long)p->GetID();
        if (p->OnCommand(wCode, dwId, lParam))
        {
            if (g_pfnGameTrace)
                g_pfnGameTrace("handled", dwId, lStateId);
            return true;
        }
    }
    bool bResult = true;
    if (HandleGlobalCommand(dwId, lParam, &bResult))
    {
        if (g_pfnGameTrace)
            g_pfnGameTrace("handled", dwId, -1);
        return bResult;
    }
    if (OfferUnderBox(dwId, lParam))
        return true;
    return CVekGameMgr::OnCommand(wCode, dwId, lParam);
}

bool CGameMgr::LogoShows() const
{
    const CVekGameState* pUnder = g_StateMgr.GetSaveState();
    return IsLogoState(g_StateMgr.GetCurStateID()) || (pUnder && IsLogoState(pUnder->GetID()));
}

// Over a logo the switch is put off and the flag toggled, so a second request cancels the first.
// OnUpdate carries out what is left once the logos are over.
void CGameMgr::AskScreenChange()
{
    if (LogoShows())
        m_bScreenChangeWaiting = !m_bScreenChangeWaiting;
    else if (!OnScreenChange())
        Vek_Trace("Toggle Screen failed!!!\n");
}

namespace
{

// The global commands' handlers: the game manager, the command's parameter,
// and the result OnCommand returns (true unless set). Those marked in the
// table run after two extra frames.
using GlobalHandler = void (*)(CGameMgr& mgr, long lParam, bool* pResult);

// Goes by way of the window's close message and doesn't end the game here. This is the one handler
// that changes the result, so OnCommand returns false.
void OnQuit(CGameMgr&, long, bool* pResult)
{
    PostMessageTVR5(g_hWnd, WM_CLOSE, 0, 0);
    *pResult = false;
}

void OnNewGame(CGameMgr& mgr, long, bool*)
{
    mgr.IncModePlay(g_Level.Chosen.nMode);
    g_dwSaveDataSize = 0;
    g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0);
}

void OnAbout(CGameMgr&, long, bool*)
{
    Dlg_DoAbout();
}

void OnToggleScreen(CGameMgr& mgr, long, bool*)
{
    mgr.AskScreenChange();
}

void OnSetState(CGameMgr&, long l, bool*)
{
    g_StateMgr.SetState((unsigned)l, 0, nullptr, 0);
}

void OnPushState(CGameMgr&, long l, bool*)
{
    g_StateMgr.PushState((unsigned)l, 0, nullptr, 0);
}

// A box the game manager asked with has closed: quit, or clear the records.
void OnBoxClosed(CGameMgr&, long l, bool*)
{
    if (l == GAMEBOX_QUITCONFIRM && CMessageBoxState::m_nButtonPressed == MSGBOX_YES)
        PostMessageTVR5(g_hWnd, WM_CLOSE, 0, 0);
    else if (l == GAMEBOX_RESETRECORDS && CMessageBoxState::m_nButtonPressed == MSGBOX_YES)
        HighScores_ClearLocal();
}

// The options dialog has closed; its reset-records button asks first.
void OnOptionsReply(CGameMgr&, long l, bool*)
{
    if (l != GAMEBTN_RESETRECORDS)
        return;
    if (CImageMgr* pImages = Utils_KelImageMgr())
        pImages->LoadImage("GAME_MESSAGEBOXHEADERS_HIGHSCORES", 1, &g_RezMgr,
                           "GAME_IMAGES_MESSAGEBOXHEADERS_HIGHSCORES");
    // Applies to the next box, so it has to come before the call that opens it. The answer comes
    // back to OnBoxClosed with GAMEBOX_RESETRECORDS.
    CMessageBoxState::SetNextDestructive();
    Dlg_DoVkfYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_HIGHSCORES",
                                 "MSG_RESETHOMERECORDSCONFIRMATON", false, GAMEBOX_RESETRECORDS);
}

void OnRefresh(CGameMgr&, long, bool*)
{
    if (CBaseState* p = CBaseState::FromState(g_StateMgr.GetCurState()))
    {
        p->OnRefresh();
        p->OnRePaint(false);
    }
}

// The platform string table, which only code fills: empty when missing.
void OnStringBox(CGameMgr&, long l, bool*)
{
    CMessageBoxState::Do(GAMEBOX_NOTICE, DLG_DEFAULT_HEADER, (int)l, MSGBOX_OK, 0, 0, 0, true, 16,
                         false, 1, 17);
}

void OnRepaintFlip(CGameMgr&, long, bool*)
{
    if (CBaseState* p = CBaseState::FromState(g_StateMgr.GetCurState()))
        p->OnRePaint(false);
}

void OnVkfMessage(CGameMgr& mgr, long, bool*)
{
    Dlg_DoVkfMessageWithTitleImage("GAME_MESSAGEBOXHEADERS_HARROWCAKES", mgr.GetVkfMsgID(), false,
                                   GAMEBOX_NOTICE);
}

void OnTitleUnless(CGameMgr&, long, bool*)
{
    if (g_StateMgr.GetCurStateID() != TITLESTATE_ID)
        g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0);
}

void OnEmailExit(CGameMgr&, long l, bool*)
{
    Dlg_OnEmailCaptureExit((int)l);
}

void OnEmailCapture(CGameMgr&, long, bool*)
{
    Dlg_DoEmailCapture();
}

// The more-games buttons: the connection check before the link.
void OnMoreGames(CGameMgr&, long, bool*)
{
    Dlg_DoNetCheck(g_Config.sMoreGamesUrl, false);
}

void OnNetCheckExit(CGameMgr&, long l, bool*)
{
    Dlg_OnNetCheckExit((int)l);
}

void OnNoNetExit(CGameMgr&, long l, bool*)
{
    Dlg_OnNoNetExit((int)l);
}

void OnSetClosing(CGameMgr& mgr, long, bool*)
{
    if (mgr.GetGameWnd())
        mgr.GetGameWnd()->SetClosingFlag(true);
}

void OnClearClosing(CGameMgr& mgr, long, bool*)
{
    if (mgr.GetGameWnd())
        mgr.GetGameWnd()->SetClosingFlag(false);
}

void OnStudioSite(CGameMgr&, long, bool*)
{
    Dlg_DoNetCheck(kStudioSiteUrl, false);
}

// The more-games box has closed: the link after all, or the game ends.
void OnMoreGamesReply(CGameMgr&, long l, bool*)
{
    if (l == GAMECMD_MOREGAMES)
        Dlg_DoNetCheck(g_Config.sMoreGamesUrl, true);
    else
        PostMessageTVR5(g_hWnd, WM_CLOSE, 0, 0);
}

// The load-error box's text for a LoadError.
const char* LoadErrorText(long lError)
{
    switch (lError)
    {
    case LOADERROR_DAMAGED: return "ERROR_SAVEDGAMEDAMAGED";
    case LOADERROR_NOTOWN: return "ERROR_LEVELTOWN";
    default: return "ERROR_LOADGAME";
    }
}

// The saved game of the track; without one, the globe (career) or a notice.
void OnContinue(CGameMgr& mgr, long, bool*)
{
    bool bDamaged = false;
    if (mgr.LoadGame(&bDamaged))
        return;
    // LoadGame may have set the mode from the file even when it failed, so this can be the file's
    // mode and not the one chosen before.
    if (g_Level.Chosen.nMode == LEVELMODE_CAREER)
    {
        Utils_LogTrace("Load game data failure, going to globe screen...\n");
        // Queued ahead of the error so that the globe is entered before the box opens. A file that
        // is merely missing gives no message in career.
        mgr.QueueCommand(GAMECMD_SETSTATE, GLOBESTATE_ID);
        // Said on the globe.
        if (bDamaged)
            mgr.QueueCommand(GAMECMD_LOADERROR, LOADERROR_DAMAGED);
    }
    else
        Dlg_DoVkfMessage(LoadErrorText(bDamaged ? LOADERROR_DAMAGED : LOADERROR_NOTLOADED), false,
                         GAMEBOX_NOTICE);
}

void OnLoadError(CGameMgr&, long lParam, bool*)
{
    Dlg_DoVkfMessage(LoadErrorText(lParam), false, GAMEBOX_NOTICE);
}

// The commands that only switch to a screen or push one, some after two
// frames.
const struct
{
    unsigned long dwId;
    bool bTwoFrames;
    bool bPush;
    unsigned nState;
} kScreenCommands[] = {
    {GAMECMD_TITLE, false, false, TITLESTATE_ID},
    {GAMECMD_TITLE2, false, false, TITLESTATE_ID},
    {GAMECMD_OPTIONS, false, true, OPTIONS_STATE_ID},
    {GAMECMD_MENU, false, true, MENU_STATE_ID},
    {GAMECMD_OPTIONSDIALOG, true, true, OPTIONS_STATE_ID},
    {GAMECMD_SCORENAME, true, true, SCORENAME_STATE_ID},
    {GAMECMD_SCORES, true, false, SCORES_STATE_ID},
    {GAMECMD_PLAY, true, false, PLAY_STATE_ID},
    {GAMECMD_TELLFRIEND, true, true, WORKINGTELLAFRIEND_STATE_ID},
};

const struct
{
    unsigned long dwId;
    bool bTwoFrames;
    GlobalHandler pfn;
} kGlobalHandlers[] = {
    {GAMECMD_QUIT, true, OnQuit},
    {GAMECMD_NEWGAME, true, OnNewGame},
    {GAMECMD_ABOUT, false, OnAbout},
    {GAMECMD_TOGGLESCREEN, false, OnToggleScreen},
    {GAMECMD_SETSTATE, false, OnSetState},
    {GAMECMD_PUSHSTATE, false, OnPushState},
    {MSGBOX_CLOSED, false, OnBoxClosed},
    {GAMECMD_OPTIONSREPLY, false, OnOptionsReply},
    {GAMECMD_REFRESH, false, OnRefresh},
    {GAMECMD_STRINGBOX, false, OnStringBox},
    {GAMECMD_REPAINTFLIP, false, OnRepaintFlip},
    {GAMECMD_VKFMSG, false, OnVkfMessage},
    {GAMECMD_TITLEUNLESS, false, OnTitleUnless},
    {GAMECMD_EMAILEXIT, false, OnEmailExit},
    {GAMECMD_EMAILCAPTURE, false, OnEmailCapture},
    {GAMECMD_MOREGAMES, true, OnMoreGames},
    {GAMECMD_MOREGAMES2, true, OnMoreGames},
    {GAMECMD_NETCHECKEXIT, false, OnNetCheckExit},
    {GAMECMD_NONETEXIT, false, OnNoNetExit},
    {GAMECMD_SETCLOSING, false, OnSetClosing},
    {GAMECMD_CLEARCLOSING, false, OnClearClosing},
    {GAMECMD_STUDIOSITE, true, OnStudioSite},
    {GAMECMD_MOREGAMESREPLY, false, OnMoreGamesReply},
    {GAMECMD_CONTINUE, true, OnContinue},
    {GAMECMD_LOADERROR, false, OnLoadError},
};

} // namespace

// Looks in the screen table first, then in the handlers; the first row with the id serves it.
// Screen rows leave *pResult alone, so OnCommand's preset true stands. False means the id is in
// neither table.
bool CGameMgr::HandleGlobalCommand(unsigned long dwId, long lParam, bool* pResult)
{
    for (const auto& c : kScreenCommands)
    {
        if (c.dwId != dwId)
            continue;
        if (c.bTwoFrames)
            TwoFrames();
        if (c.bPush)
            g_StateMgr.PushState(c.nState, 0, nullptr, 0);
        else
            g_StateMgr.SetState(c.nState, 0, nullptr, 0);
        return true;
    }
    for (const auto& h : kGlobalHandlers)
    {
        if (h.dwId == dwId)
        {
            if (h.bTwoFrames)
                TwoFrames();
            h.pfn(*this, lParam, pResult);
            return true;
        }
    }
    return false;
}

bool CGameMgr::OnPaint()
{
    if (!GetGameWnd())
        return false;
    // Drawing of a window update joins with the engine's pages; a state that
    // paints itself does so here.
    if (CVekGameState* p = CurState())
        p->OnPaint();
    return true;
}
