/*
 * Manages a picture that owns two heap buffers, its pixel rows and an optional alpha plane, along
 * with an inline palette. Decode picks a decoder by format; the JPEG and JPEG 2000 ones check the
 * header size with DecodeSizeOk, allocate through Init and fill the rows in place. Init and
 * InitForRows both end in Make, which frees the old buffers first, so row, alpha and palette
 * contents from before the call are gone. The remaining code copies or swaps whole pictures, edits
 * single pixels, looks up keyword names and expands PCX runs.
 */
#include "platform/imagekit/VekPicture.h"
#include "platform/PlatMemory.h"
#include "platform/imagekit/VekPictureDecoders.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

CVekPicture::CVekPicture()
{
    // Set here because Clear leaves this limit alone.
    m_nDecodeMaxPixels = VEKPIC_MAX_PIXELS;
    m_pBits = nullptr;
    m_pAlpha = nullptr;
    Clear();
}

CVekPicture::CVekPicture(const unsigned char* data, size_t len, int format)
{
    m_nDecodeMaxPixels = VEKPIC_MAX_PIXELS;
    m_pBits = nullptr;
    m_pAlpha = nullptr;
    Clear();
    Decode(data, len, format);
}

CVekPicture::~CVekPicture()
{
    Term();
}

// Forgets the buffers without freeing them, so it suits a picture that owns none; Term is the call
// that releases them first. The decode pixel limit is deliberately not reset, since a decoder's
// Init comes through here while Decode's limit must still hold.
void CVekPicture::Clear()
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBpp = 0;
    m_nEffWidth = 0;
    m_dwType = 0;
    m_dwBackground = 0;
    m_pBits = nullptr;
    m_pAlpha = nullptr;
    std::memset(m_aPalette, 0, sizeof(m_aPalette));
    m_szError = "";
}

void CVekPicture::Term()
{
    std::free(m_pBits);
    std::free(m_pAlpha);
    // Clear wipes the error text, so it is carried across and the reason for a failure outlives
    // the picture. The pointer alone is kept, so error texts must be string literals or otherwise
    // outlive the object.
    const char* err = m_szError;
    Clear();
    m_szError = err;
}

bool CVekPicture::Init(int width, int height, int bpp, unsigned long type)
{
    return Make(width, height, bpp, type, true);
}

bool CVekPicture::InitForRows(int width, int height, int bpp, unsigned long type)
{
    return Make(width, height, bpp, type, false);
}

// Builds an empty picture in place of the old one. On failure the picture is left invalid with a
// reason in m_szError.
bool CVekPicture::Make(int width, int height, int bpp, unsigned long type, bool clear)
{
    Term();
    m_szError = "";
    // Passing this check bounds the buffer to about 50 MB (1 << 24 pixels of 3 bytes plus row
    // padding), so the size and pitch casts below cannot overflow. It also refuses zero and
    // negative sides before they are cast to unsigned.
    if ((bpp != 8 && bpp != 24) || !VekPicture_SizeOk(width, height))
    {
        m_szError = "unsupported size or depth";
        return false;
    }
    uint64_t pitch = VekPicture_Pitch((uint64_t)width, bpp);
    const size_t bytes = (size_t)(pitch * (uint64_t)height);
    m_pBits = (unsigned char*)(clear ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!m_pBits)
    {
        m_szError = "out of memory";
        return false;
    }
    if (!clear)
        plat::PrefaultPages(m_pBits, bytes);
    // With malloc the padding would hold stray bytes. A 24-bit row of width 5 uses 15 bytes of a
    // 16-byte pitch, so one byte per row is cleared.
    const size_t used = (size_t)width * (size_t)(bpp / 8);
    if (!clear && used < pitch)
        for (int y = 0; y < height; ++y)
            std::memset(m_pBits + (size_t)y * pitch + used, 0, (size_t)pitch - used);
    m_nWidth = width;
    m_nHeight = height;
    m_nBpp = bpp;
    m_nEffWidth = (int)pitch;
    m_dwType = type;
    // Index i starts as grey level i, so a grey decoder can store its samples directly as indices.
    // The fourth byte of each entry is already 0 from Clear.
    if (bpp == 8)
        for (int i = 0; i < 256; ++i)
        {
            m_aPalette[i * 4 + 0] = (unsigned char)i;
            m_aPalette[i * 4 + 1] = (unsigned char)i;
            m_aPalette[i * 4 + 2] = (unsigned char)i;
        }
    return true;
}

