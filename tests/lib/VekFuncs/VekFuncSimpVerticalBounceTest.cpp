#include "lib/VekFuncs/VekFuncSimpVerticalBounce.h"
#include "lib/VekFuncs/VekFuncSimpVerticalBounceYFlip.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{

struct Sample
{
    int ms;
    int x;
    int y;
    int segment;
};

void ExpectPath(CVekFuncSimpVerticalBounce& f, const Sample* samples, size_t n)
{
    for (size_t i = 0; i < n; i++)
    {
        int x = -1, y = -1;
        ASSERT_TRUE(f.GetPos(samples[i].ms, x, y)) << samples[i].ms;
        EXPECT_EQ(samples[i].x, x) << samples[i].ms;
        EXPECT_EQ(samples[i].y, y) << samples[i].ms;
        EXPECT_EQ(samples[i].segment, f.GetSegment(samples[i].ms)) << samples[i].ms;
    }
}

TEST(VekFuncSimpVerticalBounce, FindBounceTime)
{
    struct Case
    {
        double v, a, y, floor;
        bool found;
        double dt;
    } cases[] = {
        {0.0, -200.0, 100.0, 0.0, true, 1.0},  // dropped from rest
        {200.0, -200.0, 0.0, 0.0, true, 2.0},  // thrown up from the floor
        {0.0, 200.0, 100.0, 0.0, false, 0.0},  // accelerating away
        {0.0, -200.0, -10.0, 0.0, false, 0.0}, // below the floor already
        {-50.0, 0.0, 100.0, 0.0, true, 2.0},   // steady fall
        {50.0, 0.0, 100.0, 0.0, false, 0.0},   // steady rise
        {0.0, 0.0, 100.0, 0.0, false, 0.0},    // standing still
    };
    for (const Case& c : cases)
    {
        double dt = -1.0;
        EXPECT_EQ(c.found, CVekFuncSimpVerticalBounce::FindBounceTime(c.v, c.a, c.y, c.floor, dt))
            << c.v << c.a;
        if (c.found)
        {
            EXPECT_DOUBLE_EQ(c.dt, dt);
        }
    }
}

// Dropped from 100 under 200 px/s^2 onto the floor at 0: contact after 1 s at
// 200 px/s. Energy 1000 bounces back to 100; one bounce, then the rest segment.
TEST(VekFuncSimpVerticalBounce, OneBounceThenRest)
{
    CVekFuncSimpVerticalBounce f;
    ASSERT_TRUE(f.Init(0, 0, 100, 50000, 0, 0, -200000, 0, 1000, 1000, 1));
    ASSERT_EQ(3, f.GetNumSegments());
    const CVekFuncSimpVerticalBounce::Segment* s1 = f.GetSegmentData(1);
    ASSERT_TRUE(s1);
    EXPECT_DOUBLE_EQ(1.0, s1->t);
    EXPECT_DOUBLE_EQ(200.0, s1->vy);
    EXPECT_DOUBLE_EQ(50.0, s1->x);
    const CVekFuncSimpVerticalBounce::Segment* s2 = f.GetSegmentData(2);
    ASSERT_TRUE(s2);
    EXPECT_DOUBLE_EQ(3.0, s2->t);
    EXPECT_DOUBLE_EQ(0.0, s2->vy);
    EXPECT_DOUBLE_EQ(0.0, s2->ay);
    EXPECT_EQ(nullptr, f.GetSegmentData(3));

    const Sample path[] = {
        {-500, 0, 100, 0},  {0, 0, 100, 1},    {500, 25, 75, 1},
        {999, 49, 0, 1},    {1000, 50, 0, 2},  {2000, 100, 100, 2},
        {2500, 125, 75, 2}, {3000, 150, 0, 3}, {9000, 150, 0, 3},
    };
    ExpectPath(f, path, sizeof(path) / sizeof(path[0]));
    EXPECT_FALSE(f.LastSegment(2999));
    EXPECT_TRUE(f.LastSegment(3000));
}

