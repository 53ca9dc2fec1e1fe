/*
 * Turns the incoming position about a centre by an angle that changes with time. GetPos converts
 * the offset from the centre to polar form, adds the turn and converts back, keeping the radius.
 * The caller must pass the unturned position at each call, since feeding a result back in would
 * add the turn again.
 */
#include "lib/VekFuncs/VekFuncRotate.h"

#include <cmath>
#include <limits>

namespace
{

const double kPi = 3.14159265;
const double kHalfPi = 1.570796325;
const double kThreeHalfPi = 4.712388975;

} // namespace

void Rotate_VecRectToPolar(double x, double y, double& angle, double& radius)
{
    radius = std::sqrt(x * x + y * y);
    if (x < 0.0)
    {
        // The signs choose a base angle and atan adds the rest, giving 0 up to 2 pi: (-1, -1)
        // gives pi + pi/4.
        if (y < 0.0)
            angle = kPi + std::atan(y / x);
        else if (y > 0.0)
            angle = kHalfPi + std::atan(-x / y);
        else
            angle = kHalfPi + std::atan(std::numeric_limits<double>::infinity());
    }
    else if (x > 0.0)
    {
        if (y < 0.0)
            angle = kThreeHalfPi + std::atan(-x / y);
        else
            angle = std::atan(y / x);
    }
    else
    {
        // A zero vector gets pi/2, which has no effect at radius 0.
        angle = (y < 0.0) ? kThreeHalfPi : kHalfPi;
    }
}

void Rotate_VecPolarToRect(double angle, double radius, double& x, double& y)
{
    x = radius * std::cos(angle);
    y = radius * std::sin(angle);
}

CVekFuncRotate::CVekFuncRotate()
    : m_bInit(false), m_dT0(0.0), m_dCx(0.0), m_dCy(0.0), m_dAngle0(0.0), m_dPeriod(0.0),
      m_bDirection(false)
{
}

CVekFuncRotate::~CVekFuncRotate()
{
    if (m_bInit)
        Term();
}

bool CVekFuncRotate::Init(double cx, double cy, double period, double t0, double startAngle,
                          bool direction)
{
    if (!(period > 0.0))
        return false;
    m_dCx = cx;
    m_dCy = cy;
    m_dPeriod = period;
    m_dT0 = t0;
    m_dAngle0 = startAngle;
    m_bDirection = direction;
    m_bInit = true;
    return true;
}

void CVekFuncRotate::Term()
{
    m_bInit = false;
}

bool CVekFuncRotate::GetPos(double t, double& x, double& y)
{
    if (!m_bInit)
        return false;
    double angle, radius;
    Rotate_VecRectToPolar(x - m_dCx, y - m_dCy, angle, radius);
    // With direction set and a start angle of 0, a quarter period adds pi/2, so (cx + 10, cy) goes
    // to (cx, cy + 10). Times before t0 turn the other way.
    double turn = m_dAngle0 + 2.0 * ((t - m_dT0) / m_dPeriod) * (m_bDirection ? kPi : -kPi);
    double px, py;
    Rotate_VecPolarToRect(angle + turn, radius, px, py);
    x = px + m_dCx;
    y = py + m_dCy;
    return true;
}
