// The tutorial manager's hints of the later career levels and of the
// endless maps: each waits for its moment, lets the mayor explain, points
// with arrows and on some levels forces the event it explains.
#include <initializer_list>

#include "game/bar/Bar.h"
#include "game/bar/BarCommands.h"
#include "game/core/GameConfig.h"
#include "game/levels/LevelIdentity.h"
#include "game/talk/Person.h"
#include "game/talk/TipMgr.h"
#include "game/levels/User.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"

namespace
{

// Both tests are strict: speech must have stopped and the silence must be longer than nMs, so
// after 2200 ms of silence Quiet(2200) is still false and at 2201 ms it is true. Rules without
// this test leave the timing to Say alone.
bool Quiet(int nMs)
{
    return !g_Person.IsTalking() && g_Person.GetSilentTime() > nMs;
}

// Counts plots of type HOUSETYPE_HOUSE only. Farms and service buildings are left out, so a rule
// that cares about them must ask for them itself, as levels 5 and 13 do.
int PlayerHouses(int nState)
{
    return g_MapMgr.GetNumPlotsEx(nState, OWNER_PLAYER, HOUSETYPE_HOUSE);
}

bool Owns(int nModel)
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel) > 0;
}

// Gives the count where Owns gives yes or no. Rules use it when the number matters, such as more
// than one 1BR on level 4 or exactly one crop farm on level 8.
int Owned(int nModel)
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel);
}

bool NoJobs()
{
    return g_MapMgr.GetNumTotalJobs() == 0;
}

int Menu()
{
    return g_Bar.GetCurMenuType();
}

int Tab()
{
    return g_Bar.GetCurrentTabType();
}

// The selected plot when it is the player's, else null.
CMapPlot* SelectedOwn()
{
    CMapPlot* p = g_MapMgr.GetSelectedPlot();
    // The null test must come before the owner test, since nothing may be selected. Callers must
    // test the result for null in the same way, because a selected plot of the town's also gives
    // null.
    return p && p->GetOwner() == OWNER_PLAYER ? p : nullptr;
}

// A run-down house of the model, the town's and on the market or the
// player's; null for none.
CMapPlot* RundownOf(int nModel, int nOwner, bool bForSale)
{
    // Plots are tried in index order and the first match is returned. TownRundownTownhome in
    // TalkTruth.cpp searches in the same order with the same tests, so for a Townhome on the
    // market the plot an arrow points at is the one the line's condition looks at.
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        // The order of tests matters: the plot is checked for null before use, and its house is
        // looked at only once the model has matched.
        if (p && p->GetHouseModel() == nModel && p->GetOwner() == nOwner &&
            p->GetHouse()->IsRundown() && p->IsForSale() == bForSale)
            return p;
    }
    return nullptr;
}

// A player house damaged and none under repair.
bool DamagedNotRepairing()
{
    // One house under repair is enough to make this false, even if others still wait. With two
    // damaged houses, sending a crew to one gives counts of 1 and 1, and the damage hint stays
    // silent.
    return PlayerHouses(PLOTSTATE_DAMAGED) > 0 && PlayerHouses(PLOTSTATE_REPAIRING) == 0;
}

} // namespace

// Uses a tip slot as a stopwatch instead of a step counter, adding the frame's time on each call.
// The caller decides when it runs by calling this only while its condition holds. An index outside
// the table is ignored.
void CTipMgr::AddLevelTipTime(int n)
{
    if (n < 0 || n >= TIPMGR_NUM_TIPS)
        return;
    // The sum is made in 64 bits and capped, so a slot that runs for very long stays at its
    // maximum instead of wrapping to a negative value and failing tests such as > 2000. For
    // example 2147483632 + 33 is 2147483665, which is stored as 2147483647.
    const long long ll = (long long)m_aLevelTips[n] + (long long)g_dwDeltaTime;
    m_aLevelTips[n] = ll > 0x7fffffffLL ? 0x7fffffff : (int32_t)ll;
}

// Sets a stopwatch slot back to zero, so that a rule can demand an unbroken stretch of time: call
// it whenever the timed condition fails. As in AddLevelTipTime, a bad index does nothing.
void CTipMgr::ResetLevelTipTime(int n)
{
    if (n >= 0 && n < TIPMGR_NUM_TIPS)
        m_aLevelTips[n] = 0;
}

