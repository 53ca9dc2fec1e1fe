/*
 * Finds the highest vector instruction level the processor supports, testing from the widest down,
 * and keeps the answer in a static for later calls.
 */
#include "platform/PlatCpu.h"

namespace plat
{

int CpuVectorLevel()
{
#if defined(__x86_64__) || defined(__i386__)
    static const int s_nLevel =
        (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) ? kCpuAvx512
        : __builtin_cpu_supports("avx2")                                          ? kCpuAvx2
                                                                                  : kCpuBaseline;
    return s_nLevel;
#else
    return kCpuBaseline;
#endif
}

} // namespace plat
