/*
 * Blends, masks and adds rows of 32-bit pixels and widens 24-bit rows to 32 bits. Plain loops
 * define the result for each job, and vector versions compute the same bytes several pixels at a
 * time. The DDBlend_ and DDRow_ functions at the end pick a version, partly when compiling and
 * partly by asking the processor on each call. A wide loop passes its leftover pixels down to a
 * narrower one, so a change to the arithmetic has to be made in all versions of a job alike.
 */
#include "kel32/libs/DDrawMgr/DirectSurfBlendRows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/PlatCpu.h"

// ---------------------------------------------------------------------------
// Reference loops

void DDBlendRef_Alpha32(uint8_t* dst, const uint8_t* src, int n, int level, bool keyed,
                        uint32_t key)
{
    // The weights total 256, which the shift by 8 divides out again. Level 255 gives 256 and 0, so
    // the destination is kept exactly, except that pixels with zero alpha turn black.
    int a = level + 1, b = 255 - level;
    for (int x = 0; x < n; ++x, dst += 4, src += 4)
    {
        // The key holds the colour in its upper three bytes, first channel on top; its low byte is
        // ignored. A matching pixel leaves the destination wholly unchanged.
        if (keyed && src[0] == (uint8_t)(key >> 24) && src[1] == (uint8_t)(key >> 16) &&
            src[2] == (uint8_t)(key >> 8))
            continue;
        int d[4] = {dst[0], dst[1], dst[2], dst[3]};
        // A destination pixel with zero alpha counts as black, so leftover colour in it does not
        // show through. At level 127 a source value of 200 then gives 100.
        if (d[3] == 0)
            d[0] = d[1] = d[2] = 0;
        // Alpha is blended with the same weights as the colours.
        for (int c = 0; c < 4; ++c)
            dst[c] = (uint8_t)((d[c] * a + src[c] * b) >> 8);
    }
}

void DDBlendRef_Mask32(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale,
                       bool withAlpha)
{
    for (int x = 0; x < n; ++x, dst += 4, src += 4)
    {
        // The division drops the fraction: mask 128 at scale 200 is 25600 / 255, which gives 100.
        // The vector versions have to round the same way.
        int h = withAlpha ? mask[x] * scale / 255 : mask[x];
        // Weights 0 and 1 leave the pixel alone, including its alpha, which would otherwise be set
        // to 255 below.
        if (h <= 1)
            continue;
        // The largest weight is 255 of 256, so even a full mask is not an exact copy: source 200
        // over 0 gives 199.
        for (int c = 0; c < 3; ++c)
            dst[c] = (uint8_t)((dst[c] * (256 - h) + src[c] * h) >> 8);
        dst[3] = 255;
    }
}

// Adds the three colour bytes and caps them, so 200 + 100 becomes 255. The destination's alpha is
// not touched.
void DDBlendRef_Add32(uint8_t* dst, const uint8_t* src, int n)
{
    for (int x = 0; x < n; ++x, dst += 4, src += 4)
    {
        for (int c = 0; c < 3; ++c)
        {
            int v = dst[c] + src[c];
            dst[c] = (uint8_t)(v > 255 ? 255 : v);
        }
    }
}

// Order 2 swaps the first and third bytes; any other value keeps them in place. Pixels matching
// the key get alpha 0 and keep their colour, the rest get 255. A key of 0 turns matching off,
// while a key such as 0x000000FF, with zero colour bytes, does match black.
void DDRowRef_24To32(uint8_t* dst, const uint8_t* src, int n, int order, uint32_t key)
{
    for (int x = 0; x < n; ++x, src += 3, dst += 4)
    {
        uint8_t r = order == 2 ? src[2] : src[0], g = src[1], b = order == 2 ? src[0] : src[2];
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst[3] = (key != 0 && r == (uint8_t)(key >> 24) && g == (uint8_t)(key >> 16) &&
                  b == (uint8_t)(key >> 8))
                     ? 0
                     : 255;
    }
}

// The key's colour as a little-endian pixel word without alpha; a key of 0
// matches no pixel (alpha sits above every colour word).
static inline uint32_t KeyWord(uint32_t key)
{
    // Reverses the three colour bytes: key 0x11223300 becomes 0x00332211, which is how the bytes
    // 11, 22, 33 read as a little-endian word.
    return key == 0 ? 0xFFFFFFFFu : (key >> 24) | ((key >> 8) & 0xFF00u) | ((key << 8) & 0xFF0000u);
}

