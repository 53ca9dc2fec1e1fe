/*
 * Shows buttons, radio controls and sliders through the sprite engine, sizing each from the first
 * image of its set. Init resolves the set, gives the base class a rectangle and keeps the engine
 * pointers only once that has worked. Draw then turns the control's state into a frame and either
 * adds a tile or updates a sprite. Sprites are remembered by brand and looked up before use, so
 * one that has gone reads as null. A sprite button also shares its flags and its address with a
 * logic function that runs the fades.
 */
#include "lib/VekGui/VekGuiKel32Ctrl.h"

#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"

namespace
{

const char* const kClickSound = "GAME_BUTTONCLICK";
const char* const kGrowSound = "GAME_BUTTONGROW";

// Null for a missing engine, name or image manager, which lets the Init overloads taking a name
// fail before they touch the control.
CImageSet* FindSet(CKel* pKel, const char* pszSet)
{
    return pKel && pszSet && pKel->GetImageMgr() ? pKel->GetImageMgr()->GetImageSet(pszSet)
                                                 : nullptr;
}

// The first image's size; false without engine, set or first image.
bool FirstImageSize(CKel* pKel, CImageSet* pSet, int* w, int* h)
{
    CImage* pImage = pKel && pSet ? pSet->GetFirstImage() : nullptr;
    if (!pImage)
        return false;
    *w = pImage->GetWidth();
    *h = pImage->GetHeight();
    return true;
}

// Exactly w x h pixels around (x, y).
RECT CenteredRect(int x, int y, int w, int h)
{
    // The edges are inclusive, hence the - 1: x = 100 and w = 40 give left 80 and right 119. An
    // odd size keeps x in the middle, w = 5 at x = 10 running from 8 to 12.
    RECT rc;
    rc.left = x - w / 2;
    rc.top = y - h / 2;
    rc.right = rc.left + w - 1;
    rc.bottom = rc.top + h - 1;
    return rc;
}

// Adds nothing when the engine, set or tile manager is missing, so a button can still be drawn
// after Clear.
void AddTile(CKel* pKel, CImageSet* pSet, int nFrame, int x, int y)
{
    if (pKel && pSet && pKel->GetFixedMgr())
        pKel->GetFixedMgr()->AddTile(x, y, pSet, nFrame, 0);
}

bool PlaySound(CKel* pKel, const char* pszName)
{
    if (pKel && pKel->GetSoundMgr())
        pKel->GetSoundMgr()->PlaySound(pszName);
    return true;
}

// The look of a button: pressed, then hilited or lit by flashing, then
// normal; disabled over all.
int ButtonFrame(const CVekGuiCtrl& c, bool bDown)
{
    int nFrame = VEKGUI_FRAME_NORMAL;
    if (bDown)
        nFrame = VEKGUI_FRAME_PRESSED;
    else if (c.IsHilited() || c.IsFlashingHilite())
        nFrame = VEKGUI_FRAME_HILITED;
    return c.IsDisabled() ? VEKGUI_FRAME_DISABLED : nFrame;
}

// Click and hover sounds of the buttons: the hover sound only with
// VEKGUI_HOVERSOUND.
bool PlayButtonSound(const CVekGuiCtrl& c, CKel* pKel, int nKind)
{
    if (!pKel)
        return false;
    if (nKind == VEKGUI_SOUND_HOVER)
    {
        if (c.IsFlagSet(VEKGUI_HOVERSOUND))
            PlaySound(pKel, kGrowSound);
        return true;
    }
    return PlaySound(pKel, kClickSound);
}

// Finds a sprite again from its brand, 0 meaning that none was made. A result also proves that
// pKel and its dynamic manager exist, which the Term methods rely on when they call Remove.
CDynamic* FindByBrand(CKel* pKel, DWORD dwBrand)
{
    if (!pKel || !dwBrand || !pKel->IsValid() || !pKel->GetDynamicMgr())
        return nullptr;
    return pKel->GetDynamicMgr()->GetDynamicFromBrand(dwBrand);
}

} // namespace

