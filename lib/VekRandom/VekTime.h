// Time stamps and the busy wait of the base library.
#pragma once

#include <cstdint>

// 100-nanosecond units since 1601-01-01 00:00 (the Windows file-time unit).
// Anchored once, at the first call, to the calendar clock; afterwards it grows
// with the uptime clock only, so it never jumps when the calendar clock is set.
uint64_t Vek_GetSystemTime();

// Vek_GetSystemTime() / 10,000,000.
int64_t Vek_GetSystemTime_Seconds();

// Vek_GetSystemTime() / 10,000.
int64_t Vek_GetSystemTime_MS();

// Waits, without yielding, until more than ms milliseconds have passed on
// timeGetTime (unsigned 32-bit comparison); returns the last reading.
uint32_t Vek_Snooze(uint32_t ms);
