// The bar menus of an empty lot, the job in progress and the money tab: their
// buttons (the construct menus' models with their _LOCKED twins), the model
// pictures, the plate's house frame, the money picture, the job meters, the
// damage and upgrade pictures, their texts and the foreman's topics.
#include <string>
#include <utility>
#include <vector>

#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/TownTypes.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Collects the entries for the lot, construct, job and money menus, using two small lambdas for
// the common image and text kinds. Beyond asking for pictures, it groups the models of each
// construct menu into "unlike" entries that list regions of several pictures in one string. The
// model pictures follow the game's own house data, so their number and upgrade ranges change with
// it. Texts come from numbered runs with their gaps cut out.
void BuildBarMenuNeeds(NeedBuilder& add)
{
    auto image = [&add](const std::string& name, int first, int last)
    { add("image", name, first, last); };
    auto text = [&add](const std::string& name) { add("text", name, 0, 0); };
    for (const char* p :
         {"BUY", "BUYOFFERLESS", "BUYLOWBALL", "SELL", "UNLIST", "CONSTRUCTHOUSE", "CONSTRUCTFARM",
          "CONSTRUCTSERVICE", "CONSTRUCTBUILDING", "CONSTRUCTLANDMARK", "BACK"})
        image(std::string("GAME_BAR_BUTTONS_") + p, 1, 4);
    // The same 22 names appear in the menus table below, there paired with model numbers. A new
    // model button belongs in both places: here to ask for its open and locked faces, and there to
    // be set against its neighbours.
    for (const char* p :
         {"HOUSE01",   "HOUSE02",     "HOUSE03",  "HOUSE04",   "HOUSE05",    "HOUSE06",
          "WORKSHOP",  "STONEMASON",  "QUARRY",   "TAXOFFICE", "PUB",        "GARDENSPACE",
          "THEATRE",   "ABBEY",       "WINDMILL", "WELL",      "APOTHECARY", "BLACKSMITH",
          "CARPENTER", "MARKETPLACE", "FARM01",   "FARM02"})
    {
        add("face", std::string("GAME_BAR_BUTTONS_") + p, 1, 4);
        add("face", std::string("GAME_BAR_BUTTONS_") + p + "_LOCKED", 1, 4);
    }
    // Each construct menu's buttons, open or locked, and the plate's pictures
    // of their models show each model's own picture (the well above the
    // caption; the whole portrait).
    const std::vector<std::vector<std::pair<const char*, int>>> menus = {
        {{"HOUSE01", 1},
         {"HOUSE02", 2},
         {"HOUSE03", 3},
         {"HOUSE04", 4},
         {"HOUSE05", 5},
         {"HOUSE06", 6}},
        {{"WORKSHOP", 8}, {"STONEMASON", 20}, {"QUARRY", 9}, {"TAXOFFICE", 40}},
        {{"PUB", 33}, {"GARDENSPACE", 34}, {"THEATRE", 35}, {"ABBEY", 36}},
        {{"WINDMILL", 12},
         {"WELL", 31},
         {"APOTHECARY", 32},
         {"BLACKSMITH", 41},
         {"CARPENTER", 44},
         {"MARKETPLACE", 18}},
        {{"FARM01", 42}, {"FARM02", 43}}};
    // Five menus with three variants give 15 entries. The empty suffix stands for the open button
    // and "_LOCKED" for its twin, while "portrait" is no suffix at all but a marker that picks the
    // model's picture instead.
    for (const auto& menu : menus)
        for (const char* suffix : {"", "_LOCKED", "portrait"})
        {
            // Starts empty for each variant, so a bar is put between regions but not before the
            // first. The farm menu gives "GAME_BAR_BUTTONS_FARM01 1
            // 4,3,69,30|GAME_BAR_BUTTONS_FARM02 1 4,3,69,30". For portraits it names HOUSE42 and
            // HOUSE43 with 0,0,75,59. The branch looks at the first letter alone, so another
            // suffix starting with p would also be taken as a portrait.
            std::string regions;
            for (const auto& b : menu)
                regions += (regions.empty() ? "" : "|") +
                           (*suffix == 'p' ? "GAME_BAR_HOUSES_MODELS_HOUSE" +
                                                 std::to_string(b.second) + " 1 0,0,75,59"
                                           : std::string("GAME_BAR_BUTTONS_") + b.first + suffix +
                                                 " 1 4,3,69,30");
            // Added once the whole menu is joined, so models are grouped with those of their own
            // menu and not with those of another.
            add("unlike", regions, 0, 0);
        }
    for (int m = 0; m < HOUSEMODEL_NUM; ++m)
    {
        // The upgrade sets extend this base name, and their level index 2 is the third upgrade,
        // counted from 0. The range is given by the ids of options 0 and 2, so it takes in option
        // 1 only while that id lies between them.
        const std::string set = "GAME_BAR_HOUSES_MODELS_HOUSE" + std::to_string(m);
        image(set, 0, 1);
        // A house with its third upgrade shows that upgrade's picture, the
        // player's or the town's.
        if (CHouse::GetType(m) == HOUSETYPE_HOUSE)
            for (const char* owner : {"_UPGRADES", "_UPGRADES_NONE"})
                image(set + owner, HD_GetUpgradeID(m, 2, 0), HD_GetUpgradeID(m, 2, 2));
    }
    image("GAME_BAR_MENUS_HOUSE", 1, 3);
    image("GAME_BAR_MENUS_MONEY", 1, 1);
    image("GAME_BAR_MENUS_PICTURES_DAMAGES", 1, 4);
    image("GAME_BAR_MENUS_PICTURES_UPGRADES", 1, 65);
    for (const char* p : {"REPAIRING", "UPGRADING", "CONSTRUCTING", "DEMOLISHING", "INSPECTING",
                          "PAINTING", "LANDSCAPING", "CLEANING", "ASSIGNING", "RESTORING", "WATER",
                          "UTILITYCO", "MEDIC", "HARVEST"})
        image(std::string("GAME_BAR_METERS_") + p, 1, 2);
    for (const char* p : {"LOT_VALUE", "BUILDING_VALUE", "RENTAL_INCOME", "HOUSE_VALUE",
                          "UPGRADED_INCOME", "UPGRADED_VALUE", "PAINTED_INCOME", "PAINTED_VALUE",
                          "LANDSCAPED_INCOME", "LANDSCAPED_VALUE", "PARK_VALUE", "SHOP_VALUE",
                          "RESTORED_INCOME", "RESTORED_VALUE", "MONEY_AND_GOALS"})
        text(std::string("VIS_GENERAL_") + p);
    // Leaves out 33 to 36, so 36 of the 40 numbers are asked for. The loops below cut their gaps
    // the same way: 3 for the houses, 3 and 4 for the buildings, and 24 for the job in progress.
    for (int i = 1; i <= 40; ++i)
        if (i < 33 || i > 36)
            text("VIS_PLOT_" + std::to_string(i));
    for (int i = 1; i <= 19; ++i)
        if (i != 3)
            text("VIS_CONSTRUCT_HOUSE_" + std::to_string(i));
    for (int i = 1; i <= 17; ++i)
        if (i < 3 || i > 4)
            text("VIS_CONSTRUCT_BUILDING_" + std::to_string(i));
    for (const char* p : {"PARK", "SERVICE"})
        for (int i : {1, 10, 11, 14, 16})
            text(std::string("VIS_CONSTRUCT_") + p + "_" + std::to_string(i));
    for (int i : {1, 10, 11, 15, 16, 17})
        text("VIS_CONSTRUCT_FARM_" + std::to_string(i));
    for (int i = 1; i <= 30; ++i)
        if (i != 24)
            text("VIS_JOB_IN_PROGRESS_" + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        text("VIS_MONEY_" + std::to_string(i));
    // House, building, park, service and farm each have a plain refusal and a _Locked one, and the
    // park has a Unique one besides.
    for (const char* p :
         {"CantPerformActionBecauseLotIsForSale", "CantBuyLotBecauseYouOwnIt", "LotNotForSale",
          "NotTheOwnerOfLot", "CantConstructHouse", "CantConstructHouse_Locked",
          "CantConstructBuilding", "CantConstructBuilding_Locked", "CantConstructPark",
          "CantConstructPark_Locked", "CantConstructParkUnique", "CantConstructService",
          "CantConstructService_Locked", "CantConstructFarm", "CantConstructFarm_Locked"})
        add("talk", std::string("TALKS/WORKER.VKF [Worker_") + p + "]", 0, 0);
}

BuiltNeedsRegistrar s_barMenuNeeds("barmenus", BuildBarMenuNeeds);

} // namespace

} // namespace datagen
