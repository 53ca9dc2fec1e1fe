// The window's real size on X11, and whether a window manager runs there. A
// full-screen request that no window manager carries out leaves the window as
// it was, while SDL reports the screen's size; the X server knows what the
// window has. Kept apart from the window code because the X11 headers define
// names such as None, Bool and Cursor.
#include <SDL.h>
#include <SDL_syswm.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PlatAlert.h"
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
// we spoke of them, are expected. No error ends the program: Xlib's and
// SDL's handlers would end it in the middle of what it does (what OpenGL
// still draws into a window that another client destroyed fails with errors
// about its other resources); the first few unexpected ones are told.
int OnX11Error(Display*, XErrorEvent* pError)
{
    if (IsWatched(pError->resourceid))
    {
        if (s_nGone == 0)
            s_nGone = 1;
        return 0;
    }
    if (pError->error_code == BadWindow || pError->error_code == BadDrawable || s_nGone)
        return 0;
    static int s_nTold = 0;
    if (s_nTold < 5)
    {
        s_nTold++;
        std::fprintf(stderr, "X error %d on request %d.%d, resource 0x%lx: ignored\n",
                     pError->error_code, pError->request_code, pError->minor_code,
                     pError->resourceid);
    }
    return 0;
}

// The display whose connection's end the program lives through.
Display* s_pWatchedDisplay = nullptr;

// Xlib's own handlers print and end the program with status 1; these note
// the cut and return, and the window code stops speaking to the display.
// Before the window watches the display Xlib would end the program after
// this handler, running what exit runs in the middle of the start: it ends
// at once instead.
int OnX11ConnectionLost(Display* pDisplay)
{
    if (!s_nCut)
    {
        const char* pName = DisplayString(pDisplay);
        std::fprintf(stderr, "the connection to the display %s was closed: quitting\n",
                     pName ? pName : "");
    }
    s_nCut = 1;
    if (pDisplay != s_pWatchedDisplay)
        _exit(1);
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
    s_pWatchedDisplay = pDisplay;
    SetAlertDisplayConnection(ConnectionNumber(pDisplay));
}

typedef ErrorHandlerFn (*SetHandlerFn)(ErrorHandlerFn);

// Our error handler in place of SDL's, which ends the program on an error
// it does not know.
void InstallErrorHandler()
{
    static const auto s_pfnSet = reinterpret_cast<SetHandlerFn>(X11Function("XSetErrorHandler"));
    if (s_pfnSet)
        s_pfnSet(OnX11Error);
}

// The window's X display and id; false when it has none.
bool NativeWindowOf(void* sdlWindow, Display** ppDisplay, Window* pWindow)
{
    SDL_Window* pSdl = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (s_nCut || !pSdl || !SDL_GetWindowWMInfo(pSdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *ppDisplay = info.info.x11.display;
    *pWindow = info.info.x11.window;
    return true;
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
    InstallErrorHandler();
#else
    (void)sdlWindow;
#endif
}

void UnwatchNativeWindow(void* sdlWindow)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* pDisplay = nullptr;
    Window window = 0;
    if (!NativeWindowOf(sdlWindow, &pDisplay, &window))
        return;
    for (int i = 0; i < s_nWatched; i++)
        if (s_aWatched[i] == window)
            s_aWatched[i] = s_aWatched[--s_nWatched];
#else
    (void)sdlWindow;
#endif
}

void SettleNativeDisplay()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    typedef int (*SyncFn)(Display*, Bool);
    static const auto s_pfnSync = reinterpret_cast<SyncFn>(X11Function("XSync"));
    if (s_pWatchedDisplay && !s_nCut && s_pfnSync)
        s_pfnSync(s_pWatchedDisplay, False);
    s_pWatchedDisplay = nullptr;
    SetAlertDisplayConnection(-1);
#endif
}

void WatchNativeDisplay()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // Before the driver starts: SDL's X11 driver keeps the handler it finds
    // to fall back on and puts it back at its end, when what the display
    // still owes arrives; it must be ours, not Xlib's, which ends the program.
    const char* pDriver = SDL_GetCurrentVideoDriver();
    const char* pDisplay = std::getenv("DISPLAY");
    if (pDriver ? std::strcmp(pDriver, "x11") != 0 : !pDisplay || !pDisplay[0])
        return;
    typedef int (*IOHandlerFn)(Display*);
    typedef IOHandlerFn (*SetIOHandlerFn)(IOHandlerFn);
    if (const auto pfnSetIO = reinterpret_cast<SetIOHandlerFn>(X11Function("XSetIOErrorHandler")))
        pfnSetIO(OnX11ConnectionLost);
    InstallErrorHandler();
#endif
}

bool SetNativeWindowBordered(void* sdlWindow, bool bordered)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* pDisplay = nullptr;
    Window window = 0;
    if (!NativeWindowOf(sdlWindow, &pDisplay, &window))
        return false;
    typedef Atom (*InternAtomFn)(Display*, const char*, Bool);
    typedef int (*ChangePropertyFn)(Display*, Window, Atom, Atom, int, int, const unsigned char*,
                                    int);
    auto pfnAtom = reinterpret_cast<InternAtomFn>(X11Function("XInternAtom"));
    auto pfnChange = reinterpret_cast<ChangePropertyFn>(X11Function("XChangeProperty"));
    if (!pfnAtom || !pfnChange)
        return false;
    // The decorations word of the Motif hints, which window managers read.
    const Atom hints = pfnAtom(pDisplay, "_MOTIF_WM_HINTS", False);
    const long words[5] = {1L << 1, 0, bordered ? 1 : 0, 0, 0};
    pfnChange(pDisplay, window, hints, hints, 32, PropModeReplace,
              reinterpret_cast<const unsigned char*>(words), 5);
    return true;
#else
    (void)sdlWindow;
    (void)bordered;
    return false;
#endif
}

void BlackenNativeWindowGround(void* sdlWindow)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* pDisplay = nullptr;
    Window window = 0;
    if (!NativeWindowOf(sdlWindow, &pDisplay, &window))
        return;
    typedef int (*ChangeAttributesFn)(Display*, Window, unsigned long, XSetWindowAttributes*);
    typedef unsigned long (*BlackPixelFn)(Display*, int);
    typedef int (*DefaultScreenFn)(Display*);
    auto pfnChange = reinterpret_cast<ChangeAttributesFn>(X11Function("XChangeWindowAttributes"));
    auto pfnBlack = reinterpret_cast<BlackPixelFn>(X11Function("XBlackPixel"));
    auto pfnScreen = reinterpret_cast<DefaultScreenFn>(X11Function("XDefaultScreen"));
    if (!pfnChange || !pfnBlack || !pfnScreen)
        return;
    XSetWindowAttributes a;
    a.background_pixel = pfnBlack(pDisplay, pfnScreen(pDisplay));
    pfnChange(pDisplay, window, CWBackPixel, &a);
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

bool AskNativeWindowGone(void* sdlWindow)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    typedef Status (*GetAttributesFn)(Display*, Window, XWindowAttributes*);
    static const auto s_pfnGet =
        reinterpret_cast<GetAttributesFn>(X11Function("XGetWindowAttributes"));
    Display* pDisplay = nullptr;
    Window window = 0;
    XWindowAttributes a;
    // An error about the window marks it gone (OnX11Error).
    if (s_pfnGet && NativeWindowOf(sdlWindow, &pDisplay, &window))
        s_pfnGet(pDisplay, window, &a);
#else
    (void)sdlWindow;
#endif
    return TakeNativeWindowGone();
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
