// The offer menu: accept and reject at their places, the paragraph keys by
// structure type and hovered button, the header's case, and the town's
// answer to each (an offer accepted after the plot changed hands).
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuOffer.h"
#include "game/core/GameConfig.h"
#include "game/town/Player.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// One price serves the offer, the expected plate texts and the money check. Accepting it on top of
// the 1000 set in SetUp must leave 1000 + 123000 = 124000.
const int kPrice = 123000;

class BarMenuOfferTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        g_Player.Init();
        // A known starting sum, so that a paid offer can be told from an unpaid one by the total
        // alone. It is set after Init so that Init cannot overwrite it.
        g_Player.m_nMoney = 1000;
    }
    // A property of the model with an offer from a private party, selected.
    CMapPlot& Offered(int nModel)
    {
        // The offer is written to the house before the plot takes the offer state, and the plot is
        // selected last. The tests open menu 18 only after this, since the menu works on the
        // selected plot.
        CMapPlot& p = Build(nModel);
        p.GetHouse()->SetOfferInfo(kPrice, OWNER_PRIVATE);
        p.SetStateSpecial(PLOTSTATE_OFFERTOBUY);
        g_MapMgr.SetSelectedPlot(&p);
        return p;
    }
};

TEST_F(BarMenuOfferTest, PlatesByTypeAndHoveredButton)
{
    struct Case
    {
        const char* name;
        int nModel;
        int nHover;
        const char* paragraph;
        const char* button;
    };
    // Hovering nothing, accept or reject picks paragraph 1, 4 or 7 for a house and 2, 5 or 8 for a
    // lot. The button text depends on the button alone: 3, 6 or 9 for both types.
    const Case cases[] = {
        {"house", 1, 0, "VIS_OFFER_1", "VIS_OFFER_3"},
        {"house, accept", 1, 3351, "VIS_OFFER_4", "VIS_OFFER_6"},
        {"house, reject", 1, 3352, "VIS_OFFER_7", "VIS_OFFER_9"},
        {"lot", HOUSEMODEL_LOT, 0, "VIS_OFFER_2", "VIS_OFFER_3"},
        {"lot, accept", HOUSEMODEL_LOT, 3351, "VIS_OFFER_5", "VIS_OFFER_6"},
        {"lot, reject", HOUSEMODEL_LOT, 3352, "VIS_OFFER_8", "VIS_OFFER_9"},
    };
    std::string price = Money(kPrice);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the plots of the previous case before the next one is built, so each pass has just
        // its own property on the map.
        g_MapMgr.Term();
        CHouse* pHouse = Offered(c.nModel).GetHouse();
        ASSERT_TRUE(Open(18));
        EXPECT_EQ(
            (Rows{"3351 592 GAME_BAR_BUTTONS_ACCEPT on", "3352 680 GAME_BAR_BUTTONS_REJECT on"}),
            Buttons());
        // A hover of 0 means that the cursor is left alone and the plate drawn on opening is the
        // one checked.
        if (c.nHover)
            Hover(c.nHover);
        Rows t = Texts();
        ASSERT_EQ(5u, t.size());
        std::string header = "VIS_OFFER_10 " + std::string(pHouse->GetName()) + " " + price;
        // The expected header goes through the same helper as the menu's own. It changes the
        // characters in place, so the name and the formatted price are capitalised together and
        // the length stays as it was.
        CBarMenuBase::UpperIfEnglish(&header[0]);
        EXPECT_EQ(header, t[0]);
        // A lot's rent is 0 and still shown.
        EXPECT_EQ("VIS_GENERAL_RENTAL_INCOME " + Money(pHouse->GetRent(0)), t[1]);
        EXPECT_EQ("VIS_GENERAL_HOUSE_VALUE " + Money(pHouse->GetValue(0)), t[2]);
        EXPECT_EQ(std::string(c.paragraph) + " VIS_FORMAT_OFFER_OWNER_PRIVATE_PARTY " + price,
                  t[3]);
        EXPECT_EQ(std::string(c.button) + " " + price, t[4]);
        // Off the buttons: the default plate again.
        Cursor(0, 0);
        Frame();
        // The model number itself picks the key: this relies on HOUSEMODEL_LOT being 0, so that a
        // lot takes VIS_OFFER_2 and model 1 takes VIS_OFFER_1.
        EXPECT_EQ(std::string(c.nModel ? "VIS_OFFER_1" : "VIS_OFFER_2") +
                      " VIS_FORMAT_OFFER_OWNER_PRIVATE_PARTY " + price,
                  Texts()[3]);
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Another language keeps the header's case.
    bool bEnglish = g_Config.bLanguageIsEnglish;
    // The flag is global and shared with other tests, which is why its old value is kept above and
    // put back at the end. It is cleared before Open so that the first plate is already drawn
    // without capitals.
    g_Config.bLanguageIsEnglish = false;
    CHouse* pHouse = Offered(1).GetHouse();
    ASSERT_TRUE(Open(18));
    EXPECT_EQ("VIS_OFFER_10 " + std::string(pHouse->GetName()) + " " + price, Texts()[0]);
    g_Config.bLanguageIsEnglish = bEnglish;
}

TEST_F(BarMenuOfferTest, AcceptAndRejectAskTheTown)
{
    struct Case
    {
        const char* name;
        int nCommand;
        // The plot changed hands before the click.
        bool bSoldMeanwhile;
        Rows queued;
        int nOwner, nState, nMoney;
    };
    // Accepting hands the plot to the private party, clears its state and pays 1000 + 123000.
    // Rejecting keeps the owner and the money, and the plot goes back to being for sale. After a
    // sale neither command changes owner, state or money, and no switch is queued.
    const Case cases[] = {
        {"accept", 3351, false, {"45223 13"}, OWNER_PRIVATE, 0, 1000 + kPrice},
        {"reject", 3352, false, {"45223 13"}, OWNER_PLAYER, PLOTSTATE_FORSALE, 1000},
        {"accept after a sale", 3351, true, {}, OWNER_PRIVATE, PLOTSTATE_OFFERTOBUY, 1000},
        {"reject after a sale", 3352, true, {}, OWNER_PRIVATE, PLOTSTATE_OFFERTOBUY, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        g_Player.m_nMoney = 1000;
        CMapPlot& p = Offered(1);
        ASSERT_TRUE(Open(18));
        // The owner changes under the open menu, after its buttons were made. The command
        // therefore has to check the ownership again instead of trusting what held when the menu
        // opened.
        if (c.bSoldMeanwhile)
            p.GetHouse()->SetOwner(OWNER_PRIVATE);
        // The command counts as handled even when the town turns it down, so the result says whose
        // command it was and not whether it worked.
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        EXPECT_EQ(c.queued, Queued());
        EXPECT_EQ(c.nOwner, p.GetHouse()->GetOwner());
        EXPECT_EQ(c.nState, p.GetState());
        EXPECT_EQ(c.nMoney, g_Player.GetMoney());
        // The switch to menu 13 is only queued at this point, so the offer menu is still the
        // current one after an accepted offer too.
        EXPECT_EQ(18, g_Bar.GetCurMenuType());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    Offered(1);
    ASSERT_TRUE(Open(18));
    // The menu is asked directly, without the bar in between, so the answer is its own. 3353 is
    // the id just past accept and reject.
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3353));
    g_MapMgr.ClearSelectedPlot();
    // With no plot selected even the menu's own accept command is declined.
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3351));
}

} // namespace
