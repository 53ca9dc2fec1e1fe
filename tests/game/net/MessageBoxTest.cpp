// The message-box state on the memory device: the key table, one box at a
// time, the clock put back, the build that collects input without handling
// it, button layouts, title fallbacks, the controls' kept backgrounds, a
// screen set while a box is up, and the shortcuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/MessageBoxDraw.h"
#include "game/core/BaseState.h"
#include "game/core/Dialogs.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/core/MessageBoxState.h"
#include "game/net/NetStates.h"
#include "game/core/GameOptions.h"
#include "platform/PlatShell.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// The screen under the boxes.
class CPlainState : public CBaseState
{
public:
    // Every construction and destruction is counted, so a test can tell how many screens still
    // exist without holding a pointer to one.
    CPlainState() { ++live; }
    ~CPlainState() override { --live; }
    bool OnEnter(unsigned nPrevId) override
    {
        entered = nPrevId;
        return true;
    }
    bool OnUpdate() override { return true; }
    // Handles the box's closing notice alone and records its lParam, the id the box was opened
    // with. Any other command returns false, as not handled.
    bool OnCommand(unsigned short, unsigned long id, long lParam) override
    {
        if (id == MSGBOX_CLOSED)
            closed.push_back((int)lParam);
        return id == MSGBOX_CLOSED;
    }
    bool OnRePaint(bool) override
    {
        ++repaints;
        return true;
    }
    // Static because the state manager creates and destroys the screens, and the record has to be
    // readable after the screen that wrote it is gone. Ids are kept in order of arrival, so a
    // notice delivered twice shows as two entries.
    static std::vector<int> closed;
    static int repaints;
    // SetUp doesn't zero this; it returns to 0 between tests only if the state manager destroys
    // every screen it was given.
    static int live;
    // The previous state id handed to the latest OnEnter.
    static unsigned entered;
};
std::vector<int> CPlainState::closed;
int CPlainState::repaints = 0;
int CPlainState::live = 0;
unsigned CPlainState::entered = 0;

// The new screen passes to the state manager, which has to delete it; the live count checks that.
CVekGameState* MakePlain()
{
    return new CPlainState;
}

// SetUp gives each of these sets frames 1 to 4. A button whose set isn't loaded gets no control,
// which ButtonCentresByCount relies on for MSGBOX_NEWGAME.
const char* const kButtonSets[] = {"GAME_BUTTONS_OK", "GAME_BUTTONS_YES", "GAME_BUTTONS_NO",
                                   "GAME_BUTTONS_CANCEL", "GAME_BUTTONS_NEXT"};

