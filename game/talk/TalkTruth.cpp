#include "game/talk/TalkTruth.h"

#include <cstring>

#include "game/bar/Bar.h"
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/TipMgr.h"
#include "game/town/GameStats.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"

namespace
{

bool LotForSale()
{
    return g_MapMgr.GetNumPlotsEx(PLOTSTATE_FORSALE, OWNER_PRIVATE, HOUSETYPE_LOT) != 0;
}

// The selected lot takes the model now: the level builds it and the
// player has the workers and materials.
bool CanBuild(int nModel)
{
    const CMapPlot* p = g_MapMgr.GetSelectedPlot();
    return p && p->GetOwner() == OWNER_PLAYER && p->CanStartConstructJob(nModel);
}

template <int nModel>
bool Buildable()
{
    return CanBuild(nModel);
}

const CMapPlot* SelectedOwn()
{
    const CMapPlot* p = g_MapMgr.GetSelectedPlot();
    return p && p->GetOwner() == OWNER_PLAYER ? p : nullptr;
}

// Whether one of the player's plots passes the test.
bool AnyOwn(bool (*pfnTest)(const CMapPlot&))
{
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    {
        const CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (p && p->GetOwner() == OWNER_PLAYER && pfnTest(*p))
            return true;
    }
    return false;
}

// A house's next upgrade, or a farm's, can start now.
bool Upgradable(const CMapPlot& p)
{
    const CHouse* h = p.GetHouse();
    return h && h->GetAvailbleUpgradeVariant(h->GetUpgradeLevel()) >= 0;
}

bool HouseUpgradable()
{
    return AnyOwn([](const CMapPlot& p)
                  { return p.GetHouseType() == HOUSETYPE_HOUSE && Upgradable(p); });
}

bool SelectedFarmUpgradable()
{
    const CMapPlot* p = SelectedOwn();
    return p && p->GetHouseType() == HOUSETYPE_FARM && Upgradable(*p);
}

// One of the player's plots in the state.
template <int nState>
bool OwnIn()
{
    return AnyOwn([](const CMapPlot& p) { return p.GetState() == nState; });
}

// The selected plot is the player's and the job can start on it now.
template <bool (CMapPlot::*pfnCanStart)() const>
bool SelectedCan()
{
    const CMapPlot* p = SelectedOwn();
    return p && (p->*pfnCanStart)();
}

// The selected plot is on the market from the town and the bar shows its
// menu, with the OFFER and LOW BID buttons the line points at.
bool OfferButtonsShown()
{
    const CMapPlot* p = g_MapMgr.GetSelectedPlot();
    const int nMenu = g_Bar.GetCurMenuType();
    return p && p->IsForSale() && p->GetOwner() == OWNER_PRIVATE &&
           (nMenu == BARMENU_LOT || nMenu == BARMENU_HOUSE || nMenu == BARMENU_BUYHOUSE);
}

bool OwnLot()
{
    return g_MapMgr.GetNumPlotsEx(PLOTSTATE_NORMAL, OWNER_PLAYER, HOUSETYPE_LOT) != 0;
}

// Workers enough for a job of nWorkers, busy or not, none of them sick.
bool CrewOf(int nWorkers)
{
    return g_Player.GetTotalWorkers() - g_Player.GetNumSickWorkers() >= nWorkers;
}

// The player can have nNeed materials: those held and on their way, or one
// order more paid from the money left after nSpent.
bool MaterialsWithin(int nNeed, int nSpent)
{
    int nHave = g_Player.GetMaterials();
    if (g_Player.IsGettingMaterials())
        nHave += g_Player.GetMaterialsResGet().GetAmount();
    if (nHave >= nNeed)
        return true;
    int nCost = 0, nAmount = 0, nSeconds = 0;
    for (int nPack = 0; g_Player.GetCostForMaterials(nPack, nCost, nAmount, nSeconds); nPack++)
        if (nHave + nAmount >= nNeed && nHave + nAmount <= PLAYER_MAX_MATERIALS &&
            g_Player.GetMoney() - nSpent >= nCost)
            return true;
    return false;
}

// A run-down house on the market the player can buy at its price and then
// restore: the crew for it, and its materials held or within the money the
// purchase leaves.
bool RundownForSaleRestorable()
{
    const CMapPlot* p = g_MapMgr.GetRundownHouseForSale();
    int w = 0, m = 0, s = 0;
    return p && p->CanPlayerBuyPlot() && p->GetRestoreJobResources(w, m, s) && CrewOf(w) &&
           MaterialsWithin(m, p->GetValue());
}

// A run-down Townhome of the town's, on the market or off it.
const CMapPlot* TownRundownTownhome(bool bForSale)
{
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    {
        const CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (p && p->GetHouseModel() == HOUSEMODEL_3BR && p->GetOwner() == OWNER_PRIVATE &&
            p->GetHouse()->IsRundown() && p->IsForSale() == bForSale)
            return p;
    }
    return nullptr;
}

// The town holds a run-down Townhome that will come on the market, none is
// for sale now, and the player owns none.
bool TownhomeToCome()
{
    return TownRundownTownhome(false) && !TownRundownTownhome(true) &&
           !g_MapMgr.IsHouseModelOwnedByPlayer(&g_Player, HOUSEMODEL_3BR);
}

bool TownhomeBuyable()
{
    const CMapPlot* p = TownRundownTownhome(true);
    return p && p->CanPlayerBuyPlot();
}

bool TownhomeBeyondMoney()
{
    const CMapPlot* p = TownRundownTownhome(true);
    return p && g_Player.GetMoney() < p->GetValue();
}

// A run-down Townhome of the player's whose restoration can start now.
bool TownhomeRestorable()
{
    return AnyOwn([](const CMapPlot& p)
                  { return p.GetHouseModel() == HOUSEMODEL_3BR && p.CanStartRestoreJob(); });
}

// The selected lot of the player's takes the model but for its materials:
// the level builds it, the crew is large enough, the materials held fall
// short and one order the money pays makes them up.
template <int nModel>
bool ShortOfMaterialsFor()
{
    const CMapPlot* p = SelectedOwn();
    int w = 0, m = 0, s = 0;
    return p && p->IsEmpty() && !p->IsJobInProgress() &&
           CBarMenuConstruct::IsModelAvailable(nModel) &&
           p->GetConstructJobResources(nModel, w, m, s) && CrewOf(w) &&
           g_Player.GetMaterials() < m && MaterialsWithin(m, 0);
}

bool DamageRepairable()
{
    return AnyOwn([](const CMapPlot& p) { return p.CanStartRepairJob(); });
}

// A crew can be sent to a house of the player's in the trouble.
template <int nJob>
bool Respondable()
{
    return AnyOwn([](const CMapPlot& p) { return p.CanStartRespondJob(nJob); });
}

bool WorkerHirable()
{
    return g_Player.CanGetWorkers(0);
}

// The level offers the crop farm, it takes more workers to build than the
// player employs, and one can be hired.
bool CropFarmNeedsHands()
{
    const HouseData_struct* d = HD_GetDataStructFromModel(HOUSEMODEL_FARM_CROP);
    return d && CBarMenuConstruct::IsModelAvailable(HOUSEMODEL_FARM_CROP) &&
           d->ConstructJob.nWorkers > g_Player.GetTotalWorkers() && WorkerHirable();
}

bool FarmerHirable()
{
    return g_Player.CanGetFarmers(0);
}

bool WorkerHealable()
{
    return g_Player.CanHealWorkers(1);
}

bool FarmerHealable()
{
    return g_Player.CanHealFarmers(1);
}

// A lot of the player's where a model of the type (any type: -1) can be
// built now.
bool ConstructStartable(const CMapPlot& p, int nType)
{
    for (int nModel = 0; p.GetHouseType() == HOUSETYPE_LOT && nModel < HOUSEMODEL_NUM; nModel++)
        if ((nType < 0 || CHouse::GetType(nModel) == nType) && p.CanStartConstructJob(nModel))
            return true;
    return false;
}

// A job the crew can start on the plot now: an upgrade, a building on a
// lot, a repair, a restore or a garden.
bool JobStartable(const CMapPlot& p)
{
    return Upgradable(p) || p.CanStartRepairJob() || p.CanStartRestoreJob() ||
           p.CanStartLandscapeJob() || ConstructStartable(p, -1);
}

// A free worker, and a plot of the player's where he can start a job now.
bool AnotherJobStartable()
{
    return g_Player.GetNumAvailableWorkers() > 0 && AnyOwn(JobStartable);
}

// The house menu's inspection: offered on the level, and the Carpenter it
// needs owned.
bool InspectionOffered()
{
    return g_LevelMgr.IsInspectionAvailable() &&
           g_MapMgr.IsHouseModelOwnedByPlayer(&g_Player, HOUSEMODEL_CARPENTER);
}

// The rent bar fills now, or starts with the money tab: on a guided level
// only the first collection comes while the tutorial runs.
bool RentComing()
{
    if (g_Player.GetMoneyResGet().IsValid())
        return true;
    return g_TipMgr.IsTutorialActive() && g_LevelStats.GetNumRentCollections() == 0;
}

bool RentRunning()
{
    return g_Player.GetMoneyResGet().IsValid();
}

// The crew sits idle and a job would put it to work: no job runs or waits
// for its workers on any plot, and a worker is free (not all are sick).
bool CrewIdle()
{
    return g_MapMgr.GetNumTotalJobs() == 0 && g_Player.GetNumAvailableWorkers() > 0;
}

// The crew sits idle and the menu below offers a job it can start now:
// the selected house's menu or the house builder on a lot of the player's.
// The buy menus of workers, farmers and materials offer none.
bool CrewIdleJobShown()
{
    const CMapPlot* p = SelectedOwn();
    if (!CrewIdle() || !p)
        return false;
    switch (g_Bar.GetCurMenuType())
    {
    case BARMENU_HOUSE: return JobStartable(*p);
    case BARMENU_CONSTRUCTHOUSE: return ConstructStartable(*p, HOUSETYPE_HOUSE);
    default: return false;
    }
}

// Whether a goal counts the player's house toward a number it still needs
// or only just holds, so that selling it would leave the goal short.
bool GoalNeeds(const CMapPlot& p)
{
    const int nModel = p.GetHouseModel();
    for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++)
    {
        CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
        int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
        if (!g)
            continue;
        g->GetRawDataValues(n1, n2, n3, n4);
        int nHave = 0, nNeed = 0;
        switch (g->GetType())
        {
        case GOALTYPE_HOUSE:
            if (nModel != n1)
                continue;
            nHave = g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel), nNeed = n2;
            break;
        case GOALTYPE_PREMIER:
            if (nModel != n1 || !p.IsPrime())
                continue;
            nHave = g_MapMgr.GetNumPrimeHouseModelOwnedByPlayer(nModel), nNeed = n2;
            break;
        case GOALTYPE_PRIME:
            if (!p.IsPrime())
                continue;
            nHave = g_MapMgr.GetNumPrimePlotsOwnedByPlayer(), nNeed = n1;
            break;
        case GOALTYPE_FOURSTAR:
            if (!p.GetHouse() || p.GetHouse()->GetUpgradeLevel() != 3)
                continue;
            nHave = g_MapMgr.GetNumPlayerHousesWithUpgradeLevel(3), nNeed = n1;
            break;
        case GOALTYPE_COUNT:
            if (p.GetHouseType() != HOUSETYPE_HOUSE)
                continue;
            nHave = g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, HOUSETYPE_HOUSE, 0),
            nNeed = n1;
            break;
        case GOALTYPE_OWNTYPE:
            if (p.GetHouseType() != n2 || !p.GetHouse() || p.GetHouse()->GetUpgradeLevel() < n3)
                continue;
            nHave = g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, n2, n3), nNeed = n1;
            break;
        default: continue;
        }
        if (nHave <= nNeed)
            return true;
    }
    return false;
}

