#include "kel32/Kel.h"

#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/LogicMgr.h"
#include "kel32/WorldMgr.h"

CKel::CKel()
    : m_pDynamicMgr(nullptr), m_pLogicMgr(nullptr), m_pImageMgr(nullptr), m_pWorldMgr(nullptr),
      m_pDirectDrawMgr(nullptr), m_nViewWidth(0), m_nViewHeight(0), m_nViewDepth(0), m_dwFlags(0),
      m_dwInitError(0), m_bValid(FALSE), m_pfnLoadProgress(nullptr), m_pLoadItem(nullptr)
{
    CKelObj::s_timeCur = 0;
    CKelObj::s_timeDelta = 0;
}

CKel::~CKel()
{
    Term();
}

BOOL CKel::IsValid()
{
    return m_pDynamicMgr != nullptr && m_pLogicMgr != nullptr;
}

BOOL CKel::InitObjects(DWORD flags)
{
    Term();
    m_dwFlags = flags;
    m_pDynamicMgr = new CDynamicMgr(this, 0, 0);
    m_pLogicMgr = new CLogicMgr(this, 0, 0);
    if (!m_pDynamicMgr->Init())
    {
        SetInitError(1001);
        return FALSE;
    }
    if (!m_pLogicMgr->Init())
    {
        SetInitError(1004);
        return FALSE;
    }
    m_bValid = TRUE;
    return TRUE;
}

BOOL CKel::InitImages(CDirectDrawMgr* ddMgr, int width, int height, int depth)
{
    if (IsSecondary() || m_pImageMgr || m_pWorldMgr)
        return FALSE;
    m_pDirectDrawMgr = ddMgr;
    m_nViewWidth = width;
    m_nViewHeight = height;
    m_nViewDepth = depth;
    m_pImageMgr = new CImageMgr(this, 0, 0);
    m_pWorldMgr = new CWorldMgr(this, 0, 0);
    if (!m_pImageMgr->Init())
    {
        SetInitError(1003);
        return FALSE;
    }
    m_pImageMgr->AddUser(this);
    if (!m_pWorldMgr->Init(width, height))
    {
        SetInitError(1007);
        return FALSE;
    }
    return TRUE;
}

void CKel::Term()
{
    if (IsSecondary())
    {
        TermSecondary();
        return;
    }
    m_bValid = FALSE;
    // Objects go before the managers their notifications use.
    if (m_pDynamicMgr)
    {
        delete m_pDynamicMgr;
        m_pDynamicMgr = nullptr;
    }
    if (m_pImageMgr)
    {
        CImageMgr* images = m_pImageMgr;
        m_pImageMgr = nullptr;
        delete images;
    }
    if (m_pWorldMgr)
    {
        delete m_pWorldMgr;
        m_pWorldMgr = nullptr;
    }
    if (m_pLogicMgr)
    {
        delete m_pLogicMgr;
        m_pLogicMgr = nullptr;
    }
    m_pDirectDrawMgr = nullptr;
}

BOOL CKel::InitAsSecondary(CKel* primary)
{
    if (!primary || primary == this || !primary->IsValid())
        return FALSE;
    Term();
    m_pLogicMgr = primary->m_pLogicMgr;
    m_pImageMgr = primary->m_pImageMgr;
    m_pDirectDrawMgr = primary->m_pDirectDrawMgr;
    m_nViewWidth = primary->m_nViewWidth;
    m_nViewHeight = primary->m_nViewHeight;
    m_nViewDepth = primary->m_nViewDepth;
    m_dwFlags = primary->m_dwFlags | KELFLAG_SECONDARY;
    m_pDynamicMgr = new CDynamicMgr(this, 0, 0);
    if (m_pImageMgr)
        m_pImageMgr->AddUser(this);
    if (!m_pDynamicMgr->Init())
    {
        SetInitError(1001);
        return FALSE;
    }
    if (primary->m_pWorldMgr)
    {
        m_pWorldMgr = new CWorldMgr(this, 0, 0);
        RECT view = primary->m_pWorldMgr->GetViewRect();
        if (!m_pWorldMgr->Init(&view))
        {
            SetInitError(1007);
            return FALSE;
        }
    }
    m_bValid = TRUE;
    return TRUE;
}

void CKel::TermSecondary()
{
    if (m_pDynamicMgr)
    {
        delete m_pDynamicMgr;
        m_pDynamicMgr = nullptr;
    }
    if (m_pWorldMgr)
    {
        delete m_pWorldMgr;
        m_pWorldMgr = nullptr;
    }
    if (m_pImageMgr)
        m_pImageMgr->RemoveUser(this);
    m_pImageMgr = nullptr;
    m_pLogicMgr = nullptr;
    m_pDirectDrawMgr = nullptr;
    m_dwFlags = 0;
    m_dwInitError = 0;
    m_bValid = FALSE;
}

void CKel::UpdateObjects(int takeTimeStep)
{
    if (m_pDynamicMgr)
        m_pDynamicMgr->Update(takeTimeStep);
}

int CKel::UpdateLoadProgressFunc(CRezItm* item)
{
    if (!m_pfnLoadProgress)
        return 0;
    m_pLoadItem = item;
    return m_pfnLoadProgress(this);
}
