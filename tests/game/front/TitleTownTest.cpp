// The title town: its plots and layout files, jobs and their percent, the
// plot's update, the pickers and lookups without callers, and the logics'
// frames on a memory engine with a hand-driven clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/front/TitleState.h"
#include "game/front/TitleTown.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseData.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownServices.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Builds a plots text in which sections and path points count from 1. Plot i lies at (100 + i,
// 200) and its path point k at (k, 7), so a test can tell from a coordinate which entry it came
// from.
std::string PlotText(int nPlots, int nPathPoints)
{
    std::string s = "[Plots]\nNumPlots=" + std::to_string(nPlots) + "\n";
    for (int i = 1; i <= nPlots; i++)
    {
        s += "[Plot " + std::to_string(i) + "]\nxMap=" + std::to_string(100 + i) + "\nyMap=200\n";
        for (int k = 1; k <= nPathPoints; k++)
            s += "xPath" + std::to_string(k) + "=" + std::to_string(k) + "\nyPath" +
                 std::to_string(k) + "=7\n";
    }
    return s;
}

// Term comes first so that one test can load several texts in a row without plots left from the
// one before.
bool LoadPlots(const std::string& s)
{
    g_TitleMapMgr.Term();
    return g_TitleMapMgr.InitPlotsFromText(s.data(), s.size());
}

// Unlike LoadPlots this does not clear the town, because a layout is placed on plots that are
// already loaded.
bool LoadLayout(const std::string& s)
{
    return g_TitleMapMgr.InitLayoutFromText(s.data(), s.size());
}

// The tests share the global g_TitleMapMgr, so the town is emptied after each one, also when an
// ASSERT ends it early.
class TitleTownFile : public ::testing::Test
{
protected:
    void TearDown() override { g_TitleMapMgr.Term(); }
};

TEST_F(TitleTownFile, PlotsFileCases)
{
    // 30 plots asked: 24 read.
    ASSERT_TRUE(LoadPlots(PlotText(30, 1)));
    EXPECT_EQ(24, g_TitleMapMgr.GetNumPlots());
    // A third section with yMap 0 is skipped and the fourth takes index 2.
    ASSERT_TRUE(LoadPlots("[Plots]\nNumPlots=4\n[Plot 1]\nxMap=10\nyMap=10\n[Plot 2]\nxMap=20\n"
                          "yMap=10\n[Plot 3]\nxMap=30\nyMap=0\n[Plot 4]\nxMap=40\nyMap=10\n"));
    ASSERT_EQ(3, g_TitleMapMgr.GetNumPlots());
    EXPECT_EQ(40, g_TitleMapMgr.GetPlotAtIndex(2)->GetMapX());
    // Map points above 32,767 are refused (the truck's end lies 40 below).
    ASSERT_TRUE(LoadPlots("[Plots]\nNumPlots=3\n[Plot 1]\nxMap=10\nyMap=32767\n[Plot 2]\n"
                          "xMap=10\nyMap=32768\n[Plot 3]\nxMap=2147483647\nyMap=10\n"));
    ASSERT_EQ(1, g_TitleMapMgr.GetNumPlots());
    // Plot 1 lists no path, so its one path point is the added end: 32767 + 40 = 32807. That is
    // more than a signed 16-bit value holds, so path coordinates need a wider type than the plot's
    // own limit suggests.
    EXPECT_EQ(32807, g_TitleMapMgr.GetPlotAtIndex(0)->GetPathPoint(0).y);
    // 100 path points: no final point; 99: the final point is (x, y + 40);
    // a point with a zero half is skipped.
    ASSERT_TRUE(LoadPlots(PlotText(1, 100)));
    EXPECT_EQ(100, g_TitleMapMgr.GetPlotAtIndex(0)->GetNumPathPoints());
    // The x of 100 is the text's own hundredth point; an added end would have had the plot's x,
    // 101.
    EXPECT_EQ(100, g_TitleMapMgr.GetPlotAtIndex(0)->GetPathPoint(99).x);
    ASSERT_TRUE(LoadPlots(PlotText(1, 99)));
    CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(0);
    ASSERT_EQ(100, p->GetNumPathPoints());
    EXPECT_EQ(101, p->GetPathPoint(99).x);
    EXPECT_EQ(240, p->GetPathPoint(99).y);
    // Index 100 is one past the last point and reads as zero instead of reaching outside the path.
    EXPECT_EQ(0, p->GetPathPoint(100).x);
    ASSERT_TRUE(LoadPlots("[Plots]\nNumPlots=1\n[Plot 1]\nxMap=10\nyMap=10\nxPath1=5\nyPath1=0\n"
                          "xPath2=6\nyPath2=6\n"));
    // The half-zero point is dropped, which leaves (6, 6) and the added end.
    EXPECT_EQ(2, g_TitleMapMgr.GetPlotAtIndex(0)->GetNumPathPoints());
    // No text, or no plots for a layout: refused.
    g_TitleMapMgr.Term();
    EXPECT_FALSE(g_TitleMapMgr.InitPlotsFromText("", 0));
    // The town was emptied just before, so this layout has no plots to go on.
    EXPECT_FALSE(LoadLayout("[Player Plots]\nHouseModel1=1\n"));
    EXPECT_FALSE(g_TitleMapMgr.IsValid());
}

