// Image loaders into surfaces: the switches and the custom-format hook they
// read, the PID header, the extension table, and the byte-level decoders of
// BMP, PCX and PID files. The loaders themselves and the dispatch by type
// code or file name are CDirectSurf members
// (InitBmp, LoadPcx, InitPng, ...; see DirectSurf.h).
//
// Every decoder here is bounded by the length it is given: a header that
// points outside the data, sizes beyond the limits, or run data that ends
// before the picture is full fail the load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "MacUtils/DDraw/DDraw.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "platform/imagekit/VekPicture.h"

class CDirectSurf;
class CDirectDrawMgr;

// Loader switches.
extern unsigned char
    g_bLoadCxImageAlphaMasks; // 1: kit images (type 10) copy their alpha into the pixels
extern unsigned char g_bLoadPngAlphaMasks; // 1: PNG alpha goes into the pixels
// Read by no loader: it stays because the game's page load saves, clears and
// restores it around its loads.
extern unsigned char g_bLoadJp2AlphaMasks;

// A picture format's file extension with its dot and its end.
constexpr int DIRECTSURF_EXTENSION_SIZE = 8;

// The hook for one extra picture format.
class CDirectSurfCustomImageDecoderBase
{
public:
    CDirectSurfCustomImageDecoderBase();
    virtual ~CDirectSurfCustomImageDecoderBase();
    // Fills `image` from `len` bytes at `data`; true on success.
    virtual bool Decode(CVekPicture& image, unsigned char* data, unsigned int len) = 0;
    unsigned long GetType() const { return m_dwType; }
    const char* GetExtension() const { return m_szExtension; }

protected:
    unsigned long m_dwType; // archive item type: three letters, first in bits 16..23
    char m_szExtension[DIRECTSURF_EXTENSION_SIZE]; // with its dot, e.g. ".VKM"
};

// The registered custom format (set by the image manager).
extern CDirectSurfCustomImageDecoderBase* g_pCustomImageDecoder;
extern char g_sCustomImageExtension[DIRECTSURF_EXTENSION_SIZE];
extern unsigned long g_nCustomImageType;
// Registers a decoder (null unregisters); a later registration replaces the earlier.
void DirectSurf_SetCustomImageDecoder(CDirectSurfCustomImageDecoderBase* decoder);

// PID / RLE sprite file header: eight little-endian 32-bit words.
struct ImageDataHdr_struc
{
    uint32_t dwReserved0;
    uint32_t dwFlags;
    uint32_t dwWidth; // a multiple of 4
    uint32_t dwHeight;
    int32_t nAdjustX; // hot-spot adjustment
    int32_t nAdjustY;
    uint32_t dwKeyIndex; // low byte, with PIDFLAG_KEYINDEX
    uint32_t dwReserved7;
};

#define PIDFLAG_TRANSPARENT 0x01
#define PIDFLAG_NOSYSMEM 0x02
#define PIDFLAG_SYSMEM 0x04
#define PIDFLAG_RLEWRITER1 0x08
#define PIDFLAG_RLEWRITER2 0x10
#define PIDFLAG_RLESPRITE 0x20
#define PIDFLAG_RLECOMPOSITE 0x40
#define PIDFLAG_PALETTE 0x80
#define PIDFLAG_KEYINDEX 0x100
#define PIDFLAG_RLEKEEP8 0x200

// Creation capabilities the loaders adjust.
#define DDLOAD_CAPS_SYSTEMMEMORY 0x800ul
#define DDLOAD_CAPS_VIDEOMEMORY 0x4000ul

// The image type code of a file name by its extension (".BMP", ".PCX",
// ".PID", ".PNG", ".JPG", ".JP2", ".TGA", then the registered custom one,
// compared ignoring case from the last '.'); 0 when none matches.
int DirectSurf_ImageTypeFromName(const char* name);

// A decoded BMP, PCX or PID picture, rows handed to the pixel conversions.
struct DDLoadedImage
{
    int nWidth;
    int nHeight;
    int nDepth;                 // 8 or 24
    int nOrder;                 // 2 bottom-up (BMP), 1 top-down
    int nPitch;                 // source row pitch; 0 packed
    const unsigned char* pRows; // points into the input (BMP) or into pOwned
    unsigned char* pOwned;      // malloc'ed buffer of the decoders, or null
    PALETTEENTRY aPalette[256]; // red, green, blue, 0
    int bHasPalette;
    uint32_t dwPidFlags; // PID only
};

void DDLoadedImage_Free(DDLoadedImage* img);

