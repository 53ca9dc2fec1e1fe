/*
 * Loads pictures of each supported format into surfaces and compares the resulting 32-bit pixels
 * with a reference decoder or with values worked out by hand. A file can enter by type code, by
 * the function for its format or by name, and may create a surface or refill one of the same size.
 * Alpha can come from the source key, from the file's own alpha or as a separate mask, steered by
 * global switches. The fixture saves and restores that shared state, since the loaders read it
 * while they convert.
 */
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "platform/imagekit/VekPicture.h"
#include "tests/kel32/libs/DDrawMgr/Loaders/LoaderBytes.h"
#include "tests/platform/imagekit/RefDecode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace ldtest;

namespace
{

// The pictures belong to the image kit's tests, so the path climbs out of this test's data
// directory and down into theirs.
std::string Kit(const char* name)
{
    return std::string(TV_TEST_DATA) + "/../../../../platform/imagekit/data/" + name;
}

// A surface that records the capabilities it was created with.
class RecordingSurf : public COffscreenSurf
{
public:
    using COffscreenSurf::Init;
    // The loaders reach this virtual Init once they have settled the flags, so the recorded value
    // shows what a loader asked for and not what the test passed in.
    int Init(CDirectDrawMgr* mgr, int width, int height, int depth, unsigned long caps) override
    {
        m_dwCreateCaps = caps;
        ++m_nCreates;
        return CDirectSurf::Init(mgr, width, height, depth, caps);
    }
    unsigned long m_dwCreateCaps = 0;
    int m_nCreates = 0;
};

// Key, alpha switches and custom decoder are all global, so a test may change them freely and
// TearDown puts them back.
class Loaders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        // The expected bytes below assume 4 per pixel, so another display depth has to stop the
        // test here.
        ASSERT_EQ(m_mgr.GetDepth(), 32);
        m_savedKey = DDrawMgr_GetSourceColorKey();
        // No key by default, so a pixel does not become transparent through its colour unless a
        // test asks for it.
        DDrawMgr_SetSourceColorKey(0);
        m_savedPng = g_bLoadPngAlphaMasks;
        m_savedKit = g_bLoadCxImageAlphaMasks;
    }
    void TearDown() override
    {
        DDrawMgr_SetSourceColorKey(m_savedKey);
        g_bLoadPngAlphaMasks = m_savedPng;
        g_bLoadCxImageAlphaMasks = m_savedKit;
        DirectSurf_SetCustomImageDecoder(nullptr);
        m_mgr.Term(0);
    }

    // The surface's bytes, rows from the top, 4 per pixel.
    std::vector<uint8_t> Pixels(CDirectSurf& s)
    {
        // Copies width x 4 bytes per row and leaves out what the pitch adds. A failed lock gives
        // an empty vector, which the comparisons then catch.
        std::vector<uint8_t> out;
        unsigned char* p = s.LockBytes(nullptr);
        if (!p)
            return out;
        for (int y = 0; y < s.GetHeight(); ++y)
            out.insert(out.end(), p + (size_t)y * s.GetPitch(),
                       p + (size_t)y * s.GetPitch() + s.GetWidth() * 4);
        s.Unlock();
        return out;
    }

    CDirectDrawMgr m_mgr;
    unsigned long m_savedKey = 0;
    // The starting values matter: if SetUp stops early, TearDown writes these into the switches.
    unsigned char m_savedPng = 0, m_savedKit = 1;
};

// One test picture and what to expect of it; the tolerance is the largest difference allowed in a
// colour channel.
struct Fixture
{
    const char* file;
    int type;
    int tolerance;
    bool pixelAlpha; // the pixels' alpha equals the file's (PNG with the switch on)
    bool maskAlpha;  // the separate mask equals the file's (JPEG 2000)
};