// One cursor runs through the shuffled plots for both owners, so the shuffled index gives the
// order of placement: entry 0 gets model 0, entries 1 and 2 get model 3, and entries 3 and 4 get
// model 2. The other two of the four town houses find no plot.
TEST_F(TitleTownFile, LayoutWalksOneShuffledCursor)
{
    ASSERT_TRUE(LoadPlots(PlotText(5, 1)));
    // Seven houses asked for five plots: player's first by model, then the
    // town's; placement stops when the plots are used up. Model 45 is
    // refused but uses no plot (it is beyond the keys read).
    ASSERT_TRUE(LoadLayout("[Player Plots]\nHouseModel0=1\nHouseModel3=2\nHouseModel45=4\n"
                           "[Game Plots]\nHouseModel2=4\n"));
    // Five distinct values out of five calls show that the shuffle repeats no plot.
    std::set<int> seen;
    int nPlayer = 0, nTown = 0;
    for (int i = 0; i < 5; i++)
    {
        seen.insert(g_TitleMapMgr.GetShuffledIndex(i));
        CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(i);
        (p->GetOwner() == OWNER_PLAYER ? nPlayer : nTown)++;
    }
    EXPECT_EQ(5u, seen.size());
    EXPECT_EQ(-1, g_TitleMapMgr.GetShuffledIndex(5));
    EXPECT_EQ(3, nPlayer);
    EXPECT_EQ(2, nTown);
    EXPECT_EQ(0, g_TitleMapMgr.GetPlotAtIndex(g_TitleMapMgr.GetShuffledIndex(0))->GetHouseModel());
    EXPECT_EQ(3, g_TitleMapMgr.GetPlotAtIndex(g_TitleMapMgr.GetShuffledIndex(2))->GetHouseModel());
    EXPECT_EQ(2, g_TitleMapMgr.GetPlotAtIndex(g_TitleMapMgr.GetShuffledIndex(4))->GetHouseModel());
}

// A job of the given duration, lightning or not, that has run for dwTime.
void SetJob(CHouseJob* pJob, bool bLightning, DWORD dwDuration, DWORD dwTime = 0)
{
    // Writing the fields directly bypasses the random choice of lightning made when a job starts.
    // The duration is used as given and is not halved here, so a lightning job has to be passed
    // its short time.
    pJob->m_bLightning = bLightning;
    pJob->m_dwDuration = dwDuration;
    pJob->SetTime(dwTime);
}

TEST(TitleHouseJob, PercentNearBothEnds)
{
    struct Row
    {
        DWORD elapsed, duration;
        int percent;
    };
    // The percent is rounded to the nearest whole number: 29 of 6000 is 0.48 and gives 0, 30 is
    // 0.5 and gives 1, 5969 is 99.48 and gives 99, 5970 is 99.5 and gives 100. Time past the
    // duration stays at 100.
    const Row rows[] = {{0, 6000, 0},     {1, 6000, 0},      {29, 6000, 0},     {30, 6000, 1},
                        {5969, 6000, 99}, {5970, 6000, 100}, {6000, 6000, 100}, {7000, 6000, 100}};
    for (const Row& r : rows)
    {
        CHouseJob job;
        ASSERT_TRUE(job.Init(0, JOBTYPE_CONSTRUCT, 3, 0, r.duration, 1, false));
        job.SetTime(r.elapsed);
        EXPECT_EQ(r.percent, job.GetPercentComplete()) << r.elapsed;
    }
}

