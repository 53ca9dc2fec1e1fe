#include "platform/PlatEnv.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat
{

bool IsHeadless()
{
    const char* v = std::getenv("TV_HEADLESS");
    return v && v[0] && std::strcmp(v, "0") != 0;
}

bool HasNativeDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && x[0]) || (w && w[0]);
}

bool GetAccountFullName(std::string* out)
{
    if (!out)
        return false;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? (size_t)size : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_gecos)
        return false;
    const char* comma = std::strchr(pw.pw_gecos, ',');
    std::string name(pw.pw_gecos, comma ? (size_t)(comma - pw.pw_gecos) : std::strlen(pw.pw_gecos));
    if (name.empty())
        return false;
    *out = name;
    return true;
}

} // namespace plat