// Starts the engine, fonts, images and state manager afresh for each test, with a plain title
// screen under the boxes. The 1024x768 screen, the 600x400 frame and the 100x40 buttons are the
// source of the coordinates the tests expect, so changing one of these sizes changes those figures
// too.
class MsgBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The font files must be installed at this path, or the set-up can fail before any test
        // body runs.
        const std::string d = "/usr/share/fonts/truetype/dejavu/";
        const std::string r = "[font]\nname=Primary\nfile=" + d +
                              "DejaVuSans.ttf\ndefault=true\n[font]\nname=Title\nfile=" + d +
                              "DejaVuSans-Bold.ttf\n";
        ASSERT_TRUE(m_info.LoadFromBuf(r.c_str(), (long)r.size()));
        ASSERT_TRUE(g_VekText.Init(&m_info, nullptr, nullptr, true));
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND));
        CImageMgr* p = g_Kel.GetImageMgr();
        ASSERT_NE(nullptr, p->AddImage(600, 400, "GAME_MESSAGEBOXES", 1, 0));
        ASSERT_NE(nullptr, p->AddImage(360, 64, "GAME_MESSAGEBOXHEADERS_DEFAULT", 1, 0));
        for (const char* set : kButtonSets)
            for (int i = 1; i <= 4; ++i)
                ASSERT_NE(nullptr, p->AddImage(100, 40, set, i, 0));
        Paint(p->GetImage("GAME_MESSAGEBOXES", 1), 0x203040);
        // Each frame gets its own grey, from 0x101010 for frame 1 to 0x404040 for frame 4, so a
        // button left on the wrong frame shows up in a pixel comparison.
        for (int i = 1; i <= 4; ++i)
            Paint(p->GetImage("GAME_BUTTONS_OK", i), 0x101010 * (unsigned)i);
        for (int frame : {9, 10, 12, 38})
            ASSERT_NE(nullptr, p->AddImage(600, 400, "GAME_MESSAGEBOXES", frame, 0));
        for (int i = 1; i <= 4; ++i)
            ASSERT_NE(nullptr, p->AddImage(28, 28, "GAME_CHECKBOXES", i, 0));
        // The box's settings are class statics and would otherwise carry over from an earlier
        // test. This also puts the title font size at 28, which OneAtATimeAndStaticsAfterClose
        // expects before its first box.
        CMessageBoxState::ResetStatics();
        MessageBoxState_Register();
        NetStates_Register();
        // Both ids create the same class, so a difference between a box over one and a box over
        // the other comes from the id alone.
        CStateMgr::SetCreateFn(TITLESTATE_ID, MakePlain);
        CStateMgr::SetCreateFn(PLAY_STATE_ID, MakePlain);
        g_StateMgr.Init(nullptr);
        g_GameMgr.ClearQueue();
        plat::FlushAllEvents();
        CPlainState::closed.clear();
        ASSERT_TRUE(g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0));
        g_Config.bLanguageIsEnglish = true;
        // From here the tests move the clock themselves, which lets the link check place Escape
        // exactly before or after its 750 ms limit.
        plat::SetManualClock(true, 1000);
    }
    void TearDown() override
    {
        plat::SetManualClock(false);
        // The states go first, while the engine and the fonts they may draw with are still up.
        g_StateMgr.Term();
        CStateMgr::SetCreateFn(TITLESTATE_ID, nullptr);
        CStateMgr::SetCreateFn(PLAY_STATE_ID, nullptr);
        g_GameMgr.ClearQueue();
        plat::FlushAllEvents();
        g_Kel.Term();
        g_VekText.Term();
        CMessageBoxState::ResetStatics();
    }
    // An ASSERT leaves only the function it stands in: a null image stops Paint before the Fill,
    // but SetUp carries on with its next line.
    static void Paint(CImage* img, unsigned colour)
    {
        ASSERT_NE(nullptr, img);
        img->GetSurface()->Fill(colour);
    }
    // Null when the current state is not a message box, so the tests also use it to ask whether a
    // box is up.
    static CMessageBoxState* Box()
    {
        return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
    }
    // Opens a box with id 77 and frame 1, the only GAME_MESSAGEBOXES frame that SetUp paints. The
    // id is what CPlainState::closed should hold after the close.
    static void Open(int b1, int b2, int b3 = 0, int b4 = 0, const char* title = "Hi")
    {
        CMessageBoxState::Do(77, title, "Body", b1, b2, b3, b4, false, 16, false, 1, 17);
    }
    // Ticks until the box is gone and its 42045 delivered (at most n).
    static void RunTicks(int n)
    {
        // All n ticks run even if the box goes on the first, so a second closing notice in the
        // later ticks would be seen as well.
        for (int i = 0; i < n; ++i)
            g_GameMgr.OnUpdate();
    }
    int Surfaces() { return g_Kel.GetDirectDrawMgr()->GetSurfaceCount(); }

    // A member, not a local of SetUp, so it is still alive when TearDown ends g_VekText, which was
    // given its address.
    CVekInfo m_info;
};

