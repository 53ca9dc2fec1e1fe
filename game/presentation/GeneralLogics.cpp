/*
 * Drives small sprites step by step: looping animations, timed fades, blinking, flights along
 * curves, hints, menu buttons and counters. A logic reads its step from the state in CLogic, does
 * the work of that step, perhaps sets the next state, and returns 1. Creators pass their wishes in
 * the numbered m_aData slots before the first call; 66 and 67 are usually the start and end of a
 * time window, and 15 and 16 a command posted at the end. GeneralLogics_Register binds functions
 * to the names under which sprites ask for them.
 */
#include "game/presentation/GeneralLogics.h"

#include <cstdlib>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsValues.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameMgr.h"
#include "game/core/LivePlay.h"
#include "game/presentation/LogicHelpers.h"
#include "game/presentation/Logics.h"
#include "game/presentation/PatNum.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/PlaySubIds.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncBaseTXY.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekFuncs/VekFuncSimpProjectile.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// This family's own steps.
const DWORD kFadeIn = 20001;
const DWORD kFadeOut = 20002;
const DWORD kShown = 20003;
// Blink alternates between this state and kShown.
const DWORD kHidden = 20004;
const DWORD kFlying = 90007;
const DWORD kWaiting = 90002;

// A flight removed below this y leaves without its command.
const int kBottomY = 818;

// The value at the game time over the window in slots 66 and 67.
// Alpha from 255 to 0 (fade in) or 0 to 255 (fade out) over the window,
// shown with alpha drawing.
// The finishing command in slots 15 and 16, when its id is above 0.
void PostFinish(CLogic* l)
{
    // A creator that wants no follow-up leaves slot 15 at 0.
    if (l->m_aData[15] > 0)
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)l->m_aData[15], (LPARAM)l->m_aData[16]);
}

// The image stepped from one end of the set to the other over the window;
// false for a sprite without an image set.
bool StepImage(CSprite* p, CLogic* l, bool bForward)
{
    CImageSet* pSet = p->GetImageSet();
    if (!pSet)
        return false;
    // Running backward just swaps the two ends, so the same window serves both directions.
    int nFirst = pSet->GetFirstImageIndex(), nLast = pSet->GetLastImageIndex();
    p->SetImage(OverWindow(l, bForward ? nFirst : nLast, bForward ? nLast : nFirst));
    return true;
}

void SetDefaultAni(CSprite* p)
{
    // An animation chosen by the creator is kept; the default is for sprites that have none.
    if (!p->HasAni())
        p->SetAni("GAME_CYCLE100", 0);
}

// The blinking logics: each phase summed from frame deltas.
int Blink(CDynamic* pObj, DWORD dwHidden, DWORD dwShown, DWORD dwFirst)
{
    // Here slots 66 and 67 hold the lengths of the hidden and shown phases, not points in time,
    // and slot 68 sums the frame deltas of the running phase.
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->SetFlag(OBJFLAG_NOHIT);
        l->m_aData[66] = (LONG)dwHidden;
        l->m_aData[67] = (LONG)dwShown;
        l->m_aData[68] = 0;
        l->SetState(dwFirst);
        // This frame's delta stays in slot 68 and so counts toward the shown phase: with a delta
        // of 16 ms and 1250 ms shown, 1234 ms remain.
        if (dwFirst == kShown)
        {
            // The first call runs one hidden step, then the shown phase.
            l->m_aData[68] += (LONG)g_dwDeltaTime;
            if (l->m_aData[68] >= l->m_aData[66])
                l->m_aData[68] = 0;
            return 1;
        }
    }
    bool bShown = l->GetState() == kShown;
    if (bShown)
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    else
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
    l->m_aData[68] += (LONG)g_dwDeltaTime;
    // The sum restarts from 0 and the overshoot is dropped: 240 + 20 = 260 against a limit of 250
    // does not carry 10 ms over.
    if (l->m_aData[68] >= l->m_aData[bShown ? 67 : 66])
    {
        l->m_aData[68] = 0;
        l->SetState(bShown ? kHidden : kShown);
    }
    return 1;
}

