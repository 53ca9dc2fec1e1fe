// The towns: every level the game can start, on the career, bonus and
// endless tracks, has its plots, its layout and its background.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/levels/LevelMgr.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

void BuildTownNeeds(NeedBuilder& add)
{
    char sz[96];
    for (int nTrack : {LEVELTRACK_CAREER, LEVELTRACK_BONUS, LEVELTRACK_ENDLESS})
    {
        for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(0, nTrack); n++)
        {
            const LevelData_struct* p = CLevelMgr::GetCustomLevelData(0, nTrack, n);
            add("item", "MAPS_PLOTS/" + Upper(p->Plots) + ".VKF", 0, 0);
            std::snprintf(sz, sizeof(sz), "MAPS_TRACKS_TRACK%d_LAYOUTS/", nTrack);
            add("item", sz + Upper(p->Layout) + ".VKF", 0, 0);
            // Level 2's background is stored as JPEG, level 3's as JPEG 2000.
            const std::string map = Upper(p->MapImage);
            const char* pType = map == "LEVEL02" ? ".JPG" : (map == "LEVEL03" ? ".JP2" : ".PNG");
            add("item", "MAPS_IMAGES_BKGNDS/" + map + pType, 0, 0);
        }
    }
}

BuiltNeedsRegistrar s_townNeeds("towns", BuildTownNeeds);

} // namespace

} // namespace datagen
