// The tutorial manager on the game's engine with a hand-driven clock: its
// counters, record and life cycle, the skip to the tutorial's closing, and
// the tip arrows (placement, waits, fades, the bob, the control-gone rules).
#include <gtest/gtest.h>

#include <vector>

#include "cpp/UtilsSprites.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/talk/TipMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapPlot.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatBytes.h"
#include "tests/support/KelStart.h"

namespace
{

// Start of the game clock. The engine's fake clock starts at 1000, so the two stay 9000 ms apart
// as long as Frame moves both by the same step.
const DWORD kT0 = 10000;

// Puts the level into both places that hold it, though the mode goes to g_LevelMgr alone. Call it
// before Init or ReInitForLevel, since both take the tutorial flag from the level set here.
void SetLevel(int nLevel, int nMode, int nTrack)
{
    g_Level.Chosen.nLevel = nLevel;
    g_Level.Chosen.nTrack = nTrack;
    g_LevelMgr.SetLevel(nLevel, nMode, nTrack);
}

// Real engine, real tip manager and an empty control manager, with time standing still until a
// test calls Frame. The globals outlive a test, so what SetUp changes and a later test could trip
// over is put back in TearDown.
class TipMgr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake time is set before the engine starts, because the engine is given ReadFakeClock
        // as its clock.
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        TipMgr_Register();
        AddLogics(&g_Kel);
        // Arrows 40x30: the tip sits 16 and 11 pixels from the centre.
        for (int n = 1; n <= 9; ++n)
        {
            char sz[40];
            std::snprintf(sz, sizeof(sz), "GAME_POPUPS_ARROWS_DIR%i", n);
            // Two pictures per direction, numbered 0 and 1, stand in for the arrow's image sets,
            // so arrows can be made without the game's art.
            for (int i = 0; i < 2; ++i)
                ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(40, 30, sz, i, 0));
        }
        g_dwGameTime = kT0;
        g_dwDeltaTime = 0;
        g_FrameInput.bRawLeftClick = false;
        // AddTipArrowToButton looks its control up through g_LivePlay.pOtherGui, so m_Gui must be
        // hooked in there before a test adds an arrow to a button.
        m_Gui.Init(nullptr, nullptr);
        g_LivePlay.pOtherGui = &m_Gui;
        // Level 5 lies beyond the tutorial levels 1 to 3, so Init leaves the tutorial flag off and
        // a test that wants it must choose another level.
        SetLevel(5, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        g_User.ResetTipsFlags();
        g_TipMgr.Init();
        // The engine's clock starts.
        Frame();
    }
    // The tip manager goes first, while the engine that holds its arrow sprites still runs. The
    // pointer to m_Gui is cleared before m_Gui ends, and the static clock hook is reset after the
    // engine has stopped.
    void TearDown() override
    {
        g_TipMgr.Term();
        g_Person.Term();
        g_LivePlay.pOtherGui = nullptr;
        m_Gui.Term();
        g_Kel.Term();
        g_FrameInput.bRawLeftClick = false;
        g_User.ResetTipsFlags();
        CKelObj::SetClock(nullptr);
    }
    // Moves the frame delta, the game clock and the engine clock by the same amount before the
    // update, so logics see one consistent step whichever they read. The click is cleared
    // afterwards, so a click set by a test lasts for one frame.
    static void Frame(DWORD ms = 10)
    {
        g_dwDeltaTime = ms;
        g_dwGameTime += ms;
        tvtest::FakeNow() += ms;
        g_Kel.UpdateObjects(1);
        g_FrameInput.bRawLeftClick = false;
    }
    // Lists the arrows in the order they were added, including those fading out but not yet
    // removed. The walk's position is kept inside the dynamic manager, so nothing in the loop may
    // start another walk. The pointers are good only until a frame removes the sprite.
    static std::vector<CSprite*> Arrows()
    {
        std::vector<CSprite*> v;
        for (CSprite* p = g_Kel.GetDynamicMgr()->GetFirstSprite(); p;
             p = g_Kel.GetDynamicMgr()->GetNextSprite())
            if (p->GetID() == TIPARROW_SPRITE_ID)
                v.push_back(p);
        return v;
    }
    static DWORD State(CSprite* p) { return p->GetLogic()->GetState(); }
    // A control of the play screen.
    CVekGuiCtrl* AddControl(int nId, RECT rc)
    {
        // EXPECT is used here because the ASSERT macros need a function returning void.
        auto* p = new CVekGuiCtrl;
        EXPECT_TRUE(p->Init(nId, rc, 0, 0));
        EXPECT_TRUE(m_Gui.AddControl(p, true));
        return p;
    }

    CVekGuiMgr m_Gui;
};

