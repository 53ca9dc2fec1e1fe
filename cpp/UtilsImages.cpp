/*
 * Copies, tiles and darkens pictures for the primary engine g_Kel. Work between images checks both
 * surfaces first and then uses the image's own copy or the shared blits. Darkening fetches the
 * work and back page together and changes both. Tiling the screen draws nothing itself but adds
 * tiles to the engine's fixed manager.
 */
#include "cpp/UtilsImages.h"

#include "cpp/UtilsSprites.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

namespace
{

CDirectSurf* Surf(CImage* image)
{
    return image ? image->GetSurface() : nullptr;
}

// The work and the back page's surfaces of the primary engine.
bool Pages(CDirectSurf** ppWork, CDirectSurf** ppBack)
{
    return Utils_GetPageSurfaces(&g_Kel, ppWork, ppBack);
}

bool CopyAlpha(CImage* pDest, CImage* pSrc)
{
    // One rectangle serves both sides, so the mask lands at the top left of dest in the size of
    // src. Callers must have checked both surfaces.
    RECT rc = {0, 0, pSrc->GetWidth(), pSrc->GetHeight()};
    return Surf(pDest)->BltCopyAlphaMask(&rc, Surf(pSrc), &rc) != 0;
}

} // namespace

bool Utils_ScreenImageToPagesBlit(CImage* pImage, RECT* pRect)
{
    return Utils_ScreenImageToPagesBlit(&g_Kel, pImage, pRect);
}

bool Utils_CopyImage(CImage* pDest, CImage* pSrc, bool bCopyAlpha, bool bCreateAlpha)
{
    if (!Surf(pDest) || !Surf(pSrc) || !pDest->Copy(pSrc))
        return false;
    Utils_NoteImageBlit(pDest, pSrc, nullptr);
    // With both flags set the mask is created first, and CopyAlpha then writes onto it.
    if (bCreateAlpha)
        Surf(pDest)->CreateAlphaMask(255);
    return !bCopyAlpha || CopyAlpha(pDest, pSrc);
}

bool Utils_ImageCopy(CImage* pDest, CImage* pSrc, bool bAlphaOnly)
{
    if (!Surf(pDest) || !Surf(pSrc))
        return false;
    if (!bAlphaOnly)
    {
        Utils_NoteImageBlit(pDest, pSrc, nullptr);
        return pDest->Copy(pSrc) != FALSE;
    }
    Surf(pDest)->CreateAlphaMask(255);
    return CopyAlpha(pDest, pSrc);
}

bool Utils_TileImageToImage(CImage* pDest, RECT* pRect, CImage* pSrc)
{
    if (!Surf(pDest) || !Surf(pSrc) || !pRect)
        return false;
    int w = pSrc->GetWidth(), h = pSrc->GetHeight();
    // A size of zero would keep the loops below from advancing.
    if (w <= 0 || h <= 0)
        return false;
    if (pRect->right - pRect->left == w && pRect->bottom - pRect->top == h)
        return Utils_ImageToImageBlit(pDest, pRect, pSrc, nullptr);
    bool ok = true;
    for (int y = pRect->top; y < pRect->bottom; y += h)
    {
        for (int x = pRect->left; x < pRect->right; x += w)
        {
            // Tiles at the right and bottom are cut, not squeezed, as the source shrinks too.
            // Across 100 pixels, tiles 40 wide start at 0, 40 and 80, and the last is 20 wide.
            int cw = x + w > pRect->right ? pRect->right - x : w;
            int ch = y + h > pRect->bottom ? pRect->bottom - y : h;
            RECT rcDest = {x, y, x + cw, y + ch}, rcSrc = {0, 0, cw, ch};
            // The blit comes before "&& ok", so one failed tile does not stop the rest.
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
    // Edge tiles are added whole: an image 300 wide gets its last column at 900, reaching to 1200.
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
    // An image that is not found may arrive as null, which the other overload turns into false.
    return pSetName && images && Utils_TileImage(images->GetImage(pSetName, nIndex));
}

bool Utils_DarkenRect(RECT* pRect, int nLevel)
{
    CDirectSurf *work, *back;
    if (!Pages(&work, &back))
        return false;
    // A null rectangle, as Utils_Darken passes, stands for the whole page. True means only that
    // both surfaces were found.
    work->SetBrightness(nLevel, pRect);
    back->SetBrightness(nLevel, pRect);
    return true;
}

bool Utils_Darken(int nLevel)
{
    return Utils_DarkenRect(nullptr, nLevel);
}
