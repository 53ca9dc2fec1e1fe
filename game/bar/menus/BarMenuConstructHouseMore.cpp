// The unused construct-more-houses menu: its buttons, plates and pictures.
#include <cstdio>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// Used for the back button, which is placed directly and therefore needs its own height.
const int kRowY = BARMENU_CENTER_Y - 14;
const int kFirstHouseCommand = BARMENUCONSTRUCTHOUSE_CMD_FIRST;
const int kLastHouseCommand = BARMENUCONSTRUCTHOUSE_CMD_FIRST + 5;
// One less than the first command, so that subtracting it gives models from 1: FIRST becomes 1 and
// FIRST + 5 becomes 6.
const int kCommandToModel = BARMENUCONSTRUCTHOUSE_CMD_FIRST - 1;
// No text key names it: the header of 98.
const int kMoreHousesHeader = 98;
const int kNameMax = 60;
const int kBodyBuffer = 404;

// Only two of the six house commands get a button in this menu, though OnCommand accepts the whole
// range.
const ConstructButton_struct s_aButtons[] = {
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST + 4, 5, "GAME_BAR_BUTTONS_VICTORIAN"},
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST + 5, 6, "GAME_BAR_BUTTONS_PALACE"},
};
// Runs parallel to s_aButtons, one x for each entry. The spacing is 70, and kBackX continues it:
// 428, 498, 568.
const int s_aButtonX[] = {428, 498};
const int kBackX = 568;

// Returns 0 for an ID that is not a house button, which RenderPlate reads as no model.
int ModelOfID(int nID)
{
    for (const ConstructButton_struct& b : s_aButtons)
        if (b.nCommand == nID)
            return b.nModel;
    return 0;
}

// Indexed by nCase in FormatModelBody: can start, both short, workers short, materials short,
// other reason. Each text must take the same arguments in the same order (name, worker count,
// mark, materials, mark), because one snprintf call serves them all.
const char* const s_apszBody[] = {
    "Click to start construction of the %s.\n\nREQUIREMENTS\nWorkers: %i%s\nMaterials: %s%s",
    "You can't construct the %s because you don't have enough resources.\n\nREQUIREMENTS\n"
    "Workers: %i%s\nMaterials: %s%s",
    "You can't construct the %s because you don't have enough available workers.\n\n"
    "REQUIREMENTS\nWorkers: %i%s\nMaterials: %s%s",
    "You can't construct the %s because you don't have enough materials.\n\nREQUIREMENTS\n"
    "Workers: %i%s\nMaterials: %s%s",
    "You can't construct the %s at this time.\n\nREQUIREMENTS\nWorkers: %i%s\nMaterials: %s%s",
};

} // namespace

int CBarMenuConstructHouseMore::GetTabType()
{
    return BARTAB_PLOT;
}

bool CBarMenuConstructHouseMore::AddGuiButtons()
{
    // Clearing first lets the row be rebuilt without leaving the earlier controls in place, and it
    // happens even when the checks below fail.
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse() || !GetGuiMgr())
        return false;
    // A house that cannot be started still gets its button, only disabled. If a button cannot be
    // made the method gives up before adding the rest.
    for (int i = 0; i < 2; ++i)
        if (!AddRowButton(s_aButtons[i].nCommand, s_aButtonX[i], s_aButtons[i].pszName,
                          !pPlot->CanStartConstructJob(s_aButtons[i].nModel), false))
            return false;
    // Made directly: no trim, and a cursor resting on it is not picked up.
    return AddSpriteButton(BARMENU_CMD_BACK, kBackX, kRowY, "GAME_BAR_BUTTONS_BACK",
                           VEKGUI_HOVERHILITE) != nullptr;
}

void CBarMenuConstructHouseMore::RemoveGuiButtons()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return;
    for (const ConstructButton_struct& b : s_aButtons)
        pGui->RemoveControl(b.nCommand);
    pGui->RemoveControl(BARMENU_CMD_BACK);
}

// Returns false only for commands that are not this menu's or when no plot is selected. A refused
// house command still returns true, because it has been dealt with.
bool CBarMenuConstructHouseMore::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    if (nCommand == BARMENU_CMD_BACK)
    {
        g_Bar.SetMenu(BARMENU_LOT, true);
        return true;
    }
    if (nCommand < kFirstHouseCommand || nCommand > kLastHouseCommand)
        return false;
    // For example, FIRST + 4 gives model 5. The menu moves on to the job only if the start
    // succeeds; otherwise it stays as it is.
    int nModel = nCommand - kCommandToModel;
    // A posted command keeps the buttons' rule: a model the level does not
    // offer yet is refused.
    if (pPlot->CanStartConstructJob(nModel) && pPlot->StartConstructJob(nModel))
        g_Bar.SetMenu(BARMENU_JOB, false);
    return true;
}

// ---- the plate

