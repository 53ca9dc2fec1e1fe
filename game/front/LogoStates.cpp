/*
 * Leads from launch to the title through a chain of screens. The loading screen counts the
 * engine's load callbacks in file-level statics and turns the count into a bar. Each logo screen
 * works out its successor in Init and goes there on a key, a click or the end of its time. The
 * animated logo is a step machine that adds and removes sprites, and those sprites are moved by
 * logic functions found by name. LogoStates_Register therefore has to run before these screens are
 * created or their sprites added.
 */
#include "game/front/LogoStates.h"

#include "game/core/GameKeys.h"
#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSettings.h"
#include "game/core/GameCommands.h"
#include "game/core/GameConfig.h"
#include "game/presentation/Fades.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/presentation/Logics.h"
#include "game/core/StateMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/window/PlatWindow.h"

namespace
{
// Loading screen statics.
int s_nLoaded = 0;
int s_nPercent = 0;
// Minus one means that no item has been counted yet; the first callback replaces it with the
// percentage at that moment.
int s_nStartPercent = -1;
DWORD s_dwLastBar = 0;
// The maker's logo: the intro's pending wait.
DWORD s_dwIntroWait = 0;
const char* const kExternalLogo2Screen = "logo2.jpg";

bool IsFullScreen()
{
    return !g_GameMgr.IsWindowed();
}

bool LoadLooseIntoPage(const char* pName, int nPage)
{
    char szPath[2100];
    std::snprintf(szPath, sizeof(szPath), "%s%s", g_sExePath, pName);
    // A missing file gives false before any load is tried, which lets callers fall back to another
    // picture.
    return Utils_ExistFile(szPath) && GameKel_LoadPageFile(szPath, nPage);
}

CSprite* AsSprite(CDynamic* pObj)
{
    // The cast gives null for a null object and for a dynamic that is not a sprite, so callers
    // need one test only.
    return dynamic_cast<CSprite*>(pObj);
}

void AddLogoSprite(DWORD dwId, const char* pLogic)
{
    if (CDynamicMgr* p = g_Kel.GetDynamicMgr())
        p->AddSprite(dwId, 0, 0, 0, pLogic, 0);
}

void RemoveLogoSprite(DWORD dwId)
{
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    if (!pMgr)
        return;
    CDynamicWalk walk(pMgr);
    // The walk goes on after a match, so every object with this id is removed, not just the first.
    while (CDynamic* p = walk.Next())
        if (p->GetID() == dwId)
            p->Remove();
}

CVekGameState* MakeLoading()
{
    return new CLoadingState;
}
CVekGameState* MakeLogo()
{
    return new CLogoState;
}
CVekGameState* MakePartnerLogo()
{
    return new CPartnerLogoState;
}
} // namespace

bool IsPlainFileName(const char* p)
{
    // "load.jpg" passes, while null, an empty name, "art/load.jpg" and "..\load.jpg" fail. Two
    // dots in a row are refused anywhere, so "a..b.jpg" fails too.
    return p && *p && !std::strchr(p, '/') && !std::strchr(p, '\\') && !std::strstr(p, "..");
}

void TouchMessages() {}

// ---- Loading screen -------------------------------------------------------

int CLoadingState::GetLoadedCount()
{
    return s_nLoaded;
}

bool CLoadingState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
        return false;
    if (!IsFullScreen())
        plat::SetCursorShape(plat::kCursorWatch);
    DoLoadScreen();
    GameKel_CopyBackToWork();
    GameKel_UpdateView();
    // The callback is installed after the picture has been shown, because the bar it draws belongs
    // on top of that picture.
    g_Kel.SetFlag(KELFLAG_LOADPROGRESS);
    g_Kel.SetLoadProgressFunc(LoadProgress);
    if (IsFullScreen())
        Vek_ForceHideCursor();
    return true;
}

