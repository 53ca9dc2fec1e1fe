// Effects the game never starts: score splashes and the counter's spin,
// firework balls and their burst pieces, the spotlight, and the letter spin
// (the shared forward and cycle programs are the general logics' needs).
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kEffectNeeds[] = {
    {"image", "GAME_SPLASH", 0, 5},
    {"image", "GAME_SPLASH_GREEN", 0, 5},
    {"ani", "GAME_LETTERSPIN"},
    {"image", "GAME_FIREWORKS_F", 0, 1},
    {"image", "GAME_FIREWORKS_L", 0, 1},
    {"image", "GAME_FIREWORKS_I", 0, 1},
    {"image", "GAME_FIREWORKS_P", 0, 1},
    {"image", "GAME_FIREWORKS_F_BREAKUP01", 1, 16},
    {"image", "GAME_FIREWORKS_L_BREAKUP01", 1, 16},
    {"image", "GAME_FIREWORKS_I_BREAKUP01", 1, 16},
    {"image", "GAME_FIREWORKS_P_BREAKUP01", 1, 16},
    {"image", "GAME_SPOTLIGHT", 0, 3},
};

} // namespace

DATA_NEEDS(effects, kEffectNeeds);

} // namespace datagen
