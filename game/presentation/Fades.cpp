/*
 * Brings the finished picture on the work page to the view page in patterns of small copies. Each
 * transition runs its own loop and returns when it is done: CHeldScreen holds the screen swaps
 * around it, Fades_DrawWorkToView2 makes the clipped copies, and Fades_UpdateSyncTime paces the
 * steps, shows the screen when due and keeps sounds and the listener going. The checker keeps its
 * own schedule by the clock. The veil is the other way to darken the screen, a black sprite that
 * fades in while the normal loop goes on.
 */
#include "game/presentation/Fades.h"

#include <algorithm>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/SoundMgr.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekRandom/VekRandom.h"
#include "lib/VekRandom/VekTime.h"
#include "platform/PlatTime.h"

namespace
{

// Not owned: it is never deleted here, so it must outlive its registration. Null means no
// listener.
CFadesListener* s_pListener = nullptr;

// A transition does not return to its caller between steps, so sound effects are updated from
// inside it.
void AdvanceEffects()
{
    if (CSoundMgr* pSounds = g_Kel.GetSoundMgr())
        pSounds->UpdateEffects();
    if (s_pListener)
        s_pListener->OnFadeStep();
}

CPageMgr* Pages()
{
    return g_Kel.GetPageMgr();
}

// A transition's copies reach the screen's picture at once but are shown at
// most once a frame: showing the screen can wait for the display, and one
// show per copy drew a transition of hundreds of copies out over seconds,
// the old screen standing meanwhile where no copy had come yet.
const DWORD kShowEveryMs = 16;
DWORD s_dwLastShown = 0;

// Pacing: the end of the last step, and the time the steps of the running
// transition have run behind their schedule (a slow copy or show). Steps
// behind do not wait until they are back on time, so a transition keeps
// its length; none is skipped.
DWORD s_dwTimeLast = 0;
DWORD s_dwBehind = 0;

// Ties hold and release to a scope, so each way out of a transition releases the swaps and tells
// the listener. Transitions declare it after their argument checks, so a refused call sends
// neither begin nor end. Copying is barred because a second object would release the same hold
// again.
class CHeldScreen
{
public:
    CHeldScreen()
    {
        DDraw_HoldScreenSwaps();
        // Pacing starts afresh, or the time since the last transition would count as a slow first
        // step.
        s_dwLastShown = GetTickCount();
        s_dwTimeLast = s_dwLastShown;
        s_dwBehind = 0;
        if (s_pListener)
            s_pListener->OnFadeBegin();
    }
    ~CHeldScreen()
    {
        DDraw_ReleaseScreenSwaps();
        // What the transition brought is on screen only now.
        CVekGuiMgr::NoteScreenChange();
        if (s_pListener)
            s_pListener->OnFadeEnd();
    }
    CHeldScreen(const CHeldScreen&) = delete;
    CHeldScreen& operator=(const CHeldScreen&) = delete;
};

// A frame's worth of steps between the end of one show and the next, also
// when a show takes longer than a frame.
void ShowIfDue()
{
    // The time moves on just when the show succeeded, so a refused show is tried again at the next
    // step.
    if (GetTickCount() - s_dwLastShown >= kShowEveryMs && DDraw_ShowHeldScreen())
        s_dwLastShown = GetTickCount();
}

} // namespace

void Fades_SetListener(CFadesListener* pListener)
{
    s_pListener = pListener;
}

// With steps of 10 ms, one that took 25 leaves 15 behind; the next takes 4, and its spare 6 brings
// that down to 9 without a wait. The cap of 60 keeps one long stall from making a long run of
// steps rush.
void Fades_UpdateSyncTime(DWORD dwStepMs)
{
    DWORD now = GetTickCount();
    DWORD elapsed = std::min<DWORD>(now - s_dwTimeLast, 60);
    if (elapsed >= dwStepMs)
        s_dwBehind += elapsed - dwStepMs;
    else if (s_dwBehind >= dwStepMs - elapsed)
        s_dwBehind -= dwStepMs - elapsed;
    else
    {
        // Vek_Snooze waits until more than its argument has passed.
        now = Vek_Snooze(dwStepMs - elapsed - s_dwBehind - 1);
        s_dwBehind = 0;
    }
    // Taken before the show and the listener below, so their time counts towards the next step.
    s_dwTimeLast = now;
    ShowIfDue();
    AdvanceEffects();
}

