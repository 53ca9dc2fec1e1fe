// Moving objects through the main plane's attributes: the platform rules
// and the top-down rules.
#include "kel32/DynamicMgr.h"
#include "kel32/Plane.h"
#include "kel32/WorldMgr.h"
#include "tests/kel32/KelTestUtil.h"
#include "tests/kel32/WorldWriter.h"

#include <gtest/gtest.h>

namespace
{

// Trop i holds attribute i over its whole tile.
std::vector<keltest::TropSpec> AttributeTrops()
{
    std::vector<keltest::TropSpec> trops;
    // A map cell holds the index of a trop, so giving trop a the attribute a lets LoadPlatforms
    // write attribute names straight into the map. The trops must stay in this order without gaps.
    for (unsigned a = 0; a <= TROPATTR_FLOORMARK; ++a)
    {
        keltest::TropSpec t;
        t.inner = a;
        trops.push_back(t);
    }
    return trops;
}

// Each test loads the small level if it needs one, puts sprites at chosen pixels with Mover and
// makes moves whose end positions follow from the tile edges.
class WorldMoveTest : public keltest::KelFixture
{
protected:
    // 16 x 6 tiles of 16 pixels: a floor (row 5), a wall at column 0, a
    // thick wall at columns 10-13 (rows 2-4), a platform at columns 5-6
    // (row 3), a ceiling block at column 2 (row 1), a floor mark at column 8
    // of row 5.
    void LoadPlatforms(unsigned worldFlags = 0)
    {
        keltest::WorldSpec w;
        keltest::PlaneSpec p;
        p.flags = PLANEFLAG_MAIN;
        p.wide = 16;
        p.high = 6;
        p.map.assign(16 * 6, TROPATTR_EMPTY);
        // Cells are stored row by row, 16 to a row: the floor mark at column 8, row 5 is cell 88.
        auto set = [&](int c, int r, unsigned a) { p.map[r * 16 + c] = a; };
        for (int c = 0; c < 16; ++c)
            set(c, 5, TROPATTR_SOLID);
        for (int r = 0; r < 5; ++r)
            set(0, r, TROPATTR_SOLID);
        for (int c = 10; c <= 13; ++c)
            for (int r = 2; r <= 4; ++r)
                set(c, r, TROPATTR_SOLID);
        set(5, 3, TROPATTR_PLATFORM);
        set(6, 3, TROPATTR_PLATFORM);
        set(2, 1, TROPATTR_SOLID);
        set(8, 5, TROPATTR_FLOORMARK);
        w.flags = worldFlags;
        w.planes = {p};
        w.trops = AttributeTrops();
        std::vector<unsigned char> f = keltest::WriteWorld(w);
        ASSERT_TRUE(World()->Load(f.data(), (DWORD)f.size()));
    }
    CWorldMgr* World() { return m_kel->GetWorldMgr(); }
    // Puts a sprite whose position is the top left corner of its w x h box. The rectangle has
    // inclusive edges, hence w - 1 and h - 1: at x 20 the default box covers columns 20 to 27.
    CSprite* Mover(int x, int y, int state, int w = 8, int h = 16)
    {
        CSprite* s = m_mgr->AddSprite(1, x, y, 0, "TraceLogic", 0);
        s->SetBumpRect(RECT{0, 0, w - 1, h - 1});
        s->SetMoveResX(4);
        s->SetMoveResY(4);
        s->SetMoveState(state);
        return s;
    }
};

TEST_F(WorldMoveTest, FallingObjectsLandOnFloorsAndPlatforms)
{
    LoadPlatforms();
    // The floor's top edge is at y 80 (row 5 of 16 pixels), so a box 16 high comes to rest at 80 -
    // 16 = 64 although 70 was asked for.
    CSprite* a = Mover(20, 40, MOVESTATE_FALL);
    DWORD r = World()->MoveObjectEx(a, 20, 70, 0);
    EXPECT_EQ(64, a->GetY());
    EXPECT_EQ(MOVESTATE_WALK, a->GetMoveState());
    EXPECT_TRUE(r & MOVERESULT_LANDED);
    EXPECT_TRUE(r & MOVERESULT_COLLISION);

    // Columns 85 to 92 lie over platform tile 5, whose top is at y 48. The feet start above it, at
    // 35, and would end below it, at 55, so the sprite rests at 48 - 16 = 32.
    CSprite* b = Mover(85, 20, MOVESTATE_FALL);
    World()->MoveObjectEx(b, 85, 40, 0);
    EXPECT_EQ(32, b->GetY());
    EXPECT_EQ(MOVESTATE_WALK, b->GetMoveState());
}

TEST_F(WorldMoveTest, JumpsBumpHeadsOnSolidAndPassPlatforms)
{
    LoadPlatforms();
    // The block above covers y 16 to 31. The head stops right below it at 32, and the jump turns
    // into a fall.
    CSprite* a = Mover(36, 40, MOVESTATE_JUMP);
    DWORD r = World()->MoveObjectEx(a, 36, 20, 0);
    EXPECT_EQ(32, a->GetY());
    EXPECT_EQ(MOVESTATE_FALL, a->GetMoveState());
    EXPECT_TRUE(r & MOVERESULT_HEAD);
    EXPECT_TRUE(r & MOVERESULT_COLLISION);

    // The same kind of upward move through a platform: the head ends at y 50, inside platform row
    // 3 (48 to 63), and neither position nor state is changed by it.
    CSprite* b = Mover(85, 70, MOVESTATE_JUMP);
    r = World()->MoveObjectEx(b, 85, 50, 0);
    EXPECT_EQ(50, b->GetY());
    EXPECT_EQ(MOVESTATE_JUMP, b->GetMoveState());
    EXPECT_FALSE(r & MOVERESULT_COLLISION);
}

TEST_F(WorldMoveTest, WalkingOffALedgeAndIntoAWall)
{
    LoadPlatforms();
    // The platform ends at x 111. At 108 the box still has 4 columns over it; 112 is the first
    // position with none, and there walking turns into falling.
    CSprite* a = Mover(100, 32, MOVESTATE_WALK);
    World()->MoveObjectEx(a, 108, 32, 0);
    EXPECT_EQ(MOVESTATE_WALK, a->GetMoveState());
    World()->MoveObjectEx(a, 112, 32, 0);
    EXPECT_EQ(112, a->GetX());
    EXPECT_EQ(MOVESTATE_FALL, a->GetMoveState());

    // The wall is 4 pixels away, yet the object does not move at all.
    CSprite* b = Mover(20, 64, MOVESTATE_WALK);
    DWORD r = World()->MoveObjectEx(b, 10, 64, 0);
    EXPECT_EQ(20, b->GetX());
    // Compared as a whole, so the result must carry these four bits and no others.
    EXPECT_EQ(MOVERESULT_BLOCKED | MOVERESULT_LEFT | MOVERESULT_COLLISION | MOVERESULT_NOMOVE, r);
}

TEST_F(WorldMoveTest, LongMovesStepAndStopAtTheFirstCollision)
{
    LoadPlatforms();
    // The target at 240 is free floor behind the thick wall (x 160 to 223), so a look at the end
    // position alone would miss the wall. The box could stand at 152 at most; it stays at 148
    // because a blocked step is dropped whole, not shortened.
    CSprite* a = Mover(20, 64, MOVESTATE_WALK);
    DWORD r = World()->MoveObject(a, 240, 64, 0);
    EXPECT_EQ(148, a->GetX());
    EXPECT_TRUE(r & MOVERESULT_BLOCKED);
    CSprite* b = Mover(20, 64, MOVESTATE_WALK);
    World()->MoveObject(b, 140, 64, 0);
    EXPECT_EQ(140, b->GetX());
    // Landing on the floor mark marks the object.
    CSprite* c = Mover(130, 40, MOVESTATE_FALL);
    r = World()->MoveObjectEx(c, 130, 66, 0);
    EXPECT_TRUE(c->IsFlagSet(OBJFLAG_FLOORMARK));
    EXPECT_TRUE(r & MOVERESULT_FLOORMARK);
}

TEST_F(WorldMoveTest, TopDownBlocksInFourDirectionsAndBumps)
{
    LoadPlatforms(WORLDFLAG_TOPDOWN);
    CSprite* a = Mover(40, 40, MOVESTATE_WALK, 8, 8);
    DWORD r = World()->MoveObjectEx(a, 40, 20, 0);
    EXPECT_EQ(32, a->GetY()); // the ceiling block ends at row 31
    EXPECT_TRUE(r & MOVERESULT_HEAD);

    // Platforms block unless the mover passes them.
    CSprite* b = Mover(84, 30, MOVESTATE_WALK, 8, 8);
    World()->MoveObjectEx(b, 84, 44, 0);
    EXPECT_EQ(40, b->GetY());
    b->SetY(30);
    b->SetFlag(OBJFLAG_PASSPLATFORMS);
    World()->MoveObjectEx(b, 84, 44, 0);
    EXPECT_EQ(44, b->GetY());

    // At x 40 the mover would cover 40 to 47 and overlap the other sprite, which starts at 46.
    // Both carry the bump flag and the mover's bump types include the other's hit type 2, so the
    // mover stays at 20 and reports a bump to the east.
    CSprite* m = Mover(20, 64, MOVESTATE_WALK, 8, 8);
    CSprite* o = Mover(46, 64, MOVESTATE_WALK, 8, 8);
    m->SetFlag(OBJFLAG_TOPDOWNBUMP);
    o->SetFlag(OBJFLAG_TOPDOWNBUMP);
    m->SetBumpTypeFlags(2);
    o->SetHitType(2);
    r = World()->MoveObjectEx(m, 40, 64, 0);
    EXPECT_EQ(20, m->GetX());
    EXPECT_TRUE(r & MOVERESULT_BUMP);
    EXPECT_TRUE(r & MOVERESULT_BUMPEAST);
}

TEST_F(WorldMoveTest, WithoutAMainPlaneNothingIsSolid)
{
    // No world is loaded here: there is no ground to be found, attributes read as 0 and a sideways
    // move reaches its target.
    CSprite* a = Mover(20, 40, MOVESTATE_WALK);
    EXPECT_FALSE(World()->MoveObjectToGround(a));
    EXPECT_EQ(0u, World()->GetTropAttribFromCoord(20, 40));
    // A move resolution below 1 still ends every edge scan.
    a->SetMoveResX(0);
    a->SetMoveResY(-3);
    World()->MoveObjectEx(a, 30, 40, 0);
    EXPECT_EQ(30, a->GetX());
}

} // namespace
