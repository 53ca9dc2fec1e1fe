// Pixel conversions from decoded rows of another depth into a surface.
#include <cstring>

#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/DirectSurfBlendRows.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "platform/PlatMemory.h"

namespace
{

// Locks the surface (its system-memory copy when active) for a conversion and
// walks the rows in the order the source gives them.
class ConvertPass
{
public:
    // The constructor takes the lock and the destructor releases it, so a pass must live as long
    // as row pointers from Row() are in use. The copy flag is stored once so that the release goes
    // to the same memory that was locked, the system-memory copy or the surface itself.
    ConvertPass(CDirectSurf* s, bool copy) : m_pSurf(s), m_bCopy(copy)
    {
        m_pBits = copy ? s->SysMemCopy_LockBytes(nullptr) : s->LockBytes(nullptr);
        // The range runs from the start of the locked bits to the end of the last row: the offset
        // of row height - 1 plus GetMemWidth(). The height test keeps GetLineIndex from being
        // asked for row -1 on an empty surface.
        if (m_pBits && s->GetHeight() > 0)
            plat::PrefaultPages(m_pBits, (size_t)s->GetLineIndex(s->GetHeight() - 1) +
                                             (size_t)s->GetMemWidth());
    }
    ~ConvertPass()
    {
        // A lock that failed left nothing to release, and nothing was written that would have to
        // reach video memory.
        if (!m_pBits)
            return;
        if (m_bCopy)
        {
            // The copy is unlocked first and then sent to video memory; without the second call
            // the converted pixels would stay in the copy alone.
            m_pSurf->SysMemCopy_Unlock();
            m_pSurf->BltSysMemCopyToVid(nullptr);
        }
        else
        {
            m_pSurf->Unlock();
        }
    }
    bool Ok() const { return m_pBits != nullptr; }
    unsigned char* Row(int i, int order) const
    {
        // Source row i goes to the mirrored row for order 2. With a height of 480, source row 0
        // lands in row 479 and source row 479 in row 0; for other orders the row number is
        // unchanged.
        int h = m_pSurf->GetHeight();
        int row = order == 2 ? h - 1 - i : i;
        return m_pBits + m_pSurf->GetLineIndex(row);
    }

private:
    CDirectSurf* m_pSurf;
    bool m_bCopy;
    unsigned char* m_pBits;
};

inline long SourcePitch(CDirectSurf* s, int bytesPerPixel)
{
    // A source pitch of 0 on the surface means tightly packed rows, with no padding between them:
    // a 24-bit source 101 pixels wide then advances 303 bytes per row. Sources with padded rows
    // need the copy pitch set before the conversion.
    return s->GetCopySrcPitch() ? s->GetCopySrcPitch() : (long)s->GetWidth() * bytesPerPixel;
}

inline unsigned short ReadWord(const unsigned char* p)
{
    // Builds the word from single bytes, low byte first, so the source needs no 2-byte alignment
    // and the host's byte order doesn't matter. Bytes 0x34, 0x12 give 0x1234.
    return (unsigned short)(p[0] | p[1] << 8);
}

inline void WriteWord(unsigned char* p, unsigned short w)
{
    // Mirror of ReadWord: low byte first, at any alignment.
    p[0] = (unsigned char)w;
    p[1] = (unsigned char)(w >> 8);
}

// Red, green, blue of a 24-bit source pixel: bottom-up rows hold blue, green, red.
inline void Read24(const unsigned char* s, int order, unsigned char* r, unsigned char* g,
                   unsigned char* b)
{
    if (order == 2)
    {
        *b = s[0];
        *g = s[1];
        *r = s[2];
    }
    else
    {
        *r = s[0];
        *g = s[1];
        *b = s[2];
    }
}

// Converts every row of `data` (bytesPerPixel wide when the surface gives no
// source pitch) with rowFn(dest, src, width) into the locked surface.
template <class RowFn>
int ConvertRows(CDirectSurf* surf, const unsigned char* data, int bytesPerPixel, int order,
                RowFn rowFn)
{
    // Whether the system-memory copy is active is asked once, here. The pass is released when the
    // function returns, so callers must not lock the surface around a conversion themselves
    // expecting the rows to be visible earlier.
    ConvertPass pass(surf, surf->IsSysMemCopyActive());
    if (!pass.Ok())
        return 0;
    long pitch = SourcePitch(surf, bytesPerPixel);
    // The source is read strictly forwards in steps of pitch; the bottom-up order is applied to
    // the destination row alone. The width passed on is the surface's, so the source must supply
    // at least that many pixels per row and GetHeight() rows.
    for (int i = 0, h = surf->GetHeight(), w = surf->GetWidth(); i < h; ++i)
        rowFn(pass.Row(i, order), data + (long)i * pitch, w);
    // The result says that the lock succeeded and the rows were converted. The copy to video
    // memory happens afterwards, in the destructor of pass, and its outcome isn't part of this
    // value.
    return 1;
}

} // namespace

