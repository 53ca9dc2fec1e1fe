// tvtool data check: the endless maps' timed troubles leave their houses time
// to pay rent.
#pragma once

#include <cstddef>

class CRezMgr;

namespace datagen
{

// Prints "rates WHERE: WHY" for each fault; their number.
size_t CheckRates(CRezMgr& rez);

} // namespace datagen
