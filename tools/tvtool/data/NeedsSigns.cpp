// The mayor signs: the board and its backgrounds, headers, footers, stamp,
// rating stars, buttons, tutorial arrows, confetti, money notes, burst stars,
// the rating splash, the sign font, the time texts and the gift topic.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Gathers the pictures, fonts, texts and sounds-free effects of the mayor signs in one constant
// table, registered below as signs. Numbers with gaps between them need a row each, as with
// GAME_SIGNS_MAYORMESSAGE at 1, 12 and 99. The message board and both goal sets are asked for
// twice, once as "image" and once as "folder", where the folder name has IMAGES after GAME. The
// paired rows use the same range, 1 to 45 for TRACK2 and 1 to 10 for TRACK7, so a change to one
// range belongs in both rows. The talk row names a file and then a topic in square brackets.
const Need kSignNeeds[] = {
    {"image", "GAME_SIGNS_MAYORMESSAGE", 1, 1},
    {"image", "GAME_SIGNS_MAYORMESSAGE", 12, 12},
    {"image", "GAME_SIGNS_MAYORMESSAGE", 99, 99},
    {"folder", "GAME_IMAGES_SIGNS_MAYORMESSAGE", 1, 1},
    {"image", "GAME_SIGNS_HEADERS", 1, 7},
    {"image", "GAME_SIGNS_HEADERS", 11, 11},
    // The welcome sign's goals of every career and bonus level.
    {"image", "GAME_SIGNS_GOALS_TRACK2", 1, 45},
    {"folder", "GAME_IMAGES_SIGNS_GOALS_TRACK2", 1, 45},
    {"image", "GAME_SIGNS_GOALS_TRACK7", 1, 10},
    {"folder", "GAME_IMAGES_SIGNS_GOALS_TRACK7", 1, 10},
    {"image", "GAME_SIGNS_RATINGS", 1, 1},
    {"image", "GAME_SIGNS_RATINGS_STARS", 0, 4},
    {"image", "GAME_SIGNS_PERFECT", 1, 1},
    {"image", "GAME_SIGNS_ENDS", 1, 2},
    {"image", "GAME_BUTTONS_CONTINUE", 1, 4},
    {"image", "GAME_BUTTONS_QUIT", 1, 4},
    {"image", "GAME_BUTTONS_REPLAY", 1, 4},
    {"image", "GAME_BUTTONS_PASSPORT", 1, 4},
    {"image", "GAME_BUTTONS_SHIRE", 1, 4},
    {"image", "GAME_BUTTONS_MAINMENU", 1, 4},
    {"image", "GAME_POPUPS_ARROWS_DIR1", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR2", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR3", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR4", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR5", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR6", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR7", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR8", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR9", 1, 1},
    {"image", "GAME_PARTICLES_CONFETTI_RED", 0, 3},
    {"image", "GAME_PARTICLES_CONFETTI_GREEN", 0, 3},
    {"image", "GAME_PARTICLES_CONFETTI_BLUE", 0, 3},
    {"image", "GAME_PARTICLES_CONFETTI_YELLOW", 0, 3},
    {"image", "GAME_PARTICLES_CONFETTI_ORANGE", 0, 3},
    {"image", "GAME_PARTICLES_CONFETTI_WHITE", 0, 3},
    {"image", "GAME_PARTICLES_CONFETTI_BLACK", 0, 3},
    {"image", "GAME_PARTICLES_MONEY_FLIP1", 0, 3},
    {"image", "GAME_PARTICLES_MONEY_FLIP2", 0, 3},
    {"image", "GAME_PARTICLES_MONEY_FLIP3", 0, 3},
    {"image", "GAME_PARTICLES_STARS_BIGSTAR01", 0, 5},
    {"image", "GAME_PARTICLES_STARS_BIGSTAR02", 0, 5},
    {"image", "GAME_HOUSES_SPLASH", 0, 5},
    {"ani", "GAME_FORWARD100"},
    {"font", "Comic"},
    {"text", "VIS_HOURS"},
    {"text", "VIS_HOUR"},
    {"text", "VIS_MINUTES"},
    {"text", "VIS_MINUTE"},
    {"text", "VIS_AND"},
    {"text", "VIS_SECONDS"},
    {"text", "VIS_SECOND"},
    {"text", "VIS_ENDLESS_LEVEL_TIME"},
    {"text", "VIS_COMPLETION_TIME_REMAINING_FORMAT"},
    {"talk", "TALKS/GENERAL.VKF [ShireGift01]"},
};

} // namespace

DATA_NEEDS(signs, kSignNeeds);

} // namespace datagen
