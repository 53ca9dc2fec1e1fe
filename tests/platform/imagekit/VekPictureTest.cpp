/*
 * Checks a picture class by decoding sample files, comparing them with decodes by independent
 * tools, and running turns, scaling, tone changes and encoders on small pictures built in memory.
 * A table of fixtures feeds the decode tests, which raise each picture to 24 bits before comparing
 * pixels. The geometry tests paint six numbered pixels and read the numbers back in view order, so
 * a misplaced pixel shows as a wrong number. Picture rows run bottom-up while the reference data
 * and expected lists run top-down, hence the recurring height - 1 - y.
 */
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureEncode.h"
#include "tests/platform/imagekit/RefDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// TV_TEST_DATA has to be defined as a string when this is built; the fixtures lie in the data
// directory below it.
std::string Data(const char* name)
{
    return std::string(TV_TEST_DATA) + "/data/" + name;
}

// One sample file and what its decode must show. The format is passed in by hand, since the
// decoder is told what to expect rather than asked to detect it.
struct Fixture
{
    const char* file;
    int format;
    int bpp; // as decoded, before any raise
    // Whether the decoded picture must carry an alpha plane. It is separate from the colour depth:
    // palette_trns.png has one at 8 bits.
    bool alpha;
    int tolerance; // per channel, against the reference decode
};

// Four tests walk this table, so a new row is also cut short, offered as the wrong format and
// decoded under a pixel limit. JPEG rows get a small tolerance because decoders may round the
// transform and colour conversion differently. The lossy JPEG 2000 row is still held to 0, so it
// must match opj_decompress exactly.
const Fixture kFixtures[] = {
    {"rgb.png", VEKPIC_FORMAT_PNG, 24, false, 0},
    {"rgba.png", VEKPIC_FORMAT_PNG, 24, true, 0},
    {"palette.png", VEKPIC_FORMAT_PNG, 8, false, 0},
    {"palette_trns.png", VEKPIC_FORMAT_PNG, 8, true, 0},
    {"grey.png", VEKPIC_FORMAT_PNG, 24, false, 0},
    {"rgba16.png", VEKPIC_FORMAT_PNG, 24, true, 0},
    {"interlaced.png", VEKPIC_FORMAT_PNG, 24, true, 0},
    {"jpeg.jpg", VEKPIC_FORMAT_JPG, 24, false, 2},
    {"jpeg_grey.jpg", VEKPIC_FORMAT_JPG, 24, false, 2},
    {"jpeg_progressive.jpg", VEKPIC_FORMAT_JPG, 24, false, 2},
    {"jpeg_cmyk.jpg", VEKPIC_FORMAT_JPG, 24, false, 3},
    {"jp2_rgb.jp2", VEKPIC_FORMAT_JP2, 24, false, 0},
    {"jp2_rgba.jp2", VEKPIC_FORMAT_JP2, 24, true, 0},
    {"jp2_grey.jp2", VEKPIC_FORMAT_JP2, 8, false, 0},
    {"j2k_rgb.j2k", VEKPIC_FORMAT_JP2, 24, false, 0},
    {"jp2_lossy.jp2", VEKPIC_FORMAT_JP2, 24, false, 0},
    {"tga24.tga", VEKPIC_FORMAT_TGA, 24, false, 0},
    {"tga32.tga", VEKPIC_FORMAT_TGA, 24, true, 0},
    {"tga24_rle.tga", VEKPIC_FORMAT_TGA, 24, false, 0},
    {"tga8.tga", VEKPIC_FORMAT_TGA, 8, false, 0},
    {"pcx8.pcx", VEKPIC_FORMAT_PCX, 8, false, 0},
    {"pcx24.pcx", VEKPIC_FORMAT_PCX, 24, false, 0},
    {"pcx8_even.pcx", VEKPIC_FORMAT_PCX, 8, false, 0},
    {"pcx24_even.pcx", VEKPIC_FORMAT_PCX, 24, false, 0},
};

