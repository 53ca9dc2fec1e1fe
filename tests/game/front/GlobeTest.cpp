// The globe map: its file, the level pages' arithmetic, and on a memory
// engine the pins by status, the drop, the marker, the levels outside the
// tables, Init's current level and test-made level buttons with the glow.
#include <gtest/gtest.h>

#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/front/GlobeMgr.h"
#include "game/front/GlobeState.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Checks the globe map in two stages. The GlobeFile tests pass text through Load to a manager of
// their own and read back points, directions and page numbers, with no engine. The GlobeEngine
// tests use the global manager on a small engine with a faked clock: level statuses go into
// g_User, a draw or a command acts on them, and Frame runs the sprites before they are looked at.
// The statuses, the chosen track and the page outlive a manager object, so the tests set the ones
// they depend on.
bool Load(CGlobeMgr& globe, const std::string& s)
{
    return globe.LoadPlotsFromText(s.data(), s.size());
}

TEST(GlobeFile, PlotsShireAndDefaults)
{
    CGlobeMgr globe;
    // The text offers 70 plots and the table keeps 50, so plot 50 reads (50, 100) and plot 51 is
    // refused. The shire's section leaves out yMap, which then reads 0.
    std::string s = "[Plots]\nNumPlots=70\n[ShirePlot]\nxMap=900\n";
    for (int i = 1; i <= 70; i++)
        s += "[Plot " + std::to_string(i) + "]\nxMap=" + std::to_string(i) +
             "\nyMap=" + std::to_string(2 * i) + "\ndir=3\n";
    // A second, empty section with a name already used must not make the load fail.
    s += "[Plot 2]\n";
    ASSERT_TRUE(Load(globe, s));
    EXPECT_EQ(50, globe.GetNumPlots());
    int x = 0, y = 0;
    ASSERT_TRUE(globe.GetPlotPoint(50, &x, &y));
    EXPECT_EQ(50, x);
    EXPECT_EQ(100, y);
    EXPECT_FALSE(globe.GetPlotPoint(51, &x, &y));
    EXPECT_FALSE(globe.GetPlotPoint(0, &x, &y));
    globe.GetShirePoint(&x, &y);
    EXPECT_EQ(900, x);
    EXPECT_EQ(0, y);
    EXPECT_EQ(3, globe.GetPlotDir(7));
    // A plot without dir: 1; a negative point is read as it is.
    ASSERT_TRUE(Load(globe, "[Plots]\nNumPlots=2\n[Plot 1]\nxMap=-5\nyMap=7\n[plot 2]\nXMAP=4\n"));
    EXPECT_EQ(1, globe.GetPlotDir(1));
    ASSERT_TRUE(globe.GetPlotPoint(1, &x, &y));
    EXPECT_EQ(-5, x);
    // The section and the key are written in other letter cases than before and must still be
    // found.
    ASSERT_TRUE(globe.GetPlotPoint(2, &x, &y));
    EXPECT_EQ(4, x);
    // Text that does not parse leaves the table as it was.
    EXPECT_FALSE(Load(globe, ""));
    EXPECT_EQ(2, globe.GetNumPlots());
    ASSERT_TRUE(globe.GetPlotPoint(2, &x, &y));
    EXPECT_EQ(4, x);
}

TEST(GlobeFile, LevelPages)
{
    CGlobeMgr globe;
    g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
    // Pages and rows count from 1 with five rows a page: page 2, row 3 is (2 - 1) * 5 + 3 = 8. The
    // career track ends at 45, the last row of page 9.
    EXPECT_EQ(8, globe.LevelDialog_GetLevelFromPageRow(2, 3));
    EXPECT_EQ(-1, globe.LevelDialog_GetLevelFromPageRow(0, 3));
    EXPECT_EQ(-1, globe.LevelDialog_GetLevelFromPageRow(2, 0));
    EXPECT_EQ(9, globe.LevelDialog_GetPageForLevel(45));
    EXPECT_EQ(-1, globe.LevelDialog_GetPageForLevel(46));
    EXPECT_EQ(-1, globe.LevelDialog_GetPageForLevel(0));
    int nRow = 0;
    EXPECT_TRUE(globe.LevelDialog_IsLevelOnPage(8, 2, &nRow));
    EXPECT_EQ(3, nRow);
    EXPECT_FALSE(globe.LevelDialog_IsLevelOnPage(11, 2, &nRow));
    // 46 would come to row 1 of page 10, but it lies past the track's end, so no page has it.
    EXPECT_FALSE(globe.LevelDialog_IsLevelOnPage(46, 10, &nRow));
    g_Level.Chosen.nTrack = LEVELTRACK_BONUS;
    // The bonus track ends at 10 and so fills two pages; 11, a good level on the career track, has
    // no page here.
    EXPECT_EQ(-1, globe.LevelDialog_GetPageForLevel(11));
    EXPECT_EQ(2, globe.LevelDialog_GetPageForLevel(10));
    // Page 9 stays the last page on a short track too.
    globe.SetPage(9);
    EXPECT_EQ(9, CGlobeMgr::GetCurPage());
    globe.NextPage();
    EXPECT_EQ(9, CGlobeMgr::GetCurPage());
    globe.SetPage(12);
    EXPECT_EQ(9, CGlobeMgr::GetCurPage());
    globe.SetPage(1);
    globe.PrevPage();
    EXPECT_EQ(1, CGlobeMgr::GetCurPage());
    // The chosen track is a global, so career is put back for the tests that follow.
    g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
}

