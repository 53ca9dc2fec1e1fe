/*
 * Converts between the number types of the GetPos forms, so a curve implements one form and
 * inherits the other three. The double family seeds locals with the caller's position, calls the
 * double form and converts the results back; the int family narrows the time and calls the int
 * form.
 */
#include "lib/VekFuncs/VekFuncBaseTXY.h"

#include <climits>
#include <cmath>

int VekFunc_TruncInt(double v)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    // Examples: -2.7 gives -2, 3e9 gives INT_MAX.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return (int)v;
}

long VekFunc_TruncLong(double v)
{
    if (std::isnan(v))
        return 0;
    // LONG_MAX is not exactly representable; stay just inside it.
    const double hi = std::ldexp(1.0, (int)(sizeof(long) * CHAR_BIT) - 1);
    if (v >= hi)
        return LONG_MAX;
    if (v <= -hi)
        return LONG_MIN;
    return (long)v;
}

bool CVekFuncBaseTXYDouble::GetPos(int t, int& x, int& y)
{
    // Results go to locals first, so a false from the double form leaves the caller's x and y
    // alone.
    double dx = x, dy = y;
    if (!GetPos((double)t, dx, dy))
        return false;
    x = VekFunc_TruncInt(dx);
    y = VekFunc_TruncInt(dy);
    return true;
}

bool CVekFuncBaseTXYDouble::GetPos(long t, long& x, long& y)
{
    double dx = (double)x, dy = (double)y;
    if (!GetPos((double)t, dx, dy))
        return false;
    x = VekFunc_TruncLong(dx);
    y = VekFunc_TruncLong(dy);
    return true;
}

bool CVekFuncBaseTXYDouble::GetPos(float t, float& x, float& y)
{
    double dx = x, dy = y;
    if (!GetPos((double)t, dx, dy))
        return false;
    x = (float)dx;
    y = (float)dy;
    return true;
}

bool CVekFuncBaseTXYInt::GetPos(long t, long& x, long& y)
{
    int ix = 0, iy = 0;
    if (!GetPos((int)t, ix, iy))
        return false;
    x = ix;
    y = iy;
    return true;
}

bool CVekFuncBaseTXYInt::GetPos(float t, float& x, float& y)
{
    int ix = 0, iy = 0;
    if (!GetPos(VekFunc_TruncInt(t), ix, iy))
        return false;
    x = (float)ix;
    y = (float)iy;
    return true;
}

bool CVekFuncBaseTXYInt::GetPos(double t, double& x, double& y)
{
    int ix = 0, iy = 0;
    if (!GetPos(VekFunc_TruncInt(t), ix, iy))
        return false;
    x = ix;
    y = iy;
    return true;
}
