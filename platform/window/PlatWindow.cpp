#include "platform/window/PlatWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/PlatEnv.h"
#include "platform/PlatEvents.h"
#include "platform/PlatText.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputInternal.h"

namespace plat
{

namespace
{

SDL_Window* s_pWindow = nullptr;
SDL_GLContext s_context = nullptr;
bool s_bVideoStarted = false;
bool s_bVideoOurs = false; // StartVideo began the driver, not someone before it
int s_nLogicalWidth = 1024;
int s_nLogicalHeight = 768;
bool s_bFullScreen = false;
// The window's size (window coordinates) and its drawable's (pixels), asked
// after every switch and on every size event.
int s_nWindowWidth = 0;
int s_nWindowHeight = 0;
int s_nDrawableWidth = 0;
int s_nDrawableHeight = 0;
unsigned s_nSwaps = 0;
unsigned s_nRedraws = 0;
std::string s_sError;
int s_nResult = kWindowOk;
std::string s_sTitle;
// Full screen without a window manager: the window itself covers the display
// (its place and size as a window kept for the way back).
bool s_bCovering = false;
SDL_Rect s_rcWindowed = {0, 0, 0, 0};
int s_nCursorShape = kCursorArrow;
bool s_bScriptedInput = false;
SDL_Cursor* s_pCursor = nullptr;

// The window; null once the X server closed our connection. SDL's window,
// context and cursor are then left as they are (any call about them would
// speak to the closed display), the game is asked to quit as by the close
// button, and no window opens again.
SDL_Window* Window()
{
    if (s_pWindow && IsNativeDisplayCut())
    {
        s_pWindow = nullptr;
        s_context = nullptr;
        s_pCursor = nullptr;
        s_bFullScreen = s_bCovering = false;
        s_nWindowWidth = s_nWindowHeight = s_nDrawableWidth = s_nDrawableHeight = 0;
        SetEventPump(nullptr);
        PostQuitRequest();
    }
    return s_pWindow;
}

// Starts the video driver. A display that is set, or a driver named by
// SDL_VIDEODRIVER, must start: the game never runs unseen in its place.
// Without either, SDL's offscreen driver. False with s_bVideoRefused when the
// display or the named driver failed.
bool s_bVideoRefused = false;
bool StartVideo()
{
    s_bVideoRefused = false;
    if (IsNativeDisplayCut())
    {
        s_bVideoRefused = true;
        s_sError = "the connection to the display was closed";
        return false;
    }
    if (s_bVideoStarted)
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        s_bVideoStarted = true;
        return true;
    }
    const char* pDriver = std::getenv("SDL_VIDEODRIVER");
    const bool bNamed = pDriver && pDriver[0];
    bool ok = false;
    if (HasNativeDisplay() || bNamed)
    {
        WatchNativeDisplay();
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // SDL falls back to a driver that shows nothing when the display
        // does not answer.
        const char* pGot = ok ? SDL_GetCurrentVideoDriver() : nullptr;
        const bool bUnseen = ok && !bNamed && pGot &&
                             (!std::strcmp(pGot, "offscreen") || !std::strcmp(pGot, "dummy"));
        if (bUnseen)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!ok || bUnseen)
        {
            s_bVideoRefused = true;
            const char* pX = std::getenv("DISPLAY");
            const char* pW = std::getenv("WAYLAND_DISPLAY");
            const char* pName = pX && pX[0] ? pX : pW;
            s_sError = bNamed ? std::string("the video driver \"") + pDriver + "\" cannot start"
                              : std::string("the display ") + pName + " cannot be reached";
            if (!bUnseen)
                s_sError += std::string(" (") + SDL_GetError() + ")";
            return false;
        }
    }
    else
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (ok)
    {
        s_bVideoStarted = s_bVideoOurs = true;
        WatchNativeDisplay();
        return true;
    }
    s_sError = std::string("no video driver: ") + SDL_GetError();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    return false;
}

// Keeps the OpenGL library loaded for the rest of the run, so closing and
// opening the window again does not unload and reload the driver.
bool s_bGLHeld = false;
void HoldGLLibrary()
{
    if (!s_bGLHeld && SDL_GL_LoadLibrary(nullptr) == 0)
        s_bGLHeld = true;
}

