#include "tools/tvtool/data/DataArchives.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"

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

std::string WithSlash(std::string s)
{
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

// A loose file of the data folder, else the archive's item "info\NAME".
void LooseElseArchive(CVekInfo& info, CVekRezSource* rez, const std::string& dataDir,
                      const std::string& name)
{
    if (!(IsFile(dataDir + name) && info.LoadFromFile((dataDir + name).c_str())))
        info.Load(("info\\" + name).c_str(), rez);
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

void LoadStartupConfig(CVekInfo& info, CVekRezSource* rez, const std::string& dataDir)
{
    for (const char* name : {"game.vkf", "build.vkf", "config.vkf", "partner.vkf", "localize.vkf",
                             "ingamead.vkf", "language.vkf"})
        LooseElseArchive(info, rez, dataDir, name);
    info.Load("info\\recolor.vkf", rez);
    const std::string lang = info.GetVal("language", nullptr, nullptr, "default", "english", true);
    const std::string section = "lang-" + lang + ".vkf", pack = "info\\" + section;
    const std::string meta = "meta-" + lang + ".vkf";
    if (!(IsFile(dataDir + meta) && info.LoadFromFile((dataDir + meta).c_str(), pack.c_str())) &&
        !(IsFile(dataDir + section) && info.LoadFromFile((dataDir + section).c_str())) &&
        !info.Load(pack.c_str(), rez, ("info\\" + meta).c_str()))
        info.Load(pack.c_str(), rez);
    info.Load("info\\edition.vkf", rez);
    info.Load("info\\premium.vkf", rez);
    if (info.GetValBool("EDITION", nullptr, nullptr, "Premium", false, true))
        info.Load("info\\PartnerPremium.vkf", rez);
}

} // namespace datagen
