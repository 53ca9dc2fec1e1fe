/*
 * Puts message boxes together by blitting surfaces and set images onto a target, writing text into
 * surfaces the caller passes, and then bringing the back page to the screen. Init must succeed
 * first; before that, and after Term, the drawing calls return false. The Draw calls end in one
 * blit whose mode, rectangles and target come from the stored settings, and without a target
 * surface they use the engine's back page. The text calls pack their arguments into one style
 * record and share a single path. A blit marks the display as out of date, and UpdateDisplay acts
 * on that mark and clears it.
 */
#include "cpp/MessageBoxDraw.h"

#include "MacUtils/DDraw/DDraw.h"
#include "MacUtils/Win32/Win32.h"
#include "cpp/VekDrawText.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

namespace
{
// Used when a text call passes a null font name.
const char* const kFallbackFont = "Comic Sans MS";
} // namespace

// What one text call asks of the renderer; unset parts keep its defaults.
struct CMessageBoxDrawVekFontKel32::TextStyle
{
    RECT rc;
    int nSize, nShadowX, nShadowY;
    const char* pFont;
    CVekText* pVekText;
    unsigned char nTextOpacity, nShadowOpacity;
    // The flags say which of the values below count: r, g, b for the text, sr, sg, sb for the
    // shadow, and dwFormat. The text calls fill this struct by position, so a change in the field
    // order has to be made in each of their initialisers too.
    bool bColour, bShadowColour, bFormat;
    int r, g, b, sr, sg, sb;
    DWORD dwFormat;
};

// Leaves the drawer switched off until Init, which sets the modes again to these same starting
// values.
CMessageBoxDrawVekFontKel32::CMessageBoxDrawVekFontKel32()
    : m_bInitialised(false), m_bNeedToUpdateDisplay(false), m_bUseColorKey(false),
      m_bUseScratch(false), m_bKeepBackPageCopy(false), m_bAlpha(false), m_rcSrc(), m_rcDest(),
      m_pSrcRect(nullptr), m_pDestRect(nullptr), m_pDestSurf(nullptr), m_nAlpha(0),
      m_bBlitWithTransparency(true), m_pKel(nullptr), m_bFlipping(true), m_bFlipRect(false),
      m_rcFlip()
{
}

CMessageBoxDrawVekFontKel32::~CMessageBoxDrawVekFontKel32()
{
    if (m_bInitialised)
        Term();
}

// Puts alpha, rectangles, target and flipping back to their defaults, so those settings have to be
// made after Init. The flag is cleared first, so a second Init that fails leaves the drawer off
// even if it worked before.
bool CMessageBoxDrawVekFontKel32::Init(CKel* pKel, bool bUseColorKey, bool bUseScratch,
                                       bool bKeepBackPageCopy)
{
    m_bInitialised = false;
    if (!pKel)
        return false;
    m_pKel = pKel;
    m_bUseColorKey = bUseColorKey;
    m_bUseScratch = bUseScratch;
    m_bKeepBackPageCopy = bKeepBackPageCopy;
    m_bAlpha = false;
    m_nAlpha = 0;
    m_pDestSurf = nullptr;
    m_pSrcRect = nullptr;
    m_pDestRect = nullptr;
    m_bBlitWithTransparency = true;
    m_bFlipping = true;
    m_bFlipRect = false;
    if (!pKel->IsValid() || !pKel->GetPageMgr())
        return false;
    // The fade surfaces are never made, so a drawer that needs them fails.
    if (bUseScratch)
        return false;
    // Starts out marked, so the first UpdateDisplay shows the page even if nothing has been drawn
    // yet.
    m_bNeedToUpdateDisplay = true;
    m_bInitialised = true;
    return true;
}

// Only switches the drawer off. The engine and target pointers are borrowed, so nothing is freed,
// and Init can be called again.
void CMessageBoxDrawVekFontKel32::Term()
{
    m_bInitialised = false;
}

// The value is used only while bOn is set, and a Draw that copies the alpha mask ignores both.
void CMessageBoxDrawVekFontKel32::SetAlpha(bool bOn, unsigned char nValue)
{
    m_bAlpha = bOn;
    m_nAlpha = nValue;
}

namespace
{
// Keeps a copy of the rectangle and points at it, or stops using one.
void KeepRect(const RECT* pRect, RECT& rcKept, RECT*& pUsed)
{
    if (pRect)
        rcKept = *pRect;
    // Points at the kept copy, not at the caller's rectangle, which may be a local that is gone by
    // the next Draw.
    pUsed = pRect ? &rcKept : nullptr;
}
} // namespace

// Null goes back to using the whole source surface.
void CMessageBoxDrawVekFontKel32::SetSrcRect(const RECT* pRect)
{
    KeepRect(pRect, m_rcSrc, m_pSrcRect);
}

