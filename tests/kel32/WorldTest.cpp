// World files, planes (geometry, drawing, objects) and attributes.
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/ObjMgr.h"
#include "kel32/Plane.h"
#include "kel32/Trop.h"
#include "kel32/WorldMgr.h"
#include "tests/kel32/ImageTestUtil.h"
#include "tests/kel32/WorldWriter.h"

#include <gtest/gtest.h>

namespace
{

using keltest::ObjectSpec;
using keltest::PlaneSpec;
using keltest::TropSpec;
using keltest::WorldSpec;
using keltest::WriteWorld;

// Two planes (a half-speed back plane, the main plane with two trops) and
// one object record on the main plane.
WorldSpec TwoPlanes()
{
    WorldSpec w;
    w.name = "Meadow";
    w.worldValue = 77;
    w.startX = 40;
    w.startY = 20;
    PlaneSpec back;
    back.name = "Back";
    // Half speed on both axes: with the world's start at 40, this plane begins at 20.
    back.percentX = back.percentY = 50;
    back.z = -5;
    PlaneSpec main;
    main.name = "Main";
    main.flags = PLANEFLAG_MAIN;
    main.wide = 8;
    main.high = 4;
    // An 8 x 4 map of trop 0. The first row then gets one cell of each special kind: trop 1, the
    // fill value and an index past the two trops.
    main.map.assign(32, 0);
    main.map[1] = 1;
    main.map[2] = PLANETILE_FILL;
    main.map[3] = 7; // no such trop
    main.z = 5;
    ObjectSpec obj;
    obj.id = 42;
    obj.x = 20;
    obj.y = 20;
    obj.logic = "NoLogic";
    obj.name = "crate";
    ObjectSpec outside = obj;
    outside.id = 43;
    outside.x = 128; // the plane's width: skipped
    // The skipped record comes first, so the loader has to step over it correctly to reach the
    // crate.
    main.objects = {outside, obj};
    w.planes = {back, main};
    TropSpec solid;
    solid.inner = TROPATTR_SOLID;
    // The rectangle is left, top, right, bottom. With its top at 8, the upper half of the tile has
    // the outer attribute 0 and only rows 8 to 15 are solid.
    solid.rect[1] = 8;
    TropSpec ladder;
    ladder.inner = TROPATTR_LADDER;
    w.trops = {solid, ladder};
    return w;
}

// Adds shortcuts for the world manager and for loading a file held in memory to the image fixture.
class WorldTest : public keltest::ImageFixture
{
protected:
    CWorldMgr* World() { return m_kel->GetWorldMgr(); }
    BOOL Load(const std::vector<unsigned char>& f)
    {
        return World()->Load(f.data(), (DWORD)f.size());
    }
};

TEST_F(WorldTest, LoadsPlainAndCompressedFiles)
{
    // Both forms of the file have to give the same world, so all checks run twice.
    for (bool compressed : {false, true})
    {
        // Active world objects stay with the object manager across loads.
        m_kel->GetDynamicMgr()->RemoveAll();
        ASSERT_TRUE(Load(WriteWorld(TwoPlanes(), compressed))) << compressed;
        CWorldMgr* w = World();
        EXPECT_STREQ("Meadow", w->GetName());
        EXPECT_EQ(77, w->GetWorldValue());
        ASSERT_EQ(2, w->GetNumPlanes());
        EXPECT_EQ(1, w->GetMainPlaneIndex());
        EXPECT_EQ(2, w->GetNumTrops());
        CPlane* main = w->GetMainPlane();
        EXPECT_EQ(128, main->GetWidth());
        EXPECT_EQ(40, main->GetPositionX());
        EXPECT_EQ(20, w->GetPlane(0)->GetPositionX());
        // Names are compared without regard to case.
        EXPECT_EQ(w->GetPlane(0), w->FindPlane("bACK"));
        // The object outside the plane was skipped; the other waits parked.
        ASSERT_NE(nullptr, main->GetObjMgr());
        CDynamic* parked = main->GetObjMgr()->GetFirstDynamic();
        ASSERT_NE(nullptr, parked);
        EXPECT_EQ(42u, parked->GetID());
        EXPECT_EQ("crate", parked->GetName());
        EXPECT_EQ(nullptr, main->GetObjMgr()->GetNextDynamic());
        // Activation hands the parked object to the dynamic manager: its count rises from 0 to 1,
        // and the pointer taken above still refers to the same object, now flagged as belonging to
        // the world.
        EXPECT_EQ(1, main->ActivateObjects());
        EXPECT_EQ(1, m_kel->GetDynamicMgr()->GetNumDynamics());
        EXPECT_TRUE(parked->IsFlagSet(OBJFLAG_WORLD));
    }
}

TEST_F(WorldTest, EveryPlanesParkedObjectsAreFreed)
{
    // Objects parked on the back plane too, with and without a main plane;
    // freed by the manager's FreeAll or by unloading the world directly.
    for (bool withMain : {true, false})
        for (bool freeAll : {true, false})
        {
            WorldSpec layout = TwoPlanes();
            ObjectSpec back = layout.planes[1].objects[1];
            back.id = 50;
            back.x = back.y = 8;
            // Each plane ends up with one parked object: this one at 8,8 and, on the main plane,
            // the crate, whose neighbour in the list lies outside and is skipped.
            layout.planes[0].objects = {back};
            if (!withMain)
                layout.planes[1].flags = 0;
            ASSERT_TRUE(Load(WriteWorld(layout)));
            CWorldMgr* w = World();
            ASSERT_EQ(withMain, w->GetMainPlane() != nullptr);
            ASSERT_EQ(1, w->GetPlane(0)->GetObjMgr()->GetNumParked());
            ASSERT_EQ(1, w->GetPlane(1)->GetObjMgr()->GetNumParked());
            if (freeAll)
            {
                // Must empty the parked lists of both planes, whether or not one of them is main.
                // The Unload that follows then finds nothing left to free twice.
                m_kel->GetDynamicMgr()->FreeAll();
                EXPECT_EQ(0, w->GetPlane(0)->GetObjMgr()->GetNumParked());
                EXPECT_EQ(0, w->GetPlane(1)->GetObjMgr()->GetNumParked());
            }
            w->Unload(); // a leak or a stale grid shows under the sanitizers
            EXPECT_EQ(0, m_kel->GetDynamicMgr()->GetNumDynamics());
        }
}

TEST_F(WorldTest, AttributesComeFromTheMainPlanesTrops)
{
    ASSERT_TRUE(Load(WriteWorld(TwoPlanes())));
    CWorldMgr* w = World();
    EXPECT_EQ(TROPATTR_EMPTY, w->GetTropAttribFromCoord(3, 3)); // trop 0 above its rect
    EXPECT_EQ(TROPATTR_SOLID, w->GetTropAttribFromCoord(3, 8));
    EXPECT_EQ(TROPATTR_LADDER, w->GetTropAttribFromCoord(16, 0));   // cell 1: trop 1
    EXPECT_EQ(0u, w->GetTropAttribFromCoord(33, 9));                // fill cell
    EXPECT_EQ(0u, w->GetTropAttribFromCoord(50, 9));                // trop 7 not loaded
    EXPECT_EQ(TROPATTR_SOLID, w->GetTropAttribFromCoord(-100, 12)); // clamped to column 0
    int left = 0, right = 0;
    // The point lies in cell 1, whose ladder rectangle spans the whole tile, so the borders come
    // back in world pixels as 16 and 31, both inclusive.
    EXPECT_TRUE(w->GetTropLeftRightBorderFromCoord(20, 3, &left, &right));
    EXPECT_EQ(16, left);
    EXPECT_EQ(31, right);
    // The planes stay loaded, but attribute queries now read 0 and coordinates are left as they
    // were, with FALSE as the answer.
    w->ClearMainPlane();
    EXPECT_EQ(0u, w->GetTropAttribFromCoord(3, 8));
    int x = 5, y = 6;
    EXPECT_FALSE(w->WorldToLocal(&x, &y));
    EXPECT_EQ(5, x);
}

TEST_F(WorldTest, RefusesDamagedFiles)
{
    std::vector<unsigned char> good = WriteWorld(TwoPlanes());
    // Takes the file by value, so a caller can damage its own copy and the good bytes stay intact.
    // The text names the failing case.
    auto refused = [&](std::vector<unsigned char> f, const char* what)
    { EXPECT_FALSE(Load(f)) << what; };
    std::vector<unsigned char> f = good;
    plat::SetLe32(f.data(), 1525);
    refused(f, "header size 1525");
    f = WriteWorld(TwoPlanes(), true);
    // Offset 744 holds the length of the data before compression. One more than the stream really
    // yields must be noticed after inflating.
    plat::SetLe32(f.data() + 744, plat::GetLe32(f.data() + 744) + 1);
    refused(f, "inflated size differs");
    WorldSpec w = TwoPlanes();
    w.trops[1].type = 1;
    refused(WriteWorld(w), "trop type 1");
    w = TwoPlanes();
    // Planes find their cells by shifting, so a tile side has to be a power of two; 24 is not.
    w.planes[1].tileW = 24;
    refused(WriteWorld(w), "tile width 24");
    w = TwoPlanes();
    w.planes[0].tileH = 0;
    refused(WriteWorld(w), "tile height 0");
    w = TwoPlanes();
    w.planes[0].wide = 0x10000;
    w.planes[0].high = 0x10000;
    w.planes[0].map.clear();
    f = WriteWorld(TwoPlanes());
    // A map larger than the file holds.
    plat::SetLe32(f.data() + 1524 + 96, 0x4000);
    plat::SetLe32(f.data() + 1524 + 100, 0x100);
    refused(f, "map past the end");
    f = good;
    // Overwrites the record from the name at 16 up to the first number at 88, so no zero ends the
    // name inside its field.
    std::memset(f.data() + 1524 + 16, 'A', 72);
    refused(f, "plane name without its zero");
    w = TwoPlanes();
    w.planes[0].sets = std::string(128, 'S');
    w.planes[0].numSets = 1;
    refused(WriteWorld(w), "set name of 128");
    // Every shorter copy is refused, never read past.
    for (size_t n = 0; n < good.size(); n += 37)
        refused(std::vector<unsigned char>(good.begin(), good.begin() + n), "short file");
    // The undamaged file still loads, so the refusals before it left the manager usable.
    EXPECT_TRUE(Load(good));
}

TEST_F(WorldTest, PlanesAreRemovedReorderedAndFound)
{
    ASSERT_TRUE(Load(WriteWorld(TwoPlanes())));
    CWorldMgr* w = World();
    CPlane* main = w->GetMainPlane();
    // The order is now Back, Main, Front. Moving 1 to 2 gives Back, Front, Main; moving 0 to 2
    // then gives Front, Main, Back. The main index follows the plane, not the slot: 2, then 1.
    ASSERT_NE(nullptr, w->AddPlane(2, 2, 16, 16, 100, 100, "Front"));
    EXPECT_TRUE(w->ReorderPlane(1, 2));
    EXPECT_EQ(2, w->GetMainPlaneIndex());
    EXPECT_TRUE(w->ReorderPlane(0, 2));
    EXPECT_EQ(1, w->GetMainPlaneIndex());
    EXPECT_EQ(main, w->GetPlane(1));
    // With three planes the last valid index is 2.
    EXPECT_FALSE(w->ReorderPlane(0, 3));
    // Removing the main plane passes the role on: Front and Back remain, and Back, now in slot 1,
    // becomes main and gets the flag. Only when the last plane goes is there no main plane, and a
    // further removal is refused.
    EXPECT_TRUE(w->RemovePlane(1));
    EXPECT_STREQ("Back", w->GetMainPlane()->GetName());
    EXPECT_TRUE(w->GetMainPlane()->IsMain());
    EXPECT_TRUE(w->RemovePlane(0));
    EXPECT_TRUE(w->RemovePlane(0));
    EXPECT_EQ(nullptr, w->GetMainPlane());
    EXPECT_FALSE(w->RemovePlane(0));
}

TEST_F(WorldTest, PlanePositions)
{
    RECT view = {0, 0, 639, 479};
    CPlane plane(m_kel.get(), 0, PLANEFLAG_MAIN);
    // 64 x 16 tiles of 32 x 16 pixels: a plane 2048 wide under a view 640 wide. The shifts are the
    // base-2 logarithms of the tile sides, 5 and 4.
    ASSERT_TRUE(plane.Init(64, 16, 32, 16, 100, 100, &view, "p"));
    EXPECT_EQ(5, plane.GetColumnShift());
    EXPECT_EQ(4, plane.GetRowShift());
    // A position is the centre of the view, so the left edge would be 2000 - 320 = 1680. That
    // would show pixels past 2047, so the edge is held at 2048 - 640 = 1408.
    plane.SetPosition(2000, 0);
    EXPECT_EQ(1408, plane.GetMapRect().left);
    EXPECT_EQ(2047, plane.GetMapRect().right);
    // Here the left edge would be 100 - 320 = -220 and is held at 0.
    plane.SetPosition(100, 0);
    EXPECT_EQ(0, plane.GetMapRect().left);
    EXPECT_EQ(639, plane.GetMapRect().right);
    plane.SetFlag(PLANEFLAG_WRAPX);
    // Wrapping folds the position itself: 2100 - 2048 = 52. The left edge, 52 - 320 = -268, moves
    // up one width to 1780. The right edge is left plus 639 and may pass the plane's width.
    plane.SetPosition(2100, 0);
    EXPECT_EQ(52, plane.GetPositionX());
    EXPECT_EQ(1780, plane.GetMapRect().left);
    EXPECT_EQ(2419, plane.GetMapRect().right);
    int x = 10, y = 0;
    // World x 10 lies left of the map edge at 1780, so it is taken one width further on and
    // appears at view x 278.
    plane.WorldToLocal(&x, &y);
    EXPECT_EQ(10 + 2048 - 1780, x);
    // Hundreds of widths below zero: the folding must still end within 0 to 2047, which adding a
    // single width would not do.
    plane.SetPosition(-1000000, 0);
    EXPECT_GE(plane.GetPositionX(), 0);
    EXPECT_LT(plane.GetPositionX(), 2048);

    // A plane with a factor of 50 percent stands at half of the position it is given.
    CPlane back(m_kel.get(), 1, 0);
    ASSERT_TRUE(back.Init(64, 64, 32, 32, 50, 50, &view, "b"));
    back.SetPosition(400, 0);
    EXPECT_EQ(200, back.GetPositionX());
}

// ---------------------------------------------------------------------------
// Drawing onto the 64 x 48 test page.

class PlaneDrawTest : public keltest::ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        CImageMgr* images = m_kel->GetImageMgr();
        CImage* pic = images->AddImage(16, 16, "TILES", 0, 0);
        CImage* green = images->AddImage(16, 16, "TILES", 1, 0);
        ASSERT_TRUE(pic && green);
        // The colour of each pixel depends on its column and row in the tile, so a pixel read from
        // the page tells which tile pixel was drawn there.
        Paint(pic, [](int c, int r) { return keltest::PicColour(c, r); });
        Paint(green, [](int, int) { return 0x00FF00u; });
    }
    // Builds a plane of 8 x 4 tiles, 128 x 64 pixels, and fills it with image 0. Cells 1 to 3 of
    // the top row become a fill cell, an empty cell and image 1, so one drawn row shows each kind.
    void Make(DWORD flags, int percent = 100)
    {
        RECT view = {0, 0, kW - 1, kH - 1};
        m_plane = std::make_unique<CPlane>(m_kel.get(), 0, flags);
        ASSERT_TRUE(m_plane->Init(8, 4, 16, 16, percent, percent, &view, "draw"));
        ASSERT_TRUE(m_plane->SetImageSet(0, "TILES"));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 8; ++c)
                m_plane->SetValue(c, r, 0);
        m_plane->SetValue(1, 0, PLANETILE_FILL);
        m_plane->SetValue(2, 0, PLANETILE_EMPTY);
        m_plane->SetValue(3, 0, 1);
        m_plane->SetFillColor(0xFF0000FF);
    }
    std::unique_ptr<CPlane> m_plane;
};