TEST_F(TipMgr, CountersRefuseIndicesOutsideTheirRange)
{
    // -1 is just below the range and TIPMGR_NUM_TIPS is the first index past it. Writes there must
    // be dropped and reads must give 0.
    for (int n : {-1, TIPMGR_NUM_TIPS, 1000})
    {
        g_TipMgr.IncGameTip(n);
        g_TipMgr.SetLevelTip(n, 7);
        g_TipMgr.IncLevelTip(n);
        EXPECT_EQ(0, g_TipMgr.GetGameTip(n)) << n;
        EXPECT_EQ(0, g_TipMgr.GetLevelTip(n)) << n;
        EXPECT_FALSE(g_TipMgr.IsLevelTipSet(n)) << n;
    }
    for (int n : {-1, USER_NUM_TIPS})
    {
        g_TipMgr.IncUserTip(n);
        EXPECT_EQ(0, g_TipMgr.GetUserTip(n)) << n;
    }
    // The first and the last index are taken.
    const int nFirst = 0, nLast = TIPMGR_NUM_TIPS - 1, nLastUser = USER_NUM_TIPS - 1;
    // The last index is raised once in the game table and twice in the level table, so a mix-up of
    // the two would show as a wrong count.
    g_TipMgr.IncGameTip(nLast);
    g_TipMgr.IncLevelTip(nLast);
    g_TipMgr.IncLevelTip(nLast);
    g_TipMgr.IncUserTip(nLastUser);
    EXPECT_EQ(1, g_TipMgr.GetGameTip(nLast));
    EXPECT_EQ(2, g_TipMgr.GetLevelTip(nLast));
    EXPECT_EQ(1, g_User.GetUserTip(nLastUser));
    // Without a second argument SetLevelTip stores a non-zero value, which is what IsLevelTipSet
    // tests for.
    g_TipMgr.SetLevelTip(nFirst);
    EXPECT_TRUE(g_TipMgr.IsLevelTipSet(nFirst));
}

TEST_F(TipMgr, LevelStartsClearOnlyTheLevelTipsAndTakeTheTutorialFlagFromTheLevel)
{
    EXPECT_FALSE(g_TipMgr.IsTutorialActive());
    g_TipMgr.IncGameTip(GAMETIP_OFFERWAITING);
    g_TipMgr.SetLevelTip(LEVELTIP_GOALMETDAMAGE, 5);
    // The level number alone does not decide: level 1 gives the flag in career mode but not in
    // endless mode.
    const struct
    {
        int nLevel, nMode, nTrack;
        bool bTutorial;
    } rows[] = {{1, LEVELMODE_CAREER, LEVELTRACK_CAREER, true},
                {3, LEVELMODE_CAREER, LEVELTRACK_CAREER, true},
                {4, LEVELMODE_CAREER, LEVELTRACK_CAREER, false},
                {1, LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS, false}};
    for (const auto& r : rows)
    {
        SetLevel(r.nLevel, r.nMode, r.nTrack);
        // Planted again for each row, since the previous ReInitForLevel zeroed it. The game tip
        // was raised once before the loop and has to survive all four restarts.
        g_TipMgr.SetLevelTip(LEVELTIP_GOALMETDAMAGE, 5);
        EXPECT_TRUE(g_TipMgr.ReInitForLevel(r.nLevel));
        EXPECT_EQ(r.bTutorial, g_TipMgr.IsTutorialActive()) << r.nLevel;
        EXPECT_EQ(r.nLevel, g_TipMgr.GetLevel());
        EXPECT_EQ(0, g_TipMgr.GetLevelTip(LEVELTIP_GOALMETDAMAGE));
        EXPECT_EQ(1, g_TipMgr.GetGameTip(GAMETIP_OFFERWAITING));
    }
    // Init clears everything and both sorry flags.
    g_nOfferLessRefusedShort = g_nLowBallRefusedShort = 1;
    SetLevel(2, LEVELMODE_CAREER, LEVELTRACK_CAREER);
    EXPECT_TRUE(g_TipMgr.Init());
    EXPECT_TRUE(g_TipMgr.IsTutorialActive());
    EXPECT_EQ(0, g_TipMgr.GetGameTip(GAMETIP_OFFERWAITING));
    // The manager's own level is 0 after Init although the tutorial flag is on, so the flag comes
    // from g_LevelMgr and not from GetLevel.
    EXPECT_EQ(0, g_TipMgr.GetLevel());
    EXPECT_EQ(0, g_nOfferLessRefusedShort + g_nLowBallRefusedShort);
}

