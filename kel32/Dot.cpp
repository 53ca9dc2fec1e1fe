/*
 * Draws, erases and shows one-pixel objects. CDot::Draw records where it wrote in m_DrawLoc; Erase
 * copies that record to m_EraseLoc and puts the back page's pixel back; GetSwapRects compares the
 * two records to give Swap and SwapSafe the areas to show. A frame therefore runs Erase, then
 * Draw, then one of the swaps. CPixel keeps no such record, as it writes its value into the back
 * page as well as the work page.
 */
#include "kel32/Dot.h"

#include "kel32/Page.h"

#include <cstdlib>

CDot::CDot(CKel* engine, DWORD id, DWORD flags) : CDynamic(engine, id, flags), m_byPixel(0) {}

void CDot::Term()
{
    m_byPixel = 0;
    CDynamic::Term();
}

BOOL CDot::Init(int x, int y, int z, CLogic* logic, BYTE pixel)
{
    m_byPixel = pixel;
    return CDynamic::Init(x, y, z, logic);
}

void CDot::Draw(CVirtPage* work)
{
    const int x = GetX(), y = GetY();
    bool visible;
    if (HasClipRect())
    {
        const RECT& clip = GetClipRect();
        // Both edges count as inside: with left 10 and right 20, a dot at x = 20 is drawn. The
        // page test below stops one short of the width and height instead.
        visible = clip.left <= x && x <= clip.right && clip.top <= y && y <= clip.bottom;
    }
    else
        visible = work && x >= 0 && x < work->GetWidth() && y >= 0 && y < work->GetHeight();
    if (!visible || !work)
    {
        m_DrawLoc.SetNotValid();
        return;
    }
    work->SetPixel(x, y, m_byPixel);
    RECT rc = {x, y, x, y};
    m_DrawLoc.Set(x, y, rc);
}

void CDot::Erase(CVirtPage* work, CVirtPage* back)
{
    // Copied even when not valid, so a dot that was not drawn last frame leaves no old pixel to
    // show.
    m_EraseLoc = m_DrawLoc;
    if (!m_DrawLoc.IsValid())
        return;
    if (work && back)
        work->SetPixel(m_DrawLoc.m_nX, m_DrawLoc.m_nY,
                       back->GetPixel(m_DrawLoc.m_nX, m_DrawLoc.m_nY));
    m_DrawLoc.SetNotValid();
}

int CDot::GetSwapRects(RECT out[2])
{
    const bool now = m_DrawLoc.IsValid(), before = m_EraseLoc.IsValid();
    auto one = [](const CLocation& loc) { return RECT{loc.m_nX, loc.m_nY, 1, 1}; };
    if (now && before)
    {
        // The 1 added counts both end pixels: a move from (10, 5) to (14, 5) gives dx 5 and dy 1,
        // and the single rectangle (10, 5, 5, 1) covers both places.
        int dx = std::abs(m_DrawLoc.m_nX - m_EraseLoc.m_nX) + 1;
        int dy = std::abs(m_DrawLoc.m_nY - m_EraseLoc.m_nY) + 1;
        if (dx <= 32 && dy <= 32)
        {
            out[0] =
                RECT{m_DrawLoc.m_nX < m_EraseLoc.m_nX ? m_DrawLoc.m_nX : m_EraseLoc.m_nX,
                     m_DrawLoc.m_nY < m_EraseLoc.m_nY ? m_DrawLoc.m_nY : m_EraseLoc.m_nY, dx, dy};
            return 1;
        }
        out[0] = one(m_DrawLoc);
        out[1] = one(m_EraseLoc);
        return 2;
    }
    if (now)
        out[0] = one(m_DrawLoc);
    else if (before)
        out[0] = one(m_EraseLoc);
    return now || before ? 1 : 0;
}

void CDot::Swap(CViewPage* view, CVirtPage* work, CVirtPage*)
{
    RECT rects[2];
    int n = GetSwapRects(rects);
    for (int i = 0; view && i < n; ++i)
        view->ShowRect(work, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
}

void CDot::SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage*)
{
    RECT rects[2];
    int n = GetSwapRects(rects);
    for (int i = 0; view && i < n; ++i)
        view->DisplaySafe(work, POINT{rects[i].left, rects[i].top},
                          SIZE{rects[i].right, rects[i].bottom});
}

// ---------------------------------------------------------------------------

CPixel::CPixel(CKel* engine, DWORD id, DWORD flags) : CFixed(engine, id, flags), m_byValue(0) {}

void CPixel::Term()
{
    m_byValue = 0;
    CFixed::Term();
}

BOOL CPixel::Init(int x, int y, BYTE value)
{
    m_byValue = value;
    return CFixed::Init(x, y);
}

void CPixel::Draw(CVirtPage* work, CVirtPage* back)
{
    if (back && back->GetSurface())
        back->SetPixel(GetX(), GetY(), m_byValue);
    if (work)
        work->SetPixel(GetX(), GetY(), m_byValue);
}
