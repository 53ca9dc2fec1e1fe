/*
 * Offers the paint colours for the selected house and starts the paint job when one is clicked.
 * Colours are numbered from 1, and a button's command is BARMENUPAINT_CMD_COLOR plus that number,
 * so ColorOf can turn a click or a mouse position back into a colour, with 0 meaning none. Plates
 * share DrawCommon, which must succeed before they read the plot or the house.
 */
#include "game/bar/menus/BarMenuPaint.h"

#include <cctype>

#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kStep = 70;
// Centres the row, with the back button as its last place, on x 625. For eight colours it starts
// at 625 - 280 = 345, the last colour is at 835 and the back button at 905.
const int kFirstX = 625 - BARMENUPAINT_NUM_COLORS * kStep / 2;
const int kTrim = 5;
const int kNameMax = 63;
const int kColorNameMax = 31;

// Keeps the command range in step with the number of colours; adding a colour without moving the
// last command stops the build.
static_assert(BARMENUPAINT_CMD_COLOR + BARMENUPAINT_NUM_COLORS == BARMENUPAINT_CMD_COLOR_LAST,
              "a colour a command");

// Stored from index 0 while colours start at 1, so colour 1 is the brown entry and colour 8 the
// blue one. The order must match the colour numbers used by the house.
const char* const kColorImages[BARMENUPAINT_NUM_COLORS] = {
    "GAME_BAR_BUTTONS_PAINTCOLORS_COLORBROWN", "GAME_BAR_BUTTONS_PAINTCOLORS_COLORLIGHTBLUE",
    "GAME_BAR_BUTTONS_PAINTCOLORS_COLORPINK",  "GAME_BAR_BUTTONS_PAINTCOLORS_COLORORANGE",
    "GAME_BAR_BUTTONS_PAINTCOLORS_COLORRED",   "GAME_BAR_BUTTONS_PAINTCOLORS_COLORYELLOW",
    "GAME_BAR_BUTTONS_PAINTCOLORS_COLORGREEN", "GAME_BAR_BUTTONS_PAINTCOLORS_COLORBLUE"};

// BARMENUPAINT_CMD_COLOR + 3 gives 3, while the base command itself gives 0. Since 0 is not a
// colour, callers can test the result directly.
int ColorOf(int nID)
{
    int n = nID - BARMENUPAINT_CMD_COLOR;
    return n >= 1 && n <= BARMENUPAINT_NUM_COLORS ? n : 0;
}

} // namespace

const char* CBarMenuPaint::GetRezDir()
{
    return "GAME_BAR_MENUS_PAINT";
}

int CBarMenuPaint::GetTabType()
{
    return BARTAB_PLOT;
}

const char* CBarMenuPaint::GetColorImage(int nColor)
{
    return nColor >= 1 && nColor <= BARMENUPAINT_NUM_COLORS ? kColorImages[nColor - 1] : nullptr;
}

bool CBarMenuPaint::AddGuiButtons()
{
    RemoveGuiButtons();
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse || !GetGuiMgr())
        return false;
    int y = GetCenterY() - 14;
    // The house's current colour is compared when the button is added, so the buttons have to be
    // added again to reflect a new colour.
    for (int c = 1; c <= BARMENUPAINT_NUM_COLORS; ++c)
        AddGuiButton(BARMENUPAINT_CMD_COLOR + c, kFirstX + (c - 1) * kStep, y, GetColorImage(c),
                     c == pHouse->GetPaintColor(), false, kTrim);
    AddGuiButton(BARMENU_CMD_BACK, kFirstX + BARMENUPAINT_NUM_COLORS * kStep, y,
                 "GAME_BAR_BUTTONS_BACK", false, false, kTrim);
    return true;
}

void CBarMenuPaint::RemoveGuiButtons()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return;
    // Covers the same commands as AddGuiButtons, the back button included. Removal needs no
    // selected house, so it also works after the selection is gone.
    for (int c = 1; c <= BARMENUPAINT_NUM_COLORS; ++c)
        pGui->RemoveControl(BARMENUPAINT_CMD_COLOR + c);
    pGui->RemoveControl(BARMENU_CMD_BACK);
}

