/*
 * Tests a DirectDraw-style drawing layer through its memory backend, so results can be read back
 * as plain bytes. The fixture selects that backend, sets a 64 by 48 screen and then creates the
 * display object from which the tests make their surfaces. A plain surface keeps its picture in
 * m_pPixels, while a render target or screen has a separate device picture reached through
 * DDraw_GetMemoryTargetPixels, so a check must read the right one of the two. Later tests cover
 * pictures that can be freed and refilled from a DDPixelSource, a PNG round trip, and the row
 * blender compared with its reference routine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "MacUtils/DDraw/DDraw.h"
#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "tests/MacUtils/DDraw/DDrawSurfaces.h"

namespace
{

typedef DDrawSurfPtr SurfPtr;

// The display object is a fixture member and the surfaces are locals of the test bodies, so the
// surfaces are destroyed before it.
class DDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend and the screen size are set before the display object is created, so that
        // everything made through it uses the memory device. Several tests rely on the 64 by 48
        // size, among them the one that asks for width 0.
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        DDraw_SetMemoryScreenSize(64, 48);
        dd.reset(new DIRECTDRAW2());
    }

    SurfPtr Make(int w, int h, DWORD caps = DDSCAPS_OFFSCREENPLAIN, HRESULT* result = nullptr)
    {
        return DDrawMakeSurface(dd.get(), w, h, caps, result);
    }

    // The primary surface, the size of the screen.
    SurfPtr Screen()
    {
        SurfPtr s = DDrawMakeScreen(dd.get());
        EXPECT_TRUE(s != nullptr);
        return s;
    }

    // Address of a pixel in the surface's own memory, at four bytes per pixel and stepping rows by
    // the reported pitch. There is no bounds check, and m_pPixels must not be null, which it is
    // after Release or after a pristine picture has been dropped.
    static uint8_t* Px(DIRECTDRAWSURFACE3* s, int x, int y)
    {
        return s->m_pPixels + y * s->m_ddsd.lPitch + x * 4;
    }
    // Writes straight to memory in the byte order red, green, blue, alpha. On a render target this
    // does not touch the device picture; the bytes get there through Unlock.
    static void Set(DIRECTDRAWSURFACE3* s, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        uint8_t* p = Px(s, x, y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    // Widens the bytes to int so that they compare directly with a list of plain numbers.
    static std::vector<int> Get(DIRECTDRAWSURFACE3* s, int x, int y)
    {
        uint8_t* p = Px(s, x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // Reads the device picture of a target or the screen, not m_pPixels. Its rows are taken as
    // tightly packed, so the step is the width and not lPitch.
    static std::vector<int> Target(DIRECTDRAWSURFACE3* s, int x, int y)
    {
        const uint8_t* p = DDraw_GetMemoryTargetPixels(s) + (y * s->Width() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Sets all four channels, alpha included, to the same value. The cast comes first so that the
    // product is computed in size_t and not in a narrower type. A target's device picture is left
    // as it was.
    static void Clear(DIRECTDRAWSURFACE3* s, uint8_t v)
    {
        std::memset(s->m_pPixels, v, (size_t)s->m_ddsd.lPitch * s->Height());
    }

    std::unique_ptr<DIRECTDRAW2> dd;
};

TEST_F(DDrawTest, CreateReportsThirtyTwoBitsAndKeepsCallerFields)
{
    SurfPtr s = Make(5, 3);
    ASSERT_TRUE(s);
    _DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    // Odd values are planted in the size and caps fields to show that GetSurfaceDesc leaves these
    // two as the caller set them while it fills in the rest.
    d.dwSize = 1234;
    d.ddsCaps.dwCaps = 0x77;
    ASSERT_EQ(DD_OK, s->GetSurfaceDesc(&d));
    EXPECT_EQ(1234u, d.dwSize);
    EXPECT_EQ(0x77u, d.ddsCaps.dwCaps);
    EXPECT_EQ(0x180Eu, d.dwFlags);
    EXPECT_EQ(32u, d.ddpfPixelFormat.dwRGBBitCount);
    // Five pixels of four bytes give a pitch of 20, with no padding at the end of the row.
    EXPECT_EQ(20, d.lPitch);
    EXPECT_EQ(0x00FF0000u, d.ddpfPixelFormat.dwRBitMask);
    EXPECT_EQ(0xFF000000u, d.ddpfPixelFormat.dwRGBAlphaBitMask);
}

TEST_F(DDrawTest, WidthZeroTakesTheWindowSize)
{
    // A zero width replaces both sides: the height of 10 is dropped as well and the surface
    // becomes 64 by 48.
    SurfPtr s = Make(0, 10);
    ASSERT_TRUE(s);
    EXPECT_EQ(64, s->Width());
    EXPECT_EQ(48, s->Height());
}

TEST_F(DDrawTest, AbsurdSizesAreRefused)
{
    HRESULT hr = 0;
    EXPECT_FALSE(Make(kDDrawMaxSide + 1, 1, DDSCAPS_OFFSCREENPLAIN, &hr));
    EXPECT_EQ(DDERR_TOOBIGSIZE, hr);
    // Make takes int, so these values normally arrive as large negative numbers; they must be
    // refused as well.
    EXPECT_FALSE(Make(0x80000000, 0x80000000, DDSCAPS_OFFSCREENPLAIN, &hr));
    // Neither side exceeds the limit here, yet the pair is refused, so passing the check on single
    // sides is not enough.
    EXPECT_FALSE(Make(kDDrawMaxSide, kDDrawMaxSide, DDSCAPS_OFFSCREENPLAIN, &hr));
    EXPECT_EQ(DDERR_TOOBIGSIZE, hr);
}

// The memory blit blends by the source alpha with (d * (256 - a) + s * a) >> 8.
TEST_F(DDrawTest, MemoryBlitFormulaAndRawCopy)
{
    // The three pixels cover opaque, fully transparent and half transparent. Opaque 255 over 0
    // gives 255 * 255 >> 8 = 254, so a blend loses one step. For the third, red is (200 * 128 +
    // 100 * 128) >> 8 = 150. Alpha goes through the same formula: (255 * 128 + 128 * 128) >> 8 =
    // 191.
    SurfPtr src = Make(3, 1), dst = Make(3, 1);
    Set(src.get(), 0, 0, 255, 0, 0, 255);
    Set(src.get(), 1, 0, 200, 100, 50, 0);
    Set(src.get(), 2, 0, 100, 100, 100, 128);
    Clear(dst.get(), 0);
    Set(dst.get(), 1, 0, 9, 9, 9, 9);
    Set(dst.get(), 2, 0, 200, 0, 0, 255);
    ASSERT_EQ(DD_OK, dst->BltFast(0, 0, src.get(), nullptr, 0));
    EXPECT_EQ((std::vector<int>{254, 0, 0, 254}), Get(dst.get(), 0, 0));
    EXPECT_EQ((std::vector<int>{9, 9, 9, 9}), Get(dst.get(), 1, 0)); // alpha 0 skipped
    EXPECT_EQ((std::vector<int>{150, 50, 50, 191}), Get(dst.get(), 2, 0));
    EXPECT_EQ(1, dst->m_bDirty);

    Clear(dst.get(), 0);
    // With DDBLT_ALPHASRC between two plain surfaces the bytes are copied unblended: 255 stays 255
    // and the pixel with alpha 0 is written too.
    ASSERT_EQ(DD_OK, dst->Blt(nullptr, src.get(), nullptr, DDBLT_ALPHASRC, nullptr));
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), Get(dst.get(), 0, 0));
    EXPECT_EQ((std::vector<int>{200, 100, 50, 0}), Get(dst.get(), 1, 0));
}

// Bytes 0..2 are compared with the key's top three bytes: magenta is dropped,
// pure green kept, and the destination's alpha never changes.
TEST_F(DDrawTest, KeyedBlitDropsMagentaKeepsGreen)
{
    SurfPtr src = Make(4, 1), dst = Make(4, 1);
    Set(src.get(), 0, 0, 255, 0, 255, 255); // magenta
    Set(src.get(), 1, 0, 0, 255, 0, 255);   // pure green: 0xFF00FF00 read as a whole word
    Set(src.get(), 2, 0, 255, 0, 255, 7);   // magenta with another alpha
    Set(src.get(), 3, 0, 10, 20, 30, 0);    // alpha 0
    // The top three bytes of the key are FF, 00, FF, which match red, green, blue of magenta. A
    // comparison of whole little-endian words would instead drop the opaque green pixel, whose
    // bytes 00 FF 00 FF read as 0xFF00FF00.
    _DDCOLORKEY key = {0xFF00FF00, 0xFF00FF00};
    ASSERT_EQ(DD_OK, src->SetColorKey(DDCKEY_SRCBLT, &key));
    // The destination alpha of 44 differs from the alphas in the source, so a keyed blit that
    // wrote alpha would show up.
    for (int x = 0; x < 4; ++x)
        Set(dst.get(), x, 0, 1, 2, 3, 44);
    ASSERT_EQ(DD_OK, dst->BltFast(0, 0, src.get(), nullptr, DDBLTFAST_SRCCOLORKEY));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 44}), Get(dst.get(), 0, 0));
    EXPECT_EQ((std::vector<int>{0, 254, 0, 44}), Get(dst.get(), 1, 0));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 44}), Get(dst.get(), 2, 0));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 44}), Get(dst.get(), 3, 0));
}

TEST_F(DDrawTest, BlitsAndFillsAreClippedToBothSurfaces)
{
    SurfPtr src = Make(4, 4), dst = Make(4, 4);
    // Red encodes the source position as x * 10 + y, so the value found in the destination tells
    // which source pixel landed there.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            Set(src.get(), x, y, (uint8_t)(x * 10 + y), 0, 0, 255);
    // Each case names one destination pixel to inspect. In the first, a destination starting at
    // (-2, -1) puts source (2, 1) at (0, 0): red 21 becomes 21 * 255 >> 8 = 20 after the blend.
    // Clipping must move the source start by the same amount it cuts from the destination, and the
    // other way round for a negative source.
    struct Case
    {
        RECT dest;
        RECT srcRect;
        int checkX, checkY;
        int expectRed; // -1: untouched
    } cases[] = {
        {{-2, -1, 2, 3}, {0, 0, 4, 4}, 0, 0, 21 * 255 / 256}, // negative destination: source (2, 1)
        {{4, 0, 8, 4}, {0, 0, 4, 4}, 3, 0, -1},               // left == width draws nothing
        {{0, 4, 4, 8}, {0, 0, 4, 4}, 0, 3, -1},               // top == height draws nothing
        {{2, 2, 10, 10}, {0, 0, 4, 4}, 3, 3, 11 * 255 / 256}, // past the right and bottom edges
        {{0, 0, 1, 1}, {0, 0, 4, 4}, 1, 0, -1}, // smaller destination rectangle limits the copy
        {{0, 0, 4, 4},
         {-1, -1, 2, 2},
         2,
         1,
         10 * 255 / 256},                       // negative source: (1, 0) lands at (2, 1)
        {{0, 0, 4, 4}, {3, 3, 9, 9}, 1, 0, -1}, // source past its edges
    };
    for (const Case& c : cases)
    {
        Clear(dst.get(), 0);
        // Blt takes pointers to non-const rectangles, so the constant table entries are copied
        // first.
        RECT d = c.dest, s = c.srcRect;
        ASSERT_EQ(DD_OK, dst->Blt(&d, src.get(), &s, 0, nullptr));
        int red = Get(dst.get(), c.checkX, c.checkY)[0];
        // An untouched pixel is recognised by its alpha, since a drawn one would have 254 there,
        // while red may be 0 even where something was drawn.
        if (c.expectRed < 0)
            EXPECT_EQ(0, Get(dst.get(), c.checkX, c.checkY)[3]) << d.left << "," << d.top;
        else
            EXPECT_EQ(c.expectRed, red) << d.left << "," << d.top;
    }

    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwFillColor = 0x11223344;
    Clear(dst.get(), 0);
    // Clipped to the 4 by 4 surface, this leaves the bottom row alone. The fill stores the colour
    // as a little-endian word, so 0x11223344 appears as the bytes 44, 33, 22, 11.
    RECT r = {-5, 3, 100, 100};
    ASSERT_EQ(DD_OK, dst->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    EXPECT_EQ((std::vector<int>{0x44, 0x33, 0x22, 0x11}), Get(dst.get(), 0, 3));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Get(dst.get(), 3, 2));
}

TEST_F(DDrawTest, FillsOnPlainSurfacesAndTargets)
{
    SurfPtr plain = Make(2, 1), target = Make(2, 1, DDSCAPS_RENDERTARGET);
    ASSERT_TRUE(target->m_pTarget);
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    // dwROP stays set through the colour fills below; the flag passed to Blt decides which field
    // is used.
    fx.dwROP = DD_ROP_BLACKNESS;
    Clear(plain.get(), 0x55);
    ASSERT_EQ(DD_OK, plain->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx));
    // On a plain surface blackness clears alpha too, unlike on a target, where the result is
    // opaque.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Get(plain.get(), 1, 0));

    // On a target: red 200 with alpha byte 0 is opaque; blue with alpha 0x80 about half.
    fx.dwFillColor = 0x000000C8;
    ASSERT_EQ(DD_OK, target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    EXPECT_EQ((std::vector<int>{200, 0, 0, 255}), Target(target.get(), 0, 0));
    // Alpha 0x80 is 128, so red drops to about 200 * 127 / 255 = 99.6 and blue rises to about 255
    // * 128 / 255 = 128. The checks allow a difference of one for rounding.
    fx.dwFillColor = 0x80FF0000;
    ASSERT_EQ(DD_OK, target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    std::vector<int> half = Target(target.get(), 1, 0);
    EXPECT_NEAR(100, half[0], 1);
    EXPECT_NEAR(128, half[2], 1);
    // The black raster operation is opaque black on a target.
    ASSERT_EQ(DD_OK, target->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Target(target.get(), 0, 0));
}

TEST_F(DDrawTest, LockOnTargetIsZeroedAndUnlockComposites)
{
    SurfPtr t = Make(2, 2, DDSCAPS_RENDERTARGET);
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwFillColor = 0xFF102030;
    t->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    // Leaves rubbish in the lock memory, so the zeros seen after Lock must have been written by
    // Lock itself.
    Clear(t.get(), 0x99);
    _DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    RECT sub = {1, 1, 2, 2};
    ASSERT_EQ(DD_OK, t->Lock(&sub, &d, 0, nullptr));
    // The pointer is that of the rectangle's corner: one row of 2 * 4 bytes plus one pixel of 4.
    // The loop below shows that the whole surface was zeroed, not just the locked part.
    EXPECT_EQ(t->m_pPixels + 2 * 4 + 4, d.lpSurface);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, t->m_pPixels[i]);
    // Unlocking unchanged draws nothing visible.
    ASSERT_EQ(DD_OK, t->Unlock(nullptr));
    EXPECT_EQ((std::vector<int>{0x30, 0x20, 0x10, 255}), Target(t.get(), 1, 1));
    // A premultiplied half-white pixel composites over the target.
    t->Lock(nullptr, &d, 0, nullptr);
    Set(t.get(), 0, 0, 128, 128, 128, 128);
    t->Unlock(nullptr);
    std::vector<int> p = Target(t.get(), 0, 0);
    // The source is premultiplied, so its 128 is added unscaled to the old red: 48 * 127 / 255 is
    // 23 in whole numbers, and the added 1 accounts for rounding 23.9 up, giving 152.
    EXPECT_EQ(128 + 0x30 * 127 / 255 + 1, p[0]);
    EXPECT_EQ(255, p[3]);
}

TEST_F(DDrawTest, ScreenBlitsAreOpaqueAndReadBackCopiesExactly)
{
    SurfPtr screen = Screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(64, screen->Width());
    SurfPtr src = Make(2, 1), back = Make(2, 1);
    // A pixel with alpha 0 would be skipped by a blend; on the screen its colour and its zero
    // alpha must both arrive unchanged.
    Set(src.get(), 0, 0, 10, 20, 30, 0);
    Set(src.get(), 1, 0, 40, 50, 60, 255);
    // The swap counter is not reset between tests, so only differences are compared. A small blit
    // to the screen adds nothing to it, while Flip adds one.
    unsigned swaps = DDraw_GetMemorySwapCount();
    ASSERT_EQ(DD_OK, screen->BltFast(5, 5, src.get(), nullptr, 0));
    EXPECT_EQ((std::vector<int>{10, 20, 30, 0}), Target(screen.get(), 5, 5));
    EXPECT_EQ((std::vector<int>{40, 50, 60, 255}), Target(screen.get(), 6, 5));
    EXPECT_EQ(swaps, DDraw_GetMemorySwapCount());
    Clear(back.get(), 0);
    RECT from = {5, 5, 7, 6};
    ASSERT_EQ(DD_OK, back->BltFast(0, 0, screen.get(), &from, 0));
    EXPECT_EQ((std::vector<int>{10, 20, 30, 0}), Get(back.get(), 0, 0));
    EXPECT_EQ((std::vector<int>{40, 50, 60, 255}), Get(back.get(), 1, 0));
    EXPECT_EQ(DD_OK, screen->Flip(nullptr, 0));
    EXPECT_EQ(swaps + 1, DDraw_GetMemorySwapCount());
}

// The memory device puts off the copy of a whole page onto the screen; the
// screen shows the picture of the moment it was presented whatever comes next.
TEST_F(DDrawTest, PresentedPictureStaysWhateverHappensNext)
{
    SurfPtr screen = Screen();
    ASSERT_TRUE(screen);
    SurfPtr work = Make(64, 48, DDSCAPS_RENDERTARGET);
    SurfPtr back = Make(64, 48, DDSCAPS_RENDERTARGET | DDSCAPS_OPAQUESOURCE);
    // Copies the device picture out, so later drawing cannot change the saved bytes. The size is
    // fixed, so this fits only surfaces of 64 by 48.
    auto picture = [](DIRECTDRAWSURFACE3* s)
    {
        const uint8_t* p = DDraw_GetMemoryTargetPixels(s);
        return std::vector<uint8_t>(p, p + 64 * 48 * 4);
    };
    auto fill = [](DIRECTDRAWSURFACE3* s, RECT* r, DWORD colour)
    {
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwFillColor = colour;
        s->Blt(r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    };
    // A failed assertion leaves just this lambda and the test goes on. Covering the whole screen
    // counts as a swap, as the check after the first call shows.
    auto present = [&]()
    { ASSERT_EQ(DD_OK, screen->Blt(nullptr, work.get(), nullptr, 0, nullptr)); };
    fill(back.get(), nullptr, 0xFF0000FF);
    fill(work.get(), nullptr, 0xFF00FF00);
    unsigned swaps = DDraw_GetMemorySwapCount();
    present();
    EXPECT_EQ(swaps + 1, DDraw_GetMemorySwapCount());
    std::vector<uint8_t> green = picture(work.get());
    EXPECT_EQ(green, picture(screen.get()));
    // Drawing on the work page after presenting leaves the screen.
    present();
    RECT part = {3, 4, 20, 9};
    // A change to part of the work page is enough to tell the two pictures apart if the screen
    // were still reading from the page.
    fill(work.get(), &part, 0xFFFF0000);
    EXPECT_EQ(green, picture(screen.get()));
    EXPECT_NE(green, picture(work.get()));
    // The back page copied over the work page (the swap): the screen keeps the frame.
    std::vector<uint8_t> frame = picture(work.get());
    present();
    ASSERT_EQ(DD_OK, work->Blt(nullptr, back.get(), nullptr, 0, nullptr));
    EXPECT_EQ(picture(back.get()), picture(work.get()));
    EXPECT_EQ(frame, picture(screen.get()));
    // A blended blit, a read back and the end of the work page after presenting.
    present();
    _DDBLTFX half;
    std::memset(&half, 0, sizeof(half));
    half.dwAlphaDestConst = 128;
    // The work page already holds the back page's picture when it is presented, so the screen must
    // equal the back page whatever the blend does to the work page.
    ASSERT_EQ(DD_OK, work->Blt(nullptr, back.get(), nullptr, DDBLT_ALPHACONST, &half));
    EXPECT_EQ(picture(back.get()), picture(screen.get()));
    present();
    SurfPtr plain = Make(64, 48);
    // Reading the screen must give the presented picture even if the delayed copy has not been
    // carried out yet.
    ASSERT_EQ(DD_OK, plain->BltFast(0, 0, screen.get(), nullptr, 0));
    EXPECT_EQ(0, std::memcmp(plain->m_pPixels, picture(work.get()).data(), 64 * 48 * 4));
    // The picture is saved before the surface is destroyed, because the screen has to outlive the
    // page it was presented from.
    std::vector<uint8_t> last = picture(work.get());
    present();
    work.reset();
    EXPECT_EQ(last, picture(screen.get()));
}

TEST_F(DDrawTest, AlphaConstantAndAdditiveBlitsOnTargets)
{
    SurfPtr t = Make(1, 1, DDSCAPS_RENDERTARGET), src = Make(1, 1);
    Set(src.get(), 0, 0, 200, 100, 0, 255);
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwAlphaDestConst = 128;
    // The constant acts as the source opacity: 200 * 128 / 255 = 100 and 100 * 128 / 255 = 50 over
    // black. Alpha comes to about 128 * 128 / 255 + 127 = 191, the result for a new target that
    // starts opaque.
    ASSERT_EQ(DD_OK, t->Blt(nullptr, src.get(), nullptr, DDBLT_ALPHACONST, &fx));
    EXPECT_EQ((std::vector<int>{100, 50, 0, 191}), Target(t.get(), 0, 0));
    fx.dwAlphaDestConst = 255;
    // Both flags together add instead of blending: red 100 + 200 stops at 255 and green becomes 50
    // + 100 = 150.
    ASSERT_EQ(DD_OK, t->Blt(nullptr, src.get(), nullptr, DDBLT_ALPHACONST | DDBLT_ALPHASRC, &fx));
    EXPECT_EQ((std::vector<int>{255, 150, 0, 255}), Target(t.get(), 0, 0));
}

TEST_F(DDrawTest, AttachedSurfaceResultsAndFlippingScreen)
{
    SurfPtr a = Make(2, 2), b = Make(2, 2);
    DIRECTDRAWSURFACE3* out = nullptr;
    EXPECT_EQ(DDERR_SURFACENOTATTACHED, a->GetAttachedSurface(nullptr, &out));
    EXPECT_EQ(DDERR_CANNOTDETACHSURFACE, a->DeleteAttachedSurface(0, nullptr));
    // The smart pointer gives up b here, so b is no longer freed by the test. The next surface is
    // passed with get(), as the attachment is refused and c must remain its owner.
    ASSERT_EQ(DD_OK, a->AddAttachedSurface(b.release()));
    SurfPtr c = Make(2, 2);
    EXPECT_EQ(DDERR_SURFACEALREADYATTACHED, a->AddAttachedSurface(c.get()));
    EXPECT_EQ(DD_OK, a->DeleteAttachedSurface(0, nullptr));

    _DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.dwBackBufferCount = 2;
    DIRECTDRAWSURFACE3* raw = nullptr;
    ASSERT_EQ(DD_OK, dd->CreateSurface(&d, &raw, nullptr));
    SurfPtr screen(raw);
    ASSERT_EQ(DD_OK, screen->GetAttachedSurface(nullptr, &out));
    // Two back buffers are requested, but the chain ends after the first one.
    EXPECT_EQ(nullptr, out->m_pAttached);
    EXPECT_EQ(DDSCAPS_RENDERTARGET | DDSCAPS_BACKBUFFER, out->m_dwCaps);
    _DDSCAPS caps;
    screen->GetCaps(&caps);
    EXPECT_EQ(DDSCAPS_FRONTBUFFER | DDSCAPS_COMPLEX | DDSCAPS_PRIMARYSURFACE |
                  DDSCAPS_OPAQUESOURCE | DDSCAPS_SYSTEMMEMORY,
              caps.dwCaps);
    // Flip shows the back buffer's picture.
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwFillColor = 0xFF0000FF;
    out->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    ASSERT_EQ(DD_OK, screen->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), Target(screen.get(), 3, 3));
}

TEST_F(DDrawTest, SecondReleaseIsHarmlessAndColorKeyRanges)
{
    // Release frees the pixels and the target but not the object, which is why its fields can be
    // read and Release called again before the smart pointer ends it.
    SurfPtr s = Make(2, 2, DDSCAPS_RENDERTARGET);
    EXPECT_EQ(DD_OK, s->Release());
    EXPECT_EQ(nullptr, s->m_pPixels);
    EXPECT_EQ(nullptr, s->m_pTarget);
    EXPECT_EQ(DD_OK, s->Release());

    SurfPtr k = Make(1, 1);
    unsigned breaks = DDraw_GetDebuggerBreakCount();
    // A range is accepted, but just its low value is kept, and the debugger break counter goes up
    // by one. A destination key also counts a break and overwrites the same field as the source
    // key.
    _DDCOLORKEY range = {5, 7};
    EXPECT_EQ(DD_OK, k->SetColorKey(DDCKEY_SRCBLT, &range));
    EXPECT_EQ(5u, k->m_dwColorKey);
    EXPECT_EQ(1, k->m_bHasColorKey);
    EXPECT_EQ(breaks + 1, DDraw_GetDebuggerBreakCount());
    _DDCOLORKEY dest = {9, 9};
    EXPECT_EQ(DD_OK, k->SetColorKey(DDCKEY_DESTBLT, &dest));
    EXPECT_EQ(9u, k->m_dwColorKey);
    EXPECT_EQ(breaks + 2, DDraw_GetDebuggerBreakCount());
}

TEST_F(DDrawTest, DisplayObject)
{
    EXPECT_EQ(DD_OK, dd->RestoreDisplayMode());
    EXPECT_EQ(0, dd->m_bFullScreen);
    _DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    ASSERT_EQ(DD_OK, dd->GetDisplayMode(&d));
    EXPECT_EQ(0x4108Eu, d.dwFlags);
    EXPECT_EQ(0x0000FF00u, d.ddpfPixelFormat.dwRBitMask);
    EXPECT_EQ(0x000000FFu, d.ddpfPixelFormat.dwRGBAlphaBitMask);
    ASSERT_EQ(DD_OK, dd->SetDisplayMode(800, 600, 32, 0, 0));
    EXPECT_EQ(1, dd->m_bFullScreen);
    EXPECT_EQ(600, dd->m_rcScreen.bottom);
    EXPECT_EQ(DD_OK, dd->RestoreDisplayMode());
    // Starts as a non-null dummy, so the later null check proves that the failing call cleared it.
    DIRECTDRAWPALETTE* pal = (DIRECTDRAWPALETTE*)1;
    EXPECT_EQ(DDERR_GENERIC, dd->CreatePalette(0, nullptr, &pal, nullptr));
    EXPECT_EQ(nullptr, pal);
    _DDCAPS caps;
    ASSERT_EQ(DD_OK, dd->GetCaps(&caps, nullptr));
    EXPECT_EQ(0x64420640u, caps.dwCaps);
}

// Gives a fixed picture back, or fails; counts its calls.
class PatternSource : public DDPixelSource
{
public:
    // The counter is borrowed and must outlive the source, whereas the picture bytes are the
    // source's own.
    PatternSource(std::vector<uint8_t> bytes, int* calls, bool fails)
        : m_bytes(std::move(bytes)), m_calls(calls), m_fails(fails)
    {
    }
    // Counts the call before it can fail. The surface must already have memory for the whole
    // picture, and the single copy relies on rows without padding.
    bool Fill(DIRECTDRAWSURFACE3* s) override
    {
        ++*m_calls;
        if (m_fails)
            return false;
        std::memcpy(s->m_pPixels, m_bytes.data(), m_bytes.size());
        return true;
    }

private:
    std::vector<uint8_t> m_bytes;
    int* m_calls;
    bool m_fails;
};

TEST_F(DDrawTest, PristinePicturesAreFreedAndMadeAgainOnFirstUse)
{
    // Pictures of 64 KB and more have pages of their own and may be freed.
    const int kW = 128, kH = 128;
    // 128 * 128 * 4 is 65536 bytes, exactly the 64 KB at which a picture may be freed. The bytes
    // vary in alpha as well, so a blend in place of a copy would be noticed.
    std::vector<uint8_t> bytes(kW * kH * 4);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)(i * 37 + 11);
    int calls = 0;
    // A picture filled from its source, then freed.
    auto freed = [&](bool fails)
    {
        SurfPtr s = Make(kW, kH);
        std::memcpy(s->m_pPixels, bytes.data(), bytes.size());
        // The source is attached after the pixels are written and holds the same bytes, so nothing
        // is lost when the pixels are dropped. HasPicture must stay true although m_pPixels is
        // then null.
        s->SetPixelSource(new PatternSource(bytes, &calls, fails));
        EXPECT_TRUE(s->DropPristinePixels());
        EXPECT_EQ(nullptr, s->m_pPixels);
        EXPECT_TRUE(s->HasPicture());
        return s;
    };
    // Returns the bytes seen through a lock, or an empty vector if Lock fails, which the last part
    // of the test uses to detect failure.
    auto locked = [&](DIRECTDRAWSURFACE3* s)
    {
        _DDSURFACEDESC d;
        if (s->Lock(nullptr, &d, 0, nullptr) != DD_OK)
            return std::vector<uint8_t>();
        const uint8_t* p = (const uint8_t*)d.lpSurface;
        std::vector<uint8_t> v(p, p + (size_t)d.lPitch * s->Height());
        s->Unlock(nullptr);
        return v;
    };

    // Read through a lock: the same bytes, kept from then on.
    SurfPtr a = freed(false);
    EXPECT_EQ(bytes, locked(a.get()));
    EXPECT_EQ(1, calls);
    // Once handed out through a lock, the memory may have been written to, so it can no longer be
    // replaced by the source's picture.
    EXPECT_FALSE(a->IsPristine());
    EXPECT_FALSE(a->DropPristinePixels());

    // Read as the source of a memory blit and of a device draw: made once,
    // the same bytes, kept from then on.
    SurfPtr b = freed(false);
    SurfPtr copy = Make(kW, kH);
    ASSERT_EQ(DD_OK, copy->Blt(nullptr, b.get(), nullptr, DDBLT_ALPHASRC, nullptr));
    EXPECT_EQ(bytes, std::vector<uint8_t>(copy->m_pPixels, copy->m_pPixels + bytes.size()));
    EXPECT_EQ(2, calls);
    EXPECT_FALSE(b->IsPristine());
    EXPECT_FALSE(b->DropPristinePixels());
    b = freed(false);
    SurfPtr page = Make(kW, kH, DDSCAPS_RENDERTARGET | DDSCAPS_OPAQUESOURCE);
    SurfPtr page2 = Make(kW, kH, DDSCAPS_RENDERTARGET | DDSCAPS_OPAQUESOURCE);
    // This surface holds the same bytes but was never dropped. Comparing the two pages shows that
    // a refilled picture draws like an ordinary one, without assuming how the device treats its
    // mixed alpha values.
    SurfPtr fresh = Make(kW, kH);
    std::memcpy(fresh->m_pPixels, bytes.data(), bytes.size());
    ASSERT_EQ(DD_OK, page->Blt(nullptr, b.get(), nullptr, 0, nullptr));
    ASSERT_EQ(DD_OK, page2->Blt(nullptr, fresh.get(), nullptr, 0, nullptr));
    EXPECT_EQ(0, std::memcmp(DDraw_GetMemoryTargetPixels(page.get()),
                             DDraw_GetMemoryTargetPixels(page2.get()), bytes.size()));
    EXPECT_EQ(3, calls);
    EXPECT_FALSE(b->DropPristinePixels());

    // Any write keeps the pixels for good: a fill, a blit into it, a port.
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwFillColor = 0xFF102030;
    SurfPtr c = freed(false);
    // The pixels are absent when this write starts. Dropping them afterwards would bring back the
    // source's picture and lose the fill, so the drop must be refused.
    ASSERT_EQ(DD_OK, c->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    EXPECT_FALSE(c->DropPristinePixels());
    SurfPtr d = freed(false);
    ASSERT_EQ(DD_OK, d->Blt(nullptr, copy.get(), nullptr, 0, nullptr));
    EXPECT_FALSE(d->DropPristinePixels());
    SurfPtr e = freed(false);
    void* port = nullptr;
    // Handing out the port counts as a write even though nothing is drawn through it; the bytes
    // must still be the refilled picture.
    ASSERT_EQ(DD_OK, e->GetDC(&port));
    e->ReleaseDC(port);
    EXPECT_FALSE(e->DropPristinePixels());
    EXPECT_EQ(bytes, locked(e.get()));

    // A picture never given a source, a small one, a page and the screen
    // are not freed.
    SurfPtr small = Make(8, 6);
    // 8 * 6 * 4 is 192 bytes, far below 64 KB, so having a source is not enough to make the
    // picture droppable.
    small->SetPixelSource(new PatternSource(std::vector<uint8_t>(8 * 6 * 4), &calls, false));
    EXPECT_FALSE(small->DropPristinePixels());
    EXPECT_NE(nullptr, small->m_pPixels);
    EXPECT_FALSE(copy->DropPristinePixels());
    page->SetPixelSource(new PatternSource(bytes, &calls, false));
    EXPECT_FALSE(page->DropPristinePixels());

    // A source that cannot make the picture again: every use fails cleanly.
    SurfPtr bad = freed(true);
    EXPECT_TRUE(locked(bad.get()).empty());
    EXPECT_NE(DD_OK, copy->Blt(nullptr, bad.get(), nullptr, 0, nullptr));
    EXPECT_NE(DD_OK, page->Blt(nullptr, bad.get(), nullptr, 0, nullptr));
    // A failed refill must leave the pointer null, so half-made pixels are never taken for a
    // picture.
    EXPECT_EQ(nullptr, bad->m_pPixels);
}

TEST(DDrawPng, WritesAndReadsBack)
{
    // The last pixel has colour under alpha 0 and the third has alpha 128, so a writer or reader
    // that premultiplied or cleared transparent pixels would fail the byte comparison.
    uint8_t px[2 * 2 * 4] = {1, 2, 3, 4, 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    std::string path = std::string(TV_BINARY_DIR) + "/ddraw_png_test.png";
    // The final argument is the row length in bytes: two pixels of four.
    ASSERT_TRUE(DDraw_WritePng(path.c_str(), px, 2, 2, 8));
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(DDraw_ReadPng(path.c_str(), back, &w, &h));
    EXPECT_EQ(2, w);
    EXPECT_EQ(2, h);
    EXPECT_EQ(0, std::memcmp(px, back.data(), sizeof(px)));
    EXPECT_FALSE(DDraw_ReadPng("/nonexistent/x.png", back, &w, &h));
}

} // namespace

#include "MacUtils/DDraw/DDrawPixels.h"
#include <random>

namespace
{

// The memory blit's row loop against its plain reference, byte for byte.
TEST(DDrawPixels, BlendRowMatchesReference)
{
    // The fixed seed gives the same rows on every run, so a failure can be repeated.
    std::mt19937 rng(99);
    for (int limit : {2, 1, 0})
    {
        // Each limit runs the same comparison, so whichever row loop it selects must agree with
        // the reference.
        DDPix_SetInstructionLimit(limit);
        for (int round = 0; round < 300; ++round)
        {
            // Lengths run from 1 to 71, which covers short rows and leftovers after any block of
            // pixels handled at once.
            int n = 1 + (int)(rng() % 71);
            bool opaque = round % 2 == 0; // mostly opaque rows take the quick path
            std::vector<uint8_t> s(n * 4), d(n * 4);
            for (auto* v : {&s, &d})
                for (auto& b : *v)
                {
                    unsigned r = rng();
                    // About a quarter of the bytes are forced to 0 or 255, the values at which
                    // alpha and key handling change; plain random bytes would rarely hit them.
                    b = (r >> 8) % 4 == 0 ? ((r >> 16) % 2 ? 0 : 255) : (uint8_t)r;
                }
            for (int x = 0; x < n; ++x)
            {
                // Fifteen in sixteen alphas become 255, so an opaque run is now and then broken by
                // another alpha.
                if (opaque && rng() % 16)
                    s[x * 4 + 3] = 255;
                // Every fifth pixel gets the key colour but keeps its alpha, so keyed pixels also
                // occur with partial and zero alpha.
                if (x % 5 == 0)
                    s[x * 4] = 255, s[x * 4 + 1] = 0, s[x * 4 + 2] = 255;
            }
            for (int mode : {DDPIX_BLEND, DDPIX_KEYED})
            {
                // The blend works in place, so both routines start from their own copy and d stays
                // intact for the next mode.
                std::vector<uint8_t> a = d, b = d;
                DDPix_BlendRowRef(a.data(), s.data(), n, mode, 0xFF00FF00);
                DDPix_BlendRow(b.data(), s.data(), n, mode, 0xFF00FF00);
                ASSERT_EQ(a, b) << "mode " << mode << " n " << n << " limit " << limit;
            }
        }
    }
    // Long runs of opaque pixels, all keyed or none keyed.
    std::vector<uint8_t> s(64 * 4), d(64 * 4);
    for (int x = 0; x < 64; ++x)
    {
        // The first 32 pixels are all magenta. The others have green from 32 to 63, never 0, so
        // none of them matches the key; the border falls at pixel 32.
        bool key = x < 32;
        s[x * 4] = key ? 255 : (uint8_t)(x * 7), s[x * 4 + 1] = key ? 0 : (uint8_t)x;
        s[x * 4 + 2] = key ? 255 : 3, s[x * 4 + 3] = 255;
        for (int c = 0; c < 4; ++c)
            d[x * 4 + c] = (uint8_t)(x * 13 + c * 50);
    }
    for (int limit : {2, 1, 0})
    {
        DDPix_SetInstructionLimit(limit);
        for (int mode : {DDPIX_BLEND, DDPIX_KEYED})
        {
            std::vector<uint8_t> a = d, b = d;
            DDPix_BlendRowRef(a.data(), s.data(), 64, mode, 0xFF00FF00);
            DDPix_BlendRow(b.data(), s.data(), 64, mode, 0xFF00FF00);
            ASSERT_EQ(a, b) << "mode " << mode << " limit " << limit;
        }
    }
    // The limit is a setting outside this test, so it is put back to the highest value used here
    // for whatever runs next.
    DDPix_SetInstructionLimit(2);
}

} // namespace
