/*
 * Drives CDirectSurf and COffscreenSurf on the in-memory DirectDraw backend and reads the results
 * back as raw bytes. The fixture selects the backend, starts a manager with a 64 x 48 screen and
 * keeps the global source key, which the conversion tests change. Surfaces are filled, copied into
 * or converted into, then a lock exposes the bytes, red first, for comparison. Depths other than
 * 32 are reached by a subclass that rewrites the depth fields over a buffer still sized for 32
 * bits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"

namespace
{

// A surface whose reported depth can be changed, to reach the conversions
// for depths this device never creates (its rows are wide enough).
class CDepthSurf : public CDirectSurf
{
public:
    // Changes only the bookkeeping; nothing is reallocated. The buffer was made with 4 bytes per
    // pixel, so depths of 8, 16 and 24 fit inside it, while anything above 32 would run past the
    // rows.
    void ForceDepth(int depth)
    {
        m_nDepth = depth;
        m_nMemPixelWidth = depth / 8;
        m_nMemWidth = GetWidth() * m_nMemPixelWidth;
    }
};

// The source key is global to the process, so it is saved after the manager starts and put back
// after each test; otherwise a key set by one conversion test would change the alpha another one
// expects.
class DirectSurfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend and the screen size have to be in place before Init, because the manager
        // takes its device from them.
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        DDraw_SetMemoryScreenSize(64, 48);
        ASSERT_EQ(1, mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        savedKey = DDrawMgr_GetSourceColorKey();
    }
    void TearDown() override { DDrawMgr_SetSourceColorKey(savedKey); }

    // Returns the four bytes at (x, y) in memory order, or an empty vector if the lock fails,
    // which then compares unequal to an expected pixel. Four bytes are read even when the forced
    // depth is smaller.
    static std::vector<int> Px(CDirectSurf* s, int x, int y)
    {
        unsigned char* p = s->LockBytes(nullptr);
        std::vector<int> v;
        if (p)
        {
            p += s->GetIndex(x, y);
            v.assign(p, p + 4);
            s->Unlock();
        }
        return v;
    }

    CDirectDrawMgr mgr;
    unsigned long savedKey = 0;
};

TEST_F(DirectSurfTest, LifeCycle)
{
    CDirectSurf s;
    EXPECT_FALSE(s.IsValid());
    // A width of 0 is refused, and the surface must stay invalid afterwards.
    EXPECT_EQ(0, s.Init(&mgr, 0, 5, 0, 0));
    EXPECT_FALSE(s.IsValid());
    ASSERT_EQ(1, s.Init(&mgr, 4, 3, 0, DDSCAPS_OFFSCREENPLAIN));
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(32, s.GetDepth());
    EXPECT_EQ(16, s.GetPitch());
    EXPECT_EQ(16, s.GetMemWidth());
    EXPECT_EQ(4, s.GetMemPixelWidth());
    // Two rows of 16 bytes plus one pixel of 4 bytes: offset 36.
    EXPECT_EQ(16 * 2 + 4, s.GetIndex(1, 2));
    EXPECT_EQ(0ul, s.GetSrcColorKey());
    EXPECT_FALSE(s.IsTransparent());
    EXPECT_TRUE(s.IsSystemMemory());
    EXPECT_FALSE(s.IsVideoMemory());
    s.Term();
    EXPECT_FALSE(s.IsValid());
    // Term on a surface that is already released must be harmless.
    s.Term();

    // Another depth asks for a pixel format; the device still makes 32 bits.
    CDirectSurf d;
    ASSERT_EQ(1, d.Init(&mgr, 2, 2, 16, 0));
    EXPECT_EQ(32, d.GetDepth());
}

TEST_F(DirectSurfTest, WrappedSurfaceIsBorrowed)
{
    // The manager holds this surface; the wrapper below only borrows its DirectDraw surface.
    COffscreenSurf* owner = mgr.AddOffscreenSurface(4, 4, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(owner);
    {
        CDirectSurf wrap;
        ASSERT_EQ(1, wrap.Init(owner->GetSurface()));
        EXPECT_EQ(4, wrap.GetWidth());
        EXPECT_EQ(DIRECTSURF_FLAG_BORROWED, wrap.GetFlags());
        wrap.Term();
    }
    // The pixels must outlive both the wrapper's Term and its destructor. The Fill that follows
    // shows that the owner can still write to them.
    ASSERT_NE(nullptr, owner->GetSurface()->m_pPixels);
    EXPECT_EQ(1, owner->Fill(0x01020304));
    // The low byte of the colour comes first in memory, so 0x01020304 reads back as 4, 3, 2, 1.
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1}), Px(owner, 3, 3));
}

TEST_F(DirectSurfTest, ColorKeys)
{
    COffscreenSurf* plain = mgr.AddOffscreenSurface(2, 2, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetSurface()->m_bHasColorKey);
    plain->SetSrcColorKey(0xFF00FF00);
    EXPECT_TRUE(plain->IsTransparent());
    EXPECT_EQ(0xFF00FF00u, plain->GetSurface()->m_dwColorKey);
    // The no-key value switches transparency off, yet the getter still hands that value back
    // instead of 0.
    plain->SetSrcColorKey(DIRECTSURF_NOCOLORKEY);
    EXPECT_FALSE(plain->IsTransparent());
    EXPECT_EQ(0xFFFFFFFFul, plain->GetSrcColorKey());
    plain->SetSrcColorKey(0x12345600);
    // Re-creating the surface drops its key: the getter goes from 0x12345600 to 0, so a caller
    // that needs the key must set it again.
    EXPECT_EQ(1, plain->ReCreate(false));
    EXPECT_FALSE(plain->IsTransparent());
    EXPECT_EQ(0ul, plain->GetSrcColorKey());
}

TEST_F(DirectSurfTest, FillRectAndFill)
{
    COffscreenSurf* s = mgr.AddOffscreenSurface(4, 2, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(s);
    // A null rectangle does not mean the whole surface here; the call fails. Fill is the way to
    // cover everything.
    EXPECT_EQ(0, s->FillRect(nullptr, 0x11));
    EXPECT_EQ(1, s->Fill(0xAABBCCDD));
    // Right and bottom are exclusive, so this covers x 1 and 2 of row 0 and leaves pixel (0, 0)
    // with the first fill.
    RECT r = {1, 0, 3, 1};
    EXPECT_EQ(1, s->FillRect(&r, 0x00000000));
    EXPECT_EQ((std::vector<int>{0xDD, 0xCC, 0xBB, 0xAA}), Px(s, 0, 0));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Px(s, 2, 0));
    s->Clear(1);
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), Px(s, 3, 1));
}

TEST_F(DirectSurfTest, CopyPixelsOrderAndPitch)
{
    COffscreenSurf* s = mgr.AddOffscreenSurface(2, 3, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(s);
    // Large enough for both layouts used below: three packed rows of 8 bytes, then three rows 12
    // bytes apart.
    std::vector<unsigned char> rows(3 * 12, 0);
    for (int r = 0; r < 3; ++r)
        rows[r * 8] = (unsigned char)(10 + r); // packed rows of 8 bytes
    // Order 2 takes the source bottom row first, so the row marked 10 lands at y = 2 and the one
    // marked 12 at y = 0. Order 1 keeps the rows from the top.
    ASSERT_EQ(1, s->CopyPixels(rows.data(), 2));
    EXPECT_EQ(10, Px(s, 0, 2)[0]);
    EXPECT_EQ(12, Px(s, 0, 0)[0]);
    ASSERT_EQ(1, s->CopyPixels(rows.data(), 1));
    EXPECT_EQ(10, Px(s, 0, 0)[0]);
    std::fill(rows.begin(), rows.end(), 0);
    for (int r = 0; r < 3; ++r)
        rows[r * 12] = (unsigned char)(20 + r); // rows 12 bytes apart
    s->SetCopySrcPitch(12);
    ASSERT_EQ(1, s->CopyPixels(rows.data(), 1));
    // With a pitch of 12 the third source row starts at byte 24, where 22 was stored.
    EXPECT_EQ(22, Px(s, 0, 2)[0]);
    s->SetCopySrcPitch(0);
}

TEST_F(DirectSurfTest, InvertAndTile)
{
    COffscreenSurf* one = mgr.AddOffscreenSurface(1, 1, 0, 0, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* three = mgr.AddOffscreenSurface(1, 3, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(one && three);
    one->Fill(7);
    // Invert swaps rows top to bottom and leaves colours alone, so a single row stays as it is,
    // and in the three-row surface only the outer rows trade places.
    one->Invert();
    EXPECT_EQ(7, Px(one, 0, 0)[0]);
    for (int y = 0; y < 3; ++y)
    {
        RECT r = {0, y, 1, y + 1};
        three->FillRect(&r, (unsigned long)(y + 1));
    }
    three->Invert();
    EXPECT_EQ(3, Px(three, 0, 0)[0]);
    EXPECT_EQ(2, Px(three, 0, 1)[0]);
    EXPECT_EQ(1, Px(three, 0, 2)[0]);

    COffscreenSurf* tile = mgr.AddOffscreenSurface(100, 100, 0, 0, DIRECTSURF_NOCOLORKEY);
    // 250 is not a multiple of 100, so the third tile must be cut to 50 columns. Pixel (249, 99)
    // is the last one of that cut tile.
    COffscreenSurf* wide = mgr.AddOffscreenSurface(250, 100, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(tile && wide);
    tile->Fill(0xFF0000FF);
    wide->Fill(0);
    wide->TileSurface(tile, 0);
    // The red byte goes in as 255 and comes out as 254, so tiling is not a byte-for-byte copy.
    EXPECT_EQ(254, Px(wide, 249, 99)[0]);
    EXPECT_EQ(254, Px(wide, 0, 0)[0]);
}

TEST_F(DirectSurfTest, SixteenBitPackingAndNearestColor)
{
    // The shifts are static members shared by every surface, so they are saved here and put back
    // before the palette checks.
    unsigned long saved[6] = {CDirectSurf::s_dwRedRightShift,  CDirectSurf::s_dwGreenRightShift,
                              CDirectSurf::s_dwBlueRightShift, CDirectSurf::s_dwRedLeftShift,
                              CDirectSurf::s_dwGreenLeftShift, CDirectSurf::s_dwBlueLeftShift};
    CDirectSurf::s_dwRedRightShift = 3, CDirectSurf::s_dwGreenRightShift = 2,
    CDirectSurf::s_dwBlueRightShift = 3;
    CDirectSurf::s_dwRedLeftShift = 11, CDirectSurf::s_dwGreenLeftShift = 5,
    CDirectSurf::s_dwBlueLeftShift = 0;
    // With 5-6-5 shifts, 255 becomes 31, 63 and 31, which land at bits 11, 5 and 0. Unpacking
    // shifts back without filling the low bits: 31 gives 248 and 63 gives 252.
    EXPECT_EQ(0xFFFF, CDirectSurf::RgbToWord(255, 255, 255));
    unsigned char r, g, b;
    CDirectSurf::WordToRgb(0xFFFF, &r, &g, &b);
    EXPECT_EQ(248, r);
    EXPECT_EQ(252, g);
    EXPECT_EQ(248, b);
    CDirectSurf::s_dwGreenRightShift = 3, CDirectSurf::s_dwRedLeftShift = 10;
    // Now 5-5-5: 31 at bits 10, 5 and 0 makes 0x7FFF, with the top bit clear.
    EXPECT_EQ(0x7FFF, CDirectSurf::RgbToWord(255, 255, 255));
    CDirectSurf::s_dwRedRightShift = saved[0], CDirectSurf::s_dwGreenRightShift = saved[1];
    CDirectSurf::s_dwBlueRightShift = saved[2], CDirectSurf::s_dwRedLeftShift = saved[3];
    CDirectSurf::s_dwGreenLeftShift = saved[4], CDirectSurf::s_dwBlueLeftShift = saved[5];

    PALETTEENTRY pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = PALETTEENTRY{200, 200, 200, 0};
    pal[7] = PALETTEENTRY{10, 0, 0, 0};
    pal[3] = PALETTEENTRY{0, 10, 0, 0};
    pal[9] = PALETTEENTRY{5, 5, 5, 0};
    pal[12] = PALETTEENTRY{5, 5, 5, 0};
    // Entries 9 and 12 differ from (5, 5, 0) by 5 in blue alone, while entries 3 and 7 are off by
    // 5 in both red and green.
    EXPECT_EQ(9, CDirectSurf::GetNearestColor(pal, 5, 5, 0)); // 9 and 12 tie: the lower index
    EXPECT_EQ(9, CDirectSurf::GetNearestColor(pal, 5, 5, 5)); // first exact match
    // The grey entries are off by 10 in two channels and are all equal, so the first of them,
    // index 0, wins.
    EXPECT_EQ(0, CDirectSurf::GetNearestColor(pal, 190, 210, 200));
}

TEST_F(DirectSurfTest, AttachedWrappersAndAlternate)
{
    COffscreenSurf* s = mgr.AddOffscreenSurface(3, 2, 0, 0, 0xFF00FF00);
    ASSERT_TRUE(s);
    s->EnumAttachedSurfaces();
    EXPECT_EQ(nullptr, s->GetAttachedSurface(-1));
    EXPECT_EQ(nullptr, s->GetAttachedSurface(0));
    EXPECT_EQ(1, s->CreateAlternateSurface());
    CDirectSurf* alt = s->GetAlternateSurface();
    ASSERT_TRUE(alt);
    EXPECT_EQ(3, alt->GetWidth());
    // The alternate surface takes over the transparency of the surface it was made from.
    EXPECT_TRUE(alt->IsTransparent());
    // A second call succeeds but keeps the existing surface, so pointers already handed out stay
    // valid.
    EXPECT_EQ(1, s->CreateAlternateSurface());
    EXPECT_EQ(alt, s->GetAlternateSurface());
    EXPECT_EQ(DD_OK, s->Flip());
    EXPECT_EQ(DD_OK, s->WaitForFlip());
}

// 24 to 32 bits: bytes red, green, blue and alpha by the source key.
TEST_F(DirectSurfTest, Convert24To32KeyRule)
{
    DDrawMgr_SetSourceColorKey(0xFF00FF00);
    COffscreenSurf* s = mgr.AddOffscreenSurface(2, 1, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(s);
    unsigned char src[] = {0x00, 0x00, 0xFF, 0x10, 0x20, 0x30};
    // Order 2 reads each pixel as blue, green, red and order 1 as red, green, blue. The surface
    // stores red first, so 10 20 30 turns into 30 20 10 under order 2.
    ASSERT_EQ(1, s->ConvertCopyPixels(src, 24, nullptr, 2));
    EXPECT_EQ((std::vector<int>{0xFF, 0, 0, 0xFF}), Px(s, 0, 0));
    EXPECT_EQ((std::vector<int>{0x30, 0x20, 0x10, 0xFF}), Px(s, 1, 0));
    ASSERT_EQ(1, s->ConvertCopyPixels(src, 24, nullptr, 1));
    EXPECT_EQ((std::vector<int>{0, 0, 0xFF, 0xFF}), Px(s, 0, 0));
    EXPECT_EQ((std::vector<int>{0x10, 0x20, 0x30, 0xFF}), Px(s, 1, 0));

    // The first pixel is exactly the key colour and gets alpha 0. The second has blue 0xFE, one
    // step away, and must stay opaque.
    unsigned char keyed[] = {0xFF, 0x00, 0xFF, 0xFE, 0x00, 0xFF};
    ASSERT_EQ(1, s->ConvertCopyPixels(keyed, 24, nullptr, 2));
    EXPECT_EQ((std::vector<int>{0xFF, 0, 0xFF, 0}), Px(s, 0, 0));
    EXPECT_EQ((std::vector<int>{0xFF, 0, 0xFE, 0xFF}), Px(s, 1, 0));

    // A key of 0 turns keying off, so black pixels stay opaque instead of matching it.
    DDrawMgr_SetSourceColorKey(0);
    unsigned char black[] = {0, 0, 0, 0, 0, 0};
    ASSERT_EQ(1, s->ConvertCopyPixels(black, 24, nullptr, 2));
    EXPECT_EQ(0xFF, Px(s, 0, 0)[3]);

    // Rows 12 bytes apart, or packed (9 bytes) when the pitch is 0.
    COffscreenSurf* t = mgr.AddOffscreenSurface(3, 2, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(t);
    std::vector<unsigned char> rows(24, 0);
    rows[9] = 0x99;
    rows[12] = 0xCC;
    t->SetCopySrcPitch(12);
    ASSERT_EQ(1, t->ConvertCopyPixels(rows.data(), 24, nullptr, 2));
    // Order 2 puts the second source row on top, and its first byte is blue, stored third. That
    // row starts at byte 12 here and at byte 9 once the pitch is 0.
    EXPECT_EQ(0xCC, Px(t, 0, 0)[2]);
    t->SetCopySrcPitch(0);
    ASSERT_EQ(1, t->ConvertCopyPixels(rows.data(), 24, nullptr, 2));
    EXPECT_EQ(0x99, Px(t, 0, 0)[2]);

    EXPECT_EQ(0, s->ConvertCopyPixels(src, 32, nullptr, 1));
    EXPECT_EQ(0, s->ConvertCopyPixels(src, 16, nullptr, 1));
}

TEST_F(DirectSurfTest, ConvertFromPalettesAndOtherDepths)
{
    PALETTEENTRY pal[256];
    std::memset(pal, 0, sizeof(pal));
    pal[5] = PALETTEENTRY{10, 20, 30, 0};
    unsigned char idx[] = {5};
    COffscreenSurf* s = mgr.AddOffscreenSurface(1, 1, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_TRUE(s);
    // Eight-bit input holds only indices, so without a palette the conversion fails.
    EXPECT_EQ(0, s->ConvertCopyPixels(idx, 8, nullptr, 1));
    ASSERT_EQ(1, s->ConvertCopyPixels(idx, 8, pal, 1));
    EXPECT_EQ((std::vector<int>{0x0A, 0x14, 0x1E, 0xFF}), Px(s, 0, 0));

    CDepthSurf d;
    ASSERT_EQ(1, d.Init(&mgr, 1, 1, 0, 0));
    d.ForceDepth(24);
    ASSERT_EQ(1, d.ConvertCopyPixels(idx, 8, pal, 1));
    std::vector<int> p = Px(&d, 0, 0);
    // A 24-bit target stores blue first, unlike the 32-bit one. The fourth byte read is not part
    // of the pixel and is left out.
    EXPECT_EQ((std::vector<int>{0x1E, 0x14, 0x0A}), std::vector<int>(p.begin(), p.begin() + 3));
    d.ForceDepth(16);
    unsigned char rgb[] = {255, 255, 255};
    EXPECT_EQ(1, d.ConvertCopyPixels(rgb, 24, nullptr, 1));
    EXPECT_EQ(0, d.ConvertCopyPixels(idx, 8, nullptr, 1));
    d.ForceDepth(8);
    unsigned char near[] = {9, 21, 29};
    // For an 8-bit target the palette describes the destination: (9, 21, 29) is one step per
    // channel from entry 5, and the other entries are black.
    ASSERT_EQ(1, d.ConvertCopyPixels(near, 24, pal, 1));
    EXPECT_EQ(5, Px(&d, 0, 0)[0]);
}

} // namespace

namespace
{

// The raster renderer draws 16-bit pictures only; 32-bit ones are left alone.
TEST_F(DirectSurfTest, LinesThroughTheRasterRenderer)
{
    CDepthSurf d;
    ASSERT_EQ(1, d.Init(&mgr, 8, 8, 0, 0));
    // Clears the buffer while it still counts as 32 bits, so the 16-bit matches counted later come
    // from the line alone.
    d.Fill(0);
    RECT clip = {0, 0, 8, 8};
    EXPECT_EQ(0, d.DrawLine(1, 4, 6, 4, 1, 0xFFFF, clip));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Px(&d, 3, 4));
    d.ForceDepth(16);
    EXPECT_EQ(1, d.DrawLine(1, 4, 6, 4, 3, 0xABCD, clip));
    unsigned char* p = d.LockBytes(nullptr);
    int drawn = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            drawn += p[d.GetIndex(x, y)] == 0xCD && p[d.GetIndex(x, y) + 1] == 0xAB;
    d.Unlock();
    // A loose range on purpose: about 6 x 3 = 18 pixels are expected, 5 allows for a thin line
    // without its end point, and 24 is three full rows.
    EXPECT_GE(drawn, 5);
    EXPECT_LE(drawn, 24);
    COffscreenSurf* src = mgr.AddOffscreenSurface(4, 4, 0, 0, DIRECTSURF_NOCOLORKEY);
    EXPECT_EQ(1, d.Scale(src, nullptr, 2, 2, 1.0f, 0, 0));
    EXPECT_EQ(1, d.Rotate(src, nullptr, 2, 2, 45.0f, 0, 0));
}

} // namespace
