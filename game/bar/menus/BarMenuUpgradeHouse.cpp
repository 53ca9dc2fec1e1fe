/*
 * Offers the options of the selected house's next upgrade level and starts the job for the one the
 * player clicks. The level is read afresh from the house in each step, so buttons, commands and
 * plates follow the house and keep no copy of their own. The plot decides whether a job can start,
 * and that same question greys a button and guards the command. A click on a greyed button goes to
 * the foreman, who names what is lacking. Each time the plate is rendered, the button under the
 * mouse selects what is drawn, and the option lines are shared with other menus through a static
 * method.
 */
#include "game/bar/menus/BarMenuUpgradeHouse.h"

#include <cstdio>

#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarTab.h"
#include "game/levels/LevelMgr.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// Four buttons 84 apart start at 625 - 4 * 84 / 2 = 457, so the options stand at 457, 541 and 625
// and the back button at 709. The leftmost limit of 380 does not come into play with these
// numbers.
const int kStep = 84;
const int kRowCentre = 625, kRowLeftmost = 380;
const int kNameMax = 63;
const int kHeaderMax = 127;

} // namespace

const char* CBarMenuUpgradeHouse::GetRezDir()
{
    return "GAME_BAR_MENUS_UPGRADEHOUSE";
}

int CBarMenuUpgradeHouse::GetTabType()
{
    return BARTAB_PLOT;
}

// Level and option count from 0 and are printed from 1, while the model is printed as it is: model
// 5, level 0, option 2 gives HOUSE05_UPGRADE01_OPTION03 at the end of the path.
void CBarMenuUpgradeHouse::GetOptionImage(int nModel, int nLevel, int nOption, char* psz, int nSize)
{
    std::snprintf(psz, (size_t)nSize,
                  "GAME_BAR_BUTTONS_HOUSEUPGRADES_HOUSE%02i_UPGRADE%02i_OPTION%02i", nModel,
                  nLevel + 1, nOption + 1);
}

// Clears the row before adding to it, so a second call refreshes the buttons. Without a plot, a
// house or a GUI manager the row stays empty and the result is false.
bool CBarMenuUpgradeHouse::AddGuiButtons()
{
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse || !GetGuiMgr())
        return false;
    int nLevel = pHouse->GetUpgradeLevel();
    // Laid out for four buttons.
    int x = kRowCentre - 4 * kStep / 2;
    if (x < kRowLeftmost)
        x = kRowLeftmost;
    for (int o = 0; o < BARMENUUPGRADEHOUSE_NUM_OPTIONS; ++o)
    {
        char szImage[80];
        GetOptionImage(pHouse->GetModel(), nLevel, o, szImage, sizeof(szImage));
        AddRowButton(BARMENUUPGRADEHOUSE_CMD_OPTION + o, x + o * kStep, szImage,
                     !pPlot->CanStartUpgradeJob(nLevel, o));
    }
    // A tutorial level gets no back button, so the player cannot leave the menu that way. The
    // options keep their places, as the row is laid out for four buttons either way.
    if (!g_LevelMgr.IsTutorialLevel(-1))
        AddRowButton(BARMENU_CMD_BACK, x + 3 * kStep, "GAME_BAR_BUTTONS_BACK", false);
    return true;
}

// Asks for the back button's removal in every case, although a tutorial level did not add one.
void CBarMenuUpgradeHouse::RemoveGuiButtons()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return;
    for (int o = 0; o < BARMENUUPGRADEHOUSE_NUM_OPTIONS; ++o)
        pGui->RemoveControl(BARMENUUPGRADEHOUSE_CMD_OPTION + o);
    pGui->RemoveControl(BARMENU_CMD_BACK);
}

// Unlike the farm's menu, this one needs both plot and house before it handles any command, going
// back included. An option that cannot start still counts as handled.
bool CBarMenuUpgradeHouse::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    if (nCommand == BARMENU_CMD_BACK)
    {
        g_Bar.SetMenu(BARMENU_HOUSE, true);
        return true;
    }
    int o = nCommand - BARMENUUPGRADEHOUSE_CMD_OPTION;
    if (o < 0 || o >= BARMENUUPGRADEHOUSE_NUM_OPTIONS)
        return false;
    int nLevel = pHouse->GetUpgradeLevel();
    // A disabled option starts nothing; a started one replaces this menu.
    if (pPlot->CanStartUpgradeJob(nLevel, o) &&
        pPlot->StartUpgradeJob(nLevel, o, HD_GetUpgradeID(pHouse->GetModel(), nLevel, o)))
        g_Bar.SetMenu(BARMENU_JOB, false);
    return true;
}

