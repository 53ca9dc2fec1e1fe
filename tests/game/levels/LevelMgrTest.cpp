// The level manager: defaults, the level file's precedence, getters,
// switches, track bookkeeping, texts and the saved record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../cpp/CppTestUtil.h"
#include "cpp/UtilsText.h"
#include "game/levels/LevelMgr.h"
#include "game/levels/LevelServices.h"
#include "game/levels/User.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatDirs.h"

namespace fs = std::filesystem;

namespace
{

class LevelMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests flip the developer mode and language flags on this object to steer the
        // manager.
        SetLevelServices(&m_Services);
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nTrack = 2;
        g_bLoadLevelsFromFile = false;
        // Clear leaves the track as it is, so tests choose their level with SetLevel or Init
        // before relying on it.
        m_Mgr.Clear();
    }
    void TearDown() override
    {
        // The services are a member of the fixture and die with it, so the global pointer must be
        // dropped first.
        SetLevelServices(nullptr);
        // A test that fails between setting the switch and the load that uses it up would
        // otherwise pass it on to the next test.
        g_bLoadLevelsFromFile = false;
        cpptest::ClearStore(g_VekInfo);
    }

    // Builds the level, then lays the level file's text over it.
    void Build(int nLevel, int nMode, int nTrack, const std::string& file)
    {
        // SetLevel comes first because it rebuilds the descriptor: values from an earlier Build
        // are gone before the new text is laid on.
        m_Mgr.SetLevel(nLevel, nMode, nTrack);
        CVekInfo info;
        // A failed ASSERT leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_TRUE(info.LoadFromBuf(file.c_str(), (long)file.size()));
        EXPECT_TRUE(m_Mgr.LoadExternalLevelData_FromVekInfo(info));
    }

    // Takes records in the text file's own form, each a [string] header with ID and val lines.
    // TearDown empties the store again.
    static void Texts(const std::string& records) { cpptest::LoadStore(g_VekInfo, records); }

    CLevelServices m_Services;
    CLevelMgr m_Mgr;
};

