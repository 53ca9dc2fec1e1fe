/*
 * Opens the archives a data command works on and puts the program's global configuration over
 * them. OpenArchives comes first: it fills the manager and yields the data folder, and both are
 * then handed to ProgramConfig, which holds the globals set until it is destroyed.
 */
#include "tools/tvtool/data/DataArchives.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "game/core/GameConfig.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"

namespace fs = std::filesystem;

namespace datagen
{

namespace
{

bool IsFile(const std::string& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// An empty string stays empty, since a slash would turn "no folder" into the root; "data" becomes
// "data/".
std::string WithSlash(std::string s)
{
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

} // namespace

bool OpenArchives(CRezMgr& mgr, const ArchiveOptions& o, std::string* dataDir)
{
    std::error_code ec;
    if (!o.rez.empty())
    {
        *dataDir =
            WithSlash(fs::is_directory(o.rez, ec) ? o.rez : fs::path(o.rez).parent_path().string());
        if (*dataDir == "/" && o.rez[0] != '/')
            *dataDir = "./";
        RezData_SetDataDir(dataDir->c_str());
        if (!mgr.Open(o.rez.c_str(), true, false))
        {
            std::fprintf(stderr, "tvtool %s: cannot open %s\n", o.command, o.rez.c_str());
            return false;
        }
    }
    else
    {
        *dataDir = RezData_GetDataDir();
        if (dataDir->empty() || !mgr.Open((*dataDir + "TOVARRA5.rez").c_str(), true, false))
        {
            std::fprintf(stderr, "tvtool %s: no TOVARRA5.rez in the data folder%s%s\n", o.command,
                         dataDir->empty() ? "" : " ", dataDir->c_str());
            return false;
        }
        // These four are optional: an absent one is skipped and a failed open is ignored, whereas
        // a failure among the overlays given by the caller ends the call with false.
        for (const char* extra : {"edition.rez", "partner.rez", "localize.rez", "extra.rez"})
            if (IsFile(*dataDir + extra))
                mgr.OpenAdditional((*dataDir + extra).c_str(), true);
    }
    for (const std::string& p : o.overlays)
        if (!mgr.OpenAdditional(p.c_str(), true))
        {
            std::fprintf(stderr, "tvtool %s: cannot open overlay %s\n", o.command, p.c_str());
            return false;
        }
    return true;
}

// The manager must outlive this object, because the global wrapper is given its address and lets
// go of it only in the destructor. Path and manager are set first so that they are in place while
// GameConfig_Load runs.
ProgramConfig::ProgramConfig(CRezMgr& mgr, const std::string& dataDir)
{
    Vek_StrCopy(g_sExePath, sizeof(g_sExePath), dataDir.c_str());
    g_VekRezWrapRezMgr.Init(&mgr);
    GameConfig_Load();
}

// Undoes the constructor's steps in reverse. The state is global, so ending one object also clears
// it for any other still alive.
ProgramConfig::~ProgramConfig()
{
    GameConfig_Reset();
    g_VekRezWrapRezMgr.Init(nullptr);
    g_sExePath[0] = 0;
}

CVekInfo& ProgramConfig::Info()
{
    return g_VekInfo;
}

} // namespace datagen
