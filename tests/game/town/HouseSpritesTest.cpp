// The plot's sprite group: twenty sprites bound to their plot, replaced on a
// second Init, gone or kept through Term as the engine allows, the appeal's
// number going with its badge, and the 4-byte record that adds them again.
#include <set>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/town/HouseSprites.h"
#include "game/town/MapMgr.h"
#include "game/town/PlotLogics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInput.h"
#include "tests/game/town/MapTestUtil.h"
#include "tests/support/KelStart.h"

namespace
{

// The engine takes its time from this function, so game time moves only when g_dwGameTime is
// changed.
DWORD ReadGameClock()
{
    return g_dwGameTime;
}

// Stands in for the real sprite logics, so that an engine pass changes nothing about the sprites
// under test.
int Idle(CDynamic*)
{
    return 0;
}

// A table's own logics, told apart by their functions.
int OwnAni(CDynamic*)
{
    return 1;
}
int OwnState(CDynamic*)
{
    return 2;
}
int OwnSmoke(CDynamic*)
{
    return 3;
}

// A table's plot: index 5 only, at (40, 70).
int s_nServed;
// The address of s_nServed serves as the plot's identity: nothing looks inside it, the tests only
// compare the pointer. For an index it does not serve, the function returns null and leaves both
// coordinates unwritten.
void* ServedPlot(int nPlotIndex, int* pX, int* pY)
{
    if (nPlotIndex != 5)
        return nullptr;
    *pX = 40;
    *pY = 70;
    return &s_nServed;
}

} // namespace

// Runs a real engine with eight plots, indexes 0 to 7. Each test therefore starts from 8 x 20 =
// 160 live sprites, the number that the totals below build on.
class HouseSpritesTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        ASSERT_TRUE(tvtest::StartEngine(m_Kel, 1024, 768, KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND,
                                        &ReadGameClock));
        // The order matters: Build creates plots whose sprites are bound to logics by name, so the
        // names must be registered, and the engine handed to the town, before the first plot is
        // built.
        for (int i = 0; i < CHouseSprites::kNumKinds; i++)
            m_Kel.GetLogicMgr()->AddLogic(&Idle, CHouseSprites::GetLogicName(i), 0);
        m_Kel.GetLogicMgr()->AddLogic(&Idle, "Number", 0);
        Town_SetEngine(&m_Kel);
        for (int i = 0; i < 8; i++)
            Build(1);
    }
    void TearDown() override
    {
        // The map goes first, while the engine its sprites belong to is still there; then the town
        // lets go of the engine, and only then does the engine end. The clock is set on the class,
        // not on m_Kel, so it has to be reset separately. One test has already ended the engine by
        // the time this runs.
        g_MapMgr.Term();
        Town_SetEngine(nullptr);
        m_Kel.Term();
        CKelObj::SetClock(nullptr);
        MapTest::TearDown();
    }

    // The engine's sprites not marked for removal.
    std::vector<CSprite*> Live()
    {
        // Removing a sprite only marks it, and it stays in the manager until the next pass.
        // Filtering on the mark lets the tests count right after a removal, without running a pass
        // first.
        std::vector<CSprite*> v;
        CDynamicWalk walk(m_Kel.GetDynamicMgr(), true);
        while (CDynamic* p = walk.Next())
            if (!p->IsFlagSet(OBJFLAG_REMOVE))
                if (CSprite* s = dynamic_cast<CSprite*>(p))
                    v.push_back(s);
        return v;
    }
    // Those whose logic presents the plot.
    std::vector<CSprite*> OfPlot(const CMapPlot* pPlot)
    {
        std::vector<CSprite*> v;
        // A sprite carries no plot index of its own here; the link is the plot's address in the
        // first data pointer of its logic.
        for (CSprite* s : Live())
            if (s->GetLogic() && s->GetLogic()->m_pData1 == pPlot)
                v.push_back(s);
        return v;
    }
    // The pass that deletes what is marked.
    void Pass() { m_Kel.UpdateObjects(1); }

    CKel m_Kel;
};

