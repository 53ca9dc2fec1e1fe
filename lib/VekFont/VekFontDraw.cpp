// CVekFont: drawing one line into kit images, the debug port and surfaces.
#include "lib/VekFont/VekFont.h"
#include "lib/VekFont/VekFontInternal.h"

#include <FTGL/ftgl.h>
#include FT_OUTLINE_H

#include <cstring>
#include <new>
#include <vector>

#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "platform/imagekit/VekPicture.h"

using namespace vekfont;

namespace
{

// A 32-bit pixel buffer locked for one line.
struct PixelTarget
{
    unsigned char* bits = nullptr;
    long pitch = 0;
    int width = 0, height = 0;
    int shift[3] = {16, 8, 0}; // where colour bytes 0, 1, 2 go
    bool orAlpha = false;      // a target surface: alpha takes the coverage
};

int MaskShift(DWORD mask)
{
    if (mask == 0)
        return -1;
    int s = 0;
    while (!(mask & 1u))
    {
        mask >>= 1;
        ++s;
    }
    return mask == 0xFFu ? s : -1;
}

// Locks a 32-bit surface and reads its channel placement; false when it
// cannot be drawn into this way.
bool LockSurface(CDirectSurf* surf, bool sysMemCopy, bool portRule, PixelTarget* t)
{
    unsigned char* p = sysMemCopy ? surf->SysMemCopy_LockBytes(nullptr) : surf->LockBytes(nullptr);
    if (!p)
        return false;
    _DDSURFACEDESC* d = surf->GetDescription();
    bool ok = d->ddpfPixelFormat.dwRGBBitCount == 32 && d->lPitch >= (LONG)d->dwWidth * 4;
    if (ok && !portRule)
    {
        int r = MaskShift(d->ddpfPixelFormat.dwRBitMask),
            g = MaskShift(d->ddpfPixelFormat.dwGBitMask),
            b = MaskShift(d->ddpfPixelFormat.dwBBitMask);
        ok = r >= 0 && g >= 0 && b >= 0;
        t->shift[0] = r;
        t->shift[1] = g;
        t->shift[2] = b;
    }
    if (!ok)
    {
        if (sysMemCopy)
            surf->SysMemCopy_Unlock();
        else
            surf->Unlock();
        return false;
    }
    t->bits = p;
    t->pitch = d->lPitch;
    t->width = (int)d->dwWidth;
    t->height = (int)d->dwHeight;
    DIRECTDRAWSURFACE3* dev = sysMemCopy ? surf->SysMemCopy_GetSurface() : surf->GetSurface();
    t->orAlpha = !portRule && dev && dev->m_pTarget != nullptr;
    return true;
}

inline unsigned BlendChannel(unsigned old, unsigned k, unsigned c)
{
    return ((old * (255u - c)) >> 8) + ((k * c) >> 8);
}

inline void BlendPixel(const PixelTarget& t, int x, int y, const unsigned k[3], unsigned c)
{
    unsigned char* px = t.bits + (long)y * t.pitch + (long)x * 4;
    uint32_t v;
    std::memcpy(&v, px, 4);
    for (int i = 0; i < 3; ++i)
    {
        unsigned s = (unsigned)t.shift[i];
        unsigned old = (v >> s) & 0xFFu;
        v = (v & ~(0xFFu << s)) | ((BlendChannel(old, k[i], c) & 0xFFu) << s);
    }
    if (t.orAlpha)
        v |= (uint32_t)c << 24;
    std::memcpy(px, &v, 4);
}

// What one glyph is blended with.
struct GlyphPaint
{
    const unsigned char* gamma;
    unsigned char opacity;
    unsigned long colour;
    bool noAntialias;
    int clip[4];
    int rowBase; // H + T: target row of bitmap row 0 is rowBase - bitmapTop
};

// Blends a coverage bitmap into the pixel targets and the kit image.
void BlendBitmap(const FT_Bitmap& bm, int bmLeft, int bmTop, const GlyphPaint& p,
                 CVekPicture* image, const PixelTarget* const* targets, int targetCount)
{
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || !bm.buffer)
        return;
    const unsigned k[3] = {(unsigned)(p.colour & 0xFF), (unsigned)((p.colour >> 8) & 0xFF),
                           (unsigned)((p.colour >> 16) & 0xFF)};
    const int imgW = image ? image->GetWidth() : 0, imgH = image ? image->GetHeight() : 0;
    for (int j = 0; j < (int)bm.rows; ++j)
    {
        const long ty = (long)p.rowBase - bmTop + j;
        if (ty < p.clip[1] || ty > p.clip[3])
            continue;
        const int y = (int)ty;
        const unsigned char* row = BitmapRow(bm, j);
        for (int i = 0; i < (int)bm.width; ++i)
        {
            const long tx = (long)bmLeft + i;
            if (tx < p.clip[0] || tx > p.clip[2])
                continue;
            const int x = (int)tx;
            unsigned cov = row[i];
            if (p.noAntialias)
                cov = p.gamma[(p.opacity * cov) >> 8] >= 128 ? 255u : 0u;
            const unsigned c = p.gamma[(p.opacity * cov) >> 8];
            if (c == 0)
                continue;
            if (image && x >= 0 && y >= 0 && x < imgW && y < imgH)
            {
                uint32_t old = image->GetPixelColor(x, imgH - 1 - y);
                uint32_t nv = 0;
                for (int ch = 0; ch < 3; ++ch)
                    nv |= (uint32_t)(BlendChannel((old >> (8 * ch)) & 0xFFu, k[ch], c) & 0xFFu)
                          << (8 * ch);
                image->SetPixelColor(x, imgH - 1 - y, nv);
            }
            for (int n = 0; n < targetCount; ++n)
            {
                const PixelTarget& t = *targets[n];
                if (x >= 0 && y >= 0 && x < t.width && y < t.height)
                    BlendPixel(t, x, y, k, c);
            }
        }
    }
}

