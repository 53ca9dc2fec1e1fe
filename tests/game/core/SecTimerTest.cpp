// The seconds timer on the hand-driven clock: seconds taken per 1000 counted
// milliseconds, frames over the limit skipped whole, the 100 ms cap, the
// command once at zero, a pause; its record and the refused ones.
#include <gtest/gtest.h>

#include "game/core/GameMgr.h"
#include "game/core/SecTimer.h"
#include "platform/PlatBytes.h"
#include "platform/PlatTime.h"

namespace
{

class SecTimers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetManualClock(true, 0xFFFFFF00u);
        g_GameMgr.ClearQueue();
    }
    void TearDown() override
    {
        g_GameMgr.ClearQueue();
        plat::SetManualClock(false);
    }
    static unsigned Posted()
    {
        return g_GameMgr.GetQueueSize() + (g_GameMgr.GetHeldCommand().dwId ? 1 : 0);
    }
    // Frames of ms each, the clock moved before each update.
    static void Frames(CSecTimer& t, int n, uint32_t ms)
    {
        for (int i = 0; i < n; ++i)
        {
            plat::AdvanceManualClock(ms);
            t.Update();
        }
    }
};

TEST_F(SecTimers, CountsDownAndPostsOnce)
{
    CSecTimer t;
    t.Set(3, 60, 4321, false);
    // 50 ms frames across the clock's wrap: 20 a second.
    Frames(t, 19, 50);
    EXPECT_EQ(3, t.GetSeconds());
    EXPECT_EQ(950, t.GetAccumulated());
    Frames(t, 1, 50);
    EXPECT_EQ(2, t.GetSeconds());
    EXPECT_EQ(0, t.GetAccumulated());
    // A frame over the limit is not counted at all.
    Frames(t, 1, 80);
    EXPECT_EQ(0, t.GetAccumulated());
    Frames(t, 39, 50);
    EXPECT_EQ(0u, Posted());
    Frames(t, 1, 50);
    EXPECT_EQ(0, t.GetSeconds());
    EXPECT_EQ(1u, Posted());
    const CGameMgr::_Command* c = g_GameMgr.GetQueuedCommand(0);
    const uint32_t id = c ? c->dwId : g_GameMgr.GetHeldCommand().dwId;
    EXPECT_EQ(4321u, id);
    // At zero nothing more happens.
    Frames(t, 40, 50);
    EXPECT_EQ(1u, Posted());
}

TEST_F(SecTimers, CapPauseAndNoCommand)
{
    CSecTimer t;
    // A long frame counts as 100 ms, which the limit of 100 takes.
    t.Set(1, 100, 0, false);
    Frames(t, 9, 5000);
    EXPECT_EQ(900, t.GetAccumulated());
    t.SetPaused(true);
    Frames(t, 5, 100);
    EXPECT_EQ(900, t.GetAccumulated());
    t.SetPaused(false);
    Frames(t, 1, 100);
    EXPECT_EQ(0, t.GetSeconds());
    EXPECT_EQ(0u, Posted());
    int m = -1, s = -1;
    t.Set(125, 100, 0, false);
    t.FormatTime(&m, &s);
    EXPECT_EQ(2, m);
    EXPECT_EQ(5, s);
    t.FormatTime(&m, nullptr);
    EXPECT_EQ(2, m);
}

TEST_F(SecTimers, Record)
{
    CSecTimer t;
    t.Set(7, 40, 99, true);
    Frames(t, 1, 10);
    unsigned char rec[SECTIMER_RECORD_SIZE];
    EXPECT_EQ(nullptr, t.Save(nullptr));
    ASSERT_EQ(rec + SECTIMER_RECORD_SIZE, t.Save(rec));
    EXPECT_EQ(7u, plat::GetLe32(rec));
    EXPECT_EQ(1u, plat::GetLe32(rec + 20));
    CSecTimer u;
    ASSERT_EQ(rec + SECTIMER_RECORD_SIZE, u.Load(rec));
    EXPECT_EQ(7, u.GetSeconds());
    EXPECT_EQ(40, u.GetFrameLimit());
    EXPECT_EQ(99, u.GetCommand());
    EXPECT_EQ(t.GetLastTime(), u.GetLastTime());
    EXPECT_TRUE(u.IsPaused());
    // Any last time loads; negative counts are refused, changing nothing.
    plat::SetLe32(rec + 12, 0xFFFFFFFFu);
    plat::SetLe32(rec + 20, 5);
    EXPECT_EQ(rec + SECTIMER_RECORD_SIZE, u.Load(rec));
    EXPECT_TRUE(u.IsPaused());
    for (int word : {0, 1, 2, 4})
    {
        unsigned char bad[SECTIMER_RECORD_SIZE];
        ASSERT_EQ(bad + SECTIMER_RECORD_SIZE, t.Save(bad));
        plat::SetLe32(bad + 4 * word, 0x80000000u);
        EXPECT_EQ(nullptr, u.Load(bad)) << word;
        EXPECT_EQ(7, u.GetSeconds()) << word;
        EXPECT_EQ(40, u.GetFrameLimit()) << word;
    }
    EXPECT_EQ(nullptr, u.Load(nullptr));
}

} // namespace
