// The level dialog over a plain screen on the memory device: the page it
// opens on, the buttons the profile enables, which row commands choose, the
// three endings after the fade-out and Do while a dialog is up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/GameCommands.h"
#include "game/core/BaseState.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Fades.h"
#include "game/play/LevelState.h"
#include "game/presentation/Logics.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"
#include "tests/game/play/PlayWiring.h"
#include "tests/support/KelStart.h"

namespace
{

// The screen below: the title's id with a plain state.
const unsigned kBelowId = 3;

CVekGameState* MakeBelow()
{
    return new CBaseState;
}

// What the play screen's neighbours were asked.
std::vector<std::string> s_calls;
void Recorded(const char* pLine)
{
    s_calls.push_back(pLine);
}

typedef std::vector<std::pair<unsigned long, long>> Commands;

class LevelStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TV_HEADLESS", "1", 1);
        PlayTest_WireNeighbours();
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        LevelState_Register();
        AddLogics(&g_Kel);
        AddSets();
        CStateMgr::SetCreateFn(kBelowId, MakeBelow);
        ASSERT_TRUE(g_StateMgr.Init(nullptr));
        ASSERT_TRUE(g_StateMgr.SetState(kBelowId, BASESTATE_NOLOAD, nullptr, 0));
        // Career: 1 expert, 2 passed, 3 and 41 open, the rest locked. Bonus:
        // 1 and 6 open.
        ASSERT_TRUE(g_User.Init("Tester"));
        g_User.SetLevelStatus(2, 1, 3);
        g_User.SetLevelStatus(2, 2, 2);
        g_User.SetLevelStatus(2, 3, 1);
        g_User.SetLevelStatus(2, 41, 1);
        g_User.SetLevelStatus(7, 6, 1);
        g_Level.Chosen.nTrack = 2;
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nLevel = 1;
        g_Level.nStartLevel = 1;
        g_pPlayState = nullptr;
        PlaySigns().Init();
        s_calls.clear();
        g_pfnPlayNeighbourTrace = Recorded;
        g_GameMgr.ClearQueue();
    }
    void TearDown() override
    {
        g_StateMgr.Term();
        g_pPlayState = nullptr;
        g_pfnPlayNeighbourTrace = nullptr;
        PlaySigns().Term();
        g_GameMgr.ClearQueue();
        g_User.Clear();
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
    }
    // The dialog's pictures; the dialog releases them when it ends (the game
    // loads them again from its folder).
    static void AddSets()
    {
        const char* const sets[] = {"LEVEL_BUTTONS_LEVELBUTTON01", "LEVEL_BUTTONS_LEVELBUTTON02",
                                    "LEVEL_BUTTONS_LEVELBUTTON03", "LEVEL_BUTTONS_LEVELBUTTON04",
                                    "LEVEL_BUTTONS_LEVELBUTTON05", "LEVEL_BUTTONS_LEVELS",
                                    "LEVEL_BUTTONS_CLOSE",         "LEVEL_BUTTONS_PREVIOUS",
                                    "LEVEL_BUTTONS_NEXT"};
        for (const char* pSet : sets)
            for (int i = 1; i <= 4; i++)
                ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(41, 21, pSet, i, 0));
        for (int i = 0; i <= 1; i++)
            ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(100, 100, "LEVEL_DIALOG", i, 0));
    }
    static Commands Queued()
    {
        Commands v;
        for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
            v.push_back(
                {g_GameMgr.GetQueuedCommand(i)->dwId, g_GameMgr.GetQueuedCommand(i)->lParam});
        return v;
    }
    static bool Send(unsigned long dwId)
    {
        CVekGameState* p = g_StateMgr.GetCurState();
        return p && p->OnCommand(0, dwId, 0);
    }
    // Row 1 to 5, then close, previous, next: enabled or not.
    static std::vector<bool> Enabled()
    {
        std::vector<bool> v;
        std::vector<int> ids;
        for (int nId = LEVELDLG_ROW_FIRST; nId <= LEVELDLG_ROW_LAST; nId++)
            ids.push_back(nId);
        ids.insert(ids.end(), {LEVELDLG_CLOSE, MSGBOX_PREVIOUS, MSGBOX_NEXT});
        for (int nId : ids)
        {
            CVekGuiCtrl* p = CLevelState::GetGuiMgr().GetControlFromID(nId);
            EXPECT_NE(nullptr, p) << nId;
            v.push_back(p && !p->IsDisabled());
        }
        return v;
    }
};

