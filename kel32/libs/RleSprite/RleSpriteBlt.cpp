// CRLESprite: drawing the runs onto a locked 8- or 16-bit picture.
#include <cstring>

#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/RleSprite/RleSprite.h"

// Sprite pixels are put together byte by byte, low byte first, so the stored data reads the same
// on any host and at any alignment: bytes 34 12 give 0x1234.
static inline unsigned ReadPixel(const unsigned char* p, int size)
{
    return size == 2 ? (unsigned)p[0] | ((unsigned)p[1] << 8) : (unsigned)p[0];
}

// Picture pixels are in the host's own byte order, unlike sprite pixels. The memcpy allows a
// 16-bit pixel at an odd address.
static inline unsigned ReadTarget(const unsigned char* p, int size)
{
    if (size == 2)
    {
        unsigned short w;
        memcpy(&w, p, 2);
        return w;
    }
    return *p;
}

static inline void WriteTarget(unsigned char* p, int size, unsigned v)
{
    if (size == 2)
    {
        unsigned short w = (unsigned short)v;
        memcpy(p, &w, 2);
    }
    else
    {
        *p = (unsigned char)v;
    }
}

static inline int Clamp(long v, long lo, long hi)
{
    return (int)(v < lo ? lo : v > hi ? hi : v);
}

// ---------------------------------------------------------------------------
// One run.

void CRLESprite::NormalMemcpy(unsigned char* dest, const unsigned char* src, int bytes)
{
    memcpy(dest, src, (size_t)bytes);
}

// dest is the rightmost pixel of the run and moves left while src moves right. Whole pixels change
// order but the bytes inside each stay as they are, so bytes must be a multiple of the sprite
// pixel size. Three 16-bit pixels (bytes = 6) go to dest, dest - 2 and dest - 4.
void CRLESprite::ReverseMemcpy(unsigned char* dest, const unsigned char* src, int bytes)
{
    int size = m_bySrcPixelSize;
    for (int i = 0; i < bytes; i += size, dest -= size)
        memcpy(dest, src + i, (size_t)size);
}

// Copies the run's picture pixels to s_nVideoBuffer first, then mixes from that copy and writes
// back. count is in pixels, not bytes, because sprite and picture pixels may differ in size.
void CRLESprite::ApplySFX(unsigned char* dest, const unsigned char* src, int count)
{
    int tp = m_byTargetPixelSize;
    int sp = m_bySrcPixelSize;
    memcpy(s_nVideoBuffer, dest, (size_t)count * tp);
    for (int i = 0; i < count; ++i)
        WriteTarget(dest + i * tp, tp,
                    SFXPixel(ReadTarget(s_nVideoBuffer + i * tp, tp), ReadPixel(src + i * sp, sp)));
}

void CRLESprite::ReverseApplySFX(unsigned char* dest, const unsigned char* src, int count)
{
    int tp = m_byTargetPixelSize;
    int sp = m_bySrcPixelSize;
    // The copy is gathered right to left, so slot i holds the picture pixel that sprite pixel i
    // will cover.
    for (int i = 0; i < count; ++i)
        memcpy(s_nVideoBuffer + i * tp, dest - i * tp, (size_t)tp);
    for (int i = 0; i < count; ++i)
        WriteTarget(dest - i * tp, tp,
                    SFXPixel(ReadTarget(s_nVideoBuffer + i * tp, tp), ReadPixel(src + i * sp, sp)));
}

// SFXPixel indexes its tables without checks, so the tables each type needs are tested here once
// per draw. The sizes are in bytes and follow from the largest index used: 256 rows of 256 bytes
// make 65536, and 256 words make 512.
bool CRLESprite::SFXReady() const
{
    unsigned long size = m_pLookup && m_pLookup->GetData() ? m_pLookup->GetSize() : 0;
    bool alpha = CDirectSurf::s_wAlphaRedLookup && CDirectSurf::s_wAlphaGreenLookup &&
                 CDirectSurf::s_wAlphaBlueLookup;
    switch (m_dwBlitType)
    {
    case RLEBLT_COMPOSITE:
    case RLEBLT_DEST:
    case RLEBLT_SOURCE: return size >= 65536;
    case RLEBLT_FILL: return true;
    case RLEBLT_TRANSPORTER: return size >= 512;
    // 16 rows of 4096 words, plus one word for each of the 65536 possible picture pixels.
    case RLEBLT_16BITLIGHT:
        return size >= 16ul * 4096 * 2 && s_pDownSampleLookup && s_pDownSampleLookup->GetData() &&
               s_pDownSampleLookup->GetSize() >= 65536ul * 2;
    case RLEBLT_16BITALPHA: return alpha;
    case RLEBLT_PROMOTE: return size >= 512;
    case RLEBLT_PROMOTEALPHA: return size >= 512 && alpha;
    default: return false;
    }
}

