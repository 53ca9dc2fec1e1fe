/*
 * Checks the 32-bit surface blends (constant alpha, additive and masked) by drawing small
 * rectangles on in-memory surfaces and comparing pixels with values worked out by hand. The
 * fixture creates a manager per test, and its helpers make filled surfaces and read or write
 * pixels under a lock. The BlendRowsTest cases need no surfaces: they run the optimised row loops
 * and the plain reference loops on the same bytes and demand equal output. The colour shifts, the
 * reference-loop switch and the baseline switch outlive a test, so the tests that change them set
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurfBlendRows.h"
#include "kel32/libs/DDrawMgr/DirectSurfLowFuncs.h"

namespace
{

// One pixel as four channel values in memory byte order, alpha last. The elements are ints, so
// expected values can be written as the blend arithmetic itself and print as numbers on a
// mismatch.
typedef std::vector<int> Px;

class BlendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is chosen before Init so that the manager starts on the memory one. A failed
        // ASSERT here makes gtest skip the test body, so tests can rely on a working mgr.
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        DDraw_SetMemoryScreenSize(64, 48);
        ASSERT_EQ(1, mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
    }

    // Adds an unkeyed surface to mgr and fills it with one colour. fill must hold four values. A
    // null result is recorded as a failure but still returned, and most callers use it without a
    // check.
    COffscreenSurf* Make(int w, int h, Px fill, unsigned long caps = 0)
    {
        COffscreenSurf* s = mgr.AddOffscreenSurface(w, h, 0, caps, DIRECTSURF_NOCOLORKEY);
        EXPECT_TRUE(s);
        // The first value goes into the low byte: {200, 100, 0, 255} becomes 0xFF0064C8. Alpha is
        // made unsigned before its shift because 255 << 24 does not fit a signed int.
        if (s)
            s->Fill((DWORD)(fill[0] | fill[1] << 8 | fill[2] << 16 | (unsigned)fill[3] << 24));
        return s;
    }
    static Px Get(CDirectSurf* s, int x, int y)
    {
        // GetIndex gives a byte offset into the locked memory, so it already covers row pitch and
        // pixel size. The four bytes are copied out before Unlock, after which p must not be used.
        unsigned char* p = s->LockBytes(nullptr);
        Px v(p + s->GetIndex(x, y), p + s->GetIndex(x, y) + 4);
        s->Unlock();
        return v;
    }
    // Stores the four bytes as given, with no blending or rounding, so a test can set up exact
    // values, alpha included.
    static void Set(CDirectSurf* s, int x, int y, Px c)
    {
        unsigned char* p = s->LockBytes(nullptr) + s->GetIndex(x, y);
        for (int i = 0; i < 4; ++i)
            p[i] = (unsigned char)c[i];
        s->Unlock();
    }
    // Attaches a separate mask of one byte per pixel, rows packed at the surface width without
    // padding. The surface keeps using this buffer, so a caller may change single entries through
    // the returned pointer afterwards and the next masked blend sees them.
    static unsigned char* Mask(CDirectSurf* s, unsigned char value)
    {
        size_t n = (size_t)s->GetWidth() * s->GetHeight();
        unsigned char* m = (unsigned char*)std::malloc(n);
        std::memset(m, value, n);
        s->SetAlphaMask(m);
        return m;
    }

    CDirectDrawMgr mgr;
};

TEST_F(BlendTest, BltAlphaLevels)
{
    CDirectSurf* src = Make(2, 1, {200, 100, 0, 255});
    CDirectSurf* dst = Make(2, 1, {0, 0, 0, 255});
    RECT r = {0, 0, 2, 1};
    // The level is the share of the destination that stays: the result is (dst * (level + 1) + src
    // * (255 - level)) >> 8. At 255 that is dst * 256 >> 8, so the destination is unchanged.
    EXPECT_EQ(1, dst->BltAlpha(&r, src, &r, 255));
    EXPECT_EQ((Px{0, 0, 0, 255}), Get(dst, 0, 0));

    // Over black, 200 * 127 >> 8 = 99 and 100 * 127 >> 8 = 49. The weights 129 and 127 add up to
    // 256, so an alpha of 255 on both sides stays 255.
    EXPECT_EQ(1, dst->BltAlpha(&r, src, &r, 128));
    EXPECT_EQ((Px{99, 49, 0, 255}), Get(dst, 0, 0));
    // A destination pixel with alpha 0 counts as black and transparent.
    Set(dst, 1, 0, {50, 60, 70, 0});
    Set(dst, 0, 0, {0, 0, 0, 255});
    EXPECT_EQ(1, dst->BltAlpha(&r, src, &r, 128));
    EXPECT_EQ((Px{99, 49, 0, 255}), Get(dst, 0, 0));
    // The stored colour 50, 60, 70 has no influence here, and alpha is blended like a colour: 255
    // * 127 >> 8 = 126.
    EXPECT_EQ((Px{99, 49, 0, 126}), Get(dst, 1, 0));

    // Level 0 is a fast blit: the memory blit's formula.
    dst->Fill(0);
    // Even this full-strength copy loses a little: 200 * 255 >> 8 = 199, and alpha 255 over 0
    // gives 254.
    EXPECT_EQ(DD_OK, dst->BltAlpha(&r, src, &r, 0));
    EXPECT_EQ((Px{199, 99, 0, 254}), Get(dst, 0, 0));

    // Rectangles of different sizes or outside a surface: nothing, 0.
    RECT big = {0, 0, 3, 1}, shifted = {1, 0, 3, 1};
    // big is wider than both surfaces. shifted has the same 2 x 1 size as r, but its right edge 3
    // lies beyond the width 2. A null destination rectangle is refused too and does not mean the
    // whole surface.
    EXPECT_EQ(0, dst->BltAlpha(&big, src, &big, 100));
    EXPECT_EQ(0, dst->BltAlpha(&shifted, src, &r, 100));
    EXPECT_EQ(0, dst->BltAlpha(nullptr, src, &r, 100));
}

TEST_F(BlendTest, KeyedSourcesSkipKeyPixelsWhateverTheirAlpha)
{
    CDirectSurf* src = Make(3, 1, {255, 0, 255, 255});
    // Has the key's colour but alpha 17. It must be skipped like pixel 0, so the key comparison
    // may look at the three colour bytes only.
    Set(src, 1, 0, {255, 0, 255, 17});
    Set(src, 2, 0, {0, 255, 0, 255});
    src->SetSrcColorKey(0xFF00FF00);
    CDirectSurf* dst = Make(3, 1, {10, 20, 30, 255});
    RECT r = {0, 0, 3, 1};
    ASSERT_EQ(1, dst->BltAlpha(&r, src, &r, 100));
    EXPECT_EQ((Px{10, 20, 30, 255}), Get(dst, 0, 0));
    EXPECT_EQ((Px{10, 20, 30, 255}), Get(dst, 1, 0));
    // Level 100 gives weights 101 and 155: green is (20 * 101 + 255 * 155) >> 8 = 162.
    EXPECT_EQ((Px{(10 * 101 + 0) >> 8, (20 * 101 + 255 * 155) >> 8, (30 * 101) >> 8, 255}),
              Get(dst, 2, 0));
    // Level 0 with a transparent source is a keyed fast blit.
    dst->Fill(0xFF000000);
    ASSERT_EQ(DD_OK, dst->BltAlpha(&r, src, &r, 0));
    EXPECT_EQ((Px{0, 0, 0, 255}), Get(dst, 0, 0));
    // Green is 255 * 255 >> 8 = 254. Alpha stays 255 because the destination is opaque this time,
    // unlike the blit onto a zeroed surface in BltAlphaLevels.
    EXPECT_EQ((Px{0, 254, 0, 255}), Get(dst, 2, 0));
}

TEST_F(BlendTest, BltAddSaturatesAndKeepsAlpha)
{
    CDirectSurf* src = Make(1, 1, {200, 200, 200, 9});
    CDirectSurf* dst = Make(1, 1, {100, 50, 0, 77});
    RECT r = {0, 0, 1, 1};
    ASSERT_EQ(1, dst->BltAdd(&r, src, &r));
    // 100 + 200 is clamped to 255 instead of wrapping to 44. The source alpha 9 is not added, so
    // the destination keeps 77.
    EXPECT_EQ((Px{255, 250, 200, 77}), Get(dst, 0, 0));
}

// The source weight is w = mask * (255 - level) / 255, rounded down, and the destination gets 256
// - w. With mask 128 and level 128, 128 * 127 / 255 = 63, which leaves 193. Weights 0 and 1 leave
// the pixel untouched, alpha 50 included; from 2 up the pixel is blended and its alpha becomes
// 255.
TEST_F(BlendTest, MaskValues)
{
    struct Case
    {
        int mask, level;
        Px expect;
    } cases[] = {
        {0, 0, {100, 100, 100, 50}},
        {1, 0, {100, 100, 100, 50}},
        {2, 0, {(100 * 254 + 200 * 2) >> 8, (100 * 254) >> 8, (100 * 254) >> 8, 255}},
        {255, 0, {(100 * 1 + 200 * 255) >> 8, (100 * 1) >> 8, (100 * 1) >> 8, 255}},
        {255, 128, {(100 * 129 + 200 * 127) >> 8, (100 * 129) >> 8, (100 * 129) >> 8, 255}},
        {128, 128, {(100 * 193 + 200 * 63) >> 8, (100 * 193) >> 8, (100 * 193) >> 8, 255}},
        {3, 200, {100, 100, 100, 50}}, // 3 * 55 / 255 = 0
    };
    // The source alpha is 0, yet the blends still show its red: with a separate mask, the mask and
    // not the pixel's own alpha decides the weight.
    CDirectSurf* src = Make(1, 1, {200, 0, 0, 0});
    CDirectSurf* dst = Make(1, 1, {100, 100, 100, 50});
    RECT r = {0, 0, 1, 1};
    for (const Case& c : cases)
    {
        // The previous case has changed the pixel, so it is reset before each blend.
        Set(dst, 0, 0, {100, 100, 100, 50});
        Mask(src, (unsigned char)c.mask);
        ASSERT_EQ(1, dst->BltAlphaMask(&r, src, &r, (unsigned char)c.level)) << c.mask;
        EXPECT_EQ(c.expect, Get(dst, 0, 0)) << "mask " << c.mask << " level " << c.level;
    }
    EXPECT_EQ(1, dst->BltAlphaMask(&r, src, &r, 255));
}

TEST_F(BlendTest, MaskOffsetsAndNoMaskFallsBackToBltAlpha)
{
    CDirectSurf* src = Make(4, 3, {0, 0, 0, 255});
    unsigned char* m = Mask(src, 0);
    m[1 * 4 + 2] = 255; // source pixel (2, 1)
    Set(src, 2, 1, {255, 255, 255, 255});
    CDirectSurf* dst = Make(5, 5, {0, 0, 0, 0});
    // Both rectangles are 2 x 2 but start at different points. Source pixel (2, 1) is one right of
    // the source corner, so it lands one right of the destination corner (2, 3), at (3, 3). The
    // mask must be indexed with the source position, not the destination's.
    RECT sr = {1, 1, 3, 3}, dr = {2, 3, 4, 5};
    ASSERT_EQ(1, dst->BltAlphaMask(&dr, src, &sr, 0));
    // Weight 255 gives 255 * 255 >> 8 = 254 over zero, and a blended pixel ends opaque. The two
    // neighbours below have mask 0 and keep all four zero bytes.
    EXPECT_EQ((Px{254, 254, 254, 255}), Get(dst, 3, 3));
    EXPECT_EQ((Px{0, 0, 0, 0}), Get(dst, 2, 3));
    EXPECT_EQ((Px{0, 0, 0, 0}), Get(dst, 3, 4));

    CDirectSurf* plain = Make(1, 1, {200, 100, 0, 255});
    CDirectSurf* a = Make(1, 1, {0, 0, 0, 255});
    CDirectSurf* b = Make(1, 1, {0, 0, 0, 255});
    RECT r = {0, 0, 1, 1};
    EXPECT_EQ(a->BltAlpha(&r, plain, &r, 128), b->BltAlphaMask(&r, plain, &r, 128));
    EXPECT_EQ(Get(a, 0, 0), Get(b, 0, 0));
}

// Rows wider than the old 12,800-byte row buffers (3,200 pixels).
TEST_F(BlendTest, WideRectangles)
{
    const int w = 4000;
    CDirectSurf* src = Make(w, 2, {200, 200, 200, 255});
    CDirectSurf* dst = Make(w, 2, {100, 50, 0, 255});
    Mask(src, 255);
    CDirectSurf* plainSrc = Make(w, 2, {200, 200, 200, 255});
    RECT r = {0, 0, w, 2};
    ASSERT_EQ(1, dst->BltAdd(&r, plainSrc, &r));
    // The last pixel of the second row is checked, so a row cut short or a wrong step to the next
    // row would show.
    EXPECT_EQ((Px{255, 250, 200, 255}), Get(dst, w - 1, 1));
    ASSERT_EQ(1, dst->BltAlpha(&r, plainSrc, &r, 128));
    EXPECT_EQ((Px{(255 * 129 + 200 * 127) >> 8, (250 * 129 + 200 * 127) >> 8,
                  (200 * 129 + 200 * 127) >> 8, 255}),
              Get(dst, w - 1, 1));
    ASSERT_EQ(1, dst->BltAlphaMask(&r, src, &r, 0));
    // Source, mask and destination are uniform at this point, so the first and last pixels must
    // agree whatever the exact blend result is.
    EXPECT_EQ(Get(dst, 0, 0), Get(dst, w - 1, 1));
}

TEST_F(BlendTest, DeviceWayOnRenderTargets)
{
    COffscreenSurf* page =
        mgr.AddOffscreenSurface(2, 1, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
    // m_pTarget tells that the surface really is a render target. Without it the blends below
    // would not take the device's way.
    ASSERT_TRUE(page && page->GetSurface()->m_pTarget);
    CDirectSurf* src = Make(2, 1, {200, 100, 0, 255});
    RECT r = {0, 0, 2, 1};
    EXPECT_EQ(DD_OK, page->BltAlpha(&r, src, &r, 128));
    const uint8_t* t = DDraw_GetMemoryTargetPixels(page->GetSurface());
    // The device rounds differently from the locked loops: 200 * 127 / 255 is 99.6 and gives 100,
    // where BltAlphaLevels gets 99 from the shift. Keep the two sets of expected values apart.
    EXPECT_EQ(100, t[0]); // alpha constant 128 over opaque black
    EXPECT_EQ(50, t[1]);
    EXPECT_EQ(DD_OK, page->BltAdd(&r, src, &r));
    // The add works on the result of the blend before it: 100 + 200 clamps to 255, and 50 + 100 =
    // 150.
    EXPECT_EQ(255, t[0]);
    EXPECT_EQ(150, t[1]);
}

// A masked blend onto a render target drawn straight in by the device gives
// the picture of the lock, premultiplied write and composite.
TEST_F(BlendTest, MaskOnRenderTargetsMatchesTheLockWay)
{
    CDirectSurf* src = Make(24, 20, {0, 0, 0, 255});
    unsigned char* mask = Mask(src, 0);
    unsigned char* p = src->LockBytes(nullptr);
    for (int i = 0; i < 24 * 20; ++i)
    {
        for (int c = 0; c < 4; ++c)
            p[i * 4 + c] = (unsigned char)(i * (7 + c * 22) + c);
        // Mixes the special mask values with ordinary ones: multiples of 5 get 255, other
        // multiples of 7 get 1, which is too weak to draw, and the rest get i * 13 cut to a byte.
        mask[i] = (unsigned char)(i % 5 == 0 ? 255 : i % 7 == 0 ? 1 : i * 13);
    }
    src->Unlock();
    struct Case
    {
        RECT dest, from;
        unsigned char level;
    };
    // The rectangles cover a full copy, one ending exactly at the 40 x 30 page's corner, an inner
    // part with unequal offsets, a single last pixel, and a level of 254 where hardly anything of
    // the source is left.
    const Case cases[] = {
        {{0, 0, 24, 20}, {0, 0, 24, 20}, 0},    {{16, 10, 40, 30}, {0, 0, 24, 20}, 0},
        {{3, 4, 16, 9}, {5, 7, 18, 12}, 128},   {{39, 29, 40, 30}, {23, 19, 24, 20}, 1},
        {{10, 0, 31, 17}, {2, 2, 23, 19}, 254},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> pictures[2];
        for (int ref = 0; ref < 2; ++ref)
        {
            // Each pass draws on a new page with the same fill, so the loop choice is the only
            // difference between the two pictures.
            DDraw_SetMemoryReferenceLoops(ref == 1);
            COffscreenSurf* page =
                mgr.AddOffscreenSurface(40, 30, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
            ASSERT_TRUE(page && page->GetSurface()->m_pTarget);
            _DDBLTFX fx;
            std::memset(&fx, 0, sizeof(fx));
            fx.dwFillColor = 0xFF336699;
            page->GetSurface()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
            RECT d = c.dest, s = c.from;
            EXPECT_EQ(1, page->BltAlphaMask(&d, src, &s, c.level, nullptr));
            const uint8_t* t = DDraw_GetMemoryTargetPixels(page->GetSurface());
            pictures[ref].assign(t, t + 40 * 30 * 4);
            mgr.RemoveSurface(page);
        }
        // Set back before the comparison, since a failing ASSERT_EQ leaves the test at once.
        DDraw_SetMemoryReferenceLoops(false);
        EXPECT_EQ(pictures[1], pictures[0]) << "at " << c.dest.left << "," << c.dest.top;
    }
}

TEST_F(BlendTest, BrightnessAndAlphaHelpers)
{
    CDirectSurf* s = Make(2, 2, {80, 80, 80, 255});
    // The percentage may be 0 to 100. 101 is refused, and 100 succeeds without touching a pixel.
    EXPECT_EQ(0, s->SetBrightness(101, nullptr));
    EXPECT_EQ(1, s->SetBrightness(100, nullptr));
    EXPECT_EQ((Px{80, 80, 80, 255}), Get(s, 1, 1));
    RECT outside = {0, 0, 3, 1};
    EXPECT_EQ(0, s->SetBrightness(50, &outside));
    EXPECT_EQ(1, s->SetBrightness(50, nullptr));
    // The fill replaces the pixel instead of darkening it: 80 becomes 0, not 40, and the strength
    // ends up in the alpha byte, 128 at 50 percent and 0 at 0 percent.
    EXPECT_EQ((Px{0, 0, 0, 128}), Get(s, 0, 0)); // memory surfaces store the black fill
    EXPECT_EQ(1, s->SetBrightness(0, nullptr));
    EXPECT_EQ((Px{0, 0, 0, 0}), Get(s, 0, 0));

    // CreateAlphaMask writes into the pixels' own alpha bytes, whereas FillAlphaMask acts only on
    // a separate mask such as the one SetAlphaMask attaches.
    s->CreateAlphaMask(7);
    EXPECT_EQ(7, Get(s, 1, 0)[3]);
    s->FillAlphaMask(9); // no separate mask: nothing
    EXPECT_EQ(7, Get(s, 1, 0)[3]);
    CDirectSurf* src = Make(2, 2, {1, 2, 3, 4});
    RECT r = {0, 0, 2, 2}, wrong = {0, 0, 1, 2};
    EXPECT_EQ(0, s->BltCopyAlphaMask(&wrong, src, &r));
    // Null rectangles stand for the whole surfaces here, and all four bytes are copied, not just
    // alpha.
    EXPECT_EQ(1, s->BltCopyAlphaMask(nullptr, src, nullptr));
    EXPECT_EQ((Px{1, 2, 3, 4}), Get(s, 1, 1));
    EXPECT_EQ(1, CDirectSurf::CombineMask(nullptr, 0, nullptr, 0, 0));
}

TEST_F(BlendTest, RecolouredBlitsUseAlternatesAndKeepThePicture)
{
    CDirectSurf* src = Make(1, 1, {10, 20, 30, 255});
    CDirectSurf* dst = Make(1, 1, {0, 0, 0, 255});
    CDirectSurfReColorRangeMap invert, swap;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            invert.m_Color.m_byMap[c][i] = (uint8_t)(255 - i);
    // The maps run in chain order. 10, 20, 30 is first inverted to 245, 235, 225, then swap clears
    // byte 2, giving 245, 235, 0. The channels swap does not set must map to themselves.
    invert.SetNext(&swap);
    for (int i = 0; i < 256; ++i)
        swap.m_Color.m_byMap[0][i] = 0; // red (byte 2) becomes 0
    RECT r = {0, 0, 1, 1};
    ASSERT_EQ(1, dst->BltAdd(&r, src, &r, &invert));
    EXPECT_EQ((Px{245, 235, 0, 255}), Get(dst, 0, 0));
    CDirectSurf* alt = src->GetAlternateSurface();
    // The recoloured picture is kept in an alternate surface hanging off the source, and the
    // second map's result hangs off the first one's.
    ASSERT_TRUE(alt && alt->GetAlternateSurface());
    dst->Fill(0xFF000000);
    ASSERT_EQ(1, dst->BltAdd(&r, src, &r, &invert));
    // The same chain must reuse the cached alternate instead of building a new one, and the source
    // pixels themselves stay as they were.
    EXPECT_EQ(alt, src->GetAlternateSurface());
    EXPECT_EQ((Px{245, 235, 0, 255}), Get(dst, 0, 0));
    EXPECT_EQ((Px{10, 20, 30, 255}), Get(src, 0, 0));
    // The recolour runs even when the level then draws nothing.
    EXPECT_EQ(1, dst->BltAlpha(&r, src, &r, 255, &invert));
}

TEST_F(BlendTest, LowFuncsChoiceAndLookups)
{
    EXPECT_NE(nullptr, CDirectSurf::GetLowFuncs());
    EXPECT_EQ(0, CDirectSurf::GetLowFuncsChoice());
    CDirectSurfLowFuncs* before = CDirectSurf::GetLowFuncs();
    // Only choice 0 is accepted. It keeps the current object, and other values leave the choice at
    // 0.
    CDirectSurf::SetLowFuncs(0);
    EXPECT_EQ(before, CDirectSurf::GetLowFuncs());
    CDirectSurf::SetLowFuncs(1);
    EXPECT_EQ(0, CDirectSurf::GetLowFuncsChoice());
    CDirectSurf::SetLowFuncs(-2);
    EXPECT_EQ(0, CDirectSurf::GetLowFuncsChoice());
    EXPECT_FALSE(CDirectSurf::s_bUseMMXToVideoFor32Bit);

    // The shifts are static and shared by all surfaces, so they are saved before the 5-6-5 values
    // go in.
    unsigned long saved[6] = {CDirectSurf::s_dwRedRightShift,  CDirectSurf::s_dwGreenRightShift,
                              CDirectSurf::s_dwBlueRightShift, CDirectSurf::s_dwRedLeftShift,
                              CDirectSurf::s_dwGreenLeftShift, CDirectSurf::s_dwBlueLeftShift};
    CDirectSurf::s_dwRedRightShift = 3, CDirectSurf::s_dwGreenRightShift = 2,
    CDirectSurf::s_dwBlueRightShift = 3;
    CDirectSurf::s_dwRedLeftShift = 11, CDirectSurf::s_dwGreenLeftShift = 5,
    CDirectSurf::s_dwBlueLeftShift = 0;
    CDirectSurf::CalculateAlphaLookups();
    // The index is weight * 1024 + a * 32 + b, with weight 0 to 32 as the share of a. Weight 32
    // yields a = 9, weight 0 yields b = 30, and weight 16 of 31 against 0 yields 31 * 16 / 32 =
    // 15, rounded down.
    EXPECT_EQ(9 << 11, CDirectSurf::s_wAlphaRedLookup[32 * 1024 + 9 * 32 + 30]);
    EXPECT_EQ(30, CDirectSurf::s_wAlphaBlueLookup[0 * 1024 + 9 * 32 + 30]);
    EXPECT_EQ(15 << 11, CDirectSurf::s_wAlphaRedLookup[16 * 1024 + 31 * 32 + 0]);
    // Green is looked up with five bits as well but has six in the pixel, hence the extra factor
    // of 2.
    EXPECT_EQ((15 << 5) * 2, CDirectSurf::s_wAlphaGreenLookup[16 * 1024 + 31 * 32 + 0]);

    // A 5-6-5 masked blend at level 0 with mask 255 copies the source pixel exactly.
    std::vector<uint16_t> dst = {0x1234}, src = {0xBEEF}, line(1);
    unsigned char mask = 255;
    DDMaskBlit16 b = {dst.data(),
                      src.data(),
                      line.data(),
                      255,
                      &mask,
                      0,
                      0,
                      0,
                      1,
                      1,
                      CDirectSurf::s_wAlphaRedLookup,
                      CDirectSurf::s_wAlphaGreenLookup,
                      CDirectSurf::s_wAlphaBlueLookup};
    CDirectSurf::GetLowFuncs()->BltAlphaMask_DoBlit_16_565_No_Alpha(b);
    EXPECT_EQ(0xBEEF, dst[0]);

    CDirectSurf::s_dwRedRightShift = saved[0], CDirectSurf::s_dwGreenRightShift = saved[1];
    CDirectSurf::s_dwBlueRightShift = saved[2], CDirectSurf::s_dwRedLeftShift = saved[3];
    CDirectSurf::s_dwGreenLeftShift = saved[4], CDirectSurf::s_dwBlueLeftShift = saved[5];
    // The tables are derived from the shifts, so putting the shifts back is not enough: they must
    // be calculated again.
    CDirectSurf::CalculateAlphaLookups();
}

// The loops the surfaces use against the plain reference loops, byte for byte.
TEST(BlendRowsTest, FastPathsMatchReference)
{
    // The fixed seed makes each run use the same data, so a failure can be repeated.
    std::mt19937 rng(1234);
    auto fill = [&](std::vector<uint8_t>& v, bool special)
    {
        for (size_t i = 0; i < v.size(); ++i)
        {
            unsigned r = rng();
            v[i] = (uint8_t)r;
            if (special && (r >> 8) % 5 == 0)
                v[i] = (r >> 16) % 2 ? 0 : 255; // many 0 and 255 bytes: alpha 0, keys, saturation
        }
    };
    for (int round = 0; round < 400; ++round)
    {
        // Odd rounds limit the loops to the baseline path, so both paths meet many widths from 1
        // to 67, including leftovers after the vector steps.
        DDBlend_SetBaselineOnly(round % 2 == 1);
        int n = 1 + (int)(rng() % 67);
        std::vector<uint8_t> src(n * 4), dst(n * 4), mask(n);
        fill(src, true);
        fill(dst, true);
        fill(mask, true);
        // Some source pixels take the magenta key.
        for (int x = 0; x < n; x += 3)
        {
            // Done after the random fill, which would overwrite it. The alpha byte stays random,
            // so the key must match whatever alpha is.
            src[x * 4] = 255, src[x * 4 + 1] = 0, src[x * 4 + 2] = 255;
        }
        int level = (int)(rng() % 256), scale = (int)(rng() % 256);
        for (int keyed = 0; keyed < 2; ++keyed)
        {
            // The loops read the destination as well as write it, so both start from equal copies
            // of dst.
            std::vector<uint8_t> a = dst, b = dst;
            DDBlendRef_Alpha32(a.data(), src.data(), n, level, keyed, 0xFF00FF00);
            DDBlend_Alpha32(b.data(), src.data(), n, level, keyed, 0xFF00FF00);
            ASSERT_EQ(a, b) << "alpha n " << n << " level " << level;
        }
        for (int withAlpha = 0; withAlpha < 2; ++withAlpha)
        {
            std::vector<uint8_t> a = dst, b = dst;
            DDBlendRef_Mask32(a.data(), src.data(), mask.data(), n, scale, withAlpha);
            DDBlend_Mask32(b.data(), src.data(), mask.data(), n, scale, withAlpha);
            ASSERT_EQ(a, b) << "mask n " << n << " scale " << scale;
        }
        std::vector<uint8_t> a = dst, b = dst;
        DDBlendRef_Add32(a.data(), src.data(), n);
        DDBlend_Add32(b.data(), src.data(), n);
        ASSERT_EQ(a, b) << "add n " << n;
    }
    // Every mask value at every level.
    std::vector<uint8_t> src(256 * 4), dst(256 * 4), mask(256);
    fill(src, false);
    fill(dst, false);
    // Pixel i carries mask value i, so one row of 256 covers each mask value, and the loop over
    // scale completes all 65,536 pairs on both paths.
    for (int i = 0; i < 256; ++i)
        mask[i] = (uint8_t)i;
    for (int scale = 0; scale < 256; ++scale)
    {
        for (bool baseline : {false, true})
        {
            DDBlend_SetBaselineOnly(baseline);
            std::vector<uint8_t> a = dst, b = dst;
            DDBlendRef_Mask32(a.data(), src.data(), mask.data(), 256, scale, true);
            DDBlend_Mask32(b.data(), src.data(), mask.data(), 256, scale, true);
            ASSERT_EQ(a, b) << "scale " << scale << " baseline " << baseline;
        }
    }
    DDBlend_SetBaselineOnly(false);
}

// The 24-to-32 row conversion against its reference: widths around the
// vector steps, both orders, no key, the magenta key and a key of black
// (low byte only), on rows that end where their data ends.
TEST(BlendRowsTest, Row24To32MatchesReference)
{
    std::mt19937 rng(99);
    // A key of 0 means no key, so black needs its low byte set to be told apart from that.
    const uint32_t keys[] = {0, 0xFF00FF00, 0x000000FF};
    for (int n : {1, 2, 7, 8, 9, 10, 11, 16, 17, 18, 31, 64, 1023})
        for (int order : {1, 2})
            for (uint32_t key : keys)
                for (bool baseline : {false, true})
                {
                    DDBlend_SetBaselineOnly(baseline);
                    std::vector<uint8_t> src((size_t)n * 3);
                    for (auto& b : src)
                        b = (uint8_t)rng();
                    // Every third pixel magenta, every fifth black, in both orders' bytes.
                    for (int x = 0; x < n; x += 3)
                        src[x * 3] = 255, src[x * 3 + 1] = 0, src[x * 3 + 2] = 255;
                    // Runs after the magenta loop, so where both hit a pixel, such as x = 6, black
                    // wins. Both colours read the same in either byte order, so the keys match for
                    // order 1 and 2 alike.
                    for (int x = 1; x < n; x += 5)
                        src[x * 3] = src[x * 3 + 1] = src[x * 3 + 2] = 0;
                    // The outputs start with different bytes, so one that either loop fails to
                    // write shows up as a difference.
                    std::vector<uint8_t> a((size_t)n * 4, 7), b((size_t)n * 4, 9);
                    DDRowRef_24To32(a.data(), src.data(), n, order, key);
                    DDRow_24To32(b.data(), src.data(), n, order, key);
                    ASSERT_EQ(a, b) << "n " << n << " order " << order << " key " << key
                                    << " baseline " << baseline;
                }
    DDBlend_SetBaselineOnly(false);
    // The reference itself on one pixel of each kind.
    const uint8_t px[] = {10, 20, 30, 255, 0, 255, 0, 0, 0};
    uint8_t out[12];
    DDRowRef_24To32(out, px, 3, 2, 0xFF00FF00);
    // Order 2 swaps the first and third bytes, 10, 20, 30 to 30, 20, 10, while order 1 below keeps
    // them. A keyed pixel keeps its colour and only gets alpha 0; the others get 255.
    const uint8_t want[] = {30, 20, 10, 255, 255, 0, 255, 0, 0, 0, 0, 255};
    EXPECT_EQ(0, std::memcmp(out, want, sizeof(want)));
    DDRowRef_24To32(out, px, 3, 1, 0x000000FF);
    const uint8_t want1[] = {10, 20, 30, 255, 255, 0, 255, 255, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, want1, sizeof(want1)));
}

} // namespace
