/*
 * Clips, fills and copies rectangles of 32-bit pixels in memory. The fill and the blit check no
 * bounds themselves, so coordinates must be clipped first; DDPix_MemBlit then walks the clipped
 * copy by rows and sends blended ones to DDPix_BlendRow. On x86 with SSE2 that function picks a
 * loop from a cached level, and a wide loop hands its leftover pixels to the next narrower one,
 * ending in DDPix_BlendRowRef. The vector loops must match that reference byte for byte, so a
 * change to the arithmetic or the skip rules belongs in all of them.
 */
#include "MacUtils/DDraw/DDrawPixels.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/PlatCpu.h"

// Right and bottom are exclusive. On a 640 x 480 surface (-5, 10, 700, 500) becomes (0, 10, 640,
// 480). Working on a copy lets out point at r itself.
bool DDPix_ClipRect(const RECT& r, int width, int height, RECT* out)
{
    RECT c = r;
    if (c.left < 0)
        c.left = 0;
    if (c.top < 0)
        c.top = 0;
    if (c.right > width)
        c.right = width;
    if (c.bottom > height)
        c.bottom = height;
    // Also catches a rectangle wholly outside: left 700 and right 800 at width 640 leave right 640
    // below left. *out is then untouched.
    if (c.left >= c.right || c.top >= c.bottom)
        return false;
    *out = c;
    return true;
}

// Moves both origins together, so the pairing of source and destination pixels is kept. With dx
// -10, sx 5, w 100, dw 50 and sw 200, the left cut gives dx 0, sx 15, w 90, and the right cut then
// gives w 50.
bool DDPix_ClipCopy(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int w, int h,
                    DDPixCopy* out)
{
    // 64 bits, because negating or adding extreme int coordinates could overflow 32.
    int64_t x0 = dx, y0 = dy, s0 = sx, t0 = sy, cw = w, ch = h;
    if (x0 < 0)
    {
        s0 -= x0;
        cw += x0;
        x0 = 0;
    }
    if (y0 < 0)
    {
        t0 -= y0;
        ch += y0;
        y0 = 0;
    }
    // The source origin is tested after the destination cut, which may already have raised it.
    // With dx -10, sx -20, w 100 the first cut leaves s0 at -10, and this one gives x0 10, s0 0,
    // cw 80. It can only raise x0, so the destination stays in range.
    if (s0 < 0)
    {
        x0 -= s0;
        cw += s0;
        s0 = 0;
    }
    if (t0 < 0)
    {
        y0 -= t0;
        ch += t0;
        t0 = 0;
    }
    // The right and bottom limits need the final origins, so they come after the four cuts above.
    if (cw > dw - x0)
        cw = dw - x0;
    if (cw > sw - s0)
        cw = sw - s0;
    if (ch > dh - y0)
        ch = dh - y0;
    if (ch > sh - t0)
        ch = sh - t0;
    if (cw <= 0 || ch <= 0)
        return false;
    // The casts lose nothing: a positive size here means each origin is at least 0 and below its
    // surface's int size.
    out->dx = (int)x0;
    out->dy = (int)y0;
    out->sx = (int)s0;
    out->sy = (int)t0;
    out->w = (int)cw;
    out->h = (int)ch;
    return true;
}

// r must already lie inside the buffer; an empty or inverted rectangle writes nothing.
void DDPix_Fill(uint8_t* pixels, long pitch, const RECT& r, uint32_t color)
{
    // Splitting by shifts fixes the byte order whatever the host's: 0xFF102030 is stored as 30 20
    // 10 FF.
    uint8_t b[4] = {(uint8_t)color, (uint8_t)(color >> 8), (uint8_t)(color >> 16),
                    (uint8_t)(color >> 24)};
    for (int y = r.top; y < r.bottom; ++y)
    {
        uint8_t* p = pixels + (long)y * pitch + (long)r.left * 4;
        for (int x = r.left; x < r.right; ++x, p += 4)
            std::memcpy(p, b, 4);
    }
}

