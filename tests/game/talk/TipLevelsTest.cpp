// The guided scripts of career levels 1-3 on a fixture town with the real
// mayor (no sprites) and bar: one step a frame of the first phase not yet
// past, the values that count as past, the hover counts, the closing after
// a skip and a resumed record.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarMenuBase.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/talk/TipMgr.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/Sprite.h"
#include "tests/game/talk/TipTestUtil.h"

namespace
{

const char* const kTopics[] = {"Intro2",
                               "TutYouOwnHouses",
                               "TutYouCollectRent",
                               "TutMoneyMenu",
                               "TutMoneyMenuGoals",
                               "TutConstructHouse0",
                               "TutConstructHouse2",
                               "TutConstructHouse4",
                               "TutUpdatedGoals0",
                               "TutUpdatedGoals2",
                               "TutReviewGoals0",
                               "TutReviewGoals2",
                               "TutBuyHouse0",
                               "TutUpgradeHouse0",
                               "TutUpgradeHouse1",
                               "TutUpgradeHouse3",
                               "TutUpgradeHouse_HoverOverUpgrade",
                               "TutSellHouse0",
                               "TutFinalGoals0",
                               "TutFinalGoals2",
                               "TutSkipTutorial"};

// A goal whose label is its words.
class CLabelGoal : public CGoalBase
{
public:
    explicit CLabelGoal(const char* pLabel) : m_pLabel(pLabel) {}
    int GetType() const override { return 1; }
    bool FormatLabelString(char* pOut) override
    {
        Vek_StrCopy(pOut, GOAL_LABEL_SIZE, m_pLabel);
        return true;
    }
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = n2 = n3 = n4 = 0;
    }
    bool CheckIfMet() override { return false; }

private:
    const char* m_pLabel;
};

class TipLevels : public TipBarTest
{
protected:
    void SetUp() override
    {
        TipBarTest::SetUp();
        std::string talks;
        for (const char* t : kTopics)
            talks += std::string("[") + t + "]\nLoop=true\ntext1=" + t + "\n";
        // Used up after its first line.
        talks += "[TutClickMoney]\ntext1=TutClickMoney\n";
        CVekInfo info;
        ASSERT_TRUE(info.LoadFromBuf(talks.c_str(), (long)talks.size()));
        ASSERT_TRUE(g_TalkMgr.AddGroupFromInfo("Level", info));
        ASSERT_TRUE(g_Person.Init(1, false));
        g_nPlaySubState = PLAYSUB_PLAY;
        g_Level.Chosen.nMode = 0;
        g_Player.Init();
        g_Player.AddMoney(100000, false);
        g_LevelInPlay.dwLevelTimer = 600000;
        g_TipMgr.m_pfnTrace = [](const char* p) { s_pTrace->push_back(p); };
        s_pTrace = &m_Trace;
    }
    void TearDown() override
    {
        g_TipMgr.m_pfnTrace = nullptr;
        g_TipMgr.Term();
        g_Person.Term();
        TipBarTest::TearDown();
    }
    // A tutorial level started, "Intro2" said already.
    static void Level(int n)
    {
        g_Level.Chosen.nLevel = n;
        g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
        g_LevelMgr.SetLevel(n, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        g_TipMgr.Init();
        g_TipMgr.ReInitForLevel(n);
        g_TipMgr.SetLevelTip(LEVELTIP_INTRO2);
        Quiet();
    }
    // The mayor silent for a while.
    static void Quiet(DWORD ms = 3000)
    {
        g_Person.StopTalking();
        g_dwDeltaTime = 100;
        for (DWORD t = 0; t < ms; t += 100)
        {
            g_dwGameTime += 100;
            g_Person.Update();
        }
        g_dwDeltaTime = 16;
    }
    // One frame; the topic the mayor began this frame ("" for none).
    std::string Tick()
    {
        const int nTalks = g_Person.GetNumTalksStarted();
        g_dwGameTime += g_dwDeltaTime;
        g_TipMgr.Update();
        return g_Person.GetNumTalksStarted() != nTalks ? g_Person.GetTopicName() : "";
    }
    static int Arrows()
    {
        int n = 0;
        for (CSprite* p = g_Kel.GetDynamicMgr()->GetFirstSprite(); p;
             p = g_Kel.GetDynamicMgr()->GetNextSprite())
            n += p->GetID() == TIPARROW_SPRITE_ID &&
                 p->GetLogic()->GetState() != LOGICSTATE_FADEOUT &&
                 p->GetLogic()->GetState() != LOGICSTATE_FADINGOUT;
        return n;
    }

    std::vector<std::string> m_Trace;
    static std::vector<std::string>* s_pTrace;
};

std::vector<std::string>* TipLevels::s_pTrace = nullptr;

using Tips = std::vector<std::pair<int, int>>;

} // namespace

