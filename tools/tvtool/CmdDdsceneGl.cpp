// The device cases of the surface scene: render targets (pages), per-pixel
// and constant alpha, additive and alpha-copy blits, stretching, target to
// target, the screen as a source, a lock/unlock composite and an asymmetric
// picture that shows the orientation. Drawn through OpenGL with the "gl" back
// end, and through the memory device for comparison.
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/Gl/DDrawGl.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "tools/tvtool/TvArgs.h"

// The screen size of a scene with the device cases.
const int kDdsceneGlWidth = 320;
const int kDdsceneGlHeight = 240;

bool DdsceneGl_DrawCases(CDirectDrawMgr& mgr, CDirectSurf* screen);
const std::vector<RECT>& DdsceneGl_BlendedRects();
int DdsceneGl_Prepare(const std::string& backendName, bool withCases);

namespace
{

std::vector<RECT> s_blended;

const int kPageX = 176, kPageY = 8;   // where the page is shown on the screen
const int kCopyX = 176, kCopyY = 80;  // where the screen's copy of it is shown
const int kMaskX = 176, kMaskY = 152; // where the page of the blending blits is shown

void Put(unsigned char* p, int r, int g, int b, int a)
{
    p[0] = (unsigned char)r;
    p[1] = (unsigned char)g;
    p[2] = (unsigned char)b;
    p[3] = (unsigned char)a;
}

// A rectangle of the page that is blended: shown at both places.
void Blended(int l, int t, int r, int b)
{
    s_blended.push_back(RECT{kPageX + l, kPageY + t, kPageX + r, kPageY + b});
    s_blended.push_back(RECT{kCopyX + l, kCopyY + t, kCopyX + r, kCopyY + b});
}

// An "F" on white, 8 x 6, opaque: no turn or mirror of it looks the same.
bool PaintF(CDirectSurf* s)
{
    static const char* rows[6] = {"........", ".#####..", ".#......",
                                  ".####...", ".#......", ".#......"};
    unsigned char* p = s->LockBytes(nullptr);
    if (!p)
        return false;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
        {
            unsigned char* q = p + s->GetLineIndex(y) + x * 4;
            if (rows[y][x] == '#')
                Put(q, 200, 20, 20, 255);
            else
                Put(q, 250, 250, 240, 255);
        }
    s->Unlock();
    return true;
}

// 24 x 16: colours across, alpha rising from left to right.
bool PaintSprite(CDirectSurf* s)
{
    unsigned char* p = s->LockBytes(nullptr);
    if (!p)
        return false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            Put(p + s->GetLineIndex(y) + x * 4, 255 - x * 8, 60 + y * 10, x * 10, x * 255 / 23);
    s->Unlock();
    return true;
}

HRESULT Fill(CDirectSurf* s, RECT r, DWORD color)
{
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = color;
    return s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

HRESULT BltFx(CDirectSurf* d, RECT r, CDirectSurf* s, DWORD flags, DWORD alpha)
{
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwAlphaDestConst = alpha;
    return d->Blt(&r, s, nullptr, flags | DDBLT_WAIT, &fx);
}

// Lock the page (the device hands out a cleared buffer), draw premultiplied
// pixels into it and unlock: the buffer is composited over the page.
bool Composite(CDirectSurf* page)
{
    unsigned char* p = page->LockBytes(nullptr);
    if (!p)
        return false;
    // The game's magenta source key: key-coloured alpha-0 pixels are holes.
    unsigned long savedKey = DDrawMgr_GetSourceColorKey();
    DDrawMgr_SetSourceColorKey(0xFF00FF00);
    for (int y = 46; y < 60; ++y)
        for (int x = 44; x < 92; ++x)
        {
            unsigned char* q = p + page->GetLineIndex(y) + x * 4;
            if (y < 50)
                Put(q, 128, 128, 128, 128); // half white, premultiplied
            else if (y < 54)
                Put(q, 255, 0, 255, 0); // key colour with alpha 0: a hole
            else if (x < 68)
                Put(q, 220, 30, 30, 255); // opaque red
            else
                Put(q, 0, 0, 0, 0); // nothing
        }
    page->Unlock();
    DDrawMgr_SetSourceColorKey(savedKey);
    Blended(44, 46, 92, 50);
    return true;
}

} // namespace

const std::vector<RECT>& DdsceneGl_BlendedRects()
{
    return s_blended;
}

bool DdsceneGl_DrawCases(CDirectDrawMgr& mgr, CDirectSurf* screen)
{
    s_blended.clear();
    COffscreenSurf* page =
        mgr.AddOffscreenSurface(96, 64, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* back = mgr.AddOffscreenSurface(
        24, 18, 0, DDSCAPS_RENDERTARGET | DDSCAPS_OPAQUESOURCE, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* grab =
        mgr.AddOffscreenSurface(96, 64, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* sprite = mgr.AddOffscreenSurface(24, 16, 0, 0, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* f = mgr.AddOffscreenSurface(8, 6, 0, 0, DIRECTSURF_NOCOLORKEY);
    if (!page || !back || !grab || !sprite || !f || !PaintSprite(sprite) || !PaintF(f))
        return false;

    // On the page (a render target).
    Fill(page, RECT{0, 0, 96, 64}, 0x00604020);    // alpha byte 0: opaque
    BltFx(page, RECT{4, 4, 28, 20}, sprite, 0, 0); // per-pixel alpha
    Blended(4, 4, 28, 20);
    BltFx(page, RECT{32, 4, 56, 20}, sprite, DDBLT_ALPHACONST, 128); // constant alpha
    Blended(32, 4, 56, 20);
    BltFx(page, RECT{60, 4, 84, 20}, sprite, DDBLT_ALPHASRC | DDBLT_ALPHACONST, 200); // additive
    Blended(60, 4, 84, 20);
    BltFx(page, RECT{4, 24, 28, 40}, sprite, DDBLT_ALPHASRC, 0); // (source alpha, zero)
    Blended(4, 24, 28, 40);
    RECT fr = {0, 0, 8, 6};
    RECT stretched = {32, 24, 56, 42};
    page->Blt(&stretched, f, &fr, DDBLT_WAIT, nullptr);   // stretched x3, nearest
    back->Blt(nullptr, f, &fr, DDBLT_WAIT, nullptr);      // the F on the back page, x3
    page->BltFast(60, 24, back, nullptr, DDBLTFAST_WAIT); // target to target, opaque source
    Fill(page, RECT{4, 46, 40, 60}, 0x80FF0000);          // half-transparent blue
    Blended(4, 46, 40, 60);
    if (!Composite(page))
        return false;

    // The page onto the screen (opaque), then the screen as a source.
    screen->BltFast(kPageX, kPageY, page, nullptr, DDBLTFAST_WAIT);
    RECT shown = {kPageX, kPageY, kPageX + 96, kPageY + 64};
    grab->BltFast(0, 0, screen, &shown, DDBLTFAST_WAIT);
    screen->BltFast(kCopyX, kCopyY, grab, nullptr, DDBLTFAST_WAIT);

    // Orientation: the F as it is, through a page, and stretched x5.
    screen->BltFast(8, 128, f, nullptr, DDBLTFAST_WAIT);
    Fill(page, RECT{0, 0, 96, 64}, 0x00000000);
    page->BltFast(0, 0, f, nullptr, DDBLTFAST_WAIT);
    RECT corner = {0, 0, 8, 6};
    screen->BltFast(24, 128, page, &corner, DDBLTFAST_WAIT);
    RECT big = {40, 128, 80, 158};
    screen->Blt(&big, f, &fr, DDBLT_WAIT, nullptr);
    // The blending blits onto a page go the device way; the masked one
    // composites through the page's locked buffer.
    COffscreenSurf* page3 =
        mgr.AddOffscreenSurface(120, 32, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* masked = mgr.AddOffscreenSurface(24, 16, 0, 0, DIRECTSURF_NOCOLORKEY);
    unsigned char* mask = (unsigned char*)std::malloc(24 * 16); // the surface frees it
    if (!page3 || !masked || !mask || !PaintSprite(masked))
    {
        std::free(mask);
        return false;
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            mask[y * 24 + x] = (unsigned char)(y < 4 ? 255 : y < 8 ? 128 : y < 12 ? x * 11 : 1);
    masked->SetAlphaMask(mask);
    Fill(page3, RECT{0, 0, 120, 32}, 0x00206040);
    RECT spr = {0, 0, 24, 16};
    RECT m0 = {4, 4, 28, 20}, m1 = {32, 4, 56, 20}, a0 = {60, 4, 84, 20}, d0 = {88, 4, 112, 20};
    page3->BltAlphaMask(&m0, masked, &spr, 0, nullptr);   // mask alone
    page3->BltAlphaMask(&m1, masked, &spr, 100, nullptr); // mask and level
    page3->BltAlpha(&a0, sprite, &spr, 128, nullptr);     // level 128
    page3->BltAdd(&d0, sprite, &spr, nullptr);            // additive
    screen->BltFast(kMaskX, kMaskY, page3, nullptr, DDBLTFAST_WAIT);
    for (const RECT& r : {m0, m1, a0, d0})
        s_blended.push_back(
            RECT{kMaskX + r.left, kMaskY + r.top, kMaskX + r.right, kMaskY + r.bottom});

    // Constant alpha straight onto the screen.
    BltFx(screen, RECT{88, 128, 112, 144}, sprite, DDBLT_ALPHACONST, 160);
    s_blended.push_back(RECT{88, 128, 112, 144});
    return true;
}

// Chooses the back end by name for a scene; sets the screen size of the
// device cases when they are drawn. 0, or 1 with a message.
int DdsceneGl_Prepare(const std::string& backendName, bool withCases)
{
    DDrawGl_Register();
    CDDrawBackend* backend = DDraw_FindBackend(backendName.c_str());
    if (!backend)
    {
        std::fprintf(stderr, "tvtool ddscene: back end %s is not available\n", backendName.c_str());
        return tvtool::kExitFail;
    }
    if (backend == DDrawGl_GetBackend())
    {
        DDrawGlSettings gs;
        gs.logicalWidth = withCases ? kDdsceneGlWidth : 160;
        gs.logicalHeight = withCases ? kDdsceneGlHeight : 120;
        gs.hidden = true;
        gs.title = "ddscene";
        DDrawGl_SetSettings(gs);
        if (!DDrawGl_Open(true))
        {
            std::fprintf(stderr, "tvtool ddscene: no OpenGL context: %s\n", DDrawGl_GetError());
            return tvtool::kExitNoDisplay;
        }
    }
    else if (withCases)
    {
        DDraw_SetMemoryScreenSize(kDdsceneGlWidth, kDdsceneGlHeight);
    }
    DDraw_SetBackend(backend);
    return 0;
}

extern int (*g_pfnDdscenePrepare)(const char* backend, bool withCases);
extern bool (*g_pfnDdsceneDrawCases)(CDirectDrawMgr& mgr, CDirectSurf* screen);

namespace
{

int Prepare(const char* backend, bool withCases)
{
    return DdsceneGl_Prepare(backend ? backend : "", withCases);
}

struct Install
{
    Install()
    {
        g_pfnDdscenePrepare = Prepare;
        g_pfnDdsceneDrawCases = DdsceneGl_DrawCases;
    }
} s_install;

} // namespace

// glinfo: opens the game window with its OpenGL context and says what it got;
// with --show the window shows a picture through the device for a while.
#include "platform/PlatTime.h"
#include "platform/gl/PlatGl.h"
#include "platform/window/PlatWindow.h"

namespace
{

int RunGlinfo(tvtool::Args& a)
{
    int showMs = -1;
    bool fullScreen = false;
    a.Int("--show", &showMs, 0, 3600000).Flag("--full-screen", &fullScreen);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    DDrawGlSettings gs;
    gs.hidden = showMs < 0;
    gs.fullScreen = fullScreen;
    gs.title = "glinfo";
    DDrawGl_SetSettings(gs);
    if (!DDrawGl_Open(true))
    {
        std::fprintf(stderr, "tvtool glinfo: no OpenGL context: %s\n", DDrawGl_GetError());
        return tvtool::kExitNoDisplay;
    }
    int lw, lh, dw, dh, sw = 0, sh = 0, hz = 0, modes = 0;
    plat::GetLogicalSize(&lw, &lh);
    plat::GetDrawableSize(&dw, &dh);
    plat::GetDisplaySize(&sw, &sh);
    plat::GetDisplayRefreshRate(&hz);
    plat::EnumDisplayModes([](int, int, int, void* n) { ++*(int*)n; }, &modes);
    std::printf("video driver: %s\nrenderer: %s\nlargest texture: %d\npicture: %dx%d in a drawable "
                "of %dx%d\n"
                "display: %dx%d at %d Hz, %d modes\n",
                plat::GetVideoDriverName(), plat::gl::GetRenderer(), plat::gl::MaxTextureSize(), lw,
                lh, dw, dh, sw, sh, hz, modes);
    if (showMs >= 0)
    {
        DDraw_SetBackend(DDrawGl_GetBackend());
        CDirectDrawMgr mgr;
        CPrimarySurf* screen = nullptr;
        COffscreenSurf* f = nullptr;
        if (mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL) &&
            (screen = mgr.AddPrimarySurface(0, 0, 0)) &&
            (f = mgr.AddOffscreenSurface(8, 6, 0, 0, DIRECTSURF_NOCOLORKEY)) && PaintF(f))
        {
            screen->Fill(0x00303030);
            RECT all = screen->GetRect();
            RECT fr = {0, 0, 8, 6};
            screen->Blt(&all, f, &fr, DDBLT_WAIT, nullptr);
            for (uint32_t start = plat::TickMs(); plat::TickMs() - start < (uint32_t)showMs;)
            {
                screen->Flip();
                plat::PumpGameWindowEvents();
                plat::SleepMs(50);
            }
        }
        mgr.Term(1);
        DDraw_SetBackend(nullptr);
    }
    DDrawGl_Close();
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("glinfo", "[--show MS] [--full-screen]",
           "open the game window's OpenGL context and describe it\n"
           "--show MS: show a picture in the window for MS milliseconds; --full-screen: fill\n"
           "the desktop. Exit 3 when no OpenGL context can be made.",
           RunGlinfo);
