/*
 * Runs the menu of a selected house: it builds the buttons, carries out their commands, explains
 * refused clicks and chooses the plate to draw. GetRow is the one place that decides which owner's
 * actions exist and which are disabled; AddGuiButtons shows that row, and OnCommand consults it
 * again through IsCommandEnabled before it acts. A click on a disabled button goes to RefusalTopic
 * instead, which tests its reasons in a fixed order. Methods fetch the selected plot and house
 * anew, so nothing here remembers the selection. After an action OnCommand has the map manager
 * choose the plot's menu again, and RenderPlate hands the hovered button to its own plate method.
 */
#include "game/bar/menus/BarMenuHouse.h"

#include <algorithm>
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarTab.h"
#include "game/bar/menus/BarMenuUpgradeHouse.h"
#include "game/levels/LevelMgr.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kStep = BARMENU_ROW_STEP;
const int kDemolishShift = BARMENU_ROW_DEMOLISH_SHIFT;
const int kNameMax = 63;
// Longest header in characters, the closing zero not counted; BarMenu_DrawStateHeader cuts the
// assembled text here.
const int kHeaderMax = 127;

// Holds each id this menu can put up, for the owner and for a buyer, because RemoveGuiButtons
// clears from this list alone. A new button must be added here too, or it stays behind when the
// menu is rebuilt.
const int kAllButtons[] = {
    BARMENUHOUSE_CMD_BUY,    BARMENUHOUSE_CMD_BUYOFFERLESS, BARMENUHOUSE_CMD_BUYLOWBALL,
    BARMENUHOUSE_CMD_SELL,   BARMENUHOUSE_CMD_UNLIST,       BARMENUHOUSE_CMD_UPGRADE,
    BARMENUHOUSE_CMD_REPAIR, BARMENUHOUSE_CMD_DEMOLISH,     BARMENUHOUSE_CMD_INSPECT,
    BARMENUHOUSE_CMD_PERMIT, BARMENUHOUSE_CMD_PAINT,        BARMENUHOUSE_CMD_LANDSCAPE,
    BARMENUHOUSE_CMD_RESTORE};

bool IsBuy(int nID)
{
    return nID == BARMENUHOUSE_CMD_BUY || nID == BARMENUHOUSE_CMD_BUYOFFERLESS ||
           nID == BARMENUHOUSE_CMD_BUYLOWBALL;
}