// AniAlphaForwardLogic and its custom twin after the set-up.
int AniAlphaForward(CSprite* p, CLogic* l)
{
    // The animation moves first, so that its last step is noticed in the same call and no further
    // fade is drawn. Whichever ends first, window or animation, removes the sprite.
    p->UpdateAni();
    if (!p->IsAniFinished())
        Fade(p, l, false);
    if (WindowEnded(l) || p->IsAniFinished())
        p->Remove();
    return 1;
}

// A sprite that waits for slot 66 and then fades; the window defaults to
// now .. now + ms unless both slots are set.
void WindowOrDefault(CLogic* l, int nMs)
{
    // One slot left at 0 replaces both, so a start time given without an end is lost.
    if (!l->m_aData[66] || !l->m_aData[67])
        SetWindow(l, Now(), Now() + nMs);
}

// ---- hints

struct HintRule
{
    int nFadeIn;     // ms
    // Alpha runs from 0, opaque, to 255, invisible; at 48 a hint stays slightly see-through.
    int nRestAlpha;  // alpha while waiting
    int nLifetime;   // ms from the set-up
    int nFadeOut;    // ms
    int nAfterDelay; // invisible this long (in kHintRemoveState) before removal; 0: removed at once
    bool bCursor;    // placed at the mouse, 32 pixels up
};

const int kHintRemoveState = 11;

bool AnyClick(bool bRight, bool bKey)
{
    // Left clicks and clicks on GUI buttons count whatever the arguments; right clicks and keys
    // count on request.
    return g_FrameInput.bLeftClick || g_FrameInput.bGuiButtonClick ||
           (bRight && g_FrameInput.bRightClick) || (bKey && g_FrameInput.bKeyDown);
}

// Whether a hint ends early this frame (the rules by logic).
typedef bool (*HintEnds)(CSprite* p, CLogic* l);

// Runs the shared life of the hints: fade in, rest, fade out, then removal at once or after a
// hidden delay. The rule supplies the times, and pfnEnds is asked during the rest alone, so a
// click during the fade in does not cut it short.
int Hint(CDynamic* pObj, const HintRule& r, HintEnds pfnEnds)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (r.bCursor)
    {
        // Done ahead of the state test, so the hint follows the mouse in its fades as well.
        p->SetX(g_GameFrame.xCursor);
        p->SetY(g_GameFrame.yCursor - 32);
    }
    DWORD s = l->GetState();
    if (s == LOGICSTATE_START)
    {
        p->SetFlag(OBJFLAG_NOHIT);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        // The lifetime counts from here; slots 68 and 69 are the fade window.
        l->m_aData[5] = p->GetX();
        l->m_aData[6] = p->GetY();
        l->m_aData[66] = Now();
        l->m_aData[67] = Now() + r.nLifetime;
        l->m_aData[68] = Now();
        l->m_aData[69] = Now() + r.nFadeIn;
        // Both the state and its local copy change, so the first fade step is drawn in this same
        // call.
        l->SetState(s = kFadeIn);
    }
    int nFrom = 0, nTo = 0;
    if (s == kFadeIn || s == kFadeOut)
    {
        // The fade out starts from the resting alpha; starting from 0 would make a hint resting at
        // 48 jump to opaque first.
        nFrom = s == kFadeIn ? 255 : r.nRestAlpha;
        nTo = s == kFadeIn ? r.nRestAlpha : 255;
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        p->SetAlphaValue(
            (BYTE)Utils_ScaleToRange((int)l->m_aData[68], (int)l->m_aData[69], nFrom, nTo, Now()));
        // Until the fade window ends the call stops here; after that the code below picks the next
        // state.
        if (Now() < (int)l->m_aData[69])
            return 1;
        if (s == kFadeIn)
        {
            // A hint resting fully opaque no longer needs alpha drawing; one with a resting alpha
            // keeps the flag.
            if (!r.nRestAlpha)
                p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(LOGICSTATE_SHOW);
            return 1;
        }
        // The sprite still exists while it is hidden, and its removal comes with the call after
        // the delay.
        if (r.nAfterDelay)
        {
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            l->SetTimeDelay((DWORD)r.nAfterDelay);
            l->SetState(kHintRemoveState);
        }
        else
            p->Remove();
        return 1;
    }
    if (s == kHintRemoveState)
    {
        p->Remove();
        return 1;
    }
    if (s == LOGICSTATE_SHOW)
    {
        // The lifetime includes the fade in: 16000 ms with a 750 ms fade leaves up to 15250 ms at
        // rest.
        bool bEnd = Now() >= (int)l->m_aData[67] || pfnEnds(p, l);
        if (bEnd)
        {
            // Slots 68 and 69 are used again for the second fade, while 66 and 67 keep the
            // lifetime.
            l->m_aData[68] = Now();
            l->m_aData[69] = Now() + r.nFadeOut;
            l->SetState(kFadeOut);
        }
    }
    return 1;
}

