// tvtool curve: prints the points of a motion curve over time, one "t x y" line each.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <vector>

#include "lib/VekFuncs/VekFuncs.h"

namespace
{

// Parses --step MS (default 50) and count positional numbers (kAny: two or more
// pairs after the first) into v; false after the usage error.
bool Parse(tvtool::Args& a, size_t count, std::vector<double>& v, int& step)
{
    step = 50;
    // The lower bound of 1 matters: the loops below advance t by step, and a step of 0 would never
    // end them.
    a.Int("--step", &step, 1, 1000000);
    // kAny needs at least 5 values, a leading number and two X Y pairs; any other count is both
    // minimum and maximum.
    if (!a.Parse(count == tvtool::kAny ? 5 : count, count))
        return false;
    // One leading number plus whole pairs makes an odd total: 5 or 7 values pass, while 6 would
    // leave an X without its Y.
    if (count == tvtool::kAny && a.Count() % 2 == 0)
    {
        a.UsageError("the points come in X Y pairs");
        return false;
    }
    v.resize(a.Count());
    for (size_t i = 0; i < a.Count(); i++)
        if (!a.PosNum(i, &v[i]))
            return false;
    return true;
}

// Whole numbers for the integer curves.
bool Ints(tvtool::Args& a, size_t count, int* v, int& step)
{
    step = 50;
    a.Int("--step", &step, 1, 1000000);
    if (!a.Parse(count, count))
        return false;
    for (size_t i = 0; i < count; i++)
        if (!a.PosInt(i, &v[i], -1000000000, 1000000000))
            return false;
    return true;
}

// Both ends are included, so from == to prints a single point. A time for which GetPos returns
// false gets no line and the loop goes on.
void PrintInt(CVekFuncBaseTXY& f, int from, int to, int step)
{
    for (int t = from; t <= to; t += step)
    {
        int x = 0, y = 0;
        if (f.GetPos(t, x, y))
            std::printf("%d %d %d\n", t, x, y);
    }
}

int Projectile(tvtool::Args& a)
{
    int v[6], step;
    if (!Ints(a, 6, v, step))
        return tvtool::kExitUsage;
    CVekFuncSimpProjectileYFlip f;
    if (!f.Init_g(768, 0, v[0], v[1], v[2], v[3], v[4], v[5], true, true))
        return a.Fail("the projectile is refused");
    // Going one step past the flight time lets the end show when MS is no multiple of step: with
    // MS 120 and step 50 the times tried are 0, 50, 100 and 150. The limits in Ints keep the sum
    // within an int.
    PrintInt(f, 0, v[4] + step, step);
    return tvtool::kExitOk;
}

int Bounce(tvtool::Args& a)
{
    int v[3], step;
    if (!Ints(a, 3, v, step))
        return tvtool::kExitUsage;
    CVekFuncSimpVerticalBounceYFlip f;
    if (!f.Init(768, 0, v[0], v[1], 0, 400000, 0, 800000, v[2], 150000, 4, 2))
        return a.Fail("the bounce is refused");
    int t = 0;
    // The 20000 limit ends the loop even if LastSegment never turns true. Passing t as both ends
    // prints one point per pass.
    for (; t <= 20000 && !f.LastSegment(t); t += step)
        PrintInt(f, t, t, step);
    // The loop stops before printing the t that ended it, so that point is printed here.
    PrintInt(f, t, t, step);
    return tvtool::kExitOk;
}

int Path(tvtool::Args& a)
{
    std::vector<double> v;
    int step;
    if (!Parse(a, tvtool::kAny, v, step))
        return tvtool::kExitUsage;
    const double speed = v[0];
    // The speed is taken off before halving: 5 values give 2 points, 7 give 3.
    const int n = (int)(v.size() - 1) / 2;
    CVekFuncPointList f;
    if (!f.Init(0.0, 0.0, false, n))
        return a.Fail("cannot make a path of %d points", n);
    for (int i = 0; i < n; i++)
    {
        double x = v[1 + 2 * i], y = v[2 + 2 * i];
        // The first point is fixed at time 0; later ones are given the speed instead of a time. A
        // refused point is reported on stderr, which keeps stdout to curve lines, and the path
        // goes on without it.
        bool ok = (i == 0) ? f.AddPoint(0.0, x, y) : f.AddPointVel(speed, x, y);
        if (!ok)
            std::fprintf(stderr, "tvtool %s: point %d (%g, %g) not added\n", a.Name(), i, x, y);
    }
    for (int t = 0; t <= 1000000; t += step)
    {
        double x = 0.0, y = 0.0;
        if (!f.GetPos((double)t, x, y))
            return a.Fail("no position at %d ms", t);
        std::printf("%d %d %d\n", t, VekFunc_TruncInt(x), VekFunc_TruncInt(y));
        // Asked only after printing, so the position at which the path is done is still shown.
        // Otherwise the loop ends at 1000000 ms.
        if (f.Done())
            break;
    }
    return tvtool::kExitOk;
}

int Eight(tvtool::Args& a)
{
    std::vector<double> v;
    int step;
    if (!Parse(a, 2, v, step))
        return tvtool::kExitUsage;
    const double size = v[0], period = v[1];
    CVekFuncLemniscate f;
    if (!f.Init(0.0, 512.0, 384.0, size, period, 0.0, false, true, true, 50000))
        return a.Fail("the figure eight is refused");
    // The limit is tested before the cast because converting a double too large for int is
    // undefined. A period of 2500.7 gives 2500, and one of 1e7 or more gives 10000000.
    int to = period < 1e7 ? (int)period : 10000000;
    PrintInt(f, 0, to, step);
    return tvtool::kExitOk;
}

int Rotate(tvtool::Args& a)
{
    std::vector<double> v;
    int step;
    if (!Parse(a, 3, v, step))
        return tvtool::kExitUsage;
    const double x0 = v[0], y0 = v[1], period = v[2];
    CVekFuncRotate f;
    if (!f.Init(512.0, 384.0, period, 0.0, 0.0, true))
        return a.Fail("the rotation is refused");
    int to = period < 1e7 ? (int)period : 10000000;
    for (int t = 0; t <= to; t += step)
    {
        // GetPos takes the point to turn in x and y and overwrites it, so each pass starts again
        // from the original point. PrintInt would not do here, as it passes in 0, 0.
        double x = x0, y = y0;
        f.GetPos((double)t, x, y);
        std::printf("%d %d %d\n", t, VekFunc_TruncInt(x), VekFunc_TruncInt(y));
    }
    return tvtool::kExitOk;
}

} // namespace

#define TV_CURVE_HELP "One \"t x y\" line every --step MS (default 50)."

TV_COMMAND(
    "curve projectile", "X0 Y0 X1 Y1 MS APEXY [--step MS]",
    "print a projectile's flight from (X0, Y0) to (X1, Y1) in MS through APEXY\n" TV_CURVE_HELP,
    Projectile);
TV_COMMAND("curve bounce", "X Y FLOORY [--step MS]",
           "print a vertical bounce from (X, Y) on a floor at FLOORY\n" TV_CURVE_HELP, Bounce);
TV_COMMAND("curve path", "SPEED X Y X Y [X Y]... [--step MS]",
           "print a path through the points at SPEED\n" TV_CURVE_HELP, Path);
TV_COMMAND("curve eight", "SIZE PERIOD [--step MS]",
           "print a figure eight of SIZE taking PERIOD ms\n" TV_CURVE_HELP, Eight);
TV_COMMAND("curve rotate", "X Y PERIOD [--step MS]",
           "print (X, Y) turning about the screen's centre once in PERIOD ms\n" TV_CURVE_HELP,
           Rotate);
