// The hints of the later career levels and of endless play on a fixture
// town with the real mayor (no sprites), the bar and each level's own talk
// files and goals from the game's archive: each rule refused while
// the mayor talks (no counter change, tried again the next frame) and acting
// once; the chains, the accumulators and the rules that wait for a state.
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/core/GameConfig.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/talk/TipMgr.h"
#include "game/talk/TipTopics.h"
#include "game/levels/User.h"
#include "game/town/GameStats.h"
#include "game/town/Player.h"
#include "tests/game/talk/TipTestUtil.h"

namespace
{

class TipHints : public TipBarTest
{
protected:
    void SetUp() override
    {
        TipBarTest::SetUp();
        ASSERT_TRUE(g_Person.Init(1, false));
        g_nPlaySubState = PLAYSUB_PLAY;
        g_Level.Chosen.nMode = 0;
        g_Config.bPremium = false;
        Reset(4);
    }
    void TearDown() override
    {
        g_TipMgr.Term();
        g_Person.Term();
        g_GoalMgr.Term();
        g_User.ResetTipsFlags();
        g_Config.bPremium = false;
        TipBarTest::TearDown();
    }
    // A fresh level of the track: an empty town, no tips, the clocks early,
    // "Intro2" said and the mayor quiet.
    void Reset(int nLevel, int nTrack = LEVELTRACK_CAREER)
    {
        g_MapMgr.Term();
        g_GoalMgr.Term();
        g_GameStats.Clear();
        g_LevelStats.Clear();
        g_User.ResetTipsFlags();
        g_Player.Init();
        g_Player.AddMoney(100000, false);
        g_Player.AddMaterials(500);
        g_Level.Chosen.nLevel = nLevel;
        g_Level.Chosen.nTrack = nTrack;
        g_LevelMgr.SetLevel(
            nLevel, nTrack == LEVELTRACK_ENDLESS ? LEVELMODE_ENDLESS : LEVELMODE_CAREER, nTrack);
        // The level's talk files from the game's archive and its goals, as
        // play sets them up (without goals, all of them count as met).
        ASSERT_TRUE(
            g_TalkMgr.Init(nTrack, nLevel, g_LevelMgr.GetHoodID(), g_LevelMgr.GetPersonID()));
        g_GoalMgr.SetUpLevel();
        ASSERT_NE(nullptr, g_GoalMgr.GetFirstGoal());
        g_TipMgr.Init();
        g_TipMgr.ReInitForLevel(nLevel);
        g_TipMgr.SetLevelTip(LEVELTIP_INTRO2);
        g_LevelInPlay.dwLevelTime = 1000;
        g_LevelInPlay.dwLevelTimer = 600000;
        Quiet();
    }
    static void Quiet(DWORD ms = 12000)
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
    // One frame; the topic the mayor began.
    static std::string Tick()
    {
        g_dwGameTime += g_dwDeltaTime;
        g_TipMgr.Update();
        return g_Person.IsTalking() ? g_Person.GetTopicName() : "";
    }

public:
    using BarMenuTest::Funds;
    using BarMenuTest::Lot;
    using BarMenuTest::Open;
    CMapPlot& Rundown(int nModel, int nState, int nOwner)
    {
        CMapPlot& p = Build(nModel, nOwner);
        p.GetHouse()->SetRundown(true);
        p.SetStateSpecial(nState);
        return p;
    }
    // A damaged one has a damage the workers can repair.
    CMapPlot& House(int nModel, int nState, int nOwner = OWNER_PLAYER)
    {
        CMapPlot& p = Build(nModel, nOwner);
        p.SetStateSpecial(nState);
        if (nState == PLOTSTATE_DAMAGED)
            p.GetHouse()->SetDamage(1, 1);
        return p;
    }
};

struct HintRow
{
    const char* pName;
    int nLevel;
    std::function<void(TipHints*)> setUp;
    const char* pTopic; // "" for a rule without speech
    bool bProfile;
    int nTip;
    // The chain's next line, on the same counter, said once the mayor is
    // quiet again; "" for none.
    const char* pNext = "";
};

// The topics the tip code names in its sources: each quoted name with a
// small letter (an image's name has none; a printf pattern has a '%').
std::set<std::string> TopicsInTipCode()
{
    std::set<std::string> out;
    const std::regex name("\"([A-Z][A-Za-z0-9_]*[a-z][A-Za-z0-9_]*)\"");
    for (const char* f :
         {"TipHints.cpp", "TipLevels.cpp", "TipRules.cpp", "TipMgr.h", "TipTopics.h"})
    {
        std::ifstream in(std::string(TV_SOURCE_DIR "/game/talk/") + f);
        EXPECT_TRUE(in.good()) << f;
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        for (std::sregex_iterator i(text.begin(), text.end(), name), e; i != e; ++i)
            out.insert((*i)[1]);
    }
    return out;
}

// The topic has a first line with words in the talk files loaded now.
bool HasWords(const std::string& topic)
{
    CTalkTopic* p = g_TalkMgr.FindTopic(topic.c_str());
    CTalkItem* pItem = p ? p->GetFirstItem() : nullptr;
    return pItem && pItem->GetString() && *pItem->GetString();
}

int Counter(const HintRow& r)
{
    return r.bProfile ? g_TipMgr.GetUserTip(r.nTip) : g_TipMgr.GetLevelTip(r.nTip);
}

} // namespace