void DDPix_MemBlit(uint8_t* dst, long dpitch, const uint8_t* src, long spitch, const DDPixCopy& c,
                   int mode, uint32_t key, bool sameSurface)
{
    // A copy within one surface reads from a snapshot of the source rectangle.
    std::vector<uint8_t> tmp;
    // Without the snapshot an overlapping copy would read pixels that earlier rows had already
    // overwritten. The snapshot is packed, so its pitch is exactly the copy width.
    if (sameSurface)
    {
        tmp.resize((size_t)c.w * 4 * c.h);
        for (int y = 0; y < c.h; ++y)
            std::memcpy(&tmp[(size_t)y * c.w * 4], src + (long)(c.sy + y) * spitch + (long)c.sx * 4,
                        (size_t)c.w * 4);
        src = tmp.data();
        spitch = (long)c.w * 4;
    }
    else
    {
        // In both branches src now points at the first pixel to read, which is why the row loop
        // adds only y to it and not c.sy or c.sx.
        src += (long)c.sy * spitch + (long)c.sx * 4;
    }
    // Whole rows that follow each other directly on both sides are one long row.
    int rows = c.h, n = c.w;
    // A 640 x 480 copy with both pitches 2560 becomes one row of 307200 pixels. The product is
    // compared in 64 bits first, so n cannot overflow an int.
    if (dpitch == (long)c.w * 4 && spitch == dpitch && (uint64_t)c.w * c.h <= 0x7FFFFFFF)
    {
        n = c.w * c.h;
        rows = 1;
    }
    for (int y = 0; y < rows; ++y)
    {
        uint8_t* d = dst + (long)(c.dy + y) * dpitch + (long)c.dx * 4;
        const uint8_t* s = src + (long)y * spitch;
        if (mode == DDPIX_RAW)
            std::memcpy(d, s, (size_t)n * 4);
        else
            DDPix_BlendRow(d, s, n, mode, key);
    }
}

void DDPix_BlendRowRef(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key)
{
    for (int x = 0; x < n; ++x, d += 4, s += 4)
    {
        unsigned a = s[3];
        if (a == 0)
            continue;
        if (mode == DDPIX_KEYED && DDPix_IsKey(s, key))
            continue;
        // a is 1 to 255 here, so the mask changes nothing. The weights add up to 256: d 100, s
        // 200, a 128 gives (12800 + 25600) >> 8 = 150.
        unsigned inv = (256 - a) & 255;
        // In blend mode alpha is blended like a colour: a 128 over a destination alpha of 255
        // gives 191.
        int channels = mode == DDPIX_KEYED ? 3 : 4;
        for (int c = 0; c < channels; ++c)
            d[c] = (uint8_t)((d[c] * inv + s[c] * a) >> 8);
    }
}

#if defined(__SSE2__)

// One block of four pixels. A block of opaque pixels needs no multiplication:
// (d + 255 * s) >> 8 is s, less 1 where d < s.
static inline __m128i BlendBlock(__m128i vs, __m128i vd, bool keyed, __m128i vkey)
{
    const __m128i zero = _mm_setzero_si128(), v256 = _mm_set1_epi16(256);
    const __m128i alpha = _mm_set1_epi32((int)0xFF000000u), rgb = _mm_set1_epi32(0x00FFFFFF);
    __m128i sa = _mm_and_si128(vs, alpha);
    // Each 32-bit lane becomes all ones where the pixel must stay as it was, and the last line
    // selects with it.
    __m128i skip = _mm_cmpeq_epi32(sa, zero);
    if (keyed)
        skip = _mm_or_si128(skip, _mm_cmpeq_epi32(_mm_and_si128(vs, rgb), vkey));
    __m128i r;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xFFFF)
    {
        // SSE2 compares bytes only as signed, so max(d, s) == d stands in for an unsigned d >= s.
        __m128i ge = _mm_cmpeq_epi8(_mm_max_epu8(vd, vs), vd);
        // Adding 0xFF subtracts 1. It happens only where d < s, so s is at least 1 and cannot
        // wrap.
        r = _mm_add_epi8(vs, _mm_andnot_si128(ge, _mm_set1_epi8(-1)));
    }
    else
    {
        __m128i sl = _mm_unpacklo_epi8(vs, zero), sh = _mm_unpackhi_epi8(vs, zero);
        // 0xFF picks word 3 of each group of four, which spreads a pixel's alpha over its four
        // channels.
        __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF);
        __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
        // The weighted sum is at most 255 * 256 = 65280, so it fits an unsigned 16-bit lane. The
        // shift below must therefore be the logical one.
        __m128i lo =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vd, zero), _mm_sub_epi16(v256, al)),
                          _mm_mullo_epi16(sl, al));
        __m128i hi =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vd, zero), _mm_sub_epi16(v256, ah)),
                          _mm_mullo_epi16(sh, ah));
        r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    }
    // Keyed mode puts the destination's alpha byte back, as the reference loop does by stopping at
    // three channels.
    if (keyed)
        r = _mm_or_si128(_mm_and_si128(r, rgb), _mm_and_si128(vd, alpha));
    return _mm_or_si128(_mm_and_si128(skip, vd), _mm_andnot_si128(skip, r));
}

