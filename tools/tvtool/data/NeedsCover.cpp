// The map cover sprites of level 1: the layout item and its pictures.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kCoverNeeds[] = {
    {"item", "MAPS_IMAGES_CUTOUTS/LEVEL01.VKF"},
    {"image", "MAPS_CUTOUTS_LEVEL01", 0, 2},
};

} // namespace

DATA_NEEDS(cover, kCoverNeeds);

} // namespace datagen
