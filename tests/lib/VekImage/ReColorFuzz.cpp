// Recolour records of any content: read them, then recolour a small picture
// with every named recolour.
#include <cstddef>
#include <cstdint>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "lib/VekImage/VekReColorMgr.h"
#include "lib/VekInfo/VekInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made on the first input and kept for the later ones. The picture is refilled below for each
    // input, so that earlier recolours do not show through.
    static CDirectDrawMgr* s_pMgr = nullptr;
    static CDirectSurf* s_pSurf = nullptr;
    if (!s_pMgr)
    {
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        s_pMgr = new CDirectDrawMgr();
        s_pMgr->Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL);
        s_pSurf = s_pMgr->AddOffscreenSurface(16, 16, 0, 0, DIRECTSURF_NOCOLORKEY);
    }
    CVekInfo info;
    if (!info.LoadFromBuf((const char*)data, (long)size))
        return 0;
    CVekReColorMgr mgr;
    mgr.Init(&info);
    if (s_pSurf)
    {
        unsigned char* p = s_pSurf->LockBytes(nullptr);
        if (p)
        {
            for (int i = 0; i < 16 * 16 * 4; ++i)
                p[i] = (unsigned char)(i * 37 + size);
            // The first row is made black, its alpha left as filled, so that recolours treating
            // black apart from other pixels are reached.
            for (int i = 0; i < 16; ++i)
                p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 0;
            s_pSurf->Unlock();
        }
        // Each named recolour can be a chain, and their effects pile up on the same picture.
        for (CVekReColorElem* e = mgr.GetNamed().GetFirst(); e; e = e->Next())
            for (CDirectSurfReColor* r = e->GetReColor(); r; r = r->GetNext())
                s_pSurf->ReColor(r);
    }
    mgr.Term();
    return 0;
}
