/*
 * Turns window messages into game input and commands. Mouse buttons and moves go to the game
 * manager first and, except for double clicks, fall back to the base window when it declines or is
 * absent. Mode changes, help and reactivation are posted as commands, so they run after the
 * message handler has returned.
 */
#include "game/app/GameWnd.h"

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "lib/VekFrameWork/VekGameMgr.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

CGameWnd g_GameWnd;

namespace
{
const unsigned long kMsgInitMenu = 278;
} // namespace

bool CGameWnd::OnKeyDown(int nChar, long lKeyCode)
{
    // F1 is taken before the game manager sees it, so help opens whatever the current state does
    // with keys.
    if (lKeyCode == plat::kKeyF1)
    {
        PostCommand(PLAYCMD_HELP, 0);
        return true;
    }
    // The base handler would only ask the game manager again: a declined
    // key-down must not reach the state twice.
    return GetGameMgr() && GetGameMgr()->OnKeyDown(nChar, lKeyCode);
}

bool CGameWnd::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    if (GetGameMgr() && GetGameMgr()->OnLButtonDown(wKeys, x, y))
        return true;
    return CVekGameWnd::OnLButtonDown(wKeys, x, y);
}

bool CGameWnd::OnLButtonDblClick(unsigned short wKeys, int x, int y)
{
    // There is no base fallback here: a declined double click is simply reported as not handled.
    return GetGameMgr() && GetGameMgr()->OnLButtonDblClk(wKeys, x, y);
}

bool CGameWnd::OnRButtonDown(unsigned short wKeys, int x, int y)
{
    if (GetGameMgr() && GetGameMgr()->OnRButtonDown(wKeys, x, y))
        return true;
    return CVekGameWnd::OnRButtonDown(wKeys, x, y);
}

bool CGameWnd::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    if (GetGameMgr() && GetGameMgr()->OnLButtonUp(wKeys, x, y))
        return true;
    return CVekGameWnd::OnLButtonUp(wKeys, x, y);
}

bool CGameWnd::OnRButtonUp(unsigned short wKeys, int x, int y)
{
    if (GetGameMgr() && GetGameMgr()->OnRButtonUp(wKeys, x, y))
        return true;
    return CVekGameWnd::OnRButtonUp(wKeys, x, y);
}

bool CGameWnd::OnMouseMove(unsigned short wKeys, int x, int y)
{
    if (GetGameMgr() && GetGameMgr()->OnMouseMove(wKeys, x, y))
        return true;
    return CVekGameWnd::OnMouseMove(wKeys, x, y);
}

bool CGameWnd::OnMessage(unsigned long dwMsg, unsigned long wParam, long)
{
    if (dwMsg == WM_SYSCOMMAND)
    {
        // Maximizing a windowed game means going full screen. The window is restored first, and
        // other system commands stay unhandled.
        if (wParam != SC_MAXIMIZE || !g_GameMgr.IsWindowed())
            return false;
        plat::RestoreGameWindow();
        PostCommand(GAMECMD_TOGGLESCREEN, 0);
        return true;
    }
    if (dwMsg == kMsgInitMenu)
    {
        g_GameMgr.UpdateMenus();
        return true;
    }
    return false;
}

bool CGameWnd::OnClose()
{
    // A close that arrives while one is under way is swallowed, so the base class does not start
    // it twice.
    if (IsClosing())
        return true;
    return CVekGameWnd::OnClose();
}

bool CGameWnd::OnActivateApp(unsigned long bActive, unsigned long dwThreadId)
{
    bool b = CVekGameWnd::OnActivateApp(bActive, dwThreadId);
    // Posted after the base class has dealt with the activation, and only when the game gains the
    // focus.
    if (bActive)
        PostMessage(GetHandle(), WM_COMMAND, GAMECMD_REACTIVATED, 0);
    return b;
}
