// tvtool: reading a 32-bit surface of the memory device back for writing.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"

namespace tvtool
{

// The top-left w x h pixels of the surface as packed rows of 4 bytes a pixel;
// false when the surface cannot be locked.
inline bool ReadSurfaceRows(CDirectSurf& surf, int w, int h, std::vector<uint8_t>& px)
{
    px.assign((size_t)w * (size_t)h * 4, 0);
    unsigned char* p = surf.LockBytes(nullptr);
    if (!p)
        return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[(size_t)y * w * 4], p + (size_t)y * surf.GetPitch(), (size_t)w * 4);
    surf.Unlock();
    return true;
}

// The same for any surface, render targets included: the picture is first
// copied into a plain surface of the manager.
inline bool ReadSurfaceRows(CDirectDrawMgr& mgr, CDirectSurf& surf, int w, int h,
                            std::vector<uint8_t>& px)
{
    CDirectSurf* plain = mgr.AddOffscreenSurface(w, h, 0, 0, DIRECTSURF_NOCOLORKEY);
    if (!plain)
        return false;
    RECT rc = {0, 0, w, h};
    bool ok = plain->BltFast(0, 0, &surf, &rc, DDBLTFAST_WAIT) == DD_OK &&
              ReadSurfaceRows(*plain, w, h, px);
    mgr.RemoveSurface(plain);
    return ok;
}

} // namespace tvtool
