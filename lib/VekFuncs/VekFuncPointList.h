// A path through timed points, straight between them.
#pragma once

#include "lib/VekFuncs/VekFuncBaseTXY.h"

class CVekFuncPointList : public CVekFuncBaseTXYDouble
{
public:
    CVekFuncPointList();
    ~CVekFuncPointList() override;

    // Drops the points of an earlier Init, even when the new capacity is refused. Times given to
    // AddPoint count from timeBase, which GetPos reaches at t0.
    bool Init(double t0, double timeBase, bool loop, int capacity);
    void Term();

    bool AddPoint(double time, double x, double y);
    bool AddPointTRel(double dt, double x, double y);
    bool AddPointRel(double time, double dx, double dy);
    bool AddPointRelTRel(double dt, double dx, double dy);
    bool AddPointVel(double speed, double x, double y);
    bool AddPointRelVel(double speed, double dx, double dy);
    bool AddPause(double duration);

    // Set by a GetPos call later than the last point of a list that does not loop, and kept until
    // Init.
    bool Done() const { return m_bDone; }

    using CVekFuncBaseTXYDouble::GetPos;
    bool GetPos(double t, double& x, double& y) override;

    bool IsInit() const { return m_bInit; }
    int GetNumPoints() const { return m_iNumPoints; }

private:
    struct Point
    {
        double t;
        double x;
        double y;
    };

    bool GetLast(double& t, double& x, double& y) const;

    bool m_bInit;
    double m_dT0;
    double m_dTimeBase;
    bool m_bLoop;
    bool m_bDone;
    // Time taken up by the rounds already passed; GetPos adds it to t0.
    double m_dLoopOffset;
    int m_iCapacity;
    int m_iNumPoints;
    Point* m_pPoints;
    // The next search starts at this index and can go either way.
    int m_iCursor;
};