TEST_F(HouseSpritesTest, EveryPlotCarriesTwentyKindsAtItsPoint)
{
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(3);
    std::vector<CSprite*> v = OfPlot(pPlot);
    ASSERT_EQ(20u, v.size());
    EXPECT_EQ(8 * 20, static_cast<int>(Live().size()));
    const CHouseSprites& group = pPlot->m_Sprites;
    std::set<DWORD> brands;
    for (int i = 0; i < CHouseSprites::kNumKinds; i++)
    {
        const DWORD dwBrand = group.GetBrand(i);
        // These two kinds have logics registered but no sprite on a newly built plot, which is why
        // 20 are expected although the loop covers more kinds. A brand of 0 means that the group
        // has no such sprite.
        if (i == CHouseSprites::kPermit || i == CHouseSprites::kHarvest)
        {
            EXPECT_EQ(0u, dwBrand) << i;
            continue;
        }
        CSprite* s = m_Kel.GetDynamicMgr()->GetSpriteFromBrand(dwBrand);
        ASSERT_TRUE(s) << i;
        brands.insert(dwBrand);
        EXPECT_EQ(CHouseSprites::GetSpriteId(i), s->GetID()) << i;
        EXPECT_EQ(CHouseSprites::GetSpriteZ(i), s->GetZ()) << i;
        EXPECT_EQ(pPlot->GetMapX(), s->GetX()) << i;
        // Smoke sits 55 below the plot's point; the other kinds lie exactly on it.
        EXPECT_EQ(pPlot->GetMapY() + (i == CHouseSprites::kSmoke ? 55 : 0), s->GetY()) << i;
        EXPECT_EQ(0u, s->GetFlags() & ~OBJFLAG_ZCHANGED) << i;
    }
    // Brands must differ between kinds, or removing one kind would take away another's sprite.
    EXPECT_EQ(20u, brands.size());
    // The table's ids and depths, spot-checked.
    EXPECT_EQ(5502u, CHouseSprites::GetSpriteId(CHouseSprites::kJob));
    EXPECT_EQ(5519u, CHouseSprites::GetSpriteId(CHouseSprites::kTouch));
    EXPECT_EQ(120, CHouseSprites::GetSpriteZ(CHouseSprites::kTouch));
    EXPECT_EQ(10, CHouseSprites::GetSpriteZ(CHouseSprites::kPaint));
}

TEST_F(HouseSpritesTest, InitRefusesANegativeIndexAndReplacesOnASecondCall)
{
    CHouseSprites group;
    EXPECT_FALSE(group.Init(-1));
    EXPECT_EQ(-1, group.GetPlotIndex());
    EXPECT_EQ(160u, Live().size());

    CHouseSprites& own = g_MapMgr.GetPlotAtIndex(3)->m_Sprites;
    const DWORD dwOld = own.GetBrand(CHouseSprites::kJob);
    // A group gives up its old sprites before it adds new ones, so a repeated Init does not pile
    // them up.
    EXPECT_TRUE(own.Init(3));
    EXPECT_NE(dwOld, own.GetBrand(CHouseSprites::kJob));
    // The old twenty are marked, twenty new ones bound.
    EXPECT_TRUE(m_Kel.GetDynamicMgr()->GetSpriteFromBrand(dwOld)->IsFlagSet(OBJFLAG_REMOVE));
    EXPECT_EQ(20u, OfPlot(g_MapMgr.GetPlotAtIndex(3)).size());
    EXPECT_EQ(160u, Live().size());

    // An index without a plot keeps the index and adds nothing.
    EXPECT_TRUE(group.Init(30));
    EXPECT_EQ(30, group.GetPlotIndex());
    EXPECT_EQ(0u, group.GetBrand(CHouseSprites::kJob));
    EXPECT_FALSE(group.AddJobSprite());
}

TEST_F(HouseSpritesTest, TermAfterTheEngineDeletedThemOrWhileItIsNotValid)
{
    CHouseSprites& group = g_MapMgr.GetPlotAtIndex(2)->m_Sprites;
    // Gone already: no error, every brand 0.
    for (CSprite* s : OfPlot(g_MapMgr.GetPlotAtIndex(2)))
        s->Remove();
    // After this pass the group holds brands of sprites that are gone, and Term has to cope with
    // finding nothing behind them.
    Pass();
    group.Term();
    EXPECT_EQ(-1, group.GetPlotIndex());
    for (int i = 0; i < CHouseSprites::kNumKinds; i++)
        EXPECT_EQ(0u, group.GetBrand(i));

    // The engine ending: a removal keeps its brand, Term still clears.
    CHouseSprites& other = g_MapMgr.GetPlotAtIndex(4)->m_Sprites;
    m_Kel.Term();
    EXPECT_NE(0u, other.GetBrand(CHouseSprites::kState));
    // With the engine ended the removal cannot be carried out, so it reports false and leaves the
    // brand as it was. Term clears the group regardless.
    EXPECT_FALSE(other.RemoveSprite(CHouseSprites::kState));
    EXPECT_NE(0u, other.GetBrand(CHouseSprites::kState));
    other.Term();
    EXPECT_EQ(-1, other.GetPlotIndex());
    EXPECT_EQ(0u, other.GetBrand(CHouseSprites::kState));
}

