// The busiest frame of career level 4 in the whole game (see BusyLevel.h):
// the time of an iteration is one frame's update, drawing and page swap on
// the memory device (wanted under 2 ms on average); the counters give the
// mean, the 99th percentile and the slowest frame in ms, the plots built,
// the sprites on screen and the level's entry in ms. Begun at once, or from
// the title as a player begins it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/game/BusyLevel.h"

namespace
{

struct Frames
{
    benchmark::State* pState = nullptr;
    std::vector<double> ms;
    std::chrono::steady_clock::time_point t0;
};

bool OnFrame(unsigned nFrame, void* pUser)
{
    Frames& f = *static_cast<Frames*>(pUser);
    // The wall clock: the game's runs by hand.
    const auto t = std::chrono::steady_clock::now();
    if (nFrame > 0)
        f.ms.push_back(std::chrono::duration<double, std::milli>(t - f.t0).count());
    f.t0 = t;
    // The first call starts the clock; the last stops it.
    return f.pState->KeepRunning();
}

void BM_LevelBusiestFrame(benchmark::State& state)
{
    Frames f;
    f.pState = &state;
    BusyLevelRun run;
    run.nTitleFrames = static_cast<unsigned>(state.range(0));
    run.pfnFrame = OnFrame;
    run.pUser = &f;
    if (!BusyLevel_Run(run))
    {
        state.SkipWithError(run.error.c_str());
        return;
    }
    if (f.ms.empty())
        return;
    double sum = 0;
    for (double v : f.ms)
        sum += v;
    std::sort(f.ms.begin(), f.ms.end());
    state.counters["mean_ms"] = sum / static_cast<double>(f.ms.size());
    state.counters["p99_ms"] = f.ms[std::min(f.ms.size() - 1, f.ms.size() * 99 / 100)];
    state.counters["max_ms"] = f.ms.back();
    state.counters["plots"] = run.nPlots;
    state.counters["sprites"] = run.nSprites;
    state.counters["enter_ms"] = run.dEnterMs;
}
// A fixed count: the whole game starts once per repetition. The argument:
// frames of the title shown before the level is begun (0: none).
BENCHMARK(BM_LevelBusiestFrame)->Arg(0)->Arg(60)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