// The old picture is freed before the decoder runs, so data must not point into this picture's own
// buffers.
bool CVekPicture::Decode(const unsigned char* data, size_t len, int format, int64_t maxPixels)
{
    Term();
    m_szError = "";
    // Must follow Term and precede the decoder, which reads it through DecodeSizeOk. It is put
    // back to the default after the switch, on success and failure alike.
    m_nDecodeMaxPixels = maxPixels;
    if (!data || len == 0)
    {
        m_szError = "no data";
        return false;
    }
    bool ok = false;
    switch (format)
    {
    case VEKPIC_FORMAT_PNG: ok = VekDecodePng(data, len, *this); break;
    case VEKPIC_FORMAT_JPG: ok = VekDecodeJpeg(data, len, *this); break;
    case VEKPIC_FORMAT_JP2: ok = VekDecodeJp2(data, len, *this); break;
    case VEKPIC_FORMAT_TGA: ok = VekDecodeTga(data, len, *this); break;
    case VEKPIC_FORMAT_PCX: ok = VekDecodePcx(data, len, *this); break;
    default: m_szError = "unknown format"; break;
    }
    m_nDecodeMaxPixels = VEKPIC_MAX_PIXELS;
    if (!ok)
    {
        // A decoder may fail after allocating, so Term drops the half-filled picture here. A
        // decoder that gave no reason gets a general one.
        const char* err = m_szError[0] ? m_szError : "decoding failed";
        Term();
        m_szError = err;
        return false;
    }
    m_dwType = (unsigned long)format;
    return true;
}

bool CVekPicture::Copy(const CVekPicture& from)
{
    // Without this test, Init would free the source pixels before they were copied.
    if (&from == this)
        return IsValid();
    if (!from.IsValid())
    {
        Term();
        return false;
    }
    if (!Init(from.m_nWidth, from.m_nHeight, from.m_nBpp, from.m_dwType))
        return false;
    // Init derives the pitch from the same width and depth, so both buffers have the same size and
    // one block copy covers padding too.
    std::memcpy(m_pBits, from.m_pBits, from.GetSize());
    std::memcpy(m_aPalette, from.m_aPalette, sizeof(m_aPalette));
    m_dwBackground = from.m_dwBackground;
    if (from.m_pAlpha)
    {
        if (!AlphaCreate())
        {
            Term();
            return false;
        }
        std::memcpy(m_pAlpha, from.m_pAlpha, (size_t)m_nWidth * (size_t)m_nHeight);
    }
    return true;
}

// Buffer ownership changes hands by exchanging pointers, with no allocation. The palette lives
// inside the object, so its bytes go through a temporary. The decode limit stays with each object.
void CVekPicture::Swap(CVekPicture& o)
{
    unsigned char pal[sizeof(m_aPalette)];
    std::memcpy(pal, m_aPalette, sizeof(pal));
    std::memcpy(m_aPalette, o.m_aPalette, sizeof(pal));
    std::memcpy(o.m_aPalette, pal, sizeof(pal));
    std::swap(m_nWidth, o.m_nWidth);
    std::swap(m_nHeight, o.m_nHeight);
    std::swap(m_nBpp, o.m_nBpp);
    std::swap(m_nEffWidth, o.m_nEffWidth);
    std::swap(m_dwType, o.m_dwType);
    std::swap(m_dwBackground, o.m_dwBackground);
    std::swap(m_pBits, o.m_pBits);
    std::swap(m_pAlpha, o.m_pAlpha);
    std::swap(m_szError, o.m_szError);
}

unsigned char* CVekPicture::GetBits(int row)
{
    // A row outside 0 to height - 1 gives null, so callers that compute a row number must keep it
    // in range or test the result.
    if (!m_pBits || row < 0 || row >= m_nHeight)
        return nullptr;
    return m_pBits + (size_t)row * (size_t)m_nEffWidth;
}

