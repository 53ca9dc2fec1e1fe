/*
 * Wraps a device surface, either created here or borrowed from the caller, optionally with a
 * second surface in system memory that mirrors it. Drawing through the Blt calls goes to the
 * mirror first when it is active, then to the device. Blits and flips share one helper that reacts
 * to a lost surface by running the restore handler. Direct pixel work follows lock, write, unlock,
 * and the lock rewrites the stored surface description. Creation, borrowing and re-creation all
 * derive depth, row size and bounds from what the device reports. The manager pointer and the
 * shifts for 16-bit colours are common to all surfaces.
 */
#include "kel32/libs/DDrawMgr/DirectSurf.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "platform/PlatMemory.h"

// Replaced by each Create call, even one given a null manager, and used later by copies,
// re-creation and alternates.
CDirectDrawMgr* CDirectSurf::s_pDDrawMgr = nullptr;
// The shifts say how many low bits each channel loses and where it is placed in a 16-bit pixel.
// While they are all zero, RgbToWord merely ORs the three channels, so they must be set before any
// conversion.
unsigned long CDirectSurf::s_dwRedRightShift = 0;
unsigned long CDirectSurf::s_dwGreenRightShift = 0;
unsigned long CDirectSurf::s_dwBlueRightShift = 0;
unsigned long CDirectSurf::s_dwRedLeftShift = 0;
unsigned long CDirectSurf::s_dwGreenLeftShift = 0;
unsigned long CDirectSurf::s_dwBlueLeftShift = 0;

// Gathers the wrappers during one EnumAttachedSurfaces call. It is shared by all surfaces, so two
// enumerations must not overlap.
static std::vector<CDirectSurf*> g_collAttachs;

CDirectSurf::CDirectSurf()
{
    ClearFields();
    SetLowFuncs(-2);
}

CDirectSurf::~CDirectSurf()
{
    CDirectSurf::Term();
}

// Overwrites pointers without releasing anything, so it suits a new object only; Term is the call
// for one in use.
void CDirectSurf::ClearFields()
{
    m_posID = nullptr;
    m_pSurface = nullptr;
    m_pCreatedSurface = nullptr;
    m_pSysMemSurface = nullptr;
    m_pCreatedSysMemSurface = nullptr;
    m_bForceSysMemCopyOff = 0;
    m_bSavedForceSysMemCopyOff = 0;
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    std::memset(&m_ddsdSysMem, 0, sizeof(m_ddsdSysMem));
    m_dwFlags = 0;
    m_rcSurface = RECT{0, 0, 0, 0};
    m_aryAttached = nullptr;
    m_nAttached = 0;
    m_nDepth = 0;
    m_nMemWidth = 0;
    m_nMemPixelWidth = 0;
    m_bTransparent = 0;
    m_nCopySrcPitch = 0;
    m_dwSrcColorKey = DIRECTSURF_NOCOLORKEY;
    m_pAlphaMask = nullptr;
    m_pAlternate = nullptr;
}

// Sizes below 1 are refused before any state changes. A pixel format is requested only for a depth
// that differs from the manager's; with depth 0 the device chooses.
int CDirectSurf::Init(CDirectDrawMgr* mgr, int width, int height, int depth, unsigned long caps)
{
    if (width < 1 || height < 1)
        return 0;
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    m_ddsd.dwSize = sizeof(_DDSURFACEDESC);
    m_ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_ddsd.ddsCaps.dwCaps = (DWORD)caps;
    m_ddsd.dwWidth = (DWORD)width;
    m_ddsd.dwHeight = (DWORD)height;
    if (depth != 0 && mgr && depth != mgr->GetDepth())
    {
        m_ddsd.dwFlags |= DDSD_PIXELFORMAT;
        m_ddsd.ddpfPixelFormat.dwSize = sizeof(_DDPIXELFORMAT);
        m_ddsd.ddpfPixelFormat.dwRGBBitCount = (DWORD)CDirectDrawMgr::DepthToBd(depth);
    }
    return Create(mgr);
}

int CDirectSurf::Init(CDirectDrawMgr* mgr, _DDSURFACEDESC* desc)
{
    // With a null description the one already in m_ddsd is used, so it must have been prepared.
    if (desc)
        m_ddsd = *desc;
    return Create(mgr);
}

// Wraps a surface that someone else owns. The borrowed flag makes Term and ReCreate drop the
// pointer without releasing it, so the owner must keep it alive while this object uses it.
int CDirectSurf::Init(DIRECTDRAWSURFACE3* surface)
{
    if (!surface)
        return 0;
    m_pSurface = surface;
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    m_ddsd.dwSize = sizeof(_DDSURFACEDESC);
    surface->GetSurfaceDesc(&m_ddsd);
    m_ddsd.ddsCaps.dwCaps = surface->m_dwCaps;
    FillDerivedFields();
    SetFlag(DIRECTSURF_FLAG_BORROWED);
    m_pSysMemSurface = nullptr;
    if (s_pDDrawMgr && s_pDDrawMgr->GetKeepVidMemCopyInSysMem() && IsVideoMemory())
        CreateSysMemCopy();
    return 1;
}

