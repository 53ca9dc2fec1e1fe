// tvtool: the archive a command reads, by the same options everywhere.
//
//     --rez PATH       an archive, or a folder standing in for one
//     --data DIR       the data folder (without --rez: its main archive as the
//                      game opens it, else the folder itself)
//     --overlay PATH   (where a command takes it) a further archive or folder
//                      whose items replace those before it; --keep: yield to them
#pragma once

#include <vector>

#include "tools/tvtool/TvArgs.h"

class CRezMgr;

namespace tvtool
{

struct ArchiveOptions
{
    const char* rez = nullptr;
    const char* data = nullptr;
    std::vector<const char*> overlays;
    bool keep = false;

    // Declares --rez and --data, and with overlays --overlay and --keep.
    void Declare(Args& a, bool withOverlays = false);
    // Whether --rez or --data was given.
    bool Given() const { return rez || data; }
    // Opens the archive and overlays; false after printing why.
    bool Open(const Args& a, CRezMgr& mgr) const;

private:
    bool OpenMain(const Args& a, CRezMgr& mgr) const;
};

} // namespace tvtool
