// A town frame of career level 23: 24 plots, every one busy (the player's
// houses painting, shops and banks earning, the town's houses idle between
// them), the timed events stepped, and the queries goals and tips ask every
// frame. No engine, so no sprites are drawn. Must stay below 50 us a frame
// in Release.
#include <benchmark/benchmark.h>

#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownFrame.h"
#include "game/town/TownServices.h"
#include "bench/game/town/BusyTown.h"

namespace
{

class BenchHooks : public CTownFrameHooks
{
public:
    void UpdateEvents() override { g_EventMgr.Update(); }
    // What goals and tips ask of the town each frame.
    void UpdateGoalsAndSigns() override
    {
        int n = g_MapMgr.CalculatePotentialPlayerNetWorth();
        n += g_MapMgr.GetNumHouseModelOwnedByPlayer(1);
        n += g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE);
        n += g_MapMgr.GetNumPlayerHousesWithUpgradeLevel(1);
        n += g_MapMgr.GetCollectableRentForPlayer(&g_Player);
        benchmark::DoNotOptimize(n);
    }
};

void BM_TownFrame(benchmark::State& state)
{
    BusyTown_SetUp();
    BenchHooks hooks;
    for (auto _ : state)
    {
        g_dwGameTime += g_dwDeltaTime;
        Town_PlayFrame(hooks);
    }
    g_MapMgr.Term();
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
