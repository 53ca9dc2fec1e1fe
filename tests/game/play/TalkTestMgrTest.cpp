// The talk-test menu on the game's engine: its panel and buttons by menu,
// stepping through fixture groups (sign topics skipped, the ends, the jumps
// and their bad clicks), the speaker holding each line, a menu without its
// group, and the talk library reading loose files only while it is open.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/presentation/GeneralLogics.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TalkTestMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/support/KelStart.h"
#include "tests/support/TempDir.h"

namespace
{

// Sign topics first, between and last; A has two lines, C three.
const char* const kGeneral = "[Intro]\ntext1=i\n[Pass]\ntext1=p\n"
                             "[A]\ntext1=a1\ntext2=a2\n[Gift]\ntext1=g\n"
                             "[B]\ntext1=b1\n[C]\ntext1=c1\ntext2=c2\ntext3=c3\n"
                             "[Rate]\ntext1=r\n";
// Fourteen single lines for the jumps.
std::string Worker()
{
    std::string s;
    // Fourteen topics let a jump of ten land inside the group once, from W0 to W10, and overrun
    // its end the next time, from W10 to W13.
    for (int i = 0; i < 14; i++)
        s += "[W" + std::to_string(i) + "]\nBubbleSize=worker\ntext1=w\n";
    return s;
}

// The ends of the button picture sets' names. SetUp puts GAME_TALKTEST_BUTTONS_ before each and
// adds four frames.
const char* const kButtons[] = {"CLOSE",         "MAYORDIALOGS", "GENERALBUBBLES", "LEVELBUBBLES",
                                "WORKERBUBBLES", "FIRST",        "LAST",           "NEXT",
                                "PREV",          "JUMPAHEAD",    "JUMPBACK",       "INTRO",
                                "PASS",          "FAIL",         "GIFT",           "RATE"};

// Bad clicks heard since SetUp. It keeps growing through a test, so RunSteps compares it with a
// running sum.
int s_nBadClicks = 0;
void OnPlay(const char* pName, void*)
{
    if (!std::strcmp(pName, "GAME_BADCLICK"))
        s_nBadClicks++;
}

// Gives each test an engine with the menu's, the speakers' and the bubbles' pictures, the General
// and Worker groups built from text, and both speakers ready. The menu itself stays closed: a test
// opens it with Init and then drives it by command numbers, as its buttons would. The managers are
// globals, so TearDown has to end each of them.
class TalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string fonts = "[font]\nname=Primary\nfile=/usr/share/fonts/truetype/dejavu/"
                                  "DejaVuSans.ttf\ndefault=true\n";
        ASSERT_TRUE(m_Fonts.LoadFromBuf(fonts.c_str(), (long)fonts.size()));
        ASSERT_TRUE(g_VekText.Init(&m_Fonts, nullptr, nullptr, true));
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        GeneralLogics_Register();
        Person_Register();
        AddLogics(&g_Kel);
        AddSet(TALKTEST_MENU_SET, 0, 1, 240, 360);
        for (const char* p : kButtons)
            AddSet((std::string("GAME_TALKTEST_BUTTONS_") + p).c_str(), 1, 4, 100, 32);
        for (const char* set : {"GAME_PEOPLE_MAYOR01", "GAME_PEOPLE_MAYOR01_BLINKS",
                                "GAME_PEOPLE_WORKER", "GAME_PEOPLE_WORKER_BLINKS"})
            AddSet(set, 0, 4, 20, 30);
        AddSet("GAME_BAR_OPP_BUBBLES_SMALL", 0, 1, 260, 100);
        AddSet("GAME_BAR_OPP_BUBBLES_LARGE", 0, 1, 420, 160);
        AddSet("GAME_BAR_OPP_BUBBLES_WORKER", 0, 1, 360, 100);
        AddSet("GAME_BAR_OPP_BUBBLES_GLOBAL", 0, 1, 450, 100);
        g_Kel.GetSoundMgr()->SetPlayListener(OnPlay, nullptr);
        s_nBadClicks = 0;
        // Groups left in the global manager would mix with the fixtures. After this General and
        // Worker are added and no Level group, which the test of the missing group relies on.
        g_TalkMgr.Term();
        AddGroup("General", kGeneral);
        AddGroup("Worker", Worker());
        ASSERT_TRUE(m_Gui.Init(nullptr, nullptr));
        // The speakers are set up after their picture sets and the engine are there.
        ASSERT_TRUE(g_Person.Init(1, true));
        ASSERT_TRUE(g_Worker.Init(PERSON_ID_WORKER, true));
        // Level 1 is not the last of its city, so the mayor menu starts without its gift and rate
        // buttons.
        g_LevelMgr.SetLevel(1, LEVELMODE_CAREER, 2);
        g_dwGameTime = 10000;
    }
    void TearDown() override
    {
        // The menu goes first, while the GUI holding its buttons, the speakers and the engine
        // holding its panel are still there.
        g_TalkTestMgr.Term();
        m_Gui.Term();
        g_Person.Term();
        g_Worker.Term();
        g_Kel.GetSoundMgr()->SetPlayListener(nullptr, nullptr);
        g_Kel.Term();
        g_VekText.Term();
        g_TalkMgr.Term();
        CKelObj::SetClock(nullptr);
    }
    static void AddSet(const char* set, int nFirst, int nLast, int w, int h)
    {
        for (int i = nFirst; i <= nLast; ++i)
        {
            CImage* p = g_Kel.GetImageMgr()->AddImage(w, h, set, i, 0);
            ASSERT_NE(nullptr, p);
            p->GetSurface()->Fill(0x203040);
        }
    }
    static void AddGroup(const char* pName, const std::string& text)
    {
        CVekInfo info;
        ASSERT_TRUE(info.LoadFromBuf(text.c_str(), (long)text.size()));
        ASSERT_TRUE(g_TalkMgr.AddGroupFromInfo(pName, info));
    }
    std::vector<int> Controls()
    {
        std::vector<int> v;
        // The ids are tried in rising order, so tests can compare the result with a sorted list
        // whatever order the buttons were made in.
        for (int id = 8801; id <= 8818; id++)
            if (m_Gui.GetControlFromID(id))
                v.push_back(id);
        return v;
    }

    CVekInfo m_Fonts;
    CVekGuiMgr m_Gui;
};

