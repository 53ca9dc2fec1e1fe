// The construct-shop menu: the four shop models.
#include "game/bar/menus/BarMenuConstruct.h"

namespace
{

// Commands and models both rise by one from entry to entry; FIRST + 2, for example, is model 29.
const ConstructButton_struct s_aModels[] = {
    {BARMENUCONSTRUCTSHOP_CMD_FIRST, 27, "COFFEE"},
    {BARMENUCONSTRUCTSHOP_CMD_FIRST + 1, 28, "FLORIST"},
    {BARMENUCONSTRUCTSHOP_CMD_FIRST + 2, 29, "BOOKSTORE"},
    {BARMENUCONSTRUCTSHOP_CMD_FIRST + 3, 30, "CAFE"},
};

// The values are matched to the struct by position. The 4 is the length of s_aModels and has to
// change with it.
const ConstructMenu_struct s_Spec = {
    "GAME_BAR_MENUS_CONSTRUCTSHOP",
    s_aModels,
    4,
    84,
    0,
    "VIS_CONSTRUCT_SHOP_11",
    "VIS_CONSTRUCT_BUILDING_13",
    "VIS_CONSTRUCT_SHOP_1",
    "VIS_CONSTRUCT_SHOP_16",
    "VIS_CONSTRUCT_BUILDING_15",
    "VIS_CONSTRUCT_BUILDING_9",
    "VIS_CONSTRUCT_SHOP_10",
    nullptr,
    "VIS_CONSTRUCT_SHOP_14",
    {"VIS_CONSTRUCT_BUILDING_2", "VIS_CONSTRUCT_BUILDING_8", "VIS_CONSTRUCT_BUILDING_5",
     "VIS_CONSTRUCT_BUILDING_6", "VIS_CONSTRUCT_BUILDING_7", "VIS_CONSTRUCT_BUILDING_8"},
    // One topic whatever the button.
    "Worker_CantConstructShop",
    "Worker_CantConstructShop",
    true,
    true,
};

} // namespace

const ConstructMenu_struct& CBarMenuConstructShop::MenuKind() const
{
    return s_Spec;
}

// Five positions centred on 637: with a step of 84 the first is at 637 - 4 * 84 / 2 = 469, so the
// 380 limit does not come into play.
int CBarMenuConstructShop::GetFirstX() const
{
    int x = 637 - ((5 - 1) * s_Spec.nStep) / 2;
    return x < 380 ? 380 : x;
}
