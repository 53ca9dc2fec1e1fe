/*
 * Offers the one response that fits the selected plot's trouble, shows its cost and starts its
 * job. A table ties each command to a plot state, a button image and texts; buttons, plates and
 * the foreman's talk are looked up there, while permission, cost and start are switches over the
 * same commands. A new response therefore needs a table row and a case in each switch. The class
 * keeps no state: each method that needs the plot or house fetches the current selection again and
 * gives up without it.
 */
#include "game/bar/menus/BarMenuRespond.h"

#include <cstdio>

#include "cpp/UtilsText.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kFirstX = BARMENU_CENTER_X + 113;
const int kStep = 84;
const int kNameMax = 63;
const int kHeaderMax = 127;

// One row per response. pszTalk is spoken when the disabled button is clicked; pszCan and pszCant
// are the button line of the plate, chosen by money.
struct Response
{
    int nCommand;
    int nState;
    const char* pszImage;
    const char* pszTalk;
    const char* pszCan;
    const char* pszCant;
};

// In the order the plot's state is tested.
const Response kResponses[] = {
    {BARMENURESPOND_CMD_WATER, PLOTSTATE_SMOKING, "GAME_BAR_BUTTONS_RESPONDWATER",
     "Worker_CantRespondWater", "VIS_RESPOND_WATER_CAN", "VIS_RESPOND_WATER_CANT"},
    {BARMENURESPOND_CMD_UTILITY, PLOTSTATE_ROWDY, "GAME_BAR_BUTTONS_RESPONDUTILITYCO",
     "Worker_CantRespondUtility", "VIS_RESPOND_WELL_CAN", "VIS_RESPOND_WELL_CANT"},
    {BARMENURESPOND_CMD_MEDIC, PLOTSTATE_EMERGENCY, "GAME_BAR_BUTTONS_RESPONDMEDIC",
     "Worker_CantRespondMedic", "VIS_RESPOND_MEDIC_CAN", "VIS_RESPOND_MEDIC_CANT"},
};

// Gives null for a command outside the table, which callers must check before using the row.
const Response* ByCommand(int nCommand)
{
    for (const Response& r : kResponses)
        if (r.nCommand == nCommand)
            return &r;
    return nullptr;
}

// Decides whether the button is enabled. An unknown command counts as not startable.
bool CanStart(const CMapPlot* pPlot, int nCommand)
{
    switch (nCommand)
    {
    case BARMENURESPOND_CMD_WATER: return pPlot->CanStartRespondWaterJob();
    case BARMENURESPOND_CMD_UTILITY: return pPlot->CanStartRespondUtilityJob();
    case BARMENURESPOND_CMD_MEDIC: return pPlot->CanStartRespondMedicJob();
    default: return false;
    }
}

// The plot fills in both money and time, but only the money is used here. An unknown command costs
// 0.
int Cost(const CMapPlot* pPlot, int nCommand)
{
    int nMoney = 0, nSeconds = 0;
    switch (nCommand)
    {
    case BARMENURESPOND_CMD_WATER: pPlot->GetRespondWaterJobResources(nMoney, nSeconds); break;
    case BARMENURESPOND_CMD_UTILITY: pPlot->GetRespondUtilityJobResources(nMoney, nSeconds); break;
    case BARMENURESPOND_CMD_MEDIC: pPlot->GetRespondMedicJobResources(nMoney, nSeconds); break;
    default: break;
    }
    return nMoney;
}

} // namespace

const char* CBarMenuRespond::GetRezDir()
{
    return "GAME_BAR_MENUS_RESPOND";
}

int CBarMenuRespond::GetTabType()
{
    return BARTAB_PLOT;
}

bool CBarMenuRespond::AddGuiButtons()
{
    // Clears earlier buttons first, so calling this again does not add a second control with the
    // same command. The old ones are gone even when the method then returns false.
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse() || !GetGuiMgr())
        return false;
    int x = kFirstX;
    // The rows name different states, so a plot matches at most one and its button sits at
    // kFirstX. The step would count only if rows shared a state.
    for (const Response& r : kResponses)
        if (pPlot->GetState() == r.nState)
        {
            AddRowButton(r.nCommand, x, r.pszImage, !CanStart(pPlot, r.nCommand));
            x += kStep;
        }
    return true;
}

void CBarMenuRespond::RemoveGuiButtons()
{
    if (CVekGuiMgr* pGui = GetGuiMgr())
        for (const Response& r : kResponses)
            pGui->RemoveControl(r.nCommand);
}

