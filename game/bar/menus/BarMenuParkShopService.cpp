/*
 * Runs three plot menus from one base class that reads a constant table for each kind, while small
 * subclasses supply the description keys and the money meter. The base builds its button row from
 * the plot's state, starts a demolition or the extra job on a command, and then has the map
 * manager choose the plot's menu again. Drawing goes from RenderPlate to one of three plates
 * according to the control under the cursor, and those plates count on DrawCommon having checked
 * the selection. The selected plot and house are fetched again in each method rather than stored.
 */
#include "game/bar/menus/BarMenuParkShopService.h"

#include <cstdio>

#include "cpp/UtilsText.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/menus/BarMenuBuilding.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// Distance between neighbouring buttons. When the extra button shows, each of the pair moves half
// of it, 42, away from kAloneX, so the pair stays centred where a single button would stand.
const int kStep = 84;
const int kAloneX = BARMENU_CENTER_X + 113;
const int kBodyMax = 256;
// The help-wanted text is read whole up to this.
const int kHelpWantedMax = 250;

// The three tables are filled by position, in the order of StructureMenu_struct's fields, so a
// field added there needs its value at the same place in each. They must outlive the menus, which
// keep a reference and no copy.
const StructureMenu_struct kPark = {"GAME_BAR_MENUS_PARK",
                                    "VIS_PARK_",
                                    BARMENUPARK_CMD_DEMOLISH,
                                    "Worker_CantDemolishPark",
                                    BARMENUPARK_CMD_CLEAN,
                                    PLOTSTATE_PARKDIRTY,
                                    "GAME_BAR_BUTTONS_CLEAN",
                                    "Worker_CantCleanPark",
                                    3,
                                    0};
const StructureMenu_struct kShop = {"GAME_BAR_MENUS_SHOP",
                                    "VIS_SHOP_",
                                    BARMENUSHOP_CMD_DEMOLISH,
                                    "Worker_CantDemolishShop",
                                    BARMENUSHOP_CMD_ASSIGN,
                                    PLOTSTATE_HELPWANTED,
                                    "GAME_BAR_BUTTONS_ASSIGN",
                                    "Worker_CantAssignWorkerToShop",
                                    2,
                                    56};
// A service has no extra job. The 0 in nExtra stops each branch before it reads the state, image
// or talk topic, which is why those can be -1 and null.
const StructureMenu_struct kService = {"GAME_BAR_MENUS_SERVICE",
                                       "VIS_SERVICE_",
                                       BARMENUSERVICE_CMD_DEMOLISH,
                                       "Worker_CantDemolishService",
                                       0,
                                       -1,
                                       nullptr,
                                       nullptr,
                                       2,
                                       56};

// Ties a house model to the key of its description. The search stops at the null key and not at
// model 0, so each table needs its closing row.
struct BodyKey
{
    int nModel;
    const char* pszKey;
};

const BodyKey kParkKeys[] = {
    {23, "VIS_PARK_DESC_KID"},     {24, "VIS_PARK_DESC_PICNIC"}, {25, "VIS_PARK_DESC_ZEN"},
    {26, "VIS_PARK_DESC_FORMAL"},  {33, "VIS_PARK_DESC_PUB"},    {34, "VIS_PARK_DESC_GARDENSPACE"},
    {35, "VIS_PARK_DESC_THEATRE"}, {36, "VIS_PARK_DESC_ABBEY"},  {0, nullptr}};
const BodyKey kShopKeys[] = {{27, "VIS_SHOP_DESC_COFFEE"},
                             {28, "VIS_SHOP_DESC_FLORIST"},
                             {29, "VIS_SHOP_DESC_BOOKSTORE"},
                             {30, "VIS_SHOP_DESC_CAFE"},
                             {0, nullptr}};
const BodyKey kServiceKeys[] = {{12, "VIS_SERVICE_DESC_WINDMILL"},
                                {18, "VIS_SERVICE_DESC_MARKETPLACE"},
                                {31, "VIS_SERVICE_DESC_WELL"},
                                {32, "VIS_SERVICE_DESC_APOTHECARY"},
                                {41, "VIS_SERVICE_DESC_BLACKSMITH"},
                                {44, "VIS_SERVICE_DESC_CARPENTER"},
                                {0, nullptr}};