TEST(VekPictureDecode, MatchesReferenceDecoder)
{
    for (const Fixture& f : kFixtures)
    {
        SCOPED_TRACE(f.file);
        std::vector<uint8_t> bytes = tvtest::ReadBytes(Data(f.file));
        ASSERT_FALSE(bytes.empty());
        CVekPicture pic(bytes.data(), bytes.size(), f.format);
        ASSERT_TRUE(pic.IsValid()) << pic.GetLastError();
        // Depth is checked before IncreaseBpp below, which would make every picture 24 bits and
        // hide a palette decoded wrongly.
        EXPECT_EQ(pic.GetBpp(), f.bpp);
        EXPECT_EQ(pic.AlphaIsValid(), f.alpha);
        EXPECT_EQ(pic.GetType(), (unsigned long)f.format);
        // The bytes past each row's pixels are zero, as decoded.
        const size_t used = (size_t)pic.GetWidth() * (size_t)(pic.GetBpp() / 8);
        // Rows are padded to a multiple of four bytes. A 24-bit row 5 pixels wide uses 15 bytes of
        // 16, so byte 15 must be zero. Counting first gives one failure per file instead of one
        // per byte.
        int dirty = 0;
        for (int y = 0; y < pic.GetHeight(); ++y)
            for (size_t b = used; b < (size_t)pic.GetEffWidth(); ++b)
                dirty += pic.GetBits(y)[b] != 0;
        EXPECT_EQ(dirty, 0);

        int w = 0, h = 0;
        std::vector<uint8_t> ref;
        // A missing tool fails the test rather than skipping it. Decode has also checked that ref
        // holds exactly w * h * 4 bytes, so once the two size checks below pass, the pixel loop
        // stays inside both buffers.
        ASSERT_TRUE(reftest::Decode(Data(f.file), &w, &h, ref)) << "reference tool failed";
        ASSERT_EQ(pic.GetWidth(), w);
        ASSERT_EQ(pic.GetHeight(), h);
        ASSERT_TRUE(pic.IncreaseBpp(24));
        // Rounds the row up to four bytes: for w = 5, 15 + 3 = 18, and clearing the low two bits
        // gives 16.
        EXPECT_EQ(pic.GetEffWidth(), (w * 3 + 3) & ~3);

        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint8_t* r = &ref[((size_t)y * w + x) * 4];
                const uint8_t* p = pic.GetBits(h - 1 - y) + x * 3; // bottom-up, blue first
                // The picture stores blue, green, red and the reference red, green, blue, so index
                // 2 is paired with 0.
                int d[3] = {std::abs(p[2] - r[0]), std::abs(p[1] - r[1]), std::abs(p[0] - r[2])};
                for (int c : d)
                    worst = std::max(worst, c);
                // Alpha is compared exactly, even where colour has a tolerance. For the other rows
                // the reference's fourth byte is ignored.
                if (f.alpha)
                {
                    EXPECT_EQ(pic.AlphaGet(x, h - 1 - y), r[3]) << x << "," << y;
                }
            }
        EXPECT_LE(worst, f.tolerance);
    }
}

// Damaged, mislabelled and empty input must give an invalid picture with an error text, for each
// format.
TEST(VekPictureDecode, TruncatedAndGarbageFailCleanly)
{
    for (const Fixture& f : kFixtures)
    {
        SCOPED_TRACE(f.file);
        std::vector<uint8_t> bytes = tvtest::ReadBytes(Data(f.file));
        // Cut inside the header and inside the pixel data. JPEG decoders
        // pad a cut-off scan, so only the header cut must fail for them.
        for (size_t cut : {(size_t)10, bytes.size() / 3})
        {
            CVekPicture pic(bytes.data(), cut, f.format);
            if (cut == 10 || f.format != VEKPIC_FORMAT_JPG)
            {
                EXPECT_FALSE(pic.IsValid()) << cut;
            }
            // A JPEG cut in its scan may still count as valid, so the error text is only required
            // when the decode did fail.
            if (!pic.IsValid())
            {
                EXPECT_STRNE(pic.GetLastError(), "");
            }
        }
        // The wrong format never decodes.
        int other = f.format == VEKPIC_FORMAT_PNG ? VEKPIC_FORMAT_JPG : VEKPIC_FORMAT_PNG;
        // PNG files are offered as JPEG and all others as PNG, so the format argument must be
        // obeyed and not replaced by detection.
        EXPECT_FALSE(CVekPicture(bytes.data(), bytes.size(), other).IsValid());
    }
    // A wrong chunk checksum fails (only fuzz builds let it through).
    std::vector<uint8_t> png = tvtest::ReadBytes(Data("rgb.png"));
    ASSERT_GT(png.size(), 33u);
    // The signature takes 8 bytes, the chunk length and type 4 each and the IHDR data 13, so the
    // checksum starts at 8 + 8 + 13 = 29. It ends at byte 32, which the size check above
    // guarantees is there.
    png[29] ^= 0xFF; // IHDR's checksum
    EXPECT_FALSE(CVekPicture(png.data(), png.size(), VEKPIC_FORMAT_PNG).IsValid());
    std::vector<uint8_t> junk(300, 0xC7);
    // Runs from the unknown format to one past PCX, so values that name no format are tried too. A
    // format numbered after PCX would need this bound moved.
    for (int fmt = VEKPIC_FORMAT_UNKNOWN; fmt <= VEKPIC_FORMAT_PCX + 1; ++fmt)
    {
        EXPECT_FALSE(CVekPicture(junk.data(), junk.size(), fmt).IsValid()) << fmt;
        EXPECT_FALSE(CVekPicture(nullptr, 0, fmt).IsValid()) << fmt;
    }
}