void CLoadingState::DoLoadScreen()
{
    // Sources are tried in order: the configured file, the premium picture, then the standard one.
    // Each failure falls through to the next, and an unsuitable file name never reaches the disk.
    if (g_Config.sExternalLoadingScreen[0] && IsPlainFileName(g_Config.sExternalLoadingScreen) &&
        LoadLooseIntoPage(g_Config.sExternalLoadingScreen, 2))
        return;
    if (!(g_Config.bPremium && LoadScreen("Premium", 2, false)))
        LoadScreen("Loading", 2, false);
}

int CLoadingState::LoadProgress(CKel*)
{
    ++s_nLoaded;
    // Clear resets this together with s_nPercent, so the baseline is 0 and the bar first moves at
    // item 34, where 34 of 3338 rounds down to 1 percent.
    if (s_nStartPercent < 0)
        s_nStartPercent = s_nPercent;
    // Item 1669 of 3338 gives 50. More items than the total would give over 100, which
    // GetProgressBarRect cuts back.
    s_nPercent = (int)((float)s_nLoaded / (float)LOADING_ITEM_TOTAL * 100.0f);
    // The load calls in from its own loop, so the bar is advanced by a direct OnUpdate. The id
    // test keeps the call from reaching some other state that happens to be current.
    if (s_nPercent > s_nStartPercent && g_StateMgr.GetCurStateID() == LOADING_STATE_ID)
        g_StateMgr.GetCurState()->OnUpdate();
    return 0;
}

bool CLoadingState::OnUpdate()
{
    DWORD dwNow = timeGetTime();
    // At least 50 ms lie between two redraws, however fast items arrive. The unsigned difference
    // stays right when the millisecond clock wraps to 0.
    if (dwNow - s_dwLastBar > 49)
    {
        s_dwLastBar = dwNow;
        UpdateProgressBar(s_nPercent);
        TouchMessages();
    }
    return true;
}

void CLoadingState::GetProgressBarRect(int nPercent, int* pLeft, int* pTop, int* pRight,
                                       int* pBottom)
{
    if (nPercent < 0)
        nPercent = 0;
    if (nPercent > 100)
        nPercent = 100;
    *pLeft = 317;
    *pTop = 705;
    *pRight = 707;
    *pBottom = 724;
    // The bar is 390 wide: 0 percent gives a right edge of 318, one pixel of bar, and 50 percent
    // gives 513. At 100 the formula would give 708, one too many, so the fixed 707 is kept.
    if (nPercent < 100)
        *pRight = 317 + (int)(390.0f * (float)nPercent / 100.0f) + 1;
}

void CLoadingState::UpdateProgressBar(int nPercent)
{
    int l, t, r, b;
    GetProgressBarRect(nPercent, &l, &t, &r, &b);
    int nDepth = GameKel_GetViewDepth();
    DWORD dwColour = 100;
    if (nDepth == 32 || nDepth == 24)
        dwColour = 0x0FDC00;
    else if (nDepth == 16)
        dwColour = CDirectSurf::RgbToWord(0, 220, 15);
    // If the fill fails there is nothing new to show, and the swap is left out.
    if (!GameKel_FillWork(l, t, r, b, dwColour))
        return;
    GameKel_FullSwap();
}

bool CLoadingState::OnCommand(unsigned short, unsigned long, long)
{
    // Commands are reported as handled and dropped while the loading screen is up.
    return true;
}

bool CLoadingState::OnPaint()
{
    GameKel_CopyBackToWork();
    GameKel_UpdateView();
    UpdateProgressBar(s_nPercent);
    return true;
}

bool CLoadingState::OnRePaint(bool bFlag)
{
    // Unlike OnPaint, this loads the picture again, so the result does not depend on what the page
    // still holds.
    DoLoadScreen();
    GameKel_CopyBackToWork();
    // With the flag set the view update is skipped here, but the bar's own swap still follows when
    // its fill succeeds.
    if (!bFlag)
        GameKel_UpdateView();
    UpdateProgressBar(s_nPercent);
    return true;
}

