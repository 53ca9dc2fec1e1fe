// The tutorial manager's level scripts: the guided steps of career levels
// 1-3 and the hints of the later levels. Each phase is a step machine on a
// level tip; each frame runs one step of the first phase not yet past (a
// value no step has, such as 99 after a skip, is past).
#include <initializer_list>

#include "MacUtils/Win32/Win32.h"
#include "game/bar/Bar.h"
#include "game/bar/BarCommands.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayIds.h"
#include "game/talk/TipMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// The mayor is silent and has been for more than a second.
bool Ready()
{
    return !g_Person.IsTalking() && g_Person.GetSilentTime() > 1000;
}

bool MoneyMenuOpen()
{
    return g_Bar.GetCurMenuType() == BARMENU_MONEY;
}

bool SelectedIsPlayersLot()
{
    CMapPlot* p = g_MapMgr.GetSelectedPlot();
    return p && p->GetOwner() == OWNER_PLAYER && p->GetHouseModel() == HOUSEMODEL_LOT;
}

// The selected plot's job has started and is at least 10 % done.
bool SelectedJobUnderWay()
{
    CMapPlot* p = g_MapMgr.GetSelectedPlot();
    return p && p->IsJobStarted() && p->GetJobCompletionPercent() >= 10;
}

int PlayerModel1Houses()
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, 1);
}

} // namespace

// The steps the three scripts share.
struct TipScript
{
    CTipMgr& m;
    const char* pPhase;
    int nTip;

    int Value() const { return m.GetLevelTip(nTip); }
    void Next() const { m.IncLevelTip(nTip); }
    // Traces a step that acts.
    void Acts(const char* pWhat) const
    {
        m.Trace("level %d %s %d: %s", m.m_nLevel, pPhase, Value(), pWhat);
    }
    // A step's line; false when refused.
    bool Say(const char* pTopic, DWORD dwDelay, bool bHold) const
    {
        if (!g_Person.StartTalking(pTopic, dwDelay, bHold))
            return false;
        m.Trace("level %d %s %d: say %s", m.m_nLevel, pPhase, Value(), pTopic);
        return true;
    }
    // A reminder's line, said or not.
    void Remind(const char* pTopic) const
    {
        const bool bSaid = g_Person.StartTalking(pTopic, 0, true);
        m.Trace("level %d %s %d: reminder %s%s", m.m_nLevel, pPhase, Value(), pTopic,
                bSaid ? "" : " (silent)");
    }
    // Adds the frame's delta to an accumulator tip (untraced).
    void AddTime(int n) const
    {
        if (n >= 0 && n < TIPMGR_NUM_TIPS)
            m.m_aLevelTips[n] += (int32_t)g_dwDeltaTime;
    }
    void ZeroTime(int n) const
    {
        if (n >= 0 && n < TIPMGR_NUM_TIPS)
            m.m_aLevelTips[n] = 0;
    }

    void ArrowsAtPlayersLots(bool bClearNoSelect, bool bStay = false) const
    {
        m.AddTipArrowsToPlots_ModelOwner(HOUSEMODEL_LOT, OWNER_PLAYER, bClearNoSelect, bStay, 0);
    }
    void ArrowAtTab(int nTab) const { m.AddTipArrowToTab(nTab, 2, false, 0); }
    void ArrowAtButton(int nButton, bool bStay = false) const
    {
        m.AddTipArrowToButton(nButton, 3, bStay, 0);
    }

    // A step's end on what the player did: traced, the line cut short, the
    // arrows gone.
    void Finish(const char* pWhat) const
    {
        Acts(pWhat);
        g_Person.EndTalking();
        m.RemoveTipArrowSprites();
    }
    // A step that waits for a button: once bDone it finishes, the bar's step
    // runs and the next step follows; until then, whenever the mayor is
    // ready, the arrow points at the button again with the reminder.
    bool AwaitButton(bool bDone, const char* pWhat, void (CBar::*pfnBar)(), int nButton,
                     const char* pReminder) const
    {
        if (bDone)
        {
            Finish(pWhat);
            (g_Bar.*pfnBar)();
            Next();
        }
        else if (Ready())
        {
            ArrowAtButton(nButton);
            Remind(pReminder);
        }
        return true;
    }

    // A step that waits for the player to select a house: once bDone it
    // finishes, the town takes no more clicks, the bar's step runs and the
    // next step follows; until then, whenever the mayor is ready, an arrow
    // at a first-model house in that state and of that owner, with the
    // reminder.
    bool AwaitHouse(bool bDone, const char* pWhat, void (CBar::*pfnBar)(), int nState, int nOwner,
                    const char* pReminder) const
    {
        if (bDone)
        {
            Finish(pWhat);
            g_MapMgr.SetIgnoreMouseEvents();
            (g_Bar.*pfnBar)();
            Next();
        }
        else if (Ready())
        {
            if (CMapPlot* p = g_MapMgr.GetRandomPlotEx2(nState, nOwner, 1))
            {
                m.AddTipArrowAtPlot(p, false, 0);
                Remind(pReminder);
            }
        }
        return true;
    }

    // A step's line with an arrow at a point of the screen.
    bool SayPointing(const char* pTopic, DWORD dwDelay, int x, int y, int nDir) const
    {
        if (Ready() && Say(pTopic, dwDelay, false))
        {
            m.AddTipArrowSprite(x, y, nDir, false, 0);
            Next();
        }
        return true;
    }

