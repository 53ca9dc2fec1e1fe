/*
 * Backs the engine's pages with DirectDraw surfaces and moves pictures between them. A view page
 * starts the surface manager and makes the screen surface; a virtual page then takes the screen's
 * back buffer, a new surface from the manager, or a surface handed to it. The view page has to be
 * set up first, because virtual pages look to it for the back buffer and the screen depth. Drawing
 * collects in a virtual page and reaches the screen by a flip or a blit. View and virtual pages
 * count as valid only while they hold a surface and a width above zero.
 */
#include "kel32/Page.h"

#include "kel32/Image.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezDir.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// CPage

CPage::CPage(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_nWidth(0), m_nHeight(0), m_nDepth(0)
{
    m_rcPage.left = m_rcPage.top = m_rcPage.right = m_rcPage.bottom = 0;
}

CPage::~CPage()
{
    CPage::Term();
}

BOOL CPage::IsValid()
{
    return m_nWidth > 0 && CKelObj::IsValid();
}

void CPage::Term()
{
    // IsValid tests the width alone, so zeroing it is enough to make the page invalid; height,
    // depth and rectangle keep their old values until the next Init.
    m_nWidth = 0;
}

BOOL CPage::Init(int width, int height, int depth)
{
    // A size below 1 x 1 is refused before any field is written, so a failed call leaves the page
    // as it was.
    if (width < 1 || height < 1)
        return FALSE;
    m_nWidth = width;
    m_nHeight = height;
    m_nDepth = depth;
    m_rcPage.left = 0;
    m_rcPage.top = 0;
    m_rcPage.right = width;
    m_rcPage.bottom = height;
    return TRUE;
}

BOOL CPage::SetResolution(int width, int height, int depth)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return FALSE;
    // The qualified call avoids virtual dispatch. On a view page a plain Init would land in
    // CViewPage::Init and start the surface manager again, where only the fields need updating.
    return CPage::Init(width, height, depth);
}

// ---------------------------------------------------------------------------
// CViewPage

CViewPage::CViewPage(CKel* engine, DWORD id, DWORD flags)
    : CPage(engine, id, flags), m_pSurface(nullptr)
{
}

// The screen surface is not removed here, since it belongs to the surface manager.
CViewPage::~CViewPage()
{
    CPage::Term();
}

BOOL CViewPage::IsValid()
{
    return m_pSurface != nullptr && CPage::IsValid();
}

BOOL CViewPage::IsWindowed() const
{
    return m_pKel && m_pKel->IsWindowed();
}

BOOL CViewPage::Init(int width, int height, int depth)
{
    m_nWidth = width;
    m_nHeight = height;
    m_nDepth = depth;
    m_rcPage = RECT{0, 0, width, height};
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!dd)
    {
        if (m_pKel)
            m_pKel->SetInitError(3001);
        return FALSE;
    }
    BOOL windowed = IsWindowed();
    // In a window no mode is set, so size and depth go in as 0 and the desktop's own mode stays.
    // Full screen asks for the exact mode with exclusive access.
    int ok = windowed ? dd->Init(m_pKel->GetWindow(), nullptr, 0, 0, 0, DDSCL_NORMAL)
                      : dd->Init(m_pKel->GetWindow(), nullptr, width, height, depth,
                                 DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    if (!ok)
    {
        unsigned long code = dd->GetInitError();
        // Codes 1001 to 1005 are moved up by 32000, so 1003 is recorded as 33003; a code outside
        // that range becomes the general 3001.
        m_pKel->SetInitError(code >= 1001 && code <= 1005 ? 32000 + (DWORD)code : 3001);
        return FALSE;
    }
    if (windowed)
        m_pSurface = dd->AddPrimarySurface(0, 0, 0);
    else
        m_pSurface = dd->AddPrimaryFlippingSurface(m_pKel->IsFlagSet(KELFLAG_TRIPLEBUFFER) ? 2 : 1);
    if (!m_pSurface || !m_pSurface->IsValid())
    {
        m_pKel->SetInitError(3002);
        return FALSE;
    }
    // The surface may differ from the depth asked for, above all in a window where the desktop
    // decides, so the real depth replaces the requested one.
    m_nDepth = m_pSurface->GetDepth();
    return TRUE;
}

