// The screen transitions on a hand-driven tick: the rectangles copied per
// step of each, their edges and clipping, the checker's cells, the pacing.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/presentation/Fades.h"
#include "game/core/GameMgr.h"
#include "kel32/Kel.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

struct Step
{
    std::vector<RECT> copies;
    DWORD tick;
};

class Trace : public CFadesListener
{
public:
    void OnFadeCopy(const RECT& rc) override { m_cur.push_back(rc); }
    void OnFadeStep() override
    {
        m_steps.push_back({m_cur, plat::TickMs()});
        m_cur.clear();
    }
    std::vector<Step> m_steps;
    std::vector<RECT> m_cur;
};

class Fades : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetManualClock(true, 5000);
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, FADES_WIDTH, FADES_HEIGHT, KELFLAG_NOSOUND));
        Fades_SetListener(&m_trace);
    }
    void TearDown() override
    {
        Fades_SetListener(nullptr);
        g_Kel.Term();
        plat::SetManualClock(false);
    }

    // How often each pixel was copied; all copies inside the picture.
    std::vector<int> Coverage()
    {
        std::vector<int> n(FADES_WIDTH * FADES_HEIGHT, 0);
        std::vector<RECT> all = m_trace.m_cur;
        for (const Step& s : m_trace.m_steps)
            all.insert(all.end(), s.copies.begin(), s.copies.end());
        for (const RECT& r : all)
        {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= FADES_WIDTH &&
                        r.bottom <= FADES_HEIGHT && r.left < r.right && r.top < r.bottom);
            for (int y = r.top; y < r.bottom; y++)
                for (int x = r.left; x < r.right; x++)
                    n[y * FADES_WIDTH + x]++;
        }
        return n;
    }

    Trace m_trace;
};

