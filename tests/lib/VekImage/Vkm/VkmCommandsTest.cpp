// The image-script commands: exact results for fill, the setif family,
// drawing, translate, tone and mask commands; resample and rotate by their
// properties.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/VekImage/VkmProcessor.h"
#include "tests/lib/VekImage/Vkm/VkmMemSource.h"

namespace
{

// Packs red into the low byte, green into the next and blue above that, so Rgb(255, 0, 254) is
// 0xFE00FF. Nothing is masked: a part outside 0 to 255 would spill into its neighbours.
uint32_t Rgb(int r, int g, int b)
{
    return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16;
}

// Canvas coordinates: y from the top.
uint32_t Px(const CVekPicture& img, int x, int y)
{
    // The picture counts its rows from the bottom, so y is turned over here: in a canvas 10 high,
    // y = 0 reads row 9. SetPx, Alpha and SetAlpha turn it over the same way, which lets the tests
    // use the same coordinates as the script commands.
    return img.GetPixelColor(x, img.GetHeight() - 1 - y);
}

void SetPx(CVekPicture& img, int x, int y, uint32_t c)
{
    img.SetPixelColor(x, img.GetHeight() - 1 - y, c);
}

unsigned char Alpha(const CVekPicture& img, int x, int y)
{
    return img.AlphaGet(x, img.GetHeight() - 1 - y);
}

void SetAlpha(CVekPicture& img, int x, int y, unsigned char a)
{
    img.AlphaSet(x, img.GetHeight() - 1 - y, a);
}

// A canvas whose pixel (x, y) is (x, y, 7).
CVekPicture& Gradient(CVekPicture& img, int w, int h)
{
    // Each pixel names the place it started from, so after a move, flip or turn its colour shows
    // which source pixel landed there. This holds for sizes up to 256, as Rgb does not mask.
    img.Init(w, h, 24, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPx(img, x, y, Rgb(x, y, 7));
    return img;
}

// Calls one command handler at a time on a canvas the test owns. Each test gets a new fixture, so
// archive items and recorded dependencies add up over the Cmd calls of one test but do not reach
// the next.
class VkmCmd : public ::testing::Test
{
protected:
    // The alpha switch is a global, so it is set before each test and cleared after it. A test may
    // change it midway, as DrawAlpha does, without affecting the next one.
    void SetUp() override { g_bUsePNGAlphaMasksInVkms = 1; }
    void TearDown() override { g_bUsePNGAlphaMasksInVkms = 0; }

    // Runs one command line (name included) on the canvas.
    bool Cmd(const std::string& line, CVekPicture& img)
    {
        // This script only gives the processor something to be initialised with; the handler is
        // called directly with the bare line and the caller's canvas, so the 1 x 1 start size does
        // not touch img. The string is declared before p and therefore outlives it.
        std::string s = "VKM 1.0\nstartsize 1 1\n" + line + "\n";
        // Run the command alone on the given canvas through the dispatcher.
        CVkmProcessor p;
        p.Init(&m_Deps, 8, 24, nullptr, 0, nullptr, s.data(), (long)s.size());
        // Reading the name leaves pos just behind it, where the handler goes on to read its
        // arguments. A new command name must fit the 32-byte buffer with its terminator.
        int pos = 0;
        char name[32];
        CVkmProcessor::GetWord(line.c_str(), pos, name, (int)sizeof(name));
        std::string n = name;
        const char* c = line.c_str();
        if (n == "fill")
            return p.CmdFill(c, pos, img);
        if (n == "setifcolor")
            return p.CmdSetIfColor(c, pos, img);
        if (n == "setifnotcolor")
            return p.CmdSetIfNotColor(c, pos, img);
        if (n == "setifcolorandonedge")
            return p.CmdSetIfColorAndOnEdge(c, pos, img);
        if (n == "setifcolorandnearcolor")
            return p.CmdSetIfColorAndNearColor(c, pos, img);
        if (n == "recolorrange")
            return p.CmdRecolorRange(c, pos, img);
        // The commands that fetch pictures also take the archive, so a test must add its files to
        // m_Src before it runs them.
        if (n == "draw")
            return p.CmdDraw(c, pos, img, &m_Src);
        if (n == "drawtrans")
            return p.CmdDrawTrans(c, pos, img, &m_Src);
        if (n == "drawaltmask")
            return p.CmdDrawAltMask(c, pos, img, &m_Src);
        if (n == "flipinregion")
            return p.CmdFlipInRegion(c, pos, img);
        if (n == "mirrorinregion")
            return p.CmdMirrorInRegion(c, pos, img);
        if (n == "translate")
            return p.CmdTranslate(c, pos, img);
        if (n == "rotate")
            return p.CmdRotate(c, pos, img);
        if (n == "rotateleft")
            return p.CmdRotateLeft(c, pos, img);
        if (n == "rotateright")
            return p.CmdRotateRight(c, pos, img);
        if (n == "rotate180")
            return p.CmdRotate180(c, pos, img);
        if (n == "flip")
            return p.CmdFlip(c, pos, img);
        if (n == "mirror")
            return p.CmdMirror(c, pos, img);
        if (n == "resample")
            return p.CmdResample(c, pos, img);
        if (n == "resamplepercent")
            return p.CmdResamplePercent(c, pos, img);
        if (n == "light")
            return p.CmdLight(c, pos, img);
        if (n == "gamma")
            return p.CmdGamma(c, pos, img);
        if (n == "createmask")
            return p.CmdCreateMask(c, pos, img);
        if (n == "fillmask")
            return p.CmdFillMask(c, pos, img);
        if (n == "setmaskifcolor")
            return p.CmdSetMaskIfColor(c, pos, img);
        if (n == "computemaskfromcolor")
            return p.CmdComputeMaskFromColor(c, pos, img);
        // An unknown name is reported as a failure of its own; a bare false would satisfy an
        // EXPECT_FALSE and hide a misspelt command.
        ADD_FAILURE() << "no such command " << n;
        return false;
    }

    CVkmMemSource m_Src;
    CVkmDependancyInformation m_Deps;
};

} // namespace

TEST_F(VkmCmd, FillRectangles)
{
    CVekPicture img;
    img.Init(10, 10, 24, 8);
    // The corners are given in reverse order and both are inclusive: 5 5 2 2 covers columns and
    // rows 2 to 5, which is 16 pixels.
    EXPECT_TRUE(Cmd("fill 255 0 0 5 5 2 2", img));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(Px(img, x, y), (x >= 2 && x <= 5 && y >= 2 && y <= 5) ? Rgb(255, 0, 0) : 0u)
                << x << "," << y;

    img.Init(100, 50, 24, 8);
    // Colour parts are clamped, not wrapped: -5 becomes 0 and 300 becomes 255. The rectangle is
    // cut to the canvas.
    EXPECT_TRUE(Cmd("fill -5 300 128 -10 -10 1000 1000", img));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(Px(img, x, y), Rgb(0, 255, 128));

    // Entirely outside, and incomplete rectangles: nothing / the whole canvas.
    EXPECT_TRUE(Cmd("fill 1 1 1 200 200 300 300", img));
    EXPECT_EQ(Px(img, 99, 49), Rgb(0, 255, 128));
    // Three of the four coordinates do not make a rectangle, so the whole canvas is filled. A
    // colour with a part missing, as in the next command, makes it fail instead.
    EXPECT_TRUE(Cmd("fill 1 1 1 0 0 3", img));
    EXPECT_EQ(Px(img, 99, 49), Rgb(1, 1, 1));
    EXPECT_FALSE(Cmd("fill 1 1", img));
    // Alpha is left alone.
    img.AlphaCreate();
    SetAlpha(img, 3, 3, 17);
    EXPECT_TRUE(Cmd("fill 2 2 2", img));
    EXPECT_EQ(Alpha(img, 3, 3), 17);
}

TEST_F(VkmCmd, SetIfFamily)
{
    CVekPicture img;
    img.Init(4, 3, 24, 8);
    SetPx(img, 0, 0, Rgb(255, 0, 255));
    SetPx(img, 1, 0, Rgb(255, 0, 254));
    SetPx(img, 2, 1, Rgb(255, 0, 255));
    EXPECT_TRUE(Cmd("setifcolor 255 0 255 0 0 0", img));
    EXPECT_EQ(Px(img, 0, 0), 0u);
    EXPECT_EQ(Px(img, 2, 1), 0u);
    EXPECT_EQ(Px(img, 1, 0), Rgb(255, 0, 254));
    EXPECT_FALSE(Cmd("setifcolor 255 0 255 0 0", img));

    // After setifcolor everything but (1, 0) is black, so that is the one pixel that differs from
    // 0 0 0 and changes.
    EXPECT_TRUE(Cmd("setifnotcolor 0 0 0 9 9 9", img));
    EXPECT_EQ(Px(img, 1, 0), Rgb(9, 9, 9));
    EXPECT_EQ(Px(img, 3, 2), 0u);

    // Edge: every border pixel of the colour, none inside.
    img.Init(4, 4, 24, 8);
    EXPECT_TRUE(Cmd("setifcolorandonedge 0 0 0 1 2 3", img));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            bool edge = x == 0 || y == 0 || x == 3 || y == 3;
            EXPECT_EQ(Px(img, x, y), edge ? Rgb(1, 2, 3) : 0u);
        }

