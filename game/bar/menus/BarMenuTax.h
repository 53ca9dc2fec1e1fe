// The tax menu (bar menu 19) of a house or hotel on which a tax is due: the
// pay button, the house's rent and value, and whether the player can afford
// the tax.
#pragma once

#include "game/bar/BarMenuBase.h"

class CBarMenuTax : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuTax(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool RenderPlate_Default();
    bool RenderPlate_PayTaxes();

private:
    using CBarMenuBase::DrawHeaderText;
    // Header, picture, rent and value; false without a selected house.
    bool DrawCommon();
};