TEST_F(TipHints, EachRuleActsOnceItsConditionsHoldAndIsRefusedWhileTheMayorTalks)
{
    const HintRow rows[] = {
        {"deadline", 4, [](TipHints*) { g_LevelInPlay.dwLevelTime = 3000; }, "DeadlineMeter", false,
         LEVELTIP_L4_DEADLINEMETER},
        {"perfect", 4,
         [](TipHints*)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L4_DEADLINEMETER, 1);
             g_LevelInPlay.dwLevelTime = 61000;
         },
         "DeadlineMeterPerfect", false, LEVELTIP_L4_DEADLINEMETER},
        {"secondcottage", 4,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L4_DEADLINEMETER, 2);
             g_LevelInPlay.dwLevelTime = 61000;
             t->House(1, PLOTSTATE_NORMAL);
             t->House(1, PLOTSTATE_NORMAL);
             t->House(0, PLOTSTATE_NORMAL);
         },
         "SecondCottageHelpHaveLot", false, LEVELTIP_L4_SECONDCOTTAGE},
        {"happiness", 5, [](TipHints*) {}, "ExplainHoodHappiness", false, LEVELTIP_L5_HOODHAPPINESS,
         "ExplainHoodHappiness2"},
        {"appealicon", 5,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L5_HOODHAPPINESS, 2);
             t->House(1, PLOTSTATE_RUNDOWN);
         },
         "ExplainHouseAppealIcon", false, LEVELTIP_L5_RUNDOWN, "ExplainRundownHouses"},
        // Level 6: the run-down Townhome's price while one is to come, each
        // listing by what the money buys, its restoration once bought.
        {"townhomecoming", 6, [](TipHints* t) { t->Rundown(3, PLOTSTATE_RUNDOWN, OWNER_PRIVATE); },
         "TownhomeComing", false, LEVELTIP_L6_TOWNHOMECOMING},
        {"townhomeforsale", 6,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L6_TOWNHOMECOMING, 1);
             t->Rundown(3, PLOTSTATE_FORSALE, OWNER_PRIVATE);
         },
         "TownhomeForSale", false, LEVELTIP_L6_TOWNHOMEFORSALE},
        {"townhomeshort", 6,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L6_TOWNHOMECOMING, 1);
             g_Player.Init();
             g_Player.AddMoney(t->Rundown(3, PLOTSTATE_FORSALE, OWNER_PRIVATE).GetValue() - 50,
                               false);
         },
         "TownhomeForSaleShort", false, LEVELTIP_L6_TOWNHOMEFORSALE},
        {"restoretownhome", 6,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L6_TOWNHOMECOMING, 1);
             g_Player.AddWorkers(3);
             t->Rundown(3, PLOTSTATE_RUNDOWN, OWNER_PLAYER);
         },
         "RestoreTownhome", false, LEVELTIP_L6_RESTORETOWNHOME},
        {"infestation", 7,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_FORCEDEVENT, 1);
             t->House(1, PLOTSTATE_SMOKING);
         },
         "FoodInfestation", false, LEVELTIP_FORCEDEVENT, "FoodInfestation2"},
        {"buyworker", 7,
         [](TipHints*)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_FORCEDEVENT, 4);
             g_LevelInPlay.dwLevelTime = 30000;
             g_Player.AddWorkers(3 - g_Player.GetTotalWorkers());
         },
         "BuyWorker", false, LEVELTIP_L7_BUYWORKER},
        {"stonewalls", 12, [](TipHints*) {}, "ExplainStoneWalls", false, LEVELTIP_L12_STONEWALLS},
        {"illness", 13, [](TipHints*) { g_LevelInPlay.dwLevelTime = 11000; }, "IllnessWorker",
         false, LEVELTIP_L13_ILLNESS},
        {"well", 14, [](TipHints*) { g_LevelInPlay.dwLevelTime = 8000; }, "ExplainWell", false,
         LEVELTIP_NEWBUILDING},
        {"quarry", 16, [](TipHints* t) { t->House(9, PLOTSTATE_NORMAL); }, "QuarryBuilt", false,
         LEVELTIP_NEWBUILDING},
        {"apothecary", 20,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_FORCEDEVENT, 1);
             t->House(32, PLOTSTATE_NORMAL);
         },
         "ApothocaryIntro", false, LEVELTIP_NEWBUILDING},
        {"taxoffice", 24,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_NEWBUILDING, 1);
             t->House(40, PLOTSTATE_NORMAL);
         },
         "TaxOffice", false, LEVELTIP_NEWBUILDING},
        {"premium", 26,
         [](TipHints*)
         {
             g_Config.bPremium = true;
             g_LevelInPlay.dwLevelTime = 8000;
         },
         "PremiumLevelsUnlocked", true, USERTIP_PREMIUMLEVELS},
        {"carpenter", 35, [](TipHints* t) { t->House(44, PLOTSTATE_NORMAL); }, "CarpenterIntro",
         false, LEVELTIP_NEWBUILDING},
        {"constructbutton", 4,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L4_DEADLINEMETER, 2);
             g_LevelInPlay.dwLevelTime = 21000;
             g_MapMgr.SetSelectedPlot(&t->House(0, PLOTSTATE_NORMAL));
         },
         "", false, LEVELTIP_L4_CONSTRUCTBUTTON},
    };
    for (const HintRow& r : rows)
    {
        SCOPED_TRACE(r.pName);
        Reset(r.nLevel);
        r.setUp(this);
        const int nBefore = Counter(r);
        if (*r.pTopic)
        {
            // The mayor busy: refused, nothing changed, tried again next frame.
            ASSERT_TRUE(g_Person.StartTalking("Intro2", 0, false));
            Tick();
            EXPECT_EQ(nBefore, Counter(r));
            Quiet();
        }
        EXPECT_EQ(r.pTopic, Tick());
        EXPECT_EQ(nBefore + 1, Counter(r));
        // Once; a chain goes on to its next line.
        Quiet();
        EXPECT_EQ(r.pNext, Tick());
        EXPECT_EQ(nBefore + (*r.pNext ? 2 : 1), Counter(r));
        g_Config.bPremium = false;
    }
}