// The shape read from the header alone must agree with a full decode, so a caller can rely on size
// and alpha before decoding anything.
TEST(VekPictureDecode, PngShapeFromTheHeaderIsWhatTheDecodeGives)
{
    for (const Fixture& f : kFixtures)
    {
        if (f.format != VEKPIC_FORMAT_PNG)
            continue;
        SCOPED_TRACE(f.file);
        std::vector<uint8_t> bytes = tvtest::ReadBytes(Data(f.file));
        CVekPicture pic(bytes.data(), bytes.size(), VEKPIC_FORMAT_PNG);
        ASSERT_TRUE(pic.IsValid());
        // The raise must keep the alpha plane: palette_trns.png starts at 8 bits and its alpha is
        // compared after this step.
        ASSERT_TRUE(pic.IncreaseBpp(24));
        VekPngShape shape;
        ASSERT_TRUE(VekPicture_ReadPngShape(bytes.data(), bytes.size(), shape));
        EXPECT_EQ(pic.GetWidth(), shape.width);
        EXPECT_EQ(pic.GetHeight(), shape.height);
        EXPECT_EQ(pic.AlphaIsValid(), shape.alpha);
        EXPECT_TRUE(shape.intact);
        // Not intact: a byte after IEND, a cut in the pixel data, a wrong
        // checksum in the last IDAT (the header still reads for each).
        std::vector<uint8_t> longer = bytes;
        longer.push_back(0);
        std::vector<uint8_t> flipped = bytes;
        // IEND fills the last 12 bytes and the chunk before it ends in a 4-byte checksum, so size
        // - 20 falls in that chunk's last four data bytes. Changing it makes the stored checksum
        // wrong.
        flipped[flipped.size() - 20] ^= 0x5A;
        for (const std::vector<uint8_t>& bad :
             {longer, std::vector<uint8_t>(bytes.begin(), bytes.end() - bytes.size() / 3), flipped})
        {
            ASSERT_TRUE(VekPicture_ReadPngShape(bad.data(), bad.size(), shape));
            EXPECT_FALSE(shape.intact);
        }
        // No header: refused.
        EXPECT_FALSE(VekPicture_ReadPngShape(bytes.data(), 20, shape));
        // Twenty bytes already include the width field, and shape still holds values from the
        // calls above, so zero proves that a refusal clears the result.
        EXPECT_EQ(0, shape.width);
    }
    std::vector<uint8_t> jpg = tvtest::ReadBytes(Data("jpeg.jpg"));
    VekPngShape shape;
    EXPECT_FALSE(VekPicture_ReadPngShape(jpg.data(), jpg.size(), shape));
    EXPECT_FALSE(VekPicture_ReadPngShape(nullptr, 0, shape));
}

