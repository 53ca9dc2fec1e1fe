// The game's state manager: the table that turns a state id into a screen
// object, and the state names (also the states' archive folders and the
// prefixes of their resource names).
#pragma once

#include "game/core/GameStateId.h"
#include "lib/VekFrameWork/VekGameState.h"

// Makes a new, not yet initialised state object.
typedef CVekGameState* (*GameStateCreateFn)();

struct GameStateEntry
{
    unsigned nId;
    const char* pszName;
    // Whether the id has a screen class at all (16, 23 and 34 have none).
    bool bHasClass;
    // The class's maker, installed by the screen's own file.
    GameStateCreateFn pfnCreate;
};

class CStateMgr : public CVekGameStateMgr
{
public:
    // Traced switches (a state without a maker fails like an unknown id).
    // A set while a dialog is up ends the dialog and the screen under it.
    bool SetState(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool PushState(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool PopState() override;
    // The factory given to Init when there is one, else the table.
    CVekGameState* CreateGameState(unsigned nId) override;

    // The table's row of an id, or null.
    static const GameStateEntry* FindEntry(unsigned nId);
    // "Unknown" for an id outside the table.
    static const char* GetStateName(unsigned nId);
    // Installs the maker of a screen class (the screens' own files do).
    static void SetCreateFn(unsigned nId, GameStateCreateFn pfn);
    // Ends the current state (none pushed over it), leaving none current.
    void EndCurState();

private:
    bool SetScreen(unsigned nId, int nFlags, void* pData, unsigned nLen);
    // Ends the pushed dialog without an answer; the saved screen becomes
    // current, told nothing (a switch ends it next).
    void EndDialog(unsigned nNextId);
};

extern CStateMgr g_StateMgr;

// Tools: told of each state set, pushed or popped (kind "set", "push",
// "pop" with the state's id) and of each command the game manager handles
// ("command" with id and parameter); null: nothing.
extern void (*g_pfnGameTrace)(const char* pKind, unsigned long dwId, long lParam);
