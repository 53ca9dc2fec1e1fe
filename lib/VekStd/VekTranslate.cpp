/*
 * Keeps a table from 16-bit codes to 16-bit values, filled from text. The constructor sets up the
 * identity, LoadTable fetches the text and hands it to LoadTableFromBuf, and that overwrites just
 * the codes it finds entries for, so repeated loads add to each other. FromUniCode searches the
 * same table from value to code.
 */
#include "lib/VekStd/VekTranslate.h"

#include <cstdlib>

#include "lib/VekStd/VekRezSource.h"

int VekGetWindowsVersion()
{
    return 0;
}

CVekTranslateCharsToUniCode::CVekTranslateCharsToUniCode()
{
    for (uint32_t i = 0; i < 65536; ++i)
        m_aryTable[i] = (uint16_t)i;
}

bool CVekTranslateCharsToUniCode::LoadTable(CVekRezSource* pRez, const char* pName)
{
    if (!pRez || !pName)
        return false;
    void* pData = nullptr;
    long nSize = -1;
    if (!pRez->Get(pName, &pData, &nSize, nullptr, nullptr) || !pData || nSize <= 0)
    {
        // Get may have handed out a buffer even when the result is unusable; free accepts null.
        std::free(pData);
        return false;
    }
    bool bOk = LoadTableFromBuf(static_cast<const char*>(pData), nSize);
    std::free(pData);
    return bOk;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return c - 'a' + 10;
}

// Entry shape: "0x" four hex digits "," "0x" four hex digits.
static bool FitsShape(int nPos, char c)
{
    switch (nPos)
    {
    case 0:
    case 7: return c == '0';
    case 1:
    case 8: return c == 'x';
    case 6: return c == ',';
    default: return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    }
}

bool CVekTranslateCharsToUniCode::LoadTableFromBuf(const char* pData, long nLen)
{
    if (!pData || nLen <= 0)
        return false;
    char aEntry[13];
    int nPos = 0;
    bool bDone = false;
    for (long i = 0; i < nLen; ++i)
    {
        char c = pData[i];
        if (c == ' ' || c == '\t')
            continue;
        if (c == '\r' || c == '\n')
        {
            // A line end drops a partial entry; bDone lets only the first entry of a line count.
            nPos = 0;
            bDone = false;
            continue;
        }
        if (bDone)
            continue;
        if (c >= 'A' && c <= 'Z')
            c = (char)(c + ('a' - 'A'));
        if (!FitsShape(nPos, c))
            continue;
        aEntry[nPos++] = c;
        if (nPos == 13)
        {
            uint32_t nCode = 0, nValue = 0;
            for (int k = 2; k <= 5; ++k)
                nCode = nCode * 16 + (uint32_t)HexDigit(aEntry[k]);
            for (int k = 9; k <= 12; ++k)
                nValue = nValue * 16 + (uint32_t)HexDigit(aEntry[k]);
            // Four hex digits reach at most 65535, the last index. "0x0041,0x0391" stores 0x0391
            // at 0x0041.
            m_aryTable[nCode] = (uint16_t)nValue;
            nPos = 0;
            bDone = true;
        }
    }
    return true;
}

uint16_t CVekTranslateCharsToUniCode::FromUniCode(uint16_t nValue) const
{
    // When several codes share a value, the lowest is returned; no match gives 0xFFFF, which is
    // also the last code of the table.
    for (uint32_t i = 0; i < 65536; ++i)
        if (m_aryTable[i] == nValue)
            return (uint16_t)i;
    return 0xFFFF;
}