TEST_F(TipMgr, RecordKeepsItsWordsAndRefusesWhatDoesNotFit)
{
    SetLevel(2, LEVELMODE_CAREER, LEVELTRACK_CAREER);
    g_TipMgr.ReInitForLevel(2);
    // The first and the last of each table.
    const int nFirst = 0, nLast = TIPMGR_NUM_TIPS - 1;
    g_TipMgr.IncGameTip(nFirst);
    g_TipMgr.IncGameTip(nLast);
    // A negative value checks that the sign survives the trip through an unsigned word.
    g_TipMgr.SetLevelTip(nFirst, -3);
    g_TipMgr.SetLevelTip(nLast, 99);
    // Four spare bytes of 0xAA follow the record; the first of them must be untouched after
    // saving, which shows that the writer stops at byte 968.
    std::vector<unsigned char> rec(TIPMGR_RECORD_SIZE + 4, 0xAA);
    ASSERT_EQ(968, TIPMGR_RECORD_SIZE);
    EXPECT_EQ(rec.data() + 968, g_TipMgr.SaveRecord(rec.data(), rec.data() + rec.size()));
    EXPECT_EQ(0xAA, rec[968]);
    // The record is 242 little-endian 32-bit words: the level, the tutorial flag, 120 game tips
    // from word 2 and 120 level tips from word 122. The last game tip is thus word 2 + 119 = 121
    // and the last level tip word 122 + 119 = 241. Saved games depend on this layout.
    const struct
    {
        int nWord;
        uint32_t dwValue;
    } words[] = {{0, 2}, {1, 1}, {2, 1}, {121, 1}, {122, (uint32_t)-3}, {241, 99}};
    for (const auto& w : words)
        EXPECT_EQ(w.dwValue, plat::GetLe32(rec.data() + 4 * w.nWord)) << w.nWord;
    // Any non-zero word reads as the flag set.
    plat::SetLe32(rec.data() + 4, 7);
    g_TipMgr.Clear();
    EXPECT_EQ(rec.data() + 968, g_TipMgr.LoadRecord(rec.data(), rec.data() + 968));
    EXPECT_TRUE(g_TipMgr.IsTutorialActive());
    EXPECT_EQ(2, g_TipMgr.GetLevel());
    EXPECT_EQ(99, g_TipMgr.GetLevelTip(nLast));
    EXPECT_EQ(-3, g_TipMgr.GetLevelTip(nFirst));
    // Short or null: null, nothing changed.
    g_TipMgr.Clear();
    // One byte less than 968 is refused. The level and flag, zeroed by Clear just before, are
    // still zero afterwards, so a failed load has not written half a record.
    EXPECT_EQ(nullptr, g_TipMgr.LoadRecord(rec.data(), rec.data() + 967));
    EXPECT_EQ(nullptr, g_TipMgr.SaveRecord(rec.data(), rec.data() + 967));
    EXPECT_EQ(nullptr, g_TipMgr.Load(nullptr));
    EXPECT_EQ(nullptr, g_TipMgr.Save(nullptr));
    EXPECT_EQ(0, g_TipMgr.GetLevel());
    EXPECT_FALSE(g_TipMgr.IsTutorialActive());
}

