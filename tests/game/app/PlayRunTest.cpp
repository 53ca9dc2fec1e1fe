// The play state in the whole game, headless on the sample data: the last
// level of a city passed and continued towards the globe. The switch to the
// globe ends the play state only after its frame, so nothing of the frame
// runs on the ended state (the sanitizers watch).
#include <gtest/gtest.h>

#include <string>

#include "MacUtils/Win32/Win32.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayState.h"
#include "game/talk/SignMgr.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "platform/PlatEvents.h"
#include "platform/PlatPrefs.h"
#include "platform/PlatTime.h"
#include "tests/game/app/GameRunTestUtil.h"
#include "tests/support/TempDir.h"

namespace
{

// Frames run on the globe after the switch.
int s_nGlobeFrames = 0;

// Level 5 of the career: its goals met at once, then its pass sign's
// Continue towards the globe.
void Tick(unsigned nTick, void*)
{
    if (nTick == 1)
    {
        g_Level.Chosen.nTrack = 2;
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nLevel = g_Level.nStartLevel = 5;
        PostMessageTVR5(g_hWnd, WM_COMMAND, 40005, 0);
    }
    else if (nTick == 10)
        PostMessageTVR5(g_hWnd, WM_COMMAND, SIGNCMD_INTRO_CONTINUE, 0);
    else if (nTick == 50)
    {
        const int plots[][2] = {{9, 2}, {6, 2}, {0, 2}, {1, 6}, {5, 6}, {3, 6}};
        for (const auto& p : plots)
            g_MapMgr.InitPlotHouse(p[0], p[1], OWNER_PLAYER, false, false);
    }
    // The mayor's held "Intro2" holds back the win for a while.
    else if (nTick == 1500)
        PostMessageTVR5(g_hWnd, WM_COMMAND, SIGNCMD_PASS_CONTINUE, 0);
    if (g_StateMgr.GetCurStateID() == GLOBESTATE_ID)
        s_nGlobeFrames++;
}

} // namespace

TEST(PlayInGame, TheGlobeTakesOverAfterTheFrame)
{
    tvtest::TempDir tmp;
    s_nGlobeFrames = 0;
    GameRunHooks hooks = {1800, nullptr, Tick, nullptr, nullptr, 0, true, false, false};
    struct AtTheEnd
    {
        bool bPlay = true;
        size_t nWrites = 0;
    } end;
    hooks.pfnAfter = [](unsigned, void* p)
    {
        static_cast<AtTheEnd*>(p)->bPlay = g_pPlayState != nullptr;
        static_cast<AtTheEnd*>(p)->nWrites = plat::PrefsWriteCount();
    };
    hooks.pUser = &end;
    EXPECT_EQ(0, gametest::RunGame(hooks, tmp.Path()));
    // The shut-down stores its settings (options, profiles, tables) at once.
    EXPECT_EQ(end.nWrites + 1, plat::PrefsWriteCount());
    EXPECT_FALSE(end.bPlay);
    EXPECT_GT(s_nGlobeFrames, 0);
    // Level 6 opened; the globe picks the profile's first open level (this
    // profile never passed level 1, which always reads open).
    EXPECT_EQ(1, g_User.GetLevelStatus(2, 6));
    EXPECT_EQ(g_User.GetFirstUnlockedLevel(2), g_Level.Chosen.nLevel);
}