TEST_F(Loaders, EveryFormatMatchesTheReferenceDecoder)
{
    // JPEG gets a tolerance of 2, as decoders may round differently; the other formats must match
    // exactly.
    const Fixture fixtures[] = {
        {"bmp24.bmp", IMAGETYPE_BMP, 0, false, false},
        {"bmp8.bmp", IMAGETYPE_BMP, 0, false, false},
        {"pcx8_even.pcx", IMAGETYPE_PCX, 0, false, false},
        {"pcx24_even.pcx", IMAGETYPE_PCX, 0, false, false},
        {"rgb.png", IMAGETYPE_PNG, 0, false, false},
        {"rgba.png", IMAGETYPE_PNG, 0, true, false},
        {"palette.png", IMAGETYPE_PNG, 0, false, false},
        {"palette_trns.png", IMAGETYPE_PNG, 0, true, false},
        {"interlaced.png", IMAGETYPE_PNG, 0, true, false},
        {"jpeg.jpg", IMAGETYPE_JPG, 2, false, false},
        {"jpeg_progressive.jpg", IMAGETYPE_JPG, 2, false, false},
        {"tga24.tga", IMAGETYPE_TGA, 0, false, false},
        {"tga32.tga", IMAGETYPE_TGA, 0, false, false},
        {"tga24_rle.tga", IMAGETYPE_TGA, 0, false, false},
        {"jp2_rgb.jp2", IMAGETYPE_JP2, 0, false, false},
        {"jp2_rgba.jp2", IMAGETYPE_JP2, 0, false, true},
        {"jp2_grey.jp2", IMAGETYPE_JP2, 0, false, false},
        {"j2k_rgb.j2k", IMAGETYPE_JP2, 0, false, false},
    };
    // With the switch on, the PNG files that carry alpha bring it into their pixels.
    g_bLoadPngAlphaMasks = 1;
    for (const Fixture& f : fixtures)
    {
        SCOPED_TRACE(f.file);
        std::vector<uint8_t> bytes = tvtest::ReadBytes(Kit(f.file));
        ASSERT_FALSE(bytes.empty());
        int w = 0, h = 0;
        std::vector<uint8_t> ref;
        ASSERT_TRUE(reftest::Decode(Kit(f.file), &w, &h, ref));

        COffscreenSurf s;
        ASSERT_TRUE(s.Init(&m_mgr, bytes.data(), f.type, (unsigned long)bytes.size(), 0,
                           DIRECTSURF_NOCOLORKEY));
        ASSERT_EQ(s.GetWidth(), w);
        ASSERT_EQ(s.GetHeight(), h);
        std::vector<uint8_t> px = Pixels(s);
        ASSERT_EQ(px.size(), ref.size());
        int worst = 0;
        for (size_t i = 0; i < px.size(); i += 4)
        {
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(px[i + c] - ref[i + c]));
            // Alpha is 255 unless the entry says otherwise, so the alpha in tga32.tga must not
            // show up here, and that of jp2_rgba.jp2 may appear only in the separate mask.
            ASSERT_EQ(px[i + 3], f.pixelAlpha ? ref[i + 3] : 255) << "pixel " << i / 4;
        }
        EXPECT_LE(worst, f.tolerance);
        if (f.maskAlpha)
        {
            ASSERT_NE(s.GetAlphaMask(), nullptr);
            // The mask holds one byte per pixel in the same row order as the reference, without
            // row padding.
            for (int i = 0; i < w * h; ++i)
                ASSERT_EQ(s.GetAlphaMask()[i], ref[(size_t)i * 4 + 3]) << "mask " << i;
        }
        else
            EXPECT_EQ(s.GetAlphaMask(), nullptr);

        // The same file refills the surface (the refilling JPEG 2000 loader
        // takes 24 bits only); the file form loads it by its extension.
        bool grey = std::strcmp(f.file, "jp2_grey.jp2") == 0;
        EXPECT_EQ(s.Load(&m_mgr, bytes.data(), f.type, (unsigned long)bytes.size(), 0),
                  grey ? 0 : 1);
        COffscreenSurf byName;
        bool known = DirectSurf_ImageTypeFromName(f.file) != 0; // ".j2k" is not in the table
        // A name outside the table makes the load fail, even though the same bytes loaded above
        // when their type was given.
        EXPECT_EQ(byName.Init(&m_mgr, Kit(f.file).c_str(), 0, DIRECTSURF_NOCOLORKEY),
                  known ? 1 : 0);
    }
}

