// The popup tip's sign and hint sprite on the play screen, the dialog's
// pointer arrow, and their logics.
#include <cstdio>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/presentation/LogicHelpers.h"
#include "game/core/PlayNeighbours.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayIds.h"
#include "game/talk/PopupTipState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/talk/TipMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"

namespace
{

const char* const kSignSet = "GAME_POPUPS_SIGN";
const char* const kHintSet = "GAME_POPUPS";
const int kSignX = 200;
// The sign's centre moves from this height to kSignY. The clip rectangle's top edge at 178 cuts
// off what lies above it, so the sign seems to come out from under that edge.
const int kSignStartY = 87;
const int kSignY = 287;
const RECT kSignClip = {0, 178, 1023, 767};
const int kSignZ = 2200;
const int kHintZ = 2120;
const int kArrowZ = 2210;
const int kButtonZ = 2220;
const int kButtonY = 335;
const int kOkX = 130;
const int kDisableX = 270;
const int kButtonFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const RECT kSignTextRect = {26, 36, 358, 115};

// Logic data slots.
const int kSlotStart = 0;
const int kSlotEnd = 1;
const int kSlotFromY = 2;
const int kSlotShownAt = 3;
const int kSlotSoundDone = 4;
// The arrow uses slots 2 to 4 for its own values. Sign and arrow each have their own logic data,
// so the shared numbers do not clash.
const int kSlotBobCountdown = 2;
const int kSlotBobPhase = 3;
const int kSlotBobCount = 4;
// Holds the tip number for the sign but the direction for the arrow.
const int kSlotTip = 15;

const LONG kDismissGuardMs = 650;
const LONG kArrowStepMs = 50;
const int kArrowSteps = 5;

// Arrow logic states.
const DWORD kArrowFadeIn = 18026;
const DWORD kArrowFadingIn = 18027;
const DWORD kArrowFadingOut = 18024;

CImage* FindImage(const char* pSet, int n)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImage(pSet, n) : nullptr;
}

// The tip's own window, in its first two data words.
void SetTipWindow(CLogic* l, LONG nFrom, LONG nLength)
{
    l->m_aData[kSlotStart] = nFrom;
    l->m_aData[kSlotEnd] = nFrom + nLength;
}

// nFrom belongs to the start of the window and nTo to its end, so 255 to 0 is a fade-in and 0 to
// 255 a fade-out.
int OverTipWindow(CLogic* l, int nFrom, int nTo)
{
    return Utils_ScaleToRange((int)l->m_aData[kSlotStart], (int)l->m_aData[kSlotEnd], nFrom, nTo,
                              (int)Now());
}

bool TipWindowEnded(CLogic* l)
{
    return Now() >= l->m_aData[kSlotEnd];
}

// 255 is invisible and 0 opaque. The value is cut to a byte, so it must lie in 0 to 255.
void SetAlpha(CDynamic* p, int nAlpha)
{
    p->SetAlphaValue((BYTE)nAlpha);
    p->SetDrawFlag(DRAWFLAG_ALPHA);
}

// A tip may show only in play.
bool OutsidePlay()
{
    return g_nPlaySubState != PLAYSUB_PLAY;
}

} // namespace

// ---- Placement -------------------------------------------------------------------

void CPopupTipState::GetSpritePos(int nDir, int hw, int hh, int& x, int& y)
{
    // A direction outside 1 to 9 leaves the point as it was, and the image is then centred on it.
    if (nDir < 1 || nDir > 9)
        return;
    int dx = 0, dy = 0;
    TipArrow_DirStep(nDir, dx, dy);
    x += dx * hw;
    y += dy * hh;
}

void CPopupTipState::GetArrowPos(int nDir, int hw, int hh, int& x, int& y)
{
    // The arrow points along its direction: its centre lies the other way.
    int dx = 0, dy = 0;
    // The opposite of GetSpritePos: with a step of (1, 0), a half width of 40 and x at 300, the
    // hint goes to 340 but the arrow to 260.
    TipArrow_DirStep(nDir, dx, dy);
    x -= dx * hw;
    y -= dy * hh;
}

