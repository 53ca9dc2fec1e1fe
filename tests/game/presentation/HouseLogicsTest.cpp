// The plot sprites' logics over scripted plots on the game's engine: jobs
// set by hand at chosen percentages, the engine's pass each 16 ms frame, and
// per case what the plot's sprites show (state, frame, set, place, clip,
// alpha) and which cues played.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/levels/LevelIdentity.h"
#include "game/presentation/HouseLogics.h"
#include "game/presentation/RadiusMgr.h"
#include "game/presentation/SpriteNum.h"
#include "game/levels/User.h"
#include "game/town/HouseData.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownTypes.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInput.h"
#include "tests/game/town/MapTestUtil.h"
#include "tests/support/KelStart.h"

namespace
{

// Checks how the sprites attached to a town plot follow the plot's state, its job and its house.
// The fixture starts the engine on the game time, registers the logics and fills in image sets by
// name, and then a case builds a plot, sets a job or state by hand and runs passes with Frames.
// Plot sprites are reached through Kind by the brand the plot keeps, loose ones through First by
// id, and sounds through the calls the service stub recorded. Engine, logics and image sets must
// be in place before a plot is built, and the plots must be ended before the engine is.
DWORD ReadGameClock()
{
    return g_dwGameTime;
}

// Sets of n images of a width, from a first index.
void AddSet(const char* pName, int nFirst, int nLast, int w = 20, int h = 20)
{
    for (int i = nFirst; i <= nLast; i++)
        g_Kel.GetImageMgr()->AddImage(w, h, pName, i, 0);
}

// A missing sprite or one without a set gives an empty name, so a string check fails with a
// readable message instead of crashing on null.
const char* SetName(CSprite* p)
{
    return p && p->GetImageSet() ? p->GetImageSet()->GetName() : "";
}

bool Hidden(CSprite* p)
{
    return p->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0;
}

} // namespace

class HouseLogicsTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &ReadGameClock));
        ASSERT_TRUE(Town_RegisterPlotLogics(&g_Kel));
        ASSERT_TRUE(HouseLogics_AddTo(&g_Kel));
        Town_SetEngine(&g_Kel);
        // The meters are 100 wide, so around the plot's centre they run from -50 to +50 and one
        // percent of a job is one pixel of bar.
        for (const char* p : {"REPAIR", "CONSTRUCT", "DEMOLISH", "PAINT", "WATER"})
            AddSet((std::string("GAME_HOUSES_METERS_") + p).c_str(), 1, 2, 100, 10);
        for (const char* p : {"DAMAGED", "FORSALE_GOLD", "FORSALE_BLUE", "FORSALE_RED", "BUYOFFER",
                              "SMOKE", "NOTHING"})
            AddSet((std::string("GAME_HOUSES_ICONS_") + p).c_str(), 1, 20);
        // These start at index 0 because the image index is the number of workers shown, and 0 is
        // a real case.
        for (const char* p : {"WORKERS", "WORKERS_LIGHTNING", "FARMERS", "FARMERS_LIGHTNING"})
            AddSet((std::string("GAME_HOUSES_ICONS_") + p).c_str(), 0, 12);
        AddSet("GAME_HOUSES_ICONS_DRIVE", 1, 7);
        AddSet("GAME_HOUSES_ICONS_UPGRADES", 0, 5);
        for (const char* p :
             {"PRIME", "INSPECTED", "LIGHTNING", "DONATE", "PERMIT", "APPEAL_POS", "APPEAL_NEG"})
            AddSet((std::string("GAME_HOUSES_ICONS_") + p).c_str(), 0, 0);
        AddSet("GAME_HOUSES_EXPLO", 1, 8);
        AddSet("GAME_HOUSES_MODELS_COMMON_SMOKE", 1, 4);
        AddSet("GAME_PARTICLES_SPARKLE", 0, 3);
        for (const char* p : {"GAME_NUMBERS_GOLD", "GAME_NUMBERS_BLUE", "GAME_NUMBERS_RED",
                              "GAME_EARNINGS_NUMBERS"})
            AddSet(p, 0, 13, 8, 12);
        // The town has no theme here: its sets are named from "".
        for (int m : {1, 5, 7, 21, 23})
        {
            AddSet(("_HOUSE" + std::to_string(m) + "_CONSTRUCT").c_str(), 1, 8);
            AddSet(("_HOUSE" + std::to_string(m) + "_DEMOLISH").c_str(), 1, 8);
        }
        // The width of 80 matters: the paint case expects the clip edge to travel from 40 left of
        // the plot's centre to 40 right of it.
        AddSet("_HOUSE7_PAINT", 1, 8, 80, 60);
        g_dwGameTime = 0;
        // Icon cues are silent in the level's first second; starting at 5000 lets them play unless
        // a case sets the time back.
        g_LevelInPlay.dwLevelTime = 5000;
        g_Kel.UpdateObjects(1);
    }
    void TearDown() override
    {
        // The plots go first, while the engine holding their sprites still exists; the town then
        // lets go of the engine before it ends.
        g_MapMgr.Term();
        Town_SetEngine(nullptr);
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
        g_RadiusMgr.Clear();
        MapTest::TearDown();
    }

    // Frames of the engine's pass (the plots stand still).
    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
        {
            // Game time and level time advance together, because the fades run on the first while
            // the silent first second is measured on the second.
            g_dwGameTime += 16;
            g_LevelInPlay.dwLevelTime += 16;
            g_Kel.UpdateObjects(1);
        }
    }
    // The plot keeps brands, not pointers, so a sprite that no longer exists comes back as null
    // instead of as a stale address.
    CSprite* Kind(CMapPlot& plot, int nKind)
    {
        return g_Kel.GetDynamicMgr()->GetSpriteFromBrand(plot.m_Sprites.GetBrand(nKind));
    }
    // Sprites already flagged for removal are passed over, so one waiting for deletion counts as
    // gone. The result is also null when the first match is not a CSprite.
    CSprite* First(DWORD dwId)
    {
        CDynamicWalk walk(g_Kel.GetDynamicMgr(), true);
        while (CDynamic* p = walk.Next())
            if (p->GetID() == dwId && !p->IsFlagSet(OBJFLAG_REMOVE))
                return dynamic_cast<CSprite*>(p);
        return nullptr;
    }
    // A job set up as the plot's starters do; its clock at a percentage.
    void Job(CMapPlot& plot, int nType, int nData, bool bStarted, int nPercent = 0, int nData2 = 0)
    {
        ASSERT_TRUE(
            plot.GetJob()->Init(plot.GetPlotIndex(), nType, nData, nData2, 10000, 2, false));
        if (bStarted)
            plot.GetJob()->StartJob();
        // The job lasts 10000, so one percent is 100: 40 percent sets 4000. Frames does not move
        // this clock, so the percentage holds until it is set again.
        plot.GetJob()->SetTime(static_cast<DWORD>(nPercent) * 100);
    }
    std::vector<std::string> Cues()
    {
        std::vector<std::string> v;
        // Other recorded calls are dropped; "cue HouseSounds_DemolishExplo" is kept as
        // "HouseSounds_DemolishExplo".
        for (const std::string& s : m_Services.TakeCalls())
            if (s.compare(0, 4, "cue ") == 0)
                v.push_back(s.substr(4));
        return v;
    }
};

