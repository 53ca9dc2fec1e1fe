// The buy-house menu (17) over the town: the step by the house's value, the
// offer's start and its bounds under increase and decrease, buy going back
// to the plot's menu without a purchase, the plate, a rebuild keeping one
// number, and a full GUI manager leaving nothing behind.
#include <gtest/gtest.h>

#include "game/bar/menus/BarMenuBuyHouse.h"
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/levels/LevelIdentity.h"
#include "game/presentation/SpriteNum.h"
#include "kel32/DynamicMgr.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

class BarMenuBuyHouseTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        g_Player.Init();
    }
    // A town house of the model, selected.
    CHouse& House(int nModel = 1)
    {
        CMapPlot& p = Build(nModel, OWNER_PRIVATE);
        g_MapMgr.SetSelectedPlot(&p);
        return *p.GetHouse();
    }
    CBarMenuBuyHouse* Menu()
    {
        return dynamic_cast<CBarMenuBuyHouse*>(g_Bar.GetMenuMgr().GetCurMenu());
    }
    int Offer()
    {
        CSpriteNum* p = Menu() ? Menu()->GetOfferNumber() : nullptr;
        return p ? p->GetNumber() : -1;
    }
    // The engine's objects, the ones flagged for removal gone.
    static int Sprites()
    {
        g_Kel.UpdateObjects(0);
        return g_Kel.GetDynamicMgr()->GetNumDynamics();
    }
    // Plain controls until the manager holds that many.
    void FillGui(int nHeld)
    {
        for (int i = m_Gui.GetNumControls(); i < nHeld; ++i)
        {
            CVekGuiCtrl* p = new CVekGuiCtrl();
            RECT rc = {0, 0, 1, 1};
            p->Init(100 + i, rc, 0, 0);
            ASSERT_TRUE(m_Gui.AddControl(p, true));
        }
    }
};

TEST_F(BarMenuBuyHouseTest, TheStepGrowsWithTheValue)
{
    const int cases[][2] = {{0, 1000},      {99999, 1000},  {100000, 2500},  {249999, 2500},
                            {250000, 5000}, {499999, 5000}, {500000, 10000}, {9000000, 10000}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], CBarMenuBuyHouse::GetStepForValue(c[0])) << c[0];
}