void WriteFile(const fs::path& p, const std::string& text)
{
    // An ofstream does not create folders, so the path is made first.
    fs::create_directories(p.parent_path());
    // Binary mode keeps the line ends as written. The temporary stream closes at the end of the
    // statement, so the file is complete before anything reads it.
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace

TEST_F(LevelMgrTest, DefaultsAtFirstMiddleAndLastLevels)
{
    m_Mgr.SetLevel(1, 0, 2);
    // The pointer is taken once and read after later SetLevel calls: the manager refills the same
    // descriptor in place.
    const LevelData_struct* d = m_Mgr.GetLevelDesc();
    EXPECT_EQ(d->LevelExpertTimeSecs, 300); // half of 600
    EXPECT_EQ(d->SellFirstTimeSecs, 45);
    EXPECT_EQ(d->DamageFirstTimeSecs, 120);
    EXPECT_EQ(d->HelpWantedMaxEvents, 1);
    EXPECT_EQ(d->HarvestIntervalSecs, 90);

    // Career defaults run in a line over 44 steps, from level 1 to level 45, so level 23 stands
    // exactly half way: 22 * 60 / 44 = 30 and 120 - 30 = 90 seconds.
    m_Mgr.SetLevel(23, 0, 2); // 120 - 22 * 60 / 44
    EXPECT_EQ(m_Mgr.GetDamageFirstTimeMillis(), 90000u);
    // The quotient is cut before it is subtracted: 990 / 44 gives 22, hence 68. Cutting the final
    // 67.5 would give 67.
    EXPECT_EQ(d->DamageGameIntervalSecs, 68); // 90 - 22 * 45 / 44, truncated
    EXPECT_EQ(d->HelpWantedMaxEvents, 3);

    m_Mgr.SetLevel(45, 0, 2);
    EXPECT_EQ(d->SellFirstTimeSecs, 30);
    EXPECT_EQ(d->TaxesCompoundIntervalSecs, 15);
    EXPECT_EQ(d->HelpWantedMaxEvents, 5);
    EXPECT_EQ(d->HarvestFirstTimeSecs, 30);

    // Table values stand: career 13's rowdy event, career 10's long expert time.
    m_Mgr.SetLevel(13, 0, 2);
    // 180000 seconds, or fifty hours, from the table: a computed default does not replace a value
    // the table gives.
    EXPECT_EQ(m_Mgr.GetRowdyFirstTimeMillis(), 180000000u);
    m_Mgr.SetLevel(10, 0, 2);
    // The expert time may exceed the level's own 300 seconds, as it is not cut to fit; the
    // half-time default fills in only where the table has none.
    EXPECT_EQ(m_Mgr.GetLevelExpertTimeInMillis(), 450000u);
    EXPECT_EQ(m_Mgr.GetLevelTimer(), 300000u);
    m_Mgr.SetLevel(2, 0, 2);
    // The line from 45 to 30 would still give 45 on level 2, so this 10 can only be the table's.
    EXPECT_EQ(d->SellFirstTimeSecs, 10);

    // Endless: over 8 maps, a fixed first sale, no illness or harvest defaults.
    m_Mgr.SetLevel(8, 1, 5);
    // Over 8 maps there are 7 steps: the first damage goes from 90 seconds on map 1 down to 30 on
    // map 8, while the first sale does not depend on the map.
    EXPECT_EQ(d->SellFirstTimeSecs, 30);
    EXPECT_EQ(d->DamageFirstTimeSecs, 30);
    EXPECT_EQ(d->HelpWantedMaxEvents, 6);
    EXPECT_EQ(d->IllnessFirstTimeSecs, 0);
    EXPECT_EQ(d->HarvestFirstTimeSecs, 0);
    EXPECT_EQ(d->Level, 6); // the entry's number; the manager keeps its own
    EXPECT_EQ(m_Mgr.GetLevel(), 8);
    m_Mgr.SetLevel(1, 1, 5);
    EXPECT_EQ(d->DamageFirstTimeSecs, 90);

    // Bonus career defaults run over its 10 levels.
    m_Mgr.SetLevel(10, 0, 7);
    // Level 10 already has the 30 seconds that the career track reaches at level 45, so the same
    // range is spread over fewer steps.
    EXPECT_EQ(d->SellFirstTimeSecs, 30);
    // Another mode: no defaults.
    m_Mgr.SetLevel(1, 3, 2);
    // The table entry is still read in an unknown mode, which is why the level time stays at 600
    // while the computed fields are 0.
    EXPECT_EQ(d->SellFirstTimeSecs, 0);
    EXPECT_EQ(d->LevelTimeSecs, 600);
}

TEST_F(LevelMgrTest, LevelsOutsideTheTables)
{
    // Level 46 on track 2: zero entry, last-level defaults, no time.
    m_Mgr.SetLevel(46, 0, 2);
    const LevelData_struct* d = m_Mgr.GetLevelDesc();
    // With no time in the entry, the expert default is half of 0.
    EXPECT_EQ(d->LevelTimeSecs, 0);
    EXPECT_EQ(d->LevelExpertTimeSecs, 0);
    // The progress stops at the last level: carried on to level 46 the line would give 120 - 45 *
    // 60 / 44 = 59, not 60.
    EXPECT_EQ(d->DamageFirstTimeSecs, 60);
    EXPECT_EQ(d->CityID, 0);
    EXPECT_STREQ(d->MapImage, "");
    // Level 0 plays level 1; levels clamp to 999.
    m_Mgr.SetLevel(0, 0, 2);
    // The manager keeps the clamped number, not the one it was given.
    EXPECT_EQ(m_Mgr.GetLevel(), 1);
    EXPECT_EQ(d->LevelSeed, 2001);
    m_Mgr.SetLevel(5000, 0, 2);
    EXPECT_EQ(m_Mgr.GetLevel(), 999);
    // A track without a table: all zero, no defaults.
    g_Level.Chosen.nTrack = 4;
    m_Mgr.SetLevel(3, 0, 4);
    LevelData_struct zero;
    // Clears padding bytes as well, since the memcmp below compares the whole struct.
    std::memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(std::memcmp(d, &zero, sizeof(zero)), 0);
    // An argument of -1 stands for the manager's own level, here 3, which would be a tutorial on
    // the career track.
    EXPECT_FALSE(m_Mgr.IsTutorialLevel(-1));
    EXPECT_EQ(m_Mgr.GetLevelTitle(-1), nullptr);
    // Clear keeps the track.
    m_Mgr.Clear();
    // The level goes to 0, a value SetLevel itself would raise to 1, while the track survives.
    EXPECT_EQ(m_Mgr.GetTrack(), 4);
    EXPECT_EQ(m_Mgr.GetLevel(), 0);
}

TEST_F(LevelMgrTest, MillisecondsAreClampedNotWrapped)
{
    m_Mgr.SetLevel(1, 0, 2);
    LevelData_struct* d = m_Mgr.GetLevelDesc();
    d->LevelTimeSecs = 2147483;
    // The largest whole second that fits: 2147483000 is below INT32_MAX (2147483647), and one
    // second more gives 2147484000, which is above it.
    EXPECT_EQ(m_Mgr.GetLevelTimer(), 2147483000u);
    d->LevelTimeSecs = 2147484;
    EXPECT_EQ(m_Mgr.GetLevelTimer(), (DWORD)INT32_MAX);
    d->LevelTimeSecs = INT_MAX;
    EXPECT_EQ(m_Mgr.GetLevelTimer(), (DWORD)INT32_MAX);
    d->SellFirstTimeSecs = -5;
    // Without the clamp, -5 seconds would turn into 4294962296 ms as an unsigned value, an event
    // almost fifty days away.
    EXPECT_EQ(m_Mgr.GetSellFirstTimeMillis(), 0u);
    d->SellFirstTimeSecs = INT_MIN;
    EXPECT_EQ(m_Mgr.GetSellFirstTimeMillis(), 0u);
    // The clamp belongs to the getters, so a reader of the raw field must expect values out of
    // range.
    EXPECT_EQ(d->LevelTimeSecs, INT_MAX); // the descriptor keeps the value
}

TEST_F(LevelMgrTest, LevelFilePrecedence)
{
    // A time of 900: the expert default was taken from the table's 600.
    Build(1, 0, 2, "[Goals]\nLevelTimeSecs=900\n");
    EXPECT_EQ(m_Mgr.GetLevelTimer(), 900000u);
    // The file is applied after the defaults and nothing is computed again: the expert time stays
    // half of 600, not half of 900.
    EXPECT_EQ(m_Mgr.GetLevelExpertTimeInMillis(), 300000u);

    // A present 0 wins over the default and the table; absent keys keep them.
    Build(2, 0, 2,
          "[Goals]\n damagefirsttimesecs = 0 \nSellFirstTimeSecs=x\nRowdyIntervalSecs=-\n"
          "Goal2_Type=0\nGoal1_Data1=7\nPlayerStartMaterials=12\nCityID=9\n"
          "[Level]\nPerson=4\nCityID=3\nMaxProductivity=0\n");
    const LevelData_struct* d = m_Mgr.GetLevelDesc();
    // The key was written in lower case with blanks around it and the equals sign, and still
    // matched.
    EXPECT_EQ(d->DamageFirstTimeSecs, 0);
    EXPECT_EQ(d->SellFirstTimeSecs, 10);  // no digits: absent
    EXPECT_EQ(d->RowdyIntervalSecs, 198); // a lone sign: absent (default 200 - 90/44)
    // Keys count goals from 1 and the array from 0, so Goal2_Type lands in Goals[1]. Each goal key
    // stands alone: changing the type leaves the table's data beside it.
    EXPECT_EQ(d->Goals[1].Type, 0);
    EXPECT_EQ(d->Goals[1].Data1, 3900); // only the type was given
    EXPECT_EQ(d->Goals[0].Type, 6);
    EXPECT_EQ(d->Goals[0].Data1, 7);
    EXPECT_EQ(d->PlayerStartMaterials, 12);
    EXPECT_EQ(d->CityID, 3); // from [Level], not [Goals]
    EXPECT_EQ(d->Person, 4);
    // A written 0 is a value like any other here too; only a missing or unreadable number counts
    // as absent.
    EXPECT_EQ(d->MaxProductivity, 0);

    // A key in the wrong record has no effect; only the first Goals record counts.
    Build(5, 0, 2,
          "[Level]\nLevelTimeSecs=1\n[Goals]\nCityID=9\nPlayerStartMoney=5\n"
          "[Goals]\nPlayerStartMoney=6\nPlayerStartWorkers=9\n");
    // LevelTimeSecs is read from [Goals] only, so the 1 under [Level] leaves the table's 300;
    // CityID is the reverse case.
    EXPECT_EQ(d->LevelTimeSecs, 300);
    EXPECT_EQ(d->CityID, 2);
    EXPECT_EQ(d->PlayerStartMoney, 5);
    // The second [Goals] record is not merged in: even a key the first one lacks has no effect.
    EXPECT_EQ(d->PlayerStartWorkers, 3);
    // Fields the file cannot set.
    Build(5, 0, 2, "[Goals]\nLevelSeed=1\nExtraFirstTimeSecs=1\nStage=9\n[Level]\nHoodID=9\n");
    // These keys stand in the records that are read, yet the table's or the computed values
    // remain.
    EXPECT_EQ(d->LevelSeed, 1986);
    EXPECT_EQ(d->ExtraFirstTimeSecs, 142); // the default: 150 - 4 * 90 / 44
    EXPECT_EQ(d->Stage, 2);
    EXPECT_EQ(d->HoodID, 2);
}

TEST_F(LevelMgrTest, LevelFileFromTheArchiveAndTheDeveloperFolder)
{
    // The archive manager opens a plain folder in place of a packed file, so the test can write
    // its own small archive.
    fs::path root = fs::path(TV_BINARY_DIR) / "levelmgr_rez";
    // Removes what an aborted earlier run may have left; a stray level file would change the
    // counts below.
    fs::remove_all(root);
    WriteFile(root / "MAPS/TRACKS/TRACK2/LEVELS/LEVEL07.vkf", "[Goals]\nLevelTimeSecs=77\n");
    WriteFile(root / "MAPS/TRACKS/TRACK2/LEVELS/LEVEL08.vkf", "");
    // Level 1 differs from the table's 600 on purpose: it shows later whether a missing loose file
    // falls back to the archive.
    WriteFile(root / "MAPS/TRACKS/TRACK2/LEVELS/LEVEL01.vkf", "[Goals]\nLevelTimeSecs=11\n");
    ASSERT_TRUE(g_RezMgr.Open(root.string().c_str(), true, false));

    EXPECT_TRUE(m_Mgr.Init(7, 0, 2));
    EXPECT_EQ(m_Mgr.GetLevelDesc()->LevelTimeSecs, 77);
    // Empty or missing: the level as built, Init still succeeds.
    EXPECT_TRUE(m_Mgr.Init(8, 0, 2));
    // Loading alone reports false for an empty file, while Init treats the file as optional and
    // succeeds.
    EXPECT_FALSE(m_Mgr.LoadExternalLevelData());
    EXPECT_EQ(m_Mgr.GetLevelDesc()->LevelTimeSecs, 300);
    EXPECT_TRUE(m_Mgr.Init(9, 0, 2));
    EXPECT_EQ(m_Mgr.GetLevelDesc()->LevelTimeSecs, 300);
    // The count runs up from level 1 and stops at the first gap, so the files for levels 7 and 8
    // do not add to it.
    EXPECT_EQ(CLevelMgr::CalculateNumLevelsForTrack(2), 1); // level 2 is missing
    EXPECT_EQ(CLevelMgr::CalculateNumLevelsForTrack(5), 0);

    // The developer switch reads the loose file once, only in developer mode.
    char szPath[4096];
    ASSERT_TRUE(CLevelMgr::GetLooseLevelFilePath(2, 7, szPath, sizeof(szPath)));
    EXPECT_EQ(std::string(szPath),
              plat::AppDataDir() + "dev/MAPS/TRACKS/TRACK2/LEVELS/LEVEL07.vkf");
    // This lands in the application's data folder, outside the test's own root, and so needs its
    // own removal at the end.
    WriteFile(szPath, "[Goals]\nLevelTimeSecs=55\n");
    g_bLoadLevelsFromFile = true;
    m_Mgr.Init(7, 0, 2);
    EXPECT_EQ(m_Mgr.GetLevelDesc()->LevelTimeSecs, 77); // not in developer mode
    // An ignored switch stays set, so the first load in developer mode still finds it.
    EXPECT_TRUE(g_bLoadLevelsFromFile);
    m_Services.m_bDevMode = true;
    m_Mgr.Init(7, 0, 2);
    EXPECT_EQ(m_Mgr.GetLevelDesc()->LevelTimeSecs, 55);
    // The load that uses the switch clears it, which sends the next Init back to the archive.
    EXPECT_FALSE(g_bLoadLevelsFromFile);
    m_Mgr.Init(7, 0, 2);
    EXPECT_EQ(m_Mgr.GetLevelDesc()->LevelTimeSecs, 77); // back to the archive
    // A missing loose file: the level as built.
    g_bLoadLevelsFromFile = true;
    m_Mgr.Init(1, 0, 2);
    // 600 is the table's time. The archive's 11 is not tried, so a missing loose file does not
    // mean the archive's file is used.
    EXPECT_EQ(m_Mgr.GetLevelDesc()->LevelTimeSecs, 600);
    fs::remove(szPath);

    // The archive is closed before its folder is deleted, so no open file stands in the way.
    g_RezMgr.Close();
    fs::remove_all(root);
}

TEST_F(LevelMgrTest, GoalsAndSwitches)
{
    m_Mgr.SetLevel(27, 0, 2);
    int t = -1, d1 = -1, d2 = -1, d3 = -1, d4 = -1;
    // Goal indexes run from 0 to 3, so 3 asks for the fourth goal.
    ASSERT_TRUE(m_Mgr.GetPlayerGoalInfo(3, t, d1, d2, d3, d4));
    EXPECT_EQ(std::vector<int>({t, d1, d2, d3, d4}), std::vector<int>({102, 2, 4, 0, 0}));
    t = -1;
    EXPECT_FALSE(m_Mgr.GetPlayerGoalInfo(4, t, d1, d2, d3, d4));
    EXPECT_FALSE(m_Mgr.GetPlayerGoalInfo(-1, t, d1, d2, d3, d4));
    // A refused index leaves the outputs untouched; callers must look at the return value before
    // using them.
    EXPECT_EQ(t, -1);

    struct Case
    {
        int nTrack, nLevel;
        bool bLandscape, bHarvest, bInspection;
    };
    // On the career track landscaping starts at level 12 exactly, harvest somewhere from 13 to 23
    // and inspections from 24 to 35. The other two tracks have all three from level 1.
    for (const Case& c : {Case{2, 11, false, false, false}, Case{2, 12, true, false, false},
                          Case{2, 23, true, true, false}, Case{2, 35, true, true, true},
                          Case{5, 1, true, true, true}, Case{7, 1, true, true, true}})
    {
        // The chosen track and the manager's own are set alike, so the answer does not hang on
        // which of them a switch reads.
        g_Level.Chosen.nTrack = c.nTrack;
        m_Mgr.SetLevel(c.nLevel, 0, c.nTrack);
        EXPECT_EQ(m_Mgr.IsLandscapeAvailable(), c.bLandscape) << c.nTrack << "/" << c.nLevel;
        EXPECT_EQ(m_Mgr.IsHarvestAvailable(), c.bHarvest) << c.nTrack << "/" << c.nLevel;
        EXPECT_EQ(m_Mgr.IsInspectionAvailable(), c.bInspection) << c.nTrack << "/" << c.nLevel;
        EXPECT_FALSE(m_Mgr.IsPermitAvailable() || m_Mgr.IsPrimeLotsAvailable() ||
                     m_Mgr.IsHelpWantedAvailable() || m_Mgr.IsDirtyParksAvailable());
    }
    // Table goals the switches make unreachable are kept.
    m_Mgr.SetLevel(12, 0, 2);
    EXPECT_EQ(m_Mgr.GetLevelDesc()->Goals[1].Type, 11);
}

TEST_F(LevelMgrTest, TutorialAndCityBookkeeping)
{
    m_Mgr.SetLevel(3, 0, 2);
    // A tutorial needs all three at once: level 1 to 3, career mode and track 2. The calls below
    // change one of them at a time.
    EXPECT_TRUE(m_Mgr.IsTutorialLevel(-1));
    EXPECT_TRUE(m_Mgr.IsTutorialLevel(1));
    EXPECT_FALSE(m_Mgr.IsTutorialLevel(4));
    m_Mgr.SetLevel(3, 1, 2);
    EXPECT_FALSE(m_Mgr.IsTutorialLevel(-1));
    m_Mgr.SetLevel(3, 0, 7);
    EXPECT_FALSE(m_Mgr.IsTutorialLevel(-1));

    m_Mgr.SetLevel(1, 0, 2);
    // Levels 1 to 3 share a city, so the next one starts at 4; going back from there gives 3, the
    // nearest level of the earlier city and not its first.
    EXPECT_EQ(m_Mgr.GetNextCityLevel(), 4);
    EXPECT_EQ(m_Mgr.GetPrevCityLevel(), -1);
    EXPECT_FALSE(m_Mgr.IsLastCityLevel(1));
    EXPECT_TRUE(m_Mgr.IsLastCityLevel(3));
    EXPECT_TRUE(m_Mgr.IsLastCityLevel(45));
    m_Mgr.SetLevel(4, 0, 2);
    EXPECT_EQ(m_Mgr.GetPrevCityLevel(), 3);
    EXPECT_EQ(m_Mgr.GetNextCityLevel(), 6);
    m_Mgr.SetLevel(43, 0, 2);
    EXPECT_EQ(m_Mgr.GetNextCityLevel(), -1); // no other city up to 45
    m_Mgr.SetLevel(44, 0, 2);
    EXPECT_EQ(m_Mgr.GetNextCityLevel(), -1); // at the last level minus 1
    EXPECT_EQ(m_Mgr.GetPrevCityLevel(), 40); // 41-45 are city 9
    // City steps belong to career mode; on an endless map there is neither a next city nor a last
    // level of one.
    m_Mgr.SetLevel(4, 1, 5);
    EXPECT_EQ(m_Mgr.GetNextCityLevel(), -1);
    EXPECT_FALSE(m_Mgr.IsLastCityLevel(-1));
    // Beyond the table (a restored level, the developer key): as without a table.
    m_Mgr.SetLevel(46, 0, 2);
    // A level past the table has city 0. Giving it a city of its own makes sure the answers come
    // from the table's bounds and not from that zero.
    m_Mgr.GetLevelDesc()->CityID = 5;
    EXPECT_EQ(m_Mgr.GetNextCityLevel(), -1);
    EXPECT_EQ(m_Mgr.GetPrevCityLevel(), -1);
    EXPECT_TRUE(m_Mgr.IsLastCityLevel(-1));
    EXPECT_EQ(m_Mgr.GetLevelTitle(-1), nullptr);
    // Far past the end, the walk back must not start at level 500, where the table has no entries.
    m_Mgr.SetLevel(500, 0, 7);
    m_Mgr.GetLevelDesc()->CityID = 5;
    EXPECT_EQ(m_Mgr.GetPrevCityLevel(), -1);

    m_Mgr.SetLevel(2, 0, 2);
    // Level 1 has no level before it to share a hood with, so it counts as a first one.
    EXPECT_TRUE(m_Mgr.IsFirstHoodLevel(1));
    EXPECT_TRUE(m_Mgr.IsFirstHoodLevel(-1)); // hood 2 after hood 1
    EXPECT_FALSE(m_Mgr.IsFirstHoodLevel(7)); // hood 1 after hood 1
    EXPECT_TRUE(m_Mgr.IsFirstHoodLevel(8));
    EXPECT_TRUE(m_Mgr.IsFirstHoodLevel(45));
    EXPECT_EQ(m_Mgr.GetCityIDFromLevel(0), 1);
    EXPECT_EQ(m_Mgr.GetCityIDFromLevel(19), 2);
    EXPECT_EQ(m_Mgr.GetCityIDFromLevel(45), 1);
    EXPECT_EQ(m_Mgr.GetCityIDFromLevel(46), 1);
}

TEST_F(LevelMgrTest, ProfileQueries)
{
    struct Case
    {
        int nHighest, nAgent;
    };
    // The current profile with levels 1 to n open.
    auto Open = [](int nHighest)
    {
        // Starts from an empty profile, so the levels opened for one case do not carry over into
        // the next.
        g_User.Clear();
        for (int n = 1; n <= nHighest; n++)
            g_User.SetLevelStatus(2, n, 1);
    };
    // The pairs stand on both sides of each step: the agent changes at 14, 28 and 36 open levels.
    for (const Case& c : {Case{1, 1}, Case{13, 1}, Case{14, 2}, Case{27, 2}, Case{28, 3},
                          Case{35, 3}, Case{36, 4}, Case{45, 4}})
    {
        Open(c.nHighest);
        EXPECT_EQ(CLevelMgr::GetAgentLevel(2), c.nAgent) << c.nHighest;
    }
    // Uses the profile the loop's last case left behind, with all 45 levels open.
    EXPECT_STREQ(CLevelMgr::GetAgent(2), "GAME_PEOPLE_AGENT04");
    Open(5);
    EXPECT_TRUE(m_Mgr.IsLevelUnlocked(2, 5));
    EXPECT_FALSE(m_Mgr.IsLevelUnlocked(2, 6));
    // Level 1 of the bonus track is open though the profile holds nothing for that track; an
    // unknown track is refused even at level 1.
    EXPECT_TRUE(m_Mgr.IsLevelUnlocked(7, 1));
    EXPECT_FALSE(m_Mgr.IsLevelUnlocked(9, 1));
    m_Mgr.SetLevel(45, 0, 2);
    EXPECT_TRUE(m_Mgr.IsLastTrackLevel());
    m_Mgr.SetLevel(44, 0, 2);
    EXPECT_FALSE(m_Mgr.IsLastTrackLevel());
    m_Mgr.SetLevel(45, 1, 2);
    // The last level counts as such in career mode only.
    EXPECT_FALSE(m_Mgr.IsLastTrackLevel());
    // The profile is global and TearDown does not touch it.
    g_User.Clear();
}

TEST_F(LevelMgrTest, CityNamesTitlesAndPersons)
{
    Texts("[string]\nID=VIS_LEVELMGR_CITY_1\nval=Brookmere\n"
          "[string]\nID=VIS_LEVELMGR_CITY_30\nval=Far End\n"
          "[string]\nID=VIS_LEVELMGR_CASUAL_9\nval=Lakeside\n"
          "[string]\nID=VIS_LEVELMGR_TITLE_CAREER\nval=%s - Level %d\n"
          "[string]\nID=VIS_LEVELMGR_TITLE_TUTORIAL\nval=%s - Lesson %d\n"
          "[string]\nID=VIS_LEVELMGR_TITLE_CASUAL\nval=%s %d %s\n");
    EXPECT_STREQ(m_Mgr.GetCityName(1, false), "Brookmere");
    EXPECT_STREQ(m_Mgr.GetCityName(1, true), "BROOKMERE");
    EXPECT_STREQ(m_Mgr.GetCityName(30, false), "Far End");
    EXPECT_STREQ(m_Mgr.GetCityName(31, false), "");
    EXPECT_STREQ(m_Mgr.GetCityName(0, false), "");
    m_Services.m_bLanguageIsEnglish = false;
    // Capitals are applied in English only; in other languages the request is ignored and the text
    // returned as stored.
    EXPECT_STREQ(m_Mgr.GetCityName(1, true), "Brookmere");
    m_Services.m_bLanguageIsEnglish = true;

    m_Mgr.SetLevel(2, 0, 2);
    // Levels 1 to 3 use the tutorial format, later ones the career format, each filled with the
    // city in capitals and the level number.
    EXPECT_STREQ(m_Mgr.GetLevelTitle(-1), "BROOKMERE - Lesson 2");
    m_Mgr.SetLevel(28, 0, 2);
    EXPECT_STREQ(m_Mgr.GetLevelTitle(-1), "BROOKMERE - Level 28");
    // An explicit level gives that level's title while the manager itself stays on 28.
    EXPECT_STREQ(m_Mgr.GetLevelTitle(29), "BROOKMERE - Level 29");
    // The globals choose the table; a casual format that asks for more than a
    // city name gives the empty text.
    g_Level.Chosen.nMode = 1;
    g_Level.Chosen.nTrack = 5;
    // On the endless track city names come from the CASUAL texts, a separate set from the CITY
    // ones used above.
    EXPECT_STREQ(m_Mgr.GetCityName(9, false), "Lakeside");
    EXPECT_STREQ(m_Mgr.GetCityName(10, false), "");
    EXPECT_STREQ(m_Mgr.GetLevelTitle(8), "");
    g_Level.Chosen.nTrack = 3;
    // No table means null, while a format that cannot be filled gives an empty text; callers must
    // tell the two apart.
    EXPECT_EQ(m_Mgr.GetLevelTitle(1), nullptr);

    m_Mgr.SetLevel(1, 0, 2);
    EXPECT_STREQ(m_Mgr.GetPersonName(false), "Halvorsen");
    EXPECT_STREQ(m_Mgr.GetPersonName(true), "HALVORSEN");
    m_Mgr.GetLevelDesc()->CityID = 9;
    // A city id without a person gives an empty text and never null, and so does a negative one.
    EXPECT_STREQ(m_Mgr.GetPersonName(false), "");
    m_Mgr.GetLevelDesc()->CityID = -1;
    EXPECT_STREQ(m_Mgr.GetPersonName(false), "");
}

TEST_F(LevelMgrTest, RecordRoundTripsAndRefusesDamage)
{
    m_Mgr.SetLevel(27, 0, 2);
    // A negative time would not survive a getter, so it shows that the record carries the raw
    // field.
    m_Mgr.GetLevelDesc()->LevelTimeSecs = -7;
    // Four spare bytes of 0xEE behind the record reveal a write past its end.
    std::vector<unsigned char> rec(LEVELMGR_RECORD_SIZE + 4, 0xEE);
    ASSERT_EQ(m_Mgr.Save(rec.data()), rec.data() + LEVELMGR_RECORD_SIZE);
    EXPECT_EQ(rec[LEVELMGR_RECORD_SIZE], 0xEE);
    // The record is little-endian: level, mode and track in four bytes each, then the descriptor
    // from offset 12, with its own level and its time. -7 is stored as F9 FF FF FF.
    EXPECT_EQ(std::vector<unsigned char>(rec.begin(), rec.begin() + 20),
              std::vector<unsigned char>(
                  {27, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 27, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF}));
    // Seven bytes take in the closing zero of the six-letter name.
    EXPECT_EQ(std::memcmp(&rec[12 + 120], "Normal", 7), 0);
    EXPECT_EQ(rec[12 + 668], 13); // goal 1's type
    EXPECT_EQ(m_Mgr.Save(nullptr), nullptr);
    EXPECT_EQ(m_Mgr.Load(nullptr), nullptr);

    // Byte for byte, applying nothing (no defaults, no level file).
    CLevelMgr other;
    ASSERT_EQ(other.Load(rec.data()), rec.data() + LEVELMGR_RECORD_SIZE);
    std::vector<unsigned char> again(LEVELMGR_RECORD_SIZE);
    other.Save(again.data());
    EXPECT_TRUE(std::equal(again.begin(), again.end(), rec.begin()));
    EXPECT_EQ(other.GetLevelDesc()->LevelTimeSecs, -7);

    struct Damage
    {
        size_t nOffset;
        unsigned char value;
    };
    // The offsets aim at the header: bytes 0 to 3 are the level, 4 to 7 the mode. 0x80 in byte 3
    // makes the level negative, 2 in byte 4 is one past the last valid mode and 0xFF in byte 7
    // makes the mode negative.
    for (const Damage& dmg :
         {Damage{0, 0}, Damage{1, 4}, Damage{3, 0x80}, Damage{4, 2}, Damage{7, 0xFF}})
    {
        std::vector<unsigned char> bad = rec;
        bad[dmg.nOffset] = dmg.value;
        if (dmg.nOffset == 0)
            bad[0] = bad[1] = 0; // level 0
        // Together with the 3 below this makes 0x3E8, or 1000, just one above the highest level
        // SetLevel allows.
        if (dmg.nOffset == 1)
            bad[0] = 0xE8; // level 1000 (0x3E8)
        if (dmg.nOffset == 1)
            bad[1] = 3;
        EXPECT_EQ(other.Load(bad.data()), nullptr) << dmg.nOffset;
    }
    // Each name and text id must hold its zero.
    for (size_t nField : {120u, 248u, 376u, 504u, 748u, 780u})
    {
        std::vector<unsigned char> bad = rec;
        // The fields from 748 on are text ids with a length of their own; the earlier ones are
        // names.
        size_t nLen = nField >= 748 ? LEVEL_TEXTID_LEN : LEVEL_NAME_LEN;
        // Fills the whole field, so no zero is left inside it.
        std::memset(&bad[12 + nField], 'A', nLen);
        EXPECT_EQ(other.Load(bad.data()), nullptr) << nField;
    }
    // With a size given, a buffer one byte short is refused.
    EXPECT_EQ(other.Load(rec.data(), LEVELMGR_RECORD_SIZE - 1), nullptr);
    // Refused records changed nothing.
    other.Save(again.data());
    // Load checks the whole record before it takes anything over, so after a refusal the manager
    // still holds its earlier level.
    EXPECT_TRUE(std::equal(again.begin(), again.end(), rec.begin()));
}

// The chosen level and the level manager's loaded one: the level start loads
// the choice, the manager's clamp and a later choice part them again.
TEST_F(LevelMgrTest, TheChosenLevelAndTheLoadedOne)
{
    // SetUp resets the chosen mode and track but not the level number, so the test restores the
    // whole id itself.
    const LevelId saved = g_Level.Chosen;
    g_Level.Chosen = {LEVELMODE_CAREER, LEVELTRACK_BONUS, 4};
    g_Level.LoadChosen();
    EXPECT_TRUE(g_Level.IsChosenLoaded());
    EXPECT_EQ(g_Level.Loaded, g_Level.Chosen);
    g_Level.Chosen.nLevel = 5;
    EXPECT_FALSE(g_Level.IsChosenLoaded());
    g_Level.Chosen = {LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS, 0};
    g_Level.LoadChosen();
    EXPECT_EQ(g_Level.Loaded, (LevelId{LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS, 1}));
    // The choice still says level 0 while the manager has raised it to 1, so a choice below 1
    // never compares as loaded.
    EXPECT_FALSE(g_Level.IsChosenLoaded());
    // A manager of one's own leaves the game's loaded level alone; the game's
    // manager moves it with a saved record and with a clear too.
    CLevelMgr own;
    own.SetLevel(9, LEVELMODE_CAREER, LEVELTRACK_CAREER);
    EXPECT_EQ(g_Level.Loaded, (LevelId{LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS, 1}));
    std::vector<unsigned char> rec(LEVELMGR_RECORD_SIZE);
    own.Save(rec.data());
    ASSERT_NE(g_LevelMgr.Load(rec.data(), rec.size()), nullptr);
    EXPECT_EQ(g_Level.Loaded, (LevelId{LEVELMODE_CAREER, LEVELTRACK_CAREER, 9}));
    g_LevelMgr.Clear();
    // The career track here is the one the saved record brought in: Clear resets mode and level
    // and keeps the track.
    EXPECT_EQ(g_Level.Loaded, (LevelId{0, LEVELTRACK_CAREER, 0}));
    g_Level.Chosen = saved;

    struct Case
    {
        LevelId id;
        bool bTutorial;
    };
    for (const Case& c : {Case{{LEVELMODE_CAREER, LEVELTRACK_CAREER, 1}, true},
                          Case{{LEVELMODE_CAREER, LEVELTRACK_CAREER, 3}, true},
                          Case{{LEVELMODE_CAREER, LEVELTRACK_CAREER, 4}, false},
                          Case{{LEVELMODE_CAREER, LEVELTRACK_CAREER, 0}, false},
                          Case{{LEVELMODE_CAREER, LEVELTRACK_CAREER, -1}, false},
                          Case{{LEVELMODE_ENDLESS, LEVELTRACK_CAREER, 2}, false},
                          Case{{LEVELMODE_CAREER, LEVELTRACK_BONUS, 1}, false},
                          Case{{LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS, 2}, false}})
    {
        EXPECT_EQ(c.id.IsTutorial(), c.bTutorial) << c.id.nMode << c.id.nTrack << c.id.nLevel;
        m_Mgr.SetLevel(c.id.nLevel, c.id.nMode, c.id.nTrack);
        // SetLevel would raise 0 and -1 to level 1, a tutorial, while the bare id says it is none;
        // the two can be compared from level 1 on only.
        if (c.id.nLevel >= 1)
        {
            // 0 stands for the manager's own level here, as -1 does elsewhere.
            EXPECT_EQ(m_Mgr.IsTutorialLevel(0), c.bTutorial) << c.id.nLevel;
        }
    }
    // Values on both sides of the two valid modes are refused, the negative one included.
    for (int nMode : {-1, 2, 7})
        EXPECT_FALSE(Level_IsValidMode(nMode)) << nMode;
    EXPECT_TRUE(Level_IsValidMode(LEVELMODE_CAREER) && Level_IsValidMode(LEVELMODE_ENDLESS));
}
