/*
 * Routes the window's input to the game manager before the base window sees it. A mouse event
 * falls through to CVekGameWnd if there is no manager or the manager declines it. Key-downs
 * differ: F1 becomes a posted command, and for other keys the manager's answer is final.
 */
#include "game/GameWnd.h"

#include "lib/VekFrameWork/VekGameMgr.h"

CGameWnd g_GameWnd;

namespace
{
const long kKeyF1 = 122;
}

bool CGameWnd::OnKeyDown(int nChar, long lKeyCode)
{
    // F1 is recognised by its key code, not by the character, and is taken before the manager is
    // asked, so it works without one.
    if (lKeyCode == kKeyF1)
    {
        PostCommand(GAMECMD_TIPSBOOK, 0);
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
