// The developer goal editor: control numbering and lists, the dialog played
// headless over level-file fixtures, the level file it writes and reads back,
// Cancel, the remove questions, and the report.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MacUtils/NibDialog/NibDialog.h"
#include "cpp/UtilsText.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalDlg.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatAlert.h"
#include "platform/PlatShell.h"
#include "platform/dialog/PlatDialog.h"
#include "tests/game/goals/GoalTownFake.h"
#include "tests/support/TempDir.h"

namespace
{

// The number is the base plus 100 for each slot after the first. A trigger goal's control may add
// a shift of its own: 2102 and 2108 move by 9, 2120 and 2122 by 30, while 2109 and 2153 keep their
// number within the slot.
TEST(GoalDlg, ControlIdsOfSlotsAndTriggerGoals)
{
    struct Case
    {
        int nSlot, nBase;
        bool bTrigger;
        int nId;
    };
    // Slot 2 with 2120 for the trigger goal gives 2120 + 30 + 100 = 2250; slot 4 with 2108 gives
    // 2108 + 9 + 300 = 2417. The dialog scripts further down use these final numbers, so 2353
    // there is slot 3's copy of 2153.
    const Case cases[] = {
        {3, 2103, false, 2303}, {2, 2120, true, 2250},  {1, 2102, true, 2111},
        {4, 2108, true, 2417},  {1, 2122, true, 2152},  {2, 2153, true, 2253},
        {1, 2101, false, 2101}, {4, 2155, false, 2455}, {2, 2109, true, 2209},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nId, CGoalDlg::GetControlID(c.nSlot, c.nBase, c.bTrigger))
            << c.nSlot << " " << c.nBase << " " << c.bTrigger;
}

TEST(GoalDlg, KindNamesListsAndTheirLimits)
{
    CGoalDlg dlg;
    dlg.FillComboArraysWithGoalNames();
    ASSERT_EQ(33, dlg.GetComboCount());
    std::vector<int> values;
    for (int i = 0; i < dlg.GetComboCount(); i++)
        values.push_back(dlg.GetComboValue(i));
    // The values 1 to 35 without 5 and 32 make 33 entries, so position and value drift apart: the
    // last position, 32, holds value 35.
    std::vector<int> expected;
    for (int k = 1; k <= 35; k++)
        if (k != 5 && k != 32)
            expected.push_back(k);
    EXPECT_EQ(expected, values);
    EXPECT_STREQ("Landscaped Farms", dlg.GetComboText(32));
    EXPECT_STREQ("", CGoalDlg::GetGoalName(5));
    // 101 is a goal type that level files may use, but it has no description of its own and gets
    // the fallback sentence.
    EXPECT_STREQ("This goal does not have description text!", CGoalDlg::GetGoalDesc(101));
    EXPECT_STREQ("", CGoalDlg::GetGoalDesc(0));

    // Each list starts afresh.
    dlg.FillComboArraysWithPaintColors(true);
    // If this fill appended to the paint colours, the count would exceed five and "One Star" would
    // not stand at position 0.
    dlg.FillComboArraysWithStarRatings();
    EXPECT_EQ(5, dlg.GetComboCount());
    EXPECT_STREQ("One Star", dlg.GetComboText(0));
    dlg.FillComboArraysWithAllModelNames(true);
    EXPECT_EQ(23, dlg.GetComboCount());
    // The last of 23 entries has value 36, so a position in this list must not be used as the
    // model number.
    EXPECT_EQ(36, dlg.GetComboValue(22));

    // At most 99 entries of at most 98 characters.
    dlg.ClearComboArrays();
    // 120 characters exceed the text limit. A long text is cut and its add still succeeds; a full
    // list is what makes the add return false.
    std::string sLong(120, 'x');
    for (int i = 0; i < 99; i++)
        EXPECT_TRUE(dlg.AddComboArrayItem(sLong.c_str(), i));
    EXPECT_FALSE(dlg.AddComboArrayItem("one more", 99));
    EXPECT_EQ(99, dlg.GetComboCount());
    EXPECT_EQ(std::string(98, 'x'), dlg.GetComboText(98));
}

// Every goal type as a level goal and as a trigger goal, four to a level.
const int kTypes[] = {1,   2,   3,   4,   6,   7,   8,   9,   10,  11,  12,  13,  14,
                      15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,
                      28,  29,  30,  31,  33,  34,  35,  101, 102, 103, 104, 105, 201,
                      202, 203, 204, 205, 206, 207, 208, 301, 302, 303, 304, 305, 306};
// 52 types, so steps of four starting at 0 cover the table as level goals in 13 passes without a
// remainder.
const int kNumTypes = (int)(sizeof(kTypes) / sizeof(kTypes[0]));

// Drives the global dialog, goal manager and level manager against a fake town and a temporary
// data folder. A test sets up a level from text, runs a script through the dialog, then compares
// the manager's record and the level description, or reads the written file back.
class GoalDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the suite into a global, which stays filled for the tests that follow.
        ASSERT_TRUE(g_VekInfo.LoadFromFile(TV_SOURCE_DIR "/data/rez/info/lang-english.vkf"));
    }
    void SetUp() override
    {
        setenv("TV_HEADLESS", "1", 1);
        // Level files are found through this variable, so pointing it at the temporary folder
        // keeps the tests away from the user's own files and gives Path() its prefix.
        setenv("XDG_DATA_HOME", m_Dir.Path().c_str(), 1);
        // Answer 1 confirms a remove question and 2 declines it. A test that switches to 2 must
        // switch back before it wants a removal.
        plat::SetHeadlessAlertAnswer(1);
        SetGoalTown(&m_Town);
        // Track 2 and mode 0 have to agree with the values SetUpLevel and ReadBack hand to the
        // level manager.
        m_Town.m_nTrack = 2;
        m_Town.m_nMode = 0;
    }
    void TearDown() override
    {
        // The goals go while the fake town is still in place; the global town pointer is then
        // cleared before m_Town dies with the fixture.
        g_GoalMgr.Term();
        SetGoalTown(nullptr);
    }
    // The level from a level file's text, its goals as a level start sets them up.
    void SetUpLevel(int nLevel, const std::string& sFile)
    {
        m_Town.m_nLevel = nLevel;
        g_LevelMgr.SetLevel(nLevel, 0, 2);
        CVekInfo info;
        if (!sFile.empty())
        {
            // A fatal assertion leaves just this helper, not the test that called it, so the test
            // would carry on with the level half set up.
            ASSERT_TRUE(info.LoadFromBuf(sFile.data(), (long)sFile.size()));
        }
        // With an empty text this passes an empty info. The level data has to be loaded before
        // SetUpGoals, which takes the goals' numbers from the level manager.
        g_LevelMgr.LoadExternalLevelData_FromVekInfo(info);
        SetUpGoals(info);
    }
    void SetUpGoals(CVekInfo& info)
    {
        g_GoalMgr.Init();
        for (int i = 0; i < LEVEL_NUM_GOALS; i++)
        {
            // Type and four data words, cleared for each slot so that nothing of the previous goal
            // carries over.
            int n[5] = {0, 0, 0, 0, 0};
            g_LevelMgr.GetPlayerGoalInfo(i, n[0], n[1], n[2], n[3], n[4]);
            g_GoalMgr.AddGoalFromRawData(n[0], n[1], n[2], n[3], n[4]);
        }
        // Trigger goals are attached by slot number, so this has to follow the loop that fills the
        // slots.
        g_GoalMgr.ReadHiddenGoals_FromVekInfo(info);
    }
    // The level and goals as the written level file gives them.
    void ReadBack(int nLevel)
    {
        g_LevelMgr.SetLevel(nLevel, 0, 2);
        ASSERT_TRUE(g_LevelMgr.LoadExternalLevelData_FromFile());
        CVekInfo info;
        // The file is read a second time because the trigger goals come from an info object,
        // whereas the level manager supplies times, resources and the goals' own words.
        ASSERT_TRUE(info.LoadFromFile(Path(nLevel).c_str()));
        SetUpGoals(info);
    }
    // An absolute path inside m_Dir. Callers cut off the folder and its slash with substr(size +
    // 1), since TempDir's Read and Write take relative names.
    std::string Path(int nLevel)
    {
        char sz[4096];
        CLevelMgr::GetLooseLevelFilePath(2, nLevel, sz, sizeof(sz));
        return sz;
    }
    // Returns the dialog's closing code: 1 for OK, 2 for Cancel, DIALOG_NOT_ENDED when the steps
    // run out first.
    int Run(const char* pSteps)
    {
        std::vector<plat::DialogScriptStep> steps;
        std::string sError;
        // Not fatal: after a parse error the dialog still runs, with the steps the parser left
        // behind.
        EXPECT_TRUE(plat::ParseDialogScript(pSteps, &steps, &sError)) << sError;
        plat::SetHeadlessDialogScript(steps);
        return g_GoalDlg.DoDialog();
    }
    // The saved bytes hold types, data words, trigger goals and reveal delays, so comparing two
    // records covers the goals' whole saved state in one check.
    static std::vector<unsigned char> Record()
    {
        std::vector<unsigned char> v(g_GoalMgr.GetRecordSize());
        g_GoalMgr.Save(v.data());
        return v;
    }
    // An empty slot reads -1, which also shows that the goals stand without gaps.
    static std::vector<int> Types()
    {
        std::vector<int> v;
        for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
            v.push_back(g_GoalMgr.GetGoalAtIndex(i) ? g_GoalMgr.GetGoalAtIndex(i)->GetType() : -1);
        return v;
    }
    // Times, money, workers, materials and farmers in one string, because the goal record does not
    // cover them.
    static std::string Desc()
    {
        const LevelData_struct& d = *g_LevelMgr.GetLevelDesc();
        return std::to_string(d.LevelTimeSecs) + " " + std::to_string(d.LevelExpertTimeSecs) + " " +
               std::to_string(d.PlayerStartMoney) + " " + std::to_string(d.PlayerStartWorkers) +
               " " + std::to_string(d.PlayerStartMaterials) + " " +
               std::to_string(d.PlayerStartFarmers);
    }

    tvtest::TempDir m_Dir;
    CGoalTownFake m_Town;
};

