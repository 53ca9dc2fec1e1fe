#include "game/app/GameEntry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "MacUtils/NibDialog/NibDialog.h"
#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "game/core/GameCommands.h"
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

bool s_bFullScreen = true;
bool s_bFullScreen32Bit = true;
bool s_bDisableOptiBlits = false;
bool s_bDisableQuickSwitch = false;
bool s_bDisableAllAudio = false;
bool s_bDisableLowMemDS = false;
bool s_bDisableFreqControl = false;
bool s_bForceAudioDS = false;
bool s_bEnableLogging = false;
bool s_bEnableSleep = false;
char s_sIniFile[256] = "Tovarra5.ini";

// The check boxes that show a flag as it is (1010 shows the opposite).
struct Box
{
    int id;
    bool* flag;
};
const Box s_aBoxes[] = {
    {1006, &s_bDisableOptiBlits}, {1016, &s_bDisableQuickSwitch}, {1009, &s_bDisableAllAudio},
    {1011, &s_bDisableLowMemDS},  {1013, &s_bDisableFreqControl}, {1012, &s_bForceAudioDS},
    {1008, &s_bEnableLogging},    {1015, &s_bEnableSleep},
};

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

bool ReadFlag(const char* pSection, const char* pKey, bool bDefault)
{
    return GetPrivateProfileInt(pSection, pKey, bDefault ? 1 : 0, s_sIniFile) != 0;
}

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

void ReadStartupOptions()
{
    s_bFullScreen = ReadFlag("Display", "FullScreen", true);
    s_bFullScreen32Bit = ReadFlag("Display", "FullScreen32Bit", s_bFullScreen32Bit);
    s_bDisableOptiBlits = ReadFlag("Display", "DisableOptiBlits", s_bDisableOptiBlits);
    s_bDisableQuickSwitch = ReadFlag("Display", "DisableQuickSwitch", s_bDisableQuickSwitch);
    s_bDisableAllAudio = ReadFlag("Audio", "DisableAllAudio", false);
    s_bDisableLowMemDS = ReadFlag("Audio", "DisableLowMemDS", s_bDisableLowMemDS);
    s_bDisableFreqControl = ReadFlag("Audio", "DisableFreqControl", s_bDisableFreqControl);
    s_bForceAudioDS = ReadFlag("Audio", "ForceAudioDS", s_bForceAudioDS);
    s_bEnableLogging = ReadFlag("Internal", "EnableLogging", false);
    s_bEnableSleep = ReadFlag("Internal", "EnableSleep", false);
}

void WriteStartupOptions()
{
    WriteFlag("Audio", "DisableAllAudio", s_bDisableAllAudio);
    WriteFlag("Display", "FullScreen", s_bFullScreen);
    WriteFlag("Display", "FullScreen32Bit", s_bFullScreen32Bit);
    WriteFlag("Internal", "EnableLogging", s_bEnableLogging);
    WriteFlag("Internal", "EnableSleep", s_bEnableSleep);
    WriteFlag("Display", "DisableOptiBlits", s_bDisableOptiBlits);
    WriteFlag("Audio", "DisableLowMemDS", s_bDisableLowMemDS);
    WriteFlag("Audio", "DisableFreqControl", s_bDisableFreqControl);
    WriteFlag("Audio", "ForceAudioDS", s_bForceAudioDS);
    WriteFlag("Display", "DisableQuickSwitch", s_bDisableQuickSwitch);
}

int StartupDialog(HWND dialog, UINT message, WPARAM item, LPARAM extra)
{
    if (message == WM_INITDIALOG)
    {
        SetCheckBoxValue(dialog, 1002, s_bFullScreen ? 1 : 0);
        SetCheckBoxValue(dialog, 1004, s_bFullScreen ? 0 : 1);
        SetCheckBoxValue(dialog, 1010, s_bFullScreen32Bit ? 0 : 1);
        for (const Box& b : s_aBoxes)
            SetCheckBoxValue(dialog, b.id, *b.flag ? 1 : 0);
        return 1;
    }
    if (message != WM_COMMAND)
        return 0;
    switch ((int)item)
    {
    case 1:
        if (GetDialogControlValue(dialog, 1002))
            s_bFullScreen = true;
        else if (GetDialogControlValue(dialog, 1004))
            s_bFullScreen = false;
        s_bFullScreen32Bit = GetDialogControlValue(dialog, 1010) == 0;
        for (const Box& b : s_aBoxes)
            *b.flag = GetDialogControlValue(dialog, b.id) != 0;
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
    // SIGINT and SIGTERM quit as the window's close does, at any moment,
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
