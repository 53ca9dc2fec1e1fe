// The tutorial manager's frame: the rules valid everywhere (common), on
// career and bonus levels (general) and the mode's layer.
#include <cstdio>

#include "game/core/LivePlay.h"
#include "game/bar/Bar.h"
#include "game/bar/BarCommands.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/presentation/Weather.h"
#include "game/talk/TalkTruth.h"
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
    // The talking test is needed besides the time, because the silent time runs on while the mayor
    // speaks. The limit is exclusive: Quiet(2200) first holds at 2201 ms.
    return !g_Person.IsTalking() && g_Person.GetSilentTime() > nMs;
}

int PlayerHouses(int nState)
{
    // Only plots of the house type count, so a lot or another kind of building in the same state
    // leaves the result unchanged.
    return g_MapMgr.GetNumPlotsEx(nState, OWNER_PLAYER, HOUSETYPE_HOUSE);
}

int Damaged()
{
    // A house under repair still counts as damaged. The rent timer in UpdateGeneral therefore
    // stays at 0 until the repair is done, not just until it is ordered.
    return PlayerHouses(PLOTSTATE_DAMAGED) + PlayerHouses(PLOTSTATE_REPAIRING);
}

int Troubled()
{
    // The sum matters as well as its sign: GoalsMetButTrouble picks the plural line when it is
    // above 1.
    return PlayerHouses(PLOTSTATE_SMOKING) + PlayerHouses(PLOTSTATE_ROWDY) +
           PlayerHouses(PLOTSTATE_EMERGENCY);
}

bool IsWorkerMenu()
{
    switch (g_Bar.GetCurMenuType())
    {
    case BARMENU_WORKERS:
    case BARMENU_MATERIALS:
    case BARMENU_CONSTRUCTHOUSE:
    case BARMENU_CONSTRUCTBUILDING:
    case BARMENU_HOUSE:
    case BARMENU_FARMERS: return true;
    default: return false;
    }
}

// The career earnings milestones of "Earnings_%i".
const long long kEarningsMilestones[] = {500000LL,     1000000LL,     2000000LL,     5000000LL,
                                         10000000LL,   25000000LL,    50000000LL,    100000000LL,
                                         1000000000LL, 10000000000LL, 900000000000LL};
// Earnings_<n> is said past milestone n and before milestone n + 1.
static_assert(sizeof(kEarningsMilestones) / sizeof(kEarningsMilestones[0]) ==
                  TIP_EARNINGS_TOPICS + 1,
              "one milestone more than earnings topics");

} // namespace

// Leaving play drops both shortfalls here, before Update_Internal returns early, so
// PurchaseRefused cannot explain an old bid once play goes on.
bool CTipMgr::Update()
{
    // A refusal waits for its explanation while the level is played.
    if (g_nPlaySubState != PLAYSUB_PLAY)
        g_nOfferLessRefusedShort = g_nLowBallRefusedShort = 0;
    return Update_Internal();
}

bool CTipMgr::Update_Internal()
{
    if (g_nPlaySubState != PLAYSUB_PLAY)
        return false;
    // A common rule that acts takes the whole frame, so the mode's layer runs only when every
    // common rule has passed.
    if (UpdateCommon())
        return true;
    // Other tracks get the common rules alone.
    switch (g_Level.Chosen.nTrack)
    {
    case 2: return UpdateCareer();
    case 5: return UpdateEndless();
    case 7: return UpdateBonus();
    default: return false;
    }
}

bool CTipMgr::UpdateCareer()
{
    // The level's own rules come last and get the frame only when no general rule acted. The
    // result is true either way, so on career levels it does not tell whether anything was said.
    if (UpdateGeneral())
        return true;
    UpdateLevel(m_nLevel);
    return true;
}

bool CTipMgr::UpdateBonus()
{
    // Bonus levels have no layer of their own after the general rules, so here the result does
    // tell whether one of them acted.
    return UpdateGeneral();
}

