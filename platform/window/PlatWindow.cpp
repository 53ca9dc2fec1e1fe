#include "platform/window/PlatWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/PlatEvents.h"

namespace plat
{

namespace
{

SDL_Window* s_pWindow = nullptr;
SDL_GLContext s_context = nullptr;
bool s_bVideoStarted = false;
int s_nLogicalWidth = 1024;
int s_nLogicalHeight = 768;
bool s_bFullScreen = false;
unsigned s_nSwaps = 0;
long s_nCursorDx = 0;
long s_nCursorDy = 0;
std::string s_sError;

bool HeadlessSet()
{
    const char* h = std::getenv("TV_HEADLESS");
    return h && h[0] && std::strcmp(h, "0") != 0;
}

bool HasNativeDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && x[0]) || (w && w[0]);
}

// Starts the video driver: the native one when a display is set, else (or
// when that fails) SDL's offscreen driver.
bool StartVideo()
{
    if (s_bVideoStarted)
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        s_bVideoStarted = true;
        return true;
    }
    if (HasNativeDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
        s_bVideoStarted = true;
        return true;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
        s_bVideoStarted = true;
        return true;
    }
    s_sError = std::string("no video driver: ") + SDL_GetError();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    return false;
}

// Keeps the OpenGL library loaded for the rest of the run, so closing and
// opening the window again does not unload and reload the driver.
void HoldGLLibrary()
{
    static bool s_bHeld = false;
    if (!s_bHeld && SDL_GL_LoadLibrary(nullptr) == 0)
        s_bHeld = true;
}

} // namespace

int OpenGameWindow(const GameWindowSettings& settings)
{
    CloseGameWindow();
    s_sError.clear();
    if (HeadlessSet() && !settings.ignoreHeadless)
    {
        s_sError = "TV_HEADLESS is set";
        return kWindowHeadless;
    }
    if (!StartVideo())
        return kWindowNoVideo;
    HoldGLLibrary();
    int lw = settings.logicalWidth > 0 ? settings.logicalWidth : 1024;
    int lh = settings.logicalHeight > 0 ? settings.logicalHeight : 768;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s_pWindow = SDL_CreateWindow(settings.title ? settings.title : "", SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, lw, lh, flags);
    if (!s_pWindow)
    {
        s_sError = std::string("cannot create the window: ") + SDL_GetError();
        return kWindowNoContext;
    }
    s_context = SDL_GL_CreateContext(s_pWindow);
    if (!s_context)
    {
        s_sError = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(s_pWindow);
        s_pWindow = nullptr;
        return kWindowNoContext;
    }
    SDL_GL_MakeCurrent(s_pWindow, s_context);
    SDL_GL_SetSwapInterval(settings.hidden ? 0 : 1);
    s_nLogicalWidth = lw;
    s_nLogicalHeight = lh;
    s_bFullScreen = settings.fullScreen;
    s_nCursorDx = s_nCursorDy = 0;
    SetEventPump(PumpGameWindowEvents);
    return kWindowOk;
}

void CloseGameWindow()
{
    if (!s_pWindow)
        return;
    SetEventPump(nullptr);
    RemoveTargetHandlers(s_pWindow);
    SDL_GL_MakeCurrent(s_pWindow, nullptr);
    SDL_GL_DeleteContext(s_context);
    s_context = nullptr;
    SDL_DestroyWindow(s_pWindow);
    s_pWindow = nullptr;
    s_bFullScreen = false;
}

bool IsGameWindowOpen()
{
    return s_pWindow != nullptr;
}

const char* GetGameWindowError()
{
    return s_sError.c_str();
}

const void* GetGameWindow()
{
    return s_pWindow;
}

