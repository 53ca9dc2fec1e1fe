/*
 * Builds and runs a row of model buttons for an empty lot, driven by the table that MenuKind
 * returns and by the virtual rules a derived menu overrides. AddGuiButtons lays out the row,
 * RenderPlate describes whatever is under the mouse, and OnCommand starts the construction.
 * Commands double as control ids, so GetModelOfCommand turns either a click or a hover into a
 * model. Whether a model may be built is tested when the row is made and again when its command
 * arrives, because workers, materials or the lot can change in between.
 */
#include "game/bar/menus/BarMenuConstruct.h"

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarRadius.h"
#include "game/bar/BarTab.h"
#include "game/levels/LevelMgr.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kTextBuffer = 256;
const int kNameMax = 60;
// Larger than kNameMax, so the header's copy of a name is not cut a second time.
const int kHeaderNameMax = 64;

// The display name of a model from its record, at most 60 characters.
bool ModelName(int nModel, char (&sz)[kNameMax + 1])
{
    const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    if (!p)
        return false;
    Vek_StrCopy(sz, sizeof(sz), p->szName);
    return true;
}

} // namespace

int CBarMenuConstruct::GetTabType()
{
    return BARTAB_PLOT;
}

bool CBarMenuConstruct::IsModelAvailable(int nModel)
{
    return RD_IsModelAvailableOnLevel(nModel, g_Level.Chosen.nLevel, g_Level.Chosen.nMode,
                                      g_Level.Chosen.nTrack);
}

// Searches the whole table, including buttons that are not shown; IsModelEnabled rejects those
// later. Since 0 means no button, a table entry with model 0 would be taken for no match.
int CBarMenuConstruct::GetModelOfCommand(int nCommand) const
{
    const ConstructMenu_struct& s = MenuKind();
    for (int i = 0; i < s.nNumButtons; ++i)
        if (s.pButtons[i].nCommand == nCommand)
            return s.pButtons[i].nModel;
    return 0;
}

// Must agree with the test in AddGuiButtons, which greys a button by the same conditions. A model
// without an entry in the table is refused.
bool CBarMenuConstruct::IsModelEnabled(int nModel) const
{
    const ConstructMenu_struct& s = MenuKind();
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    for (int i = 0; i < s.nNumButtons; ++i)
        if (s.pButtons[i].nModel == nModel)
            return IsButtonShown(s.pButtons[i]) && pPlot->CanStartConstructJob(nModel) &&
                   !IsModelLocked(nModel) && !IsExtraDisabled(nModel);
    return false;
}

// ---- buttons

bool CBarMenuConstruct::AddGuiButtons()
{
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse() || !GetGuiMgr())
        return false;
    const ConstructMenu_struct& s = MenuKind();
    // x moves on only after a button is placed, so a hidden one leaves no gap. With a first x of
    // 100, a step of 50 and the second of three buttons hidden, the models stand at 100 and 150
    // and the back button at 200 less nBackShift.
    int x = GetFirstX();
    for (int i = 0; i < s.nNumButtons; ++i)
    {
        const ConstructButton_struct& b = s.pButtons[i];
        if (!IsButtonShown(b))
            continue;
        bool bLocked = IsModelLocked(b.nModel);
        char szImage[64];
        // A locked model has its own image, the normal name with "_LOCKED" added, and is also
        // disabled below.
        std::snprintf(szImage, sizeof(szImage), "GAME_BAR_BUTTONS_%s%s", b.pszName,
                      bLocked ? "_LOCKED" : "");
        bool bDisabled =
            !pPlot->CanStartConstructJob(b.nModel) || bLocked || IsExtraDisabled(b.nModel);
        AddRowButton(b.nCommand, x, szImage, bDisabled);
        x += s.nStep;
    }
    if (HasBackButton())
        AddRowButton(BARMENU_CMD_BACK, x - s.nBackShift, "GAME_BAR_BUTTONS_BACK", false);
    return true;
}

void CBarMenuConstruct::RemoveGuiButtons()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return;
    // Goes through the whole table without asking IsButtonShown or HasBackButton, so a button made
    // earlier is removed even if its rule has changed since.
    const ConstructMenu_struct& s = MenuKind();
    for (int i = 0; i < s.nNumButtons; ++i)
        pGui->RemoveControl(s.pButtons[i].nCommand);
    pGui->RemoveControl(BARMENU_CMD_BACK);
}