// Empties the buffer before searching, so a model missing from the table gives false and an empty
// string. Model 28 in the shop's table, for example, stops at the second row and writes the text
// of VIS_SHOP_DESC_FLORIST.
bool FillFrom(const BodyKey* pKeys, char* psz, int nSize, int nModel)
{
    if (!psz || nSize <= 0)
        return false;
    psz[0] = 0;
    for (const BodyKey* p = pKeys; p->pszKey; ++p)
        if (p->nModel == nModel)
        {
            vkfsnprintf(psz, (size_t)nSize, p->pszKey);
            return true;
        }
    return false;
}

// Exactly enough workers is no lack: a job for 3 with 3 available gives false, with 2 available
// true.
bool LacksWorkers(int nWorkers)
{
    return g_Player.GetNumAvailableWorkers() < nWorkers;
}

} // namespace

// ---- the pattern

int CBarMenuStructure::GetTabType()
{
    return BARTAB_PLOT;
}

// Builds the key in the menu's own buffer, so the park's Key(20) is "VIS_PARK_20". The next call
// overwrites it: use the pointer at once and don't hold two keys together.
const char* CBarMenuStructure::Key(int n)
{
    std::snprintf(m_szKey, sizeof(m_szKey), "%s%i", m_Kind.pszPrefix, n);
    return m_szKey;
}

// The test of nExtra comes first, so a menu without an extra job says no whatever state its plot
// is in.
bool CBarMenuStructure::HasExtra()
{
    CMapPlot* pPlot = GetSelectedPlot();
    return m_Kind.nExtra && pPlot && pPlot->GetState() == m_Kind.nExtraState;
}

// Tells the job by the table's command. The return value says whether the job's resources were
// found, while bCan says whether it may start now; callers use them separately. Both outputs are
// cleared first, so they are defined even when it returns false.
bool CBarMenuStructure::GetExtraJob(int& nWorkers, bool& bCan)
{
    CMapPlot* pPlot = GetSelectedPlot();
    int nSeconds = 0;
    nWorkers = 0;
    bCan = false;
    if (!pPlot)
        return false;
    if (m_Kind.nExtra == BARMENUPARK_CMD_CLEAN)
    {
        bCan = pPlot->CanStartCleanJob();
        return pPlot->GetCleanJobResources(nWorkers, nSeconds);
    }
    if (m_Kind.nExtra == BARMENUSHOP_CMD_ASSIGN)
    {
        bCan = pPlot->CanStartAssignJob();
        return pPlot->GetAssignJobResources(nWorkers, nSeconds);
    }
    return false;
}

// Clears the old row first, because the extra button may have to come or go with the plot's state.
// If the selection is gone, it returns false with the row already empty.
bool CBarMenuStructure::AddGuiButtons()
{
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse() || !GetGuiMgr())
        return false;
    int x = kAloneX;
    if (HasExtra())
    {
        int nWorkers = 0;
        bool bCan = false;
        GetExtraJob(nWorkers, bCan);
        AddRowButton(m_Kind.nExtra, kAloneX - kStep / 2, m_Kind.pszExtraImage, !bCan, false);
        x = kAloneX + kStep / 2;
    }
    AddRowButton(m_Kind.nDemolish, x, "GAME_BAR_BUTTONS_DEMOLISH", !pPlot->CanStartDemolishJob(),
                 false);
    return true;
}

// Removes the extra button without asking HasExtra: the plot may have left the state that showed
// it since the row was built.
void CBarMenuStructure::RemoveGuiButtons()
{
    if (CVekGuiMgr* pGui = GetGuiMgr())
    {
        pGui->RemoveControl(m_Kind.nDemolish);
        if (m_Kind.nExtra)
            pGui->RemoveControl(m_Kind.nExtra);
    }
}

