// The front end's dialogs: the in-game menu, the options, the quit dialog,
// the mode and premium dialogs, the tips book, the endless map select, the guides,
// the e-mail capture and the partner logos.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Keeps the dialogs' pictures, texts, sounds and screens in one fixed table, grouped roughly by
// dialog. A picture set can have several entries when its frames are used in separate places, as
// GAME_MESSAGEBOXES does with 3 to 4, 36 and 7. The slider's 252 is the track length, 323 less 71.
// The long "unlike" strings are adjacent literals that the language joins into one, so each piece
// but the last must end in a bar, or two regions would run together.
const Need kDialogNeeds[] = {
    {"image", "GAME_MESSAGEBOXES", 3, 4},
    {"image", "GAME_MESSAGEBOXES", 36, 36},
    {"image", "GAME_CHECKBOXES", 1, 4},
    {"image", "GAME_SLIDERKNOB", 1, 2},
    // The options' tracks run from x 71 to 323.
    {"slider", "GAME_IMAGES_SLIDERKNOB", 252, 0},
    {"image", "GAME_BUTTONS_ABOUT", 1, 4},
    {"image", "GAME_BUTTONS_CLEARRECORDS", 1, 4},
    {"image", "GAME_BUTTONS_INGAMEMENU_RESUME", 1, 4},
    {"image", "GAME_BUTTONS_INGAMEMENU_QUITSAVE", 1, 4},
    {"image", "GAME_BUTTONS_INGAMEMENU_PASSPORT", 1, 4},
    {"image", "GAME_BUTTONS_INGAMEMENU_RESTART", 1, 4},
    {"image", "GAME_BUTTONS_INGAMEMENU_OPTIONS", 1, 4},
    {"image", "GAME_BUTTONS_INGAMEMENU_HELP", 1, 4},
    {"image", "QUIT_BUTTONS_RESUMEGAME", 1, 4},
    {"image", "QUIT_BUTTONS_QUITTOTITLE", 1, 4},
    {"image", "QUIT_BUTTONS_QUITTODESKTOP", 1, 4},
    {"image", "MODE_MESSAGEBOXES", 1, 3},
    {"image", "MODE_BUTTONS_CONTINUE", 1, 4},
    {"image", "MODE_BUTTONS_SELECTLEVEL", 1, 4},
    {"image", "MODE_BUTTONS_NEWENDLESS", 1, 4},
    {"image", "MODE_BUTTONS_HIGHSCORES", 1, 4},
    {"image", "MODE_BUTTONS_VISITSHIRE", 1, 4},
    {"info", "[EDITION] Premium"},
    {"image", "PREMIUM_MESSAGEBOXES", 1, 1},
    {"image", "PREMIUM_BUTTONS_LEVELS", 1, 4},
    {"image", "PREMIUM_BUTTONS_STRATEGY", 1, 4},
    {"image", "PREMIUM_BUTTONS_MAKING", 1, 4},
    {"image", "PREMIUM_BUTTONS_CLOSE", 1, 4},
    {"text", "VIS_PREMIUM_CAMPAIGN_LOCKED"},
    {"folder", "GAME_IMAGES_TIPS", 1, 22},
    {"image", "GAME_BUTTONS_TIPS_RESUME", 1, 4},
    {"image", "GAME_BUTTONS_TIPS_NEXT", 1, 4},
    {"image", "GAME_BUTTONS_TIPS_PREVIOUS", 1, 4},
    {"sound", "GAME_GAMEPLAYTIP"},
    {"sound", "GAME_GAMEPLAYTIPNEXT"},
    {"sound", "GAME_BADCLICK"},
    {"image", "GAME_MESSAGEBOXES", 7, 7},
    {"image", "ENDLESS_SCREENS", 1, 1},
    {"image", "ENDLESS_TITLE", 1, 1},
    {"image", "ENDLESS_LOCKED", 2, 8},
    // Each map's miniature on the background, and the locked maps' dimmed
    // ones, show that map's own town.
    {"unlike", "ENDLESS_SCREENS 1 158,208,241,270|"
               "ENDLESS_SCREENS 1 158,345,241,407|"
               "ENDLESS_SCREENS 1 158,482,241,544|"
               "ENDLESS_SCREENS 1 158,619,241,681|"
               "ENDLESS_SCREENS 1 652,208,735,270|"
               "ENDLESS_SCREENS 1 652,345,735,407|"
               "ENDLESS_SCREENS 1 652,482,735,544|"
               "ENDLESS_SCREENS 1 652,619,735,681"},
    {"unlike", "ENDLESS_LOCKED 2 8,61,91,123|"
               "ENDLESS_LOCKED 3 8,61,91,123|"
               "ENDLESS_LOCKED 4 8,61,91,123|"
               "ENDLESS_LOCKED 5 8,61,91,123|"
               "ENDLESS_LOCKED 6 8,61,91,123|"
               "ENDLESS_LOCKED 7 8,61,91,123|"
               "ENDLESS_LOCKED 8 8,61,91,123"},
    {"image", "ENDLESS_BUTTONS_PLAYGREEN", 1, 4},
    {"image", "ENDLESS_BUTTONS_PLAYGREENLOCKED", 1, 4},
    {"image", "ENDLESS_BUTTONS_MENU", 1, 4},
    {"image", "GAME_MESSAGEBOXHEADERS_MAPLOCKED", 1, 1},
    {"page", "STRATEGY_IMAGES_SCREENS", 1, 4},
    {"page", "MAKING_IMAGES_SCREENS", 1, 3},
    {"image", "GAME_BUTTONS_GUIDE_PREVIOUS", 1, 4},
    {"image", "GAME_BUTTONS_GUIDE_RETURN", 1, 4},
    {"image", "GAME_BUTTONS_GUIDE_NEXT", 1, 4},
    {"text", "EndlessLocked2"},
    {"text", "EndlessLocked3"},
    {"text", "EndlessLocked4"},
    {"text", "EndlessLocked5"},
    {"text", "EndlessLocked6"},
    {"text", "EndlessLocked7"},
    {"text", "EndlessLocked8"},
    {"sound", "GAME_TICK"},
    {"sound", "GAME_CHEAT"},
    {"text", "VIS_MSG_QUIT"},
    {"text", "VIS_MSG_QUIT_LOST"},
    {"screen", "LOGO2/Logo2"},
    {"screen", "LOGO3/Logo3"},
    {"screen", "LOGO4/Logo4"},
    {"screen", "LOGO5/Logo5"},
};

} // namespace

// Registers the table under the bare word dialogs. Some of its rows depend on one another:
// ENDLESS_LOCKED runs from 2 to 8, and the seven locked regions and the texts EndlessLocked2 to
// EndlessLocked8 follow the same numbers, so another locked map means changing the three together.
// The miniature regions are 83 by 62 in both sets, as 241 less 158 and 91 less 8 show for the
// width, and on the background they sit in two columns with rows 137 apart.
DATA_NEEDS(dialogs, kDialogNeeds);

} // namespace datagen
