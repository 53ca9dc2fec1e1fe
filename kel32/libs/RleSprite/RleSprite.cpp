// CRLESprite: loading, saving, encoding and decoding of the runs.
#include "kel32/libs/RleSprite/RleSprite.h"

#include <cstring>
#include <new>
#include <vector>

#include "MacUtils/Mfc/File.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "platform/PlatBytes.h"

// Turns palette pictures into rows of runs and back, and keeps them as the sprite's own buffer.
// Encoding or loading fills m_pData, m_size, the key index and the pixel size together, and Decode
// and Save read them again. Incoming runs are walked to the last row before they replace anything,
// so a refused load leaves the sprite as it was. On a 16-bit target the literals are usually
// widened through the palette during loading, and such a sprite can no longer be decoded or saved
// here. Effect tables are only borrowed: each sprite holds a pointer, taken from its caller or
// from the class-wide defaults below.
CColorLookup* CRLESprite::s_pCompositeLookup = nullptr;
CColorLookup* CRLESprite::s_pDestLookup = nullptr;
CColorLookup* CRLESprite::s_pSourceLookup = nullptr;
CColorLookup* CRLESprite::s_pTransporterLookup = nullptr;
CColorLookup* CRLESprite::s_p16BitLightFXLookup = nullptr;
CColorLookup* CRLESprite::s_pDownSampleLookup = nullptr;
CColorLookup* CRLESprite::s_p8to16BitPromotionLookup = nullptr;
// Shared by the whole class, so only one effect run can use it at a time. It has room for 128
// two-byte pixels, and a control byte counts at most 127, so a single run fits.
unsigned char CRLESprite::s_nVideoBuffer[128 * 2];

// A sprite file is this header of eight 32-bit words, then the runs, then an optional palette of
// 256 three-byte entries (768 bytes). The palette has no offset of its own; it is found by
// counting back from the end of the data.
static const int kHeaderSize = 32;
static const int kFilePaletteSize = 768;
// The longest run Create writes, giving control bytes up to 0x7E for literals and 0xFE for skips.
// The readers accept 127 as well.
static const int kMaxRun = 126;

// ---------------------------------------------------------------------------
// CColorLookup

CColorLookup::CColorLookup() : m_pData(nullptr), m_dwSize(0) {}

CColorLookup::~CColorLookup()
{
    Term();
}

// The old table is freed before the new one is filled, so data must not point into this object's
// own table. After a failure the object is empty, not holding its earlier contents.
int CColorLookup::Init(unsigned long size, const void* data)
{
    Term();
    if (size == 0)
        return 0;
    // Whole words, so 16-bit tables are aligned and complete.
    m_pData = new (std::nothrow) unsigned char[size + 1]();
    if (!m_pData)
        return 0;
    if (data)
        memcpy(m_pData, data, size);
    m_dwSize = size;
    return 1;
}

// Leaves the object empty, so it may be called repeatedly, and Init can follow it.
void CColorLookup::Term()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_dwSize = 0;
}

// ---------------------------------------------------------------------------
// CRLESprite

CRLESprite::CRLESprite()
    : m_bLowQuality(0), m_size(0, 0), m_pData(nullptr), m_nDataSize(0), m_dwBlitType(RLEBLT_NORMAL),
      m_nSFXValue(128), m_pLookup(nullptr), m_pPalette(nullptr), m_nKeyIndex(-1),
      m_bySrcPixelSize(1), m_byTargetPixelSize(1), m_b555(0), m_pRedAlpha(nullptr),
      m_pGreenAlpha(nullptr), m_pBlueAlpha(nullptr)
{
}

// Frees the runs and the palette only. The lookup belongs to whoever made it and must live as long
// as sprites still point to it.
CRLESprite::~CRLESprite()
{
    delete[] m_pData;
    delete[] m_pPalette;
}