// What the foreman says of a disabled button of the house (null when he has
// begun a line himself).
const char* RefusalTopic(CMapPlot& plot, CHouse& house, int nID)
{
    // The tests run from the broadest reason to the narrowest, and the first that fits is given. A
    // house of the town is settled in this block, so everything below may take the house to be the
    // player's.
    if (!CBarMenuBase::IsPlayers(&house))
    {
        if (IsBuy(nID))
            return plot.IsForSale() ? "Worker_CantAffordHouse" : "Worker_HouseNotForSale";
        return "Worker_NotTheOwnerOfHouse";
    }
    // A listed house gets this answer for whichever button was pressed, even if it is damaged as
    // well.
    if (plot.IsForSale())
        return "Worker_CantPerformActionBecauseHouseIsForSale";
    // Repair and demolish pass through because they are the ways out of damage; they get their own
    // reasons in the switch below.
    if (house.IsDamaged() && nID != BARMENUHOUSE_CMD_REPAIR && nID != BARMENUHOUSE_CMD_DEMOLISH)
        return "Worker_CantPerformActionBecauseHouseIsDamaged";
    if (IsBuy(nID))
        return "Worker_CantBuyHouseBecauseYouOwnIt";
    // Filled by the job queries below. The seconds in s are needed only to make the call and play
    // no part in the choice of topic.
    int w = 0, m = 0, s = 0;
    bool bTool = false;
    switch (nID)
    {
    case BARMENUHOUSE_CMD_UPGRADE:
        return house.AreUpgradesAtMax() ? "Worker_HouseAlreadyAtMaxUpgrade"
                                        : CBarMenuUpgradeHouse::RefusalTopic(-1);
    // This case may start a line itself, so calling the function is not free of effects. If the
    // foreman does not take up the first topic, the search for a lack goes on.
    case BARMENUHOUSE_CMD_REPAIR:
        // The first topic he starts is the one heard.
        if (!house.IsDamaged() && BarAdvisor().ForemanTalk("Worker_HouseNotDamaged"))
            return nullptr;
        if (!plot.GetRepairJobResources(house.GetDamageType(), w, m, s))
            return "Worker_CantRepairHouse";
        return CBarMenuBase::LackTopic(plot, w, m, false, 0, "Worker_CantRepairHouse");
    case BARMENUHOUSE_CMD_DEMOLISH:
        return CBarMenuBase::DemolishLackTopic(plot, "Worker_CantDemolishHouse");
    case BARMENUHOUSE_CMD_INSPECT:
        if (house.IsInspected())
            return "Worker_HouseAlreadyInspected";
        // A failed query leaves no figures to compare, so the general topic is given instead of
        // looking for what is lacking.
        if (!plot.GetInspectionJobResources(w, bTool, s))
            return "Worker_CantInspectHouse";
        return CBarMenuBase::LackTopic(plot, w, 0, false, HOUSEMODEL_CARPENTER,
                                       "Worker_CantInspectHouse");
    case BARMENUHOUSE_CMD_PERMIT: return "Worker_CantBuyPermit";
    case BARMENUHOUSE_CMD_PAINT: return "Worker_CantPaintHouse";
    case BARMENUHOUSE_CMD_LANDSCAPE: return CBarMenuBase::GardenTopic(plot);
    case BARMENUHOUSE_CMD_RESTORE:
        return CBarMenuBase::RestoreLackTopic(plot, "Worker_CantRestoreHouse");
    // Reached for instance by sell on an undamaged, unlisted house whose plot is busy: no topic is
    // named for it.
    default: return nullptr;
    }
}

} // namespace

const char* CBarMenuHouse::GetRezDir()
{
    return "GAME_BAR_MENUS_HOUSE";
}

int CBarMenuHouse::GetTabType()
{
    return BARTAB_PLOT;
}

