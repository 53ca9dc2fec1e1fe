// Each row of the lines' conditions broken once and then met: a line is
// true only while what it asks for can be done (a lot on the market, the
// building within the workers and materials, the tool owned) or what it
// says is happening (the rent bar filling).
#include <functional>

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
        g_Player.Init();
        SetTutorialFlag(false);
        TipBarTest::TearDown();
    }

public:
    using BarMenuTest::Build;
    using BarMenuTest::Funds;
    using BarMenuTest::Level;
    using BarMenuTest::Lot;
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
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.pTopic);
        g_MapMgr.Term();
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
