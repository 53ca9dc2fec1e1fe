/*
 * Drives the top bar's sprites through logic functions that keep their progress in each sprite's
 * own state and data slots. The meter sets itself up once, adding the bar and the notch as
 * separate sprites and storing their brands in link slots. Bar, smiley and goal check read the
 * level's time, the appeal and the goals again on each call and change frame, clip or visibility
 * to match. The flow icon is a small state machine that flies to the bar, hands over its sign
 * there and fades away.
 */
#include "game/presentation/LogicHelpers.h"
#include "game/play/TopLogics.h"

#include <cmath>
#include <cstdint>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/bar/Bar.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/core/Sounds.h"
#include "game/play/TopBar.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace
{

const char kMeter[] = "GAME_BAR_OPP_METER";
const char kIcons[] = "GAME_TOPBAR_ICONS";
const int kMeterFrame = 1, kBarFrame = 2, kNotchFrame = 3, kBarLowFrame = 4, kBarVeryLowFrame = 5;
const int kSmileHappy = 2, kSmileFair = 3, kSmileSad = 4;
const int kCheckUnmet = 5, kCheckMet = 6;
const unsigned long kDefaultLimitMs = 600000;
const int kNotchRange = 85;
// The notch's and bar's offsets from the meter's left edge and centre.
const int kNotchLeft = 27;
const int kBarDx = 13, kBarDy = 2;
// The appeal-flow icon: the flight's start, end and start point in data
// words; 1.1 ms a pixel; the fade after landing.
const int kFlowStartSlot = 66, kFlowEndSlot = 67, kFlowXSlot = 0, kFlowYSlot = 1;
const DWORD kFlowFlying = 90021, kFlowFading = 90022;
const DWORD kFlowFadeMs = 250;

// Skips a sprite that already shows the frame, so callers may ask for it on each call. The index
// is compared but not the set, so a sprite has to stay with one set.
void SetFrame(CSprite* p, const char* pSet, int nFrame)
{
    if (!p->GetImage() || p->GetImageIndex() != nFrame)
        p->SetImage(pSet, (unsigned long)nFrame);
}

int Width(CSprite* p)
{
    return p->GetImage() ? p->GetImage()->GetWidth() : 0;
}

} // namespace

// The result is cut, not rounded: 29999 ms left of 120000 gives 24. The cast comes before the
// multiplication because the time × 100 no longer fits 32 bits above 42949672 ms.
unsigned long long TopBar_DeadlinePercent(unsigned long dwLeftMs, unsigned long dwLimitMs)
{
    const unsigned long long nLimit = dwLimitMs ? dwLimitMs : kDefaultLimitMs;
    return (unsigned long long)dwLeftMs * 100u / nLimit;
}

// The range runs backwards because the bar shrinks as time is used: with a limit of 100000 ms, an
// expert time of 20000 gives 85 - 17 = 68.
int TopBar_NotchOffset(unsigned long dwExpertMs, unsigned long dwLimitMs)
{
    return (int)Utils_ScaleToRange((int64_t)0, (int64_t)dwLimitMs, (int64_t)kNotchRange, (int64_t)0,
                                   (int64_t)dwExpertMs);
}

int TopBarDeadlineMeterLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() != LOGICSTATE_START)
        return 1;
    p->SetImage(kMeter, kMeterFrame);
    // Without a picture the state stays at start, so the whole set-up is tried again on the next
    // call.
    if (!p->GetImage())
        return 1;
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    const int x = p->GetX(), y = p->GetY(), z = p->GetZ();
    if (CSprite* pBar = pMgr->AddSprite(TOPBAR_BAR_ID, x, y + 1, z + 1, "TopBarDeadlineBarLogic",
                                        OBJFLAG_RUNATADD))
    {
        pBar->GetLogic()->m_aData[TOPBAR_LINK_SLOT] = (LONG)p->GetBrand();
        l->m_aData[TOPBAR_LINK_SLOT] = (LONG)pBar->GetBrand();
    }
    const int n =
        TopBar_NotchOffset(g_LevelMgr.GetLevelExpertTimeInMillis(), g_LevelMgr.GetLevelTimer());
    // x is the meter's centre, so half its width is taken off to count from the left edge.
    if (CSprite* pNotch = pMgr->AddSprite(TOPBAR_NOTCH_ID, x - Width(p) / 2 + kNotchLeft + n, y + 1,
                                          z + 3, "TopBarDeadlineNotchLogic", OBJFLAG_RUNATADD))
    {
        pNotch->GetLogic()->m_aData[TOPBAR_LINK_SLOT] = (LONG)p->GetBrand();
        l->m_aData[TOPBAR_NOTCH_LINK_SLOT] = (LONG)pNotch->GetBrand();
    }
    l->SetState(LOGICSTATE_SHOW);
    return 1;
}

int TopBarDeadlineNotchLogic(CDynamic* pObj)
{
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        SpriteOf(pObj)->SetImage(kMeter, kNotchFrame);
        l->SetState(LOGICSTATE_SHOW);
    }
    return 1;
}

int TopBarDeadlineBarLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    // The offset is added to the position the meter passed in, so it may be applied just once;
    // leaving the start state sees to that.
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetX(p->GetX() + kBarDx);
        p->SetY(p->GetY() + kBarDy);
        p->SetImage(kMeter, kBarFrame);
        l->SetState(LOGICSTATE_SHOW);
    }
    if (l->GetState() != LOGICSTATE_SHOW)
        return 1;
    const unsigned long long nPercent =
        TopBar_DeadlinePercent(g_LevelInPlay.dwLevelTimer, g_LevelMgr.GetLevelTimer());
    // Of a 120000 ms limit, 30000 left is 25 percent and keeps the normal bar, 29999 is 24 and
    // takes the low frame, 11999 is 9 and takes the very low one.
    SetFrame(p, kMeter,
             nPercent > 24 ? kBarFrame : (nPercent >= 10 ? kBarLowFrame : kBarVeryLowFrame));
    const int w = Width(p);
    const int nShown = (int)Utils_ScaleToRange((int64_t)0, (int64_t)100, (int64_t)0, (int64_t)w,
                                               (int64_t)nPercent);
    // The right edge is a screen position, so the bar's own left edge is added: a bar 200 wide
    // centred at 400 with 25 percent left shows up to 400 - 100 + 50 = 350.
    p->SetClipRect(0, 0, p->GetX() - w / 2 + nShown, 768);
    Show(p, g_LevelInPlay.dwLevelTimer != 0);
    return 1;
}

int TopBarSmileyLogic(CDynamic* pObj)
{
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
        l->SetState(LOGICSTATE_SHOW);
    const int nFrame = g_LevelInPlay.nAppeal > 100
                           ? kSmileHappy
                           : (g_LevelInPlay.nAppeal < 0 ? kSmileSad : kSmileFair);
    SetFrame(SpriteOf(pObj), kIcons, nFrame);
    return 1;
}

int TopBarGoalCheckLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex((int)l->m_aData[TOPBAR_GOAL_SLOT]);
    // The goal is looked up afresh on each call, so a mark hidden for want of a goal appears by
    // itself once its index has one.
    if (!pGoal || pGoal->GetType() == GOALTYPE_NONE)
    {
        Show(p, false);
        return 1;
    }
    if (l->GetState() == LOGICSTATE_START)
        l->SetState(LOGICSTATE_SHOW);
    SetFrame(p, kIcons, pGoal->IsMet() ? kCheckMet : kCheckUnmet);
    Show(p, true);
    return 1;
}

int TopBarAppealFlowLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    LONG* d = l->m_aData;
    const DWORD dwNow = g_dwGameTime;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
    {
        // The delay has passed: the flight, 1.1 ms a whole pixel.
        Show(p, true);
        // The start point is kept because each call works out the position from it, not from the
        // last position. A way of 300 by 400 pixels is 500 long and takes 550 ms.
        d[kFlowXSlot] = p->GetX();
        d[kFlowYSlot] = p->GetY();
        const double dx = TOPBAR_FLOW_X - p->GetX(), dy = TOPBAR_FLOW_Y - p->GetY();
        const int nPixels = (int)std::sqrt(dx * dx + dy * dy);
        d[kFlowStartSlot] = (LONG)dwNow;
        d[kFlowEndSlot] = (LONG)(dwNow + (DWORD)(1.1 * nPixels));
        l->SetState(kFlowFlying);
    }
        [[fallthrough]];
    case kFlowFlying:
    {
        const int nStart = (int)d[kFlowStartSlot], nEnd = (int)d[kFlowEndSlot];
        p->SetX(Utils_ScaleToRange(nStart, nEnd, (int)d[kFlowXSlot], TOPBAR_FLOW_X, (int)dwNow));
        p->SetY(Utils_ScaleToRange(nStart, nEnd, (int)d[kFlowYSlot], TOPBAR_FLOW_Y, (int)dwNow));
        if (dwNow < (DWORD)nEnd)
            return 1;
        // Runs once per icon, as the state moves on below. The appeal adjustment waits for the
        // landing, and the start and end slots are then used again for the fade.
        const int nSign = (int)d[TOPBAR_FLOW_SIGN_SLOT];
        Sounds_AppealFlowLand(nSign);
        g_Bar.DoSplashAni(TOPBAR_FLOW_X, TOPBAR_FLOW_Y, "_WHITE");
        g_TopBar.AddAppealFlowAdj(nSign);
        d[kFlowStartSlot] = (LONG)dwNow;
        d[kFlowEndSlot] = (LONG)(dwNow + kFlowFadeMs);
        l->SetState(kFlowFading);
        return 1;
    }
    case kFlowFading:
    {
        p->SetAlphaValue((BYTE)Utils_ScaleToRange((int)d[kFlowStartSlot], (int)d[kFlowEndSlot], 0,
                                                  255, (int)dwNow));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        if (dwNow >= (DWORD)d[kFlowEndSlot])
            pObj->Remove();
        return 1;
    }
    default: return 1;
    }
}

void TopLogics_Register()
{
    SetGameLogic("TopBarDeadlineMeterLogic", TopBarDeadlineMeterLogic);
    SetGameLogic("TopBarDeadlineBarLogic", TopBarDeadlineBarLogic);
    SetGameLogic("TopBarDeadlineNotchLogic", TopBarDeadlineNotchLogic);
    SetGameLogic("TopBarGoalCheckLogic", TopBarGoalCheckLogic);
    SetGameLogic("TopBarSmileyLogic", TopBarSmileyLogic);
    SetGameLogic("TopBarAppealFlowLogic", TopBarAppealFlowLogic);
}
