/*
 * Draws rows of pixels into a target by source over, premultiplied composite or masked blend. Each
 * operation has a scalar reference loop and a dispatcher that runs vector loops from wide to
 * narrow and leaves the rest to the reference. The masked reference builds a premultiplied pixel
 * and passes it to the composite reference, so a change there affects both.
 */
#include "MacUtils/DDraw/DDrawTargetRows.h"

#include "MacUtils/DDraw/DDrawPixels.h"
#include "MacUtils/DDraw/DDrawTargetRowsVec.h"
#include "platform/PlatCpu.h"

// ---------------------------------------------------------------------------
// Reference loops

void DDPix_OverRowRef(uint8_t* d, const uint8_t* s, int n, unsigned alpha)
{
    for (int x = 0; x < n; ++x, d += 4, s += 4)
    {
        // The shortcut equals Mul255(s[3], 255). A faint source can round to 0: alpha 1 at level
        // 100 draws nothing.
        unsigned sa = alpha == 255 ? s[3] : DDPix_Mul255(s[3], alpha);
        if (sa == 0)
            continue;
        if (sa == 255)
        {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
            continue;
        }
        // With sa 128, s 200 and d 100 this gives 100 + 50 = 150. The weights add up to 255, so
        // the sums fit a byte.
        unsigned inv = 255 - sa;
        d[0] = (uint8_t)(DDPix_Mul255(s[0], sa) + DDPix_Mul255(d[0], inv));
        d[1] = (uint8_t)(DDPix_Mul255(s[1], sa) + DDPix_Mul255(d[1], inv));
        d[2] = (uint8_t)(DDPix_Mul255(s[2], sa) + DDPix_Mul255(d[2], inv));
        d[3] = (uint8_t)(DDPix_Mul255(sa, sa) + DDPix_Mul255(d[3], inv));
    }
}

void DDPix_CompositeRowRef(uint8_t* d, const uint8_t* p, int n)
{
    for (int x = 0; x < n; ++x, d += 4, p += 4)
    {
        // Alpha 0 alone is not enough to skip, since such a pixel still adds its colour: red 40
        // over 230 makes 270, clamped to 255.
        if (p[3] == 0 && (p[0] | p[1] | p[2]) == 0)
            continue;
        unsigned inv = 255 - p[3];
        for (int c = 0; c < 4; ++c)
        {
            unsigned v = p[c] + DDPix_Mul255(d[c], inv);
            d[c] = (uint8_t)(v > 255 ? 255 : v);
        }
    }
}

void DDPix_MaskOverRowRef(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n, unsigned level)
{
    unsigned scale = 255 - level;
    for (int x = 0; x < n; ++x, d += 4, s += 4)
    {
        // Rounds down: mask 200 at level 55 gives 200 * 200 / 255 = 156.
        unsigned h = level ? mask[x] * scale / 255 : mask[x];
        if (h <= 1)
            continue;
        // The source's own alpha is not used; h takes its place. A channel of 100 with h 156
        // becomes 61.
        uint8_t p[4] = {(uint8_t)((s[0] * h + 127) / 255), (uint8_t)((s[1] * h + 127) / 255),
                        (uint8_t)((s[2] * h + 127) / 255), (uint8_t)h};
        DDPix_CompositeRowRef(d, p, 1);
    }
}

// ---------------------------------------------------------------------------
// The loops the device uses: the widest vector loops the processor runs, then
// narrower ones while a block is left, then the reference loop for the last
// pixels.

void DDPix_OverRow(uint8_t* d, const uint8_t* s, int n, unsigned alpha)
{
    // x counts finished pixels, and each vector call's return value is added to it. If each step
    // takes all the whole blocks it can, 31 pixels at the top level split into 16, 8, 4 and 3.
    int level = DDPix_VectorLevel(), x = 0;
    if (level >= plat::kCpuAvx512 && n >= 16)
        x += DDPixOverRow_Avx512(d, s, n, alpha);
    if (level >= plat::kCpuAvx2 && n - x >= 8)
        x += DDPixOverRow_Avx2(d + x * 4, s + x * 4, n - x, alpha);
    if (n - x >= 4)
        x += DDPixOverRow_Sse2(d + x * 4, s + x * 4, n - x, alpha);
    if (x < n)
        DDPix_OverRowRef(d + x * 4, s + x * 4, n - x, alpha);
}

void DDPix_CompositeRow(uint8_t* d, const uint8_t* p, int n)
{
    int level = DDPix_VectorLevel(), x = 0;
    if (level >= plat::kCpuAvx512 && n >= 16)
        x += DDPixCompositeRow_Avx512(d, p, n);
    if (level >= plat::kCpuAvx2 && n - x >= 8)
        x += DDPixCompositeRow_Avx2(d + x * 4, p + x * 4, n - x);
    if (n - x >= 4)
        x += DDPixCompositeRow_Sse2(d + x * 4, p + x * 4, n - x);
    if (x < n)
        DDPix_CompositeRowRef(d + x * 4, p + x * 4, n - x);
}

void DDPix_MaskOverRow(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n, unsigned level)
{
    // Called vector because level is already the mask's parameter. The mask moves by x, one byte a
    // pixel, while d and s move by x * 4.
    int vector = DDPix_VectorLevel(), x = 0;
    if (vector >= plat::kCpuAvx512 && n >= 16)
        x += DDPixMaskOverRow_Avx512(d, s, mask, n, level);
    if (vector >= plat::kCpuAvx2 && n - x >= 8)
        x += DDPixMaskOverRow_Avx2(d + x * 4, s + x * 4, mask + x, n - x, level);
    if (n - x >= 4)
        x += DDPixMaskOverRow_Sse2(d + x * 4, s + x * 4, mask + x, n - x, level);
    if (x < n)
        DDPix_MaskOverRowRef(d + x * 4, s + x * 4, mask + x, n - x, level);
}
