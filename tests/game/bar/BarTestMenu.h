// A bar menu for the tests: the money tab as type 1, else the workers tab; three buttons (3025 sell, 3027
// upgrade, 3029 demolish) whose one enabling rule (3027 only with a flag)
// their rows and OnCommand share, a plate that uses every region and line
// item, and a log of its life cycle.
#pragma once

#include <string>
#include <vector>

#include "game/bar/BarAdvisor.h"
#include "game/bar/BarMenuBase.h"
#include "game/bar/BarTab.h"
#include "lib/VekGui/VekGuiMgr.h"

// The log, the flag and the counter are static, so they outlive any one menu and keep their values
// until a test sets them back.
class CBarTestMenu : public CBarMenuBase
{
public:
    static inline std::vector<std::string> s_Log;
    static inline bool s_bUpgradeAllowed = false;
    static inline int s_nInits = 0;

    // With the flag off only 3027 is refused; every other ID passes, even one that is no button of
    // this menu.
    static bool IsEnabled(int nID) { return nID != 3027 || s_bUpgradeAllowed; }
    static CBarMenuBase* Make() { return new CBarTestMenu(); }

    const char* GetRezDir() override { return "TEST"; }
    int GetTabType() override { return GetType() == 1 ? BARTAB_MONEY : BARTAB_WORKERS; }
    bool Init(int nType) override
    {
        // Counted before the base class runs, so an Init that fails there is counted too.
        ++s_nInits;
        return CBarMenuBase::Init(nType);
    }
    bool OnEnter() override
    {
        s_Log.push_back("enter " + std::to_string(GetType()));
        return true;
    }
    bool OnExit() override
    {
        s_Log.push_back("exit " + std::to_string(GetType()));
        return true;
    }
    bool AddGuiButtons() override
    {
        bool bOk = true;
        int x = 485;
        for (int nID : {3025, 3027, 3029})
        {
            // The call stands left of the &&, so one failed button does not keep the later ones
            // from being added, while bOk stays false once it is false. The three land at x 485,
            // 625 and 765.
            bOk = AddGuiButton(nID, x, 694, "GAME_BUTTONS_OK", !IsEnabled(nID), false,
                               nID == 3029 ? 5 : 0) &&
                  bOk;
            x += 140;
        }
        return bOk;
    }
    void RemoveGuiButtons() override
    {
        // With no GUI manager there is nothing to remove from.
        if (CVekGuiMgr* p = GetGuiMgr())
            for (int nID : {3025, 3027, 3029})
                p->RemoveControl(nID);
    }
    bool OnCommand(int nCommand) override
    {
        // A foreign command gives false. One of the three gives true even when it is disabled, and
        // then only the log entry is left out.
        if (nCommand != 3025 && nCommand != 3027 && nCommand != 3029)
            return false;
        if (IsEnabled(nCommand))
            s_Log.push_back("do " + std::to_string(nCommand));
        return true;
    }
    bool OnDisabledButtonClick(int nID) override
    {
        // The foreman keeps quiet while a tutorial script runs; the result is true either way.
        if (!BarAdvisor().IsTutorialScriptRunning())
            BarAdvisor().ForemanTalk("Worker_Cant");
        return true;
    }
    bool RenderPlate() override
    {
        CleanPlate();
        DrawHeaderTextVkf("VIS_TESTMENU_HEADER");
        DrawPicture("GAME_BAR_ICONS_UPGRADES", 5);
        DrawFooterText("Footer", false);
        DrawBodyText("Body");
        DrawLineItem_Unique(1, 3);
        DrawLineItem_Prime(2, 2, true);
        DrawLineItem_Materials(3, 12500, false);
        DrawLineItem_Cost(4, 2500, true);
        DrawLineItem_Harvest(5, 40, 2);
        DrawLineItemVkf_Money(5, "VIS_TESTMENU_LABEL", 75);
        DrawMeterTextVkf("VIS_TESTMENU_METER");
        DrawProgressMeterEx("MONEY");
        DrawButtonText(GetCommandName(GetMouseID()));
        DrawHouseIcons();
        return true;
    }
};
