/*
 * Builds point lists in CVekFuncPointList and checks the positions GetPos interpolates between
 * neighbouring points. A test sets the start time, time base, looping and capacity with Init, adds
 * points, then queries times; adding or querying before Init, or after Term, fails. Absolute times
 * passed to the Add calls have the time base taken off before storing, while GetPos measures from
 * the start time. The query order matters where Done is checked, because the list carries state
 * from one GetPos to the next.
 */
#include "lib/VekFuncs/VekFuncPointList.h"

#include <gtest/gtest.h>

namespace
{

// One time with its expected position. ExpectPositions does not compare done, so that field counts
// only in the first test, which has its own loop.
struct Query
{
    double t;
    double x;
    double y;
    bool done;
};

// The position at each query's time, in order.
template <size_t N>
void ExpectPositions(CVekFuncPointList& f, const Query (&queries)[N])
{
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    for (const Query& q : queries)
    {
        double x, y;
        ASSERT_TRUE(f.GetPos(q.t, x, y));
        EXPECT_DOUBLE_EQ(q.x, x) << q.t;
        EXPECT_DOUBLE_EQ(q.y, y) << q.t;
    }
}

// Three points from t0 = 1000; queries run in order, so the cursor walks both ways.
TEST(VekFuncPointList, AnswersBeforeBetweenAndAfterItsPoints)
{
    CVekFuncPointList f;
    ASSERT_TRUE(f.Init(1000.0, 0.0, false, 10));
    ASSERT_TRUE(f.AddPoint(0.0, 0.0, 0.0));
    ASSERT_TRUE(f.AddPoint(100.0, 100.0, 50.0));
    ASSERT_TRUE(f.AddPoint(300.0, 100.0, 250.0));

    // Time 1200 is 200 after the start, halfway along the leg from 100 to 300, so y is 50 + 200 /
    // 2 = 150. Done is still false exactly on the last point (1300), turns true beyond it, and
    // stays true when later queries go back to 1050 and 900.
    const Query queries[] = {
        {900.0, 0.0, 0.0, false},      {1000.0, 0.0, 0.0, false},     {1050.0, 50.0, 25.0, false},
        {1100.0, 100.0, 50.0, false},  {1200.0, 100.0, 150.0, false}, {1025.0, 25.0, 12.5, false},
        {1300.0, 100.0, 250.0, false}, {1301.0, 100.0, 250.0, true},  {5000.0, 100.0, 250.0, true},
        {1050.0, 50.0, 25.0, true},    {900.0, 0.0, 0.0, true},
    };
    for (const Query& q : queries)
    {
        // No expected value is -1, so a GetPos that returned true without writing would be caught.
        double x = -1.0, y = -1.0;
        ASSERT_TRUE(f.GetPos(q.t, x, y)) << q.t;
        EXPECT_DOUBLE_EQ(q.x, x) << q.t;
        EXPECT_DOUBLE_EQ(q.y, y) << q.t;
        EXPECT_EQ(q.done, f.Done()) << q.t;
    }

    // A new Init clears the points and the done flag.
    ASSERT_TRUE(f.Init(0.0, 0.0, false, 4));
    EXPECT_FALSE(f.Done());
    EXPECT_EQ(0, f.GetNumPoints());
}

TEST(VekFuncPointList, IntFormTruncatesTowardZero)
{
    CVekFuncPointList f;
    ASSERT_TRUE(f.Init(0.0, 0.0, false, 4));
    ASSERT_TRUE(f.AddPoint(0.0, 0.0, 0.0));
    ASSERT_TRUE(f.AddPoint(100.0, -5.0, 5.0));
    int x = 0, y = 0;
    // Halfway gives (-2.5, 2.5). Rounding down would make x -3; truncation makes it -2.
    ASSERT_TRUE(f.GetPos(50, x, y));
    EXPECT_EQ(-2, x);
    EXPECT_EQ(2, y);
}

TEST(VekFuncPointList, InsertsInTimeOrderAndRefusesRepeatsAndOverflow)
{
    CVekFuncPointList f;
    ASSERT_TRUE(f.Init(0.0, 0.0, false, 4));
    ASSERT_TRUE(f.AddPoint(0.0, 0.0, 0.0));
    ASSERT_TRUE(f.AddPoint(200.0, 20.0, 0.0));
    // Added out of order: it has to land between the points at 0 and 200.
    ASSERT_TRUE(f.AddPoint(100.0, 0.0, 50.0));
    // A time already in the list is refused whatever its position; the query at 200 below still
    // finds (20, 0), so the old point was not overwritten.
    EXPECT_FALSE(f.AddPoint(200.0, 99.0, 99.0));
    EXPECT_FALSE(f.AddPoint(0.0, 99.0, 99.0));
    // Earlier than the first point, so it goes to the front, and it takes the last of the four
    // places.
    ASSERT_TRUE(f.AddPoint(-100.0, -10.0, 0.0));
    EXPECT_FALSE(f.AddPoint(300.0, 0.0, 0.0)); // full
    EXPECT_EQ(4, f.GetNumPoints());

    const Query queries[] = {{-100.0, -10.0, 0.0, false}, {0.0, 0.0, 0.0, false},
                             {100.0, 0.0, 50.0, false},   {200.0, 20.0, 0.0, false},
                             {150.0, 10.0, 25.0, false},  {-50.0, -5.0, 0.0, false}};
    ExpectPositions(f, queries);
}

TEST(VekFuncPointList, AddPointVelTimesTheLegBySpeed)
{
    CVekFuncPointList f;
    ASSERT_TRUE(f.Init(0.0, 0.0, false, 8));
    EXPECT_FALSE(f.AddPointVel(0.4, 40.0, 30.0)); // empty list
    ASSERT_TRUE(f.AddPoint(0.0, 0.0, 0.0));
    EXPECT_FALSE(f.AddPointVel(0.4, 0.0, 0.0));   // no distance
    EXPECT_FALSE(f.AddPointVel(0.0, 40.0, 30.0)); // no speed
    EXPECT_FALSE(f.AddPointVel(-1.0, 40.0, 30.0));
    // The leg is hypot(40, 30) = 50 long; at 0.4 per ms it takes 125 ms, which puts the new point
    // at time 125.
    ASSERT_TRUE(f.AddPointVel(0.4, 40.0, 30.0));
    EXPECT_EQ(2, f.GetNumPoints());

    double x, y;
    ASSERT_TRUE(f.GetPos(62.5, x, y));
    EXPECT_DOUBLE_EQ(20.0, x);
    EXPECT_DOUBLE_EQ(15.0, y);
    ASSERT_TRUE(f.GetPos(125.0, x, y));
    EXPECT_DOUBLE_EQ(40.0, x);
    EXPECT_DOUBLE_EQ(30.0, y);
    EXPECT_FALSE(f.Done());
    ASSERT_TRUE(f.GetPos(125.001, x, y));
    EXPECT_TRUE(f.Done());
}

// Relative additions count from the last point as passed in (stored time + time base).
TEST(VekFuncPointList, RelativeAdditionsWithATimeBase)
{
    CVekFuncPointList f;
    EXPECT_FALSE(f.AddPoint(0.0, 0.0, 0.0));
    // The time base is 1000 and the start time 0, so a point passed in at 1000 is reached by a
    // query at 0.
    ASSERT_TRUE(f.Init(0.0, 1000.0, false, 8));
    EXPECT_FALSE(f.AddPointTRel(10.0, 0.0, 0.0)); // empty
    EXPECT_FALSE(f.AddPause(10.0));
    ASSERT_TRUE(f.AddPoint(1000.0, 10.0, 10.0));       // stored at 0
    ASSERT_TRUE(f.AddPointTRel(100.0, 20.0, 10.0));    // 100: (20, 10)
    // Only the position is relative here: the time is absolute, 1300 - 1000 = 300. AddPointTRel
    // above is the reverse, with a relative time and an absolute position.
    ASSERT_TRUE(f.AddPointRel(1300.0, 0.0, 10.0));     // 300: (20, 20)
    ASSERT_TRUE(f.AddPointRelTRel(100.0, -20.0, 0.0)); // 400: (0, 20)
    EXPECT_FALSE(f.AddPause(0.0));
    ASSERT_TRUE(f.AddPause(50.0));                  // 450: (0, 20)
    // The offset is 50 long, so at 0.5 per ms it takes 100 ms, from 450 to 550.
    ASSERT_TRUE(f.AddPointRelVel(0.5, 30.0, 40.0)); // 550: (30, 60)
    EXPECT_FALSE(f.AddPointRelVel(0.5, 0.0, 0.0));

    // Time 425 falls inside the pause, where the position holds; 500 is halfway along the last
    // leg, from (0, 20) to (30, 60).
    const Query queries[] = {{0.0, 10.0, 10.0, false},
                             {200.0, 20.0, 15.0, false},
                             {425.0, 0.0, 20.0, false},
                             {500.0, 15.0, 40.0, false},
                             {550.0, 30.0, 60.0, false}};
    ExpectPositions(f, queries);
}

TEST(VekFuncPointList, LoopingListRepeatsItsSpan)
{
    CVekFuncPointList f;
    ASSERT_TRUE(f.Init(0.0, 0.0, true, 4));
    ASSERT_TRUE(f.AddPoint(0.0, 0.0, 0.0));
    ASSERT_TRUE(f.AddPoint(100.0, 100.0, 0.0));
    ASSERT_TRUE(f.AddPoint(200.0, 100.0, 100.0));

    // The span is 200, so 460 wraps to 60 and 599 to 199. The last two lie a million spans on, at
    // 50 and 150 within the span.
    const Query queries[] = {{50.0, 50.0, 0.0, false},        {250.0, 50.0, 0.0, false},
                             {460.0, 60.0, 0.0, false},       {599.0, 100.0, 99.0, false},
                             {200000050.0, 50.0, 0.0, false}, {200000150.0, 100.0, 50.0, false}};
    for (const Query& q : queries)
    {
        double x, y;
        ASSERT_TRUE(f.GetPos(q.t, x, y));
        EXPECT_NEAR(q.x, x, 1e-6) << q.t;
        EXPECT_NEAR(q.y, y, 1e-6) << q.t;
        EXPECT_FALSE(f.Done());
    }
}

TEST(VekFuncPointList, LoopingSinglePointStaysPut)
{
    CVekFuncPointList f;
    ASSERT_TRUE(f.Init(0.0, 0.0, true, 1));
    // A lone point spans no time, so there is no period to wrap by; a query far beyond it must
    // still give the point.
    ASSERT_TRUE(f.AddPoint(10.0, 7.0, 8.0));
    double x, y;
    ASSERT_TRUE(f.GetPos(1e9, x, y));
    EXPECT_DOUBLE_EQ(7.0, x);
    EXPECT_DOUBLE_EQ(8.0, y);
    EXPECT_FALSE(f.Done());
}

TEST(VekFuncPointList, FailuresLeavePositionAlone)
{
    CVekFuncPointList f;
    int x = 3, y = 4;
    EXPECT_FALSE(f.GetPos(0, x, y)); // uninitialised
    // A list with no capacity is refused and stays uninitialised.
    EXPECT_FALSE(f.Init(0.0, 0.0, false, 0));
    EXPECT_FALSE(f.IsInit());
    ASSERT_TRUE(f.Init(0.0, 0.0, false, 1));
    EXPECT_FALSE(f.GetPos(0, x, y)); // no points
    EXPECT_EQ(3, x);
    EXPECT_EQ(4, y);
    f.Term();
    EXPECT_FALSE(f.AddPoint(0.0, 0.0, 0.0));
}

} // namespace
