/*
 * Builds and drives the view, work and back pages. Init makes all three objects and sets up the
 * view page first, because the depth it reports can decide the depth of the other two. Frames are
 * then drawn on the work page and presented through the view page by the swap methods, while the
 * copy methods move pictures between pages. Rebuild reads the current size and depth, ends the
 * display and runs Init again.
 */
#include "kel32/PageMgr.h"

#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"

CPageMgr::CPageMgr(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_pViewPage(nullptr), m_pWorkPage(nullptr), m_pBackPage(nullptr)
{
}

CPageMgr::~CPageMgr()
{
    CPageMgr::Term();
}

BOOL CPageMgr::IsValid()
{
    return m_pViewPage && m_pWorkPage && m_pBackPage;
}

void CPageMgr::Term()
{
    delete m_pViewPage;
    m_pViewPage = nullptr;
    delete m_pWorkPage;
    m_pWorkPage = nullptr;
    delete m_pBackPage;
    m_pBackPage = nullptr;
    CKelObj::Term();
}

BOOL CPageMgr::IsTripleBuffer() const
{
    return m_pKel && m_pKel->IsFlagSet(KELFLAG_TRIPLEBUFFER);
}

// Expects to hold no pages, since the three pointers are overwritten; Rebuild calls EndDisplay
// first for that reason. After a failure the objects stay in place until Term deletes them.
BOOL CPageMgr::Init(int width, int height, int depth, DWORD flags)
{
    m_pViewPage = new CViewPage(m_pKel, PAGEID_VIEW, 0);
    m_pWorkPage = new CVirtPage(m_pKel, PAGEID_WORK, 0);
    m_pBackPage = new CVirtPage(m_pKel, PAGEID_BACK, 0);
    if (!m_pViewPage->Init(width, height, depth))
    {
        m_pKel->SetInitError(2001);
        return FALSE;
    }
    // In a window the depth the view page reports replaces the requested one, so all pages share
    // one depth. Asked for 8 with a view page that reports 32, the other two pages are made 32
    // deep.
    if (m_pKel->IsWindowed())
        depth = m_pViewPage->GetDepth();
    if (!m_pWorkPage->Init(width, height, depth, 0))
    {
        m_pKel->SetInitError(2002);
        return FALSE;
    }
    // With KELFLAG_NOBACKPAGE the object exists but is not set up, so IsValid still holds and
    // AddBackPage can set it up later.
    if (!(flags & KELFLAG_NOBACKPAGE) && !m_pBackPage->Init(width, height, depth, 0))
    {
        m_pKel->SetInitError(2003);
        return FALSE;
    }
    return TRUE;
}

BOOL CPageMgr::AddPage(const char* path, int pageId)
{
    CVirtPage* page = pageId == PAGEID_BACK ? m_pBackPage : m_pWorkPage;
    return page && page->Load(path);
}

BOOL CPageMgr::AddPage(CRezItm* item, int pageId)
{
    CVirtPage* page = pageId == PAGEID_BACK ? m_pBackPage : m_pWorkPage;
    return page && page->Load(item);
}

BOOL CPageMgr::FullSwap()
{
    if (!m_pViewPage || !m_pWorkPage || !m_pBackPage)
        return FALSE;
    // Presenting comes first, because the copy then overwrites the frame just drawn. The result
    // tells of the presentation alone.
    BOOL shown = m_pViewPage->Update();
    m_pWorkPage->Copy(m_pBackPage);
    return shown;
}

BOOL CPageMgr::DirtySwap()
{
    CDynamicMgr* dm = m_pKel ? m_pKel->GetDynamicMgr() : nullptr;
    if (!dm || !m_pViewPage)
        return FALSE;
    dm->Swap(m_pViewPage, m_pWorkPage, m_pBackPage);
    return TRUE;
}

BOOL CPageMgr::FlirtySwap()
{
    if (!m_pViewPage)
        return FALSE;
    BOOL shown = m_pViewPage->Update();
    // Erasing waits until the frame has been presented, or the objects would be missing from it.
    m_pKel->EraseObjects();
    return shown;
}

BOOL CPageMgr::DisplayPage(int pageId)
{
    if (!m_pViewPage)
        return FALSE;
    // An id other than PAGEID_WORK shows the back page, whereas AddPage sends an id other than
    // PAGEID_BACK to the work page.
    return m_pViewPage->Display(pageId == PAGEID_WORK ? m_pWorkPage : m_pBackPage);
}

BOOL CPageMgr::DisplayClearPage(DWORD colour)
{
    if (!m_pWorkPage || !m_pViewPage)
        return FALSE;
    m_pWorkPage->Fill(colour);
    return m_pViewPage->Update();
}

BOOL CPageMgr::DisplayClearPages(DWORD colour)
{
    BOOL ok = DisplayClearPage(colour);
    // The call stands before && so that it runs even after an earlier failure, which still makes
    // the result false.
    ok = DisplayClearPage(colour) && ok;
    if (IsTripleBuffer())
        ok = DisplayClearPage(colour) && ok;
    return ok;
}

BOOL CPageMgr::CopyViewPage(CVirtPage* page)
{
    if (!m_pViewPage || !m_pViewPage->GetSurface() || !page || !page->GetSurface())
        return FALSE;
    CDirectSurf* view = m_pViewPage->GetSurface();
    if (m_pKel->IsWindowed())
    {
        // In a window the source is limited to the view page's own size, taken from the surface's
        // top left corner.
        RECT rc = {0, 0, m_pViewPage->GetWidth(), m_pViewPage->GetHeight()};
        return page->GetSurface()->Blt(nullptr, view, &rc, DDBLT_WAIT, nullptr) == DD_OK;
    }
    return page->GetSurface()->Blt(view) == DD_OK;
}

BOOL CPageMgr::CopyViewPageToWorkPage()
{
    if (!CopyViewPage(m_pWorkPage))
        return FALSE;
    if (!IsTripleBuffer())
        return TRUE;
    // With triple buffering a second buffer waits behind the screen. Update moves on to it, and
    // the second copy fills it too.
    m_pViewPage->Update();
    return CopyViewPage(m_pWorkPage);
}

BOOL CPageMgr::CopyViewPageToBackPage()
{
    return ExistBackPage() && CopyViewPage(m_pBackPage);
}

BOOL CPageMgr::CopyWorkPageToBackPage()
{
    if (!m_pWorkPage || !m_pBackPage || !m_pBackPage->IsValid())
        return FALSE;
    m_pBackPage->Copy(m_pWorkPage);
    return TRUE;
}

BOOL CPageMgr::CopyBackPageToWorkPage()
{
    if (!m_pWorkPage || !m_pBackPage || !m_pBackPage->IsValid())
        return FALSE;
    m_pWorkPage->Copy(m_pBackPage);
    return TRUE;
}

BOOL CPageMgr::AddBackPage(int copyWork, DWORD flags)
{
    // Refuses when the back page is already set up, so an existing background is not replaced.
    if (!m_pBackPage || !m_pWorkPage || m_pBackPage->IsValid())
        return FALSE;
    if (!m_pBackPage->Init(m_pWorkPage->GetWidth(), m_pWorkPage->GetHeight(),
                           m_pWorkPage->GetDepth(), flags))
        return FALSE;
    if (copyWork)
        m_pBackPage->Copy(m_pWorkPage);
    return TRUE;
}

BOOL CPageMgr::ExistBackPage()
{
    return m_pBackPage && m_pBackPage->IsValid();
}

void CPageMgr::RemoveBackPage()
{
    // The object itself stays, ready for a later AddBackPage.
    if (m_pBackPage)
        m_pBackPage->Term();
}

BOOL CPageMgr::Restore()
{
    if (m_pViewPage && !m_pViewPage->Restore())
        return FALSE;
    if (m_pWorkPage && !m_pWorkPage->Restore())
        return FALSE;
    if (m_pBackPage && !m_pBackPage->Restore())
        return FALSE;
    return TRUE;
}

BOOL CPageMgr::SetResolution(int width, int height, int depth)
{
    if (!m_pViewPage || !m_pWorkPage)
        return FALSE;
    if (m_pViewPage->GetWidth() == width && m_pViewPage->GetHeight() == height &&
        m_pViewPage->GetDepth() == depth)
        return TRUE;
    if (!m_pViewPage->SetResolution(width, height, depth) ||
        !m_pWorkPage->SetResolution(width, height, depth))
        return FALSE;
    // A back page that was left out or removed has nothing to resize, and skipping it is no
    // failure.
    if (m_pBackPage && m_pBackPage->IsValid() && !m_pBackPage->SetResolution(width, height, depth))
        return FALSE;
    return TRUE;
}

BOOL CPageMgr::Rebuild()
{
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!m_pViewPage || !dd)
        return FALSE;
    // Read before EndDisplay, which deletes the view page that holds them.
    int width = m_pViewPage->GetWidth();
    int height = m_pViewPage->GetHeight();
    int depth = m_pViewPage->GetDepth();
    EndDisplay();
    return Init(width, height, depth, 0);
}

void CPageMgr::EndDisplay()
{
    // Both pointers are fetched before Term, because the view page cannot be asked for its surface
    // once it is deleted. The surface is removed after that, and the display mode is restored
    // last.
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    CDirectSurf* screen = m_pViewPage ? m_pViewPage->GetSurface() : nullptr;
    // The work page's wrapper of the screen's back buffer goes before the
    // screen that owns it.
    Term();
    if (!dd)
        return;
    if (screen)
        dd->RemoveSurface(screen);
    dd->RestoreDisplayMode();
}
