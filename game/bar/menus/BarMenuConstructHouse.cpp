// The construct-house menu: the six house models, the back button outside
// the tutorial, the more-houses plate and the footer's value and rent.
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/levels/LevelMgr.h"
#include "game/town/HouseData.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// Commands and models rise together, so command FIRST + n builds model n + 1.
const ConstructButton_struct s_aCmd[] = {
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST, 1, "HOUSE01"},
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST + 1, 2, "HOUSE02"},
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST + 2, 3, "HOUSE03"},
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST + 3, 4, "HOUSE04"},
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST + 4, 5, "HOUSE05"},
    {BARMENUCONSTRUCTHOUSE_CMD_FIRST + 5, 6, "HOUSE06"},
};

const ConstructMenu_struct s_Spec = {
    "GAME_BAR_MENUS_CONSTRUCTHOUSE",
    s_aCmd,
    6,
    83,
    0,
    "VIS_CONSTRUCT_HOUSE_11",
    "VIS_CONSTRUCT_HOUSE_14",
    "VIS_CONSTRUCT_HOUSE_1",
    "VIS_CONSTRUCT_HOUSE_19",
    "VIS_CONSTRUCT_HOUSE_17",
    "VIS_CONSTRUCT_HOUSE_9",
    "VIS_CONSTRUCT_HOUSE_10",
    "VIS_CONSTRUCT_HOUSE_15",
    "VIS_CONSTRUCT_HOUSE_16",
    {"VIS_CONSTRUCT_HOUSE_2", "VIS_CONSTRUCT_HOUSE_7", "VIS_CONSTRUCT_HOUSE_4",
     "VIS_CONSTRUCT_HOUSE_5", "VIS_CONSTRUCT_HOUSE_6", "VIS_CONSTRUCT_HOUSE_7"},
    "Worker_CantConstructHouse",
    "Worker_CantConstructHouse_Locked",
    false,
    false,
};

} // namespace

const ConstructMenu_struct& CBarMenuConstructHouse::MenuKind() const
{
    return s_Spec;
}

// Seven positions count the six houses and the back button; a tutorial level has no back button
// and counts six. With a step of 83 these give 625 - 290 = 335 and 625 - 249 = 376, so both end up
// at the 380 limit.
int CBarMenuConstructHouse::GetFirstX() const
{
    int nCount = g_LevelMgr.IsTutorialLevel(-1) ? 6 : 7;
    int x = 625 - nCount * s_Spec.nStep / 2;
    return x < 380 ? 380 : x;
}

// Must agree with the count in GetFirstX, which leaves room for this button under the same
// condition.
bool CBarMenuConstructHouse::HasBackButton() const
{
    return !g_LevelMgr.IsTutorialLevel(-1);
}

bool CBarMenuConstructHouse::OnCommand(int nCommand)
{
    // Without a selected plot the more-houses command is not taken here but falls through to the
    // base class like any other command.
    if (nCommand == BARMENU_CONSTRUCT_MOREHOUSES && GetSelectedPlot())
    {
        g_Bar.SetMenu(BARMENU_CONSTRUCTHOUSEMORE, true);
        return true;
    }
    return CBarMenuConstruct::OnCommand(nCommand);
}

void CBarMenuConstructHouse::RemoveGuiButtons()
{
    // The base class clears its own buttons first; the more-houses button is this menu's addition
    // and has to be removed separately.
    CBarMenuConstruct::RemoveGuiButtons();
    if (CVekGuiMgr* pGui = GetGuiMgr())
        pGui->RemoveControl(BARMENU_CONSTRUCT_MOREHOUSES);
}

// Called with the ID of a button; anything but more-houses gets the default plate.
bool CBarMenuConstructHouse::RenderPlate_Other(int nID)
{
    if (nID == BARMENU_CONSTRUCT_MOREHOUSES)
        return RenderPlate_MoreHouses();
    return RenderPlate_Default();
}

// Footer and picture are drawn for model 0, as this button stands for no single house.
bool CBarMenuConstructHouse::RenderPlate_MoreHouses()
{
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    DrawHeaderTextVkf("VIS_CONSTRUCT_HOUSE_18");
    DrawFooterText(0);
    DrawPicture(0);
    char sz[404];
    VekInfoLoadString("VIS_CONSTRUCT_HOUSE_8", sz, sizeof(sz), "");
    DrawBodyText(sz);
    return true;
}

// Fails without drawing when the model has no data.
bool CBarMenuConstructHouse::DrawFooterText(int nModel)
{
    const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    if (!p)
        return false;
    char szValue[32], szRent[32];
    Utils_FormatMoneyString(szValue, p->nValue);
    Utils_FormatMoneyString(szRent, p->nRent);
    char sz[256];
    // A bare lot earns no rent line, so its text takes the value alone.
    if (nModel != HOUSEMODEL_LOT)
        vkfsprintf(sz, "VIS_CONSTRUCT_HOUSE_13", (const char*)szValue, (const char*)szRent);
    else
        vkfsprintf(sz, "VIS_CONSTRUCT_HOUSE_12", (const char*)szValue);
    return CBarMenuBase::DrawFooterText(sz, false);
}
