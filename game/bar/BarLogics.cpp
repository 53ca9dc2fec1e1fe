/*
 * Moves and draws the bar's sprites: tab headers, the tab flash and the progress meters. Each
 * logic sets its sprite up in LOGICSTATE_START, goes to LOGICSTATE_SHOW and from then on follows
 * the game's state at each call. What it works on comes from whoever made the sprite, as a tab
 * type in an m_aData slot or an object in m_pData1. A click on a header is posted as a window
 * command, so no menu is switched from inside a logic.
 */
#include "game/bar/BarLogics.h"

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/bar/Bar.h"
#include "game/bar/BarSounds.h"
#include "game/core/GameMgr.h"
#include "game/presentation/LogicHelpers.h"
#include "game/core/LivePlay.h"
#include "game/presentation/Logics.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/PlrResGet.h"
#include "kel32/Image.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace
{

const int kHeaderTypeSlot = 30;
const int kFlashTypeSlot = 27;
// The same number as the flash slot, without a clash: one is used by flash sprites, the other by
// job meters.
const int kHideSlot = 27;
const int kEndSlot = 66;
const int kFlashMs = 50;
const int kFrameRest = 2, kFrameRaised = 3, kFrameCurrent = 4;

void SetFrame(CSprite* p, int nFrame)
{
    if (p->GetImageIndex() != nFrame)
        p->SetImage(nFrame);
}

// A meter's first call: LOGICSTATE_SHOW, and the generic meter picture when
// its menu gave it none (the bank's keeps the money meter over its track).
void StartMeter(CSprite* p, CLogic* l)
{
    l->SetState(LOGICSTATE_SHOW);
    if (!p->GetImage())
        p->SetImage("GAME_BAR_METERS", 1);
}

} // namespace

void BarLogics_RevealMeter(CSprite* pSprite, float fPercent)
{
    CImage* pImage = pSprite ? pSprite->GetImage() : nullptr;
    if (!pImage)
        return;
    int w = pImage->GetWidth();
    float f = Utils_ScaleToRangeFloat(0.0f, 100.0f, 0.0f, (float)w, fPercent);
    // Clamped so that a percentage below 0 or above 100 cannot put the edge outside the picture.
    if (f < 0.0f)
        f = 0.0f;
    if (f > (float)w)
        f = (float)w;
    int nShown = (int)(f + 0.5f);
    // Only the right edge cuts. X is the sprite's centre, so a picture 200 wide at x 500 with 50
    // pixels shown is clipped at 500 - 100 + 50 = 450.
    pSprite->SetClipRect(0, 0, pSprite->GetX() - w / 2 + nShown, 768);
}

int BarTabHeaderLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CBarTab* pTab = g_Bar.GetTab((int)l->m_aData[kHeaderTypeSlot]);
    if (l->GetState() == LOGICSTATE_START)
    {
        if (pTab)
            p->SetImage(pTab->GetImageSet(), kFrameRest);
        l->SetState(LOGICSTATE_SHOW);
    }
    if (l->GetState() != LOGICSTATE_SHOW || !pTab)
        return 1;
    // The current tab skips the hover and click code, so it cannot be chosen again.
    if (pTab == g_Bar.GetCurrentTab())
    {
        SetFrame(p, kFrameCurrent);
        return 1;
    }
    // A locked tab never counts as hovered, and the click test lies behind this, so locking blocks
    // both.
    bool bHover = !pTab->IsLocked() &&
                  Utils_IsPointInSprite(p, g_GameFrame.xCursor, g_GameFrame.yCursor, 0, 0);
    if (!bHover)
    {
        SetFrame(p, kFrameRest);
        return 1;
    }
    // The cursor and the recorded click position must both be on this header.
    if (g_FrameInput.bLeftClick &&
        Utils_IsPointInSprite(p, g_PlayScreen.xLeftClickPos, g_PlayScreen.yLeftClickPos, 0, 0))
    {
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)(BARTAB_COMMAND_BASE + pTab->GetType()), 0);
        BarSounds_TabClick();
    }
    else if (p->GetImageIndex() != kFrameRaised)
        BarSounds_TabSlideUp();
    // Set after the sound test above, which plays the slide only while the frame is not yet
    // raised; done earlier, the slide would never be heard.
    SetFrame(p, kFrameRaised);
    return 1;
}

int BarMenuTabFlashLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() != LOGICSTATE_START && l->GetState() != LOGICSTATE_SHOW)
        return 1;
    CBarTab* pTab = g_Bar.GetTab((int)l->m_aData[kFlashTypeSlot]);
    // The flash ends early when its tab is gone or has become the current one.
    if (!pTab || !pTab->GetType() || pTab->GetType() == g_Bar.GetCurrentTabType())
    {
        pObj->Remove();
        return 0;
    }
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetImage("GAME_BAR_TABS_FLASH", 1);
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        p->SetAlphaValue(128);
        p->SetX(pTab->GetHeaderX());
        p->SetY(pTab->GetHeaderY());
        // A flash begun at game time 2000 is removed at the first call from 2050 on.
        l->m_aData[kEndSlot] = (LONG)(g_dwGameTime + kFlashMs);
        l->SetState(LOGICSTATE_SHOW);
        return 1;
    }
    if (l->GetState() == LOGICSTATE_SHOW && (LONG)g_dwGameTime >= l->m_aData[kEndSlot])
        pObj->Remove();
    return 1;
}

int BarMenuResGetMeterLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    // The cast is unchecked, so the sprite's maker must store a CPlrResGet here and keep it alive
    // as long as the sprite.
    CPlrResGet* pGet = static_cast<CPlrResGet*>(l->m_pData1);
    if (!pGet)
        return 0;
    if (l->GetState() == LOGICSTATE_START)
        StartMeter(p, l);
    if (l->GetState() != LOGICSTATE_SHOW || !p->GetImage())
        return 1;
    // No collection running (a tutorial brings only its first): the rent
    // bar stands empty.
    if (!pGet->IsValid())
    {
        // Other resources' meters keep the picture and clip they last had.
        if (pGet == &g_Player.GetMoneyResGet())
            Show(p, false);
        return 1;
    }
    bool bShow = true;
    if (pGet == &g_Player.GetMoneyResGet() &&
        g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, 1, 0) == 0)
        bShow = false;
    Show(p, bShow);
    // The clip is kept up to date while the meter is hidden too, so it is right when shown again.
    BarLogics_RevealMeter(p, pGet->GetPercentCompleteFloat());
    return 1;
}

namespace
{

int JobMeter(CDynamic* pObj, bool bBank)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CMapPlot* pPlot = static_cast<CMapPlot*>(l->m_pData1);
    if (!pPlot)
        return 0;
    if (l->GetState() == LOGICSTATE_START)
    {
        // A plot's own meter starts out shown. The bank's keeps the value its maker put in the
        // slot, where anything but 0 hides it.
        if (!bBank)
            l->m_aData[kHideSlot] = 0;
        StartMeter(p, l);
    }
    if (l->GetState() != LOGICSTATE_SHOW)
        return 1;
    if (!pPlot->IsJobInProgress())
    {
        // Without a job the bank's meter disappears, while the other stays as it last was.
        if (bBank)
            Show(p, false);
        return 1;
    }
    Show(p, l->m_aData[kHideSlot] == 0);
    BarLogics_RevealMeter(p, pPlot->GetJobCompletionPercentFloat());
    return 1;
}

} // namespace

int BarMenuJobMeterLogic(CDynamic* pObj)
{
    return JobMeter(pObj, false);
}

int BarMenuBankJobMeterLogic(CDynamic* pObj)
{
    return JobMeter(pObj, true);
}

void BarLogics_Register()
{
    // Sprites ask for their logic by these names, as DoTabFlash does with "BarMenuTabFlashLogic",
    // so a renamed entry must change there too.
    SetGameLogic("BarTabHeaderLogic", BarTabHeaderLogic);
    SetGameLogic("BarMenuTabFlashLogic", BarMenuTabFlashLogic);
    SetGameLogic("BarMenuResGetMeterLogic", BarMenuResGetMeterLogic);
    SetGameLogic("BarMenuJobMeterLogic", BarMenuJobMeterLogic);
    SetGameLogic("BarMenuBankJobMeterLogic", BarMenuBankJobMeterLogic);
}
