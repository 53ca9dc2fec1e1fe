// ddscene: draws a fixed scene through the surface layer onto the screen
// surface, reads the screen back and writes it as a PNG.
#include <cstdio>
#include <cstring>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "tools/tvtool/TvArgs.h"

// Set at start-up by the file of the device cases when it is linked in:
// prepares a back end by name (0 ready, else the exit code) and draws the
// cases of render targets onto the screen.
int (*g_pfnDdscenePrepare)(const char* backend, bool withCases) = nullptr;
bool (*g_pfnDdsceneDrawCases)(CDirectDrawMgr& mgr, CDirectSurf* screen) = nullptr;

namespace
{

const int kSceneWidth = 160;
const int kSceneHeight = 120;

// Writes one pixel as bytes red, green, blue, alpha.
void Put(unsigned char* row, int x, int r, int g, int b, int a)
{
    row[x * 4 + 0] = (unsigned char)r;
    row[x * 4 + 1] = (unsigned char)g;
    row[x * 4 + 2] = (unsigned char)b;
    row[x * 4 + 3] = (unsigned char)a;
}

// A 24 x 24 gradient, opaque.
bool PaintGradient(CDirectSurf* s)
{
    unsigned char* p = s->LockBytes(nullptr);
    if (!p)
        return false;
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x)
            Put(p + s->GetLineIndex(y), x, x * 10, y * 10, 128, 255);
    s->Unlock();
    return true;
}

// Quarters of magenta (the key), pure green, yellow and magenta with alpha 0x40.
bool PaintKeyed(CDirectSurf* s)
{
    unsigned char* p = s->LockBytes(nullptr);
    if (!p)
        return false;
    int w = s->GetWidth(), h = s->GetHeight();
    for (int y = 0; y < h; ++y)
    {
        unsigned char* row = p + s->GetLineIndex(y);
        for (int x = 0; x < w; ++x)
        {
            bool right = x >= w / 2, low = y >= h / 2;
            if (!right && !low)
                Put(row, x, 255, 0, 255, 255);
            else if (right && !low)
                Put(row, x, 0, 255, 0, 255);
            else if (!right && low)
                Put(row, x, 255, 255, 0, 255);
            else
                Put(row, x, 255, 0, 255, 0x40);
        }
    }
    s->Unlock();
    return true;
}

// White with alpha 128 in a diagonal band, alpha 0 elsewhere.
bool PaintHalf(CDirectSurf* s)
{
    unsigned char* p = s->LockBytes(nullptr);
    if (!p)
        return false;
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x)
            Put(p + s->GetLineIndex(y), x, 255, 255, 255, (x + y) % 8 < 4 ? 128 : 0);
    s->Unlock();
    return true;
}

HRESULT FillRect(CDirectSurf* s, RECT r, DWORD color, DWORD flags)
{
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = color;
    fx.dwROP = DD_ROP_BLACKNESS;
    return s->Blt(&r, nullptr, nullptr, flags | DDBLT_WAIT, &fx);
}

