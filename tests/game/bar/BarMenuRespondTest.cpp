// The respond menu over the town: the one button of the plot's emergency by
// money at the cost and one below; the started crew; the foreman's topics,
// in a tutorial too; the money lines and the cost's line by structure type.
#include <gtest/gtest.h>

#include "game/bar/menus/BarMenuRespond.h"
#include "game/core/GameConfig.h"
#include "game/town/House.h"
#include "game/town/Player.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Shared ground for the respond tests: a player with ample funds, a helper that puts one selected
// plot into an emergency state, and a search for a hotel model.
class BarMenuRespondTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        // Ten million covers the dearest response here, 20000, so a test that leaves the money
        // alone gets an enabled button.
        Funds(10000000, 50);
    }
    // Builds a plot, selects it and only then sets its state; the menu works on the selected plot,
    // so a test calls this before Open.
    CMapPlot& Struck(int nModel, int nState, int nOwner = OWNER_PLAYER)
    {
        CMapPlot& p = Build(nModel, nOwner);
        g_MapMgr.SetSelectedPlot(&p);
        p.SetStateSpecial(nState);
        return p;
    }
    // Searches the house models by type, so no hotel index is fixed here; gives the first match,
    // or -1 when there is none, which the caller must rule out before building.
    static int Hotel()
    {
        for (int m = 0; m < HOUSEMODEL_NUM; ++m)
            if (CHouse::GetType(m) == HOUSETYPE_HOTEL)
                return m;
        return -1;
    }
};

