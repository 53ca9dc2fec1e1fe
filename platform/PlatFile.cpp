#include "platform/PlatFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat
{

namespace
{

template <class Buffer>
bool ReadInto(const char* path, Buffer* out, size_t maxBytes)
{
    if (!path || !out)
        return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > maxBytes)
    {
        close(fd);
        return false;
    }
    out->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    bool ok = true;
    while (done < out->size())
    {
        ssize_t n = read(fd, &(*out)[done], out->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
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
    return ReadInto(path, out, maxBytes);
}

bool ReadWholeFile(const char* path, std::string* out, size_t maxBytes)
{
    return ReadInto(path, out, maxBytes);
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

} // namespace plat
