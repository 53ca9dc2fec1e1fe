/*
 * Runs the bar menu of a selected farm: its row of buttons, the jobs they start, the foreman's
 * reasons for a refusal and the plate drawn for the button under the mouse. GetRow is the single
 * source for which buttons exist and which are disabled; both the visible controls and the check
 * in OnCommand are built from it. Nothing is cached between calls, so the plot, house and player
 * are read afresh each time. Plates go through DrawCommon, which confirms the selection before any
 * costs are read.
 */
#include "game/bar/menus/BarMenuFarm.h"

#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/menus/BarMenuHouse.h"
#include "game/bar/BarTab.h"
#include "game/levels/LevelMgr.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kStep = BARMENU_ROW_STEP;
const int kDemolishShift = BARMENU_ROW_DEMOLISH_SHIFT;

// Every command this menu may own. OnCommand uses it to recognise its commands and
// RemoveGuiButtons to clear them, so a new button has to be added here as well as in GetRow.
const int kAllButtons[] = {BARMENUHOUSE_CMD_UPGRADE, BARMENUHOUSE_CMD_DEMOLISH,
                           BARMENUHOUSE_CMD_RESTORE, BARMENUFARM_CMD_HARVEST,
                           BARMENUHOUSE_CMD_LANDSCAPE};

// Having exactly the required number is enough; the same holds for farmers and materials below.
bool LacksWorkers(int n)
{
    return g_Player.GetNumAvailableWorkers() < n;
}

bool LacksFarmers(int n)
{
    return g_Player.GetNumAvailableFarmers() < n;
}

bool LacksMaterials(int n)
{
    return g_Player.GetMaterials() < n;
}

// The key of four by what is lacking: both, the first, the second, neither.
const char* ByLack(bool bFirst, bool bSecond, const char* pszBoth, const char* pszFirst,
                   const char* pszSecond, const char* pszNone)
{
    if (bFirst && bSecond)
        return pszBoth;
    if (bFirst)
        return pszFirst;
    return bSecond ? pszSecond : pszNone;
}

// What the foreman says of a disabled button of the farm.
const char* RefusalTopic(CMapPlot& plot, CHouse& house, int nID)
{
    // Damage comes before every other reason, except for demolition, which remains possible on a
    // damaged farm.
    if (house.IsDamaged() && nID != BARMENUHOUSE_CMD_DEMOLISH)
        return "Worker_CantPerformActionBecauseFarmIsDamaged";
    int w = 0, s = 0;
    switch (nID)
    {
    // A ripe harvest keeps the farmers from any other work on the farm.
    case BARMENUHOUSE_CMD_UPGRADE:
        // The harvest is blamed only if an upgrade is still possible. A fully upgraded farm gets
        // the upgrade menu's own reason even with a harvest waiting.
        if (plot.HasHarvest() && house.CanUpgradeAgain())
            return "Worker_HarvestFirst";
        return CBarMenuUpgradeFarm::RefusalTopic(-1);
    case BARMENUHOUSE_CMD_DEMOLISH:
        return CBarMenuBase::DemolishLackTopic(plot, "Worker_CantDemolishFarm");
    case BARMENUHOUSE_CMD_LANDSCAPE:
        // Likewise, a farm that is already landscaped skips the harvest reason, since harvesting
        // would not make the button usable.
        if (plot.HasHarvest() && !house.IsLandscaped())
            return "Worker_HarvestFirst";
        return CBarMenuBase::GardenTopic(plot);
    case BARMENUHOUSE_CMD_RESTORE:
        return CBarMenuBase::RestoreLackTopic(plot, "Worker_CantRestoreFarm");
    case BARMENUFARM_CMD_HARVEST:
        // A missing harvest is reported before any lack of farmers, because costs mean nothing
        // without a crop to bring in.
        if (!plot.HasHarvest())
            return "Worker_CantHarvestFarmNoHarvest";
        if (!plot.GetHarvestJobResources(w, s))
            return "Worker_CantHarvestFarm";
        return CBarMenuBase::LackTopic(plot, w, 0, true, 0, "Worker_CantHarvestFarm");
    default: return nullptr;
    }
}

} // namespace

const char* CBarMenuFarm::GetRezDir()
{
    return "GAME_BAR_MENUS_HOUSE";
}

int CBarMenuFarm::GetTabType()
{
    return BARTAB_PLOT;
}

