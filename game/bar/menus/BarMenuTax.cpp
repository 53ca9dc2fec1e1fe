/*
 * Shows what the selected house owes in tax and lets the player pay it with one button. Hovering
 * over the button swaps the default plate for one with a cost line; both build on DrawCommon. The
 * amount is read from the house each time and not stored here, and CanAfford decides the button's
 * state as well as the wording. Payment itself is left to the plot.
 */
#include "game/bar/menus/BarMenuTax.h"

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kNameMax = 63;
const int kHeaderMax = 127;

// Money equal to the tax is enough: 500 pays a tax of 500, 499 does not. The house must not be
// null.
bool CanAfford(const CHouse* pHouse)
{
    return g_Player.GetMoney() >= pHouse->GetTaxAmount();
}

} // namespace

const char* CBarMenuTax::GetRezDir()
{
    return "GAME_BAR_MENUS_TAX";
}

int CBarMenuTax::GetTabType()
{
    return BARTAB_PLOT;
}

bool CBarMenuTax::AddGuiButtons()
{
    RemoveGuiButtons();
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse || !GetGuiMgr())
        return false;
    AddGuiButton(BARMENUTAX_CMD_PAY, 625, GetCenterY() - 14, "GAME_BAR_BUTTONS_PAYTAXES",
                 !CanAfford(pHouse), false, 5);
    return true;
}

void CBarMenuTax::RemoveGuiButtons()
{
    if (CVekGuiMgr* pGui = GetGuiMgr())
        pGui->RemoveControl(BARMENUTAX_CMD_PAY);
}

bool CBarMenuTax::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse() || nCommand != BARMENUTAX_CMD_PAY)
        return false;
    // Only a successful payment picks a new menu for the plot; otherwise this one stays. The
    // command counts as handled either way.
    if (pPlot->DoPayTaxes())
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

bool CBarMenuTax::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    if (GetMouseID() == BARMENUTAX_CMD_PAY)
        return RenderPlate_PayTaxes();
    return RenderPlate_Default();
}

bool CBarMenuTax::DrawHeaderText()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    char szName[kNameMax + 1];
    Vek_StrCopy(szName, sizeof(szName), pHouse->GetName());
    char szTax[32];
    Utils_FormatMoneyString(szTax, pHouse->GetTaxAmount());
    char sz[kHeaderMax + 1];
    vkfsprintf(sz, "VIS_TAX_5", (const char*)szName, (const char*)szTax);
    UpperIfEnglish(sz);
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuTax::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(false);
}

bool CBarMenuTax::DrawCommon()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
    DrawLineItemVkf_Money(2, "VIS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
    return true;
}

bool CBarMenuTax::RenderPlate_Default()
{
    if (!DrawCommon())
        return false;
    CHouse* pHouse = GetSelectedHouse();
    DrawButtonTextVkf(CanAfford(pHouse) ? "VIS_TAX_1" : "VIS_TAX_2", pHouse->GetTaxAmount());
    return true;
}

bool CBarMenuTax::RenderPlate_PayTaxes()
{
    if (!DrawCommon())
        return false;
    CHouse* pHouse = GetSelectedHouse();
    bool bCan = CanAfford(pHouse);
    int nTax = pHouse->GetTaxAmount();
    DrawLineItem_Cost(3, nTax, bCan);
    DrawButtonTextVkf(bCan ? "VIS_TAX_3" : "VIS_TAX_4", nTax);
    return true;
}
