// The game's resident memory with the busiest frame of career level 4 (see
// BusyLevel.h): the counters give the peak resident set of the process
// (VmHWM) and the resident set after the frames (VmRSS), in MB (wanted
// under 300 MB). An iteration is the whole run, start-up included; the peak
// is the process's, so a repetition reads the ones before it too.
#include <benchmark/benchmark.h>

#include "bench/game/BusyLevel.h"

namespace
{

const unsigned kFrames = 1200;

struct Memory
{
    double dRssMb = 0;
};

bool OnFrame(unsigned nFrame, void* pUser)
{
    if (nFrame < kFrames)
        return true;
    static_cast<Memory*>(pUser)->dRssMb = BusyLevel_ResidentMb(false);
    return false;
}

void BM_LevelResidentMemory(benchmark::State& state)
{
    Memory m;
    for (auto _ : state)
    {
        BusyLevelRun run;
        run.pfnFrame = OnFrame;
        run.pUser = &m;
        if (!BusyLevel_Run(run))
        {
            state.SkipWithError(run.error.c_str());
            return;
        }
    }
    state.counters["peak_rss_MB"] = BusyLevel_ResidentMb(true);
    state.counters["rss_MB"] = m.dRssMb;
}
BENCHMARK(BM_LevelResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