// The edges are inclusive, while the RECT ends one past them: left and right both 512 give 512 to
// 513, one column. Everything is clipped to the pages, and the transitions rely on this when they
// pass an edge beyond the screen or a top below the bottom.
void Fades_DrawWorkToView2(int nLeft, int nTop, int nRight, int nBottom)
{
    CPageMgr* pPages = Pages();
    CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
    CVirtPage* pWork = pPages ? pPages->GetWorkPage() : nullptr;
    if (!pView || !pWork)
        return;
    int w = std::min({FADES_WIDTH, pView->GetWidth(), pWork->GetWidth()});
    int h = std::min({FADES_HEIGHT, pView->GetHeight(), pWork->GetHeight()});
    RECT rc;
    rc.left = std::max(nLeft, 0);
    rc.top = std::max(nTop, 0);
    rc.right = std::min(nRight, w - 1) + 1;
    rc.bottom = std::min(nBottom, h - 1) + 1;
    if (rc.left >= rc.right || rc.top >= rc.bottom)
        return;
    pView->Display(pWork, &rc);
    if (s_pListener)
        s_pListener->OnFadeCopy(rc);
}

void Fades_DrawWorkToView(int x, int y, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return;
    Fades_DrawWorkToView2(x, y, x + nWidth - 1, y + nHeight - 1);
}

void Fades_DrawBackToWork(int x, int y, int nWidth, int nHeight)
{
    CPageMgr* pPages = Pages();
    CVirtPage* pWork = pPages ? pPages->GetWorkPage() : nullptr;
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    if (!pWork || !pBack || nWidth <= 0 || nHeight <= 0)
        return;
    RECT rc;
    rc.left = std::max(x, 0);
    rc.top = std::max(y, 0);
    // The ends are exclusive already, so unlike Fades_DrawWorkToView2 nothing is added.
    rc.right = std::min({x + nWidth, FADES_WIDTH, pWork->GetWidth(), pBack->GetWidth()});
    rc.bottom = std::min({y + nHeight, FADES_HEIGHT, pWork->GetHeight(), pBack->GetHeight()});
    if (rc.left < rc.right && rc.top < rc.bottom)
        pWork->CopyRect(pBack, &rc);
}

namespace
{

const char* const kVeilSet = "GAME_FADES_VEIL";

// The veil's picture, made black on first use.
bool MakeVeilImage()
{
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return false;
    if (pImages->GetImage(kVeilSet, 0))
        return true;
    CImage* pImage = pImages->AddImage(FADES_WIDTH, FADES_HEIGHT, kVeilSet, 0, 0);
    CDirectSurf* pSurf = pImage ? pImage->GetSurface() : nullptr;
    // Opaque: a pixel of alpha 0 is clear and draws nothing.
    RECT rc = {0, 0, FADES_WIDTH, FADES_HEIGHT};
    return pSurf && pSurf->FillRect(&rc, 0xFF000000ul) != 0;
}

} // namespace

bool Fades_AddVeil(DWORD dwMs)
{
    // A veil that is already there counts as success and keeps its own timing; dwMs is not applied
    // to it.
    if (Utils_ExistSpriteID(FADES_VEIL_ID))
        return true;
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr || !MakeVeilImage())
        return false;
    // FadeInDoNothing: alpha from clear to opaque over the window, then kept.
    CSprite* p = pMgr->AddSprite(FADES_VEIL_ID, FADES_WIDTH / 2, FADES_HEIGHT / 2, FADES_VEIL_DEPTH,
                                 "FadeInDoNothing", 0);
    if (!p || !p->GetLogic())
        return false;
    p->SetFlag(OBJFLAG_NOHIT);
    p->SetImage(kVeilSet, 0);
    p->GetLogic()->m_aData[66] = (LONG)g_dwGameTime;
    p->GetLogic()->m_aData[67] = (LONG)std::max<DWORD>(dwMs, 1);
    return true;
}

