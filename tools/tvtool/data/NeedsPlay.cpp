// The play screen: its picture and buttons, the goal signs of the sample
// levels, the gifts of the cities, the font of the frames-per-second line,
// the quit, skip-tutorial and save boxes' headers and texts, and the towns of
// the endless and bonus sample levels.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kPlayNeeds[] = {
    {"screen", "PLAY/Play"},
    {"image", "PLAY_BUTTONS_MENU", 1, 4},
    {"image", "PLAY_BUTTONS_SKIPENTIRETUTORIAL", 1, 4},
    {"image", "GAME_BUTTONS_PLAYCLOSE", 1, 4},
    {"image", "GAME_SIGNS_GOALS", 1, 5},
    {"image", "GAME_SIGNS_GIFTS", 1, 10},
    {"font", "ARIAL"},
    {"text", "MSG_QUITCONFIRMATION_PLAY"},
    {"image", "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION", 1, 1},
    {"image", "GAME_MESSAGEBOXHEADERS_SKIPTUTORIALS", 1, 1},
    {"text", "VIS_SKIP_ENTIRE_TUTORIAL_BODY"},
    {"text", "MSG_SAVECONFIRM"},
    {"text", "MSG_SAVECONFIRM2"},
    {"text", "CANTSAVERIGHTNOW"},
    {"text", "ERROR_SAVEGAME"},
    {"text", "VIS_QUIT_GAME_WARNING_TITLE"},
    {"text", "VIS_QUIT_GAME_WARNING_BODY"},
    {"item", "MAPS_PLOTS/LEVEL33.VKF"},
    {"item", "MAPS_TRACKS_TRACK5_LAYOUTS/ENDLESS1.VKF"},
    {"item", "MAPS_PLOTS/LEVEL70.VKF"},
    {"item", "MAPS_TRACKS_TRACK7_LAYOUTS/LEVEL01.VKF"},
};

} // namespace

DATA_NEEDS(play, kPlayNeeds);

} // namespace datagen
