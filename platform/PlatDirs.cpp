/*
 * Works out where the application's configuration, data, state and cache folders lie, and creates
 * folders on demand. An XDG variable or a default under the home folder gives the base, to which
 * the application's folder name is added. The path functions only build text from the current
 * environment; creating the folder is left to MakeDirs.
 */
#include "platform/PlatDirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat
{

namespace
{

// Each candidate must be absolute, so the result is too, whatever HOME holds.
std::string Home()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    struct passwd* pw = getpwuid(getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "/tmp";
}

std::string StripSlash(std::string s)
{
    // The size test keeps the root folder "/" from becoming empty.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// The XDG rule: a relative or empty value is ignored.
std::string Base(const char* v, const char* fallback)
{
    if (v && v[0] == '/')
        return StripSlash(v);
    return Home() + "/" + fallback;
}

std::string AppFolder(const std::string& base)
{
    return base + "/" PLAT_APP_FOLDER "/";
}

} // namespace

std::string XdgConfigHome()
{
    return Base(std::getenv("XDG_CONFIG_HOME"), ".config");
}
std::string XdgDataHome()
{
    return Base(std::getenv("XDG_DATA_HOME"), ".local/share");
}
std::string XdgStateHome()
{
    return Base(std::getenv("XDG_STATE_HOME"), ".local/state");
}
std::string XdgCacheHome()
{
    return Base(std::getenv("XDG_CACHE_HOME"), ".cache");
}

std::string AppConfigDir()
{
    return AppFolder(XdgConfigHome());
}
std::string AppDataDir()
{
    return AppFolder(XdgDataHome());
}
std::string AppStateDir()
{
    return AppFolder(XdgStateHome());
}
std::string AppCacheDir()
{
    return AppFolder(XdgCacheHome());
}

bool DirExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeDirs(const std::string& path)
{
    if (path.empty())
        return false;
    std::string p = StripSlash(path);
    if (DirExists(p))
        return true;
    // Creates each prefix that ends before a slash or at the end: "/a/b" makes "/a" at i = 2 and
    // "/a/b" at i = 4. Starting at 1 skips the empty prefix before the leading slash.
    for (size_t i = 1; i <= p.size(); i++)
    {
        if (i < p.size() && p[i] != '/')
            continue;
        std::string part = p.substr(0, i);
        // EEXIST is also what a plain file of that name yields, so the DirExists call at the end
        // decides the result.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return DirExists(p);
}

} // namespace plat