// A slot holds the step its hint has reached, and a rule fires on one exact value, so raising the
// slot retires that rule and arms the next. True means a hint was given, and returning at once
// keeps it to one per call. Earlier rules therefore win when several are ready. Say comes last in
// a condition so that a line is tried only when the other tests pass, and the slot is raised only
// after it succeeds.
bool CTipMgr::UpdateLevel4()
{
    const char* const L = "level 4";
    if (GetLevelTip(LEVELTIP_L4_DEADLINEMETER) == 0 && g_LevelInPlay.dwLevelTime > 2000 &&
        Quiet(3500) && Say(L, "rule 1", "DeadlineMeter", 0, false))
    {
        AddTipArrowSprite(85, 38, 8, false, 0);
        IncLevelTip(LEVELTIP_L4_DEADLINEMETER);
        return true;
    }
    // Shares its slot with rule 1, which must have raised it to 1 first. However late the level
    // is, the perfect deadline is not mentioned before the meter itself has been explained.
    if (GetLevelTip(LEVELTIP_L4_DEADLINEMETER) == 1 && g_LevelInPlay.dwLevelTime > 60000 &&
        Quiet(3500) && Say(L, "rule 2", "DeadlineMeterPerfect", 0, false))
    {
        AddTipArrowSprite(94, 38, 8, false, 0);
        IncLevelTip(LEVELTIP_L4_DEADLINEMETER);
        return true;
    }
    // This rule speaks no line, so it needs no quiet: it may add its arrow while someone talks.
    // One construction counted in the level's statistics is enough to keep it from firing.
    if (GetLevelTip(LEVELTIP_L4_CONSTRUCTBUTTON) == 0 && g_LevelInPlay.dwLevelTime > 20000 &&
        NoJobs() && g_LevelStats.GetNumConstructs() == 0)
    {
        CMapPlot* p = SelectedOwn();
        if (p && p->GetHouseModel() == HOUSEMODEL_LOT)
        {
            Trace("%s rule 3: the construct button shown", L);
            AddTipArrowToButton(BARMENUPLOT_CMD_CONSTRUCTHOUSE, 3, true, 500);
            IncLevelTip(LEVELTIP_L4_CONSTRUCTBUTTON);
            return true;
        }
    }
    // The upgrade count is read from g_GameStats, not from the g_LevelStats used by rule 3. The
    // topic also has a row in kRows that wants a house able to take its next upgrade now, which
    // the tests here do not check.
    if (GetLevelTip(LEVELTIP_L4_UPGRADEREMINDER) == 0 && g_LevelInPlay.dwLevelTime > 125000 &&
        g_GameStats.GetNumUpgrades() == 0 && NoJobs() &&
        g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, HOUSETYPE_HOUSE, 0) >= 3 && Quiet(3500) &&
        Say(L, "rule 4", "UpgradeReminder", 0, false))
    {
        AddTipArrowsToPlots_ModelOwner(HOUSEMODEL_1BR, OWNER_PLAYER, false, true, 0);
        AddTipArrowsToPlots_ModelOwner(HOUSEMODEL_2BR, OWNER_PLAYER, false, true, 0);
        IncLevelTip(LEVELTIP_L4_UPGRADEREMINDER);
        return true;
    }
    // The topic depends on whether the player already holds a lot. Their rows in kRows differ to
    // match: SecondCottageHelpHaveLot wants an empty lot of the player's, SecondCottageHelp wants
    // one for sale.
    if (GetLevelTip(LEVELTIP_L4_SECONDCOTTAGE) == 0 && Quiet(3500) &&
        g_LevelInPlay.dwLevelTime > 60000 && Owned(HOUSEMODEL_1BR) > 1 &&
        Owned(HOUSEMODEL_2BR) <= 1 && NoJobs() &&
        Say(L, "rule 5", Owns(HOUSEMODEL_LOT) ? "SecondCottageHelpHaveLot" : "SecondCottageHelp",
            500, false))
    {
        IncLevelTip(LEVELTIP_L4_SECONDCOTTAGE);
        // Matches only lots the player owns. When SecondCottageHelp was said there is no such lot,
        // so no plot gets an arrow and the line stands alone.
        AddTipArrowsToPlots_ModelStateOwner(HOUSEMODEL_LOT, PLOTSTATE_NORMAL, OWNER_PLAYER, false,
                                            true, 500);
        return true;
    }
    return false;
}

// LEVELTIP_L5_RUNDOWN carries a chain of three hints: 0 explains the appeal icon, 1 explains
// run-down houses, 2 points at the restore button. The other slots advance on their own, so a
// stalled chain does not hold up the rules below it.
bool CTipMgr::UpdateLevel5()
{
    const char* const L = "level 5";
    if (GetLevelTip(LEVELTIP_L5_HOODHAPPINESS) == 0 && Quiet(2200) &&
        Say(L, "rule 1", "ExplainHoodHappiness", 500, false))
    {
        AddTipArrowSprite(180, 44, 8, false, 500);
        IncLevelTip(LEVELTIP_L5_HOODHAPPINESS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L5_HOODHAPPINESS) == 1 && Quiet(2200) &&
        Say(L, "rule 1b", "ExplainHoodHappiness2", 0, false))
    {
        IncLevelTip(LEVELTIP_L5_HOODHAPPINESS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L5_RUNDOWN) == 0 && Quiet(2200))
    {
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_RUNDOWN, OWNER_PLAYER, HOUSETYPE_HOUSE);
        // A building is taken only when the player has no run-down house. The plot is drawn at
        // random on each call, so the arrow must use this same p and not ask again after the line
        // is accepted.
        if (!p)
            p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_RUNDOWN, OWNER_PLAYER, HOUSETYPE_BUILDING);
        if (p && Say(L, "rule 2", "ExplainHouseAppealIcon", 700, false))
        {
            AddTipArrowSprite(p->GetMapX() - 70, p->GetMapY() + 70, 9, false, 700);
            IncLevelTip(LEVELTIP_L5_RUNDOWN);
            return true;
        }
    }
    if (GetLevelTip(LEVELTIP_L5_RUNDOWN) == 1 && Quiet(2200) &&
        Say(L, "rule 3", "ExplainRundownHouses", 1000, false))
    {
        AddTipArrowsToPlots_StateOwner(PLOTSTATE_RUNDOWN, OWNER_PLAYER, false, true, 500);
        IncLevelTip(LEVELTIP_L5_RUNDOWN);
        return true;
    }
    // The last step of the chain applies only while nothing has been restored on this level. A
    // player who finds the button unaided leaves the slot at 2, and this hint is then skipped.
    if (GetLevelTip(LEVELTIP_L5_RUNDOWN) == 2 && Quiet(2200) && g_LevelStats.GetNumRestores() == 0)
    {
        CMapPlot* p = SelectedOwn();
        if (p && p->GetHouse()->IsRundown() && !p->IsJobInProgress() &&
            Say(L, "rule 4", "ClickRestoreButton", 1000, false))
        {
            AddTipArrowToButton(BARMENUHOUSE_CMD_RESTORE, 2, true, 500);
            IncLevelTip(LEVELTIP_L5_RUNDOWN);
            return true;
        }
    }
    // The test is for exactly one restoration. If a second one is counted before the line gets its
    // quiet moment, the count is 2 and the line is no longer said.
    if (GetLevelTip(LEVELTIP_L5_HOUSERESTORED) == 0 && Quiet(2200) &&
        g_LevelStats.GetNumRestores() == 1 && Say(L, "rule 5", "HouseRestored", 1000, false))
    {
        IncLevelTip(LEVELTIP_L5_HOUSERESTORED);
        return true;
    }
    // Asks the same question as LotForSale in TalkTruth.cpp, so the rule and the topic's row agree
    // on when the line is true. Change both together.
    if (GetLevelTip(LEVELTIP_L5_LOTFORSALE) == 0 && Quiet(2200) &&
        g_MapMgr.GetNumPlotsEx(PLOTSTATE_FORSALE, OWNER_PRIVATE, HOUSETYPE_LOT) != 0 &&
        Say(L, "rule 6", "TryBuyingEmptyLot", 1000, false))
    {
        AddTipArrowsToPlots_ModelStateOwner(HOUSEMODEL_LOT, PLOTSTATE_FORSALE, OWNER_PRIVATE, false,
                                            true, 500);
        IncLevelTip(LEVELTIP_L5_LOTFORSALE);
        return true;
    }
    // Beyond a run-down house on the market and an appeal below 5, the topic's row in kRows asks
    // that the player can pay the price and then has the crew and materials to restore it.
    if (GetLevelTip(LEVELTIP_L5_RUNDOWNFORSALE) == 0 && Quiet(2200))
    {
        CMapPlot* p = g_MapMgr.GetRundownHouseForSale();
        if (p && g_LevelInPlay.nAppeal < 5 &&
            Say(L, "rule 7", "TryBuyingRundownHouse", 2000, false))
        {
            AddTipArrowAtPlot(p, true, 500);
            IncLevelTip(LEVELTIP_L5_RUNDOWNFORSALE);
            return true;
        }
    }
    return false;
}