bool PopupHintEnds(CSprite*, CLogic* l)
{
    // Leaving normal play ends the hint without waiting for the click delay.
    if (g_nPlaySubState != PLAYSUB_PLAY)
        return true;
    // Clicks count from 1000 ms after the 750 ms fade in.
    return Now() >= (int)l->m_aData[66] + 750 + 1000 && AnyClick(true, true);
}

bool CursorHintEnds(CSprite*, CLogic*)
{
    // Has no delay of its own: input counts from the first call after the fade in.
    return g_nPlaySubState != PLAYSUB_PLAY || AnyClick(true, true);
}

bool StaticHintEnds(CSprite* p, CLogic*)
{
    if (g_nPlaySubState != PLAYSUB_PLAY)
        return true;
    // The hint lasts while the mouse stays over it; the tested point lies 32 pixels below the
    // cursor.
    if (!Utils_IsPointInSprite(p, g_GameFrame.xCursor, g_GameFrame.yCursor + 32, 16, 16))
        return true;
    return AnyClick(false, false);
}

bool PartyHintEnds(CSprite*, CLogic*)
{
    int n = g_nPlaySubState;
    // The three intro states are allowed besides normal play, so the hint can stay up across them.
    // Right clicks and keys do not end it.
    if (n != PLAYSUB_PLAY && n != PLAYSUB_INTRO_LEVEL && n != PLAYSUB_INTRO_GAMEPLAY &&
        n != PLAYSUB_INTRO_GO)
        return true;
    return AnyClick(false, false);
}

// Waits for slot 66, then fades over the window (the creator's when both
// slots are set, else now .. now + ms) and is removed at its end; a fade in
// starts hidden and leaves its image stamped into the fixed background.
int WaitThenFade(CDynamic* pObj, int nMs, bool bIn)
{
    // The set-up, the end of the wait and the first fade step fall in separate calls, so even a
    // window already open starts fading on the third call.
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetFlag(OBJFLAG_NOHIT);
        if (bIn)
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
        l->SetState(LOGICSTATE_WAIT);
        WindowOrDefault(l, nMs);
    }
    else if (l->GetState() == LOGICSTATE_WAIT)
    {
        if (Now() >= (int)l->m_aData[66])
            l->SetState(LOGICSTATE_SHOW);
    }
    else if (l->GetState() == LOGICSTATE_SHOW)
    {
        Fade(p, l, bIn);
        if (WindowEnded(l))
        {
            CFixedMgr* pFixed = p->GetKel() ? p->GetKel()->GetFixedMgr() : nullptr;
            // The tile is added before the sprite goes, while its position, set and image index
            // can still be read. Without it the picture would vanish at the end of the fade in.
            if (bIn && pFixed && p->GetImageSet())
                pFixed->AddTile(p->GetX(), p->GetY(), p->GetImageSet(), p->GetImageIndex(), 0);
            p->Remove();
        }
    }
    return 1;
}

} // namespace

