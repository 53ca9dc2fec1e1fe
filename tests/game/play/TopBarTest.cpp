// The top bar on the memory engine: the sprites of each layout, the appeal
// number's prefix and splash, the smiley, check marks, deadline bar and
// notch by their logics, the check-mark mover of the goal line, the record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/bar/Bar.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/play/PlayState.h"
#include "game/presentation/SpriteNum.h"
#include "game/play/TopBar.h"
#include "game/play/TopLogics.h"
#include "game/town/FrameGlobals.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "platform/PlatBytes.h"
#include "platform/window/PlatInput.h"
#include "tests/game/goals/GoalTownFake.h"
#include "tests/support/KelStart.h"

namespace
{

int Idle(CDynamic*)
{
    return 1;
}

class TopBars : public ::testing::Test
{
protected:
    void SetUp() override { StartEngine(nullptr); }
    // The engine with the top bar's logics but pSkip, and its pictures.
    void StartEngine(const char* pSkip)
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND));
        TopLogics_Register();
        CLogicMgr* pLogics = g_Kel.GetLogicMgr();
        int n = 0;
        const GameLogicEntry* pEntries = GetGameLogics(&n);
        for (int i = 0; i < n; ++i)
            if (!std::strncmp(pEntries[i].pszName, "TopBar", 6) &&
                (!pSkip || std::strcmp(pEntries[i].pszName, pSkip)))
                pLogics->AddLogic(pEntries[i].pfn, pEntries[i].pszName, 0);
        pLogics->AddLogic(&Idle, "AniAlphaForwardCustomLogic", 0);
        for (int i = 0; i < 16; ++i)
            g_Kel.GetImageMgr()->AddImage(8, 8, "GAME_TOPBAR_NUMBERS", i, 0);
        for (int i = 2; i <= 6; ++i)
            g_Kel.GetImageMgr()->AddImage(16, 16, "GAME_TOPBAR_ICONS", i, 0);
        g_Kel.GetImageMgr()->AddImage(112, 20, "GAME_BAR_OPP_METER", 1, 0);
        for (int i : {2, 4, 5})
            g_Kel.GetImageMgr()->AddImage(85, 10, "GAME_BAR_OPP_METER", i, 0);
        g_Kel.GetImageMgr()->AddImage(3, 14, "GAME_BAR_OPP_METER", 3, 0);
        Load(2, 5, 0);
        g_LevelInPlay.nAppeal = 0;
        g_LevelInPlay.dwLevelTime = 0;
        g_LevelInPlay.dwLevelTimer = 0;
        g_nPlaySubState = PLAYSUB_PLAY;
        g_GoalMgr.Term();
    }
    void TearDown() override
    {
        g_TopBar.Term();
        g_GoalMgr.Term();
        g_Kel.Term();
        g_nPlaySubState = 0;
    }
    // The level chosen and loaded, as a level start does.
    static void Load(int nTrack, int nLevel, int nMode)
    {
        g_Level.Chosen = {nMode, nTrack, nLevel};
        g_LevelMgr.SetLevel(nLevel, nMode, nTrack);
    }
    static int Count(DWORD id) { return g_Kel.GetDynamicMgr()->GetNumIDs(id); }
    // The engine's logic pass, then the removals it marked.
    static void Pass()
    {
        g_Kel.GetDynamicMgr()->Update(0);
        g_Kel.GetDynamicMgr()->RemoveAllFlagged();
    }
    static CSprite* Get(DWORD id) { return g_Kel.GetDynamicMgr()->GetSpriteFromID(id); }
    // The sprites of the layout, as "meter earnings appeal smiley time checks".
    static std::string Layout()
    {
        g_Kel.GetDynamicMgr()->RemoveAllFlagged();
        std::string s;
        const std::pair<DWORD, const char*> ids[] = {
            {TOPBAR_METER_ID, "meter"},   {TOPBAR_EARNINGS_ID, "earnings"},
            {TOPBAR_APPEAL_ID, "appeal"}, {TOPBAR_SMILEY_ID, "smiley"},
            {TOPBAR_TIME_ID, "time"},     {TOPBAR_CHECK_ID, "checks"}};
        for (const auto& id : ids)
            if (Count(id.first))
                s += (s.empty() ? "" : " ") + std::string(id.second) +
                     (id.first == TOPBAR_CHECK_ID ? std::to_string(Count(id.first)) : "");
        return s;
    }
};