// The step run is that of the first phase whose counter matches a step;
// values no step has (99 after a skip, a counter moved past its end) count
// as past, 99 of level 2's upgrade phase is one of its steps.
TEST_F(TipLevels, TheFirstPhaseNotPastRunsOneStep)
{
    struct Row
    {
        const char* pName;
        int nLevel;
        Tips tips;
        const char* pTopic;
        Tips after;
    };
    const Row rows[] = {
        {"level 1 starts",
         1,
         {},
         "TutYouOwnHouses",
         {{LEVELTIP_TUT_OWNHOUSES, 1}, {LEVELTIP_TUT_COLLECTRENT, 0}}},
        {"own houses past",
         1,
         {{LEVELTIP_TUT_OWNHOUSES, 1}},
         "TutYouCollectRent",
         {{LEVELTIP_TUT_COLLECTRENT, 1}, {LEVELTIP_TUT_MONEYMENU, 0}}},
        {"skipped phases",
         1,
         {{LEVELTIP_TUT_OWNHOUSES, 99},
          {LEVELTIP_TUT_COLLECTRENT, 99},
          {LEVELTIP_TUT_MONEYMENU, 99}},
         "TutConstructHouse0",
         {{LEVELTIP_TUT_CONSTRUCT, 1}}},
        {"a value past the steps",
         1,
         {{LEVELTIP_TUT_OWNHOUSES, 1}, {LEVELTIP_TUT_COLLECTRENT, 7}},
         "TutMoneyMenu",
         {{LEVELTIP_TUT_MONEYMENU, 1}, {LEVELTIP_TUT_COLLECTRENT, 7}}},
        {"money menu's second step",
         1,
         {{LEVELTIP_TUT_OWNHOUSES, 1}, {LEVELTIP_TUT_COLLECTRENT, 2}, {LEVELTIP_TUT_MONEYMENU, 1}},
         "TutMoneyMenuGoals",
         {{LEVELTIP_TUT_MONEYMENU, 2}}},
        {"level 2 starts", 2, {}, "TutReviewGoals0", {{LEVELTIP_TUT_REVIEWGOALS, 1}}},
        {"level 2 buys",
         2,
         {{LEVELTIP_TUT_REVIEWGOALS, 3}},
         "TutBuyHouse0",
         {{LEVELTIP_TUT_BUY, 1}}},
        {"upgrade step 1",
         2,
         {{LEVELTIP_TUT_REVIEWGOALS, 3}, {LEVELTIP_TUT_BUY, 7}, {LEVELTIP_TUT_UPGRADE, 1}},
         "TutUpgradeHouse1",
         {{LEVELTIP_TUT_UPGRADE, 99}}},
        {"upgrade step 99 without its menu",
         2,
         {{LEVELTIP_TUT_REVIEWGOALS, 3}, {LEVELTIP_TUT_BUY, 7}, {LEVELTIP_TUT_UPGRADE, 99}},
         "TutUpgradeHouse1",
         {{LEVELTIP_TUT_UPGRADE, 99}, {LEVELTIP_TUT_UPDATEDGOALS, 0}}},
        {"upgrade past after a skip",
         2,
         {{LEVELTIP_TUT_REVIEWGOALS, 99}, {LEVELTIP_TUT_BUY, 99}, {LEVELTIP_TUT_UPGRADE, 8}},
         "TutUpdatedGoals0",
         {{LEVELTIP_TUT_UPDATEDGOALS, 1}}},
        {"level 3 starts", 3, {}, "TutReviewGoals0", {{LEVELTIP_TUT_REVIEWGOALS, 1}}},
        {"the built house leads on at once",
         3,
         {{LEVELTIP_TUT_REVIEWGOALS, 3}, {LEVELTIP_TUT_CONSTRUCT, 20}},
         "TutUpdatedGoals0",
         {{LEVELTIP_TUT_CONSTRUCT, 21}, {LEVELTIP_TUT_UPDATEDGOALS, 1}}},
        {"level 3 sells",
         3,
         {{LEVELTIP_TUT_REVIEWGOALS, 3},
          {LEVELTIP_TUT_CONSTRUCT, 21},
          {LEVELTIP_TUT_UPDATEDGOALS, 3}},
         "TutSellHouse0",
         {{LEVELTIP_TUT_SELL, 1}}},
        {"level 3's last goals",
         3,
         {{LEVELTIP_TUT_REVIEWGOALS, 3},
          {LEVELTIP_TUT_CONSTRUCT, 21},
          {LEVELTIP_TUT_UPDATEDGOALS, 3},
          {LEVELTIP_TUT_SELL, 8},
          {LEVELTIP_TUT_FINALGOALS, 2}},
         "TutFinalGoals2",
         {{LEVELTIP_TUT_FINALGOALS, 3}}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.pName);
        g_MapMgr.Term();
        g_Bar.SetMenu(BARMENU_NONE, false);
        Level(r.nLevel);
        for (const auto& t : r.tips)
            g_TipMgr.SetLevelTip(t.first, t.second);
        // The mayor busy: the step waits.
        ASSERT_TRUE(g_Person.StartTalking("Intro2", 0, false));
        const int nTalks = g_Person.GetNumTalksStarted();
        Tick();
        EXPECT_EQ(nTalks, g_Person.GetNumTalksStarted());
        Quiet();
        EXPECT_EQ(r.pTopic, Tick());
        for (const auto& t : r.after)
            EXPECT_EQ(t.second, g_TipMgr.GetLevelTip(t.first)) << "tip " << t.first;
        // One step a frame: the next waits for the mayor.
        const std::vector<int> before = []
        {
            std::vector<int> v;
            for (int i = 0; i < TIPMGR_NUM_TIPS; i++)
                v.push_back(g_TipMgr.GetLevelTip(i));
            return v;
        }();
        Tick();
        for (int i = 0; i < TIPMGR_NUM_TIPS; i++)
            EXPECT_EQ(before[i], g_TipMgr.GetLevelTip(i)) << "tip " << i;
        g_TipMgr.Term();
    }
}

