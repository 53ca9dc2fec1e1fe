// Plots: the state clocks, the expiries of the plot update, potential rent.
#include <climits>

#include "game/town/HouseData.h"

#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "tests/game/town/MapTestUtil.h"

using MapPlotTest = MapTest;

TEST_F(MapPlotTest, LeavingForSaleKeepsTheClocksLessTenSeconds)
{
    // A clock loses 10000 ms only when it is above 10000, so 10001 becomes 1 while 10000 itself
    // stays. The damaged case ends at 0, so the carry-over belongs to leaving the sale state.
    struct Case
    {
        int nFrom;
        DWORD dwClock;
        DWORD dwAfter;
    } cases[] = {{PLOTSTATE_FORSALE, 15000, 5000},
                 {PLOTSTATE_FORSALE, 10001, 1},
                 {PLOTSTATE_FORSALE, 10000, 10000},
                 {PLOTSTATE_FORSALE, 8000, 8000},
                 {PLOTSTATE_DAMAGED, 15000, 0}};
    CMapPlot& p = Build(1);
    for (const Case& c : cases)
    {
        p.SetStateSpecial(c.nFrom);
        // The clocks are written after SetStateSpecial, so the case's value stands whatever that
        // call did to them.
        p.m_dwDamageTime = c.dwClock;
        p.m_dwHarvestTime = c.dwClock;
        p.SetState(PLOTSTATE_NORMAL);
        EXPECT_EQ(p.GetDamageTime(), c.dwAfter) << c.nFrom << " " << c.dwClock;
        EXPECT_EQ(p.GetHarvestTime(), c.dwAfter);
    }
    // The same state again restarts its time; a state outside 0-28 is ignored.
    p.SetState(PLOTSTATE_DEMOLISHING);
    // Time must pass first, or the 0 below would also hold if setting the same state did nothing.
    RunTown(1000);
    p.SetState(PLOTSTATE_DEMOLISHING);
    EXPECT_EQ(p.GetStateTime(), 0u);
    p.SetState(29);
    p.SetState(-1);
    EXPECT_EQ(p.GetState(), PLOTSTATE_DEMOLISHING);
    // Damage and harvest clocks run in states 0 and 3 only.
    p.SetState(PLOTSTATE_FORSALE);
    p.m_dwDamageTime = 0;
    RunTown(160);
    EXPECT_EQ(p.GetDamageTime(), 160u);
    // 160 is not above 10000, so the change of state carries it over whole, and the frames that
    // follow must add nothing to it.
    p.SetState(PLOTSTATE_DAMAGED);
    RunTown(160);
    EXPECT_EQ(p.GetDamageTime(), 160u);
}

TEST_F(MapPlotTest, OfferLapsesOnceDeselected)
{
    CMapPlot& p = Build(1);
    p.SetState(PLOTSTATE_OFFERTOBUY);
    // The first plot built has index 0. Selection holds the offer open without stopping its clock,
    // which is why a single frame after the deselection is enough to end it.
    g_MapMgr.SetSelectedPlotIndex(0);
    RunTown(30000);
    EXPECT_EQ(p.GetState(), PLOTSTATE_OFFERTOBUY);
    g_MapMgr.SetSelectedPlotIndex(-1);
    RunTown(16);
    EXPECT_EQ(p.GetState(), PLOTSTATE_FORSALE);
}