TEST_F(TipMgr, CountersLoadedAtTheirLargestStayThere)
{
    // Saving first gives a well-formed record, in which two counters are then overwritten with the
    // largest int.
    std::vector<unsigned char> rec(TIPMGR_RECORD_SIZE, 0);
    ASSERT_EQ(rec.data() + TIPMGR_RECORD_SIZE,
              g_TipMgr.SaveRecord(rec.data(), rec.data() + rec.size()));
    // A game tip and a level tip as a saved game may give them.
    plat::SetLe32(rec.data() + 4 * (2 + GAMETIP_OFFERWAITING), 0x7FFFFFFF);
    plat::SetLe32(rec.data() + 4 * (2 + TIPMGR_NUM_TIPS + LEVELTIP_NEWBUILDING), 0x7FFFFFFF);
    ASSERT_EQ(rec.data() + TIPMGR_RECORD_SIZE,
              g_TipMgr.LoadRecord(rec.data(), rec.data() + rec.size()));
    // One more would overflow a signed int, so the counters must stop at 0x7FFFFFFF instead of
    // wrapping to a negative number.
    g_TipMgr.IncGameTip(GAMETIP_OFFERWAITING);
    g_TipMgr.IncLevelTip(LEVELTIP_NEWBUILDING);
    EXPECT_EQ(0x7FFFFFFF, g_TipMgr.GetGameTip(GAMETIP_OFFERWAITING));
    EXPECT_EQ(0x7FFFFFFF, g_TipMgr.GetLevelTip(LEVELTIP_NEWBUILDING));
    EXPECT_TRUE(g_TipMgr.IsLevelTipSet(LEVELTIP_NEWBUILDING));
}

