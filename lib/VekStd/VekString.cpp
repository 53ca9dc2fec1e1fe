/*
 * Trims, compares, splits and matches byte texts without changing the input. TrimRange supplies
 * the bounds used by the copy and the comparison. The number, flag and colour readers all take
 * their words from VekParseWord and share the caller's nPos, so successive calls walk along one
 * text and their order decides which field each one gets. A missing word reads as 0 or false.
 */
#include "lib/VekStd/VekString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "lib/VekRandom/VekMath.h"

static inline int AsciiLower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// The trimmed range [*pBegin, *pEnd) of a NUL-terminated text.
static void TrimRange(const char* p, size_t n, const char** pBegin, const char** pEnd)
{
    const char* b = p;
    const char* e = p + n;
    // Trimming the end first bounds the second loop; an all-blank text gives an empty range.
    while (e > b && VekIsBlank(e[-1]))
        --e;
    while (b < e && VekIsBlank(*b))
        ++b;
    *pBegin = b;
    *pEnd = e;
}

void VekCopyStringIgnoreLeadingAndTrailingBlanks(const char* pSrc, int nSrcLen, char* pDest,
                                                 int nDestSize)
{
    if (!pDest || nDestSize <= 0)
        return;
    pDest[0] = 0;
    if (!pSrc || nSrcLen <= 0)
        return;
    const void* pZero = std::memchr(pSrc, 0, (size_t)nSrcLen);
    size_t n = pZero ? (size_t)((const char*)pZero - pSrc) : (size_t)nSrcLen;
    const char *b, *e;
    TrimRange(pSrc, n, &b, &e);
    size_t len = (size_t)(e - b);
    if (len > (size_t)nDestSize - 1)
        len = (size_t)nDestSize - 1;
    std::memcpy(pDest, b, len);
    pDest[len] = 0;
}

int VekCompareStringIgnoreLeadingAndTrailingBlanks(const char* a, const char* b, bool bIgnoreCase)
{
    if (!a || !b)
        return 0;
    const char *ab, *ae, *bb, *be;
    TrimRange(a, std::strlen(a), &ab, &ae);
    TrimRange(b, std::strlen(b), &bb, &be);
    for (;; ++ab, ++bb)
    {
        // A finished side reads as 0, so the shorter text sorts first: "ab" against "abc" gives 0
        // - 99 = -99.
        int ca = ab < ae ? (unsigned char)*ab : 0;
        int cb = bb < be ? (unsigned char)*bb : 0;
        if (bIgnoreCase)
        {
            ca = AsciiLower(ca);
            cb = AsciiLower(cb);
        }
        if (ca != cb)
            return ca - cb;
        if (!ca)
            return 0;
    }
}

bool VekParseWord(const char* pText, int& nPos, char* pOut, int nOutSize)
{
    if (!pText || nPos < 0 || !pOut || nOutSize < 2)
        return false;
    int i = nPos;
    // Bytes from 0x80 up are not skipped here although they end a word below, so one at the start
    // gives an empty word and true.
    while (pText[i] && (signed char)pText[i] <= 32 && (signed char)pText[i] >= 1)
        ++i;
    if (!pText[i])
    {
        nPos = i;
        return false;
    }
    int n = 0;
    while ((signed char)pText[i] > 32 && n < nOutSize - 1)
        pOut[n++] = pText[i++];
    pOut[n] = 0;
    // Step past the character that stopped the word, unless it is the end.
    if (pText[i])
        ++i;
    nPos = i;
    return true;
}

int VekParseInt(const char* pText, int& nPos)
{
    char szWord[64];
    if (!VekParseWord(pText, nPos, szWord, sizeof(szWord)))
        return 0;
    errno = 0;
    long v = std::strtol(szWord, nullptr, 10);
    // Needed where long is wider than int; strtol itself saturates at the limits of long. Text
    // that is no number gives 0.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

unsigned char VekParseUnsignedChar(const char* pText, int& nPos)
{
    return (unsigned char)CVekMath::Clamp(VekParseInt(pText, nPos), 0, 255);
}

bool VekParseBool(const char* pText, int& nPos)
{
    char szWord[5];
    if (!VekParseWord(pText, nPos, szWord, sizeof(szWord)))
        return false;
    const char* t = "true";
    // The terminator is compared too, and a shorter word stops the loop at its own: "tru" fails at
    // index 3.
    for (int i = 0; i < 5; ++i)
        if (AsciiLower((unsigned char)szWord[i]) != t[i])
            return false;
    return true;
}

uint32_t VekParseRGB(const char* pText, int& nPos)
{
    // Separate statements fix the reading order. Masking keeps the low byte, so 300 becomes 44;
    // "255 128 0" gives 0x80FF.
    uint32_t r = (uint32_t)VekParseInt(pText, nPos) & 0xFF;
    uint32_t g = (uint32_t)VekParseInt(pText, nPos) & 0xFF;
    uint32_t b = (uint32_t)VekParseInt(pText, nPos) & 0xFF;
    return r | (g << 8) | (b << 16);
}

bool Vek_WildCompare(const char* pPattern, const char* pText)
{
    if (!pPattern || !pText)
        return false;
    const char* p = pPattern;
    const char* t = pText;
    while (*t && *p != '*')
    {
        if (*p != '?' && *p != *t)
            return false;
        ++p;
        ++t;
    }
    const char* pMark = nullptr;
    const char* tMark = nullptr;
    while (*t)
    {
        if (*p == '*')
        {
            if (!*++p)
                return true;
            pMark = p;
            tMark = t + 1;
        }
        else if (*p == '?' || *p == *t)
        {
            ++p;
            ++t;
        }
        else
        {
            if (!pMark)
                return false;
            // Only the latest star is retried, one character further on: "*ab" against "aab" fails
            // at index 1, then restarts there and matches.
            p = pMark;
            t = tMark++;
        }
    }
    // Left-over stars match an empty run, so "a*" accepts "a".
    while (*p == '*')
        ++p;
    return !*p;
}

char* Vek_NewStringCopy(const char* s)
{
    if (!s)
        return nullptr;
    size_t n = std::strlen(s);
    char* p = new (std::nothrow) char[n + 1];
    if (p)
        std::memcpy(p, s, n + 1);
    return p;
}

int VekHexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