TEST_F(MsgBox, KeyTable)
{
    struct Row
    {
        int b1, b2;
        int key;
        int pressed; // 0: the box stays
        // A default here together with brace-initialised rows needs C++14 or later; rows that
        // leave it out are ordinary boxes.
        bool destructive = false;
    } rows[] = {
        {MSGBOX_OK, 0, 13, MSGBOX_OK},
        {MSGBOX_OK, 0, 32, MSGBOX_OK},
        {MSGBOX_OK, 0, 27, MSGBOX_OK},
        {MSGBOX_OK, 0, 'Y', 0},
        {MSGBOX_OK, 0, 'n', 0},
        {MSGBOX_OK, 0, 'A', 0},
        {MSGBOX_YES, MSGBOX_NO, 'Y', MSGBOX_YES},
        {MSGBOX_YES, MSGBOX_NO, 'y', MSGBOX_YES},
        {MSGBOX_YES, MSGBOX_NO, 13, MSGBOX_YES},
        {MSGBOX_YES, MSGBOX_NO, 'N', MSGBOX_NO},
        {MSGBOX_YES, MSGBOX_NO, 'n', MSGBOX_NO},
        {MSGBOX_YES, MSGBOX_NO, 27, MSGBOX_NO},
        {MSGBOX_OK, MSGBOX_CANCEL, 27, MSGBOX_CANCEL},
        // A box that destroys something on Yes: no stray key says yes;
        // Return and Space give its safe answer.
        {MSGBOX_YES, MSGBOX_NO, 13, MSGBOX_NO, true},
        {MSGBOX_YES, MSGBOX_NO, 32, MSGBOX_NO, true},
        {MSGBOX_YES, MSGBOX_NO, 'a', 0, true},
        {MSGBOX_YES, MSGBOX_NO, 'Y', MSGBOX_YES, true},
        {MSGBOX_YES, MSGBOX_NO, 'n', MSGBOX_NO, true},
        {MSGBOX_YES, MSGBOX_NO, 27, MSGBOX_NO, true},
    };
    for (const Row& r : rows)
    {
        // The answer outlives the box, so without this a key that does nothing would seem to have
        // given the previous row's answer.
        CMessageBoxState::m_nButtonPressed = 0;
        CPlainState::closed.clear();
        // Must come before Open, since the box takes the mark as it is opened.
        if (r.destructive)
            CMessageBoxState::SetNextDestructive();
        Open(r.b1, r.b2);
        ASSERT_NE(nullptr, Box());
        // True is expected even for keys that give no answer: the box swallows them, so they don't
        // reach anything else.
        EXPECT_TRUE(Box()->OnKeyDown(r.key, 0));
        RunTicks(10);
        if (!r.pressed)
        {
            EXPECT_NE(nullptr, Box()) << r.key;
            EXPECT_EQ(0, CMessageBoxState::m_nButtonPressed);
            // The box has to go before the next row, because Open does nothing while one is up.
            // The OK command closes it even when it has only Yes and No.
            Box()->OnCommand(0, MSGBOX_OK, 0);
            RunTicks(10);
            continue;
        }
        EXPECT_EQ(nullptr, Box()) << r.key;
        EXPECT_EQ(r.pressed, CMessageBoxState::m_nButtonPressed) << r.key;
        ASSERT_EQ(1u, CPlainState::closed.size()) << r.key;
        EXPECT_EQ(77, CPlainState::closed[0]);
    }
}

TEST_F(MsgBox, OneAtATimeAndStaticsAfterClose)
{
    EXPECT_EQ(28, CMessageBoxState::m_nTitleFontSize);
    Open(MSGBOX_YES, MSGBOX_NO, 0, 0, "first title");
    CMessageBoxState* p = Box();
    ASSERT_NE(nullptr, p);
    // A title given as text is stored in capitals; TitleFallbacks shows that an image name is not.
    EXPECT_STREQ("FIRST TITLE", CMessageBoxState::m_sTitleText);
    // These arguments differ from those of the open box, so any of them leaking into the statics
    // would fail a check below.
    CMessageBoxState::Do(5, "Other", "Else", MSGBOX_OK, 0, 0, 0, false, 10, true, 2, 3);
    Dlg_DoVkfMessage("X", false, 6);
    EXPECT_EQ(p, Box());
    EXPECT_EQ(77, CMessageBoxState::m_nID);
    EXPECT_STREQ("Body", CMessageBoxState::m_sBodyText);
    EXPECT_EQ(3, CMessageBoxState::m_nButton1);
    EXPECT_EQ(4, CMessageBoxState::m_nButton2);
    EXPECT_EQ(1, CMessageBoxState::m_nBoxID);
    EXPECT_EQ(p->GetEnterCommand(), MSGBOX_YES);
    EXPECT_EQ(p->GetEscapeCommand(), MSGBOX_NO);
    EXPECT_NE(nullptr, CMessageBoxState::GetMBDraw());
    // A command closes the box within the call, whereas the key tests allow some ticks before they
    // look.
    p->OnCommand(0, MSGBOX_NO, 0);
    EXPECT_EQ(nullptr, Box());
    // Reset after the close; the drawer is forgotten, the title shrinks.
    EXPECT_EQ(nullptr, CMessageBoxState::GetMBDraw());
    EXPECT_EQ(20, CMessageBoxState::m_nTitleFontSize);
    EXPECT_EQ(0, CMessageBoxState::m_nID);
    EXPECT_EQ(1, CMessageBoxState::m_nButton1);
    EXPECT_EQ(0, CMessageBoxState::m_nButton2);
    EXPECT_STREQ("", CMessageBoxState::m_sTitleText);
    // The answer is left out of the reset, so the screen below can still read it once the box is
    // gone.
    EXPECT_EQ(MSGBOX_NO, CMessageBoxState::m_nButtonPressed);
    // A command not of the table goes on to the game manager.
    Open(MSGBOX_OK, 0);
    EXPECT_FALSE(Box()->OnCommand(0, 40007, 0));
    EXPECT_NE(nullptr, Box());
    // A raw message without a body opens nothing.
    Box()->OnCommand(0, MSGBOX_OK, 0);
    Dlg_DoRawMessage(nullptr, false, 9);
    EXPECT_EQ(nullptr, Box());
}

