// What the app's start-up and shut-down keep of this run (defined in
// GameMgrTerm.cpp): Term saves the options and the profiles only when this
// run loaded them, and opens the survey link only after a successful
// start-up; the screen switch and surface restoration guard each other.
#pragma once

extern bool g_GameStartedOk;
extern bool g_bOptionsLoaded;
extern bool g_bProfilesLoaded;
extern bool g_bScreenChanging;
extern bool g_bRestoring;
// Tools: a log file to write to whatever the settings say (empty: none).
extern char g_sGameLogPath[1024];

// Every screen, logic and menu maker the start-up installs, in its order.
void GameMgr_RegisterMakers();
