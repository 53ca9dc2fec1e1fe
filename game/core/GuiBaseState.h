// A screen whose mouse goes to a GUI manager of its own: moves, presses and
// releases, each taken.
#pragma once

#include "game/core/BaseState.h"

class CVekGuiMgr;

class CGuiBaseState : public CBaseState
{
public:
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;

    // The screen's GUI manager.
    virtual CVekGuiMgr& ScreenGui() = 0;
};
