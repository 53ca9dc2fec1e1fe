// The town under the mouse: hit boxes, clicks and moves, selection, the bar
// menu of a plot, and the event and random pickers.
#include <set>

#include "game/town/MapMgr.h"
#include "tests/game/town/MapTestUtil.h"

// Checks how the town turns mouse points into plots and plots into a selection, a hover and a bar
// menu, and which plot the event and random pickers choose. Each test builds its town in the
// global g_MapMgr, so a plot's index follows the order of the At calls. Effects outside the town,
// such as menus, posts, cues and loop fades, are read back as strings recorded by m_Services.
// Tests empty that record with TakeCalls just before the step they measure, or strings from the
// set-up could satisfy the check.
class MapMgrSelectTest : public MapTest
{
protected:
    // Tests hold the returned references while they add further plots, so adding a plot must not
    // move the earlier ones. The check is an EXPECT because gtest's ASSERT macros need a function
    // that returns void.
    CMapPlot& At(int x, int y, int nModel, int nOwner = OWNER_PLAYER)
    {
        CMapPlot* p = g_MapMgr.AddPlot(x, y, 0);
        EXPECT_TRUE(p && g_MapMgr.InitPlotHouse(p, nModel, nOwner, false, false));
        return *p;
    }
    // Gives the index rather than the pointer, so tables can write a miss as -1.
    int Hit(int x, int y)
    {
        CMapPlot* p = g_MapMgr.GetPlotNearPoint(x, y);
        return p ? p->GetPlotIndex() : -1;
    }
};

// A Bungalow's picture is 84x84 drawn 26 below its map point: its box is
// that picture widened by 2 on each side; a sign raises it to 100 high, its
// centre 8 higher.
TEST_F(MapMgrSelectTest, HitBoxes)
{
    // For the plot at 200,300 the centre is 200,326 and the half size 42 + 2 = 44, so the edges
    // 244, 282 and 370 still hit and one pixel further misses. With a sign the centre is y 318 and
    // the half height 50 + 2 = 52: the top moves up to 266 while the bottom stays at 370.
    CMapPlot& a = At(200, 300, 1);
    At(400, 300, 1);
    struct Case
    {
        int nState, x, y, nHit;
    } cases[] = {
        {PLOTSTATE_NORMAL, 200, 326, 0},       {PLOTSTATE_NORMAL, 244, 326, 0},
        {PLOTSTATE_NORMAL, 245, 326, -1},      {PLOTSTATE_NORMAL, 200, 370, 0},
        {PLOTSTATE_NORMAL, 200, 371, -1},      {PLOTSTATE_NORMAL, 200, 282, 0},
        {PLOTSTATE_NORMAL, 200, 281, -1},      {PLOTSTATE_FORSALE, 200, 266, 0},
        {PLOTSTATE_FORSALE, 200, 265, -1},     {PLOTSTATE_FORSALE, 200, 370, 0},
        {PLOTSTATE_FORSALE, 200, 371, -1},     {PLOTSTATE_HARVESTREADY, 200, 266, 0},
        {PLOTSTATE_ROYALTYCHECK, 200, 266, 0}, {PLOTSTATE_SMOKING, 200, 266, -1},
        {PLOTSTATE_DAMAGED, 200, 266, 0},      {PLOTSTATE_NORMAL, 400, 326, 1},
    };
    for (const Case& c : cases)
    {
        // Only the first plot changes state. The last case hits the second one, which shows that
        // the search goes on past a plot that does not match.
        a.SetStateSpecial(c.nState);
        EXPECT_EQ(Hit(c.x, c.y), c.nHit) << c.nState << " at " << c.x << "," << c.y;
    }
}

TEST_F(MapMgrSelectTest, NearestCentreWinsAndTiesGoToTheLowerIndex)
{
    // The boxes overlap: index 0 covers x 296 to 384, indexes 1 and 2 both cover 256 to 344. All
    // three points lie in every box, so distance alone decides. At x 335 it is 5 against 35, at x
    // 300 it is 40 against 0.
    At(340, 200, 1);
    At(300, 200, 1);
    At(300, 200, 1);
    EXPECT_EQ(Hit(320, 226), 0); // 20 from all three: the lowest index
    EXPECT_EQ(Hit(335, 226), 0);
    EXPECT_EQ(Hit(300, 226), 1); // the same point twice
}

