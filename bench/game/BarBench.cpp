// The bar over the sample data's archive, texts and fonts on the memory
// device, with the test menu on the plate and its three buttons: the bar's
// frame when nothing changed (wanted under 1 us), and the menu's rebuild
// after a data change (buttons made again, the plate drawn; wanted under
// 4 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/core/GameMgr.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "MacUtils/DDraw/DDrawBackend.h"
#include "platform/window/PlatInput.h"
#include "tests/game/bar/BarTestMenu.h"

namespace
{

struct BarScene
{
    CVekGuiMgr gui;
    bool bOk = false;

    BarScene()
    {
        std::string rez = std::string(TV_BENCH_DATA) + "/TOVARRA5.rez";
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        if (!g_RezMgr.Open(rez.c_str(), true, false) ||
            !g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                        KELFLAG_WINDOWED | KELFLAG_NOSOUND))
            return;
        g_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
        g_Kel.GetImageMgr()->AddImageSets(g_RezMgr.GetDirFromPath("GAME/IMAGES"), "GAME", "_");
        g_VekInfo.Load("info\\game.vkf", &g_VekRezWrapRezMgr);
        g_VekInfo.Load("info\\lang-english.vkf", &g_VekRezWrapRezMgr);
        g_VekText.Init(&g_VekInfo, &g_VekRezWrapRezMgr, nullptr, true);
        GeneralLogics_Register();
        Bar_Register();
        AddLogics(&g_Kel);
        BarMenu_SetMaker(2, &CBarTestMenu::Make);
        gui.Init(nullptr, nullptr);
        g_LivePlay.pOtherGui = &gui;
        g_nPlaySubState = PLAYSUB_PLAY;
        g_Player.AddWorkers(8);
        g_GameFrame.xCursor = 485;
        g_GameFrame.yCursor = 694;
        bOk = g_Bar.Init(1, 1) && g_Bar.SetMenu(2, false);
        for (int i = 0; i < 3; ++i)
            g_Bar.Update();
    }
    ~BarScene()
    {
        g_Bar.Term();
        gui.Term();
        g_LivePlay.pOtherGui = nullptr;
        g_VekText.Term();
        g_Kel.Term();
        g_RezMgr.Close();
    }
};

void BM_BarFrameUnchanged(benchmark::State& state)
{
    BarScene scene;
    if (!scene.bOk)
    {
        state.SkipWithError("no sample data archive");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(g_Bar.Update());
}
BENCHMARK(BM_BarFrameUnchanged);

void BM_TestMenuRebuild(benchmark::State& state)
{
    BarScene scene;
    if (!scene.bOk)
    {
        state.SkipWithError("no sample data archive");
        return;
    }
    for (auto _ : state)
    {
        g_Bar.OnDataChange();
        g_Bar.Update();
        // The old buttons' sprites go with the engine's pass.
        state.PauseTiming();
        g_Kel.UpdateObjects(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TestMenuRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
