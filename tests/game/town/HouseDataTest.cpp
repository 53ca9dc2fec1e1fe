/*
 * Pins down the building tables: names, types, rents, values, upgrade ids and the level from which
 * a model can be built. Most lookups take a bare model number, but rent and value also take a plot
 * index, which the fixture's town answers for, with -1 meaning no plot. The last test loads a text
 * file and runs HD_Setup to see which names it replaces.
 */
#include <cstring>
#include <string>

#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "cpp/UtilsText.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/game/town/TownTestUtil.h"

using HouseDataTest = TownTest;

TEST_F(HouseDataTest, NumbersThatAreNoModel)
{
    for (int nModel : {45, -1, 100})
    {
        SCOPED_TRACE(nModel);
        EXPECT_EQ(HD_GetDataStructFromModel(nModel), nullptr);
        EXPECT_EQ(HD_GetNameForModel(nModel), nullptr);
        EXPECT_EQ(HD_GetPluralNameForModel(nModel), nullptr);
        EXPECT_EQ(CHouse::GetType(nModel), HOUSETYPE_LOT);
        EXPECT_EQ(HD_GetRentForModel(-1, nModel, 0), 0);
        EXPECT_EQ(HD_GetValueForModel(-1, nModel), 0);
        int w = 0, h = 0, o = 0;
        EXPECT_TRUE(HD_GetModelRectInfo(nModel, w, h, o));
        // Folds the three results into one comparison: width 132, height 112 and a third value of
        // 15. Unlike the other lookups, this one succeeds for an unknown model and gives a
        // default.
        EXPECT_EQ(w * 10000 + h * 10 + o, 132 * 10000 + 112 * 10 + 15);
        EXPECT_EQ(RD_ModelFirstAvailableLevel(nModel, 0, 2), 99);
    }
    CHouse house;
    EXPECT_FALSE(house.Init(0, 45, OWNER_PLAYER));
    EXPECT_STREQ(house.GetName(), "Empty Lot"); // a cleared house is model 0
}

TEST_F(HouseDataTest, CareerAvailability)
{
    struct Case
    {
        int nModel, nTrack, nFirst;
    };
    // The first level depends on the track as well as the model: 7 gives 99, meaning not
    // available, on track 2 but 0 on track 5, and 44 gives 35 on track 2 but 0 on track 7.
    const Case cases[] = {
        {0, 2, 99},  {0, 5, 99}, // the empty lot is never built
        {1, 2, 0},   {2, 2, 4},   {7, 2, 99}, {21, 2, 99}, {11, 2, 99}, {18, 2, 0},
        {44, 2, 35}, {36, 2, 41}, {42, 2, 7}, {7, 5, 0},   {44, 7, 0},  {21, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nModel * 100 + c.nTrack);
        EXPECT_EQ(RD_ModelFirstAvailableLevel(c.nModel, 1, c.nTrack), c.nFirst);
    }
    EXPECT_FALSE(RD_IsModelAvailableOnLevel(2, 3, 0, 2));
    EXPECT_TRUE(RD_IsModelAvailableOnLevel(2, 4, 0, 2));
    EXPECT_TRUE(CHouse::IsBankType(7) && CHouse::IsBankType(18) && CHouse::IsBankType(40));
    EXPECT_FALSE(CHouse::IsBankType(8));
}

TEST_F(HouseDataTest, UpgradeIds)
{
    // The expected ids fit nine to a model, three variants to a slot: model 6, slot 2, variant 2
    // is 5 * 9 + 2 * 3 + 2 + 1 = 54. An index of 3 must give 0, not run into the next slot or
    // model.
    EXPECT_EQ(HD_GetUpgradeID(7, 1, 2), 6); // other models use model 1's ids
    EXPECT_EQ(HD_GetUpgradeID(3, 3, 0), 0);
    EXPECT_EQ(HD_GetUpgradeID(3, 0, 3), 0);
    EXPECT_EQ(HD_GetUpgradeID(1, 0, 0), 1);
    EXPECT_EQ(HD_GetUpgradeID(6, 2, 2), 54);
    EXPECT_EQ(HD_GetUpgradeID(4, 1, 1), 32);
    EXPECT_EQ(HD_GetFarmUpgradeID(42, 0), 55);
    EXPECT_EQ(HD_GetFarmUpgradeID(43, 4), 64);
    // Model 42 has ids 55 to 59, so index 5 must not reach 60, where those of model 43 begin.
    EXPECT_EQ(HD_GetFarmUpgradeID(42, 5), 0);
    EXPECT_EQ(HD_GetFarmUpgradeID(1, 0), 0);
}

TEST_F(HouseDataTest, RentAndValueOfAModelOnAPlot)
{
    int nPlain = m_Town.AddHouse(0, OWNER_PRIVATE);
    int nPrime = m_Town.AddHouse(0, OWNER_PRIVATE);
    m_Town.SetPrime(nPrime, true);
    // The plots hold model 0, yet models 1 and 3 are priced: the plot lends only its prime status,
    // worth a fifth more, as in 750 to 900 and 150000 to 180000.
    EXPECT_EQ(HD_GetRentForModel(nPlain, 1, 0), 750);
    EXPECT_EQ(HD_GetRentForModel(nPrime, 1, 0), 900);
    EXPECT_EQ(HD_GetRentForModel(nPrime, 1, 120), 1750); // 900 x 195 % = 1755, step 25
    EXPECT_EQ(HD_GetRentForModel(nPlain, 1, -10), 675);
    EXPECT_EQ(HD_GetValueForModel(nPlain, 3), 150000);
    EXPECT_EQ(HD_GetValueForModel(nPrime, 3), 180000);
    EXPECT_EQ(HD_GetValueForModel(-1, 6), 1200000);
}

TEST_F(HouseDataTest, LocalisedNamesTooLongOrEmptyKeepTheBuiltInOnes)
{
    // The path is relative, so the test has to run from the directory that holds data. The load
    // comes first because HD_Setup takes its names from the loaded text.
    ASSERT_TRUE(g_VekInfo.LoadFromFile("data/local.vkf"));
    HD_Setup();
    EXPECT_STREQ(HD_GetNameForModel(1), "Cottage");
    EXPECT_STREQ(HD_GetPluralNameForModel(1), "Cottages");
    // The text has 64 characters, one more than a name holds: never cut, it
    // leaves the built-in name.
    EXPECT_STREQ(HD_GetNameForModel(2), "Farmhouse");
    EXPECT_STREQ(HD_GetNameForModel(3), "Townhome"); // empty text
    EXPECT_STREQ(HD_GetNameForModel(11), "Library"); // not a localised model
    EXPECT_EQ(std::strlen(HD_GetHouseTypeName(HOUSETYPE_FARM, true)), 59u);
    // A type without a name gives an empty string, where a model without one gives null.
    EXPECT_STREQ(HD_GetHouseTypeName(8, false), "");
    EXPECT_STREQ(HD_GetHouseTypeName(HOUSETYPE_PARK, false), ""); // missing text
}
