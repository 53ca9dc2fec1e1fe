// The play screen's sub-state and command ids, and what its neighbours below
// it read of the play session: the click's place, the tip clock, the return
// to the map, the state's end, its trace.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// Play sub-states.
#define PLAYSUB_NONE 0
#define PLAYSUB_RESET 1
#define PLAYSUB_PLAY 2
#define PLAYSUB_LEVEL_PREPASS 5
#define PLAYSUB_LEVEL_EARNINGS 6
#define PLAYSUB_LEVEL_PASS 7
#define PLAYSUB_LEVEL_FAIL 8
#define PLAYSUB_INTRO_LEVEL 9
#define PLAYSUB_INTRO_GAMEPLAY 10
#define PLAYSUB_INTRO_GO 11
#define PLAYSUB_TRANSITION 12
#define PLAYSUB_OVER_NAME 13
#define PLAYSUB_OVER_FINAL 14
#define PLAYSUB_EXITING 99

// Commands of the play screen.
#define PLAYCMD_SUBSTATE 42021
#define PLAYCMD_SETSUBSTATE 43034
#define PLAYCMD_MENU 40019
#define PLAYCMD_CLOSE 43080
#define PLAYCMD_NEXTLEVEL 43142
#define PLAYCMD_TRAVEL 45238
#define PLAYCMD_ENDLESSDONE 45249
#define PLAYCMD_SKIPTUTORIAL 45251
// Skips the guided steps to the tutorial's closing (nothing posts it).
#define PLAYCMD_SKIPINSTRUCTIONS 45233
#define PLAYCMD_QUITDIALOG 40013
#define PLAYCMD_REACTIVATED 40026
#define PLAYCMD_DEVMODE 42039
#define PLAYCMD_RAIN 42040
#define PLAYCMD_MENUITEM 42053
#define PLAYCMD_HELP 42060
#define PLAYCMD_SAVEGAME 43040
#define PLAYCMD_PASSPORT 43143
#define PLAYCMD_CHEATSOUND 44056
#define PLAYCMD_POPUPTIPDIALOG 44068
#define PLAYCMD_FPS 44150
#define PLAYCMD_BLIT_AUTO 44151
#define PLAYCMD_BLIT_LAST 44155
#define PLAYCMD_PASS 44204
#define PLAYCMD_FAIL 44205
#define PLAYCMD_SIGNNEXTLEVEL 45043
#define PLAYCMD_POPUPTIPSPRITE 45102
#define PLAYCMD_POPUPTIPSIGN 45103
#define PLAYCMD_POPUPTIPOK 45104
#define PLAYCMD_POPUPTIPOFF 45105
#define PLAYCMD_DEMOLISHCHEAT 45234
#define PLAYCMD_NEXTCITY 45242
#define PLAYCMD_PREVCITY 45243
#define PLAYCMD_MONEYCHEAT 45245
#define PLAYCMD_RESOURCECHEAT 45246
#define PLAYCMD_MAILMONEY 45248
#define PLAYCMD_LEVEL30 45256
#define PLAYCMD_CAMPAIGNEND 45261
// The gift and rating signs and the ambient sound on or off (nothing posts
// them).
#define PLAYCMD_GIFTSIGN 45235
#define PLAYCMD_RATESIGN 45253
#define PLAYCMD_AMBIENT 44233
#define PLAYCMD_MAILLOSS 45265

// Where the last left click went down.
extern int g_xLeftClickPos, g_yLeftClickPos;
// Leave the level for the map.
extern bool g_bReturnToMap;
// The play state is ending.
extern bool g_bPlayStateTerm;
// Game time of the last popup tip shown.
extern DWORD g_dwLastTipTime;

class CVekGuiMgr;

// The living play state as its neighbours below it reach it; it sets
// g_pLivePlay to itself from its Init to its Term (null otherwise).
class CLivePlay
{
public:
    virtual CVekGuiMgr* GetVekGui() = 0;
    virtual void RemoveSkipTutorialButton() = 0;

protected:
    ~CLivePlay() = default;
};
extern CLivePlay* g_pLivePlay;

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
