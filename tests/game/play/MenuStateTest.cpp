// The in-game menu, the quit dialog and the popup tip over a plain screen on
// the memory device: each shows its own buttons whatever an earlier box left
// in the shared statics, a push that does not happen leaves nothing for the
// next box, and an opener while a box is up leaves that box as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../cpp/CppTestUtil.h"
#include "cpp/UtilsText.h"
#include "game/core/BaseState.h"
#include "game/core/GameKeys.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxState.h"
#include "game/core/StateMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/MenuState.h"
#include "game/talk/PopupTipState.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatEvents.h"
#include "tests/support/KelStart.h"

namespace
{

class CPlainState : public CBaseState
{
public:
    bool OnUpdate() override { return true; }
    bool OnRePaint(bool) override { return true; }
};

CVekGameState* MakePlain()
{
    return new CPlainState;
}

const char* const kQuitText = "Your town waits for you.";
const char* const kLostText = "Time ran out.";

void OpenMenu()
{
    CMenuState::Do(true);
}
void OpenQuit()
{
    CQuitState::Do(true);
}
void OpenTip()
{
    CPopupTipState::Do("TIP_TITLE", "TIP_BODY", 512, 384, POPUPTIP_DIR_NONE, 0, 0, false);
}
// A notice that asks for no standard button.
void OpenBare()
{
    CMessageBoxState::Do(9, "Bare", "Nothing to press", 0, 0, 0, 0, false, 16, false, 1, 17);
}

class MenuDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string d = "/usr/share/fonts/truetype/dejavu/";
        const std::string fonts = "[font]\nname=Primary\nfile=" + d +
                                  "DejaVuSans.ttf\ndefault=true\n[font]\nname=Title\nfile=" + d +
                                  "DejaVuSans-Bold.ttf\n";
        ASSERT_TRUE(m_Fonts.LoadFromBuf(fonts.c_str(), (long)fonts.size()));
        ASSERT_TRUE(g_VekText.Init(&m_Fonts, nullptr, nullptr, true));
        cpptest::LoadStore(g_VekInfo, std::string("[string]\nID=VIS_MSG_QUIT\nval=") + kQuitText +
                                          "\n[string]\nID=VIS_MSG_QUIT_LOST\nval=" + kLostText +
                                          "\n[string]\nID=TIP_TITLE\nval=Tip\n"
                                          "[string]\nID=TIP_BODY\nval=Build here.\n");
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND));
        for (int frame : {1, 3, 36})
            AddSet("GAME_MESSAGEBOXES", frame, frame, 600, 500);
        for (const char* set :
             {"GAME_BUTTONS_OK", "GAME_BUTTONS_INGAMEMENU_RESUME",
              "GAME_BUTTONS_INGAMEMENU_QUITSAVE", "GAME_BUTTONS_INGAMEMENU_PASSPORT",
              "GAME_BUTTONS_INGAMEMENU_RESTART", "GAME_BUTTONS_INGAMEMENU_OPTIONS",
              "GAME_BUTTONS_INGAMEMENU_HELP", "GAME_POPUPTIPS_BUTTONS_RESUMEGAME",
              "GAME_POPUPTIPS_BUTTONS_DISABLETIPS"})
            AddSet(set, 1, 4, 120, 36);
        CMessageBoxState::ResetStatics();
        MessageBoxState_Register();
        MenuState_Register();
        PopupTipState_Register();
        CStateMgr::SetCreateFn(TITLESTATE_ID, MakePlain);
        g_StateMgr.Init(nullptr);
        g_GameMgr.ClearQueue();
        plat::FlushAllEvents();
        ASSERT_TRUE(g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0));
        g_Level.Chosen.nMode = LEVELMODE_CAREER;
    }
    void TearDown() override
    {
        g_StateMgr.Term();
        CStateMgr::SetCreateFn(TITLESTATE_ID, nullptr);
        g_GameMgr.ClearQueue();
        plat::FlushAllEvents();
        g_Kel.Term();
        g_VekText.Term();
        cpptest::ClearStore(g_VekInfo);
        CMessageBoxState::ResetStatics();
    }
    static void AddSet(const char* set, int nFirst, int nLast, int w, int h)
    {
        for (int i = nFirst; i <= nLast; ++i)
            if (!g_Kel.GetImageMgr()->GetImage(set, i))
            {
                CImage* p = g_Kel.GetImageMgr()->AddImage(w, h, set, i, 0);
                ASSERT_NE(nullptr, p);
                p->GetSurface()->Fill(0x40A040);
            }
    }
    // The quit dialog's sets are its own: they go with each of its closes.
    static void AddQuitButtons()
    {
        for (const char* set :
             {"QUIT_BUTTONS_RESUMEGAME", "QUIT_BUTTONS_QUITTOTITLE", "QUIT_BUTTONS_QUITTODESKTOP"})
            AddSet(set, 1, 4, 236, 40);
    }
    static void AddTipFrame() { AddSet("GAME_POPUPTIPS_DIALOGS", 5, 5, 420, 260); }
    static CMessageBoxState* Box()
    {
        return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
    }
    static int Buttons()
    {
        CMessageBoxState* p = Box();
        return p ? p->GetGuiMgr().GetNumControls() : -1;
    }

    CVekInfo m_Fonts;
};

