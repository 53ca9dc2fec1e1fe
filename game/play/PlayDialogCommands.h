// The command table of the play library's dialogs: the in-game menu, the quit
// dialog, the tips book, the level dialog and the mail. One name a number;
// see game/core/GameCommands.h.
#pragma once

// The block of the play library's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum PlayCommandBlock
{
    PLAYDIALOGCMD_BLOCK_FIRST = 41500,
    PLAYDIALOGCMD_BLOCK_LAST = 41649,
};

// The in-game menu's items (PLAYCMD_MENUITEM's parameter) and the quit
// dialog's buttons.
enum PlayMenuItem
{
    PLAYMENU_END = 42048,
    PLAYMENU_QUITCONFIRM = 42049,
    PLAYMENU_HELP = 42050,
    PLAYMENU_OPTIONS = 42051,
    PLAYMENU_RESUME = 42052,
    PLAYMENU_QUITTOTITLE = 44088,
    PLAYMENU_QUITTODESKTOP = 44089,
    PLAYMENU_QUIT = 44092,
    PLAYMENU_TIPS = 44093,
    PLAYMENU_PASSPORT = 44094,
    PLAYMENU_QUITTOMAP = 44234,
    PLAYMENU_RESTART = 45241,
};

// Boxes the play screen asks with and answers.
enum PlayBox
{
    PLAYBOX_SAVECONFIRM = 43043,
    PLAYBOX_SKIPTUTORIAL = 45252,
    // Whether to leave the game after the quit dialog.
    PLAYBOX_QUITWARNING = 45267,
};

// The level dialog's buttons: row r (1 to 5) is LEVELDLG_ROW_FIRST + r - 1.
enum LevelDialogCommand
{
    LEVELDLG_ROW_FIRST = 53201,
    LEVELDLG_ROW_LAST = 53205,
    LEVELDLG_CLOSE = 53401,
};

// The dialogs' own commands.
enum PlayDialogCommand
{
    // The tips book has closed; the parameter is the button.
    TIPSBOOK_CLOSED = 42200,
    TIPSBOOK_PREVIOUS = 42204,
    // (no button sends it)
    TIPSBOOK_CLOSEOTHER = 42205,
    TIPSBOOK_NEXT = 42206,
    // The level dialog's or the mail's fade-out has ended.
    DLGCMD_FADEDOUT = 45228,
    // The developer card walk of the mail.
    MAILCMD_NEXTCARD = 45250,
};
