#include "platform/PlatTime.h"
#include "platform/PlatThread.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <cerrno>
#include <time.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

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

// A sleep wakes after its deadline by the timer slack and the scheduler's
// delay. With the default slack (50 us) that was 150 us at the median and 225
// at the 90th percentile on a busy machine; a waiting thread's slack is cut
// to nothing (SetFineTimerSlack), which takes 55 us off both. The margin
// covers that and leaves the spin short, for it is most of an idle frame's
// cost.
const uint32_t kSpinMarginUs = 300;

// Lets this thread's timed sleeps end at their deadline rather than up to
// the default slack later, where the system allows it.
void SetFineTimerSlack()
{
#if defined(__linux__)
    thread_local bool s_bSet = false;
    if (!s_bSet)
    {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        s_bSet = true;
    }
#endif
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

uint32_t WaitPastTick(uint32_t start, uint32_t ms)
{
    if (!s_manual.load())
    {
        uint64_t nowNs = UptimeNs();
        uint64_t nowMs = nowNs / 1000000ULL;
        uint32_t passed = static_cast<uint32_t>(nowMs) - start;
        if (passed <= ms)
        {
            // The first reading past the mark comes at the start of the
            // millisecond after start + ms.
            uint64_t markNs = (nowMs + (ms - passed) + 1) * 1000000ULL;
            uint64_t marginNs = kSpinMarginUs * 1000ULL;
            if (markNs - nowNs > marginNs)
            {
                SetFineTimerSlack();
                uint64_t wake = markNs - marginNs;
                timespec ts;
                ts.tv_sec = static_cast<time_t>(wake / 1000000000ULL);
                ts.tv_nsec = static_cast<long>(wake % 1000000000ULL);
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR)
                {
                }
            }
        }
    }
    for (;;)
    {
        uint32_t now = TickMs();
        if (now - start > ms)
            return now;
        BusyWaitStep();
    }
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
