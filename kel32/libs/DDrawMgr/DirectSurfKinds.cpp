// The surface kinds: screen, off-screen, overlay and z-buffer.
#include <cstring>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

// Each kind of surface fills in or passes on a DirectDraw description, adds the capability bit
// that defines it and leaves the creation to CDirectSurf::Init. The screen surface does one thing
// more: once created, it derives the colour shifts from its pixel format. Those shifts are statics
// of CDirectSurf, so they are shared by all surfaces, and the most recent call decides them. This
// overload fills m_ddsd before handing the base a null description, so the order of the two steps
// matters.
int CPrimarySurf::Init(CDirectDrawMgr* mgr, unsigned long caps, unsigned long descFlags,
                       unsigned long backBufferCount)
{
    std::memset(&m_ddsd, 0, sizeof(m_ddsd));
    m_ddsd.dwSize = sizeof(_DDSURFACEDESC);
    m_ddsd.ddsCaps.dwCaps = (DWORD)(caps | DDSCAPS_PRIMARYSURFACE);
    m_ddsd.dwFlags = (DWORD)descFlags;
    m_ddsd.dwBackBufferCount = (DWORD)backBufferCount;
    if (!CDirectSurf::Init(mgr, (_DDSURFACEDESC*)nullptr))
        return 0;
    SetRgbFormat();
    return 1;
}

int CPrimarySurf::Init(CDirectDrawMgr* mgr, _DDSURFACEDESC* desc)
{
    if (!CDirectSurf::Init(mgr, desc))
        return 0;
    SetRgbFormat();
    return 1;
}

// Right is the number of low bits an 8-bit channel loses, left the position of the mask's lowest
// set bit. Mask 0xF800 has 5 bits from bit 11, giving right 3 and left 11: red 200 becomes 200 >>
// 3 = 25, then 25 << 11 = 0xC800. Mask 0x07E0 gives 2 and 5.
static void MaskShifts(unsigned long mask, unsigned long* right, unsigned long* left)
{
    int count = 0, index = -1;
    for (int i = 0; i < 32; ++i)
    {
        if (mask & (1ul << i))
        {
            ++count;
            if (index < 0)
                index = i;
        }
    }
    *right = (unsigned long)(8 - count);
    *left = (unsigned long)index;
}

void DDrawMgr_SetRgbShifts(const _DDPIXELFORMAT& pf)
{
    MaskShifts(pf.dwRBitMask, &CDirectSurf::s_dwRedRightShift, &CDirectSurf::s_dwRedLeftShift);
    MaskShifts(pf.dwGBitMask, &CDirectSurf::s_dwGreenRightShift, &CDirectSurf::s_dwGreenLeftShift);
    MaskShifts(pf.dwBBitMask, &CDirectSurf::s_dwBlueRightShift, &CDirectSurf::s_dwBlueLeftShift);
    // Must stay after the three calls above, so that the lookups are calculated with the new
    // shifts in place.
    CDirectSurf::CalculateAlphaLookups();
}

int CPrimarySurf::SetRgbFormat()
{
    // Reads the format out of m_ddsd, so it belongs after a successful base Init.
    DDrawMgr_SetRgbShifts(m_ddsd.ddpfPixelFormat);
    return 1;
}

int COffscreenSurf::Init(CDirectDrawMgr* mgr, int width, int height, int depth, unsigned long caps,
                         unsigned long colorKey)
{
    if (!CDirectSurf::Init(mgr, width, height, depth, caps | DDSCAPS_OFFSCREENPLAIN))
        return 0;
    // DIRECTSURF_NOCOLORKEY marks "no key", so 0 remains usable as a real key colour.
    if (colorKey != DIRECTSURF_NOCOLORKEY)
        SetSrcColorKey(colorKey);
    return 1;
}

int COverlaySurf::Init(CDirectDrawMgr* mgr, int width, int height, unsigned long caps)
{
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.ddsCaps.dwCaps = (DWORD)(caps | DDSCAPS_OVERLAY);
    // DirectDraw takes notice of just the fields named by these flags; a field added to the
    // description needs its flag here.
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = (DWORD)width;
    desc.dwHeight = (DWORD)height;
    desc.ddckCKSrcBlt.dwColorSpaceLowValue = 1;
    desc.ddckCKSrcBlt.dwColorSpaceHighValue = 1;
    // Rejects empty sizes before DirectDraw is asked for anything.
    if (width < 1 || height < 1)
        return 0;
    return CDirectSurf::Init(mgr, &desc);
}

HRESULT COverlaySurf::UpdateOverlay(RECT* rect, CDirectSurf* dest, RECT* destRect,
                                    unsigned long flags, _DDOVERLAYFX* fx)
{
    // Guards against a call before Init has succeeded.
    if (!m_pSurface)
        return DDERR_INVALIDPARAMS;
    return m_pSurface->UpdateOverlay(rect, dest ? dest->GetSurface() : nullptr, destRect,
                                     (DWORD)flags, fx);
}

int CZBufferSurf::Init(CDirectDrawMgr* mgr, int width, int height, int memCaps, unsigned long caps,
                       unsigned long ignored, unsigned long zBufferDepth)
{
    if (width < 1 || height < 1)
        return 0;
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    // The memory placement and the other capabilities arrive separately and are merged with the
    // z-buffer bit; the parameter named ignored has no effect.
    desc.ddsCaps.dwCaps = (DWORD)((unsigned long)memCaps | caps | DDSCAPS_ZBUFFER);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_ZBUFFERBITDEPTH;
    desc.dwWidth = (DWORD)width;
    desc.dwHeight = (DWORD)height;
    desc.dwZBufferBitDepth = (DWORD)zBufferDepth;
    return CZBufferSurf::Init(mgr, &desc);
}

int CZBufferSurf::Init(CDirectDrawMgr* mgr, _DDSURFACEDESC* desc)
{
    return CDirectSurf::Init(mgr, desc);
}
