// tvtool img convert IN OUT.png [--key] | --check IN...
// Loads a BMP, PCX, PID, PNG, JPEG, JPEG 2000 or TGA file through the image
// loaders into a surface of the memory device and writes the surface's
// pixels as a PNG. PNG alpha goes into the pixels (as the game sets it up);
// a JPEG 2000 alpha mask is written as the PNG's alpha. With --key the
// engine's magenta source key makes magenta pixels transparent.
#include "tools/tvtool/TvArgs.h"

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "tools/tvtool/TvSurfaceRows.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

int Convert(const tvtool::Args& a, const char* in, const char* out, bool key)
{
    if (DirectSurf_ImageTypeFromName(in) == 0)
        return a.Fail("%s: not a picture type the loaders know (they go by the name)", in);
    tvtool::OutputPath outPath(out);
    if (!outPath.Get())
        return a.Fail("cannot make a temporary file");
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    unsigned long savedKey = DDrawMgr_GetSourceColorKey();
    unsigned char savedPng = g_bLoadPngAlphaMasks;
    DDrawMgr_SetSourceColorKey(key ? 0xFF00FF00ul : 0);
    g_bLoadPngAlphaMasks = 1;
    int rc = tvtool::kExitFail;
    {
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            a.Fail("display set-up failed (%lu)", mgr.GetInitError());
        else
        {
            COffscreenSurf surf;
            if (!surf.Init(&mgr, in, 0, DIRECTSURF_NOCOLORKEY))
                a.Fail("%s: cannot load", in);
            else
            {
                int w = surf.GetWidth(), h = surf.GetHeight();
                std::vector<uint8_t> px;
                if (!tvtool::ReadSurfaceRows(surf, w, h, px))
                    a.Fail("cannot read the surface back");
                else
                {
                    if (const unsigned char* mask = surf.GetAlphaMask())
                        for (size_t i = 0; i < (size_t)w * (size_t)h; ++i)
                            px[i * 4 + 3] = mask[i];
                    if (DDraw_WritePng(outPath.Get(), px.data(), w, h, w * 4) && outPath.Finish())
                    {
                        std::fprintf(tvtool::ReportStream(out), "%s: %d x %d\n", out, w, h);
                        rc = tvtool::kExitOk;
                    }
                    else
                        a.Fail("cannot write %s", out);
                }
            }
        }
        mgr.Term(0);
    }
    g_bLoadPngAlphaMasks = savedPng;
    DDrawMgr_SetSourceColorKey(savedKey);
    DDraw_SetBackend(previous);
    return rc;
}

// Loads each picture as the game does and writes nothing; the first that
// does not load fails the check.
int Check(const tvtool::Args& a)
{
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    unsigned char savedPng = g_bLoadPngAlphaMasks;
    g_bLoadPngAlphaMasks = 1;
    int rc = tvtool::kExitOk;
    {
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            rc = a.Fail("display set-up failed (%lu)", mgr.GetInitError());
        for (size_t i = 0; rc == tvtool::kExitOk && i < a.Count(); ++i)
        {
            COffscreenSurf surf;
            if (DirectSurf_ImageTypeFromName(a[i]) == 0 ||
                !surf.Init(&mgr, a[i], 0, DIRECTSURF_NOCOLORKEY))
                rc = a.Fail("%s: cannot load", a[i]);
        }
        if (rc == tvtool::kExitOk)
            std::printf("%zu pictures load\n", a.Count());
        mgr.Term(0);
    }
    g_bLoadPngAlphaMasks = savedPng;
    DDraw_SetBackend(previous);
    return rc;
}

int RunConvert(tvtool::Args& a)
{
    bool key = false, check = false;
    a.Flag("--key", &key).Flag("--check", &check);
    if (!a.Parse(1, tvtool::kAny))
        return tvtool::kExitUsage;
    if (check && key)
        return a.UsageError("--check takes no --key");
    if (!check && a.Count() != 2)
        return a.UsageError("give IN and OUT.png");
    return check ? Check(a) : Convert(a, a[0], a[1], key);
}

} // namespace

TV_COMMAND("img convert", "IN OUT.png [--key]\n--check IN...",
           "load a picture into a surface as the game does and write it as a PNG\n"
           "IN is a BMP, PCX, PID, PNG, JPEG, JPEG 2000 or TGA file, its type taken from its\n"
           "name; OUT may be - (stdout). --key: magenta pixels become transparent.\n"
           "--check: load every IN and write nothing (exit 1 at the first that fails).",
           RunConvert);