    // The construct steps levels 1 and 3 share.
    // The player's empty lot selected, the lot menu's buttons adjusted.
    bool LotSelected() const
    {
        if (SelectedIsPlayersLot())
        {
            Acts("the player's lot selected");
            g_Person.EndTalking();
            g_MapMgr.SetIgnoreMouseEvents();
            g_MapMgr.SetNoSelectOnAllPlots();
            g_Bar.TutorialLotOnlyConstructHouse(true);
            Next();
        }
        else if (Ready())
        {
            ArrowsAtPlayersLots(false);
            Remind("TutConstructHouseClickLot");
        }
        return true;
    }
    // The construct button pointed at, the bar open to it alone.
    bool ConstructButton(const char* pTopic, void (CBar::*pfnAdjust)()) const
    {
        if (Ready() && Say(pTopic, 0, true))
        {
            (g_Bar.*pfnAdjust)();
            g_Bar.ClearIgnoreMouseEvents();
            g_Bar.LockAllTabs(BARTAB_NONE);
            ArrowAtButton(BARMENUPLOT_CMD_CONSTRUCTHOUSE);
            Next();
        }
        return true;
    }
    bool ConstructMenuOpen() const
    {
        if (g_Bar.GetCurMenuType() == BARMENU_CONSTRUCTHOUSE)
        {
            Acts("construct menu open");
            g_Person.EndTalking();
            m.RemoveTipArrowSprites();
            g_Bar.SetIgnoreMouseEvents();
            Next();
        }
        else if (Ready())
        {
            ArrowAtButton(BARMENUPLOT_CMD_CONSTRUCTHOUSE);
            Remind("TutConstructHouseClickConstructButton");
        }
        return true;
    }
    bool ModelButton(const char* pTopic) const
    {
        if (Ready() && Say(pTopic, 0, true))
        {
            g_Bar.ClearIgnoreMouseEvents();
            g_Bar.LockAllTabs(BARTAB_NONE);
            ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST);
            Next();
        }
        return true;
    }
    bool ConstructionStarted() const
    {
        CMapPlot* p = g_MapMgr.GetSelectedPlot();
        if (p && p->GetState() == PLOTSTATE_CONSTRUCTING)
        {
            Acts("construction started");
            g_Person.EndTalking();
            m.RemoveTipArrowSprites();
            g_Bar.SetIgnoreMouseEvents();
            Next();
        }
        else if (Ready())
        {
            ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST);
            Remind("TutConstructHouseClickRamblerButton");
        }
        return true;
    }
    // The line about the selected plot's job once a tenth is done. A job
    // that ends while the mayor still talks passes the step unsaid: the
    // line would no longer be true, and the lesson must not wait for it.
    bool JobUnderWay(const char* pTopic, bool bHold, int nJobType) const
    {
        if (g_MapMgr.GetNumJobs(nJobType) == 0)
        {
            Acts("the job ended before the line");
            Next();
        }
        else if (SelectedJobUnderWay() && Ready() && Say(pTopic, 0, bHold))
            Next();
        return true;
    }
    bool HouseBuilt() const
    {
        if (PlayerModel1Houses() > 0)
        {
            Acts("the house is built");
            g_Bar.TutorialDisableHouseMenu();
            g_Person.EndTalking();
            Next();
        }
        return true;
    }

    // The last two steps of level 1 and 3: all input given back and the
    // lots pointed at; once one is chosen, its construct button.
    bool OwnLot(const char* pTopic) const
    {
        if (Value() == 3)
        {
            if (Ready() && Say(pTopic, 0, true))
            {
                g_Bar.EnableAllInput();
                ArrowsAtPlayersLots(false);
                Next();
            }
        }
        else if (SelectedIsPlayersLot())
        {
            Acts("the player's lot selected");
            g_Person.EndTalking();
            m.RemoveTipArrowSprites();
            ArrowAtButton(BARMENUPLOT_CMD_CONSTRUCTHOUSE, true);
            Next();
        }
        return true;
    }

    // Steps 0 and 1 of the goals phases: the money tab pointed at until the
    // money menu is open.
    bool MoneyTab(const char* pTopic) const
    {
        switch (Value())
        {
        case 0:
            if (Ready() && Say(pTopic, 0, false))
            {
                g_Bar.UnlockTab(BARTAB_MONEY);
                ArrowAtTab(BARTAB_MONEY);
                Next();
            }
            return true;
        case 1:
            if (MoneyMenuOpen())
            {
                Acts("money menu open");
                g_Person.EndTalking();
                m.RemoveTipArrowSprites();
                g_Bar.LockAllTabs(BARTAB_NONE);
                g_Bar.SetIgnoreMouseEvents();
                Next();
            }
            else if (Ready())
            {
                ArrowAtTab(BARTAB_MONEY);
                Remind("TutClickMoney");
            }
            return true;
        default: return false;
        }
    }

    // The review-goals phase of levels 2 and 3: the rent collected
    // from the money menu, then the goals pointed at.
    bool ReviewGoals(int x, int y) const
    {
        switch (Value())
        {
        case 0:
            if (Ready() && Say("TutReviewGoals0", 0, true))
            {
                g_Bar.UnlockAllTabs();
                g_Bar.LockAllTabs(BARTAB_MONEY);
                ArrowAtTab(BARTAB_MONEY);
                Next();
            }
            return true;
        case 1:
            if (MoneyMenuOpen())
            {
                Acts("money menu open, rent collected");
                g_Bar.LockAllTabs(BARTAB_NONE);
                g_Player.StartGetMoney();
                g_Person.EndTalking();
                m.RemoveTipArrowSprites();
                Next();
            }
            else if (Ready())
            {
                ArrowAtTab(BARTAB_MONEY);
                Remind("TutClickMoney");
            }
            return true;
        case 2: return SayPointing("TutReviewGoals2", 0, x, y, 4);
        default: return false;
        }
    }

    // The closing once the last phase is past (or a skip asked for it), then
    // the skip's line; true when the frame ends there.
    bool Closing(DWORD dwSkipDelay, bool bSkipSells) const
    {
        if (Value() == 5 || m.GetLevelTip(LEVELTIP_TUT_CLOSING) == 1)
        {
            Acts("closing, the tutorial ends");
            m.m_bTutorialActive = false;
            g_Bar.EnableAllInput();
            if (m.GetLevelTip(LEVELTIP_TUT_SKIPLINE) == 0)
                g_Person.ClearAlwaysAppear();
            Play_RemoveSkipTutorialButton();
            Next();
            m.IncLevelTip(LEVELTIP_TUT_CLOSING);
            if (m.m_nLevel == 3)
                m.SetLevelTip(LEVELTIP_TUT_SALESATCLOSING, g_LevelStats.GetNumSells());
        }
        if (m.GetLevelTip(LEVELTIP_TUT_SKIPLINE) == 1 && Ready())
        {
            const TipScript skip{m, "free", LEVELTIP_TUT_SKIPLINE};
            if (skip.Say("TutSkipTutorial", dwSkipDelay, false))
            {
                g_Person.ClearAlwaysAppear();
                if (bSkipSells)
                    g_EventMgr.ForceSellEvent();
                skip.Next();
                return true;
            }
        }
        return false;
    }
};

