// The plots' effects on the game's engine over scripted plots: the trucks'
// icons, trails and arrivals, their paths, the markers, the icon pops with
// their cues, the particles and the glows; each 16 ms frame the engine's
// pass.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/PlotEffectLogics.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncPointList.h"
#include "platform/window/PlatInput.h"
#include "tests/game/town/MapTestUtil.h"
#include "tests/support/KelStart.h"

namespace
{

DWORD ReadGameClock()
{
    return g_dwGameTime;
}

void AddSet(const char* pName, int nFirst, int nLast)
{
    for (int i = nFirst; i <= nLast; i++)
        g_Kel.GetImageMgr()->AddImage(20, 20, pName, i, 0);
}

const char* SetName(CSprite* p)
{
    return p && p->GetImageSet() ? p->GetImageSet()->GetName() : "";
}

bool Hidden(CSprite* p)
{
    return p->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0;
}

const int kTownhome = 1;

} // namespace

class PlotEffects : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &ReadGameClock));
        ASSERT_TRUE(Town_RegisterPlotLogics(&g_Kel));
        ASSERT_TRUE(PlotEffectLogics_AddTo(&g_Kel));
        Town_SetEngine(&g_Kel);
        AddSet("GAME_HOUSES_ICONS_DRIVE", 1, 7);
        for (const char* p : {"COMPOUND", "REJECTOFFER", "SOLD", "COLLECTRENT", "COLLECTRENT_GOLD"})
            AddSet((std::string("GAME_HOUSES_ICONS_") + p).c_str(), 1, 20);
        AddSet("GAME_HOUSES_ICONS_HARVESTMONEY", 1, 50);
        for (int m : {0, 1, 7})
            AddSet(("GAME_HOUSES_MOUSE_SELECTED_HOUSE" + std::to_string(m)).c_str(), 0, 0);
        for (int m : {1, 7})
            AddSet(("GAME_HOUSES_MOUSE_HOVER_HOUSE" + std::to_string(m)).c_str(), 0, 3);
        g_dwGameTime = 1000;
        g_dwDeltaTime = 16;
        g_nPlaySubState = 2;
        g_Kel.UpdateObjects(1);
    }
    void TearDown() override
    {
        g_MapMgr.Term();
        Town_SetEngine(nullptr);
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
        MapTest::TearDown();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
        {
            g_dwGameTime += 16;
            g_Kel.UpdateObjects(1);
        }
    }
    std::vector<CSprite*> Sprites(DWORD dwId)
    {
        std::vector<CSprite*> v;
        CDynamicWalk walk(g_Kel.GetDynamicMgr(), true);
        while (CDynamic* p = walk.Next())
            if (p->GetID() == dwId && !p->IsFlagSet(OBJFLAG_REMOVE))
                v.push_back(dynamic_cast<CSprite*>(p));
        return v;
    }
    std::vector<std::string> Cues()
    {
        std::vector<std::string> v;
        for (const std::string& s : m_Services.TakeCalls())
            if (s.compare(0, 4, "cue ") == 0)
                v.push_back(s.substr(4));
        return v;
    }
    // A plot on a straight road of points from the left.
    CMapPlot& Road(const std::vector<POINT>& road)
    {
        CMapPlot* p = g_MapMgr.AddPlot(500, 300, 0);
        EXPECT_TRUE(p && g_MapMgr.InitPlotHouse(p, kTownhome, OWNER_PLAYER, false, false));
        for (const POINT& pt : road)
            p->AddPathPoint(pt.x, pt.y);
        return *p;
    }
    void Job(CMapPlot& plot, int nType, int nWorkers, bool bLightning = false)
    {
        ASSERT_TRUE(
            plot.GetJob()->Init(plot.GetPlotIndex(), nType, 0, 0, 5000, nWorkers, bLightning));
    }
};

