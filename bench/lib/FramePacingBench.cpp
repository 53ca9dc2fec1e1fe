// The frame limiter on the real clock: 600 frames held to 60 a second with
// no work between them, waited out by spinning (the default) or by sleeping
// ([Internal] EnableSleep). Reports the period between frame releases (mean
// and 99th percentile, ms) and the processor time the process spent per
// second of running (1.0 is one core kept busy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "lib/VekFrameWork/VekGameMgr.h"

namespace
{

const int kFrames = 600;

void BM_FramePacing(benchmark::State& state)
{
    const bool bSleep = state.range(0) != 0;
    std::vector<double> periods;
    periods.reserve(kFrames);
    double cpuSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state)
    {
        CVekGameMgr mgr;
        mgr.SetFpsLimit(60);
        mgr.SetUsingSleep(bSleep);
        mgr.ResetTime();
        periods.clear();
        std::clock_t cpu0 = std::clock();
        auto t0 = std::chrono::steady_clock::now();
        auto last = t0;
        for (int i = 0; i < kFrames; i++)
        {
            mgr.OnUpdate();
            auto now = std::chrono::steady_clock::now();
            if (i > 0)
                periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        cpuSeconds += static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        wallSeconds += std::chrono::duration<double>(last - t0).count();
    }
    std::sort(periods.begin(), periods.end());
    double sum = 0.0;
    for (double p : periods)
        sum += p;
    state.counters["period_mean_ms"] = sum / static_cast<double>(periods.size());
    state.counters["period_p99_ms"] = periods[periods.size() * 99 / 100];
    state.counters["cpu_per_s"] = wallSeconds > 0.0 ? cpuSeconds / wallSeconds : 0.0;
}
// Arg 0 spins, 1 sleeps.
BENCHMARK(BM_FramePacing)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
