// Sprite files and small pixel buffers for the RLE sprite tests.
#pragma once

#include <cstdint>
#include <vector>

#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/RleSprite/RleSprite.h"
#include "platform/PlatBytes.h"

// A sprite file: header words, runs, and with flag 0x80 a 768-byte palette.
inline std::vector<unsigned char> RleFile(uint32_t flags, uint32_t w, uint32_t h,
                                          const std::vector<unsigned char>& runs, uint32_t key = 0,
                                          const std::vector<unsigned char>& palette = {})
{
    std::vector<unsigned char> f;
    // Eight little-endian 32-bit words make a 32-byte header. Only the flags, width, height and
    // key (word 6) vary; the other words stay zero.
    const uint32_t words[8] = {0, flags, w, h, 0, 0, key, 0};
    for (uint32_t word : words)
        plat::AppendLe32(f, word);
    f.insert(f.end(), runs.begin(), runs.end());
    if (flags & PIDFLAG_PALETTE)
    {
        // The palette parameter is const, so a copy is resized. A short palette gains zeros and a
        // long one is cut, which keeps the trailing block at exactly 768 bytes.
        std::vector<unsigned char> pal = palette;
        pal.resize(768, 0);
        f.insert(f.end(), pal.begin(), pal.end());
    }
    return f;
}

// A small picture of 1 or 2 bytes per pixel, filled with a marker.
struct TestPicture
{
    // Rows are packed without padding, so the pitch is w * bpp. Set reads the pitch and pixel size
    // from target, which is why target is filled in before the loop. A copied picture would have
    // pBits still pointing at the source's buffer.
    TestPicture(int w, int h, int bpp, unsigned fill)
        : bytes((size_t)w * h * bpp), target{nullptr, (long)w * bpp, w, h, bpp}
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(x, y, fill);
        target.pBits = bytes.data();
    }
    unsigned Get(int x, int y) const
    {
        const unsigned char* p =
            bytes.data() + (size_t)y * target.lPitch + (size_t)x * target.nBytesPerPixel;
        // Two-byte pixels are stored low byte first: 0x1230 lies in memory as 0x30, 0x12. Set
        // writes the same order.
        return target.nBytesPerPixel == 2 ? (unsigned)(p[0] | (p[1] << 8)) : p[0];
    }
    void Set(int x, int y, unsigned v)
    {
        unsigned char* p =
            bytes.data() + (size_t)y * target.lPitch + (size_t)x * target.nBytesPerPixel;
        p[0] = (unsigned char)v;
        if (target.nBytesPerPixel == 2)
            p[1] = (unsigned char)(v >> 8);
    }
    // Pixels that differ from `fill`, as (x, y, value).
    std::vector<std::vector<unsigned>> Changed(unsigned fill) const
    {
        // Rows go top to bottom and x left to right, so expected lists must use that order. A
        // pixel drawn in the fill colour itself goes unreported; choose a marker the sprite does
        // not contain.
        std::vector<std::vector<unsigned>> out;
        for (int y = 0; y < target.nHeight; ++y)
            for (int x = 0; x < target.nWidth; ++x)
                if (Get(x, y) != fill)
                    out.push_back({(unsigned)x, (unsigned)y, Get(x, y)});
        return out;
    }
    std::vector<unsigned char> bytes;
    RLETARGET target;
};

// Saves and restores the surfaces' channel shifts and alpha tables.
struct ShiftGuard
{
    ShiftGuard()
        : r(CDirectSurf::s_dwRedRightShift), g(CDirectSurf::s_dwGreenRightShift),
          b(CDirectSurf::s_dwBlueRightShift), rl(CDirectSurf::s_dwRedLeftShift),
          gl(CDirectSurf::s_dwGreenLeftShift), bl(CDirectSurf::s_dwBlueLeftShift)
    {
    }
    // Restoring through Set also recalculates the alpha tables, so they match the restored shifts
    // again. Create the guard before the first Set565 or Set555, or it saves the test's own
    // values.
    ~ShiftGuard() { Set(r, g, b, rl, gl, bl); }
    static void Set(unsigned long r, unsigned long g, unsigned long b, unsigned long rl,
                    unsigned long gl, unsigned long bl)
    {
        CDirectSurf::s_dwRedRightShift = r;
        CDirectSurf::s_dwGreenRightShift = g;
        CDirectSurf::s_dwBlueRightShift = b;
        CDirectSurf::s_dwRedLeftShift = rl;
        CDirectSurf::s_dwGreenLeftShift = gl;
        CDirectSurf::s_dwBlueLeftShift = bl;
        CDirectSurf::CalculateAlphaLookups();
    }
    // The right shift drops an 8-bit channel's low bits and the left shift moves the rest into
    // place: red 255 >> 3 = 31, and 31 << 11 = 0xF800.
    static void Set565() { Set(3, 2, 3, 11, 5, 0); }
    // Green keeps five bits here and red starts at bit 10, so white is 0x7FFF.
    static void Set555() { Set(3, 3, 3, 10, 5, 0); }
    unsigned long r, g, b, rl, gl, bl;
};
