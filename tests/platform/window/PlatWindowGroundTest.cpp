// What a change of the game window's size or place uncovers on a bare X
// server: black until the game draws again, never the picture the window
// showed before (moved along, unscaled) or what stood there on the screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/window/PlatInputInternal.h"
#include "platform/window/PlatWindow.h"
#include "tests/platform/window/BareX.h"

// After the game's headers: the X11 headers define names such as None.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace
{

using namespace plat;

// The colour the screen shows at the window's pixel (x, y), 0xRRGGBB; -1
// when it cannot be read.
long ScreenPixel(int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto* pWindow = static_cast<SDL_Window*>(const_cast<void*>(GetGameWindow()));
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return -1;
    typedef XImage* (*GetImageFn)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long,
                                  int);
    static void* s_pLib = SDL_LoadObject("libX11.so.6");
    auto pfnGet =
        s_pLib ? reinterpret_cast<GetImageFn>(SDL_LoadFunction(s_pLib, "XGetImage")) : nullptr;
    XImage* pImage =
        pfnGet ? pfnGet(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap)
               : nullptr;
    if (!pImage)
        return -1;
    const long colour = (long)(XGetPixel(pImage, 0, 0) & 0xFFFFFF);
    XDestroyImage(pImage);
    return colour;
}

TEST(PlatWindowGroundTest, WhatAChangeOfSizeUncoversIsBlackUntilDrawn)
{
    GameWindowSettings s;
    const std::string why = OpenOnBareX(&s);
    if (!why.empty())
        GTEST_SKIP() << why;
    // A red picture in the window, centred on the screen.
    typedef void (*ClearColourFn)(float, float, float, float);
    typedef void (*ClearFn)(unsigned);
    const auto pfnColour = reinterpret_cast<ClearColourFn>(GetGLProcAddress("glClearColor"));
    const auto pfnClear = reinterpret_cast<ClearFn>(GetGLProcAddress("glClear"));
    ASSERT_TRUE(MakeGameContextCurrent() && pfnColour && pfnClear);
    pfnColour(1.0f, 0.0f, 0.0f, 1.0f);
    pfnClear(0x4000); // the colour buffer
    SwapGameWindow();
    for (int i = 0; i < 100 && ScreenPixel(160, 120) != 0xFF0000; ++i)
    {
        SDL_Delay(10);
        PumpGameWindowEvents();
    }
    ASSERT_EQ(0xFF0000, ScreenPixel(160, 120));
    // Full screen (moved to the corner, as large as the display) and back,
    // nothing drawn after either: black where the old picture stood, where
    // it would have moved to, and beside.
    for (bool bFull : {true, false})
    {
        ASSERT_TRUE(SetGameWindowFullScreen(bFull));
        int w = 0, h = 0;
        GetDrawableSize(&w, &h);
        for (int x : {2, w / 2, w - 3})
            for (int y : {2, h / 2, h - 3})
                EXPECT_EQ(0, ScreenPixel(x, y)) << (bFull ? "full screen " : "window ") << x << ","
                                                << y << " of " << w << "x" << h;
    }
    CloseGameWindow();
}

} // namespace
