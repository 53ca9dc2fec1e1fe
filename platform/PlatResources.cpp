/*
 * Finds the resources folder and keeps two in-memory string tables, one keyed by number and one by
 * the text to translate. Setters fill or erase entries and getters copy them out, so callers hold
 * no reference into a table. One mutex guards the folder override and both tables. The folder is
 * worked out again on each request.
 */
#include "platform/PlatResources.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/PlatDirs.h"

namespace plat
{

namespace
{

std::mutex s_lock;
std::string s_resourceDir;
std::map<uint32_t, std::string> s_strings;
std::map<std::string, std::string> s_localized;

std::string WithSlash(std::string s)
{
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

std::string ProgramDir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return std::string();
    // readlink writes no terminator; the size passed to it leaves one byte free for this.
    buf[n] = 0;
    std::string path(buf);
    size_t slash = path.rfind('/');
    // The slash is kept, so /opt/app/run gives /opt/app/ and a folder name can be appended
    // directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::string ResourceDir()
{
    {
        std::lock_guard<std::mutex> guard(s_lock);
        // The first source that is set decides: an override naming a missing folder gives an empty
        // result and the environment is not tried.
        if (!s_resourceDir.empty())
            return DirExists(s_resourceDir) ? s_resourceDir : std::string();
    }
    const char* env = std::getenv("TV_RESOURCE_DIR");
    if (env && env[0])
        return DirExists(env) ? WithSlash(env) : std::string();
    std::string next = ProgramDir() + "Resources/";
    return DirExists(next) ? next : std::string();
}

void SetResourceDir(const char* path)
{
    std::lock_guard<std::mutex> guard(s_lock);
    // Null and empty both clear the override, since WithSlash leaves an empty string empty.
    s_resourceDir = path ? WithSlash(path) : std::string();
}

void SetStringResource(uint32_t id, const char* text)
{
    std::lock_guard<std::mutex> guard(s_lock);
    if (text)
        s_strings[id] = text;
    else
        s_strings.erase(id);
}

bool GetStringResource(uint32_t id, std::string* out)
{
    std::lock_guard<std::mutex> guard(s_lock);
    auto it = s_strings.find(id);
    if (it == s_strings.end())
        return false;
    if (out)
        *out = it->second;
    return true;
}

void SetLocalizedString(const char* key, const char* text)
{
    if (!key)
        return;
    std::lock_guard<std::mutex> guard(s_lock);
    if (text)
        s_localized[key] = text;
    else
        s_localized.erase(key);
}

std::string LocalizeString(const std::string& key)
{
    std::lock_guard<std::mutex> guard(s_lock);
    auto it = s_localized.find(key);
    return it == s_localized.end() ? key : it->second;
}

void ClearStringResources()
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_strings.clear();
    s_localized.clear();
}

} // namespace plat
