/*
 * Implements the DirectDraw look-alike on top of a CDDrawBackend, which does the screen, window
 * and device work. CreateSurface yields either a plain picture in memory or a surface with a
 * target, for which m_pPixels is just a lock buffer: Lock clears it, the caller draws, and Unlock
 * has the back end composite it onto the target. Blits go through NewBlt, which fills, draws by
 * device or copies in memory. Code that needs pixels calls EnsurePixels first, since a plain
 * surface may have left its picture on the device or in a DDPixelSource. Screen presents pass
 * through a hold counter shared by all surfaces.
 */
#include "MacUtils/DDraw/DDraw.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPixels.h"
#include "platform/PlatMemory.h"

// The display object constructed last; it does not own the object. The cursor helpers ask
// DDraw_GetBackend directly while this is null.
DIRECTDRAW2* g_DDraw = nullptr;

// Set while a display mode set by SetDisplayMode is to be restored.
static bool s_bDisplayModeSet = false;

static unsigned s_nDebuggerBreaks = 0;
static DWORD s_dwHoleColorKey = 0;

void DDraw_SetHoleColorKey(DWORD key)
{
    s_dwHoleColorKey = key;
}

DWORD DDraw_GetHoleColorKey()
{
    return s_dwHoleColorKey;
}

void DDraw_DebuggerBreak()
{
    ++s_nDebuggerBreaks;
}

unsigned DDraw_GetDebuggerBreakCount()
{
    return s_nDebuggerBreaks;
}

void SetCursorPos(int x, int y)
{
    (g_DDraw ? g_DDraw->GetBackend() : DDraw_GetBackend())->SetCursorPos(x, y);
}

// Either pointer may be null. The deltas go into locals first, so the back end is given two valid
// addresses whatever the caller passed.
void GetCursorDeltas(long* dx, long* dy)
{
    long x = 0, y = 0;
    (g_DDraw ? g_DDraw->GetBackend() : DDraw_GetBackend())->GetCursorDeltas(&x, &y);
    if (dx)
        *dx = x;
    if (dy)
        *dy = y;
}

// ---------------------------------------------------------------------------
// DIRECTDRAW2

DIRECTDRAW2::DIRECTDRAW2()
{
    m_pBackend = DDraw_GetBackend();
    m_dwDisplayID = m_pBackend->GetDisplayID();
    // CreateSurface reads this to choose between a window's screen surface and a full-screen one,
    // so SetDisplayMode has to run before the primary surface is made.
    m_bFullScreen = 0;
    m_bPixelsLater = 0;
    int w = 0, h = 0, depth = 0;
    m_pBackend->GetScreenSize(&w, &h, &depth);
    m_rcScreen.top = 0;
    m_rcScreen.left = 0;
    m_rcScreen.bottom = (int16_t)h;
    m_rcScreen.right = (int16_t)w;
    m_ctxMain = nullptr;
    // A later display object takes over the global pointer, which is why the destructor clears it
    // only when it still points to the object being destroyed.
    g_DDraw = this;
    s_bDisplayModeSet = false;
}

DIRECTDRAW2::~DIRECTDRAW2()
{
    if (g_DDraw == this)
        g_DDraw = nullptr;
}

HRESULT DIRECTDRAW2::SetCooperativeLevel(void* window, DWORD flags)
{
    // The window is resized only when both flags are present; any other combination is accepted
    // without effect.
    if ((flags & DDSCL_FULLSCREEN) && (flags & DDSCL_EXCLUSIVE))
        m_pBackend->FitWindowToScreen(window);
    return DD_OK;
}

// Switches to full screen at the given size. The colour depth, refresh rate and flags have no
// influence on the result.
HRESULT DIRECTDRAW2::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel,
                                    DWORD refreshRate, DWORD flags)
{
    // 0x7FFF is the largest value the int16_t fields of m_rcScreen can hold; 0x8000 would turn
    // negative there.
    if (width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF)
        return DDERR_GENERIC;
    // Nothing has been changed up to here, so a refused mode leaves the flags and the screen
    // rectangle as they were.
    if (!m_pBackend->EnterFullScreen((int)width, (int)height))
        return DDERR_GENERIC;
    s_bDisplayModeSet = true;
    m_bFullScreen = 1;
    m_rcScreen.top = 0;
    m_rcScreen.left = 0;
    m_rcScreen.bottom = (int16_t)height;
    m_rcScreen.right = (int16_t)width;
    return DD_OK;
}

// Undoes SetDisplayMode; without a mode set it does nothing and succeeds.
HRESULT DIRECTDRAW2::RestoreDisplayMode()
{
    if (s_bDisplayModeSet)
    {
        bool ok = m_pBackend->LeaveFullScreen();
        // Cleared even when leaving full screen failed, so a second call does not try again. The
        // rectangle is also refreshed before the failure is reported.
        s_bDisplayModeSet = false;
        // The next screen surface is a window's again.
        m_bFullScreen = 0;
        int w = 0, h = 0, depth = 0;
        m_pBackend->GetScreenSize(&w, &h, &depth);
        m_rcScreen.bottom = (int16_t)h;
        m_rcScreen.right = (int16_t)w;
        if (!ok)
            return DDERR_GENERIC;
    }
    return DD_OK;
}

