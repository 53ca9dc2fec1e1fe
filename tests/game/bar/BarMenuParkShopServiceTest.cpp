// The park, shop and service menus over the town: the buttons by state,
// owner and workers; the commands (a demolition without workers leaves the
// shop's profit job running); the foreman's topics; the plate keys per
// hovered button and the description's line; the profit meter hidden on the
// demolish and assign plates, the Marketplace's interest meter left as made.
#include <gtest/gtest.h>

#include "game/bar/menus/BarMenuBuilding.h"
#include "game/bar/menus/BarMenuParkShopService.h"
#include "game/core/GameConfig.h"
#include "game/town/House.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/KelDefs.h"
#include "kel32/Sprite.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Short names for the tables below. The park and shop models come in pairs so that a table can use
// more than one of each type.
const int kPlayPark = HOUSEMODEL_KIDPARK, kAbbey = HOUSEMODEL_ABBEY, kCoffee = HOUSEMODEL_COFFEE,
          kCafe = HOUSEMODEL_CAFE;
// kModel10 is the service whose plate is expected to have no description line at all.
const int kModel10 = HOUSEMODEL_CCNCHANCEOFFICE, kWell = HOUSEMODEL_WELL;

class BarMenuParkShopServiceTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        Funds(10000000, 50, 100000);
    }
    // A structure of the model, owner and state, selected; a shop of the
    // player's not wanting help and a Marketplace run their continuous jobs.
    CMapPlot& Structure(int nModel, int nState = 0, int nOwner = OWNER_PLAYER)
    {
        // Build places the structure, and it is selected at once because the menus read the
        // selected plot. The caller gets a reference to the plot on the map, so it can look at the
        // job and state after a command.
        CMapPlot& p = Build(nModel, nOwner);
        g_MapMgr.SetSelectedPlot(&p);
        // Continuous jobs are started just for the player's structures, and not over a job that
        // Build may have left running.
        if (nOwner == OWNER_PLAYER && !p.IsJobInProgress())
        {
            // A shop that wants help gets no profit job. The tests of the money meter depend on
            // this: such a shop hides it from the start.
            if (CHouse::GetType(nModel) == HOUSETYPE_SHOP && nState != PLOTSTATE_HELPWANTED)
            {
                EXPECT_TRUE(p.StartProfitJob());
            }
            if (nModel == HOUSEMODEL_MARKETPLACE)
            {
                EXPECT_TRUE(p.StartInterestJob());
            }
        }
        // The state is set last, so the menu sees the case's state whatever starting a job did to
        // it.
        p.SetStateSpecial(nState);
        return p;
    }
    static int MenuOf(int nModel)
    {
        // Goes by the type the game gives the model, so a table need only name the model. Anything
        // that is neither park nor shop ends up at 29, so pass service models only for that menu.
        switch (CHouse::GetType(nModel))
        {
        case HOUSETYPE_PARK: return 27;
        case HOUSETYPE_SHOP: return 28;
        default: return 29;
        }
    }
    // Gives null when the bar has made no such sprite; the meter test uses that to tell that a
    // menu has none.
    static CSprite* Meter(int nID) { return g_Kel.GetDynamicMgr()->GetSpriteFromID(nID); }
    static bool Hidden(int nID)
    {
        // A sprite that does not exist counts as not hidden. A false result therefore proves a
        // visible meter only where the test has also checked that Meter finds one.
        CSprite* p = Meter(nID);
        return p && (p->GetDrawFlags() & DRAWFLAG_HIDDEN) != 0;
    }
};

TEST_F(BarMenuParkShopServiceTest, TheModelsBelongToTheirMenus)
{
    // The other tests pick the menu through GetType, so a model that moved to another type would
    // send them to the wrong menu. This test fails first and prints the model's number.
    for (int m : {23, 24, 25, 26, 33, 34, 35, 36})
        EXPECT_EQ(HOUSETYPE_PARK, CHouse::GetType(m)) << m;
    for (int m : {27, 28, 29, 30})
        EXPECT_EQ(HOUSETYPE_SHOP, CHouse::GetType(m)) << m;
    for (int m : {10, 12, 18, 31, 32, 41, 44})
        EXPECT_EQ(HOUSETYPE_SERVICE, CHouse::GetType(m)) << m;
}