void GeneralLogics_AdvanceAni(CSprite* pSprite, long n)
{
    // A null sprite or a count of 0 or less is ignored, so AniCycle may pass a random 0.
    if (pSprite && n > 0)
        pSprite->GetAniProg().UpdateTimes(1000, n);
}

// For sprites that their creator places and removes; the logic changes nothing.
int DoNothing(CDynamic*)
{
    return 1;
}

int DoNothingRemove(CDynamic* pObj)
{
    // Slot 66 is the time of removal. Left at 0 it has already passed, so the sprite goes on its
    // second call.
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        pObj->SetFlag(OBJFLAG_NOHIT);
        l->SetState(LOGICSTATE_WAIT);
    }
    else if (l->GetState() == LOGICSTATE_WAIT && Now() >= (int)l->m_aData[66])
        pObj->Remove();
    return 1;
}

int FadeInDoNothing(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        // The creator gives slot 67 as a length and it becomes an end time here: a start of 5000
        // with 400 gives 5400. The other fades expect an end time from the start.
        l->m_aData[67] = l->m_aData[66] + l->m_aData[67];
        l->SetState(LOGICSTATE_FADINGIN);
    }
    else if (l->GetState() == LOGICSTATE_FADINGIN && Now() >= (int)l->m_aData[66])
    {
        // The end is tested before fading, so the last step drops both flags and leaves a plainly
        // drawn sprite that stays.
        if (WindowEnded(l))
        {
            p->ClearDrawFlag(DRAWFLAG_ALPHA | DRAWFLAG_HIDDEN);
            l->SetState(LOGICSTATE_WAIT);
        }
        else
            Fade(p, l, true);
    }
    return 1;
}

// Loops the animation without end; removal is up to others.
int AniCycle(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetFlag(OBJFLAG_NOHIT);
        SetDefaultAni(p);
        l->SetState(LOGICSTATE_WAIT);
        // Looping sprites start out of step.
        GeneralLogics_AdvanceAni(p, Vek_Rand() % 32767);
    }
    else if (l->GetState() == LOGICSTATE_WAIT)
        p->UpdateAni();
    return 1;
}

int AniCycleRemove(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        SetDefaultAni(p);
        l->SetState(LOGICSTATE_WAIT);
    }
    else if (l->GetState() == LOGICSTATE_WAIT)
    {
        // A creator may add the sprite hidden; it appears with its second call, when the animation
        // starts to move.
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        p->UpdateAni();
        // Slot 66 at 0 means no deadline, and then the sprite lives until its animation finishes.
        if ((l->m_aData[66] != 0 && Now() >= (int)l->m_aData[66]) || p->IsAniFinished())
            p->Remove();
    }
    return 1;
}

int AniAlphaForwardLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->SetFlag(OBJFLAG_NOHIT);
        l->SetState(LOGICSTATE_SHOW);
        // The window allows 75 ms per image: 8 images fade over 600 ms. A sprite without a set is
        // given 4 images, or 300 ms.
        int nImages = p->GetImageSet() ? p->GetImageSet()->GetNumImages() : 4;
        SetWindow(l, Now(), Now() + 75 * nImages);
    }
    return AniAlphaForward(p, l);
}

int AniAlphaForwardCustomLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->SetFlag(OBJFLAG_NOHIT);
        // The window is left as the creator set it, so slots 66 and 67 must be filled before the
        // first call.
        l->SetState(LOGICSTATE_SHOW);
    }
    return AniAlphaForward(p, l);
}

