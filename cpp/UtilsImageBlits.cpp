// The blits between images, and onto the pages of a given engine; they need
// no engine of their own.
#include "cpp/UtilsImages.h"

#include <algorithm>

#include "kel32/Image.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

namespace
{

// One listener at a time, held as a plain pointer and not deleted here. It must be replaced or set
// to null before the object goes away.
CImageBlitListener* s_pBlitListener = nullptr;

CDirectSurf* Surf(CImage* image)
{
    // Folds a null image and an image without a surface into one null result, so callers need a
    // single test.
    return image ? image->GetSurface() : nullptr;
}

bool Blt(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect, unsigned long flags)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    // The listener is told before the blit runs, so it also hears of one that then fails.
    Utils_NoteImageBlit(pDest, pSrc, pDestRect);
    return Surf(pDest)->Blt(pDestRect, Surf(pSrc), pSrcRect, flags, nullptr) == DD_OK;
}

// The whole of src placed by its hot spot at (x, y).
void Place(CImage* pSrc, int x, int y, RECT* pDest, RECT* pSrc_)
{
    // The hot spot is the centre, halved with truncation: an image 101 wide placed at x = 50
    // covers 0 to 101.
    int w = pSrc->GetWidth(), h = pSrc->GetHeight();
    int left = x - w / 2, top = y - h / 2;
    *pDest = {left, top, left + w, top + h};
    *pSrc_ = {0, 0, w, h};
}

} // namespace

void Utils_SetImageBlitListener(CImageBlitListener* pListener)
{
    s_pBlitListener = pListener;
}

void Utils_NoteImageBlit(CImage* pDest, CImage* pSrc, const RECT* pDestRect)
{
    if (!s_pBlitListener || !pDest || !pSrc)
        return;
    const RECT whole = {0, 0, pDest->GetWidth(), pDest->GetHeight()};
    s_pBlitListener->OnImageBlit(pDest, pSrc, pDestRect ? *pDestRect : whole);
}

bool Utils_GetPageSurfaces(CKel* pKel, CDirectSurf** ppWork, CDirectSurf** ppBack)
{
    CPageMgr* pages = pKel && pKel->IsValid() ? pKel->GetPageMgr() : nullptr;
    // The outputs are written only once both pages exist. Use them only after a true result, since
    // a page may still have no surface.
    if (!pages || !pages->GetWorkPage() || !pages->GetBackPage())
        return false;
    *ppWork = pages->GetWorkPage()->GetSurface();
    *ppBack = pages->GetBackPage()->GetSurface();
    return *ppWork && *ppBack;
}

bool Utils_ScreenImageToPagesBlit(CKel* pKel, CImage* pImage, RECT* pRect)
{
    CDirectSurf *work, *back;
    // The rectangle is required because it serves as source and destination alike: image and page
    // share the same coordinates.
    if (!Surf(pImage) || !pRect || !Utils_GetPageSurfaces(pKel, &work, &back))
        return false;
    bool ok = work->Blt(pRect, Surf(pImage), pRect, DDBLT_WAIT, nullptr) == DD_OK;
    // The blit stands before "&& ok" so that the back page is drawn even when the work page
    // failed.
    return back->Blt(pRect, Surf(pImage), pRect, DDBLT_WAIT, nullptr) == DD_OK && ok;
}

bool Utils_ImageToImageBlit(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect)
{
    return Blt(pDest, pDestRect, pSrc, pSrcRect, DDBLT_WAIT);
}

bool Utils_ImageToImageBlitTrans(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect)
{
    // DDBLT_KEYSRC leaves out the source pixels that match the source surface's colour key.
    return Blt(pDest, pDestRect, pSrc, pSrcRect, DDBLT_KEYSRC | DDBLT_WAIT);
}

bool Utils_ImageToImageBlit(CImage* pDest, CImage* pSrc, int x, int y)
{
    // Tested here as well as in Blt, because Place reads the size of pSrc before Blt is reached.
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    RECT rcDest, rcSrc;
    Place(pSrc, x, y, &rcDest, &rcSrc);
    return Blt(pDest, &rcDest, pSrc, &rcSrc, DDBLT_WAIT);
}

bool Utils_ImageToImageBlitTrans(CImage* pDest, CImage* pSrc, int x, int y)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    RECT rcDest, rcSrc;
    Place(pSrc, x, y, &rcDest, &rcSrc);
    return Blt(pDest, &rcDest, pSrc, &rcSrc, DDBLT_KEYSRC | DDBLT_WAIT);
}

bool Utils_ImageToImageBlitTrans(CImage* pDest, CImage* pSrc, int x, int y, const RECT& clip)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    RECT rcDest, rcSrc;
    Place(pSrc, x, y, &rcDest, &rcSrc);
    const LONG l = std::max(rcDest.left, clip.left), t = std::max(rcDest.top, clip.top);
    const LONG r = std::min(rcDest.right, clip.right), b = std::min(rcDest.bottom, clip.bottom);
    // Nothing visible counts as success, and the listener is not told.
    if (l >= r || t >= b)
        return true;
    // The source is cut by the same amounts as the destination, so the picture is not scaled. An
    // image 40 wide with its left edge at 90 and a clip from 100 to 200 lands on 100 to 130 and is
    // read from 10 to 40.
    rcSrc = {l - rcDest.left, t - rcDest.top, r - rcDest.left, b - rcDest.top};
    rcDest = {l, t, r, b};
    return Blt(pDest, &rcDest, pSrc, &rcSrc, DDBLT_KEYSRC | DDBLT_WAIT);
}

bool Utils_ImageToImageBlitTransWithAlpha(CImage* pDest, CImage* pSrc, int x, int y, int nLevel)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    RECT rcDest, rcSrc;
    Place(pSrc, x, y, &rcDest, &rcSrc);
    // BltAlpha is called directly rather than through Blt, so the listener has to be told here.
    Utils_NoteImageBlit(pDest, pSrc, &rcDest);
    // The blend reports no failure of its own.
    Surf(pDest)->BltAlpha(&rcDest, Surf(pSrc), &rcSrc, (unsigned char)nLevel);
    return true;
}

bool Utils_ImageToImageBlitTrans(CImage* pDest, CImage* pSrc)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    Utils_NoteImageBlit(pDest, pSrc, nullptr);
    return Surf(pDest)->Blt(Surf(pSrc)) == DD_OK;
}

bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDest, RECT* pDestRect, CImage* pSrc,
                                         RECT* pSrcRect)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    // Goes straight to the surface without Utils_NoteImageBlit, so a listener hears nothing of
    // mask copies.
    return Surf(pDest)->BltCopyAlphaMask(pDestRect, Surf(pSrc), pSrcRect) != 0;
}

bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDest, CImage* pSrc, int x, int y)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    RECT rcDest, rcSrc;
    Place(pSrc, x, y, &rcDest, &rcSrc);
    return Surf(pDest)->BltCopyAlphaMask(&rcDest, Surf(pSrc), &rcSrc) != 0;
}
