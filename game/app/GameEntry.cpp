#include "game/app/GameEntry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "MacUtils/NibDialog/NibDialog.h"
#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "game/core/GameCommands.h"
#include "game/core/GameOptions.h"
#include "game/net/NetCommands.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatDirs.h"
#include "platform/PlatShell.h"
#include "platform/dialog/PlatDialog.h"
#include "platform/window/PlatInput.h"

CVekInfo g_StartupVekInfo;
bool g_bNoWindowMenu = false;
int g_nMenuHeight = 0;
HINSTANCE g_hInst = nullptr;
void (*g_pfnStartupOptionWritten)(const char*, const char*, int) = nullptr;

namespace
{

char s_sIniFile[256] = "Tovarra5.ini";

// The settings the dialog edits, rows of the settings table, in the order OK
// writes them: the dialog's own default, read with no key stored (for a row
// the game keeps as it is when no key is stored, the value before the read
// instead), and its check box (full screen has the radio pair 1002, 1004;
// 1010 shows the opposite of its flag).
const StartupSetting kStartupSettings[] = {
    {"Audio", "DisableAllAudio", false, 1009},  {"Display", "FullScreen", true, 0},
    {"Display", "FullScreen32Bit", true, 1010}, {"Internal", "EnableLogging", false, 1008},
    {"Internal", "EnableSleep", false, 1015},   {"Display", "DisableOptiBlits", false, 1006},
    {"Audio", "DisableLowMemDS", false, 1011},  {"Audio", "DisableFreqControl", false, 1013},
    {"Audio", "ForceAudioDS", false, 1012},     {"Display", "DisableQuickSwitch", false, 1016},
};
const int kNumStartupSettings = (int)(sizeof(kStartupSettings) / sizeof(kStartupSettings[0]));
// kFullScreen: full screen's row above.
const int kFullScreen = 1, kFullScreenOn = 1002, kWindowed = 1004, kSixteenBit = 1010;

struct StartupValues
{
    bool ab[kNumStartupSettings];
    StartupValues()
    {
        for (int i = 0; i < kNumStartupSettings; ++i)
            ab[i] = kStartupSettings[i].bDefault;
    }
} s_Values;

// The layout of STARTUP_OPTIONS.
const plat::DialogControlLayout s_aControls[] = {
    {1017, 0, plat::kDialogLabel, 16, 12, 300, 20, "Display", 0},
    {1002, 0, plat::kDialogRadio, 24, 36, 180, 20, "Full screen", 1},
    {1004, 0, plat::kDialogRadio, 210, 36, 180, 20, "In a window", 1},
    {1010, 0, plat::kDialogCheckBox, 24, 60, 360, 20, "16-bit colour in full screen", 0},
    {1006, 0, plat::kDialogCheckBox, 24, 84, 360, 20, "Plain blitters (no optimised blits)", 0},
    {1016, 0, plat::kDialogCheckBox, 24, 108, 360, 20, "No quick switch", 0},
    {1018, 0, plat::kDialogLabel, 16, 136, 300, 20, "Sound", 0},
    {1009, 0, plat::kDialogCheckBox, 24, 160, 360, 20, "No sound at all", 0},
    {1011, 0, plat::kDialogCheckBox, 24, 184, 360, 20, "No low-memory sound", 0},
    {1013, 0, plat::kDialogCheckBox, 24, 208, 360, 20, "No frequency control", 0},
    {1012, 0, plat::kDialogCheckBox, 24, 232, 360, 20, "Simple sound (8-bit samples)", 0},
    {1019, 0, plat::kDialogLabel, 16, 260, 300, 20, "Internal", 0},
    {1008, 0, plat::kDialogCheckBox, 24, 284, 360, 20, "Write a log file", 0},
    {1015, 0, plat::kDialogCheckBox, 24, 308, 360, 20, "Sleep between frames", 0},
    {1014, 0, plat::kDialogButton, 16, 344, 150, 26, "Open data folder", 0},
    {2, 0, plat::kDialogButton, 220, 344, 84, 26, "Cancel", 0},
    {1, 0, plat::kDialogButton, 312, 344, 84, 26, "OK", 0},
};
const plat::DialogLayout s_layout = {
    "STARTUP_OPTIONS", "Tovarra: The Heritage Era - Start-up options",      412, 384,
    s_aControls,       (int)(sizeof(s_aControls) / sizeof(s_aControls[0])), 1,   2};

void WriteFlag(const char* pSection, const char* pKey, bool bValue)
{
    WritePrivateProfileInt(pSection, pKey, bValue ? 1 : 0, s_sIniFile);
    if (g_pfnStartupOptionWritten)
        g_pfnStartupOptionWritten(pSection, pKey, bValue ? 1 : 0);
}

// The per-user data folder (XDG data TOVARRA5/), made when missing.
std::string UserDataFolder()
{
    std::string s = plat::AppDataDir();
    if (!s.empty())
        plat::MakeDirs(s);
    return s;
}

} // namespace

const StartupSetting* StartupSettings(int* pCount)
{
    *pCount = kNumStartupSettings;
    return kStartupSettings;
}

void ReadStartupOptions()
{
    for (int i = 0; i < kNumStartupSettings; ++i)
    {
        const StartupSetting& e = kStartupSettings[i];
        if (const OptionSetting* pRow = GameOptions_Find(e.pSection, e.pKey))
            s_Values.ab[i] = GameOptions_ReadFlag(*pRow, s_Values.ab[i], e.bDefault);
        else
            std::fprintf(stderr,
                         "tovarra5: the start-up setting %s:%s has no row of the settings\n",
                         e.pSection, e.pKey);
    }
}

