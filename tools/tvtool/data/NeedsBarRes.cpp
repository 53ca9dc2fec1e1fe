// The workers, materials and farmers menus and their progress menus: the
// purchase buttons with their discount twins, the heal buttons, the
// pictures, the meters, their texts and the foreman's topics.
#include <string>
#include <vector>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

std::vector<Need>& BarResNeeds()
{
    static std::vector<std::string> s_names;
    static std::vector<Need> s_needs;
    if (!s_needs.empty())
        return s_needs;
    struct Item
    {
        const char* kind;
        std::string name;
        int first, last;
    };
    std::vector<Item> items;
    auto button = [&items](const std::string& name)
    {
        items.push_back({"image", "GAME_BAR_RES_BUTTONS_" + name, 1, 4});
        items.push_back({"image", "GAME_BAR_RES_BUTTONS_" + name + "_DISCOUNT", 1, 4});
    };
    for (int i = 1; i <= 3; ++i)
    {
        button("WORKERS_WORK" + std::to_string(i));
        button("FARMERS_FARMERS" + std::to_string(i));
    }
    for (int i = 1; i <= 6; ++i)
        button("MATERIALS_MAT" + std::to_string(i));
    items.push_back({"image", "GAME_BAR_RES_BUTTONS_WORKERS_HEAL", 1, 4});
    items.push_back({"image", "GAME_BAR_RES_BUTTONS_FARMERS_HEAL", 1, 4});
    for (const char* p : {"WORKERS", "FARMERS", "MATERIALS"})
    {
        items.push_back({"image", std::string("GAME_BAR_MENUS_") + p, 1, 1});
        items.push_back({"image", std::string("GAME_BAR_METERS_") + p, 1, 2});
        items.push_back({"text", std::string("VIS_GENERAL_") + p, 0, 0});
    }
    items.push_back({"image", "GAME_BAR_METERS_ILLNESS", 1, 2});
    for (const char* p : {"WORKERS", "FARMERS"})
    {
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18})
            items.push_back({"text", std::string("VIS_") + p + "_" + std::to_string(i), 0, 0});
        for (const char* q : {"HIRE", "HEAL"})
            for (int i = 1; i <= 3; ++i)
                items.push_back(
                    {"text", std::string("VIS_") + p + "_" + q + "_" + std::to_string(i), 0, 0});
    }
    for (int i = 1; i <= 6; ++i)
        items.push_back({"text", "VIS_MATERIALS_" + std::to_string(i), 0, 0});
    for (int i = 1; i <= 2; ++i)
        items.push_back({"text", "VIS_MATERIALS_DELIVER_" + std::to_string(i), 0, 0});
    for (const char* p :
         {"CantBuyWorkers", "CantBuyFarmers", "CantBuyMaterials", "CantBuyMaterialsOnTutorial"})
        items.push_back({"talk", std::string("TALKS/WORKER.VKF [Worker_") + p + "]", 0, 0});
    items.push_back({"sound", "GAME_BADBARBUTTONCLICK", 0, 0});
    // The names live as long as the table.
    s_names.reserve(items.size());
    for (const Item& i : items)
    {
        s_names.push_back(i.name);
        s_needs.push_back(Need{i.kind, s_names.back().c_str(), i.first, i.last});
    }
    return s_needs;
}

NeedsRegistrar s_barResNeeds("barres", BarResNeeds().data(), BarResNeeds().size());

} // namespace

} // namespace datagen