namespace
{

// A step of a phase: what runs while the phase's tip has the value; true
// ends the frame.
struct TipStep
{
    int nValue;
    bool (*pfnRun)(const TipScript& s);
};

// The phase's step for its value; null when it has none (the phase is past
// or not there yet).
template <int N>
const TipStep* FindStep(const TipScript& s, const TipStep (&aSteps)[N])
{
    const int nValue = s.Value();
    for (const TipStep& step : aSteps)
        if (step.nValue == nValue)
            return &step;
    return nullptr;
}

// Runs the phase's step for its value, if it has one: true, with the step's
// answer in bResult.
template <int N>
bool RunPhase(const TipScript& s, const TipStep (&aSteps)[N], bool& bResult)
{
    const TipStep* pStep = FindStep(s, aSteps);
    if (pStep)
        bResult = pStep->pfnRun(s);
    return pStep != nullptr;
}

// A goals phase: the money tab's lesson first, then its steps, then the
// closing of the tutorial; true, with the answer in bResult, when it acted.
template <int N>
bool RunGoalsPhase(const TipScript& s, const char* pTabTopic, const TipStep (&aSteps)[N],
                   DWORD dwSkipDelay, bool bSkipSells, bool& bResult)
{
    bResult = true;
    return s.MoneyTab(pTabTopic) || RunPhase(s, aSteps, bResult) ||
           s.Closing(dwSkipDelay, bSkipSells);
}

} // namespace

bool CTipMgr::UpdateLevel(int nLevel)
{
    switch (nLevel)
    {
    case 1: return UpdateLevel1();
    case 2: return UpdateLevel2();
    case 3: return UpdateLevel3();
    case 4: return UpdateLevel4();
    case 5: return UpdateLevel5();
    case 6: return UpdateLevel6();
    case 7: return UpdateLevel7();
    case 8: return UpdateLevel8();
    case 9: return UpdateLevel9();
    case 10: return UpdateLevel10();
    case 11: return UpdateLevel11();
    case 12: return UpdateLevel12();
    case 13: return UpdateLevel13();
    case 14: return UpdateLevel14();
    case 16: return UpdateLevel16();
    case 19: return UpdateLevel19();
    case 20: return UpdateLevel20();
    case 23: return UpdateLevel23();
    case 24: return UpdateLevel24();
    case 26: return UpdateLevel26();
    case 27: return UpdateLevel27();
    case 35: return UpdateLevel35();
    default: return false;
    }
}

const TipStep kLevel1Rent[] = {
    {0,
     [](const TipScript& rent) -> bool
     {
         if (Ready() && rent.Say("TutYouCollectRent", 0, true))
         {
             rent.ArrowAtTab(BARTAB_MONEY);
             g_Bar.ClearIgnoreMouseEvents();
             g_Bar.LockAllTabs(BARTAB_MONEY);
             rent.Next();
         }
         return true;
     }},
    {1,
     [](const TipScript& rent) -> bool
     {
         if (MoneyMenuOpen())
         {
             rent.Acts("money menu open, rent collected");
             g_Player.StartGetMoney();
             g_Person.EndTalking();
             rent.m.RemoveTipArrowSprites();
             g_Bar.SetIgnoreMouseEvents();
             rent.Next();
         }
         else if (Ready())
         {
             rent.ArrowAtTab(BARTAB_MONEY);
             rent.Remind("TutClickMoney");
         }
         return true;
     }},
};

const TipStep kLevel1Money[] = {
    {0,
     [](const TipScript& money) -> bool
     { return money.SayPointing("TutMoneyMenu", 0, 453, 665, 1); }},
    {1,
     [](const TipScript& money) -> bool
     { return money.SayPointing("TutMoneyMenuGoals", 0, 665, 665, 1); }},
};

