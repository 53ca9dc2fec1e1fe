// The window's real size on X11, and whether a window manager runs there. A
// full-screen request that no window manager carries out leaves the window as
// it was, while SDL reports the screen's size; the X server knows what the
// window has. Kept apart from the window code because the X11 headers define
// names such as None, Bool and Cursor.
#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>

#include "platform/window/PlatInputInternal.h"

namespace plat
{

namespace
{

// A function of libX11, which SDL has loaded already (the handle stays for
// the run); null when it cannot be found.
void* X11Function(const char* name)
{
    static void* s_pLib = nullptr;
    static bool s_bLooked = false;
    if (!s_bLooked)
    {
        s_bLooked = true;
        s_pLib = SDL_LoadObject("libX11.so.6");
    }
    return s_pLib ? SDL_LoadFunction(s_pLib, name) : nullptr;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Our windows' ids; an error about one of them means another client destroyed
// it (we ask nothing else of them that could fail).
constexpr int kMaxWatched = 16;
unsigned long s_aWatched[kMaxWatched];
int s_nWatched = 0;
// 0 there, 1 gone, 2 gone and said.
volatile sig_atomic_t s_nGone = 0;
typedef int (*ErrorHandlerFn)(Display*, XErrorEvent*);
ErrorHandlerFn s_pfnOldHandler = nullptr;
// The X server closed our connection (another client killed it, or the
// server ended): from then on no X call is made.
volatile sig_atomic_t s_nCut = 0;

bool IsWatched(unsigned long id)
{
    for (int i = 0; i < s_nWatched; i++)
        if (s_aWatched[i] == id)
            return true;
    return false;
}

// Errors about our windows, and about windows or drawables that went while
// we spoke of them, do not end the program.
int OnX11Error(Display* pDisplay, XErrorEvent* pError)
{
    if (IsWatched(pError->resourceid))
    {
        if (s_nGone == 0)
            s_nGone = 1;
        return 0;
    }
    if (pError->error_code == BadWindow || pError->error_code == BadDrawable)
        return 0;
    return s_pfnOldHandler ? s_pfnOldHandler(pDisplay, pError) : 0;
}

// Xlib's own handlers print and end the program with status 1; these note
// the cut and return, and the window code stops speaking to the display.
int OnX11ConnectionLost(Display* pDisplay)
{
    if (!s_nCut)
    {
        const char* pName = DisplayString(pDisplay);
        std::fprintf(stderr, "the connection to the display %s was closed: quitting\n",
                     pName ? pName : "");
    }
    s_nCut = 1;
    return 0;
}

void OnX11ConnectionLostExit(Display*, void*)
{
    s_nCut = 1;
}

// Installs the handlers above for the display, where this libX11 lets the
// program live on after the cut (1.7 and later).
void WatchConnection(Display* pDisplay)
{
    typedef int (*IOHandlerFn)(Display*);
    typedef IOHandlerFn (*SetIOHandlerFn)(IOHandlerFn);
    typedef void (*ExitHandlerFn)(Display*, void*);
    typedef void (*SetExitHandlerFn)(Display*, ExitHandlerFn, void*);
    static const auto s_pfnSetExit =
        reinterpret_cast<SetExitHandlerFn>(X11Function("XSetIOErrorExitHandler"));
    static const auto s_pfnSetIO =
        reinterpret_cast<SetIOHandlerFn>(X11Function("XSetIOErrorHandler"));
    if (!s_pfnSetExit || !s_pfnSetIO)
        return;
    s_pfnSetIO(OnX11ConnectionLost);
    s_pfnSetExit(pDisplay, OnX11ConnectionLostExit, nullptr);
}
#endif

} // namespace

void WatchNativeWindow(void* sdlWindow)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_Window* pWindow = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    s_nGone = 0;
    if (s_nCut || !pWindow || !SDL_GetWindowWMInfo(pWindow, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    WatchConnection(info.info.x11.display);
    typedef ErrorHandlerFn (*SetHandlerFn)(ErrorHandlerFn);
    static const auto s_pfnSet = reinterpret_cast<SetHandlerFn>(X11Function("XSetErrorHandler"));
    if (!s_pfnSet)
        return;
    const unsigned long id = info.info.x11.window;
    bool bKnown = false;
    for (int i = 0; i < s_nWatched; i++)
        bKnown = bKnown || s_aWatched[i] == id;
    if (!bKnown)
        s_aWatched[s_nWatched++ % kMaxWatched] = id;
    if (s_nWatched > kMaxWatched)
        s_nWatched = kMaxWatched;
    // The window's own end comes as a native event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    ErrorHandlerFn pfnOld = s_pfnSet(OnX11Error);
    if (pfnOld != OnX11Error)
        s_pfnOldHandler = pfnOld;
#else
    (void)sdlWindow;
#endif
}

void NoteNativeEvent(const void* sdlEvent)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && IsWatched(x.xdestroywindow.window) && s_nGone == 0)
        s_nGone = 1;
#else
    (void)sdlEvent;
#endif
}

bool TakeNativeWindowGone()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (s_nGone != 1)
        return false;
    s_nGone = 2;
    return true;
#else
    return false;
#endif
}

bool IsNativeDisplayCut()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    return s_nCut != 0;
#else
    return false;
#endif
}

bool HasWindowManager(void* sdlWindow)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_Window* pWindow = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (s_nCut || !pWindow || !SDL_GetWindowWMInfo(pWindow, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return true;
    typedef Atom (*InternAtomFn)(Display*, const char*, Bool);
    typedef Window (*RootFn)(Display*);
    typedef int (*GetPropertyFn)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                 unsigned long*, unsigned long*, unsigned char**);
    typedef int (*FreeFn)(void*);
    auto pfnAtom = reinterpret_cast<InternAtomFn>(X11Function("XInternAtom"));
    auto pfnRoot = reinterpret_cast<RootFn>(X11Function("XDefaultRootWindow"));
    auto pfnGet = reinterpret_cast<GetPropertyFn>(X11Function("XGetWindowProperty"));
    auto pfnFree = reinterpret_cast<FreeFn>(X11Function("XFree"));
    if (!pfnAtom || !pfnRoot || !pfnGet || !pfnFree)
        return true;
    // A running window manager (one that follows the desktop conventions)
    // names its check window on the root window.
    Display* pDisplay = info.info.x11.display;
    const Atom check = pfnAtom(pDisplay, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* pData = nullptr;
    const bool bFound = pfnGet(pDisplay, pfnRoot(pDisplay), check, 0, 1, False, AnyPropertyType,
                               &type, &format, &count, &after, &pData) == Success &&
                        count == 1 && format == 32;
    if (pData)
        pfnFree(pData);
    return bFound;
#else
    (void)sdlWindow;
    return true;
#endif
}

bool QueryNativeWindowSize(void* sdlWindow, int* width, int* height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_Window* pWindow = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (s_nCut || !pWindow || !SDL_GetWindowWMInfo(pWindow, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    typedef Status (*GetAttributesFn)(Display*, Window, XWindowAttributes*);
    static const auto s_pfnGet =
        reinterpret_cast<GetAttributesFn>(X11Function("XGetWindowAttributes"));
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
