// CVekFont: loading, gamma, measuring and the text helpers.
#include "lib/VekFont/VekFont.h"
#include "lib/VekFont/VekFontInternal.h"

#include <FTGL/ftgl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "cpp/VekLog.h"
#include "lib/VekStd/VekUtf.h"

// The application's library, opened and closed by InitFreeTypeLibrary and TermFreeTypeLibrary.
// Load takes its faces from FaceLibrary() instead.
FT_Library CVekFont::library = nullptr;
unsigned char CVekFont::library_initialized = 0;

namespace vekfont
{

FT_Library FaceLibrary()
{
    // The faces have a library of their own, as FTGL keeps one for its
    // faces: ending the application's library leaves loaded fonts intact.
    static FT_Library s_lib = nullptr;
    // A failed start leaves null, so the next call tries again.
    if (!s_lib && FT_Init_FreeType(&s_lib) != 0)
        s_lib = nullptr;
    return s_lib;
}

// Sets the size that the face's metrics describe from then on, so it must run before ascender,
// height or glyph metrics are read. Sizes are in 1/64 pixel: 768 is 12 pixels.
bool SetSize(FT_Face face, int sizeX, int sizeY)
{
    if (sizeX > kMaxSize64 || sizeY > kMaxSize64)
        return false;
    // Clears a transform left on the face, which would otherwise change the glyphs loaded next.
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_IS_SCALABLE(face))
        return FT_Set_Char_Size(face, sizeX, sizeY, 72, 72) == 0;
    // A bitmap face (PCF, BDF) has fixed strikes: the one nearest the height
    // asked for (pixels at 72 dpi, 26.6 like y_ppem) draws.
    const long want = sizeY ? sizeY : sizeX;
    int best = -1;
    long bestDiff = LONG_MAX;
    for (int i = 0; i < face->num_fixed_sizes; ++i)
    {
        long diff = std::labs((long)face->available_sizes[i].y_ppem - want);
        // Example: with strikes of 640 and 1024 and a wanted size of 800, the differences are 160
        // and 224, so 640 is chosen. An equal difference keeps the earlier strike.
        if (diff < bestDiff)
        {
            bestDiff = diff;
            best = i;
        }
    }
    // best is still -1 when the face has no strikes, which counts as failure.
    return best >= 0 && FT_Select_Size(face, best) == 0;
}

int MostCommon(const int* values, int count)
{
    if (count <= 0)
        return 0;
    // The value with the most later repeats wins, ties to the earliest: that is
    // the most frequent value, ties to the one that appears first.
    std::unordered_map<int, int> freq;
    freq.reserve((size_t)count);
    for (int i = 0; i < count; ++i)
        ++freq[values[i]];
    int best = values[0], bestCount = 0;
    // Walks the values, not the map, because the map's order is unspecified. For 5, 7, 7, 5, 9
    // both 5 and 7 occur twice, and 5 wins by coming first.
    for (int i = 0; i < count; ++i)
    {
        int c = freq[values[i]];
        if (c > bestCount)
        {
            bestCount = c;
            best = values[i];
        }
    }
    return best;
}

} // namespace vekfont

using namespace vekfont;

CVekFontCustomCharHandler::CVekFontCustomCharHandler()
    : m_pImage(nullptr), m_pPort(nullptr), m_pSurf(nullptr), m_pText(nullptr), m_nX(0), m_nY(0),
      m_nSizeX(0), m_nSizeY(0), m_dwColor(0), m_nOpacity(0), m_nFlags(0),
      m_nSpacing(0), m_rcClip{0, 0, 0, 0}, m_nCount(0), m_bKerning(0), m_nInkHeight(0),
      m_nInkTop(0), m_rcBox{0, 0, 0, 0}, m_nCommonTop(0), m_nCommonBottom(0), m_nPrevGlyph(-1),
      m_pFont(nullptr), m_pTops(nullptr), m_pBottoms(nullptr), m_nBottomAdjust(0), m_nTopAdjust(0),
      m_dwNewColor(0), m_bNewColor(0), m_nNewOpacity(0), m_bNewOpacity(0), m_bSkipGlyph(0)
{
}

// The base versions decline every character, so the font handles it itself; a subclass overrides
// what it needs.
bool CVekFontCustomCharHandler::Draw(uint32_t&, int&, int&, int&)
{
    return false;
}

