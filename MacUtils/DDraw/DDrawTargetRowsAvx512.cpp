// The target rows sixteen pixels at a time with AVX-512 F and BW (this file
// alone is built for them; it runs only where the processor has them).
#include "MacUtils/DDraw/DDrawTargetRowsVec.h"

#include <cstring>

#if defined(__AVX512F__) && defined(__AVX512BW__)
#include <immintrin.h>

namespace
{

// The set of operations that DDrawTargetRowsImpl.h is written in, so this type has to stand before
// that include and in the same unnamed namespace. Unpacking and packing work inside each 128-bit
// quarter of the register: UnpackLo8 and UnpackHi8 followed by PackUs16 therefore put the sixteen
// pixels back in their first order.
struct V
{
    typedef __m512i T;
    static const int kPixels = 16;
    static T Load(const uint8_t* p) { return _mm512_loadu_si512((const void*)p); }
    static void Store(uint8_t* p, T v) { _mm512_storeu_si512((void*)p, v); }
    static T Zero() { return _mm512_setzero_si512(); }
    static T Set16(short v) { return _mm512_set1_epi16(v); }
    static T Set32(int v) { return _mm512_set1_epi32(v); }
    static T Set64(long long v) { return _mm512_set1_epi64(v); }
    static T And(T a, T b) { return _mm512_and_si512(a, b); }
    static T Or(T a, T b) { return _mm512_or_si512(a, b); }
    // The masked forms: GCC 12 warns on the undefined start value of the plain ones.
    static T AndNot(T a, T b) { return _mm512_maskz_andnot_epi32((__mmask16)0xFFFF, a, b); }
    static T Add16(T a, T b) { return _mm512_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm512_sub_epi16(a, b); }
    static T MulLo16(T a, T b) { return _mm512_mullo_epi16(a, b); }
    static T MulHiU16(T a, T b) { return _mm512_mulhi_epu16(a, b); }
    template <int N>
    static T Srli16(T a)
    {
        return _mm512_srli_epi16(a, N);
    }
    static T AddSat8(T a, T b) { return _mm512_adds_epu8(a, b); }
    static T UnpackLo8(T a, T b) { return _mm512_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm512_unpackhi_epi8(a, b); }
    static T PackUs16(T a, T b) { return _mm512_packus_epi16(a, b); }
    // Selector 0xFF picks word 3 for all four places, so on unpacked pixels each alpha is spread
    // over its own pixel's four channels.
    static T Alpha16(T a) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(a, 0xFF), 0xFF); }
    static T Cmpeq32(T a, T b)
    {
        // The compare yields one bit per lane. It is widened to all ones or all zeros because
        // Select and AllSet work on full lanes.
        return _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(a, b), _mm512_set1_epi32(-1));
    }
    static T Cmpgt16(T a, T b)
    {
        return _mm512_maskz_mov_epi16(_mm512_cmpgt_epi16_mask(a, b), _mm512_set1_epi16(-1));
    }
    static bool AllSet(T a) { return _mm512_movepi8_mask(a) == ~0ull; }
    static bool AllZero(T a) { return _mm512_test_epi8_mask(a, a) == 0; }
    static bool MaskIs(const uint8_t* m, uint8_t v)
    {
        uint64_t m8[2];
        std::memcpy(m8, m, 16);
        // The product repeats v in eight bytes; v = 255 gives 0xFFFFFFFFFFFFFFFF. Comparing the
        // second half with the first then covers all sixteen mask bytes.
        return m8[0] == 0x0101010101010101ull * v && m8[1] == m8[0];
    }
    static T LoadMaskBytes(const uint8_t* m)
    {
        // Each mask byte is widened to a 32-bit lane and multiplied into its four bytes: 0x80
        // becomes 0x00000080, then 0x80808080.
        T x = _mm512_maskz_cvtepu8_epi32((__mmask16)0xFFFF, _mm_loadu_si128((const __m128i*)m));
        return _mm512_mullo_epi32(x, _mm512_set1_epi32(0x01010101));
    }
};

#include "MacUtils/DDraw/DDrawTargetRowsImpl.h"

} // namespace

DDPIX_TARGET_ROWS_DEFINE(Avx512)

#else

DDPIX_TARGET_ROWS_NONE(Avx512)

#endif
