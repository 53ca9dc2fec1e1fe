// The lot menu over the town: its rows for the owner, for sale and on a
// tutorial level, the plate per hovered button, the commands and their
// deferred switches, the foreman's topics for disabled buttons.
#include <gtest/gtest.h>

#include <cctype>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuPlot.h"
#include "game/core/GameConfig.h"
#include "game/levels/LevelIdentity.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Adds nothing to the shared fixture. It gives these tests a suite name of their own.
class BarMenuPlotTest : public BarMenuTest
{
};

TEST_F(BarMenuPlotTest, RowsFollowOwnerSaleAndTutorial)
{
    struct Case
    {
        const char* name;
        int nOwner, nState, nLevel, nMoney;
        Rows rows;
    };
    // The three offers on a town's lot stand 84 apart around 633, and on the tutorial level buying
    // stands alone at that middle place. Not for sale and no money both disable all three. On an
    // own lot the six buttons run from 397 to 817; once it is listed, unlist takes the place of
    // sell and the construct buttons go off.
    const Case cases[] = {
        {"town's lot for sale",
         0,
         PLOTSTATE_FORSALE,
         5,
         100000,
         {"3041 549 GAME_BAR_BUTTONS_BUY on", "3047 633 GAME_BAR_BUTTONS_BUYOFFERLESS on",
          "3048 717 GAME_BAR_BUTTONS_BUYLOWBALL on"}},
        {"town's lot not for sale",
         0,
         0,
         5,
         100000,
         {"3041 549 GAME_BAR_BUTTONS_BUY off", "3047 633 GAME_BAR_BUTTONS_BUYOFFERLESS off",
          "3048 717 GAME_BAR_BUTTONS_BUYLOWBALL off"}},
        {"unaffordable lot",
         0,
         PLOTSTATE_FORSALE,
         5,
         0,
         {"3041 549 GAME_BAR_BUTTONS_BUY off", "3047 633 GAME_BAR_BUTTONS_BUYOFFERLESS off",
          "3048 717 GAME_BAR_BUTTONS_BUYLOWBALL off"}},
        {"tutorial level", 0, PLOTSTATE_FORSALE, 1, 100000, {"3041 633 GAME_BAR_BUTTONS_BUY on"}},
        {"own lot",
         OWNER_PLAYER,
         0,
         5,
         0,
         {"3042 397 GAME_BAR_BUTTONS_SELL on", "3045 481 GAME_BAR_BUTTONS_CONSTRUCTHOUSE on",
          "3053 565 GAME_BAR_BUTTONS_CONSTRUCTFARM on",
          "3051 649 GAME_BAR_BUTTONS_CONSTRUCTSERVICE on",
          "3046 733 GAME_BAR_BUTTONS_CONSTRUCTBUILDING on",
          "3050 817 GAME_BAR_BUTTONS_CONSTRUCTLANDMARK on"}},
        {"own lot for sale",
         OWNER_PLAYER,
         PLOTSTATE_FORSALE,
         5,
         0,
         {"3043 397 GAME_BAR_BUTTONS_UNLIST on", "3045 481 GAME_BAR_BUTTONS_CONSTRUCTHOUSE off",
          "3053 565 GAME_BAR_BUTTONS_CONSTRUCTFARM off",
          "3051 649 GAME_BAR_BUTTONS_CONSTRUCTSERVICE off",
          "3046 733 GAME_BAR_BUTTONS_CONSTRUCTBUILDING off",
          "3050 817 GAME_BAR_BUTTONS_CONSTRUCTLANDMARK off"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The level is held in two places, and both are set so that they agree whichever one the
        // menu asks. Level 1 is the tutorial case, 5 an ordinary one.
        g_LevelMgr.SetLevel(c.nLevel, 0, 2);
        g_Level.Chosen.nLevel = c.nLevel;
        // Init first, so that the money of the cases before does not add up and the 0 of the
        // unaffordable lot holds.
        g_Player.Init();
        g_Player.AddMoney(c.nMoney, false);
        Lot(c.nOwner, c.nState);
        ASSERT_TRUE(Open(9));
        EXPECT_EQ(c.rows, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
        // Closing the menu must take its buttons along, or they would mix with the next case's
        // row.
        EXPECT_TRUE(Buttons().empty());
    }
}

TEST_F(BarMenuPlotTest, NoLotNoMenu)
{
    // The menu needs a selected lot. Without one Open fails and the current menu stays at 0, so
    // nothing is left half open.
    EXPECT_FALSE(Open(9));
    EXPECT_EQ(0, g_Bar.GetCurMenuType());
}

TEST_F(BarMenuPlotTest, PlateFollowsTheHoveredButton)
{
    g_Player.AddMoney(100000, false);
    CMapPlot& lot = Lot(0, PLOTSTATE_FORSALE);
    ASSERT_TRUE(Open(9));
    // The three prices are asked from the lot and formatted here, so the expected texts follow the
    // town's pricing and no sum is fixed in the test.
    char szValue[32], szLess[32], szLow[32];
    Utils_FormatMoneyString(szValue, lot.GetValue());
    Utils_FormatMoneyString(szLess, lot.GetOfferLessPrice());
    Utils_FormatMoneyString(szLow, lot.GetLowBallPrice());
    Frame();
    EXPECT_EQ(std::string("VIS_PLOT_3 ") + szValue, Texts().back());
    Hover(3041);
    Rows t = Texts();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(std::string("VIS_GENERAL_LOT_VALUE ") + szValue, t[1]);
    EXPECT_EQ(std::string("VIS_BASE_1 ") + szValue, t[2]);
    EXPECT_EQ(std::string("VIS_PLOT_6 ") + szValue, t.back());
    // Frame 2 of the money icon goes with a price the player can pay. Further down, with less
    // money, the same line must show frame 3.
    EXPECT_NE("", PlateLine("frame GAME_BAR_ICONS_MONEY 2"));
    // Alone on the market: the owner would refuse either bid and take the
    // lot off the market; another lot for sale (2 points) makes him take an
    // offer, a third (4) a low ball.
    Hover(3047);
    EXPECT_EQ(std::string("VIS_PLOT_40 ") + szLess, Texts().back());
    Hover(3048);
    EXPECT_EQ(std::string("VIS_PLOT_40 ") + szLow, Texts().back());
    // The new lot is for sale but not selected. The menu stays on the first lot, and only the
    // number of lots on the market changes between the hovers.
    Build(HOUSEMODEL_LOT, OWNER_PRIVATE).SetStateSpecial(PLOTSTATE_FORSALE);
    Hover(3047);
    EXPECT_EQ(std::string("VIS_PLOT_19 ") + szLess, Texts().back());
    Hover(3048);
    EXPECT_EQ(std::string("VIS_PLOT_40 ") + szLow, Texts().back());
    Build(HOUSEMODEL_LOT, OWNER_PRIVATE).SetStateSpecial(PLOTSTATE_FORSALE);
    // The last button hovered above was 3048 as well. Going over 3047 first makes the next hover a
    // change of button, so the plate is made again with the third lot counted.
    Hover(3047);
    Hover(3048);
    EXPECT_EQ(std::string("VIS_PLOT_19 ") + szLow, Texts().back());
    // Money for the low ball only: its offer is refused by the market, not
    // by the menu, while the others show what is short.
    g_Player.Init();
    // Exactly the price of the low ball, on a player reset to remove the 100000. This covers the
    // lowest of the three prices and neither of the other two.
    g_Player.AddMoney(lot.GetLowBallPrice(), false);
    // The menu is still open from before, so it has to be told that the money changed before its
    // plates are checked.
    g_Bar.OnDataChange();
    Hover(3041);
    EXPECT_EQ("VIS_PLOT_7", Texts().back());
    EXPECT_NE("", PlateLine("frame GAME_BAR_ICONS_MONEY 3"));
    Hover(3047);
    EXPECT_EQ(std::string("VIS_PLOT_20 ") + szLess, Texts().back());
}

TEST_F(BarMenuPlotTest, ButtonTextsByOwnership)
{
    struct Case
    {
        int nOwner, nState, nID;
        const char* text;
    };
    // The same button reads differently by state: 3045 is text 13 on an own lot and text 12 once
    // that lot is for sale. On a town's lot that is not for sale, 3041 and 3047 share text 8. An
    // id of 0 asks for the default text, which also depends on owner and state.
    const Case cases[] = {
        {OWNER_PLAYER, 0, 3042, "VIS_PLOT_9"},
        {OWNER_PLAYER, 0, 3045, "VIS_PLOT_13"},
        {OWNER_PLAYER, 0, 3046, "VIS_PLOT_16"},
        {OWNER_PLAYER, 0, 3050, "VIS_PLOT_22"},
        {OWNER_PLAYER, 0, 3051, "VIS_PLOT_28"},
        {OWNER_PLAYER, 0, 3053, "VIS_PLOT_38"},
        {OWNER_PLAYER, 0, 0, "VIS_PLOT_2"},
        {OWNER_PLAYER, PLOTSTATE_FORSALE, 3043, "VIS_PLOT_11"},
        {OWNER_PLAYER, PLOTSTATE_FORSALE, 3045, "VIS_PLOT_12"},
        {OWNER_PLAYER, PLOTSTATE_FORSALE, 0, "VIS_PLOT_1"},
        {0, 0, 3041, "VIS_PLOT_8"},
        {0, 0, 3047, "VIS_PLOT_8"},
        {0, 0, 0, "VIS_PLOT_4"},
    };
    for (const Case& c : cases)
    {
        // The id and the text together name the case, as ids such as 3045 and 0 come up more than
        // once.
        SCOPED_TRACE(std::to_string(c.nID) + " " + c.text);
        Lot(c.nOwner, c.nState);
        ASSERT_TRUE(Open(9));
        if (c.nID)
            Hover(c.nID);
        else
        {
            // Puts the cursor away from the buttons and draws by hand, so that the default plate
            // is there to read even if the frame saw no change of button.
            Cursor(10, 10);
            Frame();
            g_Bar.GetMenuMgr().GetCurMenu()->Draw();
        }
        EXPECT_EQ(c.text, Texts().back());
    }
}

TEST_F(BarMenuPlotTest, HeaderNamesTheStateInCapitals)
{
    Lot(OWNER_PLAYER, PLOTSTATE_FORSALE);
    ASSERT_TRUE(Open(9));
    bool bEnglish = g_Config.bLanguageIsEnglish;
    g_Config.bLanguageIsEnglish = true;
    // The language flag was set after the menu opened, so the plate has to be drawn again for the
    // header to follow it.
    g_Bar.GetMenuMgr().GetCurMenu()->Draw();
    CMapPlot* pPlot = g_MapMgr.GetSelectedPlot();
    std::string name =
        std::string(pPlot->GetHouse()->GetName()) + " (" + pPlot->GetStateName() + ")";
    // The state name is inside the brackets and is capitalised too. The cast matters: toupper is
    // undefined for a negative char, which a letter outside ASCII can be.
    for (char& ch : name)
        ch = (char)std::toupper((unsigned char)ch);
    EXPECT_EQ(name, Texts().front());
    g_Config.bLanguageIsEnglish = bEnglish;
}

TEST_F(BarMenuPlotTest, CommandsActThroughTheTownAndSwitchDeferred)
{
    g_Player.AddMoney(100000, false);
    CMapPlot& lot = Lot(0, PLOTSTATE_FORSALE);
    ASSERT_TRUE(Open(9));
    Click(3041);
    // The purchase takes effect at once, while the menu change is only queued: menu 9 is asked for
    // again, now for a lot that the player owns.
    EXPECT_EQ(OWNER_PLAYER, lot.GetOwner());
    EXPECT_EQ(Rows{"45223 9"}, Queued());
    EXPECT_EQ(9, g_Bar.GetCurMenuType());
    // Construct buttons switch on a later dispatch; the menu stays for now.
    g_Bar.OnDataChange();
    // Brings the open menu up to date with the new owner before the construct commands are sent.
    Frame();
    // These ids are sent without a click. 3049 is among them although the owner's row has no such
    // button: the menu still answers it, with a switch to 22.
    for (int nID : {3045, 3046, 3050, 3051, 3053, 3049})
    {
        SCOPED_TRACE(nID);
        EXPECT_TRUE(g_Bar.OnCommand(nID));
        EXPECT_EQ(9, g_Bar.GetCurMenuType());
    }
    // The switches come out in the order of the commands: 3045 gives 10, 3046 gives 12, 3050 gives
    // 21, 3051 gives 32, 3053 gives 38 and 3049 gives 22. The earlier switch to 9 is not among
    // them because reading the queue emptied it.
    EXPECT_EQ((Rows{"45223 10", "45223 12", "45223 21", "45223 32", "45223 38", "45223 22"}),
              Queued());
    // Not the menu's: refused.
    EXPECT_FALSE(g_Bar.OnCommand(3044));
    EXPECT_FALSE(g_Bar.OnCommand(3052));
    // A refused purchase is handled and switches nothing.
    CMapPlot& other = Lot(0, 0);
    ASSERT_TRUE(Open(9));
    // This lot is not for sale, so the town refuses. The command is still the menu's own and
    // returns true; the owner and the queue show that nothing happened.
    EXPECT_TRUE(g_Bar.OnCommand(3041));
    EXPECT_EQ(0, other.GetOwner());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(BarMenuPlotTest, DisabledClicksHaveTheForemanSayWhy)
{
    struct Case
    {
        int nOwner, nState, nMoney, nID;
        Rows talks;
    };
    // The reason follows the state of the lot first: listed by the player, it cannot be built on.
    // For a town's lot the foreman tells a lack of money from a lot that is not on offer at all,
    // which the last case shows with 100000 in hand.
    const Case cases[] = {
        {OWNER_PLAYER, PLOTSTATE_FORSALE, 0, 3045, {"Worker_CantPerformActionBecauseLotIsForSale"}},
        {0, PLOTSTATE_FORSALE, 0, 3041, {"Worker_CantAffordLot"}},
        {0, PLOTSTATE_FORSALE, 0, 3048, {"Worker_CantAffordLot"}},
        {0, 0, 100000, 3041, {"Worker_LotNotForSale"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nID);
        g_Player.Init();
        g_Player.AddMoney(c.nMoney, false);
        Lot(c.nOwner, c.nState);
        ASSERT_TRUE(Open(9));
        Click(c.nID);
        EXPECT_EQ(c.talks, Talks());
    }
    // The topics by button, from the menu itself.
    CBarMenuBase* pMenu = g_Bar.GetMenuMgr().GetCurMenu();
    // Asked of the menu directly, because the row of a town's lot has no construct button to
    // click. The lot of the last case is still selected, so the reason is that the player does not
    // own it.
    EXPECT_TRUE(pMenu->OnDisabledButtonClick(3045));
    EXPECT_EQ(Rows{"Worker_NotTheOwnerOfLot"}, Talks());
    // Another lot is selected under the same menu object, without opening it again. The topics
    // must therefore come from the plot selected at the time of the click.
    Lot(OWNER_PLAYER, 0);
    EXPECT_TRUE(pMenu->OnDisabledButtonClick(3041));
    Heard();
    EXPECT_TRUE(pMenu->OnDisabledButtonClick(3042));
    EXPECT_EQ(Rows{"Worker_CantBuyLotBecauseYouOwnIt"}, Talks());
    // Silent while a tutorial script runs.
    Script(true);
    // The click still counts as handled while the script runs; just the foreman stays quiet.
    EXPECT_TRUE(pMenu->OnDisabledButtonClick(3041));
    EXPECT_TRUE(Talks().empty());
    Script(false);
}

} // namespace
