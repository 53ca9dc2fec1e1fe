// The workers, farmers and materials menus and their progress menus: the
// rows over sick counts, discounts, tutorial levels, money and the hire cap;
// the purchases and their switches, refused commands; the foreman's topics;
// the plates; the meter sprite, caption and way back.
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuRes.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

class BarMenuResTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        g_Player.Init();
        // Level 5 is an ordinary level. Tests that want the tutorial's limits set level 1
        // themselves, and this puts the next test back.
        g_LevelMgr.SetLevel(5, LEVELMODE_CAREER, LEVELTRACK_CAREER);
    }
    // A plot of the model being constructed.
    CMapPlot& Constructing(int nModel)
    {
        // Build gives a finished structure, and a construct job is then started on it. The
        // discount test needs this difference: a Workshop gives its discount when finished, and
        // not while this job runs.
        CMapPlot& p = Build(nModel);
        EXPECT_TRUE(
            p.GetJob()->Init(p.GetPlotIndex(), JOBTYPE_CONSTRUCT, nModel, 0, 10000, 0, false));
        p.StartJob();
        return p;
    }
};

TEST_F(BarMenuResTest, WorkerAndFarmerRows)
{
    struct Case
    {
        const char* name;
        int nMenu;
        int nMoney, nTotal, nSick;
        // 0 none, 1 a Workshop, 2 a Workshop being built.
        int nWorkshop;
        Rows rows;
    };
    // One worker costs 50000, so 49999 disables all three. The cap is 99: from 98 workers one more
    // fits, two would make 100. A Workshop halves 50000 to 25000. Any sick worker replaces the
    // hire buttons with the heal button, which needs 1000. For farmers 30000 buys one, and three
    // at 70000 cost 35000 with a Workshop.
    const Case cases[] = {
        {"workers with money",
         2,
         1000000,
         0,
         0,
         0,
         {"3009 535 GAME_BAR_RES_BUTTONS_WORKERS_WORK1 on",
          "3010 625 GAME_BAR_RES_BUTTONS_WORKERS_WORK2 on",
          "3011 715 GAME_BAR_RES_BUTTONS_WORKERS_WORK3 on"}},
        {"money at the first cost",
         2,
         50000,
         0,
         0,
         0,
         {"3009 535 GAME_BAR_RES_BUTTONS_WORKERS_WORK1 on",
          "3010 625 GAME_BAR_RES_BUTTONS_WORKERS_WORK2 off",
          "3011 715 GAME_BAR_RES_BUTTONS_WORKERS_WORK3 off"}},
        {"one below",
         2,
         49999,
         0,
         0,
         0,
         {"3009 535 GAME_BAR_RES_BUTTONS_WORKERS_WORK1 off",
          "3010 625 GAME_BAR_RES_BUTTONS_WORKERS_WORK2 off",
          "3011 715 GAME_BAR_RES_BUTTONS_WORKERS_WORK3 off"}},
        {"98 workers: only one more",
         2,
         1000000,
         98,
         0,
         0,
         {"3009 535 GAME_BAR_RES_BUTTONS_WORKERS_WORK1 on",
          "3010 625 GAME_BAR_RES_BUTTONS_WORKERS_WORK2 off",
          "3011 715 GAME_BAR_RES_BUTTONS_WORKERS_WORK3 off"}},
        {"a Workshop halves the price",
         2,
         25000,
         0,
         0,
         1,
         {"3009 535 GAME_BAR_RES_BUTTONS_WORKERS_WORK1_DISCOUNT on",
          "3010 625 GAME_BAR_RES_BUTTONS_WORKERS_WORK2_DISCOUNT off",
          "3011 715 GAME_BAR_RES_BUTTONS_WORKERS_WORK3_DISCOUNT off"}},
        {"a Workshop being built does not",
         2,
         25000,
         0,
         0,
         2,
         {"3009 535 GAME_BAR_RES_BUTTONS_WORKERS_WORK1 off",
          "3010 625 GAME_BAR_RES_BUTTONS_WORKERS_WORK2 off",
          "3011 715 GAME_BAR_RES_BUTTONS_WORKERS_WORK3 off"}},
        {"one sick worker: the heal button alone",
         2,
         1000000,
         5,
         1,
         0,
         {"3090 625 GAME_BAR_RES_BUTTONS_WORKERS_HEAL on"}},
        {"several sick, money below the heal",
         2,
         999,
         5,
         3,
         0,
         {"3090 625 GAME_BAR_RES_BUTTONS_WORKERS_HEAL off"}},
        {"farmers",
         35,
         30000,
         0,
         0,
         0,
         {"3080 535 GAME_BAR_RES_BUTTONS_FARMERS_FARMERS1 on",
          "3081 625 GAME_BAR_RES_BUTTONS_FARMERS_FARMERS2 off",
          "3082 715 GAME_BAR_RES_BUTTONS_FARMERS_FARMERS3 off"}},
        {"farmers with a Workshop",
         35,
         35000,
         0,
         0,
         1,
         {"3080 535 GAME_BAR_RES_BUTTONS_FARMERS_FARMERS1_DISCOUNT on",
          "3081 625 GAME_BAR_RES_BUTTONS_FARMERS_FARMERS2_DISCOUNT on",
          "3082 715 GAME_BAR_RES_BUTTONS_FARMERS_FARMERS3_DISCOUNT on"}},
        {"a sick farmer", 35, 1000, 2, 1, 0, {"3084 625 GAME_BAR_RES_BUTTONS_FARMERS_HEAL on"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        if (c.nWorkshop == 1)
            Build(HOUSEMODEL_WORKSHOP);
        else if (c.nWorkshop == 2)
            Constructing(HOUSEMODEL_WORKSHOP);
        g_Player.m_nMoney = c.nMoney;
        // Only the counts of the menu's own kind are set. The sick workers of an earlier case are
        // not reset here when the farmer cases begin, so those also show that one kind's illness
        // does not block the other's menu.
        bool bWorkers = c.nMenu == 2;
        (bWorkers ? g_Player.m_nTotalWorkers : g_Player.m_nTotalFarmers) = c.nTotal;
        (bWorkers ? g_Player.m_nSickWorkers : g_Player.m_nSickFarmers) = c.nSick;
        ASSERT_TRUE(Open(c.nMenu));
        EXPECT_EQ(c.rows, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuResTest, MaterialsRow)
{
    struct Case
    {
        const char* name;
        int nMoney;
        int nLevel;
        // A model owned (0 none).
        int nModel;
        // One word for each of the six lots, in the order of the buttons.
        const char* states;
    };
    // The third lot costs 40000, so 39999 leaves two. With a Quarry or a Recycling Center it costs
    // 20000, and the same three are on for half the money. On level 1 money does not help: the
    // later five stay off even with 1000000.
    const Case cases[] = {
        {"money for all", 1000000, 5, 0, "on on on on on on"},
        {"money at the third", 40000, 5, 0, "on on on off off off"},
        {"one below the third", 39999, 5, 0, "on on off off off off"},
        {"tutorial level: the first alone", 1000000, 1, 0, "on off off off off off"},
        {"a Quarry", 20000, 5, HOUSEMODEL_QUARRY, "on on on off off off"},
        {"a Recycling Center", 20000, 5, HOUSEMODEL_RECYCLING, "on on on off off off"},
    };
    // Six columns, 84 apart.
    const int xs[] = {419, 503, 587, 671, 755, 839};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        if (c.nModel)
            Build(c.nModel);
        // Set in each pass, because the tutorial case would otherwise leave level 1 behind for the
        // two after it.
        g_LevelMgr.SetLevel(c.nLevel, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        g_Player.m_nMoney = c.nMoney;
        ASSERT_TRUE(Open(3));
        Rows want;
        std::istringstream states(c.states);
        for (int i = 0; i < 6; ++i)
        {
            std::string s;
            states >> s;
            // For i = 2 this gives "3015 587 GAME_BAR_RES_BUTTONS_MATERIALS_MAT3 on", and with an
            // owned Quarry the name ends in _DISCOUNT. The suffix is on all six buttons, disabled
            // ones included.
            want.push_back(std::to_string(3013 + i) + " " + std::to_string(xs[i]) +
                           " GAME_BAR_RES_BUTTONS_MATERIALS_MAT" + std::to_string(i + 1) +
                           (c.nModel ? "_DISCOUNT " : " ") + s);
        }
        EXPECT_EQ(want, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuResTest, PurchasesPayAndSwitchToTheirProgress)
{
    struct Case
    {
        int nMenu, nCommand;
        const char* queued;
        int nPaid;
        // A pointer to the player's own query, so that one loop can ask each purchase whether it
        // is running.
        bool (CPlayer::*pRunning)() const;
    };
    // Two workers cost 90000, less than twice the 50000 of one, and three farmers 70000, less than
    // three times 30000. A price worked out from the single one would fail here.
    const Case cases[] = {
        {2, 3010, "45223 6", 90000, &CPlayer::IsGettingWorkers},
        {35, 3082, "45223 36", 70000, &CPlayer::IsGettingFarmers},
        {3, 3018, "45223 7", 250000, &CPlayer::IsGettingMaterials},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nCommand);
        // Also ends the purchase of the case before, so that just the one bought in this pass can
        // be running.
        g_Player.Init();
        g_Player.m_nMoney = 1000000;
        ASSERT_TRUE(Open(c.nMenu));
        // A click on the real button, so the button has to be enabled and lead to the right
        // command.
        Click(c.nCommand);
        EXPECT_EQ(Rows{c.queued}, Queued());
        EXPECT_EQ(1000000 - c.nPaid, g_Player.GetMoney());
        EXPECT_TRUE((g_Player.*c.pRunning)());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Healing one of two sick workers.
    g_Player.Init();
    g_Player.m_nMoney = 1000;
    g_Player.m_nTotalWorkers = 4;
    // Two are sick and the money covers one heal exactly. The purchase must treat one worker,
    // leave 0 and not go below it.
    g_Player.m_nSickWorkers = 2;
    ASSERT_TRUE(Open(2));
    Click(3090);
    EXPECT_EQ(Rows{"45223 40"}, Queued());
    EXPECT_EQ(0, g_Player.GetMoney());
    EXPECT_TRUE(g_Player.IsHealingWorkers());
    EXPECT_EQ(1, g_Player.HealWorkersResGet().GetAmount());
    g_Bar.SetMenu(BARMENU_NONE, false);
    // A fresh player, as the workers' heal from above is still running on the old one.
    g_Player.Init();
    g_Player.m_nMoney = 1000;
    g_Player.m_nTotalFarmers = 1;
    g_Player.m_nSickFarmers = 1;
    ASSERT_TRUE(Open(35));
    Click(3084);
    EXPECT_EQ(Rows{"45223 37"}, Queued());
    EXPECT_TRUE(g_Player.IsHealingFarmers());
}

// A command posted past a button that would be disabled (or absent) buys
// nothing and stays with the menu.
TEST_F(BarMenuResTest, RefusedCommandsChangeNothing)
{
    struct Case
    {
        const char* name;
        int nMenu, nCommand;
        int nMoney, nLevel, nSickWorkers;
    };
    // Each case fails on one condition while the rest would allow it: 49999 is one short of the
    // 50000, and the others have 1000000 but a sick worker, nobody to heal, or a tutorial level
    // that sells the first lot alone.
    const Case cases[] = {
        {"money one below", 2, 3009, 49999, 5, 0},
        {"hiring while a worker is sick", 2, 3009, 1000000, 5, 1},
        {"healing nobody", 2, 3090, 1000000, 5, 0},
        {"a second materials lot on a tutorial level", 3, 3014, 1000000, 1, 0},
        {"a farmer heal with nobody sick", 35, 3084, 1000000, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Player.Init();
        g_Player.m_nMoney = c.nMoney;
        // Two workers in each case, so that the one sick worker is among those the player has.
        g_Player.m_nTotalWorkers = 2;
        g_Player.m_nSickWorkers = c.nSickWorkers;
        g_LevelMgr.SetLevel(c.nLevel, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        ASSERT_TRUE(Open(c.nMenu));
        // Refused but handled. A false result would hand the menu's own command on to other
        // handlers.
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        EXPECT_TRUE(Queued().empty());
        EXPECT_EQ(c.nMoney, g_Player.GetMoney());
        EXPECT_FALSE(g_Player.IsGettingWorkers() || g_Player.IsHealingWorkers() ||
                     g_Player.IsGettingMaterials() || g_Player.IsHealingFarmers());
        EXPECT_EQ(c.nMenu, g_Bar.GetCurMenuType());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Another menu's command goes on to other handlers.
    ASSERT_TRUE(Open(2));
    // 3013 is the first materials button. The workers menu is asked directly so that nothing else
    // can answer for it.
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3013));
}

TEST_F(BarMenuResTest, DisabledClicksHaveTheForemanSayWhy)
{
    struct Case
    {
        const char* name;
        int nMenu, nCommand, nLevel;
        bool bScript;
        Rows talks;
    };
    // The first materials lot is sold on the tutorial level too, so its reason there is the money.
    // The later lots name the tutorial as the reason, although money is short as well.
    const Case cases[] = {
        {"workers", 2, 3011, 5, false, {"Worker_CantBuyWorkers"}},
        {"farmers", 35, 3080, 5, false, {"Worker_CantBuyFarmers"}},
        {"materials", 3, 3014, 5, false, {"Worker_CantBuyMaterials"}},
        {"the first materials on a tutorial level", 3, 3013, 1, false, {"Worker_CantBuyMaterials"}},
        {"later materials on a tutorial level",
         3,
         3018,
         1,
         false,
         {"Worker_CantBuyMaterialsOnTutorial"}},
        {"a tutorial script runs", 3, 3018, 1, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With no money the hire and materials buttons are all disabled, so each click reaches the
        // foreman.
        g_Player.m_nMoney = 0;
        g_LevelMgr.SetLevel(c.nLevel, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        if (c.bScript)
            Script(true);
        ASSERT_TRUE(Open(c.nMenu));
        Click(c.nCommand);
        EXPECT_EQ(c.talks, Talks());
        // Script mode outlasts the menu, so the case that turned it on turns it off again.
        if (c.bScript)
            Script(false);
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // While he talks he takes no other topic.
    g_LevelMgr.SetLevel(5, LEVELMODE_CAREER, LEVELTRACK_CAREER);
    // The loop left the player without money, so 3009 is disabled and its click would normally
    // give a topic.
    ASSERT_TRUE(Open(2));
    m_StandIns.advisor.m_bTalking = true;
    CVekGuiCtrl* p = m_Gui.GetControlFromID(3009);
    ASSERT_TRUE(p);
    // The click is made by hand at the button's centre, and its flag is cleared after the frame so
    // that no later frame takes it for another click.
    Press(p->GetCenterX(), p->GetCenterY());
    Frame();
    g_FrameInput.bRawLeftClick = false;
    EXPECT_TRUE(Talks().empty());
}

TEST_F(BarMenuResTest, PlatesFollowTheHoveredButton)
{
    struct Case
    {
        const char* name;
        int nMenu, nHover;
        int nMoney, nTotal, nSick;
        bool bWorkshop;
        Rows texts;
    };
    // An affordable and an unaffordable button have different keys, and one person has a key
    // without a number: text 5 for one worker, text 6 with a 3 for three. Three workers at half
    // price cost 60000, which the money meets exactly. Two cost 90000, so 50000 gives text 8. With
    // a Workshop the default paragraph gains a second key.
    const Case cases[] = {
        {"workers default",
         2,
         0,
         1000000,
         0,
         0,
         false,
         {"VIS_GENERAL_WORKERS", "VIS_WORKERS_1", "VIS_WORKERS_3"}},
        {"workers default, nothing affordable",
         2,
         0,
         0,
         0,
         0,
         true,
         {"VIS_GENERAL_WORKERS", "VIS_WORKERS_1 VIS_WORKERS_2", "VIS_WORKERS_4"}},
        {"one sick",
         2,
         0,
         1000000,
         3,
         1,
         false,
         {"VIS_GENERAL_WORKERS", "VIS_WORKERS_1", "VIS_WORKERS_13"}},
        {"three sick",
         2,
         0,
         1000000,
         3,
         3,
         false,
         {"VIS_GENERAL_WORKERS", "VIS_WORKERS_1", "VIS_WORKERS_14 3"}},
        {"one worker",
         2,
         3009,
         1000000,
         0,
         0,
         false,
         {"VIS_GENERAL_WORKERS", "VIS_BASE_1 $50,000", "VIS_WORKERS_5"}},
        {"two workers, unaffordable",
         2,
         3010,
         50000,
         0,
         0,
         false,
         {"VIS_GENERAL_WORKERS", "VIS_BASE_1 $90,000", "VIS_WORKERS_8 2"}},
        {"three workers at half price",
         2,
         3011,
         60000,
         0,
         0,
         true,
         {"VIS_GENERAL_WORKERS", "VIS_BASE_1 $60,000", "VIS_WORKERS_6 3"}},
        {"one farmer, unaffordable",
         35,
         3080,
         0,
         0,
         0,
         false,
         {"VIS_GENERAL_FARMERS", "VIS_BASE_1 $30,000", "VIS_FARMERS_7"}},
        {"heal",
         2,
         3090,
         1000,
         3,
         1,
         false,
         {"VIS_GENERAL_WORKERS", "VIS_BASE_1 $1,000", "VIS_WORKERS_15"}},
        {"heal, one below",
         35,
         3084,
         999,
         3,
         2,
         false,
         {"VIS_GENERAL_FARMERS", "VIS_BASE_1 $1,000", "VIS_FARMERS_17"}},
        {"materials default",
         3,
         0,
         10000,
         0,
         0,
         false,
         {"VIS_GENERAL_MATERIALS", "VIS_MATERIALS_1", "VIS_MATERIALS_3"}},
        {"materials, the lot of 5000",
         3,
         3018,
         250000,
         0,
         0,
         false,
         {"VIS_GENERAL_MATERIALS", "VIS_BASE_1 $250,000", "VIS_MATERIALS_5 5,000"}},
        {"materials unaffordable",
         3,
         3016,
         0,
         0,
         0,
         false,
         {"VIS_GENERAL_MATERIALS", "VIS_BASE_1 $75,000", "VIS_MATERIALS_6 1,000"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        if (c.bWorkshop)
            Build(HOUSEMODEL_WORKSHOP);
        g_Player.Init();
        g_Player.m_nMoney = c.nMoney;
        // Workers and farmers get the same counts, so a case need not say which of them its menu
        // reads.
        g_Player.m_nTotalWorkers = g_Player.m_nTotalFarmers = c.nTotal;
        g_Player.m_nSickWorkers = g_Player.m_nSickFarmers = c.nSick;
        ASSERT_TRUE(Open(c.nMenu));
        if (c.nHover)
            Hover(c.nHover);
        // The whole list is compared, so a text too many fails as well as a wrong one.
        EXPECT_EQ(c.texts, Texts());
        // The cost line's icon says whether the money covers it.
        if (c.texts.size() == 3 && !c.texts[1].compare(0, 10, "VIS_BASE_1"))
        {
            // The cost is taken from the expected text and not kept twice in the table. From
            // "VIS_BASE_1 $90,000" the part after the key is read and everything but digits
            // skipped, which gives 90000.
            int nCost = 0;
            for (char ch : c.texts[1].substr(10))
                if (ch >= '0' && ch <= '9')
                    nCost = nCost * 10 + (ch - '0');
            // Having exactly the cost counts as enough: 60000 against 60000 gives frame 2, 999
            // against 1000 gives frame 3.
            bool bMet = c.nMoney >= nCost;
            EXPECT_NE("",
                      PlateLine(std::string("frame GAME_BAR_ICONS_MONEY ") + (bMet ? "2" : "3")));
        }
        EXPECT_NE("", PlateLine(std::string("frame GAME_BAR_MENUS_") +
                                (c.nMenu == 2    ? "WORKERS"
                                 : c.nMenu == 35 ? "FARMERS"
                                                 : "MATERIALS") +
                                " 1"));
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuResTest, ProgressMenusShowTheirPurchase)
{
    struct Case
    {
        int nMenu;
        // Gives the purchase record by reference, so the test can start and end the purchase on
        // the player's own record.
        CPlrResGet& (CPlayer::*pRecord)();
        int nAmount;
        int nSpriteID;
        const char* meterSet;
        const char* meter;
        Rows texts;
        const char* picture;
    };
    // Hiring and healing name one person without a number and several with it: VIS_WORKERS_HIRE_1
    // against VIS_WORKERS_HIRE_2 3. Materials have one key that carries the amount. Both heal
    // menus use sprite 40014 and the illness meter, and differ in their texts and picture.
    const Case cases[] = {
        {6,
         &CPlayer::GetWorkersResGet,
         1,
         40002,
         "GAME_BAR_METERS_WORKERS",
         "WORKERS",
         {"VIS_GENERAL_WORKERS", "VIS_WORKERS_HIRE_1"},
         "GAME_BAR_MENUS_WORKERS"},
        {6,
         &CPlayer::GetWorkersResGet,
         3,
         40002,
         "GAME_BAR_METERS_WORKERS",
         "WORKERS",
         {"VIS_GENERAL_WORKERS", "VIS_WORKERS_HIRE_2 3"},
         "GAME_BAR_MENUS_WORKERS"},
        {40,
         &CPlayer::HealWorkersResGet,
         2,
         40014,
         "GAME_BAR_METERS_ILLNESS",
         "ILLNESS",
         {"VIS_GENERAL_WORKERS", "VIS_WORKERS_HEAL_2 2"},
         "GAME_BAR_MENUS_WORKERS"},
        {7,
         &CPlayer::GetMaterialsResGet,
         5000,
         40003,
         "GAME_BAR_METERS_MATERIALS",
         "MATERIALS",
         {"VIS_GENERAL_MATERIALS", "VIS_MATERIALS_DELIVER_1 5,000"},
         "GAME_BAR_MENUS_MATERIALS"},
        {36,
         &CPlayer::GetFarmersResGet,
         2,
         40013,
         "GAME_BAR_METERS_FARMERS",
         "FARMERS",
         {"VIS_GENERAL_FARMERS", "VIS_FARMERS_HIRE_2 2"},
         "GAME_BAR_MENUS_FARMERS"},
        {37,
         &CPlayer::HealFarmersResGet,
         1,
         40014,
         "GAME_BAR_METERS_ILLNESS",
         "ILLNESS",
         {"VIS_GENERAL_FARMERS", "VIS_FARMERS_HEAL_1"},
         "GAME_BAR_MENUS_FARMERS"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMenu);
        g_Player.Init();
        CPlrResGet& record = (g_Player.*c.pRecord)();
        // Starts the purchase on the record itself, without a price or a purchase menu, so the
        // progress menu is tested alone.
        record.Init(c.nAmount, 5000);
        ASSERT_TRUE(Open(c.nMenu));
        EXPECT_EQ(c.texts, Texts());
        EXPECT_NE("", PlateLine(std::string("frame GAME_BAR_METERS_") + c.meter + " 2"));
        EXPECT_NE("", PlateLine(std::string("frame ") + c.picture + " 1 at (64,63)"));
        // A running purchase offers nothing to click.
        EXPECT_TRUE(Buttons().empty());
        CSprite* pMeter = g_Kel.GetDynamicMgr()->GetSpriteFromID(c.nSpriteID);
        ASSERT_TRUE(pMeter);
        // The place is the same for each menu in the table, although the sprite and its images
        // differ.
        EXPECT_EQ(635, pMeter->GetX());
        EXPECT_EQ(715, pMeter->GetY());
        EXPECT_EQ(100, pMeter->GetZ());
        ASSERT_TRUE(pMeter->GetImageSet());
        EXPECT_EQ(std::string(c.meterSet), pMeter->GetImageSet()->GetName());
        ASSERT_TRUE(pMeter->GetLogic());
        // The addresses are compared: the meter must hold the player's own record and not a copy.
        // The record has to live as long as the sprite's logic keeps the pointer.
        EXPECT_EQ(&record, pMeter->GetLogic()->m_pData1);
        // Running, it stays; ended, it goes back to the purchase menu.
        Frame();
        EXPECT_TRUE(Queued().empty());
        // The purchase done, the plate drawn again before the menu goes
        // still names what was bought, never "Healing 0 workers".
        record.Clear();
        g_Bar.OnDataChange();
        Frame();
        EXPECT_EQ(c.texts, Texts());
        // The way back depends on the kind and not on whether it was a purchase or a heal: 6 and
        // 40 go to 2, 7 goes to 3, and 36 and 37 go to 35.
        EXPECT_EQ(Rows{"45223 " + std::to_string(c.nMenu == 6 || c.nMenu == 40 ? 2
                                                 : c.nMenu == 7                ? 3
                                                                               : 35)},
                  Queued());
        g_Bar.SetMenu(BARMENU_NONE, false);
        // Closing the menu does not have to remove the sprite on the spot, so the objects are
        // updated once before the lookup. It must be gone by then: the two heal menus share an id,
        // and a sprite left over could be taken for the next menu's.
        g_Kel.UpdateObjects(1);
        EXPECT_EQ(nullptr, g_Kel.GetDynamicMgr()->GetSpriteFromID(c.nSpriteID));
    }
}

} // namespace
