// The popup tips: the pointer's direction and point, the box's shift, the
// hint sprite's and the arrow's placement as tables; on the game's engine the
// hint sprite and the sign with their refusals, the sign's slide, dismissal
// guard and fade, and the arrow's bob.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/play/PlayState.h"
#include "game/talk/PopupTipState.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "cpp/UtilsText.h"
#include "tests/support/KelStart.h"
#include "cpp/UtilsSprites.h"

namespace
{

// Checks the popup tips in two layers. The placement and item tests call static functions of
// CPopupTipState with inputs and expected results and need no engine. The PopupTip fixture starts
// an engine on a fake clock, with plain filled images and a sound listener, and its tests move it
// on a frame at a time through Frame(). They find sprites by id, read their logic's state through
// State() and count sounds by name in s_plays, so timing is checked to the millisecond without
// real waiting.
TEST(PopupTipPlacement, AutomaticDirection)
{
    struct Row
    {
        int x, y, nDir;
    };
    // The directions lie as on a number pad, 7 top left and 3 bottom right. The last rows sit on
    // the borders: x 500 with y 400 is already bottom right (3), y 399 the middle band (6), x 300
    // with y 200 top left (7), y 201 the middle band again (4). The middle of the screen gives a
    // side and not 5: (400, 300) gives 4, (450, 320) gives 6.
    const Row rows[] = {
        {700, 600, 3}, {450, 320, 6}, {400, 100, 8}, {100, 100, 7}, {700, 100, 9},
        {100, 600, 1}, {400, 600, 2}, {350, 300, 4}, {499, 300, 6}, {301, 300, 4},
        {500, 400, 3}, {500, 399, 6}, {300, 200, 7}, {300, 201, 4}, {400, 300, 4},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.nDir, CPopupTipState::ChooseDirection(r.x, r.y)) << r.x << "," << r.y;
}

TEST(PopupTipPlacement, PointMovedOffTheTarget)
{
    // w 100, h 41: e = 26 (26.65 truncated), f = 65.
    struct Row
    {
        int nDir, x, y;
    };
    // A corner direction moves the point by 65 percent of each size, a side direction by the whole
    // of one size: direction 1 gives 500 + 65 and 500 - 26, direction 2 gives 500 - 41, direction
    // 4 gives 500 + 100. The move is away from the named side, and 5 or an unknown direction
    // leaves the point alone.
    const Row rows[] = {{1, 565, 474}, {2, 500, 459},  {3, 435, 474}, {4, 600, 500},
                        {5, 500, 500}, {6, 400, 500},  {7, 565, 526}, {8, 500, 541},
                        {9, 435, 526}, {99, 500, 500}, {0, 500, 500}};
    for (const Row& r : rows)
    {
        // The function changes the point in place, so each row needs a fresh one.
        int x = 500, y = 500;
        CPopupTipState::MovePointOffTarget(r.nDir, 100, 41, x, y);
        EXPECT_EQ(r.x, x) << r.nDir;
        EXPECT_EQ(r.y, y) << r.nDir;
    }
    // No target: the point stays.
    int x = 10, y = 20;
    CPopupTipState::MovePointOffTarget(3, 0, 0, x, y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
}

TEST(PopupTipPlacement, BoxShiftByFrameAndDirection)
{
    struct Row
    {
        int nDir, dx, dy;
    };
    // A frame of 561 x 331: half sizes 280 and 165.
    const Row rows[] = {{1, 280, -165}, {2, 0, -165}, {3, -280, -165}, {4, 280, 0},
                        {5, 0, 0},      {6, -280, 0}, {7, 280, 165},   {8, 0, 165},
                        {9, -280, 165}, {0, 0, 0},    {10, 0, 0}};
    for (const Row& r : rows)
    {
        // Starting from -1 shows that the zeros are written by the function, also for the
        // directions 0 and 10, which are not on the pad.
        int dx = -1, dy = -1;
        CPopupTipState::GetBoxShift(r.nDir, 561, 331, dx, dy);
        EXPECT_EQ(r.dx, dx) << r.nDir;
        EXPECT_EQ(r.dy, dy) << r.nDir;
    }
}

TEST(PopupTipPlacement, HintSpriteBesideThePointAndArrowTouchingIt)
{
    struct Row
    {
        int nDir, sx, sy, ax, ay;
    };
    // Half sizes 60 and 24, the point (500, 300).
    const Row rows[] = {
        {1, 440, 324, 560, 276},   {2, 500, 324, 500, 276}, {3, 560, 324, 440, 276},
        {4, 440, 300, 560, 300},   {5, 500, 300, 500, 300}, {6, 560, 300, 440, 300},
        {7, 440, 276, 560, 324},   {8, 500, 276, 500, 324}, {9, 560, 276, 440, 324},
        {100, 500, 300, 500, 300},
    };
    for (const Row& r : rows)
    {
        int x = 500, y = 300;
        CPopupTipState::GetSpritePos(r.nDir, 60, 24, x, y);
        EXPECT_EQ(r.sx, x) << r.nDir;
        EXPECT_EQ(r.sy, y) << r.nDir;
        // GetSpritePos has moved the point, so it is put back before the arrow is placed from it.
        x = 500, y = 300;
        CPopupTipState::GetArrowPos(r.nDir, 60, 24, x, y);
        EXPECT_EQ(r.ax, x) << r.nDir;
        EXPECT_EQ(r.ay, y) << r.nDir;
    }
}

TEST(PopupTipItems, OnlyTipOneIsDefined)
{
    // The texts and sizes start filled, so the empty title and the zero width after the refusals
    // show that a refused call clears what it was given.
    char szTitle[POPUPTIP_KEY_SIZE] = "x", szBody[POPUPTIP_KEY_SIZE] = "x";
    int w = 5, h = 5;
    EXPECT_FALSE(CPopupTipState::GetTipItemInfo(0, szTitle, szBody, w, h));
    // Tip 1 is the defined one; it is the null title that gets this call refused.
    EXPECT_FALSE(CPopupTipState::GetTipItemInfo(1, nullptr, szBody, w, h));
    EXPECT_FALSE(CPopupTipState::GetTipItemInfo(2, szTitle, szBody, w, h));
    EXPECT_STREQ("", szTitle);
    EXPECT_EQ(0, w);
    ASSERT_TRUE(CPopupTipState::GetTipItemInfo(1, szTitle, szBody, w, h));
    EXPECT_STREQ("VIS_PT_TITLE_HOW_TO_PLAY", szTitle);
    EXPECT_STREQ("VIS_PT_BODY_HOW_TO_PLAY", szBody);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
}

// Forgets every text of the store.
void ClearTexts()
{
    CVekBaseList& types = g_VekInfo.GetTypes();
    // The first element is asked for again on each turn because the list loses it in the body. It
    // must leave the list before it is freed, or the list would still link to freed memory.
    while (CVekBaseListElem* p = types.GetFirst())
    {
        types.Delete(p);
        delete static_cast<CVekInfoType*>(p);
    }
}

// The names of the sounds played since SetUp, in order, repeats included; Count() reads them.
std::vector<std::string> s_plays;
void OnPlay(const char* pName, void*)
{
    s_plays.push_back(pName);
}

// Gives each test a running engine with the tip texts, the pictures and a GUI for the sign's
// buttons, and takes it all down again, since most of what it sets is global and would reach the
// next test.
class PopupTip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The font is read from the system's DejaVu package; a machine without that file at this
        // path may fail here before a test's own checks run.
        const std::string fonts = "[font]\nname=Primary\nfile=/usr/share/fonts/truetype/dejavu/"
                                  "DejaVuSans.ttf\ndefault=true\n";
        ASSERT_TRUE(m_Fonts.LoadFromBuf(fonts.c_str(), (long)fonts.size()));
        ASSERT_TRUE(g_VekText.Init(&m_Fonts, nullptr, nullptr, true));
        // Tip 2 has an entry with an empty value and tip 3 has no entry at all, the two cases
        // DoSign has to refuse.
        const std::string texts = "[string]\nID=VIS_POPUP_TIP_1\nval=Build on an empty lot.\n"
                                  "[string]\nID=VIS_POPUP_TIP_2\nval=\n";
        ClearTexts();
        ASSERT_TRUE(g_VekInfo.LoadFromBuf(texts.c_str(), (long)texts.size()));
        // The fake clock is set before the engine starts, as the engine is handed its reader. It
        // starts at 1000 and the game time at 10000, so the two differ by a fixed 9000 throughout.
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        GeneralLogics_Register();
        PopupTipState_Register();
        AddLogics(&g_Kel);
        // The frame numbers matter to the refusals: hint frames 1 and 2 exist, so DoSprite(3) has
        // no picture. The half sizes of 120 x 48 are the 60 and 24 of the placement table.
        AddSet("GAME_POPUPS", 1, 2, 120, 48);
        AddSet("GAME_POPUPS_SIGN", 0, 1, 384, 170);
        AddSet("GAME_POPUPS_BUTTONS_OK", 1, 4, 100, 30);
        AddSet("GAME_POPUPS_BUTTONS_DISABLE", 1, 4, 100, 30);
        // Direction 3 is the one arrow picture added, which is why the arrow test can ask for
        // direction 7 and be refused.
        AddSet("GAME_POPUPS_ARROWS_DIR3", 1, 1, 56, 56);
        g_Kel.GetSoundMgr()->SetPlayListener(OnPlay, nullptr);
        s_plays.clear();
        ASSERT_TRUE(m_Gui.Init(nullptr, nullptr));
        // The sign's OK and disable buttons are looked up in this GUI, so it must be in place
        // before a sign is shown.
        g_LivePlay.pOtherGui = &m_Gui;
        g_User.Clear();
        g_nPlaySubState = PLAYSUB_PLAY;
        g_dwGameTime = 10000;
        g_dwDeltaTime = 0;
        g_FrameInput.bLeftClick = g_FrameInput.bGuiButtonClick = false;
    }
    void TearDown() override
    {
        // The global pointer is dropped before the GUI it points to is ended.
        g_LivePlay.pOtherGui = nullptr;
        m_Gui.Term();
        g_Kel.GetSoundMgr()->SetPlayListener(nullptr, nullptr);
        g_Kel.Term();
        g_VekText.Term();
        ClearTexts();
        g_User.Clear();
        g_nPlaySubState = 0;
        CKelObj::SetClock(nullptr);
    }
    static void AddSet(const char* set, int nFirst, int nLast, int w, int h)
    {
        for (int i = nFirst; i <= nLast; ++i)
        {
            CImage* p = g_Kel.GetImageMgr()->AddImage(w, h, set, i, 0);
            // An ASSERT in a helper leaves the helper alone; the test is marked as failed but
            // SetUp goes on.
            ASSERT_NE(nullptr, p);
            p->GetSurface()->Fill(0xF0E8D0);
        }
    }
    // One frame: the clock, the sprites' logics, the frame's clicks used up.
    static void Frame(DWORD ms = 25)
    {
        // All the times move before the update, so the logics run at the new time and a test can
        // compare g_dwGameTime with what they did in that frame.
        g_dwDeltaTime = ms;
        g_dwGameTime += ms;
        tvtest::FakeNow() += ms;
        g_Kel.UpdateObjects(1);
        // A click set before a call of Frame() lasts for that one frame; a test that wants another
        // must set it again.
        g_FrameInput.bLeftClick = g_FrameInput.bGuiButtonClick = false;
    }
    static CSprite* Sprite(DWORD id) { return g_Kel.GetDynamicMgr()->GetSpriteFromID(id); }
    static DWORD State(DWORD id)
    {
        CSprite* p = Sprite(id);
        // A missing sprite and a sprite without logic both read as 0, so a loop waiting for a
        // state also needs a time limit to end.
        return p && p->GetLogic() ? p->GetLogic()->GetState() : 0;
    }
    static int Count(const char* pSound)
    {
        int n = 0;
        for (const std::string& s : s_plays)
            n += s == pSound;
        return n;
    }

