// The state manager's hook orders: set, push, pop, a set under a dialog,
// failed Init in a set and in a push, refusals and Term.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lib/VekFrameWork/VekGameState.h"

namespace
{

// Shared by the tests below. States write to it from their constructor and destructor as well as
// their hooks, so each test clears it at its end, and HookOrders also clears it just before the
// step it measures.
std::vector<std::string> s_log;

void Log(unsigned id, const std::string& what)
{
    s_log.push_back(std::to_string(id) + "." + what);
}

// Id 50 fails its Init; ids 90 and up have no state class.
class CLoggedState : public CVekGameState
{
public:
    explicit CLoggedState(unsigned id) : m_nMade(id) { Log(id, "new"); }
    ~CLoggedState() override { Log(m_nMade, "deleted"); }
    // The base Init runs even for id 50, and its result is dropped: only the id decides whether
    // this state fails. The flags handed on here are what PreviousIdAndStateValues reads back with
    // GetFlags.
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override
    {
        Log(m_nMade, "Init");
        CVekGameState::Init(nId, nFlags, pData, nLen);
        return nId != 50;
    }
    void Term() override
    {
        Log(m_nMade, "Term");
        CVekGameState::Term();
    }
    // The four hooks log their argument and agree to everything, so a failure in these tests comes
    // from Init, the factory or the manager itself.
    bool OnEnter(unsigned n) override { return Hook("OnEnter", n); }
    bool OnExit(unsigned n) override { return Hook("OnExit", n); }
    bool OnPush(unsigned n) override { return Hook("OnPush", n); }
    bool OnPop(unsigned n) override { return Hook("OnPop", n); }

private:
    bool Hook(const char* name, unsigned n)
    {
        // The cast makes an id of (unsigned)-1 print as -1, as in the "1.OnEnter(-1)" expected
        // from a first set.
        Log(m_nMade, std::string(name) + "(" + std::to_string((int)n) + ")");
        return true;
    }
    // Kept apart from the base's id, which is still -1 before Init, so that "new" and the later
    // lines carry the right number.
    unsigned m_nMade;
};

// The caller takes over the new state; the expected logs show the manager deleting it. For 95 no
// state is built, so not even "new" is logged.
CVekGameState* Factory(unsigned id, int, void*, unsigned)
{
    return id >= 90 ? nullptr : new CLoggedState(id);
}

std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v)
        s += (s.empty() ? "" : " ") + x;
    return s;
}

// Runs "set N", "push N", "pop" and "term" steps; the log of the last step.
struct Case
{
    const char* name;
    std::vector<const char*> setup;
    const char* step;
    bool result;
    // Empty when the step must run no hook and make no state.
    const char* log;
    // 0 also stands for no current state, as after a failed set or a term.
    unsigned cur; // GetCurStateID
    int saved;    // saved state's id, -1 none
};

// "pop" and "term" carry no number, so id stays 0 and is not used. "set 4294967295" reads as the
// largest 32-bit unsigned value, which is id -1. A word other than set, push or pop ends in Term
// and true, so a misspelt step would not be noticed here.
bool Step(CVekGameStateMgr& mgr, const std::string& step)
{
    std::istringstream in(step);
    std::string op;
    unsigned id = 0;
    in >> op >> id;
    if (op == "set")
        return mgr.SetState(id, 0, nullptr, 0);
    if (op == "push")
        return mgr.PushState(id, 0, nullptr, 0);
    if (op == "pop")
        return mgr.PopState();
    mgr.Term();
    return true;
}

