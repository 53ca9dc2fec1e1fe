#include "cpp/UtilsImages.h"

#include "cpp/UtilsSprites.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

namespace
{

CDirectSurf* Surf(CImage* image)
{
    return image ? image->GetSurface() : nullptr;
}

bool Blt(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect, unsigned long flags)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    return Surf(pDest)->Blt(pDestRect, Surf(pSrc), pSrcRect, flags, nullptr) == DD_OK;
}

// The whole of src placed by its hot spot at (x, y).
void Place(CImage* pSrc, int x, int y, RECT* pDest, RECT* pSrc_)
{
    int w = pSrc->GetWidth(), h = pSrc->GetHeight();
    int left = x - w / 2, top = y - h / 2;
    *pDest = {left, top, left + w, top + h};
    *pSrc_ = {0, 0, w, h};
}

// The work and the back page's surfaces; false without a valid engine or
// either surface.
bool Pages(CDirectSurf** ppWork, CDirectSurf** ppBack)
{
    CPageMgr* pages = g_Kel.IsValid() ? g_Kel.GetPageMgr() : nullptr;
    if (!pages || !pages->GetWorkPage() || !pages->GetBackPage())
        return false;
    *ppWork = pages->GetWorkPage()->GetSurface();
    *ppBack = pages->GetBackPage()->GetSurface();
    return *ppWork && *ppBack;
}

bool CopyAlpha(CImage* pDest, CImage* pSrc)
{
    RECT rc = {0, 0, pSrc->GetWidth(), pSrc->GetHeight()};
    return Surf(pDest)->BltCopyAlphaMask(&rc, Surf(pSrc), &rc) != 0;
}

} // namespace

bool Utils_ImageToImageBlit(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect)
{
    return Blt(pDest, pDestRect, pSrc, pSrcRect, DDBLT_WAIT);
}

bool Utils_ImageToImageBlitTrans(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect)
{
    return Blt(pDest, pDestRect, pSrc, pSrcRect, DDBLT_KEYSRC | DDBLT_WAIT);
}

bool Utils_ImageToImageBlit(CImage* pDest, CImage* pSrc, int x, int y)
{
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

bool Utils_ImageToImageBlitTransWithAlpha(CImage* pDest, CImage* pSrc, int x, int y, int nLevel)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    RECT rcDest, rcSrc;
    Place(pSrc, x, y, &rcDest, &rcSrc);
    // The blend reports no failure of its own.
    Surf(pDest)->BltAlpha(&rcDest, Surf(pSrc), &rcSrc, (unsigned char)nLevel);
    return true;
}

bool Utils_ImageToImageBlitTrans(CImage* pDest, CImage* pSrc)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    return Surf(pDest)->Blt(Surf(pSrc)) == DD_OK;
}

bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDest, RECT* pDestRect, CImage* pSrc,
                                         RECT* pSrcRect)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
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

bool Utils_ScreenImageToPagesBlit(CImage* pImage, RECT* pRect)
{
    CDirectSurf *work, *back;
    if (!Surf(pImage) || !pRect || !Pages(&work, &back))
        return false;
    bool ok = work->Blt(pRect, Surf(pImage), pRect, DDBLT_WAIT, nullptr) == DD_OK;
    return back->Blt(pRect, Surf(pImage), pRect, DDBLT_WAIT, nullptr) == DD_OK && ok;
}

bool Utils_CopyImage(CImage* pDest, CImage* pSrc, bool bCopyAlpha, bool bCreateAlpha)
{
    if (!Surf(pDest) || !Surf(pSrc) || !pDest->Copy(pSrc))
        return false;
    if (bCreateAlpha)
        Surf(pDest)->CreateAlphaMask(255);
    return !bCopyAlpha || CopyAlpha(pDest, pSrc);
}

bool Utils_ImageCopy(CImage* pDest, CImage* pSrc, bool bAlphaOnly)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    if (!bAlphaOnly)
        return pDest->Copy(pSrc) != FALSE;
    Surf(pDest)->CreateAlphaMask(255);
    return CopyAlpha(pDest, pSrc);
}

bool Utils_TileImageToImage(CImage* pDest, RECT* pRect, CImage* pSrc)
{
    if (!Surf(pDest) || !Surf(pSrc) || !pRect)
        return false;
    int w = pSrc->GetWidth(), h = pSrc->GetHeight();
    if (w <= 0 || h <= 0)
        return false;
    if (pRect->right - pRect->left == w && pRect->bottom - pRect->top == h)
        return Utils_ImageToImageBlit(pDest, pRect, pSrc, nullptr);
    bool ok = true;
    for (int y = pRect->top; y < pRect->bottom; y += h)
    {
        for (int x = pRect->left; x < pRect->right; x += w)
        {
            int cw = x + w > pRect->right ? pRect->right - x : w;
            int ch = y + h > pRect->bottom ? pRect->bottom - y : h;
            RECT rcDest = {x, y, x + cw, y + ch}, rcSrc = {0, 0, cw, ch};
            ok = Utils_ImageToImageBlit(pDest, &rcDest, pSrc, &rcSrc) && ok;
        }
    }
    return ok;
}

bool Utils_TileImage(CImage* pImage)
{
    CFixedMgr* fixed = g_Kel.GetFixedMgr();
    if (!Surf(pImage) || !fixed || pImage->GetWidth() <= 0 || pImage->GetHeight() <= 0)
        return false;
    for (int y = 0; y < 768; y += pImage->GetHeight())
    {
        for (int x = 0; x < 1024; x += pImage->GetWidth())
            fixed->AddTile(x, y, pImage, 0);
    }
    return true;
}

bool Utils_TileImage(const char* pSetName, int nIndex)
{
    CImageMgr* images = g_Kel.GetImageMgr();
    return pSetName && images && Utils_TileImage(images->GetImage(pSetName, nIndex));
}

bool Utils_DarkenRect(RECT* pRect, int nLevel)
{
    CDirectSurf *work, *back;
    if (!Pages(&work, &back))
        return false;
    work->SetBrightness(nLevel, pRect);
    back->SetBrightness(nLevel, pRect);
    return true;
}

bool Utils_Darken(int nLevel)
{
    return Utils_DarkenRect(nullptr, nLevel);
}
