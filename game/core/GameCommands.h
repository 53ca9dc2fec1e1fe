// The command table of the game's core: every command id the game manager,
// the dialogs and the play screen share, one name a number, used by sender
// and receiver alike. The town's commands are in game/town/TownCommands.h,
// each higher library's in its own *Commands.h; ARCHITECTURE.md lists the
// ranges and tools/check-commands.py refuses a number with two names.
#pragma once

// The block of the core's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum CoreCommandBlock
{
    CORECMD_BLOCK_FIRST = 41100,
    CORECMD_BLOCK_LAST = 41299,
};

// Commands the game manager handles itself, and the ones it posts.
enum GameCommand
{
    GAMECMD_TITLE = 40001,
    GAMECMD_QUIT = 40002,
    GAMECMD_NEWGAME = 40005,
    GAMECMD_ABOUT = 40007,
    GAMECMD_TOGGLESCREEN = 40009,
    GAMECMD_TITLE2 = 40012,
    GAMECMD_OPTIONS = 40014,
    // Items 2, 6 and 3 of the hidden menu: the first for the play screen,
    // which does not handle it; nothing handles the other two.
    GAMECMD_HIDDENITEM2 = 40020,
    GAMECMD_HIDDENITEM6 = 43039,
    GAMECMD_HIDDENITEM3 = 43041,
    // Posted when the window is active again; the play screen handles it.
    GAMECMD_REACTIVATED = 40026,
    GAMECMD_SETSTATE = 42023,
    GAMECMD_PUSHSTATE = 42024,
    GAMECMD_MENU = 42047,
    // The options dialog has closed; the parameter is the button.
    GAMECMD_OPTIONSREPLY = 42054,
    GAMECMD_OPTIONSDIALOG = 42057,
    GAMECMD_REFRESH = 42059,
    GAMECMD_STRINGBOX = 42063,
    GAMECMD_SCORENAME = 42069,
    GAMECMD_SCORES = 42070,
    GAMECMD_REPAINTFLIP = 42076,
    GAMECMD_VKFMSG = 42077,
    GAMECMD_TITLEUNLESS = 42080,
    // The e-mail capture has closed; the parameter is the button.
    GAMECMD_EMAILEXIT = 42085,
    GAMECMD_EMAILCAPTURE = 42086,
    // The more-games button, and the more-games dialog's answer to it.
    GAMECMD_MOREGAMES = 42094,
    // The connection check and the no-connection dialog have closed.
    GAMECMD_NETCHECKEXIT = 42097,
    GAMECMD_NONETEXIT = 42098,
    GAMECMD_SETCLOSING = 42106,
    GAMECMD_CLEARCLOSING = 42107,
    GAMECMD_PLAY = 42167,
    GAMECMD_STUDIOSITE = 42212,
    GAMECMD_MOREGAMES2 = 42213,
    // The more-games dialog has closed; the parameter is its answer.
    GAMECMD_MOREGAMESREPLY = 42214,
    GAMECMD_CONTINUE = 43042,
    // The load-error box; with LOADERROR_DAMAGED, the saved game could not
    // be read and is kept aside; with LOADERROR_NOTOWN, a level's town.
    GAMECMD_LOADERROR = 43090,
    GAMECMD_TELLFRIEND = 45174,
};

// The standard buttons of the dialogs, and the message box's own.
enum DialogButton
{
    MSGBOX_OK = 42032,
    MSGBOX_CANCEL = 42033,
    MSGBOX_NEXT = 42034,
    MSGBOX_BACK = 42035,
    MSGBOX_YES = 42036,
    MSGBOX_NO = 42037,
    MSGBOX_PREVIOUS = 42038,
    // A check box cleared and ticked.
    MSGBOX_CHECKOFF = 42099,
    MSGBOX_CHECKON = 42100,
    MSGBOX_MOREGAMES = 42101,
    MSGBOX_NOTHANKS = 42102,
    MSGBOX_SUBMIT = 42103,
    MSGBOX_SEND = 42120,
    MSGBOX_CONTINUEGAME = 42121,
    MSGBOX_NEWGAME = 42122,
    // The resume button of the popup tip and of the quit dialog.
    MSGBOX_RESUME = 44066,
    // The options dialog's reset-records button.
    GAMEBTN_RESETRECORDS = 42162,
};

