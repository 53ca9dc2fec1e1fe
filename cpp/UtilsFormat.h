// Display formatting: numbers with thousands separators, money, clock times,
// linear scaling between ranges and percentages rounded to a multiple.
#pragma once

#include <cstddef>
#include <cstdint>

// Locale (set at start-up from the texts).
extern char g_sThousandsSeparator[64];
extern char g_sCurrencySymbol[64];
extern bool g_bCurrencySymbolAtEnd;

// Values above 999 get the separator (g_sThousandsSeparator when null) every
// three digits from the right; smaller ones, every negative one included, are
// plain "%i". The text is cut to nDestSize - 1 characters. False for a null
// destination or a size of 0.
bool Utils_FormatNumberStringWithCommas(char* pDest, size_t nDestSize, int nValue,
                                        const char* pSeparator);
bool Utils_FormatNumberStringWithCommas64(char* pDest, size_t nDestSize, int64_t nValue,
                                          const char* pSeparator);
// The amount with the global separator, the currency symbol before it (after
// it with g_bCurrencySymbolAtEnd).
bool Utils_FormatMoneyString(char* pDest, size_t nDestSize, int nAmount);
// "%02i:%02i" below an hour, "%i:%02i:%02i" from an hour on.
bool Utils_FormatTimeFromMS(char* pDest, size_t nDestSize, uint32_t dwMs);

template <size_t N>
bool Utils_FormatNumberStringWithCommas(char (&dest)[N], int nValue, const char* pSeparator)
{
    return Utils_FormatNumberStringWithCommas(dest, N, nValue, pSeparator);
}
template <size_t N>
bool Utils_FormatNumberStringWithCommas64(char (&dest)[N], int64_t nValue, const char* pSeparator)
{
    return Utils_FormatNumberStringWithCommas64(dest, N, nValue, pSeparator);
}
template <size_t N>
bool Utils_FormatMoneyString(char (&dest)[N], int nAmount)
{
    return Utils_FormatMoneyString(dest, N, nAmount);
}
template <size_t N>
bool Utils_FormatTimeFromMS(char (&dest)[N], uint32_t dwMs)
{
    return Utils_FormatTimeFromMS(dest, N, dwMs);
}

// Characters of the value's text (absolute value; with the global separator
// when asked).
int Utils_GetNumDigits(int nValue, bool bWithSeparators);

// Outputs may be null.
void Utils_SplitTimeFromMs(uint32_t dwMs, int* pHours, int* pMinutes, int* pSeconds);
void Utils_SplitTimeFromMs(uint32_t dwMs, int* pMinutes, int* pSeconds);
void Utils_SplitTimeFromSeconds(int nSeconds, int* pMinutes, int* pSeconds);

// The value mapped from [inLow, inHigh] onto [outLow, outHigh]: at or below
// inLow gives outLow, then at or above inHigh gives outHigh; between, the
// product is formed first and the division truncates.
int Utils_ScaleToRange(int nInLow, int nInHigh, int nOutLow, int nOutHigh, int nValue);
uint32_t Utils_ScaleToRangeDword(uint32_t nInLow, uint32_t nInHigh, uint32_t nOutLow,
                                 uint32_t nOutHigh, uint32_t nValue);
double Utils_ScaleToRange(double fInLow, double fInHigh, double fOutLow, double fOutHigh,
                          double fValue);
float Utils_ScaleToRangeFloat(float fInLow, float fInHigh, float fOutLow, float fOutHigh,
                              float fValue);
int64_t Utils_ScaleToRange(int64_t nInLow, int64_t nInHigh, int64_t nOutLow, int64_t nOutHigh,
                           int64_t nValue);
// Each of the three colour bytes (0x00BBGGRR) scaled on its own.
uint32_t Utils_ScaleToRangeCOLORREF(uint32_t nInLow, uint32_t nInHigh, uint32_t crOutLow,
                                    uint32_t crOutHigh, uint32_t nValue);

// The rounding rule of every price, rent, tax and duration: percent 100 gives
// the value; otherwise value * percent / 100 in single precision, truncated,
// then truncated to a multiple of nMultiple when it is positive.
int Utils_GetPercentageInMultiple(int nValue, int nPercent, int nMultiple);
