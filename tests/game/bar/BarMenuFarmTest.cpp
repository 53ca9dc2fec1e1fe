// The farm menu and the farm-upgrade menu over the town: the rows by owner,
// state, run-down and the track and level switches; the commands and the
// refused ones; the foreman's topics; the header; the plate keys per hovered
// button; the options by farm and slot, their plates and a started job.
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuFarm.h"
#include "game/bar/BarRadius.h"
#include "game/core/GameConfig.h"
#include "game/levels/LevelIdentity.h"
#include "game/presentation/RadiusMgr.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/Player.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Builds a small map with one selected farm, puts it into a given state, opens the farm menu, 39,
// or the upgrade menu, 41, and compares rows, texts, queued messages and the foreman's topics with
// what the case expects. Farm makes the map anew on each call, while the staff and materials that
// Staff sets stay on the global player until they are set again. State, damage, run-down and
// upgrades have to be in place before Open. Button clicks test the disabled rules, and commands
// given straight to the bar test that the menus repeat those rules.
class BarMenuFarmTest : public BarMenuTest
{
protected:
    // The base fixture is set up first. Init comes before Staff, since it would otherwise wipe the
    // numbers Staff writes. Track 5 at level 1 has both landscaping and harvest, so tests that do
    // not care about levels get the full row.
    void SetUp() override
    {
        BarMenuTest::SetUp();
        g_Player.Init();
        Staff(50, 50, 100000);
        Level(5, 1);
    }
    static void Staff(int nWorkers, int nFarmers, int nMaterials)
    {
        // Assigns the totals instead of adding to them, so a later call replaces the earlier one
        // completely. Staff(0, 0, 100000) really leaves nobody.
        g_Player.m_nTotalWorkers = nWorkers;
        g_Player.m_nTotalFarmers = nFarmers;
        g_Player.m_nMaterials = nMaterials;
    }
    // The farm's first slots active.
    static void Upgrade(CHouse& house, int nSlots)
    {
        for (int i = 0; i < nSlots; ++i)
        {
            // A slot gets its upgrade, found by farm model and slot number, before it is marked
            // active. A failed ASSERT here leaves only this helper, so the calling test goes on
            // after recording the failure.
            ASSERT_TRUE(house.GetUpgrade(i)->Init(HD_GetFarmUpgradeID(house.GetModel(), i)));
            house.SetUpgradeActive(i, true);
        }
    }
    // A farm of the model and owner in the state, selected; a Stone Mason
    // of the player's beside it.
    CMapPlot& Farm(int nOwner = OWNER_PLAYER, int nState = 0, int nModel = HOUSEMODEL_FARM_CROP)
    {
        // Empties the map, so each call starts from the same two buildings. A plot or house
        // fetched before the call belongs to the old map and must not be used afterwards.
        g_MapMgr.Term();
        Build(HOUSEMODEL_STONEMASON);
        CMapPlot& p = Build(nModel, nOwner);
        p.SetStateSpecial(nState);
        // The menus act on the selected plot, so the farm has to be selected before Open.
        g_MapMgr.SetSelectedPlot(&p);
        return p;
    }
    // Takes the text after the last space of a row, so "3027 531 GAME_BAR_BUTTONS_FARMUPGRADE off"
    // gives "off".
    static std::string State(const std::string& row) { return row.substr(row.rfind(' ') + 1); }
};

