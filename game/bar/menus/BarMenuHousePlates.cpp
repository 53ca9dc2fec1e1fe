// The house menu's plates: what the house earns and is worth now or after the
// hovered action, what the action needs and whether it can be taken.
#include "cpp/UtilsText.h"
#include "game/bar/menus/BarMenuHouse.h"
#include "game/bar/menus/BarMenuUpgradeHouse.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"

namespace
{

const int kNameMax = 63;

// Having exactly the number needed is no lack: with 3 needed, 3 free workers give false and 2 give
// true.
bool LacksWorkers(int nWorkers)
{
    return g_Player.GetNumAvailableWorkers() < nWorkers;
}

bool LacksMaterials(int nMaterials)
{
    return g_Player.GetMaterials() < nMaterials;
}

// The key of four by what is lacking: both, workers, materials, neither.
const char* ByLack(bool bWorkers, bool bMaterials, const char* pszBoth, const char* pszWorkers,
                   const char* pszMaterials, const char* pszNone)
{
    // The double lack must be tested first, or the workers' text would hide the missing materials.
    if (bWorkers && bMaterials)
        return pszBoth;
    if (bWorkers)
        return pszWorkers;
    return bMaterials ? pszMaterials : pszNone;
}

// The key of four by a lack and a building owned: lacking without, enough
// without, lacking with, enough with.
const char* ByLackAndOwned(bool bLack, bool bOwned, const char* pszLackNot, const char* pszNot,
                           const char* pszLackOwned, const char* pszOwned)
{
    if (bOwned)
        return bLack ? pszLackOwned : pszOwned;
    return bLack ? pszLackNot : pszNot;
}

} // namespace

bool CBarMenuHouse::DrawCommon(bool bPair)
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    if (bPair)
    {
        // An adjustment of 0 gives the house as it stands; the paint and landscape plates pass 5
        // to show what the work would bring.
        DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
        DrawLineItemVkf_Money(2, "VIS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
    }
    return true;
}

bool CBarMenuHouse::RenderPlate_Default()
{
    if (!DrawCommon(true))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    // Damage is told before the listing, so an own house that is both damaged and for sale shows
    // VIS_HOUSE_1.
    if (IsPlayers(pHouse))
        DrawButtonTextVkf(pHouse->IsDamaged()  ? "VIS_HOUSE_1"
                          : pPlot->IsForSale() ? "VIS_HOUSE_2"
                                               : "VIS_HOUSE_3");
    else if (pPlot->IsForSale())
        DrawButtonTextVkf("VIS_HOUSE_4", pPlot->GetValue());
    else
        DrawButtonTextVkf("VIS_HOUSE_5");
    return true;
}

bool CBarMenuHouse::RenderPlate_Buy()
{
    if (!DrawCommon(true))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    int nValue = pPlot->GetValue();
    if (IsPlayers(GetSelectedHouse()))
        DrawButtonTextVkf("VIS_HOUSE_6");
    else if (!pPlot->IsForSale())
        DrawButtonTextVkf("VIS_HOUSE_9");
    else
    {
        // One answer serves both the cost line and the sentence, so they cannot contradict each
        // other.
        bool bCan = pPlot->CanPlayerBuyPlot();
        DrawLineItem_Cost(3, nValue, bCan);
        DrawButtonTextVkf(bCan ? "VIS_HOUSE_7" : "VIS_HOUSE_8", nValue);
    }
    return true;
}

// A bid the player can pay: whether the owner takes it or, with too few
// other plots for sale, would take his plot off the market.
bool CBarMenuHouse::RenderPlate_Discount(int nPrice, bool bCanBuy, int nShort)
{
    if (!DrawCommon(true))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    if (IsPlayers(GetSelectedHouse()))
        DrawButtonTextVkf("VIS_HOUSE_6");
    else if (!pPlot->IsForSale())
        DrawButtonTextVkf("VIS_HOUSE_9");
    else
    {
        // This mark looks at the player's money alone, whereas the sentence below follows bCanBuy,
        // so a bid may be shown as affordable and still get VIS_HOUSE_53.
        DrawLineItem_Offer(3, nPrice, g_Player.GetMoney() >= nPrice);
        // bCanBuy is weighed before nShort. A bid of 800 that can be made but is 2 points short
        // gives VIS_HOUSE_70; with 0 points short it gives VIS_HOUSE_52, and when it cannot be
        // made VIS_HOUSE_53 whatever the points.
        DrawButtonTextVkf(!bCanBuy     ? "VIS_HOUSE_53"
                          : nShort > 0 ? "VIS_HOUSE_70"
                                       : "VIS_HOUSE_52",
                          nPrice);
    }
    return true;
}