// Walks the runs row by row without storing anything. For a width of 10 with one-byte pixels, the
// bytes 83 05 a b c d e 82 skip 3, pass 5 literals and skip 2, which fills the row and takes 8
// bytes. Bytes left over after the last row are accepted; used tells the caller where the rows
// ended.
bool CRLESprite::CheckRuns(const unsigned char* runs, long length, int width, int height,
                           int pixelSize, long* used)
{
    const unsigned char* p = runs;
    const unsigned char* end = runs + length;
    for (int y = 0; y < height; ++y)
    {
        int x = 0;
        while (x < width)
        {
            if (p >= end)
                return false;
            unsigned c = *p++;
            int n;
            if (c >= 0x80)
            {
                n = (int)c - 0x80;
            }
            else
            {
                n = (int)c;
                // Compared with the bytes that remain before p moves, so p never passes end.
                if ((long)n * pixelSize > end - p)
                    return false;
                p += (long)n * pixelSize;
            }
            // A run of 0 pixels is allowed: it leaves x alone but has used up its control byte, so
            // the loop still stops at end.
            if (n > width - x)
                return false; // a run crosses the row end
            x += n;
        }
    }
    if (used)
        *used = (long)(p - runs);
    return true;
}

// The runs widened to 16-bit literals through `palette`; null on failure.
static unsigned char* WidenRuns(const unsigned char* runs, long length, int width, int height,
                                const PALETTEENTRY* palette, int* newLength)
{
    if (!runs || !palette || width <= 0 || height <= 0)
        return nullptr;
    // Each palette entry is converted once here, so a literal costs one table read. A literal is a
    // byte, so 256 entries cover every index.
    unsigned short words[256];
    for (int i = 0; i < 256; ++i)
        words[i] = CDirectSurf::RgbToWord(palette[i].peRed, palette[i].peGreen, palette[i].peBlue);

    // First pass: size the output (each control byte 1, each literal 2).
    const unsigned char* end = runs + length;
    const unsigned char* p = runs;
    long size = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width;)
        {
            if (p >= end)
                return nullptr;
            unsigned c = *p++;
            int n = c >= 0x80 ? (int)c - 0x80 : (int)c;
            if (n > width - x)
                return nullptr;
            // Only literals grow. For a width of 5, the bytes 82 03 a b c count as 1 + 1 + 6 = 8
            // output bytes from 5 input bytes.
            ++size;
            if (c < 0x80)
            {
                if (n > end - p)
                    return nullptr;
                p += n;
                size += 2l * n;
            }
            x += n;
        }
    }
    if (size > 0x7FFFFFFFl)
        return nullptr;
    unsigned char* out = new (std::nothrow) unsigned char[size > 0 ? size : 1];
    if (!out)
        return nullptr;

    // Second pass: copy the control bytes, write each index as its word.
    p = runs;
    // This pass checks no bounds, because it reads the same bytes that the first pass has walked
    // and writes exactly the size counted there. Any change to one loop must be made in the other.
    unsigned char* q = out;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width;)
        {
            unsigned c = *p++;
            *q++ = (unsigned char)c;
            if (c >= 0x80)
            {
                x += (int)c - 0x80;
                continue;
            }
            for (unsigned i = 0; i < c; ++i)
            {
                // Written byte by byte, low byte first, so the stored order does not depend on the
                // machine and q need not be aligned: a control byte can leave it at an odd
                // address.
                unsigned short w = words[*p++];
                *q++ = (unsigned char)w;
                *q++ = (unsigned char)(w >> 8);
            }
            x += (int)c;
        }
    }
    if (newLength)
        *newLength = (int)size;
    return out;
}

// The runs must match this sprite's current width and height. The sprite itself is not changed,
// and the caller owns the returned array and frees it with delete[]. Without a palette, as after a
// load that widened the literals, the result is null.
unsigned char* CRLESprite::Convert8To16(const unsigned char* runs, int length, int* newLength)
{
    return WidenRuns(runs, length, GetWidth(), GetHeight(), m_pPalette, newLength);
}