TEST(VekPictureDecode, HugeDimensionsAreRefused)
{
    // TGA 65535 x 65535 true colour with a few bytes of data.
    std::vector<uint8_t> tga(40, 0);
    // Type 2 is uncompressed true colour. Width and height are the little-endian pairs at 12 and
    // 14, and byte 16 is the depth.
    tga[2] = 2;
    tga[12] = tga[13] = tga[14] = tga[15] = 0xFF;
    tga[16] = 24;
    CVekPicture a(tga.data(), tga.size(), VEKPIC_FORMAT_TGA);
    EXPECT_FALSE(a.IsValid());

    // PCX whose maximum is far beyond the minimum.
    std::vector<uint8_t> pcx(128 + 800, 0);
    pcx[0] = 0x0A;
    pcx[2] = 1;
    pcx[3] = 8;
    // The maxima are little-endian 0x7FFF and the minima stay 0, which claims 32768 x 32768 pixels
    // from under a kilobyte of input.
    pcx[8] = 0xFF;
    pcx[9] = 0x7F;
    pcx[10] = 0xFF;
    pcx[11] = 0x7F;
    pcx[65] = 1;
    pcx[66] = 0xFF;
    pcx[67] = 0xFF;
    EXPECT_FALSE(CVekPicture(pcx.data(), pcx.size(), VEKPIC_FORMAT_PCX).IsValid());

    // PNG whose header claims 100000 x 1: patch a valid file's width.
    std::vector<uint8_t> png = tvtest::ReadBytes(Data("rgb.png"));
    ASSERT_GT(png.size(), 33u);
    // The width is big-endian at offset 16: 00 01 86 A0 is 100000.
    png[16] = 0;
    png[17] = 0x01;
    png[18] = 0x86;
    png[19] = 0xA0;
    EXPECT_FALSE(CVekPicture(png.data(), png.size(), VEKPIC_FORMAT_PNG).IsValid());

    // A caller's pixel limit refuses a picture from its header; every format
    // passes at exactly its size.
    for (const Fixture& f : kFixtures)
    {
        std::vector<uint8_t> bytes = tvtest::ReadBytes(Data(f.file));
        CVekPicture full(bytes.data(), bytes.size(), f.format);
        ASSERT_TRUE(full.IsValid()) << f.file;
        const int64_t n = (int64_t)full.GetWidth() * full.GetHeight();
        // The same object is used after a refusal, so a failed Decode must leave it able to take
        // the next picture.
        CVekPicture p;
        EXPECT_FALSE(p.Decode(bytes.data(), bytes.size(), f.format, n - 1)) << f.file;
        EXPECT_TRUE(p.Decode(bytes.data(), bytes.size(), f.format, n)) << f.file;
    }

    CVekPicture big;
    EXPECT_FALSE(big.Init(VEKPIC_MAX_DIMENSION + 1, 1, 24, 0));
    // Both sides at the maximum are refused together, so the total size is limited as well as each
    // side.
    EXPECT_FALSE(big.Init(VEKPIC_MAX_DIMENSION, VEKPIC_MAX_DIMENSION, 24, 0));
    EXPECT_FALSE(big.Init(0, 5, 24, 0));
    // Depth 32 is refused because alpha lives in its own plane, not in a fourth colour byte.
    EXPECT_FALSE(big.Init(5, 5, 32, 0));
}

TEST(VekPictureRuns, CarryOverLinesAndStopWhenFull)
{
    // C5 07 on a 3-pixel 8-bit PCX (4-byte lines): the whole first line and
    // the first pixel of the second.
    const unsigned char src[] = {0xC5, 0x07, 0x01, 0x02, 0x03, 0xC0, 0x09, 0xC2, 0x05, 0xEE};
    // Two 4-byte lines, filled as one stretch: C5 07 writes five sevens, four in the first line
    // and one in the second, then 1, 2 and 3 complete it.
    unsigned char out[8];
    size_t used = 0;
    ASSERT_TRUE(VekPicture_DecodePcxRuns(src, sizeof(src), out, sizeof(out), &used));
    const unsigned char expect[8] = {7, 7, 7, 7, 7, 1, 2, 3};
    EXPECT_EQ(0, std::memcmp(out, expect, 8));
    EXPECT_EQ(used, 5u); // bytes after the last line are not read

    // A zero count writes nothing; a run longer than what is left is cut.
    unsigned char out2[3];
    // C0 is a run of zero, so its 09 is consumed without output. FF asks for 63 fives, of which
    // three fit.
    const unsigned char src2[] = {0xC0, 0x09, 0xFF, 0x05};
    ASSERT_TRUE(VekPicture_DecodePcxRuns(src2, sizeof(src2), out2, sizeof(out2), &used));
    EXPECT_EQ(out2[0], 5);
    EXPECT_EQ(out2[2], 5);

    // Input that ends first fails and leaves zeros behind.
    unsigned char out3[6];
    // Prefilled with AA so the zeros checked below must have been written by the decoder. C3
    // announces a run of three but its value byte is absent.
    std::memset(out3, 0xAA, sizeof(out3));
    const unsigned char src3[] = {0x01, 0xC3};
    EXPECT_FALSE(VekPicture_DecodePcxRuns(src3, sizeof(src3), out3, sizeof(out3), &used));
    EXPECT_EQ(out3[0], 1);
    EXPECT_EQ(out3[1], 0);
    EXPECT_EQ(out3[5], 0);
}