TEST_F(Loaders, PngAlphaFollowsTheSwitch)
{
    std::vector<uint8_t> bytes = tvtest::ReadBytes(Kit("rgba.png"));
    // The kit's own decoding supplies the alpha values that the surface is checked against.
    CVekPicture pic(bytes.data(), bytes.size(), VEKPIC_FORMAT_PNG);
    ASSERT_TRUE(pic.AlphaIsValid());
    DDrawMgr_SetSourceColorKey(0xFF00FF00);

    g_bLoadPngAlphaMasks = 0;
    RecordingSurf off;
    ASSERT_TRUE(
        off.InitPng(&m_mgr, bytes.data(), bytes.size(), DDSCAPS_OFFSCREENPLAIN | 0x4000, 0));
    // With the switch off the flags go through unchanged, 0x4000 included.
    EXPECT_EQ(off.m_dwCreateCaps, (unsigned long)DDSCAPS_OFFSCREENPLAIN | 0x4000);
    std::vector<uint8_t> px = Pixels(off);
    for (size_t i = 3; i < px.size(); i += 4)
        ASSERT_EQ(px[i], 255); // no magenta in the picture: every pixel opaque

    g_bLoadPngAlphaMasks = 1;
    RecordingSurf on;
    ASSERT_TRUE(on.InitPng(&m_mgr, bytes.data(), bytes.size(), DDSCAPS_OFFSCREENPLAIN | 0x4000, 0));
    // When the file's alpha is used, system memory (0x800) replaces video memory (0x4000) in the
    // request.
    EXPECT_EQ(on.m_dwCreateCaps, (unsigned long)DDSCAPS_OFFSCREENPLAIN | 0x800);
    px = Pixels(on);
    int w = on.GetWidth(), h = on.GetHeight();
    // The kit counts rows from the bottom and the surface from the top, so surface row y is
    // compared with kit row h - 1 - y.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(px[((size_t)y * w + x) * 4 + 3], pic.AlphaGet(x, h - 1 - y));

    // An opaque PNG gets no system-memory request even with the switch on.
    std::vector<uint8_t> rgb = tvtest::ReadBytes(Kit("rgb.png"));
    RecordingSurf plain;
    ASSERT_TRUE(plain.InitPng(&m_mgr, rgb.data(), rgb.size(), DDSCAPS_OFFSCREENPLAIN, 0));
    EXPECT_EQ(plain.m_dwCreateCaps, (unsigned long)DDSCAPS_OFFSCREENPLAIN);
}