// Writes at most seven entries: sell or unlist, upgrade, repair, inspect, landscape, permit and
// demolish. The caller's array must hold BARMENUHOUSE_ROW_MAX of them, since nothing here checks
// the bound.
int CBarMenuHouse::GetRow(HouseButton_struct* pRow)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse || !IsPlayers(pHouse))
        return 0;
    int n = 0;
    auto add = [&](int nID, int x, const char* pszImage, bool bDisabled) {
        pRow[n++] = HouseButton_struct{nID, x, pszImage, bDisabled};
    };
    bool bInspect = g_LevelMgr.IsInspectionAvailable();
    bool bLandscape = g_LevelMgr.IsLandscapeAvailable();
    bool bPermit = g_LevelMgr.IsPermitAvailable();
    bool bRundown = pHouse->IsRundown();
    // Each action keeps its spot on every level and in every state: the row
    // of four (sell, upgrade, repair, demolish) stays where it stands; the
    // garden and permit buttons follow repair and push demolish right, and
    // inspect stands left of sell, so no press meant for an action of the
    // row of four lands on another.
    int xSell = RowStartX(4);
    // The two flags count as 0 or 1, so each available action moves demolish one step right. With
    // both, xLast is xSell plus four steps and demolish stands a fifth step on plus its shift;
    // with neither, it is the third step plus the shift.
    int xLast = xSell + 2 * kStep + (bLandscape + bPermit) * kStep;
    int xDemolish = xLast + kStep + kDemolishShift;
    bool bForSale = pPlot->IsForSale();
    int nState = pPlot->GetState();
    if (bForSale)
        add(BARMENUHOUSE_CMD_UNLIST, xSell, "GAME_BAR_BUTTONS_UNLIST", false);
    else
        add(BARMENUHOUSE_CMD_SELL, xSell, "GAME_BAR_BUTTONS_SELL",
            !bRundown && nState != PLOTSTATE_NORMAL);
    // A run-down house offers only sell or unlist, restore and demolish. Restore takes the spot of
    // upgrade, and demolish keeps the place worked out above.
    if (bRundown)
    {
        add(BARMENUHOUSE_CMD_RESTORE, xSell + kStep, "GAME_BAR_BUTTONS_RESTORE",
            !pPlot->CanStartRestoreJob());
        add(BARMENUHOUSE_CMD_DEMOLISH, xDemolish, "GAME_BAR_BUTTONS_DEMOLISH",
            bForSale || !pPlot->CanStartDemolishJob());
        return n;
    }
    bool bIdle = nState == PLOTSTATE_NORMAL;
    int x = xSell + kStep;
    // Three things must hold for upgrade: an idle plot, an upgrade still to come, and a variant
    // open at the present level, which a negative result denies.
    add(BARMENUHOUSE_CMD_UPGRADE, x, "GAME_BAR_BUTTONS_HOUSEUPGRADE",
        !bIdle || !pHouse->CanUpgradeAgain() ||
            pHouse->GetAvailbleUpgradeVariant(pHouse->GetUpgradeLevel()) < 0);
    x += kStep;
    add(BARMENUHOUSE_CMD_REPAIR, x, "GAME_BAR_BUTTONS_REPAIR",
        nState != PLOTSTATE_DAMAGED || !pPlot->CanStartRepairJob());
    // Inspect is placed from xSell and not from x, so it never shifts the buttons that follow. The
    // maximum keeps it from going past the leftmost spot of the row.
    if (bInspect)
        add(BARMENUHOUSE_CMD_INSPECT, std::max(xSell - kStep, BARMENU_ROW_LEFTMOST_X),
            "GAME_BAR_BUTTONS_INSPECT", !bIdle || !pPlot->CanStartInspectionJob());
    // x moves on only when a button is really placed, so permit closes up to repair on a level
    // without landscaping.
    if (bLandscape)
    {
        x += kStep;
        add(BARMENUHOUSE_CMD_LANDSCAPE, x, "GAME_BAR_BUTTONS_LANDSCAPE",
            !bIdle || !pPlot->CanStartLandscapeJob());
    }
    if (bPermit)
    {
        x += kStep;
        add(BARMENUHOUSE_CMD_PERMIT, x, "GAME_BAR_BUTTONS_PERMIT",
            !bIdle || !pPlot->CanBuyPermit());
    }
    bool bDemolishState = bIdle || nState == PLOTSTATE_DAMAGED || bForSale;
    add(BARMENUHOUSE_CMD_DEMOLISH, xDemolish, "GAME_BAR_BUTTONS_DEMOLISH",
        !bDemolishState || !pPlot->CanStartDemolishJob());
    return n;
}

// Builds the row afresh, so the answer fits the present state and not the one at the time the
// buttons were made. For a house of the town the row is empty and the answer is no.
bool CBarMenuHouse::IsCommandEnabled(int nCommand)
{
    HouseButton_struct row[BARMENUHOUSE_ROW_MAX];
    return IsRowCommandEnabled(row, GetRow(row), nCommand);
}

bool CBarMenuHouse::AddGuiButtons()
{
    // Clearing comes before the checks, so a repeated call does not double the buttons, and a lost
    // selection leaves none standing.
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse || !GetGuiMgr())
        return false;
    if (!IsPlayers(pHouse))
        return AddBuyButtons(BARMENUHOUSE_CMD_BUY, BARMENUHOUSE_CMD_BUYOFFERLESS,
                             BARMENUHOUSE_CMD_BUYLOWBALL);
    HouseButton_struct row[BARMENUHOUSE_ROW_MAX];
    int n = GetRow(row);
    AddRowButtons(row, n);
    return true;
}

