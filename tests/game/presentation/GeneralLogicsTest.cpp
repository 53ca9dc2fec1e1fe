// The general sprite logics on the game's engine with a hand-driven clock:
// per frame the logic state, alpha, draw flags, position, image and the
// commands posted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/LogicStates.h"
#include "game/presentation/Logics.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Ani.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Runs sprite logics by name inside a started engine and checks what they leave behind after
// passes of chosen length. A case places a sprite with Add, may fill the logic's numbered data
// slots before the first pass, then steps with Frame, which moves the game time, the frame delta
// and the engine's clock together. Of turns a sprite into a Row for comparison, Commands gathers
// what was posted, and Gone looks for a brand. The brand has to be read while the sprite still
// exists, because its pointer may dangle after the pass that removes it.
struct Row
{
    DWORD state;
    // -1 marks a sprite drawn without alpha, which keeps it apart from one blended at alpha 0.
    int alpha;
    bool hidden;
    int x, y;
    int image;
    bool operator==(const Row& o) const
    {
        return state == o.state && alpha == o.alpha && hidden == o.hidden && x == o.x && y == o.y &&
               image == o.image;
    }
};

// GoogleTest prints a failed Row comparison through this operator; without it the message would
// show only raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << "{" << r.state << ", " << r.alpha << ", " << r.hidden << ", " << r.x << ", " << r.y
              << ", " << r.image << "}";
}

class GeneralLogics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine's clock starts at 1000 and the game time at 0, so a logic that read the wrong
        // clock would be off by 1000.
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        GeneralLogics_Register();
        AddLogics(&g_Kel);
        for (int i = 0; i < 8; ++i)
            ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(8, 8, "EIGHT", i, 0));
        g_dwGameTime = 0;
        g_GameMgr.ClearQueue();
        g_Kel.UpdateObjects(1);
    }
    void TearDown() override
    {
        g_GameMgr.ClearQueue();
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
    }
    CSprite* Add(const char* logic, int x = 10, int y = 20)
    {
        return g_Kel.GetDynamicMgr()->AddSprite(7, x, y, 5, logic, 0);
    }
    // One frame of ms on both clocks.
    void Frame(DWORD ms = 16)
    {
        // The delta is set along with the clocks because some logics add up deltas instead of
        // comparing times.
        g_dwDeltaTime = ms;
        g_dwGameTime += ms;
        tvtest::FakeNow() += ms;
        g_Kel.UpdateObjects(1);
    }
    static Row Of(CSprite* p)
    {
        return {p->GetLogic()->GetState(),
                p->IsDrawFlagSet(DRAWFLAG_ALPHA) ? (int)p->GetAlphaValue() : -1,
                p->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0,
                p->GetX(),
                p->GetY(),
                p->GetImageIndex()};
    }
    // A removed sprite is deleted after the frame's pass: held by brand.
    static bool Gone(DWORD dwBrand)
    {
        CDynamicMgr* m = g_Kel.GetDynamicMgr();
        for (CDynamic* d = m->GetFirstDynamic(); d; d = m->GetNextDynamic())
            if (d->GetBrand() == dwBrand)
                return false;
        return true;
    }
    std::vector<std::pair<unsigned, int>> Commands()
    {
        std::vector<std::pair<unsigned, int>> v;
        // A held command is kept apart from the queue and comes first in the result; an id of 0
        // means none is held.
        if (g_GameMgr.GetHeldCommand().dwId)
            v.push_back({g_GameMgr.GetHeldCommand().dwId, g_GameMgr.GetHeldCommand().lParam});
        for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
            v.push_back(
                {g_GameMgr.GetQueuedCommand(i)->dwId, g_GameMgr.GetQueuedCommand(i)->lParam});
        return v;
    }
};

