/*
 * Opens the archive a command reads from its parsed options. Declare ties the options to the
 * fields, which Args::Parse fills; Open then opens the main archive through OpenMain and lays the
 * overlays over it in the order given. The first failure is printed through Args and ends the
 * opening.
 */
#include "tools/tvtool/TvArchive.h"

#include <string>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"

namespace tvtool
{

void ArchiveOptions::Declare(Args& a, bool withOverlays)
{
    a.Text("--rez", &rez).Text("--data", &data);
    if (withOverlays)
        a.Texts("--overlay", &overlays).Flag("--keep", &keep);
}

bool ArchiveOptions::Open(const Args& a, CRezMgr& mgr) const
{
    if (data)
        RezData_SetDataDir(data);
    // The data folder is in force only while the main archive opens. It is cleared before ok is
    // tested, so a failure does not leave it set.
    bool ok = OpenMain(a, mgr);
    if (data)
        RezData_SetDataDir(nullptr);
    if (!ok)
        return false;
    for (const char* p : overlays)
    {
        if (!mgr.OpenAdditional(p, !keep))
        {
            a.Fail("cannot open overlay %s", p);
            return false;
        }
    }
    return true;
}

bool ArchiveOptions::OpenMain(const Args& a, CRezMgr& mgr) const
{
    if (rez)
    {
        if (!mgr.Open(rez, true, false))
        {
            a.Fail("cannot open %s (not an archive or a folder)", rez);
            return false;
        }
    }
    else
    {
        static int s_module; // stands for the program's resources
        std::string dir = RezData_GetDataDir();
        // Tried in order, stopping at the first that opens: the archive by name, the resource,
        // then the data folder itself.
        if (!mgr.Open("TOVARRA5.rez", true, false) && !mgr.OpenFromResource(&s_module, "MAIN") &&
            (dir.empty() || !mgr.Open(dir.c_str(), true, false)))
        {
            a.Fail("no main archive and no data folder (give --rez PATH or --data DIR)");
            return false;
        }
    }
    return true;
}

} // namespace tvtool
