// The shared animation programs: the markers' and effects' cycles and
// forward runs, and the looping animation of every house model (0 to 44).
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// A fixed list of 51 animation programs, each row giving a kind and a name, which the macro at the
// end registers as one set. Nothing is computed here: six timing programs come first, then one row
// for each house number from 0 to 44. The house names are written out in full, so a further house
// model is covered only once it has its own row. The cycle and forward rows do not share the same
// numbers: 75 exists only as a cycle and 125 only as a forward run.
const Need kAniNeeds[] = {
    {"ani", "GAME_CYCLE50"},        {"ani", "GAME_CYCLE75"},        {"ani", "GAME_CYCLE100"},
    {"ani", "GAME_FORWARD50"},      {"ani", "GAME_FORWARD100"},     {"ani", "GAME_FORWARD125"},
    {"ani", "GAME_HOUSES_HOUSE0"},  {"ani", "GAME_HOUSES_HOUSE1"},  {"ani", "GAME_HOUSES_HOUSE2"},
    {"ani", "GAME_HOUSES_HOUSE3"},  {"ani", "GAME_HOUSES_HOUSE4"},  {"ani", "GAME_HOUSES_HOUSE5"},
    {"ani", "GAME_HOUSES_HOUSE6"},  {"ani", "GAME_HOUSES_HOUSE7"},  {"ani", "GAME_HOUSES_HOUSE8"},
    {"ani", "GAME_HOUSES_HOUSE9"},  {"ani", "GAME_HOUSES_HOUSE10"}, {"ani", "GAME_HOUSES_HOUSE11"},
    {"ani", "GAME_HOUSES_HOUSE12"}, {"ani", "GAME_HOUSES_HOUSE13"}, {"ani", "GAME_HOUSES_HOUSE14"},
    {"ani", "GAME_HOUSES_HOUSE15"}, {"ani", "GAME_HOUSES_HOUSE16"}, {"ani", "GAME_HOUSES_HOUSE17"},
    {"ani", "GAME_HOUSES_HOUSE18"}, {"ani", "GAME_HOUSES_HOUSE19"}, {"ani", "GAME_HOUSES_HOUSE20"},
    {"ani", "GAME_HOUSES_HOUSE21"}, {"ani", "GAME_HOUSES_HOUSE22"}, {"ani", "GAME_HOUSES_HOUSE23"},
    {"ani", "GAME_HOUSES_HOUSE24"}, {"ani", "GAME_HOUSES_HOUSE25"}, {"ani", "GAME_HOUSES_HOUSE26"},
    {"ani", "GAME_HOUSES_HOUSE27"}, {"ani", "GAME_HOUSES_HOUSE28"}, {"ani", "GAME_HOUSES_HOUSE29"},
    {"ani", "GAME_HOUSES_HOUSE30"}, {"ani", "GAME_HOUSES_HOUSE31"}, {"ani", "GAME_HOUSES_HOUSE32"},
    {"ani", "GAME_HOUSES_HOUSE33"}, {"ani", "GAME_HOUSES_HOUSE34"}, {"ani", "GAME_HOUSES_HOUSE35"},
    {"ani", "GAME_HOUSES_HOUSE36"}, {"ani", "GAME_HOUSES_HOUSE37"}, {"ani", "GAME_HOUSES_HOUSE38"},
    {"ani", "GAME_HOUSES_HOUSE39"}, {"ani", "GAME_HOUSES_HOUSE40"}, {"ani", "GAME_HOUSES_HOUSE41"},
    {"ani", "GAME_HOUSES_HOUSE42"}, {"ani", "GAME_HOUSES_HOUSE43"}, {"ani", "GAME_HOUSES_HOUSE44"},
};

} // namespace

// The table sits in the unnamed namespace, so it can be named only within this source file, and
// this line must stay below it.
DATA_NEEDS(anis, kAniNeeds);

} // namespace datagen