    // Near colour: neighbours of interior COLOR2 pixels.
    img.Init(5, 5, 24, 8);
    SetPx(img, 2, 2, Rgb(0, 0, 200)); // COLOR2, interior
    SetPx(img, 0, 0, Rgb(0, 0, 200)); // COLOR2 on the border: not visited
    // The pixel at (2, 2) is visited and its eight neighbours of the first colour turn to 50 50
    // 50. Had the corner at (0, 0) been visited too, (1, 0) and (0, 1) would also have changed.
    EXPECT_TRUE(Cmd("setifcolorandnearcolor 0 0 0 0 0 200 50 50 50", img));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
        {
            uint32_t want = 0;
            if (x == 2 && y == 2)
                want = Rgb(0, 0, 200);
            else if (x == 0 && y == 0)
                want = Rgb(0, 0, 200);
            else if (std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1)
                want = Rgb(50, 50, 50);
            EXPECT_EQ(Px(img, x, y), want) << x << "," << y;
        }
    // Changes are seen at once: a COLOR3 equal to COLOR2 spreads upward and right.
    img.Init(5, 5, 24, 8);
    // Only the order of the scan carries the colour this far. From (1, 3) it first reaches (2, 3),
    // which is visited next and passes it on to the right, then the rows above follow. Working
    // from a copy of the canvas would stop after the 3 x 3 block around (1, 3).
    SetPx(img, 1, 3, Rgb(0, 0, 200));
    EXPECT_TRUE(Cmd("setifcolorandnearcolor 0 0 0 0 0 200 0 0 200", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(0, 0, 200));
    EXPECT_EQ(Px(img, 4, 4), Rgb(0, 0, 200));
    // Two columns leave no interior pixel to visit, and the command answers false instead of
    // succeeding with nothing done.
    img.Init(2, 5, 24, 8);
    EXPECT_FALSE(Cmd("setifcolorandnearcolor 0 0 0 0 0 200 50 50 50", img));
}

TEST_F(VkmCmd, RecolorRange)
{
    CVekPicture img;
    img.Init(4, 1, 24, 8);
    SetPx(img, 0, 0, Rgb(10, 20, 30));
    SetPx(img, 1, 0, Rgb(100, 100, 100));
    // Green and blue lie within the range here, yet the whole pixel stays: all three parts must be
    // in range before any of them is mapped.
    SetPx(img, 2, 0, Rgb(5, 20, 30)); // red below MIN: untouched
    SetPx(img, 3, 0, Rgb(50, 50, 50));
    // The arguments are COLOR1, COLOR2, MIN, MAX and a rectangle. The scales come to 2, 1 and 0.5,
    // so (10, 20, 30) becomes (0, 10, 10) and (100, 100, 100) becomes (180, 90, 45). These scales
    // are exact in binary, so truncation cannot lose a step.
    EXPECT_TRUE(Cmd("recolorrange 0 0 0 200 100 50 10 10 10 110 110 110 0 0 2 0", img));
    // scale = (C2 - C1) / (MAX - MIN), offset = C1 - scale * MIN, truncated.
    auto map = [](int v, int c2)
    { return (int)(v * ((double)c2 / 100.0) + (0 - ((double)c2 / 100.0) * 10)); };
    EXPECT_EQ(Px(img, 0, 0), Rgb(map(10, 200), map(20, 100), map(30, 50)));
    EXPECT_EQ(Px(img, 1, 0), Rgb(map(100, 200), map(100, 100), map(100, 50)));
    EXPECT_EQ(Px(img, 2, 0), Rgb(5, 20, 30));
    EXPECT_EQ(Px(img, 3, 0), Rgb(50, 50, 50)); // outside the rectangle
    // MIN = MAX: the pixels of exactly that colour get COLOR1.
    EXPECT_TRUE(Cmd("recolorrange 1 2 3 9 9 9 50 50 50 50 50 50", img));
    EXPECT_EQ(Px(img, 3, 0), Rgb(1, 2, 3));
}

TEST_F(VkmCmd, DrawPartlyOutside)
{
    std::vector<unsigned> pic(100);
    for (int i = 0; i < 100; ++i)
        pic[i] = Rgb(i % 10, i / 10, 1); // (x, y from the top, 1)
    m_Src.Add("p.tga", VkmMakeTga(10, 10, pic));
    CVekPicture img;
    img.Init(100, 100, 24, 8);
    EXPECT_TRUE(Cmd("draw p.tga 95 95", img));
    // A 5 x 5 region holding the picture's bottom-left 5 x 5 part.
    for (int y = 90; y < 100; ++y)
        for (int x = 90; x < 100; ++x)
        {
            // The two directions are cut differently. Columns keep the picture's left part, 0 to
            // 4, while rows keep its lower part, 5 to 9, so canvas (95, 95) shows source pixel (0,
            // 5) and not (0, 0).
            uint32_t want = (x >= 95 && y >= 95) ? Rgb(x - 95, y - 95 + 5, 1) : 0u;
            EXPECT_EQ(Px(img, x, y), want) << x << "," << y;
        }
    EXPECT_STREQ(m_Deps.GetFirstImage(), "p.tga");

    // X equal to the width fails without fetching.
    int gets = m_Src.m_nGets;
    EXPECT_FALSE(Cmd("draw p.tga 100 0", img));
    EXPECT_FALSE(Cmd("draw p.tga 0 100", img));
    EXPECT_FALSE(Cmd("draw p.tga 0", img));
    // The fetch count has not moved, so a bad position or a missing argument is turned down before
    // the archive is asked. The missing file comes after this check because finding it absent may
    // need a fetch.
    EXPECT_EQ(m_Src.m_nGets, gets);
    EXPECT_FALSE(Cmd("draw missing.tga 0 0", img));

    // Negative positions: the part inside the canvas.
    img.Init(4, 4, 24, 8);
    // Eight columns and seven rows fall off the top left, leaving 2 x 3 pixels; canvas (0, 0)
    // shows source (8, 7).
    EXPECT_TRUE(Cmd("draw p.tga -8 -7", img));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Px(img, x, y), (x < 2 && y < 3) ? Rgb(x + 8, y + 7, 1) : 0u) << x << "," << y;