// ---- Button ----------------------------------------------------------------------------

CVekGuiKel32ButtonCtrl::CVekGuiKel32ButtonCtrl() : m_pKel(nullptr), m_pImageSet(nullptr) {}

bool CVekGuiKel32ButtonCtrl::Init(int nID, int x, int y, int nCommand, CKel* pKel, CImageSet* pSet,
                                  int nSound, int nFlags)
{
    int w, h;
    if (!FirstImageSize(pKel, pSet, &w, &h) ||
        !CVekGuiButtonCtrl::Init(nID, CenteredRect(x, y, w, h), nCommand, nSound, nFlags))
        return false;
    m_pKel = pKel;
    m_pImageSet = pSet;
    return true;
}

bool CVekGuiKel32ButtonCtrl::Init(int nID, int x, int y, int nCommand, CKel* pKel,
                                  const char* pszSet, int nSound, int nFlags)
{
    CImageSet* pSet = FindSet(pKel, pszSet);
    return pSet && Init(nID, x, y, nCommand, pKel, pSet, nSound, nFlags);
}

void CVekGuiKel32ButtonCtrl::Term()
{
    Clear();
}

void CVekGuiKel32ButtonCtrl::Clear()
{
    CVekGuiButtonCtrl::Clear();
    m_pKel = nullptr;
    m_pImageSet = nullptr;
}

int CVekGuiKel32ButtonCtrl::GetFrame() const
{
    return ButtonFrame(*this, IsPressed());
}

bool CVekGuiKel32ButtonCtrl::Draw()
{
    // A press ends the flashing, so that it is not still running once the button is released.
    if (IsPressed())
        ClearFlashing();
    AddTile(m_pKel, m_pImageSet, GetFrame(), m_nCenterX, m_nCenterY);
    return true;
}

bool CVekGuiKel32ButtonCtrl::PlayGuiSound(int nKind)
{
    return PlayButtonSound(*this, m_pKel, nKind);
}

// ---- Check or radio control ------------------------------------------------------------

CVekGuiKel32RadioCtrl::CVekGuiKel32RadioCtrl() : m_pKel(nullptr), m_pImageSet(nullptr) {}

bool CVekGuiKel32RadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel,
                                 CImageSet* pSet, int nSound, int nFlags)
{
    int w, h;
    if (!FirstImageSize(pKel, pSet, &w, &h) ||
        !CVekGuiRadioCtrl::Init(nID, CenteredRect(x, y, w, h), nOffCommand, nOnCommand, nSound,
                                nFlags))
        return false;
    m_pKel = pKel;
    m_pImageSet = pSet;
    return true;
}

bool CVekGuiKel32RadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel,
                                 const char* pszSet, int nSound, int nFlags)
{
    CImageSet* pSet = FindSet(pKel, pszSet);
    return pSet && Init(nID, x, y, nOffCommand, nOnCommand, pKel, pSet, nSound, nFlags);
}

void CVekGuiKel32RadioCtrl::Term()
{
    Clear();
}

void CVekGuiKel32RadioCtrl::Clear()
{
    CVekGuiRadioCtrl::Clear();
    m_pKel = nullptr;
    m_pImageSet = nullptr;
}

int CVekGuiKel32RadioCtrl::GetFrame() const
{
    // The on state takes the place of the press: a control that is on shows the pressed frame with
    // no button held, and a hilite shows only while it is off.
    return ButtonFrame(*this, m_nState != 0);
}

bool CVekGuiKel32RadioCtrl::Draw()
{
    if (m_nState)
        ClearFlashing();
    AddTile(m_pKel, m_pImageSet, GetFrame(), m_nCenterX, m_nCenterY);
    return true;
}

bool CVekGuiKel32RadioCtrl::PlayGuiSound(int nKind)
{
    // Other kinds are accepted in silence, whatever VEKGUI_HOVERSOUND says.
    if (nKind != VEKGUI_SOUND_CLICK)
        return true;
    return m_pKel && PlaySound(m_pKel, kClickSound);
}