int AlphaCycle(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetFlag(OBJFLAG_NOHIT);
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        // Slot 68 keeps the length of one half cycle for the windows that follow.
        l->m_aData[68] = 750;
        SetWindow(l, Now(), Now() + 750);
        l->SetState(kFadeOut);
    }
    DWORD s = l->GetState();
    if (s != kFadeOut && s != kFadeIn)
        return 1;
    // One rising value serves both halves: fading out uses it as it is, fading in takes it from
    // 255, so a rise of 100 becomes 155.
    int nRise = OverWindow(l, 0, 255);
    p->SetAlphaValue((BYTE)(s == kFadeOut ? nRise : 255 - nRise));
    if (Now() > (int)l->m_aData[67])
    {
        // The next half counts from now and not from the old end, so a late frame does not shorten
        // it.
        SetWindow(l, Now(), Now() + (int)l->m_aData[68]);
        l->SetState(s == kFadeOut ? kFadeIn : kFadeOut);
    }
    return 1;
}

int AttentionFlashLogic(CDynamic* pObj)
{
    // Hidden for 750 ms first, then shown for 250 ms, in turn.
    return Blink(pObj, 750, 250, kHidden);
}

int AttentionContinueFlashLogic(CDynamic* pObj)
{
    // Mostly visible: 250 ms hidden against 1250 ms shown, beginning with the shown phase.
    return Blink(pObj, 250, 1250, kShown);
}

int FlashLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetFlag(OBJFLAG_NOHIT);
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        // The blinking is left to the draw flags, so later calls have nothing to do.
        p->SetDrawFlag(DRAWFLAG_BLINK | DRAWFLAG_BLINKSHORT);
        l->SetState(LOGICSTATE_WAIT);
    }
    return 1;
}

int TileFadeInLogic(CDynamic* pObj)
{
    // The 750 ms apply when the creator set no full window; the picture ends up in the fixed
    // background.
    return WaitThenFade(pObj, 750, true);
}

int AlphaTrailLogic(CDynamic* pObj)
{
    // FlyingObjectLogic sets a window of 300 ms on its trails, which takes the place of this
    // default.
    return WaitThenFade(pObj, 250, false);
}

int FlyingObjectLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    // The sprite owns this curve and deletes it on removal. Without a curve it stays where it is.
    CVekFuncBaseTXY* pCurve = static_cast<CVekFuncBaseTXY*>(l->m_pData1);
    if (!pCurve)
        return 1;
    if (l->GetState() == LOGICSTATE_REMOVE)
    {
        delete pCurve;
        l->m_pData1 = nullptr;
        return 1;
    }
    if (l->GetState() == LOGICSTATE_START)
    {
        l->SetState(kFlying);
        l->m_aData[69] = 0;
        // Asks for the call in the REMOVE state; without it the curve would not be freed.
        p->SetFlag(OBJFLAG_REMOVENOTIFY);
    }
    if (l->GetState() != kFlying)
        return 1;
    // Slot 17 steps the images forward and slot 18 backward over the window; with both set,
    // backward wins.
    if (l->m_aData[18] == 1 || l->m_aData[17] == 1)
        if (!StepImage(p, l, l->m_aData[18] != 1))
            return 1;
    int x = p->GetX(), y = p->GetY();
    pCurve->GetPos(Now(), x, y);
    // Of the curves, the projectile is the one asked for its end. With another kind the flight
    // ends here below kBottomY, or when something else removes the sprite.
    CVekFuncSimpProjectile* pProjectile = dynamic_cast<CVekFuncSimpProjectile*>(pCurve);
    if (pProjectile && pProjectile->AtEnd(Now()))
    {
        // The sprite goes before taking its last position, and this is the exit that posts the
        // command.
        p->Remove();
        PostFinish(l);
        return 1;
    }
    p->SetX(x);
    p->SetY(y);
    if (y > kBottomY)
    {
        p->Remove();
        return 1;
    }
    // The timer works on a local copy of slot 69, which has to be written back below or the count
    // would be lost between calls.
    DWORD dwCountdown = (DWORD)l->m_aData[69];
    if (l->m_aData[19] == 1 && Utils_UpdateCountdownTimer(dwCountdown, 25, g_dwDeltaTime))
    {
        CDynamicMgr* pMgr = p->GetKel() ? p->GetKel()->GetDynamicMgr() : nullptr;
        // The trail lies one step behind the flyer in depth and copies its present image, so an
        // animated flyer leaves differing pictures.
        CSprite* pTrail =
            pMgr ? pMgr->AddSprite(EFFECT_SPRITE_ID, x, y, p->GetZ() - 1, "AlphaTrailLogic", 0)
                 : nullptr;
        if (pTrail)
        {
            pTrail->SetImage(p->GetImageSet(), (unsigned long)p->GetImageIndex());
            // Set before the trail's first call, so that its logic finds both slots filled and
            // keeps them.
            SetWindow(pTrail->GetLogic(), Now(), Now() + 300);
        }
    }
    l->m_aData[69] = (LONG)dwCountdown;
    return 1;
}

