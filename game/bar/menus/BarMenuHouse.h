// The house menu (bar menu 13) of a selected rental house: the three ways of
// buying a house of the town; for the player's own house selling or
// unlisting, upgrading (through the house-upgrade menu), repairing,
// inspecting, landscaping, a permit and demolishing, or restoring a run-down
// one. Its plate explains the hovered button (BarMenuHousePlates.cpp).
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUHOUSE_ROW_MAX 8

// A building's header: its name, the rundown word (key pszRundownKey; after
// the name when bNameFirst) on a rundown building, and the plot's state in
// brackets unless the plot is idle (or, with bPlainWithHarvest, has a
// harvest); upper-cased in English. False without a selected building.
bool BarMenu_DrawStateHeader(CBarMenuBase& menu, const char* pszRundownKey, bool bNameFirst,
                             bool bPlainWithHarvest);

class CBarMenuHouse : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuHouse(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    // The owner's row, each action on its own spot (none for a house of
    // the town); its count.
    int GetRow(HouseButton_struct* pRow);
    // The owner's button is on the row and enabled.
    bool IsCommandEnabled(int nCommand);
    // The run-down word goes after the name when "VIS_HOUSE_RUNDOWN_ORDER"
    // says "NAME_RUNDOWN" (any case).
    static bool IsNameFirst();
    // The landscape plate's lines and button text for the selected house or
    // farm; false without a selected plot and building.
    static bool DrawLandscapePlate(CBarMenuBase& menu);

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool DrawFooterText(bool, int) { return true; }

    bool RenderPlate_Default();
    bool RenderPlate_Buy();
    bool RenderPlate_Buy_OfferLess();
    bool RenderPlate_Buy_LowBall();
    bool RenderPlate_Sell();
    bool RenderPlate_Unlist();
    bool RenderPlate_Upgrade();
    bool RenderPlate_Upgrade(int nLevel, int nOption);
    bool RenderPlate_Repair();
    bool RenderPlate_Demolish();
    bool RenderPlate_Inspect();
    bool RenderPlate_Permit();
    bool RenderPlate_Paint();
    bool RenderPlate_Landscape();
    bool RenderPlate_Restore();

private:
    using CBarMenuBase::DrawFooterText;
    using CBarMenuBase::DrawHeaderText;
    // Header, picture and (bPair) the rent and value lines; false without a
    // selected plot and house.
    bool DrawCommon(bool bPair);
    // A discounted purchase's plate.
    bool RenderPlate_Discount(int nPrice, bool bCanBuy, int nShort);
};
