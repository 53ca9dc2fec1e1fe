#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <string>

#include "MacUtils/Mfc/FileFind.h"

// Lists a folder through the folder search, in its order; folders end in "/".
static int RunLs(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
        return tvtool::Usage("ls");
    std::string path = argv[1];
    if (path.empty() || path.back() != '/')
        path += '/';
    if (path.find_first_not_of('/') == std::string::npos)
        path = "//"; // the root: the search needs a "/" after the first character
    path += argc == 3 ? argv[2] : "*.*";

    CFileFind ff;
    if (!ff.FindFile(path.c_str()))
    {
        std::fprintf(stderr, "ls: cannot list %s (missing, empty or unreadable)\n", argv[1]);
        return 1;
    }
    while (ff.FindNextFile())
    {
        char name[256];
        ff.GetFileName(name);
        std::printf("%s%s\n", name, ff.IsDirectory() ? "/" : "");
    }
    return 0;
}

TV_COMMAND(ls,
           "ls DIR [PATTERN]          list a folder through the folder search (folders end in /)",
           RunLs);
