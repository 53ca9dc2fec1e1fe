// Pictures between images and the pages of the primary engine g_Kel:
// blits by rectangle and by hot spot, copies, tiling and darkening. Every
// form is false when an image or its surface is missing.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CImage;
class CKel;
class CDirectSurf;

// Told of every blit below from one image into another (none by default);
// the rectangle is where it lands in dest, right and bottom exclusive.
class CImageBlitListener
{
public:
    virtual ~CImageBlitListener() {}
    virtual void OnImageBlit(CImage* pDest, CImage* pSrc, const RECT& rcDest) = 0;
};
void Utils_SetImageBlitListener(CImageBlitListener* pListener);
// Tells the listener; a null rectangle is the whole of dest.
void Utils_NoteImageBlit(CImage* pDest, CImage* pSrc, const RECT* pDestRect);

// Rectangles right and bottom exclusive.
bool Utils_ImageToImageBlit(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect);
bool Utils_ImageToImageBlitTrans(CImage* pDest, RECT* pDestRect, CImage* pSrc, RECT* pSrcRect);
// The whole of src with its hot spot at (x, y) of dest.
bool Utils_ImageToImageBlit(CImage* pDest, CImage* pSrc, int x, int y);
bool Utils_ImageToImageBlitTrans(CImage* pDest, CImage* pSrc, int x, int y);
// As above, drawing only what falls inside clip; true when nothing does.
bool Utils_ImageToImageBlitTrans(CImage* pDest, CImage* pSrc, int x, int y, const RECT& clip);
// level 0 draws opaque, 255 nothing.
bool Utils_ImageToImageBlitTransWithAlpha(CImage* pDest, CImage* pSrc, int x, int y, int nLevel);
// The whole surface onto the whole surface.
bool Utils_ImageToImageBlitTrans(CImage* pDest, CImage* pSrc);
bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDest, RECT* pDestRect, CImage* pSrc,
                                         RECT* pSrcRect);
bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDest, CImage* pSrc, int x, int y);
// A rectangle of a full-screen image onto the same rectangle of the work
// and the back page (of g_Kel, or of the engine given).
bool Utils_ScreenImageToPagesBlit(CImage* pImage, RECT* pRect);
bool Utils_ScreenImageToPagesBlit(CKel* pKel, CImage* pImage, RECT* pRect);
// The work and the back page's surfaces; false without a valid engine or
// either surface.
bool Utils_GetPageSurfaces(CKel* pKel, CDirectSurf** ppWork, CDirectSurf** ppBack);
bool Utils_CopyImage(CImage* pDest, CImage* pSrc, bool bCopyAlpha, bool bCreateAlpha);
bool Utils_ImageCopy(CImage* pDest, CImage* pSrc, bool bAlphaOnly);
// Fills the rectangle with copies of src from its top left; edge tiles are cut.
bool Utils_TileImageToImage(CImage* pDest, RECT* pRect, CImage* pSrc);
// Covers the 1024x768 screen with fixed tiles of the image.
bool Utils_TileImage(CImage* pImage);
bool Utils_TileImage(const char* pSetName, int nIndex);
// The brightness level of a rectangle, or the whole page, on the work and
// the back page.
bool Utils_DarkenRect(RECT* pRect, int nLevel);
bool Utils_Darken(int nLevel);