BOOL CViewPage::SetResolution(int width, int height, int depth)
{
    if (width == m_nWidth && height == m_nHeight && depth == m_nDepth)
        return TRUE;
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!dd)
        return FALSE;
    // The old primary surface is released before the mode changes, and the pointer is cleared at
    // once so that a failure below leaves no dangling surface behind.
    if (m_pSurface)
        dd->RemoveSurface(m_pSurface);
    m_pSurface = nullptr;
    if (dd->SetDisplayMode(width, height, depth, 0, 0) != DD_OK)
        return FALSE;
    m_pSurface = dd->AddPrimaryFlippingSurface(m_pKel->IsFlagSet(KELFLAG_TRIPLEBUFFER) ? 2 : 1);
    if (!m_pSurface || !m_pSurface->IsValid())
        return FALSE;
    // Size, depth and rectangle are updated last, once the new mode and surface exist.
    return CPage::SetResolution(width, height, depth);
}

void CViewPage::Present()
{
    m_pSurface->Flip();
}

BOOL CViewPage::Update()
{
    if (!m_pSurface)
        return FALSE;
    // A window has no flipping chain to show, so the work page is blitted in; a missing page
    // manager yields a null page, which DisplayWindowed refuses. In full screen the work page
    // already is the back buffer and a flip is enough.
    if (IsWindowed())
    {
        CPageMgr* pages = m_pKel->GetPageMgr();
        return DisplayWindowed(pages ? pages->GetWorkPage() : nullptr);
    }
    return m_pSurface->Flip() == DD_OK;
}

BOOL CViewPage::Display(CVirtPage* page)
{
    if (IsWindowed())
        return DisplayWindowed(page);
    if (!m_pSurface || !page || !page->GetSurface())
        return FALSE;
    // Waits for a pending flip to finish before writing to the primary surface. The rectangle is
    // then copied to a local because the blit takes a non-const pointer.
    m_pSurface->WaitForFlip();
    RECT rc = page->GetPageRect();
    return m_pSurface->BltFast(0, 0, page->GetSurface(), &rc, DDBLTFAST_WAIT) == DD_OK;
}

BOOL CViewPage::Display(CVirtPage* page, RECT* rect)
{
    if (IsWindowed())
        return DisplayWindowed(page, rect);
    if (!m_pSurface || !page || !page->GetSurface() || !rect)
        return FALSE;
    // The same rectangle serves as source and as destination corner, so the area lands on the
    // screen where it lies on the page, unscaled.
    return m_pSurface->BltFast(rect->left, rect->top, page->GetSurface(), rect, DDBLTFAST_WAIT) ==
           DD_OK;
}

BOOL CViewPage::Display(CVirtPage* page, RECT* destRect, RECT* srcRect)
{
    if (IsWindowed())
        return DisplayWindowed(page, destRect, srcRect);
    if (!m_pSurface || !page || !page->GetSurface())
        return FALSE;
    // Blt, unlike BltFast, stretches when the two rectangles differ in size.
    return m_pSurface->Blt(destRect, page->GetSurface(), srcRect, DDBLT_WAIT, nullptr) == DD_OK;
}

BOOL CViewPage::Display(CVirtPage* page, POINT point, SIZE size)
{
    if (!m_pSurface || !page || !page->GetSurface())
        return FALSE;
    // Point and size become an exclusive rectangle: (10, 20) with 30 x 40 gives (10, 20, 40, 60).
    // It is both the source area and the place on the screen.
    RECT rc = {point.x, point.y, point.x + size.cx, point.y + size.cy};
    return m_pSurface->BltFast(point.x, point.y, page->GetSurface(), &rc, DDBLTFAST_WAIT) == DD_OK;
}

