// The game's window: mouse input goes to the game manager first, F1 opens
// the tips book, the zoom box switches to full screen.
#pragma once

#include "lib/VekFrameWork/VekGameWnd.h"

class CGameWnd : public CVekGameWnd
{
public:
    // The zoom box in a window asks for full screen (GAMECMD_TOGGLESCREEN); a menu about to
    // open updates the menus.
    bool OnMessage(unsigned long dwMsg, unsigned long wParam, long lParam) override;
    // A second close request does nothing.
    bool OnClose() override;
    // Becoming active posts GAMECMD_REACTIVATED.
    bool OnActivateApp(unsigned long bActive, unsigned long dwThreadId) override;
    bool OnKeyDown(int nChar, long lKeyCode) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    // A double click's second press goes where the first went, or nowhere.
    bool OnLButtonDblClick(unsigned short wKeys, int x, int y) override;
    bool OnRButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnRButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
};

extern CGameWnd g_GameWnd;
