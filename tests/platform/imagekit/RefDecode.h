// Reference decodes made at test time by independent tools: ImageMagick's
// convert, and OpenJPEG's opj_decompress for JPEG 2000 (through a PNG that
// convert then reads).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/Files.h"

namespace reftest
{

inline std::string TempPath(const char* tag)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/tvref_" + std::to_string(getpid()) + "_" +
           tag;
}

inline bool Run(const std::string& cmd)
{
    return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// Decodes `path` into top-down red, green, blue, alpha bytes. False when the
// tool is missing or fails.
inline bool Decode(const std::string& path, int* width, int* height, std::vector<uint8_t>& rgba)
{
    std::string src = path;
    std::string png = TempPath("opj.png");
    bool jp2 = path.size() > 4 && (path.compare(path.size() - 4, 4, ".jp2") == 0 ||
                                   path.compare(path.size() - 4, 4, ".j2k") == 0);
    if (jp2)
    {
        if (!Run("opj_decompress -i '" + path + "' -o '" + png + "'"))
            return false;
        src = png;
    }
    std::string raw = TempPath("ref.rgba");
    bool ok = false;
    if (FILE* p = popen(("convert '" + src + "' -format '%w %h' info:- 2>/dev/null").c_str(), "r"))
    {
        ok = std::fscanf(p, "%d %d", width, height) == 2;
        ok = pclose(p) == 0 && ok;
    }
    ok = ok && Run("convert '" + src + "' -auto-orient -depth 8 rgba:'" + raw + "'");
    if (ok)
    {
        rgba = tvtest::ReadBytes(raw);
        ok = rgba.size() == (size_t)*width * (size_t)*height * 4;
    }
    std::remove(raw.c_str());
    if (jp2)
        std::remove(png.c_str());
    return ok;
}

} // namespace reftest
