// The game-over sign through its logic on the game's engine: a second below
// the screen, the slide with its sounds, the prompt once, and a click or
// Space posting the final step once; a click during the slide does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/LevelLogics.h"
#include "game/core/ModeMgr.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

DWORD ReadGameClock()
{
    return g_dwGameTime;
}

std::vector<std::string> s_Posts;

void Trace(const char* pKind, unsigned long dwId, long lParam)
{
    if (std::string(pKind) == "post")
        s_Posts.push_back(std::to_string(dwId) + " " + std::to_string(lParam));
}

class GameOverSign : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &ReadGameClock));
        g_Kel.GetLogicMgr()->AddLogic(&GameOverSignLogic, "GameOverSignLogic", 0);
        g_Kel.GetLogicMgr()->AddLogic(&AlphaCycle, "AlphaCycle", 0);
        for (int i = 0; i <= 2; i++)
            g_Kel.GetImageMgr()->AddImage(200, 100, "GAME_GAMEOVER", i, 0);
        g_dwGameTime = 1000;
        g_FrameInput.bLeftClick = false;
        plat::ResetInputState();
        s_Posts.clear();
        g_pfnGameTrace = &Trace;
        m_Mode.Init(0);
        g_pModeMgr = &m_Mode;
    }
    void TearDown() override
    {
        g_pfnGameTrace = nullptr;
        g_pModeMgr = nullptr;
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
        plat::ResetInputState();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
        {
            g_dwGameTime += 16;
            g_Kel.UpdateObjects(1);
        }
    }
    CModeMgr m_Mode;
};

} // namespace

TEST_F(GameOverSign, SlidesWaitsForTheClickAndPostsOnce)
{
    m_Mode.DoGameOver();
    CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(MODEMGR_GAMEOVER_ID);
    ASSERT_TRUE(p);
    Frames(1);
    EXPECT_EQ(650, p->GetX());
    EXPECT_EQ(1368, p->GetY());
    EXPECT_EQ(1, p->GetImageIndex());
    EXPECT_EQ(726, p->GetClipRect().bottom);
    // A click during the wait and the slide does nothing.
    g_FrameInput.bLeftClick = true;
    Frames(80);
    g_FrameInput.bLeftClick = false;
    EXPECT_TRUE(s_Posts.empty());
    EXPECT_LT(p->GetY(), 1368);
    EXPECT_GT(p->GetY(), 447);
    EXPECT_FALSE(Utils_ExistSpriteID(GAMEOVER_PROMPT_ID));
    Frames(40);
    EXPECT_EQ(447, p->GetY());
    // The prompt once, 190 below the sign, one above it.
    ASSERT_EQ(1, Utils_GetNumSpritesWithID(GAMEOVER_PROMPT_ID));
    CSprite* q = g_Kel.GetDynamicMgr()->GetSpriteFromID(GAMEOVER_PROMPT_ID);
    EXPECT_EQ(650, q->GetX());
    EXPECT_EQ(447 + 190, q->GetY());
    EXPECT_EQ(p->GetZ() + 1, q->GetZ());
    EXPECT_EQ(2, q->GetImageIndex());
    Frames(30);
    EXPECT_EQ(1, Utils_GetNumSpritesWithID(GAMEOVER_PROMPT_ID));
    EXPECT_TRUE(s_Posts.empty());

    g_FrameInput.bLeftClick = true;
    Frames(1);
    g_FrameInput.bLeftClick = false;
    Frames(1);
    EXPECT_EQ(std::vector<std::string>{"42021 14"}, s_Posts);
    EXPECT_EQ((DWORD)GAMEOVER_STATE_DONE, p->GetLogic()->GetState());
    // The sign stays at rest without its prompt; more clicks post nothing.
    g_FrameInput.bLeftClick = true;
    Frames(10);
    EXPECT_EQ(1u, s_Posts.size());
    EXPECT_EQ(447, p->GetY());
    EXPECT_FALSE(Utils_ExistSpriteID(GAMEOVER_PROMPT_ID));
    EXPECT_TRUE(m_Mode.IsDoingGameOver());
}

// Space held dismisses it as a click does; the two unused exits post the
// same step and take the sign away.
TEST_F(GameOverSign, SpaceAndTheUnusedExits)
{
    struct
    {
        DWORD dwExit; // 0: Space at rest
        int nFrames;
    } const kCases[] = {
        {0, 1}, {GAMEOVER_STATE_OUT, 750 / 16 + 2}, {GAMEOVER_STATE_FADE, 300 / 16 + 2}};
    for (const auto& c : kCases)
    {
        s_Posts.clear();
        m_Mode.DoGameOver();
        CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(MODEMGR_GAMEOVER_ID);
        ASSERT_TRUE(p);
        Frames(120);
        ASSERT_EQ(447, p->GetY());
        if (c.dwExit)
            p->GetLogic()->SetState(c.dwExit);
        else
            plat::SetKeyState(plat::kKeySpace, true);
        Frames(c.nFrames);
        plat::SetKeyState(plat::kKeySpace, false);
        EXPECT_EQ(std::vector<std::string>{"42021 14"}, s_Posts) << c.dwExit;
        EXPECT_EQ(c.dwExit == 0, m_Mode.IsDoingGameOver()) << c.dwExit;
        Utils_RemoveSpriteID(MODEMGR_GAMEOVER_ID, true);
        Utils_RemoveSpriteID(GAMEOVER_PROMPT_ID, true);
    }
}
