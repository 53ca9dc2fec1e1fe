/*
 * Reads the process's surroundings: whether to go without a display, what whole number a
 * variable's text holds and what the account's full name is. The only state kept between calls is
 * the set of complaints EnvInt has printed, which has its own lock.
 */
#include "platform/PlatEnv.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/PlatDirs.h"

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

bool EnvInt(const char* name, const char* value, long lo, long hi, long* out)
{
    if (!value || !value[0])
        return false;
    long n = 0;
    bool ok = true;
    for (const char* p = value; *p && ok; p++)
    {
        // Tests before multiplying, so n cannot overflow: with hi 255, "256" stops at n = 25,
        // because (255 - 6) / 10 is 24. A first digit above a small hi gets through here and is
        // caught by the range test below.
        if (*p < '0' || *p > '9' || n > (hi - (*p - '0')) / 10)
            ok = false;
        else
            n = n * 10 + (*p - '0');
    }
    if (ok && n >= lo && n <= hi)
    {
        if (out)
            *out = n;
        return true;
    }
    static std::mutex s_lock;
    static std::set<std::string> s_said;
    std::lock_guard<std::mutex> guard(s_lock);
    if (s_said.insert(std::string(name ? name : "") + "=" + value).second)
        std::fprintf(stderr, "%s: %s=%s is not a whole number from %ld to %ld; ignored\n",
                     PLAT_APP_FOLDER, name ? name : "?", value, lo, hi);
    return false;
}

bool GetAccountFullName(std::string* out)
{
    if (!out)
        return false;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it knows no limit; the fixed size then serves.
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
