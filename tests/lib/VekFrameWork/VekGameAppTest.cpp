// The application object and the game window without a display: the start-up
// record, the window-less target, ticks, Abort, commands and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameMgr.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"
#include "platform/window/PlatWindow.h"

namespace
{

// Starts the application object with a hidden window and checks the order in which application,
// window and manager are created, called and ended. The test classes override the virtual calls
// and append a line to this shared list, which a test then compares as a whole. The fixture clears
// the list and the event queue and runs on a manual clock, so ticks pass without real waiting. The
// application makes its window first and its manager second, and ends them in the opposite order.
std::vector<std::string> s_calls;

class CCountMgr : public CVekGameMgr
{
public:
    ~CCountMgr() override { s_calls.push_back("mgr deleted"); }
    bool OnUpdate() override
    {
        s_calls.push_back("OnUpdate");
        // The base update still runs, so the frame time that the tick test reads afterwards is the
        // base class's own.
        return CVekGameMgr::OnUpdate();
    }
    bool OnInactiveUpdate() override
    {
        s_calls.push_back("OnInactiveUpdate");
        return false;
    }
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override
    {
        s_calls.push_back("mgr.OnCommand " + std::to_string(wCode) + " " + std::to_string(dwId) +
                          " " + std::to_string(lParam));
        // Takes whatever gets this far; the manager is the last of the three to be asked.
        return true;
    }
};

class CCountWnd : public CVekGameWnd
{
public:
    ~CCountWnd() override { s_calls.push_back("wnd deleted"); }
    bool OnCommand(unsigned short, unsigned long dwId, long) override
    {
        s_calls.push_back("wnd.OnCommand " + std::to_string(dwId));
        // Takes id 2 alone, so id 3 is passed on to the manager.
        return dwId == 2;
    }
};

class CCountApp : public CVekGameApp
{
public:
    // Term has to run here: once this destructor is done, virtual calls no longer reach the
    // overrides of this class.
    ~CCountApp() override { Term(); }
    CVekGameWnd* OnCreateGameWindow() override
    {
        m_nWindows++;
        return new CCountWnd;
    }
    CVekGameMgr* OnCreateGameManager() override
    {
        m_nManagers++;
        // Null plays a failed creation. Otherwise the object passes to the application, which
        // deletes it when it ends.
        return m_bNoManager ? nullptr : new CCountMgr;
    }
    bool OnCommand(unsigned short, unsigned long dwId, long) override
    {
        s_calls.push_back("app.OnCommand " + std::to_string(dwId));
        return dwId == 1;
    }
    void DisplayAbortMessage() override { s_calls.push_back("abort message"); }
    int m_nWindows = 0;
    int m_nManagers = 0;
    bool m_bNoManager = false;
};

class VekGameAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock starts at 10000 and moves under program control, so the frame times come out
        // the same on any machine.
        plat::SetManualClock(true, 10000);
        plat::FlushAllEvents();
        s_calls.clear();
    }
    void TearDown() override
    {
        plat::FlushAllEvents();
        // Takes away a quit that a test left behind, which would otherwise end the next test's
        // event loop at once.
        plat::TakeEventLoopQuit();
        plat::SetManualClock(false);
        s_calls.clear();
    }
    bool Start(CCountApp& app, const char* title = "Title")
    {
        // The command line is passed as a writable array, since a string literal does not convert
        // to a plain char pointer.
        char cmd[] = "";
        return app.Init(nullptr, title, "CLASSNAME", cmd, VEKGAMEAPP_WINDOWED | VEKGAMEAPP_HIDDEN,
                        1024, 768);
    }
};

TEST_F(VekGameAppTest, RecordOfTheWrongSizeIsRefused)
{
    CCountApp app;
    VekGameAppInit_struct init;
    std::memset(&init, 0, sizeof(init));
    // Tries nothing at all, one byte too few (787) and one too many: the size must match exactly,
    // larger is not accepted either.
    for (DWORD size : {0u, 788u - 1, VEKGAMEAPPINIT_SIZE + 1})
    {
        init.dwSize = size;
        EXPECT_FALSE(app.Init(&init, nullptr, nullptr)) << size;
    }
    EXPECT_FALSE(app.Init(nullptr, nullptr, nullptr));
    // The refusal comes before anything is created, so there is no window to clean up.
    EXPECT_EQ(0, app.m_nWindows);
    EXPECT_EQ(nullptr, app.GetGameWnd());
    EXPECT_FALSE(app.Run());
}

