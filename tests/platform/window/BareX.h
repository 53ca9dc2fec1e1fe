// For window tests that need a bare X server (no window manager).
#pragma once

#include <string>

#include "platform/window/PlatInputInternal.h"
#include "platform/window/PlatWindow.h"

// Opens the game window at 320x240 with *pSettings (filled here). Empty
// when it is open on a bare X server; else why not, the window closed.
inline std::string OpenOnBareX(plat::GameWindowSettings* pSettings)
{
    *pSettings = plat::GameWindowSettings();
    pSettings->logicalWidth = 320;
    pSettings->logicalHeight = 240;
    pSettings->ignoreHeadless = true;
    if (plat::OpenGameWindow(*pSettings) != plat::kWindowOk)
        return std::string("no OpenGL context can be made here: ") + plat::GetGameWindowError();
    if (std::string(plat::GetVideoDriverName()) != "x11" ||
        plat::HasWindowManager(const_cast<void*>(plat::GetGameWindow())))
    {
        plat::CloseGameWindow();
        return "not a bare X server";
    }
    return std::string();
}