TEST_F(TipHints, SmokeOnLevel7MovesTheChainOnlyFromFifteenSeconds)
{
    Reset(7);
    House(1, PLOTSTATE_SMOKING);
    g_LevelInPlay.dwLevelTime = 14999;
    Tick();
    EXPECT_EQ(0, g_TipMgr.GetLevelTip(LEVELTIP_FORCEDEVENT));
    g_LevelInPlay.dwLevelTime = 15000;
    Tick();
    EXPECT_EQ(1, g_TipMgr.GetLevelTip(LEVELTIP_FORCEDEVENT));
    EXPECT_EQ("FoodInfestation", Tick());
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_FORCEDEVENT));
    // The next link waits while the mayor talks, then follows.
    Tick();
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(LEVELTIP_FORCEDEVENT));
    Quiet();
    EXPECT_EQ("FoodInfestation2", Tick());
    EXPECT_EQ(3, g_TipMgr.GetLevelTip(LEVELTIP_FORCEDEVENT));
}

TEST_F(TipHints, DamageIntroNeedsTwoSecondsOfUnrepairedDamageAndRestartsOnARepair)
{
    Reset(9);
    g_TipMgr.SetLevelTip(LEVELTIP_L9_DEMOLISH, 2);
    g_TipMgr.SetLevelTip(LEVELTIP_L9_DAMAGE, 1);
    g_Player.AddWorkers(3); // to repair
    CMapPlot& p = House(1, PLOTSTATE_DAMAGED);
    g_dwDeltaTime = 100;
    for (int i = 0; i < 15; i++)
        EXPECT_EQ("", Tick());
    EXPECT_EQ(1500, g_TipMgr.GetLevelTip(LEVELTIP_DAMAGEINTRO_MS));
    p.SetStateSpecial(PLOTSTATE_REPAIRING);
    Tick();
    EXPECT_EQ(0, g_TipMgr.GetLevelTip(LEVELTIP_DAMAGEINTRO_MS));
    p.SetStateSpecial(PLOTSTATE_DAMAGED);
    int nFrames = 0;
    while (g_TipMgr.GetLevelTip(LEVELTIP_L9_DAMAGEINTRO) == 0 && nFrames < 100)
    {
        Tick();
        ++nFrames;
    }
    EXPECT_EQ(21, nFrames);
    EXPECT_EQ("DamageIntro", std::string(g_Person.GetTopicName()));
}

