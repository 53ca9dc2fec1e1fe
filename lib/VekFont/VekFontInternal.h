// Helpers shared by the font's source files.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vekfont
{

// Largest character size accepted, 1/64 point (4096 pixels): bounds the
// coverage bitmaps a size from data can ask for.
const int kMaxSize64 = 4096 * 64;

// Pixel positions are kept where 64 times them fits an int.
const int kMaxPixel = 1 << 24;

inline int ClampPixel(int v)
{
    return std::min(std::max(v, -kMaxPixel), kMaxPixel);
}

// pen += delta, held inside the int range (spacing and kerning come from data).
inline void AddToPen(int& pen, long long delta)
{
    long long v = (long long)pen + delta;
    pen = (int)std::min<long long>(std::max<long long>(v, INT_MIN / 2), INT_MAX / 2);
}

inline bool IsControl(uint32_t ch)
{
    return ch >= 1 && ch <= 31;
}

// Row j of a bitmap, top row first, whichever way its pitch runs.
inline const unsigned char* BitmapRow(const FT_Bitmap& bm, int j)
{
    if (bm.pitch >= 0)
        return bm.buffer + (size_t)j * (size_t)bm.pitch;
    return bm.buffer + (size_t)(bm.rows - 1 - (unsigned)j) * (size_t)(-bm.pitch);
}

// The glyph of a character. A symbol font (its character map the symbol one)
// holds the byte codes 0x20 to 0xFF at 0xF020 to 0xF0FF.
inline FT_UInt CharIndex(FT_Face face, uint32_t ch)
{
    FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (!glyph && ch < 0x100 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        glyph = FT_Get_Char_Index(face, 0xF000 + ch);
    return glyph;
}

// The library the faces are opened with (null when FreeType cannot start).
FT_Library FaceLibrary();

// Sets the character size at 72 dpi with no transform (a bitmap face: its
// nearest strike); false when refused.
bool SetSize(FT_Face face, int sizeX, int sizeY);

// The most frequent value, ties to the one seen first; 0 for no values.
int MostCommon(const int* values, int count);

} // namespace vekfont