TEST_F(TalkTest, MenusHaveTheirButtonsAroundThePanel)
{
    ASSERT_TRUE(g_TalkTestMgr.Init(&m_Gui, 1, 138, 250));
    EXPECT_TRUE(g_TalkTestMgr.IsActive());
    CSprite* pPanel = g_Kel.GetDynamicMgr()->GetSpriteFromID(TALKTEST_PANEL_ID);
    ASSERT_NE(nullptr, pPanel);
    EXPECT_EQ(138, pPanel->GetX());
    EXPECT_EQ(250, pPanel->GetY());
    EXPECT_EQ((std::vector<int>{8801, 8803, 8804, 8805, 8806}), Controls());
    // The close button's centre: (-4, +110) from the panel's.
    RECT rc = m_Gui.GetControlFromID(8801)->GetRect();
    // Adding 1 before halving gives the same centre whether the right edge is inside the button or
    // just past it: for a width of 100 from 84, (84 + 183 + 1) / 2 and (84 + 184 + 1) / 2 are both
    // 134.
    EXPECT_EQ(134, (rc.left + rc.right + 1) / 2);
    EXPECT_EQ(360, (rc.top + rc.bottom + 1) / 2);

    // The mayor signs: gift and rate only on a city's last level.
    EXPECT_TRUE(g_TalkTestMgr.OnCommand(8803));
    EXPECT_EQ((std::vector<int>{8801, 8814, 8815, 8816}), Controls());
    rc = m_Gui.GetControlFromID(8801)->GetRect();
    // The close button's height belongs to the menu: 110 below the panel's centre in menu 1, 54
    // here, and 130 once gift and rate are added.
    EXPECT_EQ(250 + 54, (rc.top + rc.bottom + 1) / 2);
    g_LevelMgr.SetLevel(3, LEVELMODE_CAREER, 2);
    // The menu is set again after the change of level so that its buttons are chosen for level 3.
    ASSERT_TRUE(g_TalkTestMgr.SetMenu(2));
    EXPECT_EQ((std::vector<int>{8801, 8814, 8815, 8816, 8817, 8818}), Controls());
    rc = m_Gui.GetControlFromID(8801)->GetRect();
    EXPECT_EQ(250 + 130, (rc.top + rc.bottom + 1) / 2);

    EXPECT_TRUE(g_TalkTestMgr.OnCommand(8806));
    EXPECT_EQ(5, g_TalkTestMgr.GetMenu());
    EXPECT_EQ((std::vector<int>{8801, 8808, 8809, 8810, 8811, 8812, 8813}), Controls());
    // 8802 and commands beyond the menu's are declined.
    EXPECT_FALSE(g_TalkTestMgr.OnCommand(8802));
    EXPECT_FALSE(g_TalkTestMgr.OnCommand(8800));
    EXPECT_FALSE(g_TalkTestMgr.OnCommand(8819));

    // Closing silences the speaker and takes the panel and buttons away.
    EXPECT_TRUE(g_Worker.IsTalking());
    EXPECT_TRUE(g_TalkTestMgr.OnCommand(8801));
    EXPECT_FALSE(g_TalkTestMgr.IsActive());
    EXPECT_FALSE(g_Worker.IsTalking());
    EXPECT_TRUE(Controls().empty());
    // The panel's sprite is looked for after an engine update, which gives the engine the chance
    // to drop it.
    g_Kel.UpdateObjects(1);
    EXPECT_FALSE(Utils_ExistSpriteID(TALKTEST_PANEL_ID));
}