TEST_F(TipHints, EndlessFirstDamageOnlyForPlayersBelowLevelSix)
{
    for (bool bUnlocked : {false, true})
    {
        SCOPED_TRACE(bUnlocked);
        Reset(1, LEVELTRACK_ENDLESS);
        g_User.IncUserTip(USERTIP_ENDLESS_INSPECTIONS); // that hint given already
        if (bUnlocked)
            g_User.UnlockLevels(LEVELTRACK_ENDLESS);
        g_LevelInPlay.dwLevelTime = 20000;
        g_Player.AddWorkers(3); // to repair
        House(1, PLOTSTATE_DAMAGED);
        g_dwDeltaTime = 100;
        std::string said;
        for (int i = 0; i < 40 && said.empty(); i++)
            said = Tick();
        EXPECT_EQ(bUnlocked ? "" : "EndlessIntro_FirstDamage", said);
        EXPECT_EQ(bUnlocked ? 0 : 1, g_TipMgr.GetUserTip(USERTIP_ENDLESS_FIRSTDAMAGE));
    }
}

TEST_F(TipHints, EndlessInspectionsOnceTheMayorHasBeenSilentSixSeconds)
{
    Reset(1, LEVELTRACK_ENDLESS);
    House(HOUSEMODEL_CARPENTER, PLOTSTATE_NORMAL);
    g_LevelInPlay.dwLevelTime = 9000;
    EXPECT_EQ("", Tick());
    g_LevelInPlay.dwLevelTime = 11000;
    EXPECT_EQ("EndlessIntro_Inspections", Tick());
    EXPECT_EQ(1, g_TipMgr.GetUserTip(USERTIP_ENDLESS_INSPECTIONS));
}

