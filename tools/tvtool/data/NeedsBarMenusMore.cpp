// The bar menus no control of the game opens: the buy-house spinner's
// buttons and the construct-shop, construct-hotel and more-houses menus'
// buttons, their texts and the foreman's topics.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Holds a fixed table, since these names follow no long run worth a loop. Entries that stop after
// the name leave their numbers to the defaults of Need, where the builder functions write 0 and 0
// themselves. VIS_CONSTRUCT_HOUSE_18 and VIS_CONSTRUCT_BUILDING_17 are also asked for by the loops
// of the "barmenus" list, so the two lists overlap there.
const Need kBarMenusMoreNeeds[] = {
    {"image", "GAME_BAR_BUTTONS_INCREASE", 1, 4},
    {"image", "GAME_BAR_BUTTONS_DECREASE", 1, 4},
    {"image", "GAME_BAR_BUTTONS_COFFEE", 1, 4},
    {"image", "GAME_BAR_BUTTONS_FLORIST", 1, 4},
    {"image", "GAME_BAR_BUTTONS_BOOKSTORE", 1, 4},
    {"image", "GAME_BAR_BUTTONS_CAFE", 1, 4},
    {"image", "GAME_BAR_BUTTONS_INN", 1, 4},
    {"image", "GAME_BAR_BUTTONS_CHALET", 1, 4},
    {"image", "GAME_BAR_BUTTONS_GRANDHOTEL", 1, 4},
    {"image", "GAME_BAR_BUTTONS_VICTORIAN", 1, 4},
    {"image", "GAME_BAR_BUTTONS_PALACE", 1, 4},
    {"text", "VIS_CONSTRUCT_SHOP_1"},
    {"text", "VIS_CONSTRUCT_SHOP_10"},
    {"text", "VIS_CONSTRUCT_SHOP_11"},
    {"text", "VIS_CONSTRUCT_SHOP_14"},
    {"text", "VIS_CONSTRUCT_SHOP_16"},
    {"text", "VIS_CONSTRUCT_HOTEL_1"},
    {"text", "VIS_CONSTRUCT_HOTEL_10"},
    {"text", "VIS_CONSTRUCT_HOTEL_11"},
    {"text", "VIS_CONSTRUCT_HOTEL_15"},
    {"text", "VIS_CONSTRUCT_HOTEL_16"},
    {"text", "VIS_CONSTRUCT_HOTEL_17"},
    {"text", "VIS_CONSTRUCT_HOUSE_18"},
    {"text", "VIS_CONSTRUCT_HOUSE_20"},
    {"text", "VIS_CONSTRUCT_BUILDING_17"},
    {"text", "VIS_CONSTRUCT_BUILDING_18"},
    {"text", "VIS_BASE_17"},
    {"talk", "TALKS/WORKER.VKF [Worker_CantConstructShop]"},
    {"talk", "TALKS/WORKER.VKF [Worker_CantConstructHotel]"},
    {"talk", "TALKS/WORKER.VKF [Worker_CantConstructHotel02]"},
    {"talk", "TALKS/WORKER.VKF [Worker_CantConstructHotel03]"},
    {"talk", "TALKS/WORKER.VKF [Worker_CantConstructHotel04]"},
    {"talk", "TALKS/WORKER.VKF [Worker_CantConstructHotel05]"},
};

} // namespace

// Takes a bare word and the table itself, in place of the quoted name and function that a built
// list passes. It stands outside the unnamed namespace but can still name the table, because both
// are in the same source file.
DATA_NEEDS(barmenusmore, kBarMenusMoreNeeds);

} // namespace datagen
