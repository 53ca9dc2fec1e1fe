// The surface manager: display set-up, the registries of surfaces and
// palettes, conversion colours and the display-mode list.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "platform/PlatMemory.h"

// Opens the DirectDraw device, makes surfaces and palettes on it and owns them until they are
// removed singly or by Term. Init chooses the device, fills the mode list and may change the mode;
// the device it leaves in m_pDD is what later calls work on. The Add calls allocate a wrapper, run
// its Init and hand the outcome to Register or KeepPalette, which lists the object or deletes it.
// Mode queries search m_aryModes and rely on its ascending order. g_collModes is a staging list
// shared by all managers: the enumeration callback fills it, then EnumDisplayModes swaps it into
// the manager.
static std::vector<_DDSURFACEDESC*> g_collModes;

// Returns 1 on success and 0 on failure, with the reason left through SetInitError. The order
// matters: the device must exist before the cooperative level is set, and the mode list is read
// before any mode change. A width or height of zero or less keeps the current mode.
int CDirectDrawMgr::Init(void* window, const void** guid, int width, int height, int depth,
                         unsigned long coopFlags)
{
    m_pWindow = window;
    // Each Init discards earlier conversion colours, so they have to be set after it; until then
    // GetConversionColors returns null.
    m_bHaveConversionColors = 0;
    m_dwConversionFlags = 0;
    m_bWindowed = (coopFlags & DDSCL_FULLSCREEN) == 0;
    // A device placed in the static s_pDD takes precedence over one this manager creates, and it
    // is not stored in m_pOwnedDD.
    if (s_pDD)
    {
        m_pDD = s_pDD;
    }
    else if (m_pOwnedDD && m_lstSurfaces.GetCount() > 0)
    {
        // The surfaces that outlived a switch of the display refer to it.
        m_pDD = m_pOwnedDD;
    }
    else
    {
        DIRECTDRAW2* dd = new (std::nothrow) DIRECTDRAW2();
        if (!dd)
        {
            SetInitError(DDMGR_INITERR_COOPLEVEL);
            return 0;
        }
        // The old device goes only after the new one has been allocated, so a failed allocation
        // leaves m_pOwnedDD as it was. This branch is reached with no owned device or an empty
        // surface list, so no listed surface still refers to the deleted one.
        delete m_pOwnedDD;
        m_pOwnedDD = dd;
        m_pDD = dd;
    }
    if (SetCooperativeLevel(window, coopFlags) != DD_OK)
    {
        SetInitError(DDMGR_INITERR_COOPLEVEL);
        return 0;
    }
    std::memset(&m_ddcapsDriver, 0, sizeof(m_ddcapsDriver));
    std::memset(&m_ddcapsEmulation, 0, sizeof(m_ddcapsEmulation));
    // DirectDraw structures carry their own size, which has to be filled in before the call; the
    // memset above would otherwise leave it at zero.
    m_ddcapsDriver.dwSize = m_ddcapsEmulation.dwSize = sizeof(_DDCAPS);
    // A failure here is reported but does not stop Init.
    HRESULT hr = m_pDD->GetCaps(&m_ddcapsDriver, nullptr);
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    m_dwBankSwitched = m_ddcapsDriver.dwCaps & DDCAPS_BANKSWITCHED;
    EnumDisplayModes();
    if (width > 0 && height > 0)
    {
        hr = SetDisplayMode(width, height, depth, 0, 0);
        if (hr != DD_OK)
        {
            DDMGR_REPORT(hr);
            SetInitError(DDMGR_INITERR_DISPLAYMODE);
            return 0;
        }
        m_dwDepth = (unsigned long)depth;
        SetCooperativeLevel(window, coopFlags);
    }
    // A depth of zero means the caller accepts the depth in use, so it is read back from the
    // current display mode.
    if (depth == 0)
    {
        _DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        if (GetDisplayMode(&desc) == DD_OK)
            m_dwDepth = desc.ddpfPixelFormat.dwRGBBitCount;
    }
    CDirectPal::SetDirectDrawMgr(this);
    return 1;
}

