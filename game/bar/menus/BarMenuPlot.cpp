/*
 * Shows and runs the menu of a lot, with one button row for its owner and another for a possible
 * buyer. A command either acts on the plot and, if that worked, has the map manager choose the
 * plot's menu again, or opens one of the construct menus through the bar. RenderPlate picks a
 * plate by the control under the cursor; most plates start with DrawCommon and then choose their
 * hint by ownership first and the for-sale mark second. Disabled buttons go through RefusalTopic,
 * which follows the same order to name the foreman's reason.
 */
#include "game/bar/menus/BarMenuPlot.h"

#include <cstdio>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// One step of 84 left of the first construct button, so sell or unlist continues that row: 397,
// 481, 565 and on to 817.
const int kSellX = 397;
const int kTextBuffer = 256;
// Longest name or state name taken into the header, without the closing zero; longer ones are cut
// when copied.
const int kNameMax = 63;
const int kHeaderMax = 127;

// The owner's construct buttons, left to right from x 481 in steps of 84.
struct ConstructButton
{
    int nID;
    const char* pszImage;
};
// The order here is the order on screen, because AddGuiButtons just moves x on by one step for
// each row of the table.
const ConstructButton kConstructButtons[] = {
    {BARMENUPLOT_CMD_CONSTRUCTHOUSE, "GAME_BAR_BUTTONS_CONSTRUCTHOUSE"},
    {BARMENUPLOT_CMD_CONSTRUCTFARM, "GAME_BAR_BUTTONS_CONSTRUCTFARM"},
    {BARMENUPLOT_CMD_CONSTRUCTSERVICE, "GAME_BAR_BUTTONS_CONSTRUCTSERVICE"},
    {BARMENUPLOT_CMD_CONSTRUCTBUILDING, "GAME_BAR_BUTTONS_CONSTRUCTBUILDING"},
    {BARMENUPLOT_CMD_CONSTRUCTPARK, "GAME_BAR_BUTTONS_CONSTRUCTLANDMARK"},
};
const int kConstructX = 481, kConstructStep = 84;

// Holds the buttons of both rows, the owner's and the buyer's, since a sale can change the owner
// between adding and removing. A button added anywhere in this menu must be listed here too, or it
// stays on screen after the menu is cleared.
const int kAllButtons[] = {BARMENUPLOT_CMD_BUY,
                           BARMENUPLOT_CMD_BUYOFFERLESS,
                           BARMENUPLOT_CMD_BUYLOWBALL,
                           BARMENUPLOT_CMD_SELL,
                           BARMENUPLOT_CMD_UNLIST,
                           BARMENUPLOT_CMD_CONSTRUCTHOUSE,
                           BARMENUPLOT_CMD_CONSTRUCTBUILDING,
                           BARMENUPLOT_CMD_CONSTRUCTPARK,
                           BARMENUPLOT_CMD_CONSTRUCTSHOP,
                           BARMENUPLOT_CMD_CONSTRUCTSERVICE,
                           BARMENUPLOT_CMD_CONSTRUCTFARM};

// What the foreman says of a disabled button of the lot.
const char* RefusalTopic(CMapPlot& plot, CHouse& house, int nID)
{
    // The for-sale test comes before the look at the button, so a listed lot of the player's gives
    // the same answer for each disabled button. Null means there is no topic, as for a construct
    // button on his own unlisted lot.
    if (CBarMenuBase::IsPlayers(&house))
    {
        if (plot.IsForSale())
            return "Worker_CantPerformActionBecauseLotIsForSale";
        return nID == BARMENUPLOT_CMD_BUY ? "Worker_CantBuyLotBecauseYouOwnIt" : nullptr;
    }
    // The price is blamed only when the lot is on the market; otherwise no bid could help and the
    // topic says it isn't for sale.
    if (nID == BARMENUPLOT_CMD_BUY || nID == BARMENUPLOT_CMD_BUYOFFERLESS ||
        nID == BARMENUPLOT_CMD_BUYLOWBALL)
        return plot.IsForSale() ? "Worker_CantAffordLot" : "Worker_LotNotForSale";
    return "Worker_NotTheOwnerOfLot";
}

} // namespace

const char* CBarMenuPlot::GetRezDir()
{
    return "GAME_BAR_MENUS_PLOT";
}

int CBarMenuPlot::GetTabType()
{
    return BARTAB_PLOT;
}

