// tvtool img convert IN OUT.png [--key]
// Loads a BMP, PCX, PID, PNG, JPEG, JPEG 2000 or TGA file through the image
// loaders into a surface of the memory device and writes the surface's
// pixels as a PNG. PNG alpha goes into the pixels (as the game sets it up);
// a JPEG 2000 alpha mask is written as the PNG's alpha. With --key the
// engine's magenta source key makes magenta pixels transparent.
#include "tools/tvtool/TvTool.h"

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

int Convert(const char* in, const char* out, bool key)
{
    if (DirectSurf_ImageTypeFromName(in) == 0)
    {
        std::fprintf(stderr, "img: %s: not a picture type the loaders know\n", in);
        return 1;
    }
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    unsigned long savedKey = DDrawMgr_GetSourceColorKey();
    unsigned char savedPng = g_bLoadPngAlphaMasks;
    DDrawMgr_SetSourceColorKey(key ? 0xFF00FF00ul : 0);
    g_bLoadPngAlphaMasks = 1;
    int rc = 1;
    {
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            std::fprintf(stderr, "img: display set-up failed (%lu)\n", mgr.GetInitError());
        else
        {
            COffscreenSurf surf;
            if (!surf.Init(&mgr, in, 0, DIRECTSURF_NOCOLORKEY))
                std::fprintf(stderr, "img: %s: cannot load\n", in);
            else
            {
                int w = surf.GetWidth(), h = surf.GetHeight();
                std::vector<uint8_t> px;
                if (tvtool::ReadSurfaceRows(surf, w, h, px))
                {
                    if (const unsigned char* mask = surf.GetAlphaMask())
                        for (size_t i = 0; i < (size_t)w * (size_t)h; ++i)
                            px[i * 4 + 3] = mask[i];
                    if (DDraw_WritePng(out, px.data(), w, h, w * 4))
                    {
                        std::printf("%s: %d x %d\n", out, w, h);
                        rc = 0;
                    }
                    else
                        std::fprintf(stderr, "img: cannot write %s\n", out);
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

int RunImg(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "convert") == 0)
    {
        bool key = false;
        for (int i = 4; i < argc; ++i)
        {
            if (std::strcmp(argv[i], "--key") == 0)
                key = true;
            else
                return tvtool::Usage("img");
        }
        return Convert(argv[2], argv[3], key);
    }
    return tvtool::Usage("img");
}

} // namespace

TV_COMMAND(img,
           "img convert IN OUT.png [--key]   load a BMP/PCX/PID/PNG/JPG/JP2/TGA into a surface and "
           "write it",
           RunImg);