// ---- Slider ----------------------------------------------------------------------------

CVekGuiKel32SliderCtrl::CVekGuiKel32SliderCtrl()
    : m_pKel(nullptr), m_pImageSet(nullptr), m_pThumbSprite(nullptr), m_dwThumbBrand(0),
      m_nTrackX(0), m_nTrackY(0), m_bDrawTrack(false)
{
}

// Needed here because the base destructor can no longer reach this override, and the thumb sprite
// would stay behind.
CVekGuiKel32SliderCtrl::~CVekGuiKel32SliderCtrl()
{
    CVekGuiKel32SliderCtrl::Term();
}

bool CVekGuiKel32SliderCtrl::Init(int nID, int nPressCommand, int nChangeCommand,
                                  int nReleaseCommand, CKel* pKel, CImageSet* pSet, int x1, int y1,
                                  int x2, int y2, int nMin, int nMax, int nValue, int nTrackX,
                                  int nTrackY, bool bDrawTrack, WindowRef hWnd, int nSound,
                                  int nFlags)
{
    int w, h;
    if (!FirstImageSize(pKel, pSet, &w, &h))
        return false;
    // Around the whole track, whichever way it runs: a reversed track still
    // takes the pointer.
    RECT rc;
    // Half a thumb is added past each end so that the thumb can be taken at its extremes. With x1
    // = 200, x2 = 100 and w = 20 the rectangle runs from 90 to 210.
    rc.left = (x1 < x2 ? x1 : x2) - w / 2;
    rc.right = (x1 < x2 ? x2 : x1) + w / 2;
    rc.top = (y1 < y2 ? y1 : y2) - h / 2;
    rc.bottom = (y1 < y2 ? y2 : y1) + h / 2;
    if (!CVekGuiSliderCtrl::Init(nID, rc, nPressCommand, nChangeCommand, nReleaseCommand, x1, y1,
                                 x2, y2, nMin, nMax, nValue, w, h, hWnd, nSound, nFlags))
        return false;
    m_pKel = pKel;
    m_pImageSet = pSet;
    m_nTrackX = nTrackX;
    m_nTrackY = nTrackY;
    m_bDrawTrack = bDrawTrack;
    return true;
}

bool CVekGuiKel32SliderCtrl::Init(int nID, int nPressCommand, int nChangeCommand,
                                  int nReleaseCommand, CKel* pKel, const char* pszSet, int x1,
                                  int y1, int x2, int y2, int nMin, int nMax, int nValue,
                                  int nTrackX, int nTrackY, bool bDrawTrack, WindowRef hWnd,
                                  int nSound, int nFlags)
{
    CImageSet* pSet = FindSet(pKel, pszSet);
    return pSet && Init(nID, nPressCommand, nChangeCommand, nReleaseCommand, pKel, pSet, x1, y1, x2,
                        y2, nMin, nMax, nValue, nTrackX, nTrackY, bDrawTrack, hWnd, nSound, nFlags);
}

CDynamic* CVekGuiKel32SliderCtrl::GetThumbSprite() const
{
    return FindByBrand(m_pKel, m_dwThumbBrand);
}

void CVekGuiKel32SliderCtrl::Term()
{
    // The sprite has to go before Clear, which wipes the brand and engine needed to find it. A
    // second Term finds brand 0 and removes nothing.
    if (CDynamic* pThumb = GetThumbSprite())
        m_pKel->GetDynamicMgr()->Remove(pThumb);
    Clear();
}

void CVekGuiKel32SliderCtrl::Clear()
{
    CVekGuiSliderCtrl::Clear();
    m_pKel = nullptr;
    m_pImageSet = nullptr;
    m_pThumbSprite = nullptr;
    m_dwThumbBrand = 0;
    m_nTrackX = m_nTrackY = 0;
    m_bDrawTrack = false;
}

