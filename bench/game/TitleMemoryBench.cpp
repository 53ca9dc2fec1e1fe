// The game's resident memory on the title, headless (memory device) and in a
// window (the OpenGL device; a display needed, e.g. Xvfb): the game started
// by its own entry, the logo skipped at once, 40 frames of the title, then
// ended; five such runs in one process. Counters in MB: the resident set on
// the title in the first run and in the last, after the last run ended, and
// the process's peak.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/game/BusyLevel.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/core/GameMgr.h"
#include "game/core/StateMgr.h"
#include "platform/PlatEnv.h"
#include "platform/PlatTime.h"

namespace
{

const unsigned kTicks = 40;
const int kRuns = 5;

struct TitleRun
{
    double dTitleMb = 0;
};

void OnTick(unsigned nTick, void* pUser)
{
    if (nTick == 1 && g_StateMgr.GetCurStateID() == 1)
        g_StateMgr.SetState(3, 0, nullptr, 0);
    if (nTick == kTicks && g_StateMgr.GetCurStateID() == 3)
        static_cast<TitleRun*>(pUser)->dTitleMb = BusyLevel_ResidentMb(false);
}

void BM_TitleResidentMemory(benchmark::State& state)
{
    const bool bWindow = state.range(0) != 0;
    if (bWindow && !plat::HasNativeDisplay())
    {
        state.SkipWithError("no display");
        return;
    }
    char szHome[] = "/tmp/title-memory-XXXXXX";
    if (!mkdtemp(szHome))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string home = szHome;
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (bWindow)
        unsetenv("TV_HEADLESS");
    else
        setenv("TV_HEADLESS", "1", 1);
    std::string data = TV_BENCH_DATA;
    double dFirst = 0, dLast = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kRuns; ++i)
        {
            TitleRun run;
            plat::SetManualClock(true, 100000);
            GameMgr_ResetRun();
            GameRunHooks hooks = {kTicks + 1, nullptr, OnTick, &run, nullptr,
                                  0,          false,   false,  false};
            g_pGameRunHooks = &hooks;
            char a0[] = "tovarra5", a1[] = "--data";
            char* argv[] = {a0, a1, &data[0], nullptr};
            int rc = Game_Main(3, argv);
            g_pGameRunHooks = nullptr;
            plat::SetManualClock(false);
            if (rc != 0 || run.dTitleMb <= 0)
            {
                state.SkipWithError("the game did not reach the title");
                return;
            }
            (i == 0 ? dFirst : dLast) = run.dTitleMb;
        }
    }
    state.counters["title_rss_MB"] = dFirst;
    state.counters["title_rss_last_MB"] = dLast;
    state.counters["ended_rss_MB"] = BusyLevel_ResidentMb(false);
    state.counters["peak_rss_MB"] = BusyLevel_ResidentMb(true);
    std::string rm = "rm -rf '" + home + "'";
    if (std::system(rm.c_str()) != 0)
        state.SkipWithError("cannot remove the temporary folder");
}
// 0 headless, 1 in a window.
BENCHMARK(BM_TitleResidentMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