// Must run after each new description, as copying and bounds depend on these fields. A surface 640
// wide at depth 16 gets 2 bytes per pixel and a row of 1280 bytes; depths not listed count as 1
// byte. The row size excludes any padding the device adds.
void CDirectSurf::FillDerivedFields()
{
    m_nDepth = CDirectDrawMgr::BdToDepth((int)m_ddsd.ddpfPixelFormat.dwRGBBitCount);
    switch (m_nDepth)
    {
    case 16: m_nMemPixelWidth = 2; break;
    case 24: m_nMemPixelWidth = 3; break;
    case 32: m_nMemPixelWidth = 4; break;
    default: m_nMemPixelWidth = 1; break;
    }
    m_nMemWidth = (int)m_ddsd.dwWidth * m_nMemPixelWidth;
    m_rcSurface = RECT{0, 0, (LONG)m_ddsd.dwWidth, (LONG)m_ddsd.dwHeight};
}

int CDirectSurf::Create(CDirectDrawMgr* mgr)
{
    // Stored before the checks, because CreateSysMemCopy and ReCreate take the manager from here.
    s_pDDrawMgr = mgr;
    if (!mgr || !mgr->GetDirectDraw())
        return 0;
    DIRECTDRAWSURFACE3* created = nullptr;
    HRESULT hr = mgr->GetDirectDraw()->CreateSurface(&m_ddsd, &created, nullptr);
    if (hr != DD_OK || !created)
    {
        DDMGR_REPORT(hr);
        return 0;
    }
    m_pCreatedSurface = created;
    m_pSurface = created;
    // The requested caps are kept aside, since the description is cleared and filled in again by
    // the device; they are put back afterwards.
    DWORD caps = m_ddsd.ddsCaps.dwCaps;
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    m_ddsd.dwSize = sizeof(_DDSURFACEDESC);
    hr = m_pSurface->GetSurfaceDesc(&m_ddsd);
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    m_ddsd.ddsCaps.dwCaps = caps;
    // Creation resets transparency, so a surface that was re-created needs its colour key set
    // again.
    m_bTransparent = 0;
    m_dwSrcColorKey = 0;
    FillDerivedFields();
    m_pSysMemSurface = nullptr;
    m_pCreatedSysMemSurface = nullptr;
    if (mgr->GetKeepVidMemCopyInSysMem() && IsVideoMemory())
        CreateSysMemCopy();
    return 1;
}

void CDirectSurf::CreateSysMemCopy()
{
    // The primary surface is what the screen shows, and it gets no mirror.
    if (GetCaps() & DDSCAPS_PRIMARYSURFACE)
        return;
    if (!s_pDDrawMgr || !s_pDDrawMgr->GetDirectDraw())
        return;
    std::memset(&m_ddsdSysMem, 0, sizeof(m_ddsdSysMem));
    m_ddsdSysMem.dwSize = sizeof(_DDSURFACEDESC);
    m_ddsdSysMem.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_ddsdSysMem.dwHeight = m_ddsd.dwHeight;
    m_ddsdSysMem.dwWidth = m_ddsd.dwWidth;
    m_ddsdSysMem.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    DIRECTDRAWSURFACE3* copy = nullptr;
    HRESULT hr = s_pDDrawMgr->GetDirectDraw()->CreateSurface(&m_ddsdSysMem, &copy, nullptr);
    if (hr != DD_OK || !copy)
    {
        DDMGR_REPORT(hr);
        // A missing copy is not fatal: the surface goes on working without its mirror.
        m_pSysMemSurface = m_pCreatedSysMemSurface = nullptr;
        return;
    }
    m_pCreatedSysMemSurface = m_pSysMemSurface = copy;
    hr = copy->GetSurfaceDesc(&m_ddsdSysMem);
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
}

// The wrappers are owned here, but the device surfaces inside them are borrowed, so deleting a
// wrapper leaves its device surface alone.
void CDirectSurf::DeleteAttached()
{
    for (int i = 0; i < m_nAttached; ++i)
        delete m_aryAttached[i];
    delete[] m_aryAttached;
    m_aryAttached = nullptr;
    m_nAttached = 0;
}

// Releases a device surface and frees it once, even when two fields hold it.
static void ReleaseDevice(DIRECTDRAWSURFACE3*& a, DIRECTDRAWSURFACE3*& b)
{
    DIRECTDRAWSURFACE3* x = a;
    DIRECTDRAWSURFACE3* y = b;
    // Both fields are references and are nulled before anything is released, so no field of the
    // object points at a surface that is going away.
    a = b = nullptr;
    if (x)
        x->Release();
    if (y && y != x)
        y->Release();
    // Deleting null is harmless, but deleting twice is not, hence the comparison when both fields
    // named the same surface.
    delete x;
    if (y != x)
        delete y;
}

