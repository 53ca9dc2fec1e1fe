#include "platform/PlatPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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
// The keys this process set (true) or removed (false) since its last write.
std::map<std::string, bool> s_changed;
bool s_loaded = false;
bool s_dirty = false;
bool s_damaged = false;
bool s_swept = false;
std::string s_note;
std::string s_keptBad;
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

void SyncFolder(const std::string& dir)
{
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
    {
        fsync(dfd);
        close(dfd);
    }
}

std::string TempPrefix(const std::string& path)
{
    size_t slash = path.rfind('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
}

// Temporary file in the same folder, fsync, rename over the file, fsync of
// the folder: a crash leaves either the old file or the new one. With
// keepOld, the file replaced stays as keepOld (a second name of the same
// file, put in place before the rename).
bool WriteFileAtomic(const std::string& path, const std::string& data,
                     const std::string& keepOld = std::string(), bool sync = true)
{
    std::string dir = FolderOf(path);
    if (!MakeDirs(dir))
        return false;
    std::string temp = path + ".tmp." + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, data) && (!sync || fsync(fd) == 0);
    if (close(fd) != 0)
        ok = false;
    if (ok && !keepOld.empty())
    {
        std::string link2 = temp + ".last";
        unlink(link2.c_str());
        if (link(path.c_str(), link2.c_str()) != 0 || rename(link2.c_str(), keepOld.c_str()) != 0)
            unlink(link2.c_str());
    }
    if (ok && rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
    {
        unlink(temp.c_str());
        return false;
    }
    if (sync)
        SyncFolder(dir);
    return true;
}

// The settings file itself: through a symbolic link to what it names, so
// that writing replaces the link's target, not the link.
std::string ResolvedPath(const std::string& path)
{
    std::string cur = path;
    for (int hops = 0; hops < 16; hops++)
    {
        struct stat st;
        if (lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return cur;
        char target[4096];
        ssize_t n = readlink(cur.c_str(), target, sizeof(target) - 1);
        if (n <= 0)
            return cur;
        target[n] = 0;
        cur = target[0] == '/' ? std::string(target) : FolderOf(cur) + "/" + target;
    }
    return path;
}

// CRC-32 (the zlib polynomial) of the bytes.
uint32_t Crc32(const char* p, size_t n)
{
    static uint32_t s_table[256];
    static bool s_ready = false;
    if (!s_ready)
    {
        for (uint32_t i = 0; i < 256; i++)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            s_table[i] = c;
        }
        s_ready = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++)
        c = s_table[(c ^ static_cast<unsigned char>(p[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EndLine(const char* data, size_t size)
{
    size_t lines = 0;
    for (size_t i = 0; i < size; i++)
        lines += data[i] == '\n';
    char buf[64];
    std::snprintf(buf, sizeof(buf), PLAT_PREFS_END "%zu %08X\n", lines,
                  static_cast<unsigned>(Crc32(data, size)));
    return buf;
}

bool StartsWith(const std::string& s, const char* head)
{
    return s.compare(0, std::strlen(head), head) == 0;
}

// Reads a file's text as settings. Whole: a file of the current form that
// ends in its end line, or a file of the earlier form (or none at all) whose
// every line reads. A file of the current form that does not end whole gives
// the lines before its cut.
bool ParseChecked(const std::string& data, std::map<std::string, std::string>* out, bool strictForm)
{
    size_t skipped = 0;
    if (StartsWith(data, PLAT_PREFS_HEADER))
    {
        size_t nl = data.size() >= 2 ? data.rfind('\n', data.size() - 2) : std::string::npos;
        size_t endAt = nl == std::string::npos ? 0 : nl + 1;
        if (!data.empty() && data.back() == '\n' && endAt > 0 &&
            data.compare(endAt, std::string::npos, EndLine(data.data(), endAt)) == 0)
            return PrefsParse(data.data(), endAt, out, &skipped) && skipped == 0;
        // Cut or altered: the whole lines only.
        size_t whole = data.rfind('\n');
        PrefsParse(data.data(), whole == std::string::npos ? 0 : whole + 1, out, &skipped);
        return false;
    }
    bool ok = PrefsParse(data.data(), data.size(), out, &skipped) && skipped == 0;
    // Beside a last good file, a file of neither form is no file this store
    // wrote.
    if (strictForm && !StartsWith(data, PLAT_PREFS_OLD_HEADER))
        return false;
    return ok;
}

bool ReadLastGood(const std::string& path, std::map<std::string, std::string>* out)
{
    std::string data;
    std::map<std::string, std::string> values;
    if (!ReadFile(path + PLAT_PREFS_LAST_SUFFIX, &data) || !ParseChecked(data, &values, true))
        return false;
    out->swap(values);
    return true;
}

// Keeps a damaged file beside the store as ".bad", the earlier ones as
// ".bad.1" to ".bad.3" (the oldest dropped): a copy when part of it was read,
// else the file itself moved. Returns the message for the error stream.
std::string KeepDamagedLocked(const std::string& path, const std::string* data, bool restored)
{
    std::string bad = path + ".bad";
    for (int i = PLAT_PREFS_MAX_BAD - 1; i >= 1; i--)
    {
        std::string from = i == 1 ? bad : bad + "." + std::to_string(i - 1);
        rename(from.c_str(), (bad + "." + std::to_string(i)).c_str());
    }
    // A copy for the player's eyes: not synced.
    bool kept = data ? WriteFileAtomic(bad, *data, std::string(), false)
                     : rename(path.c_str(), bad.c_str()) == 0;
    std::string note =
        std::string("the settings file ") + path + " is damaged; " +
        (restored ? "the last good settings (" + path + PLAT_PREFS_LAST_SUFFIX + ") are used"
         : data   ? std::string("what could be read is used")
                  : std::string("it cannot be read")) +
        "; " + (kept ? "the damaged file is kept as " + bad : "no copy could be kept");
    std::fprintf(stderr, "%s: %s\n", PLAT_APP_FOLDER, note.c_str());
    return note;
}

void LoadLocked()
{
    if (s_loaded)
        return;
    s_loaded = true;
    s_dirty = false;
    s_damaged = false;
    s_note.clear();
    s_keptBad.clear();
    s_changed.clear();
    s_values.clear();
    std::string path = ResolvedPath(PathLocked());
    if (!s_swept)
    {
        // Temporary files of writes cut short: every writer holds the lock
        // while its own exists.
        s_swept = true;
        std::string dir = FolderOf(path);
        FolderLock lock(dir);
        if (lock.Held())
            RemoveStaleTemps(dir, TempPrefix(path), "", 0);
    }
    std::map<std::string, std::string> last;
    bool hasLast = ReadLastGood(path, &last);
    std::string data;
    if (ReadFile(path, &data))
    {
        if (!ParseChecked(data, &s_values, hasLast))
        {
            s_damaged = true;
            if (hasLast)
                s_values.swap(last);
            s_note = KeepDamagedLocked(path, &data, hasLast);
            s_keptBad = data;
        }
    }
    else if (access(path.c_str(), F_OK) == 0)
    {
        s_damaged = true;
        if (hasLast)
            s_values.swap(last);
        s_note = KeepDamagedLocked(path, nullptr, hasLast);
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
    std::string out = PLAT_PREFS_HEADER;
    for (const auto& kv : values)
    {
        Escape(kv.first, true, &out);
        out += '=';
        Escape(kv.second, false, &out);
        out += '\n';
    }
    out += EndLine(out.data(), out.size());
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
    s_changed[key] = true;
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
    s_changed[key] = false;
    s_dirty = true;
    return true;
}

bool PrefsSync()
{
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    if (!s_dirty)
        return true;
    std::string path = ResolvedPath(PathLocked());
    std::string dir = FolderOf(path);
    if (!MakeDirs(dir))
        return false;
    // Under the folder's lock the file is read again and only this process's
    // changes are applied to it, so another writer's changes stay.
    FolderLock lock(dir);
    if (!lock.Held())
        return false;
    std::map<std::string, std::string> merged;
    std::string data;
    bool good = false;
    if (ReadFile(path, &data))
    {
        good = ParseChecked(data, &merged, FileExists(path + PLAT_PREFS_LAST_SUFFIX));
        if (!good)
        {
            if (data != s_keptBad)
            {
                s_keptBad = data;
                s_note = KeepDamagedLocked(path, &data, false);
            }
            merged = s_values;
        }
    }
    else
        merged = s_values;
    for (const auto& kv : s_changed)
    {
        if (!kv.second)
            merged.erase(kv.first);
        else
        {
            auto it = s_values.find(kv.first);
            if (it != s_values.end())
                merged[kv.first] = it->second;
        }
    }
    if (!WriteFileAtomic(path, PrefsFormat(merged),
                         good ? path + PLAT_PREFS_LAST_SUFFIX : std::string()))
        return false;
    s_values.swap(merged);
    s_changed.clear();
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
    s_swept = false;
    s_values.clear();
    s_changed.clear();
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
    s_changed.clear();
}

std::string PrefsDamageNote()
{
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    return s_note;
}

} // namespace plat
