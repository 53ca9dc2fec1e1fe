#include "game/town/TownFrame.h"

#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownServices.h"

void Town_PlayFrame(CTownFrameHooks& hooks)
{
    const bool bPlaying = g_nPlaySubState == PLAYSUB_PLAY;
    if (bPlaying && !g_LevelInPlay.bLevelDone)
    {
        g_LevelInPlay.dwLevelTime += g_dwDeltaTime;
        if (!TownServices().IsTutorialActive())
            g_LevelInPlay.dwLevelTimer = g_LevelInPlay.dwLevelTimer > g_dwDeltaTime
                                             ? g_LevelInPlay.dwLevelTimer - g_dwDeltaTime
                                             : 0;
    }
    if (bPlaying)
    {
        g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
        g_Player.TimeMod(g_LevelInPlay.nAppeal < 0 ? 0.5f
                                                   : (g_LevelInPlay.nAppeal > 99 ? 2.0f : 1.0f));
        if ((g_Player.GetNumSickFarmers() > 0 || g_Player.GetNumSickWorkers() > 0) &&
            g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_APOTHECARY))
        {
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
