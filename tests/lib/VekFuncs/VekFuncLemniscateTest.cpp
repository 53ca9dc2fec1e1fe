#include "lib/VekFuncs/VekFuncLemniscate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace
{

const double kCx = 500.0, kCy = 300.0, kSize = 100.0, kPeriod = 1000.0;

struct Sample
{
    double t;
    double x;
    double y;
};

// One eighth of the way round: psi = pi / 8 on the left lobe,
// r = 100 * sqrt(cos(pi / 4)) = 84.0896, x = 500 - r cos(pi / 8), y = 300 + r sin(pi / 8).
const double kR8 = 84.08964152537145;
const double kX8 = kR8 * 0.9238795325112867;
const double kY8 = kR8 * 0.3826834323650898;

TEST(VekFuncLemniscate, RunsTheFigureWithoutTable)
{
    CVekFuncLemniscate f;
    ASSERT_TRUE(f.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, false, 1));
    const Sample samples[] = {
        {-100.0, 400.0, 300.0},         // before the start: the start point
        {0.0, 400.0, 300.0},            // left tip
        {125.0, kCx - kX8, kCy + kY8},  // left lobe
        {250.0, 500.0, 300.0},          // centre
        {500.0, 600.0, 300.0},          // right tip
        {750.0, 500.0, 300.0},          // centre again
        {1000.0, 400.0, 300.0},         // round again
        {2125.0, kCx - kX8, kCy + kY8}, // two periods later
    };
    for (const Sample& s : samples)
    {
        double x, y;
        ASSERT_TRUE(f.GetPos(s.t, x, y));
        EXPECT_NEAR(s.x, x, 1e-3) << s.t;
        EXPECT_NEAR(s.y, y, 1e-3) << s.t;
    }
}

// Running in reverse from phase 0 takes the phase below zero; the figure continues.
TEST(VekFuncLemniscate, ReverseContinuesBelowPhaseZero)
{
    CVekFuncLemniscate f;
    ASSERT_TRUE(f.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, true, false, false, 1));
    double x, y;
    ASSERT_TRUE(f.GetPos(125.0, x, y));
    EXPECT_NEAR(kCx - kX8, x, 1e-3);
    EXPECT_NEAR(kCy - kY8, y, 1e-3);
    ASSERT_TRUE(f.GetPos(500.0, x, y));
    EXPECT_NEAR(600.0, x, 1e-3);

    // Phase -0.3 of a half-turn is phase 0.7 of the forward figure.
    CVekFuncLemniscate forward;
    ASSERT_TRUE(forward.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, false, 1));
    double fx, fy;
    ASSERT_TRUE(f.GetPos(300.0, x, y));
    ASSERT_TRUE(forward.GetPos(700.0, fx, fy));
    EXPECT_NEAR(fx, x, 1e-6);
    EXPECT_NEAR(fy, y, 1e-6);
    EXPECT_NEAR(544.97, x, 0.01);
    EXPECT_NEAR(332.67, y, 0.01);
}

TEST(VekFuncLemniscate, MirrorReflectsInTheCentreLine)
{
    for (bool constSpeed : {false, true})
    {
        CVekFuncLemniscate plain, mirrored;
        ASSERT_TRUE(
            plain.Init(0.0, kCx, kCy, kSize, kPeriod, 0.6, false, false, constSpeed, 20000));
        ASSERT_TRUE(
            mirrored.Init(0.0, kCx, kCy, kSize, kPeriod, 0.6, false, true, constSpeed, 20000));
        for (double t = 0.0; t < 2000.0; t += 37.0)
        {
            double px, py, mx, my;
            ASSERT_TRUE(plain.GetPos(t, px, py));
            ASSERT_TRUE(mirrored.GetPos(t, mx, my));
            EXPECT_NEAR(px, mx, 0.05) << t << " " << constSpeed;
            EXPECT_NEAR(2.0 * kCy - py, my, 0.05) << t << " " << constSpeed;
        }
    }

    // As the spotlights start it: mirror on, start angle 0, at the left tip.
    CVekFuncLemniscate spot;
    ASSERT_TRUE(spot.Init(0.0, kCx, kCy, 300.0, 20000.0, 0.0, false, true, true, 50000));
    double x, y;
    ASSERT_TRUE(spot.GetPos(0.0, x, y));
    EXPECT_NEAR(200.0, x, 1e-6);
    EXPECT_NEAR(300.0, y, 1e-6);
}

