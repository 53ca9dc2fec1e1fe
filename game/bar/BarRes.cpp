#include "game/bar/BarRes.h"

#include "game/bar/Bar.h"
#include "game/town/Player.h"
#include "platform/PlatBytes.h"

int CBarRes::s_nRedraws = 0;

CBarRes::CBarRes()
{
    Clear();
}

CBarRes::~CBarRes()
{
    Term();
}

bool CBarRes::Init()
{
    Term();
    m_bInitialised = true;
    return true;
}

void CBarRes::Term()
{
    Clear();
}

void CBarRes::Clear()
{
    m_bInitialised = false;
    m_nMoney = -1;
    m_nTotalWorkers = -1;
    m_nAvailableWorkers = -1;
    m_nMaterials = -1;
    m_nTotalFarmers = -1;
    m_nAvailableFarmers = -1;
}

bool CBarRes::Update()
{
    int nMoney = g_Player.GetMoney();
    if (nMoney != m_nMoney)
    {
        m_nMoney = nMoney;
        DrawMoney();
    }
    int nTotal = g_Player.GetTotalWorkers(), nAvail = g_Player.GetNumAvailableWorkers();
    if (nTotal != m_nTotalWorkers || nAvail != m_nAvailableWorkers)
    {
        m_nTotalWorkers = nTotal;
        m_nAvailableWorkers = nAvail;
        DrawWorkers();
    }
    int nMaterials = g_Player.GetMaterials();
    if (nMaterials != m_nMaterials)
    {
        m_nMaterials = nMaterials;
        DrawMaterials();
    }
    nTotal = g_Player.GetTotalFarmers();
    nAvail = g_Player.GetNumAvailableFarmers();
    if (nTotal != m_nTotalFarmers || nAvail != m_nAvailableFarmers)
    {
        m_nTotalFarmers = nTotal;
        m_nAvailableFarmers = nAvail;
        DrawFarmers();
    }
    return true;
}

void CBarRes::Draw()
{
    DrawMoney();
    DrawWorkers();
    DrawMaterials();
    DrawFarmers();
}

void CBarRes::DrawMoney()
{
    ++s_nRedraws;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_MONEY);
}

void CBarRes::DrawWorkers()
{
    ++s_nRedraws;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_WORKERS);
}

void CBarRes::DrawMaterials()
{
    ++s_nRedraws;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_MATERIALS);
}

void CBarRes::DrawFarmers()
{
    ++s_nRedraws;
    g_Bar.DrawTextOnTabHeaderImages(BARTAB_FARMERS);
}

unsigned char* CBarRes::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    const int a[6] = {m_nMoney,     m_nTotalWorkers, m_nAvailableWorkers,
                      m_nMaterials, m_nTotalFarmers, m_nAvailableFarmers};
    plat::SetLe32(p, m_bInitialised ? 1 : 0);
    for (int i = 0; i < 6; ++i)
        plat::SetLe32(p + 4 + 4 * i, (uint32_t)a[i]);
    return p + BARRES_RECORD_SIZE;
}

unsigned char* CBarRes::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    m_bInitialised = plat::GetLe32(p) != 0;
    int* a[6] = {&m_nMoney,     &m_nTotalWorkers, &m_nAvailableWorkers,
                 &m_nMaterials, &m_nTotalFarmers, &m_nAvailableFarmers};
    for (int i = 0; i < 6; ++i)
        *a[i] = (int)plat::GetLe32(p + 4 + 4 * i);
    return p + BARRES_RECORD_SIZE;
}