const TipStep kLevel1Build[] = {
    {0,
     [](const TipScript& build) -> bool
     {
         if (Ready() && g_Person.GetSilentTime() > 1500 && build.Say("TutConstructHouse0", 0, true))
         {
             g_MapMgr.ClearIgnoreMouseEvents();
             build.ArrowsAtPlayersLots(true);
             build.Next();
         }
         return true;
     }},
    {1, [](const TipScript& build) -> bool { return build.LotSelected(); }},
    {2,
     [](const TipScript& build) -> bool
     { return build.ConstructButton("TutConstructHouse2", &CBar::TutorialLiveConstructHouse); }},
    {3, [](const TipScript& build) -> bool { return build.ConstructMenuOpen(); }},
    {4, [](const TipScript& build) -> bool { return build.ModelButton("TutConstructHouse4"); }},
    {5, [](const TipScript& build) -> bool { return build.ConstructionStarted(); }},
    {6,
     [](const TipScript& build) -> bool
     { return build.JobUnderWay("TutConstructHouse6", false, JOBTYPE_CONSTRUCT); }},
    {7, [](const TipScript& build) -> bool { return build.HouseBuilt(); }},
    {8,
     [](const TipScript& build) -> bool
     {
         g_Bar.TutorialDisableHouseMenu();
         return build.SayPointing("TutConstructHouse8", 0, 332, 677, 4);
     }},
};

const TipStep kLevel1Goals[] = {
    {2,
     [](const TipScript& goals) -> bool
     { return goals.SayPointing("TutUpdatedGoals2", 0, 780, 682, 4); }},
    {3, [](const TipScript& goals) -> bool { return goals.OwnLot("TutUpdatedGoals3"); }},
    {4, [](const TipScript& goals) -> bool { return goals.OwnLot("TutUpdatedGoals3"); }},
};

bool CTipMgr::UpdateLevel1()
{
    bool bResult = false;
    // The skip button's hint once "Intro2" has run for a while.
    if (GetLevelTip(LEVELTIP_TUT_SKIPBUTTON) == 0 && IsLevelTipSet(LEVELTIP_INTRO2) &&
        g_Person.IsTalking() && g_Person.GetTalkCurTime() > 1500)
    {
        CVekGuiMgr* pGui = PlayState_GetVekGui();
        if (CVekGuiCtrl* pSkip = pGui ? pGui->GetControlFromID(PLAYCMD_SKIPTUTORIAL) : nullptr)
        {
            const TipScript hint{*this, "skip-button", LEVELTIP_TUT_SKIPBUTTON};
            hint.Acts("the skip button flashes");
            pSkip->SetFlashing(9500, 300);
            AddTipArrowSprite(173, 91, 7, false, 3000);
            hint.Next();
        }
    }
    const TipScript own{*this, "own-houses", LEVELTIP_TUT_OWNHOUSES};
    if (own.Value() == 0)
    {
        if (Ready() && own.Say("TutYouOwnHouses", 0, false))
        {
            AddTipArrowsToPlots_StateOwner(PLOTSTATE_NORMAL, OWNER_PLAYER, false, false, 0);
            SetLevelTip(LEVELTIP_TUT_OWNHOUSES, 1);
        }
        return true;
    }
    if (RunPhase({*this, "collect-rent", LEVELTIP_TUT_COLLECTRENT}, kLevel1Rent, bResult))
        return bResult;
    if (RunPhase({*this, "money-menu", LEVELTIP_TUT_MONEYMENU}, kLevel1Money, bResult))
        return bResult;
    if (RunPhase({*this, "construct", LEVELTIP_TUT_CONSTRUCT}, kLevel1Build, bResult))
        return bResult;
    if (RunGoalsPhase({*this, "updated-goals", LEVELTIP_TUT_UPDATEDGOALS}, "TutUpdatedGoals0",
                      kLevel1Goals, 750, false, bResult))
        return bResult;
    // Free play.
    const TipScript emptyLot{*this, "free", LEVELTIP_TUT_EMPTYLOTSALE};
    if (emptyLot.Value() == 0 && g_MapMgr.GetNumPlotsInStateAndModel(PLOTSTATE_FORSALE, 0) > 0 &&
        Ready() && emptyLot.Say("TutDontSellEmptyLot", 1500, false))
    {
        emptyLot.Next();
        return true;
    }
    const TipScript oneMore{*this, "free", LEVELTIP_TUT_ONEMORECOTTAGE};
    if (oneMore.Value() == 0 && PlayerModel1Houses() == 1 &&
        g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0 && Ready() &&
        oneMore.Say("TutOnlyOneMoreRambler", 1500, false))
    {
        g_LevelInPlay.dwLevelTimer += 300;
        oneMore.Next();
    }
    return true;
}

const TipStep kLevel2Buy[] = {
    {0,
     [](const TipScript& buy) -> bool
     {
         if (Ready() && buy.Say("TutBuyHouse0", 0, true))
             buy.Next();
         return true;
     }},
    {1,
     [](const TipScript& buy) -> bool
     {
         if (Ready() || (g_Person.IsTalking() && g_Person.GetTalkCurTime() > 5000))
         {
             buy.Acts("a house goes up for sale");
             g_EventMgr.ForceSellEvent();
             g_Person.EndTalkingDelay(1100);
             buy.Next();
         }
         return true;
     }},
    {2,
     [](const TipScript& buy) -> bool
     {
         if (Ready())
         {
             CMapPlot* p = g_MapMgr.GetRandomPlotEx2(PLOTSTATE_FORSALE, OWNER_PRIVATE, 1);
             if (p && p->IsForSale() && p->GetStateTime() >= 501 &&
                 buy.Say("TutBuyHouse2", 500, true))
             {
                 buy.m.AddTipArrowAtPlot(p, false, 1000);
                 g_MapMgr.ClearIgnoreMouseEvents();
                 p->ClearNoSelect();
                 buy.Next();
             }
         }
         return true;
     }},
    {3,
     [](const TipScript& buy) -> bool
     {
         CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
         return buy.AwaitHouse(pSel && pSel->GetHouseModel() == HOUSEMODEL_1BR && pSel->IsForSale(),
                               "the house for sale selected", &CBar::TutorialInertBuyButtons,
                               PLOTSTATE_FORSALE, OWNER_PRIVATE, "TutBuyHouseClickHouse");
     }},
    {4,
     [](const TipScript& buy) -> bool
     {
         if (Ready() && buy.Say("TutBuyHouse4", 0, true))
         {
             buy.ArrowAtButton(BARMENUHOUSE_CMD_BUY);
             g_Bar.TutorialBuyAtAskingOnly();
             buy.Next();
         }
         return true;
     }},
    {5,
     [](const TipScript& buy) -> bool
     {
         return buy.AwaitButton(g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE) == 0,
                                "the house is bought", &CBar::TutorialDisableHouseMenu,
                                BARMENUHOUSE_CMD_BUY, "TutBuyHouseClickBuyButton");
     }},
    {6,
     [](const TipScript& buy) -> bool
     {
         g_Bar.TutorialDisableHouseMenu();
         return buy.SayPointing("TutBuyHouse6", 1000, 332, 677, 4);
     }},
};

