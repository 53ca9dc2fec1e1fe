// The tutorial manager's frame: the rules valid everywhere (common), on
// career and bonus levels (general) and the mode's layer.
#include <cstdio>

#include "game/core/PlayIds.h"
#include "game/bar/Bar.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/presentation/Weather.h"
#include "game/talk/TipMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"

namespace
{

// The mayor is silent and has been for more than n ms.
bool Quiet(int nMs)
{
    return !g_Person.IsTalking() && g_Person.GetSilentTime() > nMs;
}

bool IsCareerTutorialLevel()
{
    return g_nTrack == 2 && g_nLevel >= 1 && g_nLevel <= 3;
}

int PlayerHouses(int nState)
{
    return g_MapMgr.GetNumPlotsEx(nState, OWNER_PLAYER, HOUSETYPE_HOUSE);
}

int Damaged()
{
    return PlayerHouses(PLOTSTATE_DAMAGED) + PlayerHouses(PLOTSTATE_REPAIRING);
}

int Troubled()
{
    return PlayerHouses(PLOTSTATE_SMOKING) + PlayerHouses(PLOTSTATE_ROWDY) +
           PlayerHouses(PLOTSTATE_EMERGENCY);
}

bool IsWorkerMenu()
{
    switch (g_Bar.GetCurMenuType())
    {
    case 2:
    case 3:
    case 10:
    case 12:
    case 13:
    case 35: return true;
    default: return false;
    }
}

// The career earnings milestones of "Earnings_%i".
const long long kEarningsMilestones[] = {500000LL,     1000000LL,     2000000LL,     5000000LL,
                                         10000000LL,   25000000LL,    50000000LL,    100000000LL,
                                         1000000000LL, 10000000000LL, 900000000000LL};

} // namespace

bool CTipMgr::Update()
{
    const bool bActed = Update_Internal();
    g_bDoOfferLessSorryTip = false;
    g_bDoLowBallSorryTip = false;
    return bActed;
}

bool CTipMgr::Update_Internal()
{
    if (g_nPlaySubState != PLAYSUBSTATE_PLAYING)
        return false;
    if (UpdateCommon())
        return true;
    switch (g_nTrack)
    {
    case 2: return UpdateCareer();
    case 5: return UpdateEndless();
    case 7: return UpdateBonus();
    default: return false;
    }
}

bool CTipMgr::UpdateCareer()
{
    if (UpdateGeneral())
        return true;
    UpdateLevel(m_nLevel);
    return true;
}

bool CTipMgr::UpdateBonus()
{
    return UpdateGeneral();
}

bool CTipMgr::Say(const char* pLayer, const char* pRule, const char* pTopic, DWORD dwDelay,
                  bool bHold)
{
    if (!g_Person.StartTalking(pTopic, dwDelay, bHold))
        return false;
    Trace("%s %s: say %s", pLayer, pRule, pTopic);
    return true;
}

bool CTipMgr::ForemanSay(const char* pLayer, const char* pRule, const char* pTopic, DWORD dwDelay)
{
    if (!g_Worker.StartTalking(pTopic, dwDelay, false))
        return false;
    Trace("%s %s: foreman says %s", pLayer, pRule, pTopic);
    return true;
}