static void BlendRowSse2(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key)
{
    // Moves the key's top three bytes to where a loaded pixel holds bytes 0 to 2: 0x11223300
    // becomes 0x00332211. The key's lowest byte is dropped.
    const __m128i vkey =
        _mm_set1_epi32((int)((key >> 24) | ((key >> 8) & 0xFF00u) | ((key << 8) & 0xFF0000u)));
    bool keyed = mode == DDPIX_KEYED;
    int x = 0;
    for (; x + 4 <= n; x += 4, d += 16, s += 16)
    {
        __m128i vs = _mm_loadu_si128((const __m128i*)s);
        __m128i vd = _mm_loadu_si128((const __m128i*)d);
        _mm_storeu_si128((__m128i*)d, BlendBlock(vs, vd, keyed, vkey));
    }
    // One to three pixels are left; a full vector store here would write past the row.
    if (x < n)
        DDPix_BlendRowRef(d, s, n - x, mode, key);
}

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Overrides s_nLimit without changing it, so switching this off brings the earlier limit back.
static bool s_bBaselineOnly = false;
static int s_nLevel = -1; // the level in use; found again after a test hook

void DDPix_SetBaselineOnly(bool on)
{
    s_bBaselineOnly = on;
    s_nLevel = -1;
}

// The target attribute lets the compiler emit AVX2 for this function alone, so it must be reached
// only after the level check in DDPix_BlendRow.
__attribute__((target("avx2"))) static void BlendRowAvx2(uint8_t* d, const uint8_t* s, int n,
                                                         int mode, uint32_t key)
{
    const __m256i zero = _mm256_setzero_si256(), v256 = _mm256_set1_epi16(256),
                  ones = _mm256_set1_epi8(-1);
    const __m256i alpha = _mm256_set1_epi32((int)0xFF000000u), rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i vkey =
        _mm256_set1_epi32((int)((key >> 24) | ((key >> 8) & 0xFF00u) | ((key << 8) & 0xFF0000u)));
    bool keyed = mode == DDPIX_KEYED;
    int x = 0;
    for (; x + 8 <= n; x += 8, d += 32, s += 32)
    {
        __m256i vs = _mm256_loadu_si256((const __m256i*)s);
        __m256i vd = _mm256_loadu_si256((const __m256i*)d);
        __m256i sa = _mm256_and_si256(vs, alpha);
        __m256i skip = _mm256_cmpeq_epi32(sa, zero);
        if (keyed)
            skip = _mm256_or_si256(skip, _mm256_cmpeq_epi32(_mm256_and_si256(vs, rgb), vkey));
        // A block with nothing to draw is left without a store; the loop header still advances the
        // pointers.
        unsigned skipBits = (unsigned)_mm256_movemask_epi8(skip);
        if (skipBits == 0xFFFFFFFFu)
            continue;
        __m256i r;
        if ((unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alpha)) == 0xFFFFFFFFu)
        {
            __m256i ge = _mm256_cmpeq_epi8(_mm256_max_epu8(vd, vs), vd);
            r = _mm256_add_epi8(vs, _mm256_andnot_si256(ge, ones));
        }
        else
        {
            __m256i sl = _mm256_unpacklo_epi8(vs, zero), sh = _mm256_unpackhi_epi8(vs, zero);
            __m256i al = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sl, 0xFF), 0xFF);
            __m256i ah = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sh, 0xFF), 0xFF);
            __m256i lo = _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(vd, zero), _mm256_sub_epi16(v256, al)),
                _mm256_mullo_epi16(sl, al));
            __m256i hi = _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(vd, zero), _mm256_sub_epi16(v256, ah)),
                _mm256_mullo_epi16(sh, ah));
            // Unpack and pack both work within 128-bit halves, so the pixels return to their
            // original order without a permute.
            r = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
        }
        if (keyed)
            r = _mm256_or_si256(_mm256_and_si256(r, rgb), _mm256_and_si256(vd, alpha));
        if (skipBits)
            r = _mm256_or_si256(_mm256_and_si256(skip, vd), _mm256_andnot_si256(skip, r));
        _mm256_storeu_si256((__m256i*)d, r);
    }
    if (x < n)
        BlendRowSse2(d, s, n - x, mode, key);
}

