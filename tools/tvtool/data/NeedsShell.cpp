// The application shell: start-up files, fonts, texts, message boxes, their
// headers and standard buttons, and the shared interface sounds.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Lists what the application needs outside any one screen, as a constant table registered under
// the name shell. Image rows give an inclusive range, while info, font, text and sound rows give
// just a name. The info names are not all of one shape: the first has a file, a section and a key,
// the other two a section and a key. Several rows, such as the OK button and the Primary font, are
// repeated in the sets of single dialogs, so removing one here does not remove it there.
const Need kShellNeeds[] = {
    {"info", "startup.vkf [STARTUP] nowindowmenu"},
    {"info", "[BUILD] SKIP_LOGO_1"},
    {"info", "[language] default"},
    {"font", "Title"},
    {"font", "Primary"},
    {"text", "GAME_TITLE"},
    {"text", "ERROR_CANTINITKEL"},
    {"text", "ERROR_DESKTOP_RESOLUTION"},
    {"text", "CANTRUNWINDOWED"},
    {"text", "ERROR_LOADGAME"},
    {"text", "ERROR_SAVEDGAMEDAMAGED"},
    {"text", "ERROR_LEVELTOWN"},
    {"text", "ERROR_SAVESETTINGS"},
    {"text", "MSG_ABOUT"},
    {"text", "VIS_ERROR_CANTLAUNCHWEBLINK"},
    {"text", "MSG_RESETHOMERECORDSCONFIRMATON"},
    {"text", "THOUSANDS_SEPARATOR"},
    {"text", "CURRENCY_SYMBOL"},
    {"text", "CURRENCY_SYMBOL_AT_END"},
    {"image", "GAME_MESSAGEBOXES", 1, 2},
    {"image", "GAME_MESSAGEBOXHEADERS_DEFAULT", 1, 2},
    {"image", "GAME_MESSAGEBOXHEADERS_HIGHSCORES", 1, 1},
    {"image", "GAME_MESSAGEBOXHEADERS_HARROWCAKES", 1, 1},
    {"image", "GAME_BUTTONS_OK", 1, 4},
    {"image", "GAME_BUTTONS_CANCEL", 1, 4},
    {"image", "GAME_BUTTONS_YES", 1, 4},
    {"image", "GAME_BUTTONS_NO", 1, 4},
    {"image", "GAME_BUTTONS_NEXT", 1, 4},
    {"image", "GAME_BUTTONS_BACK", 1, 4},
    {"image", "GAME_BUTTONS_MOREGAMES", 1, 4},
    {"image", "GAME_BUTTONS_DLGNOTHANKS", 1, 4},
    {"image", "GAME_BUTTONS_DLGSUBMIT", 1, 4},
    {"image", "GAME_BUTTONS_SEND", 1, 4},
    {"image", "GAME_BUTTONS_CONTINUEGAME", 1, 4},
    {"image", "GAME_BUTTONS_NEWGAME", 1, 4},
    {"sound", "GAME_BUTTONCLICK"},
    {"sound", "GAME_BUTTONGROW"},
    {"sound", "GAME_DIALOGPOPUP"},
};

} // namespace

DATA_NEEDS(shell, kShellNeeds);

} // namespace datagen