TEST_F(BarMenuParkShopServiceTest, ButtonsByStateOwnerAndWorkers)
{
    struct Case
    {
        const char* name;
        int nModel, nState, nOwner, nWorkers;
        Rows rows;
    };
    // A single button stands at 625. With a second one the pair moves to 583 and 667, 42 to either
    // side. Without workers both are made but disabled. A state that belongs to another type adds
    // nothing: a shop marked PLOTSTATE_PARKDIRTY keeps its single button. The town's Well cannot
    // be demolished although there are 50 workers.
    const Case cases[] = {
        {"park", kPlayPark, 0, OWNER_PLAYER, 50, {"3701 625 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"dirty park",
         kPlayPark,
         PLOTSTATE_PARKDIRTY,
         OWNER_PLAYER,
         50,
         {"3702 583 GAME_BAR_BUTTONS_CLEAN on", "3701 667 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"dirty park, no workers",
         kAbbey,
         PLOTSTATE_PARKDIRTY,
         OWNER_PLAYER,
         0,
         {"3702 583 GAME_BAR_BUTTONS_CLEAN off", "3701 667 GAME_BAR_BUTTONS_DEMOLISH off"}},
        {"shop with its profit job",
         kCoffee,
         0,
         OWNER_PLAYER,
         50,
         {"3801 625 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"shop wanting help",
         kCafe,
         PLOTSTATE_HELPWANTED,
         OWNER_PLAYER,
         50,
         {"3802 583 GAME_BAR_BUTTONS_ASSIGN on", "3801 667 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"shop wanting help, no worker",
         kCafe,
         PLOTSTATE_HELPWANTED,
         OWNER_PLAYER,
         0,
         {"3802 583 GAME_BAR_BUTTONS_ASSIGN off", "3801 667 GAME_BAR_BUTTONS_DEMOLISH off"}},
        {"a park's state on a shop",
         kCoffee,
         PLOTSTATE_PARKDIRTY,
         OWNER_PLAYER,
         50,
         {"3801 625 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"Marketplace",
         HOUSEMODEL_MARKETPLACE,
         0,
         OWNER_PLAYER,
         50,
         {"4001 625 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"the town's Well", kWell, 0, 0, 50, {"4001 625 GAME_BAR_BUTTONS_DEMOLISH off"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        // Has to come before Open, since the buttons are made on or off from the workers the
        // player has at that time.
        g_Player.m_nTotalWorkers = c.nWorkers;
        Structure(c.nModel, c.nState, c.nOwner);
        ASSERT_TRUE(Open(MenuOf(c.nModel)));
        EXPECT_EQ(c.rows, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuParkShopServiceTest, CommandsStartTheirJobs)
{
    // Commands are sent straight to the bar and not clicked, so that they also reach a menu whose
    // button would be disabled or absent.
    struct Case
    {
        const char* name;
        int nModel, nState, nWorkers, nCommand;
        // The job after the command, the queued switch.
        int nJob;
        Rows queued;
    };
    // A job that starts queues menu 16. A refusal queues the structure's own menu again, 27, 28 or
    // 29, and leaves the job as it was: the coffee shop without workers still has JOBTYPE_PROFIT
    // and the Marketplace JOBTYPE_INTEREST. The clean park has no job before or after, hence the
    // 0.
    const Case cases[] = {
        {"clean", kPlayPark, PLOTSTATE_PARKDIRTY, 50, 3702, JOBTYPE_CLEAN, {"45223 16"}},
        {"demolish a park", kPlayPark, 0, 50, 3701, JOBTYPE_DEMOLISH, {"45223 16"}},
        {"assign", kCafe, PLOTSTATE_HELPWANTED, 50, 3802, JOBTYPE_ASSIGN, {"45223 16"}},
        {"demolish a shop", kCoffee, 0, 50, 3801, JOBTYPE_DEMOLISH, {"45223 16"}},
        {"a shop's demolition without workers", kCoffee, 0, 0, 3801, JOBTYPE_PROFIT, {"45223 28"}},
        {"demolish the Marketplace",
         HOUSEMODEL_MARKETPLACE,
         0,
         50,
         4001,
         JOBTYPE_DEMOLISH,
         {"45223 16"}},
        {"the Marketplace without workers",
         HOUSEMODEL_MARKETPLACE,
         0,
         0,
         4001,
         JOBTYPE_INTEREST,
         {"45223 29"}},
        {"clean posted to a clean park", kPlayPark, 0, 50, 3702, 0, {"45223 27"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        g_Player.m_nTotalWorkers = c.nWorkers;
        CMapPlot& p = Structure(c.nModel, c.nState);
        // Read after the structure is built, so the comparison below shows that the command itself
        // takes no money, whether it starts a job or is refused.
        int nMoney = g_Player.GetMoney();
        ASSERT_TRUE(Open(MenuOf(c.nModel)));
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        // The job type is asked for only while a job runs; 0 stands for none in the table.
        EXPECT_EQ(c.nJob, p.IsJobInProgress() ? p.GetJobType() : 0);
        EXPECT_EQ(c.queued, Queued());
        EXPECT_EQ(nMoney, g_Player.GetMoney());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Another menu's ids are not theirs.
    g_MapMgr.Term();
    Structure(kPlayPark);
    ASSERT_TRUE(Open(27));
    // 3801 and 3802 are the shop's demolish and assign. With the park menu open they must come
    // back as not handled, so that they cannot start a job on the park.
    EXPECT_FALSE(g_Bar.OnCommand(3802));
    EXPECT_FALSE(g_Bar.OnCommand(3801));
}

TEST_F(BarMenuParkShopServiceTest, DisabledClicksAndTheTutorial)
{
    struct Case
    {
        int nModel, nState, nButton;
        const char* talk;
    };
    // No worker: the foreman names what every one of these lacks.
    const Case cases[] = {
        {kPlayPark, PLOTSTATE_PARKDIRTY, 3702, "Worker_ShortOfWorkers"},
        {kPlayPark, 0, 3701, "Worker_ShortOfWorkers"},
        {kCafe, PLOTSTATE_HELPWANTED, 3802, "Worker_ShortOfWorkers"},
        {kCoffee, 0, 3801, "Worker_ShortOfWorkers"},
        {kWell, 0, 4001, "Worker_ShortOfWorkers"},
    };
    // Set once for the whole loop, as every case here wants the shortage.
    g_Player.m_nTotalWorkers = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nButton);
        g_MapMgr.Term();
        Structure(c.nModel, c.nState);
        ASSERT_TRUE(Open(MenuOf(c.nModel)));
        // A real click on a disabled button goes to the foreman and not to the command, which is
        // why talks are checked and not the queue.
        Click(c.nButton);
        EXPECT_EQ(Rows{c.talk}, Talks());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    g_MapMgr.Term();
    // The same click on the same kind of dirty park as in the first case, with the tutorial script
    // as the one difference. It is turned off again at the end because it would silence the tests
    // that follow.
    Script(true);
    Structure(kPlayPark, PLOTSTATE_PARKDIRTY);
    ASSERT_TRUE(Open(27));
    Click(3702);
    EXPECT_TRUE(Talks().empty());
    Script(false);
}

TEST_F(BarMenuParkShopServiceTest, PlateKeyPerHoveredButton)
{
    struct Case
    {
        const char* name;
        int nModel, nState, nOwner, nWorkers, nHover;
        const char* last;
        // A text of the plate and its line (0: not on the plate).
        const char* line;
        int nLine;
    };
    // The button text changes with the means: assigning is text 5 with workers and text 6 without.
    // The line number tells where a second text stands. It is 0 where that text must be absent, as
    // with VIS_BASE_2 on the town's park, or the cafe's description, which gives way to
    // VIS_SHOP_23 while it wants help.
    const Case cases[] = {
        {"park default", kPlayPark, 0, OWNER_PLAYER, 50, 0, "VIS_PARK_1", "VIS_PARK_DESC_KID", 3},
        {"park value", kAbbey, 0, OWNER_PLAYER, 50, 0, "VIS_PARK_1", "VIS_PARK_20", 1},
        {"park clean", kPlayPark, PLOTSTATE_PARKDIRTY, OWNER_PLAYER, 50, 3702, "VIS_PARK_5",
         "VIS_BASE_2", 2},
        {"park clean, workers short", kPlayPark, PLOTSTATE_PARKDIRTY, OWNER_PLAYER, 0, 3702,
         "VIS_PARK_6", "VIS_PARK_21", 1},
        {"park demolish", kPlayPark, 0, OWNER_PLAYER, 50, 3701, "VIS_PARK_3", "VIS_BASE_2", 2},
        {"town's park demolish", kPlayPark, 0, 0, 50, 3701, "VIS_PARK_3", "VIS_BASE_2", 0},
        {"shop default", kCoffee, 0, OWNER_PLAYER, 50, 0, "VIS_SHOP_1", "VIS_SHOP_DESC_COFFEE", 2},
        {"shop wanting help", kCafe, PLOTSTATE_HELPWANTED, OWNER_PLAYER, 50, 0, "VIS_SHOP_1",
         "VIS_SHOP_23", 3},
        {"no description while wanting help", kCafe, PLOTSTATE_HELPWANTED, OWNER_PLAYER, 50, 0,
         "VIS_SHOP_1", "VIS_SHOP_DESC_CAFE", 0},
        {"shop assign", kCafe, PLOTSTATE_HELPWANTED, OWNER_PLAYER, 50, 3802, "VIS_SHOP_5",
         "VIS_BASE_2", 2},
        {"shop assign, no worker", kCafe, PLOTSTATE_HELPWANTED, OWNER_PLAYER, 0, 3802, "VIS_SHOP_6",
         "VIS_SHOP_21", 1},
        {"shop demolish, workers short", kCoffee, 0, OWNER_PLAYER, 0, 3801, "VIS_SHOP_2",
         "VIS_BASE_2", 2},
        {"Marketplace", HOUSEMODEL_MARKETPLACE, 0, OWNER_PLAYER, 50, 0, "VIS_SERVICE_1",
         "VIS_SERVICE_DESC_MARKETPLACE", 2},
        {"model 10 without description", kModel10, 0, OWNER_PLAYER, 50, 0, "VIS_SERVICE_1",
         "VIS_SERVICE_DESC", 0},
        {"service demolish", kWell, 0, OWNER_PLAYER, 50, 4001, "VIS_SERVICE_3", "VIS_SERVICE_21",
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        g_Player.m_nTotalWorkers = c.nWorkers;
        Structure(c.nModel, c.nState, c.nOwner);
        ASSERT_TRUE(Open(MenuOf(c.nModel)));
        if (c.nHover)
            Hover(c.nHover);
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        // Only the key is compared: the text is cut at its first space, which drops any amount
        // behind it. A text without a space is kept whole, because find then gives npos.
        EXPECT_EQ(c.last, t.back().substr(0, t.back().find(' ')));
        // TopOf gives -1 for a text that is not on the plate, and the table's 0 is turned into
        // that. Otherwise the text must start exactly at the top of its line.
        EXPECT_EQ(c.nLine ? LineTop(c.nLine) : -1, TopOf(c.line));
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

// Shops and services ask for a wider description than parks; every one
// still ends left of the navy button panel (its edge at column 289).
TEST_F(BarMenuParkShopServiceTest, DescriptionsEndLeftOfThePanel)
{
    // One model for each of the three menus, as each menu asks for its own width.
    const int models[] = {kPlayPark, kCoffee, kWell};
    for (int model : models)
    {
        g_MapMgr.Term();
        Structure(model);
        ASSERT_TRUE(Open(MenuOf(model)));
        // Found by the part that the three description keys share, so the same search serves
        // VIS_PARK_DESC_, VIS_SHOP_DESC_ and VIS_SERVICE_DESC_.
        std::string l = PlateLine("_DESC_");
        long a = 0, b = 0, c = 0;
        // The plate line starts with the rectangle as text: left, top, then right. All three
        // numbers have to be read, or c would keep its 0 and pass the comparison below for
        // nothing.
        ASSERT_EQ(3, std::sscanf(l.c_str(), "text (%ld,%ld)-(%ld,", &a, &b, &c)) << l;
        EXPECT_LT(c, 289) << model << ": " << l;
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuParkShopServiceTest, MetersOfShopsAndTheMarketplace)
{
    Structure(kCoffee);
    ASSERT_TRUE(Open(28));
    // Makes sure that the meter exists, since Hidden would also give false for a sprite that was
    // never made.
    ASSERT_TRUE(Meter(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    // The meter is two sprites, fill and back, and both have to go and come back together.
    // Checking one alone would miss a half drawn meter.
    Hover(3801);
    EXPECT_TRUE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_TRUE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    // Moving the cursor is not enough by itself; the frame lets the menu notice that the button is
    // no longer hovered and show the meter again.
    Cursor(0, 0);
    Frame();
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    g_Bar.SetMenu(BARMENU_NONE, false);

    // A shop wanting help hides it on its default plate too.
    g_MapMgr.Term();
    Structure(kCafe, PLOTSTATE_HELPWANTED);
    ASSERT_TRUE(Open(28));
    // True here proves both that the sprite was made and that it is hidden.
    EXPECT_TRUE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    g_Bar.SetMenu(BARMENU_NONE, false);

    // The Marketplace's stays as made on both plates; a Well and a park
    // have none.
    g_MapMgr.Term();
    Structure(HOUSEMODEL_MARKETPLACE);
    ASSERT_TRUE(Open(29));
    EXPECT_TRUE(Meter(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    // The same hover that hides a shop's meter changes nothing here, so code shared by the two
    // menus must keep them apart.
    Hover(4001);
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    g_Bar.SetMenu(BARMENU_NONE, false);
    // Sprites flagged for removal can stay in the manager for a while after their menu has closed.
    // They are cleared out here so that the lookups below cannot find the Marketplace's meter.
    g_Kel.GetDynamicMgr()->RemoveAllFlagged();
    for (int m : {kWell, kPlayPark})
    {
        g_MapMgr.Term();
        Structure(m);
        ASSERT_TRUE(Open(MenuOf(m)));
        EXPECT_FALSE(Meter(BARMENU_MONEYMETER_FILL_ID)) << m;
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

} // namespace
