// The game's start-up on the sample data, headless (memory device, no sound
// device), from the entry to the first picture the first logo presents (the
// loading screen's closing pauses of 300 ms among it), and to the title's
// first picture with the logo skipped at once (as a click skips it); the
// counters give the mean time to the first picture of all, the loading
// screen's, in ms and the peak resident memory of the process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/StateMgr.h"
#include "platform/PlatTime.h"

#include <benchmark/benchmark.h>

namespace
{

typedef std::chrono::steady_clock Clock;

struct Run
{
    Clock::time_point start;
    unsigned nState = 1; // the screen whose first picture ends the run
    double firstSeconds = -1;
    double seconds = -1;
};

void OnPresented(void* pUser)
{
    Run& run = *static_cast<Run*>(pUser);
    const double now = std::chrono::duration<double>(Clock::now() - run.start).count();
    if (run.firstSeconds < 0)
        run.firstSeconds = now;
    if (run.seconds < 0 && g_StateMgr.GetCurStateID() == run.nState)
        run.seconds = now;
}

// The first tick skips the logo to the title, as a click on it does.
void SkipLogo(unsigned nTick, void*)
{
    if (nTick == 1 && g_StateMgr.GetCurStateID() == 1)
        g_StateMgr.SetState(3, 0, nullptr, 0);
}

// The peak resident set of the process in MB (VmHWM).
double PeakRssMb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof(line), f))
        if (!std::strncmp(line, "VmHWM:", 6))
            mb = std::atof(line + 6) / 1024.0;
    std::fclose(f);
    return mb;
}

// Runs the start-up until the first picture of screen nState (1 or 3).
void StartupTo(benchmark::State& state, unsigned nState)
{
    char szHome[] = "/tmp/game-bench-XXXXXX";
    if (!mkdtemp(szHome))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string home = szHome;
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("TV_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string data = TV_BENCH_DATA;
    double firstSum = 0;
    for (auto _ : state)
    {
        Run run;
        run.nState = nState;
        // The wall clock: the loading screen's waits are real.
        plat::SetManualClock(false);
        GameMgr_ResetRun();
        g_pfnGamePresented = OnPresented;
        g_pGamePresentedUser = &run;
        GameRunHooks hooks = {nState == 1 ? 1u : 3u,
                              nullptr,
                              nState == 1 ? nullptr : SkipLogo,
                              nullptr,
                              nullptr,
                              0,
                              false,
                              false,
                              false};
        g_pGameRunHooks = &hooks;
        char a0[] = "tovarra5", a1[] = "--data";
        char* argv[] = {a0, a1, &data[0], nullptr};
        run.start = Clock::now();
        int rc = Game_Main(3, argv);
        g_pGameRunHooks = nullptr;
        g_pfnGamePresented = nullptr;
        if (rc != 0 || run.seconds < 0)
        {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(run.seconds);
        firstSum += run.firstSeconds;
    }
    state.counters["first_picture_ms"] =
        firstSum * 1000 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["peak_rss_MB"] = PeakRssMb();
    std::string rm = "rm -rf '" + home + "'";
    if (std::system(rm.c_str()) != 0)
        state.SkipWithError("cannot remove the temporary folder");
}

void BM_GameStartupToFirstLogoFrame(benchmark::State& state)
{
    StartupTo(state, 1);
}

void BM_GameStartupToTitleFirstFrame(benchmark::State& state)
{
    StartupTo(state, 3);
}

BENCHMARK(BM_GameStartupToFirstLogoFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_GameStartupToTitleFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
