// The level dialog: its frame and page picture, the level buttons, flags,
// status stamps and their key, glow, texts, the fade-out sound and the sound
// of a click on a locked level.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kLevelDialogNeeds[] = {
    {"image", "LEVEL_DIALOG", 0, 1},
    {"image", "LEVEL_BUTTONS_LEVELS", 1, 4},
    {"image", "LEVEL_BUTTONS_LEVELBUTTON01", 1, 4},
    {"image", "LEVEL_BUTTONS_LEVELBUTTON02", 1, 4},
    {"image", "LEVEL_BUTTONS_LEVELBUTTON03", 1, 4},
    {"image", "LEVEL_BUTTONS_LEVELBUTTON04", 1, 4},
    {"image", "LEVEL_BUTTONS_LEVELBUTTON05", 1, 4},
    {"image", "LEVEL_BUTTONS_CLOSE", 1, 4},
    {"image", "LEVEL_BUTTONS_PREVIOUS", 1, 4},
    {"image", "LEVEL_BUTTONS_NEXT", 1, 4},
    {"image", "LEVEL_FLAGS", 1, 45},
    {"image", "LEVEL_STATUS", 0, 3},
    {"image", "LEVEL_GLOW", 1, 1},
    {"text", "VIS_PASSPORT_TITLE_CAREER"},
    {"text", "VIS_PASSPORT_LOCKED"},
    {"text", "VIS_PASSPORT_KEY_LOCKED"},
    {"text", "VIS_PASSPORT_KEY_OPEN"},
    {"text", "VIS_PASSPORT_KEY_PASSED"},
    {"text", "VIS_PASSPORT_KEY_EXPERT"},
    {"sound", "GAME_BADCLICK"},
    {"text", "VIS_LEVELMGR_BUTTONTEXT"},
    {"sound", "GAME_HOUSE_MAILFADEOUT"},
};

} // namespace

DATA_NEEDS(leveldialog, kLevelDialogNeeds);

} // namespace datagen
