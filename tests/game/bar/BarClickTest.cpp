// One click on a bar button whose command puts another menu in the bar: the
// new menu comes from the queue in the frame that still holds the click, and
// its disabled button under the mouse takes nothing of that click; a click
// of its own on that button has the foreman say why.
#include <gtest/gtest.h>

#include "game/levels/LevelIdentity.h"
#include "game/town/Player.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

using BarClickTest = BarMenuTest;

TEST_F(BarClickTest, AClickGoesOnlyToTheButtonItPressed)
{
    struct Case
    {
        const char* name;
        // A tutorial level, no script running; the selected plot.
        int nLevel, nModel, nOwner, nState;
        // The menu and its button the click presses.
        int nMenu, nPressed;
        // The menu its command queues and that menu's disabled button under
        // the mouse, with the foreman's line for a click of its own.
        int nNextMenu, nUnder;
        const char* pTopic;
    };
    const Case cases[] = {
        {"BUY, then the house menu's REPAIR", 2, 1, 0, PLOTSTATE_FORSALE, BARMENU_HOUSE, 3024,
         BARMENU_HOUSE, 3028, "Worker_HouseNotDamaged"},
        {"HOUSE on a lot, then the construct menu's locked house", 1, HOUSEMODEL_LOT, OWNER_PLAYER,
         0, BARMENU_LOT, 3045, BARMENU_CONSTRUCTHOUSE, 3062, "Worker_CantConstructHouse_Locked"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        g_Level.Chosen.nLevel = c.nLevel;
        g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
        g_Level.Chosen.nMode = LEVELMODE_CAREER;
        g_LevelMgr.SetLevel(c.nLevel, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        g_Player.Init();
        g_Player.AddMoney(1000000, false);
        g_Player.AddWorkers(10);
        g_Player.AddMaterials(100000);
        CMapPlot& plot = Build(c.nModel, c.nOwner);
        plot.SetStateSpecial(c.nState);
        g_MapMgr.SetSelectedPlot(&plot);
        ASSERT_TRUE(Open(c.nMenu));
        CVekGuiCtrl* pPressed = m_Gui.GetControlFromID(c.nPressed);
        ASSERT_TRUE(pPressed && !pPressed->IsDisabled());
        Press(pPressed->GetCenterX(), pPressed->GetCenterY());
        EXPECT_TRUE(g_Bar.OnCommand(c.nPressed));
        EXPECT_EQ(Rows{"45223 " + std::to_string(c.nNextMenu)}, Queued());
        ASSERT_TRUE(Open(c.nNextMenu));
        CVekGuiCtrl* pUnder = m_Gui.GetControlFromPoint(g_GameFrame.xCursor, g_GameFrame.yCursor);
        ASSERT_TRUE(pUnder && pUnder->GetID() == c.nUnder && pUnder->IsDisabled());
        Frame();
        g_FrameInput.bRawLeftClick = false;
        EXPECT_TRUE(Talks().empty());
        Press(g_GameFrame.xCursor, g_GameFrame.yCursor);
        Frame();
        g_FrameInput.bRawLeftClick = false;
        EXPECT_EQ(Rows{c.pTopic}, Talks());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

} // namespace