// The truth of the line is tested first, so StartTalking is not called for a false one. Callers
// raise their tip counter only on true. After a false the counter stands, and the rule tries again
// on a later frame.
bool CTipMgr::Say(const char* pLayer, const char* pRule, const char* pTopic, DWORD dwDelay,
                  bool bHold)
{
    // A line whose condition is false waits, as a refused one does.
    if (!TalkTruth_Holds(pTopic) || !g_Person.StartTalking(pTopic, dwDelay, bHold))
        return false;
    // Traced only once the line has started, so a rule that is refused frame after frame does not
    // fill the log.
    Trace("%s %s: say %s", pLayer, pRule, pTopic);
    return true;
}

// The same contract as Say, but spoken through g_Worker and never held. Quiet asks only about the
// mayor, so it tells nothing about whether the foreman is speaking.
bool CTipMgr::ForemanSay(const char* pLayer, const char* pRule, const char* pTopic, DWORD dwDelay)
{
    if (!TalkTruth_Holds(pTopic) || !g_Worker.StartTalking(pTopic, dwDelay, false))
        return false;
    Trace("%s %s: foreman says %s", pLayer, pRule, pTopic);
    return true;
}

// The rules valid everywhere, in order; the first that acts ends the frame.
struct CommonRules
{
    // The rules are const methods, yet they change the manager's counters and arrows through this
    // reference. The struct keeps no state of its own between frames.
    CTipMgr& m;
    static constexpr const char* L = "common";

    // Rules 1 and 2: the foreman's help on the worker menus.
    bool WorkerMenuHelp() const
    {
        if (g_LevelMgr.IsTutorialLevel(-1) || !Quiet(3500) || !IsWorkerMenu() ||
            g_MapMgr.GetNumTotalJobs() != 0)
            return false;
        // The counter selects the line: 0 allows rule 1 after two minutes of level time, 1 allows
        // rule 2 after four, and from 2 on neither matches. Rule 2 also needs a foreman who has
        // started at most one talk.
        const int nTip = m.GetUserTip(USERTIP_FOREMANHELP);
        if ((nTip == 0 && g_LevelInPlay.dwLevelTime > 120000 &&
             m.ForemanSay(L, "rule 1", "Worker_GeneralButtonHelp", 1000)) ||
            (nTip == 1 && g_LevelInPlay.dwLevelTime > 240000 &&
             g_Worker.GetNumTalksStarted() <= 1 &&
             m.ForemanSay(L, "rule 2", "Worker_GeneralButtonHelp2", 1000)))
        {
            // One increment serves both rules, taking the counter from 0 to 1 after the first line
            // and from 1 to 2 after the second.
            m.IncUserTip(USERTIP_FOREMANHELP);
            return true;
        }
        return false;
    }

    // Rule 3: selling when money and materials run low.
    bool SellWhenLow() const
    {
        // Say stands last in the condition because it starts the speech. A test placed after it
        // could fail with the line already running and the tip not counted, and the line would be
        // said again. The other rules keep the same order.
        if (m.GetUserTip(USERTIP_TRYSELLING) == 0 && Quiet(2200) &&
            PlayerHouses(PLOTSTATE_NORMAL) > 0 && g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0 &&
            g_Player.GetMaterials() <= kTipSellMaterials && g_Player.GetMoney() <= kTipSellMoney &&
            m.Say(L, "rule 3", "TrySelling", 500, false))
        {
            m.IncUserTip(USERTIP_TRYSELLING);
            return true;
        }
        return false;
    }