// Ends the video driver StartVideo began. After a window that could not be
// made: a message box then speaks to the display itself, where the driver
// that failed (one without OpenGL, SDL's dummy) would fail it or crash.
void StopVideo()
{
    if (!s_bVideoOurs)
        return;
    SettleNativeDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s_bVideoStarted = s_bVideoOurs = false;
    s_bGLHeld = false; // the driver's end unloaded it
}

// What the windowing system says the window has; SDL's own figures only
// where it cannot be asked. Under X11 without a window manager a full-screen
// switch leaves the window as it was, though SDL reports the screen's size.
void RefreshWindowSize()
{
    ++s_nRedraws;
    s_nWindowWidth = s_nWindowHeight = s_nDrawableWidth = s_nDrawableHeight = 0;
    if (!Window())
        return;
    int w = 0, h = 0;
    if (QueryNativeWindowSize(s_pWindow, &w, &h))
    {
        s_nWindowWidth = s_nDrawableWidth = w;
        s_nWindowHeight = s_nDrawableHeight = h;
        return;
    }
    SDL_GetWindowSize(s_pWindow, &s_nWindowWidth, &s_nWindowHeight);
    SDL_GL_GetDrawableSize(s_pWindow, &s_nDrawableWidth, &s_nDrawableHeight);
}

// SDL waits until a window it changes this way is seen again, which a window
// that another client destroyed never is.
void SetBordered(bool bordered)
{
    if (!SetNativeWindowBordered(s_pWindow, bordered))
        SDL_SetWindowBordered(s_pWindow, bordered ? SDL_TRUE : SDL_FALSE);
}

// Full screen where no window manager would carry out SDL's request: the
// window is moved over its display and made as large (the picture is scaled
// into it with bands, as in full screen), or put back as it was.
bool CoverDisplay(bool cover)
{
    if (cover == s_bCovering)
        return true;
    if (cover)
    {
        SDL_Rect r;
        const int nDisplay = SDL_GetWindowDisplayIndex(s_pWindow);
        if (SDL_GetDisplayBounds(nDisplay < 0 ? 0 : nDisplay, &r) != 0 || r.w <= 0 || r.h <= 0)
            return false;
        SDL_GetWindowPosition(s_pWindow, &s_rcWindowed.x, &s_rcWindowed.y);
        SDL_GetWindowSize(s_pWindow, &s_rcWindowed.w, &s_rcWindowed.h);
        SetBordered(false);
        // Grown first, then moved: a move carries the window's picture
        // along, unscaled, where a change of size clears it.
        SDL_SetWindowSize(s_pWindow, r.w, r.h);
        SDL_SetWindowPosition(s_pWindow, r.x, r.y);
        SDL_RaiseWindow(s_pWindow);
    }
    else
    {
        SDL_SetWindowSize(s_pWindow, s_rcWindowed.w, s_rcWindowed.h);
        SDL_SetWindowPosition(s_pWindow, s_rcWindowed.x, s_rcWindowed.y);
        SetBordered(true);
    }
    s_bCovering = cover;
    // The X server acts on the requests in order; wait until it has them.
    SDL_PumpEvents();
    return true;
}

// The display's connection cut while the window opened: nothing more is
// said to the display.
int WindowCut()
{
    s_pWindow = nullptr;
    s_context = nullptr;
    s_sError = "the connection to the display was closed";
    return kWindowLost;
}