TEST_F(HouseSpritesTest, AGroupMakesItsTablesKindsInItsOrderForItsPlot)
{
    const int order[] = {CHouseSprites::kAni, CHouseSprites::kState, CHouseSprites::kSmoke};
    // The fields are the kinds to make in order, their number, the logic names indexed by kind and
    // not by position, and the function that turns an index into a plot and its point.
    HouseSpriteKinds kinds = {order, 3, {}, &ServedPlot};
    kinds.apLogic[CHouseSprites::kAni] = "OwnAni";
    kinds.apLogic[CHouseSprites::kState] = "OwnState";
    kinds.apLogic[CHouseSprites::kSmoke] = "OwnSmoke";
    const LogicFunction fns[] = {&OwnAni, &OwnState, &OwnSmoke};
    for (int i = 0; i < 3; i++)
        m_Kel.GetLogicMgr()->AddLogic(fns[i], kinds.apLogic[order[i]], 0);
    CHouseSprites group(kinds);
    ASSERT_TRUE(group.Init(5));
    // Brands grow as sprites are made, so comparing each with the one before proves the order of
    // creation. Starting from 0 also checks that the first brand is a real one.
    DWORD dwLast = 0;
    for (int i = 0; i < 3; i++)
    {
        const int nKind = order[i];
        CSprite* s = m_Kel.GetDynamicMgr()->GetSpriteFromBrand(group.GetBrand(nKind));
        ASSERT_TRUE(s) << nKind;
        // Made in the table's order, with its logic, on its plot's point.
        EXPECT_LT(dwLast, s->GetBrand()) << nKind;
        dwLast = s->GetBrand();
        EXPECT_EQ(fns[i], s->GetLogic()->GetFunction()) << nKind;
        EXPECT_EQ(CHouseSprites::GetSpriteId(nKind), s->GetID()) << nKind;
        EXPECT_EQ(&s_nServed, s->GetLogic()->m_pData1) << nKind;
        EXPECT_EQ(40, s->GetX()) << nKind;
        // The smoke offset applies to a table's plot as well: 70 + 55 = 125.
        EXPECT_EQ(nKind == CHouseSprites::kSmoke ? 125 : 70, s->GetY()) << nKind;
    }
    EXPECT_EQ(163u, Live().size());
    // A kind the table gives no logic is never made.
    EXPECT_FALSE(group.AddJobSprite());
    EXPECT_EQ(0u, group.GetBrand(CHouseSprites::kJob));

    // A copy serves the same table; an index it does not serve makes nothing.
    CHouseSprites copy(group);
    EXPECT_TRUE(copy.Init(5));
    // 163 + 3: the copy made its own sprites. Had it taken over the brands of the group, its Init
    // would have removed those three and the total would still be 163.
    EXPECT_EQ(166u, Live().size());
    // Moving to an index that is not served drops the copy's three sprites and adds none, so the
    // total falls from 166 to 163. The group's own sprites stay until its Term.
    EXPECT_TRUE(copy.Init(4));
    EXPECT_EQ(0u, copy.GetBrand(CHouseSprites::kAni));
    EXPECT_EQ(163u, Live().size());
    group.Term();
    EXPECT_EQ(160u, Live().size());
}

