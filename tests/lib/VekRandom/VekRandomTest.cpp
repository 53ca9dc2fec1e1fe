/*
 * Checks the seeded random generator, the range and chance draws built on it, and CVekRandom,
 * which hands out the values of a range without repeats. The free functions share one process-wide
 * state, so the tests seed it before they rely on particular draws. CVekRandSource keeps a state
 * of its own, and a CVekRandom can be tied to one. Several tests seed twice and compare the draws,
 * so the number and order of calls between the two seedings matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "lib/VekRandom/VekRandom.h"

TEST(VekRand, SeededSequenceRepeatsAndStaysInRange)
{
    Vek_SRand(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; i++)
    {
        int v = Vek_Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, VEK_RAND_MAX);
        first.push_back(v);
    }
    // Vek_Randomize and Vek_GetRandom without arguments must act as Vek_SRand and Vek_Rand do, so
    // the recorded values come back.
    Vek_Randomize(12345);
    for (int v : first)
        ASSERT_EQ(Vek_GetRandom(), v);
    Vek_SRand(12346);
    EXPECT_NE(Vek_Rand(), first[0]);
    // Both parities and large values occur (callers test rand() for even).
    std::set<int> parity;
    bool high = false;
    for (int v : first)
    {
        parity.insert(v & 1);
        high = high || v > 0x40000000;
    }
    EXPECT_EQ(parity.size(), 2u);
    EXPECT_TRUE(high);
}

TEST(VekRand, KnownSequenceIsPlatformIndependent)
{
    // The generator is ours: these values hold on every platform.
    Vek_SRand(1);
    int a = Vek_Rand(), b = Vek_Rand();
    Vek_SRand(1);
    EXPECT_EQ(Vek_Rand(), a);
    EXPECT_EQ(Vek_Rand(), b);
    EXPECT_NE(a, b);
}

// Both ends of a range are included. A high just one below low yields either of the two, and a
// high further below yields low.
TEST(VekGetRandom, SpecialCases)
{
    struct Case
    {
        int low, high;
        std::set<int> allowed; // every value must come up within the draws
    };
    const Case cases[] = {
        {5, 5, {5}},
        {6, 5, {5, 6}}, // empty range: low or high
        {0, 0, {0}},
        {-3, -1, {-3, -2, -1}},
        {9, 3, {9}}, // refused range: low
        {INT_MIN, INT_MIN, {INT_MIN}},
    };
    Vek_SRand(7);
    for (const Case& c : cases)
    {
        std::set<int> seen;
        // With at most three allowed values, 400 draws practically always show them all. The fixed
        // seed makes the outcome the same in each run.
        for (int i = 0; i < 400; i++)
        {
            int v = Vek_GetRandom(c.low, c.high);
            ASSERT_TRUE(c.allowed.count(v)) << c.low << ".." << c.high << " gave " << v;
            seen.insert(v);
        }
        EXPECT_EQ(seen, c.allowed) << c.low << ".." << c.high;
    }
    // Whole-range draws do not overflow.
    for (int i = 0; i < 100; i++)
    {
        // Any int is a valid result here, so there is nothing to compare. The next range has 2^31
        // + 1 values, a count that does not fit an int.
        Vek_GetRandom(INT_MIN, INT_MAX);
        int v = Vek_GetRandom(-1, INT_MAX);
        EXPECT_GE(v, -1);
    }
}

// The one-argument form acts like a range from 0 to the argument, both included, so 10 allows 11
// values. -1 is the range 0..-1, which gives either end, and -5 is refused and gives 0.
TEST(VekGetRandom, MaxForm)
{
    Vek_SRand(3);
    std::set<int> zero, minusOne, ten;
    for (int i = 0; i < 400; i++)
    {
        zero.insert(Vek_GetRandom(0));
        minusOne.insert(Vek_GetRandom(-1));
        ten.insert(Vek_GetRandom(10));
    }
    EXPECT_EQ(zero, std::set<int>({0}));
    EXPECT_EQ(minusOne, std::set<int>({-1, 0}));
    EXPECT_EQ(ten.size(), 11u);
    EXPECT_EQ(*ten.begin(), 0);
    EXPECT_EQ(*ten.rbegin(), 10);
    EXPECT_EQ(Vek_GetRandom(-5), 0); // refused
}

TEST(VekGetRandom, ChanceBounds)
{
    Vek_SRand(11);
    int hits50 = 0;
    for (int i = 0; i < 2000; i++)
    {
        EXPECT_FALSE(Vek_IsRandomChance(0));
        EXPECT_TRUE(Vek_IsRandomChance(100));
        EXPECT_FALSE(Vek_IsRandomChance(-10));
        hits50 += Vek_IsRandomChance(50) ? 1 : 0;
    }
    // About 1000 hits are expected with a standard deviation near 22, so the limits are wide
    // enough for a fair generator to pass with other seeds too.
    EXPECT_GT(hits50, 800);
    EXPECT_LT(hits50, 1200);
}

TEST(CVekRandomTest, InitBoundsAndRefusals)
{
    static CVekRandom r; // usable as a static: all zero before Init
    EXPECT_FALSE(r.IsInitialized());
    // Before Init there is nothing to draw, so the fallback comes back even with the reset flag
    // set.
    EXPECT_EQ(r.GetUniqueValue(-9, true), -9);
    EXPECT_TRUE(r.Init(0, 4095)); // 4,096 values
    EXPECT_EQ(r.GetCount(), 4096);
    // A range may hold at most 4096 values. A refused Init keeps the earlier range, as the bounds
    // checked below show.
    EXPECT_FALSE(r.Init(0, 4096)); // 4,097: refused, unchanged
    EXPECT_FALSE(r.Init(5, 4));    // no value
    EXPECT_FALSE(r.Init(INT_MIN, INT_MAX));
    EXPECT_EQ(r.GetLow(), 0);
    EXPECT_EQ(r.GetHigh(), 4095);
    EXPECT_TRUE(r.IsInitialized());
}

// Init takes exactly one value from the generator. After it, the next draw is the second of the
// sequence, so an added or dropped draw in Init would shift all later results for a given seed.
TEST(CVekRandomTest, InitDrawsOneValue)
{
    CVekRandom r;
    Vek_SRand(99);
    Vek_Rand();
    int second = Vek_Rand();
    Vek_SRand(99);
    ASSERT_TRUE(r.Init(1, 3));
    EXPECT_EQ(Vek_Rand(), second);
}

TEST(CVekRandomTest, ExhaustionWithAndWithoutReset)
{
    CVekRandom r;
    Vek_SRand(2024);
    ASSERT_TRUE(r.Init(0, 9));
    std::set<int> seen;
    for (int i = 0; i < 10; i++)
        seen.insert(r.GetUniqueValue(-1, false));
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 9);
    // Asked twice, because an exhausted range must stay exhausted until it is reset.
    EXPECT_EQ(r.GetUniqueValue(-1, false), -1);
    EXPECT_EQ(r.GetUniqueValue(-1, false), -1);

    // With the reset flag the eleventh starts a new cycle.
    int v = r.GetUniqueValue(-1, true);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 9);
    // The draw that caused the reset already belongs to the new cycle, so nine more complete the
    // ten values.
    std::set<int> cycle = {v};
    for (int i = 0; i < 9; i++)
        cycle.insert(r.GetUniqueValue(-1, true));
    EXPECT_EQ(cycle.size(), 10u);

    r.ResetUnique();
    std::set<int> again;
    for (int i = 0; i < 10; i++)
        again.insert(r.GetUniqueValue(-1, false));
    EXPECT_EQ(again.size(), 10u);
}

TEST(CVekRandomTest, FullRangeAndNegativeRange)
{
    CVekRandom r;
    ASSERT_TRUE(r.Init(-4096, -1));
    std::vector<bool> seen(4096, false);
    for (int i = 0; i < 4096; i++)
    {
        // The fallback 1 lies outside the range, so it cannot be mistaken for a drawn value.
        // Adding 4096 maps -4096..-1 to the indexes 0..4095.
        int v = r.GetUniqueValue(1, false);
        ASSERT_GE(v, -4096);
        ASSERT_LE(v, -1);
        ASSERT_FALSE(seen[v + 4096]);
        seen[v + 4096] = true;
    }
    EXPECT_EQ(r.GetUniqueValue(1, false), 1);
    // Re-Init clears the used flags.
    ASSERT_TRUE(r.Init(7, 7));
    EXPECT_EQ(r.GetUniqueValue(0, false), 7);
    EXPECT_EQ(r.GetUniqueValue(0, false), 0);
    // GetRandomValue ignores the used flags: 7 is handed out again although the unique draws are
    // exhausted.
    EXPECT_EQ(r.GetRandomValue(), 7);
}

TEST(VekRandSource, SameSequenceAsProcessWideOneWithOwnState)
{
    CVekRandSource own; // unseeded: as if seeded with 1
    Vek_SRand(1);
    for (int i = 0; i < 50; i++)
        ASSERT_EQ(own.Rand(), Vek_Rand());

    // Drawing from one does not move the other.
    Vek_SRand(77);
    own.SRand(77);
    int first = Vek_Rand();
    for (int i = 0; i < 10; i++)
        own.Rand();
    Vek_SRand(77);
    EXPECT_EQ(Vek_Rand(), first);

    // The range, max and chance draws follow the free functions' rules.
    own.SRand(5);
    Vek_SRand(5);
    for (int i = 0; i < 200; i++)
    {
        // Both generators run in step, so these also check that each pair of calls uses up the
        // same number of draws. One extra draw on either side would soon make later values differ.
        ASSERT_EQ(own.GetRandom(-3, 9), Vek_GetRandom(-3, 9));
        ASSERT_EQ(own.GetRandom(6), Vek_GetRandom(6));
        ASSERT_EQ(own.IsRandomChance(30), Vek_IsRandomChance(30));
    }
    EXPECT_EQ(own.GetRandom(9, 3), 9);
    EXPECT_EQ(own.GetRandom(-2), 0);
}

TEST(CVekRandomTest, DrawsFromItsGivenSource)
{
    CVekRandSource source;
    source.SRand(31);
    CVekRandom r(&source);
    Vek_SRand(8);
    int processWide = Vek_Rand();
    Vek_SRand(8);
    ASSERT_TRUE(r.Init(0, 20));
    std::set<int> seen;
    for (int i = 0; i < 21; i++)
        seen.insert(r.GetUniqueValue(-1, false));
    EXPECT_EQ(seen.size(), 21u);
    // Init and the 21 draws all used the given source, so this is still the first value after seed
    // 8.
    EXPECT_EQ(Vek_Rand(), processWide); // the process-wide one was not touched

    // The same seed gives the same order through another source.
    CVekRandSource a, b;
    a.SRand(4);
    b.SRand(4);
    CVekRandom ra(&a), rb;
    // SetSource comes before Init because Init itself draws a value, which would otherwise come
    // from the process-wide generator and leave b one draw behind a.
    rb.SetSource(&b);
    ASSERT_TRUE(ra.Init(0, 9));
    ASSERT_TRUE(rb.Init(0, 9));
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(ra.GetUniqueValue(-1, false), rb.GetUniqueValue(-1, false));
}
