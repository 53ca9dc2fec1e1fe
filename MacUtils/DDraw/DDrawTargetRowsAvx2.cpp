// The target rows eight pixels at a time with AVX2 (this file alone is built
// for AVX2; it runs only where the processor has it).
#include "MacUtils/DDraw/DDrawTargetRowsVec.h"

#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>

namespace
{

// Wraps the AVX2 intrinsics under neutral names for the row code included below, which is why V
// must be defined before that include. Loads and stores are unaligned, so rows may start at any
// address.
struct V
{
    typedef __m256i T;
    static const int kPixels = 8;
    static T Load(const uint8_t* p) { return _mm256_loadu_si256((const __m256i*)p); }
    static void Store(uint8_t* p, T v) { _mm256_storeu_si256((__m256i*)p, v); }
    static T Zero() { return _mm256_setzero_si256(); }
    static T Set16(short v) { return _mm256_set1_epi16(v); }
    static T Set32(int v) { return _mm256_set1_epi32(v); }
    static T Set64(long long v) { return _mm256_set1_epi64x(v); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    // Complements the first operand, not the second: the result is ~a & b.
    static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
    static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T MulLo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T MulHiU16(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    // The count is a template argument so that it is a compile-time constant.
    template <int N>
    static T Srli16(T a)
    {
        return _mm256_srli_epi16(a, N);
    }
    static T AddSat8(T a, T b) { return _mm256_adds_epu8(a, b); }
    // Interleaves within each 128-bit half, as PackUs16 packs, so unpacking and packing again
    // keeps the pixel order.
    static T UnpackLo8(T a, T b) { return _mm256_unpacklo_epi8(a, b); }
    static T UnpackHi8(T a, T b) { return _mm256_unpackhi_epi8(a, b); }
    // Reads its input as signed words: above 255 they clamp to 255, and from 0x8000 up they become
    // 0.
    static T PackUs16(T a, T b) { return _mm256_packus_epi16(a, b); }
    static T Alpha16(T a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static T Cmpeq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    static T Cmpgt16(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
    static bool AllSet(T a) { return (unsigned)_mm256_movemask_epi8(a) == 0xFFFFFFFFu; }
    static bool AllZero(T a) { return _mm256_testz_si256(a, a) != 0; }
    // Multiplying by 0x01 in all eight bytes repeats v, so one compare tests eight mask bytes;
    // memcpy allows any alignment.
    static bool MaskIs(const uint8_t* m, uint8_t v)
    {
        uint64_t m8;
        std::memcpy(&m8, m, 8);
        return m8 == 0x0101010101010101ull * v;
    }
    // Reads exactly eight mask bytes and repeats each over its pixel's four channels: 0x7F becomes
    // 0x7F7F7F7F.
    static T LoadMaskBytes(const uint8_t* m)
    {
        T x = _mm256_cvtepu8_epi32(_mm_loadl_epi64((const __m128i*)m));
        return _mm256_mullo_epi32(x, _mm256_set1_epi32(0x01010101));
    }
};

#include "MacUtils/DDraw/DDrawTargetRowsImpl.h"

} // namespace

// Expanded outside the unnamed namespace, since names declared inside it could not be called from
// other files.
DDPIX_TARGET_ROWS_DEFINE(Avx2)

#else

DDPIX_TARGET_ROWS_NONE(Avx2)

#endif