// The drive icon by the job; later rules win.
TEST_F(PlotEffects, TheTruckShowsItsJobsIcon)
{
    struct
    {
        int nType;
        bool bLightning;
        int nIcon;
    } const kCases[] = {
        {JOBTYPE_REPAIR, false, 1},       {JOBTYPE_REPAIR, true, 2},
        {JOBTYPE_WATERRESPOND, true, 3},  {JOBTYPE_UTILITYCORESPOND, false, 4},
        {JOBTYPE_MEDICRESPOND, false, 5}, {JOBTYPE_FARMUPGRADE, false, 6},
        {JOBTYPE_HARVEST, true, 7},       {JOBTYPE_HARVEST, false, 6},
    };
    for (const auto& c : kCases)
    {
        g_MapMgr.Term();
        g_Kel.GetDynamicMgr()->RemoveAll();
        CMapPlot& plot = Road({{0, 600}, {500, 600}});
        Job(plot, c.nType, 1, c.bLightning);
        ASSERT_TRUE(plot.DoHardhatDriveAniForJob());
        Frames(17);
        std::vector<CSprite*> trucks = Sprites(PLOT_VEHICLE_SPRITE_ID);
        ASSERT_EQ(1u, trucks.size()) << c.nType;
        EXPECT_STREQ("GAME_HOUSES_ICONS_DRIVE", SetName(trucks[0]));
        EXPECT_EQ(c.nIcon, trucks[0]->GetImageIndex()) << c.nType << " " << c.bLightning;
        EXPECT_EQ(35, trucks[0]->GetClipRect().top);
        EXPECT_EQ(635, trucks[0]->GetClipRect().bottom);
    }
}

// The first trail after 100 ms of driving, then one every 20 ms but never two
// in a frame; each a hidden copy of the truck fading over 125 ms.
TEST_F(PlotEffects, TrailsFollowTheTruck)
{
    CMapPlot& plot = Road({{0, 600}, {1000, 600}});
    Job(plot, JOBTYPE_REPAIR, 1);
    ASSERT_TRUE(plot.DoHardhatDriveAniForJob());
    Frames(16); // the 250 ms wait; the path is built
    ASSERT_EQ(1u, Sprites(PLOT_VEHICLE_SPRITE_ID).size());
    CSprite* pTruck = Sprites(PLOT_VEHICLE_SPRITE_ID)[0];
    ASSERT_EQ(38006u, pTruck->GetLogic()->GetState());
    // Per frame: whether a trail was added, where the truck stood.
    std::vector<int> added;
    size_t nSeen = 0;
    for (int i = 0; i < 12; i++)
    {
        Frames(1);
        std::vector<CSprite*> trails = Sprites(EFFECT_SPRITE_ID);
        added.push_back(trails.size() > nSeen);
        if (trails.size() > nSeen)
        {
            CSprite* pTrail = trails.back();
            EXPECT_EQ(pTruck->GetX(), pTrail->GetX());
            EXPECT_EQ(pTruck->GetY(), pTrail->GetY());
            EXPECT_EQ(pTruck->GetZ(), pTrail->GetZ());
            EXPECT_STREQ("GAME_HOUSES_ICONS_DRIVE", SetName(pTrail));
            EXPECT_EQ(pTruck->GetImageIndex(), pTrail->GetImageIndex());
            EXPECT_EQ(0, pTrail->GetClipRect().top);
            EXPECT_EQ(635, pTrail->GetClipRect().bottom);
        }
        nSeen = trails.size();
    }
    // 16 ms frames: 100 ms is past in the seventh, then every second frame.
    const std::vector<int> kAdded = {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0};
    EXPECT_EQ(kAdded, added);
    // A frame longer than the countdown still adds only one.
    unsigned long nLast = 0;
    for (CSprite* t : Sprites(EFFECT_SPRITE_ID))
        nLast = std::max(nLast, static_cast<unsigned long>(t->GetBrand()));
    g_dwGameTime += 80;
    g_Kel.UpdateObjects(1);
    int nNew = 0;
    for (CSprite* t : Sprites(EFFECT_SPRITE_ID))
        nNew += static_cast<unsigned long>(t->GetBrand()) > nLast;
    EXPECT_EQ(1, nNew);
}