TEST_F(LevelStateTest, OpensOnThePageOfTheLevel)
{
    struct Case
    {
        int nTrack, nLevel, nPage, nLast;
    };
    const Case cases[] = {{2, 13, 3, 9}, {2, 45, 9, 9}, {2, 0, 1, 9},  {2, -4, 1, 9},
                          {2, 60, 9, 9}, {7, 1, 1, 2},  {7, 10, 2, 2}, {5, 3, 1, 1}};
    for (const Case& c : cases)
    {
        g_Level.Chosen.nTrack = c.nTrack;
        g_Level.Chosen.nMode = c.nTrack == 5 ? 1 : 0;
        g_Level.Chosen.nLevel = c.nLevel;
        ASSERT_TRUE(CLevelState::Do(512, 320)) << c.nTrack << " " << c.nLevel;
        EXPECT_EQ(LEVELSTATE_ID, g_StateMgr.GetCurStateID());
        EXPECT_EQ(c.nPage, CLevelState::GetCurPage()) << c.nTrack << " " << c.nLevel;
        EXPECT_EQ(c.nLast, CLevelState::GetLastPage()) << c.nTrack;
        EXPECT_EQ(std::vector<std::string>({"bar SetIgnoreMouseEvents"}), s_calls);
        s_calls.clear();
        ASSERT_TRUE(g_StateMgr.PopState());
    }
}

TEST_F(LevelStateTest, ButtonsFollowTheProfileAndThePage)
{
    g_Level.Chosen.nLevel = 2;
    ASSERT_TRUE(CLevelState::Do(512, 300));
    typedef std::vector<bool> B;
    EXPECT_EQ(B({true, true, true, false, false, true, false, true}), Enabled());
    // The last page: only 41 open, next disabled; next there does nothing.
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(Send(MSGBOX_NEXT));
    EXPECT_EQ(9, CLevelState::GetCurPage());
    EXPECT_EQ(B({true, false, false, false, false, true, true, false}), Enabled());
    EXPECT_TRUE(Send(MSGBOX_NEXT));
    EXPECT_EQ(9, CLevelState::GetCurPage());
    for (int i = 0; i < 9; i++)
        EXPECT_TRUE(Send(MSGBOX_PREVIOUS));
    EXPECT_EQ(1, CLevelState::GetCurPage());

    // Bonus track, page 2: level 6 open.
    ASSERT_TRUE(g_StateMgr.PopState());
    g_Level.Chosen.nTrack = 7;
    g_Level.Chosen.nLevel = 6;
    AddSets();
    ASSERT_TRUE(CLevelState::Do(512, 300));
    EXPECT_EQ(B({true, false, false, false, false, true, true, false}), Enabled());
}

// Every row command chooses 5 x page - 5 + (command - 53200), open or not:
// a locked row is kept out by its disabled button, not here.
TEST_F(LevelStateTest, RowCommandsChooseByThePageFormula)
{
    struct Case
    {
        int nOpenAt; // g_Level.Chosen.nLevel when the dialog opens: sets the page
        unsigned long dwId;
        int nLevel;
    };
    const Case cases[] = {
        {1, 53203, 3},   // an open row
        {1, 53204, 4},   // a locked row
        {1, 53200, 0},   // row 0 of page 1
        {1, 53206, 6},   // past the fifth row
        {1, 53299, 99},  // the last command of the range
        {18, 53203, 18}, // row 3 on page 4
        {45, 53201, 41}, // row 1 on page 9
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nOpenAt << " " << c.dwId);
        g_Level.Chosen.nLevel = c.nOpenAt;
        ASSERT_TRUE(CLevelState::Do(512, 300));
        g_GameMgr.ClearQueue();
        EXPECT_TRUE(Send(c.dwId));
        EXPECT_EQ(c.nLevel, g_Level.Chosen.nLevel);
        EXPECT_TRUE(CLevelState::IsLevelChosen());
        EXPECT_TRUE(CLevelState::IsClosing());
        EXPECT_EQ(Commands({{LEVELDLG_CLOSE, 0}}), Queued());
        ASSERT_TRUE(g_StateMgr.PopState());
        g_GameMgr.ClearQueue();
        AddSets();
    }
    // Outside the range: not the dialog's.
    g_Level.Chosen.nLevel = 1;
    ASSERT_TRUE(CLevelState::Do(512, 300));
    EXPECT_FALSE(Send(53300));
    EXPECT_EQ(1, g_Level.Chosen.nLevel);
    EXPECT_FALSE(CLevelState::IsLevelChosen());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(LevelStateTest, TheEndPopsAndStartsTheChosenLevel)
{
    typedef std::vector<std::string> Calls;
    struct Case
    {
        bool bChoose, bPlaying, bSign;
        Commands after;
        int nStartLevel;
        Calls signs;
    };
    const Case cases[] = {
        {false, false, false, {}, 1, {}},
        {false, true, true, {}, 1, {}},
        {true, false, false, {{40005, 0}}, 2, {}},
        {true, true, false, {{43034, 12}}, 1, {}},
        // The sign, under the dark, goes at once, posting its final command.
        {true,
         true,
         true,
         {{43034, 12}},
         1,
         {"signs SetFinalCommand 43034 12", "signs RemoveSignNow", "bar EnableAllInput"}},
    };
    CPlayState play;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bChoose << c.bPlaying << c.bSign);
        g_Level.Chosen.nLevel = 1;
        g_Level.nStartLevel = 1;
        g_pPlayState = c.bPlaying ? &play : nullptr;
        if (c.bSign)
            PlaySigns().StartSign(1, 0);
        ASSERT_TRUE(CLevelState::Do(512, 300));
        if (c.bChoose)
        {
            EXPECT_TRUE(Send(53202));
        }
        EXPECT_TRUE(Send(LEVELDLG_CLOSE));
        // A level chosen over the play screen darkens it under the dialog.
        EXPECT_EQ(c.bChoose && c.bPlaying, Fades_ExistVeil());
        g_GameMgr.ClearQueue();
        s_calls.clear();
        EXPECT_TRUE(Send(DLGCMD_FADEDOUT));
        EXPECT_EQ(kBelowId, g_StateMgr.GetCurStateID());
        EXPECT_FALSE(g_StateMgr.ExistSaveState());
        EXPECT_EQ(c.after, Queued());
        EXPECT_EQ(c.nStartLevel, g_Level.nStartLevel);
        EXPECT_EQ(c.bChoose ? 2 : 1, g_Level.Chosen.nLevel);
        EXPECT_EQ(c.bSign && !c.bChoose, PlaySigns().IsSignActive());
        Calls expected = {"bar ClearIgnoreMouseEvents"};
        expected.insert(expected.end(), c.signs.begin(), c.signs.end());
        EXPECT_EQ(expected, s_calls);
        PlaySigns().Init();
        Fades_RemoveVeil();
        g_GameMgr.ClearQueue();
    }
    g_pPlayState = nullptr;
}