TEST_F(MsgBox, ClockPutBackAfterALongStay)
{
    g_dwGameTime = 5000;
    Open(MSGBOX_OK, 0);
    for (int i = 0; i < 50; ++i)
        g_GameMgr.OnUpdate();
    // The game clock is to return to its value at opening: 5000 plus whatever the 50 ticks added
    // plus 600000 must come back as 5000, so a long stay in a box costs the game no time.
    g_dwGameTime += 600000;
    Box()->OnCommand(0, MSGBOX_OK, 0);
    EXPECT_EQ(5000u, g_dwGameTime);
}

TEST_F(MsgBox, InputDuringTheBuildWaitsForIt)
{
    plat::FlushAllEvents();
    // The click is aimed at the middle of the OK button: x 512 is the screen's centre, and y is
    // 184 + 400 - 55 = 529. If the build handled it, the box would be answered before it was ever
    // shown.
    ASSERT_TRUE(plat::PostMouseButton(true, 1, 512, 529, 1, 0));
    ASSERT_TRUE(plat::PostMouseButton(false, 1, 512, 529, 1, 0));
    const size_t nBefore = plat::PendingEventCount();
    Open(MSGBOX_OK, 0);
    // Every text waited 10 ms collecting input, and none of it was handled.
    ASSERT_NE(nullptr, Box());
    EXPECT_EQ(nBefore, plat::PendingEventCount());
    EXPECT_EQ(0, CMessageBoxState::m_nButtonPressed);
    plat::FlushAllEvents();
}

TEST_F(MsgBox, ButtonCentresByCount)
{
    struct Row
    {
        int b[4];
        // Expected button centres in screen x. One button sits at 512; two lie 55 to either side
        // of it; three are 220 apart; four are about 189 apart, so the spacing is not one fixed
        // step.
        std::vector<int> xs;
    } rows[] = {
        {{MSGBOX_OK, 0, 0, 0}, {512}},
        {{MSGBOX_YES, MSGBOX_NO, 0, 0}, {457, 567}},
        {{MSGBOX_YES, MSGBOX_NO, MSGBOX_CANCEL, 0}, {292, 512, 732}},
        {{MSGBOX_YES, MSGBOX_NO, MSGBOX_CANCEL, MSGBOX_NEXT}, {228, 417, 607, 796}},
    };
    for (const Row& r : rows)
    {
        Open(r.b[0], r.b[1], r.b[2], r.b[3]);
        ASSERT_NE(nullptr, Box());
        CVekGuiMgr& gui = Box()->GetGuiMgr();
        // Ends the test on a wrong count, which also keeps xs[i] in range in the loop below.
        ASSERT_EQ((int)r.xs.size(), gui.GetNumControls());
        int i = 0;
        for (CVekGuiCtrl* c = gui.GetFirstControl(); c; c = gui.GetNextControl(), ++i)
        {
            EXPECT_EQ(r.xs[i] - 50, c->GetRect().left) << r.xs.size();
            // The frame's bottom is 184 + 400 = 584; 55 up from there is the centre, 529, and half
            // the button's height of 40 brings the top to 509.
            EXPECT_EQ(184 + 400 - 55 - 20, c->GetRect().top);
        }
        Box()->OnCommand(0, MSGBOX_OK, 0);
    }
    // A missing button set: no control, the keys still answer.
    Open(MSGBOX_NEWGAME, MSGBOX_NO);
    EXPECT_EQ(1, Box()->GetGuiMgr().GetNumControls());
    EXPECT_EQ(MSGBOX_NO, Box()->GetEscapeCommand());
    Box()->OnKeyDown(27, 0);
    RunTicks(10);
    EXPECT_EQ(MSGBOX_NO, CMessageBoxState::m_nButtonPressed);
}

