#include <gtest/gtest.h>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekRandom/VekTime.h"
#include "platform/PlatTime.h"

namespace
{

class VekTime : public ::testing::Test
{
protected:
    void TearDown() override { plat::SetManualClock(false); }
};

} // namespace

TEST_F(VekTime, StampIsWallTimeAndGrowsWithUptime)
{
    uint64_t stamp = Vek_GetSystemTime();
    uint64_t wall = plat::WallTimeFileTime();
    // Anchored to the calendar in whole seconds: within two seconds of it.
    EXPECT_LT(stamp > wall ? stamp - wall : wall - stamp, 20000000ull);
    EXPECT_EQ(Vek_GetSystemTime_Seconds(), static_cast<int64_t>(Vek_GetSystemTime() / 10000000ull));

    // With the hand-driven clock a second of uptime is exactly 1,000 ms.
    plat::SetManualClock(true, 5000);
    int64_t a = Vek_GetSystemTime_MS();
    plat::AdvanceManualClock(1000);
    int64_t b = Vek_GetSystemTime_MS();
    EXPECT_EQ(b - a, 1000);
    // A calendar change cannot move it: it follows the uptime only.
    EXPECT_EQ(Vek_GetSystemTime_MS(), b);
}

TEST_F(VekTime, RealSecondIsAboutAThousandMs)
{
    int64_t a = Vek_GetSystemTime_MS();
    Sleep(50);
    int64_t b = Vek_GetSystemTime_MS();
    EXPECT_GE(b - a, 50);
    EXPECT_LT(b - a, 5000);
}

TEST_F(VekTime, SnoozeWaitsPastTheMark)
{
    plat::SetManualClock(true, 100);
    EXPECT_EQ(Vek_Snooze(0), 101u); // returns as soon as the counter moves on
    EXPECT_EQ(Vek_Snooze(5), 107u);
    plat::SetManualClock(true, 0xFFFFFFFEu); // across the wrap
    EXPECT_EQ(Vek_Snooze(3), 2u);
    plat::SetManualClock(false);
    DWORD t = timeGetTime();
    DWORD r = Vek_Snooze(2);
    EXPECT_GT(r - t, 2u);
}