TEST_F(MenuDialogs, OwnButtonsWhateverTheSharedSlotHolds)
{
    struct Row
    {
        const char* pName;
        void (*pfnOpen)();
        unsigned nState;
        int nButtons;
    };
    const Row rows[] = {{"menu", OpenMenu, MENU_STATE_ID, 6},
                        {"quit", OpenQuit, QUIT_STATE_ID, 3},
                        {"tip", OpenTip, POPUPTIP_STATE_ID, 2}};
    for (const Row& r : rows)
    {
        AddQuitButtons();
        AddTipFrame();
        // A stale 0 in the first standard-button slot, as a box without
        // standard buttons leaves it while it is up.
        CMessageBoxState::m_nButton1 = 0;
        r.pfnOpen();
        ASSERT_EQ(r.nState, g_StateMgr.GetCurStateID()) << r.pName;
        EXPECT_EQ(r.nButtons, Buttons()) << r.pName;
        // Built again (the window shown anew), the buttons stay.
        CMessageBoxState::m_nButton1 = 0;
        Box()->OnRePaint(true);
        EXPECT_EQ(r.nButtons, Buttons()) << r.pName << " repainted";
        ASSERT_TRUE(g_StateMgr.PopState());
        EXPECT_EQ(1, CMessageBoxState::m_nButton1) << r.pName;
    }
}

TEST_F(MenuDialogs, PushNotMadeLeavesNothingForTheNextBox)
{
    // A tip whose frame is missing is never set up: the quit dialog after it
    // has the standard body size less two, not the tip's.
    OpenTip();
    EXPECT_EQ(TITLESTATE_ID, g_StateMgr.GetCurStateID());
    EXPECT_EQ(16, CMessageBoxState::m_nBodyFontSize);
    AddQuitButtons();
    ASSERT_TRUE(CQuitState::Do(true));
    EXPECT_EQ(14, CMessageBoxState::m_nBodyFontSize);
    EXPECT_EQ(3, Buttons());
    ASSERT_TRUE(g_StateMgr.PopState());

    // A notice whose state cannot be made: its empty button row and its
    // texts are not left for the next box.
    CStateMgr::SetCreateFn(MSGBOX_STATE_ID, nullptr);
    OpenBare();
    MessageBoxState_Register();
    EXPECT_EQ(TITLESTATE_ID, g_StateMgr.GetCurStateID());
    EXPECT_EQ(1, CMessageBoxState::m_nButton1);
    EXPECT_STREQ("", CMessageBoxState::m_sBodyText);
    EXPECT_STREQ("", CMessageBoxState::m_sTitleText);
    EXPECT_EQ(0, CMessageBoxState::m_nID);
}

TEST_F(MenuDialogs, OpenersWhileTheQuitDialogIsUpLeaveItAsItWas)
{
    AddQuitButtons();
    AddTipFrame();
    ASSERT_TRUE(CQuitState::Do(true));
    // A second quit (a double press), the menu (Escape), a tip and a bare
    // notice all find a dialog up.
    EXPECT_FALSE(CQuitState::Do(true));
    EXPECT_FALSE(g_StateMgr.PushState(MENU_STATE_ID, 0, nullptr, 0));
    EXPECT_FALSE(CMenuState::Do(true));
    OpenTip();
    OpenBare();
    EXPECT_EQ(QUIT_STATE_ID, g_StateMgr.GetCurStateID());
    EXPECT_STREQ(kQuitText, CMessageBoxState::m_sBodyText);
    EXPECT_EQ(14, CMessageBoxState::m_nBodyFontSize);
    Box()->OnRePaint(true);
    EXPECT_EQ(3, Buttons());
    // Escape still answers it: resume.
    Box()->OnKeyDown(kCharEscape, 0);
    for (int i = 0; i < 4 && g_StateMgr.GetCurStateID() == QUIT_STATE_ID; ++i)
        g_GameMgr.OnUpdate();
    EXPECT_EQ(TITLESTATE_ID, g_StateMgr.GetCurStateID());
    EXPECT_TRUE(CQuitState::m_bEscDialog);
    EXPECT_EQ(16, CMessageBoxState::m_nBodyFontSize);
}

// Over a lost level there is no game to resume: the box says the time ran
// out and its first button, BACK, returns to the sign as RESUME GAME would.
TEST_F(MenuDialogs, QuitOverALostLevelOffersBackNotResume)
{
    int nWidths[2] = {};
    for (bool bLost : {false, true})
    {
        SCOPED_TRACE(bLost);
        // The box frees its buttons' pictures as it closes.
        AddQuitButtons();
        AddSet("GAME_BUTTONS_BACK", 1, 4, 128, 44);
        ASSERT_TRUE(CQuitState::Do(true, bLost));
        EXPECT_STREQ(bLost ? kLostText : kQuitText, CMessageBoxState::m_sBodyText);
        EXPECT_EQ(3, Buttons());
        CVekGuiCtrl* pFirst = Box()->GetGuiMgr().GetControlFromID(MSGBOX_RESUME);
        ASSERT_NE(nullptr, pFirst);
        nWidths[bLost] = pFirst->GetRect().right - pFirst->GetRect().left;
        Box()->OnKeyDown(kCharEscape, 0);
        for (int i = 0; i < 4 && g_StateMgr.GetCurStateID() == QUIT_STATE_ID; ++i)
            g_GameMgr.OnUpdate();
        EXPECT_EQ(TITLESTATE_ID, g_StateMgr.GetCurStateID());
        EXPECT_TRUE(CQuitState::m_bEscDialog);
    }
    // RESUME GAME's 236 pixels, then BACK's 128.
    EXPECT_GT(nWidths[0], nWidths[1]);
}

} // namespace
