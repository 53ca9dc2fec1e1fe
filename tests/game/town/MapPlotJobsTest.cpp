// Plot jobs: the tests and starters of every kind, completion and earnings,
// the property market, worker vehicles on the object core, job loops.
#include <algorithm>
#include <functional>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/levels/LevelMgr.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/PlotLogics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInput.h"
#include "tests/game/town/MapTestUtil.h"
#include "tests/support/KelStart.h"

namespace
{

// House model numbers, as Build and the construction calls take them. Model 0 is an empty lot.
const int kTownhome = 3;
const int kBungalow = 1;
const int kCoffeeShop = 27;
const int kPark = 23;
const int kChalet = 38;
const int kCarpenter = 44;

// Gives the object core the town's game clock in place of real time, so vehicles and jobs advance
// together and the timings below repeat exactly.
DWORD ReadGameClock()
{
    return g_dwGameTime;
}

} // namespace

// Fixture for the plot job tests: a player rich enough that money, staff and materials do not get
// in the way, and an object core that exists only in tests that call UseEngine. Without that core,
// jobs are driven by hand through Complete or by RunTown.
class PlotJobTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        Rich();
        // These two counters are globals and would carry a refusal from one test into the next.
        g_nOfferLessRefusedShort = 0;
        g_nLowBallRefusedShort = 0;
    }
    void TearDown() override
    {
        // The town lets go of the engine before it is destroyed, so the base class's tear-down
        // cannot reach a deleted object through it.
        Town_SetEngine(nullptr);
        if (m_pKel)
        {
            m_pKel->Term();
            delete m_pKel;
            // The clock is set on the class, not on the engine object, so deleting the engine does
            // not clear it.
            CKelObj::SetClock(nullptr);
        }
        MapTest::TearDown();
    }

    // Init comes first because it would overwrite the figures set after it. Cases that test a
    // shortage lower a single figure afterwards.
    static void Rich()
    {
        g_Player.Init();
        g_Player.m_nMoney = 1000000;
        g_Player.m_nTotalWorkers = 50;
        g_Player.m_nTotalFarmers = 50;
        g_Player.m_nMaterials = 100000;
    }

    // The town and the player as saved.
    static std::vector<unsigned char> Records()
    {
        std::vector<unsigned char> v(MAPMGR_RECORD_SIZE + PLAYER_RECORD_SIZE);
        // The town's Save returns the address just past its own record, and the player's record is
        // written from there. The buffer is the sum of the two sizes, so both must fill exactly
        // what their constants say.
        g_Player.Save(g_MapMgr.Save(v.data()));
        return v;
    }

    // The object core with the plot logics, updated in every frame.
    void UseEngine()
    {
        // The pointer is stored before the checks, so TearDown still ends and deletes an engine
        // whose start failed. A failed ASSERT here leaves this function but not the test that
        // called it.
        m_pKel = new CKel;
        ASSERT_TRUE(tvtest::StartEngine(*m_pKel, 1024, 768, KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND,
                                        &ReadGameClock));
        ASSERT_TRUE(Town_RegisterPlotLogics(m_pKel));
        Town_SetEngine(m_pKel);
    }

    // Called back from Town_PlayFrame at the point where objects are updated. With no engine it
    // does nothing, so Frames also works without UseEngine.
    struct Hooks : CTownFrameHooks
    {
        CKel* pKel = nullptr;
        void ObjectPass() override
        {
            if (pKel)
                pKel->UpdateObjects(1);
        }
    };

    // Plays whole frames and so rounds up: with a 16 ms step, Frames(240) plays 15 frames and
    // Frames(100) plays 7, or 112 ms. The clock moves before each frame is played. The step must
    // not be 0, or the loop would not end.
    void Frames(DWORD dwMs)
    {
        Hooks hooks;
        hooks.pKel = m_pKel;
        for (DWORD t = 0; t < dwMs; t += g_dwDeltaTime)
        {
            g_dwGameTime += g_dwDeltaTime;
            Town_PlayFrame(hooks);
        }
    }

    // The vehicles out: their start delays, first-vehicle marks.
    std::vector<DWORD> VehicleDelays(std::vector<int>* pFirst = nullptr)
    {
        std::vector<DWORD> delays;
        CDynamicWalk walk(m_pKel->GetDynamicMgr(), true);
        while (CDynamic* p = walk.Next())
        {
            // An object marked for removal can still be in the list, so arrived vehicles are
            // skipped here and an empty result means none is left driving.
            if (p->GetID() != PLOT_VEHICLE_SPRITE_ID || p->IsFlagSet(OBJFLAG_REMOVE))
                continue;
            delays.push_back(p->GetLogic()->GetTimeDelay());
            // Data slot 15 holds 1 for the vehicle that starts the job. Entries are appended in
            // step with the delays, in the order of the walk, which need not be the order of
            // departure.
            if (pFirst)
                pFirst->push_back(p->GetLogic()->m_aData[15]);
        }
        return delays;
    }

    // Completes the plot's job at once.
    static bool Complete(CMapPlot& p)
    {
        p.GetJob()->StartJob();
        p.GetJob()->SetTime(p.GetJob()->GetDuration());
        return p.OnJobCompleted();
    }

    // Owned by the fixture; null unless UseEngine was called.
    CKel* m_pKel = nullptr;
};

