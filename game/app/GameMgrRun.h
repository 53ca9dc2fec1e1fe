// What the app's start-up and shut-down keep of this run (defined in
// GameMgrTerm.cpp): Term saves the options and the profiles only when this
// run loaded them, and opens the survey link only after a successful
// start-up; the screen switch and surface restoration guard each other.
#pragma once

#include "MacUtils/Win32/Win32.h"

// The run, from the start-up to the shut-down: cleared at once by
// GameMgr_ResetRun (g_GameMgrRun = {}).
struct GameMgrRun
{
    bool bStartedOk = false;
    bool bOptionsLoaded = false;
    bool bProfilesLoaded = false;
    bool bScreenChanging = false;
    bool bRestoring = false;
    // The screens have ended: reports go to an alert.
    bool bScreensEnded = false;
    bool bTermOneShot = true;
    bool bSurveyOpened = false;
    bool bRestoreRetry = true;
};
extern GameMgrRun g_GameMgrRun;

// Every screen, logic and menu maker the start-up installs, in its order.
void GameMgr_RegisterMakers();

// Shows a failed settings write to the player as a failed save is shown: a
// message box over the screen while the screens run, an alert once they
// have ended (shut-down). A copy not written beside a stored file is left
// to the error stream.
void GameMgr_ReportSettingsNotStored(BOOL bStored, const char* pWhy);
