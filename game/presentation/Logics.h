// The sprite-logic registry: the game's named per-frame behaviours made
// known to the engine, once, at start-up.
#pragma once

#include "kel32/Logic.h"

class CKel;

struct GameLogicEntry
{
    LogicFunction pfn;
    const char* pszName;
    DWORD dwFlags;
};

// Registers the 138 logics in order with the engine's logic manager; a null
// engine registers nothing. Returns the engine.
CKel* AddLogics(CKel* pKel);

// The table in registration order, and its length.
const GameLogicEntry* GetGameLogics(int* pCount);

// A logic whose owner has not installed its function (see SetGameLogic):
// does nothing.
int LogicUnset(CDynamic* pObj);

// Installs a logic's function by name before AddLogics runs (the owners'
// files do); false for a name not in the table.
bool SetGameLogic(const char* pszName, LogicFunction pfn);
