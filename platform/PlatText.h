// Single-byte Mac Roman text: the character set of the Mac's key events and
// file names.
#pragma once

#include <cstdint>

namespace plat
{

// The Unicode code point of a Mac Roman byte.
uint32_t MacRomanToUnicode(unsigned char c);

// The Mac Roman byte of a code point; false when Mac Roman has none.
bool UnicodeToMacRoman(uint32_t cp, unsigned char* out);

// Decodes the first character of a UTF-8 text. Returns its length in bytes,
// 0 for an empty or ill-formed text.
int DecodeUtf8(const char* text, uint32_t* cp);

} // namespace plat