bool CTipMgr::UpdateCommon()
{
    const char* const L = "common";
    const bool bTutorialLevel = g_LevelMgr.IsTutorialLevel(-1);
    // Rules 1 and 2: the foreman's help on the worker menus.
    if (GetUserTip(9) == 0 && Quiet(3500) && IsWorkerMenu() && g_MapMgr.GetNumTotalJobs() == 0 &&
        g_LevelInPlay.dwLevelTime > 120000 && !bTutorialLevel &&
        ForemanSay(L, "rule 1", "Worker_GeneralButtonHelp", 1000))
    {
        IncUserTip(9);
        return true;
    }
    if (GetUserTip(9) == 1 && Quiet(3500) && IsWorkerMenu() && g_MapMgr.GetNumTotalJobs() == 0 &&
        g_LevelInPlay.dwLevelTime > 240000 && g_Worker.GetNumTalksStarted() <= 1 &&
        !bTutorialLevel && ForemanSay(L, "rule 2", "Worker_GeneralButtonHelp2", 1000))
    {
        IncUserTip(9);
        return true;
    }
    // Rule 3: selling when money and materials run low.
    if (GetUserTip(18) == 0 && Quiet(2200) && PlayerHouses(PLOTSTATE_NORMAL) > 0 &&
        g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0 && g_Player.GetMaterials() <= 149 &&
        g_Player.GetMoney() <= 9999 && Say(L, "rule 3", "TrySelling", 500, false))
    {
        IncUserTip(18);
        return true;
    }
    // Rules 4, 4a, 5 and 6: all goals met but houses need the player.
    const int nDamaged = Damaged();
    const int nTroubled = Troubled();
    if (GetLevelTip(3) == 0 && Quiet(2200) && g_GoalMgr.AreAllGoalsMet() && nDamaged > 0 &&
        nTroubled == 0 && Say(L, "rule 4", "GoalMetWithDamage", 1000, true))
    {
        AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, OWNER_PLAYER, false, false, 0);
        IncLevelTip(3);
        g_Bar.ClearLastMenuCommandClicked();
        return true;
    }
    if (GetLevelTip(3) == 1 && g_Bar.GetLastMenuCommandClicked() == 3028)
    {
        Trace("%s rule 4a: repair clicked, arrows out, mayor silenced", L);
        RemoveTipArrowSprites();
        g_Person.StopTalking();
        IncLevelTip(3);
    }
    if (GetLevelTip(59) == 0 && Quiet(2200) && g_GoalMgr.AreAllGoalsMet() && nDamaged == 0 &&
        nTroubled > 0 &&
        Say(L, "rule 5", nTroubled > 1 ? "GoalMetWithServices" : "GoalMetWithService", 1000, true))
    {
        for (int nState : {PLOTSTATE_SMOKING, PLOTSTATE_ROWDY, PLOTSTATE_EMERGENCY})
            AddTipArrowsToPlots_StateOwner(nState, OWNER_PLAYER, false, true, 0);
        IncLevelTip(59);
        g_Bar.ClearLastMenuCommandClicked();
        return true;
    }
    if (GetLevelTip(60) == 0 && Quiet(2200) && g_GoalMgr.AreAllGoalsMet() && nDamaged > 0 &&
        nTroubled > 0 && Say(L, "rule 6", "GoalMetWithDamageAndServices", 1000, true))
    {
        for (int nState :
             {PLOTSTATE_DAMAGED, PLOTSTATE_SMOKING, PLOTSTATE_ROWDY, PLOTSTATE_EMERGENCY})
            AddTipArrowsToPlots_StateOwner(nState, OWNER_PLAYER, false, true, 0);
        IncLevelTip(60);
        g_Bar.ClearLastMenuCommandClicked();
        return true;
    }
    // Rule 7: an offer left waiting.
    if (GetGameTip(2) == 0 && !m_bTutorialActive && Quiet(2200))
    {
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_OFFERTOBUY, OWNER_PLAYER);
        if (p && p->GetStateTime() > 15000 && p != g_MapMgr.GetSelectedPlot() &&
            Say(L, "rule 7", "CellPhoneClickReminder", 0, false))
        {
            IncGameTip(2);
            return true;
        }
    }
    // Rule 8: the first mail card.
    if (GetUserTip(1) == 0)
    {
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_CHANCE, OWNER_PLAYER);
        if (!p)
            p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_COMMUNITYCHEST, OWNER_PLAYER);
        if (p && Quiet(2200) &&
            Say(L, "rule 8", g_nPlayMode == 1 ? "FirstMailEndless" : "FirstMail", 500, false))
        {
            IncUserTip(1);
            AddTipArrowAtPlot(p, true, 500);
            return true;
        }
    }
    // Rules 9, 10 and 11: only the speech has to start.
    if (GetUserTip(19) == 0 && g_GameStats.GetNumInspections() > 0 &&
        Say(L, "rule 9", "FirstInspection", 500, false))
    {
        IncUserTip(19);
        return true;
    }
    if (GetUserTip(29) == 0 && g_Player.GetNumSickWorkers() > 0 &&
        Say(L, "rule 10", "HealWorker", 500, false))
    {
        AddTipArrowToTab(BARTAB_WORKERS, 2, true, 0);
        IncUserTip(29);
        return true;
    }
    if (GetUserTip(30) == 0 && g_Player.GetNumSickFarmers() > 0 &&
        Say(L, "rule 11", "HealFarmer", 500, false))
    {
        AddTipArrowToTab(BARTAB_FARMERS, 2, true, 0);
        IncUserTip(30);
        return true;
    }
    // Rule 12: the silent time counts while talking too.
    if (GetUserTip(7) == 0 && g_nLevel > 3 && g_Person.GetSilentTime() > 10000 &&
        !m_bTutorialActive && g_MapMgr.GetNumTotalJobs() == 1 &&
        Say(L, "rule 12", "HowToMultiTask", 500, false))
    {
        IncUserTip(7);
        return true;
    }
    // Rule 13: the offer-less buttons.
    if (GetUserTip(21) == 0 && Quiet(2200) && !m_bTutorialActive && !IsCareerTutorialLevel())
    {
        CMapPlot* p = g_MapMgr.GetSelectedPlot();
        if (p && p->IsForSale() && p->GetOwner() == OWNER_PRIVATE &&
            g_Player.GetMoney() >= p->GetHouse()->GetOfferLessPrice() &&
            Say(L, "rule 13", "OfferLessButton", 500, false))
        {
            const bool bLot = p->GetHouseType() == HOUSETYPE_LOT;
            AddTipArrowToButton(bLot ? 3047 : 3032, 2, true, 0);
            AddTipArrowToButton(bLot ? 3048 : 3033, 2, true, 0);
            IncUserTip(21);
            return true;
        }
    }
    // Rules 14 and 15: a purchase refused this frame.
    char szTopic[40];
    if (GetUserTip(31) <= 2 && g_bDoOfferLessSorryTip && Quiet(2200))
    {
        std::snprintf(szTopic, sizeof(szTopic), "WhyOfferLessFailed%i", GetUserTip(31));
        if (Say(L, "rule 14", szTopic, 1750, false))
        {
            IncUserTip(31);
            return true;
        }
    }
    if (GetUserTip(32) <= 2 && g_bDoLowBallSorryTip && Quiet(2200))
    {
        std::snprintf(szTopic, sizeof(szTopic), "WhyLowBallFailed%i", GetUserTip(32));
        if (Say(L, "rule 15", szTopic, 1750, false))
        {
            IncUserTip(32);
            return true;
        }
    }
    // Rule 16: the first repaint.
    if (GetUserTip(23) == 0)
    {
        CMapPlot* p = g_MapMgr.GetPlotWithJobType(JOBTYPE_PAINT);
        if (p && p->GetHouse()->GetPaintColor() != 0 && Quiet(2200) &&
            Say(L, "rule 16", "FirstRepaint", 1000, false))
        {
            IncUserTip(23);
            return true;
        }
    }
    // Rules 17 and 18: the dirty park, then its menu.
    if (GetUserTip(24) == 0)
    {
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_PARKDIRTY, OWNER_PLAYER);
        if (p && Quiet(2200) && Say(L, "rule 17", "FirstDirtyPark", 1000, false))
        {
            AddTipArrowAtPlot(p, true, 1000);
            IncUserTip(24);
            return true;
        }
    }
    if (GetUserTip(24) == 1 && g_Bar.GetCurMenuType() == BARMENU_PARK)
    {
        if (Say(L, "rule 18", "LandmarkMaintenance", 500, false))
        {
            AddTipArrowToButton(3702, 2, true, 500);
            IncUserTip(24);
        }
        return true;
    }
    // Rule 19: the first help wanted.
    if (GetUserTip(25) == 0)
    {
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_HELPWANTED, OWNER_PLAYER);
        if (p && Quiet(2200) && Say(L, "rule 19", "FirstHelpWanted", 1000, false))
        {
            AddTipArrowAtPlot(p, true, 1000);
            IncUserTip(25);
            return true;
        }
    }
    // Rule 20: the first rain.
    if (GetUserTip(26) == 0 && Play_IsRainLevel() && Effects_ExistRain() &&
        g_LevelInPlay.dwLevelTime > 15000 && Quiet(2200) &&
        Say(L, "rule 20", "FirstRain", 500, false))
    {
        IncUserTip(26);
        return true;
    }
    // Rules 21 and 22: the first rowdy neighbours and medical emergency.
    static const struct
    {
        int nTip;
        int nState;
        const char* pRule;
        const char* pTopic;
    } kFirstTrouble[] = {{27, PLOTSTATE_ROWDY, "rule 21", "FirstRowdyNeighbors"},
                         {28, PLOTSTATE_EMERGENCY, "rule 22", "FirstMedicalEmergency"}};
    for (const auto& r : kFirstTrouble)
    {
        if (GetUserTip(r.nTip) != 0)
            continue;
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(r.nState, OWNER_PLAYER);
        if (p && Quiet(2200) && Say(L, r.pRule, r.pTopic, 1000, false))
        {
            AddTipArrowAtPlot(p, true, 1000);
            IncUserTip(r.nTip);
            return true;
        }
    }
    return false;
}

