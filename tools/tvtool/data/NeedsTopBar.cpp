// The top bar: its picture and working copy, the smileys and check marks
// (the met one green; both, centred at y 22, below the cream band's last row 14),
// the deadline meter, bar and notch, the label texts and the splash the
// appeal number plays.
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const Need kTopBarNeeds[] = {
    {"image", "GAME_TOPBAR_MAIN", 0, 1},
    {"image", "GAME_TOPBAR_ICONS", 2, 6},
    {"met", "GAME_TOPBAR_ICONS", 5, 6},
    {"below", "GAME_TOPBAR_ICONS 22 15", 5, 6},
    {"image", "GAME_BAR_OPP_METER", 1, 5},
    {"image", "GAME_BAR_SPLASH_WHITE", 0, 3},
    {"text", "VIS_TOPBAR_CAREER_EARNINGS"},
    {"text", "VIS_TOPBAR_APPEAL"},
    {"text", "VIS_TOPBAR_NEIGHBORHOOD_GOALS"},
    {"text", "VIS_TOPBAR_ELAPSED_TIME"},
    {"font", "Primary"},
};

} // namespace

DATA_NEEDS(topbar, kTopBarNeeds);

} // namespace datagen