// A pixel word at a time, the order chosen once per row.
template <int Order>
static void Rows24To32Words(uint8_t* dst, const uint8_t* src, int n, uint32_t keyWord)
{
    for (int x = 0; x < n; ++x, src += 3, dst += 4)
    {
        uint32_t w = Order == 2 ? (uint32_t)src[2] | (uint32_t)src[1] << 8 | (uint32_t)src[0] << 16
                                : (uint32_t)src[0] | (uint32_t)src[1] << 8 | (uint32_t)src[2] << 16;
        // The comparison runs while the top byte is still zero, so it has to come before alpha is
        // set.
        w |= w == keyWord ? 0u : 0xFF000000u;
        // memcpy allows a destination that is not aligned to four bytes.
        std::memcpy(dst, &w, 4);
    }
}

// Picks the template version once per row, so the inner loop has no test of the order. The result
// is the same as that of DDRowRef_24To32.
static void Row24To32Words(uint8_t* dst, const uint8_t* src, int n, int order, uint32_t key)
{
    if (order == 2)
        Rows24To32Words<2>(dst, src, n, KeyWord(key));
    else
        Rows24To32Words<1>(dst, src, n, KeyWord(key));
}

// ---------------------------------------------------------------------------
// The loops the surfaces use: four pixels at a time with SSE2.

#if defined(__SSE2__)

static inline __m128i Select(__m128i m, __m128i a, __m128i b)
{
    // Takes a where the mask bits are set and b elsewhere. It works bit by bit, so every lane of m
    // has to be all ones or all zeros.
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}

// Does four pixels a step with the arithmetic of DDBlendRef_Alpha32. Bytes are widened to 16 bits,
// since the weight level + 1 can reach 256 and the products need the room.
static void Alpha32Sse2(uint8_t* dst, const uint8_t* src, int n, int level, bool keyed,
                        uint32_t key)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i va = _mm_set1_epi16((short)(level + 1)),
                  vb = _mm_set1_epi16((short)(255 - level));
    const __m128i alpha = _mm_set1_epi32((int)0xFF000000u), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i vkey =
        _mm_set1_epi32((int)((key >> 24) | ((key >> 8) & 0xFF00u) | ((key << 8) & 0xFF0000u)));
    int x = 0;
    for (; x + 4 <= n; x += 4, dst += 16, src += 16)
    {
        __m128i s = _mm_loadu_si128((const __m128i*)src);
        __m128i d0 = _mm_loadu_si128((const __m128i*)dst);
        // Clears the whole pixel where alpha is zero, the vector form of treating it as black. d0
        // keeps the original for keyed pixels.
        __m128i d = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(d0, alpha), zero), d0);
        // The sum is at most 255 * 256 = 65280, which fits an unsigned 16-bit lane. The shift
        // afterwards must be the logical one, as large sums have the top bit set.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), va),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), vb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), va),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), vb));
        __m128i r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        // Keyed pixels take d0 and not d, so a destination with zero alpha keeps its stored
        // colour, as in the plain loop.
        if (keyed)
            r = Select(_mm_cmpeq_epi32(_mm_and_si128(s, rgb), vkey), d0, r);
        _mm_storeu_si128((__m128i*)dst, r);
    }
    // The pointers have already moved on, so the last one to three pixels start at dst and src.
    if (x < n)
        DDBlendRef_Alpha32(dst, src, n - x, level, keyed, key);
}

