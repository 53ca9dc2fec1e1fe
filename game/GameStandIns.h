// Stand-ins for what later parts of the game build: the play screen's
// neighbours. Each keeps its caller's place; the real piece replaces it.
#pragma once

#include "game/PlayNeighbours.h"

class CDynamic;
class CVekGuiMgr;

// Formats a trace line and discards it (trace output is off).
void Vek_Trace(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The play screen's GUI manager: the living play state's, else the one a
// tool sets up in its place (g_pPlayVekGui); null when there is neither.
extern CVekGuiMgr* g_pPlayVekGui;
CVekGuiMgr* PlayState_GetVekGui();
