// The town's questions: counts, lookups, appeal, rent and net worth.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/town/FrameGlobals.h"
#include "game/levels/LevelMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/Player.h"
#include "game/town/TownServices.h"

namespace
{

// Answers questions about the town by walking m_aPlots, mostly with a fresh scan per call and no
// cached totals. The counters share the COUNT_PLOTS loop, and rent, ownership and bonus methods
// build on those counts. Two passes do more than read: CalculateNeighborhoodAppeal stores an
// appeal in each house, which the appeal counters read later, and DoAddEarningsSequence starts
// timed animations. The rest forwards to the map display, the town services or a single plot, and
// the shorter overloads supply g_Player.
int OwnerOf(const CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetHouseOwnerID() : 0;
}

// These three states are the ones in which a house's rent can be collected now;
// GetCollectableRentForPlayer and the potential net worth both rely on this test.
bool IsCollecting(const CMapPlot& plot)
{
    int s = plot.GetState();
    return s == PLOTSTATE_NORMAL || s == PLOTSTATE_CHANCE || s == PLOTSTATE_COMMUNITYCHEST;
}

} // namespace

// Counts the live plots for which the test holds.
#define COUNT_PLOTS(test)                                                                          \
    int n = 0;                                                                                     \
    for (int i = 0; i < m_nNumPlots; i++)                                                          \
    {                                                                                              \
        const CMapPlot& p = m_aPlots[i];                                                           \
        const CHouse& h = *p.GetHouse();                                                           \
        (void)h;                                                                                   \
        if (test)                                                                                  \
            n++;                                                                                   \
    }                                                                                              \
    return n

int CMapMgr::GetNumPlotsInState(int nState) const
{
    // COUNT_PLOTS expands to the loop and the return, so it must be the last statement of a body.
    // It declares n, i, p and h, names that a parameter of these methods must not use, and it
    // dereferences the house of every plot, so each plot needs one.
    COUNT_PLOTS(p.GetState() == nState);
}

int CMapMgr::GetNumPlotsInStateAndModel(int nState, int nModel) const
{
    COUNT_PLOTS(p.GetState() == nState && p.GetHouseModel() == nModel);
}

int CMapMgr::GetNumPlotsStateModel(int nState, int nModel) const
{
    return GetNumPlotsInStateAndModel(nState, nModel);
}

int CMapMgr::GetNumPlotsStateOwnerModel(int nState, int nOwner, int nModel) const
{
    COUNT_PLOTS(p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseModel() == nModel);
}

int CMapMgr::GetNumPlotsEx(int nState, int nOwner, int nType) const
{
    COUNT_PLOTS(p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == nType);
}

int CMapMgr::GetNumPlotsEx2(int nState, int nType) const
{
    COUNT_PLOTS(p.GetState() == nState && p.GetHouseType() == nType);
}

int CMapMgr::GetNumPlotsOfType(int nType) const
{
    COUNT_PLOTS(p.GetHouseType() == nType);
}

int CMapMgr::GetNumEmptyPlots() const
{
    return GetNumPlotsOfType(HOUSETYPE_LOT);
}

int CMapMgr::GetNumPrimePlots() const
{
    COUNT_PLOTS(p.IsPrime());
}

int CMapMgr::GetNumPrimePlotsOwnedByPlayer() const
{
    COUNT_PLOTS(p.IsPrime() && p.GetOwner() == OWNER_PLAYER);
}

int CMapMgr::GetNumPrimePlotsOwnedByGame() const
{
    // Compares with one owner value, so a prime plot held by neither the player nor OWNER_PRIVATE
    // is in neither of the two owner counts.
    COUNT_PLOTS(p.IsPrime() && p.GetOwner() == OWNER_PRIVATE);
}

int CMapMgr::GetNumPlotsWithLightning() const
{
    COUNT_PLOTS(h.IsLightning());
}

int CMapMgr::GetNumHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel) const
{
    // The owner is worked out once, ahead of the loop. A null player becomes owner 0, so the count
    // then covers plots whose owner is 0 rather than giving a plain zero.
    int nOwner = OwnerOf(pPlayer);
    COUNT_PLOTS(p.GetOwner() == nOwner && p.GetHouseModel() == nModel);
}

int CMapMgr::GetNumPrimeHouseModelOwnedByPlayer(int nModel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && p.IsPrime() && p.GetHouseModel() == nModel);
}

