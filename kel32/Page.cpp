#include "kel32/Page.h"

#include "kel32/Image.h"
#include "kel32/Kel.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezDir.h"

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
    m_nWidth = 0;
}

BOOL CPage::Init(int width, int height, int depth)
{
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
    return CPage::Init(width, height, depth);
}

// ---------------------------------------------------------------------------
// CVirtPage

CVirtPage::CVirtPage(CKel* engine, DWORD id, DWORD flags)
    : CPage(engine, id, flags), m_pSurface(nullptr), m_bOwnsSurface(TRUE)
{
}

CVirtPage::~CVirtPage()
{
    CVirtPage::Term();
}

BOOL CVirtPage::IsValid()
{
    return m_pSurface != nullptr && CPage::IsValid();
}

void CVirtPage::Term()
{
    if (m_pSurface && m_bOwnsSurface)
    {
        CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
        if (mgr)
            mgr->RemoveSurface(m_pSurface);
    }
    m_pSurface = nullptr;
    CPage::Term();
}

BOOL CVirtPage::Init(CDirectSurf* surface)
{
    if (!surface || surface->GetWidth() < 1 || surface->GetHeight() < 1)
        return FALSE;
    Term();
    if (!CPage::Init(surface->GetWidth(), surface->GetHeight(), surface->GetDepth()))
        return FALSE;
    m_dwID = PAGEID_SURFACE;
    m_pSurface = surface;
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
    return m_pSurface ? m_pSurface->GetPixel(x, y) : 0;
}

BOOL CVirtPage::CanDrawFixedObjects() const
{
    return m_pSurface != nullptr && !IsFlagSet(PAGEFLAG_NOFIXED);
}
