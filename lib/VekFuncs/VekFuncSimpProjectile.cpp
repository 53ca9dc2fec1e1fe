/*
 * Evaluates a parabola over time. Each Init variant solves for the gravity, speeds or flight time
 * it was not given, and GetPos puts a time into the one resulting formula. Times count from m_dTs,
 * which is t0 moved by the part of the path already flown at xStart. GetPos returns false until an
 * Init succeeds; Term only drops that flag, as nothing is allocated.
 */
#include "lib/VekFuncs/VekFuncSimpProjectile.h"

#include <cmath>

namespace
{

const double kTwoPi = 6.2831853;

} // namespace

CVekFuncSimpProjectile::CVekFuncSimpProjectile()
    : m_bInit(false), m_bHoldStart(false), m_bHoldEnd(false), m_dDx(0.0), m_dT(0.0), m_dH(0.0),
      m_dG(0.0), m_dTs(0.0), m_dT0(0.0), m_dX0(0.0), m_dY0(0.0), m_dVx(0.0), m_dVy(0.0),
      m_dVxAbs(0.0), m_dX1(0.0), m_dY1(0.0), m_dSign(1.0), m_dRemain(0.0)
{
}

CVekFuncSimpProjectile::~CVekFuncSimpProjectile()
{
    if (m_bInit)
        Term();
}

void CVekFuncSimpProjectile::Term()
{
    m_bInit = false;
}

// Moves the path's start back so that the object stands at xStart at t0.
void CVekFuncSimpProjectile::SetShift(int xStart)
{
    // Needs m_dX0, m_dX1, m_dT, m_dT0 and m_dVxAbs set first. With x from 0 to 100 in 2 s and
    // xStart 25, e is 25, the shift 0.5 s and m_dRemain 1.5 s. A purely vertical path gets no
    // shift.
    double e = (xStart < m_dX1) ? (xStart - m_dX0) : (m_dX0 - xStart);
    double shift = (m_dVxAbs > 0.0) ? e / m_dVxAbs : 0.0;
    m_dRemain = m_dT - shift;
    m_dTs = m_dT0 - shift;
}

bool CVekFuncSimpProjectile::Init_g(int t0ms, int x0, int y0, int x1, int y1, int flightMs,
                                    int height, int xStart, bool holdStart, bool holdEnd)
{
    m_dT0 = t0ms / 1000.0;
    m_dX0 = x0;
    m_dY0 = y0;
    m_dX1 = x1;
    m_dY1 = y1;
    m_dT = flightMs / 1000.0;
    m_dH = std::fabs((double)height);
    m_dDx = m_dX1 - m_dX0;
    m_bHoldStart = holdStart;
    m_bHoldEnd = holdEnd;

    if (m_dT == 0.0)
    {
        // No flight: the object jumps from one end to the other.
        m_dG = 0.0;
        m_dVy = 0.0;
        m_dVx = 0.0;
    }
    else if (m_dH == 0.0 && y0 != y1)
    {
        // Apex at the start: a straight fall (or rise) to the end point.
        m_dVy = 0.0;
        // Solves y1 = y0 - g * T * T / 2, so a rise gives a negative gravity. A fall of 100 in 2 s
        // gives 50.
        m_dG = 2.0 * (m_dY0 - m_dY1) / (m_dT * m_dT);
        m_dVx = m_dDx / m_dT;
    }
    else
    {
        // d is the drop from the apex to y1 and w the time up to the apex. Fall time grows with
        // the square root of the height, so T = w * (1 + sqrt(d / H)). With H 100, d 400 and T 3
        // s, w is 1 s and both m_dG and m_dVy become 200.
        double d = std::fabs(m_dY0 + m_dH - m_dY1);
        double w;
        if (y0 == y1)
            w = m_dT / 2.0;
        else if (d > 0.0)
            w = m_dT / (std::sqrt(d / m_dH) + 1.0);
        else
            w = m_dT;
        m_dG = 2.0 * m_dH / (w * w);
        m_dVy = m_dG * w;
        m_dVx = m_dDx / m_dT;
    }
    m_dVxAbs = std::fabs(m_dVx);
    m_dSign = 1.0;
    SetShift(xStart);
    m_bInit = true;
    return true;
}