TEST_F(MapPlotTest, UnsoldTownPlotReturnsPrimeLater)
{
    CMapPlot& a = Build(1, OWNER_PRIVATE);
    CMapPlot& b = Build(1, OWNER_PRIVATE);
    CMapPlot& c = Build(2, OWNER_PRIVATE);
    CMapPlot& d = Build(1, OWNER_PLAYER);
    b.SetPrime(1);
    c.GetHouse()->SetRundown(true);
    // All four are listed after the last Build with no frame between, so their sale clocks start
    // together and the outcomes differ only by selection, prime, rundown and owner.
    for (CMapPlot* p : {&a, &b, &c, &d})
        p->SetState(PLOTSTATE_FORSALE);
    g_MapMgr.SetSelectedPlotIndex(0);
    RunTown(40016);
    EXPECT_EQ(a.GetState(), PLOTSTATE_FORSALE); // selected
    EXPECT_EQ(b.GetState(), PLOTSTATE_FORSALE); // prime: 60 s
    EXPECT_EQ(c.GetState(), PLOTSTATE_RUNDOWN);
    EXPECT_EQ(d.GetState(), PLOTSTATE_FORSALE); // the player's stays listed
    EXPECT_TRUE(Called("events held 1000"));
    g_MapMgr.SetSelectedPlotIndex(-1);
    RunTown(16);
    EXPECT_EQ(a.GetState(), PLOTSTATE_NORMAL);
    // 40016 + 16 + 20000 makes 60032 ms since the listing, which is past the prime plot's 60 s.
    RunTown(20000);
    EXPECT_EQ(b.GetState(), PLOTSTATE_NORMAL);
}

TEST_F(MapPlotTest, RoyaltyWaitAcrossTheCount)
{
    // The wait does not simply grow with the count: 6 checks give 90000 ms, 7 give 65000. Negative
    // counts wait as long as 0, and INT_MAX as long as 24, so both ends of the int range must be
    // handled without overflow.
    struct Case
    {
        int nChecks;
        DWORD dwWait;
    } cases[] = {{INT_MIN, 30000}, {-1, 30000}, {0, 30000}, {1, 45000},   {2, 60000},
                 {3, 60000},       {6, 90000},  {7, 65000}, {24, 120000}, {INT_MAX, 120000}};
    for (const Case& c : cases)
        EXPECT_EQ(CMapPlot::GetRoyaltyWait(c.nChecks), c.dwWait) << c.nChecks;

    CMapPlot& p = Build(HOUSEMODEL_REFINERY, OWNER_PRIVATE);
    // Two checks mean a wait of 60000 ms. After 59984 ms the next 16 ms frame reaches it exactly,
    // and the check itself then lasts 30000 ms, again tested one frame before its end.
    g_LevelStats.m_nNumRoyaltyChecks = 2;
    RunTown(59984);
    EXPECT_EQ(p.GetState(), PLOTSTATE_NORMAL);
    RunTown(16);
    EXPECT_EQ(p.GetState(), PLOTSTATE_ROYALTYCHECK);
    RunTown(29984);
    EXPECT_EQ(p.GetState(), PLOTSTATE_ROYALTYCHECK);
    RunTown(16);
    EXPECT_EQ(p.GetState(), PLOTSTATE_NORMAL);
}

TEST_F(MapPlotTest, HarvestLapsesAndMailGoesWithTheRent)
{
    CMapPlot& farm = Build(HOUSEMODEL_FARM_CROP);
    CMapPlot& mail = Build(1);
    farm.SetState(PLOTSTATE_HARVESTREADY);
    mail.SetState(PLOTSTATE_CHANCE);
    ASSERT_TRUE(g_Player.StartGetMoney());
    RunTown(14000); // the rent is due in 1 s: the card stays
    EXPECT_EQ(mail.GetState(), PLOTSTATE_CHANCE);
    RunTown(1008);
    EXPECT_EQ(mail.GetState(), PLOTSTATE_NORMAL);
    // Subtracting the 15008 ms already run leaves the farm at 29984, so the next frame brings its
    // harvest to exactly 30000 ms.
    RunTown(29984 - 15008);
    EXPECT_EQ(farm.GetState(), PLOTSTATE_HARVESTREADY);
    RunTown(16);
    EXPECT_EQ(farm.GetState(), PLOTSTATE_NORMAL);
}

