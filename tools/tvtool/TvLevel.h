// The level options shared by the commands that set a level up (tvtool level,
// tvtool goals level).
#pragma once

#include <memory>

#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/data/DataArchives.h"

struct LevelOptions
{
    int nTrack = 2, nLevel = 1, nMode = 0;
    const char* pFile = nullptr;
    tvtool::ArchiveOptions archive;
    std::unique_ptr<datagen::ProgramConfig> pConfig;
};

// --track, --level, --mode and the archive options.
void DeclareLevel(tvtool::Args& a, LevelOptions& o);
// Builds the level as the play state does: archive level file (when an
// archive was given) or the file given.
bool SetUpLevel(const tvtool::Args& a, LevelOptions& o);