TEST_F(TitleTownFile, LightningHalvesAboutAThirdOfTheJobs)
{
    ASSERT_TRUE(LoadPlots(PlotText(1, 1)));
    CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(0);
    ASSERT_TRUE(g_TitleMapMgr.InitPlotHouse(p, 1, OWNER_PLAYER));
    // A fixed seed makes the count the same on each run; the bounds of 300 and 400 lie around a
    // third of 1000.
    Vek_SRand(7);
    int nLightning = 0;
    for (int i = 0; i < 1000; i++)
    {
        ASSERT_TRUE(p->StartDemolishJob());
        EXPECT_EQ(p->IsJobLightning() ? 2500u : 5000u, p->GetJob()->GetDuration());
        nLightning += p->IsJobLightning();
        // Ending the job frees the plot for the next round, since a plot that still has a job
        // refuses another.
        p->GetJob()->Term();
    }
    EXPECT_GT(nLightning, 300);
    EXPECT_LT(nLightning, 400);
}

// Takes one plot through construction, demolition and a sale by calling Update with a hand-set
// g_dwDeltaTime. A job has two steps: StartConstructJob or StartDemolishJob assigns it, and time
// counts for it after StartJob.
TEST_F(TitleTownFile, JobsCountOnlyOnceStartedAndComplete)
{
    ASSERT_TRUE(LoadPlots(PlotText(2, 1)));
    CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(0);
    ASSERT_TRUE(g_TitleMapMgr.InitPlotHouse(p, 0, OWNER_PLAYER));
    ASSERT_TRUE(g_TitleMapMgr.InitPlotHouse(1, 1, OWNER_PRIVATE));
    EXPECT_FALSE(g_TitleMapMgr.GetPlotAtIndex(1)->StartConstructJob(3));
    ASSERT_TRUE(p->StartConstructJob(3));
    // The plot already has a job, though not yet a started one, and that is enough to refuse a
    // second.
    EXPECT_FALSE(p->StartConstructJob(4));
    EXPECT_EQ(6, p->GetState());
    g_dwDeltaTime = 1000;
    p->Update();
    // A full second has passed, but the job was not started, so it has made no progress.
    EXPECT_EQ(0, p->GetJobCompletionPercent());
    EXPECT_TRUE(p->StartJob());
    // Whether the job is lightning is random here, so the loop below uses the job's own duration:
    // three updates of 1000 ms or six.
    const DWORD dwDuration = p->GetJob()->GetDuration();
    EXPECT_EQ(p->IsJobLightning() ? 3000u : 6000u, dwDuration);
    for (DWORD t = 0; t < dwDuration; t += 1000)
        p->Update();
    // On completion the plot clears the job and its state, and takes the model that the job was
    // building.
    EXPECT_EQ(0, p->GetJobType());
    EXPECT_EQ(0, p->GetState());
    EXPECT_EQ(3, p->GetHouseModel());
    EXPECT_EQ(OWNER_PLAYER, p->GetOwner());
    // Landscaped and painted, then demolished: an empty lot, plain.
    p->GetHouse()->SetLandscaped(true);
    p->GetHouse()->SetPaintColor(2);
    ASSERT_TRUE(p->StartDemolishJob());
    p->StartJob();
    // Six updates of 1000 ms cover both a normal demolition of 5000 ms and a lightning one of 2500
    // ms.
    for (int i = 0; i < 6; i++)
        p->Update();
    EXPECT_EQ(0, p->GetHouseModel());
    EXPECT_FALSE(p->GetHouse()->IsLandscaped());
    EXPECT_EQ(0, p->GetHouse()->GetPaintColor());
    // For sale: back to normal once its state time passes 10,000 ms.
    p->SetState(PLOTSTATE_FORSALE);
    // Two updates of 5000 reach exactly 10,000, which does not yet end the sale; the single
    // millisecond after them does.
    g_dwDeltaTime = 5000;
    p->Update();
    p->Update();
    EXPECT_EQ(PLOTSTATE_FORSALE, p->GetState());
    g_dwDeltaTime = 1;
    p->Update();
    EXPECT_EQ(0, p->GetState());
    // Refusals.
    p->SetState(29);
    // An unknown state is ignored and the plot keeps the one it had.
    EXPECT_EQ(0, p->GetState());
    // In turn: a model out of range, an owner other than 0 or 1, and index 2 in a town of two
    // plots.
    EXPECT_FALSE(g_TitleMapMgr.InitPlotHouse(0, 45, 1));
    EXPECT_FALSE(g_TitleMapMgr.InitPlotHouse(0, 1, 2));
    EXPECT_FALSE(g_TitleMapMgr.InitPlotHouse(2, 1, 1));
    // g_dwDeltaTime is global, so it is set back for the tests that follow.
    g_dwDeltaTime = 0;
}

