// The busiest town frame on the sample data and the memory device at
// 1024x768: 24 built plots with their sprites (badges, state icons and
// prices), a job on each with its trucks and their trails on long roads,
// upgrade stars, flowers and sparkles now and then, rain and snow. One frame
// is the town's update with the engine's, the drawing and the page swap;
// the counters give its mean and 99th percentile in ms (wanted under 2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/talk/Effects.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/HouseLogics.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/presentation/PlotEffectLogics.h"
#include "game/presentation/Weather.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownFrame.h"
#include "kel32/AniMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"

namespace
{

class EngineHooks : public CTownFrameHooks
{
public:
    void ObjectPass() override { g_Kel.UpdateObjects(1); }
};

struct BusyScene
{
    bool bOk = false;
    EngineHooks hooks;

    BusyScene()
    {
        std::string rez = std::string(TV_BENCH_DATA) + "/TOVARRA5.rez";
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        if (!g_RezMgr.Open(rez.c_str(), true, false) ||
            !g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                        KELFLAG_WINDOWED | KELFLAG_NOSOUND))
            return;
        CImageMgr* pImages = g_Kel.GetImageMgr();
        pImages->SetSourceColorKeyForBitDepth(255, 0, 255);
        pImages->AddImageSets(g_RezMgr.GetDirFromPath("GAME/IMAGES"), "GAME", "_");
        g_Kel.GetAniMgr()->AddAnis(g_RezMgr.GetDirFromPath("GAME_ANIS"), "GAME", "_");
        GeneralLogics_Register();
        Effects_Register();
        HouseLogics_Register();
        PlotEffectLogics_Register();
        SetGameLogic("PlotHardhatDriveLogic", PlotHardhatDriveLogic);
        AddLogics(&g_Kel);
        Town_SetEngine(&g_Kel);
        g_HouseImageMgr.Init();
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nTrack = 2;
        g_Level.Chosen.nLevel = 23;
        g_LevelMgr.SetLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
        g_nPlaySubState = PLAYSUB_PLAY;
        g_dwGameTime = 1000;
        g_dwDeltaTime = 16;
        g_GameStats.Init();
        g_LevelStats.Init();
        g_Player.Init();
        g_Player.m_nMoney = 100000000;
        g_Player.m_nTotalWorkers = 1000;
        g_MapMgr.Term();
        if (!g_MapMgr.GetMapDisplay().Init(g_LevelMgr.GetMapImageRezString(), "Normal"))
            return;
        for (int i = 0; i < MAPMGR_MAX_PLOTS; i++)
        {
            CMapPlot* p = g_MapMgr.AddPlot(80 + 120 * (i % 8), 150 + 150 * (i / 8), 0);
            if (!p || !g_MapMgr.InitPlotHouse(p, 1 + i % 6, OWNER_PLAYER, false, false))
                return;
            // A long road in from the left edge, along the plot's row.
            for (int x = -40; x < p->GetMapX(); x += 60)
                p->AddPathPoint(x, p->GetMapY() + 50 + (x / 60) % 2 * 10);
            p->AddPathPoint(p->GetMapX(), p->GetMapY() + 40);
            p->SetPrime(i % 3 == 0 ? 1 : 0);
            p->SetState(i % 2 ? PLOTSTATE_FORSALE : PLOTSTATE_DAMAGED);
            // Long jobs that never end while measured, their crews on the road.
            p->GetJob()->Init(i, JOBTYPE_REPAIR, 0, 0, 1000000000, 4, i % 4 == 0);
            p->DoHardhatDriveAniForJob();
        }
        g_MapMgr.Draw(true);
        Effects_AddRain();
        Effects_AddSnow();
        bOk = true;
    }
    ~BusyScene()
    {
        g_MapMgr.Term();
        Town_SetEngine(nullptr);
        g_HouseImageMgr.Term();
        g_Kel.Term();
        g_RezMgr.Close();
    }
    void Frame(int nFrame)
    {
        g_dwDeltaTime = 16;
        g_dwGameTime += 16;
        // New crews and bursts now and then keep the town at its busiest.
        if (nFrame % 60 == 0)
            for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
            {
                CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
                p->DoHardhatDriveAniForJob();
                switch (i % 3)
                {
                case 0: p->DoUpgradeAni(); break;
                case 1: p->DoLandscapeAni(); break;
                default: p->DoPaintAni(); break;
                }
            }
        Town_PlayFrame(hooks);
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
        g_Kel.FullSwap();
    }
};

void BM_TownBusiestFrame(benchmark::State& state)
{
    BusyScene scene;
    if (!scene.bOk)
    {
        state.SkipWithError("no sample data archive");
        return;
    }
    int n = 0;
    for (int i = 0; i < 120; i++)
        scene.Frame(n++);
    std::vector<double> ms;
    for (auto _ : state)
    {
        const uint64_t t0 = plat::UptimeNs();
        scene.Frame(n++);
        ms.push_back(static_cast<double>(plat::UptimeNs() - t0) / 1e6);
    }
    if (ms.empty())
        return;
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_TownBusiestFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