bool CVekFontCustomCharHandler::GetBoundingRect(uint32_t&, int&, int&, int&, int&, int&, int&, int&)
{
    return false;
}

CVekFont::CVekFont()
    : m_bLoaded(0), m_pFace(nullptr), m_dGamma(1.0), m_pLog(nullptr), m_pCustomCharHandler(nullptr),
      m_pFTFont(nullptr), m_pGLBytes(nullptr), m_nGLBytes(0), m_nGLFaceSize(0)
{
    // Coverage passes unchanged until SetGamma fills the table.
    for (int i = 0; i < 256; ++i)
        m_aGamma[i] = (unsigned char)i;
}

CVekFont::~CVekFont()
{
    UnLoad();
}

bool CVekFont::InitFreeTypeLibrary()
{
    // Calls are not counted: after several successful calls, a single TermFreeTypeLibrary closes
    // the library.
    if (library_initialized)
        return true;
    if (FT_Init_FreeType(&library) != 0)
    {
        library = nullptr;
        return false;
    }
    library_initialized = 1;
    return true;
}

bool CVekFont::TermFreeTypeLibrary()
{
    if (!library_initialized)
        return false;
    FT_Done_FreeType(library);
    library = nullptr;
    library_initialized = 0;
    return true;
}

// Opens the file twice, once through FTGL and once through FreeType. gamma is in thousandths and
// must be positive. A failure leaves the font loaded before untouched, because FinishLoad replaces
// it only after both have opened.
bool CVekFont::Load(const char* path, int index, int gamma)
{
    if (!path || gamma <= 0)
        return false;
    FT_Library lib = FaceLibrary();
    if (!lib)
        return false;
    FTFont* ftgl = new (std::nothrow) FTPixmapFont(path);
    if (!ftgl)
        return false;
    FT_Face face = nullptr;
    if (ftgl->Error() != 0 || FT_New_Face(lib, path, 0, &face) != 0)
    {
        // No FreeType face exists on this path, so the FTGL font is all there is to free.
        delete ftgl;
        return false;
    }
    return FinishLoad(ftgl, face, gamma);
}

bool CVekFont::Load(const unsigned char* data, long size, int index, int gamma)
{
    if (!data || size < 1 || gamma <= 0)
        return false;
    FT_Library lib = FaceLibrary();
    if (!lib)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(lib, data, (FT_Long)size, 0, &face) != 0)
        return false;
    // FTGL's face is opened on the first OpenGL draw, from the same bytes
    // (FreeType has opened them here, so FTGL can too): building it, kerning
    // cache included, costs more than this face, and most fonts never need it.
    if (!FinishLoad(nullptr, face, gamma))
        return false;
    // Set after FinishLoad, whose UnLoad call clears both fields.
    m_pGLBytes = data;
    m_nGLBytes = size;
    return true;
}

