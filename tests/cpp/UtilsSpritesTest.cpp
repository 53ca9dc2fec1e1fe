// The sprite and image helpers on the primary engine, started on the memory
// device: queries, state senders, removal, the hit test, flying sprites,
// placement, tiling and darkening.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"
#include "tests/support/KelStart.h"

namespace
{

// The tests also use kBar + 1 to kBar + 3, so ids 6 to 8 are taken as well.
const DWORD kBar = 5;

// What each logic call saw: its sprite's brand, its state, and how many
// sprites with the id a nested walk counted.
struct Seen
{
    DWORD brand, state;
    int count;
};
// Global because a logic function is a plain function pointer with no access to the fixture; SetUp
// empties it for each test.
std::vector<Seen> s_seen;

// Records the call and, while the caller may still be walking the sprites, starts a second walk
// over the same list to prove that nesting works. The 7 is an arbitrary result that shows up where
// a helper passes the logic's return value on.
int CountingLogic(CDynamic* obj)
{
    s_seen.push_back(
        {obj->GetBrand(), obj->GetLogic()->GetState(), Utils_GetNumSpritesWithID(obj->GetID())});
    return 7;
}

// Counts curves deleted by CurveLogic, so a test can tell that removal released them.
int s_curvesFreed = 0;

// Stands in for the effect logic: owns the curve and deletes it when told
// of the removal.
int CurveLogic(CDynamic* obj)
{
    CLogic* l = obj->GetLogic();
    if (l->GetState() == LOGICSTATE_REMOVE && l->m_pData1)
    {
        delete static_cast<CVekFuncSimpProjectileYFlip*>(l->m_pData1);
        l->m_pData1 = nullptr;
        ++s_curvesFreed;
    }
    return 0;
}

// Starts the engine afresh for each test and registers the logics under the names by which sprites
// ask for them. It also owns the pictures the tests draw with: pointers returned by Picture and
// Blank stay valid until TearDown, even when m_images grows, since only the unique_ptrs move.
class UtilsSprites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_seen.clear();
        s_curvesFreed = 0;
        // A fatal failure here makes the test framework skip the test body, so tests may use g_Kel
        // and m_mgr without checking them.
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 64, 48, KELFLAG_NOSOUND));
        g_Kel.GetLogicMgr()->AddLogic(&CountingLogic, "CountingLogic", 0);
        // One function under both names lets it see the removal of sprites made by either kind of
        // flying helper.
        g_Kel.GetLogicMgr()->AddLogic(&CurveLogic, "FlyingObjectLogic", 0);
        g_Kel.GetLogicMgr()->AddLogic(&CurveLogic, "DirectFlyingObjectLogic", 0);
        m_mgr = g_Kel.GetDynamicMgr();
    }
    void TearDown() override
    {
        // The images were built with a pointer to g_Kel, so they go before the engine ends. A test
        // that calls Term itself reverses that order, so destroying a CImage after Term has to
        // work too.
        m_images.clear();
        g_Kel.Term();
    }

    CSprite* Add(DWORD id, DWORD state)
    {
        CSprite* s = m_mgr->AddSprite(id, 0, 0, 10, "CountingLogic", 0);
        EXPECT_NE(nullptr, s);
        // EXPECT_NE does not stop the test, so the state is set only on a real sprite and a failed
        // add is reported without a crash.
        if (s)
            s->GetLogic()->SetState(state);
        return s;
    }

    // A w x h picture whose pixel (c, r) holds c + 1 in its first byte and
    // r + 1 in its second, the others 200.
    CImage* Picture(int w, int h)
    {
        m_images.push_back(std::make_unique<CImage>(&g_Kel, 0, 0));
        CImage* image = m_images.back().get();
        EXPECT_TRUE(image->Init(w, h, 0, 0));
        CDirectSurf* s = image->GetSurface();
        unsigned char* p = s->LockBytes(nullptr);
        for (int r = 0; r < h; ++r)
        {
            for (int c = 0; c < w; ++c)
            {
                // Rows are stepped by the pitch because a surface row may be longer than width * 4
                // bytes.
                unsigned char* q = p + (size_t)r * s->GetPitch() + (size_t)c * 4;
                // Counting from 1 keeps drawn pixels nonzero, which is how Covered tells them from
                // a blank surface, and lets a copied pixel reveal its source column and row.
                q[0] = (unsigned char)(c + 1);
                q[1] = (unsigned char)(r + 1);
                q[2] = q[3] = 200;
            }
        }
        s->Unlock();
        return image;
    }
    CImage* Blank(int w, int h)
    {
        m_images.push_back(std::make_unique<CImage>(&g_Kel, 0, 0));
        CImage* image = m_images.back().get();
        EXPECT_TRUE(image->Init(w, h, 0, 0));
        // Clears to zero so that whatever is nonzero later was drawn by the helper under test.
        image->GetSurface()->FillRect(nullptr, 0);
        return image;
    }
    static uint32_t Pixel(CImage* image, int x, int y)
    {
        CDirectSurf* s = image->GetSurface();
        unsigned char* q = s->LockBytes(nullptr) + (size_t)y * s->GetPitch() + (size_t)x * 4;
        // Joins the first three bytes, lowest first, and leaves the fourth out. Pixel (0, 0) of a
        // Picture holds 1, 1, 200 and reads as 0xC80101.
        uint32_t v = (uint32_t)q[0] | (uint32_t)q[1] << 8 | (uint32_t)q[2] << 16;
        s->Unlock();
        return v;
    }
    // The covered pixels' bounding box, right and bottom inclusive.
    static RECT Covered(CImage* image)
    {
        // Starts inside out so that the first covered pixel sets all four sides. If nothing is
        // covered, right and bottom stay -1.
        RECT rc = {1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < image->GetHeight(); ++y)
        {
            for (int x = 0; x < image->GetWidth(); ++x)
            {
                if (Pixel(image, x, y))
                {
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.top = std::min<LONG>(rc.top, y);
                    rc.right = std::max<LONG>(rc.right, x);
                    rc.bottom = std::max<LONG>(rc.bottom, y);
                }
            }
        }
        return rc;
    }

    CDynamicMgr* m_mgr = nullptr;
    std::vector<std::unique_ptr<CImage>> m_images;
};