void CLoadingState::Term()
{
    if (m_nId == (unsigned)-1)
        return;
    // The count need not land exactly on the total, so the bar is forced full and held for a
    // moment before the pages are cleared.
    UpdateProgressBar(100);
    Sleep(150);
    GameKel_DisplayClearPages(0);
    Sleep(150);
    if (CVekGameWnd* pWnd = CVekGameWnd::GetGameWnd())
    {
        // Clicks and keys queued during the load would otherwise reach the logo that follows and
        // skip it.
        pWnd->RemoveMessage(WM_LBUTTONDOWN);
        pWnd->RemoveMessage(WM_KEYDOWN);
    }
    if (!IsFullScreen())
        plat::SetCursorShape(plat::kCursorArrow);
    CBaseState::Term();
    // Detaching the callback stops later loads from adding to the count.
    if (g_Kel.IsValid())
        g_Kel.SetLoadProgressFunc(nullptr);
    Clear();
}

void CLoadingState::Clear()
{
    // These are statics and outlive the state object, so they are reset by hand for the next
    // loading screen to start from zero.
    s_nLoaded = 0;
    s_nPercent = 0;
    s_nStartPercent = -1;
    s_dwLastBar = 0;
    CBaseState::Clear();
}

// ---- Logo screens ---------------------------------------------------------

void CLogoBaseState::Skip()
{
    // This switches at once, without waiting for the screen's timer. The target is the title until
    // Init has chosen another.
    g_StateMgr.SetState(m_nNextState, 0, nullptr, 0);
}

bool CLogoBaseState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharSpace || nKey == kCharEscape)
        Skip();
    // Other keys are swallowed too; they just do not skip.
    return true;
}

bool CLogoBaseState::OnLButtonDown(unsigned short, int, int)
{
    Skip();
    return true;
}

bool CLogoBaseState::OnRePaint(bool bFlag)
{
    LoadScreen(GetScreen(), 2, false);
    GameKel_CopyBackToWork();
    if (!bFlag)
        GameKel_UpdateView();
    return true;
}

bool CLogoState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
        return false;
    LoadScreen("Logo", 2, false);
    GameKel_CopyBackToWork();
    m_nIntroStep = 1;
    s_dwIntroWait = 0;
    if (IsFullScreen())
        Vek_ForceHideCursor();
    // The partner screen comes next if it is configured or if a partner picture is named;
    // otherwise the title follows directly.
    m_nNextState =
        (g_Config.bDoLogo2 || g_sPartnerLogoFullFileName[0]) ? LOGO2_STATE_ID : TITLESTATE_ID;
    return true;
}

void CLogoState::UpdateLogoIntro()
{
    if (s_dwIntroWait)
    {
        DWORD dwFrame = g_GameMgr.GetFrameTime();
        // Comparing before subtracting keeps the unsigned wait from wrapping below zero. With a
        // wait of 50 and frames of 16 it falls to 34, 18 and 2, and the fourth frame runs the next
        // step; the surplus is not carried over.
        if (dwFrame < s_dwIntroWait)
        {
            s_dwIntroWait -= dwFrame;
            return;
        }
        s_dwIntroWait = 0;
    }
    // Each step acts, names its successor and sets the wait before it. The waits of 1500, 1300,
    // 50, 700, 1500 and 4000 add up to 9050 ms, plus what is lost to whole frames.
    switch (m_nIntroStep)
    {
    case 1:
        m_nIntroStep = 2;
        s_dwIntroWait = 1500;
        break;
    case 2:
        GameKel_PlaySound("LOGO_DRUMS");
        AddLogoSprite(11001, "LogoBallLogic");
        m_nIntroStep = 3;
        s_dwIntroWait = 1300;
        break;
    case 3:
        // The ball goes 50 ms before the star is added, so the two are not shown together.
        RemoveLogoSprite(11001);
        m_nIntroStep = 4;
        s_dwIntroWait = 50;
        break;
    case 4:
        AddLogoSprite(11002, "LogoStarLogic");
        GameKel_PlaySound("LOGO_SYMBAL");
        m_nIntroStep = 5;
        s_dwIntroWait = 700;
        break;
    case 5:
        // Only the sprite is optional; the step and its wait are the same either way, so the
        // timing does not change.
        if (g_Config.bDoVekorraLogoUrl)
            AddLogoSprite(11003, "LogoUrlLogic");
        m_nIntroStep = 6;
        s_dwIntroWait = 1500;
        break;
    case 6:
        RemoveLogoSprite(11002);
        m_nIntroStep = 9;
        s_dwIntroWait = 4000;
        break;
    case 9: PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, (LPARAM)m_nNextState); break;
    default: break;
    }
}

