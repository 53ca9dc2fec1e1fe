/*
 * Defines the one random source that the town's simulation draws share.
 */
#include "game/town/TownRandom.h"

CVekRandSource g_TownRandom;
