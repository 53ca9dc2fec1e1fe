// The frame, the command queue and the global commands.
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "game/core/BaseState.h"
#include "game/core/GameConfig.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/Dialogs.h"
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

DWORD g_dwClockTime = 0;
DWORD g_dwClockDeltaTime = 0;
int g_xCursor = 0;
int g_yCursor = 0;
DWORD g_dwUpdateCounter = 0;
DWORD g_dwUpdateRefresh = 0;
char g_sVkfMsgID[128] = "";

namespace
{
const unsigned kFrameTimeMax = 100;
// The studio's site (command 42212).
const char* const kStudioSiteUrl = "https://www.quillfern.example/";
} // namespace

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
}

bool CGameMgr::OnUpdate()
{
    m_bDidFrame = false;
    // One queue step.
    if (m_HeldCommand.dwId != 0)
    {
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
    m_bDidFrame = true;
    // Frame timing; the music loader.
    CVekGameMgr::OnUpdate();
    g_MusicLoader.Update();
    // Clocks.
    g_dwDeltaTime = GetFrameTime() > kFrameTimeMax ? kFrameTimeMax : GetFrameTime();
    g_dwGameTime += g_dwDeltaTime;
    DWORD dwNow = GetTickCount();
    g_dwClockDeltaTime = dwNow - g_dwClockTime;
    g_dwClockTime = dwNow;
    // The cursor in the content's pixels.
    plat::GetCursorPosition(&g_xCursor, &g_yCursor);
    // A scheduled refresh.
    ++g_dwUpdateCounter;
    if (g_dwUpdateRefresh != 0 && g_dwUpdateRefresh == g_dwUpdateCounter)
    {
        g_dwUpdateRefresh = 0;
        if (CBaseState* p = CBaseState::FromState(CurState()))
        {
            p->OnRefresh();
            p->OnRePaint(false);
        }
    }
    // The state's frame.
    if (CVekGameState* p = CurState())
        p->OnUpdate();
    // Sound fades.
    if (CSoundMgr* pSounds = g_Kel.GetSoundMgr())
        pSounds->UpdateEffects();
    // Pending run-loop sources.
    Sleep(0);
    return true;
}

bool CGameMgr::OnInactiveUpdate()
{
    CVekGameState* p = CurState();
    if (p && g_StateMgr.GetCurStateID() == LOGO_STATE_ID)
        p->OnUpdate();
    return false;
}

void CGameMgr::TwoFrames()
{
    OnUpdate();
    OnUpdate();
}

bool CGameMgr::OnCommand(unsigned short wCode, unsigned long dwId, long lParam)
{
    if (g_pfnGameTrace)
        g_pfnGameTrace("command", dwId, lParam);
    if (CVekGameState* p = CurState())
    {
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
    return CVekGameMgr::OnCommand(wCode, dwId, lParam);
}

bool CGameMgr::HandleGlobalCommand(unsigned long dwId, long lParam, bool* pResult)
{
    HWND hWnd = g_hWnd;
    switch (dwId)
    {
    case GAMECMD_TITLE:
    case GAMECMD_TITLE2: g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0); return true;
    case GAMECMD_QUIT:
        TwoFrames();
        PostMessageTVR5(hWnd, WM_CLOSE, 0, 0);
        *pResult = false;
        return true;
    case GAMECMD_NEWGAME:
        TwoFrames();
        IncModePlay(g_nPlayMode);
        g_dwSaveDataSize = 0;
        g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0);
        return true;
    case GAMECMD_ABOUT: Dlg_DoAbout(); return true;
    case GAMECMD_TOGGLESCREEN:
        if (!OnScreenChange())
            Vek_Trace("Toggle Screen failed!!!\n");
        return true;
    case GAMECMD_OPTIONS: g_StateMgr.PushState(OPTIONS_STATE_ID, 0, nullptr, 0); return true;
    case GAMECMD_SETSTATE: g_StateMgr.SetState((unsigned)lParam, 0, nullptr, 0); return true;
    case GAMECMD_PUSHSTATE: g_StateMgr.PushState((unsigned)lParam, 0, nullptr, 0); return true;
    case GAMECMD_MSGBOXCLOSED:
        if (lParam == GAMEBOX_QUITCONFIRM && CMessageBoxState::m_nButtonPressed == GAMEBTN_YES)
            PostMessageTVR5(hWnd, WM_CLOSE, 0, 0);
        else if (lParam == GAMEBOX_RESETRECORDS &&
                 CMessageBoxState::m_nButtonPressed == GAMEBTN_YES)
            HighScores_ClearLocal();
        return true;
    case GAMECMD_MENU: g_StateMgr.PushState(MENU_STATE_ID, 0, nullptr, 0); return true;
    case GAMECMD_OPTIONSREPLY:
        if (lParam == GAMEBTN_RESETRECORDS)
        {
            if (CImageMgr* pImages = g_Kel.IsValid() ? g_Kel.GetImageMgr() : nullptr)
                pImages->LoadImage("GAME_MESSAGEBOXHEADERS_HIGHSCORES", 1, &g_RezMgr,
                                   "GAME_IMAGES_MESSAGEBOXHEADERS_HIGHSCORES");
            Dlg_DoVkfYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_HIGHSCORES",
                                         "MSG_RESETHOMERECORDSCONFIRMATON", false,
                                         GAMEBOX_RESETRECORDS);
        }
        return true;
    case GAMECMD_OPTIONSDIALOG:
        TwoFrames();
        g_StateMgr.PushState(OPTIONS_STATE_ID, 0, nullptr, 0);
        return true;
    case GAMECMD_REFRESH:
        if (CBaseState* p = CBaseState::FromState(CurState()))
        {
            p->OnRefresh();
            p->OnRePaint(false);
        }
        return true;
    case GAMECMD_STRINGBOX:
        // The platform string table, which only code fills: empty when missing.
        CMessageBoxState::Do(GAMEBOX_NOTICE, DLG_DEFAULT_HEADER, (int)lParam, MSGBOX_OK, 0, 0, 0,
                             true, 16, false, 1, 17);
        return true;
    case GAMECMD_SCORENAME:
        TwoFrames();
        g_StateMgr.PushState(SCORENAME_STATE_ID, 0, nullptr, 0);
        return true;
    case GAMECMD_SCORES:
        TwoFrames();
        g_StateMgr.SetState(SCORES_STATE_ID, 0, nullptr, 0);
        return true;
    case GAMECMD_REPAINTFLIP:
        if (CBaseState* p = CBaseState::FromState(CurState()))
            p->OnRePaint(false);
        return true;
    case GAMECMD_VKFMSG:
        Dlg_DoVkfMessageWithTitleImage("GAME_MESSAGEBOXHEADERS_HARROWCAKES", g_sVkfMsgID, false,
                                       GAMEBOX_NOTICE);
        return true;
    case GAMECMD_TITLEUNLESS:
        if (g_StateMgr.GetCurStateID() != TITLESTATE_ID)
            g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0);
        return true;
    case GAMECMD_EMAILEXIT: Dlg_OnEmailCaptureExit((int)lParam); return true;
    case GAMECMD_EMAILCAPTURE: Dlg_DoEmailCapture(); return true;
    case GAMECMD_MOREGAMES:
    case GAMECMD_MOREGAMES2:
        TwoFrames();
        Dlg_DoNetCheck(g_sMoreGamesUrl, false);
        return true;
    case GAMECMD_NETCHECKEXIT: Dlg_OnNetCheckExit((int)lParam); return true;
    case GAMECMD_NONETEXIT: Dlg_OnNoNetExit((int)lParam); return true;
    case GAMECMD_SETCLOSING:
        if (GetGameWnd())
            GetGameWnd()->SetClosingFlag(true);
        return true;
    case GAMECMD_CLEARCLOSING:
        if (GetGameWnd())
            GetGameWnd()->SetClosingFlag(false);
        return true;
    case GAMECMD_PLAY:
        TwoFrames();
        g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0);
        return true;
    case GAMECMD_STUDIOSITE:
        TwoFrames();
        Dlg_DoNetCheck(kStudioSiteUrl, false);
        return true;
    case GAMECMD_MOREGAMESREPLY:
        if (lParam == GAMECMD_MOREGAMES)
            Dlg_DoNetCheck(g_sMoreGamesUrl, true);
        else
            PostMessageTVR5(hWnd, WM_CLOSE, 0, 0);
        return true;
    case GAMECMD_CONTINUE:
        TwoFrames();
        if (!LoadGame())
        {
            if (g_nPlayMode == 0)
            {
                Utils_LogTrace("Load game data failure, going to globe screen...\n");
                QueueCommand(GAMECMD_SETSTATE, GLOBESTATE_ID);
            }
            else
                Dlg_DoVkfMessage("ERROR_LOADGAME", false, GAMEBOX_NOTICE);
        }
        return true;
    case GAMECMD_LOADERROR: Dlg_DoVkfMessage("ERROR_LOADGAME", false, GAMEBOX_NOTICE); return true;
    case GAMECMD_TELLFRIEND:
        TwoFrames();
        g_StateMgr.PushState(WORKINGTELLAFRIEND_STATE_ID, 0, nullptr, 0);
        return true;
    default: return false;
    }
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
