/*
 * Works out the whole bounce in advance as a list of segments, each with its start time, position,
 * speeds and accelerations. Init builds the list by asking FindBounceTime for the next contact
 * until the object rests or no contact comes; GetPos then picks the segment for a time and
 * evaluates it. The object owns the array, which Term frees, and the queries answer only while
 * m_bInit is set.
 */
#include "lib/VekFuncs/VekFuncSimpVerticalBounce.h"

#include <cmath>
#include <new>

CVekFuncSimpVerticalBounce::CVekFuncSimpVerticalBounce()
    : m_bInit(false), m_iNumSegments(0), m_pSegments(nullptr)
{
}

CVekFuncSimpVerticalBounce::~CVekFuncSimpVerticalBounce()
{
    if (m_bInit)
        Term();
}

void CVekFuncSimpVerticalBounce::Term()
{
    delete[] m_pSegments;
    m_pSegments = nullptr;
    m_iNumSegments = 0;
    m_bInit = false;
}

// Solves y + v * t + a * t * t / 2 = floorY and writes dt only on success. Only times above 0
// count, or a bounce starting on the floor would find its own contact again: with v 10, a -20 and
// y on the floor, the roots are 0 and 1 s, and 1 is taken.
bool CVekFuncSimpVerticalBounce::FindBounceTime(double v, double a, double y, double floorY,
                                                double& dt)
{
    if (a != 0.0)
    {
        double d = v * v - 2.0 * a * (y - floorY);
        // The path turns back before it reaches the floor.
        if (d < 0.0)
            return false;
        double r = std::sqrt(d);
        double t = (r - v) / a;
        if (t > 0.0)
        {
            dt = t;
            return true;
        }
        t = (-v - r) / a;
        if (t > 0.0)
        {
            dt = t;
            return true;
        }
        return false;
    }
    if (v == 0.0)
        return false;
    double t = (floorY - y) / v;
    if (t > 0.0)
    {
        dt = t;
        return true;
    }
    return false;
}

bool CVekFuncSimpVerticalBounce::Init(int t0ms, int x0, int y0, int vx, int vy, int ax, int ay,
                                      int floorY, int mass, int energyKept, int mostBounces)
{
    if (mostBounces < 1 || mass < 1)
        return false;
    // The old path goes before the allocation, so a failed allocation leaves the object without
    // one.
    if (m_bInit)
        Term();

    // One segment for the start, one for each allowed bounce and one for the rest. The sum is
    // taken in long long because it could overflow an int.
    long long room = (long long)mostBounces + 2;
    Segment* segs = new (std::nothrow) Segment[(size_t)room];
    if (!segs)
        return false;

    segs[0].x = x0;
    segs[0].y = y0;
    segs[0].vx = vx / 1000.0;
    segs[0].vy = vy / 1000.0;
    segs[0].ax = ax / 1000.0;
    segs[0].ay = ay / 1000.0;
    segs[0].mass = mass / 1000.0;
    segs[0].t = t0ms / 1000.0;
    const double kept = energyKept / 1000.0;
    const double floor = floorY;
    long long num = 1;

    for (;;)
    {
        const Segment p = segs[num - 1];
        double dt;
        // With no contact ahead, the last segment simply runs on without end.
        if (!FindBounceTime(p.vy, p.ay, p.y, floor, dt))
            break;
        Segment& s = segs[num];
        s.x = p.x + p.vx * dt + p.ax * dt * dt / 2.0;
        // Set to the floor exactly, so rounding does not build up from bounce to bounce.
        s.y = floor;
        s.mass = p.mass;
        s.t = p.t + dt;
        num++;

        double v = 0.0;
        if (num - 1 <= mostBounces)
        {
            double u = -(p.vy + dt * p.ay);
            // The mass cancels out, so the speed scales with the square root of the kept share: an
            // impact at 100 with energyKept 250 leaves at 50.
            double e = p.mass * u * u / 2.0 * kept;
            v = std::sqrt(2.0 * e / p.mass);
        }
        // Also false for the NaN that a negative energyKept produces, so the object rests.
        if (v > 0.0)
        {
            s.vx = p.vx + dt * p.ax;
            s.vy = v;
            s.ax = p.ax;
            s.ay = p.ay;
        }
        else
        {
            // Out of bounces, or no speed left to leave the floor: it rests there.
            s.vx = s.vy = s.ax = s.ay = 0.0;
            break;
        }
    }

    m_pSegments = segs;
    m_iNumSegments = (int)num;
    m_bInit = true;
    return true;
}

const CVekFuncSimpVerticalBounce::Segment* CVekFuncSimpVerticalBounce::GetSegmentData(int i) const
{
    if (!m_bInit || i < 0 || i >= m_iNumSegments)
        return nullptr;
    return &m_pSegments[i];
}

// Counts the segments begun by ms: 0 before the start, 1 during the first. The index for
// GetSegmentData is one less.
int CVekFuncSimpVerticalBounce::GetSegment(int ms) const
{
    if (!m_bInit)
        return 0;
    double t = ms / 1000.0;
    int i = 0;
    while (i < m_iNumSegments && m_pSegments[i].t <= t)
        i++;
    return i;
}

bool CVekFuncSimpVerticalBounce::LastSegment(int ms) const
{
    if (!m_bInit)
        return false;
    return GetSegment(ms) >= m_iNumSegments;
}

bool CVekFuncSimpVerticalBounce::GetPos(int ms, int& x, int& y)
{
    if (!m_bInit)
        return false;
    double t = ms / 1000.0;
    int i = 0;
    // At the exact moment of a contact this still uses the earlier segment, which ends at the same
    // point. Up to the start time i stays 0 and the start point is given.
    while (i < m_iNumSegments && m_pSegments[i].t < t)
        i++;
    if (i == 0)
    {
        x = VekFunc_TruncInt(m_pSegments[0].x);
        y = VekFunc_TruncInt(m_pSegments[0].y);
        return true;
    }
    const Segment& s = m_pSegments[i - 1];
    double dt = t - s.t;
    x = VekFunc_TruncInt(s.ax * dt * dt / 2.0 + (s.x + s.vx * dt));
    y = VekFunc_TruncInt(s.ay * dt * dt / 2.0 + (s.y + s.vy * dt));
    return true;
}
