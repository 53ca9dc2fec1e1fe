// The tutorial manager's rules on a fixture town with the real mayor and
// foreman (no sprites) and the bar: each common and general rule acting
// once its conditions hold and refused (no counter change, tried again the
// next frame), the rent goal's accumulator and the earnings milestones.
#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "game/goals/GoalMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/talk/TipMgr.h"
#include "game/levels/User.h"
#include "game/town/GameStats.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Sprite.h"
#include "tests/game/talk/TipTestUtil.h"

namespace
{

// The foreman's lines the rules say, beside the tip manager's own topics.
const char* const kForemanHints[] = {"Worker_GeneralButtonHelp", "Worker_GeneralButtonHelp2"};

class TipRules : public TipBarTest
{
public:
    CTownServicesRecorder& Services() { return m_Services; }

protected:
    void SetUp() override
    {
        TipBarTest::SetUp();
        std::vector<std::string> topics(std::begin(kTipGeneralTopics), std::end(kTipGeneralTopics));
        for (int i = 0; i < TIP_EARNINGS_TOPICS; ++i)
            topics.push_back("Earnings_" + std::to_string(i));
        topics.insert(topics.end(), std::begin(kForemanHints), std::end(kForemanHints));
        std::string talks;
        for (const std::string& t : topics)
            talks += "[" + t + "]\nLoop=true\ntext1=" + t + "\n";
        CVekInfo info;
        ASSERT_TRUE(info.LoadFromBuf(talks.c_str(), (long)talks.size()));
        ASSERT_TRUE(g_TalkMgr.AddGroupFromInfo("General", info));
        ASSERT_TRUE(g_Person.Init(1, false));
        g_User.ResetTipsFlags();
        m_Services.m_llProfileCareerEarnings = 0;
        g_nPlaySubState = PLAYSUB_PLAY;
        g_Level.Chosen.nMode = 0;
        Level(5);
        g_Player.Init();
        g_Player.AddMoney(100000, false);
        g_Player.AddMaterials(500);
        g_LevelInPlay.dwLevelTime = 1000;
        g_LevelInPlay.dwLevelTimer = 600000;
        m_Trace.clear();
        g_TipMgr.m_pfnTrace = [](const char* p) { s_pTrace->push_back(p); };
        s_pTrace = &m_Trace;
        // Intro2 said already.
        g_TipMgr.SetLevelTip(LEVELTIP_INTRO2);
        Quiet();
    }
    void TearDown() override
    {
        g_TipMgr.m_pfnTrace = nullptr;
        g_TipMgr.Term();
        g_Person.Term();
        g_GoalMgr.Term();
        g_User.ResetTipsFlags();
        m_Services.m_llProfileCareerEarnings = 0;
        TipBarTest::TearDown();
    }
    static void Level(int n, int nMode = LEVELMODE_CAREER, int nTrack = LEVELTRACK_CAREER)
    {
        g_Level.Chosen.nLevel = n;
        g_Level.Chosen.nTrack = nTrack;
        g_LevelMgr.SetLevel(n, nMode, nTrack);
        g_TipMgr.Init();
        g_TipMgr.ReInitForLevel(n);
    }
    // The mayor silent for a while: both advisors' clocks run.
    static void Quiet(DWORD ms = 12000)
    {
        g_Person.StopTalking();
        g_Worker.StopTalking();
        g_dwDeltaTime = 100;
        for (DWORD t = 0; t < ms; t += 100)
        {
            g_dwGameTime += 100;
            g_Person.Update();
            g_Worker.Update();
        }
        g_dwDeltaTime = 16;
    }
    // One frame of the manager; the topic the mayor (or the foreman) began.
    std::string Tick()
    {
        g_dwGameTime += g_dwDeltaTime;
        g_TipMgr.Update();
        std::string s = g_Person.IsTalking() ? g_Person.GetTopicName() : "";
        if (g_Worker.IsTalking())
            s = std::string("foreman ") + g_Worker.GetTopicName();
        return s;
    }

public:
    CMapPlot& House(int nState, int nOwner = OWNER_PLAYER)
    {
        CMapPlot& p = Build(1, nOwner);
        p.SetStateSpecial(nState);
        return p;
    }

protected:
    int Arrows() const
    {
        int n = 0;
        for (CSprite* p = g_Kel.GetDynamicMgr()->GetFirstSprite(); p;
             p = g_Kel.GetDynamicMgr()->GetNextSprite())
            n += p->GetID() == TIPARROW_SPRITE_ID;
        return n;
    }

