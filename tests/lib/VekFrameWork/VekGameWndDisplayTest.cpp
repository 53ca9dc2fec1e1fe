// The game window on a display (Xvfb): SDL's mouse, key, text and focus
// events go through the pump into the window's handler calls; the quit
// request closes it, Run returns, Term ends the manager, then the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameMgr.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

namespace
{

// One list for both the window and the manager, so the order of calls between the two can be
// checked.
std::vector<std::string> s_calls;

void Call(const std::string& s)
{
    s_calls.push_back(s);
}

// Starts with a space so it can follow a handler's name directly: Args(1, 10, 20) gives " 1 10
// 20".
std::string Args(unsigned short k, int x, int y)
{
    return " " + std::to_string(k) + " " + std::to_string(x) + " " + std::to_string(y);
}

// Records the keys that get as far as the manager. CRecWnd does not override the key handlers, so
// a key entry in the list proves that the window passed it on.
class CRecMgr : public CVekGameMgr
{
public:
    ~CRecMgr() override { Call("mgr deleted"); }
    bool OnKeyDown(int ch, long code) override
    {
        Call("OnKeyDown " + std::to_string(ch) + " " + std::to_string(code));
        return false;
    }
    bool OnChar(int ch, long) override
    {
        Call("OnChar " + std::to_string(ch));
        return false;
    }
    bool OnKeyUp(int ch, long) override
    {
        Call("OnKeyUp " + std::to_string(ch));
        return false;
    }
};

// The mouse handlers answer true without calling the base, so mouse input ends here. OnActivateApp
// and OnClose do call it, because the test also depends on the base's own work, such as IsClosing
// turning true.
class CRecWnd : public CVekGameWnd
{
public:
    ~CRecWnd() override { Call("wnd deleted"); }
    bool OnMouseMove(unsigned short k, int x, int y) override
    {
        Call("OnMouseMove" + Args(k, x, y));
        return true;
    }
    bool OnLButtonDown(unsigned short k, int x, int y) override
    {
        Call("OnLButtonDown" + Args(k, x, y));
        return true;
    }
    bool OnRButtonDown(unsigned short k, int x, int y) override
    {
        Call("OnRButtonDown" + Args(k, x, y));
        return true;
    }
    bool OnLButtonUp(unsigned short k, int x, int y) override
    {
        Call("OnLButtonUp" + Args(k, x, y));
        return true;
    }
    bool OnActivateApp(unsigned long active, unsigned long thread) override
    {
        Call("OnActivateApp " + std::to_string(active));
        return CVekGameWnd::OnActivateApp(active, thread);
    }
    bool OnMove(int x, int y) override
    {
        Call("OnMove " + std::to_string(x) + " " + std::to_string(y));
        return false;
    }
    bool OnSize(int type, int cx, int cy) override
    {
        Call("OnSize " + std::to_string(type) + " " + std::to_string(cx) + " " +
             std::to_string(cy));
        return false;
    }
    bool OnClose() override
    {
        Call("OnClose");
        return CVekGameWnd::OnClose();
    }
};

class CRecApp : public CVekGameApp
{
public:
    // Term also runs when an assertion or a skip leaves the test early. On the full path the test
    // has already called it, so this is a second call.
    ~CRecApp() override { Term(); }
    CVekGameWnd* OnCreateGameWindow() override { return new CRecWnd; }
    CVekGameMgr* OnCreateGameManager() override { return new CRecMgr; }
};

void Push(SDL_Event e)
{
    // SDL copies the event into its queue, so the address of the parameter is enough. It returns 1
    // when the event was queued, 0 when a filter dropped it. A failed assertion leaves this helper
    // only, not the test that called it.
    ASSERT_EQ(1, SDL_PushEvent(&e));
}

SDL_Event WindowEvent(Uint32 id, Uint8 what)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    return e;
}

