/*
 * Stands in for the level's town by keeping a plain list of plots. Ownership counts and rent are
 * worked out from the buildings at each call, while staff on jobs, job time and the startable
 * upgrade come from fields a test sets. Requests such as animations or holding events only leave a
 * line of text, which TakeCalls hands to the test.
 */
#include "tests/game/town/HeadlessTown.h"

CHeadlessTown::CHeadlessTown()
{
    m_nWorkersOnJobs = 0;
    m_nFarmersOnJobs = 0;
    m_dwJobTime = 0;
    m_nStartableVariant = -1;
    m_nSelected = -1;
}

int CHeadlessTown::AddHouse(int nModel, int nOwner)
{
    // The new plot's index is the current count, and the building is set up with it before the
    // plot is added. A refused model therefore adds nothing, and the next call gets the same
    // index.
    int nPlot = GetNumPlots();
    Plot plot;
    plot.bPrime = false;
    plot.nState = 0;
    if (!plot.house.Init(nPlot, nModel, nOwner))
        return -1;
    m_Plots.push_back(plot);
    return nPlot;
}

CHeadlessTown::Plot* CHeadlessTown::FindPlot(int nPlot)
{
    return nPlot >= 0 && nPlot < GetNumPlots() ? &m_Plots[static_cast<size_t>(nPlot)] : nullptr;
}

CHouse* CHeadlessTown::GetHouse(int nPlot)
{
    Plot* p = FindPlot(nPlot);
    return p ? &p->house : nullptr;
}

void CHeadlessTown::SetPrime(int nPlot, bool bPrime)
{
    if (Plot* p = FindPlot(nPlot))
        p->bPrime = bPrime;
}

bool CHeadlessTown::IsPlotPrime(int nPlot)
{
    Plot* p = FindPlot(nPlot);
    return p && p->bPrime;
}

int CHeadlessTown::GetPlotState(int nPlot)
{
    Plot* p = FindPlot(nPlot);
    return p ? p->nState : 0;
}

void CHeadlessTown::SetPlotState(int nPlot, int nState)
{
    if (Plot* p = FindPlot(nPlot))
        p->nState = nState;
    // Recorded even when no such plot exists, so a test sees the request either way.
    Record("plot " + std::to_string(nPlot) + " state " + std::to_string(nState));
}

void CHeadlessTown::DoPlotCompoundAni(int nPlot)
{
    Record("plot " + std::to_string(nPlot) + " compound ani");
}

void CHeadlessTown::EndPlotJob(int nPlot)
{
    // One job clock serves all plots, so ending a job on any of them resets it.
    m_dwJobTime = 0;
    Record("plot " + std::to_string(nPlot) + " job ended");
}

bool CHeadlessTown::CanStartUpgradeJob(int nPlot, int nSlot, int nVariant)
{
    // Plot and slot play no part. With a startable variant of 1, variants 1 and 2 pass and 0
    // fails; -1 refuses all.
    return m_nStartableVariant >= 0 && nVariant >= m_nStartableVariant;
}

bool CHeadlessTown::IsHouseModelOwnedByPlayerEx(int nModel)
{
    return GetNumHouseModelOwnedByPlayer(nModel) > 0;
}

int CHeadlessTown::GetNumHouseModelOwnedByPlayer(int nModel)
{
    int n = 0;
    for (const Plot& p : m_Plots)
        n += p.house.GetOwner() == OWNER_PLAYER && p.house.GetModel() == nModel ? 1 : 0;
    return n;
}

int CHeadlessTown::GetNumHousesOwned(int nType, int nMinLevel)
{
    int n = 0;
    for (const Plot& p : m_Plots)
    {
        n += p.house.GetOwner() == OWNER_PLAYER && p.house.GetType() == nType &&
                     p.house.GetUpgradeLevel() >= nMinLevel
                 ? 1
                 : 0;
    }
    return n;
}

int CHeadlessTown::GetCollectableRentForPlayer()
{
    int n = 0;
    for (const Plot& p : m_Plots)
        n += p.house.GetOwner() == OWNER_PLAYER ? p.house.GetRent(0) : 0;
    return n;
}

void CHeadlessTown::DoRentCollectionAnis()
{
    Record("rent anis");
}

void CHeadlessTown::SetEventMinTimers(DWORD dwMs)
{
    Record("events held " + std::to_string(dwMs));
}

std::vector<std::string> CHeadlessTown::TakeCalls()
{
    std::vector<std::string> calls;
    // The swap leaves the record empty, so the next Take returns only later calls.
    calls.swap(m_Calls);
    return calls;
}
