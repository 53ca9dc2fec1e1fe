// The plots the timed events strike, and the random pickers of the tutorial
// and the cheats. Every random draw comes from the town generator.
#include "game/town/MapMgr.h"

#include "game/town/TownRandom.h"

// Each public picker returns one plot that meets its conditions, or null when none does. The
// random pickers hand a test to GetRandomPlot, which gathers the matches and draws one index; an
// empty list returns before any draw. The other pickers scan for the most overdue or
// longest-standing plot, and the two ForceEx methods fall back on GetLongestAtRest when the
// overdue search finds nothing. Draws share g_TownRandom, so adding or removing one shifts the
// results that follow.
template <typename Test>
CMapPlot* CMapMgr::GetRandomPlot(Test test)
{
    CMapPlot* apFound[MAPMGR_MAX_PLOTS];
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        if (test(m_aPlots[i]))
            apFound[n++] = &m_aPlots[i];
    }
    return n > 0 ? apFound[g_TownRandom.GetRandom(0, n - 1)] : nullptr;
}

CMapPlot* CMapMgr::GetDamagePlotForPlayer()
{
    CMapPlot* pBest = nullptr;
    DWORD dwBest = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        // Plots are visited in m_aSequence order, and a full tie keeps the earlier one, so that
        // order decides between equals.
        CMapPlot* p = GetPlotAtIndex(m_aSequence[i]);
        if (!p || !IsPlayerHouse(*p) || p->GetState() != PLOTSTATE_NORMAL ||
            p->GetHouse()->IsInspected())
            continue;
        DWORD dwOver = p->GetDamageOverTime();
        if (dwOver == 0)
            continue;
        // The largest overdue time wins, and equal times go to the higher model number: 900 on
        // model 3 loses to 900 on model 5, but beats 800 on model 5.
        if (!pBest || dwOver > dwBest ||
            (dwOver == dwBest && p->GetHouseModel() > pBest->GetHouseModel()))
        {
            pBest = p;
            dwBest = dwOver;
        }
    }
    return pBest;
}

// Finds the plot longest in the normal state among those passing the test. Equal times keep the
// earlier plot in m_aSequence, unless bModelTies lets a higher model number take over.
template <typename Test>
CMapPlot* CMapMgr::GetLongestAtRest(DWORD dwMinStateTime, bool bModelTies, Test test)
{
    CMapPlot* pBest = nullptr;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot* p = GetPlotAtIndex(m_aSequence[i]);
        if (!p || p->GetState() != PLOTSTATE_NORMAL || p->GetStateTime() < dwMinStateTime ||
            !test(*p))
            continue;
        if (!pBest || p->GetStateTime() > pBest->GetStateTime() ||
            (bModelTies && p->GetStateTime() == pBest->GetStateTime() &&
             p->GetHouseModel() > pBest->GetHouseModel()))
            pBest = p;
    }
    return pBest;
}

CMapPlot* CMapMgr::GetDamagePlotForPlayer_ForceEx(DWORD dwMinStateTime)
{
    if (CMapPlot* p = GetDamagePlotForPlayer())
        return p;
    return GetLongestAtRest(dwMinStateTime, true,
                            [this](const CMapPlot& p)
                            { return IsPlayerHouse(p) && !p.GetHouse()->IsInspected(); });
}

CMapPlot* CMapMgr::GetHarvestPlotForPlayer()
{
    CMapPlot* pBest = nullptr;
    DWORD dwBest = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot* p = GetPlotAtIndex(m_aSequence[i]);
        if (!p || !IsOwnedByPlayer(*p) || p->GetHouseType() != HOUSETYPE_FARM ||
            p->GetState() != PLOTSTATE_NORMAL)
            continue;
        DWORD dwOver = p->GetHarvestOverTime();
        // Only a farm more overdue than the present choice goes on, which also keeps the unsigned
        // subtraction below from wrapping.
        if (dwOver == 0 || dwOver <= dwBest)
            continue;
        // A close second replaces the choice at even odds.
        if (dwOver - dwBest > 5000 || g_TownRandom.Rand() % 2 == 0)
        {
            pBest = p;
            dwBest = dwOver;
        }
    }
    return pBest;
}

CMapPlot* CMapMgr::GetHarvestPlotForPlayer_ForceEx(DWORD dwMinStateTime)
{
    if (CMapPlot* p = GetHarvestPlotForPlayer())
        return p;
    return GetLongestAtRest(dwMinStateTime, false,
                            [this](const CMapPlot& p)
                            { return IsOwnedByPlayer(p) && p.GetHouseType() == HOUSETYPE_FARM; });
}

CMapPlot* CMapMgr::GetOfferPlotForPlayer()
{
    CMapPlot* pBest = nullptr;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot& p = m_aPlots[i];
        // The >= lets a later array entry win a tie on state time.
        if (IsOwnedByPlayer(p) && p.GetState() == PLOTSTATE_FORSALE &&
            (!pBest || p.GetStateTime() >= pBest->GetStateTime()))
            pBest = &p;
    }
    return pBest;
}

