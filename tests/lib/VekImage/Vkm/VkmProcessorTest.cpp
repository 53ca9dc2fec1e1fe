// The image-script interpreter: header and result codes, the tokenizer,
// fetching items (wildcard retry, nested scripts, limits) and the decoder hook.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "lib/VekImage/PngAlphaSwitches.h"
#include "lib/VekImage/VkmImageDecoder.h"
#include "lib/VekImage/VkmProcessor.h"
#include "tests/lib/VekImage/Vkm/VkmMemSource.h"
#include "tests/support/Files.h"

namespace
{

int RunVkm(const std::string& script, CVekPicture& img, CVekRezSource* rez = nullptr,
           CVkmDependancyInformation* deps = nullptr)
{
    return CreateImageFromVkmData(rez, script.data(), (long)script.size(), img, 8, 24, nullptr,
                                  deps, 0);
}

uint32_t Px(const CVekPicture& img, int x, int y)
{
    return img.GetPixelColor(x, img.GetHeight() - 1 - y);
}

uint32_t Rgb(int r, int g, int b)
{
    return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16;
}

} // namespace

TEST(VkmProcessor, ResultCodes)
{
    struct Case
    {
        const char* pScript;
        int nResult;
    } cases[] = {
        {"VKM 1.", -1},
        {"VKM 1.0", -1},
        {"VKM 1.0\n", -1},
        {"VKM 1.0 anything\r\n\r\n", -1},
        {"XKM 1.0\nstartsize 1 1\n", -1},
        {"vkm 1.0\nstartsize 1 1\n", -1},
        {"VKM 2.0\nstartsize 1 1\n", -2},
        {"VKM 1.0\nfill 1 2 3\n", -4},
        {"VKM 1.0\nbogus\n", -4},
        {"VKM 1.0\nstartsize 10 10\nstartsize 10 10\n", -3},
        {"VKM 1.0\nstartsize 10 10\nfill 0 0 0\nstartimage a.png\n", -3},
        {"VKM 1.0\nstartsize 10 10\nnotacommand 1 2\n", -7},
        {"VKM 1.0\nstartsize 10 10\nfill 1 2\n", 2},
        {"VKM 1.0\nstartsize -1 5\n", -5},
        {"VKM 1.0\nstartsize 5\n", -5},
        // A zero side gives an empty canvas that every later command leaves alone.
        {"VKM 1.0\nstartsize 0 5\nfill 1 2 3\nlight 20\ntranslate 1 1\nsetifcolorandonedge 0 0 0 1 "
         "1 1\n"
         "recolorrange 0 0 0 9 9 9\nflipinregion 0 0 9 9\nmirrorinregion 0 0 9 9\nrotate 45000\n"
         "resample 4 4\nresamplepercent 2000 2000\ngamma "
         "2000\nrotateleft\nflip\nmirror\ncreatemask\n"
         "fillmask 0\nsetmaskifcolor 0 0 0 0\ncomputemaskfromcolor 1 1 1 0 0 0 1 1 1 0 0 0\n"
         "draw a.png -3 -3\ntextraw x 0 0 9 9 f 640 640\n",
         21},
        {"VKM 1.0\nstartsize 5 0\n", 1},
        {"VKM 1.0\nstartsize 100000 100000\n", -5},
        {"VKM 1.0\nstartimage missing.png\n", -6},
        {"VKM 1.0 header text is ignored\rSTARTSIZE 2 2\n\n\n  \t\n", 1},
        {"VKM 1.0\n# only a comment\n", 0},
        {"VKM 1.0\nstartsize 3 3\n# comment\n   # indented comment\nFill 1 2 3 # "
         "trailing\r\nfLiPy\nflipx\n",
         4},
    };
    for (const Case& c : cases)
    {
        CVekPicture img;
        EXPECT_EQ(RunVkm(c.pScript, img), c.nResult) << c.pScript;
    }
    CVekPicture img;
    EXPECT_EQ(CreateImageFromVkmData(nullptr, nullptr, 20, img, 8, 24, nullptr, nullptr, 0), -1);
}