TEST_F(MapMgrSelectTest, AConstructionIsHitByTheModelBuilt)
{
    CMapPlot& lot = At(300, 300, HOUSEMODEL_LOT);
    // The same point before the job misses, so the later hit can only come from the job's model
    // and not from the lot's own size.
    EXPECT_EQ(Hit(300, 240), -1);
    ASSERT_TRUE(lot.GetJob()->Init(0, JOBTYPE_CONSTRUCT, 6, 0, 5000, 1, false));
    EXPECT_EQ(Hit(300, 240), 0); // a Palace, 142 high
}

TEST_F(MapMgrSelectTest, ClicksBelowTheBarLineAreTheBars)
{
    At(500, 560, 1); // its box reaches from 542 to 630
    m_Services.TakeCalls();
    // y 600 is inside the plot's box but already belongs to the bar, so the click is refused and
    // nothing is called. y 599 is the last row that selects.
    EXPECT_FALSE(g_MapMgr.OnLButtonDown(MK_LBUTTON, 500, 600));
    EXPECT_EQ(g_MapMgr.GetSelectedPlotIndex(), -1);
    EXPECT_TRUE(m_Services.TakeCalls().empty());
    EXPECT_TRUE(g_MapMgr.OnLButtonDown(MK_LBUTTON, 500, 599));
    EXPECT_EQ(g_MapMgr.GetSelectedPlotIndex(), 0);
    EXPECT_TRUE(Called("bar menu 13"));
    // Releasing the button is not handled even over a plot; the selection is made on the press.
    EXPECT_FALSE(g_MapMgr.OnLButtonUp(MK_LBUTTON, 500, 599));
}

TEST_F(MapMgrSelectTest, ClickBesidePlotsClearsOutsideTutorials)
{
    At(200, 300, 1);
    g_MapMgr.OnLButtonDown(MK_LBUTTON, 200, 326);
    m_Services.TakeCalls();
    // At level 2 a click on empty ground keeps the selection and calls nothing. At level 5 the
    // same click clears it and brings up menu 1. Both return false, as no plot was hit.
    g_LevelMgr.SetLevel(2, 0, 2);
    EXPECT_FALSE(g_MapMgr.OnLButtonDown(MK_LBUTTON, 700, 100));
    EXPECT_EQ(g_MapMgr.GetSelectedPlotIndex(), 0);
    EXPECT_TRUE(m_Services.TakeCalls().empty());
    g_LevelMgr.SetLevel(5, 0, 2);
    EXPECT_FALSE(g_MapMgr.OnLButtonDown(MK_LBUTTON, 700, 100));
    EXPECT_EQ(g_MapMgr.GetSelectedPlotIndex(), -1);
    EXPECT_TRUE(Called("bar menu 1"));
}

TEST_F(MapMgrSelectTest, NoSelectPlotsAndIgnoredMouse)
{
    CMapPlot& p = At(200, 300, 1);
    p.SetNoSelect();
    // The click counts as handled because a plot was hit, though that plot may not be selected.
    // The return value therefore does not tell whether the selection changed.
    EXPECT_TRUE(g_MapMgr.OnLButtonDown(MK_LBUTTON, 200, 326));
    EXPECT_EQ(g_MapMgr.GetSelectedPlotIndex(), -1);
    EXPECT_TRUE(g_MapMgr.OnMouseMove(0, 200, 326));
    EXPECT_EQ(g_MapMgr.GetHoverPlotIndex(), -1);
    p.ClearNoSelect();
    EXPECT_TRUE(g_MapMgr.OnMouseMove(0, 200, 326));
    EXPECT_EQ(g_MapMgr.GetHoverPlotIndex(), 0);
    // Moves know no bar line; ignored mouse events change nothing, but a
    // move off every plot clears the hover.
    g_MapMgr.SetIgnoreMouseEvents();
    EXPECT_FALSE(g_MapMgr.OnLButtonDown(MK_LBUTTON, 200, 326));
    EXPECT_EQ(g_MapMgr.GetSelectedPlotIndex(), -1);
    EXPECT_FALSE(g_MapMgr.OnMouseMove(0, 200, 326));
    EXPECT_EQ(g_MapMgr.GetHoverPlotIndex(), 0);
    EXPECT_FALSE(g_MapMgr.OnMouseMove(0, 900, 700));
    EXPECT_EQ(g_MapMgr.GetHoverPlotIndex(), -1);
}

