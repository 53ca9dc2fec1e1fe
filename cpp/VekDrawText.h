// Text onto surfaces, the engine's pages and images through the font set
// g_VekText: the text style screens fill, the surface text renderer with
// Win32-style formats, and the helpers that draw into an image, onto both
// pages (so the text survives the next swap) or into a transparent image
// whose alpha follows the glyphs.
#pragma once

#include "MacUtils/DDraw/DDraw.h"

class CDirectSurf;
class CImage;
class CVekPicture;
class CVekText;

// A text style. Sizes in 1/64 point (width 0: as the height); colours
// 0xRRGGBB; flags are the font set's layout flags (TEXTFLAG_*).
struct VekFontInfo_struct
{
    char szFace[32];
    int nWidth;
    int nHeight;
    DWORD dwColour;
    int nOpacity;
    int nShadowX;
    int nShadowY;
    DWORD dwShadowColour;
    int nShadowOpacity;
    DWORD dwFlags;
};

// A short-lived renderer: built on the stack, set up on a surface, drawn.
class CVekDrawTextVekFontDirSurf
{
public:
    CVekDrawTextVekFontDirSurf();
    ~CVekDrawTextVekFontDirSurf();

    // False for a null surface or font set. Defaults: "Arial" 10 pt, the
    // whole surface, white, DT_CENTER | DT_WORDBREAK, no shadow offset, text
    // opacity 255, shadow opacity 63, centred vertically, exact positions.
    bool Init(CDirectSurf* pSurf, CVekText* pText);
    void Term();
    bool IsInit() const { return m_bInitialised; }

    CVekDrawTextVekFontDirSurf& SetFont(const char* pFace);
    CVekDrawTextVekFontDirSurf& SetFontSize(int nSize);
    CVekDrawTextVekFontDirSurf& SetTextOpacity(unsigned char n);
    CVekDrawTextVekFontDirSurf& SetShadowOpacity(unsigned char n);
    CVekDrawTextVekFontDirSurf& SetRect(int nLeft, int nTop, int nRight, int nBottom);
    CVekDrawTextVekFontDirSurf& SetTextColor(int r, int g, int b);
    CVekDrawTextVekFontDirSurf& SetTextBkColor(int r, int g, int b);
    CVekDrawTextVekFontDirSurf& SetTextBkMode(int nMode);
    CVekDrawTextVekFontDirSurf& SetTextFormat(DWORD dwFormat);
    CVekDrawTextVekFontDirSurf& SetShadowOffset(int x, int y);
    CVekDrawTextVekFontDirSurf& SetShadowColor(int r, int g, int b);
    CVekDrawTextVekFontDirSurf& SetCenterVertically(bool b);
    CVekDrawTextVekFontDirSurf& SetTruePositioning(bool b);
    CVekDrawTextVekFontDirSurf& SetClipToRect(bool b);
    CVekDrawTextVekFontDirSurf& SetWrapOnChars(bool b);

    // Once with the current settings; false when not initialised.
    bool Draw(const char* pText);
    // The rectangle moved by (dx, dy) and clamped to the surface.
    bool DoDrawText(const char* pText, int dx, int dy, unsigned long dwColour);

    // The font set's layout flags of a DT_ format and the switches.
    static unsigned LayoutFlags(DWORD dwFormat, bool bCenterVertically, bool bWrapOnChars,
                                bool bTruePositioning, bool bClipToRect);

private:
    bool m_bInitialised;
    CDirectSurf* m_pSurf;
    int m_nSurfWidth;
    int m_nSurfHeight;
    CVekText* m_pText;
    char m_szFace[256];
    int m_nFontSize;
    int m_nBkMode;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
    int m_nTextRed, m_nTextGreen, m_nTextBlue;
    int m_nBkRed, m_nBkGreen, m_nBkBlue;
    int m_nShadowX, m_nShadowY;
    bool m_bWrapOnChars;
    unsigned char m_nTextOpacity;
    unsigned char m_nShadowOpacity;
    int m_nShadowRed, m_nShadowGreen, m_nShadowBlue;
    DWORD m_dwFormat;
    bool m_bCenterVertically;
    bool m_bTruePositioning;
    bool m_bClipToRect;
};

// The image's surface with the style (nExtra passed to the font set; line
// spacing in pixels, 0 the font's own). A null image draws nothing and
// succeeds; false for a null style, text or rectangle, or an image without a
// surface.
bool Utils_DrawVekTextToImage(CImage* pImage, const char* pText, const RECT* pRect,
                              const VekFontInfo_struct* pInfo, int nExtra, int nLineSpacing = 0);
// The work page, then the back page; false for a missing page surface.
bool Utils_DrawVekTextToPages(const char* pText, const RECT* pRect, const VekFontInfo_struct* pInfo,
                              int nExtra);
// The same with the style given field by field.
bool Utils_DrawVekTextToPages(const char* pText, const RECT* pRect, const char* pFace, int nWidth,
                              int nHeight, DWORD dwColour, int nOpacity, int nShadowX, int nShadowY,
                              DWORD dwShadowColour, int nShadowOpacity, int nLineSpacing,
                              DWORD dwFlags, int nExtra);
// The text in white, its alpha from the glyphs, then in the style's colours,
// into the whole image with alpha; false for a missing argument or surface.
bool Utils_DrawVekTextToTransparentImage(const char* pText, CImage* pImage,
                                         const VekFontInfo_struct* pInfo);
// Through the renderer onto the work page, then the back page; shadow offset
// (2, 2) with bShadow; bHonourVerticalFormat turns vertical centring off.
// False for a null or empty text or a null face.
bool Utils_DrawTextToPages(const char* pText, const char* pFace, int nSize, RGBQUAD colour,
                           DWORD dwFormat, const RECT* pRect, bool bShadow,
                           bool bHonourVerticalFormat);
// The picture form of the font set's draw.
bool VekDrawText(CVekPicture* pPicture, const char* pText, int nLeft, int nTop, int nRight,
                 int nBottom, const char* pFace, int nWidth, int nHeight, DWORD dwColour,
                 int nOpacity, int nShadowX, int nShadowY, DWORD dwShadowColour, int nShadowOpacity,
                 int nLineSpacing, DWORD dwFlags, int nExtra);
