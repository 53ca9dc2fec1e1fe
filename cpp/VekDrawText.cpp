/*
 * Puts text on surfaces and pictures by two routes that both end in a Draw call of the font set.
 * The free functions take a style or its separate fields, find the target and mostly pass through
 * DrawStyle with the layout flags unchanged. The renderer class instead holds its settings from
 * Init on and turns a Win32 DT_ format into layout flags when it draws. Init has to come before
 * the setters, because it writes every setting back to its default. The page helpers repeat the
 * same drawing on the work page and the back page, in that order.
 */
#include "cpp/VekDrawText.h"

#include <cstring>

#include "cpp/UtilsSprites.h"
#include "kel32/Image.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VekMaskFromColor.h"
#include "cpp/UtilsText.h"
#include "platform/imagekit/VekPicture.h"

namespace
{

// Each component is masked to its low 8 bits, not clamped, so 255, 128, 0 gives 0xFF8000 and a 256
// would count as 0.
unsigned long PackRgb(int r, int g, int b)
{
    return ((unsigned long)(r & 0xFF) << 16) | ((unsigned long)(g & 0xFF) << 8) |
           (unsigned long)(b & 0xFF);
}

// Null when the page manager, the page or its surface is missing, so callers need to test only the
// result.
CDirectSurf* PageSurface(bool bBack)
{
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pPage = !pPages ? nullptr : bBack ? pPages->GetBackPage() : pPages->GetWorkPage();
    return pPage ? pPage->GetSurface() : nullptr;
}

// Common end of the style functions: callers pass either a picture or a surface and null for the
// other. The rectangle arrives by value, so the caller's stays as it was. Opacities are cut to one
// byte and have to lie in 0..255; 256 would turn into 0.
bool DrawStyle(CVekPicture* pPicture, CDirectSurf* pSurf, const char* pText, RECT rc,
               const char* pFace, int nWidth, int nHeight, DWORD dwColour, int nOpacity,
               int nShadowX, int nShadowY, DWORD dwShadowColour, int nShadowOpacity,
               int nLineSpacing, DWORD dwFlags, int nExtra)
{
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    return g_VekText.Draw(pPicture, nullptr, pSurf, pText, l, t, r, b, pFace, nWidth, nHeight,
                          dwColour, (unsigned char)nOpacity, nShadowX, nShadowY, dwShadowColour,
                          (unsigned char)nShadowOpacity, nLineSpacing, dwFlags, nExtra);
}

} // namespace

// Only the flag is set here; the other members hold no usable value until Init, which is why
// drawing tests the flag first.
CVekDrawTextVekFontDirSurf::CVekDrawTextVekFontDirSurf() : m_bInitialised(false) {}

CVekDrawTextVekFontDirSurf::~CVekDrawTextVekFontDirSurf()
{
    if (m_bInitialised)
        Term();
}

// Keeps both pointers without taking ownership, so the surface and the font set must outlive the
// drawing. The surface size is read once here and later serves as the clamping limit.
bool CVekDrawTextVekFontDirSurf::Init(CDirectSurf* pSurf, CVekText* pText)
{
    if (!pSurf || !pText)
        return false;
    m_pSurf = pSurf;
    m_pText = pText;
    m_nSurfWidth = pSurf->GetWidth();
    m_nSurfHeight = pSurf->GetHeight();
    Vek_StrCopy(m_szFace, sizeof(m_szFace), "Arial");
    m_nFontSize = 10;
    m_nLeft = 0;
    m_nTop = 0;
    // The edges are inclusive: a surface 640 wide gives 0..639.
    m_nRight = m_nSurfWidth - 1;
    m_nBottom = m_nSurfHeight - 1;
    m_nTextRed = m_nTextGreen = m_nTextBlue = 255;
    m_nBkRed = m_nBkGreen = m_nBkBlue = 0;
    m_nBkMode = 1;
    m_dwFormat = DT_CENTER | DT_WORDBREAK;
    m_nShadowX = m_nShadowY = 0;
    m_nTextOpacity = 255;
    m_nShadowOpacity = 63;
    m_bCenterVertically = true;
    m_bWrapOnChars = false;
    m_nShadowRed = m_nShadowGreen = m_nShadowBlue = 0;
    m_bTruePositioning = true;
    m_bClipToRect = false;
    m_bInitialised = true;
    return true;
}