// The gaps in this text are there for the tests: plot 4's negative x means no pin, plots 1 and 5
// leave out dir and so get the default 1, and nothing is given past plot 6.
const char kGlobe[] = "[Plots]\nNumPlots=6\n[Plot 1]\nxMap=100\nyMap=200\n[Plot 2]\nxMap=150\n"
                      "yMap=200\ndir=2\n[Plot 3]\nxMap=200\nyMap=200\ndir=3\n[Plot 4]\nxMap=-1\n"
                      "yMap=200\n[Plot 5]\nxMap=300\nyMap=300\n[Plot 6]\nxMap=350\nyMap=300\n";

// Builds engine, pictures, user and manager afresh for each test. TearDown ends the manager and
// the gui while the engine their sprites and controls belong to still runs.
class GlobeEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        GeneralLogics_Register();
        GlobeState_Register();
        AddLogics(&g_Kel);
        CImageMgr* pImages = g_Kel.GetImageMgr();
        // The passed sets start at frame 1, as a plot's dir picks the frame there. The unlocked
        // set has frame 0 for a standing pin and 1 for a waiting or falling one.
        for (int i = 0; i <= 1; ++i)
            pImages->AddImage(10, 20, "VKM_GLOBESCREEN_PINS_UNLOCKED", i, 0);
        for (int i = 1; i <= 3; ++i)
        {
            pImages->AddImage(10, 20, "VKM_GLOBESCREEN_PINS_NORMAL", i, 0);
            pImages->AddImage(10, 20, "VKM_GLOBESCREEN_PINS_EXPERT", i, 0);
        }
        for (int i = 0; i <= 3; ++i)
            pImages->AddImage(8, 8, "GLOBE_MARKER_NORMAL", i, 0);
        g_dwGameTime = 0;
        g_dwDeltaTime = 0;
        g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
        g_Level.Chosen.nMode = LEVELMODE_CAREER;
        g_Level.Chosen.nLevel = 1;
        g_User.Init("Tester");
        g_GameMgr.ClearQueue();
        ASSERT_TRUE(g_GlobeMgr.Init(&gui, false));
        // Loaded after Init, so that the test's own plots are the ones in use.
        ASSERT_TRUE(Load(g_GlobeMgr, kGlobe));
    }
    void TearDown() override
    {
        g_GlobeMgr.Term();
        gui.Term();
        g_Kel.GetDynamicMgr()->RemoveAll();
        g_GameMgr.ClearQueue();
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
        g_User.Term();
    }
    // Moves the fake clock and the game's two time globals together, since a logic may go by any
    // of them, and then runs one update. A frame of 0 ms runs the new sprites without time
    // passing.
    void Frame(DWORD ms)
    {
        tvtest::FakeNow() += ms;
        g_dwGameTime += ms;
        g_dwDeltaTime = ms;
        g_Kel.UpdateObjects(1);
    }
    // A brand of 0 means the level has no pin. The sprite is looked up by its brand on each call,
    // so a pin that was removed or drawn anew is not reached through an old pointer.
    CSprite* Pin(int nLevel)
    {
        DWORD dw = g_GlobeMgr.GetPinBrand(nLevel);
        return dw ? g_Kel.GetDynamicMgr()->GetSpriteFromBrand(dw) : nullptr;
    }
    CVekGuiMgr gui;
};

