// The command table of the front end: one name a number; see
// game/core/GameCommands.h.
#pragma once

// The block of the front end's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum FrontCommandBlock
{
    FRONTCMD_BLOCK_FIRST = 41750,
    FRONTCMD_BLOCK_LAST = 41899,
};

// The title screen's button commands (each also its control's id) and the
// commands posted to it.
enum TitleCommand
{
    TITLECMD_PLAYCAREER = 24201,
    TITLECMD_PLAYENDLESS = 24202,
    TITLECMD_ENDLESSLOCKED = 24203,
    // What the continue box's new-game button posts: no screen handles it.
    TITLECMD_NEWGAMEUNHANDLED = 42193,
    TITLECMD_PREMIUM = 43077,
    TITLECMD_CONTINUE = 43078,
    // The profile name dialog has closed; the parameter is its answer.
    TITLECMD_NAMECLOSED = 44069,
    // The profile list has closed; the parameter is its answer.
    TITLECMD_LISTCLOSED = 44074,
    TITLECMD_CHANGEPROFILE = 44075,
    TITLECMD_NOSENDER = 44221,
    TITLECMD_SAVEWARNING = 45163,
    TITLECMD_TELLFRIEND = 45165,
    TITLECMD_TELLFRIENDSENT = 45175,
    TITLECMD_TELLFRIENDBAD = 45176,
    TITLECMD_TELLFRIENDFAILED = 45177,
    // Every third restarts the title; the endless map select posts it on Shift+U,
    // when no handler takes it.
    TITLECMD_RESTART = 45239,
    TITLECMD_HOUSEARRIVED = 45240,
    TITLECMD_HIGHSCORES = 45243,
};

// Message boxes the title opens.
enum TitleBox
{
    TITLEBOX_NEWGAME = 42199,
    TITLEBOX_DELETEPROFILE = 44076,
    TITLEBOX_PROFILENOTICE = 44077,
    TITLEBOX_CONTINUE = 44091,
    TITLEBOX_SAVEWARNING = 45164,
};

// The profiles' dialogs' buttons.
enum ProfileCommand
{
    USERNAME_ACCEPTED = 44070,
    USERLIST_ACCEPT = 44071,
    USERLIST_DELETE = 44072,
    USERLIST_NEW = 44073,
    // The name dialog's answer when the list filled before the profile was made.
    USERNAME_FULL = 44078,
};

// The options dialog's controls: each check box's off and on commands, each
// slider's press, release and move.
enum OptionsCommand
{
    OPTIONSCMD_FULLSCREENOFF = 42055,
    OPTIONSCMD_CONNECTEDOFF = 42056,
    OPTIONSCMD_FULLSCREENON = 42061,
    OPTIONSCMD_CONNECTEDON = 42062,
    OPTIONSCMD_SOUNDPRESS = 42112,
    OPTIONSCMD_SOUNDRELEASE = 42113,
    OPTIONSCMD_SOUNDMOVE = 42114,
    OPTIONSCMD_MUSICPRESS = 42115,
    OPTIONSCMD_MUSICRELEASE = 42116,
    OPTIONSCMD_MUSICMOVE = 42117,
    OPTIONSCMD_RECORDSON = 42163,
    OPTIONSCMD_RECORDSOFF = 42164,
    OPTIONSCMD_ALWAYSDOWNLOADOFF = 42195,
    OPTIONSCMD_ALWAYSDOWNLOADON = 42196,
    OPTIONSCMD_NEVERDOWNLOADOFF = 42197,
    OPTIONSCMD_NEVERDOWNLOADON = 42198,
    OPTIONSCMD_TIPSOFF = 42207,
    OPTIONSCMD_TIPSON = 42208,
};

// The globe's, the shire's and the guides' buttons.
enum MapCommand
{
    GUIDECMD_RETURN = 42111,
    GLOBECMD_MENU = 45236,
    GLOBECMD_PLAY = 45237,
    GLOBECMD_TUTORIAL = 45266,
    SHIRECMD_PLAY = 45268,
    SHIRECMD_SHEEP = 45269,
    GLOBECMD_SHIRE = 45280,
    // The globe's level buttons: row n of the page is FIRST + n - 1.
    GLOBE_LEVELBUTTON_FIRST = 23001,
    GLOBE_LEVELBUTTON_LAST = 23050,
};

// The mode dialog's and the premium dialog's buttons.
enum ModeCommand
{
    MODECMD_BLOCK_FIRST = 24100,
    MODECMD_BLOCK_LAST = 24113,
    MODECMD_CONTINUE = 24100,
    MODECMD_NEWCAREER = 24101,
    MODECMD_SELECTLEVEL = 24102,
    MODECMD_NEWENDLESS = 24103,
    MODECMD_HIGHSCORES = 24104,
    MODECMD_VISITSHIRE = 24105,
    PREMIUMCMD_LEVELS = 24110,
    PREMIUMCMD_STRATEGY = 24111,
    PREMIUMCMD_MAKING = 24112,
    PREMIUMCMD_CLOSE = 24113,
};

// The player list's profile buttons: position p (0 to 5) is USERLIST_USER_FIRST + p.
enum UserListButton
{
    USERLIST_USER_FIRST = 51001,
    USERLIST_USER_LAST = 51006,
};

// The endless map select's buttons: map m (1 to 8) open is ENDLESSCMD_PLAY + m,
// locked ENDLESSCMD_LOCKED + m.
enum EndlessCommand
{
    ENDLESSCMD_MENU = 100,
    ENDLESSCMD_SCORENAME = 101,
    ENDLESSCMD_PLAY = 200,
    ENDLESSCMD_PLAY_FIRST = 201,
    ENDLESSCMD_PLAY_LAST = 208,
    ENDLESSCMD_LOCKED = 300,
    ENDLESSCMD_LOCKED_FIRST = 301,
    ENDLESSCMD_LOCKED_LAST = 308,
};