int CMapMgr::GetNumHouseModelOwnedByGame(int nModel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PRIVATE && p.GetHouseModel() == nModel);
}

int CMapMgr::GetNumGameHouseModelForSale(int nModel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PRIVATE && p.GetHouseModel() == nModel &&
                p.GetState() == PLOTSTATE_FORSALE);
}

int CMapMgr::GetNumGameHouseModelForSale(int nModel, bool bRundown) const
{
    // bRundown must match exactly: false counts the houses that are not run down, not both kinds.
    // The overload without it counts both.
    COUNT_PLOTS(p.GetOwner() == OWNER_PRIVATE && p.GetHouseModel() == nModel &&
                p.GetState() == PLOTSTATE_FORSALE && h.IsRundown() == bRundown);
}

int CMapMgr::GetNumRundownHouses() const
{
    COUNT_PLOTS(h.IsRundown());
}

int CMapMgr::GetNumRundownHousesOwnedByGame() const
{
    COUNT_PLOTS(h.IsRundown() && p.GetOwner() == OWNER_PRIVATE);
}

int CMapMgr::GetNumLandscapedModels(int nModel) const
{
    // HOUSEMODEL_LOT stands for any model here, so this method cannot be asked about landscaped
    // lots alone.
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && h.IsLandscaped() &&
                (nModel == HOUSEMODEL_LOT || p.GetHouseModel() == nModel));
}

int CMapMgr::GetNumLandscapedType(int nType) const
{
    // Type 0 acts as the wildcard, in the way HOUSEMODEL_LOT does for the model version.
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && h.IsLandscaped() &&
                (nType == 0 || p.GetHouseType() == nType));
}

int CMapMgr::GetNumPaintedModels(int nModel, int nColor) const
{
    // The two filters work independently: HOUSEMODEL_LOT accepts any model and colour 0 any paint,
    // so passing both counts all of the player's painted houses.
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && h.IsPainted() &&
                (nModel == HOUSEMODEL_LOT || p.GetHouseModel() == nModel) &&
                (nColor == 0 || h.GetPaintColor() == nColor));
}

int CMapMgr::GetNumDonatingBanks() const
{
    COUNT_PLOTS(CHouse::IsBankType(p.GetHouseModel()) && h.IsDonating());
}

int CMapMgr::GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly) const
{
    // The limit itself passes as good enough: with nMin 10, a house at 9 is counted and one at 10
    // is not.
    COUNT_PLOTS(p.GetHouseType() == HOUSETYPE_HOUSE && h.GetAppeal() < nMin &&
                (!bPlayerOnly || p.GetOwner() == OWNER_PLAYER));
}

int CMapMgr::GetNumHouseModelsWithAppeal(int nModel, int nMin) const
{
    COUNT_PLOTS(p.GetHouseType() == HOUSETYPE_HOUSE &&
                (nModel == HOUSEMODEL_LOT || p.GetHouseModel() == nModel) && h.GetAppeal() >= nMin);
}

int CMapMgr::GetNumHousesWithNegativeAppeal(bool bPlayerOnly) const
{
    // With a limit of 0 the strict comparison leaves just the houses below zero; a house at
    // exactly 0 is not counted.
    return GetNumHousesWithoutMinAppeal(0, bPlayerOnly);
}

int CMapMgr::GetNumHouseTypeOwnedByPlayer(const CPlayer* pPlayer, int nType, int nLevel) const
{
    int nOwner = OwnerOf(pPlayer);
    // nLevel is a minimum, so passing 0 is the way to ask for any level, as GetIncomeBonus does
    // for hotels.
    COUNT_PLOTS(p.GetOwner() == nOwner && p.GetHouseType() == nType &&
                h.GetUpgradeLevel() >= nLevel);
}

int CMapMgr::GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(int nType, int nLevel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && p.GetHouseType() == nType &&
                h.GetUpgradeLevel() >= nLevel);
}

int CMapMgr::GetNumPlayerHouseTypeWithUpgradeLevel(int nType, int nLevel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && p.GetHouseType() == nType &&
                h.GetUpgradeLevel() == nLevel);
}

int CMapMgr::GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int nModel, int nLevel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && p.GetHouseModel() == nModel &&
                h.GetUpgradeLevel() >= nLevel);
}

int CMapMgr::GetNumPlayerHouseModelsWithUpgradeLevel(int nModel, int nLevel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && p.GetHouseModel() == nModel &&
                h.GetUpgradeLevel() == nLevel);
}

