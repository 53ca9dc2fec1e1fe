/*
 * Checks the decoders that turn PCX, PID and BMP bytes into a DDLoadedImage, the BMP writer, and
 * the lookup from file name to image type. No surface or manager is involved: the files are built
 * in memory, then damaged one field at a time to show what is refused. The PCX and PID tests free
 * each image they decode, while a parsed BMP only points into the caller's bytes, so that buffer
 * has to stay alive as long as the image is used.
 */
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "tests/kel32/libs/DDrawMgr/Loaders/LoaderBytes.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace ldtest;

namespace
{

// Copies the rows as one packed block and ignores nPitch, so it suits the PCX and PID results but
// not a BMP with padded rows.
std::vector<uint8_t> Rows(const DDLoadedImage& img)
{
    size_t row = (size_t)img.nWidth * (size_t)(img.nDepth / 8);
    return std::vector<uint8_t>(img.pRows, img.pRows + row * (size_t)img.nHeight);
}

TEST(DDLoadPcx, EightBitRunsCarryOverAndThePadByteIsDropped)
{
    Bytes f = ThreeByTwoPcx();
    DDLoadedImage img;
    ASSERT_TRUE(DDLoad_DecodePcx(f.data(), f.size(), true, &img));
    EXPECT_EQ(img.nWidth, 3);
    EXPECT_EQ(img.nHeight, 2);
    EXPECT_EQ(img.nDepth, 8);
    EXPECT_EQ(img.nOrder, 1);
    EXPECT_EQ(img.nPitch, 0);
    // Lines are 4 bytes for 3 pixels, so the fourth byte of each must vanish even when a run spans
    // the line end.
    EXPECT_EQ(Rows(img), (std::vector<uint8_t>{7, 7, 7, 7, 1, 2}));
    ASSERT_TRUE(img.bHasPalette);
    EXPECT_EQ(img.aPalette[7].peRed, 7);
    EXPECT_EQ(img.aPalette[7].peGreen, 248);
    EXPECT_EQ(img.aPalette[7].peBlue, 3);
    DDLoadedImage_Free(&img);
}

TEST(DDLoadPcx, TwentyFourBitPlanesBecomeRedGreenBlue)
{
    // 3 x 2, three planes of 4-byte lines. A run of 6 carries from the red
    // line into the green one; a run of 9 carries from line 1 into line 2.
    Bytes f = PcxHeader(3, 2, 3);
    // A byte from 0xC0 up is a run whose low six bits are the count: 0xC6 repeats the next byte 6
    // times and 0xC9 repeats it 9 times. Smaller bytes stand for themselves.
    Bytes runs = {0xC6, 0x10,             // R: 10 10 10 (pad 10), G: 10 10
                  0x21, 0x22,             // G: 21, pad 22
                  0x31, 0x32, 0x33, 0x00, // B
                  0xC9, 0x05,             // line 2: R 5 5 5 pad, G 5 5 5 pad, B 5
                  0x06, 0x07, 0x08};      // B: 6 7, pad 8
    f.insert(f.end(), runs.begin(), runs.end());
    DDLoadedImage img;
    ASSERT_TRUE(DDLoad_DecodePcx(f.data(), f.size(), false, &img));
    EXPECT_EQ(img.nDepth, 24);
    EXPECT_EQ(Rows(img), (std::vector<uint8_t>{0x10, 0x10, 0x31, 0x10, 0x10, 0x32, 0x10, 0x21, 0x33,
                                               5, 5, 5, 5, 5, 6, 5, 5, 7}));
    EXPECT_FALSE(img.bHasPalette);
    DDLoadedImage_Free(&img);
}

TEST(DDLoadPcx, BadFilesFail)
{
    DDLoadedImage img;
    Bytes ok = PcxHeader(4, 4, 1);
    ok.insert(ok.end(), {0xD0, 0x01});
    AppendPcxPalette(ok);
    // The base file has to decode first, so that a failure below comes from the change made to it.
    // Its single run 0xD0 covers the 4 x 4 = 16 pixels.
    ASSERT_TRUE(DDLoad_DecodePcx(ok.data(), ok.size(), true, &img));
    DDLoadedImage_Free(&img);

    struct Case
    {
        const char* name;
        Bytes file;
        bool palette;
    };
    Bytes twoPlanes = ok;
    // Byte 65 of a PCX header holds the number of planes; 1 and 3 are accepted above, 2 is not.
    twoPlanes[65] = 2;
    Bytes cut = PcxHeader(4, 4, 1);
    cut.insert(cut.end(), {0xC8, 0x01, 0x02}); // 9 of 16 pixels
    Bytes shortPalette = PcxHeader(4, 4, 1);
    shortPalette.insert(shortPalette.end(), {0xD0, 0x01});
    // A PCX palette takes 769 bytes at the end of the file, a marker and 256 x 3 colours, so 700
    // bytes cannot hold one.
    shortPalette.insert(shortPalette.end(), 700, 0);
    Bytes huge = PcxHeader(30000, 30000, 1);
    // Read as runs of 63, the 2000 bytes give 63,000 pixels, far short of the 900 million the
    // header claims.
    huge.insert(huge.end(), 2000, 0xFF);
    Bytes inverted = ok;
    Put16(inverted, 4, 10); // minimum x beyond the maximum
    Case cases[] = {
        {"two planes", twoPlanes, true},
        {"cut short", cut, false},
        {"short palette", shortPalette, true},
        {"huge", huge, false},
        {"inverted", inverted, true},
        {"header only", Bytes(ok.begin(), ok.begin() + 100), false},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DDLoad_DecodePcx(c.file.data(), c.file.size(), c.palette, &img)) << c.name;
    EXPECT_FALSE(DDLoad_DecodePcx(nullptr, 0, false, &img));
}

TEST(DDLoadPid, WidthMustBeAMultipleOfFourAndThePaletteMustFit)
{
    DDLoadedImage img;
    Bytes runs = {0xD0, 0x09, 0xC0, 0x33}; // 16 pixels of 9, then unused bytes
    // The run covers more than the 12 pixels needed, so only the width of 6 can make this fail.
    Bytes six = Pid(0x80, 6, 2, runs);
    EXPECT_FALSE(DDLoad_DecodePid(six.data(), six.size(), &img));
    Bytes eight = Pid(0x80, 8, 2, runs);
    ASSERT_TRUE(DDLoad_DecodePid(eight.data(), eight.size(), &img));
    EXPECT_EQ(img.nWidth, 8);
    EXPECT_EQ(img.nHeight, 2);
    EXPECT_EQ(Rows(img), std::vector<uint8_t>(16, 9));
    ASSERT_TRUE(img.bHasPalette);
    // Entry i of the test palette has green 2i, so entry 9 gives 18.
    EXPECT_EQ(img.aPalette[9].peGreen, 18);
    EXPECT_EQ(img.dwPidFlags, 0x80u);
    DDLoadedImage_Free(&img);

    Bytes noPalette = Pid(0, 8, 2, runs);
    ASSERT_TRUE(DDLoad_DecodePid(noPalette.data(), noPalette.size(), &img));
    EXPECT_FALSE(img.bHasPalette);
    DDLoadedImage_Free(&img);

    // A palette flag on a file of 768 bytes or less fails.
    Bytes small = Pid(0, 4, 1, {1, 2, 3, 4});
    // The flag is patched in afterwards, so the header promises a palette that was never appended.
    small[4] = 0x80;
    EXPECT_FALSE(DDLoad_DecodePid(small.data(), small.size(), &img));
    // Run data that ends before the picture is full fails.
    Bytes cut = Pid(0, 8, 8, {0xC5, 0x01});
    // The run gives 5 of the 64 pixels.
    EXPECT_FALSE(DDLoad_DecodePid(cut.data(), cut.size(), &img));
    // The product is 2 to the 60th pixels, which would wrap to 0 in 32 bits and make the picture
    // look empty instead of huge.
    Bytes huge = Pid(0, 0x40000000, 0x40000000, runs);
    EXPECT_FALSE(DDLoad_DecodePid(huge.data(), huge.size(), &img));
    EXPECT_FALSE(DDLoad_DecodePid(eight.data(), 20, &img));
}

TEST(DDLoadBmp, RowStrideAndPalette)
{
    // 24 bits, 3 wide: rows 12 bytes apart (9 of pixels and 3 of padding).
    Bytes rows(24, 0);
    for (int i = 0; i < 9; ++i)
    {
        rows[i] = (uint8_t)(i + 1);
        rows[12 + i] = (uint8_t)(i + 101);
    }
    Bytes f = Bmp(3, 2, 24, rows);
    DDLoadedImage img;
    ASSERT_TRUE(DDLoad_ParseBmp(f.data(), f.size(), &img));
    EXPECT_EQ(img.nPitch, 12);
    EXPECT_EQ(img.nOrder, 2);
    // The rows are not copied: pRows points into the file's bytes just after the 54 bytes of
    // headers.
    EXPECT_EQ(img.pRows, f.data() + 54);
    EXPECT_EQ(img.pRows[12], 101);
    // The last row may go without its padding.
    EXPECT_TRUE(DDLoad_ParseBmp(f.data(), f.size() - 3, &img));
    EXPECT_FALSE(DDLoad_ParseBmp(f.data(), f.size() - 4, &img));

    // 8 bits: the colour table of blue, green, red, reserved at byte 54.
    Bytes table(1024, 0);
    table[5 * 4 + 0] = 0x10;
    table[5 * 4 + 1] = 0x20;
    table[5 * 4 + 2] = 0x30;
    Bytes f8 = Bmp(2, 2, 8, Bytes(8, 5), table);
    ASSERT_TRUE(DDLoad_ParseBmp(f8.data(), f8.size(), &img));
    EXPECT_EQ(img.nDepth, 8);
    // Rows are padded to a multiple of 4 bytes, so 2 pixels of 8 bits take 4.
    EXPECT_EQ(img.nPitch, 4);
    EXPECT_EQ(img.aPalette[5].peRed, 0x30);
    EXPECT_EQ(img.aPalette[5].peGreen, 0x20);
    EXPECT_EQ(img.aPalette[5].peBlue, 0x10);

    // Each case overwrites one header field of the good file: data offset at 10, width at 18,
    // height at 22, bits per pixel at 28. The height 0xFFFFFFFE is -2 as a signed number, and the
    // offset 0xFFFFFFF0 would wrap if row sizes were added to it in 32 bits.
    struct Case
    {
        const char* name;
        size_t at;
        uint32_t value;
        int width; // 2 or 4 bytes
    } cases[] = {
        {"16 bits", 28, 16, 2},
        {"top-down", 22, 0xFFFFFFFE, 4},
        {"zero width", 18, 0, 4},
        {"huge width", 18, 0x7FFFFFFF, 4},
        {"offset past the end", 10, 0xFFFFFFF0, 4},
        {"offset inside the header", 10, 20, 4},
    };
    for (const Case& c : cases)
    {
        Bytes bad = f;
        if (c.width == 2)
            Put16(bad, c.at, c.value);
        else
            Put32(bad, c.at, c.value);
        EXPECT_FALSE(DDLoad_ParseBmp(bad.data(), bad.size(), &img)) << c.name;
    }
    EXPECT_FALSE(DDLoad_ParseBmp(f.data(), 40, &img));
}

// The process id keeps test processes that run at the same time from writing to each other's
// files.
std::string TempFile(const char* tag)
{
    return "/tmp/tv_ddload_" + std::to_string(getpid()) + "_" + tag;
}

TEST(DDLoadBmpWriter, SizesLayoutAndAppend)
{
    // 24 bits, 5 x 2: 58 + 16 x 2 = 90 bytes.
    Bytes px(5 * 3 * 2);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = (uint8_t)(i + 1);
    std::string path = TempFile("a.bmp");
    ASSERT_TRUE(DDLoad_WriteBmp(path.c_str(), px.data(), 5, 2, 15, 24, nullptr, false));
    Bytes b = tvtest::ReadBytes(path);
    ASSERT_EQ(b.size(), 90u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[2], 90);
    EXPECT_EQ(b[10], 58);
    EXPECT_EQ(b[14], 40);
    EXPECT_EQ(b[28], 24);
    // The source counts up from 1 with 15 bytes per row, so its second row starts with 16. The
    // first row follows one padded row later, at 58 + 16 = 74.
    EXPECT_EQ(b[58], 16);     // the bottom row first
    EXPECT_EQ(b[58 + 15], 0); // padding
    EXPECT_EQ(b[74], 1);
    // It reads back through the parser.
    DDLoadedImage img;
    // The writer starts the pixels at 58 and not 54, so the parser must follow the offset at byte
    // 10.
    ASSERT_TRUE(DDLoad_ParseBmp(b.data(), b.size(), &img));
    EXPECT_EQ(img.nWidth, 5);
    EXPECT_EQ(img.nPitch, 16);

    // 8 bits: colour table, pixels at 1078.
    PALETTEENTRY pal[256] = {};
    pal[3] = {0x30, 0x20, 0x10, 0};
    Bytes idx = {3, 3, 3};
    ASSERT_TRUE(DDLoad_WriteBmp(path.c_str(), idx.data(), 3, 1, 3, 8, pal, false));
    b = tvtest::ReadBytes(path);
    ASSERT_EQ(b.size(), 1078u + 4u);
    // Entry 3 lies 12 bytes into the table, written blue first, so red ends up at 14.
    EXPECT_EQ(b[54 + 12], 0x10);
    EXPECT_EQ(b[54 + 14], 0x30);
    EXPECT_EQ(b[1078], 3);

    // Appending writes after what is there; a missing file fails.
    ASSERT_TRUE(DDLoad_WriteBmp(path.c_str(), px.data(), 5, 2, 15, 24, nullptr, true));
    EXPECT_EQ(tvtest::ReadBytes(path).size(), 1082u + 90u);
    std::remove(path.c_str());
    // Appending does not create the file, so it fails once the file has been removed.
    EXPECT_FALSE(DDLoad_WriteBmp(path.c_str(), px.data(), 5, 2, 15, 24, nullptr, true));
    EXPECT_FALSE(DDLoad_WriteBmp("", px.data(), 5, 2, 15, 24, nullptr, false));
    EXPECT_FALSE(DDLoad_WriteBmp(path.c_str(), idx.data(), 3, 1, 3, 8, nullptr, false));
    std::remove(path.c_str());
}

// Serves only to register a type and an extension; its Decode always refuses.
class TestDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    TestDecoder()
    {
        m_dwType = 0x564B4D;
        std::snprintf(m_szExtension, sizeof(m_szExtension), ".VKM");
    }
    bool Decode(CVekPicture&, unsigned char*, unsigned int) override { return false; }
};