int CRLESprite::Load(unsigned char* data, int length, unsigned char targetDepth)
{
    if (!data || length < kHeaderSize)
        return 0;
    if (targetDepth != 8 && targetDepth != 16)
        return 0;

    uint32_t flags = plat::GetLe32(data + 4);
    uint32_t width = plat::GetLe32(data + 8);
    uint32_t height = plat::GetLe32(data + 12);
    // Three outcomes follow: depth 8 gives source and target sizes 1 and 1, depth 16 gives 2 and
    // 2, and depth 16 with either of these flags gives 1 and 2. In the last case the sprite keeps
    // palette indexes although its target has 16-bit pixels.
    bool keep8 = (flags & (PIDFLAG_RLECOMPOSITE | PIDFLAG_RLEKEEP8)) != 0;
    int srcSize = (!keep8 && targetDepth == 16) ? 2 : 1;
    int targetSize = targetDepth == 16 ? 2 : 1;
    int key = (flags & PIDFLAG_KEYINDEX) ? (int)(plat::GetLe32(data + 24) & 0xFF) : -1;
    bool hasPalette = (flags & PIDFLAG_PALETTE) != 0;

    // What lies between header and palette belongs to the runs. A length of 900 with a palette
    // leaves 900 - 32 - 768 = 100 bytes.
    long dataSize = (long)length - kHeaderSize - (hasPalette ? kFilePaletteSize : 0);
    if (dataSize < 0)
        return 0;
    // Compared while still unsigned, so a value with the top bit set is refused as too large
    // instead of becoming negative in the casts below.
    if (width < 1 || width > (uint32_t)kMaxSide || height < 1 || height > (uint32_t)kMaxSide)
        return 0;
    const unsigned char* runs = data + kHeaderSize;
    // The pixel size is 1 whatever the target depth, since literals in the data are palette
    // indexes; widening comes later.
    if (!CheckRuns(runs, dataSize, (int)width, (int)height, 1, nullptr))
        return 0;

    // Build everything new before anything of the sprite is replaced.
    PALETTEENTRY* newPalette = nullptr;
    // For an 8-bit target the palette bytes are left out of the run length above but are not
    // stored.
    if (hasPalette && targetDepth == 16)
    {
        newPalette = new (std::nothrow) PALETTEENTRY[256]();
        if (!newPalette)
            return 0;
        const unsigned char* pal = runs + dataSize;
        for (int i = 0; i < 256; ++i)
        {
            newPalette[i].peRed = pal[i * 3];
            newPalette[i].peGreen = pal[i * 3 + 1];
            newPalette[i].peBlue = pal[i * 3 + 2];
        }
    }
    unsigned char* newData = nullptr;
    int newSize = 0;
    if (srcSize == 2)
    {
        // Data without its own palette is widened through the one the sprite already has. With
        // neither, WidenRuns returns null and the load is refused.
        const PALETTEENTRY* pal = newPalette ? newPalette : m_pPalette;
        newData = WidenRuns(runs, dataSize, (int)width, (int)height, pal, &newSize);
        if (!newData)
        {
            delete[] newPalette;
            return 0;
        }
    }
    else
    {
        newData = new (std::nothrow) unsigned char[dataSize > 0 ? dataSize : 1];
        if (!newData)
        {
            delete[] newPalette;
            return 0;
        }
        memcpy(newData, runs, (size_t)dataSize);
        newSize = (int)dataSize;
    }

    // Every step that can fail is done by now; from here on the members are replaced together.
    if (newPalette)
    {
        delete[] m_pPalette;
        m_pPalette = newPalette;
    }
    if (srcSize == 2)
    {
        // The literals are widened: the palette has served.
        delete[] m_pPalette;
        m_pPalette = nullptr;
    }
    delete[] m_pData;
    m_pData = newData;
    m_nDataSize = newSize;
    m_size = CSize((int)width, (int)height);
    m_nKeyIndex = key;
    m_bySrcPixelSize = (unsigned char)srcSize;
    m_byTargetPixelSize = (unsigned char)targetSize;
    return 1;
}

// The size limits are tested before the buffer is allocated, and the upper one also keeps the
// later cast to int in range. A short read is refused.
int CRLESprite::Load(CString fileName, unsigned char targetDepth)
{
    CFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::typeBinary))
        return 0;
    unsigned long length = file.GetLength();
    if (length < (unsigned long)kHeaderSize || length > (unsigned long)kMaxFileSize)
        return 0;
    std::vector<unsigned char> buf(length);
    if (file.Read(buf.data(), length) != length)
        return 0;
    file.Close();
    return Load(buf.data(), (int)length, targetDepth);
}

