// The command table of the presentation library: one name a number; see
// game/core/GameCommands.h. It names no command yet.
#pragma once

// The block of the presentation library's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum PresentationCommandBlock
{
    PRESENTATIONCMD_BLOCK_FIRST = 41300,
    PRESENTATIONCMD_BLOCK_LAST = 41349,
};