// Goal g takes table position nFirst + g - 1 and its trigger goal position nFirst + g + 16, both
// wrapped at 52. With nFirst 0 the goals are 1, 2, 3, 4 and the trigger goals 19, 20 and 22; with
// 48 the trigger positions wrap to 13, 14 and 16.
std::string FixtureLevel(int nFirst)
{
    std::string s = "[Goals]\nLevelTimeSecs=754\nLevelExpertTimeSecs=61\nPlayerStartMoney=12345\n"
                    "PlayerStartWorkers=3\nPlayerStartMaterials=1500\nPlayerStartFarmers=2\n";
    // Kept apart from the goals because one loop fills both sections; joining them at the end
    // keeps each section whole.
    std::string t = "[Triggers]\n";
    for (int g = 1; g <= 4; g++)
    {
        int nType = kTypes[(nFirst + g - 1) % kNumTypes];
        int nTrigger = kTypes[(nFirst + g + 16) % kNumTypes];
        std::string k = "Goal" + std::to_string(g) + "_";
        s += k + "Type=" + std::to_string(nType) + "\n" + k + "Data1=2\n" + k + "Data2=3\n" + k +
             "Data3=1\n" + k + "Data4=2\n";
        if (g == 3)
            continue; // a goal without a trigger goal
        k = "TriggerGoal" + std::to_string(g) + "_";
        // The delays are 1000, 2000 and 4000, different for each slot, so a delay written to the
        // wrong goal would show in the record.
        t += k + "Type=" + std::to_string(nTrigger) + "\n" + k + "Data1=2\n" + k + "Data2=3\n" + k +
             "Data3=1\n" + k + "Data4=2\n" + k + "RevealTimer=" + std::to_string(1000 * g) + "\n";
    }
    return s + t;
}