// Swallows every click on a disabled button. The foreman speaks only for one of the options and
// only while no tutorial script is running.
bool CBarMenuUpgradeHouse::OnDisabledButtonClick(int nID)
{
    int o = nID - BARMENUUPGRADEHOUSE_CMD_OPTION;
    if (!BarAdvisor().IsTutorialScriptRunning() && o >= 0 && o < BARMENUUPGRADEHOUSE_NUM_OPTIONS)
        BarAdvisor().ForemanTalk(RefusalTopic(o));
    return true;
}

const char* CBarMenuUpgradeHouse::RefusalTopic(int nOption)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return "Worker_CantUpgradeHouse";
    // A running job blocks every option alike, so it is reported before workers and materials are
    // compared.
    if (pPlot->IsJobInProgress())
        return "Worker_JobUnderWay";
    bool bWorkers = false, bMaterials = false;
    for (int o = 0; o < BARMENUUPGRADEHOUSE_NUM_OPTIONS; o++)
    {
        int w = 0, m = 0, s = 0;
        // With nOption at -1 no option is filtered out. An option for which the plot gives no
        // resources is passed over, and if that leaves none, the plain refusal is returned.
        if ((nOption >= 0 && o != nOption) ||
            !pPlot->GetUpgradeJobResources(pHouse->GetUpgradeLevel(), o, w, m, s))
            continue;
        // An option short of both counts as short of workers only. Say 2 workers are free: option
        // 0 needs 4 and sets bWorkers, option 1 needs 2 but too many materials and sets
        // bMaterials, and the topic is then materials, since option 1 could be manned.
        if (w > g_Player.GetNumAvailableWorkers())
            bWorkers = true;
        else if (m > g_Player.GetMaterials())
            bMaterials = true;
    }
    // An option the crew could man waits only for materials.
    if (bMaterials)
        return "Worker_CantUpgradeHouseNoMaterials";
    return bWorkers ? "Worker_CantUpgradeHouseNoWorkers" : "Worker_CantUpgradeHouse";
}

// ---- the plate

bool CBarMenuUpgradeHouse::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    int nID = GetMouseID();
    // The back button is tested before the option range, and an ID that matches neither, such as
    // when the mouse is over no button of this menu, falls through to the default plate.
    if (nID == BARMENU_CMD_BACK)
        return RenderPlate_Back();
    int o = nID - BARMENUUPGRADEHOUSE_CMD_OPTION;
    if (o >= 0 && o < BARMENUUPGRADEHOUSE_NUM_OPTIONS)
        return RenderPlate_Upgrade(o);
    return RenderPlate_Default();
}

// An empty lot has a fixed header without a name; any other model is headed by its name. A model
// without house data draws no header and returns false, which the plates here ignore and go on.
bool CBarMenuUpgradeHouse::DrawHeaderText()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!pHouse)
        return false;
    int nModel = pHouse->GetModel();
    if (!HD_GetDataStructFromModel(nModel))
        return false;
    char sz[kHeaderMax + 1];
    if (nModel == HOUSEMODEL_LOT)
        vkfsprintf(sz, "VIS_CONSTRUCT_HOUSE_11");
    else
    {
        char szName[kNameMax + 1];
        const char* pszName = HD_GetNameForModel(nModel);
        // The name is copied because UpperIfEnglish changes the text in place, and a model without
        // a name becomes an empty string instead of a null pointer.
        Vek_StrCopy(szName, sizeof(szName), pszName ? pszName : "");
        UpperIfEnglish(szName);
        vkfsprintf(sz, "VIS_CONSTRUCT_HOUSE_10", (const char*)szName);
    }
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuUpgradeHouse::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(false);
}

bool CBarMenuUpgradeHouse::RenderPlate_Back()
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    DrawBodyText("Click to go back to the previous menu.");
    return true;
}

bool CBarMenuUpgradeHouse::RenderPlate_Default()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    DrawLineItemVkf_Money(1, "VIS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
    DrawButtonTextVkf("VIS_MULTI_UPGRADE_HOUSE_1");
    return true;
}