// Drops the surfaces before the palettes and leaves the device and the mode list in place. As the
// surface list is then empty, a later Init without s_pDD creates a fresh device.
void CDirectDrawMgr::Term(int restoreMode)
{
    if (restoreMode && m_pDD)
        m_pDD->RestoreDisplayMode();
    RemoveAllSurfaces();
    RemoveAllPalettes();
    // Another manager may have registered itself with CDirectPal since; its registration must
    // survive this Term.
    if (CDirectPal::GetDirectDrawMgr() == this)
        CDirectPal::SetDirectDrawMgr(nullptr);
    m_dwBankSwitched = 0;
}

HRESULT CDirectDrawMgr::SetCooperativeLevel(void* window, unsigned long flags)
{
    if (!m_pDD)
        return DDERR_GENERIC;
    HRESULT hr = m_pDD->SetCooperativeLevel(window, (DWORD)flags);
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    return hr;
}

// The mode change and the colour shifts go together: a new mode may have another pixel format, so
// SetRgbFormat runs after each successful change. If only that second step fails, the call returns
// DDERR_GENERIC although the mode has already changed.
HRESULT CDirectDrawMgr::SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                                       unsigned long flags)
{
    if (!m_pDD)
        return DDERR_GENERIC;
    HRESULT hr = m_pDD->SetDisplayMode((DWORD)width, (DWORD)height, (DWORD)bitsPerPixel,
                                       (DWORD)refreshRate, (DWORD)flags);
    if (hr != DD_OK)
    {
        DDMGR_REPORT(hr);
        SetInitError(DDMGR_INITERR_DISPLAYMODE);
        return hr;
    }
    if (!SetRgbFormat())
    {
        SetInitError(DDMGR_INITERR_RGBFORMAT);
        return DDERR_GENERIC;
    }
    return DD_OK;
}

HRESULT CDirectDrawMgr::RestoreDisplayMode()
{
    return m_pDD ? m_pDD->RestoreDisplayMode() : DDERR_GENERIC;
}

HRESULT CDirectDrawMgr::GetDisplayMode(_DDSURFACEDESC* desc)
{
    return m_pDD ? m_pDD->GetDisplayMode(desc) : DDERR_GENERIC;
}

// Asks the backend for the screen size instead of going through m_pDD, so it does not depend on
// Init having chosen a device. Pass null for a value that is not wanted.
int CDirectDrawMgr::GetDisplayMode(int* width, int* height, int* depth)
{
    int w = 0, h = 0, d = 0;
    DDraw_GetBackend()->GetScreenSize(&w, &h, &d);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (depth)
        *depth = d;
    return 1;
}

// Reads the pixel format of the current mode and passes it to DDrawMgr_SetRgbShifts. When the mode
// cannot be read it returns 0 and leaves the shifts untouched.
int CDirectDrawMgr::SetRgbFormat()
{
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    HRESULT hr = GetDisplayMode(&desc);
    if (hr != DD_OK)
    {
        DDMGR_REPORT(hr);
        return 0;
    }
    DDrawMgr_SetRgbShifts(desc.ddpfPixelFormat);
    return 1;
}

// Returns DD_OK in every case, so the result does not tell whether a wait took place.
HRESULT CDirectDrawMgr::WaitForVerticalBlank(unsigned long flags, void* event)
{
    if (m_pDD)
        m_pDD->WaitForVerticalBlank((DWORD)flags, event);
    return DD_OK;
}

int CDirectDrawMgr::FlipToGDISurface()
{
    return m_pDD && m_pDD->FlipToGDISurface() == DD_OK ? 1 : 0;
}

int CDirectDrawMgr::GetAvailableVidMem(unsigned long caps, unsigned long* total,
                                       unsigned long* free)
{
    if (m_pDD)
    {
        _DDSCAPS c = {(DWORD)caps};
        DWORD t = 0, f = 0;
        m_pDD->GetAvailableVidMem(&c, &t, &f);
    }
    return 1;
}

