#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/PlatDirs.h"
#include "platform/PlatPrefs.h"
#include "tests/support/PrefsFile.h"
#include "tests/support/Files.h"

namespace
{

class PrefsTest : public ::testing::Test
{
protected:
    tvtest::PrefsFile m_prefs{"sub/prefs"};
    std::string m_dir = m_prefs.Dir();
    std::string m_file = m_prefs.File();
};

} // namespace

TEST_F(PrefsTest, WritesFileWithMode0600AndReadsItBack)
{
    EXPECT_FALSE(plat::PrefsGet("Audio:Volume", nullptr));
    ASSERT_TRUE(plat::PrefsSet("Audio:Volume", "80"));
    ASSERT_TRUE(plat::PrefsSet("User0:Name", "Ann = \"the builder\" \\ #1\nline2"));
    ASSERT_TRUE(plat::PrefsSet("Empty:Value", ""));
    ASSERT_TRUE(plat::PrefsSync());

    struct stat st;
    ASSERT_EQ(stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(access((m_file + ".tmp." + std::to_string(getpid())).c_str(), F_OK), -1);

    plat::PrefsReload(); // as on the next start
    std::string v;
    ASSERT_TRUE(plat::PrefsGet("Audio:Volume", &v));
    EXPECT_EQ(v, "80");
    ASSERT_TRUE(plat::PrefsGet("User0:Name", &v));
    EXPECT_EQ(v, "Ann = \"the builder\" \\ #1\nline2");
    ASSERT_TRUE(plat::PrefsGet("Empty:Value", &v));
    EXPECT_EQ(v, "");
    EXPECT_EQ(plat::PrefsCount(), 3u);

    ASSERT_TRUE(plat::PrefsRemove("Audio:Volume"));
    EXPECT_FALSE(plat::PrefsRemove("Audio:Volume"));
    ASSERT_TRUE(plat::PrefsSync());
    plat::PrefsReload();
    EXPECT_FALSE(plat::PrefsGet("Audio:Volume", &v));
}

// A damaged file: what can be read is used, the file is kept as ".bad" before
// the store writes over it, and a clean file or none is not damaged.
TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheReadableLinesUsed)
{
    const std::string damaged = "Audio:Volume=70\n\x01\xFE garbage\n#c\n=novalue";
    for (bool bSync : {false, true})
    {
        std::filesystem::create_directories(std::filesystem::path(m_file).parent_path());
        std::filesystem::remove(m_file + ".bad");
        std::ofstream(m_file, std::ios::binary) << damaged;
        plat::PrefsReload();
        EXPECT_TRUE(plat::PrefsWasDamaged());
        std::string v;
        ASSERT_TRUE(plat::PrefsGet("Audio:Volume", &v));
        EXPECT_EQ(v, "70");
        EXPECT_EQ(plat::PrefsCount(), 1u);
        std::ifstream bad(m_file + ".bad", std::ios::binary);
        std::stringstream kept;
        kept << bad.rdbuf();
        EXPECT_EQ(kept.str(), damaged);
        if (bSync)
        {
            // Written again clean: the next read finds nothing damaged.
            ASSERT_TRUE(plat::PrefsSet("Audio:Volume", "60"));
            ASSERT_TRUE(plat::PrefsSync());
            plat::PrefsReload();
            EXPECT_FALSE(plat::PrefsWasDamaged());
            ASSERT_TRUE(plat::PrefsGet("Audio:Volume", &v));
            EXPECT_EQ(v, "60");
        }
    }
    // A file that cannot be read is moved aside whole; the store starts empty.
    std::filesystem::remove(m_file);
    std::filesystem::remove(m_file + ".bad");
    std::filesystem::create_directory(m_file);
    plat::PrefsReload();
    EXPECT_TRUE(plat::PrefsWasDamaged());
    EXPECT_EQ(plat::PrefsCount(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(m_file + ".bad"));
    EXPECT_FALSE(std::filesystem::exists(m_file));
    std::filesystem::remove(m_file + ".bad");
    plat::PrefsReload();
    EXPECT_FALSE(plat::PrefsWasDamaged());
}

TEST_F(PrefsTest, RefusesBadKeysAndValues)
{
    EXPECT_FALSE(plat::PrefsSet(nullptr, "x"));
    EXPECT_FALSE(plat::PrefsSet("", "x"));
    EXPECT_FALSE(plat::PrefsSet("k", nullptr));
    EXPECT_FALSE(plat::PrefsSet(std::string(PLAT_PREFS_MAX_KEY + 1, 'k').c_str(), "x"));
    EXPECT_TRUE(plat::PrefsSet(std::string(PLAT_PREFS_MAX_KEY, 'k').c_str(), "x"));
}

TEST_F(PrefsTest, SyncFailureKeepsChangesPending)
{
    // A file where the folder should be makes the write fail.
    std::string blocker = m_dir + "/blocked";
    {
        std::ofstream(blocker) << "x";
    }
    plat::PrefsSetFilePath((blocker + "/prefs").c_str());
    ASSERT_TRUE(plat::PrefsSet("A:B", "1"));
    EXPECT_FALSE(plat::PrefsSync());
    EXPECT_FALSE(plat::PrefsSync()); // still pending, still failing
    std::string v;
    EXPECT_TRUE(plat::PrefsGet("A:B", &v));
}

TEST_F(PrefsTest, DefaultFileLivesUnderXdgConfigHome)
{
    plat::PrefsSetFilePath(nullptr);
    std::string old = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    plat::PrefsReload();
    EXPECT_EQ(plat::PrefsFilePath(), m_dir + "/TOVARRA5/" PLAT_PREFS_FILE_NAME);
    ASSERT_TRUE(plat::PrefsSet("Display:FullScreen", "1"));
    ASSERT_TRUE(plat::PrefsSync());
    EXPECT_NE(
        tvtest::ReadText(m_dir + "/TOVARRA5/" PLAT_PREFS_FILE_NAME).find("Display:FullScreen=1\n"),
        std::string::npos);
    if (old.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    plat::PrefsReload();
}

TEST(PrefsFormat, ParseTable)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* value; // null: key absent
    };
    const Case cases[] = {
        {"a:b=1\n", "a:b", "1"},
        {"a:b=1\r\n", "a:b", "1"},           // CRLF line
        {"a:b=x=y", "a:b", "x=y"},           // first '=' splits, no final newline
        {"# a:b=1\n", "a:b", nullptr},       // comment
        {"=1\n", "", nullptr},               // empty key
        {"noequals\n", "noequals", nullptr}, // no '='
        {"k\\x3Dq=v", "k=q", "v"},           // escaped '=' in a key
        {"k=a\\nb", "k", "a\\nb"},           // unknown escape kept as it stands
        {"k=a\\x0Ab", "k", "a\nb"},
        {"k=a\\x00b", "k", nullptr}, // NUL refused
        {"k=\\x4", "k", "\\x4"},     // short escape kept
        {"k=1\nk=2\n", "k", "2"},    // last one wins
    };
    for (const Case& c : cases)
    {
        std::map<std::string, std::string> m;
        EXPECT_TRUE(plat::PrefsParse(c.text, strlen(c.text), &m)) << c.text;
        auto it = m.find(c.key);
        if (!c.value)
            EXPECT_TRUE(it == m.end()) << c.text;
        else if (it == m.end())
            ADD_FAILURE() << c.text;
        else
            EXPECT_EQ(it->second, c.value) << c.text;
    }
}

TEST(PrefsFormat, RoundTripsEveryByte)
{
    std::map<std::string, std::string> in;
    std::string all;
    for (int c = 1; c < 256; c++)
        all += static_cast<char>(c);
    in[all] = all;
    in["#lead"] = "=";
    std::map<std::string, std::string> out;
    std::string text = plat::PrefsFormat(in);
    ASSERT_TRUE(plat::PrefsParse(text.data(), text.size(), &out));
    EXPECT_EQ(out, in);
}