// A reminder re-adds its arrow whenever the mayor is ready, its line said
// while there is one and silent once the topic is used up.
// "These are this town's goals." points at the goals: the arrow's tip just
// right of where the first goal's words end on the money menu, one goal or
// two, short words or long.
TEST_F(TipLevels, TheGoalsArrowPointsAtTheEndOfTheFirstGoal)
{
    const struct
    {
        int nLevel;
        std::vector<const char*> labels;
    } rows[] = {{3, {"Build 2 buildings"}},
                {2, {"Buy 2 houses of the town", "Collect $3,900 rent at once"}}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.nLevel);
        Level(r.nLevel);
        g_GoalMgr.Term();
        g_GoalMgr.Init();
        for (const char* pLabel : r.labels)
            g_GoalMgr.AddGoal(new CLabelGoal(pLabel));
        ASSERT_TRUE(Open(BARMENU_MONEY));
        g_Bar.GetMenuMgr().GetCurMenu()->Draw();
        // The rightmost white pixel of the first goal's row of the plate, on
        // the screen.
        CImage* pPlate = g_Kel.GetImageMgr()->GetImage("GAME_BAR_MENUS_PLATES", 1);
        ASSERT_NE(nullptr, pPlate);
        CDirectSurf* pSurf = pPlate->GetSurface();
        const unsigned char* pBits = pSurf->LockBytes();
        ASSERT_NE(nullptr, pBits);
        int nEnd = -1, nTop = 9999, nBottom = -1;
        for (int y = 26; y < 46; ++y)
            for (int x = 502; x < pSurf->GetWidth(); ++x)
            {
                const unsigned char* c = pBits + y * pSurf->GetPitch() + x * 4;
                if (c[0] > 230 && c[1] > 230 && c[2] > 230)
                    nEnd = std::max(nEnd, x), nTop = std::min(nTop, y), nBottom = y;
            }
        pSurf->Unlock();
        ASSERT_GT(nEnd, 502);
        const int dx = BARMENU_CENTER_X - pPlate->GetWidth() / 2;
        const int dy = BARMENU_CENTER_Y - pPlate->GetHeight() / 2;
        g_TipMgr.SetLevelTip(LEVELTIP_TUT_REVIEWGOALS, 2);
        Quiet();
        m_Trace.clear();
        EXPECT_EQ("TutReviewGoals2", Tick());
        int x = 0, y = 0, nDir = 0;
        for (const std::string& l : m_Trace)
            if (std::sscanf(l.c_str(), "arrow at %d,%d dir %d", &x, &y, &nDir) == 3)
                break;
        ASSERT_EQ(4, nDir);
        // Pointing left, the arrow stands left of its point, its tip 8
        // pixels in from its picture's left edge.
        CImage* pArrow = g_Kel.GetImageMgr()->GetImage("GAME_POPUPS_ARROWS_DIR4", 1);
        ASSERT_NE(nullptr, pArrow);
        const int nTip = x - pArrow->GetWidth() + 8;
        EXPECT_GT(nTip, nEnd + dx);
        EXPECT_LE(nTip, nEnd + dx + 12);
        EXPECT_GE(y, nTop + dy);
        EXPECT_LE(y, nBottom + dy);
        g_Person.StopTalking();
        g_GoalMgr.Term();
    }
}