bool CBarMenuHouse::RenderPlate_Buy_OfferLess()
{
    CMapPlot* pPlot = GetSelectedPlot();
    // Needed although RenderPlate_Discount checks the selection as well, because the arguments
    // below already ask the plot for its figures.
    if (!pPlot)
        return false;
    return RenderPlate_Discount(pPlot->GetOfferLessPrice(), pPlot->CanPlayerBuyPlot_OfferLess(),
                                pPlot->GetOfferLessPointsShort());
}

bool CBarMenuHouse::RenderPlate_Buy_LowBall()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    // Differs from the other discount only in the three figures it asks of the plot; the choice of
    // text is shared.
    return RenderPlate_Discount(pPlot->GetLowBallPrice(), pPlot->CanPlayerBuyPlot_LowBall(),
                                pPlot->GetLowBallPointsShort());
}

bool CBarMenuHouse::RenderPlate_Sell()
{
    if (!DrawCommon(true))
        return false;
    CHouse* pHouse = GetSelectedHouse();
    // The owner is tested first, so damage to a house of the town is not mentioned.
    if (!IsPlayers(pHouse))
        DrawButtonTextVkf("VIS_HOUSE_12");
    else
        DrawButtonTextVkf(pHouse->IsDamaged() ? "VIS_HOUSE_10" : "VIS_HOUSE_11");
    return true;
}

bool CBarMenuHouse::RenderPlate_Unlist()
{
    if (!DrawCommon(true))
        return false;
    DrawButtonTextVkf("VIS_HOUSE_13");
    return true;
}

// Does without DrawCommon because an own damaged house shows its damage, by name and picture, in
// place of the house. The checks for plot and house are therefore made here.
bool CBarMenuHouse::RenderPlate_Repair()
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    bool bOwned = IsPlayers(pHouse);
    bool bDamaged = pHouse->IsDamaged();
    if (bOwned && bDamaged)
    {
        char szName[kNameMax + 1];
        Vek_StrCopy(szName, sizeof(szName), pHouse->GetDamageName());
        UpperIfEnglish(szName);
        char sz[kNameMax + 1];
        vkfsprintf(sz, "VIS_HOUSE_24", (const char*)szName);
        // Calls the base class's version, which takes the text; the menu's own version without
        // arguments would write the house's name.
        CBarMenuBase::DrawHeaderText(sz);
        DrawPicture("GAME_BAR_MENUS_PICTURES_DAMAGES", pHouse->GetDamageCategory());
    }
    else
    {
        DrawHeaderText();
        DrawDefaultPicture();
    }
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    // The result is not tested. The figures start at 0, so a query that sets nothing reads as
    // nothing needed.
    pPlot->GetRepairJobResources(pHouse->GetDamageType(), nWorkers, nMaterials, nSeconds);
    DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
    DrawLineItemVkf_Money(2, "VIS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
    bool bLackW = LacksWorkers(nWorkers), bLackM = LacksMaterials(nMaterials);
    if (bOwned && bDamaged)
    {
        DrawLineItem_Workers(3, nWorkers, !bLackW);
        DrawLineItem_Materials(4, nMaterials, !bLackM);
    }
    if (!bOwned)
        DrawButtonTextVkf("VIS_HOUSE_30");
    else if (!bDamaged)
        DrawButtonTextVkf("VIS_HOUSE_25");
    else
        DrawButtonTextVkf(
            ByLack(bLackW, bLackM, "VIS_HOUSE_26", "VIS_HOUSE_27", "VIS_HOUSE_28", "VIS_HOUSE_29"));
    return true;
}

bool CBarMenuHouse::RenderPlate_Demolish()
{
    if (!DrawCommon(true))
        return false;
    int nWorkers = 0, nSeconds = 0;
    GetSelectedPlot()->GetDemolishJobResources(nWorkers, nSeconds);
    // A house of the town gets its sentence and no workers' line, since the player cannot pull it
    // down.
    if (!IsPlayers(GetSelectedHouse()))
    {
        DrawButtonTextVkf("VIS_HOUSE_33");
        return true;
    }
    bool bLack = LacksWorkers(nWorkers);
    DrawLineItem_Workers(3, nWorkers, !bLack);
    DrawButtonTextVkf(bLack ? "VIS_HOUSE_31" : "VIS_HOUSE_32");
    return true;
}