// Money and materials are low, no order of materials is on its way, and a
// house of the player's could go on the market without leaving a goal short.
bool SaleWanted()
{
    return g_Player.GetMoney() <= kTipSellMoney && g_Player.GetMaterials() <= kTipSellMaterials &&
           !g_Player.IsGettingMaterials() &&
           AnyOwn(
               [](const CMapPlot& p)
               {
                   return p.GetHouseType() == HOUSETYPE_HOUSE && p.GetState() == PLOTSTATE_NORMAL &&
                          !GoalNeeds(p);
               });
}

const TalkTruth kRows[] = {
    {"SecondCottageHelp", "an empty lot for sale", LotForSale},
    {"TryBuyingEmptyLot", "an empty lot for sale", LotForSale},
    {"SecondCottageHelpHaveLot", "an empty lot of the player's", OwnLot},
    {"OfferLessButton", "the selected plot on the market with its offer buttons shown",
     OfferButtonsShown},
    {"UpgradeReminder", "a house of the player's can take its next upgrade now", HouseUpgradable},
    {"HowToIncreaseRent", "a house of the player's can take its next upgrade now", HouseUpgradable},
    {"ExplainRundownHouses", "a run-down house of the player's", OwnIn<PLOTSTATE_RUNDOWN>},
    {"ClickRestoreButton", "the selected house can be restored now",
     SelectedCan<&CMapPlot::CanStartRestoreJob>},
    {"TryBuyingRundownHouse",
     "a run-down house for sale the player can buy and then has the crew and materials to restore",
     RundownForSaleRestorable},
    {"TownhomeComing",
     "a run-down Townhome of the town's to come on the market, none for sale, none owned",
     TownhomeToCome},
    {"TownhomeForSale", "a run-down Townhome for sale the player can buy at its price",
     TownhomeBuyable},
    {"TownhomeForSaleShort", "a run-down Townhome for sale at more than the player's money",
     TownhomeBeyondMoney},
    {"RestoreTownhome", "a run-down Townhome of the player's can be restored now",
     TownhomeRestorable},
    {"FoodInfestation", "a crew can be sent to a smoking house of the player's",
     Respondable<JOBTYPE_WATERRESPOND>},
    {"FirstRowdyNeighbors", "a crew can be sent to a rowdy house of the player's",
     Respondable<JOBTYPE_UTILITYCORESPOND>},
    {"FirstMedicalEmergency", "a crew can be sent to an emergency at a house of the player's",
     Respondable<JOBTYPE_MEDICRESPOND>},
    {"BuyWorker", "the crop farm needs more workers than the player employs, and one can be hired",
     CropFarmNeedsHands},
    {"ClickBuyWorkerButton", "a worker the player can hire now", WorkerHirable},
    {"FarmerIntro", "a farmer the player can hire now", FarmerHirable},
    {"FarmerIntro2", "a farmer the player can hire now", FarmerHirable},
    {"HealWorker", "a sick worker the player can heal now", WorkerHealable},
    {"HealFarmer", "a sick farmer the player can heal now", FarmerHealable},
    {"HowToMultiTask", "a free worker and a job he can start on a plot of the player's",
     AnotherJobStartable},
    {"ConstructCropFarm", "a crop farm can be built on the selected lot",
     Buildable<HOUSEMODEL_FARM_CROP>},
    {"ConstructWindmill", "a windmill can be built on the selected lot",
     Buildable<HOUSEMODEL_WINDMILL>},
    {"BuildingConstruction", "the Workshop can be built on the selected lot",
     Buildable<HOUSEMODEL_WORKSHOP>},
    {"BuildingNeedsMaterials",
     "the selected lot takes the Workshop but for materials one order can make up",
     ShortOfMaterialsFor<HOUSEMODEL_WORKSHOP>},
    {"UpgradeFarm1", "the selected farm can take an upgrade now", SelectedFarmUpgradable},
    {"DamageIntro", "a damaged house of the player's the workers can repair now", DamageRepairable},
    {"EndlessIntro_FirstDamage", "a damaged house of the player's the workers can repair now",
     DamageRepairable},
    {"FirstDirtyPark", "a dirty park of the player's", OwnIn<PLOTSTATE_PARKDIRTY>},
    {"LandmarkMaintenance", "the selected park can be cleaned now",
     SelectedCan<&CMapPlot::CanStartCleanJob>},
    {"ExplainStoneWalls2", "the Stone Mason can be built on the selected lot",
     Buildable<HOUSEMODEL_STONEMASON>},
    {"TryStoneWall", "the selected house can get a garden now",
     SelectedCan<&CMapPlot::CanStartLandscapeJob>},
    {"EndlessIntro_Inspections", "inspections offered and a Carpenter owned", InspectionOffered},
    {"TrySelling",
     "money and materials low, no materials on the way, and a house of the player's no goal "
     "needs",
     SaleWanted},
    {"TutYouCollectRent", "the rent bar running or starting with the money tab", RentComing},
    {"TutMoneyMenu", "the rent bar running", RentRunning},
    {"Worker_GeneralButtonHelp", "no job on any plot and a free worker", CrewIdle},
    {"Worker_GeneralButtonHelp2",
     "no job on any plot, a free worker and a job he can start in the menu shown",
     CrewIdleJobShown},
};

} // namespace

const TalkTruth* TalkTruth_Find(const char* pTopic)
{
    if (!pTopic)
        return nullptr;
    for (const TalkTruth& r : kRows)
        if (!std::strcmp(r.pTopic, pTopic))
            return &r;
    return nullptr;
}

bool TalkTruth_Holds(const char* pTopic, const char** ppWhen)
{
    const TalkTruth* r = TalkTruth_Find(pTopic);
    if (!r || r->pfnHolds())
        return true;
    if (ppWhen)
        *ppWhen = r->pWhen;
    return false;
}
