// The town's command table: the commands it posts, which the play screen
// handles. One name a number; see game/core/GameCommands.h.
#pragma once

// Commands the town posts to open a mail card on the board.
enum TownCommand
{
    PLAYCMD_CHANCE = 45247,
    PLAYCMD_ROYALTY = 45254,
    PLAYCMD_CHEST = 45264,
};