    CVekInfo m_Fonts;
    CVekGuiMgr m_Gui;
};

TEST_F(PopupTip, HintSpriteBesideItsPointAndItsRefusals)
{
    EXPECT_FALSE(CPopupTipState::DoSprite(0, 500, 300, 3));
    EXPECT_FALSE(CPopupTipState::DoSprite(3, 500, 300, 3)); // no frame 3
    g_nPlaySubState = PLAYSUB_LEVEL_PASS;
    EXPECT_FALSE(CPopupTipState::DoSprite(1, 500, 300, 3));
    g_nPlaySubState = PLAYSUB_PLAY;
    // The refused calls must leave no trace: the tip is not marked as displayed and no sound was
    // played.
    EXPECT_FALSE(g_User.IsTipDisplayed(1));
    EXPECT_TRUE(s_plays.empty());

    ASSERT_TRUE(CPopupTipState::DoSprite(1, 500, 300, 3));
    CSprite* p = Sprite(POPUPTIP_HINT_ID);
    ASSERT_NE(nullptr, p);
    // Direction 3 puts the sprite's middle at 500 + 60 and 300 + 24.
    EXPECT_EQ(560, p->GetX());
    EXPECT_EQ(324, p->GetY());
    EXPECT_TRUE(p->GetDrawFlags() & DRAWFLAG_HIDDEN);
    EXPECT_TRUE(g_User.IsTipDisplayed(1));
    EXPECT_EQ(1, Count("GAME_POPUPTIP"));
    // The cursor hint stays on its point.
    ASSERT_TRUE(CPopupTipState::DoSprite(2, 40, 50, POPUPTIP_DIR_CURSOR));
}

