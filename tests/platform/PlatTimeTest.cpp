#include <gtest/gtest.h>

#include <sys/resource.h>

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

TEST(PlatTime, WaitPastTickReturnsTheFirstReadingPastTheMark)
{
    const struct
    {
        uint32_t start, now, ms, result;
    } cases[] = {
        {100, 100, 0, 101},                // as soon as the counter moves on
        {100, 100, 16, 117},               // a whole frame period
        {100, 110, 16, 117},               // part of it gone already
        {100, 200, 16, 200},               // the mark passed before the call
        {0xFFFFFFF8u, 0xFFFFFFFAu, 16, 9}, // across the wrap
    };
    for (const auto& c : cases)
    {
        plat::SetManualClock(true, c.now);
        EXPECT_EQ(c.result, plat::WaitPastTick(c.start, c.ms)) << "start " << c.start;
    }
    plat::SetManualClock(false);
}

TEST(PlatTime, WaitPastTickSleepsMostOfTheWait)
{
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    for (int i = 0; i < 5; i++)
    {
        uint32_t start = plat::TickMs();
        uint32_t r = plat::WaitPastTick(start, 20);
        EXPECT_GT(r - start, 20u);
    }
    getrusage(RUSAGE_THREAD, &after);
    // A spin gives the processor up only when taken from it; every sleep
    // gives it up by itself.
    EXPECT_GE(after.ru_nvcsw - before.ru_nvcsw, 5);
}