// Energy 250 halves the speed at each contact: 200, 100, 50, 25.
TEST(VekFuncSimpVerticalBounce, QuarterEnergyHalvesTheSpeed)
{
    CVekFuncSimpVerticalBounce f;
    ASSERT_TRUE(f.Init(0, 0, 100, 0, 0, 0, -200000, 0, 5000, 250, 3));
    ASSERT_EQ(5, f.GetNumSegments());
    const double speeds[] = {0.0, 100.0, 50.0, 25.0, 0.0};
    const double starts[] = {0.0, 1.0, 2.0, 2.5, 2.75};
    for (int i = 0; i < 5; i++)
    {
        EXPECT_DOUBLE_EQ(speeds[i], f.GetSegmentData(i)->vy) << i;
        EXPECT_DOUBLE_EQ(starts[i], f.GetSegmentData(i)->t) << i;
    }
    const Sample path[] = {{1500, 0, 25, 2}, {2250, 0, 6, 3}, {2750, 0, 0, 5}, {4000, 0, 0, 5}};
    ExpectPath(f, path, 4);
}

TEST(VekFuncSimpVerticalBounce, NoFloorContactFliesOn)
{
    CVekFuncSimpVerticalBounce f;
    ASSERT_TRUE(f.Init(0, 0, 100, 0, 0, 0, 200000, 0, 1000, 1000, 2));
    EXPECT_EQ(1, f.GetNumSegments());
    const Sample path[] = {{1000, 0, 200, 1}};
    ExpectPath(f, path, 1);
    EXPECT_TRUE(f.LastSegment(1000));
}

// Nothing kept: the first contact ends the path on the floor.
TEST(VekFuncSimpVerticalBounce, NoEnergyKeptRestsOnTheFloor)
{
    CVekFuncSimpVerticalBounce f;
    ASSERT_TRUE(f.Init(0, 0, 100, 10000, 0, 0, -200000, 0, 1000, 0, 3));
    EXPECT_EQ(2, f.GetNumSegments());
    const Sample path[] = {{1000, 10, 0, 2}, {5000, 10, 0, 2}};
    ExpectPath(f, path, 2);
}

TEST(VekFuncSimpVerticalBounce, RefusedAndUninitialised)
{
    CVekFuncSimpVerticalBounce f;
    EXPECT_FALSE(f.Init(0, 0, 100, 0, 0, 0, -200000, 0, 1000, 1000, 0));
    EXPECT_FALSE(f.Init(0, 0, 100, 0, 0, 0, -200000, 0, 0, 1000, 1));
    EXPECT_FALSE(f.IsInit());
    int x = 5, y = 6;
    EXPECT_FALSE(f.GetPos(0, x, y));
    EXPECT_EQ(5, x);
    EXPECT_EQ(6, y);
    EXPECT_EQ(0, f.GetSegment(1000));
    EXPECT_FALSE(f.LastSegment(1000));
}

// The mayor sign's board: waits at y -600 until 400 ms, falls at 400 px/s
// accelerating by 800 px/s^2 to the floor at 315 (about 1.09 s), rebounds
// about 4 px and rests after two bounces.
TEST(VekFuncSimpVerticalBounceYFlip, FallingBoardInScreenCoordinates)
{
    CVekFuncSimpVerticalBounceYFlip f;
    ASSERT_TRUE(f.Init(768, 400, 512, -600, 0, 400000, 0, 800000, 315, 150000, 4, 2));
    EXPECT_EQ(768, f.GetAxis());
    ASSERT_EQ(4, f.GetNumSegments());

    const double fall = (-1.0 + std::sqrt(1.0 + 4.0 * 915.0 / 400.0)) / 2.0;
    EXPECT_NEAR(0.4 + fall, f.GetSegmentData(1)->t, 1e-9);

    int x, y;
    ASSERT_TRUE(f.GetPos(0, x, y));
    EXPECT_EQ(512, x);
    EXPECT_EQ(-600, y);
    ASSERT_TRUE(f.GetPos(900, x, y));
    EXPECT_EQ(-300, y);

    // Highest point of the first rebound.
    int top = 1000;
    const int contact = 400 + (int)(fall * 1000.0) + 1;
    for (int ms = contact; ms < contact + 300; ms++)
    {
        ASSERT_TRUE(f.GetPos(ms, x, y));
        EXPECT_LE(y, 315);
        if (y < top)
            top = y;
    }
    EXPECT_GE(top, 310);
    EXPECT_LE(top, 312);

    EXPECT_TRUE(f.LastSegment(1800));
    ASSERT_TRUE(f.GetPos(1800, x, y));
    EXPECT_EQ(512, x);
    EXPECT_EQ(315, y);

    // Through the base class, the double form reaches the flipped int form.
    CVekFuncBaseTXY* base = &f;
    double dx, dy;
    ASSERT_TRUE(base->GetPos(900.5, dx, dy));
    EXPECT_DOUBLE_EQ(-300.0, dy);
}

} // namespace
