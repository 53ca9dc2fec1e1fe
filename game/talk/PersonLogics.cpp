// The advisor's three sprite logics: the portrait, its eye blink and the
// speech bubble. The portrait carries its person (logic data pointer 1) and
// the brands of the other two; they carry the portrait's brand and go when
// it has gone.
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/LogicHelpers.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/talk/SignMgr.h"
#include "game/core/Sounds.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// Bubble state entered after a fade-out. The bubble stays hidden here until IsReallyTalking is
// false, so the same talk cannot open it a second time.
const DWORD kLeftEarly = 11;
const DWORD kFadeOutRun = LOGICSTATE_FADINGOUT;

// Data slots.
const int kSlotBubble = 0;   // portrait: the bubble's brand
const int kSlotBlink = 1;    // portrait: the blink's brand
const int kSlotPortrait = 0; // bubble and blink: the portrait's brand
const int kSlotClicks = 2;   // bubble
const int kSlotSound = 3;    // bubble: the fade's sound played
const int kSlotMood = 4;     // blink: the mood shown
const int kSlotLength = 5;   // blink: ms of the blink left

// Undoes both hiding and fading. Alpha counts as transparency here, so 0 is fully visible.
void Show(CSprite* p)
{
    p->ClearDrawFlag(DRAWFLAG_HIDDEN | DRAWFLAG_ALPHA);
    p->SetAlphaValue(0);
}

// The portrait of a bubble or blink, null when it has gone.
CSprite* PortraitOf(CLogic* l)
{
    // The brand is looked up again on each call instead of keeping a sprite pointer, so a deleted
    // portrait gives null and not a dangling pointer.
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    CSprite* p = pMgr ? pMgr->GetSpriteFromBrand((DWORD)l->m_aData[kSlotPortrait]) : nullptr;
    return p && !p->IsBeingRemoved() && p->GetLogic() && p->GetLogic()->m_pData1 ? p : nullptr;
}

CPerson* PersonOf(CSprite* pPortrait)
{
    // Expects a portrait that came through PortraitOf, which has already checked its logic and its
    // person pointer.
    return static_cast<CPerson*>(pPortrait->GetLogic()->m_pData1);
}

// Adds the bubble or blink of a portrait.
CSprite* AddPart(CSprite* pPortrait, DWORD dwId, int x, int y, int z, const char* pLogic)
{
    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(dwId, x, y, z, pLogic, 0);
    if (!p || !p->GetLogic())
        return nullptr;
    // The part starts hidden, and its own logic decides when it appears.
    p->SetDrawFlag(DRAWFLAG_HIDDEN);
    p->GetLogic()->m_aData[kSlotPortrait] = (LONG)pPortrait->GetBrand();
    // The person is copied here, but the bubble and blink logics read it through the portrait, so
    // they stop using it once the portrait is gone.
    p->GetLogic()->m_pData1 = pPortrait->GetLogic()->m_pData1;
    return p;
}

bool Removing(CDynamic* pObj)
{
    // The object must have a logic, as it is read without a test. A logic already in the REMOVE
    // state counts as going too.
    return pObj->IsBeingRemoved() || pObj->GetLogic()->GetState() == LOGICSTATE_REMOVE;
}

// The portrait of a bubble or blink that runs this frame; null when it is
// going, or has lost its portrait and goes now.
CSprite* PartPortrait(CDynamic* pObj)
{
    if (Removing(pObj))
        return nullptr;
    CSprite* pPortrait = PortraitOf(pObj->GetLogic());
    if (!pPortrait)
        pObj->Remove();
    return pPortrait;
}

} // namespace

// Returns false and leaves the sprite where it is when the bubble size has no position.
bool SetCoordForBubbleSize(CSprite* pSprite, CPerson* pPerson)
{
    int x = 0, y = 0;
    if (!pSprite || !pPerson || !Person_BubblePos(pPerson->GetTalkBubbleSize(), x, y))
        return false;
    pSprite->SetX(x);
    pSprite->SetY(y);
    return true;
}

bool SetBubbleImageSet(CSprite* pSprite, CPerson* pPerson)
{
    const char* pSet = pPerson ? Person_BubbleSet(pPerson->GetTalkBubbleSize()) : nullptr;
    return pSprite && pSet && pSprite->SetImage(pSet, 1);
}

bool SetBlinkImage(CSprite* pSprite, CPerson* pPerson)
{
    return pPerson && pPerson->SetBlinkImageForSprite(pSprite);
}

