// Pixel loops of the device on 32-bit buffers (bytes red, green, blue, alpha).
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"

// An unstretched copy after clipping: w x h pixels from (sx, sy) to (dx, dy).
struct DDPixCopy
{
    int dx, dy, sx, sy, w, h;
};

// Clips r to (0, 0, width, height); false when nothing is left.
bool DDPix_ClipRect(const RECT& r, int width, int height, RECT* out);

// Clips a w x h copy to both surfaces; false when nothing is left.
bool DDPix_ClipCopy(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int w, int h,
                    DDPixCopy* out);

// Every pixel of r becomes the little-endian 32-bit value color.
void DDPix_Fill(uint8_t* pixels, long pitch, const RECT& r, uint32_t color);

enum
{
    DDPIX_BLEND = 0, // a = 0 skipped; four bytes (d * (256 - a) + s * a) >> 8
    DDPIX_RAW = 1,   // whole pixel copied
    DDPIX_KEYED = 2  // key colour and a = 0 skipped; three bytes blended, alpha kept
};

// The memory blit. The key is compared with bytes 0..2 as its top three bytes.
void DDPix_MemBlit(uint8_t* dst, long dpitch, const uint8_t* src, long spitch, const DDPixCopy& c,
                   int mode, uint32_t key, bool sameSurface);

// One row of the memory blit (DDPIX_BLEND or DDPIX_KEYED): the reference loop
// and the loop the device uses, which gives the same bytes.
void DDPix_BlendRowRef(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key);
void DDPix_BlendRow(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key);
// Test hook: the SSE2 loop only, even where AVX2 is available.
void DDPix_SetBaselineOnly(bool on);
// Test hook: 0 SSE2, 1 up to AVX2, 2 up to AVX-512 (the default).
void DDPix_SetInstructionLimit(int limit);
// The vector level the pixel loops use: the processor's (plat::CpuVectorLevel)
// within the limits above.
int DDPix_VectorLevel();

// True when bytes 0..2 of the pixel are the key's bytes from the top.
inline bool DDPix_IsKey(const uint8_t* p, uint32_t key)
{
    return p[0] == (uint8_t)(key >> 24) && p[1] == (uint8_t)(key >> 16) &&
           p[2] == (uint8_t)(key >> 8);
}