HRESULT DIRECTDRAW2::GetDisplayMode(_DDSURFACEDESC* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    int w = 0, h = 0, depth = 0;
    m_pBackend->GetScreenSize(&w, &h, &depth);
    desc->dwSize = sizeof(_DDSURFACEDESC);
    desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_ALPHABITDEPTH | DDSD_PIXELFORMAT |
                    DDSD_REFRESHRATE;
    desc->dwHeight = (DWORD)h;
    desc->dwWidth = (DWORD)w;
    desc->lPitch = w * 4;
    desc->dwAlphaBitDepth = 8;
    // Stays 0 when the back end cannot tell the refresh rate, and the descriptor then carries 0.
    DWORD hz = 0;
    GetMonitorFrequency(&hz);
    desc->dwRefreshRate = hz;
    desc->ddpfPixelFormat.dwSize = sizeof(_DDPIXELFORMAT);
    desc->ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc->ddpfPixelFormat.dwRGBBitCount = 32;
    desc->ddpfPixelFormat.dwRBitMask = 0x0000FF00;
    desc->ddpfPixelFormat.dwGBitMask = 0x00FF0000;
    desc->ddpfPixelFormat.dwBBitMask = 0xFF000000;
    desc->ddpfPixelFormat.dwRGBAlphaBitMask = 0x000000FF;
    return DD_OK;
}

HRESULT DIRECTDRAW2::GetMonitorFrequency(DWORD* hz)
{
    DWORD value = 0;
    if (!m_pBackend->GetRefreshRate(&value))
        return DDERR_GENERIC;
    if (hz)
        *hz = value;
    return DD_OK;
}

namespace
{
// Carries the caller's callback and context through the single context pointer that the back end's
// EnumModes takes.
struct ModeEnum
{
    void* context;
    LPDDENUMMODESCALLBACK callback;
};
} // namespace

static void EnumOneMode(int width, int height, int hz, void* context)
{
    ModeEnum* e = (ModeEnum*)context;
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    // A field and its flag are set together and only for a positive value, so a callback can tell
    // from dwFlags which of the three the back end knew.
    if (hz > 0)
    {
        desc.dwFlags |= DDSD_REFRESHRATE;
        desc.dwRefreshRate = (DWORD)hz;
    }
    if (width > 0)
    {
        desc.dwFlags |= DDSD_WIDTH;
        desc.dwWidth = (DWORD)width;
    }
    if (height > 0)
    {
        desc.dwFlags |= DDSD_HEIGHT;
        desc.dwHeight = (DWORD)height;
    }
    e->callback(&desc, e->context);
}

HRESULT DIRECTDRAW2::EnumDisplayModes(DWORD flags, _DDSURFACEDESC* filter, void* context,
                                      LPDDENUMMODESCALLBACK callback)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // This lives on the stack, so the back end must make its calls to EnumOneMode before EnumModes
    // returns.
    ModeEnum e = {context, callback};
    m_pBackend->EnumModes(EnumOneMode, &e);
    return DD_OK;
}

HRESULT DIRECTDRAW2::GetCaps(_DDCAPS* driver, _DDCAPS* emulation)
{
    if (!driver)
        return DDERR_INVALIDPARAMS;
    std::memset(driver, 0, sizeof(*driver));
    driver->dwSize = sizeof(_DDCAPS);
    driver->dwCaps = 0x64420640;
    return DD_OK;
}

// Gives the surface a new buffer of width * height * 4 bytes, freeing the old one first. Large
// pictures get pages of their own and fall back to the heap when no pages can be had; false means
// the heap failed too. The size must already be in m_ddsd.
bool DDraw_AllocPixels(DIRECTDRAWSURFACE3* s)
{
    DDraw_FreePixels(s);
    ++s->m_nVersion;
    const uint64_t bytes = (uint64_t)s->m_ddsd.dwWidth * s->m_ddsd.dwHeight * 4;
    // Paged pictures start at one of 16 places in their first page, so that
    // they do not all share the same cache sets.
    static std::atomic<unsigned> s_nNextStart{0};
    // Steps through 0, 64, 128 up to 960 and then starts again at 0. The counter is atomic, so
    // surfaces made on several threads still take separate turns.
    const size_t start = 64 * (s_nNextStart++ % 16);
    // A 128 x 128 picture is exactly 65,536 bytes and gets pages; 128 x 127 goes to the heap. The
    // second test keeps the sum below from overflowing size_t.
    if (bytes >= kDDrawPagedPixelBytes && bytes <= SIZE_MAX - start)
    {
        const size_t length = (size_t)bytes + start;
        if (uint8_t* p = (uint8_t*)plat::AllocPages(length))
        {
            s->m_pPixelPages = p;
            s->m_nPixelPages = length;
            // The picture may start up to 960 bytes into the pages, so m_pPixels must not be used
            // to free them; m_pPixelPages keeps the real start.
            s->m_pPixels = p + start;
            return true;
        }
    }
    s->m_pPixels = (uint8_t*)std::calloc((size_t)bytes, 1);
    return s->m_pPixels != nullptr;
}

