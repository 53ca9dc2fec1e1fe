// The sector grid, the attribute tiles and the area object manager.
#include "kel32/DynamicMgr.h"
#include "kel32/ObjMgr.h"
#include "kel32/Trop.h"
#include "kel32/libs/ThingMgr/ThingMgr.h"
#include "platform/PlatBytes.h"
#include "tests/kel32/KelTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Checks three users of positions in the world: a sector grid that files things by their point and
// finds them by rectangle, a tile that answers where its attribute changes, and an object manager
// that moves sprites between being parked and being active in the dynamic manager. The grid tests
// own their things in a vector and read results from counts and IsFiled. The object tests create
// sprites through Parked, activate around one point and deactivate around another, then look at
// the dynamic manager's count, the logic states and the recorded logic calls.
class CCountingMgr : public CThingMgr
{
public:
    std::vector<CThingPoint*> m_Taken;

protected:
    void TakeThing(CThingPoint* thing) override { m_Taken.push_back(thing); }
};

// Sets the position before the thing goes to Insert, which picks the sector from it. The grid
// files the pointer, so the vector must not grow while things are filed.
CThingPoint* At(std::vector<CThingPoint>& pool, size_t i, int x, int y)
{
    pool[i].m_nX = x;
    pool[i].m_nY = y;
    return &pool[i];
}

TEST(ThingMgr, GridSizeQueriesAndRemoval)
{
    // Declared before the grid, so the things outlive it.
    std::vector<CThingPoint> pool(4);
    CCountingMgr grid;
    ASSERT_TRUE(grid.Init(RECT{0, 0, 1024, 768}));
    EXPECT_EQ(64, grid.GetSectorWidth());
    EXPECT_EQ(64, grid.GetSectorHeight());
    // 1024 / 64 + 1 columns and 768 / 64 + 1 rows: the extra one takes things exactly on the far
    // edge, such as (1024, 768) in column 16, row 12.
    EXPECT_EQ(17, grid.GetNumColumns());
    EXPECT_EQ(13, grid.GetNumRows());

    ASSERT_TRUE(grid.Insert(At(pool, 0, 100, 100)));
    ASSERT_TRUE(grid.Insert(At(pool, 1, 200, 100)));
    ASSERT_TRUE(grid.Insert(At(pool, 2, 1024, 768)));
    // Outside the world a thing has no sector.
    EXPECT_FALSE(grid.Insert(At(pool, 3, 1025, 10)));
    EXPECT_FALSE(grid.Insert(At(pool, 3, -1, 10)));
    EXPECT_EQ(3, grid.GetCount());

    EXPECT_EQ(0, grid.GetThings(RECT{2000, 0, 3000, 100}, 0));
    EXPECT_TRUE(grid.m_Taken.empty());
    // Inclusive edges.
    EXPECT_EQ(2, grid.GetThings(RECT{100, 100, 200, 100}, 0));
    EXPECT_EQ(3, grid.GetCount());
    grid.m_Taken.clear();
    // With 1 as the last argument the things found also leave the grid. The rectangle may reach
    // past the world; the thing at x = 100 lies left of it and stays.
    EXPECT_EQ(2, grid.GetThings(RECT{150, 0, 5000, 5000}, 1));
    EXPECT_EQ(1, grid.GetCount());
    EXPECT_FALSE(pool[1].IsFiled());
    EXPECT_FALSE(pool[2].IsFiled());
    EXPECT_TRUE(pool[0].IsFiled());
    EXPECT_EQ(1, grid.RemoveAll());
    EXPECT_EQ(0, grid.GetCount());
    EXPECT_FALSE(pool[0].IsFiled());
}

TEST(ThingMgr, RefusesSectorsBelowOne)
{
    CCountingMgr grid;
    // The world is too small for the default division, which would make sectors less than one unit
    // wide.
    EXPECT_FALSE(grid.Init(RECT{0, 0, 9, 9}));
    EXPECT_FALSE(grid.Init(RECT{0, 0, 100, 100}, SIZE{0, 16}));
    std::vector<CThingPoint> pool(1);
    // A grid whose start was refused takes nothing in.
    EXPECT_FALSE(grid.Insert(At(pool, 0, 1, 1)));
}

TEST(ThingMgr, IteratorSkipsEmptySectorsAndThingsOutsideTheQuery)
{
    std::vector<CThingPoint> pool(4);
    CCountingMgr grid;
    ASSERT_TRUE(grid.Init(RECT{0, 0, 255, 255}, SIZE{64, 64}));
    grid.Insert(At(pool, 0, 200, 10));  // sector (3, 0), outside the query
    grid.Insert(At(pool, 1, 130, 130)); // sector (2, 2)
    grid.Insert(At(pool, 2, 140, 135)); // same sector
    grid.Insert(At(pool, 3, 250, 250)); // outside the query
    CThingIterator it;
    std::vector<CThingPoint*> seen;
    // The 1 takes each thing out as it is returned, so Next has to carry on although the current
    // thing has just left its sector. Two of the four remain.
    for (CThingPoint* t = it.First(&grid, RECT{0, 100, 180, 200}, 1); t; t = it.Next())
        seen.push_back(t);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(2, grid.GetCount());
    EXPECT_FALSE(pool[1].IsFiled());
    EXPECT_TRUE(pool[0].IsFiled());
    EXPECT_EQ(nullptr, it.First(&grid, RECT{300, 300, 400, 400}, 0));
}

