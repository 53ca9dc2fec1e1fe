/*
 * Reads, writes, locks and opens files for the platform layer on top of POSIX descriptors. The
 * reading functions share one template that sizes the buffer from fstat and accepts regular files
 * alone. WriteFileReplace builds the new content in a temporary neighbour, syncs it and renames it
 * over the target; RemoveStaleTemps deletes such neighbours when an interrupted run left them
 * behind. FolderLock holds a flock for the life of the object and polls while it waits, with one
 * quit deadline shared by all locks of the process. Failures come back as false, null, zero or a
 * descriptor of -1.
 */
#include "platform/PlatFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/PlatDirs.h"
#include "platform/PlatEvents.h"

namespace plat
{

namespace
{

// With cut, a file above maxBytes gives its first maxBytes; else it fails.
template <class Buffer>
bool ReadInto(const char* path, Buffer* out, size_t maxBytes, bool cut)
{
    if (!path || !out)
        return false;
    // Non-blocking, so that a named pipe or a device does not hang the open.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    // These checks come before the buffer is touched, so a directory, a pipe or a file over the
    // limit leaves out as it was. A read that fails later empties it instead.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (!cut && static_cast<size_t>(st.st_size) > maxBytes))
    {
        close(fd);
        return false;
    }
    size_t size = static_cast<size_t>(st.st_size);
    // The size is fixed here, and bytes appended to the file afterwards are not read. With cut, a
    // 10000-byte file and a limit of 4096 give 4096 bytes; without cut the size is already within
    // the limit.
    out->resize(size < maxBytes ? size : maxBytes);
    size_t done = 0;
    bool ok = true;
    while (done < out->size())
    {
        ssize_t n = read(fd, &(*out)[done], out->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 && cut)
        {
            // The file shrank meanwhile: what there was.
            out->resize(done);
            break;
        }
        // Without cut, an early end of file also lands here: a file that shrank counts as a
        // failure, since the buffer would otherwise end in zero bytes that were never in the file.
        if (n <= 0)
        {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
    if (!ok)
        out->clear();
    return ok;
}

} // namespace

bool ReadWholeFile(const char* path, std::vector<unsigned char>* out, size_t maxBytes)
{
    return ReadInto(path, out, maxBytes, false);
}

bool ReadWholeFile(const char* path, std::string* out, size_t maxBytes)
{
    return ReadInto(path, out, maxBytes, false);
}

bool ReadFileHead(const char* path, std::vector<unsigned char>* out, size_t maxBytes)
{
    return ReadInto(path, out, maxBytes, true);
}

bool WriteWholeFile(const char* path, const void* data, size_t bytes)
{
    if (!path || (!data && bytes))
        return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, bytes, f) == bytes;
    // fclose comes first in the expression so that it runs even after a failed fwrite. It also
    // flushes the buffered rest, so a full disk may show up only here.
    return std::fclose(f) == 0 && ok;
}

namespace
{

// Asks the optional hook whether a step may go ahead. A hook that returns false makes the step
// fail with EIO, as if the system call had failed; with no hook the step goes ahead.
bool Step(WriteStepHook hook, void* context, WriteStep step)
{
    if (!hook || hook(step, context))
        return true;
    errno = EIO;
    return false;
}

bool WriteAll(int fd, const unsigned char* p, size_t bytes, WriteStepHook hook, void* context)
{
    if (!Step(hook, context, WriteStep::Write))
    {
        // A short write: the first half lands, then the disk is full.
        ssize_t n = write(fd, p, bytes / 2);
        (void)n;
        errno = ENOSPC;
        return false;
    }
    while (bytes > 0)
    {
        // write may take fewer bytes than asked, so the loop moves on by what was accepted and
        // repeats a call that a signal interrupted.
        ssize_t n = write(fd, p, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

// Syncs the directory that holds path, because a rename is a change to the directory and syncing
// the file alone does not make it durable. "a/b" syncs "a", "/b" syncs "/" and "b" syncs the
// current directory.
bool SyncFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

} // namespace

bool WriteFileReplace(const char* path, const void* data, size_t bytes, unsigned mode,
                      WriteStepHook hook, void* context)
{
    if (!path || !path[0] || (!data && bytes))
        return false;
    // The temporary lies in the target's own folder because rename cannot cross file systems.
    // mkostemp overwrites the six X characters in place, so temp then holds the real name.
    std::string temp = std::string(path) + ".XXXXXX";
    if (!Step(hook, context, WriteStep::Create))
        return false;
    int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file with mode 0600, hence the explicit fchmod, which the umask does
    // not affect. The fsync must precede the rename, or a crash could leave the new name on
    // incomplete data.
    bool ok = fchmod(fd, mode & 0777) == 0 &&
              WriteAll(fd, static_cast<const unsigned char*>(data), bytes, hook, context) &&
              Step(hook, context, WriteStep::Sync) && fsync(fd) == 0;
    bool closed = Step(hook, context, WriteStep::Close);
    // The close is evaluated first so that the descriptor is released even when an earlier step or
    // the hook failed.
    closed = close(fd) == 0 && closed;
    ok = ok && closed && Step(hook, context, WriteStep::Rename) && rename(temp.c_str(), path) == 0;
    if (!ok)
    {
        // The hook and unlink may both change errno, so the cause of the failure is kept across
        // the cleanup.
        int err = errno;
        Step(hook, context, WriteStep::Remove);
        unlink(temp.c_str());
        errno = err;
        return false;
    }
    // By now the new content is in place: false from here means that its durability is not
    // confirmed, not that the old file is still there.
    return Step(hook, context, WriteStep::SyncFolder) && SyncFolderOf(path);
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

namespace
{

// The process that holds a flock on the file, from /proc/locks; 0 when
// unknown.
long LockHolder(int fd)
{
    struct stat st;
    std::FILE* f = fstat(fd, &st) == 0 ? std::fopen("/proc/locks", "re") : nullptr;
    if (!f)
        return 0;
    long pid = 0;
    char line[256];
    while (!pid && std::fgets(line, sizeof(line), f))
    {
        char kind[16];
        long holder;
        unsigned devMajor, devMinor;
        unsigned long long inode;
        // Fits a line such as "1: FLOCK ADVISORY WRITE 1234 08:01:5678 0 EOF", giving holder 1234,
        // device 8:1 and inode 5678. Starred fields are not counted, hence five. Lines of waiting
        // processes have "->" in place of the kind and do not match.
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%llu", kind, &holder, &devMajor,
                        &devMinor, &inode) == 5 &&
            !std::strcmp(kind, "FLOCK") && devMajor == major(st.st_dev) &&
            devMinor == minor(st.st_dev) && inode == st.st_ino)
            pid = holder;
    }
    std::fclose(f);
    return pid;
}

// Once a quit signal came, every later wait for a lock ends by then.
std::chrono::steady_clock::time_point s_quitDeadline;
// Set by the first blocked wait that notices a signal and not cleared again, so the deadline is
// fixed once and later locks do not extend it.
bool s_quitSeen = false;

} // namespace

FolderLock::FolderLock(const std::string& folder)
{
    m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // Taken at once when free. Else a wait, said on the error stream after a
    // second; a quit signal ends it (errno EWOULDBLOCK), and after one came
    // no wait lasts past two seconds from then.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const unsigned signals = QuitSignalCount();
    bool said = false;
    for (;;)
    {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        int err = errno;
        // Only a lock held elsewhere or an interrupted call is worth another try; other errors end
        // the attempt and leave m_fd at -1.
        if (err != EWOULDBLOCK && err != EINTR)
            break;
        Clock::time_point now = Clock::now();
        if (QuitSignalCount() != 0 && !s_quitSeen)
        {
            s_quitSeen = true;
            s_quitDeadline = now + std::chrono::seconds(2);
        }
        // A count that changed since the start means that a signal came during this wait, which
        // ends at once. A signal from before it leaves the count equal, so the shared deadline
        // decides; once that has passed, a busy lock gets a single try.
        if (QuitSignalCount() != signals || (s_quitSeen && now >= s_quitDeadline))
        {
            if (said)
                std::fprintf(stderr, "%s: no longer waiting for %s\n", PLAT_APP_FOLDER,
                             folder.c_str());
            err = EWOULDBLOCK;
            close(m_fd);
            m_fd = -1;
            errno = err;
            return;
        }
        if (!said && now - start >= std::chrono::seconds(1))
        {
            said = true;
            long pid = LockHolder(m_fd);
            std::string who = pid > 0 ? "process " + std::to_string(pid) : "another process";
            std::fprintf(stderr,
                         "%s: waiting for %s, which %s holds locked (another copy of the game?); "
                         "a quit signal ends the wait\n",
                         PLAT_APP_FOLDER, folder.c_str(), who.c_str());
        }
        usleep(20000);
    }
    close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock()
{
    // Closing the descriptor is what releases the flock; -1 means that the lock was never
    // obtained.
    if (m_fd >= 0)
        close(m_fd);
}

size_t RemoveStaleTemps(const std::string& folder, const std::string& prefix,
                        const std::string& marker, size_t suffixLength)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return 0;
    size_t removed = 0;
    while (struct dirent* e = readdir(d))
    {
        std::string name = e->d_name;
        size_t fixed = prefix.size() + marker.size();
        // The length tests also keep the subtraction below from wrapping around. With prefix
        // "save", marker "." and suffixLength 6, "save.dat.aB3xYz" has 15 characters, so its
        // suffix starts at 9 and the marker is expected at 8.
        if (name.size() <= fixed || (suffixLength && name.size() < fixed + suffixLength) ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // The suffix: the last suffixLength characters, or all after the
        // first marker behind the prefix.
        size_t at = suffixLength ? name.size() - suffixLength
                                 : name.find(marker, prefix.size()) + marker.size();
        // When find saw no marker, npos plus the marker's length wraps to one less than that
        // length, which is below fixed, so the name is skipped.
        if (at < fixed || at >= name.size() ||
            name.compare(at - marker.size(), marker.size(), marker) != 0)
            continue;
        bool ours = true;
        for (size_t i = at; i < name.size() && ours; i++)
        {
            char c = name[i];
            ours = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                   c == '.';
        }
        std::string path = folder + "/" + name;
        // lstat does not follow links, so a symbolic link with a matching name is left alone, as
        // is a directory.
        struct stat st;
        if (ours && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            unlink(path.c_str()) == 0)
            removed++;
    }
    closedir(d);
    return removed;
}

std::FILE* OpenAppendPrivate(const char* path)
{
    if (!path || !path[0])
        return nullptr;
    // Mode 0600 applies only when the file is created here; an existing file keeps its
    // permissions.
    int fd = open(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* f = fdopen(fd, "a+");
    if (!f)
        close(fd);
    return f;
}

bool CanReadFile(const char* path)
{
    if (!path)
        return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return ok;
}

std::FILE* OpenRegularFile(const char* path, const char* mode)
{
    if (!path || !mode || !std::strchr("rwa", mode[0]))
    {
        errno = EINVAL;
        return nullptr;
    }
    bool update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (mode[0] != 'r')
        flags |= O_CREAT;
    if (mode[0] == 'a')
        flags |= O_APPEND;
    // Without waiting, so that a named pipe answers at once; a new file is
    // truncated only once it is known to be a regular one.
    int fd = open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return nullptr;
    // Zeroed so that after a failed fstat the mode does not read as a regular file, and the error
    // below becomes EINVAL.
    struct stat st = {};
    // The non-blocking flag served the open alone and is cleared before the stream is made.
    // Truncation is done by hand for "w" because fdopen, unlike fopen, does not truncate.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (mode[0] == 'w' && ftruncate(fd, 0) != 0))
    {
        int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        close(fd);
        errno = err;
        return nullptr;
    }
    std::FILE* f = fdopen(fd, mode);
    // On success the stream owns the descriptor and fclose closes it; on failure it still belongs
    // to this function.
    if (!f)
        close(fd);
    return f;
}

} // namespace plat
