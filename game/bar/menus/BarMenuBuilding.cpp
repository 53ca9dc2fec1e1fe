/*
 * Runs the bar menu of the selected building: its row of buttons, the commands behind them and a
 * plate whose page follows the button under the mouse. Bank buildings also get a money meter made
 * of two sprites, which the BarMenu_ functions find by fixed IDs, so they need no menu object. The
 * selected plot and house are fetched again in each entry point, and a missing one ends the call.
 * After a command has acted, g_MapMgr sets the menu for the plot again, so that buttons and plate
 * match the new state.
 */
#include "game/bar/menus/BarMenuBuilding.h"

#include <cstdio>

#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarTab.h"
#include "game/core/HouseSounds.h"
#include "game/levels/LevelMgr.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// Distance in x between neighbouring buttons of the row.
const int kStep = 80;
const int kNameMax = 63;
const int kBodyMax = 256;
const int kMeterX = BARMENU_CENTER_X - 267, kMeterY = BARMENU_CENTER_Y + 34;
const int kMeterBackZ = 99, kMeterFillZ = 100;
// Slot in the fill sprite's logic data that holds 1 while the meter is hidden and 0 while it is
// shown.
const int kMeterHideSlot = 27;
// The meter's picture and the plate, half their heights; a paragraph over
// the meter ends this many rows above it.
const int kMeterHalfHeight = 14, kPlateHalfHeight = 60, kMeterGap = 2;

// RemoveGuiButtons removes just these, so a button added under a new command needs its ID here as
// well.
const int kAllButtons[] = {BARMENUBUILDING_CMD_DEMOLISH, BARMENUBUILDING_CMD_DONATE,
                           BARMENUBUILDING_CMD_UNDONATE, BARMENUBUILDING_CMD_LIGHTNING};

struct BodyKey
{
    int nModel;
    const char* pszKey;
};

// Text keys by house model. From 18 on the keys no longer follow the model number, so they are
// listed rather than built. A model without a row gets no paragraph.
const BodyKey kBodyKeys[] = {
    {7, "VIS_BUILDING_7"},          {8, "VIS_BUILDING_8"},
    {9, "VIS_BUILDING_9"},          {10, "VIS_BUILDING_10"},
    {11, "VIS_BUILDING_11"},        {12, "VIS_BUILDING_12"},
    {13, "VIS_BUILDING_13"},        {14, "VIS_BUILDING_14"},
    {15, "VIS_BUILDING_15"},        {16, "VIS_BUILDING_16"},
    {17, "VIS_BUILDING_17"},        {18, "VIS_BUILDING_MARKETPLACE"},
    {19, "VIS_BUILDING_RECYLING"},  {20, "VIS_BUILDING_STONEMASON"},
    {21, "VIS_BUILDING_REFINERY"},  {22, "VIS_BUILDING_BUSINESS"},
    {40, "VIS_BUILDING_TAXOFFICE"}, {41, "VIS_BUILDING_BLACKSMITH"},
};

void ShowSprite(CSprite* p, bool bShow)
{
    if (!p)
        return;
    if (bShow)
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    else
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
}

} // namespace

// ---- the money meter

bool BarMenu_AddMoneyMeter(CMapPlot* pPlot, bool bHidden)
{
    if (!g_Kel.IsValid())
        return false;
    CDynamicMgr* pDyn = g_Kel.GetDynamicMgr();
    // The old sprite goes first, so that a repeated call does not leave two under one ID; the fill
    // below is treated the same way.
    Utils_RemoveSpriteID(BARMENU_MONEYMETER_BACK_ID, true);
    CSprite* pBack = pDyn->AddSprite(BARMENU_MONEYMETER_BACK_ID, kMeterX + 1, kMeterY, kMeterBackZ,
                                     "DoNothing", 0);
    if (!pBack)
        return false;
    pBack->SetImage("GAME_BAR_METERS_MONEY", 2);
    Utils_RemoveSpriteID(BARMENU_MONEYMETER_FILL_ID, true);
    CSprite* pFill = pDyn->AddSprite(BARMENU_MONEYMETER_FILL_ID, kMeterX, kMeterY, kMeterFillZ,
                                     "BarMenuBankJobMeterLogic", 0);
    if (!pFill || !pFill->GetLogic())
        return false;
    pFill->SetImage("GAME_BAR_METERS_MONEY", 1);
    CLogic* pLogic = pFill->GetLogic();
    // The plot is stored before the logic function is updated on the next line, so that it is
    // there for the logic to use.
    pLogic->m_pData1 = pPlot;
    Utils_UpdateSpriteLogicFunction(pFill);
    pLogic->m_aData[kMeterHideSlot] = bHidden ? 1 : 0;
    // Hiding is recorded twice, in the logic's slot and as the sprite's draw flag.
    // BarMenu_ShowMoneyMeter changes both together; keep them in step.
    if (bHidden)
        pFill->SetDrawFlag(DRAWFLAG_HIDDEN);
    return true;
}