TEST_F(GlobeEngine, PinsFollowTheStatus)
{
    // Status 1 is open, 2 passed and 3 passed with the expert pin. For the passed ones the frame
    // is the plot's dir, 2 and 3 here.
    g_User.SetLevelStatus(LEVELTRACK_CAREER, 2, 2);
    g_User.SetLevelStatus(LEVELTRACK_CAREER, 3, 3);
    g_User.SetLevelStatus(LEVELTRACK_CAREER, 4, 1);
    g_GlobeMgr.Draw();
    Frame(0);
    // Level 1 stored 0 reads open: frame 0, its foot on the point.
    ASSERT_NE(nullptr, Pin(1));
    EXPECT_STREQ("VKM_GLOBESCREEN_PINS_UNLOCKED", Pin(1)->GetImageSet()->GetName());
    EXPECT_EQ(0, Pin(1)->GetImageIndex());
    // The plot's y is 200 and the pin is 20 high; Y is the pin's middle, so 200 - 20 / 2 = 190
    // puts its foot on the point.
    EXPECT_EQ(190, Pin(1)->GetY());
    ASSERT_NE(nullptr, Pin(2));
    EXPECT_STREQ("VKM_GLOBESCREEN_PINS_NORMAL", Pin(2)->GetImageSet()->GetName());
    EXPECT_EQ(2, Pin(2)->GetImageIndex());
    ASSERT_NE(nullptr, Pin(3));
    EXPECT_STREQ("VKM_GLOBESCREEN_PINS_EXPERT", Pin(3)->GetImageSet()->GetName());
    EXPECT_EQ(3, Pin(3)->GetImageIndex());
    // A negative point: no pin; locked levels: none.
    EXPECT_EQ(nullptr, Pin(4));
    EXPECT_EQ(nullptr, Pin(5));
    // A passed plot without dir shows frame 1 (the expert set lacks 4 here).
    g_User.SetLevelStatus(LEVELTRACK_CAREER, 5, 2);
    // No frame runs before the checks, so DrawLevelPin itself must have set the picture.
    g_GlobeMgr.DrawLevelPin(5);
    ASSERT_NE(nullptr, Pin(5));
    EXPECT_EQ(1, Pin(5)->GetImageIndex());
}

TEST_F(GlobeEngine, WaitingPinDropsAndLands)
{
    g_User.SetLevelStatus(LEVELTRACK_CAREER, 2, 1);
    // With the drop set, Draw leaves level 2's pin hidden on frame 1 instead of standing on its
    // point. Time alone does not bring it down, as the second frame shows; it waits for
    // DropLevelPin.
    g_GlobeMgr.SetDropPin(true);
    g_GlobeMgr.Draw();
    Frame(25);
    ASSERT_NE(nullptr, Pin(2));
    EXPECT_TRUE(Pin(2)->GetDrawFlags() & DRAWFLAG_HIDDEN);
    EXPECT_EQ(1, Pin(2)->GetImageIndex());
    EXPECT_FALSE(g_GlobeMgr.IsPinDropped(2));
    Frame(25);
    EXPECT_TRUE(Pin(2)->GetDrawFlags() & DRAWFLAG_HIDDEN);
    g_GlobeMgr.DropLevelPin(2);
    Frame(25);
    EXPECT_FALSE(Pin(2)->GetDrawFlags() & DRAWFLAG_HIDDEN);
    // The first frame after the call shows the pin at its starting height, above the screen; the
    // fall is counted from here.
    EXPECT_EQ(-50, Pin(2)->GetY());
    // 10 pixels a frame down to 190: 24 frames.
    int nFrames = 0;
    // The bound of 100 ends the loop if the pin never lands, so that the count fails instead of
    // the test hanging.
    while (!g_GlobeMgr.IsPinDropped(2) && nFrames < 100)
    {
        Frame(25);
        nFrames++;
    }
    EXPECT_EQ(24, nFrames);
    EXPECT_EQ(190, Pin(2)->GetY());
    EXPECT_EQ(150, Pin(2)->GetX());
    EXPECT_EQ(0, Pin(2)->GetImageIndex());
    // A standing pin is not dropped again.
    g_GlobeMgr.DropLevelPin(2);
    Frame(25);
    EXPECT_EQ(190, Pin(2)->GetY());
}