// While a destination rectangle is set, Draw ignores its x and y, and with them the centring done
// by DrawByCenter. Null brings the position back into use.
void CMessageBoxDrawVekFontKel32::SetDestRect(const RECT* pRect)
{
    KeepRect(pRect, m_rcDest, m_pDestRect);
}

// A rectangle is kept only when flipping is turned off and all four edges are at least 1. So 1, 1,
// 640, 480 limits the copy to that area, while 0, 0, 640, 480 is dropped and the whole page is
// copied. The result is true either way.
bool CMessageBoxDrawVekFontKel32::SetFlipping(bool bFlip, int nLeft, int nTop, int nRight,
                                              int nBottom)
{
    m_bFlipping = bFlip;
    m_bFlipRect = false;
    if (!bFlip && nLeft >= 1 && nTop >= 1 && nRight >= 1 && nBottom >= 1)
    {
        m_rcFlip = RECT{nLeft, nTop, nRight, nBottom};
        m_bFlipRect = true;
    }
    return true;
}

// Only the mark is stored; the rectangle is not used, so an update is not narrowed to it.
void CMessageBoxDrawVekFontKel32::SetNeedToUpdateDisplay(bool b, RECT&)
{
    m_bNeedToUpdateDisplay = b;
}

// Has to hold before Dest is called, which follows the engine and page manager pointers without
// testing them.
bool CMessageBoxDrawVekFontKel32::PagesOk() const
{
    return m_pKel && m_pKel->IsValid() && m_pKel->GetPageMgr();
}

// A surface set by the caller wins over the back page. The result can still be null when there is
// no back page, so callers test it.
CDirectSurf* CMessageBoxDrawVekFontKel32::Dest() const
{
    if (m_pDestSurf)
        return m_pDestSurf;
    CVirtPage* pBack = m_pKel->GetPageMgr()->GetBackPage();
    return pBack ? pBack->GetSurface() : nullptr;
}

// The picture calls other than CopyByCenter end here. False means nothing was drawn; the results
// of the blits themselves are not passed on.
bool CMessageBoxDrawVekFontKel32::Draw(int x, int y, CDirectSurf* pSrc, bool bCopyAlphaMask)
{
    if (!m_bInitialised || !pSrc || !PagesOk())
        return false;
    CDirectSurf* pDest = Dest();
    if (!pDest)
        return false;
    RECT rcSrc = m_pSrcRect ? *m_pSrcRect : pSrc->GetRect();
    // Without a destination rectangle the source rectangle is moved by x and y, so its own offset
    // counts too: a cutout of 10, 20, 40, 60 drawn at 100, 50 lands on 110, 70, 140, 110.
    RECT rcDest = rcSrc;
    if (m_pDestRect)
        rcDest = *m_pDestRect;
    else
    {
        rcDest.left += x;
        rcDest.right += x;
        rcDest.top += y;
        rcDest.bottom += y;
    }
    // The first mode that applies wins: mask copy, then alpha level, then fast blit, then plain
    // blit. The colour key setting reaches only the last two. BltFast takes just a top left
    // corner, so the size of a destination rectangle has no effect there, while the other calls
    // receive the whole rectangle.
    if (bCopyAlphaMask)
        pDest->BltCopyAlphaMask(&rcDest, pSrc, &rcSrc);
    else if (m_bAlpha)
        pDest->BltAlpha(&rcDest, pSrc, &rcSrc, m_nAlpha);
    else if (m_bBlitWithTransparency)
        pDest->BltFast(rcDest.left, rcDest.top, pSrc, &rcSrc,
                       DDBLTFAST_WAIT | (m_bUseColorKey ? DDBLTFAST_SRCCOLORKEY : 0));
    else
        pDest->Blt(&rcDest, pSrc, &rcSrc, DDBLT_WAIT | (m_bUseColorKey ? DDBLT_KEYSRC : 0),
                   nullptr);
    m_bNeedToUpdateDisplay = true;
    return true;
}

bool CMessageBoxDrawVekFontKel32::Draw(int x, int y, CImageSet* pSet, int n)
{
    if (!m_bInitialised || !pSet)
        return false;
    CImage* pImage = pSet->GetImage(n);
    // A missing image or one without a surface gives false before anything is drawn.
    return pImage && pImage->GetSurface() && Draw(x, y, pImage->GetSurface(), false);
}

bool CMessageBoxDrawVekFontKel32::Draw(int x, int y, const char* pSetName, int n)
{
    if (!m_bInitialised || !m_pKel || !m_pKel->GetImageMgr() || !pSetName)
        return false;
    // A null set is turned away by the overload this calls.
    return Draw(x, y, m_pKel->GetImageMgr()->GetImageSet(pSetName), n);
}