// Does nothing when no meter is up, so callers need not check for one.
void BarMenu_ShowMoneyMeter(bool bShow)
{
    if (!g_Kel.IsValid())
        return;
    CDynamicMgr* pDyn = g_Kel.GetDynamicMgr();
    CSprite* pFill = pDyn->GetSpriteFromID(BARMENU_MONEYMETER_FILL_ID);
    if (!pFill || !pFill->GetLogic())
        return;
    Utils_UpdateSpriteLogicFunction(pFill);
    pFill->GetLogic()->m_aData[kMeterHideSlot] = bShow ? 0 : 1;
    ShowSprite(pFill, bShow);
    ShowSprite(pDyn->GetSpriteFromID(BARMENU_MONEYMETER_BACK_ID), bShow);
}

int BarMenu_ParagraphBottom()
{
    CDynamicMgr* pDyn = g_Kel.IsValid() ? g_Kel.GetDynamicMgr() : nullptr;
    CSprite* pBack = pDyn ? pDyn->GetSpriteFromID(BARMENU_MONEYMETER_BACK_ID) : nullptr;
    // Without a visible meter the paragraph may use the full height. The answer depends on the
    // back sprite's flag, so show or hide the meter before asking, as DrawCommon does.
    if (!pBack || pBack->IsDrawFlagSet(DRAWFLAG_HIDDEN))
        return BARMENU_PARAGRAPH_BOTTOM;
    // Turns the meter's screen position into rows from the plate's top. The centre cancels out: 34
    // - 14 + 60 - 2 = 78, two rows above the meter's upper edge.
    return kMeterY - kMeterHalfHeight - (BARMENU_CENTER_Y - kPlateHalfHeight) - kMeterGap;
}

void BarMenu_RemoveMoneyMeter()
{
    Utils_RemoveSpriteID(BARMENU_MONEYMETER_FILL_ID, false);
    Utils_RemoveSpriteID(BARMENU_MONEYMETER_BACK_ID, false);
}

bool BarMenu_StartDemolition(CMapPlot* pPlot)
{
    // Tested before the running job is touched, so a refused demolition leaves that job alone.
    if (!pPlot || !pPlot->CanStartDemolishJob())
        return false;
    // A job still in progress is ended to make room for the demolition.
    if (pPlot->IsJobInProgress())
        pPlot->TermJob();
    return pPlot->StartDemolishJob();
}

bool BarMenu_DrawNameHeader(CBarMenuBase& menu)
{
    CHouse* pHouse = CBarMenuBase::GetSelectedHouse();
    if (!pHouse)
        return false;
    char sz[kNameMax + 1];
    // Works on a copy because UpperIfEnglish changes the text in place, and the house's own name
    // must stay as it is.
    Vek_StrCopy(sz, sizeof(sz), pHouse->GetName());
    CBarMenuBase::UpperIfEnglish(sz);
    return menu.DrawHeaderText(sz);
}

// ---- the menu

const char* CBarMenuBuilding::GetRezDir()
{
    return "GAME_BAR_MENUS_BUILDING";
}

int CBarMenuBuilding::GetTabType()
{
    return BARTAB_PLOT;
}

// Needs a bank building that is not donating yet and a level that allows donations. Both the
// button row and the command ask this, so a donation that is no longer on offer is refused even if
// the command still arrives.
bool CBarMenuBuilding::IsDonationOffered()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!pHouse || !CHouse::IsBankType(pHouse->GetModel()) || pHouse->IsDonating())
        return false;
    return CLevelMgr::IsDonationAvailable();
}

bool CBarMenuBuilding::FillBodyText(char* psz, int nSize, int nModel)
{
    if (!psz || nSize <= 0)
        return false;
    // Emptied before the search, so an unknown model leaves a valid empty text along with the
    // false.
    psz[0] = 0;
    for (const BodyKey& k : kBodyKeys)
        if (k.nModel == nModel)
        {
            vkfsnprintf(psz, (size_t)nSize, k.pszKey);
            return true;
        }
    return false;
}

