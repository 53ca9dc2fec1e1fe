/*
 * Builds an item's full path in the archive and logs it once per run, whichever thread reports it.
 */
#include "kel32/DamagedItems.h"

#include <mutex>
#include <set>
#include <string>

#include "cpp/VekLog.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"

void Kel_ReportDamagedItem(const CRezItm* item)
{
    if (!item || !item->GetName())
        return;
    char dir[512];
    if (!item->GetPath(dir, sizeof(dir)))
        dir[0] = 0;
    std::string path = dir;
    if (path.empty() || path.back() != '\\')
        path += '\\';
    path += item->GetName();
    char type[5];
    CRezMgr::TypeToStr(item->GetType(), type);
    if (type[0])
        path.append(".").append(type);
    static std::mutex s_lock;
    static std::set<std::string> s_reported;
    std::lock_guard<std::mutex> hold(s_lock);
    // insert gives false for a path already in the set. A path is remembered even while the log is
    // off, so it is not printed later.
    if (!s_reported.insert(path).second)
        return;
    if (g_bUseAppLog)
        g_Log.printf("Damaged archive item skipped: %s\n", path.c_str());
}
