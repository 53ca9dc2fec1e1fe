#include "lib/VekFuncs/VekFuncSimpProjectile.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{

struct Sample
{
    int ms;
    int x;
    int y;
};

void ExpectPath(CVekFuncBaseTXY& f, const Sample* samples, size_t n)
{
    for (size_t i = 0; i < n; i++)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(f.GetPos(samples[i].ms, x, y)) << samples[i].ms;
        EXPECT_EQ(samples[i].x, x) << samples[i].ms;
        EXPECT_EQ(samples[i].y, y) << samples[i].ms;
    }
}

// Level ends: T = 2 s, H = 50: apex after 1 s, G = 100, vy = 100, vx = 100.
TEST(VekFuncSimpProjectile, InitGLevelEndsApexAtHalfTime)
{
    CVekFuncSimpProjectile free;
    ASSERT_TRUE(free.Init_g(1000, 0, 100, 200, 100, 2000, -50, 0, false, false));
    EXPECT_DOUBLE_EQ(100.0, free.GetGravity());
    EXPECT_DOUBLE_EQ(100.0, free.GetSpeedY());
    EXPECT_DOUBLE_EQ(100.0, free.GetSpeedX());
    const Sample unheld[] = {{1000, 0, 100},   {1500, 50, 137},  {2000, 100, 150},
                             {3000, 200, 100}, {4000, 300, -50}, {0, -100, -50}};
    ExpectPath(free, unheld, sizeof(unheld) / sizeof(unheld[0]));

    CVekFuncSimpProjectile held;
    ASSERT_TRUE(held.Init_g(1000, 0, 100, 200, 100, 2000, 50, 0, true, true));
    const Sample heldPath[] = {
        {0, 0, 100}, {999, 0, 100}, {2000, 100, 150}, {3000, 200, 100}, {9000, 200, 100}};
    ExpectPath(held, heldPath, sizeof(heldPath) / sizeof(heldPath[0]));

    EXPECT_FALSE(held.AtEnd(3000));
    EXPECT_TRUE(held.AtEnd(3001));
}

TEST(VekFuncSimpProjectile, InitGStartingPartway)
{
    CVekFuncSimpProjectile f;
    ASSERT_TRUE(f.Init_g(1000, 0, 100, 200, 100, 2000, 50, 100, false, true));
    EXPECT_DOUBLE_EQ(0.0, f.GetStartTime());
    const Sample path[] = {{1000, 100, 150}, {2000, 200, 100}, {2500, 200, 100}};
    ExpectPath(f, path, 3);
    EXPECT_FALSE(f.AtEnd(2000));
    EXPECT_TRUE(f.AtEnd(2001));

    // Leftward: the x at start lies between x1 and x0.
    CVekFuncSimpProjectile l;
    ASSERT_TRUE(l.Init_g(0, 200, 100, 0, 100, 2000, 50, 100, false, false));
    const Sample left[] = {{0, 100, 150}, {1000, 0, 100}};
    ExpectPath(l, left, 2);
}

// Ends at different heights: apex H above y0 after w = T / (sqrt(D / H) + 1).
TEST(VekFuncSimpProjectile, InitGUnevenEnds)
{
    CVekFuncSimpProjectile f;
    ASSERT_TRUE(f.Init_g(0, 0, 0, 300, -100, 3000, 100, 0, false, false));
    double w = 3.0 / (std::sqrt(2.0) + 1.0);
    EXPECT_NEAR(200.0 / w, f.GetSpeedY(), 1e-9);
    double g = f.GetGravity();
    double vy = f.GetSpeedY();
    EXPECT_NEAR(100.0, vy * vy / (2.0 * g), 1e-9);
    int x, y;
    ASSERT_TRUE(f.GetPos(3000, x, y));
    EXPECT_EQ(300, x);
    EXPECT_NEAR(-100, y, 1);
}

