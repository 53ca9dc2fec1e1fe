/*
 * Answers attribute questions about one tile: which value a pixel has and where, along its row or
 * column, the value next changes. Init() reads the geometry from a little-endian record, and the
 * queries then work from those fields alone. The four border queries are one scheme turned four
 * ways, and each target query runs the matching border query and keeps its answer if the attribute
 * is the wanted one.
 */
#include "kel32/Trop.h"

#include "platform/PlatBytes.h"

// Right and bottom edges of -1 make the inclusive rectangle empty, so GetAttrib() gives the outer
// attribute until Init() has run.
CDoubleTrop::CDoubleTrop() : m_dwOuter(0), m_dwInner(0), m_rcInner{0, 0, -1, -1} {}

BOOL CDoubleTrop::Init(const unsigned char* record)
{
    if (!record)
        return FALSE;
    // The eight bytes before the width are not read here; CWorldMgr::AddTrop() has checked the
    // kind in the first four.
    m_nWidth = (int)plat::GetLe32(record + 8);
    m_nHeight = (int)plat::GetLe32(record + 12);
    m_dwOuter = plat::GetLe32(record + 16);
    m_dwInner = plat::GetLe32(record + 20);
    m_rcInner.left = (LONG)plat::GetLe32(record + 24);
    m_rcInner.top = (LONG)plat::GetLe32(record + 28);
    m_rcInner.right = (LONG)plat::GetLe32(record + 32);
    m_rcInner.bottom = (LONG)plat::GetLe32(record + 36);
    return TRUE;
}

DWORD CDoubleTrop::GetAttrib(int x, int y)
{
    if (x >= m_rcInner.left && x <= m_rcInner.right && y >= m_rcInner.top && y <= m_rcInner.bottom)
        return m_dwInner;
    return m_dwOuter;
}

BOOL CDoubleTrop::GetLeftBorder(int x, int y, int* border, DWORD* attrib)
{
    // Rows outside the inner rectangle have one attribute throughout, and left of it nothing
    // changes further left.
    if (y < m_rcInner.top || y > m_rcInner.bottom || x < m_rcInner.left)
        return FALSE;
    // The border is the first pixel across the edge: with inner columns 10 to 20, x = 25 gives 20
    // and the inner attribute, x = 15 gives 9 and the outer one.
    if (x > m_rcInner.right)
    {
        *border = m_rcInner.right;
        *attrib = m_dwInner;
        return TRUE;
    }
    if (m_rcInner.left <= 0)
        return FALSE;
    *border = m_rcInner.left - 1;
    *attrib = m_dwOuter;
    return TRUE;
}

BOOL CDoubleTrop::GetRightBorder(int x, int y, int* border, DWORD* attrib)
{
    if (y < m_rcInner.top || y > m_rcInner.bottom || x > m_rcInner.right)
        return FALSE;
    if (x < m_rcInner.left)
    {
        *border = m_rcInner.left;
        *attrib = m_dwInner;
        return TRUE;
    }
    // With a width of 64 and a right edge of 63 there is no outer pixel to the right.
    if (m_rcInner.right >= m_nWidth - 1)
        return FALSE;
    *border = m_rcInner.right + 1;
    *attrib = m_dwOuter;
    return TRUE;
}

BOOL CDoubleTrop::GetTopBorder(int x, int y, int* border, DWORD* attrib)
{
    if (x < m_rcInner.left || x > m_rcInner.right || y < m_rcInner.top)
        return FALSE;
    if (y > m_rcInner.bottom)
    {
        *border = m_rcInner.bottom;
        *attrib = m_dwInner;
        return TRUE;
    }
    if (m_rcInner.top <= 0)
        return FALSE;
    *border = m_rcInner.top - 1;
    *attrib = m_dwOuter;
    return TRUE;
}

BOOL CDoubleTrop::GetBottomBorder(int x, int y, int* border, DWORD* attrib)
{
    if (x < m_rcInner.left || x > m_rcInner.right || y > m_rcInner.bottom)
        return FALSE;
    if (y < m_rcInner.top)
    {
        *border = m_rcInner.top;
        *attrib = m_dwInner;
        return TRUE;
    }
    if (m_rcInner.bottom >= m_nHeight - 1)
        return FALSE;
    *border = m_rcInner.bottom + 1;
    *attrib = m_dwOuter;
    return TRUE;
}

namespace
{

template <class Query>
BOOL TargetBorder(Query query, DWORD wanted, int* border)
{
    int b = 0;
    DWORD found = 0;
    // The locals take the answer first, so a miss leaves the caller's border untouched.
    if (!query(&b, &found) || found != wanted)
        return FALSE;
    *border = b;
    return TRUE;
}

} // namespace

BOOL CDoubleTrop::GetLeftTargetBorder(int x, int y, DWORD attrib, int* border)
{
    return TargetBorder([&](int* b, DWORD* a) { return GetLeftBorder(x, y, b, a); }, attrib,
                        border);
}

BOOL CDoubleTrop::GetTopTargetBorder(int x, int y, DWORD attrib, int* border)
{
    return TargetBorder([&](int* b, DWORD* a) { return GetTopBorder(x, y, b, a); }, attrib, border);
}

BOOL CDoubleTrop::GetRightTargetBorder(int x, int y, DWORD attrib, int* border)
{
    return TargetBorder([&](int* b, DWORD* a) { return GetRightBorder(x, y, b, a); }, attrib,
                        border);
}

BOOL CDoubleTrop::GetBottomTargetBorder(int x, int y, DWORD attrib, int* border)
{
    return TargetBorder([&](int* b, DWORD* a) { return GetBottomBorder(x, y, b, a); }, attrib,
                        border);
}