// Target columns and rows a glyph can show on: the clip rectangle within the
// largest of the targets.
struct VisibleArea
{
    long left, top, right, bottom; // inclusive; empty when left > right or top > bottom
};

// bm: a grey bitmap of width x rows over `bits`, cleared.
void GreyBitmap(int width, int rows, std::vector<unsigned char>& bits, FT_Bitmap& bm)
{
    bits.assign((size_t)width * (size_t)rows, 0);
    std::memset(&bm, 0, sizeof(bm));
    bm.width = (unsigned)width;
    bm.rows = (unsigned)rows;
    bm.pitch = width;
    bm.buffer = bits.data();
    bm.num_grays = 256;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
}

// Renders the part of the slot's outline that falls in the visible area into
// `bits`, so a huge glyph (a font's outline far beyond its em, or a size from
// data) costs no more than the area it can cover. False when none of it does.
bool RenderVisiblePart(FT_GlyphSlot slot, const VisibleArea& v, long rowBase,
                       std::vector<unsigned char>& bits, FT_Bitmap& bm, int& left, int& top)
{
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Pixel columns [x0, x1) and rows [y0, y1), y upward; target row = rowBase - 1 - y.
    long x0 = std::max<long>(box.xMin >> 6, v.left);
    long x1 = std::min<long>((box.xMax + 63) >> 6, v.right + 1);
    long y0 = std::max<long>(box.yMin >> 6, rowBase - 1 - v.bottom);
    long y1 = std::min<long>((box.yMax + 63) >> 6, rowBase - v.top);
    if (x0 >= x1 || y0 >= y1)
        return false;
    const int width = (int)(x1 - x0), rows = (int)(y1 - y0);
    GreyBitmap(width, rows, bits, bm);
    FT_Outline_Translate(&slot->outline, -x0 * 64, -y0 * 64);
    FT_Error err = FT_Outline_Get_Bitmap(slot->library, &slot->outline, &bm);
    FT_Outline_Translate(&slot->outline, x0 * 64, y0 * 64);
    left = (int)x0;
    top = (int)y1;
    return err == 0;
}

// A bitmap glyph (a bitmap face's, or a strike embedded in an outline face)
// as coverage: one bit a pixel becomes 0 or 255, grey stays. False for other
// kinds (colour).
bool BitmapCoverage(const FT_Bitmap& src, std::vector<unsigned char>& bits, FT_Bitmap& bm)
{
    if (!src.buffer ||
        (src.pixel_mode != FT_PIXEL_MODE_MONO && src.pixel_mode != FT_PIXEL_MODE_GRAY))
        return false;
    const int width = (int)src.width, rows = (int)src.rows;
    GreyBitmap(width, rows, bits, bm);
    for (int j = 0; j < rows; ++j)
    {
        const unsigned char* row = BitmapRow(src, j);
        unsigned char* out = bits.data() + (size_t)j * (size_t)width;
        for (int i = 0; i < width; ++i)
            out[i] = src.pixel_mode == FT_PIXEL_MODE_GRAY
                         ? row[i]
                         : (unsigned char)((row[i >> 3] & (0x80 >> (i & 7))) ? 255 : 0);
    }
    return true;
}