TEST_F(HouseSpritesTest, TheAppealBadgeTakesItsNumberAlong)
{
    CHouseSprites& group = g_MapMgr.GetPlotAtIndex(1)->m_Sprites;
    CDynamicMgr* pMgr = m_Kel.GetDynamicMgr();
    CSprite* pBadge = pMgr->GetSpriteFromBrand(group.GetBrand(CHouseSprites::kAppeal));
    CSprite* pNumber = pMgr->AddSprite(5516, 0, 0, 112, "Number", 0);
    ASSERT_TRUE(pBadge && pNumber);
    // This link is how the removal finds the number: the second data pointer of the badge's logic.
    // It is stored as a CDynamic pointer, and the cast is needed because an untyped pointer keeps
    // no record of which base it came from.
    pBadge->GetLogic()->m_pData2 = static_cast<CDynamic*>(pNumber);
    // The price sprite serves as the control: it belongs to the same group and must survive the
    // badge's removal.
    CSprite* pPrice = pMgr->GetSpriteFromBrand(group.GetBrand(CHouseSprites::kPrice));

    EXPECT_TRUE(group.RemoveAppealSprite());
    EXPECT_TRUE(pBadge->IsFlagSet(OBJFLAG_REMOVE));
    EXPECT_TRUE(pNumber->IsFlagSet(OBJFLAG_REMOVE));
    EXPECT_FALSE(pPrice->IsFlagSet(OBJFLAG_REMOVE));
    EXPECT_EQ(0u, group.GetBrand(CHouseSprites::kAppeal));
    EXPECT_FALSE(group.RemoveAppealSprite());
    // Without a number the badge goes alone.
    EXPECT_TRUE(group.AddAppealSprite());
    EXPECT_TRUE(group.RemoveAppealSprite());
}

TEST_F(HouseSpritesTest, TheRecordIsTheIndexAndItsLoadAddsTheSprites)
{
    CHouseSprites& group = g_MapMgr.GetPlotAtIndex(7)->m_Sprites;
    unsigned char rec[4] = {};
    EXPECT_EQ(rec + 4, group.Save(rec));
    // The index is written as four bytes, lowest first, so plot 7 gives 7, 0, 0, 0.
    const unsigned char kWant[4] = {7, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(rec, kWant, 4));
    EXPECT_EQ(nullptr, group.Save(nullptr));
    EXPECT_EQ(nullptr, group.Load(nullptr));

    // The plot's record ends with it.
    std::vector<unsigned char> plot(MAPPLOT_RECORD_SIZE);
    EXPECT_EQ(plot.data() + plot.size(), g_MapMgr.GetPlotAtIndex(7)->Save(plot.data()));
    EXPECT_EQ(0, std::memcmp(plot.data() + plot.size() - 4, kWant, 4));

    CHouseSprites loaded;
    EXPECT_EQ(rec + 4, loaded.Load(rec));
    EXPECT_EQ(7, loaded.GetPlotIndex());
    // A second group on the same plot adds its twenty to the plot's own twenty. Its Term takes
    // back only what it made.
    EXPECT_EQ(40u, OfPlot(g_MapMgr.GetPlotAtIndex(7)).size());
    loaded.Term();
    EXPECT_EQ(20u, OfPlot(g_MapMgr.GetPlotAtIndex(7)).size());
}

TEST_F(HouseSpritesTest, ALoadedTownHasTwentyFreshSpritesPerPlot)
{
    std::vector<unsigned char> rec(MAPMGR_RECORD_SIZE);
    ASSERT_TRUE(g_MapMgr.Save(rec.data()));
    const DWORD dwOld = g_MapMgr.GetPlotAtIndex(0)->m_Sprites.GetBrand(CHouseSprites::kAni);
    ASSERT_TRUE(g_MapMgr.Load(rec.data()));
    // The load only marks the sprites of the replaced plots. The pass deletes them, after which
    // the old brand finds nothing.
    Pass();
    EXPECT_EQ(160u, Live().size());
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
        EXPECT_EQ(20u, OfPlot(g_MapMgr.GetPlotAtIndex(i)).size()) << i;
    EXPECT_FALSE(m_Kel.GetDynamicMgr()->GetSpriteFromBrand(dwOld));

    // A damaged record changes nothing.
    rec[0] = 99;
    EXPECT_FALSE(g_MapMgr.Load(rec.data()));
    Pass();
    // The refused load must neither mark old sprites nor add new ones, so the total is unchanged
    // even after a pass.
    EXPECT_EQ(160u, Live().size());
}

TEST_F(HouseSpritesTest, APlotLoadedOnItselfKeepsOneGroup)
{
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(5);
    std::vector<unsigned char> rec(MAPPLOT_RECORD_SIZE);
    ASSERT_TRUE(pPlot->Save(rec.data()));
    // The plot already has its sprites when its record is read back. Without replacing them it
    // would end up with 40.
    ASSERT_TRUE(pPlot->Load(rec.data(), 5, true));
    Pass();
    EXPECT_EQ(20u, OfPlot(pPlot).size());
    EXPECT_EQ(160u, Live().size());
}
