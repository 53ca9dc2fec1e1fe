// The game's frame manager. Here: its input handlers, which pass mouse and
// keyboard input to the current game state.
#pragma once

#include "lib/VekFrameWork/VekGameMgr.h"

class CVekGameState;

class CGameMgr : public CVekGameMgr
{
public:
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnRButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnRButtonUp(unsigned short wKeys, int x, int y) override;
    // The state's key-down; declined, character 19 toggles the developer
    // pause in developer mode.
    bool OnKeyDown(int nChar, long lKeyCode) override;
    bool OnChar(int nChar, long lData) override;
    bool OnImeChar(unsigned nChar, long lData) override;
    bool OnUniChar(unsigned nChar, long lData) override;
    bool OnImeComposition(WindowRef window, unsigned nChar, long lData) override;
    bool OnImeStartComposition(WindowRef window, unsigned nChar, long lData) override;
    bool OnImeEndComposition(WindowRef window, unsigned nChar, long lData) override;

protected:
    // The current state, null while there is none.
    CVekGameState* CurState() const;
};

extern CGameMgr g_GameMgr;
extern bool g_bDevMode;
extern bool g_bTotalPause;
