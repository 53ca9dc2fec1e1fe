// The live play screen as its neighbours below it reach it (play and above
// use g_pPlayState): what they read of the play session (the click's place,
// the return to the map, the state's end, the tip clock), the living play
// state and its GUI manager, the play trace. Defined in LivePlay.cpp, so they
// link without the play screen.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// What the neighbours read of the play screen, from the play state's Init
// to its end: cleared at once as it starts (g_PlayScreen = {}); the tip
// clock also travels in the saved game.
struct PlayScreenValues
{
    // Where the last left click went down.
    int xLeftClickPos = -1, yLeftClickPos = -1;
    // Leave the level for the map.
    bool bReturnToMap = false;
    // The play state is ending.
    bool bPlayStateTerm = false;
    // Game time of the last popup tip shown.
    DWORD dwLastTipTime = 0;
};
extern PlayScreenValues g_PlayScreen;

class CVekGuiMgr;

// The living play state as its neighbours below it reach it.
class CLivePlay
{
public:
    virtual CVekGuiMgr* GetVekGui() = 0;
    virtual void RemoveSkipTutorialButton() = 0;

protected:
    ~CLivePlay() = default;
};

// What plays now: the play state, set to itself from its Init to its Term;
// and the GUI manager of a screen that plays without the play state (the
// shire, a tool, a test), set by that screen for its own life. Each null
// otherwise.
struct LivePlayScreen
{
    CLivePlay* pState = nullptr;
    CVekGuiMgr* pOtherGui = nullptr;
};
extern LivePlayScreen g_LivePlay;

// Whether a play state lives.
bool Play_StateLives();
// The living play state's skip-tutorial button goes (nothing without one).
void Play_RemoveSkipTutorialButton();
// Whether the level is one it rains on: none is (the ambient track's rain
// timer runs only when a tool sets it).
bool Play_IsRainLevel();
// The foreman (PlayForeman) as the menu buttons ask: talking or on screen, on
// screen.
bool Worker_IsTalkingOrOnScreen();
bool Worker_IsOnScreen();

// Tools: told of each sub-state entered, schedule made or posted and
// snapshot asked for, as a line ("substate 9", "schedule substate 10 at
// 1234"); null: nothing.
extern void (*g_pfnPlayTrace)(const char* pLine);
// A line to g_pfnPlayTrace.
void PlayTrace(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

// The play screen's GUI manager: the living play state's, else that of the
// screen playing without it (g_LivePlay.pOtherGui); null when there is
// neither.
CVekGuiMgr* PlayState_GetVekGui();
