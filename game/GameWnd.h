// The game's window: mouse input goes to the game manager first, F1 opens
// the tips book.
#pragma once

#include "lib/VekFrameWork/VekGameWnd.h"

// The tips book (handled by the play screen).
#define GAMECMD_TIPSBOOK 42060

class CGameWnd : public CVekGameWnd
{
public:
    bool OnKeyDown(int nChar, long lKeyCode) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnRButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnRButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
};

extern CGameWnd g_GameWnd;