TEST_F(TopBars, LayoutsByTrackLevelAndMode)
{
    struct Case
    {
        int track, level, mode;
        bool ok;
        const char* layout;
    } cases[] = {
        {2, 3, 0, true, "checks4"},
        {2, 4, 0, true, "meter earnings checks4"},
        {2, 5, 0, true, "meter earnings appeal smiley checks4"},
        {7, 1, 0, true, "meter earnings appeal smiley checks4"},
        {5, 1, 1, true, "appeal smiley time checks4"},
        {5, 0, 1, true, "appeal smiley time checks4"},
        {2, 5, 2, false, ""},
        {2, 5, -1, false, ""},
    };
    for (const Case& c : cases)
    {
        Load(c.track, c.level, c.mode);
        EXPECT_EQ(c.ok, g_TopBar.Init(c.mode)) << c.track << ":" << c.level;
        EXPECT_EQ(c.layout, Layout()) << c.track << ":" << c.level << " mode " << c.mode;
    }
    // The loaded level decides, not one chosen next.
    Load(2, 4, 0);
    g_Level.Chosen.nLevel = 5;
    ASSERT_TRUE(g_TopBar.Init(0));
    EXPECT_EQ("meter earnings checks4", Layout());
    // Init again replaces the sprites; Term removes them.
    Load(2, 5, 0);
    ASSERT_TRUE(g_TopBar.Init(0));
    ASSERT_TRUE(g_TopBar.Init(0));
    EXPECT_EQ("meter earnings appeal smiley checks4", Layout());
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(0ul, g_TopBar.GetGoalCheckBrand(i));
    g_TopBar.Term();
    EXPECT_EQ("", Layout());
    EXPECT_EQ(nullptr, g_TopBar.GetAppealNum());
}

// Without the meter's logic the career layout stops before anything else.
TEST_F(TopBars, NoMeterNoCareerLayout)
{
    g_TopBar.Term();
    g_Kel.Term();
    StartEngine("TopBarDeadlineMeterLogic");
    EXPECT_FALSE(g_TopBar.Init(0));
    EXPECT_EQ("", Layout());
    Load(2, 3, 0);
    EXPECT_TRUE(g_TopBar.Init(0));
    EXPECT_EQ("checks4", Layout());
}

// The appeal number: absolute value, plus prefix 14, minus prefix 15, none
// at 0; a white splash at (180, 16) for each change outside the reset.
TEST_F(TopBars, AppealPrefixAndSplash)
{
    g_nPlaySubState = PLAYSUB_RESET;
    ASSERT_TRUE(g_TopBar.Init(0));
    g_LevelInPlay.nAppeal = 5;
    g_TopBar.Update();
    EXPECT_EQ(0, Count(EFFECT_SPRITE_ID));
    g_nPlaySubState = PLAYSUB_PLAY;
    struct Step
    {
        int appeal;
        int splashes;
        const char* text;
    } steps[] = {{5, 0, "P5"}, {7, 1, "P7"}, {7, 1, "P7"}, {-3, 2, "P3"},
                 {0, 3, "0"},  {0, 3, "0"},  {1, 4, "P1"}};
    CSpriteNum* pNum = g_TopBar.GetAppealNum();
    ASSERT_NE(nullptr, pNum);
    for (const Step& s : steps)
    {
        g_LevelInPlay.nAppeal = s.appeal;
        g_TopBar.Update();
        pNum->Update();
        EXPECT_EQ(s.splashes, Count(EFFECT_SPRITE_ID)) << s.appeal;
        EXPECT_EQ(s.appeal, pNum->GetNumber());
        EXPECT_STREQ(s.text, pNum->GetText()) << s.appeal;
        CSprite* pFirst = pNum->GetFirstSprite();
        ASSERT_NE(nullptr, pFirst);
        if (s.appeal)
        {
            EXPECT_EQ(s.appeal < 0 ? 15 : 14, pFirst->GetImageIndex()) << s.appeal;
        }
    }
    CSprite* pSplash = Get(EFFECT_SPRITE_ID);
    EXPECT_EQ(TOPBAR_SPLASH_X, pSplash->GetX());
    EXPECT_EQ(TOPBAR_SPLASH_Y, pSplash->GetY());
}

