// tvtool data check: the towns' plots, streets, decorations and cover sprites.
#pragma once

#include <cstddef>

class CRezMgr;

namespace datagen
{

// Prints "town WHAT: WHY" for each fault; their number.
size_t CheckTowns(CRezMgr& rez);

} // namespace datagen
