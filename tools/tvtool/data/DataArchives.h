// tvtool data: the program's archives and information files, opened and
// loaded the way its start-up does.
#pragma once

#include <string>

#include "tools/tvtool/data/DataBuild.h"

class CRezMgr;
class CVekInfo;
class CVekRezSource;

namespace datagen
{

// The named archive or folder, else the data folder's TOVARRA5.rez and its
// optional overlays (edition, partner, localize, extra); then the overlays
// given. *dataDir is the folder of loose files ("" when none), ending in "/".
bool OpenArchives(CRezMgr& mgr, const ArchiveOptions& o, std::string* dataDir);

// Stand-in for the start-up configuration loader until it exists in the
// program: the information files in the start-up order (each loose file of
// the data folder before the archive's item) and the language pack.
void LoadStartupConfig(CVekInfo& info, CVekRezSource* rez, const std::string& dataDir);

} // namespace datagen
