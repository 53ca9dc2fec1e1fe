#include "platform/PlatPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/PlatDirs.h"
#include "platform/PlatFile.h"

namespace plat
{

namespace
{

std::mutex s_lock;
std::map<std::string, std::string> s_values;
bool s_loaded = false;
bool s_dirty = false;
bool s_damaged = false;
size_t s_writes = 0;
std::string s_overridePath;

std::string PathLocked()
{
    if (!s_overridePath.empty())
        return s_overridePath;
    return AppConfigDir() + PLAT_PREFS_FILE_NAME;
}

bool ValidText(const char* s, size_t limit, bool allowEmpty)
{
    if (!s)
        return false;
    size_t n = strnlen(s, limit + 1);
    return n <= limit && (allowEmpty || n > 0);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void Escape(const std::string& in, bool isKey, std::string* out)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : in)
    {
        if (c == '\\')
            *out += "\\\\";
        else if (c < 0x20 || c == 0x7F || (isKey && (c == '=' || c == '#')))
        {
            *out += "\\x";
            *out += kHex[c >> 4];
            *out += kHex[c & 15];
        }
        else
            *out += static_cast<char>(c);
    }
}

// Undoes Escape; a malformed escape is kept as it stands. False when the text
// would hold a NUL, which no C string of the game can carry.
bool Unescape(const char* p, size_t n, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < n; i++)
    {
        char c = p[i];
        if (c == 0)
            return false;
        if (c == '\\' && i + 1 < n && p[i + 1] == '\\')
        {
            *out += '\\';
            i++;
        }
        else if (c == '\\' && i + 3 < n && p[i + 1] == 'x' && HexDigit(p[i + 2]) >= 0 &&
                 HexDigit(p[i + 3]) >= 0)
        {
            char v = static_cast<char>(HexDigit(p[i + 2]) * 16 + HexDigit(p[i + 3]));
            if (v == 0)
                return false;
            *out += v;
            i += 3;
        }
        else
            *out += c;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string* data)
{
    return ReadWholeFile(path.c_str(), data, PLAT_PREFS_MAX_FILE);
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size())
    {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temporary file in the same folder, fsync, rename over the file, fsync of
// the folder: a crash leaves either the old file or the new one.
bool WriteFileAtomic(const std::string& path, const std::string& data)
{
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (slash != std::string::npos && !dir.empty() && !MakeDirs(dir))
        return false;
    std::string temp = path + ".tmp." + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, data) && fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
    {
        unlink(temp.c_str());
        return false;
    }
    int dfd = open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
    {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

// A damaged file is kept beside the store as ".bad" (a copy when part of it
// was read, else the file itself moved) before the store writes over it.
void KeepDamagedLocked(const std::string& path, const std::string* data)
{
    std::string bad = path + ".bad";
    bool kept = data ? WriteFileAtomic(bad, *data) : rename(path.c_str(), bad.c_str()) == 0;
    std::fprintf(stderr, "%s: the settings file %s is damaged; %s\n", PLAT_APP_FOLDER, path.c_str(),
                 kept ? ("a copy is kept as " + bad).c_str() : "no copy could be kept");
}

void LoadLocked()
{
    if (s_loaded)
        return;
    s_loaded = true;
    s_dirty = false;
    s_damaged = false;
    s_values.clear();
    std::string path = PathLocked();
    std::string data;
    size_t skipped = 0;
    if (ReadFile(path, &data))
    {
        if (!PrefsParse(data.data(), data.size(), &s_values, &skipped) || skipped > 0)
        {
            s_damaged = true;
            KeepDamagedLocked(path, &data);
        }
    }
    else if (access(path.c_str(), F_OK) == 0)
    {
        s_damaged = true;
        KeepDamagedLocked(path, nullptr);
    }
}

} // namespace

bool PrefsParse(const char* data, size_t size, std::map<std::string, std::string>* out,
                size_t* skipped)
{
    if (skipped)
        *skipped = 0;
    if (!out || size > PLAT_PREFS_MAX_FILE)
        return false;
    if (!data)
        return size == 0;
    size_t pos = 0;
    std::string key, value;
    while (pos < size)
    {
        const char* line = data + pos;
        const char* nl = static_cast<const char*>(std::memchr(line, '\n', size - pos));
        size_t len = nl ? static_cast<size_t>(nl - line) : size - pos;
        pos += len + (nl ? 1 : 0);
        if (len > 0 && line[len - 1] == '\r')
            len--;
        if (len == 0 || line[0] == '#')
            continue;
        const char* eq = static_cast<const char*>(std::memchr(line, '=', len));
        size_t klen = eq ? static_cast<size_t>(eq - line) : 0;
        if (!eq || eq == line || !Unescape(line, klen, &key) ||
            !Unescape(eq + 1, len - klen - 1, &value) || key.empty() ||
            key.size() > PLAT_PREFS_MAX_KEY || value.size() > PLAT_PREFS_MAX_VALUE)
        {
            if (skipped)
                ++*skipped;
            continue;
        }
        (*out)[key] = value;
    }
    return true;
}

std::string PrefsFormat(const std::map<std::string, std::string>& values)
{
    std::string out = "# " PLAT_APP_FOLDER " preferences\n";
    for (const auto& kv : values)
    {
        Escape(kv.first, true, &out);
        out += '=';
        Escape(kv.second, false, &out);
        out += '\n';
    }
    return out;
}

bool PrefsGet(const char* key, std::string* out)
{
    if (!key)
        return false;
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    auto it = s_values.find(key);
    if (it == s_values.end())
        return false;
    if (out)
        *out = it->second;
    return true;
}

bool PrefsSet(const char* key, const char* value)
{
    if (!ValidText(key, PLAT_PREFS_MAX_KEY, false) || !ValidText(value, PLAT_PREFS_MAX_VALUE, true))
        return false;
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    auto it = s_values.find(key);
    if (it == s_values.end())
        s_values.emplace(key, value);
    else if (it->second != value)
        it->second = value;
    else
        return true;
    s_dirty = true;
    return true;
}

bool PrefsRemove(const char* key)
{
    if (!key)
        return false;
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    if (s_values.erase(key) == 0)
        return false;
    s_dirty = true;
    return true;
}

bool PrefsSync()
{
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    if (!s_dirty)
        return true;
    if (!WriteFileAtomic(PathLocked(), PrefsFormat(s_values)))
        return false;
    s_writes++;
    s_dirty = false;
    return true;
}

size_t PrefsCount()
{
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    return s_values.size();
}

size_t PrefsWriteCount()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_writes;
}

std::string PrefsFilePath()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return PathLocked();
}

void PrefsSetFilePath(const char* path)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_overridePath = path ? path : "";
    s_loaded = false;
    s_dirty = false;
    s_values.clear();
}

bool PrefsWasDamaged()
{
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    return s_damaged;
}

void PrefsReload()
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_loaded = false;
    s_dirty = false;
    s_values.clear();
}

} // namespace plat