// There is nothing to free, as neither pointer is owned; drawing is refused until the next Init.
void CVekDrawTextVekFontDirSurf::Term()
{
    m_bInitialised = false;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetFont(const char* pFace)
{
    Vek_StrCopy(m_szFace, sizeof(m_szFace), pFace ? pFace : "");
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetFontSize(int nSize)
{
    // In whole points; DoDrawText converts to the font set's 1/64 point.
    m_nFontSize = nSize;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetTextOpacity(unsigned char n)
{
    m_nTextOpacity = n;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetShadowOpacity(unsigned char n)
{
    m_nShadowOpacity = n;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetRect(int nLeft, int nTop, int nRight,
                                                                int nBottom)
{
    // Stored unchecked; clamping to the surface waits until DoDrawText has added its offset.
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nRight = nRight;
    m_nBottom = nBottom;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetTextColor(int r, int g, int b)
{
    m_nTextRed = r;
    m_nTextGreen = g;
    m_nTextBlue = b;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetTextBkColor(int r, int g, int b)
{
    m_nBkRed = r;
    m_nBkGreen = g;
    m_nBkBlue = b;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetTextBkMode(int nMode)
{
    m_nBkMode = nMode;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetTextFormat(DWORD dwFormat)
{
    m_dwFormat = dwFormat;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetShadowOffset(int x, int y)
{
    m_nShadowX = x;
    m_nShadowY = y;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetShadowColor(int r, int g, int b)
{
    m_nShadowRed = r;
    m_nShadowGreen = g;
    m_nShadowBlue = b;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetCenterVertically(bool b)
{
    m_bCenterVertically = b;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetTruePositioning(bool b)
{
    m_bTruePositioning = b;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetClipToRect(bool b)
{
    m_bClipToRect = b;
    return *this;
}

CVekDrawTextVekFontDirSurf& CVekDrawTextVekFontDirSurf::SetWrapOnChars(bool b)
{
    m_bWrapOnChars = b;
    return *this;
}

// A centred axis has no flag of its own: leaving out the flags of that axis means centring. Init's
// defaults, DT_CENTER | DT_WORDBREAK with vertical centring and exact positions, therefore come
// out as 0.
unsigned CVekDrawTextVekFontDirSurf::LayoutFlags(DWORD dwFormat, bool bCenterVertically,
                                                 bool bWrapOnChars, bool bTruePositioning,
                                                 bool bClipToRect)
{
    unsigned flags = 0;
    // The low two bits hold the horizontal choice as a number; DT_LEFT is 0, so it can't be tested
    // as a bit.
    switch (dwFormat & 3)
    {
    case DT_LEFT: flags |= TEXTFLAG_LEFT; break;
    case DT_RIGHT: flags |= TEXTFLAG_RIGHT; break;
    default: break; // DT_CENTER and 3 centre
    }
    // The switch wins over the format: with it on, DT_BOTTOM is ignored. With it off, DT_VCENTER
    // still centres, and a format with neither bit goes to the top, since DT_TOP is 0.
    if (!bCenterVertically && !(dwFormat & DT_VCENTER))
        flags |= (dwFormat & DT_BOTTOM) ? TEXTFLAG_BOTTOM : TEXTFLAG_TOP;
    if (dwFormat & DT_SINGLELINE)
        flags |= TEXTFLAG_NOWRAP;
    if (bWrapOnChars)
        flags |= TEXTFLAG_WRAPCHARS;
    // This switch works the other way round: the flag is set when it is off.
    if (!bTruePositioning)
        flags |= TEXTFLAG_LINEBOX;
    if (bClipToRect)
        flags |= TEXTFLAG_CLIP;
    return flags;
}

// The offset is added first and clamping follows, so at an edge the rectangle shrinks rather than
// slides. On a surface 640 wide, 600..639 moved by 10 becomes 610..639. The stored rectangle
// doesn't change, and dwColour is used in place of the stored text colour.
bool CVekDrawTextVekFontDirSurf::DoDrawText(const char* pText, int dx, int dy,
                                            unsigned long dwColour)
{
    if (!m_bInitialised)
        return false;
    int l = m_nLeft + dx, t = m_nTop + dy, r = m_nRight + dx, b = m_nBottom + dy;
    if (l < 0)
        l = 0;
    if (t < 0)
        t = 0;
    if (r > m_nSurfWidth - 1)
        r = m_nSurfWidth - 1;
    if (b > m_nSurfHeight - 1)
        b = m_nSurfHeight - 1;
    const unsigned flags = LayoutFlags(m_dwFormat, m_bCenterVertically, m_bWrapOnChars,
                                       m_bTruePositioning, m_bClipToRect);
    // Width 0 follows the height, which goes in 1/64 point: size 10 is passed as 640.
    return m_pText->Draw(m_pSurf, pText, l, t, r, b, m_szFace, 0, m_nFontSize * 64, dwColour,
                         m_nTextOpacity, m_nShadowX, m_nShadowY,
                         PackRgb(m_nShadowRed, m_nShadowGreen, m_nShadowBlue), m_nShadowOpacity, 0,
                         flags, 0);
}

// The result tells only that the renderer was initialised, not whether the font set drew.
bool CVekDrawTextVekFontDirSurf::Draw(const char* pText)
{
    if (!m_bInitialised)
        return false;
    DoDrawText(pText, 0, 0, PackRgb(m_nTextRed, m_nTextGreen, m_nTextBlue));
    return true;
}

bool Utils_DrawVekTextToImage(CImage* pImage, const char* pText, const RECT* pRect,
                              const VekFontInfo_struct* pInfo, int nExtra, int nLineSpacing)
{
    // Tested before the image, so a missing style, text or rectangle fails even when there is no
    // image to draw on.
    if (!pInfo || !pText || !pRect)
        return false;
    if (!pImage)
        return true;
    CDirectSurf* pSurf = pImage->GetSurface();
    if (!pSurf)
        return false;
    DrawStyle(nullptr, pSurf, pText, *pRect, pInfo->szFace, pInfo->nWidth, pInfo->nHeight,
              pInfo->dwColour, pInfo->nOpacity, pInfo->nShadowX, pInfo->nShadowY,
              pInfo->dwShadowColour, pInfo->nShadowOpacity, nLineSpacing, pInfo->dwFlags, nExtra);
    return true;
}

bool Utils_DrawVekTextToPages(const char* pText, const RECT* pRect, const char* pFace, int nWidth,
                              int nHeight, DWORD dwColour, int nOpacity, int nShadowX, int nShadowY,
                              DWORD dwShadowColour, int nShadowOpacity, int nLineSpacing,
                              DWORD dwFlags, int nExtra)
{
    if (!pText || !pRect)
        return false;
    // A missing back page ends in false with the text already on the work page.
    for (bool bBack : {false, true})
    {
        CDirectSurf* pSurf = PageSurface(bBack);
        if (!pSurf)
            return false;
        DrawStyle(nullptr, pSurf, pText, *pRect, pFace, nWidth, nHeight, dwColour, nOpacity,
                  nShadowX, nShadowY, dwShadowColour, nShadowOpacity, nLineSpacing, dwFlags,
                  nExtra);
    }
    return true;
}

bool Utils_DrawVekTextToPages(const char* pText, const RECT* pRect, const VekFontInfo_struct* pInfo,
                              int nExtra)
{
    // Only the style is tested here, because its fields are read for the call; the overload checks
    // the text and rectangle.
    if (!pInfo)
        return false;
    return Utils_DrawVekTextToPages(pText, pRect, pInfo->szFace, pInfo->nWidth, pInfo->nHeight,
                                    pInfo->dwColour, pInfo->nOpacity, pInfo->nShadowX,
                                    pInfo->nShadowY, pInfo->dwShadowColour, pInfo->nShadowOpacity,
                                    0, pInfo->dwFlags, nExtra);
}

// Draws twice on a scratch picture: a white pass from which the alpha is computed, then a pass in
// the style's colours. The picture becomes a temporary surface, which is blitted over the whole
// image together with its alpha mask.
bool Utils_DrawVekTextToTransparentImage(const char* pText, CImage* pImage,
                                         const VekFontInfo_struct* pInfo)
{
    CDirectSurf* pSurf = pImage ? pImage->GetSurface() : nullptr;
    if (!pText || !pInfo || !pSurf)
        return false;
    // Fetched before the surface is touched, so a missing manager leaves the image as it was.
    CDirectDrawMgr* pMgr = g_Kel.GetDirectDrawMgr();
    if (!pMgr)
        return false;
    pSurf->CreateAlphaMask(255);
    const int w = pSurf->GetWidth(), h = pSurf->GetHeight();
    // A new picture is black and opaque.
    CVekPicture pic;
    if (!pic.Init(w, h, 24, 0) || !pic.AlphaCreate())
        return false;
    const RECT rc = {0, 0, w - 1, h - 1};
    // White glyphs and shadow on black give the alpha ...
    DrawStyle(&pic, nullptr, pText, rc, pInfo->szFace, pInfo->nWidth, pInfo->nHeight, 0xFFFFFF, 255,
              pInfo->nShadowX, pInfo->nShadowY, 0xFFFFFF, 255, 0, pInfo->dwFlags, 0);
    // Has to run before the pixels are cleared, as it works from the white pass. That pass uses
    // opacity 255, which keeps the style's own opacities out of the alpha.
    VekComputeMaskFromColor(&pic, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, w - 1,
                            h - 1);
    // ... and the real colours go over black.
    std::memset(pic.GetBits(), 0, pic.GetSize());
    DrawStyle(&pic, nullptr, pText, rc, pInfo->szFace, pInfo->nWidth, pInfo->nHeight,
              pInfo->dwColour, pInfo->nOpacity, pInfo->nShadowX, pInfo->nShadowY,
              pInfo->dwShadowColour, pInfo->nShadowOpacity, 0, pInfo->dwFlags, 0);
    // The flag is global, so it is raised for this one load and put back before the result is
    // tested; the failure path thus restores it too.
    const unsigned char bKeep = g_bLoadCxImageAlphaMasks;
    g_bLoadCxImageAlphaMasks = 1;
    // The first argument is the picture object itself, cast, and not its pixel data;
    // IMAGETYPE_CXIMAGE goes with it.
    COffscreenSurf* pTemp = pMgr->AddOffscreenSurface((unsigned char*)&pic, IMAGETYPE_CXIMAGE, 1, 0,
                                                      DIRECTSURF_NOCOLORKEY);
    g_bLoadCxImageAlphaMasks = bKeep;
    if (!pTemp)
        return false;
    RECT all = pSurf->GetRect();
    pSurf->BltCopyAlphaMask(&all, pTemp, nullptr);
    pMgr->RemoveSurface(pTemp);
    return true;
}

// A page without a surface is skipped here, not treated as a failure, so once the arguments pass
// the result is true even if nothing was drawn.
bool Utils_DrawTextToPages(const char* pText, const char* pFace, int nSize, RGBQUAD colour,
                           DWORD dwFormat, const RECT* pRect, bool bShadow,
                           bool bHonourVerticalFormat)
{
    if (!pText || !*pText || !pFace || !pRect)
        return false;
    for (bool bBack : {false, true})
    {
        CDirectSurf* pSurf = PageSurface(bBack);
        if (!pSurf)
            continue;
        // Built afresh for each page, since Init ties a renderer to one surface.
        CVekDrawTextVekFontDirSurf r;
        if (!r.Init(pSurf, &g_VekText))
            continue;
        // Init leaves vertical centring on, which would override the format; with it off,
        // DT_VCENTER and DT_BOTTOM in dwFormat decide.
        if (bHonourVerticalFormat)
            r.SetCenterVertically(false);
        r.SetFont(pFace)
            .SetTextFormat(dwFormat)
            .SetFontSize(nSize)
            .SetTextColor(colour.rgbRed, colour.rgbGreen, colour.rgbBlue)
            .SetTextBkMode(1);
        // Without this the offset stays at Init's (0, 0).
        if (bShadow)
            r.SetShadowOffset(2, 2);
        r.SetRect(pRect->left, pRect->top, pRect->right, pRect->bottom);
        r.Draw(pText);
    }
    return true;
}

// Tests no argument itself and hands back the font set's own result.
bool VekDrawText(CVekPicture* pPicture, const char* pText, int nLeft, int nTop, int nRight,
                 int nBottom, const char* pFace, int nWidth, int nHeight, DWORD dwColour,
                 int nOpacity, int nShadowX, int nShadowY, DWORD dwShadowColour, int nShadowOpacity,
                 int nLineSpacing, DWORD dwFlags, int nExtra)
{
    const RECT rc = {nLeft, nTop, nRight, nBottom};
    return DrawStyle(pPicture, nullptr, pText, rc, pFace, nWidth, nHeight, dwColour, nOpacity,
                     nShadowX, nShadowY, dwShadowColour, nShadowOpacity, nLineSpacing, dwFlags,
                     nExtra);
}