TEST_F(UtilsSprites, CountsByIdAndStateSkipProgramsAndFixedObjects)
{
    CSprite* a = Add(kBar, 0);
    Add(kBar, 3);
    Add(kBar, 3);
    Add(kBar + 1, 3);
    // An id carried only by a logic-only object and by a fixed tile.
    ASSERT_NE(nullptr, m_mgr->AddProg(9, 1, "CountingLogic", 0));
    ASSERT_NE(nullptr, g_Kel.GetFixedMgr()->AddTile(0, 0, Picture(4, 4), 0));

    EXPECT_EQ(3, Utils_GetNumSpritesWithID(kBar));
    EXPECT_EQ(2, Utils_GetNumSpritesWithIDAndLogicState(kBar, 3));
    EXPECT_EQ(1, Utils_GetNumSpritesWithIDAndLogicState(kBar, 0));
    EXPECT_TRUE(Utils_ExistSpriteID(kBar));
    // Id 9 exists, but on an object made by AddProg, which does not count as a sprite.
    EXPECT_FALSE(Utils_ExistSpriteID(9));
    EXPECT_FALSE(Utils_ExistSpriteID(0));
    // The range includes its upper end: 2 to 5 finds kBar. 7 to 100 holds only the logic-only
    // object 9, and the reversed range 6 to 5 is empty.
    EXPECT_TRUE(Utils_ExistSpriteIDRange(2, kBar));
    EXPECT_FALSE(Utils_ExistSpriteIDRange(7, 100));
    EXPECT_FALSE(Utils_ExistSpriteIDRange(kBar + 1, kBar));
    EXPECT_TRUE(Utils_ExistSpriteWithIDAndLogicState(kBar + 1, 3));
    EXPECT_FALSE(Utils_ExistSpriteWithIDAndLogicState(kBar + 1, 0));
    EXPECT_EQ(a, Utils_GetSpriteWithIDAndLogicState(kBar, 0));
    EXPECT_EQ(nullptr, Utils_GetSpriteWithIDAndLogicState(kBar, 4));

    // The last argument names the state to leave alone: the two sprites in state 3 are skipped,
    // and only the one in state 0 moves to 8.
    EXPECT_EQ(1, Utils_SetStateForSpriteIDIfNotState(kBar, 8, 3));
    EXPECT_EQ(1, Utils_GetNumSpritesWithIDAndLogicState(kBar, 8));
    EXPECT_EQ(3, Utils_SetStateForSpriteID(kBar, 4));
    EXPECT_EQ(3, Utils_GetNumSpritesWithIDAndLogicState(kBar, 4));
}

