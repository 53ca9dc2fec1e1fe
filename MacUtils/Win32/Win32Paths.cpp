/*
 * Builds, splits and converts paths and loads string resources into caller buffers of fixed size.
 * Resource paths and file records are checked against the file system before they are handed out.
 * Old colon-separated Mac Roman paths are rewritten as UTF-8 POSIX paths on the way into an
 * FSSpec. Apart from _splitpath, which cuts its parts, a result that does not fit is refused
 * rather than shortened.
 */
#include "MacUtils/Win32/Win32.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/PlatResources.h"
#include "platform/PlatText.h"

namespace
{

// Copies at most 255 characters of [p, p + n) and terminates.
void CopyPart(char* out, const char* p, size_t n)
{
    if (!out)
        return;
    if (n > 255)
        n = 255;
    if (n)
        std::memcpy(out, p, n);
    out[n] = 0;
}

// All or nothing: the terminator must fit too, so 10 characters need a size of at least 11, and
// out is untouched on failure.
bool CopyOut(const std::string& s, char* out, int size)
{
    if (!out || size <= 0 || s.size() >= static_cast<size_t>(size))
        return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

bool Exists(const std::string& path)
{
    // With the error code overload, a failed lookup counts as not existing instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Writes one to three bytes, enough for code points up to 0xFFFF. U+00E9 becomes C3 A9.
void AppendUtf8(std::string* out, uint32_t cp)
{
    if (cp < 0x80)
        *out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// "Volume:folder:file" (Mac Roman) as "/folder/file" (UTF-8): the volume
// stands for the root. A '/' inside a name becomes ':' as on the Mac.
bool ColonPathToPosix(const char* path, std::string* out)
{
    // Starting at the first colon drops the volume name: "Disk:Games:a/b" becomes "/Games/a:b". A
    // path without a colon is refused.
    const char* colon = std::strchr(path, ':');
    if (!colon)
        return false;
    out->clear();
    for (const char* p = colon; *p; p++)
    {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ':')
        {
            if (out->empty() || out->back() != '/')
                *out += '/';
        }
        else if (c == '/')
            *out += ':';
        else if (c >= 0x80)
            AppendUtf8(out, plat::MacRomanToUnicode(c));
        else
            *out += static_cast<char>(c);
    }
    return !out->empty();
}

} // namespace

bool GetResourcePath(const char* name, char* out, int size)
{
    std::string dir = plat::ResourceDir();
    if (dir.empty())
        return false;
    std::string path = dir;
    if (name && name[0])
    {
        // The test is on the text alone and looks for ".." as a whole path component, so a name
        // such as "a..b" passes.
        std::string n(name);
        // Only names inside the resources folder.
        if (n[0] == '/' || n == ".." || n.compare(0, 3, "../") == 0 ||
            n.find("/../") != std::string::npos ||
            (n.size() >= 3 && n.compare(n.size() - 3, 3, "/..") == 0))
            return false;
        // Joined without a separator, so the folder string has to bring its own trailing slash.
        path += n;
        if (!Exists(path))
            return false;
        path += "/";
    }
    return CopyOut(path, out, size);
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    if (!path)
        path = "";
    // One separator is chosen for the whole path: a slash if there is one, else a backslash, else
    // a colon.
    char sep = std::strchr(path, '/') ? '/' : std::strchr(path, '\\') ? '\\' : ':';
    const char* first = std::strchr(path, sep);
    const char* rest = path;
    if (!first)
        CopyPart(drive, "", 0);
    else if (path[0] == sep)
        CopyPart(drive, "", 0);
    else
    {
        // The drive part includes its separator. "C:\maps\a.txt" splits into "C:\", "maps\", "a"
        // and ".txt", so the four parts joined give the path back unless one was cut.
        CopyPart(drive, path, static_cast<size_t>(first - path + 1));
        rest = first + 1;
    }
    const char* last = std::strrchr(rest, sep);
    const char* file = last ? last + 1 : rest;
    CopyPart(dir, rest, static_cast<size_t>(file - rest));
    // Searched only after the last separator, so a dot in a folder name is not taken for an
    // extension. The last dot counts: "a.tar.gz" gives "a.tar" and ".gz".
    const char* dot = std::strrchr(file, '.');
    size_t fileLen = std::strlen(file);
    if (dot)
    {
        CopyPart(fname, file, static_cast<size_t>(dot - file));
        CopyPart(ext, dot, std::strlen(dot));
    }
    else
    {
        CopyPart(fname, file, fileLen);
        CopyPart(ext, "", 0);
    }
}

long PathToFSSpec(const char* path, FSSpec* fsSpec)
{
    if (!path || !fsSpec)
        return -1;
    size_t n = std::strlen(path);
    // An absolute path that fits is settled here, and a missing file does not fall through to the
    // colon form. fsSpec is written only on success.
    if (n > 0 && path[0] == '/' && n < sizeof(fsSpec->path))
    {
        if (!Exists(path))
            return fnfErr;
        std::memcpy(fsSpec->path, path, n + 1);
        return 0;
    }
    std::string posix;
    if (!ColonPathToPosix(path, &posix) || posix.size() >= sizeof(fsSpec->path) || !Exists(posix))
        return -1;
    std::memcpy(fsSpec->path, posix.c_str(), posix.size() + 1);
    return 0;
}

bool FSSpecToFullPath(const FSSpec* fsSpec, char* out, int size)
{
    // The record must hold a terminator within its array, because CopyOut takes it as a C string.
    if (!fsSpec || !fsSpec->path[0] ||
        std::memchr(fsSpec->path, 0, sizeof(fsSpec->path)) == nullptr)
        return false;
    return CopyOut(fsSpec->path, out, size);
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::string text;
    if (!plat::GetStringResource(id, &text))
    {
        buffer[0] = 0;
        return 0;
    }
    // Translated before the size check, since the translation may be longer than the original.
    // Text that does not fit leaves an empty string in the buffer.
    text = plat::LocalizeString(text);
    if (text.size() >= static_cast<size_t>(size))
    {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}