void CBarMenuStructure::RemoveSprites()
{
    BarMenu_RemoveMoneyMeter();
}

// The extra commands must also match this menu's table, so a park's menu refuses the shop's assign
// command. The menu is chosen again whether or not the job did start, since the start's result
// isn't looked at.
bool CBarMenuStructure::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse())
        return false;
    if (nCommand == m_Kind.nDemolish)
        BarMenu_StartDemolition(pPlot);
    else if (nCommand == BARMENUPARK_CMD_CLEAN && m_Kind.nExtra == nCommand)
        pPlot->StartCleanJob();
    else if (nCommand == BARMENUSHOP_CMD_ASSIGN && m_Kind.nExtra == nCommand)
        pPlot->StartAssignJob();
    else
        return false;
    g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

// While a tutorial script runs, the click counts as handled and the foreman stays silent, so he
// doesn't talk over the script.
bool CBarMenuStructure::OnDisabledButtonClick(int nID)
{
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse())
        return false;
    int nWorkers = 0;
    bool bCan = false;
    // GetExtraJob stands in the condition so that nWorkers is filled before LackTopic reads it.
    // Without known resources the menu's plain topic is used.
    if (nID == m_Kind.nDemolish)
        BarAdvisor().ForemanTalk(DemolishLackTopic(*pPlot, m_Kind.pszDemolishTalk));
    else if (m_Kind.nExtra && nID == m_Kind.nExtra)
        BarAdvisor().ForemanTalk(GetExtraJob(nWorkers, bCan)
                                     ? LackTopic(*pPlot, nWorkers, 0, false, 0, m_Kind.pszExtraTalk)
                                     : m_Kind.pszExtraTalk);
    return true;
}

// ---- the plates

bool CBarMenuStructure::DrawHeaderText()
{
    return BarMenu_DrawNameHeader(*this);
}

bool CBarMenuStructure::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(true);
}

// Guards the plates: after true they use the plot and house pointers without checking them again.
bool CBarMenuStructure::DrawCommon()
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    return true;
}

// The common background and picture go first, since the chosen plate draws over them. The nExtra
// test keeps a control number of 0 from matching a menu that has no extra button.
bool CBarMenuStructure::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    int nID = GetMouseID();
    if (nID == m_Kind.nDemolish)
        return RenderPlate_Demolish();
    if (m_Kind.nExtra && nID == m_Kind.nExtra)
        return RenderPlate_Extra();
    return RenderPlate_Default();
}

bool CBarMenuStructure::RenderPlate_Default()
{
    if (!DrawCommon())
        return false;
    CHouse* pHouse = GetSelectedHouse();
    DrawLineItemVkf_Money(1, Key(20), pHouse->GetValue(0));
    char sz[kBodyMax];
    // The description is left out for a model without one; the value line and the hint are still
    // drawn.
    if (FillBodyText(sz, sizeof(sz), pHouse->GetModel()))
        DrawLineItem_Pagragraph(m_Kind.nBodyLine, sz, m_Kind.nBodyWidth, BarMenu_ParagraphBottom());
    DrawButtonTextVkf(Key(1));
    return true;
}

bool CBarMenuStructure::RenderPlate_Demolish()
{
    if (!DrawCommon())
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    DrawLineItemVkf_Money(1, Key(21), pHouse->GetValue(0));
    int nWorkers = 0, nSeconds = 0;
    pPlot->GetDemolishJobResources(nWorkers, nSeconds);
    bool bLack = LacksWorkers(nWorkers);
    // The workers line appears just for the player's own structure, but the hint below depends on
    // the lack either way: text 2 when workers are short, 3 when they suffice.
    if (IsPlayers(pHouse))
        DrawLineItem_Workers(2, nWorkers, !bLack);
    DrawButtonTextVkf(Key(bLack ? 2 : 3));
    return true;
}