BOOL CViewPage::ShowRect(CVirtPage* page, int x, int y, int width, int height)
{
    if (!m_pSurface || !page || !page->GetSurface())
        return FALSE;
    // The edges are summed in 64 bits so that a large x plus width cannot overflow before the
    // clipping.
    long long l = x, t = y, r = (long long)x + width, b = (long long)y + height;
    long long w = std::min(GetWidth(), page->GetWidth()),
              h = std::min(GetHeight(), page->GetHeight());
    // Clipping moves the edges without shifting the picture: x = -10 with width 50 leaves columns
    // 0 to 39. An area wholly outside, or a width or height of zero or less, ends with l >= r or t
    // >= b and is refused.
    l = std::max(l, 0LL);
    t = std::max(t, 0LL);
    r = std::min(r, w);
    b = std::min(b, h);
    if (l >= r || t >= b)
        return FALSE;
    RECT rc = {(LONG)l, (LONG)t, (LONG)r, (LONG)b};
    if (m_pSurface->BltFast(rc.left, rc.top, page->GetSurface(), &rc, DDBLTFAST_WAIT) != DD_OK)
        return FALSE;
    // In full screen the blit went straight to the visible surface; in a window it still has to be
    // presented.
    if (IsWindowed())
        Present();
    return TRUE;
}

BOOL CViewPage::DisplayWindowed(CVirtPage* page)
{
    if (!IsWindowed() || !m_pSurface || !page || !page->GetSurface())
        return FALSE;
    // The window rectangle is the destination and the full page the source, so the picture is
    // scaled whenever their sizes differ.
    RECT dest = m_pKel->GetFullDraw().GetWindowRect();
    RECT src = page->GetPageRect();
    if (m_pSurface->Blt(&dest, page->GetSurface(), &src, DDBLT_WAIT, nullptr) != DD_OK)
        return FALSE;
    Present();
    return TRUE;
}

BOOL CViewPage::DisplayWindowed(CVirtPage* page, RECT* rect)
{
    if (!IsWindowed() || !m_pSurface || !page || !page->GetSurface() || !rect)
        return FALSE;
    if (m_pSurface->BltFast(rect->left, rect->top, page->GetSurface(), rect, DDBLTFAST_WAIT) !=
        DD_OK)
        return FALSE;
    Present();
    return TRUE;
}

BOOL CViewPage::DisplayWindowed(CVirtPage* page, RECT* destRect, RECT* srcRect)
{
    if (!IsWindowed() || !m_pSurface || !page || !page->GetSurface())
        return FALSE;
    if (m_pSurface->Blt(destRect, page->GetSurface(), srcRect, DDBLT_WAIT, nullptr) != DD_OK)
        return FALSE;
    Present();
    return TRUE;
}

BOOL CViewPage::Restore()
{
    // With no surface, or one that is not lost, there is nothing to do and that counts as success.
    // A failed restore is tried once more.
    if (!m_pSurface || !m_pSurface->IsLost())
        return TRUE;
    if (m_pSurface->Restore() == DD_OK)
        return TRUE;
    return m_pSurface->Restore() == DD_OK;
}

// ---------------------------------------------------------------------------
// CVirtPage

CVirtPage::CVirtPage(CKel* engine, DWORD id, DWORD flags)
    : CPage(engine, id, flags), m_pSurface(nullptr), m_bOwnsSurface(TRUE)
{
}

CVirtPage::~CVirtPage()
{
    // The surface must go here: the base destructor reaches only CPage::Term, which knows nothing
    // of surfaces.
    CVirtPage::Term();
}

BOOL CVirtPage::IsValid()
{
    return m_pSurface != nullptr && CPage::IsValid();
}

void CVirtPage::Term()
{
    // Only an owned surface is handed back to the manager; a borrowed one is merely forgotten and
    // stays with its owner.
    if (m_pSurface && m_bOwnsSurface)
    {
        CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
        if (mgr)
            mgr->RemoveSurface(m_pSurface);
    }
    m_pSurface = nullptr;
    CPage::Term();
}

