/*
 * Small helpers that pack and unpack numbers, turn arrays into text and back, and handle clicks,
 * rectangles, strings and timing. The packing and array functions come in pairs, and each reader
 * depends on the exact layout its writer produces. Ignored clicks and the timed section each keep
 * one global tick value, so a new start replaces the one before.
 */
#include "cpp/UtilsValues.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MacUtils/Win32/Win32.h"

DWORD g_dwIgnoreClickTime = 0;
DWORD g_dwTimedSectionStart = 0;

namespace
{

const uint32_t kBMask = 0x7FFF8000u; // bits 15 to 30

// Limits a value to 15 bits plus a sign, the same range on both sides.
int Clamp15(int n)
{
    return n < -32767 ? -32767 : (n > 32767 ? 32767 : n);
}

} // namespace

// Puts a in bits 0 to 14 with its sign in bit 31, and b in bits 15 to 29 with its sign in bit 30.
// For example 3 and 2 give 3 + 2 * 32768 = 65539. Values beyond 32767 either way are clamped
// first, so they do not come back unchanged.
int Utils_CombineInts(int a, int b)
{
    a = Clamp15(a);
    b = Clamp15(b);
    // Swapping 0 and -1 for a negative a makes a word with b = 0 equal to plain a: for -5 and 0
    // the upper bits are all ones and the word is -5.
    if (a < 0)
        b = b == 0 ? -1 : (b == -1 ? 0 : b);
    uint32_t w = (uint32_t)a & 0x7FFFu;
    if (a < 0)
        w |= 0x80000000u;
    w |= ((uint32_t)b & 0x7FFFu) << 15;
    if (b < 0)
        w |= 0x40000000u;
    return (int)w;
}

void Utils_UnCombineInts(int nWord, int* pA, int* pB)
{
    uint32_t w = (uint32_t)nWord;
    // The word's sign fills bits 15 to 30, which replaces b's bits by the sign extension of a.
    int a = (int)(nWord < 0 ? (w | kBMask) : (w & ~kBMask));
    uint32_t ub = ((w & 0x40000000u) << 1) | ((w >> 15) & 0x7FFFu);
    if (w & 0x40000000u)
        ub |= kBMask;
    int b = (int)ub;
    // Undoes the swap made in packing; it has to look at the decoded a, whose sign decided it.
    if (a < 0)
        b = b == 0 ? -1 : (b == -1 ? 0 : b);
    if (pA)
        *pA = a;
    if (pB)
        *pB = b;
}

// The buffer must hold nCount + 1 characters. Null flags give the empty text.
char* Utils_FillStringWithBoolArray(char* pText, const bool* pFlags, int nCount)
{
    if (!pText)
        return nullptr;
    int i = 0;
    for (; pFlags && i < nCount; ++i)
        pText[i] = pFlags[i] ? '1' : '0';
    pText[i] = 0;
    return pText;
}

int Utils_FillArrayWithBoolString(const char* pText, bool* pFlags, int nCount)
{
    if (!pText || !pFlags)
        return 0;
    bool bEnded = false;
    for (int i = 0; i < nCount; ++i)
    {
        // Once the terminator is met nothing further is read, and the remaining flags become
        // false: "1x0" into five flags gives true, true, false, false, false.
        bEnded = bEnded || !pText[i];
        pFlags[i] = !bEnded && pText[i] != '0';
    }
    return nCount;
}

char* Utils_FillStringWithIntArray(char* pText, const int* pNumbers, int nCount, int nWidth)
{
    if (!pText)
        return nullptr;
    pText[0] = 0;
    // As "%0<width>i" gives it, written directly: a profile holds hundreds of
    // fields.
    const int nPad = nWidth < 0 ? 0 : std::min(nWidth, 31);
    char* p = pText;
    for (int i = 0; pNumbers && i < nCount; ++i)
    {
        // Widened before negation, since the lowest int has no positive counterpart in an int.
        long long v = pNumbers[i];
        const bool bNeg = v < 0;
        if (bNeg)
            v = -v;
        char szDigits[24];
        int nDigits = 0;
        do
        {
            szDigits[nDigits++] = (char)('0' + v % 10);
            v /= 10;
        } while (v);
        if (bNeg)
            *p++ = '-';
        // The sign counts towards the width, so -7 at width 4 becomes "-007". Longer numbers are
        // not cut, so each must fit the width if Utils_FillArrayWithIntString is to find the later
        // fields.
        for (int k = nDigits + (bNeg ? 1 : 0); k < nPad; ++k)
            *p++ = '0';
        while (nDigits)
            *p++ = szDigits[--nDigits];
    }
    *p = 0;
    return pText;
}

int Utils_FillArrayWithIntString(const char* pText, int* pNumbers, int nCount, int nWidth)
{
    if (!pText || !pNumbers)
        return 0;
    if (nWidth < 1)
        nWidth = 1;
    // 31 characters and the terminator just fill szField.
    if (nWidth > 31)
        nWidth = 31;
    size_t nLen = std::strlen(pText);
    for (int i = 0; i < nCount; ++i)
    {
        size_t nStart = (size_t)i * (size_t)nWidth;
        // Stays empty for a field past the end of the text, which atoi reads as 0. "0012-007" at
        // width 4 into three numbers gives 12, -7 and 0.
        char szField[32] = "";
        if (nStart < nLen)
        {
            size_t n = std::min((size_t)nWidth, nLen - nStart);
            std::memcpy(szField, pText + nStart, n);
            szField[n] = 0;
        }
        pNumbers[i] = std::atoi(szField);
    }
    return nCount;
}

