// The box drawer of the dialogs: surfaces and image-set pictures onto the
// engine's back page (or another destination), shadowed text through a font
// set, and presenting the back page when something was drawn. Dialog fades
// are not built: the drawer keeps no full-screen surfaces of its own.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CKel;
class CDirectSurf;
class CImageSet;
class CVekText;

class CMessageBoxDrawVekFontKel32
{
public:
    CMessageBoxDrawVekFontKel32();
    ~CMessageBoxDrawVekFontKel32();

    // False without a valid engine that has a page manager, and for
    // bUseScratch (no scratch surfaces exist here). With bKeepBackPageCopy
    // nothing is copied either: there is no copy surface.
    bool Init(CKel* pKel, bool bUseColorKey, bool bUseScratch, bool bKeepBackPageCopy);
    void Term();
    bool IsInit() const { return m_bInitialised; }

    // Null: the engine's back page.
    void SetDestSurf(CDirectSurf* pSurf) { m_pDestSurf = pSurf; }
    void SetAlpha(bool bOn, unsigned char nValue);
    void SetBlitWithTransparency(bool b) { m_bBlitWithTransparency = b; }
    // Copied; null stops using it.
    void SetSrcRect(const RECT* pRect);
    void SetDestRect(const RECT* pRect);
    // Turned off with all four values at least 1: the straight copy covers
    // only that rectangle.
    bool SetFlipping(bool bFlip, int nLeft, int nTop, int nRight, int nBottom);
    void SetNeedToUpdateDisplay(bool b, RECT& rc);
    bool GetNeedToUpdateDisplay() const { return m_bNeedToUpdateDisplay; }

    // The first that applies: copy with the alpha mask, alpha blend, fast
    // blit (keyed with the colour key), plain blit. A destination rectangle
    // set replaces (x, y).
    bool Draw(int x, int y, CDirectSurf* pSrc, bool bCopyAlphaMask);
    bool Draw(int x, int y, CImageSet* pSet, int n);
    bool Draw(int x, int y, const char* pSetName, int n);
    bool DrawByCenter(int x, int y, CImageSet* pSet, int n);
    bool DrawByCenter(int x, int y, CDirectSurf* pSrc);
    // The surface centred on (x, y) copied as it is: no colour key, no alpha.
    bool CopyByCenter(int x, int y, CDirectSurf* pSrc);

    // Text onto the given surface (not the destination; nothing is marked for
    // presenting), after a 10 ms wait that collects input without handling
    // it. A null font name draws in "Comic Sans MS" (the font set's default
    // when it has no such font).
    bool DrawColorShadowTextEx(CDirectSurf* pSurf, const char* pText, int nLeft, int nTop,
                               int nRight, int nBottom, int nSize, int nShadowX, int nShadowY,
                               const char* pFont, CVekText* pVekText, unsigned char nTextOpacity,
                               unsigned char nShadowOpacity, int r, int g, int b, int sr, int sg,
                               int sb, DWORD dwFormat);
    bool DrawColorShadowText(CDirectSurf* pSurf, const char* pText, int nLeft, int nTop, int nRight,
                             int nBottom, int nSize, int nShadowX, int nShadowY, const char* pFont,
                             CVekText* pVekText, unsigned char nTextOpacity,
                             unsigned char nShadowOpacity, int r, int g, int b, int sr, int sg,
                             int sb);
    bool DrawColorText(CDirectSurf* pSurf, const char* pText, const RECT& rc, int nSize,
                       int nShadowX, int nShadowY, const char* pFont, CVekText* pVekText,
                       unsigned char nTextOpacity, unsigned char nShadowOpacity, int r, int g,
                       int b);
    bool DrawText(CDirectSurf* pSurf, const char* pText, const RECT& rc, int nSize, int nShadowX,
                  int nShadowY, const char* pFont, CVekText* pVekText, unsigned char nTextOpacity,
                  unsigned char nShadowOpacity);

    bool Darken(CDirectSurf* pSurf, int nLevel);
    bool DarkenRect(CDirectSurf* pSurf, RECT* pRect, int nLevel);

    // Presents when something is pending or with bForce.
    bool UpdateDisplay(bool bForce);

private:
    struct TextStyle;
    bool DrawTextStyle(CDirectSurf* pSurf, const char* pText, const TextStyle& s);
    bool PagesOk() const;
    CDirectSurf* Dest() const;

    bool m_bInitialised;
    bool m_bNeedToUpdateDisplay;
    bool m_bUseColorKey;
    bool m_bUseScratch;
    bool m_bKeepBackPageCopy;
    bool m_bAlpha;
    RECT m_rcSrc;
    RECT m_rcDest;
    RECT* m_pSrcRect;
    RECT* m_pDestRect;
    CDirectSurf* m_pDestSurf;
    unsigned char m_nAlpha;
    bool m_bBlitWithTransparency;
    CKel* m_pKel;
    bool m_bFlipping;
    bool m_bFlipRect;
    RECT m_rcFlip;
};
