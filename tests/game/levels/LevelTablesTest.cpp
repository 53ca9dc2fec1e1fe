// The built-in level tables: the cross-checks their rows allow, and sums over
// them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "game/levels/LevelMgr.h"

namespace
{

// Pairs a track number, as the level manager's lookups take it, with the table it should lead to.
// The entry count travels along because pTable is a plain pointer and sizeof no longer gives the
// array's length. Tests with one rule for all tracks walk kTracks; those whose rules differ name
// the three arrays directly.
struct Track
{
    int nTrack;
    const LevelData_struct* pTable;
    size_t nEntries;
};

// The sizeof divisions count real entries, so the header must declare the arrays with their
// bounds. Keep the order: the size test and the sums test index rows 0, 1 and 2 as career, endless
// and bonus.
const Track kTracks[] = {
    {2, g_LevelCareerData, sizeof(g_LevelCareerData) / sizeof(g_LevelCareerData[0])},
    {5, g_LevelEndlessData, sizeof(g_LevelEndlessData) / sizeof(g_LevelEndlessData[0])},
    {7, g_LevelBonusData, sizeof(g_LevelBonusData) / sizeof(g_LevelBonusData[0])},
};

// The format must take exactly one int. Fmt("Level%02d", 7) gives "Level07". Returning std::string
// makes EXPECT_EQ against a char array compare the text and not two addresses. Results are cut at
// 63 characters.
std::string Fmt(const char* pFormat, int n)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), pFormat, n);
    return buf;
}

// The descriptor with the fields that may differ between two entries cleared.
LevelData_struct WithoutNamesAndCity(LevelData_struct d)
{
    // d is a copy, so the table itself stays as it is. Whole arrays are zeroed, not just their
    // first character, because the callers compare the results with memcmp. Theme is left in, so
    // it still has to match.
    d.Level = 0;
    d.CityID = 0;
    std::memset(d.MapImage, 0, sizeof(d.MapImage));
    std::memset(d.Plots, 0, sizeof(d.Plots));
    std::memset(d.Layout, 0, sizeof(d.Layout));
    std::memset(d.DescriptionID, 0, sizeof(d.DescriptionID));
    std::memset(d.InfoID, 0, sizeof(d.InfoID));
    return d;
}

// True when the text ends inside its n bytes and nothing but zeros follows. "ab" padded with zeros
// passes; "ab", a zero and then "x" fails in the loop.
bool NameZeroFilled(const char* p, size_t n)
{
    size_t len = strnlen(p, n);
    for (size_t i = len; i < n; i++)
        if (p[i])
            return false;
    // A field filled to its last byte has no terminator: strnlen gives n, the loop does not run,
    // and this returns false.
    return len < n;
}

} // namespace

TEST(LevelTables, SizesAndTheManagersView)
{
    // The counts include the blank entry 0, so the last level numbers are one less: 45, 8 and 10.
    EXPECT_EQ(kTracks[0].nEntries, 46u);
    EXPECT_EQ(kTracks[1].nEntries, 9u);
    EXPECT_EQ(kTracks[2].nEntries, 11u);
    for (const Track& t : kTracks)
    {
        EXPECT_EQ(CLevelMgr::GetCustomLevelData(0, t.nTrack), t.pTable);
        EXPECT_EQ(CLevelMgr::GetLastCustomLevel(1, t.nTrack), (int)t.nEntries - 1);
        EXPECT_EQ(CLevelMgr::GetLastMainLevel(t.nTrack), (int)t.nEntries - 1);
        EXPECT_EQ(CLevelMgr::GetCustomLevelData(0, t.nTrack, (int)t.nEntries - 1),
                  &t.pTable[t.nEntries - 1]);
        // The entry count is the first index past the end and -1 the first before the start; both
        // must give null.
        EXPECT_EQ(CLevelMgr::GetCustomLevelData(0, t.nTrack, (int)t.nEntries), nullptr);
        EXPECT_EQ(CLevelMgr::GetCustomLevelData(0, t.nTrack, -1), nullptr);
    }
    EXPECT_EQ(CLevelMgr::GetCustomLevelData(1, 5, 9), nullptr);
    // Track 3 has no table here, and the three lookups answer differently: null, 0 and 999. A
    // caller cannot test one for another's fallback.
    EXPECT_EQ(CLevelMgr::GetCustomLevelData(0, 3), nullptr);
    EXPECT_EQ(CLevelMgr::GetLastCustomLevel(0, 3), 0);
    EXPECT_EQ(CLevelMgr::GetLastMainLevel(3), 999);
}

