// The player list and player name dialogs.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Lists the images, sounds and texts of the two player dialogs in a constant table, which is
// registered as the set "profiles" below. The list has five row buttons, USER0 to USER4, and each
// is a separate image set with its own pictures 1 to 4.
const Need kProfileNeeds[] = {
    {"image", "USERLIST_DIALOG", 1, 1},
    {"image", "USERLIST_BUTTONS_NEW", 1, 4},
    {"image", "USERLIST_BUTTONS_DELETE", 1, 4},
    {"image", "USERLIST_BUTTONS_ACCEPT", 1, 4},
    {"image", "USERLIST_BUTTONS_USERCLEAN", 1, 4},
    {"image", "USERLIST_BUTTONS_USER0", 1, 4},
    {"image", "USERLIST_BUTTONS_USER1", 1, 4},
    {"image", "USERLIST_BUTTONS_USER2", 1, 4},
    {"image", "USERLIST_BUTTONS_USER3", 1, 4},
    {"image", "USERLIST_BUTTONS_USER4", 1, 4},
    {"image", "USERNAME_DIALOG", 1, 1},
    {"image", "USERNAME_EDIT", 1, 2},
    {"sound", "GAME_TICK"},
    {"sound", "GAME_BADCLICK"},
    {"text", "VIS_USER_GUEST"},
    {"text", "VIS_USER_MGR_FULL"},
    {"text", "VIS_USER_MGR_ONE"},
    {"text", "VIS_BODY_DELETE_USER"},
};

} // namespace

DATA_NEEDS(profiles, kProfileNeeds);

} // namespace datagen