TEST_F(PopupTip, SignSlidesInWaitsThenFadesOut)
{
    EXPECT_FALSE(CPopupTipState::DoSign(0));
    EXPECT_FALSE(CPopupTipState::DoSign(2)); // empty text
    EXPECT_FALSE(CPopupTipState::DoSign(3)); // no text
    ASSERT_TRUE(CPopupTipState::DoSign(1));
    EXPECT_FALSE(CPopupTipState::DoSign(1)); // one at a time
    EXPECT_TRUE(g_User.IsTipDisplayed(1));
    CSprite* p = Sprite(POPUPTIP_SIGN_ID);
    ASSERT_NE(nullptr, p);
    // The sign is parked off the screen until its logic first runs and gives it its real place.
    EXPECT_EQ(-999, p->GetX());

    Frame(); // set up at (200, 87)
    EXPECT_EQ(200, p->GetX());
    EXPECT_EQ(87, p->GetY());
    Frame(); // the slide from now + 250 to now + 1000
    // Taken after the second frame, from which the slide is timed. The frames of 25 ms land
    // exactly on t0 + 250, + 625 and + 1000, so positions can be compared for equality.
    const DWORD t0 = g_dwGameTime;
    while (g_dwGameTime < t0 + 250)
        Frame();
    EXPECT_EQ(87, p->GetY());
    EXPECT_EQ(1, Count("GAME_POPUPTIPSIGNSLIDEIN"));
    // The slide covers 200 pixels in 750 ms. At 625 it has run for 375 ms, half of that, so y is
    // 87 + 100 = 187, and it ends at 287.
    while (g_dwGameTime < t0 + 625)
        Frame();
    EXPECT_EQ(187, p->GetY()); // half way
    EXPECT_EQ(nullptr, m_Gui.GetControlFromID(POPUPTIP_OK_ID));
    while (State(POPUPTIP_SIGN_ID) != POPUPTIP_SIGN_SHOWN && g_dwGameTime < t0 + 2000)
        Frame();
    EXPECT_EQ(287, p->GetY());
    EXPECT_EQ(t0 + 1000, g_dwGameTime);
    EXPECT_EQ(1, Count("GAME_POPUPTIPSIGNSLIDESTOP"));
    EXPECT_EQ(1, Count("GAME_POPUPTIPSIGNSLIDEIN"));
    ASSERT_NE(nullptr, m_Gui.GetControlFromID(POPUPTIP_OK_ID));
    ASSERT_NE(nullptr, m_Gui.GetControlFromID(POPUPTIP_DISABLE_ID));

    // A click within 650 ms does nothing; after them it dismisses.
    const DWORD tShown = g_dwGameTime;
    g_FrameInput.bLeftClick = true;
    Frame();
    g_FrameInput.bLeftClick = true;
    // This click comes 25 + 600 = 625 ms after the sign was shown, still inside the guard; the
    // next frame makes it 650, the first moment a click counts.
    Frame(600);
    EXPECT_EQ(POPUPTIP_SIGN_SHOWN, State(POPUPTIP_SIGN_ID));
    g_FrameInput.bLeftClick = true;
    Frame();
    EXPECT_GE(g_dwGameTime, tShown + 650);
    EXPECT_EQ(POPUPTIP_SIGN_DISMISS, State(POPUPTIP_SIGN_ID));
    Frame();
    EXPECT_EQ(POPUPTIP_SIGN_FADING, State(POPUPTIP_SIGN_ID));
    EXPECT_EQ(1, Count("GAME_POPUPTIPSIGNFADEOUT"));
    EXPECT_EQ(nullptr, m_Gui.GetControlFromID(POPUPTIP_OK_ID));
    // A second fade request is ignored while it fades.
    CPopupTipState::RemoveSignFade();
    EXPECT_EQ(POPUPTIP_SIGN_FADING, State(POPUPTIP_SIGN_ID));
    // The fade takes 500 ms, so after 250 the alpha is about half of 255; the margin of 2 allows
    // for rounding.
    Frame(250);
    EXPECT_TRUE(p->GetDrawFlags() & DRAWFLAG_ALPHA);
    EXPECT_NEAR(127, (int)p->GetAlphaValue(), 2);
    Frame(250);
    // An update without moving the clock lets the engine drop the finished sprite, while the game
    // time still equals the time noted for the last tip.
    g_Kel.UpdateObjects(1);
    EXPECT_EQ(nullptr, Sprite(POPUPTIP_SIGN_ID));
    EXPECT_EQ(g_dwGameTime, g_PlayScreen.dwLastTipTime);
}