TEST_F(TipLevels, AReminderPointsAgainWhenItsLineIsUsedUp)
{
    Level(1);
    g_TipMgr.SetLevelTip(LEVELTIP_TUT_OWNHOUSES, 1);
    g_TipMgr.SetLevelTip(LEVELTIP_TUT_COLLECTRENT, 1);
    EXPECT_EQ("TutClickMoney", Tick());
    EXPECT_EQ(1, Arrows());
    Quiet();
    m_Trace.clear();
    EXPECT_EQ("", Tick());
    EXPECT_EQ(2, Arrows());
    EXPECT_EQ((std::vector<std::string>{"arrow to tab 1", "arrow at 84,588 dir 2 delay 0",
                                        "level 1 collect-rent 1: reminder TutClickMoney (silent)"}),
              m_Trace);
    EXPECT_EQ(1, g_TipMgr.GetLevelTip(LEVELTIP_TUT_COLLECTRENT));
    // The money menu open: the rent collected, the step done.
    ASSERT_TRUE(Open(1));
    Tick();
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_TUT_COLLECTRENT));
    EXPECT_TRUE(g_Player.GetMoneyResGet().IsValid());
}

// Level 2's variants must be hovered for 3000 ms in all, not at once;
// 20000 ms elsewhere repeat the hover hint and restart that count.
TEST_F(TipLevels, TheUpgradeVariantsCountOnlyWhileHovered)
{
    Level(2);
    for (int n : {LEVELTIP_TUT_REVIEWGOALS, LEVELTIP_TUT_BUY})
        g_TipMgr.SetLevelTip(n, 99);
    g_TipMgr.SetLevelTip(LEVELTIP_TUT_UPGRADE, 2);
    CMapPlot& p = Build(1, OWNER_PLAYER);
    g_MapMgr.SetSelectedPlot(&p);
    ASSERT_TRUE(Open(42));
    g_dwDeltaTime = 100;
    auto frames = [this](int n)
    {
        for (int i = 0; i < n; i++)
        {
            g_Bar.Update();
            Tick();
        }
    };
    Hover(4220);
    ASSERT_EQ(4220, g_Bar.GetMenuMouseID());
    frames(15);
    Cursor(0, 0);
    Frame();
    ASSERT_EQ(0, g_Bar.GetMenuMouseID());
    g_dwDeltaTime = 100;
    frames(10);
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_TUT_UPGRADE));
    Hover(4222);
    g_dwDeltaTime = 100;
    frames(14);
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_TUT_UPGRADE));
    EXPECT_EQ(2900, g_TipMgr.GetLevelTip(LEVELTIP_TUT_HOVER_MS));
    frames(1);
    EXPECT_EQ(3, g_TipMgr.GetLevelTip(LEVELTIP_TUT_UPGRADE));

    // Away from the variants: the hint at 20000 ms, the count restarted.
    g_TipMgr.SetLevelTip(LEVELTIP_TUT_UPGRADE, 2);
    g_TipMgr.SetLevelTip(LEVELTIP_TUT_HOVER_MS, 0);
    g_TipMgr.SetLevelTip(LEVELTIP_TUT_NOHOVER_MS, 0);
    Cursor(0, 0);
    Frame();
    g_dwDeltaTime = 100;
    Quiet();
    g_dwDeltaTime = 100;
    std::string said;
    for (int i = 0; i < 200 && said.empty(); i++)
    {
        g_Person.Update();
        said = Tick();
    }
    EXPECT_EQ("TutUpgradeHouse_HoverOverUpgrade", said);
    EXPECT_EQ(0, g_TipMgr.GetLevelTip(LEVELTIP_TUT_NOHOVER_MS));
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_TUT_UPGRADE));
}