bool CTipMgr::UpdateGeneral()
{
    const char* const L = "general";
    const bool bTutorialLevel = g_LevelMgr.IsTutorialLevel(-1);
    // Rule 1: the second intro.
    if (!IsLevelTipSet(2) && Quiet(2200) && Say(L, "rule 1", "Intro2", 1500, true))
    {
        SetLevelTip(2, 1);
        return true;
    }
    const long long llEarnings = g_LevelStats.GetTotalCareerEarnings();
    // Rule 2: the first career earnings.
    if (GetUserTip(8) == 0 && Quiet(2200) && g_Person.GetSilentTime() > 5000 &&
        !IsCareerTutorialLevel() && llEarnings > 5000 &&
        Say(L, "rule 2", "FirstCareerEarnings", 0, false))
    {
        AddTipArrowSprite(319, 38, 8, true, 500);
        IncUserTip(8);
        return true;
    }
    // Rule 3: the deadline approaches.
    if (GetLevelTip(24) == 0 && g_LevelInPlay.dwLevelTimer < 120000 && !bTutorialLevel &&
        Quiet(2200) && Say(L, "rule 3", "DeadlineApproaching", 0, false))
    {
        SetLevelTip(24, 1);
        return true;
    }
    // Rule 4: the rent goal alone left for a while (level tip 81 in ms).
    if (GetLevelTip(50) == 0 && !bTutorialLevel && Quiet(2200))
    {
        if (Damaged() == 0 && g_GoalMgr.ExistGoal(9) && g_GoalMgr.AreAllGoalsMetExceptRent())
            m_aLevelTips[81] += (int32_t)g_dwDeltaTime;
        else
            m_aLevelTips[81] = 0;
        if (GetLevelTip(81) > 3500 && Say(L, "rule 4", "GoalMetExceptRent", 0, false))
        {
            IncLevelTip(50);
            return true;
        }
    }
    // Rule 5: raising the rent.
    if (GetUserTip(5) == 0 && Quiet(2200) && GetLevelTip(50) > 0 && g_nTrack == 2 &&
        g_MapMgr.GetNumWorkersOnJobs(OWNER_PLAYER) == 0 &&
        Say(L, "rule 5", "HowToIncreaseRent", 0, false))
    {
        IncUserTip(5);
        return true;
    }
    // Rule 6: the goals, pointing at the money tab, when time runs short.
    if (GetLevelTip(54) == 0 && !bTutorialLevel && g_nTrack == 2 && g_nLevel <= 10 &&
        g_Bar.GetCurrentTabType() != BARTAB_MONEY && GetLevelTimePercentRemaining() <= 50 &&
        (g_GoalMgr.GetNumGoalsRemaining() > 1 || g_GoalMgr.GetNumGoalsMet() == 0) &&
        Say(L, "rule 6", "GoalReminder", 0, false))
    {
        AddTipArrowToTab(BARTAB_MONEY, 2, true, 0);
        IncLevelTip(54);
        return true;
    }
    // Rule 7: the next earnings milestone; overtaken ones are skipped one a frame.
    const int n = GetUserTip(10);
    if (n >= 0 && n <= 9 && Quiet(2200) && g_Person.GetSilentTime() > 5000 &&
        !IsCareerTutorialLevel() && llEarnings > kEarningsMilestones[n])
    {
        if (llEarnings >= kEarningsMilestones[n + 1])
        {
            Trace("%s rule 7: milestone %d overtaken", L, n);
            IncUserTip(10);
            return false;
        }
        char szTopic[24];
        std::snprintf(szTopic, sizeof(szTopic), "Earnings_%i", n);
        if (Say(L, "rule 7", szTopic, 0, false))
        {
            IncUserTip(10);
            return true;
        }
    }
    return false;
}