const char* GetVideoDriverName()
{
    const char* name = s_bVideoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

void GetLogicalSize(int* width, int* height)
{
    if (width)
        *width = s_nLogicalWidth;
    if (height)
        *height = s_nLogicalHeight;
}

void GetDrawableSize(int* width, int* height)
{
    int w = 0, h = 0;
    if (s_pWindow)
        SDL_GL_GetDrawableSize(s_pWindow, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void FitPicture(int dw, int dh, int lw, int lh, int* x, int* y, int* width, int* height)
{
    int w = dw > 0 ? dw : 0, h = dh > 0 ? dh : 0;
    if (w > 0 && h > 0 && lw > 0 && lh > 0)
    {
        // Fit the logical picture, keeping its aspect.
        if ((long long)w * lh > (long long)h * lw)
            w = (int)((long long)h * lw / lh);
        else
            h = (int)((long long)w * lh / lw);
    }
    if (x)
        *x = (dw - w) / 2 > 0 ? (dw - w) / 2 : 0;
    if (y)
        *y = (dh - h) / 2 > 0 ? (dh - h) / 2 : 0;
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void GetPictureRect(int* x, int* y, int* width, int* height)
{
    int dw = 0, dh = 0;
    GetDrawableSize(&dw, &dh);
    FitPicture(dw, dh, s_nLogicalWidth, s_nLogicalHeight, x, y, width, height);
}

bool SetGameWindowSize(int width, int height)
{
    if (!s_pWindow || width <= 0 || height <= 0)
        return false;
    SDL_SetWindowSize(s_pWindow, width, height);
    return true;
}

bool SetGameWindowFullScreen(bool fullScreen)
{
    if (!s_pWindow)
        return false;
    if (SDL_SetWindowFullscreen(s_pWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    s_bFullScreen = fullScreen;
    return true;
}

bool IsGameWindowFullScreen()
{
    return s_pWindow && s_bFullScreen;
}

bool MakeGameContextCurrent()
{
    return s_pWindow && SDL_GL_MakeCurrent(s_pWindow, s_context) == 0;
}

void SwapGameWindow()
{
    if (!s_pWindow)
        return;
    SDL_GL_SwapWindow(s_pWindow);
    ++s_nSwaps;
}

unsigned GetSwapCount()
{
    return s_nSwaps;
}

void* GetGLProcAddress(const char* name)
{
    return s_pWindow ? SDL_GL_GetProcAddress(name) : nullptr;
}

bool GetDisplaySize(int* width, int* height)
{
    if (!StartVideo())
        return false;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0)
        return false;
    if (width)
        *width = r.w;
    if (height)
        *height = r.h;
    return true;
}

bool GetDisplayRefreshRate(int* hz)
{
    if (!StartVideo())
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0)
        return false;
    if (hz)
        *hz = mode.refresh_rate;
    return true;
}

uint32_t GetDisplayId()
{
    return 1;
}

void EnumDisplayModes(void (*fn)(int width, int height, int hz, void* context), void* context)
{
    if (!fn || !StartVideo())
        return;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            fn(mode.w, mode.h, mode.refresh_rate, context);
    }
}

void WarpCursor(int x, int y)
{
    if (!s_pWindow)
        return;
    // Logical picture to window coordinates (window points, not pixels).
    int px, py, pw, ph, dw, dh, ww, wh;
    GetPictureRect(&px, &py, &pw, &ph);
    GetDrawableSize(&dw, &dh);
    SDL_GetWindowSize(s_pWindow, &ww, &wh);
    if (pw <= 0 || ph <= 0 || dw <= 0 || dh <= 0)
        return;
    double wx = (px + (double)x * pw / s_nLogicalWidth) * ww / dw;
    double wy = (py + (double)y * ph / s_nLogicalHeight) * wh / dh;
    SDL_WarpMouseInWindow(s_pWindow, (int)wx, (int)wy);
}

void TakeCursorDeltas(long* dx, long* dy)
{
    PumpGameWindowEvents();
    if (dx)
        *dx = s_nCursorDx;
    if (dy)
        *dy = s_nCursorDy;
    s_nCursorDx = s_nCursorDy = 0;
}

void PumpGameWindowEvents()
{
    if (!s_pWindow)
        return;
    SDL_Event e;
    // Only window and mouse-motion events are taken here; input belongs to
    // whoever translates it and stays queued for them.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0)
    {
        s_nCursorDx += e.motion.xrel;
        s_nCursorDy += e.motion.yrel;
    }
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
    {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
        {
            Event close(FourCC('w', 'i', 'n', 'd'), 72);
            close.SetTarget(WindowTarget(s_pWindow));
            PostEvent(close);
        }
    }
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0)
    {
        Event close(FourCC('w', 'i', 'n', 'd'), 72);
        close.SetTarget(WindowTarget(s_pWindow));
        PostEvent(close);
    }
}

} // namespace plat