// Types 8 and 11: the three 5-bit channels mixed through the alpha tables.
static inline unsigned AlphaMix(unsigned d, unsigned s, int is555, const unsigned short* red,
                                const unsigned short* green, const unsigned short* blue)
{
    // d is the picture pixel and s the sprite pixel. Each channel pair picks one entry of a 32 by
    // 32 table, the picture's value choosing the row: 31 over 0 reads entry 31 * 32 + 0 = 992.
    unsigned dr, dg, sr, sg;
    if (is555)
    {
        dr = (d >> 10) & 31, dg = (d >> 5) & 31;
        sr = (s >> 10) & 31, sg = (s >> 5) & 31;
    }
    else
    {
        // Green has six bits here. Shifting by 6 instead of 5 drops the lowest one, so that it
        // fits the same 32-step table.
        dr = (d >> 11) & 31, dg = (d >> 6) & 31;
        sr = (s >> 11) & 31, sg = (s >> 6) & 31;
    }
    // The OR works only if each table's entries already hold their channel in its own bits.
    return red[dr * 32 + sr] | green[dg * 32 + sg] | blue[(d & 31) * 32 + (s & 31)];
}

// Returns the value to store for picture pixel d under sprite pixel s. L and W view the same
// lookup as bytes and as words. SFXReady must have passed for the current type, since nothing is
// checked here.
unsigned int CRLESprite::SFXPixel(unsigned int d, unsigned int s) const
{
    const unsigned char* L = m_pLookup ? m_pLookup->GetData() : nullptr;
    const unsigned short* W = m_pLookup ? m_pLookup->GetWords() : nullptr;
    int v = m_nSFXValue;
    switch (m_dwBlitType)
    {
    // The picture pixel picks the row and the sprite pixel the column: d = 2 and s = 5 read entry
    // 517.
    case RLEBLT_COMPOSITE: return L[(d & 0xFF) * 256 + (s & 0xFF)];
    // The sprite only gives the shape here, its colours are ignored. The clamp keeps the index
    // inside the 65536 bytes.
    case RLEBLT_DEST: return L[(d & 0xFF) * 256 + Clamp(v, 0, 255)];
    case RLEBLT_SOURCE: return L[(s & 0xFF) * 256 + Clamp(v, 0, 255)];
    // Takes the low byte without clamping, so 256 fills with 0.
    case RLEBLT_FILL: return (unsigned)v & 0xFF;
    case RLEBLT_TRANSPORTER:
    {
        // The second half of the table gives a level for each colour, and the first half turns the
        // mixed level back into a colour. A value of 0 keeps the picture's level and 255 gives the
        // sprite's. With a = 100, b = 50 and v = 128 the step is -25 and the level 75.
        long a = L[256 + (d & 0xFF)];
        long b = L[256 + (s & 0xFF)];
        long long i = a + (long long)(b - a) * v / 255; // truncated toward zero
        // A value outside 0 to 255 can push the level past either end, so it is clamped before it
        // is used as an index.
        return L[i < 0 ? 0 : i > 255 ? 255 : i];
    }
    case RLEBLT_16BITLIGHT:
    {
        const unsigned short* D = s_pDownSampleLookup->GetWords();
        // The upper four bits of the sprite pixel choose one of 16 rows, and the picture pixel,
        // reduced to 12 bits, the column. s = 0x35 starts at 3 * 4096 = 12288.
        return W[((s & 0xFF) >> 4) * 4096 + (D[d & 0xFFFF] & 0xFFF)];
    }
    case RLEBLT_16BITALPHA: return AlphaMix(d, s, m_b555, m_pRedAlpha, m_pGreenAlpha, m_pBlueAlpha);
    case RLEBLT_PROMOTE: return W[s & 0xFF];
    case RLEBLT_PROMOTEALPHA:
        return AlphaMix(d, W[s & 0xFF], m_b555, m_pRedAlpha, m_pGreenAlpha, m_pBlueAlpha);
    default: return d;
    }
}

// ---------------------------------------------------------------------------
// Walking the runs of the source rectangle; emit (dest, sprite pixels, count,
// reverse) draws one cut run.

