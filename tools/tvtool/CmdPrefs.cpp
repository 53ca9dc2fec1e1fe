// tvtool prefs: the profile strings the game stores, set and read across runs.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatPrefs.h"

namespace
{

// Joins section and key into one name, sets it and syncs before returning, so that a later run can
// read the value. Each step that fails ends the command with its own message.
int RunSet(tvtool::Args& a)
{
    if (!a.Parse(3, 3))
        return tvtool::kExitUsage;
    if (!a[0][0] || !a[1][0])
        return a.UsageError("the section and the key must not be empty");
    char key[PROFILE_KEY_SIZE];
    // snprintf returns the length the whole text needs, so a result equal to the buffer size
    // already means a cut key, as the terminator takes one place. Such a key is refused, since
    // storing it shortened could hit another setting.
    int n = std::snprintf(key, sizeof(key), "%s:%s", a[0], a[1]);
    if (n < 0 || n >= PROFILE_KEY_SIZE)
        return a.Fail("cannot store \"%s:%s\": the joined key must be at most %d characters", a[0],
                      a[1], PROFILE_KEY_SIZE - 1);
    if (!plat::PrefsSet(key, a[2]))
        return a.Fail("cannot store \"%s\": the value is longer than %d bytes", key,
                      PLAT_PREFS_MAX_VALUE);
    if (!plat::PrefsSync())
        return a.Fail("cannot store \"%s\": %s", key, plat::PrefsWriteError().c_str());
    // The settings file itself is written by now, so a failed copy is only a warning on stderr and
    // the exit status stays good.
    std::string copy = plat::PrefsCopyError();
    if (!copy.empty())
        std::fprintf(stderr, "stored \"%s\" in %s, but not its copy: %s\n", key,
                     plat::PrefsFilePath().c_str(), copy.c_str());
    return tvtool::kExitOk;
}

int RunGet(tvtool::Args& a)
{
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    char key[PROFILE_KEY_SIZE];
    // Must join the parts with the same colon as the set command, or stored values would not be
    // found.
    int n = std::snprintf(key, sizeof(key), "%s:%s", a[0], a[1]);
    if (n < 0 || n >= PROFILE_KEY_SIZE)
        return a.Fail("key \"%s:%s\" is longer than %d characters", a[0], a[1],
                      PROFILE_KEY_SIZE - 1);
    std::string value;
    // Presence is told by the return value and not by the text, so a value that is there but empty
    // prints a blank line and succeeds.
    if (!plat::PrefsGet(key, &value))
        return a.Fail("no value for \"%s\"", key);
    std::printf("%s\n", value.c_str());
    return tvtool::kExitOk;
}

int RunPath(tvtool::Args& a)
{
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    std::printf("%s\n", plat::PrefsFilePath().c_str());
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("prefs set", "SECTION KEY VALUE", "store a setting as the game does", RunSet);
TV_COMMAND("prefs get", "SECTION KEY", "print a setting (exit 1 when absent)", RunGet);
TV_COMMAND("prefs path", "", "print the settings file's path", RunPath);
