/*
 * Lets the player accept or reject a buyer's offer for the selected property. The button under the
 * mouse decides which set of texts RenderPlate hands to RenderPlate_Keys, which lays out all three
 * plates alike. Price and owner are read from the house each time they are needed, so the menu
 * holds no copy of the offer. A successful answer moves the bar on to the menu that fits the plot.
 */
#include "game/bar/menus/BarMenuOffer.h"

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/BarTab.h"
#include "game/town/EventKinds.h"
#include "game/town/House.h"
#include "game/town/TownTypes.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kNameMax = 63;
const int kHeaderMax = 127;
const int kOwnerMax = 64;
const int kParagraphMax = 255;

} // namespace

const char* CBarMenuOffer::GetRezDir()
{
    return "GAME_BAR_MENUS_OFFER";
}

int CBarMenuOffer::GetTabType()
{
    return BARTAB_PLOT;
}

bool CBarMenuOffer::AddGuiButtons()
{
    // Clears earlier buttons first, so adding twice does not leave two controls with one command.
    // This also means that a failed call leaves no buttons behind.
    RemoveGuiButtons();
    if (!GetSelectedPlot() || !GetSelectedHouse() || !GetGuiMgr())
        return false;
    int y = GetCenterY() - 14;
    AddGuiButton(BARMENUOFFER_CMD_ACCEPT, 592, y, "GAME_BAR_BUTTONS_ACCEPT", false, false, 5);
    AddGuiButton(BARMENUOFFER_CMD_REJECT, 680, y, "GAME_BAR_BUTTONS_REJECT", false, false, 5);
    return true;
}

void CBarMenuOffer::RemoveGuiButtons()
{
    if (CVekGuiMgr* pGui = GetGuiMgr())
    {
        pGui->RemoveControl(BARMENUOFFER_CMD_ACCEPT);
        pGui->RemoveControl(BARMENUOFFER_CMD_REJECT);
    }
}

// True means that the command belonged to this menu, not that it succeeded. If the plot refuses
// the action, bDone stays false and the offer menu remains open for another try.
bool CBarMenuOffer::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    bool bDone = false;
    if (nCommand == BARMENUOFFER_CMD_ACCEPT)
        bDone = pPlot->DoAcceptOffer(pHouse->GetOfferPrice(), pHouse->GetOfferOwner());
    else if (nCommand == BARMENUOFFER_CMD_REJECT)
        bDone = pPlot->DoRejectOffer();
    else
        return false;
    if (bDone)
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

bool CBarMenuOffer::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    // The mouse id is the command of the button, so resting on a button previews its texts and
    // moving away brings back the default plate.
    switch (GetMouseID())
    {
    case BARMENUOFFER_CMD_REJECT: return RenderPlate_No();
    case BARMENUOFFER_CMD_ACCEPT: return RenderPlate_Yes();
    default: return RenderPlate_Default();
    }
}

bool CBarMenuOffer::DrawHeaderText()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    char szName[kNameMax + 1];
    Vek_StrCopy(szName, sizeof(szName), pHouse->GetName());
    char szPrice[32];
    Utils_FormatMoneyString(szPrice, pHouse->GetOfferPrice());
    char sz[kHeaderMax + 1];
    vkfsprintf(sz, "VIS_OFFER_10", (const char*)szName, (const char*)szPrice);
    // The whole line is put in capitals after formatting, so the fixed words change along with the
    // name.
    UpperIfEnglish(sz);
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuOffer::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(false);
}

// The three plates differ just in the keys passed in. Each paragraph text must take the owner
// first and the price second, both as strings.
bool CBarMenuOffer::RenderPlate_Keys(const char* pszHouseKey, const char* pszOtherKey,
                                     const char* pszButtonKey)
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
    DrawLineItemVkf_Money(2, "VIS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
    char szPrice[32];
    Utils_FormatMoneyString(szPrice, pHouse->GetOfferPrice());
    // Starts as an empty string so that the paragraph has valid text to insert even if no owner
    // name is written.
    char szOwner[kOwnerMax] = "";
    CEventOffer::FormatOfferOwnerString(szOwner, sizeof(szOwner), pHouse->GetOfferOwner());
    char sz[kParagraphMax + 1];
    // The paragraph has one wording for a house and another for the remaining property types.
    vkfsprintf(sz, pHouse->GetType() == HOUSETYPE_HOUSE ? pszHouseKey : pszOtherKey,
               (const char*)szOwner, (const char*)szPrice);
    DrawLineItem_ParagraphBesidePanel(3, sz);
    // The button text receives the price as a number, unlike the paragraph, which gets the
    // formatted money string.
    DrawButtonTextVkf(pszButtonKey, pHouse->GetOfferPrice());
    return true;
}

bool CBarMenuOffer::RenderPlate_Default()
{
    return RenderPlate_Keys("VIS_OFFER_1", "VIS_OFFER_2", "VIS_OFFER_3");
}

bool CBarMenuOffer::RenderPlate_Yes()
{
    return RenderPlate_Keys("VIS_OFFER_4", "VIS_OFFER_5", "VIS_OFFER_6");
}

bool CBarMenuOffer::RenderPlate_No()
{
    return RenderPlate_Keys("VIS_OFFER_7", "VIS_OFFER_8", "VIS_OFFER_9");
}