const unsigned char* CVekPicture::GetBits(int row) const
{
    if (!m_pBits || row < 0 || row >= m_nHeight)
        return nullptr;
    return m_pBits + (size_t)row * (size_t)m_nEffWidth;
}

void CVekPicture::SetPaletteColor(int index, unsigned char r, unsigned char g, unsigned char b)
{
    if (index < 0 || index > 255)
        return;
    m_aPalette[index * 4 + 0] = b;
    m_aPalette[index * 4 + 1] = g;
    m_aPalette[index * 4 + 2] = r;
    m_aPalette[index * 4 + 3] = 0;
}

// The new rows are complete before the old ones are released, so running out of memory leaves the
// 8-bit picture intact. Pointers obtained from GetBits earlier are dead after a real conversion.
// The alpha plane stays valid because the width and height do not change.
bool CVekPicture::IncreaseBpp(int bpp)
{
    if (!m_pBits || bpp != 24)
        return false;
    if (m_nBpp == 24)
        return true;
    uint64_t pitch = VekPicture_Pitch((uint64_t)m_nWidth, 24);
    unsigned char* bits = (unsigned char*)std::calloc((size_t)(pitch * (uint64_t)m_nHeight), 1);
    if (!bits)
        return false;
    for (int y = 0; y < m_nHeight; ++y)
    {
        const unsigned char* s = m_pBits + (size_t)y * (size_t)m_nEffWidth;
        unsigned char* d = bits + (size_t)y * (size_t)pitch;
        for (int x = 0; x < m_nWidth; ++x)
        {
            // Palette entries and 24-bit pixels share the blue, green, red order, so three bytes
            // copy straight across.
            const unsigned char* e = m_aPalette + s[x] * 4;
            d[x * 3 + 0] = e[0];
            d[x * 3 + 1] = e[1];
            d[x * 3 + 2] = e[2];
        }
    }
    std::free(m_pBits);
    m_pBits = bits;
    m_nBpp = 24;
    m_nEffWidth = (int)pitch;
    return true;
}

uint32_t CVekPicture::GetPixelColor(int x, int y) const
{
    if (!m_pBits || !IsInside(x, y))
        return 0;
    const unsigned char* row = m_pBits + (size_t)y * (size_t)m_nEffWidth;
    // Both depths end up at three bytes in blue, green, red order, so one expression packs either.
    // Bytes 30, 20, 10 give 10 | 20 << 8 | 30 << 16.
    const unsigned char* p = m_nBpp == 8 ? m_aPalette + row[x] * 4 : row + x * 3;
    return (uint32_t)p[2] | (uint32_t)p[1] << 8 | (uint32_t)p[0] << 16;
}

