/*
 * Logic functions for the sprites of a sign, written as small state machines that keep their
 * numbers in the logic's m_aData slots. The board leads: SignLogic drops it or fades it in, holds
 * it until g_SignMgr says the sign has ended, then fades it out and reports OnSignGone. The head,
 * the buttons and the rating stars look the board up by id and take place, alpha and draw flags
 * from it, while the blink follows the head by brand. Balloons ignore the board and watch
 * IsDoingConfetti instead.
 */
#include "game/talk/SignLogics.h"
#include "game/talk/TipMgr.h"

#include <cstdio>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/talk/SignBase.h"
#include "game/talk/SignMgr.h"
#include "game/core/Sounds.h"
#include "game/town/FrameGlobals.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncSimpVerticalBounceYFlip.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// Board slots.
const int kLandingY = 4;
// These are indexes into m_aData. Sprites have separate arrays, so one number can mean different
// things: 66 is a start time for the board and the balloons but a countdown for the blink.
const int kFallSoundPlayed = 27;
const int kLastSegment = 29;
const int kStart = 66;
const int kEnd = 67;
// Blink slots.
const int kParentBrand = 27;
const int kLastMood = 30;
const int kBlinkCountdown = 66;
// Rating slots.
const int kYOffset = 6;
const int kRated = 15;
const int kArrowsShown = 17;
const int kArrowTimer = 18;
// First of four slots, 50 to 53: left, top, right, bottom.
const int kRectLeft = 50;
// Balloon slots.
const int kTopY = 3;
const int kRiseStartY = 4;
// The fade slots, kCountdown and kPeriod are also used by the SignShower_ helpers on confetti, so
// the copies of these numbers in SignMgr.cpp must stay equal to them.
const int kFading = 15;
const int kFadeStart = 16;
const int kFadeEnd = 17;
const int kDrift = 18;
const int kCountdown = 68;
const int kPeriod = 69;

// Looked up by id on each call instead of kept as a pointer, so a logic that outlives the board
// gets nullptr, not a dangling sprite.
CSprite* Board()
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    return pMgr ? pMgr->GetSpriteFromID(SIGN_BOARD_ID) : nullptr;
}

int SignType()
{
    CSignBase* p = g_SignMgr.GetCurSign();
    return p ? p->GetType() : 0;
}

// With the talk tester active the fall sound is skipped, and FALLING and FADINGIN finish on their
// first run.
bool Tester()
{
    return SignPeople().IsTalkTesterActive();
}

// The cast gives delete the real type. Nulling the pointer turns a second call into a no-op, which
// is needed because landing and LOGICSTATE_REMOVE both come here.
void DeleteBounce(CLogic* l)
{
    delete static_cast<CVekFuncSimpVerticalBounceYFlip*>(l->m_pData1);
    l->m_pData1 = nullptr;
}

// Common end of the drop and the fade-in. SignRatingLogic takes no ratings until the board is in
// this state.
void Landed(CLogic* l)
{
    l->SetState(LOGICSTATE_SHOW);
    l->SetTimeDelay(200);
}

} // namespace

// Builds a curve from the board's present y to SIGN_LANDING_Y and hands it to the logic, which
// owns it from then on. With a null argument it returns false and leaves m_pData1 alone.
bool SetupBounceProjectile(CSprite* pBoard, CLogic* pLogic)
{
    if (!pBoard || !pLogic)
        return false;
    auto* pCurve = new CVekFuncSimpVerticalBounceYFlip;
    pCurve->Init(768, (int)g_dwGameTime + 400, 512, pBoard->GetY(), 0, 400000, 0, 800000,
                 SIGN_LANDING_Y, 150000, 4, 2);
    // Frees a curve left by an earlier setup. StartSign nulls m_pData1 on a new board, so the
    // first delete gets nullptr and not a stray value.
    delete static_cast<CVekFuncSimpVerticalBounceYFlip*>(pLogic->m_pData1);
    pLogic->m_pData1 = pCurve;
    return true;
}