bool CBarMenuBuilding::AddGuiButtons()
{
    // Runs before the checks, so the old buttons go even when nothing is selected any more.
    RemoveGuiButtons();
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse() || !GetGuiMgr())
        return false;
    bool bDonate = IsDonationOffered();
    // Keeps the row centred on +113. Demolish alone stands there; with a donation on offer the two
    // buttons move to +73 and +153.
    int x = BARMENU_CENTER_X + 113;
    if (bDonate)
        x -= kStep / 2;
    // A demolition that cannot start leaves the button in place but disabled, so that a click can
    // still reach OnDisabledButtonClick and be explained.
    AddRowButton(BARMENUBUILDING_CMD_DEMOLISH, x, "GAME_BAR_BUTTONS_DEMOLISH",
                 !pPlot->CanStartDemolishJob(), false);
    x += kStep;
    if (bDonate)
        AddRowButton(BARMENUBUILDING_CMD_DONATE, x, "GAME_BAR_BUTTONS_DONATE",
                     g_Player.GetMoney() < BARMENUBUILDING_DONATION_PRICE, false);
    return true;
}

void CBarMenuBuilding::RemoveGuiButtons()
{
    RemoveButtons(kAllButtons);
}

bool CBarMenuBuilding::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    switch (nCommand)
    {
    case BARMENUBUILDING_CMD_DEMOLISH:
        // The result is not used: the menu is set again whether or not the demolition started.
        BarMenu_StartDemolition(pPlot);
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
        return true;
    case BARMENUBUILDING_CMD_DONATE:
        // The offer is tested before SubMoney, so a refused donation costs nothing, and the house
        // is marked only once the money has been taken.
        if (IsDonationOffered() && g_Player.SubMoney(BARMENUBUILDING_DONATION_PRICE))
        {
            pHouse->SetDonating();
            HouseSounds_Donate();
        }
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
        // Needed because money may have been spent; the undo command below moves no money and
        // leaves this out.
        g_Bar.OnDataChange();
        return true;
    case BARMENUBUILDING_CMD_UNDONATE:
        pHouse->ClearDonating();
        HouseSounds_UnDonate();
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
        return true;
    case BARMENUBUILDING_CMD_LIGHTNING:
        // A house that already has it is not charged a second time, since the flag is tested
        // before SubMoney runs.
        if (!pHouse->IsLightning() && g_Player.SubMoney(BARMENUBUILDING_LIGHTNING_PRICE))
        {
            pHouse->SetLightning();
            HouseSounds_Lightning();
        }
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
        g_Bar.OnDataChange();
        return true;
    default: return false;
    }
}

bool CBarMenuBuilding::OnDisabledButtonClick(int nID)
{
    // While a tutorial script runs, the click counts as handled but the foreman stays silent, so
    // he does not talk over the script.
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    if (nID == BARMENUBUILDING_CMD_DONATE)
        BarAdvisor().ForemanTalk("Worker_CantHireBankAdvisor");
    else if (nID == BARMENUBUILDING_CMD_DEMOLISH)
        BarAdvisor().ForemanTalk(
            DemolishLackTopic(*GetSelectedPlot(), "Worker_CantDemolishBuilding"));
    return true;
}

bool CBarMenuBuilding::AddSprites()
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    // Other buildings have no meter, and that counts as success.
    if (!CHouse::IsBankType(pHouse->GetModel()))
        return true;
    // Starts hidden if the mouse is already on the demolish button, whose page is drawn without
    // the meter.
    return BarMenu_AddMoneyMeter(pPlot, GetMouseID() == BARMENUBUILDING_CMD_DEMOLISH);
}

void CBarMenuBuilding::RemoveSprites()
{
    BarMenu_RemoveMoneyMeter();
}

void CBarMenuBuilding::ShowBankMeterSprite()
{
    CHouse* pHouse = GetSelectedHouse();
    if (pHouse && CHouse::IsBankType(pHouse->GetModel()))
        BarMenu_ShowMoneyMeter(true);
}

void CBarMenuBuilding::HideBankMeterSprite()
{
    CHouse* pHouse = GetSelectedHouse();
    if (pHouse && CHouse::IsBankType(pHouse->GetModel()))
        BarMenu_ShowMoneyMeter(false);
}

// ---- the plates

bool CBarMenuBuilding::DrawHeaderText()
{
    return BarMenu_DrawNameHeader(*this);
}

bool CBarMenuBuilding::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(true);
}