TEST_F(UtilsSprites, SendersRunEachLogicOnceWhileItWalksAndPutTheStateBack)
{
    CSprite* a = Add(kBar, 1);
    CSprite* b = Add(kBar, 2);
    CSprite* c = Add(kBar + 1, 3);

    // Each matching logic runs at once, in the order the sprites were added, and sees state 40 for
    // the length of the call. The nested count of 2 shows that the inner walk does not disturb the
    // outer one.
    EXPECT_EQ(2, Utils_SendStateToSpriteID(kBar, 40));
    ASSERT_EQ(2u, s_seen.size());
    EXPECT_EQ(a->GetBrand(), s_seen[0].brand);
    EXPECT_EQ(b->GetBrand(), s_seen[1].brand);
    for (const Seen& s : s_seen)
    {
        EXPECT_EQ(40u, s.state);
        EXPECT_EQ(2, s.count);
    }
    // The sent state is temporary: the sprites are back in states 1 and 2 after the call.
    EXPECT_EQ(1u, a->GetLogic()->GetState());
    EXPECT_EQ(2u, b->GetLogic()->GetState());

    s_seen.clear();
    EXPECT_EQ(c, Utils_SendStateToSpriteBrand(c->GetBrand(), 41));
    // An unknown brand runs no logic and gives null. Together with the null sprite below, that
    // leaves two records from four calls.
    EXPECT_EQ(nullptr, Utils_SendStateToSpriteBrand(999999, 41));
    EXPECT_EQ(1, Utils_SendStateToSprite(c, 42));
    EXPECT_EQ(0, Utils_SendStateToSprite(nullptr, 42));
    ASSERT_EQ(2u, s_seen.size());
    EXPECT_EQ(41u, s_seen[0].state);
    EXPECT_EQ(42u, s_seen[1].state);
    EXPECT_EQ(3u, c->GetLogic()->GetState());

    // For one sprite the result is the logic's own 7, while the version by id returns how many
    // sprites it ran.
    EXPECT_EQ(7, Utils_UpdateSpriteLogicFunction(c));
    EXPECT_EQ(0, Utils_UpdateSpriteLogicFunction(nullptr));
    EXPECT_EQ(2, Utils_UpdateSpriteLogicFunctionForID(kBar));
}

TEST_F(UtilsSprites, RemovalWaitsForThePassUnlessNow)
{
    Add(kBar, 0);
    Add(kBar, 0);
    Add(kBar + 1, 0);
    CSprite* d = Add(kBar + 2, 0);
    Add(kBar + 3, 1);
    Add(kBar + 3, 2);

    EXPECT_EQ(2, Utils_RemoveSpriteID(kBar, false));
    // Without the "now" flag the sprites can still be found until UpdateObjects makes its pass.
    EXPECT_TRUE(Utils_ExistSpriteID(kBar));
    g_Kel.UpdateObjects(0);
    EXPECT_FALSE(Utils_ExistSpriteID(kBar));

    EXPECT_EQ(1, Utils_RemoveSpriteID(kBar + 1, true));
    EXPECT_FALSE(Utils_ExistSpriteID(kBar + 1));
    // The brand is read beforehand because d must not be used once its sprite is removed.
    DWORD brand = d->GetBrand();
    EXPECT_EQ(1, Utils_RemoveSpriteBrand(brand, true));
    EXPECT_EQ(0, Utils_RemoveSpriteBrand(brand, true));
    EXPECT_FALSE(Utils_ExistSpriteID(kBar + 2));

    // Of the sprites in states 1 and 2 only the first goes. The "not" form then spares state 2
    // when given 2, and removes that sprite when given 5.
    EXPECT_EQ(1, Utils_RemoveSpritesWithIDAndLogicState(kBar + 3, 1, true));
    EXPECT_EQ(1, Utils_GetNumSpritesWithIDAndLogicState(kBar + 3, 2));
    EXPECT_EQ(0, Utils_RemoveSpritesWithIDAndNotLogicState(kBar + 3, 2, true));
    EXPECT_EQ(1, Utils_RemoveSpritesWithIDAndNotLogicState(kBar + 3, 5, true));
    EXPECT_FALSE(Utils_ExistSpriteID(kBar + 3));

    Add(kBar, 0);
    // With the engine ended the helper reports 0 removals. TearDown calls Term again, so a second
    // Term has to be harmless.
    g_Kel.Term();
    EXPECT_EQ(0, Utils_RemoveSpriteID(kBar, true));
}