bool CTipMgr::UpdateLevel6()
{
    const char* const L = "level 6";
    // Rule 1: before the run-down Townhome the goal needs comes on the
    // market, its price and that BUY alone is sure.
    if (GetLevelTip(LEVELTIP_L6_TOWNHOMECOMING) == 0 && Quiet(2200) &&
        Say(L, "rule 1", "TownhomeComing", 500, false))
    {
        IncLevelTip(LEVELTIP_L6_TOWNHOMECOMING);
        return true;
    }
    // Rule 2: each time one is on the market, whether the money buys it.
    CMapPlot* p = RundownOf(HOUSEMODEL_3BR, OWNER_PRIVATE, true);
    // Clearing the slot while no run-down Townhome is for sale re-arms rule 2 for the next one.
    // Without it the hint would be given for the first offer alone.
    if (!p)
        SetLevelTip(LEVELTIP_L6_TOWNHOMEFORSALE, 0);
    else if (GetLevelTip(LEVELTIP_L6_TOWNHOMEFORSALE) == 0 && Quiet(2200) &&
             Say(L, "rule 2", p->CanPlayerBuyPlot() ? "TownhomeForSale" : "TownhomeForSaleShort",
                 500, false))
    {
        AddTipArrowAtPlot(p, true, 500);
        SetLevelTip(LEVELTIP_L6_TOWNHOMEFORSALE, 1);
        return true;
    }
    // Rule 3: the bought Townhome restored.
    p = RundownOf(HOUSEMODEL_3BR, OWNER_PLAYER, false);
    // Here p is the result of the second search, a run-down Townhome the player owns and has not
    // put up for sale. It is null before the purchase and again once the house is restored.
    if (GetLevelTip(LEVELTIP_L6_RESTORETOWNHOME) == 0 && p && Quiet(2200) &&
        Say(L, "rule 3", "RestoreTownhome", 1000, false))
    {
        AddTipArrowAtPlot(p, true, 500);
        IncLevelTip(LEVELTIP_L6_RESTORETOWNHOME);
        return true;
    }
    return false;
}

