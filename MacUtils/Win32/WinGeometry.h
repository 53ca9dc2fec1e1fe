// Point, size and rectangle classes over the Win32 records.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// Adds constructors and comparison but no fields or virtual methods, so a CSize can be used
// wherever a tagSIZE is expected.
class CSize : public tagSIZE
{
public:
    CSize()
    {
        cx = 0;
        cy = 0;
    }
    CSize(int x, int y)
    {
        cx = x;
        cy = y;
    }
    // Not explicit, so a plain SIZE converts by itself, for example as the operand of CPoint's +
    // and -.
    CSize(const tagSIZE& s)
    {
        cx = s.cx;
        cy = s.cy;
    }
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
};

class CPoint : public tagPOINT
{
public:
    CPoint()
    {
        x = 0;
        y = 0;
    }
    CPoint(int px, int py)
    {
        x = px;
        y = py;
    }
    CPoint(const tagPOINT& p)
    {
        x = p.x;
        y = p.y;
    }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    // Gives a new point and leaves this one alone, unlike Offset: (10, 20) + (3, 4) is (13, 24).
    CPoint operator+(const CSize& s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const CSize& s) const { return CPoint(x - s.cx, y - s.cy); }
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
};

// left, top, right, bottom; right and bottom exclusive. Converts to tagRECT*.
class CRect : public tagRECT
{
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const tagRECT& r)
    {
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }
    // Reads through the pointer, which must not be null.
    CRect(const tagRECT* r)
    {
        left = r->left;
        top = r->top;
        right = r->right;
        bottom = r->bottom;
    }

    // Not clamped: left 10 and right 30 give 20, but an inverted rectangle gives a negative width.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    // This corner lies just outside the rectangle, because right and bottom are exclusive;
    // PtInRect is false for it.
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // No extent on one axis is enough, and inverted rectangles count as empty too.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(const tagPOINT& p) const
    {
        // In (0, 0, 10, 10) the point (0, 0) is inside and (10, 5) is not, so of two rectangles
        // side by side only one claims a point on their common edge.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }

    // This rectangle becomes the overlap of a and b; true unless right < left
    // or bottom < top, so rectangles sharing one row or column intersect.
    bool IntersectRect(const CRect* a, const CRect* b)
    {
        // Each edge depends only on the same edge of a and b, so this rectangle may itself be a or
        // b. The edges are stored even when the result is false: (0, 0, 10, 10) with (20, 0, 30,
        // 10) leaves left 20 and right 10.
        left = a->left > b->left ? a->left : b->left;
        top = a->top > b->top ? a->top : b->top;
        right = a->right < b->right ? a->right : b->right;
        bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
        // True does not promise any area: (0, 0, 10, 10) and (10, 0, 20, 10) give left and right
        // both 10, which IsRectEmpty calls empty.
        return !(right < left || bottom < top);
    }
    bool IntersectRect(CRect a, CRect b) { return IntersectRect(&a, &b); }

    // This rectangle becomes the bounds of a and b; returns it.
    CRect& UnionRect(CRect a, CRect b)
    {
        // Empty rectangles are not skipped: (0, 0, 0, 0) with (10, 10, 20, 20) gives (0, 0, 20,
        // 20). Start a running union from a real rectangle.
        left = a.left < b.left ? a.left : b.left;
        top = a.top < b.top ? a.top : b.top;
        right = a.right > b.right ? a.right : b.right;
        bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
        return *this;
    }

    // The pointer refers to this object, so a callee's writes change it, and it must not be kept
    // beyond the rectangle's life.
    operator tagRECT*() { return this; }
    operator const tagRECT*() const { return this; }
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};