// Removes both rows before building one, so no button of a former owner's row is left. A missing
// selection therefore ends with an empty row and false.
bool CBarMenuPlot::AddGuiButtons()
{
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse || !GetGuiMgr())
        return false;
    // Another owner's lot gets the three buy buttons and nothing else; the shared helper places
    // them.
    if (!IsPlayers(pHouse))
        return AddBuyButtons(BARMENUPLOT_CMD_BUY, BARMENUPLOT_CMD_BUYOFFERLESS,
                             BARMENUPLOT_CMD_BUYLOWBALL);
    // In any state but the normal one, sell and the construct buttons are added disabled. Unlist
    // stays enabled, so a listed lot can be taken off the market whatever its state.
    bool bBusy = pPlot->GetState() != PLOTSTATE_NORMAL;
    if (pPlot->IsForSale())
        AddRowButton(BARMENUPLOT_CMD_UNLIST, kSellX, "GAME_BAR_BUTTONS_UNLIST", false);
    else
        AddRowButton(BARMENUPLOT_CMD_SELL, kSellX, "GAME_BAR_BUTTONS_SELL", bBusy);
    int x = kConstructX;
    for (const ConstructButton& b : kConstructButtons)
    {
        AddRowButton(b.nID, x, b.pszImage, bBusy);
        x += kConstructStep;
    }
    return true;
}

void CBarMenuPlot::RemoveGuiButtons()
{
    RemoveButtons(kAllButtons);
}

// False means the command isn't this menu's or no plot is selected. A purchase or sale that fails
// still returns true, as the command was handled, and the present menu stays.
bool CBarMenuPlot::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    bool bDone = false;
    switch (nCommand)
    {
    case BARMENUPLOT_CMD_BUY: bDone = pPlot->DoPlayerBuy(); break;
    case BARMENUPLOT_CMD_BUYOFFERLESS: bDone = pPlot->DoPlayerBuy_OfferLess(); break;
    case BARMENUPLOT_CMD_BUYLOWBALL: bDone = pPlot->DoPlayerBuy_LowBall(); break;
    case BARMENUPLOT_CMD_SELL: bDone = pPlot->DoSell(); break;
    case BARMENUPLOT_CMD_UNLIST: bDone = pPlot->DoUnlist(); break;
    // Construct commands change nothing on the plot and return at once. Going on to the end of the
    // method would serve no purpose, since bDone is still false.
    case BARMENUPLOT_CMD_CONSTRUCTHOUSE: g_Bar.SetMenu(BARMENU_CONSTRUCTHOUSE, true); return true;
    case BARMENUPLOT_CMD_CONSTRUCTBUILDING:
        g_Bar.SetMenu(BARMENU_CONSTRUCTBUILDING, true);
        return true;
    case BARMENUPLOT_CMD_CONSTRUCTSHOP: g_Bar.SetMenu(BARMENU_CONSTRUCTSHOP, true); return true;
    case BARMENUPLOT_CMD_CONSTRUCTPARK: g_Bar.SetMenu(BARMENU_CONSTRUCTPARK, true); return true;
    case BARMENUPLOT_CMD_CONSTRUCTSERVICE:
        g_Bar.SetMenu(BARMENU_CONSTRUCTSERVICE, true);
        return true;
    case BARMENUPLOT_CMD_CONSTRUCTFARM: g_Bar.SetMenu(BARMENU_CONSTRUCTFARM, true); return true;
    default: return false;
    }
    // Buying or listing changes which buttons fit, so the menu is chosen anew, but not after a
    // failed deal.
    if (bDone)
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

bool CBarMenuPlot::OnDisabledButtonClick(int nID)
{
    return ForemanSaysWhy(nID, RefusalTopic);
}

// ---- the plate

