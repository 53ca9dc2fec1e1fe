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
// The store as its last read or write left it, and the caller's merge.
std::map<std::string, std::string> s_base;
PrefsMergeProc s_mergeProc = nullptr;
void (*s_mergeDone)() = nullptr;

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

// Why the last write failed: the step, the file and the system's error.
std::string s_writeError;
int s_writeErrno = 0;
// Why the copy of the last write, whose file was written, was not; the next
// sync writes both again while it is pending.
std::string s_copyError;
bool s_copyPending = false;

bool WriteFailed(const char* step, const std::string& file, int err)
{
    s_writeErrno = err;
    s_writeError = std::string("cannot ") + step + " " + file;
    if (err == EWOULDBLOCK)
        s_writeError += ": another process holds its lock";
    else if (err)
        s_writeError += std::string(": ") + std::strerror(err);
    return false;
}

// The steps of an atomic write that can fail after the temporary file is
// made: their words, and the file a failure names.
enum class WriteStep
{
    None,
    Mode,
    Write,
    Sync,
    Close,
    Rename,
};

const char* WriteStepWords(WriteStep step)
{
    switch (step)
    {
    case WriteStep::Mode: return "set the mode of";
    case WriteStep::Write: return "write";
    case WriteStep::Sync: return "sync";
    case WriteStep::Close: return "close";
    case WriteStep::Rename: return "rename the new file over";
    case WriteStep::None: break;
    }
    return "";
}

// Temporary file in the same folder, fsync, rename over the file, fsync of
// the folder: a crash leaves either the old file or the new one. With
// keepOld, the file replaced stays as keepOld (a second name of the same
// file, put in place before the rename; on another file system, oldData
// written there). A failure says why (WriteFailed): a failed rename names
// the file, any other step the temporary file.
bool WriteFileAtomic(const std::string& path, const std::string& data,
                     const std::string& keepOld = std::string(), bool sync = true,
                     const std::string* oldData = nullptr)
{
    std::string dir = FolderOf(path);
    if (!MakeDirs(dir))
        return WriteFailed("create the folder", dir, errno == EEXIST ? ENOTDIR : errno);
    std::string temp = path + ".tmp." + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return WriteFailed("create", temp, errno);
    WriteStep step = WriteStep::None;
    int err = 0;
    if (fchmod(fd, 0600) != 0)
        step = WriteStep::Mode, err = errno;
    else if (!WriteAll(fd, data))
        step = WriteStep::Write, err = errno ? errno : EIO;
    else if (sync && fsync(fd) != 0)
        step = WriteStep::Sync, err = errno;
    if (close(fd) != 0 && step == WriteStep::None)
        step = WriteStep::Close, err = errno;
    if (step == WriteStep::None && !keepOld.empty())
    {
        std::string link2 = temp + ".last";
        unlink(link2.c_str());
        if (link(path.c_str(), link2.c_str()) != 0 || rename(link2.c_str(), keepOld.c_str()) != 0)
        {
            unlink(link2.c_str());
            if (oldData && !WriteFileAtomic(keepOld, *oldData))
                std::fprintf(stderr, "%s: the replaced settings are not kept: %s\n",
                             PLAT_APP_FOLDER, s_writeError.c_str());
        }
    }
    if (step == WriteStep::None && rename(temp.c_str(), path.c_str()) != 0)
        step = WriteStep::Rename, err = errno;
    if (step != WriteStep::None)
    {
        unlink(temp.c_str());
        return WriteFailed(WriteStepWords(step), step == WriteStep::Rename ? path : temp, err);
    }
    if (sync)
        SyncFolder(dir);
    return true;
}

// The settings file itself: through a symbolic link to what it names when
// that is a regular file, so that writing replaces the link's target, not the
// link; else the path as given (a link to anything else is unreadable).
std::string ResolvedPath(const std::string& path)
{
    std::string cur = path;
    for (int hops = 0; hops < 16; hops++)
    {
        struct stat st;
        if (lstat(cur.c_str(), &st) != 0)
            return path;
        if (!S_ISLNK(st.st_mode))
            return S_ISREG(st.st_mode) ? cur : path;
        char target[4096];
        ssize_t n = readlink(cur.c_str(), target, sizeof(target) - 1);
        if (n <= 0)
            return path;
        target[n] = 0;
        cur = target[0] == '/' ? std::string(target) : FolderOf(cur) + "/" + target;
    }
    return path;
}