// m_pPixelPages decides which allocator gets the memory back. Clearing all three fields makes a
// repeated call harmless, and the new version outdates ink rows made from the old pixels.
void DDraw_FreePixels(DIRECTDRAWSURFACE3* s)
{
    if (s->m_pPixelPages)
        plat::FreePages(s->m_pPixelPages, s->m_nPixelPages);
    else
        std::free(s->m_pPixels);
    s->m_pPixels = nullptr;
    s->m_pPixelPages = nullptr;
    s->m_nPixelPages = 0;
    ++s->m_nVersion;
}

void DDraw_SwapPixels(DIRECTDRAWSURFACE3* a, DIRECTDRAWSURFACE3* b)
{
    std::swap(a->m_pPixels, b->m_pPixels);
    // The page fields have to travel with the pixels, or each surface would later free its buffer
    // with the wrong allocator or length.
    std::swap(a->m_pPixelPages, b->m_pPixelPages);
    std::swap(a->m_nPixelPages, b->m_nPixelPages);
    ++a->m_nVersion;
    ++b->m_nVersion;
}

// Works in three steps for one version of the picture: the first call only notes the version and
// returns null, the second scans the rows and caches the spans, and later calls return the cache
// until m_nVersion moves on. The pointer lies in m_InkRows, so it is good only until the spans are
// next rebuilt.
const uint32_t* DDraw_InkRows(DIRECTDRAWSURFACE3* s)
{
    // The width limit exists because a span's end, which can equal the width, must fit in 16 bits.
    if (s->m_pTarget || !s->m_pPixels || s->Width() > 0xFFFF)
        return nullptr;
    if (s->m_nInkVersion == s->m_nVersion && !s->m_InkRows.empty())
        return s->m_InkRows.data();
    if (s->m_nBlendedVersion != s->m_nVersion)
    {
        s->m_nBlendedVersion = s->m_nVersion;
        return nullptr;
    }
    const int w = s->Width(), h = s->Height();
    s->m_InkRows.assign((size_t)h, 0);
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* row = s->m_pPixels + (size_t)y * s->m_ddsd.lPitch;
        int first = 0, end = w;
        while (first < w && row[first * 4 + 3] == 0)
            ++first;
        // The byte at end * 4 - 1 is the alpha of pixel end - 1, as end is one past the span. With
        // 8 pixels of which 2 to 4 are inked, first is 2 and end is 5, stored as 0x00050002. In a
        // clear row first runs up to the width and meets end there.
        while (end > first && row[end * 4 - 1] == 0)
            --end;
        s->m_InkRows[(size_t)y] = (uint32_t)first | (uint32_t)end << 16;
    }
    s->m_nInkVersion = s->m_nVersion;
    return s->m_InkRows.empty() ? nullptr : s->m_InkRows.data();
}

static void SetFrame(DIRECTDRAWSURFACE3* s)
{
    // The casts lose nothing, since SizeAcceptable has already limited both sides to 16,384.
    s->m_rcFrame.top = 0;
    s->m_rcFrame.left = 0;
    s->m_rcFrame.bottom = (int16_t)s->m_ddsd.dwHeight;
    s->m_rcFrame.right = (int16_t)s->m_ddsd.dwWidth;
}

// Makes the target of a surface with DDSCAPS_RENDERTARGET; a target the back
// end cannot make is dropped and the surface stays plain.
static void MakeTarget(DIRECTDRAW2* dd, DIRECTDRAWSURFACE3* s)
{
    if (!(s->m_dwCaps & DDSCAPS_RENDERTARGET))
        return;
    s->m_pTarget = new (std::nothrow) _DDGLTARGET();
    if (!s->m_pTarget)
        return;
    if (!dd->GetBackend()->CreateTarget(s))
    {
        // m_pTarget must be null again: the other methods take a non-null target as one the back
        // end has made, and Release would hand it to ReleaseTarget.
        delete s->m_pTarget;
        s->m_pTarget = nullptr;
    }
}

// A surface the back end could not draw (larger than its largest texture)
// is refused like an absurd one.
static bool SizeAcceptable(DWORD w, DWORD h, CDDrawBackend* be)
{
    // A limit of 0 or less counts as no limit from the back end. The fixed limits still apply:
    // 16,384 x 4,096 is exactly kDDrawMaxPixels and passes, while one more row is refused.
    int max = be->GetMaxSurfaceSide();
    if (max > 0 && (w > (DWORD)max || h > (DWORD)max))
        return false;
    return w >= 1 && h >= 1 && w <= (DWORD)kDDrawMaxSide && h <= (DWORD)kDDrawMaxSide &&
           (uint64_t)w * h <= kDDrawMaxPixels;
}