TEST_F(TipMgr, SkipSetsEachLevelsPhasesPastAndAsksForTheClosing)
{
    // The value set must be one that no step of the phase matches, or the script would run that
    // step. For level 2's upgrade phase that is 8, since 99 is a real step there.
    const struct
    {
        int nLevel;
        std::vector<std::pair<int, int>> tips;
    } rows[] = {
        {1,
         {{LEVELTIP_TUT_OWNHOUSES, 99},
          {LEVELTIP_TUT_COLLECTRENT, 99},
          {LEVELTIP_TUT_MONEYMENU, 99},
          {LEVELTIP_TUT_CONSTRUCT, 99},
          {LEVELTIP_TUT_UPDATEDGOALS, 99}}},
        {2,
         {{LEVELTIP_TUT_REVIEWGOALS, 99},
          {LEVELTIP_TUT_BUY, 99},
          {LEVELTIP_TUT_UPDATEDGOALS, 99},
          {LEVELTIP_TUT_UPGRADE, 8}}},
        {3,
         {{LEVELTIP_TUT_REVIEWGOALS, 99},
          {LEVELTIP_TUT_CONSTRUCT, 99},
          {LEVELTIP_TUT_SELL, 99},
          {LEVELTIP_TUT_UPDATEDGOALS, 99},
          {LEVELTIP_TUT_FINALGOALS, 99}}},
    };
    for (const auto& r : rows)
    {
        SetLevel(r.nLevel, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        g_TipMgr.ReInitForLevel(r.nLevel);
        EXPECT_TRUE(g_TipMgr.SkipTutorialInstructions()) << r.nLevel;
        int nSet = 0;
        for (int n = 0; n < TIPMGR_NUM_TIPS; ++n)
            nSet += g_TipMgr.GetLevelTip(n) != 0;
        // Counts the non-zero level tips to prove that nothing else was touched. The 2 stands for
        // the closing and the skip line: level 1 has 5 phases, so 7 in all.
        EXPECT_EQ((int)r.tips.size() + 2, nSet) << r.nLevel;
        for (const auto& t : r.tips)
            EXPECT_EQ(t.second, g_TipMgr.GetLevelTip(t.first)) << r.nLevel << " " << t.first;
        EXPECT_EQ(1, g_TipMgr.GetLevelTip(LEVELTIP_TUT_CLOSING));
        EXPECT_EQ(1, g_TipMgr.GetLevelTip(LEVELTIP_TUT_SKIPLINE));
    }
    // Refused without the flag and off the tutorial levels.
    g_TipMgr.ReInitForLevel(1);
    // The level changes without a ReInitForLevel, so the flag from the line above is still on and
    // the level itself must cause the refusal. In the second case the flag is off as well.
    SetLevel(4, LEVELMODE_CAREER, LEVELTRACK_CAREER);
    EXPECT_FALSE(g_TipMgr.SkipTutorialInstructions());
    SetLevel(4, LEVELMODE_CAREER, LEVELTRACK_CAREER);
    g_TipMgr.ReInitForLevel(4);
    EXPECT_FALSE(g_TipMgr.SkipTutorialInstructions());
    EXPECT_EQ(0, g_TipMgr.GetLevelTip(LEVELTIP_TUT_CLOSING));
}

TEST_F(TipMgr, PercentOfTheLevelTimeLeft)
{
    // The expected values divide by the limit, hence the check for zero. The half row also needs
    // an even limit: with an odd one, integer division would give 49.
    const DWORD dwLimit = g_LevelMgr.GetLevelTimer();
    ASSERT_GT(dwLimit, 0u);
    const struct
    {
        DWORD dwTimer;
        int nPercent;
    } rows[] = {{0, 0},
                {dwLimit / 2, 50},
                {dwLimit, 100},
                // Beyond 2^32 / 100 the product needs 64 bits.
                {50000000, (int)(5000000000ULL / dwLimit)}};
    // In the last row 50000000 * 100 = 5000000000, which in 32 bits would wrap to 705032704 and
    // give a far too small percentage.
    for (const auto& r : rows)
    {
        g_LevelInPlay.dwLevelTimer = r.dwTimer;
        EXPECT_EQ(r.nPercent, g_TipMgr.GetLevelTimePercentRemaining()) << r.dwTimer;
    }
    g_LevelInPlay.dwLevelTimer = 0;
}

TEST_F(TipMgr, OutsidePlayNothingRunsButTheSorryFlagsAreCleared)
{
    g_nPlaySubState = 9;
    g_nOfferLessRefusedShort = g_nLowBallRefusedShort = 2;
    EXPECT_FALSE(g_TipMgr.Update());
    EXPECT_EQ(0, g_nOfferLessRefusedShort + g_nLowBallRefusedShort);
    // TearDown does not reset the sub state, so it is put back here for the tests that follow.
    g_nPlaySubState = PLAYSUB_PLAY;
}

TEST_F(TipMgr, ArrowPlacementPointsTheTipAtTheTarget)
{
    // The sprite is placed by its centre, shifted so that the tip lands on 500,400. Direction 1
    // gives 500 + 16 and 400 - 11, so 516,389. Directions 2 and 8 shift only y, 4 and 6 only x.
    const struct
    {
        int nDir, x, y;
    } rows[] = {{1, 516, 389}, {2, 500, 389}, {3, 484, 389}, {4, 484, 400},
                {6, 484, 400}, {7, 516, 411}, {8, 500, 411}, {9, 484, 411}};
    for (const auto& r : rows)
    {
        CSprite* p = g_TipMgr.AddTipArrowSprite(500, 400, r.nDir, false, 0);
        ASSERT_NE(nullptr, p) << r.nDir;
        EXPECT_EQ(r.x, p->GetX()) << r.nDir;
        EXPECT_EQ(r.y, p->GetY()) << r.nDir;
        EXPECT_EQ(TIPARROW_DEPTH, p->GetZ());
        EXPECT_EQ(r.nDir, p->GetLogic()->m_aData[TIPARROW_SLOT_DIR]);
    }
    // The eight arrows must be gone without a frame passing, because the count of four below takes
    // in whatever is still listed.
    Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, true);
    // No picture for 5: no arrow.
    EXPECT_EQ(nullptr, g_Kel.GetImageMgr()->GetImage("GAME_POPUPS_ARROWS_DIR0", 1));
    EXPECT_EQ(nullptr, g_TipMgr.AddTipArrowSprite(500, 400, 0, false, 0));
    // A button: an arrow from above (1-3) points straight down at the middle
    // of its top edge, not over the neighbouring button from a corner; 4 at
    // its centre; the arrow keeps its id. A missing control gives none.
    AddControl(3032, RECT{100, 200, 160, 240});
    ASSERT_TRUE(g_TipMgr.AddTipArrowToButton(3032, 2, true, 0));
    ASSERT_TRUE(g_TipMgr.AddTipArrowToButton(3032, 4, true, 0));
    ASSERT_TRUE(g_TipMgr.AddTipArrowToButton(3032, 3, true, 0));
    ASSERT_TRUE(g_TipMgr.AddTipArrowToButton(3032, 1, true, 0));
    // The button's middle is x = 130 and y = 220 and its top edge is y = 200. Directions 2, 3 and
    // 1 therefore all end at 130,189, and direction 4 at 130 - 16 = 114,220.
    std::vector<CSprite*> v = Arrows();
    ASSERT_EQ(4u, v.size());
    EXPECT_EQ(130, v[0]->GetX());
    EXPECT_EQ(200 - 11, v[0]->GetY());
    EXPECT_EQ(130 - 16, v[1]->GetX());
    EXPECT_EQ(220, v[1]->GetY());
    for (int i : {2, 3})
    {
        EXPECT_EQ(130, v[i]->GetX()) << i;
        EXPECT_EQ(200 - 11, v[i]->GetY()) << i;
        EXPECT_EQ(2, v[i]->GetLogic()->m_aData[TIPARROW_SLOT_DIR]) << i;
    }
    // The arrow carries the control's id so that its logic can notice later that the control has
    // gone.
    EXPECT_EQ(3032, v[0]->GetLogic()->m_aData[TIPARROW_SLOT_CONTROL]);
    EXPECT_FALSE(g_TipMgr.AddTipArrowToButton(3033, 2, true, 0));
    EXPECT_FALSE(g_TipMgr.AddTipArrowAtPlot(nullptr, true, 0));
}

