// The five construct menus over the town: each member's row over track,
// level, tutorial, resources and owned parks; the status texts; the radius
// while hovering; a started job switching at once; the foreman's topics; and
// posted commands for models the buttons refuse, which change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/bar/menus/BarMenuConstruct.h"
#include "game/levels/LevelIdentity.h"
#include "game/town/HouseData.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"
#include "game/town/TownRecord.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Sets up track, level, player stock and a selected lot, opens a construct menu by its number, and
// compares what the bar then shows or queues with literal strings. The level, player, map, radius
// and bar are globals, so whatever one case leaves behind is there for the next unless it is
// reset. The order is therefore fixed: level and stock first, then the lot, then Open, and SetMenu
// with BARMENU_NONE at the end of each table case. Clicks go through the buttons and meet their
// disabled state, while OnCommand hands a command straight to the bar.
class BarMenuConstructTest : public BarMenuTest
{
protected:
    // Track, mode and level as the level manager and the town see them (the
    // fixture's order); a level below 0 is that level for the models, one
    // less for the level manager (the stone mason is available, landscaping
    // not yet).
    static void Level(int nTrack, int nLevel)
    {
        // Level(2, -12) gives the models level 12 and the level manager level 11. Level(2, 5)
        // gives both of them 5.
        int nModels = nLevel < 0 ? -nLevel : nLevel;
        g_Level.Chosen.nTrack = nTrack;
        // The mode follows from the track: just the endless track gets the endless mode, so the
        // bonus track 7 runs in career mode. It must be set before SetLevel, which is passed this
        // field.
        g_Level.Chosen.nMode = nTrack == LEVELTRACK_ENDLESS ? LEVELMODE_ENDLESS : LEVELMODE_CAREER;
        g_LevelMgr.SetLevel(nLevel < 0 ? nModels - 1 : nModels, g_Level.Chosen.nMode, nTrack);
        // Written after SetLevel, so the level the models read is nModels whatever that call did
        // to it.
        g_Level.Chosen.nLevel = nModels;
    }
    static void Rich()
    {
        // Init comes first because the two calls after it add to what the player has. The amounts
        // cover the needs of the models that the tables expect to be on, so a button that is off
        // after this is off for another reason than a shortage.
        g_Player.Init();
        g_Player.AddWorkers(40);
        g_Player.AddMaterials(1000000);
    }
    CBarMenuConstruct* Menu()
    {
        // Gives null when the open menu is not a construct menu, so it is meant to be called after
        // an Open that was asserted.
        return dynamic_cast<CBarMenuConstruct*>(g_Bar.GetMenuMgr().GetCurMenu());
    }
};

