// The loading screen and the maker's logo with its intro sprites and sounds.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kLogoNeeds[] = {
    {"screen", "LOADING/Loading"}, {"centred", "LOGO/Logo"},    {"image", "LOGO_BALL", 1, 5},
    {"image", "LOGO_STAR", 0, 3},  {"image", "LOGO_URL", 1, 8}, {"sound", "LOGO_DRUMS"},
    {"sound", "LOGO_SYMBAL"},
};

} // namespace

DATA_NEEDS(logo, kLogoNeeds);

} // namespace datagen
