/*
 * Checks the running totals of CGameStats: which models and levels are counted, where sums stop
 * growing, and how the totals travel through a saved record. Each test fills stats objects of its
 * own, by the counting calls or straight into the fields, then reads them back through getters or
 * word by word from the record. Career earnings also depend on state outside the object, the
 * chosen level in g_Level and the profile's sum in the services, which CareerEarnings sets as it
 * goes.
 */
#include <climits>
#include <cstring>
#include <vector>

#include "game/levels/LevelIdentity.h"
#include "game/town/GameStats.h"
#include "tests/game/town/TownTestUtil.h"

using GameStatsTest = TownTest;

TEST_F(GameStatsTest, PerModelCountersCoverModelsZeroToThirtyOne)
{
    CGameStats s;
    // Of these only 1, 1, 3 and 31 land in a counter. The table has 32 entries, so 32, 37, 44 and
    // the negative numbers must be dropped before they are used as an index.
    for (int nModel : {1, 1, 3, 37, 44, -1, -2147483647, 32, 31})
        s.IncModelBuys(nModel);
    s.IncModelConstructs(0);
    s.IncModelConstructs(-5);
    EXPECT_EQ(s.GetNumModelTypeBuys(HOUSETYPE_HOUSE), 3);
    EXPECT_EQ(s.GetNumModelTypeBuys(HOUSETYPE_HOTEL), 0);
    EXPECT_EQ(s.GetNumModelTypeBuys(HOUSETYPE_SERVICE), 1); // the Well, model 31
    EXPECT_EQ(s.GetNumModelTypeBuys(HOUSETYPE_BUILDING), 0);
    EXPECT_EQ(s.m_anModelConstructs[0], 1);
}

TEST_F(GameStatsTest, CareerEarnings)
{
    CGameStats s;
    s.AddCareerEarnings(999999999000LL);
    // 999,999,999,000 + 5,000 would pass the cap, so the sum stops at 999,999,999,999.
    s.AddCareerEarnings(5000);
    EXPECT_EQ(s.GetCareerEarnings(), 999999999999LL);
    s.AddCareerEarnings(LLONG_MAX); // no overflow
    EXPECT_EQ(s.GetCareerEarnings(), 999999999999LL);
    // The cap binds the object's own sum only: the profile's 1,000 goes on top and gives
    // 1,000,000,000,999.
    m_Services.m_llProfileCareerEarnings = 1000;
    EXPECT_EQ(s.GetTotalCareerEarnings(), 1000000000999LL);
    s.ResetCareerEarnings();
    struct Case
    {
        int nMode, nTrack, nLevel;
        long long llAfter;
    };
    // In mode 0, track 2 earns nothing at levels 1 and 3 but does at level 4, while track 7
    // already earns at level 2. The mode 1 case earns nothing.
    const Case cases[] = {
        {0, 2, 3, 0}, {0, 2, 1, 0}, {1, 5, 10, 0}, {0, 2, 4, 7}, {0, 7, 2, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nTrack * 100 + c.nLevel);
        CGameStats t;
        g_Level.Chosen.nMode = c.nMode;
        g_Level.Chosen.nTrack = c.nTrack;
        g_Level.Chosen.nLevel = c.nLevel;
        t.AddCareerEarnings(7);
        EXPECT_EQ(t.GetCareerEarnings(), c.llAfter);
    }
}

TEST_F(GameStatsTest, SumsSaturate)
{
    CGameStats s;
    s.AddMoneyIncome(INT_MAX);
    s.AddMoneyIncome(INT_MAX);
    s.AddMoneySpent(INT_MIN);
    s.AddMoneySpent(-1);
    EXPECT_EQ(s.m_nMoneyIncome, INT_MAX);
    EXPECT_EQ(s.m_nMoneySpent, INT_MIN);
    s.m_nNumBuys = INT_MAX;
    s.IncBuys();
    EXPECT_EQ(s.GetNumBuys(), INT_MAX);
    // Each counter is in range by itself; it is the sum over the models of a type that has to
    // saturate.
    s.m_anModelBuys[1] = INT_MAX;
    s.m_anModelBuys[2] = INT_MAX;
    EXPECT_EQ(s.GetNumModelTypeBuys(HOUSETYPE_HOUSE), INT_MAX);
}