TEST_F(VekGameAppTest, EmptyTitleAndWindowClassFollowTheClassName)
{
    CCountApp app;
    ASSERT_TRUE(Start(app, ""));
    EXPECT_STREQ("CLASSNAME", app.GetInitRecord().szTitle);
    // The window class name is built from the class name with "Class" added.
    EXPECT_STREQ("CLASSNAMEClass", app.GetInitRecord().szWndClassName);
    EXPECT_STREQ("CLASSNAME", app.GetCreateStruct().lpszName);
    EXPECT_STREQ("CLASSNAME", plat::GetGameWindowTitle());
    // Windowed without centring: the system's position, the record's size.
    EXPECT_EQ(CW_USEDEFAULT, app.GetCreateStruct().x);
    EXPECT_EQ(1024, app.GetCreateStruct().cx);
    EXPECT_EQ(768, app.GetCreateStruct().cy);
    // Ended before the next application starts, because a second window object is refused while
    // one exists.
    app.Term();

    // Full screen without a display: the screen is the picture, at (0, 0).
    CCountApp full;
    char cmd[] = "";
    ASSERT_TRUE(full.Init(nullptr, "t", "C", cmd, VEKGAMEAPP_HIDDEN, 800, 600));
    EXPECT_EQ(0, full.GetCreateStruct().x);
    EXPECT_EQ(0, full.GetCreateStruct().y);
    EXPECT_EQ(800, full.GetCreateStruct().cx);
    EXPECT_EQ(600, full.GetCreateStruct().cy);
    full.Term();

    // A title that does not fit its field is cut.
    CCountApp app2;
    std::string longTitle(300, 't');
    ASSERT_TRUE(Start(app2, longTitle.c_str()));
    // The 300 characters are cut to 255, which leaves the terminating zero in place.
    EXPECT_EQ(255u, std::strlen(app2.GetInitRecord().szTitle));
}

TEST_F(VekGameAppTest, HeadlessWindowIsTheWindowlessTarget)
{
    CCountApp app;
    ASSERT_TRUE(Start(app));
    CVekGameWnd* wnd = app.GetGameWnd();
    ASSERT_NE(nullptr, wnd);
    EXPECT_TRUE(wnd->IsValid());
    // The window object counts as valid although no window is open on the platform; its handle is
    // the window-less target instead.
    EXPECT_FALSE(plat::IsGameWindowOpen());
    EXPECT_EQ(plat::GetWindowlessTarget(), wnd->GetHandle());
    EXPECT_EQ(wnd, CVekGameWnd::GetGameWnd());
    EXPECT_EQ(app.GetGameMgr(), wnd->GetGameMgr());
    EXPECT_EQ(wnd, app.GetGameMgr()->GetGameWnd());
    // One window object only.
    CVekGameWnd second;
    CREATESTRUCT cs = app.GetCreateStruct();
    // The refused attempt must also leave the registered window alone, as the next line checks.
    EXPECT_FALSE(second.Init(&cs, &app, 0));
    EXPECT_EQ(wnd, CVekGameWnd::GetGameWnd());
    app.Term();
    EXPECT_EQ(nullptr, CVekGameWnd::GetGameWnd());
    // The manager ends before the window.
    ASSERT_EQ(2u, s_calls.size());
    EXPECT_EQ("mgr deleted", s_calls[0]);
    EXPECT_EQ("wnd deleted", s_calls[1]);
}

TEST_F(VekGameAppTest, MissingManagerFailsAndTermEndsTheWindow)
{
    CCountApp app;
    app.m_bNoManager = true;
    EXPECT_FALSE(Start(app));
    // The window was made before the manager was asked for, and a failed Init leaves it in place.
    // The caller has to call Term to end it.
    EXPECT_NE(nullptr, app.GetGameWnd());
    app.Term();
    EXPECT_EQ(nullptr, app.GetGameWnd());
}

TEST_F(VekGameAppTest, TicksUpdateOnlyWhileUpdatingAndInactiveTicksCallTheInactiveUpdate)
{
    CCountApp app;
    ASSERT_TRUE(Start(app));
    // Not active until activated.
    EXPECT_EQ(2u, app.RunTicks(2, nullptr));
    app.SetActive(true);
    EXPECT_EQ(1u, app.RunTicks(1, nullptr));
    // From here a tick still counts in the result of RunTicks, but it calls neither update; the
    // list below has three calls for four ticks.
    app.SetUpdating(false);
    EXPECT_EQ(1u, app.RunTicks(1, nullptr));
    std::vector<std::string> want = {"OnInactiveUpdate", "OnInactiveUpdate", "OnUpdate"};
    EXPECT_EQ(want, s_calls);
    // Inactive ticks are no frames: the frame spans them.
    EXPECT_EQ(75u, app.GetGameMgr()->GetFrameTime());
}