// The window as OpenGameWindow says.
int OpenWindow(const GameWindowSettings& settings)
{
    CloseGameWindow();
    s_sError.clear();
    if (IsHeadless() && !settings.ignoreHeadless)
    {
        s_sError = "TV_HEADLESS is set";
        return kWindowHeadless;
    }
    if (!StartVideo())
        return IsNativeDisplayCut() ? kWindowLost
               : s_bVideoRefused    ? kWindowNoDisplay
                                    : kWindowNoVideo;
    HoldGLLibrary();
    // A press that comes with the focus (a window manager focuses the window
    // it is clicked on) is the player's click; SDL would drop it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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

    // Made hidden and watched before it shows: from the moment another
    // client can find it, its end is noticed.
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.title)
        s_sTitle = settings.title;
    int x = settings.x == kWindowPosDefault ? SDL_WINDOWPOS_CENTERED : settings.x;
    int y = settings.y == kWindowPosDefault ? SDL_WINDOWPOS_CENTERED : settings.y;
    s_pWindow = SDL_CreateWindow(s_sTitle.c_str(), x, y, lw, lh, flags);
    if (!s_pWindow)
    {
        s_sError = std::string("cannot create the window: ") + SDL_GetError();
        StopVideo();
        return kWindowNoContext;
    }
    WatchNativeWindow(s_pWindow);
    BlackenNativeWindowGround(s_pWindow);
    s_context = SDL_GL_CreateContext(s_pWindow);
    if (!s_context && IsNativeDisplayCut())
        return WindowCut();
    if (!s_context)
    {
        // SDL takes the display's errors itself while it makes the context.
        const bool bGone = AskNativeWindowGone(s_pWindow);
        s_sError = bGone ? std::string("another program closed it")
                         : std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(s_pWindow);
        s_pWindow = nullptr;
        // No box follows the lost window; the driver's end would meet the
        // display's errors about it with Xlib's handler, which ends the
        // program.
        if (bGone)
            return kWindowLost;
        StopVideo();
        return kWindowNoContext;
    }
    SDL_GL_MakeCurrent(s_pWindow, s_context);
    if (!settings.hidden)
        SDL_ShowWindow(s_pWindow);
    SDL_GL_SetSwapInterval(settings.hidden ? 0 : 1);
    s_nLogicalWidth = lw;
    s_nLogicalHeight = lh;
    s_bCovering = false;
    s_bFullScreen = false;
    if (settings.fullScreen)
        SetGameWindowFullScreen(true);
    RefreshWindowSize();
    long dx, dy;
    TakeMotionDeltas(&dx, &dy);
    ResetInputState();
    SetCursorShape(s_nCursorShape);
    if (!Window())
        return WindowCut();
    SetEventPump(PumpGameWindowEvents);
    return kWindowOk;
}

} // namespace

int OpenGameWindow(const GameWindowSettings& settings)
{
    s_nResult = OpenWindow(settings);
    return s_nResult;
}

int GetGameWindowResult()
{
    return s_nResult;
}

void CloseGameWindow()
{
    if (!Window())
        return;
    SetEventPump(nullptr);
    RemoveTargetHandlers(s_pWindow);
    SDL_GL_MakeCurrent(s_pWindow, nullptr);
    SDL_GL_DeleteContext(s_context);
    s_context = nullptr;
    UnwatchNativeWindow(s_pWindow);
    SDL_DestroyWindow(s_pWindow);
    s_pWindow = nullptr;
    s_bFullScreen = s_bCovering = false;
    RefreshWindowSize();
    if (s_pCursor)
        SDL_FreeCursor(s_pCursor);
    s_pCursor = nullptr;
}

bool IsGameWindowOpen()
{
    return Window() != nullptr;
}

const char* GetGameWindowError()
{
    return s_sError.c_str();
}

const void* GetGameWindow()
{
    return Window();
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
    if (width)
        *width = Window() ? s_nDrawableWidth : 0;
    if (height)
        *height = Window() ? s_nDrawableHeight : 0;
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
    if (!Window() || width <= 0 || height <= 0)
        return false;
    SDL_SetWindowSize(s_pWindow, width, height);
    RefreshWindowSize();
    return true;
}