// Levels outside the tables: no pin and no point, nothing touched.
TEST_F(GlobeEngine, LevelsOutsideTheTables)
{
    g_GlobeMgr.Draw();
    Frame(0);
    // Tries both sides of the limit of 50 plots and values far from it. The text fills just 6
    // plots, so 50 has no pin either.
    for (int nLevel : {-1, 50, 51, 999})
    {
        g_GlobeMgr.DropLevelPin(nLevel);
        // A level without a pin counts as dropped, so a wait like the loop in the drop test ends
        // at once.
        EXPECT_TRUE(g_GlobeMgr.IsPinDropped(nLevel)) << nLevel;
        g_GlobeMgr.RemoveLevelPin(nLevel);
        g_GlobeMgr.DrawLevelPin(nLevel);
        EXPECT_EQ(0u, g_GlobeMgr.GetPinBrand(nLevel)) << nLevel;
    }
    // Off the three tracks the last main level is 999.
    g_Level.Chosen.nTrack = 3;
    g_GlobeMgr.SetSelectedLevel(999);
    Frame(25);
    // The level is taken as the current one although it has no plot, and the marker is then left
    // out.
    EXPECT_EQ(999, g_GlobeMgr.GetCurLevel());
    EXPECT_EQ(0, g_Kel.GetDynamicMgr()->GetNumIDs(GLOBE_MARKER_ID));
    g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
    g_GlobeMgr.SetSelectedLevel(5);
    Frame(25);
    Frame(25);
    CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(GLOBE_MARKER_ID);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(300, p->GetX());
    EXPECT_STREQ("GLOBE_MARKER_NORMAL", p->GetImageSet()->GetName());
    EXPECT_FALSE(p->GetDrawFlags() & DRAWFLAG_HIDDEN);
    // Every level passed: -1 removes the marker and adds none.
    g_GlobeMgr.SetSelectedLevel(-1);
    Frame(25);
    EXPECT_EQ(0, g_Kel.GetDynamicMgr()->GetNumIDs(GLOBE_MARKER_ID));
}

TEST_F(GlobeEngine, InitChoosesTheCurrentLevel)
{
    // Row by row: 3 is on the track and is kept. 46 is past the career's 45 and becomes 1. With 1
    // to 3 passed and 4 open, a start with bSelect set moves on from 2 to 4. With 45 levels passed
    // there is no current level, hence -1, while the chosen level keeps its 7.
    struct Case
    {
        int nLevel;
        bool bSelect;
        int nFirstOpen; // 0: none opened
        bool bAllPassed;
        int nCur, nLevelAfter;
    } cases[] = {
        {3, false, 0, false, 3, 3},
        {46, false, 0, false, 1, 1},
        {2, true, 4, false, 4, 4},
        {7, false, 0, true, -1, 7},
    };
    for (const Case& c : cases)
    {
        // A new user for each case, or the levels passed in one would count in the next.
        g_User.Init("Tester");
        if (c.nFirstOpen)
        {
            for (int i = 1; i < c.nFirstOpen; i++)
                g_User.SetLevelStatus(LEVELTRACK_CAREER, i, 2);
            g_User.SetLevelStatus(LEVELTRACK_CAREER, c.nFirstOpen, 1);
        }
        if (c.bAllPassed)
            for (int i = 1; i <= 45; i++)
                g_User.SetLevelStatus(LEVELTRACK_CAREER, i, 2);
        g_Level.Chosen.nLevel = c.nLevel;
        ASSERT_TRUE(g_GlobeMgr.Init(&gui, c.bSelect));
        EXPECT_EQ(c.nCur, g_GlobeMgr.GetCurLevel()) << c.nLevel;
        EXPECT_EQ(c.nLevelAfter, g_Level.Chosen.nLevel) << c.nLevel;
        EXPECT_EQ(c.bSelect, g_GlobeMgr.IsSelectLevel());
    }
    EXPECT_FALSE(g_GlobeMgr.Init(nullptr, false));
}