TEST_F(TalkTest, RefusedWithoutGuiOrPanelPicture)
{
    EXPECT_FALSE(g_TalkTestMgr.Init(nullptr, 1, 138, 250));
    EXPECT_FALSE(g_TalkTestMgr.IsActive());
    // There is no menu 7; like the missing GUI, it must leave the manager inactive.
    EXPECT_FALSE(g_TalkTestMgr.Init(&m_Gui, 7, 138, 250));
    EXPECT_FALSE(g_TalkTestMgr.IsActive());
    // Without the panel's pictures the menu opens bare: no buttons.
    g_Kel.GetImageMgr()->RemoveImageSet(TALKTEST_MENU_SET);
    ASSERT_TRUE(g_TalkTestMgr.Init(&m_Gui, 1, 138, 250));
    EXPECT_TRUE(Controls().empty());
    EXPECT_FALSE(g_TalkTestMgr.PrepMenuImage(1));
}

// One command and what must hold after it. Topic numbers count the sign topics too, so A is topic
// 2, behind Intro and Pass.
struct Step
{
    int nCommand;
    int nTopic, nItem;
    const char* pSaid;
    // How many bad clicks this step adds, not the total so far.
    int nBadClicks;
};

// Runs the steps in order on an open menu. Each starts where the one before left off, so a row
// can't be moved or dropped without changing the rows after it. The first row's command opens
// nMenu, as the menu is checked from the first step on.
void RunSteps(int nMenu, CPerson& speaker, const std::vector<Step>& steps)
{
    int nBad = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::to_string(s.nCommand) + " to " + s.pSaid);
        // Time moves between commands, so no two lines start at the same moment.
        g_dwGameTime += 100;
        EXPECT_TRUE(g_TalkTestMgr.OnCommand(s.nCommand));
        EXPECT_EQ(nMenu, g_TalkTestMgr.GetMenu());
        EXPECT_EQ(s.nTopic, g_TalkTestMgr.GetTopicIndex());
        EXPECT_EQ(s.nItem, g_TalkTestMgr.GetItemIndex());
        // Topic name and line in one string, such as "A a1", or "silent", so a mismatch shows at
        // once who said what.
        std::string said = speaker.IsTalking() ? std::string(speaker.GetTopicName()) + " " +
                                                     speaker.GetTalkItem().GetString()
                                               : "silent";
        EXPECT_EQ(s.pSaid, said);
        // A line under test must be held until the next command and not run out by itself.
        EXPECT_TRUE(!speaker.IsTalking() || speaker.IsNoStopTalking());
        nBad += s.nBadClicks;
        EXPECT_EQ(nBad, s_nBadClicks);
    }
}