// Every job kind through its test and starter: each refusal leaves the town
// and the player as they were; the one allowed case starts in its state.
TEST_F(PlotJobTest, EveryKindRefusalByRefusal)
{
    typedef std::function<bool(CMapPlot&)> Op;
    // A test and the starter it belongs to, taken together so that the two cannot drift apart:
    // both must refuse the same cases.
    struct Kind
    {
        Op can;
        Op start;
    };
    const Kind repair = {[](CMapPlot& p) { return p.CanStartRepairJob(); },
                         [](CMapPlot& p) { return p.StartRepairJob(); }};
    // The starter's third argument is the upgrade's ID, which HD_GetUpgradeID gives for a model,
    // slot and variant.
    const Kind upgrade0 = {[](CMapPlot& p) { return p.CanStartUpgradeJob(0, 0); },
                           [](CMapPlot& p) { return p.StartUpgradeJob(0, 0, 1); }};
    const Kind upgrade1 = {[](CMapPlot& p) { return p.CanStartUpgradeJob(1, 0); },
                           [](CMapPlot& p) { return p.StartUpgradeJob(1, 0, 2); }};
    const Kind upgrade3 = {[](CMapPlot& p) { return p.CanStartUpgradeJob(3, 0); },
                           [](CMapPlot& p) { return p.StartUpgradeJob(3, 0, 63); }};
    const Kind construct = {[](CMapPlot& p) { return p.CanStartConstructJob(kBungalow); },
                            [](CMapPlot& p) { return p.StartConstructJob(kBungalow); }};
    // Only the starter is of interest here, so the test is fixed at false. The hotel pair below
    // does the reverse. Both pairs fit only rows that expect a refusal.
    const Kind constructLot = {[](CMapPlot& p) { return false; },
                               [](CMapPlot& p) { return p.StartConstructJob(0); }};
    const Kind constructHotel = {[](CMapPlot& p) { return p.CanStartConstructJob(kChalet); },
                                 [](CMapPlot& p) { return false; }};
    const Kind demolish = {[](CMapPlot& p) { return p.CanStartDemolishJob(); },
                           [](CMapPlot& p) { return p.StartDemolishJob(); }};
    const Kind inspect = {[](CMapPlot& p) { return p.CanStartInspectionJob(); },
                          [](CMapPlot& p) { return p.StartInspectionJob(); }};
    auto paint = [](int c)
    {
        return Kind{[c](CMapPlot& p) { return p.CanStartPaintJob(c); },
                    [c](CMapPlot& p) { return p.StartPaintJob(c); }};
    };
    const Kind landscape = {[](CMapPlot& p) { return p.CanStartLandscapeJob(); },
                            [](CMapPlot& p) { return p.StartLandscapeJob(); }};
    const Kind clean = {[](CMapPlot& p) { return p.CanStartCleanJob(); },
                        [](CMapPlot& p) { return p.StartCleanJob(); }};
    const Kind assign = {[](CMapPlot& p) { return p.CanStartAssignJob(); },
                         [](CMapPlot& p) { return p.StartAssignJob(); }};
    const Kind restore = {[](CMapPlot& p) { return p.CanStartRestoreJob(); },
                          [](CMapPlot& p) { return p.StartRestoreJob(); }};
    auto respond = [](int nType)
    {
        return Kind{[nType](CMapPlot& p) { return p.CanStartRespondJob(nType); },
                    [nType](CMapPlot& p) { return p.StartRespondJob(nType); }};
    };
    const Kind harvest = {[](CMapPlot& p) { return p.CanStartHarvestJob(); },
                          [](CMapPlot& p) { return p.StartHarvestJob(); }};

    auto state = [](int n) { return [n](CMapPlot& p) { p.SetState(n); }; };
    auto damaged = [](CMapPlot& p) { p.SetHouseDamage(1, 0); };
    // Occupies the plot with a job that has no staff and is not started. The player's figures stay
    // as they were, so a refusal comes from the job itself.
    auto busy = [](CMapPlot& p)
    { p.GetJob()->Init(p.GetPlotIndex(), JOBTYPE_INSPECT, 0, 0, 1000, 0, false); };
    auto workers = [](int n) { return [n](CMapPlot&) { g_Player.m_nTotalWorkers = n; }; };
    auto materials = [](int n) { return [n](CMapPlot&) { g_Player.m_nMaterials = n; }; };
    auto money = [](int n) { return [n](CMapPlot&) { g_Player.m_nMoney = n; }; };
    // Adds a second building for the player after the plot under test was made. The reference to
    // that plot is used afterwards, so adding plots must not move the existing ones.
    auto owns = [this](int nModel) { return [this, nModel](CMapPlot&) { Build(nModel); }; };
    // Runs a and then b on the same plot. Both are captured by value because the result is stored
    // in the table and outlives the arguments.
    auto both = [](std::function<void(CMapPlot&)> a, std::function<void(CMapPlot&)> b)
    {
        return [a, b](CMapPlot& p)
        {
            a(p);
            b(p);
        };
    };
    auto none = [](CMapPlot&) {};
    // A restore needs the house's flag and the plot's state together. Two rows below set one
    // without the other and must be refused.
    auto rundown = [](CMapPlot& p)
    {
        p.GetHouse()->SetRundown(true);
        p.SetState(PLOTSTATE_RUNDOWN);
    };

    // Shortage rows sit just under the need. A minor Townhome repair takes 2 workers and 30
    // materials, so 1 worker or 29 materials is refused, and so are 2 workers with 1 of them sick.
    // Colours are tried at both edges: 8 is accepted, 0 and 9 are not.
    struct Case
    {
        const char* pName;
        Kind kind;
        int nModel;
        int nOwner;
        std::function<void(CMapPlot&)> setup;
        int nState; // the working state, -1 refused
    } cases[] = {
        {"repair", repair, kTownhome, OWNER_PLAYER, damaged, PLOTSTATE_REPAIRING},
        {"repair undamaged", repair, kTownhome, OWNER_PLAYER, none, -1},
        {"repair town's", repair, kTownhome, OWNER_PRIVATE, damaged, -1},
        {"repair shop", repair, kCoffeeShop, OWNER_PLAYER, damaged, -1},
        {"repair busy", repair, kTownhome, OWNER_PLAYER, both(damaged, busy), -1},
        {"repair 1 worker", repair, kTownhome, OWNER_PLAYER, both(damaged, workers(1)), -1},
        {"repair sick", repair, kTownhome, OWNER_PLAYER,
         both(both(damaged, workers(2)), [](CMapPlot&) { g_Player.m_nSickWorkers = 1; }), -1},
        {"repair 29 materials", repair, kTownhome, OWNER_PLAYER, both(damaged, materials(29)), -1},
        {"upgrade", upgrade0, kTownhome, OWNER_PLAYER, none, PLOTSTATE_UPGRADING},
        {"upgrade slot 1 first", upgrade1, kTownhome, OWNER_PLAYER, none, -1},
        {"upgrade slot 0 again", upgrade0, kTownhome, OWNER_PLAYER,
         [](CMapPlot& p)
         {
             p.GetHouse()->GetUpgrade(0)->Init(1);
             p.GetHouse()->GetUpgrade(0)->SetActive(true);
         },
         -1},
        {"upgrade farm slot 3 without a permit", upgrade3, HOUSEMODEL_FARM_LIVESTOCK, OWNER_PLAYER,
         [](CMapPlot& p)
         {
             p.GetHouse()->SetLandscaped(true);
             // Moves the chosen level to the one at which this farm's permit counts. The loop sets
             // the level back before the next case.
             g_Level.Chosen.nLevel = p.GetHouse()->GetPermitLevel();
         },
         -1},
        {"upgrade shop", upgrade0, kCoffeeShop, OWNER_PLAYER, none, -1},
        {"upgrade 59 materials", upgrade0, kTownhome, OWNER_PLAYER, materials(59), -1},
        {"construct", construct, 0, OWNER_PLAYER, none, PLOTSTATE_CONSTRUCTING},
        {"construct built", construct, kBungalow, OWNER_PLAYER, none, -1},
        {"construct town's", construct, 0, OWNER_PRIVATE, none, -1},
        {"construct busy", construct, 0, OWNER_PLAYER, busy, -1},
        {"construct no worker", construct, 0, OWNER_PLAYER, workers(0), -1},
        {"construct 74 materials", construct, 0, OWNER_PLAYER, materials(74), -1},
        {"construct an empty lot", constructLot, 0, OWNER_PLAYER, none, -1},
        {"construct hotel early", constructHotel, 0, OWNER_PLAYER, none, -1},
        {"demolish", demolish, kTownhome, OWNER_PLAYER, none, PLOTSTATE_DEMOLISHING},
        {"demolish lot", demolish, 0, OWNER_PLAYER, none, -1},
        {"demolish town's", demolish, kTownhome, OWNER_PRIVATE, none, -1},
        {"demolish 2 workers", demolish, kTownhome, OWNER_PLAYER, workers(2), -1},
        {"inspect", inspect, kTownhome, OWNER_PLAYER, owns(kCarpenter), PLOTSTATE_INSPECTING},
        {"inspect no carpenter", inspect, kTownhome, OWNER_PLAYER, none, -1},
        {"inspect inspected", inspect, kTownhome, OWNER_PLAYER,
         both(owns(kCarpenter), [](CMapPlot& p) { p.GetHouse()->SetInspected(); }), -1},
        {"inspect shop", inspect, kCoffeeShop, OWNER_PLAYER, owns(kCarpenter), -1},
        {"paint", paint(8), kTownhome, OWNER_PLAYER, none, PLOTSTATE_PAINTING},
        {"paint colour 0", paint(0), kTownhome, OWNER_PLAYER, none, -1},
        {"paint colour 9", paint(9), kTownhome, OWNER_PLAYER, none, -1},
        {"paint shop", paint(1), kCoffeeShop, OWNER_PLAYER, none, -1},
        {"paint no materials", paint(1), kTownhome, OWNER_PLAYER, materials(0), -1},
        {"landscape", landscape, kTownhome, OWNER_PLAYER, owns(HOUSEMODEL_STONEMASON),
         PLOTSTATE_LANDSCAPING},
        {"landscape no mason", landscape, kTownhome, OWNER_PLAYER, none, -1},
        {"landscape landscaped", landscape, kTownhome, OWNER_PLAYER,
         both(owns(HOUSEMODEL_STONEMASON), [](CMapPlot& p) { p.GetHouse()->SetLandscaped(true); }),
         -1},
        {"clean", clean, kPark, OWNER_PLAYER, state(PLOTSTATE_PARKDIRTY), PLOTSTATE_CLEANING},
        {"clean a clean park", clean, kPark, OWNER_PLAYER, none, -1},
        {"assign", assign, kCoffeeShop, OWNER_PLAYER, state(PLOTSTATE_HELPWANTED),
         PLOTSTATE_ASSIGNING},
        {"assign no help wanted", assign, kCoffeeShop, OWNER_PLAYER, none, -1},
        {"assign no worker", assign, kCoffeeShop, OWNER_PLAYER,
         both(state(PLOTSTATE_HELPWANTED), workers(0)), -1},
        {"restore", restore, kTownhome, OWNER_PLAYER, rundown, PLOTSTATE_RESTORING},
        {"restore not rundown", restore, kTownhome, OWNER_PLAYER, state(PLOTSTATE_RUNDOWN), -1},
        {"restore rundown idle", restore, kTownhome, OWNER_PLAYER,
         [](CMapPlot& p) { p.GetHouse()->SetRundown(true); }, -1},
        {"water crew for the town", respond(JOBTYPE_WATERRESPOND), kTownhome, OWNER_PRIVATE,
         state(PLOTSTATE_SMOKING), PLOTSTATE_WATERRESPONDING},
        {"water crew 4999", respond(JOBTYPE_WATERRESPOND), kTownhome, OWNER_PLAYER,
         both(state(PLOTSTATE_SMOKING), money(4999)), -1},
        {"water crew no flood", respond(JOBTYPE_WATERRESPOND), kTownhome, OWNER_PLAYER, none, -1},
        {"utility crew", respond(JOBTYPE_UTILITYCORESPOND), kTownhome, OWNER_PLAYER,
         state(PLOTSTATE_ROWDY), PLOTSTATE_UTILITYRESPONDING},
        {"medic", respond(JOBTYPE_MEDICRESPOND), kTownhome, OWNER_PLAYER,
         state(PLOTSTATE_EMERGENCY), PLOTSTATE_MEDICRESPONDING},
        {"medic for a flood", respond(JOBTYPE_MEDICRESPOND), kTownhome, OWNER_PLAYER,
         state(PLOTSTATE_SMOKING), -1},
        {"harvest", harvest, HOUSEMODEL_FARM_LIVESTOCK, OWNER_PLAYER, state(PLOTSTATE_HARVESTREADY),
         PLOTSTATE_HARVESTING},
        {"harvest unripe", harvest, HOUSEMODEL_FARM_LIVESTOCK, OWNER_PLAYER, none, -1},
        {"harvest 3 farmers", harvest, HOUSEMODEL_FARM_LIVESTOCK, OWNER_PLAYER,
         both(state(PLOTSTATE_HARVESTREADY), [](CMapPlot&) { g_Player.m_nTotalFarmers = 3; }), -1},
    };
    // Kept because a case may change the level; it is put back before each case and after the
    // last.
    const int nLevel = g_Level.Chosen.nLevel;
    for (const Case& c : cases)
    {
        // Emptying the town removes the buildings an earlier case added, such as a carpenter or a
        // mason that would let a refused case pass.
        g_MapMgr.Term();
        Rich();
        g_Level.Chosen.nLevel = nLevel;
        CMapPlot& p = Build(c.nModel, c.nOwner);
        c.setup(p);
        m_Services.TakeCalls();
        // Taken after the set-up, so the comparison sees only what the test and the starter
        // change.
        const std::vector<unsigned char> before = Records();
        const int nMaterials = g_Player.GetMaterials();
        const int nUsed = g_GameStats.GetNumMaterialsUsed();
        if (c.nState < 0)
        {
            EXPECT_FALSE(c.kind.can(p)) << c.pName;
            // The starter is called even though its test said no: it has to refuse by itself and
            // must not have taken staff, money or materials before doing so.
            EXPECT_FALSE(c.kind.start(p)) << c.pName;
            EXPECT_TRUE(Records() == before) << c.pName;
            continue;
        }
        EXPECT_TRUE(c.kind.can(p)) << c.pName;
        ASSERT_TRUE(c.kind.start(p)) << c.pName;
        EXPECT_EQ(p.GetState(), c.nState) << c.pName;
        EXPECT_TRUE(p.IsJobInProgress()) << c.pName;
        // The first job is still in progress, and that alone must stop the second.
        EXPECT_FALSE(c.kind.start(p)) << c.pName << ": a second job";
        // What the statistics gain must equal what the stock lost: a minor Townhome repair takes
        // 30 from the player and adds 30 to the materials used.
        EXPECT_EQ(g_GameStats.GetNumMaterialsUsed() - nUsed, nMaterials - g_Player.GetMaterials())
            << c.pName;
    }
    g_Level.Chosen.nLevel = nLevel;
}