// Set while the UTF-8 form hands a text to the UTF-32 form after the device
// refused it: the OpenGL form is not tried twice.
bool s_bSkipTargetDrawing = false;

// True when the text goes through FTGL into the surface's OpenGL target: the
// device has installed its state function and made the target current. The
// caller then owes DonePBuffer.
bool BeginTargetDrawing(CDirectSurf* surf)
{
    DIRECTDRAWSURFACE3* dev = surf ? surf->GetSurface() : nullptr;
    return !s_bSkipTargetDrawing && CVekFont::GetGLStateFunc() && dev && dev->m_pTarget &&
           dev->SetPBuffer() != 0;
}

} // namespace

bool CVekFont::Draw(CVekPicture* image, OpaqueGrafPtr port, CDirectSurf* surf, const uint32_t* text,
                    int x, int y, int sizeX, int sizeY, unsigned long colour, unsigned char opacity,
                    unsigned flags, int spacing, int clipLeft, int clipTop, int clipRight,
                    int clipBottom)
{
    if ((!image && !port && !surf) || !text || !text[0] || !m_bLoaded || !m_pFace)
        return false;

    if (BeginTargetDrawing(surf))
    {
        // Code points 1..31 dropped, the rest cut to 8 bits, at most 1024.
        // They go to FTGL as characters of their own: its byte strings are
        // UTF-8, where 0x80..0xFF would start sequences that swallow (or read
        // past) what follows.
        // A symbol font's codes are where CharIndex finds them.
        const bool symbol = m_pFace->charmap && m_pFace->charmap->encoding == FT_ENCODING_MS_SYMBOL;
        wchar_t chars[1025];
        int n = 0;
        for (int i = 0; text[i] && n < 1024; ++i)
            if (!IsControl(text[i]))
            {
                wchar_t c = (wchar_t)(text[i] & 0xFF);
                chars[n++] = symbol && c >= 0x20 ? 0xF000 + c : c;
            }
        chars[n] = 0;
        if (DrawGL(surf, nullptr, chars, x, y, sizeY, colour, opacity))
            return true;
    }

    int l, t, r, b, commonTop = 0, commonBottom = 0;
    if (!GetBoundingRect(text, l, t, r, b, sizeX, sizeY, 0, 0, FONTFLAG_INKTOP | FONTFLAG_TIGHT, 0,
                         &commonTop, &commonBottom))
        return false;
    if (l == INT_MAX || t == INT_MAX || r == INT_MIN || b == INT_MIN)
        l = t = r = b = 0; // nothing measured: control characters only

    x = ClampPixel(x);
    y = ClampPixel(y);
    if (flags & FONTFLAG_INKTOP)
        y -= t;
    const int inkHeight = b - t;
    const int inkTop = y + t;

    FT_Face face = m_pFace;
    const long asc = face->size->metrics.ascender;
    const long xMin64 = ConvertFontUnitsTo64thPixels(face->bbox.xMin);
    const bool kerning = FT_HAS_KERNING(face) != 0;
    const FT_Int32 loadFlags = (flags & FONTFLAG_HINTED) ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING;
    int penX = x * 64, penY = y * 64;
    int prev = -1;

    if (flags & (FONTFLAG_SNAPBOTTOM | FONTFLAG_SNAPTOP))
    {
        int v = (flags & FONTFLAG_SNAPBOTTOM) ? commonBottom : commonTop;
        int f = v >= 0 ? v % 64 : 63 - ((-(long)v) % 64);
        if (f > 31)
            penY -= f;
        else
            penY += f;
    }

    PixelTarget surfTarget, portTarget;
    bool surfLocked = surf && LockSurface(surf, false, false, &surfTarget);
    bool portLocked = port && port->m_pSurf && LockSurface(port->m_pSurf, false, true, &portTarget);
    const PixelTarget* targets[2];
    int targetCount = 0;
    if (surfLocked)
        targets[targetCount++] = &surfTarget;
    if (portLocked)
        targets[targetCount++] = &portTarget;
    const bool sysMemCopy = surfLocked && surf->IsSysMemCopyActive();

    GlyphPaint paint;
    paint.gamma = m_aGamma;
    paint.opacity = opacity;
    paint.colour = colour;
    paint.noAntialias = (flags & FONTFLAG_NOANTIALIAS) != 0;
    paint.clip[0] = clipLeft;
    paint.clip[1] = clipTop;
    paint.clip[2] = clipRight;
    paint.clip[3] = clipBottom;
    paint.rowBase = inkHeight + inkTop;
    VisibleArea visible = {std::max<long>(clipLeft, 0), std::max<long>(clipTop, 0), (long)clipRight,
                           (long)clipBottom};
    long widest = image ? image->GetWidth() : 0, highest = image ? image->GetHeight() : 0;
    for (int i = 0; i < targetCount; ++i)
    {
        widest = std::max<long>(widest, targets[i]->width);
        highest = std::max<long>(highest, targets[i]->height);
    }
    visible.right = std::min(visible.right, widest - 1);
    visible.bottom = std::min(visible.bottom, highest - 1);
    std::vector<unsigned char> glyphBits;

    const int n = strlenUTF32(text);
    CVekFontCustomCharHandler* h = m_pCustomCharHandler;
    if (h)
    {
        h->m_pImage = image;
        h->m_pPort = port;
        h->m_pSurf = surf;
        h->m_pText = text;
        h->m_nX = x;
        h->m_nY = y;
        h->m_nSizeX = sizeX;
        h->m_nSizeY = sizeY;
        h->m_dwColor = colour;
        h->m_nOpacity = opacity;
        h->m_nFlags = flags;
        h->m_nSpacing = spacing;
        h->m_rcClip[0] = clipLeft;
        h->m_rcClip[1] = clipTop;
        h->m_rcClip[2] = clipRight;
        h->m_rcClip[3] = clipBottom;
        h->m_nCount = n;
        h->m_bKerning = kerning ? 1 : 0;
        h->m_nInkHeight = inkHeight;
        h->m_nInkTop = inkTop;
        h->m_rcBox[0] = l;
        h->m_rcBox[1] = t;
        h->m_rcBox[2] = r;
        h->m_rcBox[3] = b;
        h->m_nCommonTop = commonTop;
        h->m_nCommonBottom = commonBottom;
        h->m_nPrevGlyph = -1;
        h->m_pFont = this;
        h->m_pTops = nullptr;
        h->m_pBottoms = nullptr;
    }

    bool ok = true, skipNext = false;
    for (int k = 0; k >= 0 && k < n; ++k)
    {
        uint32_t ch = text[k];
        if (h)
        {
            h->m_nPrevGlyph = prev;
            if (h->Draw(ch, k, penX, penY))
            {
                prev = -1;
                continue;
            }
            if (h->m_bNewColor)
            {
                paint.colour = h->m_dwNewColor;
                h->m_bNewColor = 0;
            }
            if (h->m_bNewOpacity)
            {
                paint.opacity = h->m_nNewOpacity;
                h->m_bNewOpacity = 0;
            }
            if (h->m_bSkipGlyph)
            {
                skipNext = true;
                h->m_bSkipGlyph = 0;
            }
        }
        if (IsControl(ch))
            continue;

        FT_UInt glyph = CharIndex(face, ch);
        if (k == 0)
        {
            FT_Set_Transform(face, nullptr, nullptr);
            if (FT_Load_Glyph(face, glyph, loadFlags) != 0)
            {
                ok = false;
                break;
            }
            AddToPen(penX, -(long long)((flags & FONTFLAG_TIGHT) ? face->glyph->metrics.horiBearingX
                                                                 : xMin64));
        }
        if (prev != -1 && kerning)
        {
            FT_Vector kv;
            if (FT_Get_Kerning(face, (FT_UInt)prev, glyph, FT_KERNING_DEFAULT, &kv) == 0)
            {
                AddToPen(penX, kv.x);
                AddToPen(penY, kv.y);
            }
        }
        FT_Vector delta;
        delta.x = penX;
        delta.y = ((FT_Pos)inkTop + inkHeight) * 64 - (asc + penY);
        FT_Set_Transform(face, nullptr, &delta);
        FT_Error err = FT_Load_Glyph(face, glyph, loadFlags);
        FT_Set_Transform(face, nullptr, nullptr);
        if (err != 0)
        {
            ok = false;
            break;
        }
        prev = (int)glyph;

        if (skipNext)
            skipNext = false;
        else
        {
            FT_Bitmap bm;
            int bmLeft = 0, bmTop = 0;
            bool drawn = false;
            if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
                drawn = RenderVisiblePart(face->glyph, visible, paint.rowBase, glyphBits, bm,
                                          bmLeft, bmTop);
            else if (face->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
                     BitmapCoverage(face->glyph->bitmap, glyphBits, bm))
            {
                // A bitmap takes no transform: its origin goes to the nearest
                // whole pixel of the pen's.
                bmLeft = face->glyph->bitmap_left + (int)(((long)penX + 32) >> 6);
                bmTop = face->glyph->bitmap_top + (int)((delta.y + 32) >> 6);
                drawn = true;
            }
            if (drawn)
            {
                BlendBitmap(bm, bmLeft, bmTop, paint, image, targets, targetCount);
                if (sysMemCopy)
                {
                    PixelTarget copyTarget;
                    if (LockSurface(surf, true, false, &copyTarget))
                    {
                        const PixelTarget* one[1] = {&copyTarget};
                        BlendBitmap(bm, bmLeft, bmTop, paint, nullptr, one, 1);
                        surf->SysMemCopy_Unlock();
                    }
                }
            }
        }
        AddToPen(penX, (long long)spacing + face->glyph->advance.x);
    }

    if (surfLocked)
        surf->Unlock();
    if (portLocked)
        port->m_pSurf->Unlock();
    return ok;
}