// A 3 x 2 picture (rows from the top: A B C / D E F) with distinct colours and alpha.
void MakeSmall(CVekPicture& pic)
{
    // A fatal assertion returns only from this helper, not from the test that called it.
    ASSERT_TRUE(pic.Init(3, 2, 24, 0));
    ASSERT_TRUE(pic.AlphaCreate());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            int id = y * 3 + x + 1; // top-down numbering
            // Each id is stored three ways: red is id * 10, green is id and alpha is id * 40. For
            // id 6 that gives 60, 6 and 240, so all fit in a byte.
            pic.SetPixelColor(x, 1 - y, (uint32_t)(id * 10) | (uint32_t)id << 8 | 0x7F0000u);
            pic.AlphaSet(x, 1 - y, (unsigned char)(id * 40));
        }
}

// Top-down id of the pixel at view position (x, y).
int Id(const CVekPicture& pic, int x, int y)
{
    // Green gives the id; red and alpha must then agree with it, which catches an operation that
    // moves the colours but leaves the alpha plane behind.
    uint32_t c = pic.GetPixelColor(x, pic.GetHeight() - 1 - y);
    int id = (int)((c >> 8) & 0xFF);
    EXPECT_EQ((int)(c & 0xFF), id * 10);
    EXPECT_EQ(pic.AlphaGet(x, pic.GetHeight() - 1 - y), id * 40);
    return id;
}

// Reads the ids row by row from the top, so an unturned small picture gives 1 to 6 in order.
std::vector<int> Ids(const CVekPicture& pic)
{
    std::vector<int> v;
    for (int y = 0; y < pic.GetHeight(); ++y)
        for (int x = 0; x < pic.GetWidth(); ++x)
            v.push_back(Id(pic, x, y));
    return v;
}