TEST_F(PlotJobTest, ResourceFigures)
{
    CMapPlot& p = Build(kTownhome);
    // Workers, materials and seconds, filled in by reference by the resource getters.
    int w = 0, m = 0, s = 0;
    // Minor repair of a Townhome (30 materials) as the damage compounds.
    const int aMaterials[] = {30, 35, 40, 45};
    for (int c = 0; c <= 3; c++)
    {
        // Each step of compound damage adds 5 materials, from 30 up to 45 at 3, and the third
        // worker joins only at 3.
        p.GetHouse()->m_nCompoundDamage = c;
        ASSERT_TRUE(p.GetRepairJobResources(0, w, m, s));
        EXPECT_EQ(m, aMaterials[c]) << c;
        EXPECT_EQ(w, c == 3 ? 3 : 2) << c;
    }
    // A repair kind and an upgrade slot that do not exist give false, so callers must check the
    // result before using the figures.
    EXPECT_FALSE(p.GetRepairJobResources(2, w, m, s));
    EXPECT_FALSE(p.GetUpgradeJobResources(5, 0, w, m, s));
    // The Mansion's slot 2 (3 workers, 720 materials) by variant.
    CMapPlot& mansion = Build(5);
    // The variants trade staff against materials around the base figures: variant 1 takes 2
    // workers fewer and 80 materials more, variant 2 takes 2 workers more and 80 materials fewer.
    const int aVariant[3][2] = {{3, 720}, {1, 800}, {5, 640}};
    for (int v = 0; v < 3; v++)
    {
        ASSERT_TRUE(mansion.GetUpgradeJobResources(2, v, w, m, s));
        EXPECT_EQ(w, aVariant[v][0]) << v;
        EXPECT_EQ(m, aVariant[v][1]) << v;
    }
    // With a Blacksmith a 15 s construction is given 12 s and halved by
    // lightning; on a tutorial level 7 s, halved.
    CMapPlot& lot = Build(0);
    Build(HOUSEMODEL_BLACKSMITH);
    g_LevelInPlay.bHaveLightning = true;
    ASSERT_TRUE(lot.GetConstructJobResources(kTownhome, w, m, s));
    // The getter reports the time without lightning. The halving from 12 s to 6000 ms shows up
    // only in the job that is started.
    EXPECT_EQ(s, 12);
    ASSERT_TRUE(lot.StartConstructJob(kTownhome));
    EXPECT_EQ(lot.GetJob()->GetDuration(), 6000u);
    g_Level.Chosen.nLevel = 1;
    g_LevelMgr.SetLevel(1, 0, 2);
    ASSERT_TRUE(lot.GetConstructJobResources(kTownhome, w, m, s));
    // 15 s halved is 7 in whole seconds. The Blacksmith still stands, so the tutorial figure is
    // taken from the 15 and not from its 12. The getter also answers while the lot's own job is
    // running.
    EXPECT_EQ(s, 7);
    // A livestock farm at upgrade level 2 needs its farmers three times.
    CMapPlot& farm = Build(HOUSEMODEL_FARM_LIVESTOCK);
    // Two active upgrades make level 2, and the need is the base figure times one more than the
    // level. Comparing with the data table checks the factor rather than a fixed number.
    farm.GetHouse()->SetUpgradeActive(0, true);
    farm.GetHouse()->SetUpgradeActive(1, true);
    ASSERT_TRUE(farm.GetHarvestJobResources(w, s));
    EXPECT_EQ(w, 3 * HD_GetDataStructFromModel(HOUSEMODEL_FARM_LIVESTOCK)->HarvestJob.nWorkers);
}