TEST_F(GeneralLogics, OneShotFadeTakes75MsAnImage)
{
    // 8 images: 600 ms; no set: 4 x 75 = 300 ms. Without a program the
    // animation counts as finished: the sprite goes in its first call.
    for (bool bSet : {true, false})
    {
        CSprite* p = Add("AniAlphaForwardLogic");
        ASSERT_NE(nullptr, p);
        if (bSet)
            p->SetImage("EIGHT", 0);
        DWORD b = p->GetBrand();
        // Called directly and not through Frame, so the window opens at the unchanged game time:
        // slot 66 takes the start and slot 67 the end, 600 ms later for 8 images.
        AniAlphaForwardLogic(p);
        CLogic* l = p->GetLogic();
        EXPECT_EQ(LOGICSTATE_SHOW, l->GetState());
        EXPECT_EQ((LONG)g_dwGameTime, l->m_aData[66]);
        EXPECT_EQ((LONG)g_dwGameTime + (bSet ? 600 : 300), l->m_aData[67]);
        Frame();
        EXPECT_TRUE(Gone(b));
    }
}

TEST_F(GeneralLogics, AlphaCyclePulsesOverHalfPeriods)
{
    CSprite* p = Add("AlphaCycle");
    std::vector<Row> got;
    for (int i = 0; i < 5; ++i)
    {
        // The passes run at 16, 391, 766, 1141 and 1516 ms. At 391 half of the 750 ms rise is
        // over: 255 * 375 / 750 = 127.5, cut to 127.
        Frame(i == 0 ? 16 : 375);
        got.push_back(Of(p));
    }
    // Set up at 16: rising over 16..766, falling over the next half period.
    std::vector<Row> want = {{20002, 0, false, 10, 20, -1},
                             {20002, 127, false, 10, 20, -1},
                             {20002, 255, false, 10, 20, -1}};
    EXPECT_EQ(want[0], got[0]);
    EXPECT_EQ(want[1], got[1]);
    EXPECT_EQ(want[2], got[2]);
    EXPECT_EQ(20001u, got[3].state);
    EXPECT_TRUE(p->IsFlagSet(OBJFLAG_NOHIT));
}

TEST_F(GeneralLogics, BlinkingSumsFrameDeltas)
{
    CSprite* a = Add("AttentionFlashLogic");
    CSprite* b = Add("AttentionContinueFlashLogic");
    std::vector<bool> ah, bh;
    for (int i = 0; i < 8; ++i)
    {
        // 250 ms divides both patterns: 3 hidden frames and 1 shown for the first sprite, 5 shown
        // and 1 hidden for the second after its opening frame.
        Frame(250);
        ah.push_back(a->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0);
        bh.push_back(b->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0);
    }
    // 750 hidden, 250 shown; the continuing one: one hidden frame, then
    // 1250 shown and 250 hidden.
    EXPECT_EQ((std::vector<bool>{true, true, true, false, true, true, true, false}), ah);
    EXPECT_EQ((std::vector<bool>{true, false, false, false, false, false, true, false}), bh);
}

TEST_F(GeneralLogics, StraightFlightPostsItsCommandAtTheEnd)
{
    CSprite* p = Add("DirectFlyingObjectLogic");
    p->SetImage("EIGHT", 0);
    CLogic* l = p->GetLogic();
    // Slots 1 and 2 span x from 0 to 100, 3 and 4 span y from 0 to 50, 66 and 67 are the start and
    // end times, 15 and 16 the command and its parameter. Half way, at 200 ms, that gives x 50, y
    // 25 and alpha 127.
    const LONG slots[][2] = {{1, 0},    {2, 100}, {3, 0},   {4, 50}, {66, 100},
                             {67, 300}, {15, 42}, {16, -3}, {27, 1}, {28, 1}};
    for (const auto& s : slots)
        l->m_aData[s[0]] = s[1];
    DWORD b = p->GetBrand();
    std::vector<Row> got;
    for (int i = 0; i < 2; ++i)
    {
        Frame(100);
        got.push_back(Of(p));
    }
    // Start time 100: at 100 the start, at 200 half way.
    std::vector<Row> want = {{90007, 0, false, 0, 0, 0}, {90007, 127, false, 50, 25, 3}};
    EXPECT_EQ(want, got);
    EXPECT_TRUE(Commands().empty());
    // This pass runs at 300, the end time in slot 67: the sprite goes and the command appears in
    // the same frame.
    Frame(100);
    EXPECT_TRUE(Gone(b));
    EXPECT_EQ((std::vector<std::pair<unsigned, int>>{{42u, -3}}), Commands());
}

