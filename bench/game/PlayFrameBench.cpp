// A whole play frame over the busiest town of the town frame's benchmark (24
// plots, every one busy), on the memory device without a sound device: the
// play state's clocks, the town's share, the neighbours, the screen's
// controls and the engine pass, then the win and loss tests and the
// schedule. The play frame must stay below 2 ms a frame in Release, also
// with a landed pass sign, the full confetti shower and a star burst.
#include <benchmark/benchmark.h>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "bench/game/town/BusyTown.h"
#include "game/talk/Effects.h"
#include "game/core/GameMgr.h"
#include "game/goals/GoalMgr.h"
#include "cpp/UtilsSprites.h"
#include "game/levels/LevelIdentity.h"
#include "game/presentation/Logics.h"
#include "game/play/PlayState.h"
#include "game/talk/SignBase.h"
#include "game/talk/SignMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/PlotLogics.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "platform/window/PlatInput.h"

#include <string>

namespace
{

void SetUpTown()
{
    BusyTown_SetUp();
    // A goal that is never met keeps the level in play.
    g_GoalMgr.Init();
    g_GoalMgr.AddGoalFromRawData(GOALTYPE_MONEY, 99999999, 0, 0, 0);
}

// The sign's pictures as plain images.
void SignImages()
{
    CImageMgr* p = g_Kel.GetImageMgr();
    for (int i : {1, 99})
        p->AddImage(680, 520, SIGN_IMAGESET, i, 0);
    for (const char* c : {"RED", "GREEN", "BLUE", "YELLOW", "ORANGE", "WHITE", "BLACK"})
        for (int i = 0; i < 4; i++)
            p->AddImage(14, 14, (std::string("GAME_PARTICLES_CONFETTI_") + c).c_str(), i, 0);
    for (int i = 0; i < 6; i++)
        p->AddImage(48, 48, "GAME_PARTICLES_STARS_BIGSTAR01", i, 0);
    for (int i = 0; i < 6; i++)
        p->AddImage(48, 48, "GAME_PARTICLES_STARS_BIGSTAR02", i, 0);
}

void PlayFrames(benchmark::State& state, bool bCelebration)
{
    DDraw_SetMemoryScreenSize(1024, 768);
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    if (!g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                    KELFLAG_WINDOWED | KELFLAG_NOSOUND))
    {
        state.SkipWithError("no engine");
        return;
    }
    Effects_Register();
    AddLogics(&g_Kel);
    Town_SetEngine(&g_Kel);
    SetUpTown();
    {
        CPlayState play;
        g_pPlayState = &play;
        play.SetSubState(PLAYSUB_PLAY);
        if (bCelebration)
        {
            // The pass sign landed and every confetti piece falling.
            SignImages();
            g_Level.Chosen.nMode = 0;
            g_SignMgr.Init();
            g_SignMgr.StartSign(SIGN_PASS, 0);
            g_SignMgr.StartConfetti();
            for (int i = 0; i < 400; i++)
            {
                g_dwGameTime += 20;
                play.OnUpdate();
                g_SignMgr.Update();
            }
        }
        for (auto _ : state)
        {
            g_dwGameTime += g_dwDeltaTime;
            if (bCelebration && !Utils_ExistSpriteID(SIGN_STAR_ID))
                g_SignMgr.DoStarBurst(7);
            play.OnUpdate();
            if (bCelebration)
                g_SignMgr.Update();
        }
        g_SignMgr.Term();
        g_pPlayState = nullptr;
    }
    g_GoalMgr.Term();
    g_EventMgr.Term();
    g_MapMgr.Term();
    Town_SetEngine(nullptr);
    g_Kel.Term();
    DDraw_SetBackend(nullptr);
}

void BM_PlayFrame(benchmark::State& state)
{
    PlayFrames(state, false);
}

void BM_PlayFrameSignConfettiStars(benchmark::State& state)
{
    PlayFrames(state, true);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameSignConfettiStars)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