TEST_F(PlotJobTest, InterestProfitAndHarvestPay)
{
    // The rent timer stays off (a tutorial level with its tutorial running).
    g_Level.Chosen.nLevel = 1;
    m_Services.m_bTutorialActive = true;
    g_Player.m_nMoney = 1234;
    CMapPlot& bank = Build(HOUSEMODEL_BANK);
    ASSERT_TRUE(bank.StartInterestJob());
    // 29984 ms is one 16 ms frame short of the 30 s that an interest job lasts, so nothing is paid
    // until the next call.
    RunTown(29984);
    EXPECT_EQ(g_Player.GetMoney(), 1234);
    RunTown(16);
    EXPECT_EQ(g_Player.GetMoney(), 1334); // 10 % of 1234 in hundreds
    // The job begins again by itself: same kind, time back at 0.
    EXPECT_EQ(bank.GetJobType(), JOBTYPE_INTEREST);
    EXPECT_EQ(bank.GetJobTime(), 0u);
    g_Player.m_nMoney = 400;
    ASSERT_TRUE(Complete(bank));
    EXPECT_EQ(g_Player.GetMoney(), 450); // 40 in hundreds is 0, raised to 50
    // Two banks pay 6 % each; donating, 16 %.
    CMapPlot& bank2 = Build(HOUSEMODEL_BANK);
    g_Player.m_nMoney = 100000;
    // This bank's own completion pays 6000 of the 100000; the second bank has no interest job yet
    // and adds nothing.
    Complete(bank);
    EXPECT_EQ(g_Player.GetMoney(), 106000);
    // Donating raises this bank's share from 6 to 16 percent, so 100000 earns 16000.
    bank2.GetHouse()->SetDonating();
    g_Player.m_nMoney = 100000;
    bank2.StartInterestJob();
    Complete(bank2);
    EXPECT_EQ(g_Player.GetMoney(), 116000);

    // A Coffee Shop in a town without houses: 1500, with a Business Center 3000;
    // an idle shop keeps its clocks through the cycle.
    g_Level.Chosen.nLevel = 5;
    g_Player.m_nMoney = 0;
    // Earlier payments may already be in the career total, so only the difference is checked.
    const long long llCareer = g_LevelStats.GetCareerEarnings();
    CMapPlot& shop = Build(kCoffeeShop);
    ASSERT_TRUE(shop.StartProfitJob());
    shop.m_dwDamageTime = 5000;
    shop.m_dwStateTime = 7000;
    Complete(shop);
    EXPECT_EQ(g_Player.GetMoney(), 1500);
    EXPECT_EQ(g_LevelStats.GetCareerEarnings(), llCareer + 1500);
    EXPECT_EQ(shop.GetDamageTime(), 5000u);
    EXPECT_EQ(shop.GetStateTime(), 7000u);
    EXPECT_EQ(shop.GetJobType(), JOBTYPE_PROFIT);
    Build(HOUSEMODEL_BUSINESS);
    // The finished profit job has been replaced by a new one, so the shop can be completed again
    // without a starter. It now pays 3000 on top of the 1500.
    Complete(shop);
    EXPECT_EQ(g_Player.GetMoney(), 4500);

    // Harvests: money without career earnings, materials.
    g_LevelMgr.GetLevelDesc()->HarvestBaseRewardMoney = 150;
    g_LevelMgr.GetLevelDesc()->HarvestBaseRewardMaterials = 150;
    CMapPlot& herd = Build(HOUSEMODEL_FARM_LIVESTOCK);
    herd.SetState(PLOTSTATE_HARVESTREADY);
    ASSERT_TRUE(herd.StartHarvestJob());
    const long long llBefore = g_LevelStats.GetCareerEarnings();
    Complete(herd);
    EXPECT_EQ(g_Player.GetMoney(), 4650);
    EXPECT_EQ(g_LevelStats.GetCareerEarnings(), llBefore);
    EXPECT_EQ(g_LevelStats.GetNumHarvests(), 1);
    CMapPlot& crop = Build(HOUSEMODEL_FARM_CROP);
    crop.GetHouse()->SetUpgradeActive(0, true);
    crop.SetState(PLOTSTATE_HARVESTREADY);
    g_Player.m_nMaterials = 0;
    ASSERT_TRUE(crop.StartHarvestJob());
    Complete(crop);
    EXPECT_EQ(g_Player.GetMaterials(), 300);
}

