// The tutorial manager's frame on the largest sample town (career level 13's
// 24 plots) with an empty talk library: the mayor is quiet, so every rule of
// the common, general and level or endless layers is evaluated and every
// speech refused. The player's houses are in the states the rules look for
// (sound, damaged, rundown, for sale), the level clock late enough for every
// timed rule. Arguments: the track and the level the scripts run for (career
// levels 4, 9 and 13, endless map 1). The rules that act without speech do
// so during the warm-up; the measured frames must leave every counter but
// the accumulators as it was. Wanted: at most 20 us a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/GeneralLogics.h"
#include "game/goals/GoalMgr.h"
#include "game/presentation/HouseLogics.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TipMgr.h"
#include "game/levels/User.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/PlotLogics.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/window/PlatInput.h"

namespace
{

const int kTownLevel = 13;
const int kRecordWords = 242;

struct TipScene
{
    const char* pError = "no sample data archive";

    TipScene(int nTrack, int nLevel)
    {
        std::string rez = std::string(TV_BENCH_DATA) + "/TOVARRA5.rez";
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        if (!g_RezMgr.Open(rez.c_str(), true, false) ||
            !g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                        KELFLAG_WINDOWED | KELFLAG_NOSOUND))
            return;
        CImageMgr* pImages = g_Kel.GetImageMgr();
        pImages->SetSourceColorKeyForBitDepth(255, 0, 255);
        pImages->AddImageSets(g_RezMgr.GetDirFromPath("GAME/IMAGES"), "GAME", "_");
        GeneralLogics_Register();
        HouseLogics_Register();
        AddLogics(&g_Kel);
        Town_SetEngine(&g_Kel);
        g_HouseImageMgr.Init();
        // The largest town of the sample data.
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
        g_Level.Chosen.nLevel = kTownLevel;
        g_LevelMgr.SetLevel(kTownLevel, 0, LEVELTRACK_CAREER);
        g_MapMgr.Term();
        if (!g_MapMgr.Init(g_LevelMgr.GetMapThemeString(), g_LevelMgr.GetMapImageRezString(),
                           g_LevelMgr.GetMapPlotRezString(), g_LevelMgr.GetMapLayoutRezString()) ||
            g_MapMgr.GetNumPlots() < MAPMGR_MAX_PLOTS)
        {
            pError = "no town of 24 plots";
            return;
        }
        // The level the scripts run for.
        g_Level.Chosen.nTrack = nTrack;
        g_Level.Chosen.nLevel = nLevel;
        g_Level.Chosen.nMode = nTrack == LEVELTRACK_ENDLESS ? LEVELMODE_ENDLESS : LEVELMODE_CAREER;
        g_LevelMgr.SetLevel(nLevel, g_Level.Chosen.nMode, nTrack);
        g_nPlaySubState = PLAYSUB_PLAY;
        g_GameStats.Init();
        g_LevelStats.Init();
        g_EventMgr.Init();
        g_GoalMgr.Init();
        g_Player.Init();
        g_Player.AddMoney(5000, false);
        g_Player.AddMaterials(100);
        g_Player.AddWorkers(3);
        // Every free plot a house of the player's, in turn sound, damaged,
        // rundown and for sale.
        static const int s_anStates[4] = {PLOTSTATE_NORMAL, PLOTSTATE_DAMAGED, PLOTSTATE_RUNDOWN,
                                          PLOTSTATE_FORSALE};
        for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
        {
            CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
            if (p->GetOwner() != OWNER_PLAYER && p->GetHouseModel() != 0)
                continue;
            if (!g_MapMgr.InitPlotHouse(p, 1 + i % 2, OWNER_PLAYER, false, false))
            {
                pError = "a house refused";
                return;
            }
            p->SetStateSpecial(s_anStates[i % 4]);
        }
        // An empty talk library: every speech is refused.
        g_TalkMgr.Term();
        g_TipMgr.Init();
        g_TipMgr.ReInitForLevel(nLevel);
        pError = "no advisors";
        if (!g_Person.Init(1, false) || !g_Worker.Init(11, false))
            return;
        g_dwGameTime = 1000;
        g_dwDeltaTime = 16;
        g_LevelInPlay.dwLevelTime = 200000;
        g_LevelInPlay.dwLevelTimer = g_LevelMgr.GetLevelTimer() / 3;
        pError = nullptr;
    }
    ~TipScene()
    {
        g_TipMgr.Term();
        g_Person.Term();
        g_Worker.Term();
        g_GoalMgr.Term();
        g_MapMgr.Term();
        Town_SetEngine(nullptr);
        g_HouseImageMgr.Term();
        g_Kel.Term();
        g_RezMgr.Close();
    }
    static void Frame()
    {
        g_dwGameTime += g_dwDeltaTime;
        g_LevelInPlay.dwLevelTime += g_dwDeltaTime;
        g_TipMgr.Update();
    }
};

// The record's words but the accumulators (level tips 81, 82 and 88).
bool SameCounters(const unsigned char* a, const unsigned char* b)
{
    for (int w = 0; w < kRecordWords; w++)
    {
        const int n = w - 122;
        if (n == 81 || n == 82 || n == 88)
            continue;
        if (std::memcmp(a + 4 * w, b + 4 * w, 4))
            return false;
    }
    return true;
}

void BM_TipUpdate(benchmark::State& state)
{
    TipScene scene((int)state.range(0), (int)state.range(1));
    if (scene.pError)
    {
        state.SkipWithError(scene.pError);
        return;
    }
    // Warm-up: the mayor silent for long, the rules acting without speech done.
    for (int i = 0; i < 600; i++)
    {
        g_Person.Update();
        TipScene::Frame();
    }
    unsigned char before[4 * kRecordWords], after[4 * kRecordWords];
    g_TipMgr.Save(before);
    for (auto _ : state)
        TipScene::Frame();
    g_TipMgr.Save(after);
    if (g_Person.IsTalking() || !SameCounters(before, after))
        state.SkipWithError("a rule acted");
}
BENCHMARK(BM_TipUpdate)
    ->ArgNames({"track", "level"})
    ->Args({LEVELTRACK_CAREER, 4})
    ->Args({LEVELTRACK_CAREER, 9})
    ->Args({LEVELTRACK_CAREER, 13})
    ->Args({LEVELTRACK_ENDLESS, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
