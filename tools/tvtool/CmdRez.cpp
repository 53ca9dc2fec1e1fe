// tvtool rez: builds archives and looks into archives and folders the way the game does.
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRez/VekRez.h"

namespace
{

// Prints a folder's items first, type by type, and then goes into each subfolder. The prefix
// carries the path so far, so every line shows a full path from the root, whose own prefix is
// empty.
void ListDir(CRezDir* pDir, const std::string& sPrefix)
{
    for (CRezTyp* t = pDir->GetFirstType(); t; t = pDir->GetNextType(t))
    {
        // Room for a type of four characters and the terminator.
        char szType[5];
        CRezMgr::TypeToStr(t->GetType(), szType);
        // An item without a type prints without the dot. With the prefix "gfx/", the name "bar",
        // the type "pcx" and 120 bytes, the line is "gfx/bar.pcx", a tab and 120.
        for (CRezItm* i = pDir->GetFirstItem(t); i; i = pDir->GetNextItem(i))
            std::printf("%s%s%s%s\t%u\n", sPrefix.c_str(), i->GetName(), szType[0] ? "." : "",
                        szType, i->GetSize());
    }
    for (CRezDir* d = pDir->GetFirstSubDir(); d; d = pDir->GetNextSubDir(d))
    {
        // The closing slash tells a folder's line from an item's and also makes the string ready
        // as the prefix for the next level.
        std::string sSub = sPrefix + d->GetDirName() + "/";
        std::printf("%s\n", sSub.c_str());
        ListDir(d, sSub);
    }
}

// Parses the archive options and count arguments and opens the archive: 0 or the exit status.
int Open(tvtool::Args& a, size_t count, CRezMgr& mgr)
{
    tvtool::ArchiveOptions archive;
    archive.Declare(a, true);
    if (!a.Parse(count, count))
        return tvtool::kExitUsage;
    return archive.Open(a, mgr) ? tvtool::kExitOk : tvtool::kExitFail;
}

int RunLs(tvtool::Args& a)
{
    CRezMgr mgr;
    if (int rc = Open(a, 0, mgr))
        return rc;
    ListDir(mgr.GetRootDir(), "");
    return tvtool::kExitOk;
}

int RunCat(tvtool::Args& a)
{
    CRezMgr mgr;
    if (int rc = Open(a, 1, mgr))
        return rc;
    // The wrapper works on the manager through a pointer. Being declared after it, it is destroyed
    // first; keep that order.
    CVekRezWrapRezMgr rez(&mgr);
    void* pData = nullptr;
    long nSize = -1;
    if (!rez.Get(a[0], &pData, &nSize, nullptr, nullptr))
        return a.Fail("no item %s", a[0]);
    // A size of zero or below writes no bytes. Without the test, -1 cast to size_t would become a
    // huge length.
    bool bOk = tvtool::WriteOutput("-", pData, nSize > 0 ? (size_t)nSize : 0);
    // Get hands the buffer over to the caller, who releases it with free. It is done before the
    // write's result is looked at, so both outcomes release it.
    std::free(pData);
    return bOk ? tvtool::kExitOk : a.Fail("cannot write the item");
}

int RunFind(tvtool::Args& a)
{
    CRezMgr mgr;
    if (int rc = Open(a, 1, mgr))
        return rc;
    CVekRezWrapRezMgr rez(&mgr);
    char* pFound = nullptr;
    long nSize = 0;
    // The null data pointer asks only for the size and the name of the match, so the name is the
    // one thing to free here.
    if (!rez.Get(a[0], nullptr, &nSize, &pFound, nullptr))
        return a.Fail("nothing matches %s", a[0]);
    // Prints the name that was found, which can differ from the pattern that was asked for.
    std::printf("%s\t%ld\n", pFound, nSize);
    std::free(pFound);
    return tvtool::kExitOk;
}

} // namespace

// Both macros must stay plain string literals, because the commands below join them with their own
// text at compile time. A change here shows in the help of all three.
#define TV_REZ_OPTIONS "[--rez PATH | --data DIR] [--overlay PATH]... [--keep]"
#define TV_REZ_HELP                                                                                \
    "--rez PATH: an archive or a folder; --data DIR: the data folder (default: its main\n"         \
    "archive, else the folder itself); --overlay PATH: items that replace those before\n"          \
    "(--keep: that yield to them)"

TV_COMMAND("rez ls", TV_REZ_OPTIONS,
           "list the items of an archive or folder with their sizes\n" TV_REZ_HELP, RunLs);
TV_COMMAND("rez cat", TV_REZ_OPTIONS " ITEM",
           "write an item to stdout (ITEM: a path, separated by /, \\ or _)\n" TV_REZ_HELP, RunCat);
TV_COMMAND("rez find", TV_REZ_OPTIONS " PATTERN",
           "print the first item matching a pattern and its size\n" TV_REZ_HELP, RunFind);
