/*
 * Runs a slider whose thumb moves along a track between two points, the first giving the lowest
 * value and the second the highest. SetVal turns a value into a thumb place, ValAt a place into a
 * value, and FindPosOfVal searches ValAt for the place of a value. A press sets the grab offset
 * that later moves subtract; the drag lasts until the button goes up or the focus leaves. Init
 * must have set track and range first.
 */
#include "lib/VekGui/VekGuiCtrl.h"

#include <cstdint>
#include <cstdlib>

namespace
{

// part * span / whole for 0 <= part < whole, in unsigned 64 bits: neither the
// widest range nor the longest track overflows (both factors stay below
// 2^32 + 1), and ordinary ones give the same integer result.
int64_t Scale(int64_t part, int64_t span, int64_t whole)
{
    if (whole <= 0 || part < 0 || span < 0)
        return 0;
    return (int64_t)((uint64_t)part * (uint64_t)span / (uint64_t)whole);
}

} // namespace

CVekGuiSliderCtrl::CVekGuiSliderCtrl()
{
    CVekGuiSliderCtrl::Clear();
}

bool CVekGuiSliderCtrl::Init(int nID, RECT rc, int nPressCommand, int nChangeCommand,
                             int nReleaseCommand, int x1, int y1, int x2, int y2, int nMin,
                             int nMax, int nValue, int nThumbWidth, int nThumbHeight,
                             WindowRef hLockWnd, int nSound, int nFlags)
{
    // The base is set up before the slider's own checks, so after a refusal there the base holds
    // the new settings while the slider fields are unchanged.
    if (!CVekGuiCtrl::Init(nID, rc, nSound, nFlags))
        return false;
    if ((x1 == x2 && y1 == y2) || nMin >= nMax || nThumbWidth < 1 || nThumbHeight < 1)
        return false;
    m_nPressCommand = nPressCommand;
    m_nChangeCommand = nChangeCommand;
    m_nReleaseCommand = nReleaseCommand;
    m_nX1 = x1;
    m_nY1 = y1;
    m_nX2 = x2;
    m_nY2 = y2;
    m_nMin = nMin;
    m_nMax = nMax;
    m_nThumbWidth = nThumbWidth;
    m_nThumbHeight = nThumbHeight;
    m_nThumbHalfWidth = nThumbWidth / 2;
    m_nThumbHalfHeight = nThumbHeight / 2;
    m_nDragging = 0;
    m_hLockWnd = hLockWnd;
    SetVal(nValue);
    return true;
}

void CVekGuiSliderCtrl::Clear()
{
    CVekGuiCtrl::Clear();
    m_nPressCommand = m_nChangeCommand = m_nReleaseCommand = -1;
    m_nX1 = m_nY1 = m_nX2 = m_nY2 = 0;
    m_nMin = m_nMax = 0;
    m_nThumbX = m_nThumbY = 0;
    m_nThumbWidth = m_nThumbHeight = 0;
    m_nThumbHalfWidth = m_nThumbHalfHeight = 0;
    m_nDragging = 0;
    m_nGrabX = m_nGrabY = 0;
    m_hLockWnd = nullptr;
    m_nVal = 0;
    m_rcLock = RECT{0, 0, 0, 0};
}

void CVekGuiSliderCtrl::SetVal(int nValue)
{
    m_nVal = nValue < m_nMin ? m_nMin : nValue > m_nMax ? m_nMax : nValue;
    // Both ends count, hence the + 1. With values 0 to 9 on a track from 100 to 199, value 5 gives
    // 5 * 100 / 10 = 50, so the thumb stands at 150; value 9 stands at 190, not at 199.
    const int64_t part = (int64_t)m_nVal - m_nMin, whole = (int64_t)m_nMax - m_nMin + 1;
    auto place = [&](int a, int b) -> int
    {
        if (a == b)
            return a;
        int64_t offset = Scale(part, std::llabs((int64_t)b - a) + 1, whole);
        return (int)(a < b ? a + offset : a - offset);
    };
    m_nThumbX = place(m_nX1, m_nX2);
    m_nThumbY = place(m_nY1, m_nY2);
}

// The ends are answered outright, so the highest value can be reached on a track of any length.
// From a to b the result never falls, which the search in FindPosOfVal needs. Places beyond an end
// count as that end.
int CVekGuiSliderCtrl::ValAt(int64_t p, int64_t* pThumb) const
{
    const bool bAlongX = m_nX1 != m_nX2;
    const int64_t a = bAlongX ? m_nX1 : m_nY1, b = bAlongX ? m_nX2 : m_nY2;
    const int64_t range = (int64_t)m_nMax - m_nMin + 1;
    int64_t thumb, value;
    if (a < b)
    {
        if (p <= a)
            value = m_nMin, thumb = a;
        else if (p >= b)
            value = m_nMax, thumb = b;
        else
            value = Scale(p - a, range, b - a + 1) + m_nMin, thumb = p;
    }
    else
    {
        if (p >= a)
            value = m_nMin, thumb = a;
        else if (p <= b)
            value = m_nMax, thumb = b;
        else
            value = Scale(a - p, range, a - b + 1) + m_nMin, thumb = p;
    }
    if (pThumb)
        *pThumb = thumb;
    return (int)value;
}

