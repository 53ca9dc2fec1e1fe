// data build: renders the sample data set from data/ into a folder. Also in
// tvdata, the generator every build runs, which links only what the kinds use.
#include "tools/tvtool/TvArgs.h"

#include "tools/tvtool/data/DataBuild.h"

namespace
{

int RunBuild(tvtool::Args& a)
{
    const char* fonts = datagen::kDefaultFontDir;
    a.Text("--fonts", &fonts);
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    datagen::BuildOptions o;
    o.src = a[0];
    o.out = a[1];
    o.fonts = fonts;
    return datagen::Build(o) ? tvtool::kExitOk : tvtool::kExitFail;
}

} // namespace

TV_COMMAND("data build", "SRC OUT [--fonts DIR]",
           "build the sample data folder from data/ (rez/ copied, gen/*.vkf rendered, fonts "
           "copied)\n"
           "OUT must be missing or empty; --fonts: where the system's DejaVu fonts are.",
           RunBuild);
