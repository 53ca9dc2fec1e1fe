// Recolour descriptions applied by CDirectSurf::ReColor and the recolouring
// blits. Channels are listed red, green, blue; on a 32-bit pixel red is byte 2,
// green byte 1, blue byte 0. Alpha (byte 3) is never touched.
#pragma once

#include <cstdint>

#define RECOLOR_NONE 0
#define RECOLOR_RANGEMAP 1
#define RECOLOR_RGBSELECT 3

class CDirectSurfReColor
{
public:
    CDirectSurfReColor() : m_nType(RECOLOR_NONE), m_pNext(nullptr) {}
    explicit CDirectSurfReColor(int type) : m_nType(type), m_pNext(nullptr) {}

    int GetType() const { return m_nType; }
    CDirectSurfReColor* GetNext() const { return m_pNext; }
    void SetNext(CDirectSurfReColor* next) { m_pNext = next; }

    int m_nType;
    CDirectSurfReColor* m_pNext;
};

struct CDirectSurfReColorComplexRangeMapColor
{
    uint8_t m_byFromLow[3];  // red, green, blue (inclusive)
    uint8_t m_byFromHigh[3]; // red, green, blue (inclusive)
    uint8_t m_byMap[3][256]; // red, green, blue tables
};

class CDirectSurfReColorRangeMap : public CDirectSurfReColor
{
public:
    // Every range 0..255 and identity tables.
    CDirectSurfReColorRangeMap();

    CDirectSurfReColorComplexRangeMapColor m_Color;
};

class CDirectSurfReColorRGBSelect : public CDirectSurfReColor
{
public:
    // Weights, tint and offsets 0, divisor 1.
    CDirectSurfReColorRGBSelect();

    uint8_t m_bySelect[3]; // weights 0..63, red, green, blue
    uint8_t m_byColor[3];  // tint
    int16_t m_nAdd[3];     // offsets -255..255
    uint16_t m_wDivisor;   // divides the weighted sum; 0 is taken as 1
};
