// tvtool game's lines for the title town: build it, start jobs and
// animations on a plot, print it, and trace its jobs.
#pragma once

#include <cstdio>

namespace plat
{
class InputScript;
}

// "titletown [withbuttons]", "titlejob PLOT construct MODEL|demolish|
// landscape|paint C", "titleani PLOT sale|buy|rent|glow"; their lines begin
// with the tick (*pTick) and the game time.
void GameTitle_AddVerbs(plat::InputScript& script, const unsigned* pTick);
// One line a plot: "TICK @T titleplot I at X,Y path N model M owner O state S
// job J percent P lightning L started B".
void GameTitle_Print(unsigned nTick);
// Job starts and completions as "TICK @T titlejob start|done PLOT TYPE DATA"
// (on) or nothing (off).
void GameTitle_Trace(bool bOn);
