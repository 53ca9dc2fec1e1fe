// The goal manager as the game shows it, on the primary engine started on
// the memory device: the marker sprite and its logics, the mini-goal image.
#include <gtest/gtest.h>

#include <cstring>

#include <vector>

#include "cpp/UtilsSprites.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalMgrView.h"
#include "game/presentation/Logics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "tests/support/KelStart.h"

namespace
{

class CountingTopBar : public CGoalTopBar
{
public:
    void SetDirty() override { m_nDirty++; }
    int m_nDirty = 0;
};

class GoalMgrViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 64, 48, KELFLAG_NOSOUND));
        g_Kel.GetLogicMgr()->AddLogic(&GoalMiniLogic, "GoalMiniLogic", 0);
        g_Kel.GetLogicMgr()->AddLogic(&GoalMiniBarLogic, "GoalMiniBarLogic", 0);
        m_Mgr.SetView(&m_View);
        m_Mgr.SetTopBar(&m_TopBar);
    }
    void TearDown() override
    {
        m_Mgr.Term();
        g_Kel.Term();
    }
    // The one marker sprite, or null.
    static CSprite* Marker()
    {
        if (Utils_GetNumSpritesWithID(GOALMINI_SPRITE_ID) != 1)
            return nullptr;
        return Utils_GetSpriteWithIDAndLogicState(GOALMINI_SPRITE_ID, LOGICSTATE_START);
    }
    CGoalMgrViewGame m_View;
    CountingTopBar m_TopBar;
    CGoalMgr m_Mgr;
};

TEST_F(GoalMgrViewTest, MarkerSpriteFollowsTheManager)
{
    EXPECT_TRUE(m_Mgr.Init());
    EXPECT_TRUE(m_Mgr.Init());
    CSprite* p = Marker();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1950, p->GetZ());
    EXPECT_EQ(0, p->GetX());
    EXPECT_EQ(0, p->GetY());
    EXPECT_EQ(1, Utils_UpdateSpriteLogicFunction(p));
    EXPECT_EQ(0u, p->GetLogic()->GetTimeDelay());

    // A bar sprite lives while the marker does.
    ASSERT_NE(nullptr, g_Kel.GetDynamicMgr()->AddSprite(GOALMINIBAR_SPRITE_ID, 0, 0, 10,
                                                        "GoalMiniBarLogic", 0));
    g_Kel.UpdateObjects(1);
    EXPECT_EQ(1, Utils_GetNumSpritesWithID(GOALMINIBAR_SPRITE_ID));
    Utils_RemoveSpriteID(GOALMINI_SPRITE_ID, true);
    g_Kel.UpdateObjects(1);
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(GOALMINIBAR_SPRITE_ID));

    // A loaded record puts the marker up with its logic run and waiting.
    ASSERT_TRUE(m_Mgr.AddMoneyGoal(100));
    std::vector<unsigned char> rec(m_Mgr.GetRecordSize());
    m_Mgr.Save(rec.data());
    m_Mgr.Term();
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(GOALMINI_SPRITE_ID));
    ASSERT_NE(nullptr, m_Mgr.Load(rec.data(), rec.data() + rec.size()));
    p = Marker();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(250u, p->GetLogic()->GetTimeDelay());

    // A scratch manager touches no sprite.
    CGoalMgr scratch;
    EXPECT_TRUE(scratch.Init());
    ASSERT_NE(nullptr, scratch.Load(rec.data(), rec.data() + rec.size()));
    scratch.Term();
    EXPECT_NE(nullptr, Marker());
}

TEST_F(GoalMgrViewTest, MiniImageMarksTheTopBar)
{
    // Without the image set nothing is drawn and the top bar stays clean.
    EXPECT_FALSE(m_Mgr.UpdateMiniGoalSpriteText());
    EXPECT_EQ(0, m_TopBar.m_nDirty);
    CImageMgr* pImages = g_Kel.GetImageMgr();
    CImage* p0 = pImages->AddImage(40, 20, "GAME_GOALS_MINI", 0, 0);
    ASSERT_NE(nullptr, p0);
    EXPECT_FALSE(m_Mgr.UpdateMiniGoalSpriteText());
    CImage* p1 = pImages->AddImage(40, 20, "GAME_GOALS_MINI", 1, 0);
    ASSERT_NE(nullptr, p1);
    // The picture itself: the golden of tvtool goals level --mini.
    EXPECT_TRUE(m_Mgr.UpdateMiniGoalSpriteText());
    EXPECT_EQ(1, m_TopBar.m_nDirty);
    EXPECT_TRUE(m_Mgr.OnRestore());
    EXPECT_TRUE(m_Mgr.OnScreenChange());
    EXPECT_EQ(3, m_TopBar.m_nDirty);
}

TEST(GoalMgrViewRegister, LogicsAndViewInstalled)
{
    GoalMgrView_Register();
    int n = 0;
    const GameLogicEntry* p = GetGameLogics(&n);
    int nFound = 0;
    for (int i = 0; i < n; i++)
    {
        if (!std::strcmp(p[i].pszName, "GoalMiniLogic"))
            nFound += p[i].pfn == &GoalMiniLogic;
        if (!std::strcmp(p[i].pszName, "GoalMiniBarLogic"))
            nFound += p[i].pfn == &GoalMiniBarLogic;
    }
    EXPECT_EQ(2, nFound);
    // Headless (no engine) the game's view draws nothing and fails softly.
    EXPECT_TRUE(g_GoalMgr.Init());
    EXPECT_FALSE(g_GoalMgr.UpdateMiniGoalSpriteText());
    g_GoalMgr.Term();
    g_GoalMgr.SetView(nullptr);
}

} // namespace
