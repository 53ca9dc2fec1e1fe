// The levels: city and endless town names, the level titles, every table
// entry's description and info texts, and the sample level files.
#include <cstdio>
#include <string>
#include <vector>

#include "game/levels/LevelMgr.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Gathers text IDs and then the sample level file names in one string list, and turns that list
// into needs that point into it. The first call does the work and later calls return the same
// vector. The registrar at the end triggers it during static initialisation, so the level tables
// must already be readable then.
std::vector<Need>& LevelNeeds()
{
    static std::vector<std::string> s_names;
    static std::vector<Need> s_needs;
    if (!s_needs.empty())
        return s_needs;
    std::vector<std::string> texts = {"VIS_LEVELMGR_TITLE_CAREER", "VIS_LEVELMGR_TITLE_TUTORIAL",
                                      "VIS_LEVELMGR_TITLE_CASUAL"};
    for (int n = 1; n <= 30; n++)
        texts.push_back("VIS_LEVELMGR_CITY_" + std::to_string(n));
    for (int n = 1; n <= 9; n++)
        texts.push_back("VIS_LEVELMGR_CASUAL_" + std::to_string(n));
    for (int nTrack : {LEVELTRACK_CAREER, LEVELTRACK_ENDLESS, LEVELTRACK_BONUS})
        for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(0, nTrack); n++)
        {
            const LevelData_struct* p = CLevelMgr::GetCustomLevelData(0, nTrack, n);
            texts.push_back(p->DescriptionID);
            texts.push_back(p->InfoID);
        }
    for (const std::string& t : texts)
        s_names.push_back(t);
    // Marks the border between the two kinds: names before this index become "text", the level
    // files added next become "item".
    size_t nTexts = s_names.size();
    for (int n : {3, 4, 5, 23})
    {
        char szItem[64];
        std::snprintf(szItem, sizeof(szItem), "MAPS_TRACKS_TRACK2_LEVELS/LEVEL%02d.VKF", n);
        s_names.push_back(szItem);
    }
    // Must run after the last push_back into s_names, because growing that vector would leave the
    // stored c_str() pointers dangling.
    for (size_t i = 0; i < s_names.size(); i++)
        s_needs.push_back(Need{i < nTexts ? "text" : "item", s_names[i].c_str()});
    return s_needs;
}

NeedsRegistrar s_levelNeeds("levels", LevelNeeds().data(), LevelNeeds().size());

} // namespace

} // namespace datagen
