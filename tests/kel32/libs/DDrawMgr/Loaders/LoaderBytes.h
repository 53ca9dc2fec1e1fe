// Builders of small BMP, PCX and PID files for the loader tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/PlatBytes.h"

namespace ldtest
{

typedef std::vector<uint8_t> Bytes;

inline void Put16(Bytes& b, size_t at, unsigned v)
{
    plat::SetLe16(&b[at], (uint16_t)v);
}

inline void Put32(Bytes& b, size_t at, uint32_t v)
{
    plat::SetLe32(&b[at], v);
}

// PCX header: size from (0, 0) to (w - 1, h - 1), `planes` planes of 8 bits.
inline Bytes PcxHeader(int w, int h, int planes)
{
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    Put16(b, 8, (unsigned)(w - 1));
    Put16(b, 10, (unsigned)(h - 1));
    b[65] = (uint8_t)planes;
    Put16(b, 66, (unsigned)(w + (w & 1)));
    return b;
}

// Palette of 768 bytes where entry i is (i, 255 - i, i / 2), after a 0x0C marker.
inline void AppendPcxPalette(Bytes& b)
{
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
    {
        b.push_back((uint8_t)i);
        b.push_back((uint8_t)(255 - i));
        b.push_back((uint8_t)(i / 2));
    }
}

// An 8-bit 3 x 2 PCX with the palette above: lines of 4 bytes, where C5 07
// fills line 1 (3 pixels and the pad) and the first pixel of line 2.
inline Bytes ThreeByTwoPcx()
{
    Bytes f = PcxHeader(3, 2, 1);
    for (uint8_t b : {0xC5, 0x07, 0x01, 0x02, 0x03})
        f.push_back(b);
    AppendPcxPalette(f);
    return f;
}

// PID: header, run data, and the 768-byte palette (entry i = (i, 2i, 255 - i)) with flag 0x80.
inline Bytes Pid(uint32_t flags, uint32_t w, uint32_t h, const Bytes& runs)
{
    Bytes b(32, 0);
    Put32(b, 4, flags);
    Put32(b, 8, w);
    Put32(b, 12, h);
    b.insert(b.end(), runs.begin(), runs.end());
    if (flags & 0x80)
        for (int i = 0; i < 256; ++i)
        {
            b.push_back((uint8_t)i);
            b.push_back((uint8_t)(2 * i));
            b.push_back((uint8_t)(255 - i));
        }
    return b;
}

// BMP of the given bit count; rows given bottom-up already padded.
inline Bytes Bmp(int w, int h, int bits, const Bytes& rows, const Bytes& table = Bytes())
{
    uint32_t offset = 54 + (uint32_t)table.size();
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, offset + (uint32_t)rows.size());
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, (uint32_t)w);
    Put32(b, 22, (uint32_t)h);
    Put16(b, 26, 1);
    Put16(b, 28, (unsigned)bits);
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

} // namespace ldtest