// The draw flags are replaced as a whole, so a flag the child set itself is lost unless the parent
// has it too. A caller that wants to keep something must save it first or set it afterwards, as
// SignButtonLogic does with x.
void FollowParentSprite(CSprite* pParent, CSprite* pChild, int dx, int dy)
{
    if (!pParent || !pChild)
        return;
    pChild->SetX(pParent->GetX() + dx);
    pChild->SetY(pParent->GetY() + dy);
    pChild->SetAlphaValue(pParent->GetAlphaValue());
    pChild->SetDrawFlags(pParent->GetDrawFlags());
}

// The splash has a 500 ms span after its delay: at game time 10000 with a delay of 200 the slots
// hold 10200 and 10700. Returns nullptr when the manager, the sprite or its logic is missing.
CSprite* DoRatingSplash(int x, int y, DWORD dwDelay)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p = pMgr ? pMgr->AddSprite(EFFECT_SPRITE_ID, x, y, SIGN_SPLASH_DEPTH,
                                        "AniAlphaForwardCustomLogic", 0)
                      : nullptr;
    if (!p || !p->GetLogic())
        return nullptr;
    p->SetImage("GAME_HOUSES_SPLASH");
    p->SetAni("GAME_FORWARD100", 0);
    CLogic* l = p->GetLogic();
    l->SetTimeDelay(dwDelay);
    l->m_aData[kStart] = (LONG)(g_dwGameTime + dwDelay);
    l->m_aData[kEnd] = (LONG)(g_dwGameTime + dwDelay + 500);
    return p;
}

// Three splashes from left to right, 100 ms apart: a centre x of 512 gives 467 at once, 512 after
// 100 ms and 557 after 200 ms.
void DoButtonEnableSplash(CVekGuiCtrl* pCtrl)
{
    if (!pCtrl)
        return;
    for (int i = 0; i < 3; i++)
        DoRatingSplash(pCtrl->GetCenterX() - 45 + 45 * i, pCtrl->GetCenterY(), (DWORD)(100 * i));
}

// The left and top edges count as inside, the right and bottom ones do not: between 100 and 200, x
// 199 hits and x 200 misses.
bool IsClickInButton(CVekGuiCtrl* pCtrl)
{
    if (!pCtrl || !g_FrameInput.bRawLeftClick)
        return false;
    const RECT& rc = pCtrl->GetRect();
    return g_GameFrame.xCursor >= rc.left && g_GameFrame.xCursor < rc.right &&
           g_GameFrame.yCursor >= rc.top && g_GameFrame.yCursor < rc.bottom;
}

CSprite* AddTipArrowSprite(int x, int y, int nDirection, bool bFlag, DWORD dwDelay)
{
    return TipArrow_Add(x, y, nDirection, bFlag, dwDelay, SIGN_ARROW_DEPTH);
}

// The cursor is pushed right by 4 to 31 before scaling, so a count is reached earlier than by
// plain scaling, most of all near the right edge. With edges 0 and 270, x 90 becomes 103 and gives
// 2 stars, x 180 becomes 202 and gives 3.
int Sign_RatingStars(int nLeft, int nRight, int cx)
{
    int nShift = Utils_ScaleToRange(nLeft, nRight, 4, 31, cx);
    return Utils_ScaleToRange(nLeft, nRight, 1, 4, cx + nShift);
}