TEST_F(LevelStateTest, DoIsRefusedWhileADialogIsUp)
{
    ASSERT_TRUE(CLevelState::Do(400, 250));
    EXPECT_FALSE(CLevelState::Do(512, 300));
    EXPECT_EQ(LEVELSTATE_ID, g_StateMgr.GetCurStateID());
    // The first dialog's centre holds: row 1's button stands at (-190, -128).
    CVekGuiCtrl* pRow = CLevelState::GetGuiMgr().GetControlFromID(53201);
    ASSERT_NE(nullptr, pRow);
    EXPECT_EQ(210, pRow->GetCenterX());
    EXPECT_EQ(122, pRow->GetCenterY());
}

TEST_F(LevelStateTest, GlowFollowsTheRowOfTheCurrentLevel)
{
    ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(31, 21, "LEVEL_GLOW", 1, 0));
    g_Level.Chosen.nLevel = 13;
    ASSERT_TRUE(CLevelState::Do(512, 300));
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    // Without a visual to follow it goes.
    CSprite* pAlone = pMgr->AddSprite(9001, 0, 0, 5, "LevelGlowLogic", 0);
    ASSERT_NE(nullptr, pAlone);
    LevelGlowLogic(pAlone);
    EXPECT_TRUE(pAlone->IsFlagSet(OBJFLAG_REMOVE));

    CSprite* pFollowed = pMgr->AddSprite(9002, 0, 0, 5, "LevelDialogLogic", 0);
    CSprite* pGlow = pMgr->AddSprite(9003, 0, 0, 5, "LevelGlowLogic", 0);
    ASSERT_NE(nullptr, pGlow);
    pGlow->GetLogic()->m_pData1 = pFollowed;
    LevelGlowLogic(pGlow);
    EXPECT_EQ(15u, pGlow->GetLogic()->GetState());
    EXPECT_TRUE(pGlow->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    // Level 13 is row 3 of page 3; the followed visual's blend is copied.
    pFollowed->SetDrawFlag(DRAWFLAG_ALPHA);
    pFollowed->SetAlphaValue(77);
    LevelGlowLogic(pGlow);
    EXPECT_FALSE(pGlow->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    EXPECT_EQ(512 - 190, pGlow->GetX());
    EXPECT_EQ(300 - 128 + 2 * 68, pGlow->GetY());
    EXPECT_TRUE(pGlow->IsDrawFlagSet(DRAWFLAG_ALPHA));
    EXPECT_EQ(77, pGlow->GetAlphaValue());
    // Another page: hidden.
    EXPECT_TRUE(Send(MSGBOX_NEXT));
    LevelGlowLogic(pGlow);
    EXPECT_TRUE(pGlow->IsDrawFlagSet(DRAWFLAG_HIDDEN));
}

} // namespace
