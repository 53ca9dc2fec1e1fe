// Text helpers: blank-insensitive copy and comparison, word parsing and
// wildcard matching. A blank is a byte whose signed value is at most 32:
// the space, every control character and every byte from 0x80 up.
#pragma once

#include <cstdint>

// A copy of the text in a new[] buffer (delete[] it); null for null or
// when no memory is left.
char* Vek_NewStringCopy(const char* s);

// The value of a hexadecimal digit (either case), or -1.
int VekHexDigitValue(char c);

// True for a byte that counts as a blank.
inline bool VekIsBlank(char c)
{
    return (signed char)c <= 32;
}

// Copies pSrc[0 .. nSrcLen) without its leading and trailing blanks into
// pDest: at most nDestSize - 1 characters, always terminated. A destination
// size of 0 (or less) writes nothing. The copy also stops at a zero byte.
void VekCopyStringIgnoreLeadingAndTrailingBlanks(const char* pSrc, int nSrcLen, char* pDest,
                                                 int nDestSize);

// Compares both texts with leading and trailing blanks removed: byte order,
// or ignoring the case of ASCII letters. NULL on either side compares equal.
int VekCompareStringIgnoreLeadingAndTrailingBlanks(const char* a, const char* b, bool bIgnoreCase);

// Word parsing. nPos is an index into pText that the call advances.
bool VekParseWord(const char* pText, int& nPos, char* pOut, int nOutSize);
int VekParseInt(const char* pText, int& nPos);
unsigned char VekParseUnsignedChar(const char* pText, int& nPos);
bool VekParseBool(const char* pText, int& nPos);
// Red in the lowest byte, green in the next, blue in the third.
uint32_t VekParseRGB(const char* pText, int& nPos);

// "*" any run of characters, "?" exactly one, anything else itself (case-sensitive).
bool Vek_WildCompare(const char* pPattern, const char* pText);