// Attached wrappers go first, while the surface they were found on still exists. The pointers are
// nulled, so the destructor's own Term finds nothing left after an explicit one.
void CDirectSurf::Term()
{
    DeleteAttached();
    if (!(m_dwFlags & DIRECTSURF_FLAG_BORROWED))
    {
        ReleaseDevice(m_pSurface, m_pCreatedSurface);
        ReleaseDevice(m_pCreatedSysMemSurface, m_pSysMemSurface);
    }
    m_pSurface = m_pCreatedSurface = m_pSysMemSurface = m_pCreatedSysMemSurface = nullptr;
    // The mask is released with free, so it must have come from malloc or a relative of it.
    std::free(m_pAlphaMask);
    m_pAlphaMask = nullptr;
    if (m_pAlternate)
    {
        m_pAlternate->Term();
        delete m_pAlternate;
        m_pAlternate = nullptr;
    }
    m_rcSurface = RECT{0, 0, 0, 0};
}

int CDirectSurf::IsValid()
{
    return m_pSurface != nullptr && m_rcSurface.right > 0 && m_rcSurface.bottom > 0;
}

// The handler's own result is not passed on. CallRestoring takes the 0 as not restored and gives
// up, while Internal_LockBytes reports the loss and still tries once more.
int CDirectSurf::OnRestore()
{
    CDirectDrawMgr::OnRestoreSurfaces();
    return 0;
}

// The alternate is restored alongside, but its result is not returned. Restoring cannot succeed
// after a change of display mode, so in that case a new surface is made; its contents must be
// drawn again.
HRESULT CDirectSurf::Restore()
{
    if (!m_pSurface)
        return DDERR_NOTFOUND;
    HRESULT hr = m_pSurface->Restore();
    if (m_pAlternate)
        m_pAlternate->Restore();
    if (hr == DDERR_WRONGMODE)
        return ReCreate(true) ? DD_OK : hr;
    return hr;
}

// Makes a plain offscreen surface of the same size, whatever kind the old one was. Afterwards this
// object owns its surface, even if it was borrowed before. Passing false re-creates the alternate
// as well.
int CDirectSurf::ReCreate(bool keepAlternate)
{
    if (!s_pDDrawMgr)
        return 0;
    // The size has to be read before the description is cleared below.
    int w = GetWidth(), h = GetHeight();
    if (!(m_dwFlags & DIRECTSURF_FLAG_BORROWED))
    {
        ReleaseDevice(m_pSurface, m_pCreatedSurface);
        ReleaseDevice(m_pCreatedSysMemSurface, m_pSysMemSurface);
    }
    m_pSurface = m_pCreatedSurface = m_pSysMemSurface = m_pCreatedSysMemSurface = nullptr;
    // Must be cleared after the release test above and before Create, so that the new surface is
    // released when its time comes.
    m_dwFlags &= ~DIRECTSURF_FLAG_BORROWED;
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    m_ddsd.dwSize = sizeof(_DDSURFACEDESC);
    m_ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    m_ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    m_ddsd.dwWidth = (DWORD)w;
    m_ddsd.dwHeight = (DWORD)h;
    int ok = Create(s_pDDrawMgr);
    if (!keepAlternate && m_pAlternate)
        m_pAlternate->ReCreate(true);
    return ok;
}

// Holds one saved value, so calls cannot be nested: a second call before the restore overwrites
// the first saved setting.
void CDirectSurf::SetAndSaveForceSysMemCopyOff(int off)
{
    m_bSavedForceSysMemCopyOff = m_bForceSysMemCopyOff;
    m_bForceSysMemCopyOff = off;
}

void CDirectSurf::RestoreForceSysMemCopyOff()
{
    m_bForceSysMemCopyOff = m_bSavedForceSysMemCopyOff;
}

// ---------------------------------------------------------------------------
// Locking

unsigned char* CDirectSurf::Internal_LockBytes(DIRECTDRAWSURFACE3* surface, RECT* rect)
{
    if (!surface)
        return nullptr;
    // The device writes pitch and address into m_ddsd, for the mirror as well as for the main
    // surface, so that description belongs to whichever was locked last. The wait flag makes the
    // device retry while it is busy. Each non-null result needs a matching unlock.
    HRESULT hr = surface->Lock(rect, &m_ddsd, DDLOCK_WAIT | DDLOCK_NOSYSLOCK, nullptr);
    if (hr == DDERR_SURFACELOST)
    {
        if (!OnRestore())
            DDMGR_REPORT(hr);
        hr = surface->Lock(nullptr, &m_ddsd, DDLOCK_WAIT | DDLOCK_NOSYSLOCK, nullptr);
    }
    if (hr != DD_OK)
    {
        DDMGR_REPORT(hr);
        return nullptr;
    }
    return (unsigned char*)m_ddsd.lpSurface;
}

unsigned short* CDirectSurf::Internal_LockBytes16(DIRECTDRAWSURFACE3* surface, RECT* rect)
{
    return (unsigned short*)Internal_LockBytes(surface, rect);
}

unsigned char* CDirectSurf::LockBytes(RECT* rect)
{
    return Internal_LockBytes(m_pSurface, rect);
}

unsigned short* CDirectSurf::LockBytes16(RECT* rect)
{
    return (unsigned short*)Internal_LockBytes(m_pSurface, rect);
}

// Null when there is no mirror, which is not reported as an error.
unsigned char* CDirectSurf::SysMemCopy_LockBytes(RECT* rect)
{
    if (!m_pSysMemSurface)
        return nullptr;
    return Internal_LockBytes(m_pSysMemSurface, rect);
}

