// tvtool ls: a folder through the folder search, in its order.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <string>

#include "MacUtils/Mfc/FileFind.h"

static int RunLs(tvtool::Args& a)
{
    if (!a.Parse(1, 2))
        return tvtool::kExitUsage;
    std::string path = a[0];
    if (path.empty() || path.back() != '/')
        path += '/';
    if (path.find_first_not_of('/') == std::string::npos)
        path = "//"; // the root: the search needs a "/" after the first character
    path += a.Count() == 2 ? a[1] : "*.*";

    CFileFind ff;
    if (!ff.FindFile(path.c_str()))
        return a.Fail("cannot list %s (missing, empty or unreadable)", a[0]);
    while (ff.FindNextFile())
    {
        char name[256];
        ff.GetFileName(name);
        std::printf("%s%s\n", name, ff.IsDirectory() ? "/" : "");
    }
    return tvtool::kExitOk;
}

TV_COMMAND("ls", "DIR [PATTERN]",
           "list a folder through the folder search (folders end in /)\n"
           "PATTERN defaults to *.*",
           RunLs);
