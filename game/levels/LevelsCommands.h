// The command table of the levels library: one name a number; see
// game/core/GameCommands.h. It names no command yet.
#pragma once

// The block of the levels library's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum LevelsCommandBlock
{
    LEVELSCMD_BLOCK_FIRST = 41000,
    LEVELSCMD_BLOCK_LAST = 41049,
};
