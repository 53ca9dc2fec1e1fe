/*
 * Loads a picture into an offscreen surface on the memory backend, reads its pixels back and
 * encodes them as a PNG. The current backend is shared state, so it is swapped just for the load
 * and put back whether or not the load worked.
 */
#include "tools/tvtool/TvSurfacePng.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvSurfaceRows.h"

namespace tvtool
{

int WriteLoadedPng(const Args& a, const char* name, const char* out, const char* pLoadFail,
                   bool bMask)
{
    OutputPath outPath(out);
    if (!outPath.Get())
        return a.Fail("cannot make a temporary file");
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    // Failure is the default and only a written and finished PNG changes it, so the error branches
    // need only print their message.
    int rc = kExitFail;
    {
        // The nested scopes destroy surf before mgr.Term runs, and mgr before the previous backend
        // returns, so both are torn down under the backend they were set up with.
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            a.Fail("display set-up failed (%lu)", mgr.GetInitError());
        else
        {
            COffscreenSurf surf;
            if (!surf.Init(&mgr, name, 0, DIRECTSURF_NOCOLORKEY))
                a.Fail("%s: %s", name, pLoadFail);
            else
            {
                int w = surf.GetWidth(), h = surf.GetHeight();
                std::vector<uint8_t> px;
                if (!ReadSurfaceRows(surf, w, h, px))
                    a.Fail("cannot read the surface back");
                else
                {
                    const unsigned char* mask = bMask ? surf.GetAlphaMask() : nullptr;
                    if (mask)
                        for (size_t i = 0; i < (size_t)w * (size_t)h; ++i)
                            px[i * 4 + 3] = mask[i];
                    if (DDraw_WritePng(outPath.Get(), px.data(), w, h, w * 4) && outPath.Finish())
                    {
                        std::fprintf(ReportStream(out), "%s: %d x %d\n", out, w, h);
                        rc = kExitOk;
                    }
                    else
                        a.Fail("cannot write %s", out);
                }
            }
        }
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
    return rc;
}

} // namespace tvtool
