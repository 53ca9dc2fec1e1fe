// DirectDraw look-alike: the display object, surfaces, palettes and their
// records. Every surface is a 32-bit pixel buffer (bytes red, green, blue,
// alpha in memory, pitch = width * 4). Surfaces that are drawn into by the
// device (the screen and the engine's pages) also own a target, whose picture
// is kept by the device back end chosen at start-up (DDrawBackend.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MacUtils/Win32/WinTypes.h"

// Result codes.
#define DD_OK 0
#define DDERR_GENERIC (-1)
#define DDERR_INVALIDPARAMS (-2)
#define DDERR_UNSUPPORTED (-3)
#define DDERR_CANNOTDETACHSURFACE (-20)
#define DDERR_OUTOFMEMORY (-108)
#define DDERR_INVALIDRECT (-150)
#define DDERR_NOTFOUND (-255)
#define DDERR_SURFACEALREADYATTACHED (-410)
#define DDERR_SURFACELOST (-450)
#define DDERR_SURFACENOTATTACHED (-460)
#define DDERR_TOOBIGSIZE (-480)
#define DDERR_WASSTILLDRAWING (-540)
#define DDERR_WRONGMODE (-587)

// Capability bits (_DDSCAPS).
#define DDSCAPS_RENDERTARGET 0x00000001ul // own target drawn by the device
#define DDSCAPS_ALPHA 0x00000002ul
#define DDSCAPS_BACKBUFFER 0x00000004ul
#define DDSCAPS_COMPLEX 0x00000008ul
#define DDSCAPS_FLIP 0x00000010ul
#define DDSCAPS_FRONTBUFFER 0x00000020ul
#define DDSCAPS_OFFSCREENPLAIN 0x00000040ul
#define DDSCAPS_OVERLAY 0x00000080ul
#define DDSCAPS_PALETTE 0x00000100ul
#define DDSCAPS_PRIMARYSURFACE 0x00000200ul
#define DDSCAPS_SYSTEMMEMORY 0x00000800ul
#define DDSCAPS_TEXTURE 0x00001000ul
#define DDSCAPS_VIDEOMEMORY 0x00004000ul
#define DDSCAPS_OPAQUESOURCE 0x00008000ul // blits from it are drawn without blending
#define DDSCAPS_ZBUFFER 0x00020000ul

// Descriptor flags (_DDSURFACEDESC::dwFlags).
#define DDSD_CAPS 0x00000001ul
#define DDSD_HEIGHT 0x00000002ul
#define DDSD_WIDTH 0x00000004ul
#define DDSD_PITCH 0x00000008ul
#define DDSD_BACKBUFFERCOUNT 0x00000020ul
#define DDSD_ZBUFFERBITDEPTH 0x00000040ul
#define DDSD_ALPHABITDEPTH 0x00000080ul
#define DDSD_LPSURFACE 0x00000800ul
#define DDSD_PIXELFORMAT 0x00001000ul
#define DDSD_CKSRCBLT 0x00010000ul
#define DDSD_REFRESHRATE 0x00040000ul

#define DDPF_RGB 0x00000040ul

// Blit flags.
#define DDBLT_ALPHACONST 0x00000001ul // use _DDBLTFX::dwAlphaDestConst
#define DDBLT_ALPHASRC 0x00000020ul   // source alpha: raw copy in memory, additive with 0x1
#define DDBLT_COLORFILL 0x00000400ul
#define DDBLT_KEYSRC 0x00008000ul
#define DDBLT_ROP 0x00020000ul
#define DDBLT_WAIT 0x01000000ul

#define DDBLTFAST_NOCOLORKEY 0x00000000ul
#define DDBLTFAST_SRCCOLORKEY 0x00000001ul
#define DDBLTFAST_WAIT 0x00000010ul

#define DDLOCK_WAIT 0x00000001ul
#define DDLOCK_NOSYSLOCK 0x00000800ul

#define DDFLIP_WAIT 0x00000001ul
#define DDGFS_ISFLIPDONE 0x00000002ul

#define DDCKEY_DESTBLT 0x00000002ul
#define DDCKEY_COLORSPACE 0x00000001ul
#define DDCKEY_SRCBLT 0x00000008ul

#define DDSCL_FULLSCREEN 0x00000001ul
#define DDSCL_NORMAL 0x00000008ul
#define DDSCL_EXCLUSIVE 0x00000010ul