// No screen adds level buttons; made here, they follow the page.
TEST_F(GlobeEngine, TestMadeLevelButtons)
{
    CImageMgr* pImages = g_Kel.GetImageMgr();
    for (int f = 1; f <= 4; f++)
    {
        pImages->AddImage(60, 30, "GLOBE_BUTTONS_LEVELS", f, 0);
        pImages->AddImage(60, 30, "GLOBE_BUTTONS_LEVELS_SELECTED", f, 0);
        for (int r = 1; r <= 5; r++)
            pImages->AddImage(60, 30, ("GLOBE_BUTTONS_LEVELBUTTON0" + std::to_string(r)).c_str(), f,
                              0);
        pImages->AddImage(60, 30, "GLOBE_BUTTONS_PLAY", f, 0);
        // The glow's frames start at 0 and the buttons' at 1, hence f - 1.
        pImages->AddImage(8, 8, "GLOBE_GLOW_NORMAL", f - 1, 0);
    }
    auto add = [&](int nId, int x, int y, const char* pSet)
    {
        auto* p = new CVekGuiKel32SpriteButtonCtrl;
        // A failed ASSERT_TRUE returns from the lambda alone, so the test itself goes on without
        // that button.
        ASSERT_TRUE(p->Init(nId, x, y, 10, nId, &g_Kel, pSet, 0));
        ASSERT_TRUE(gui.AddControl(p, true));
    };
    // Ids 23001 to 23005 are rows 1 to 5, at y 60, 100, 140, 180 and 220. The cursor places
    // further down use the same sum.
    for (int r = 1; r <= 5; r++)
        add(23000 + r, 40, 20 + 40 * r, ("GLOBE_BUTTONS_LEVELBUTTON0" + std::to_string(r)).c_str());
    add(GLOBECMD_PLAY, 200, 200, "GLOBE_BUTTONS_PLAY");
    // Page 2 holds levels 6 to 10 on either track. The statuses differ so that the tracks can be
    // told apart: rows 2 and 3 are enabled on the career track, rows 1 and 2 on the bonus track.
    g_User.SetLevelStatus(LEVELTRACK_CAREER, 7, 2);
    g_User.SetLevelStatus(LEVELTRACK_CAREER, 8, 1);
    g_Level.Chosen.nTrack = LEVELTRACK_BONUS;
    g_User.SetLevelStatus(LEVELTRACK_BONUS, 6, 1);
    g_User.SetLevelStatus(LEVELTRACK_BONUS, 7, 1);
    g_GlobeMgr.SetPage(2);
    // Track 7's page 2: 6 and 7 open, 8 to 10 locked.
    for (int r = 1; r <= 5; r++)
        EXPECT_EQ(r > 2, gui.GetControlFromID(23000 + r)->IsDisabled()) << r;
    g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
    g_GlobeMgr.SetPage(9);
    // Page 9 is levels 41 to 45, none of them opened, so no row can be clicked.
    for (int r = 1; r <= 5; r++)
        EXPECT_TRUE(gui.GetControlFromID(23000 + r)->IsDisabled()) << r;
    g_GlobeMgr.SetPage(2);
    EXPECT_FALSE(gui.GetControlFromID(23002)->IsDisabled());
    EXPECT_FALSE(gui.GetControlFromID(23003)->IsDisabled());
    EXPECT_TRUE(gui.GetControlFromID(23004)->IsDisabled());
    // Row 3 of page 2 is level 8: selected, ignoring clicks, play flashing.
    EXPECT_FALSE(g_GlobeMgr.OnCommand(23000));
    ASSERT_TRUE(g_GlobeMgr.OnCommand(23003));
    EXPECT_EQ(8, g_GlobeMgr.GetCurLevel());
    EXPECT_TRUE(gui.GetControlFromID(23003)->IsFlagSet(VEKGUI_IGNOREMOUSE));
    EXPECT_TRUE(gui.GetControlFromID(GLOBECMD_PLAY)->IsFlashing());
    ASSERT_TRUE(g_GlobeMgr.OnCommand(23002));
    // Choosing another row must give the old one its clicks back, or level 8 could not be chosen
    // again.
    EXPECT_FALSE(gui.GetControlFromID(23003)->IsFlagSet(VEKGUI_IGNOREMOUSE));
    // The glow follows an enabled row under the mouse.
    g_GameFrame.xCursor = 40;
    g_GameFrame.yCursor = 20 + 40 * 2;
    g_GlobeMgr.Update();
    Frame(25);
    CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(GLOBE_GLOW_ID);
    ASSERT_NE(nullptr, p);
    g_GameFrame.xCursor = 40;
    // Row 4 is level 9, which is locked, so the glow on row 2 must go and none may appear here.
    g_GameFrame.yCursor = 20 + 40 * 4;
    g_GlobeMgr.Update();
    Frame(25);
    EXPECT_EQ(0, g_Kel.GetDynamicMgr()->GetNumIDs(GLOBE_GLOW_ID));
}

} // namespace