TEST_F(TalkTest, SteppingSkipsSignTopicsAndStopsAtTheEnds)
{
    ASSERT_TRUE(g_TalkTestMgr.Init(&m_Gui, 1, 138, 250));
    // General holds the topics Intro 0, Pass 1, A 2, Gift 3, B 4, C 5 and Rate 6. Without the sign
    // topics the stops are a1, a2, b1, c1, c2, c3, so a jump of ten from a1 runs out after five
    // steps. A jump that moves at all is no bad click; one that can't move is.
    RunSteps(3, g_Person,
             {
                 {8804, 2, 0, "A a1", 0}, // past Intro and Pass
                 {8811, 2, 0, "A a1", 1}, // nothing before: the first again
                 {8810, 2, 1, "A a2", 0}, //
                 {8810, 4, 0, "B b1", 0}, // past Gift
                 {8811, 2, 1, "A a2", 0}, // back past Gift to A's last line
                 {8809, 5, 2, "C c3", 0}, // the last line, before Rate
                 {8810, 5, 2, "C c3", 1}, // nothing after: stays, bad click
                 {8808, 2, 0, "A a1", 0}, //
                 {8812, 5, 2, "C c3", 0}, // five lines left: no bad click
                 {8812, 5, 2, "C c3", 1}, // on the last line: bad click
                 {8813, 2, 0, "A a1", 0}, // back to the first
                 {8813, 2, 0, "A a1", 1}, //
             });
}

TEST_F(TalkTest, JumpsTakeTenSteps)
{
    ASSERT_TRUE(g_TalkTestMgr.Init(&m_Gui, 1, 138, 250));
    // From W10 a jump ahead would reach 20 and stops at W13, the last; back from there is 13 - 10
    // = W3, and the next jump back stops at W0.
    RunSteps(5, g_Worker,
             {
                 {8806, 0, 0, "W0 w", 0},
                 {8812, 10, 0, "W10 w", 0},
                 {8812, 13, 0, "W13 w", 0}, // three left
                 {8813, 3, 0, "W3 w", 0},
                 {8813, 0, 0, "W0 w", 0},
             });
    // The worker menu speaks through g_Worker and leaves the other speaker silent.
    EXPECT_FALSE(g_Person.IsTalking());
}

TEST_F(TalkTest, MenuWithoutItsGroupOnlyBadClicks)
{
    ASSERT_TRUE(g_TalkTestMgr.Init(&m_Gui, 1, 138, 250));
    // No "Level" group is loaded.
    EXPECT_TRUE(g_TalkTestMgr.OnCommand(8805));
    EXPECT_EQ(4, g_TalkTestMgr.GetMenu());
    // The commands still count as handled, so they return true, but each one gives a bad click:
    // six in all, with none from opening the menu.
    for (int nCommand : {8808, 8809, 8810, 8811, 8812, 8813})
        EXPECT_TRUE(g_TalkTestMgr.OnCommand(nCommand));
    EXPECT_EQ(6, s_nBadClicks);
    EXPECT_FALSE(g_Person.IsTalking());
    EXPECT_EQ(0, g_TalkTestMgr.GetTopicIndex());
}

