/*
 * Feeds the y-up projectile with screen coordinates by replacing each y with axis - y, and mirrors
 * its answers back the same way. GetPos relies on the axis stored by Init_g, so both must use the
 * same one.
 */
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"

#include <cstdlib>

CVekFuncSimpProjectileYFlip::CVekFuncSimpProjectileYFlip() : m_iAxis(0) {}

CVekFuncSimpProjectileYFlip::~CVekFuncSimpProjectileYFlip() {}

bool CVekFuncSimpProjectileYFlip::Init_g(int axis, int t0ms, int x0, int y0, int x1, int y1,
                                         int flightMs, int apexY, int xStart, bool holdStart,
                                         bool holdEnd)
{
    m_iAxis = axis;
    // Mirroring keeps distances, so the apex height needs no axis. With axis 600, y0 500 and apexY
    // 300, the base gets y0 100 and height 200, and its apex at 300 mirrors back to 300.
    double height = (double)y0 - (double)apexY;
    if (height < 0.0)
        height = -height;
    return CVekFuncSimpProjectile::Init_g(t0ms, x0, VekFunc_TruncInt((double)axis - y0), x1,
                                          VekFunc_TruncInt((double)axis - y1), flightMs,
                                          VekFunc_TruncInt(height), xStart, holdStart, holdEnd);
}

bool CVekFuncSimpProjectileYFlip::Init_g(int axis, int t0ms, int x0, int y0, int x1, int y1,
                                         int flightMs, int apexY, bool holdStart, bool holdEnd)
{
    // Starting at x0 makes the shift zero, so the flight begins at t0.
    return Init_g(axis, t0ms, x0, y0, x1, y1, flightMs, apexY, x0, holdStart, holdEnd);
}

bool CVekFuncSimpProjectileYFlip::GetPos(int ms, int& x, int& y)
{
    int px, py;
    if (!CVekFuncSimpProjectile::GetPos(ms, px, py))
        return false;
    x = px;
    y = VekFunc_TruncInt((double)m_iAxis - py);
    return true;
}