// The three plots differ in model and owner so that most of the random pickers have a single
// candidate and therefore a fixed answer.
TEST_F(TitleTownFile, PickersAndLookups)
{
    ASSERT_TRUE(LoadPlots("[Plots]\nNumPlots=3\n[Plot 1]\nxMap=100\nyMap=100\n[Plot 2]\n"
                          "xMap=300\nyMap=100\n[Plot 3]\nxMap=160\nyMap=100\n"));
    g_TitleMapMgr.InitPlotHouse(0, 1, OWNER_PLAYER);
    g_TitleMapMgr.InitPlotHouse(1, 0, OWNER_PLAYER);
    g_TitleMapMgr.InitPlotHouse(2, 2, OWNER_PRIVATE);
    EXPECT_EQ(g_TitleMapMgr.GetPlotAtIndex(0), g_TitleMapMgr.GetRandomPlotEx(0, OWNER_PLAYER, 1));
    EXPECT_EQ(g_TitleMapMgr.GetPlotAtIndex(1), g_TitleMapMgr.GetRandomEmptyPlot());
    EXPECT_EQ(nullptr, g_TitleMapMgr.GetRandomPlotEx(3, OWNER_PLAYER, 1));
    EXPECT_EQ(g_TitleMapMgr.GetPlotAtIndex(2), g_TitleMapMgr.GetRandomUnownedPlot(true));
    // Two draws in a row could miss an empty lot by luck, so the picker is asked twenty times.
    for (int i = 0; i < 20; i++)
        EXPECT_NE(g_TitleMapMgr.GetPlotAtIndex(1),
                  g_TitleMapMgr.GetRandomHouseOrBuildingPlot(0, OWNER_PLAYER));
    EXPECT_EQ(1, g_TitleMapMgr.GetNumEmptyPlots());
    EXPECT_EQ(1, g_TitleMapMgr.GetNumPlotsEx(0, OWNER_PRIVATE,
                                             g_TitleMapMgr.GetPlotAtIndex(2)->GetHouseType()));
    // Nearest picture wins; a point outside every picture finds nothing.
    int w = 0, h = 0, off = 0;
    // The vertical offset comes from the model's data, so the point below stays on the picture if
    // that data changes.
    HD_GetModelRectInfo(1, w, h, off);
    // At x 110 the point is 10 from plot 0 and 50 from plot 2, which stands at 160.
    EXPECT_EQ(g_TitleMapMgr.GetPlotAtIndex(0), g_TitleMapMgr.GetPlotNearPoint(110, 100 + off));
    EXPECT_EQ(g_TitleMapMgr.GetPlotAtIndex(1), g_TitleMapMgr.GetPlotNearPoint(300, 100));
    EXPECT_EQ(nullptr, g_TitleMapMgr.GetPlotNearPoint(700, 700));
    EXPECT_EQ(g_TitleMapMgr.GetPlotAtIndex(0),
              g_TitleMapMgr.GetMapPlotForHouse(g_TitleMapMgr.GetPlotAtIndex(0)->GetHouse()));
}

// The counts hold for each group of six calls, not just on average, so the themes are dealt from a
// fixed mix of one, three and two. These add up to six, which leaves no call for theme 0.
TEST(TitleMapMgr, RandomThemeEverySixCalls)
{
    for (int round = 0; round < 3; round++)
    {
        int n[4] = {0, 0, 0, 0};
        for (int i = 0; i < 6; i++)
            n[CTitleMapMgr::GetRandomTheme()]++;
        EXPECT_EQ(1, n[1]);
        EXPECT_EQ(3, n[2]);
        EXPECT_EQ(2, n[3]);
    }
}

