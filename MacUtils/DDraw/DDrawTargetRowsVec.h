// The vector loops behind DDrawTargetRows.h, one set per instruction level.
// Each handles whole blocks from the start of the row and answers how many
// pixels it did; the caller finishes the row. Levels the build or the
// processor lacks answer 0.
#pragma once

#include <cstdint>

// Declares the three entry points of one level. The parameter lists must stay the same as in
// DDPIX_TARGET_ROWS_DEFINE and DDPIX_TARGET_ROWS_NONE, or a call finds no matching definition at
// link time. The answer is a whole number of blocks: for n = 37 the sixteen-pixel loops answer 32
// and the four-pixel loops 36, and a row shorter than one block answers 0. Pointers are passed by
// value, so the caller moves its own on before it finishes the row: after 32 pixels by 128 bytes
// for d, s and p, but by 32 for mask.
#define DDPIX_TARGET_ROWS(SUFFIX)                                                                  \
    int DDPixOverRow_##SUFFIX(uint8_t* d, const uint8_t* s, int n, unsigned alpha);                \
    int DDPixCompositeRow_##SUFFIX(uint8_t* d, const uint8_t* p, int n);                           \
    int DDPixMaskOverRow_##SUFFIX(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n,        \
                                  unsigned level);

// All levels are declared whatever the build supports, so a caller needs no conditional code; in
// return each level it calls needs a definition, real or answering 0. The signatures hold no
// vector types, so code built for a lower instruction level can include this header.
// DDPIX_TARGET_ROWS_DEFINE adds no processor test, so the level has to be chosen before the call.
DDPIX_TARGET_ROWS(Sse2)
DDPIX_TARGET_ROWS(Avx2)
DDPIX_TARGET_ROWS(Avx512)

// The level's loops from DDrawTargetRowsImpl.h (included before).
#define DDPIX_TARGET_ROWS_DEFINE(SUFFIX)                                                           \
    int DDPixOverRow_##SUFFIX(uint8_t* d, const uint8_t* s, int n, unsigned alpha)                 \
    {                                                                                              \
        return OverRowV(d, s, n, alpha);                                                           \
    }                                                                                              \
    int DDPixCompositeRow_##SUFFIX(uint8_t* d, const uint8_t* p, int n)                            \
    {                                                                                              \
        return CompositeRowV(d, p, n);                                                             \
    }                                                                                              \
    int DDPixMaskOverRow_##SUFFIX(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n,        \
                                  unsigned level)                                                  \
    {                                                                                              \
        return MaskOverRowV(d, s, mask, n, level);                                                 \
    }

// A level this build cannot run: nothing done.
#define DDPIX_TARGET_ROWS_NONE(SUFFIX)                                                             \
    int DDPixOverRow_##SUFFIX(uint8_t*, const uint8_t*, int, unsigned)                             \
    {                                                                                              \
        return 0;                                                                                  \
    }                                                                                              \
    int DDPixCompositeRow_##SUFFIX(uint8_t*, const uint8_t*, int)                                  \
    {                                                                                              \
        return 0;                                                                                  \
    }                                                                                              \
    int DDPixMaskOverRow_##SUFFIX(uint8_t*, const uint8_t*, const uint8_t*, int, unsigned)         \
    {                                                                                              \
        return 0;                                                                                  \
    }
