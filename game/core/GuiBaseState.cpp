/*
 * Forwards mouse moves, presses and releases to the manager ScreenGui returns, and reports them
 * taken whatever that manager does with them.
 */
#include "game/core/GuiBaseState.h"

#include "lib/VekGui/VekGuiMgr.h"

bool CGuiBaseState::OnMouseMove(unsigned short wKeys, int x, int y)
{
    ScreenGui().OnMouseMove(wKeys, x, y);
    return true;
}

bool CGuiBaseState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    ScreenGui().OnLButtonDown(wKeys, x, y);
    return true;
}

bool CGuiBaseState::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    ScreenGui().OnLButtonUp(wKeys, x, y);
    return true;
}
