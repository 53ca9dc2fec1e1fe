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
    plat::SetManualClock(false);
}

TEST(PlatTime, WallTimeIsAfter2020)
{
    // 2020-01-01 in 100-ns units since 1601.
    EXPECT_GT(plat::WallTimeFileTime(), 132223104000000000ULL);
}