// The shared start of each page. The meter is switched first because BarMenu_ParagraphBottom looks
// at it later. False means that no plot or house is selected, so pages that go on may use both
// without testing them again.
bool CBarMenuBuilding::DrawCommon(bool bMeter)
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    if (bMeter)
        ShowBankMeterSprite();
    else
        HideBankMeterSprite();
    DrawHeaderText();
    DrawDefaultPicture();
    return true;
}

bool CBarMenuBuilding::RenderPlate()
{
    // The base plate goes down first; the picture and texts are drawn on top of it.
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    // Pages follow the mouse, not the click, so the player sees a price or the workers needed
    // before pressing.
    switch (GetMouseID())
    {
    case BARMENUBUILDING_CMD_DEMOLISH: return RenderPlate_Demolish();
    case BARMENUBUILDING_CMD_DONATE: return RenderPlate_Donate();
    case BARMENUBUILDING_CMD_UNDONATE: return RenderPlate_UnDonate();
    case BARMENUBUILDING_CMD_LIGHTNING: return RenderPlate_Lightning();
    default: return RenderPlate_Default();
    }
}

bool CBarMenuBuilding::RenderPlate_Default()
{
    if (!DrawCommon(true))
        return false;
    CHouse* pHouse = GetSelectedHouse();
    DrawLineItemVkf_Money(1, "VIS_BUILDING_20", pHouse->GetValue(0));
    char sz[kBodyMax];
    if (FillBodyText(sz, sizeof(sz), pHouse->GetModel()))
        DrawLineItem_Pagragraph(CHouse::IsBankType(pHouse->GetModel()) ? 2 : 3, sz, 0,
                                BarMenu_ParagraphBottom());
    DrawButtonTextVkf("VIS_BUILDING_1");
    return true;
}

bool CBarMenuBuilding::RenderPlate_Demolish()
{
    if (!DrawCommon(false))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    DrawLineItemVkf_Money(1, "VIS_BUILDING_21", pHouse->GetValue(0));
    // A house that is not the player's shows its value and a button text, but no worker count.
    if (!IsPlayers(pHouse))
    {
        DrawButtonTextVkf("VIS_BUILDING_4");
        return true;
    }
    int nWorkers = 0, nSeconds = 0;
    pPlot->GetDemolishJobResources(nWorkers, nSeconds);
    // Counts free workers, not the total. An exact match is enough: 3 needed and 3 free passes.
    bool bEnough = g_Player.GetNumAvailableWorkers() >= nWorkers;
    DrawLineItem_Workers(2, nWorkers, bEnough);
    DrawButtonTextVkf(bEnough ? "VIS_BUILDING_3" : "VIS_BUILDING_2");
    return true;
}

bool CBarMenuBuilding::RenderPlate_Donate()
{
    if (!DrawCommon(false))
        return false;
    // Having exactly the price is enough, matching the test that disables the button in
    // AddGuiButtons.
    bool bMoney = g_Player.GetMoney() >= BARMENUBUILDING_DONATION_PRICE;
    // The text ends above the cost on line 4.
    RECT rcCost;
    GetLineItemRect(4, rcCost);
    DrawLineItemVkf_Pagragraph(1, "VIS_BUILDING_22", rcCost.top);
    DrawLineItem_Cost(4, BARMENUBUILDING_DONATION_PRICE, bMoney);
    // A donation already running is reported ahead of a lack of money.
    DrawButtonTextVkf(GetSelectedHouse()->IsDonating() ? "VIS_BUILDING_27"
                      : !bMoney                        ? "VIS_BUILDING_28"
                                                       : "VIS_BUILDING_5");
    return true;
}

bool CBarMenuBuilding::RenderPlate_UnDonate()
{
    if (!DrawCommon(false))
        return false;
    DrawLineItemVkf_Pagragraph(1, "VIS_BUILDING_23");
    DrawButtonTextVkf("VIS_BUILDING_6");
    return true;
}

bool CBarMenuBuilding::RenderPlate_Lightning()
{
    if (!DrawCommon(false))
        return false;
    // The same constant that OnCommand charges, so the price shown and the price paid cannot drift
    // apart.
    bool bMoney = g_Player.GetMoney() >= BARMENUBUILDING_LIGHTNING_PRICE;
    DrawLineItemVkf_Money(1, "VIS_BUILDING_21", GetSelectedHouse()->GetValue(0));
    DrawLineItem_Cost(2, BARMENUBUILDING_LIGHTNING_PRICE, bMoney);
    DrawButtonTextVkf(bMoney ? "VIS_BUILDING_26" : "VIS_BUILDING_25");
    return true;
}