// Fills pRow from left to right and returns the number of entries, 0 without a selection. The
// caller's array must have room for BARMENUFARM_ROW_MAX entries; nothing is checked here.
int CBarMenuFarm::GetRow(HouseButton_struct* pRow)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return 0;
    int n = 0;
    auto add = [&](int nID, int x, const char* pszImage, bool bDisabled) {
        pRow[n++] = HouseButton_struct{nID, x, pszImage, bDisabled};
    };
    bool bLandscape = g_LevelMgr.IsLandscapeAvailable();
    bool bHarvest = g_LevelMgr.IsHarvestAvailable();
    bool bRundown = pHouse->IsRundown();
    int nCount = 1 + bRundown + bLandscape + bHarvest;
    int x = RowStartX(nCount);
    // A rundown farm offers only restore and demolish, whatever the level allows, so the function
    // returns before the ordinary buttons.
    if (bRundown)
    {
        add(BARMENUHOUSE_CMD_RESTORE, x, "GAME_BAR_BUTTONS_RESTORE", !pPlot->CanStartRestoreJob());
        add(BARMENUHOUSE_CMD_DEMOLISH, x + kStep + kDemolishShift, "GAME_BAR_BUTTONS_DEMOLISH",
            !pPlot->CanStartDemolishJob());
        return n;
    }
    int nState = pPlot->GetState();
    bool bIdle = nState == PLOTSTATE_NORMAL;
    // Disabled by any of three things: a plot that is not in its normal state, no upgrade left, or
    // no variant available now, shown by a negative result.
    add(BARMENUHOUSE_CMD_UPGRADE, x, "GAME_BAR_BUTTONS_FARMUPGRADE",
        !bIdle || !pHouse->CanUpgradeAgain() || pHouse->GetAvailbleUpgradeVariant(0) < 0);
    // x moves on only when a button is really added, so a level without landscaping leaves no gap
    // before the harvest button.
    if (bLandscape)
    {
        x += kStep;
        add(BARMENUHOUSE_CMD_LANDSCAPE, x, "GAME_BAR_BUTTONS_LANDSCAPE",
            !bIdle || !pPlot->CanStartLandscapeJob());
    }
    // The idle state is not tested here, unlike for upgrade and landscape; CanStartHarvestJob
    // decides alone.
    if (bHarvest)
    {
        x += kStep;
        add(BARMENUFARM_CMD_HARVEST, x, "GAME_BAR_BUTTONS_HARVEST", !pPlot->CanStartHarvestJob());
    }
    x += kStep + kDemolishShift;
    // Demolition is allowed in the normal and the damaged state, and in both only if the job
    // itself can start.
    add(BARMENUHOUSE_CMD_DEMOLISH, x, "GAME_BAR_BUTTONS_DEMOLISH",
        (!bIdle && nState != PLOTSTATE_DAMAGED) || !pPlot->CanStartDemolishJob());
    return n;
}

// Rebuilds the row instead of asking the buttons on screen, so a command is judged by the state at
// this moment and not by that of the last redraw.
bool CBarMenuFarm::IsCommandEnabled(int nCommand)
{
    HouseButton_struct row[BARMENUFARM_ROW_MAX];
    return IsRowCommandEnabled(row, GetRow(row), nCommand);
}

bool CBarMenuFarm::AddGuiButtons()
{
    // The old controls go first, even if there turns out to be nothing selected, so no stale
    // buttons stay behind.
    RemoveGuiButtons();
    if (!GetSelectedPlot() || !GetSelectedHouse() || !GetGuiMgr())
        return false;
    HouseButton_struct row[BARMENUFARM_ROW_MAX];
    int n = GetRow(row);
    AddRowButtons(row, n);
    return true;
}

void CBarMenuFarm::RemoveGuiButtons()
{
    RemoveButtons(kAllButtons);
}

// False means the command belongs to someone else or no plot is selected. A known command that is
// not enabled returns true, so it is not passed on.
bool CBarMenuFarm::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    bool bOurs = false;
    for (int nID : kAllButtons)
        bOurs = bOurs || nID == nCommand;
    if (!bOurs)
        return false;
    // A command whose button is disabled or absent changes nothing.
    if (!IsCommandEnabled(nCommand))
        return true;
    switch (nCommand)
    {
    // Opens another menu and returns directly; falling through to the refresh below would replace
    // that menu with the plot's own.
    case BARMENUHOUSE_CMD_UPGRADE: g_Bar.SetMenu(BARMENU_UPGRADEFARM, true); return true;
    case BARMENUHOUSE_CMD_DEMOLISH: pPlot->StartDemolishJob(); break;
    case BARMENUHOUSE_CMD_LANDSCAPE: pPlot->StartLandscapeJob(); break;
    case BARMENUHOUSE_CMD_RESTORE: pPlot->StartRestoreJob(); break;
    // Only harvest can reach the default, as the list check above has removed all foreign
    // commands.
    default: pPlot->StartHarvestJob(); break;
    }
    // A started job changes the plot's state, so the menu is chosen again to suit it.
    g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

