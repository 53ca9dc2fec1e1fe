// rez pack: builds an archive from a folder. Also in tvdata (see CmdDataBuild.cpp).
#include "tools/tvtool/TvArgs.h"

#include <string>

#include "kel32/libs/rezmgr/RezWriter.h"

namespace
{

int RunPack(tvtool::Args& a)
{
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    // The archive is built at the path that out supplies, not at OUT itself; a null path means
    // that no such place could be made.
    tvtool::OutputPath out(a[1]);
    if (!out.Get())
        return a.Fail("cannot make a temporary file");
    std::string sError;
    if (!Rez_PackFolder(a[0], out.Get(), sError))
        return a.Fail("%s", sError.c_str());
    // Delivers the built archive to OUT. It runs only after a successful pack, so a failed one
    // returns before this step.
    if (!out.Finish())
        return a.Fail("cannot write %s", a[1]);
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("rez pack", "DIR OUT.rez",
           "build an archive from a folder, the same bytes each time\n"
           "OUT may be - (stdout). Names the reader could never reach are refused.",
           RunPack);