    // Rules 4, 4a, 5 and 6: all goals met but houses need the player.
    bool GoalsMetButTrouble() const
    {
        // The two counts split the cases so that at most one of rules 4, 5 and 6 fits: 2 damaged
        // and 0 troubled is rule 4, 0 and 1 is rule 5 with the singular line, 1 and 1 is rule 6.
        const int nDamaged = Damaged();
        const int nTroubled = Troubled();
        if (m.GetLevelTip(LEVELTIP_GOALMETDAMAGE) == 0 && Quiet(2200) &&
            g_GoalMgr.AreAllGoalsMet() && nDamaged > 0 && nTroubled == 0 &&
            m.Say(L, "rule 4", "GoalMetWithDamage", 1000, true))
        {
            // Arrows go to damaged plots only. Houses already under repair count in nDamaged but
            // get none.
            m.AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, OWNER_PLAYER, false, false, 0);
            // The step from 0 to 1 closes rule 4 and opens rule 4a.
            m.IncLevelTip(LEVELTIP_GOALMETDAMAGE);
            // The last click has to be forgotten here, or a repair ordered before the line was
            // said would set off rule 4a on the next frame.
            g_Bar.ClearLastMenuCommandClicked();
            return true;
        }
        // This step does not end the frame: after the cleanup, rules 5 and 6 are still tried.
        if (m.GetLevelTip(LEVELTIP_GOALMETDAMAGE) == 1 &&
            g_Bar.GetLastMenuCommandClicked() == BARMENUHOUSE_CMD_REPAIR)
        {
            m.Trace("%s rule 4a: repair clicked, arrows out, mayor silenced", L);
            m.RemoveTipArrowSprites();
            // Rule 4 starts its line held, so the repair click has to end it here.
            g_Person.StopTalking();
            // From 1 to 2, which shuts both rule 4 and rule 4a.
            m.IncLevelTip(LEVELTIP_GOALMETDAMAGE);
        }
        if (m.GetLevelTip(LEVELTIP_GOALMETSERVICES) == 0 && Quiet(2200) &&
            g_GoalMgr.AreAllGoalsMet() && nDamaged == 0 && nTroubled > 0 &&
            m.Say(L, "rule 5", nTroubled > 1 ? "GoalMetWithServices" : "GoalMetWithService", 1000,
                  true))
        {
            // The arrow call takes a single state, so it is made once for each state that Troubled
            // counts.
            for (int nState : {PLOTSTATE_SMOKING, PLOTSTATE_ROWDY, PLOTSTATE_EMERGENCY})
                m.AddTipArrowsToPlots_StateOwner(nState, OWNER_PLAYER, false, true, 0);
            m.IncLevelTip(LEVELTIP_GOALMETSERVICES);
            g_Bar.ClearLastMenuCommandClicked();
            return true;
        }
        // Rule 6 has a level counter of its own and can still speak after rule 4 or 5 did, should
        // the town later have both kinds of trouble.
        if (m.GetLevelTip(LEVELTIP_GOALMETDAMAGESERVICES) == 0 && Quiet(2200) &&
            g_GoalMgr.AreAllGoalsMet() && nDamaged > 0 && nTroubled > 0 &&
            m.Say(L, "rule 6", "GoalMetWithDamageAndServices", 1000, true))
        {
            for (int nState :
                 {PLOTSTATE_DAMAGED, PLOTSTATE_SMOKING, PLOTSTATE_ROWDY, PLOTSTATE_EMERGENCY})
                m.AddTipArrowsToPlots_StateOwner(nState, OWNER_PLAYER, false, true, 0);
            m.IncLevelTip(LEVELTIP_GOALMETDAMAGESERVICES);
            g_Bar.ClearLastMenuCommandClicked();
            return true;
        }
        return false;
    }

    // Rule 7: an offer left waiting.
    bool OfferWaiting() const
    {
        if (m.GetGameTip(GAMETIP_OFFERWAITING) != 0 || m.m_bTutorialActive || !Quiet(2200))
            return false;
        // The tests below apply only to the one plot drawn here. If it is too fresh or is the
        // selected one, another offer that would qualify waits for a later frame's draw.
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_OFFERTOBUY, OWNER_PLAYER);
        // The selected plot is left out because the player already has it open; the reminder is
        // for offers left unattended for over 15 seconds.
        if (p && p->GetStateTime() > 15000 && p != g_MapMgr.GetSelectedPlot() &&
            m.Say(L, "rule 7", "CellPhoneClickReminder", 0, false))
        {
            m.IncGameTip(GAMETIP_OFFERWAITING);
            return true;
        }
        return false;
    }

    // Rule 8: the first mail card.
    bool FirstMail() const
    {
        if (m.GetUserTip(USERTIP_FIRSTMAIL) != 0)
            return false;
        // A community chest plot is looked for only when no chance plot exists. Either one uses up
        // the same tip.
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_CHANCE, OWNER_PLAYER);
        if (!p)
            p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_COMMUNITYCHEST, OWNER_PLAYER);
        if (p && Quiet(2200) &&
            m.Say(L, "rule 8",
                  g_Level.Chosen.nMode == LEVELMODE_ENDLESS ? "FirstMailEndless" : "FirstMail", 500,
                  false))
        {
            m.IncUserTip(USERTIP_FIRSTMAIL);
            m.AddTipArrowAtPlot(p, true, 500);
            return true;
        }
        return false;
    }

    // Rules 9, 10 and 11: only the speech has to start.
    bool FirstInspectionOrSickness() const
    {
        if (m.GetUserTip(USERTIP_FIRSTINSPECTION) == 0 && g_GameStats.GetNumInspections() > 0 &&
            m.Say(L, "rule 9", "FirstInspection", 500, false))
        {
            m.IncUserTip(USERTIP_FIRSTINSPECTION);
            return true;
        }
        // Each row holds a pointer to the member function that counts the sick, so one loop serves
        // workers and farmers. The order of the rows is the order of priority.
        static const struct
        {
            int nTip;
            int nTab;
            int (CPlayer::*pfnSick)() const;
            const char* pRule;
            const char* pTopic;
        } kSick[] = {{USERTIP_HEALWORKER, BARTAB_WORKERS, &CPlayer::GetNumSickWorkers, "rule 10",
                      "HealWorker"},
                     {USERTIP_HEALFARMER, BARTAB_FARMERS, &CPlayer::GetNumSickFarmers, "rule 11",
                      "HealFarmer"}};
        // At most one row speaks in a frame. If both groups have sick members, the workers come
        // first and the farmers' line stays pending with its own counter at 0.
        for (const auto& r : kSick)
        {
            if (m.GetUserTip(r.nTip) == 0 && (g_Player.*r.pfnSick)() > 0 &&
                m.Say(L, r.pRule, r.pTopic, 500, false))
            {
                m.AddTipArrowToTab(r.nTab, 2, true, 0);
                m.IncUserTip(r.nTip);
                return true;
            }
        }
        return false;
    }

    // Rule 12: the silent time counts while talking too.
    bool MultiTask() const
    {
        // Exactly one running job is asked for: with none there is nothing to add to, and with two
        // the player is already doing it. The rule starts at level 4.
        if (m.GetUserTip(USERTIP_MULTITASK) == 0 && g_Level.Chosen.nLevel > 3 &&
            g_Person.GetSilentTime() > 10000 && !m.m_bTutorialActive &&
            g_MapMgr.GetNumTotalJobs() == 1 && m.Say(L, "rule 12", "HowToMultiTask", 500, false))
        {
            m.IncUserTip(USERTIP_MULTITASK);
            return true;
        }
        return false;
    }

    // Rule 13: the offer-less buttons, pointed at only where the owner
    // would take the bid now.
    bool OfferLessButtons() const
    {
        if (m.GetUserTip(USERTIP_OFFERLESSBUTTONS) != 0 || !Quiet(2200) || m.m_bTutorialActive ||
            g_Level.Chosen.IsTutorial())
            return false;
        // Without a selected plot there are no buttons to point at, so the rule waits. The plot
        // must also be privately owned, for sale and within the player's money at the offer-less
        // price.
        CMapPlot* p = g_MapMgr.GetSelectedPlot();
        if (p && p->IsForSale() && p->GetOwner() == OWNER_PRIVATE &&
            g_Player.GetMoney() >= p->GetHouse()->GetOfferLessPrice() &&
            m.Say(L, "rule 13", "OfferLessButton", 500, false))
        {
            // Lots and houses have different menus, so the same purchase has a different command
            // on each.
            const bool bLot = p->GetHouseType() == HOUSETYPE_LOT;
            // A shortfall of 0 means the bid would be taken now. The two arrows are decided apart:
            // with 0 short for the offer-less bid and 2 for the low-ball, only the first button
            // gets one.
            if (p->GetOfferLessPointsShort() == 0)
                m.AddTipArrowToButton(bLot ? BARMENUPLOT_CMD_BUYOFFERLESS
                                           : BARMENUHOUSE_CMD_BUYOFFERLESS,
                                      2, true, 0);
            if (p->GetLowBallPointsShort() == 0 && p->CanPlayerBuyPlot_LowBall())
                m.AddTipArrowToButton(
                    bLot ? BARMENUPLOT_CMD_BUYLOWBALL : BARMENUHOUSE_CMD_BUYLOWBALL, 2, true, 0);
            // The tip is used up once the line has started, even if neither button got an arrow.
            m.IncUserTip(USERTIP_OFFERLESSBUTTONS);
            return true;
        }
        return false;
    }

    // Rules 14 and 15: a bid the owner refused, explained every time with
    // what it lacked: the mayor's line gives way to it.
    bool PurchaseRefused() const
    {
        // The table holds the addresses of the two shortfalls because the loop must clear them as
        // well as read them.
        static const struct
        {
            int* pShort;
            const char* pRule;
            const char* pFormat;
        } kRefusals[] = {{&g_nOfferLessRefusedShort, "rule 14", "WhyOfferLessFailed%i"},
                         {&g_nLowBallRefusedShort, "rule 15", "WhyLowBallFailed%i"}};
        for (const auto& r : kRefusals)
        {
            // Zero means that no refusal is waiting.
            if (*r.pShort <= 0)
                continue;
            // Cutting the mayor off takes this frame. The shortfall is kept, so the explanation
            // itself is tried on a later frame when he has stopped.
            if (g_Person.IsTalking())
            {
                g_Person.EndTalking();
                return true;
            }
            // Tried once: a line missing would silence every other one.
            char szTopic[40];
            // The shortfall is part of the topic's name, so the text must be built before the
            // value is cleared: 3 short gives WhyOfferLessFailed3.
            std::snprintf(szTopic, sizeof(szTopic), r.pFormat, *r.pShort);
            *r.pShort = 0;
            // If the line does not start, the loop goes on, and a waiting low-ball refusal can
            // still be explained in the same frame.
            if (m.Say(L, r.pRule, szTopic, 1750, false))
                return true;
        }
        return false;
    }

    // Rule 16: the first repaint.
    bool FirstRepaint() const
    {
        if (m.GetUserTip(USERTIP_FIRSTREPAINT) != 0)
            return false;
        // A paint job whose house has paint colour 0 does not set off the line; the tip stays open
        // for a later job.
        CMapPlot* p = g_MapMgr.GetPlotWithJobType(JOBTYPE_PAINT);
        if (p && p->GetHouse()->GetPaintColor() != 0 && Quiet(2200) &&
            m.Say(L, "rule 16", "FirstRepaint", 1000, false))
        {
            m.IncUserTip(USERTIP_FIRSTREPAINT);
            return true;
        }
        return false;
    }

    // Rules 17 and 18: the dirty park, then its menu (which ends the frame
    // whether or not the line starts).
    bool DirtyPark() const
    {
        // The counter goes through two stages: 0 to 1 when the dirty park is pointed out, then 1
        // to 2 when its menu has been explained.
        if (FirstPlotInState(USERTIP_DIRTYPARK, PLOTSTATE_PARKDIRTY, "rule 17", "FirstDirtyPark"))
            return true;
        if (m.GetUserTip(USERTIP_DIRTYPARK) != 1 || g_Bar.GetCurMenuType() != BARMENU_PARK)
            return false;
        if (m.Say(L, "rule 18", "LandmarkMaintenance", 500, false))
        {
            m.AddTipArrowToButton(BARMENUPARK_CMD_CLEAN, 2, true, 500);
            m.IncUserTip(USERTIP_DIRTYPARK);
        }
        // While the park menu is open and the line has not started, this holds back the rules
        // listed after it and the mode's layer, frame after frame.
        return true;
    }

    // Rule 19: the first help wanted.
    bool FirstHelpWanted() const
    {
        return FirstPlotInState(USERTIP_FIRSTHELPWANTED, PLOTSTATE_HELPWANTED, "rule 19",
                                "FirstHelpWanted");
    }

    // Rule 20: the first rain.
    bool FirstRain() const
    {
        if (m.GetUserTip(USERTIP_FIRSTRAIN) == 0 && Play_IsRainLevel() && Effects_ExistRain() &&
            g_LevelInPlay.dwLevelTime > 15000 && Quiet(2200) &&
            m.Say(L, "rule 20", "FirstRain", 500, false))
        {
            m.IncUserTip(USERTIP_FIRSTRAIN);
            return true;
        }
        return false;
    }

    // Rules 21 and 22: the first rowdy neighbours and medical emergency.
    bool FirstTrouble() const
    {
        // The second call is made only when the first did not speak, so rowdy neighbours go before
        // an emergency and each keeps its own tip.
        return FirstPlotInState(USERTIP_FIRSTROWDY, PLOTSTATE_ROWDY, "rule 21",
                                "FirstRowdyNeighbors") ||
               FirstPlotInState(USERTIP_FIRSTEMERGENCY, PLOTSTATE_EMERGENCY, "rule 22",
                                "FirstMedicalEmergency");
    }

    // The first time one of the player's plots is in a state: the line and
    // an arrow at the plot.
    bool FirstPlotInState(int nTip, int nState, const char* pRule, const char* pTopic) const
    {
        if (m.GetUserTip(nTip) != 0)
            return false;
        // The plot is drawn once and kept, so the arrow lands on the same plot that let the line
        // start.
        CMapPlot* p = g_MapMgr.GetRandomPlotEx(nState, OWNER_PLAYER);
        if (p && Quiet(2200) && m.Say(L, pRule, pTopic, 1000, false))
        {
            m.AddTipArrowAtPlot(p, true, 1000);
            m.IncUserTip(nTip);
            return true;
        }
        return false;
    }
};