// Makes a surface in the order size, screen or plain buffer, target, then back page. The caller
// owns the result; on failure *out stays null and whatever was built is deleted.
HRESULT DIRECTDRAW2::CreateSurface(_DDSURFACEDESC* desc, DIRECTDRAWSURFACE3** out, void* outer)
{
    if (!desc || !out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    DIRECTDRAWSURFACE3* s = new (std::nothrow) DIRECTDRAWSURFACE3();
    if (!s)
        return DDERR_OUTOFMEMORY;
    // Set before anything can fail, because deleting the surface runs Release, which finds the
    // back end through m_pDD.
    s->m_pDD = this;
    s->m_ddsd = *desc;
    s->m_dwCaps = desc->ddsCaps.dwCaps;
    // One missing side replaces both: a request for 0 x 480 takes width and height from the
    // window. A window without a size leaves 0, which SizeAcceptable refuses.
    if (s->m_ddsd.dwWidth == 0 || s->m_ddsd.dwHeight == 0)
    {
        int w = 0, h = 0;
        m_pBackend->GetWindowSize(&w, &h);
        s->m_ddsd.dwWidth = (DWORD)(w > 0 ? w : 0);
        s->m_ddsd.dwHeight = (DWORD)(h > 0 ? h : 0);
    }
    if (!SizeAcceptable(s->m_ddsd.dwWidth, s->m_ddsd.dwHeight, m_pBackend))
    {
        delete s;
        return DDERR_TOOBIGSIZE;
    }
    s->m_ddsd.lPitch = (LONG)(s->m_ddsd.dwWidth * 4);
    SetFrame(s);

    if (s->m_dwCaps & DDSCAPS_PRIMARYSURFACE)
    {
        if (!m_pBackend->PreflightScreen(m_bFullScreen != 0))
        {
            delete s;
            return DDERR_GENERIC;
        }
        s->m_dwCaps |= DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
        if (!DDraw_AllocPixels(s))
        {
            delete s;
            return DDERR_OUTOFMEMORY;
        }
        s->m_pTarget = new (std::nothrow) _DDGLTARGET();
        if (!s->m_pTarget || !m_pBackend->CreateScreenTarget(s, m_bFullScreen != 0))
        {
            delete s->m_pTarget;
            // Nulled before the surface is deleted, so that its Release does not ask the back end
            // to release a target that was never made.
            s->m_pTarget = nullptr;
            delete s;
            return DDERR_GENERIC;
        }
    }
    else
    {
        // Targets and back buffers get their buffer at once even in this mode, as DeferPixels
        // refuses them and they would be left without one.
        const bool later =
            m_bPixelsLater &&
            !(s->m_dwCaps & (DDSCAPS_RENDERTARGET | DDSCAPS_FLIP | DDSCAPS_BACKBUFFER));
        if (!later && !DDraw_AllocPixels(s))
        {
            delete s;
            return DDERR_OUTOFMEMORY;
        }
        MakeTarget(this, s);
    }

    if (desc->ddsCaps.dwCaps & DDSCAPS_FLIP)
    {
        // The back page copies the size, pitch and frame of the front, so Flip can blit it over
        // unstretched. The front surface owns it from here and its destructor deletes it.
        DIRECTDRAWSURFACE3* back = new (std::nothrow) DIRECTDRAWSURFACE3();
        if (!back)
        {
            delete s;
            return DDERR_OUTOFMEMORY;
        }
        back->m_pDD = this;
        back->m_ddsd = s->m_ddsd;
        back->m_dwCaps = DDSCAPS_RENDERTARGET | DDSCAPS_BACKBUFFER;
        back->m_ddsd.ddsCaps.dwCaps = back->m_dwCaps;
        back->m_rcFrame = s->m_rcFrame;
        if (!DDraw_AllocPixels(back))
        {
            delete back;
            delete s;
            return DDERR_OUTOFMEMORY;
        }
        MakeTarget(this, back);
        s->m_pAttached = back;
        s->m_dwCaps |= DDSCAPS_FRONTBUFFER;
    }
    *out = s;
    return DD_OK;
}

HRESULT DIRECTDRAW2::WaitForVerticalBlank(DWORD flags, void* event)
{
    return DD_OK;
}

HRESULT DIRECTDRAW2::FlipToGDISurface()
{
    return DD_OK;
}

HRESULT DIRECTDRAW2::GetAvailableVidMem(_DDSCAPS* caps, DWORD* total, DWORD* free)
{
    DDraw_DebuggerBreak();
    return DD_OK;
}

HRESULT DIRECTDRAW2::GetGDISurface(DIRECTDRAWSURFACE3** out)
{
    DDraw_DebuggerBreak();
    return DD_OK;
}

HRESULT DIRECTDRAW2::CreatePalette(DWORD flags, PALETTEENTRY* entries, DIRECTDRAWPALETTE** out,
                                   void* outer)
{
    DDraw_DebuggerBreak();
    if (out)
        *out = nullptr;
    return DDERR_GENERIC;
}

// ---------------------------------------------------------------------------
// DIRECTDRAWSURFACE3

DIRECTDRAWSURFACE3::DIRECTDRAWSURFACE3()
{
    m_savedPort = nullptr;
    m_savedDevice = nullptr;
    m_pTarget = nullptr;
    m_rcLock = DDPlatRect{0, 0, 0, 0};
    m_pPixels = nullptr;
    m_rcFrame = DDPlatRect{0, 0, 0, 0};
    m_nTexture = 0;
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    m_bDirty = 0;
    // Starts above the two cached versions below, so a new surface matches neither and
    // DDraw_InkRows cannot take its empty cache for a valid one.
    m_nVersion = 1;
    m_nInkVersion = 0;
    m_nBlendedVersion = 0;
    m_bLockBufferClear = 0;
    m_bHasColorKey = 0;
    m_dwColorKey = 0;
    m_pAttached = nullptr;
    m_dwCaps = 0;
    m_pDD = nullptr;
    m_bReleased = 0;
    m_bPixelsOnDevice = 0;
    m_bKeepPixels = 0;
    m_pSource = nullptr;
    m_pPixelPages = nullptr;
    m_nPixelPages = 0;
}

// Also deletes the attached surface, which Release alone leaves in place.
DIRECTDRAWSURFACE3::~DIRECTDRAWSURFACE3()
{
    Release();
    delete m_pAttached;
    m_pAttached = nullptr;
}

// Reads through m_pDD, so a surface must be released before the display object that made it is
// destroyed.
static CDDrawBackend* BackendOf(DIRECTDRAWSURFACE3* s)
{
    return s->m_pDD ? s->m_pDD->GetBackend() : DDraw_GetBackend();
}

namespace
{

// Nesting depth of DDraw_HoldScreenSwaps; while it is above 0, a present is noted in s_pHeldScreen
// instead of being carried out.
int s_nScreenHolds = 0;
// The screen drawn onto while presents were held.
DIRECTDRAWSURFACE3* s_pHeldScreen = nullptr;

void SwapScreen(CDDrawBackend* be, DIRECTDRAWSURFACE3* screen)
{
    // Only the latest screen is remembered, so many draws during a hold end in one present.
    if (s_nScreenHolds > 0)
        s_pHeldScreen = screen;
    else
        be->SwapScreen(screen);
}

} // namespace

void DDraw_HoldScreenSwaps()
{
    ++s_nScreenHolds;
}

// Only the release that brings the depth to 0 presents: after two holds the first release does
// nothing visible. A release without a hold is ignored, which keeps the depth from going negative.
void DDraw_ReleaseScreenSwaps()
{
    if (s_nScreenHolds > 0 && --s_nScreenHolds == 0)
        DDraw_ShowHeldScreen();
}

// Presents the noted screen at once, even inside a hold, and leaves the depth alone. Returns false
// when nothing was waiting.
bool DDraw_ShowHeldScreen()
{
    DIRECTDRAWSURFACE3* p = s_pHeldScreen;
    if (!p)
        return false;
    s_pHeldScreen = nullptr;
    BackendOf(p)->SwapScreen(p);
    return true;
}

HRESULT DIRECTDRAWSURFACE3::Release()
{
    if (m_bReleased)
        return DD_OK;
    // Set before the teardown, so from here on MakePixels makes no new pixels and the source
    // setters refuse. The size in m_ddsd remains readable.
    m_bReleased = 1;
    // The held pointer does not own the screen; left in place, it would dangle and be used by the
    // next DDraw_ShowHeldScreen.
    if (s_pHeldScreen == this)
        s_pHeldScreen = nullptr;
    CDDrawBackend* be = BackendOf(this);
    if (m_pTarget)
    {
        be->ReleaseTarget(this);
        delete m_pTarget;
        m_pTarget = nullptr;
    }
    be->ReleaseSurface(this);
    DDraw_FreePixels(this);
    m_bPixelsOnDevice = 0;
    delete m_pSource;
    m_pSource = nullptr;
    return DD_OK;
}

// The old source is deleted first, so the argument must not be the one already set. A released
// surface deletes the new source at once, which means the caller gives it up in every case.
void DIRECTDRAWSURFACE3::SetPixelSource(DDPixelSource* source)
{
    delete m_pSource;
    m_pSource = m_bReleased ? nullptr : source;
    if (m_bReleased)
        delete source;
}

bool DIRECTDRAWSURFACE3::DeferPixels(DDPixelSource* source)
{
    if (!source || m_bReleased || m_pTarget || m_bPixelsOnDevice ||
        (m_dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_PRIMARYSURFACE)))
    {
        delete source;
        return false;
    }
    DDraw_FreePixels(this);
    delete m_pSource;
    m_pSource = source;
    return true;
}

