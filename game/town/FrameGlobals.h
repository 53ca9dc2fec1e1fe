// The frame and play globals the town reads. The game manager and the play
// state set them each frame; headless runs set them by hand. (Developer mode
// is the game manager's and reaches the town through its services.)
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/levels/LevelMgr.h" // g_nPlayMode, g_nTrack, g_nLevel

extern DWORD g_dwGameTime;    // game milliseconds
extern DWORD g_dwDeltaTime;   // the frame's delta, at most 100 ms
extern int g_nPlaySubState;   // 2 playing, 5 level-pass wind-down
extern bool g_bHaveLightning; // the player owns a Blacksmith
extern DWORD g_dwLevelTime;   // played in the current level
extern DWORD g_dwLevelTimer;  // career time left in the level
extern bool g_bLevelDone;     // the level was won or lost; its clock stands
extern int g_nAppeal;         // the town's appeal, recomputed every play frame
// This frame's input, set by the play state (headless runs: by hand): a left
// or right click, a key press, a click on a screen control.
extern bool g_bLeftClick;
extern bool g_bRightClick;
extern bool g_bKeyDown;
extern bool g_bGuiButtonClick;
// Developer request: the next layout comes from the loose file.
extern bool g_bLoadLayoutFromFile;

#define PLAYSUBSTATE_PLAYING 2
#define PLAYSUBSTATE_LEVELPASS 5

// The developer fast-forward key of the key test.
#define TOWN_FASTFORWARD_KEY 32
