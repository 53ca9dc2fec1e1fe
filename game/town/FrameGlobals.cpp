#include "game/town/FrameGlobals.h"

DWORD g_dwGameTime = 0;
DWORD g_dwDeltaTime = 0;
int g_nPlaySubState = 0;
LevelInPlay g_LevelInPlay;
DWORD& g_dwLevelTime = g_LevelInPlay.dwLevelTime;
DWORD& g_dwLevelTimer = g_LevelInPlay.dwLevelTimer;
bool& g_bLevelDone = g_LevelInPlay.bLevelDone;
int& g_nAppeal = g_LevelInPlay.nAppeal;
bool& g_bHaveLightning = g_LevelInPlay.bHaveLightning;
bool g_bLoadLayoutFromFile = false;
FrameInput g_FrameInput;
bool& g_bLeftClick = g_FrameInput.bLeftClick;
bool& g_bRightClick = g_FrameInput.bRightClick;
bool& g_bKeyDown = g_FrameInput.bKeyDown;
bool& g_bGuiButtonClick = g_FrameInput.bGuiButtonClick;
bool& g_bRawLeftClick = g_FrameInput.bRawLeftClick;
