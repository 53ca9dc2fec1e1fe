// The play screen's sub-state and command ids. What its neighbours below it
// read of the live play screen is in LivePlay.h.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// Play sub-states (PLAYSUB_*).
#include "game/town/PlaySubIds.h"

// Commands of the play screen (PLAYCMD_*).
#include "game/core/GameCommands.h"
