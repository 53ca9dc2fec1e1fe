// The command table of network and scores: one name a number; see
// game/core/GameCommands.h.
#pragma once

// The block of network and scores's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum NetCommandBlock
{
    NETCMD_BLOCK_FIRST = 41650,
    NETCMD_BLOCK_LAST = 41749,
};

// The high-score screens.
enum ScoresCommand
{
    // Tab n posts this plus n (1 to 8).
    SCORESCMD_TAB = 6300,
    SCORESCMD_TAB_FIRST = 6301,
    SCORESCMD_TAB_LAST = 6308,
    SCORESCMD_NOTHING = 42065,
    // The name entry has closed; the parameter is the closing command.
    SCORENAME_CLOSED = 42066,
    SCORESCMD_PLAY = 42073,
    SCORESCMD_MENU = 42075,
};

// The boxes around web links, tell-a-friend and the e-mail capture.
enum NetCommand
{
    // The tell-a-friend menu's paste item.
    TELLFRIEND_PASTE = 42104,
    // The e-mail capture's newsletter check box.
    EMAILCMD_NEWSLETTER = 42132,
    EMAILCMD_NONEWSLETTER = 42133,
    NETCMD_NOCOMMEXIT = 42166,
    // Posted to the title screen when the tell-a-friend form closes.
    TITLECMD_TELLFRIENDCLOSED = 45166,
};