// A gift sign goes START, FADEIN, FADINGIN; other types go START, DROPSETUP, FALLING. Both ways
// meet in SHOW and leave through FADEOUT and FADINGOUT to SIGN_STATE_GONE. The setup states store
// times in the slots, and the states after them work from those times.
int SignLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CSignBase* pSign = g_SignMgr.GetCurSign();
    // With no sign to ask, the board goes at once, without OnSignGone and so without posting a
    // final command.
    if (!pSign)
    {
        DeleteBounce(l);
        p->Remove();
        return 0;
    }
    DWORD now = g_dwGameTime;
    // Read before the switch, so it does not see the curve that DROPSETUP installs; that case goes
    // back to l->m_pData1.
    auto* pCurve = static_cast<CVekFuncSimpVerticalBounceYFlip*>(l->m_pData1);
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        // Belongs with the LOGICSTATE_REMOVE case, which frees a curve still held when the board
        // is removed before it lands.
        p->SetFlag(OBJFLAG_REMOVENOTIFY);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->SetX(512);
        p->SetY(-600);
        p->SetImage(SIGN_IMAGESET, SIGN_WORK_IMAGE);
        if (pSign->GetType() == SIGN_GIFT)
        {
            l->SetState(LOGICSTATE_FADEIN);
            if (!Tester())
                l->SetTimeDelay(500);
        }
        else
            l->SetState(SIGN_STATE_DROPSETUP);
        break;
    case SIGN_STATE_DROPSETUP:
        pSign->AddGuiButtons();
        l->m_aData[kLandingY] = SIGN_LANDING_Y;
        l->m_aData[kStart] = (LONG)now;
        l->m_aData[kEnd] = (LONG)(now + 2500);
        l->m_aData[kFallSoundPlayed] = 0;
        SetupBounceProjectile(p, l);
        // Storing the starting segment keeps the first FALLING run from taking it for a change.
        l->m_aData[kLastSegment] =
            static_cast<CVekFuncSimpVerticalBounceYFlip*>(l->m_pData1)->GetSegment((int)now);
        l->SetState(SIGN_STATE_FALLING);
        break;
    case SIGN_STATE_FALLING:
    {
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        bool bTester = Tester();
        // This state runs many times during the drop; the flag lets the sounds start once.
        if (!l->m_aData[kFallSoundPlayed] && now >= (DWORD)l->m_aData[kStart] && !bTester)
        {
            l->m_aData[kFallSoundPlayed] = 1;
            Sounds_SignFall();
            pSign->PlayFallSound();
        }
        if (pCurve)
        {
            int x = p->GetX(), y = p->GetY();
            pCurve->GetPos((int)now, x, y);
            p->SetY(y);
            int nSeg = pCurve->GetSegment((int)now);
            // Sounds go with a change of segment, not with the runs inside one. Entering segment 2
            // docks the sign, but silently if y is not yet above 0.
            if (nSeg > 0 && nSeg != (int)l->m_aData[kLastSegment])
            {
                l->m_aData[kLastSegment] = nSeg;
                if (nSeg == 2 && y > 0)
                    Sounds_SignDock();
            }
        }
        // The drop ends by the clock, 2500 ms after DROPSETUP, not by asking the curve. Y is then
        // set exactly, because the head, buttons and stars are placed relative to it.
        if (now >= (DWORD)l->m_aData[kEnd] || bTester)
        {
            p->SetY(SIGN_LANDING_Y);
            // The music goes down to 25 here; the action for SIGNCMD_REPLAY brings it back to 100.
            if (pSign->GetType() == SIGN_PASS && !bTester)
            {
                Sounds_SignConfettiAppear();
                Sounds_ScaleMusicTrackVolume(25, 3000);
            }
            if (pSign->GetType() == SIGN_END && !bTester)
                Sounds_SignRatingsAppear();
            Landed(l);
            DeleteBounce(l);
        }
        break;
    }
    case LOGICSTATE_FADEIN:
        pSign->AddGuiButtons();
        p->SetY(SIGN_LANDING_Y);
        // The drop's sound flag and time slots are reused, this time for a 1000 ms fade at the
        // landing place.
        l->m_aData[kFallSoundPlayed] = 0;
        l->m_aData[kStart] = (LONG)now;
        l->m_aData[kEnd] = (LONG)(now + 1000);
        l->SetState(LOGICSTATE_FADINGIN);
        break;
    case LOGICSTATE_FADINGIN:
    {
        if (now < (DWORD)l->m_aData[kStart])
            break;
        bool bTester = Tester();
        if (!l->m_aData[kFallSoundPlayed] && !bTester)
        {
            l->m_aData[kFallSoundPlayed] = 1;
            pSign->PlayFallSound();
        }
        if (now >= (DWORD)l->m_aData[kEnd] || bTester)
        {
            // Alpha drawing must be off once the board is solid: the head copies the flag, and the
            // blink removes itself when it sees it there.
            p->SetAlphaValue(0);
            p->ClearDrawFlag(DRAWFLAG_ALPHA | DRAWFLAG_HIDDEN);
            Landed(l);
        }
        else
        {
            // Alpha counts transparency here: 255 is invisible and 0 solid, so fading in runs
            // downwards. After 500 of the 1000 ms it is about 127.
            p->SetAlphaValue((BYTE)Utils_ScaleToRange((int)l->m_aData[kStart],
                                                      (int)l->m_aData[kEnd], 255, 0, (int)now));
            p->SetDrawFlag(DRAWFLAG_ALPHA);
            p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        }
        break;
    }
    case LOGICSTATE_SHOW:
        // A click anywhere continues an intro sign. The board itself stays in SHOW until the
        // manager drops its active flag.
        if (pSign->GetType() == SIGN_INTRO && g_FrameInput.bLeftClick)
            PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)SIGNCMD_INTRO_CONTINUE, 0);
        // EndSign clears the flag but keeps the sign object, which the fade-out still needs
        // because a missing sign removes the board at once.
        if (!g_SignMgr.IsSignActive())
            l->SetState(LOGICSTATE_FADEOUT);
        break;
    case LOGICSTATE_FADEOUT:
        l->m_aData[kStart] = (LONG)now;
        l->m_aData[kEnd] = (LONG)(now + SIGN_FADEOUT_MS);
        l->SetState(LOGICSTATE_FADINGOUT);
        Sounds_SignConfettiAppear_FadeOut();
        Sounds_SignRatingsAppear_FadeOut();
        break;
    case LOGICSTATE_FADINGOUT:
        p->SetAlphaValue((BYTE)Utils_ScaleToRange((int)l->m_aData[kStart], (int)l->m_aData[kEnd], 0,
                                                  255, (int)now));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        // OnSignGone posts the stored final command, so it goes out after the fade.
        // SIGN_STATE_GONE has no case here, which keeps a further run from reporting twice.
        if (now >= (DWORD)l->m_aData[kEnd])
        {
            g_SignMgr.OnSignGone();
            p->Remove();
            l->SetState(SIGN_STATE_GONE);
        }
        break;
    case LOGICSTATE_REMOVE: DeleteBounce(l); break;
    default: break;
    }
    return 1;
}

