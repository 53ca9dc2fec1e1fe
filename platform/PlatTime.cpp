#include "platform/PlatTime.h"
#include "platform/PlatThread.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat
{

namespace
{

std::atomic<bool> s_manual{false};
// The hand-driven clock counts 64-bit milliseconds; TickMs shows the low 32.
std::atomic<uint64_t> s_manualMs{0};

// The monotonic clock counts from the moment the computer started.
std::chrono::steady_clock::duration Uptime()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

} // namespace

uint32_t TickMs()
{
    if (s_manual.load())
        return static_cast<uint32_t>(s_manualMs.load());
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Uptime()).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

uint64_t UptimeNs()
{
    if (s_manual.load())
        return s_manualMs.load() * 1000000ULL;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Uptime()).count();
    return static_cast<uint64_t>(ns);
}

uint64_t WallTimeFileTime()
{
    // 1601-01-01 to 1970-01-01 in 100-ns units.
    const uint64_t kEpochDelta = 116444736000000000ULL;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return kEpochDelta + static_cast<uint64_t>(ns / 100);
}

void SleepMs(uint32_t ms)
{
    // Only the main thread drives the hand-driven clock: a worker's waits
    // would move it by however often the worker happened to run.
    if (s_manual.load() && IsMainThread())
    {
        s_manualMs.fetch_add(ms);
        return;
    }
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void BusyWaitStep()
{
    if (s_manual.load())
    {
        s_manualMs.fetch_add(1);
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

void SetManualClock(bool on, uint32_t startMs)
{
    s_manualMs.store(startMs);
    s_manual.store(on);
}

bool IsManualClock()
{
    return s_manual.load();
}

void AdvanceManualClock(uint32_t ms)
{
    s_manualMs.fetch_add(ms);
}

} // namespace plat