// ---- The sign --------------------------------------------------------------------

bool CPopupTipState::DrawTipTextToSign(int nTip)
{
    // Frame 0 is the empty sign and frame 1 the one the sprite shows. All four images and the text
    // are checked before frame 1 is touched, so a failure leaves the old drawing whole.
    CImage* pBlank = FindImage(kSignSet, 0);
    CImage* pSign = FindImage(kSignSet, 1);
    CImage* pOk = FindImage("GAME_POPUPS_BUTTONS_OK", 1);
    CImage* pOff = FindImage("GAME_POPUPS_BUTTONS_DISABLE", 1);
    if (!pBlank || !pSign || !pOk || !pOff)
        return false;
    char szKey[32];
    std::snprintf(szKey, sizeof(szKey), "VIS_POPUP_TIP_%i", nTip);
    char szText[1024] = "";
    VekInfoLoadString(szKey, szText, (int)sizeof(szText), "");
    if (!szText[0])
        return false;
    // Wipes the text of the tip drawn before, since all signs share this one image.
    Utils_CopyImage(pSign, pBlank, true, true);
    // The buttons where the live ones will sit, with the sign at its place.
    const int nLeft = kSignX - pSign->GetHalfWidth();
    // Turns screen positions into positions within the sign image. With a half width of 192 the
    // sign's left edge is at 8, so the OK button is drawn at x 122 and the other at 262.
    const int y = pSign->GetHalfHeight() + kButtonY - kSignY;
    Utils_ImageToImageBlitTrans(pSign, pOk, kOkX - nLeft, y);
    Utils_ImageToImageBlitTrans(pSign, pOff, kOkX - nLeft + (kDisableX - kOkX), y);
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nHeight = 900;
    info.dwColour = 0x30200A;
    info.nOpacity = 255;
    info.nShadowOpacity = 0;
    RECT rc = kSignTextRect;
    return Utils_DrawVekTextToImage(pSign, szText, &rc, &info, 0);
}

bool CPopupTipState::DoSign(int nTip)
{
    // The drawing comes last because it changes the shared image. Tested earlier, it could
    // overwrite the text of a sign that is still up.
    if (nTip == 0 || g_StateMgr.ExistSaveState() || OutsidePlay() ||
        Utils_ExistSpriteID(POPUPTIP_SIGN_ID) || !DrawTipTextToSign(nTip))
        return false;
    // Added far off the screen; the START state of its logic gives it the real place and image.
    CSprite* pSign = g_Kel.GetDynamicMgr()->AddSprite(POPUPTIP_SIGN_ID, -999, -999, kSignZ,
                                                      "PopupTipSignLogic", 0);
    if (!pSign)
        return false;
    // Kept so that OnRestore can draw the same tip again.
    pSign->GetLogic()->m_aData[kSlotTip] = nTip;
    g_User.SetTipDisplayed(nTip);
    return true;
}

bool CPopupTipState::DoSprite(int nTip, int x, int y, int nDir)
{
    // The tip number is also the frame number in the hint set, so a tip without its own frame is
    // refused.
    CImage* pImage = FindImage(kHintSet, nTip);
    if (nTip == 0 || g_StateMgr.ExistSaveState() || OutsidePlay() || !pImage)
        return false;
    // Moves the centre by half the image, so that the hint lies beside the given point and not
    // over it.
    GetSpritePos(nDir, pImage->GetHalfWidth(), pImage->GetHalfHeight(), x, y);
    CSprite* pHint = g_Kel.GetDynamicMgr()->AddSprite(
        POPUPTIP_HINT_ID, x, y, kHintZ,
        nDir == POPUPTIP_DIR_CURSOR ? "PopupCursorHintLogic" : "PopupHintLogic", 0);
    if (!pHint)
        return false;
    pHint->SetImage(kHintSet, (unsigned long)nTip);
    // Its logic shows it.
    pHint->SetDrawFlag(DRAWFLAG_HIDDEN);
    Sounds_PopupTip();
    g_User.SetTipDisplayed(nTip);
    return true;
}

