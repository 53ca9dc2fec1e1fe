// CVekFont: gamma, loading, measuring, blending into every target, the
// custom character handler and the text helpers, with the pinned DejaVu font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/VekLog.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekFont.h"
#include "tests/lib/VekFont/FontTestUtil.h"

namespace
{

// Sizes are given in 64ths of a pixel: 32 * 64 = 2048 is 32 pixels.
const int kSize = 32 * 64;
// The three colour bytes are equal, so tests that use it do not depend on the byte order of the
// target.
const unsigned long kWhite = 0xFFFFFF;

// Widens bytes to code points one for one; it does not decode UTF-8, so "\xC3\xA9" would become
// two characters. Callers pass data() of the temporary straight into a call: the vector lives
// until that full expression ends, so the pointer must not be stored.
std::vector<uint32_t> U32(const char* s)
{
    std::vector<uint32_t> out;
    // The cast comes before the widening because plain char may be signed: 0xE9 would otherwise
    // turn into 0xFFFFFFE9.
    for (; *s; ++s)
        out.push_back((unsigned char)*s);
    out.push_back(0);
    return out;
}

// GoogleTest builds a new fixture for each test, so a gamma or a character handler set on the font
// in one test does not reach the next.
class FontTest : public ::testing::Test
{
protected:
    // Face index 0, gamma 3000. Tests that compute exact blend results from coverage first set the
    // gamma to 1000, where the table changes nothing.
    void SetUp() override { ASSERT_TRUE(m_font.Load(TestFontPath(), 0, 3000)); }

    // Draws into a fresh black 24-bit picture.
    bool DrawText(CVekPicture& img, const char* text, int x, int y, unsigned flags,
                  unsigned char opacity = 255, unsigned long colour = kWhite, int w = 200,
                  int h = 60)
    {
        // Init starts the picture again at the given size, so one picture can be passed to several
        // calls in a row and FindInk sees just the last text.
        img.Init(w, h, 24, 0);
        return m_font.Draw(&img, nullptr, nullptr, U32(text).data(), x, y, kSize, kSize, colour,
                           opacity, flags, 0);
    }

    CVekFont m_font;
};

// The gamma argument is in thousandths. The samples follow 255 * (i / 255) ^ (1000 / gamma), cut
// to a whole number: at 3000 entry 1 is 255 * (1 / 255) ^ (1 / 3) = 40.2, so 40, and entry 128 is
// 202.7, so 202. Rounding to nearest would break the samples at 64, 128, 192 and 254.
TEST(VekFontGamma, TableSamples)
{
    CVekFont f;
    f.SetGamma(3000);
    const struct
    {
        int i, v;
    } cases[] = {{0, 0},     {1, 40},    {16, 101},  {64, 160}, {127, 202},
                 {128, 202}, {192, 231}, {254, 254}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(c.v, f.Gamma((unsigned char)c.i)) << "entry " << c.i;
    // Coverage 128 at opacity 255 looks up entry (255 * 128) >> 8 = 127.
    EXPECT_EQ(202, f.Gamma((unsigned char)((255 * 128) >> 8)));
    // Zero and negative values are refused: the table stays.
    f.SetGamma(0);
    f.SetGamma(-1000);
    // Entry 1 tells the tables apart: 40 at gamma 3000, but 1 in the straight table of gamma 1000.
    EXPECT_EQ(40, f.Gamma(1));
    EXPECT_EQ(254, f.Gamma(254));
    // At 1000 the exponent is 1, so each entry is its own index. Any rounding slip in the table's
    // arithmetic would show here as an entry one too low.
    f.SetGamma(1000);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(i, f.Gamma((unsigned char)i));
}

// One font object takes the refused loads in a row, so the IsLoaded check after them also shows
// that no failure leaves a half-loaded face behind. Bad arguments are a null path or block, a
// length of 0 or below and a gamma of 0 or below.
TEST(VekFontLoad, RefusesBadArgumentsAndFacesFreeTypeRefuses)
{
    std::vector<unsigned char> font = tvtest::ReadBytes(TestFontPath());
    ASSERT_FALSE(font.empty());
    std::string garbage(4096, 'x');
    const unsigned char* junk = (const unsigned char*)garbage.data();

    CVekFont f;
    EXPECT_FALSE(f.Load((const char*)nullptr, 0, 3000));
    EXPECT_FALSE(f.Load(TestFontPath(), 0, 0));
    EXPECT_FALSE(f.Load(TestFontPath(), 0, -1000));
    EXPECT_FALSE(f.Load("/nonexistent/font.ttf", 0, 3000));
    EXPECT_FALSE(f.Load((const unsigned char*)nullptr, 100, 0, 3000));
    EXPECT_FALSE(f.Load(font.data(), 0, 0, 3000));
    EXPECT_FALSE(f.Load(font.data(), -1, 0, 3000));
    // The font itself is good here; the gamma of 0 alone must make the load fail.
    EXPECT_FALSE(f.Load(font.data(), (long)font.size(), 0, 0));
    EXPECT_FALSE(f.Load(junk, (long)garbage.size(), 0, 3000));
    EXPECT_FALSE(f.IsLoaded());

    // Nothing works on an unloaded font.
    int l, t, r, b;
    // The font has no face, so this must return false before it touches one; the four results are
    // not read afterwards.
    EXPECT_FALSE(
        f.GetBoundingRect(U32("A").data(), l, t, r, b, kSize, kSize, 0, 0, 0, 0, nullptr, nullptr));
    CVekPicture img;
    img.Init(8, 8, 24, 0);
    EXPECT_FALSE(
        f.Draw(&img, nullptr, nullptr, U32("A").data(), 0, 0, kSize, kSize, kWhite, 255, 0, 0));

    // A refused face leaves the loaded one in place.
    ASSERT_TRUE(f.Load(font.data(), (long)font.size(), 0, 3000));
    // For the old face to survive, the new one has to be opened successfully before the old one is
    // given up. The measurement below shows that the kept face still works, not merely that the
    // flag is still set.
    EXPECT_FALSE(f.Load(junk, (long)garbage.size(), 0, 3000));
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(
        f.GetBoundingRect(U32("A").data(), l, t, r, b, kSize, kSize, 0, 0, 0, 0, nullptr, nullptr));
}

// Cuts the font at growing lengths. The short ones must be refused; a longer one may load, as
// FreeType can open a face whose later tables are incomplete, and then measuring and drawing have
// to cope with glyph data that is not there.
TEST(VekFontLoad, TruncatedFontInMemoryFailsCleanly)
{
    std::vector<unsigned char> font = tvtest::ReadBytes(TestFontPath());
    // Keeps the fixed lengths, up to 65536, inside the file, so that building a prefix never runs
    // past the end of the data.
    ASSERT_GT(font.size(), 100000u);
    const size_t lengths[] = {1, 12, 64, 300, 4096, 30000, 65536, font.size() / 2, font.size() - 1};
    for (size_t len : lengths)
    {
        // Each prefix in a block of its own size, so a read past it is caught.
        std::vector<unsigned char> prefix(font.begin(), font.begin() + (long)len);
        CVekFont f;
        bool loaded = f.Load(prefix.data(), (long)prefix.size(), 0, 3000);
        // Up to 300 bytes a load must fail. Beyond that both outcomes are accepted, because it
        // depends on FreeType which missing table makes it give up.
        if (len <= 300)
        {
            EXPECT_FALSE(loaded) << len;
        }
        if (!loaded)
            continue;
        int l, t, r, b;
        // The results are ignored on purpose: a cut glyph may fail or come out empty. The calls
        // are there to run the glyph loading, once hinted for measuring and once unhinted for
        // drawing.
        f.GetBoundingRect(U32("Hello Wy").data(), l, t, r, b, kSize, kSize, 0, 0, FONTFLAG_HINTED,
                          0, nullptr, nullptr);
        CVekPicture img;
        img.Init(64, 40, 24, 0);
        f.Draw(&img, nullptr, nullptr, U32("Hello Wy").data(), 0, 0, kSize, kSize, kWhite, 255, 0,
               0);
    }
}

TEST(VekFontLoad, FileAndMemoryFacesAgreeAndLogTheLoad)
{
    std::vector<unsigned char> data = tvtest::ReadBytes(TestFontPath());
    CVekLog log;
    ASSERT_TRUE(log.Init(nullptr, false, true));
    CVekFont fromFile, fromMemory;
    // The log has to be attached before Load, which is what writes the line checked below. The
    // font loaded from the file gets no log and must load all the same.
    fromMemory.SetLog(&log);
    ASSERT_TRUE(fromFile.Load(TestFontPath(), 3, 3000)); // the index has no effect
    ASSERT_TRUE(fromMemory.Load(data.data(), (long)data.size(), 0, 3000));
    ASSERT_NE(nullptr, log.GetCopy());
    // The 36 characters compared end just after "xMin=", so the family name is pinned but the
    // numbers that follow it are not.
    EXPECT_EQ(0, std::strncmp(log.GetCopy(), "Load font family = DejaVu Sans xMin=", 36))
        << log.GetCopy();
    EXPECT_STREQ("DejaVu Sans", fromFile.GetFamilyName());
    EXPECT_STREQ("Book", fromFile.GetStyleName());

    int a[4], b[4];
    // A position of 3, 4, a spacing of 64 and kerned pairs bring the parts of the measurement into
    // play, so a difference between the two faces in metrics, kerning or glyph outlines would move
    // an edge of the box.
    ASSERT_TRUE(fromFile.GetBoundingRect(U32("Kerning AVA").data(), a[0], a[1], a[2], a[3], kSize,
                                         kSize, 3, 4, FONTFLAG_INKTOP, 64, nullptr, nullptr));
    ASSERT_TRUE(fromMemory.GetBoundingRect(U32("Kerning AVA").data(), b[0], b[1], b[2], b[3], kSize,
                                           kSize, 3, 4, FONTFLAG_INKTOP, 64, nullptr, nullptr));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]);
    EXPECT_GT(fromFile.GetHeight(), 0);
    // Compared after both fonts have measured at the same size.
    EXPECT_EQ(fromFile.GetHeight(), fromMemory.GetHeight());
}

