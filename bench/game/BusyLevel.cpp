/*
 * Runs the whole game inside the calling process on a hand-driven clock, crowds one level and then
 * hands its frames to the caller. BusyLevel_Run prepares the environment and the run hooks and
 * enters Game_Main; from there OnTick does the work, one phase after another: title, level start,
 * intro sign, town set-up, warm-up, measured frames. Runner carries the progress from tick to
 * tick. The hooks, the clock and the environment belong to the process, so runs must follow one
 * another and not overlap.
 */
#include "bench/game/BusyLevel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "game/app/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/app/GameEntry.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayState.h"
#include "game/talk/SignMgr.h"
#include "game/core/StateMgr.h"
#include "game/presentation/Weather.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"

namespace
{

const int kTrack = 2;
const int kLevel = 4;
const unsigned kTitleStateId = 3;
const unsigned kPlayStateId = 4;
// The level reaches play well before this; a run that does not is stopped.
const unsigned kMaxSetUpTicks = 600;

// Lives on BusyLevel_Run's stack and reaches OnTick through the hooks' user pointer.
struct Runner
{
    BusyLevelRun* pRun = nullptr;
    unsigned nSetUpTick = 0; // 0 until the town is set up
    bool bIntroContinued = false;
    bool bEnded = false;
    std::chrono::steady_clock::time_point tBegun;
};

void Fail(Runner& r, const char* pError)
{
    // The first reason is kept, as later ones may only follow from it. bEnded makes OnTick ignore
    // any tick that still comes before the loop ends.
    if (r.pRun->error.empty())
        r.pRun->error = pError;
    r.bEnded = true;
    plat::QuitApplicationEventLoop();
}

bool InPlay()
{
    // The pointer is tested first because the play state may not exist yet while the level is
    // loading.
    return g_pPlayState && g_StateMgr.GetCurStateID() == kPlayStateId &&
           g_pPlayState->GetSubState() == PLAYSUB_PLAY;
}

// New crews on the roads, and the houses' bursts.
void Liven()
{
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (p->GetOwner() != OWNER_PLAYER)
            continue;
        p->DoHardhatDriveAniForJob();
        // The plot's index picks the burst, so each call spreads the three kinds in the same way.
        switch (i % 3)
        {
        case 0: p->DoUpgradeAni(); break;
        case 1: p->DoLandscapeAni(); break;
        default: p->DoPaintAni(); break;
        }
    }
}

// Every plot built, most of them the player's and working. No Farmhouse: the
// level's first goal stays unmet, so the level stays in play.
bool SetUpTown(BusyLevelRun& run)
{
    // Models and owners repeat every four plots: plot 5 has 5 % 4 = 1, so it gets model 27 and is
    // the player's, while plots 2, 6, 10 and so on are private and put up for sale.
    static const int s_anModels[4] = {1, 27, 3, 7};
    g_Player.m_nMoney = 1000000;
    g_Player.m_nTotalWorkers = 200;
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        const int nModel = s_anModels[i % 4];
        const int nOwner = i % 4 == 2 ? OWNER_PRIVATE : OWNER_PLAYER;
        if (!g_MapMgr.InitPlotHouse(p, nModel, nOwner, false, i % 3 == 0))
            return false;
        run.nPlots++;
        if (nOwner == OWNER_PRIVATE)
        {
            p->SetState(PLOTSTATE_FORSALE);
            // Plots for sale get no job, so the code below sees only the player's.
            continue;
        }
        bool bOk = true;
        if (nModel == 27)
            bOk = p->StartProfitJob();
        else if (nModel == 7)
            bOk = p->StartInterestJob();
        else
        {
            // A job that never ends while measured.
            bOk = p->GetJob()->Init(i, JOBTYPE_PAINT, 1, 0, 1000000000, 2, false) && p->StartJob();
        }
        // A single job that does not start gives up the whole set-up, and OnTick then ends the run
        // with an error; nothing built so far is undone.
        if (!bOk)
            return false;
    }
    Liven();
    Weather_PlayEffects().AddRain();
    Weather_PlayEffects().AddSnow();
    if (!g_SignMgr.StartSign(SIGN_PASS, 0) || !g_SignMgr.StartConfetti())
        return false;
    // A working plot of the player's selected, its menu in the bar.
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(0);
    // Plot 0 suits this: 0 % 4 gives it model 1, the player as owner and the long paint job.
    g_MapMgr.SetSelectedPlot(pPlot);
    return g_MapMgr.SetBarMenuForPlot(pPlot, false);
}

