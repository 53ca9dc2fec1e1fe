// Time-to-position curves: the abstract base and the two unit families.
#pragma once

// Where is a moving thing at a given time. Every form returns true when it
// produced a position; on false x and y are left as they were.
class CVekFuncBaseTXY
{
public:
    virtual ~CVekFuncBaseTXY() {}

    virtual bool GetPos(int t, int& x, int& y) = 0;
    virtual bool GetPos(long t, long& x, long& y) = 0;
    virtual bool GetPos(float t, float& x, float& y) = 0;
    virtual bool GetPos(double t, double& x, double& y) = 0;
};

// Curves that compute in doubles, in whatever time unit the caller uses.
// x and y are inputs too: the narrow forms pass the caller's position on and
// truncate the results toward zero.
class CVekFuncBaseTXYDouble : public CVekFuncBaseTXY
{
public:
    bool GetPos(int t, int& x, int& y) override;
    bool GetPos(long t, long& x, long& y) override;
    bool GetPos(float t, float& x, float& y) override;
    bool GetPos(double t, double& x, double& y) override = 0;
};

// Curves that take integer milliseconds. The int form is the real one; it
// reads no input position.
class CVekFuncBaseTXYInt : public CVekFuncBaseTXY
{
public:
    bool GetPos(int t, int& x, int& y) override = 0;
    bool GetPos(long t, long& x, long& y) override;
    bool GetPos(float t, float& x, float& y) override;
    bool GetPos(double t, double& x, double& y) override;
};

// Truncation toward zero, saturated to the int range (NaN gives 0).
int VekFunc_TruncInt(double v);
long VekFunc_TruncLong(double v);
