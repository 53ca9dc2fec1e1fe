// The figure eight (lemniscate of Bernoulli) around a centre point.
#pragma once

#include "lib/VekFuncs/VekFuncBaseTXY.h"

class CVekFuncLemniscate : public CVekFuncBaseTXYDouble
{
public:
    CVekFuncLemniscate();
    ~CVekFuncLemniscate() override;

    // size is half the figure's width; one period runs once around the figure.
    bool Init(double t0, double cx, double cy, double size, double period, double startAngle,
              bool reverse, bool mirror, bool constSpeed, int tableSize);
    // Start angle taken from a point about the centre.
    bool Init(double t0, double cx, double cy, double size, double period, double px, double py,
              bool reverse, bool mirror, bool constSpeed, int tableSize);
    void Term();

    using CVekFuncBaseTXYDouble::GetPos;
    bool GetPos(double t, double& x, double& y) override;

    bool IsInit() const { return m_bInit; }

    // The point of the figure for a phase; half a turn of phase runs once around it.
    void PointFromPhase(double phase, double& x, double& y) const;

    static double StartAngleFromPoint(double dx, double dy);

private:
    double FindAngleFromLen(double len);

    bool m_bInit;
    double m_dT0;
    double m_dCx;
    double m_dCy;
    double m_dPeriod;
    double m_dPhase0;
    bool m_bMirror;
    bool m_bReverse;
    bool m_bConstSpeed;
    int m_iTableSize;
    double m_dSize;
    double m_dSize2;
    double* m_pLenTable;
    int m_iCursor;
};