TEST_F(GeneralLogics, CurveFlightLeavingThroughTheBottomPostsNothing)
{
    for (int nEndY : {100, 900})
    {
        g_GameMgr.ClearQueue();
        CSprite* p = Add("FlyingObjectLogic");
        p->SetImage("EIGHT", 2);
        auto* pCurve = new CVekFuncSimpProjectileYFlip;
        pCurve->Init_g(768, (int)g_dwGameTime, 10, 300, 200, nEndY, 1000, 100, true, true);
        CLogic* l = p->GetLogic();
        l->m_pData1 = pCurve;
        l->m_aData[15] = 5;
        l->m_aData[19] = 1;
        DWORD b = p->GetBrand();
        int nTrails = 0;
        // The cap of 70 frames, 1120 ms, makes a flight that does not end fail the check below
        // instead of hanging the test.
        for (int i = 0; i < 70 && !Gone(b); ++i)
        {
            Frame();
            // Reset per frame, so the value left after the loop is the count in the last frame
            // run, when the flight itself is already gone but its trail sprites are still there.
            nTrails = 0;
            CDynamicMgr* m = g_Kel.GetDynamicMgr();
            for (CDynamic* d = m->GetFirstDynamic(); d; d = m->GetNextDynamic())
                nTrails += d->GetID() == 1701;
        }
        EXPECT_TRUE(Gone(b)) << nEndY;
        EXPECT_GT(nTrails, 5) << nEndY;
        EXPECT_EQ(nEndY < 818 ? 1u : 0u, Commands().size()) << nEndY;
        Frame();
    }
}

TEST_F(GeneralLogics, TrailWithOneWindowSlotUsesTheDefault)
{
    CSprite* p = Add("AlphaTrailLogic");
    DWORD b = p->GetBrand();
    // Slot 66 stays 0, so the window is incomplete: the logic drops the 5000 and writes its own
    // 250 ms window, 16 to 266.
    p->GetLogic()->m_aData[67] = 5000;
    Frame();
    EXPECT_EQ(16, p->GetLogic()->m_aData[66]);
    EXPECT_EQ(266, p->GetLogic()->m_aData[67]);
    Frame();
    EXPECT_EQ(LOGICSTATE_SHOW, p->GetLogic()->GetState());
    // These bring the total to 18 frames, 288 ms, just past the end at 266.
    for (int i = 0; i < 16; ++i)
        Frame();
    EXPECT_TRUE(Gone(b));
}

TEST_F(GeneralLogics, TileFadeInStampsTheImage)
{
    CSprite* p = Add("TileFadeInLogic", 40, 30);
    p->SetImage("EIGHT", 3);
    p->GetLogic()->m_aData[66] = 100;
    p->GetLogic()->m_aData[67] = 200;
    DWORD b = p->GetBrand();
    // Counted before the fade, so the check sees only the one image added; the 14 frames reach 224
    // ms, past the end at 200.
    int nTiles = g_Kel.GetFixedMgr()->GetNumFixed();
    for (int i = 0; i < 14; ++i)
        Frame();
    EXPECT_TRUE(Gone(b));
    EXPECT_EQ(nTiles + 1, g_Kel.GetFixedMgr()->GetNumFixed());
}