// With the table, equal times cover equal lengths; without it they do not.
TEST(VekFuncLemniscate, ConstantSpeedWithTable)
{
    auto stepRatio = [](CVekFuncLemniscate& f)
    {
        std::vector<double> steps;
        double lx = 0.0, ly = 0.0;
        for (int i = 0; i <= 100; i++)
        {
            double x, y;
            f.GetPos(i * 10.0, x, y);
            if (i > 0)
                steps.push_back(std::hypot(x - lx, y - ly));
            lx = x;
            ly = y;
        }
        return *std::max_element(steps.begin(), steps.end()) /
               *std::min_element(steps.begin(), steps.end());
    };
    CVekFuncLemniscate even, uneven;
    ASSERT_TRUE(even.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, true, 50000));
    ASSERT_TRUE(uneven.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, false, 1));
    EXPECT_LT(stepRatio(even), 1.1);
    EXPECT_GT(stepRatio(uneven), 3.0) << stepRatio(uneven);

    // Half a period is half the length: the right tip.
    double x, y;
    ASSERT_TRUE(even.GetPos(500.0, x, y));
    EXPECT_NEAR(600.0, x, 0.01);
    EXPECT_NEAR(300.0, y, 0.1);
}

// The cursor search answers within one table sample whichever way time moves.
TEST(VekFuncLemniscate, TableCursorMovesBothWays)
{
    CVekFuncLemniscate walked;
    ASSERT_TRUE(walked.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, true, 1000));
    const double times[] = {900.0, 100.0, 600.0, 599.0, 0.0, 1999.0, 1001.0, 333.0};
    for (double t : times)
    {
        CVekFuncLemniscate fresh;
        ASSERT_TRUE(fresh.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, true, 1000));
        double wx, wy, fx, fy;
        ASSERT_TRUE(walked.GetPos(t, wx, wy));
        ASSERT_TRUE(fresh.GetPos(t, fx, fy));
        EXPECT_NEAR(fx, wx, 1.0) << t;
        EXPECT_NEAR(fy, wy, 1.0) << t;
    }
}

TEST(VekFuncLemniscate, StartAngleFromPoint)
{
    const double a1 = std::atan(1.0);
    struct Case
    {
        double dx, dy, angle;
    } cases[] = {
        {1, 1, a1},
        {1, -1, 4.71238898025 + a1},
        {1, 0, 0.0},
        {-1, 1, 1.57079632675 + a1},
        {-1, -1, 3.1415926535 + a1},
        {-1, 0, 3.1415926535},
        {0, 1, 1.57079632675},
        {0, -1, 4.71238898025},
        {0, 0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.angle, CVekFuncLemniscate::StartAngleFromPoint(c.dx, c.dy))
            << c.dx << "," << c.dy;

    // The point form starts where the angle form with that angle does.
    CVekFuncLemniscate byPoint, byAngle;
    ASSERT_TRUE(byPoint.Init(0.0, kCx, kCy, kSize, kPeriod, kCx - 10.0, kCy - 10.0, false, false,
                             false, 1));
    ASSERT_TRUE(
        byAngle.Init(0.0, kCx, kCy, kSize, kPeriod, 3.1415926535 + a1, false, false, false, 1));
    double px, py, ax, ay;
    ASSERT_TRUE(byPoint.GetPos(77.0, px, py));
    ASSERT_TRUE(byAngle.GetPos(77.0, ax, ay));
    EXPECT_DOUBLE_EQ(ax, px);
    EXPECT_DOUBLE_EQ(ay, py);
}

TEST(VekFuncLemniscate, RefusedSetUps)
{
    CVekFuncLemniscate f;
    EXPECT_FALSE(f.Init(0.0, kCx, kCy, kSize, 0.0, 0.0, false, false, false, 1));
    EXPECT_FALSE(f.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, false, 0));
    EXPECT_FALSE(f.Init(0.0, kCx, kCy, 0.0, kPeriod, 0.0, false, false, false, 1));
    int x = 1, y = 2;
    EXPECT_FALSE(f.GetPos(0, x, y));
    EXPECT_EQ(1, x);
    EXPECT_EQ(2, y);

    ASSERT_TRUE(f.Init(0.0, kCx, kCy, kSize, kPeriod, 0.0, false, false, true, 10));
    f.Term();
    EXPECT_FALSE(f.GetPos(0, x, y));
}

} // namespace
