// Turns the position it is given about a centre, at a steady rate.
#pragma once

#include "lib/VekFuncs/VekFuncBaseTXY.h"

void Rotate_VecRectToPolar(double x, double y, double& angle, double& radius);
void Rotate_VecPolarToRect(double angle, double radius, double& x, double& y);

class CVekFuncRotate : public CVekFuncBaseTXYDouble
{
public:
    CVekFuncRotate();
    ~CVekFuncRotate() override;

    // direction true turns with increasing angle; one period is a whole turn.
    bool Init(double cx, double cy, double period, double t0, double startAngle, bool direction);
    void Term();

    using CVekFuncBaseTXYDouble::GetPos;
    bool GetPos(double t, double& x, double& y) override;

    bool IsInit() const { return m_bInit; }

private:
    bool m_bInit;
    double m_dT0;
    double m_dCx;
    double m_dCy;
    double m_dAngle0;
    double m_dPeriod;
    bool m_bDirection;
};