TEST_F(Loaders, KitBitCountsTheLoadersRefuse)
{
    // An 8-bit TGA stays 8 bits in the kit, which the TGA loader refuses.
    std::vector<uint8_t> tga8 = tvtest::ReadBytes(Kit("tga8.tga"));
    COffscreenSurf s;
    EXPECT_FALSE(s.InitTga(&m_mgr, tga8.data(), tga8.size(), 0));
    // A palette PNG is raised to 24 bits and loads.
    std::vector<uint8_t> pal = tvtest::ReadBytes(Kit("palette.png"));
    EXPECT_TRUE(s.InitPng(&m_mgr, pal.data(), pal.size(), 0, 0));
    // A grey JPEG 2000 loads through its own palette when created, but the
    // refilling loader takes 24 bits only.
    std::vector<uint8_t> grey = tvtest::ReadBytes(Kit("jp2_grey.jp2"));
    COffscreenSurf g;
    ASSERT_TRUE(g.InitJp2(&m_mgr, grey.data(), grey.size(), 0));
    EXPECT_FALSE(g.LoadJp2(&m_mgr, grey.data(), grey.size()));
    // Garbage and cut-off files fail through every kit loader.
    std::vector<uint8_t> jpg = tvtest::ReadBytes(Kit("jpeg.jpg"));
    // Ten bytes end inside the JPEG's headers. The next two calls pass a whole JPEG to loaders for
    // other formats, which must not accept it.
    EXPECT_FALSE(s.InitJpg(&m_mgr, jpg.data(), 10, 0, 0));
    EXPECT_FALSE(s.InitPng(&m_mgr, jpg.data(), jpg.size(), 0, 0));
    EXPECT_FALSE(s.InitJp2(&m_mgr, jpg.data(), jpg.size(), 0));
    // A TGA header alone takes 18 bytes, so 12 cannot be enough.
    EXPECT_FALSE(s.InitTga(&m_mgr, jpg.data(), 12, 0));
}

TEST_F(Loaders, RefillingNeedsTheSameSize)
{
    std::vector<uint8_t> png = tvtest::ReadBytes(Kit("rgb.png"));
    // A refilling loader writes into the surface as it stands and does not resize it, so the
    // picture's width and height must both match.
    COffscreenSurf s;
    ASSERT_TRUE(s.Init(&m_mgr, 5, 5, 0, 0));
    EXPECT_FALSE(s.LoadPng(&m_mgr, png.data(), png.size(), 0)); // 13 x 7 into 5 x 5
    std::vector<uint8_t> bmp = tvtest::ReadBytes(Kit("bmp24.bmp"));
    EXPECT_FALSE(DirectSurf_LoadBmp(&s, &m_mgr, bmp.data(), bmp.size()));
    std::vector<uint8_t> pcx = tvtest::ReadBytes(Kit("pcx24.pcx"));
    EXPECT_FALSE(s.LoadPcx(&m_mgr, pcx.data(), pcx.size()));
    Bytes pid = Pid(0x80, 8, 2, {0xD0, 0x01});
    EXPECT_FALSE(s.LoadPid(&m_mgr, pid.data(), pid.size(), 0));
    // The same bytes that failed on 5 x 5 load once the surface is 8 x 2, so the size was the
    // reason for the refusal.
    COffscreenSurf s8;
    ASSERT_TRUE(s8.Init(&m_mgr, 8, 2, 0, 0));
    EXPECT_TRUE(s8.LoadPid(&m_mgr, pid.data(), pid.size(), 0));
    COffscreenSurf s13;
    ASSERT_TRUE(s13.Init(&m_mgr, 13, 7, 0, 0));
    EXPECT_TRUE(s13.LoadPng(&m_mgr, png.data(), png.size(), 0));
    EXPECT_TRUE(DirectSurf_LoadBmp(&s13, &m_mgr, bmp.data(), bmp.size()));
    // No length is passed in this form, so the caller must hand over a complete file.
    EXPECT_TRUE(s13.LoadBmp(&m_mgr, bmp.data()));
}

TEST_F(Loaders, PcxOfThreePixelsDropsThePadByte)
{
    Bytes f = ThreeByTwoPcx();
    COffscreenSurf s;
    ASSERT_TRUE(s.InitPcx(&m_mgr, f.data(), f.size(), 0));
    // Entry i is (i, 255 - i, i / 2), alpha 255.
    std::vector<uint8_t> expect = {7, 248, 3, 255, 7, 248, 3, 255, 7, 248, 3, 255,
                                   7, 248, 3, 255, 1, 254, 0, 255, 2, 253, 1, 255};
    EXPECT_EQ(Pixels(s), expect);
    // Cut before the last line is full: the load fails.
    EXPECT_FALSE(s.InitPcx(&m_mgr, f.data(), 128 + 3, 0));
}

