// The mode manager: modes 0 and 1 only, the play screen's tile, its own
// command, the two signs and their pictures, the 4-byte record.
#include <gtest/gtest.h>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/core/ModeMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "platform/PlatBytes.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Does nothing and returns 0. It stands in for both sign logics, so a sign put up in a test stays
// as it was made.
int Idle(CDynamic*)
{
    return 0;
}

class ModeMgrs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND));
        // Logics are registered under a name. Both sign names get the stub here, before a test
        // asks the mode manager for a sign.
        g_Kel.GetLogicMgr()->AddLogic(&Idle, "LevelEndSignLogic", 0);
        g_Kel.GetLogicMgr()->AddLogic(&Idle, "GameOverSignLogic", 0);
    }
    void TearDown() override { g_Kel.Term(); }
    // Counts the queued tiles and empties the queue. The size is read before RemoveAll, so each
    // call reports just what was queued since the last one.
    static size_t Tiles()
    {
        size_t n = g_Kel.GetFixedMgr()->GetQueue().size();
        g_Kel.GetFixedMgr()->RemoveAll();
        return n;
    }
};

TEST_F(ModeMgrs, ModesAndScreen)
{
    CModeMgr m;
    // Without the picture nothing is queued.
    EXPECT_TRUE(m.Init(1));
    EXPECT_EQ(0u, Tiles());
    // From here the picture exists, so the zero count after the two refused modes comes from the
    // refusal and not from a missing picture.
    ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(16, 8, "PLAY_SCREENS", 1, 0));
    EXPECT_FALSE(m.Init(2));
    EXPECT_FALSE(m.Init(-1));
    // A refused Init leaves the mode alone: it is still 1 from the first call.
    EXPECT_EQ(1, m.GetMode());
    EXPECT_EQ(0u, Tiles());
    EXPECT_TRUE(m.Init(0));
    EXPECT_EQ(0, m.GetMode());
    CFixed* pTile = nullptr;
    ASSERT_EQ(1u, g_Kel.GetFixedMgr()->GetQueue().size());
    // The tile is looked at while it is still queued; Tiles() below empties the queue.
    pTile = g_Kel.GetFixedMgr()->GetQueue().front();
    EXPECT_EQ(512, pTile->GetX());
    EXPECT_EQ(384, pTile->GetY());
    Tiles();
    EXPECT_TRUE(m.OnGameCommand(50001, 0, 0));
    EXPECT_FALSE(m.OnGameCommand(50002, 0, 0));
}

TEST_F(ModeMgrs, SignsAndPictures)
{
    CModeMgr m;
    ASSERT_TRUE(m.Init(0));
    EXPECT_FALSE(m.IsDoingEndLevel());
    EXPECT_FALSE(m.DrawEndLevel());
    m.DoEndLevel();
    ASSERT_TRUE(m.IsDoingEndLevel());
    CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(MODEMGR_ENDLEVEL_ID);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(3000, p->GetZ());
    // The sign is up but its pictures are missing.
    EXPECT_FALSE(m.DrawEndLevel());
    // The end-level sign has two pictures, numbered 0 and 1, and both are added before drawing is
    // expected to work.
    ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(16, 8, "GAME_ENDLEVEL", 0, 0));
    ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(16, 8, "GAME_ENDLEVEL", 1, 0));
    EXPECT_TRUE(m.DrawEndLevel());
    EXPECT_TRUE(m.OnScreenChange());
    EXPECT_FALSE(m.IsDoingGameOver());
    m.DoGameOver();
    EXPECT_TRUE(m.IsDoingGameOver());
    // The game-over sign is up, but no picture was added for it, so drawing reports false.
    EXPECT_FALSE(m.DrawGameOver());
    RECT r = {0, 0, 16, 8};
    EXPECT_FALSE(m.DrawEndLevelText(nullptr, "A", r, 800, 0));
    EXPECT_FALSE(m.DrawGameOverText(nullptr, "A", r, 0));
}

TEST_F(ModeMgrs, Record)
{
    CModeMgr m;
    ASSERT_TRUE(m.Init(1));
    unsigned char rec[MODEMGR_RECORD_SIZE];
    // Save returns the position just past its 4 bytes, where a next record could follow. Load
    // returns the same position on success and null on refusal.
    ASSERT_EQ(rec + 4, m.Save(rec));
    EXPECT_EQ(1u, plat::GetLe32(rec));
    EXPECT_EQ(nullptr, m.Save(nullptr));
    CModeMgr n;
    EXPECT_EQ(rec + 4, n.Load(rec));
    EXPECT_EQ(1, n.GetMode());
    // 2 is the first value past the valid modes. The other two are negative when read as signed
    // 32-bit numbers (-1 and the lowest one), so a check against the upper bound alone would let
    // them through.
    for (uint32_t bad : {2u, 0xFFFFFFFFu, 0x80000000u})
    {
        plat::SetLe32(rec, bad);
        EXPECT_EQ(nullptr, n.Load(rec)) << bad;
        // The mode loaded from the good record survives each refused one.
        EXPECT_EQ(1, n.GetMode());
    }
    EXPECT_EQ(nullptr, n.Load(nullptr));
}

} // namespace