bool CBarMenuFarm::OnDisabledButtonClick(int nID)
{
    return ForemanSaysWhy(nID, RefusalTopic);
}

// ---- the plate

bool CBarMenuFarm::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    // An upgrade hover takes precedence over the button under the mouse.
    if (g_Bar.IsUpgradeHover())
        return RenderPlate_Upgrade();
    switch (GetMouseID())
    {
    case BARMENUHOUSE_CMD_UPGRADE: return RenderPlate_Upgrade();
    case BARMENUHOUSE_CMD_DEMOLISH: return RenderPlate_Demolish();
    case BARMENUHOUSE_CMD_LANDSCAPE: return RenderPlate_Landscape();
    case BARMENUHOUSE_CMD_RESTORE: return RenderPlate_Restore();
    case BARMENUFARM_CMD_HARVEST: return RenderPlate_Harvest();
    default: return RenderPlate_Default();
    }
}

bool CBarMenuFarm::DrawHeaderText()
{
    // Rundown first in every language; a farm with a harvest shows its name.
    return BarMenu_DrawStateHeader(*this, "VIS_FARM_RUNDOWN", false, true);
}

bool CBarMenuFarm::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(true);
}

// Draws the header and picture shared by the plates. Once it has returned true, the callers use
// the selected plot and house without testing them again.
bool CBarMenuFarm::DrawCommon()
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    return true;
}

bool CBarMenuFarm::RenderPlate_Default()
{
    if (!DrawCommon())
        return false;
    CHouse* pHouse = GetSelectedHouse();
    DrawLineItemVkf_Money(1, "VIS_GENERAL_FARM_VALUE", pHouse->GetValue(0));
    DrawButtonTextVkf(pHouse->IsDamaged() ? "VIS_FARM_1" : "VIS_FARM_3");
    return true;
}

// Chooses which upgrade slot to describe. With no upgrades left it shows the default plate
// instead.
bool CBarMenuFarm::RenderPlate_Upgrade()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    if (!pHouse->CanUpgradeAgain())
        return RenderPlate_Default();
    // When no variant can be started now, the first one not yet owned is shown, so the plate can
    // still explain what is missing.
    int nSlot = pHouse->GetAvailbleUpgradeVariant(0);
    if (nSlot < 0)
        nSlot = pHouse->GetFirstUnownedUpgradeLevel();
    return RenderPlate_Upgrade(nSlot);
}

bool CBarMenuFarm::RenderPlate_Upgrade(int nSlot)
{
    if (!DrawCommon())
        return false;
    return DrawSlotPlate(*this, nSlot);
}

