/*
 * Turns numbers, money amounts and durations into display text and maps values from one range to
 * another. The int form of the number formatter hands over to the 64-bit form, which prints the
 * digits and leaves the grouping to Group. Money text is the grouped number joined to the currency
 * symbol. The separator and symbol are globals read at call time, so a change affects only text
 * made afterwards. The scaling functions forward to CVekMath unchanged.
 */
#include "cpp/UtilsFormat.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "cpp/UtilsText.h"
#include "lib/VekRandom/VekMath.h"

char g_sThousandsSeparator[64] = ",";
char g_sCurrencySymbol[64] = "$";
bool g_bCurrencySymbolAtEnd = false;

namespace
{

// Digits grouped in threes from the right with the separator between groups.
// The separator is kept as given, however long.
bool Group(char* pDest, size_t nDestSize, const char* pDigits, const char* pSeparator)
{
    if (!pSeparator)
        pSeparator = g_sThousandsSeparator;
    size_t nDigits = std::strlen(pDigits);
    size_t nSep = std::strlen(pSeparator);
    size_t nPos = 0;
    auto put = [&](const char* p, size_t n)
    {
        // Stopping at nDestSize - 1 leaves room for the final zero. The size must be at least 1,
        // which the caller has checked.
        for (size_t i = 0; i < n && nPos + 1 < nDestSize; ++i)
            pDest[nPos++] = p[i];
    };
    for (size_t i = 0; i < nDigits; ++i)
    {
        // A separator goes in when the digits left are a multiple of three. "1234567" has six left
        // at i = 1 and three left at i = 4, giving 1,234,567. Without i > 0, "123456" would start
        // with a separator.
        if (i > 0 && (nDigits - i) % 3 == 0)
            put(pSeparator, nSep);
        put(pDigits + i, 1);
    }
    pDest[nPos] = 0;
    return true;
}

} // namespace

bool Utils_FormatNumberStringWithCommas(char* pDest, size_t nDestSize, int nValue,
                                        const char* pSeparator)
{
    return Utils_FormatNumberStringWithCommas64(pDest, nDestSize, nValue, pSeparator);
}

bool Utils_FormatNumberStringWithCommas64(char* pDest, size_t nDestSize, int64_t nValue,
                                          const char* pSeparator)
{
    if (!pDest || nDestSize == 0)
        return false;
    char szDigits[32];
    std::snprintf(szDigits, sizeof(szDigits), "%lld", (long long)nValue);
    // Group counts every character as a digit, so a minus sign must not reach it: "-123456" would
    // come out as "-,123,456".
    if (nValue <= 999)
    {
        Vek_StrCopy(pDest, nDestSize, szDigits);
        return true;
    }
    return Group(pDest, nDestSize, szDigits, pSeparator);
}

bool Utils_FormatMoneyString(char* pDest, size_t nDestSize, int nAmount)
{
    if (!pDest || nDestSize == 0)
        return false;
    char szNumber[256] = "";
    Utils_FormatNumberStringWithCommas(szNumber, sizeof(szNumber), nAmount, g_sThousandsSeparator);
    if (g_bCurrencySymbolAtEnd)
        std::snprintf(pDest, nDestSize, "%s%s", szNumber, g_sCurrencySymbol);
    else
        std::snprintf(pDest, nDestSize, "%s%s", g_sCurrencySymbol, szNumber);
    return true;
}

bool Utils_FormatTimeFromMS(char* pDest, size_t nDestSize, uint32_t dwMs)
{
    if (!pDest || nDestSize == 0)
        return false;
    int nMinutes = 0;
    int nSeconds = 0;
    // This overload gives total minutes, not wrapped at the hour, so the hours are split off
    // below. 3725000 ms gives 62 minutes and 5 seconds, shown as "1:02:05".
    Utils_SplitTimeFromMs(dwMs, &nMinutes, &nSeconds);
    if (nMinutes > 59)
    {
        int nHours = nMinutes / 60;
        nMinutes %= 60;
        std::snprintf(pDest, nDestSize, "%i:%02i:%02i", nHours, nMinutes, nSeconds);
    }
    else
    {
        std::snprintf(pDest, nDestSize, "%02i:%02i", nMinutes, nSeconds);
    }
    return true;
}