// The crew: the drive's cue at once, an arrival cue for each truck, the job
// and its splash in the first arrival's frame only.
TEST_F(PlotEffects, OnlyTheFirstTruckStartsTheJob)
{
    CMapPlot& plot = Road({{400, 600}, {500, 600}});
    Job(plot, JOBTYPE_REPAIR, 3);
    Cues();
    ASSERT_TRUE(plot.DoHardhatDriveAniForJob());
    EXPECT_EQ(std::vector<std::string>{"Sounds_JobDriveStart"}, Cues());
    std::vector<std::string> log;
    for (int i = 0; i < 120; i++)
    {
        Frames(1);
        for (const std::string& s : Cues())
            log.push_back(std::to_string(plot.IsJobStarted()) + " " + s);
    }
    const std::vector<std::string> kLog = {"1 Sounds_JobWorkerArrive", "1 HouseSounds_JobStart",
                                           "1 Sounds_JobWorkerArrive", "1 Sounds_JobWorkerArrive"};
    EXPECT_EQ(kLog, log);
    EXPECT_EQ(3, plot.GetNumDisplayJobWorkers());
    EXPECT_TRUE(Sprites(PLOT_VEHICLE_SPRITE_ID).empty());
}

// Roads: one point arrives on the first moving frame, none (or none that
// makes a path) at once; both start the job so that saving goes on.
TEST_F(PlotEffects, ShortAndMissingRoadsArriveAtOnce)
{
    struct
    {
        std::vector<POINT> road;
        int nFramesToStart;
    } const kCases[] = {
        {{}, 16},                    // the 250 ms wait, then at once
        {{{120, 220}}, 17},          // built, then done on the first moving frame
        {{{0, 600}, {35, 600}}, 23}, // 100 ms of drive
    };
    for (const auto& c : kCases)
    {
        g_MapMgr.Term();
        g_Kel.GetDynamicMgr()->RemoveAll();
        CMapPlot& plot = Road(c.road);
        Job(plot, JOBTYPE_REPAIR, 1);
        ASSERT_TRUE(plot.DoHardhatDriveAniForJob());
        int n = 0;
        while (!plot.IsJobStarted() && n < 100)
        {
            Frames(1);
            n++;
        }
        EXPECT_EQ(c.nFramesToStart, n) << c.road.size();
        EXPECT_TRUE(Sprites(PLOT_VEHICLE_SPRITE_ID).empty());
    }
}

// Lightning speeds up by the increment over the first five legs; a road of
// sixteen points is at the top of the map (0.01), one point at its bottom
// (0.05); a point repeating the last is not driven.
TEST_F(PlotEffects, PathSpeedsAndIncrements)
{
    struct
    {
        int nPoints;
        bool bLightning, bSpeedy, bRepeat;
        double dMs;
    } const kCases[] = {
        {16, true, false, false,
         100 / 0.40 + 100 / 0.41 + 100 / 0.42 + 100 / 0.43 + 100 / 0.44 + 10 * 100 / 0.45},
        {16, false, false, false, 15 * 100 / 0.35},
        {3, true, false, false, 100 / 0.40 + 100 / (0.40 + 0.05 - 2 * 0.04 / 15)},
        {3, true, true, false, 100 / 0.45 + 100 / (0.45 + 0.05 - 2 * 0.04 / 15)},
        {3, false, false, true, 2 * 100 / 0.35},
    };
    for (const auto& c : kCases)
    {
        g_MapMgr.Term();
        g_Kel.GetDynamicMgr()->RemoveAll();
        std::vector<POINT> road;
        for (int i = 0; i < c.nPoints; i++)
        {
            road.push_back({100 * i, 600});
            if (c.bRepeat && i == 1)
                road.push_back({100 * i, 600});
        }
        CMapPlot& plot = Road(road);
        if (c.bSpeedy)
            Build(HOUSEMODEL_BLACKSMITH);
        Job(plot, JOBTYPE_REPAIR, 1, c.bLightning);
        CVekFuncPointList* pPath = CreateHardhatDriveProjectile(0, &plot);
        ASSERT_TRUE(pPath);
        EXPECT_EQ(c.nPoints, pPath->GetNumPoints());
        // The drive ends at the first time the path reports done.
        double t = 0, x = 0, y = 0;
        for (; t < 10000; t += 0.25)
        {
            pPath->GetPos(t, x, y);
            if (pPath->Done())
                break;
        }
        EXPECT_NEAR(c.dMs, t, 0.5) << c.nPoints << c.bLightning << c.bSpeedy;
        EXPECT_EQ(100 * (c.nPoints - 1), static_cast<int>(x));
        delete pPath;
    }
    EXPECT_EQ(nullptr, CreateHardhatDriveProjectile(0, nullptr));
}

