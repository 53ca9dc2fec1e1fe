#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "../../cpp/CppTestUtil.h"
#include "MacUtils/Win32/Win32.h"
#include "game/app/GameEntry.h"
#include "cpp/UtilsSettings.h"
#include "game/core/GameOptions.h"
#include "platform/dialog/PlatDialog.h"

// Through the window system: the real dialog opens, a click on the 16-bit box
// and one on OK arrive as mouse events, and OK writes what they set.
TEST(StartupDialog, ClickABoxAndOkThroughTheDisplay)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
        GTEST_SKIP() << "no display";
    tvtest::PrefsFile prefs;
    tvtest::TempDir data;
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    setenv("TV_HEADLESS", "0", 1);
    std::thread clicker(
        []
        {
            // Up to a minute: a loaded machine is slow to open the window.
            for (int i = 0; i < 6000 && !plat::GetRunningDialog(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            plat::DialogWindow* d = plat::GetRunningDialog();
            if (!d)
                return;
            plat::PostDialogClick(d, 1010);
            plat::PostDialogClick(d, 1);
        });
    int nCode = DoStartupDialog();
    clicker.join();
    setenv("TV_HEADLESS", "1", 1);
    EXPECT_EQ(nCode, 1);
    EXPECT_EQ(GetPrivateProfileInt("Display", "FullScreen32Bit", 9, nullptr), 0);
    EXPECT_EQ(GetPrivateProfileInt("Display", "FullScreen", 9, nullptr), 1);
    EXPECT_EQ(GetPrivateProfileInt("Internal", "EnableLogging", 9, nullptr), 0);
}

// Each flag the dialog edits is a flag row of the settings, read as the
// settings read it: a stored key wins; with none, a row the game keeps stays
// as it was before the read (full screen), another takes the dialog's default.
TEST(StartupDialog, EveryFlagIsASettingsRowAndReadsAsItsRow)
{
    int nCount = 0;
    const StartupSetting* pRows = StartupSettings(&nCount);
    ASSERT_GT(nCount, 0);
    for (int i = 0; i < nCount; ++i)
    {
        const OptionSetting* pRow = GameOptions_Find(pRows[i].pSection, pRows[i].pKey);
        ASSERT_NE(pRow, nullptr) << pRows[i].pSection << ":" << pRows[i].pKey;
        EXPECT_EQ(pRow->type, OptionType::Flag) << pRows[i].pKey;
    }
    tvtest::PrefsFile prefs;
    const OptionSetting* pKept = GameOptions_Find("Display", "FullScreen32Bit");
    const OptionSetting* pOwn = GameOptions_Find("Internal", "EnableLogging");
    ASSERT_TRUE(pKept && (pKept->nUse & OPTION_KEEP) && pOwn && !(pOwn->nUse & OPTION_KEEP));
    EXPECT_FALSE(GameOptions_ReadFlag(*pKept, false, true));
    EXPECT_TRUE(GameOptions_ReadFlag(*pOwn, false, true));
    WritePrivateProfileInt("Display", "FullScreen32Bit", 1, nullptr);
    WritePrivateProfileInt("Internal", "EnableLogging", 0, nullptr);
    EXPECT_TRUE(GameOptions_ReadFlag(*pKept, false, false));
    EXPECT_FALSE(GameOptions_ReadFlag(*pOwn, true, true));
}

TEST(StartupDialog, CancelWritesNothingAndEndsTheEntry)
{
    tvtest::PrefsFile prefs;
    plat::SetHeadlessDialogHits({1004, 1009, 2});
    char arg0[] = "tovarra5", arg1[] = "--startup-options";
    char* argv[] = {arg0, arg1, nullptr};
    testing::internal::CaptureStdout();
    EXPECT_EQ(Game_Main(2, argv), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // nothing started
    EXPECT_EQ(GetPrivateProfileInt("Display", "FullScreen", 9, nullptr), 9);
    EXPECT_EQ(GetPrivateProfileInt("Audio", "DisableAllAudio", 9, nullptr), 9);

    // The start-up file's "nowindowmenu" is read from the data folder.
    tvtest::TempDir data;
    data.Write("startup.vkf", "[STARTUP]\nnowindowmenu=true\n");
    char arg2[] = "--data";
    std::string sData = data.Path();
    char* argv2[] = {arg0, arg2, sData.data(), nullptr};
    // Without an archive the start-up fails: a non-zero status.
    testing::internal::CaptureStdout();
    EXPECT_NE(Game_Main(3, argv2), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(g_bNoWindowMenu);
    EXPECT_EQ(g_nMenuHeight, 0);
    EXPECT_NE(g_hInst, nullptr);
    RezData_SetDataDir(nullptr);
}
