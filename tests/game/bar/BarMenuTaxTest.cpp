// The tax menu: the pay button and the plate's keys at the tax and one
// below, the payment and its refusal.
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuTax.h"
#include "game/town/Player.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

class BarMenuTaxTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        g_Player.Init();
    }
    // A house of the player's with a tax due, selected.
    CMapPlot& Taxed()
    {
        CMapPlot& p = Build(1);
        p.SetStateSpecial(PLOTSTATE_TAXED);
        g_MapMgr.SetSelectedPlot(&p);
        return p;
    }
};

TEST_F(BarMenuTaxTest, PayButtonAndPlatesAtTheTaxAndOneBelow)
{
    struct Case
    {
        int nShort;
        const char* state;
        const char* plain;
        const char* hovered;
        const char* costIcon;
    };
    const Case cases[] = {
        {0, "on", "VIS_TAX_1", "VIS_TAX_3", "frame GAME_BAR_ICONS_MONEY 2"},
        {1, "off", "VIS_TAX_2", "VIS_TAX_4", "frame GAME_BAR_ICONS_MONEY 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plain);
        g_MapMgr.Term();
        CMapPlot& p = Taxed();
        CHouse* pHouse = p.GetHouse();
        int nTax = pHouse->GetTaxAmount();
        ASSERT_GT(nTax, 0);
        g_Player.m_nMoney = nTax - c.nShort;
        ASSERT_TRUE(Open(19));
        EXPECT_EQ(Rows{std::string("3395 625 GAME_BAR_BUTTONS_PAYTAXES ") + c.state}, Buttons());
        std::string tax = Money(nTax);
        Rows t = Texts();
        ASSERT_EQ(4u, t.size());
        std::string name = pHouse->GetName();
        CBarMenuBase::UpperIfEnglish(&name[0]);
        std::string header = "VIS_TAX_5 " + name + " " + tax;
        CBarMenuBase::UpperIfEnglish(&header[0]);
        EXPECT_EQ(header, t[0]);
        EXPECT_EQ("VIS_GENERAL_RENTAL_INCOME " + Money(pHouse->GetRent(0)), t[1]);
        EXPECT_EQ("VIS_GENERAL_HOUSE_VALUE " + Money(pHouse->GetValue(0)), t[2]);
        EXPECT_EQ(std::string(c.plain) + " " + tax, t[3]);
        EXPECT_EQ("", PlateLine("GAME_BAR_ICONS_MONEY"));
        // Hovering adds the cost line; leaving restores the two lines.
        Hover(3395);
        t = Texts();
        ASSERT_EQ(5u, t.size());
        EXPECT_EQ("VIS_BASE_1 " + tax, t[3]);
        EXPECT_EQ(std::string(c.hovered) + " " + tax, t[4]);
        EXPECT_NE("", PlateLine(c.costIcon));
        Cursor(0, 0);
        Frame();
        EXPECT_EQ(4u, Texts().size());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuTaxTest, PaymentReselectsAndRefusalKeepsTheMenu)
{
    CMapPlot& p = Taxed();
    int nTax = p.GetHouse()->GetTaxAmount();
    g_Player.m_nMoney = nTax - 1;
    ASSERT_TRUE(Open(19));
    // Posted anyway while short: handled, nothing paid, the menu stays.
    EXPECT_TRUE(g_Bar.OnCommand(3395));
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(nTax - 1, g_Player.GetMoney());
    EXPECT_EQ(PLOTSTATE_TAXED, p.GetState());
    // Other ids go on.
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3394));
    g_Player.m_nMoney = nTax;
    EXPECT_TRUE(g_Bar.OnCommand(3395));
    EXPECT_EQ(0, g_Player.GetMoney());
    EXPECT_EQ(0, p.GetState());
    EXPECT_EQ(Rows{"45223 13"}, Queued());
    // Without a selected plot the command is not the menu's.
    g_MapMgr.ClearSelectedPlot();
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3395));
}

} // namespace
