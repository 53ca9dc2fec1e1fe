/*
 * Looks up texts by key into bounded buffers and scales values by a percentage.
 */
#include "game/town/TextsStandIn.h"

#include <cstring>

CVekInfo g_VekInfo;

static int CopyBounded(char* pBuf, int nSize, const char* pText)
{
    size_t n = std::strlen(pText);
    // Leaves room for the ending zero, so nSize must be at least 1, which VekInfoLoadString checks
    // first.
    if (n > static_cast<size_t>(nSize - 1))
        n = static_cast<size_t>(nSize - 1);
    std::memmove(pBuf, pText, n);
    pBuf[n] = 0;
    return static_cast<int>(n);
}

int VekInfoLoadString(const char* pKey, char* pBuf, int nSize, const char* pDefault)
{
    if (!pBuf || nSize <= 0)
        return 0;
    // Written before the lookup so that a null key still leaves the default in the buffer.
    CopyBounded(pBuf, nSize, pDefault ? pDefault : "");
    if (!pKey)
        return 0;
    const char* pText = g_VekInfo.GetVal("string", "ID", pKey, "val", pDefault, true);
    if (!pText)
    {
        pBuf[0] = 0;
        return 0;
    }
    return CopyBounded(pBuf, nSize, pText);
}

int Utils_GetPercentageInMultiple(int nValue, int nPercent, int nMultiple)
{
    // Returns before the rounding, so 187 at 100 percent with step 10 stays 187, while 250 at 75
    // percent goes from 187.5 to 187 to 180.
    if (nPercent == 100)
        return nValue;
    float f = static_cast<float>(nValue) * static_cast<float>(nPercent) / 100.0f;
    int r = static_cast<int>(f);
    if (nMultiple > 0)
        r = (r / nMultiple) * nMultiple;
    return r;
}
