// tvtool vkf: loads an information file into a store and shows it.
#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"

static int RunVkf(int argc, char** argv)
{
    // Split off "--section NAME" and "--rez ARCHIVE" wherever they stand.
    const char* pSection = nullptr;
    const char* pArchive = nullptr;
    std::vector<char*> args;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--section"))
        {
            if (i + 1 >= argc)
                return tvtool::Usage("vkf");
            pSection = argv[++i];
            continue;
        }
        if (!std::strcmp(argv[i], "--rez"))
        {
            if (i + 1 >= argc)
                return tvtool::Usage("vkf");
            pArchive = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    if (args.size() < 2)
        return tvtool::Usage("vkf");

    const bool bDump = !std::strcmp(args[0], "dump");
    const bool bGet = !std::strcmp(args[0], "get");
    if ((bDump && args.size() != 2) || (bGet && args.size() != 4 && args.size() != 6) ||
        (!bDump && !bGet))
        return tvtool::Usage("vkf");

    CVekInfo info;
    bool bLoaded = false;
    if (pArchive)
    {
        // FILE is a path inside the archive (or folder), read through the resource access.
        CRezMgr mgr;
        if (!mgr.Open(pArchive, true, false))
        {
            std::fprintf(stderr, "vkf: cannot open archive %s\n", pArchive);
            return 1;
        }
        CVekRezWrapRezMgr rez(&mgr);
        bLoaded = pSection ? info.Load(pSection, &rez, args[1]) : info.Load(args[1], &rez);
    }
    else
        bLoaded = info.LoadFromFile(args[1], pSection);
    if (!bLoaded)
    {
        std::fprintf(stderr, "vkf: cannot load %s%s%s\n", args[1], pSection ? " section " : "",
                     pSection ? pSection : "");
        return 1;
    }
    if (bDump)
    {
        info.DumpToFile(stdout);
        return 0;
    }
    const char* pType = args[2];
    const char* pKeyName = args.size() == 6 ? args[3] : nullptr;
    const char* pKeyVal = args.size() == 6 ? args[4] : nullptr;
    const char* pParam = args.back();
    const char* pVal = info.GetVal(pType, pKeyName, pKeyVal, pParam, nullptr, true);
    if (!pVal)
    {
        std::fprintf(stderr, "vkf: no value for %s\n", pParam);
        return 1;
    }
    std::printf("%s\n", pVal);
    return 0;
}

TV_COMMAND(
    vkf,
    "vkf dump FILE [--section NAME] [--rez ARCHIVE] | vkf get FILE TYPE [KEYNAME KEYVALUE] PARAM "
    "[--section NAME]\n"
    "                            [--rez ARCHIVE]  print an information file's store, or one value "
    "(exit 1 when\n"
    "                            missing); with --rez, FILE is a path in the archive or folder",
    RunVkf);
