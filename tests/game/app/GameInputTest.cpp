// The game's window and manager pass input to the current state; F1 queues
// the tips book; the developer pause key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/app/GameWnd.h"
#include "game/core/StateMgr.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"

namespace
{

// These live at file scope because the command hook captures nothing and the states are made by
// Factory, out of a test's reach. SetUp empties both.
std::vector<std::string> s_calls;
std::vector<unsigned long> s_queued;

// Takes mouse-downs, declines everything else.
class CTakingState : public CVekGameState
{
public:
    bool OnLButtonDown(unsigned short k, int x, int y) override
    {
        s_calls.push_back("state.OnLButtonDown " + std::to_string(k));
        return true;
    }
    bool OnRButtonUp(unsigned short k, int, int) override
    {
        s_calls.push_back("state.OnRButtonUp " + std::to_string(k));
        return false;
    }
    bool OnKeyDown(int ch, long code) override
    {
        s_calls.push_back("state.OnKeyDown " + std::to_string(ch) + " " + std::to_string(code));
        return false;
    }
    bool OnChar(int ch, long) override
    {
        s_calls.push_back("state.OnChar " + std::to_string(ch));
        // The character x is reported as handled, all others as declined.
        return ch == 'x';
    }
};

// Every state id gets the same recording state.
CVekGameState* Factory(unsigned, int, void*, unsigned)
{
    return new CTakingState;
}

// The game manager's input handlers without the game's start-up.
class CInputOnlyMgr : public CGameMgr
{
public:
    bool Init(CVekGameWnd* pWnd, const char* pszCommandLine) override
    {
        // Calls the base manager directly, past CGameMgr's own Init; Term below skips the same
        // level, so the two stay paired.
        return CVekGameMgr::Init(pWnd, pszCommandLine);
    }
    void Term() override { CVekGameMgr::Term(); }
};

CInputOnlyMgr s_mgr;

class CTestGameApp : public CVekGameApp
{
public:
    // Term has to run here: once the base destructor has begun, virtual calls no longer reach the
    // OnDestroy overrides below.
    ~CTestGameApp() override { Term(); }
    CVekGameWnd* OnCreateGameWindow() override { return &g_GameWnd; }
    CVekGameMgr* OnCreateGameManager() override { return &s_mgr; }
    // The window is a global and the manager a static, so both are only terminated, not deleted.
    // Clearing the pointer makes a second call do nothing, which matters because TearDown and the
    // destructor both call Term.
    void OnDestroyGameWindow() override
    {
        if (m_pGameWnd)
            m_pGameWnd->Term();
        m_pGameWnd = nullptr;
    }
    void OnDestroyGameManager() override
    {
        if (m_pGameMgr)
            m_pGameMgr->Term();
        m_pGameMgr = nullptr;
    }
};

class GameInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is put under manual control and old events are dropped before the app starts,
        // so neither real time nor an earlier test's input gets in.
        plat::SetManualClock(true, 1000);
        plat::FlushAllEvents();
        char cmd[] = "";
        ASSERT_TRUE(m_app.Init(nullptr, "game", "TOVARRA5", cmd, VEKGAMEAPP_WINDOWED, 1024, 768));
        m_app.SetActive(true);
        CVekGameWnd::SetPostCommandHook(
            [](HWND, unsigned long id, long)
            {
                s_queued.push_back(id);
                return true;
            });
        // Emptied after Init, so that anything recorded during start-up does not count.
        s_calls.clear();
        s_queued.clear();
        // Both switches are globals that the pause test changes, so each test sets them back.
        g_bDevMode = false;
        g_bTotalPause = false;
    }
    void TearDown() override
    {
        // The hook goes first, then the current state while the app still exists, then the app;
        // the real clock returns last.
        CVekGameWnd::SetPostCommandHook(nullptr);
        g_StateMgr.Term();
        m_app.Term();
        plat::FlushAllEvents();
        plat::SetManualClock(false);
    }
    void Tick(const char* script)
    {
        plat::InputScript s;
        std::string error;
        // A script that does not parse fails with the parser's message before any tick is run.
        ASSERT_TRUE(s.Parse(script, &error)) << error;
        m_app.RunTicks(1, &s);
    }
    CTestGameApp m_app;
};

TEST_F(GameInputTest, WithoutAStateInputIsUnhandledButF1StillQueuesTheTipsBook)
{
    EXPECT_EQ(0u, g_StateMgr.GetCurStateID());
    EXPECT_FALSE(s_mgr.OnLButtonDown(MK_LBUTTON, 1, 1));
    EXPECT_FALSE(s_mgr.OnKeyDown(19, 1));
    EXPECT_FALSE(g_GameWnd.OnMouseMove(0, 1, 1));
    // 16 and 122 are the character and key code used for F1; the scripted F1 in the next test also
    // yields character 16. The window handles the key itself, so it needs no state.
    EXPECT_TRUE(g_GameWnd.OnKeyDown(16, 122));
    EXPECT_EQ(std::vector<unsigned long>{PLAYCMD_HELP}, s_queued);
}

TEST_F(GameInputTest, InputReachesTheCurrentState)
{
    g_StateMgr.Init(Factory);
    ASSERT_TRUE(g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0));
    // All five events are played in one tick. The right release is expected with flags 0 although
    // no line releases the left button.
    Tick("1 ldown 10 10 shift\n1 rup 5 5\n1 key x\n1 key F1\n1 key A\n");
    std::vector<std::string> want = {
        "state.OnLButtonDown 5", // MK_LBUTTON | MK_SHIFT
        "state.OnRButtonUp 0",   "state.OnKeyDown 120 7", "state.OnChar 120",
        "state.OnChar 16",      // F1's key-down stops at the window, its character not
        "state.OnKeyDown 97 0", // once only, though declined
        "state.OnChar 97",
    };
    // The whole list is compared, so a missing, repeated or reordered call fails as well.
    EXPECT_EQ(want, s_calls);
    EXPECT_EQ(std::vector<unsigned long>{PLAYCMD_HELP}, s_queued);
}

TEST_F(GameInputTest, CharacterNineteenTogglesTheDeveloperPause)
{
    g_StateMgr.Init(Factory);
    ASSERT_TRUE(g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0));
    // Outside developer mode character 19 is an ordinary key: it goes to the state, which declines
    // it, and the pause stays off.
    EXPECT_FALSE(s_mgr.OnKeyDown(19, 1));
    EXPECT_FALSE(g_bTotalPause);
    g_bDevMode = true;
    EXPECT_TRUE(s_mgr.OnKeyDown(19, 1));
    EXPECT_TRUE(g_bTotalPause);
    EXPECT_TRUE(s_mgr.OnKeyDown(19, 1));
    EXPECT_FALSE(g_bTotalPause);
    // Even in developer mode other characters are not taken by the manager.
    EXPECT_FALSE(s_mgr.OnKeyDown(20, 1));
}

} // namespace