// OK without edits writes a level file the readers read as the same goals,
// trigger goals, reveal delays, times and resources.
TEST_F(GoalDlgTest, OkWithoutEditsWritesWhatReadsBackTheSame)
{
    for (int nFirst = 0; nFirst < kNumTypes; nFirst += 4)
    {
        SCOPED_TRACE(nFirst);
        SetUpLevel(3, FixtureLevel(nFirst));
        ASSERT_EQ(4, g_GoalMgr.GetNumGoals());
        // Taken before the dialog opens; the same bytes must come back twice, from the live goals
        // after OK and from the written file.
        std::vector<unsigned char> before = Record();
        std::string sDesc = Desc();
        EXPECT_EQ("754 61 12345 3 1500 2", sDesc);
        EXPECT_EQ(1, Run("ok"));
        EXPECT_EQ(before, Record()); // reading the untouched fields changes nothing
        ReadBack(3);
        EXPECT_EQ(before, Record());
        EXPECT_EQ(sDesc, Desc());
    }
    // A goal without a trigger goal: type 0 with its own reveal delay.
    std::string sText = m_Dir.Read(Path(3).substr(m_Dir.Path().size() + 1));
    // This looks at the file of the last pass. The unused slot is written out in full with zeros,
    // so values from an earlier file cannot linger there.
    EXPECT_NE(std::string::npos, sText.find("TriggerGoal3_Type=0\nTriggerGoal3_Name=\n"
                                            "TriggerGoal3_Data1=0\nTriggerGoal3_Data2=0\n"
                                            "TriggerGoal3_Data3=0\nTriggerGoal3_Data4=0\n"
                                            "TriggerGoal3_RevealTimer=0\n"));
    EXPECT_NE(std::string::npos, sText.find("Goal1_Name="));
}