static void Mask32Sse2(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale,
                       bool withAlpha)
{
    const __m128i zero = _mm_setzero_si128();
    // Multiplying by 0x8081 and shifting right by 23 in all divides any unsigned 16-bit value by
    // 255 without rounding up: 25600 gives 100. The high-half multiply supplies 16 of those bits
    // and the later shift the other 7.
    const __m128i vscale = _mm_set1_epi16((short)scale), div255 = _mm_set1_epi16((short)0x8081);
    const __m128i one = _mm_set1_epi16(1), v256 = _mm_set1_epi16(256);
    const __m128i alpha = _mm_set1_epi32((int)0xFF000000u);
    int x = 0;
    for (; x + 4 <= n; x += 4, dst += 16, src += 16)
    {
        uint32_t m4;
        std::memcpy(&m4, mask + x, 4);
        // Four empty mask bytes need no pixel reads or writes; continue still advances both
        // pointers through the loop header.
        if (m4 == 0)
            continue;
        __m128i h = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)m4), zero);
        if (withAlpha)
            h = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(h, vscale), div255), 7);
        __m128i keep16 = _mm_cmpgt_epi16(h, one);
        // Doubles each 16-bit result to 32 bits so that it covers one whole pixel.
        __m128i keep = _mm_unpacklo_epi16(keep16, keep16);
        __m128i hh = _mm_unpacklo_epi16(h, h);
        // Repeats every weight four times, once per channel: hl carries the weights of pixels 0
        // and 1, hhi those of 2 and 3, matching the unpacked halves of the pixels.
        __m128i hl = _mm_unpacklo_epi32(hh, hh), hhi = _mm_unpackhi_epi32(hh, hh);
        __m128i s = _mm_loadu_si128((const __m128i*)src);
        __m128i d = _mm_loadu_si128((const __m128i*)dst);
        __m128i lo =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(v256, hl)),
                          _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), hl));
        __m128i hi =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(v256, hhi)),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), hhi));
        // Alpha is forced to 255 in the blended value, and the Select below then puts back the old
        // pixel, alpha included, where the weight was 0 or 1.
        __m128i r =
            _mm_or_si128(_mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)), alpha);
        _mm_storeu_si128((__m128i*)dst, Select(keep, r, d));
    }
    // Unlike dst and src, the mask pointer is not advanced in the loop, so x has to be added here.
    if (x < n)
        DDBlendRef_Mask32(dst, src, mask + x, n - x, scale, withAlpha);
}

static void Add32Sse2(uint8_t* dst, const uint8_t* src, int n)
{
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 4 <= n; x += 4, dst += 16, src += 16)
    {
        // With the source's alpha cleared, the saturating byte add leaves the destination's alpha
        // as it was.
        __m128i s = _mm_and_si128(_mm_loadu_si128((const __m128i*)src), rgb);
        __m128i d = _mm_loadu_si128((const __m128i*)dst);
        _mm_storeu_si128((__m128i*)dst, _mm_adds_epu8(d, s));
    }
    if (x < n)
        DDBlendRef_Add32(dst, src, n - x);
}

// Eight pixels at a time where the processor has AVX2.
#if defined(__x86_64__) || defined(__i386__)
#define TV_HAVE_AVX2_PATH 1
#include <immintrin.h>

// While set, HasAvx2 answers false and the dispatchers below use the narrower loops.
static bool s_bBaselineOnly = false;

// Asked on each row call, so a change of the switch takes effect from the next call.
static bool HasAvx2()
{
    return plat::CpuVectorLevel() >= plat::kCpuAvx2 && !s_bBaselineOnly;
}

void DDBlend_SetBaselineOnly(bool on)
{
    s_bBaselineOnly = on;
}

// The target attribute lets this function use AVX2 although the rest of the file may be built
// without it. Such functions may run only after HasAvx2 has said yes.
__attribute__((target("avx2"))) static inline __m256i Select256(__m256i m, __m256i a, __m256i b)
{
    return _mm256_or_si256(_mm256_and_si256(m, a), _mm256_andnot_si256(m, b));
}

// The steps of Alpha32Sse2 on eight pixels. Unpacking and packing both work inside each 128-bit
// half, so the pixels come out in their original order with no extra permute.
__attribute__((target("avx2"))) static void Alpha32Avx2(uint8_t* dst, const uint8_t* src, int n,
                                                        int level, bool keyed, uint32_t key)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i va = _mm256_set1_epi16((short)(level + 1)),
                  vb = _mm256_set1_epi16((short)(255 - level));
    const __m256i alpha = _mm256_set1_epi32((int)0xFF000000u), rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i vkey =
        _mm256_set1_epi32((int)((key >> 24) | ((key >> 8) & 0xFF00u) | ((key << 8) & 0xFF0000u)));
    int x = 0;
    for (; x + 8 <= n; x += 8, dst += 32, src += 32)
    {
        __m256i s = _mm256_loadu_si256((const __m256i*)src);
        __m256i d0 = _mm256_loadu_si256((const __m256i*)dst);
        __m256i d = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(d0, alpha), zero), d0);
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), va),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), vb));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), va),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), vb));
        __m256i r = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
        if (keyed)
            r = Select256(_mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), vkey), d0, r);
        _mm256_storeu_si256((__m256i*)dst, r);
    }
    // Up to seven pixels remain; the SSE2 loop takes four of them if it can and gives the rest to
    // the plain loop.
    if (x < n)
        Alpha32Sse2(dst, src, n - x, level, keyed, key);
}

