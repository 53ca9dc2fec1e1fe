// The busiest frame of career level 4 in the whole game, headless on the
// sample data and the memory device: the game started by its own entry (as
// tvtool game starts it), the level begun as the globe begins it and its
// intro sign continued; then every plot built (the player's houses, shops
// and banks, the town's houses for sale among them), a long job on each of
// the player's with its crew's trucks on the roads, rain and snow, the pass
// sign with its confetti and star bursts, and a working plot selected with
// its menu open in the bar. A tick of the hand-driven run is one frame: the
// game's update, drawing and page swap.
#pragma once

#include <string>

struct BusyLevelRun
{
    // Frames run after the set-up before the first call of pfnFrame.
    unsigned nWarmFrames = 120;
    // Frames of the title shown before the level is begun from it; 0 begins
    // the level at once, no screen shown before it.
    unsigned nTitleFrames = 0;
    // Called at the start of each frame after the warm-up (nFrame from 0),
    // once more after the last one; false ends the run.
    bool (*pfnFrame)(unsigned nFrame, void* pUser) = nullptr;
    void* pUser = nullptr;
    // Out: plots built, sprites on screen at the first call.
    int nPlots = 0;
    int nSprites = 0;
    // Out: wall time in ms from the level begun to its town set up (loading,
    // the intro sign's frames and its continuing).
    double dEnterMs = 0;
    // Out: empty when the run went as planned.
    std::string error;
};

// Runs the game until pfnFrame ends the run; false with run.error set when
// the game did not reach the busy level or the level left play.
bool BusyLevel_Run(BusyLevelRun& run);

// The process's resident memory in MB: peak (VmHWM) or now (VmRSS).
double BusyLevel_ResidentMb(bool bPeak);