// Draws header and picture itself and leaves the lines and the button text to DrawOptionPlate,
// whose result it returns. For a house that is not the player's, or an option without an upgrade,
// the header and picture are those of the house as it stands.
bool CBarMenuUpgradeHouse::RenderPlate_Upgrade(int nOption)
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    int nLevel = pHouse->GetUpgradeLevel();
    bool bOwned = IsPlayers(pHouse);
    CHouseUpgrade upgrade;
    int nID = HD_GetUpgradeID(pHouse->GetModel(), nLevel, nOption);
    bool bValid = nID != 0 && upgrade.Init(nID);
    if (pHouse->CanUpgradeAgain() && bOwned && bValid)
    {
        char szName[kNameMax + 1];
        Vek_StrCopy(szName, sizeof(szName), upgrade.GetName());
        UpperIfEnglish(szName);
        char sz[kNameMax + 1];
        vkfsprintf(sz, "VIS_HOUSE_14", (const char*)szName);
        CBarMenuBase::DrawHeaderText(sz);
    }
    else
        DrawHeaderText();
    // The picture asks AreUpgradesAtMax where the header asked CanUpgradeAgain, so the two need
    // not switch at the same moment.
    if (!pHouse->AreUpgradesAtMax() && bOwned && bValid)
        DrawPicture("GAME_BAR_MENUS_PICTURES_UPGRADES", upgrade.GetUpgradeID());
    else
        DrawDefaultPicture();
    // Ended only now because both the name and the upgrade ID above are read from it.
    // DrawOptionPlate looks the upgrade up again for itself.
    upgrade.Term();
    return DrawOptionPlate(*this, nLevel, nOption, "VIS_GENERAL_HOTEL_VALUE");
}

// Static, and drawing only through the menu passed in, so that another menu can show the same
// plate. It reads the current selection itself, so the caller must not expect a plate for any
// other house.
bool CBarMenuUpgradeHouse::DrawOptionPlate(CBarMenuBase& menu, int nLevel, int nOption,
                                           const char* pszValueKey)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    bool bOwned = IsPlayers(pHouse);
    bool bAtMax = pHouse->AreUpgradesAtMax();
    CHouseUpgrade upgrade;
    int nID = HD_GetUpgradeID(pHouse->GetModel(), nLevel, nOption);
    // The upgrade is opened only to learn whether it exists; the figures below come from the house
    // and the plot, so it is ended at once.
    bool bValid = nID != 0 && upgrade.Init(nID);
    upgrade.Term();
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    pPlot->GetUpgradeJobResources(nLevel, nOption, nWorkers, nMaterials, nSeconds);
    bool bLackW = g_Player.GetNumAvailableWorkers() < nWorkers;
    bool bLackM = g_Player.GetMaterials() < nMaterials;
    // Levels count from 0, so the permit concerns the fourth upgrade alone. With a permit level of
    // 6 and level 6 chosen, nLevel 3 shows the permit line and nLevel 2 does not; with level 5
    // chosen neither does.
    bool bPermitLevel = g_Level.Chosen.nLevel >= pHouse->GetPermitLevel() && nLevel == 3;
    bool bNeedsPermit = bPermitLevel && !pHouse->HasPermit();
    if (bOwned && !bAtMax)
    {
        // Projected income and value are asked for by level, not by option, so they read the same
        // on all the options of a level. What differs between the plates is the workers and
        // materials.
        menu.DrawLineItemVkf_Money(1, "VIS_GENERAL_UPGRADED_INCOME",
                                   pHouse->GetNextUpgradeRent(nLevel, 0));
        menu.DrawLineItemVkf_Money(2, "VIS_GENERAL_UPGRADED_VALUE",
                                   pHouse->GetNextUpgradeValue(nLevel));
        menu.DrawLineItem_Workers(3, nWorkers, !bLackW);
        menu.DrawLineItem_Materials(4, nMaterials, !bLackM);
        if (bPermitLevel)
            menu.DrawLineItem_Permit(5, 0, pHouse->HasPermit());
    }
    else
    {
        menu.DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
        menu.DrawLineItemVkf_Money(2, pszValueKey, pHouse->GetValue(0));
    }
    // The first reason that holds gives the text, so the order matters: a missing permit hides
    // damage, and both hide a lack of workers. With 5 workers needed and 3 free, and 200 materials
    // needed and 150 in stock, both lacks hold and VIS_HOUSE_19 is chosen before the single-lack
    // texts are reached. An option without an upgrade returns false only here, after its lines are
    // drawn.
    const char* pszKey = nullptr;
    if (!bOwned)
        pszKey = "VIS_HOUSE_23";
    else if (bNeedsPermit)
        pszKey = "VIS_HOUSE_15";
    else if (pHouse->IsDamaged())
        pszKey = "VIS_HOUSE_16";
    else if (bAtMax)
        pszKey = "VIS_HOUSE_17";
    else if (pPlot->IsForSale())
        pszKey = "VIS_HOUSE_18";
    else if (bLackW && bLackM)
        pszKey = "VIS_HOUSE_19";
    else if (bLackW)
        pszKey = "VIS_HOUSE_20";
    else if (bLackM)
        pszKey = "VIS_HOUSE_21";
    else if (!bValid)
        return false;
    else
        pszKey = "VIS_HOUSE_22";
    menu.DrawButtonTextVkf(pszKey);
    return true;
}