// The smoke chain and the worker and farm rules run side by side. A step of the chain that has
// nothing to do breaks out of the switch and lets the later rules have their turn in the same
// call.
bool CTipMgr::UpdateLevel7()
{
    const char* const L = "level 7";
    // The smoke chain: forced until a house smokes, then explained.
    switch (GetLevelTip(LEVELTIP_FORCEDEVENT))
    {
    case 0:
        if (g_LevelInPlay.dwLevelTime >= 15000)
        {
            // From 15 s on this is repeated on every call that gets here until a smoking house is
            // counted. The result is read from the houses and not from the call, so smoke that
            // began by itself also moves the chain on.
            g_EventMgr.ForceSmokeEvent();
            if (PlayerHouses(PLOTSTATE_SMOKING) > 0)
            {
                Trace("%s rule 1: a house smokes", L);
                IncLevelTip(LEVELTIP_FORCEDEVENT);
                return true;
            }
        }
        break;
    case 1:
        if (Say(L, "rule 1b", "FoodInfestation", 1000, false))
        {
            AddTipArrowsToPlots_StateOwner(PLOTSTATE_SMOKING, OWNER_PLAYER, false, true, 0);
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
        break;
    case 2:
        if (Say(L, "rule 1c", "FoodInfestation2", 1000, false))
        {
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
        break;
    case 3:
        // Waits without a time limit for the respond menu, as the buttons to point at belong to
        // it. All three get an arrow, although the event explained is the smoke.
        if (Menu() == BARMENU_RESPOND)
        {
            Trace("%s rule 1d: the respond buttons shown", L);
            for (int nId :
                 {BARMENURESPOND_CMD_WATER, BARMENURESPOND_CMD_UTILITY, BARMENURESPOND_CMD_MEDIC})
                AddTipArrowToButton(nId, 2, true, 500);
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
        break;
    default: break;
    }
    // Read once so that rules 2 to 5 judge the same number. Three workers mean the hiring hints,
    // four or more the farm hints; > 3 and >= 4 below are the same limit.
    const int nWorkers = g_Player.GetTotalWorkers();
    // The tab must be closed when this is said, because its arrow points at the tab. Rule 3 then
    // waits for the tab to open. A fourth worker hired at any time drops both rules.
    if (GetLevelTip(LEVELTIP_L7_BUYWORKER) == 0 && g_LevelInPlay.dwLevelTime >= 30000 &&
        nWorkers == 3 && Tab() != BARTAB_WORKERS && Quiet(2200) &&
        Say(L, "rule 2", "BuyWorker", 0, false))
    {
        AddTipArrowToTab(BARTAB_WORKERS, 2, true, 500);
        IncLevelTip(LEVELTIP_L7_BUYWORKER);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L7_BUYWORKER) == 1 && nWorkers == 3 && Tab() == BARTAB_WORKERS &&
        Say(L, "rule 3", "ClickBuyWorkerButton", 0, false))
    {
        AddTipArrowToButton(BARMENURES_CMD_HIREWORKERS, 3, true, 500);
        IncLevelTip(LEVELTIP_L7_BUYWORKER);
        return true;
    }
    // The row for this topic also needs a lot of the player's selected on which the farm can be
    // started now, so ownership and the open plot tab are not the whole condition.
    if (GetLevelTip(LEVELTIP_L7_CROPFARM) == 0 && Quiet(2200) && nWorkers > 3 &&
        !Owns(HOUSEMODEL_FARM_CROP) && Tab() == BARTAB_PLOT &&
        Say(L, "rule 4", "ConstructCropFarm", 0, false))
    {
        AddTipArrowToButton(BARMENUPLOT_CMD_CONSTRUCTFARM, 3, true, 1000);
        IncLevelTip(LEVELTIP_L7_CROPFARM);
        return true;
    }
    // Has a slot of its own instead of following rule 4, so a player who opens the farm menu
    // unprompted still gets the arrow.
    if (GetLevelTip(LEVELTIP_L7_CROPFARMBUTTON) == 0 && Menu() == BARMENU_CONSTRUCTFARM &&
        nWorkers >= 4 && !Owns(HOUSEMODEL_FARM_CROP))
    {
        Trace("%s rule 5: the crop farm button shown", L);
        AddTipArrowToButton(BARMENUCONSTRUCTFARM_CMD_FIRST, 3, true, 500);
        IncLevelTip(LEVELTIP_L7_CROPFARMBUTTON);
        return true;
    }
    return false;
}

// Three chains share this method: the windmill, the farmers and the farm upgrade. Their slots are
// separate, so they may interleave, and the order of the rules settles which goes first when two
// are ready.
bool CTipMgr::UpdateLevel8()
{
    const char* const L = "level 8";
    const int nWorkers = g_Player.GetTotalWorkers();
    if (GetLevelTip(LEVELTIP_L8_WINDMILL) == 0 && Quiet(2200) && nWorkers > 3 &&
        !Owns(HOUSEMODEL_WINDMILL) && Tab() == BARTAB_PLOT &&
        Say(L, "rule 1", "ConstructWindmill", 750, false))
    {
        AddTipArrowToButton(BARMENUPLOT_CMD_CONSTRUCTSERVICE, 3, true, 1000);
        IncLevelTip(LEVELTIP_L8_WINDMILL);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L8_WINDMILLBUTTON) == 0 && Menu() == BARMENU_CONSTRUCTSERVICE &&
        nWorkers >= 4 && !Owns(HOUSEMODEL_WINDMILL))
    {
        Trace("%s rule 2: the windmill button shown", L);
        AddTipArrowToButton(BARMENUCONSTRUCTSERVICE_CMD_WINDMILL, 3, true, 500);
        IncLevelTip(LEVELTIP_L8_WINDMILLBUTTON);
        return true;
    }
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && Owns(HOUSEMODEL_WINDMILL) &&
        Say(L, "rule 3", "WindmillIntro", 1250, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    // Starts the farmer chain with the tab closed, since its arrow points at the tab. Rule 5 takes
    // over when the tab is open, and rule 6 follows with no test but the slot and Say.
    if (GetLevelTip(LEVELTIP_L8_FARMERS) == 0 && Tab() != BARTAB_FARMERS &&
        Owned(HOUSEMODEL_FARM_CROP) == 1 && g_Player.GetTotalFarmers() <= 1 && Quiet(2200) &&
        Say(L, "rule 4", "FarmerIntro", 1000, false))
    {
        AddTipArrowToTab(BARTAB_FARMERS, 2, true, 1500);
        IncLevelTip(LEVELTIP_L8_FARMERS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L8_FARMERS) == 1 && Tab() == BARTAB_FARMERS &&
        Say(L, "rule 5", "FarmerIntro2", 0, false))
    {
        AddTipArrowToButton(BARMENURES_CMD_HIREFARMERS, 3, true, 500);
        IncLevelTip(LEVELTIP_L8_FARMERS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L8_FARMERS) == 2 && Say(L, "rule 6", "FarmerIntro3", 0, false))
    {
        IncLevelTip(LEVELTIP_L8_FARMERS);
        return true;
    }
    // Counts crop farms that are still at upgrade level 0. Rules 7 to 9 want exactly one, so they
    // stop once the sole farm has been upgraded.
    const int nFarms0 = g_MapMgr.GetNumPlayerHouseModelsWithUpgradeLevel(HOUSEMODEL_FARM_CROP, 0);
    const int nMaterials = g_Player.GetMaterials();
    const int nFarmers = g_Player.GetNumAvailableFarmers();
    // Either shortage is enough: 200 materials with 1 free farmer brings the line, and so do 100
    // materials with 3 free farmers. With 150 materials and 2 farmers it is not said.
    if (GetLevelTip(LEVELTIP_L8_FARMREQUIREMENTS) == 0 && nFarms0 == 1 && Quiet(2200) &&
        Menu() == BARMENU_FARM && (nMaterials < 150 || nFarmers < 2) &&
        Say(L, "rule 7", "FarmUpgradeRequirements", 750, false))
    {
        AddTipArrowToButton(BARMENUHOUSE_CMD_UPGRADE, 3, false, 0);
        IncLevelTip(LEVELTIP_L8_FARMREQUIREMENTS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L8_UPGRADEFARM) == 0 && nFarms0 == 1 && Quiet(2200) &&
        Menu() == BARMENU_FARM && (nMaterials > 149 || nFarmers > 1) &&
        Say(L, "rule 8", "UpgradeFarm1", 750, false))
    {
        AddTipArrowToButton(BARMENUHOUSE_CMD_UPGRADE, 3, false, 0);
        IncLevelTip(LEVELTIP_L8_UPGRADEFARM);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L8_UPGRADEFARM) == 1 && nFarms0 == 1 && Quiet(2200) &&
        Menu() == BARMENU_UPGRADEFARM && Say(L, "rule 9", "UpgradeFarm2", 750, false))
    {
        // The three option buttons have consecutive command numbers. Naming int as the element
        // type makes the list valid whether or not the constant itself has the same type as the
        // sums.
        for (int nId : std::initializer_list<int>{BARMENUUPGRADEFARM_CMD_OPTION,
                                                  BARMENUUPGRADEFARM_CMD_OPTION + 1,
                                                  BARMENUUPGRADEFARM_CMD_OPTION + 2})
            AddTipArrowToButton(nId, 2, false, 0);
        IncLevelTip(LEVELTIP_L8_UPGRADEFARM);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L8_FARMUPGRADED) == 0 &&
        g_MapMgr.GetNumPlayerHouseModelsWithUpgradeLevel(HOUSEMODEL_FARM_CROP, 1) == 1 &&
        Quiet(2200) && Say(L, "rule 10", "UpgradedFarm", 1250, false))
    {
        IncLevelTip(LEVELTIP_L8_FARMUPGRADED);
        return true;
    }
    return false;
}