TEST(LevelTables, SharedValuesBlankEntryAndNames)
{
    for (const Track& t : kTracks)
    {
        for (size_t n = 0; n < t.nEntries; n++)
        {
            SCOPED_TRACE(testing::Message() << "track " << t.nTrack << " entry " << n);
            const LevelData_struct& d = t.pTable[n];
            EXPECT_EQ(d.HarvestDurationSecs, 10);
            EXPECT_EQ(d.HarvestBaseRewardMoney, 150);
            EXPECT_EQ(d.HarvestBaseRewardMaterials, 150);
            EXPECT_EQ(d.MaxProductivity, 100);
            for (const char* p : {d.Theme, d.MapImage, d.Plots, d.Layout})
                EXPECT_TRUE(NameZeroFilled(p, LEVEL_NAME_LEN));
            // The text ids have their own length, so they cannot share the loop over the name
            // fields.
            EXPECT_TRUE(NameZeroFilled(d.DescriptionID, LEVEL_TEXTID_LEN));
            EXPECT_TRUE(NameZeroFilled(d.InfoID, LEVEL_TEXTID_LEN));
            // Timings no entry sets are 0.
            for (int32_t v :
                 {d.DamageGameIntervalSecs, d.DamageHouseIntervalSecs,   d.TaxesFirstTimeSecs,
                  d.TaxesHouseIntervalSecs, d.TaxesCompoundIntervalSecs, d.HelpWantedFirstTimeSecs,
                  d.HelpWantedIntervalSecs, d.HelpWantedMaxEvents,       d.ParkDirtyFirstTimeSecs,
                  d.ParkDirtyIntervalSecs,  d.RowdyIntervalSecs,         d.SmokeFirstTimeSecs,
                  d.SmokeIntervalSecs,      d.SmokeSpreadIntervalSecs,   d.ExtraFirstTimeSecs,
                  d.ExtraIntervalSecs,      d.IllnessFirstTimeSecs,      d.IllnessIntervalSecs,
                  d.HarvestFirstTimeSecs,   d.HarvestIntervalSecs})
                EXPECT_EQ(v, 0);
        }
        // Entry 0 is blank but for the shared values.
        LevelData_struct blank;
        // memcmp below looks at each byte, padding included, so the struct is cleared as raw
        // memory before the four shared values go in.
        std::memset(&blank, 0, sizeof(blank));
        blank.HarvestDurationSecs = 10;
        blank.HarvestBaseRewardMoney = 150;
        blank.HarvestBaseRewardMaterials = 150;
        blank.MaxProductivity = 100;
        EXPECT_EQ(std::memcmp(&t.pTable[0], &blank, sizeof(blank)), 0) << "track " << t.nTrack;
    }
}

TEST(LevelTables, NamePatternsPerTrack)
{
    // Map numbers by endless entry, at index n - 1: entry 1 uses Level33 and entry 8 uses Level45.
    const int kEndlessMaps[8] = {33, 34, 36, 37, 40, 41, 42, 45};
    for (int n = 1; n <= 45; n++)
    {
        const LevelData_struct& d = g_LevelCareerData[n];
        EXPECT_EQ(d.Level, n);
        EXPECT_STREQ(d.Theme, "Normal");
        EXPECT_EQ(d.MapImage, Fmt("Level%02d", n));
        EXPECT_EQ(d.Plots, Fmt("Level%02d", n));
        EXPECT_EQ(d.Layout, Fmt("Level%02d", n));
        EXPECT_EQ(d.DescriptionID, Fmt("VIS_LEVEL_DESC_CAREER%02d", n));
        EXPECT_EQ(d.InfoID, Fmt("VIS_LEVEL_INFO_CAREER%02d", n));
    }
    for (int n = 1; n <= 8; n++)
    {
        const LevelData_struct& d = g_LevelEndlessData[n];
        EXPECT_EQ(d.Level, n <= 6 ? n : 6); // entries 7 and 8 carry 6
        EXPECT_STREQ(d.Theme, "Normal");
        // Map and plots carry the same names as the career entry of that number, while the layout
        // has its own name, without a leading zero.
        EXPECT_EQ(d.MapImage, Fmt("Level%d", kEndlessMaps[n - 1]));
        EXPECT_EQ(d.Plots, Fmt("Level%d", kEndlessMaps[n - 1]));
        EXPECT_EQ(d.Layout, Fmt("Endless%d", n));
        EXPECT_EQ(d.DescriptionID, Fmt("VIS_LEVEL_DESC_ENDLESS%02d", n));
        EXPECT_EQ(d.InfoID, Fmt("VIS_LEVEL_INFO_ENDLESS%02d", n));
    }
    for (int n = 1; n <= 10; n++)
    {
        const LevelData_struct& d = g_LevelBonusData[n];
        EXPECT_EQ(d.Level, n);
        EXPECT_STREQ(d.Theme, "Normal");
        // Bonus maps run from Level70 for entry 1 to Level79 for entry 10; the layout name is the
        // one career entry n has.
        EXPECT_EQ(d.MapImage, Fmt("Level%d", n + 69));
        EXPECT_EQ(d.Plots, Fmt("Level%d", n + 69));
        EXPECT_EQ(d.Layout, Fmt("Level%02d", n));
        EXPECT_EQ(d.DescriptionID, Fmt("VIS_LEVEL_DESC_BONUS%02d", n));
        EXPECT_EQ(d.InfoID, Fmt("VIS_LEVEL_INFO_BONUS%02d", n));
    }
}

