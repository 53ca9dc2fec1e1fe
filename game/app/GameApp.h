// The game's application object: hands the framework the game's window and
// game manager (static objects, never allocated).
#pragma once

#include "lib/VekFrameWork/VekGameApp.h"

class CGameApp : public CVekGameApp
{
public:
    ~CGameApp() override;
    CVekGameWnd* OnCreateGameWindow() override;
    CVekGameMgr* OnCreateGameManager() override;
    void OnDestroyGameWindow() override;
    void OnDestroyGameManager() override;
};

extern CGameApp g_GameApp;

// What a hand-driven run (tvtool game) asks of Game_RunApplication: instead
// of the event loop, nTicks ticks of the script on the hand-driven clock,
// then the close request. Null: the event loop.
struct GameRunHooks
{
    unsigned nTicks;
    const void* pScript; // a plat::InputScript
    void (*pfnTick)(unsigned nTick, void* pUser);
    void* pUser;
    // After the ticks, before the close request.
    void (*pfnAfter)(unsigned nTicksRun, void* pUser);
    unsigned nTicksRun; // out
    // Start-up enters no first screen (the runner posts what comes next).
    bool bNoFirstState;
    // The leaderboard exchange is not forced off by the configuration.
    bool bOnlineScores;
    // The e-mail capture is switched on (the title offers it once).
    bool bEmailCapture;
    // A log file written whatever the settings say (null: as they say).
    const char* pszLogPath = nullptr;
};
extern GameRunHooks* g_pGameRunHooks;