bool CBarMenuPlot::RenderPlate()
{
    // The base plate and the house image are the background and must be drawn before the plate's
    // texts.
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    switch (GetMouseID())
    {
    case BARMENUPLOT_CMD_BUY: return RenderPlate_Buy();
    case BARMENUPLOT_CMD_BUYOFFERLESS: return RenderPlate_Buy_OfferLess();
    case BARMENUPLOT_CMD_BUYLOWBALL: return RenderPlate_Buy_LowBall();
    case BARMENUPLOT_CMD_SELL: return RenderPlate_Sell();
    case BARMENUPLOT_CMD_UNLIST: return RenderPlate_Unlist();
    case BARMENUPLOT_CMD_CONSTRUCTHOUSE: return RenderPlate_ConstructHouse();
    case BARMENUPLOT_CMD_CONSTRUCTBUILDING: return RenderPlate_ConstructBuilding();
    case BARMENUPLOT_CMD_CONSTRUCTSHOP: return RenderPlate_ConstructShop();
    case BARMENUPLOT_CMD_CONSTRUCTPARK: return RenderPlate_ConstructPark();
    case BARMENUPLOT_CMD_CONSTRUCTSERVICE: return RenderPlate_ConstructService();
    case BARMENUPLOT_CMD_CONSTRUCTHOTEL: return RenderPlate_ConstructHotel();
    case BARMENUPLOT_CMD_CONSTRUCTFARM: return RenderPlate_ConstructFarm();
    default: return RenderPlate_Default();
    }
}

bool CBarMenuPlot::DrawHeaderText()
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    char szName[kNameMax + 1];
    Vek_StrCopy(szName, sizeof(szName), pHouse->GetName());
    // The header holds at most 127 characters.
    char sz[2 * kNameMax + 5];
    if (pPlot->GetState() != PLOTSTATE_NORMAL)
    {
        // Any state but the normal one is added in brackets. Two names of 63 with " (" and ")"
        // make 129 characters, which the buffer of 131 holds with its closing zero.
        char szState[kNameMax + 1];
        Vek_StrCopy(szState, sizeof(szState), pPlot->GetStateName());
        std::snprintf(sz, sizeof(sz), "%s (%s)", szName, szState);
    }
    else
        Vek_StrCopy(sz, sizeof(sz), szName);
    // Applied to short headers too, where it falls behind the end and changes nothing. The longest
    // header, 129 characters, loses its last two, the bracket among them.
    sz[kHeaderMax] = 0;
    UpperIfEnglish(sz);
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuPlot::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(true);
}

// Plates call this first and stop on false, which is what allows them to use the selected plot and
// house unchecked afterwards.
bool CBarMenuPlot::DrawCommon()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    DrawLineItemVkf_Money(1, "VIS_GENERAL_LOT_VALUE", pHouse->GetValue(0));
    return true;
}

bool CBarMenuPlot::RenderPlate_Buy()
{
    if (!DrawCommon())
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    // The asking price is the house's value, the same figure DrawCommon has put on the first line.
    int nValue = pHouse->GetValue(0);
    if (IsPlayers(pHouse))
        DrawButtonTextVkf("VIS_PLOT_5");
    else if (!pPlot->IsForSale())
        DrawButtonTextVkf("VIS_PLOT_8");
    else
    {
        // One answer drives both the cost line and the hint, so the two can't disagree. The price
        // is passed just to text 6, the one for a purchase that can go ahead.
        bool bCan = pPlot->CanPlayerBuyPlot();
        DrawLineItem_Cost(2, nValue, bCan);
        if (bCan)
            DrawButtonTextVkf("VIS_PLOT_6", nValue);
        else
            DrawButtonTextVkf("VIS_PLOT_7");
    }
    return true;
}

// A bid the player can pay: whether the owner takes it or, with too few
// other plots for sale, would take his plot off the market.
bool CBarMenuPlot::RenderPlate_Discount(int nPrice, bool bCanBuy, int nShort)
{
    if (!DrawCommon())
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    if (IsPlayers(GetSelectedHouse()))
        DrawButtonTextVkf("VIS_PLOT_5");
    else if (!pPlot->IsForSale())
        DrawButtonTextVkf("VIS_PLOT_8");
    else
    {
        // The offer line looks at money alone, while the hint below also follows bCanBuy and the
        // points short. With 6000 in hand, a bid of 5000 counts as affordable even if the hint is
        // an unfavourable one.
        DrawLineItem_Offer(2, nPrice, g_Player.GetMoney() >= nPrice);
        // The first match decides: 20 when the bid can't be made, then 40 when points are short,
        // then 19. A bid that can be made with nShort 2 gets text 40, with nShort 0 text 19.
        DrawButtonTextVkf(!bCanBuy     ? "VIS_PLOT_20"
                          : nShort > 0 ? "VIS_PLOT_40"
                                       : "VIS_PLOT_19",
                          nPrice);
    }
    return true;
}