void CVekPicture::SetPixelColor(int x, int y, uint32_t rgb)
{
    if (!m_pBits || !IsInside(x, y))
        return;
    unsigned char r = (unsigned char)(rgb & 0xFF), g = (unsigned char)((rgb >> 8) & 0xFF),
                  b = (unsigned char)((rgb >> 16) & 0xFF);
    unsigned char* row = m_pBits + (size_t)y * (size_t)m_nEffWidth;
    if (m_nBpp == 24)
    {
        row[x * 3 + 0] = b;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = r;
        return;
    }
    // 8 bits: the nearest palette entry.
    int best = 0;
    // -1 marks that nothing has been compared yet. On a tie the lower index stays, and an exact
    // match ends the search. With the grey palette, red 10, green 20, blue 30 picks index 20 at
    // distance 100 + 0 + 100 = 200.
    long bestDist = -1;
    for (int i = 0; i < 256; ++i)
    {
        const unsigned char* e = m_aPalette + i * 4;
        long db = (long)e[0] - b, dg = (long)e[1] - g, dr = (long)e[2] - r;
        long d = db * db + dg * dg + dr * dr;
        if (bestDist < 0 || d < bestDist)
        {
            bestDist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    row[x] = (unsigned char)best;
}

bool CVekPicture::AlphaCreate(bool opaque)
{
    if (!m_pBits)
        return false;
    // An existing plane is kept with its contents, even when opaque is asked for; call AlphaDelete
    // first to start afresh.
    if (m_pAlpha)
        return true;
    size_t n = (size_t)m_nWidth * (size_t)m_nHeight;
    m_pAlpha = (unsigned char*)std::malloc(n);
    if (!m_pAlpha)
        return false;
    if (opaque)
        std::memset(m_pAlpha, 255, n);
    return true;
}

void CVekPicture::AlphaDelete()
{
    std::free(m_pAlpha);
    m_pAlpha = nullptr;
}

unsigned char CVekPicture::AlphaGet(int x, int y) const
{
    if (!m_pAlpha || !IsInside(x, y))
        return 255;
    // The plane has no row padding, so the step is the width and not m_nEffWidth.
    return m_pAlpha[(size_t)y * (size_t)m_nWidth + (size_t)x];
}

void CVekPicture::AlphaSet(int x, int y, unsigned char a)
{
    if (!m_pAlpha || !IsInside(x, y))
        return;
    m_pAlpha[(size_t)y * (size_t)m_nWidth + (size_t)x] = a;
}

unsigned char* CVekPicture::AlphaGetPointer(int x, int y)
{
    if (!m_pAlpha || !IsInside(x, y))
        return nullptr;
    return m_pAlpha + (size_t)y * (size_t)m_nWidth + (size_t)x;
}

// The order must follow the VEKPIC_IM_ constants, because the lookup turns a position into a
// value: "BICUBIC" at index 3 gives 3 + 1 = 4, VEKPIC_IM_BICUBIC.
static const char* const s_aInterpNames[] = {
    "NEAREST_NEIGHBOUR", "BILINEAR", "BSPLINE", "BICUBIC",  "BICUBIC2", "LANCZOS",  "BOX",
    "HERMITE",           "HAMMING",  "SINC",    "BLACKMAN", "BESSEL",   "GAUSSIAN", "QUADRATIC",
    "MITCHELL",          "CATROM",
};

// Same pairing with the VEKPIC_OM_ constants: "mirror" matches index 5 and gives 6.
static const char* const s_aOverflowNames[] = {
    "COLOR", "BACKGROUND", "TRANSPARENT", "WRAP", "REPEAT", "MIRROR",
};

int VekPicture_InterpolationFromName(const char* name)
{
    if (!name)
        return 0;
    for (size_t i = 0; i < sizeof(s_aInterpNames) / sizeof(s_aInterpNames[0]); ++i)
        if (strcasecmp(name, s_aInterpNames[i]) == 0)
            return (int)i + VEKPIC_IM_NEAREST_NEIGHBOUR;
    return 0;
}

int VekPicture_OverflowFromName(const char* name)
{
    if (!name)
        return 0;
    for (size_t i = 0; i < sizeof(s_aOverflowNames) / sizeof(s_aOverflowNames[0]); ++i)
        if (strcasecmp(name, s_aOverflowNames[i]) == 0)
            return (int)i + VEKPIC_OM_COLOR;
    return 0;
}

bool VekPicture_DecodePcxRuns(const unsigned char* src, size_t srcLen, unsigned char* dst,
                              size_t dstLen, size_t* consumed)
{
    size_t in = 0, out = 0;
    while (out < dstLen)
    {
        if (in >= srcLen)
            break;
        unsigned char b = src[in++];
        // A value of 0xC0 or more cannot stand alone and needs a run of one. The bytes 0x07, 0xC3,
        // 0x20, 0xC1, 0xFF expand to 07 20 20 20 FF.
        if (b < 0xC0)
        {
            dst[out++] = b;
            continue;
        }
        if (in >= srcLen)
            break;
        size_t count = b & 0x3F;
        unsigned char v = src[in++];
        size_t room = dstLen - out;
        // A run longer than the space left is cut at dstLen and its surplus is dropped, yet both
        // its bytes count as consumed. A count of 0 (byte 0xC0) writes nothing but still moves the
        // input on, so the loop ends.
        if (count > room)
            count = room;
        std::memset(dst + out, v, count);
        out += count;
    }
    if (consumed)
        *consumed = in;
    if (out < dstLen)
    {
        std::memset(dst + out, 0, dstLen - out);
        return false;
    }
    return true;
}