int CMapMgr::GetNumPlayerHousesWithUpgradeLevel(int nLevel) const
{
    COUNT_PLOTS(p.GetOwner() == OWNER_PLAYER && h.GetUpgradeLevel() == nLevel);
}

int CMapMgr::GetNumJobs(int nJobType) const
{
    // The progress check comes with the type because a job type alone does not show that a job is
    // running.
    COUNT_PLOTS(p.IsJobInProgress() && p.GetJobType() == nJobType);
}

int CMapMgr::GetNumTotalJobs() const
{
    COUNT_PLOTS(p.IsJobInProgress());
}

int CMapMgr::GetNumTotalJobsExceptContinuous() const
{
    COUNT_PLOTS(p.IsJobInProgress() && !p.IsJobTypeContinuous());
}

int CMapMgr::GetNumJobsWithTypeAndData(int nJobType, int nData) const
{
    COUNT_PLOTS(p.IsJobInProgress() && p.GetJobType() == nJobType && p.GetJobData() == nData);
}

#undef COUNT_PLOTS

bool CMapMgr::IsHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel) const
{
    // The null check matters: without it a null player would be counted as owner 0 and could give
    // true.
    return pPlayer && CHouse::IsValidModel(nModel) &&
           GetNumHouseModelOwnedByPlayer(pPlayer, nModel) > 0;
}

bool CMapMgr::IsHouseModelOwnedByPlayerEx(int nModel)
{
    if (!CHouse::IsValidModel(nModel))
        return false;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        const CMapPlot& p = m_aPlots[i];
        // A plot whose job type is construct or demolish does not count as owning the model. With
        // a single bank under demolition this gives false, while IsHouseModelOwnedByPlayer still
        // gives true.
        if (p.GetOwner() == OWNER_PLAYER && p.GetHouseModel() == nModel &&
            p.GetJobType() != JOBTYPE_CONSTRUCT && p.GetJobType() != JOBTYPE_DEMOLISH)
            return true;
    }
    return false;
}

bool CMapMgr::GetSpeedyService() const
{
    // Goes through the plain ownership test, so the job on the blacksmith's plot makes no
    // difference.
    return IsHouseModelOwnedByPlayer(&g_Player, HOUSEMODEL_BLACKSMITH);
}

CMapPlot* CMapMgr::GetPlotWithJobType(int nJobType)
{
    for (int i = 0; i < m_nNumPlots; i++)
    {
        if (m_aPlots[i].IsJobInProgress() && m_aPlots[i].GetJobType() == nJobType)
            return &m_aPlots[i];
    }
    return nullptr;
}

CMapPlot* CMapMgr::GetRundownHouseForSale()
{
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot& p = m_aPlots[i];
        // Returns the first match in array order, so repeated calls give the same plot until the
        // town changes.
        if (p.GetOwner() == OWNER_PRIVATE && p.GetHouse()->IsRundown() && p.IsForSale())
            return &p;
    }
    return nullptr;
}

CMapPlot* CMapMgr::GetMapPlotForHouse(const CHouse* pHouse)
{
    for (int i = 0; pHouse && i < m_nNumPlots; i++)
    {
        // Compares addresses, not contents: the caller must pass the very house object that a plot
        // holds, not a copy.
        if (m_aPlots[i].GetHouse() == pHouse)
            return &m_aPlots[i];
    }
    return nullptr;
}

int CMapMgr::GetOfferLessLowBallSalePoints(const CMapPlot* pPlot) const
{
    if (!pPlot)
        return 0;
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        const CMapPlot& p = m_aPlots[i];
        // Each other plot for sale adds points whoever owns it, with a separate amount for the
        // same model. Two rivals of the same model and one of another add twice
        // PLOT_SALEPOINTS_SAMEMODEL plus PLOT_SALEPOINTS_OTHER.
        if (&p != pPlot && p.IsForSale())
            n += p.GetHouseModel() == pPlot->GetHouseModel() ? PLOT_SALEPOINTS_SAMEMODEL
                                                             : PLOT_SALEPOINTS_OTHER;
    }
    return n;
}

int CMapMgr::GetNumParksTouchingPlayerOwnedHouses() const
{
    // The touching search runs with radius -1 and finds no house.
    return 0;
}

void CMapMgr::DumpPlots() const {}

