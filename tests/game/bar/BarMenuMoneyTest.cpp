// The money menu: no buttons, the rent lines, the goals with their checks
// (hidden ones skipped, a wrapped label pushing the next one further down),
// the rent meter hidden without a house or a collection running.
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/menus/BarMenuMoney.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekRez/VekRez.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// A goal with a fixed label (none: its label fails).
class CLabelGoal : public CGoalBase
{
public:
    // Keeps the pointer without copying the text, so the label must outlive the goal; the tests
    // pass string literals. It must not be null, because FormatLabelString reads its first
    // character.
    CLabelGoal(const char* pszLabel, bool bMet, bool bHidden) : m_pszLabel(pszLabel)
    {
        m_bMet = bMet;
        m_bHidden = bHidden;
    }
    int GetType() const override { return 1; }
    bool FormatLabelString(char* pOut) override
    {
        if (!pOut || !*m_pszLabel)
            return false;
        // The copy is bounded by GOAL_LABEL_SIZE, so the caller's buffer must have at least that
        // size.
        Vek_StrCopy(pOut, GOAL_LABEL_SIZE, m_pszLabel);
        return true;
    }
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = n2 = n3 = n4 = 0;
    }
    // Returns the flag given at construction, so checking the goal never changes its state during
    // a test.
    bool CheckIfMet() override { return m_bMet; }

private:
    const char* m_pszLabel;
};

// The goal manager is a global shared by the tests, so it is restarted for each one after the base
// fixture is up, and ended before the base goes down.
class BarMenuMoneyTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        g_GoalMgr.Term();
        g_GoalMgr.Init();
    }
    void TearDown() override
    {
        g_GoalMgr.Term();
        // Runs after each test, including the one that never calls Init on the text object.
        g_VekText.Term();
        BarMenuTest::TearDown();
    }
};

TEST_F(BarMenuMoneyTest, RentLinesAndGoals)
{
    // The wrapped label depends on real font measures, so the font data is loaded before the text
    // object is set up with it.
    ASSERT_TRUE(g_VekInfo.Load("info\\game.vkf", &g_VekRezWrapRezMgr));
    g_VekText.Init(&g_VekInfo, &g_VekRezWrapRezMgr, nullptr, true);
    // The goals are handed over to the manager and not deleted here. The order of adding them is
    // the order expected on the plate.
    g_GoalMgr.AddGoal(new CLabelGoal("First goal", true, false));
    g_GoalMgr.AddGoal(new CLabelGoal("Hidden goal", false, true));
    g_GoalMgr.AddGoal(new CLabelGoal("A goal whose label is far too long for one line of the "
                                     "goal list, so it wraps onto a second",
                                     false, false));
    g_GoalMgr.AddGoal(new CLabelGoal("Last goal", false, false));
    ASSERT_TRUE(Open(1));
    EXPECT_TRUE(Buttons().empty());
    EXPECT_EQ(1, g_Bar.GetCurrentTabType());
    char szCollect[32], szPotential[32];
    Utils_FormatMoneyString(szCollect, g_MapMgr.GetCollectableRentForPlayer(&g_Player));
    Utils_FormatMoneyString(szPotential, g_MapMgr.GetPotentialRentForPlayer(&g_Player));
    // Goal icons show frame 2 when met and frame 1 when not. The hidden goal leaves no gap: the
    // icons go from 34 to 54, a step of 20. The wrapped label makes the next step 32, from 54 to
    // 86. Each text box starts 8 above its icon.
    const Rows want = {
        "frame GAME_BAR_MENUS_PLATES 2 at (64,63)",
        "frame GAME_BAR_MENUS_MONEY 1 at (64,63)",
        "frame GAME_BAR_METERS_MONEY 2 at (320,36)",
        std::string("text (120,57)-(520,73) 1100 0x801 0xFFFFFF \"VIS_MONEY_1 ") + szCollect + "\"",
        std::string("text (120,77)-(520,93) 1100 0x801 0xFFFFFF \"VIS_MONEY_2 ") + szPotential +
            "\"",
        "text (480,4)-(920,20) 1100 0x804 0xFFFFFF \"VIS_MONEY_4\"",
        "frame GAME_BAR_ICONS_GOALS 2 at (487,34)",
        "text (502,26)-(920,90) 1000 0xC05 0xFFFFFF \"First goal\"",
        "frame GAME_BAR_ICONS_GOALS 1 at (487,54)",
        "text (502,46)-(920,110) 1000 0xC05 0xFFFFFF \"A goal whose label is far too long for "
        "one line of the goal list, so it wraps onto a second\"",
        "frame GAME_BAR_ICONS_GOALS 1 at (487,86)",
        "text (502,78)-(920,142) 1000 0xC05 0xFFFFFF \"Last goal\"",
    };
    Rows got;
    // Lines with these two keys are left out, so the exact comparison below says nothing about
    // them.
    for (const std::string& l : m_Plate.m_Lines)
        if (l.find("VIS_GENERAL_MONEY_AND_GOALS") == std::string::npos &&
            l.find("VIS_MONEY_3") == std::string::npos)
            got.push_back(l);
    EXPECT_EQ(want, got);
    // Bar commands other than the tabs are refused.
    EXPECT_FALSE(g_Bar.OnCommand(3041));
    EXPECT_FALSE(g_Bar.OnCommand(5999));
}