// "Click the upgrade button" leaves the bubble once the upgrade menu is open,
// and the next line asks for the upgrades; a line of another topic stays.
TEST_F(TipLevels, TheUpgradeButtonLineEndsWhenItsMenuOpens)
{
    for (const char* pTopic : {"TutUpgradeHouse1", "Intro2"})
    {
        SCOPED_TRACE(pTopic);
        Level(2);
        for (int n : {LEVELTIP_TUT_REVIEWGOALS, LEVELTIP_TUT_BUY})
            g_TipMgr.SetLevelTip(n, 99);
        g_TipMgr.SetLevelTip(LEVELTIP_TUT_UPGRADE, 99);
        CMapPlot& p = Build(1, OWNER_PLAYER);
        g_MapMgr.SetSelectedPlot(&p);
        ASSERT_TRUE(g_Person.StartTalking(pTopic, 0, false));
        ASSERT_TRUE(Open(42));
        Tick();
        g_dwDeltaTime = 100;
        for (int i = 0; i < 4; i++)
        {
            g_dwGameTime += 100;
            g_Person.Update();
        }
        g_dwDeltaTime = 16;
        const bool bAsked = !std::strcmp(pTopic, "TutUpgradeHouse1");
        EXPECT_EQ(!bAsked, g_Person.IsTalking());
        if (bAsked)
        {
            Quiet();
            EXPECT_EQ("TutUpgradeHouse3", Tick());
        }
        g_Bar.SetMenu(BARMENU_NONE, false);
        g_MapMgr.Term();
        g_TipMgr.Term();
    }
}

// Command 45233's skip on each level: the closing on the next frame (the
// tutorial over) and "TutSkipTutorial" once the mayor is ready, in that
// frame or a later one.
TEST_F(TipLevels, ASkipLeadsToTheClosingAndItsLine)
{
    for (int nLevel = 1; nLevel <= 3; nLevel++)
    {
        for (bool bBusy : {false, true})
        {
            SCOPED_TRACE(std::to_string(nLevel) + (bBusy ? " busy" : " ready"));
            Level(nLevel);
            ASSERT_TRUE(g_TipMgr.IsTutorialActive());
            EXPECT_NE("", Tick());
            ASSERT_TRUE(g_TipMgr.SkipTutorialInstructions());
            EXPECT_FALSE(g_Person.IsTalking());
            if (bBusy)
            {
                ASSERT_TRUE(g_Person.StartTalking("Intro2", 0, false));
            }
            EXPECT_EQ(bBusy ? "" : "TutSkipTutorial", Tick());
            EXPECT_FALSE(g_TipMgr.IsTutorialActive());
            EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_TUT_CLOSING));
            EXPECT_EQ(bBusy ? 1 : 2, g_TipMgr.GetLevelTip(LEVELTIP_TUT_SKIPLINE));
            Quiet();
            EXPECT_EQ(bBusy ? "TutSkipTutorial" : "", Tick());
            EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_TUT_SKIPLINE));
            Quiet();
            EXPECT_NE("TutSkipTutorial", Tick());
            // Not twice.
            EXPECT_FALSE(g_TipMgr.SkipTutorialInstructions());
            g_TipMgr.Term();
        }
    }
}

// A saved record resumes the script at its step; "Intro2" is not said
// again, as it is on a fresh start.
TEST_F(TipLevels, ARestoredRecordGoesOnAtItsStep)
{
    Level(1);
    g_TipMgr.SetLevelTip(LEVELTIP_TUT_OWNHOUSES, 1);
    for (int n : {LEVELTIP_TUT_COLLECTRENT, LEVELTIP_TUT_MONEYMENU, LEVELTIP_TUT_CONSTRUCT})
        g_TipMgr.SetLevelTip(n, 2);
    unsigned char rec[TIPMGR_RECORD_SIZE];
    ASSERT_EQ(rec + sizeof(rec), g_TipMgr.Save(rec));
    g_TipMgr.Term();
    g_TipMgr.Init();
    g_TipMgr.ReInitForLevel(1);
    EXPECT_EQ("Intro2", Tick());
    Quiet();
    ASSERT_EQ(rec + sizeof(rec), g_TipMgr.Load(rec));
    EXPECT_TRUE(g_TipMgr.IsTutorialActive());
    EXPECT_EQ("TutConstructHouse2", Tick());
    EXPECT_EQ(3, g_TipMgr.GetLevelTip(LEVELTIP_TUT_CONSTRUCT));
}
