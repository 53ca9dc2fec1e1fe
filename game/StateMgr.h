// The game's state manager.
// Stand-in: the state table (screens by id) is not built yet; until then the
// manager creates states only through a factory given to Init.
#pragma once

#include "lib/VekFrameWork/VekGameState.h"

class CStateMgr : public CVekGameStateMgr
{
};

extern CStateMgr g_StateMgr;