bool CLogoState::OnUpdate()
{
    UpdateLogoIntro();
    UpdateKel32();
    return true;
}

void CLogoState::Term()
{
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    // No step removes the address sprite, and a skip can leave the ball or star behind, so
    // whatever is left is taken away here.
    if (g_Kel.IsValid() && g_Kel.GetDynamicMgr())
        g_Kel.GetDynamicMgr()->RemoveAll();
    Clear();
}

void CLogoState::Clear()
{
    m_nIntroStep = 1;
    CBaseState::Clear();
}

const char* CPartnerLogoState::GetScreen() const
{
    // The picture follows from the state's id, so GetScreen is called only once the base Init has
    // run. Ids without a case get "Logo2".
    switch (m_nId)
    {
    case LOGO3_STATE_ID: return "Logo3";
    case LOGO4_STATE_ID: return "Logo4";
    case LOGO5_STATE_ID: return "Logo5";
    default: return "Logo2";
    }
}

bool CPartnerLogoState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
        return false;
    switch (nId)
    {
    case LOGO2_STATE_ID:
        // Each partner logo tests only the flag of the next one, so a logo that is switched off
        // ends the chain: without the third, the fourth and fifth are not reached from here.
        m_nNextState = g_Config.bDoLogo3 ? LOGO3_STATE_ID : TITLESTATE_ID;
        // The named partner file is tried first, then the loose picture, then the built-in screen.
        // A source counts only if it loads into both pages; when the second load fails, the next
        // source starts over.
        if (!(g_sPartnerLogoFullFileName[0] &&
              GameKel_LoadPageFile(g_sPartnerLogoFullFileName, 2) &&
              GameKel_LoadPageFile(g_sPartnerLogoFullFileName, 1)) &&
            !(LoadLooseIntoPage(kExternalLogo2Screen, 2) &&
              LoadLooseIntoPage(kExternalLogo2Screen, 1)))
        {
            LoadScreen("Logo2", 2, false);
            GameKel_CopyBackToWork();
            UpdateKel32();
        }
        GameKel_FullSwap();
        break;
    default:
        m_nNextState = nId == LOGO3_STATE_ID ? (g_Config.bDoLogo4 ? LOGO4_STATE_ID : TITLESTATE_ID)
                       : nId == LOGO4_STATE_ID
                           ? (g_Config.bDoLogo5 ? LOGO5_STATE_ID : TITLESTATE_ID)
                           : TITLESTATE_ID;
        LoadScreen(GetScreen(), 2, false);
        LoadScreen(GetScreen(), 1, false);
        Fades_DoAllOutTransition(650);
        break;
    }
    // The time is taken after loading and transition, so neither shortens the 2200 ms the picture
    // stays up.
    m_dwEndTime = GetTickCount() + 2200;
    return true;
}

bool CPartnerLogoState::OnUpdate()
{
    // The signed difference survives the tick counter's wrap: with an end time of 100 and a clock
    // at 0xFFFFFFF0 it is -116, so the screen keeps waiting.
    if ((int)(GetTickCount() - m_dwEndTime) >= 0)
    {
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, (LPARAM)m_nNextState);
        // This moves the end as far ahead as the signed test allows, so the request is not posted
        // again while the switch is pending.
        m_dwEndTime = GetTickCount() + 0x7FFFFFFF;
    }
    return true;
}

void CPartnerLogoState::Term()
{
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    if (g_Kel.IsValid() && g_Kel.GetDynamicMgr())
        g_Kel.GetDynamicMgr()->RemoveAll();
    Clear();
}