// The text size falls in steps as the argument grows, with one step between 14 and 15. The second
// half checks the boxes that CMapDisplay works out around a map point.
TEST(TitleState, TextSizesAndSpecialColumn)
{
    EXPECT_EQ(1800, CTitleState::UserTextSize(14));
    EXPECT_EQ(1700, CTitleState::UserTextSize(15));
    EXPECT_EQ(1600, CTitleState::UserTextSize(21));
    EXPECT_EQ(1500, CTitleState::UserTextSize(25));
    EXPECT_EQ(519, CTitleState::SpecialColumnY(2));
    EXPECT_EQ(556, CTitleState::SpecialColumnY(1));
    EXPECT_EQ(0, CTitleState::SpecialColumnY(0));
    // The title's picture has no top bar: a box is clipped at 0 and the
    // screen's edges; at y 600 it reaches the screen only down to the
    // welcome line's box (618), though erased down to 675.
    struct Row
    {
        int x, y;
        RECT erase, screen;
    };
    // Unclipped, the box runs from x - 73 to x + 73 and from y - 74 to y + 75. At (30, 600) the
    // left edge of -43 becomes 0; at (1000, 10) the top of -64 becomes 0 and the right edge of
    // 1073 becomes 1023 for erasing but 1024 for the screen.
    const Row rows[] = {{30, 600, {0, 526, 103, 675}, {0, 526, 103, 618}},
                        {1000, 10, {927, 0, 1023, 85}, {927, 0, 1024, 85}}};
    for (const Row& r : rows)
    {
        RECT rcErase, rcScreen;
        CMapDisplay::GetEraseRect(r.x, r.y, &rcErase, CMapDisplay::Kind::kTitle);
        CMapDisplay::GetScreenRect(r.x, r.y, &rcScreen, CMapDisplay::Kind::kTitle);
        // Each pair holds the computed box first and the expected one second.
        const std::pair<RECT, RECT> pairs[] = {{rcErase, r.erase}, {rcScreen, r.screen}};
        for (const auto& pair : pairs)
        {
            EXPECT_EQ(pair.second.left, pair.first.left) << r.x;
            EXPECT_EQ(pair.second.top, pair.first.top) << r.x;
            EXPECT_EQ(pair.second.right, pair.first.right) << r.x;
            EXPECT_EQ(pair.second.bottom, pair.first.bottom) << r.x;
        }
    }
}

// ---- The logics on a memory engine -----------------------------------------

class TitleLogics : public ::testing::Test
{
protected:
    // Brings up the engine, the logics, the services and the pictures before the plot, because the
    // plot's sprites name their logic and look for images as they run.
    void SetUp() override
    {
        // The fake clock is set before the engine starts reading it.
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        GeneralLogics_Register();
        TitleState_Register();
        AddLogics(&g_Kel);
        // The title runs on the town's engine and services, as in the game.
        Town_SetEngine(&g_Kel);
        // The recorder is a member of the fixture, so TearDown has to withdraw this pointer before
        // the fixture is destroyed.
        SetTownServices(&services);
        for (int i = 1; i <= 20; ++i)
            g_Kel.GetImageMgr()->AddImage(8, 8, "GAME_HOUSES_ICONS_FORSALE_BLUE", i, 0);
        for (int i = 0; i <= 7; ++i)
            g_Kel.GetImageMgr()->AddImage(8, 8, "GAME_HOUSES_ICONS_DRIVE", i, 0);
        for (int i = 1; i <= 8; ++i)
            g_Kel.GetImageMgr()->AddImage(8, 8, "GAME_HOUSES_EXPLO", i, 0);
        g_dwGameTime = 0;
        g_dwDeltaTime = 0;
        g_GameMgr.ClearQueue();
        // The path has one point of its own, (-40, 140), and the added end at (100, 140), which
        // gives the trucks a level drive of 140 pixels.
        ASSERT_TRUE(LoadPlots("[Plots]\nNumPlots=1\n[Plot 1]\nxMap=100\nyMap=100\nxPath1=-40\n"
                              "yPath1=140\n"));
        plot = g_TitleMapMgr.GetPlotAtIndex(0);
        g_TitleMapMgr.InitPlotHouse(plot, 1, OWNER_PLAYER);
        Frame(0);
    }
    // The town and the sprites go while the engine still runs; the global pointers to the
    // services, the engine and the clock are dropped after it ends, so none reaches into the next
    // test.
    void TearDown() override
    {
        g_TitleMapMgr.Term();
        g_Kel.GetDynamicMgr()->RemoveAll();
        g_GameMgr.ClearQueue();
        g_Kel.Term();
        SetTownServices(nullptr);
        Town_SetEngine(nullptr);
        CKelObj::SetClock(nullptr);
    }
    // Advances the fake clock, the game time and the frame time by the same amount, so that logics
    // agree whichever they read. The town is updated before the sprites, which then see the plot's
    // new state in the same frame.
    void Frame(DWORD ms)
    {
        tvtest::FakeNow() += ms;
        g_dwGameTime += ms;
        g_dwDeltaTime = ms;
        g_TitleMapMgr.Update();
        g_Kel.UpdateObjects(1);
    }
    // Looks the sprite up by its brand on each call, so a sprite that was made again is found and
    // a removed one gives null. The cast is unchecked: the brand must belong to a sprite.
    CSprite* Sprite(int nKind)
    {
        return static_cast<CSprite*>(
            g_Kel.GetDynamicMgr()->GetDynamicFromBrand(plot->GetSprites()->GetBrand(nKind)));
    }
    // Points into g_TitleMapMgr and is valid until its Term.
    CTitleMapPlot* plot = nullptr;
    CTownServicesRecorder services;
};