int DrawScene(const tvtool::Args& a, CDirectDrawMgr& mgr, const char* out, bool withCases)
{
    CPrimarySurf* screen = mgr.AddPrimarySurface(0, 0, 0);
    if (!screen)
        return a.Fail("no screen surface");
    COffscreenSurf* gradient = mgr.AddOffscreenSurface(24, 24, 0, 0, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* keyed = mgr.AddOffscreenSurface(24, 24, 0, 0, 0xFF00FF00);
    COffscreenSurf* half = mgr.AddOffscreenSurface(24, 24, 0, 0, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* canvas = mgr.AddOffscreenSurface(64, 48, 0, 0, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* grab = mgr.AddOffscreenSurface(24, 24, 0, 0, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* result = mgr.AddOffscreenSurface(screen->GetWidth(), screen->GetHeight(), 0, 0,
                                                     DIRECTSURF_NOCOLORKEY);
    if (!gradient || !keyed || !half || !canvas || !grab || !result || !PaintGradient(gradient) ||
        !PaintKeyed(keyed) || !PaintHalf(half))
        return a.Fail("cannot make the scene's surfaces");

    // Background: a fill with alpha byte 0 is opaque on the screen.
    screen->Fill(0x00303030);
    // Opaque copy onto the screen.
    screen->BltFast(8, 8, gradient, nullptr, DDBLTFAST_WAIT);
    // Memory blits on a plain canvas: keyed copy (magenta dropped, green kept)
    // and a copy blended by the source alpha; then the canvas onto the screen.
    canvas->Fill(0xFF602010);
    canvas->BltFast(4, 4, keyed, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    canvas->BltFast(36, 4, keyed, nullptr, DDBLTFAST_WAIT);
    canvas->BltFast(20, 22, half, nullptr, DDBLTFAST_WAIT);
    RECT all = {0, 0, 64, 48};
    screen->BltFast(40, 8, canvas, &all, DDBLTFAST_WAIT);
    // Fills on the screen: alpha byte 0 (opaque red), 0x80 (half blue).
    FillRect(screen, RECT{8, 64, 40, 88}, 0x000000FF, DDBLT_COLORFILL);
    FillRect(screen, RECT{24, 72, 56, 100}, 0x80FF0000, DDBLT_COLORFILL);
    // The black raster operation: opaque black on the screen.
    FillRect(screen, RECT{112, 8, 152, 40}, 0, DDBLT_ROP);
    // Read-back of the gradient's place on the screen, shown again elsewhere.
    RECT from = {8, 8, 32, 32};
    grab->BltFast(0, 0, screen, &from, DDBLTFAST_WAIT);
    screen->BltFast(128, 88, grab, nullptr, DDBLTFAST_WAIT);
    // A clipped copy reaching past the screen's right and bottom edges.
    screen->BltFast(screen->GetWidth() - 10, screen->GetHeight() - 10, gradient, nullptr,
                    DDBLTFAST_WAIT);
    if (withCases && (!g_pfnDdsceneDrawCases || !g_pfnDdsceneDrawCases(mgr, screen)))
        return a.Fail("cannot draw the device cases");
    screen->Flip();

    // The whole screen read back and written out.
    result->BltFast(0, 0, screen, nullptr, DDBLTFAST_WAIT);
    unsigned char* p = result->LockBytes(nullptr);
    if (!p)
        return a.Fail("cannot read the screen back");
    tvtool::OutputPath outPath(out);
    bool ok = outPath.Get() && DDraw_WritePng(outPath.Get(), p, result->GetWidth(),
                                              result->GetHeight(), result->GetPitch());
    result->Unlock();
    if (!ok || !outPath.Finish())
        return a.Fail("cannot write %s", out);
    std::fprintf(tvtool::ReportStream(out), "wrote %s (%dx%d)\n", out, result->GetWidth(),
                 result->GetHeight());
    return tvtool::kExitOk;
}

int RunDdscene(tvtool::Args& a)
{
    const char* backendName = "memory";
    const char* out = nullptr;
    bool deviceCases = false;
    a.Text("--backend", &backendName).Flag("--device-cases", &deviceCases).Text("--out", &out);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (!out)
        return a.UsageError("--out is needed");
    // The device cases: by default only with the OpenGL back end.
    bool withCases = deviceCases || !std::strcmp(backendName, "gl");
    if (withCases && !g_pfnDdscenePrepare)
        return a.Fail("the device cases are not available");
    if (!std::strcmp(backendName, "memory"))
        DDraw_SetMemoryScreenSize(kSceneWidth, kSceneHeight);
    CDDrawBackend* previous = DDraw_GetBackend();
    if (g_pfnDdscenePrepare)
    {
        int prc = g_pfnDdscenePrepare(backendName, withCases);
        if (prc != 0)
            return prc;
    }
    else
    {
        CDDrawBackend* backend = DDraw_FindBackend(backendName);
        if (!backend)
            return a.Fail("back end %s is not available", backendName);
        DDraw_SetBackend(backend);
    }
    int rc;
    {
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            rc = a.Fail("display set-up failed (%lu)", mgr.GetInitError());
        else
            rc = DrawScene(a, mgr, out, withCases);
        mgr.Term(1);
    }
    DDraw_SetBackend(previous);
    return rc;
}

} // namespace

TV_COMMAND("ddscene", "--out FILE.png [--backend memory|gl] [--device-cases]",
           "draw the surface test scene and write the screen as a PNG\n"
           "--backend: the memory device (default) or OpenGL, which also draws the device\n"
           "cases (--device-cases draws them with the memory device); exit 3 when no OpenGL\n"
           "context can be made. --out may be - (stdout).",
           RunDdscene);