    std::vector<std::string> m_Trace;
    static std::vector<std::string>* s_pTrace;
};

std::vector<std::string>* TipRules::s_pTrace = nullptr;

// Which counter a rule raises.
enum Kind
{
    PROFILE,
    LEVEL,
    GAME
};

struct RuleRow
{
    const char* pName;
    std::function<void(TipRules*)> setUp;
    const char* pTopic;
    Kind kind;
    int nTip;
};

int Counter(Kind k, int n)
{
    return k == PROFILE ? g_TipMgr.GetUserTip(n)
           : k == LEVEL ? g_TipMgr.GetLevelTip(n)
                        : g_TipMgr.GetGameTip(n);
}

} // namespace

// Each rule refused while the mayor talks (nothing changes, the next frame
// tries again) and acting once he is quiet, its counter raised once.
TEST_F(TipRules, EachCommonAndGeneralRuleActsOnceItsConditionsHold)
{
    const RuleRow rows[] = {
        {"trysell",
         [](TipRules* t)
         {
             t->House(PLOTSTATE_NORMAL);
             g_Player.Init();
         },
         "TrySelling", PROFILE, USERTIP_TRYSELLING},
        {"damage", [](TipRules* t) { t->House(PLOTSTATE_DAMAGED); }, "GoalMetWithDamage", LEVEL,
         LEVELTIP_GOALMETDAMAGE},
        {"service", [](TipRules* t) { t->House(PLOTSTATE_ROWDY); }, "GoalMetWithService", LEVEL,
         LEVELTIP_GOALMETSERVICES},
        {"services",
         [](TipRules* t)
         {
             t->House(PLOTSTATE_ROWDY);
             t->House(PLOTSTATE_SMOKING);
         },
         "GoalMetWithServices", LEVEL, LEVELTIP_GOALMETSERVICES},
        {"both",
         [](TipRules* t)
         {
             t->House(PLOTSTATE_DAMAGED);
             t->House(PLOTSTATE_EMERGENCY);
         },
         "GoalMetWithDamageAndServices", LEVEL, LEVELTIP_GOALMETDAMAGESERVICES},
        {"mail", [](TipRules* t) { t->House(PLOTSTATE_CHANCE); }, "FirstMail", PROFILE,
         USERTIP_FIRSTMAIL},
        {"inspection", [](TipRules*) { g_GameStats.IncInspections(); }, "FirstInspection", PROFILE,
         USERTIP_FIRSTINSPECTION},
        {"sickworker",
         [](TipRules*)
         {
             g_Player.AddWorkers(2);
             g_Player.AddSickWorkers(1);
         },
         "HealWorker", PROFILE, USERTIP_HEALWORKER},
        {"sickfarmer",
         [](TipRules*)
         {
             g_Player.AddFarmers(2);
             g_Player.AddSickFarmers(1);
         },
         "HealFarmer", PROFILE, USERTIP_HEALFARMER},
        {"dirtypark", [](TipRules* t) { t->House(PLOTSTATE_PARKDIRTY); }, "FirstDirtyPark", PROFILE,
         USERTIP_DIRTYPARK},
        {"helpwanted", [](TipRules* t) { t->House(PLOTSTATE_HELPWANTED); }, "FirstHelpWanted",
         PROFILE, USERTIP_FIRSTHELPWANTED},
        {"intro", [](TipRules*) { g_TipMgr.SetLevelTip(LEVELTIP_INTRO2, 0); }, "Intro2", LEVEL,
         LEVELTIP_INTRO2},
        {"deadline", [](TipRules*) { g_LevelInPlay.dwLevelTimer = 60000; }, "DeadlineApproaching",
         LEVEL, LEVELTIP_DEADLINE},
        {"earnings", [](TipRules* t) { t->Services().m_llProfileCareerEarnings = 6000; },
         "FirstCareerEarnings", PROFILE, USERTIP_FIRSTEARNINGS},
    };
    for (const RuleRow& r : rows)
    {
        SCOPED_TRACE(r.pName);
        g_MapMgr.Term();
        g_GoalMgr.Term();
        g_GameStats.Clear();
        g_Player.Init();
        g_Player.AddMoney(100000, false);
        g_Player.AddMaterials(500);
        g_User.ResetTipsFlags();
        m_Services.m_llProfileCareerEarnings = 0;
        g_LevelInPlay.dwLevelTimer = 600000;
        Level(5);
        g_TipMgr.SetLevelTip(LEVELTIP_INTRO2);
        r.setUp(this);
        // The mayor busy: refused, nothing changed.
        ASSERT_TRUE(g_Person.StartTalking("Intro2", 0, false));
        const int nBefore = Counter(r.kind, r.nTip);
        Tick();
        EXPECT_EQ(nBefore, Counter(r.kind, r.nTip));
        Quiet();
        EXPECT_EQ(r.pTopic, Tick());
        EXPECT_EQ(nBefore + 1, Counter(r.kind, r.nTip));
        // Said once.
        Quiet();
        EXPECT_NE(r.pTopic, Tick());
        EXPECT_EQ(nBefore + 1, Counter(r.kind, r.nTip));
        g_Person.StopTalking();
        g_TipMgr.Term();
    }
}

