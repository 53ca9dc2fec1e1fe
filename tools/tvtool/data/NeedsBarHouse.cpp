// The house menu and the house-upgrade menu: their buttons, the upgrade
// options by model, level and option, their texts and the foreman's topics.
#include <cstdio>
#include <string>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Combines plain word lists with a nested loop over house, upgrade and option, which asks for a
// button face and its text together. The remaining texts come from numbered runs and a short list
// of odd keys, and the topics share one bracketed pattern. The function is registered under
// "barhouse" at the end of the file.
void BuildBarHouseNeeds(NeedBuilder& add)
{
    for (const char* p :
         {"HOUSEUPGRADE", "REPAIR", "INSPECT", "LANDSCAPE", "PERMIT", "DEMOLISH", "RESTORE"})
        add("image", std::string("GAME_BAR_BUTTONS_") + p, 1, 4);
    // Six houses, three upgrades and three options make 54 passes, and each pass adds a face and a
    // text, 108 entries in total.
    for (int h = 1; h <= 6; ++h)
        for (int u = 1; u <= 3; ++u)
            for (int o = 1; o <= 3; ++o)
            {
                char sz[96];
                std::snprintf(sz, sizeof(sz),
                              "GAME_BAR_BUTTONS_HOUSEUPGRADES_HOUSE%02i_UPGRADE%02i_OPTION%02i", h,
                              u, o);
                add("face", sz, 1, 4);
                // The buffer is used a second time, so the face has to be added before this call
                // overwrites its name. The two patterns also differ: the face pads its numbers, as
                // in HOUSE06_UPGRADE03_OPTION03, while the text does not, as in
                // VIS_HOUSE_UPGRADE_6BR_LEVEL3_OPTION3.
                std::snprintf(sz, sizeof(sz), "VIS_HOUSE_UPGRADE_%iBR_LEVEL%i_OPTION%i", h, u, o);
                add("text", sz, 0, 0);
            }
    for (int i = 1; i <= 70; ++i)
        add("text", "VIS_HOUSE_" + std::to_string(i), 0, 0);
    for (int i = 1; i <= 4; ++i)
        add("text", "VIS_PAINT_" + std::to_string(i), 0, 0);
    for (const char* p : {"VIS_HOUSE_RUNDOWN", "VIS_HOUSE_RUNDOWN_ORDER",
                          "VIS_MULTI_UPGRADE_HOUSE_1", "VIS_GENERAL_HOTEL_VALUE", "VIS_BASE_1"})
        add("text", p, 0, 0);
    // HouseAlreadyLandscaped and CantLandscapeHouse are in the farm menu's list too, so a renamed
    // topic has to be changed in both.
    for (const char* p : {"CantAffordHouse",
                          "HouseNotForSale",
                          "NotTheOwnerOfHouse",
                          "CantPerformActionBecauseHouseIsForSale",
                          "CantPerformActionBecauseHouseIsDamaged",
                          "CantBuyHouseBecauseYouOwnIt",
                          "HouseAlreadyAtMaxUpgrade",
                          "CantUpgradeHouse",
                          "CantUpgradeHouseNoWorkers",
                          "CantUpgradeHouseNoMaterials",
                          "HouseNotDamaged",
                          "CantRepairHouse",
                          "CantDemolishHouse",
                          "HouseAlreadyInspected",
                          "CantInspectHouse",
                          "CantBuyPermit",
                          "CantPaintHouse",
                          "HouseAlreadyLandscaped",
                          "CantLandscapeHouse",
                          "CantRestoreHouse"})
        add("talk", std::string("TALKS/WORKER.VKF [Worker_") + p + "]", 0, 0);
}

BuiltNeedsRegistrar s_barHouseNeeds("barhouse", BuildBarHouseNeeds);

} // namespace

} // namespace datagen
