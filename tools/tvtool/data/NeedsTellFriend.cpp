// Tell-a-friend: the form, its field frames and buttons, the progress box and
// the title's messages.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kTellFriendNeeds[] = {
    {"image", "GAME_MESSAGEBOXES", 1, 1},
    {"image", "GAME_MESSAGEBOXES", 29, 29},
    {"image", "TELLFRIEND_EDIT", 1, 2},
    {"image", "GAME_BUTTONS_SEND", 1, 4},
    {"image", "GAME_BUTTONS_CANCEL", 1, 4},
    {"image", "GAME_WORKING", 1, 1},
    {"image", "GAME_WORKING_ANIMATION", 1, 5},
    {"image", "TITLE_BUTTONS_TITLETELLFRIEND", 1, 4},
    {"sound", "GAME_TICK"},
    {"text", "VIS_TELL_FRIEND_TITLE_ERROR"},
    {"text", "VIS_TELL_FRIEND_BAD_VALS"},
    {"text", "VIS_TELL_FRIEND_COMM_ERROR"},
    {"font", "Title"},
};

} // namespace

DATA_NEEDS(tellfriend, kTellFriendNeeds);

} // namespace datagen