bool CVekGuiKel32SliderCtrl::Draw()
{
    if (!m_pKel || !m_pImageSet)
        return true;
    if (m_bDrawTrack)
    {
        // The track goes in before the thumb, which is to lie over it.
        AddTile(m_pKel, m_pImageSet, VEKGUI_FRAME_PRESSED, m_nTrackX, m_nTrackY);
        AddTile(m_pKel, m_pImageSet, VEKGUI_FRAME_NORMAL, m_nThumbX, m_nThumbY);
        return true;
    }
    if (CDynamic* pThumb = GetThumbSprite())
    {
        pThumb->SetX(m_nThumbX);
        pThumb->SetY(m_nThumbY);
        return true;
    }
    // Reached on the first Draw, and again if the sprite has gone since. When no sprite can be
    // made the brand stays as it was, so the next Draw tries again.
    CDynamicMgr* pMgr = m_pKel->GetDynamicMgr();
    CSprite* pSprite = pMgr ? pMgr->AddSprite(0, m_nThumbX, m_nThumbY, 0, "DoNothing", 0) : nullptr;
    if (pSprite)
    {
        pSprite->SetImage(m_pImageSet, VEKGUI_FRAME_NORMAL);
        m_pThumbSprite = pSprite;
        m_dwThumbBrand = pSprite->GetBrand();
    }
    return true;
}

bool CVekGuiKel32SliderCtrl::PlayGuiSound(int)
{
    return false;
}

// ---- Sprite button ---------------------------------------------------------------------

CVekGuiKel32SpriteButtonCtrl::CVekGuiKel32SpriteButtonCtrl()
    : m_pKel(nullptr), m_pImageSet(nullptr), m_dwSpriteBrand(0)
{
}

CVekGuiKel32SpriteButtonCtrl::~CVekGuiKel32SpriteButtonCtrl()
{
    CVekGuiKel32SpriteButtonCtrl::Term();
}

// Shared by the Init overloads: sets up the base, then adds a sprite run by the named logic. The
// members are set only once the sprite exists, so a failure leaves a fresh control with brand 0
// and nothing to look up.
bool CVekGuiKel32SpriteButtonCtrl::Create(int nID, int x, int y, int z, int nCommand, CKel* pKel,
                                          CImageSet* pSet, const char* pszLogic, int nFlags)
{
    int w, h;
    if (!FirstImageSize(pKel, pSet, &w, &h) ||
        !CVekGuiButtonCtrl::Init(nID, CenteredRect(x, y, w, h), nCommand, 0, nFlags))
        return false;
    CDynamicMgr* pMgr = pKel->GetDynamicMgr();
    CSprite* pSprite = pMgr ? pMgr->AddSprite((DWORD)nID, x, y, z, pszLogic, 0) : nullptr;
    if (!pSprite)
        return false;
    pSprite->SetImage(pSet, (unsigned long)pSet->GetFirstImageIndex());
    m_pKel = pKel;
    m_pImageSet = pSet;
    m_dwSpriteBrand = pSprite->GetBrand();
    // The logic finds its control through m_pData1. From here on the control must not go away
    // without Term, which takes the address back.
    pSprite->GetLogic()->m_pData1 = this;
    return true;
}

bool CVekGuiKel32SpriteButtonCtrl::Init(int nID, int x, int y, int z, int nCommand, CKel* pKel,
                                        CImageSet* pSet, int nFlags)
{
    // Registered once in the engine's registry, the first time a sprite
    // button needs it.
    if (pKel && pKel->GetLogicMgr() && !CLogicMgr::Find(pKel, VEKGUI_SPRITEBUTTON_LOGIC))
        pKel->GetLogicMgr()->AddLogic(&VekGui_SpriteButtonLogic, VEKGUI_SPRITEBUTTON_LOGIC, 0);
    // The logic is passed by name, so it has to be registered before this call.
    if (!Create(nID, x, y, z, nCommand, pKel, pSet, VEKGUI_SPRITEBUTTON_LOGIC, nFlags))
        return false;
    // Hidden at once, since the fade begins only when the logic first runs; until then the button
    // could show fully drawn.
    if (IsFlagSet(VEKGUI_FADEIN))
        if (CDynamic* pSprite = GetSprite())
            pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
    return true;
}