TEST(DoubleTrop, AttributesAndBorders)
{
    unsigned char rec[40] = {};
    // The results below show 7 as the attribute outside and 9 inside a rectangle from (8, 8) to
    // (23, 23), both corners included.
    const uint32_t words[] = {2, 0, 32, 32, 7, 9, 8, 8, 23, 23};
    for (int i = 0; i < 10; ++i)
        plat::SetLe32(rec + 4 * i, words[i]);
    CDoubleTrop trop;
    ASSERT_TRUE(trop.Init(rec));
    EXPECT_EQ(9u, trop.GetAttrib(8, 8));
    EXPECT_EQ(7u, trop.GetAttrib(7, 8));
    // The border is the first position with the other attribute in the direction of search. Going
    // left from x = 30 that is 23 with 9; from 10, already inside, it is 7 with 7. Row 30 runs
    // below the rectangle, so nothing changes along it.
    struct Case
    {
        int which, x, y;
        BOOL found;
        int border;
        DWORD attr;
    } cases[] = {
        {0, 30, 10, TRUE, 23, 9}, {0, 10, 10, TRUE, 7, 7}, {0, 10, 30, FALSE, 0, 0},
        {1, 10, 10, TRUE, 24, 7}, {1, 2, 10, TRUE, 8, 9},  {2, 10, 30, TRUE, 23, 9},
        {3, 10, 10, TRUE, 24, 7}, {3, 10, 2, TRUE, 8, 9},
    };
    for (const Case& c : cases)
    {
        int border = 0;
        DWORD attr = 0;
        BOOL found = c.which == 0   ? trop.GetLeftBorder(c.x, c.y, &border, &attr)
                     : c.which == 1 ? trop.GetRightBorder(c.x, c.y, &border, &attr)
                     : c.which == 2 ? trop.GetTopBorder(c.x, c.y, &border, &attr)
                                    : trop.GetBottomBorder(c.x, c.y, &border, &attr);
        EXPECT_EQ(c.found, found) << c.which << " " << c.x << "," << c.y;
        // The outputs count only when a border was found.
        if (found)
        {
            EXPECT_EQ(c.border, border) << c.which << " " << c.x << "," << c.y;
            EXPECT_EQ(c.attr, attr) << c.which << " " << c.x << "," << c.y;
        }
    }
    int border = 0;
    EXPECT_TRUE(trop.GetLeftTargetBorder(30, 10, 9, &border));
    EXPECT_EQ(23, border);
    // The first border to the left leads into 9, not 7, so the answer is no, although 7 comes
    // again further on at x = 7.
    EXPECT_FALSE(trop.GetLeftTargetBorder(30, 10, 7, &border));
}

// ---------------------------------------------------------------------------

int ParkLogic(CDynamic* obj)
{
    keltest::Record(obj);
    CLogic* logic = obj->GetLogic();
    if (logic->GetState() == LOGICSTATE_PARK && logic->m_aData[0] == 31)
        logic->SetState(31);
    return 0;
}

class SuperObjMgrTest : public keltest::KelFixture
{
protected:
    void SetUp() override
    {
        KelFixture::SetUp();
        m_logics->AddLogic(&ParkLogic, "ParkLogic", 0);
        RECT bounds = {0, 0, 4999, 4999};
        // An activation size reaches half its extent to each side of the point: 1600 by 1200 gives
        // 800 and 600, and 768 by 576, used for group 3, gives 384 and 288.
        SIZE s[6] = {{500, 250}, {1000, 1000}, {250, 125}, {1600, 1200}, {2560, 1920}, {768, 576}};
        ASSERT_TRUE(m_objs.Init(m_mgr, &bounds, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]));
    }
    void TearDown() override
    {
        // Parked objects are dropped while the engine still exists; the base fixture ends it last.
        m_objs.RemoveObjects();
        m_objs.Term();
        KelFixture::TearDown();
    }
    // Makes a sprite that starts out parked. The flags are set before AddObject so that the
    // manager files it with its group known; from then on the manager holds the sprite.
    CSprite* Parked(DWORD id, int x, int y, DWORD flags = 0)
    {
        CSprite* s = new CSprite(m_kel, id, 0);
        EXPECT_TRUE(s->Init(x, y, 0, m_logics->GetLogic("ParkLogic")));
        s->SetFlag(OBJFLAG_WORLD | flags);
        EXPECT_TRUE(m_objs.AddObject(s));
        return s;
    }

    CSuperObjMgr m_objs;
};

