// The target rows four pixels at a time with SSE2.
#include "MacUtils/DDraw/DDrawTargetRowsVec.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace
{

// The four-pixel form of the operations used by DDrawTargetRowsImpl.h, which has to be included
// after it in the same unnamed namespace. That keeps this V and its loops private to the file,
// apart from those of other levels with the same names.
struct V
{
    typedef __m128i T;
    static const int kPixels = 4;
    static T Load(const uint8_t* p) { return _mm_loadu_si128((const __m128i*)p); }
    static void Store(uint8_t* p, T v) { _mm_storeu_si128((__m128i*)p, v); }
    static T Zero() { return _mm_setzero_si128(); }
    static T Set16(short v) { return _mm_set1_epi16(v); }
    static T Set32(int v) { return _mm_set1_epi32(v); }
    static T Set64(long long v) { return _mm_set1_epi64x(v); }
    static T And(T a, T b) { return _mm_and_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    // The first operand is the one inverted, (~a) & b; Select relies on this to take b where its
    // mask is clear.
    static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
    static T Add16(T a, T b) { return _mm_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
    static T MulLo16(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T MulHiU16(T a, T b) { return _mm_mulhi_epu16(a, b); }
    template <int N>
    static T Srli16(T a)
    {
        return _mm_srli_epi16(a, N);
    }
    static T AddSat8(T a, T b) { return _mm_adds_epu8(a, b); }
    static T UnpackLo8(T a, T b) { return _mm_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm_unpackhi_epi8(a, b); }
    static T PackUs16(T a, T b) { return _mm_packus_epi16(a, b); }
    static T Alpha16(T a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static T Cmpeq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
    static T Cmpgt16(T a, T b) { return _mm_cmpgt_epi16(a, b); }
    // Looks at the top bit of each byte only, which is enough for the all-ones or all-zeros lanes
    // the compares give.
    static bool AllSet(T a) { return _mm_movemask_epi8(a) == 0xFFFF; }
    static bool AllZero(T a) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, Zero())) == 0xFFFF; }
    static bool MaskIs(const uint8_t* m, uint8_t v)
    {
        uint32_t m4;
        std::memcpy(&m4, m, 4);
        return m4 == 0x01010101u * v;
    }
    static T LoadMaskBytes(const uint8_t* m)
    {
        uint32_t m4;
        std::memcpy(&m4, m, 4);
        // Two unpacks of the value with itself repeat each mask byte over its pixel: 1 2 3 4
        // becomes 1 1 2 2 3 3 4 4, then four of each. No multiply is needed as in the
        // sixteen-pixel form.
        T x = _mm_cvtsi32_si128((int)m4);
        x = _mm_unpacklo_epi8(x, x);
        return _mm_unpacklo_epi16(x, x);
    }
};

#include "MacUtils/DDraw/DDrawTargetRowsImpl.h"

} // namespace

DDPIX_TARGET_ROWS_DEFINE(Sse2)

#else

DDPIX_TARGET_ROWS_NONE(Sse2)

#endif
