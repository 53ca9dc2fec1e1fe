// The popup tips: the sign and its buttons, the hint sprite of tip 1, the
// dialog's frames by pointer direction and its buttons, the pointer arrows,
// their faces, texts and cues.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kPopupNeeds[] = {
    {"image", "GAME_POPUPS_SIGN", 0, 1},
    {"image", "GAME_POPUPS_BUTTONS_OK", 1, 4},
    {"image", "GAME_POPUPS_BUTTONS_DISABLE", 1, 4},
    {"image", "GAME_POPUPS", 1, 1},
    {"folder", "GAME_IMAGES_POPUPTIPS_DIALOGS", 1, 9},
    {"image", "GAME_POPUPTIPS_BUTTONS_RESUMEGAME", 1, 4},
    {"image", "GAME_POPUPTIPS_BUTTONS_DISABLETIPS", 1, 4},
    {"image", "GAME_POPUPS_ARROWS_DIR1", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR2", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR3", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR4", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR6", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR7", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR8", 1, 1},
    {"image", "GAME_POPUPS_ARROWS_DIR9", 1, 1},
    {"ani", "GAME_CYCLE100"},
    {"font", "Cartoon"},
    {"font", "Comic"},
    {"font", "Primary"},
    {"text", "VIS_PT_TITLE_HOW_TO_PLAY"},
    {"text", "VIS_PT_BODY_HOW_TO_PLAY"},
    {"text", "VIS_POPUP_TIP_1"},
    {"sound", "GAME_POPUPTIP"},
    {"sound", "GAME_POPUPTIPSIGNSLIDEIN"},
    {"sound", "GAME_POPUPTIPSIGNSLIDESTOP"},
    {"sound", "GAME_POPUPTIPSIGNFADEOUT"},
    {"sound", "GAME_DIALOGPOPUP"},
};

} // namespace

DATA_NEEDS(popups, kPopupNeeds);

} // namespace datagen
