/*
 * Checks that 8-bit pixels turn into runs and back again, in memory and through files. Create
 * encodes the pixels, Decode expands them, and Save and Load carry the runs behind a 32-byte
 * header, with a palette after them if there is one. Tests that need particular flags or broken
 * runs build the file in memory with RleFile instead of saving one. A load for a 16-bit target may
 * widen the literals to two bytes, which changes the data size and rules out saving. The last test
 * covers the refusal of 24- and 32-bit depths and of 32-bit targets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "tests/kel32/libs/RleSprite/RleTestUtil.h"
#include "tests/support/Files.h"

namespace
{

// Reads the i-th 32-bit word with the low byte first, whatever the byte order of the host. Word 1,
// the flags, is bytes 4 to 7. The file must hold at least i * 4 + 4 bytes.
uint32_t Word(const std::vector<unsigned char>& f, int i)
{
    return (uint32_t)f[i * 4] | ((uint32_t)f[i * 4 + 1] << 8) | ((uint32_t)f[i * 4 + 2] << 16) |
           ((uint32_t)f[i * 4 + 3] << 24);
}

// Gives each test a new temporary folder. Files are removed at the end only if their names came
// from Path.
class RleSpriteFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/rlesprite_testXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir = tmpl;
    }
    void TearDown() override
    {
        // The files go first, because a folder can be removed only when it is empty.
        for (const std::string& f : files)
            std::remove(f.c_str());
        std::remove(dir.c_str());
    }
    // Notes the name for TearDown before the file exists. The string is returned by value, so a
    // later call that grows the list does not disturb it.
    std::string Path(const char* name)
    {
        files.push_back(dir + "/" + name);
        return files.back();
    }
    std::string dir;
    std::vector<std::string> files;
};

// A count byte above 0x80 skips that many key pixels less 0x80; a smaller one is followed by that
// many literal pixels. Here 0x82 skips two, 0x03 brings three 5s and 0x81 skips the last one.
TEST(RleSpriteCreate, RunsFromPixels)
{
    CRLESprite s;
    unsigned char row[] = {0, 0, 5, 5, 5, 0};
    ASSERT_EQ(1, s.Create(row, 6, 1, -1, 0, nullptr));
    std::vector<unsigned char> runs(s.GetData(), s.GetData() + s.GetMemSize());
    EXPECT_EQ((std::vector<unsigned char>{0x82, 0x03, 0x05, 0x05, 0x05, 0x81}), runs);
    EXPECT_EQ(0, s.GetKeyIndex());

    // 300 pixels without the key: literal runs of 126, 126 and 48.
    std::vector<unsigned char> wide(300, 9);
    ASSERT_EQ(1, s.Create(wide.data(), 300, 1, -1, 0, nullptr));
    // Three count bytes and 300 literals. Each full run takes 1 + 126 bytes, so the counts are at
    // offsets 0, 127 and 254.
    ASSERT_EQ(3 + 300, s.GetMemSize());
    EXPECT_EQ(126, s.GetData()[0]);
    EXPECT_EQ(126, s.GetData()[127]);
    EXPECT_EQ(48, s.GetData()[254]);
    // 300 key pixels: skip runs of 126, 126 and 48.
    std::vector<unsigned char> clear(300, 0);
    ASSERT_EQ(1, s.Create(clear.data(), 300, 1, -1, 0, nullptr));
    EXPECT_EQ((std::vector<unsigned char>{0x80 + 126, 0x80 + 126, 0x80 + 48}),
              std::vector<unsigned char>(s.GetData(), s.GetData() + s.GetMemSize()));

    // Rows of a wider pitch; runs stop at each row end.
    unsigned char two[] = {1, 2, 99, 0, 3, 99};
    ASSERT_EQ(1, s.Create(two, 2, 2, 3, 0, nullptr));
    EXPECT_EQ((std::vector<unsigned char>{0x02, 1, 2, 0x81, 0x01, 3}),
              std::vector<unsigned char>(s.GetData(), s.GetData() + s.GetMemSize()));

    EXPECT_EQ(0, s.Create(nullptr, 2, 2, -1, 0, nullptr));
    EXPECT_EQ(0, s.Create(two, 0, 2, -1, 0, nullptr));
    EXPECT_EQ(0, s.Create(two, 3, 2, 2, 0, nullptr)); // pitch below the width
}

TEST(RleSpriteCreate, DecodeWritesTheKeyOrZero)
{
    // The key is 7 here, so the skipped pixels must be written as 7 for the output to equal the
    // input.
    unsigned char px[] = {7, 7, 1, 2, 7, 3, 4, 7};
    CRLESprite s;
    ASSERT_EQ(1, s.Create(px, 4, 2, -1, 7, nullptr));
    unsigned char out[8];
    ASSERT_EQ(1, s.Decode(out));
    EXPECT_EQ(0, memcmp(px, out, 8));

    // Without a key index the transparent pixels come back as 0.
    std::vector<unsigned char> f = RleFile(0x3D, 4, 1, {0x82, 0x02, 0x11, 0x22});
    ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 8));
    EXPECT_EQ(-1, s.GetKeyIndex());
    // Filled with 9 so that the zeros expected below can only have been written by Decode.
    unsigned char out2[4] = {9, 9, 9, 9};
    ASSERT_EQ(1, s.Decode(out2));
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0x11, 0x22}),
              std::vector<unsigned char>(out2, out2 + 4));
    EXPECT_EQ(0, s.Decode(nullptr));
    CRLESprite empty;
    EXPECT_EQ(0, empty.Decode(out2));
}

TEST_F(RleSpriteFile, SaveThenLoad)
{
    ShiftGuard guard;
    ShiftGuard::Set565();
    const int w = 5, h = 3;
    // Index 7 is the key. The rows encode to 7, 3 and 6 bytes, 16 in all, as no run crosses a row
    // end.
    unsigned char px[w * h] = {7, 1, 1, 7, 2, 3, 7, 7, 7, 7, 4, 4, 4, 4, 7};
    PALETTEENTRY pal[256] = {};
    pal[1] = {255, 0, 0, 0};
    pal[2] = {0, 255, 0, 0};
    pal[3] = {0, 0, 255, 0};
    pal[4] = {255, 255, 255, 0};
    CRLESprite s;
    ASSERT_EQ(1, s.Create(px, w, h, -1, 7, pal));
    std::string path = Path("sprite.pid");
    ASSERT_EQ(1, s.Save(CString(path.c_str()), 5, -3));

    std::vector<unsigned char> file = tvtest::ReadBytes(path);
    // Header, runs and 256 palette entries of three bytes each: 32 + 16 + 768 = 816. Entry 1
    // therefore starts three bytes into the palette.
    ASSERT_EQ((size_t)(32 + s.GetMemSize() + 768), file.size());
    // The flags 0x1BD are 0x3D with 0x80 for the palette and 0x100 added; the file saved below
    // with neither palette nor key has just 0x3D. The two numbers given to Save land in words 4
    // and 5, and the key index in word 6.
    const uint32_t header[8] = {0, 0x1BD, (uint32_t)w, (uint32_t)h, 5, (uint32_t)-3, 7, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(header[i], Word(file, i)) << "word " << i;
    EXPECT_EQ(0, memcmp(file.data() + 32, s.GetData(), (size_t)s.GetMemSize()));
    EXPECT_EQ(255, file[32 + s.GetMemSize() + 3]); // entry 1 red

    // At depth 8 the runs come back as they were; the palette is skipped.
    CRLESprite back8;
    ASSERT_EQ(1, back8.Load(CString(path.c_str()), 8));
    EXPECT_EQ(w, back8.GetWidth());
    EXPECT_EQ(h, back8.GetHeight());
    EXPECT_EQ(7, back8.GetKeyIndex());
    ASSERT_EQ(s.GetMemSize(), back8.GetMemSize());
    EXPECT_EQ(0, memcmp(s.GetData(), back8.GetData(), (size_t)s.GetMemSize()));
    EXPECT_EQ(nullptr, back8.GetPalette());
    unsigned char out[w * h];
    ASSERT_EQ(1, back8.Decode(out));
    EXPECT_EQ(0, memcmp(px, out, sizeof(px)));

    // At depth 16 the literals are widened through the palette and drawn 16 on 16.
    CRLESprite back16;
    ASSERT_EQ(1, back16.Load(CString(path.c_str()), 16));
    EXPECT_EQ(2, back16.GetSrcPixelSize());
    EXPECT_EQ(nullptr, back16.GetPalette());
    // The marker 0x1234 is none of the palette colours, so a pixel that still holds it was
    // skipped.
    TestPicture pic(w, h, 2, 0x1234);
    ASSERT_EQ(1, back16.BltFast(&pic.target, 0, 0, 0, 0));
    // Palette entries 0 to 4 as 5-6-5 words. The key, 7, would be past the end of this table, so
    // the check below tests for it before looking a pixel up.
    const unsigned word[5] = {0, 0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(px[y * w + x] == 7 ? 0x1234u : word[px[y * w + x]], pic.Get(x, y))
                << x << "," << y;

    // A widened sprite is not saved; the file stays as it was.
    EXPECT_EQ(0, back16.Save(CString(path.c_str()), 0, 0));
    EXPECT_EQ(file, tvtest::ReadBytes(path));
}

TEST_F(RleSpriteFile, SaveWithoutPaletteOrKey)
{
    unsigned char px[] = {1, 2, 3, 4};
    CRLESprite s;
    // A key of -1 means that no index is transparent. It is not stored as -1: word 6 is then 0,
    // and the flags tell the two apart.
    ASSERT_EQ(1, s.Create(px, 2, 2, -1, -1, nullptr));
    std::string path = Path("plain.pid");
    ASSERT_EQ(1, s.Save(CString(path.c_str()), 0, 0));
    std::vector<unsigned char> file = tvtest::ReadBytes(path);
    ASSERT_EQ((size_t)(32 + s.GetMemSize()), file.size());
    EXPECT_EQ(0x3Du, Word(file, 1));
    EXPECT_EQ(0u, Word(file, 6));

    // A header asking for a palette the sprite lacks fails.
    ImageDataHdr_struc hdr = {0, 0x3D | PIDFLAG_PALETTE, 2, 2, 0, 0, 0, 0};
    EXPECT_EQ(0, s.Save(CString(path.c_str()), hdr));
    // So does a folder that does not exist.
    EXPECT_EQ(0, s.Save(CString((dir + "/missing/x.pid").c_str()), 0, 0));
    // A file with no palette cannot be widened for a 16-bit target.
    CRLESprite t;
    EXPECT_EQ(0, t.Load(CString(path.c_str()), 16));
    EXPECT_EQ(0, t.Load(CString((dir + "/none.pid").c_str()), 8));
}

TEST(RleSpriteLoad, PixelSizesFromFlagsAndDepth)
{
    std::vector<unsigned char> pal(768, 0);
    pal[3] = 255; // entry 1 red
    struct Case
    {
        uint32_t flags;
        int depth;
        int srcSize, targetSize;
    } cases[] = {
        {0x3D, 8, 1, 1},
        {0x3D | PIDFLAG_PALETTE, 16, 2, 2},
        {0x3D | PIDFLAG_PALETTE | PIDFLAG_RLECOMPOSITE, 16, 1, 2},
        {0x3D | PIDFLAG_RLEKEEP8, 16, 1, 2},
        {0x3D | PIDFLAG_RLEKEEP8, 8, 1, 1},
    };
    for (auto& c : cases)
    {
        // Flags and depth are packed into one number for the trace: 0x3D at depth 8 shows as 6108.
        SCOPED_TRACE(c.flags * 100 + c.depth);
        std::vector<unsigned char> f = RleFile(c.flags, 2, 1, {0x81, 0x01, 0x01}, 0, pal);
        CRLESprite s;
        ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), (unsigned char)c.depth));
        EXPECT_EQ(c.srcSize, s.GetSrcPixelSize());
        EXPECT_EQ(c.targetSize, s.GetTargetPixelSize());
        // The run data is a skip byte, a count byte and one literal. Widening doubles only the
        // literal, so 3 bytes become 4.
        EXPECT_EQ(c.srcSize == 2 ? 4 : 3, s.GetMemSize());
        // Flag 0x40 at depth 16 keeps the palette (nothing was widened).
        EXPECT_EQ(c.srcSize == 1 && c.depth == 16 && (c.flags & PIDFLAG_PALETTE),
                  s.GetPalette() != nullptr);
    }
}

TEST(RleSpriteLoad, UntrustedFilesAreRefused)
{
    const std::vector<unsigned char> runs = {0x82, 0x02, 0x11, 0x22};
    // Against a width of 4, the first covers 1 + 4 pixels and the second skips 5. The third
    // promises two literals but holds one, and the fourth fills one row of two.
    std::vector<unsigned char> overshoot = RleFile(0x3D, 4, 1, {0x81, 0x04, 1, 2, 3, 4});
    std::vector<unsigned char> skipOver = RleFile(0x3D, 4, 1, {0x85});
    std::vector<unsigned char> pastEnd = RleFile(0x3D, 4, 1, {0x82, 0x02, 0x11});
    std::vector<unsigned char> rowsMissing = RleFile(0x3D, 4, 2, runs);
    std::vector<unsigned char> shortPalette = RleFile(0x3D, 4, 1, runs);
    shortPalette[4] |= PIDFLAG_PALETTE; // flag 0x80 but no 768 bytes
    std::vector<unsigned char> zeroWidth = RleFile(0x3D, 0, 1, runs);
    std::vector<unsigned char> hugeWidth = RleFile(0x3D, 0x80000000u, 1, runs);
    // Four bytes in all, fewer than the header needs.
    std::vector<unsigned char> shortFile(runs.begin(), runs.end());
    const std::vector<unsigned char>* bad[] = {&overshoot,    &skipOver,  &pastEnd,   &rowsMissing,
                                               &shortPalette, &zeroWidth, &hugeWidth, &shortFile};

    CRLESprite s;
    std::vector<unsigned char> good = RleFile(0x3D, 4, 1, runs);
    // A sprite is loaded first so that the loop can tell whether a refused load changed it.
    ASSERT_EQ(1, s.Load(good.data(), (int)good.size(), 8));
    for (const auto* f : bad)
    {
        std::vector<unsigned char> copy = *f;
        EXPECT_EQ(0, s.Load(copy.data(), (int)copy.size(), 8));
        EXPECT_EQ(0, s.Load(copy.data(), (int)copy.size(), 16));
        // A refused load leaves the sprite as it was.
        EXPECT_EQ(4, s.GetWidth());
        EXPECT_EQ(4, s.GetMemSize());
    }
    EXPECT_EQ(0, s.Load(nullptr, 40, 8));
    // One byte short of the 32-byte header.
    EXPECT_EQ(0, s.Load(good.data(), 31, 8));
    // Runs that end before the data does are accepted; the rest is kept.
    std::vector<unsigned char> trailing = RleFile(0x3D, 4, 1, {0x82, 0x02, 0x11, 0x22, 0x99});
    EXPECT_EQ(1, s.Load(trailing.data(), (int)trailing.size(), 8));
    EXPECT_EQ(5, s.GetMemSize());
}

// Sprites are drawn on 8- and 16-bit pictures only: this device's 32-bit
// surfaces are refused at load and at draw.
TEST(RleSpriteRefusal, ThirtyTwoBit)
{
    std::vector<unsigned char> f = RleFile(0x3D | PIDFLAG_RLEKEEP8, 4, 1, {0x82, 0x02, 0x11, 0x22});
    CRLESprite s;
    EXPECT_EQ(0, s.Load(f.data(), (int)f.size(), 32));
    EXPECT_EQ(0, s.Load(f.data(), (int)f.size(), 24));
    EXPECT_EQ(0, s.GetMemSize());
    ASSERT_EQ(1, s.Load(f.data(), (int)f.size(), 8));

    // The picture is relabelled from 8 pixels of 2 bytes to 4 pixels of 4 bytes. Both make rows of
    // 16 bytes, so the pitch and the buffer still fit.
    TestPicture pic(8, 2, 2, 0);
    pic.target.nBytesPerPixel = 4;
    pic.target.nWidth = 4;
    EXPECT_EQ(0, s.BltFast(&pic.target, 0, 0, 0, 0));
    // The pixel size is refused even with the blit type that draws nothing. The normal type is set
    // again for the surface draws below.
    s.SetBlitType(RLEBLT_NONE);
    EXPECT_EQ(0, s.BltFast(&pic.target, 0, 0, 0, 0));
    s.SetBlitType(RLEBLT_NORMAL);

    DDraw_SetBackend(DDraw_GetMemoryBackend());
    DDraw_SetMemoryScreenSize(64, 48);
    CDirectDrawMgr mgr;
    ASSERT_EQ(1, mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
    CDirectSurf surf;
    ASSERT_EQ(1, surf.Init(&mgr, 8, 2, 0, DDSCAPS_OFFSCREENPLAIN));
    ASSERT_EQ(4, surf.GetMemPixelWidth());
    // Cleared so that either literal, 0x11 or 0x22, would show if a refused draw had written it.
    surf.Fill(0);
    EXPECT_EQ(0, s.BltFast(&surf, 0, 0, 0, 0));
    RECT dest = {0, 0, 3, 0};
    EXPECT_EQ(0, s.Blt(&dest, &surf, nullptr, 1, 1));
    unsigned char* bits = surf.LockBytes(nullptr);
    ASSERT_NE(nullptr, bits);
    // Eight pixels of 4 bytes make up the top row, the only one that a sprite one row high would
    // touch at this position.
    for (int i = 0; i < 8 * 4; ++i)
        EXPECT_EQ(0, bits[i]);
    surf.Unlock();
    // Encoding needs an 8-bit surface.
    EXPECT_EQ(0, s.Create(&surf, 0, nullptr));
    // The surface was set up through the manager, so it is ended first.
    surf.Term();
    mgr.Term(0);
}

} // namespace