// Only one-byte literals can be written, so a sprite whose literals were widened is refused. The
// header's size and flags are written as given, so the caller must make them agree with the
// sprite; PIDFLAG_PALETTE needs a palette to be present.
int CRLESprite::Save(CString fileName, ImageDataHdr_struc header)
{
    if (m_bySrcPixelSize != 1 || !m_pData)
        return 0;
    CFile file;
    if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return 0;
    unsigned char hdr[kHeaderSize];
    const uint32_t words[8] = {header.dwReserved0,
                               header.dwFlags,
                               header.dwWidth,
                               header.dwHeight,
                               (uint32_t)header.nAdjustX,
                               (uint32_t)header.nAdjustY,
                               header.dwKeyIndex,
                               header.dwReserved7};
    for (int i = 0; i < 8; ++i)
        plat::SetLe32(hdr + i * 4, words[i]);
    if (file.Write(hdr, sizeof(hdr)) != (long)sizeof(hdr))
        return 0;
    if (m_nDataSize > 0 && file.Write(m_pData, (unsigned long)m_nDataSize) != (long)m_nDataSize)
        return 0;
    if (header.dwFlags & PIDFLAG_PALETTE)
    {
        if (!m_pPalette)
            return 0;
        unsigned char pal[kFilePaletteSize];
        for (int i = 0; i < 256; ++i)
        {
            pal[i * 3] = m_pPalette[i].peRed;
            pal[i * 3 + 1] = m_pPalette[i].peGreen;
            pal[i * 3 + 2] = m_pPalette[i].peBlue;
        }
        if (file.Write(pal, sizeof(pal)) != (long)sizeof(pal))
            return 0;
    }
    // The result of closing counts too, so an error reported only at that point still makes the
    // save fail.
    return file.Close() == 0 ? 1 : 0;
}

int CRLESprite::Save(CString fileName, int adjustX, int adjustY)
{
    ImageDataHdr_struc header;
    header.dwReserved0 = 0;
    header.dwFlags = PIDFLAG_TRANSPARENT | PIDFLAG_SYSMEM | PIDFLAG_RLEWRITER1 |
                     PIDFLAG_RLEWRITER2 | PIDFLAG_RLESPRITE;
    if (m_pPalette)
        header.dwFlags |= PIDFLAG_PALETTE;
    // The flag is what tells Load that a key exists. The index word is 0 both for key 0 and for no
    // key, so it cannot tell them apart.
    if (m_nKeyIndex != -1)
        header.dwFlags |= PIDFLAG_KEYINDEX;
    header.dwWidth = (uint32_t)m_size.cx;
    header.dwHeight = (uint32_t)m_size.cy;
    header.nAdjustX = adjustX;
    header.nAdjustY = adjustY;
    header.dwKeyIndex = m_nKeyIndex != -1 ? (uint32_t)(m_nKeyIndex & 0xFF) : 0;
    header.dwReserved7 = 0;
    return Save(fileName, header);
}

// Pitch is the distance between rows in bytes, and -1 means the rows are packed. Passing no
// palette keeps the one the sprite already has.
int CRLESprite::Create(unsigned char* pixels, int width, int height, int pitch, int key,
                       PALETTEENTRY* palette)
{
    if (!pixels)
        return 0;
    if (pitch == -1)
        pitch = width;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || pitch < width)
        return 0;

    std::vector<unsigned char> runs;
    // Only an estimate to save regrowth. Alternating key and other pixels need more, 3 bytes for
    // every 2 pixels, and the vector then grows.
    runs.reserve((size_t)width * height / 2 + height);
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* row = pixels + (long)y * pitch;
        for (int x = 0; x < width;)
        {
            // With a key of -1 no byte compares equal, so the whole picture becomes literal runs.
            bool isKey = row[x] == key;
            int n = 1;
            // A run ends at the row end, at kMaxRun or where key and non-key pixels meet. A row of
            // 300 key pixels becomes skips of 126, 126 and 48, the bytes FE FE B0.
            while (x + n < width && n < kMaxRun && (row[x + n] == key) == isKey)
                ++n;
            if (isKey)
            {
                runs.push_back((unsigned char)(0x80 + n));
            }
            else
            {
                runs.push_back((unsigned char)n);
                runs.insert(runs.end(), row + x, row + x + n);
            }
            x += n;
        }
    }
    if (runs.size() > 0x7FFFFFFFu)
        return 0;
    unsigned char* data = new (std::nothrow) unsigned char[runs.size()];
    PALETTEENTRY* newPalette = palette ? new (std::nothrow) PALETTEENTRY[256] : nullptr;
    // Both allocations are judged together before any member changes; deleting the one that is
    // null does nothing.
    if (!data || (palette && !newPalette))
    {
        delete[] data;
        delete[] newPalette;
        return 0;
    }
    memcpy(data, runs.data(), runs.size());
    delete[] m_pData;
    m_pData = data;
    m_nDataSize = (int)runs.size();
    m_size = CSize(width, height);
    m_nKeyIndex = key;
    m_bySrcPixelSize = 1;
    if (newPalette)
    {
        memcpy(newPalette, palette, 256 * sizeof(PALETTEENTRY));
        delete[] m_pPalette;
        m_pPalette = newPalette;
    }
    return 1;
}