// The selection shows only in play (sub-state 2), the hover only over
// another plot; a demolition's first 5 % shows no selection image.
TEST_F(PlotEffects, MarkersHideAndChooseTheirModel)
{
    g_MapMgr.AddSelectionSprite();
    g_MapMgr.AddHoverSprite();
    CMapPlot& a = Road({{0, 600}});
    CMapPlot& b = Road({{0, 600}});
    CSprite* pSel = Sprites(MAPMGR_SELECTION_SPRITE_ID)[0];
    CSprite* pHover = Sprites(MAPMGR_HOVER_SPRITE_ID)[0];
    struct
    {
        int nSubState;
        CMapPlot* pSelected;
        CMapPlot* pHover;
        bool bSelShown, bHoverShown;
    } const kCases[] = {
        {2, nullptr, nullptr, false, false},
        {2, &a, nullptr, true, false},
        {5, &a, &b, false, true},
        {2, &a, &a, true, false},
        {2, &a, &b, true, true},
        {1, nullptr, &b, false, true},
    };
    for (const auto& c : kCases)
    {
        g_nPlaySubState = c.nSubState;
        if (c.pSelected)
            g_MapMgr.SetSelectedPlot(c.pSelected);
        else
            g_MapMgr.ClearSelectedPlot();
        if (c.pHover)
            g_MapMgr.SetHoverPlot(c.pHover);
        else
            g_MapMgr.ClearHoverPlot();
        Frames(1);
        EXPECT_EQ(c.bSelShown, !Hidden(pSel)) << c.nSubState;
        EXPECT_EQ(c.bHoverShown, !Hidden(pHover)) << c.nSubState;
    }
    EXPECT_STREQ("GAME_HOUSES_MOUSE_SELECTED_HOUSE1", SetName(pSel));
    EXPECT_STREQ("GAME_HOUSES_MOUSE_HOVER_HOUSE1", SetName(pHover));
    EXPECT_EQ(a.GetMapX(), pSel->GetX());
    EXPECT_EQ(1, pSel->GetLogic()->m_aData[30]);

    // A started demolition: no image below 5 %, then the empty lot's.
    g_nPlaySubState = 2;
    g_MapMgr.SetSelectedPlot(&a);
    ASSERT_TRUE(a.GetJob()->Init(a.GetPlotIndex(), JOBTYPE_DEMOLISH, 0, 0, 10000, 1, false));
    a.GetJob()->StartJob();
    struct
    {
        DWORD dwTime;
        const char* pSet;
    } const kDemolition[] = {{400, ""}, {500, "GAME_HOUSES_MOUSE_SELECTED_HOUSE0"}};
    for (const auto& c : kDemolition)
    {
        a.GetJob()->SetTime(c.dwTime);
        Frames(1);
        EXPECT_STREQ(c.pSet, SetName(pSel)) << c.dwTime;
    }
    // A started construction shows the model being built.
    ASSERT_TRUE(b.GetJob()->Init(b.GetPlotIndex(), JOBTYPE_CONSTRUCT, 7, 0, 10000, 1, false));
    b.GetJob()->StartJob();
    g_MapMgr.SetSelectedPlot(&b);
    g_MapMgr.SetHoverPlot(&b);
    Frames(1);
    EXPECT_STREQ("GAME_HOUSES_MOUSE_SELECTED_HOUSE7", SetName(pSel));
    EXPECT_EQ(7, pSel->GetLogic()->m_aData[30]);
}

