#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatPrefs.h"

// prefs set SECTION KEY VALUE: stores a profile string (as the game does).
// prefs get SECTION KEY: prints it; exit 1 when absent.
// prefs path: prints the preferences file.
static int RunPrefs(int argc, char** argv)
{
    if (argc == 2 && !std::strcmp(argv[1], "path"))
    {
        std::printf("%s\n", plat::PrefsFilePath().c_str());
        return 0;
    }
    if (argc == 5 && !std::strcmp(argv[1], "set"))
    {
        if (!WritePrivateProfileString(argv[2], argv[3], argv[4], nullptr))
        {
            std::fprintf(stderr,
                         "tvtool prefs: cannot store \"%s:%s\" (the joined key must be at most %d "
                         "characters)\n",
                         argv[2], argv[3], PROFILE_KEY_SIZE - 1);
            return 1;
        }
        return 0;
    }
    if (argc == 4 && !std::strcmp(argv[1], "get"))
    {
        char key[PROFILE_KEY_SIZE];
        int n = std::snprintf(key, sizeof(key), "%s:%s", argv[2], argv[3]);
        std::string value;
        if (n < 0 || n >= PROFILE_KEY_SIZE)
        {
            std::fprintf(stderr, "tvtool prefs: key \"%s:%s\" is longer than %d characters\n",
                         argv[2], argv[3], PROFILE_KEY_SIZE - 1);
            return 1;
        }
        if (!plat::PrefsGet(key, &value))
        {
            std::fprintf(stderr, "tvtool prefs: no value for \"%s\"\n", key);
            return 1;
        }
        std::printf("%s\n", value.c_str());
        return 0;
    }
    return tvtool::Usage("prefs");
}

TV_COMMAND(prefs, "prefs set SECTION KEY VALUE | prefs get SECTION KEY | prefs path", RunPrefs);