bool CMessageBoxDrawVekFontKel32::DrawByCenter(int x, int y, CImageSet* pSet, int n)
{
    if (!m_bInitialised || !pSet)
        return false;
    CImage* pImage = pSet->GetImage(n);
    if (!pImage || !pImage->GetSurface())
        return false;
    // Halves are rounded down: an image 33 wide centred on x = 100 starts at 84.
    return Draw(x - pImage->GetWidth() / 2, y - pImage->GetHeight() / 2, pImage->GetSurface(),
                false);
}

bool CMessageBoxDrawVekFontKel32::DrawByCenter(int x, int y, CDirectSurf* pSrc)
{
    if (!m_bInitialised || !pSrc)
        return false;
    return Draw(x - pSrc->GetWidth() / 2, y - pSrc->GetHeight() / 2, pSrc, false);
}

// A plain copy to the same target as Draw, but the stored alpha, colour key and rectangles play no
// part: the whole source goes over as it is.
bool CMessageBoxDrawVekFontKel32::CopyByCenter(int x, int y, CDirectSurf* pSrc)
{
    if (!m_bInitialised || !pSrc || !PagesOk())
        return false;
    CDirectSurf* pDest = Dest();
    if (!pDest)
        return false;
    RECT rcSrc = pSrc->GetRect();
    pDest->BltFast(x - pSrc->GetWidth() / 2, y - pSrc->GetHeight() / 2, pSrc, &rcSrc,
                   DDBLTFAST_WAIT);
    m_bNeedToUpdateDisplay = true;
    return true;
}

// The common end of the four text calls. It writes into pSurf and does not mark the display, so
// the text shows up only once that surface is drawn, or by a forced update if pSurf is the back
// page.
bool CMessageBoxDrawVekFontKel32::DrawTextStyle(CDirectSurf* pSurf, const char* pText,
                                                const TextStyle& s)
{
    if (!m_bInitialised)
        return false;
    // The wait collects input but handles none of it: a click cannot pop the
    // box while it is being built.
    Sleep(10);
    // A new renderer for each call, so no colour or format carries over from the text before.
    CVekDrawTextVekFontDirSurf r;
    if (!r.Init(pSurf, s.pVekText))
        return false;
    r.SetFont(s.pFont ? s.pFont : kFallbackFont)
        .SetFontSize(s.nSize)
        .SetRect(s.rc.left, s.rc.top, s.rc.right, s.rc.bottom)
        .SetTextOpacity(s.nTextOpacity)
        .SetShadowOpacity(s.nShadowOpacity)
        .SetShadowOffset(s.nShadowX, s.nShadowY);
    // Each optional setter is skipped when its flag is off; passing zeros instead would replace
    // the renderer's default with black or an empty format.
    if (s.bFormat)
        r.SetTextFormat(s.dwFormat);
    if (s.bColour)
        r.SetTextColor(s.r, s.g, s.b);
    if (s.bShadowColour)
        r.SetShadowColor(s.sr, s.sg, s.sb);
    r.Draw(pText);
    // True means the renderer could be set up; what Draw did with the text is not reported.
    return true;
}

// The fullest form: text colour, shadow colour and format are all passed on.
bool CMessageBoxDrawVekFontKel32::DrawColorShadowTextEx(
    CDirectSurf* pSurf, const char* pText, int nLeft, int nTop, int nRight, int nBottom, int nSize,
    int nShadowX, int nShadowY, const char* pFont, CVekText* pVekText, unsigned char nTextOpacity,
    unsigned char nShadowOpacity, int r, int g, int b, int sr, int sg, int sb, DWORD dwFormat)
{
    TextStyle s = {{nLeft, nTop, nRight, nBottom},
                   nSize,
                   nShadowX,
                   nShadowY,
                   pFont,
                   pVekText,
                   nTextOpacity,
                   nShadowOpacity,
                   true,
                   true,
                   true,
                   r,
                   g,
                   b,
                   sr,
                   sg,
                   sb,
                   dwFormat};
    return DrawTextStyle(pSurf, pText, s);
}

// Leaves the format flag off, so the 0 in dwFormat is only a filler and the renderer keeps its own
// format.
bool CMessageBoxDrawVekFontKel32::DrawColorShadowText(
    CDirectSurf* pSurf, const char* pText, int nLeft, int nTop, int nRight, int nBottom, int nSize,
    int nShadowX, int nShadowY, const char* pFont, CVekText* pVekText, unsigned char nTextOpacity,
    unsigned char nShadowOpacity, int r, int g, int b, int sr, int sg, int sb)
{
    TextStyle s = {{nLeft, nTop, nRight, nBottom},
                   nSize,
                   nShadowX,
                   nShadowY,
                   pFont,
                   pVekText,
                   nTextOpacity,
                   nShadowOpacity,
                   true,
                   true,
                   false,
                   r,
                   g,
                   b,
                   sr,
                   sg,
                   sb,
                   0};
    return DrawTextStyle(pSurf, pText, s);
}

