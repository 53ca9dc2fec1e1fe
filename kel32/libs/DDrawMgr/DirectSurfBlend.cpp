// Blending blits and alpha-mask helpers.
#include <cstring>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/DirectSurfLowFuncs.h"

void CDirectSurf::CreateAlphaMask(unsigned char value)
{
    if (m_pAlphaMask || GetWidth() < 1 || GetHeight() < 1 || !m_pSurface)
        return;
    if (m_pSurface->m_pTarget) {
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = (DWORD)value << 24;
        Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        return;
    }
    unsigned char* p = LockBytes(nullptr);
    if (!p)
        return;
    for (int y = 0, h = GetHeight(), w = GetWidth(); y < h; ++y) {
        unsigned char* row = p + GetLineIndex(y);
        for (int x = 0; x < w; ++x)
            row[x * 4 + 3] = value;
    }
    Unlock();
}

void CDirectSurf::FillAlphaMask(unsigned char value)
{
    if (!m_pAlphaMask || !m_pSurface)
        return;
    unsigned char* p = LockBytes(nullptr);
    if (!p)
        return;
    for (int y = 0, h = GetHeight(), w = GetWidth(); y < h; ++y) {
        unsigned char* row = p + GetLineIndex(y);
        for (int x = 0; x < w; ++x)
            row[x * 4 + 3] = value;
    }
    Unlock();
}