bool DIRECTDRAWSURFACE3::DropPristinePixels()
{
    // The source is the only way to get the picture back, hence the first test. Buffers from the
    // heap stay, since only paged ones are worth giving up here. The source is kept, so the next
    // EnsurePixels refills the surface.
    if (!m_pSource || !m_pPixels || !m_pPixelPages || m_pTarget ||
        (m_dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_PRIMARYSURFACE)))
        return false;
    DDraw_FreePixels(this);
    return true;
}

void DIRECTDRAWSURFACE3::KeepPixels()
{
    delete m_pSource;
    m_pSource = nullptr;
}

// Finds the pixels in order of preference: those in memory, then the source, then the device. It
// is also reached with pixels present while a source is still set, and then mainly drops that
// source, because the caller may be about to change the picture.
bool DIRECTDRAWSURFACE3::MakePixels()
{
    // Fill needs the zeroed buffer to exist, so the allocation comes first in the chain. If Fill
    // fails, the buffer is freed again, so that a blank picture is not taken for the real one.
    if (!m_pPixels && m_pSource && !m_bPixelsOnDevice && !m_bReleased && DDraw_AllocPixels(this) &&
        !m_pSource->Fill(this))
        DDraw_FreePixels(this);
    // Used: the pixels stay in memory from now on.
    KeepPixels();
    ++m_nVersion;
    if (m_pPixels)
        return true;
    if (!m_bPixelsOnDevice || m_bReleased || !DDraw_AllocPixels(this))
        return false;
    if (!BackendOf(this)->ReadSurfacePixels(this))
    {
        // m_bPixelsOnDevice is still set at this point, so a later call can try the read again.
        DDraw_FreePixels(this);
        return false;
    }
    m_bPixelsOnDevice = 0;
    m_bKeepPixels = 1;
    ++m_nVersion;
    return true;
}

