// The house-upgrade menu (bar menu 42): the three options of the selected
// house's next upgrade level and the way back to the house menu. An option
// starts the upgrade job and the bar shows the job in progress at once.
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUUPGRADEHOUSE_NUM_OPTIONS 3

class CBarMenuUpgradeHouse : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuUpgradeHouse(); }

    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    // The option's button image: the model, level and option, each from 1.
    static void GetOptionImage(int nModel, int nLevel, int nOption, char* psz, int nSize);
    // The option plate's lines and button text for the selected house at
    // upgrade level nLevel (the house menu's upgrade plate too): the
    // projections, or the rent and the value under pszValueKey. False
    // without a selected plot and house, or for an option without an
    // upgrade.
    static bool DrawOptionPlate(CBarMenuBase& menu, int nLevel, int nOption,
                                const char* pszValueKey);

    // The foreman's topic for an upgrade of the selected house at its next
    // level that cannot start: option nOption, or with -1 every option. Too
    // few free workers, too few materials, else the plain refusal.
    static const char* RefusalTopic(int nOption);

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    bool DrawFooterText() { return true; }
    bool RenderPlate_Back();
    bool RenderPlate_Default();
    bool RenderPlate_Upgrade(int nOption);

private:
    using CBarMenuBase::DrawFooterText;
    using CBarMenuBase::DrawHeaderText;
};