// The boxes are stored as left, top, right, bottom. FONTFLAG_TIGHT decides the horizontal extent
// (the glyphs instead of the face's box) and FONTFLAG_INKTOP the vertical one (the ink instead of
// the line); the test changes one of them at a time.
TEST_F(FontTest, MeasuresInkOrTheFaceBox)
{
    int tight[4], face[4], ink[4], line[4];
    // The left edge of a tight box at pen 0 is the H's own bearing, hence greater than 0 further
    // down.
    ASSERT_TRUE(m_font.GetBoundingRect(U32("H").data(), tight[0], tight[1], tight[2], tight[3],
                                       kSize, kSize, 0, 0, FONTFLAG_TIGHT, 0, nullptr, nullptr));
    ASSERT_TRUE(m_font.GetBoundingRect(U32("H").data(), face[0], face[1], face[2], face[3], kSize,
                                       kSize, 0, 0, 0, 0, nullptr, nullptr));
    // The face's box runs from its minimum x (left of the origin) to its maximum x.
    EXPECT_EQ(m_font.ConvertFontUnitsTo64thPixels(-2090) / 64, face[0]);
    EXPECT_LT(face[0], 0);
    EXPECT_GT(tight[0], 0);
    EXPECT_GT(face[2], tight[2] + 10);

    // Line box: from the pen to ascender - descender; ink: the glyph's own rows.
    ASSERT_TRUE(m_font.GetBoundingRect(U32("H").data(), line[0], line[1], line[2], line[3], kSize,
                                       kSize, 0, 10, FONTFLAG_TIGHT, 0, nullptr, nullptr));
    ASSERT_TRUE(m_font.GetBoundingRect(U32("H").data(), ink[0], ink[1], ink[2], ink[3], kSize,
                                       kSize, 0, 10, FONTFLAG_TIGHT | FONTFLAG_INKTOP, 0, nullptr,
                                       nullptr));
    EXPECT_EQ(10, line[1]);
    // GetHeight is in 64ths of a pixel like the sizes, while the box is in whole pixels, hence the
    // division.
    EXPECT_EQ(10 + m_font.GetHeight() / 64, line[3]);
    EXPECT_GT(ink[1], line[1]);
    EXPECT_LT(ink[3], line[3]);

    // Control characters add nothing and keep kerning: "A\tV" measures as "AV".
    int av[4], atv[4];
    // A and V are a kerned pair. If the tab reset the previous glyph the kerning would be lost,
    // and if it had a glyph or an advance the box would grow; both would change the right edge.
    ASSERT_TRUE(m_font.GetBoundingRect(U32("AV").data(), av[0], av[1], av[2], av[3], kSize, kSize,
                                       0, 0, FONTFLAG_TIGHT, 0, nullptr, nullptr));
    ASSERT_TRUE(m_font.GetBoundingRect(U32("A\tV").data(), atv[0], atv[1], atv[2], atv[3], kSize,
                                       kSize, 0, 0, FONTFLAG_TIGHT, 0, nullptr, nullptr));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(av[i], atv[i]);

    // Only control characters: success with the box at its starting extremes.
    int e[4];
    // The starting box is inside out, with left at INT_MAX and bottom at INT_MIN. A caller must
    // test for it before taking a width or height, since bottom - top would overflow an int
    // although the call succeeded.
    ASSERT_TRUE(m_font.GetBoundingRect(U32("\n\r").data(), e[0], e[1], e[2], e[3], kSize, kSize, 0,
                                       0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(INT_MAX, e[0]);
    EXPECT_EQ(INT_MIN, e[3]);
}

// Draw shifts the line left by the first glyph's bearing, so that its ink and not its pen position
// lands on x. That shift belongs to the first character: a control character in that place uses it
// up, and the glyph after it keeps its bearing.
TEST_F(FontTest, FirstGlyphInkStartsAtXUnlessTheLineBeginsWithABreak)
{
    CVekPicture img;
    ASSERT_TRUE(DrawText(img, "Hello", 20, 5, FONTFLAG_TIGHT));
    Ink plain = FindInk(img);
    EXPECT_EQ(20, plain.left);

    ASSERT_TRUE(DrawText(img, "\nHello", 20, 5, FONTFLAG_TIGHT));
    Ink afterBreak = FindInk(img);
    EXPECT_GE(afterBreak.left, 22); // one bearing (about 3 pixels) to the right
    // Draw handles a single line: the break does not move the pen down, so the ink's top row stays
    // the same.
    EXPECT_EQ(plain.top, afterBreak.top);

    // With FONTFLAG_INKTOP the ink top lands on y.
    ASSERT_TRUE(DrawText(img, "Hello", 20, 7, FONTFLAG_TIGHT | FONTFLAG_INKTOP));
    // Without the flag y is the top of the line box, and the ink of "Hello" starts below it.
    EXPECT_EQ(7, FindInk(img).top);
}

// The blend for a channel is ((old * (255 - c)) >> 8) + ((colour * c) >> 8), with c =
// gamma[(opacity * coverage) >> 8]. Each step rounds down, so full white on black reaches 253 and
// not 255. The steps of this test share one font, and the gamma set halfway stays in force for the
// rest.
TEST_F(FontTest, BlendsWithGammaOpacityAndThreshold)
{
    CVekPicture img;
    // Full coverage at opacity 255 blends with c = 254: white on black gives (255 * 254) >> 8.
    ASSERT_TRUE(DrawText(img, "H", 4, 4, FONTFLAG_TIGHT | FONTFLAG_HINTED));
    // Hinting puts the stems of the H on whole pixels, so some pixels have full coverage: (255 *
    // 255) >> 8 = 254, gamma keeps 254, and (255 * 254) >> 8 = 253.
    Ink full = FindInk(img);
    EXPECT_GT(full.count, 0);
    EXPECT_EQ(253u, full.maxValue);

    // Opacity 0 looks up entry 0 of the table, which is 0, so nothing is blended; the draw still
    // reports success.
    ASSERT_TRUE(DrawText(img, "H", 4, 4, FONTFLAG_TIGHT, 0));
    EXPECT_EQ(0, FindInk(img).count);

    // Without antialiasing every touched pixel is fully on.
    m_font.SetGamma(1000);
    // The straight table makes c equal to (opacity * coverage) >> 8, which the threshold
    // arithmetic below relies on.
    ASSERT_TRUE(DrawText(img, "Wave", 4, 4, FONTFLAG_TIGHT | FONTFLAG_NOANTIALIAS));
    int partial = 0, on = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
        {
            uint32_t c = PixelAt(img, x, y);
            // 0xFD is 253, the value of full white on black worked out above; any other value that
            // is not black would be a partly covered pixel.
            if (c == 0xFDFDFD)
                ++on;
            else if (c)
                ++partial;
        }
    EXPECT_GT(on, 50);
    EXPECT_EQ(0, partial);

    // The threshold: a pixel is on exactly where the antialiased blend had
    // c = gamma[(opacity * coverage) >> 8] of 128 or more, that is where white
    // on black came out (255 * c) >> 8 >= 127. At gamma 1000 and opacity 255
    // coverage 129 is on and 128 off.
    for (unsigned char opacity : {(unsigned char)255, (unsigned char)200})
    {
        CVekPicture aa, bin;
        ASSERT_TRUE(DrawText(aa, "Wave Og", 4, 4, FONTFLAG_TIGHT, opacity));
        ASSERT_TRUE(DrawText(bin, "Wave Og", 4, 4, FONTFLAG_TIGHT | FONTFLAG_NOANTIALIAS, opacity));
        // The value of a lit pixel keeps the opacity: at 255 it is 254 * 255 >> 8 = 253, at 200 it
        // is (255 * 200) >> 8 = 199 and then 199 * 255 >> 8 = 198. Multiplying by 0x010101 below
        // copies it into the three channels.
        const uint32_t lit = ((255u * opacity) >> 8) * 255u >> 8;
        int edge = 0;
        for (int y = 0; y < aa.GetHeight(); ++y)
            for (int x = 0; x < aa.GetWidth(); ++x)
            {
                uint32_t v = PixelAt(aa, x, y) & 0xFF;
                // 127 comes from c = 128 alone, since (255 * 128) >> 8 = 127 while c = 127 gives
                // 126. At opacity 200 that takes a coverage of 164: (200 * 164) >> 8 = 128.
                // Counting these pixels makes sure the text really tests the edge of the
                // threshold.
                edge += v == 127;
                ASSERT_EQ(v >= 127 ? lit * 0x010101u : 0u, PixelAt(bin, x, y))
                    << x << "," << y << " " << v;
            }
        EXPECT_GT(edge, 0) << (int)opacity; // the boundary case occurs
    }

    // Over a background the two terms are shifted separately: old 101 and
    // white at c = 127 give (101 * 128) >> 8 + (255 * 127) >> 8 = 50 + 126,
    // where one shift of the sum would give 177.
    img.Init(60, 60, 24, 0);
    // 0x656565 is 101 in each channel, the old value in the sum above.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            img.SetPixelColor(x, y, 0x656565);
    // U+2588 is the full block, which gives a wide area of full coverage, so the pixel read below
    // is not on an antialiased edge. Opacity 128 then gives (128 * 255) >> 8 = 127, and 50 + 126 =
    // 176 = 0xB0.
    const uint32_t block[] = {0x2588, 0};
    ASSERT_TRUE(m_font.Draw(&img, nullptr, nullptr, block, 10, 10, kSize, kSize, kWhite, 128,
                            FONTFLAG_TIGHT, 0));
    EXPECT_EQ(0xB0B0B0u, PixelAt(img, 20, 25));
}

// Four blocks in a row reach past the clip rectangle on its left, top, right and bottom, so the
// edges of the ink found are those of the rectangle.
TEST_F(FontTest, ClipsToTheInclusiveRectangle)
{
    CVekPicture img;
    img.Init(200, 60, 24, 0);
    const uint32_t blocks[] = {0x2588, 0x2588, 0x2588, 0x2588, 0};
    ASSERT_TRUE(m_font.Draw(&img, nullptr, nullptr, blocks, 10, 5, kSize, kSize, kWhite, 255,
                            FONTFLAG_TIGHT, 0, 30, 10, 60, 20));
    Ink ink = FindInk(img);
    EXPECT_EQ(30, ink.left);
    EXPECT_EQ(60, ink.right);
    EXPECT_EQ(10, ink.top);
    EXPECT_EQ(20, ink.bottom);
    // Both edges belong to the rectangle: 60 - 30 + 1 = 31 columns and 20 - 10 + 1 = 11 rows. The
    // full count also shows that the blocks join without a gap.
    EXPECT_EQ(31 * 11, ink.count);
}

// Channel placement on each target kind.
TEST_F(FontTest, PlacesColourBytesPerTarget)
{
    // The back end is shared by the whole process, so it is put back at the end for the tests that
    // follow. The inner block makes the manager and its surfaces go away while the memory back end
    // they were made with is still selected.
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    {
        CDirectDrawMgr mgr;
        ASSERT_TRUE(mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        COffscreenSurf surf, plain;
        ASSERT_TRUE(surf.Init(&mgr, 64, 48, 32, 0, DIRECTSURF_NOCOLORKEY));
        ASSERT_TRUE(plain.Init(&mgr, 64, 48, 32, 0, DIRECTSURF_NOCOLORKEY));
        // Both surfaces start with colour 0 and alpha 0x7f, a value the blend would not leave by
        // chance, so that a write to the alpha byte can be noticed afterwards.
        for (CDirectSurf* s : {(CDirectSurf*)&surf, (CDirectSurf*)&plain})
        {
            unsigned char* p = s->LockBytes(nullptr);
            ASSERT_NE(nullptr, p);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    std::memcpy(p + y * s->GetPitch() + x * 4, "\0\0\0\x7f", 4);
            s->Unlock();
        }
        // The port refers to the second surface, which lets a single Draw call write to the
        // picture, the port and the surface at once.
        OpaqueGrafPort port{&plain};
        CVekPicture img;
        img.Init(64, 48, 24, 0);
        // Colour bytes 0x11, 0x22, 0xFF (byte 0 is 0xFF).
        ASSERT_TRUE(m_font.Draw(&img, &port, &surf, U32("H").data(), 4, 4, kSize, kSize, 0x2211FF,
                                255, FONTFLAG_TIGHT | FONTFLAG_HINTED, 0));

        // Kit image: byte 0 is red.
        uint32_t brightest = 0;
        // Taking the largest whole pixel value works because full coverage gives the highest value
        // in each of the three channels together.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                brightest = std::max(brightest, PixelAt(img, x, y));
        // With c = 254 the bytes become (0xFF * 254) >> 8 = 0xFD, (0x11 * 254) >> 8 = 0x10 and
        // (0x22 * 254) >> 8 = 0x21. Three different values show a swap of any two channels.
        EXPECT_EQ(0x2110FDu, brightest);

        // Surface: byte 0 at the red shift (16) of the little-endian pixel,
        // which is memory byte 2; port: byte 0 into bits 16..23 as well.
        // Alpha is kept on both.
        for (CDirectSurf* s : {(CDirectSurf*)&surf, (CDirectSurf*)&plain})
        {
            unsigned char* p = s->LockBytes(nullptr);
            unsigned char best[4] = {0, 0, 0, 0};
            bool alphaKept = true;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                {
                    const unsigned char* px = p + y * s->GetPitch() + x * 4;
                    // Byte 2 receives the colour's 0xFF and so has the widest range, which makes
                    // it the one to find a fully covered pixel by.
                    if (px[2] > best[2])
                    {
                        std::memcpy(best, px, 4);
                    }
                    alphaKept = alphaKept && px[3] == 0x7f;
                }
            s->Unlock();
            EXPECT_EQ(0xFD, best[2]);
            EXPECT_EQ(0x10, best[1]);
            EXPECT_EQ(0x21, best[0]);
            EXPECT_TRUE(alphaKept);
        }
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
}

// A surface can keep a second copy of its pixels in system memory. Draw has to write the glyphs
// into both, or the copy would no longer match the surface it stands for.
TEST_F(FontTest, SystemMemoryCopyReceivesTheSameGlyphs)
{
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    {
        CDirectDrawMgr mgr;
        ASSERT_TRUE(mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        COffscreenSurf surf;
        ASSERT_TRUE(surf.Init(&mgr, 80, 40, 32, 0, DIRECTSURF_NOCOLORKEY));
        // The copy must exist before the draw; the test compares what that one draw leaves in the
        // two places.
        surf.CreateSysMemCopy();
        ASSERT_TRUE(surf.IsSysMemCopyActive());
        ASSERT_TRUE(m_font.Draw(nullptr, nullptr, &surf, U32("Copy").data(), 2, 2, kSize, kSize,
                                kWhite, 255, FONTFLAG_TIGHT, 0));
        std::vector<unsigned char> main(80 * 40 * 4), copy(80 * 40 * 4);
        unsigned char* p = surf.LockBytes(nullptr);
        // The surface's rows lie GetPitch() bytes apart, which may be more than the 80 * 4 = 320
        // bytes of pixels, so they are packed row by row. The copy is read with rows of exactly
        // 320 bytes.
        for (int y = 0; y < 40; ++y)
            std::memcpy(&main[y * 320], p + y * surf.GetPitch(), 320);
        surf.Unlock();
        p = surf.SysMemCopy_LockBytes(nullptr);
        ASSERT_NE(nullptr, p);
        for (int y = 0; y < 40; ++y)
            std::memcpy(&copy[y * 320], p + y * 320, 320);
        surf.SysMemCopy_Unlock();
        EXPECT_EQ(main, copy);
        // Guards against two equal but blank pictures.
        EXPECT_NE(std::vector<unsigned char>(main.size(), 0), main);
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
}

// Covers the two ends of Draw's argument checks: what returns false (no target, null or empty
// text, broken UTF-8, a size of 100000 pixels) and what must succeed although little or nothing is
// drawn.
TEST_F(FontTest, RefusesDrawsWithoutTargetOrText)
{
    CVekPicture img;
    img.Init(16, 16, 24, 0);
    EXPECT_FALSE(m_font.Draw(nullptr, nullptr, nullptr, U32("A").data(), 0, 0, kSize, kSize, kWhite,
                             255, 0, 0));
    EXPECT_FALSE(m_font.Draw(&img, nullptr, nullptr, (const uint32_t*)nullptr, 0, 0, kSize, kSize,
                             kWhite, 255, 0, 0));
    EXPECT_FALSE(
        m_font.Draw(&img, nullptr, nullptr, U32("").data(), 0, 0, kSize, kSize, kWhite, 255, 0, 0));
    EXPECT_FALSE(
        m_font.Draw(&img, nullptr, nullptr, "\xC3", 0, 0, kSize, kSize, kWhite, 255, 0, 0));
    EXPECT_FALSE(m_font.Draw(&img, nullptr, nullptr, U32("A").data(), 0, 0, 100000 * 64, kSize,
                             kWhite, 255, 0, 0));
    // Control characters only: nothing to draw, and no arithmetic on the empty box.
    EXPECT_TRUE(m_font.Draw(&img, nullptr, nullptr, U32("\r\n").data(), 0, 0, kSize, kSize, kWhite,
                            255, FONTFLAG_INKTOP | FONTFLAG_SNAPBOTTOM, 0));
    EXPECT_EQ(0, FindInk(img).count);
    // Positions and spacing from data at the ends of the int range.
    EXPECT_TRUE(m_font.Draw(&img, nullptr, nullptr, U32("AVA").data(), INT_MAX, INT_MIN, kSize,
                            kSize, kWhite, 255, FONTFLAG_INKTOP, INT_MAX));
    EXPECT_TRUE(m_font.Draw(&img, nullptr, nullptr, U32("AVA").data(), INT_MIN, INT_MAX, kSize,
                            kSize, kWhite, 255, 0, INT_MIN));
    int bl, bt, br, bb;
    EXPECT_TRUE(m_font.GetBoundingRect(U32("AVA").data(), bl, bt, br, bb, kSize, kSize, INT_MAX,
                                       INT_MIN, 0, INT_MAX, &bt, &bb));
    // The UTF-8 form draws the same as the UTF-32 form.
    CVekPicture a, b;
    // The two bytes C3 A9 decode to the single code point 0xE9, so four characters are drawn
    // either way and the pictures must agree byte for byte.
    a.Init(120, 40, 24, 0);
    b.Init(120, 40, 24, 0);
    ASSERT_TRUE(
        m_font.Draw(&a, nullptr, nullptr, "Caf\xC3\xA9", 2, 2, kSize, kSize, kWhite, 255, 0, 0));
    const uint32_t cafe[] = {'C', 'a', 'f', 0xE9, 0};
    ASSERT_TRUE(m_font.Draw(&b, nullptr, nullptr, cafe, 2, 2, kSize, kSize, kWhite, 255, 0, 0));
    EXPECT_EQ(0, std::memcmp(a.GetBits(), b.GetBits(), a.GetSize()));
}

// A handler that draws '#' itself, skips it, or recolours after it.
class HashHandler : public CVekFontCustomCharHandler
{
public:
    // kHandle takes the character over completely; kSkip leaves it to the font but without its
    // glyph; kRecolour does the same and also asks for a new colour.
    enum Mode
    {
        kHandle,
        kSkip,
        kRecolour
    };
    explicit HashHandler(Mode mode) : m_mode(mode) {}

    // The result decides who deals with the character. On true the font neither draws nor advances
    // for it; on false it carries on as usual and then honours the request fields set here, such
    // as m_bSkipGlyph, which suppresses the glyph but keeps its advance.
    bool Draw(uint32_t& ch, int& index, int& penX, int& penY) override
    {
        ++m_nDrawCalls;
        if (ch != '#')
            return false;
        if (m_mode == kHandle)
            return true;
        if (m_mode == kSkip)
            m_bSkipGlyph = 1;
        else
        {
            // Byte 0 of a colour is red, so this is pure red. The flag set next to it is what
            // makes the font take the colour up.
            m_dwNewColor = 0x0000FF;
            m_bNewColor = 1;
            m_bSkipGlyph = 1;
        }
        return false;
    }
    // The measuring side of kHandle. The pen comes in 64ths of a pixel while the box is in whole
    // pixels, hence the divisions by 64. The right edge of 1000 is far outside the text, so the
    // test can tell that the font used it.
    bool GetBoundingRect(uint32_t& ch, int& index, int& penX, int& penY, int& left, int& top,
                         int& right, int& bottom) override
    {
        // In the other two modes the font measures '#' itself, since it advances past it as usual.
        if (ch != '#' || m_mode != kHandle)
            return false;
        right = 1000;
        top = bottom = penY / 64;
        left = penX / 64;
        return true;
    }

    Mode m_mode;
    int m_nDrawCalls = 0;
};

// The font works with the handler object itself, as the call count shows, so a handler has to stay
// alive while it is set. The test replaces or removes it before drawing text that should come out
// plain.
TEST_F(FontTest, CustomCharHandlerDrawsSkipsAndRecolours)
{
    CVekPicture plain, handled, skipped, normal, recoloured;
    ASSERT_TRUE(DrawText(plain, "HH", 2, 2, FONTFLAG_TIGHT));

    HashHandler handle(HashHandler::kHandle);
    m_font.SetCustomCharHandler(&handle);
    ASSERT_TRUE(DrawText(handled, "H#H", 2, 2, FONTFLAG_TIGHT));
    // The font asks once for each character, the two H's included, not just for those the handler
    // wants.
    EXPECT_EQ(3, handle.m_nDrawCalls);
    // Handled: no glyph and no advance.
    EXPECT_EQ(0, std::memcmp(plain.GetBits(), handled.GetBits(), plain.GetSize()));
    int l, t, r, b;
    ASSERT_TRUE(m_font.GetBoundingRect(U32("H#").data(), l, t, r, b, kSize, kSize, 0, 0,
                                       FONTFLAG_TIGHT, 0, nullptr, nullptr));
    EXPECT_EQ(1000, r);

    HashHandler skip(HashHandler::kSkip);
    m_font.SetCustomCharHandler(&skip);
    ASSERT_TRUE(DrawText(skipped, "H#H", 2, 2, FONTFLAG_TIGHT));
    m_font.SetCustomCharHandler(nullptr);
    ASSERT_TRUE(DrawText(normal, "H#H", 2, 2, FONTFLAG_TIGHT));
    // Skipped: a gap one advance of '#' wide; both H's where they were.
    Ink skipInk = FindInk(skipped), normalInk = FindInk(normal);
    // The right edge belongs to the second H, so equal edges mean the '#' advanced the pen by the
    // same amount whether its glyph was drawn or not.
    EXPECT_EQ(normalInk.right, skipInk.right);
    EXPECT_LT(skipInk.count, normalInk.count);
    for (int y = 0; y < skipped.GetHeight(); ++y)
        for (int x = 0; x < skipped.GetWidth(); ++x)
        {
            // The blank gap is left out of the comparison; what was drawn has to match the normal
            // picture, pixel for pixel.
            if (PixelAt(skipped, x, y))
            {
                ASSERT_EQ(PixelAt(normal, x, y), PixelAt(skipped, x, y)) << x << "," << y;
            }
        }

    // A colour request applies from the next glyph on.
    HashHandler recolour(HashHandler::kRecolour);
    // The '#' is skipped as well as recolouring, so the ink comes from the two H's alone: the
    // first in the original white, the second in red.
    m_font.SetCustomCharHandler(&recolour);
    ASSERT_TRUE(DrawText(recoloured, "H#H", 2, 2, FONTFLAG_TIGHT));
    m_font.SetCustomCharHandler(nullptr);
    int white = 0, red = 0, other = 0, lastWhite = -1, firstRed = INT_MAX;
    for (int y = 0; y < recoloured.GetHeight(); ++y)
        for (int x = 0; x < recoloured.GetWidth(); ++x)
        {
            uint32_t c = PixelAt(recoloured, x, y);
            if (!c)
                continue;
            // White on black blends to three equal channels, also on antialiased edges, so
            // comparing two of them is enough. Red leaves the upper two channels at 0, and
            // anything else counts as other.
            if ((c & 0xFF) == ((c >> 8) & 0xFF))
            {
                ++white;
                lastWhite = std::max(lastWhite, x);
            }
            else if ((c & 0xFFFF00) == 0)
            {
                ++red;
                firstRed = std::min(firstRed, x);
            }
            else
                ++other;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(red, 0);
    EXPECT_EQ(0, other);
    // The two colours must not overlap, so the change takes effect exactly between the H's.
    EXPECT_LT(lastWhite, firstRed);
}

// Records the pen and the common values the font hands a handler.
class PenRecorder : public CVekFontCustomCharHandler
{
public:
    // Index 0 is the first character, where the pen has been snapped but not yet advanced.
    // Returning false leaves the text to be drawn as if there were no handler.
    bool Draw(uint32_t& ch, int& index, int& penX, int& penY) override
    {
        if (index == 0)
        {
            startY = penY;
            commonTop = m_nCommonTop;
            commonBottom = m_nCommonBottom;
        }
        return false;
    }
    int startY = 0, commonTop = 0, commonBottom = 0;
};

// Snapping moves the pen's starting height by the fraction of a pixel in the glyph bottom or top
// that occurs most often in the text. The test draws once without and once with the flag and works
// out the expected shift from the common value the handler was given.
TEST_F(FontTest, SnapsThePenFromTheMostCommonGlyphEdge)
{
    // Sizes with different fractions of the common glyph bottom and top.
    for (int size : {17 * 64 + 20, 23 * 64 + 45, 31 * 64})
    {
        // With both flags set the bottom decides, as the last entry expects.
        const struct
        {
            unsigned flag;
            bool bottom;
        } modes[] = {{FONTFLAG_SNAPBOTTOM, true},
                     {FONTFLAG_SNAPTOP, false},
                     {FONTFLAG_SNAPBOTTOM | FONTFLAG_SNAPTOP, true}};
        for (const auto& m : modes)
        {
            PenRecorder plain, snapped;
            CVekPicture img;
            img.Init(200, 80, 24, 0);
            m_font.SetCustomCharHandler(&plain);
            ASSERT_TRUE(m_font.Draw(&img, nullptr, nullptr, U32("mmnx").data(), 0, 10, size, size,
                                    kWhite, 255, FONTFLAG_TIGHT, 0));
            m_font.SetCustomCharHandler(&snapped);
            ASSERT_TRUE(m_font.Draw(&img, nullptr, nullptr, U32("mmnx").data(), 0, 10, size, size,
                                    kWhite, 255, FONTFLAG_TIGHT | m.flag, 0));
            m_font.SetCustomCharHandler(nullptr);
            int v = m.bottom ? snapped.commonBottom : snapped.commonTop;
            // The fraction f is from 0 to 63 for negative values too: v = -10 gives 63 - 10 = 53,
            // where v % 64 would be -10.
            int f = v >= 0 ? v % 64 : 63 - (-v) % 64;
            EXPECT_EQ(640, plain.startY);
            // The plain start is 10 pixels, 640 in 64ths. A fraction up to 31 is added and a
            // larger one subtracted: f = 20 gives 660, f = 53 gives 587.
            EXPECT_EQ(f > 31 ? 640 - f : 640 + f, snapped.startY) << size << " " << m.flag;
        }
    }
}

TEST(VekFontText, Utf8ConversionAndCopies)
{
    int count = 0;
    // The caller owns the returned array and frees it with delete[]. The count includes the
    // terminator, hence 2 for one character.
    uint32_t* e = CVekFont::ConvertUTF8ToUTF32("\xC3\xA9", &count);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(0xE9u, e[0]);
    EXPECT_EQ(0u, e[1]);
    EXPECT_EQ(2, count);
    delete[] e;
    // A stray continuation byte and, below, a sequence cut short make the whole conversion fail;
    // the valid "ab" before the cut is not returned.
    EXPECT_EQ(nullptr, CVekFont::ConvertUTF8ToUTF32("\x80", nullptr));
    EXPECT_EQ(nullptr, CVekFont::ConvertUTF8ToUTF32("ab\xE2\x82", nullptr));
    EXPECT_EQ(nullptr, CVekFont::ConvertUTF8ToUTF32(nullptr, nullptr));

    const uint32_t src[] = {'a', 'b', 'c', 0};
    // The nines show which elements a copy has touched.
    uint32_t dst[4] = {9, 9, 9, 9};
    // The third argument is the room in the destination, terminator included: 1 leaves space for
    // the terminator alone, and 3 for "ab" and its terminator. Without it the whole text is
    // copied, so the destination must be large enough.
    CVekFont::strcpyUTF32(dst, src, 1);
    EXPECT_EQ(0u, dst[0]);
    EXPECT_EQ(9u, dst[1]);
    CVekFont::strcpyUTF32(dst, src, 3);
    EXPECT_EQ('b', (int)dst[1]);
    EXPECT_EQ(0u, dst[2]);
    CVekFont::strcpyUTF32(dst, src);
    EXPECT_EQ(3, CVekFont::strlenUTF32(dst));
    EXPECT_EQ(0, CVekFont::strlenUTF32(nullptr));
    // A null destination must be ignored; the call just has to return.
    CVekFont::strcpyUTF32(nullptr, src);
}

// The mask is one byte of coverage per pixel in rows of pitch bytes. It is allocated for the
// caller, who frees it with delete[].
TEST_F(FontTest, GlyphMaskIsTheRenderedCoverage)
{
    int w = 0, rows = 0, left = 0, top = 0, pitch = 0;
    unsigned char* mask = nullptr;
    ASSERT_TRUE(
        m_font.GetGlyphMask('H', kSize, kSize, w, rows, left, top, pitch, mask, FONTFLAG_HINTED));
    ASSERT_NE(nullptr, mask);
    EXPECT_GT(w, 10);
    EXPECT_GT(rows, 15);
    EXPECT_GE(pitch, w);
    // Row rows / 2 starts at rows / 2 * pitch, not at a multiple of w, since the pitch may be
    // larger than the width.
    EXPECT_EQ(255, mask[rows / 2 * pitch + 2]); // inside the left stem
    delete[] mask;
    EXPECT_FALSE(m_font.GetGlyphMask(' ', kSize, kSize, w, rows, left, top, pitch, mask, 0) &&
                 mask == nullptr);
    delete[] mask;
}

} // namespace

namespace
{

// The fuzz seed: a nameless face of three outline glyphs with an A-V kern pair.
TEST(VekFontLoad, MinimalSeedFontLoadsKernsAndDraws)
{
    std::vector<unsigned char> data = tvtest::ReadBytes("../../fuzz/corpus/font/seed.ttf");
    ASSERT_FALSE(data.empty());
    CVekLog log;
    ASSERT_TRUE(log.Init(nullptr, false, true));
    CVekFont f;
    f.SetLog(&log);
    ASSERT_TRUE(f.Load(data.data(), (long)data.size(), 0, 1000));
    // A face without a name gives a null family name, yet the log line must still be written: it
    // has an empty name there, hence the two spaces after the equals sign.
    EXPECT_EQ(nullptr, f.GetFamilyName());
    EXPECT_EQ(0, std::strncmp(log.GetCopy(), "Load font family =  xMin=0 yMin=-200", 36))
        << log.GetCopy();
    int av[4], a[4];
    const uint32_t textAV[] = {'A', 'V', 0}, textAsp[] = {'A', ' ', 'V', 0};
    // The size 1000 * 64 / 10 is 6400, that is 100 pixels, which makes the widths below easy to
    // work out.
    ASSERT_TRUE(f.GetBoundingRect(textAV, av[0], av[1], av[2], av[3], 1000 * 64 / 10, 0, 0, 0,
                                  FONTFLAG_TIGHT, 0, nullptr, nullptr));
    // The missing space maps to the empty glyph 0 (advance 50 px), which breaks the pair.
    ASSERT_TRUE(f.GetBoundingRect(textAsp, a[0], a[1], a[2], a[3], 1000 * 64 / 10, 0, 0, 0,
                                  FONTFLAG_TIGHT, 0, nullptr, nullptr));
    EXPECT_EQ(0, av[0]);
    EXPECT_EQ(185, av[2]); // 100 + 100 - 15 kerning
    // Had the pair still been kerned across the space, the width would be 235.
    EXPECT_EQ(250, a[2]);  // 100 + 50 + 100
    CVekPicture img;
    img.Init(300, 120, 24, 0);
    ASSERT_TRUE(f.Draw(&img, nullptr, nullptr, textAV, 0, 0, 100 * 64, 100 * 64, 0xFFFFFF, 255,
                       FONTFLAG_TIGHT, 0));
    // With FONTFLAG_TIGHT the first glyph's ink starts at x, here 0.
    EXPECT_EQ(0, FindInk(img).left);
}

// A symbol font (no Unicode map) draws the byte codes, as its own map holds
// them, rather than a blank picture.
TEST(VekFontLoad, SymbolFontDrawsItsByteCodes)
{
    std::vector<unsigned char> data = tvtest::ReadBytes("../../fuzz/corpus/font/symbol.ttf");
    ASSERT_FALSE(data.empty());
    CVekFont f;
    ASSERT_TRUE(f.Load(data.data(), (long)data.size(), 0, 1000));
    // Two codes from the font's own map. If they were looked up as Unicode without success, the
    // glyphs would be missing and the ink count below would fall short.
    const uint32_t text[] = {'A', '#', 0};
    int l, t, r, b;
    ASSERT_TRUE(f.GetBoundingRect(text, l, t, r, b, 40 * 64, 40 * 64, 0, 0, FONTFLAG_TIGHT, 0,
                                  nullptr, nullptr));
    CVekPicture img;
    img.Init(120, 60, 24, 0);
    ASSERT_TRUE(f.Draw(&img, nullptr, nullptr, text, 0, 0, 40 * 64, 40 * 64, 0xFFFFFF, 255,
                       FONTFLAG_TIGHT, 0));
    Ink ink = FindInk(img);
    EXPECT_GT(ink.count, 200);
    EXPECT_GT(ink.right - ink.left, 60) << "both glyphs drawn";
}

// A bitmap face (PCF, or the BDF it was made from; neither names its
// character set) lays out and draws at the strike nearest the size asked
// for, bit for bit, whatever the size.
TEST(VekFontLoad, BitmapFacesDrawTheirNearestStrike)
{
    // The fixture's 8-pixel strike: A and V, ascent 7.
    const std::string kAV = "...##....#....#.\n"
                            "..#..#...#....#.\n"
                            ".#....#..#....#.\n"
                            ".#....#..#....#.\n"
                            ".######...#..#..\n"
                            ".#....#...#..#..\n"
                            ".#....#....##...\n";
    const uint32_t text[] = {'A', 'V', 0};
    // Size 8 matches the strike, 5 is smaller and 30 larger; the three must give the same picture,
    // as a bitmap face is not scaled.
    for (const char* name : {"bitmap.pcf", "bitmap.bdf"})
        for (int size : {8, 5, 30})
        {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            std::vector<unsigned char> data =
                tvtest::ReadBytes((std::string("../../fuzz/corpus/font/") + name).c_str());
            ASSERT_FALSE(data.empty());
            CVekFont f;
            ASSERT_TRUE(f.Load(data.data(), (long)data.size(), 0, 1000));
            int l, t, r, b;
            ASSERT_TRUE(f.GetBoundingRect(text, l, t, r, b, size * 64, size * 64, 0, 0,
                                          FONTFLAG_TIGHT | FONTFLAG_INKTOP, 0, nullptr, nullptr));
            // The box takes in the whole bitmaps with their blank columns: the ink of the pattern
            // runs from column 1 to 14, but the box is 16 wide.
            EXPECT_EQ(16, r - l);
            CVekPicture img;
            img.Init(24, 12, 24, 0);
            ASSERT_TRUE(f.Draw(&img, nullptr, nullptr, text, 2, 3, size * 64, size * 64, 0xFFFFFF,
                               255, FONTFLAG_TIGHT | FONTFLAG_INKTOP, 0));
            std::string drawn;
            // Turns the 16 by 7 area at the drawing position 2, 3 into the pattern's notation, so
            // that a failure prints as a readable picture.
            for (int y = 0; y < 7; ++y)
            {
                for (int x = 0; x < 16; ++x)
                    drawn += PixelAt(img, 2 + x, 3 + y) ? '#' : '.';
                drawn += "\n";
            }
            EXPECT_EQ(kAV, drawn);
            // The pattern has 4 lit pixels in six of its rows and 8 in the crossbar row, 32 in
            // total. The count covers the whole picture, so it catches ink outside the area
            // compared above.
            EXPECT_EQ(32, FindInk(img).count) << "no ink outside the glyphs";
        }
}

// Only the part of a glyph that can show is rendered: a box glyph thousands of
// pixels across over a small picture inks all of it, evenly.
TEST(VekFontLoad, GlyphFarLargerThanThePictureFillsWhatItCovers)
{
    std::vector<unsigned char> data = tvtest::ReadBytes("../../fuzz/corpus/font/layout.ttf");
    ASSERT_FALSE(data.empty());
    CVekFont f;
    ASSERT_TRUE(f.Load(data.data(), (long)data.size(), 0, 1000));
    const uint32_t box[] = {'#', 0}; // 0.8 em wide, 1 em high
    CVekPicture img;
    img.Init(16, 16, 24, 0);
    // At 4000 pixels the box is 3200 wide and 4000 high. Drawn from -1000, -1000 it reaches to
    // about 2200, 3000, so the 16 by 16 picture lies well inside it and has no glyph edge in it.
    ASSERT_TRUE(f.Draw(&img, nullptr, nullptr, box, -1000, -1000, 4000 * 64, 4000 * 64, 0xFFFFFF,
                       255, FONTFLAG_TIGHT | FONTFLAG_INKTOP, 0));
    // One pixel serves as the reference for the rest: they must be equal, so a seam or gap from
    // rendering just a part of the glyph would show.
    const uint32_t inked = img.GetPixelColor(0, 0);
    EXPECT_NE(inked, 0u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(img.GetPixelColor(x, y), inked) << x << "," << y;
}

} // namespace

namespace
{

// The memory back end, except that targets take foreign drawing.
class ForeignDrawingBackend : public CDDrawBackend
{
public:
    CDDrawBackend* m = DDraw_GetMemoryBackend();
    // Counts of the calls that open and close drawing into a target; they have to match after a
    // draw.
    int begins = 0, ends = 0;
    const char* GetName() const override { return "foreign"; }
    DWORD GetDisplayID() override { return m->GetDisplayID(); }
    void GetScreenSize(int* w, int* h, int* d) override { m->GetScreenSize(w, h, d); }
    void GetWindowSize(int* w, int* h) override { m->GetWindowSize(w, h); }
    bool GetRefreshRate(DWORD* hz) override { return m->GetRefreshRate(hz); }
    void EnumModes(void (*fn)(int, int, int, void*), void* c) override { m->EnumModes(fn, c); }
    void FitWindowToScreen(void* w) override { m->FitWindowToScreen(w); }
    bool EnterFullScreen(int w, int h) override { return m->EnterFullScreen(w, h); }
    bool LeaveFullScreen() override { return m->LeaveFullScreen(); }
    bool PreflightScreen(bool f) override { return m->PreflightScreen(f); }
    bool CreateScreenTarget(DIRECTDRAWSURFACE3* s, bool f) override
    {
        return m->CreateScreenTarget(s, f);
    }
    bool CreateTarget(DIRECTDRAWSURFACE3* s) override { return m->CreateTarget(s); }
    void ReleaseTarget(DIRECTDRAWSURFACE3* s) override { m->ReleaseTarget(s); }
    void ReleaseSurface(DIRECTDRAWSURFACE3* s) override { m->ReleaseSurface(s); }
    void UnlockTarget(DIRECTDRAWSURFACE3* s) override { m->UnlockTarget(s); }
    void FillTarget(DIRECTDRAWSURFACE3* d, const RECT& r, DWORD c) override
    {
        m->FillTarget(d, r, c);
    }
    void DrawBlit(DIRECTDRAWSURFACE3* d, const RECT& dr, DIRECTDRAWSURFACE3* s, const RECT& sr,
                  DWORD f, DWORD a) override
    {
        m->DrawBlit(d, dr, s, sr, f, a);
    }
    void ReadBack(DIRECTDRAWSURFACE3* s, const RECT& r, DIRECTDRAWSURFACE3* d, int x,
                  int y) override
    {
        m->ReadBack(s, r, d, x, y);
    }
    void SwapScreen(DIRECTDRAWSURFACE3* s) override { m->SwapScreen(s); }
    // Answering true without doing anything lets the font go on to the OpenGL path in a process
    // that has no OpenGL context.
    bool BeginTargetDrawing(DIRECTDRAWSURFACE3*) override
    {
        ++begins;
        return true;
    }
    void EndTargetDrawing(DIRECTDRAWSURFACE3*) override { ++ends; }
};

struct GLCall
{
    bool begin;
    int x, y;
    unsigned long colour;
    unsigned char opacity;
};
// Global because the font takes a plain function as its state hook, with no pointer to pass an
// object along.
std::vector<GLCall> s_glCalls;

bool RecordGLState(bool begin, int x, int y, unsigned long colour, unsigned char opacity)
{
    // The arguments are recorded before the refusal, so the test can check what the font asked for
    // although nothing is rendered.
    s_glCalls.push_back({begin, x, y, colour, opacity});
    return false; // nothing to render into here
}

// The target's pixels are packed, 4 bytes each with no padding between rows, so the offset comes
// from the width and not from a pitch.
const uint8_t* TargetPixel(CDirectSurf& s, int x, int y)
{
    return DDraw_GetMemoryTargetPixels(s.GetSurface()) + (y * s.GetWidth() + x) * 4;
}

// Surfaces with a target: blended through the locked pixels (alpha takes the
// coverage, the device composites them over the target), or handed to the
// OpenGL form once the device supplies its state function.
TEST(VekFontTarget, TargetSurfacesBlendOrGoThroughTheDevice)
{
    // The same font and text go through both back ends, with a new manager and page for each,
    // since a target belongs to the back end that made it.
    CVekFont font;
    ASSERT_TRUE(font.Load(TestFontPath(), 0, 3000));
    const uint32_t text[] = {0x2588, 'A', 0};
    ForeignDrawingBackend foreign;
    CDDrawBackend* previous = DDraw_GetBackend();
    for (CDDrawBackend* backend : {DDraw_GetMemoryBackend(), (CDDrawBackend*)&foreign})
    {
        DDraw_SetBackend(backend);
        CDirectDrawMgr mgr;
        ASSERT_TRUE(mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        COffscreenSurf page;
        ASSERT_TRUE(page.Init(&mgr, 64, 48, 32, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY));
        ASSERT_NE(nullptr, page.GetSurface()->m_pTarget);
        RECT all = {0, 0, 64, 48};
        ASSERT_TRUE(page.FillRect(&all, 0xFF800000)); // opaque blue on the target
        // The state function is shared by all fonts, so it is set explicitly for each round and
        // taken away right after the draw.
        CVekFont::SetGLStateFunc(backend == &foreign ? RecordGLState : nullptr);
        s_glCalls.clear();
        ASSERT_TRUE(font.Draw(nullptr, nullptr, &page, text, 2, 3, 24 * 64, 24 * 64, 0xFFFFFF, 200,
                              FONTFLAG_TIGHT, 0));
        CVekFont::SetGLStateFunc(nullptr);
        if (backend == &foreign)
        {
            // A single call: after a refused begin the font must not ask for the end, as there is
            // no state to undo.
            ASSERT_EQ(1u, s_glCalls.size());
            EXPECT_TRUE(s_glCalls[0].begin);
            EXPECT_EQ(2, s_glCalls[0].x);
            // The y handed over is not the top of the text but that plus the size in pixels: 3 +
            // 24 = 27. The x is passed on unchanged.
            EXPECT_EQ(3 + 24, s_glCalls[0].y);
            EXPECT_EQ(200, s_glCalls[0].opacity);
            EXPECT_EQ(1, foreign.begins);
            // The device's drawing was opened before the state function refused, so it still has
            // to be closed again.
            EXPECT_EQ(1, foreign.ends);
        }
        else
        {
            // Inside the block: white at c = gamma[(200 * 255) >> 8] over blue.
            const uint8_t* p = TargetPixel(page, 8, 20);
            // (200 * 255) >> 8 = 199, and gamma 3000 turns that into 234, so white covers most of
            // the blue. The bound of 0xE0, 224, leaves room for the rounding of the two blends.
            // Without gamma, c would stay at 199 and bytes 0 and 1 would fall below it.
            EXPECT_GT(p[0], 0xE0);
            EXPECT_GT(p[1], 0xE0);
            EXPECT_GT(p[2], 0xE0);
            // The far corner must still have the fill, blue 0x80 and red 0: the compositing may
            // not change the target where no text was drawn.
            EXPECT_EQ(0x80, TargetPixel(page, 63, 47)[2]); // outside the text
            EXPECT_EQ(0, TargetPixel(page, 63, 47)[0]);
        }
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
}

} // namespace