HRESULT DIRECTDRAWSURFACE3::GetSurfaceDesc(_DDSURFACEDESC* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    desc->dwHeight = m_ddsd.dwHeight;
    desc->dwWidth = m_ddsd.dwWidth;
    desc->lPitch = m_ddsd.lPitch;
    desc->lpSurface = m_pPixels;
    desc->ddpfPixelFormat.dwRGBBitCount = 32;
    desc->ddpfPixelFormat.dwRBitMask = 0x00FF0000;
    desc->ddpfPixelFormat.dwGBitMask = 0x0000FF00;
    desc->ddpfPixelFormat.dwBBitMask = 0x000000FF;
    desc->ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
    return DD_OK;
}

// Hands out a pointer into the pixels and records the area for Unlock. On a target the buffer
// starts cleared, so the caller sees zeros there and not the target's picture.
HRESULT DIRECTDRAWSURFACE3::Lock(RECT* rect, _DDSURFACEDESC* desc, DWORD flags, void* event)
{
    if (!desc || !EnsurePixels())
        return DDERR_INVALIDPARAMS;
    // An empty rectangle, with left equal to right, is allowed. Edges outside the surface are an
    // error and are not clipped.
    if (rect && (rect->left < 0 || rect->top < 0 || rect->left > rect->right ||
                 rect->top > rect->bottom || rect->right > Width() || rect->bottom > Height()))
        return DDERR_INVALIDRECT;
    GetSurfaceDesc(desc);
    if (rect)
    {
        // With a width of 100 the pitch is 400, so a lock at left 10, top 2 starts 2 * 400 + 10 *
        // 4 = 840 bytes in.
        desc->lpSurface = m_pPixels + (size_t)rect->top * m_ddsd.lPitch + (size_t)rect->left * 4;
        m_rcLock.top = (int16_t)rect->top;
        m_rcLock.left = (int16_t)rect->left;
        m_rcLock.bottom = (int16_t)rect->bottom;
        m_rcLock.right = (int16_t)rect->right;
    }
    else
    {
        // A left edge of -1 marks a lock of the whole surface; no checked rectangle can have it,
        // and Unlock tests for it.
        m_rcLock = DDPlatRect{0, -1, 0, 0};
    }
    if (m_pTarget)
    {
        // Clearing just the rectangle is enough only while the rest is known to be clear;
        // otherwise old pixels outside it would remain in the buffer.
        if (rect && m_bLockBufferClear)
            ClearLockRows(*rect);
        else
            std::memset(m_pPixels, 0, (size_t)m_ddsd.lPitch * m_ddsd.dwHeight);
        // The caller is about to write, so the buffer no longer counts as clear until Unlock has
        // wiped it.
        m_bLockBufferClear = 0;
    }
    return DD_OK;
}

void DIRECTDRAWSURFACE3::ClearLockRows(const RECT& r)
{
    for (long y = r.top; y < r.bottom; ++y)
        std::memset(m_pPixels + (size_t)y * m_ddsd.lPitch + (size_t)r.left * 4, 0,
                    (size_t)(r.right - r.left) * 4);
}

bool DIRECTDRAWSURFACE3::DrawMaskBlend(const RECT& r, const uint8_t* src, long srcPitch,
                                       const uint8_t* mask, long maskPitch, unsigned level)
{
    // The back end thus receives only non-empty rectangles that lie fully inside the surface.
    if (!m_pTarget || !m_pPixels || r.left < 0 || r.top < 0 || r.left >= r.right ||
        r.top >= r.bottom || r.right > Width() || r.bottom > Height())
        return false;
    return BackendOf(this)->DrawMaskBlend(this, r, src, srcPitch, mask, maskPitch, level);
}