const TipStep kLevel2Up[] = {
    {0,
     [](const TipScript& up) -> bool
     {
         if (Ready() && up.Say("TutUpgradeHouse0", 0, false))
             up.Next();
         return true;
     }},
    {1,
     [](const TipScript& up) -> bool
     {
         if (Ready() && up.Say("TutUpgradeHouse1", 0, false))
         {
             g_Bar.TutorialHouseOnlyUpgrade();
             up.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
             up.m.SetLevelTip(LEVELTIP_TUT_UPGRADE, 99);
         }
         return true;
     }},
    {99,
     [](const TipScript& up) -> bool
     {
         if (g_Bar.GetCurMenuType() == BARMENU_UPGRADEHOUSE)
         {
             // The line that asked for the upgrade button ends once it was clicked.
             if (g_Person.IsTalking() && !_stricmp(g_Person.GetTopicName(), "TutUpgradeHouse1"))
                 g_Person.EndTalking();
             g_Bar.TutorialInertUpgradeOptions();
             if (Ready() && up.Say("TutUpgradeHouse3", 1, false))
             {
                 for (int nButton : std::initializer_list<int>{BARMENUUPGRADEHOUSE_CMD_OPTION,
                                                               BARMENUUPGRADEHOUSE_CMD_OPTION + 1,
                                                               BARMENUUPGRADEHOUSE_CMD_OPTION + 2})
                     up.ArrowAtButton(nButton);
                 up.m.SetLevelTip(LEVELTIP_TUT_UPGRADE, 2);
             }
         }
         else if (Ready() && up.Say("TutUpgradeHouse1", 0, false))
             up.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
         return true;
     }},
    {2,
     [](const TipScript& up) -> bool
     {
         const int nHover = g_Bar.GetMenuMouseID();
         up.AddTime(nHover >= BARMENUUPGRADEHOUSE_CMD_OPTION &&
                            nHover <= BARMENUUPGRADEHOUSE_CMD_OPTION + 2
                        ? LEVELTIP_TUT_HOVER_MS
                        : LEVELTIP_TUT_NOHOVER_MS);
         if (up.m.GetLevelTip(LEVELTIP_TUT_HOVER_MS) >= 3000)
         {
             up.Finish("the variants hovered");
             g_Bar.TutorialLiveUpgrade();
             g_Bar.TutorialLiveUpgradeOptions();
             up.Next();
         }
         else if (up.m.GetLevelTip(LEVELTIP_TUT_NOHOVER_MS) > 19999)
         {
             g_Person.EndTalking();
             up.m.RemoveTipArrowSprites();
             if (Ready() && up.Say("TutUpgradeHouse_HoverOverUpgrade", 0, true))
             {
                 up.ZeroTime(LEVELTIP_TUT_NOHOVER_MS);
                 up.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
             }
         }
         return true;
     }},
    {3,
     [](const TipScript& up) -> bool
     {
         up.Next();
         return true;
     }},
    {4,
     [](const TipScript& up) -> bool
     {
         if (g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) > 0)
         {
             up.Finish("upgrade started");
             g_Bar.TutorialInertUpgrade();
             up.Next();
         }
         else if (Ready())
         {
             for (int nButton : std::initializer_list<int>{
                      BARMENUHOUSE_CMD_UPGRADE, BARMENUUPGRADEHOUSE_CMD_OPTION,
                      BARMENUUPGRADEHOUSE_CMD_OPTION + 1, BARMENUUPGRADEHOUSE_CMD_OPTION + 2})
                 up.ArrowAtButton(nButton);
             up.Remind("TutUpgradeHouseClickUpgrade");
         }
         return true;
     }},
    {5,
     [](const TipScript& up) -> bool
     { return up.JobUnderWay("TutUpgradeHouse5", true, JOBTYPE_UPGRADE); }},
    {6,
     [](const TipScript& up) -> bool
     {
         if (g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) == 0)
         {
             up.Acts("the upgrade is done");
             g_Person.EndTalking();
             up.Next();
         }
         return true;
     }},
    {7,
     [](const TipScript& up) -> bool
     {
         g_Bar.TutorialDisableHouseMenu();
         return up.SayPointing("TutUpgradeHouse7", 0, 342, 677, 4);
     }},
};

const TipStep kLevel2Goals[] = {
    {2,
     [](const TipScript& goals) -> bool
     { return goals.SayPointing("TutUpdatedGoals2", 0, 785, 691, 4); }},
    {3,
     [](const TipScript& goals) -> bool
     {
         if (Ready())
         {
             g_EventMgr.ForceSellEvent();
             if (goals.Say("TutUpdatedGoals3", 1500, true))
             {
                 g_Bar.EnableAllInput();
                 goals.m.AddTipArrowsToPlots_StateOwner(PLOTSTATE_FORSALE, OWNER_PRIVATE, false,
                                                        false, 1000);
                 goals.Next();
             }
         }
         return true;
     }},
    {4,
     [](const TipScript& goals) -> bool
     {
         CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
         if (pSel && pSel->GetOwner() == OWNER_PRIVATE && pSel->GetHouseModel() == HOUSEMODEL_1BR &&
             pSel->IsForSale())
         {
             goals.Finish("a house for sale selected");
             goals.ArrowAtButton(BARMENUHOUSE_CMD_BUY, true);
             goals.Next();
         }
         return true;
     }},
};

