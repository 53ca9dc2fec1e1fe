// A thrown object: straight across, up and down under gravity. Takes
// milliseconds, computes in seconds, y grows upward.
#pragma once

#include "lib/VekFuncs/VekFuncBaseTXY.h"

class CVekFuncSimpProjectile : public CVekFuncBaseTXYInt
{
public:
    CVekFuncSimpProjectile();
    ~CVekFuncSimpProjectile() override;

    // Path from the flight time and the apex height above y0.
    bool Init_g(int t0ms, int x0, int y0, int x1, int y1, int flightMs, int height, int xStart,
                bool holdStart, bool holdEnd);
    // Path from the gravity (millionths of a pixel per s^2) and the apex height.
    bool Init_T(int t0ms, int x0, int y0, int x1, int y1, int gravity, int height, int xStart,
                bool holdStart, bool holdEnd);
    // Path from the launch angle (degrees) and speed (pixels per s); the launch x
    // follows from the landing point.
    bool Init(int t0ms, int y0, int xStart, int x1, int y1, int angleDeg, int speed, int gravity,
              bool holdStart, bool holdEnd);
    void Term();

    bool AtEnd(int ms) const;

    using CVekFuncBaseTXYInt::GetPos;
    bool GetPos(int ms, int& x, int& y) override;

    bool IsInit() const { return m_bInit; }
    double GetFlightTime() const { return m_dT; }
    double GetGravity() const { return m_dG; }
    double GetStartTime() const { return m_dTs; }
    double GetSpeedX() const { return m_dVx; }
    double GetSpeedY() const { return m_dVy; }
    double GetStartX() const { return m_dX0; }

protected:
    void SetShift(int xStart);

    bool m_bInit;
    bool m_bHoldStart;
    bool m_bHoldEnd;
    double m_dDx;
    double m_dT;
    double m_dH;
    double m_dG;
    double m_dTs;
    double m_dT0;
    double m_dX0;
    double m_dY0;
    double m_dVx;
    double m_dVy;
    double m_dVxAbs;
    double m_dX1;
    double m_dY1;
    double m_dSign;
    double m_dRemain;
};