void Fades_RemoveVeil()
{
    Utils_RemoveSpriteID(FADES_VEIL_ID, true);
}

bool Fades_ExistVeil()
{
    return Utils_ExistSpriteID(FADES_VEIL_ID);
}

bool Fades_IsVeilDark()
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p = pMgr ? pMgr->GetSpriteFromID(FADES_VEIL_ID) : nullptr;
    // FadeInDoNothing waits once its fade is done.
    return p && p->GetLogic() && p->GetLogic()->GetState() == LOGICSTATE_WAIT;
}

int Fades_DoRandomTransition(DWORD dwMs)
{
    // No display fade here: full screen picks a software transition too.
    switch (Vek_GetRandom(1, 7))
    {
    case 1: return Fades_DoAllOutTransition(dwMs);
    case 2: return Fades_DoAllInTransition(dwMs);
    case 3: return Fades_DoSideOutTransition(dwMs);
    case 4: return Fades_DoSideInTransition(dwMs);
    case 5: return Fades_DoIntoMiddleTransition(dwMs);
    case 6: return Fades_DoMiddleOutTransition(dwMs);
    default: return Fades_DoCheckerTransition(40, 30, dwMs);
    }
}

// Grows a box from the centre by one pixel on each side, copying the whole box at each step. The
// 513 steps take left from 512 down to 0; top gets there sooner and is held. The step time is in
// whole milliseconds, so below 512 ms it is 0 and the steps do not wait.
int Fades_DoAllOutTransition(DWORD dwMs)
{
    if (dwMs == 0)
        return 0;
    CHeldScreen held;
    DWORD step = dwMs / 512;
    int left = 512, right = 512, top = 384, bottom = 384;
    int n = 0;
    for (; n < 513; n++)
    {
        Fades_DrawWorkToView2(left, top, right, bottom);
        left = std::max(left - 1, 0);
        top = std::max(top - 1, 0);
        right = std::min(right + 1, FADES_WIDTH - 1);
        bottom = std::min(bottom + 1, FADES_HEIGHT - 1);
        Fades_UpdateSyncTime(step);
    }
    return n;
}

int Fades_DoAllInTransition(DWORD dwMs)
{
    if (dwMs == 0)
        return 0;
    CHeldScreen held;
    DWORD step = dwMs / 512;
    int left = 0, right = FADES_WIDTH - 1, top = 0, bottom = FADES_HEIGHT - 1;
    int n = 0;
    for (; n < 1025; n++)
    {
        // Just the four rim lines are copied, as everything outside them is done. On a screen 768
        // high the last rows, 383 and 384, come at n = 383; after that top lies below bottom and
        // the column copies come out empty, which is right since the rows have covered the middle.
        if (left < 512)
            Fades_DrawWorkToView2(left, top, left, bottom);
        if (right >= 512)
            Fades_DrawWorkToView2(right, top, right, bottom);
        if (top < 384)
            Fades_DrawWorkToView2(left, top, right, top);
        if (bottom >= 384)
            Fades_DrawWorkToView2(left, bottom, right, bottom);
        right = std::max(right - 1, 0);
        bottom = std::max(bottom - 1, 0);
        left = std::min(left + 1, FADES_WIDTH - 1);
        top = std::min(top + 1, FADES_HEIGHT - 1);
        Fades_UpdateSyncTime(step);
    }
    return n;
}

int Fades_DoSideOutTransition(DWORD dwMs)
{
    if (dwMs == 0)
        return 0;
    CHeldScreen held;
    DWORD step = dwMs / 512;
    // The middle column goes first, and the strip then starts one pixel wider on each side. In the
    // last step left is 0 and right is 1024, which the copy clips.
    Fades_DrawWorkToView2(512, 0, 512, FADES_HEIGHT - 1);
    int left = 511, right = 513;
    int n = 0;
    for (; n < 512; n++)
    {
        Fades_DrawWorkToView2(std::max(left, 0), 0, std::min(right, FADES_WIDTH), FADES_HEIGHT - 1);
        left = std::max(left - 1, 0);
        right++;
        Fades_UpdateSyncTime(step);
    }
    return n;
}

