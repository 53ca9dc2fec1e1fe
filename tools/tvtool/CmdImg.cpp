// tvtool img convert IN OUT.png [--key] | --check IN...
// Loads a BMP, PCX, PID, PNG, JPEG, JPEG 2000 or TGA file through the image
// loaders into a surface of the memory device and writes the surface's
// pixels as a PNG. PNG alpha goes into the pixels (as the game sets it up);
// a JPEG 2000 alpha mask is written as the PNG's alpha. With --key the
// engine's magenta source key makes magenta pixels transparent.
//
// tvtool img sheet OUT.png IN.png... [--columns N] [--scale N]
// Lays PNG pictures out on one contact sheet, each shrunk by the scale (each
// cell the average of its pixels), left to right and top to bottom.
#include "tools/tvtool/TvArgs.h"

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "tools/tvtool/TvSurfacePng.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

int Convert(const tvtool::Args& a, const char* in, const char* out, bool key)
{
    if (DirectSurf_ImageTypeFromName(in) == 0)
        return a.Fail("%s: not a picture type the loaders know (they go by the name)", in);
    unsigned long savedKey = DDrawMgr_GetSourceColorKey();
    unsigned char savedPng = g_bLoadPngAlphaMasks;
    DDrawMgr_SetSourceColorKey(key ? 0xFF00FF00ul : 0);
    g_bLoadPngAlphaMasks = 1;
    int rc = tvtool::WriteLoadedPng(a, in, out, "cannot load", true);
    g_bLoadPngAlphaMasks = savedPng;
    DDrawMgr_SetSourceColorKey(savedKey);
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

int RunSheet(tvtool::Args& a)
{
    int columns = 8, scale = 4;
    a.Int("--columns", &columns, 1, 64).Int("--scale", &scale, 1, 16);
    if (!a.Parse(2, tvtool::kAny))
        return tvtool::kExitUsage;
    std::vector<std::vector<uint8_t>> pics;
    int cw = 0, ch = 0;
    for (size_t i = 1; i < a.Count(); ++i)
    {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!DDraw_ReadPng(a[i], px, &w, &h))
            return a.Fail("%s: cannot read the PNG", a[i]);
        const int sw = w / scale, sh = h / scale;
        if (sw == 0 || sh == 0)
            return a.Fail("%s: smaller than the scale", a[i]);
        if (i > 1 && (sw != cw || sh != ch))
            return a.Fail("%s: not the size of the first picture", a[i]);
        cw = sw, ch = sh;
        std::vector<uint8_t> small((size_t)sw * sh * 4, 255);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    unsigned sum = 0;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            sum += px[((size_t)(y * scale + dy) * w + x * scale + dx) * 4 + c];
                    small[((size_t)y * sw + x) * 4 + c] = (uint8_t)(sum / (scale * scale));
                }
        pics.push_back(std::move(small));
    }
    const int n = (int)pics.size(), cols = std::min(columns, n), rows = (n + cols - 1) / cols;
    const int gap = 4, W = cols * (cw + gap) + gap, H = rows * (ch + gap) + gap;
    std::vector<uint8_t> sheet((size_t)W * H * 4, 255);
    for (int i = 0; i < n; ++i)
    {
        const int ox = gap + (i % cols) * (cw + gap), oy = gap + (i / cols) * (ch + gap);
        for (int y = 0; y < ch; ++y)
            std::memcpy(&sheet[((size_t)(oy + y) * W + ox) * 4], &pics[i][(size_t)y * cw * 4],
                        (size_t)cw * 4);
    }
    if (!DDraw_WritePng(a[0], sheet.data(), W, H, W * 4))
        return a.Fail("cannot write %s", a[0]);
    std::printf("%s: %d pictures, %d x %d\n", a[0], n, W, H);
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("img sheet", "OUT.png IN.png... [--columns N] [--scale N]",
           "lay PNG pictures of one size out on a contact sheet\n"
           "Each is shrunk by the scale (default 4) and placed left to right, --columns\n"
           "(default 8) to a row, with a white gap between.",
           RunSheet);

TV_COMMAND("img convert", "IN OUT.png [--key]\n--check IN...",
           "load a picture into a surface as the game does and write it as a PNG\n"
           "IN is a BMP, PCX, PID, PNG, JPEG, JPEG 2000 or TGA file, its type taken from its\n"
           "name; OUT may be - (stdout). --key: magenta pixels become transparent.\n"
           "--check: load every IN and write nothing (exit 1 at the first that fails).",
           RunConvert);