bool Same(const RECT& r, int l, int t, int rr, int b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

struct Case
{
    const char* name;
    int (*pfn)(DWORD);
    int steps;
    // The copies of the first step (a band's first column or row included)
    // and the one checked, the copies of the last step and its last.
    size_t nFirstCopies;
    size_t nFirstIndex;
    RECT first;
    size_t nLastCopies;
    RECT last;
    // Copies that add only new pixels: each pixel exactly once.
    bool bOnce;
};

TEST_F(Fades, EachTransitionStepsEdgesAndCover)
{
    const Case cases[] = {
        {"all-out",
         Fades_DoAllOutTransition,
         513,
         1,
         0,
         {512, 384, 513, 385},
         1,
         {0, 0, 1024, 768},
         false},
        {"all-in", Fades_DoAllInTransition, 1025, 4, 3, {0, 767, 1024, 768}, 0, {}, false},
        {"side-out",
         Fades_DoSideOutTransition,
         512,
         2,
         1,
         {511, 0, 514, 768},
         1,
         {0, 0, 1024, 768},
         false},
        {"side-in",
         Fades_DoSideInTransition,
         512,
         2,
         1,
         {1023, 0, 1024, 768},
         2,
         {512, 0, 513, 768},
         true},
        {"into-middle",
         Fades_DoIntoMiddleTransition,
         384,
         2,
         0,
         {0, 0, 1024, 1},
         2,
         {0, 384, 1024, 385},
         true},
        {"middle-out",
         Fades_DoMiddleOutTransition,
         384,
         2,
         0,
         {0, 384, 1024, 385},
         1,
         {0, 0, 1024, 768},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_trace = Trace();
        EXPECT_EQ(c.steps, c.pfn(1024));
        ASSERT_EQ((size_t)c.steps, m_trace.m_steps.size());
        EXPECT_TRUE(m_trace.m_cur.empty());
        const std::vector<RECT>& s0 = m_trace.m_steps[0].copies;
        ASSERT_EQ(c.nFirstCopies, s0.size());
        const RECT& f = s0[c.nFirstIndex];
        EXPECT_TRUE(Same(f, c.first.left, c.first.top, c.first.right, c.first.bottom));
        const std::vector<RECT>& sl = m_trace.m_steps.back().copies;
        ASSERT_EQ(c.nLastCopies, sl.size());
        if (c.nLastCopies)
        {
            EXPECT_TRUE(Same(sl.back(), c.last.left, c.last.top, c.last.right, c.last.bottom));
        }
        if (c.bOnce || c.pfn == Fades_DoAllInTransition)
        {
            std::vector<int> cover = Coverage();
            for (size_t i = 0; i < cover.size(); i++)
                ASSERT_TRUE(c.bOnce ? cover[i] == 1 : cover[i] >= 1) << i;
        }
    }
}

TEST_F(Fades, EdgeStepsAndClipping)
{
    // Middle-out: after step i rows 383 - i to 385 + i, the last clipped.
    Fades_DoMiddleOutTransition(384);
    for (int i : {0, 100, 382})
        EXPECT_TRUE(Same(m_trace.m_steps[i].copies.back(), 0, 383 - i, 1024, 386 + i)) << i;
    EXPECT_TRUE(Same(m_trace.m_steps[383].copies.back(), 0, 0, 1024, 768));
    // All-out: rows complete after 384 steps, the picture with the last.
    m_trace = Trace();
    Fades_DoAllOutTransition(750);
    EXPECT_TRUE(Same(m_trace.m_steps[384].copies.back(), 128, 0, 897, 768));
    EXPECT_TRUE(Same(m_trace.m_steps[511].copies.back(), 1, 0, 1024, 768));
    // All-in: the frame closes after 384 steps (the columns' rows run out);
    // the rest copy nothing but are still paced.
    m_trace = Trace();
    DWORD t0 = plat::TickMs();
    Fades_DoAllInTransition(1024);
    EXPECT_TRUE(Same(m_trace.m_steps[383].copies[0], 383, 383, 384, 385));
    EXPECT_TRUE(Same(m_trace.m_steps[383].copies[3], 383, 384, 641, 385));
    for (size_t i = 384; i < m_trace.m_steps.size(); i++)
        ASSERT_TRUE(m_trace.m_steps[i].copies.empty()) << i;
    EXPECT_EQ(1025u * 2, plat::TickMs() - t0);
}

TEST_F(Fades, PacedOnTheTickClock)
{
    // 750 ms over 513 steps: 1 ms a step, never skipped.
    Fades_UpdateSyncTime(0);
    DWORD t0 = plat::TickMs();
    Fades_DoAllOutTransition(750);
    EXPECT_EQ(513u, plat::TickMs() - t0);
    // 650 ms over 384 rows: 1 ms a step; 1200 ms: 3 ms.
    t0 = plat::TickMs();
    Fades_DoIntoMiddleTransition(1200);
    EXPECT_EQ(384u * 3, plat::TickMs() - t0);
    // Under 512 ms the steps run without waiting.
    t0 = plat::TickMs();
    Fades_DoSideInTransition(300);
    EXPECT_EQ(0u, plat::TickMs() - t0);
    // A step whose time has passed does not wait.
    plat::AdvanceManualClock(40);
    t0 = plat::TickMs();
    Fades_UpdateSyncTime(30);
    EXPECT_EQ(t0, plat::TickMs());
}

// A show that waits for the display, or a slow step, is made up by the
// steps after it not waiting: the transition keeps its length, with every
// step still run.
TEST_F(Fades, SlowShowsAndStepsAreMadeUp)
{
    struct Every16th : public Trace
    {
        void OnFadeStep() override
        {
            Trace::OnFadeStep();
            if (m_steps.size() % 16 == 0)
                plat::AdvanceManualClock(15);
        }
    };
    struct Case
    {
        const char* name;
        int (*pfn)(DWORD);
        DWORD ms;
        int steps;
        DWORD length;
    };
    const Case cases[] = {{"all-out", Fades_DoAllOutTransition, 750, 513, 513},
                          {"side-in", Fades_DoSideInTransition, 1024, 512, 1024},
                          {"into-middle", Fades_DoIntoMiddleTransition, 1200, 384, 1152}};
    for (const Case& c : cases)
        for (bool bSlowShows : {true, false})
        {
            SCOPED_TRACE(::testing::Message() << c.name << (bSlowShows ? ", shows" : ", steps"));
            Every16th slowSteps;
            Trace steps;
            Trace& trace = bSlowShows ? steps : slowSteps;
            Fades_SetListener(&trace);
            void (*slowShow)() = [] { plat::AdvanceManualClock(20); };
            DDraw_SetMemorySwapHook(bSlowShows ? slowShow : nullptr);
            const DWORD t0 = plat::TickMs();
            EXPECT_EQ(c.steps, c.pfn(c.ms));
            DDraw_SetMemorySwapHook(nullptr);
            Fades_SetListener(&m_trace);
            EXPECT_EQ((size_t)c.steps, trace.m_steps.size());
            // At most a slow show (or step) and the closing show over.
            EXPECT_LE(plat::TickMs() - t0, c.length + 40);
        }
}

// The copies of a transition are shown at most once a frame (16 ms), and
// once more at its end: one show per copy can each wait for the display.
TEST_F(Fades, ShownAtMostOnceAFrameAndAtTheEnd)
{
    struct Case
    {
        const char* name;
        int (*pfn)(DWORD);
        DWORD ms;
    };
    const Case cases[] = {
        {"all-out", Fades_DoAllOutTransition, 750},
        {"all-in", Fades_DoAllInTransition, 1024},
        {"into-middle", Fades_DoIntoMiddleTransition, 1200},
        {"checker", [](DWORD ms) { return Fades_DoCheckerTransition(40, 30, ms); }, 650}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const unsigned before = DDraw_GetMemorySwapCount();
        const DWORD t0 = plat::TickMs();
        ASSERT_GT(c.pfn(c.ms), 0);
        const unsigned shows = DDraw_GetMemorySwapCount() - before;
        const unsigned frames = (plat::TickMs() - t0) / 16;
        EXPECT_LE(shows, frames + 1);
        EXPECT_GE(shows, 1u);
    }
    // Nothing held stays unshown; a copy outside a transition shows at once.
    EXPECT_FALSE(DDraw_ShowHeldScreen());
    const unsigned before = DDraw_GetMemorySwapCount();
    Fades_DrawWorkToView(0, 0, 10, 10);
    EXPECT_LT(before, DDraw_GetMemorySwapCount());
}

TEST_F(Fades, CheckerCellsAllOnceEvenly)
{
    DWORD t0 = plat::TickMs();
    EXPECT_EQ(625, Fades_DoCheckerTransition(40, 30, 650));
    ASSERT_EQ(625u, m_trace.m_steps.size());
    std::set<std::pair<int, int>> cells;
    for (const Step& s : m_trace.m_steps)
    {
        ASSERT_EQ(1u, s.copies.size());
        const RECT& r = s.copies[0];
        EXPECT_EQ(40, r.right - r.left);
        EXPECT_EQ(30, r.bottom - r.top);
        EXPECT_EQ(0, r.left % 40);
        EXPECT_EQ(0, r.top % 30);
        EXPECT_TRUE(cells.insert({r.left, r.top}).second) << r.left << "," << r.top;
    }
    EXPECT_EQ(625u, cells.size());
    EXPECT_EQ(960, cells.rbegin()->first);
    // Two at once, the rest from 100 ms on until 650 ms later.
    EXPECT_EQ(t0, m_trace.m_steps[1].tick);
    EXPECT_GE(m_trace.m_steps[2].tick, t0 + 100);
    EXPECT_LE(m_trace.m_steps.back().tick, t0 + 750);
    EXPECT_GE(m_trace.m_steps.back().tick, t0 + 745);
    std::vector<int> cover = Coverage();
    EXPECT_EQ(0, cover[749 * FADES_WIDTH + 1000]);
    EXPECT_EQ(1, cover[749 * FADES_WIDTH + 999]);
    // Too large a cell: no cells, nothing drawn.
    m_trace = Trace();
    EXPECT_EQ(0, Fades_DoCheckerTransition(2000, 30, 650));
    EXPECT_TRUE(m_trace.m_steps.empty());
}

TEST_F(Fades, NoLengthDrawsNothing)
{
    int (*all[])(DWORD) = {Fades_DoRandomTransition,   Fades_DoAllOutTransition,
                           Fades_DoAllInTransition,    Fades_DoSideOutTransition,
                           Fades_DoSideInTransition,   Fades_DoIntoMiddleTransition,
                           Fades_DoMiddleOutTransition};
    DWORD t0 = plat::TickMs();
    for (auto pfn : all)
        EXPECT_EQ(0, pfn(0));
    EXPECT_EQ(0, Fades_DoCheckerTransition(40, 30, 0));
    EXPECT_TRUE(m_trace.m_steps.empty() && m_trace.m_cur.empty());
    EXPECT_EQ(t0, plat::TickMs());
    // Empty rectangles and a missing engine copy nothing.
    Fades_DrawWorkToView2(10, 10, 9, 20);
    Fades_DrawWorkToView(-50, -50, 40, 40);
    g_Kel.Term();
    Fades_DrawWorkToView(0, 0, 10, 10);
    EXPECT_TRUE(m_trace.m_cur.empty());
}

TEST_F(Fades, RandomPicksEachOfTheSeven)
{
    std::set<size_t> counts;
    for (int i = 0; i < 80 && counts.size() < 5; i++)
    {
        m_trace = Trace();
        Fades_DoRandomTransition(1);
        counts.insert(m_trace.m_steps.size());
    }
    // 513, 1025, 512 (two), 384 (two), 625 cells: five step counts.
    EXPECT_EQ((std::set<size_t>{384, 512, 513, 625, 1025}), counts);
}

} // namespace