// Keys of an earlier file stay; edits land; an empty field reads 0; a value
// the kind refuses keeps the old one; a hidden control takes nothing.
TEST_F(GoalDlgTest, EditsOverAnEarlierFile)
{
    // The file disagrees with the live level on purpose: type 9 against 1, and a second [Goals]
    // section with its own time. SetUpLevel takes its text from the argument and does not read
    // this file.
    m_Dir.Write(Path(1).substr(m_Dir.Path().size() + 1),
                "# mine\n[Level]\nPerson=3\n[Goals]\nSellFirstTimeSecs=77\nGoal1_Type=9\n"
                "[Goals]\nLevelTimeSecs=5\n");
    SetUpLevel(1, "[Goals]\nGoal1_Type=1\nGoal1_Data1=500\nGoal2_Type=4\nGoal2_Data1=3\n"
                  "LevelTimeSecs=300\nGoal3_Type=0\nGoal4_Type=0\n");
    // 12 minutes and an empty seconds field give 12 * 60 + 0 = 720. 2103 is slot 1's number, 2220
    // slot 2's list and 2203 slot 2's hidden number field. 2455 would add a goal in slot 4, but
    // slot 3 is empty.
    EXPECT_EQ(1, Run("set 1038 12; set 1039; set 2103 -5; set 2220 44; set 2203 7; hit 2455;"
                     "set 1045 9; ok"));
    EXPECT_EQ((std::vector<int>{1, 4, -1, -1}), Types());
    std::string sText = m_Dir.Read(Path(1).substr(m_Dir.Path().size() + 1));
    // A key already in the first [Goals] section is changed where it stands, and new keys go in
    // behind it, ahead of the second section.
    EXPECT_EQ(0u, sText.find("# mine\n[Level]\nPerson=3\n[Goals]\nSellFirstTimeSecs=77\n"
                             "Goal1_Type=1\nLevelTimeSecs=720\n"))
        << sText;
    // The second section keeps its 5, and reading back still gives 720, so the first section's
    // value counts.
    EXPECT_NE(std::string::npos, sText.find("\n[Goals]\nLevelTimeSecs=5\n"));
    EXPECT_NE(std::string::npos, sText.find("PlayerStartFarmers=9\n"));
    ReadBack(1);
    EXPECT_EQ(720, g_LevelMgr.GetLevelDesc()->LevelTimeSecs);
    EXPECT_EQ(77, g_LevelMgr.GetLevelDesc()->SellFirstTimeSecs);
    int n[4] = {0, 0, 0, 0};
    g_GoalMgr.GetGoalAtIndex(0)->GetRawDataValues(n[0], n[1], n[2], n[3]);
    EXPECT_EQ(500, n[0]); // -5 refused
    g_GoalMgr.GetGoalAtIndex(1)->GetRawDataValues(n[0], n[1], n[2], n[3]);
    EXPECT_EQ(44, n[0]); // the blueprint list by value
}

