/*
 * Keeps a time-sorted list of points and interpolates straight between neighbours. The relative,
 * speed and pause forms work out an absolute time and position from GetLast and pass them to
 * AddPoint, so the first point must come through AddPoint itself. GetPos holds the first point
 * before the path begins, and past its end either holds the last point or starts another round. A
 * cursor and a loop offset carry over between calls, so steady forward time needs little
 * searching.
 */
#include "lib/VekFuncs/VekFuncPointList.h"

#include <cmath>
#include <new>

CVekFuncPointList::CVekFuncPointList()
    : m_bInit(false), m_dT0(0.0), m_dTimeBase(0.0), m_bLoop(false), m_bDone(false),
      m_dLoopOffset(0.0), m_iCapacity(0), m_iNumPoints(0), m_pPoints(nullptr), m_iCursor(0)
{
}

CVekFuncPointList::~CVekFuncPointList()
{
    if (m_bInit)
        Term();
}

bool CVekFuncPointList::Init(double t0, double timeBase, bool loop, int capacity)
{
    if (m_bInit)
        Term();
    if (capacity < 1)
        return false;
    m_pPoints = new (std::nothrow) Point[capacity];
    if (!m_pPoints)
        return false;
    m_dT0 = t0;
    m_dTimeBase = timeBase;
    m_bLoop = loop;
    m_bDone = false;
    m_dLoopOffset = 0.0;
    m_iCapacity = capacity;
    m_iNumPoints = 0;
    m_iCursor = 0;
    m_bInit = true;
    return true;
}

void CVekFuncPointList::Term()
{
    delete[] m_pPoints;
    m_pPoints = nullptr;
    m_iCapacity = 0;
    m_iNumPoints = 0;
    m_iCursor = 0;
    m_bInit = false;
}

bool CVekFuncPointList::AddPoint(double time, double x, double y)
{
    if (!m_bInit || m_iNumPoints >= m_iCapacity)
        return false;
    // Points are stored relative to the time base, and GetPos measures from t0: with t0 5000 and a
    // time base of 100, a point at 300 is reached at 5200.
    double tau = time - m_dTimeBase;

    // Searches from the end, so points added in time order need no shifting. A time already
    // present is refused, which keeps times strictly ascending and the divisor in GetPos above
    // zero.
    int i = m_iNumPoints - 1;
    for (; i >= 0; i--)
    {
        if (m_pPoints[i].t == tau)
            return false;
        if (m_pPoints[i].t < tau)
            break;
    }
    int at = i + 1;
    for (int j = m_iNumPoints; j > at; j--)
        m_pPoints[j] = m_pPoints[j - 1];
    m_pPoints[at].t = tau;
    m_pPoints[at].x = x;
    m_pPoints[at].y = y;
    m_iNumPoints++;
    return true;
}

// The last point as it was passed in.
bool CVekFuncPointList::GetLast(double& t, double& x, double& y) const
{
    // Last means latest in time, not latest added. A full list also answers false, as the callers
    // want the point just to add another.
    if (!m_bInit || m_iNumPoints < 1 || m_iNumPoints >= m_iCapacity)
        return false;
    const Point& p = m_pPoints[m_iNumPoints - 1];
    t = p.t + m_dTimeBase;
    x = p.x;
    y = p.y;
    return true;
}

bool CVekFuncPointList::AddPointTRel(double dt, double x, double y)
{
    double lt, lx, ly;
    if (!GetLast(lt, lx, ly))
        return false;
    return AddPoint(lt + dt, x, y);
}

bool CVekFuncPointList::AddPointRel(double time, double dx, double dy)
{
    double lt, lx, ly;
    if (!GetLast(lt, lx, ly))
        return false;
    return AddPoint(time, lx + dx, ly + dy);
}

bool CVekFuncPointList::AddPointRelTRel(double dt, double dx, double dy)
{
    double lt, lx, ly;
    if (!GetLast(lt, lx, ly))
        return false;
    return AddPoint(lt + dt, lx + dx, ly + dy);
}

bool CVekFuncPointList::AddPointVel(double speed, double x, double y)
{
    double lt, lx, ly;
    if (!(speed > 0.0) || !GetLast(lt, lx, ly))
        return false;
    // No distance means no travel time; AddPause is the way to wait in place.
    if (x == lx && y == ly)
        return false;
    // From (0, 0) to (3, 4) at speed 0.5 the distance is 5, so the point comes 10 time units after
    // the last.
    double dist = std::sqrt((x - lx) * (x - lx) + (y - ly) * (y - ly));
    return AddPoint(lt + dist / speed, x, y);
}

bool CVekFuncPointList::AddPointRelVel(double speed, double dx, double dy)
{
    double lt, lx, ly;
    if (!GetLast(lt, lx, ly))
        return false;
    return AddPointVel(speed, lx + dx, ly + dy);
}

bool CVekFuncPointList::AddPause(double duration)
{
    double lt, lx, ly;
    if (!(duration > 0.0) || !GetLast(lt, lx, ly))
        return false;
    // Equal positions at both ends make the interpolation stand still.
    return AddPoint(lt + duration, lx, ly);
}

bool CVekFuncPointList::GetPos(double t, double& x, double& y)
{
    if (!m_bInit || m_iNumPoints < 1)
        return false;

    const Point* p = m_pPoints;
    const int n = m_iNumPoints;
    const double span = p[n - 1].t - p[0].t;

    for (;;)
    {
        double tau = t - (m_dT0 + m_dLoopOffset);
        int c = m_iCursor;

        if (tau > p[c].t)
        {
            // Stops at the first point not before tau, so tau lies between points c - 1 and c.
            while (c < n && p[c].t < tau)
                c++;
            if (c >= n)
            {
                if (m_bLoop && span > 0.0)
                {
                    // Far past the end: skip whole rounds at once.
                    double offset = m_dLoopOffset;
                    // With points from 0 to 100 and tau at 10050, rounds is 99: the offset grows
                    // by 9900, tau becomes 150, and the next pass takes off another 100 to reach
                    // 50.
                    double rounds = std::floor((tau - p[n - 1].t) / span);
                    if (rounds > 64.0 && std::isfinite(rounds))
                        offset += (rounds - 1.0) * span;
                    offset += span;
                    if (t - (m_dT0 + offset) < tau)
                    {
                        m_iCursor = 0;
                        // The offset never shrinks here, so after a wrap a t before the current
                        // round gets the first point.
                        m_dLoopOffset = offset;
                        continue;
                    }
                    // No progress is possible (time out of range): stay at the end.
                }
                // A looping list without a span answers its last point but never ends.
                m_iCursor = n - 1;
                if (!m_bLoop)
                    m_bDone = true;
                x = p[n - 1].x;
                y = p[n - 1].y;
                return true;
            }
        }
        else if (tau < p[c].t)
        {
            while (c > 0 && tau < p[c - 1].t)
                c--;
        }

        m_iCursor = c;
        if (c == 0)
        {
            x = p[0].x;
            y = p[0].y;
        }
        else if (tau == p[c].t)
        {
            x = p[c].x;
            y = p[c].y;
        }
        else
        {
            const Point& a = p[c - 1];
            const Point& b = p[c];
            double f = (tau - a.t) / (b.t - a.t);
            x = a.x + (b.x - a.x) * f;
            y = a.y + (b.y - a.y) * f;
        }
        return true;
    }
}
