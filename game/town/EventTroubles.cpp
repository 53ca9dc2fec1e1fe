// The event kinds that bring mail, trouble and harvests: mail, rowdy, smoke,
// medic, illness and harvest.
#include "game/town/EventKinds.h"

#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownRandom.h"
#include "game/town/TownServices.h"

namespace
{

// Service kinds: the retry after a failure.
const DWORD kServiceRetry = 1024;
// A player house or farm must have been idle this long to be struck.
const DWORD kServiceStateTime = 20000;

// The model the player must own for mail to come in the normal way; a forced card does without it.
const int kMailOffice = 10;

bool StrikeService(CMapPlot* pPlot, int nState)
{
    // A null plot means the search found no house to strike. The false goes back to EndAttempt as
    // a failed attempt, which leads to the short retry.
    if (!pPlot)
        return false;
    Event_PlotStruck(pPlot, nState, BARMENU_RESPOND);
    return true;
}

bool OwnsModel(int nModel)
{
    return g_MapMgr.IsHouseModelOwnedByPlayerEx(nModel);
}

} // namespace

// Mail.

bool CEventMail::Update()
{
    // Without this model the countdown is not stepped at all, so it goes on from where it stood
    // once the player owns one.
    if (!OwnsModel(kMailOffice))
        return false;
    // A triggered card comes sooner while no house shows a card.
    if (TownServices().MailIsTriggeredCardReady(g_Level.Chosen.nLevel) && m_dwTimer > 20000 &&
        g_MapMgr.GetNumPlotsEx(PLOTSTATE_CHANCE, OWNER_PLAYER, HOUSETYPE_HOUSE) +
                g_MapMgr.GetNumPlotsEx(PLOTSTATE_COMMUNITYCHEST, OWNER_PLAYER, HOUSETYPE_HOUSE) ==
            0)
        m_dwTimer = 20000;
    // By now a triggered card may have cut a long wait: 50000 becomes 20000, while 12000 is left
    // alone.
    if (!RunCountdown())
        return false;
    // NextMs is the wait after a delivered card, 203 ms the retry after a failed attempt. The
    // short retry helps to hit the brief window after a rent collection that Attempt asks for.
    return EndAttempt(DoEvent(), NextMs(), 203);
}

bool CEventMail::Attempt(bool bTimely, DWORD dwReadyStateTime, DWORD dwStateTime)
{
    // With bTimely false the model and the rent window are skipped, but a card still has to be
    // waiting. In the timely case 4500 ms after the collection still passes and 4501 does not.
    int nCard = TownServices().MailGetCardSort(g_Level.Chosen.nLevel, 0);
    // Cards arrive only in the first 4.5 s after a rent collection.
    if (nCard == MAILCARD_NONE ||
        (bTimely && (!OwnsModel(kMailOffice) || g_Player.GetMoneyResGet().GetTime() > 4500)))
        return false;
    // The plot search gets the shorter state time when a triggered card is ready: from DoEvent
    // that is 6000 ms instead of 10000.
    CMapPlot* pPlot = g_MapMgr.GetPlotToMail(
        TownServices().MailIsTriggeredCardReady(g_Level.Chosen.nLevel) ? dwReadyStateTime
                                                                       : dwStateTime);
    if (!pPlot)
        return false;
    // Any card other than MAILCARD_CHANCE is shown as a community chest card.
    Event_PlotStruck(pPlot, nCard == MAILCARD_CHANCE ? PLOTSTATE_CHANCE : PLOTSTATE_COMMUNITYCHEST,
                     0);
    return true;
}

bool CEventMail::DoEvent()
{
    return Attempt(true, 6000, 10000);
}

bool CEventMail::ForceEvent()
{
    // Zero for both state times, so the forced card does not ask a house to have been idle.
    return !Event_AreAllGoalsMet() && Attempt(false, 0, 0);
}

// Rowdy.

bool CEventRowdy::Update()
{
    // The gates come before RunCountdown, so on a gated level the countdown is not stepped.
    if (Event_IsCareerGate(12) || Event_IsEndlessGate(2) || !RunCountdown())
        return false;
    return EndAttempt(DoEvent(), EVENT_SERVICE_NEXT_MS, kServiceRetry);
}

bool CEventRowdy::DoEvent()
{
    // Too early in the level, or with a well owned, the attempt fails and is tried again after
    // 1024 ms.
    if (g_LevelInPlay.dwLevelTime < g_LevelMgr.GetRowdyFirstTimeMillis() ||
        OwnsModel(HOUSEMODEL_WELL))
        return false;
    return StrikeService(
        g_MapMgr.GetPlotToRowdy(g_LevelMgr.GetRowdyIntervalMillis(), kServiceStateTime),
        PLOTSTATE_ROWDY);
}

bool CEventRowdy::ForceEvent()
{
    // Forcing passes 0 for the interval and the idle time and skips both the level's first time
    // and the well; met goals still stop it.
    return !Event_AreAllGoalsMet() && StrikeService(g_MapMgr.GetPlotToRowdy(0, 0), PLOTSTATE_ROWDY);
}

// Smoke.

bool CEventSmoke::Update()
{
    if (Event_IsCareerGate(6) || Event_IsEndlessGate(0) || !RunCountdown())
        return false;
    return EndAttempt(DoEvent(), EVENT_SERVICE_NEXT_MS, kServiceRetry);
}