TEST_F(HouseLogicsTest, AJobAssignedButNotStartedShowsNoMeterAndHidesTheBuilding)
{
    CMapPlot& plot = Build(0);
    Job(plot, JOBTYPE_CONSTRUCT, 7, false);
    Frames(20);
    for (int k : {CHouseSprites::kJob, CHouseSprites::kConstruct, CHouseSprites::kAni})
        EXPECT_TRUE(Hidden(Kind(plot, k))) << k;
    // The bar is a sprite of its own beside the plot's, found by id. It is hidden rather than
    // removed, so this pointer serves for the whole case.
    CSprite* pBar = First(5503);
    ASSERT_TRUE(pBar);
    EXPECT_TRUE(Hidden(pBar));

    // The workers arrive: the meter fades in over 250 ms, the bar with it.
    plot.GetJob()->StartJob();
    plot.GetJob()->SetTime(4000);
    Frames(2);
    CSprite* pMeter = Kind(plot, CHouseSprites::kJob);
    EXPECT_EQ(12042u, pMeter->GetLogic()->GetState());
    EXPECT_STREQ("GAME_HOUSES_METERS_CONSTRUCT", SetName(pMeter));
    EXPECT_EQ(1, pMeter->GetImageIndex());
    EXPECT_TRUE(pMeter->IsDrawFlagSet(DRAWFLAG_ALPHA));
    // With the two frames before, 352 ms have passed, more than the 250 ms fade, so the alpha flag
    // is off again.
    Frames(20);
    EXPECT_EQ(15u, pMeter->GetLogic()->GetState());
    EXPECT_FALSE(Hidden(pMeter));
    EXPECT_FALSE(pMeter->IsDrawFlagSet(DRAWFLAG_ALPHA));
    EXPECT_EQ(2, pBar->GetImageIndex());
    EXPECT_EQ(pMeter->GetY() + 8, pBar->GetY());
    // The left end lies at -50 and 40 percent adds 40 pixels, so the bar is cut at 10 left of the
    // plot's centre.
    EXPECT_EQ(plot.GetMapX() + 40 - 50, pBar->GetClipRect().right);
    CSprite* pFrames = Kind(plot, CHouseSprites::kConstruct);
    EXPECT_STREQ("_HOUSE7_CONSTRUCT", SetName(pFrames));
    // 1 + 7 * 40 / 95 is 3.9, cut to frame 3.
    EXPECT_EQ(Utils_ScaleToRange(0, 95, 1, 8, 40), pFrames->GetImageIndex());

    // The job ends: the meter fades out, the bar follows.
    plot.TermJob();
    Frames(25);
    EXPECT_TRUE(Hidden(pMeter));
    EXPECT_EQ(5u, pMeter->GetLogic()->GetState());
    EXPECT_TRUE(Hidden(pBar));
    EXPECT_TRUE(Hidden(pFrames));
}

