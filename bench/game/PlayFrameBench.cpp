// A whole play frame over the busiest town of the town frame's benchmark (24
// plots, every one busy), on the memory device without a sound device: the
// play state's clocks, the town's share, the neighbours, the screen's
// controls and the engine pass, then the win and loss tests and the
// schedule. The play frame must stay below 2 ms a frame in Release.
#include <benchmark/benchmark.h>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "bench/game/town/BusyTown.h"
#include "game/GameMgr.h"
#include "game/GoalMgr.h"
#include "game/Logics.h"
#include "game/PlayState.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/PlotLogics.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "platform/window/PlatInput.h"

namespace
{

void SetUpTown()
{
    BusyTown_SetUp();
    // A goal that is never met keeps the level in play.
    g_GoalMgr.Init();
    g_GoalMgr.AddGoalFromRawData(GOALTYPE_MONEY, 99999999, 0, 0, 0);
}

void BM_PlayFrame(benchmark::State& state)
{
    DDraw_SetMemoryScreenSize(1024, 768);
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    if (!g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                    KELFLAG_WINDOWED | KELFLAG_NOSOUND))
    {
        state.SkipWithError("no engine");
        return;
    }
    AddLogics(&g_Kel);
    Town_SetEngine(&g_Kel);
    SetUpTown();
    {
        CPlayState play;
        g_pPlayState = &play;
        play.SetSubState(PLAYSUB_PLAY);
        for (auto _ : state)
        {
            g_dwGameTime += g_dwDeltaTime;
            play.OnUpdate();
        }
        g_pPlayState = nullptr;
    }
    g_GoalMgr.Term();
    g_EventMgr.Term();
    g_MapMgr.Term();
    Town_SetEngine(nullptr);
    g_Kel.Term();
    DDraw_SetBackend(nullptr);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