TEST_F(MsgBox, HigherOverThePlayState)
{
    g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0);
    Open(MSGBOX_OK, 0);
    // Over the title the box is centred, (768 - 400) / 2 = 184; over the play state it stands 30
    // higher, at 154.
    EXPECT_EQ(184 - 30, Box()->GetBoxRect().top);
    Box()->OnCommand(0, MSGBOX_OK, 0);
    g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0);
    Open(MSGBOX_OK, 0);
    EXPECT_EQ(184, Box()->GetBoxRect().top);
    EXPECT_EQ(212, Box()->GetBoxRect().left);
}

// A screen set while a box is up ends the box as a close would, without an
// answer, and the screen under it: nothing stays saved under the new screen,
// so the next box opens. An id without a screen leaves the box up.
TEST_F(MsgBox, ScreenSetEndsTheBoxAndTheScreenUnderIt)
{
    g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0);
    g_dwGameTime = 5000;
    Open(MSGBOX_YES, MSGBOX_NO);
    ASSERT_NE(nullptr, Box());
    EXPECT_FALSE(g_StateMgr.SetState(SELECT_STATE_ID, 0, nullptr, 0));
    ASSERT_NE(nullptr, Box());
    g_dwGameTime += 60000;
    ASSERT_TRUE(g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0));
    EXPECT_FALSE(g_StateMgr.ExistSaveState());
    EXPECT_EQ((unsigned)TITLESTATE_ID, g_StateMgr.GetCurStateID());
    // The new screen is told it follows the play state, not the box that was on top.
    EXPECT_EQ((unsigned)PLAY_STATE_ID, CPlainState::entered);
    // Only the title is left: the play screen saved under the box was destroyed, not just dropped.
    EXPECT_EQ(1, CPlainState::live);
    EXPECT_EQ(5000u, g_dwGameTime);
    EXPECT_EQ(0, CMessageBoxState::m_nID);
    EXPECT_EQ(nullptr, CMessageBoxState::GetMBDraw());
    RunTicks(5);
    // No closing notice may reach the new screen, which never opened that box.
    EXPECT_TRUE(CPlainState::closed.empty());
    Open(MSGBOX_OK, 0);
    ASSERT_NE(nullptr, Box());
    EXPECT_EQ(184, Box()->GetBoxRect().top);
    Box()->OnCommand(0, MSGBOX_OK, 0);
    RunTicks(5);
    EXPECT_EQ(std::vector<int>{77}, CPlainState::closed);
}

TEST_F(MsgBox, ControlsKeepTheirBackgroundWithoutLeaks)
{
    const int nBase = Surfaces();
    for (int i = 0; i < 100; ++i)
    {
        Open(MSGBOX_YES, MSGBOX_NO, MSGBOX_CANCEL);
        ASSERT_NE(nullptr, Box());
        // One more surface per button, holding the pixels behind it; all three must be freed when
        // the box closes.
        EXPECT_EQ(nBase + 3, Surfaces());
        // Hover on and off the middle button redraws it over its kept pixels.
        Box()->OnMouseMove(0, 512, 529);
        g_GameMgr.OnUpdate();
        Box()->OnMouseMove(0, 10, 10);
        g_GameMgr.OnUpdate();
        Box()->OnCommand(0, MSGBOX_CANCEL, 0);
        EXPECT_EQ(nBase, Surfaces());
    }
    // Without a dialog's drawer a control draws nothing and keeps nothing.
    CMessageBoxButtonCtrl b;
    ASSERT_TRUE(b.Init(1, 100, 100, MSGBOX_OK, &g_Kel, "GAME_BUTTONS_OK", 0, 0));
    EXPECT_FALSE(b.Draw());
    EXPECT_EQ(nullptr, b.GetBackgroundSave());
    EXPECT_EQ(nBase, Surfaces());
}

