// One-pixel objects: CDot, a dynamic object drawn and erased pixel by
// pixel, and CPixel, a fixed object that stamps one pixel value into the
// work and back pages. Both write the first byte of a pixel's memory.
#pragma once

#include "kel32/Dynamic.h"

class CViewPage;

class CDot : public CDynamic
{
public:
    CDot(CKel* engine, DWORD id, DWORD flags);

    void Term() override;
    int GetType() override { return KELTYPE_DOT; }
    using CDynamic::Init;
    virtual BOOL Init(int x, int y, int z, CLogic* logic, BYTE pixel);
    BYTE GetPixel() const { return m_byPixel; }
    void SetPixel(BYTE pixel) { m_byPixel = pixel; }

    // Inside the clip rectangle (inclusive) or, without one, the page.
    void Draw(CVirtPage* work) override;
    void Erase(CVirtPage* work, CVirtPage* back) override;
    // The pixels covered this frame and the frame before: one rectangle when
    // both lie within 32 pixels of each other, else each alone.
    void Swap(CViewPage* view, CVirtPage* work, CVirtPage* back) override;
    void SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back) override;

    // The rectangles Swap shows, as (left, top, width, height); 0 to 2.
    int GetSwapRects(RECT out[2]);

private:
    BYTE m_byPixel;
};

class CPixel : public CFixed
{
public:
    CPixel(CKel* engine, DWORD id, DWORD flags);

    void Term() override;
    int GetType() override { return KELTYPE_PIXEL; }
    using CFixed::Init;
    virtual BOOL Init(int x, int y, BYTE value);
    // The back page first (when it has a surface), then the work page.
    void Draw(CVirtPage* work, CVirtPage* back) override;
    BYTE GetValue() const { return m_byValue; }

private:
    BYTE m_byValue;
};