bool CTipMgr::UpdateLevel2()
{
    bool bResult = false;
    if (TipScript{*this, "review-goals", LEVELTIP_TUT_REVIEWGOALS}.ReviewGoals(750, 685))
        return true;
    if (RunPhase({*this, "buy", LEVELTIP_TUT_BUY}, kLevel2Buy, bResult))
        return bResult;
    if (RunPhase({*this, "upgrade", LEVELTIP_TUT_UPGRADE}, kLevel2Up, bResult))
        return bResult;
    if (RunGoalsPhase({*this, "updated-goals", LEVELTIP_TUT_UPDATEDGOALS}, "TutUpdatedGoals0",
                      kLevel2Goals, 1000, true, bResult))
        return bResult;
    // Free play.
    const TipScript extraSale{*this, "free", LEVELTIP_TUT_EXTRASALE};
    if (extraSale.Value() == 0 && g_MapMgr.GetNumHouseModelOwnedByGame(HOUSEMODEL_1BR) > 0)
    {
        extraSale.AddTime(LEVELTIP_TUT_EXTRASALE_MS);
        if (GetLevelTip(LEVELTIP_TUT_EXTRASALE_MS) > 6000)
        {
            extraSale.Acts("a house goes up for sale");
            g_EventMgr.ForceSellEvent();
            extraSale.Next();
        }
    }
    const bool bUpgrading = g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) > 0;
    const TipScript upgradeHint{*this, "free", LEVELTIP_TUT_UPGRADEREMINDER};
    if (upgradeHint.Value() == 0 && PlayerModel1Houses() == 3 &&
        g_LevelStats.GetNumUpgrades() == 0 && !bUpgrading)
    {
        upgradeHint.AddTime(LEVELTIP_TUT_UPGRADEREMINDER_MS);
        if (GetLevelTip(LEVELTIP_TUT_UPGRADEREMINDER_MS) > 15000 &&
            upgradeHint.Say("TutUpgradeReminder", 0, false))
        {
            upgradeHint.Next();
            return true;
        }
    }
    const TipScript oneMore{*this, "free", LEVELTIP_TUT_UPGRADEONEMORE};
    if (oneMore.Value() == 0 && PlayerModel1Houses() == 3 && g_LevelStats.GetNumUpgrades() == 1 &&
        !bUpgrading)
    {
        oneMore.AddTime(LEVELTIP_TUT_UPGRADEONEMORE_MS);
        if (GetLevelTip(LEVELTIP_TUT_UPGRADEONEMORE_MS) > 7000 &&
            oneMore.Say("TutUpgradeOneMore", 0, false))
        {
            oneMore.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
            oneMore.Next();
        }
    }
    return true;
}

const TipStep kLevel3Sell[] = {
    {0,
     [](const TipScript& sell) -> bool
     {
         if (Ready() && sell.Say("TutSellHouse0", 0, true))
         {
             sell.Next();
             g_MapMgr.ClearIgnoreMouseEvents();
             if (CMapPlot* p = g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, OWNER_PLAYER, 1))
             {
                 sell.m.AddTipArrowAtPlot(p, false, 0);
                 p->ClearNoSelect();
             }
         }
         return true;
     }},
    {1,
     [](const TipScript& sell) -> bool
     {
         CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
         return sell.AwaitHouse(pSel && pSel->GetHouseModel() == HOUSEMODEL_1BR,
                                "the house selected", &CBar::TutorialHouseOnlySell,
                                PLOTSTATE_NORMAL, OWNER_PLAYER, "TutSellHouseClickHouse");
     }},
    {2,
     [](const TipScript& sell) -> bool
     {
         if (Ready() && sell.Say("TutSellHouse2", 0, true))
         {
             g_Bar.TutorialLiveSell();
             sell.ArrowAtButton(BARMENUHOUSE_CMD_SELL);
             sell.Next();
         }
         return true;
     }},
    {3,
     [](const TipScript& sell) -> bool
     {
         return sell.AwaitButton(g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE) == 1,
                                 "the house is listed", &CBar::TutorialDisableUnlistDemolish,
                                 BARMENUHOUSE_CMD_SELL, "TutSellHouseClickSellButton");
     }},
    {4,
     [](const TipScript& sell) -> bool
     {
         if (Ready() && sell.Say("TutSellHouse4", 0, true))
             sell.Next();
         return true;
     }},
    {5,
     [](const TipScript& sell) -> bool
     {
         if (g_MapMgr.GetNumPlotsInState(PLOTSTATE_OFFERTOBUY) > 0)
         {
             sell.Acts("an offer came");
             g_Person.EndTalking();
             g_Bar.TutorialDisableRejectOffer();
             sell.Next();
         }
         return true;
     }},
    {6,
     [](const TipScript& sell) -> bool
     {
         g_Bar.TutorialDisableRejectOffer();
         if (Ready() && sell.Say("TutSellHouse6", 1000, true))
         {
             sell.ArrowAtButton(BARMENUOFFER_CMD_ACCEPT);
             sell.Next();
         }
         return true;
     }},
    {7,
     [](const TipScript& sell) -> bool
     {
         return sell.AwaitButton(g_MapMgr.GetNumPlotsInState(PLOTSTATE_OFFERTOBUY) == 0,
                                 "the offer is answered", &CBar::TutorialDisableHouseMenu,
                                 BARMENUOFFER_CMD_ACCEPT, "TutSellHouseClickAcceptlButton");
     }},
};