TEST(VekGameStateMgrTest, HookOrders)
{
    // In the rows that succeed, the new state is made before the old one hears OnExit or OnPush.
    // That order is what lets a missing state class leave the old state untouched, while a failed
    // Init comes too late for a set to keep it.
    const Case cases[] = {
        {"first set", {}, "set 1", true, "1.new 1.Init 1.OnEnter(-1)", 1, -1},
        {"switch",
         {"set 1"},
         "set 2",
         true,
         "2.new 1.OnExit(2) 1.Term 1.deleted 2.Init 2.OnEnter(1)",
         2,
         -1},
        {"push", {"set 1"}, "push 2", true, "2.new 1.OnPush(2) 2.Init 2.OnEnter(-1)", 2, 1},
        {"pop",
         {"set 1", "push 2"},
         "pop",
         true,
         "2.OnExit(1) 2.Term 2.deleted 1.OnPop(2) 1.OnEnter(2)",
         1,
         -1},
        {"set under a dialog replaces the dialog only",
         {"set 1", "push 2"},
         "set 3",
         true,
         "3.new 2.OnExit(3) 2.Term 2.deleted 3.Init 3.OnEnter(2)",
         3,
         1},
        {"push without a current state", {}, "push 2", true, "2.new 2.Init 2.OnEnter(-1)", 2, -1},
        {"failed Init in a set leaves no state",
         {"set 1"},
         "set 50",
         false,
         "50.new 1.OnExit(50) 1.Term 1.deleted 50.Init 50.Term 50.deleted",
         0,
         -1},
        {"failed Init in a push is undone",
         {"set 1"},
         "push 50",
         false,
         "50.new 1.OnPush(50) 50.Init 50.Term 50.deleted 1.OnPop(50)",
         1,
         -1},
        {"no state class: set changes nothing", {"set 1"}, "set 95", false, "", 1, -1},
        {"no state class: push changes nothing", {"set 1"}, "push 95", false, "", 1, -1},
        {"a second push is refused", {"set 1", "push 2"}, "push 3", false, "", 2, 1},
        {"pop without a saved state", {"set 1"}, "pop", false, "", 1, -1},
        {"id -1 is refused", {"set 1"}, "set 4294967295", false, "", 1, -1},
        {"term ends the pushed state first",
         {"set 1", "push 2"},
         "term",
         true,
         "2.Term 2.deleted 1.Term 1.deleted",
         0,
         -1},
    };
    for (const Case& c : cases)
    {
        CVekGameStateMgr mgr;
        ASSERT_TRUE(mgr.Init(Factory));
        for (const char* s : c.setup)
            ASSERT_TRUE(Step(mgr, s)) << c.name << ": " << s;
        // Drops the lines of the setup steps, and whatever the previous row's manager logged when
        // it went out of scope.
        s_log.clear();
        EXPECT_EQ(c.result, Step(mgr, c.step)) << c.name;
        EXPECT_EQ(c.log, Join(s_log)) << c.name;
        EXPECT_EQ(c.cur, mgr.GetCurStateID()) << c.name;
        EXPECT_EQ(c.saved, mgr.GetSaveState() ? (int)mgr.GetSaveState()->GetID() : -1) << c.name;
        EXPECT_EQ(c.saved >= 0, mgr.ExistSaveState()) << c.name;
    }
    s_log.clear();
}

// The manager undoes the failed push before PushState returns, so the pop that follows finds no
// saved state and is refused, and state 1 stays current.
TEST(VekGameStateMgrTest, AFailedPushCanBePoppedNeverTwice)
{
    CVekGameStateMgr mgr;
    mgr.Init(Factory);
    ASSERT_TRUE(mgr.SetState(1, 0, nullptr, 0));
    EXPECT_FALSE(mgr.PushState(50, 0, nullptr, 0));
    EXPECT_FALSE(mgr.PopState());
    // The state is still alive and a later push works.
    EXPECT_TRUE(mgr.PushState(2, 0, nullptr, 0));
    EXPECT_TRUE(mgr.PopState());
    EXPECT_EQ(1u, mgr.GetCurStateID());
    // Term comes before the clear, so the lines logged while state 1 ends are dropped too.
    mgr.Term();
    s_log.clear();
}

TEST(VekGameStateMgrTest, PreviousIdAndStateValues)
{
    CVekGameStateMgr mgr;
    // The two getters differ when there is nothing to report: 0 for the current id, -1 for the
    // previous one.
    EXPECT_EQ(0u, mgr.GetCurStateID());
    EXPECT_EQ(-1, mgr.GetPrevStateID());
    // Without a factory no state can be made.
    EXPECT_FALSE(mgr.SetState(1, 0, nullptr, 0));
    mgr.Init(Factory);
    int data = 7;
    ASSERT_TRUE(mgr.SetState(1, 3, &data, 4));
    EXPECT_EQ(-1, mgr.GetPrevStateID());
    EXPECT_EQ(3, mgr.GetCurState()->GetFlags());
    ASSERT_TRUE(mgr.SetState(2, 0, nullptr, 0));
    EXPECT_EQ(1, mgr.GetPrevStateID());
    // A push leaves the previous id alone.
    ASSERT_TRUE(mgr.PushState(3, 0, nullptr, 0));
    EXPECT_EQ(1, mgr.GetPrevStateID());
    mgr.Term();
    EXPECT_EQ(nullptr, mgr.GetCurState());
    s_log.clear();

    // A state that never had Init called, to check the base class's own answers.
    CVekGameState state;
    EXPECT_EQ((unsigned)-1, state.GetID());
    EXPECT_TRUE(state.OnEnter(0));
    EXPECT_FALSE(state.OnPause());
    EXPECT_FALSE(state.OnLButtonDown(1, 0, 0));
}

} // namespace
