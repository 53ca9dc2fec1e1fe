// The farm-upgrade menu (CBarMenuUpgradeFarm in BarMenuFarm.h).
#include <cstdio>

#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/menus/BarMenuFarm.h"
#include "game/bar/menus/BarMenuHouse.h"
#include "game/bar/BarRadius.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/MapPlot.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// The buttons stand 95 apart in a row centred on 625. With six buttons the row would start at 625
// - 6 * 95 / 2 = 340, which is left of 380, so it starts at 380 instead.
const int kStep = 95;
const int kRowCentre = 625, kRowLeftmost = 380;
// The back button stands this much short of a full step.
const int kBackShort = 4;
const int kNameMax = 63;
const int kHeaderMax = 127;
// The option commands must be one unbroken run, because a slot is found by plain subtraction from
// the first command and the buttons are added and removed by counting up from it.
static_assert(BARMENUUPGRADEFARM_CMD_OPTION + BARMENUUPGRADEFARM_NUM_OPTIONS - 1 ==
                  BARMENUUPGRADEFARM_CMD_OPTION_LAST,
              "an option a command");

// Turns a button or command ID into a slot from 0, or -1 for an ID outside the option run; callers
// test the sign before they use the slot as an index.
int SlotOf(int nID)
{
    int s = nID - BARMENUUPGRADEFARM_CMD_OPTION;
    return s >= 0 && s < BARMENUUPGRADEFARM_NUM_OPTIONS ? s : -1;
}

// A slot without an upgrade object counts as not active, the same as one whose upgrade exists but
// is not in force. pHouse must not be null.
bool IsSlotActive(CHouse* pHouse, int nSlot)
{
    CHouseUpgrade* p = pHouse->GetUpgrade(nSlot);
    return p && p->IsActive();
}

} // namespace

const char* CBarMenuUpgradeFarm::GetRezDir()
{
    return "GAME_BAR_MENUS_UPGRADEFARM";
}

int CBarMenuUpgradeFarm::GetTabType()
{
    return BARTAB_PLOT;
}

// The crop farm uses image set 1 and any other model set 2, and slots are shown from 1: slot 0 of
// a crop farm gives GAME_BAR_BUTTONS_FARMUPGRADE01_OPTION01. A path longer than nSize is cut
// short, still terminated.
void CBarMenuUpgradeFarm::GetOptionImage(int nModel, int nSlot, char* psz, int nSize)
{
    std::snprintf(psz, (size_t)nSize, "GAME_BAR_BUTTONS_FARMUPGRADE%02i_OPTION%02i",
                  nModel == HOUSEMODEL_FARM_CROP ? 1 : 2, nSlot + 1);
}

// An option is open when its slot is not yet active, the plot can start the job and, from slot 3
// on, the farm is landscaped. Both the button's look and OnCommand ask this, so a greyed button
// and a refused command agree on the rule.
bool CBarMenuUpgradeFarm::IsOptionEnabled(int nSlot)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse || nSlot < 0 || nSlot >= BARMENUUPGRADEFARM_NUM_OPTIONS)
        return false;
    // A farm slot is passed to the plot as the upgrade level, with the option fixed at 0.
    // StartUpgradeJob and GetUpgradeJobResources are called with the same pair, so the three must
    // change together.
    return !IsSlotActive(pHouse, nSlot) && pPlot->CanStartUpgradeJob(nSlot, 0) &&
           (nSlot < 3 || pHouse->IsLandscaped());
}

// Takes the old buttons away first, so it can be called again to refresh the row without adding a
// control twice. When it returns false the old row is already gone.
bool CBarMenuUpgradeFarm::AddGuiButtons()
{
    RemoveGuiButtons();
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse || !GetGuiMgr())
        return false;
    // Laid out for six buttons, never left of the leftmost place.
    int x = kRowCentre - (BARMENUUPGRADEFARM_NUM_OPTIONS + 1) * kStep / 2;
    if (x < kRowLeftmost)
        x = kRowLeftmost;
    for (int s = 0; s < BARMENUUPGRADEFARM_NUM_OPTIONS; ++s)
    {
        char szImage[128];
        GetOptionImage(pHouse->GetModel(), s, szImage, sizeof(szImage));
        AddRowButton(BARMENUUPGRADEFARM_CMD_OPTION + s, x + s * kStep, szImage,
                     !IsOptionEnabled(s));
    }
    // The back button takes the place after the last option. In a row of five options starting at
    // 380 that is 380 + 5 * 95 - 4 = 851.
    AddRowButton(BARMENU_CMD_BACK, x + BARMENUUPGRADEFARM_NUM_OPTIONS * kStep - kBackShort,
                 "GAME_BAR_BUTTONS_BACK", false);
    return true;
}

// Needs no selected plot or house, only the GUI manager, so the row can still be cleared after the
// selection is gone.
void CBarMenuUpgradeFarm::RemoveGuiButtons()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return;
    for (int s = 0; s < BARMENUUPGRADEFARM_NUM_OPTIONS; ++s)
        pGui->RemoveControl(BARMENUUPGRADEFARM_CMD_OPTION + s);
    pGui->RemoveControl(BARMENU_CMD_BACK);
}

