// Keys typed on the X display (the XTest extension, loaded at run time) reach
// the game window's events as the game reads them: Shift and Control held as
// key codes 56 and 59 with their modifier bits, and with Control held the
// letter itself as the character. Skipped without a display or XTest.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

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

    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    OpenFn open = x11 ? (OpenFn)dlsym(x11, "XOpenDisplay") : nullptr;
    CloseFn close = x11 ? (CloseFn)dlsym(x11, "XCloseDisplay") : nullptr;
    KeycodeFn keycode = x11 ? (KeycodeFn)dlsym(x11, "XKeysymToKeycode") : nullptr;
    FlushFn flush = x11 ? (FlushFn)dlsym(x11, "XFlush") : nullptr;
    FakeKeyFn fakeKey = xtst ? (FakeKeyFn)dlsym(xtst, "XTestFakeKeyEvent") : nullptr;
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

TEST(PlatWindowKeysTest, ShiftAndControlHeldGiveTheLetterWithTheirBits)
{
    XTest x;
    if (!x.display)
        GTEST_SKIP() << "no X display with the XTest extension";
    GameWindowSettings s;
    s.logicalWidth = 320;
    s.logicalHeight = 240;
    s.ignoreHeadless = true;
    if (OpenGameWindow(s) != kWindowOk)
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

} // namespace