// Raster operations understood by fills.
#define DD_ROP_BLACKNESS 0x00000042ul
#define DD_ROP_WHITENESS 0x00FF0062ul

// Driver capability bits reported by GetCaps.
#define DDCAPS_BANKSWITCHED 0x08000000ul

typedef struct tagPALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY;

typedef struct tagRGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

struct _DDCOLORKEY
{
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct _DDSCAPS
{
    DWORD dwCaps;
};

struct _DDPIXELFORMAT
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct _DDSURFACEDESC
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    union
    {
        DWORD dwRefreshRate;
        DWORD dwZBufferBitDepth;
        DWORD dwMipMapCount;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    void* lpSurface;
    _DDCOLORKEY ddckCKDestOverlay;
    _DDCOLORKEY ddckCKDestBlt;
    _DDCOLORKEY ddckCKSrcOverlay;
    _DDCOLORKEY ddckCKSrcBlt;
    _DDPIXELFORMAT ddpfPixelFormat;
    _DDSCAPS ddsCaps;
};

struct _DDBLTFX
{
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst; // the alpha constant, 0 to 255
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    DWORD dwFillColor;
    _DDCOLORKEY ddckDestColorkey;
    _DDCOLORKEY ddckSrcColorkey;
};
static_assert(sizeof(_DDBLTFX) == 100, "_DDBLTFX is 100 bytes");

struct _DDOVERLAYFX
{
    DWORD dwSize;
    DWORD dwReserved[31];
};

struct _DDCAPS
{
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCKeyCaps;
    DWORD dwFXCaps;
    DWORD dwFXAlphaCaps;
    DWORD dwPalCaps;
    DWORD dwSVCaps;
    DWORD dwRest[71];
};
static_assert(sizeof(_DDCAPS) == 316, "_DDCAPS is 316 bytes");

// A platform rectangle: top, left, bottom, right.
struct DDPlatRect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

class DIRECTDRAWSURFACE3;
class DIRECTDRAWPALETTE;

// Makes a surface's picture again: gives its zeroed m_pPixels exactly the
// bytes it held when the source was set, in place or by handing it a buffer
// of the same size (DDraw_SwapPixels); false when it cannot.
class DDPixelSource
{
public:
    virtual ~DDPixelSource() = default;
    virtual bool Fill(DIRECTDRAWSURFACE3* surface) = 0;
};

// The target of a surface drawn into by the device. The context fields belong
// to the back end; backend holds its own state for the target (the memory back
// end keeps the target's picture there).
struct _DDGLTARGET
{
    void* context;
    void* textureContext;
    void* window;
    uint32_t texture;
    uint32_t framebuffer;
    void* pbuffer;
    void* backend;
};

typedef long (*LPDDENUMMODESCALLBACK)(_DDSURFACEDESC* desc, void* context);
typedef long (*LPDDENUMSURFACESCALLBACK)(DIRECTDRAWSURFACE3* surface, _DDSURFACEDESC* desc,
                                         void* context);

class CDDrawBackend;

class DIRECTDRAW2
{
public:
    DIRECTDRAW2();
    ~DIRECTDRAW2();

    HRESULT SetCooperativeLevel(void* window, DWORD flags);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                           DWORD flags);
    HRESULT RestoreDisplayMode();
    HRESULT GetDisplayMode(_DDSURFACEDESC* desc);
    HRESULT GetMonitorFrequency(DWORD* hz);
    HRESULT EnumDisplayModes(DWORD flags, _DDSURFACEDESC* filter, void* context,
                             LPDDENUMMODESCALLBACK callback);
    HRESULT GetCaps(_DDCAPS* driver, _DDCAPS* emulation);
    HRESULT CreateSurface(_DDSURFACEDESC* desc, DIRECTDRAWSURFACE3** out, void* outer);
    HRESULT WaitForVerticalBlank(DWORD flags, void* event);
    HRESULT FlipToGDISurface();
    HRESULT GetAvailableVidMem(_DDSCAPS* caps, DWORD* total, DWORD* free);
    HRESULT GetGDISurface(DIRECTDRAWSURFACE3** out);
    HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, DIRECTDRAWPALETTE** out, void* outer);

    CDDrawBackend* GetBackend() const { return m_pBackend; }

    DWORD m_dwDisplayID;
    BYTE m_bFullScreen;
    DDPlatRect m_rcScreen;
    void* m_ctxMain;
    // Plain surfaces made while this is set get no pixels: their maker gives
    // each a source at once (DIRECTDRAWSURFACE3::DeferPixels).
    BYTE m_bPixelsLater;