TEST(VkmProcessor, ZeroByteEndsALine)
{
    std::string s("VKM 1.0\nstartsize 3 3\nfill 1 2 3\0fill 4 5 6", 43);
    CVekPicture img;
    EXPECT_EQ(RunVkm(s, img), 3);
    EXPECT_EQ(Px(img, 0, 0), Rgb(4, 5, 6));
}

TEST(VkmProcessor, UnknownCommandKeepsCanvas)
{
    CVekPicture img;
    EXPECT_EQ(RunVkm("VKM 1.0\nstartsize 4 4\nfill 9 8 7\nzap\nfill 1 1 1\n", img), -7);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(Px(img, 3, 3), Rgb(9, 8, 7));
    EXPECT_EQ(img.GetType(), 8u);
    EXPECT_EQ(img.GetBpp(), 24);
}

TEST(VkmProcessor, CommandLines)
{
    char cmd[VKM_CMD_MAX + 1];
    // A 1,500-character line gives its first 1023 characters; the rest is dropped.
    std::string longLine = "fill 1 2 3 " + std::string(1489, 'x') + "\nflip\n";
    long pos = 0;
    ASSERT_TRUE(CVkmProcessor::GetCmd(longLine.data(), (long)longLine.size(), pos, cmd));
    EXPECT_EQ(std::strlen(cmd), 1023u);
    EXPECT_EQ(std::string(cmd), longLine.substr(0, 1023));
    ASSERT_TRUE(CVkmProcessor::GetCmd(longLine.data(), (long)longLine.size(), pos, cmd));
    EXPECT_STREQ(cmd, "flip");
    EXPECT_FALSE(CVkmProcessor::GetCmd(longLine.data(), (long)longLine.size(), pos, cmd));

    struct Case
    {
        const char* pIn;
        const char* pCmd;
    } cases[] = {
        {"  \t fill 1 2 3 # red\nnext", "fill 1 2 3 "},
        {"# c1\n# c2\n  draw a.png 0 0\n", "draw a.png 0 0"},
        {"textraw \"a#b\"\n", "textraw \"a"},
        {"textraw \"a\\#b\" # c\n", "textraw \"a\\#b\" # c"},
        {"textraw \\\"x\\\" \"a#b\"\n", "textraw \\\"x\\\" \"a#b\""},
        {"flip\r\rmirror", "flip"},
    };
    for (const Case& c : cases)
    {
        pos = 0;
        ASSERT_TRUE(CVkmProcessor::GetCmd(c.pIn, (long)std::strlen(c.pIn), pos, cmd)) << c.pIn;
        EXPECT_STREQ(cmd, c.pCmd) << c.pIn;
    }
    pos = 0;
    EXPECT_FALSE(CVkmProcessor::GetCmd("  # only\n \n", 11, pos, cmd));
}