bool CBarMenuHouse::RenderPlate_Inspect()
{
    if (!DrawCommon(true))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    int nWorkers = 0, nSeconds = 0;
    bool bCarpenter = false;
    pPlot->GetInspectionJobResources(nWorkers, bCarpenter, nSeconds);
    bool bOwned = IsPlayers(pHouse);
    bool bLack = LacksWorkers(nWorkers);
    // The needs are shown even while damage or a listing holds the inspection back, so the player
    // sees what it will take later.
    if (bOwned && !pHouse->IsInspected())
    {
        DrawLineItem_Workers(3, nWorkers, !bLack);
        DrawLineItem_Carpenter(4, 0, bCarpenter);
    }
    // The sentence names the first obstacle: ownership, damage, listing, then work already done.
    // Only when none applies do workers and carpenter decide; enough workers without a carpenter
    // gives VIS_HOUSE_38.
    if (!bOwned)
        DrawButtonTextVkf("VIS_HOUSE_41");
    else if (pHouse->IsDamaged())
        DrawButtonTextVkf("VIS_HOUSE_34");
    else if (pPlot->IsForSale())
        DrawButtonTextVkf("VIS_HOUSE_35");
    else if (pHouse->IsInspected())
        DrawButtonTextVkf("VIS_HOUSE_36");
    else
        DrawButtonTextVkf(ByLackAndOwned(bLack, bCarpenter, "VIS_HOUSE_37", "VIS_HOUSE_38",
                                         "VIS_HOUSE_39", "VIS_HOUSE_40"));
    return true;
}

bool CBarMenuHouse::RenderPlate_Permit()
{
    if (!DrawCommon(true))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    int nPrice = 0;
    bool bQuarry = false;
    pPlot->GetBuyPermitResources(nPrice, bQuarry);
    bool bOwned = IsPlayers(pHouse);
    // A permit costs money and no workers, so the lack is counted in money. With 400 in hand and a
    // price of 500 it is true, and if the required building is owned the sentence is VIS_HOUSE_47.
    bool bLack = g_Player.GetMoney() < nPrice;
    if (bOwned && !pHouse->HasPermit())
    {
        DrawLineItem_Cost(3, nPrice, !bLack);
        // bQuarry is filled by the permit query and tells whether the required building is there;
        // it marks this line and also picks between the sentences below.
        DrawLineItem_SawMill(4, 0, bQuarry);
    }
    if (!bOwned)
        DrawButtonTextVkf("VIS_HOUSE_49");
    else if (pHouse->IsDamaged())
        DrawButtonTextVkf("VIS_HOUSE_42");
    else if (pPlot->IsForSale())
        DrawButtonTextVkf("VIS_HOUSE_43");
    else if (pHouse->HasPermit())
        DrawButtonTextVkf("VIS_HOUSE_44");
    else
        DrawButtonTextVkf(ByLackAndOwned(bLack, bQuarry, "VIS_HOUSE_45", "VIS_HOUSE_46",
                                         "VIS_HOUSE_47", "VIS_HOUSE_48"));
    return true;
}

bool CBarMenuHouse::RenderPlate_Paint()
{
    if (!DrawCommon(false))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    pPlot->GetPaintJobResources(nWorkers, nMaterials, nSeconds);
    // The preview is added only to an unpainted house. A painted one is asked with 0, so that the
    // gain is not counted a second time.
    int nAdjust = pHouse->IsPainted() ? 0 : 5;
    DrawLineItemVkf_Money(1, "VIS_GENERAL_PAINTED_INCOME", pHouse->GetRent(nAdjust));
    DrawLineItemVkf_Money(2, "VIS_GENERAL_PAINTED_VALUE", pHouse->GetValue(nAdjust));
    bool bOwned = IsPlayers(pHouse);
    bool bLackW = LacksWorkers(nWorkers), bLackM = LacksMaterials(nMaterials);
    if (bOwned)
    {
        DrawLineItem_Workers(3, nWorkers, !bLackW);
        DrawLineItem_Materials(4, nMaterials, !bLackM);
    }
    // There is no sentence of its own for a house already painted: it goes on to the lack of
    // workers and materials like any other.
    if (!bOwned)
        DrawButtonTextVkf("VIS_HOUSE_63");
    else if (pHouse->IsDamaged())
        DrawButtonTextVkf("VIS_HOUSE_54");
    else if (pPlot->IsForSale())
        DrawButtonTextVkf("VIS_HOUSE_55");
    else
        DrawButtonTextVkf(
            ByLack(bLackW, bLackM, "VIS_PAINT_1", "VIS_PAINT_2", "VIS_PAINT_3", "VIS_PAINT_4"));
    return true;
}