TEST_F(TipMgr, ArrowWaitsFadesInBobsAndLeavesWhenTheMayorIsSilent)
{
    CSprite* p = g_TipMgr.AddTipArrowSprite(500, 400, 2, false, 200);
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->GetDrawFlags() & DRAWFLAG_HIDDEN);
    // The delay, then the 450 ms wait, before the fade begins.
    DWORD t = 0;
    // The delay of 200 and the wait of 450 make 650 ms; the upper limit of 670 leaves room for two
    // frames of 10 ms. The bound of 2000 keeps a stuck arrow from hanging the test.
    while (State(p) != LOGICSTATE_FADINGIN && t < 2000)
        Frame(), t += 10;
    EXPECT_GE(t, 650u);
    EXPECT_LE(t, 670u);
    // The state changes one frame before the arrow becomes visible, so code must not take FADINGIN
    // to mean that it is already drawn.
    EXPECT_TRUE(p->GetDrawFlags() & DRAWFLAG_HIDDEN);
    Frame();
    EXPECT_FALSE(p->GetDrawFlags() & DRAWFLAG_HIDDEN);
    EXPECT_TRUE(p->GetDrawFlags() & DRAWFLAG_ALPHA);
    while (State(p) != TIPARROW_STATE_SHOWN && t < 3000)
        Frame(), t += 10;
    EXPECT_FALSE(p->GetDrawFlags() & DRAWFLAG_ALPHA);
    // Not staying and the mayor silent: it leaves at once.
    Frame();
    EXPECT_EQ((DWORD)LOGICSTATE_FADEOUT, State(p));
    Frame();
    EXPECT_EQ((DWORD)LOGICSTATE_FADINGOUT, State(p));
    // After these 300 ms the sprite may be deleted, so the check goes through Arrows() and p is
    // not used again.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_TRUE(Arrows().empty());
}

