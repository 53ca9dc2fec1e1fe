// The lot menu (bar menu 9): an empty lot's buy, sell and list buttons and
// the construct buttons that open the construct menus; its plate follows the
// button under the cursor.
#pragma once

#include "game/bar/BarMenuBase.h"

class CBarMenuPlot : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuPlot(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool RenderPlate_Buy();
    bool RenderPlate_Buy_OfferLess();
    bool RenderPlate_Buy_LowBall();
    bool RenderPlate_Sell();
    bool RenderPlate_Unlist();
    bool RenderPlate_ConstructHouse();
    bool RenderPlate_ConstructBuilding();
    bool RenderPlate_ConstructShop();
    bool RenderPlate_ConstructPark();
    bool RenderPlate_ConstructService();
    bool RenderPlate_ConstructHotel();
    bool RenderPlate_ConstructFarm();
    bool RenderPlate_Default();
    // Uncalled: the lot's value into the footer.
    bool DrawFooterText();

private:
    using CBarMenuBase::DrawFooterText;
    using CBarMenuBase::DrawHeaderText;
    // The header, picture and lot value line every plate starts with; false
    // without a selected plot and building.
    bool DrawCommon();
    // A discounted purchase's plate: the price line and its texts.
    bool RenderPlate_Discount(int nPrice, bool bCanBuy, int nShort);
    // A construct button's plate: one of three texts by ownership.
    bool RenderPlate_Construct(const char* pszForSale, const char* pszOwned,
                               const char* pszNotOwned);
};