    // A source rectangle, its y values counted up from the bottom.
    img.Init(6, 6, 24, 8);
    // The last four numbers are opposite corners in either order: columns 2 to 4 and rows 1 to 3
    // from the bottom, which are rows 6 to 8 from the top. Canvas (1, 1) therefore shows source
    // (2, 6).
    EXPECT_TRUE(Cmd("draw p.tga 1 1 FALSE FALSE FALSE 4 3 2 1", img));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            uint32_t want = 0;
            if (x >= 1 && x <= 3 && y >= 1 && y <= 3)
                want = Rgb(2 + (x - 1), 9 - (1 + (3 - y)), 1);
            EXPECT_EQ(Px(img, x, y), want) << x << "," << y;
        }
}

TEST_F(VkmCmd, DrawAlpha)
{
    std::vector<unsigned char> a = {0, 100, 200, 255};
    m_Src.Add(
        "a.tga",
        VkmMakeTga(2, 2, {Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(200, 100, 50), Rgb(9, 9, 9)}, &a));
    // Each product is divided and truncated before the sum, and the order matters: 200 over 10 at
    // alpha 200 gives 156 + 2 = 158, while one division of the whole sum would give 159.
    auto blend = [](int s, int c, int al) { return s * al / 255 + c * (255 - al) / 255; };

    // The canvas has no alpha: the colour is blended.
    CVekPicture img;
    img.Init(2, 2, 24, 8);
    Cmd("fill 10 20 30", img);
    EXPECT_TRUE(Cmd("draw a.tga 0 0 TRUE", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(Px(img, 1, 0), Rgb(blend(255, 10, 100), blend(0, 20, 100), blend(0, 30, 100)));
    EXPECT_EQ(Px(img, 0, 1), Rgb(blend(200, 10, 200), blend(100, 20, 200), blend(50, 30, 200)));
    EXPECT_EQ(Px(img, 1, 1), Rgb(9, 9, 9));

    // Copy-alpha: colour copied and alpha taken; MAXALPHA keeps the larger one.
    img.Init(2, 2, 24, 8);
    img.AlphaCreate();
    // A level of 150 lies between the picture's alphas, so both outcomes show: 0 is raised to 150,
    // while 200 and 255 win over it. The colour is copied even where the picture's alpha is 0.
    Cmd("fillmask 150", img);
    EXPECT_TRUE(Cmd("draw a.tga 0 0 TRUE TRUE", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(Alpha(img, 0, 0), 150);
    EXPECT_EQ(Alpha(img, 0, 1), 200);
    EXPECT_EQ(Alpha(img, 1, 1), 255);
    img.Init(2, 2, 24, 8);
    img.AlphaCreate();
    Cmd("fill 10 20 30", img);
    // The last switch asks for blending although the canvas has an alpha channel, and the
    // picture's alpha is still stored: (1, 0) becomes (106, 12, 18) with alpha 100.
    EXPECT_TRUE(Cmd("draw a.tga 0 0 TRUE FALSE TRUE", img));
    EXPECT_EQ(Alpha(img, 0, 0), 0);
    EXPECT_EQ(Px(img, 0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(Px(img, 1, 0), Rgb(blend(255, 10, 100), blend(0, 20, 100), blend(0, 30, 100)));
    EXPECT_EQ(Alpha(img, 1, 0), 100);

    // With the switch off the picture has no alpha: a plain copy.
    g_bUsePNGAlphaMasksInVkms = 0;
    // Pixel (0, 0) has alpha 0 in the file and would leave the canvas as it was if blended; full
    // red there shows that the alpha was not used.
    img.Init(2, 2, 24, 8);
    EXPECT_TRUE(Cmd("draw a.tga 0 0 TRUE", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(255, 0, 0));
}

TEST_F(VkmCmd, DrawTransAndAltMask)
{
    std::vector<unsigned char> a = {10, 20, 30, 40};
    m_Src.Add(
        "k.tga",
        VkmMakeTga(2, 2, {Rgb(255, 0, 255), Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(255, 0, 255)}, &a));
    m_Src.Add("k24.tga",
              VkmMakeTga(2, 2, {Rgb(255, 0, 255), Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(255, 0, 254)}));
    CVekPicture img;
    img.Init(2, 2, 24, 8);
    Cmd("fill 7 7 7", img);
    // The key must match exactly: (0, 0) is skipped, but (1, 1), whose blue is 254 and not 255, is
    // drawn.
    EXPECT_TRUE(Cmd("drawtrans k24.tga 0 0 255 0 255", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(7, 7, 7));
    EXPECT_EQ(Px(img, 1, 0), Rgb(1, 2, 3));
    EXPECT_EQ(Px(img, 1, 1), Rgb(255, 0, 254));
    EXPECT_FALSE(Cmd("drawtrans k24.tga 0 0 255 0", img));

    // Copy-alpha: key-coloured pixels keep their colour out but pass their alpha on.
    img.Init(2, 2, 24, 8);
    img.AlphaCreate();
    Cmd("fill 7 7 7", img);
    EXPECT_TRUE(Cmd("drawtrans k.tga 0 0 255 0 255 TRUE", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(7, 7, 7));
    EXPECT_EQ(Alpha(img, 0, 0), 10);
    EXPECT_EQ(Px(img, 1, 0), Rgb(1, 2, 3));
    EXPECT_EQ(Alpha(img, 1, 0), 20);
    EXPECT_EQ(Alpha(img, 1, 1), 40);

    // Alternate mask: colours of FILE, alpha of MASKFILE.
    m_Src.Add("m.tga", VkmMakeTga(2, 2, {0, 0, 0, 0}, &a));
    m_Src.Add("m3.tga", VkmMakeTga(3, 2, {0, 0, 0, 0, 0, 0}, nullptr));
    img.Init(2, 2, 24, 8);
    img.AlphaCreate();
    EXPECT_TRUE(Cmd("drawaltmask k24.tga m.tga 0 0 TRUE", img));
    EXPECT_EQ(Px(img, 0, 1), Rgb(4, 5, 6));
    EXPECT_EQ(Alpha(img, 0, 1), 30);
    // The mask file is recorded as a dependency like a drawn picture. It is also the first name
    // returned although other pictures were drawn earlier, so do not read the record as the order
    // of use.
    EXPECT_STREQ(m_Deps.GetFirstImage(), "m.tga");
    EXPECT_FALSE(Cmd("drawaltmask k24.tga m3.tga 0 0", img));
    // The script's start size equals the mask's 2 x 2, so a size mismatch, the cause of the
    // failure just above, cannot explain this one.
    m_Src.Add("s.vkm", "VKM 1.0\nstartsize 2 2\n");
    EXPECT_FALSE(Cmd("drawaltmask s.vkm m.tga 0 0", img)); // never a script
}

TEST_F(VkmCmd, RegionsAndTranslate)
{
    CVekPicture img;
    Gradient(img, 4, 3);
    // Rows 0 and 2 change places in columns 1 and 2, and the middle row maps onto itself. Column 0
    // is outside the region.
    EXPECT_TRUE(Cmd("flipinregion 1 0 2 2", img));
    EXPECT_EQ(Px(img, 1, 0), Rgb(1, 2, 7));
    EXPECT_EQ(Px(img, 2, 2), Rgb(2, 0, 7));
    EXPECT_EQ(Px(img, 1, 1), Rgb(1, 1, 7));
    EXPECT_EQ(Px(img, 0, 0), Rgb(0, 0, 7));
    Gradient(img, 4, 3);
    EXPECT_TRUE(Cmd("mirrorinregion 0 1 3 1", img));
    EXPECT_EQ(Px(img, 0, 1), Rgb(3, 1, 7));
    EXPECT_EQ(Px(img, 3, 1), Rgb(0, 1, 7));
    EXPECT_EQ(Px(img, 0, 0), Rgb(0, 0, 7));
    // An incomplete region is an error here, unlike fill, which then takes the whole canvas.
    EXPECT_FALSE(Cmd("mirrorinregion 0 1 3", img));

    // Move right by 1: column 0 is uncovered and takes the fill; the
    // last column's pixels leave the canvas.
    Gradient(img, 4, 3);
    img.AlphaCreate();
    EXPECT_TRUE(Cmd("translate 1 0 0 0 3 2 9 9 9 300", img));
    for (int y = 0; y < 3; ++y)
    {
        EXPECT_EQ(Px(img, 0, y), Rgb(9, 9, 9));
        // The fill's alpha keeps its low byte, so 300 is stored as 44. The fillmask command
        // differs: it clamps to 0 to 255.
        EXPECT_EQ(Alpha(img, 0, y), 300 & 0xFF);
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(Px(img, x, y), Rgb(x - 1, y, 7));
    }
    // Without a fill, vacated pixels keep their colour; a part of the canvas moves.
    Gradient(img, 4, 3);
    // Rows 1 and 2 of the two middle columns move up by one. Row 1 is both source and target, so
    // its old colour must reach row 0 before row 2 overwrites it.
    EXPECT_TRUE(Cmd("translate 0 -1 1 1 2 2", img));
    EXPECT_EQ(Px(img, 1, 0), Rgb(1, 1, 7));
    EXPECT_EQ(Px(img, 1, 1), Rgb(1, 2, 7));
    EXPECT_EQ(Px(img, 1, 2), Rgb(1, 2, 7)); // vacated, kept
    EXPECT_EQ(Px(img, 0, 0), Rgb(0, 0, 7));
    // Far away: nothing lands inside, nothing changes.
    Gradient(img, 4, 3);
    // A fill colour is given, but it is not applied when the moved block misses the canvas
    // completely: the source pixels stay.
    EXPECT_TRUE(Cmd("translate 2000000000 2000000000 0 0 3 2 1 1 1", img));
    EXPECT_EQ(Px(img, 2, 2), Rgb(2, 2, 7));
    EXPECT_FALSE(Cmd("translate 1", img));
}

TEST_F(VkmCmd, Tone)
{
    CVekPicture img;
    img.Init(256, 1, 24, 8);
    for (int v = 0; v < 256; ++v)
        SetPx(img, v, 0, Rgb(v, v, 255 - v));
    // Brightness may run from -255 to 255 and contrast from -100 to 100; the ends themselves are
    // accepted in the cases below. A missing contrast counts as 0, so light 20 simply adds 20.
    EXPECT_FALSE(Cmd("light 256", img));
    EXPECT_FALSE(Cmd("light 0 101", img));
    EXPECT_FALSE(Cmd("light", img));
    EXPECT_TRUE(Cmd("light 20", img));
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(Px(img, v, 0),
                  Rgb(std::min(v + 20, 255), std::min(v + 20, 255), std::min(255 - v + 20, 255)));

    // Contrast stretches the distance from 128, then brightness is added. For light -30 40, v =
    // 200 gives -30 + 128 + 100.8 = 198.8, truncated to 198. The float steps decide the
    // truncation, so reordering them can shift a result by one.
    auto lightRef = [](int v, int b, int c)
    {
        int i = (int)((float)b + 128.0f + (float)((v - 128) * (c + 100)) / 100.0f);
        return i < 0 ? 0 : i > 255 ? 255 : i;
    };
    // The argument of gamma is in thousandths, from 100 to 5000. With 2200 the exponent is 1 / 2.2
    // and the result is scaled back to 255: v = 128 comes out at about 186.4 and is stored as 186.
    auto gammaRef = [](int v, float g)
    {
        float inv = 1.0f / g;
        int i = (int)(std::pow((float)v, inv) / (std::pow(255.0f, inv) / 255.0f));
        return i < 0 ? 0 : i > 255 ? 255 : i;
    };
    // A g above 0 marks a gamma case and selects gammaRef; light cases leave it at 0 and use b and
    // c.
    struct Case
    {
        const char* pCmd;
        int b, c;
        float g;
        bool ok;
    } cases[] = {
        {"light -30 40", -30, 40, 0, true},     {"light 255 -100", 255, -100, 0, true},
        {"light -255 100", -255, 100, 0, true}, {"gamma 99", 0, 0, 0, false},
        {"gamma 5001", 0, 0, 0, false},         {"gamma 100", 0, 0, 0.1f, true},
        {"gamma 5000", 0, 0, 5.0f, true},       {"gamma 2200", 0, 0, 2.2f, true},
    };
    for (const Case& k : cases)
    {
        img.Init(256, 1, 24, 8);
        img.AlphaCreate();
        // The one row holds every value from 0 to 255 in red, green and alpha. The alpha ramp must
        // come through unchanged, since tone commands work on colour alone.
        for (int v = 0; v < 256; ++v)
        {
            SetPx(img, v, 0, Rgb(v, 255 - v, v / 2));
            SetAlpha(img, v, 0, (unsigned char)v);
        }
        EXPECT_EQ(Cmd(k.pCmd, img), k.ok) << k.pCmd;
        if (!k.ok)
            continue;
        for (int v = 0; v < 256; ++v)
        {
            auto f = [&](int x) { return k.g > 0 ? gammaRef(x, k.g) : lightRef(x, k.b, k.c); };
            ASSERT_EQ(Px(img, v, 0), Rgb(f(v), f(255 - v), f(v / 2))) << k.pCmd << " v=" << v;
            ASSERT_EQ(Alpha(img, v, 0), v);
        }
    }
}

TEST_F(VkmCmd, Masks)
{
    CVekPicture img;
    Gradient(img, 4, 4);
    // The commands that write alpha fail while the canvas has no alpha channel; createmask adds
    // one that is fully opaque, and calling it again is no error.
    EXPECT_FALSE(Cmd("fillmask 10", img));
    EXPECT_FALSE(Cmd("setmaskifcolor 10 1 1 7", img));
    EXPECT_FALSE(Cmd("computemaskfromcolor 1 1 1 0 0 0 1 1 1 0 0 0", img));
    EXPECT_TRUE(Cmd("createmask", img));
    EXPECT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(Alpha(img, 2, 2), 255);
    EXPECT_TRUE(Cmd("createmask", img));

    EXPECT_TRUE(Cmd("fillmask 300 1 1 2 2", img));
    EXPECT_EQ(Alpha(img, 1, 1), 255);
    EXPECT_TRUE(Cmd("fillmask -4 1 1 2 2", img));
    EXPECT_EQ(Alpha(img, 2, 2), 0);
    EXPECT_EQ(Alpha(img, 3, 3), 255);

    EXPECT_TRUE(Cmd("fillmask 255", img));
    EXPECT_TRUE(Cmd("setmaskifcolor 77 1 1 7", img)); // MAX = MIN
    EXPECT_EQ(Alpha(img, 1, 1), 77);
    EXPECT_EQ(Alpha(img, 1, 2), 255);
    // The level is followed by the lowest and highest colour and a rectangle. Pixel (3, 3) is left
    // out twice over, by its red of 3 and by its column.
    EXPECT_TRUE(Cmd("setmaskifcolor 66 0 0 0 2 3 7 0 0 2 3", img));
    EXPECT_EQ(Alpha(img, 2, 3), 66);
    EXPECT_EQ(Alpha(img, 3, 3), 255);
    EXPECT_EQ(Alpha(img, 0, 0), 66);

    // alpha = ((r*MR+AR)/DR + (g*MG+AG)/DG + (b*MB+AB)/DB) / 3, clamped.
    EXPECT_FALSE(Cmd("computemaskfromcolor 1 1 1 0 0 0 1 1 0 0 0 0", img));
    EXPECT_FALSE(Cmd("computemaskfromcolor 1 1 1 0 0 0 1 1", img));
    // The numbers are three factors, three addends, three divisors and the colour range. Pixel (1,
    // 2) gives 305 / 2 = 152, -13 / -3 = 4 and 5 / 4 = 1, and 157 / 3 = 52. Each division
    // truncates toward zero, so the steps cannot be merged. A zero divisor is refused, as above.
    EXPECT_TRUE(Cmd("computemaskfromcolor 300 -7 2 5 1 -9 2 -3 4 0 0 0 255 255 255", img));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            int r = x, g = y, b = 7;
            int a = ((r * 300 + 5) / 2 + (g * -7 + 1) / -3 + (b * 2 - 9) / 4) / 3;
            a = a < 0 ? 0 : a > 255 ? 255 : a;
            EXPECT_EQ(Alpha(img, x, y), a) << x << "," << y;
        }
    EXPECT_TRUE(
        Cmd("computemaskfromcolor 2147483647 2147483647 2147483647 0 0 0 1 1 1 3 3 7", img));
    // Three times 2147483647 does not fit in 32 bits, so the sum has to be formed in a wider type
    // to reach the clamp at 255. The range names the single colour 3 3 7, found only at (3, 3).
    EXPECT_EQ(Alpha(img, 3, 3), 255);
}

TEST_F(VkmCmd, ResampleAndRotateProperties)
{
    CVekPicture img;
    Gradient(img, 40, 20);
    // The factors are thousandths despite the command's name: 500 halves the width from 40 to 20
    // and 2000 doubles the height from 20 to 40.
    EXPECT_TRUE(Cmd("resamplepercent 500 2000", img));
    EXPECT_EQ(img.GetWidth(), 20);
    EXPECT_EQ(img.GetHeight(), 40);
    EXPECT_TRUE(Cmd("resamplepercent 1000 1000", img));
    EXPECT_EQ(img.GetWidth(), 20);
    EXPECT_TRUE(Cmd("resample 7 3 NEAREST_NEIGHBOUR", img));
    EXPECT_EQ(img.GetWidth(), 7);
    EXPECT_EQ(img.GetHeight(), 3);
    // Sizes beyond the caps, negative or in overflow leave the canvas as it is.
    EXPECT_TRUE(Cmd("resample 2000000000 2000000000", img));
    // A true result means the arguments could be read, not that the size changed; the unchanged 7
    // x 3 below is what shows the request was dropped.
    EXPECT_TRUE(Cmd("resamplepercent 2147483647 2147483647", img));
    EXPECT_TRUE(Cmd("resample -5 3", img));
    EXPECT_EQ(img.GetWidth(), 7);
    EXPECT_EQ(img.GetHeight(), 3);
    EXPECT_FALSE(Cmd("resample 5", img));

    // A flat picture stays flat under every filter.
    img.Init(10, 10, 24, 8);
    Cmd("fill 90 80 70", img);
    EXPECT_TRUE(Cmd("resample 23 17 BICUBIC REPEAT FALSE", img));
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            ASSERT_EQ(Px(img, x, y), Rgb(90, 80, 70));

    // Quarter turns: sizes swap, the top-left corner goes where the turn takes it.
    Gradient(img, 5, 3);
    // The following steps track the marked corner (0, 0): left takes it to (0, 4), right back to
    // (0, 0), the half turn to (4, 2), flip to (4, 0) and mirror home again. Each step relies on
    // the one before.
    EXPECT_TRUE(Cmd("rotateleft", img));
    EXPECT_EQ(img.GetWidth(), 3);
    EXPECT_EQ(img.GetHeight(), 5);
    EXPECT_EQ(Px(img, 0, 4), Rgb(0, 0, 7));
    EXPECT_TRUE(Cmd("rotateright", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(0, 0, 7));
    EXPECT_TRUE(Cmd("rotate180", img));
    EXPECT_EQ(Px(img, 4, 2), Rgb(0, 0, 7));
    EXPECT_TRUE(Cmd("flip", img));
    EXPECT_EQ(Px(img, 4, 0), Rgb(0, 0, 7));
    EXPECT_TRUE(Cmd("mirror", img));
    EXPECT_EQ(Px(img, 0, 0), Rgb(0, 0, 7));

    // rotate 90000 through the general rotation, growing: the same as rotateleft.
    CVekPicture turned;
    Gradient(img, 5, 3);
    Gradient(turned, 5, 3);
    turned.RotateLeft();
    // Angles are thousandths of a degree and positive ones turn left. With the two closing FALSE
    // switches the canvas changes to 3 x 5; without them, as in the 45 degree case, it keeps its
    // size. Nearest neighbour mixes no colours, which allows an exact comparison.
    EXPECT_TRUE(Cmd("rotate 90000 NEAREST_NEIGHBOUR COLOR 0 0 0 FALSE FALSE", img));
    ASSERT_EQ(img.GetWidth(), 3);
    ASSERT_EQ(img.GetHeight(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Px(img, x, y), Px(turned, x, y));

    // 45 degrees keeping the size: the centre keeps its colour, corners get the colour.
    img.Init(21, 21, 24, 8);
    Cmd("fill 200 200 200", img);
    // An odd side gives a true centre pixel at (10, 10). A corner lies about 14.1 pixels from it,
    // and turned back by 45 degrees it falls beyond the square's half side of 10.5, so it takes
    // the given colour.
    EXPECT_TRUE(Cmd("rotate 45000 BILINEAR COLOR 1 2 3", img));
    EXPECT_EQ(img.GetWidth(), 21);
    EXPECT_EQ(Px(img, 10, 10), Rgb(200, 200, 200));
    EXPECT_EQ(Px(img, 0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(Px(img, 20, 20), Rgb(1, 2, 3));
    EXPECT_FALSE(Cmd("rotate", img));
}
