/*
 * Checks how a curve that implements GetPos in one number type answers calls made in the others.
 * Two small curves, one in doubles and one in ints, record what reaches them and return known
 * values. A call in another type goes through the base class, which converts the arguments, calls
 * the override and hands the converted position back only on success. The tests therefore look at
 * both ends: the recorded input and the caller's variables.
 */
#include "lib/VekFuncs/VekFuncBaseTXY.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace
{

// Answers a fixed position, or fails, and records what it was given.
class CFixed : public CVekFuncBaseTXYDouble
{
public:
    CFixed(double x, double y, bool ok) : m_x(x), m_y(y), m_ok(ok) {}
    using CVekFuncBaseTXYDouble::GetPos;
    // Without the using-declaration above, this override would hide the base's overloads for the
    // other types.
    bool GetPos(double t, double& x, double& y) override
    {
        m_t = t;
        m_inX = x;
        m_inY = y;
        if (!m_ok)
        {
            // Written before failing, so a base that copied results back regardless would show -99
            // to the caller.
            x = -99.0;
            y = -99.0;
            return false;
        }
        x = m_x;
        y = m_y;
        return true;
    }
    double m_x, m_y;
    bool m_ok;
    double m_t = 0.0, m_inX = 0.0, m_inY = 0.0;
};

class CIntFixed : public CVekFuncBaseTXYInt
{
public:
    using CVekFuncBaseTXYInt::GetPos;
    bool GetPos(int t, int& x, int& y) override
    {
        m_t = t;
        m_inX = x;
        // Both results depend on t alone, so they reveal which time arrived. They are set even
        // when the call fails.
        x = t + 1;
        y = -t;
        return m_ok;
    }
    bool m_ok = true;
    int m_t = 0, m_inX = 0;
};

TEST(VekFuncBaseTXY, DoubleCurvesTruncateTowardZero)
{
    // Values beyond the int range stop at its ends, so 1e12 gives INT_MAX, and NAN gives 0.
    struct Case
    {
        double x, y;
        int ix, iy;
    } cases[] = {
        {2.5, -2.5, 2, -2}, {-0.999, 0.999, 0, 0},
        {7.0, -7.0, 7, -7}, {1e12, -1e12, INT_MAX, INT_MIN},
        {NAN, 3.9, 0, 3},
    };
    for (const Case& c : cases)
    {
        CFixed f(c.x, c.y, true);
        int x = 4, y = 5;
        ASSERT_TRUE(f.GetPos(12, x, y));
        EXPECT_EQ(c.ix, x) << c.x;
        EXPECT_EQ(c.iy, y) << c.y;
        EXPECT_DOUBLE_EQ(12.0, f.m_t);
        EXPECT_DOUBLE_EQ(4.0, f.m_inX); // the caller's position goes in
        EXPECT_DOUBLE_EQ(5.0, f.m_inY);
    }

    CFixed f(-3.75, 3.75, true);
    long lx = 1, ly = 2;
    ASSERT_TRUE(f.GetPos(7L, lx, ly));
    EXPECT_EQ(-3, lx);
    EXPECT_EQ(3, ly);
    float fx = 1.f, fy = 2.f;
    ASSERT_TRUE(f.GetPos(7.5f, fx, fy)); // floats are converted, not truncated
    EXPECT_FLOAT_EQ(-3.75f, fx);
    EXPECT_FLOAT_EQ(3.75f, fy);
    EXPECT_DOUBLE_EQ(7.5, f.m_t);
}

TEST(VekFuncBaseTXY, FailureLeavesPositionAlone)
{
    CFixed f(1.0, 1.0, false);
    int x = 4, y = 5;
    EXPECT_FALSE(f.GetPos(0, x, y));
    EXPECT_EQ(4, x);
    EXPECT_EQ(5, y);
    long lx = 4, ly = 5;
    EXPECT_FALSE(f.GetPos(0L, lx, ly));
    EXPECT_EQ(4, lx);
    float fx = 4.f, fy = 5.f;
    EXPECT_FALSE(f.GetPos(0.f, fx, fy));
    EXPECT_FLOAT_EQ(4.f, fx);

    CIntFixed g;
    g.m_ok = false;
    double dx = 4.0, dy = 5.0;
    // The curve has set 2 and -1 by the time it fails, yet the caller keeps 4.
    EXPECT_FALSE(g.GetPos(1.0, dx, dy));
    EXPECT_DOUBLE_EQ(4.0, dx);
}

TEST(VekFuncBaseTXY, IntCurvesTruncateTheTime)
{
    CIntFixed g;
    double dx = 50.0, dy = 50.0;
    ASSERT_TRUE(g.GetPos(1999.9, dx, dy));
    EXPECT_EQ(1999, g.m_t);
    EXPECT_EQ(0, g.m_inX); // no input position
    EXPECT_DOUBLE_EQ(2000.0, dx);
    EXPECT_DOUBLE_EQ(-1999.0, dy);
    // Toward zero, so -2.7 becomes -2 and not -3.
    ASSERT_TRUE(g.GetPos(-2.7, dx, dy));
    EXPECT_EQ(-2, g.m_t);
    float fx, fy;
    ASSERT_TRUE(g.GetPos(10.99f, fx, fy));
    EXPECT_EQ(10, g.m_t);
    EXPECT_FLOAT_EQ(11.f, fx);
    long lx, ly;
    ASSERT_TRUE(g.GetPos(33L, lx, ly));
    EXPECT_EQ(34, lx);
    EXPECT_EQ(-33, ly);
}

} // namespace