// Chooses the head's image once, then follows the board: landed at (512, 315), it puts the head at
// (682, 276). Without a board the head removes itself, so the board has to be added first.
int SignPersonLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CSprite* pBoard = Board();
    if (!pBoard)
    {
        p->Remove();
        return 0;
    }
    if (l->GetState() == LOGICSTATE_START)
    {
        if (SignType() == SIGN_END)
            p->SetImage(CLevelMgr::GetAgent(g_Level.Chosen.nTrack), 0);
        else
            SignPeople().SetImageForSprite(p);
        CSprite* pBlink = g_Kel.GetDynamicMgr()->AddSprite(SIGN_BLINK_ID, 0, 0, SIGN_BLINK_DEPTH,
                                                           "SignPersonBlinkLogic", 0);
        // The state is still START here, so the setup is tried again on the next run.
        if (!pBlink || !pBlink->GetLogic())
            return 0;
        // The blink gets a brand, not a pointer. Once this head is gone the lookup finds nothing
        // and the blink removes itself.
        pBlink->GetLogic()->m_aData[kParentBrand] = (LONG)p->GetBrand();
        l->SetState(LOGICSTATE_SHOW);
    }
    FollowParentSprite(pBoard, p, 170, -39);
    return 0;
}

// Alternates between WAIT, which hides the closed eyes and sets a random delay of 2000 to 4000 ms,
// and SHOW, which draws them until a countdown of 85 to 135 ms runs out.
int SignPersonBlinkLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CSprite* pParent = g_Kel.GetDynamicMgr()->GetSpriteFromBrand((DWORD)l->m_aData[kParentBrand]);
    if (!pParent)
    {
        p->Remove();
        return 0;
    }
    switch (l->GetState())
    {
    // -1 stands for no mood yet, so the first SHOW loads an image.
    case LOGICSTATE_START: l->m_aData[kLastMood] = -1; [[fallthrough]];
    case LOGICSTATE_WAIT:
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        l->SetTimeDelay((DWORD)Vek_GetRandom(2000, 4000));
        l->m_aData[kBlinkCountdown] = Vek_GetRandom(85, 135);
        l->SetState(LOGICSTATE_SHOW);
        break;
    case LOGICSTATE_SHOW:
    {
        int nMood = SignPeople().GetMood();
        if (nMood != (int)l->m_aData[kLastMood])
        {
            if (SignType() == SIGN_END)
            {
                char szSet[64];
                std::snprintf(szSet, sizeof(szSet), "%s_BLINKS",
                              CLevelMgr::GetAgent(g_Level.Chosen.nTrack));
                p->SetImage(szSet, 0);
            }
            else
                SignPeople().SetBlinkImageForSprite(p);
            l->m_aData[kLastMood] = nMood;
        }
        // The timer changes a DWORD in place while the slot is a LONG, so the value goes through a
        // local and is stored back below.
        DWORD dwCount = (DWORD)l->m_aData[kBlinkCountdown];
        if (Utils_UpdateCountdownTimer(dwCount, 0, g_dwDeltaTime))
        {
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            l->SetState(LOGICSTATE_WAIT);
        }
        else
            p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        l->m_aData[kBlinkCountdown] = (LONG)dwCount;
        break;
    }
    default: break;
    }
    int dx = 0, dy = 0;
    SignPeople().GetBlinkCoordAdj(dx, dy);
    p->SetX(pParent->GetX() + dx);
    p->SetY(pParent->GetY() + dy);
    // These checks come after the switch so that they override what it made visible. The head's
    // alpha flag is copied from the board and means a fade is running.
    if (!pParent->GetLogic() || pParent->GetLogic()->GetState() != LOGICSTATE_SHOW)
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
    if (pParent->IsDrawFlagSet(DRAWFLAG_ALPHA))
        p->Remove();
    return 0;
}