TEST_F(VekGameAppTest, AbortPostsOneCloseAndTheCloseEndsTheRun)
{
    CCountApp app;
    ASSERT_TRUE(Start(app));
    app.SetActive(true);
    app.Abort(3, 4);
    // The second Abort changes nothing: one close is pending and the codes stay 3 and 4.
    app.Abort(5, 6);
    EXPECT_TRUE(app.IsAborting());
    EXPECT_FALSE(app.IsUpdating());
    EXPECT_EQ(1u, plat::PendingEventCount());
    int c1 = 0, c2 = 0;
    app.GetAbortCodes(&c1, &c2);
    EXPECT_EQ(3, c1);
    EXPECT_EQ(4, c2);
    // Ten ticks are allowed, but the pending close ends the run in the first.
    EXPECT_EQ(1u, app.RunTicks(10, nullptr));
    EXPECT_TRUE(app.GetGameWnd()->IsClosing());
    EXPECT_EQ(nullptr, app.GetGameMgr());
    // The tick timer is gone too, so no later tick can call a manager that has ended.
    EXPECT_EQ(0u, g_MainTimerRef);
    std::vector<std::string> want = {"mgr deleted", "abort message"};
    // No OnUpdate appears, since Abort switched updating off before the tick.
    EXPECT_EQ(want, s_calls);
    // A second close does nothing.
    s_calls.clear();
    EXPECT_TRUE(app.GetGameWnd()->OnClose());
    // The same again by way of the event queue: the request is accepted and handled, and nothing
    // is ended a second time.
    EXPECT_TRUE(plat::PostQuitRequest());
    plat::RunEventLoopOnce(0);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(VekGameAppTest, CommandsGoToApplicationWindowThenManager)
{
    CCountApp app;
    ASSERT_TRUE(Start(app));
    CVekGameWnd* wnd = app.GetGameWnd();
    EXPECT_TRUE(wnd->DispatchCommand(1, 0));
    EXPECT_TRUE(wnd->DispatchCommand(2, 0));
    // The upper 16 bits are the code and the lower 16 the id, so 0x00070003 arrives as code 7 and
    // id 3.
    EXPECT_TRUE(wnd->DispatchCommand(0x00070003, -5));
    // The walk stops at the first taker: id 1 stays with the application, id 2 stops at the
    // window, and id 3 is refused by both and reaches the manager.
    std::vector<std::string> want = {"app.OnCommand 1", "app.OnCommand 2", "wnd.OnCommand 2",
                                     "app.OnCommand 3", "wnd.OnCommand 3", "mgr.OnCommand 7 3 -5"};
    EXPECT_EQ(want, s_calls);

    // Posted commands reach the manager from the loop, even while inactive;
    // sent ones before the call returns.
    s_calls.clear();
    EXPECT_TRUE(wnd->SendCommand(42, 9));
    EXPECT_TRUE(wnd->PostCommand(43, -1));
    // The sent command made its three calls, one for each receiver, and the posted one is still
    // waiting. That is why the manager's entries are at 2 and 5.
    EXPECT_EQ(3u, s_calls.size());
    plat::RunEventLoopOnce(0);
    ASSERT_EQ(6u, s_calls.size());
    EXPECT_EQ("mgr.OnCommand 0 42 9", s_calls[2]);
    EXPECT_EQ("mgr.OnCommand 0 43 -1", s_calls[5]);

    // With the game's queue installed, PostCommand goes there.
    static unsigned long s_id;
    // The hook is a plain function pointer, so the lambda cannot capture; the id travels out
    // through a static variable.
    CVekGameWnd::SetPostCommandHook(
        [](HWND, unsigned long id, long)
        {
            s_id = id;
            return true;
        });
    EXPECT_TRUE(wnd->PostCommand(42060, 0));
    // The hook belongs to the class and would stay in force for later tests.
    CVekGameWnd::SetPostCommandHook(nullptr);
    EXPECT_EQ(42060u, s_id);
    // The platform's queue is empty, so the hook took the place of the ordinary posting.
    EXPECT_EQ(0u, plat::PendingEventCount());
}

TEST_F(VekGameAppTest, RemoveMessageDropsPendingKeyAndMouseDowns)
{
    CCountApp app;
    ASSERT_TRUE(Start(app));
    plat::PostKey(true, 0, 'a', 0);
    plat::PostKey(false, 0, 'a', 0);
    plat::PostMouseButton(true, 1, 5, 5, 1, 0);
    plat::PostMouseButton(false, 1, 5, 5, 1, 0);
    // Removes the key press and leaves its release: four events become three. The mouse press goes
    // the same way below, so two releases remain.
    app.GetGameWnd()->RemoveMessage(WM_KEYDOWN);
    EXPECT_EQ(3u, plat::PendingEventCount());
    app.GetGameWnd()->RemoveMessage(WM_LBUTTONDOWN);
    EXPECT_EQ(2u, plat::PendingEventCount());
    // No move is waiting, so the call finds nothing and leaves the releases alone.
    app.GetGameWnd()->RemoveMessage(WM_MOUSEMOVE);
    EXPECT_EQ(2u, plat::PendingEventCount());
}

} // namespace

