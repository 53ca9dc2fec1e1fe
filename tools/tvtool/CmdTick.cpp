#include "tools/tvtool/TvTool.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekRandom/VekTime.h"

// tick: the millisecond tick count. tick stamp: the 100-ns time stamp since
// 1601 and the same in milliseconds.
static int RunTick(int argc, char** argv)
{
    if (argc == 1)
    {
        std::printf("%u\n", GetTickCount());
        return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "stamp"))
    {
        std::printf("%" PRIu64 " %" PRId64 "\n", Vek_GetSystemTime(), Vek_GetSystemTime_MS());
        return 0;
    }
    return tvtool::Usage("tick");
}

TV_COMMAND(tick,
           "tick [stamp]              print the millisecond tick count (or the 100-ns time stamp)",
           RunTick);
