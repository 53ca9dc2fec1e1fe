/*
 * Moves a point around a figure eight. Init turns the start angle into a phase; GetPos turns time
 * into a phase, and PointFromPhase turns that into a position. For constant speed Init also builds
 * a table of path lengths, which FindAngleFromLen searches from a cursor kept between calls. The
 * incoming x and y are overwritten unread, so in a combination this curve discards what earlier
 * members produced.
 */
#include "lib/VekFuncs/VekFuncLemniscate.h"

#include <cmath>
#include <new>

namespace
{

const double kPi = 3.1415926535;
const double kHalfPi = 1.57079632675;
const double kQuarterPi = 0.785398163375;
const double kTwoPi = 6.283185307;
const double kThreeHalfPi = 4.71238898025;

// Remainder with the sign of the divisor, so the figure continues below phase 0.
double FloorMod(double v, double m)
{
    double r = std::fmod(v, m);
    if (r < 0.0)
    {
        // A tiny negative r can round up to m itself; returning 0 then keeps the result in [0, m).
        r += m;
        if (r >= m)
            r = 0.0;
    }
    return r;
}

} // namespace

CVekFuncLemniscate::CVekFuncLemniscate()
    : m_bInit(false), m_dT0(0.0), m_dCx(0.0), m_dCy(0.0), m_dPeriod(0.0), m_dPhase0(0.0),
      m_bMirror(false), m_bReverse(false), m_bConstSpeed(false), m_iTableSize(0), m_dSize(0.0),
      m_dSize2(0.0), m_pLenTable(nullptr), m_iCursor(0)
{
}

CVekFuncLemniscate::~CVekFuncLemniscate()
{
    if (m_bInit)
        Term();
}

void CVekFuncLemniscate::Term()
{
    delete[] m_pLenTable;
    m_pLenTable = nullptr;
    m_bInit = false;
}

void CVekFuncLemniscate::PointFromPhase(double phase, double& x, double& y) const
{
    // The figure has a radius just where cos(2 psi) is positive, within pi/4 of 0, so other angles
    // are shifted into that range and s puts them on the left lobe. Phase 0 gives the left tip,
    // pi/4 the centre, pi/2 the right tip, 3pi/4 the centre again.
    double psi = FloorMod(phase, kPi) - kHalfPi;
    double s = 1.0;
    if (psi >= kQuarterPi)
    {
        psi -= kHalfPi;
        s = -1.0;
    }
    else if (psi <= -kQuarterPi)
    {
        psi += kHalfPi;
        s = -1.0;
    }
    double r2 = m_dSize2 * std::cos(2.0 * psi);
    double r = r2 > 0.0 ? std::sqrt(r2) : 0.0;
    x = m_dCx + s * r * std::cos(psi);
    y = m_dCy + r * std::sin(psi);
}

// Picks the quadrant by sign to give 0 up to 2 pi; for example (1, -1) gives 3pi/2 + pi/4 = 7pi/4.
// The centre itself gives 0.
double CVekFuncLemniscate::StartAngleFromPoint(double dx, double dy)
{
    if (dx > 0.0)
    {
        if (dy > 0.0)
            return std::atan(dy / dx);
        if (dy < 0.0)
            return kThreeHalfPi + std::atan(dx / -dy);
        return 0.0;
    }
    if (dx < 0.0)
    {
        if (dy > 0.0)
            return kHalfPi + std::atan(-dx / dy);
        if (dy < 0.0)
            return kPi + std::atan(dy / dx);
        return kPi;
    }
    if (dy > 0.0)
        return kHalfPi;
    if (dy < 0.0)
        return kThreeHalfPi;
    return 0.0;
}

bool CVekFuncLemniscate::Init(double t0, double cx, double cy, double size, double period,
                              double px, double py, bool reverse, bool mirror, bool constSpeed,
                              int tableSize)
{
    return Init(t0, cx, cy, size, period, StartAngleFromPoint(px - cx, py - cy), reverse, mirror,
                constSpeed, tableSize);
}

bool CVekFuncLemniscate::Init(double t0, double cx, double cy, double size, double period,
                              double startAngle, bool reverse, bool mirror, bool constSpeed,
                              int tableSize)
{
    if (!(period > 0.0) || tableSize < 1 || size == 0.0)
        return false;

    // Halved because pi of phase covers the whole figure.
    double phase0 = startAngle / 2.0;
    if (phase0 >= kTwoPi)
        phase0 = std::fmod(phase0, kTwoPi);
    if (phase0 < 0.0)
        phase0 = kTwoPi - std::fmod(-phase0, kTwoPi);
    if (mirror)
    {
        // Negating the phase flips y about the centre, and the added 2 pi is two whole rounds.
        // With the direction turned as well, the path is the unmirrored one reflected top to
        // bottom.
        phase0 = kTwoPi - phase0;
        reverse = !reverse;
    }

    m_dT0 = t0;
    m_dCx = cx;
    m_dCy = cy;
    m_dPeriod = period;
    m_dPhase0 = phase0;
    m_bMirror = mirror;
    m_bReverse = reverse;
    m_bConstSpeed = constSpeed;
    m_iTableSize = tableSize;
    m_dSize = size;
    m_dSize2 = size * size;
    // An old cursor could lie beyond the end of a smaller new table.
    m_iCursor = 0;

    delete[] m_pLenTable;
    m_pLenTable = nullptr;
    if (constSpeed)
    {
        m_pLenTable = new (std::nothrow) double[tableSize];
        if (!m_pLenTable)
        {
            m_bInit = false;
            return false;
        }
        const double halfTurn = reverse ? -kPi : kPi;
        double px = 0.0, py = 0.0;
        for (int i = 0; i < tableSize; i++)
        {
            double x, y;
            // Entry i is the summed chord length from the start to i/tableSize of a round, sampled
            // in the direction of travel.
            PointFromPhase(phase0 + i * halfTurn / tableSize, x, y);
            if (i == 0)
                m_pLenTable[0] = 0.0;
            else
                m_pLenTable[i] =
                    m_pLenTable[i - 1] + std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
            px = x;
            py = y;
        }
    }
    m_bInit = true;
    return true;
}

// Answers a whole table step without interpolating, so tableSize sets how finely the point moves:
// 4 entries give steps of pi/4.
double CVekFuncLemniscate::FindAngleFromLen(double len)
{
    const int n = m_iTableSize;
    int c = m_iCursor;
    if (len > m_pLenTable[c])
    {
        while (c < n && m_pLenTable[c] < len)
            c++;
        m_iCursor = (c >= n) ? 0 : c;
    }
    else
    {
        while (c >= 0 && m_pLenTable[c] > len)
            c--;
        m_iCursor = (c < 0) ? n - 1 : c;
    }
    return c * kPi / n;
}

bool CVekFuncLemniscate::GetPos(double t, double& x, double& y)
{
    if (!m_bInit)
        return false;
    // Times before t0 count as t0, so the point waits at its start.
    double e = (t > m_dT0 ? t : m_dT0) - m_dT0;
    double phase;
    if (m_pLenTable)
    {
        // The table covers one round, hence the fmod: with a period of 1000, an e of 2500 gives
        // half the table's length.
        double len = m_pLenTable[m_iTableSize - 1] * std::fmod(e, m_dPeriod) / m_dPeriod;
        double angle = FindAngleFromLen(len);
        phase = m_bReverse ? m_dPhase0 - angle : m_dPhase0 + angle;
    }
    else
    {
        phase = m_dPhase0 + (e / m_dPeriod) * (m_bReverse ? -kPi : kPi);
    }
    PointFromPhase(phase, x, y);
    return true;
}
