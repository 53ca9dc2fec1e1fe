/*
 * Gives the frame globals their storage and zero or false start values.
 */
#include "game/town/FrameGlobals.h"

DWORD g_dwGameTime = 0;
DWORD g_dwDeltaTime = 0;
int g_nPlaySubState = 0;
LevelInPlay g_LevelInPlay;
bool g_bLoadLayoutFromFile = false;
FrameInput g_FrameInput;
