/*
 * Runs one frame of the town: clocks and appeal first, then the updates through g_MapMgr, g_Player
 * and the caller's hooks. The clocks, the appeal effects and the lightning flag are handled only
 * in the play sub-state, while the updates after them run in every sub-state.
 */
#include "game/town/TownFrame.h"

#include <array>

#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownServices.h"

namespace
{

// Each plot's appeal and lot appeal, which its rent and value follow.
using PlotAppeals = std::array<int, 2 * MAPMGR_MAX_PLOTS>;

PlotAppeals Appeals()
{
    // Slots without a plot stay 0, so two snapshots compare equal there.
    PlotAppeals a{};
    for (int i = 0; i < g_MapMgr.GetNumPlots() && i < MAPMGR_MAX_PLOTS; i++)
        if (const CMapPlot* p = g_MapMgr.GetPlotAtIndex(i))
        {
            a[2 * i] = p->GetHouse()->GetAppeal();
            a[2 * i + 1] = p->GetHouse()->GetLotAppeal();
        }
    return a;
}

} // namespace

void Town_PlayFrame(CTownFrameHooks& hooks)
{
    const bool bPlaying = g_nPlaySubState == PLAYSUB_PLAY;
    if (bPlaying && !g_LevelInPlay.bLevelDone)
    {
        g_LevelInPlay.dwLevelTime += g_dwDeltaTime;
        // The countdown stops at 0: with 30 left and a delta of 50, a plain unsigned subtraction
        // would wrap. A tutorial holds it, while dwLevelTime runs on.
        if (!TownServices().IsTutorialActive())
            g_LevelInPlay.dwLevelTimer = g_LevelInPlay.dwLevelTimer > g_dwDeltaTime
                                             ? g_LevelInPlay.dwLevelTimer - g_dwDeltaTime
                                             : 0;
    }
    if (bPlaying)
    {
        // Taken before the recalculation, or a change made by it would go unseen in the comparison
        // below.
        const PlotAppeals before = Appeals();
        g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
        // A plate showing rent or value is drawn again when they moved.
        if (Appeals() != before)
            TownServices().BarOnDataChange();
        g_Player.TimeMod(g_LevelInPlay.nAppeal < 0 ? 0.5f
                                                   : (g_LevelInPlay.nAppeal > 99 ? 2.0f : 1.0f));
        if ((g_Player.GetNumSickFarmers() > 0 || g_Player.GetNumSickWorkers() > 0) &&
            g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_APOTHECARY))
        {
            // The count is read once, so the loop ends after that many calls.
            for (int n = g_Player.GetNumSickFarmers(); n > 0; n--)
                g_Player.SubSickFarmers(1);
            for (int n = g_Player.GetNumSickWorkers(); n > 0; n--)
                g_Player.SubSickWorkers(1);
        }
        g_LevelInPlay.bHaveLightning = g_MapMgr.GetSpeedyService();
    }
    g_MapMgr.Update();
    hooks.UpdateBars();
    hooks.UpdateEvents();
    hooks.UpdateGoalsAndSigns();
    g_Player.Update();
    hooks.UpdateRest();
    hooks.ObjectPass();
}