TEST_F(PopupTip, SignLeavesWithPlayAndFadesOnItsButtons)
{
    ASSERT_TRUE(CPopupTipState::DoSign(1));
    while (State(POPUPTIP_SIGN_ID) != POPUPTIP_SIGN_SHOWN && g_dwGameTime < 20000)
        Frame();
    // Outside play, but only once the guard has passed.
    g_nPlaySubState = PLAYSUB_LEVEL_PASS;
    Frame();
    EXPECT_EQ(POPUPTIP_SIGN_SHOWN, State(POPUPTIP_SIGN_ID));
    // Now 725 ms after showing, past the guard: leaving play dismisses the sign without a click.
    Frame(700);
    EXPECT_EQ(POPUPTIP_SIGN_DISMISS, State(POPUPTIP_SIGN_ID));

    // The OK command fades a sign out at once, guard or not.
    g_nPlaySubState = PLAYSUB_PLAY;
    // Forty frames are 1000 ms, enough for the 500 ms fade of the first sign, which must be gone
    // as there can be one sign at a time.
    for (int i = 0; i < 40; i++)
        Frame();
    g_Kel.UpdateObjects(1);
    ASSERT_EQ(nullptr, Sprite(POPUPTIP_SIGN_ID));
    g_User.Clear();
    ASSERT_TRUE(CPopupTipState::DoSign(1));
    while (State(POPUPTIP_SIGN_ID) != POPUPTIP_SIGN_SHOWN && g_dwGameTime < 40000)
        Frame();
    CPopupTipState::RemoveSignFade();
    // A fade by command has its own state, FADEOUT, where a click gives DISMISS; both lead to
    // FADING on the next frame.
    EXPECT_EQ(POPUPTIP_SIGN_FADEOUT, State(POPUPTIP_SIGN_ID));
    Frame();
    EXPECT_EQ(POPUPTIP_SIGN_FADING, State(POPUPTIP_SIGN_ID));
}

