// The town's own random numbers: only the simulation draws from them, so
// pictures and effects never change what happens in the town.
#pragma once

#include "lib/VekRandom/VekRandom.h"

extern CVekRandSource g_TownRandom;
