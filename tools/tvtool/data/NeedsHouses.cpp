// The town's picture: the building models' image sets of the themes, the
// paint images, the two screen-sized picture sets, the backgrounds of the
// sample levels, their decorations and their cover sprites.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/levels/LevelMgr.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const int kSampleLevels[] = {1, 2, 3, 4, 5, 23};
const char* const kThemes[] = {"NORMAL", "SNOW"};
// The decorations the sample plots files place.
const char* const kDecorations[] = {"MAPS_IMAGES_DECOR_FOUNTAIN", "MAPS_IMAGES_DECOR_FLAG",
                                    "MAPS_IMAGES_DECOR_BOAT"};

void BuildHouseNeeds(NeedBuilder& add)
{
    char sz[96];
    for (const char* pTheme : kThemes)
    {
        for (int m = 0; m < HOUSEMODEL_NUM; m++)
        {
            std::snprintf(sz, sizeof(sz), "MAPS_HOUSES_%s_HOUSE%d", pTheme, m);
            const std::string set = sz;
            add("folder", set, 0, 3);
            add("folder", set + "_LANDSCAPE", 0, 0);
            add("folder", set + "_LANDSCAPE_NONE", 0, 0);
            std::vector<int> ids;
            const int type = CHouse::GetType(m);
            for (int s = 0; s < HOUSE_NUM_UPGRADES && type == HOUSETYPE_FARM; s++)
                ids.push_back(HD_GetFarmUpgradeID(m, s));
            for (int l = 0; l < 3 && (type == HOUSETYPE_HOUSE || type == HOUSETYPE_HOTEL); l++)
                for (int o = 0; o < 3; o++)
                    ids.push_back(HD_GetUpgradeID(m, l, o));
            if (ids.empty())
                continue;
            const int first = *std::min_element(ids.begin(), ids.end());
            const int last = *std::max_element(ids.begin(), ids.end());
            add("folder", set + "_UPGRADEPART", first, last);
            add("folder", set + "_UPGRADEPART_NONE", first, last);
        }
    }
    for (int m = 0; m < HOUSEMODEL_NUM; m++)
    {
        const int type = CHouse::GetType(m);
        if (type != HOUSETYPE_HOUSE && type != HOUSETYPE_HOTEL)
            continue;
        std::snprintf(sz, sizeof(sz), "GAME_HOUSES_MODELS_COMMON_HOUSE%d_PAINT", m);
        add("image", sz, 1, 8);
    }
    add("image", "GAME_DUMMY_MAPS", 0, 1);
    add("image", "GAME_MAP_TITLE", 0, 1);
    for (int n : kSampleLevels)
    {
        CLevelMgr levels;
        levels.SetLevel(n, 0, 2);
        std::string map = levels.GetMapImageRezString();
        std::transform(map.begin(), map.end(), map.begin(), ::toupper);
        // Level 2's background is stored as JPEG, level 3's as JPEG 2000.
        const char* pType = n == 2 ? ".JPG" : (n == 3 ? ".JP2" : ".PNG");
        add("item", "MAPS_IMAGES_BKGNDS/" + map + pType, 0, 0);
        if (n == 1) // the cover sprites' own table
            continue;
        std::snprintf(sz, sizeof(sz), "MAPS_IMAGES_CUTOUTS/LEVEL%02d.VKF", n);
        add("item", sz, 0, 0);
        std::snprintf(sz, sizeof(sz), "MAPS_CUTOUTS_LEVEL%02d", n);
        add("image", sz, 0, 2);
    }
    // The first endless and bonus towns.
    for (const char* pMap : {"LEVEL33", "LEVEL70"})
        add("item", std::string("MAPS_IMAGES_BKGNDS/") + pMap + ".PNG", 0, 0);
    for (const char* pSet : kDecorations)
        add("folder", pSet, 0, 3);
}

BuiltNeedsRegistrar s_houseNeeds("houses", BuildHouseNeeds);

} // namespace

} // namespace datagen
