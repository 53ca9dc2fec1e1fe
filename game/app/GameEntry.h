// The program entry shared by tovarra5 and tvtool: the start-up file, the
// start-up options dialog, the window's style and size, the key equivalents
// of the hidden menu, then the application.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CVekInfo;

extern CVekInfo g_StartupVekInfo;
extern bool g_bNoWindowMenu;
extern int g_nMenuHeight;
extern HINSTANCE g_hInst;

// The window style, and with "nowindowmenu" bit 0x20 and a shorter window.
#define ENTRY_WINDOW_STYLE 277
#define ENTRY_WINDOW_STYLE_NO_MENU 0x20

// tovarra5 [--data DIR] [--startup-options]: 0 when the player cancels the
// start-up dialog or the game ran and ended; non-zero when start-up failed.
int Game_Main(int argc, char** argv);

// The dialog's end code: 1 OK, 2 Cancel, -1 when it cannot be shown.
int DoStartupDialog();
int StartupDialog(HWND dialog, UINT message, WPARAM item, LPARAM extra);
void ReadStartupOptions();
// A flag the start-up dialog edits, a row of the settings table: the
// dialog's own default and its check box (0: full screen's radio pair).
struct StartupSetting
{
    const char* pSection;
    const char* pKey;
    bool bDefault;
    int nBox;
};
// The dialog's flags, in the order OK writes them.
const StartupSetting* StartupSettings(int* pCount);
void WriteStartupOptions();
// Called for each key the dialog writes (tools and tests).
extern void (*g_pfnStartupOptionWritten)(const char* pSection, const char* pKey, int nValue);

// The hidden menu's items as key equivalents: Control and a key post the
// item's command.
void InstallStartupKeyEquivalents();

// Hands the level manager the game's developer mode and language.
void Game_InstallLevelServices();

// Creates the window and the game and runs them until quit: the program's
// status, non-zero when start-up failed.
int Game_RunApplication(int nStyle, int nWidth, int nHeight);