int PersonLogic(CDynamic* pObj)
{
    // The portrait goes START, WAIT, SHOW, FADEOUT and back to WAIT, driven by IsAppear. A glober
    // goes straight from START to SHOW and stays there.
    if (Removing(pObj))
        return 1;
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CPerson* pPerson = static_cast<CPerson*>(l->m_pData1);
    if (!pPerson)
    {
        p->Remove();
        return 1;
    }
    switch (l->GetState())
    {
    case LOGICSTATE_START:
    {
        Hide(p);
        // On failure the state stays START, so the next call tries again. The parts are added
        // after this test, so retries do not pile up bubbles and blinks.
        if (!pPerson->SetImageForSprite(p))
            return 1;
        int dx = 0, dy = 0;
        CPerson::GetBlinkCoordAdj(dx, dy);
        // The bubble can be added at 0, 0 because its logic sets the real position before each
        // fade-in. The blink gets its final place here, as an offset from the portrait.
        CSprite* pBubble =
            AddPart(p, pPerson->GetBubbleID(), 0, 0, PERSON_BUBBLE_Z, "PersonBubbleLogic");
        CSprite* pBlink = AddPart(p, pPerson->GetBlinkID(), p->GetX() + dx, p->GetY() + dy,
                                  PERSON_BLINK_Z, "PersonBlinkLogic");
        // A part that could not be made leaves brand 0, and the portrait runs on without it.
        l->m_aData[kSlotBubble] = pBubble ? (LONG)pBubble->GetBrand() : 0;
        l->m_aData[kSlotBlink] = pBlink ? (LONG)pBlink->GetBrand() : 0;
        if (pPerson->IsGlober())
        {
            l->SetState(LOGICSTATE_SHOW);
            return 1;
        }
        l->SetState(LOGICSTATE_WAIT);
    }
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(p);
        if (pPerson->IsAppear())
        {
            Sounds_PersonAppear();
            l->SetState(LOGICSTATE_SHOW);
        }
        break;
    case LOGICSTATE_SHOW:
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        // A glober never leaves by this test. For the others the image is set again on each call
        // while they stay.
        if (!pPerson->IsAppear() && !pPerson->IsGlober())
        {
            Sounds_PersonLeave();
            l->SetState(LOGICSTATE_FADEOUT);
        }
        else
            pPerson->SetImageForSprite(p);
        break;
    case LOGICSTATE_FADEOUT:
        // The fade lasts 200 ms. The fall-through runs its first step in this same call.
        SetWindow(l, Now(), Now() + 200);
        l->SetState(kFadeOutRun);
        [[fallthrough]];
    case kFadeOutRun:
        if (!WindowEnded(l))
            Fade(p, l, false);
        else
        {
            // Show resets the alpha left by the fade, then Hide takes the sprite off the screen.
            // Without the reset the next SHOW, which clears just the hidden flag, would bring back
            // a faded portrait.
            Show(p);
            Hide(p);
            l->SetState(LOGICSTATE_WAIT);
        }
        break;
    default: break;
    }
    return 1;
}

int PersonBubbleLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CSprite* pPortrait = PartPortrait(pObj);
    if (!pPortrait)
        return 1;
    CPerson* pPerson = PersonOf(pPortrait);
    // No bubble while a sign is up: it would stand beside or behind it.
    const bool bTalking = pPerson->IsTalking() && !g_SignMgr.GetCurSign();
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        Hide(p);
        l->m_aData[kSlotClicks] = 0;
        l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(p);
        if (bTalking)
        {
            SetBubbleImageSet(p, pPerson);
            SetCoordForBubbleSize(p, pPerson);
            l->SetState(LOGICSTATE_FADEIN);
        }
        break;
    // Gives a changed bubble its new image and place and fades it in again. Whether the person
    // still talks is checked later, in FADINGIN.
    case PERSON_BUBBLE_REFRESH:
        SetBubbleImageSet(p, pPerson);
        SetCoordForBubbleSize(p, pPerson);
        l->SetState(LOGICSTATE_FADEIN);
        break;
    case LOGICSTATE_FADEIN:
    {
        // The window is tied to the start of the talk, not to this call. If the talk began 100 ms
        // ago, 100 of the 250 ms are already used; if it begins later, the bubble stays hidden
        // until then.
        int nStart = (int)pPerson->GetTalkStartTime();
        SetWindow(l, nStart, nStart + 250);
        l->m_aData[kSlotSound] = 0;
        l->SetState(LOGICSTATE_FADINGIN);
    }
        [[fallthrough]];
    case LOGICSTATE_FADINGIN:
        if (Now() < (int)l->m_aData[LOGIC_WINDOW_START])
        {
            Hide(p);
            break;
        }
        // The slot is cleared in FADEIN, so the sound plays once per fade-in and not on each
        // frame.
        if (!l->m_aData[kSlotSound])
        {
            Sounds_TextBubbleAppear();
            l->m_aData[kSlotSound] = 1;
        }
        if (!bTalking)
        {
            Hide(p);
            l->SetState(LOGICSTATE_WAIT);
        }
        else if (!WindowEnded(l))
            Fade(p, l, true);
        else
        {
            Show(p);
            l->m_aData[kSlotClicks] = 0;
            l->SetState(LOGICSTATE_SHOW);
        }
        break;
    case LOGICSTATE_SHOW:
    {
        // A talk that has ended sends the bubble to WAIT, which hides it without a fade.
        if (!pPerson->IsTalking())
        {
            l->SetState(LOGICSTATE_WAIT);
            break;
        }
        // The talk still runs here, so a sign must have come up, and the bubble fades out for it.
        if (!bTalking)
        {
            l->SetState(LOGICSTATE_FADEOUT);
            break;
        }
        // The click rule always concerns the mayor (or guide).
        if (g_FrameInput.bRawLeftClick && g_Person.GetTalkCurTime() > 2000)
            l->m_aData[kSlotClicks]++;
        // The count is kept, so a click made while IsNoStopTalking holds still takes effect once
        // that ends.
        if (l->m_aData[kSlotClicks] > 0 && !g_Person.IsNoStopTalking())
            g_Person.DoTalkClick();
        // The bubble starts to leave 300 ms before the talk stops: a stop at 5000 gives 4700. A
        // stop time of 300 or less is used as it is, because the unsigned subtraction would wrap
        // round.
        DWORD dwStop = pPerson->GetTalkStopTime();
        if (Now() >= (int)(dwStop > 300 ? dwStop - 300 : dwStop))
            l->SetState(LOGICSTATE_FADEOUT);
        break;
    }
    case LOGICSTATE_FADEOUT:
        l->m_aData[kSlotClicks] = 0;
        // The talk may have ended since SHOW asked for the fade, so the length and the sound are
        // chosen by what holds now.
        SetWindow(l, Now(), Now() + (pPerson->IsTalking() ? 400 : 200));
        if (pPerson->IsTalking())
            Sounds_TextBubbleLeave();
        else
            Sounds_TextBubbleDismiss();
        l->SetState(kFadeOutRun);
        [[fallthrough]];
    case kFadeOutRun:
        if (!WindowEnded(l))
            Fade(p, l, false);
        else
        {
            Show(p);
            Hide(p);
            // WAIT would fade the bubble in again if the talk were still running, so it passes
            // through kLeftEarly first.
            l->SetState(kLeftEarly);
        }
        break;
    case kLeftEarly:
        if (!pPerson->IsReallyTalking())
            l->SetState(LOGICSTATE_WAIT);
        break;
    default: break;
    }
    return 1;
}

int PersonBlinkLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    CSprite* pPortrait = PartPortrait(pObj);
    if (!pPortrait)
        return 1;
    CPerson* pPerson = PersonOf(pPortrait);
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        // Differs from any mood of 0 or more, so the first SHOW sets the image.
        l->m_aData[kSlotMood] = -1;
        l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(p);
        // The pause between blinks is the logic's time delay. The state moves on at once, and the
        // blink's length is drawn here too.
        l->SetTimeDelay((DWORD)Vek_GetRandom(1500, 3500));
        l->m_aData[kSlotLength] = Vek_GetRandom(100, 175);
        l->SetState(LOGICSTATE_SHOW);
        break;
    case LOGICSTATE_SHOW:
        // If the image cannot be set, the old mood stays in the slot and the next call tries
        // again.
        if (l->m_aData[kSlotMood] != pPerson->GetMood() && pPerson->SetBlinkImageForSprite(p))
            l->m_aData[kSlotMood] = pPerson->GetMood();
        // The frame's time is taken off before the test. With 120 ms and frames of 16 ms the blink
        // shows for seven frames and is hidden on the eighth, at -8.
        l->m_aData[kSlotLength] -= (LONG)g_dwDeltaTime;
        if (l->m_aData[kSlotLength] > 0)
            p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        else
        {
            Hide(p);
            l->SetState(LOGICSTATE_WAIT);
        }
        break;
    default: break;
    }
    // Runs after the switch so that it overrides it: no eye is drawn over a portrait that is
    // hidden or fading.
    if (pPortrait->GetLogic()->GetState() != LOGICSTATE_SHOW)
        Hide(p);
    return 1;
}

void Person_Register()
{
    g_pfnUserFindTopic = [](const char* pTopic) { return g_TalkMgr.FindTopic(pTopic) != nullptr; };
    // These names must match the strings given to AddPart and AddSprite, which pick a logic by its
    // name.
    SetGameLogic("PersonLogic", PersonLogic);
    SetGameLogic("PersonBubbleLogic", PersonBubbleLogic);
    SetGameLogic("PersonBlinkLogic", PersonBlinkLogic);
}
