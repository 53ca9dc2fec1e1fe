// tvtool tick: the clocks the game reads.
#include "tools/tvtool/TvArgs.h"

#include <cinttypes>
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekRandom/VekTime.h"

static int RunTick(tvtool::Args& a)
{
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // The 32-bit count wraps to 0 after about 49.7 days, so two readings are best compared by
    // unsigned subtraction.
    std::printf("%u\n", GetTickCount());
    return tvtool::kExitOk;
}

static int RunStamp(tvtool::Args& a)
{
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // The two values come from separate calls in unspecified order, so the first divided by 10000
    // may miss the second.
    std::printf("%" PRIu64 " %" PRId64 "\n", Vek_GetSystemTime(), Vek_GetSystemTime_MS());
    return tvtool::kExitOk;
}

TV_COMMAND("tick", "", "print the millisecond tick count", RunTick);
TV_COMMAND("tick stamp", "", "print the 100-ns time stamp since 1601 and the same in milliseconds",
           RunStamp);
