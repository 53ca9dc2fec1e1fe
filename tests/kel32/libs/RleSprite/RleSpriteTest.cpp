#include <gtest/gtest.h>

#include <vector>

#include "tests/kel32/libs/RleSprite/RleTestUtil.h"

namespace
{

typedef std::vector<std::vector<unsigned>> Pixels;

// The 4x1 sprite: two transparent pixels, then 0x11 and 0x22.
std::vector<unsigned char> FourByOne(uint32_t flags = 0x3D)
{
    return RleFile(flags, 4, 1, {0x82, 0x02, 0x11, 0x22});
}

// Palette: 1 red, 2 green, 3 blue, 4 white, 5 black.
std::vector<unsigned char> TestPalette()
{
    std::vector<unsigned char> p(768, 0);
    const unsigned char rgb[6][3] = {{0, 0, 0},   {255, 0, 0},     {0, 255, 0},
                                     {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
            p[i * 3 + c] = rgb[i][c];
    return p;
}

TEST(RleSpriteBlt, PlainMirroredClippedOn8Bit)
{
    struct Case
    {
        int mirror;
        RECT src;
        int destLeft;
        Pixels expected;
    } cases[] = {
        {0, {0, 0, 3, 0}, 10, {{12, 5, 0x11}, {13, 5, 0x22}}},
        {1, {0, 0, 3, 0}, 10, {{10, 5, 0x22}, {11, 5, 0x11}}},
        {0, {1, 0, 2, 0}, 20, {{21, 5, 0x11}}},
        {1, {0, 0, 1, 0}, 30, {{30, 5, 0x22}, {31, 5, 0x11}}},
        {1, {2, 0, 3, 0}, 30, {}},
        {1, {1, 0, 2, 0}, 30, {{30, 5, 0x11}}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.destLeft * 10 + c.mirror);
        CRLESprite s;
        std::vector<unsigned char> f = FourByOne();
        ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 8));
        TestPicture pic(40, 8, 1, 0xEE);
        RECT dest = {c.destLeft, 5, c.destLeft + 3, 5};
        EXPECT_EQ(1, s.Blt(&dest, &pic.target, &c.src, c.mirror, 0));
        EXPECT_EQ(c.expected, pic.Changed(0xEE));
    }
}

TEST(RleSpriteBlt, FlipPutsRowsUpsideDown)
{
    CRLESprite s;
    std::vector<unsigned char> f = RleFile(0x3D, 1, 2, {0x01, 0x0A, 0x01, 0x0B});
    ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 8));
    TestPicture pic(2, 2, 1, 0xEE);
    EXPECT_EQ(1, s.BltFast(&pic.target, 0, 0, 0, 1));
    EXPECT_EQ((Pixels{{0, 0, 0x0B}, {0, 1, 0x0A}}), pic.Changed(0xEE));

    // Flip with a source rectangle of the lower row only: it lands on the destination bottom.
    TestPicture pic2(2, 3, 1, 0xEE);
    RECT src = {0, 1, 0, 1}, dest = {1, 0, 1, 2};
    EXPECT_EQ(1, s.Blt(&dest, &pic2.target, &src, 0, 1));
    EXPECT_EQ((Pixels{{1, 2, 0x0B}}), pic2.Changed(0xEE));
}

// A 4x2 sprite widened to 16 bits (5-6-5) drawn plain, mirrored, flipped and
// clipped: rows "red, skip, green, blue" and "skip 2, white, black".
TEST(RleSpriteBlt, PlainFormsOn16Bit)
{
    ShiftGuard guard;
    ShiftGuard::Set565();
    const unsigned R = 0xF800, G = 0x07E0, B = 0x001F, W = 0xFFFF, K = 0x0000, F = 0xBEEF;
    std::vector<unsigned char> f =
        RleFile(0x3D | PIDFLAG_PALETTE, 4, 2, {0x01, 1, 0x81, 0x02, 2, 3, 0x82, 0x02, 4, 5}, 0,
                TestPalette());
    CRLESprite s;
    ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 16));
    ASSERT_EQ(2, s.GetSrcPixelSize());

    struct Case
    {
        int mirror, flip;
        RECT src;
        Pixels expected;
    } cases[] = {
        {0, 0, {0, 0, 3, 1}, {{1, 1, R}, {3, 1, G}, {4, 1, B}, {3, 2, W}, {4, 2, K}}},
        {1, 0, {0, 0, 3, 1}, {{1, 1, B}, {2, 1, G}, {4, 1, R}, {1, 2, K}, {2, 2, W}}},
        {0, 1, {0, 0, 3, 1}, {{3, 1, W}, {4, 1, K}, {1, 2, R}, {3, 2, G}, {4, 2, B}}},
        {1, 1, {0, 0, 3, 1}, {{1, 1, K}, {2, 1, W}, {1, 2, B}, {2, 2, G}, {4, 2, R}}},
        // Columns 2..3 of row 1 only; mirrored, columns 2..3 of the mirrored picture.
        {0, 0, {2, 1, 3, 1}, {{1, 1, W}, {2, 1, K}}},
        {1, 0, {2, 1, 3, 1}, {}},
        {1, 0, {1, 0, 2, 0}, {{1, 1, G}}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mirror << c.flip << c.src.left << c.src.top);
        TestPicture pic(6, 4, 2, F);
        RECT dest = {1, 1, 1 + c.src.right - c.src.left, 1 + c.src.bottom - c.src.top};
        EXPECT_EQ(1, s.Blt(&dest, &pic.target, &c.src, c.mirror, c.flip));
        EXPECT_EQ(c.expected, pic.Changed(F));
    }
}