TEST(VkmProcessor, Words)
{
    const char* line = "cmd  a \"b c\" d\\ e \\\"x\\\" \"\" ab\"c d\"ef tail\\";
    const char* want[] = {"cmd", "a", "b c", "d e", "\"x\"", "", "abc d", "ef", "tail"};
    int pos = 0;
    char w[64];
    for (const char* s : want)
    {
        ASSERT_TRUE(CVkmProcessor::GetWord(line, pos, w, (int)sizeof(w)));
        EXPECT_STREQ(w, s);
    }
    EXPECT_FALSE(CVkmProcessor::GetWord(line, pos, w, (int)sizeof(w)));

    // A long word is cut to the buffer and skipped whole.
    pos = 0;
    char small[4];
    ASSERT_TRUE(CVkmProcessor::GetWord("abcdefg next", pos, small, (int)sizeof(small)));
    EXPECT_STREQ(small, "abc");
    ASSERT_TRUE(CVkmProcessor::GetWord("abcdefg next", pos, w, (int)sizeof(w)));
    EXPECT_STREQ(w, "next");

    // Integers, bytes and booleans.
    const char* nums = "12abc abc -5 +7 99999999999 -99999999999 300 -3 TRUE false maybe";
    pos = 0;
    int v;
    int wantInts[] = {12, 0, -5, 7, INT_MAX, INT_MIN};
    for (int x : wantInts)
    {
        ASSERT_TRUE(CVkmProcessor::GetInt(nums, pos, v));
        EXPECT_EQ(v, x);
    }
    unsigned char b;
    ASSERT_TRUE(CVkmProcessor::GetUnsignedChar(nums, pos, b));
    EXPECT_EQ(b, 255);
    ASSERT_TRUE(CVkmProcessor::GetUnsignedChar(nums, pos, b));
    EXPECT_EQ(b, 0);
    bool f = false;
    EXPECT_TRUE(CVkmProcessor::GetBool(nums, pos, f));
    EXPECT_TRUE(f);
    EXPECT_TRUE(CVkmProcessor::GetBool(nums, pos, f));
    EXPECT_FALSE(f);
    f = true;
    EXPECT_FALSE(CVkmProcessor::GetBool(nums, pos, f)); // not a boolean: default kept, word read
    EXPECT_TRUE(f);
    EXPECT_FALSE(CVkmProcessor::GetInt(nums, pos, v));

    // Rectangles are put in order, then clamped; an incomplete one changes nothing.
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    pos = 0;
    ASSERT_TRUE(CVkmProcessor::GetXYMinMax("5 -7 2 200", pos, x0, y0, x1, y1, 0, 0, 9, 49));
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y1, 49);
    pos = 0;
    EXPECT_FALSE(CVkmProcessor::GetXYMinMax("1 2 3", pos, x0, y0, x1, y1, 0, 0, 9, 49));
    EXPECT_EQ(x0, 2);
}

TEST(VkmProcessor, Names)
{
    EXPECT_TRUE(IsVKMExtension("a.vkm"));
    EXPECT_TRUE(IsVKMExtension("dir/B.VkM"));
    EXPECT_FALSE(IsVKMExtension("vkm"));
    EXPECT_FALSE(IsVKMExtension("a.png"));
    EXPECT_FALSE(IsVKMExtension(nullptr));

    EXPECT_EQ(GetCXImageFormatFromName("x.JPG"), VEKPIC_FORMAT_JPG);
    EXPECT_EQ(GetCXImageFormatFromName("x.png"), VEKPIC_FORMAT_PNG);
    EXPECT_EQ(GetCXImageFormatFromName("x.Tga"), VEKPIC_FORMAT_TGA);
    EXPECT_EQ(GetCXImageFormatFromName("x.jp2"), VEKPIC_FORMAT_JP2);
    EXPECT_EQ(GetCXImageFormatFromName("x.2pj"), VEKPIC_FORMAT_JP2);
    EXPECT_EQ(GetCXImageFormatFromName("x.pcx"), VEKPIC_FORMAT_PCX);
    EXPECT_EQ(GetCXImageFormatFromName("x.bmp"), VEKPIC_FORMAT_UNKNOWN);
    EXPECT_EQ(GetCXImageFormatFromName("png"), VEKPIC_FORMAT_UNKNOWN);

    char out[16];
    SwitchFileNameExtension("dir/pic.png", out, (int)sizeof(out), ".*");
    EXPECT_STREQ(out, "dir/pic.*");
    SwitchFileNameExtension("noext", out, (int)sizeof(out), ".*");
    EXPECT_STREQ(out, "noext.*");
    SwitchFileNameExtension(".hidden", out, (int)sizeof(out), ".*");
    EXPECT_STREQ(out, ".hidden.*");
    SwitchFileNameExtension("a.b.c", out, (int)sizeof(out), ".xyz");
    EXPECT_STREQ(out, "a.b.xyz");
    SwitchFileNameExtension("123456789012345", out, (int)sizeof(out), ".*");
    EXPECT_STREQ(out, "");
    std::strcpy(out, "keep");
    SwitchFileNameExtension("a.png", out, 0, ".*");
    EXPECT_STREQ(out, "keep");
}