bool CTipMgr::UpdateCommon()
{
    // A refused bid is explained before anything else is said.
    static bool (CommonRules::*const kRules[])() const = {
        &CommonRules::PurchaseRefused,
        &CommonRules::WorkerMenuHelp,
        &CommonRules::SellWhenLow,
        &CommonRules::GoalsMetButTrouble,
        &CommonRules::OfferWaiting,
        &CommonRules::FirstMail,
        &CommonRules::FirstInspectionOrSickness,
        &CommonRules::MultiTask,
        &CommonRules::OfferLessButtons,
        &CommonRules::FirstRepaint,
        &CommonRules::DirtyPark,
        &CommonRules::FirstHelpWanted,
        &CommonRules::FirstRain,
        &CommonRules::FirstTrouble,
    };
    const CommonRules rules{*this};
    for (auto pfn : kRules)
    {
        // A rule that returns true stops the later rules and the mode's layer for this frame, so a
        // new one must return false whenever it leaves the frame to others.
        if ((rules.*pfn)())
            return true;
    }
    return false;
}

bool CTipMgr::UpdateGeneral()
{
    const char* const L = "general";
    const bool bTutorialLevel = g_LevelMgr.IsTutorialLevel(-1);
    // Rule 1: the second intro, once for the player: a later level takes it
    // as said.
    if (!IsLevelTipSet(LEVELTIP_INTRO2) && GetUserTip(USERTIP_INTRO2) != 0)
        SetLevelTip(LEVELTIP_INTRO2, 1);
    if (!IsLevelTipSet(LEVELTIP_INTRO2) && Quiet(2200) && Say(L, "rule 1", "Intro2", 1500, true))
    {
        // Both counters are needed: the level tip closes the rule for this level, and the user tip
        // lets later levels mark it as said at their start.
        SetLevelTip(LEVELTIP_INTRO2, 1);
        IncUserTip(USERTIP_INTRO2);
        return true;
    }
    // Read once for rules 2 and 7. It has to be 64 bits wide, since the upper milestones do not
    // fit in 32.
    const long long llEarnings = g_LevelStats.GetTotalCareerEarnings();
    // Rule 2: the first career earnings.
    if (GetUserTip(USERTIP_FIRSTEARNINGS) == 0 && Quiet(2200) && g_Person.GetSilentTime() > 5000 &&
        !g_Level.Chosen.IsTutorial() && llEarnings > 5000 &&
        Say(L, "rule 2", "FirstCareerEarnings", 0, false))
    {
        AddTipArrowSprite(319, 38, 8, true, 500);
        IncUserTip(USERTIP_FIRSTEARNINGS);
        return true;
    }
    // Rule 3: the deadline approaches. A line held until the player clicks
    // it gives way, or a player who leaves it up meets the end unwarned.
    if (GetLevelTip(LEVELTIP_DEADLINE) == 0 && g_LevelInPlay.dwLevelTimer < kTipDeadlineWarningMs &&
        !bTutorialLevel)
    {
        if (g_Person.IsNoStopTalking())
            g_Person.EndTalking();
        // The level tip is set only when the warning starts. Until then this block runs again each
        // frame and also ends any held line it finds.
        if (Quiet(2200) && Say(L, "rule 3", "DeadlineApproaching", 0, false))
        {
            SetLevelTip(LEVELTIP_DEADLINE, 1);
            return true;
        }
    }
    // Rule 4: the rent goal alone left for a while (level tip 81 in ms).
    if (GetLevelTip(LEVELTIP_RENTONLY) == 0 && !bTutorialLevel && Quiet(2200))
    {
        // The time adds up only in frames where the mayor is quiet. His talking pauses it, while a
        // damaged house or another open goal puts it back to 0. At 16 ms a frame it passes 3500 in
        // the 219th frame, at 3504.
        if (Damaged() == 0 && g_GoalMgr.ExistGoal(GOALTYPE_RENT) &&
            g_GoalMgr.AreAllGoalsMetExceptRent())
            m_aLevelTips[LEVELTIP_RENTONLY_MS] += (int32_t)g_dwDeltaTime;
        else
            m_aLevelTips[LEVELTIP_RENTONLY_MS] = 0;
        if (GetLevelTip(LEVELTIP_RENTONLY_MS) > 3500 &&
            Say(L, "rule 4", "GoalMetExceptRent", 0, false))
        {
            // Rule 5 needs this counter above 0, so the advice on raising the rent can only follow
            // this line within the same level.
            IncLevelTip(LEVELTIP_RENTONLY);
            return true;
        }
    }
    // Rule 5: raising the rent.
    if (GetUserTip(USERTIP_RAISERENT) == 0 && Quiet(2200) && GetLevelTip(LEVELTIP_RENTONLY) > 0 &&
        g_Level.Chosen.nTrack == LEVELTRACK_CAREER &&
        g_MapMgr.GetNumWorkersOnJobs(OWNER_PLAYER) == 0 &&
        Say(L, "rule 5", "HowToIncreaseRent", 0, false))
    {
        IncUserTip(USERTIP_RAISERENT);
        return true;
    }
    // Rule 6: the goals, pointing at the money tab, when time runs short.
    if (GetLevelTip(LEVELTIP_GOALREMINDER) == 0 && !bTutorialLevel &&
        g_Level.Chosen.nTrack == LEVELTRACK_CAREER && g_Level.Chosen.nLevel <= 10 &&
        g_Bar.GetCurrentTabType() != BARTAB_MONEY && GetLevelTimePercentRemaining() <= 50 &&
        (g_GoalMgr.GetNumGoalsRemaining() > 1 || g_GoalMgr.GetNumGoalsMet() == 0) &&
        Say(L, "rule 6", "GoalReminder", 0, false))
    {
        // The rule gets here only with more than one goal left or none met. With two of three
        // goals met there is no reminder, but a single unmet goal does bring one.
        AddTipArrowToTab(BARTAB_MONEY, 2, true, 0);
        IncLevelTip(LEVELTIP_GOALREMINDER);
        return true;
    }
    // Rule 7: the next earnings milestone; overtaken ones are skipped one a frame.
    const int n = GetUserTip(USERTIP_EARNINGSMILESTONE);
    // The upper bound keeps n + 1 inside the table: the assertion above gives one milestone more
    // than topics, so the last topic still has a milestone after it.
    if (n >= 0 && n < TIP_EARNINGS_TOPICS && Quiet(2200) && g_Person.GetSilentTime() > 5000 &&
        !g_Level.Chosen.IsTutorial() && llEarnings > kEarningsMilestones[n])
    {
        // With 3,000,000 earned and n at 0, this skips milestones 0 and 1 in two frames, then says
        // Earnings_2, as 3,000,000 lies between 2,000,000 and 5,000,000. Without the skip,
        // outdated lines would be said one after another.
        if (llEarnings >= kEarningsMilestones[n + 1])
        {
            Trace("%s rule 7: milestone %d overtaken", L, n);
            IncUserTip(USERTIP_EARNINGSMILESTONE);
            // Nothing was said, so the frame is left free and on career levels UpdateLevel still
            // runs.
            return false;
        }
        char szTopic[24];
        std::snprintf(szTopic, sizeof(szTopic), "Earnings_%i", n);
        if (Say(L, "rule 7", szTopic, 0, false))
        {
            IncUserTip(USERTIP_EARNINGSMILESTONE);
            return true;
        }
    }
    return false;
}