TEST_F(GameStatsTest, RecordHasEachFieldAtItsOffset)
{
    CGameStats s;
    // Listed in record order: counter i is expected at byte i * 4, so the 21 of them fill bytes 0
    // to 83 and the earnings follow at 84.
    int* const apCounters[] = {
        &s.m_nNumBuys,        &s.m_nNumSells,    &s.m_nNumConstructs,      &s.m_nNumDemolishes,
        &s.m_nNumRepairs,     &s.m_nNumUpgrades, &s.m_nNumRentCollections, &s.m_nNumRestarts,
        &s.m_nNumInspections, &s.m_nNumPermits,  &s.m_nNumPaints,          &s.m_nNumLandscapes,
        &s.m_nNumCleans,      &s.m_nNumAssigns,  &s.m_nNumRoyaltyChecks,   &s.m_nNumRestores,
        &s.m_nNumWorkers,     &s.m_nMaterials,   &s.m_nMaterialsUsed,      &s.m_nMoneyIncome,
        &s.m_nMoneySpent};
    for (int i = 0; i < 21; i++)
        *apCounters[i] = 100 + i;
    // The largest sum Load accepts, stored low word first: 0xD4A50FFF at 84 and 0xE8 at 88.
    s.m_llCareerEarnings = 0x000000E8D4A50FFFLL; // 999,999,999,999
    for (int i = 0; i < 32; i++)
    {
        s.m_anModelConstructs[i] = 1000 + i;
        s.m_anModelBuys[i] = 2000 + i;
    }
    s.m_nNumHarvests = 77;
    s.m_nNumFarmers = 55;
    unsigned char a[GAMESTATS_RECORD_SIZE] = {}, b[GAMESTATS_RECORD_SIZE] = {};
    ASSERT_EQ(s.Save(a), a + GAMESTATS_RECORD_SIZE);
    for (int i = 0; i < 21; i++)
        EXPECT_EQ(WordAt(a, i * 4), 100u + i) << "counter " << i;
    EXPECT_EQ(WordAt(a, 84), 0xD4A50FFFu);
    EXPECT_EQ(WordAt(a, 88), 0xE8u);
    EXPECT_EQ(WordAt(a, 92), 1000u);
    EXPECT_EQ(WordAt(a, 92 + 31 * 4), 1031u);
    EXPECT_EQ(WordAt(a, 220), 2000u);
    EXPECT_EQ(WordAt(a, 344), 2031u);
    EXPECT_EQ(WordAt(a, 348), 77u);

    // The farmers counter is neither saved nor loaded nor cleared.
    CGameStats back;
    back.m_nNumFarmers = 9;
    ASSERT_EQ(back.Load(a), a + GAMESTATS_RECORD_SIZE) << Town_GetLoadError();
    EXPECT_EQ(back.m_nNumFarmers, 9);
    back.Save(b);
    // Saving the loaded copy again compares the whole record at once, including entries not
    // checked singly above.
    EXPECT_EQ(std::vector<unsigned char>(a, a + sizeof(a)),
              std::vector<unsigned char>(b, b + sizeof(b)));
    back.ResetStats();
    EXPECT_EQ(back.m_nNumFarmers, 9);
    EXPECT_EQ(back.GetNumBuys(), 0);
    EXPECT_EQ(back.Save(nullptr), nullptr);
    EXPECT_EQ(back.Load(nullptr), nullptr);
}

TEST_F(GameStatsTest, CareerEarningsOutsideTheirRangeAreRefused)
{
    CGameStats s;
    s.IncBuys();
    unsigned char rec[GAMESTATS_RECORD_SIZE] = {};
    // One above the cap, and all bits set, which is -1 as a signed number. The rest of the record
    // is zero, so the buy count staying 1 shows that a refused load did not overwrite it.
    for (uint64_t qw : {1000000000000ULL, 0xFFFFFFFFFFFFFFFFULL})
    {
        SetWordAt(rec, 84, static_cast<uint32_t>(qw));
        SetWordAt(rec, 88, static_cast<uint32_t>(qw >> 32));
        EXPECT_EQ(s.Load(rec), nullptr);
        EXPECT_EQ(s.GetNumBuys(), 1);
    }
}
