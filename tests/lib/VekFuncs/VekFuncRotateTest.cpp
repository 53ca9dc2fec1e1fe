/*
 * Checks the polar conversion helpers and CVekFuncRotate, which turns a position about a centre at
 * a steady rate. GetPos reads the caller's x and y as the point to turn and overwrites them with
 * the result, so they must be set before the call. Init must have succeeded first, and a failed
 * call leaves them alone.
 */
#include "lib/VekFuncs/VekFuncRotate.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{

TEST(VekFuncRotate, RectToPolarByQuadrant)
{
    const double a1 = std::atan(1.0);
    // The expected angles are a quadrant base plus an arctangent, with the bases cut to the same
    // decimals the result must match under EXPECT_DOUBLE_EQ. For (-1, 1) that is 1.570796325 + pi
    // / 4, about 2.356. The origin has no direction, yet is expected at a quarter turn with radius
    // 0.
    struct Case
    {
        double x, y, angle, radius;
    } cases[] = {
        {-1, -1, 3.14159265 + a1, std::sqrt(2.0)},
        {-1, 1, 1.570796325 + a1, std::sqrt(2.0)},
        {-1, 0, 1.570796325 + std::atan(HUGE_VAL), 1.0},
        {1, -1, 4.712388975 + a1, std::sqrt(2.0)},
        {3, 4, std::atan(4.0 / 3.0), 5.0},
        {1, 0, 0.0, 1.0},
        {0, -2, 4.712388975, 2.0},
        {0, 2, 1.570796325, 2.0},
        {0, 0, 1.570796325, 0.0},
    };
    for (const Case& c : cases)
    {
        double angle, radius;
        Rotate_VecRectToPolar(c.x, c.y, angle, radius);
        EXPECT_DOUBLE_EQ(c.angle, angle) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(c.radius, radius) << c.x << "," << c.y;
        // The way back is held only to 1e-7, because the shortened bases shift the angle by a few
        // billionths.
        double x, y;
        Rotate_VecPolarToRect(angle, radius, x, y);
        EXPECT_NEAR(c.x, x, 1e-7);
        EXPECT_NEAR(c.y, y, 1e-7);
    }
}

// A point 10 right of the centre (100, 100), period 1000 from t0 = 0.
TEST(VekFuncRotate, TurnsTheGivenPosition)
{
    struct Case
    {
        double startAngle;
        bool direction;
        double t;
        double x, y;
    } cases[] = {
        {0.0, true, 500.0, 90.0, 100.0},  // half a turn after half the period
        {0.0, true, 250.0, 100.0, 110.0}, // a quarter turn with increasing angle
        {0.0, false, 250.0, 100.0, 90.0}, // and the other way
        {0.0, true, -250.0, 100.0, 90.0}, // before t0 it turns backwards
        {1.570796325, true, 0.0, 100.0, 110.0}, {0.0, true, 1000.0, 110.0, 100.0},
    };
    for (const Case& c : cases)
    {
        CVekFuncRotate f;
        ASSERT_TRUE(f.Init(100.0, 100.0, 1000.0, 0.0, c.startAngle, c.direction));
        // Reset for each case, since GetPos replaces the point with its turned position.
        double x = 110.0, y = 100.0;
        ASSERT_TRUE(f.GetPos(c.t, x, y));
        EXPECT_NEAR(c.x, x, 1e-6) << c.t;
        EXPECT_NEAR(c.y, y, 1e-6) << c.t;
    }
}

TEST(VekFuncRotate, RefusedAndUninitialised)
{
    CVekFuncRotate f;
    int x = 110, y = 100;
    EXPECT_FALSE(f.GetPos(0, x, y));
    EXPECT_FALSE(f.Init(100.0, 100.0, 0.0, 0.0, 0.0, true));
    EXPECT_FALSE(f.Init(100.0, 100.0, -5.0, 0.0, 0.0, true));
    EXPECT_FALSE(f.GetPos(0, x, y));
    EXPECT_EQ(110, x);
    EXPECT_EQ(100, y);

    // The int form passes the caller's position in and truncates the result.
    ASSERT_TRUE(f.Init(100.0, 100.0, 1000.0, 0.0, 0.0, true));
    // Relies on x and y still being (110, 100) after the refused calls above; half a period then
    // takes the point across the centre to (90, 100).
    ASSERT_TRUE(f.GetPos(500, x, y));
    EXPECT_EQ(90, x);
    EXPECT_EQ(100, y);
    f.Term();
    EXPECT_FALSE(f.GetPos(500, x, y));
}

} // namespace
