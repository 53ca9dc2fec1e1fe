// The frame and play globals the town reads. The game manager and the play
// state set them each frame; headless runs set them by hand. (Developer mode
// is the game manager's and reaches the town through its services.)
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/levels/LevelMgr.h" // g_Level.Chosen.nMode, g_Level.Chosen.nTrack, g_Level.Chosen.nLevel
#include "game/town/PlaySubIds.h"

extern DWORD g_dwGameTime;  // game milliseconds
extern DWORD g_dwDeltaTime; // the frame's delta, at most 100 ms
extern int g_nPlaySubState; // PLAYSUB_*

// The level in play: its clock and what the town recomputes each frame;
// cleared at once when a level starts (g_LevelInPlay = {}), then its timer
// set from the level.
struct LevelInPlay
{
    DWORD dwLevelTime = 0;       // played in the current level
    DWORD dwLevelTimer = 0;      // career time left in the level
    bool bLevelDone = false;     // the level was won or lost; its clock stands
    int nAppeal = 0;             // the town's appeal, recomputed every play frame
    bool bHaveLightning = false; // the player owns a Blacksmith
};
extern LevelInPlay g_LevelInPlay;

// This frame's input, set by the screen's mouse and key handlers (headless
// runs: by hand) and cleared at once when the play frame ends
// (g_FrameInput = {}).
struct FrameInput
{
    bool bLeftClick = false;      // a left click no screen control took
    bool bRightClick = false;     // a right click
    bool bKeyDown = false;        // a key press
    bool bGuiButtonClick = false; // a click on a screen control
    bool bRawLeftClick = false;   // any left click, a control's too
};
extern FrameInput g_FrameInput;
// Developer request: the next layout comes from the loose file.
extern bool g_bLoadLayoutFromFile;

// The developer fast-forward key of the key test.
#define TOWN_FASTFORWARD_KEY 32