int CMapMgr::GetAppealForModel(int nModel)
{
    switch (nModel)
    {
    case HOUSEMODEL_BANK:
    case HOUSEMODEL_REFINERY:
    case HOUSEMODEL_TAXOFFICE: return -20;
    case HOUSEMODEL_QUARRY:
    case HOUSEMODEL_BUSINESS: return -15;
    case HOUSEMODEL_STONEMASON: return -10;
    case HOUSEMODEL_WORKSHOP:
    case HOUSEMODEL_RECYCLING: return -5;
    case HOUSEMODEL_KIDPARK:
    case HOUSEMODEL_PUB: return 5;
    case HOUSEMODEL_PICNICPARK:
    case HOUSEMODEL_GARDENSPACE: return 10;
    case HOUSEMODEL_ZENPARK:
    case HOUSEMODEL_THEATRE: return 15;
    case HOUSEMODEL_FORMALPARK:
    case HOUSEMODEL_ABBEY: return 20;
    // Models not listed are neutral, so a new building has no effect on appeal until it gets a
    // case here.
    default: return 0;
    }
}

int CMapMgr::GetAppealForPlot(const CMapPlot* pPlot)
{
    if (!pPlot)
        return 0;
    int s = pPlot->GetState();
    // A building still looking for or assigning staff costs a flat 5 whatever its model, so even
    // an abbey worth 20 counts as -5 in these states.
    if (s == PLOTSTATE_HELPWANTED || s == PLOTSTATE_ASSIGNING)
        return -5;
    int n = GetAppealForModel(pPlot->GetHouseModel());
    // A dirty park, or one being cleaned, turns its value round: a formal park drops from 20 to
    // -20, a swing of 40.
    return s == PLOTSTATE_PARKDIRTY || s == PLOTSTATE_CLEANING ? -n : n;
}

bool CMapMgr::GetPlotAdjustedCenterCoord(const CMapPlot* pPlot, int& x, int& y)
{
    // On a null plot x and y are left untouched, so callers set them beforehand or check the
    // result.
    if (!pPlot)
        return false;
    x = pPlot->GetMapX();
    y = pPlot->GetMapY() + 32;
    return true;
}

// Collects the plots near pPlot, leaving out pPlot itself. ppOut has no size argument, so the
// caller must give it room for all other plots; MAPMGR_MAX_PLOTS entries are used here. A negative
// radius returns 0 and writes nothing.
int CMapMgr::FillArrayWithTouchingPlots(const CMapPlot* pPlot, CMapPlot** ppOut, int nRadius)
{
    if (!pPlot || !ppOut || nRadius < 0)
        return 0;
    int x = 0, y = 0;
    GetPlotAdjustedCenterCoord(pPlot, x, y);
    // The radius gets 10 of slack, and the wide type keeps the squares below from overflowing an
    // int.
    long long r = static_cast<long long>(nRadius) + 10;
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot* q = &m_aPlots[i];
        int qx = 0, qy = 0;
        if (q == pPlot || !GetPlotAdjustedCenterCoord(q, qx, qy))
            continue;
        long long dx = qx - x;
        long long dy = qy - y;
        // A plot must lie within the circle and also within 50 vertically. With radius 90, r is
        // 100: an offset of (86, 50) gives 9896 and passes, (87, 50) gives 10069 and fails, and
        // (80, 60) is exactly 100 away but fails on height.
        if (std::llabs(dy) <= 50 && r * r >= dx * dx + dy * dy)
            ppOut[n++] = q;
    }
    return n;
}