void WriteStartupOptions()
{
    for (int i = 0; i < kNumStartupSettings; ++i)
        WriteFlag(kStartupSettings[i].pSection, kStartupSettings[i].pKey, s_Values.ab[i]);
}

int StartupDialog(HWND dialog, UINT message, WPARAM item, LPARAM extra)
{
    // The box shows its flag as it is, the 16-bit box the opposite.
    auto shown = [](int i) { return s_Values.ab[i] != (kStartupSettings[i].nBox == kSixteenBit); };
    if (message == WM_INITDIALOG)
    {
        SetCheckBoxValue(dialog, kFullScreenOn, s_Values.ab[kFullScreen] ? 1 : 0);
        SetCheckBoxValue(dialog, kWindowed, s_Values.ab[kFullScreen] ? 0 : 1);
        for (int i = 0; i < kNumStartupSettings; ++i)
            if (kStartupSettings[i].nBox)
                SetCheckBoxValue(dialog, kStartupSettings[i].nBox, shown(i) ? 1 : 0);
        return 1;
    }
    if (message != WM_COMMAND)
        return 0;
    switch ((int)item)
    {
    case 1:
        if (GetDialogControlValue(dialog, kFullScreenOn))
            s_Values.ab[kFullScreen] = true;
        else if (GetDialogControlValue(dialog, kWindowed))
            s_Values.ab[kFullScreen] = false;
        for (int i = 0; i < kNumStartupSettings; ++i)
            if (kStartupSettings[i].nBox)
                s_Values.ab[i] = (GetDialogControlValue(dialog, kStartupSettings[i].nBox) != 0) !=
                                 (kStartupSettings[i].nBox == kSixteenBit);
        WriteStartupOptions();
        EndDialog(dialog, 1);
        return 1;
    case 2: EndDialog(dialog, 2); return 1;
    case 1014:
    {
        // Only our own folder is opened.
        std::string s = UserDataFolder();
        plat::OpenFolder(s.c_str());
        return 0;
    }
    default: return 0;
    }
}

int DoStartupDialog()
{
    char szFolder[512];
    Utils_GetFolderPath(szFolder, UTILS_FOLDER_APPLICATION_SUPPORT, true);
    UserDataFolder();
    // The per-user data path is still empty at this point.
    std::snprintf(s_sIniFile, sizeof(s_sIniFile), "%s%s", "", "Tovarra5.ini");
    ReadStartupOptions();
    plat::RegisterDialogLayout(&s_layout);
    return DialogBox(g_hInst, "STARTUP_OPTIONS", nullptr, StartupDialog);
}

void InstallStartupKeyEquivalents()
{
    // Items 1, 2, 3, 4, 6, 8, 9 and 10 of the hidden menu.
    struct Item
    {
        const char* key;
        uint32_t command;
    };
    static const Item s_aItems[] = {
        {"I", GAMECMD_ABOUT},   {"P", GAMECMD_HIDDENITEM2}, {"G", GAMECMD_HIDDENITEM3},
        {"O", GAMECMD_OPTIONS}, {"D", GAMECMD_HIDDENITEM6}, {"T", TELLFRIEND_PASTE},
        {"R", GAMECMD_REFRESH}, {"Q", GAMECMD_QUIT},
    };
    plat::KeyEquivalent table[sizeof(s_aItems) / sizeof(s_aItems[0])];
    int n = 0;
    for (const Item& it : s_aItems)
        table[n++] = {plat::MacKeyCodeFromName(it.key), plat::kModControl, it.command};
    plat::SetKeyEquivalents(table, n);
}

namespace
{

void PostQuit()
{
    plat::PostQuitRequest();
}

} // namespace

int Game_Main(int argc, char** argv)
{
    // SIGINT, SIGTERM and SIGHUP quit as the window's close does, at any moment,
    // with or without a display.
    plat::InstallQuitSignals(PostQuit);
    bool bStartupOptions = false;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
            RezData_SetDataDir(argv[++i]);
        else if (!std::strcmp(argv[i], "--startup-options"))
            bStartupOptions = true;
        else
        {
            std::fprintf(stderr, "usage: tovarra5 [--data DIR] [--startup-options]\n");
            return 2;
        }
    }
    // A placeholder instance.
    static int s_nInstance = 0;
    g_hInst = &s_nInstance;
    // Files that lie with the program's data are looked up in the data folder.
    Vek_StrCopy(g_sExePath, sizeof(g_sExePath), RezData_GetDataDir().c_str());

    // The start-up file; a missing one keeps every default.
    Utils_LoadLooseVekInfo(g_StartupVekInfo, "startup.vkf");
    g_bNoWindowMenu = g_StartupVekInfo.GetValBool("STARTUP", nullptr, nullptr, "nowindowmenu",
                                                  g_bNoWindowMenu, true);

    // Shift cannot be read before a window exists: the option asks for the dialog.
    if (bStartupOptions && DoStartupDialog() == 2)
        return 0;

    // No menu bar here: its height is 0.
    g_nMenuHeight = 0;
    int nStyle = ENTRY_WINDOW_STYLE;
    int nHeight = 768;
    if (g_bNoWindowMenu)
    {
        nStyle |= ENTRY_WINDOW_STYLE_NO_MENU;
        nHeight = 768 - g_nMenuHeight;
    }

    // The hidden menu.
    InstallStartupKeyEquivalents();

    Game_InstallLevelServices();

    // The application.
    return Game_RunApplication(nStyle, 1024, nHeight);
}