TEST_F(MsgBox, HoverLeavesTheFrameIntact)
{
    Open(MSGBOX_OK, 0);
    CDirectSurf* back = g_Kel.GetPageMgr()->GetBackPage()->GetSurface();
    // A strip of the frame just left of the button.
    auto strip = [&]()
    {
        std::vector<uint8_t> v;
        CDirectSurf* s = back;
        CDirectDrawMgr* m = g_Kel.GetDirectDrawMgr();
        COffscreenSurf* copy = m->AddSystemMemorySurface(20, 40, 0, 0, DIRECTSURF_NOCOLORKEY);
        // The button starts at x 512 - 50 = 462, so the strip from 452 to 472 takes ten columns of
        // frame and ten of the button. Both halves must match again once the pointer has left.
        RECT rc = {452, 509, 472, 549};
        copy->BltFast(0, 0, s, &rc, DDBLTFAST_WAIT);
        unsigned char* p = copy->LockBytes(nullptr);
        // Copies 20 pixels of 4 bytes from each row and steps by the pitch, which can be more than
        // 80; bytes past the row's end are left out, as they could differ without anything having
        // been drawn.
        for (int y = 0; y < 40; ++y)
            v.insert(v.end(), p + y * copy->GetPitch(), p + y * copy->GetPitch() + 80);
        copy->Unlock();
        // Removed each time, so the helper leaves no surface behind in the manager.
        m->RemoveSurface(copy);
        return v;
    };
    const std::vector<uint8_t> before = strip();
    for (int i = 0; i < 30; ++i)
    {
        Box()->OnMouseMove(0, 512, 529);
        g_GameMgr.OnUpdate();
        Box()->OnMouseMove(0, 5, 5);
        g_GameMgr.OnUpdate();
    }
    EXPECT_EQ(before, strip());
}

TEST_F(MsgBox, TitleFallbacks)
{
    // An unknown header set falls back to the default one.
    CMessageBoxState::Do(1, "NO_SUCH_SET", "Body", MSGBOX_OK, 0, 0, 0, true, 16, false, 1, 17);
    ASSERT_NE(nullptr, Box());
    EXPECT_STREQ("NO_SUCH_SET", CMessageBoxState::m_sTitleText); // image names keep their case
    Box()->OnCommand(0, MSGBOX_OK, 0);
    // Neither set: the game's title; a set without the frame: nothing. Both
    // draw, neither fails.
    g_Kel.GetImageMgr()->RemoveImageSet("GAME_MESSAGEBOXHEADERS_DEFAULT");
    CMessageBoxState::Do(1, "NO_SUCH_SET", "Body", MSGBOX_OK, 0, 0, 0, true, 16, false, 1, 17);
    ASSERT_NE(nullptr, Box());
    Box()->OnCommand(0, MSGBOX_OK, 0);
    // The set exists but has only frame 2, which is a different case from a set that isn't there
    // at all.
    ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(50, 20, "HDR_TWO", 2, 0));
    CMessageBoxState::Do(1, "HDR_TWO", "Body", MSGBOX_OK, 0, 0, 0, true, 16, false, 1, 17);
    ASSERT_NE(nullptr, Box());
    Box()->OnCommand(0, MSGBOX_OK, 0);
    // A missing frame: nothing drawn, the keys still work.
    CMessageBoxState::Do(1, "T", "B", MSGBOX_OK, 0, 0, 0, false, 16, false, 20, 17);
    ASSERT_NE(nullptr, Box());
    // Frame 20 was never loaded. Without a frame there is nothing to lay buttons out on, so even
    // OK, whose images are loaded, gets no control.
    EXPECT_EQ(0, Box()->GetGuiMgr().GetNumControls());
    Box()->OnKeyDown(13, 0);
    RunTicks(10);
    EXPECT_EQ(nullptr, Box());
}