TEST_F(TipMgr, StayingArrowBobsOneStepPer25MsUntilAClick)
{
    // With the stay flag set, the mayor's silence does not send the arrow away, which leaves time
    // to watch the bob.
    CSprite* p = g_TipMgr.AddTipArrowSprite(500, 400, 8, true, 0);
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 200 && State(p) != TIPARROW_STATE_SHOWN; ++i)
        Frame();
    ASSERT_EQ((DWORD)TIPARROW_STATE_SHOWN, State(p));
    // Direction 8 is up: 11 steps down (backwards), then 11 up, a step on
    // each 25 ms frame and none on shorter ones until 25 ms have passed.
    const int y0 = p->GetY();
    std::vector<int> ys;
    for (int i = 0; i < 22; ++i)
    {
        Frame(25);
        ys.push_back(p->GetY() - y0);
    }
    // The offsets run 1 to 11 for i = 0 to 10, then 10 down to 0 for i = 11 to 21, so a full bob
    // of 22 steps ends where it began and the arrow does not drift.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(i < 11 ? i + 1 : 21 - i, ys[i]) << i;
    const int yAfter = p->GetY();
    // Two frames of 10 ms add up to 20 ms, still short of the 25 ms a step needs.
    Frame(10);
    Frame(10);
    EXPECT_EQ(yAfter, p->GetY());
    g_FrameInput.bRawLeftClick = true;
    // The engine is updated directly, so no clock moves and the click alone causes the change of
    // state.
    g_Kel.UpdateObjects(1);
    EXPECT_EQ((DWORD)LOGICSTATE_FADEOUT, State(p));
}

TEST_F(TipMgr, ArrowAtARemovedControlGoes)
{
    // Gone before the fade-in would begin: removed at once.
    AddControl(3702, RECT{100, 200, 160, 240});
    ASSERT_TRUE(g_TipMgr.AddTipArrowToButton(3702, 2, true, 0));
    m_Gui.RemoveControl(3702);
    // 500 ms carry the arrow past its 450 ms wait, the point where it would start to fade in and
    // finds its control missing.
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_TRUE(Arrows().empty());
    // Gone during the fade-in: shown, then fading out.
    AddControl(3702, RECT{100, 200, 160, 240});
    ASSERT_TRUE(g_TipMgr.AddTipArrowToButton(3702, 2, true, 0));
    CSprite* p = Arrows().at(0);
    for (int i = 0; i < 100 && State(p) != LOGICSTATE_FADINGIN; ++i)
        Frame();
    // One more frame puts the arrow inside its fade before the control is taken away.
    Frame();
    m_Gui.RemoveControl(3702);
    Frame();
    // The fade-in is cut short: the arrow passes through the shown state for one frame, and
    // leaving begins from there.
    EXPECT_EQ((DWORD)TIPARROW_STATE_SHOWN, State(p));
    Frame();
    EXPECT_EQ((DWORD)LOGICSTATE_FADEOUT, State(p));
    // Every arrow not already leaving fades out; Term removes them at once.
    ASSERT_NE(nullptr, g_TipMgr.AddTipArrowSprite(500, 400, 2, true, 0));
    g_TipMgr.RemoveTipArrowSprites();
    // The newest arrow is last in the list; the earlier one, already leaving, may still stand
    // before it.
    EXPECT_EQ((DWORD)LOGICSTATE_FADEOUT, State(Arrows().back()));
    // TearDown calls Term again, so a second call with no arrows left has to be harmless.
    g_TipMgr.Term();
    g_Kel.UpdateObjects(1);
    EXPECT_TRUE(Arrows().empty());
}

} // namespace
