// The mail decks of both play modes and the mail dialog: per kind of card
// its zoom and cover, the font of the card's text and the royalty check's
// text.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kMailNeeds[] = {
    {"item", "MAIL/CAREERMAIL.VKF"},
    {"item", "MAIL/ENDLESSMAIL.VKF"},
    {"image", "GAME_HOUSES_ICONS_CHANCE_ZOOM", 1, 30},
    {"image", "GAME_HOUSES_ICONS_COMMUNITYCHEST_ZOOM", 1, 30},
    {"image", "GAME_HOUSES_ICONS_ROYALTYCHECK_ZOOM", 1, 30},
    {"image", "GAME_HOUSES_ICONS_CHANCE_COVER", 0, 1},
    {"image", "GAME_HOUSES_ICONS_COMMUNITYCHEST_COVER", 0, 1},
    {"image", "GAME_HOUSES_ICONS_ROYALTYCHECK_COVER", 0, 1},
    {"image", "GAME_BUTTONS_OK", 1, 4},
    {"font", "MAIL"},
    {"text", "VIS_ROYALTY_CHECK_TEXT"},
    {"sound", "GAME_HOUSE_MAILZOOMIN"},
    {"sound", "GAME_HOUSE_MAILCOVERAPPEAR"},
    {"sound", "GAME_HOUSE_MAILBUTTONAPPEAR"},
    {"sound", "GAME_HOUSE_MAILFADEOUT"},
};

} // namespace

DATA_NEEDS(mail, kMailNeeds);

} // namespace datagen
