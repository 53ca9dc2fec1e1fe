/*
 * Paints three kinds of dialog control into the back page with the drawer lent by
 * CMessageBoxState, so they show only while a dialog has one set. The button and the radio control
 * choose a frame and hand it to DrawKeepingBackground, which saves the pixels underneath on the
 * first draw and restores them on later ones. The save is dropped when a control is initialised,
 * terminated, cleared or destroyed, and when the dialog raises its reset flag; each of these ends
 * in ReleaseSave. The slider has no save and draws over what is there.
 */
#include "game/core/MessageBoxCtrls.h"

#include "MacUtils/DDraw/DDraw.h"
#include "cpp/MessageBoxDraw.h"
#include "game/core/MessageBoxState.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

namespace
{

CDirectSurf* BackSurface(CKel* pKel)
{
    // Any link of the chain may be missing; the null is handed on to the end, so the caller has a
    // single result to test.
    CPageMgr* pPages = pKel && pKel->IsValid() ? pKel->GetPageMgr() : nullptr;
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    return pBack ? pBack->GetSurface() : nullptr;
}

// Takes the pointer by reference and nulls it, so a second release, as when Term is followed by
// the destructor, finds nothing to do.
void ReleaseSave(CKel* pKel, CDirectSurf*& pSave)
{
    if (!pSave)
        return;
    CDirectDrawMgr* pMgr = pKel ? pKel->GetDirectDrawMgr() : nullptr;
    if (pMgr)
        pMgr->RemoveSurface(pSave); // deletes it
    else
        delete pSave;
    pSave = nullptr;
}

// Puts the kept pixels back, or keeps the pixels under the frame's picture;
// then draws the picture. A dialog's drawer is needed.
// The point the control was placed at: its rectangle's corner plus half the
// size of its set's first image (the base's centre rounds down for even
// sizes, and a widened click area moves it).
void PlacedCentre(const RECT& rc, CImageSet* pSet, int* cx, int* cy)
{
    // Without a first image the rectangle gives the size, with its right and bottom edges counted
    // as inside: left 100 and right 130 make a width of 31 and a centre of 115.
    CImage* pFirst = pSet ? pSet->GetFirstImage() : nullptr;
    const int w = pFirst ? pFirst->GetWidth() : rc.right - rc.left + 1;
    const int h = pFirst ? pFirst->GetHeight() : rc.bottom - rc.top + 1;
    *cx = rc.left + w / 2;
    *cy = rc.top + h / 2;
}

// The save is taken before the picture covers the page and stays in the caller's pSave for the
// next call. If no surface can be made, the picture is drawn all the same and the next call tries
// again.
bool DrawKeepingBackground(CKel* pKel, CImageSet* pSet, int nFrame, const RECT& rcCtrl,
                           CDirectSurf*& pSave)
{
    int cx, cy;
    PlacedCentre(rcCtrl, pSet, &cx, &cy);
    CMessageBoxDrawVekFontKel32* pDraw = CMessageBoxState::GetMBDraw();
    CDirectSurf* pBack = BackSurface(pKel);
    // A save of another depth or on a lost surface is of no use for restoring; once dropped here,
    // it is taken afresh further down in the same call.
    if (pSave && (!pBack || pSave->GetDepth() != pBack->GetDepth() || pSave->IsLost()))
        ReleaseSave(pKel, pSave);
    if (!pKel || !pSet || !pDraw || !pBack)
        return false;
    CImage* pImage = pSet->GetImage(nFrame);
    if (!pImage)
        return false;
    if (pSave)
        pDraw->CopyByCenter(cx, cy, pSave);
    else if (CDirectDrawMgr* pMgr = pKel->GetDirectDrawMgr())
    {
        const int w = pImage->GetWidth(), h = pImage->GetHeight();
        pSave = pMgr->AddSystemMemorySurface(w, h, 0, 0, DIRECTSURF_NOCOLORKEY);
        if (pSave)
        {
            pSave->SetSrcColorKey(CImageMgr::GetSourceColorKey());
            // The full width is added to the left edge, so odd sizes keep their last column: cx
            // 100 and w 5 give columns 98 to 102, with the right edge 103 outside.
            RECT rc = {cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
            pSave->BltFast(0, 0, pBack, &rc, DDBLTFAST_WAIT);
        }
    }
    return pDraw->DrawByCenter(cx, cy, pSet, nFrame);
}

} // namespace

// ---- Button -----------------------------------------------------------------

CMessageBoxButtonCtrl::CMessageBoxButtonCtrl() : m_pBackgroundSave(nullptr) {}

CMessageBoxButtonCtrl::~CMessageBoxButtonCtrl()
{
    ResetBackgroudSave();
}

bool CMessageBoxButtonCtrl::Init(int nID, int x, int y, int nCommand, CKel* pKel, CImageSet* pSet,
                                 int nSound, int nFlags)
{
    // Released before the base gets the new pKel, because ReleaseSave looks for the surface
    // manager through the m_pKel the save was made with.
    ResetBackgroudSave();
    return CVekGuiKel32ButtonCtrl::Init(nID, x, y, nCommand, pKel, pSet, nSound, nFlags);
}

bool CMessageBoxButtonCtrl::Init(int nID, int x, int y, int nCommand, CKel* pKel,
                                 const char* pszSet, int nSound, int nFlags)
{
    ResetBackgroudSave();
    return CVekGuiKel32ButtonCtrl::Init(nID, x, y, nCommand, pKel, pszSet, nSound, nFlags);
}

void CMessageBoxButtonCtrl::ResetBackgroudSave()
{
    ReleaseSave(m_pKel, m_pBackgroundSave);
}

void CMessageBoxButtonCtrl::Term()
{
    // ReleaseSave reads m_pKel, so it has to run before the base's Term gets at the members.
    ResetBackgroudSave();
    CVekGuiKel32ButtonCtrl::Term();
}

void CMessageBoxButtonCtrl::Clear()
{
    ResetBackgroudSave();
    CVekGuiKel32ButtonCtrl::Clear();
}

bool CMessageBoxButtonCtrl::Draw()
{
    // The flashing ends before GetFrame is asked, so the frame is chosen with the flash already
    // off.
    if (IsPressed())
        ClearFlashing();
    const int nFrame = GetFrame();
    // The dialog has repainted the page and the kept pixels no longer match it; with the save
    // gone, this draw takes new ones.
    if (CMessageBoxState::GetResetControlBackgrounds())
        ResetBackgroudSave();
    return DrawKeepingBackground(m_pKel, m_pImageSet, nFrame, m_rcRect, m_pBackgroundSave);
}

// ---- Check or radio control -------------------------------------------------

CMessageBoxRadioCtrl::CMessageBoxRadioCtrl() : m_pBackgroundSave(nullptr) {}

CMessageBoxRadioCtrl::~CMessageBoxRadioCtrl()
{
    ResetBackgroudSave();
}

bool CMessageBoxRadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel,
                                CImageSet* pSet, int nSound, int nFlags)
{
    ResetBackgroudSave();
    return CVekGuiKel32RadioCtrl::Init(nID, x, y, nOffCommand, nOnCommand, pKel, pSet, nSound,
                                       nFlags);
}

