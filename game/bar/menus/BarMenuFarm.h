// The farm menu (bar menu 39) of a selected farm: upgrade (through the
// farm-upgrade menu), landscape, harvest, restore a run-down farm and
// demolish; and the farm-upgrade menu (bar menu 41) with the five options of
// the farm's upgrade slots. Their plates explain the hovered button.
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUFARM_ROW_MAX 4

#define BARMENUUPGRADEFARM_NUM_OPTIONS 5

class CBarMenuFarm : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuFarm(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    // The row left to right; its count.
    int GetRow(HouseButton_struct* pRow);
    // The button is on the row and enabled.
    bool IsCommandEnabled(int nCommand);
    // The upgrade plate's lines and closing sentence of the slot for the
    // selected farm (the farm-upgrade menu's too). False without a selected
    // plot and farm, or for a slot without a valid upgrade.
    static bool DrawSlotPlate(CBarMenuBase& menu, int nSlot);

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool RenderPlate_Default();
    bool RenderPlate_Upgrade();
    bool RenderPlate_Upgrade(int nSlot);
    bool RenderPlate_Landscape();
    bool RenderPlate_Harvest();
    bool RenderPlate_Restore();
    bool RenderPlate_Demolish();

private:
    using CBarMenuBase::DrawHeaderText;
    // Header and picture; false without a selected plot and farm.
    bool DrawCommon();
};

class CBarMenuUpgradeFarm : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuUpgradeFarm(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    // The option's button image: the farm number (1 the crop farm, 2 any
    // other) and the option, each with two digits.
    static void GetOptionImage(int nModel, int nSlot, char* psz, int nSize);
    // The option of the slot is enabled for the selected farm.
    static bool IsOptionEnabled(int nSlot);
    // The foreman's topic for an upgrade of the selected farm that cannot
    // start: slot nSlot, or with -1 the first slot still open to it.
    static const char* RefusalTopic(int nSlot);

    // 99: the back header; 0: the menu's own.
    bool DrawHeaderText(int nKind);
    bool DrawDefaultPicture();
    bool RenderPlate_Default();
    bool RenderPlate_Back();
    bool RenderPlate_Upgrade(int nSlot);

private:
    using CBarMenuBase::DrawHeaderText;
};