void CBarMenuHouse::RemoveGuiButtons()
{
    RemoveButtons(kAllButtons);
}

bool CBarMenuHouse::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    // An owner's command whose button is disabled or absent changes nothing
    // (the buying ones the town refuses itself; paint only switches menus).
    bool bOwnerCommand =
        nCommand == BARMENUHOUSE_CMD_SELL || nCommand == BARMENUHOUSE_CMD_UNLIST ||
        (nCommand >= BARMENUHOUSE_CMD_UPGRADE && nCommand <= BARMENUHOUSE_CMD_PERMIT) ||
        nCommand == BARMENUHOUSE_CMD_LANDSCAPE || nCommand == BARMENUHOUSE_CMD_RESTORE;
    // Returns true as for a command carried out. Sell on a listed house ends here, for example,
    // because the row then holds unlist in its place.
    if (bOwnerCommand && !IsCommandEnabled(nCommand))
        return true;
    bool bDone = false;
    switch (nCommand)
    {
    case BARMENUHOUSE_CMD_BUY: bDone = pPlot->DoPlayerBuy(); break;
    case BARMENUHOUSE_CMD_BUYOFFERLESS: bDone = pPlot->DoPlayerBuy_OfferLess(); break;
    case BARMENUHOUSE_CMD_BUYLOWBALL: bDone = pPlot->DoPlayerBuy_LowBall(); break;
    case BARMENUHOUSE_CMD_SELL: bDone = pPlot->DoSell(); break;
    case BARMENUHOUSE_CMD_UNLIST: bDone = pPlot->DoUnlist(); break;
    // Returns at once: reselecting the plot's menu below would replace the menu just opened.
    case BARMENUHOUSE_CMD_UPGRADE: g_Bar.SetMenu(BARMENU_UPGRADEHOUSE, true); return true;
    case BARMENUHOUSE_CMD_PAINT: g_Bar.SetMenu(BARMENU_PAINT, true); return true;
    case BARMENUHOUSE_CMD_REPAIR: pPlot->StartRepairJob(); break;
    case BARMENUHOUSE_CMD_DEMOLISH: pPlot->StartDemolishJob(); break;
    case BARMENUHOUSE_CMD_INSPECT: pPlot->StartInspectionJob(); break;
    case BARMENUHOUSE_CMD_PERMIT: pPlot->DoBuyPermit(); break;
    case BARMENUHOUSE_CMD_LANDSCAPE: pPlot->StartLandscapeJob(); break;
    case BARMENUHOUSE_CMD_RESTORE: pPlot->StartRestoreJob(); break;
    default: return false;
    }
    // The jobs and the permit reselect the plot's menu whatever came of them.
    bool bAlways = nCommand == BARMENUHOUSE_CMD_REPAIR || nCommand == BARMENUHOUSE_CMD_DEMOLISH ||
                   nCommand == BARMENUHOUSE_CMD_INSPECT || nCommand == BARMENUHOUSE_CMD_PERMIT ||
                   nCommand == BARMENUHOUSE_CMD_LANDSCAPE || nCommand == BARMENUHOUSE_CMD_RESTORE;
    // A purchase, sale or unlisting that failed leaves the menu as it is. Otherwise the menu is
    // chosen anew, since the owner or the plot's state may call for other buttons.
    if (bDone || bAlways)
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

bool CBarMenuHouse::OnDisabledButtonClick(int nID)
{
    return ForemanSaysWhy(nID, RefusalTopic);
}

// ---- header, picture and the plate's choice

bool CBarMenuHouse::IsNameFirst()
{
    const char* psz =
        GetVekInfoStringByID("string", "VIS_HOUSE_RUNDOWN_ORDER", "val", "RUNDOWN_NAME");
    // A missing entry gives false, which puts the run-down word before the name.
    return psz && !_stricmp(psz, "NAME_RUNDOWN");
}