// Sets the text colour only; the zeros for the shadow are fillers, not a black shadow.
bool CMessageBoxDrawVekFontKel32::DrawColorText(CDirectSurf* pSurf, const char* pText,
                                                const RECT& rc, int nSize, int nShadowX,
                                                int nShadowY, const char* pFont, CVekText* pVekText,
                                                unsigned char nTextOpacity,
                                                unsigned char nShadowOpacity, int r, int g, int b)
{
    TextStyle s = {rc,
                   nSize,
                   nShadowX,
                   nShadowY,
                   pFont,
                   pVekText,
                   nTextOpacity,
                   nShadowOpacity,
                   true,
                   false,
                   false,
                   r,
                   g,
                   b,
                   0,
                   0,
                   0,
                   0};
    return DrawTextStyle(pSurf, pText, s);
}

// All three flags are off, so colours and format stay as the renderer has them.
bool CMessageBoxDrawVekFontKel32::DrawText(CDirectSurf* pSurf, const char* pText, const RECT& rc,
                                           int nSize, int nShadowX, int nShadowY, const char* pFont,
                                           CVekText* pVekText, unsigned char nTextOpacity,
                                           unsigned char nShadowOpacity)
{
    TextStyle s = {rc,
                   nSize,
                   nShadowX,
                   nShadowY,
                   pFont,
                   pVekText,
                   nTextOpacity,
                   nShadowOpacity,
                   false,
                   false,
                   false,
                   0,
                   0,
                   0,
                   0,
                   0,
                   0,
                   0};
    return DrawTextStyle(pSurf, pText, s);
}

bool CMessageBoxDrawVekFontKel32::Darken(CDirectSurf* pSurf, int nLevel)
{
    if (!m_bInitialised || !pSurf)
        return false;
    // The null rectangle stands for the whole surface. As with text, the display is not marked.
    pSurf->SetBrightness(nLevel, nullptr);
    return true;
}

// A null rectangle is refused here, so a caller's missing area does not end up changing the whole
// surface as Darken would.
bool CMessageBoxDrawVekFontKel32::DarkenRect(CDirectSurf* pSurf, RECT* pRect, int nLevel)
{
    if (!m_bInitialised || !pSurf || !pRect)
        return false;
    pSurf->SetBrightness(nLevel, pRect);
    return true;
}

// Returns false when nothing is marked and bForce is not set, so calling it again without new
// drawing costs next to nothing.
bool CMessageBoxDrawVekFontKel32::UpdateDisplay(bool bForce)
{
    if (!m_bInitialised || (!m_bNeedToUpdateDisplay && !bForce))
        return false;
    if (!PagesOk())
        return false;
    CPageMgr* pPages = m_pKel->GetPageMgr();
    // Only full screen with flipping off copies straight from back to view page. A window takes
    // the other branch whatever the flipping setting.
    if (m_pKel->IsFullScreen() && !m_bFlipping)
    {
        CDirectDrawMgr* pMgr = m_pKel->GetDirectDrawMgr();
        CVirtPage* pBack = pPages->GetBackPage();
        CViewPage* pView = pPages->GetViewPage();
        // Brings the surface GDI draws on to the screen before the copy, so the new picture is not
        // followed by a change of page.
        if (pMgr)
            pMgr->FlipToGDISurface();
        CDirectSurf* pFrom = pBack ? pBack->GetSurface() : nullptr;
        CDirectSurf* pTo = pView ? pView->GetSurface() : nullptr;
        if (pFrom && pTo)
        {
            // The same rectangle serves as source and destination, so the area keeps its place and
            // size.
            if (m_bFlipRect)
                pTo->Blt(&m_rcFlip, pFrom, &m_rcFlip, DDBLT_WAIT, nullptr);
            else
            {
                RECT all = pFrom->GetRect();
                pTo->BltFast(0, 0, pFrom, &all, DDBLTFAST_WAIT);
            }
        }
    }
    else
    {
        // The work page has to hold the new picture before the view page is updated.
        pPages->CopyBackPageToWorkPage();
        if (pPages->GetViewPage())
            pPages->GetViewPage()->Update();
    }
    // From here an unforced call returns false until a blit or SetNeedToUpdateDisplay sets the
    // mark again.
    m_bNeedToUpdateDisplay = false;
    return true;
}