bool CPopupTipState::AddTipArrow(int x, int y, int nDir)
{
    char szSet[40];
    // Each direction has its own set: direction 4 uses GAME_POPUPS_ARROWS_DIR4.
    std::snprintf(szSet, sizeof(szSet), "GAME_POPUPS_ARROWS_DIR%i", nDir);
    CImage* pImage = FindImage(szSet, 1);
    if (!pImage)
        return false;
    GetArrowPos(nDir, pImage->GetHalfWidth(), pImage->GetHalfHeight(), x, y);
    CSprite* pArrow =
        g_Kel.GetDynamicMgr()->AddSprite(POPUPTIP_ARROW_ID, x, y, kArrowZ, "PopupTipArrowLogic", 0);
    if (!pArrow)
        return false;
    // The arrow's logic reads the direction back to know which way to bob.
    pArrow->GetLogic()->m_aData[kSlotTip] = nDir;
    pArrow->SetImage(szSet, 1);
    return true;
}

void CPopupTipState::RemoveSignInstant()
{
    // Sets the state and leaves the work to the sign's logic, whose REMOVE case also clears the
    // buttons and arrows.
    Utils_SetStateForSpriteID(POPUPTIP_SIGN_ID, POPUPTIP_SIGN_REMOVE);
}

void CPopupTipState::RemoveSignFade()
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* pSign = pMgr ? pMgr->GetSpriteFromID(POPUPTIP_SIGN_ID) : nullptr;
    if (!pSign || !pSign->GetLogic())
        return;
    const DWORD dwState = pSign->GetLogic()->GetState();
    // A sign already fading is left alone, as a second start would play the sound again and begin
    // the 500 ms anew.
    if (dwState != POPUPTIP_SIGN_FADEOUT && dwState != POPUPTIP_SIGN_FADING)
        pSign->GetLogic()->SetState(POPUPTIP_SIGN_FADEOUT);
}

bool CPopupTipState::OnRestore()
{
    // The text and the button pictures exist just as pixels drawn into the shared image, so they
    // are drawn again from the tip number kept in the logic.
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* pSign = pMgr ? pMgr->GetSpriteFromID(POPUPTIP_SIGN_ID) : nullptr;
    if (pSign && pSign->GetLogic())
        DrawTipTextToSign((int)pSign->GetLogic()->m_aData[kSlotTip]);
    return true;
}

bool CPopupTipState::OnScreenChange()
{
    return OnRestore();
}

// ---- The sign's buttons ------------------------------------------------------------

void PopupTip_RemoveArrows()
{
    // The arrow logic uses the sign's SHOWN and DISMISS states for itself; DISMISS starts the
    // arrow's own fade-out.
    if (g_Kel.IsValid())
        Utils_SetStateForSpriteID(POPUPTIP_ARROW_ID, POPUPTIP_SIGN_DISMISS);
}

void PopupTip_RemoveButtons()
{
    if (CVekGuiMgr* pGui = PlayState_GetVekGui())
    {
        pGui->RemoveControl(POPUPTIP_OK_ID);
        pGui->RemoveControl(POPUPTIP_DISABLE_ID);
    }
}

void PopupTip_AddButtons(bool bFade)
{
    CVekGuiMgr* pGui = PlayState_GetVekGui();
    if (!pGui)
        return;
    const struct
    {
        int nId, x, nCommand;
        const char* pSet;
    } kButtons[] = {
        {POPUPTIP_OK_ID, kOkX, PLAYCMD_POPUPTIPOK, "GAME_POPUPS_BUTTONS_OK"},
        {POPUPTIP_DISABLE_ID, kDisableX, PLAYCMD_POPUPTIPOFF, "GAME_POPUPS_BUTTONS_DISABLE"}};
    for (const auto& b : kButtons)
    {
        // The button is deleted here if Init or AddControl fails. Once added, it is left to the
        // GUI manager.
        auto* pButton = new CVekGuiKel32SpriteButtonCtrl;
        if (!pButton->Init(b.nId, b.x, kButtonY, kButtonZ, b.nCommand, &g_Kel, b.pSet,
                           kButtonFlags) ||
            !pGui->AddControl(pButton, true))
            delete pButton;
    }
    // Makes the new buttons invisible at once, so they do not flash up before the first step of
    // their fade.
    if (bFade)
        PopupTip_FadeButtons(255);
}