// Whether anything, a dangling link too, is at path.
bool Present(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Why the file at path (which cannot be read) cannot be read.
std::string UnreadableWhy(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    std::string link;
    if (S_ISLNK(st.st_mode))
    {
        if (stat(path.c_str(), &st) != 0)
            return errno == ELOOP    ? "it is a link that loops"
                   : errno == ENOENT ? "it is a link to nothing"
                                     : std::string("it is a link: ") + std::strerror(errno);
        link = "a link to ";
    }
    const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a named pipe"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                       : !S_ISREG(st.st_mode)                       ? "no regular file"
                                                                    : nullptr;
    if (kind)
        return "it is " + link + kind;
    if (static_cast<unsigned long long>(st.st_size) > PLAT_PREFS_MAX_FILE)
        return "it is larger than " + std::to_string(PLAT_PREFS_MAX_FILE >> 20) + " MB";
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    return "it cannot be read";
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

enum class Form
{
    Current, // whole, checked by its end line
    Earlier, // the earlier form, every line read
    Damaged,
};

// The write number on the line after the header; 0 when there is none.
unsigned long long WriteNumber(const std::string& data)
{
    size_t at = std::strlen(PLAT_PREFS_HEADER);
    size_t len = std::strlen(PLAT_PREFS_WRITE_LINE);
    if (data.compare(at, len, PLAT_PREFS_WRITE_LINE) != 0)
        return 0;
    unsigned long long n = 0;
    for (size_t i = at + len; i < data.size() && data[i] >= '0' && data[i] <= '9'; i++)
    {
        if (n > (~0ull - 9) / 10)
            return 0;
        n = n * 10 + static_cast<unsigned>(data[i] - '0');
    }
    return n;
}

// Reads a file's text as settings. The current form begins with its header
// and ends in its end line; the earlier form begins with its own first line
// and has no end line. Anything else is damaged: an empty file, a cut one, one
// whose header or any other byte changed. A damaged file gives what could be
// read: the whole lines before a cut, else every line that reads.
Form ReadForm(const std::string& data, std::map<std::string, std::string>* out,
              unsigned long long* number)
{
    size_t skipped = 0;
    *number = 0;
    if (StartsWith(data, PLAT_PREFS_HEADER))
    {
        size_t nl = data.size() >= 2 ? data.rfind('\n', data.size() - 2) : std::string::npos;
        size_t endAt = nl == std::string::npos ? 0 : nl + 1;
        if (!data.empty() && data.back() == '\n' && endAt > 0 &&
            data.compare(endAt, std::string::npos, EndLine(data.data(), endAt)) == 0)
        {
            if (!PrefsParse(data.data(), endAt, out, &skipped) || skipped)
                return Form::Damaged;
            *number = WriteNumber(data);
            return Form::Current;
        }
        // Cut or altered: the whole lines only.
        size_t whole = data.rfind('\n');
        PrefsParse(data.data(), whole == std::string::npos ? 0 : whole + 1, out, &skipped);
        return Form::Damaged;
    }
    bool read = PrefsParse(data.data(), data.size(), out, &skipped) && skipped == 0;
    bool endLine =
        StartsWith(data, PLAT_PREFS_END) || data.find("\n" PLAT_PREFS_END) != std::string::npos;
    return read && StartsWith(data, PLAT_PREFS_OLD_HEADER) && !endLine ? Form::Earlier
                                                                       : Form::Damaged;
}

struct Kept
{
    std::map<std::string, std::string> values;
    unsigned long long number = 0;
    std::string file;
};

// The newest whole file among the copy of the latest write and the last good
// file (by write number; the copy on a tie).
bool ReadBestKept(const std::string& path, Kept* best)
{
    bool found = false;
    for (const char* suffix : {PLAT_PREFS_COPY_SUFFIX, PLAT_PREFS_LAST_SUFFIX})
    {
        Kept k;
        k.file = path + suffix;
        std::string data;
        if (!ReadFile(k.file, &data) || ReadForm(data, &k.values, &k.number) == Form::Damaged)
            continue;
        if (!found || k.number > best->number)
            *best = std::move(k);
        found = true;
    }
    return found;
}

// Where a kept file's settings came from, for the notes.
std::string TakenFrom(const Kept& kept)
{
    std::string from = "the settings of " + kept.file;
    if (kept.number)
        from += " (write " + std::to_string(kept.number) + ")";
    return from + " are used";
}

std::string Noted(const std::string& note)
{
    std::fprintf(stderr, "%s: %s\n", PLAT_APP_FOLDER, note.c_str());
    return note;
}

// Keeps a damaged file beside the store (path: the settings file as given,
// in the store's folder) as ".bad", the earlier ones as ".bad.1" to ".bad.3"
// (the oldest dropped): a copy when part of it was read, else the file itself
// moved (a link moved as a link, what it names untouched; why: why it could
// not be read). Returns the message, also on the error stream.
std::string KeepDamagedLocked(const std::string& path, const std::string* data,
                              const Kept* restored, const std::string& why = std::string())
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
        std::string("the settings file ") + path +
        (data ? " is damaged" : " cannot be read (" + why + ")") + "; " +
        (restored ? TakenFrom(*restored)
         : data   ? std::string("what could be read is used")
                  : std::string("no settings are used")) +
        "; " +
        (kept ? "the " + std::string(data ? "damaged" : "unreadable") + " file is kept as " + bad
              : "no copy could be kept");
    return Noted(note);
}

void ReadStoreLocked()
{
    s_loaded = true;
    s_dirty = false;
    s_damaged = false;
    s_note.clear();
    s_keptBad.clear();
    s_changed.clear();
    s_values.clear();
    std::string given = PathLocked();
    std::string path = ResolvedPath(given);
    if (!s_swept)
    {
        // Temporary files of writes cut short: every writer holds the lock
        // while its own exist.
        FolderLock lock(FolderOf(given));
        s_swept = lock.Held();
        if (lock.Held())
        {
            RemoveStaleTemps(FolderOf(path), TempPrefix(path), "", 0);
            RemoveStaleTemps(FolderOf(given), TempPrefix(given + PLAT_PREFS_COPY_SUFFIX), "", 0);
        }
    }
    std::string data;
    unsigned long long number = 0;
    bool read = ReadFile(path, &data);
    if (read && ReadForm(data, &s_values, &number) != Form::Damaged)
        return;
    Kept best;
    bool restored = ReadBestKept(given, &best);
    if (!read && !Present(given))
    {
        if (!restored)
            return; // no settings yet
        // Gone (moved aside as unreadable by an earlier run that then wrote
        // nothing): the kept copy of the latest write goes on.
        s_damaged = true;
        s_values.swap(best.values);
        s_note = Noted("the settings file " + given + " is missing; " + TakenFrom(best));
        return;
    }
    s_damaged = true;
    if (restored)
        s_values.swap(best.values);
    s_note = KeepDamagedLocked(given, read ? &data : nullptr, restored ? &best : nullptr,
                               read ? std::string() : UnreadableWhy(given));
    if (read)
        s_keptBad = data;
}

void LoadLocked()
{
    if (s_loaded)
        return;
    ReadStoreLocked();
    s_base = s_values;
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

std::string PrefsFormat(const std::map<std::string, std::string>& values,
                        unsigned long long writeNumber)
{
    std::string out = PLAT_PREFS_HEADER;
    if (writeNumber)
        out += PLAT_PREFS_WRITE_LINE + std::to_string(writeNumber) + "\n";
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

namespace
{

bool SyncLocked()
{
    LoadLocked();
    if (!s_dirty && !s_copyPending)
        return true;
    std::string given = PathLocked();
    std::string path = ResolvedPath(given);
    std::string dir = FolderOf(given);
    if (!MakeDirs(dir))
        return WriteFailed("create the folder", dir, errno == EEXIST ? ENOTDIR : errno);
    // Under the folder's lock the file is read again and only this process's
    // changes are applied to it, so another writer's changes stay.
    FolderLock lock(dir);
    if (!lock.Held())
        return WriteFailed("lock the folder", dir, errno);
    std::map<std::string, std::string> merged;
    std::string data;
    unsigned long long number = 0;
    bool read = ReadFile(path, &data);
    bool good = read && ReadForm(data, &merged, &number) != Form::Damaged;
    if (!good)
    {
        // Damaged or unreadable since it was read, or gone: the newest kept
        // file goes on from where the latest complete write left off.
        Kept best;
        bool restored = ReadBestKept(given, &best);
        number = restored ? best.number : 0;
        if (read && data != s_keptBad)
        {
            s_keptBad = data;
            s_note = KeepDamagedLocked(given, &data, restored ? &best : nullptr);
        }
        else if (!read && Present(given))
        {
            s_note =
                KeepDamagedLocked(given, nullptr, restored ? &best : nullptr, UnreadableWhy(given));
            path = given;
        }
        if (restored)
            merged.swap(best.values);
        else
            merged = s_values;
    }
    std::map<std::string, std::string> file;
    if (s_mergeProc)
        file = merged;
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
    if (s_mergeProc)
        s_mergeProc(s_base, s_values, file, &merged);
    std::string text = PrefsFormat(merged, number + 1);
    if (!WriteFileAtomic(path, text, good ? given + PLAT_PREFS_LAST_SUFFIX : std::string(), true,
                         &data))
        return false;
    // The file holds the store: only its copy may still fail.
    s_values.swap(merged);
    s_base = s_values;
    s_changed.clear();
    s_writes++;
    s_dirty = false;
    s_copyPending = !WriteFileAtomic(given + PLAT_PREFS_COPY_SUFFIX, text);
    s_copyError = s_copyPending ? s_writeError : std::string();
    s_writeError.clear();
    s_writeErrno = 0;
    return true;
}

} // namespace

bool PrefsSync()
{
    void (*done)() = nullptr;
    bool ok;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        size_t writes = s_writes;
        ok = SyncLocked();
        if (s_writes != writes)
            done = s_mergeDone;
    }
    if (done)
        done();
    return ok;
}

void PrefsSetMerge(PrefsMergeProc proc, void (*done)())
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_mergeProc = proc;
    s_mergeDone = done;
}

std::string PrefsWriteError()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_writeError;
}

std::string PrefsCopyError()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_copyError;
}

int PrefsWriteErrno()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_writeErrno;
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
    s_copyPending = false;
    s_copyError.clear();
    s_swept = false;
    s_values.clear();
    s_base.clear();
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
    s_base.clear();
    s_changed.clear();
}

std::string PrefsDamageNote()
{
    std::lock_guard<std::mutex> guard(s_lock);
    LoadLocked();
    return s_note;
}

} // namespace plat