// Zero can mean no free memory, no device or a failed query; callers cannot tell these apart.
unsigned long CDirectDrawMgr::GetFreeTextureMemory()
{
    if (!m_pDD)
        return 0;
    _DDSCAPS c = {DDSCAPS_TEXTURE};
    DWORD total = 0, free = 0;
    if (m_pDD->GetAvailableVidMem(&c, &total, &free) != DD_OK)
        return 0;
    return free;
}

int CDirectDrawMgr::GetGDISurface()
{
    if (m_pDD)
    {
        DIRECTDRAWSURFACE3* s = nullptr;
        m_pDD->GetGDISurface(&s);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Surfaces

template <class T>
T* CDirectDrawMgr::Register(T* surface, int ok)
{
    // The caller's Init has already run by now, as ok is its result. From here the manager owns
    // the surface: it is listed on success and deleted on failure, so callers must use the
    // returned pointer and not the one they passed in.
    if (!surface)
        return nullptr;
    if (!ok)
    {
        delete surface;
        return nullptr;
    }
    AddSurface(surface);
    return surface;
}

// The template body is visible only in this source file, so these explicit instantiations are what
// lets other source files link against Register for the two types.
template CDirectSurf* CDirectDrawMgr::Register<CDirectSurf>(CDirectSurf*, int);
template COffscreenSurf* CDirectDrawMgr::Register<COffscreenSurf>(COffscreenSurf*, int);

CPrimarySurf* CDirectDrawMgr::AddPrimarySurface(unsigned long caps, unsigned long descFlags,
                                                unsigned long backBufferCount)
{
    CPrimarySurf* s = new (std::nothrow) CPrimarySurf();
    if (!s)
        return nullptr;
    s = Register(s, s->Init(this, caps, descFlags, backBufferCount));
    // The depth is taken from the primary surface itself, and only after Register has kept it; on
    // failure s is null and m_dwDepth keeps its value.
    if (s)
        m_dwDepth = (unsigned long)s->GetDepth();
    return s;
}

CPrimarySurf* CDirectDrawMgr::AddPrimarySurface(_DDSURFACEDESC* desc)
{
    CPrimarySurf* s = new (std::nothrow) CPrimarySurf();
    if (!s)
        return nullptr;
    s = Register(s, s->Init(this, desc));
    if (s)
        m_dwDepth = (unsigned long)s->GetDepth();
    return s;
}

CPrimarySurf* CDirectDrawMgr::AddPrimaryFlippingSurface(unsigned long backBufferCount)
{
    // DDSD_BACKBUFFERCOUNT marks the back buffer count as a valid field of the descriptor; without
    // such a flag DirectDraw ignores the field.
    return AddPrimarySurface(DDSCAPS_FLIP | DDSCAPS_COMPLEX, DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                             backBufferCount);
}

COffscreenSurf* CDirectDrawMgr::AddOffscreenSurface(int width, int height, int depth,
                                                    unsigned long caps, unsigned long colorKey)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    return Register(s, s->Init(this, width, height, depth, caps, colorKey));
}

COffscreenSurf* CDirectDrawMgr::AddOffscreenSurface(_DDSURFACEDESC* desc)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    // The qualified name selects the base class Init, which takes a whole descriptor, even where
    // the derived class declares an Init of its own.
    return Register(s, s->CDirectSurf::Init(this, desc));
}

COffscreenSurf* CDirectDrawMgr::AddSystemMemorySurface(int width, int height, int depth,
                                                       unsigned long caps, unsigned long colorKey)
{
    return AddOffscreenSurface(width, height, depth,
                               caps | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, colorKey);
}

COverlaySurf* CDirectDrawMgr::AddOverlaySurface(int width, int height, unsigned long caps)
{
    COverlaySurf* s = new (std::nothrow) COverlaySurf();
    if (!s)
        return nullptr;
    return Register(s, s->Init(this, width, height, caps));
}

COverlaySurf* CDirectDrawMgr::AddOverlaySurface(_DDSURFACEDESC* desc)
{
    COverlaySurf* s = new (std::nothrow) COverlaySurf();
    if (!s)
        return nullptr;
    return Register(s, s->CDirectSurf::Init(this, desc));
}

