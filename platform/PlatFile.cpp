#include "platform/PlatFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (!cut && static_cast<size_t>(st.st_size) > maxBytes))
    {
        close(fd);
        return false;
    }
    size_t size = static_cast<size_t>(st.st_size);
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
    return std::fclose(f) == 0 && ok;
}

namespace
{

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
    std::string temp = std::string(path) + ".XXXXXX";
    if (!Step(hook, context, WriteStep::Create))
        return false;
    int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, mode & 0777) == 0 &&
              WriteAll(fd, static_cast<const unsigned char*>(data), bytes, hook, context) &&
              Step(hook, context, WriteStep::Sync) && fsync(fd) == 0;
    bool closed = Step(hook, context, WriteStep::Close);
    closed = close(fd) == 0 && closed;
    ok = ok && closed && Step(hook, context, WriteStep::Rename) && rename(temp.c_str(), path) == 0;
    if (!ok)
    {
        int err = errno;
        Step(hook, context, WriteStep::Remove);
        unlink(temp.c_str());
        errno = err;
        return false;
    }
    return Step(hook, context, WriteStep::SyncFolder) && SyncFolderOf(path);
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

FolderLock::FolderLock(const std::string& folder)
{
    m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    int r;
    while ((r = flock(m_fd, LOCK_EX)) != 0 && errno == EINTR)
    {
    }
    if (r != 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

FolderLock::~FolderLock()
{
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
        if (name.size() <= fixed || (suffixLength && name.size() < fixed + suffixLength) ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // The suffix: the last suffixLength characters, or all after the
        // first marker behind the prefix.
        size_t at = suffixLength ? name.size() - suffixLength
                                 : name.find(marker, prefix.size()) + marker.size();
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
    struct stat st = {};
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
    if (!f)
        close(fd);
    return f;
}

} // namespace plat
