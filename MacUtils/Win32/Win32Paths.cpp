#include "MacUtils/Win32/Win32.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/PlatResources.h"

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

bool CopyOut(const std::string& s, char* out, int size)
{
    if (!out || size <= 0 || s.size() >= static_cast<size_t>(size))
        return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Mac Roman bytes 0x80..0xFF as Unicode code points.
const uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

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
            AppendUtf8(out, kMacRoman[c - 0x80]);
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
        std::string n(name);
        // Only names inside the resources folder.
        if (n[0] == '/' || n == ".." || n.compare(0, 3, "../") == 0 ||
            n.find("/../") != std::string::npos ||
            (n.size() >= 3 && n.compare(n.size() - 3, 3, "/..") == 0))
            return false;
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
    char sep = std::strchr(path, '/') ? '/' : std::strchr(path, '\\') ? '\\' : ':';
    const char* first = std::strchr(path, sep);
    const char* rest = path;
    if (!first)
        CopyPart(drive, "", 0);
    else if (path[0] == sep)
        CopyPart(drive, "", 0);
    else
    {
        CopyPart(drive, path, static_cast<size_t>(first - path + 1));
        rest = first + 1;
    }
    const char* last = std::strrchr(rest, sep);
    const char* file = last ? last + 1 : rest;
    CopyPart(dir, rest, static_cast<size_t>(file - rest));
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
    text = plat::LocalizeString(text);
    if (text.size() >= static_cast<size_t>(size))
    {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}