bool CBarMenuHouse::RenderPlate_Landscape()
{
    if (!DrawCommon(false))
        return false;
    return DrawLandscapePlate(*this);
}

// Static and drawn through the menu passed in, so that another menu can use it for its own
// building. Header and picture are left to the caller, and the selection is tested again because a
// caller need not have gone through DrawCommon.
bool CBarMenuHouse::DrawLandscapePlate(CBarMenuBase& menu)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    bool bMason = false;
    pPlot->GetLandscapeJobResources(nWorkers, nMaterials, bMason, nSeconds);
    // A house with its garden already shows what it has, not what a garden brings.
    if (pHouse->IsLandscaped())
    {
        menu.DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
        menu.DrawLineItemVkf_Money(2, "VIS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
    }
    else
    {
        menu.DrawLineItemVkf_Money(1, "VIS_GENERAL_LANDSCAPED_INCOME", pHouse->GetRent(5));
        menu.DrawLineItemVkf_Money(2, "VIS_GENERAL_LANDSCAPED_VALUE", pHouse->GetValue(5));
    }
    bool bOwned = IsPlayers(pHouse);
    bool bLackW = LacksWorkers(nWorkers), bLackM = LacksMaterials(nMaterials);
    if (bOwned)
    {
        menu.DrawLineItem_Workers(3, nWorkers, !bLackW);
        menu.DrawLineItem_Materials(4, nMaterials, !bLackM);
        // bMason comes from the landscape query; here it marks the garden center's line, and below
        // its absence is told before any lack of workers or materials.
        menu.DrawLineItem_GardenCenter(5, 0, bMason);
    }
    const char* pszKey = nullptr;
    // Unlike the inspect and permit plates, work already done is told before damage and listing: a
    // damaged house with a garden gives VIS_HOUSE_65, not VIS_HOUSE_56.
    if (!bOwned)
        pszKey = "VIS_HOUSE_62";
    else if (pHouse->IsLandscaped())
        pszKey = "VIS_HOUSE_65";
    else if (pHouse->IsDamaged())
        pszKey = "VIS_HOUSE_56";
    else if (pPlot->IsForSale())
        pszKey = "VIS_HOUSE_57";
    else if (!bMason)
        pszKey = "VIS_HOUSE_64";
    else
        pszKey =
            ByLack(bLackW, bLackM, "VIS_HOUSE_58", "VIS_HOUSE_59", "VIS_HOUSE_60", "VIS_HOUSE_61");
    menu.DrawButtonTextVkf(pszKey);
    return true;
}

bool CBarMenuHouse::RenderPlate_Restore()
{
    if (!DrawCommon(true))
        return false;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    GetSelectedPlot()->GetRestoreJobResources(nWorkers, nMaterials, nSeconds);
    bool bLackW = LacksWorkers(nWorkers), bLackM = LacksMaterials(nMaterials);
    DrawLineItem_Workers(3, nWorkers, !bLackW);
    DrawLineItem_Materials(4, nMaterials, !bLackM);
    // The needs above are drawn for any owner, but the sentence only for the player's own house;
    // for another the button text is not set here.
    if (IsPlayers(GetSelectedHouse()))
        DrawButtonTextVkf(
            ByLack(bLackW, bLackM, "VIS_HOUSE_66", "VIS_HOUSE_67", "VIS_HOUSE_68", "VIS_HOUSE_69"));
    return true;
}

bool CBarMenuHouse::RenderPlate_Upgrade()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    int nLevel = pHouse->GetUpgradeLevel();
    int nOption = pHouse->GetAvailbleUpgradeVariant(nLevel);
    // A negative variant means none is open at this level. The plate then shows variant 0, so a
    // disabled upgrade button still has something to explain: level 2 with variant -1 is drawn as
    // level 2, variant 0.
    return RenderPlate_Upgrade(nLevel, nOption < 0 ? 0 : nOption);
}

bool CBarMenuHouse::RenderPlate_Upgrade(int nLevel, int nOption)
{
    // Rent and value are not written here, because the shared option plate fills in the lines
    // below header and picture.
    if (!DrawCommon(false))
        return false;
    return CBarMenuUpgradeHouse::DrawOptionPlate(*this, nLevel, nOption, "VIS_GENERAL_HOUSE_VALUE");
}