bool CMessageBoxRadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel,
                                const char* pszSet, int nSound, int nFlags)
{
    ResetBackgroudSave();
    return CVekGuiKel32RadioCtrl::Init(nID, x, y, nOffCommand, nOnCommand, pKel, pszSet, nSound,
                                       nFlags);
}

void CMessageBoxRadioCtrl::ResetBackgroudSave()
{
    ReleaseSave(m_pKel, m_pBackgroundSave);
}

void CMessageBoxRadioCtrl::Term()
{
    ResetBackgroudSave();
    CVekGuiKel32RadioCtrl::Term();
}

void CMessageBoxRadioCtrl::Clear()
{
    ResetBackgroudSave();
    CVekGuiKel32RadioCtrl::Clear();
}

bool CMessageBoxRadioCtrl::Draw()
{
    // Later tests win over earlier ones: a control both checked and disabled gets the disabled
    // frame, though its flashing has been ended on the way.
    int nFrame = VEKGUI_FRAME_NORMAL;
    if (m_nState)
    {
        nFrame = VEKGUI_FRAME_PRESSED;
        ClearFlashing();
    }
    else if (IsFlashingHilite())
        nFrame = VEKGUI_FRAME_HILITED;
    if (IsDisabled())
        nFrame = VEKGUI_FRAME_DISABLED;
    if (CMessageBoxState::GetResetControlBackgrounds())
        ResetBackgroudSave();
    return DrawKeepingBackground(m_pKel, m_pImageSet, nFrame, m_rcRect, m_pBackgroundSave);
}

// ---- Slider -----------------------------------------------------------------

bool CMessageBoxSliderCtrl::Draw()
{
    CMessageBoxDrawVekFontKel32* pDraw = CMessageBoxState::GetMBDraw();
    if (!m_pKel || !m_pImageSet || !pDraw)
        return false;
    // The track goes first because the thumb lies on top of it; the result is that of the thumb
    // alone.
    if (m_bDrawTrack)
        pDraw->DrawByCenter(m_nTrackX, m_nTrackY, m_pImageSet, VEKGUI_FRAME_PRESSED);
    return pDraw->DrawByCenter(m_nThumbX, m_nThumbY, m_pImageSet, VEKGUI_FRAME_NORMAL);
}