// Takes ownership of both handles, which UnLoad later frees; ftgl may be null for a memory font.
bool CVekFont::FinishLoad(FTFont* ftgl, FT_Face face, int gamma)
{
    UnLoad();
    // Without a Unicode map, a symbol font's map is the one its codes use.
    if (!face->charmap || face->charmap->encoding != FT_ENCODING_UNICODE)
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    // A face with neither (a bitmap font without its character set named)
    // takes its first map: its own codes.
    if (!face->charmap && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
    m_pFTFont = ftgl;
    m_pFace = face;
    m_nGLFaceSize = 0;
    SetGamma(gamma);
    if (m_pLog)
        m_pLog->printf("Load font family = %s xMin=%i yMin=%i xMax=%i yMax=%i maxAdvance=%i\n",
                       face->family_name ? face->family_name : "", (int)face->bbox.xMin,
                       (int)face->bbox.yMin, (int)face->bbox.xMax, (int)face->bbox.yMax,
                       (int)face->max_advance_width);
    m_bLoaded = 1;
    return true;
}

// Can be called repeatedly, since the handles are reset. The memory block belongs to the caller
// and is not freed; the log, handler and gamma table stay as they are.
void CVekFont::UnLoad()
{
    if (m_pFace)
        FT_Done_Face(m_pFace);
    m_pFace = nullptr;
    delete m_pFTFont;
    m_pFTFont = nullptr;
    m_pGLBytes = nullptr;
    m_nGLBytes = 0;
    m_nGLFaceSize = 0;
    m_bLoaded = 0;
}

void CVekFont::SetGamma(int g)
{
    // Only positive values: below zero the powers leave the byte range.
    if (g <= 0)
        return;
    m_dGamma = g / 1000.0;
    double e = 1000.0 / g;
    // The ends 0 and 255 stay fixed and the rest is bent between them. With g = 2000 the exponent
    // is 0.5, so 64 becomes 127; values above 1000 strengthen partial coverage and values below
    // weaken it.
    for (int i = 0; i < 256; ++i)
        m_aGamma[i] = (unsigned char)(int)(255.0 * std::pow(i / 255.0, e));
}

// The string belongs to the face, so it must not be used after UnLoad or another successful Load.
// Null when nothing is loaded.
const char* CVekFont::GetFamilyName() const
{
    return m_pFace ? m_pFace->family_name : nullptr;
}

const char* CVekFont::GetStyleName() const
{
    return m_pFace ? m_pFace->style_name : nullptr;
}

int CVekFont::GetLineSpacing() const
{
    if (!m_pFace || !m_pFace->size)
        return 0;
    // The font's line height plus a tenth: 1280 (20 pixels) gives 1408 (22 pixels).
    return (int)(m_pFace->size->metrics.height * 11 / 10);
}

int CVekFont::GetHeight() const
{
    if (!m_pFace || !m_pFace->size)
        return 0;
    // The descender is normally negative, so subtracting adds its depth: 960 - (-256) = 1216, or
    // 19 pixels.
    return (int)(m_pFace->size->metrics.ascender - m_pFace->size->metrics.descender);
}

int CVekFont::ConvertFontUnitsTo64thPixels(int v) const
{
    // The units_per_EM test avoids a division by zero for faces without a design grid.
    if (!m_pFace || !m_pFace->size || m_pFace->units_per_EM == 0)
        return 0;
    double ppem = m_pFace->size->metrics.x_ppem;
    // With 2048 units per em at 16 pixels, 1024 units give 1024 * (16 / 2048) * 64 = 512, or 8
    // pixels.
    return (int)(v * (ppem / m_pFace->units_per_EM) * 64.0);
}

// Walks the text with a pen in 1/64 pixel and merges a whole-pixel box per character into the
// result. A custom handler gets first refusal; otherwise kerning moves the pen, the glyph is
// loaded and its advance plus spacing follows. If a glyph fails to load, the result is false and
// the box holds just the characters before it.
bool CVekFont::GetBoundingRect(const uint32_t* text, int& left, int& top, int& right, int& bottom,
                               int sizeX, int sizeY, int startX, int startY, unsigned flags,
                               int spacing, int* commonTop, int* commonBottom)
{
    if (!text || !text[0] || !m_bLoaded || !m_pFace)
        return false;
    if (!SetSize(m_pFace, sizeX, sizeY))
        return false;

    FT_Face face = m_pFace;
    const long asc = face->size->metrics.ascender;
    const long desc = face->size->metrics.descender;
    const long xMin64 = ConvertFontUnitsTo64thPixels(face->bbox.xMin);
    const long xMax64 = ConvertFontUnitsTo64thPixels(face->bbox.xMax);
    const bool kerning = FT_HAS_KERNING(face) != 0;
    const FT_Int32 loadFlags = (flags & FONTFLAG_HINTED) ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING;

    // An inverted box, so the first measured character sets all four sides. A text of control
    // characters alone leaves it this way and still returns true.
    left = top = INT_MAX;
    right = bottom = INT_MIN;
    int prev = -1;
    int penX = ClampPixel(startX) * 64, penY = ClampPixel(startY) * 64;
    const int n = strlenUTF32(text);

    std::vector<int> tops, bottoms;
    int listCount = 0;
    const bool lists = commonTop || commonBottom;
    if (lists)
    {
        // Sized up front because the handler keeps raw pointers into both lists, which growing
        // them would invalidate.
        tops.resize((size_t)n);
        bottoms.resize((size_t)n);
    }

    CVekFontCustomCharHandler* h = m_pCustomCharHandler;
    if (h)
    {
        // With image, port and surface all null, a handler can tell measuring from drawing.
        h->m_pImage = nullptr;
        h->m_pPort = nullptr;
        h->m_pSurf = nullptr;
        h->m_pText = text;
        h->m_nX = startX;
        h->m_nY = startY;
        h->m_nSizeX = sizeX;
        h->m_nSizeY = sizeY;
        h->m_dwColor = 0;
        h->m_nOpacity = 0;
        h->m_nFlags = flags;
        h->m_nSpacing = spacing;
        std::memset(h->m_rcClip, 0, sizeof(h->m_rcClip));
        h->m_nCount = n;
        h->m_bKerning = kerning ? 1 : 0;
        h->m_nInkHeight = 0;
        h->m_nInkTop = 0;
        h->m_rcBox[0] = INT_MAX;
        h->m_rcBox[1] = INT_MAX;
        h->m_rcBox[2] = INT_MIN;
        h->m_rcBox[3] = INT_MIN;
        h->m_nCommonTop = 0;
        h->m_nCommonBottom = 0;
        h->m_nPrevGlyph = -1;
        h->m_pFont = this;
        h->m_pTops = lists ? tops.data() : nullptr;
        h->m_pBottoms = lists ? bottoms.data() : nullptr;
    }

    // The handler receives j by reference and may move it, hence the test for negative values. The
    // loop still adds 1, so j must be left on the last character consumed: a handler taking 3 to 5
    // sets j to 5.
    for (int j = 0; j >= 0 && j < n; ++j)
    {
        uint32_t ch = text[j];
        if (h)
        {
            h->m_nPrevGlyph = prev;
            // Copies, so a handler that declines cannot alter the box; its changes to the
            // character, index and pen do remain.
            int l = left, t = top, r = right, b = bottom;
            if (h->GetBoundingRect(ch, j, penX, penY, l, t, r, b))
            {
                // No kerning is applied between a custom character and the glyph after it.
                prev = -1;
                left = std::min(left, l);
                top = std::min(top, t);
                right = std::max(right, r);
                bottom = std::max(bottom, b);
                if (lists && listCount < n)
                {
                    tops[(size_t)listCount] = top + h->m_nTopAdjust;
                    bottoms[(size_t)listCount] = bottom + h->m_nBottomAdjust;
                    ++listCount;
                }
                continue;
            }
        }
        if (IsControl(ch))
            continue;

        FT_UInt glyph = CharIndex(face, ch);
        // Needs a previous glyph. The default mode returns scaled 1/64 pixel values, so they go
        // straight onto the pen.
        if (prev != -1 && kerning)
        {
            FT_Vector k;
            if (FT_Get_Kerning(face, (FT_UInt)prev, glyph, FT_KERNING_DEFAULT, &k) == 0)
            {
                AddToPen(penX, k.x);
                AddToPen(penY, k.y);
            }
        }
        if (FT_Load_Glyph(face, glyph, loadFlags) != 0)
            return false;
        prev = (int)glyph;

        const FT_Glyph_Metrics& m = face->glyph->metrics;
        // With the pen at 640, a bearing of 96 and a width of 500, the ink runs from 736 / 64 = 11
        // to 1236 / 64 = 19.
        long l = (m.horiBearingX + penX) / 64;
        long r = (m.horiBearingX + penX + m.width) / 64;
        // Without the tight flag, the first and last characters use the font-wide horizontal
        // limits, so the outer edges do not depend on the ink of those letters.
        if (!(flags & FONTFLAG_TIGHT))
        {
            if (j == 0)
                l = (penX + xMin64) / 64;
            if (j == n - 1)
                r = (penX + xMax64) / 64;
        }
        long t, b;
        // penY is the top of the line and asc + penY its baseline. With asc 960, desc -256,
        // bearing 700, height 720 and penY 0, the ink box is 4..15 and the full line box 0..19.
        if (flags & FONTFLAG_INKTOP)
        {
            t = (asc + penY - m.horiBearingY) / 64;
            b = (asc + penY - m.horiBearingY + m.height) / 64;
        }
        else
        {
            t = penY / 64;
            b = (asc + penY - desc) / 64;
        }
        left = std::min(left, (int)l);
        top = std::min(top, (int)t);
        right = std::max(right, (int)r);
        bottom = std::max(bottom, (int)b);
        if (lists && listCount < n)
        {
            // Kept in 1/64 pixel and independent of the flags, unlike the box above.
            tops[(size_t)listCount] = (int)(asc + penY - m.horiBearingY);
            bottoms[(size_t)listCount] = (int)(asc + penY - m.horiBearingY + m.height);
            ++listCount;
        }
        // spacing is in 1/64 pixel too; the sum is widened so that it cannot overflow an int.
        AddToPen(penX, (long long)spacing + face->glyph->advance.x);
    }

    // The ink edge shared by the most characters, so a single tall or accented letter does not
    // shift it. 0 when nothing was listed.
    if (commonTop)
        *commonTop = MostCommon(tops.data(), listCount);
    if (commonBottom)
        *commonBottom = MostCommon(bottoms.data(), listCount);
    return true;
}

bool CVekFont::GetBoundingRect(const char* text, int& left, int& top, int& right, int& bottom,
                               int sizeX, int sizeY, int startX, int startY, unsigned flags,
                               int spacing)
{
    // Null or ill-formed text fails here, before the box values are touched.
    uint32_t* wide = ConvertUTF8ToUTF32(text, nullptr);
    if (!wide)
        return false;
    bool ok = GetBoundingRect(wide, left, top, right, bottom, sizeX, sizeY, startX, startY, flags,
                              spacing, nullptr, nullptr);
    delete[] wide;
    return ok;
}

bool CVekFont::GetGlyphMask(uint32_t ch, int sizeX, int sizeY, int& width, int& rows, int& left,
                            int& top, int& pitch, unsigned char*& mask, unsigned flags)
{
    // Cleared first, so mask is null after every failure; the other outputs are written on success
    // only.
    mask = nullptr;
    if (!m_bLoaded || !m_pFace || !SetSize(m_pFace, sizeX, sizeY))
        return false;
    FT_Int32 loadFlags = (flags & FONTFLAG_HINTED) ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(m_pFace, CharIndex(m_pFace, ch), loadFlags) != 0)
        return false;
    if (m_pFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_pFace->glyph, &glyph) != 0)
        return false;
    // The last argument frees the outline and puts the bitmap in its place. On failure the outline
    // remains and still has to be freed.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0)
    {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_BitmapGlyph bg = (FT_BitmapGlyph)glyph;
    const FT_Bitmap& bm = bg->bitmap;
    // FreeType uses a negative pitch for rows stored bottom up; its size is the bytes per row,
    // padding included.
    int absPitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    size_t bytes = (size_t)bm.rows * (size_t)absPitch;
    // A glyph without ink, such as a space, has no bytes but still gets a buffer, so success
    // always means a non-null mask.
    unsigned char* out = new (std::nothrow) unsigned char[bytes ? bytes : 1];
    if (!out)
    {
        FT_Done_Glyph(glyph);
        return false;
    }
    for (unsigned j = 0; j < bm.rows; ++j)
        std::memcpy(out + (size_t)j * absPitch, BitmapRow(bm, (int)j), (size_t)absPitch);
    width = (int)bm.width;
    rows = (int)bm.rows;
    left = bg->left;
    top = bg->top;
    pitch = absPitch;
    mask = out;
    // Freed after the copy, because bm refers to the glyph's own memory.
    FT_Done_Glyph(glyph);
    return true;
}