// Demolition and damage are separate subjects here. The damage part uses two step slots, one for
// bringing the damage about and one for explaining it, and two stopwatch slots that time them.
bool CTipMgr::UpdateLevel9()
{
    const char* const L = "level 9";
    if (GetLevelTip(LEVELTIP_L9_DEMOLISH) == 0 && g_LevelStats.GetNumDemolishes() == 0 &&
        g_LevelInPlay.dwLevelTime > 30000 && NoJobs() &&
        Say(L, "rule 1", "DemolishHouses", 0, false))
    {
        // With a house menu already open the arrows to plots are left out, since rule 2 can point
        // at the button at once. The slot is raised in both cases, which is what allows rule 2 to
        // run.
        if (Menu() != BARMENU_HOUSE)
        {
            AddTipArrowsToPlots_StateOwner(PLOTSTATE_RUNDOWN, OWNER_PLAYER, false, true, 500);
            // The difference is the number of run-down houses the game does not own. With 5 in all
            // and 4 owned by the game it is 1, below 2, so the player's 1BR and 2BR houses in
            // normal state are marked as well.
            if (g_MapMgr.GetNumRundownHouses() - g_MapMgr.GetNumRundownHousesOwnedByGame() < 2)
                for (int nModel : {HOUSEMODEL_1BR, HOUSEMODEL_2BR})
                    AddTipArrowsToPlots_ModelStateOwner(nModel, PLOTSTATE_NORMAL, OWNER_PLAYER,
                                                        false, true, 500);
        }
        IncLevelTip(LEVELTIP_L9_DEMOLISH);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L9_DEMOLISH) == 1 && Menu() == BARMENU_HOUSE)
    {
        CMapPlot* p = SelectedOwn();
        if (p && (p->GetHouseModel() == HOUSEMODEL_1BR || p->GetHouseModel() == HOUSEMODEL_2BR))
        {
            Trace("%s rule 2: the demolish button shown", L);
            AddTipArrowToButton(BARMENUHOUSE_CMD_DEMOLISH, 3, true, 0);
            IncLevelTip(LEVELTIP_L9_DEMOLISH);
            return true;
        }
    }
    // A damage forced once the player's houses have been sound for 10 s.
    if (GetLevelTip(LEVELTIP_L9_DAMAGE) == 0)
    {
        // Tested before any forcing, so damage that came by itself completes this step and no
        // second one is added. It looks at all plots in the state, whoever owns them.
        if (g_MapMgr.GetNumPlotsInState(PLOTSTATE_DAMAGED) > 0)
        {
            Trace("%s rule 3: a house is damaged", L);
            IncLevelTip(LEVELTIP_L9_DAMAGE);
            return true;
        }
        if (g_LevelStats.GetNumRepairs() == 0 &&
            g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, HOUSETYPE_HOUSE, 0) > 1 &&
            g_LevelInPlay.dwLevelTime > 45000 && PlayerHouses(PLOTSTATE_DAMAGED) == 0 &&
            PlayerHouses(PLOTSTATE_REPAIRING) == 0)
        {
            // The stopwatch runs only while all the tests above hold, and nothing here sets it
            // back when one fails. As it starts after 45 s of level time, the forced damage cannot
            // come before about 55 s.
            AddLevelTipTime(LEVELTIP_L9_DAMAGE_MS);
            // The event may be refused. Then the slot stays 0 and the stopwatch stays above 10000,
            // so the attempt is repeated on the next call whose tests pass.
            if (GetLevelTip(LEVELTIP_L9_DAMAGE_MS) > 10000 && g_EventMgr.ForceDamageEventEx(3000))
            {
                Trace("%s rule 3: damage forced", L);
                IncLevelTip(LEVELTIP_L9_DAMAGE);
                return true;
            }
        }
    }
    if (GetLevelTip(LEVELTIP_L9_DAMAGEINTRO) == 0)
    {
        // The stopwatch counts only while there is both unattended damage and quiet, and the else
        // branch clears it otherwise. Since 2200 ms of silence must pass before it starts, the
        // line comes at least about 4.2 s after the last speech.
        if (DamagedNotRepairing() && Quiet(2200))
        {
            AddLevelTipTime(LEVELTIP_DAMAGEINTRO_MS);
            if (GetLevelTip(LEVELTIP_DAMAGEINTRO_MS) > 2000 &&
                Say(L, "rule 4", "DamageIntro", 0, false))
            {
                AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, OWNER_PLAYER, false, true, 0);
                IncLevelTip(LEVELTIP_L9_DAMAGEINTRO);
                return true;
            }
        }
        else
            ResetLevelTipTime(LEVELTIP_DAMAGEINTRO_MS);
    }
    if (GetLevelTip(LEVELTIP_L9_DAMAGEINTRO) == 1 && Menu() == BARMENU_HOUSE)
    {
        CMapPlot* p = SelectedOwn();
        if (p && p->GetState() == PLOTSTATE_DAMAGED)
        {
            Trace("%s rule 5: the repair button shown", L);
            AddTipArrowToButton(BARMENUHOUSE_CMD_REPAIR, 3, true, 0);
            IncLevelTip(LEVELTIP_L9_DAMAGEINTRO);
            return true;
        }
    }
    return false;
}

