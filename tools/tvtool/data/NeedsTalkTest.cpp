// The developer talk-test menu: its panel (blank and working copy), the
// buttons of its six menus, the panel's font and the bad-click cue.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

#define BUTTON(name)                                                                               \
    {                                                                                              \
        "image", "GAME_TALKTEST_BUTTONS_" name, 1, 4                                               \
    }

const Need kTalkTestNeeds[] = {
    {"image", "GAME_TALKTEST_MENU", 0, 1},
    BUTTON("CLOSE"),
    BUTTON("MAYORDIALOGS"),
    BUTTON("GENERALBUBBLES"),
    BUTTON("LEVELBUBBLES"),
    BUTTON("WORKERBUBBLES"),
    BUTTON("FIRST"),
    BUTTON("LAST"),
    BUTTON("NEXT"),
    BUTTON("PREV"),
    BUTTON("JUMPAHEAD"),
    BUTTON("JUMPBACK"),
    BUTTON("INTRO"),
    BUTTON("PASS"),
    BUTTON("FAIL"),
    BUTTON("GIFT"),
    BUTTON("RATE"),
    {"font", "Primary"},
    {"sound", "GAME_BADCLICK"},
};

} // namespace

DATA_NEEDS(talktest, kTalkTestNeeds);

} // namespace datagen