TEST_F(GeneralLogics, FadeInDoNothingRestsShown)
{
    CSprite* p = Add("FadeInDoNothing");
    p->GetLogic()->m_aData[66] = 100;
    p->GetLogic()->m_aData[67] = 100; // a duration
    Frame();
    EXPECT_EQ(Row({LOGICSTATE_FADINGIN, -1, true, 10, 20, -1}), Of(p));
    // Frame adds 16, so the pass runs at 150, half way through 100 to 200. Here 127.5 comes out as
    // 128, not 127 as in the straight flight.
    g_dwGameTime = 134;
    Frame();
    EXPECT_EQ(Row({LOGICSTATE_FADINGIN, 128, false, 10, 20, -1}), Of(p));
    g_dwGameTime = 200;
    Frame();
    EXPECT_EQ(Row({5, -1, false, 10, 20, -1}), Of(p));
}

TEST_F(GeneralLogics, DemolishCheatWithoutPlayerBuildingsRemovesItself)
{
    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(2401, 0, 0, 0, "DemolishCheatLogic", 0);
    DWORD b = p->GetBrand();
    Frame();
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    EXPECT_EQ(LOGICSTATE_SHOW, p->GetLogic()->GetState());
    // The first pass only hides the sprite; it goes within these 224 ms.
    for (int i = 0; i < 14; ++i)
        Frame();
    EXPECT_TRUE(Gone(b));
}

TEST_F(GeneralLogics, HintClicksAndTheStaticHintsBlock)
{
    g_nPlaySubState = PLAYSUB_PLAY;
    // A click at 1000 ms: the popup hint (fade in to 750) ignores it until
    // 1750; the cursor hint takes it.
    struct Case
    {
        const char* logic;
        int clickAt;
        bool ends;
    } cases[] = {{"PopupHintLogic", 1000, false},
                 {"PopupHintLogic", 1800, true},
                 {"PopupCursorHintLogic", 1000, true}};
    for (const Case& c : cases)
    {
        g_dwGameTime = 0;
        CSprite* p = Add(c.logic);
        p->SetImage("EIGHT", 0);
        Frame();
        EXPECT_EQ(20001u, p->GetLogic()->GetState()) << c.logic;
        // Frame adds 16, so this pass runs exactly at clickAt and the click is seen 16 ms later:
        // at 1816, past 1750, or at 1016, before it.
        g_dwGameTime = (DWORD)c.clickAt - 16;
        Frame();
        EXPECT_EQ(LOGICSTATE_SHOW, p->GetLogic()->GetState()) << c.logic;
        g_FrameInput.bLeftClick = true;
        Frame();
        g_FrameInput.bLeftClick = false;
        EXPECT_EQ(c.ends ? 20002u : 15u, p->GetLogic()->GetState()) << c.logic << c.clickAt;
        // A hint left over would meet the next case's click with the clock set back to 0.
        g_Kel.GetDynamicMgr()->RemoveAll();
    }

    // The static hint: the mouse away ends it; it stays, invisible, 6 s.
    g_dwGameTime = 0;
    g_GameFrame.xCursor = 1000;
    CSprite* p = Add("PopupStaticHintLogic");
    p->SetImage("EIGHT", 0);
    DWORD b = p->GetBrand();
    // One second passes: the hint has already faded out, yet the sprite is still alive.
    for (int i = 0; i < 20; ++i)
        Frame(50);
    ASSERT_FALSE(Gone(b));
    EXPECT_EQ(11u, p->GetLogic()->GetState());
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    // 5500 ms more make 6500, still inside the hidden stay; the last 1000 ms reach 7500, by which
    // time it is gone.
    for (int i = 0; i < 110; ++i)
        Frame(50);
    EXPECT_FALSE(Gone(b));
    for (int i = 0; i < 20; ++i)
        Frame(50);
    EXPECT_TRUE(Gone(b));
    // Both globals outlive the fixture, so they are put back for the cases that follow.
    g_GameFrame.xCursor = 0;
    g_nPlaySubState = 0;
}

} // namespace
