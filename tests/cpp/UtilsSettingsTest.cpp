/*
 * Checks the settings helpers by writing through one layer and reading back through another:
 * preference values as raw stored text, files in temporary folders, links as a list of recorded
 * requests. Several tests replace process-wide state such as g_sExePath, environment variables or
 * the resource directory. They save the old value first and restore it at the end, because later
 * tests in the same process read the same globals. The dialog test runs its checks inside a dialog
 * procedure, where the window and its controls exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <string>

#include "CppTestUtil.h"
#include "MacUtils/Win32/Win32.h"
#include "MacUtils/NibDialog/NibDialog.h"
#include "cpp/UtilsSettings.h"
#include "platform/PlatResources.h"
#include "platform/dialog/PlatDialog.h"
#include "platform/PlatPrefs.h"
#include "platform/PlatShell.h"

TEST(Settings, RegistryValuesAndNumbers)
{
    tvtest::PrefsFile prefs;
    // The junk shows that a missing value really writes the empty text; the call still reports
    // success, unlike the null name and null buffer below.
    char buf[32] = "junk";
    EXPECT_TRUE(Utils_GetRegString("Missing", g_sRegistryFolder, buf, sizeof(buf)));
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(Utils_GetRegString(nullptr, g_sRegistryFolder, buf, sizeof(buf)));
    EXPECT_FALSE(Utils_GetRegString("Missing", g_sRegistryFolder, nullptr, 5));
    EXPECT_EQ(Utils_GetRegInt("Missing", "Folder", 7), 7);
    EXPECT_EQ(Utils_GetRegInt(nullptr, "Folder", 7), 7);

    // Numbers are kept as decimal text under "Folder:Num", which the raw read of the store
    // confirms.
    EXPECT_TRUE(Utils_SetRegInt("Num", "Folder", -5));
    std::string v;
    ASSERT_TRUE(plat::PrefsGet("Folder:Num", &v));
    EXPECT_EQ(v, "-5");
    EXPECT_EQ(Utils_GetRegInt("Num", "Folder", 7), -5);
    EXPECT_TRUE(Utils_SetRegString("Version", "Folder", "v1.1.mac"));
    EXPECT_TRUE(Utils_GetRegString("Version", "Folder", buf, sizeof(buf)));
    EXPECT_STREQ(buf, "v1.1.mac");
    EXPECT_FALSE(Utils_SetRegString("Version", "Folder", nullptr));

    // 1 << 40 does not fit 32 bits, so passing through an int anywhere on the way would lose the
    // value.
    EXPECT_TRUE(WritePrivateProfileInt64("User0", "Big", INT64_C(1) << 40, nullptr));
    ASSERT_TRUE(plat::PrefsGet("User0:Big", &v));
    EXPECT_EQ(v, "1099511627776");
    // The file name plays no part in the lookup: a value written with a null file is found under
    // "other.ini".
    EXPECT_EQ(GetPrivateProfileInt64("User0", "Big", 0, "other.ini"), INT64_C(1) << 40);
    EXPECT_EQ(GetPrivateProfileInt64("User0", "None", -(INT64_C(1) << 50), nullptr),
              -(INT64_C(1) << 50));
    WritePrivateProfileString("User0", "Text", "abc", nullptr);
    // Text that is not a number gives the caller's default, 9, and not 0.
    EXPECT_EQ(GetPrivateProfileInt64("User0", "Text", 9, nullptr), 9);
    EXPECT_TRUE(WritePrivateProfileInt("Misc", "NumRuns", 5, nullptr));
    EXPECT_EQ(GetPrivateProfileInt("Misc", "NumRuns", 0, nullptr), 5);
}

TEST(Settings, PartnerLogosAreLookedForInTheDataFolder)
{
    tvtest::TempDir dir;
    std::string saved = g_sExePath;
    // The trailing slash is needed because the base name is put straight after this prefix.
    std::snprintf(g_sExePath, sizeof(g_sExePath), "%s/", dir.Path().c_str());
    char buf[1024];
    EXPECT_FALSE(LookForExternalPartnerLogoFile("plogof", buf, sizeof(buf)));
    EXPECT_STREQ(buf, "");
    dir.Write("plogof.jp2", "x");
    // With .jp2 and .jpg both present the .jpg is chosen, and the .png added later wins over both,
    // so the extensions have a fixed order of preference.
    dir.Write("plogof.jpg", "x");
    ASSERT_TRUE(LookForExternalPartnerLogoFile("plogof", buf, sizeof(buf)));
    EXPECT_EQ(std::string(buf), dir.Path() + "/plogof.jpg");
    dir.Write("plogof.png", "x");
    ASSERT_TRUE(LookForExternalPartnerLogoFile("plogof", buf, sizeof(buf)));
    EXPECT_EQ(std::string(buf), dir.Path() + "/plogof.png");
    EXPECT_TRUE(Utils_ExistFile(buf));
    EXPECT_FALSE(Utils_ExistFile(nullptr));

    // Too small for prefix + base + 4: nothing is tried.
    g_sExePath[0] = 0;
    // With an empty prefix, "plogof" plus an extension takes 6 + 4 = 10 characters, which leaves
    // no room for the terminator in 10 bytes.
    EXPECT_FALSE(LookForExternalPartnerLogoFile("plogof", buf, 10));
    EXPECT_FALSE(LookForExternalPartnerLogoFile(nullptr, buf, sizeof(buf)));
    EXPECT_FALSE(LookForExternalPartnerLogoFile("plogof", nullptr, 10));
    std::strcpy(g_sExePath, saved.c_str());
}

TEST(Settings, FolderGuidClipboardAndLinks)
{
    tvtest::TempDir dir;
    // Nothing in the test creates this folder, so finding it later proves that the helper made it.
    std::string home = dir / "share";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards old only
    // tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    char path[512];
    EXPECT_FALSE(Utils_GetFolderPath(path, 5, true));
    ASSERT_TRUE(Utils_GetFolderPath(path, UTILS_FOLDER_APPLICATION_SUPPORT, false));
    EXPECT_EQ(std::string(path), home);
    EXPECT_TRUE(std::filesystem::is_directory(home));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    char bare[64], braced[64];
    ASSERT_TRUE(Utils_CreateGuid(bare, true));
    ASSERT_TRUE(Utils_CreateGuid(braced, false));
    EXPECT_EQ(std::strchr(bare, '{'), nullptr);
    EXPECT_EQ(braced[0], '{');
    EXPECT_EQ(braced[std::strlen(braced) - 1], '}');
    EXPECT_LE(std::strlen(braced), 44u);
    EXPECT_STRNE(bare, braced + 1);
    // Dashes separate groups, so the count starts at one and ten dashes make 11 groups. Hex
    // letters must be upper case.
    int groups = 1;
    for (const char* p = bare; *p; ++p)
    {
        groups += *p == '-';
        EXPECT_TRUE(*p == '-' || (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'F')) << bare;
    }
    EXPECT_EQ(groups, 11);
    EXPECT_FALSE(Utils_CreateGuid(nullptr, true));

    EXPECT_TRUE(Utils_SetClipboardText("copied text"));
    char clip[256];
    // The limit counts characters without the terminator: 4 gives "copi". Zeroing the buffer first
    // keeps the text terminated whatever the call writes after it.
    std::memset(clip, 0, sizeof(clip));
    ASSERT_TRUE(Utils_GetClipboardText(clip, 255));
    EXPECT_STREQ(clip, "copied text");
    std::memset(clip, 0, sizeof(clip));
    ASSERT_TRUE(Utils_GetClipboardText(clip, 4));
    EXPECT_STREQ(clip, "copi");

    // Drops requests from earlier tests so that the count of 2 below covers this one alone.
    plat::ClearOpenRequests();
    // Covers foreign schemes, a blank or line break inside the address, a leading dash that a
    // command could take for an option, and a scheme with no host.
    const char* refused[] = {
        "file:///etc/passwd", "javascript:x", "http://a b", "-h", "http://", "ftp://x",
        "http://x\n"};
    for (const char* url : refused)
        EXPECT_FALSE(Utils_BrowseWeb(url)) << url;
    EXPECT_FALSE(Utils_BrowseWeb(nullptr));
    EXPECT_TRUE(Utils_BrowseWeb("https://example.org/more?x=1&y=2"));
    EXPECT_TRUE(Utils_BrowseWeb("HTTP://example.org"));
    // The formal variant returns false and records nothing, so only the two accepted links are in
    // the list.
    EXPECT_FALSE(Utils_BrowseWebFormal("https://example.org"));
    auto requests = plat::GetOpenRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "url:https://example.org/more?x=1&y=2");
}

// A link handed on whose opener ends in failure (no browser to start) is
// reported once, later; one that opens reports nothing.
TEST(Settings, LinkWithoutBrowserIsReportedOnce)
{
    tvtest::TempDir dir;
    const std::string bin = dir / "bin", mark = dir / "ran";
    std::filesystem::create_directories(bin);
    auto opener = [&](int status)
    {
        // Without this, settle would see the mark of the previous opener and not wait for the new
        // one.
        std::remove(mark.c_str());
        std::FILE* f = std::fopen((bin + "/xdg-open").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\ntouch '%s'\nexit %i\n", mark.c_str(), status);
        std::fclose(f);
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    };
    const char* oldPath = std::getenv("PATH");
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string savedPath = oldPath ? oldPath : "",
                      savedDisplay = oldDisplay ? oldDisplay : "";
    // Placed first so that this xdg-open is found before an installed one; the old path stays
    // because the script needs touch.
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    const char* oldHeadless = std::getenv("TV_HEADLESS");
    const std::string savedHeadless = oldHeadless ? oldHeadless : "";
    setenv("DISPLAY", oldDisplay ? savedDisplay.c_str() : ":99", 1);
    unsetenv("TV_HEADLESS");
    // Waits until the opener has run and its end has been collected.
    auto settle = [&]
    {
        // Waits at most 500 * 10 ms, or 5 seconds, for the mark. The extra 300 ms is for the
        // script to exit after touching it and for its status to be collected.
        for (int i = 0; i < 500 && !std::filesystem::exists(mark); ++i)
            Sleep(10);
        Sleep(300);
    };
    // Openers started before have had their say.
    Sleep(300);
    // Discards a failure left by an earlier opener, which would otherwise spoil the first check.
    plat::TakeOpenFailure();

    opener(3);
    ASSERT_TRUE(Utils_BrowseWeb("https://example.org/"));
    settle();
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_TRUE(Utils_TakeBrowseFailure());
    // Taking the failure also clears it, so the second call finds nothing.
    EXPECT_FALSE(Utils_TakeBrowseFailure());

    opener(0);
    ASSERT_TRUE(Utils_BrowseWeb("https://example.org/"));
    settle();
    // Shows that the opener did run, so the silence below comes from its exit status 0.
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_FALSE(Utils_TakeBrowseFailure());

    setenv("PATH", savedPath.c_str(), 1);
    if (oldDisplay)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (oldHeadless)
        setenv("TV_HEADLESS", savedHeadless.c_str(), 1);
}

namespace
{

// Neither control starts with "A label", so that text can only have come from the resource file.
const plat::DialogControlLayout kTextControls[] = {
    {1, 0, plat::kDialogButton, 10, 40, 80, 24, "OK", 0},
    {7, 0, plat::kDialogLabel, 10, 10, 200, 20, "", 0},
};
const plat::DialogLayout kTextLayout = {"RESOURCE_TEXT_TEST", "", 220, 70, kTextControls, 2, 1, 0};

// Does its checks on WM_INITDIALOG, while the dialog and its controls exist. It never ends the
// dialog, which the calling test relies on for its expected result.
int FillProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return 0;
    char buf[64];
    // The handle decides the target: the dialog itself gets a new title, a child control gets a
    // new text.
    EXPECT_TRUE(Utils_FillResourceText(nullptr, dialog, "title.txt"));
    GetWindowText(dialog, buf, sizeof(buf));
    EXPECT_STREQ(buf, "Caf\xc3\xa9 options");
    EXPECT_TRUE(Utils_FillResourceText(nullptr, GetDlgItem(dialog, 7), "label.txt"));
    GetDlgItemText(dialog, 7, buf, sizeof(buf));
    EXPECT_STREQ(buf, "A label");
    EXPECT_TRUE(Utils_FillControlWithResourceText(nullptr, dialog, 1, "label.txt"));
    GetDlgItemText(dialog, 1, buf, sizeof(buf));
    EXPECT_STREQ(buf, "A label");
    EXPECT_FALSE(Utils_FillResourceText(nullptr, dialog, "missing.txt"));
    EXPECT_FALSE(Utils_FillResourceText(nullptr, nullptr, "label.txt"));
    // A non-null pointer that is no window must be refused just like a null one.
    int other = 0;
    EXPECT_FALSE(Utils_FillResourceText(nullptr, &other, "label.txt"));
    return 0;
}

} // namespace

// Named texts become a dialog's title and its controls' texts.
TEST(Settings, ResourceTextsFillDialogTitlesAndControls)
{
    tvtest::TempDir dir;
    std::ofstream(dir / "title.txt") << "Caf\xc3\xa9 options";
    std::ofstream(dir / "label.txt") << "A label";
    std::string old = plat::ResourceDir();
    plat::SetResourceDir((dir.Path() + "/").c_str());
    plat::RegisterDialogLayout(&kTextLayout);
    plat::SetHeadlessDialogHits({});
    // No hits are scripted and FillProc never closes the dialog, so the headless run finishes with
    // DIALOG_NOT_ENDED.
    EXPECT_EQ(DialogBox(nullptr, "RESOURCE_TEXT_TEST", nullptr, FillProc), DIALOG_NOT_ENDED);
    plat::SetResourceDir(old.c_str());
}