TEST_F(MsgBox, LinkCheckEscapeWaitsThenPromptSetsTheSwitch)
{
    Dlg_ResetNetCheck();
    g_Options.bAlwaysNetConnected = false;
    plat::ClearOpenRequests();
    // A host no policy allows: the check fails at once.
    Dlg_DoNetCheck("https://unlisted.invalid/page", false);
    ASSERT_EQ(NETCHECK_STATE_ID, g_StateMgr.GetCurStateID());
    EXPECT_STREQ("https://unlisted.invalid/page", Dlg_GetNetCheckUrl());
    // Escape in the first 750 ms does nothing.
    plat::AdvanceManualClock(500);
    g_StateMgr.GetCurState()->OnKeyDown(27, 0);
    RunTicks(3);
    EXPECT_EQ(NETCHECK_STATE_ID, g_StateMgr.GetCurStateID());
    // After it the check ends, failed, and the prompt follows.
    plat::AdvanceManualClock(300);
    g_StateMgr.GetCurState()->OnKeyDown(27, 0);
    RunTicks(10);
    ASSERT_EQ(NONET_STATE_ID, g_StateMgr.GetCurStateID());
    // Its check box keeps the switch; No opens nothing and lets no link by.
    CMessageBoxState* p = Box();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(3, p->GetGuiMgr().GetNumControls());
    // The option changes at once and the box stays up, so p can still be used for the Escape
    // below.
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_CHECKON, 0));
    EXPECT_TRUE(g_Options.bAlwaysNetConnected);
    p->OnKeyDown(27, 0);
    RunTicks(10);
    EXPECT_EQ(3u, g_StateMgr.GetCurStateID());
    EXPECT_EQ(MSGBOX_NO, CMessageBoxState::m_nButtonPressed);
    EXPECT_TRUE(plat::GetOpenRequests().empty());
    // With the switch the next link opens at once, without a box.
    Dlg_DoNetCheck("https://www.example.com/more", false);
    EXPECT_EQ(3u, g_StateMgr.GetCurStateID());
    ASSERT_EQ(1u, plat::GetOpenRequests().size());
    // The platform layer records the request instead of opening a browser; the url: prefix is part
    // of the recorded text.
    EXPECT_EQ("url:https://www.example.com/more", plat::GetOpenRequests()[0]);
    // The options and the link check are globals that TearDown doesn't touch, so they are put back
    // here for the tests that follow.
    g_Options.bAlwaysNetConnected = false;
    Dlg_ResetNetCheck();
    plat::ClearOpenRequests();
}

TEST_F(MsgBox, StatusLineOnBothPages)
{
    CBaseState* below = CBaseState::FromState(g_StateMgr.GetCurState());
    ASSERT_NE(nullptr, below);
    EXPECT_TRUE(below->DrawStatusInfo("x"));
    // TearDown ends the states and calls Term again after this, so both have to cope with an
    // engine that is already down.
    g_Kel.Term();
    EXPECT_FALSE(below->DrawStatusInfo(""));
}

TEST(DlgAbout, OneStringAndNothingElse)
{
    struct Row
    {
        // The format may hold plain text, %% and at most one %s. A second %s would read an
        // argument that isn't there and %n would write through one, so for any such format the
        // whole result is empty rather than partly filled.
        const char* format;
        const char* out;
    } rows[] = {
        {"Version %s|More", "Version 1.2|More"},
        {"No version|at all", "No version|at all"},
        {"100%% sure %s", "100% sure 1.2"},
        {"%s and %s", ""},
        {"%d", ""},
        {"%n%s", ""},
        {"%x", ""},
    };
    for (const Row& r : rows)
    {
        char buf[64];
        Dlg_FormatAbout(buf, sizeof(buf), r.format, "1.2");
        EXPECT_STREQ(r.out, buf) << r.format;
    }
    char small[6];
    // Six bytes hold five characters and the terminator, so "Version 1.2" is cut to "Versi". The
    // return value is the 5 characters written, not the 11 that snprintf would report.
    EXPECT_EQ(5, Dlg_FormatAbout(small, sizeof(small), "Version %s", "1.2"));
    EXPECT_STREQ("Versi", small);
}

// Plain TEST, so no fixture starts an engine: each call has to report failure by returning false
// instead of reaching for a device.
TEST(DrawerAlone, NeedsInitAndAnEngine)
{
    CMessageBoxDrawVekFontKel32 d;
    EXPECT_FALSE(d.Draw(0, 0, "X", 1));
    EXPECT_FALSE(d.UpdateDisplay(true));
    EXPECT_FALSE(d.Init(nullptr, true, false, true));
}

} // namespace
