// tvtool data build, check and sheet.
#pragma once

#include <string>
#include <vector>

namespace datagen
{

struct BuildOptions
{
    std::string src;   // the data source folder: rez/ and gen/
    std::string out;   // the folder to fill (missing or empty)
    std::string fonts; // where the system's DejaVu fonts are
};

const char* const kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

// Copies rez/, renders every manifest record of gen/*.vkf and copies the
// fonts with their copyright file. Messages go to stderr; true on success.
bool Build(const BuildOptions& o);

struct ArchiveOptions
{
    std::string rez;                   // an archive or folder; empty: the data folder's
    std::vector<std::string> overlays; // further archives or folders over it
    const char* command = "data";      // the command named in messages
    std::string soundCache;            // data check: a file of the sounds' measures, by content
};

// Prints "missing KIND NAME" per unmet need and returns 1, else "ok COUNT" and 0;
// 1 as well when the archives cannot be opened.
int Check(const ArchiveOptions& o);

// Every picture of the archives on sheets written as PNGs: the first to out,
// the next to BASE-2.png, BASE-3.png, ...; 0 on success with the number of
// pictures in *count and of sheets in *pages, else 1.
int Sheet(const ArchiveOptions& o, const std::string& out, const std::string& base, size_t* count,
          size_t* pages);

} // namespace datagen