TEST_F(TalkTest, ANewLineRefreshesTheBubbleAlreadyUp)
{
    ASSERT_TRUE(g_TalkTestMgr.Init(&m_Gui, 1, 138, 250));
    ASSERT_TRUE(g_TalkTestMgr.OnCommand(8804));
    // The start time and count are kept to show that the next line starts a new talk, though the
    // speaker was still talking and never fell silent in between.
    const DWORD dwStart = g_Person.GetTalkStartTime();
    const int nStarted = g_Person.GetNumTalksStarted();
    g_dwGameTime += 500;
    ASSERT_TRUE(g_TalkTestMgr.OnCommand(8810));
    EXPECT_EQ(nStarted + 1, g_Person.GetNumTalksStarted());
    EXPECT_GT(g_Person.GetTalkStartTime(), dwStart);
    EXPECT_TRUE(g_Person.IsNoStopTalking());
    // The speaker who had been talking: the line is said again.
    ASSERT_TRUE(g_TalkTestMgr.MakePersonDoCurTalk());
    EXPECT_EQ("A a2",
              std::string(g_Person.GetTopicName()) + " " + g_Person.GetTalkItem().GetString());
    // A talk without a topic and a line is refused.
    EXPECT_FALSE(g_TalkTestMgr.MakePersonTalk(1, nullptr, nullptr));
}

TEST_F(TalkTest, SignTopicNamesIgnoreCase)
{
    CTalkGroup group;
    // Introx shows that the whole name has to match and not just its beginning; PassWinner is a
    // sign name of its own.
    const char kText[] = "[intro]\ntext1=x\n[LEVELPERFECT]\ntext1=x\n[Introx]\ntext1=x\n"
                         "[PassWinner]\ntext1=x\n";
    CVekInfo info;
    // The array's size includes the closing zero, which is not part of the text.
    ASSERT_TRUE(info.LoadFromBuf(kText, (long)sizeof(kText) - 1));
    ASSERT_TRUE(group.InitFromInfo("G", info));
    EXPECT_TRUE(CTalkTestMgr::IsTopicDialogSpecific(group.GetTopicAtIndex(0)));
    EXPECT_TRUE(CTalkTestMgr::IsTopicDialogSpecific(group.GetTopicAtIndex(1)));
    EXPECT_FALSE(CTalkTestMgr::IsTopicDialogSpecific(group.GetTopicAtIndex(2)));
    EXPECT_TRUE(CTalkTestMgr::IsTopicDialogSpecific(group.GetTopicAtIndex(3)));
    EXPECT_FALSE(CTalkTestMgr::IsTopicDialogSpecific(nullptr));
}

TEST_F(TalkTest, LooseFilesOnlyWhileTheMenuIsOpen)
{
    tvtest::TempDir dir;
    // The topic Loose is in this file and not in the General text of SetUp, so finding it later
    // proves that the file was read.
    dir.Write("Talks/General.vkf", "[Loose]\ntext1=from the disk\n");
    dir.Write("Talks/Worker.vkf", "[W]\ntext1=w\n");
    dir.Write("Talks/Tracks/Track2/Glober.vkf", "[G]\ntext1=g\n");
    RezData_SetDataDir(dir.Path().c_str());
    // No archive: closed, nothing loads.
    EXPECT_FALSE(g_TalkMgr.Init(2, 1, 1, 1));
    ASSERT_TRUE(g_TalkTestMgr.Init(&m_Gui, 1, 138, 250));
    EXPECT_TRUE(g_TalkMgr.Init(2, 1, 1, 1));
    EXPECT_NE(nullptr, g_TalkMgr.GetGroupTopic("General", "Loose"));
    g_TalkTestMgr.Term();
    // Closing the menu shuts the loose files out again, though they are still on the disk and the
    // data directory is still set.
    EXPECT_FALSE(g_TalkMgr.Init(2, 1, 1, 1));
    // The data directory is a global setting and must not go on naming this test's temporary
    // directory.
    RezData_SetDataDir(nullptr);
}

} // namespace