void OnTick(unsigned nTick, void* pUser)
{
    Runner& r = *static_cast<Runner*>(pUser);
    BusyLevelRun& run = *r.pRun;
    if (r.bEnded)
        return;
    // With 60 title frames, tick 1 asks for the title and tick 61 begins the level; with none,
    // tick 1 begins the level at once.
    if (run.nTitleFrames && nTick == 1)
    {
        g_StateMgr.SetState(kTitleStateId, 0, nullptr, 0);
        return;
    }
    if (nTick == 1 + run.nTitleFrames)
    {
        if (run.nTitleFrames && g_StateMgr.GetCurStateID() != kTitleStateId)
            return Fail(r, "the title did not show");
        // Taken before the level is asked for, so dEnterMs includes its loading.
        r.tBegun = std::chrono::steady_clock::now();
        // As the globe starts a career level.
        g_Level.Chosen.nTrack = kTrack;
        g_Level.Chosen.nMode = LEVELMODE_CAREER;
        g_Level.Chosen.nLevel = g_Level.nStartLevel = kLevel;
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);
        return;
    }
    // The intro sign is continued once, and the town is set up only when play has begun and no
    // sign is left. With 60 title frames the wait is given up from tick 661.
    if (!r.nSetUpTick)
    {
        if (!r.bIntroContinued && g_SignMgr.GetCurSignType() == SIGN_INTRO)
        {
            PostMessageTVR5(g_hWnd, WM_COMMAND, SIGNCMD_INTRO_CONTINUE, 0);
            r.bIntroContinued = true;
        }
        else if (r.bIntroContinued && InPlay() && !g_SignMgr.IsSignActive())
        {
            if (!SetUpTown(run))
                return Fail(r, "the busy town could not be set up");
            r.nSetUpTick = nTick;
            run.dEnterMs = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - r.tBegun)
                               .count();
        }
        else if (nTick > kMaxSetUpTicks + run.nTitleFrames)
            Fail(r, "the level did not reach play");
        return;
    }
    // Once the town stands, any other screen would spoil the figures, so the run fails instead of
    // measuring it.
    if (!InPlay())
        return Fail(r, "the level left play");
    // The set-up tick has already returned, so the first frame seen here is 1. With 120 warm
    // frames, frames 1 to 119 only keep the town busy, and frame 120 is the caller's frame 0.
    const unsigned nFrame = nTick - r.nSetUpTick;
    // The town kept at its busiest.
    if (nFrame % 60 == 0)
        Liven();
    // Confetti and stars run out by themselves, so each is started again as soon as it is gone.
    if (!g_SignMgr.IsDoingConfetti())
        g_SignMgr.StartConfetti();
    if (!Utils_ExistSpriteID(SIGN_STAR_ID))
        g_SignMgr.DoStarBurst(7);
    if (nFrame < run.nWarmFrames)
        return;
    if (nFrame == run.nWarmFrames)
        run.nSprites = g_Kel.GetDynamicMgr()->GetNumDynamics();
    // The caller's false is the normal end: bEnded is set while the error stays empty, which
    // BusyLevel_Run reads as success.
    if (!run.pfnFrame(nFrame - run.nWarmFrames, run.pUser))
    {
        r.bEnded = true;
        plat::QuitApplicationEventLoop();
    }
}

} // namespace

bool BusyLevel_Run(BusyLevelRun& run)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char szHome[] = "/tmp/busy-level-XXXXXX";
    if (!mkdtemp(szHome))
    {
        run.error = "no temporary folder";
        return false;
    }
    const std::string home = szHome;
    // The fresh folders must be in place before Game_Main, so that settings and saves of the
    // user's own stay out of the run. The variables remain set after it.
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    setenv("TV_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Runner r;
    r.pRun = &run;
    // SetUpTown counts nPlots upwards, so a record used again has to start from 0.
    run.nPlots = run.nSprites = 0;
    run.error.clear();
    plat::FlushAllEvents();
    plat::SetManualClock(true, 100000);
    GameMgr_ResetRun();
    // Stopped from the tick once the caller has its frames.
    const bool bNoFirstState = run.nTitleFrames == 0;
    GameRunHooks hooks = {1000000, nullptr, OnTick, &r, nullptr, 0, bNoFirstState, false, false};
    g_pGameRunHooks = &hooks;
    // argv needs writable strings, hence the local copies; the closing null is not among the 3
    // arguments.
    std::string data = TV_BENCH_DATA;
    char a0[] = "tovarra5", a1[] = "--data";
    char* argv[] = {a0, a1, &data[0], nullptr};
    const int rc = Game_Main(3, argv);
    // hooks and r are locals, so the global pointer must be cleared before they go out of scope.
    g_pGameRunHooks = nullptr;
    plat::FlushAllEvents();
    plat::SetManualClock(false);
    std::error_code ec;
    // The error_code form does not throw on a failed removal, and leftover files do not change the
    // result.
    fs::remove_all(home, ec);
    if (rc != 0 && run.error.empty())
        run.error = "the game did not start";
    // Catches a game that closed normally before the caller had ended the run; a reason already
    // given by Fail is kept.
    if (!r.bEnded && run.error.empty())
        run.error = "the run ended early";
    return run.error.empty();
}

double BusyLevel_ResidentMb(bool bPeak)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    // Both keys are six characters long, which the comparison and the offset below rely on. The
    // file gives kB, so 204800 is returned as 200; 0 means the figure could not be read.
    const char* pKey = bPeak ? "VmHWM:" : "VmRSS:";
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof(line), f))
        if (!std::strncmp(line, pKey, 6))
            mb = std::atof(line + 6) / 1024.0;
    std::fclose(f);
    return mb;
}