bool CBarMenuConstructHouseMore::RenderPlate()
{
    // The base plate goes first so that the header, picture and texts are drawn over it.
    CBarMenuBase::RenderPlate();
    int nID = GetMouseID();
    if (nID == BARMENU_CMD_BACK)
        return RenderPlate_Back();
    if (int nModel = ModelOfID(nID))
        return RenderPlate_Model(nModel);
    return RenderPlate_Default();
}

// Takes a house model or the special value 98, which must be tested before the data lookup because
// it is not meant as a model.
bool CBarMenuConstructHouseMore::DrawHeaderText(int nModel)
{
    if (nModel == kMoreHousesHeader)
        return DrawHeaderTextVkf("VIS_CONSTRUCT_HOUSE_18");
    const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    if (!p)
        return false;
    char szName[kNameMax + 1];
    // The name is copied so that upper-casing changes the local buffer and not the shared house
    // data.
    Vek_StrCopy(szName, sizeof(szName), p->szName);
    UpperIfEnglish(szName);
    char sz[256];
    std::snprintf(sz, sizeof(sz), "CONSTRUCT HOUSE: %s", szName);
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuConstructHouseMore::DrawFooterText(int nModel)
{
    const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    if (!p)
        return false;
    char szValue[32], szRent[32];
    Utils_FormatMoneyString(szValue, p->nValue);
    Utils_FormatMoneyString(szRent, p->nRent);
    char sz[256];
    if (nModel != HOUSEMODEL_LOT)
        std::snprintf(sz, sizeof(sz), "Value: %s\nRent: %s", szValue, szRent);
    else
        std::snprintf(sz, sizeof(sz), "Value: %s", szValue);
    return CBarMenuBase::DrawFooterText(sz, false);
}

// The model number completes the image set's name, so model 5 asks for the set ending in HOUSE5.
// Owner 0 is used when no house is selected.
bool CBarMenuConstructHouseMore::DrawPicture(int nModel)
{
    char szSet[64];
    std::snprintf(szSet, sizeof(szSet), "GAME_BAR_HOUSES_MODELS_HOUSE%d", nModel);
    CHouse* pHouse = GetSelectedHouse();
    return CBarMenuBase::DrawPicture(szSet, pHouse ? pHouse->GetOwner() : 0);
}

bool CBarMenuConstructHouseMore::RenderPlate_Default()
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    // Names the base class because this class's own DrawHeaderText takes a model, not a text.
    CBarMenuBase::DrawHeaderText("CONSTRUCT HOUSE");
    DrawFooterText(HOUSEMODEL_LOT);
    DrawPicture(HOUSEMODEL_LOT);
    DrawBodyText("Select a house to construct on this lot by clicking a button on the right.");
    return true;
}

bool CBarMenuConstructHouseMore::RenderPlate_Back()
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    DrawHeaderTextVkf("VIS_CONSTRUCT_HOUSE_20");
    DrawFooterText(HOUSEMODEL_LOT);
    DrawPicture(HOUSEMODEL_LOT);
    DrawBodyText("Click to go back to the previous menu.");
    return true;
}

// Writes the body text for a model into psz, cut to nSize if too long. Returns false with the
// buffer untouched when the plot, the model's data or the job's costs are not available.
bool CBarMenuConstructHouseMore::FormatModelBody(int nModel, char* psz, int nSize)
{
    CMapPlot* pPlot = GetSelectedPlot();
    const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    if (!pPlot || !p || !pPlot->GetConstructJobResources(nModel, nWorkers, nMaterials, nSeconds))
        return false;
    char szName[kNameMax + 1];
    Vek_StrCopy(szName, sizeof(szName), p->szName);
    char szMaterials[32];
    Utils_FormatNumberStringWithCommas(szMaterials, nMaterials, ",");
    bool bWorkersShort = g_Player.GetNumAvailableWorkers() < nWorkers;
    bool bMaterialsShort = g_Player.GetMaterials() < nMaterials;
    // Starts at 4, the text for a refusal that neither shortage explains. With 3 workers free, 5
    // needed and enough materials, the result is case 2 and the worker count is followed by (!).
    int nCase = 4;
    if (pPlot->CanStartConstructJob(nModel))
        nCase = 0;
    else if (bWorkersShort && bMaterialsShort)
        nCase = 1;
    else if (bWorkersShort)
        nCase = 2;
    else if (bMaterialsShort)
        nCase = 3;
    std::snprintf(psz, (size_t)nSize, s_apszBody[nCase], szName, nWorkers,
                  bWorkersShort ? " (!)" : "", szMaterials, bMaterialsShort ? " (!)" : "");
    return true;
}

bool CBarMenuConstructHouseMore::RenderPlate_Model(int nModel)
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    // The body is prepared before anything is drawn, so a failure leaves no half-filled plate of
    // header and picture.
    char sz[kBodyBuffer];
    if (!FormatModelBody(nModel, sz, sizeof(sz)))
        return false;
    DrawHeaderText(nModel);
    DrawFooterText(nModel);
    DrawPicture(nModel);
    DrawBodyText(sz);
    return true;
}