// The icon pops: their images, cues and lifetimes (the harvest's without a
// pause; a harvest kind without image still runs and goes).
TEST_F(PlotEffects, IconPopsRunTheirStepsAndCues)
{
    struct
    {
        bool (*pfnAdd)(CMapPlot&);
        int nModel;
        bool bPrime;
        const char* pSet;
        std::vector<std::string> cues;
        int nMs; // from the creation to the removal
    } const kCases[] = {
        {[](CMapPlot& p) { return p.DoSoldAni(); },
         kTownhome,
         false,
         "GAME_HOUSES_ICONS_SOLD",
         {"HouseSounds_Sold"},
         700 + 300 + 125 + 500 + 450},
        {[](CMapPlot& p) { return p.DoOfferRejectAni(); },
         kTownhome,
         false,
         "GAME_HOUSES_ICONS_REJECTOFFER",
         {"HouseSounds_SoldSorry"},
         700 + 300 + 125 + 500 + 450},
        {[](CMapPlot& p) { return p.DoCollectRentAni(); },
         kTownhome,
         true,
         "GAME_HOUSES_ICONS_COLLECTRENT_GOLD",
         {"HouseSounds_CollectRent1", "HouseSounds_CollectRent2"},
         300 + 125 + 500 + 450},
        {[](CMapPlot& p) { return p.DoCompoundAni(); },
         kTownhome,
         false,
         "GAME_HOUSES_ICONS_COMPOUND",
         {},
         300 + 125 + 500 + 450},
        {[](CMapPlot& p) { return p.DoHarvestAni(1); },
         kTownhome,
         false,
         "GAME_HOUSES_ICONS_HARVESTMONEY",
         {},
         700 + 3000 + 450},
        {[](CMapPlot& p) { return p.DoHarvestAni(3); }, kTownhome, false, "", {}, 700 + 3000 + 450},
    };
    for (const auto& c : kCases)
    {
        g_MapMgr.Term();
        g_Kel.GetDynamicMgr()->RemoveAll();
        CMapPlot& plot = Road({{0, 600}});
        if (c.bPrime)
            plot.SetPrime(1);
        Cues();
        ASSERT_TRUE(c.pfnAdd(plot)) << c.pSet;
        const DWORD dwStart = g_dwGameTime;
        std::string set;
        DWORD dwGone = 0;
        for (int i = 0; i < 400 && !dwGone; i++)
        {
            Frames(1);
            std::vector<CSprite*> v = Sprites(EFFECT_SPRITE_ID);
            if (v.empty())
                dwGone = g_dwGameTime - dwStart;
            else if (set.empty())
                set = SetName(v[0]);
        }
        EXPECT_EQ(c.pSet, set);
        EXPECT_EQ(c.cues, Cues()) << c.pSet;
        EXPECT_GE(dwGone, (DWORD)c.nMs) << c.pSet;
        EXPECT_LE(dwGone, (DWORD)c.nMs + 5 * 16) << c.pSet;
    }
}

// Unpaid taxes compounding on the level's own town (not a test town) play
// the plot's compound animation.
TEST_F(PlotEffects, TaxCompoundingOnTheLevelsTownPlaysItsAnimation)
{
    CMapPlot& plot = Road({{0, 600}});
    ASSERT_EQ(&Town(), static_cast<CTownLink*>(&g_MapMgr));
    plot.GetHouse()->UpdateCompoundTaxes(29999);
    Frames(1);
    EXPECT_TRUE(Sprites(EFFECT_SPRITE_ID).empty());
    plot.GetHouse()->UpdateCompoundTaxes(30000);
    EXPECT_EQ(1, plot.GetHouse()->GetTaxCompounds());
    Frames(1);
    std::vector<CSprite*> v = Sprites(EFFECT_SPRITE_ID);
    ASSERT_EQ(1u, v.size());
    EXPECT_STREQ("GAME_HOUSES_ICONS_COMPOUND", SetName(v[0]));
}