TEST_F(BarMenuBuyHouseTest, ButtonsNumberAndStepPerHouse)
{
    g_Player.m_nMoney = 100000000;
    for (int nModel : {1, 3, 4, 5})
    {
        SCOPED_TRACE(nModel);
        CHouse& house = House(nModel);
        int nValue = house.GetValue(0);
        ASSERT_TRUE(Open(17));
        EXPECT_EQ(
            (Rows{"3370 498 GAME_BAR_BUTTONS_INCREASE on", "3371 577 GAME_BAR_BUTTONS_DECREASE on",
                  "3372 498 GAME_BAR_BUTTONS_BUY on"}),
            Buttons());
        EXPECT_EQ(nValue, Offer());
        EXPECT_EQ(CBarMenuBuyHouse::GetStepForValue(nValue), Menu()->GetOfferStep());
        EXPECT_EQ(6, g_Bar.GetCurrentTabType());
        // Direct buttons highlight on hover, without the hover sound.
        for (int nID : {3370, 3371, 3372})
            EXPECT_EQ(VEKGUI_HOVERHILITE, m_Gui.GetControlFromID(nID)->GetFlags() &
                                              (VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND))
                << nID;
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuBuyHouseTest, IncreaseAndDecreaseStayWithinTheirBounds)
{
    CHouse& house = House(1);
    const int v = house.GetValue(0);
    ASSERT_LT(v, 100000);
    const int s = 1000;
    struct Case
    {
        const char* name;
        int nMoney, nStart; // nStart < 0: the offer as the menu starts it
        std::vector<int> ops, offers;
    };
    const int inc = BARMENUBUYHOUSE_CMD_INCREASE, dec = BARMENUBUYHOUSE_CMD_DECREASE;
    const Case cases[] = {
        {"money below the value: the money",
         2000,
         -1,
         {dec, dec, inc, inc},
         {1000, 1000, 2000, 2000}},
        {"a decrease below 1,000 is refused", 1500, -1, {dec, inc}, {1500, 1500}},
        {"an increase just reaching the money", v + s, -1, {inc, inc}, {v + s, v + s}},
        {"an increase one short of the money", v + s - 1, -1, {inc, dec}, {v, v - s}},
        {"the cap of 9,000,000", 20000000, 8998000, {inc, inc, inc}, {8999000, 9000000, 9000000}},
        {"money below the floor", 500, -1, {dec, inc}, {500, 500}},
        {"no money at all", -5000, -1, {inc, dec}, {-5000, -5000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Player.m_nMoney = c.nMoney;
        ASSERT_TRUE(Open(17));
        EXPECT_EQ(c.nMoney < v ? c.nMoney : v, Offer());
        if (c.nStart >= 0)
            Menu()->GetOfferNumber()->SetNumber(c.nStart);
        std::vector<int> offers;
        for (int op : c.ops)
        {
            // Ignored clicks are handled all the same.
            EXPECT_TRUE(g_Bar.OnCommand(op));
            offers.push_back(Offer());
        }
        EXPECT_EQ(c.offers, offers);
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuBuyHouseTest, BuyGoesBackToThePlotsMenuWithoutAPurchase)
{
    CHouse& house = House(3);
    g_Player.m_nMoney = 1000000;
    ASSERT_TRUE(Open(17));
    g_GameMgr.ClearQueue();
    EXPECT_TRUE(g_Bar.OnCommand(BARMENUBUYHOUSE_CMD_DECREASE));
    EXPECT_TRUE(g_Bar.OnCommand(BARMENUBUYHOUSE_CMD_BUY));
    EXPECT_EQ(1000000, g_Player.m_nMoney);
    EXPECT_EQ(OWNER_PRIVATE, house.GetOwner());
    // Deferred: the menu stays until the queued switch is answered.
    EXPECT_EQ(17, g_Bar.GetCurMenuType());
    EXPECT_EQ((Rows{"45223 13"}), Queued());
    EXPECT_FALSE(g_Bar.OnCommand(3373));
    // Without a selected plot no command is taken.
    g_MapMgr.ClearSelectedPlot();
    EXPECT_FALSE(g_Bar.OnCommand(BARMENUBUYHOUSE_CMD_INCREASE));
}

TEST_F(BarMenuBuyHouseTest, ThePlateIsTheHousePictureAlone)
{
    g_Player.m_nMoney = 1000000;
    House(2);
    ASSERT_TRUE(Open(17));
    Hover(BARMENUBUYHOUSE_CMD_INCREASE);
    ASSERT_EQ(1u, m_Plate.m_Lines.size());
    EXPECT_NE(std::string::npos, m_Plate.m_Lines[0].find("at (83,67) keyed")) << m_Plate.m_Lines[0];
    EXPECT_TRUE(Texts().empty());
    // No selected house: no menu.
    g_Bar.SetMenu(BARMENU_NONE, false);
    g_MapMgr.ClearSelectedPlot();
    EXPECT_FALSE(Open(17));
}

TEST_F(BarMenuBuyHouseTest, ARebuildKeepsOneNumberAndTermTakesIt)
{
    g_Player.m_nMoney = 1000000;
    House(1);
    int nBefore = Sprites();
    ASSERT_TRUE(Open(17));
    int nOpen = Sprites();
    EXPECT_GT(nOpen, nBefore);
    ASSERT_TRUE(Menu()->OnDataChange());
    ASSERT_TRUE(Menu()->OnDataChange());
    EXPECT_EQ(nOpen, Sprites());
    EXPECT_EQ(3, m_Gui.GetNumControls());
    g_Bar.SetMenu(BARMENU_NONE, false);
    EXPECT_EQ(nBefore, Sprites());
    EXPECT_EQ(nullptr, CSpriteNumBase::GetByID(&g_Kel, BARMENUBUYHOUSE_NUMBER_ID));
    EXPECT_EQ(0, m_Gui.GetNumControls());
}

// A full GUI manager, or one with room for only some of the buttons: the
// menu does not open and leaves no control, sprite or number behind (the
// leak check of the sanitizer build watches the refused controls).
TEST_F(BarMenuBuyHouseTest, AFullGuiManagerLeavesNothingBehind)
{
    g_Player.Init();
    g_Player.m_nMoney = 1000000;
    g_Player.AddWorkers(40);
    g_Player.AddMaterials(1000000);
    g_Level.Chosen.nTrack = 5;
    g_Level.Chosen.nMode = 1;
    CMapPlot& lot = Lot();
    CMapPlot& house = Build(1, OWNER_PRIVATE);
    struct Case
    {
        int nType, nHeld;
        CMapPlot* pPlot;
    };
    const Case cases[] = {
        {17, 64, &house}, {17, 63, &house}, {17, 62, &house}, {11, 64, &lot}, {11, 62, &lot}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nType) + " with " + std::to_string(c.nHeld));
        g_MapMgr.SetSelectedPlot(c.pPlot);
        FillGui(c.nHeld);
        int nSprites = Sprites();
        EXPECT_FALSE(Open(c.nType));
        EXPECT_EQ(nullptr, g_Bar.GetMenuMgr().GetCurMenu());
        EXPECT_EQ(c.nHeld, m_Gui.GetNumControls());
        EXPECT_EQ(nSprites, Sprites());
        EXPECT_EQ(nullptr, CSpriteNumBase::GetByID(&g_Kel, BARMENUBUYHOUSE_NUMBER_ID));
        m_Gui.Term();
        m_Gui.Init(nullptr, nullptr);
    }
    // With room the same menus open.
    g_MapMgr.SetSelectedPlot(&house);
    EXPECT_TRUE(Open(17));
    g_MapMgr.SetSelectedPlot(&lot);
    EXPECT_TRUE(Open(11));
}

} // namespace
