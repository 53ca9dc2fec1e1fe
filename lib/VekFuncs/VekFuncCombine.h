// Chains curves: each member works on the position the one before produced.
#pragma once

#include "lib/VekFuncs/VekFuncBaseTXY.h"

class CVekFuncCombine : public CVekFuncBaseTXYDouble
{
public:
    CVekFuncCombine();
    ~CVekFuncCombine() override;

    // owns: the members are deleted with the combination.
    bool Init(int capacity, bool owns);
    bool AddFunc(CVekFuncBaseTXY* func);
    void Term();

    using CVekFuncBaseTXYDouble::GetPos;
    bool GetPos(double t, double& x, double& y) override;

    bool IsInit() const { return m_bInit; }
    int GetNumFuncs() const { return m_iNumFuncs; }

private:
    CVekFuncBaseTXY** m_ppFuncs;
    int m_iNumFuncs;
    int m_iCapacity;
    bool m_bOwns;
    bool m_bInit;
};