unsigned short* CDirectSurf::SysMemCopy_LockBytes16(RECT* rect)
{
    return (unsigned short*)SysMemCopy_LockBytes(rect);
}

HRESULT CDirectSurf::Internal_Unlock(DIRECTDRAWSURFACE3* surface)
{
    if (!surface)
        return DDERR_INVALIDPARAMS;
    HRESULT hr = surface->Unlock(nullptr);
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    return hr;
}

HRESULT CDirectSurf::Unlock()
{
    return Internal_Unlock(m_pSurface);
}

HRESULT CDirectSurf::SysMemCopy_Unlock()
{
    return Internal_Unlock(m_pSysMemSurface);
}

// The description is cleared first because a lock may have left an address and pitch in it. The
// caps are carried over the clearing.
HRESULT CDirectSurf::UpdateDescription()
{
    if (!m_pSurface)
        return DDERR_INVALIDPARAMS;
    DWORD caps = m_ddsd.ddsCaps.dwCaps;
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    m_ddsd.dwSize = sizeof(_DDSURFACEDESC);
    m_ddsd.ddsCaps.dwCaps = caps;
    return m_pSurface->GetSurfaceDesc(&m_ddsd);
}

// Reads one byte, so it fits 8-bit surfaces. Points outside and failed locks give 0, which cannot
// be told from a real pixel of value 0. Each call locks the whole surface, so loops are better
// served by LockBytes.
unsigned char CDirectSurf::GetPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return 0;
    unsigned char* p = LockBytes(nullptr);
    if (!p)
        return 0;
    unsigned char v = p[GetIndex(x, y)];
    Unlock();
    return v;
}

void CDirectSurf::SetPixel(int x, int y, unsigned char value)
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return;
    // The device surface and the mirror are written separately, and the index is worked out after
    // each lock, since locking rewrites m_ddsd. A failure on the device does not keep the mirror
    // from being updated.
    unsigned char* p = LockBytes(nullptr);
    if (p)
    {
        p[GetIndex(x, y)] = value;
        Unlock();
    }
    if (IsSysMemCopyActive())
    {
        p = SysMemCopy_LockBytes(nullptr);
        if (p)
        {
            p[GetIndex(x, y)] = value;
            SysMemCopy_Unlock();
        }
    }
}

// Pair each successful call with ReleaseDC; DirectDraw keeps the surface locked in between.
HRESULT CDirectSurf::GetDC(void** port)
{
    return m_pSurface ? m_pSurface->GetDC(port) : DDERR_INVALIDPARAMS;
}

HRESULT CDirectSurf::ReleaseDC(void* port)
{
    return m_pSurface ? m_pSurface->ReleaseDC(port) : DDERR_INVALIDPARAMS;
}

// Asks the device instead of m_ddsd. A failure gives 0, so a surface without a device object
// counts neither as system nor as video memory.
unsigned long CDirectSurf::GetCaps()
{
    _DDSCAPS caps = {0};
    if (!m_pSurface || m_pSurface->GetCaps(&caps) != DD_OK)
        return 0;
    return caps.dwCaps;
}

int CDirectSurf::IsSystemMemory()
{
    return (GetCaps() & DDSCAPS_SYSTEMMEMORY) ? 1 : 0;
}

int CDirectSurf::IsVideoMemory()
{
    return (GetCaps() & DDSCAPS_VIDEOMEMORY) ? 1 : 0;
}

int CDirectSurf::IsLost()
{
    // Having no surface also counts as lost.
    return !m_pSurface || m_pSurface->IsLost() == DDERR_SURFACELOST;
}

// Takes ownership of a malloc block and frees the one before. Passing the current mask again keeps
// it, and null removes it.
void CDirectSurf::SetAlphaMask(unsigned char* mask)
{
    if (m_pAlphaMask != mask)
        std::free(m_pAlphaMask);
    m_pAlphaMask = mask;
}

// ---------------------------------------------------------------------------
// Blits

// Runs call; a lost surface is restored and the call made once more (given up
// without a report when it cannot be restored). A failure is reported at line.
template <class Call>
static HRESULT CallRestoring(CDirectSurf* surf, int line, Call call)
{
    HRESULT hr = call();
    if (hr == DDERR_SURFACELOST)
    {
        // The call is repeated at most once, so a surface that keeps getting lost cannot hold the
        // program in a loop.
        if (!surf->OnRestore())
            return hr;
        hr = call();
    }
    if (hr != DD_OK)
        CDirectDrawMgr::ReportError(__FILE__, line, (long)hr);
    return hr;
}

// The device surface a blit onto `dest` reads from `src`.
static DIRECTDRAWSURFACE3* SourceFor(CDirectSurf* dest, CDirectSurf* src)
{
    if (!src)
        return nullptr;
    // Reading back from video memory is slow, so a destination in system memory reads the source's
    // mirror when there is one.
    if (src->IsVideoMemory() && dest->IsSystemMemory() && src->SysMemCopy_GetSurface())
        return src->SysMemCopy_GetSurface();
    return src->GetSurface();
}