private:
    CDDrawBackend* m_pBackend;
};

class DIRECTDRAWSURFACE3
{
public:
    DIRECTDRAWSURFACE3();
    ~DIRECTDRAWSURFACE3(); // frees the pixels and the target

    HRESULT GetSurfaceDesc(_DDSURFACEDESC* desc);
    HRESULT Lock(RECT* rect, _DDSURFACEDESC* desc, DWORD flags, void* event);
    HRESULT Unlock(void* p);
    HRESULT Blt(RECT* dest, DIRECTDRAWSURFACE3* src, RECT* srcRect, DWORD flags, _DDBLTFX* fx);
    HRESULT NewBlt(RECT* dest, DIRECTDRAWSURFACE3* src, RECT* srcRect, DWORD flags, _DDBLTFX* fx);
    HRESULT BltFast(DWORD x, DWORD y, DIRECTDRAWSURFACE3* src, RECT* srcRect, DWORD trans);
    HRESULT Flip(DIRECTDRAWSURFACE3* target, DWORD flags);
    HRESULT SetColorKey(DWORD flags, _DDCOLORKEY* key);
    HRESULT GetCaps(_DDSCAPS* caps);
    HRESULT GetAttachedSurface(_DDSCAPS* caps, DIRECTDRAWSURFACE3** out);
    HRESULT AddAttachedSurface(DIRECTDRAWSURFACE3* surface);
    HRESULT DeleteAttachedSurface(DWORD flags, DIRECTDRAWSURFACE3* surface);
    // Ends the target and frees the pixels; a second call does nothing.
    HRESULT Release();
    HRESULT GetDC(void** port);
    HRESULT ReleaseDC(void* port);
    int SetPBuffer();
    void DonePBuffer();
    HRESULT IsLost() { return DD_OK; }
    HRESULT Restore() { return DD_OK; }
    HRESULT GetBltStatus(DWORD) { return DD_OK; }
    HRESULT GetFlipStatus(DWORD) { return DD_OK; }
    HRESULT SetPalette(DIRECTDRAWPALETTE*) { return DD_OK; }
    HRESULT UpdateOverlay(RECT*, DIRECTDRAWSURFACE3*, RECT*, DWORD, _DDOVERLAYFX*) { return DD_OK; }
    HRESULT EnumAttachedSurfaces(void* context, LPDDENUMSURFACESCALLBACK callback)
    {
        return DDERR_GENERIC;
    }

    // Helpers for the layers above and for the back ends.
    int Width() const { return (int)m_ddsd.dwWidth; }
    int Height() const { return (int)m_ddsd.dwHeight; }
    bool IsScreen() const { return (m_dwCaps & DDSCAPS_PRIMARYSURFACE) != 0; }
    bool IsReleased() const { return m_bReleased != 0; }
    // A masked blend drawn by the back end straight into this target (see
    // CDDrawBackend::DrawMaskBlend); false when it must be done through a lock.
    bool DrawMaskBlend(const RECT& rect, const uint8_t* src, long srcPitch, const uint8_t* mask,
                       long maskPitch, unsigned level);
    // Clears the rows of the rectangle in the lock buffer.
    void ClearLockRows(const RECT& rect);
    // The pixels in memory, read back from the device first when the surface
    // gave its copy up (see m_bPixelsOnDevice); false when there are none.
    bool EnsurePixels() { return (m_pPixels && !m_pSource) || MakePixels(); }
    // The surface has a picture: in memory, on the device or in its source.
    bool HasPicture() const
    {
        return m_pPixels != nullptr || m_bPixelsOnDevice != 0 || m_pSource != nullptr;
    }
    // The surface holds exactly what source gives (called right after it was
    // filled from it): until its pixels are first asked for (EnsurePixels,
    // which every read and write goes through) they may be freed, and are
    // then made again from the source. Takes ownership.
    void SetPixelSource(DDPixelSource* source);
    // A plain surface made for a picture it does not hold yet: its pixels go,
    // and source makes them when they are first asked for. Takes ownership;
    // false (the source deleted, the surface as it was) for any other surface.
    bool DeferPixels(DDPixelSource* source);
    // Frees the pixels of a plain surface that was not used since its source
    // was set and has pages of its own; true when they were freed.
    bool DropPristinePixels();
    // The surface keeps its pixels in memory from now on (its source goes).
    void KeepPixels();
    bool IsPristine() const { return m_pSource != nullptr; }
    // EnsurePixels past its common case.
    bool MakePixels();

