// The demolish cheat over the level's town: the player's idle houses first,
// then damaged ones, then idle buildings, with workers added when too few are
// free; nothing of other owners; removed once nothing is left.
#include <gtest/gtest.h>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/town/MapPlot.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInput.h"
#include "tests/game/town/MapTestUtil.h"
#include "tests/support/KelStart.h"

namespace
{

const int kTownhome = 3;

class DemolishCheat : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND));
        GeneralLogics_Register();
        AddLogics(&g_Kel);
    }
    void TearDown() override
    {
        g_Kel.Term();
        MapTest::TearDown();
    }
};

TEST_F(DemolishCheat, DemolishesThePlayersHousesInTurn)
{
    CMapPlot& other = Build(kTownhome, OWNER_PRIVATE);
    CMapPlot& damaged = Build(kTownhome);
    damaged.SetState(PLOTSTATE_DAMAGED);
    CMapPlot& idle = Build(kTownhome);
    g_Player.SubWorkers(g_Player.GetNumAvailableWorkers());
    ASSERT_EQ(0, g_Player.GetNumAvailableWorkers());

    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(2401, 0, 0, 0, "DemolishCheatLogic", 0);
    ASSERT_NE(nullptr, p);
    DemolishCheatLogic(p);
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    // The idle house first, with the workers it needs added.
    DemolishCheatLogic(p);
    EXPECT_EQ(PLOTSTATE_DEMOLISHING, idle.GetState());
    EXPECT_EQ(PLOTSTATE_DAMAGED, damaged.GetState());
    EXPECT_EQ(0, g_Player.GetNumAvailableWorkers());
    EXPECT_GT(g_Player.GetNumWorkersOnJobs(), 0);
    DWORD dwDelay = p->GetLogic()->GetTimeDelay();
    EXPECT_GE(dwDelay, 300u);
    EXPECT_LE(dwDelay, 1100u);
    // Then the damaged one; then nothing is left and it goes.
    DemolishCheatLogic(p);
    EXPECT_EQ(PLOTSTATE_DEMOLISHING, damaged.GetState());
    EXPECT_FALSE(p->IsFlagSet(OBJFLAG_REMOVE));
    DemolishCheatLogic(p);
    EXPECT_TRUE(p->IsFlagSet(OBJFLAG_REMOVE));
    EXPECT_EQ(PLOTSTATE_NORMAL, other.GetState());
}

} // namespace
