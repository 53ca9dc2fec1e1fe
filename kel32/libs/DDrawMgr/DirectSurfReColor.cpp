// Recolouring a 32-bit surface in place.
#include "kel32/libs/DDrawMgr/DirectSurfReColor.h"

#include "kel32/libs/DDrawMgr/DirectSurf.h"

// Recolours the pixels of a 32-bit surface in place, row by row. ReColor checks the depth and the
// type tag, locks the surface and passes each row to one of two loops: one sends pixels inside a
// colour range through tables, the other turns selected pixels into a tinted grey. The
// constructors set up the neutral or zero starting values of the two descriptions.
CDirectSurfReColorRangeMap::CDirectSurfReColorRangeMap() : CDirectSurfReColor(RECOLOR_RANGEMAP)
{
    for (int c = 0; c < 3; ++c)
    {
        m_Color.m_byFromLow[c] = 0;
        m_Color.m_byFromHigh[c] = 255;
        for (int i = 0; i < 256; ++i)
            m_Color.m_byMap[c][i] = (uint8_t)i;
    }
}

CDirectSurfReColorRGBSelect::CDirectSurfReColorRGBSelect() : CDirectSurfReColor(RECOLOR_RGBSELECT)
{
    for (int c = 0; c < 3; ++c)
    {
        m_bySelect[c] = 0;
        m_byColor[c] = 0;
        m_nAdd[c] = 0;
    }
    m_wDivisor = 1;
}

static void RangeMapRow(uint8_t* p, int w, const CDirectSurfReColorComplexRangeMapColor& m)
{
    for (int x = 0; x < w; ++x, p += 4)
    {
        uint8_t r = p[2], g = p[1], b = p[0];
        // All three channels must lie in range; one outside leaves the whole pixel as it was.
        if (r < m.m_byFromLow[0] || r > m.m_byFromHigh[0] || g < m.m_byFromLow[1] ||
            g > m.m_byFromHigh[1] || b < m.m_byFromLow[2] || b > m.m_byFromHigh[2])
            continue;
        p[2] = m.m_byMap[0][r];
        p[1] = m.m_byMap[1][g];
        p[0] = m.m_byMap[2][b];
    }
}

static void RGBSelectRow(uint8_t* p, int w, const CDirectSurfReColorRGBSelect& s)
{
    // A divisor of 0 (three zero weights without a divisor) divides by 1.
    int divisor = s.m_wDivisor ? s.m_wDivisor : 1;
    for (int x = 0; x < w; ++x, p += 4)
    {
        int ch[3] = {p[2], p[1], p[0]};
        bool black = (ch[0] | ch[1] | ch[2]) == 0;
        // A pixel is skipped if it has some of a channel whose weight is 0. Black has none and is
        // let through, so the offsets can still brighten it.
        if (!black &&
            ((s.m_bySelect[0] == 0 && ch[0] != 0) || (s.m_bySelect[1] == 0 && ch[1] != 0) ||
             (s.m_bySelect[2] == 0 && ch[2] != 0)))
            continue;
        int sum =
            (s.m_bySelect[0] * ch[0] + s.m_bySelect[1] * ch[1] + s.m_bySelect[2] * ch[2]) / divisor;
        // The sum is cut to a signed 16-bit value: 40000 becomes -25536, which the clamp below
        // turns into 0.
        int g = (int16_t)(uint16_t)sum;
        for (int c = 0; c < 3; ++c)
        {
            int v = g + s.m_nAdd[c];
            v = v < 0 ? 0 : (v > 255 ? 255 : v);
            // The grey scales the tint: tint 128 with v = 200 gives 25600 / 255 = 100.
            p[2 - c] = (uint8_t)(s.m_byColor[c] * v / 255);
        }
    }
}

int CDirectSurf::ReColor(CDirectSurfReColor* recolor)
{
    if (!recolor || m_nDepth != 32)
        return 1;
    // The tag decides the casts below, so it must match the real class of the object. Other types
    // change nothing and still return 1.
    if (recolor->GetType() != RECOLOR_RANGEMAP && recolor->GetType() != RECOLOR_RGBSELECT)
        return 1;
    unsigned char* bits = LockBytes(nullptr);
    if (!bits)
        return 1;
    for (int y = 0, h = GetHeight(), w = GetWidth(); y < h; ++y)
    {
        uint8_t* row = bits + GetLineIndex(y);
        if (recolor->GetType() == RECOLOR_RANGEMAP)
            RangeMapRow(row, w, static_cast<CDirectSurfReColorRangeMap*>(recolor)->m_Color);
        else
            RGBSelectRow(row, w, *static_cast<CDirectSurfReColorRGBSelect*>(recolor));
    }
    Unlock();
    return 1;
}