// Rules 1 and 1m watch the same lot menu and are told apart by their rows in kRows: one wants the
// Workshop startable now, the other wants the materials held to fall short and one order to make
// them up.
bool CTipMgr::UpdateLevel10()
{
    const char* const L = "level 10";
    if (GetLevelTip(LEVELTIP_L10_BUILDINGBUTTON) == 0 && Quiet(2200) &&
        !Owns(HOUSEMODEL_WORKSHOP) && Menu() == BARMENU_LOT &&
        Say(L, "rule 1", "BuildingConstruction", 500, false))
    {
        AddTipArrowToButton(BARMENUPLOT_CMD_CONSTRUCTBUILDING, 3, true, 500);
        IncLevelTip(LEVELTIP_L10_BUILDINGBUTTON);
        return true;
    }
    // The same lot menu while the Workshop is short of materials only: the
    // materials tab, before the building button can help.
    if (GetLevelTip(LEVELTIP_L10_MATERIALS) == 0 && GetLevelTip(LEVELTIP_L10_BUILDINGBUTTON) == 0 &&
        Quiet(2200) && !Owns(HOUSEMODEL_WORKSHOP) && Menu() == BARMENU_LOT &&
        Say(L, "rule 1m", "BuildingNeedsMaterials", 500, false))
    {
        AddTipArrowToTab(BARTAB_MATERIALS, 2, true, 500);
        IncLevelTip(LEVELTIP_L10_MATERIALS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && Owns(HOUSEMODEL_WORKSHOP) &&
        Say(L, "rule 2", "BuildingConstructed", 0, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    return false;
}

bool CTipMgr::UpdateLevel11()
{
    return false;
}

// The switch leads the player from the lot to the building menu to the Stone Mason button. The
// rules after it depend on what is owned or landscaped and not on the chain, so they work even if
// the player skipped its steps.
bool CTipMgr::UpdateLevel12()
{
    const char* const L = "level 12";
    switch (GetLevelTip(LEVELTIP_L12_STONEWALLS))
    {
    case 0:
        if (Quiet(2200) && Say(L, "rule 1", "ExplainStoneWalls", 500, false))
        {
            AddTipArrowsToPlots_ModelStateOwner(HOUSEMODEL_LOT, PLOTSTATE_NORMAL, OWNER_PLAYER,
                                                false, true, 1000);
            IncLevelTip(LEVELTIP_L12_STONEWALLS);
            return true;
        }
        break;
    case 1:
        if (Menu() == BARMENU_LOT && Say(L, "rule 1b", "ExplainStoneWalls2", 0, false))
        {
            AddTipArrowToButton(BARMENUPLOT_CMD_CONSTRUCTBUILDING, 3, false, 0);
            IncLevelTip(LEVELTIP_L12_STONEWALLS);
            return true;
        }
        break;
    case 2:
        if (Menu() == BARMENU_CONSTRUCTBUILDING)
        {
            Trace("%s rule 1c: the stonemason button shown", L);
            AddTipArrowToButton(BARMENUCONSTRUCTBUILDING_CMD_STONEMASON, 3, true, 250);
            IncLevelTip(LEVELTIP_L12_STONEWALLS);
            return true;
        }
        break;
    default: break;
    }
    if (GetLevelTip(LEVELTIP_L12_STONEMASONBUILT) == 0 && Owns(HOUSEMODEL_STONEMASON) &&
        Say(L, "rule 2", "StoneMasonConstructed", 1500, false))
    {
        IncLevelTip(LEVELTIP_L12_STONEMASONBUILT);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L12_LANDSCAPED) == 0 &&
        (g_MapMgr.GetNumLandscapedType(HOUSETYPE_HOUSE) > 0 ||
         g_MapMgr.GetNumLandscapedType(HOUSETYPE_FARM) > 0) &&
        Say(L, "rule 3", "ExplainStoneWalls3", 1500, false))
    {
        IncLevelTip(LEVELTIP_L12_LANDSCAPED);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L12_TRYSTONEWALL) == 0 && Quiet(2200) && Owns(HOUSEMODEL_STONEMASON) &&
        Menu() == BARMENU_HOUSE)
    {
        CMapPlot* p = SelectedOwn();
        // A plot need not have a house, so h is null for no plot and for an empty one, and the
        // test below stops there. Damaged, run-down and already landscaped houses are passed over.
        const CHouse* h = p ? p->GetHouse() : nullptr;
        if (h && !h->IsDamaged() && !h->IsRundown() && !h->IsLandscaped() &&
            Say(L, "rule 4", "TryStoneWall", 250, false))
        {
            IncLevelTip(LEVELTIP_L12_TRYSTONEWALL);
            AddTipArrowToButton(BARMENUHOUSE_CMD_LANDSCAPE, 3, true, 250);
            return true;
        }
    }
    return false;
}

bool CTipMgr::UpdateLevel13()
{
    const char* const L = "level 13";
    if (GetLevelTip(LEVELTIP_L13_ILLNESS) == 0 && Quiet(2200) &&
        g_LevelInPlay.dwLevelTime > 10000 && Say(L, "rule 1", "IllnessWorker", 1000, false))
    {
        // The order is the opposite of the smoke on level 7: the line must be accepted first and
        // the illness follows it. Forcing it earlier would repeat the event on each call while Say
        // refuses.
        g_EventMgr.ForceIllnessEvent_Worker();
        AddTipArrowToTab(BARTAB_WORKERS, 2, true, 1500);
        IncLevelTip(LEVELTIP_L13_ILLNESS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L13_ILLNESS) == 1 && Menu() == BARMENU_WORKERS)
    {
        Trace("%s rule 1b: the heal button shown", L);
        AddTipArrowToButton(BARMENURES_CMD_HEALWORKERS, 2, true, 500);
        IncLevelTip(LEVELTIP_L13_ILLNESS);
        return true;
    }
    // This silent step is needed because nobody is sick at the start either. Without it, rule 2b
    // would find zero sick workers and announce a recovery before any illness.
    if (GetLevelTip(LEVELTIP_L13_WORKERHEALED) == 0 && g_Player.GetNumSickWorkers() > 0)
    {
        Trace("%s rule 2: a worker is sick", L);
        IncLevelTip(LEVELTIP_L13_WORKERHEALED);
        return true;
    }
    if (GetLevelTip(LEVELTIP_L13_WORKERHEALED) == 1 && Quiet(2200) &&
        g_Player.GetNumSickWorkers() == 0 && Say(L, "rule 2b", "WorkerHealed", 1000, false))
    {
        IncLevelTip(LEVELTIP_L13_WORKERHEALED);
        return true;
    }
    // The outage chain: forced until one strikes, explained, then again once
    // every outage is over.
    auto outages = [](int nState)
    { return PlayerHouses(nState) + g_MapMgr.GetNumPlotsEx(nState, OWNER_PLAYER, HOUSETYPE_FARM); };
    switch (GetLevelTip(LEVELTIP_FORCEDEVENT))
    {
    case 0:
        // Forces an event from 120 s on, and only while none is under way. The count is taken
        // again just below, so a forced event and one that came by itself, even before 120 s,
        // advance the chain alike.
        if (g_LevelInPlay.dwLevelTime >= 120000 && outages(PLOTSTATE_ROWDY) == 0)
            g_EventMgr.ForceRowdyEvent();
        if (outages(PLOTSTATE_ROWDY) > 0)
        {
            Trace("%s rule 3: an outage", L);
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
        break;
    case 1:
        if (Say(L, "rule 3b", "DroughtIntro", 1000, true))
        {
            AddTipArrowsToPlots_StateOwner(PLOTSTATE_ROWDY, OWNER_PLAYER, false, true, 500);
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
        break;
    case 2:
        // Both states must be empty. A plot with a crew on its way counts under
        // PLOTSTATE_UTILITYRESPONDING and not under PLOTSTATE_ROWDY, so testing the latter alone
        // would end the step too early.
        if (outages(PLOTSTATE_ROWDY) == 0 && outages(PLOTSTATE_UTILITYRESPONDING) == 0)
        {
            Trace("%s rule 3c: the outages are over", L);
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
        break;
    case 3:
        if (Say(L, "rule 3d", "DroughtIntro2", 1000, true))
        {
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
        break;
    default: break;
    }
    return false;
}

// Levels 14 to 35: a building's first appearance and a few events.
bool CTipMgr::UpdateLevel14()
{
    const char* const L = "level 14";
    // One slot orders the two lines. A well finished within the first 7 s waits for its own line
    // until this explanation has been said.
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && g_LevelInPlay.dwLevelTime > 7000 &&
        Say(L, "rule 1", "ExplainWell", 0, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 1 && Owns(HOUSEMODEL_WELL) &&
        Say(L, "rule 2", "BuildWell", 1000, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    return false;
}

bool CTipMgr::UpdateLevel16()
{
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && Owns(HOUSEMODEL_QUARRY) &&
        Say("level 16", "rule 1", "QuarryBuilt", 1000, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    return false;
}

bool CTipMgr::UpdateLevel19()
{
    return false;
}

bool CTipMgr::UpdateLevel20()
{
    const char* const L = "level 20";
    // Illness forced until a worker or farmer is sick.
    if (GetLevelTip(LEVELTIP_FORCEDEVENT) == 0 && g_LevelInPlay.dwLevelTime >= 15000)
    {
        // Repeated on each call from 15 s on until the counts below show a sick worker or farmer.
        // Either kind ends the step.
        g_EventMgr.ForceIllnessEvent();
        if (g_Player.GetNumSickWorkers() > 0 || g_Player.GetNumSickFarmers() > 0)
        {
            Trace("%s rule 1: someone is sick", L);
            IncLevelTip(LEVELTIP_FORCEDEVENT);
            return true;
        }
    }
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && Owns(HOUSEMODEL_APOTHECARY) &&
        Say(L, "rule 2", "ApothocaryIntro", 0, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    return false;
}

bool CTipMgr::UpdateLevel23()
{
    const char* const L = "level 23";
    // A harvest forced on every frame until the speech starts.
    if (GetLevelTip(LEVELTIP_FORCEDEVENT) == 0)
    {
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, OWNER_PLAYER, HOUSETYPE_FARM);
        // The plot serves only as a gate: some farm must have been in its normal state for more
        // than 10 s. The event is not told which farm, and with several farms the random draw may
        // test a different one on the next call.
        if (p && p->GetStateTime() > 10000)
        {
            g_EventMgr.ForceHarvestEvent();
            if (Say(L, "rule 1", "HarvestIntro", 1000, true))
            {
                AddTipArrowsToPlots_StateOwner(PLOTSTATE_HARVESTREADY, OWNER_PLAYER, false, true,
                                               1500);
                IncLevelTip(LEVELTIP_FORCEDEVENT);
                return true;
            }
        }
    }
    if (GetLevelTip(LEVELTIP_L23_HARVESTEXPLAINED) == 0 && g_LevelStats.GetNumHarvests() >= 1 &&
        Say(L, "rule 2", "HarvestExplain", 500, true))
    {
        IncLevelTip(LEVELTIP_L23_HARVESTEXPLAINED);
        return true;
    }
    return false;
}

bool CTipMgr::UpdateLevel24()
{
    const char* const L = "level 24";
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && Menu() == BARMENU_LOT &&
        Say(L, "rule 1", "TaxOfficeAvailable", 500, false))
    {
        AddTipArrowToButton(BARMENUPLOT_CMD_CONSTRUCTBUILDING, 3, true, 500);
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    // Needs the slot at 1, so it follows rule 1. If the tax office is built before that line was
    // said, this one waits for it.
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 1 && Owns(HOUSEMODEL_TAXOFFICE) &&
        Say(L, "rule 2", "TaxOffice", 500, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    return false;
}

bool CTipMgr::UpdateLevel26()
{
    const char* const L = "level 26";
    // Once per player, on a premium edition.
    if (g_Config.bPremium && GetUserTip(USERTIP_PREMIUMLEVELS) == 0 && Quiet(2200) &&
        g_LevelInPlay.dwLevelTime > 7000 && Say(L, "rule 1", "PremiumLevelsUnlocked", 0, true))
    {
        IncUserTip(USERTIP_PREMIUMLEVELS);
        return true;
    }
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && Owns(HOUSEMODEL_BLACKSMITH) &&
        Say(L, "rule 2", "BlacksmithIntro", 1000, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    return false;
}

bool CTipMgr::UpdateLevel27()
{
    return false;
}

bool CTipMgr::UpdateLevel34()
{
    return false;
}

bool CTipMgr::UpdateLevel35()
{
    if (GetLevelTip(LEVELTIP_NEWBUILDING) == 0 && Owns(HOUSEMODEL_CARPENTER) &&
        Say("level 35", "rule 1", "CarpenterIntro", 500, false))
    {
        IncLevelTip(LEVELTIP_NEWBUILDING);
        return true;
    }
    return false;
}

// These hints are counted in the user's slots and not in the level's, so starting another endless
// map does not by itself bring them back. The stopwatch of rule 1 is the exception and uses a
// level slot.
bool CTipMgr::UpdateEndless()
{
    const char* const L = "endless";
    const bool bReady = !g_Person.IsTalking() && g_Person.GetSilentTime() > 6000 &&
                        g_LevelInPlay.dwLevelTime > 10000;
    // The rules compare this with their own limits, so a hint goes only to players who have not
    // come far on the chosen track. Rule 1 with its limit of 6 is dropped for a player who has
    // unlocked level 6.
    const int nHighest = g_User.GetHighestUnlockedLevel(g_Level.Chosen.nTrack);
    // Whether hint i is said on this level, and its topic.
    auto on = [this](int i) { return m_nLevel >= kTipEndlessIntros[i].nFromLevel; };
    auto topic = [](int i) { return kTipEndlessIntros[i].pTopic; };
    // Rule 1: damage explained once it has lasted 2 s unrepaired.
    if (on(TIP_ENDLESS_FIRSTDAMAGE) && nHighest < 6 && GetUserTip(USERTIP_ENDLESS_FIRSTDAMAGE) == 0)
    {
        // Stands before the general test of bReady on purpose: when someone speaks, the else
        // branch has to run to clear the stopwatch. With 6 s of silence needed before it starts,
        // the line comes at least about 8 s after the last speech.
        if (DamagedNotRepairing() && bReady)
        {
            AddLevelTipTime(LEVELTIP_DAMAGEINTRO_MS);
            if (GetLevelTip(LEVELTIP_DAMAGEINTRO_MS) > 2000 &&
                Say(L, "rule 1", topic(TIP_ENDLESS_FIRSTDAMAGE), 0, false))
            {
                AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, OWNER_PLAYER, false, true, 0);
                IncUserTip(USERTIP_ENDLESS_FIRSTDAMAGE);
                return true;
            }
        }
        else
            ResetLevelTipTime(LEVELTIP_DAMAGEINTRO_MS);
    }
    // From here on all rules share this test and need none of their own for silence or level time.
    // A spoken hint ends the silence, so the next has to wait for another 6 s.
    if (!bReady)
        return false;
    if (on(TIP_ENDLESS_PREMIERLOTS) && nHighest < 17 &&
        GetUserTip(USERTIP_ENDLESS_PREMIERLOTS) == 0 && g_MapMgr.GetNumPrimePlots() > 0 &&
        Say(L, "rule 2", topic(TIP_ENDLESS_PREMIERLOTS), 0, false))
    {
        IncUserTip(USERTIP_ENDLESS_PREMIERLOTS);
        return true;
    }
    if (on(TIP_ENDLESS_INSPECTIONS) && nHighest < 13 &&
        GetUserTip(USERTIP_ENDLESS_INSPECTIONS) == 0 &&
        Say(L, "rule 3", topic(TIP_ENDLESS_INSPECTIONS), 0, false))
    {
        IncUserTip(USERTIP_ENDLESS_INSPECTIONS);
        return true;
    }
    if (on(TIP_ENDLESS_DONATIONS) && nHighest < 16 && GetUserTip(USERTIP_ENDLESS_DONATIONS) == 0 &&
        Say(L, "rule 4", topic(TIP_ENDLESS_DONATIONS), 0, false))
    {
        IncUserTip(USERTIP_ENDLESS_DONATIONS);
        return true;
    }
    if (on(TIP_ENDLESS_PERMITS) && nHighest < 23 && GetUserTip(USERTIP_ENDLESS_PERMITS) == 0 &&
        Say(L, "rule 5", topic(TIP_ENDLESS_PERMITS), 0, false))
    {
        IncUserTip(USERTIP_ENDLESS_PERMITS);
        return true;
    }
    // Builds on rule 1, whose user slot must already be above zero. A player at level 10 for whom
    // that slot is still 0 does not hear this either: rule 1 is closed from level 6 on, although
    // 10 is below the limit of 17 here.
    if (on(TIP_ENDLESS_COMPOUNDDAMAGE) && GetUserTip(USERTIP_ENDLESS_FIRSTDAMAGE) > 0 &&
        PlayerHouses(PLOTSTATE_DAMAGED) > 0 && nHighest < 17 &&
        GetUserTip(USERTIP_ENDLESS_COMPOUNDDAMAGE) == 0 &&
        Say(L, "rule 6", topic(TIP_ENDLESS_COMPOUNDDAMAGE), 0, false))
    {
        IncUserTip(USERTIP_ENDLESS_COMPOUNDDAMAGE);
        return true;
    }
    // Works as rule 6 does, with taxes: the user slot of the tax hint must be above zero, and a
    // house of the player's must be in the taxed state at this moment.
    if (on(TIP_ENDLESS_COMPOUNDTAXES) && GetUserTip(USERTIP_ENDLESS_TAXES) > 0 &&
        PlayerHouses(PLOTSTATE_TAXED) > 0 && nHighest < 17 &&
        GetUserTip(USERTIP_ENDLESS_COMPOUNDTAXES) == 0 &&
        Say(L, "rule 7", topic(TIP_ENDLESS_COMPOUNDTAXES), 0, false))
    {
        IncUserTip(USERTIP_ENDLESS_COMPOUNDTAXES);
        return true;
    }
    return false;
}
