#include "kel32/WorldMgr.h"

#include <cstring>

CWorldMgr::CWorldMgr(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_pMainPlane(nullptr), m_nMainPlane(-1), m_nStepX(64),
      m_nStepY(64), m_nWorldValue(0)
{
    m_rcView.left = KEL_UNSET;
    m_rcView.top = 0;
    m_rcView.right = 0;
    m_rcView.bottom = 0;
    m_szName[0] = 0;
    InitSizes();
}

CWorldMgr::~CWorldMgr()
{
    Term();
}

BOOL CWorldMgr::IsValid()
{
    return m_rcView.left != KEL_UNSET && CKelObj::IsValid();
}

void CWorldMgr::InitSizes()
{
    static const SIZE s_sizes[6] = {{500, 250},   {1000, 1000}, {250, 125},
                                    {1600, 1200}, {2560, 1920}, {768, 576}};
    std::memcpy(m_aSizes, s_sizes, sizeof(m_aSizes));
}

BOOL CWorldMgr::Init(int width, int height)
{
    RECT rc = {0, 0, width - 1, height - 1};
    return Init(&rc);
}

BOOL CWorldMgr::Init(RECT* view)
{
    if (!view)
        return FALSE;
    m_rcView = *view;
    InitSizes();
    return TRUE;
}

void CWorldMgr::Unload()
{
    m_pMainPlane = nullptr;
    m_nMainPlane = -1;
}

void CWorldMgr::Term()
{
    Unload();
    m_rcView.left = KEL_UNSET;
}

void CWorldMgr::SetName(const char* name)
{
    std::strncpy(m_szName, name ? name : "", sizeof(m_szName) - 1);
    m_szName[sizeof(m_szName) - 1] = 0;
}

void CWorldMgr::SetViewRect(RECT* view)
{
    if (view)
        m_rcView = *view;
}

BOOL CWorldMgr::SetResolution(int width, int height)
{
    if (width < 1 || height < 1)
        return FALSE;
    RECT rc = {0, 0, width - 1, height - 1};
    SetViewRect(&rc);
    return TRUE;
}

BOOL CWorldMgr::WorldToLocal(int* x, int* y)
{
    return FALSE;
}

int CWorldMgr::DeactivateObjects()
{
    return 0;
}