TEST_F(Loaders, PidFlagsKeyAndWidth)
{
    Bytes runs = {0xD0, 0x05}; // 16 pixels of index 5
    COffscreenSurf s;
    // The run gives exactly 6 x 2 = 12 pixels, so the data is complete and only the width, not a
    // multiple of 4, is refused.
    Bytes six = Pid(0x80, 6, 2, {0xCC, 0x05});
    EXPECT_FALSE(s.InitPid(&m_mgr, six.data(), six.size(), 0, 0xFF00FF00));
    // 0x80 says that a palette follows and 0x01 that the picture is keyed. Only with 0x01 does the
    // key passed to InitPid end up on the surface.
    Bytes keyed = Pid(0x81, 8, 2, runs);
    ASSERT_TRUE(s.InitPid(&m_mgr, keyed.data(), keyed.size(), 0, 0xFF00FF00));
    EXPECT_EQ(s.GetSrcColorKey(), 0xFF00FF00ul);
    EXPECT_TRUE(s.IsTransparent());
    std::vector<uint8_t> px = Pixels(s);
    ASSERT_EQ(px.size(), 64u);
    EXPECT_EQ(px[0], 5); // entry i = (i, 2i, 255 - i)
    EXPECT_EQ(px[1], 10);
    EXPECT_EQ(px[2], 250);
    // The surface is keyed, but the alpha byte stays 255: pixel alpha follows the global key,
    // which is 0 here.
    EXPECT_EQ(px[3], 255);

    COffscreenSurf plain;
    Bytes unkeyed = Pid(0x80, 8, 2, runs);
    ASSERT_TRUE(plain.InitPid(&m_mgr, unkeyed.data(), unkeyed.size(), 0, 0xFF00FF00));
    EXPECT_FALSE(plain.IsTransparent());
    // The dispatcher by code does not set the key on a PID either.
    COffscreenSurf dispatched;
    ASSERT_TRUE(
        dispatched.Init(&m_mgr, unkeyed.data(), IMAGETYPE_PID, unkeyed.size(), 0, 0xFF00FF00));
    EXPECT_FALSE(dispatched.IsTransparent());

    // Flag 0x04: system memory requested and video memory dropped, also with 0x02.
    for (uint32_t flags : {0x84u, 0x86u})
    {
        RecordingSurf r;
        Bytes f = Pid(flags, 8, 2, runs);
        ASSERT_TRUE(r.InitPid(&m_mgr, f.data(), f.size(), 0x4040, 0));
        // 0x4040 loses 0x4000 and gains 0x800, which leaves 0x840; bit 0x40 is untouched. The
        // result is the same for 0x86, so 0x04 wins over 0x02.
        EXPECT_EQ(r.m_dwCreateCaps, 0x840ul) << flags;
    }
    RecordingSurf noSys;
    Bytes f2 = Pid(0x82, 8, 2, runs);
    ASSERT_TRUE(noSys.InitPid(&m_mgr, f2.data(), f2.size(), 0x840, 0));
    // Flag 0x02 alone takes the system memory request away again: 0x840 becomes 0x40.
    EXPECT_EQ(noSys.m_dwCreateCaps, 0x40ul);

    // Without its own palette a PID needs the manager's conversion colours.
    Bytes bare = Pid(0, 8, 2, runs);
    EXPECT_FALSE(s.InitPid(&m_mgr, bare.data(), bare.size(), 0, 0));
}