TEST_F(PlotJobTest, CompletionEffects)
{
    // A construction starts clean, whatever the lot had.
    CMapPlot& lot = Build(0);
    // Marks the empty lot with paint, appeal and the rundown flag, so the checks below show that
    // completion clears them rather than finding them clear.
    lot.GetHouse()->SetPaintColor(3);
    lot.GetHouse()->SetAppeal(20);
    lot.GetHouse()->SetRundown(true);
    ASSERT_TRUE(lot.StartConstructJob(kTownhome));
    ASSERT_TRUE(Complete(lot));
    EXPECT_EQ(lot.GetHouseModel(), kTownhome);
    EXPECT_EQ(lot.GetHouse()->GetPaintColor(), 0);
    EXPECT_EQ(lot.GetHouse()->GetAppeal(), 0);
    EXPECT_FALSE(lot.GetHouse()->IsRundown());
    EXPECT_EQ(lot.GetState(), PLOTSTATE_NORMAL);
    EXPECT_EQ(g_GameStats.GetNumConstructs(), 1);
    // The builders are free again once the job is done.
    EXPECT_EQ(g_Player.GetNumWorkersOnJobs(), 0);
    // A new bank starts paying interest.
    CMapPlot& lot2 = Build(0);
    ASSERT_TRUE(lot2.StartConstructJob(HOUSEMODEL_BANK));
    Complete(lot2);
    // Finishing the construction starts the bank's first interest job without a separate call.
    EXPECT_EQ(lot2.GetJobType(), JOBTYPE_INTEREST);

    // Demolition returns, tripled with a Recycling Center, capped.
    const int nReturn = HD_GetDataStructFromModel(kTownhome)->DemolishJob.nMaterials;
    g_Player.m_nMaterials = 0;
    ASSERT_TRUE(lot.StartDemolishJob());
    Complete(lot);
    EXPECT_EQ(g_Player.GetMaterials(), nReturn);
    EXPECT_EQ(lot.GetHouseModel(), 0);
    // Demolition removes the building but not the ownership: the player keeps an empty lot.
    EXPECT_EQ(lot.GetOwner(), OWNER_PLAYER);
    CMapPlot& house = Build(kTownhome);
    Build(HOUSEMODEL_RECYCLING);
    // Leaves room for 100 more, less than the tripled return brings, so the stock must stop at the
    // maximum.
    g_Player.m_nMaterials = PLAYER_MAX_MATERIALS - 100;
    ASSERT_TRUE(house.StartDemolishJob());
    Complete(house);
    EXPECT_EQ(g_Player.GetMaterials(), PLAYER_MAX_MATERIALS);
    // Backs up the check above: the cap is tested only if three times the return is more than the
    // 100 that fit.
    EXPECT_EQ(3 * nReturn > 100, true);

    // Paint, restore, assign.
    CMapPlot& home = Build(kTownhome);
    ASSERT_TRUE(home.StartPaintJob(8));
    Complete(home);
    EXPECT_EQ(home.GetHouse()->GetPaintColor(), 8);
    home.GetHouse()->SetRundown(true);
    home.SetState(PLOTSTATE_RUNDOWN);
    ASSERT_TRUE(home.StartRestoreJob());
    Complete(home);
    EXPECT_FALSE(home.GetHouse()->IsRundown());
    CMapPlot& shop = Build(kCoffeeShop);
    shop.SetState(PLOTSTATE_HELPWANTED);
    const int nWorkers = g_Player.GetTotalWorkers();
    ASSERT_TRUE(shop.StartAssignJob());
    Complete(shop);
    // The helper stays with the shop, so the total staff drops by one for good instead of the
    // worker coming back. The shop then starts earning.
    EXPECT_EQ(g_Player.GetTotalWorkers(), nWorkers - 1);
    EXPECT_EQ(shop.GetJobType(), JOBTYPE_PROFIT);
}

// The mayor praises the player's first building of a model, not one built
// beside a house of the model bought before.
TEST_F(PlotJobTest, FirstOfAModelIsPraisedOnlyWhenItIsTheFirstOwned)
{
    for (bool bOwned : {false, true})
    {
        SCOPED_TRACE(bOwned);
        g_MapMgr.Term();
        // The set of models built is kept by the test services, not by the town, so emptying the
        // town does not clear it.
        m_Services.m_ModelsBuilt.clear();
        // This house is put up without a construction job, as one that was bought would be.
        if (bOwned)
            Build(kTownhome);
        CMapPlot& lot = Build(0);
        // Drops the calls made while building, so what is searched below comes from the
        // construction. The log is emptied by each read, which is why the result is kept in a
        // variable.
        m_Services.TakeCalls();
        ASSERT_TRUE(lot.StartConstructJob(kTownhome));
        ASSERT_TRUE(Complete(lot));
        const std::vector<std::string> calls = m_Services.TakeCalls();
        const bool bPraised = std::find(calls.begin(), calls.end(),
                                        "mayor FirstTimeHouse_3 after 500") != calls.end();
        EXPECT_EQ(!bOwned, bPraised);
        // The model is recorded in both cases, even when no praise is given.
        EXPECT_TRUE(m_Services.m_ModelsBuilt.count(kTownhome));
    }
}

// A crew's, a cleaner's or a helper's job ends its trouble before the
// appeal is counted again: the plot is worth at once what the job's plate
// promised.
TEST_F(PlotJobTest, TheAppealIsCurrentWhenTheTroubleEnds)
{
    const struct
    {
        int nModel, nTrouble;
        bool (CMapPlot::*pfnStart)();
        // The first figure is the appeal the plate adds for the trouble's end, the second the
        // house's appeal afterwards. A smoking house loses 5 and a rowdy one 10, so adding that
        // back gives 0.
        int nPlateAdjust, nAppealAfter;
    } cases[] = {
        {kBungalow, PLOTSTATE_SMOKING, &CMapPlot::StartRespondWaterJob, 5, 0},
        {kBungalow, PLOTSTATE_ROWDY, &CMapPlot::StartRespondUtilityJob, 10, 0},
        {kPark, PLOTSTATE_PARKDIRTY, &CMapPlot::StartCleanJob, 0, 5},
        {kCoffeeShop, PLOTSTATE_HELPWANTED, &CMapPlot::StartAssignJob, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nTrouble);
        CMapPlot& p = Build(c.nModel);
        p.SetState(c.nTrouble);
        ASSERT_TRUE((p.*c.pfnStart)());
        // Counted while the job is still running, so the house's appeal still carries the trouble.
        // The rent and value taken next add the plate's adjustment to that figure.
        g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
        const int nRent = p.GetHouse()->GetRent(c.nPlateAdjust);
        const int nValue = p.GetHouse()->GetValue(c.nPlateAdjust);
        ASSERT_TRUE(Complete(p));
        EXPECT_EQ(p.GetState(), PLOTSTATE_NORMAL);
        EXPECT_EQ(p.GetHouse()->GetAppeal(), c.nAppealAfter);
        EXPECT_EQ(p.GetHouse()->GetRent(0), nRent);
        EXPECT_EQ(p.GetHouse()->GetValue(0), nValue);
        // Completion has already recounted the town and stored the total; counting again must give
        // the same number. Plots of earlier cases stay in the town and are part of it.
        const int nTotal = g_LevelInPlay.nAppeal;
        EXPECT_EQ(g_MapMgr.CalculateNeighborhoodAppeal(), nTotal);
    }
}