// Sixteen pixels at a time with AVX-512 masks.
__attribute__((target("avx512f,avx512bw"))) static void
BlendRowAvx512(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key)
{
    const __m512i zero = _mm512_setzero_si512(), v256 = _mm512_set1_epi16(256),
                  ones = _mm512_set1_epi8(-1);
    const __m512i alpha = _mm512_set1_epi32((int)0xFF000000u), rgb = _mm512_set1_epi32(0x00FFFFFF);
    const __m512i vkey =
        _mm512_set1_epi32((int)((key >> 24) | ((key >> 8) & 0xFF00u) | ((key << 8) & 0xFF0000u)));
    // One bit per byte, with every fourth bit set: the alpha byte of each of the sixteen pixels.
    const __mmask64 alphaBytes = 0x8888888888888888ull;
    bool keyed = mode == DDPIX_KEYED;
    int x = 0;
    // For a pixel known to be opaque, one 32-bit compare with this value tests the key, with no
    // need to mask alpha off first.
    const __m512i opaqueKey = _mm512_or_si512(vkey, alpha);
    // Thirty-two opaque pixels at a time while they last.
    for (; x + 32 <= n; x += 32, d += 128, s += 128)
    {
        __m512i vs0 = _mm512_loadu_si512((const void*)s);
        __m512i vs1 = _mm512_loadu_si512((const void*)(s + 64));
        // As an unsigned number a pixel reaches 0xFF000000 only when its alpha byte is 255,
        // whatever its colours.
        __mmask16 o0 = _mm512_cmpge_epu32_mask(vs0, alpha),
                  o1 = _mm512_cmpge_epu32_mask(vs1, alpha);
        // Leaves before the pointers advance, so the loop below takes up the same pixels. That
        // loop has its own opaque path, so later opaque runs are still handled.
        if ((o0 & o1) != 0xFFFF)
            break;
        __m512i vd0 = _mm512_loadu_si512((const void*)d);
        __m512i vd1 = _mm512_loadu_si512((const void*)(d + 64));
        __m512i r0 = _mm512_mask_add_epi8(vs0, _mm512_cmplt_epu8_mask(vd0, vs0), vs0, ones);
        __m512i r1 = _mm512_mask_add_epi8(vs1, _mm512_cmplt_epu8_mask(vd1, vs1), vs1, ones);
        if (keyed)
        {
            r0 = _mm512_mask_blend_epi8(alphaBytes, r0, vd0);
            r1 = _mm512_mask_blend_epi8(alphaBytes, r1, vd1);
            r0 = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(vs0, opaqueKey), r0, vd0);
            r1 = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(vs1, opaqueKey), r1, vd1);
        }
        _mm512_storeu_si512((void*)d, r0);
        _mm512_storeu_si512((void*)(d + 64), r1);
    }
    for (; x + 16 <= n; x += 16, d += 64, s += 64)
    {
        __m512i vs = _mm512_loadu_si512((const void*)s);
        if (_mm512_cmpge_epu32_mask(vs, alpha) == 0xFFFF)
        {
            // All sixteen opaque: only the key skips a pixel.
            __mmask16 keySkip = keyed ? _mm512_cmpeq_epi32_mask(vs, opaqueKey) : 0;
            if (keySkip == 0xFFFF)
                continue;
            __m512i vd = _mm512_loadu_si512((const void*)d);
            __m512i r = _mm512_mask_add_epi8(vs, _mm512_cmplt_epu8_mask(vd, vs), vs, ones);
            if (keyed)
                r = _mm512_mask_blend_epi8(alphaBytes, r, vd);
            _mm512_storeu_si512((void*)d, _mm512_mask_blend_epi32(keySkip, r, vd));
            continue;
        }
        // testn sets a bit where the masked lane is zero, that is, where alpha is 0.
        __mmask16 skip = _mm512_testn_epi32_mask(vs, alpha);
        if (keyed)
            skip |= _mm512_cmpeq_epi32_mask(_mm512_and_si512(vs, rgb), vkey);
        if (skip == 0xFFFF)
            continue;
        __m512i vd = _mm512_loadu_si512((const void*)d);
        __m512i r;
        {
            __m512i sl = _mm512_unpacklo_epi8(vs, zero), sh = _mm512_unpackhi_epi8(vs, zero);
            __m512i al = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sl, 0xFF), 0xFF);
            __m512i ah = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sh, 0xFF), 0xFF);
            __m512i lo = _mm512_add_epi16(
                _mm512_mullo_epi16(_mm512_unpacklo_epi8(vd, zero), _mm512_sub_epi16(v256, al)),
                _mm512_mullo_epi16(sl, al));
            __m512i hi = _mm512_add_epi16(
                _mm512_mullo_epi16(_mm512_unpackhi_epi8(vd, zero), _mm512_sub_epi16(v256, ah)),
                _mm512_mullo_epi16(sh, ah));
            r = _mm512_packus_epi16(_mm512_srli_epi16(lo, 8), _mm512_srli_epi16(hi, 8));
        }
        if (keyed)
            r = _mm512_mask_blend_epi8(alphaBytes, r, vd);
        _mm512_storeu_si512((void*)d, _mm512_mask_blend_epi32(skip, r, vd));
    }
    // Up to fifteen pixels remain, and the narrower loops take them in steps of eight, four and
    // one.
    if (x < n)
        BlendRowAvx2(d, s, n - x, mode, key);
}