TEST_F(Loaders, BmpStrideAndPaletteOntoThirtyTwoBits)
{
    // 24 bits, 3 x 2: the last row of the file becomes the top row.
    Bytes rows(24, 0);
    for (int i = 0; i < 9; ++i)
    {
        rows[i] = (uint8_t)(10 + i);       // bottom row (file first)
        rows[12 + i] = (uint8_t)(100 + i); // top row
    }
    Bytes f = Bmp(3, 2, 24, rows);
    COffscreenSurf s;
    ASSERT_TRUE(s.InitBmp(&m_mgr, f.data(), f.size(), 0));
    std::vector<uint8_t> px = Pixels(s);
    // File pixels are blue, green, red, so 100 101 102 is stored as 102 101 100, followed by an
    // opaque alpha.
    std::vector<uint8_t> expect = {102, 101, 100, 255, 105, 104, 103, 255, 108, 107, 106, 255,
                                   12,  11,  10,  255, 15,  14,  13,  255, 18,  17,  16,  255};
    EXPECT_EQ(px, expect);

    // 8 bits: entry (blue 0x10, green 0x20, red 0x30) shows as 30 20 10 FF.
    Bytes table(1024, 0);
    // Entry 5 starts at byte 5 x 4 = 20 of the table.
    table[20] = 0x10;
    table[21] = 0x20;
    table[22] = 0x30;
    Bytes f8 = Bmp(1, 1, 8, {5, 0, 0, 0}, table);
    // The surface already holds the 3 x 2 picture; loading again replaces it with one of 1 x 1.
    ASSERT_TRUE(s.InitBmp(&m_mgr, f8.data(), f8.size(), 0));
    EXPECT_EQ(Pixels(s), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0xFF}));

    Bytes bad = f;
    Put16(bad, 28, 32);
    EXPECT_FALSE(s.InitBmp(&m_mgr, bad.data(), bad.size(), 0));
    // Three bytes of final padding may be missing, but five cut into the last pixel: 19 bytes are
    // left where 21 are needed.
    EXPECT_FALSE(s.InitBmp(&m_mgr, f.data(), f.size() - 5, 0));
}

TEST_F(Loaders, KeyColouredPixelsBecomeTransparent)
{
    // A 24-bit BMP with one magenta pixel and one (255, 0, 254).
    Bytes rows = {0xFF, 0x00, 0xFF, 0xFE, 0x00, 0xFF, 0, 0};
    Bytes f = Bmp(2, 1, 24, rows);
    // The key has to be set before the load, because the alpha bytes are written during conversion
    // and not worked out when drawing.
    DDrawMgr_SetSourceColorKey(0xFF00FF00);
    COffscreenSurf s;
    ASSERT_TRUE(s.InitBmp(&m_mgr, f.data(), f.size(), 0));
    // Only the exact key colour gets alpha 0; blue 0xFE against 0xFF is enough to stay opaque.
    EXPECT_EQ(Pixels(s), (std::vector<uint8_t>{0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFE, 0xFF}));
}

// Accepts data that starts with 'Y' and makes a 4 x 2 picture with known colours and alpha, so the
// path from a registered decoder to the surface can be followed without a real format.
class ScriptDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    ScriptDecoder()
    {
        m_dwType = 0x564B4D;
        std::memcpy(m_szExtension, ".VKM", 5);
    }
    bool Decode(CVekPicture& image, unsigned char* data, unsigned int len) override
    {
        if (len < 1 || data[0] != 'Y' || !image.Init(4, 2, 24, 8) || !image.AlphaCreate())
            return false;
        for (int x = 0; x < 4; ++x)
        {
            // Row 1 is the top one because kit rows count from the bottom. Red is the low byte of
            // the colour, and alpha runs 0, 60, 120, 180 across the row.
            image.SetPixelColor(x, 1, 0x0000FF); // top row red
            image.AlphaSet(x, 1, (unsigned char)(x * 60));
        }
        return true;
    }
};