// Flies in a straight line over the window: slots 1 and 2 are the start and end x, 3 and 4 the
// start and end y. Slot 27 also steps the images and slot 28 fades the sprite out on the way.
int DirectFlyingObjectLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
        l->SetState(kFlying);
    if (l->GetState() != kFlying)
        return 1;
    p->SetX(OverWindow(l, (int)l->m_aData[1], (int)l->m_aData[2]));
    p->SetY(OverWindow(l, (int)l->m_aData[3], (int)l->m_aData[4]));
    if (l->m_aData[28])
        Fade(p, l, false);
    if (l->m_aData[27] && !StepImage(p, l, true))
        return 1;
    if (WindowEnded(l))
    {
        // Puts the sprite exactly on its target, whatever the frame timing, before it goes.
        p->SetX((int)l->m_aData[2]);
        p->SetY((int)l->m_aData[4]);
        p->Remove();
        PostFinish(l);
    }
    return 1;
}

int GenericVekFuncBaseTXYLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CVekFuncBaseTXY* pCurve = static_cast<CVekFuncBaseTXY*>(l->m_pData1);
    if (!pCurve)
        return 1;
    if (l->GetState() == LOGICSTATE_REMOVE)
    {
        // Bit 0 of slot 0 says whether the sprite owns the curve. When it is clear the curve
        // belongs to someone else and only the pointer is dropped.
        if (l->m_aData[0] & 1)
            delete pCurve;
        l->m_pData1 = nullptr;
        return 1;
    }
    if (l->GetState() == LOGICSTATE_START)
    {
        l->SetState(kFlying);
        p->SetFlag(OBJFLAG_REMOVENOTIFY);
    }
    // Slot 66 is the end of the flight here, not its start, and slot 67 is not read.
    if (Now() < (int)l->m_aData[66])
    {
        int x = p->GetX(), y = p->GetY();
        pCurve->GetPos(Now(), x, y);
        p->SetX(x);
        p->SetY(y);
    }
    else
    {
        p->Remove();
        if (l->m_aData[15] >= 1)
            PostFinish(l);
    }
    return 1;
}

int PopupHintLogic(CDynamic* pObj)
{
    // Left alone, the hint starts to fade at 16000 ms and is gone about 350 ms later.
    static const HintRule r = {750, 0, 16000, 350, 0, false};
    return Hint(pObj, r, PopupHintEnds);
}

int PopupCursorHintLogic(CDynamic* pObj)
{
    // The resting alpha of 48 keeps alpha drawing on, so the picture under the mouse shows
    // through.
    static const HintRule r = {750, 48, 16000, 250, 0, true};
    return Hint(pObj, r, CursorHintEnds);
}

int PopupStaticHintLogic(CDynamic* pObj)
{
    // After its 250 ms fade out the sprite stays hidden for another 6000 ms before it is removed.
    static const HintRule r = {250, 0, 12000, 250, 6000, false};
    return Hint(pObj, r, StaticHintEnds);
}