TEST_F(TitleLogics, EightSpritesOnceEvenWhenMadeTwice)
{
    // SetUp has already made the plot's sprites; a second Init must not add eight more.
    plot->GetSprites()->Init(0);
    g_Kel.UpdateObjects(1);
    int n = 0;
    CDynamicWalk walk(g_Kel.GetDynamicMgr(), true);
    // Sprites marked for removal may still be in the list, so they are left out of the count.
    while (CDynamic* p = walk.Next())
        n += !p->IsFlagSet(OBJFLAG_REMOVE);
    EXPECT_EQ(8, n);
    EXPECT_EQ(5503u, Sprite(CHouseSprites::kState)->GetID());
    EXPECT_EQ(110, Sprite(CHouseSprites::kState)->GetZ());
}

TEST_F(TitleLogics, ForSaleIconPopsSettlesAndFades)
{
    plot->SetState(PLOTSTATE_FORSALE);
    CSprite* p = Sprite(CHouseSprites::kState);
    ASSERT_NE(nullptr, p);
    Frame(10); // 5: the icon chosen
    Frame(10); // 38001
    EXPECT_EQ(std::string("GAME_HOUSES_ICONS_FORSALE_BLUE"), p->GetImageSet()->GetName());
    // Image 10 after 150 ms and image 20 after 300 ms: the first phase runs through the twenty
    // pictures at an even pace.
    Frame(150);
    EXPECT_EQ(10, p->GetImageIndex());
    Frame(150); // the first phase ends on 20
    EXPECT_EQ(20, p->GetImageIndex());
    Frame(10);
    Frame(130); // the second phase settles on 12
    EXPECT_EQ(12, p->GetImageIndex());
    Frame(10);
    EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    plot->SetState(0);
    Frame(10);
    Frame(10);
    // Half of the opacity is gone after 125 ms, and 125 + 130 = 255 ms completes the fade. The
    // tolerance of 3 allows for rounding.
    Frame(125);
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_ALPHA));
    EXPECT_NEAR(128, p->GetAlphaValue(), 3);
    Frame(130);
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
}

TEST_F(TitleLogics, LightningTruckFrameSpeedAndFirstStarts)
{
    // SetUp put a house of model 1 on the plot, so it is made an empty lot before something is
    // built.
    ASSERT_TRUE(g_TitleMapMgr.InitPlotHouse(plot, 0, OWNER_PLAYER));
    ASSERT_TRUE(plot->StartConstructJob(3));
    SetJob(plot->GetJob(), true, 3000);
    // A second truck that is not the first does not start the job.
    CSprite* pSecond = g_Kel.GetDynamicMgr()->AddSprite(PLOT_VEHICLE_SPRITE_ID, 0, 0, 1,
                                                        "TitlePlotHardhatDriveLogic", 0);
    // The logic finds its plot through this pointer, so it is set before the first frame runs the
    // logic.
    pSecond->GetLogic()->m_pData2 = plot;
    Frame(0);
    // (-40, 140) to (100, 140): 140 pixels at 0.35 px/ms = 400 ms.
    Frame(300);
    Frame(100);
    EXPECT_EQ(2, pSecond->GetImageIndex());
    Frame(100);
    // The second truck has had 500 ms for a drive of 400 and counts as a worker, yet the job waits
    // for the first truck.
    EXPECT_FALSE(plot->IsJobStarted());
    EXPECT_EQ(1, plot->GetJob()->GetNumDisplayWorkers());
    // The first truck, 250 ms later, starts it.
    Frame(300);
    // The frames add up to 800 ms, past the 250 + 400 = 650 ms that the first truck needs.
    EXPECT_TRUE(plot->IsJobStarted());
}