TEST(VkmProcessor, WildcardRetry)
{
    std::string jpeg =
        tvtest::ReadText(std::string(TV_TEST_DATA) + "/../../../platform/imagekit/data/jpeg.jpg");
    ASSERT_FALSE(jpeg.empty());
    CVekPicture ref;
    ASSERT_TRUE(ref.Decode((const unsigned char*)jpeg.data(), jpeg.size(), VEKPIC_FORMAT_JPG));

    CVkmMemSource src;
    src.Add("pics\\photo.JPG", jpeg);
    CVekPicture img;
    CVkmDependancyInformation deps;
    EXPECT_EQ(RunVkm("VKM 1.0\nstartimage \"pics\\\\photo.png\"\n", img, &src, &deps), 1);
    ASSERT_EQ(img.GetWidth(), ref.GetWidth());
    ASSERT_EQ(img.GetHeight(), ref.GetHeight());
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            ASSERT_EQ(img.GetPixelColor(x, y), ref.GetPixelColor(x, y));
    // The requested name is recorded, not the found one.
    EXPECT_STREQ(deps.GetFirstImage(), "pics\\photo.png");

    // Found through the retry, but the name it was found under decides the format.
    char found[64] = "";
    char* pFound = found;
    int foundSize = (int)sizeof(found);
    long size = -1;
    EXPECT_TRUE(RezGetAlsoCheckWild(&src, "pics\\photo.png", nullptr, &size, &pFound, &foundSize));
    EXPECT_STREQ(found, "pics\\photo.JPG");
    EXPECT_EQ(size, (long)jpeg.size());

    // No format for the found name, and nothing at all, both fail.
    src.Add("pics\\other.dat", jpeg);
    EXPECT_EQ(RunVkm("VKM 1.0\nstartimage pics\\other.png\n", img, &src), -6);
    EXPECT_EQ(RunVkm("VKM 1.0\nstartimage pics\\none.png\n", img, &src), -6);
}

TEST(VkmProcessor, AlphaFollowsTheSwitch)
{
    std::vector<unsigned char> alpha = {0, 64, 128, 255};
    CVkmMemSource src;
    src.Add("a.tga",
            VkmMakeTga(2, 2, {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12)}, &alpha));
    for (unsigned char sw : {0, 1})
    {
        g_bUsePNGAlphaMasksInVkms = sw;
        CVekPicture img;
        ASSERT_EQ(RunVkm("VKM 1.0\nstartimage a.tga\n", img, &src), 1);
        EXPECT_EQ(Px(img, 1, 1), Rgb(10, 11, 12));
        EXPECT_EQ(img.AlphaIsValid(), sw != 0);
        if (sw)
        {
            EXPECT_EQ(img.AlphaGet(0, 1), 0);   // top-left
            EXPECT_EQ(img.AlphaGet(1, 0), 255); // bottom-right
        }
    }
    g_bUsePNGAlphaMasksInVkms = 0;
}

TEST(VkmProcessor, StartUpTurnsBothPngAlphaSwitchesOn)
{
    ASSERT_EQ(0, g_bUsePNGAlphaMasksInVkms);
    ASSERT_EQ(0, g_bLoadPngAlphaMasks);
    VekImage_EnablePngAlphaMasks();
    EXPECT_EQ(1, g_bUsePNGAlphaMasksInVkms);
    EXPECT_EQ(1, g_bLoadPngAlphaMasks);
    g_bUsePNGAlphaMasksInVkms = 0;
    g_bLoadPngAlphaMasks = 0;
}

