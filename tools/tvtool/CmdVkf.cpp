// tvtool vkf: loads an information file into a store and shows it.
#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/VekInfo/VekInfo.h"

static int RunVkf(int argc, char** argv)
{
    // Split off "--section NAME" wherever it stands.
    const char* pSection = nullptr;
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
        args.push_back(argv[i]);
    }
    if (args.size() < 2)
        return tvtool::Usage("vkf");

    const bool bDump = !std::strcmp(args[0], "dump");
    const bool bGet = !std::strcmp(args[0], "get");
    if ((bDump && args.size() != 2) || (bGet && args.size() != 4 && args.size() != 6) || (!bDump && !bGet))
        return tvtool::Usage("vkf");

    CVekInfo info;
    if (!info.LoadFromFile(args[1], pSection))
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

TV_COMMAND(vkf,
           "vkf dump FILE [--section NAME] | vkf get FILE TYPE [KEYNAME KEYVALUE] PARAM [--section NAME]\n"
           "                            print an information file's store, or one value (exit 1 when missing)",
           RunVkf);
