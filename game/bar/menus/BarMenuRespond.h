// The respond menu (bar menu 30) of a building struck by an emergency: one
// button sends the crew that ends the plot's emergency (water for a flood,
// the utility crew for an outage, a medic), paid from the player's money.
#pragma once

#include "game/bar/BarMenuBase.h"

class CBarMenuRespond : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuRespond(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool RenderPlate_RespondWater();
    bool RenderPlate_RespondUtility();
    bool RenderPlate_RespondMedic();
    bool RenderPlate_Default();

private:
    using CBarMenuBase::DrawHeaderText;
    // A response's plate: its cost and its CAN or CANT text.
    bool RenderPlate_Respond(int nCommand);
};