// Texts 5 and 6 are the extra job's pair. A shop that needs 2 workers with 1 available gets
// "VIS_SHOP_6", with 2 available "VIS_SHOP_5".
bool CBarMenuStructure::RenderPlate_Extra()
{
    if (!DrawCommon())
        return false;
    DrawLineItemVkf_Money(1, Key(21), GetSelectedHouse()->GetValue(0));
    int nWorkers = 0;
    bool bCan = false;
    GetExtraJob(nWorkers, bCan);
    bool bLack = LacksWorkers(nWorkers);
    DrawLineItem_Workers(2, nWorkers, !bLack);
    DrawButtonTextVkf(Key(bLack ? 6 : 5));
    return true;
}

// ---- the park

CBarMenuPark::CBarMenuPark() : CBarMenuStructure(kPark) {}

// Adds no sprite; the result just tells whether a plot and house are selected.
bool CBarMenuPark::AddSprites()
{
    return GetSelectedPlot() && GetSelectedHouse();
}

bool CBarMenuPark::FillBodyText(char* psz, int nSize, int nModel)
{
    return FillFrom(kParkKeys, psz, nSize, nModel);
}

// ---- the shop

CBarMenuShop::CBarMenuShop() : CBarMenuStructure(kShop) {}

bool CBarMenuShop::AddSprites()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse())
        return false;
    return BarMenu_AddMoneyMeter(pPlot, GetMouseID() == BARMENUSHOP_CMD_DEMOLISH);
}

bool CBarMenuShop::FillBodyText(char* psz, int nSize, int nModel)
{
    return FillFrom(kShopKeys, psz, nSize, nModel);
}

// The type is checked because the selection may have moved to another kind of house while this
// menu is still up; the meter is then left as it is.
void CBarMenuShop::ShowProfitMeterSprite()
{
    CHouse* pHouse = GetSelectedHouse();
    if (pHouse && pHouse->GetType() == HOUSETYPE_SHOP)
        BarMenu_ShowMoneyMeter(true);
}

void CBarMenuShop::HideProfitMeterSprite()
{
    CHouse* pHouse = GetSelectedHouse();
    if (pHouse && pHouse->GetType() == HOUSETYPE_SHOP)
        BarMenu_ShowMoneyMeter(false);
}

// Settles the meter on each draw, because the cursor and the plot's state can change in between.
// The base then picks the plate and reaches this class's default plate through the virtual call.
bool CBarMenuShop::RenderPlate()
{
    CMapPlot* pPlot = GetSelectedPlot();
    int nID = GetMouseID();
    // The meter shows only on the default plate of a shop not wanting help.
    if (pPlot && GetSelectedHouse())
    {
        if (nID == BARMENUSHOP_CMD_DEMOLISH || nID == BARMENUSHOP_CMD_ASSIGN ||
            pPlot->GetState() == PLOTSTATE_HELPWANTED)
            HideProfitMeterSprite();
        else
            ShowProfitMeterSprite();
    }
    return CBarMenuStructure::RenderPlate();
}

bool CBarMenuShop::RenderPlate_Default()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || pPlot->GetState() != PLOTSTATE_HELPWANTED)
        return CBarMenuStructure::RenderPlate_Default();
    if (!DrawCommon())
        return false;
    DrawLineItemVkf_Money(1, Key(20), GetSelectedHouse()->GetValue(0));
    char sz[kHelpWantedMax];
    VekInfoLoadString("VIS_SHOP_23", sz, sizeof(sz), "");
    DrawLineItem_Pagragraph(3, sz, kShop.nBodyWidth, BarMenu_ParagraphBottom());
    DrawButtonTextVkf(Key(1));
    return true;
}

// ---- the service

CBarMenuService::CBarMenuService() : CBarMenuStructure(kService) {}

// Models that aren't of the bank type succeed without a meter; false is kept for a missing
// selection or a meter that couldn't be added.
bool CBarMenuService::AddSprites()
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    if (!CHouse::IsBankType(pHouse->GetModel()))
        return true;
    return BarMenu_AddMoneyMeter(pPlot, false);
}

bool CBarMenuService::FillBodyText(char* psz, int nSize, int nModel)
{
    return FillFrom(kServiceKeys, psz, nSize, nModel);
}