bool CBarMenuPaint::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse())
        return false;
    if (int c = ColorOf(nCommand))
    {
        // The current colour (its button disabled) paints nothing; refused
        // or not, the plot's own menu follows.
        if (c != GetSelectedHouse()->GetPaintColor())
            pPlot->StartPaintJob(c);
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
        return true;
    }
    if (nCommand == BARMENU_CMD_BACK)
    {
        g_Bar.SetMenu(BARMENU_HOUSE, true);
        return true;
    }
    return false;
}

bool CBarMenuPaint::OnDisabledButtonClick(int)
{
    // During a tutorial script the click counts as handled but the foreman stays silent, which
    // keeps his line from cutting into the script.
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    // The only disabled button is the current colour.
    BarAdvisor().ForemanTalk("Worker_AlreadyPaintedThatColor");
    return true;
}

bool CBarMenuPaint::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    int nID = GetMouseID();
    if (nID == BARMENU_CMD_BACK)
        return RenderPlate_Back();
    // The back button has been dealt with above, so an id outside the colour range falls through
    // to the default plate.
    if (int c = ColorOf(nID))
        return RenderPlate_PaintColor(c);
    return RenderPlate_Default();
}

bool CBarMenuPaint::DrawHeaderText()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    char sz[kNameMax + 1];
    Vek_StrCopy(sz, sizeof(sz), pHouse->GetName());
    UpperIfEnglish(sz);
    return CBarMenuBase::DrawHeaderText(sz);
}

bool CBarMenuPaint::DrawDefaultPicture()
{
    return DrawSelectedHousePicture(true);
}

// Success promises both a plot and a house, and the three plates rely on that.
bool CBarMenuPaint::DrawCommon()
{
    CHouse* pHouse = GetSelectedHouse();
    if (!GetSelectedPlot() || !pHouse)
        return false;
    DrawHeaderText();
    DrawDefaultPicture();
    // An unpainted house shows what the paint would bring.
    int nAdjust = pHouse->IsPainted() ? 0 : 5;
    DrawLineItemVkf_Money(1, "VIS_GENERAL_PAINTED_INCOME", pHouse->GetRent(nAdjust));
    DrawLineItemVkf_Money(2, "VIS_GENERAL_PAINTED_VALUE", pHouse->GetValue(nAdjust));
    return true;
}

bool CBarMenuPaint::RenderPlate_Default()
{
    if (!DrawCommon())
        return false;
    DrawButtonTextVkf("VIS_PAINT_8");
    return true;
}

bool CBarMenuPaint::RenderPlate_Back()
{
    if (!DrawCommon())
        return false;
    DrawButtonTextVkf("VIS_CONSTRUCT_HOUSE_9");
    return true;
}

bool CBarMenuPaint::RenderPlate_PaintColor(int nColor)
{
    if (!DrawCommon())
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    pPlot->GetPaintJobResources(nWorkers, nMaterials, nSeconds);
    // The costs appear just for the player's own house. The last argument tells whether the stock
    // is enough: a job for 3 workers with 2 available passes false.
    if (IsPlayers(pHouse))
    {
        DrawLineItem_Workers(3, nWorkers, g_Player.GetNumAvailableWorkers() >= nWorkers);
        DrawLineItem_Materials(4, nMaterials, g_Player.GetMaterials() >= nMaterials);
    }
    char szColor[kColorNameMax + 1];
    Vek_StrCopy(szColor, sizeof(szColor), CHouse::GetPaintColorNameForText(nColor));
    // Works on the local copy, so the shared colour name is not changed. The cast matters because
    // tolower is undefined for negative values, which a plain char can hold for letters outside
    // ASCII.
    for (char* p = szColor; *p; ++p)
        *p = (char)std::tolower((unsigned char)*p);
    char sz[256];
    // The current colour gets a text of its own, as clicking it starts no job.
    vkfsprintf(sz, nColor == pHouse->GetPaintColor() ? "VIS_PAINT_6" : "VIS_PAINT_7",
               (const char*)szColor);
    DrawButtonText(sz);
    return true;
}
