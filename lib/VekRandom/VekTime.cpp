#include "lib/VekRandom/VekTime.h"

#include <mutex>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatTime.h"

namespace
{

double s_startTime = 0.0;
uint64_t s_absoluteStart = 0;
std::once_flag s_anchorOnce;

// Fixes the moment the clock started, in 100-ns units since 1601, once:
// calendar time now in whole seconds minus the uptime in whole seconds.
void Anchor()
{
    uint64_t nowSeconds = plat::WallTimeFileTime() / 10000000ULL;
    uint64_t upSeconds = plat::UptimeNs() / 1000000000ULL;
    s_startTime = static_cast<double>(nowSeconds - upSeconds) * 10000000.0;
    s_absoluteStart = (nowSeconds - upSeconds) * 10000000ULL;
}

} // namespace

uint64_t Vek_GetSystemTime()
{
    std::call_once(s_anchorOnce, Anchor);
    return s_absoluteStart + plat::UptimeNs() / 100;
}

int64_t Vek_GetSystemTime_Seconds()
{
    return static_cast<int64_t>(Vek_GetSystemTime()) / 10000000;
}

int64_t Vek_GetSystemTime_MS()
{
    return static_cast<int64_t>(Vek_GetSystemTime()) / 10000;
}

uint32_t Vek_Snooze(uint32_t ms)
{
    return plat::WaitPastTick(timeGetTime(), ms);
}
