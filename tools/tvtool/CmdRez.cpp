// tvtool rez: builds archives and looks into archives and folders the way the game does.
#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "kel32/libs/rezmgr/RezWriter.h"
#include "lib/VekRez/VekRez.h"

namespace
{

struct RezArgs
{
    const char* pArchive = nullptr;
    std::vector<const char*> overlays;
    bool bReplace = true;
    std::vector<const char*> rest;
};

bool ParseArgs(int argc, char** argv, int nFirst, bool bArchiveFirst, RezArgs& a)
{
    for (int i = nFirst; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--overlay") || !std::strcmp(argv[i], "--rez") ||
            !std::strcmp(argv[i], "--data"))
        {
            if (i + 1 >= argc)
                return false;
            const char* pVal = argv[++i];
            if (argv[i - 1][2] == 'o')
                a.overlays.push_back(pVal);
            else if (argv[i - 1][2] == 'r')
                a.pArchive = pVal;
            else
                RezData_SetDataDir(pVal);
        }
        else if (!std::strcmp(argv[i], "--keep"))
            a.bReplace = false;
        else if (bArchiveFirst && !a.pArchive)
            a.pArchive = argv[i];
        else
            a.rest.push_back(argv[i]);
    }
    return true;
}

// The named archive or folder; without one, the data folder's main archive as the
// game opens it, else the data folder itself.
bool OpenArchives(CRezMgr& mgr, const RezArgs& a)
{
    if (a.pArchive)
    {
        if (!mgr.Open(a.pArchive, true, false))
        {
            std::fprintf(stderr, "rez: cannot open %s\n", a.pArchive);
            return false;
        }
    }
    else
    {
        static int s_dummy;
        std::string sData = RezData_GetDataDir();
        if (!mgr.Open("TOVARRA5.rez", true, false) && !mgr.OpenFromResource(&s_dummy, "MAIN") &&
            (sData.empty() || !mgr.Open(sData.c_str(), true, false)))
        {
            std::fprintf(stderr, "rez: no main archive and no data folder\n");
            return false;
        }
    }
    for (const char* p : a.overlays)
    {
        if (!mgr.OpenAdditional(p, a.bReplace))
        {
            std::fprintf(stderr, "rez: cannot open overlay %s\n", p);
            return false;
        }
    }
    return true;
}

void ListDir(CRezDir* pDir, const std::string& sPrefix)
{
    for (CRezTyp* t = pDir->GetFirstType(); t; t = pDir->GetNextType(t))
    {
        char szType[5];
        CRezMgr::TypeToStr(t->GetType(), szType);
        for (CRezItm* i = pDir->GetFirstItem(t); i; i = pDir->GetNextItem(i))
            std::printf("%s%s%s%s\t%u\n", sPrefix.c_str(), i->GetName(), szType[0] ? "." : "",
                        szType, i->GetSize());
    }
    for (CRezDir* d = pDir->GetFirstSubDir(); d; d = pDir->GetNextSubDir(d))
    {
        std::string sSub = sPrefix + d->GetDirName() + "/";
        std::printf("%s\n", sSub.c_str());
        ListDir(d, sSub);
    }
}

int RunRez(int argc, char** argv)
{
    if (argc < 2)
        return tvtool::Usage("rez");
    const char* pSub = argv[1];
    if (!std::strcmp(pSub, "pack"))
    {
        if (argc != 4)
            return tvtool::Usage("rez");
        std::string sError;
        if (!Rez_PackFolder(argv[2], argv[3], sError))
        {
            std::fprintf(stderr, "rez pack: %s\n", sError.c_str());
            return 1;
        }
        return 0;
    }
    const bool bLs = !std::strcmp(pSub, "ls");
    const bool bCat = !std::strcmp(pSub, "cat");
    const bool bFind = !std::strcmp(pSub, "find");
    RezArgs a;
    if ((!bLs && !bCat && !bFind) || !ParseArgs(argc, argv, 2, bLs, a) ||
        a.rest.size() != (bLs ? 0u : 1u))
        return tvtool::Usage("rez");

    CRezMgr mgr;
    if (!OpenArchives(mgr, a))
        return 1;
    if (bLs)
    {
        ListDir(mgr.GetRootDir(), "");
        return 0;
    }
    CVekRezWrapRezMgr rez(&mgr);
    const char* pName = a.rest[0];
    if (bFind)
    {
        char* pFound = nullptr;
        long nSize = 0;
        if (!rez.Get(pName, nullptr, &nSize, &pFound, nullptr))
        {
            std::fprintf(stderr, "rez find: nothing matches %s\n", pName);
            return 1;
        }
        std::printf("%s\t%ld\n", pFound, nSize);
        std::free(pFound);
        return 0;
    }
    void* pData = nullptr;
    long nSize = -1;
    if (!rez.Get(pName, &pData, &nSize, nullptr, nullptr))
    {
        std::fprintf(stderr, "rez cat: no item %s\n", pName);
        return 1;
    }
    bool bOk = nSize <= 0 || std::fwrite(pData, 1, (size_t)nSize, stdout) == (size_t)nSize;
    std::free(pData);
    return bOk ? 0 : 1;
}

} // namespace

TV_COMMAND(rez,
           "rez pack DIR OUT.rez | rez ls [ARCHIVE|FOLDER] [--overlay OTHER]... |\n"
           "                            rez cat|find [--rez ARCHIVE|FOLDER] [--overlay OTHER]... "
           "PATH|PATTERN\n"
           "                            build an archive from a folder; list, print or find items "
           "(--keep: overlays\n"
           "                            keep existing items; --data DIR: the data folder; default: "
           "its main archive)",
           RunRez);
