// The building menu over the town: the buttons by model, owner, money and the
// level's donation rule; the commands and the refused ones (a donation not
// offered or already running, a second lightning rod, a demolition without
// workers); the foreman's topics; the plate keys per hovered button; the
// interest meter hidden on the demolish plate and shown again.
#include <string>

#include <gtest/gtest.h>

#include "game/bar/menus/BarMenuBuilding.h"
#include "game/core/GameConfig.h"
#include "game/levels/LevelIdentity.h"
#include "game/town/House.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Fixture for the building menu, opened as menu 15. Each test puts one building in the town,
// selects it, opens the menu and then reads the buttons, the plate texts, the foreman's topics or
// the queue. SetUp gives ample funds and a career level, so a test that needs a refusal lowers
// exactly one limit or switches the level itself.
class BarMenuBuildingTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        Funds(10000000, 50, 100000);
        Level(LEVELMODE_CAREER, LEVELTRACK_CAREER, 40);
    }
    // A building of the model and owner, selected; a bank type of the
    // player's runs its interest job.
    CMapPlot& Building(int nModel, int nOwner = OWNER_PLAYER)
    {
        CMapPlot& p = Build(nModel, nOwner);
        g_MapMgr.SetSelectedPlot(&p);
        // A player's bank type needs its interest job running before the menu opens. The job is
        // started only if none is in progress, so the helper works whether or not Build already
        // began one. The town's buildings and the other models stay without it.
        if (nOwner == OWNER_PLAYER && CHouse::IsBankType(nModel) && !p.IsJobInProgress())
        {
            EXPECT_TRUE(p.StartInterestJob());
        }
        return p;
    }
    // Looked up by ID on every call instead of being kept, because a rebuild or a close can
    // replace or remove the sprite. Null means it is not there, which the meter test also uses to
    // check for absence.
    static CSprite* Meter(int nID) { return g_Kel.GetDynamicMgr()->GetSpriteFromID(nID); }
    // A missing sprite reads as not hidden, so a false result proves visibility only after Meter
    // has been checked for the same ID.
    static bool Hidden(int nID)
    {
        CSprite* p = Meter(nID);
        return p && (p->GetDrawFlags() & DRAWFLAG_HIDDEN) != 0;
    }
};

