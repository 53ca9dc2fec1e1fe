// The buttons: the picture of every button the game's sources name, read
// from the sources when tvtool is built (ControlNeeds.cmake), whether or not
// a capability's table lists it.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kControlNeeds[] = {
#include "ControlNeeds.inc"
};

} // namespace

DATA_NEEDS(controls, kControlNeeds);

} // namespace datagen