CZBufferSurf* CDirectDrawMgr::AddZBufferSurface(int width, int height, int memCaps,
                                                unsigned long caps, unsigned long ignored,
                                                unsigned long zBufferDepth)
{
    CZBufferSurf* s = new (std::nothrow) CZBufferSurf();
    if (!s)
        return nullptr;
    return Register(s, s->Init(this, width, height, memCaps, caps, ignored, zBufferDepth));
}

CZBufferSurf* CDirectDrawMgr::AddZBufferSurface(_DDSURFACEDESC* desc)
{
    CZBufferSurf* s = new (std::nothrow) CZBufferSurf();
    if (!s)
        return nullptr;
    return Register(s, s->Init(this, desc));
}

CDirectSurf* CDirectDrawMgr::AddCustomSurface(_DDSURFACEDESC* desc)
{
    CDirectSurf* s = new (std::nothrow) CDirectSurf();
    if (!s)
        return nullptr;
    return Register(s, s->Init(this, desc));
}

// Wraps the attached surface in a new CDirectSurf and lists it like any other. Every successful
// call adds another wrapper, so keep the result rather than asking again.
CDirectSurf* CDirectDrawMgr::GetAttachedSurface(CDirectSurf* surface, unsigned long caps)
{
    if (!surface || !surface->GetSurface())
        return nullptr;
    _DDSCAPS c = {(DWORD)caps};
    DIRECTDRAWSURFACE3* attached = nullptr;
    HRESULT hr = surface->GetSurface()->GetAttachedSurface(&c, &attached);
    if (hr != DD_OK || !attached)
    {
        DDMGR_REPORT(hr);
        return nullptr;
    }
    CDirectSurf* s = new (std::nothrow) CDirectSurf();
    if (!s)
        return nullptr;
    return Register(s, s->Init(attached));
}

void CDirectDrawMgr::AddSurface(CDirectSurf* surface)
{
    // The list position becomes the surface's ID, which RemoveSurface uses to unlink it without a
    // search. A surface must be added only once: a second call would overwrite the ID, and the
    // first node would still point to the surface after its deletion.
    if (surface)
        surface->SetID(m_lstSurfaces.AddTail(surface));
}

int CDirectDrawMgr::DropPristinePictures()
{
    int dropped = 0;
    for (DDPOSITION pos = m_lstSurfaces.GetHeadPosition(); pos;)
    {
        CDirectSurf* s = (CDirectSurf*)m_lstSurfaces.GetNext(pos);
        // Surfaces that have a system memory copy are passed over. DropPristinePixels decides for
        // the rest, and only those for which it returns non-zero are counted.
        if (s && s->GetSurface() && !s->SysMemCopy_GetSurface() &&
            s->GetSurface()->DropPristinePixels())
            ++dropped;
    }
    if (dropped > 0)
        plat::ReleaseFreedMemory();
    return dropped;
}

void CDirectDrawMgr::RemoveSurface(CDirectSurf* surface)
{
    if (!surface)
        return;
    // A null ID means the surface is not in the list; it is deleted all the same.
    if (surface->GetID())
    {
        m_lstSurfaces.RemoveAt(surface->GetID());
        surface->SetID(nullptr);
    }
    delete surface;
}

void CDirectDrawMgr::RemoveAllSurfaces()
{
    // Wrappers of attached surfaces go before the surfaces that own them.
    std::vector<CDirectSurf*> borrowed, owned;
    for (DDPOSITION pos = m_lstSurfaces.GetHeadPosition(); pos;)
    {
        CDirectSurf* s = (CDirectSurf*)m_lstSurfaces.GetNext(pos);
        ((s->GetFlags() & DIRECTSURF_FLAG_BORROWED) ? borrowed : owned).push_back(s);
    }
    // The list is emptied before the first delete, so it holds no pointer to a destroyed surface
    // while the destructors run.
    m_lstSurfaces.RemoveAll();
    for (CDirectSurf* s : borrowed)
        delete s;
    for (CDirectSurf* s : owned)
        delete s;
}