// Sprite and GUI control share one id, and this logic moves both with the board.
int SignButtonLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CSprite* pBoard = Board();
    CVekGuiMgr* pGui = Sign_GetVekGui();
    if (!pBoard || pBoard->IsFlagSet(OBJFLAG_REMOVE))
    {
        p->Remove();
        // The control's Term clears this logic's pointer and removes the sprite.
        if (pGui)
            pGui->RemoveControl((int)p->GetID());
        return 0;
    }
    if (l->GetState() == LOGICSTATE_START)
    {
        l->SetState(LOGICSTATE_SHOW);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
    }
    // FollowParentSprite would centre the button on the board, so its own x is saved and put back.
    // The y is 215 below the board's, 530 once it has landed.
    int x = p->GetX();
    FollowParentSprite(pBoard, p, 0, 215);
    p->SetX(x);
    // Moves the clickable area along with the picture; otherwise it would stay behind while the
    // board drops.
    if (pGui)
        if (CVekGuiCtrl* pCtrl = pGui->GetControlFromID((int)p->GetID()))
            pCtrl->SetCenter(p->GetX(), p->GetY(), true);
    return 0;
}

// The image index doubles as the number of stars shown, with 0 for none. Hovering previews a count
// and a click fixes it.
int SignRatingLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CSprite* pBoard = Board();
    if (!pBoard)
        return 0;
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetImage("GAME_SIGNS_RATINGS_STARS", 0);
        // Measured once, at the place the stars have on a landed board. An image 300 wide at x 512
        // gives edges 368 and 656, 6 inside the picture on both sides.
        if (CImage* pImage = p->GetImage())
        {
            l->m_aData[kRectLeft] = p->GetX() - pImage->GetWidth() / 2 + 6;
            l->m_aData[kRectLeft + 1] = p->GetY() - pImage->GetHeight() / 2;
            l->m_aData[kRectLeft + 2] = p->GetX() - pImage->GetWidth() / 2 + pImage->GetWidth() - 6;
            l->m_aData[kRectLeft + 3] = p->GetY() - pImage->GetHeight() / 2 + pImage->GetHeight();
        }
        l->m_aData[kRated] = l->m_aData[16] = l->m_aData[kArrowsShown] = 0;
        l->m_aData[kArrowTimer] = l->m_aData[19] = 0;
        // The stars are created where they belong on a landed board, and the difference is kept.
        // Created at y 400 they get 85, so a board at y 100 carries them at 185.
        l->m_aData[kYOffset] = p->GetY() - SIGN_LANDING_Y;
        l->SetState(LOGICSTATE_SHOW);
    }
    if (l->GetState() == LOGICSTATE_SHOW)
    {
        // Up to level 10, two arrows appear from both sides after more than 2000 ms of summed
        // frame time, and the flag stops them from being added again.
        if (g_Level.Chosen.nLevel <= 10 && !l->m_aData[kArrowsShown])
        {
            l->m_aData[kArrowTimer] += (LONG)g_dwDeltaTime;
            if (l->m_aData[kArrowTimer] > 2000)
            {
                AddTipArrowSprite(391, 460, 6, true, 0);
                AddTipArrowSprite(672, 460, 4, true, 0);
                l->m_aData[kArrowsShown] = 1;
            }
        }
        if (Sign_GetVekGui())
        {
            bool bInside = Utils_IsPointInSprite(p, g_GameFrame.xCursor, g_GameFrame.yCursor, 0, 0);
            bool bGoOn = true;
            // A given rating stays, wherever the cursor goes. A click on the stars clears it and
            // runs on into the code below, so that same click sets the new rating.
            if (l->m_aData[kRated])
            {
                bGoOn = bInside && g_FrameInput.bLeftClick;
                if (bGoOn)
                    l->m_aData[kRated] = 0;
            }
            // The stored edges fit a landed board, so no rating is taken while it falls or fades.
            CLogic* pBoardLogic = pBoard->GetLogic();
            if (bGoOn && pBoardLogic && pBoardLogic->GetState() == LOGICSTATE_SHOW)
            {
                if (!bInside)
                {
                    if (p->GetImageIndex() > 0)
                        Sounds_StarRating(0);
                    p->SetImage(0);
                }
                else
                {
                    int nStars =
                        Sign_RatingStars((int)l->m_aData[kRectLeft], (int)l->m_aData[kRectLeft + 2],
                                         g_GameFrame.xCursor);
                    if (nStars != p->GetImageIndex())
                        Sounds_StarRating(nStars);
                    p->SetImage(nStars);
                    if (g_FrameInput.bLeftClick)
                    {
                        l->m_aData[kRated] = 1;
                        Sounds_StarRated();
                        DoRatingSplash(g_GameFrame.xCursor, g_GameFrame.yCursor, 0);
                    }
                }
            }
        }
    }
    p->SetY(pBoard->GetY() + (int)l->m_aData[kYOffset]);
    DWORD dwFlags = pBoard->GetDrawFlags();
    // Copied flags alone would show the stars while the board is still at or above the top edge.
    if (pBoard->GetY() <= 0)
        dwFlags |= DRAWFLAG_HIDDEN;
    p->SetDrawFlags(dwFlags);
    p->SetAlphaValue(pBoard->GetAlphaValue());
    return 0;
}