TEST_F(UtilsSprites, HitTestCoversTheImageByItsHotSpotAndTheMargins)
{
    CSprite* s = Add(kBar, 0);
    EXPECT_FALSE(Utils_IsPointInSprite(s, 0, 0, 0, 0)) << "no image";
    EXPECT_FALSE(Utils_IsPointInSprite(nullptr, 0, 0, 0, 0));
    ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(10, 6, "T", 0, 0));
    ASSERT_TRUE(s->SetImage("T", 0));
    s->SetX(100);
    s->SetY(50);
    struct Case
    {
        int x, y, mx, my;
        bool hit;
    };
    // The 10 x 6 image is centred on (100, 50), so it covers x from 100 - 5 = 95 to 104 and y from
    // 50 - 3 = 47 to 52, ends included. Margins of 2 and 1 widen that on both sides to 93..106 and
    // 46..53.
    const Case cases[] = {
        {95, 47, 0, 0, true},  {104, 47, 0, 0, true},  {95, 52, 0, 0, true},
        {104, 52, 0, 0, true}, {94, 47, 0, 0, false},  {105, 52, 0, 0, false},
        {95, 46, 0, 0, false}, {104, 53, 0, 0, false}, {93, 46, 2, 1, true},
        {106, 53, 2, 1, true}, {92, 46, 2, 1, false},  {106, 54, 2, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, Utils_IsPointInSprite(s, c.x, c.y, c.mx, c.my))
            << c.x << "," << c.y << " margins " << c.mx << "," << c.my;
}

TEST_F(UtilsSprites, FlyingSpritesFillTheirSlotsAndTheCurveGoesWithTheSprite)
{
    ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(4, 4, "F", 0, 0));
    CSprite* s = Utils_AddFlyingSprite(100, 600, 500, 700, 30, 200, 1000, 3000, "F", 0, 42001, 9,
                                       true, false, true);
    ASSERT_NE(nullptr, s);
    CLogic* l = s->GetLogic();
    EXPECT_EQ((DWORD)UTILS_FLYING_SPRITE_ID, s->GetID());
    EXPECT_EQ(30, s->GetZ());
    EXPECT_NE(nullptr, s->GetImage());
    // The slots are checked by number: 42001 and 9 land in 15 and 16, the times 1000 and 3000 in
    // 66 and 67, and the three closing flags in 17 to 19 as 1, 0, 1.
    EXPECT_EQ(42001, l->m_aData[15]);
    EXPECT_EQ(9, l->m_aData[16]);
    EXPECT_EQ(1000, l->m_aData[66]);
    EXPECT_EQ(3000, l->m_aData[67]);
    EXPECT_EQ(1, l->m_aData[17]);
    EXPECT_EQ(0, l->m_aData[18]);
    EXPECT_EQ(1, l->m_aData[19]);
    ASSERT_NE(nullptr, l->m_pData1);
    // A second curve built from the same end points, with 2000 = 3000 - 1000 as its duration,
    // supplies the expected position; the new sprite must stand where GetPos puts it for 1000.
    CVekFuncSimpProjectileYFlip curve;
    curve.Init_g(768, 1050, 100, 600, 500, 700, 2000, 200, true, true);
    int x = 0, y = 0;
    curve.GetPos(1000, x, y);
    EXPECT_EQ(x, s->GetX());
    EXPECT_EQ(y, s->GetY());

    // An unknown image set does not stop the sprite from being made; it only has no image.
    CSprite* a = Utils_AddFlyingAlphaSprite(0, 0, 10, 10, 5, 100, 0, 500, "nosuch", 0, 128, 1, 2);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(nullptr, a->GetImage());
    EXPECT_TRUE(a->GetDrawFlags() & DRAWFLAG_ALPHA);
    EXPECT_EQ(128, a->GetAlphaValue());

    CSprite* d = Utils_AddDirectFlyingAlphaSprite(1, 2, 3, 4, 5, 600, 700, "F", 0, 0, true, 8, 9);
    ASSERT_NE(nullptr, d);
    // The second and third arguments cross over: 2 goes to slot 3 and 3 to slot 2.
    const LONG slots[][2] = {{1, 1},    {3, 2},  {2, 3},  {4, 4},  {66, 600},
                             {67, 700}, {15, 8}, {16, 9}, {27, 1}, {28, 0}};
    for (const auto& sl : slots)
        EXPECT_EQ(sl[1], d->GetLogic()->m_aData[sl[0]]) << "slot " << sl[0];
    // This call passes 0 where the previous one passed 128, and the alpha flag stays off.
    EXPECT_FALSE(d->GetDrawFlags() & DRAWFLAG_ALPHA);
    EXPECT_EQ(3, Utils_GetNumSpritesWithID(UTILS_FLYING_SPRITE_ID));

    // Removed before their logic ever ran, the curves still go.
    EXPECT_EQ(3, Utils_RemoveSpriteID(UTILS_FLYING_SPRITE_ID, true));
    // Three sprites go but only two curves are freed: CurveLogic counts a removal only when
    // m_pData1 is set, and the direct sprite has no curve there.
    EXPECT_EQ(2, s_curvesFreed);
}

