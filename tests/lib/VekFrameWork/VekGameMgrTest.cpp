// Frame timing on the hand-driven clock: the clamp, the whole-millisecond
// period, the first limited frame, the rate count and the toggle.
#include <gtest/gtest.h>

#include "lib/VekFrameWork/VekGameMgr.h"
#include "platform/PlatTime.h"

namespace
{

class VekGameMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetManualClock(true, 50000);
        m_mgr.ResetTime();
        m_mgr.ResetFps(true);
    }
    void TearDown() override { plat::SetManualClock(false); }
    // One frame after `gap` ms; returns how far the frame moved the clock.
    uint32_t Frame(uint32_t gap)
    {
        plat::AdvanceManualClock(gap);
        uint32_t before = plat::TickMs();
        m_mgr.OnUpdate();
        return plat::TickMs() - before;
    }
    CVekGameMgr m_mgr;
};

TEST_F(VekGameMgrTest, FrameTimeIsTheGapClampedTo100)
{
    const struct
    {
        uint32_t gap, frameTime;
    } cases[] = {{0, 0}, {25, 25}, {100, 100}, {101, 100}, {5000, 100}, {16, 16}};
    for (const auto& c : cases)
    {
        Frame(c.gap);
        EXPECT_EQ(c.frameTime, m_mgr.GetFrameTime()) << "gap " << c.gap;
    }
    m_mgr.ResetTime();
    EXPECT_EQ(0u, m_mgr.GetFrameTime());
}

TEST_F(VekGameMgrTest, LimitWaitsOutTheWholeMillisecondPeriod)
{
    m_mgr.SetFpsLimit(60);
    m_mgr.SetUsingSleep(true);
    // The first limited frame after ResetTime never waits.
    EXPECT_EQ(0u, Frame(0));
    // Sleeping waits exactly 1000 / 60 = 16 ms, not 16.67.
    EXPECT_EQ(16u, Frame(0));
    EXPECT_EQ(0u, m_mgr.GetFrameTime());
    EXPECT_EQ(6u, Frame(10));
    // The wait shows in the next frame's time.
    EXPECT_EQ(26u, m_mgr.GetFrameTime());
    EXPECT_EQ(0u, Frame(16));
    EXPECT_EQ(0u, Frame(40));
    // Busy-waiting returns on the first reading past the period.
    m_mgr.SetUsingSleep(false);
    EXPECT_EQ(17u, Frame(0));
    // Without a limit nothing waits, but the mark is still taken.
    m_mgr.ClearFpsLimit();
    EXPECT_EQ(0u, Frame(0));
    m_mgr.SetFpsLimit(60);
    EXPECT_EQ(17u, Frame(0));
}

TEST_F(VekGameMgrTest, SnoozeReturnsTheFirstReadingPastTheWait)
{
    uint32_t start = plat::TickMs();
    EXPECT_EQ(start + 11, m_mgr.Snooze(10));
    EXPECT_EQ(start + 12, m_mgr.Snooze(0));
}

TEST_F(VekGameMgrTest, RateCountsAfterMoreThan999Ms)
{
    // Frames 25 ms apart: the 40th crosses the second and counts itself.
    for (int i = 1; i <= 39; i++)
        Frame(25);
    EXPECT_EQ(0u, m_mgr.GetFps());
    Frame(25);
    EXPECT_EQ(40u, m_mgr.GetFps());
    // A new second starts at the frame that crossed.
    for (int i = 1; i <= 9; i++)
        Frame(100);
    EXPECT_EQ(40u, m_mgr.GetFps());
    Frame(100);
    EXPECT_EQ(10u, m_mgr.GetFps());
    m_mgr.ResetFps(false);
    EXPECT_EQ(10u, m_mgr.GetFps());
    m_mgr.ResetFps(true);
    EXPECT_EQ(0u, m_mgr.GetFps());
}

TEST_F(VekGameMgrTest, ToggleClearsASetLimitAndSetsAMissingOne)
{
    EXPECT_FALSE(m_mgr.IsFpsLimit());
    EXPECT_TRUE(m_mgr.ToggleFpsLimit(30));
    EXPECT_TRUE(m_mgr.IsFpsLimit());
    EXPECT_FALSE(m_mgr.ToggleFpsLimit(60));
    EXPECT_FALSE(m_mgr.IsFpsLimit());
    EXPECT_TRUE(m_mgr.ToggleFpsLimit(60));
    m_mgr.SetUsingSleep(true);
    Frame(0);
    EXPECT_EQ(16u, Frame(0));
}

TEST_F(VekGameMgrTest, InitNeedsAValidWindowAndDeclinesInput)
{
    EXPECT_FALSE(m_mgr.Init(nullptr, ""));
    EXPECT_FALSE(m_mgr.IsValid());
    EXPECT_FALSE(m_mgr.OnLButtonDown(1, 0, 0));
    EXPECT_FALSE(m_mgr.OnKeyDown(13, 36));
    EXPECT_FALSE(m_mgr.OnCommand(0, 40001, 0));
    EXPECT_FALSE(m_mgr.OnInactiveUpdate());
}

} // namespace
