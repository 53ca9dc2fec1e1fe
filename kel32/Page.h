// Pages: the engine's drawing targets. CPage keeps the size and depth;
// CVirtPage draws into a surface of the surface manager, its own or one it
// was given. The view page and the engine's own pages are made by the page
// manager.
#pragma once

#include "kel32/KelObj.h"

class CDirectSurf;
class CRezItm;
class CVirtPage;

// Page ids.
#define PAGEID_VIEW 0
#define PAGEID_WORK 1
#define PAGEID_BACK 2
#define PAGEID_SURFACE 99

// Page flags (the object flags of a virtual page).
#define PAGEFLAG_SYSMEM 0x10000
#define PAGEFLAG_NOFIXED 0x20000

class CPage : public CKelObj
{
public:
    CPage(CKel* engine, DWORD id, DWORD flags);
    ~CPage() override;

    BOOL IsValid() override;
    void Term() override;
    int GetType() override { return KELTYPE_PAGE; }
    using CKelObj::Init;
    virtual BOOL Init(int width, int height, int depth);
    virtual BOOL SetResolution(int width, int height, int depth);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetDepth() const { return m_nDepth; }
    // (0, 0, width, height), right and bottom exclusive.
    const RECT& GetPageRect() const { return m_rcPage; }

protected:
    int m_nWidth;
    int m_nHeight;
    int m_nDepth;
    RECT m_rcPage;
};

// The screen: in full screen a flipping primary surface, in a window the
// window's surface. The surface belongs to the surface manager.
class CViewPage : public CPage
{
public:
    CViewPage(CKel* engine, DWORD id, DWORD flags);
    ~CViewPage() override;

    BOOL IsValid() override;
    int GetType() override { return KELTYPE_VIEWPAGE; }
    using CPage::Init;
    // Starts the surface manager on the engine's window and makes the screen
    // surface; failures record 33001-33005, 3001 or 3002 with the engine.
    BOOL Init(int width, int height, int depth) override;
    BOOL SetResolution(int width, int height, int depth) override;

    // Presents the work page: stretched into the window, or a flip.
    BOOL Update();
    BOOL Display() { return Update(); }
    BOOL Display(CVirtPage* page);
    BOOL Display(CVirtPage* page, RECT* rect);
    BOOL Display(CVirtPage* page, RECT* destRect, RECT* srcRect);
    BOOL Display(CVirtPage* page, POINT point, SIZE size);
    // Only windowed: the whole page stretched to the window's content, or a
    // rectangle of it unscaled.
    BOOL DisplayWindowed(CVirtPage* page);
    BOOL DisplayWindowed(CVirtPage* page, RECT* rect);
    BOOL DisplayWindowed(CVirtPage* page, RECT* destRect, RECT* srcRect);
    BOOL DisplaySafe(CVirtPage*, POINT, SIZE) { return TRUE; }
    // The rectangle (x, y, width, height) of the page, clipped to both
    // pages, onto the screen and into the window.
    BOOL ShowRect(CVirtPage* page, int x, int y, int width, int height);
    BOOL Restore();
    CDirectSurf* GetSurface() const { return m_pSurface; }

protected:
    BOOL IsWindowed() const;
    // Shows what the screen surface holds in the window.
    void Present();
    CDirectSurf* m_pSurface;
};

class CVirtPage : public CPage
{
public:
    CVirtPage(CKel* engine, DWORD id, DWORD flags);
    ~CVirtPage() override;

    BOOL IsValid() override;
    void Term() override;
    int GetType() override { return KELTYPE_VIRTPAGE; }
    using CPage::Init;
    BOOL SetResolution(int width, int height, int depth) override;
    // The engine's pages: the page flags become the object flags; failures
    // record 4001-4004 with the engine. In full screen the work page is the
    // screen's back buffer.
    virtual BOOL Init(int width, int height, int depth, DWORD pageFlags);
    // A page around a surface it does not own (id PAGEID_SURFACE); false for
    // a null surface or one smaller than 1 x 1.
    virtual BOOL Init(CDirectSurf* surface);
    // The picture into the page surface, never with alpha from the file.
    virtual BOOL Load(const char* path);
    virtual BOOL Load(CRezItm* item);

    BOOL Restore();
    // The whole of the other page, or one rectangle of it (exclusive right
    // and bottom), to the same place here, without colour key.
    BOOL Copy(CVirtPage* page);
    BOOL CopyRect(CVirtPage* page, RECT* rect);
    BOOL Fill(DWORD colour);
    void SetPixel(int x, int y, BYTE colour);
    BYTE GetPixel(int x, int y);
    BOOL CanDrawFixedObjects() const;

    // Debug drawing. The one-pixel outline (inclusive edges) in the value,
    // a byte a pixel (two at 16 bits); nothing with a corner off the page.
    void DrawRect(const RECT* rect, BYTE value);
    // Bytes about the point's: three left and right become 0, the same byte
    // three rows up and down 255; nothing within 5 pixels of an edge.
    void DrawCrossHair(int x, int y);
    // White text centred in the rectangle.
    BOOL DrawString(const RECT* rect, const char* text);
    BOOL DrawValue(const RECT* rect, int n);
    BOOL InPage(int x, int y) const;
    CDirectSurf* GetSurface() const { return m_pSurface; }

protected:
    CDirectSurf* m_pSurface;
    BOOL m_bOwnsSurface;
};