TEST_F(BarMenuRespondTest, OneButtonForTheEmergencyByMoney)
{
    struct Case
    {
        const char* name;
        int nModel, nState, nMoney;
        Rows rows;
        // The button text, the cost's line, the money lines shown.
        const char* last;
        int nCostLine;
        Rows lines;
    };
    const int nHotel = Hotel();
    ASSERT_GE(nHotel, 0);
    // Cases come in pairs around a cost: at 5000 the water button is on, at 4999 it is off and the
    // last text turns from CAN to CANT. The cost's line drops as the structure has fewer money
    // lines above it: 3 for a house, 2 for a farm, 1 for a hotel.
    const Case cases[] = {
        {"flooded house",
         1,
         PLOTSTATE_SMOKING,
         5000,
         {"3901 625 GAME_BAR_BUTTONS_RESPONDWATER on"},
         "VIS_RESPOND_WATER_CAN",
         3,
         {"VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE"}},
        {"flooded house, one below",
         1,
         PLOTSTATE_SMOKING,
         4999,
         {"3901 625 GAME_BAR_BUTTONS_RESPONDWATER off"},
         "VIS_RESPOND_WATER_CANT",
         3,
         {"VIS_GENERAL_RENTAL_INCOME"}},
        {"outage on a farm",
         HOUSEMODEL_FARM_CROP,
         PLOTSTATE_ROWDY,
         10000,
         {"3902 625 GAME_BAR_BUTTONS_RESPONDUTILITYCO on"},
         "VIS_RESPOND_WELL_CAN",
         2,
         {"VIS_GENERAL_FARM_VALUE"}},
        {"outage, one below",
         HOUSEMODEL_FARM_CROP,
         PLOTSTATE_ROWDY,
         9999,
         {"3902 625 GAME_BAR_BUTTONS_RESPONDUTILITYCO off"},
         "VIS_RESPOND_WELL_CANT",
         2,
         {}},
        {"medical emergency on a hotel",
         nHotel,
         PLOTSTATE_EMERGENCY,
         20000,
         {"3903 625 GAME_BAR_BUTTONS_RESPONDMEDIC on"},
         "VIS_RESPOND_MEDIC_CAN",
         1,
         {}},
        {"medical emergency, one below",
         nHotel,
         PLOTSTATE_EMERGENCY,
         19999,
         {"3903 625 GAME_BAR_BUTTONS_RESPONDMEDIC off"},
         "VIS_RESPOND_MEDIC_CANT",
         1,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        // Replaces the funds given by SetUp, so the balance sits exactly at the cost or one below
        // it.
        g_Player.m_nMoney = c.nMoney;
        Struck(c.nModel, c.nState);
        ASSERT_TRUE(Open(30));
        EXPECT_EQ(c.rows, Buttons());
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(c.last, t.back());
        EXPECT_EQ(LineTop(c.nCostLine), TopOf("VIS_BASE_1"));
        // Only the listed lines are looked for; -1 means the text was not found.
        for (const std::string& l : c.lines)
            EXPECT_NE(-1, TopOf(l)) << l;
        if (c.nCostLine == 1)
        {
            // With the cost on the first line there is no room above it, so no general money line
            // may appear.
            EXPECT_EQ(-1, TopOf("VIS_GENERAL_"));
        }
        // The hovered button's plate is the same.
        Hover(c.rows[0].substr(0, 4) == "3901"   ? 3901
              : c.rows[0].substr(0, 4) == "3902" ? 3902
                                                 : 3903);
        EXPECT_EQ(c.last, Texts().back());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuRespondTest, TheCrewStartsAndTheForemanExplains)
{
    CMapPlot& p = Struck(1, PLOTSTATE_SMOKING);
    ASSERT_TRUE(Open(30));
    Click(3901);
    // Starting the crew changes the plot's state at once and takes the 5000 in the same step.
    EXPECT_EQ(PLOTSTATE_WATERRESPONDING, p.GetState());
    EXPECT_EQ(10000000 - 5000, g_Player.GetMoney());
    EXPECT_EQ(Rows{"45223 16"}, Queued());
    // Another response posted to the plot changes nothing.
    EXPECT_TRUE(g_Bar.OnCommand(3903));
    EXPECT_EQ(10000000 - 5000, g_Player.GetMoney());
    // 3901 to 3903 are the menu's own commands, handled even when nothing comes of them; 3904 is
    // refused.
    EXPECT_FALSE(g_Bar.OnCommand(3904));
    g_Bar.SetMenu(BARMENU_NONE, false);
    Queued();

    // Disabled: the foreman says why, in a tutorial script too.
    g_MapMgr.Term();
    // Set once for the three refusals below, which all use model 1, so the topic follows the
    // emergency and not the structure.
    g_Player.m_nMoney = 0;
    Script(true);
    Struck(1, PLOTSTATE_EMERGENCY, 0);
    ASSERT_TRUE(Open(30));
    Click(3903);
    EXPECT_EQ(Rows{"Worker_CantRespondMedic"}, Talks());
    Script(false);
    g_Bar.SetMenu(BARMENU_NONE, false);
    g_MapMgr.Term();
    Struck(1, PLOTSTATE_ROWDY);
    ASSERT_TRUE(Open(30));
    Click(3902);
    EXPECT_EQ(Rows{"Worker_CantRespondUtility"}, Talks());
    g_Bar.SetMenu(BARMENU_NONE, false);
    g_MapMgr.Term();
    Struck(1, PLOTSTATE_SMOKING);
    ASSERT_TRUE(Open(30));
    Click(3901);
    EXPECT_EQ(Rows{"Worker_CantRespondWater"}, Talks());
}

TEST_F(BarMenuRespondTest, NoEmergencyNoButton)
{
    Struck(1, 0);
    ASSERT_TRUE(Open(30));
    // A selected plot in state 0 still opens the menu, just without buttons.
    EXPECT_TRUE(Buttons().empty());
    // The header and the plate's frame only.
    EXPECT_TRUE(Texts().empty());
    g_Bar.SetMenu(BARMENU_NONE, false);
    g_MapMgr.ClearSelectedPlot();
    // With no plot selected the menu does not open at all.
    EXPECT_FALSE(Open(30));
}

TEST_F(BarMenuRespondTest, HeaderNamesTheEmergency)
{
    CMapPlot& p = Struck(1, PLOTSTATE_SMOKING);
    // The flag is global, so its old value is kept and put back at the end for later tests.
    bool bEnglish = g_Config.bLanguageIsEnglish;
    g_Config.bLanguageIsEnglish = true;
    ASSERT_TRUE(Open(30));
    std::string want = std::string(p.GetHouse()->GetName()) + " (" +
                       CMapPlot::GetStateName(PLOTSTATE_SMOKING) + ")";
    for (char& ch : want)
        ch = (char)std::toupper((unsigned char)ch);
    EXPECT_EQ(want, Texts().at(0));
    g_Config.bLanguageIsEnglish = bEnglish;
}

} // namespace