// For a plain surface this only marks the pixels as changed. For a target it turns key pixels into
// holes, has the back end composite the locked area, then wipes that area for the next lock.
HRESULT DIRECTDRAWSURFACE3::Unlock(void* p)
{
    if (!m_pTarget || !m_pPixels)
    {
        MarkWritten();
        return DD_OK;
    }
    // What the lock covered: its rectangle, or the whole buffer.
    RECT r = {0, 0, Width(), Height()};
    if (m_rcLock.left != -1)
        r = RECT{m_rcLock.left, m_rcLock.top, m_rcLock.right, m_rcLock.bottom};
    uint32_t key = s_dwHoleColorKey;
    if (key != 0)
    {
        // The buffer is composited as premultiplied colour: a key-coloured
        // pixel with alpha 0 is a hole, not added light.
        for (long y = r.top; y < r.bottom; ++y)
        {
            uint8_t* q = m_pPixels + (size_t)y * m_ddsd.lPitch + (size_t)r.left * 4;
            for (long x = r.left; x < r.right; ++x, q += 4)
                if (q[3] == 0 && DDPix_IsKey(q, key))
                    q[0] = q[1] = q[2] = 0;
        }
    }
    if (m_rcLock.left != -1)
        BackendOf(this)->UnlockTargetRect(this, r);
    else
        BackendOf(this)->UnlockTarget(this);
    // Lock left everything outside the area clear, so wiping the area makes the whole buffer clear
    // again. This holds only if the caller wrote nothing outside the rectangle it locked.
    ClearLockRows(r);
    m_bLockBufferClear = 1;
    return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::Blt(RECT* dest, DIRECTDRAWSURFACE3* src, RECT* srcRect, DWORD flags,
                                _DDBLTFX* fx)
{
    return NewBlt(dest, src, srcRect, flags, fx);
}

// Takes one of three paths: a fill by colour or raster operation, a draw by the back end onto a
// target or back buffer, or an unstretched copy between memory buffers. A destination starting
// beyond the right or bottom edge succeeds without drawing.
HRESULT DIRECTDRAWSURFACE3::NewBlt(RECT* destIn, DIRECTDRAWSURFACE3* src, RECT* srcIn, DWORD flags,
                                   _DDBLTFX* fx)
{
    if (!EnsurePixels())
        return DDERR_SURFACELOST;
    RECT dr = destIn ? *destIn : RECT{0, 0, Width(), Height()};
    if (dr.left >= Width() || dr.top >= Height())
        return DD_OK;
    CDDrawBackend* be = BackendOf(this);

    if (flags & (DDBLT_COLORFILL | DDBLT_ROP))
    {
        DWORD color;
        if (flags & DDBLT_COLORFILL)
        {
            if (!fx)
                return DDERR_INVALIDPARAMS;
            color = fx->dwFillColor;
        }
        else
        {
            if (!fx)
                return DDERR_INVALIDPARAMS;
            if (fx->dwROP == DD_ROP_BLACKNESS)
                color = 0x00000000;
            else if (fx->dwROP == DD_ROP_WHITENESS)
                color = 0xFFFFFFFF;
            else
                return DDERR_UNSUPPORTED;
        }
        if ((flags & DDBLT_ALPHACONST) && fx)
            color = (color & 0x00FFFFFF) | ((fx->dwAlphaDestConst & 0xFF) << 24);
        RECT r;
        if (!DDPix_ClipRect(dr, Width(), Height(), &r))
            return DD_OK;
        if (m_pTarget)
        {
            be->FillTarget(this, r, color);
            if (IsScreen())
                SwapScreen(be, this);
        }
        else
        {
            DDPix_Fill(m_pPixels, m_ddsd.lPitch, r, color);
            MarkWritten();
        }
        return DD_OK;
    }

    // The device draws from a picture wherever it is; memory from memory.
    const bool byDevice = (m_dwCaps & DDSCAPS_BACKBUFFER) || m_pTarget;
    // EnsurePixels is skipped when the device draws from its own copy, which saves reading the
    // picture back into memory.
    if (!src || !((byDevice && src->m_bPixelsOnDevice) || src->EnsurePixels()))
        return DDERR_INVALIDPARAMS;
    RECT sr = srcIn ? *srcIn : RECT{0, 0, src->Width(), src->Height()};

    if (byDevice)
    {
        DWORD alpha = 255;
        if ((flags & DDBLT_ALPHACONST) && fx)
            alpha = fx->dwAlphaDestConst > 255 ? 255 : fx->dwAlphaDestConst;
        DWORD drawFlags = flags & (DDBLT_ALPHASRC | DDBLT_ALPHACONST);
        be->DrawBlit(this, dr, src, sr, drawFlags, alpha);
        // Copying a page that has a target onto the screen counts as a finished frame and presents
        // it; drawing a plain picture onto the screen does not.
        if (IsScreen() && src->m_pTarget)
            SwapScreen(be, this);
        return DD_OK;
    }

    // Unstretched copies from here on: clipped to both surfaces.
    int w = sr.right - sr.left, h = sr.bottom - sr.top;
    int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    // The smaller size wins: a 64-wide source copies 40 columns into a 40-wide destination, and
    // still just 64 into one 100 wide.
    if (dw < w)
        w = dw;
    if (dh < h)
        h = dh;
    DDPixCopy c;
    if (!DDPix_ClipCopy(dr.left, dr.top, Width(), Height(), sr.left, sr.top, src->Width(),
                        src->Height(), w, h, &c))
        return DD_OK;

    // A target's m_pPixels is only its lock buffer, so its picture has to come from the back end.
    if (src->m_pTarget)
    {
        RECT csr = {c.sx, c.sy, c.sx + c.w, c.sy + c.h};
        be->ReadBack(src, csr, this, c.dx, c.dy);
        MarkWritten();
        return DD_OK;
    }

    // The colour key takes precedence over a raw copy. A key request on a source without a key
    // falls through to the other modes.
    int mode = DDPIX_BLEND;
    if ((flags & DDBLT_KEYSRC) && src->m_bHasColorKey)
        mode = DDPIX_KEYED;
    else if (flags & DDBLT_ALPHASRC)
        mode = DDPIX_RAW;
    DDPix_MemBlit(m_pPixels, m_ddsd.lPitch, src->m_pPixels, src->m_ddsd.lPitch, c, mode,
                  src->m_dwColorKey, src == this);
    MarkWritten();
    return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::BltFast(DWORD x, DWORD y, DIRECTDRAWSURFACE3* src, RECT* srcRect,
                                    DWORD trans)
{
    if (!src)
        return DDERR_INVALIDPARAMS;
    RECT sr = srcRect ? *srcRect : RECT{0, 0, src->Width(), src->Height()};
    // The destination gets the source's own size, so this call never stretches.
    RECT dr = {(LONG)x, (LONG)y, (LONG)x + (sr.right - sr.left), (LONG)y + (sr.bottom - sr.top)};
    return Blt(&dr, src, &sr, (trans & DDBLTFAST_SRCCOLORKEY) ? DDBLT_KEYSRC : 0, nullptr);
}

// Shows the back page by copying it whole onto the screen, with the present following from NewBlt.
// Without a back page the screen itself is presented; on any other surface the call does nothing.
HRESULT DIRECTDRAWSURFACE3::Flip(DIRECTDRAWSURFACE3* target, DWORD flags)
{
    if (!IsScreen())
        return DD_OK;
    if (m_pAttached)
        return BltFast(0, 0, m_pAttached, nullptr, 0);
    SwapScreen(BackendOf(this), this);
    return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::SetColorKey(DWORD flags, _DDCOLORKEY* key)
{
    if (!key)
        return DDERR_INVALIDPARAMS;
    // Key ranges and destination keys are counted as unsupported, yet the low value is still
    // stored as the key.
    if (key->dwColorSpaceLowValue != key->dwColorSpaceHighValue || (flags & DDCKEY_DESTBLT))
        DDraw_DebuggerBreak();
    m_dwColorKey = key->dwColorSpaceLowValue;
    m_bHasColorKey = 1;
    return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::GetCaps(_DDSCAPS* caps)
{
    if (!caps)
        return DDERR_INVALIDPARAMS;
    // The answer is put together from the surface's state, not copied from m_dwCaps, so the
    // caller's other creation flags do not show up in it.
    DWORD c = m_dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER);
    if (m_pAttached)
        c |= DDSCAPS_COMPLEX;
    else if (!(m_dwCaps & DDSCAPS_BACKBUFFER))
        c |= DDSCAPS_OFFSCREENPLAIN;
    if (IsScreen())
        c |= DDSCAPS_PRIMARYSURFACE | DDSCAPS_OPAQUESOURCE;
    c |= DDSCAPS_SYSTEMMEMORY;
    caps->dwCaps = c;
    return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::GetAttachedSurface(_DDSCAPS* caps, DIRECTDRAWSURFACE3** out)
{
    if (!m_pAttached)
        return DDERR_SURFACENOTATTACHED;
    // The pointer is lent: the surface stays owned by this one and must not be deleted by the
    // caller.
    if (out)
        *out = m_pAttached;
    return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::AddAttachedSurface(DIRECTDRAWSURFACE3* surface)
{
    if (m_pAttached)
        return DDERR_SURFACEALREADYATTACHED;
    if (!surface || surface == this)
        return DDERR_INVALIDPARAMS;
    // Takes ownership: the surface is deleted by DeleteAttachedSurface or by the destructor, so it
    // must come from new.
    m_pAttached = surface;
    return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::DeleteAttachedSurface(DWORD flags, DIRECTDRAWSURFACE3* surface)
{
    if (!m_pAttached)
        return DDERR_CANNOTDETACHSURFACE;
    // Destroys the surface rather than just detaching it, so pointers obtained from
    // GetAttachedSurface are invalid afterwards.
    delete m_pAttached;
    m_pAttached = nullptr;
    return DD_OK;
}

// Turns each pixel by one byte in place. The bytes 11 22 33 44 become 22 33 44 11 with right set,
// and the opposite turn restores them.
static void RotatePixels(DIRECTDRAWSURFACE3* s, bool right)
{
    if (!s->EnsurePixels())
        return;
    size_t n = (size_t)s->m_ddsd.dwWidth * s->m_ddsd.dwHeight;
    uint8_t* p = s->m_pPixels;
    for (size_t i = 0; i < n; ++i, p += 4)
    {
        uint32_t v =
            (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
        v = right ? (v >> 8 | v << 24) : (v << 8 | v >> 24);
        p[0] = (uint8_t)v;
        p[1] = (uint8_t)(v >> 8);
        p[2] = (uint8_t)(v >> 16);
        p[3] = (uint8_t)(v >> 24);
    }
}

// There is no graphics port on this platform: the port handed out is the
// rotated pixel buffer itself.
HRESULT DIRECTDRAWSURFACE3::GetDC(void** port)
{
    RotatePixels(this, true);
    if (port)
        *port = m_pPixels;
    return DD_OK;
}

// Turns the bytes back, so it must follow exactly one GetDC; until then the surface holds its
// pixels in the turned order.
HRESULT DIRECTDRAWSURFACE3::ReleaseDC(void* port)
{
    RotatePixels(this, false);
    MarkWritten();
    return DD_OK;
}

// Returns 1 when the back end has begun drawing into the target, and 0 when there is no target or
// it could not begin. DonePBuffer ends the drawing.
int DIRECTDRAWSURFACE3::SetPBuffer()
{
    if (!m_pTarget)
        return 0;
    return BackendOf(this)->BeginTargetDrawing(this) ? 1 : 0;
}

void DIRECTDRAWSURFACE3::DonePBuffer()
{
    if (m_pTarget)
        BackendOf(this)->EndTargetDrawing(this);
}