// Header of a BMP: the size and bit count, checked against the length.
// BMP: 8 or 24 bits, bottom-up; rows at the pixel offset, padded to 4 bytes.
bool DDLoad_ParseBmp(const unsigned char* data, size_t len, DDLoadedImage* out);
// PCX: 1 plane (8 bits; palette from the last 768 bytes when wantPalette) or
// 3 planes (24 bits, packed red, green, blue). Rows top-down and packed.
bool DDLoad_DecodePcx(const unsigned char* data, size_t len, bool wantPalette, DDLoadedImage* out);
// Only the size of a PCX (for the refilling loader's size check).
bool DDLoad_PcxSize(const unsigned char* data, size_t len, int* width, int* height, int* planes);
// PID header; false when it is short, the width is not a multiple of 4 or
// the size is out of range.
bool DDLoad_ParsePidHeader(const unsigned char* data, size_t len, ImageDataHdr_struc* hdr);
// PID pixels (8-bit indices, top-down, packed); the palette when the file
// has one (flag 0x80: the last 768 bytes, the file longer than 768 bytes).
bool DDLoad_DecodePid(const unsigned char* data, size_t len, DDLoadedImage* out);

// Writes a BMP of 8-bit (with palette) or 24-bit rows, blue-green-red,
// given top-down with `pitch` bytes between rows. 16-bit sources are passed
// as 24-bit rows. With `append` the file must exist and is written at its
// end. True when every byte was written.
bool DDLoad_WriteBmp(const char* path, const unsigned char* rows, int width, int height, int pitch,
                     int bits, const PALETTEENTRY* palette, bool append);

// The decoding half of the PNG loaders, which touches no shared state and so
// may run on any thread: the picture as the PNG loaders take it (24 bits).
bool DirectSurf_DecodePng(const unsigned char* data, size_t len, CVekPicture& out);

// What the PNG loaders' pixels depend on besides the file: the display
// depth, the source colour key and the alpha switch, read on the main thread.
struct DirectSurfPngForm
{
    int depth = 0;
    unsigned long key = 0;
    bool alphaPixels = false;
    bool operator==(const DirectSurfPngForm& o) const
    {
        return depth == o.depth && key == o.key && alphaPixels == o.alphaPixels;
    }
};
DirectSurfPngForm DirectSurf_PngForm(CDirectDrawMgr* mgr);

// Bytes that a resize leaves as they are, for buffers filled right after.
template <class T>
struct DirectSurfUninitAlloc : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        typedef DirectSurfUninitAlloc<U> other;
    };
    DirectSurfUninitAlloc() = default;
    template <class U>
    DirectSurfUninitAlloc(const DirectSurfUninitAlloc<U>&)
    {
    }
    template <class U>
    void construct(U* p)
    {
        ::new ((void*)p) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new ((void*)p) U(std::forward<Args>(args)...);
    }
};
typedef std::vector<unsigned char, DirectSurfUninitAlloc<unsigned char>> DirectSurfPixelBytes;

// A PNG decoded off the main thread; for a 32-bit form also its pixels as a
// 32-bit surface holds them (rows from the top, no padding), so the surface
// only has to copy them.
struct DirectSurfDecodedPng
{
    CVekPicture picture;
    DirectSurfPngForm form;
    DirectSurfPixelBytes pixels;
    // The item's bytes, kept to make the picture again (see
    // DirectSurf_KeepSource); may be empty.
    std::vector<unsigned char> bytes;
};
// Any thread: decodes and, for a 32-bit form, makes the pixels. False when
// the picture does not decode; pixels left empty when not made.
bool DirectSurf_DecodePngFor(const unsigned char* data, size_t len, const DirectSurfPngForm& form,
                             DirectSurfDecodedPng& out);
// The other half: makes the surface, the same as from the file. The pixels
// are used only when the form is still the current one; otherwise the
// picture is converted here (and may be changed on the way).
int DirectSurf_InitDecodedPng(CDirectSurf* surf, CDirectDrawMgr* mgr, DirectSurfDecodedPng& png,
                              unsigned long flags);

// The caps a picture whose alpha goes into its pixels is made with: system
// memory, not video memory.
unsigned long DirectSurf_SysMemCaps(unsigned long flags);

// Gives a picture just loaded from bytes of the type a source that makes it
// again from a copy of them, the same way (type, caps, key, the PNG form
// of the time), so its pixels can be freed while unused (see
// DIRECTDRAWSURFACE3::SetPixelSource). Surfaces with a memory copy, and
// pictures too small for pages of their own, get none.
void DirectSurf_KeepSource(CDirectSurf* surf, CDirectDrawMgr* mgr, std::vector<unsigned char> bytes,
                           int type, unsigned long caps, unsigned long colorKey);

// The memory forms with a length, for callers that have one: the members
// LoadBmp(mgr, data) take none and can only trust the file's own size field.
int DirectSurf_LoadBmp(CDirectSurf* surf, CDirectDrawMgr* mgr, unsigned char* data,
                       unsigned long len);