namespace
{

// A start-up that, as the game's does, dispatches the events queued so far,
// after a quit came in.
class CQuitAtStartMgr : public CVekGameMgr
{
public:
    bool Init(CVekGameWnd* pWnd, const char* pszCommandLine) override
    {
        // The base must be set up first, since the events dispatched below can reach this manager
        // through the window.
        if (!CVekGameMgr::Init(pWnd, pszCommandLine))
            return false;
        m_pfnQuit(pWnd);
        plat::Event e;
        // Takes events without waiting until none is left, so the quit is handled while Init is
        // still on the stack. An end at this point would put "mgr ended" before "mgr started" in
        // the list.
        while (plat::ReceiveNextEvent(0, &e))
            plat::DispatchEvent(e);
        s_calls.push_back("mgr started");
        return true;
    }
    // Has to be set before the application's Init, as the manager calls it without a test for
    // null.
    void (*m_pfnQuit)(CVekGameWnd*) = nullptr;
};

// Its manager is its own, as the game's is.
class CQuitAtStartApp : public CVekGameApp
{
public:
    ~CQuitAtStartApp() override { Term(); }
    // Hands out the address of a member, which must not be deleted; the override below therefore
    // ends the manager with Term.
    CVekGameMgr* OnCreateGameManager() override { return &m_Mgr; }
    void OnDestroyGameManager() override
    {
        // The test makes a second call harmless: once the pointer is null, nothing is ended or
        // logged again.
        if (m_pGameMgr)
        {
            m_Mgr.Term();
            s_calls.push_back("mgr ended");
        }
        m_pGameMgr = nullptr;
    }
    CQuitAtStartMgr m_Mgr;
};

void PostCloseButton(CVekGameWnd* pWnd)
{
    plat::Event e(plat::kClassWindow, plat::kWindowClose);
    // The event is aimed at the window's own target, the way a click on its close button would
    // reach it.
    e.SetTarget(plat::WindowTarget(pWnd->GetHandle()));
    plat::PostEvent(e);
}

bool s_bCutOff = false;

} // namespace

// A quit during the start-up (a signal's quit request or the window's close
// button, each once or again) ends the run once the start-up is whole: the
// manager is not ended under its own Init, and the event loop does not start
// over the quit and run for ever.
TEST_F(VekGameAppTest, QuitDuringStartUpEndsTheRunOnceStarted)
{
    struct Case
    {
        const char* what;
        void (*quit)(CVekGameWnd*);
    } cases[] = {
        {"quit request", [](CVekGameWnd*) { plat::PostQuitRequest(); }},
        {"close button", PostCloseButton},
        {"both, twice",
         [](CVekGameWnd* w)
         {
             plat::PostQuitRequest();
             PostCloseButton(w);
             plat::PostQuitRequest();
         }},
    };
    for (const Case& c : cases)
    {
        s_calls.clear();
        CQuitAtStartApp app;
        // Set before Init, which runs the manager's Init and with it this function.
        app.m_Mgr.m_pfnQuit = c.quit;
        char cmd[] = "";
        ASSERT_TRUE(app.Init(nullptr, "Title", "CLASSNAME", cmd,
                             VEKGAMEAPP_WINDOWED | VEKGAMEAPP_HIDDEN, 1024, 768))
            << c.what;
        // A loop that would never end is cut off after a minute of its clock.
        s_bCutOff = false;
        // The callback is a lambda without captures, so it reports through the file-level flag. It
        // fires while the loop runs and stops it, which turns an endless run into a failed check.
        plat::TimerId guard = plat::InstallEventLoopTimer(
            60000, 0,
            [](void*)
            {
                s_bCutOff = true;
                plat::QuitApplicationEventLoop();
            },
            nullptr);
        app.Run();
        // Removed in each round, so the guard of one case cannot fire in the loop of the next.
        plat::RemoveEventLoopTimer(guard);
        EXPECT_FALSE(s_bCutOff) << c.what;
        // One start and then one end, in this order, even when several quits are queued.
        std::vector<std::string> want = {"mgr started", "mgr ended"};
        EXPECT_EQ(want, s_calls) << c.what;
        EXPECT_TRUE(app.GetGameWnd()->IsClosing()) << c.what;
    }
}
