// The command table of the goals library: one name a number; see
// game/core/GameCommands.h. It names no command yet.
#pragma once

// The block of the goals library's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum GoalsCommandBlock
{
    GOALSCMD_BLOCK_FIRST = 41350,
    GOALSCMD_BLOCK_LAST = 41399,
};