TEST_F(TitleLogics, ExplosionPastTenPercentLeavesAtOnce)
{
    ASSERT_TRUE(plot->StartDemolishJob());
    plot->StartJob();
    // 600 of 5000 ms is 12 percent, just past the limit for an explosion.
    SetJob(plot->GetJob(), false, 5000, 600);
    CSprite* pExplo = g_Kel.GetDynamicMgr()->AddSprite(TITLE_EXPLO_ID, 100, 100, 38,
                                                       "TitleHouseDemolishExploLogic", 0);
    pExplo->GetLogic()->m_pData1 = plot;
    // The brand is kept because the sprite pointer must not be used once the sprite has been
    // removed.
    const DWORD dwBrand = pExplo->GetBrand();
    Frame(0);
    Frame(0);
    EXPECT_EQ(nullptr, g_Kel.GetDynamicMgr()->GetDynamicFromBrand(dwBrand));
    // Under 10 %: it moves 32 up and runs with the set, then leaves.
    plot->GetJob()->SetTime(100);
    pExplo = g_Kel.GetDynamicMgr()->AddSprite(TITLE_EXPLO_ID, 100, 100, 38,
                                              "TitleHouseDemolishExploLogic", 0);
    pExplo->GetLogic()->m_pData1 = plot;
    Frame(0);
    EXPECT_EQ(68, pExplo->GetY());
    EXPECT_EQ(1, pExplo->GetImageIndex());
    Frame(500);
    EXPECT_EQ(4, pExplo->GetImageIndex());
}

TEST(TitleMapMgr, NoPlotsFileLeavesAnEmptyTownThatWorks)
{
    // No archive: the build fails and the town stays empty and quiet.
    EXPECT_FALSE(g_TitleMapMgr.Init(false));
    EXPECT_FALSE(g_TitleMapMgr.IsValid());
    // With no plots, updating does nothing harmful, the pickers give null and the drawing calls
    // give false, so callers have to be ready for those answers.
    g_TitleMapMgr.Update();
    EXPECT_FALSE(g_TitleMapMgr.Draw(true));
    EXPECT_EQ(nullptr, g_TitleMapMgr.GetRandomPlotEx(0, OWNER_PLAYER, 0));
    EXPECT_EQ(nullptr, g_TitleMapMgr.GetFirstPlot());
    EXPECT_FALSE(g_TitleMapMgr.DrawPlotToScreen(nullptr));
    g_TitleMapMgr.Term();
}

// The display set up on hand-made pictures, and demolition and landscape
// pictures for some models.
class TitleDisplayLogics : public TitleLogics
{
protected:
    // The base SetUp runs first because it starts the engine whose image manager is filled here;
    // the map and screen pictures are added before the display's Init.
    void SetUp() override
    {
        TitleLogics::SetUp();
        CImageMgr* pImages = g_Kel.GetImageMgr();
        for (int i = 0; i <= 1; ++i)
            pImages->AddImage(16, 16, "GAME_DUMMY_MAPS", i, 0);
        pImages->AddImage(16, 16, "TITLE_SCREENS", 1, 0);
        ASSERT_TRUE(
            g_TitleMapMgr.GetDisplay().Init("LEVEL12", "Normal", CMapDisplay::Kind::kTitle));
        // Model 1 needs demolition pictures as well, since model 3 borrows its set halfway
        // through.
        for (int m : {1, 3, 21, Park()})
            for (int i = 1; i <= 12; ++i)
                pImages->AddImage(8, 8, Name(m, "_DEMOLISH").c_str(), i, 0);
        for (int i = 0; i <= 2; ++i)
            pImages->AddImage(8, 8, Name(4, "_LANDSCAPE").c_str(), i, 0);
    }
    // Builds the set name for a model, such as MAPS_HOUSES_NORMAL_HOUSE3_DEMOLISH for model 3.
    static std::string Name(int nModel, const char* pSuffix)
    {
        return "MAPS_HOUSES_NORMAL_HOUSE" + std::to_string(nModel) + pSuffix;
    }
    // Finds the first park in the house data instead of fixing its number. It returns 0 if there
    // is none, which is the empty lot, so the demolition test checks for that before using it.
    static int Park()
    {
        for (int m = 1; m <= TITLE_MAX_MODEL; m++)
        {
            const HouseData_struct* p = HD_GetDataStructFromModel(m);
            if (p && p->nType == HOUSETYPE_PARK)
                return m;
        }
        return 0;
    }
};

