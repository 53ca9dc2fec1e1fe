// tvtool curve: prints the points of a motion curve over time, one "t x y" line each.
#include "tools/tvtool/TvTool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/VekFuncs/VekFuncs.h"

namespace
{

bool ParseNum(const char* s, double& v)
{
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s, &end);
    return end != s && *end == '\0' && errno == 0;
}

bool ParseInt(const char* s, int& v)
{
    char* end = nullptr;
    errno = 0;
    long l = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno != 0 || l < -1000000000L || l > 1000000000L)
        return false;
    v = (int)l;
    return true;
}

bool ParseInts(char** argv, int n, int* out)
{
    for (int i = 0; i < n; i++)
        if (!ParseInt(argv[i], out[i]))
            return false;
    return true;
}

// The step in ms from the optional last argument (default 50).
bool ParseStep(int argc, char** argv, int at, int& step)
{
    step = 50;
    if (argc > at && (!ParseInt(argv[at], step) || step < 1))
        return false;
    return argc <= at + 1;
}

void PrintInt(CVekFuncBaseTXY& f, int from, int to, int step)
{
    for (int t = from; t <= to; t += step)
    {
        int x = 0, y = 0;
        if (f.GetPos(t, x, y))
            std::printf("%d %d %d\n", t, x, y);
    }
}

int Projectile(int argc, char** argv)
{
    int v[6], step;
    if (argc < 7 || !ParseInts(argv + 1, 6, v) || !ParseStep(argc, argv, 7, step))
        return tvtool::Usage("curve");
    CVekFuncSimpProjectileYFlip f;
    if (!f.Init_g(768, 0, v[0], v[1], v[2], v[3], v[4], v[5], true, true))
    {
        std::fprintf(stderr, "curve: projectile refused\n");
        return 1;
    }
    PrintInt(f, 0, v[4] + step, step);
    return 0;
}

int Bounce(int argc, char** argv)
{
    int v[3], step;
    if (argc < 4 || !ParseInts(argv + 1, 3, v) || !ParseStep(argc, argv, 4, step))
        return tvtool::Usage("curve");
    CVekFuncSimpVerticalBounceYFlip f;
    if (!f.Init(768, 0, v[0], v[1], 0, 400000, 0, 800000, v[2], 150000, 4, 2))
    {
        std::fprintf(stderr, "curve: bounce refused\n");
        return 1;
    }
    int t = 0;
    for (; t <= 20000 && !f.LastSegment(t); t += step)
        PrintInt(f, t, t, step);
    PrintInt(f, t, t, step);
    return 0;
}

int Path(int argc, char** argv)
{
    double speed;
    int step = 50;
    if (argc < 6 || (argc - 2) % 2 != 0 || !ParseNum(argv[1], speed))
        return tvtool::Usage("curve");
    int n = (argc - 2) / 2;
    CVekFuncPointList f;
    if (!f.Init(0.0, 0.0, false, n))
        return 1;
    for (int i = 0; i < n; i++)
    {
        double x, y;
        if (!ParseNum(argv[2 + 2 * i], x) || !ParseNum(argv[3 + 2 * i], y))
            return tvtool::Usage("curve");
        bool ok = (i == 0) ? f.AddPoint(0.0, x, y) : f.AddPointVel(speed, x, y);
        if (!ok)
            std::fprintf(stderr, "curve: point %d (%g, %g) not added\n", i, x, y);
    }
    for (int t = 0; t <= 1000000; t += step)
    {
        double x = 0.0, y = 0.0;
        if (!f.GetPos((double)t, x, y))
            return 1;
        std::printf("%d %d %d\n", t, VekFunc_TruncInt(x), VekFunc_TruncInt(y));
        if (f.Done())
            break;
    }
    return 0;
}

int Eight(int argc, char** argv)
{
    double size, period;
    int step;
    if (argc < 3 || !ParseNum(argv[1], size) || !ParseNum(argv[2], period) ||
        !ParseStep(argc, argv, 3, step))
        return tvtool::Usage("curve");
    CVekFuncLemniscate f;
    if (!f.Init(0.0, 512.0, 384.0, size, period, 0.0, false, true, true, 50000))
    {
        std::fprintf(stderr, "curve: figure eight refused\n");
        return 1;
    }
    int to = period < 1e7 ? (int)period : 10000000;
    PrintInt(f, 0, to, step);
    return 0;
}

int Rotate(int argc, char** argv)
{
    double x0, y0, period;
    int step;
    if (argc < 4 || !ParseNum(argv[1], x0) || !ParseNum(argv[2], y0) ||
        !ParseNum(argv[3], period) || !ParseStep(argc, argv, 4, step))
        return tvtool::Usage("curve");
    CVekFuncRotate f;
    if (!f.Init(512.0, 384.0, period, 0.0, 0.0, true))
    {
        std::fprintf(stderr, "curve: rotation refused\n");
        return 1;
    }
    int to = period < 1e7 ? (int)period : 10000000;
    for (int t = 0; t <= to; t += step)
    {
        double x = x0, y = y0;
        f.GetPos((double)t, x, y);
        std::printf("%d %d %d\n", t, VekFunc_TruncInt(x), VekFunc_TruncInt(y));
    }
    return 0;
}

int RunCurve(int argc, char** argv)
{
    if (argc < 2)
        return tvtool::Usage("curve");
    const char* kind = argv[1];
    if (!std::strcmp(kind, "projectile"))
        return Projectile(argc - 1, argv + 1);
    if (!std::strcmp(kind, "bounce"))
        return Bounce(argc - 1, argv + 1);
    if (!std::strcmp(kind, "path"))
        return Path(argc - 1, argv + 1);
    if (!std::strcmp(kind, "eight"))
        return Eight(argc - 1, argv + 1);
    if (!std::strcmp(kind, "rotate"))
        return Rotate(argc - 1, argv + 1);
    return tvtool::Usage("curve");
}

} // namespace

TV_COMMAND(curve,
           "curve projectile X0 Y0 X1 Y1 MS APEXY [STEP] | curve bounce X Y FLOORY [STEP] | "
           "curve path SPEED X Y X Y [X Y ...] | curve eight SIZE PERIOD [STEP] | curve rotate X Y "
           "PERIOD [STEP]",
           RunCurve);