BOOL CVirtPage::Init(int width, int height, int depth, DWORD pageFlags)
{
    // Drops the surface of an earlier Init first. The flags are set next because the choice of
    // surface below reads PAGEFLAG_SYSMEM from them.
    CVirtPage::Term();
    SetFlags(pageFlags);
    BOOL work = GetID() == PAGEID_WORK;
    if (!CPage::Init(width, height, depth))
    {
        if (m_pKel)
            m_pKel->SetInitError(work ? 4001 : 4002);
        return FALSE;
    }
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    CPageMgr* pages = m_pKel ? m_pKel->GetPageMgr() : nullptr;
    CViewPage* view = pages ? pages->GetViewPage() : nullptr;
    CDirectSurf* screen = view ? view->GetSurface() : nullptr;
    int screenDepth = screen ? screen->GetDepth() : depth;
    BOOL sysMem = IsFlagSet(PAGEFLAG_SYSMEM);
    CDirectSurf* surface = nullptr;
    // The order of the cases matters: a full-screen work page takes the screen's back buffer even
    // when system memory was asked for, while in a window that flag wins over the work and back
    // page cases. A missing manager matches no case and ends in the error below.
    if (dd && work && !m_pKel->IsWindowed())
        surface = screen ? dd->GetAttachedSurface(screen, DDSCAPS_BACKBUFFER) : nullptr;
    else if (dd && sysMem)
        surface = dd->AddSystemMemorySurface(width, height, screenDepth, 0, DIRECTSURF_NOCOLORKEY);
    else if (dd && work)
        surface = dd->AddOffscreenSurface(
            width, height, 32, DDSCAPS_RENDERTARGET | DDSCAPS_BACKBUFFER, DIRECTSURF_NOCOLORKEY);
    else if (dd && GetID() == PAGEID_BACK)
        surface = dd->AddOffscreenSurface(
            width, height, 32, DDSCAPS_RENDERTARGET | DDSCAPS_OPAQUESOURCE, DIRECTSURF_NOCOLORKEY);
    else if (dd)
        surface = dd->AddOffscreenSurface(width, height, screenDepth, 0, DIRECTSURF_NOCOLORKEY);
    if (!surface)
    {
        if (m_pKel)
            m_pKel->SetInitError(work ? 4003 : 4004);
        return FALSE;
    }
    m_pSurface = surface;
    m_bOwnsSurface = TRUE;
    return TRUE;
}

BOOL CVirtPage::SetResolution(int width, int height, int depth)
{
    if (width == m_nWidth && height == m_nHeight && depth == m_nDepth)
        return TRUE;
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!dd)
        return FALSE;
    // Must be read before the surface is removed, as the replacement is to be of the same memory
    // kind.
    BOOL sysMem = m_pSurface && m_pSurface->IsSystemMemory();
    if (m_pSurface && m_bOwnsSurface)
        dd->RemoveSurface(m_pSurface);
    m_pSurface = nullptr;
    m_bOwnsSurface = TRUE;
    CDirectSurf* surface = nullptr;
    if (GetID() == PAGEID_WORK)
    {
        CPageMgr* pages = m_pKel->GetPageMgr();
        CViewPage* view = pages ? pages->GetViewPage() : nullptr;
        // The back buffer comes from the view page's present surface, so the view page has to
        // change resolution before the work page does.
        if (view && view->GetSurface())
            surface = dd->GetAttachedSurface(view->GetSurface(), DDSCAPS_BACKBUFFER);
    }
    else if (sysMem)
        surface = dd->AddSystemMemorySurface(width, height, depth, 0, DIRECTSURF_NOCOLORKEY);
    else
        surface = dd->AddOffscreenSurface(width, height, depth, 0, DIRECTSURF_NOCOLORKEY);
    if (!surface)
        return FALSE;
    m_pSurface = surface;
    return CPage::SetResolution(width, height, depth);
}

BOOL CVirtPage::Init(CDirectSurf* surface)
{
    if (!surface || surface->GetWidth() < 1 || surface->GetHeight() < 1)
        return FALSE;
    // The old surface is released only after the new one has passed its checks, so a refused
    // surface leaves the page untouched.
    Term();
    if (!CPage::Init(surface->GetWidth(), surface->GetHeight(), surface->GetDepth()))
        return FALSE;
    m_dwID = PAGEID_SURFACE;
    m_pSurface = surface;
    // The page will not remove this surface, so the caller has to keep it alive while the page
    // uses it.
    m_bOwnsSurface = FALSE;
    return TRUE;
}