TEST_F(BarMenuFarmTest, RowsFollowOwnerStateAndSwitches)
{
    struct Case
    {
        const char* name;
        int nOwner, nState, nTrack, nLevel;
        // 1 damaged, 2 run down, 3 all five upgrades, 4 no workers.
        int nKind;
        Rows rows;
    };
    // The row moves right by 42 for each button that is missing: the upgrade button stands at 531
    // with both switches, at 573 without harvest and at 615 without landscaping as well. Demolish
    // always stands 124 after the button before it. A run-down farm shows only restore and
    // demolish, yet its row still moves with the switches, from 489 to 573. Level 12 of track 2
    // brings landscaping, and level 23 brings harvest.
    const Case cases[] = {
        {"both switches",
         OWNER_PLAYER,
         0,
         5,
         1,
         0,
         {"3027 531 GAME_BAR_BUTTONS_FARMUPGRADE on", "3035 615 GAME_BAR_BUTTONS_LANDSCAPE on",
          "3037 699 GAME_BAR_BUTTONS_HARVEST off", "3029 823 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"track 2 level 11: neither",
         OWNER_PLAYER,
         0,
         2,
         11,
         0,
         {"3027 615 GAME_BAR_BUTTONS_FARMUPGRADE on", "3029 739 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"track 2 level 12: landscaping",
         OWNER_PLAYER,
         0,
         2,
         12,
         0,
         {"3027 573 GAME_BAR_BUTTONS_FARMUPGRADE on", "3035 657 GAME_BAR_BUTTONS_LANDSCAPE on",
          "3029 781 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"track 2 level 23: harvest too",
         OWNER_PLAYER,
         0,
         2,
         23,
         0,
         {"3027 531 GAME_BAR_BUTTONS_FARMUPGRADE on", "3035 615 GAME_BAR_BUTTONS_LANDSCAPE on",
          "3037 699 GAME_BAR_BUTTONS_HARVEST off", "3029 823 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"harvest ready",
         OWNER_PLAYER,
         PLOTSTATE_HARVESTREADY,
         5,
         1,
         0,
         {"3027 531 GAME_BAR_BUTTONS_FARMUPGRADE off", "3035 615 GAME_BAR_BUTTONS_LANDSCAPE off",
          "3037 699 GAME_BAR_BUTTONS_HARVEST on", "3029 823 GAME_BAR_BUTTONS_DEMOLISH off"}},
        {"damaged",
         OWNER_PLAYER,
         PLOTSTATE_DAMAGED,
         5,
         1,
         1,
         {"3027 531 GAME_BAR_BUTTONS_FARMUPGRADE off", "3035 615 GAME_BAR_BUTTONS_LANDSCAPE off",
          "3037 699 GAME_BAR_BUTTONS_HARVEST off", "3029 823 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"all five upgrades",
         OWNER_PLAYER,
         0,
         5,
         1,
         3,
         {"3027 531 GAME_BAR_BUTTONS_FARMUPGRADE off", "3035 615 GAME_BAR_BUTTONS_LANDSCAPE on",
          "3037 699 GAME_BAR_BUTTONS_HARVEST off", "3029 823 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"without workers",
         OWNER_PLAYER,
         0,
         5,
         1,
         4,
         {"3027 531 GAME_BAR_BUTTONS_FARMUPGRADE on", "3035 615 GAME_BAR_BUTTONS_LANDSCAPE off",
          "3037 699 GAME_BAR_BUTTONS_HARVEST off", "3029 823 GAME_BAR_BUTTONS_DEMOLISH off"}},
        {"the town's farm",
         OWNER_PRIVATE,
         0,
         5,
         1,
         0,
         {"3027 531 GAME_BAR_BUTTONS_FARMUPGRADE on", "3035 615 GAME_BAR_BUTTONS_LANDSCAPE off",
          "3037 699 GAME_BAR_BUTTONS_HARVEST off", "3029 823 GAME_BAR_BUTTONS_DEMOLISH off"}},
        {"run down with both switches",
         OWNER_PLAYER,
         PLOTSTATE_RUNDOWN,
         5,
         1,
         2,
         {"3036 489 GAME_BAR_BUTTONS_RESTORE on", "3029 613 GAME_BAR_BUTTONS_DEMOLISH on"}},
        {"run down with no switches",
         OWNER_PLAYER,
         PLOTSTATE_RUNDOWN,
         2,
         11,
         2,
         {"3036 573 GAME_BAR_BUTTONS_RESTORE on", "3029 697 GAME_BAR_BUTTONS_DEMOLISH on"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level(c.nTrack, c.nLevel);
        // Kind 4 takes away the workers and leaves the farmers. That is why upgrade stays on,
        // being farmers' work, while landscape and demolish go off.
        Staff(c.nKind == 4 ? 0 : 50, 50, 100000);
        CMapPlot& p = Farm(c.nOwner, c.nState);
        CHouse* pHouse = p.GetHouse();
        if (c.nKind == 1)
        {
            ASSERT_TRUE(p.SetHouseDamage(2, 0));
        }
        // Set once more after the damage, so that the farm is in the state the case names whatever
        // SetHouseDamage did to it.
        p.SetStateSpecial(c.nState);
        pHouse->SetRundown(c.nKind == 2);
        if (c.nKind == 3)
        {
            // Keeps the landscape button available, so the case shows that five finished upgrades
            // turn off the upgrade button alone.
            pHouse->SetLandscaped(false);
            Upgrade(*pHouse, 5);
        }
        ASSERT_TRUE(Open(39));
        EXPECT_EQ(c.rows, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuFarmTest, CommandsActAndReselect)
{
    struct Case
    {
        const char* name;
        int nState;
        bool bRundown;
        int nCommand;
        Rows queued;
        int nStateAfter;
    };
    // Upgrade only asks for menu 41 and leaves the state as it was. The other accepted commands
    // start their job first, which shows in the plot's state, and then ask for menu 16 through the
    // queue. A refused command must leave both the queue and the state unchanged.
    const Case cases[] = {
        {"upgrade opens its menu", 0, false, 3027, {"45223 41"}, 0},
        {"landscape", 0, false, 3035, {"45223 16"}, PLOTSTATE_LANDSCAPING},
        {"demolish", 0, false, 3029, {"45223 16"}, PLOTSTATE_DEMOLISHING},
        {"harvest", PLOTSTATE_HARVESTREADY, false, 3037, {"45223 16"}, PLOTSTATE_HARVESTING},
        {"restore", PLOTSTATE_RUNDOWN, true, 3036, {"45223 16"}, PLOTSTATE_RESTORING},
        // Commands their buttons would refuse change nothing.
        {"harvest with nothing ready", 0, false, 3037, {}, 0},
        {"demolish while ready to harvest",
         PLOTSTATE_HARVESTREADY,
         false,
         3029,
         {},
         PLOTSTATE_HARVESTREADY},
        {"upgrade of a run-down farm", PLOTSTATE_RUNDOWN, true, 3027, {}, PLOTSTATE_RUNDOWN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMapPlot& p = Farm(OWNER_PLAYER, c.nState);
        p.GetHouse()->SetRundown(c.bRundown);
        ASSERT_TRUE(Open(39));
        // True for the refused cases too, because the menu knows the command even when it does
        // nothing with it.
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        EXPECT_EQ(c.queued, Queued());
        EXPECT_EQ(c.nStateAfter, p.GetState());
        // Ends the job that the command may have started before the menu is closed and the next
        // case clears the map.
        p.TermJob();
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    Farm();
    ASSERT_TRUE(Open(39));
    // 3034 is not one of this menu's commands and returns false. With the selection cleared even
    // demolish returns false, so a false result also covers having no farm to act on.
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3034));
    g_MapMgr.ClearSelectedPlot();
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(3029));
}

TEST_F(BarMenuFarmTest, DisabledClicksFirstRuleWins)
{
    struct Case
    {
        const char* name;
        int nState;
        // 1 damaged, 2 run down, 3 all five upgrades, 4 landscaped.
        int nKind;
        bool bStaff;
        int nButton;
        Rows talks;
    };
    // Several rules can apply at once, and the cases fix which one speaks. A farm with all five
    // upgrades that is also ready to harvest answers with the upgrade limit, not with harvesting
    // first. Demolishing a damaged farm is allowed, so without workers the foreman names the
    // workers and not the damage.
    const Case cases[] = {
        {"damaged: upgrade",
         PLOTSTATE_DAMAGED,
         1,
         true,
         3027,
         {"Worker_CantPerformActionBecauseFarmIsDamaged"}},
        {"damaged: demolish without workers",
         PLOTSTATE_DAMAGED,
         1,
         false,
         3029,
         {"Worker_ShortOfWorkers"}},
        {"all five upgrades", 0, 3, true, 3027, {"Worker_FarmAlreadyAtMaxUpgrade"}},
        {"upgrade while ready to harvest",
         PLOTSTATE_HARVESTREADY,
         0,
         true,
         3027,
         {"Worker_HarvestFirst"}},
        {"landscape while ready to harvest",
         PLOTSTATE_HARVESTREADY,
         0,
         true,
         3035,
         {"Worker_HarvestFirst"}},
        {"all five upgrades, ready to harvest",
         PLOTSTATE_HARVESTREADY,
         3,
         true,
         3027,
         {"Worker_FarmAlreadyAtMaxUpgrade"}},
        {"landscaped", 0, 4, true, 3035, {"Worker_HouseAlreadyLandscaped"}},
        {"landscape without workers", 0, 0, false, 3035, {"Worker_ShortOfWorkers"}},
        {"nothing to harvest", 0, 0, true, 3037, {"Worker_CantHarvestFarmNoHarvest"}},
        {"harvest without farmers",
         PLOTSTATE_HARVESTREADY,
         0,
         false,
         3037,
         {"Worker_ShortOfFarmers"}},
        {"restore without workers", PLOTSTATE_RUNDOWN, 2, false, 3036, {"Worker_ShortOfWorkers"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Workers and farmers go to zero together here, so the topic alone shows which of the two
        // a button needs: landscape, demolish and restore ask for workers, harvest for farmers.
        Staff(c.bStaff ? 50 : 0, c.bStaff ? 50 : 0, 100000);
        CMapPlot& p = Farm(OWNER_PLAYER, c.nState);
        CHouse* pHouse = p.GetHouse();
        if (c.nKind == 1)
        {
            ASSERT_TRUE(p.SetHouseDamage(2, 0));
        }
        p.SetStateSpecial(c.nState);
        pHouse->SetRundown(c.nKind == 2);
        if (c.nKind == 3)
            Upgrade(*pHouse, 5);
        // Set for every case and not just for kind 4, so that the landscape cases start from a
        // known value.
        pHouse->SetLandscaped(c.nKind == 4);
        ASSERT_TRUE(Open(39));
        Click(c.nButton);
        EXPECT_EQ(c.talks, Talks());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Silent while a tutorial script runs.
    Script(true);
    Farm();
    ASSERT_TRUE(Open(39));
    Click(3037);
    EXPECT_TRUE(Talks().empty());
    Script(false);
}

TEST_F(BarMenuFarmTest, HeaderNamesTheStateAndTheRundownWord)
{
    struct Case
    {
        int nState;
        bool bRundown;
        const char* want;
    };
    // The state stands in brackets only for a farm for sale. Harvest ready and run down add
    // nothing there, and the run-down word comes from the house's own flag, which is why it can
    // appear together with a state.
    const Case cases[] = {
        {0, false, "NAME"},
        {PLOTSTATE_HARVESTREADY, false, "NAME"},
        {PLOTSTATE_RUNDOWN, true, "VIS_FARM_RUNDOWN NAME"},
        {PLOTSTATE_FORSALE, false, "NAME (STATE)"},
        {PLOTSTATE_FORSALE, true, "VIS_FARM_RUNDOWN NAME (STATE)"},
    };
    // UpperIfEnglish depends on the language setting, so English is forced for the test and the
    // old value is put back at the end.
    bool bEnglish = g_Config.bLanguageIsEnglish;
    g_Config.bLanguageIsEnglish = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.want);
        CMapPlot& p = Farm(OWNER_PLAYER, c.nState);
        p.GetHouse()->SetRundown(c.bRundown);
        std::string want = c.want;
        // Every pattern must contain NAME, because replace throws when find comes back
        // empty-handed. STATE is optional and is therefore looked up first and replaced only if
        // found.
        want.replace(want.find("NAME"), 4, p.GetHouse()->GetName());
        size_t i = want.find("STATE");
        if (i != std::string::npos)
            want.replace(i, 5, p.GetStateName());
        // Works in place on the whole string. The key in front of the name is already in capitals
        // and stays as it is.
        CBarMenuBase::UpperIfEnglish(&want[0]);
        ASSERT_TRUE(Open(39));
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(want, t[0]);
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    g_Config.bLanguageIsEnglish = bEnglish;
}

TEST_F(BarMenuFarmTest, PlateKeyPerHoveredButton)
{
    struct Case
    {
        const char* name;
        int nOwner, nState;
        // 1 damaged, 2 run down, 3 all five upgrades, 4 three upgrades,
        // 5 no staff, 6 livestock.
        int nKind;
        int nHover;
        // The button text, a line the plate holds and the count of texts.
        const char* last;
        const char* line;
        // The count catches rows that appear or vanish without changing the status or the one line
        // checked.
        size_t nTexts;
    };
    // Hovering the upgrade button of a fully upgraded farm shows the same status as hovering
    // nothing, VIS_FARM_3. With three upgrades done the status is VIS_FARM_70, since the next slot
    // needs landscaping. The town's farm has a sentence of its own for each button. A harvest pays
    // materials for crops and money for livestock, while the status stays VIS_FARM_74 for both.
    const Case cases[] = {
        {"default", OWNER_PLAYER, 0, 0, 0, "VIS_FARM_3", "VIS_GENERAL_FARM_VALUE", 3},
        {"damaged", OWNER_PLAYER, PLOTSTATE_DAMAGED, 1, 0, "VIS_FARM_1", "", 3},
        {"upgrade", OWNER_PLAYER, 0, 0, 3027, "VIS_FARM_22", "VIS_GENERAL_UPGRADED_VALUE", 5},
        {"upgrade without farmers", OWNER_PLAYER, 0, 5, 3027, "VIS_FARM_20",
         "frame GAME_BAR_ICONS_FARMERS 3", 5},
        // The next slot is 3 and the farm not landscaped.
        {"upgrade, three done", OWNER_PLAYER, 0, 4, 3027, "VIS_FARM_70", "VIS_BASE_23", 6},
        {"upgrade, all done", OWNER_PLAYER, 0, 3, 3027, "VIS_FARM_3", "", 3},
        {"upgrade, the town's farm", OWNER_PRIVATE, 0, 0, 3027, "VIS_FARM_23",
         "VIS_GENERAL_FARM_VALUE", 3},
        {"landscape", OWNER_PLAYER, 0, 0, 3035, "VIS_HOUSE_61", "VIS_GENERAL_LANDSCAPED_VALUE", 7},
        {"landscape, the town's farm", OWNER_PRIVATE, 0, 0, 3035, "VIS_HOUSE_62", "", 4},
        {"demolish", OWNER_PLAYER, 0, 0, 3029, "VIS_FARM_32", "VIS_BASE_2", 3},
        {"demolish without workers", OWNER_PLAYER, 0, 5, 3029, "VIS_FARM_31",
         "frame GAME_BAR_ICONS_WORKERS 3", 3},
        {"nothing to harvest", OWNER_PLAYER, 0, 0, 3037, "VIS_FARM_72", "", 2},
        {"harvest of crops", OWNER_PLAYER, PLOTSTATE_HARVESTREADY, 0, 3037, "VIS_FARM_74",
         "VIS_HARVEST_MATERIALS", 4},
        {"harvest of livestock", OWNER_PLAYER, PLOTSTATE_HARVESTREADY, 6, 3037, "VIS_FARM_74",
         "VIS_HARVEST_MONEY", 4},
        {"harvest without farmers", OWNER_PLAYER, PLOTSTATE_HARVESTREADY, 5, 3037, "VIS_FARM_73",
         "", 4},
        {"restore", OWNER_PLAYER, PLOTSTATE_RUNDOWN, 2, 3036, "VIS_FARM_69", "VIS_BASE_3", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Kind 5 removes workers and farmers alike, so one kind serves the upgrade, demolish and
        // harvest cases without staff.
        Staff(c.nKind == 5 ? 0 : 50, c.nKind == 5 ? 0 : 50, 100000);
        CMapPlot& p = Farm(c.nOwner, c.nState,
                           c.nKind == 6 ? HOUSEMODEL_FARM_LIVESTOCK : HOUSEMODEL_FARM_CROP);
        CHouse* pHouse = p.GetHouse();
        if (c.nKind == 1)
        {
            ASSERT_TRUE(p.SetHouseDamage(2, 0));
        }
        p.SetStateSpecial(c.nState);
        pHouse->SetRundown(c.nKind == 2);
        if (c.nKind == 3 || c.nKind == 4)
            Upgrade(*pHouse, c.nKind == 3 ? 5 : 3);
        ASSERT_TRUE(Open(39));
        // A hover of 0 stands for no button, and the texts are then those the menu shows by
        // itself.
        if (c.nHover)
            Hover(c.nHover);
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        // Compares only the key, cutting off any values after the first space. A status without a
        // space is taken whole, because substr accepts npos as its length.
        EXPECT_EQ(c.last, t.back().substr(0, t.back().find(' ')));
        EXPECT_EQ(c.nTexts, t.size());
        // An empty line in the table means that the case names no plate line to look for.
        if (*c.line)
        {
            EXPECT_NE("", PlateLine(c.line));
        }
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuFarmTest, UpgradeMenuOptionsByFarmAndSlot)
{
    for (int nModel : {HOUSEMODEL_FARM_CROP, HOUSEMODEL_FARM_LIVESTOCK})
    {
        SCOPED_TRACE(nModel);
        Farm(OWNER_PLAYER, 0, nModel);
        ASSERT_TRUE(Open(41));
        std::string farm = nModel == HOUSEMODEL_FARM_CROP ? "01" : "02";
        Rows want;
        // Builds the expected options by slot. Slot 3 of the crop farm gives "4233 665
        // GAME_BAR_BUTTONS_FARMUPGRADE01_OPTION04 off", with 380 + 95 * 3 = 665. The first three
        // are on, and the last two wait for landscaping, which a new farm does not have.
        for (int s = 0; s < 5; ++s)
            want.push_back(std::to_string(4230 + s) + " " + std::to_string(380 + 95 * s) +
                           " GAME_BAR_BUTTONS_FARMUPGRADE" + farm + "_OPTION0" +
                           std::to_string(s + 1) + (s < 3 ? " on" : " off"));
        want.push_back("3354 851 GAME_BAR_BUTTONS_BACK on");
        EXPECT_EQ(want, Buttons());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Landscaped: the last two too; slot 1 done: its option off.
    CMapPlot& p = Farm();
    CHouse* pHouse = p.GetHouse();
    pHouse->SetLandscaped(true);
    // Only slot 1 is finished and slot 0 is not, which shows that the options do not depend on
    // each other's order: slot 0 stays on and just slot 1 goes off.
    ASSERT_TRUE(pHouse->GetUpgrade(1)->Init(HD_GetFarmUpgradeID(HOUSEMODEL_FARM_CROP, 1)));
    pHouse->SetUpgradeActive(1, true);
    ASSERT_TRUE(Open(41));
    Rows b = Buttons();
    ASSERT_EQ(6u, b.size());
    EXPECT_EQ((Rows{"on", "off", "on", "on", "on", "on"}),
              (Rows{State(b[0]), State(b[1]), State(b[2]), State(b[3]), State(b[4]), State(b[5])}));
    Hover(4231);
    Rows t = Texts();
    ASSERT_EQ(3u, t.size());
    // An upgrade already done shows the farm's present value, not a value after upgrading.
    EXPECT_EQ("VIS_GENERAL_FARM_VALUE " + Money(pHouse->GetValue(0)), t[1]);
    EXPECT_EQ("VIS_FARM_71", t[2]);
    EXPECT_NE("", PlateLine("frame GAME_BAR_HOUSES_MODELS_HOUSE42"));
    Click(4231);
    EXPECT_EQ(Rows{"Worker_CantUpgradeFarmAlreadyDone"}, Talks());
    // An open option: its name, picture and needs.
    Hover(4233);
    // A separate copy of the upgrade in slot 3 supplies the expected name and picture number, so
    // the farm itself is not changed by looking them up.
    CHouseUpgrade option;
    ASSERT_TRUE(option.Init(HD_GetFarmUpgradeID(HOUSEMODEL_FARM_CROP, 3)));
    t = Texts();
    ASSERT_EQ(6u, t.size());
    std::string name = option.GetName();
    CBarMenuBase::UpperIfEnglish(&name[0]);
    EXPECT_EQ("VIS_FARM_14 " + name, t[0]);
    // The value is the one the farm would have after the upgrade in slot 3, the slot of command
    // 4233.
    EXPECT_EQ("VIS_GENERAL_UPGRADED_VALUE " + Money(pHouse->GetNextUpgradeValue(3)), t[1]);
    EXPECT_EQ("VIS_FARM_22", t[5]);
    EXPECT_NE("", PlateLine("frame GAME_BAR_MENUS_PICTURES_UPGRADES " +
                            std::to_string(option.GetUpgradeID())));
    // BACK leads to the farm menu: headed as that menu is, by the farm's name.
    Hover(3354);
    EXPECT_EQ((Rows{"FARM (CROP)", "Click to go back to the previous menu."}), Texts());
    // No option hovered: headed by the farm's name too, not as a new farm.
    Cursor(0, 0);
    Frame();
    EXPECT_EQ((Rows{"FARM (CROP)", "VIS_CONSTRUCT_FARM_14 " + Money(pHouse->GetValue(0)),
                    "VIS_FARM_CROPS_UPGRADE_DEFAULT"}),
              Texts());
}

TEST_F(BarMenuFarmTest, UpgradeMenuEnablingAtTheNeedAndOneBelow)
{
    CMapPlot& p = Farm();
    int nFarmers = 0, nMaterials = 0, nSeconds = 0;
    // Asks the needs of slot 0 from the farm, so the cases test the exact limit and one below it
    // for whatever the data says.
    ASSERT_TRUE(p.GetUpgradeJobResources(0, 0, nFarmers, nMaterials, nSeconds));
    struct Case
    {
        int nFarmers, nMaterials;
        const char* state;
        const char* key;
        const char* talk; // the foreman's, the option clicked grey
    };
    const Case cases[] = {
        {nFarmers, nMaterials, "on", "VIS_FARM_22", nullptr},
        {nFarmers - 1, nMaterials, "off", "VIS_FARM_20", "Worker_ShortOfFarmers"},
        {nFarmers, nMaterials - 1, "off", "VIS_FARM_21", "Worker_ShortOfMaterials"},
        {nFarmers - 1, nMaterials - 1, "off", "VIS_FARM_19", "Worker_ShortOfFarmersAndMaterials"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The workers stay at 50 in every case, so that only farmers and materials can decide the
        // result.
        Staff(50, c.nFarmers, c.nMaterials);
        ASSERT_TRUE(Open(41));
        EXPECT_EQ(c.state, State(Buttons()[0]));
        Hover(4230);
        EXPECT_EQ(c.key, Texts().back());
        // The first case has no topic because its button is on; a click there would start the
        // upgrade and change the farm for the cases that follow.
        if (c.talk)
        {
            Click(4230);
            EXPECT_EQ(Rows{c.talk}, Talks());
        }
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Unlandscaped: the last options off whatever the needs; three done
    // on an unlandscaped farm: every option off.
    Staff(50, 50, 100000);
    ASSERT_TRUE(Open(41));
    // Stock is plentiful again, so the topic proves that the missing landscaping turns off slot 4.
    Click(4234);
    EXPECT_EQ(Rows{"Worker_CantUpgradeFarmLandscape"}, Talks());
    g_Bar.SetMenu(BARMENU_NONE, false);
    // The first three options are now off because they are done, and the last two because the farm
    // is not landscaped. The click on 4233 must name the landscaping, as that is what holds up its
    // slot.
    Upgrade(*p.GetHouse(), 3);
    ASSERT_TRUE(Open(41));
    Rows b = Buttons();
    ASSERT_EQ(6u, b.size());
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ("off", State(b[s])) << s;
    Click(4233);
    EXPECT_EQ(Rows{"Worker_CantUpgradeFarmLandscape"}, Talks());
    Script(true);
    Click(4230);
    EXPECT_TRUE(Talks().empty());
    Script(false);
}

TEST_F(BarMenuFarmTest, UpgradeMenuCommands)
{
    // A started option shows the job at once, its farmers busy and its
    // materials paid; the radius off.
    CMapPlot& p = Farm();
    int nFarmers = 0, nMaterials = 0, nSeconds = 0;
    // Slot 2 belongs to command 4232. Its needs are read before the command, so the remaining
    // materials and farmers can be worked out below.
    ASSERT_TRUE(p.GetUpgradeJobResources(2, 0, nFarmers, nMaterials, nSeconds));
    ASSERT_TRUE(Open(41));
    // Makes the radius active by writing its centre and type directly, so that starting the option
    // has something to take down.
    g_RadiusMgr.m_pCenterPlot = &p;
    g_RadiusMgr.m_nType = BARRADIUS_KIND_HOVER;
    // Unlike the farm menu's own jobs, which queue their switch, a started option changes to menu
    // 16 before OnCommand returns and leaves the queue empty.
    EXPECT_TRUE(g_Bar.OnCommand(4232));
    EXPECT_FALSE(g_RadiusMgr.IsActivated());
    EXPECT_EQ(16, g_Bar.GetCurMenuType());
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(PLOTSTATE_UPGRADING, p.GetState());
    // The materials are gone at once, while the farmers are only counted as not available as long
    // as the job runs.
    EXPECT_EQ(100000 - nMaterials, g_Player.GetMaterials());
    EXPECT_EQ(50 - nFarmers, g_Player.GetNumAvailableFarmers());
    EXPECT_EQ(HD_GetFarmUpgradeID(HOUSEMODEL_FARM_CROP, 2),
              p.GetHouse()->GetUpgrade(2)->GetUpgradeID());
    g_Bar.SetMenu(BARMENU_NONE, false);

    struct Case
    {
        const char* name;
        int nOwner;
        // 1 slot 0 done, 2 unlandscaped slot 3.
        int nKind;
        int nCommand;
        Rows queued;
    };
    // Back is the one command here that queues anything, and it leads to the farm menu, 39. Kind 2
    // needs no setup, because a farm fresh from Farm is not landscaped. In all four cases the
    // menu, the state and the materials must stay as they were.
    const Case cases[] = {
        {"back", OWNER_PLAYER, 0, 3354, {"45223 39"}},
        {"the town's farm", OWNER_PRIVATE, 0, 4230, {}},
        {"a slot done", OWNER_PLAYER, 1, 4230, {}},
        {"unlandscaped", OWNER_PLAYER, 2, 4233, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Builds a new map, so the farm and the running job from the first part of the test are
        // gone, and p must not be used from here on.
        CMapPlot& q = Farm(c.nOwner);
        if (c.nKind == 1)
            Upgrade(*q.GetHouse(), 1);
        ASSERT_TRUE(Open(41));
        // Taken just before the command, since the upgrade started above has already lowered the
        // materials.
        int nMat = g_Player.GetMaterials();
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        EXPECT_EQ(c.queued, Queued());
        EXPECT_EQ(41, g_Bar.GetCurMenuType());
        EXPECT_EQ(0, q.GetState());
        EXPECT_EQ(nMat, g_Player.GetMaterials());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // The town's farm: its option enabled, its plate the owner's sentence.
    Farm(OWNER_PRIVATE);
    ASSERT_TRUE(Open(41));
    // The option of the town's farm looks enabled, although the table above shows that its command
    // starts nothing. The plate gives the reason instead, in three texts with none of the rows for
    // needs.
    EXPECT_EQ("on", State(Buttons()[0]));
    Hover(4230);
    EXPECT_EQ("VIS_FARM_23", Texts().back());
    EXPECT_EQ(3u, Texts().size());
    // Without a selected plot the open menu has no farm to work on and returns false, where a
    // refused option returns true.
    g_MapMgr.ClearSelectedPlot();
    EXPECT_FALSE(g_Bar.GetMenuMgr().GetCurMenu()->OnCommand(4230));
}

} // namespace