static DIRECTDRAWSURFACE3* CopyOrSurface(CDirectSurf* src)
{
    if (!src)
        return nullptr;
    // Blits into the mirror prefer the source's mirror whatever the memory type, and fall back to
    // its main surface.
    return src->SysMemCopy_GetSurface() ? src->SysMemCopy_GetSurface() : src->GetSurface();
}

HRESULT CDirectSurf::Internal_Blt(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned long flags,
                                  _DDBLTFX* fx)
{
    if (!m_pSurface)
        return DDERR_INVALIDPARAMS;
    // The surfaces are looked up inside the call, so a repeat uses the current pointers, even if
    // the restore handler replaced them. A null source is allowed, as colour fills need none.
    return CallRestoring(
        this, __LINE__,
        [&] { return m_pSurface->Blt(dest, SourceFor(this, src), srcRect, flags, fx); });
}

HRESULT CDirectSurf::Internal_BltFast(int x, int y, CDirectSurf* src, RECT* srcRect,
                                      unsigned long flags)
{
    // This form has no use without a source, so a null one is refused here, unlike in
    // Internal_Blt.
    if (!m_pSurface || !src)
        return DDERR_INVALIDPARAMS;
    return CallRestoring(
        this, __LINE__,
        [&]
        { return m_pSurface->BltFast((DWORD)x, (DWORD)y, SourceFor(this, src), srcRect, flags); });
}

HRESULT CDirectSurf::Internal_Blt(CDirectSurf* src)
{
    return Internal_Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr);
}

HRESULT CDirectSurf::SysMemCopy_Blt(RECT* dest, CDirectSurf* src, RECT* srcRect,
                                    unsigned long flags, _DDBLTFX* fx)
{
    if (!m_pSysMemSurface)
        return DDERR_INVALIDPARAMS;
    return CallRestoring(
        this, __LINE__,
        [&] { return m_pSysMemSurface->Blt(dest, CopyOrSurface(src), srcRect, flags, fx); });
}

HRESULT CDirectSurf::SysMemCopy_BltFast(int x, int y, CDirectSurf* src, RECT* srcRect,
                                        unsigned long flags)
{
    if (!m_pSysMemSurface || !src)
        return DDERR_INVALIDPARAMS;
    return CallRestoring(this, __LINE__,
                         [&] {
                             return m_pSysMemSurface->BltFast((DWORD)x, (DWORD)y,
                                                              CopyOrSurface(src), srcRect, flags);
                         });
}

HRESULT CDirectSurf::SysMemCopy_Blt(CDirectSurf* src)
{
    return SysMemCopy_Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr);
}

// The mirror gets the same drawing first to keep it in step; its result is dropped and the caller
// learns only how the device surface fared.
HRESULT CDirectSurf::Blt(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned long flags,
                         _DDBLTFX* fx)
{
    if (IsSysMemCopyActive())
        SysMemCopy_Blt(dest, src, srcRect, flags, fx);
    return Internal_Blt(dest, src, srcRect, flags, fx);
}

HRESULT CDirectSurf::BltFast(int x, int y, CDirectSurf* src, RECT* srcRect, unsigned long flags)
{
    if (IsSysMemCopyActive())
        SysMemCopy_BltFast(x, y, src, srcRect, flags);
    return Internal_BltFast(x, y, src, srcRect, flags);
}

HRESULT CDirectSurf::Blt(CDirectSurf* src)
{
    if (IsSysMemCopyActive())
        SysMemCopy_Blt(src);
    return Internal_Blt(src);
}

HRESULT CDirectSurf::BltSysMemCopyToVid(RECT* rect)
{
    if (!m_pSurface || !m_pSysMemSurface)
        return DDERR_INVALIDPARAMS;
    // The rectangle is both source and destination: left 10, top 20, right 30, bottom 40 copies a
    // block of 20 by 20 to the same place. Null copies the whole surface.
    RECT r = rect ? *rect : m_rcSurface;
    return CallRestoring(this, __LINE__,
                         [&] {
                             return m_pSurface->BltFast((DWORD)r.left, (DWORD)r.top,
                                                        m_pSysMemSurface, &r, DDBLTFAST_WAIT);
                         });
}

int CDirectSurf::FillRect(RECT* rect, unsigned long color)
{
    // A missing rectangle is an error here; Fill is the call for the whole surface.
    if (!rect)
        return 0;
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = (DWORD)color;
    return Blt(rect, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx) == DD_OK ? 1 : 0;
}

int CDirectSurf::Fill(unsigned long color)
{
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = (DWORD)color;
    return Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx) == DD_OK ? 1 : 0;
}

void CDirectSurf::Clear(int white)
{
    if (!m_pSurface)
        return;
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwROP = white ? DD_ROP_WHITENESS : DD_ROP_BLACKNESS;
    // A raster operation is tried first, and the colour fill steps in when the device refuses it.
    if (m_pSurface->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_ROP, &fx) != DD_OK)
        Fill(white ? 255 : 0);
}