// The second intro opens the first level a player plays and no later one:
// a fresh profile hears it again.
TEST_F(TipRules, TheSecondIntroIsSaidOnceForAPlayer)
{
    const struct
    {
        int nLevel;
        bool bFreshProfile, bSaid;
    } rows[] = {{4, true, true}, {5, false, false}, {6, false, false}, {5, true, true}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.nLevel);
        if (r.bFreshProfile)
            g_User.ResetTipsFlags();
        Level(r.nLevel);
        Quiet();
        EXPECT_EQ(r.bSaid, Tick() == "Intro2");
        EXPECT_TRUE(g_TipMgr.IsLevelTipSet(LEVELTIP_INTRO2));
        g_Person.StopTalking();
    }
}

// The second intro waits for a click; a player who never clicks it still
// hears the deadline before the clock runs out, and only then.
TEST_F(TipRules, TheDeadlineEndsALineHeldForAClick)
{
    // The topics begun in frames of 100 ms with the mayor's clock running.
    auto Run = [this](int nFrames)
    {
        g_dwDeltaTime = 100;
        std::vector<std::string> said;
        for (int i = 0; i < nFrames; ++i)
        {
            const std::string s = Tick();
            if (!s.empty() && (said.empty() || said.back() != s))
                said.push_back(s);
            g_Person.Update();
        }
        return said;
    };
    ASSERT_TRUE(g_Person.StartTalking("Intro2", 0, true));
    EXPECT_EQ(std::vector<std::string>{"Intro2"}, Run(600));
    g_LevelInPlay.dwLevelTimer = 119000;
    const std::vector<std::string> said = Run(600);
    EXPECT_NE(said.end(), std::find(said.begin(), said.end(), "DeadlineApproaching"));
    EXPECT_EQ(1, g_TipMgr.GetLevelTip(LEVELTIP_DEADLINE));
}

TEST_F(TipRules, AMissingTopicLeavesTheCounterAndIsTriedAgain)
{
    House(PLOTSTATE_CHANCE);
    g_TalkMgr.Term();
    EXPECT_EQ("", Tick());
    EXPECT_EQ(0, g_TipMgr.GetUserTip(USERTIP_FIRSTMAIL));
    EXPECT_EQ("", Tick());
    EXPECT_EQ(0, g_TipMgr.GetUserTip(USERTIP_FIRSTMAIL));
    EXPECT_EQ(0, Arrows());
}

TEST_F(TipRules, OvertakenMilestonesAreSkippedOnePerFrame)
{
    g_User.IncUserTip(USERTIP_FIRSTEARNINGS);
    m_Services.m_llProfileCareerEarnings = 3000000;
    EXPECT_EQ("", Tick());
    EXPECT_EQ(1, g_TipMgr.GetUserTip(USERTIP_EARNINGSMILESTONE));
    EXPECT_EQ("", Tick());
    EXPECT_EQ(2, g_TipMgr.GetUserTip(USERTIP_EARNINGSMILESTONE));
    EXPECT_EQ("Earnings_2", Tick());
    EXPECT_EQ(3, g_TipMgr.GetUserTip(USERTIP_EARNINGSMILESTONE));
    // Not on the tutorial levels.
    Level(2);
    g_User.ResetTipsFlags();
    g_User.IncUserTip(USERTIP_FIRSTEARNINGS);
    Quiet();
    Tick();
    EXPECT_EQ(0, g_TipMgr.GetUserTip(USERTIP_EARNINGSMILESTONE));
}

TEST_F(TipRules, RentGoalAloneMustHoldForThreeAndAHalfSeconds)
{
    ASSERT_TRUE(g_GoalMgr.AddGoalFromRawData(GOALTYPE_RENT, 1000000, 0, 0, 0));
    g_User.IncUserTip(USERTIP_RAISERENT);
    g_dwDeltaTime = 100;
    int nFrames = 0;
    while (g_TipMgr.GetLevelTip(LEVELTIP_RENTONLY) == 0 && nFrames < 100)
    {
        Tick();
        g_Person.Update();
        ++nFrames;
    }
    EXPECT_EQ(36, nFrames);
    EXPECT_EQ("GoalMetExceptRent", std::string(g_Person.GetTopicName()));
}