TEST(VkmProcessor, NestedScripts)
{
    CVkmMemSource src;
    src.Add("sub.vkm", "VKM 1.0\nstartsize 2 2\nfill 200 0 0\ndraw inner.tga 0 0\n");
    src.Add("inner.tga", VkmMakeTga(1, 1, {Rgb(0, 0, 99)}));
    src.Add("bad.vkm", "VKM 1.0\nfill 1 1 1\n");
    src.Add("self.vkm", "VKM 1.0\nstartsize 2 2\nfill 5 5 5\ndraw self.vkm 0 0\n");
    src.Add("a.vkm", "VKM 1.0\nstartsize 1 1\nfill 1 0 0\ndraw b.vkm 0 0\n");
    src.Add("b.vkm", "VKM 1.0\nstartsize 1 1\nfill 2 0 0\ndraw a.vkm 0 0\n");

    CVekPicture img;
    CVkmDependancyInformation deps;
    EXPECT_EQ(
        RunVkm("VKM 1.0\nstartsize 4 4\ndraw sub.vkm 1 1\ndraw bad.vkm 0 0\nfill 7 7 7 3 0 3 0\n",
               img, &src, &deps),
        4);
    EXPECT_EQ(Px(img, 1, 1), Rgb(0, 0, 99));
    EXPECT_EQ(Px(img, 2, 2), Rgb(200, 0, 0));
    EXPECT_EQ(Px(img, 0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(Px(img, 3, 0), Rgb(7, 7, 7));
    // Nested scripts record into the same lists, most recent first, each name once.
    EXPECT_STREQ(deps.GetFirstImage(), "sub.vkm");
    EXPECT_STREQ(deps.GetNextImage(), "inner.tga");
    EXPECT_EQ(deps.GetNextImage(), nullptr);

    // A script that draws itself: the inner draw fails, the run goes on.
    const std::string self = "VKM 1.0\nstartsize 2 2\nfill 5 5 5\ndraw self.vkm 0 0\n";
    EXPECT_EQ(RunVkm(self, img, &src), 3);
    EXPECT_EQ(Px(img, 0, 0), Rgb(5, 5, 5));
    EXPECT_EQ(RunVkm("VKM 1.0\nstartimage self.vkm\n", img, &src), 1);
    EXPECT_EQ(RunVkm("VKM 1.0\nstartimage a.vkm\n", img, &src), 1);
    EXPECT_EQ(Px(img, 0, 0), Rgb(2, 0, 0));
}

TEST(VkmProcessor, NestingDepthIsBounded)
{
    // s0 .. s11: each fills its number and draws the next one over it.
    CVkmMemSource src;
    for (int i = 0; i < 12; ++i)
        src.Add("s" + std::to_string(i) + ".vkm", "VKM 1.0\nstartsize 1 1\nfill " +
                                                      std::to_string(i) + " 0 0\ndraw s" +
                                                      std::to_string(i + 1) + ".vkm 0 0\n");
    CVekPicture img;
    EXPECT_EQ(RunVkm("VKM 1.0\nstartimage s0.vkm\n", img, &src), 1);
    // s0 runs at depth 1, s7 at depth 8, the deepest allowed.
    EXPECT_EQ(Px(img, 0, 0), Rgb(VKM_MAX_DEPTH - 1, 0, 0));
}

TEST(VkmProcessor, NestedRunsAreCounted)
{
    // a draws b 20 times, b draws c 20 times: 421 nested runs, of which 256 may run.
    CVkmMemSource src;
    std::string a = "VKM 1.0\nstartsize 1 1\n", b = a;
    for (int i = 0; i < 20; ++i)
    {
        a += "draw b.vkm 0 0\n";
        b += "draw c.vkm 0 0\n";
    }
    src.Add("a.vkm", a);
    src.Add("b.vkm", b);
    src.Add("c.vkm", "VKM 1.0\nstartsize 1 1\ndraw d.tga 0 0\n");
    src.Add("d.tga", VkmMakeTga(1, 1, {Rgb(4, 4, 4)}));
    CVekPicture img;
    EXPECT_EQ(RunVkm("VKM 1.0\nstartsize 1 1\ndraw a.vkm 0 0\n", img, &src), 2);
    EXPECT_EQ(Px(img, 0, 0), Rgb(4, 4, 4));
    // Two fetches per item. Depth first, every b run with its 20 c runs takes
    // 21 runs: after a, 12 b runs complete (253), the 13th b runs two c's and
    // the rest is refused. Fetched: a once, b 20 times, c by 13 b runs (260),
    // d by the 242 c runs.
    static_assert(VKM_MAX_NESTED_RUNS == 256, "counts below assume 256");
    EXPECT_EQ(src.m_nGets, 2 * (1 + 20 + 13 * 20 + 12 * 20 + 2));
}

// Filtered turns and resamples count the source pixels their filter reads: a
// small picture turns and shrinks with a wide filter, but a large one averaged
// down to a few pixels (every source pixel under each new one) is refused at
// once rather than read millions of times.
TEST(VkmProcessor, FilteredWorkCountsWhatTheFilterReads)
{
    struct Case
    {
        const char* script;
        int width; // the picture's width after it
    } cases[] = {
        {"startsize 160 120\nrotate 45000 LANCZOS\n", 160},
        {"startsize 160 120\nresample 9 4 LANCZOS MIRROR FALSE\n", 9},
        {"startsize 2000 2000\nresample 9 4 LANCZOS MIRROR FALSE\n", 2000},
        {"startsize 2000 2000\nresamplepercent 5 2 SINC MIRROR FALSE\n", 2000},
    };
    for (const Case& c : cases)
    {
        CVekPicture img;
        EXPECT_EQ(RunVkm(std::string("VKM 1.0\n") + c.script, img), 2) << c.script;
        EXPECT_EQ(img.GetWidth(), c.width) << c.script;
    }
}

TEST(VkmProcessor, WorkBudgetCoversTheWholeRun)
{
    // Twelve full 1024 x 768 layers fit; the first command past them fails,
    // whether the pixels were produced by the script or by scripts it draws.
    const int64_t screen = 1024 * 768;
    static_assert(VKM_WORK_BUDGET == 12 * 1024 * 768, "the counts below assume 12 screens");
    CVkmMemSource src;
    src.Add("n.vkm", "VKM 1.0\nstartsize 1024 768\nfill 1 0 0\nfill 2 0 0\n");
    src.Add("p.tga", VkmMakeTga(2, 1, {Rgb(8, 0, 0), Rgb(9, 0, 0)}));
    struct Case
    {
        std::string head; // pixels: screens
        int64_t used;
    } cases[] = {
        {"startsize 1024 768\n", screen},
        // n.vkm makes three screens, drawing it one more.
        {"startsize 1024 768\ndraw n.vkm 0 0\n", 5 * screen},
    };
    for (const Case& c : cases)
    {
        std::string script = "VKM 1.0\n" + c.head;
        int fills = (int)((VKM_WORK_BUDGET - c.used) / screen);
        for (int i = 0; i < fills; ++i)
            script += "fill " + std::to_string(10 + i) + " 0 0\n";
        // Past the budget: a one-pixel fill and a picture both fail.
        script += "fill 99 0 0 0 0 0 0\ndraw p.tga 0 0\n";
        CVekPicture img;
        EXPECT_EQ(RunVkm(script, img, &src), 1 + (c.used > screen) + fills + 2) << c.head;
        EXPECT_EQ(Px(img, 0, 0), Rgb(10 + fills - 1, 0, 0)) << c.head;
    }

    // A short chain on a 2 x 2 picture: a resample to 4200 x 400 fits by its
    // new pixels, but not by the 16 source pixels the bilinear filter reads
    // for each, so the small picture is turned (3 x 3); with the nearest
    // pixel it fits, and the turn that would grow it to 3253 x 3253 fails
    // and leaves it as it was.
    src.Add("a.tga", VkmMakeTga(2, 2, {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(9, 9, 9)}));
    struct Chain
    {
        const char* filter;
        int width, height;
    } chains[] = {{"", 3, 3}, {" NEAREST_NEIGHBOUR", 4200, 400}};
    for (const Chain& c : chains)
    {
        const std::string chain = std::string("VKM 1.0\nstartimage a.tga\n") +
                                  "resamplepercent 2100000 200000" + c.filter +
                                  "\nrotate 45000 BICUBIC WRAP 1 2 3 FALSE FALSE\n";
        CVekPicture img;
        EXPECT_EQ(RunVkm(chain, img, &src), 3) << c.filter;
        EXPECT_EQ(img.GetWidth(), c.width) << c.filter;
        EXPECT_EQ(img.GetHeight(), c.height) << c.filter;
        // The same chain nested: the run it is drawn from gets the unturned
        // picture.
        src.Set("chain.vkm", chain);
        EXPECT_EQ(RunVkm("VKM 1.0\nstartimage chain.vkm\n", img, &src), 1) << c.filter;
        EXPECT_EQ(img.GetWidth(), c.width) << c.filter;
    }
}

TEST(VkmProcessor, LargeItemsGetTheirOwnBuffer)
{
    // A 100 x 300 TGA is larger than the shared buffer; a nested script using a
    // small one at depth 1 must not disturb the outer script's item.
    std::vector<unsigned> big(100 * 300);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = Rgb((int)(i % 251), (int)(i % 13), 3);
    CVkmMemSource src;
    src.Add("big.tga", VkmMakeTga(100, 300, big));
    src.Add("n.vkm", "VKM 1.0\nstartsize 3 3\nfill 1 1 1\ndraw small.tga 0 0\n");
    src.Add("small.tga", VkmMakeTga(1, 1, {Rgb(9, 9, 9)}));
    CVekPicture img;
    EXPECT_EQ(RunVkm("VKM 1.0\nstartimage big.tga\ndraw n.vkm 0 0\n", img, &src), 2);
    EXPECT_EQ(Px(img, 0, 0), Rgb(9, 9, 9));
    EXPECT_EQ(Px(img, 50, 100), big[100 * 100 + 50]);
}

TEST(VkmProcessor, DecoderHook)
{
    CVkmMemSource src;
    src.Add("p.tga", VkmMakeTga(1, 1, {Rgb(1, 2, 3)}));
    Vkm_RegisterImageDecoder(&src, nullptr);
    ASSERT_EQ(g_pCustomImageDecoder, Vkm_GetImageDecoder());
    EXPECT_STREQ(g_sCustomImageExtension, ".VKM");
    EXPECT_EQ(g_nCustomImageType, 0x564B4Du);
    EXPECT_EQ(DirectSurf_ImageTypeFromName("x/pic.vkm"), 9);

    std::string good = "VKM 1.0\nstartsize 3 2\ndraw p.tga 0 0\n";
    CVekPicture img;
    EXPECT_TRUE(
        g_pCustomImageDecoder->Decode(img, (unsigned char*)good.data(), (unsigned)good.size()));
    EXPECT_EQ(img.GetWidth(), 3);
    EXPECT_EQ(img.GetType(), 8u);
    EXPECT_EQ(Px(img, 0, 0), Rgb(1, 2, 3));
    std::string bad = "VKM 1.1\nstartsize 3 2\n";
    EXPECT_FALSE(
        g_pCustomImageDecoder->Decode(img, (unsigned char*)bad.data(), (unsigned)bad.size()));
    Vkm_UnregisterImageDecoder();
    EXPECT_EQ(g_pCustomImageDecoder, nullptr);
}