template <class Emit>
void CRLESprite::Walk(tagRECT* dest, RLETARGET* target, tagRECT* src, int mirror, int flip,
                      Emit emit)
{
    const int width = GetWidth();
    const int sp = m_bySrcPixelSize;
    const int tp = target->nBytesPerPixel;
    // The data has no row index, so decoding starts at row 0 and the rows above the source
    // rectangle are read but not drawn.
    const unsigned char* p = m_pData;
    const unsigned char* end = m_pData + m_nDataSize;

    // Sprite columns drawn, and where the first of them lands.
    const int sl = (int)src->left, sr = (int)src->right;
    // When mirrored, the source rectangle is measured on the mirrored sprite, so it is turned back
    // into stored columns. With a width of 10, source columns 2 to 4 become stored columns 5 to 7.
    const int cl = mirror ? width - 1 - sr : sl;
    const int cr = mirror ? width - 1 - sl : sr;
    const bool whole = cl == 0 && cr == width - 1;

    for (int r = 0; r <= (int)src->bottom; ++r)
    {
        bool draw = r >= (int)src->top;
        unsigned char* row = nullptr;
        if (draw)
        {
            // Flipped drawing puts the first source row on dest->bottom and works upwards.
            long destRow = flip ? dest->bottom - (r - src->top) : dest->top + (r - src->top);
            row = target->pBits + destRow * target->lPitch;
        }
        // A row has no end mark; it is over once its runs and gaps cover the sprite's width.
        for (int x = 0; x < width;)
        {
            if (p >= end)
                return;
            unsigned c = *p++;
            // A control byte of 0x80 or more is a gap with no pixels after it: 0x83 skips 3
            // columns and leaves the picture as it is. A smaller byte is the number of pixels that
            // follow.
            if (c >= 0x80)
            {
                x += (int)c - 0x80;
                continue;
            }
            int n = (int)c;
            if (draw && n > 0)
            {
                if (whole)
                {
                    // A mirrored run starts at its right end, as the reverse copiers write
                    // leftwards from the pointer they get.
                    if (!mirror)
                        emit(row + (long)(dest->left + x) * tp, p, n, false);
                    else
                        emit(row + (long)(dest->left + width - 1 - x) * tp, p, n, true);
                }
                else
                {
                    // Cuts the run to the columns drawn. A run of 6 at column 4, cut to columns 5
                    // to 7, gives a = 5 and b = 7: one sprite pixel is skipped and three are
                    // drawn.
                    int a = x > cl ? x : cl;
                    int b = x + n - 1 < cr ? x + n - 1 : cr;
                    if (a <= b)
                    {
                        const unsigned char* s = p + (long)(a - x) * sp;
                        if (!mirror)
                            emit(row + (long)(dest->left + (a - sl)) * tp, s, b - a + 1, false);
                        else
                            emit(row + (long)(dest->left + (width - 1 - a - sl)) * tp, s, b - a + 1,
                                 true);
                    }
                }
            }
            // Steps over the whole run even if it was cut or not drawn, or the next control byte
            // would be read from pixel data.
            p += (long)n * sp;
            x += n;
        }
    }
}

// Walk counts in pixels and the plain copiers in bytes, hence n * sp. The reverse flag is not
// needed, since the mirror argument already decides the copier.
void CRLESprite::BltNormal(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip)
{
    int sp = m_bySrcPixelSize;
    Walk(dest, target, src, 0, flip,
         [this, sp](unsigned char* d, const unsigned char* s, int n, bool)
         { NormalMemcpy(d, s, n * sp); });
}

void CRLESprite::BltMirror(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip)
{
    int sp = m_bySrcPixelSize;
    Walk(dest, target, src, 1, flip,
         [this, sp](unsigned char* d, const unsigned char* s, int n, bool)
         { ReverseMemcpy(d, s, n * sp); });
}

void CRLESprite::SFXBltNormal(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip)
{
    Walk(dest, target, src, 0, flip,
         [this](unsigned char* d, const unsigned char* s, int n, bool) { ApplySFX(d, s, n); });
}

void CRLESprite::SFXBltMirror(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip)
{
    Walk(dest, target, src, 1, flip,
         [this](unsigned char* d, const unsigned char* s, int n, bool)
         { ReverseApplySFX(d, s, n); });
}

// ---------------------------------------------------------------------------