TEST_F(HouseLogicsTest, FramesByProgressReachTheLastAt95)
{
    CMapPlot& plot = Build(0);
    Job(plot, JOBTYPE_CONSTRUCT, 5, true, 0);
    Frames(3);
    CSprite* p = Kind(plot, CHouseSprites::kConstruct);
    CSprite* pBar = First(5503);
    // The edge is the percentage less 50. The frame is 1 + 7 * percent / 95, cut: 50 gives 4.7 and
    // so 4, 94 gives 7.9 and so 7, 95 gives exactly 8, and 100 is held at 8.
    struct
    {
        int nPercent, nFrame, nEdge;
    } const kCases[] = {{0, 1, -50}, {50, 4, 0}, {94, 7, 44}, {95, 8, 45}, {100, 8, 50}};
    for (const auto& c : kCases)
    {
        plot.GetJob()->SetTime(static_cast<DWORD>(c.nPercent) * 100);
        Frames(20);
        EXPECT_EQ(c.nFrame, p->GetImageIndex()) << c.nPercent;
        EXPECT_EQ(plot.GetMapX() + c.nEdge, pBar->GetClipRect().right) << c.nPercent;
    }
}

TEST_F(HouseLogicsTest, ContinuousJobsNeverShowAMeter)
{
    CMapPlot& plot = Build(27);
    ASSERT_TRUE(plot.StartProfitJob());
    // 640 ms is well beyond the 250 ms a meter needs to fade in, so one that was merely late would
    // show up here.
    Frames(40);
    EXPECT_TRUE(Hidden(Kind(plot, CHouseSprites::kJob)));
    EXPECT_TRUE(Hidden(First(5503)));
}

TEST_F(HouseLogicsTest, TheMeterRisesByModelAndStopsBelowTheTop)
{
    CMapPlot& lot = Build(0);
    CMapPlot& house = Build(5);
    int w = 0, h = 0, o = 0;
    HD_GetModelRectInfo(5, w, h, o);
    // The second call overwrites the values of model 5; the height kept below is model 7's, read
    // from the house data so that the expected rise follows it.
    HD_GetModelRectInfo(7, w, h, o);
    const int h7 = h;
    // An empty lot without a job gets 32, the same as a house being demolished; construction
    // depends on the model being built, not on the one standing there.
    EXPECT_EQ(32, GetBarAdjust(&lot));
    Job(lot, JOBTYPE_CONSTRUCT, 2, true);
    EXPECT_EQ(25, GetBarAdjust(&lot));
    Job(lot, JOBTYPE_CONSTRUCT, 7, true);
    EXPECT_EQ(h7 - 55, GetBarAdjust(&lot));
    Job(house, JOBTYPE_DEMOLISH, 0, true);
    EXPECT_EQ(32, GetBarAdjust(&house));
    EXPECT_EQ(0, GetBarAdjust(nullptr));
    // The adjustment is what is missing up to a limit, 45 in mode 0 and 25 in mode 1, and never
    // negative: y 10 gives 35 or 15, y 46 gives 0.
    struct
    {
        int nMode, y, nAdjust;
    } const kLimits[] = {{0, 10, 35}, {0, 45, 0}, {0, 46, 0}, {1, 10, 15}, {1, 25, 0}, {1, 40, 0}};
    for (const auto& c : kLimits)
    {
        g_Level.Chosen.nMode = c.nMode;
        EXPECT_EQ(c.nAdjust, GetBarLimitAdjust(0, c.y)) << c.nMode << " " << c.y;
    }
}