TEST_F(TopBars, SmileyEitherSideOfItsBoundaries)
{
    ASSERT_TRUE(g_TopBar.Init(0));
    const std::pair<int, int> cases[] = {{101, 2}, {100, 3}, {0, 3}, {-1, 4}, {INT_MIN, 4}};
    for (const auto& c : cases)
    {
        g_LevelInPlay.nAppeal = c.first;
        Pass();
        EXPECT_EQ(c.second, Get(TOPBAR_SMILEY_ID)->GetImageIndex()) << c.first;
    }
}

// The bar by time left, frames 2 / 4 / 5 and hidden at 0; its clip shows
// the share of its 85 pixels; a limit of 0 counts as 600000 ms. The notch
// maps the expert time onto 85 .. 0.
TEST_F(TopBars, DeadlineBarAndNotch)
{
    LevelData_struct* pDesc = g_LevelMgr.GetLevelDesc();
    pDesc->LevelTimeSecs = 1000;
    pDesc->LevelExpertTimeSecs = 400;
    ASSERT_TRUE(g_TopBar.Init(0));
    g_LevelInPlay.dwLevelTimer = 1000000;
    Pass();
    CSprite* pMeter = Get(TOPBAR_METER_ID);
    CSprite* pBar = Get(TOPBAR_BAR_ID);
    CSprite* pNotch = Get(TOPBAR_NOTCH_ID);
    ASSERT_TRUE(pMeter && pBar && pNotch);
    EXPECT_EQ(93, pBar->GetX());
    EXPECT_EQ(16, pBar->GetY());
    EXPECT_EQ(53, pNotch->GetZ());
    // 85 - 400/1000 of 85 = 51: the meter's left edge 24, 27 on.
    EXPECT_EQ(24 + 27 + 51, pNotch->GetX());
    EXPECT_EQ(14, pNotch->GetY());
    EXPECT_EQ(3, pNotch->GetImageIndex());
    EXPECT_EQ((LONG)pMeter->GetBrand(), pBar->GetLogic()->m_aData[TOPBAR_LINK_SLOT]);
    EXPECT_EQ((LONG)pNotch->GetBrand(), pMeter->GetLogic()->m_aData[TOPBAR_NOTCH_LINK_SLOT]);
    struct Case
    {
        DWORD limitSecs, left;
        int frame;
        bool hidden;
        int clipRight;
    } cases[] = {
        {1000, 1000000, 2, false, 51 + 85},
        {1000, 300000, 2, false, 51 + 25},
        {1000, 250000, 2, false, 51 + 21},
        {1000, 240000, 4, false, 51 + 20},
        {1000, 100000, 4, false, 51 + 8},
        {1000, 99999, 5, false, 51 + 7},
        {1000, 1, 5, false, 51},
        {1000, 0, 5, true, 51},
        {0, 300000, 2, false, 51 + 42},
        {0, 600000, 2, false, 51 + 85},
        // Hours-long limits and more time left than the limit.
        {36000, 36000000, 2, false, 51 + 85},
        {100, 200000, 2, false, 51 + 85},
    };
    for (const Case& c : cases)
    {
        pDesc->LevelTimeSecs = (int)c.limitSecs;
        g_LevelInPlay.dwLevelTimer = c.left;
        Pass();
        EXPECT_EQ(c.frame, pBar->GetImageIndex()) << c.limitSecs << " " << c.left;
        EXPECT_EQ(c.hidden, pBar->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0) << c.left;
        EXPECT_EQ(c.clipRight, pBar->GetClipRect().right) << c.limitSecs << " " << c.left;
    }
    EXPECT_EQ(85, TopBar_NotchOffset(0, 1000));
    EXPECT_EQ(0, TopBar_NotchOffset(1000, 1000));
    EXPECT_EQ(0, TopBar_NotchOffset(5000, 1000));
    EXPECT_EQ(85, TopBar_NotchOffset(0, 0));
    // Seven hours with an expert time of three and a half: half way.
    EXPECT_EQ(43, TopBar_NotchOffset(12600000, 25200000));
    EXPECT_EQ(100ull, TopBar_DeadlinePercent(0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_EQ(50ull, TopBar_DeadlinePercent(300000, 0));
}

// The marks: hidden without a goal; the unmet and met frames.
TEST_F(TopBars, CheckMarks)
{
    CGoalTownFake town;
    ASSERT_TRUE(g_GoalMgr.AddGoalFromRawData(GOALTYPE_MONEY, 500, 0, 0, 0));
    ASSERT_TRUE(g_GoalMgr.AddGoalFromRawData(GOALTYPE_MONEY, 900, 0, 0, 0));
    town.m_nMoney = 600;
    g_GoalMgr.GetGoalAtIndex(0)->Update(false);
    ASSERT_TRUE(g_TopBar.Init(0));
    Pass();
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    const int want[] = {6, 5, -1, -1};
    for (int i = 0; i < 4; ++i)
    {
        CSprite* p = pMgr->GetSpriteFromBrand(g_TopBar.GetGoalCheckBrand(i));
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(i, p->GetLogic()->m_aData[TOPBAR_GOAL_SLOT]);
        EXPECT_EQ(want[i] < 0, p->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0) << i;
        if (want[i] > 0)
        {
            EXPECT_EQ(want[i], p->GetImageIndex()) << i;
        }
    }
    EXPECT_TRUE(g_TopBar.SetGoalCheckSpriteX(3, 77));
    EXPECT_EQ(77, pMgr->GetSpriteFromBrand(g_TopBar.GetGoalCheckBrand(3))->GetX());
    EXPECT_FALSE(g_TopBar.SetGoalCheckSpriteX(4, 77));
    EXPECT_FALSE(g_TopBar.SetGoalCheckSpriteX(-1, 77));
}

// The goal line's marks: three goals, the second hidden. Each drawing pass
// (shadow 128, text 255) moves the next visible goal's mark to the pen;
// measuring (opacity 0) and other characters move nothing; the '#' glyph
// is skipped.
TEST_F(TopBars, GoalLineMarksFollowThePen)
{
    ASSERT_TRUE(g_GoalMgr.AddGoalFromRawData(GOALTYPE_MONEY, 500, 0, 0, 0));
    ASSERT_TRUE(g_GoalMgr.AddGoalFromRawData(GOALTYPE_MONEY, 600, 0, 0, 0));
    ASSERT_TRUE(g_GoalMgr.AddGoalFromRawData(GOALTYPE_MONEY, 700, 0, 0, 0));
    g_GoalMgr.GetGoalAtIndex(1)->SetHidden();
    ASSERT_TRUE(g_TopBar.Init(0));
    // The marks go off screen first.
    g_TopBar.SetGoalCheckSpriteX(0, 300);
    // Without fonts nothing is drawn, and without the picture that is
    // success.
    EXPECT_TRUE(g_TopBar.DrawGoalText("x", 694, 22, 1, 635, 0));
    EXPECT_FALSE(g_TopBar.DrawGoalText(nullptr, 694, 22, 1, 635, 0));
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    auto X = [&](int i) { return pMgr->GetSpriteFromBrand(g_TopBar.GetGoalCheckBrand(i))->GetX(); };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(-100, X(i)) << i;

    CTopBarCharHandler h;
    h.m_pTopBar = &g_TopBar;
    uint32_t ch = 'a';
    int index = 0, penY = 0;
    int penX = 64 * 40;
    EXPECT_FALSE(h.Draw(ch, index, penX, penY));
    EXPECT_EQ(0, h.m_bSkipGlyph);
    EXPECT_EQ(0, h.m_nGoalIndex);
    // Measuring.
    ch = '#';
    h.m_nOpacity = 0;
    EXPECT_FALSE(h.Draw(ch, index, penX, penY));
    EXPECT_EQ(0, h.m_nGoalIndex);
    EXPECT_EQ(-100, X(0));
    // The shadow pass: slots 0 and 2 at their pens.
    h.m_bSkipGlyph = 0;
    h.m_nOpacity = 128;
    EXPECT_FALSE(h.Draw(ch, index, penX, penY));
    EXPECT_EQ(1, h.m_bSkipGlyph);
    EXPECT_EQ('#', (int)ch);
    EXPECT_EQ(64 * 40, penX);
    penX = 64 * 250 + 63;
    h.Draw(ch, index, penX, penY);
    EXPECT_EQ(46, X(0));
    EXPECT_EQ(-100, X(1));
    EXPECT_EQ(256, X(2));
    EXPECT_EQ(3, h.m_nGoalIndex);
    // The text pass runs past the goals: slot 3 moves (its logic hides it),
    // then nothing is left to move.
    h.m_nOpacity = 255;
    penX = 64 * 41;
    h.Draw(ch, index, penX, penY);
    penX = 64 * 251;
    h.Draw(ch, index, penX, penY);
    EXPECT_EQ(47, X(3));
    EXPECT_EQ(46, X(0));
    EXPECT_EQ(256, X(2));
    Pass();
    EXPECT_TRUE(
        pMgr->GetSpriteFromBrand(g_TopBar.GetGoalCheckBrand(3))->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    // Unbound, it leaves everything alone.
    CTopBarCharHandler unbound;
    unbound.m_nOpacity = 255;
    EXPECT_FALSE(unbound.Draw(ch, index, penX, penY));
    EXPECT_EQ(0, unbound.m_bSkipGlyph);
}

// The 4-byte record: loaded in endless mode it makes the endless sprites;
// another mode is refused, leaving the bar as it was.
TEST_F(TopBars, Record)
{
    ASSERT_TRUE(g_TopBar.Init(1));
    unsigned char rec[TOPBAR_RECORD_SIZE];
    EXPECT_EQ(nullptr, g_TopBar.Save(nullptr));
    ASSERT_EQ(rec + 4, g_TopBar.Save(rec));
    EXPECT_EQ(1u, plat::GetLe32(rec));
    ASSERT_TRUE(g_TopBar.Init(0));
    EXPECT_EQ("meter earnings appeal smiley checks4", Layout());
    ASSERT_EQ(rec + 4, g_TopBar.Load(rec));
    EXPECT_EQ(1, g_TopBar.GetMode());
    EXPECT_EQ("appeal smiley time checks4", Layout());
    EXPECT_NE(nullptr, g_TopBar.GetTimeNum());
    for (uint32_t bad : {2u, 0xFFFFFFFFu})
    {
        plat::SetLe32(rec, bad);
        EXPECT_EQ(nullptr, g_TopBar.Load(rec)) << bad;
        EXPECT_EQ(1, g_TopBar.GetMode());
        EXPECT_EQ("appeal smiley time checks4", Layout());
    }
    EXPECT_EQ(nullptr, g_TopBar.Load(nullptr));
}

// The appeal flow: nothing unless its mode is on; the icon flies to the
// number after its delay, adds its sign on landing, fades and goes; the
// number shows its own running value while an icon lives.
TEST_F(TopBars, AppealFlow)
{
    ASSERT_TRUE(g_TopBar.Init(0));
    g_LevelInPlay.nAppeal = 10;
    g_TopBar.Update();
    g_TopBar.AddAppealFlowAdj(1);
    EXPECT_EQ(10, g_TopBar.GetAppealNum()->GetNumber());
    g_TopBar.SetAppealFlowActive(true);
    g_dwGameTime = 1000;
    g_TopBar.AddAppealFlowSprite(364, 116, true, 0);
    CSprite* p = Get(TOPBAR_APPEALFLOW_ID);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(200, p->GetZ());
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    EXPECT_EQ(1, p->GetLogic()->m_aData[TOPBAR_FLOW_SIGN_SLOT]);
    // 100 pixels: 110 ms.
    Pass();
    EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    EXPECT_EQ(116, p->GetY());
    g_dwGameTime = 1055;
    Pass();
    EXPECT_EQ(66, p->GetY());
    g_LevelInPlay.nAppeal = 30;
    g_TopBar.Update();
    EXPECT_EQ(10, g_TopBar.GetAppealNum()->GetNumber());
    g_dwGameTime = 1110;
    Pass();
    EXPECT_EQ(16, p->GetY());
    EXPECT_EQ(11, g_TopBar.GetAppealNum()->GetNumber());
    // The first number's splash and the landing's.
    EXPECT_EQ(2, Count(EFFECT_SPRITE_ID));
    g_dwGameTime = 1235;
    Pass();
    EXPECT_EQ(127, p->GetAlphaValue());
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_ALPHA));
    g_dwGameTime = 1360;
    Pass();
    EXPECT_EQ(0, Count(TOPBAR_APPEALFLOW_ID));
    // No icon left: the flag clears and the town's appeal shows again.
    g_TopBar.Update();
    EXPECT_FALSE(g_TopBar.IsAppealFlowActive());
    EXPECT_EQ(30, g_TopBar.GetAppealNum()->GetNumber());
    g_dwGameTime = 0;
}

} // namespace
