// The busiest town of career level 23 for the frame benchmarks: 24 plots,
// every one busy (the player's houses painting, shops and banks earning, the
// town's houses idle between them), the timed events set up.
#pragma once

#include "game/levels/LevelMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"

inline void BusyTown_SetUp()
{
    g_Level.Chosen.nMode = 0;
    g_Level.Chosen.nTrack = 2;
    g_Level.Chosen.nLevel = 23;
    g_LevelMgr.SetLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
    g_nPlaySubState = PLAYSUB_PLAY;
    g_dwGameTime = 0;
    g_dwDeltaTime = 16;
    g_GameStats.Init();
    g_LevelStats.Init();
    g_Player.Init();
    g_Player.m_nMoney = 1000000;
    g_Player.m_nTotalWorkers = 60;
    g_Player.m_nTotalFarmers = 10;
    g_MapMgr.Term();
    static const int s_anModels[4] = {1, 27, 3, 7};
    for (int i = 0; i < MAPMGR_MAX_PLOTS; i++)
    {
        CMapPlot* p = g_MapMgr.AddPlot(80 + 120 * (i % 8), 150 + 150 * (i / 8), 0);
        int nModel = s_anModels[i % 4];
        int nOwner = i % 4 == 2 ? OWNER_PRIVATE : OWNER_PLAYER;
        g_MapMgr.InitPlotHouse(p, nModel, nOwner, false, false);
        p->AddPathPoint(p->GetMapX(), p->GetMapY() + 40);
        if (nOwner == OWNER_PRIVATE)
            continue;
        if (nModel == 27)
            p->StartProfitJob();
        else if (nModel == 7)
            p->StartInterestJob();
        else
        {
            p->GetJob()->Init(i, JOBTYPE_PAINT, 1, 0, 1000000000, 1, false);
            p->StartJob();
        }
    }
    g_EventMgr.Init();
}