// The upgrade plate's "New rent" and "New value" are what the house pays
// and is worth once the job is done, the appeal the upgrade adds included.
TEST_F(PlotJobTest, TheUpgradePlatePromisesTheFiguresThatCome)
{
    const struct
    {
        int nModel;
        bool bPrime;
    } cases[] = {{kBungalow, false}, {2, false}, {kTownhome, true}, {HOUSEMODEL_FARM_CROP, false}};
    for (const auto& c : cases)
    {
        CMapPlot& p = Build(c.nModel);
        p.SetPrime(c.bPrime ? 1 : 0);
        CHouse* h = p.GetHouse();
        // The slots go in order because slot 1 is refused while slot 0 is empty. Each round starts
        // from the house as the last upgrade left it, so later promises include the earlier gains.
        for (int nSlot = 0; nSlot < 3; nSlot++)
        {
            SCOPED_TRACE(testing::Message() << "model " << c.nModel << " slot " << nSlot);
            g_MapMgr.CalculateNeighborhoodAppeal(); // as every frame does
            const int nRent = h->GetNextUpgradeRent(nSlot, 0);
            const int nValue = h->GetNextUpgradeValue(nSlot);
            ASSERT_TRUE(p.StartUpgradeJob(nSlot, 0, HD_GetUpgradeID(c.nModel, nSlot, 0)));
            // While the job runs, the plot's potential rent is already the upgraded one.
            EXPECT_EQ(p.GetPotentialRent(), nRent); // the money tab counts it so meanwhile
            ASSERT_TRUE(Complete(p));
            EXPECT_EQ(h->GetRent(0), nRent);
            EXPECT_EQ(h->GetValue(0), nValue);
        }
        // Makes sure the rounds did raise the appeal; otherwise the figures could match with the
        // appeal left out.
        EXPECT_GT(h->GetAppeal(), 0);
    }
}

TEST_F(PlotJobTest, PropertyMarket)
{
    CMapPlot& p = Build(kTownhome, OWNER_PRIVATE);
    CMapPlot& other = Build(kBungalow, OWNER_PRIVATE);
    p.SetState(PLOTSTATE_FORSALE);
    other.SetState(PLOTSTATE_FORSALE);
    const int nValue = p.GetValue();
    // One other plot for sale of another model: 1 point, the seller walks
    // away, and the tip manager is told the bid lacked 1 (the low ball 3).
    EXPECT_EQ(1, p.GetOfferLessPointsShort());
    EXPECT_EQ(3, p.GetLowBallPointsShort());
    EXPECT_FALSE(p.DoPlayerBuy_OfferLess());
    EXPECT_EQ(p.GetState(), PLOTSTATE_NORMAL);
    EXPECT_EQ(1, g_nOfferLessRefusedShort);
    EXPECT_EQ(0, g_nLowBallRefusedShort);
    EXPECT_EQ(g_Player.GetMoney(), 1000000);
    // The refused bid has taken the plot off the market, so even the full price is no longer
    // accepted.
    EXPECT_FALSE(p.DoPlayerBuy());
    // Two of the same model: 4 points for a low ball.
    Build(kTownhome, OWNER_PRIVATE).SetState(PLOTSTATE_FORSALE);
    p.SetState(PLOTSTATE_FORSALE);
    // Both clocks are given a running value so that the purchase can be seen to clear them.
    p.m_dwNoSellTime = 5000;
    p.m_dwDamageTime = 3000;
    EXPECT_EQ(0, p.GetOfferLessPointsShort());
    EXPECT_FALSE(p.DoPlayerBuy_LowBall()); // 3 points
    EXPECT_EQ(1, g_nLowBallRefusedShort);
    CMapPlot& third = Build(kTownhome, OWNER_PRIVATE);
    third.SetState(PLOTSTATE_FORSALE);
    // The refused low ball took the plot off the market again, so it is put back. With the third
    // plot the count is 1 + 2 + 2 = 5, above the 4 needed.
    p.SetState(PLOTSTATE_FORSALE);
    EXPECT_EQ(0, p.GetLowBallPointsShort());
    ASSERT_TRUE(p.DoPlayerBuy_LowBall());
    EXPECT_EQ(g_Player.GetMoney(), 1000000 - p.GetLowBallPrice());
    EXPECT_EQ(p.GetOwner(), OWNER_PLAYER);
    EXPECT_EQ(p.GetNoSellTime(), 0u);
    EXPECT_EQ(p.GetDamageTime(), 0u);
    EXPECT_EQ(g_LevelStats.GetNumBuys(), 1);
    // A house a refused discount takes off the market stays run down (state 18).
    g_MapMgr.GetPlotAtIndex(2)->SetState(PLOTSTATE_NORMAL);
    third.SetState(PLOTSTATE_NORMAL);
    other.GetHouse()->SetRundown(true);
    other.SetState(PLOTSTATE_FORSALE);
    EXPECT_FALSE(other.DoPlayerBuy_OfferLess());
    EXPECT_EQ(other.GetState(), PLOTSTATE_RUNDOWN);
    EXPECT_EQ(2, g_nOfferLessRefusedShort); // nothing else for sale
    (void)nValue;

    // An offer accepted on a rundown house gives it to the town in state 18.
    p.GetHouse()->SetRundown(true);
    ASSERT_TRUE(p.DoSell());
    p.SetState(PLOTSTATE_OFFERTOBUY);
    // The offer has to be on the house and the plot in the matching state before it can be
    // accepted.
    p.GetHouse()->SetOfferInfo(90000, OWNER_PRIVATE);
    const int nMoney = g_Player.GetMoney();
    // A price of 0 and a buyer that is no known owner are refused, and the offer stays open for
    // the valid call after them.
    EXPECT_FALSE(p.DoAcceptOffer(0, OWNER_PRIVATE));
    EXPECT_FALSE(p.DoAcceptOffer(90000, 7));
    ASSERT_TRUE(p.DoAcceptOffer(90000, OWNER_PRIVATE));
    EXPECT_EQ(g_Player.GetMoney(), nMoney + 90000);
    EXPECT_EQ(p.GetOwner(), OWNER_PRIVATE);
    EXPECT_EQ(p.GetState(), PLOTSTATE_RUNDOWN);
    // After the sale the plot is barred from selling again for two minutes, counted in
    // milliseconds.
    EXPECT_EQ(p.GetNoSellTime(), 120000u);
    EXPECT_EQ(g_LevelStats.GetNumSells(), 1);
    // The house is no longer the player's, so it can neither be put up for sale nor have an offer
    // turned down.
    EXPECT_FALSE(p.DoSell());
    EXPECT_FALSE(p.DoRejectOffer());

    // A zero tax is paid without a state change; a tax keeps the taxed flag.
    CMapPlot& cheap = Build(kBungalow);
    cheap.GetHouse()->SetRundown(true);
    // An appeal this low on a rundown house brings the tax down to 0, which the next line confirms
    // before the case goes on.
    cheap.GetHouse()->SetAppeal(-95);
    ASSERT_EQ(cheap.GetHouse()->GetTaxAmount(), 0);
    cheap.GetHouse()->SetTaxed();
    cheap.SetState(PLOTSTATE_TAXED);
    EXPECT_TRUE(cheap.DoPayTaxes());
    EXPECT_EQ(cheap.GetState(), PLOTSTATE_TAXED);
    CMapPlot& taxed = Build(kTownhome);
    taxed.GetHouse()->SetTaxed();
    taxed.SetState(PLOTSTATE_TAXED);
    const int nTax = taxed.GetHouse()->GetTaxAmount();
    // One short of the tax is refused, and the exact amount is enough and leaves 0.
    g_Player.m_nMoney = nTax - 1;
    EXPECT_FALSE(taxed.DoPayTaxes());
    g_Player.m_nMoney = nTax;
    EXPECT_TRUE(taxed.DoPayTaxes());
    EXPECT_EQ(g_Player.GetMoney(), 0);
    EXPECT_EQ(taxed.GetState(), PLOTSTATE_NORMAL);
    EXPECT_TRUE(taxed.GetHouse()->IsTaxed());

    // A permit needs a Quarry.
    g_Player.m_nMoney = 1000000;
    EXPECT_FALSE(taxed.DoBuyPermit());
    Build(HOUSEMODEL_QUARRY);
    ASSERT_TRUE(taxed.DoBuyPermit());
    EXPECT_TRUE(taxed.GetHouse()->HasPermit());
    EXPECT_FALSE(taxed.CanBuyPermit());
    EXPECT_EQ(g_LevelStats.GetNumPermits(), 1);
}