// The parameter of GAMECMD_LOADERROR.
enum LoadError
{
    LOADERROR_NOTLOADED = 0,
    LOADERROR_DAMAGED = 1,
    // A level's town could not be read from the archive.
    LOADERROR_NOTOWN = 2,
};

// Posted with the box id when a dialog has closed.
enum DialogClosed
{
    MSGBOX_CLOSED = 42045,
};

// The message boxes' ids the game manager asks with and answers.
enum GameBox
{
    GAMEBOX_QUITCONFIRM = 42046,
    // A notice whose answer nothing waits for.
    GAMEBOX_NOTICE = 42064,
    GAMEBOX_RESETRECORDS = 42165,
};

// Commands of the play screen.
enum PlayCommand
{
    PLAYCMD_QUITDIALOG = 40013,
    PLAYCMD_MENU = 40019,
    PLAYCMD_SUBSTATE = 42021,
    PLAYCMD_DEVMODE = 42039,
    PLAYCMD_RAIN = 42040,
    // The in-game menu's answer; the parameter is the item.
    PLAYCMD_MENUITEM = 42053,
    // The tips book (the key F1 too).
    PLAYCMD_HELP = 42060,
    PLAYCMD_SETSUBSTATE = 43034,
    // A value meter is full; the parameter is its type (nothing handles it).
    PLAYCMD_METERFULL = 43036,
    PLAYCMD_SAVEGAME = 43040,
    PLAYCMD_CLOSE = 43080,
    PLAYCMD_NEXTLEVEL = 43142,
    PLAYCMD_PASSPORT = 43143,
    PLAYCMD_CHEATSOUND = 44056,
    PLAYCMD_POPUPTIPDIALOG = 44068,
    PLAYCMD_FPS = 44150,
    // The blitter choices: automatic, then the four instruction sets.
    PLAYCMD_BLIT_FIRST = 44151,
    PLAYCMD_BLIT_LAST = 44155,
    PLAYCMD_BLIT_AUTO = PLAYCMD_BLIT_FIRST,
    PLAYCMD_PASS = 44204,
    PLAYCMD_FAIL = 44205,
    // The ambient sound on or off (nothing posts it).
    PLAYCMD_AMBIENT = 44233,
    // A typed code nothing handles.
    PLAYCMD_CHEATTRAC = 45021,
    // The level's end sign has gone.
    PLAYCMD_SIGNNEXTLEVEL = 45043,
    PLAYCMD_POPUPTIPSPRITE = 45102,
    PLAYCMD_POPUPTIPSIGN = 45103,
    // The popup tip sign's two buttons.
    PLAYCMD_POPUPTIPOK = 45104,
    PLAYCMD_POPUPTIPOFF = 45105,
    // Opens the bar menu of the type in the parameter, for a deferred switch.
    PLAYCMD_SETBARMENU = 45223,
    // The bar's next theme (the bar's harness handles it).
    PLAYCMD_NEXTTHEME = 45229,
    // Skips the guided steps to the tutorial's closing (nothing posts it).
    PLAYCMD_SKIPINSTRUCTIONS = 45233,
    PLAYCMD_DEMOLISHCHEAT = 45234,
    // The gift and rating signs (nothing posts them).
    PLAYCMD_GIFTSIGN = 45235,
    PLAYCMD_TRAVEL = 45238,
    PLAYCMD_NEXTCITY = 45242,
    PLAYCMD_PREVCITY = 45243,
    PLAYCMD_MONEYCHEAT = 45245,
    PLAYCMD_RESOURCECHEAT = 45246,
    // A mail card's money in or out.
    PLAYCMD_MAILMONEY = 45248,
    PLAYCMD_ENDLESSDONE = 45249,
    PLAYCMD_SKIPTUTORIAL = 45251,
    PLAYCMD_RATESIGN = 45253,
    PLAYCMD_LEVEL30 = 45256,
    // Starts the campaign's end sign.
    PLAYCMD_CAMPAIGNEND = 45261,
    PLAYCMD_MAILLOSS = 45265,
};