bool BarMenu_DrawStateHeader(CBarMenuBase& menu, const char* pszRundownKey, bool bNameFirst,
                             bool bPlainWithHarvest)
{
    CMapPlot* pPlot = CBarMenuBase::GetSelectedPlot();
    CHouse* pHouse = CBarMenuBase::GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    char szName[kNameMax + 1];
    Vek_StrCopy(szName, sizeof(szName), pHouse->GetName());
    char szState[kNameMax + 1];
    Vek_StrCopy(szState, sizeof(szState), pPlot->GetStateName());
    char szRundown[kNameMax + 1];
    vkfstrcpy(szRundown, pszRundownKey);
    szRundown[kNameMax] = 0;
    const char* pszFirst = bNameFirst ? szName : szRundown;
    const char* pszSecond = bNameFirst ? szRundown : szName;
    // Room for the longest case: three texts of 63 characters, two spaces, two brackets and the
    // closing zero make 194 of the 200 bytes.
    char sz[3 * (kNameMax + 1) + 8];
    int nState = pPlot->GetState();
    // The order of these tests matters. A plot in the run-down state needs no brackets, as the
    // word itself tells it; a run-down house in another state, say under restoration, reads
    // "Run-down Red House (Restoring)" when the name goes second.
    if (nState == PLOTSTATE_RUNDOWN)
        std::snprintf(sz, sizeof(sz), "%s %s", pszFirst, pszSecond);
    else if (nState == PLOTSTATE_NORMAL || (bPlainWithHarvest && pPlot->HasHarvest()))
        Vek_StrCopy(sz, sizeof(sz), szName);
    else if (pHouse->IsRundown())
        std::snprintf(sz, sizeof(sz), "%s %s (%s)", pszFirst, pszSecond, szState);
    else
        std::snprintf(sz, sizeof(sz), "%s (%s)", szName, szState);
    sz[kHeaderMax] = 0;
    // Done on the finished text, so name, word and state all get the same case.
    CBarMenuBase::UpperIfEnglish(sz);
    return menu.DrawHeaderText(sz);
}

bool CBarMenuHouse::DrawHeaderText()
{
    return BarMenu_DrawStateHeader(*this, "VIS_HOUSE_RUNDOWN", IsNameFirst(), false);
}

bool CBarMenuHouse::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(true);
}

bool CBarMenuHouse::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    // The background goes down before the plate, or it would cover the plate's text and picture.
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    // An upgrade hover reported by the bar wins over whatever button id the mouse gives.
    if (g_Bar.IsUpgradeHover())
        return RenderPlate_Upgrade();
    switch (GetMouseID())
    {
    case BARMENUHOUSE_CMD_BUY: return RenderPlate_Buy();
    case BARMENUHOUSE_CMD_BUYOFFERLESS: return RenderPlate_Buy_OfferLess();
    case BARMENUHOUSE_CMD_BUYLOWBALL: return RenderPlate_Buy_LowBall();
    case BARMENUHOUSE_CMD_SELL: return RenderPlate_Sell();
    case BARMENUHOUSE_CMD_UNLIST: return RenderPlate_Unlist();
    case BARMENUHOUSE_CMD_UPGRADE: return RenderPlate_Upgrade();
    case BARMENUHOUSE_CMD_REPAIR: return RenderPlate_Repair();
    case BARMENUHOUSE_CMD_DEMOLISH: return RenderPlate_Demolish();
    case BARMENUHOUSE_CMD_INSPECT: return RenderPlate_Inspect();
    case BARMENUHOUSE_CMD_PERMIT: return RenderPlate_Permit();
    case BARMENUHOUSE_CMD_PAINT: return RenderPlate_Paint();
    case BARMENUHOUSE_CMD_LANDSCAPE: return RenderPlate_Landscape();
    case BARMENUHOUSE_CMD_RESTORE: return RenderPlate_Restore();
    default: return RenderPlate_Default();
    }
}