// Draws the value, costs and closing text of one upgrade slot onto the menu passed in. The header
// and picture are left to the caller. A slot outside 0 to BARMENUUPGRADEFARM_NUM_OPTIONS - 1 draws
// nothing.
bool CBarMenuFarm::DrawSlotPlate(CBarMenuBase& menu, int nSlot)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse || nSlot < 0 || nSlot >= BARMENUUPGRADEFARM_NUM_OPTIONS)
        return false;
    // A temporary upgrade, set up only to learn whether the slot's ID is valid and then closed. An
    // ID of 0 means the model has no upgrade there, and Init is not tried.
    CHouseUpgrade upgrade;
    int nID = HD_GetFarmUpgradeID(pHouse->GetModel(), nSlot);
    bool bValid = nID != 0 && upgrade.Init(nID);
    upgrade.Term();
    CHouseUpgrade* pSlot = pHouse->GetUpgrade(nSlot);
    bool bActive = pSlot && pSlot->IsActive();
    int nFarmers = 0, nMaterials = 0, nSeconds = 0;
    pPlot->GetUpgradeJobResources(nSlot, 0, nFarmers, nMaterials, nSeconds);
    bool bLackF = LacksFarmers(nFarmers), bLackM = LacksMaterials(nMaterials);
    // Slots from 3 upwards require a landscaped farm and get an extra row saying so.
    bool bLandscapeSlot = nSlot >= 3;
    bool bNeedsLandscape = bLandscapeSlot && !pHouse->IsLandscaped();
    bool bOwned = IsPlayers(pHouse);
    // A farm of another owner, or an upgrade already active, shows just the present value, as
    // there is nothing to buy.
    if (!bOwned || bActive)
        menu.DrawLineItemVkf_Money(1, "VIS_GENERAL_FARM_VALUE", pHouse->GetValue(0));
    else
    {
        menu.DrawLineItemVkf_Money(1, "VIS_GENERAL_UPGRADED_VALUE",
                                   pHouse->GetNextUpgradeValue(nSlot));
        menu.DrawLineItem_Farmers(2, nFarmers, !bLackF);
        menu.DrawLineItem_Materials(3, nMaterials, !bLackM);
        if (bLandscapeSlot)
            menu.DrawLineItem_Landscape(4, pHouse->IsLandscaped());
    }
    // The first matching reason wins, so the order is the priority. A damaged farm whose owner
    // also lacks materials gets VIS_FARM_16, not the materials text VIS_FARM_21. Validity is asked
    // last; an invalid upgrade with no other reason returns false without a closing text.
    const char* pszKey = nullptr;
    if (!bOwned)
        pszKey = "VIS_FARM_23";
    else if (pHouse->IsDamaged())
        pszKey = "VIS_FARM_16";
    else if (bActive)
        pszKey = "VIS_FARM_71";
    else if (bNeedsLandscape)
        pszKey = "VIS_FARM_70";
    else if (!pHouse->CanUpgradeAgain())
        pszKey = "VIS_FARM_17";
    else if (pPlot->IsForSale())
        pszKey = "VIS_FARM_18";
    else if (bLackF || bLackM)
        pszKey = ByLack(bLackF, bLackM, "VIS_FARM_19", "VIS_FARM_20", "VIS_FARM_21", nullptr);
    else if (!bValid)
        return false;
    else
        pszKey = "VIS_FARM_22";
    menu.DrawButtonTextVkf(pszKey);
    return true;
}

// The landscape plate is shared with the house menu; only the header and picture come from here.
bool CBarMenuFarm::RenderPlate_Landscape()
{
    if (!DrawCommon())
        return false;
    return CBarMenuHouse::DrawLandscapePlate(*this);
}

bool CBarMenuFarm::RenderPlate_Restore()
{
    if (!DrawCommon())
        return false;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    GetSelectedPlot()->GetRestoreJobResources(nWorkers, nMaterials, nSeconds);
    bool bLackW = LacksWorkers(nWorkers), bLackM = LacksMaterials(nMaterials);
    DrawLineItem_Workers(1, nWorkers, !bLackW);
    DrawLineItem_Materials(2, nMaterials, !bLackM);
    // Short of materials only, for example, gives VIS_FARM_68; with nothing lacking the text is
    // VIS_FARM_69.
    DrawButtonTextVkf(
        ByLack(bLackW, bLackM, "VIS_FARM_66", "VIS_FARM_67", "VIS_FARM_68", "VIS_FARM_69"));
    return true;
}

// Demolition costs workers but no materials, so a single shortage decides between the two texts.
bool CBarMenuFarm::RenderPlate_Demolish()
{
    if (!DrawCommon())
        return false;
    int nWorkers = 0, nSeconds = 0;
    GetSelectedPlot()->GetDemolishJobResources(nWorkers, nSeconds);
    bool bLack = LacksWorkers(nWorkers);
    DrawLineItem_Workers(1, nWorkers, !bLack);
    DrawButtonTextVkf(bLack ? "VIS_FARM_31" : "VIS_FARM_32");
    return true;
}

bool CBarMenuFarm::RenderPlate_Harvest()
{
    if (!DrawCommon())
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    // Without a harvest there is neither cost nor reward to list, so one line of text replaces the
    // rows.
    if (!pPlot->HasHarvest())
    {
        DrawButtonTextVkf("VIS_FARM_72");
        return true;
    }
    int nFarmers = 0, nSeconds = 0, nAmount = 0;
    pPlot->GetHarvestJobResources(nFarmers, nSeconds);
    // The reward comes back in two parts: the kind as the result, the amount through the argument.
    int nKind = pPlot->GetHarvestJobReward(nAmount);
    // Harvesting is done by farmers, not workers, so it is their number that decides the text.
    bool bLack = LacksFarmers(nFarmers);
    DrawLineItem_Farmers(1, nFarmers, !bLack);
    DrawLineItem_Harvest(2, nAmount, nKind);
    DrawButtonTextVkf(bLack ? "VIS_FARM_73" : "VIS_FARM_74");
    return true;
}
