// The town's command table: the commands it posts, which the play screen
// handles. One name a number; see game/core/GameCommands.h.
#pragma once

// The block of the town's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum TownCommandBlock
{
    TOWNCMD_BLOCK_FIRST = 41050,
    TOWNCMD_BLOCK_LAST = 41099,
};

// Commands the town posts to open a mail card on the board.
enum TownCommand
{
    PLAYCMD_CHANCE = 45247,
    PLAYCMD_ROYALTY = 45254,
    PLAYCMD_CHEST = 45264,
};