int Utils_GetNumDigits(int nValue, bool bWithSeparators)
{
    // Widened to 64 bits before the negation, because -INT_MIN does not fit an int.
    int64_t nAbs = nValue < 0 ? -(int64_t)nValue : nValue;
    char szText[256];
    if (bWithSeparators)
        Utils_FormatNumberStringWithCommas64(szText, sizeof(szText), nAbs, g_sThousandsSeparator);
    else
        std::snprintf(szText, sizeof(szText), "%lld", (long long)nAbs);
    return (int)std::strlen(szText);
}

void Utils_SplitTimeFromMs(uint32_t dwMs, int* pHours, int* pMinutes, int* pSeconds)
{
    uint32_t dwSeconds = dwMs / 1000;
    int nHours = (int)(dwSeconds / 3600);
    if (pHours)
        *pHours = nHours;
    // Minutes within the hour: 3725 seconds are 62 whole minutes, less 1 * 60, which leaves 2.
    if (pMinutes)
        *pMinutes = (int)(dwSeconds / 60) - nHours * 60;
    if (pSeconds)
        *pSeconds = (int)(dwSeconds - (dwSeconds / 60) * 60);
}

void Utils_SplitTimeFromMs(uint32_t dwMs, int* pMinutes, int* pSeconds)
{
    uint32_t dwSeconds = dwMs / 1000;
    if (pMinutes)
        *pMinutes = (int)(dwSeconds / 60);
    if (pSeconds)
        *pSeconds = (int)(dwSeconds % 60);
}

void Utils_SplitTimeFromSeconds(int nSeconds, int* pMinutes, int* pSeconds)
{
    if (pMinutes)
        *pMinutes = nSeconds / 60;
    if (pSeconds)
        *pSeconds = nSeconds % 60;
}

int Utils_ScaleToRange(int nInLow, int nInHigh, int nOutLow, int nOutHigh, int nValue)
{
    return CVekMath::ScaleToRangeInt(nInLow, nInHigh, nOutLow, nOutHigh, nValue);
}

uint32_t Utils_ScaleToRangeDword(uint32_t nInLow, uint32_t nInHigh, uint32_t nOutLow,
                                 uint32_t nOutHigh, uint32_t nValue)
{
    return CVekMath::ScaleToRangeDWORD(nInLow, nInHigh, nOutLow, nOutHigh, nValue);
}

double Utils_ScaleToRange(double fInLow, double fInHigh, double fOutLow, double fOutHigh,
                          double fValue)
{
    return CVekMath::ScaleToRangeDouble(fInLow, fInHigh, fOutLow, fOutHigh, fValue);
}

float Utils_ScaleToRangeFloat(float fInLow, float fInHigh, float fOutLow, float fOutHigh,
                              float fValue)
{
    return CVekMath::ScaleToRangeFloat(fInLow, fInHigh, fOutLow, fOutHigh, fValue);
}

int64_t Utils_ScaleToRange(int64_t nInLow, int64_t nInHigh, int64_t nOutLow, int64_t nOutHigh,
                           int64_t nValue)
{
    return CVekMath::ScaleToRangeInt64(nInLow, nInHigh, nOutLow, nOutHigh, nValue);
}

uint32_t Utils_ScaleToRangeCOLORREF(uint32_t nInLow, uint32_t nInHigh, uint32_t crOutLow,
                                    uint32_t crOutHigh, uint32_t nValue)
{
    return CVekMath::ScaleToRangeCOLORREF(nInLow, nInHigh, crOutLow, crOutHigh, nValue);
}

int Utils_GetPercentageInMultiple(int nValue, int nPercent, int nMultiple)
{
    // This exit also skips the rounding: 1234 at 100 percent stays 1234 even with a multiple of
    // 10.
    if (nPercent == 100)
        return nValue;
    // 1234 at 15 percent is 185.1, cut to 185, and with a multiple of 10 becomes 180. A float
    // holds 24 significant bits, so large products are already rounded here.
    float f = (float)nValue * (float)nPercent;
    f = f / 100.0f;
    // Converting an out-of-range float to int is undefined in C++, so f is tested first. Both
    // bounds are powers of two, which a float holds exactly, unlike INT_MAX.
    int r;
    // Beyond the int range the result is held at its end.
    if (!(f > -2147483648.0f))
        r = INT_MIN;
    else if (!(f < 2147483648.0f))
        r = INT_MAX;
    else
        r = (int)f;
    if (nMultiple > 0)
        r = (r / nMultiple) * nMultiple;
    return r;
}
