// The high-score tables: the table screen, the name entry and cheater boxes,
// the records exchange's working box.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Holds the high-score screen's needs as a constant table that the macro below hands over under
// the name scores. A row carries one continuous range, so the three separate stretches of
// GAME_MESSAGEBOXES (1, 12, and 34 to 35) take three rows. The eight buttons with place names
// match the eight headers and eight tab highlights in number. Some rows, such as GAME_BUTTONS_OK
// and the Comic font, also stand in other sets, and each set lists them for itself.
const Need kScoresNeeds[] = {
    {"image", "SCORES_BACKGROUND", 1, 1},
    {"image", "SCORES_HEADERS", 1, 8},
    {"image", "SCORES_LOGO", 1, 1},
    {"image", "SCORES_LARGETABHIGHLIGHTS", 1, 8},
    {"image", "SCORES_BUTTONS_MENU", 1, 4},
    {"image", "SCORES_BUTTONS_PLAY", 1, 4},
    {"image", "SCORES_BUTTONS_NORWICH", 1, 4},
    {"image", "SCORES_BUTTONS_DERBY", 1, 4},
    {"image", "SCORES_BUTTONS_LANCASTER", 1, 4},
    {"image", "SCORES_BUTTONS_DOVER", 1, 4},
    {"image", "SCORES_BUTTONS_YORK", 1, 4},
    {"image", "SCORES_BUTTONS_BATH", 1, 4},
    {"image", "SCORES_BUTTONS_CHESTER", 1, 4},
    {"image", "SCORES_BUTTONS_LONDON", 1, 4},
    {"image", "GAME_MESSAGEBOXES", 1, 1},
    {"image", "GAME_MESSAGEBOXES", 12, 12},
    {"image", "GAME_MESSAGEBOXES", 34, 35},
    {"image", "GAME_WORKING", 1, 1},
    {"image", "GAME_WORKING_ANIMATION", 1, 5},
    {"image", "GAME_CHECKBOXES", 1, 4},
    {"image", "GAME_BUTTONS_OK", 1, 4},
    {"image", "GAME_BUTTONS_CANCEL", 1, 4},
    {"sound", "GAME_TICK"},
    {"sound", "GAME_WORKINGDIALOG"},
    {"text", "NO_HIGH_SCORE_CHEATER_TITLE"},
    {"text", "NO_HIGH_SCORE_CHEATER_BODY"},
    {"text", "SCORES_TABLE_EMPTY"},
    {"font", "Comic"},
    {"font", "Title"},
    {"font", "Primary"},
    {"font", "Tahoma"},
};

} // namespace

DATA_NEEDS(scores, kScoresNeeds);

} // namespace datagen