// Recomputes and stores the appeal of each plot and returns the town total. Demolition sites get
// 0, other buildings take the value of their model and state, and lots and appeal types are built
// up from their condition. Appeal readers such as GetNumHousesWithoutMinAppeal see the values of
// the last run.
int CMapMgr::CalculateNeighborhoodAppeal()
{
    int nTotal = 0;
    CMapPlot* apTouching[MAPMGR_MAX_PLOTS];
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot& p = m_aPlots[i];
        CHouse& h = *p.GetHouse();
        // The job must have started: a demolition that is merely assigned leaves the house its
        // normal appeal.
        if (p.GetJobType() == JOBTYPE_DEMOLISH && p.IsJobStarted())
        {
            h.SetAppeal(0);
            continue;
        }
        int nType = h.GetType();
        // Buildings such as parks and banks end here; landscaping, paint, wear and upgrades do not
        // touch their score.
        if (!h.IsAppealType() && nType != HOUSETYPE_LOT)
        {
            int nAppeal = GetAppealForPlot(&p);
            h.SetAppeal(nAppeal);
            nTotal += h.GetAppeal();
            continue;
        }
        int nAppeal = 0;
        if (h.IsLandscaped())
            nAppeal += 5;
        if (h.IsPainted())
            nAppeal += 5;
        // Being run down cancels both improvements: landscaped and painted gives 5 + 5 - 10 = 0
        // before upgrades and troubles.
        if (h.IsRundown())
            nAppeal -= 10;
        nAppeal += h.GetAppealBonusForUpgrade();
        nAppeal -= p.GetTroubleAppealLoss();
        int nTouching = FillArrayWithTouchingPlots(&p, apTouching, -1);
        for (int k = 0; k < nTouching; k++)
            nAppeal += GetAppealForPlot(apTouching[k]);
        // Lots keep their score through a separate setter and join the total only if IsAppealType
        // holds for them.
        if (nType == HOUSETYPE_LOT)
            h.SetLotAppeal(nAppeal);
        else
            h.SetAppeal(nAppeal);
        if (h.IsAppealType())
            nTotal += h.GetAppeal();
    }
    return nTotal;
}

// Gives the extra income that a tax office brings: a tenth of the amount, or a fifth if the player
// also owns a hotel. Integer division drops the remainder, so 999 yields 99 or 199. A null player
// gets 0, because the ownership test refuses null.
int CMapMgr::GetIncomeBonus(const CPlayer* pPlayer, int nAmount) const
{
    if (!IsHouseModelOwnedByPlayer(pPlayer, HOUSEMODEL_TAXOFFICE))
        return 0;
    return GetNumHouseTypeOwnedByPlayer(pPlayer, HOUSETYPE_HOTEL, 0) > 0 ? nAmount / 5
                                                                         : nAmount / 10;
}

int CMapMgr::GetPotentialRentForPlayer(const CPlayer* pPlayer) const
{
    return SumPotentialRent(pPlayer, false);
}

int CMapMgr::GetRentOnceTroublesEndForPlayer(const CPlayer* pPlayer) const
{
    return SumPotentialRent(pPlayer, true);
}

// Adds up one of two rent figures over the owner's plots. The bonus is taken once on the finished
// sum, so rounding loses less than it would plot by plot.
int CMapMgr::SumPotentialRent(const CPlayer* pPlayer, bool bOnceTroublesEnd) const
{
    int nOwner = OwnerOf(pPlayer);
    int nSum = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        const CMapPlot& p = m_aPlots[i];
        if (p.GetOwner() == nOwner)
            nSum += bOnceTroublesEnd ? p.GetRentOnceTroubleEnds() : p.GetPotentialRent();
    }
    return nSum + GetIncomeBonus(pPlayer, nSum);
}

int CMapMgr::GetCollectableRentForPlayer(const CPlayer* pPlayer) const
{
    int nOwner = OwnerOf(pPlayer);
    int nPotential = 0;
    int nRent = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        const CMapPlot& p = m_aPlots[i];
        if (p.GetOwner() != nOwner)
            continue;
        // The potential rent of each owned plot is gathered before the filter, because the bonus
        // is based on it and not on the collectable part. With 1000 potential, 600 collectable and
        // a tax office but no hotel, the result is 600 + 100 = 700.
        nPotential += p.GetPotentialRent();
        if (p.GetHouseType() == HOUSETYPE_HOUSE && p.GetHouse()->IsRentalType() && IsCollecting(p))
            nRent += p.GetHouse()->GetRent(0);
    }
    return nRent + GetIncomeBonus(pPlayer, nPotential);
}

int CMapMgr::DoRentCollectionAnis(const CPlayer* pPlayer)
{
    int nOwner = OwnerOf(pPlayer);
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot& p = m_aPlots[i];
        // DoCollectRentAni stands last so that it runs just for plots that pass the other checks.
        // The state test is narrower than IsCollecting: chance and community chest plots get no
        // animation.
        if (p.GetOwner() == nOwner && p.GetHouse()->IsRentalType() &&
            p.GetState() == PLOTSTATE_NORMAL && p.DoCollectRentAni())
            n++;
    }
    return n;
}