    void* m_savedPort;
    void* m_savedDevice;
    _DDGLTARGET* m_pTarget;
    DDPlatRect m_rcLock;
    uint8_t* m_pPixels;
    DDPlatRect m_rcFrame;
    uint32_t m_nTexture;
    _DDSURFACEDESC m_ddsd;
    BYTE m_bDirty;
    // Changed with the pixels: by MarkWritten and by new or freed pixels.
    uint32_t m_nVersion;
    // The pixels were changed through the surface.
    void MarkWritten()
    {
        m_bDirty = 1;
        ++m_nVersion;
    }
    // Of a plain picture (see DDraw_InkRows): each row's span of pixels that
    // are not fully clear, first | end << 16, for m_nInkVersion; and the
    // version last blended from (spans are made when it is blended from again
    // unchanged).
    std::vector<uint32_t> m_InkRows;
    uint32_t m_nInkVersion;
    uint32_t m_nBlendedVersion;
    // A target's lock buffer is all clear (a lock of a rectangle then clears
    // only that rectangle).
    BYTE m_bLockBufferClear;
    BYTE m_bHasColorKey;
    DWORD m_dwColorKey;
    DIRECTDRAWSURFACE3* m_pAttached;
    DWORD m_dwCaps;

    DIRECTDRAW2* m_pDD; // the display object that made the surface
    BYTE m_bReleased;   // Release ran
    // A plain surface whose picture lives only in its device texture: the
    // memory copy was freed once uploaded and m_pPixels is null until a lock
    // or a blit through memory reads it back (EnsurePixels).
    BYTE m_bPixelsOnDevice;
    // Read back once: the memory copy is kept from then on.
    BYTE m_bKeepPixels;
    // Where the picture can be made again while the surface is unused (see
    // SetPixelSource); null once anything read or wrote it.
    DDPixelSource* m_pSource;
    // The pages m_pPixels lies in and the length asked of them (see
    // DDraw_AllocPixels); null when the pixels came from the heap.
    void* m_pPixelPages;
    size_t m_nPixelPages;
};

// The spans of a plain picture's rows that are not fully clear (alpha 0),
// one a row as first | end << 16 (first == end: the row is clear), for
// blends that may skip the rest; null for a target, a picture without pixels
// or wider than 65,535, and at the first blend of each version of the
// picture (a picture changed between every two blends never pays for them).
const uint32_t* DDraw_InkRows(DIRECTDRAWSURFACE3* s);

// A surface's zeroed pixel buffer for the size in its m_ddsd, and its freeing.
// Pictures of kDDrawPagedPixelBytes and more get pages of their own: freed,
// they leave no gaps among the small blocks of the objects made after them.
const uint64_t kDDrawPagedPixelBytes = 65536;
bool DDraw_AllocPixels(DIRECTDRAWSURFACE3* s);
void DDraw_FreePixels(DIRECTDRAWSURFACE3* s);
// Two plain surfaces of one size and pitch trade their pixel buffers.
void DDraw_SwapPixels(DIRECTDRAWSURFACE3* a, DIRECTDRAWSURFACE3* b);

// The colour that marks a hole when a target's buffer is composited by
// Unlock: a pixel of this key (32-bit layout, red in bits 24..31) with alpha
// 0 adds nothing. 0, the start value, means no pixel is a hole. The engine
// hands its source colour key down here whenever it is set.
void DDraw_SetHoleColorKey(DWORD key);
DWORD DDraw_GetHoleColorKey();

class DIRECTDRAWPALETTE
{
public:
    HRESULT SetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries)
    {
        return DDERR_GENERIC;
    }
    HRESULT GetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries)
    {
        return DDERR_GENERIC;
    }
};

// Largest side and largest pixel count the device accepts for one surface.
const int kDDrawMaxSide = 16384;
const uint64_t kDDrawMaxPixels = 64ull * 1024 * 1024;

extern DIRECTDRAW2* g_DDraw;

// What an unsupported request does on this platform: counted, nothing else.
void DDraw_DebuggerBreak();
unsigned DDraw_GetDebuggerBreakCount();

// Cursor helpers (unused by the game).
void SetCursorPos(int x, int y);
void GetCursorDeltas(long* dx, long* dy);