TEST_F(HouseLogicsTest, DemolitionFramesSwitchToTheRubbleOfModelOne)
{
    // Model 5 changes to model 1's set somewhere between 30 and 60 percent, while 21 and 23 still
    // use their own at 95. The last frame differs too: at 95 percent some rows reach 8 and others
    // stop at 7. A model added here also needs its sets in SetUp.
    struct
    {
        int nModel, nPercent;
        const char* pSet;
        int nFrame;
    } const kCases[] = {
        {5, 30, "_HOUSE5_DEMOLISH", 2},   {5, 60, "_HOUSE1_DEMOLISH", 4},
        {5, 95, "_HOUSE1_DEMOLISH", 7},   {23, 95, "_HOUSE23_DEMOLISH", 8},
        {21, 95, "_HOUSE21_DEMOLISH", 7}, {1, 95, "_HOUSE1_DEMOLISH", 8},
    };
    for (const auto& c : kCases)
    {
        // Ending the map before the next Build leaves one plot per case, so First cannot pick up a
        // sprite of the previous house.
        g_MapMgr.Term();
        CMapPlot& plot = Build(c.nModel);
        // Loaded past 10 percent: no explosion, the frames at once.
        Job(plot, JOBTYPE_DEMOLISH, 0, true, 15);
        Frames(3);
        EXPECT_FALSE(First(5509)) << c.nModel;
        plot.GetJob()->SetTime(static_cast<DWORD>(c.nPercent) * 100);
        Frames(2);
        CSprite* p = Kind(plot, CHouseSprites::kDemolish);
        EXPECT_STREQ(c.pSet, SetName(p)) << c.nModel << " at " << c.nPercent;
        EXPECT_EQ(c.nFrame, p->GetImageIndex()) << c.nModel << " at " << c.nPercent;
        EXPECT_FALSE(Hidden(p));
        // The badge and the animation are hidden throughout.
        EXPECT_TRUE(Hidden(Kind(plot, CHouseSprites::kUpgrade)));
        EXPECT_TRUE(Hidden(Kind(plot, CHouseSprites::kAni)));
    }
}

TEST_F(HouseLogicsTest, TheExplosionRedrawsThePlotAfter300msAndGoesAfterASecond)
{
    CMapPlot& plot = Build(5);
    Job(plot, JOBTYPE_DEMOLISH, 0, true, 0);
    // A pass without any time lets the plot's sprites see the new job before the clock moves.
    g_Kel.UpdateObjects(1);
    Frames(1);
    CSprite* pExplo = First(5509);
    ASSERT_TRUE(pExplo);
    EXPECT_EQ(plot.GetMapY() - 32, pExplo->GetY());
    EXPECT_EQ(std::vector<std::string>{"HouseSounds_DemolishExplo"}, Cues());
    CSprite* pFrames = Kind(plot, CHouseSprites::kDemolish);
    // 15 frames are 240 ms, short of the 300: slot 30, which marks the redraw as done, is still 0
    // and the demolition frames stay hidden. Five more make 320 and set it.
    Frames(15);
    EXPECT_EQ(0, pExplo->GetLogic()->m_aData[30]);
    EXPECT_TRUE(Hidden(pFrames));
    Frames(5);
    EXPECT_EQ(1, pExplo->GetLogic()->m_aData[30]);
    Frames(2);
    EXPECT_FALSE(Hidden(pFrames));
    // These bring the time since the explosion was found to 1072 ms, past its one second.
    Frames(45);
    EXPECT_FALSE(First(5509));
}

TEST_F(HouseLogicsTest, WorkersIconByJob)
{
    // For repair and harvest the image is the number of workers shown, and lightning selects the
    // other set. The responding jobs use the drive set with a fixed image per job type, 3, 4 or 5,
    // whatever the count. A job not yet started looks the same as no job: the workers set at image
    // 0.
    struct
    {
        int nModel, nType;
        bool bStarted, bLightning;
        int nShown;
        const char* pSet;
        int nFrame;
    } const kCases[] = {
        {5, JOBTYPE_REPAIR, true, false, 2, "GAME_HOUSES_ICONS_WORKERS", 2},
        {5, JOBTYPE_REPAIR, true, true, 3, "GAME_HOUSES_ICONS_WORKERS_LIGHTNING", 3},
        {38, JOBTYPE_HARVEST, true, false, 4, "GAME_HOUSES_ICONS_FARMERS", 4},
        {38, JOBTYPE_HARVEST, true, true, 1, "GAME_HOUSES_ICONS_FARMERS_LIGHTNING", 1},
        {5, JOBTYPE_WATERRESPOND, true, false, 1, "GAME_HOUSES_ICONS_DRIVE", 3},
        {5, JOBTYPE_UTILITYCORESPOND, true, false, 1, "GAME_HOUSES_ICONS_DRIVE", 4},
        {5, JOBTYPE_MEDICRESPOND, true, false, 1, "GAME_HOUSES_ICONS_DRIVE", 5},
        {5, JOBTYPE_MEDICRESPOND, false, false, 0, "GAME_HOUSES_ICONS_WORKERS", 0},
        {5, JOBTYPE_NONE, false, false, 0, "GAME_HOUSES_ICONS_WORKERS", 0},
    };
    for (const auto& c : kCases)
    {
        g_MapMgr.Term();
        CMapPlot& plot = Build(c.nModel);
        if (c.nType != JOBTYPE_NONE)
        {
            ASSERT_TRUE(
                plot.GetJob()->Init(plot.GetPlotIndex(), c.nType, 0, 0, 10000, 4, c.bLightning));
            if (c.bStarted)
                plot.GetJob()->StartJob();
            // The count on display is separate from the number of workers the job was given, so it
            // is raised here one by one, as arrivals would.
            for (int i = 0; i < c.nShown; i++)
                plot.IncJobNumDisplayWorkers();
        }
        Frames(2);
        CSprite* p = Kind(plot, CHouseSprites::kWorkers);
        EXPECT_STREQ(c.pSet, SetName(p)) << c.nType;
        EXPECT_EQ(c.nFrame, p->GetImageIndex()) << c.nType;
        EXPECT_FALSE(Hidden(p));
        EXPECT_EQ(plot.GetMapX() + 50, p->GetX());
        EXPECT_EQ(plot.GetMapY() + 62, p->GetY());
    }
}