int CDirectSurf::ConvertCopyPixels(unsigned char* data, int srcDepth, PALETTEENTRY* palette,
                                   int order)
{
    // Dispatches on destination depth first, then source depth. Pairs without a case, among them
    // equal depths and 16 to 32, fall out of the switch and return 0 with the surface untouched.
    switch (m_nDepth)
    {
    case 8:
        if (srcDepth == 16)
            return ConvertCopyPixels16To8(data, palette, order);
        if (srcDepth == 24)
            return ConvertCopyPixels24To8(data, palette, order);
        break;
    case 16:
        if (srcDepth == 8)
            return ConvertCopyPixels8To16(data, palette, order);
        if (srcDepth == 24)
            return ConvertCopyPixels24To16(data, order);
        break;
    case 24:
        if (srcDepth == 8)
            return ConvertCopyPixels8To24(data, palette, order);
        if (srcDepth == 16)
            return ConvertCopyPixels16To24(data, order);
        break;
    case 32:
        if (srcDepth == 8)
            return ConvertCopyPixels8To32(data, palette, order);
        if (srcDepth == 24)
            return ConvertCopyPixels24To32(data, order);
        break;
    }
    return 0;
}

int CDirectSurf::ConvertCopyPixels16To8(unsigned char* data, PALETTEENTRY* palette, int order)
{
    // The palette here is the destination's: it is searched for a match to each colour, so it is
    // as necessary as the pixel data.
    if (!data || !palette)
        return 0;
    // Order affects just the row direction for 16-bit sources, as the colour is unpacked from a
    // whole word; that is why the lambda doesn't capture it.
    return ConvertRows(this, data, 2, order,
                       [palette](unsigned char* d, const unsigned char* s, int w)
                       {
                           for (int x = 0; x < w; ++x)
                           {
                               unsigned char r, g, b;
                               WordToRgb(ReadWord(s + x * 2), &r, &g, &b);
                               // The stored byte is a palette index, not a colour. The search is
                               // made anew for every pixel, with no caching of repeated colours.
                               d[x] = (unsigned char)GetNearestColor(palette, r, g, b);
                           }
                       });
}

int CDirectSurf::ConvertCopyPixels24To8(unsigned char* data, PALETTEENTRY* palette, int order)
{
    if (!data || !palette)
        return 0;
    // The lambda needs order in addition to ConvertRows, because order 2 both flips the rows and
    // swaps red and blue within each pixel.
    return ConvertRows(this, data, 3, order,
                       [palette, order](unsigned char* d, const unsigned char* s, int w)
                       {
                           for (int x = 0; x < w; ++x, s += 3)
                           {
                               unsigned char r, g, b;
                               Read24(s, order, &r, &g, &b);
                               d[x] = (unsigned char)GetNearestColor(palette, r, g, b);
                           }
                       });
}

