/*
 * Checks the Win32 clock, Sleep and message calls on top of the platform's event queue.
 * PostMessage queues an event that a later ReceiveNextEvent or a turn of the event loop hands out,
 * while SendMessage runs the handlers before it returns. Remember records what a handler got, and
 * its take flag decides whether the event goes further. The queue, the pump, the clock and the
 * installed handlers are global, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"

namespace
{

class Win32Events : public ::testing::Test
{
protected:
    void SetUp() override { plat::FlushAllEvents(); }
    void TearDown() override
    {
        // The handlers point at Seen objects local to a test body, which are gone by now, so none
        // may stay installed.
        for (plat::HandlerId id : m_ids)
            plat::RemoveEventHandler(id);
        plat::FlushAllEvents();
        plat::SetEventPump(nullptr);
        plat::SetManualClock(false);
    }
    std::vector<plat::HandlerId> m_ids;
};

int s_pumped = 0;
void CountingPump()
{
    s_pumped++;
}

struct Seen
{
    std::vector<plat::Event> events;
    bool take = false;
};

bool Remember(plat::Event& e, void* user)
{
    Seen* s = static_cast<Seen*>(user);
    // Stores a copy, so the test can look at the event after the call has ended.
    s->events.push_back(e);
    return s->take;
}

} // namespace

TEST_F(Win32Events, TickCountsWrapAndAgree)
{
    plat::SetManualClock(true, 0xFFFFFFFFu);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    EXPECT_EQ(timeGetTime(), GetTickCount());
    DWORD before = GetTickCount();
    Sleep(2);
    // 0xFFFFFFFF plus 2 wraps to 1, and the unsigned difference is still 2.
    EXPECT_EQ(GetTickCount(), 1u);
    EXPECT_EQ(GetTickCount() - before, 2u);
}

TEST_F(Win32Events, SleepOnMainThreadCollectsButNeverDispatches)
{
    Seen app;
    app.take = true;
    plat::EventTypeSpec eventType = {kEventClassCommand, kEventCommandProcess};
    m_ids.push_back(
        plat::InstallEventHandler(plat::ApplicationTarget(), &eventType, 1, Remember, &app));
    ASSERT_EQ(PostMessage(nullptr, WM_COMMAND, 40002, 0), 0);
    s_pumped = 0;
    plat::SetEventPump(CountingPump);
    // Even a zero sleep must pump at least once.
    Sleep(0);
    EXPECT_GE(s_pumped, 1);
    uint32_t t = GetTickCount();
    Sleep(12); // real clock
    EXPECT_GE(GetTickCount() - t, 12u);
    EXPECT_GE(s_pumped, 2);
    // The handler would take the command, so an empty list and one pending event prove that Sleep
    // left it queued.
    EXPECT_TRUE(app.events.empty());
    EXPECT_EQ(plat::PendingEventCount(), 1u);
    // The event loop dispatches it.
    plat::RunEventLoopOnce(0);
    EXPECT_EQ(app.events.size(), 1u);
}

TEST_F(Win32Events, SleepOnWorkerThreadDoesNotPump)
{
    s_pumped = 0;
    plat::SetEventPump(CountingPump);
    std::thread worker([] { Sleep(1); });
    // Joining first makes the count final, so it can be read without a lock.
    worker.join();
    EXPECT_EQ(s_pumped, 0);
}

TEST_F(Win32Events, PostedMessagesArriveAsEvents)
{
    int window = 0;
    ASSERT_EQ(PostMessage(&window, WM_COMMAND, 42059, 7), 0);
    ASSERT_EQ(PostMessage(&window, WM_CLOSE, 3, 0), 0);
    ASSERT_EQ(PostMessage(&window, WM_SYSCOMMAND, SC_MINIMIZE, reinterpret_cast<LPARAM>(&window)),
              0);
    // Only the low byte is the character: 0x1241 arrives as 0x41, with the modifiers 0.
    ASSERT_EQ(PostMessage(&window, WM_CHAR, 0x1241, 0), 0);

    plat::Event e;
    plat::CommandRecord cmd = {};
    void* p = nullptr;
    int64_t v = 0;
    ASSERT_TRUE(plat::ReceiveNextEvent(0, &e));
    EXPECT_TRUE(e.Is(kEventClassCommand, kEventCommandProcess));
    ASSERT_TRUE(e.GetCommand(kEventParamDirectObject, &cmd));
    EXPECT_EQ(cmd.commandID, 42059u);
    // For WM_COMMAND, wParam becomes the command ID and lParam the attributes.
    EXPECT_EQ(cmd.attributes, 7u);
    ASSERT_TRUE(e.GetPtr(kEventParamWindowRef, &p));
    EXPECT_EQ(p, &window);

    ASSERT_TRUE(plat::ReceiveNextEvent(0, &e));
    // WM_CLOSE keeps its number as the event's kind and carries wParam as the direct object.
    EXPECT_TRUE(e.Is(kEventClassVKRA, WM_CLOSE));
    ASSERT_TRUE(e.GetInt(kEventParamDirectObject, &v));
    EXPECT_EQ(v, 3);

    ASSERT_TRUE(plat::ReceiveNextEvent(0, &e));
    EXPECT_TRUE(e.Is(kEventClassVKRA, WM_SYSCOMMAND));
    ASSERT_TRUE(e.GetInt(kEventParamDirectObject, &v));
    EXPECT_EQ(v, SC_MINIMIZE);
    ASSERT_TRUE(e.GetPtr(kEventParamWindowRef, &p)); // lParam names the window
    EXPECT_EQ(p, &window);

    ASSERT_TRUE(plat::ReceiveNextEvent(0, &e));
    EXPECT_TRUE(e.Is(kEventClassVKRA, WM_CHAR));
    ASSERT_TRUE(e.GetInt(kEventParamKeyMacCharCodes, &v));
    EXPECT_EQ(v, 0x41);
    ASSERT_TRUE(e.GetInt(kEventParamKeyModifiers, &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(plat::ReceiveNextEvent(0, &e));
}

TEST_F(Win32Events, PostFromWorkerThread)
{
    std::thread worker([] { PostMessage(nullptr, WM_COMMAND, 5, -1); });
    worker.join();
    plat::Event e;
    plat::CommandRecord cmd = {};
    ASSERT_TRUE(plat::ReceiveNextEvent(0, &e));
    ASSERT_TRUE(e.GetCommand(kEventParamDirectObject, &cmd));
    // The lParam of -1 arrives as its low 32 bits.
    EXPECT_EQ(cmd.attributes, 0xFFFFFFFFu);
}

TEST_F(Win32Events, SentMessagesAreDeliveredAtOnce)
{
    // The window is only an address here, so that of a local variable will do.
    int window = 0;
    Seen win, app;
    m_ids.push_back(
        plat::InstallEventHandler(plat::WindowTarget(&window), nullptr, 0, Remember, &win));
    m_ids.push_back(
        plat::InstallEventHandler(plat::ApplicationTarget(), nullptr, 0, Remember, &app));

    // A command the window does not take goes on to the application.
    app.take = true;
    EXPECT_EQ(SendMessage(&window, WM_COMMAND, 40007, 12), 0);
    // The window saw the command but did not take it, as win.take stays false.
    ASSERT_EQ(win.events.size(), 1u);
    ASSERT_EQ(app.events.size(), 1u);
    plat::CommandRecord cmd = {};
    ASSERT_TRUE(app.events[0].GetCommand(kEventParamDirectObject, &cmd));
    EXPECT_EQ(cmd.commandID, 40007u);
    EXPECT_EQ(cmd.attributes, 12u);

    // Without a window: the application only.
    EXPECT_EQ(SendMessage(nullptr, 1234, 9, -3), 0);
    EXPECT_EQ(win.events.size(), 1u);
    ASSERT_EQ(app.events.size(), 2u);
    // This refers into the vector, which the next SendMessage appends to, so it must not be used
    // after that.
    const plat::Event& e = app.events[1];
    EXPECT_TRUE(e.Is(kEventClassOPFX, 1234));
    int64_t v = 0;
    ASSERT_TRUE(e.GetInt(kEventParamCommandParam, &v));
    EXPECT_EQ(v, -3);
    ASSERT_TRUE(e.GetInt(kEventParamDirectObject, &v));
    EXPECT_EQ(v, 9);

    app.take = false;
    // Both handlers decline, so the sender is told that nobody handled it.
    EXPECT_EQ(SendMessage(&window, 1234, 0, 0), plat::kEventNotHandled);
    EXPECT_EQ(plat::PendingEventCount(), 0u); // sent, never queued
}