// A refused bid is explained every time, before anything else: the line
// up gives way to it, a rule that would speak first waits, and the refusal
// says what the bid lacked. Outside play it is dropped.
TEST_F(TipRules, ARefusedBidIsExplainedEachTimeWithWhatItLacked)
{
    const struct
    {
        int* pShort;
        int nShort;
        const char* pTopic;
    } rows[] = {{&g_nOfferLessRefusedShort, 2, "WhyOfferLessFailed2"},
                {&g_nOfferLessRefusedShort, 1, "WhyOfferLessFailed1"},
                {&g_nLowBallRefusedShort, 4, "WhyLowBallFailed4"},
                {&g_nLowBallRefusedShort, 4, "WhyLowBallFailed4"},
                {&g_nLowBallRefusedShort, 3, "WhyLowBallFailed3"}};
    g_GameStats.IncInspections(); // its line, said without waiting, would come first
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.pTopic);
        ASSERT_TRUE(g_Person.StartTalking("Intro2", 0, true));
        *r.pShort = r.nShort;
        EXPECT_EQ("Intro2", Tick());
        for (int i = 0; i < 40 && g_Person.IsTalking(); ++i)
        {
            Tick();
            g_Person.Update();
        }
        EXPECT_FALSE(g_Person.IsTalking()) << "the held line gives way";
        EXPECT_EQ(r.pTopic, Tick());
        EXPECT_EQ(0, *r.pShort);
        g_Person.StopTalking();
    }
    g_nLowBallRefusedShort = 2;
    g_nPlaySubState = 9;
    EXPECT_FALSE(g_TipMgr.Update());
    EXPECT_EQ(0, g_nLowBallRefusedShort);
    g_nPlaySubState = PLAYSUB_PLAY;
}

// "GoalMetWithDamage" points at the damaged house; the repair clicked in its
// house menu takes the arrows away and silences the mayor without ending
// the frame, so a later rule speaks at once.
TEST_F(TipRules, RepairClickedAfterTheDamageHintLetsALaterRuleActInTheSameFrame)
{
    Build(44); // the carpenter and the stonemason repair
    Build(HOUSEMODEL_STONEMASON);
    CMapPlot& p = House(PLOTSTATE_DAMAGED);
    ASSERT_TRUE(p.SetHouseDamage(2, 0));
    p.SetStateSpecial(PLOTSTATE_DAMAGED);
    g_Player.AddWorkers(3);
    EXPECT_EQ("GoalMetWithDamage", Tick());
    EXPECT_EQ(1, g_TipMgr.GetLevelTip(LEVELTIP_GOALMETDAMAGE));
    EXPECT_EQ(1, Arrows());
    g_MapMgr.SetSelectedPlot(&p);
    ASSERT_TRUE(Open(13));
    // Another command of the menu: the hint goes on.
    g_Bar.OnCommand(3030);
    Tick();
    EXPECT_EQ(1, g_TipMgr.GetLevelTip(LEVELTIP_GOALMETDAMAGE));
    EXPECT_TRUE(g_Person.IsTalking());
    g_Player.AddSickWorkers(1);
    ASSERT_TRUE(g_Bar.OnCommand(3028));
    ASSERT_EQ(PLOTSTATE_REPAIRING, p.GetState());
    m_Trace.clear();
    EXPECT_EQ("HealWorker", Tick());
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_GOALMETDAMAGE));
    EXPECT_EQ(1, g_TipMgr.GetUserTip(USERTIP_HEALWORKER));
    ASSERT_GE(m_Trace.size(), 2u);
    EXPECT_EQ("common rule 4a: repair clicked, arrows out, mayor silenced", m_Trace[0]);
    // The damage arrow leaves.
    for (CSprite* s = g_Kel.GetDynamicMgr()->GetFirstSprite(); s;
         s = g_Kel.GetDynamicMgr()->GetNextSprite())
        if (s->GetID() == TIPARROW_SPRITE_ID && s->GetLogic()->m_aData[TIPARROW_SLOT_DIR] == 2 &&
            s->GetLogic()->m_aData[TIPARROW_SLOT_STAY] == 0)
        {
            EXPECT_EQ(LOGICSTATE_FADEOUT, s->GetLogic()->GetState());
        }
    // Once only.
    g_Bar.OnCommand(3028);
    Quiet();
    Tick();
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_GOALMETDAMAGE));
}