// Same cycle as SignConfettiLogic but upwards: START places the balloon below y 768, DROPSETUP
// picks times and heights, and FALLING lifts it. At the top it starts over while the confetti
// lasts.
int SignBalloonLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    DWORD now = g_dwGameTime;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetY(768 + Vek_GetRandom(125, 300));
        l->m_aData[kFading] = 0;
        l->m_aData[kDrift] = 0;
        if (!g_SignMgr.IsDoingConfetti())
        {
            p->Remove();
            return 0;
        }
        l->SetState(SIGN_STATE_DROPSETUP);
        break;
    case SIGN_STATE_DROPSETUP:
        l->m_aData[kStart] = (LONG)now;
        l->m_aData[kEnd] = (LONG)(now + Vek_GetRandom(2500, 5500));
        l->m_aData[kRiseStartY] = p->GetY();
        l->m_aData[kTopY] = Vek_GetRandom(-150, -250);
        l->m_aData[kPeriod] = l->m_aData[kCountdown] = Vek_GetRandom(50, 80);
        l->SetState(SIGN_STATE_FALLING);
        break;
    case SIGN_STATE_FALLING:
    {
        SignShower_StartFadeIfEnded(l);
        if (now < (DWORD)l->m_aData[kEnd])
        {
            p->SetY(Utils_ScaleToRange((int)l->m_aData[kStart], (int)l->m_aData[kEnd],
                                       (int)l->m_aData[kRiseStartY], (int)l->m_aData[kTopY],
                                       (int)now));
            SignShower_StepImage(p, l);
            int nDir = (int)l->m_aData[kDrift];
            // No direction is chosen yet at 0: a run has a 30% chance to pick 6 (right) or 4
            // (left). After that a run has a 50% chance to move one more pixel the same way, until
            // START resets it.
            if (Vek_GetRandom(1, 100) <= (nDir ? 50 : 30))
            {
                if (!nDir)
                    nDir = Vek_GetRandom(1, 100) <= 50 ? 6 : 4;
                p->SetX(p->GetX() + (nDir == 6 ? 1 : -1));
                l->m_aData[kDrift] = nDir;
            }
        }
        else
        {
            // Returning here skips SignShower_Fade, which would otherwise work on a removed
            // sprite.
            if (!g_SignMgr.IsDoingConfetti())
            {
                p->Remove();
                return 0;
            }
            l->SetState(LOGICSTATE_START);
        }
        break;
    }
    default: break;
    }
    SignShower_Fade(p, l);
    return 0;
}

