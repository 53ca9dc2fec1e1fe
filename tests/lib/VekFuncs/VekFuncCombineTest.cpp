#include "lib/VekFuncs/VekFuncCombine.h"
#include "lib/VekFuncs/VekFuncLemniscate.h"
#include "lib/VekFuncs/VekFuncRotate.h"

#include <gtest/gtest.h>

namespace
{

// Moves the position it is given by a fixed step and counts its deletions.
class CShift : public CVekFuncBaseTXYDouble
{
public:
    CShift(double dx, double dy, int* deleted) : m_dx(dx), m_dy(dy), m_deleted(deleted) {}
    ~CShift() override
    {
        if (m_deleted)
            (*m_deleted)++;
    }
    using CVekFuncBaseTXYDouble::GetPos;
    bool GetPos(double, double& x, double& y) override
    {
        x += m_dx;
        y += m_dy;
        return false; // the combination ignores its members' results
    }

private:
    double m_dx, m_dy;
    int* m_deleted;
};

TEST(VekFuncCombine, AppliesMembersInOrder)
{
    CVekFuncCombine f;
    double x = 1.0, y = 2.0;
    EXPECT_TRUE(f.GetPos(0.0, x, y)); // no members yet: true, position unchanged
    EXPECT_DOUBLE_EQ(1.0, x);
    EXPECT_DOUBLE_EQ(2.0, y);
    CShift early(0.0, 0.0, nullptr);
    EXPECT_FALSE(f.AddFunc(&early)); // not initialised: no room

    EXPECT_FALSE(f.Init(0, false));
    ASSERT_TRUE(f.Init(2, false));
    CShift shift(10.0, 0.0, nullptr);
    CVekFuncRotate quarter;
    ASSERT_TRUE(quarter.Init(0.0, 0.0, 4.0, 0.0, 0.0, true));
    EXPECT_FALSE(f.AddFunc(nullptr));
    EXPECT_FALSE(f.AddFunc(&f));
    ASSERT_TRUE(f.AddFunc(&shift));
    ASSERT_TRUE(f.AddFunc(&quarter));
    EXPECT_FALSE(f.AddFunc(&shift)); // full

    // (0, 0) moved to (10, 0), then turned a quarter about the origin.
    x = 0.0;
    y = 0.0;
    ASSERT_TRUE(f.GetPos(1.0, x, y));
    EXPECT_NEAR(0.0, x, 1e-6);
    EXPECT_NEAR(10.0, y, 1e-6);

    // The int form passes its position through the chain.
    int ix = 0, iy = 0;
    ASSERT_TRUE(f.GetPos(1, ix, iy));
    EXPECT_EQ(0, ix);
    EXPECT_EQ(10, iy);
}

TEST(VekFuncCombine, OwnedMembersAreDeleted)
{
    int deleted = 0;
    {
        CVekFuncCombine owner;
        ASSERT_TRUE(owner.Init(3, true));
        ASSERT_TRUE(owner.AddFunc(new CShift(1.0, 0.0, &deleted)));
        ASSERT_TRUE(owner.AddFunc(new CShift(0.0, 1.0, &deleted)));
        // A second Init lets go of the first members.
        ASSERT_TRUE(owner.Init(1, true));
        EXPECT_EQ(2, deleted);
        EXPECT_EQ(0, owner.GetNumFuncs());
        ASSERT_TRUE(owner.AddFunc(new CShift(1.0, 1.0, &deleted)));
    }
    EXPECT_EQ(3, deleted);

    CShift kept(1.0, 0.0, &deleted);
    {
        CVekFuncCombine borrower;
        ASSERT_TRUE(borrower.Init(1, false));
        ASSERT_TRUE(borrower.AddFunc(&kept));
        borrower.Term();
        EXPECT_EQ(0, borrower.GetNumFuncs());
        double x = 0.0, y = 0.0;
        EXPECT_TRUE(borrower.GetPos(0.0, x, y));
        EXPECT_DOUBLE_EQ(0.0, x);
    }
    EXPECT_EQ(3, deleted);
}

// The spotlights' pattern: the figure eight, turned as a whole about its centre.
TEST(VekFuncCombine, FigureEightTurningAsAWhole)
{
    auto* eight = new CVekFuncLemniscate;
    ASSERT_TRUE(eight->Init(0.0, 500.0, 300.0, 100.0, 1000.0, 0.0, false, false, false, 1));
    auto* turn = new CVekFuncRotate;
    ASSERT_TRUE(turn->Init(500.0, 300.0, 4000.0, 0.0, 0.0, true));
    CVekFuncLemniscate eightAlone;
    ASSERT_TRUE(eightAlone.Init(0.0, 500.0, 300.0, 100.0, 1000.0, 0.0, false, false, false, 1));
    CVekFuncRotate turnAlone;
    ASSERT_TRUE(turnAlone.Init(500.0, 300.0, 4000.0, 0.0, 0.0, true));

    CVekFuncCombine f;
    ASSERT_TRUE(f.Init(2, true));
    ASSERT_TRUE(f.AddFunc(eight));
    ASSERT_TRUE(f.AddFunc(turn));

    for (double t = 0.0; t < 4000.0; t += 125.0)
    {
        double x = 0.0, y = 0.0, ex = 0.0, ey = 0.0;
        ASSERT_TRUE(f.GetPos(t, x, y));
        eightAlone.GetPos(t, ex, ey);
        turnAlone.GetPos(t, ex, ey);
        EXPECT_DOUBLE_EQ(ex, x) << t;
        EXPECT_DOUBLE_EQ(ey, y) << t;
    }

    // After a quarter of the turn the figure's left tip lies below the centre.
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(f.GetPos(1000.0, x, y));
    EXPECT_NEAR(500.0, x, 1e-4);
    EXPECT_NEAR(200.0, y, 1e-4);
}

} // namespace