// The park's menu opened after the dirty-park hint: rule 18 holds the frame
// whether or not its line starts, so level 2's free-play accumulator (which
// runs without a quiet mayor) stands; once the line is said, or with
// the menu closed, the level's layer runs again.
TEST_F(TipRules, ParkMenuAfterTheDirtyParkHintHoldsTheLaterLayer)
{
    Level(2);
    g_Player.AddWorkers(3); // to clean the park
    // Level 2's tutorial closed: its free play runs.
    const std::pair<int, int> kPast[] = {
        {LEVELTIP_INTRO2, 1},      {LEVELTIP_TUT_REVIEWGOALS, 99}, {LEVELTIP_TUT_BUY, 99},
        {LEVELTIP_TUT_UPGRADE, 8}, {LEVELTIP_TUT_UPDATEDGOALS, 7}, {LEVELTIP_TUT_CLOSING, 2}};
    for (const auto& t : kPast)
        g_TipMgr.SetLevelTip(t.first, t.second);
    Build(1, OWNER_PRIVATE);
    CMapPlot& park = Build(23); // a play park
    park.SetStateSpecial(PLOTSTATE_PARKDIRTY);
    EXPECT_EQ("FirstDirtyPark", Tick());
    EXPECT_EQ(1, g_TipMgr.GetUserTip(USERTIP_DIRTYPARK));
    g_MapMgr.SetSelectedPlot(&park);
    ASSERT_TRUE(Open(27));
    // The mayor still talks: the line does not start, the frame is held.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ("FirstDirtyPark", Tick());
    EXPECT_EQ(1, g_TipMgr.GetUserTip(USERTIP_DIRTYPARK));
    EXPECT_EQ(0, g_TipMgr.GetLevelTip(LEVELTIP_TUT_EXTRASALE_MS));
    // The menu closed: the level's layer runs.
    g_Bar.SetMenu(BARMENU_NONE, false);
    Tick();
    EXPECT_EQ(16, g_TipMgr.GetLevelTip(LEVELTIP_TUT_EXTRASALE_MS));
    // Opened again with the mayor quiet: the line, the clean button's arrow.
    ASSERT_TRUE(Open(27));
    Quiet();
    const int nArrows = Arrows();
    EXPECT_EQ("LandmarkMaintenance", Tick());
    EXPECT_EQ(2, g_TipMgr.GetUserTip(USERTIP_DIRTYPARK));
    EXPECT_EQ(nArrows + 1, Arrows());
    EXPECT_EQ(16, g_TipMgr.GetLevelTip(LEVELTIP_TUT_EXTRASALE_MS));
    // Said once: the menu no longer holds the frame.
    Tick();
    EXPECT_EQ(32, g_TipMgr.GetLevelTip(LEVELTIP_TUT_EXTRASALE_MS));
}

// The foreman offers work to an idle crew a second after the rule acts; a
// job started in that second makes the line false, so it is dropped unheard
// and not counted as a talk of his.
TEST_F(TipRules, ALineThatTurnsFalseBeforeItShowsIsDropped)
{
    g_LevelInPlay.dwLevelTime = 130000;
    Funds(100000, 4, 500);
    CMapPlot& house = Build(1);
    house.SetHouseDamage(2, 1);
    g_MapMgr.SetSelectedPlot(&house);
    ASSERT_TRUE(Open(13));
    auto wait = [](bool bShows)
    {
        g_dwDeltaTime = 100;
        for (int i = 0; i < 20; i++)
        {
            g_dwGameTime += 100;
            g_Worker.Update();
        }
        EXPECT_EQ(bShows, g_Worker.IsReallyTalking());
        g_dwDeltaTime = 16;
    };
    // The crew idle: the line shows.
    Quiet();
    ASSERT_EQ("foreman Worker_GeneralButtonHelp", Tick());
    wait(true);
    EXPECT_EQ(1, g_Worker.GetNumTalksStarted());
    // Said again, and the repair started before it shows.
    g_User.ResetTipsFlags();
    Quiet();
    ASSERT_EQ("foreman Worker_GeneralButtonHelp", Tick());
    ASSERT_FALSE(g_Worker.IsReallyTalking());
    ASSERT_TRUE(house.StartRepairJob());
    wait(false);
    EXPECT_FALSE(g_Worker.IsTalking());
    EXPECT_EQ(1, g_Worker.GetNumTalksStarted());
}
