// The town: the names of the building models, house types, damage
// categories, paint colours, upgrade options and plot states; the plots and
// layout files of the sample levels; the offer's buyer; the job loops.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/town/HouseData.h"
#include "game/town/MapPlot.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Career levels with a town in the sample data: 1 to 5, and 23, where every
// timed event can strike.
const int kSampleLevels[] = {1, 2, 3, 4, 5, 23};

std::vector<Need>& TownNeeds()
{
    static std::vector<std::string> s_keys;
    static std::vector<Need> s_needs;
    if (!s_needs.empty())
        return s_needs;
    for (int m = 0; m < HOUSEMODEL_NUM; m++)
    {
        s_keys.push_back(HD_GetDataStructFromModel(m)->szNameKey);
        s_keys.push_back(HD_GetDataStructFromModel(m)->szPluralKey);
    }
    for (const char* p : {"LOT", "HOUSE", "BUILDING", "SHOP", "PARK", "SERVICE", "HOTEL", "FARM"})
    {
        s_keys.push_back(std::string("VIS_TYPE_NAME_") + p);
        s_keys.push_back(std::string("VIS_TYPE_NAME_") + p + "_PLURAL");
    }
    for (const char* p : {"PLUMBING", "ELECTRICAL", "STRUCTURAL", "PEST"})
        s_keys.push_back(std::string("VIS_DAMAGE_CATEGORY_") + p);
    for (const char* p : {"BROWN", "LIGHTBLUE", "PINK", "ORANGE", "RED", "YELLOW", "GREEN", "BLUE"})
        s_keys.push_back(std::string("VIS_COLOR_") + p);
    char key[96];
    for (int n = 1; n <= 6; n++)
    {
        for (int l = 1; l <= 3; l++)
        {
            for (int o = 1; o <= 3; o++)
            {
                std::snprintf(key, sizeof(key), "VIS_HOUSE_UPGRADE_%iBR_LEVEL%i_OPTION%i", n, l, o);
                s_keys.push_back(key);
            }
        }
    }
    for (int i = 1; i <= 5; i++)
    {
        std::snprintf(key, sizeof(key), "VIS_FARM_CROPS_UPGRADE_OPTION%i", i);
        s_keys.push_back(key);
        std::snprintf(key, sizeof(key), "VIS_FARM_LIVESTOCK_UPGRADE_OPTION%i", i);
        s_keys.push_back(key);
    }
    s_keys.push_back("VIS_HOUSE_UPGRADE_DEFAULT");
    s_keys.push_back("VIS_FORMAT_OFFER_OWNER_PRIVATE_PARTY");
    for (int s = 0; s < PLOTSTATE_NUM; s++)
    {
        const char* pKey = CMapPlot::GetStateKey(s);
        if (pKey && (s_keys.empty() || s_keys.back() != pKey))
            s_keys.push_back(pKey);
    }
    for (const std::string& k : s_keys)
        s_needs.push_back(Need{"text", k.c_str()});
    // The plots and layout files of the sample levels.
    static std::vector<std::string> s_items;
    for (int n : kSampleLevels)
    {
        std::snprintf(key, sizeof(key), "MAPS_PLOTS/LEVEL%02d.VKF", n);
        s_items.push_back(key);
        std::snprintf(key, sizeof(key), "MAPS_TRACKS_TRACK2_LAYOUTS/LEVEL%02d.VKF", n);
        s_items.push_back(key);
    }
    for (const std::string& k : s_items)
        s_needs.push_back(Need{"item", k.c_str()});
    // The job loops, one per job type (the two upgrades share one).
    static std::set<std::string> s_sounds;
    for (int t = 1; t < JOBTYPE_NUM; t++)
    {
        if (const char* pSound = CMapPlot::GetJobSound(t))
            s_sounds.insert(pSound);
    }
    for (const std::string& k : s_sounds)
        s_needs.push_back(Need{"sound", k.c_str()});
    return s_needs;
}

NeedsRegistrar s_townNeeds("town", TownNeeds().data(), TownNeeds().size());

} // namespace

} // namespace datagen
