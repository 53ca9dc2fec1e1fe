// A full screen with a GUI manager of its own and the advisor: the mouse goes
// to the GUI first, a left click the GUI does not take ends the advisor's
// line, and a repaint draws the screen's objects.
#pragma once

#include "game/core/GuiBaseState.h"

class CGuiScreenState : public CGuiBaseState
{
public:
    bool OnEnter(unsigned) override { return true; }
    bool OnPush(unsigned) override { return true; }
    bool OnPop(unsigned) override { return true; }
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnRePaint(bool bFlag) override;

    virtual void DrawMainObjects() = 0;
};