const TipStep kLevel3Last[] = {
    {2,
     [](const TipScript& last) -> bool
     {
         if (Ready() && last.Say("TutFinalGoals2", 0, false))
         {
             g_Bar.UnlockTab(BARTAB_MONEY);
             last.Next();
         }
         return true;
     }},
    {3, [](const TipScript& last) -> bool { return last.OwnLot("TutFinalGoals3"); }},
    {4, [](const TipScript& last) -> bool { return last.OwnLot("TutFinalGoals3"); }},
};

bool CTipMgr::UpdateLevel3()
{
    bool bResult = false;
    if (TipScript{*this, "review-goals", LEVELTIP_TUT_REVIEWGOALS}.ReviewGoals(855, 700))
        return true;
    if (UpdateLevel3Construct())
        return true;
    const TipScript goals{*this, "updated-goals", LEVELTIP_TUT_UPDATEDGOALS};
    if (goals.MoneyTab("TutUpdatedGoals0"))
        return true;
    if (goals.Value() == 2)
        return goals.SayPointing("TutUpdatedGoals2", 0, 910, 691, 4);
    CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
    if (RunPhase({*this, "sell", LEVELTIP_TUT_SELL}, kLevel3Sell, bResult))
        return bResult;
    if (RunGoalsPhase({*this, "final-goals", LEVELTIP_TUT_FINALGOALS}, "TutFinalGoals0",
                      kLevel3Last, 750, false, bResult))
        return bResult;
    // Free play.
    const TipScript materials{*this, "free", LEVELTIP_TUT_MATERIALSREMINDER};
    if (materials.Value() == 0 && Ready())
    {
        materials.AddTime(LEVELTIP_TUT_MATERIALSREMINDER_MS);
        if (GetLevelTip(LEVELTIP_TUT_MATERIALSREMINDER_MS) > 3500 &&
            g_Bar.GetCurMenuType() == BARMENU_CONSTRUCTHOUSE && g_Player.GetMaterials() <= 74)
        {
            materials.AddTime(LEVELTIP_TUT_REMINDER_MS);
            if (GetLevelTip(LEVELTIP_TUT_REMINDER_MS) > 1000 &&
                materials.Say("TutMaterialsReminder", 0, false))
            {
                AddTipArrowToTab(BARTAB_MATERIALS, 2, true, 0);
                materials.Next();
                return true;
            }
        }
    }
    const int nConstructs = g_LevelStats.GetNumConstructs();
    const TipScript construct{*this, "free", LEVELTIP_TUT_CONSTRUCTREMINDER};
    if (construct.Value() == 0 && Ready() && nConstructs < 2 && g_Player.GetMaterials() > 100 &&
        !(pSel && pSel->GetHouseModel() == HOUSEMODEL_LOT))
    {
        construct.AddTime(LEVELTIP_TUT_CONSTRUCTREMINDER_MS);
        if (GetLevelTip(LEVELTIP_TUT_CONSTRUCTREMINDER_MS) > 10000 &&
            construct.Say("TutConstructReminder", 0, false))
        {
            construct.ArrowsAtPlayersLots(false, true);
            construct.Next();
            return true;
        }
    }
    const TipScript sellHint{*this, "free", LEVELTIP_TUT_SELLREMINDER};
    if (sellHint.Value() == 0 && Ready() && nConstructs >= 2 &&
        g_LevelStats.GetNumSells() == GetLevelTip(LEVELTIP_TUT_SALESATCLOSING) &&
        g_MapMgr.GetNumPlotsEx(PLOTSTATE_FORSALE, OWNER_PLAYER, HOUSETYPE_HOUSE) == 0)
    {
        sellHint.AddTime(LEVELTIP_TUT_REMINDER_MS);
        if (GetLevelTip(LEVELTIP_TUT_REMINDER_MS) > 2000 &&
            sellHint.Say("TutSellReminder", 0, false))
        {
            sellHint.Next();
            return true;
        }
    }
    if (sellHint.Value() == 1 && pSel && pSel->GetOwner() == OWNER_PLAYER &&
        pSel->GetState() == PLOTSTATE_NORMAL && g_Bar.GetCurMenuType() == BARMENU_HOUSE)
    {
        sellHint.Acts("sell button pointed at");
        sellHint.ArrowAtButton(BARMENUHOUSE_CMD_SELL, true);
        sellHint.Next();
    }
    return true;
}

