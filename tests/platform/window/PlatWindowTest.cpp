// The game window: refusal when headless, a real window and context when
// asked for (Xvfb or SDL's offscreen driver), sizes and the picture's fit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/PlatEvents.h"
#include "platform/window/PlatInputInternal.h"
#include "platform/window/PlatWindow.h"
#include "tests/platform/window/BareX.h"

namespace
{

using namespace plat;

TEST(PlatWindowTest, PictureFitKeepsTheAspectAndCentres)
{
    struct Case
    {
        int dw, dh, x, y, w, h;
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 1024, 768},     // same size
        {2048, 1536, 0, 0, 2048, 1536},   // scaled up
        {1920, 1080, 240, 0, 1440, 1080}, // wide screen: bars left and right
        {1024, 1024, 0, 128, 1024, 768},  // tall: bars above and below
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        int x = -1, y = -1, w = -1, h = -1;
        FitPicture(c.dw, c.dh, 1024, 768, &x, &y, &w, &h);
        EXPECT_EQ(c.x, x) << c.dw << "x" << c.dh;
        EXPECT_EQ(c.y, y) << c.dw << "x" << c.dh;
        EXPECT_EQ(c.w, w) << c.dw << "x" << c.dh;
        EXPECT_EQ(c.h, h) << c.dw << "x" << c.dh;
    }
}

TEST(PlatWindowTest, HeadlessRefusesUnlessTheCallerInsists)
{
    // The tests run with TV_HEADLESS=1.
    GameWindowSettings s;
    s.hidden = true;
    EXPECT_EQ(kWindowHeadless, OpenGameWindow(s));
    EXPECT_FALSE(IsGameWindowOpen());
    EXPECT_EQ(nullptr, GetGameWindow());
    EXPECT_FALSE(MakeGameContextCurrent());
    EXPECT_EQ(nullptr, GetGLProcAddress("glClear"));
}

TEST(PlatWindowTest, OpensAWindowWithAContext)
{
    GameWindowSettings s;
    s.logicalWidth = 320;
    s.logicalHeight = 240;
    s.hidden = true;
    s.ignoreHeadless = true;
    int rc = OpenGameWindow(s);
    if (rc != kWindowOk)
        GTEST_SKIP() << "no OpenGL context can be made here: " << GetGameWindowError();
    EXPECT_TRUE(IsGameWindowOpen());
    EXPECT_NE(nullptr, GetGameWindow());
    EXPECT_STRNE("", GetVideoDriverName());
    EXPECT_TRUE(MakeGameContextCurrent());
    EXPECT_NE(nullptr, GetGLProcAddress("glClear"));
    int lw = 0, lh = 0, dw = 0, dh = 0;
    GetLogicalSize(&lw, &lh);
    EXPECT_EQ(320, lw);
    EXPECT_EQ(240, lh);
    GetDrawableSize(&dw, &dh);
    EXPECT_GT(dw, 0);
    EXPECT_GT(dh, 0);
    unsigned swaps = GetSwapCount();
    SwapGameWindow();
    EXPECT_EQ(swaps + 1, GetSwapCount());
    int w = 0, h = 0, hz = 0;
    EXPECT_TRUE(GetDisplaySize(&w, &h));
    EXPECT_GT(w, 0);
    GetDisplayRefreshRate(&hz); // may be unknown
    int modes = 0;
    EnumDisplayModes([](int, int, int, void* n) { ++*(int*)n; }, &modes);
    EXPECT_GE(modes, 0);
    EXPECT_TRUE(SetGameWindowFullScreen(true));
    EXPECT_TRUE(IsGameWindowFullScreen());
    EXPECT_TRUE(SetGameWindowFullScreen(false));
    EXPECT_FALSE(IsGameWindowFullScreen());
    long dx = 1, dy = 1;
    TakeCursorDeltas(&dx, &dy);
    EXPECT_EQ(0, dx);
    EXPECT_EQ(0, dy);
    PumpGameWindowEvents();
    // Opening again replaces the window.
    EXPECT_EQ(kWindowOk, OpenGameWindow(s));
    CloseGameWindow();
    EXPECT_FALSE(IsGameWindowOpen());
    CloseGameWindow();
}

// Where no window manager carries out a full-screen request (a bare X
// server), the window itself covers the display, and comes back as it was.
TEST(PlatWindowTest, FullScreenWithoutAWindowManagerCoversTheDisplay)
{
    GameWindowSettings s;
    const std::string why = OpenOnBareX(&s);
    if (!why.empty())
        GTEST_SKIP() << why;
    int w = 0, h = 0, dw = 0, dh = 0;
    ASSERT_TRUE(GetDisplaySize(&w, &h));
    EXPECT_TRUE(SetGameWindowFullScreen(true));
    PumpGameWindowEvents();
    GetDrawableSize(&dw, &dh);
    EXPECT_EQ(w, dw);
    EXPECT_EQ(h, dh);
    int x = -1, y = -1, pw = 0, ph = 0;
    GetPictureRect(&x, &y, &pw, &ph);
    EXPECT_GT(pw, 320);
    EXPECT_TRUE(SetGameWindowFullScreen(false));
    PumpGameWindowEvents();
    GetDrawableSize(&dw, &dh);
    EXPECT_EQ(320, dw);
    EXPECT_EQ(240, dh);
    // Opened full screen, it covers the display at once.
    s.fullScreen = true;
    ASSERT_EQ(kWindowOk, OpenGameWindow(s));
    GetDrawableSize(&dw, &dh);
    EXPECT_EQ(w, dw);
    EXPECT_EQ(h, dh);
    CloseGameWindow();
}

// A scripted run takes no input from the window system: another window taking
// the focus or the pointer on a shared display cannot change it.
TEST(PlatWindowTest, ScriptedInputDropsTheWindowsOwnInput)
{
    GameWindowSettings s;
    s.hidden = true;
    s.ignoreHeadless = true;
    if (OpenGameWindow(s) != kWindowOk)
        GTEST_SKIP() << "no OpenGL context can be made here: " << GetGameWindowError();
    Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(const_cast<void*>(GetGameWindow())));
    auto push = [id](bool bInput)
    {
        PumpGameWindowEvents();
        FlushAllEvents();
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&e);
        if (bInput)
        {
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
            e = {};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            SDL_PushEvent(&e);
            e = {};
            e.type = SDL_KEYDOWN;
            e.key.windowID = id;
            e.key.keysym.scancode = SDL_SCANCODE_A;
            SDL_PushEvent(&e);
        }
        PumpGameWindowEvents();
        return PendingEventCount();
    };
    size_t nExposure = push(false);
    EXPECT_GE(nExposure, 1u);
    EXPECT_FALSE(SetScriptedInput(true));
    EXPECT_EQ(nExposure, push(true));
    EXPECT_TRUE(SetScriptedInput(false));
    EXPECT_GT(push(true), nExposure);
    FlushAllEvents();
    CloseGameWindow();
}

} // namespace