TEST_F(SuperObjMgrTest, ActivatesNearAndParksFar)
{
    CSprite* a = Parked(1, 1000, 1000);
    CSprite* small = Parked(2, 900, 500, OBJFLAG_GROUP3);
    CSprite* normal = Parked(3, 900, 500);
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
    EXPECT_EQ(2, m_objs.ActivateObjects(500, 500)); // group 3: 400 > 384
    // The manager remembers the last activation point and does nothing when it is given again;
    // parking objects does not clear that memory.
    EXPECT_EQ(0, m_objs.ActivateObjects(500, 500));
    EXPECT_TRUE(m_mgr->IsDynamicActive(a->GetBrand()));
    EXPECT_TRUE(m_mgr->IsDynamicActive(normal->GetBrand()));
    EXPECT_FALSE(m_mgr->IsDynamicActive(small->GetBrand()));
    // A parked object is not counted among the dynamics but can still be found by its brand.
    EXPECT_TRUE(m_mgr->ExistDynamic(small->GetBrand()));

    EXPECT_EQ(2, m_objs.DeactivateObjects(3000, 3000));
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
    EXPECT_TRUE(m_mgr->ExistDynamic(a->GetBrand()));
    // From (900, 500) the first sprite is 100 and 500 away, within 800 and 600, and the other two
    // are on the point itself.
    EXPECT_EQ(3, m_objs.ActivateObjects(900, 500));
    m_objs.DeactivateObjects(3000, 3000);
    // After Reset the same point activates again.
    EXPECT_EQ(0, m_objs.ActivateObjects(900, 500));
    m_objs.Reset();
    EXPECT_EQ(3, m_objs.ActivateObjects(900, 500));
}

TEST_F(SuperObjMgrTest, DeleteOutsideAndParkNotifications)
{
    CSprite* gone = Parked(1, 100, 100, OBJFLAG_DELETEOUTSIDE | OBJFLAG_REMOVENOTIFY);
    CSprite* keeps31 = Parked(2, 120, 100, OBJFLAG_PARKNOTIFY);
    CSprite* restores = Parked(3, 140, 100, OBJFLAG_PARKNOTIFY);
    keeps31->GetLogic()->m_aData[0] = 31;
    // Kept now, because the sprite is deleted when it is parked and must not be touched
    // afterwards.
    DWORD goneBrand = gone->GetBrand();
    ASSERT_EQ(3, m_objs.ActivateObjects(100, 100));
    keeps31->GetLogic()->SetState(LOGICSTATE_SHOW);
    restores->GetLogic()->SetState(LOGICSTATE_SHOW);
    // Drops the calls made so far, so that the trace holds those of the parking alone.
    keltest::Trace().clear();
    // The deleted sprite is included in the count.
    EXPECT_EQ(3, m_objs.DeactivateObjects(4000, 4000));
    EXPECT_FALSE(m_mgr->ExistDynamic(goneBrand));
    EXPECT_EQ(31u, keeps31->GetLogic()->GetState());
    // The logic did not choose a new state during the call, so it is back in the one set before
    // parking.
    EXPECT_EQ(15u, restores->GetLogic()->GetState());
    std::vector<keltest::Call> want = {
        {3, LOGICSTATE_PARK, 0}, {2, LOGICSTATE_PARK, 0}, {1, LOGICSTATE_REMOVE, 0}};
    EXPECT_EQ(want, keltest::Trace());
}

TEST_F(SuperObjMgrTest, AlwaysActiveWalkAndRemoval)
{
    Parked(1, 4000, 4000, OBJFLAG_ALWAYSACTIVE);
    Parked(2, 10, 10);
    Parked(3, 20, 10, OBJFLAG_GROUP2);
    std::vector<DWORD> ids;
    for (CDynamic* d = m_objs.GetFirstDynamic(); d; d = m_objs.GetNextDynamic())
        ids.push_back(d->GetID());
    // The walk goes through the ungrouped sprites first, the one near the origin ahead of the far
    // one, and then through group 2.
    EXPECT_EQ((std::vector<DWORD>{2, 1, 3}), ids);
    EXPECT_EQ(1, m_objs.ActivateAlwaysObjects());
    EXPECT_EQ(1, m_mgr->GetNumDynamics());
    // An always-active object is never parked.
    EXPECT_EQ(0, m_objs.DeactivateObjects(100, 100));
    // Removes the two parked sprites; the active one belongs to the dynamic manager by now and
    // stays there.
    EXPECT_EQ(2, m_objs.RemoveObjects());
    EXPECT_EQ(0, m_objs.ActivateAllObjects());
    EXPECT_EQ(1, m_mgr->GetNumDynamics());
}

} // namespace