int CMapMgr::CalculateCollectablePlayerNetWorth() const
{
    int nWorth = g_Player.GetMoney();
    for (int i = 0; i < m_nNumPlots; i++)
    {
        const CMapPlot& p = m_aPlots[i];
        if (p.GetOwner() == OWNER_PLAYER && p.GetHouseType() == HOUSETYPE_HOUSE)
            nWorth += p.GetValue();
    }
    return nWorth;
}

int CMapMgr::CalculatePotentialPlayerNetWorth() const
{
    int nWorth = g_Player.GetMoney();
    for (int i = 0; i < m_nNumPlots; i++)
    {
        const CMapPlot& p = m_aPlots[i];
        // Houses outside the three IsCollecting states are left out, so this differs from
        // CalculateCollectablePlayerNetWorth by the value of those houses.
        if (p.GetOwner() == OWNER_PLAYER && p.GetHouseType() == HOUSETYPE_HOUSE && IsCollecting(p))
            nWorth += p.GetValue();
    }
    return nWorth;
}

// Staggers the earnings animations of the player's plots and returns how many started. Outside
// career mode, or in a tutorial level, it returns 0 before the mayor speaks.
int CMapMgr::DoAddEarningsSequence()
{
    if (g_Level.Chosen.nMode != LEVELMODE_CAREER || g_LevelMgr.IsTutorialLevel(0))
        return 0;
    // The plots are counted in a pass of their own because the first landing time depends on the
    // total.
    int nPlayerPlots = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        nPlayerPlots += m_aPlots[i].GetOwner() == OWNER_PLAYER ? 1 : 0;
    // Later levels start sooner: 3000 up to level 6, 2000 for levels 7 to 10, and 1500 from level
    // 11.
    DWORD dwDelay = g_Level.Chosen.nLevel > 10 ? 1500 : (g_Level.Chosen.nLevel > 6 ? 2000 : 3000);
    DWORD dwFlight = g_dwGameTime + dwDelay;
    // With four plots, level 3 and game time 0, the first flight starts at 3000 and lands at 3000
    // + 2500 + 500 = 6000.
    DWORD dwLanding = dwFlight + static_cast<DWORD>(nPlayerPlots + 1) * 500 + 500;
    int nFlying = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot& p = m_aPlots[i];
        // A plot whose animation does not start uses up no time slot, so the flights that do start
        // stay evenly spaced.
        if (p.GetOwner() != OWNER_PLAYER || !p.DoEarningsAni(dwFlight, dwLanding))
            continue;
        nFlying++;
        dwFlight += 500;
        // Landings step by 325 against 500 for starts, so each flight is 175 shorter than the one
        // before. In the four-plot example the last runs from 4500 to 6975; the count in the first
        // landing time keeps flights from shrinking to nothing.
        dwLanding += 325;
    }
    // The mayor speaks even if no plot had earnings to fly.
    TownServices().MayorTalk("EarningsAdd");
    return nFlying;
}

// House image sets of the town's theme.

namespace
{

CImageSet* ImageSet(const char* pFormat, const char* pPrefix, int nModel, const char* pSuffix)
{
    char szName[200];
    // The format must take the prefix as its first %s; a format without %i simply ignores the
    // model. Names over 199 characters are cut here, while the suffix is added afterwards and
    // stays whole.
    std::snprintf(szName, sizeof(szName), pFormat, pPrefix, nModel);
    std::string sName = std::string(szName) + pSuffix;
    return TownServices().GetImageSet(sName.c_str());
}

} // namespace

CImageSet* CMapMgr::GetHouseHarvestImageSet(int nModel)
{
    // The model plays no part in the name, so all houses share one harvest set; the smoke set
    // works the same way.
    return ImageSet("%s_HARVEST", GetCommonHouseImageSet(), 0, "");
}

CImageSet* CMapMgr::GetHouseSmokeImageSet(int nModel)
{
    return ImageSet("%s_SMOKE", GetCommonHouseImageSet(), 0, "");
}

CImageSet* CMapMgr::GetHousePaintImageSet(int nModel)
{
    return m_MapDisplay.GetHousePaintImageSet(nModel);
}

CImageSet* CMapMgr::GetHouseRestoreImageSet(int nModel)
{
    // The load request for this model has to precede the lookup by name in the next line.
    TownServices().LoadHouseImageSets(nModel, 1024);
    return ImageSet("%s_HOUSE%i_RESTORE", GetHouseImageSet(), nModel, "");
}

CImageSet* CMapMgr::GetHouseAniImageSet(int nModel)
{
    return m_MapDisplay.GetHouseAniImageSet(nModel);
}