// ---- commands

bool CBarMenuConstruct::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    // Done before the command is examined, so going back or a refused model takes the radius down
    // as well.
    if (MenuKind().bClickEndsRadius)
        BarRadius().Deactivate();
    if (nCommand == BARMENU_CMD_BACK)
    {
        g_Bar.SetMenu(BARMENU_LOT, true);
        return true;
    }
    int nModel = GetModelOfCommand(nCommand);
    // Not one of this menu's buttons: false reports the command as unhandled, whereas a refused
    // model below returns true.
    if (nModel == HOUSEMODEL_LOT)
        return false;
    // The button's rule holds for a posted command too: a locked model, a
    // second park of a model or a model without its button is refused.
    if (!IsModelEnabled(nModel))
        return true;
    // The switch deletes this menu: nothing of it is touched after.
    if (pPlot->StartConstructJob(nModel))
        g_Bar.SetMenu(BARMENU_JOB, false);
    return true;
}

// Redraws the plate first, since its content depends on the control under the mouse. The radius
// then shows only for a model with a non-zero appeal; moving to the back button or off the buttons
// takes it down.
bool CBarMenuConstruct::OnButtonHoverChange(int nID)
{
    Draw();
    if (!MenuKind().bRadius)
        return true;
    int nModel = GetModelOfCommand(nID);
    CMapPlot* pPlot = GetSelectedPlot();
    if (nModel && CMapMgr::GetAppealForModel(nModel) != 0 && pPlot)
    {
        BarRadius().ActivateCenterPlot(pPlot, BARRADIUS_KIND_HOVER);
        BarRadius().SetHoverModel(nModel);
    }
    else
        BarRadius().Deactivate();
    return true;
}

// Looks for the reason in order: locked by the level first, then the menu's general topic when
// there is no plot, the menu itself disables the model or its needs cannot be read. Only after
// that do the workers and materials needed go to LackTopic to choose the topic.
bool CBarMenuConstruct::SayDisabled(int nModel)
{
    const ConstructMenu_struct& s = MenuKind();
    if (IsModelLocked(nModel))
        return BarAdvisor().ForemanTalk(s.pszTopicLocked);
    CMapPlot* pPlot = GetSelectedPlot();
    int w = 0, m = 0, sec = 0;
    if (!pPlot || IsExtraDisabled(nModel) || !pPlot->GetConstructJobResources(nModel, w, m, sec))
        return BarAdvisor().ForemanTalk(s.pszTopic);
    return BarAdvisor().ForemanTalk(LackTopic(*pPlot, w, m, false, 0, s.pszTopic));
}

bool CBarMenuConstruct::OnDisabledButtonClick(int nID)
{
    // While a tutorial script runs the click is swallowed, so the foreman does not speak over it.
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    if (int nModel = GetModelOfCommand(nID))
        SayDisabled(nModel);
    return true;
}

// ---- the plate

int CBarMenuConstruct::GetOwnerFrame()
{
    // The owner's number serves directly as the frame of the picture set; 0 is used without a
    // house.
    CHouse* pHouse = GetSelectedHouse();
    return pHouse ? pHouse->GetOwner() : 0;
}

bool CBarMenuConstruct::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    int nID = GetMouseID();
    if (nID == BARMENU_CMD_BACK)
        return RenderPlate_Back();
    // Any id that is neither the back button nor a model, including none at all, ends in
    // RenderPlate_Other, which draws the default plate unless a derived menu overrides it.
    if (int nModel = GetModelOfCommand(nID))
        return RenderPlate_Model(nModel);
    return RenderPlate_Other(nID);
}

bool CBarMenuConstruct::DrawHeaderText(int nModel)
{
    char szName[kNameMax + 1];
    if (!ModelName(nModel, szName))
        return false;
    char szUpper[kHeaderNameMax + 1];
    Vek_StrCopy(szUpper, sizeof(szUpper), szName);
    UpperIfEnglish(szUpper);
    char sz[kTextBuffer];
    vkfsprintf(sz, MenuKind().pszModelHeader, (const char*)szUpper);
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuConstruct::DrawPicture(int nModel)
{
    char szSet[64];
    // Model 12, for instance, reads the set "GAME_BAR_HOUSES_MODELS_HOUSE12"; model 0 gives the
    // lot's own picture.
    std::snprintf(szSet, sizeof(szSet), "GAME_BAR_HOUSES_MODELS_HOUSE%d", nModel);
    return CBarMenuBase::DrawPicture(szSet, GetOwnerFrame());
}

// Shared by the default and back plates, which differ only in their text keys. The money row is
// the value of what stands on the lot now, not of a model.
bool CBarMenuConstruct::RenderPlate_Lot(const char* pszHeader, const char* pszRow,
                                        const char* pszStatus)
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderTextVkf(pszHeader);
    DrawPicture(0);
    DrawLineItemVkf_Money(1, pszRow, pHouse->GetValue(0));
    char sz[kTextBuffer];
    vkfsprintf(sz, pszStatus);
    DrawButtonText(sz);
    return true;
}

