// The advisors: every portrait the game names with its blinks (a frame per
// mood; a mayor's, centred at y 112, its hat clear of the 34-row top bar by
// six rows, so no part of it reads as cut off), the four speech bubbles
// (empty and written), the bubble font.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

#define PORTRAIT(name)                                                                             \
    {"image", name, 0, 4},                                                                         \
    {                                                                                              \
        "image", name "_BLINKS", 0, 4                                                              \
    }
#define MAYOR(name)                                                                                \
    PORTRAIT(name),                                                                                \
    {                                                                                              \
        "below", name " 112 40", 0, 4                                                              \
    }

const Need kPeopleNeeds[] = {
    MAYOR("GAME_PEOPLE_MAYOR01"),
    MAYOR("GAME_PEOPLE_MAYOR02"),
    MAYOR("GAME_PEOPLE_MAYOR03"),
    MAYOR("GAME_PEOPLE_MAYOR04"),
    MAYOR("GAME_PEOPLE_MAYOR05"),
    MAYOR("GAME_PEOPLE_MAYOR06"),
    MAYOR("GAME_PEOPLE_MAYOR07"),
    MAYOR("GAME_PEOPLE_MAYOR08"),
    MAYOR("GAME_PEOPLE_MAYOR09"),
    PORTRAIT("GAME_PEOPLE_AGENT01"),
    PORTRAIT("GAME_PEOPLE_AGENT02"),
    PORTRAIT("GAME_PEOPLE_AGENT03"),
    PORTRAIT("GAME_PEOPLE_AGENT04"),
    PORTRAIT("GAME_PEOPLE_WORKER"),
    PORTRAIT("GAME_PEOPLE_PELL01"),
    {"image", "GAME_BAR_OPP_BUBBLES_SMALL", 0, 1},
    {"image", "GAME_BAR_OPP_BUBBLES_LARGE", 0, 1},
    {"image", "GAME_BAR_OPP_BUBBLES_WORKER", 0, 1},
    {"image", "GAME_BAR_OPP_BUBBLES_GLOBAL", 0, 1},
    {"font", "Comic"},
};

#undef MAYOR
#undef PORTRAIT

} // namespace

DATA_NEEDS(people, kPeopleNeeds);

} // namespace datagen
