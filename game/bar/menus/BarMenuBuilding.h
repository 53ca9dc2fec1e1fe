// The building menu (bar menu 15) of a selected special building: its
// demolition and, for a bank-type building where the level allows it, a
// donation; the plate shows the value and the description and, for a
// bank-type building, the meter of the interest it is earning. Also the
// money meter pair the shop and service menus share.
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUBUILDING_DONATION_PRICE 100000
#define BARMENUBUILDING_LIGHTNING_PRICE 75000

// The money meter under the plate's picture: its fill (following the plot's
// running job) and its background.
#define BARMENU_MONEYMETER_FILL_ID 40005
#define BARMENU_MONEYMETER_BACK_ID 40006

// Makes the pair anew for the plot, the fill hidden with bHidden; false when
// a sprite or the fill's logic is missing.
bool BarMenu_AddMoneyMeter(CMapPlot* pPlot, bool bHidden);
// Runs the fill's logic once, then shows or hides the pair; nothing without
// the fill.
void BarMenu_ShowMoneyMeter(bool bShow);
// Marks the pair for removal.
void BarMenu_RemoveMoneyMeter();
// The plate row a paragraph ends above: two rows over the money meter while
// the meter shows, else the plate's foot.
int BarMenu_ParagraphBottom();
// The selected building's name (upper-cased in English) as the menu's
// header; false without a selected building.
bool BarMenu_DrawNameHeader(CBarMenuBase& menu);
// Demolishes the plot's structure when the demolition can start, ending its
// continuous job first; false (the job left running) otherwise.
bool BarMenu_StartDemolition(CMapPlot* pPlot);

class CBarMenuBuilding : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuBuilding(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool AddSprites() override;
    void RemoveSprites() override;
    bool RenderPlate() override;

    // The selected building may take a donation: a bank type not donating,
    // on a level that allows it.
    static bool IsDonationOffered();
    // The model's description into the buffer; false (the buffer empty) for
    // a model without one.
    static bool FillBodyText(char* psz, int nSize, int nModel);

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    void ShowBankMeterSprite();
    void HideBankMeterSprite();

    bool RenderPlate_Default();
    bool RenderPlate_Demolish();
    bool RenderPlate_Donate();
    bool RenderPlate_UnDonate();
    bool RenderPlate_Lightning();

private:
    using CBarMenuBase::DrawHeaderText;
    // The meter shown or hidden (bank types only), the header and the
    // picture; false without a selected plot and building.
    bool DrawCommon(bool bMeter);
};