TEST_F(Loaders, CustomDecoderAndKitImages)
{
    unsigned char yes[] = {'Y'}, no[] = {'N'};
    COffscreenSurf s;
    // Without a registered decoder the call fails, even for data the decoder would accept.
    EXPECT_FALSE(s.InitCustom(&m_mgr, yes, 1, 0)); // nothing registered
    ScriptDecoder dec;
    DirectSurf_SetCustomImageDecoder(&dec);
    EXPECT_FALSE(s.InitCustom(&m_mgr, no, 1, 0));
    ASSERT_TRUE(s.InitCustom(&m_mgr, yes, 1, 0));
    std::vector<uint8_t> px = Pixels(s);
    EXPECT_EQ(px[0], 0xFF);
    EXPECT_EQ(px[3], 0); // alpha always into the pixels
    EXPECT_EQ(px[7], 60);
    // Byte 16 starts the second surface row, whose alpha the decoder never set; it must come out
    // opaque.
    EXPECT_EQ(px[16 + 3], 255);

    // Type 10: a kit image handed over; its alpha follows the switch.
    CVekPicture pic;
    // Calls the decoder directly to get a kit image owned by the test.
    ASSERT_TRUE(dec.Decode(pic, yes, 1));
    g_bLoadCxImageAlphaMasks = 0;
    COffscreenSurf k;
    // For this type the data pointer is the image object itself, not file bytes, hence the cast.
    ASSERT_TRUE(
        k.Init(&m_mgr, (unsigned char*)&pic, IMAGETYPE_CXIMAGE, 480, 0, DIRECTSURF_NOCOLORKEY));
    // Byte 7 is the alpha of the second pixel: 255 while the switch is off, and the image's own 60
    // once it is on.
    EXPECT_EQ(Pixels(k)[7], 255);
    g_bLoadCxImageAlphaMasks = 1;
    ASSERT_TRUE(k.InitCxImage(&m_mgr, &pic, 480, 0));
    EXPECT_EQ(Pixels(k)[7], 60);
    EXPECT_TRUE(pic.IsValid()); // still the caller's
    EXPECT_FALSE(k.InitCxImage(&m_mgr, nullptr, 480, 0));

    // The plain surface made from a kit image.
    CDirectSurf plain;
    ASSERT_TRUE(plain.Init(&m_mgr, (void*)&pic));
    EXPECT_EQ(plain.GetWidth(), 4);
    EXPECT_EQ(Pixels(plain)[0], 0xFF);
    CVekPicture eight;
    ASSERT_TRUE(eight.Init(2, 2, 8, 0));
    // An 8-bit kit image is refused by this form of Init, where the 24-bit one was accepted.
    EXPECT_FALSE(plain.Init(&m_mgr, (void*)&eight));
}

TEST_F(Loaders, SaveBmpRefusesThirtyTwoBitSurfaces)
{
    COffscreenSurf s;
    ASSERT_TRUE(s.Init(&m_mgr, 5, 2, 0, 0));
    std::string path = reftest::TempPath("save.bmp");
    // Both the BMP function and the general Save by type must report failure for a 32-bit surface.
    EXPECT_FALSE(s.SaveBmp(path.c_str(), nullptr, 0));
    EXPECT_FALSE(s.Save(path.c_str(), IMAGETYPE_BMP, nullptr, 0));
}

TEST_F(Loaders, FileFormsFailOnMissingOrEmptyFiles)
{
    COffscreenSurf s;
    EXPECT_FALSE(s.InitPng(&m_mgr, "/nonexistent/x.png", 0, 0));
    std::string empty = reftest::TempPath("empty.bmp");
    {
        // Opening for writing and closing at once leaves a file that exists but has no bytes, a
        // different failure from a missing path.
        FILE* f = std::fopen(empty.c_str(), "wb");
        std::fclose(f);
    }
    EXPECT_FALSE(s.InitBmp(&m_mgr, empty.c_str(), 0));
    std::remove(empty.c_str());
    EXPECT_FALSE(s.InitRes(&m_mgr, "anything", 0));
    // A name without an extension gives no image type, so there is no loader to choose.
    EXPECT_FALSE(s.Init(&m_mgr, "noext", 0, DIRECTSURF_NOCOLORKEY));
}

} // namespace