TEST_F(HouseLogicsTest, PaintIsRevealedLeftToRight)
{
    CMapPlot& plot = Build(7);
    // The job's data, 3, is the image index the paint sprite has to show.
    Job(plot, JOBTYPE_PAINT, 3, true, 0);
    Frames(2);
    CSprite* p = Kind(plot, CHouseSprites::kPaint);
    for (int nPercent : {0, 50, 97, 100})
    {
        plot.GetJob()->SetTime(static_cast<DWORD>(nPercent) * 100);
        Frames(1);
        EXPECT_FALSE(Hidden(p));
        EXPECT_EQ(3, p->GetImageIndex());
        // The clip opens over 0 to 97 percent, not 100: 50 percent gives 80 * 50 / 97 = 41 pixels,
        // one right of the centre, and both 97 and 100 give the full 80.
        EXPECT_EQ(plot.GetMapX() - 40 + Utils_ScaleToRange(0, 97, 0, 80, nPercent),
                  p->GetClipRect().right)
            << nPercent;
    }
    plot.TermJob();
    Frames(1);
    EXPECT_TRUE(Hidden(p));
    // Both start at -1, a value the call is not expected to give, so an output left unwritten
    // would be noticed.
    int a = -1, b = -1;
    GetPaintClipAdjustmentsForHouseModel(1, a, b);
    EXPECT_EQ(0, a);
    EXPECT_EQ(9, b);
}

TEST_F(HouseLogicsTest, IconsPopWithTheirCueButSilentlyInTheFirstSecond)
{
    CMapPlot& plot = Build(5);
    // Puts the level back into its first second, where the icon still pops but its cue is held
    // back.
    g_LevelInPlay.dwLevelTime = 0;
    plot.SetState(PLOTSTATE_DAMAGED);
    Frames(2);
    CSprite* p = Kind(plot, CHouseSprites::kState);
    EXPECT_STREQ("GAME_HOUSES_ICONS_DAMAGED", SetName(p));
    EXPECT_TRUE(Cues().empty());
    // The pop: frames 1 to 20 over 300 ms, back to 12 over 125 ms.
    std::vector<int> frames;
    // 30 frames are 480 ms, enough for the 300 ms rise and the 125 ms return, 425 together, so the
    // last image recorded is the resting one.
    for (int i = 0; i < 30; i++)
    {
        Frames(1);
        frames.push_back(p->GetImageIndex());
    }
    EXPECT_LE(frames[0], 2);
    EXPECT_EQ(20, *std::max_element(frames.begin(), frames.end()));
    EXPECT_EQ(12, frames.back());
    EXPECT_EQ(15u, p->GetLogic()->GetState());

    // For sale turning to an offer: the icon fades out over 250 ms, the offer
    // pops with its cue.
    plot.SetState(PLOTSTATE_FORSALE);
    Frames(60);
    // Its pop came at 816 ms: still the level's first second.
    EXPECT_TRUE(Cues().empty());
    // By now the level time is 1504 ms, so the offer's pop falls outside the silent second.
    plot.SetState(PLOTSTATE_OFFERTOBUY);
    Frames(2);
    EXPECT_EQ(12050u, p->GetLogic()->GetState());
    // 22 frames since the change are 352 ms: the old icon's 250 ms fade is over and the same
    // sprite already carries the offer's set.
    Frames(20);
    EXPECT_STREQ("GAME_HOUSES_ICONS_BUYOFFER", SetName(p));
    EXPECT_EQ(std::vector<std::string>{"HouseSounds_BuyOfferAppear"}, Cues());
    // A state without an icon has no sound either, and both functions report that by returning
    // false.
    EXPECT_FALSE(IsIconState(PLOTSTATE_RUNDOWN));
    EXPECT_FALSE(PlayStateSound(PLOTSTATE_RUNDOWN));
}