// Degenerate set-ups stay finite: no horizontal travel, no apex height.
TEST(VekFuncSimpProjectile, InitGDegenerateCases)
{
    CVekFuncSimpProjectile vertical;
    ASSERT_TRUE(vertical.Init_g(0, 50, 0, 50, 0, 2000, 50, 80, false, false));
    const Sample up[] = {{0, 50, 0}, {1000, 50, 50}, {2000, 50, 0}};
    ExpectPath(vertical, up, 3);

    CVekFuncSimpProjectile flat;
    ASSERT_TRUE(flat.Init_g(0, 0, 100, 100, 0, 1000, 0, 0, false, false));
    const Sample drop[] = {{0, 0, 100}, {500, 50, 75}, {1000, 100, 0}};
    ExpectPath(flat, drop, 3);

    CVekFuncSimpProjectile instant;
    ASSERT_TRUE(instant.Init_g(0, 0, 0, 100, 100, 0, 10, 0, true, true));
    const Sample jump[] = {{-1, 0, 0}, {0, 100, 100}};
    ExpectPath(instant, jump, 2);
}

// Gravity 100 px/s^2 (in millionths), apex 50: T = 2 s, vy = 100.
TEST(VekFuncSimpProjectile, InitTFromGravity)
{
    CVekFuncSimpProjectile f;
    ASSERT_TRUE(f.Init_T(0, 0, 0, 200, 0, 100000000, 50, 0, false, true));
    EXPECT_DOUBLE_EQ(2.0, f.GetFlightTime());
    EXPECT_DOUBLE_EQ(100.0, f.GetSpeedY());
    const Sample path[] = {{1000, 100, 50}, {2000, 200, 0}, {3000, 200, 0}};
    ExpectPath(f, path, 3);

    CVekFuncSimpProjectile uneven;
    ASSERT_TRUE(uneven.Init_T(0, 0, 0, 100, -50, 100000000, 50, 0, false, false));
    EXPECT_NEAR(100.0, uneven.GetSpeedY(), 1e-9); // sqrt(2 G H)

    CVekFuncSimpProjectile bad;
    EXPECT_FALSE(bad.Init_T(0, 0, 0, 200, 0, 0, 50, 0, false, false));
    EXPECT_FALSE(bad.Init_T(0, 0, 0, 200, 500, 100000000, 50, 0, false, false));
    EXPECT_FALSE(bad.Init_T(0, 0, 0, 200, 100, 100000000, 50, 0, false, false)); // no flight time
    EXPECT_FALSE(
        bad.Init_T(0, 0, 0, 200, -100, 100000000, -10, 0, false, false)); // apex below the start
    EXPECT_FALSE(bad.IsInit());
}

// 45 degrees at 100 px/s under 100 px/s^2: H = 25, T = sqrt(2), range 100.
TEST(VekFuncSimpProjectile, InitFromAngleAndSpeed)
{
    CVekFuncSimpProjectile right;
    ASSERT_TRUE(right.Init(0, 0, 0, 100, 0, 45, 100, 100, false, false));
    EXPECT_NEAR(std::sqrt(2.0), right.GetFlightTime(), 1e-6);
    EXPECT_NEAR(0.0, right.GetStartX(), 1e-4);
    int x, y;
    ASSERT_TRUE(right.GetPos(707, x, y));
    EXPECT_NEAR(50, x, 1);
    EXPECT_NEAR(25, y, 1);
    EXPECT_TRUE(right.AtEnd(1415));
    EXPECT_FALSE(right.AtEnd(1414));

    CVekFuncSimpProjectile left;
    ASSERT_TRUE(left.Init(0, 0, 200, 100, 0, 45, 100, 100, false, false));
    EXPECT_NEAR(200.0, left.GetStartX(), 1e-4);
    EXPECT_LT(left.GetSpeedX(), 0.0);
    ASSERT_TRUE(left.GetPos(707, x, y));
    EXPECT_NEAR(150, x, 1);

    CVekFuncSimpProjectile bad;
    EXPECT_FALSE(bad.Init(0, 0, 0, 100, 1000, 45, 100, 100, false, false)); // out of reach
    EXPECT_FALSE(bad.Init(0, 0, 0, 100, 0, 45, 100, 0, false, false));      // no gravity
}

