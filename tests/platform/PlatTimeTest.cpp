#include <gtest/gtest.h>

#include "platform/PlatTime.h"

TEST(PlatTime, ManualClockWrapsAt32Bits)
{
    plat::SetManualClock(true, 0xFFFFFFF0u);
    uint32_t before = plat::TickMs();
    plat::AdvanceManualClock(0x20);
    uint32_t after = plat::TickMs();
    EXPECT_EQ(after, 0x10u);
    EXPECT_EQ(after - before, 0x20u); // unsigned difference survives the wrap
    plat::SleepMs(5);
    EXPECT_EQ(plat::TickMs(), 0x15u);
    // The 64-bit uptime keeps counting across the 32-bit wrap.
    EXPECT_EQ(plat::UptimeNs(), (0xFFFFFFF0ull + 0x25ull) * 1000000ull);
    plat::BusyWaitStep();
    EXPECT_EQ(plat::TickMs(), 0x16u);
    plat::SetManualClock(false);
}

TEST(PlatTime, RealClockMovesForward)
{
    uint64_t a = plat::UptimeNs();
    uint32_t t = plat::TickMs();
    plat::SleepMs(3);
    EXPECT_GE(plat::UptimeNs() - a, 3000000u);
    EXPECT_GE(plat::TickMs() - t, 2u);
}

TEST(PlatTime, WallTimeIsAfter2020)
{
    // 2020-01-01 in 100-ns units since 1601.
    EXPECT_GT(plat::WallTimeFileTime(), 132223104000000000ULL);
}