// A line that asks for what cannot be done yet waits, its rule's counter
// unchanged, until it can: a lot on the market to buy, the Stone Mason within
// the player's workers and materials, the Carpenter an inspection needs.
TEST_F(TipHints, LinesWaitUntilWhatTheyAskForCanBeDone)
{
    const struct
    {
        const char* pName;
        int nLevel, nTrack;
        std::function<void(TipHints*)> setUp, makeTrue;
        const char* pTopic;
        bool bProfile;
        int nTip;
    } rows[] = {
        {"empty lot", 4, LEVELTRACK_CAREER,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L4_DEADLINEMETER, 2);
             g_LevelInPlay.dwLevelTime = 61000;
             t->House(1, PLOTSTATE_NORMAL);
             t->House(1, PLOTSTATE_NORMAL);
             t->House(0, PLOTSTATE_NORMAL, OWNER_PRIVATE);
         },
         [](TipHints* t) { t->House(0, PLOTSTATE_FORSALE, OWNER_PRIVATE); }, "SecondCottageHelp",
         false, LEVELTIP_L4_SECONDCOTTAGE},
        {"stone mason", 12, LEVELTRACK_CAREER,
         [](TipHints* t)
         {
             g_TipMgr.SetLevelTip(LEVELTIP_L12_STONEWALLS, 1);
             Funds(100000, 0, 0);
             t->Lot();
             ASSERT_TRUE(t->Open(BARMENU_LOT));
         },
         [](TipHints*)
         {
             g_Player.AddWorkers(10);
             g_Player.AddMaterials(5000);
         },
         "ExplainStoneWalls2", false, LEVELTIP_L12_STONEWALLS},
        // Level 5's Farmhouse on the market: its price leaves $9,999, short of
        // the order its restore's 100 materials need with 50 held.
        {"run-down house", 5, LEVELTRACK_CAREER,
         [](TipHints* t)
         {
             for (int nTip : {LEVELTIP_L5_HOODHAPPINESS, LEVELTIP_L5_RUNDOWN})
                 g_TipMgr.SetLevelTip(nTip, 3);
             g_TipMgr.SetLevelTip(LEVELTIP_L5_HOUSERESTORED);
             g_TipMgr.SetLevelTip(LEVELTIP_L5_LOTFORSALE);
             g_LevelInPlay.nAppeal = -40;
             CMapPlot& p = t->House(HOUSEMODEL_2BR, PLOTSTATE_FORSALE, OWNER_PRIVATE);
             p.GetHouse()->SetRundown(true);
             Funds(p.GetValue() + 9999, 3, 50);
         },
         [](TipHints*) { g_Player.AddMaterials(50); }, "TryBuyingRundownHouse", false,
         LEVELTIP_L5_RUNDOWNFORSALE},
        // Level 10's Workshop on the player's lot: 750 of its 900 materials
        // and no money for more, then the money.
        {"workshop materials", 10, LEVELTRACK_CAREER,
         [](TipHints* t)
         {
             Funds(0, 3, 750);
             t->Lot();
             ASSERT_TRUE(t->Open(BARMENU_LOT));
         },
         [](TipHints*) { g_Player.AddMoney(100000, false); }, "BuildingNeedsMaterials", false,
         LEVELTIP_L10_MATERIALS},
        {"carpenter", 1, LEVELTRACK_ENDLESS, [](TipHints*) { g_LevelInPlay.dwLevelTime = 11000; },
         [](TipHints* t) { t->House(HOUSEMODEL_CARPENTER, PLOTSTATE_NORMAL); },
         "EndlessIntro_Inspections", true, USERTIP_ENDLESS_INSPECTIONS},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.pName);
        Reset(r.nLevel, r.nTrack);
        r.setUp(this);
        auto counter = [&r]
        { return r.bProfile ? g_TipMgr.GetUserTip(r.nTip) : g_TipMgr.GetLevelTip(r.nTip); };
        const int nBefore = counter();
        for (int i = 0; i < 3; i++)
            EXPECT_EQ("", Tick());
        EXPECT_EQ(nBefore, counter());
        r.makeTrue(this);
        Quiet();
        EXPECT_EQ(r.pTopic, Tick());
        EXPECT_EQ(nBefore + 1, counter());
    }
}

// Every line the tip code says is in a table the data check asks for (or is
// the foreman's) and has its words in the talk files the game loads where it
// is said: the general lines on every level, the endless ones on the maps
// that say them, each level's own in that level's file.
TEST_F(TipHints, EveryLineTheTipCodeSaysHasWordsWhereItIsSaid)
{
    std::set<std::string> general(std::begin(kTipGeneralTopics), std::end(kTipGeneralTopics));
    for (int i = 0; i < TIP_EARNINGS_TOPICS; i++)
        general.insert("Earnings_" + std::to_string(i));
    std::set<std::string> known = general;
    for (const TipEndlessIntro& t : kTipEndlessIntros)
        known.insert(t.pTopic);
    for (const TipLevelTopic& t : kTipLevelTopics)
        known.insert(t.pTopic);
    std::set<std::string> foreman;
    for (const std::string& t : TopicsInTipCode())
    {
        if (!t.compare(0, 7, "Worker_"))
            foreman.insert(t);
        else
            EXPECT_TRUE(known.count(t)) << t << " is said by the tip code but in no table";
    }
    EXPECT_FALSE(foreman.empty());
    for (int nTrack : {LEVELTRACK_CAREER, LEVELTRACK_BONUS, LEVELTRACK_ENDLESS})
        for (int nLevel = 1; nLevel <= CLevelMgr::GetLastCustomLevel(0, nTrack); nLevel++)
        {
            SCOPED_TRACE("track " + std::to_string(nTrack) + " level " + std::to_string(nLevel));
            Reset(nLevel, nTrack);
            std::set<std::string> said = foreman;
            said.insert(general.begin(), general.end());
            for (const TipEndlessIntro& t : kTipEndlessIntros)
                if (nTrack == LEVELTRACK_ENDLESS && nLevel >= t.nFromLevel)
                    said.insert(t.pTopic);
            for (const TipLevelTopic& t : kTipLevelTopics)
                if (nTrack == LEVELTRACK_CAREER && nLevel == t.nLevel)
                    said.insert(t.pTopic);
            for (const std::string& t : said)
                EXPECT_TRUE(HasWords(t)) << t;
        }
}