// Cancel after adds, removes and edits: goals, times and resources as before.
TEST_F(GoalDlgTest, CancelRestoresEverything)
{
    SetUpLevel(2, FixtureLevel(8));
    // The higher index goes first because a removal shifts the goals behind it. Two goals remain,
    // which makes slot 3 the one that can take a new goal.
    g_GoalMgr.RemoveGoalAtIndex(3);
    g_GoalMgr.RemoveGoalAtIndex(2);
    std::vector<unsigned char> before = Record();
    std::string sDesc = Desc();
    // 2355 adds a goal in slot 3 and 2153 removes goal 1, so Cancel has to bring back a shifted
    // list and not just changed fields.
    EXPECT_EQ(2, Run("hit 2355; set 1038 1; set 1042 5; set 2103 77; hit 2153; hit 2109; cancel"));
    EXPECT_EQ(before, Record());
    EXPECT_EQ(sDesc, Desc());
    EXPECT_EQ("<missing>", m_Dir.Read(Path(2).substr(m_Dir.Path().size() + 1)));
    // The script running out closes without a code: as Cancel.
    EXPECT_EQ(DIALOG_NOT_ENDED, Run("hit 2355; set 1042 5"));
    EXPECT_EQ(before, Record());
    EXPECT_EQ(sDesc, Desc());
}

// Adding only behind the last goal; the remove questions; removing shifts.
TEST_F(GoalDlgTest, AddAndRemoveGoals)
{
    SetUpLevel(1, "[Goals]\nGoal1_Type=1\nGoal1_Data1=500\nGoal2_Type=7\nGoal2_Data1=2\n"
                  "Goal3_Type=20\nGoal3_Data1=4\nGoal4_Type=0\n");
    int nAlerts = plat::GetLastAlert().count;
    // Declining asks once, which raises the alert count by one, and leaves the types as they were.
    plat::SetHeadlessAlertAnswer(2);
    EXPECT_EQ(1, Run("hit 2253; ok"));
    EXPECT_EQ(nAlerts + 1, plat::GetLastAlert().count);
    EXPECT_EQ("Remove Goal #2", plat::GetLastAlert().title);
    EXPECT_EQ("Remove this goal and shift other goals to the left, are you sure?",
              plat::GetLastAlert().text);
    EXPECT_EQ((std::vector<int>{1, 7, 20, -1}), Types());

    plat::SetHeadlessAlertAnswer(1);
    // Removing goal 2 moves type 20 into slot 2. Then 2353 finds slot 3 empty and 2255 finds slot
    // 2 taken, so neither acts; 2355 adds a goal of type 1 behind the last, and its number becomes
    // 5000.
    EXPECT_EQ(1, Run("hit 2253; hit 2353; hit 2255; hit 2355; set 2303 5000; ok"));
    EXPECT_EQ((std::vector<int>{1, 20, 1, -1}), Types());
    int n[4] = {0, 0, 0, 0};
    g_GoalMgr.GetGoalAtIndex(1)->GetRawDataValues(n[0], n[1], n[2], n[3]);
    // The 4 belonged to goal 3, so the data words moved along with the goal.
    EXPECT_EQ(4, n[0]);
    g_GoalMgr.GetGoalAtIndex(2)->GetRawDataValues(n[0], n[1], n[2], n[3]);
    EXPECT_EQ(5000, n[0]);

    // Slot 3 is now the last goal, so nothing would shift and the question is the shorter one.
    EXPECT_EQ(1, Run("hit 2353; ok"));
    EXPECT_EQ("Remove Goal #3", plat::GetLastAlert().title);
    EXPECT_EQ("Remove this goal, are you sure?", plat::GetLastAlert().text);
    EXPECT_EQ((std::vector<int>{1, 20, -1, -1}), Types());

    // Without the dialog the buttons do nothing.
    EXPECT_EQ(nullptr, g_GoalDlg.GetDialogHandle());
    EXPECT_FALSE(g_GoalDlg.OnAddGoal(3));
    EXPECT_FALSE(g_GoalDlg.OnRemoveGoal(1));
    EXPECT_EQ((std::vector<int>{1, 20, -1, -1}), Types());
}