TEST_F(MapMgrSelectTest, SelectingAWaitingCardOpensItOnce)
{
    struct Case
    {
        int nState;
        const char* pPost;
    } cases[] = {{PLOTSTATE_ROYALTYCHECK, "post 45254 0"},
                 {PLOTSTATE_CHANCE, "post 45247 0"},
                 {PLOTSTATE_COMMUNITYCHEST, "post 45264 0"}};
    CMapPlot& p = At(200, 300, 1);
    CMapPlot& other = At(400, 300, 1);
    for (const Case& c : cases)
    {
        p.SetStateSpecial(c.nState);
        m_Services.TakeCalls();
        g_MapMgr.SetSelectedPlot(&p);
        // Selecting the plot consumes the card: the state goes back to normal, so selecting it
        // again below posts nothing.
        EXPECT_EQ(p.GetState(), PLOTSTATE_NORMAL);
        std::vector<std::string> calls = m_Services.TakeCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), c.pPost), 1) << c.nState;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "cue HouseSounds_PlotSelected"), 1);
        g_MapMgr.SetSelectedPlot(&p);
        EXPECT_FALSE(Called(c.pPost));
        // Moves the selection away, so the next card meets a plot that is not yet selected. It
        // also leaves the selection that the final check expects to survive a stray plot and a
        // null.
        g_MapMgr.SetSelectedPlot(&other);
    }
    // A plot of no town is ignored.
    CMapPlot stray;
    g_MapMgr.SetSelectedPlot(&stray);
    g_MapMgr.SetSelectedPlot(nullptr);
    EXPECT_EQ(g_MapMgr.GetSelectedPlot(), &other);
}

TEST_F(MapMgrSelectTest, SelectionFadesTheJobLoops)
{
    CMapPlot& idle = At(200, 300, 1);
    CMapPlot& busy = At(400, 300, 1);
    ASSERT_TRUE(busy.GetJob()->Init(0, JOBTYPE_PAINT, 1, 0, 5000, 1, false));
    // Enters the paint sound among the loops of the services before any selection is made.
    // Selecting the plot with the paint job then asks for fade 100, and clearing the selection for
    // fade 40.
    m_Services.m_Loops.insert(CMapPlot::GetJobSound(JOBTYPE_PAINT));
    g_MapMgr.SetSelectedPlot(&idle);
    m_Services.TakeCalls();
    g_MapMgr.SetSelectedPlot(&busy);
    EXPECT_TRUE(
        Called(std::string("loop ") + CMapPlot::GetJobSound(JOBTYPE_PAINT) + " fade 100 500"));
    g_MapMgr.ClearSelectedPlot();
    EXPECT_TRUE(
        Called(std::string("loop ") + CMapPlot::GetJobSound(JOBTYPE_PAINT) + " fade 40 500"));
    EXPECT_EQ(g_MapMgr.GetSelectedPlot(), nullptr);
}