int PopupPartyHintLogic(CDynamic* pObj)
{
    // Fades in and out over 225 ms and stays hidden for 500 ms before removal.
    static const HintRule r = {225, 0, 12000, 225, 500, false};
    return Hint(pObj, r, PartyHintEnds);
}

int FadeInOutSignLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->SetFlag(OBJFLAG_NOHIT);
        l->SetState(kFadeIn);
        // Keeps the length of the fade in for the fade out: a window from 2000 to 2600 gives 600
        // ms both ways.
        l->m_aData[68] = l->m_aData[67] - l->m_aData[66];
    }
    DWORD s = l->GetState();
    if (s == kFadeIn)
    {
        if (Now() < (int)l->m_aData[66])
            return 1;
        Fade(p, l, true);
        if (WindowEnded(l))
        {
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(LOGICSTATE_SHOW);
        }
    }
    else if (s == LOGICSTATE_SHOW)
    {
        // There is no time limit; the sign stays until a click or a key.
        if (g_FrameInput.bLeftClick || g_FrameInput.bRightClick || g_FrameInput.bKeyDown)
        {
            SetWindow(l, Now(), Now() + (int)l->m_aData[68]);
            l->SetState(kFadeOut);
        }
    }
    else if (s == kFadeOut)
    {
        Fade(p, l, false);
        if (WindowEnded(l))
            p->Remove();
    }
    return 1;
}

// A menu button's states while the foreman hides it and after.
enum
{
    kButtonShowing = 10,
    kButtonHiding = 11,
};

// Goes round four states: shown, fading out, hidden, fading in. It leaves the first when the
// worker talks or is on screen and the third when the worker is off screen.
int MenuButtonLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CVekGuiCtrl* pCtrl = static_cast<CVekGuiCtrl*>(l->m_pData1);
    // A button on its way out, or one without a control, is left untouched.
    if (pObj->IsBeingRemoved() || l->GetState() == LOGICSTATE_REMOVE || !pCtrl)
        return 1;
    if (l->GetState() == LOGICSTATE_START)
        l->SetState(LOGICSTATE_SHOW);
    switch (l->GetState())
    {
    case LOGICSTATE_SHOW:
        if (Worker_IsTalkingOrOnScreen())
        {
            pCtrl->ClearFlag(8192);
            // The window opens 250 ms from now, matching the delay set below, and the fade then
            // takes 650 ms, as long as the fade in.
            SetWindow(l, Now() + 250, Now() + 900);
            l->SetState(kButtonHiding);
            l->SetTimeDelay(250);
        }
        break;
    case kButtonHiding:
        Fade(p, l, false);
        if (WindowEnded(l))
        {
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            l->SetState(LOGICSTATE_WAIT);
        }
        break;
    case LOGICSTATE_WAIT:
        // Talking is not asked about here; being off screen is enough to bring the button back.
        if (!Worker_IsOnScreen())
        {
            pCtrl->ClearFlag(4096);
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            SetWindow(l, Now(), Now() + 650);
            l->SetState(kButtonShowing);
        }
        break;
    case kButtonShowing:
        Fade(p, l, true);
        if (WindowEnded(l))
        {
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(LOGICSTATE_SHOW);
        }
        break;
    default: break;
    }
    return 1;
}

