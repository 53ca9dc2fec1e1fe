// tvtool data: the program's archives and information files, opened and
// loaded the way its start-up does.
#pragma once

#include <string>

#include "tools/tvtool/data/DataBuild.h"

class CRezMgr;
class CVekInfo;

namespace datagen
{

// The named archive or folder, else the data folder's TOVARRA5.rez and its
// optional overlays (edition, partner, localize, extra); then the overlays
// given. *dataDir is the folder of loose files ("" when none), ending in "/":
// the data folder, or the named archive's folder, which then becomes the data
// folder.
bool OpenArchives(CRezMgr& mgr, const ArchiveOptions& o, std::string* dataDir);

// The program's start-up configuration over the open archives, loaded into
// g_VekInfo for the scope's life and reset after.
class ProgramConfig
{
public:
    ProgramConfig(CRezMgr& mgr, const std::string& dataDir);
    ~ProgramConfig();
    ProgramConfig(const ProgramConfig&) = delete;
    ProgramConfig& operator=(const ProgramConfig&) = delete;
    CVekInfo& Info();
};

} // namespace datagen