// A house bought from the town keeps the rent and value its plate showed
// while it was for sale: the prime lot and the house's own appeal stay with
// it whoever owns it, at every price the market takes.
TEST_F(PlotJobTest, ABoughtHouseKeepsThePlatesFigures)
{
    // Each way of buying is paired with the getter of its price, both as member pointers, so that
    // one loop covers the three.
    const struct
    {
        const char* pszWay;
        bool (CMapPlot::*pfnBuy)();
        int (CMapPlot::*pfnPrice)() const;
    } cases[] = {{"full", &CMapPlot::DoPlayerBuy, &CMapPlot::GetValue},
                 {"offer-less", &CMapPlot::DoPlayerBuy_OfferLess, &CMapPlot::GetOfferLessPrice},
                 {"low ball", &CMapPlot::DoPlayerBuy_LowBall, &CMapPlot::GetLowBallPrice}};
    for (const auto& c : cases)
    {
        for (bool bPrime : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.pszWay << (bPrime ? ", prime" : ""));
            g_MapMgr.Term();
            Rich();
            CMapPlot& p = Build(kBungalow, OWNER_PRIVATE);
            p.SetPrime(bPrime ? kBungalow : 0);
            p.GetHouse()->SetLandscaped(true);
            // Two more Bungalows on the market: enough points for a low ball.
            for (int i = 0; i < 2; i++)
                Build(kBungalow, OWNER_PRIVATE).SetState(PLOTSTATE_FORSALE);
            // Two others of the same model give 2 points each, just the 4 a low ball needs, so
            // none of the three ways is refused.
            p.SetState(PLOTSTATE_FORSALE);
            // Runs a few frames so that the landscaping's 5 is counted into the appeal before the
            // plate's figures are read.
            RunTown(100);
            const CHouse& h = *p.GetHouse();
            const int nRent = h.GetRent(0), nValue = h.GetValue(0);
            // 750 at 105 % is 787.5, cut to 775 in steps of 25; 900 gives 945, cut to 925.
            EXPECT_EQ(nRent, bPrime ? 925 : 775); // 750 (prime 900) at 105 %, step 25
            const int nPrice = (p.*c.pfnPrice)();
            ASSERT_TRUE((p.*c.pfnBuy)());
            RunTown(100);
            EXPECT_EQ(p.GetOwner(), OWNER_PLAYER);
            EXPECT_EQ(p.IsPrime(), bPrime);
            EXPECT_EQ(h.GetAppeal(), 5);
            EXPECT_EQ(h.GetRent(0), nRent);
            EXPECT_EQ(h.GetValue(0), nValue);
            // The price was read before the purchase. The 100 ms played since are too short for a
            // rent payment, so the money differs by the price alone.
            EXPECT_EQ(g_Player.GetMoney(), 1000000 - nPrice);
            // The other two houses belong to the town, so the sum collected is this one's rent.
            EXPECT_EQ(g_MapMgr.GetCollectableRentForPlayer(&g_Player), nRent);
        }
    }
}

// Worker vehicles on the object core: one per worker at growing delays,
// one for a crew, only the first starting the job when it arrives.
TEST_F(PlotJobTest, VehiclesStartTheJob)
{
    UseEngine();
    struct Case
    {
        int nType;
        int nStaff;
        std::vector<DWORD> delays;
    } cases[] = {
        {JOBTYPE_REPAIR, 1, {250}},
        {JOBTYPE_REPAIR, 3, {250, 606, 962}},
        {JOBTYPE_REPAIR, 10, {250, 450, 650, 850, 1050, 1250, 1450, 1650, 1850, 2050}},
        {JOBTYPE_REPAIR, 12, {250, 450, 650, 850, 1050, 1250, 1450, 1650, 1850, 2050, 2250, 2450}},
        {JOBTYPE_MEDICRESPOND, 5, {250}},
    };
    for (const Case& c : cases)
    {
        g_MapMgr.Term();
        // Takes the vehicles of the case before out of the object core, so they cannot be counted
        // in this one.
        m_pKel->GetDynamicMgr()->RemoveAll();
        CMapPlot& p = Build(kTownhome);
        // The job is set up by hand to choose its kind and staff freely; a starter would take them
        // from the house's data. Index 0 fits because the town was just emptied.
        ASSERT_TRUE(p.GetJob()->Init(0, c.nType, 0, 0, 5000, c.nStaff, false));
        ASSERT_TRUE(p.DoHardhatDriveAniForJob());
        std::vector<int> first;
        std::vector<DWORD> delays = VehicleDelays(&first);
        // The objects are not listed by departure, so the delays are sorted before they are
        // compared.
        std::sort(delays.begin(), delays.end());
        EXPECT_EQ(delays, c.delays) << c.nStaff;
        EXPECT_EQ(std::count(first.begin(), first.end(), 1), 1) << c.nStaff;
        // The job waits for the first; every vehicle shows its worker.
        Frames(240);
        EXPECT_FALSE(p.IsJobStarted());
        Frames(c.delays.back() + 100);
        EXPECT_TRUE(p.IsJobStarted()) << c.nStaff;
        // The count follows the vehicles and not the staff: the medic job has a staff of 5 and
        // shows 1.
        EXPECT_EQ(p.GetNumDisplayJobWorkers(), static_cast<int>(c.delays.size()));
        EXPECT_TRUE(VehicleDelays().empty());
    }
}