TEST(RleSpriteBlt, RectanglesOutsideAreRefused)
{
    CRLESprite s;
    std::vector<unsigned char> f = FourByOne();
    ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 8));
    TestPicture pic(8, 4, 1, 0xEE);
    RECT dest = {0, 0, 3, 0};
    RECT bad[] = {{0, 0, 4, 0}, {-1, 0, 3, 0}, {0, 0, 3, 1}, {0, -1, 3, 0}, {2, 0, 1, 0}};
    for (RECT& src : bad)
        EXPECT_EQ(0, s.Blt(&dest, &pic.target, &src, 0, 0));
    // The destination must hold every pixel drawn.
    EXPECT_EQ(0, s.BltFast(&pic.target, 5, 0, 0, 0));
    EXPECT_EQ(0, s.BltFast(&pic.target, -1, 0, 0, 0));
    EXPECT_EQ(0, s.BltFast(&pic.target, 0, 4, 0, 0));
    RECT flipDest = {0, 0, 3, 0};
    TestPicture tall(8, 4, 1, 0xEE);
    CRLESprite two;
    std::vector<unsigned char> f2 = RleFile(0x3D, 1, 2, {0x01, 0x0A, 0x01, 0x0B});
    ASSERT_EQ(1, two.Load(f2.data(), (int)f2.size(), 8));
    EXPECT_EQ(0, two.Blt(&flipDest, &tall.target, nullptr, 0, 1)); // rows 0 and -1
    EXPECT_EQ(Pixels{}, pic.Changed(0xEE));
    EXPECT_EQ(Pixels{}, tall.Changed(0xEE));
}

// Lookups of the 8-bit effects: L[hi * 256 + lo] = hi + lo, so the result
// tells which operands were read.
class RleEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<unsigned char> sum(65536);
        for (int i = 0; i < 65536; ++i)
            sum[i] = (unsigned char)((i >> 8) + (i & 0xFF));
        ASSERT_EQ(1, sumLookup.Init(65536, sum.data()));
        std::vector<unsigned char> trans(512);
        for (int i = 0; i < 256; ++i)
            trans[i] = (unsigned char)i;
        trans[256 + 0x10] = 10;
        trans[256 + 0x11] = 200;
        trans[256 + 0x22] = 20;
        ASSERT_EQ(1, transLookup.Init(512, trans.data()));
        std::vector<unsigned char> f = FourByOne();
        ASSERT_EQ(1, sprite.Load(f.data(), (int)f.size(), 8));
    }
    Pixels Draw(unsigned long type, int value, int mirror, CColorLookup* lookup,
                int expectResult = 1)
    {
        TestPicture pic(8, 1, 1, 0x10);
        sprite.SetBlitType(type, lookup);
        sprite.SetSFXValue(value);
        EXPECT_EQ(expectResult, sprite.BltFast(&pic.target, 2, 0, mirror, 0));
        return pic.Changed(0x10);
    }
    CColorLookup sumLookup, transLookup;
    CRLESprite sprite;
};

TEST_F(RleEffects, EightBitTypes)
{
    // Destination 0x10 everywhere; sprite pixels 0x11 at x 4 and 0x22 at x 5.
    EXPECT_EQ((Pixels{{4, 0, 0x21}, {5, 0, 0x32}}), Draw(RLEBLT_COMPOSITE, 5, 0, &sumLookup));
    EXPECT_EQ((Pixels{{4, 0, 0x15}, {5, 0, 0x15}}), Draw(RLEBLT_DEST, 5, 0, &sumLookup));
    EXPECT_EQ((Pixels{{4, 0, 0x16}, {5, 0, 0x27}}), Draw(RLEBLT_SOURCE, 5, 0, &sumLookup));
    EXPECT_EQ((Pixels{{4, 0, 0x05}, {5, 0, 0x05}}), Draw(RLEBLT_FILL, 0x105, 0, nullptr));
    // Mirrored: 0x22 at x 2, 0x11 at x 3.
    EXPECT_EQ((Pixels{{2, 0, 0x32}, {3, 0, 0x21}}), Draw(RLEBLT_COMPOSITE, 5, 1, &sumLookup));
    // Effect values beyond a byte are held to 255 for the dest and source tables.
    EXPECT_EQ((Pixels{{4, 0, 0x0F}, {5, 0, 0x0F}}), Draw(RLEBLT_DEST, 100000, 0, &sumLookup));
}

