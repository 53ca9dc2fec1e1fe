// The command table of the application: one name a number; see
// game/core/GameCommands.h. It names no command yet.
#pragma once

// The block of the application's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum AppCommandBlock
{
    APPCMD_BLOCK_FIRST = 41900,
    APPCMD_BLOCK_LAST = 41999,
};
