#include "tools/tvtool/TvTool.h"

#include <cstdio>

#include "platform/PlatTime.h"

static int RunTick(int argc, char** argv)
{
    std::printf("%u\n", plat::TickMs());
    return 0;
}

TV_COMMAND(tick, "tick                      print the millisecond tick count", RunTick);