namespace
{

// The sprites of the sign's buttons that exist.
template <class F>
void ForButtons(F f)
{
    if (!PlayState_GetVekGui() || !g_Kel.IsValid())
        return;
    // Relies on the OK id being the lower one and on no other sprite having an id between the two.
    for (DWORD id = POPUPTIP_OK_ID; id <= POPUPTIP_DISABLE_ID; id++)
        if (CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(id))
            f(p);
}

} // namespace

void PopupTip_FadeButtons(int nAlpha)
{
    ForButtons([nAlpha](CSprite* p) { SetAlpha(p, nAlpha); });
}

void PopupTip_FadeInButtonsFinish()
{
    ForButtons(
        [](CSprite* p)
        {
            // Drops the alpha flag as well as the value, so the buttons are drawn normally again.
            p->SetAlphaValue(0);
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
        });
}

// ---- Logics ------------------------------------------------------------------------

int PopupTipSignLogic(CDynamic* pObj)
{
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    CSprite* p = dynamic_cast<CSprite*>(pObj);
    if (!l || !p)
        return 1;
    LONG* d = l->m_aData;
    // The usual path is START, SLIDE, SLIDING, SHOWN, DISMISS, FADING, REMOVE. FADEIN_BUTTONS is a
    // side entry that brings the buttons back and returns to SHOWN.
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetX(kSignX);
        p->SetY(kSignStartY);
        p->SetClipRect(kSignClip);
        p->SetImage(kSignSet, 1);
        d[kSlotShownAt] = Now();
        l->SetState(POPUPTIP_SIGN_SLIDE);
        break;
    case POPUPTIP_SIGN_SLIDE:
        d[kSlotFromY] = p->GetY();
        d[kSlotSoundDone] = 0;
        // The window begins 250 ms from now: at 10000 it runs from 10250 to 11000. The sign's
        // sound waits for that start too.
        SetTipWindow(l, Now() + 250, 750);
        l->SetState(POPUPTIP_SIGN_SLIDING);
        break;
    case POPUPTIP_SIGN_SLIDING:
        if (Now() >= d[kSlotStart] && !d[kSlotSoundDone])
        {
            Sounds_PopupTipSignSlideIn();
            d[kSlotSoundDone] = 1;
        }
        p->SetY(OverTipWindow(l, (int)d[kSlotFromY], kSignY));
        if (TipWindowEnded(l))
        {
            Sounds_PopupTipSignSlideStop();
            // The last frame usually falls after the window's end, so the final height is set
            // outright.
            p->SetY(kSignY);
            d[kSlotShownAt] = Now();
            // The live buttons come up exactly over the pictures that slid in with the sign.
            PopupTip_AddButtons(false);
            l->SetState(POPUPTIP_SIGN_SHOWN);
        }
        break;
    case POPUPTIP_SIGN_SHOWN:
        // For the first 650 ms nothing dismisses the sign, so a click meant for the game does not
        // close it unread. After that a click, the space key, a button or leaving play will do.
        if (Now() >= d[kSlotShownAt] + kDismissGuardMs &&
            (g_FrameInput.bLeftClick || plat::IsKeyDown(plat::kKeySpace) ||
             g_FrameInput.bGuiButtonClick || OutsidePlay()))
            l->SetState(POPUPTIP_SIGN_DISMISS);
        break;
    case POPUPTIP_SIGN_DISMISS:
    case POPUPTIP_SIGN_FADEOUT:
        PopupTip_RemoveArrows();
        SetTipWindow(l, Now(), 500);
        Sounds_PopupTipSignFadeOut();
        // The live buttons go as the fade begins; their pictures in the sign image fade along with
        // it.
        PopupTip_RemoveButtons();
        l->SetState(POPUPTIP_SIGN_FADING);
        break;
    case POPUPTIP_SIGN_FADING:
    {
        const int nAlpha = OverTipWindow(l, 0, 255);
        SetAlpha(p, nAlpha);
        PopupTip_FadeButtons(nAlpha);
        if (!TipWindowEnded(l))
            break;
        l->SetState(POPUPTIP_SIGN_REMOVE);
    }
        [[fallthrough]];
    // Can be entered directly through RemoveSignInstant, so it clears the buttons and arrows
    // itself instead of relying on the fade-out having done so.
    case POPUPTIP_SIGN_REMOVE:
        g_PlayScreen.dwLastTipTime = g_dwGameTime;
        pObj->Remove();
        PopupTip_RemoveButtons();
        PopupTip_RemoveArrows();
        break;
    case POPUPTIP_SIGN_FADEIN_BUTTONS:
        PopupTip_AddButtons(true);
        SetTipWindow(l, Now(), 300);
        l->SetState(POPUPTIP_SIGN_FADING_BUTTONS);
        break;
    case POPUPTIP_SIGN_FADING_BUTTONS:
        PopupTip_FadeButtons(OverTipWindow(l, 255, 0));
        if (TipWindowEnded(l))
        {
            PopupTip_FadeInButtonsFinish();
            // Starts the 650 ms guard again, now that the buttons have come back.
            d[kSlotShownAt] = Now();
            l->SetState(POPUPTIP_SIGN_SHOWN);
        }
        break;
    default: break;
    }
    return 1;
}