__attribute__((target("avx2"))) static void
Mask32Avx2(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale, bool withAlpha)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m128i vscale = _mm_set1_epi16((short)scale), div255 = _mm_set1_epi16((short)0x8081);
    const __m256i one = _mm256_set1_epi32(1), v256 = _mm256_set1_epi16(256);
    const __m256i alpha = _mm256_set1_epi32((int)0xFF000000u);
    int x = 0;
    for (; x + 8 <= n; x += 8, dst += 32, src += 32)
    {
        uint64_t m8;
        std::memcpy(&m8, mask + x, 8);
        if (m8 == 0)
            continue;
        __m128i h16 = _mm_unpacklo_epi8(_mm_cvtsi64_si128((long long)m8), _mm_setzero_si128());
        if (withAlpha)
            h16 = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(h16, vscale), div255), 7);
        // Widening to 32 bits puts weights 0 to 3 in the lower half and 4 to 7 in the upper, the
        // same split as the pixels. Unpacking inside the halves then lines up weight and pixel.
        __m256i h32 = _mm256_cvtepu16_epi32(h16);
        __m256i keep = _mm256_cmpgt_epi32(h32, one);
        // Copies each weight into both 16-bit halves of its lane; the unpacks below double that
        // again, which gives one weight per channel.
        __m256i hd = _mm256_or_si256(h32, _mm256_slli_epi32(h32, 16));
        __m256i hl = _mm256_unpacklo_epi32(hd, hd), hh = _mm256_unpackhi_epi32(hd, hd);
        __m256i s = _mm256_loadu_si256((const __m256i*)src);
        __m256i d = _mm256_loadu_si256((const __m256i*)dst);
        __m256i lo = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(v256, hl)),
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), hl));
        __m256i hi = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(v256, hh)),
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), hh));
        __m256i r = _mm256_or_si256(
            _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)), alpha);
        _mm256_storeu_si256((__m256i*)dst, Select256(keep, r, d));
    }
    if (x < n)
        Mask32Sse2(dst, src, mask + x, n - x, scale, withAlpha);
}

// Takes sixteen pixels a step in two registers and leaves up to fifteen to Add32Sse2.
__attribute__((target("avx2"))) static void Add32Avx2(uint8_t* dst, const uint8_t* src, int n)
{
    const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 16 <= n; x += 16, dst += 64, src += 64)
    {
        __m256i s0 = _mm256_and_si256(_mm256_loadu_si256((const __m256i*)src), rgb);
        __m256i s1 = _mm256_and_si256(_mm256_loadu_si256((const __m256i*)(src + 32)), rgb);
        __m256i d0 = _mm256_loadu_si256((const __m256i*)dst);
        __m256i d1 = _mm256_loadu_si256((const __m256i*)(dst + 32));
        _mm256_storeu_si256((__m256i*)dst, _mm256_adds_epu8(d0, s0));
        _mm256_storeu_si256((__m256i*)(dst + 32), _mm256_adds_epu8(d1, s1));
    }
    if (x < n)
        Add32Sse2(dst, src, n - x);
}

