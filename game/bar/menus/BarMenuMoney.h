// The money menu (bar menu 1), the money tab's and the play screen's default
// menu: no buttons; the rent to collect and the rent the properties could
// bring, the rent collection's meter and the level's goals with their checks.
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUMONEY_METER_SPRITE_ID 40001

class CBarMenuMoney : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuMoney(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnEnter() override { return true; }
    bool OnExit() override { return true; }
    bool AddGuiButtons() override { return true; }
    void RemoveGuiButtons() override {}
    bool AddSprites() override;
    void RemoveSprites() override;
    bool RenderPlate() override;
    // Where the words of the first goal shown end on the screen: the right
    // end of its first line and that line's middle; false when none shows.
    bool GetFirstGoalEnd(int& x, int& y);
};
