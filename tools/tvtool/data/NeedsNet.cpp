// The boxes around web links: the connection check, the no-connection
// prompt, the records-server notice, the more-games box and the check box.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kNetNeeds[] = {
    {"image", "GAME_MESSAGEBOXES", 9, 10},     {"image", "GAME_MESSAGEBOXES", 12, 12},
    {"image", "GAME_MESSAGEBOXES", 38, 38},    {"image", "GAME_CHECKBOXES", 1, 4},
    {"image", "GAME_BUTTONS_MOREGAMES", 1, 4}, {"text", "VIS_ERROR_CANTLAUNCHWEBLINK"},
};

} // namespace

DATA_NEEDS(net, kNetNeeds);

} // namespace datagen
