#include "game/town/FrameGlobals.h"

DWORD g_dwGameTime = 0;
DWORD g_dwDeltaTime = 0;
int g_nPlaySubState = 0;
bool g_bHaveLightning = false;
DWORD g_dwLevelTime = 0;
DWORD g_dwLevelTimer = 0;
bool g_bLevelDone = false;
int g_nAppeal = 0;
bool g_bLoadLayoutFromFile = false;
bool g_bLeftClick = false;
bool g_bRightClick = false;
bool g_bKeyDown = false;
bool g_bGuiButtonClick = false;