int CDirectSurf::ConvertCopyPixels8To16(unsigned char* data, PALETTEENTRY* palette, int order)
{
    if (!data || !palette)
        return 0;
    // Static storage lets the lambda below read the table without capturing it. The table is
    // refilled on each call, so a changed palette takes effect.
    static unsigned short promote[256];
    // Converts the palette up front, so a pixel costs one lookup. All 256 entries are read
    // whatever indices the picture uses, so the caller's palette must have that many.
    for (int i = 0; i < 256; ++i)
        promote[i] = RgbToWord(palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
    return ConvertRows(this, data, 1, order,
                       [](unsigned char* d, const unsigned char* s, int w)
                       {
                           for (int x = 0; x < w; ++x)
                               WriteWord(d + x * 2, promote[s[x]]);
                       });
}

int CDirectSurf::ConvertCopyPixels24To16(unsigned char* data, int order)
{
    if (!data)
        return 0;
    // No palette is involved: both sides hold direct colour, and RgbToWord packs the three bytes
    // into the surface's 16-bit form.
    return ConvertRows(this, data, 3, order,
                       [order](unsigned char* d, const unsigned char* s, int w)
                       {
                           for (int x = 0; x < w; ++x, s += 3)
                           {
                               unsigned char r, g, b;
                               Read24(s, order, &r, &g, &b);
                               WriteWord(d + x * 2, RgbToWord(r, g, b));
                           }
                       });
}

int CDirectSurf::ConvertCopyPixels8To24(unsigned char* data, PALETTEENTRY* palette, int order)
{
    if (!data || !palette)
        return 0;
    return ConvertRows(this, data, 1, order,
                       [palette](unsigned char* d, const unsigned char* s, int w)
                       {
                           for (int x = 0; x < w; ++x, d += 3)
                           {
                               // The source byte indexes the palette directly, so the palette must
                               // cover the highest index present in the picture.
                               const PALETTEENTRY& e = palette[s[x]];
                               // 24-bit surfaces store blue first, the opposite of the 32-bit
                               // layout in ConvertCopyPixels8To32. An entry of red 10, green 20,
                               // blue 30 is written as 30, 20, 10.
                               d[0] = e.peBlue;
                               d[1] = e.peGreen;
                               d[2] = e.peRed;
                           }
                       });
}

int CDirectSurf::ConvertCopyPixels16To24(unsigned char* data, int order)
{
    if (!data)
        return 0;
    return ConvertRows(this, data, 2, order,
                       [](unsigned char* d, const unsigned char* s, int w)
                       {
                           for (int x = 0; x < w; ++x, d += 3)
                           {
                               unsigned char r, g, b;
                               WordToRgb(ReadWord(s + x * 2), &r, &g, &b);
                               // Same blue, green, red layout as in ConvertCopyPixels8To24,
                               // whatever order the source rows came in.
                               d[0] = b;
                               d[1] = g;
                               d[2] = r;
                           }
                       });
}

int CDirectSurf::ConvertCopyPixels8To32(unsigned char* data, PALETTEENTRY* palette, int order)
{
    if (!data || !palette)
        return 0;
    return ConvertRows(this, data, 1, order,
                       [palette](unsigned char* d, const unsigned char* s, int w)
                       {
                           for (int x = 0; x < w; ++x, d += 4)
                           {
                               const PALETTEENTRY& e = palette[s[x]];
                               d[0] = e.peRed;
                               d[1] = e.peGreen;
                               d[2] = e.peBlue;
                               // Every pixel becomes opaque; unlike ConvertCopyPixels24To32, this
                               // path doesn't consult the source colour key.
                               d[3] = 255;
                           }
                       });
}

int CDirectSurf::ConvertCopyPixels24To32(unsigned char* data, int order)
{
    if (!data)
        return 0;
    // The key is read once before the rows, so the whole picture is converted with one value. It
    // is global to the module, not a property of this surface, and must be set before the call.
    const uint32_t key = (uint32_t)DDrawMgr_GetSourceColorKey();
    return ConvertRows(this, data, 3, order,
                       [=](unsigned char* d, const unsigned char* s, int w)
                       { DDRow_24To32(d, s, w, order, key); });
}