TEST_F(MapPlotTest, ProtectiveBuildingsEndTheirTrouble)
{
    CMapPlot& rowdy = Build(1);
    CMapPlot& smoke = Build(2);
    CMapPlot& well = Build(HOUSEMODEL_WELL);
    rowdy.SetState(PLOTSTATE_ROWDY);
    smoke.SetState(PLOTSTATE_SMOKING);
    // A Well under construction protects nobody.
    ASSERT_TRUE(well.GetJob()->Init(2, JOBTYPE_CONSTRUCT, HOUSEMODEL_WELL, 0, 60000, 1, false));
    RunTown(16);
    EXPECT_EQ(rowdy.GetState(), PLOTSTATE_ROWDY);
    well.TermJob();
    RunTown(16);
    EXPECT_EQ(rowdy.GetState(), PLOTSTATE_NORMAL);
    EXPECT_EQ(smoke.GetState(), PLOTSTATE_SMOKING); // no Windmill
}

// A frame's appeal count that moves a house's rent and value tells the bar,
// as when a Windmill ends a flood after the appeal was counted.
TEST_F(MapPlotTest, TheBarHearsWhenTheAppealMoves)
{
    CMapPlot& house = Build(1);
    house.SetState(PLOTSTATE_SMOKING);
    RunTown(16);
    EXPECT_EQ(house.GetHouse()->GetRent(0), 700);
    Build(HOUSEMODEL_WINDMILL);
    RunTown(16);
    EXPECT_EQ(house.GetState(), PLOTSTATE_NORMAL);
    // Drops the calls of the earlier frames, so the answer below can only come from the next one.
    // That frame is the first to count the appeal without the flood, and the rent goes from 700
    // back to 750.
    m_Services.TakeCalls();
    RunTown(16);
    EXPECT_EQ(house.GetHouse()->GetRent(0), 750);
    EXPECT_EQ(house.GetHouse()->GetValue(0), 50000);
    EXPECT_TRUE(Called("bar datachange"));
    RunTown(16);
    EXPECT_FALSE(Called("bar datachange"));
}

TEST_F(MapPlotTest, PotentialRentByJob)
{
    CMapPlot& p = Build(1);
    EXPECT_EQ(p.GetPotentialRent(), 750);
    ASSERT_TRUE(p.GetJob()->Init(0, JOBTYPE_DEMOLISH, 0, 0, 1000, 1, false));
    EXPECT_EQ(p.GetPotentialRent(), 0);
    ASSERT_TRUE(p.GetJob()->Init(0, JOBTYPE_PAINT, 1, 0, 1000, 1, false));
    // Painting adds 5 percent and the result is rounded down to a multiple of 25: 750 * 105 / 100
    // is 787, 787 / 25 is 31, and 31 * 25 gives 775.
    EXPECT_EQ(p.GetPotentialRent(), 750 * 105 / 100 / 25 * 25);
    CMapPlot& lot = Build(0);
    ASSERT_TRUE(lot.GetJob()->Init(1, JOBTYPE_CONSTRUCT, 3, 0, 1000, 1, false));
    EXPECT_EQ(lot.GetPotentialRent(), 3000);
    EXPECT_EQ(Build(HOUSEMODEL_TAXOFFICE).GetPotentialRent(), 0);
}

TEST_F(MapPlotTest, StateNames)
{
    EXPECT_STREQ(CMapPlot::GetStateName(PLOTSTATE_SMOKING), "Flooded");
    EXPECT_STREQ(CMapPlot::GetStateName(PLOTSTATE_HARVESTING), "Harvesting");
    EXPECT_STREQ(CMapPlot::GetStateName(PLOTSTATE_TAXED), "");
    EXPECT_STREQ(CMapPlot::GetStateName(29), "");
    EXPECT_STREQ(CMapPlot::GetStateKey(PLOTSTATE_HARVESTREADY), "VIS_STATENAME_HARVESTING");
}