SDL_Event Button(Uint32 id, bool down, Uint8 button, int x, int y, Uint8 clicks)
{
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// keysym.sym stays zero, so the character codes the test expects can't come from it; they have to
// come from the scancode, the modifiers or a text event.
SDL_Event Key(Uint32 id, bool down, SDL_Scancode sc, Uint16 mod, Uint8 repeat)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Text(Uint32 id, const char* utf8)
{
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    // Cuts the text to the event's fixed buffer and keeps the closing zero.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

TEST(VekGameWndDisplayTest, PumpedInputReachesTheHandlersAndQuitEndsTheRun)
{
    setenv("TV_HEADLESS", "0", 1);
    CRecApp app;
    char cmd[] = "";
    bool ok =
        app.Init(nullptr, "pump", "PUMP", cmd, VEKGAMEAPP_WINDOWED | VEKGAMEAPP_HIDDEN, 1024, 768);
    // Set before the first assertion, so a failed Init does not leave the value at "0" for later
    // tests in the same process.
    setenv("TV_HEADLESS", "1", 1);
    ASSERT_TRUE(ok);
    if (!plat::IsGameWindowOpen())
        GTEST_SKIP() << "no display: " << plat::GetGameWindowError();
    // The window's SDL id is not known here, so ids 1 to 15 are tried until one exists; the
    // assertion then checks that it is the game's window.
    SDL_Window* w = SDL_GetWindowFromID(1);
    for (Uint32 i = 1; !w && i < 16; i++)
        w = SDL_GetWindowFromID(i);
    ASSERT_EQ((void*)w, plat::GetGameWindow());
    Uint32 id = SDL_GetWindowID(w);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // The positions expected below equal the ones pushed, which is only relied on at the size
    // asked for; a window system may give another.
    if (ww != 1024 || wh != 768)
        GTEST_SKIP() << "the window is " << ww << "x" << wh;
    plat::PumpGameWindowEvents(); // what the window system sent itself
    plat::FlushAllEvents();
    s_calls.clear();

    // Activation has to come first, since a click on an inactive window is dropped, as the last
    // click below shows.
    Push(WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = 100;
    motion.motion.y = 200;
    // The relative motion is separate from the position: OnMouseMove gets 100 200, while 7 and -3
    // are collected by TakeCursorDeltas after the run.
    motion.motion.xrel = 7;
    motion.motion.yrel = -3;
    Push(motion);
    // An SDL button event has no modifier field, so this key press is what turns the next left
    // click into a right one. Its release makes the click after that a left one again. Neither key
    // event is expected to reach a handler.
    Push(Key(id, true, SDL_SCANCODE_LCTRL, KMOD_LCTRL, 0));
    Push(Button(id, true, SDL_BUTTON_LEFT, 100, 200, 1)); // Control-click: right
    Push(Key(id, false, SDL_SCANCODE_LCTRL, KMOD_NONE, 0));
    Push(Button(id, true, SDL_BUTTON_LEFT, 10, 20, 1));
    Push(Button(id, false, SDL_BUTTON_LEFT, 10, 20, 1));
    Push(Key(id, true, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0)); // modifier only
    // The text that follows a key press supplies its character, so OnKeyDown and OnChar both get
    // 131 (0x83). The release has no text and reports 69, the letter E. The repeat and its text
    // add no calls.
    Push(Key(id, true, SDL_SCANCODE_E, KMOD_LSHIFT, 0));
    Push(Text(id, "\xC3\x89"));                          // U+00C9, Mac Roman 0x83
    Push(Key(id, true, SDL_SCANCODE_E, KMOD_LSHIFT, 1)); // a repeat
    Push(Text(id, "\xC3\x89"));
    Push(Key(id, false, SDL_SCANCODE_E, KMOD_LSHIFT, 0));
    Push(Key(id, true, SDL_SCANCODE_RETURN, KMOD_NONE, 0)); // no text
    // Without text the key itself gives the character: 55 is the digit 7.
    Push(Key(id, true, SDL_SCANCODE_7, KMOD_LCTRL, 0));     // Control: no text
    SDL_Event moved = WindowEvent(id, SDL_WINDOWEVENT_MOVED);
    moved.window.data1 = 30;
    moved.window.data2 = 40;
    Push(moved);
    SDL_Event sized = WindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED);
    sized.window.data1 = 800;
    sized.window.data2 = 600;
    Push(sized);
    Push(WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Button(id, true, SDL_BUTTON_LEFT, 10, 20, 1)); // inactive: dropped
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    Push(quit);

    // All events are queued beforehand because Run keeps control until the quit request has closed
    // the window.
    ASSERT_TRUE(app.Run());
    long dx = 0, dy = 0;
    plat::TakeCursorDeltas(&dx, &dy);
    EXPECT_EQ(7, dx);
    EXPECT_EQ(-3, dy);
    // The whole list is compared, so an extra call fails the test as surely as a missing one. The
    // manager is already gone when Run returns.
    std::vector<std::string> want = {
        "OnActivateApp 1",
        "OnMouseMove 0 100 200",
        "OnRButtonDown 10 100 200", // MK_RBUTTON | MK_CONTROL
        "OnLButtonDown 1 10 20",
        "OnLButtonUp 0 10 20",
        "OnKeyDown 131 14",
        "OnChar 131",
        "OnKeyUp 69",
        "OnKeyDown 13 36",
        "OnChar 13",
        "OnKeyDown 55 26",
        "OnChar 55",
        "OnMove 30 40",
        "OnSize 0 800 600",
        "OnActivateApp 0",
        "OnClose",
        "mgr deleted",
    };
    EXPECT_EQ(want, s_calls);
    // Asked before Term, which deletes the window.
    EXPECT_TRUE(app.GetGameWnd()->IsClosing());
    s_calls.clear();
    app.Term();
    EXPECT_FALSE(plat::IsGameWindowOpen());
    std::vector<std::string> after = {"wnd deleted"};
    EXPECT_EQ(after, s_calls);
}

} // namespace