TEST_F(UtilsSprites, AWholeImageIsPlacedByItsHotSpot)
{
    CImage* dest = Blank(40, 30);
    // Half the size is subtracted in whole pixels: 20 - 5 / 2 = 18 and 10 - 3 / 2 = 9, so the 5 x
    // 3 picture ends at 22 and 11.
    ASSERT_TRUE(Utils_ImageToImageBlit(dest, Picture(5, 3), 20, 10));
    RECT rc = Covered(dest);
    EXPECT_EQ(18, rc.left);
    EXPECT_EQ(22, rc.right);
    EXPECT_EQ(9, rc.top);
    EXPECT_EQ(11, rc.bottom);

    CImage* other = Blank(200, 100);
    ASSERT_TRUE(Utils_ImageToImageBlitTrans(other, Picture(10, 6), 100, 50));
    rc = Covered(other);
    EXPECT_EQ(95, rc.left);
    EXPECT_EQ(104, rc.right);
    EXPECT_EQ(47, rc.top);
    EXPECT_EQ(52, rc.bottom);

    // Never given Init, this image has no picture to copy, so it must be refused as a source.
    // m_images takes ownership at once.
    CImage* none = new CImage(&g_Kel, 0, 0);
    m_images.emplace_back(none);
    EXPECT_FALSE(Utils_ImageToImageBlit(dest, none, 0, 0));
    EXPECT_FALSE(Utils_ImageToImageBlit(nullptr, dest, 0, 0));
    EXPECT_FALSE(Utils_ImageToImageBlitTransWithAlpha(dest, nullptr, 0, 0, 0));
}

TEST_F(UtilsSprites, TilingCutsTheEdgeTiles)
{
    CImage* dest = Blank(40, 30);
    CImage* src = Picture(10, 10);
    // Right and bottom are exclusive, so the area is 25 x 10: two whole tiles and a half one.
    // Covered reports inclusive ends, hence 27 and 13.
    RECT rect = {3, 4, 28, 14};
    ASSERT_TRUE(Utils_TileImageToImage(dest, &rect, src));
    RECT rc = Covered(dest);
    EXPECT_EQ(3, rc.left);
    EXPECT_EQ(27, rc.right);
    EXPECT_EQ(4, rc.top);
    EXPECT_EQ(13, rc.bottom);
    // The third tile is the first five columns of the source.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(Pixel(dest, 3 + c, 6), Pixel(dest, 23 + c, 6)) << c;

    CImage* two = Blank(40, 30);
    // Three tiles start at rows 0, 10 and 20, the last cut to five rows, so row 21 repeats row 1.
    RECT tall = {0, 0, 10, 25};
    ASSERT_TRUE(Utils_TileImageToImage(two, &tall, src));
    rc = Covered(two);
    EXPECT_EQ(24, rc.bottom);
    EXPECT_EQ(Pixel(two, 4, 1), Pixel(two, 4, 21));
}

TEST_F(UtilsSprites, ScreenTilesAndDarkening)
{
    CFixedMgr* fixed = g_Kel.GetFixedMgr();
    // The count is compared with its earlier value, so objects already present do not matter.
    int before = fixed->GetNumFixed();
    CImage* screen = Picture(64, 48);
    ASSERT_TRUE(Utils_TileImage(screen));
    EXPECT_EQ(before + 16 * 16, fixed->GetNumFixed());
    EXPECT_FALSE(Utils_TileImage(nullptr));
    EXPECT_FALSE(Utils_TileImage("nosuch", 0));

    RECT rect = {0, 0, 8, 8};
    EXPECT_TRUE(Utils_DarkenRect(&rect, 100));
    EXPECT_TRUE(Utils_Darken(50));
    EXPECT_TRUE(Utils_ScreenImageToPagesBlit(screen, &rect));
    g_Kel.Term();
    // Without a running engine these helpers return false; the picture passed below is still
    // alive, since the fixture owns it.
    EXPECT_FALSE(Utils_Darken(50));
    EXPECT_FALSE(Utils_ScreenImageToPagesBlit(screen, &rect));
}

} // namespace