bool CBarMenuRespond::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    switch (nCommand)
    {
    case BARMENURESPOND_CMD_WATER: pPlot->StartRespondWaterJob(); break;
    case BARMENURESPOND_CMD_UTILITY: pPlot->StartRespondUtilityJob(); break;
    case BARMENURESPOND_CMD_MEDIC: pPlot->StartRespondMedicJob(); break;
    default: return false;
    }
    // Comes after the start, so the plot's next menu is chosen with the job already requested.
    // Foreign commands have returned false above and leave the menu alone.
    g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

bool CBarMenuRespond::OnDisabledButtonClick(int nID)
{
    // No tutorial exception: the foreman explains in a tutorial too.
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    if (const Response* r = ByCommand(nID))
        BarAdvisor().ForemanTalk(r->pszTalk);
    // The click counts as handled even if the id belongs to no response; only a missing plot or
    // house gives false.
    return true;
}

// ---- the plates

bool CBarMenuRespond::DrawHeaderText()
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    char szName[kNameMax + 1];
    Vek_StrCopy(szName, sizeof(szName), pHouse->GetName());
    char szState[kNameMax + 1];
    Vek_StrCopy(szState, sizeof(szState), pPlot->GetStateName());
    char sz[2 * kNameMax + 8];
    std::snprintf(sz, sizeof(sz), "%s (%s)", szName, szState);
    // Two full names of 63 characters with " (" and ")" make 129, which fits the buffer of 134.
    // This cuts the line to 127, dropping the last letter of the state and the bracket; a shorter
    // line is unchanged.
    sz[kHeaderMax] = 0;
    UpperIfEnglish(sz);
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuRespond::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(true);
}

bool CBarMenuRespond::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    // The control under the mouse selects the plate. With none of the three there, the plate
    // follows the plot's state, so the player sees the cost without hovering.
    switch (GetMouseID())
    {
    case BARMENURESPOND_CMD_WATER: return RenderPlate_RespondWater();
    case BARMENURESPOND_CMD_UTILITY: return RenderPlate_RespondUtility();
    case BARMENURESPOND_CMD_MEDIC: return RenderPlate_RespondMedic();
    default: return RenderPlate_Default();
    }
}

bool CBarMenuRespond::RenderPlate_Default()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse())
        return false;
    // A plot in none of the three states gets no response plate, yet the result is still true.
    for (const Response& r : kResponses)
        if (pPlot->GetState() == r.nState)
            return RenderPlate_Respond(r.nCommand);
    return true;
}

bool CBarMenuRespond::RenderPlate_RespondWater()
{
    return RenderPlate_Respond(BARMENURESPOND_CMD_WATER);
}

bool CBarMenuRespond::RenderPlate_RespondUtility()
{
    return RenderPlate_Respond(BARMENURESPOND_CMD_UTILITY);
}

bool CBarMenuRespond::RenderPlate_RespondMedic()
{
    return RenderPlate_Respond(BARMENURESPOND_CMD_MEDIC);
}

bool CBarMenuRespond::RenderPlate_Respond(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    const Response* r = ByCommand(nCommand);
    if (!pPlot || !pHouse || !r)
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    // Rent and value as they stand once the crew is done, as the crew's own
    // plate shows them: until then the house pays no rent at all.
    const int nAdjust = pPlot->GetTroubleAppealLoss();
    int nLine = 1;
    switch (pHouse->GetType())
    {
    case HOUSETYPE_HOUSE:
        DrawLineItemVkf_Money(nLine++, "VIS_GENERAL_RENTAL_INCOME", pHouse->GetRent(nAdjust));
        DrawLineItemVkf_Money(nLine++, "VIS_GENERAL_HOUSE_VALUE", pHouse->GetValue(nAdjust));
        break;
    case HOUSETYPE_FARM:
        DrawLineItemVkf_Money(nLine++, "VIS_GENERAL_FARM_VALUE", pHouse->GetValue(nAdjust));
        break;
    default: break;
    }
    int nCost = Cost(pPlot, nCommand);
    // Looks at money alone, and having exactly the cost is enough. The button itself is enabled by
    // CanStart, which asks the plot.
    bool bMoney = g_Player.GetMoney() >= nCost;
    DrawLineItem_Cost(nLine, nCost, bMoney);
    DrawButtonTextVkf(bMoney ? r->pszCan : r->pszCant);
    return true;
}
