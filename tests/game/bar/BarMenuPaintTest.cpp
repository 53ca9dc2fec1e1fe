// The paint menu: the colour row with the current colour disabled and the
// foreman's word on it, the plates by hovered colour and owner, and every
// colour click handing back to the plot's own menu.
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuPaint.h"
#include "game/town/Player.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Colours count from 1 and this table from 0, so colour c is kColors[c - 1] and its button is 3410
// + c. Colour 5 is RED with button 3415. Colour 0 means unpainted and has no entry.
const char* const kColors[] = {"BROWN", "LIGHTBLUE", "PINK",  "ORANGE",
                               "RED",   "YELLOW",    "GREEN", "BLUE"};

class BarMenuPaintTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        // Plenty of everything, so that a case can be held back by its workers alone, which the
        // tests set to 0 where they want a shortage.
        Funds(100000, 50, 100000);
    }
    // A house of the owner painted so, selected.
    CMapPlot& House(int nColor, int nOwner = OWNER_PLAYER)
    {
        CMapPlot& p = Build(1, nOwner);
        p.GetHouse()->SetPaintColor(nColor);
        g_MapMgr.SetSelectedPlot(&p);
        return p;
    }
};

TEST_F(BarMenuPaintTest, RowDisablesTheCurrentColour)
{
    // An unpainted house leaves all eight buttons on, 5 turns off one in the middle and 8 the last
    // one, which catches an index that is off by one at the end.
    for (int nColor : {0, 5, 8})
    {
        SCOPED_TRACE(nColor);
        g_MapMgr.Term();
        House(nColor);
        ASSERT_TRUE(Open(20));
        Rows want;
        // The buttons stand 70 apart from column 345: colour 5 lies at 345 + 70 * 4 = 625 and
        // colour 8 at 835. The back button takes the next step, 905.
        for (int c = 1; c <= 8; ++c)
            want.push_back(std::to_string(3410 + c) + " " + std::to_string(345 + 70 * (c - 1)) +
                           " GAME_BAR_BUTTONS_PAINTCOLORS_COLOR" + kColors[c - 1] +
                           (c == nColor ? " off" : " on"));
        want.push_back("3354 905 GAME_BAR_BUTTONS_BACK on");
        EXPECT_EQ(want, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // The painted colour's button: the foreman's word, silent in a script.
    House(5);
    ASSERT_TRUE(Open(20));
    Click(3415);
    // Reading the talks also empties them, so the check after the second click sees what that
    // click alone added.
    EXPECT_EQ(Rows{"Worker_AlreadyPaintedThatColor"}, Talks());
    Script(true);
    Click(3415);
    EXPECT_TRUE(Talks().empty());
    Script(false);
}

TEST_F(BarMenuPaintTest, PlatesByHoveredColourAndOwner)
{
    struct Case
    {
        const char* name;
        int nOwner, nColor, nHover;
        bool bShort;
        // The button text; the workers' line icon frame ("" none).
        const char* last;
        const char* workers;
    };
    // Hovering the current colour picks text 6, another colour text 7, both with the colour's
    // name. The workers icon has frame 2 with 50 workers and frame 3 with none. A house the town
    // owns has no workers line, though the colour is still named.
    const Case cases[] = {
        {"default", OWNER_PLAYER, 0, 0, false, "VIS_PAINT_8", ""},
        {"back", OWNER_PLAYER, 0, 3354, false, "VIS_CONSTRUCT_HOUSE_9", ""},
        {"another colour", OWNER_PLAYER, 5, 3412, false, "VIS_PAINT_7 vis_color_lightblue",
         "frame GAME_BAR_ICONS_WORKERS 2"},
        {"the current colour", OWNER_PLAYER, 5, 3415, false, "VIS_PAINT_6 vis_color_red",
         "frame GAME_BAR_ICONS_WORKERS 2"},
        {"short of workers", OWNER_PLAYER, 0, 3411, true, "VIS_PAINT_7 vis_color_brown",
         "frame GAME_BAR_ICONS_WORKERS 3"},
        {"the town's house", OWNER_PRIVATE, 0, 3418, false, "VIS_PAINT_7 vis_color_blue", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        // Set anew in each pass, because the shortage of one case would otherwise carry over into
        // the next.
        g_Player.m_nTotalWorkers = c.bShort ? 0 : 50;
        CHouse* pHouse = House(c.nColor, c.nOwner).GetHouse();
        ASSERT_TRUE(Open(20));
        if (c.nHover)
            Hover(c.nHover);
        Rows t = Texts();
        ASSERT_GE(t.size(), 4u);
        // An unpainted house shows the values with the paint's 5.
        int nAdjust = c.nColor ? 0 : 5;
        // The rent and value come from the house itself with the same adjustment, so the test
        // holds whatever the model's figures are.
        EXPECT_EQ("VIS_GENERAL_PAINTED_INCOME " + Money(pHouse->GetRent(nAdjust)), t[1]);
        EXPECT_EQ("VIS_GENERAL_PAINTED_VALUE " + Money(pHouse->GetValue(nAdjust)), t[2]);
        EXPECT_EQ(c.last, t.back());
        bool bNeeds = *c.workers != 0;
        // The workers line adds two texts to the plate: six with it, four without.
        EXPECT_EQ(bNeeds ? 6u : 4u, t.size());
        if (bNeeds)
        {
            EXPECT_NE("", PlateLine(c.workers));
        }
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuPaintTest, EveryColourClickReselectsThePlotsMenu)
{
    struct Case
    {
        const char* name;
        int nColor, nCommand;
        bool bShort;
        int nState;
        const char* queued;
    };
    // Button 3413 is colour 3, so the third case asks for the paint the house already has. Only a
    // painting that starts queues menu 16; a refusal and the back button both queue 13, the plot's
    // menu.
    const Case cases[] = {
        {"a new colour", 0, 3413, false, PLOTSTATE_PAINTING, "45223 16"},
        {"without workers", 0, 3413, true, 0, "45223 13"},
        // Posted although its button is disabled: nothing painted.
        {"the current colour", 3, 3413, false, 0, "45223 13"},
        {"back", 0, 3354, false, 0, "45223 13"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        g_Player.m_nTotalWorkers = c.bShort ? 0 : 50;
        CMapPlot& p = House(c.nColor);
        ASSERT_TRUE(Open(20));
        // Taken just before the command, so that the comparison below covers what the command
        // itself used.
        int nMaterials = g_Player.GetMaterials();
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        EXPECT_EQ(Rows{c.queued}, Queued());
        EXPECT_EQ(c.nState, p.GetState());
        // State 0 means that no painting began, and then no materials may be used either. The case
        // that does paint is not checked for its cost here.
        if (c.nState == 0)
        {
            EXPECT_EQ(nMaterials, g_Player.GetMaterials());
        }
        // Ends the painting that the first case starts, so that no job is left running on the plot
        // when the menu is closed and the map emptied.
        p.TermJob();
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    House(0);
    ASSERT_TRUE(Open(20));
    // 3419 is one past the last colour, 3418, so a range check that runs one too far would show
    // here. Below, a valid colour is declined because no plot is selected.
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3419));
    g_MapMgr.ClearSelectedPlot();
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3411));
}

} // namespace
