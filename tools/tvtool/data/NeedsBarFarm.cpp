// The farm menu and the farm-upgrade menu, the offer, tax and paint menus:
// their buttons, texts and the foreman's topics.
#include <cstdio>
#include <string>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Builds the farm, offer, tax and paint entries mostly from loops, since their names differ by a
// number or a colour word. Buttons take the range 1 to 4, and texts and topics take 0 and 0.
// Several keys here are shared with the house menu's and construct menus' lists, which ask for
// them separately.
void BarFarmNeeds(NeedBuilder& add)
{
    const std::string button = "GAME_BAR_BUTTONS_";
    for (const char* p : {"FARMUPGRADE", "HARVEST", "ACCEPT", "REJECT", "PAYTAXES"})
        add("image", button + p, 1, 4);
    // Two farms with five options give ten names, from FARMUPGRADE01_OPTION01 to
    // FARMUPGRADE02_OPTION05. The %02i pads to two digits, as the names need.
    for (int f = 1; f <= 2; ++f)
        for (int o = 1; o <= 5; ++o)
        {
            char sz[64];
            std::snprintf(sz, sizeof(sz), "GAME_BAR_BUTTONS_FARMUPGRADE%02i_OPTION%02i", f, o);
            add("face", sz, 1, 4);
        }
    for (const char* p : {"BROWN", "LIGHTBLUE", "PINK", "ORANGE", "RED", "YELLOW", "GREEN", "BLUE"})
    {
        // One colour word serves both the button and its text: BROWN gives
        // GAME_BAR_BUTTONS_PAINTCOLORS_COLORBROWN, with no underscore before the colour, and
        // VIS_COLOR_BROWN.
        add("image", button + "PAINTCOLORS_COLOR" + p, 1, 4);
        add("text", std::string("VIS_COLOR_") + p, 0, 0);
    }
    for (int i :
         {1, 3, 14, 16, 17, 18, 19, 20, 21, 22, 23, 31, 32, 66, 67, 68, 69, 70, 71, 72, 73, 74})
        add("text", "VIS_FARM_" + std::to_string(i), 0, 0);
    for (int i = 1; i <= 11; ++i)
        add("text", "VIS_OFFER_" + std::to_string(i), 0, 0);
    for (int i = 1; i <= 6; ++i)
        add("text", "VIS_TAX_" + std::to_string(i), 0, 0);
    // These start at 6 because the house menu's list asks for VIS_PAINT_1 to VIS_PAINT_4.
    for (int i = 6; i <= 8; ++i)
        add("text", "VIS_PAINT_" + std::to_string(i), 0, 0);
    for (const char* p :
         {"VIS_FARM_RUNDOWN", "VIS_FARM_CROPS_UPGRADE_DEFAULT", "VIS_CONSTRUCT_FARM_14",
          "VIS_CONSTRUCT_FARM_11", "VIS_CONSTRUCT_FARM_17", "VIS_GENERAL_FARM_VALUE",
          "VIS_GENERAL_PAINTED_INCOME", "VIS_GENERAL_PAINTED_VALUE", "VIS_CONSTRUCT_HOUSE_9",
          "VIS_FORMAT_OFFER_OWNER_PRIVATE_PARTY", "VIS_HARVEST_MONEY", "VIS_HARVEST_MATERIALS"})
        add("text", p, 0, 0);
    for (const char* p :
         {"AlreadyPaintedThatColor", "CantPerformActionBecauseFarmIsDamaged",
          "FarmAlreadyAtMaxUpgrade", "CantUpgradeFarm", "CantDemolishFarm",
          "HouseAlreadyLandscaped", "CantLandscapeHouse", "CantRestoreFarm", "CantHarvestFarm",
          "CantHarvestFarmNoHarvest", "CantUpgradeFarmAlreadyDone", "CantUpgradeFarmLandscape"})
        add("talk", std::string("TALKS/WORKER.VKF [Worker_") + p + "]", 0, 0);
}

BuiltNeedsRegistrar s_barFarmNeeds("barfarm", &BarFarmNeeds);

} // namespace

} // namespace datagen