// The rent of the train models has its own cue and no second one.
TEST_F(PlotEffects, TrainIncome)
{
    CMapPlot* p = g_MapMgr.AddPlot(500, 300, 0);
    ASSERT_TRUE(p && g_MapMgr.InitPlotHouse(p, 18, OWNER_PLAYER, false, false));
    Cues();
    CSprite* s = g_Kel.GetDynamicMgr()->AddSprite(EFFECT_SPRITE_ID, 0, 0, 1890,
                                                  "PlotCollectRentAniLogic", 0);
    ASSERT_TRUE(s);
    s->GetLogic()->m_pData1 = p;
    Frames(150);
    EXPECT_EQ(std::vector<std::string>{"HouseSounds_TrainIncome"}, Cues());
}

// A particle whose sets are missing goes at once; a glow without its set
// still runs its 2.5 s and goes.
TEST_F(PlotEffects, MissingSets)
{
    CSprite* pStar =
        g_Kel.GetDynamicMgr()->AddSprite(EFFECT_SPRITE_ID, 10, 10, 1890, "PlotStarLogic", 0);
    CSprite* pGlow =
        g_Kel.GetDynamicMgr()->AddSprite(EFFECT_SPRITE_ID, 10, 10, 0, "PlotLandscapeGlowLogic", 0);
    ASSERT_TRUE(pStar && pGlow);
    pGlow->GetLogic()->m_aData[27] = 5;
    Frames(1);
    ASSERT_EQ(1u, Sprites(EFFECT_SPRITE_ID).size());
    EXPECT_EQ(12042u, pGlow->GetLogic()->GetState());
    Frames((500 + 1500 + 500) / 16);
    EXPECT_EQ(1u, Sprites(EFFECT_SPRITE_ID).size());
    Frames(3);
    EXPECT_TRUE(Sprites(EFFECT_SPRITE_ID).empty());
}

// A particle rises from where it was put, fading out over 600 ms through its
// set's images.
TEST_F(PlotEffects, ParticlesRiseAndFade)
{
    AddSet("GAME_PARTICLES_FLOWERS_FLOWER1", 1, 4);
    AddSet("GAME_PARTICLES_FLOWERS_FLOWER2", 1, 4);
    AddSet("GAME_PARTICLES_FLOWERS_FLOWER3", 1, 4);
    AddSet("GAME_PARTICLES_FLOWERS_FLOWER4", 1, 4);
    CSprite* p =
        g_Kel.GetDynamicMgr()->AddSprite(EFFECT_SPRITE_ID, 300, 400, 1890, "PlotFlowerLogic", 0);
    ASSERT_TRUE(p);
    Frames(1);
    CLogic* l = p->GetLogic();
    EXPECT_EQ(300, l->m_aData[1]);
    EXPECT_EQ(400, l->m_aData[3]);
    EXPECT_LE(std::abs(l->m_aData[2] - 300), 65);
    EXPECT_GE(400 - l->m_aData[4], 65);
    EXPECT_LE(400 - l->m_aData[4], 100);
    EXPECT_EQ(1, l->m_aData[15]);
    EXPECT_EQ(4, l->m_aData[16]);
    Frames(36);
    EXPECT_FALSE(Hidden(p));
    EXPECT_GT(p->GetAlphaValue(), 240);
    EXPECT_EQ(3, p->GetImageIndex());
    EXPECT_LT(p->GetY(), 400 - 60);
    Frames(2);
    EXPECT_TRUE(Sprites(EFFECT_SPRITE_ID).empty());
}