// Each case compares the complete button list, so a button too many fails as well as a missing
// one. An unoffered or already running donation removes the donate button, while too little money
// only disables it.
TEST_F(BarMenuBuildingTest, ButtonsFollowTheDonationRuleOwnerAndMoney)
{
    struct Case
    {
        const char* name;
        int nModel, nOwner, nMode, nTrack, nLevel, nMoney, nWorkers;
        bool bDonating;
        Rows rows;
    };
    // Demolish sits at 625 when it is alone. With donate beside it the two stand 40 to either side
    // of that point, at 585 and 665.
    const char* demolishAlone = "3362 625 GAME_BAR_BUTTONS_DEMOLISH on";
    const char* demolishLeft = "3362 585 GAME_BAR_BUTTONS_DEMOLISH on";
    const Case cases[] = {
        {"bank, career track 2", 7, OWNER_PLAYER, 0, 2, 40, 100000, 50, false, {demolishAlone}},
        {"bank, bonus track", 7, OWNER_PLAYER, 0, 7, 3, 100000, 50, false, {demolishAlone}},
        {"bank, endless", 7, OWNER_PLAYER, 1, 5, 1, 100000, 50, false, {demolishAlone}},
        {"bank, career on track 5",
         7,
         OWNER_PLAYER,
         0,
         5,
         1,
         100000,
         50,
         false,
         {demolishLeft, "3363 665 GAME_BAR_BUTTONS_DONATE on"}},
        {"one below the price",
         7,
         OWNER_PLAYER,
         0,
         5,
         1,
         99999,
         50,
         false,
         {demolishLeft, "3363 665 GAME_BAR_BUTTONS_DONATE off"}},
        {"level 999 on track 2",
         7,
         OWNER_PLAYER,
         0,
         2,
         999,
         100000,
         50,
         false,
         {demolishLeft, "3363 665 GAME_BAR_BUTTONS_DONATE on"}},
        {"endless level 999",
         40,
         OWNER_PLAYER,
         1,
         5,
         999,
         100000,
         50,
         false,
         {demolishLeft, "3363 665 GAME_BAR_BUTTONS_DONATE on"}},
        {"donating", 7, OWNER_PLAYER, 0, 5, 1, 100000, 50, true, {demolishAlone}},
        {"a Workshop is no bank type",
         8,
         OWNER_PLAYER,
         0,
         5,
         1,
         100000,
         50,
         false,
         {demolishAlone}},
        {"the town's Workshop",
         8,
         0,
         0,
         2,
         40,
         100000,
         50,
         false,
         {"3362 625 GAME_BAR_BUTTONS_DEMOLISH off"}},
        {"no free workers",
         8,
         OWNER_PLAYER,
         0,
         2,
         40,
         100000,
         0,
         false,
         {"3362 625 GAME_BAR_BUTTONS_DEMOLISH off"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The town is emptied first so that no building of the previous case remains, then level,
        // money and workers are set before the menu opens, since its buttons are built from them.
        g_MapMgr.Term();
        Level(c.nMode, c.nTrack, c.nLevel);
        // Written straight into the field to hit the limit exactly: 100000 enables donate and
        // 99999 leaves it disabled.
        g_Player.m_nMoney = c.nMoney;
        g_Player.m_nTotalWorkers = c.nWorkers;
        CMapPlot& p = Building(c.nModel, c.nOwner);
        if (c.bDonating)
            p.GetHouse()->SetDonating();
        ASSERT_TRUE(Open(15));
        EXPECT_EQ(c.rows, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

// Follows the money through both purchases: 200000 less 100000 for the donation leaves 100000, and
// less 75000 for the rod leaves 25000. Most commands go straight to the bar, because the refusals
// must come from the command itself and not from a disabled or absent button.
TEST_F(BarMenuBuildingTest, DonationAndLightningRod)
{
    Level(LEVELMODE_CAREER, LEVELTRACK_ENDLESS, 1);
    g_Player.m_nMoney = 200000;
    CMapPlot& p = Building(7);
    CHouse* pHouse = p.GetHouse();
    ASSERT_TRUE(Open(15));
    Click(3363);
    EXPECT_EQ(100000, g_Player.GetMoney());
    EXPECT_TRUE(pHouse->IsDonating());
    EXPECT_EQ((Rows{"45223 15"}), Queued());
    // The rebuilt menu has no donate button.
    Frame();
    EXPECT_EQ((Rows{"3362 625 GAME_BAR_BUTTONS_DEMOLISH on"}), Buttons());

    // Refused, nothing taken: a donation already running, one not offered.
    EXPECT_TRUE(g_Bar.OnCommand(3363));
    // OnCommand returning true says only that the menu handled the command. Whether it took effect
    // shows in the money and the flag.
    EXPECT_EQ(100000, g_Player.GetMoney());
    // The flag is cleared before the level changes, so the next refusal can come only from the
    // level's rule and not from a running donation.
    pHouse->ClearDonating();
    Level(LEVELMODE_CAREER, LEVELTRACK_CAREER, 40);
    EXPECT_TRUE(g_Bar.OnCommand(3363));
    EXPECT_EQ(100000, g_Player.GetMoney());
    EXPECT_FALSE(pHouse->IsDonating());
    EXPECT_EQ(JOBTYPE_INTEREST, p.GetJobType());

    // Undonate clears the flag.
    pHouse->SetDonating();
    EXPECT_TRUE(g_Bar.OnCommand(3365));
    EXPECT_FALSE(pHouse->IsDonating());

    // A lightning rod once, then refused.
    EXPECT_TRUE(g_Bar.OnCommand(3366));
    EXPECT_EQ(25000, g_Player.GetMoney());
    EXPECT_TRUE(pHouse->IsLightning());
    // Raised above the price again, so that only the existing rod can be the reason for the
    // refusal.
    g_Player.m_nMoney = 100000;
    EXPECT_TRUE(g_Bar.OnCommand(3366));
    EXPECT_EQ(100000, g_Player.GetMoney());
    EXPECT_TRUE(pHouse->IsLightning());
    // Without the money, no rod.
    pHouse->ClearLightning();
    // One below the price of 75000, with the old rod cleared first so that money is the only
    // obstacle.
    g_Player.m_nMoney = 74999;
    EXPECT_TRUE(g_Bar.OnCommand(3366));
    EXPECT_EQ(74999, g_Player.GetMoney());
    EXPECT_FALSE(pHouse->IsLightning());
    // 3364 is not the menu's.
    EXPECT_FALSE(g_Bar.OnCommand(3364));
    Queued();
}

// The order matters: a demolition has to be accepted before the interest job and the donation flag
// are given up. Otherwise a refused click would cost the player both.
TEST_F(BarMenuBuildingTest, DemolitionEndsTheInterestJobOnlyWhenItStarts)
{
    CMapPlot& p = Building(7);
    p.GetHouse()->SetDonating();
    ASSERT_TRUE(Open(15));
    // Refused for want of workers: the interest job runs on, the flag stays.
    g_Player.m_nTotalWorkers = 0;
    int nMoney = g_Player.GetMoney();
    EXPECT_TRUE(g_Bar.OnCommand(3362));
    EXPECT_EQ(JOBTYPE_INTEREST, p.GetJobType());
    EXPECT_TRUE(p.GetHouse()->IsDonating());
    EXPECT_EQ(nMoney, g_Player.GetMoney());
    // A refusal queues the same menu 15 again, a started demolition queues 16. Reading the queue
    // also empties it, so the later check sees its own row alone.
    EXPECT_EQ((Rows{"45223 15"}), Queued());
    // With them: the demolition replaces it and clears the flag.
    g_Player.m_nTotalWorkers = 50;
    EXPECT_TRUE(g_Bar.OnCommand(3362));
    EXPECT_EQ(JOBTYPE_DEMOLISH, p.GetJobType());
    EXPECT_FALSE(p.GetHouse()->IsDonating());
    EXPECT_EQ((Rows{"45223 16"}), Queued());
}

TEST_F(BarMenuBuildingTest, DisabledClicksAndTheTutorial)
{
    Level(LEVELMODE_CAREER, LEVELTRACK_ENDLESS, 1);
    // One short of the donation's price and no workers: both buttons are disabled, each for its
    // own reason, and each click must bring the matching topic.
    g_Player.m_nMoney = 99999;
    g_Player.m_nTotalWorkers = 0;
    Building(7);
    ASSERT_TRUE(Open(15));
    Click(3363);
    EXPECT_EQ((Rows{"Worker_CantHireBankAdvisor"}), Talks());
    Click(3362);
    EXPECT_EQ((Rows{"Worker_ShortOfWorkers"}), Talks());
    EXPECT_EQ(99999, g_Player.GetMoney());
    g_Bar.SetMenu(BARMENU_NONE, false);
    // Silent while a tutorial script runs.
    g_MapMgr.Term();
    // Workers are still at 0, so demolish is disabled as before and the silence is due to the
    // script alone.
    Script(true);
    Building(8);
    ASSERT_TRUE(Open(15));
    Click(3362);
    EXPECT_TRUE(Talks().empty());
    Script(false);
}

// Each row checks two things: the key of the last text on the plate, and the line on which another
// key stands. The two bank default rows share one plate and differ only in the second check.
TEST_F(BarMenuBuildingTest, PlateKeyPerHoveredButton)
{
    struct Case
    {
        const char* name;
        int nModel, nOwner, nMoney, nWorkers;
        int nHover;
        // The button text, and a text the plate holds with its line (0:
        // anywhere).
        const char* last;
        const char* line;
        int nLine;
    };
    // Demolish has three outcomes: key 3 when possible, 2 without workers, and 4 for the town's
    // building, where 50 workers are on hand so that ownership decides.
    const Case cases[] = {
        {"bank default", 7, OWNER_PLAYER, 100000, 50, 0, "VIS_BUILDING_1", "VIS_BUILDING_7", 2},
        {"value line", 7, OWNER_PLAYER, 100000, 50, 0, "VIS_BUILDING_1", "VIS_BUILDING_20", 1},
        {"Workshop's description on line 3", 8, OWNER_PLAYER, 100000, 50, 0, "VIS_BUILDING_1",
         "VIS_BUILDING_8", 3},
        {"Tax Office", 40, OWNER_PLAYER, 100000, 50, 0, "VIS_BUILDING_1", "VIS_BUILDING_TAXOFFICE",
         2},
        {"demolish", 8, OWNER_PLAYER, 100000, 50, 3362, "VIS_BUILDING_3", "VIS_BASE_2", 2},
        {"demolish without workers", 8, OWNER_PLAYER, 100000, 0, 3362, "VIS_BUILDING_2",
         "VIS_BUILDING_21", 1},
        {"town's building", 8, 0, 100000, 50, 3362, "VIS_BUILDING_4", "VIS_BUILDING_21", 1},
        {"donate", 7, OWNER_PLAYER, 100000, 50, 3363, "VIS_BUILDING_5", "VIS_BASE_1", 4},
        {"donate short of money", 7, OWNER_PLAYER, 99999, 50, 3363, "VIS_BUILDING_28",
         "VIS_BUILDING_22", 1},
    };
    Level(LEVELMODE_CAREER, LEVELTRACK_ENDLESS, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        g_Player.m_nMoney = c.nMoney;
        g_Player.m_nTotalWorkers = c.nWorkers;
        Building(c.nModel, c.nOwner);
        ASSERT_TRUE(Open(15));
        // With 0 no button is hovered and the default plate is read.
        if (c.nHover)
            Hover(c.nHover);
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        // Only the key is compared: the row is cut at its first space, and a row without a space
        // is taken whole.
        EXPECT_EQ(c.last, t.back().substr(0, t.back().find(' ')));
        EXPECT_EQ(LineTop(c.nLine), TopOf(c.line));
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // The plates without buttons.
    g_MapMgr.Term();
    g_Player.m_nMoney = 74999;
    Building(7);
    // These plates are rendered by direct calls on a separate menu object, which finds its
    // building through the selected plot. The plate is cleaned before each render so that the
    // texts read belong to that one.
    CBarMenuBuilding menu;
    m_Plate.OnPlateClean();
    EXPECT_TRUE(menu.RenderPlate_Lightning());
    EXPECT_EQ("VIS_BUILDING_25", Texts().back());
    EXPECT_EQ(LineTop(2), TopOf("VIS_BASE_1"));
    // Exactly the price is enough: 74999 gave key 25, 75000 gives 26.
    g_Player.m_nMoney = 75000;
    m_Plate.OnPlateClean();
    EXPECT_TRUE(menu.RenderPlate_Lightning());
    EXPECT_EQ("VIS_BUILDING_26", Texts().back());
    m_Plate.OnPlateClean();
    EXPECT_TRUE(menu.RenderPlate_UnDonate());
    EXPECT_EQ("VIS_BUILDING_6", Texts().back());
    EXPECT_EQ(LineTop(1), TopOf("VIS_BUILDING_23"));
    // A donating bank's donate plate.
    CBarMenuBase::GetSelectedHouse()->SetDonating();
    m_Plate.OnPlateClean();
    EXPECT_TRUE(menu.RenderPlate_Donate());
    EXPECT_EQ("VIS_BUILDING_27", Texts().back());
    // No selection: false.
    g_MapMgr.ClearSelectedPlot();
    // Without a selection even demolish is reported as not handled, unlike a refused demolition,
    // which returns true.
    EXPECT_FALSE(menu.RenderPlate_Default());
    EXPECT_FALSE(menu.AddSprites());
    EXPECT_FALSE(menu.OnCommand(3362));
}

TEST_F(BarMenuBuildingTest, InterestMeterHidesOnTheDemolishPlate)
{
    Level(LEVELMODE_CAREER, LEVELTRACK_ENDLESS, 1);
    Building(7);
    ASSERT_TRUE(Open(15));
    ASSERT_TRUE(Meter(BARMENU_MONEYMETER_FILL_ID));
    ASSERT_TRUE(Meter(BARMENU_MONEYMETER_BACK_ID));
    EXPECT_EQ(245, Meter(BARMENU_MONEYMETER_FILL_ID)->GetX());
    EXPECT_EQ(246, Meter(BARMENU_MONEYMETER_BACK_ID)->GetX());
    EXPECT_EQ(742, Meter(BARMENU_MONEYMETER_FILL_ID)->GetY());
    // The fill is the money meter's own, as wide as the track under it.
    for (int nID : {BARMENU_MONEYMETER_FILL_ID, BARMENU_MONEYMETER_BACK_ID})
    {
        ASSERT_TRUE(Meter(nID)->GetImageSet());
        EXPECT_EQ("GAME_BAR_METERS_MONEY", std::string(Meter(nID)->GetImageSet()->GetName()));
    }
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    Hover(3362);
    EXPECT_TRUE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_TRUE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    Hover(3363);
    EXPECT_TRUE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    // The mouse leaves the buttons, and a frame has to run before the meter reacts.
    Cursor(0, 0);
    Frame();
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_FALSE(Hidden(BARMENU_MONEYMETER_BACK_ID));
    // A rebuild while demolish is hovered keeps the fill hidden.
    Hover(3362);
    // The rebuild happens with the mouse still on demolish, so the meter must not reappear until
    // the hover ends.
    g_Bar.OnDataChange();
    EXPECT_TRUE(Hidden(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_EQ(1, Meter(BARMENU_MONEYMETER_FILL_ID)->GetLogic()->m_aData[27]);
    // Leaving the menu removes the pair.
    g_Bar.SetMenu(BARMENU_NONE, false);
    // Closing the menu only flags the sprites. They can still be found by ID until the flagged
    // ones are removed here.
    g_Kel.GetDynamicMgr()->RemoveAllFlagged();
    EXPECT_FALSE(Meter(BARMENU_MONEYMETER_FILL_ID));
    EXPECT_FALSE(Meter(BARMENU_MONEYMETER_BACK_ID));
    // A Workshop has none.
    g_MapMgr.Term();
    Building(8);
    ASSERT_TRUE(Open(15));
    EXPECT_FALSE(Meter(BARMENU_MONEYMETER_FILL_ID));
}

} // namespace
