// Numbers drawn as digit sprites: the number image sets with every character
// image, each comma on its digits' line, the top bar's with its plus and
// minus prefixes, and the hint pictures.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kNumberNeeds[] = {
    {"image", "GAME_NUMBERS_GOLD", 0, 13},
    {"image", "GAME_NUMBERS_BLUE", 0, 13},
    {"image", "GAME_NUMBERS_RED", 0, 13},
    {"image", "GAME_EARNINGS_NUMBERS", 0, 13},
    {"image", "GAME_BAR_NUMBERS_OFFER", 0, 13},
    {"image", "GAME_TOPBAR_NUMBERS", 0, 15},
    {"number", "GAME_NUMBERS_GOLD"},
    {"number", "GAME_NUMBERS_BLUE"},
    {"number", "GAME_NUMBERS_RED"},
    {"number", "GAME_EARNINGS_NUMBERS"},
    {"number", "GAME_BAR_NUMBERS_OFFER"},
    {"number", "GAME_TOPBAR_NUMBERS"},
    {"image", "GAME_POPUPS", 0, 9},
    {"image", "GAME_POPUPS", 99, 99},
};

} // namespace

DATA_NEEDS(numbers, kNumberNeeds);

} // namespace datagen
