// The level chosen to play and the level manager's, over the ways play moves
// from level to level in the whole game (headless, sample data): a new game
// of each mode, the next level, and a saved game that continues to the globe
// and a new game from there. Every frame of a level in play, the two agree.
#include <gtest/gtest.h>

#include <string>

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayIds.h"
#include "game/core/StateMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/play/PlayState.h"
#include "game/talk/SignMgr.h"
#include "game/town/FrameGlobals.h"
#include "tests/game/app/GameRunTestUtil.h"
#include "tests/support/TempDir.h"

namespace
{

// One step of a path: the command posted once the game shows the screen
// (and, in play, the sub-state) the step waits for.
struct Step
{
    unsigned nState;
    int nSubState; // -1: any
    unsigned long dwCommand;
};

struct Path
{
    const char* what;
    int nMode, nTrack, nLevel; // chosen before the first step
    Step aSteps[4];
    int nSteps;
    int nLastLevel;   // the level played at the end; 0: the start level at the last step
    int nPlayEntries; // times the play screen is entered
};

struct SwitchRun
{
    const Path* pPath = nullptr;
    int nStep = 0;
    unsigned nStepTick = 0;
    int nPlayFrames = 0; // frames in play after the last step
    int nDisagree = 0;   // frames in play whose levels disagree
    int nLastLevel = 0;  // the level of the last frame in play
    int nStartAtLastStep = 0;
    int nPlayEntries = 0;
    unsigned nLastState = 0;
    // A step's command was posted in play and play has not left the level
    // yet: the travel command chooses the next level at once and asks for
    // the level's end a tick later, so those frames show the choice ahead.
    bool bChoiceAhead = false;
    std::string firstDisagreement;
};

void Tick(unsigned nTick, void* pUser)
{
    SwitchRun& r = *static_cast<SwitchRun*>(pUser);
    const Path& path = *r.pPath;
    const unsigned nState = g_StateMgr.GetCurStateID();
    if (nState == PLAY_STATE_ID && r.nLastState != PLAY_STATE_ID)
        r.nPlayEntries++;
    r.nLastState = nState;
    if (nTick == 1)
    {
        g_Level.Chosen.nMode = path.nMode;
        g_Level.Chosen.nTrack = path.nTrack;
        g_Level.Chosen.nLevel = g_Level.nStartLevel = path.nLevel;
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);
        return;
    }
    const bool bPlaying = nState == PLAY_STATE_ID && g_nPlaySubState == PLAYSUB_PLAY;
    if (!bPlaying)
        r.bChoiceAhead = false;
    if (bPlaying && !r.bChoiceAhead)
    {
        if (!g_Level.IsChosenLoaded())
        {
            if (!r.nDisagree++)
                r.firstDisagreement = "step " + std::to_string(r.nStep) + ": chosen " +
                                      std::to_string(g_Level.Chosen.nLevel) + " mode " +
                                      std::to_string(g_Level.Chosen.nMode) + " track " +
                                      std::to_string(g_Level.Chosen.nTrack) + ", loaded " +
                                      std::to_string(g_Level.Loaded.nLevel) + " mode " +
                                      std::to_string(g_Level.Loaded.nMode) + " track " +
                                      std::to_string(g_Level.Loaded.nTrack);
        }
        if (r.nStep == path.nSteps)
        {
            r.nLastLevel = g_Level.Loaded.nLevel;
            // Enough frames of the last level: the run ends early.
            if (++r.nPlayFrames == 30)
                PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_QUIT, 0);
        }
    }
    // A level's intro sign waits for its button.
    if (nState == PLAY_STATE_ID && g_nPlaySubState == PLAYSUB_INTRO_LEVEL && nTick % 20 == 0)
        PostMessageTVR5(g_hWnd, WM_COMMAND, SIGNCMD_INTRO_CONTINUE, 0);
    if (r.nStep >= path.nSteps || nTick < r.nStepTick + 20)
        return;
    const Step& s = path.aSteps[r.nStep];
    if (nState == s.nState && (s.nSubState < 0 || g_nPlaySubState == s.nSubState))
    {
        PostMessageTVR5(g_hWnd, WM_COMMAND, s.dwCommand, 0);
        r.nStartAtLastStep = g_Level.nStartLevel;
        r.bChoiceAhead = bPlaying;
        r.nStep++;
        r.nStepTick = nTick;
    }
}

} // namespace

TEST(LevelSwitch, TheChosenLevelIsTheLoadedOneInEveryFrameOfPlay)
{
    const Path paths[] = {
        {"new game, career", LEVELMODE_CAREER, LEVELTRACK_CAREER, 5, {}, 0, 5, 1},
        {"new game, endless", LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS, 2, {}, 0, 2, 1},
        {"new game, bonus", LEVELMODE_CAREER, LEVELTRACK_BONUS, 1, {}, 0, 1, 1},
        {"next level",
         LEVELMODE_CAREER,
         LEVELTRACK_CAREER,
         5,
         {{PLAY_STATE_ID, PLAYSUB_PLAY, PLAYCMD_NEXTLEVEL}},
         1,
         6,
         1},
        // The travel save goes to the globe; continued, it goes there again
        // (the play screen entered a second time), and a new game starts on
        // the saved game's start level (a third).
        {"continue to the globe",
         LEVELMODE_CAREER,
         LEVELTRACK_CAREER,
         5,
         {{PLAY_STATE_ID, PLAYSUB_PLAY, PLAYCMD_TRAVEL},
          {GLOBESTATE_ID, -1, GAMECMD_CONTINUE},
          {GLOBESTATE_ID, -1, GAMECMD_NEWGAME}},
         3,
         0,
         3},
    };
    for (const Path& path : paths)
    {
        tvtest::TempDir tmp;
        SwitchRun run;
        run.pPath = &path;
        GameRunHooks hooks = {900, nullptr, Tick, &run, nullptr, 0, true, false, false};
        EXPECT_EQ(0, gametest::RunGame(hooks, tmp.Path())) << path.what;
        EXPECT_EQ(path.nSteps, run.nStep) << path.what;
        EXPECT_GT(run.nPlayFrames, 0) << path.what;
        EXPECT_EQ(path.nPlayEntries, run.nPlayEntries) << path.what;
        EXPECT_EQ(0, run.nDisagree) << path.what << ": " << run.firstDisagreement;
        EXPECT_EQ(path.nLastLevel ? path.nLastLevel : run.nStartAtLastStep, run.nLastLevel)
            << path.what;
    }
}
