// A visual's record of what its last draw covered.
#pragma once

#include "kel32/KelDefs.h"

class CLocation
{
public:
    CLocation() { Term(); }

    void Init() {}
    void Term()
    {
        m_nX = 0;
        m_nY = 0;
        m_rc.left = KEL_UNSET;
        m_rc.top = 0;
        m_rc.right = 0;
        m_rc.bottom = 0;
        m_nWidth = 0;
        m_nHeight = 0;
        m_dwValid = 0xFFFFFFFF;
    }
    BOOL IsValid() const { return m_dwValid != 0xFFFFFFFF; }
    // Marks that nothing is drawn, keeping the rectangle.
    void SetNotValid() { m_dwValid = 0xFFFFFFFF; }
    // Records a drawn rectangle (inclusive edges).
    void Set(int x, int y, const RECT& rc)
    {
        m_nX = x;
        m_nY = y;
        m_rc = rc;
        m_nWidth = rc.right - rc.left + 1;
        m_nHeight = rc.bottom - rc.top + 1;
        m_dwValid = 0;
    }

    int m_nX;
    int m_nY;
    RECT m_rc;
    int m_nWidth;
    int m_nHeight;
    DWORD m_dwValid;
};
