#include "kel32/Kel.h"

#include "kel32/DynamicMgr.h"
#include "kel32/LogicMgr.h"

CKel::CKel()
    : m_pDynamicMgr(nullptr), m_pLogicMgr(nullptr), m_pWorldMgr(nullptr), m_dwFlags(0),
      m_dwInitError(0), m_bValid(FALSE)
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

void CKel::Term()
{
    if (IsSecondary())
    {
        TermSecondary();
        return;
    }
    m_bValid = FALSE;
    // Objects go before the logics their notifications run.
    if (m_pDynamicMgr)
    {
        delete m_pDynamicMgr;
        m_pDynamicMgr = nullptr;
    }
    if (m_pLogicMgr)
    {
        delete m_pLogicMgr;
        m_pLogicMgr = nullptr;
    }
}

BOOL CKel::InitAsSecondary(CKel* primary)
{
    if (!primary || primary == this || !primary->IsValid())
        return FALSE;
    Term();
    m_pLogicMgr = primary->m_pLogicMgr;
    m_dwFlags = primary->m_dwFlags | KELFLAG_SECONDARY;
    m_pDynamicMgr = new CDynamicMgr(this, 0, 0);
    if (!m_pDynamicMgr->Init())
    {
        SetInitError(1001);
        return FALSE;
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
    m_pLogicMgr = nullptr;
    m_pWorldMgr = nullptr;
    m_dwFlags = 0;
    m_dwInitError = 0;
    m_bValid = FALSE;
}

void CKel::UpdateObjects(int takeTimeStep)
{
    if (m_pDynamicMgr)
        m_pDynamicMgr->Update(takeTimeStep);
}