// ---- Logo logics ----------------------------------------------------------

namespace
{
// The shared first run of the logo logics: placed and shown, then LOGICSTATE_SHOW.
// The sprite and logic of a later run, or null for the first run and for
// other states.
CSprite* LogoLogicRun(CDynamic* pObj, int x, int y, const char* pSet, int nFrame, CLogic** ppLogic)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return nullptr;
    *ppLogic = pLogic;
    // The first run only places the sprite and returns null, so the caller sets no delay and
    // animates from the next run on.
    if (pLogic->GetState() == LOGICSTATE_START)
    {
        p->SetX(x);
        p->SetY(y);
        p->SetImage(pSet, (unsigned long)nFrame);
        // LogoStarLogic counts its runs in this slot and needs it to start at zero.
        pLogic->m_aData[0] = 0;
        pLogic->SetState(LOGICSTATE_SHOW);
        return nullptr;
    }
    return pLogic->GetState() == LOGICSTATE_SHOW ? p : nullptr;
}
} // namespace

int LogoBallLogic(CDynamic* pObj)
{
    CLogic* pLogic = nullptr;
    CSprite* p = LogoLogicRun(pObj, 609, 248, "LOGO_BALL", 5, &pLogic);
    if (!p)
        return 0;
    int nFrame = Vek_GetRandom(1, 4);
    // Up to two new draws make it unlikely that the same frame is shown twice running, but do not
    // rule it out. Frame 5 appears only at the start.
    for (int i = 0; i < 2 && nFrame == p->GetImageIndex(); ++i)
        nFrame = Vek_GetRandom(1, 4);
    p->SetImage(nFrame);
    pLogic->SetTimeDelay(20);
    return 0;
}

int LogoStarLogic(CDynamic* pObj)
{
    CLogic* pLogic = nullptr;
    CSprite* p = LogoLogicRun(pObj, 392, 135, "LOGO_STAR", 0, &pLogic);
    if (!p)
        return 0;
    // The delay counter grows by one a run, so the twinkle slows down.
    ++pLogic->m_aData[0];
    static const int s_aNext[4] = {2, 3, 1, 0}; // 0 -> 2 -> 1 -> 3 -> 0
    int nCur = p->GetImageIndex();
    // An index outside 0 to 3 is treated as 0, so the table is not read out of bounds and the
    // cycle resumes at 2.
    p->SetImage(s_aNext[nCur >= 0 && nCur < 4 ? nCur : 0]);
    pLogic->SetTimeDelay((DWORD)pLogic->m_aData[0]);
    return 0;
}

int LogoUrlLogic(CDynamic* pObj)
{
    CLogic* pLogic = nullptr;
    CSprite* p = LogoLogicRun(pObj, 512, 366, "LOGO_URL", 1, &pLogic);
    if (!p)
        return 0;
    CImageSet* pSet = p->GetImageSet();
    // The frames run once up to the last image, and the sprite then stays on it.
    if (pSet && p->GetImageIndex() < pSet->GetLastImageIndex())
        p->IncImage();
    pLogic->SetTimeDelay(80);
    return 0;
}

void LogoStates_Register()
{
    CStateMgr::SetCreateFn(LOADING_STATE_ID, MakeLoading);
    CStateMgr::SetCreateFn(LOGO_STATE_ID, MakeLogo);
    CStateMgr::SetCreateFn(LOGO2_STATE_ID, MakePartnerLogo);
    for (unsigned nId : {LOGO3_STATE_ID, LOGO4_STATE_ID, LOGO5_STATE_ID})
        CStateMgr::SetCreateFn(nId, MakePartnerLogo);
    // The names must match the strings passed to AddLogoSprite, since they are the link between a
    // sprite and its function.
    SetGameLogic("LogoBallLogic", LogoBallLogic);
    SetGameLogic("LogoStarLogic", LogoStarLogic);
    SetGameLogic("LogoUrlLogic", LogoUrlLogic);
}