// ---------------------------------------------------------------------------
// Palettes

static CDirectPal* KeepPalette(CDirectDrawMgr* mgr, CDirectPal* p, int ok)
{
    if (!p)
        return nullptr;
    if (!ok)
    {
        delete p;
        return nullptr;
    }
    mgr->AddPalette(p);
    return p;
}

CDirectPal* CDirectDrawMgr::AddPalette(const char* path, unsigned long flags)
{
    CDirectPal* p = new (std::nothrow) CDirectPal();
    return p ? KeepPalette(this, p, p->Init(m_pDD, path, flags)) : nullptr;
}

CDirectPal* CDirectDrawMgr::AddPalette(unsigned char* rgb, unsigned long flags)
{
    CDirectPal* p = new (std::nothrow) CDirectPal();
    return p ? KeepPalette(this, p, p->Init(m_pDD, rgb, flags)) : nullptr;
}

CDirectPal* CDirectDrawMgr::AddPalette(PALETTEENTRY* entries, unsigned long flags)
{
    CDirectPal* p = new (std::nothrow) CDirectPal();
    return p ? KeepPalette(this, p, p->Init(m_pDD, entries, flags)) : nullptr;
}

CDirectPal* CDirectDrawMgr::AddPaletteFromPcx(unsigned char* data, unsigned long length,
                                              unsigned long flags)
{
    CDirectPal* p = new (std::nothrow) CDirectPal();
    return p ? KeepPalette(this, p, p->InitPcx(m_pDD, data, length, flags)) : nullptr;
}

CDirectPal* CDirectDrawMgr::AddPaletteFromPcx(const char* path, unsigned long flags)
{
    // 768 bytes are 256 colours of three bytes each, the layout the rgb overload expects.
    unsigned char rgb[768];
    if (!DDrawMgr_ReadFileBytes(path, true, rgb, sizeof(rgb)))
        return nullptr;
    return AddPalette(rgb, flags);
}

void CDirectDrawMgr::AddPalette(CDirectPal* palette)
{
    if (palette)
        palette->SetID(m_lstPalettes.AddTail(palette));
}

void CDirectDrawMgr::RemovePalette(CDirectPal* palette)
{
    if (!palette)
        return;
    if (palette->GetID())
    {
        m_lstPalettes.RemoveAt(palette->GetID());
        palette->SetID(nullptr);
    }
    delete palette;
}

void CDirectDrawMgr::RemoveAllPalettes()
{
    // GetNext moves pos on before the palette is deleted, and the nodes are separate from the
    // palettes, so the walk stays valid. The nodes themselves are freed by RemoveAll afterwards.
    for (DDPOSITION pos = m_lstPalettes.GetHeadPosition(); pos;)
        delete (CDirectPal*)m_lstPalettes.GetNext(pos);
    m_lstPalettes.RemoveAll();
}

// ---------------------------------------------------------------------------
// Conversion colours

int CDirectDrawMgr::SetConversionColors(CDirectPal* palette, unsigned long flags)
{
    // A missing palette or one without colours returns 0 and leaves the colours set earlier in
    // force.
    if (!palette || !palette->GetColors())
        return 0;
    return SetConversionColors(palette->GetColors(), flags);
}

int CDirectDrawMgr::SetConversionColors(unsigned char* rgb, unsigned long flags)
{
    if (!rgb)
        return 0;
    // The source holds packed red, green, blue triplets, so entry i starts at byte i * 3: entry 2
    // takes bytes 6, 7 and 8, and entry 255 ends at byte 767. The caller must supply all 768
    // bytes.
    for (int i = 0; i < 256; ++i)
    {
        m_aConversionColors[i].peRed = rgb[i * 3];
        m_aConversionColors[i].peGreen = rgb[i * 3 + 1];
        m_aConversionColors[i].peBlue = rgb[i * 3 + 2];
        m_aConversionColors[i].peFlags = 0;
    }
    m_dwConversionFlags = flags;
    m_bHaveConversionColors = 1;
    return 1;
}

