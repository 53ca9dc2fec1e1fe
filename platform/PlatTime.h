// Clocks of the platform layer.
#pragma once

#include <cstdint>

namespace plat
{

// Milliseconds since the computer started, 32 bits, wrapping after about
// 49.7 days like the system tick count. Compare by unsigned difference.
uint32_t TickMs();

// Nanoseconds since the computer started (64 bits).
// Follows the hand-driven clock while that is on.
uint64_t UptimeNs();

// Wall-clock time: 100-nanosecond units since 1601-01-01 00:00 UTC.
uint64_t WallTimeFileTime();

// Blocks the calling thread for ms milliseconds (0 yields).
void SleepMs(uint32_t ms);

// Waits until TickMs has passed start + ms (unsigned 32-bit difference above
// ms) and returns the first reading past it. Sleeps on the monotonic clock
// until shortly before that moment and spins the rest, so it returns at the
// same reading a pure busy wait would. With the hand-driven clock on it steps
// that clock like a busy wait.
uint32_t WaitPastTick(uint32_t start, uint32_t ms);

// One step of a busy wait: a processor pause; with the hand-driven clock on,
// advances it by 1 ms instead so busy waits end in tests.
void BusyWaitStep();

// Test hook: while set, TickMs returns the hand-driven value and SleepMs on
// the main thread advances it instead of waiting (other threads wait).
void SetManualClock(bool on, uint32_t startMs = 0);
bool IsManualClock();
void AdvanceManualClock(uint32_t ms);

} // namespace plat
