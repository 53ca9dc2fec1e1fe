// The end-of-level sign and the mode manager: the sign with its working copy
// and hint, the rating strip, the golden stars, the server-data sign and its
// lights, the sparkle's animation, their sound cues and the play screen.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kEndLevelNeeds[] = {
    {"image", "GAME_ENDLEVEL", 0, 2},
    {"image", "GAME_RATINGS", 0, 5},
    {"image", "GAME_ENDLEVEL_STARS_GOLD", 1, 20},
    {"image", "GAME_LAYOUTS_PARTY_SIGNS", 1, 1},
    {"image", "GAME_LAYOUTS_PARTY_SIGNS_LIGHTS", 0, 3},
    {"image", "PLAY_SCREENS", 1, 1},
    {"ani", "GAME_CYCLE100"},
    {"sound", "GAME_BONUSSIGNUP"},
    {"sound", "GAME_BONUSSIGNDOWN"},
    {"sound", "GAME_LEVELENDSLIDEINSTOP"},
    {"sound", "GAME_LEVELENDSIGNFADEOUT"},
    {"sound", "GAME_LEVELENDSIGNDISMISS"},
    {"sound", "GAME_LEVELENDSIGNDISMISSWITHSTARS"},
    {"sound", "GAME_LEVELENDBONUSSIGNZOOMIN"},
    {"sound", "GAME_LEVELENDBONUSSIGNAWARD"},
};

} // namespace

DATA_NEEDS(endlevel, kEndLevelNeeds);

} // namespace datagen