uint32_t* CVekFont::ConvertUTF8ToUTF32(const char* text, int* count)
{
    if (!text)
        return nullptr;
    size_t len = std::strlen(text);
    // Keeps len + 1 within an int for the converter call.
    if (len >= (size_t)INT_MAX)
        return nullptr;
    // Enough room, as every code point takes at least one UTF-8 byte: a two-byte letter yields 1
    // code point and a count of 2 with the terminator.
    uint32_t* out = new (std::nothrow) uint32_t[len + 1];
    if (!out)
        return nullptr;
    if (!VekConvertUTF8ToUTF32(text, out, (int)len + 1, VEK_UTF_STRICT))
    {
        delete[] out;
        return nullptr;
    }
    if (count)
        *count = strlenUTF32(out) + 1;
    return out;
}

// dst must have room for the whole of src and its zero; the overload with count limits the copy.
void CVekFont::strcpyUTF32(uint32_t* dst, const uint32_t* src)
{
    if (!dst || !src)
        return;
    while ((*dst++ = *src++) != 0)
    {
    }
}

void CVekFont::strcpyUTF32(uint32_t* dst, const uint32_t* src, int count)
{
    if (!dst || !src || count < 1)
        return;
    int i = 0;
    // count is the room in dst including the zero, so 4 copies at most 3 code points. Entries
    // after the zero are left as they were.
    for (; i < count - 1 && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

int CVekFont::strlenUTF32(const uint32_t* text)
{
    if (!text)
        return 0;
    int n = 0;
    while (text[n])
        ++n;
    return n;
}
