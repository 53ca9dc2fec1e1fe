// The house menu and the house-upgrade menu over the town: the rows by owner,
// sale, damage, run-down and the track and level switches; the commands and
// refused ones; the foreman's topics; the header; the plate keys per hovered
// button; the upgrade options and their plates.
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuHouse.h"
#include "game/bar/menus/BarMenuUpgradeHouse.h"
#include "game/core/GameConfig.h"
#include "game/levels/LevelIdentity.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/Player.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// A model number for Build, like HOUSEMODEL_STONEMASON. With this building missing the inspect
// button is off and the foreman says Worker_NeedCarpenter.
const int kCarpenter = 44;

// Each test puts a house of model 1 or similar on the map, selects it, opens menu 13 (the house
// menu) or 42 (its upgrades) and reads back the buttons, plate texts, queued commands and
// foreman's topics.
class BarMenuHouseTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it starts the engine and the bar that the rest relies on. Funds
        // then makes a fresh player rich enough that no button is off for want of workers or
        // materials, and level 40 of track 2 is far enough on to show both inspect and landscape.
        BarMenuTest::SetUp();
        Funds(10000000, 50, 100000);
        Level(2, 40);
    }
    // The house's upgrades up to the level, each of option 0.
    static void Upgrade(CHouse& house, int nLevel)
    {
        // Upgrade steps count from 0, so level 3 fills steps 0, 1 and 2, which the tests treat as
        // the last upgrade. Each step gets its upgrade ID before it is made active. A failed
        // assertion here ends this helper, not the test that called it.
        for (int i = 0; i < nLevel; ++i)
        {
            ASSERT_TRUE(house.GetUpgrade(i)->Init(HD_GetUpgradeID(house.GetModel(), i, 0)));
            house.SetUpgradeActive(i, true);
        }
    }
    // A house of model 1 of the owner in the state, selected.
    CMapPlot& House(int nOwner = OWNER_PLAYER, int nState = 0)
    {
        // The selection comes last because the menus open on the selected plot. A test that puts
        // up more buildings after this call selects the house again.
        CMapPlot& p = Build(1, nOwner);
        p.SetStateSpecial(nState);
        g_MapMgr.SetSelectedPlot(&p);
        return p;
    }
};

