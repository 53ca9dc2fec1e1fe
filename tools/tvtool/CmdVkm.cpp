// tvtool vkm: runs an image script against a folder standing in for the
// archive and writes the picture as a PNG.
#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VkmImageDecoder.h"
#include "lib/VekImage/VkmProcessor.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "tools/tvtool/TvSurfaceRows.h"

namespace
{

const char* kUsage = "vkm run --data DIR [--info FILE.vkf]... [--fonts DIR] [--noalpha] "
                     "[--surface] SCRIPT.vkm OUT.png";

// The script from a file, else from the archive.
bool ReadScript(const char* name, CVekRez& rez, std::vector<char>& out)
{
    if (FILE* f = std::fopen(name, "rb"))
    {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
            out.insert(out.end(), buf, buf + n);
        std::fclose(f);
        return true;
    }
    void* data = nullptr;
    long size = -1;
    if (!rez.Get(name, &data, &size, nullptr, nullptr))
        return false;
    if (data)
        out.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
    std::free(data);
    return true;
}

bool WritePicture(const CVekPicture& img, const char* path)
{
    const int w = img.GetWidth(), h = img.GetHeight();
    const bool alpha = g_bUsePNGAlphaMasksInVkms && img.AlphaIsValid();
    std::vector<uint8_t> px((size_t)w * (size_t)h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint32_t c = img.GetPixelColor(x, h - 1 - y);
            uint8_t* p = &px[((size_t)y * w + x) * 4];
            p[0] = (uint8_t)c;
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)(c >> 16);
            p[3] = alpha ? img.AlphaGet(x, h - 1 - y) : 255;
        }
    return DDraw_WritePng(path, px.data(), w, h, w * 4);
}

// Through the loaders' custom format into a memory surface, as the game loads it.
int RunThroughSurface(const char* script, const char* out)
{
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    int rc = 1;
    {
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            std::fprintf(stderr, "vkm: display set-up failed\n");
        else
        {
            COffscreenSurf surf;
            if (!surf.Init(&mgr, script, 0, DIRECTSURF_NOCOLORKEY))
                std::fprintf(stderr, "vkm: %s: the script did not run\n", script);
            else
            {
                int w = surf.GetWidth(), h = surf.GetHeight();
                std::vector<uint8_t> px;
                if (tvtool::ReadSurfaceRows(surf, w, h, px))
                {
                    if (DDraw_WritePng(out, px.data(), w, h, w * 4))
                    {
                        std::printf("%s: %d x %d\n", out, w, h);
                        rc = 0;
                    }
                    else
                        std::fprintf(stderr, "vkm: cannot write %s\n", out);
                }
            }
        }
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
    return rc;
}

int RunVkm(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "run") != 0)
        return tvtool::Usage("vkm");
    const char* dataDir = nullptr;
    const char* fontDir = "/usr/share/fonts/truetype/dejavu/";
    std::vector<const char*> infos, rest;
    bool alpha = true, surface = false;
    for (int i = 2; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
            dataDir = argv[++i];
        else if (!std::strcmp(argv[i], "--info") && i + 1 < argc)
            infos.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc)
            fontDir = argv[++i];
        else if (!std::strcmp(argv[i], "--noalpha"))
            alpha = false;
        else if (!std::strcmp(argv[i], "--surface"))
            surface = true;
        else if (argv[i][0] == '-' && argv[i][1])
            return tvtool::Usage("vkm");
        else
            rest.push_back(argv[i]);
    }
    if (!dataDir || rest.size() != 2)
        return tvtool::Usage("vkm");

    CRezMgr mgr;
    if (!mgr.Open(dataDir, true, false))
    {
        std::fprintf(stderr, "vkm: cannot open %s\n", dataDir);
        return 1;
    }
    CVekRezWrapRezMgr rez(&mgr);
    CVekInfo info;
    for (const char* f : infos)
        if (!info.LoadFromFile(f))
        {
            std::fprintf(stderr, "vkm: cannot read %s\n", f);
            return 1;
        }
    CVekText text;
    text.Init(&info, &rez, fontDir, true);
    g_bUsePNGAlphaMasksInVkms = alpha ? 1 : 0;

    if (surface)
    {
        Vkm_RegisterImageDecoder(&rez, &text);
        int rc = RunThroughSurface(rest[0], rest[1]);
        Vkm_UnregisterImageDecoder();
        return rc;
    }

    std::vector<char> script;
    if (!ReadScript(rest[0], rez, script))
    {
        std::fprintf(stderr, "vkm: cannot read %s\n", rest[0]);
        return 1;
    }
    CVekPicture img;
    CVkmDependancyInformation deps;
    int r = CreateImageFromVkmData(&rez, script.empty() ? nullptr : script.data(),
                                   (long)script.size(), img, 8, 24, &text, &deps, 0);
    std::printf("result %d\n", r);
    for (const char* p = deps.GetFirstImage(); p; p = deps.GetNextImage())
        std::printf("image %s\n", p);
    for (const char* p = deps.GetFirstTextID(); p; p = deps.GetNextTextID())
        std::printf("text %s\n", p);
    if (r < 0 || !img.IsValid())
        return 1;
    if (!WritePicture(img, rest[1]))
    {
        std::fprintf(stderr, "vkm: cannot write %s\n", rest[1]);
        return 1;
    }
    std::printf("%s: %d x %d\n", rest[1], img.GetWidth(), img.GetHeight());
    return 0;
}

} // namespace

TV_COMMAND(vkm, kUsage, RunVkm);
