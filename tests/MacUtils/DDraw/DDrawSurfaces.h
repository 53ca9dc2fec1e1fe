// Surfaces of the device for the tests, deleted with their owner.
#pragma once

#include <cstring>
#include <memory>

#include "MacUtils/DDraw/DDraw.h"

struct DDrawSurfDeleter
{
    void operator()(DIRECTDRAWSURFACE3* s) const { delete s; }
};
typedef std::unique_ptr<DIRECTDRAWSURFACE3, DDrawSurfDeleter> DDrawSurfPtr;

// A w x h surface with the caps; result (when given) receives CreateSurface's answer.
inline DDrawSurfPtr DDrawMakeSurface(DIRECTDRAW2* dd, int w, int h, DWORD caps,
                                     HRESULT* result = nullptr)
{
    _DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = (DWORD)w;
    d.dwHeight = (DWORD)h;
    d.ddsCaps.dwCaps = caps;
    DIRECTDRAWSURFACE3* s = nullptr;
    HRESULT hr = dd->CreateSurface(&d, &s, nullptr);
    if (result)
        *result = hr;
    return DDrawSurfPtr(s);
}

// The primary surface, the size of the screen.
inline DDrawSurfPtr DDrawMakeScreen(DIRECTDRAW2* dd)
{
    _DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    DIRECTDRAWSURFACE3* raw = nullptr;
    dd->CreateSurface(&d, &raw, nullptr);
    return DDrawSurfPtr(raw);
}