TEST_F(TitleDisplayLogics, DemolitionFramesByModel)
{
    struct Row
    {
        int model, percent;
        const char* set; // the set shown: of the model, or of model 1
        int frame;
    };
    const int nPark = Park();
    ASSERT_NE(0, nPark);
    // Model 3 shows its own set at the start and near the end but that of model 1 in the middle,
    // while model 21 and the park keep their own at 50 percent. The park reaches frame 12 at 95
    // percent, where model 3 is at frame 7.
    const Row rows[] = {{3, 0, "3", 1},    {3, 50, "1", 4},         {3, 95, "3", 7},
                        {21, 50, "21", 4}, {nPark, 95, "park", 12}, {nPark, 50, "park", 6}};
    for (const Row& r : rows)
    {
        g_TitleMapMgr.InitPlotHouse(plot, r.model, OWNER_PLAYER);
        plot->GetSprites()->Init(0);
        // The job of the row before is still on the plot and would make StartDemolishJob refuse.
        plot->GetJob()->Term();
        ASSERT_TRUE(plot->StartDemolishJob()) << r.model;
        plot->StartJob();
        // With a duration of 1,000,000 ms one percent is 10,000 ms, so 50 percent is a time of
        // 500,000.
        SetJob(plot->GetJob(), false, 1000000, (DWORD)(r.percent * 10000));
        // Frames of 0 ms let the sprite logics take their steps without moving the percent.
        Frame(0);
        Frame(0);
        Frame(0);
        CSprite* p = Sprite(CHouseSprites::kDemolish);
        ASSERT_NE(nullptr, p);
        // The park's model number is known only at run time, so its rows carry a word in place of
        // a number.
        const std::string want =
            Name(std::string(r.set) == "park" ? nPark : std::atoi(r.set), "_DEMOLISH");
        EXPECT_EQ(want, p->GetImageSet()->GetName()) << r.model << " at " << r.percent;
        EXPECT_EQ(r.frame, p->GetImageIndex()) << r.model << " at " << r.percent;
        // Hidden while an explosion (10 % or less) has not cleared the picture.
        EXPECT_EQ(r.percent <= 10, p->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0) << r.model;
    }
}

TEST_F(TitleDisplayLogics, LandscapingLiftedOverPaint)
{
    g_TitleMapMgr.InitPlotHouse(plot, 4, OWNER_PLAYER);
    plot->GetHouse()->SetLandscaped(true);
    // The paint job is set up directly on the plot's job object, with a fixed duration of 5000 ms.
    ASSERT_TRUE(plot->GetJob()->Init(0, JOBTYPE_PAINT, 2, 0, 5000, 1, false));
    plot->StartJob();
    Frame(0);
    CSprite* p = Sprite(CHouseSprites::kLandscape);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(Name(4, "_LANDSCAPE"), p->GetImageSet()->GetName());
    EXPECT_EQ(2, p->GetImageIndex());
    EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    EXPECT_TRUE(plot->GetHouse()->IsLandscaped());
    Frame(100);
    EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    plot->GetJob()->Term();
    Frame(0);
    // The sprite shows the landscaping for as long as the paint job lasts; once the job is gone it
    // hides on the next frame.
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
}

TEST_F(TitleDisplayLogics, PlotPictureByJobAndImage)
{
    CImage* pTarget = g_Kel.GetImageMgr()->GetImage("GAME_DUMMY_MAPS", 1);
    // No picture of the model: the plot is not stamped.
    g_TitleMapMgr.InitPlotHouse(plot, 5, OWNER_PLAYER);
    // SetUp adds no picture for model 5, so both drawing calls report failure.
    EXPECT_FALSE(g_TitleMapMgr.DrawPlot(plot, pTarget));
    EXPECT_FALSE(g_TitleMapMgr.DrawPlotToScreen(plot));
    // A construction leaves the plot blank for its sprites.
    g_TitleMapMgr.InitPlotHouse(plot, 0, OWNER_PLAYER);
    ASSERT_TRUE(plot->StartConstructJob(5));
    // Model 5 still has no picture, yet the call succeeds: during a construction no house picture
    // is needed.
    EXPECT_TRUE(g_TitleMapMgr.DrawPlot(plot, pTarget));
}

} // namespace
