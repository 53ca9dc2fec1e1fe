// The command table of tutorial and talk: one name a number; see
// game/core/GameCommands.h.
#pragma once

// The block of tutorial and talk's new commands: a new command takes the next free
// number here, one past the highest this table names in it.
enum TalkCommandBlock
{
    TALKCMD_BLOCK_FIRST = 41450,
    TALKCMD_BLOCK_LAST = 41499,
};

// The popup tip dialog's switch-tips-off button (its resume button is
// MSGBOX_RESUME).
enum PopupTipCommand
{
    POPUPTIP_CMD_DISABLE = 44067,
};

// The sign buttons' commands (SIGNCMD_BLOCK_FIRST to SIGNCMD_BLOCK_LAST), and what a sign
// posts beyond the play screen's commands.
enum SignCommand
{
    SIGNCMD_BLOCK_FIRST = 19501,
    SIGNCMD_INTRO_CONTINUE = 19501,
    SIGNCMD_PASS_CONTINUE = 19502,
    SIGNCMD_NEXTLEVEL_A = 19503,
    SIGNCMD_GIFT_CONTINUE = 19504,
    SIGNCMD_NEXTLEVEL_B = 19505,
    SIGNCMD_REPLAY = 19506,
    SIGNCMD_QUIT = 19507,
    SIGNCMD_RATE_CONTINUE = 19508,
    SIGNCMD_SHIRE = 19509,
    SIGNCMD_MAINMENU = 19510,
    SIGNCMD_PASS_NOEND = 19511,
    SIGNCMD_PASSPORT = 19512,
    SIGNCMD_SHIREINTRO_CONTINUE = 19513,
    SIGNCMD_BLOCK_LAST = 19599,
    // The next-level button of a sign that goes to the globe.
    SIGNCMD_NEXTLEVELGLOBE = 45244,
};

// The talk test panel's buttons (each also its control's id).
enum TalkTestCommand
{
    TALKTEST_CMD_BLOCK_FIRST = 8801,
    TALKTEST_CMD_BLOCK_LAST = 8818,
    TALKTEST_CMD_CLOSE = 8801,
    TALKTEST_CMD_NONE = 8802,
    TALKTEST_CMD_MAYORDIALOGS = 8803,
    TALKTEST_CMD_GENERAL = 8804,
    TALKTEST_CMD_LEVEL = 8805,
    TALKTEST_CMD_WORKER = 8806,
    TALKTEST_CMD_GLOBER = 8807,
    TALKTEST_CMD_FIRSTTIP = 8808,
    TALKTEST_CMD_LASTTIP = 8809,
    TALKTEST_CMD_NEXT = 8810,
    TALKTEST_CMD_PREV = 8811,
    TALKTEST_CMD_JUMPAHEAD = 8812,
    TALKTEST_CMD_JUMPBACK = 8813,
    TALKTEST_CMD_INTRO = 8814,
    TALKTEST_CMD_PASS = 8815,
    TALKTEST_CMD_FAIL = 8816,
    TALKTEST_CMD_GIFT = 8817,
    TALKTEST_CMD_RATE = 8818,
};
