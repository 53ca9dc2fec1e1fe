/*
 * Checks how the per-user directories are derived from the XDG variables and HOME, and how
 * directory trees are created. The first test changes the environment through scoped guards that
 * put the old values back, so the order of scopes matters. The second works in a fresh temporary
 * directory and removes it at the end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/PlatDirs.h"

namespace
{

// Sets an environment variable for the scope of a test.
class EnvGuard
{
public:
    EnvGuard(const char* name, const char* value) : m_name(name)
    {
        // Copied before the change below, since setenv and unsetenv may invalidate the pointer
        // getenv returned. m_had tells an unset variable from an empty one, so the destructor can
        // restore either.
        const char* old = getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had;
};

} // namespace

TEST(PlatDirs, XdgVariablesAndDefaults)
{
    EnvGuard home("HOME", "/home/tester");
    {
        EnvGuard c("XDG_CONFIG_HOME", "/x/conf/");
        EnvGuard d("XDG_DATA_HOME", "/x/data");
        EnvGuard s("XDG_STATE_HOME", "relative/state"); // not absolute: ignored
        // The trailing slash of the variable is dropped here, while the App directories always end
        // in one.
        EXPECT_EQ(plat::XdgConfigHome(), "/x/conf");
        EXPECT_EQ(plat::AppConfigDir(), "/x/conf/TOVARRA5/");
        EXPECT_EQ(plat::AppDataDir(), "/x/data/TOVARRA5/");
        EXPECT_EQ(plat::AppStateDir(), "/home/tester/.local/state/TOVARRA5/");
    }
    EnvGuard c("XDG_CONFIG_HOME", nullptr);
    // An empty variable counts as unset and falls back to the path under HOME.
    EnvGuard d("XDG_DATA_HOME", "");
    EnvGuard k("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(plat::AppConfigDir(), "/home/tester/.config/TOVARRA5/");
    EXPECT_EQ(plat::AppDataDir(), "/home/tester/.local/share/TOVARRA5/");
    EXPECT_EQ(plat::AppCacheDir(), "/home/tester/.cache/TOVARRA5/");
}

TEST(PlatDirs, MakeDirsCreatesParentsPrivately)
{
    char tmpl[] = "/tmp/tvdirsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string deep = std::string(tmpl) + "/a/b/c/";
    EXPECT_TRUE(plat::MakeDirs(deep));
    EXPECT_TRUE(plat::DirExists(deep));
    EXPECT_TRUE(plat::MakeDirs(deep)); // already there
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    // Group and others must have no permission bits at all.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_FALSE(plat::MakeDirs(""));
    EXPECT_FALSE(plat::FileExists(deep));
    // Passing an error code keeps a failed cleanup from throwing.
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}