int PopupTipArrowLogic(CDynamic* pObj)
{
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    CSprite* p = dynamic_cast<CSprite*>(pObj);
    if (!l || !p)
        return 1;
    LONG* d = l->m_aData;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetFlag(OBJFLAG_NOHIT);
        p->SetAni("GAME_CYCLE100", false);
        // Invisible until its fade-in, which the time delay below holds back.
        SetAlpha(p, 255);
        l->SetTimeDelay(450);
        d[kSlotBobCountdown] = d[kSlotBobPhase] = d[kSlotBobCount] = 0;
        l->SetState(kArrowFadeIn);
        break;
    case kArrowFadeIn:
        SetTipWindow(l, Now(), 350);
        l->SetState(kArrowFadingIn);
        [[fallthrough]];
    case kArrowFadingIn:
        SetAlpha(p, OverTipWindow(l, 255, 0));
        if (TipWindowEnded(l))
        {
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(POPUPTIP_SIGN_SHOWN);
        }
        break;
    case POPUPTIP_SIGN_SHOWN:
    {
        p->UpdateAni();
        // The countdown starts at 0, so the first step comes at once and the next ones at least 50
        // ms apart. A slow frame gives one step, not several to catch up.
        d[kSlotBobCountdown] -= (LONG)g_dwDeltaTime;
        if (d[kSlotBobCountdown] > 0)
            break;
        d[kSlotBobCountdown] = kArrowStepMs;
        // Taken before the phase flips, so the sixth step still goes the old way. The arrow makes
        // six steps out, then six back, and ends where it began, about every 600 ms.
        const int nStep = d[kSlotBobPhase] ? -1 : 1;
        if (d[kSlotBobCount] >= kArrowSteps)
        {
            d[kSlotBobCount] = 0;
            d[kSlotBobPhase] = !d[kSlotBobPhase];
        }
        else
            d[kSlotBobCount]++;
        int dx = 0, dy = 0;
        TipArrow_DirStep((int)d[kSlotTip], dx, dy);
        p->SetX(p->GetX() + nStep * dx);
        p->SetY(p->GetY() + nStep * dy);
        break;
    }
    case POPUPTIP_SIGN_DISMISS:
        // Shorter than the sign's fade of 500 ms, so the arrow is normally gone before the sign's
        // REMOVE case asks for its removal again.
        SetTipWindow(l, Now(), 275);
        l->SetState(kArrowFadingOut);
        [[fallthrough]];
    case kArrowFadingOut:
        SetAlpha(p, OverTipWindow(l, 0, 255));
        if (TipWindowEnded(l))
            pObj->Remove();
        break;
    default: break;
    }
    return 1;
}
