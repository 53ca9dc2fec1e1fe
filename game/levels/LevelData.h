// The rows of the built-in level tables (included by the table files only).
//
// LEVEL_ROW: one entry from its level, map picture, plots and layout names,
// description and info text ids, time, expert time, seed, the three timings
// that entries set (first for-sale, first damage and first rowdy event), the
// start money, workers, farmers and materials, stage, person, city,
// neighbourhood and its goal slots. The harvest duration and rewards and the
// productivity are the same in every entry, the blank one included; every
// other timing is 0, so it takes its default.
#pragma once

#include "game/levels/GoalTypes.h"
#include "game/levels/LevelMgr.h"

#define LEVEL_SHARED_HARVEST 10, 150, 150
#define LEVEL_SHARED_PRODUCTIVITY 100

// A goal slot of the tables: type, data 1 and data 2 (data 3 and 4 are 0).
#define LEVEL_GOAL(type, data1, data2)                                                             \
    {                                                                                              \
        type, data1, data2, 0, 0                                                                   \
    }
#define LEVEL_NO_GOAL LEVEL_GOAL(GOALTYPE_NONE, 0, 0)

#define LEVEL_ROW(level, map, plots, layout, desc, info, time, expert, seed, sell, damage, rowdy,  \
                  money, workers, farmers, materials, stage, person, city, hood, ...)              \
    {                                                                                              \
        level, time, expert, seed, sell, damage, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, rowdy, 0, 0, 0, 0,  \
            0, 0, 0, 0, 0, 0, LEVEL_SHARED_HARVEST, "Normal", map, plots, layout, money, workers,  \
            farmers, materials, stage, person, city, hood, LEVEL_SHARED_PRODUCTIVITY,              \
            {__VA_ARGS__}, desc, info                                                              \
    }

#define LEVEL_BLANK                                                                                \
    {                                                                                              \
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,           \
            LEVEL_SHARED_HARVEST, "", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0,                          \
            LEVEL_SHARED_PRODUCTIVITY,                                                             \
            {LEVEL_NO_GOAL, LEVEL_NO_GOAL, LEVEL_NO_GOAL, LEVEL_NO_GOAL}, "", ""                   \
    }