bool Utils_GetVersionNumbersFromString(const char* pText, int* pMajor, int* pMinor)
{
    if (!pText || !pMajor || !pMinor)
        return false;
    size_t n = std::strlen(pText);
    if (n <= 2)
        return false;
    // One leading character that is not a digit is dropped, and what remains must still be longer
    // than 2: "v5.3" passes, "v5." does not.
    if (!std::isdigit((unsigned char)pText[0]))
    {
        if (n <= 3)
            return false;
        ++pText;
        --n;
    }
    *pMajor = std::atoi(pText);
    // Skips one or two digits of the major number and the separator: "5.12" gives 5 and 12, "12.3"
    // gives 12 and 3.
    size_t nSkip = *pMajor > 9 ? 3 : 2;
    *pMinor = nSkip < n ? std::atoi(pText + nSkip) : 0;
    return true;
}

bool Utils_IsValidEmail(const char* pText)
{
    if (!pText || std::strlen(pText) <= 5)
        return false;
    return std::strchr(pText, '@') && std::strchr(pText, '.') && !std::strchr(pText, ',') &&
           !std::strchr(pText, ' ');
}

// Replaces the earlier deadline even when the new one is sooner.
DWORD Utils_AddIgnoreClickTime(DWORD dwMs)
{
    g_dwIgnoreClickTime = GetTickCount() + dwMs;
    return g_dwIgnoreClickTime;
}

bool Utils_IsIgnoringClicks()
{
    // Not before now, compared by unsigned difference.
    return (int32_t)(g_dwIgnoreClickTime - GetTickCount()) >= 0;
}

void Utils_MakeRect(RECT& rect, int x, int y, int nHalfWidth, int nHalfHeight)
{
    rect.left = x - nHalfWidth;
    rect.top = y - nHalfHeight;
    rect.right = x + nHalfWidth;
    rect.bottom = y + nHalfHeight;
}

bool Utils_IsPointInRect(int x, int y, const RECT& rect)
{
    // Right and bottom edges count as inside, so a rectangle made with a half width of 10 accepts
    // 21 columns.
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

int Utils_Minimum(int a, int b, int c)
{
    return std::min(a, std::min(b, c));
}

bool Utils_AlphabetizeString(const char* pText, char* pOut)
{
    if (!pText || !pText[0] || !pOut)
        return false;
    size_t n = std::strlen(pText);
    // memmove lets pOut be pText itself; it needs room for the terminator too.
    std::memmove(pOut, pText, n + 1);
    // Orders by signed byte value: bytes above 127 come first, and capitals come before small
    // letters.
    std::sort(pOut, pOut + n, [](char x, char y) { return (signed char)x < (signed char)y; });
    return true;
}

int Utils_LevenshteinDistance(const char* a, const char* b)
{
    if (!a || !b || !a[0] || !b[0])
        return -1;
    size_t la = std::strlen(a), lb = std::strlen(b);
    // Bounds the table: two texts of 255 letters need 256 * 256 = 65536 cells and still pass.
    if ((la + 1) * (lb + 1) > 65536)
        return -1;
    // Cell (i, j) holds the fewest edits that turn the first i letters of a into the first j of b,
    // so the last cell is the answer.
    std::vector<int> d((la + 1) * (lb + 1));
    auto at = [&](size_t i, size_t j) -> int& { return d[i * (lb + 1) + j]; };
    for (size_t i = 0; i <= la; ++i)
        at(i, 0) = (int)i;
    for (size_t j = 0; j <= lb; ++j)
        at(0, j) = (int)j;
    for (size_t i = 1; i <= la; ++i)
        for (size_t j = 1; j <= lb; ++j)
            at(i, j) = Utils_Minimum(at(i - 1, j) + 1, at(i, j - 1) + 1,
                                     at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1));
    return at(la, lb);
}

int Utils_CalcLettersPerMinute(int nLetters, DWORD dwMs)
{
    // Also keeps the division below away from zero.
    if (dwMs < 1000)
        return 0;
    float fSeconds = (float)dwMs / 1000.0f;
    // The 5 is added to the rate before the fraction is cut: 60 letters in 30000 ms give 120 + 5 =
    // 125.
    return (int)((float)nLetters / fSeconds * 60.0f + 5.0f);
}

void Utils_StartTimedSection()
{
    g_dwTimedSectionStart = GetTickCount();
}

DWORD Utils_StopTimedSection()
{
    // Does not end the section, so it can be read repeatedly; unsigned subtraction stays right
    // across a wrap of the tick count.
    return GetTickCount() - g_dwTimedSectionStart;
}

DWORD Utils_StopTimedSectionTrace(const char* pText)
{
    return Utils_StopTimedSection();
}

bool Utils_HeapDump(bool bFlag)
{
    return bFlag;
}

int Utils_HeapSize(bool bFlag, const char* pText)
{
    return 0;
}