CImageSet* CMapMgr::GetHouseDemolishImageSet(int nModel)
{
    return m_MapDisplay.GetHouseDemolishImageSet(nModel);
}

CImageSet* CMapMgr::GetHouseConstructImageSet(int nModel)
{
    return m_MapDisplay.GetHouseConstructImageSet(nModel);
}

CImageSet* CMapMgr::GetHouseLandscapeImageSet(int nModel, int nOwner)
{
    return m_MapDisplay.GetHouseLandscapeImageSet(nModel, nOwner);
}

CImageSet* CMapMgr::GetHouseUpgradePartImageSet(int nModel, int nUnused, int nOwner)
{
    // nUnused is dropped here, so it has no influence on the set returned.
    return m_MapDisplay.GetHouseUpgradePartImageSet(nModel, nOwner);
}

CAni* CMapMgr::GetHouseAniAni(int nModel)
{
    char szName[48];
    // The fixed text is 17 characters and an int at most 11, so 48 bytes hold any model number.
    std::snprintf(szName, sizeof(szName), "GAME_HOUSES_HOUSE%i", nModel);
    return TownServices().GetAni(szName);
}

// The town as the buildings and the player ask it.

bool CMapMgr::IsPlotPrime(int nPlot)
{
    const CMapPlot* p = GetPlotAtIndex(nPlot);
    return p && p->IsPrime();
}

int CMapMgr::GetPlotState(int nPlot)
{
    const CMapPlot* p = GetPlotAtIndex(nPlot);
    // A missing plot reads as state 0, so a caller who must tell the two apart has to check the
    // plot itself.
    return p ? p->GetState() : 0;
}

void CMapMgr::SetPlotState(int nPlot, int nState)
{
    // A null plot makes the call do nothing and report nothing, as in DoPlotCompoundAni and
    // EndPlotJob.
    if (CMapPlot* p = GetPlotAtIndex(nPlot))
        p->SetState(nState);
}

void CMapMgr::DoPlotCompoundAni(int nPlot)
{
    if (CMapPlot* p = GetPlotAtIndex(nPlot))
        p->DoCompoundAni();
}

DWORD CMapMgr::GetPlotJobTime(int nPlot)
{
    const CMapPlot* p = GetPlotAtIndex(nPlot);
    return p ? p->GetJobTime() : 0;
}

bool CMapMgr::CanStartUpgradeJob(int nPlot, int nSlot, int nVariant)
{
    const CMapPlot* p = GetPlotAtIndex(nPlot);
    // A missing plot answers false; otherwise the plot itself decides about the slot and variant.
    return p && p->CanStartUpgradeJob(nSlot, nVariant);
}

void CMapMgr::EndPlotJob(int nPlot)
{
    if (CMapPlot* p = GetPlotAtIndex(nPlot))
        p->TermJob();
}

int CMapMgr::GetNumWorkersOnJobs(int nOwner)
{
    int n = 0;
    // Adds up workers, not plots: two plots with 2 and 3 workers give 5. Plots of other owners add
    // 0.
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetOwner() == nOwner ? m_aPlots[i].GetNumJobWorkers() : 0;
    return n;
}

int CMapMgr::GetNumFarmersOnJobs(int nOwner)
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetOwner() == nOwner ? m_aPlots[i].GetNumJobFarmers() : 0;
    return n;
}

int CMapMgr::GetNumHouseModelOwnedByPlayer(int nModel)
{
    // Passing &g_Player selects the two-argument overload; these short forms serve callers that
    // mean the local player.
    return GetNumHouseModelOwnedByPlayer(&g_Player, nModel);
}

int CMapMgr::GetNumHousesOwned(int nType, int nMinLevel)
{
    return GetNumHouseTypeOwnedByPlayer(&g_Player, nType, nMinLevel);
}

int CMapMgr::GetCollectableRentForPlayer()
{
    return GetCollectableRentForPlayer(&g_Player);
}

void CMapMgr::DoRentCollectionAnis()
{
    // The number of animations started is discarded; call the overload with a player to get it.
    DoRentCollectionAnis(&g_Player);
}

void CMapMgr::SetEventMinTimers(DWORD dwMs)
{
    // The event manager and the town services receive the same minimum, so a change to one call
    // needs the other to keep them in step.
    g_EventMgr.SetMinTimers(dwMs);
    TownServices().SetEventMinTimers(dwMs);
}
