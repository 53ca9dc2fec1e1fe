// The window's real size on X11. A full-screen request that no window manager
// carries out leaves the window as it was, while SDL reports the screen's
// size; the X server knows what the window has. Kept apart from the window
// code because the X11 headers define names such as None, Bool and Cursor.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/window/PlatInputInternal.h"

namespace plat
{

bool QueryNativeWindowSize(void* sdlWindow, int* width, int* height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_Window* pWindow = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL has libX11 loaded already; the handle stays for the run.
    typedef Status (*GetAttributesFn)(Display*, Window, XWindowAttributes*);
    static GetAttributesFn s_pfnGet = nullptr;
    static bool s_bLooked = false;
    if (!s_bLooked)
    {
        s_bLooked = true;
        if (void* pLib = SDL_LoadObject("libX11.so.6"))
            s_pfnGet =
                reinterpret_cast<GetAttributesFn>(SDL_LoadFunction(pLib, "XGetWindowAttributes"));
    }
    XWindowAttributes a;
    if (!s_pfnGet || !s_pfnGet(info.info.x11.display, info.info.x11.window, &a) || a.width <= 0 ||
        a.height <= 0)
        return false;
    *width = a.width;
    *height = a.height;
    return true;
#else
    (void)sdlWindow;
    (void)width;
    (void)height;
    return false;
#endif
}

} // namespace plat