TEST_F(HouseLogicsTest, PricesInTheirColours)
{
    // A house for sale is blue when the player owns it; otherwise it is gold with prime and red
    // without. An offer is red even with prime, so the state is decided before the prime.
    struct
    {
        int nOwner, nPrime, nState;
        const char* pSet;
    } const kCases[] = {
        {OWNER_PRIVATE, 5, PLOTSTATE_FORSALE, "GAME_NUMBERS_GOLD"},
        {OWNER_PRIVATE, 0, PLOTSTATE_FORSALE, "GAME_NUMBERS_RED"},
        {OWNER_PLAYER, 0, PLOTSTATE_FORSALE, "GAME_NUMBERS_BLUE"},
        {OWNER_PLAYER, 5, PLOTSTATE_OFFERTOBUY, "GAME_NUMBERS_RED"},
    };
    for (const auto& c : kCases)
    {
        g_MapMgr.Term();
        CMapPlot& plot = Build(5, c.nOwner);
        plot.SetPrime(c.nPrime);
        plot.SetState(c.nState);
        Frames(3);
        // The number waits 350 ms, then fades in over 300 ms.
        Frames(50);
        CSprite* pPrice = Kind(plot, CHouseSprites::kPrice);
        // The data slot is untyped and is read as a CDynamic first, then cast down. Going straight
        // to CSpriteNum could give a wrong address if its base classes are laid out differently.
        CSpriteNum* pNum =
            static_cast<CSpriteNum*>(static_cast<CDynamic*>(pPrice->GetLogic()->m_pData2));
        ASSERT_TRUE(pNum) << c.pSet;
        EXPECT_STREQ(c.pSet, SetName(pNum));
        // An offer shows the price offered for the house, a sale the value of the plot.
        const int nAmount =
            c.nState == PLOTSTATE_OFFERTOBUY ? plot.GetHouse()->GetOfferPrice() : plot.GetValue();
        EXPECT_EQ(nAmount, pNum->GetNumber());
        EXPECT_EQ(plot.GetMapY() + 40, pNum->GetY());
        EXPECT_EQ(15u, pPrice->GetLogic()->GetState());
        // Off the market: it fades out and goes.
        plot.SetState(0);
        // The number is removed at the end of its fade and the slot cleared, while the plot's own
        // price sprite stays and goes to rest hidden.
        Frames(30);
        EXPECT_EQ(nullptr, pPrice->GetLogic()->m_pData2);
        EXPECT_EQ(5u, pPrice->GetLogic()->GetState());
    }
}

TEST_F(HouseLogicsTest, BadgesStackByTheirPositions)
{
    // Rows lie 26 pixels apart at 55, 29 and 3, filled from 55 upwards: prime first, then appeal,
    // then inspected. With prime and appeal both present, appeal moves to 29 and inspected to 3.
    // An appeal of 0 takes no row, though its hidden badge still has a position.
    struct
    {
        bool bPrime;
        int nAppeal;
        int nInspectedY, nAppealY;
    } const kCases[] = {
        {false, 0, 55, 55}, {true, 0, 29, 29}, {false, 3, 29, 55}, {true, -4, 3, 29}};
    for (const auto& c : kCases)
    {
        g_MapMgr.Term();
        CMapPlot& plot = Build(5);
        plot.SetPrime(c.bPrime ? 5 : 0);
        plot.GetHouse()->SetAppeal(c.nAppeal);
        plot.GetHouse()->SetInspected();
        plot.GetHouse()->SetLightning();
        plot.GetHouse()->SetDonating();
        Frames(30);
        const int x = plot.GetMapX(), y = plot.GetMapY();
        CSprite* pIns = Kind(plot, CHouseSprites::kInspected);
        EXPECT_EQ(x - 60, pIns->GetX());
        EXPECT_EQ(y + c.nInspectedY, pIns->GetY()) << c.bPrime << " " << c.nAppeal;
        EXPECT_FALSE(Hidden(pIns));
        EXPECT_EQ(x - 58, Kind(plot, CHouseSprites::kLightning)->GetX());
        EXPECT_EQ(y + c.nInspectedY, Kind(plot, CHouseSprites::kLightning)->GetY());
        // The donation badge makes room for prime only; appeal does not move it, so it stays at 29
        // in the third case.
        EXPECT_EQ(y + (c.bPrime ? 3 : 29), Kind(plot, CHouseSprites::kDonate)->GetY());
        CSprite* pAppeal = Kind(plot, CHouseSprites::kAppeal);
        EXPECT_EQ(x - 47, pAppeal->GetX());
        EXPECT_EQ(y + c.nAppealY, pAppeal->GetY());
        EXPECT_EQ(c.nAppeal == 0, Hidden(pAppeal));
        if (c.nAppeal)
        {
            EXPECT_STREQ(c.nAppeal > 0 ? "GAME_HOUSES_ICONS_APPEAL_POS"
                                       : "GAME_HOUSES_ICONS_APPEAL_NEG",
                         SetName(pAppeal));
        }
        // The prime sprite exists only while the plot has prime. The appeal badge behaves
        // differently: it is there in every case and merely hidden at 0.
        CSprite* pPrime = Kind(plot, CHouseSprites::kPrime);
        if (c.bPrime)
        {
            ASSERT_TRUE(pPrime);
            EXPECT_EQ(x - 57, pPrime->GetX());
            EXPECT_EQ(y + 55, pPrime->GetY());
        }
        else
            EXPECT_FALSE(pPrime);
    }
}