bool CVekGuiKel32SpriteButtonCtrl::Init(int nID, int x, int y, int z, int nCommand, CKel* pKel,
                                        const char* pszSet, int nFlags)
{
    CImageSet* pSet = FindSet(pKel, pszSet);
    return pSet && Init(nID, x, y, z, nCommand, pKel, pSet, nFlags);
}

// Create still puts this control in the logic's m_pData1, so the caller's function can find it
// there and has to cope with null after Term.
bool CVekGuiKel32SpriteButtonCtrl::Init(int nID, int x, int y, int z, int nCommand, CKel* pKel,
                                        const char* pszSet, char* pszLogic, int nFlags)
{
    CImageSet* pSet = FindSet(pKel, pszSet);
    return pSet && Create(nID, x, y, z, nCommand, pKel, pSet, pszLogic, nFlags);
}

CDynamic* CVekGuiKel32SpriteButtonCtrl::GetSprite() const
{
    return FindByBrand(m_pKel, m_dwSpriteBrand);
}

void CVekGuiKel32SpriteButtonCtrl::Term()
{
    if (CDynamic* pSprite = GetSprite())
    {
        // Cleared only if the address is still this control's, so one stored by someone else
        // survives. It comes before Remove in case the logic still runs on a sprite that is
        // leaving; it then sees null and returns.
        if (CLogic* pLogic = pSprite->GetLogic())
            if (pLogic->m_pData1 == this)
                pLogic->m_pData1 = nullptr;
        m_pKel->GetDynamicMgr()->Remove(pSprite);
    }
    Clear();
}

void CVekGuiKel32SpriteButtonCtrl::Clear()
{
    CVekGuiButtonCtrl::Clear();
    m_pKel = nullptr;
    m_pImageSet = nullptr;
    m_dwSpriteBrand = 0;
}

int CVekGuiKel32SpriteButtonCtrl::GetFrame() const
{
    return ButtonFrame(*this, IsPressed());
}

bool CVekGuiKel32SpriteButtonCtrl::Draw()
{
    if (IsPressed())
        ClearFlashing();
    // The brand came from AddSprite, so the object is a CSprite and the cast holds. Only the image
    // changes here; place and fading are left to the logic.
    CSprite* pSprite = static_cast<CSprite*>(GetSprite());
    if (pSprite && m_pImageSet)
        pSprite->SetImage(m_pImageSet, (unsigned long)GetFrame());
    return true;
}

bool CVekGuiKel32SpriteButtonCtrl::PlayGuiSound(int nKind)
{
    return PlayButtonSound(*this, m_pKel, nKind);
}

// ---- The sprite button's logic ---------------------------------------------------------

int VekGui_ScaleToRange(int nStart, int nEnd, int nFrom, int nTo, int t)
{
    // Values outside the range are clamped, so a time before or after a fade gives its end value.
    // Equal ends are settled here too: each t then meets one of the two checks, and no zero span
    // reaches the division.
    if (t <= nStart)
        return nFrom;
    if (t >= nEnd)
        return nTo;
    const int64_t span = nEnd > nStart ? (int64_t)nEnd - nStart : (int64_t)nStart - nEnd;
    const int64_t d = (int64_t)t - (nStart < nEnd ? nStart : nEnd);
    if (span == 0)
        return nTo;
    if (nFrom < nTo)
        return (int)(nFrom + d * ((int64_t)nTo - nFrom) / span);
    // The division rounds towards nFrom in both directions. With 1000 to 1650 mapped onto 255 to
    // 0, t = 1325 gives 255 - 127 = 128; mapped onto 0 to 255 it gives 127.
    return (int)(nFrom - ((int64_t)nFrom - nTo) * d / span);
}