bool CVekFuncSimpProjectile::Init_T(int t0ms, int x0, int y0, int x1, int y1, int gravity,
                                    int height, int xStart, bool holdStart, bool holdEnd)
{
    if (gravity <= 0)
        return false; // never comes down
    double g = gravity / 1000000.0;
    double h = height;
    double s = 2.0 * h + ((double)y0 - (double)y1);
    double t = std::sqrt(4.0 * s / g);
    // No real flight for these numbers (no gravity, or an apex below an end).
    if (!(t > 0.0) || !std::isfinite(t))
        return false;
    // Both forms reduce to sqrt(2 * g * h), the speed that climbs h. With g 2, h 100 and equal
    // ends, t is 20 s and vy 20. The work stays in locals so that a refused call leaves the old
    // path as it was.
    double vy = (y0 == y1) ? g * t / 2.0 : g * std::sqrt(8.0 * h * t * t / (4.0 * s)) / 2.0;
    if (!std::isfinite(vy))
        return false;

    m_dT0 = t0ms / 1000.0;
    m_dX0 = x0;
    m_dY0 = y0;
    m_dX1 = x1;
    m_dY1 = y1;
    m_dDx = m_dX1 - m_dX0;
    m_bHoldStart = holdStart;
    m_bHoldEnd = holdEnd;
    m_dG = g;
    m_dH = h;
    m_dT = t;
    m_dVy = vy;
    m_dVx = m_dDx / t;
    m_dVxAbs = std::fabs(m_dVx);
    m_dSign = 1.0;
    SetShift(xStart);
    m_bInit = true;
    return true;
}

bool CVekFuncSimpProjectile::Init(int t0ms, int y0, int xStart, int x1, int y1, int angleDeg,
                                  int speed, int gravity, bool holdStart, bool holdEnd)
{
    if (gravity <= 0)
        return false; // never comes down
    double theta = angleDeg * kTwoPi / 360.0;
    double g = gravity;
    double vxAbs = std::cos(theta) * speed;
    double vy = std::sin(theta) * speed;
    double up = (y1 - (double)y0 > 0.0) ? y1 - (double)y0 : 0.0;
    double down = ((double)y0 - y1 > 0.0) ? (double)y0 - y1 : 0.0;
    // h is the apex above the lower end, so h - up is the fall from the apex to y1. An end above
    // the apex makes the root NaN, which fails the test below.
    double h = vy * vy / (2.0 * g) + down;
    double t = vy / g + std::sqrt(2.0 * (h - up) / g);
    // No real flight for these numbers (no gravity, or the end point out of reach).
    if (!(t >= 0.0) || !std::isfinite(t))
        return false;

    m_dT0 = t0ms / 1000.0;
    m_dY0 = y0;
    m_dX1 = x1;
    m_dY1 = y1;
    m_bHoldStart = holdStart;
    m_bHoldEnd = holdEnd;
    m_dG = g;
    m_dVxAbs = vxAbs;
    m_dVy = vy;
    m_dH = h;
    m_dT = t;
    m_dDx = vxAbs * t;

    double e;
    // The side of x1 on which xStart lies sets the direction; the launch x is then counted back
    // from the landing point.
    if (xStart < x1)
    {
        m_dX0 = x1 - m_dDx;
        m_dSign = 1.0;
        e = xStart - m_dX0;
    }
    else
    {
        m_dX0 = x1 + m_dDx;
        m_dSign = -1.0;
        e = m_dX0 - xStart;
    }
    m_dVx = m_dSign * vxAbs;
    double shift = (vxAbs != 0.0) ? e / vxAbs : 0.0;
    m_dRemain = m_dT - shift;
    m_dTs = m_dT0 - shift;
    m_bInit = true;
    return true;
}

bool CVekFuncSimpProjectile::AtEnd(int ms) const
{
    // Strictly greater, while GetPos holds the end point from m_dT itself.
    return (ms / 1000.0 - m_dTs) > m_dT;
}

bool CVekFuncSimpProjectile::GetPos(int ms, int& x, int& y)
{
    if (!m_bInit)
        return false;
    double t = ms / 1000.0 - m_dTs;
    if (t < 0.0 && m_bHoldStart)
    {
        x = VekFunc_TruncInt(m_dX0);
        y = VekFunc_TruncInt(m_dY0);
    }
    else if (t >= m_dT && m_bHoldEnd)
    {
        x = VekFunc_TruncInt(m_dX1);
        y = VekFunc_TruncInt(m_dY1);
    }
    else
    {
        // Without the hold flags the parabola also runs on before the start and past the end.
        x = VekFunc_TruncInt(m_dX0 + m_dVx * t);
        y = VekFunc_TruncInt(m_dY0 + (m_dVy * t + m_dG * t * t / -2.0));
    }
    return true;
}