// Level 3's construct-with-materials phase; false once past.
const TipStep kLevel3ConstructBuild[] = {
    {0,
     [](const TipScript& build) -> bool
     {
         if (Ready() && g_Person.GetSilentTime() > 1500 && build.Say("TutConstructHouse0", 0, true))
         {
             g_MapMgr.ClearIgnoreMouseEvents();
             g_MapMgr.SetNoSelectOnAllPlots();
             build.ArrowsAtPlayersLots(true);
             build.Next();
         }
         return true;
     }},
    {1, [](const TipScript& build) -> bool { return build.LotSelected(); }},
    {2,
     [](const TipScript& build) -> bool
     { return build.ConstructButton("TutConstructHouse2", &CBar::TutorialLiveConstructHouse); }},
    {3, [](const TipScript& build) -> bool { return build.ConstructMenuOpen(); }},
    {15, [](const TipScript& build) -> bool { return build.ConstructMenuOpen(); }},
    {4,
     [](const TipScript& build) -> bool
     {
         if (Ready() && build.Say("TutConstructHouse4", 0, true))
         {
             g_Bar.TutorialInertFirstHouseModel();
             build.ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST);
             build.Next();
         }
         return true;
     }},
    {5,
     [](const TipScript& build) -> bool
     {
         build.AddTime(g_Bar.GetMenuMouseID() == BARMENUCONSTRUCTHOUSE_CMD_FIRST
                           ? LEVELTIP_TUT_HOVER_MS
                           : LEVELTIP_TUT_NOHOVER_MS);
         build.AddTime(LEVELTIP_TUT_MODELSTEP_MS);
         if (build.m.GetLevelTip(LEVELTIP_TUT_HOVER_MS) > 1999 &&
             build.m.GetLevelTip(LEVELTIP_TUT_MODELSTEP_MS) > 6000)
         {
             build.Finish("the house model hovered");
             build.Next();
         }
         else if (build.m.GetLevelTip(LEVELTIP_TUT_NOHOVER_MS) > 19999)
         {
             g_Person.EndTalking();
             build.m.RemoveTipArrowSprites();
             if (Ready() && build.Say("TutConstructHouse_HoverOverRambler", 0, true))
             {
                 build.ZeroTime(LEVELTIP_TUT_NOHOVER_MS);
                 build.ZeroTime(LEVELTIP_TUT_MODELSTEP_MS);
                 build.ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST);
             }
         }
         return true;
     }},
    {6,
     [](const TipScript& build) -> bool
     {
         if (Ready() && build.Say("TutConstructHouse6", 0, true))
         {
             g_Bar.UnlockAllTabs();
             g_Bar.LockAllTabs(BARTAB_MATERIALS);
             build.ArrowAtTab(BARTAB_MATERIALS);
             build.Next();
         }
         return true;
     }},
    {7,
     [](const TipScript& build) -> bool
     {
         if (g_Bar.GetCurrentTabType() == BARTAB_MATERIALS)
         {
             build.Acts("materials tab open");
             g_Person.EndTalking();
             g_Bar.ClearUpgradeHover();
             build.m.RemoveTipArrowSprites();
             g_Bar.TutorialInertFirstMaterials();
             build.Next();
         }
         else if (Ready())
         {
             build.ArrowAtTab(BARTAB_MATERIALS);
             build.Remind("TutClickMaterialsTab");
         }
         return true;
     }},
    {8,
     [](const TipScript& build) -> bool
     {
         g_Bar.TutorialLiveFirstMaterials();
         if (Ready() && build.Say("TutConstructHouse8", 0, true))
         {
             build.ArrowAtButton(BARMENURES_CMD_BUYMATERIALS);
             build.Next();
         }
         return true;
     }},
    {9,
     [](const TipScript& build) -> bool
     {
         if (g_Player.IsGettingMaterials())
         {
             build.Acts("materials ordered");
             g_Person.EndTalking();
             g_Bar.LockAllTabs(BARTAB_NONE);
             build.m.RemoveTipArrowSprites();
             build.Next();
         }
         else if (Ready())
         {
             build.ArrowAtButton(BARMENURES_CMD_BUYMATERIALS);
             build.Remind("TutClickMaterialsButton");
         }
         return true;
     }},
    {10,
     [](const TipScript& build) -> bool
     {
         if (Ready() && build.Say("TutConstructHouse10", 0, true))
             build.Next();
         return true;
     }},
    {11,
     [](const TipScript& build) -> bool
     {
         if (!g_Player.IsGettingMaterials())
         {
             build.Acts("materials delivered");
             g_Person.EndTalking();
             build.Next();
         }
         return true;
     }},
    {12,
     [](const TipScript& build) -> bool
     {
         g_Bar.TutorialInertFirstMaterials();
         if (Ready() && build.Say("TutConstructHouse12", 0, true))
         {
             g_MapMgr.ClearIgnoreMouseEvents();
             g_MapMgr.SetNoSelectOnAllPlots();
             build.ArrowsAtPlayersLots(true);
             build.Next();
         }
         return true;
     }},
    {13,
     [](const TipScript& build) -> bool
     {
         if (g_MapMgr.GetSelectedPlot())
         {
             build.Finish("a plot selected");
             g_MapMgr.SetIgnoreMouseEvents();
             g_MapMgr.SetNoSelectOnAllPlots();
             g_Bar.TutorialLotInertConstructHouse();
             build.Next();
         }
         else if (Ready())
         {
             build.ArrowsAtPlayersLots(true);
             build.Remind("TutConstructHouseClickLot");
         }
         return true;
     }},
    {14,
     [](const TipScript& build) -> bool
     {
         g_Bar.TutorialLotInertConstructHouse();
         return build.ConstructButton("TutConstructHouse14", &CBar::TutorialLotLiveConstructHouse);
     }},
    {16, [](const TipScript& build) -> bool { return build.ModelButton("TutConstructHouse16"); }},
    {17, [](const TipScript& build) -> bool { return build.ConstructionStarted(); }},
    {18,
     [](const TipScript& build) -> bool
     { return build.JobUnderWay("TutConstructHouse18", false, JOBTYPE_CONSTRUCT); }},
    {19, [](const TipScript& build) -> bool { return build.HouseBuilt(); }},
    {20,
     [](const TipScript& build) -> bool
     {
         // The next phase runs in the same frame.
         g_Bar.TutorialDisableHouseMenu();
         build.Next();
         return false;
     }},
};

bool CTipMgr::UpdateLevel3Construct()
{
    bool bResult = false;
    if (RunPhase({*this, "construct", LEVELTIP_TUT_CONSTRUCT}, kLevel3ConstructBuild, bResult))
        return bResult;
    return false;
}