TEST_F(BarMenuConstructTest, RowsPerMember)
{
    struct Case
    {
        // The type picks the menu and a negative level has the meaning Level gives it. A false
        // bRich leaves the player as Init makes it, with neither workers nor materials.
        const char* name;
        int nType, nLevel, nTrack;
        bool bRich;
        Rows rows;
    };
    // Each row reads command, horizontal position, picture and state. Houses stand 83 apart from
    // 380, so the sixth is at 380 + 5 * 83 = 795 and back at 878. The state and the picture are
    // separate facts: a model that is only too dear is off with its plain picture, while one the
    // level lacks is off with a _LOCKED picture. The stone mason before landscaping is the
    // exception, off with the plain picture. The tutorial row has no back button. Five services
    // instead of six start 38 further right, at 418.
    const Case cases[] = {
        {"houses, career level 5",
         10,
         5,
         2,
         true,
         {"3061 380 GAME_BAR_BUTTONS_HOUSE01 on", "3062 463 GAME_BAR_BUTTONS_HOUSE02 on",
          "3063 546 GAME_BAR_BUTTONS_HOUSE03_LOCKED off",
          "3064 629 GAME_BAR_BUTTONS_HOUSE04_LOCKED off",
          "3065 712 GAME_BAR_BUTTONS_HOUSE05_LOCKED off",
          "3066 795 GAME_BAR_BUTTONS_HOUSE06_LOCKED off", "3354 878 GAME_BAR_BUTTONS_BACK on"}},
        {"houses, tutorial",
         10,
         1,
         2,
         true,
         {"3061 380 GAME_BAR_BUTTONS_HOUSE01 on", "3062 463 GAME_BAR_BUTTONS_HOUSE02_LOCKED off",
          "3063 546 GAME_BAR_BUTTONS_HOUSE03_LOCKED off",
          "3064 629 GAME_BAR_BUTTONS_HOUSE04_LOCKED off",
          "3065 712 GAME_BAR_BUTTONS_HOUSE05_LOCKED off",
          "3066 795 GAME_BAR_BUTTONS_HOUSE06_LOCKED off"}},
        {"houses, no resources",
         10,
         3,
         5,
         false,
         {"3061 380 GAME_BAR_BUTTONS_HOUSE01 off", "3062 463 GAME_BAR_BUTTONS_HOUSE02 off",
          "3063 546 GAME_BAR_BUTTONS_HOUSE03 off", "3064 629 GAME_BAR_BUTTONS_HOUSE04 off",
          "3065 712 GAME_BAR_BUTTONS_HOUSE05 off", "3066 795 GAME_BAR_BUTTONS_HOUSE06 off",
          "3354 878 GAME_BAR_BUTTONS_BACK on"}},
        {"buildings, endless",
         12,
         3,
         5,
         true,
         {"3202 449 GAME_BAR_BUTTONS_WORKSHOP on", "3214 543 GAME_BAR_BUTTONS_STONEMASON on",
          "3203 637 GAME_BAR_BUTTONS_QUARRY on", "3217 731 GAME_BAR_BUTTONS_TAXOFFICE on",
          "3354 819 GAME_BAR_BUTTONS_BACK on"}},
        {"buildings, career level 12 before landscaping: no stone mason",
         12,
         -12,
         2,
         true,
         {"3202 449 GAME_BAR_BUTTONS_WORKSHOP on", "3214 543 GAME_BAR_BUTTONS_STONEMASON off",
          "3203 637 GAME_BAR_BUTTONS_QUARRY_LOCKED off",
          "3217 731 GAME_BAR_BUTTONS_TAXOFFICE_LOCKED off", "3354 819 GAME_BAR_BUTTONS_BACK on"}},
        {"parks",
         21,
         3,
         5,
         true,
         {"3511 459 GAME_BAR_BUTTONS_PUB on", "3512 548 GAME_BAR_BUTTONS_GARDENSPACE on",
          "3513 637 GAME_BAR_BUTTONS_THEATRE on", "3514 726 GAME_BAR_BUTTONS_ABBEY on",
          "3354 815 GAME_BAR_BUTTONS_BACK on"}},
        {"services, bonus: the marketplace",
         32,
         3,
         7,
         true,
         {"4101 380 GAME_BAR_BUTTONS_WINDMILL on", "4102 463 GAME_BAR_BUTTONS_WELL on",
          "4103 546 GAME_BAR_BUTTONS_APOTHECARY on", "4105 629 GAME_BAR_BUTTONS_BLACKSMITH on",
          "4106 712 GAME_BAR_BUTTONS_CARPENTER on", "4107 795 GAME_BAR_BUTTONS_MARKETPLACE on",
          "3354 874 GAME_BAR_BUTTONS_BACK on"}},
        {"services, endless",
         32,
         3,
         5,
         true,
         {"4101 418 GAME_BAR_BUTTONS_WINDMILL on", "4102 501 GAME_BAR_BUTTONS_WELL on",
          "4103 584 GAME_BAR_BUTTONS_APOTHECARY on", "4105 667 GAME_BAR_BUTTONS_BLACKSMITH on",
          "4106 750 GAME_BAR_BUTTONS_CARPENTER on", "3354 829 GAME_BAR_BUTTONS_BACK on"}},
        {"farms",
         38,
         3,
         5,
         true,
         {"4210 542 GAME_BAR_BUTTONS_FARM01 on", "4211 637 GAME_BAR_BUTTONS_FARM02 on",
          "3354 728 GAME_BAR_BUTTONS_BACK on"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level(c.nTrack, c.nLevel);
        if (c.bRich)
            Rich();
        else
            g_Player.Init();
        // The lot has to exist and be selected before Open, which otherwise refuses the menu, as
        // NoLotNoMenu checks.
        Lot();
        ASSERT_TRUE(Open(c.nType));
        EXPECT_EQ(c.rows, Buttons());
        // All of these menus report the same tab, 6, whichever of them is open.
        EXPECT_EQ(6, g_Bar.GetCurrentTabType());
        // Closes the menu so that the next case opens its own row under its own level and stock
        // rather than finding this one still up.
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuConstructTest, NoLotNoMenu)
{
    // No lot is made here, so nothing is selected and Open has to report failure for every type.
    // The type is printed to tell which one failed.
    for (int nType : {10, 12, 21, 32, 38})
        EXPECT_FALSE(Open(nType)) << nType;
}

TEST_F(BarMenuConstructTest, ModelStatusNamesWhatIsShort)
{
    Level(LEVELTRACK_CAREER, 5);
    Lot();
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    // The needs of model 1 are asked from the lot itself, so the cases below sit exactly on the
    // limit and stay right if the house data changes.
    ASSERT_TRUE(
        g_MapMgr.GetSelectedPlot()->GetConstructJobResources(1, nWorkers, nMaterials, nSeconds));
    const std::string name1 = HD_GetDataStructFromModel(1)->szName;
    struct Case
    {
        int nWorkers, nMaterials, nID;
        std::string status;
    };
    // Having exactly the needed workers and materials counts as enough and gives key 2. Keys 4, 5
    // and 6 are for both short, workers short and materials short. Model 3 is not built at career
    // level 5, so it gives key 7 even with plenty in stock. The back button has key 9 and names no
    // model.
    const Case cases[] = {
        {nWorkers, nMaterials, 3061, "VIS_CONSTRUCT_HOUSE_2 " + name1},
        {0, 0, 3061, "VIS_CONSTRUCT_HOUSE_4 " + name1},
        {0, nMaterials, 3061, "VIS_CONSTRUCT_HOUSE_5 " + name1},
        {nWorkers, 0, 3061, "VIS_CONSTRUCT_HOUSE_6 " + name1},
        {40, 1000000, 3063,
         "VIS_CONSTRUCT_HOUSE_7 " + std::string(HD_GetDataStructFromModel(3)->szName)},
        {0, 0, 3354, "VIS_CONSTRUCT_HOUSE_9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        // Init empties the stock before each case, because the Add calls would otherwise pile up
        // on the previous one. The lot made before the loop stays selected throughout.
        g_Player.Init();
        g_Player.AddWorkers(c.nWorkers);
        g_Player.AddMaterials(c.nMaterials);
        ASSERT_TRUE(Open(10));
        Hover(c.nID);
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        // The status is the last text the bar draws, so it is read from the back whatever number
        // of plate rows comes before it.
        EXPECT_EQ(c.status, t.back());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // The model plate: rent, value, workers, materials in rows 1-4.
    Rich();
    ASSERT_TRUE(Open(10));
    // Command 3062 is the house of model 2, so the expected rent and value below are asked for
    // model 2 on this very plot.
    Hover(3062);
    char szRent[32], szValue[32];
    int nPlot = g_MapMgr.GetSelectedPlot()->GetPlotIndex();
    Utils_FormatMoneyString(szRent, HD_GetRentForModel(nPlot, 2, 0));
    Utils_FormatMoneyString(szValue, HD_GetValueForModel(nPlot, 2));
    Rows t = Texts();
    // Six texts are the title, the four rows and the status.
    ASSERT_EQ(6u, t.size());
    EXPECT_EQ("VIS_CONSTRUCT_HOUSE_10 " + std::string(HD_GetDataStructFromModel(2)->szName), t[0]);
    EXPECT_EQ(std::string("VIS_CONSTRUCT_HOUSE_15 ") + szRent, t[1]);
    EXPECT_EQ(std::string("VIS_CONSTRUCT_HOUSE_16 ") + szValue, t[2]);
    // The two rectangles are the value row and the one below it, 18 pixels further down. PlateLine
    // returns an empty string when no drawn line contains the text, so a non-empty result proves
    // that the row is there.
    EXPECT_NE("", PlateLine("(162,58)-(352,74)"));
    EXPECT_NE("", PlateLine("(162,76)-(352,92)"));
}

TEST_F(BarMenuConstructTest, StartingSwitchesAtOnceBackSwitchesLater)
{
    Level(LEVELTRACK_CAREER, 5);
    Rich();
    CMapPlot& lot = Lot();
    ASSERT_TRUE(Open(10));
    // Back only posts a message asking for menu 9. The house menu, 10, stays current until that
    // message is handled, which does not happen here.
    EXPECT_TRUE(g_Bar.OnCommand(3354));
    EXPECT_EQ(10, g_Bar.GetCurMenuType());
    EXPECT_EQ(Rows{"45223 9"}, Queued());
    // No button of the house menu carries 3356, yet the menu answers it by asking for menu 11. The
    // list is expected to hold just this message and not the earlier one for menu 9.
    EXPECT_TRUE(g_Bar.OnCommand(3356));
    EXPECT_EQ(Rows{"45223 11"}, Queued());
    // Starting a job takes the other path: the current menu is 16 as soon as OnCommand returns,
    // and nothing is queued. The job data holds the model, 2 for command 3062.
    EXPECT_TRUE(g_Bar.OnCommand(3062));
    EXPECT_EQ(16, g_Bar.GetCurMenuType());
    EXPECT_EQ(JOBTYPE_CONSTRUCT, lot.GetJobType());
    EXPECT_EQ(2, lot.GetJobData());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(BarMenuConstructTest, PostedCommandsForRefusedModelsChangeNothing)
{
    struct Case
    {
        const char* name;
        int nType, nLevel, nTrack, nCommand;
    };
    // A command given to OnCommand does not pass through its button, so the menu itself has to
    // repeat the button's conditions before it starts a job. 3204 shows why mapping the command is
    // not enough: 3204 - 3194 is model 10, a valid result, but the buildings row has no button for
    // it. 4107 is offered on track 7 and must be refused on track 5.
    const Case cases[] = {
        {"locked house", 10, 5, 2, 3063},
        {"stone mason without landscaping", 12, -12, 2, 3214},
        {"a building without a button", 12, 3, 5, 3204},
        {"marketplace off the bonus track", 32, 3, 5, 4107},
        {"second pub", 21, 3, 5, 3511},
        {"pub being built", 21, 3, 5, 3511},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level(c.nTrack, c.nLevel);
        Rich();
        // The pub cases get their extra setup by comparing the case name, so the strings here and
        // in the table must stay equal. If one is changed alone, the case runs without a pub and
        // its command is accepted.
        if (!std::strcmp(c.name, "second pub"))
            Build(33);
        if (!std::strcmp(c.name, "pub being built"))
        {
            // Model 0 is an empty lot. Starting the pub's job on it gives a park that is not
            // finished yet, and that has to block a second pub just as a finished one does.
            ASSERT_TRUE(Build(0).StartConstructJob(33));
        }
        // Made after the pub, so that this empty lot and not the pub's plot is the one the menu
        // opens for.
        CMapPlot& lot = Lot();
        ASSERT_TRUE(Open(c.nType));
        // Read after all setup, so materials that the pub's own job may have taken do not count as
        // a change made by the command.
        int nMaterials = g_Player.GetMaterials();
        // A refused command still returns true, since the menu recognised it. The refusal shows
        // only in what follows: no job, the same materials and the same menu.
        EXPECT_TRUE(g_Bar.OnCommand(c.nCommand));
        EXPECT_FALSE(lot.IsJobInProgress());
        EXPECT_EQ(nMaterials, g_Player.GetMaterials());
        EXPECT_EQ(c.nType, g_Bar.GetCurMenuType());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuConstructTest, DisabledClicksHaveTheForemanSayWhy)
{
    Level(LEVELTRACK_CAREER, 5);
    // A bare player makes house 1 fail on stock, while model 4 fails on the level, so the two
    // clicks reach different reasons in one menu.
    g_Player.Init();
    Lot();
    ASSERT_TRUE(Open(10));
    Click(3061);
    Click(3064);
    // With neither workers nor materials: what the house lacks; a model the
    // level does not build: that.
    EXPECT_EQ((Rows{"Worker_ShortOfWorkersAndMaterials", "Worker_CantConstructHouse_Locked"}),
              Talks());
    // While a script runs the same disabled click must stay silent. The script is switched off
    // again because the checks further down wait for the foreman to speak.
    Script(true);
    Click(3061);
    EXPECT_TRUE(Talks().empty());
    Script(false);

    // A park owned: the unique topic; its plate says so.
    Level(LEVELTRACK_ENDLESS, 3);
    // With plenty in stock the pub can be refused only because one is already owned, so the
    // uniqueness topic cannot be mistaken for a shortage.
    Rich();
    Build(33);
    Lot();
    ASSERT_TRUE(Open(21));
    Click(3511);
    EXPECT_EQ(Rows{"Worker_CantConstructParkUnique"}, Talks());
    Hover(3511);
    EXPECT_EQ("VIS_CONSTRUCT_BUILDING_17 " + std::string(HD_GetDataStructFromModel(33)->szName),
              Texts().back());
    EXPECT_NE("", PlateLine("frame GAME_BAR_ICONS_UNIQUE 33"));
    g_Bar.SetMenu(BARMENU_NONE, false);

    // The farm's and the service's topics by availability.
    Level(LEVELTRACK_CAREER, 5);
    g_Player.Init();
    Lot();
    ASSERT_TRUE(Open(38));
    Click(4210);
    ASSERT_TRUE(Open(32));
    Click(4101);
    // Both clicks are collected in one call, so the farm's topic comes first and the service's
    // second.
    Rows t = Talks();
    ASSERT_EQ(2u, t.size());
    // A find that returns 0 means the topic starts with this text. Whatever follows it depends on
    // availability and is left open here.
    EXPECT_EQ(0u, t[0].find("Worker_CantConstructFarm"));
    EXPECT_EQ(0u, t[1].find("Worker_CantConstructService"));
}

TEST_F(BarMenuConstructTest, HoverDrivesTheRadiusForBuildingsAndParks)
{
    Level(LEVELTRACK_ENDLESS, 3);
    Rich();
    CMapPlot& lot = Lot();
    for (int nType : {12, 21})
    {
        SCOPED_TRACE(nType);
        ASSERT_TRUE(Open(nType));
        CBarMenuConstruct* pMenu = Menu();
        // The loop walks the menu's own button table, so a button added to that table is covered
        // without touching the test.
        const ConstructMenu_struct& s = pMenu->MenuKind();
        for (int i = 0; i < s.nNumButtons; ++i)
        {
            const ConstructButton_struct& b = s.pButtons[i];
            // Cleared before each hover, so that a model left from the previous button cannot pass
            // for the result of this one.
            g_RadiusMgr.SetHoverModel(0);
            Hover(b.nCommand);
            // The radius is never shown; the hovered model with an appeal is
            // what it would show.
            EXPECT_FALSE(g_RadiusMgr.IsActivated()) << b.nModel;
            // A model without appeal must leave the hover model at 0; any other must be recorded
            // under its own number.
            const bool bAppeal = CMapMgr::GetAppealForModel(b.nModel) != 0;
            EXPECT_EQ(bAppeal ? b.nModel : 0, g_RadiusMgr.GetHoverModel()) << b.nModel;
        }
        // Closing the menu takes down a hover radius shown around the lot.
        unsigned char rec[20] = {};
        unsigned char* p = Town_PutInt(rec, RADIUSTYPE_HOVERMODEL);
        p = Town_PutInt(p, s.pButtons[0].nModel);
        p = Town_PutInt(p, 1);
        // The inner call runs first and writes the plot index, and the outer one writes the
        // closing 0 behind it. Swapping the two would put the centre in the wrong field.
        Town_PutInt(Town_PutInt(p, g_MapMgr.GetIndexForPlot(&lot)), 0);
        ASSERT_TRUE(g_RadiusMgr.Load(rec));
        // Confirms that the loaded radius really stands around the lot. Without this, the check
        // after closing could pass with no radius ever shown.
        ASSERT_EQ(&lot, g_RadiusMgr.GetCenterPlot());
        g_Bar.SetMenu(BARMENU_NONE, false);
        EXPECT_FALSE(g_RadiusMgr.IsActivated());
    }
    // The house menu leaves it alone.
    ASSERT_TRUE(Open(10));
    // House 3061 is hovered and back is pressed, and the hover model must still be the 0 set here.
    g_RadiusMgr.SetHoverModel(0);
    Hover(3061);
    g_Bar.OnCommand(3354);
    EXPECT_EQ(0, g_RadiusMgr.GetHoverModel());
}

TEST_F(BarMenuConstructTest, CommandToModelFunctions)
{
    // Building commands are the model plus 3194, so 3202 is model 8 and 3216 is model 22. Model 18
    // is the gap in that range: it is the marketplace, which the services menu builds with 4107.
    for (int m = 8; m <= 22; ++m)
        EXPECT_EQ(m == 18 ? 0 : m, CBarMenuConstructBuilding::_GetModelFromCommand(3194 + m)) << m;
    // The tax office breaks the offset: 3217 - 3194 would be 23, but the model is 40. The two
    // lines after it test the command just below the range and the back button, both giving 0 for
    // no model.
    EXPECT_EQ(40, CBarMenuConstructBuilding::_GetModelFromCommand(3217));
    EXPECT_EQ(0, CBarMenuConstructBuilding::_GetModelFromCommand(3201));
    EXPECT_EQ(0, CBarMenuConstructBuilding::_GetModelFromCommand(3354));
    // Service commands follow no common offset, so each pair is listed. 4104 is a hole in the
    // middle of the range, 4108 lies just past its end, and 3214 belongs to the buildings menu;
    // all three must give 0.
    const int pairs[][2] = {{4101, 12}, {4102, 31}, {4103, 32}, {4105, 41}, {4106, 44},
                            {4107, 18}, {4104, 0},  {4108, 0},  {3214, 0}};
    for (const auto& p : pairs)
        EXPECT_EQ(p[1], CBarMenuConstructService::_GetServiceModelFromCommand(p[0])) << p[0];
}

// The members no control of the game opens: shops (22), hotels (33) and the
// second page of houses (11).
TEST_F(BarMenuConstructTest, UnopenedMembersRows)
{
    struct Case
    {
        const char* name;
        int nType, nLevel, nTrack;
        // Sets the player's hotel flag for the case. It matters for the hotels alone.
        bool bReady;
        Rows rows;
    };
    // Hotels need both the endless track and the flag: career with the flag is off, endless
    // without it is off, and only the two together turn them on. Here a refused model keeps its
    // plain picture, unlike on the first page of houses. The second page reuses commands 3065 and
    // 3066 with other pictures and stands 70 apart: 428, 498 and 568.
    const Case cases[] = {
        {"shops, career: never available",
         22,
         5,
         2,
         false,
         {"3601 469 GAME_BAR_BUTTONS_COFFEE off", "3602 553 GAME_BAR_BUTTONS_FLORIST off",
          "3603 637 GAME_BAR_BUTTONS_BOOKSTORE off", "3604 721 GAME_BAR_BUTTONS_CAFE off",
          "3354 805 GAME_BAR_BUTTONS_BACK on"}},
        {"shops, endless",
         22,
         3,
         5,
         false,
         {"3601 469 GAME_BAR_BUTTONS_COFFEE on", "3602 553 GAME_BAR_BUTTONS_FLORIST on",
          "3603 637 GAME_BAR_BUTTONS_BOOKSTORE on", "3604 721 GAME_BAR_BUTTONS_CAFE on",
          "3354 805 GAME_BAR_BUTTONS_BACK on"}},
        {"hotels, career, ready",
         33,
         5,
         2,
         true,
         {"4201 447 GAME_BAR_BUTTONS_INN off", "4202 542 GAME_BAR_BUTTONS_CHALET off",
          "4203 637 GAME_BAR_BUTTONS_GRANDHOTEL off", "3354 728 GAME_BAR_BUTTONS_BACK on"}},
        {"hotels, endless, not ready",
         33,
         3,
         5,
         false,
         {"4201 447 GAME_BAR_BUTTONS_INN off", "4202 542 GAME_BAR_BUTTONS_CHALET off",
          "4203 637 GAME_BAR_BUTTONS_GRANDHOTEL off", "3354 728 GAME_BAR_BUTTONS_BACK on"}},
        {"hotels, endless, ready",
         33,
         3,
         5,
         true,
         {"4201 447 GAME_BAR_BUTTONS_INN on", "4202 542 GAME_BAR_BUTTONS_CHALET on",
          "4203 637 GAME_BAR_BUTTONS_GRANDHOTEL on", "3354 728 GAME_BAR_BUTTONS_BACK on"}},
        {"more houses, career level 5",
         11,
         5,
         2,
         false,
         {"3065 428 GAME_BAR_BUTTONS_VICTORIAN off", "3066 498 GAME_BAR_BUTTONS_PALACE off",
          "3354 568 GAME_BAR_BUTTONS_BACK on"}},
        {"more houses, endless",
         11,
         3,
         5,
         false,
         {"3065 428 GAME_BAR_BUTTONS_VICTORIAN on", "3066 498 GAME_BAR_BUTTONS_PALACE on",
          "3354 568 GAME_BAR_BUTTONS_BACK on"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level(c.nTrack, c.nLevel);
        Rich();
        // Has to follow Rich, whose Init starts the player over. The case of endless hotels that
        // are not ready comes right after one that set the flag, and it holds only because that
        // Init clears it.
        if (c.bReady)
            g_Player.SetPlayerFlag(PLAYERFLAG_HOTEL);
        Lot();
        ASSERT_TRUE(Open(c.nType));
        EXPECT_EQ(c.rows, Buttons());
        EXPECT_EQ(6, g_Bar.GetCurrentTabType());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // The lot of the last case is still selected, so it must be cleared before these menus can be
    // expected to refuse.
    g_MapMgr.ClearSelectedPlot();
    for (int nType : {22, 33, 11})
        EXPECT_FALSE(Open(nType)) << nType;
}

TEST_F(BarMenuConstructTest, TheyAreReachedOnlyByCommandsNoButtonCarries)
{
    Level(LEVELTRACK_ENDLESS, 3);
    Rich();
    Lot();
    ASSERT_TRUE(Open(9));
    // The lot menu has no control for 3049, yet it answers the command by queuing menu 22. The
    // house menu does the same for 3356 and menu 11.
    EXPECT_EQ(nullptr, m_Gui.GetControlFromID(3049));
    EXPECT_TRUE(g_Bar.OnCommand(3049));
    EXPECT_EQ(Rows{"45223 22"}, Queued());
    ASSERT_TRUE(Open(10));
    EXPECT_EQ(nullptr, m_Gui.GetControlFromID(3356));
    EXPECT_TRUE(g_Bar.OnCommand(3356));
    EXPECT_EQ(Rows{"45223 11"}, Queued());
}

TEST_F(BarMenuConstructTest, HotelTopicByHousesOwnedUntilReady)
{
    Level(LEVELTRACK_ENDLESS, 3);
    g_Player.Init();
    CMapPlot& lot = Lot();
    // Indexed by the number of houses owned. Zero to three houses give topics 02 to 05. With four
    // the hotel is unlocked, so the foreman moves on to the next reason, the empty stock of a
    // player fresh from Init.
    const char* const topics[] = {"Worker_CantConstructHotel02", "Worker_CantConstructHotel03",
                                  "Worker_CantConstructHotel04", "Worker_CantConstructHotel05",
                                  "Worker_ShortOfWorkersAndMaterials"};
    for (int nHouses = 0; nHouses <= 4; ++nHouses)
    {
        SCOPED_TRACE(nHouses);
        // Houses are never removed, so building one per pass except the first leaves exactly
        // nHouses of them in pass nHouses.
        if (nHouses > 0)
            Build(1);
        // Selects the empty lot again after Build, because the hotel menu is to open for it and
        // not for the house just built.
        g_MapMgr.SetSelectedPlot(&lot);
        ASSERT_TRUE(Open(33));
        Click(4202);
        EXPECT_EQ(Rows{topics[nHouses]}, Talks());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // Ready by the flag alone; silent while a tutorial script runs.
    Level(LEVELTRACK_ENDLESS, 3);
    ASSERT_TRUE(Open(33));
    Script(true);
    Click(4201);
    EXPECT_TRUE(Talks().empty());
    Script(false);
}

TEST_F(BarMenuConstructTest, HotelPlateHousesRowUntilAHotelWasBuilt)
{
    Level(LEVELTRACK_ENDLESS, 3);
    Rich();
    Lot();
    const std::string inn = HD_GetDataStructFromModel(37)->szName;
    struct Case
    {
        const char* name;
        int nHouses;
        bool bFlag;
        std::string houses, status;
    };
    // The order matters, since houses and the flag only accumulate. The row asking for 4 houses is
    // still shown once four are owned, and it goes away when the flag is set. The status changes
    // earlier, from key 18 to key 2, as soon as the four houses are there.
    const Case cases[] = {
        {"not ready", 0, false, "VIS_BASE_17 4", "VIS_CONSTRUCT_BUILDING_18 " + inn},
        {"ready by houses", 4, false, "VIS_BASE_17 4", "VIS_CONSTRUCT_BUILDING_2 " + inn},
        {"a hotel built", 4, true, "", "VIS_CONSTRUCT_BUILDING_2 " + inn},
    };
    CMapPlot* pLot = g_MapMgr.GetSelectedPlot();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Tops the count up to what the case needs, so the third case builds nothing. The loop
        // ends because a house made by Build(1) raises the count it tests.
        while (g_Player.GetNumHousesOwned(HOUSETYPE_HOUSE, 0) < c.nHouses)
            Build(1);
        if (c.bFlag)
            g_Player.SetPlayerFlag(PLAYERFLAG_HOTEL);
        g_MapMgr.SetSelectedPlot(pLot);
        ASSERT_TRUE(Open(33));
        Hover(4201);
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ("VIS_CONSTRUCT_HOTEL_10 " + inn, t[0]);
        EXPECT_EQ(0u, t[1].find("VIS_CONSTRUCT_HOTEL_15 ")) << t[1];
        EXPECT_EQ(0u, t[2].find("VIS_CONSTRUCT_HOTEL_16 ")) << t[2];
        // The row must appear exactly once or not at all; a plate that drew it twice would fail
        // too. The icon line is then compared the same way, so text and icon have to come and go
        // together.
        EXPECT_EQ(c.houses.empty() ? 0 : 1,
                  (int)std::count(t.begin(), t.end(), std::string("VIS_BASE_17 4")));
        EXPECT_EQ(c.houses.empty(), PlateLine("frame GAME_BAR_ICONS_HOUSES").empty());
        EXPECT_EQ(c.status, t.back());
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuConstructTest, ShopPlatesHaveNoLockedCase)
{
    Level(LEVELTRACK_CAREER, 5);
    Rich();
    Lot();
    ASSERT_TRUE(Open(22));
    Hover(3602);
    // Command 3602 is model 28. The name is taken from the house data so that the test does not
    // depend on its wording.
    const std::string florist = HD_GetDataStructFromModel(28)->szName;
    Rows t = Texts();
    ASSERT_EQ(5u, t.size());
    EXPECT_EQ("VIS_CONSTRUCT_SHOP_10 " + florist, t[0]);
    EXPECT_EQ(0u, t[1].find("VIS_CONSTRUCT_SHOP_14 ")) << t[1];
    // A shop the track does not offer gets the status for an unavailable building, key 8, but
    // keeps its normal picture. That is why no line may contain _LOCKED.
    EXPECT_EQ("VIS_CONSTRUCT_BUILDING_8 " + florist, t.back());
    EXPECT_EQ("", PlateLine("_LOCKED"));
    // Two different shops are clicked to show that the topic depends on the menu and not on the
    // model.
    Click(3602);
    Click(3604);
    EXPECT_EQ((Rows{"Worker_CantConstructShop", "Worker_CantConstructShop"}), Talks());
    Hover(3354);
    EXPECT_EQ("VIS_CONSTRUCT_SHOP_16", Texts().front());
    EXPECT_EQ("VIS_CONSTRUCT_BUILDING_9", Texts().back());
    // Moves the cursor off the buttons, and Frame lets the menu notice it, so the texts read next
    // are those with nothing hovered.
    Cursor(0, 0);
    Frame();
    EXPECT_EQ("VIS_CONSTRUCT_SHOP_11", Texts().front());
    EXPECT_EQ("VIS_CONSTRUCT_SHOP_1", Texts().back());
    // Endless: the shortages by name.
    Level(LEVELTRACK_ENDLESS, 3);
    g_Player.Init();
    ASSERT_TRUE(Open(22));
    Hover(3602);
    // With nothing in stock the key is BUILDING_5, where the first house page uses HOUSE_4 for the
    // same shortage, so key numbers cannot be carried from one menu to the other.
    EXPECT_EQ("VIS_CONSTRUCT_BUILDING_5 " + florist, Texts().back());
}

TEST_F(BarMenuConstructTest, MoreHousesPlatesInEnglish)
{
    Level(LEVELTRACK_ENDLESS, 3);
    Lot();
    char szLot[32], szValue[32], szRent[32];
    // Model 0 is the empty lot, so its value is what the plate shows while no house is hovered.
    Utils_FormatMoneyString(szLot, HD_GetDataStructFromModel(0)->nValue);
    Utils_FormatMoneyString(szValue, HD_GetDataStructFromModel(5)->nValue);
    Utils_FormatMoneyString(szRent, HD_GetDataStructFromModel(5)->nRent);
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    ASSERT_TRUE(
        g_MapMgr.GetSelectedPlot()->GetConstructJobResources(5, nWorkers, nMaterials, nSeconds));
    char szMaterials[32];
    Utils_FormatNumberStringWithCommas(szMaterials, nMaterials, ",");
    const std::string name = HD_GetDataStructFromModel(5)->szName;
    // UpperIfEnglish changes its buffer in place. The name is copied first because the body texts
    // below need it in its normal spelling.
    char szUpper[64];
    Vek_StrCopy(szUpper, sizeof(szUpper), name.c_str());
    CBarMenuBase::UpperIfEnglish(szUpper);
    const std::string upper = szUpper;
    const std::string need = "\n\nREQUIREMENTS\nWorkers: " + std::to_string(nWorkers);
    const std::string mats = "\nMaterials: " + std::string(szMaterials);
    struct Case
    {
        int nWorkers, nMaterials;
        std::string body;
    };
    // The mark (!) directly follows each need that is not met: after the workers, after the
    // materials, or after both. Exactly the needed amounts count as enough, and one material less
    // already changes the sentence and marks the materials.
    const Case cases[] = {
        {nWorkers, nMaterials, "Click to start construction of the " + name + "." + need + mats},
        {0, 0,
         "You can't construct the " + name + " because you don't have enough resources." + need +
             " (!)" + mats + " (!)"},
        {0, nMaterials,
         "You can't construct the " + name + " because you don't have enough available workers." +
             need + " (!)" + mats},
        {nWorkers, nMaterials - 1,
         "You can't construct the " + name + " because you don't have enough materials." + need +
             mats + " (!)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        g_Player.Init();
        g_Player.AddWorkers(c.nWorkers);
        g_Player.AddMaterials(c.nMaterials);
        ASSERT_TRUE(Open(11));
        Hover(3065);
        // The plate has just three texts: the title with the name in capitals, value and rent
        // together in one text, and the sentence with the needs.
        EXPECT_EQ((Rows{"CONSTRUCT HOUSE: " + upper,
                        "Value: " + std::string(szValue) + "\nRent: " + szRent, c.body}),
                  Texts());
        EXPECT_EQ("", PlateLine("GAME_BAR_MENUS_HOUSE"));
        EXPECT_NE("", PlateLine("frame GAME_BAR_HOUSES_MODELS_HOUSE5 1"));
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
    // A house the level does not offer yet: "at this time", nothing short.
    Level(LEVELTRACK_CAREER, 5);
    // Plenty in stock proves that the refusal comes from the level, so no need may carry the mark.
    Rich();
    ASSERT_TRUE(Open(11));
    Hover(3065);
    EXPECT_EQ(0u, Texts().back().find("You can't construct the " + name + " at this time.\n"));
    EXPECT_EQ(std::string::npos, Texts().back().find("(!)"));
    Hover(3354);
    EXPECT_EQ((Rows{"VIS_CONSTRUCT_HOUSE_20", "Value: " + std::string(szLot),
                    "Click to go back to the previous menu."}),
              Texts());
    Cursor(0, 0);
    Frame();
    EXPECT_EQ((Rows{"CONSTRUCT HOUSE", "Value: " + std::string(szLot),
                    "Select a house to construct on this lot by clicking a button on the right."}),
              Texts());
}

TEST_F(BarMenuConstructTest, MoreHousesClicksAndItsDirectBackButton)
{
    Level(LEVELTRACK_CAREER, 5);
    Rich();
    CMapPlot& lot = Lot();
    // A cursor resting where the buttons come: a model button picks it up,
    // the directly made back button does not.
    Cursor(568, 694);
    ASSERT_TRUE(Open(11));
    CVekGuiCtrl* pBack = m_Gui.GetControlFromID(3354);
    ASSERT_TRUE(pBack);
    EXPECT_FALSE(pBack->IsHilited());
    // Masking with both flags and comparing with one demands that hover highlighting is set and
    // the hover sound is not.
    EXPECT_EQ(VEKGUI_HOVERHILITE, pBack->GetFlags() & (VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND));
    // Untrimmed: as wide as its picture, centred on 568.
    RECT rc = pBack->GetRect();
    // Left plus right is twice the centre, 1136 here. A difference of 1 is allowed because a
    // button of odd width cannot be centred exactly.
    EXPECT_NEAR(568 * 2, rc.left + rc.right, 1);
    // Posted commands for models the level does not offer start nothing;
    // back is the lot menu's, after the command.
    for (int nCommand : {3063, 3065, 3066})
        EXPECT_TRUE(g_Bar.OnCommand(nCommand)) << nCommand;
    EXPECT_FALSE(lot.IsJobInProgress());
    EXPECT_FALSE(g_Bar.OnCommand(3067));
    EXPECT_TRUE(g_Bar.OnCommand(3354));
    EXPECT_EQ(11, g_Bar.GetCurMenuType());
    // The list holds only the message from back, so the three refused commands queued nothing
    // either.
    EXPECT_EQ(Rows{"45223 9"}, Queued());
    // The second page has no foreman: a click on its disabled button stays silent, where the first
    // page would give a reason.
    Click(3065);
    EXPECT_TRUE(Talks().empty());
    // Where the model is offered it starts at once.
    Level(LEVELTRACK_ENDLESS, 3);
    // The menu was opened at career level 5, so it is closed and opened again to get a row for the
    // new track.
    g_Bar.SetMenu(BARMENU_NONE, false);
    Cursor(428, 694);
    ASSERT_TRUE(Open(11));
    EXPECT_TRUE(m_Gui.GetControlFromID(3065)->IsHilited());
    // The second page also accepts 3061, which it has no button for, and starts model 1 with the
    // same immediate switch as the first page.
    EXPECT_TRUE(g_Bar.OnCommand(3061));
    EXPECT_EQ(16, g_Bar.GetCurMenuType());
    EXPECT_EQ(1, lot.GetJobData());
    EXPECT_TRUE(Queued().empty());
}

} // namespace
