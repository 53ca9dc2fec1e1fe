/*
 * Tests the player's money, staff, materials and timed orders, the statistics they feed, and the
 * saved record. The tests write fields of g_Player directly, call its methods, let time pass with
 * RunPlayer or a single Update, and then read the results from the player, g_GameStats and
 * g_LevelStats. m_Town supplies the houses and the workers on jobs, which affect prices,
 * durations, rent and free staff, while m_Services supplies the tutorial and menu state. Both
 * record calls made to them, and tests that check those calls collect them with TakeCalls.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/levels/LevelIdentity.h"
#include "game/town/Player.h"
#include "game/town/ResData.h"
#include "tests/game/town/TownTestUtil.h"

using PlayerTest = TownTest;

TEST_F(PlayerTest, MoneyCapAndCounting)
{
    CPlayer& p = g_Player;
    p.m_nMoney = 99999990;
    p.AddMoney(100, true);
    EXPECT_EQ(p.GetMoney(), 99999999);
    // Only the part that fits under the cap is counted: 99999999 - 99999990 = 9.
    EXPECT_EQ(g_GameStats.m_nMoneyIncome, 9);
    EXPECT_EQ(g_LevelStats.m_nMoneyIncome, 9);
    EXPECT_EQ(g_LevelStats.GetCareerEarnings(), 9);
    EXPECT_EQ(g_GameStats.GetCareerEarnings(), 0); // the level's object only
    p.AddMoney(2000000000, true);                  // at the cap: nothing added, nothing counted
    p.AddMoney(-50, false);                        // a negative amount adds nothing
    EXPECT_EQ(p.GetMoney(), 99999999);
    EXPECT_EQ(g_GameStats.m_nMoneyIncome, 9);

    EXPECT_FALSE(p.SubMoney(100000000));
    EXPECT_FALSE(p.SubMoney(-1));
    EXPECT_TRUE(p.SubMoney(99999000));
    EXPECT_EQ(p.GetMoney(), 999);
    p.LoseMoney(5000); // takes what there is
    EXPECT_EQ(p.GetMoney(), 0);
    // This is 99999000 from SubMoney plus the 999 that LoseMoney found. The refused withdrawals
    // and the missing 4001 are not counted.
    EXPECT_EQ(g_GameStats.m_nMoneySpent, 99999999);
    EXPECT_EQ(g_LevelStats.m_nMoneySpent, 99999999);

    // Earnings on a tutorial level or in endless play are not career earnings.
    g_Level.Chosen.nLevel = 3;
    p.AddMoney(500, true);
    g_Level.Chosen.nLevel = 5;
    g_Level.Chosen.nMode = 1;
    p.AddMoney(500, true);
    EXPECT_EQ(g_LevelStats.GetCareerEarnings(), 9);
    EXPECT_EQ(p.GetMoney(), 1000);
}

TEST_F(PlayerTest, StaffAndMaterialCaps)
{
    CPlayer& p = g_Player;
    p.AddMaterials(999990);
    // Adding first would overflow a 32-bit int, so the amount has to be cut to the room left, here
    // 9.
    p.AddMaterials(2147483647);
    EXPECT_EQ(p.GetMaterials(), 999999);
    EXPECT_EQ(g_GameStats.m_nMaterials, 999999);
    EXPECT_FALSE(p.SubMaterials(1000000));
    EXPECT_TRUE(p.SubMaterials(999));
    p.AddWorkers(150);
    p.AddFarmers(98);
    p.AddFarmers(5);
    EXPECT_EQ(p.GetTotalWorkers(), 99);
    EXPECT_EQ(p.GetTotalFarmers(), 99);
    EXPECT_EQ(g_LevelStats.m_nNumWorkers, 99);
    EXPECT_EQ(g_GameStats.m_nNumFarmers, 99);

    // Sickness takes only free staff; healing only the sick.
    m_Town.m_nWorkersOnJobs = 90;
    // 99 workers less 90 on jobs leaves 9 free, so only 9 of the 20 fall ill. With 200 on jobs the
    // count 99 - 9 - 200 would be -110 and is held at 0.
    p.AddSickWorkers(20);
    EXPECT_EQ(p.GetNumSickWorkers(), 9);
    EXPECT_EQ(p.GetNumAvailableWorkers(), 0);
    m_Town.m_nWorkersOnJobs = 200; // never below 0
    EXPECT_EQ(p.GetNumAvailableWorkers(), 0);
    m_Town.m_nWorkersOnJobs = 0;
    EXPECT_EQ(p.GetNumAvailableWorkers(), 90);
    p.SubSickWorkers(50);
    EXPECT_EQ(p.GetNumSickWorkers(), 0);
    p.AddSickWorkers(5);
    // 99 - 97 leaves 2 workers, and the 5 sick are cut to 2 with them.
    p.SubWorkers(97); // the sick never outnumber the staff
    EXPECT_EQ(p.GetTotalWorkers(), 2);
    EXPECT_EQ(p.GetNumSickWorkers(), 2);
    p.SubWorkers(10);
    EXPECT_EQ(p.GetTotalWorkers(), 0);
}

TEST_F(PlayerTest, HiringUpToNinetyNine)
{
    CPlayer& p = g_Player;
    p.m_nMoney = 1000000;
    p.m_nTotalWorkers = 98;
    EXPECT_FALSE(p.CanGetWorkers(2)); // 98 + 3 is not below 100
    EXPECT_FALSE(p.CanGetWorkers(3)); // no such pack
    ASSERT_TRUE(p.StartGetWorkers(0));
    EXPECT_EQ(p.GetMoney(), 950000);
    // 950000 would pay for another and a total of 99 would still fit, so the running order alone
    // is the reason.
    EXPECT_FALSE(p.CanGetWorkers(0)); // one hire at a time
    // The price was taken at the start, but the worker arrives only when the time is up, between
    // 4992 and 5008 ms.
    RunPlayer(4992);
    EXPECT_EQ(p.GetTotalWorkers(), 98);
    RunPlayer(16);
    EXPECT_EQ(p.GetTotalWorkers(), 99);
    EXPECT_FALSE(p.IsGettingWorkers());
    EXPECT_FALSE(p.CanGetWorkers(0));
}

TEST_F(PlayerTest, PackPricesAndHalving)
{
    CPlayer& p = g_Player;
    int nCost = 0, nAmount = 0, nSeconds = 0;
    ASSERT_TRUE(p.GetCostForWorkers(2, nCost, nAmount, nSeconds));
    EXPECT_EQ(nCost * 1000 + nSeconds, 120000 * 1000 + 10);
    m_Town.AddHouse(8, OWNER_PLAYER); // a Workshop
    p.GetCostForWorkers(2, nCost, nAmount, nSeconds);
    EXPECT_EQ(nCost, 60000);
    EXPECT_EQ(nSeconds, 5);
    EXPECT_EQ(nAmount, 3);
    p.GetCostForFarmers(1, nCost, nAmount, nSeconds);
    EXPECT_EQ(nCost * 1000 + nSeconds, 27500 * 1000 + 3);
    p.GetCostForMaterials(5, nCost, nAmount, nSeconds);
    EXPECT_EQ(nCost * 1000 + nSeconds, 250000 * 1000 + 9);
    m_Town.AddHouse(19, OWNER_PLAYER); // a Recycling Center
    p.GetCostForMaterials(5, nCost, nAmount, nSeconds);
    // Halving uses whole numbers, so 9 s become 4. The amount delivered stays 5000.
    EXPECT_EQ(nCost * 1000 + nSeconds, 125000 * 1000 + 4);
    EXPECT_EQ(nAmount, 5000);
    EXPECT_FALSE(p.GetCostForMaterials(6, nCost, nAmount, nSeconds));
    EXPECT_EQ(RD_GetHealProduct(12), RD_GetHealProduct(-4));

    // A delivery must keep the materials below 1,000,000.
    p.m_nMoney = 1000000;
    p.m_nMaterials = 995000;
    // 995000 + 5000 is exactly 1000000, one too many. The money covers the price of 125000, so the
    // limit alone refuses it.
    EXPECT_FALSE(p.CanGetMaterials(5));
    EXPECT_TRUE(p.CanGetMaterials(4));
    // On a tutorial level deliveries take 7 s while the tutorial runs, else 4 s.
    g_Level.Chosen.nLevel = 2;
    g_LevelMgr.SetLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
    m_Services.m_bTutorialActive = true;
    ASSERT_TRUE(p.StartGetMaterials(0));
    EXPECT_EQ(p.GetMaterialsResGet().GetDuration(), 7000u);
}

TEST_F(PlayerTest, Healing)
{
    CPlayer& p = g_Player;
    p.m_nMoney = 10000;
    p.m_nTotalWorkers = 5;
    int nCost = 0, nAmount = 0, nSeconds = 0;
    ASSERT_TRUE(p.GetCostForHeals(3, nCost, nAmount, nSeconds));
    EXPECT_EQ(nCost, 3000);
    EXPECT_EQ(nSeconds, 15);
    EXPECT_FALSE(p.GetCostForHeals(0, nCost, nAmount, nSeconds));
    // At 1000 a head this would cost 3,000,000,000, more than a 32-bit int holds, so it has to be
    // refused rather than wrapped.
    EXPECT_FALSE(p.GetCostForHeals(3000000, nCost, nAmount, nSeconds));
    EXPECT_FALSE(p.CanHealWorkers(3)); // nobody is sick
    p.AddSickWorkers(3);
    ASSERT_TRUE(p.StartHealWorkers(3));
    EXPECT_EQ(p.GetMoney(), 7000);
    // All three are still sick and 7000 is enough for one more heal, so it is the healing under
    // way that blocks a second.
    EXPECT_FALSE(p.CanHealWorkers(1));
    RunPlayer(15000);
    EXPECT_EQ(p.GetNumSickWorkers(), 0);
    EXPECT_FALSE(p.IsHealingWorkers());
}

TEST_F(PlayerTest, ArrivalSplashesUnlessTheMenuShowsIt)
{
    CPlayer& p = g_Player;
    p.m_nMoney = 1000000;
    p.StartGetMaterials(0);
    RunPlayer(4000);
    std::vector<std::string> calls = m_Services.TakeCalls();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"bar splash 245 700 _WHITE", "bar flash 3",
                                        "cue BarSounds_MaterialResGetDone", "bar datachange"}));
    EXPECT_EQ(p.GetMaterials(), 100);
    m_Services.m_nMenuType = 36; // the hire-farmers menu is up
    p.StartGetFarmers(0);
    RunPlayer(5000);
    calls = m_Services.TakeCalls();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"cue BarSounds_FarmerResGetDone", "bar datachange"}));
    EXPECT_EQ(p.GetTotalFarmers(), 1);
}

TEST_F(PlayerTest, RentTimerSpeedAndCycle)
{
    CPlayer& p = g_Player;
    m_Town.AddHouse(1, OWNER_PLAYER);
    m_Town.AddHouse(1, OWNER_PLAYER);
    m_Town.AddHouse(2, OWNER_PRIVATE); // not the player's
    for (float f : {0.5f, 2.0f})
    {
        p.Init();
        ASSERT_TRUE(p.StartGetMoney());
        // One 16 ms frame counts as 16 * 0.5 = 8 or 16 * 2 = 32 ms on the rent timer. Init lets
        // each pass begin without a running collection.
        p.TimeMod(f);
        p.Update();
        EXPECT_EQ(p.GetMoneyResGet().GetTime(), f < 1 ? 8u : 32u);
    }
    p.Init();
    p.TimeMod(1.0f);
    RunPlayer(15000);
    EXPECT_EQ(p.GetMoney(), 1500);
    EXPECT_EQ(g_LevelStats.GetNumRentCollections(), 1);
    EXPECT_EQ(g_GameStats.GetNumRentCollections(), 1);
    EXPECT_EQ(g_LevelStats.GetCareerEarnings(), 1500);
    EXPECT_EQ(m_Town.TakeCalls(), (std::vector<std::string>{"rent anis", "events held 3000"}));
    EXPECT_TRUE(p.GetMoneyResGet().IsValid()); // the next one runs
    EXPECT_EQ(p.GetMoneyResGet().GetDuration(), 15000u);
    // Other sub-states hold the timers.
    g_nPlaySubState = 5;
    RunPlayer(1000);
    EXPECT_EQ(p.GetMoneyResGet().GetTime(), 0u);
    // With a Tax Office the next collection takes 12 s.
    m_Town.AddHouse(40, OWNER_PLAYER);
    // Init drops the running 15 s collection, and the sub-state has to be 2 again before Update
    // can start a new one with the Tax Office in place.
    p.Init();
    g_nPlaySubState = 2;
    p.Update();
    EXPECT_EQ(p.GetMoneyResGet().GetDuration(), 12000u);
}

TEST_F(PlayerTest, TutorialRentCollection)
{
    CPlayer& p = g_Player;
    g_Level.Chosen.nLevel = 1;
    g_LevelMgr.SetLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
    m_Services.m_bTutorialActive = true;
    RunPlayer(20000);
    EXPECT_FALSE(p.GetMoneyResGet().IsValid()); // the frame never starts it
    ASSERT_TRUE(p.StartGetMoney());             // the tutorial script does
    EXPECT_EQ(p.GetMoneyResGet().GetDuration(), 5000u);
    RunPlayer(5000);
    EXPECT_EQ(g_LevelStats.GetNumRentCollections(), 1);
    EXPECT_FALSE(p.GetMoneyResGet().IsValid()); // no further one
    EXPECT_FALSE(p.StartGetMoney());
    // The level is still 1, so the short 5 s and the refusal of a second collection depend on the
    // running tutorial and not on the level number alone.
    m_Services.m_bTutorialActive = false;
    ASSERT_TRUE(p.StartGetMoney());
    EXPECT_EQ(p.GetMoneyResGet().GetDuration(), 15000u);
}

TEST_F(PlayerTest, FlagsAndHotels)
{
    CPlayer& p = g_Player;
    EXPECT_FALSE(p.IsReadyForHotel());
    for (int i = 0; i < 4; i++)
        m_Town.AddHouse(1 + i, OWNER_PLAYER);
    EXPECT_TRUE(p.IsReadyForHotel());
    p.SetPlayerFlag(0x100);
    EXPECT_FALSE(p.GetPlayerFlag(0x100)); // only the lowest 8 bits count
    p.SetPlayerFlag(PLAYERFLAG_HOTEL);
    EXPECT_TRUE(p.GetPlayerFlag(0xFF));
}

TEST_F(PlayerTest, RecordRoundTripsByteForByte)
{
    CPlayer& p = g_Player;
    p.m_nMoney = 1234567;
    p.m_nTotalWorkers = 12;
    p.m_nSickWorkers = 3;
    p.m_nTotalFarmers = 7;
    p.m_nSickFarmers = 7;
    p.m_nMaterials = 4321;
    p.m_dwPlayerFlags = 1;
    p.m_anModelWords[44] = -5;
    p.m_nMoney += 1000000;
    ASSERT_TRUE(p.StartGetWorkers(1));
    // Update starts the rent and advances it by 16 ms in the same call. TimeMod comes after it, so
    // the saved elapsed time is 16 and not 8.
    p.Update();
    p.TimeMod(0.5f);
    unsigned char a[PLAYER_RECORD_SIZE] = {}, b[PLAYER_RECORD_SIZE] = {};
    ASSERT_EQ(p.Save(a), a + PLAYER_RECORD_SIZE);
    EXPECT_EQ(WordAt(a, 12), 7u);    // farmers after the workers
    EXPECT_EQ(WordAt(a, 20), 4321u); // materials after the farmer words
    EXPECT_EQ(WordAt(a, 28 + 44 * 4), static_cast<uint32_t>(-5));
    // The 45 model words start at byte 28, so the rent timer begins at 28 + 180 = 208. A timer
    // takes 20 bytes, which puts the hiring timer at 228.
    const size_t nRent = 28 + 45 * 4, nWorkers = nRent + 20;
    EXPECT_EQ(WordAt(a, nRent), 1u);
    EXPECT_EQ(WordAt(a, nRent + 8), 15000u); // duration before elapsed
    EXPECT_EQ(WordAt(a, nRent + 12), 16u);
    EXPECT_EQ(WordAt(a, nRent + 16), 0x3F000000u); // 0.5 as float bits
    EXPECT_EQ(WordAt(a, nWorkers + 4), 2u);
    CPlayer back;
    ASSERT_EQ(back.Load(a), a + PLAYER_RECORD_SIZE) << Town_GetLoadError();
    back.Save(b);
    EXPECT_EQ(std::vector<unsigned char>(a, a + sizeof(a)),
              std::vector<unsigned char>(b, b + sizeof(b)));
    // A null destination comes back as null, not as null advanced by the record size.
    EXPECT_EQ(p.Save(nullptr), nullptr);
}

TEST_F(PlayerTest, DamagedRecordsAreRefusedChangingNothing)
{
    CPlayer good;
    good.m_nMoney = 500;
    good.m_nTotalWorkers = 4;
    good.m_nSickWorkers = 4;
    unsigned char rec[PLAYER_RECORD_SIZE];
    good.Save(rec);
    const size_t nRent = 28 + 45 * 4;
    float fNan = std::numeric_limits<float>::quiet_NaN(), fBig = 2.5f, fNeg = -0.5f;
    uint32_t dwNan, dwBig, dwNeg;
    std::memcpy(&dwNan, &fNan, 4);
    std::memcpy(&dwBig, &fBig, 4);
    std::memcpy(&dwNeg, &fNeg, 4);
    struct Case
    {
        size_t nOffset;
        uint32_t dwValue;
    };
    // Each entry breaks one word of a valid record, such as 5 sick among 4 workers or money just
    // above the cap. NaN needs a check of its own, since it compares false with both limits. The
    // last entry repeats it 100 bytes on, five 20-byte timers after the rent.
    const Case cases[] = {
        {0, 100000000},
        {0, static_cast<uint32_t>(-1)},
        {4, 100},
        {8, 5},
        {12, 100},
        {16, 1}, // sick farmers above total
        {20, 1000000},
        {nRent, 2},
        {nRent + 16, dwNan},
        {nRent + 16, dwBig},
        {nRent + 16, dwNeg},
        {nRent + 100 + 16, dwNan},
    };
    CPlayer& p = g_Player;
    // 77 differs from the record's 500, so a Load that wrote the money before finding the damage
    // would show.
    p.m_nMoney = 77;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nOffset);
        unsigned char bad[PLAYER_RECORD_SIZE];
        std::memcpy(bad, rec, sizeof(bad));
        SetWordAt(bad, c.nOffset, c.dwValue);
        Town_ClearLoadError();
        EXPECT_EQ(p.Load(bad), nullptr);
        EXPECT_STRNE(Town_GetLoadError(), "");
        EXPECT_EQ(p.GetMoney(), 77);
    }
    // The untouched record loads, so the refusals came from the changed words. Sick equal to
    // total, 4 of 4, is within the limit.
    ASSERT_NE(p.Load(rec), nullptr);
    EXPECT_EQ(p.GetNumSickWorkers(), 4);
}