// Compares the whole row, so a missing, extra, moved or wrongly switched button fails the case.
// The order is the one in which the GUI holds its controls, not left to right: 3030 at 405 comes
// after 3028 at 657.
TEST_F(BarMenuHouseTest, RowsFollowOwnerStateAndLevel)
{
    struct Case
    {
        const char* name;
        int nOwner, nState, nTrack, nLevel;
        // 1 damaged, 2 run down, 3 inspected, 4 at the last upgrade.
        int nKind;
        // Puts a Carpenter and a Stone Mason in town. Without them, inspect and landscape still
        // stand in the row on level 40 but are off.
        bool bBuildings;
        // Each entry is "ID X IMAGE STATE", where X is the button's centre plus one: "3024 549" is
        // a button centred at 548.
        Rows rows;
    };
    // The spots lie 84 apart, from 405 through 489, 573 and 657 to 741, with demolish 124 past the
    // last at 865. On track 2 at level 11 there is no landscape button and demolish moves in to
    // 657 + 124 = 781, while a run-down house on level 40 keeps it at 865 despite the gap.
    const Case cases[] = {
        {"town's house for sale",
         0,
         PLOTSTATE_FORSALE,
         2,
         40,
         0,
         false,
         {"3024 549 GAME_BAR_BUTTONS_BUY on", "3032 633 GAME_BAR_BUTTONS_BUYOFFERLESS on",
          "3033 717 GAME_BAR_BUTTONS_BUYLOWBALL on"}},
        {"town's house on a tutorial level",
         0,
         PLOTSTATE_FORSALE,
         2,
         1,
         0,
         false,
         {"3024 633 GAME_BAR_BUTTONS_BUY on"}},
        {"six buttons, each on its spot",
         OWNER_PLAYER,
         0,
         2,
         40,
         0,
         true,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE on",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3030 405 GAME_BAR_BUTTONS_INSPECT on",
          "3035 741 GAME_BAR_BUTTONS_LANDSCAPE on", "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"without a Carpenter or Stone Mason",
         OWNER_PLAYER,
         0,
         2,
         40,
         0,
         false,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE on",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3030 405 GAME_BAR_BUTTONS_INSPECT off",
          "3035 741 GAME_BAR_BUTTONS_LANDSCAPE off", "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"track 2 below level 12: four buttons",
         OWNER_PLAYER,
         0,
         2,
         11,
         0,
         false,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE on",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3029 781 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"track 2 from level 12: landscaping",
         OWNER_PLAYER,
         0,
         2,
         12,
         0,
         true,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE on",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3035 741 GAME_BAR_BUTTONS_LANDSCAPE on",
          "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"endless track: both from level 1",
         OWNER_PLAYER,
         0,
         5,
         1,
         0,
         true,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE on",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3030 405 GAME_BAR_BUTTONS_INSPECT on",
          "3035 741 GAME_BAR_BUTTONS_LANDSCAPE on", "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"damaged",
         OWNER_PLAYER,
         PLOTSTATE_DAMAGED,
         2,
         40,
         1,
         true,
         {"3025 489 GAME_BAR_BUTTONS_SELL off", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE off",
          "3028 657 GAME_BAR_BUTTONS_REPAIR on", "3030 405 GAME_BAR_BUTTONS_INSPECT off",
          "3035 741 GAME_BAR_BUTTONS_LANDSCAPE off", "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"listed",
         OWNER_PLAYER,
         PLOTSTATE_FORSALE,
         2,
         40,
         0,
         true,
         {"3026 489 GAME_BAR_BUTTONS_UNLIST on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE off",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3030 405 GAME_BAR_BUTTONS_INSPECT off",
          "3035 741 GAME_BAR_BUTTONS_LANDSCAPE off", "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"inspected",
         OWNER_PLAYER,
         0,
         2,
         40,
         3,
         true,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE on",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3030 405 GAME_BAR_BUTTONS_INSPECT off",
          "3035 741 GAME_BAR_BUTTONS_LANDSCAPE on", "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"at the last upgrade",
         OWNER_PLAYER,
         0,
         2,
         11,
         4,
         false,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3027 573 GAME_BAR_BUTTONS_HOUSEUPGRADE off",
          "3028 657 GAME_BAR_BUTTONS_REPAIR off", "3029 781 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"run down",
         OWNER_PLAYER,
         PLOTSTATE_RUNDOWN,
         2,
         40,
         2,
         false,
         {"3025 489 GAME_BAR_BUTTONS_SELL on", "3036 573 GAME_BAR_BUTTONS_RESTORE on",
          "3029 865 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"run down and listed",
         OWNER_PLAYER,
         PLOTSTATE_FORSALE,
         2,
         40,
         2,
         false,
         {"3026 489 GAME_BAR_BUTTONS_UNLIST on", "3036 573 GAME_BAR_BUTTONS_RESTORE off",
          "3029 865 GAME_BAR_BUTTONS_DEMOLISH off"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Empties the town before the level and buildings of this case are set. Otherwise a
        // Carpenter from the case before would still stand and the case without one would find
        // inspect switched on.
        g_MapMgr.Term();
        Level(c.nTrack, c.nLevel);
        if (c.bBuildings)
        {
            Build(kCarpenter);
            Build(HOUSEMODEL_STONEMASON);
        }
        CMapPlot& p = House(c.nOwner, c.nState);
        CHouse* pHouse = p.GetHouse();
        if (c.nKind == 1)
        {
            // Damage is kept on the house apart from the plot's state, so a damaged case needs
            // both this call and PLOTSTATE_DAMAGED.
            ASSERT_TRUE(p.SetHouseDamage(2, 0));
        }
        // Set again after the damage, so that the case's own state stands whatever the damage call
        // did to it.
        p.SetStateSpecial(c.nState);
        // Run-down is a flag of the house, not just a plot state. That is how a house can be run
        // down and listed at once, with PLOTSTATE_FORSALE on the plot and the restore button in
        // place of upgrade.
        pHouse->SetRundown(c.nKind == 2);
        if (c.nKind == 3)
            pHouse->SetInspected();
        // Three steps filled leave no next upgrade to offer, so the upgrade button is expected
        // off.
        if (c.nKind == 4)
            Upgrade(*pHouse, 3);
        ASSERT_TRUE(Open(13));
        EXPECT_EQ(c.rows, Buttons());
        // Closes the menu while its plot still exists, before the next case empties the map.
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

// Sends the commands straight to the bar, past the buttons, so the menu's own checks are tested
// even where a button would be off. A refused command must leave the queue empty and the plot's
// state as it was.
TEST_F(BarMenuHouseTest, CommandsActAndReselect)
{
    struct Case
    {
        const char* name;
        int nState;
        bool bDamaged;
        int nCommand;
        // The second number of each pair is the menu asked for: 13 opens the house menu again
        // after a sale or unlisting, 42 is the upgrade menu, 20 the paint menu, and 16 follows the
        // start of a job. An empty list means the command was refused.
        Rows queued;
        int nStateAfter;
    };
    const Case cases[] = {
        {"sell", 0, false, 3025, {"45223 13"}, PLOTSTATE_FORSALE},
        {"unlist", PLOTSTATE_FORSALE, false, 3026, {"45223 13"}, 0},
        {"upgrade opens its menu", 0, false, 3027, {"45223 42"}, 0},
        {"paint opens its menu", 0, false, 3034, {"45223 20"}, 0},
        {"repair starts its job", PLOTSTATE_DAMAGED, true, 3028, {"45223 16"}, PLOTSTATE_REPAIRING},
        {"demolish", 0, false, 3029, {"45223 16"}, PLOTSTATE_DEMOLISHING},
        {"inspect", 0, false, 3030, {"45223 16"}, PLOTSTATE_INSPECTING},
        {"landscape", 0, false, 3035, {"45223 16"}, PLOTSTATE_LANDSCAPING},
        // Commands their buttons would refuse change nothing.
        {"sell while damaged", PLOTSTATE_DAMAGED, true, 3025, {}, PLOTSTATE_DAMAGED},
        {"repair of a sound house", 0, false, 3028, {}, 0},
        {"upgrade while listed", PLOTSTATE_FORSALE, false, 3027, {}, PLOTSTATE_FORSALE},
        {"unlist of an unlisted house", 0, false, 3026, {}, 0},
        {"the permit no button offers", 0, false, 3031, {}, 0},
        {"restore of a sound house", 0, false, 3036, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        // Both buildings stand in each case, so inspect and landscape have the staff they need.
        // They go up before the house, which leaves the house as the selected plot.
        Build(kCarpenter);
        Build(HOUSEMODEL_STONEMASON);
        CMapPlot& p = House(OWNER_PLAYER, c.nState);
        if (c.bDamaged)
        {
            ASSERT_TRUE(p.SetHouseDamage(2, 0));
        }
        p.SetStateSpecial(c.nState);
        // Read just before the command and compared just after: listing a house pays nothing yet,
        // and starting one of these jobs takes no money at that moment.
        int nMoney = g_Player.GetMoney();
        ASSERT_TRUE(Open(13));
        // True for a refused command as well: it means the menu knows the id, not that anything
        // was done. What was done shows in the queue and the state.
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        // Queued also clears the queue, so the next case starts with an empty one.
        EXPECT_EQ(c.queued, Queued());
        EXPECT_EQ(c.nStateAfter, p.GetState());
        EXPECT_EQ(nMoney, g_Player.GetMoney());
        // Ends the job that the command may have started before the map is emptied. It is called
        // for the refused cases too, where no job was begun.
        p.TermJob();
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Other ids go on.
    House();
    ASSERT_TRUE(Open(13));
    // Asked of the current menu rather than of the bar, so that the false is the menu's own
    // answer.
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3041));
}

// Where several reasons could keep a button off, the foreman gives just the first that applies.
// The player has no money in any case, yet a low-ball click on a house that is not for sale brings
// Worker_HouseNotForSale, not a word about the price.
TEST_F(BarMenuHouseTest, DisabledClicksFirstRuleWins)
{
    struct Case
    {
        const char* name;
        int nOwner, nState;
        // 1 damaged, 2 inspected, 3 at the last upgrade, 4 landscaped, 5 no
        // free worker, 6 no materials; with a Carpenter and a Stone Mason in
        // town, 7 no free worker, 8 no materials, 9 neither; 10 a job under
        // way on the house.
        int nKind;
        int nButton;
        // Compared as a whole list, so a second topic from the same click fails the case too.
        Rows talks;
    };
    const Case cases[] = {
        {"town's house for sale, unaffordable",
         0,
         PLOTSTATE_FORSALE,
         0,
         3024,
         {"Worker_CantAffordHouse"}},
        {"town's house not for sale", 0, 0, 0, 3033, {"Worker_HouseNotForSale"}},
        {"listed: any button",
         OWNER_PLAYER,
         PLOTSTATE_FORSALE,
         0,
         3027,
         {"Worker_CantPerformActionBecauseHouseIsForSale"}},
        {"damaged: upgrade",
         OWNER_PLAYER,
         PLOTSTATE_DAMAGED,
         1,
         3027,
         {"Worker_CantPerformActionBecauseHouseIsDamaged"}},
        {"damaged: sell",
         OWNER_PLAYER,
         PLOTSTATE_DAMAGED,
         1,
         3025,
         {"Worker_CantPerformActionBecauseHouseIsDamaged"}},
        {"sound house: repair", OWNER_PLAYER, 0, 0, 3028, {"Worker_HouseNotDamaged"}},
        {"inspected", OWNER_PLAYER, 0, 2, 3030, {"Worker_HouseAlreadyInspected"}},
        {"at the last upgrade", OWNER_PLAYER, 0, 3, 3027, {"Worker_HouseAlreadyAtMaxUpgrade"}},
        {"landscaped", OWNER_PLAYER, 0, 4, 3035, {"Worker_HouseAlreadyLandscaped"}},
        {"no free worker: upgrade", OWNER_PLAYER, 0, 5, 3027, {"Worker_CantUpgradeHouseNoWorkers"}},
        {"no materials: upgrade", OWNER_PLAYER, 0, 6, 3027, {"Worker_CantUpgradeHouseNoMaterials"}},
        {"no Carpenter: inspect", OWNER_PLAYER, 0, 0, 3030, {"Worker_NeedCarpenter"}},
        {"no Stone Mason: landscape", OWNER_PLAYER, 0, 0, 3035, {"Worker_NeedStoneMason"}},
        {"no free worker: demolish", OWNER_PLAYER, 0, 5, 3029, {"Worker_ShortOfWorkers"}},
        {"no free worker: inspect", OWNER_PLAYER, 0, 7, 3030, {"Worker_ShortOfWorkers"}},
        {"no materials: landscape", OWNER_PLAYER, 0, 8, 3035, {"Worker_ShortOfMaterials"}},
        {"neither: landscape", OWNER_PLAYER, 0, 9, 3035, {"Worker_ShortOfWorkersAndMaterials"}},
        {"a job under way: upgrade", OWNER_PLAYER, 0, 10, 3027, {"Worker_JobUnderWay"}},
    };
    // Kept from SetUp, 50 workers and 100000 materials, because the cases below set one or both to
    // zero and the next must start from the full counts.
    const int nWorkers = g_Player.m_nTotalWorkers, nMaterials = g_Player.m_nMaterials;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        // No money in each case: the first needs it to turn the buy button off, and the others
        // show that their own reason is the one given.
        g_Player.m_nMoney = 0;
        CMapPlot& p = House(c.nOwner, c.nState);
        CHouse* pHouse = p.GetHouse();
        if (c.nKind == 1)
        {
            ASSERT_TRUE(p.SetHouseDamage(2, 0));
        }
        p.SetStateSpecial(c.nState);
        if (c.nKind == 2)
            pHouse->SetInspected();
        if (c.nKind == 3)
            Upgrade(*pHouse, 3);
        if (c.nKind == 4)
            pHouse->SetLandscaped(true);
        if (c.nKind >= 7 && c.nKind <= 9)
        {
            Build(kCarpenter);
            Build(HOUSEMODEL_STONEMASON);
            // The two buildings went up after the house here, so the house is selected again
            // before its menu opens.
            g_MapMgr.SetSelectedPlot(&p);
        }
        // Workers go to zero for kinds 5, 7 and 9, materials on the next line for 6, 8 and 9. Kind
        // 9 loses both and gets the joint topic Worker_ShortOfWorkersAndMaterials.
        g_Player.m_nTotalWorkers = c.nKind == 5 || c.nKind == 7 || c.nKind == 9 ? 0 : nWorkers;
        g_Player.m_nMaterials = c.nKind == 6 || c.nKind == 8 || c.nKind == 9 ? 0 : nMaterials;
        if (c.nKind == 10)
        {
            // Started after the counts are set, with the full workers and materials, so the
            // upgrade is refused for the running job and not for a shortage.
            ASSERT_TRUE(p.StartPaintJob(2));
        }
        ASSERT_TRUE(Open(13));
        // The button must be off here: Click runs the command of an enabled button, and only a
        // disabled one gets the frame with the raw click that makes the foreman speak.
        Click(c.nButton);
        EXPECT_EQ(c.talks, Talks());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    g_Player.m_nTotalWorkers = nWorkers;
    g_Player.m_nMaterials = nMaterials;
    // Silent while a tutorial script runs.
    g_MapMgr.Term();
    // Comes before the house is built, since it also loads level 1 of the career track.
    Script(true);
    House(0, 0);
    ASSERT_TRUE(Open(13));
    // On a tutorial level the row is cut down to buy, so 3024 is the button to click. The house is
    // not for sale and the player has no money, so without the script there would be something to
    // say.
    Click(3024);
    EXPECT_TRUE(Talks().empty());
    // Puts back the level that Script(true) saved.
    Script(false);
}

TEST_F(BarMenuHouseTest, HeaderNamesTheStateAndTheRundownWord)
{
    struct Case
    {
        int nState;
        bool bRundown;
        const char* header;
    };
    // One house serves the four cases, so each sets both the state and the run-down flag instead
    // of relying on what the case before left.
    CMapPlot& p = House();
    std::string name = p.GetHouse()->GetName();
    // The plate draws the header in capitals. The cast matters because toupper is undefined for a
    // negative char, which a letter outside ASCII can be.
    for (char& ch : name)
        ch = (char)std::toupper((unsigned char)ch);
    std::string state = CMapPlot::GetStateName(PLOTSTATE_FORSALE);
    for (char& ch : state)
        ch = (char)std::toupper((unsigned char)ch);
    // The sample texts echo their keys: the order record is not
    // "NAME_RUNDOWN", so the word comes first.
    const Case cases[] = {
        {0, false, ""},
        {PLOTSTATE_RUNDOWN, true, "VIS_HOUSE_RUNDOWN "},
        {PLOTSTATE_FORSALE, false, ""},
        {PLOTSTATE_FORSALE, true, "VIS_HOUSE_RUNDOWN "},
    };
    // The expected header below is built as prefix plus name, which holds only while the word
    // comes first.
    EXPECT_FALSE(CBarMenuHouse::IsNameFirst());
    // The language flag is shared configuration, so it is kept here and put back after the loop.
    bool bEnglish = g_Config.bLanguageIsEnglish;
    g_Config.bLanguageIsEnglish = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nState);
        p.SetStateSpecial(c.nState);
        p.GetHouse()->SetRundown(c.bRundown);
        ASSERT_TRUE(Open(13));
        std::string want = std::string(c.header) + name;
        // Of the states tried, only the listing is named after the house. The last case reads
        // "VIS_HOUSE_RUNDOWN ", the name in capitals, then the state in brackets, while
        // PLOTSTATE_RUNDOWN shows through the leading word alone.
        if (c.nState == PLOTSTATE_FORSALE)
            want += " (" + state + ")";
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(want, t[0]);
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    g_Config.bLanguageIsEnglish = bEnglish;
}

TEST_F(BarMenuHouseTest, PlateKeyPerHoveredButton)
{
    struct Case
    {
        const char* name;
        int nOwner, nState;
        // 1 damaged, 2 run down, 3 inspected, 4 landscaped, 5 no staff.
        int nKind;
        // The id of the button under the cursor, or 0 for the plate as it stands when the menu has
        // just opened.
        int nHover;
        // The plate's last text (the button text), and a line it holds.
        const char* last;
        // Part of a text, picture or icon line that must be somewhere on the plate; "" checks
        // nothing more.
        const char* line;
    };
    const Case cases[] = {
        {"town's house, default", 0, 0, 0, 0, "VIS_HOUSE_5", "VIS_GENERAL_RENTAL_INCOME"},
        {"town's house, buy, not for sale", 0, 0, 0, 3024, "VIS_HOUSE_9",
         "VIS_GENERAL_HOUSE_VALUE"},
        {"town's house for sale, buy", 0, PLOTSTATE_FORSALE, 0, 3024, "VIS_HOUSE_7", "VIS_BASE_1"},
        // Alone on the market: the owner would take it off the market.
        {"offer-less", 0, PLOTSTATE_FORSALE, 0, 3032, "VIS_HOUSE_70", "VIS_BASE_OFFER"},
        {"low ball", 0, PLOTSTATE_FORSALE, 0, 3033, "VIS_HOUSE_70", "VIS_BASE_OFFER"},
        {"owned default", OWNER_PLAYER, 0, 0, 0, "VIS_HOUSE_3", "VIS_GENERAL_HOUSE_VALUE"},
        {"damaged default", OWNER_PLAYER, PLOTSTATE_DAMAGED, 1, 0, "VIS_HOUSE_1", ""},
        {"damaged sell", OWNER_PLAYER, PLOTSTATE_DAMAGED, 1, 3025, "VIS_HOUSE_10", ""},
        {"damaged repair", OWNER_PLAYER, PLOTSTATE_DAMAGED, 1, 3028, "VIS_HOUSE_29",
         "GAME_BAR_MENUS_PICTURES_DAMAGES 2"},
        {"repair without staff", OWNER_PLAYER, PLOTSTATE_DAMAGED, 5, 3028, "VIS_HOUSE_26",
         "VIS_BASE_2"},
        {"sound house, repair", OWNER_PLAYER, 0, 0, 3028, "VIS_HOUSE_25", ""},
        {"listed unlist", OWNER_PLAYER, PLOTSTATE_FORSALE, 0, 3026, "VIS_HOUSE_13", ""},
        {"inspect", OWNER_PLAYER, 0, 0, 3030, "VIS_HOUSE_40", "GAME_BAR_ICONS_CARPENTER"},
        {"inspected", OWNER_PLAYER, 0, 3, 3030, "VIS_HOUSE_36", ""},
        {"landscape", OWNER_PLAYER, 0, 0, 3035, "VIS_HOUSE_61", "VIS_GENERAL_LANDSCAPED_VALUE"},
        {"landscaped", OWNER_PLAYER, 0, 4, 3035, "VIS_HOUSE_65", "VIS_GENERAL_RENTAL_INCOME"},
        {"demolish", OWNER_PLAYER, 0, 0, 3029, "VIS_HOUSE_32", "VIS_BASE_2"},
        {"demolish without staff", OWNER_PLAYER, 0, 5, 3029, "VIS_HOUSE_31", ""},
        {"upgrade", OWNER_PLAYER, 0, 0, 3027, "VIS_HOUSE_22", "VIS_GENERAL_UPGRADED_INCOME"},
        {"upgrade without staff", OWNER_PLAYER, 0, 5, 3027, "VIS_HOUSE_19", ""},
        {"run-down restore", OWNER_PLAYER, PLOTSTATE_RUNDOWN, 2, 3036, "VIS_HOUSE_69",
         "VIS_BASE_3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MapMgr.Term();
        Build(kCarpenter);
        Build(HOUSEMODEL_STONEMASON);
        // Set in each case, so the empty counts of a kind 5 case do not carry over to the next.
        g_Player.m_nTotalWorkers = c.nKind == 5 ? 0 : 50;
        g_Player.m_nMaterials = c.nKind == 5 ? 0 : 100000;
        CMapPlot& p = House(c.nOwner, c.nState);
        CHouse* pHouse = p.GetHouse();
        // Kind 5 damages the house as well, because the repair case needs something to repair. The
        // demolish and upgrade cases of that kind clear the damage again below, so that the
        // missing staff is the reason on their plates.
        if (c.nKind == 1 || c.nKind == 5)
        {
            ASSERT_TRUE(p.SetHouseDamage(2, 0));
        }
        p.SetStateSpecial(c.nState == 0 && c.nKind == 5 && c.nHover != 3028 ? 0 : c.nState);
        if (c.nKind == 5 && c.nHover != 3028)
            pHouse->ClearDamage();
        pHouse->SetRundown(c.nKind == 2);
        if (c.nKind == 3)
            pHouse->SetInspected();
        if (c.nKind == 4)
            pHouse->SetLandscaped(true);
        ASSERT_TRUE(Open(13));
        if (c.nHover)
            Hover(c.nHover);
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        // Cut at the first space, since a sample text echoes its key followed by its conversions.
        // Comparing the whole key keeps VIS_HOUSE_1 from passing for VIS_HOUSE_10.
        EXPECT_EQ(c.last, t.back().substr(0, t.back().find(' ')));
        if (*c.line)
        {
            EXPECT_NE("", PlateLine(c.line));
        }
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuHouseTest, UpgradeMenuOptions)
{
    CMapPlot& p = House();
    CHouse* pHouse = p.GetHouse();
    // With step 0 done the menu must offer the options of the second step, hence UPGRADE02 in the
    // image names.
    Upgrade(*pHouse, 1);
    ASSERT_TRUE(Open(42));
    EXPECT_EQ((Rows{"4220 457 GAME_BAR_BUTTONS_HOUSEUPGRADES_HOUSE01_UPGRADE02_OPTION01 on",
                    "4221 541 GAME_BAR_BUTTONS_HOUSEUPGRADES_HOUSE01_UPGRADE02_OPTION02 on",
                    "4222 625 GAME_BAR_BUTTONS_HOUSEUPGRADES_HOUSE01_UPGRADE02_OPTION03 on",
                    "3354 709 GAME_BAR_BUTTONS_BACK on"}),
              Buttons());
    // The default plate, the option plate with its name and picture.
    Rows t = Texts();
    // Header, house value and the prompt, in that order; no option is hovered yet.
    ASSERT_EQ(3u, t.size());
    // A house's value, not a lot's.
    EXPECT_EQ("VIS_GENERAL_HOUSE_VALUE " + Money(pHouse->GetValue(0)), t[1]);
    EXPECT_EQ("VIS_MULTI_UPGRADE_HOUSE_1", t[2]);
    Hover(4221);
    CHouseUpgrade option;
    // Model 1, step 1, option 1, all but the model counted from 0: the same upgrade that button
    // 4221 offers, as the options run from 4220. It gives the name and picture number to expect.
    ASSERT_TRUE(option.Init(HD_GetUpgradeID(1, 1, 1)));
    std::string optionName = option.GetName();
    t = Texts();
    ASSERT_EQ(6u, t.size());
    EXPECT_EQ("VIS_HOUSE_14 " + optionName, t[0]);
    EXPECT_EQ("VIS_GENERAL_UPGRADED_INCOME " + Money(pHouse->GetNextUpgradeRent(1, 0)), t[1]);
    EXPECT_EQ("VIS_HOUSE_22", t[5]);
    // The picture's frame number is the upgrade ID itself, so a renumbering of the upgrades would
    // need the pictures to follow.
    EXPECT_NE("", PlateLine("frame GAME_BAR_MENUS_PICTURES_UPGRADES " +
                            std::to_string(option.GetUpgradeID())));
    Hover(3354);
    EXPECT_EQ("Click to go back to the previous menu.", Texts().back());
    // Back goes through the queue; an option switches at once.
    g_Bar.OnCommand(3354);
    // The command is only read and dropped from the queue, never run, so the upgrade menu is still
    // open for the option below.
    EXPECT_EQ(Rows{"45223 13"}, Queued());
    g_Bar.OnCommand(4221);
    // Menu 16 is already open with no queue in between, and step 1 of the house now holds the
    // chosen option while the plot is upgrading.
    EXPECT_EQ(16, g_Bar.GetCurMenuType());
    EXPECT_EQ(PLOTSTATE_UPGRADING, p.GetState());
    EXPECT_EQ(HD_GetUpgradeID(1, 1, 1), pHouse->GetUpgrade(1)->GetUpgradeID());
}

TEST_F(BarMenuHouseTest, UpgradeMenuRefusals)
{
    // Workers for option 1 (fewer) but not for option 2 (more): the first
    // model whose first options differ so.
    CMapPlot* pPlot = nullptr;
    int w0 = 0, w1 = 0, w2 = 0, m = 0, s = 0;
    // Searches the models instead of naming one, so the test does not depend on the worker numbers
    // in the house data. The loop stops at the first match.
    for (int nModel = HOUSEMODEL_1BR; nModel <= HOUSEMODEL_6BR && !pPlot; ++nModel)
    {
        CMapPlot& q = Build(nModel);
        ASSERT_TRUE(q.GetUpgradeJobResources(0, 0, w0, m, s));
        ASSERT_TRUE(q.GetUpgradeJobResources(0, 1, w1, m, s));
        ASSERT_TRUE(q.GetUpgradeJobResources(0, 2, w2, m, s));
        if (w1 < w2)
            pPlot = &q;
    }
    ASSERT_TRUE(pPlot);
    CMapPlot& p = *pPlot;
    g_MapMgr.SetSelectedPlot(&p);
    // One worker short of option 2 and still enough for option 1. If they needed 5 and 3, the
    // player would have 4. Option 0 may fall either way, so its expected state is worked out from
    // w0.
    g_Player.m_nTotalWorkers = w2 - 1;
    ASSERT_TRUE(Open(42));
    Rows b = Buttons();
    ASSERT_EQ(4u, b.size());
    // The text after the last space of a button's entry is its "on" or "off".
    EXPECT_EQ(w0 <= w2 - 1 ? "on" : "off", b[0].substr(b[0].rfind(' ') + 1));
    EXPECT_EQ("on", b[1].substr(b[1].rfind(' ') + 1));
    EXPECT_EQ("off", b[2].substr(b[2].rfind(' ') + 1));
    Hover(4222);
    EXPECT_EQ("VIS_HOUSE_20", Texts().back());
    EXPECT_NE("", PlateLine("frame GAME_BAR_ICONS_WORKERS 3"));
    Click(4222);
    EXPECT_EQ(Rows{"Worker_CantUpgradeHouseNoWorkers"}, Talks());
    // A posted disabled option starts nothing.
    EXPECT_TRUE(g_Bar.OnCommand(4222));
    EXPECT_EQ(42, g_Bar.GetCurMenuType());
    EXPECT_EQ(0, p.GetState());
    g_Bar.SetMenu(BARMENU_NONE, false);
    // A tutorial level has no back button.
    Level(2, 1);
    ASSERT_TRUE(Open(42));
    // The three options remain. The worker count is still low here, so just the number of buttons
    // is checked and not which are on.
    EXPECT_EQ(3u, Buttons().size());
}

TEST_F(BarMenuHouseTest, UpgradePlateOfTheHouseMenu)
{
    CMapPlot& p = House();
    CHouse* pHouse = p.GetHouse();
    ASSERT_TRUE(Open(13));
    Hover(3027);
    Rows t = Texts();
    ASSERT_FALSE(t.empty());
    // The house menu's own header, not the option's name.
    EXPECT_EQ(t[0].find("VIS_HOUSE_14"), std::string::npos);
    EXPECT_EQ("VIS_HOUSE_22", t.back());
    // Closed and opened again after the upgrades, so the plate is drawn for the house as it now
    // stands.
    g_Bar.SetMenu(BARMENU_NONE, false);
    // At its last upgrade: the rent and the house value.
    Upgrade(*pHouse, 3);
    ASSERT_TRUE(Open(13));
    Hover(3027);
    t = Texts();
    // With no next step there is no upgraded income to show: the plate holds the header, the
    // present rent, the present value and the closing text.
    ASSERT_EQ(4u, t.size());
    EXPECT_EQ("VIS_GENERAL_RENTAL_INCOME " + Money(pHouse->GetRent(0)), t[1]);
    EXPECT_EQ("VIS_GENERAL_HOUSE_VALUE " + Money(pHouse->GetValue(0)), t[2]);
    EXPECT_EQ("VIS_HOUSE_17", t[3]);
}

} // namespace