// The clock starts when the first vehicle has driven the path: 700 pixels
// at 0.35 px/ms, 0.40 and faster with lightning, 0.45 with the speedy service.
TEST_F(PlotJobTest, ClockStartsOnArrival)
{
    UseEngine();
    struct Case
    {
        bool bLightning;
        bool bSpeedy;
        double dDrive;
    } cases[] = {
        {false, false, 2000.0},
        {true, false, 300 / 0.40 + 400 / (0.40 + (0.05 - 2 * 0.04 / 15))},
        {true, true, 300 / 0.45 + 400 / (0.45 + (0.05 - 2 * 0.04 / 15))},
    };
    for (const Case& c : cases)
    {
        g_MapMgr.Term();
        m_pKel->GetDynamicMgr()->RemoveAll();
        // The plot is added by hand to give it a path of known length: 300 pixels across and 400
        // up, 700 in all. At 0.35 pixels per ms that is 2000 ms.
        CMapPlot* p = g_MapMgr.AddPlot(200, 300, 0);
        ASSERT_TRUE(p && g_MapMgr.InitPlotHouse(p, kTownhome, OWNER_PLAYER, false, false));
        p->AddPathPoint(0, 600);
        p->AddPathPoint(300, 600);
        p->AddPathPoint(300, 200);
        if (c.bSpeedy)
            Build(HOUSEMODEL_BLACKSMITH);
        g_LevelInPlay.bHaveLightning = c.bLightning;
        p->SetHouseDamage(1, 0);
        const DWORD dwStart = g_dwGameTime;
        ASSERT_TRUE(p->StartRepairJob());
        ASSERT_EQ(p->GetJob()->IsLightning(), c.bLightning);
        DWORD dwStarted = 0;
        // Gives up after 400 frames, 6.4 s, so a vehicle that does not arrive fails the checks
        // below instead of hanging the test.
        for (int i = 0; i < 400 && !p->IsJobStarted(); i++)
        {
            Frames(16);
            dwStarted = g_dwGameTime - dwStart;
        }
        // The first call after the 250 ms delay builds the path; the arrival
        // is the first frame past its end.
        const double dEarliest = 250 + c.dDrive;
        EXPECT_GT(dwStarted, dEarliest) << c.bLightning << c.bSpeedy;
        // Three frames of slack cover the rounding to whole frames at the departure and at the
        // arrival. Without lightning the start must fall after 2250 ms and by 2298 ms.
        EXPECT_LE(dwStarted, dEarliest + 3 * 16) << c.bLightning << c.bSpeedy;
    }
}

TEST_F(PlotJobTest, StuckJobsStartAtOnce)
{
    UseEngine();
    // A vehicle on a plot without path points arrives on its first call.
    CMapPlot* p = g_MapMgr.AddPlot(200, 300, 0);
    ASSERT_TRUE(p && g_MapMgr.InitPlotHouse(p, kTownhome, OWNER_PLAYER, false, false));
    p->SetHouseDamage(1, 0);
    ASSERT_TRUE(p->StartRepairJob());
    EXPECT_FALSE(p->IsJobStarted());
    // 256 ms is the first whole frame past the 250 ms delay, which is when the vehicle gets its
    // first call.
    Frames(256);
    EXPECT_TRUE(p->IsJobStarted());
    // Long enough for the second truck, which leaves later. Both workers are then shown and no
    // vehicle remains.
    Frames(400);
    EXPECT_EQ(p->GetNumDisplayJobWorkers(), 2);
    EXPECT_TRUE(VehicleDelays().empty());
    // A restore with no staff (a rundown building's figures are 0/0/0)
    // starts its clock at once and sends nobody.
    CMapPlot& bank = Build(HOUSEMODEL_BANK);
    bank.GetHouse()->SetRundown(true);
    bank.SetState(PLOTSTATE_RUNDOWN);
    ASSERT_TRUE(bank.StartRestoreJob());
    EXPECT_TRUE(bank.IsJobStarted());
    EXPECT_TRUE(VehicleDelays().empty());
    // A new town takes the trucks still driving to the last one's plots.
    p->TermJob();
    p->SetHouseDamage(1, 0);
    ASSERT_TRUE(p->StartRepairJob());
    // Two trucks are waiting or driving, one for each worker of a minor repair. Ending the town
    // must take them along, as they refer to plots that go with it.
    EXPECT_EQ(VehicleDelays().size(), 2u);
    g_MapMgr.Term();
    EXPECT_TRUE(VehicleDelays().empty());
}

TEST_F(PlotJobTest, PlotsShareOneLoop)
{
    CMapPlot& a = Build(kTownhome);
    CMapPlot& b = Build(kTownhome);
    m_Services.TakeCalls();
    ASSERT_TRUE(a.StartPaintJob(1));
    // The first painter starts the loop. The second finds it playing and only sets its volume, so
    // the sound does not start twice.
    EXPECT_TRUE(Called("loop GAME_HOUSE_PAINT 100"));
    ASSERT_TRUE(b.StartPaintJob(2));
    EXPECT_TRUE(Called("loop GAME_HOUSE_PAINT volume 100"));
    EXPECT_TRUE(b.FadeJobSoundLoopToVolume(40, 500));
    EXPECT_TRUE(Called("loop GAME_HOUSE_PAINT fade 40 500"));
    Complete(a);
    // The other plot is still painting, so the first completion leaves the loop running; the last
    // one fades it out.
    EXPECT_TRUE(m_Services.IsSoundLoopPlaying("GAME_HOUSE_PAINT"));
    Complete(b);
    EXPECT_TRUE(Called("loop GAME_HOUSE_PAINT stop fade"));
    EXPECT_FALSE(m_Services.IsSoundLoopPlaying("GAME_HOUSE_PAINT"));
    // There is no loop to stop for a profit job, and the call reports that with false.
    EXPECT_FALSE(CMapPlot::StopJobSoundLoop(JOBTYPE_PROFIT, true));
}
