// Whole-text conversions between UTF-8, UTF-16 and UTF-32 into fixed buffers.
//
// Each counts the source up to its terminating zero unit, fills the whole
// destination (nDestSize units) with zeros, converts into the first
// nDestSize - 1 units and returns true only for a complete, well-formed
// conversion. On failure the destination holds what was converted before the
// stop, still terminated.
//
// Flags: VEK_UTF_STRICT fails on any ill-formed input or unpaired surrogate.
// VEK_UTF_LENIENT replaces unpaired surrogates (UTF-16 and UTF-32 sources) with
// U+FFFD; other ill-formed input (bad UTF-8 sequences, including encoded
// surrogates, and values above U+10FFFF) still fails.
#pragma once

#include <cstdint>

enum
{
    VEK_UTF_STRICT = 0,
    VEK_UTF_LENIENT = 1,
};

bool VekConvertUTF8ToUTF16(const char* pSrc, uint16_t* pDest, int nDestSize, int nFlags);
bool VekConvertUTF8ToUTF32(const char* pSrc, uint32_t* pDest, int nDestSize, int nFlags);
bool VekConvertUTF16ToUTF8(const uint16_t* pSrc, char* pDest, int nDestSize, int nFlags);
bool VekConvertUTF16ToUTF32(const uint16_t* pSrc, uint32_t* pDest, int nDestSize, int nFlags);
bool VekConvertUTF32ToUTF8(const uint32_t* pSrc, char* pDest, int nDestSize, int nFlags);
bool VekConvertUTF32ToUTF16(const uint32_t* pSrc, uint16_t* pDest, int nDestSize, int nFlags);

#include <cstddef>

// Copies pSrc into pDest (nDestSize bytes, the terminator included): whole
// well-formed UTF-8 sequences while they fit, ill-formed bytes left out, so
// the copy never ends inside a sequence. Returns the bytes copied.
size_t VekUtf8CopyCut(char* pDest, size_t nDestSize, const char* pSrc);
// The code points of a well-formed text; -1 when it is ill-formed or null.
long VekUtf8Length(const char* pSrc);
