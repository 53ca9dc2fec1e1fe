/*
 * Tests the event layer: typed parameters, handlers on targets, the queue, timers, the application
 * loop and quit signals. A sent event goes straight to the handlers of its target and then to
 * those of the application, while a posted one waits in the queue until it is received or the loop
 * serves it. Handlers, queue, clock, pump and focus are shared by the whole process, so the
 * fixture resets them around each test. Timing tests use a manual clock to get exact tick values.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/PlatEvents.h"
#include "platform/PlatThread.h"
#include "platform/PlatTime.h"

namespace
{

const uint32_t kTest = plat::FourCC('T', 'E', 'S', 'T');
const uint32_t kName = plat::FourCC('n', 'a', 'm', 'e');

struct Log
{
    std::vector<std::string> calls;
    // What the handler returns: true ends the delivery, false lets the event go on to the next
    // handler.
    bool take = true;
};

// Notes the call as name and kind, such as "win:1". The user pointer must be the Log passed at
// installation.
bool Record(plat::Event& e, void* user, const char* who)
{
    Log* log = static_cast<Log*>(user);
    log->calls.push_back(std::string(who) + ":" + std::to_string(e.GetKind()));
    return log->take;
}
// Differs from AppProc only in the name it records; the target is chosen at installation, so
// either can serve any target.
bool WindowProc(plat::Event& e, void* user)
{
    return Record(e, user, "win");
}
bool AppProc(plat::Event& e, void* user)
{
    return Record(e, user, "app");
}

// Installs handlers and removes them (and queued events) at the end.
class EventsTest : public ::testing::Test
{
protected:
    // Events left over from earlier code would upset the tests that count the queue.
    void SetUp() override { plat::FlushAllEvents(); }
    // The Logs are locals of the test body and already gone here, while installed handlers still
    // point to them. Nothing may be dispatched before the handlers are removed.
    void TearDown() override
    {
        for (plat::HandlerId id : m_ids)
            plat::RemoveEventHandler(id);
        plat::RemoveTargetHandlers(&m_window);
        plat::SetUserFocusTarget(nullptr);
        plat::FlushAllEvents();
        plat::SetEventPump(nullptr);
        plat::SetManualClock(false);
    }
    plat::HandlerId Install(plat::EventTarget t, uint32_t cls, uint32_t kind,
                            plat::EventHandlerProc proc, Log* log)
    {
        plat::EventTypeSpec eventType = {cls, kind};
        plat::HandlerId id = plat::InstallEventHandler(t, &eventType, 1, proc, log);
        m_ids.push_back(id);
        return id;
    }
    // Only its address is used, as the identity of a window target; the value is never read.
    int m_window = 0;
    std::vector<plat::HandlerId> m_ids;
};

} // namespace

TEST(PlatEvent, ParametersAreTyped)
{
    plat::Event e(kTest, 7);
    EXPECT_EQ(e.GetClass(), kTest);
    EXPECT_TRUE(e.Is(kTest, 7));
    ASSERT_TRUE(e.SetInt(kName, -5));
    int64_t i = 0;
    void* p = nullptr;
    EXPECT_TRUE(e.GetInt(kName, &i));
    EXPECT_EQ(i, -5);
    EXPECT_FALSE(e.GetPtr(kName, &p)); // wrong type
    EXPECT_TRUE(e.SetPtr(kName, &i));  // replaces
    EXPECT_TRUE(e.GetPtr(kName, &p));
    EXPECT_EQ(p, &i);
    plat::CommandRecord cmd = {0xFFFFFFFFu, 42059};
    ASSERT_TRUE(e.SetCommand(plat::FourCC('-', '-', '-', '-'), cmd));
    plat::CommandRecord back = {};
    ASSERT_TRUE(e.GetCommand(plat::FourCC('-', '-', '-', '-'), &back));
    EXPECT_EQ(back.attributes, 0xFFFFFFFFu);
    EXPECT_EQ(back.commandID, 42059u);
    double x = 0, y = 0;
    EXPECT_TRUE(e.SetPoint(1, 3.5, -2));
    EXPECT_TRUE(e.GetPoint(1, &x, &y));
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(y, -2);
    EXPECT_FALSE(e.GetInt(99, &i));
    // A full event refuses new names but still replaces existing ones.
    for (uint32_t n = 100; e.SetInt(n, 1); n++)
        ASSERT_LT(n, 200u);
    EXPECT_TRUE(e.SetInt(kName, 2));
}

TEST_F(EventsTest, SendGoesToWindowThenApplication)
{
    Log win, app;
    Install(&m_window, kTest, 1, WindowProc, &win);
    Install(plat::ApplicationTarget(), kTest, 1, AppProc, &app);
    plat::Event e(kTest, 1);
    win.take = false;
    // The window handler declines, so the application handler is called as well and its acceptance
    // makes the result kNoErr.
    EXPECT_EQ(plat::SendEventToTarget(e, &m_window), plat::kNoErr);
    EXPECT_EQ(win.calls.size(), 1u);
    EXPECT_EQ(app.calls.size(), 1u);
    win.take = true;
    EXPECT_EQ(plat::SendEventToTarget(e, &m_window), plat::kNoErr);
    EXPECT_EQ(app.calls.size(), 1u); // taken by the window
    plat::Event other(kTest, 2);
    EXPECT_EQ(plat::SendEventToTarget(other, &m_window), plat::kEventNotHandled);
    app.take = false;
    win.take = false;
    // When every handler declines, the result is the same as with no handler for the kind.
    EXPECT_EQ(plat::SendEventToTarget(e, &m_window), plat::kEventNotHandled);
}

TEST_F(EventsTest, NewestHandlerFirstAndRemoval)
{
    Log first, second;
    Install(plat::ApplicationTarget(), kTest, 1, WindowProc, &first);
    plat::HandlerId id = Install(plat::ApplicationTarget(), kTest, 1, AppProc, &second);
    plat::Event e(kTest, 1);
    // A null target reaches the application handlers. The newer one takes the event, so the older
    // one sees nothing.
    plat::SendEventToTarget(e, nullptr);
    EXPECT_EQ(first.calls.size(), 0u);
    EXPECT_EQ(second.calls.size(), 1u);
    // The id also stays in m_ids, so TearDown passes it to RemoveEventHandler a second time.
    plat::RemoveEventHandler(id);
    plat::SendEventToTarget(e, nullptr);
    EXPECT_EQ(first.calls.size(), 1u);
    // Without any event type there is nothing to install, which is reported as id 0.
    EXPECT_EQ(plat::InstallEventHandler(nullptr, nullptr, 0, AppProc, nullptr), 0u);
}

TEST_F(EventsTest, QueueKeepsOrderAndFlushesByKind)
{
    plat::SetManualClock(true, 500);
    // Posts the kinds 1, 2, 1, 2, 1: flushing kind 2 removes two events and leaves three.
    for (uint32_t k = 1; k <= 5; k++)
        ASSERT_EQ(plat::PostEvent(plat::Event(kTest, k % 2 ? 1 : 2)), plat::kNoErr);
    EXPECT_EQ(plat::PendingEventCount(), 5u);
    EXPECT_EQ(plat::FlushEvents(kTest, 2), 2);
    plat::Event e;
    int n = 0;
    // A timeout of 0 does not wait, so the loop ends once the queue is empty.
    while (plat::ReceiveNextEvent(0, &e))
    {
        EXPECT_TRUE(e.Is(kTest, 1));
        EXPECT_EQ(e.GetTime(), 500u); // stamped when posted
        n++;
    }
    EXPECT_EQ(n, 3);
}

TEST_F(EventsTest, QueueIsBoundedAndThreadSafe)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 500; i++)
                    plat::PostEvent(plat::Event(kTest, 1));
            });
    for (auto& t : threads)
        t.join();
    // 4 threads with 500 posts each; a post lost to a race would make the count fall short. This
    // needs a queue limit of at least 2000.
    EXPECT_EQ(plat::PendingEventCount(), 2000u);
    while (plat::PendingEventCount() < PLAT_EVENT_QUEUE_LIMIT)
        ASSERT_EQ(plat::PostEvent(plat::Event(kTest, 1)), plat::kNoErr);
    // A full queue refuses the new event.
    EXPECT_EQ(plat::PostEvent(plat::Event(kTest, 1)), plat::kEventQueueFull);
}

TEST_F(EventsTest, ReceiveWaitsForEventFromAnotherThread)
{
    std::thread poster(
        []
        {
            // The delay gives the receiver time to start waiting on an empty queue. The 5000 ms
            // below are only an upper bound, as the post should end the wait.
            plat::SleepMs(20);
            plat::PostEvent(plat::Event(kTest, 9));
        });
    plat::Event e;
    EXPECT_TRUE(plat::ReceiveNextEvent(5000, &e));
    EXPECT_TRUE(e.Is(kTest, 9));
    poster.join();
    EXPECT_FALSE(plat::ReceiveNextEvent(1, &e));
}

namespace
{

int s_pumpCalls = 0;
void Pump()
{
    s_pumpCalls++;
    plat::PostEvent(plat::Event(kTest, 3));
}

struct LoopState
{
    int ticks = 0;
    std::vector<uint32_t> times;
    Log* log = nullptr;
};

// Records the clock at each call and ends the loop at the fourth, so a test that runs the loop
// needs a repeating timer to get out of it.
void Tick(void* user)
{
    LoopState* s = static_cast<LoopState*>(user);
    s->ticks++;
    s->times.push_back(plat::TickMs());
    if (s->ticks == 4)
        plat::QuitApplicationEventLoop();
}

} // namespace

TEST_F(EventsTest, DispatchGoesToFocusWindowAndPumpOnlyCollects)
{
    Log win, app;
    Install(&m_window, kTest, 3, WindowProc, &win);
    Install(plat::ApplicationTarget(), kTest, 3, AppProc, &app);
    s_pumpCalls = 0;
    plat::SetEventPump(Pump);
    plat::CollectPlatformEvents();
    EXPECT_EQ(s_pumpCalls, 1);
    EXPECT_EQ(plat::PendingEventCount(), 1u);
    EXPECT_TRUE(win.calls.empty()); // collected, not dispatched
    // Removed so that the steps below work on the one collected event and the pump cannot post
    // another.
    plat::SetEventPump(nullptr);

    plat::Event e;
    ASSERT_TRUE(plat::ReceiveNextEvent(0, &e));
    plat::DispatchEvent(e); // no focus window: the application
    EXPECT_EQ(app.calls.size(), 1u);
    plat::SetUserFocusTarget(&m_window);
    // The same event again, now with a focus target: the window takes it, so the application count
    // stays at 1.
    plat::DispatchEvent(e);
    EXPECT_EQ(win.calls.size(), 1u);
    EXPECT_EQ(app.calls.size(), 1u);
}

TEST_F(EventsTest, EventLoopFiresTimerOnTheBeatAndServesEvents)
{
    plat::SetManualClock(true, 1000);
    Log app;
    Install(plat::ApplicationTarget(), kTest, 5, AppProc, &app);
    LoopState state;
    // First due at once, then every 25 ms: the calls come at 1000, 1025, 1050 and 1075.
    plat::TimerId timer = plat::InstallEventLoopTimer(0, 25, Tick, &state);
    ASSERT_NE(timer, 0u);
    plat::PostEvent(plat::Event(kTest, 5));
    plat::RunApplicationEventLoop();
    plat::RemoveEventLoopTimer(timer);
    EXPECT_EQ(state.ticks, 4);
    ASSERT_EQ(state.times.size(), 4u);
    EXPECT_EQ(state.times[0], 1000u);
    EXPECT_EQ(state.times[3], 1075u);
    EXPECT_EQ(app.calls.size(), 1u);
    EXPECT_FALSE(plat::IsEventLoopRunning());
}

TEST_F(EventsTest, OneShotTimerAndRemovalInsideLoop)
{
    plat::SetManualClock(true, 0xFFFFFFF0u); // timers across the tick wrap
    LoopState state;
    // An interval of 0 makes the timer fire once, 30 ms from now.
    plat::TimerId once = plat::InstallEventLoopTimer(30, 0, Tick, &state);
    ASSERT_NE(once, 0u);
    // Up to 100 ms in steps of 10, well past the due time, so a second firing would show.
    for (int i = 0; i < 10; i++)
        plat::RunEventLoopOnce(10);
    EXPECT_EQ(state.ticks, 1);
    ASSERT_EQ(state.times.size(), 1u);
    EXPECT_EQ(state.times[0], 0xEu); // 0xFFFFFFF0 + 30 wrapped
}

// A quit asked before the loop runs (by a start-up that dispatched a close)
// ends the loop at once instead of being dropped; the next loop runs again.
TEST_F(EventsTest, QuitAskedBeforeTheLoopEndsIt)
{
    plat::SetManualClock(true, 1000);
    LoopState state;
    plat::TimerId timer = plat::InstallEventLoopTimer(50, 25, Tick, &state);
    plat::QuitApplicationEventLoop();
    plat::RunApplicationEventLoop();
    EXPECT_EQ(state.ticks, 0);
    // The first run used up the quit request, so this one goes on until the timer ends it.
    plat::RunApplicationEventLoop(); // Tick quits at its fourth call
    EXPECT_EQ(state.ticks, 4);
    plat::RemoveEventLoopTimer(timer);
}

namespace
{
int s_nQuitCalls = 0;
void CountQuit()
{
    s_nQuitCalls++;
}
} // namespace

// SIGINT and SIGTERM leave the process running: each becomes one call on the
// main thread at the next collection of events, never inside the handler.
TEST_F(EventsTest, QuitSignalsBecomeOneCallWhenEventsAreCollected)
{
    plat::InstallQuitSignals(CountQuit);
    for (int sig : {SIGTERM, SIGINT})
    {
        s_nQuitCalls = 0;
        // raise returns only after the handler has run, so the request is already pending on the
        // next line.
        ASSERT_EQ(raise(sig), 0);
        EXPECT_TRUE(plat::QuitSignalPending());
        EXPECT_EQ(s_nQuitCalls, 0);
        // A collection on another thread must neither make the call nor use up the request.
        // Joining first keeps it from overlapping the main thread's collection.
        std::thread([] { plat::CollectPlatformEvents(); }).join(); // not the main thread
        EXPECT_EQ(s_nQuitCalls, 0);
        plat::CollectPlatformEvents();
        // The second collection finds no request left, so the count stays at 1.
        plat::CollectPlatformEvents();
        EXPECT_EQ(s_nQuitCalls, 1);
        EXPECT_FALSE(plat::QuitSignalPending());
    }
    plat::InstallQuitSignals(nullptr);
    struct sigaction action = {};
    // With a null new action, sigaction only reads the current one, which shows that passing
    // nullptr above restored the default.
    sigaction(SIGTERM, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}
