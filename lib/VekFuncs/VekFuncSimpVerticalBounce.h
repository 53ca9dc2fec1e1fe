// A falling object that bounces on a floor below it, losing energy at each
// contact, until it rests. Takes milliseconds, computes in seconds, y grows upward.
#pragma once

#include "lib/VekFuncs/VekFuncBaseTXY.h"

class CVekFuncSimpVerticalBounce : public CVekFuncBaseTXYInt
{
public:
    CVekFuncSimpVerticalBounce();
    ~CVekFuncSimpVerticalBounce() override;

    // Speeds, accelerations, mass and kept energy in thousandths.
    bool Init(int t0ms, int x0, int y0, int vx, int vy, int ax, int ay, int floorY, int mass,
              int energyKept, int mostBounces);
    void Term();

    int GetSegment(int ms) const;
    bool LastSegment(int ms) const;

    using CVekFuncBaseTXYInt::GetPos;
    bool GetPos(int ms, int& x, int& y) override;

    bool IsInit() const { return m_bInit; }
    int GetNumSegments() const { return m_iNumSegments; }

    struct Segment
    {
        double x;
        double y;
        double vx;
        double vy;
        double ax;
        double ay;
        double mass;
        double t;
    };
    const Segment* GetSegmentData(int i) const;

    // First time after 0 at which the position y reaches the floor.
    static bool FindBounceTime(double v, double a, double y, double floorY, double& dt);

private:
    bool m_bInit;
    int m_iNumSegments;
    Segment* m_pSegments;
};