// A failed write leaves the earlier file, plays no cue and names the file.
TEST_F(GoalDlgTest, AFailedWriteKeepsTheEarlierFile)
{
    SetUpLevel(4, "[Goals]\nGoal1_Type=1\nGoal1_Data1=500\n");
    std::string sRel = Path(4).substr(m_Dir.Path().size() + 1);
    m_Dir.Write(sRel, "[Goals]\nLevelTimeSecs=5\n");
    std::string sFolder = Path(4).substr(0, Path(4).rfind('/'));
    size_t nCues = m_Town.m_Cues.size();
    // Root ignores permission bits, so under root the folder could not make the write fail.
    if (geteuid() != 0)
    {
        // Mode 0500 forbids new entries in the folder, though a file already there could still be
        // opened for writing. The failure therefore depends on the writer creating a file beside
        // the old one.
        ASSERT_EQ(0, chmod(sFolder.c_str(), 0500));
        EXPECT_EQ(1, Run("set 1038 9; ok"));
        // Given back at once, since the later writes and the removal of the temporary folder need
        // it.
        chmod(sFolder.c_str(), 0700);
        EXPECT_EQ("[Goals]\nLevelTimeSecs=5\n", m_Dir.Read(sRel));
        EXPECT_NE(std::string::npos, plat::GetLastAlert().text.find(Path(4)));
        EXPECT_EQ(nCues, m_Town.m_Cues.size());
    }
    // A folder where the file should be.
    m_Dir.Write(Path(5).substr(m_Dir.Path().size() + 1) + "/x", "");
    // Makes level 5 the current one, because the writer takes its path from the level manager and
    // Path(5) is now a folder.
    g_LevelMgr.SetLevel(5, 0, 2);
    EXPECT_FALSE(g_GoalDlg.WriteDataToFile());
    // OK still closes with 1 after a failed write; the alert is how the user learns of it.
    EXPECT_EQ(1, Run("ok"));
    EXPECT_NE(std::string::npos, plat::GetLastAlert().text.find(Path(5)));
    EXPECT_EQ(nCues, m_Town.m_Cues.size());
    SetUpLevel(4, "[Goals]\nGoal1_Type=1\nGoal1_Data1=500\n");
    EXPECT_EQ(1, Run("ok"));
    // The counter has not moved since the start, so the one new cue belongs to this successful
    // write.
    ASSERT_EQ(nCues + 1, m_Town.m_Cues.size());
    EXPECT_EQ("Sounds_JobDriveStart", m_Town.m_Cues.back());
}

// The dump leaves the live level and goals as they were and closes as Cancel.
TEST_F(GoalDlgTest, DumpLeavesTheLiveLevel)
{
    SetUpLevel(3, FixtureLevel(0));
    std::vector<unsigned char> before = Record();
    std::string sDesc = Desc();
    // The dump closes the dialog with code 2 before "ok" is reached, so the edited time is dropped
    // too.
    EXPECT_EQ(2, Run("set 1038 1; hit 2031; ok"));
    EXPECT_EQ(before, Record());
    EXPECT_EQ(sDesc, Desc());
    // The dump goes through the levels up to 45, so the loaded level and the town have to be put
    // back afterwards.
    EXPECT_EQ(3, g_Level.Loaded.nLevel);
    EXPECT_EQ(&m_Town, &GoalTown());
    EXPECT_EQ("All level times, resources and goals have been dumped to the clipboard.",
              plat::GetLastAlert().text);
    std::string sClip;
    ASSERT_TRUE(plat::GetClipboardText(&sClip));
    EXPECT_EQ(0u, sClip.find("Level goals and resources for Tovarra: The Heritage Era\r\n" +
                             std::string(75, '=') + "\r\n\r\nLevel 01\r\n" + std::string(39, '-') +
                             "\r\n\r\nNormal Time:  "));
    EXPECT_NE(std::string::npos, sClip.find("Level 45\r\n"));
    // Finding the last three line ends six bytes before the end means that the text stops with
    // them.
    EXPECT_EQ(sClip.size() - 6, sClip.rfind("\r\n\r\n\r\n"));

    std::string sOne;
    // Levels run from 1 to 45; a number outside that range is refused and leaves the string
    // untouched.
    EXPECT_FALSE(CGoalDlg::DumpGoalsForLevel(46, 2, sOne));
    EXPECT_FALSE(CGoalDlg::DumpGoalsForLevel(0, 2, sOne));
    EXPECT_EQ("", sOne);
    ASSERT_TRUE(CGoalDlg::DumpGoalsForLevel(1, 2, sOne));
    EXPECT_NE(std::string::npos, sOne.find("\r\nMaterials = "));
    EXPECT_NE(std::string::npos, sOne.find("\r\nGoal #1: "));
    EXPECT_EQ(sOne.size() - 6, sOne.rfind("\r\n\r\n\r\n"));
}

} // namespace
