// The table that maps the 16-bit codes of typed characters to Unicode values.
#pragma once

#include <cstdint>

class CVekRezSource;

// The operating-system version code the translation table is chosen by: 0 here.
int VekGetWindowsVersion();

class CVekTranslateCharsToUniCode
{
public:
    CVekTranslateCharsToUniCode();

    // Reads the item through the resource access and sets the entries it names.
    // False for NULL arguments, an unreadable or an empty item.
    bool LoadTable(CVekRezSource* pRez, const char* pName);
    // The same over bytes in memory; false for NULL or a length of 0 or less.
    bool LoadTableFromBuf(const char* pData, long nLen);

    uint16_t ToUniCode(uint16_t nCode) const { return m_aryTable[nCode]; }
    // The lowest code that maps to the value; 0xFFFF when none does.
    uint16_t FromUniCode(uint16_t nValue) const;

private:
    uint16_t m_aryTable[65536];
};
