// The workers, materials and farmers menus and their progress menus: the
// purchase buttons with their discount twins, the heal buttons, the
// pictures, the meters, their texts and the foreman's topics.
#include <string>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Asks for the three resources' buttons, pictures, meters and texts, with one lambda adding the
// plain and discount picture of a purchase button together. Workers and farmers follow the same
// naming, so they share loops, while materials have their own numbered runs.
void BuildBarResNeeds(NeedBuilder& add)
{
    // Each call adds two images. The loops below call it six times for workers and farmers and six
    // times for materials, which makes 24.
    auto button = [&add](const std::string& name)
    {
        add("image", "GAME_BAR_RES_BUTTONS_" + name, 1, 4);
        add("image", "GAME_BAR_RES_BUTTONS_" + name + "_DISCOUNT", 1, 4);
    };
    for (int i = 1; i <= 3; ++i)
    {
        button("WORKERS_WORK" + std::to_string(i));
        button("FARMERS_FARMERS" + std::to_string(i));
    }
    for (int i = 1; i <= 6; ++i)
        button("MATERIALS_MAT" + std::to_string(i));
    // The heal buttons bypass the lambda, which would also ask for a _DISCOUNT picture of each.
    add("image", "GAME_BAR_RES_BUTTONS_WORKERS_HEAL", 1, 4);
    add("image", "GAME_BAR_RES_BUTTONS_FARMERS_HEAL", 1, 4);
    for (const char* p : {"WORKERS", "FARMERS", "MATERIALS"})
    {
        add("image", std::string("GAME_BAR_MENUS_") + p, 1, 1);
        add("image", std::string("GAME_BAR_METERS_") + p, 1, 2);
        add("text", std::string("VIS_GENERAL_") + p, 0, 0);
    }
    add("image", "GAME_BAR_METERS_ILLNESS", 1, 2);
    // Both words get the same 20 texts: 14 numbered ones that skip 9 to 12, then three each for
    // HIRE and HEAL, such as VIS_FARMERS_HEAL_2.
    for (const char* p : {"WORKERS", "FARMERS"})
    {
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18})
            add("text", std::string("VIS_") + p + "_" + std::to_string(i), 0, 0);
        for (const char* q : {"HIRE", "HEAL"})
            for (int i = 1; i <= 3; ++i)
                add("text", std::string("VIS_") + p + "_" + q + "_" + std::to_string(i), 0, 0);
    }
    for (int i = 1; i <= 6; ++i)
        add("text", "VIS_MATERIALS_" + std::to_string(i), 0, 0);
    for (int i = 1; i <= 2; ++i)
        add("text", "VIS_MATERIALS_DELIVER_" + std::to_string(i), 0, 0);
    for (const char* p :
         {"CantBuyWorkers", "CantBuyFarmers", "CantBuyMaterials", "CantBuyMaterialsOnTutorial"})
        add("talk", std::string("TALKS/WORKER.VKF [Worker_") + p + "]", 0, 0);
    add("sound", "GAME_BADBARBUTTONCLICK", 0, 0);
}

BuiltNeedsRegistrar s_barResNeeds("barres", BuildBarResNeeds);

} // namespace

} // namespace datagen
