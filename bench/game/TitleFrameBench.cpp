// The title screen's busy frame on the sample data and the memory device:
// every plot of the title town working (constructions, demolitions and
// landscaping with their sprites, for-sale icons), worker trucks with their
// trails on the road; one frame is the town's update, the engine's update
// and drawing and the page swap (wanted under 2 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/app/GameTownServices.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/front/TitleState.h"
#include "game/front/TitleTown.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownServices.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/window/PlatInput.h"

namespace
{

struct TitleScene
{
    bool bOk = false;

    TitleScene()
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
        pImages->AddImageSets(g_RezMgr.GetDirFromPath("TITLE/IMAGES"), "TITLE", "_");
        g_Kel.GetAniMgr()->AddAnis(g_RezMgr.GetDirFromPath("GAME_ANIS"), "GAME", "_");
        GeneralLogics_Register();
        TitleState_Register();
        AddLogics(&g_Kel);
        Town_SetEngine(&g_Kel);
        SetTownServices(&g_GameTownServices);
        g_HouseImageMgr.Init();
        g_dwGameTime = 1000;
        if (!g_TitleMapMgr.Init(false))
            return;
        for (int i = 0; i < g_TitleMapMgr.GetNumPlots(); i++)
        {
            CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(i);
            g_TitleMapMgr.InitPlotHouse(p, i % 3 == 0 ? 0 : 1, OWNER_PLAYER);
            const bool bStarted = i % 3 == 0   ? p->StartConstructJob(31)
                                  : i % 3 == 1 ? p->StartDemolishJob()
                                               : p->StartLandscapeJob();
            if (!bStarted)
                return;
            // Long jobs that never end while measured.
            CHouseJob* pJob = p->GetJob();
            pJob->Init(i, pJob->GetType(), pJob->GetData(), 0, 100000000, 1, false);
            if (i % 2 == 0)
                p->StartJob();
        }
        g_TitleMapMgr.Draw(true);
        bOk = true;
    }
    ~TitleScene()
    {
        g_TitleMapMgr.Term();
        SetTownServices(nullptr);
        Town_SetEngine(nullptr);
        g_Kel.Term();
        g_RezMgr.Close();
    }
    void Frame(int nFrame)
    {
        g_dwDeltaTime = 16;
        g_dwGameTime += 16;
        // New trucks and icons now and then keep the roads busy.
        if (nFrame % 60 == 0)
            for (int i = 0; i < g_TitleMapMgr.GetNumPlots(); i++)
            {
                CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(i);
                p->DoHardhatDriveAniForJob();
                p->SetState(PLOTSTATE_FORSALE);
            }
        g_TitleMapMgr.Update();
        g_Kel.UpdateObjects(1);
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
        g_Kel.FullSwap();
    }
};

void BM_TitleBusyFrame(benchmark::State& state)
{
    TitleScene scene;
    if (!scene.bOk)
    {
        state.SkipWithError("no sample data archive");
        return;
    }
    int n = 0;
    for (int i = 0; i < 120; i++)
        scene.Frame(n++);
    for (auto _ : state)
        scene.Frame(n++);
}
BENCHMARK(BM_TitleBusyFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