int CRLESprite::Blt(tagRECT* dest, RLETARGET* target, tagRECT* src, int mirror, int flip)
{
    // Returns 0 when the draw is refused and 1 when it is done or the type draws nothing.
    if (!m_pData || !dest || !target || !target->pBits)
        return 0;
    // Rectangles include their right and bottom edges, so the whole sprite ends at width - 1 and
    // height - 1.
    tagRECT whole = {0, 0, GetWidth() - 1, GetHeight() - 1};
    if (!src)
        src = &whole;
    // The source rectangle lies in the sprite, edges included.
    if (src->left < 0 || src->top < 0 || src->right > GetWidth() - 1 ||
        src->bottom > GetHeight() - 1 || src->left > src->right || src->top > src->bottom)
        return 0;

    // Sprites are drawn on 8- and 16-bit pictures only.
    int tp = target->nBytesPerPixel;
    if (tp != 1 && tp != 2)
        return 0;
    // The run functions read this member and m_b555, so both must be set before any walk starts.
    m_byTargetPixelSize = (unsigned char)tp;
    if (tp == 2)
        m_b555 = CDirectSurf::s_dwRedRightShift == 3 && CDirectSurf::s_dwGreenRightShift == 3 &&
                 CDirectSurf::s_dwBlueRightShift == 3 && CDirectSurf::s_dwRedLeftShift == 10 &&
                 CDirectSurf::s_dwGreenLeftShift == 5;

    unsigned long type = m_dwBlitType;
    // These types draw nothing but still count as success, provided the checks above passed.
    if (type == RLEBLT_NONE || type == RLEBLT_DOWNSAMPLE || type > RLEBLT_PROMOTEALPHA)
        return 1;

    // The pixel sizes each type draws with.
    int sp = m_bySrcPixelSize;
    bool sizesOk;
    // The types left to the default case index 256-entry rows with both pixels or write a byte, so
    // they need 8-bit sprites on 8-bit pictures.
    switch (type)
    {
    case RLEBLT_NORMAL: sizesOk = sp == tp; break;
    case RLEBLT_16BITALPHA: sizesOk = sp == 2 && tp == 2; break;
    case RLEBLT_16BITLIGHT:
    case RLEBLT_PROMOTE:
    case RLEBLT_PROMOTEALPHA: sizesOk = sp == 1 && tp == 2; break;
    default: sizesOk = sp == 1 && tp == 1; break;
    }
    if (!sizesOk)
        return 0;

    // Every pixel written lies in the picture.
    long rows = src->bottom - src->top;
    long cols = src->right - src->left;
    // Only dest->left and one vertical edge place the sprite, and its size comes from the source,
    // so nothing is scaled. Flipped with bottom = 50 and ten rows (rows = 9), the first row is 41.
    long firstRow = flip ? (long)dest->bottom - rows : (long)dest->top;
    if (dest->left < 0 || firstRow < 0 || (long)dest->left + cols >= target->nWidth ||
        firstRow + rows >= target->nHeight)
        return 0;
    // A pitch shorter than a row of pixels would make rows overlap. With a single row the pitch is
    // never used to step.
    if (target->lPitch < (long)target->nWidth * tp && target->nHeight > 1)
        return 0;

    // Plain copies need no lookup, so they are drawn before the table check.
    if (type == RLEBLT_NORMAL)
    {
        if (mirror)
            BltMirror(dest, target, src, flip);
        else
            BltNormal(dest, target, src, flip);
        return 1;
    }
    if (!SFXReady())
        return 0;
    if (type == RLEBLT_16BITALPHA || type == RLEBLT_PROMOTEALPHA)
    {
        // The alpha tables hold one block of 32 * 32 = 1024 entries per level, for levels 0 to 32.
        // A value of 128 gives level 16, which starts at entry 16384.
        long level = Clamp(m_nSFXValue >> 3, 0, 32) * 1024l;
        m_pRedAlpha = CDirectSurf::s_wAlphaRedLookup + level;
        m_pGreenAlpha = CDirectSurf::s_wAlphaGreenLookup + level;
        m_pBlueAlpha = CDirectSurf::s_wAlphaBlueLookup + level;
    }
    if (mirror)
        SFXBltMirror(dest, target, src, flip);
    else
        SFXBltNormal(dest, target, src, flip);
    return 1;
}

// The bottom edge matters as well as the top, because a flipped draw is placed by it.
int CRLESprite::BltFast(RLETARGET* target, int x, int y, int mirror, int flip)
{
    tagRECT src = {0, 0, GetWidth() - 1, GetHeight() - 1};
    tagRECT dest = {x, y, x + GetWidth() - 1, y + GetHeight() - 1};
    return Blt(&dest, target, &src, mirror, flip);
}

int CRLESprite::Blt(tagRECT* dest, CDirectSurf* surface, tagRECT* src, int mirror, int flip)
{
    if (!surface)
        return 0;
    // The refusal comes before the lock: 24- and 32-bit surfaces are never drawn on.
    int size = surface->GetMemPixelWidth();
    if (size != 1 && size != 2)
        return 0;
    unsigned char* bits = surface->LockBytes(nullptr);
    if (!bits)
        return 0;
    // The pixel pointer is used only between the lock and the unlock. The draw's result is kept so
    // that a refused draw also reaches Unlock.
    RLETARGET target = {bits, (long)surface->GetPitch(), surface->GetWidth(), surface->GetHeight(),
                        size};
    int result = Blt(dest, &target, src, mirror, flip);
    surface->Unlock();
    return result;
}

int CRLESprite::BltFast(CDirectSurf* surface, int x, int y, int mirror, int flip)
{
    tagRECT src = {0, 0, GetWidth() - 1, GetHeight() - 1};
    tagRECT dest = {x, y, x + GetWidth() - 1, y + GetHeight() - 1};
    return Blt(&dest, surface, &src, mirror, flip);
}