int CRLESprite::Create(CDirectSurf* surface, int key, PALETTEENTRY* palette)
{
    // The runs hold palette indexes: only 8-bit surfaces are encoded.
    if (!surface || surface->GetMemPixelWidth() != 1)
        return 0;
    unsigned char* bits = surface->LockBytes(nullptr);
    if (!bits)
        return 0;
    // The size and pitch are read while the surface is locked. Create copies the pixels into runs
    // of its own, so the surface can be unlocked whether or not it succeeded.
    int result =
        Create(bits, surface->GetWidth(), surface->GetHeight(), surface->GetPitch(), key, palette);
    surface->Unlock();
    return result;
}

// The buffer must hold width x height bytes. The runs are checked again as they are read, so a 0
// can come after some rows have already been written.
int CRLESprite::Decode(unsigned char* buffer)
{
    if (!buffer || !m_pData || m_bySrcPixelSize != 1)
        return 0;
    int width = GetWidth();
    unsigned char fill = m_nKeyIndex != -1 ? (unsigned char)m_nKeyIndex : 0;
    const unsigned char* p = m_pData;
    const unsigned char* end = m_pData + m_nDataSize;
    for (int y = 0; y < GetHeight(); ++y)
    {
        unsigned char* row = buffer + (long)y * width;
        for (int x = 0; x < width;)
        {
            if (p >= end)
                return 0;
            unsigned c = *p++;
            int n = c >= 0x80 ? (int)c - 0x80 : (int)c;
            // Only literals need bytes behind their control byte; a skip has to fit the row and
            // nothing more.
            if (n > width - x || (c < 0x80 && n > end - p))
                return 0;
            if (c >= 0x80)
            {
                memset(row + x, fill, (size_t)n);
            }
            else
            {
                memcpy(row + x, p, (size_t)n);
                p += n;
            }
            x += n;
        }
    }
    return 1;
}

// Without a lookup the sprite takes the class-wide default as it stands now, so a later
// SetStaticLookup does not reach it until this is called again. Types not listed in the switch
// keep whatever lookup was set before.
void CRLESprite::SetBlitType(unsigned long type, CColorLookup* lookup)
{
    m_dwBlitType = type;
    if (lookup)
    {
        m_pLookup = lookup;
        return;
    }
    switch (type)
    {
    case RLEBLT_COMPOSITE: m_pLookup = s_pCompositeLookup; break;
    case RLEBLT_DEST: m_pLookup = s_pDestLookup; break;
    case RLEBLT_SOURCE: m_pLookup = s_pSourceLookup; break;
    case RLEBLT_TRANSPORTER: m_pLookup = s_pTransporterLookup; break;
    case RLEBLT_16BITLIGHT: m_pLookup = s_p16BitLightFXLookup; break;
    case RLEBLT_PROMOTE:
    case RLEBLT_PROMOTEALPHA: m_pLookup = s_p8to16BitPromotionLookup; break;
    default: break;
    }
}

// Stores the pointer without taking ownership. Both promotion types share one slot, so setting
// either replaces the table for both.
void CRLESprite::SetStaticLookup(CColorLookup* lookup, unsigned long type)
{
    switch (type)
    {
    case RLEBLT_COMPOSITE: s_pCompositeLookup = lookup; break;
    case RLEBLT_DEST: s_pDestLookup = lookup; break;
    case RLEBLT_SOURCE: s_pSourceLookup = lookup; break;
    case RLEBLT_TRANSPORTER: s_pTransporterLookup = lookup; break;
    case RLEBLT_16BITLIGHT: s_p16BitLightFXLookup = lookup; break;
    case RLEBLT_DOWNSAMPLE: s_pDownSampleLookup = lookup; break;
    case RLEBLT_PROMOTE:
    case RLEBLT_PROMOTEALPHA: s_p8to16BitPromotionLookup = lookup; break;
    default: break;
    }
}