int CDirectDrawMgr::SetConversionColors(PALETTEENTRY* entries, unsigned long flags)
{
    if (!entries)
        return 0;
    // Copies all 256 entries, including their peFlags, which the rgb form sets to zero.
    // GetConversionColors hands out this very array, and memmove stays correct if a caller passes
    // that pointer back.
    std::memmove(m_aConversionColors, entries, sizeof(m_aConversionColors));
    m_dwConversionFlags = flags;
    m_bHaveConversionColors = 1;
    return 1;
}

int CDirectDrawMgr::SetConversionColorsFromPcx(unsigned char* data, unsigned long length,
                                               unsigned long flags)
{
    // A 256-colour PCX file keeps its palette in the last 768 bytes. The length check keeps the
    // subtraction below from reaching before the buffer: with 1000 bytes the palette starts at
    // offset 232.
    if (!data || length < 1000)
        return 0;
    return SetConversionColors(data + length - 768, flags);
}

int CDirectDrawMgr::SetConversionColorsFromPcx(const char* path, unsigned long flags)
{
    unsigned char rgb[768];
    if (!DDrawMgr_ReadFileBytes(path, true, rgb, sizeof(rgb)))
        return 0;
    return SetConversionColors(rgb, flags);
}

// ---------------------------------------------------------------------------
// Display modes

static long CollectMode(_DDSURFACEDESC* desc, void* context)
{
    // The descriptor belongs to the enumeration and is valid only during the callback, so a copy
    // is kept. If that allocation fails, the mode is left out and the enumeration goes on, since
    // returning 1 asks for the next mode.
    _DDSURFACEDESC* copy = new (std::nothrow) _DDSURFACEDESC(*desc);
    if (copy)
        g_collModes.push_back(copy);
    return 1;
}

// Exchange sort into ascending order that swaps pointers, not descriptors. After each outer pass,
// slot i holds the smallest of the remaining modes. Widths 1024, 640, 800 become 640, 1024, 800
// after the first pass and 640, 800, 1024 after the second.
static void SortModes(std::vector<_DDSURFACEDESC*>& modes)
{
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge unsigned value for
    // an empty list.
    for (size_t i = 0; i + 1 < modes.size(); ++i)
        for (size_t j = i + 1; j < modes.size(); ++j)
            if (CDirectDrawMgr::IsSurfaceGreater(modes[i], modes[j]))
                std::swap(modes[i], modes[j]);
}

// Rebuilds the list from nothing, so pointers obtained from GetMode before the call are dangling
// afterwards. Without a device the list ends up empty; after a failed enumeration it holds
// whatever was collected until then.
void CDirectDrawMgr::EnumDisplayModes()
{
    for (_DDSURFACEDESC* d : m_aryModes)
        delete d;
    m_aryModes.clear();
    for (_DDSURFACEDESC* d : g_collModes)
        delete d;
    g_collModes.clear();
    if (m_pDD)
    {
        HRESULT hr = m_pDD->EnumDisplayModes(0, nullptr, this, CollectMode);
        if (hr != DD_OK)
            DDMGR_REPORT(hr);
    }
    // The swap hands ownership of the collected descriptors to the manager. m_aryModes was cleared
    // above, so g_collModes receives an empty vector and nothing is deleted twice.
    m_aryModes.swap(g_collModes);
    g_collModes.clear();
    SortModes(m_aryModes);
}

// Stores copies, so the caller's vector may be destroyed afterwards. Sorting is required here too,
// because the searches below assume it.
void CDirectDrawMgr::SetModesForTest(const std::vector<_DDSURFACEDESC>& modes)
{
    for (_DDSURFACEDESC* d : m_aryModes)
        delete d;
    m_aryModes.clear();
    for (const _DDSURFACEDESC& m : modes)
    {
        _DDSURFACEDESC* copy = new (std::nothrow) _DDSURFACEDESC(m);
        if (copy)
            m_aryModes.push_back(copy);
    }
    SortModes(m_aryModes);
}

