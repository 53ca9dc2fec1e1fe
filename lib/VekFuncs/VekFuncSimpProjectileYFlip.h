// The projectile in screen coordinates (y grows downward), mirrored about an axis.
#pragma once

#include "lib/VekFuncs/VekFuncSimpProjectile.h"

class CVekFuncSimpProjectileYFlip : public CVekFuncSimpProjectile
{
public:
    CVekFuncSimpProjectileYFlip();
    ~CVekFuncSimpProjectileYFlip() override;

    // apexY is the screen height of the path's highest point.
    bool Init_g(int axis, int t0ms, int x0, int y0, int x1, int y1, int flightMs, int apexY,
                int xStart, bool holdStart, bool holdEnd);
    bool Init_g(int axis, int t0ms, int x0, int y0, int x1, int y1, int flightMs, int apexY,
                bool holdStart, bool holdEnd);

    using CVekFuncSimpProjectile::GetPos;
    bool GetPos(int ms, int& x, int& y) override;

    int GetAxis() const { return m_iAxis; }

private:
    int m_iAxis;
};
