// The building, park, shop, service and respond menus: their buttons, the
// money meter, their texts and the foreman's topics.
#include <string>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Hands the builder one entry per resource: a kind, a name, and a first and last number. Button
// names and worker topics are put together from short word lists, while the text keys are spelled
// out whole. Text and talk entries pass 0 and 0 for their numbers. Nothing is kept here between
// entries, and the registrar at the end of the file ties this function to the name "barbuilding".
void BuildBarBuildingNeeds(NeedBuilder& add)
{
    // The prefix is wrapped in std::string because two char pointers cannot be added. DONATE
    // becomes GAME_BAR_BUTTONS_DONATE with the range 1 to 4, so a word here must be the exact tail
    // of the picture's name.
    for (const char* p : {"DONATE", "LIGHTNING", "CLEAN", "ASSIGN", "RESPONDWATER",
                          "RESPONDUTILITYCO", "RESPONDMEDIC", "DEMOLISH"})
        add("image", std::string("GAME_BAR_BUTTONS_") + p, 1, 4);
    add("image", "GAME_BAR_METERS_MONEY", 1, 2);
    // The keys are listed one by one because their numbers have gaps: the buildings skip 18, 19
    // and 24, the parks skip 4, and the shops skip 4 and 22. A counted loop would ask for those
    // numbers as well. Keys go through letter for letter, so the spelling here is the name that is
    // asked for. VIS_GENERAL_FARM_VALUE is also in the farm menu's list, so dropping it from one
    // list leaves it in the other.
    for (const char* p : {"VIS_BUILDING_1",
                          "VIS_BUILDING_2",
                          "VIS_BUILDING_3",
                          "VIS_BUILDING_4",
                          "VIS_BUILDING_5",
                          "VIS_BUILDING_6",
                          "VIS_BUILDING_20",
                          "VIS_BUILDING_21",
                          "VIS_BUILDING_22",
                          "VIS_BUILDING_23",
                          "VIS_BUILDING_25",
                          "VIS_BUILDING_26",
                          "VIS_BUILDING_27",
                          "VIS_BUILDING_28",
                          "VIS_BUILDING_7",
                          "VIS_BUILDING_8",
                          "VIS_BUILDING_9",
                          "VIS_BUILDING_10",
                          "VIS_BUILDING_11",
                          "VIS_BUILDING_12",
                          "VIS_BUILDING_13",
                          "VIS_BUILDING_14",
                          "VIS_BUILDING_15",
                          "VIS_BUILDING_16",
                          "VIS_BUILDING_17",
                          "VIS_BUILDING_MARKETPLACE",
                          "VIS_BUILDING_RECYLING",
                          "VIS_BUILDING_STONEMASON",
                          "VIS_BUILDING_REFINERY",
                          "VIS_BUILDING_BUSINESS",
                          "VIS_BUILDING_TAXOFFICE",
                          "VIS_BUILDING_BLACKSMITH",
                          "VIS_PARK_1",
                          "VIS_PARK_2",
                          "VIS_PARK_3",
                          "VIS_PARK_5",
                          "VIS_PARK_6",
                          "VIS_PARK_20",
                          "VIS_PARK_21",
                          "VIS_PARK_DESC_KID",
                          "VIS_PARK_DESC_PICNIC",
                          "VIS_PARK_DESC_ZEN",
                          "VIS_PARK_DESC_FORMAL",
                          "VIS_PARK_DESC_PUB",
                          "VIS_PARK_DESC_GARDENSPACE",
                          "VIS_PARK_DESC_THEATRE",
                          "VIS_PARK_DESC_ABBEY",
                          "VIS_SHOP_1",
                          "VIS_SHOP_2",
                          "VIS_SHOP_3",
                          "VIS_SHOP_5",
                          "VIS_SHOP_6",
                          "VIS_SHOP_20",
                          "VIS_SHOP_21",
                          "VIS_SHOP_23",
                          "VIS_SHOP_DESC_COFFEE",
                          "VIS_SHOP_DESC_FLORIST",
                          "VIS_SHOP_DESC_BOOKSTORE",
                          "VIS_SHOP_DESC_CAFE",
                          "VIS_SERVICE_1",
                          "VIS_SERVICE_2",
                          "VIS_SERVICE_3",
                          "VIS_SERVICE_20",
                          "VIS_SERVICE_21",
                          "VIS_SERVICE_DESC_WINDMILL",
                          "VIS_SERVICE_DESC_MARKETPLACE",
                          "VIS_SERVICE_DESC_WELL",
                          "VIS_SERVICE_DESC_APOTHECARY",
                          "VIS_SERVICE_DESC_BLACKSMITH",
                          "VIS_SERVICE_DESC_CARPENTER",
                          "VIS_RESPOND_WATER_CAN",
                          "VIS_RESPOND_WATER_CANT",
                          "VIS_RESPOND_WELL_CAN",
                          "VIS_RESPOND_WELL_CANT",
                          "VIS_RESPOND_MEDIC_CAN",
                          "VIS_RESPOND_MEDIC_CANT",
                          "VIS_GENERAL_FARM_VALUE"})
        add("text", p, 0, 0);
    // The word completes a bracketed topic after the file name: CantCleanPark gives
    // "TALKS/WORKER.VKF [Worker_CantCleanPark]". The space and the closing bracket are part of the
    // name.
    for (const char* p :
         {"CantHireBankAdvisor", "CantDemolishBuilding", "CantDemolishPark", "CantCleanPark",
          "CantDemolishShop", "CantAssignWorkerToShop", "CantDemolishService", "CantRespondWater",
          "CantRespondUtility", "CantRespondMedic"})
        add("talk", std::string("TALKS/WORKER.VKF [Worker_") + p + "]", 0, 0);
}

// Its constructor runs during static initialization and receives the function itself, not a
// finished list. Nothing else in this file uses the function, so without this object the list
// would have no user.
BuiltNeedsRegistrar s_barBuildingNeeds("barbuilding", BuildBarBuildingNeeds);

} // namespace

} // namespace datagen