bool CVekFont::Draw(CVekPicture* image, OpaqueGrafPtr port, CDirectSurf* surf, const char* text,
                    int x, int y, int sizeX, int sizeY, unsigned long colour, unsigned char opacity,
                    unsigned flags, int spacing, int clipLeft, int clipTop, int clipRight,
                    int clipBottom)
{
    if ((!image && !port && !surf) || !text || !text[0] || !m_bLoaded || !m_pFace)
        return false;
    // Converted first: FTGL's decoder does not check its input, and reads on
    // past a truncated sequence.
    uint32_t* wide = ConvertUTF8ToUTF32(text, nullptr);
    if (!wide)
        return false;
    bool refused = false;
    if (BeginTargetDrawing(surf))
    {
        if (DrawGL(surf, text, nullptr, x, y, sizeY, colour, opacity))
        {
            delete[] wide;
            return true;
        }
        refused = true;
    }
    const bool skipping = s_bSkipTargetDrawing;
    s_bSkipTargetDrawing = skipping || refused;
    bool ok = Draw(image, port, surf, wide, x, y, sizeX, sizeY, colour, opacity, flags, spacing,
                   clipLeft, clipTop, clipRight, clipBottom);
    s_bSkipTargetDrawing = skipping;
    delete[] wide;
    return ok;
}