// Compares width first, then height, then bit depth, so 1024x768 ranks above 800x1200 despite its
// smaller height. Two equal modes give 0 in either order, which keeps SortModes from swapping
// them.
int CDirectDrawMgr::IsSurfaceGreater(_DDSURFACEDESC* a, _DDSURFACEDESC* b)
{
    if (a->dwWidth != b->dwWidth)
        return a->dwWidth > b->dwWidth;
    if (a->dwHeight != b->dwHeight)
        return a->dwHeight > b->dwHeight;
    return a->ddpfPixelFormat.dwRGBBitCount > b->ddpfPixelFormat.dwRGBBitCount;
}

int CDirectDrawMgr::FindMode(int width, int height, int bits)
{
    for (size_t i = 0; i < m_aryModes.size(); ++i)
    {
        const _DDSURFACEDESC* m = m_aryModes[i];
        if ((int)m->dwWidth == width && (int)m->dwHeight == height &&
            (int)m->ddpfPixelFormat.dwRGBBitCount == bits)
            return (int)i;
    }
    return -1;
}

// Returns the first mode at least as large in both directions with exactly the depth asked for. As
// the list ascends by width, that is the narrowest fit: with 640x480, 800x600 and 1024x768 at 16
// bits, asking for 700x500 gives 800x600. Without the sort it would be just any fit.
int CDirectDrawMgr::FindClosestMode(int width, int height, int bits)
{
    for (size_t i = 0; i < m_aryModes.size(); ++i)
    {
        const _DDSURFACEDESC* m = m_aryModes[i];
        if ((int)m->dwWidth >= width && (int)m->dwHeight >= height &&
            (int)m->ddpfPixelFormat.dwRGBBitCount == bits)
            return (int)i;
    }
    return -1;
}

static int64_t PackSize(const _DDSURFACEDESC* m)
{
    // The width goes in the low 32 bits and the height in the high 32, so 640x480 becomes 480 *
    // 2^32 + 640 = 2061584302720. The height must be widened before the shift, as shifting a
    // 32-bit value by 32 is undefined.
    return (int64_t)((uint64_t)m->dwWidth | (uint64_t)m->dwHeight << 32);
}

int64_t CDirectDrawMgr::GetClosestDisplayModeSize(int width, int height, int bits)
{
    int i = FindClosestMode(width, height, bits);
    // -1 stands for no match. As a packed size it would need both halves to be 0xFFFFFFFF, so it
    // cannot be confused with a real mode.
    return i < 0 ? -1 : PackSize(m_aryModes[i]);
}

// The given size must itself be in the list at that depth, otherwise the result is -1. To accept a
// size that is not listed, use GetClosestDisplayModeSize.
int64_t CDirectDrawMgr::GetNextBiggerDisplayModeSize(int width, int height, int bits)
{
    int i = FindMode(width, height, bits);
    if (i < 0)
        return -1;
    // Depths of one size stand next to each other, so entries of another depth are skipped. From
    // 640x480x16 in the list 640x480x16, 640x480x32, 800x600x16, the second entry is passed over
    // and 800x600 is returned.
    for (size_t j = (size_t)i + 1; j < m_aryModes.size(); ++j)
        if ((int)m_aryModes[j]->ddpfPixelFormat.dwRGBBitCount == bits)
            return PackSize(m_aryModes[j]);
    return -1;
}

int64_t CDirectDrawMgr::GetNextSmallerDisplayModeSize(int width, int height, int bits)
{
    int i = FindMode(width, height, bits);
    if (i < 0)
        return -1;
    // The index is a signed int here because the loop ends when j drops below zero; an unsigned
    // one would never do so. From the first mode, i - 1 is already -1 and the loop body does not
    // run.
    for (int j = i - 1; j >= 0; --j)
        if ((int)m_aryModes[j]->ddpfPixelFormat.dwRGBBitCount == bits)
            return PackSize(m_aryModes[j]);
    return -1;
}
