/*
 * Checks the Win32 profile calls, which keep their values in the preferences store and ignore the
 * file name. A section and key are joined as "section:key", and that joined text may be at most 63
 * characters long. Reads fall back to the caller's default when a value is absent, is not a whole
 * int or is too long for the buffer. Some tests reload the store or use separate processes, to
 * prove that a value was really saved.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatPrefs.h"
#include "tests/support/PrefsFile.h"

namespace
{

// m_prefs must stay the first member, because m_dir and m_file are initialised from it in order of
// declaration.
class Profile : public ::testing::Test
{
protected:
    tvtest::PrefsFile m_prefs;
    std::string m_dir = m_prefs.Dir();
    std::string m_file = m_prefs.File();
};

} // namespace

TEST_F(Profile, JoinedKeyOf63IsStoredAnd64IsRefused)
{
    // "S:" plus a key: 2 + 61 = 63 characters, 2 + 62 = 64.
    std::string key61(61, 'k'), key62(62, 'k');
    EXPECT_EQ(WritePrivateProfileString("S", key61.c_str(), "v", "game.ini"), TRUE);
    // The count is taken after the good write, so a refused one that stored anything would show.
    size_t count = plat::PrefsCount();
    EXPECT_EQ(WritePrivateProfileString("S", key62.c_str(), "v", "game.ini"), FALSE);
    EXPECT_EQ(plat::PrefsCount(), count); // nothing stored

    plat::PrefsReload(); // read back as on the next start
    char out[16];
    EXPECT_EQ(GetPrivateProfileString("S", key61.c_str(), "d", out, sizeof(out), nullptr), 1u);
    EXPECT_STREQ(out, "v");
    // The refused key reads as absent, so the 4 characters of the default come back.
    EXPECT_EQ(GetPrivateProfileString("S", key62.c_str(), "dflt", out, sizeof(out), nullptr), 4u);
    EXPECT_STREQ(out, "dflt");
}

TEST_F(Profile, BadArgumentsWriteNothing)
{
    EXPECT_EQ(WritePrivateProfileString(nullptr, "k", "v", nullptr), FALSE);
    EXPECT_EQ(WritePrivateProfileString("s", nullptr, "v", nullptr), FALSE);
    EXPECT_EQ(WritePrivateProfileString("s", "k", nullptr, nullptr), FALSE);
    EXPECT_EQ(plat::PrefsCount(), 0u);
}

TEST_F(Profile, FileNameIsIgnored)
{
    ASSERT_TRUE(WritePrivateProfileString("Audio", "Volume", "55", "a.ini"));
    // Written under a.ini and read under b.ini or no name, the value is the same one.
    EXPECT_EQ(GetPrivateProfileInt("Audio", "Volume", 0, "b.ini"), 55);
    EXPECT_EQ(GetPrivateProfileInt("Audio", "Volume", 0, nullptr), 55);
    std::string v;
    EXPECT_TRUE(plat::PrefsGet("Audio:Volume", &v));
}

TEST_F(Profile, IntegerReadingTable)
{
    struct Case
    {
        const char* stored; // null: absent
        int expected;
    };
    // -1 is the default passed below, so it marks the texts that are no whole int: letters,
    // fractions, an empty text, and 2147483648, one past the limit.
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {" 42 ", 42},
        {"+3", 3},
        {"abc", -1},
        {"", -1},
        {"12abc", -1},
        {"1.5", -1},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"-2147483648", -2147483647 - 1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
    {
        // Clears the value of the row before, so that the null row really finds nothing.
        plat::PrefsRemove("Int:Value");
        if (c.stored)
        {
            ASSERT_TRUE(WritePrivateProfileString("Int", "Value", c.stored, nullptr));
        }
        EXPECT_EQ(GetPrivateProfileInt("Int", "Value", -1, nullptr), c.expected)
            << (c.stored ? c.stored : "(absent)");
    }
}

TEST_F(Profile, StringFitsOrFallsBackToDefault)
{
    ASSERT_TRUE(WritePrivateProfileString("Misc", "Name", "Harbour", nullptr));
    char out[8];
    // 7 characters and the terminator fit exactly.
    EXPECT_EQ(GetPrivateProfileString("Misc", "Name", "x", out, 8, nullptr), 7u);
    EXPECT_STREQ(out, "Harbour");
    // One byte short: the default instead.
    EXPECT_EQ(GetPrivateProfileString("Misc", "Name", "x", out, 7, nullptr), 1u);
    EXPECT_STREQ(out, "x");
    // A default that does not fit is cut.
    EXPECT_EQ(GetPrivateProfileString("Misc", "Missing", "0123456789", out, 5, nullptr), 4u);
    EXPECT_STREQ(out, "0123");
    // No default: empty.
    EXPECT_EQ(GetPrivateProfileString("Misc", "Missing", nullptr, out, sizeof(out), nullptr), 0u);
    EXPECT_STREQ(out, "");
    // No room at all: nothing written.
    out[0] = 'z';
    EXPECT_EQ(GetPrivateProfileString("Misc", "Name", "x", out, 0, nullptr), 0u);
    EXPECT_EQ(out[0], 'z');
    // A null buffer counts as no room, whatever size is given.
    EXPECT_EQ(GetPrivateProfileString("Misc", "Name", "x", nullptr, 8, nullptr), 0u);
}

TEST_F(Profile, EveryWriteIsSavedAtOnce)
{
    ASSERT_TRUE(WritePrivateProfileString("Levels", "Track1", "5", nullptr));
    // Reloading reads the saved values again, so the 5 survives only if the write saved it.
    plat::PrefsReload();
    EXPECT_EQ(GetPrivateProfileInt("Levels", "Track1", 0, nullptr), 5);
}

TEST(ProfileTool, SetInOneProcessGetInAnother)
{
    std::string tool = std::string(TV_BINARY_DIR) + "/tools/tvtool/tvtool";
    if (access(tool.c_str(), X_OK) != 0)
        GTEST_SKIP() << "tvtool not built";
    char tmpl[] = "/tmp/tvtoolprefsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // Points the child processes at a temporary folder, so they do not touch the real preferences
    // of whoever runs the test.
    std::string env = std::string("XDG_CONFIG_HOME=") + tmpl + " ";
    std::string key62(62, 'k');
    EXPECT_EQ(system((env + tool + " prefs set Scores Best 'Ann 42' ").c_str()), 0);
    EXPECT_NE(system((env + tool + " prefs set S " + key62 + " v 2>/dev/null").c_str()), 0);
    // A new process has nothing in memory, so it can print the text only from what the first one
    // saved.
    FILE* p = popen((env + tool + " prefs get Scores Best").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[64] = {};
    ASSERT_NE(fgets(line, sizeof(line), p), nullptr);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_STREQ(line, "Ann 42\n");
    EXPECT_NE(system((env + tool + " prefs get S " + key62 + " 2>/dev/null").c_str()), 0);

    // The value sits in the file under $XDG_CONFIG_HOME/TOVARRA5/, alone.
    std::string file = std::string(tmpl) + "/TOVARRA5/" PLAT_PREFS_FILE_NAME;
    std::map<std::string, std::string> values;
    FILE* f = fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    size_t n = fread(buf, 1, sizeof(buf), f);
    fclose(f);
    ASSERT_TRUE(plat::PrefsParse(buf, n, &values));
    // One value means that the refused 64-character key left no trace.
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(values["Scores:Best"], "Ann 42");
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}