TEST_F(BarMenuMoneyTest, RentMeterHiddenWithoutAHouse)
{
    // The collection is started first, so the missing house is the only reason left for the meter
    // to be hidden.
    ASSERT_TRUE(g_Player.StartGetMoney());
    ASSERT_TRUE(Open(1));
    CSprite* pMeter = g_Kel.GetDynamicMgr()->GetSpriteFromID(BARMENUMONEY_METER_SPRITE_ID);
    ASSERT_TRUE(pMeter);
    // The meter's logic points at the player's own collection object, not a copy, so it follows
    // changes made while the menu is open.
    EXPECT_EQ(&g_Player.GetMoneyResGet(), pMeter->GetLogic()->m_pData1);
    EXPECT_EQ(330, pMeter->GetX());
    EXPECT_EQ(684, pMeter->GetY());
    g_Kel.UpdateObjects(1);
    g_Kel.UpdateObjects(1);
    EXPECT_TRUE(pMeter->GetDrawFlags() & DRAWFLAG_HIDDEN);
    // A house built under the open menu is enough: the next update shows the meter without
    // reopening.
    Build(1);
    g_Kel.UpdateObjects(1);
    EXPECT_FALSE(pMeter->GetDrawFlags() & DRAWFLAG_HIDDEN);
    // The collection over and none to follow (a tutorial brings only its
    // first): the bar stands empty, not full.
    g_Player.GetMoneyResGet().Term();
    g_Kel.UpdateObjects(1);
    EXPECT_TRUE(pMeter->GetDrawFlags() & DRAWFLAG_HIDDEN);
    // The map is ended with the menu still open, and Draw is called directly to repeat the rent
    // lines without it. Only the keys are checked, not the amounts.
    g_MapMgr.Term();
    // The rent lines show both amounts all the same.
    g_Bar.GetMenuMgr().GetCurMenu()->Draw();
    EXPECT_NE("", PlateLine("VIS_MONEY_1"));
    EXPECT_NE("", PlateLine("VIS_MONEY_2"));
    g_Bar.SetMenu(BARMENU_NONE, false);
    // The sprite is looked up only after an update pass has followed the close; by then its ID
    // must find nothing.
    g_Kel.UpdateObjects(1);
    EXPECT_EQ(nullptr, g_Kel.GetDynamicMgr()->GetSpriteFromID(BARMENUMONEY_METER_SPRITE_ID));
}

} // namespace