CMapPlot* CMapMgr::GetPlotToTax(DWORD dwMinExistTime, DWORD dwMinStateTime)
{
    CMapPlot* pBest = nullptr;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot& p = m_aPlots[i];
        const CHouse& h = *p.GetHouse();
        if (!IsPlayerHouse(p) || p.GetState() != PLOTSTATE_NORMAL || h.IsTaxed() ||
            h.GetExistTime() < dwMinExistTime || p.GetStateTime() < dwMinStateTime)
            continue;
        // The oldest untaxed house wins; the strict > keeps the lower index when ages are equal.
        if (!pBest || h.GetExistTime() > pBest->GetHouse()->GetExistTime())
            pBest = &p;
    }
    return pBest;
}

CMapPlot* CMapMgr::GetPlotToMail(DWORD dwMinStateTime)
{
    return GetRandomPlot(
        [&](const CMapPlot& p)
        {
            // The selected plot is left out, so the result may be null although that plot meets
            // the other conditions.
            return IsPlayerHouse(p) && p.GetState() == PLOTSTATE_NORMAL &&
                   p.GetStateTime() >= dwMinStateTime && p.GetPlotIndex() != m_nSelectedPlot;
        });
}

CMapPlot* CMapMgr::GetRandomPlotEx4(int nState, int nOwner, const int* pTypes, int nNumTypes,
                                    DWORD dwMinStateTime, DWORD dwMinExistTime)
{
    CMapPlot* apFound[MAPMGR_MAX_PLOTS];
    int n = 0;
    // A null type list gives no candidates. A type listed twice would enter its plots twice and
    // double their odds, which is why the inner loop also checks n against the array size.
    for (int t = 0; pTypes && t < nNumTypes; t++)
    {
        for (int i = 0; i < m_nNumPlots && n < MAPMGR_MAX_PLOTS; i++)
        {
            CMapPlot& p = m_aPlots[i];
            if (p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == pTypes[t] &&
                p.GetStateTime() >= dwMinStateTime &&
                p.GetHouse()->GetExistTime() >= dwMinExistTime)
                apFound[n++] = &p;
        }
    }
    return n > 0 ? apFound[g_TownRandom.GetRandom(0, n - 1)] : nullptr;
}

namespace
{
const int kHousesAndFarms[2] = {HOUSETYPE_HOUSE, HOUSETYPE_FARM};
}

CMapPlot* CMapMgr::GetPlotToSmoke(DWORD dwMinExistTime, DWORD dwMinStateTime)
{
    // GetRandomPlotEx4 takes the state time before the exist time, the reverse of this method's
    // own parameters. Both are DWORD, so the compiler would not notice a mix-up.
    return GetRandomPlotEx4(PLOTSTATE_NORMAL, OWNER_PLAYER, kHousesAndFarms, 2, dwMinStateTime,
                            dwMinExistTime);
}

CMapPlot* CMapMgr::GetPlotToRowdy(DWORD dwMinExistTime, DWORD dwMinStateTime)
{
    // Shares the conditions of GetPlotToSmoke but makes a fresh draw, so two calls in a row may
    // name different plots.
    return GetPlotToSmoke(dwMinExistTime, dwMinStateTime);
}

CMapPlot* CMapMgr::GetPlotToMedic(DWORD dwMinExistTime, DWORD dwMinStateTime)
{
    return GetPlotToSmoke(dwMinExistTime, dwMinStateTime);
}

CMapPlot* CMapMgr::GetRandomPlotEx3(int nState, int nOwner, int nType, DWORD dwMinStateTime)
{
    return GetRandomPlot(
        [&](const CMapPlot& p)
        {
            return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == nType &&
                   p.GetStateTime() >= dwMinStateTime;
        });
}

CMapPlot* CMapMgr::GetRandomPlotEx(int nState, int nOwner, int nType)
{
    // A minimum of 0 switches the time condition off, since an unsigned state time cannot be below
    // it.
    return GetRandomPlotEx3(nState, nOwner, nType, 0);
}

CMapPlot* CMapMgr::GetRandomPlotEx(int nState, int nOwner)
{
    return GetRandomPlot([&](const CMapPlot& p)
                         { return p.GetState() == nState && p.GetOwner() == nOwner; });
}

CMapPlot* CMapMgr::GetRandomPlotEx2(int nState, int nOwner, int nModel)
{
    return GetRandomPlot(
        [&](const CMapPlot& p) {
            return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseModel() == nModel;
        });
}

CMapPlot* CMapMgr::GetRandomPaintedPlot(int nModel, int nOwner)
{
    return GetRandomPlot(
        [&](const CMapPlot& p) {
            return p.GetHouse()->IsPainted() && p.GetHouseModel() == nModel &&
                   p.GetOwner() == nOwner;
        });
}

CMapPlot* CMapMgr::GetRandomUnownedPlot(bool bSkipEmpty)
{
    // Plots of any owner other than the player qualify; bSkipEmpty drops the empty ones from that
    // group.
    return GetRandomPlot([&](const CMapPlot& p)
                         { return !IsOwnedByPlayer(p) && !(bSkipEmpty && p.IsEmpty()); });
}

CMapPlot* CMapMgr::GetRandomEmptyPlot()
{
    return GetRandomPlot([](const CMapPlot& p) { return p.IsEmpty(); });
}
