// Row loops of 32-bit surfaces (bytes red, green, blue, alpha): the blends
// and the conversion from 24-bit rows. Each has a plain reference loop (Ref)
// and the loop the surfaces use, which must give the same bytes.
#pragma once

#include <cstdint>

// BltAlpha: every byte becomes (d * (level + 1) + s * (255 - level)) >> 8; a
// destination pixel with alpha 0 counts as 0, 0, 0, 0. Keyed: a source pixel
// whose bytes 0..2 are the key's bytes from the top is skipped.
void DDBlendRef_Alpha32(uint8_t* dst, const uint8_t* src, int n, int level, bool keyed,
                        uint32_t key);
void DDBlend_Alpha32(uint8_t* dst, const uint8_t* src, int n, int level, bool keyed, uint32_t key);

// Masked blend: h = mask * scale / 255 (withAlpha) or the mask byte; pixels
// with h <= 1 are skipped; red, green, blue become (d * (256 - h) + s * h) >> 8
// and alpha 255.
void DDBlendRef_Mask32(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale,
                       bool withAlpha);
void DDBlend_Mask32(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale,
                    bool withAlpha);

// Additive: red, green, blue become min(d + s, 255); alpha is kept.
void DDBlendRef_Add32(uint8_t* dst, const uint8_t* src, int n);
void DDBlend_Add32(uint8_t* dst, const uint8_t* src, int n);

// 24-bit pixels into 32-bit ones: order 2 reads blue, green, red (rows from
// the bottom), any other order red, green, blue. Alpha is 0 where key is not
// 0 and the colour is the key's bytes 0..2 from the top, else 255.
void DDRowRef_24To32(uint8_t* dst, const uint8_t* src, int n, int order, uint32_t key);
void DDRow_24To32(uint8_t* dst, const uint8_t* src, int n, int order, uint32_t key);

// Test hook: the baseline loops only, even where AVX2 is available.
void DDBlend_SetBaselineOnly(bool on);