TEST_F(HouseLogicsTest, TheAppealNumberFadesWithItsBadgeAndGoesWithIt)
{
    CMapPlot& plot = Build(5);
    plot.GetHouse()->SetAppeal(7);
    // 48 ms in, the badge is in the middle of its fade, so the number must be fading as well.
    Frames(3);
    CSprite* pBadge = Kind(plot, CHouseSprites::kAppeal);
    CSpriteNum* pNum =
        static_cast<CSpriteNum*>(static_cast<CDynamic*>(pBadge->GetLogic()->m_pData2));
    ASSERT_TRUE(pNum);
    EXPECT_EQ(12042u, pBadge->GetLogic()->GetState());
    EXPECT_FALSE(pNum->IsFlagSet(SPRITENUM_HIDDEN));
    // The digits are sprites with draw flags of their own, so the fade is read from one of them
    // and not from the number.
    CSprite* pDigit = pNum->GetFirstSprite();
    ASSERT_TRUE(pDigit);
    EXPECT_TRUE(pDigit->IsDrawFlagSet(DRAWFLAG_ALPHA));
    Frames(20);
    EXPECT_EQ(7, pNum->GetNumber());
    EXPECT_FALSE(pDigit->IsDrawFlagSet(DRAWFLAG_ALPHA));
    EXPECT_EQ(pBadge->GetX() + 5, pNum->GetX());
    // Appeal 0: both fade out, the digits hidden at the end.
    plot.GetHouse()->SetAppeal(0);
    Frames(50);
    EXPECT_TRUE(Hidden(pBadge));
    EXPECT_TRUE(pNum->IsFlagSet(SPRITENUM_HIDDEN));
    // Removal only flags the number; it is deleted by a later pass, so the pointer can still be
    // read on the next line.
    EXPECT_TRUE(plot.m_Sprites.RemoveAppealSprite());
    // Called on the number itself, IsFlagSet tests the number's own flags, such as
    // SPRITENUM_HIDDEN. The cast up reaches the engine object's flags, where the removal mark is
    // kept.
    EXPECT_TRUE(static_cast<CKelObj*>(pNum)->IsFlagSet(OBJFLAG_REMOVE));
}

TEST_F(HouseLogicsTest, SmokeStaysThroughTheFirstQuarterOfTheWaterJob)
{
    CMapPlot& plot = Build(5);
    plot.SetState(PLOTSTATE_SMOKING);
    Frames(80);
    CSprite* p = Kind(plot, CHouseSprites::kSmoke);
    EXPECT_EQ(15u, p->GetLogic()->GetState());
    EXPECT_FALSE(Hidden(p));
    EXPECT_EQ(plot.GetMapY() + 55, p->GetY());
    plot.SetStateSpecial(PLOTSTATE_WATERRESPONDING);
    // 24 percent is the last whole percentage before the quarter, so the smoke must still be at
    // rest; time 2500 is exactly 25 percent and starts the fade.
    Job(plot, JOBTYPE_WATERRESPOND, 0, true, 24);
    Frames(10);
    EXPECT_EQ(15u, p->GetLogic()->GetState());
    plot.GetJob()->SetTime(2500);
    Frames(2);
    EXPECT_EQ(12050u, p->GetLogic()->GetState());
    // The smoke is still visible 182 frames, 2912 ms, after the quarter and hidden by 3232 ms, so
    // its fade out takes about three seconds, far longer than an icon's 250 ms.
    Frames(180);
    EXPECT_FALSE(Hidden(p));
    Frames(20);
    EXPECT_TRUE(Hidden(p));
    EXPECT_EQ(5u, p->GetLogic()->GetState());
}