// Eight pixels a step: two 16-byte loads of which 12 bytes each are used, so
// a step reads at most 28 bytes from its first pixel.
__attribute__((target("avx2"))) static void Row24To32Avx2(uint8_t* dst, const uint8_t* src, int n,
                                                          int order, uint32_t key)
{
    // Spreads twelve bytes in each half into four pixels, swapping first and third bytes for order
    // 2. An index of -1 writes zero, which leaves the alpha byte clear for the key comparison.
    const __m256i shuffle =
        order == 2 ? _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, 2, 1, 0,
                                      -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                   : _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2,
                                      -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // For a key of 0 this is all ones, which cannot equal a pixel whose alpha byte is still zero.
    const __m256i vkey = _mm256_set1_epi32((int)KeyWord(key));
    const __m256i alpha = _mm256_set1_epi32((int)0xFF000000u);
    int x = 0;
    // A step converts 8 pixels but reads 28 bytes, more than the 27 that nine pixels have, so ten
    // must remain. Testing for 8 would read past the end of the row. Two to nine pixels of a
    // longer row are left for the word loop.
    for (; x + 10 <= n; x += 8, src += 24, dst += 32)
    {
        __m256i v =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128((const __m128i*)src)),
                                    _mm_loadu_si128((const __m128i*)(src + 12)), 1);
        v = _mm256_shuffle_epi8(v, shuffle);
        // Sets alpha to 255 where the pixel differs from the key; a match keeps 0.
        v = _mm256_or_si256(v, _mm256_andnot_si256(_mm256_cmpeq_epi32(v, vkey), alpha));
        _mm256_storeu_si256((__m256i*)dst, v);
    }
    if (x < n)
        Row24To32Words(dst, src, n - x, order, key);
}

// The processor check sits here, outside the pixel loops, so its cost is paid once per call.
void DDBlend_Alpha32(uint8_t* dst, const uint8_t* src, int n, int level, bool keyed, uint32_t key)
{
    if (HasAvx2())
        Alpha32Avx2(dst, src, n, level, keyed, key);
    else
        Alpha32Sse2(dst, src, n, level, keyed, key);
}

void DDBlend_Mask32(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale,
                    bool withAlpha)
{
    if (HasAvx2())
        Mask32Avx2(dst, src, mask, n, scale, withAlpha);
    else
        Mask32Sse2(dst, src, mask, n, scale, withAlpha);
}

void DDBlend_Add32(uint8_t* dst, const uint8_t* src, int n)
{
    if (HasAvx2())
        Add32Avx2(dst, src, n);
    else
        Add32Sse2(dst, src, n);
}

// There is no separate SSE2 loop for this job; without AVX2 the word-at-a-time loop does the row.
void DDRow_24To32(uint8_t* dst, const uint8_t* src, int n, int order, uint32_t key)
{
    if (HasAvx2())
        Row24To32Avx2(dst, src, n, order, key);
    else
        Row24To32Words(dst, src, n, order, key);
}

#else

// Has no effect here, as there is no wider loop to switch off; it exists so that callers build on
// every platform.
void DDBlend_SetBaselineOnly(bool on) {}

void DDBlend_Alpha32(uint8_t* dst, const uint8_t* src, int n, int level, bool keyed, uint32_t key)
{
    Alpha32Sse2(dst, src, n, level, keyed, key);
}

void DDBlend_Mask32(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale,
                    bool withAlpha)
{
    Mask32Sse2(dst, src, mask, n, scale, withAlpha);
}

void DDBlend_Add32(uint8_t* dst, const uint8_t* src, int n)
{
    Add32Sse2(dst, src, n);
}

void DDRow_24To32(uint8_t* dst, const uint8_t* src, int n, int order, uint32_t key)
{
    Row24To32Words(dst, src, n, order, key);
}

#endif

#else

// Without SSE2 there is a single version of each job, so the switch changes nothing.
void DDBlend_SetBaselineOnly(bool on) {}

// The plain loops do the work directly in this build, so the pixels come out the same as with the
// vector versions.
void DDBlend_Alpha32(uint8_t* dst, const uint8_t* src, int n, int level, bool keyed, uint32_t key)
{
    DDBlendRef_Alpha32(dst, src, n, level, keyed, key);
}

void DDBlend_Mask32(uint8_t* dst, const uint8_t* src, const uint8_t* mask, int n, int scale,
                    bool withAlpha)
{
    DDBlendRef_Mask32(dst, src, mask, n, scale, withAlpha);
}

void DDBlend_Add32(uint8_t* dst, const uint8_t* src, int n)
{
    DDBlendRef_Add32(dst, src, n);
}

// Uses the word loop and not DDRowRef_24To32; both give the same bytes on a little-endian
// processor.
void DDRow_24To32(uint8_t* dst, const uint8_t* src, int n, int order, uint32_t key)
{
    Row24To32Words(dst, src, n, order, key);
}

#endif