TEST(LevelTables, ExpertTimesRepeatsAndGoalTypes)
{
    // Track and entry of each level with an expert time. Comparing the whole set catches an extra
    // entry as well as a lost one.
    std::set<std::pair<int, int>> experts;
    std::set<int> types;
    for (const Track& t : kTracks)
        for (size_t n = 1; n < t.nEntries; n++)
        {
            if (t.pTable[n].LevelExpertTimeSecs)
                experts.insert({t.nTrack, (int)n});
            for (const LevelGoal_struct& g : t.pTable[n].Goals)
                if (g.Type)
                    types.insert(g.Type);
        }
    EXPECT_EQ(experts, (std::set<std::pair<int, int>>{{2, 10}, {2, 25}, {7, 10}}));
    EXPECT_EQ(g_LevelCareerData[10].LevelExpertTimeSecs, 450);
    EXPECT_EQ(g_LevelCareerData[25].LevelExpertTimeSecs, 100);
    EXPECT_EQ(types, (std::set<int>{1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 22, 102}));

    // Career 30-35 and 40-45 differ only in city, map names and text ids.
    for (int first : {30, 40})
        for (int n = first + 1; n <= first + 5; n++)
        {
            // Each entry is held against the first of its run: 31 to 35 against 30, and 41 to 45
            // against 40.
            LevelData_struct a = WithoutNamesAndCity(g_LevelCareerData[first]);
            LevelData_struct b = WithoutNamesAndCity(g_LevelCareerData[n]);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << "career " << n;
        }
    EXPECT_NE(g_LevelCareerData[30].CityID, g_LevelCareerData[32].CityID);

    // Bonus 1-10 repeat career 1-10 but for the city ids and one rent amount.
    int nRentDiffs = 0;
    for (int n = 1; n <= 10; n++)
    {
        LevelData_struct a = WithoutNamesAndCity(g_LevelCareerData[n]);
        LevelData_struct b = WithoutNamesAndCity(g_LevelBonusData[n]);
        for (int g = 0; g < LEVEL_NUM_GOALS; g++)
            if (a.Goals[g].Type == 9 && b.Goals[g].Type == 9 &&
                a.Goals[g].Data1 != b.Goals[g].Data1)
            {
                // A differing amount is counted and then evened out in the copy, so the memcmp
                // below still reports any other difference. The only one expected is in entry 2,
                // goal 1: 3900 against 4000.
                nRentDiffs++;
                b.Goals[g].Data1 = a.Goals[g].Data1;
            }
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << "bonus " << n;
        EXPECT_EQ(g_LevelBonusData[n].CityID, n <= 5 ? 10 : 11);
    }
    EXPECT_EQ(nRentDiffs, 1);
    EXPECT_EQ(g_LevelCareerData[2].Goals[1].Data1, 3900);
    EXPECT_EQ(g_LevelBonusData[2].Goals[1].Data1, 4000);
}

TEST(LevelTables, SumsOverTheRows)
{
    // Totals pin the rows without repeating them: one changed number moves a sum, though two
    // changes that cancel out do not.
    struct Sums
    {
        int nGoals = 0;
        long long nSeeds = 0, nMoney = 0, nMaterials = 0, nData1 = 0;
    };
    auto SumOf = [](const Track& t)
    {
        Sums s;
        for (size_t n = 1; n < t.nEntries; n++)
        {
            const LevelData_struct& d = t.pTable[n];
            s.nSeeds += d.LevelSeed;
            s.nMoney += d.PlayerStartMoney;
            s.nMaterials += d.PlayerStartMaterials;
            // A goal of type 0 is an empty slot and is left out of both the count and the Data1
            // sum.
            for (const LevelGoal_struct& g : d.Goals)
                if (g.Type)
                {
                    s.nGoals++;
                    s.nData1 += g.Data1;
                }
        }
        return s;
    };
    Sums career = SumOf(kTracks[0]), endless = SumOf(kTracks[1]), bonus = SumOf(kTracks[2]);
    EXPECT_EQ(career.nGoals, 125);
    EXPECT_EQ(career.nSeeds, 65158);
    EXPECT_EQ(career.nMoney, 4475000);
    EXPECT_EQ(career.nMaterials, 37790);
    EXPECT_EQ(career.nData1, 11898729);
    EXPECT_EQ(endless.nGoals, 16);
    EXPECT_EQ(endless.nSeeds, 27018);
    EXPECT_EQ(endless.nData1, 203500720);
    EXPECT_EQ(bonus.nGoals, 26);
    EXPECT_EQ(bonus.nSeeds, 15729);
    EXPECT_EQ(bonus.nData1, 358081);
}