TEST(DDLoadNames, ExtensionTable)
{
    // Case does not matter and only the last extension counts: the dot in DIR.X is ignored and
    // x.bmp.txt is unknown. x.jpeg is not in the table, and a null name gives 0.
    struct Case
    {
        const char* name;
        int type;
    } cases[] = {
        {"a.bmp", IMAGETYPE_BMP},
        {"DIR.X/B.PCX", IMAGETYPE_PCX},
        {"x.pid", IMAGETYPE_PID},
        {"x.Png", IMAGETYPE_PNG},
        {"x.jpg", IMAGETYPE_JPG},
        {"x.jp2", IMAGETYPE_JP2},
        {"x.tga", IMAGETYPE_TGA},
        {"x.jpeg", 0},
        {"noext", 0},
        {"x.bmp.txt", 0},
        {"x.vkm", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectSurf_ImageTypeFromName(c.name), c.type) << (c.name ? c.name : "null");

    TestDecoder dec;
    // Registering copies the decoder's type and extension into the globals checked below, and the
    // match ignores case here too.
    DirectSurf_SetCustomImageDecoder(&dec);
    EXPECT_EQ(DirectSurf_ImageTypeFromName("pic.vkm"), IMAGETYPE_CUSTOM);
    EXPECT_EQ(g_nCustomImageType, 0x564B4Du);
    EXPECT_STREQ(g_sCustomImageExtension, ".VKM");
    // The decoder is a local object and the registration is global, so it must be taken back
    // before the test ends.
    DirectSurf_SetCustomImageDecoder(nullptr);
    EXPECT_EQ(DirectSurf_ImageTypeFromName("pic.vkm"), 0);
}

} // namespace
