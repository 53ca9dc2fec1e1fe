// What the processor offers vector code, found once.
#pragma once

namespace plat
{

enum
{
    kCpuBaseline = 0, // SSE2 on x86 (its 64-bit baseline); plain code elsewhere
    kCpuAvx2 = 1,
    kCpuAvx512 = 2, // AVX-512 F and BW
};

// The highest of the levels above the processor runs.
int CpuVectorLevel();

} // namespace plat
