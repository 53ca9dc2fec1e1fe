// Keys typed on the X display (the XTest extension, loaded at run time) reach
// the game window's events as the game reads them: Shift and Control held as
// key codes 56 and 59 with their modifier bits, and with Control held the
// letter itself as the character. A click that gives the window the focus
// reaches the game too. Skipped without a display or XTest.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

// Last: the X11 headers it brings define names such as CursorShape.
#include <SDL_syswm.h>

namespace
{

using namespace plat;

// The few X calls needed, looked up in the system's libraries.
struct XTest
{
    using OpenFn = void* (*)(const char*);
    using CloseFn = int (*)(void*);
    using KeycodeFn = unsigned char (*)(void*, unsigned long);
    using FlushFn = int (*)(void*);
    using FakeKeyFn = int (*)(void*, unsigned, int, unsigned long);
    using FakeButtonFn = int (*)(void*, unsigned, int, unsigned long);
    using SetFocusFn = int (*)(void*, unsigned long, int, unsigned long);

    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    OpenFn open = x11 ? (OpenFn)dlsym(x11, "XOpenDisplay") : nullptr;
    CloseFn close = x11 ? (CloseFn)dlsym(x11, "XCloseDisplay") : nullptr;
    KeycodeFn keycode = x11 ? (KeycodeFn)dlsym(x11, "XKeysymToKeycode") : nullptr;
    FlushFn flush = x11 ? (FlushFn)dlsym(x11, "XFlush") : nullptr;
    FakeKeyFn fakeKey = xtst ? (FakeKeyFn)dlsym(xtst, "XTestFakeKeyEvent") : nullptr;
    FakeButtonFn fakeButton = xtst ? (FakeButtonFn)dlsym(xtst, "XTestFakeButtonEvent") : nullptr;
    SetFocusFn setFocus = x11 ? (SetFocusFn)dlsym(x11, "XSetInputFocus") : nullptr;
    void* display = open && close && keycode && flush && fakeKey ? open(nullptr) : nullptr;

    ~XTest()
    {
        if (display)
            close(display);
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }
    void Key(unsigned long keysym, bool down)
    {
        fakeKey(display, keycode(display, keysym), down ? 1 : 0, 0);
        flush(display);
    }
};

// Pumps the window for about 200 ms, keeping every event taken.
void PumpAWhile(std::vector<Event>* pGot)
{
    for (int i = 0; i < 20; i++)
    {
        PumpGameWindowEvents();
        Event e;
        while (ReceiveNextEvent(0, &e))
            pGot->push_back(e);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int CountOf(const std::vector<Event>& events, uint32_t eventClass, uint32_t kind)
{
    int n = 0;
    for (const Event& e : events)
        n += e.Is(eventClass, kind) ? 1 : 0;
    return n;
}

const unsigned long kXkShiftL = 0xffe1, kXkControlL = 0xffe3, kXkT = 0x74;

// Pumps the window until a raw key-down of the key arrives (at most 10 s);
// every event taken on the way is kept.
bool WaitForKeyDown(int macKeyCode, std::vector<Event>* pGot)
{
    for (int i = 0; i < 1000; i++)
    {
        PumpGameWindowEvents();
        Event e;
        while (ReceiveNextEvent(0, &e))
        {
            pGot->push_back(e);
            int64_t code = -1;
            if (e.Is(kClassKeyboard, kRawKeyDown) && e.GetInt(kParamKeyCode, &code) &&
                code == macKeyCode)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int OpenSmallWindow()
{
    GameWindowSettings s;
    s.logicalWidth = 320;
    s.logicalHeight = 240;
    s.ignoreHeadless = true;
    return OpenGameWindow(s);
}

TEST(PlatWindowKeysTest, ShiftAndControlHeldGiveTheLetterWithTheirBits)
{
    XTest x;
    if (!x.display)
        GTEST_SKIP() << "no X display with the XTest extension";
    if (OpenSmallWindow() != kWindowOk)
        GTEST_SKIP() << "no window can be made here: " << GetGameWindowError();
    // Keys go to the window under the pointer.
    WarpCursor(160, 120);
    std::vector<Event> got;
    PumpGameWindowEvents();
    while (ReceiveNextEvent(0, &got.emplace_back()))
        ;
    got.clear();
    x.Key(kXkShiftL, true);
    x.Key(kXkControlL, true);
    x.Key(kXkT, true);
    const int kMacT = 17;
    const bool bArrived = WaitForKeyDown(kMacT, &got);
    // Shift and Control held while the letter was down.
    const bool bShiftHeld = IsKeyDown(kKeyShift), bControlHeld = IsKeyDown(kKeyControl);
    x.Key(kXkT, false);
    x.Key(kXkControlL, false);
    x.Key(kXkShiftL, false);
    for (int i = 0; i < 20; i++)
    {
        PumpGameWindowEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool bShiftLetGo = !IsKeyDown(kKeyShift), bControlLetGo = !IsKeyDown(kKeyControl);
    CloseGameWindow();
    ASSERT_TRUE(bArrived) << "no key-down of T in " << got.size() << " events";
    const Event& down = got.back();
    int64_t ch = 0, mods = 0;
    ASSERT_TRUE(down.GetInt(kParamCharCode, &ch));
    ASSERT_TRUE(down.GetInt(kParamModifiers, &mods));
    EXPECT_EQ('T', ch);
    EXPECT_EQ(kModShift | kModControl, mods & (kModShift | kModControl));
    EXPECT_TRUE(bShiftHeld);
    EXPECT_TRUE(bControlHeld);
    EXPECT_TRUE(bShiftLetGo);
    EXPECT_TRUE(bControlLetGo);
}

// A window manager gives a window the focus as the click on it comes: the
// window is told of the focus and of the press together, and the press is the
// player's, not the window manager's.
TEST(PlatWindowKeysTest, TheClickThatGivesTheFocusReachesTheGame)
{
    XTest x;
    if (!x.display || !x.fakeButton || !x.setFocus)
        GTEST_SKIP() << "no X display with the XTest extension";
    if (OpenSmallWindow() != kWindowOk)
        GTEST_SKIP() << "no window can be made here: " << GetGameWindowError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* pWindow = const_cast<SDL_Window*>(static_cast<const SDL_Window*>(GetGameWindow()));
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        CloseGameWindow();
        GTEST_SKIP() << "not an X11 window";
    }
    const unsigned long id = info.info.x11.window;
    WarpCursor(160, 120);
    std::vector<Event> got;
    // The focus elsewhere (none), as after a click on another window.
    x.setFocus(x.display, 0, 0, 0);
    x.flush(x.display);
    PumpAWhile(&got);
    got.clear();
    // The focus and the click at once.
    x.setFocus(x.display, id, 2, 0);
    x.fakeButton(x.display, 1, 1, 0);
    x.fakeButton(x.display, 1, 0, 0);
    x.flush(x.display);
    PumpAWhile(&got);
    CloseGameWindow();
    EXPECT_EQ(1, CountOf(got, kClassApplication, kAppActivated));
    EXPECT_EQ(1, CountOf(got, kClassMouse, kMouseDown));
    EXPECT_EQ(1, CountOf(got, kClassMouse, kMouseUp));
    // The window is active before the press is handed on.
    size_t nActive = got.size(), nDown = got.size();
    for (size_t i = 0; i < got.size(); i++)
    {
        if (got[i].Is(kClassApplication, kAppActivated) && nActive == got.size())
            nActive = i;
        if (got[i].Is(kClassMouse, kMouseDown) && nDown == got.size())
            nDown = i;
    }
    EXPECT_LT(nActive, nDown);
}

} // namespace