void CVekGuiSliderCtrl::SetValFromPos(int x, int y)
{
    const bool bAlongX = m_nX1 != m_nX2;
    int64_t thumb = 0;
    m_nVal = ValAt(bAlongX ? x : y, &thumb);
    if (bAlongX)
        m_nThumbX = (int)thumb;
    else
        m_nThumbY = (int)thumb;
}

bool CVekGuiSliderCtrl::FindPosOfVal(int nValue, int* pX, int* pY) const
{
    // The value grows from end a to end b: the first step that reaches it.
    const bool bAlongX = m_nX1 != m_nX2;
    const int64_t a = bAlongX ? m_nX1 : m_nY1, b = bAlongX ? m_nX2 : m_nY2;
    const int64_t step = a < b ? 1 : -1;
    int64_t lo = 0, hi = std::llabs(b - a);
    while (lo < hi)
    {
        const int64_t mid = lo + (hi - lo) / 2;
        if (ValAt(a + step * mid, nullptr) < nValue)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int64_t p = a + step * lo;
    // A track shorter than the range skips values: with 0 to 9 on places 0 to 3 the steps give 0,
    // 2, 5 and 9, so 3 is not found.
    if (ValAt(p, nullptr) != nValue)
        return false;
    *pX = bAlongX ? (int)p : m_nThumbX;
    *pY = bAlongX ? m_nThumbY : (int)p;
    return true;
}

void CVekGuiSliderCtrl::PostCommand(int nCommand)
{
    // -1 means no command; the cast keeps other negative numbers from being sign-extended into a
    // wider WPARAM.
    if (nCommand != -1)
        PostMessage(VEKGUI_WM_COMMAND, (WPARAM)(UINT)nCommand, 0);
}

bool CVekGuiSliderCtrl::OnLButtonDown(unsigned short, int x, int y)
{
    PostCommand(m_nPressCommand);
    m_nDragging = 1;
    SetDirty();
    const int sx = x + m_rcRect.left, sy = y + m_rcRect.top;
    // A press on the thumb keeps the value and its distance from the centre: with the thumb at
    // 150, a press at 153 gives a grab of 3, and a move to 160 puts the thumb at 157. A press
    // beside it moves the thumb first, without a change command.
    if (sx < m_nThumbX - m_nThumbHalfWidth || sx > m_nThumbX + m_nThumbHalfWidth ||
        sy < m_nThumbY - m_nThumbHalfHeight || sy > m_nThumbY + m_nThumbHalfHeight)
        SetValFromPos(sx, sy);
    m_nGrabX = sx - m_nThumbX;
    m_nGrabY = sy - m_nThumbY;
    LockMouseCursor();
    return true;
}

bool CVekGuiSliderCtrl::OnMouseMove(unsigned short, int x, int y)
{
    if (!m_nDragging)
        return false;
    const int oldX = m_nThumbX, oldY = m_nThumbY;
    SetValFromPos(x + m_rcRect.left - m_nGrabX, y + m_rcRect.top - m_nGrabY);
    // Places are compared, not values: on a track longer than the range, several change commands
    // can go out for one value.
    if (m_nThumbX != oldX || m_nThumbY != oldY)
    {
        SetDirty();
        PostCommand(m_nChangeCommand);
    }
    return true;
}

bool CVekGuiSliderCtrl::OnLButtonUp(unsigned short, int, int)
{
    if (!m_nDragging)
        return false;
    PostCommand(m_nReleaseCommand);
    m_nDragging = 0;
    SetDirty();
    UnLockMouseCursor();
    return true;
}

void CVekGuiSliderCtrl::ChangeFocus(bool bFocus)
{
    // Losing the focus ends the drag without a release command; a button up after it returns
    // false.
    if (bFocus || !m_nDragging)
        return;
    UnLockMouseCursor();
    m_nDragging = 0;
}

void CVekGuiSliderCtrl::LockMouseCursor()
{
    if (!m_hLockWnd)
        return;
    // The window's content starts at the picture's origin, so window and
    // global coordinates are the same.
    const int gx = m_nThumbX + m_nGrabX, gy = m_nThumbY + m_nGrabY;
    // gx and gy are the pointer's place, so the grab offsets must be set before. An upright track
    // gives a strip two wide around it, a level one a strip two high.
    if (m_nX1 == m_nX2)
        m_rcLock = RECT{gx - 1, m_rcRect.top, gx + 1, m_rcRect.bottom};
    else if (m_nY1 == m_nY2)
        m_rcLock = RECT{m_rcRect.left, gy - 1, m_rcRect.right, gy + 1};
    else
        m_rcLock = m_rcRect;
}

void CVekGuiSliderCtrl::UnLockMouseCursor() {}
