// The bounce in screen coordinates (y grows downward), mirrored about an axis.
#pragma once

#include "lib/VekFuncs/VekFuncSimpVerticalBounce.h"

class CVekFuncSimpVerticalBounceYFlip : public CVekFuncSimpVerticalBounce
{
public:
    CVekFuncSimpVerticalBounceYFlip();
    ~CVekFuncSimpVerticalBounceYFlip() override;

    // Positive vy and ay point down the screen, toward a floor below y0.
    bool Init(int axis, int t0ms, int x0, int y0, int vx, int vy, int ax, int ay, int floorY,
              int mass, int energyKept, int mostBounces);

    using CVekFuncSimpVerticalBounce::GetPos;
    bool GetPos(int ms, int& x, int& y) override;

    int GetAxis() const { return m_iAxis; }

private:
    int m_iAxis;
};
