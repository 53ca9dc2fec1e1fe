// The whole game run headless on the sample data, its settings and saves in
// a home folder of the test's own, the clock by hand from 100000 ms.
#pragma once

#include <cstdlib>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/core/GameMgr.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"

namespace gametest
{

// Game_Main's exit code; the hooks are in force for the run only.
inline int RunGame(GameRunHooks& hooks, const std::string& home)
{
    setenv("TV_HEADLESS", "1", 1);
    plat::FlushAllEvents();
    plat::SetManualClock(true, 100000);
    GameMgr_ResetRun();
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    g_pGameRunHooks = &hooks;
    std::string data = TV_BINARY_DIR "/game/data";
    char a0[] = "tovarra5", a1[] = "--data";
    char* argv[] = {a0, a1, &data[0], nullptr};
    const int rc = Game_Main(3, argv);
    g_pGameRunHooks = nullptr;
    plat::FlushAllEvents();
    plat::SetManualClock(false);
    return rc;
}

} // namespace gametest
