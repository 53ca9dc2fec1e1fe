// Each row of the lines' conditions broken once and then met: a line is
// true only while what it asks for can be done (a lot on the market, the
// building within the workers and materials, the tool owned) or what it
// says is happening (the rent bar filling).
#include <functional>

#include "game/goals/GoalMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/talk/TalkTruth.h"
#include "game/town/GameStats.h"
#include "game/town/Player.h"
#include "tests/game/talk/TipTestUtil.h"

namespace
{

class TalkTruthTest : public TipBarTest
{
protected:
    void SetUp() override
    {
        TipBarTest::SetUp();
        g_LevelStats.Clear();
    }
    void TearDown() override
    {
        g_GoalMgr.Term();
        g_Player.Init();
        SetTutorialFlag(false);
        TipBarTest::TearDown();
    }

public:
    // A plot of the owner's in the state; a run-down one's house run down.
    CMapPlot& Trouble(int nModel, int nState, int nOwner = OWNER_PLAYER)
    {
        CMapPlot& p = Build(nModel, nOwner);
        p.SetStateSpecial(nState);
        p.GetHouse()->SetRundown(nState == PLOTSTATE_RUNDOWN || nState == PLOTSTATE_FORSALE);
        return p;
    }
    // Workers and materials for any job.
    static void Crew(TalkTruthTest*)
    {
        g_Player.AddWorkers(10);
        g_Player.AddMaterials(5000);
    }
    static void Rich(TalkTruthTest*) { g_Player.m_nMoney = 1000000; }
    // A house of the player's in the trouble, and no money.
    static std::function<void(TalkTruthTest*)> Broke(int nState)
    {
        return [nState](TalkTruthTest* t)
        {
            Funds(0, 3, 0);
            t->Trouble(HOUSEMODEL_1BR, nState);
        };
    }
    static void Damaged(TalkTruthTest* t) { t->Build(HOUSEMODEL_1BR).SetHouseDamage(2, 1); }
    // A damaged house of the player's, selected, its repair started.
    static void Working(TalkTruthTest* t)
    {
        Crew(t);
        CMapPlot& p = t->Build(HOUSEMODEL_1BR);
        p.SetHouseDamage(2, 1);
        g_MapMgr.SetSelectedPlot(&p);
        p.StartRepairJob();
    }
    // A house of the player's that can take its next upgrade, selected, its
    // menu open.
    void HouseMenu()
    {
        Crew(this);
        g_MapMgr.SetSelectedPlot(&Build(HOUSEMODEL_1BR));
        Open(BARMENU_HOUSE);
    }
    // A run-down Townhome, the first plot of the town.
    void Townhome(int nOwner, int nState)
    {
        CMapPlot& p = Build(HOUSEMODEL_3BR, nOwner);
        p.GetHouse()->SetRundown(true);
        p.SetStateSpecial(nState);
    }
    static void AllSick(TalkTruthTest*)
    {
        Funds(100000, 3, 500);
        g_Player.m_nSickWorkers = 3;
    }
    using BarMenuTest::Build;
    using BarMenuTest::Funds;
    using BarMenuTest::Level;
    using BarMenuTest::Lot;
    using BarMenuTest::Open;
};

} // namespace

