// Row loops the memory back end draws into targets with (bytes red, green,
// blue, alpha; the blend functions the OpenGL device uses). Each has a plain
// reference loop (Ref) and the loop the device uses, which gives the same
// bytes. Mul255(a, b) is a * b / 255 rounded to nearest.
#pragma once

#include <cstdint>

inline uint8_t DDPix_Mul255(unsigned a, unsigned b)
{
    unsigned t = a * b + 128;
    return (uint8_t)((t + (t >> 8)) >> 8);
}

// Source over (SRC_ALPHA, ONE_MINUS_SRC_ALPHA): a is the source alpha times
// alpha / 255 (alpha 255: the source alpha); a = 0 leaves the pixel, a = 255
// copies it; otherwise red, green, blue become Mul255(s, a) + Mul255(d, 255 - a)
// and alpha Mul255(a, a) + Mul255(d, 255 - a).
void DDPix_OverRowRef(uint8_t* d, const uint8_t* s, int n, unsigned alpha);
void DDPix_OverRow(uint8_t* d, const uint8_t* s, int n, unsigned alpha);

// Premultiplied composite (ONE, ONE_MINUS_SRC_ALPHA) of p over d: an all-zero
// pixel adds nothing; each byte becomes min(255, p + Mul255(d, 255 - p alpha)).
void DDPix_CompositeRowRef(uint8_t* d, const uint8_t* p, int n);
void DDPix_CompositeRow(uint8_t* d, const uint8_t* p, int n);

// A masked blend as a premultiplied composite: h = mask * (255 - level) / 255
// (level 0: the mask byte); h <= 1 leaves the pixel; otherwise the source is
// premultiplied ((s * h + 127) / 255, alpha h) and composited over d.
void DDPix_MaskOverRowRef(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n, unsigned level);
void DDPix_MaskOverRow(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n, unsigned level);