// The kFading test keeps later runs from pushing the 500 ms window forward, which would stop the
// fade from ending.
void SignShower_StartFadeIfEnded(CLogic* l)
{
    if (g_SignMgr.IsDoingConfetti() || l->m_aData[kFading])
        return;
    l->m_aData[kFading] = 1;
    l->m_aData[kFadeStart] = (LONG)g_dwGameTime;
    l->m_aData[kFadeEnd] = (LONG)(g_dwGameTime + 500);
}

void SignShower_StepImage(CSprite* p, CLogic* l)
{
    DWORD dwCount = (DWORD)l->m_aData[kCountdown];
    // When the countdown runs out it is reloaded with kPeriod, so a piece keeps its own flipping
    // speed for the whole trip.
    if (Utils_UpdateCountdownTimer(dwCount, (DWORD)l->m_aData[kPeriod], g_dwDeltaTime))
        p->IncImage();
    l->m_aData[kCountdown] = (LONG)dwCount;
}

// Does nothing until SignShower_StartFadeIfEnded has set the window. Alpha then climbs from 0 to
// 255, which is invisible, and the sprite is removed.
void SignShower_Fade(CSprite* p, CLogic* l)
{
    if (!l->m_aData[kFading])
        return;
    p->SetAlphaValue((BYTE)Utils_ScaleToRange(
        (int)l->m_aData[kFadeStart], (int)l->m_aData[kFadeEnd], 0, 255, (int)g_dwGameTime));
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    if (g_dwGameTime >= (DWORD)l->m_aData[kFadeEnd])
        p->Remove();
}

// The names must match the strings given to AddSprite, here and in SignMgr.cpp, where the confetti
// and star burst logics are defined.
void SignLogics_Register()
{
    SetGameLogic("SignLogic", SignLogic);
    SetGameLogic("SignPersonLogic", SignPersonLogic);
    SetGameLogic("SignPersonBlinkLogic", SignPersonBlinkLogic);
    SetGameLogic("SignButtonLogic", SignButtonLogic);
    SetGameLogic("SignRatingLogic", SignRatingLogic);
    SetGameLogic("SignBalloonLogic", SignBalloonLogic);
    SetGameLogic("SignConfettiLogic", SignConfettiLogic);
    SetGameLogic("SignStarBurstLogic", SignStarBurstLogic);
}