TEST_F(MapPlotTest, PlayFrameClocksRentSpeedHealingLightning)
{
    // The level timer stops at 0; a tutorial holds it; a finished level stops both.
    g_LevelInPlay.dwLevelTimer = 20;
    // Two frames take 32 ms from a timer of 20. It has to stop at 0, since an unsigned subtraction
    // would wrap to a huge value.
    RunTown(32);
    EXPECT_EQ(g_LevelInPlay.dwLevelTime, 32u);
    EXPECT_EQ(g_LevelInPlay.dwLevelTimer, 0u);
    g_LevelInPlay.dwLevelTimer = 1000;
    m_Services.m_bTutorialActive = true;
    RunTown(16);
    EXPECT_EQ(g_LevelInPlay.dwLevelTimer, 1000u);
    g_LevelInPlay.bLevelDone = true;
    RunTown(16);
    EXPECT_EQ(g_LevelInPlay.dwLevelTime, 48u);
    // bLevelDone is cleared as well, so only the sub-state can be what holds the level time at 48.
    g_nPlaySubState = PLAYSUB_LEVEL_PREPASS;
    g_LevelInPlay.bLevelDone = false;
    RunTown(16);
    EXPECT_EQ(g_LevelInPlay.dwLevelTime, 48u);
    g_nPlaySubState = PLAYSUB_PLAY;

    // The rent speed follows the appeal: below 0 half, above 99 double.
    CMapPlot& house = Build(1);
    house.SetStateSpecial(PLOTSTATE_SMOKING);
    RunTown(16);
    EXPECT_EQ(g_LevelInPlay.nAppeal, -5);
    EXPECT_EQ(g_Player.GetMoneyResGet().GetModifier(), 0.5f);
    house.SetStateSpecial(PLOTSTATE_NORMAL);
    RunTown(16);
    EXPECT_EQ(g_Player.GetMoneyResGet().GetModifier(), 1.0f);
    for (int nModel : {26, 26, 26, 26, 25}) // parks of 4 x 20 and 15
        Build(nModel);
    for (int nSlot : {1, 2}) // the Bungalow's slots bring 1, 2 and 2
    {
        house.GetHouse()->GetUpgrade(nSlot)->Init(HD_GetUpgradeID(1, nSlot, 0));
        house.GetHouse()->SetUpgradeActive(nSlot, true);
    }
    // The parks give 95 and the two slots 2 each, which makes 99, the last appeal at normal speed.
    // Slot 0 then adds the 1 that reaches 100 and doubles it.
    RunTown(16);
    EXPECT_EQ(g_LevelInPlay.nAppeal, 99);
    EXPECT_EQ(g_Player.GetMoneyResGet().GetModifier(), 1.0f);
    house.GetHouse()->GetUpgrade(0)->Init(HD_GetUpgradeID(1, 0, 0));
    house.GetHouse()->SetUpgradeActive(0, true);
    RunTown(16);
    EXPECT_EQ(g_LevelInPlay.nAppeal, 100);
    EXPECT_EQ(g_Player.GetMoneyResGet().GetModifier(), 2.0f);

    // An Apothecary heals everybody, but not while it is being built.
    g_Player.m_nTotalWorkers = 5;
    g_Player.m_nSickWorkers = 3;
    g_Player.m_nTotalFarmers = 2;
    g_Player.m_nSickFarmers = 2;
    CMapPlot& apothecary = Build(HOUSEMODEL_APOTHECARY);
    // The job has to be in place before the next frame, or the Apothecary would count as finished
    // and heal at once.
    ASSERT_TRUE(apothecary.GetJob()->Init(apothecary.GetPlotIndex(), JOBTYPE_CONSTRUCT,
                                          HOUSEMODEL_APOTHECARY, 0, 60000, 1, false));
    RunTown(16);
    EXPECT_EQ(g_Player.GetNumSickWorkers(), 3);
    apothecary.TermJob();
    RunTown(16);
    EXPECT_EQ(g_Player.GetNumSickWorkers(), 0);
    EXPECT_EQ(g_Player.GetNumSickFarmers(), 0);

    EXPECT_FALSE(g_LevelInPlay.bHaveLightning);
    Build(HOUSEMODEL_BLACKSMITH);
    RunTown(16);
    EXPECT_TRUE(g_LevelInPlay.bHaveLightning);
}