bool CEventSmoke::DoEvent()
{
    // Rain stops smoke just as a windmill does, but it passes, and the 1024 ms retry then finds a
    // house soon after.
    if (g_LevelInPlay.dwLevelTime < g_LevelMgr.GetSmokeFirstTimeMillis() ||
        OwnsModel(HOUSEMODEL_WINDMILL) || TownServices().ExistRain())
        return false;
    return StrikeService(
        g_MapMgr.GetPlotToSmoke(g_LevelMgr.GetSmokeIntervalMillis(), kServiceStateTime),
        PLOTSTATE_SMOKING);
}

bool CEventSmoke::ForceEvent()
{
    // Neither rain nor a windmill holds back a forced smoke event.
    return !Event_AreAllGoalsMet() &&
           StrikeService(g_MapMgr.GetPlotToSmoke(0, 0), PLOTSTATE_SMOKING);
}

// Medic.

bool CEventMedic::Update()
{
    if (Event_IsCareerGate(998) || Event_IsEndlessGate(998) || !RunCountdown())
        return false;
    return EndAttempt(DoEvent(), EVENT_SERVICE_NEXT_MS, kServiceRetry);
}

bool CEventMedic::ForceEvent()
{
    return !Event_AreAllGoalsMet() &&
           StrikeService(g_MapMgr.GetPlotToMedic(0, 0), PLOTSTATE_EMERGENCY);
}

// Illness.

bool CEventIllness::Update()
{
    if (Event_IsCareerGate(12) || Event_IsEndlessGate(0) || !RunCountdown())
        return false;
    return EndAttempt(DoEvent(), EVENT_SERVICE_NEXT_MS, kServiceRetry);
}

namespace
{
// The sick tab's splash, flash and sound.
void SickEffects(int nTab)
{
    int x = 0, y = 0;
    // The splash needs the tab's position and is left out when there is none; the flash and the
    // sound come either way.
    if (TownServices().BarGetTabHeader(nTab, x, y))
        TownServices().BarDoSplashAni(x - 55, y, "_WHITE");
    TownServices().BarDoTabFlash(nTab);
    TownServices().PlayCue("BarSounds_IllnessEvent");
}
} // namespace

void CEventIllness::Strike(int nMaxSick)
{
    int w = g_Player.GetNumAvailableWorkers();
    int f = g_Player.GetNumAvailableFarmers();
    // One draw picks the group in proportion to its size. With 3 workers and 2 farmers, 0 to 2
    // strikes the workers and 3 or more the farmers. Both draws are made before the branch, so a
    // strike takes the same number of random values whichever group it hits.
    int r = g_TownRandom.GetRandom(0, w + f);
    int n = g_TownRandom.GetRandom(1, nMaxSick);
    if (r < w && w > 0)
    {
        g_Player.AddSickWorkers(n);
        SickEffects(BARTAB_WORKERS);
    }
    else if (f > 0)
    {
        g_Player.AddSickFarmers(n);
        SickEffects(BARTAB_FARMERS);
    }
    TownServices().BarOnDataChange();
}

bool CEventIllness::DoEvent()
{
    if (Event_IsCareerGate(12) || Event_IsEndlessGate(0) ||
        g_LevelInPlay.dwLevelTime < g_LevelMgr.GetIllnessFirstTimeMillis())
        return false;
    // An Apothecary keeps everybody well; the attempt still counts.
    if (OwnsModel(HOUSEMODEL_APOTHECARY))
        return true;
    // No new illness while either group is still healing; the attempt fails and comes back after
    // the retry.
    if (g_Player.IsHealingWorkers() || g_Player.IsHealingFarmers())
        return false;
    Strike(2);
    return true;
}

bool CEventIllness::ForceEvent()
{
    // Skips the gates, the first time, the Apothecary and the healing test, and may strike up to 3
    // where the timed event passes 2.
    if (Event_AreAllGoalsMet())
        return false;
    Strike(3);
    return true;
}

bool CEventIllness::ForceEvent_Worker()
{
    // Exactly one worker falls sick, with no draw and without asking about the goals.
    g_Player.AddSickWorkers(1);
    SickEffects(BARTAB_WORKERS);
    return true;
}

// Harvest.

bool CEventHarvest::Update()
{
    // Just the tutorial stops this countdown. The other gates are tested in DoEvent, so there the
    // countdown runs on and each attempt fails into the 1067 ms retry.
    if (Event_IsTutorialLevel() || !RunCountdown())
        return false;
    return EndAttempt(DoEvent(), NextMs(), 1067);
}

bool CEventHarvest::Strike(CMapPlot* pPlot)
{
    if (!pPlot)
        return false;
    Event_PlotStruck(pPlot, PLOTSTATE_HARVESTREADY, 0);
    return true;
}

bool CEventHarvest::DoEvent()
{
    if (Event_IsTutorialLevel() || Event_IsCareerGate(22) || Event_IsEndlessGate(0) ||
        g_LevelInPlay.dwLevelTime < g_LevelMgr.GetHarvestFirstTimeMillis())
        return false;
    return Strike(g_MapMgr.GetHarvestPlotForPlayer());
}

bool CEventHarvest::ForceEvent()
{
    return !Event_AreAllGoalsMet() && Strike(g_MapMgr.GetHarvestPlotForPlayer_Force());
}

bool CEventHarvest::ForceEventEx(DWORD dwMinStateTime)
{
    // The caller's minimum state time goes to the plot search, where ForceEvent uses a search
    // without one.
    return !Event_AreAllGoalsMet() &&
           Strike(g_MapMgr.GetHarvestPlotForPlayer_ForceEx(dwMinStateTime));
}