// The form for a surface whose OpenGL target is current (BeginTargetDrawing
// succeeded): FTGL's pixmap font draws the text, UTF-8 bytes or one
// character per wchar_t. No handler, clip or gamma.
// False when the device refused the state or FTGL the face, the target
// released again: the caller then blends the text into the locked pixels.
bool CVekFont::DrawGL(CDirectSurf* surf, const char* bytes, const wchar_t* chars, int x, int y,
                      int sizeY, unsigned long colour, unsigned char opacity)
{
    // FTGL sizes its faces by scaling: a bitmap face is blended instead.
    if (!FT_IS_SCALABLE(m_pFace))
    {
        surf->GetSurface()->DonePBuffer();
        return false;
    }
    if (!m_pFTFont && m_pGLBytes)
    {
        m_pFTFont = new (std::nothrow) FTPixmapFont(m_pGLBytes, (size_t)m_nGLBytes);
        if (m_pFTFont && m_pFTFont->Error() != 0)
        {
            delete m_pFTFont;
            m_pFTFont = nullptr;
        }
        // Opened once: a face FTGL refuses is not tried again every frame.
        if (!m_pFTFont)
            m_pGLBytes = nullptr;
    }
    if (!m_pFTFont)
    {
        surf->GetSurface()->DonePBuffer();
        return false;
    }
    int size = sizeY / 64;
    if (size != m_nGLFaceSize)
    {
        m_nGLFaceSize = size;
        if (size > 0)
            m_pFTFont->FaceSize((unsigned)size, 72);
    }
    x = ClampPixel(x);
    y = ClampPixel(y);
    VekFontGLStateFunc state = GetGLStateFunc();
    const bool drawn = state(true, x, y + m_nGLFaceSize, colour, opacity);
    if (drawn)
    {
        if (size > 0 && bytes)
            m_pFTFont->Render(bytes);
        else if (size > 0 && chars)
            m_pFTFont->Render(chars);
        state(false, x, y, colour, opacity);
    }
    surf->GetSurface()->DonePBuffer();
    return drawn;
}
