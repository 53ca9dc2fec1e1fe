// tvtool data: builds the sample data set from data/ and checks and shows
// what an archive holds for the program.
#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "tools/tvtool/data/DataBuild.h"

namespace
{

// --rez, --overlay and --data anywhere; the rest positional.
bool ParseArchives(int argc, char** argv, datagen::ArchiveOptions* o,
                   std::vector<std::string>* rest)
{
    for (int i = 2; i < argc; ++i)
    {
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--rez") && value)
            o->rez = argv[++i];
        else if (!std::strcmp(argv[i], "--overlay") && value)
            o->overlays.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--data") && value)
            RezData_SetDataDir(argv[++i]);
        else if (argv[i][0] == '-' && argv[i][1])
            return false;
        else
            rest->push_back(argv[i]);
    }
    return true;
}

int RunData(int argc, char** argv)
{
    if (argc < 2)
        return tvtool::Usage("data");
    const std::string sub = argv[1];
    if (sub == "build")
    {
        datagen::BuildOptions o;
        o.fonts = datagen::kDefaultFontDir;
        std::vector<std::string> pos;
        for (int i = 2; i < argc; ++i)
        {
            if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc)
                o.fonts = argv[++i];
            else if (argv[i][0] == '-' && argv[i][1])
                return tvtool::Usage("data");
            else
                pos.push_back(argv[i]);
        }
        if (pos.size() != 2)
            return tvtool::Usage("data");
        o.src = pos[0];
        o.out = pos[1];
        return datagen::Build(o) ? 0 : 1;
    }
    datagen::ArchiveOptions o;
    std::vector<std::string> rest;
    if (!ParseArchives(argc, argv, &o, &rest))
        return tvtool::Usage("data");
    if (sub == "check" && rest.empty())
        return datagen::Check(o);
    if (sub == "sheet" && rest.size() == 1)
        return datagen::Sheet(o, rest[0]);
    return tvtool::Usage("data");
}

} // namespace

TV_COMMAND(data,
           "data build SRC OUT [--fonts DIR] | data check|sheet [--rez ARCHIVE|FOLDER] "
           "[--overlay OTHER]... [--data DIR] [OUT.png]\n"
           "                            build the sample data folder from data/ (rez/ copied, "
           "gen/*.vkf rendered,\n"
           "                            fonts copied); check an archive against the program's "
           "needs; draw every\n"
           "                            picture onto one sheet",
           RunData);