int Fades_DoSideInTransition(DWORD dwMs)
{
    if (dwMs == 0)
        return 0;
    CHeldScreen held;
    DWORD step = dwMs / 512;
    int left = 0, right = FADES_WIDTH - 1;
    int n = 0;
    for (; n < 512; n++)
    {
        // One column from each side per step; at n = 511 they are 511 and 512 and meet without
        // overlap.
        if (left < FADES_WIDTH)
            Fades_DrawWorkToView2(left, 0, left, FADES_HEIGHT - 1);
        if (right >= 0)
            Fades_DrawWorkToView2(right, 0, right, FADES_HEIGHT - 1);
        left = std::min(left + 1, FADES_WIDTH);
        right = std::max(right - 1, 0);
        Fades_UpdateSyncTime(step);
    }
    return n;
}

int Fades_DoIntoMiddleTransition(DWORD dwMs)
{
    if (dwMs == 0)
        return 0;
    CHeldScreen held;
    DWORD step = dwMs / 384;
    int top = 0, bottom = FADES_HEIGHT - 1;
    int n = 0;
    for (; n < 384; n++)
    {
        // The same from above and below: the last step copies rows 383 and 384.
        if (top < FADES_HEIGHT)
            Fades_DrawWorkToView2(0, top, FADES_WIDTH - 1, top);
        if (bottom >= 0)
            Fades_DrawWorkToView2(0, bottom, FADES_WIDTH - 1, bottom);
        top = std::min(top + 1, FADES_HEIGHT);
        bottom = std::max(bottom - 1, 0);
        Fades_UpdateSyncTime(step);
    }
    return n;
}

int Fades_DoMiddleOutTransition(DWORD dwMs)
{
    if (dwMs == 0)
        return 0;
    CHeldScreen held;
    DWORD step = dwMs / 384;
    // Row 384 first, then a band that grows both ways; in the last step top is 0 and bottom 768,
    // clipped by the copy.
    Fades_DrawWorkToView2(0, 384, FADES_WIDTH - 1, 384);
    int top = 383, bottom = 385;
    int n = 0;
    for (; n < 384; n++)
    {
        Fades_DrawWorkToView2(0, top, FADES_WIDTH - 1, bottom);
        top = std::max(top - 1, 0);
        bottom = std::min(bottom + 1, FADES_HEIGHT);
        Fades_UpdateSyncTime(step);
    }
    return n;
}

int Fades_DoCheckerTransition(int nCellWidth, int nCellHeight, DWORD dwMs)
{
    if (dwMs == 0 || nCellWidth <= 0 || nCellHeight <= 0)
        return 0;
    int columns = FADES_WIDTH / nCellWidth;
    int rows = FADES_HEIGHT / nCellHeight;
    int cells = columns * rows;
    // Deals the cell numbers in random order, each one once. If it cannot be set up, the function
    // returns before the screen is held.
    CVekRandom order;
    if (cells == 0 || !order.Init(0, cells - 1))
        return 0;
    CHeldScreen held;
    DWORD start = GetTickCount() + 100;
    DWORD end = start + dwMs;
    int j = -1, drawn = 0;
    while (drawn < cells)
    {
        // The number of cells due comes from the clock, so after a slow copy several follow at
        // once and the length holds. With due at 0 the inner loop runs for j = -1 and 0, two
        // cells, then waits until due reaches 1.
        int due = (int)Utils_ScaleToRangeDword(start, end, 0, (DWORD)cells - 1, GetTickCount());
        if (j > due)
        {
            plat::BusyWaitStep();
            continue;
        }
        // One ahead of due, but never a cell twice.
        for (; j <= due && drawn < cells; j++, drawn++)
        {
            // Cell numbers run row by row: with 25 columns of 40 by 30 cells, 53 is column 3 of
            // row 2 and lands at 120, 60.
            int v = order.GetUniqueValue(0, false);
            Fades_DrawWorkToView((v % columns) * nCellWidth, (v / columns) * nCellHeight,
                                 nCellWidth, nCellHeight);
            // Fades_UpdateSyncTime is not used here, so showing the screen and updating the sounds
            // are done per cell.
            ShowIfDue();
            AdvanceEffects();
        }
    }
    return drawn;
}