// Returns true for a command that belongs to this menu, even when a disabled option starts
// nothing, and false for a foreign one. Going back needs only the plot; an option needs the house
// too.
bool CBarMenuUpgradeFarm::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    // The radius goes off before the command is looked at, so even a command this menu does not
    // know ends it.
    BarRadius().Deactivate();
    if (nCommand == BARMENU_CMD_BACK)
    {
        g_Bar.SetMenu(BARMENU_FARM, true);
        return true;
    }
    int s = SlotOf(nCommand);
    CHouse* pHouse = GetSelectedHouse();
    if (s < 0 || !pHouse)
        return false;
    // A disabled option starts nothing; a started one replaces this menu.
    if (IsOptionEnabled(s) &&
        pPlot->StartUpgradeJob(s, 0, HD_GetFarmUpgradeID(pHouse->GetModel(), s)))
        g_Bar.SetMenu(BARMENU_JOB, false);
    return true;
}

// While a tutorial script runs the click is swallowed, so the foreman does not talk over the
// script.
bool CBarMenuUpgradeFarm::OnDisabledButtonClick(int nID)
{
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    int s = nID - BARMENUUPGRADEFARM_CMD_OPTION;
    if (s >= 0 && s < BARMENUUPGRADEFARM_NUM_OPTIONS)
        BarAdvisor().ForemanTalk(RefusalTopic(s));
    return true;
}

// The first obstacle found decides the topic, so the order of the tests is the order of
// importance. A negative nSlot asks about the farm as a whole: a slot is picked first and then
// explained as if it had been clicked.
const char* CBarMenuUpgradeFarm::RefusalTopic(int nSlot)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return "Worker_CantUpgradeFarm";
    if (nSlot < 0)
    {
        if (!pHouse->CanUpgradeAgain())
            return "Worker_FarmAlreadyAtMaxUpgrade";
        // The first slot the farm may take next.
        for (int s = 0; s < BARMENUUPGRADEFARM_NUM_OPTIONS && nSlot < 0; s++)
            if (!IsSlotActive(pHouse, s) && (s < 3 || pHouse->IsLandscaped()))
                nSlot = s;
        // No slot is left although the farm can go further. For example, slots 0 to 2 are active
        // and the farm is not landscaped, so slots 3 and up are passed over and landscaping is
        // what is missing.
        if (nSlot < 0)
            return "Worker_CantUpgradeFarmLandscape";
    }
    if (IsSlotActive(pHouse, nSlot))
        return "Worker_CantUpgradeFarmAlreadyDone";
    if (nSlot > 2 && !pHouse->IsLandscaped())
        return "Worker_CantUpgradeFarmLandscape";
    int w = 0, m = 0, sec = 0;
    if (!pPlot->GetUpgradeJobResources(nSlot, 0, w, m, sec))
        return "Worker_CantUpgradeFarm";
    return LackTopic(*pPlot, w, m, true, 0, "Worker_CantUpgradeFarm");
}

// ---- the plate

bool CBarMenuUpgradeFarm::RenderPlate()
{
    // The base plate and the house image go down first, as the text and picture of the chosen
    // plate are drawn over them. The button under the mouse picks that plate.
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    int nID = GetMouseID();
    if (nID == BARMENU_CMD_BACK)
        return RenderPlate_Back();
    int s = SlotOf(nID);
    if (s >= 0)
        return RenderPlate_Upgrade(s);
    return RenderPlate_Default();
}

// The argument is ignored: the 0 and the 99 that the plates pass give the same header.
bool CBarMenuUpgradeFarm::DrawHeaderText(int)
{
    // The options are upgrades of a farm that stands, and BACK leads to the
    // farm menu: both plates are headed as that menu is, by the farm's name.
    return BarMenu_DrawStateHeader(*this, "VIS_FARM_RUNDOWN", false, true);
}

bool CBarMenuUpgradeFarm::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(false);
}

bool CBarMenuUpgradeFarm::RenderPlate_Default()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderText(0);
    DrawDefaultPicture();
    DrawLineItemVkf_Money(1, "VIS_CONSTRUCT_FARM_14", pHouse->GetValue(0));
    DrawButtonTextVkf("VIS_FARM_CROPS_UPGRADE_DEFAULT");
    return true;
}

bool CBarMenuUpgradeFarm::RenderPlate_Back()
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    DrawHeaderText(99);
    DrawDefaultPicture();
    DrawBodyText("Click to go back to the previous menu.");
    return true;
}

// The header and the picture follow different rules. A slot already active still shows its
// upgrade's name, but over the farm's own picture, since the upgrade's picture also needs a slot
// that can still be taken.
bool CBarMenuUpgradeFarm::RenderPlate_Upgrade(int nSlot)
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    bool bOwned = IsPlayers(pHouse);
    CHouseUpgrade upgrade;
    int nID = HD_GetFarmUpgradeID(pHouse->GetModel(), nSlot);
    // An ID of 0 means the slot has no upgrade for this model, and Init is then not tried.
    bool bValid = nID != 0 && upgrade.Init(nID);
    if (bOwned && bValid)
    {
        char szName[kNameMax + 2];
        Vek_StrCopy(szName, sizeof(szName), upgrade.GetName());
        UpperIfEnglish(szName);
        char sz[kHeaderMax + 1];
        vkfsprintf(sz, "VIS_FARM_14", (const char*)szName);
        CBarMenuBase::DrawHeaderText(sz);
    }
    else
        DrawHeaderText(0);
    if (pHouse->CanUpgradeAgain() && bOwned && bValid && !IsSlotActive(pHouse, nSlot))
        DrawPicture("GAME_BAR_MENUS_PICTURES_UPGRADES", nID);
    else
        DrawDefaultPicture();
    // The name was copied into szName above, so nothing drawn needs this temporary upgrade any
    // longer. It is ended on both paths, whether Init ran or not.
    upgrade.Term();
    return CBarMenuFarm::DrawSlotPlate(*this, nSlot);
}