// The plot is checked here because its prices are read as arguments, before RenderPlate_Discount
// reaches its own check.
bool CBarMenuPlot::RenderPlate_Buy_OfferLess()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    return RenderPlate_Discount(pPlot->GetOfferLessPrice(), pPlot->CanPlayerBuyPlot_OfferLess(),
                                pPlot->GetOfferLessPointsShort());
}

bool CBarMenuPlot::RenderPlate_Buy_LowBall()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    return RenderPlate_Discount(pPlot->GetLowBallPrice(), pPlot->CanPlayerBuyPlot_LowBall(),
                                pPlot->GetLowBallPointsShort());
}

bool CBarMenuPlot::RenderPlate_Sell()
{
    if (!DrawCommon())
        return false;
    DrawButtonTextVkf(IsPlayers(GetSelectedHouse()) ? "VIS_PLOT_9" : "VIS_PLOT_10");
    return true;
}

bool CBarMenuPlot::RenderPlate_Unlist()
{
    if (!DrawCommon())
        return false;
    DrawButtonTextVkf("VIS_PLOT_11");
    return true;
}

// Ownership decides before the for-sale mark. For the house button, another's lot gives
// VIS_PLOT_14, the player's listed lot 12 and his unlisted lot 13. The callers pass the keys in
// the order for sale, owned, not owned.
bool CBarMenuPlot::RenderPlate_Construct(const char* pszForSale, const char* pszOwned,
                                         const char* pszNotOwned)
{
    if (!DrawCommon())
        return false;
    if (!IsPlayers(GetSelectedHouse()))
        DrawButtonTextVkf(pszNotOwned);
    else
        DrawButtonTextVkf(GetSelectedPlot()->IsForSale() ? pszForSale : pszOwned);
    return true;
}

bool CBarMenuPlot::RenderPlate_ConstructHouse()
{
    return RenderPlate_Construct("VIS_PLOT_12", "VIS_PLOT_13", "VIS_PLOT_14");
}

bool CBarMenuPlot::RenderPlate_ConstructBuilding()
{
    return RenderPlate_Construct("VIS_PLOT_15", "VIS_PLOT_16", "VIS_PLOT_17");
}

bool CBarMenuPlot::RenderPlate_ConstructPark()
{
    return RenderPlate_Construct("VIS_PLOT_21", "VIS_PLOT_22", "VIS_PLOT_23");
}

bool CBarMenuPlot::RenderPlate_ConstructShop()
{
    return RenderPlate_Construct("VIS_PLOT_24", "VIS_PLOT_25", "VIS_PLOT_26");
}

bool CBarMenuPlot::RenderPlate_ConstructService()
{
    return RenderPlate_Construct("VIS_PLOT_27", "VIS_PLOT_28", "VIS_PLOT_29");
}

bool CBarMenuPlot::RenderPlate_ConstructHotel()
{
    return RenderPlate_Construct("VIS_PLOT_30", "VIS_PLOT_31", "VIS_PLOT_32");
}

bool CBarMenuPlot::RenderPlate_ConstructFarm()
{
    return RenderPlate_Construct("VIS_PLOT_37", "VIS_PLOT_38", "VIS_PLOT_39");
}

// Drawn when the cursor is on none of the menu's buttons. Four hints cover owner and market: 1 and
// 2 for the player's lot listed or not, 3 with the price for another's listed lot, 4 for one not
// on the market.
bool CBarMenuPlot::RenderPlate_Default()
{
    if (!DrawCommon())
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (IsPlayers(pHouse))
        DrawButtonTextVkf(pPlot->IsForSale() ? "VIS_PLOT_1" : "VIS_PLOT_2");
    else if (pPlot->IsForSale())
        DrawButtonTextVkf("VIS_PLOT_3", pHouse->GetValue(0));
    else
        DrawButtonTextVkf("VIS_PLOT_4");
    return true;
}

// Needs just the house, not the plot. The amount is formatted into its own buffer first, because
// the footer's text takes it as a string.
bool CBarMenuPlot::DrawFooterText()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!pHouse)
        return false;
    char szMoney[32];
    Utils_FormatMoneyString(szMoney, pHouse->GetValue(0));
    char sz[kTextBuffer];
    vkfsprintf(sz, "VIS_PLOT_18", (const char*)szMoney);
    return CBarMenuBase::DrawFooterText(sz, false);
}
