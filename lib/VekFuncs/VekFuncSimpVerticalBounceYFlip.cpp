/*
 * Runs the y-up bounce on screen coordinates: Init mirrors the heights about the axis and reverses
 * the vertical speed and acceleration, and GetPos mirrors the result back with the stored axis.
 */
#include "lib/VekFuncs/VekFuncSimpVerticalBounceYFlip.h"

CVekFuncSimpVerticalBounceYFlip::CVekFuncSimpVerticalBounceYFlip() : m_iAxis(0) {}

CVekFuncSimpVerticalBounceYFlip::~CVekFuncSimpVerticalBounceYFlip() {}

bool CVekFuncSimpVerticalBounceYFlip::Init(int axis, int t0ms, int x0, int y0, int vx, int vy,
                                           int ax, int ay, int floorY, int mass, int energyKept,
                                           int mostBounces)
{
    m_iAxis = axis;
    // Positions mirror but speeds only change sign. With axis 480, y0 100 and floorY 400 become
    // 380 and 80, and an ay of 50000 becomes -50000. Negating in double avoids int overflow at the
    // lowest value.
    return CVekFuncSimpVerticalBounce::Init(
        t0ms, x0, VekFunc_TruncInt((double)axis - y0), vx, VekFunc_TruncInt(-(double)vy), ax,
        VekFunc_TruncInt(-(double)ay), VekFunc_TruncInt((double)axis - floorY), mass, energyKept,
        mostBounces);
}

bool CVekFuncSimpVerticalBounceYFlip::GetPos(int ms, int& x, int& y)
{
    int px, py;
    if (!CVekFuncSimpVerticalBounce::GetPos(ms, px, py))
        return false;
    x = px;
    y = VekFunc_TruncInt((double)m_iAxis - py);
    return true;
}