bool CBarMenuConstruct::RenderPlate_Default()
{
    const ConstructMenu_struct& s = MenuKind();
    return RenderPlate_Lot(s.pszDefaultHeader, s.pszDefaultRow, s.pszDefaultStatus);
}

bool CBarMenuConstruct::RenderPlate_Back()
{
    const ConstructMenu_struct& s = MenuKind();
    return RenderPlate_Lot(s.pszBackHeader, s.pszBackRow, s.pszBackStatus);
}

bool CBarMenuConstruct::RenderPlate_Model(int nModel)
{
    CMapPlot* pPlot = GetSelectedPlot();
    char szName[kNameMax + 1];
    if (!pPlot || !GetSelectedHouse() || !ModelName(nModel, szName))
        return false;
    const ConstructMenu_struct& s = MenuKind();
    DrawHeaderText(nModel);
    DrawPicture(nModel);
    const char* pszUnique = GetUniqueStatus(nModel);
    // A unique status overrides the plot's answer, so a model the plot would accept still shows as
    // not buildable.
    bool bCan = pPlot->CanStartConstructJob(nModel) && !pszUnique;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    if (!pPlot->GetConstructJobResources(nModel, nWorkers, nMaterials, nSeconds))
        return false;
    // Having exactly the number needed is enough; only fewer counts as short.
    bool bWorkersShort = g_Player.GetNumAvailableWorkers() < nWorkers;
    bool bMaterialsShort = g_Player.GetMaterials() < nMaterials;
    bool bLocked = IsModelLocked(nModel);
    // Rows are numbered as they are drawn, so a menu without a rent row moves up by one:
    // DrawExtraRows starts at row 5 with rent and at row 4 without.
    int nRow = 1;
    int nIndex = pPlot->GetPlotIndex();
    if (s.pszRentRow)
        DrawLineItemVkf_Money(nRow++, s.pszRentRow, HD_GetRentForModel(nIndex, nModel, 0));
    DrawLineItemVkf_Money(nRow++, s.pszValueRow, HD_GetValueForModel(nIndex, nModel));
    DrawLineItem_Workers(nRow++, nWorkers, !bWorkersShort);
    DrawLineItem_Materials(nRow++, nMaterials, !bMaterialsShort);
    DrawExtraRows(nModel, nRow);
    // Starts from the catch-all status. For a model that cannot start, a lock outranks a unique
    // status, which outranks shortages, and both short must be tested before either alone: needing
    // 10 workers with 8 free and enough materials gives entry 3.
    const char* pszStatus = s.apszStatus[5];
    if (bCan)
        pszStatus = s.apszStatus[0];
    else if (bLocked)
        pszStatus = s.apszStatus[1];
    else if (pszUnique)
        pszStatus = pszUnique;
    else if (bWorkersShort && bMaterialsShort)
        pszStatus = s.apszStatus[2];
    else if (bWorkersShort)
        pszStatus = s.apszStatus[3];
    else if (bMaterialsShort)
        pszStatus = s.apszStatus[4];
    char sz[kTextBuffer];
    vkfsprintf(sz, pszStatus, (const char*)szName);
    DrawButtonText(sz);
    return true;
}

bool CBarMenuConstruct::DrawFooterText(int nModel)
{
    const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    if (!p)
        return false;
    char szMoney[32];
    // This is the value in the model's record; the plate's value row instead comes from
    // HD_GetValueForModel, which also takes the plot's index.
    Utils_FormatMoneyString(szMoney, p->nValue);
    char sz[kTextBuffer];
    vkfsprintf(sz, "VIS_CONSTRUCT_BUILDING_12", (const char*)szMoney);
    return CBarMenuBase::DrawFooterText(sz, false);
}