TEST(VekFuncSimpProjectile, UninitialisedAndConversionForms)
{
    CVekFuncSimpProjectile f;
    int x = 7, y = 8;
    EXPECT_FALSE(f.GetPos(0, x, y));
    EXPECT_EQ(7, x);
    EXPECT_EQ(8, y);
    EXPECT_TRUE(f.AtEnd(1)); // no initialised test: zero flight time

    ASSERT_TRUE(f.Init_g(1000, 0, 100, 200, 100, 2000, 50, 0, false, false));
    double dx = -1.0, dy = -1.0;
    ASSERT_TRUE(f.GetPos(1500.9, dx, dy)); // the time is truncated to 1500 ms
    EXPECT_DOUBLE_EQ(50.0, dx);
    EXPECT_DOUBLE_EQ(137.0, dy);
    long lx = 0, ly = 0;
    ASSERT_TRUE(f.GetPos(2000L, lx, ly));
    EXPECT_EQ(100, lx);
    EXPECT_EQ(150, ly);
    float fx = 0.f, fy = 0.f;
    ASSERT_TRUE(f.GetPos(2000.0f, fx, fy));
    EXPECT_FLOAT_EQ(100.f, fx);
    EXPECT_FLOAT_EQ(150.f, fy);
    f.Term();
    EXPECT_FALSE(f.GetPos(2000L, lx, ly));
}

// Screen coordinates: from (100, 500) to (300, 500), highest at screen y 400.
TEST(VekFuncSimpProjectileYFlip, FliesInScreenCoordinates)
{
    CVekFuncSimpProjectileYFlip f;
    ASSERT_TRUE(f.Init_g(768, 1000, 100, 500, 300, 500, 2000, 400, true, true));
    EXPECT_EQ(768, f.GetAxis());
    const Sample path[] = {{0, 100, 500},    {1000, 100, 500}, {1500, 150, 425},
                           {2000, 200, 400}, {3000, 300, 500}, {5000, 300, 500}};
    ExpectPath(f, path, sizeof(path) / sizeof(path[0]));

    // Through the base class: the other forms come to the flipped int form.
    CVekFuncBaseTXY* base = &f;
    double dx, dy;
    ASSERT_TRUE(base->GetPos(2000.0, dx, dy));
    EXPECT_DOUBLE_EQ(200.0, dx);
    EXPECT_DOUBLE_EQ(400.0, dy);

    // Starting partway, and held only at the start.
    CVekFuncSimpProjectileYFlip p;
    ASSERT_TRUE(p.Init_g(768, 1000, 100, 500, 300, 500, 2000, 400, 200, true, false));
    const Sample partway[] = {{1000, 200, 400}, {2000, 300, 500}, {0, 100, 500}, {2500, 350, 625}};
    ExpectPath(p, partway, 4);
    EXPECT_FALSE(p.AtEnd(2000));
    EXPECT_TRUE(p.AtEnd(2001));
}

// As the exploding pieces use it: the apex y equals the end y.
TEST(VekFuncSimpProjectileYFlip, ApexHeightIsDistanceFromStart)
{
    CVekFuncSimpProjectileYFlip f;
    ASSERT_TRUE(f.Init_g(768, 0, 100, 300, 200, 400, 1000, 400, true, false));
    // Height 100 above the start in the upward frame: highest at screen y 200.
    double g = f.GetGravity(), vy = f.GetSpeedY();
    EXPECT_NEAR(100.0, vy * vy / (2.0 * g), 1e-9);
    int x, y;
    ASSERT_TRUE(f.GetPos(1000, x, y));
    EXPECT_EQ(200, x);
    EXPECT_NEAR(400, y, 1);
}

} // namespace