TEST_F(MapMgrSelectTest, BarMenuByHouseTypeAndState)
{
    // A job outranks the state and gives menu 16, except interest on model 7 and profit on model
    // 27, which keep the menu of their model. State 7 gives 18 on models 0, 1 and 37, but models
    // 10 and 42 keep their own 29 and 39. State 3 has no menu of its own and falls back to 13.
    struct Case
    {
        int nModel, nState, nJob, nMenu;
    } cases[] = {
        {0, 0, 0, 9},
        {0, 7, 0, 18},
        {0, 0, JOBTYPE_CONSTRUCT, 16},
        {1, 0, 0, 13},
        {1, 7, 0, 18},
        {1, 8, 0, 19},
        {1, 20, 0, 30},
        {1, 22, 0, 30},
        {1, 24, 0, 30},
        {1, 3, 0, 13},
        {1, 1, JOBTYPE_PAINT, 16},
        {8, 0, 0, 15},
        {8, 0, JOBTYPE_REPAIR, 16},
        {7, 0, JOBTYPE_INTEREST, 15},
        {27, 0, 0, 28},
        {27, 0, JOBTYPE_PROFIT, 28},
        {27, 0, JOBTYPE_ASSIGN, 16},
        {23, 0, 0, 27},
        {23, 0, JOBTYPE_CLEAN, 16},
        {10, 0, 0, 29},
        {10, 7, 0, 29},
        {37, 0, 0, 34},
        {37, 7, 0, 18},
        {37, 24, 0, 30},
        {42, 0, 0, 39},
        {42, 20, 0, 30},
        {42, 7, 0, 39},
        {42, 27, JOBTYPE_HARVEST, 16},
    };
    for (const Case& c : cases)
    {
        // Empties the town each round, so the new plot is index 0 again, the index given to the
        // job below.
        g_MapMgr.Term();
        CMapPlot& p = At(200, 300, c.nModel);
        p.SetStateSpecial(c.nState);
        if (c.nJob)
        {
            ASSERT_TRUE(p.GetJob()->Init(0, c.nJob, 1, 0, 30000, 1, false));
        }
        m_Services.TakeCalls();
        // Model 1 also exercises the deferred flag, which must appear in the recorded call.
        EXPECT_TRUE(g_MapMgr.SetBarMenuForPlot(&p, c.nModel == 1));
        std::string sWant =
            "bar menu " + std::to_string(c.nMenu) + (c.nModel == 1 ? " deferred" : "");
        EXPECT_TRUE(Called(sWant)) << c.nModel << " " << c.nState << " " << c.nJob;
    }
    EXPECT_FALSE(g_MapMgr.SetBarMenuForPlot(nullptr, false));
}

TEST_F(MapMgrSelectTest, DamagePickerTakesTheLongestOverrun)
{
    CMapPlot& a = At(100, 100, 1);
    CMapPlot& b = At(200, 100, 3);
    CMapPlot& c = At(300, 100, 2);
    CMapPlot& game = At(400, 100, 1, OWNER_PRIVATE);
    for (CMapPlot* p : {&a, &b, &c, &game})
        p->m_dwDamageInterval = 60000;
    // Overrun is the time beyond the interval: 4000 for a and 9000 for b. c has no time set here
    // and must report 0, not a wrapped unsigned difference. The private plot has the largest
    // overrun, 39000, and must still be passed over.
    a.m_dwDamageTime = 64000;
    b.m_dwDamageTime = 69000;
    game.m_dwDamageTime = 99000;
    EXPECT_EQ(a.GetDamageOverTime(), 4000u);
    EXPECT_EQ(c.GetDamageOverTime(), 0u);
    EXPECT_EQ(g_MapMgr.GetDamagePlotForPlayer(), &b);
    a.m_dwDamageTime = 69000;
    EXPECT_EQ(g_MapMgr.GetDamagePlotForPlayer(), &b); // equal: the higher model
    // An inspected house drops out, which leaves a with the same 9000. Once a is for sale too,
    // only c remains, and without an overrun it is not chosen.
    b.GetHouse()->SetInspected();
    EXPECT_EQ(g_MapMgr.GetDamagePlotForPlayer(), &a);
    a.SetStateSpecial(PLOTSTATE_FORSALE);
    EXPECT_EQ(g_MapMgr.GetDamagePlotForPlayer(), nullptr);
    // Forced: the longest time in state 0 when nobody is overrun.
    c.m_dwStateTime = 500;
    EXPECT_EQ(g_MapMgr.GetDamagePlotForPlayer_Force(), &c);
    // The argument is a minimum time in the state: c has 500, so 501 leaves no plot.
    EXPECT_EQ(g_MapMgr.GetDamagePlotForPlayer_ForceEx(501), nullptr);
}