TEST_F(PopupTip, ArrowFadesInAndBobsSixStepsEachWay)
{
    EXPECT_FALSE(CPopupTipState::AddTipArrow(500, 300, 7)); // no such picture
    ASSERT_TRUE(CPopupTipState::AddTipArrow(500, 300, 3));
    CSprite* p = Sprite(POPUPTIP_ARROW_ID);
    ASSERT_NE(nullptr, p);
    // The picture is 56 x 56 and centred on the point: 500 - 28 and 300 - 28.
    EXPECT_EQ(472, p->GetX());
    EXPECT_EQ(272, p->GetY());
    Frame(10); // set up, then 450 ms of delay
    EXPECT_TRUE(p->GetDrawFlags() & DRAWFLAG_ALPHA);
    EXPECT_EQ(255, (int)p->GetAlphaValue());
    // State 5 is the bobbing state; the loop gives up after 800 ms so that a stuck arrow fails the
    // check below instead of hanging.
    for (int i = 0; i < 80 && p->GetLogic()->GetState() != 5; i++)
        Frame(10);
    ASSERT_EQ(5u, p->GetLogic()->GetState());
    EXPECT_FALSE(p->GetDrawFlags() & DRAWFLAG_ALPHA);
    // Direction 3 steps (+1, +1): six out, six back.
    std::vector<int> xs;
    // Each frame of 50 ms makes one step. The thirteenth shows that the arrow sets out again after
    // coming back to 0.
    for (int i = 0; i < 13; i++)
    {
        Frame(50);
        xs.push_back(p->GetX() - 472);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1}), xs);
    EXPECT_EQ(p->GetX() - 472, p->GetY() - 272);
    // The sign's going fades it out.
    PopupTip_RemoveArrows();
    for (int i = 0; i < 15; i++)
        Frame(25);
    g_Kel.UpdateObjects(1);
    EXPECT_EQ(nullptr, Sprite(POPUPTIP_ARROW_ID));
}

} // namespace