namespace
{

// State 0 is treated as idle. Done has no case of its own in the switch, so a faded button stays
// hidden and untouched until its control is removed.
enum
{
    kStateDone = 5,
    kStateFadingIn = 10,
    kStateFadingOut = 11,
    kStateIdle = 15,
};

const LONG kFadeMs = 650;
const LONG kFadeOutWait = 250;

} // namespace

int VekGui_SpriteButtonLogic(CDynamic* pObj)
{
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pLogic || pObj->IsFlagSet(OBJFLAG_REMOVE) || !pLogic->m_pData1)
        return 1;
    CVekGuiKel32SpriteButtonCtrl* pCtrl =
        static_cast<CVekGuiKel32SpriteButtonCtrl*>(pLogic->m_pData1);
    const LONG now = (LONG)CKelObj::GetTime();
    // Kept in the logic's own data and used by reference, so the times last from one run to the
    // next.
    LONG& start = pLogic->m_aData[0];
    LONG& end = pLogic->m_aData[1];
    switch (pLogic->GetState())
    {
    case 0:
    case kStateIdle:
        pLogic->SetState(kStateIdle);
        // The sprite follows its control's centre only while idle; a fade leaves it where it was.
        pObj->SetX(pCtrl->GetCenterX());
        pObj->SetY(pCtrl->GetCenterY());
        if (pCtrl->IsFlagSet(VEKGUI_FADEIN))
        {
            // The flag is a request, taken back as the fade starts so that it runs once. If both
            // flags are set the fade-in goes first, and the fade-out waits for the return to idle.
            pCtrl->ClearFlag(VEKGUI_FADEIN);
            pObj->SetDrawFlag(DRAWFLAG_HIDDEN);
            start = now;
            end = now + kFadeMs;
            pLogic->SetState(kStateFadingIn);
        }
        else if (pCtrl->IsFlagSet(VEKGUI_FADEOUT))
        {
            pCtrl->ClearFlag(VEKGUI_FADEOUT);
            // Asked for at 5000, the fade runs from 5250 to 5900. A run during the wait would
            // still get alpha 0, because the scaling returns its first value up to start.
            start = now + kFadeOutWait;
            end = start + kFadeMs;
            pLogic->SetState(kStateFadingOut);
            pLogic->SetTimeDelay((DWORD)kFadeOutWait);
        }
        break;
    case kStateFadingIn:
        if (now < end)
        {
            // Alpha counts down as the button appears: 255 is unseen, 0 solid. After 130 ms the
            // value is 255 - 51 = 204. It is set before the hidden flag is cleared, so the sprite
            // does not show solid first.
            pObj->SetAlphaValue((BYTE)VekGui_ScaleToRange(start, end, 255, 0, now));
            pObj->SetDrawFlag(DRAWFLAG_ALPHA);
            pObj->ClearDrawFlag(DRAWFLAG_HIDDEN);
        }
        else
        {
            pObj->ClearDrawFlag(DRAWFLAG_ALPHA | DRAWFLAG_HIDDEN);
            pLogic->SetState(kStateIdle);
        }
        break;
    case kStateFadingOut:
        if (now < end)
        {
            pObj->SetAlphaValue((BYTE)VekGui_ScaleToRange(start, end, 0, 255, now));
            pObj->SetDrawFlag(DRAWFLAG_ALPHA);
            pObj->ClearDrawFlag(DRAWFLAG_HIDDEN);
        }
        else
        {
            // CVekGuiMgr::Update picks up this flag and removes the control; if the manager owns
            // it, the control is deleted and its destructor takes the sprite away. Hiding the
            // sprite covers the time until then.
            pCtrl->SetFlag(VEKGUI_REMOVE);
            pObj->SetDrawFlag(DRAWFLAG_HIDDEN);
            pLogic->SetState(kStateDone);
        }
        break;
    default: break;
    }
    return 1;
}