TEST_F(RleEffects, TransporterIsBoundedToItsTable)
{
    // a = 10, b = 200: 10 + 190 * 128 / 255 = 105; for 0x22, b = 20: 10 + 10 * 128 / 255 = 15.
    EXPECT_EQ((Pixels{{4, 0, 105}, {5, 0, 15}}), Draw(RLEBLT_TRANSPORTER, 128, 0, &transLookup));
    EXPECT_EQ((Pixels{{4, 0, 10}, {5, 0, 10}}), Draw(RLEBLT_TRANSPORTER, 0, 0, &transLookup));
    // Values outside 0..255 would index past the 256 entries: held to the ends.
    EXPECT_EQ((Pixels{{4, 0, 255}, {5, 0, 255}}),
              Draw(RLEBLT_TRANSPORTER, 100000, 0, &transLookup));
    Pixels low = Draw(RLEBLT_TRANSPORTER, -1000, 0, &transLookup);
    EXPECT_EQ((Pixels{{4, 0, 0}, {5, 0, 0}}), low);
}

TEST_F(RleEffects, NothingDrawnOrRefused)
{
    // Types that draw nothing succeed without touching the picture.
    for (unsigned long type : {0ul, 9ul, 12ul, 200ul})
        EXPECT_EQ(Pixels{}, Draw(type, 5, 0, &sumLookup));
    // Missing or short lookups draw nothing and fail.
    CColorLookup small;
    ASSERT_EQ(1, small.Init(256));
    EXPECT_EQ(Pixels{}, Draw(RLEBLT_COMPOSITE, 5, 0, &small, 0));
    EXPECT_EQ(Pixels{}, Draw(RLEBLT_TRANSPORTER, 5, 0, &small, 0));
    sprite.SetColorLookup(nullptr);
    EXPECT_EQ(Pixels{}, Draw(RLEBLT_DEST, 5, 0, nullptr, 0));
    // The 16-bit types refuse an 8-bit picture.
    EXPECT_EQ(Pixels{}, Draw(RLEBLT_PROMOTE, 5, 0, &sumLookup, 0));
    EXPECT_EQ(Pixels{}, Draw(RLEBLT_16BITLIGHT, 5, 0, &sumLookup, 0));
}

TEST(RleEffects16, LightPromotionAndAlpha)
{
    ShiftGuard guard;
    ShiftGuard::Set565();
    // Sprite 3x1: 0x3F, skip, 0x11.
    std::vector<unsigned char> f =
        RleFile(0x3D | PIDFLAG_RLEKEEP8, 3, 1, {0x01, 0x3F, 0x81, 0x01, 0x11});
    CRLESprite s;
    ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 16));
    ASSERT_EQ(1, s.GetSrcPixelSize());

    // Light: L[level * 4096 + i] = level << 12 | i; D[p] = p >> 4.
    std::vector<unsigned short> light(16 * 4096), down(65536), promote(256);
    for (int i = 0; i < 16 * 4096; ++i)
        light[i] = (unsigned short)i;
    for (int i = 0; i < 65536; ++i)
        down[i] = (unsigned short)(i >> 4);
    for (int i = 0; i < 256; ++i)
        promote[i] = (unsigned short)(i * 0x101);
    CColorLookup lightLookup, downLookup, promoteLookup;
    ASSERT_EQ(1, lightLookup.Init(light.size() * 2, light.data()));
    ASSERT_EQ(1, downLookup.Init(down.size() * 2, down.data()));
    ASSERT_EQ(1, promoteLookup.Init(promote.size() * 2, promote.data()));

    struct Case
    {
        unsigned long type;
        int value, mirror;
        unsigned destFill;
        CColorLookup* lookup;
        Pixels expected;
    } cases[] = {
        // 0x3F is light level 3 over D[0x1230] = 0x123; 0x11 is level 1.
        {RLEBLT_16BITLIGHT, 0, 0, 0x1230, &lightLookup, {{1, 0, 0x3123}, {3, 0, 0x1123}}},
        {RLEBLT_PROMOTE, 0, 0, 0x1230, &promoteLookup, {{1, 0, 0x3F3F}, {3, 0, 0x1111}}},
        {RLEBLT_PROMOTE, 0, 1, 0x1230, &promoteLookup, {{1, 0, 0x1111}, {3, 0, 0x3F3F}}},
        // Level 128 >> 3 = 16: each 5-bit channel halfway, (d + s) / 2.
        // 0x3F3F: r 7, g 28, b 31; 0x1111: r 2, g 4, b 17; destination 0.
        {RLEBLT_PROMOTEALPHA,
         128,
         0,
         0x0000,
         &promoteLookup,
         {{1, 0, (3u << 11) | (14u << 6) | 15u}, {3, 0, (1u << 11) | (2u << 6) | 8u}}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.type * 10 + c.mirror);
        TestPicture pic(5, 1, 2, c.destFill);
        CRLESprite::SetStaticLookup(&downLookup, RLEBLT_DOWNSAMPLE);
        s.SetBlitType(c.type, c.lookup);
        s.SetSFXValue(c.value);
        EXPECT_EQ(1, s.BltFast(&pic.target, 1, 0, c.mirror, 0));
        EXPECT_EQ(c.expected, pic.Changed(c.destFill));
    }
    CRLESprite::SetStaticLookup(nullptr, RLEBLT_DOWNSAMPLE);

    // Light without the down-sampling table draws nothing.
    TestPicture pic(5, 1, 2, 0x1230);
    s.SetBlitType(RLEBLT_16BITLIGHT, &lightLookup);
    EXPECT_EQ(0, s.BltFast(&pic.target, 1, 0, 0, 0));
    EXPECT_EQ(Pixels{}, pic.Changed(0x1230));
    // Plain drawing of 8-bit literals onto 16 bits is refused, not garbled.
    s.SetBlitType(RLEBLT_NORMAL);
    EXPECT_EQ(0, s.BltFast(&pic.target, 1, 0, 0, 0));
}