bool SetGameWindowFullScreen(bool fullScreen)
{
    if (!Window())
        return false;
    // Without a window manager SDL's request changes nothing to be seen.
    const bool bCover = s_bCovering || !HasWindowManager(s_pWindow);
    int w0 = 0, h0 = 0;
    const bool bAsk =
        !bCover && fullScreen != s_bFullScreen && QueryNativeWindowSize(s_pWindow, &w0, &h0);
    const bool bOk = bCover ? CoverDisplay(fullScreen)
                            : SDL_SetWindowFullscreen(
                                  s_pWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    // The window manager resizes the window in its own time: wait a little
    // for it, so the next picture is drawn for the new size.
    for (int i = 0; bOk && bAsk && i < 100 && Window(); ++i)
    {
        int w = 0, h = 0;
        if (!QueryNativeWindowSize(s_pWindow, &w, &h) || w != w0 || h != h0)
            break;
        SDL_Delay(5);
        SDL_PumpEvents();
    }
    if (!Window())
        return false;
    if (bOk)
        s_bFullScreen = fullScreen;
    RefreshWindowSize();
    return bOk;
}

bool IsGameWindowFullScreen()
{
    return Window() && s_bFullScreen;
}

bool MakeGameContextCurrent()
{
    return Window() && SDL_GL_MakeCurrent(s_pWindow, s_context) == 0;
}

void SwapGameWindow()
{
    if (!Window())
        return;
    SDL_GL_SwapWindow(s_pWindow);
    ++s_nSwaps;
}

unsigned GetSwapCount()
{
    return s_nSwaps;
}

unsigned GetWindowRedrawCount()
{
    return s_nRedraws;
}

void* GetGLProcAddress(const char* name)
{
    return Window() ? SDL_GL_GetProcAddress(name) : nullptr;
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

void SetGameWindowTitle(const char* title)
{
    s_sTitle = title ? title : "";
    if (Window())
        SDL_SetWindowTitle(s_pWindow, s_sTitle.c_str());
}

const char* GetGameWindowTitle()
{
    return s_sTitle.c_str();
}

void ShowGameWindow(bool show)
{
    if (!Window())
        return;
    if (show)
    {
        SDL_ShowWindow(s_pWindow);
        SDL_RaiseWindow(s_pWindow);
    }
    else
        SDL_HideWindow(s_pWindow);
}

void MinimizeGameWindow()
{
    if (Window())
        SDL_MinimizeWindow(s_pWindow);
}

void RestoreGameWindow()
{
    if (!Window())
        return;
    SDL_RestoreWindow(s_pWindow);
    SDL_RaiseWindow(s_pWindow);
}

void CenterGameWindow()
{
    if (Window())
        SDL_SetWindowPosition(s_pWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SetCursorShape(int shape)
{
    if (shape != kCursorWatch && shape != kCursorHidden && shape != kCursorHand)
        shape = kCursorArrow;
    s_nCursorShape = shape;
    if (!Window())
        return;
    if (shape == kCursorHidden)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor* c = SDL_CreateSystemCursor(shape == kCursorWatch  ? SDL_SYSTEM_CURSOR_WAIT
                                           : shape == kCursorHand ? SDL_SYSTEM_CURSOR_HAND
                                                                  : SDL_SYSTEM_CURSOR_ARROW);
    if (c)
    {
        SDL_SetCursor(c);
        if (s_pCursor)
            SDL_FreeCursor(s_pCursor);
        s_pCursor = c;
    }
    SDL_ShowCursor(SDL_ENABLE);
}

int GetCursorShape()
{
    return s_nCursorShape;
}

void WarpCursor(int x, int y)
{
    if (!Window())
        return;
    // Logical picture to window coordinates (window points, not pixels).
    int px, py, pw, ph, dw, dh, ww, wh;
    GetPictureRect(&px, &py, &pw, &ph);
    GetDrawableSize(&dw, &dh);
    ww = s_nWindowWidth;
    wh = s_nWindowHeight;
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0 || dw <= 0 || dh <= 0)
        return;
    double wx = (px + (double)x * pw / s_nLogicalWidth) * ww / dw;
    double wy = (py + (double)y * ph / s_nLogicalHeight) * wh / dh;
    SDL_WarpMouseInWindow(s_pWindow, (int)wx, (int)wy);
}

void TakeCursorDeltas(long* dx, long* dy)
{
    PumpGameWindowEvents();
    TakeMotionDeltas(dx, dy);
}

namespace
{

// A point of the window (SDL's window coordinates) in picture pixels; points
// outside the picture come out outside 0..size.
void WindowToPicture(int wx, int wy, int* x, int* y)
{
    int ww = s_nWindowWidth, wh = s_nWindowHeight, dw = 0, dh = 0, px, py, pw, ph;
    GetDrawableSize(&dw, &dh);
    GetPictureRect(&px, &py, &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0)
    {
        *x = *y = -1;
        return;
    }
    double dx = (double)wx * dw / ww - px;
    double dy = (double)wy * dh / wh - py;
    *x = (int)std::floor(dx * s_nLogicalWidth / pw);
    *y = (int)std::floor(dy * s_nLogicalHeight / ph);
}

int MouseButton(int sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return sdlButton;
    }
}

// The character of a key without text: letters and digits as themselves
// (letters in upper case with Shift), other keys their control codes.
int CharWithoutText(int mac, uint32_t mods)
{
    int ch = MacKeyDefaultChar(mac);
    if (ch >= 'a' && ch <= 'z' && (mods & kModShift))
        ch -= 32;
    return ch;
}

// The text SDL made of a key-down, when it follows it in the queue.
bool TakeKeyText(int* ch)
{
    SDL_Event t;
    if (SDL_PeepEvents(&t, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0 ||
        t.type != SDL_TEXTINPUT)
        return false;
    SDL_PeepEvents(&t, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    uint32_t cp = 0;
    unsigned char roman = 0;
    if (DecodeUtf8(t.text.text, &cp) <= 0 || !UnicodeToMacRoman(cp, &roman))
        return false; // no Mac Roman character: the key's own
    if (ch)
        *ch = roman;
    return true;
}

void PostWindowEvent(uint32_t kind)
{
    Event e(kClassWindow, kind);
    e.SetTarget(WindowTarget(s_pWindow));
    PostEvent(e);
}

// A move (new origin) or a resize (new size) with the window's bounds.
void PostBoundsEvent(const SDL_WindowEvent& w)
{
    Event e(kClassWindow, kWindowBoundsChanged);
    e.SetTarget(WindowTarget(s_pWindow));
    int x = 0, y = 0, cx = 0, cy = 0;
    SDL_GetWindowPosition(s_pWindow, &x, &y);
    SDL_GetWindowSize(s_pWindow, &cx, &cy);
    if (w.event == SDL_WINDOWEVENT_MOVED)
    {
        x = w.data1;
        y = w.data2;
        e.SetInt(kParamAttributes, kBoundsOriginChanged);
    }
    else
    {
        cx = w.data1;
        cy = w.data2;
        e.SetInt(kParamAttributes, kBoundsSizeChanged);
    }
    e.SetPoint(kParamBoundsOrigin, x, y);
    e.SetPoint(kParamBoundsSize, cx, cy);
    PostEvent(e);
}

void TranslateWindowEvent(const SDL_WindowEvent& w)
{
    switch (w.event)
    {
    case SDL_WINDOWEVENT_CLOSE: PostWindowEvent(kWindowClose); break;
    case SDL_WINDOWEVENT_EXPOSED:
        ++s_nRedraws;
        PostWindowEvent(kWindowDrawContent);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: ++s_nRedraws; break;
    case SDL_WINDOWEVENT_MOVED: PostBoundsEvent(w); break;
    case SDL_WINDOWEVENT_RESIZED: RefreshWindowSize(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        RefreshWindowSize();
        PostBoundsEvent(w);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED: PostWindowEvent(kWindowZoom); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: PostActivation(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: PostActivation(false); break;
    default: break;
    }
}

// Input a scripted run leaves out.
bool IsWindowInput(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return true;
    case SDL_WINDOWEVENT:
        return e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
               e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
               e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE;
    default: return false;
    }
}

void TranslateEvent(const SDL_Event& e)
{
    if (s_bScriptedInput && IsWindowInput(e))
        return;
    uint32_t id = SDL_GetWindowID(s_pWindow);
    switch (e.type)
    {
    case SDL_QUIT: PostQuitRequest(); break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID == id)
            TranslateWindowEvent(e.window);
        break;
    case SDL_MOUSEMOTION:
    {
        if (e.motion.windowID != id)
            break;
        int x, y;
        WindowToPicture(e.motion.x, e.motion.y, &x, &y);
        PostMouseMotion(x, y, true, e.motion.xrel, e.motion.yrel);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.button.windowID != id)
            break;
        int x, y;
        WindowToPicture(e.button.x, e.button.y, &x, &y);
        PostMouseButton(e.type == SDL_MOUSEBUTTONDOWN, MouseButton(e.button.button), x, y,
                        e.button.clicks, GetModifiers());
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        if (e.key.windowID != id)
            break;
        int mac = MacKeyCodeFromScancode(e.key.keysym.scancode);
        bool down = e.type == SDL_KEYDOWN;
        if (mac < 0)
            break;
        uint32_t mods = ModifiersFromSdl(e.key.keysym.mod);
        if (down && e.key.repeat)
        {
            TakeKeyText(nullptr);
            break;
        }
        int ch = 0;
        if (!down || !TakeKeyText(&ch))
            ch = CharWithoutText(mac, mods);
        PostKey(down, mac, ch, mods);
        break;
    }
    default: break;
    }
}

} // namespace

bool SetScriptedInput(bool on)
{
    bool was = s_bScriptedInput;
    s_bScriptedInput = on;
    return was;
}

void PumpGameWindowEvents()
{
    if (!Window())
        return;
    SDL_PumpEvents();
    if (!Window())
        return;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        NoteNativeEvent(&e);
        TranslateEvent(e);
    }
    // A window another client destroyed closes as by its close button.
    if (TakeNativeWindowGone())
        PostWindowEvent(kWindowClose);
}

} // namespace plat