TEST_F(TalkTruthTest, EachLineIsFalseUntilItsConditionHolds)
{
    const struct
    {
        const char* pTopic;
        std::function<void(TalkTruthTest*)> setUp, makeTrue;
    } rows[] = {
        {"SecondCottageHelp", [](TalkTruthTest* t) { t->Build(HOUSEMODEL_LOT, OWNER_PRIVATE); },
         [](TalkTruthTest* t)
         { t->Build(HOUSEMODEL_LOT, OWNER_PRIVATE).SetStateSpecial(PLOTSTATE_FORSALE); }},
        {"TryBuyingEmptyLot", [](TalkTruthTest*) {},
         [](TalkTruthTest* t)
         { t->Build(HOUSEMODEL_LOT, OWNER_PRIVATE).SetStateSpecial(PLOTSTATE_FORSALE); }},
        // Too few workers and materials, then enough; not on a lot of the
        // town's.
        {"ExplainStoneWalls2", [](TalkTruthTest* t) { t->Lot(); },
         [](TalkTruthTest*)
         {
             g_Player.AddWorkers(10);
             g_Player.AddMaterials(5000);
         }},
        {"TryStoneWall",
         [](TalkTruthTest* t)
         {
             t->Build(HOUSEMODEL_STONEMASON);
             g_MapMgr.SetSelectedPlot(&t->Build(HOUSEMODEL_1BR));
         },
         [](TalkTruthTest*)
         {
             g_Player.AddWorkers(10);
             g_Player.AddMaterials(5000);
         }},
        {"EndlessIntro_Inspections", [](TalkTruthTest*) { Level(LEVELTRACK_ENDLESS, 1); },
         [](TalkTruthTest* t) { t->Build(HOUSEMODEL_CARPENTER); }},
        // After the first collection of a running tutorial no rent comes.
        {"TutYouCollectRent",
         [](TalkTruthTest*)
         {
             SetTutorialFlag(true);
             g_LevelStats.IncNumRentCollections();
         },
         [](TalkTruthTest*) { g_LevelStats.Clear(); }},
        {"TutMoneyMenu", [](TalkTruthTest*) {}, [](TalkTruthTest*) { g_Player.StartGetMoney(); }},
        {"SecondCottageHelpHaveLot",
         [](TalkTruthTest* t) { t->Build(HOUSEMODEL_LOT, OWNER_PRIVATE); },
         [](TalkTruthTest* t) { t->Build(HOUSEMODEL_LOT); }},
        // A house of the player's, and the workers and materials to upgrade it.
        {"UpgradeReminder", [](TalkTruthTest* t) { t->Build(HOUSEMODEL_1BR); }, Crew},
        {"ExplainRundownHouses",
         [](TalkTruthTest* t) { t->Trouble(HOUSEMODEL_1BR, PLOTSTATE_RUNDOWN, OWNER_PRIVATE); },
         [](TalkTruthTest* t) { t->Trouble(HOUSEMODEL_1BR, PLOTSTATE_RUNDOWN); }},
        {"ClickRestoreButton",
         [](TalkTruthTest* t)
         { g_MapMgr.SetSelectedPlot(&t->Trouble(HOUSEMODEL_1BR, PLOTSTATE_RUNDOWN)); },
         Crew},
        // For sale, then within the player's money, an order of materials
        // for its restore too.
        {"TryBuyingRundownHouse",
         [](TalkTruthTest* t)
         {
             Funds(0, 3, 0);
             t->Trouble(HOUSEMODEL_1BR, PLOTSTATE_FORSALE, OWNER_PRIVATE);
         },
         [](TalkTruthTest*) { g_Player.m_nMoney = 1000000; }},
        // Its price paid leaves too little for the materials of its restore
        // (a Farmhouse's 100 with 50 held); then the materials are held.
        {"TryBuyingRundownHouse",
         [](TalkTruthTest* t)
         {
             const int nPrice =
                 t->Trouble(HOUSEMODEL_2BR, PLOTSTATE_FORSALE, OWNER_PRIVATE).GetValue();
             Funds(nPrice + 9999, 3, 50);
         },
         [](TalkTruthTest*) { g_Player.AddMaterials(50); }},
        // Its price and materials within reach, but a crew of one for a
        // restore of two.
        {"TryBuyingRundownHouse",
         [](TalkTruthTest* t)
         {
             Funds(1000000, 1, 5000);
             t->Trouble(HOUSEMODEL_2BR, PLOTSTATE_FORSALE, OWNER_PRIVATE);
         },
         [](TalkTruthTest*) { g_Player.AddWorkers(1); }},
        // The crews cost money.
        {"FoodInfestation", Broke(PLOTSTATE_SMOKING), Rich},
        {"FirstRowdyNeighbors", Broke(PLOTSTATE_ROWDY), Rich},
        {"FirstMedicalEmergency", Broke(PLOTSTATE_EMERGENCY), Rich},
        {"BuyWorker", [](TalkTruthTest*) { Funds(0, 3, 0); }, Rich},
        // Three workers build all level 6 offers, then level 7 has the crop
        // farm, which takes four; with four hired, none is missing.
        {"BuyWorker",
         [](TalkTruthTest*)
         {
             Level(LEVELTRACK_CAREER, 6);
             Funds(1000000, 3, 0);
         },
         [](TalkTruthTest*) { Level(LEVELTRACK_CAREER, 7); }},
        {"BuyWorker",
         [](TalkTruthTest*)
         {
             Level(LEVELTRACK_CAREER, 7);
             Funds(1000000, 4, 0);
         },
         [](TalkTruthTest*) { g_Player.m_nTotalWorkers = 3; }},
        {"ClickBuyWorkerButton", [](TalkTruthTest*) { Funds(0, 3, 0); }, Rich},
        {"FarmerIntro", [](TalkTruthTest*) { Funds(0, 3, 0); }, Rich},
        {"FarmerIntro2", [](TalkTruthTest*) { Funds(0, 3, 0); }, Rich},
        {"HealWorker", [](TalkTruthTest*) { Funds(100000, 3, 0); },
         [](TalkTruthTest*) { g_Player.m_nSickWorkers = 1; }},
        {"HealFarmer", [](TalkTruthTest*) { Funds(100000, 3, 0); },
         [](TalkTruthTest*)
         {
             g_Player.m_nTotalFarmers = 2;
             g_Player.m_nSickFarmers = 1;
         }},
        // The only house busy, then a second one to upgrade.
        {"HowToMultiTask", Working, [](TalkTruthTest* t) { t->Build(HOUSEMODEL_1BR); }},
        {"HowToIncreaseRent", [](TalkTruthTest* t) { t->Build(HOUSEMODEL_1BR); }, Crew},
        {"ConstructCropFarm", [](TalkTruthTest* t) { t->Lot(); }, Crew},
        {"ConstructWindmill", [](TalkTruthTest* t) { t->Lot(); }, Crew},
        {"BuildingConstruction", [](TalkTruthTest* t) { t->Lot(); }, Crew},
        // The Workshop's 900 materials: 750 held and no money to order more,
        // then the money; and once they are held the line is over.
        {"BuildingNeedsMaterials",
         [](TalkTruthTest* t)
         {
             Funds(0, 3, 750);
             t->Lot();
         },
         Rich},
        {"BuildingNeedsMaterials",
         [](TalkTruthTest* t)
         {
             Funds(1000000, 3, 900);
             t->Lot();
         },
         [](TalkTruthTest*) { g_Player.m_nMaterials = 750; }},
        // Materials without two free farmers, then the farmers too.
        {"UpgradeFarm1",
         [](TalkTruthTest* t)
         {
             Funds(100000, 0, 5000);
             g_MapMgr.SetSelectedPlot(&t->Build(HOUSEMODEL_FARM_CROP));
         },
         [](TalkTruthTest*) { g_Player.m_nTotalFarmers = 4; }},
        {"DamageIntro", Damaged, Crew},
        {"EndlessIntro_FirstDamage", Damaged, Crew},
        {"FirstDirtyPark",
         [](TalkTruthTest* t)
         { t->Trouble(HOUSEMODEL_GARDENSPACE, PLOTSTATE_PARKDIRTY, OWNER_PRIVATE); },
         [](TalkTruthTest* t) { t->Trouble(HOUSEMODEL_GARDENSPACE, PLOTSTATE_PARKDIRTY); }},
        {"LandmarkMaintenance",
         [](TalkTruthTest* t)
         { g_MapMgr.SetSelectedPlot(&t->Trouble(HOUSEMODEL_GARDENSPACE, PLOTSTATE_PARKDIRTY)); },
         Crew},
        // A repair under way, then the town without it (and for the second
        // line a house to upgrade, its menu below).
        {"Worker_GeneralButtonHelp", Working, [](TalkTruthTest*) { g_MapMgr.Term(); }},
        {"Worker_GeneralButtonHelp2", Working,
         [](TalkTruthTest* t)
         {
             g_MapMgr.Term();
             t->HouseMenu();
         }},
        // The crew idle over a buy menu, whose items are no jobs, then over
        // the house menu; over the house builder without the materials for a
        // house, then with them.
        {"Worker_GeneralButtonHelp2",
         [](TalkTruthTest* t)
         {
             t->HouseMenu();
             t->Open(BARMENU_WORKERS);
         },
         [](TalkTruthTest* t) { t->Open(BARMENU_HOUSE); }},
        {"Worker_GeneralButtonHelp2",
         [](TalkTruthTest* t)
         {
             Funds(100000, 3, 0);
             t->Lot();
             t->Open(BARMENU_CONSTRUCTHOUSE);
         },
         [](TalkTruthTest* t)
         {
             g_Player.m_nMaterials = 500;
             t->Open(BARMENU_CONSTRUCTHOUSE);
         }},
        // Level 6's run-down Townhome: to come while none is for sale;
        // bought at its price, or beyond the money; restored with a crew.
        {"TownhomeComing", [](TalkTruthTest* t) { t->Townhome(OWNER_PRIVATE, PLOTSTATE_FORSALE); },
         [](TalkTruthTest*) { g_MapMgr.GetPlotAtIndex(0)->SetStateSpecial(PLOTSTATE_RUNDOWN); }},
        {"TownhomeForSale", [](TalkTruthTest* t) { t->Townhome(OWNER_PRIVATE, PLOTSTATE_RUNDOWN); },
         [](TalkTruthTest*) { g_MapMgr.GetPlotAtIndex(0)->SetStateSpecial(PLOTSTATE_FORSALE); }},
        {"TownhomeForSaleShort",
         [](TalkTruthTest* t) { t->Townhome(OWNER_PRIVATE, PLOTSTATE_FORSALE); },
         [](TalkTruthTest*) { Funds(1000, 0, 0); }},
        {"RestoreTownhome", [](TalkTruthTest* t) { t->Townhome(OWNER_PLAYER, PLOTSTATE_RUNDOWN); },
         [](TalkTruthTest*) { Funds(100000, 10, 5000); }},
        // The lot bought: its menu has no offer buttons any more.
        {"OfferLessButton",
         [](TalkTruthTest* t)
         {
             t->Lot();
             t->Open(BARMENU_LOT);
         },
         [](TalkTruthTest* t)
         {
             g_MapMgr.Term();
             t->Lot(OWNER_PRIVATE, PLOTSTATE_FORSALE);
             t->Open(BARMENU_LOT);
         }},
        // Low on money and materials with a house to sell, but an order of
        // materials on its way; then none.
        {"TrySelling",
         [](TalkTruthTest* t)
         {
             Funds(1000, 3, 0);
             t->Build(HOUSEMODEL_1BR);
             g_Player.GetMaterialsResGet().Init(500, 10000);
         },
         [](TalkTruthTest*) { g_Player.GetMaterialsResGet().Clear(); }},
        // The only house is one of the three Farmhouses a goal asks for; a
        // Bungalow no goal counts could go; so could a Farmhouse more than
        // a goal of one asks for.
        {"TrySelling",
         [](TalkTruthTest* t)
         {
             Funds(1000, 3, 0);
             g_GoalMgr.AddHouseGoal(HOUSEMODEL_2BR, 3);
             t->Build(HOUSEMODEL_2BR);
         },
         [](TalkTruthTest* t) { t->Build(HOUSEMODEL_1BR); }},
        {"TrySelling",
         [](TalkTruthTest* t)
         {
             Funds(1000, 3, 0);
             g_GoalMgr.AddHouseGoal(HOUSEMODEL_2BR, 1);
             t->Build(HOUSEMODEL_2BR);
         },
         [](TalkTruthTest* t) { t->Build(HOUSEMODEL_2BR); }},
        {"TrySelling",
         [](TalkTruthTest* t)
         {
             Funds(1000, 3, 0);
             g_GoalMgr.AddCountGoal(2);
             t->Build(HOUSEMODEL_1BR);
         },
         [](TalkTruthTest* t)
         {
             t->Build(HOUSEMODEL_1BR);
             t->Build(HOUSEMODEL_1BR);
         }},
        // No job anywhere, but every worker sick: none to put to work.
        {"Worker_GeneralButtonHelp", AllSick, [](TalkTruthTest*) { g_Player.m_nSickWorkers = 0; }},
        {"Worker_GeneralButtonHelp2",
         [](TalkTruthTest* t)
         {
             t->HouseMenu();
             AllSick(t);
         },
         [](TalkTruthTest*) { g_Player.m_nSickWorkers = 0; }},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.pTopic);
        g_MapMgr.Term();
        g_GoalMgr.Term();
        Level(LEVELTRACK_CAREER, 12);
        Funds(100000, 0, 0);
        SetTutorialFlag(false);
        g_LevelStats.Clear();
        r.setUp(this);
        const char* pWhen = nullptr;
        EXPECT_FALSE(TalkTruth_Holds(r.pTopic, &pWhen));
        EXPECT_TRUE(pWhen && *pWhen);
        r.makeTrue(this);
        EXPECT_TRUE(TalkTruth_Holds(r.pTopic));
    }
    EXPECT_TRUE(TalkTruth_Holds("Intro2"));
}