TEST_F(PlaneDrawTest, EdgeTilesFillAndEmptyCells)
{
    Make(PLANEFLAG_MAIN);
    // A background that no tile contains, so pixels the plane leaves alone can be recognised.
    FillPage(0x123456);
    // The view is 64 x 48, so the left edge is 40 - 32 and the top 24 - 24. Page x is map x - 8:
    // the fill cell covers 8 to 23, the empty cell 24 to 39 and image 1 40 to 55.
    m_plane->SetPosition(40, 24); // map left 8, top 0
    ASSERT_EQ(8, m_plane->GetMapRect().left);
    m_plane->Draw(m_page.get());
    // Column 0 shows the right half of its tile, then whole tiles follow.
    EXPECT_EQ(keltest::Copied(keltest::PicColour(8, 3), 0x123456), Page(0, 3));
    EXPECT_EQ(keltest::Copied(keltest::PicColour(15, 3), 0x123456), Page(7, 3));
    EXPECT_EQ(0xFF0000u, Page(8, 3));                            // fill cell
    EXPECT_EQ(0x123456u, Page(30, 3));                           // empty cell
    EXPECT_EQ(keltest::Copied(0x00FF00, 0x123456), Page(40, 3)); // image 1
    // The last column shows the left half of tile column 0 of row 1.
    EXPECT_EQ(keltest::Copied(keltest::PicColour(7, 0), 0x123456), Page(63, 16));
    char report[256] = "";
    EXPECT_TRUE(m_plane->ValidateMapTiles(report, sizeof(report)));
    // The low 16 bits of a cell are the image and the high 16 bits the image set. Value 5 names an
    // image that set 0 lacks, and 0x30000 names image 0 of the missing set 3.
    m_plane->SetValue(0, 1, 5);
    m_plane->SetValue(0, 2, 0x30000);
    EXPECT_FALSE(m_plane->ValidateMapTiles(report, sizeof(report)));
    EXPECT_STREQ("Plane draw: Bad map tile value (5) at 0,1\n"
                 "Plane draw: Bad map image set value (3) at 0,2\n",
                 report);
    // Cells naming what is missing draw nothing.
    m_plane->Draw(m_page.get());
}