TEST_F(HouseLogicsTest, AnEarningsFlightLandsWithItsSparklesAndRaisesTheEarnings)
{
    // The earnings are global; cleared here, they must equal this one plot's value after the
    // landing.
    g_User.Clear();
    CMapPlot& plot = Build(5, OWNER_PLAYER);
    const DWORD dwAppear = g_dwGameTime + 500, dwFly = g_dwGameTime + 1000;
    // As the town's earnings sequence makes it.
    CSprite* pFlight =
        g_Kel.GetDynamicMgr()->AddSprite(PLOT_EARNINGS_SPRITE_ID, plot.GetMapX(), plot.GetMapY(),
                                         1900, "HouseAddValueToEarningsLogic", 0);
    ASSERT_TRUE(pFlight);
    pFlight->GetLogic()->m_pData1 = &plot;
    // Both slots hold absolute game times, not durations: the number appears 500 ms from now and
    // leaves at 1000 ms.
    pFlight->GetLogic()->m_aData[68] = static_cast<LONG>(dwAppear);
    pFlight->GetLogic()->m_aData[69] = static_cast<LONG>(dwFly);
    // Flies map y + 200 ms from the fly time, lands at (324, 23).
    while (g_dwGameTime < dwFly + plot.GetMapY() + 200 + 32)
        Frames(1);
    EXPECT_EQ(plot.GetValue(), g_User.GetCareerEarnings());
    std::vector<std::string> cues = Cues();
    for (const char* p : {"HouseSounds_AddEarningsStart", "HouseSounds_AddEarningsFly",
                          "HouseSounds_AddEarningsLand"})
        EXPECT_NE(cues.end(), std::find(cues.begin(), cues.end(), p)) << p;
    CSpriteNum* pNum =
        static_cast<CSpriteNum*>(static_cast<CDynamic*>(pFlight->GetLogic()->m_pData2));
    ASSERT_TRUE(pNum);
    EXPECT_EQ(324, pNum->GetX());
    EXPECT_EQ(23, pNum->GetY());
    // As in First, sprites flagged for removal are left out, so the count does not depend on when
    // they are deleted.
    auto count = [](DWORD dwId)
    {
        int n = 0;
        CDynamicWalk w(g_Kel.GetDynamicMgr(), true);
        while (CDynamic* p = w.Next())
            n += p->GetID() == dwId && !p->IsFlagSet(OBJFLAG_REMOVE);
        return n;
    };
    // The number beside the plot's own price sprite.
    EXPECT_EQ(2, count(5510));
    int nSparkles = 0;
    CDynamicWalk walk(g_Kel.GetDynamicMgr(), true);
    while (CDynamic* p = walk.Next())
        if (p->GetID() == EFFECT_SPRITE_ID)
        {
            nSparkles++;
            // The sparkles are scattered, so they are checked only to lie within 50 across and 14
            // down of a point close to the landing place.
            EXPECT_LE(std::abs(p->GetX() - 330), 50);
            EXPECT_LE(std::abs(p->GetY() - 22), 14);
        }
    EXPECT_EQ(4, nSparkles);
    // After 480 ms the flight and its number have gone, which leaves the plot's own price sprite
    // as the single one with that id.
    Frames(30);
    EXPECT_FALSE(First(PLOT_EARNINGS_SPRITE_ID));
    EXPECT_EQ(1, count(5510));
}

TEST_F(HouseLogicsTest, TheRadiusMarkAndCircleFollowALoadedRadius)
{
    CMapPlot& centre = Build(5);
    CMapPlot& lot = Build(0);
    centre.GetHouse()->SetAppeal(-3);
    // Added here because SetUp does not make these sets; they have to exist before the first pass
    // in which the circle and the mark look for them.
    AddSet("GAME_RADIUS_CIRCLE", 0, 2);
    AddSet("GAME_HOUSES_MOUSE_HOVER_HOUSE0", 0, 3);
    const unsigned char kRec[] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                  0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(g_RadiusMgr.Load(kRec));
    CSprite* pCircle =
        g_Kel.GetDynamicMgr()->AddSprite(RADIUS_SPRITE_ID, 0, 0, 5, "RadiusCircleLogic", 0);
    Frames(4);
    EXPECT_EQ(2, pCircle->GetImageIndex());
    // The circle sits on the plot the radius belongs to, 32 below its map point, although it was
    // placed at 0, 0.
    EXPECT_EQ(centre.GetMapX(), pCircle->GetX());
    EXPECT_EQ(centre.GetMapY() + 32, pCircle->GetY());
    EXPECT_FALSE(Hidden(pCircle));
    // The mark goes on the other plot in reach, the empty lot, whose model 0 is in the set's name;
    // the centre plot stays unmarked.
    CSprite* pMark = Kind(lot, CHouseSprites::kTouch);
    EXPECT_FALSE(Hidden(pMark));
    EXPECT_STREQ("GAME_HOUSES_MOUSE_HOVER_HOUSE0", SetName(pMark));
    EXPECT_EQ(3, pMark->GetImageIndex());
    EXPECT_TRUE(Hidden(Kind(centre, CHouseSprites::kTouch)));
    // Two frames are enough for circle and mark to hide; the sprites remain and can still be read
    // through the same pointers.
    g_RadiusMgr.Deactivate();
    Frames(2);
    EXPECT_TRUE(Hidden(pCircle));
    EXPECT_TRUE(Hidden(pMark));
}