void CDirectSurf::TileSurface(CDirectSurf* src, int keyed)
{
    // The loops advance by the source's size, so a source without a positive size must be turned
    // away or they would not end.
    if (!m_pSurface || !src || !src->IsValid())
        return;
    int sw = src->GetWidth(), sh = src->GetHeight(), w = GetWidth(), h = GetHeight();
    DWORD flags = keyed ? (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) : DDBLTFAST_WAIT;
    for (int y = 0; y < h; y += sh)
    {
        for (int x = 0; x < w; x += sw)
        {
            // BltFast does not clip, so tiles that reach the right or bottom edge are cut to what
            // remains. With a width of 100 and tiles of 40, the columns start at 0, 40 and 80, and
            // the last is 20 wide.
            if (x + sw >= w || y + sh >= h)
            {
                RECT r = {0, 0, w - x < sw ? w - x : sw, h - y < sh ? h - y : sh};
                m_pSurface->BltFast((DWORD)x, (DWORD)y, src->GetSurface(), &r, flags);
            }
            else
            {
                m_pSurface->BltFast((DWORD)x, (DWORD)y, src->GetSurface(), nullptr, flags);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Colour keys

HRESULT CDirectSurf::SetColorKey(unsigned long flags, _DDCOLORKEY* key)
{
    if (!m_pSurface)
        return DDERR_INVALIDPARAMS;
    // The mirror gets the same key so that keyed blits from either surface skip the same pixels.
    // Only the main surface's result is returned.
    if (m_pSysMemSurface)
        m_pSysMemSurface->SetColorKey((DWORD)flags, key);
    HRESULT hr = m_pSurface->SetColorKey((DWORD)flags, key);
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    return hr;
}

HRESULT CDirectSurf::SetColorKey(unsigned long flags, unsigned long key)
{
    // Low and high are equal, so the key covers exactly one colour.
    _DDCOLORKEY k = {(DWORD)key, (DWORD)key};
    return SetColorKey(flags, &k);
}

HRESULT CDirectSurf::SetColorKey(unsigned long flags, unsigned long low, unsigned long high)
{
    _DDCOLORKEY k = {(DWORD)low, (DWORD)high};
    return SetColorKey(flags, &k);
}

HRESULT CDirectSurf::SetSrcColorKey(unsigned long key)
{
    // Key and transparency are noted before the device is asked, and they remain if the device
    // refuses. CreateAlternateSurface reads them to pass the key on.
    m_dwSrcColorKey = key;
    m_bTransparent = key != DIRECTSURF_NOCOLORKEY;
    return SetColorKey(DDCKEY_SRCBLT, key, key);
}

HRESULT CDirectSurf::SetDestColorKey(unsigned long key)
{
    return SetColorKey(DDCKEY_DESTBLT, key, key);
}

// ---------------------------------------------------------------------------
// Flipping and attached surfaces

HRESULT CDirectSurf::Flip(CDirectSurf* target)
{
    if (!m_pSurface)
        return DDERR_INVALIDPARAMS;
    // A null target leaves the choice of the next surface in the chain to the device.
    DIRECTDRAWSURFACE3* t = target ? target->GetSurface() : nullptr;
    return CallRestoring(this, __LINE__, [&] { return m_pSurface->Flip(t, DDFLIP_WAIT); });
}

HRESULT CDirectSurf::WaitForFlip()
{
    if (!m_pSurface)
        return DDERR_INVALIDPARAMS;
    HRESULT hr;
    // Polls without sleeping, so it takes up the processor until the flip is done or another
    // status comes back.
    do
    {
        hr = m_pSurface->GetFlipStatus(DDGFS_ISFLIPDONE);
    } while (hr == DDERR_WASSTILLDRAWING);
    return hr;
}

static long CollectAttached(DIRECTDRAWSURFACE3* surface, _DDSURFACEDESC* desc, void* context)
{
    CDirectSurf* wrap = new (std::nothrow) CDirectSurf();
    // By DirectDraw's convention 0 ends the enumeration and 1 continues it. Lack of memory ends
    // it, while one surface that cannot be wrapped is just skipped.
    if (!wrap)
        return 0;
    if (!wrap->Init(surface))
    {
        delete wrap;
        return 1;
    }
    g_collAttachs.push_back(wrap);
    return 1;
}

void CDirectSurf::EnumAttachedSurfaces()
{
    // The earlier wrappers are deleted, so pointers from GetAttachedSurface become invalid with
    // each new enumeration.
    DeleteAttached();
    g_collAttachs.clear();
    if (!m_pSurface)
        return;
    HRESULT hr = m_pSurface->EnumAttachedSurfaces(this, CollectAttached);
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    if (!g_collAttachs.empty())
    {
        m_aryAttached = new (std::nothrow) CDirectSurf*[g_collAttachs.size()];
        if (m_aryAttached)
        {
            for (CDirectSurf* s : g_collAttachs)
                m_aryAttached[m_nAttached++] = s;
        }
        else
        {
            // Without the array nobody would own the wrappers, so they are deleted here.
            for (CDirectSurf* s : g_collAttachs)
                delete s;
        }
    }
    g_collAttachs.clear();
}

// The wrapper still belongs to this surface; do not delete it or keep it beyond the next
// enumeration or Term.
CDirectSurf* CDirectSurf::GetAttachedSurface(int i)
{
    if (i < 0 || i >= m_nAttached)
        return nullptr;
    return m_aryAttached[i];
}

int CDirectSurf::SetPalette(CDirectPal* palette, unsigned long flags)
{
    if (!m_pSurface || !palette)
        return 0;
    // The palette hands over its device object, which is null if none was created.
    HRESULT hr = m_pSurface->SetPalette(palette->GetPalette());
    if (hr != DD_OK)
    {
        DDMGR_REPORT(hr);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Pixel helpers

unsigned short CDirectSurf::RgbToWord(unsigned char r, unsigned char g, unsigned char b)
{
    return (unsigned short)(((r >> s_dwRedRightShift) << s_dwRedLeftShift) |
                            ((g >> s_dwGreenRightShift) << s_dwGreenLeftShift) |
                            (b >> s_dwBlueRightShift));
}

void CDirectSurf::WordToRgb(unsigned short w, unsigned char* r, unsigned char* g, unsigned char* b)
{
    // Each output may be null. The cast to a byte strips the bits of higher channels: with the
    // shifts 11, 5 and 3, 2, 3, the word 52006 gives back 200, 100 and 48. Blue was 50, as the
    // bits dropped on packing do not return.
    if (r)
        *r = (unsigned char)((w >> s_dwRedLeftShift) << s_dwRedRightShift);
    if (g)
        *g = (unsigned char)((w >> s_dwGreenLeftShift) << s_dwGreenRightShift);
    if (b)
        *b = (unsigned char)(w << s_dwBlueRightShift);
}

int CDirectSurf::GetNearestColor(PALETTEENTRY* pal, unsigned char r, unsigned char g,
                                 unsigned char b)
{
    // A null palette gives index 0, the same as a match on the first entry.
    if (!pal)
        return 0;
    int best = 0;
    long bestDist = -1;
    for (int i = 0; i < 256; ++i)
    {
        long dr = (long)pal[i].peRed - r, dg = (long)pal[i].peGreen - g,
             db = (long)pal[i].peBlue - b;
        long d = dr * dr + dg * dg + db * db;
        // A negative distance marks that nothing was compared yet. Only a strictly smaller
        // distance wins, so among equal matches the lowest index is returned, and an exact match
        // ends the search.
        if (bestDist < 0 || d < bestDist)
        {
            bestDist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Expects pixels already in the surface's format, with a row for each line. Order 2 reads
// bottom-up images: with 480 rows the first source row lands in row 479. Any other value copies
// top-down.
int CDirectSurf::CopyPixels(unsigned char* src, int order)
{
    if (!src)
        return 0;
    bool copy = IsSysMemCopyActive();
    // With an active mirror the pixels are written there and sent to the device in one blit at the
    // end, so the device surface is not locked here.
    unsigned char* dst = copy ? SysMemCopy_LockBytes(nullptr) : LockBytes(nullptr);
    if (!dst)
        return 0;
    // The source's own pitch counts when set, for rows with padding; otherwise rows are taken as
    // tightly packed.
    long stride = m_nCopySrcPitch ? m_nCopySrcPitch : m_nMemWidth;
    int h = GetHeight();
    // The span ends with the last row's pixels, not its padding, because memory beyond them need
    // not belong to the surface.
    if (h > 0)
        plat::PrefaultPages(dst, (size_t)GetLineIndex(h - 1) + (size_t)m_nMemWidth);
    for (int i = 0; i < h; ++i)
    {
        int row = order == 2 ? h - 1 - i : i;
        std::memcpy(dst + GetLineIndex(row), src, (size_t)m_nMemWidth);
        src += stride;
    }
    if (copy)
    {
        // The mirror must be unlocked before the blit, since DirectDraw refuses to blit from a
        // locked surface.
        SysMemCopy_Unlock();
        BltSysMemCopyToVid(nullptr);
    }
    else
    {
        Unlock();
    }
    return 1;
}

// Copies upwards one byte at a time, and nothing when n is zero or negative.
void CDirectSurf::NormalMemcpy(unsigned char* dst, const unsigned char* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = src[i];
}

// Turns the picture upside down by swapping rows; the pixel values do not change.
void CDirectSurf::Invert()
{
    int h = GetHeight();
    if (h < 2)
        return;
    bool copy = IsSysMemCopyActive();
    unsigned char* p = copy ? SysMemCopy_LockBytes(nullptr) : LockBytes(nullptr);
    if (!p)
        return;
    unsigned char* row = (unsigned char*)std::malloc((size_t)m_nMemWidth);
    // If the spare row cannot be allocated the picture stays as it is, but the surface must still
    // be unlocked below.
    if (row)
    {
        // Half the height is enough, as each pass settles two rows. With 5 rows, 0 swaps with 4
        // and 1 with 3, while the middle row stays.
        for (int i = 0; i < h / 2; ++i)
        {
            unsigned char* a = p + GetLineIndex(i);
            unsigned char* b = p + GetLineIndex(h - 1 - i);
            std::memcpy(row, a, (size_t)m_nMemWidth);
            std::memcpy(a, b, (size_t)m_nMemWidth);
            std::memcpy(b, row, (size_t)m_nMemWidth);
        }
    }
    if (copy)
    {
        SysMemCopy_Unlock();
        BltSysMemCopyToVid(nullptr);
    }
    else
    {
        Unlock();
    }
    std::free(row);
}

int CDirectSurf::CreateAlternateSurface()
{
    // An existing alternate is kept, even if the surface has changed since it was made.
    if (m_pAlternate)
        return 1;
    CDirectSurf* alt = new (std::nothrow) CDirectSurf();
    if (!alt)
        return 1;
    if (!alt->Init(s_pDDrawMgr, GetWidth(), GetHeight(), GetDepth(),
                   DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY))
    {
        delete alt;
        return 1;
    }
    // Stored only after Init succeeded, so the other methods never meet a half-built alternate.
    // From here on it is owned, and Term deletes it.
    m_pAlternate = alt;
    if (IsTransparent())
        alt->SetSrcColorKey(GetSrcColorKey());
    if (m_pAlphaMask)
        alt->CreateAlphaMask(255);
    return 1;
}

// Each depth flag is a single bit, and the values fall as the depth rises: 0x4000 is 1 bit and
// 0x100 is 32. A combination of flags or an unknown value gives 0.
static int DepthFlagToBits(unsigned long v)
{
    switch (v)
    {
    case 0x4000: return 1;
    case 0x2000: return 2;
    case 0x1000: return 4;
    case 0x800: return 8;
    case 0x400: return 16;
    case 0x100: return 32;
    default: return 0;
    }
}

void CDirectSurf::OutputDebugInfo(int verbose)
{
    // Refreshes m_ddsd first, because a lock of the mirror may have left its description there.
    if (UpdateDescription() != DD_OK)
        return;
    int depth = DepthFlagToBits(m_ddsd.ddpfPixelFormat.dwRGBBitCount);
    if (!verbose)
    {
        CDirectDrawMgr::DDbgTrace("Surface: width = %i, height = %i, depth = %i, pitch = %i\n",
                                  GetWidth(), GetHeight(), depth, GetPitch());
        return;
    }
    CDirectDrawMgr::DDbgTrace("Surface Information for surface pointer %p:\n", (void*)this);
    CDirectDrawMgr::DDbgTrace("width = %i, height = %i, depth = %i, pitch = %i\n", GetWidth(),
                              GetHeight(), depth, GetPitch());
    if (depth == 16)
        CDirectDrawMgr::DDbgTrace("16-bit color bitmasks are: R = %04X, G = %04X, B = %04X\n",
                                  m_ddsd.ddpfPixelFormat.dwRBitMask,
                                  m_ddsd.ddpfPixelFormat.dwGBitMask,
                                  m_ddsd.ddpfPixelFormat.dwBBitMask);
    if (m_dwSrcColorKey != DIRECTSURF_NOCOLORKEY)
        CDirectDrawMgr::DDbgTrace("Source color key = %lu", m_dwSrcColorKey);
    unsigned long caps = m_ddsd.ddsCaps.dwCaps;
    if (caps & DDSCAPS_ZBUFFER)
    {
        static const char* const s_aNames[] = {"DDBD_1", "DDBD_2",  "DDBD_4",
                                               "DDBD_8", "DDBD_16", "DDBD_32"};
        int bits = DepthFlagToBits(m_ddsd.dwZBufferBitDepth);
        const char* name = "Unknown";
        // Compares the depth with 1, 2, 4, 8, 16 and 32 in turn, matching the order of the names:
        // flag 0x400 becomes 16 and picks the name at index 4. A depth of 0 stays "Unknown".
        for (int i = 0, b = 1; i < 6; ++i, b *= 2)
            if (bits == b)
                name = s_aNames[i];
        CDirectDrawMgr::DDbgTrace("Z Buffer bit depth = %s\n", name);
    }
    static const struct
    {
        unsigned long bit;
        const char* text;
    } s_aCaps[] = {{DDSCAPS_ALPHA, "DDSCAPS_ALPHA is set\n"},
                   {DDSCAPS_BACKBUFFER, "DDSCAPS_BACKBUFFER is set\n"},
                   {DDSCAPS_COMPLEX, "DDSCAPS_COMPLEX is set\n"},
                   {DDSCAPS_FLIP, "DDSCAPS_FLIP is set\n"},
                   {DDSCAPS_FRONTBUFFER, "DDSCAPS_FRONTBUFFER is set\n"},
                   {DDSCAPS_OFFSCREENPLAIN, "DDSCAPS_OFFSCREENPLAIN\tis set\n"},
                   {DDSCAPS_OVERLAY, "DDSCAPS_OVERLAY is set\n"},
                   {DDSCAPS_PALETTE, "DDSCAPS_PALETTE is set\n"},
                   {DDSCAPS_PRIMARYSURFACE, "DDSCAPS_PRIMARYSURFACE is set\n"},
                   {DDSCAPS_SYSTEMMEMORY, "DDSCAPS_SYSTEMMEMORY is set\n"},
                   {DDSCAPS_VIDEOMEMORY, "DDSCAPS_VIDEOMEMORY is set\n"},
                   {DDSCAPS_ZBUFFER, "DDSCAPS_ZBUFFER is set\n"}};
    // Each set bit gets its own line, in table order, so another cap needs only another row.
    for (auto& c : s_aCaps)
        if (caps & c.bit)
            CDirectDrawMgr::DDbgTrace("%s", c.text);
}