static int s_nLimit = 2;

void DDPix_SetInstructionLimit(int limit)
{
    s_nLimit = limit;
    s_nLevel = -1;
}

// The lower of processor level and limit, kept until a hook sets s_nLevel back to -1.
int DDPix_VectorLevel()
{
    if (s_nLevel < 0)
    {
        int level = plat::CpuVectorLevel();
        int limit = s_bBaselineOnly ? 0 : s_nLimit;
        s_nLevel = level < limit ? level : limit;
    }
    return s_nLevel;
}

// Tests from the widest level down; anything below AVX2 falls to the SSE2 loop.
void DDPix_BlendRow(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key)
{
    int level = DDPix_VectorLevel();
    if (level >= plat::kCpuAvx512)
        BlendRowAvx512(d, s, n, mode, key);
    else if (level >= plat::kCpuAvx2)
        BlendRowAvx2(d, s, n, mode, key);
    else
        BlendRowSse2(d, s, n, mode, key);
}

#else

// With a single vector loop in this build there is nothing to limit, so the hooks do nothing.
void DDPix_SetBaselineOnly(bool on) {}

void DDPix_SetInstructionLimit(int limit) {}

int DDPix_VectorLevel()
{
    return 0;
}

void DDPix_BlendRow(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key)
{
    BlendRowSse2(d, s, n, mode, key);
}

#endif

#else

void DDPix_SetBaselineOnly(bool on) {}

void DDPix_SetInstructionLimit(int limit) {}

int DDPix_VectorLevel()
{
    return 0;
}

// Without SSE2 the reference loop does the device's work as well.
void DDPix_BlendRow(uint8_t* d, const uint8_t* s, int n, int mode, uint32_t key)
{
    DDPix_BlendRowRef(d, s, n, mode, key);
}

#endif