TEST(VekPictureGeometry, FlipsAndRightAngleTurns)
{
    // w, h and ids describe the picture after the operation. Turning 1 2 3 / 4 5 6 right makes the
    // left column, read upwards, the top row: 4 1, then 5 2, then 6 3.
    struct Case
    {
        const char* name;
        bool (CVekPicture::*op)();
        int w, h;
        std::vector<int> ids;
    } cases[] = {
        {"flip", &CVekPicture::Flip, 3, 2, {4, 5, 6, 1, 2, 3}},
        {"mirror", &CVekPicture::Mirror, 3, 2, {3, 2, 1, 6, 5, 4}},
        {"right", &CVekPicture::RotateRight, 2, 3, {4, 1, 5, 2, 6, 3}},
        {"left", &CVekPicture::RotateLeft, 2, 3, {3, 6, 2, 5, 1, 4}},
        {"180", &CVekPicture::Rotate180, 3, 2, {6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVekPicture pic;
        MakeSmall(pic);
        ASSERT_TRUE((pic.*c.op)());
        ASSERT_EQ(pic.GetWidth(), c.w);
        ASSERT_EQ(pic.GetHeight(), c.h);
        EXPECT_EQ(Ids(pic), c.ids);
    }
}

// Positive angles turn counter-clockwise, so 90 equals RotateLeft. Right angles must move pixels
// exactly whatever the filter or overflow mode, and angles beyond a full turn must wrap.
TEST(VekPictureGeometry, GeneralRotationOfRightAnglesMatchesTheTurns)
{
    for (float angle : {90.0f, -90.0f, 180.0f, 450.0f})
    {
        SCOPED_TRACE(angle);
        CVekPicture a, b;
        MakeSmall(a);
        MakeSmall(b);
        ASSERT_TRUE(a.Rotate(angle, VEKPIC_IM_BILINEAR, VEKPIC_OM_TRANSPARENT, 0, false, false));
        ASSERT_TRUE(b.Rotate(angle, VEKPIC_IM_NEAREST_NEIGHBOUR, VEKPIC_OM_COLOR, 0, true, false));
        // Brings -90 to 270, which is one turn right. 450 is left as it is and matched by name
        // below, as 360 + 90.
        float q = angle < 0 ? angle + 360 : angle;
        CVekPicture c;
        MakeSmall(c);
        if (q == 90.0f || q == 450.0f)
            c.RotateLeft();
        else if (q == 270.0f)
            c.RotateRight();
        else
            c.Rotate180();
        EXPECT_EQ(Ids(a), Ids(c));
        EXPECT_EQ(Ids(b), Ids(c));
    }
}

TEST(VekPictureGeometry, RotationKeepsOrGrowsTheSizeAndFillsOverflow)
{
    CVekPicture pic;
    ASSERT_TRUE(pic.Init(20, 10, 24, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            pic.SetPixelColor(x, y, 0x00FF00);
    CVekPicture kept;
    ASSERT_TRUE(kept.Copy(pic));
    // The last argument keeps the original size, so the turned picture is cropped and its
    // uncovered corners take the fill colour, red here because the low byte is red.
    ASSERT_TRUE(kept.Rotate(45.0f, VEKPIC_IM_BILINEAR, VEKPIC_OM_COLOR, 0x0000FF, true, true));
    EXPECT_EQ(kept.GetWidth(), 20);
    EXPECT_EQ(kept.GetHeight(), 10);
    EXPECT_EQ(kept.GetPixelColor(0, 9), 0x0000FFu);  // top-left corner: the replacement colour
    EXPECT_EQ(kept.GetPixelColor(10, 5), 0x00FF00u); // centre: the picture

    // The size a turn will give, known before it runs.
    int w = 0, h = 0;
    // RotatedSize must predict what Rotate gives: the same 45 degree turn is run below and must
    // also come out at 21 x 21. With the size kept, the width stays 20 at any angle.
    ASSERT_TRUE(pic.RotatedSize(45.0f, true, false, w, h));
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 21);
    ASSERT_TRUE(pic.RotatedSize(90.0f, true, false, w, h));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 20);
    ASSERT_TRUE(pic.RotatedSize(30.0f, true, true, w, h));
    EXPECT_EQ(w, 20);

    // Nothing sets alpha values here, yet the centre must read 255 afterwards, so a new alpha
    // plane has to start opaque.
    ASSERT_TRUE(pic.AlphaCreate());
    ASSERT_TRUE(pic.Rotate(45.0f, VEKPIC_IM_BICUBIC, VEKPIC_OM_TRANSPARENT, 0, true, false));
    EXPECT_EQ(pic.GetWidth(), 21); // round(20 cos 45 + 10 sin 45)
    EXPECT_EQ(pic.GetHeight(), 21);
    EXPECT_EQ(pic.AlphaGet(0, 0), 0);
    EXPECT_EQ(pic.AlphaGet(10, 10), 255);
    EXPECT_EQ(pic.GetPixelColor(10, 10), 0x00FF00u);

    // Wrapping and repeating never use the fill colour.
    for (int om : {VEKPIC_OM_WRAP, VEKPIC_OM_REPEAT, VEKPIC_OM_MIRROR})
    {
        CVekPicture p;
        ASSERT_TRUE(p.Init(8, 8, 24, 0));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                p.SetPixelColor(x, y, 0x336699);
        // The picture is one flat colour and the fill is white, so a single pixel taken from the
        // fill, most likely in the grown corners, would show.
        ASSERT_TRUE(p.Rotate(30.0f, VEKPIC_IM_NEAREST_NEIGHBOUR, om, 0xFFFFFF, true, false));
        for (int y = 0; y < p.GetHeight(); ++y)
            for (int x = 0; x < p.GetWidth(); ++x)
                ASSERT_EQ(p.GetPixelColor(x, y), 0x336699u) << om;
    }
}

TEST(VekPictureGeometry, Resample)
{
    CVekPicture pic;
    MakeSmall(pic);
    // Nearest neighbour doubling repeats every pixel twice each way.
    ASSERT_TRUE(pic.Resample(6, 4, VEKPIC_IM_NEAREST_NEIGHBOUR, VEKPIC_OM_REPEAT, true));
    ASSERT_EQ(pic.GetWidth(), 6);
    ASSERT_EQ(pic.GetHeight(), 4);
    // Ids also checks alpha, so the plane must be scaled along with the colours.
    EXPECT_EQ(Ids(pic), (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3,
                                          4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6}));

    // The same size with any filter keeps a flat picture flat.
    for (int im = VEKPIC_IM_NEAREST_NEIGHBOUR; im <= VEKPIC_IM_CATROM; ++im)
    {
        CVekPicture flat;
        ASSERT_TRUE(flat.Init(7, 5, 24, 0));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                flat.SetPixelColor(x, y, 0x405080);
        // Columns grow from 7 to 11 while rows shrink from 5 to 3, so one call covers both
        // directions. Filter weights that did not add up to one, at the edges above all, would
        // shift the colour.
        ASSERT_TRUE(flat.Resample(11, 3, im, VEKPIC_OM_REPEAT, false)) << im;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(flat.GetPixelColor(x, y), 0x405080u) << "filter " << im;
    }

    // Averaging a 4 x 4 picture of two halves down to 1 x 1 gives their mean.
    CVekPicture halves;
    ASSERT_TRUE(halves.Init(4, 4, 24, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            halves.SetPixelColor(x, y, x < 2 ? 0 : 200);
    // Eight pixels of 0 and eight of 200 average to 100; the value sits in the low byte, so only
    // red is read.
    ASSERT_TRUE(halves.Resample(1, 1, VEKPIC_IM_BOX, VEKPIC_OM_REPEAT, false));
    EXPECT_EQ(halves.GetPixelColor(0, 0) & 0xFF, 100u);

    EXPECT_FALSE(pic.Resample(0, 4, VEKPIC_IM_BILINEAR, VEKPIC_OM_REPEAT, true));
    EXPECT_FALSE(
        pic.Resample(VEKPIC_MAX_DIMENSION + 1, 4, VEKPIC_IM_BILINEAR, VEKPIC_OM_REPEAT, true));
}

TEST(VekPictureTone, LightAndGammaFollowTheirFormulas)
{
    CVekPicture pic;
    // One pixel for each level from 0 to 255 with red, green and blue equal, so reading one byte
    // tests the whole curve. Alpha is a constant 77 to show that tone changes leave it alone.
    ASSERT_TRUE(pic.Init(256, 1, 24, 0));
    ASSERT_TRUE(pic.AlphaCreate());
    for (int v = 0; v < 256; ++v)
    {
        pic.SetPixelColor(v, 0, (uint32_t)v * 0x010101u);
        pic.AlphaSet(v, 0, 77);
    }
    CVekPicture a;
    ASSERT_TRUE(a.Copy(pic));
    ASSERT_TRUE(a.Light(20));
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(a.GetPixelColor(v, 0) & 0xFF, (uint32_t)std::min(v + 20, 255));
    EXPECT_EQ(a.AlphaGet(5, 0), 77);

    // Light and Gamma change the picture in place, so each case starts from a new copy of the
    // ramp.
    ASSERT_TRUE(a.Copy(pic));
    ASSERT_TRUE(a.Light(-10, 50));
    for (int v = 0; v < 256; ++v)
    {
        // Contrast scales the distance from 128 by (100 + 50) / 100, then the level is added. For
        // v = 100 that is -10 + 128 - 42 = 76; v = 0 gives -74, clamped to 0. Fractions are cut,
        // not rounded: v = 129 gives 119.5 and so 119.
        float f = -10.0f + 128.0f + (float)((v - 128) * 150) / 100.0f;
        int e = std::max(0, std::min(255, (int)f));
        ASSERT_EQ(a.GetPixelColor(v, 0) & 0xFF, (uint32_t)e) << v;
    }
    EXPECT_FALSE(a.Light(256));
    EXPECT_FALSE(a.Light(0, -101));

    ASSERT_TRUE(a.Copy(pic));
    ASSERT_TRUE(a.Gamma(1.0f));
    for (int v = 0; v < 256; v += 17)
        EXPECT_EQ(a.GetPixelColor(v, 0) & 0xFF, (uint32_t)v);
    ASSERT_TRUE(a.Copy(pic));
    ASSERT_TRUE(a.Gamma(2.0f));
    EXPECT_EQ(a.GetPixelColor(0, 0) & 0xFF, 0u);
    EXPECT_EQ(a.GetPixelColor(255, 0) & 0xFF, 255u);
    EXPECT_NEAR((int)(a.GetPixelColor(64, 0) & 0xFF), 127, 1); // sqrt(64/255) * 255
    EXPECT_EQ(a.AlphaGet(64, 0), 77);
    EXPECT_FALSE(a.Gamma(0.0f));
}

TEST(VekPictureBasics, PaletteRaiseCopyAndNames)
{
    CVekPicture pic;
    // Type 9 is only a marker here: it must survive both the raise and the copy below. Five 8-bit
    // pixels pad to an 8-byte row.
    ASSERT_TRUE(pic.Init(5, 3, 8, 9));
    EXPECT_EQ(pic.GetEffWidth(), 8);
    pic.SetPaletteColor(3, 0x30, 0x20, 0x10);
    pic.GetBits(0)[4] = 3;
    // Palette colours are given as red, green, blue, but a packed colour has red in its low byte,
    // so 30 20 10 reads back as 0x102030.
    EXPECT_EQ(pic.GetPixelColor(4, 0), 0x102030u);
    ASSERT_TRUE(pic.IncreaseBpp(24));
    EXPECT_EQ(pic.GetBpp(), 24);
    EXPECT_EQ(pic.GetEffWidth(), 16);
    // Pixel 4 starts at byte 4 * 3 = 12, and its bytes are blue first.
    const unsigned char* p = pic.GetBits(0) + 12;
    EXPECT_EQ(p[0], 0x10);
    EXPECT_EQ(p[1], 0x20);
    EXPECT_EQ(p[2], 0x30);
    EXPECT_EQ(pic.GetPalette(), nullptr);

    CVekPicture copy;
    ASSERT_TRUE(copy.Copy(pic));
    EXPECT_EQ(copy.GetType(), 9u);
    EXPECT_EQ(copy.GetPixelColor(4, 0), 0x102030u);
    EXPECT_FALSE(copy.AlphaIsValid());
    // Without an alpha plane each pixel reads as opaque, so callers need not test for the plane
    // first.
    EXPECT_EQ(copy.AlphaGet(0, 0), 255);
    EXPECT_EQ(copy.GetPixelColor(5, 0), 0u); // outside

    EXPECT_EQ(VekPicture_InterpolationFromName("bilinear"), VEKPIC_IM_BILINEAR);
    EXPECT_EQ(VekPicture_InterpolationFromName("CATROM"), VEKPIC_IM_CATROM);
    // Names match in any case but only as a whole. Unknown or null names give 0.
    EXPECT_EQ(VekPicture_InterpolationFromName("bilinearx"), 0);
    EXPECT_EQ(VekPicture_OverflowFromName("Transparent"), VEKPIC_OM_TRANSPARENT);
    EXPECT_EQ(VekPicture_OverflowFromName("MIRROR"), VEKPIC_OM_MIRROR);
    EXPECT_EQ(VekPicture_OverflowFromName(nullptr), 0);
}

} // namespace

// Encoded pictures decode again: JPEG 2000 exactly, JPEG closely; sizes out
// of range are refused.
TEST(VekPictureEncode, RoundTripsThroughTheDecoders)
{
    // An odd width makes the decoded rows need padding: 23 * 3 = 69 bytes become 72, so a mix-up
    // of row length and width would slant the picture.
    const int w = 23, h = 9;
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &px[((size_t)y * w + x) * 4];
            p[0] = (uint8_t)(x * 10);
            p[1] = (uint8_t)(y * 25);
            // Red and green are smooth ramps that stay within a byte, up to 220 and 200. Blue
            // jumps at x = 12, and such an edge is where JPEG errs most, hence its wide tolerance
            // below.
            p[2] = (uint8_t)(x < 12 ? 200 : 40);
            p[3] = 255;
        }
    struct
    {
        int format;
        int tolerance;
    } cases[] = {{VEKPIC_FORMAT_JP2, 0}, {VEKPIC_FORMAT_JPG, 64}};
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(c.format == VEKPIC_FORMAT_JP2
                        ? VekPicture_EncodeJp2(px.data(), w, h, w * 4, bytes)
                        : VekPicture_EncodeJpeg(px.data(), w, h, w * 4, 95, bytes));
        CVekPicture pic(bytes.data(), bytes.size(), c.format);
        ASSERT_TRUE(pic.IsValid()) << c.format;
        ASSERT_EQ(pic.GetWidth(), w);
        ASSERT_EQ(pic.GetHeight(), h);
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint32_t v = pic.GetPixelColor(x, h - 1 - y);
                const uint8_t* p = &px[((size_t)y * w + x) * 4];
                // Packed colours hold red lowest, the same order as the input bytes, so channel k
                // is simply byte k. Alpha is not compared.
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs((int)(v >> (8 * k) & 0xFF) - p[k]));
            }
        EXPECT_LE(worst, c.tolerance) << c.format;
    }
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(VekPicture_EncodeJpeg(px.data(), 0, h, w * 4, 90, bytes));
    // The third refusal is the row length: 23 * 3 = 69 bytes cannot hold 23 pixels of four bytes,
    // which need 92. The others are a zero width, null pixels and quality 0.
    EXPECT_FALSE(VekPicture_EncodeJp2(px.data(), w, h, w * 3, bytes));
    EXPECT_FALSE(VekPicture_EncodeJpeg(nullptr, w, h, w * 4, 90, bytes));
    EXPECT_FALSE(VekPicture_EncodeJpeg(px.data(), w, h, w * 4, 0, bytes));
}