TEST_F(MapMgrSelectTest, HarvestOfferAndMailPickers)
{
    CMapPlot& farm = At(100, 100, 42);
    CMapPlot& farm2 = At(200, 100, 43);
    farm.m_dwHarvestInterval = farm2.m_dwHarvestInterval = 45000;
    // The overruns are 12000 and 6000, a gap of 6000. The pick is repeated so that a random choice
    // of the second farm would show up.
    farm.m_dwHarvestTime = 45000 + 12000;
    farm2.m_dwHarvestTime = 45000 + 6000; // more than 5000 below: never chosen over the first
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(g_MapMgr.GetHarvestPlotForPlayer(), &farm);
    // A farm already waiting for its harvest is left out, so the smaller overrun now wins.
    farm.SetStateSpecial(PLOTSTATE_HARVESTREADY);
    EXPECT_EQ(g_MapMgr.GetHarvestPlotForPlayer(), &farm2);

    CMapPlot& a = At(300, 100, 1);
    CMapPlot& b = At(400, 100, 1);
    a.SetStateSpecial(PLOTSTATE_FORSALE);
    b.SetStateSpecial(PLOTSTATE_FORSALE);
    a.m_dwStateTime = b.m_dwStateTime = 7000;
    EXPECT_EQ(g_MapMgr.GetOfferPlotForPlayer(), &b); // equal: the later plot
    a.m_dwStateTime = 7001;
    EXPECT_EQ(g_MapMgr.GetOfferPlotForPlayer(), &a);

    a.SetStateSpecial(PLOTSTATE_NORMAL);
    b.SetStateSpecial(PLOTSTATE_NORMAL);
    // Both plots have waited exactly the 10000 asked for, so the limit is inclusive; 10001 rules
    // out both.
    a.m_dwStateTime = b.m_dwStateTime = 10000;
    g_MapMgr.SetSelectedPlotIndex(a.GetPlotIndex());
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(g_MapMgr.GetPlotToMail(10000), &b); // never the selected plot
    EXPECT_EQ(g_MapMgr.GetPlotToMail(10001), nullptr);
}

TEST_F(MapMgrSelectTest, RandomPickersDrawAmongTheMatches)
{
    At(100, 100, 1, OWNER_PRIVATE);
    At(200, 100, 3, OWNER_PRIVATE);
    At(300, 100, 1, OWNER_PRIVATE);
    At(400, 100, 0, OWNER_PRIVATE);
    At(500, 100, 1);
    // Collects the indexes drawn. With two or three matches, 200 even draws practically never miss
    // one, so the set shows both that each match can come up and that nothing else does.
    std::set<int> seen;
    for (int i = 0; i < 200; i++)
        seen.insert(g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, OWNER_PRIVATE, 1)->GetPlotIndex());
    EXPECT_EQ(seen, (std::set<int>{0, 2}));
    seen.clear();
    for (int i = 0; i < 200; i++)
        seen.insert(g_MapMgr.GetRandomUnownedPlot(true)->GetPlotIndex());
    // The empty lot, index 3, and the player's house, index 4, must not appear.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(g_MapMgr.GetRandomEmptyPlot()->GetPlotIndex(), 3);
    // No house was painted, so the picker has no candidates and must return null.
    EXPECT_EQ(g_MapMgr.GetRandomPaintedPlot(1, OWNER_PLAYER), nullptr);
    EXPECT_EQ(g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, OWNER_PLAYER)->GetPlotIndex(), 4);
    EXPECT_EQ(g_MapMgr.GetRandomPlotEx3(PLOTSTATE_NORMAL, OWNER_PRIVATE, HOUSETYPE_HOUSE, 1),
              nullptr);
}
