// The plots' own sprites: the appeal radius's circle.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kPlotNeeds[] = {
    {"image", "GAME_RADIUS_CIRCLE", 0, 2},
};

} // namespace

DATA_NEEDS(plots, kPlotNeeds);

} // namespace datagen
