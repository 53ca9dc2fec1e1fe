#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "kel32/libs/RleSprite/Raster/Raster.h"

namespace
{

// A 16-bit picture filled with a marker.
struct Pic16
{
    Pic16(int w, int h, unsigned short fill, int bpp = 2)
        : px((size_t)w * h, fill), surf{reinterpret_cast<unsigned char*>(px.data()), (long)w * 2, w,
                                        h, bpp}
    {
    }
    unsigned short& At(int x, int y) { return px[(size_t)y * surf.nWidth + x]; }
    std::vector<unsigned short> px;
    RASTERSURF surf;
};

CRasterVect V(float x, float y, float u = 0, float v = 0)
{
    CRasterVect r = {x, y, u, v, 0, 0, 0};
    return r;
}

typedef std::vector<std::pair<float, float>> Points;

Points Result()
{
    Points p;
    for (int i = 0; i < g_nVerts; ++i)
        p.push_back({g_pVerts2[i].x, g_pVerts2[i].y});
    std::sort(p.begin(), p.end());
    return p;
}

TEST(Raster, PowerOfTwoAndTurning)
{
    const std::pair<int, int> pow2[] = {{0, 0},  {1, 1},  {2, 1},       {3, 0},
                                        {64, 1}, {96, 0}, {INT_MIN, 1}, {-1, 0}};
    for (auto& c : pow2)
        EXPECT_EQ(c.second, IsPowerOfTwo(c.first)) << c.first;

    // On screen (y down) this square runs clockwise, which gives positive cross products.
    CRasterVect sq[4] = {V(0, 0), V(4, 0), V(4, 4), V(0, 4)};
    EXPECT_EQ(0, ConvexAndClockwise(sq, 4));
    CRasterVect rev[4] = {V(0, 4), V(4, 4), V(4, 0), V(0, 0)};
    EXPECT_EQ(1, ConvexAndClockwise(rev, 4));
    CRasterVect dart[4] = {V(0, 4), V(2, 2), V(4, 4), V(2, 0)};
    EXPECT_EQ(0, ConvexAndClockwise(dart, 4));
    CRasterVect line[3] = {V(0, 0), V(1, 1), V(2, 2)};
    EXPECT_EQ(0, ConvexAndClockwise(line, 3));
}

TEST(Raster, ClipAgainstEachEdge)
{
    CRasterVect sq[4] = {V(2, 2), V(8, 2), V(8, 8), V(2, 8)};
    struct Case
    {
        int left, top, right, bottom;
        Points expected;
    } cases[] = {
        {5, 0, 20, 20, {{5, 2}, {5, 8}, {8, 2}, {8, 8}}}, // left
        {0, 0, 5, 20, {{2, 2}, {2, 8}, {5, 2}, {5, 8}}},  // right
        {0, 5, 20, 20, {{2, 5}, {2, 8}, {8, 5}, {8, 8}}}, // top
        {0, 0, 20, 5, {{2, 2}, {2, 5}, {8, 2}, {8, 5}}},  // bottom
        {0, 0, 20, 20, {{2, 2}, {2, 8}, {8, 2}, {8, 8}}}, // inside: unchanged
        {4, 3, 6, 7, {{4, 3}, {4, 7}, {6, 3}, {6, 7}}},   // all four
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        ASSERT_EQ(1, Clip(sq, 4, c.left, c.top, c.right, c.bottom));
        EXPECT_EQ(c.expected, Result());
    }

    // A triangle cut at one corner becomes a quadrilateral; y is interpolated.
    CRasterVect tri[3] = {V(0, 0), V(10, 0), V(0, 10)};
    ASSERT_EQ(1, Clip(tri, 3, 0, 0, 20, 5));
    EXPECT_EQ((Points{{0, 0}, {0, 5}, {5, 5}, {10, 0}}), Result());
    // A corner cut diagonally.
    ASSERT_EQ(1, Clip(sq, 4, 0, 0, 6, 20));
    EXPECT_EQ(4, g_nVerts);

    // Nothing left outside any edge.
    EXPECT_EQ(0, Clip(sq, 4, 10, 0, 20, 20));
    EXPECT_EQ(0, Clip(sq, 4, 0, 0, 2, 20)); // right edge excluded: x < 2
    EXPECT_EQ(0, Clip(sq, 4, 0, 9, 20, 20));
    EXPECT_EQ(0, Clip(sq, 4, 0, 0, 20, 1));

    // Clipping the last result again works on a copy of it.
    ASSERT_EQ(1, Clip(sq, 4, 0, 0, 5, 20));
    ASSERT_EQ(1, Clip(g_pVerts2, g_nVerts, 0, 0, 20, 5));
    EXPECT_EQ((Points{{2, 2}, {2, 5}, {5, 2}, {5, 5}}), Result());

    // Too many vertices and non-numbers are refused.
    std::vector<CRasterVect> many(RASTER_MAXVERTS + 1, V(1, 1));
    EXPECT_EQ(0, Clip(many.data(), (int)many.size(), 0, 0, 20, 20));
    CRasterVect nan[3] = {V(NAN, 0), V(4, 0), V(0, 4)};
    EXPECT_EQ(0, Clip(nan, 3, 0, 0, 20, 20));
}

// A 4x4 texture whose texels name their row and column: 0x100 * (row + 1) + col.
Pic16 Texture4()
{
    Pic16 t(4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t.At(x, y) = (unsigned short)(0x100 * (y + 1) + x);
    return t;
}

TEST(Raster, AffineMapCopiesAndKeys)
{
    Pic16 tex = Texture4();
    Pic16 dest(8, 8, 0xEEEE);
    CRasterVect q[4] = {V(2, 1, 0, 0), V(6, 1, 4, 0), V(6, 5, 4, 4), V(2, 5, 0, 4)};
    ASSERT_EQ(1, AffineMap(q, 4, &dest.surf, &tex.surf, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            bool in = x >= 2 && x < 6 && y >= 1 && y < 5;
            EXPECT_EQ(in ? tex.At(x - 2, y - 1) : 0xEEEE, dest.At(x, y)) << x << "," << y;
        }

    // Transparent: texels equal to the key are skipped.
    Pic16 dest2(8, 8, 0xEEEE);
    ASSERT_EQ(1, AffineMap(q, 4, &dest2.surf, &tex.surf, 1, 0x0302));
    EXPECT_EQ(0xEEEE, dest2.At(4, 3));
    EXPECT_EQ(0x0301, dest2.At(3, 3));

    // Coordinates past the texture wrap by its width.
    Pic16 dest3(8, 8, 0xEEEE);
    CRasterVect w[4] = {V(0, 0, 2, 0), V(4, 0, 6, 0), V(4, 1, 6, 1), V(0, 1, 2, 1)};
    ASSERT_EQ(1, AffineMap(w, 4, &dest3.surf, &tex.surf, 0, 0));
    EXPECT_EQ((std::vector<unsigned short>{0x102, 0x103, 0x100, 0x101}),
              std::vector<unsigned short>(dest3.px.begin(), dest3.px.begin() + 4));

    // Polygons beyond the picture are cut to it (unclipped mapping).
    Pic16 dest4(4, 4, 0xEEEE);
    CRasterVect big[4] = {V(-4, -4, 0, 0), V(8, -4, 12, 0), V(8, 8, 12, 12), V(-4, 8, 0, 12)};
    ASSERT_EQ(1, AffineMap(big, 4, &dest4.surf, &tex.surf, 0, 0));
    EXPECT_EQ(tex.px, dest4.px);

    // Texture widths other than powers of two, and other pixel sizes, are refused.
    Pic16 odd(3, 3, 0);
    EXPECT_EQ(0, AffineMap(q, 4, &dest.surf, &odd.surf, 0, 0));
    Pic16 deep(8, 8, 0, 4);
    EXPECT_EQ(0, AffineMap(q, 4, &deep.surf, &tex.surf, 0, 0));
    EXPECT_EQ(0, FlatShade(q, 4, &deep.surf, 1));
    RECT clip = {0, 0, 8, 8};
    EXPECT_EQ(0, DrawLine(&deep.surf, 0, 0, 5, 5, 2, 1, clip));
}

TEST(Raster, ClipAffineMapInterpolatesTexture)
{
    Pic16 tex = Texture4();
    Pic16 dest(8, 4, 0xEEEE);
    // The quad reaches two pixels past the left edge: u starts at 2 there.
    CRasterVect q[4] = {V(-2, 0, 0, 0), V(2, 0, 4, 0), V(2, 4, 4, 4), V(-2, 4, 0, 4)};
    ASSERT_EQ(1, ClipAffineMap(q, 4, &dest.surf, &tex.surf, 0, 0, -1, 0, 0, 0));
    for (int y = 0; y < 4; ++y)
    {
        EXPECT_EQ(tex.At(2, y), dest.At(0, y));
        EXPECT_EQ(tex.At(3, y), dest.At(1, y));
        EXPECT_EQ(0xEEEE, dest.At(2, y));
    }
    // An explicit clip rectangle; nothing left returns 0.
    Pic16 dest2(8, 4, 0xEEEE);
    CRasterVect r[4] = {V(0, 0, 0, 0), V(4, 0, 4, 0), V(4, 4, 4, 4), V(0, 4, 0, 4)};
    ASSERT_EQ(1, ClipAffineMap(r, 4, &dest2.surf, &tex.surf, 0, 0, 1, 3, 1, 2));
    EXPECT_EQ(tex.At(1, 1), dest2.At(1, 1));
    EXPECT_EQ(tex.At(2, 1), dest2.At(2, 1));
    EXPECT_EQ(0xEEEE, dest2.At(3, 1));
    EXPECT_EQ(0xEEEE, dest2.At(1, 2));
    EXPECT_EQ(0xEEEE, dest2.At(0, 1));
    EXPECT_EQ(0, ClipAffineMap(r, 4, &dest2.surf, &tex.surf, 0, 0, 5, 8, 0, 4));
}

TEST(Raster, RenderBitmapRotatesAndScales)
{
    Pic16 tex = Texture4();
    // Angle 0 with the source (0, 0, 4, 4): an exact copy centred on (10, 10).
    Pic16 same(20, 20, 0xEEEE);
    RECT full = {0, 0, 4, 4};
    ASSERT_EQ(1, RenderBitmap(10, 10, &full, &same.surf, &tex.surf, 0.0f, 1.0f, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(tex.At(x, y), same.At(8 + x, 8 + y));

    // 90 degrees with the default source (0, 0, 3, 3): the texture turns
    // clockwise; three texel steps spread over four pixels, so destination
    // row i shows texture column 0, 0, 1, 2 and column j texture row 3 - j.
    Pic16 turned(20, 20, 0xEEEE);
    ASSERT_EQ(1, RenderBitmap(10, 10, nullptr, &turned.surf, &tex.surf, 90.0f, 1.0f, 0, 0));
    const int col[4] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(tex.At(col[i], 3 - j), turned.At(8 + j, 8 + i)) << j << "," << i;
    int changed = 0;
    for (unsigned short p : turned.px)
        changed += p != 0xEEEE;
    EXPECT_EQ(16, changed);

    // -90 degrees turns it the other way: row i shows texture column 3 - i,
    // column j texture row 0, 0, 1, 2.
    Pic16 back(20, 20, 0xEEEE);
    ASSERT_EQ(1, RenderBitmap(10, 10, nullptr, &back.surf, &tex.surf, -90.0f, 1.0f, 0, 0));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(tex.At(3 - i, col[j]), back.At(8 + j, 8 + i)) << j << "," << i;

    // Scale 2 of the top-left 2x2 texels: each texel becomes 2x2 pixels.
    Pic16 big(20, 20, 0xEEEE);
    RECT quarter = {0, 0, 2, 2};
    ASSERT_EQ(1, RenderBitmap(10, 10, &quarter, &big.surf, &tex.surf, 0.0f, 2.0f, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Texture corners (-2, -2)..(2, 2) scaled by 2: pixels 6..13.
            EXPECT_EQ(tex.At(x / 4, y / 4), big.At(6 + x, 6 + y)) << x << "," << y;
        }

    // Wholly off the picture: nothing left.
    Pic16 off(8, 8, 0xEEEE);
    EXPECT_EQ(0, RenderBitmap(-20, 4, nullptr, &off.surf, &tex.surf, 30.0f, 1.0f, 0, 0));
}

TEST(Raster, ThickLines)
{
    // Horizontal, width 4: the rectangle x 2..12, y 3..7 fills rows 3..6, columns 2..11.
    Pic16 h(20, 12, 0);
    RECT all = {0, 0, 20, 12};
    ASSERT_EQ(1, DrawLine(&h.surf, 2, 5, 12, 5, 4, 0x7777, all));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ((x >= 2 && x < 12 && y >= 3 && y < 7) ? 0x7777 : 0, h.At(x, y))
                << x << "," << y;

    // Vertical, width 2, clipped at y 8: columns 4..5, rows 2..7.
    Pic16 v(20, 12, 0);
    RECT top = {0, 0, 20, 8};
    ASSERT_EQ(1, DrawLine(&v.surf, 5, 2, 5, 12, 2, 0x1234, top));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ((x >= 4 && x < 6 && y >= 2 && y < 8) ? 0x1234 : 0, v.At(x, y))
                << x << "," << y;

    // A diagonal line covers its own ends and stays near its axis.
    Pic16 d(20, 20, 0);
    RECT all2 = {0, 0, 20, 20};
    ASSERT_EQ(1, DrawLine(&d.surf, 3, 3, 15, 15, 3, 0x00FF, all2));
    EXPECT_EQ(0x00FF, d.At(4, 4));
    EXPECT_EQ(0x00FF, d.At(14, 14));
    EXPECT_EQ(0x00FF, d.At(9, 9));
    EXPECT_EQ(0, d.At(15, 3));
    EXPECT_EQ(0, d.At(3, 15));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            if (d.At(x, y))
            {
                EXPECT_LE(std::abs(x - y), 3) << x << "," << y;
            }
        }

    // Outside the clip rectangle: nothing drawn, still 1.
    Pic16 o(8, 8, 0);
    RECT corner = {0, 0, 2, 2};
    EXPECT_EQ(1, DrawLine(&o.surf, 5, 5, 7, 5, 2, 0x1111, corner));
    EXPECT_EQ(std::vector<unsigned short>(64, 0), o.px);
    // A clip rectangle larger than the picture is held to it.
    RECT huge = {-100, -100, 100, 100};
    EXPECT_EQ(1, DrawLine(&o.surf, -50, 4, 50, 4, 2, 0x2222, huge));
    EXPECT_EQ(0x2222, o.At(0, 3));
    EXPECT_EQ(0x2222, o.At(7, 4));
    EXPECT_EQ(0, o.At(0, 5));
}

} // namespace