namespace
{

// Pages never take alpha from the picture: both alpha switches are off
// while the page loads.
class CAlphaSwitchesOff
{
public:
    // The old values are saved before the body clears them, and the destructor puts them back on
    // every way out of the scope.
    CAlphaSwitchesOff() : m_byPng(g_bLoadPngAlphaMasks), m_byJp2(g_bLoadJp2AlphaMasks)
    {
        g_bLoadPngAlphaMasks = 0;
        g_bLoadJp2AlphaMasks = 0;
    }
    ~CAlphaSwitchesOff()
    {
        g_bLoadPngAlphaMasks = m_byPng;
        g_bLoadJp2AlphaMasks = m_byJp2;
    }

private:
    unsigned char m_byPng;
    unsigned char m_byJp2;
};

} // namespace

BOOL CVirtPage::Load(const char* path)
{
    if (!m_pSurface || !path)
        return FALSE;
    CAlphaSwitchesOff off;
    return m_pSurface->Load(m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr, path, 0) != 0;
}

BOOL CVirtPage::Load(CRezItm* item)
{
    if (!m_pSurface || !item)
        return FALSE;
    int type = CImage::ImageTypeFromRezType(item->GetType());
    // An unknown type is refused before the item is loaded, so there is nothing to unload on this
    // path.
    if (type == 0)
        return FALSE;
    unsigned char* data = (unsigned char*)item->Load();
    if (!data)
        return FALSE;
    int ok;
    {
        CAlphaSwitchesOff off;
        ok = m_pSurface->Load(m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr, data, type,
                              item->GetSize(), 0);
    }
    // The surface reads from the item's memory, so unloading waits until it is done; it happens
    // whether or not the picture loaded.
    item->UnLoad();
    return ok != 0;
}

BOOL CVirtPage::Restore()
{
    if (!m_pSurface || !m_pSurface->IsLost())
        return TRUE;
    HRESULT hr = m_pSurface->Restore();
    return hr == DD_OK || hr == (HRESULT)-588;
}

BOOL CVirtPage::Copy(CVirtPage* page)
{
    if (!m_pSurface || !page || !page->m_pSurface)
        return FALSE;
    RECT rc = page->GetPageRect();
    return m_pSurface->BltFast(0, 0, page->m_pSurface, &rc, DDBLTFAST_WAIT) == DD_OK;
}

BOOL CVirtPage::CopyRect(CVirtPage* page, RECT* rect)
{
    if (!m_pSurface || !page || !page->m_pSurface || !rect)
        return FALSE;
    return m_pSurface->BltFast(rect->left, rect->top, page->m_pSurface, rect, DDBLTFAST_WAIT) ==
           DD_OK;
}

BOOL CVirtPage::Fill(DWORD colour)
{
    return m_pSurface ? m_pSurface->Fill(colour) != 0 : FALSE;
}

void CVirtPage::SetPixel(int x, int y, BYTE colour)
{
    if (m_pSurface)
        m_pSurface->SetPixel(x, y, colour);
}

BYTE CVirtPage::GetPixel(int x, int y)
{
    if (!m_pSurface || x < 0 || y < 0 || x >= m_pSurface->GetWidth() ||
        y >= m_pSurface->GetHeight())
        return 0;
    // A render target cannot be read by locking it: the pixel is copied
    // into a plain surface and read there.
    CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    // A 1 x 1 surface is made for each call and removed again, which makes reading many pixels
    // slow. If it cannot be made, the page surface is read directly.
    CDirectSurf* plain =
        mgr ? mgr->AddOffscreenSurface(1, 1, 0, 0, DIRECTSURF_NOCOLORKEY) : nullptr;
    if (!plain)
        return m_pSurface->GetPixel(x, y);
    RECT rc = {x, y, x + 1, y + 1};
    // Stays 0 if the blit fails, so a caller cannot tell a failure from a pixel whose value is 0.
    BYTE value = 0;
    if (plain->BltFast(0, 0, m_pSurface, &rc, DDBLTFAST_WAIT) == DD_OK)
        value = plain->GetPixel(0, 0);
    mgr->RemoveSurface(plain);
    return value;
}

BOOL CVirtPage::CanDrawFixedObjects() const
{
    return m_pSurface != nullptr && !IsFlagSet(PAGEFLAG_NOFIXED);
}