TEST(RleEffects16, AlphaOnBothLayouts)
{
    ShiftGuard guard;
    struct Case
    {
        bool is555;
        int value;
        unsigned dest;
        unsigned expected;
    } cases[] = {
        // 5-6-5, level 64 >> 3 = 8: (8 * 31 + 24 * 0) / 32 = 7 in each channel.
        {false, 64, 0xFFFF, (7u << 11) | (7u << 6) | 7u},
        {false, 128, 0xFFFF, (15u << 11) | (15u << 6) | 15u},
        {true, 128, 0x7FFF, (15u << 10) | (15u << 5) | 15u},
        // Level 0: the sprite pixel itself (black); level 255 >> 3 = 31 keeps 31/32 of the destination.
        {true, 0, 0x7FFF, 0x0000},
        {true, 255, 0x7FFF, (30u << 10) | (30u << 5) | 30u},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.value * 2 + c.is555);
        if (c.is555)
            ShiftGuard::Set555();
        else
            ShiftGuard::Set565();
        // One black literal widened to 16 bits (palette entry 5).
        std::vector<unsigned char> f =
            RleFile(0x3D | PIDFLAG_PALETTE, 2, 1, {0x81, 0x01, 5}, 0, TestPalette());
        CRLESprite s;
        ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 16));
        ASSERT_EQ(2, s.GetSrcPixelSize());
        s.SetBlitType(RLEBLT_16BITALPHA);
        s.SetSFXValue(c.value);
        TestPicture pic(3, 1, 2, c.dest);
        EXPECT_EQ(1, s.BltFast(&pic.target, 0, 0, 0, 0));
        EXPECT_EQ((Pixels{{1, 0, c.expected}}), pic.Changed(c.dest));
    }
}

TEST(RleSpriteLookups, DefaultsAndSharing)
{
    CColorLookup a, b, c;
    CRLESprite::SetStaticLookup(&a, RLEBLT_COMPOSITE);
    CRLESprite::SetStaticLookup(&b, RLEBLT_PROMOTEALPHA);
    CRLESprite::SetStaticLookup(&c, 42); // ignored
    CRLESprite s;
    s.SetBlitType(RLEBLT_COMPOSITE);
    EXPECT_EQ(&a, s.GetColorLookup());
    s.SetBlitType(RLEBLT_NORMAL); // keeps the current lookup
    EXPECT_EQ(&a, s.GetColorLookup());
    s.SetBlitType(RLEBLT_PROMOTE); // 10 and 11 share the promotion lookup
    EXPECT_EQ(&b, s.GetColorLookup());
    s.SetBlitType(RLEBLT_DEST); // no default set: null
    EXPECT_EQ(nullptr, s.GetColorLookup());
    s.SetBlitType(RLEBLT_FILL, &c);
    EXPECT_EQ(&c, s.GetColorLookup());
    EXPECT_EQ((unsigned long)RLEBLT_FILL, s.GetBlitType());
    CRLESprite::SetStaticLookup(nullptr, RLEBLT_COMPOSITE);
    CRLESprite::SetStaticLookup(nullptr, RLEBLT_PROMOTE);
}

} // namespace