TEST_F(PlaneDrawTest, WrappingPlaneAcrossItsSeam)
{
    Make(PLANEFLAG_MAIN | PLANEFLAG_WRAPX);
    FillPage(0);
    // The left edge, 24 - 32 = -8, wraps to 120. Page columns 0 to 7 show the right half of tile
    // column 7, and the plane starts again at page x 8.
    m_plane->SetPosition(24, 24); // map left 120: the seam at page x 8
    ASSERT_EQ(120, m_plane->GetMapRect().left);
    ASSERT_EQ(183, m_plane->GetMapRect().right);
    m_plane->Draw(m_page.get());
    EXPECT_EQ(keltest::Copied(keltest::PicColour(8, 4)), Page(0, 20));
    EXPECT_EQ(keltest::Copied(keltest::PicColour(0, 4)), Page(8, 20));
    EXPECT_EQ(0xFF0000u, Page(24, 3));
    EXPECT_EQ(keltest::Copied(keltest::PicColour(15, 4)), Page(23, 20));
    int x = 2, y = 0;
    // World x 2 is behind the seam: 2 + 128 - 120 = 10.
    m_plane->WorldToLocal(&x, &y);
    EXPECT_EQ(10, x);
}

TEST_F(PlaneDrawTest, WrappingPlaneNarrowerThanHalfTheView)
{
    // One tile of 16 x 16 under a view of 64 x 48: the span's left edge wraps
    // by more than one width and the tile repeats across the whole page.
    RECT view = {0, 0, kW - 1, kH - 1};
    m_plane = std::make_unique<CPlane>(m_kel.get(), 0,
                                       PLANEFLAG_MAIN | PLANEFLAG_WRAPX | PLANEFLAG_WRAPY);
    ASSERT_TRUE(m_plane->Init(1, 1, 16, 16, 100, 100, &view, "tiny"));
    ASSERT_TRUE(m_plane->SetImageSet(0, "TILES"));
    m_plane->SetValue(0, 0, 0);
    for (int pos : {0, 5, -3})
    {
        FillPage(0);
        // For position 5 the left edge is 5 - 32 = -27, and two widths of 16 are needed to bring
        // it to 5. The top, 5 - 24 = -19, becomes 13.
        m_plane->SetPosition(pos, pos);
        const RECT& map = m_plane->GetMapRect();
        ASSERT_GE(map.left, 0);
        ASSERT_LT(map.left, 16);
        ASSERT_GE(map.top, 0);
        ASSERT_LT(map.top, 16);
        m_plane->Draw(m_page.get());
        for (int x : {0, 17, 63})
            for (int y : {0, 30, 47})
                EXPECT_EQ(
                    keltest::Copied(keltest::PicColour((map.left + x) % 16, (map.top + y) % 16)),
                    Page(x, y))
                    << pos << " " << x << "," << y;
    }
}

TEST_F(PlaneDrawTest, ParallaxPlaneFollowsTheMainPlaneAtItsFactor)
{
    CWorldMgr* w = m_kel->GetWorldMgr();
    RECT view = {0, 0, kW - 1, kH - 1};
    w->SetViewRect(&view);
    CPlane* back = w->AddPlane(8, 8, 16, 16, 50, 50, "back");
    CPlane* main = w->AddPlane(8, 8, 16, 16, 100, 100, "main");
    ASSERT_TRUE(back && main);
    ASSERT_TRUE(w->SetMainPlane(1));
    // The world's position is that of the main plane; the back plane gets half of it on both axes.
    // Its left edge, 50 - 32 = 18, is within the 128 pixel wide plane, so no limit interferes.
    w->SetPosition(100, 60);
    EXPECT_EQ(100, main->GetPositionX());
    EXPECT_EQ(50, back->GetPositionX());
    EXPECT_EQ(30, back->GetPositionY());
    EXPECT_EQ(50 - kW / 2, back->GetMapRect().left);
}

} // namespace