// Starts demolition jobs one after another at random intervals, and removes its sprite when none
// of the three searches finds a plot.
int DemolishCheatLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        l->SetState(LOGICSTATE_SHOW);
        // Leaves 200 ms before the first job.
        l->SetTimeDelay(200);
        return 1;
    }
    if (l->GetState() != LOGICSTATE_SHOW)
        return 1;
    // Idle houses, else damaged houses, else idle buildings of the player.
    CMapPlot* pPlot = g_MapMgr.GetRandomPlotEx(0, OWNER_PLAYER, HOUSETYPE_HOUSE);
    if (!pPlot)
        pPlot = g_MapMgr.GetRandomPlotEx(PLOTSTATE_DAMAGED, OWNER_PLAYER, HOUSETYPE_HOUSE);
    if (!pPlot)
        pPlot = g_MapMgr.GetRandomPlotEx(0, OWNER_PLAYER, HOUSETYPE_BUILDING);
    if (!pPlot)
    {
        p->Remove();
        return 1;
    }
    int nWorkers = 0, nSeconds = 0;
    pPlot->GetDemolishJobResources(nWorkers, nSeconds);
    int nHave = g_Player.GetNumAvailableWorkers();
    // Makes up the missing workers before the job starts: a plot that needs 3 with 1 available
    // adds 2.
    if (nHave < nWorkers)
        g_Player.AddWorkers(nWorkers - nHave);
    pPlot->StartDemolishJob();
    l->SetTimeDelay((DWORD)Vek_GetRandom(300, 1100));
    return 1;
}

// Counts a CPatNum from the value in slot 27 to the one in slot 28 over the window. Its own sprite
// stays hidden and serves as the timer; the counter is used but not deleted here.
int NumericCounterLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetFlag(OBJFLAG_NOHIT);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        l->SetState(kWaiting);
        break;
    case kWaiting:
        if (Now() >= (int)l->m_aData[66])
            l->SetState(LOGICSTATE_SHOW);
        break;
    case LOGICSTATE_SHOW:
    {
        CPatNum* pCounter = static_cast<CPatNum*>(l->m_pData1);
        // Without a counter the sprite goes and no command is posted.
        if (!pCounter)
        {
            p->Remove();
            break;
        }
        int nValue = OverWindow(l, (int)l->m_aData[27], (int)l->m_aData[28]);
        pCounter->SetNumber(nValue, false);
        // The end is judged by the value reached and not by the clock, so equal start and end
        // values finish on the first counting call.
        if (nValue == (int)l->m_aData[28])
        {
            PostFinish(l);
            p->Remove();
        }
        break;
    }
    default: break;
    }
    return 1;
}

void GeneralLogics_Register()
{
    static const struct
    {
        // Sprites ask for a logic by this text, as the trail does with "AlphaTrailLogic", so a
        // changed name must be changed at its callers too.
        const char* pName;
        LogicFunction pfn;
    } s_aLogics[] = {
        {"AniCycle", AniCycle},
        {"DoNothing", DoNothing},
        {"FadeInDoNothing", FadeInDoNothing},
        {"AniCycleRemove", AniCycleRemove},
        {"DoNothingRemove", DoNothingRemove},
        {"AlphaCycle", AlphaCycle},
        {"FlyingObjectLogic", FlyingObjectLogic},
        {"DirectFlyingObjectLogic", DirectFlyingObjectLogic},
        {"AniAlphaForwardLogic", AniAlphaForwardLogic},
        {"AniAlphaForwardCustomLogic", AniAlphaForwardCustomLogic},
        {"AttentionFlashLogic", AttentionFlashLogic},
        {"AttentionContinueFlashLogic", AttentionContinueFlashLogic},
        {"FlashLogic", FlashLogic},
        {"TileFadeInLogic", TileFadeInLogic},
        {"GenericVekFuncBaseTXYLogic", GenericVekFuncBaseTXYLogic},
        {"AlphaTrailLogic", AlphaTrailLogic},
        {"FadeInOutSignLogic", FadeInOutSignLogic},
        {"PopupHintLogic", PopupHintLogic},
        {"PopupStaticHintLogic", PopupStaticHintLogic},
        {"PopupCursorHintLogic", PopupCursorHintLogic},
        {"PopupPartyHintLogic", PopupPartyHintLogic},
        {"MenuButtonLogic", MenuButtonLogic},
        {"DemolishCheatLogic", DemolishCheatLogic},
    };
    for (const auto& e : s_aLogics)
        SetGameLogic(e.pName, e.pfn);
}
