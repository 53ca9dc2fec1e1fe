// tvtool data: checks and shows what an archive holds for the program (the
// build is CmdDataBuild.cpp).
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "tools/tvtool/data/DataBuild.h"

namespace
{

// The archive options as everywhere, and count positional arguments; false
// after the usage error. --data sets the data folder for the rest of the run.
// The check takes --sound-cache too.
bool ParseArchives(tvtool::Args& a, size_t count, datagen::ArchiveOptions* o, bool check = false)
{
    // Null marks an option that was not given; the pointers are filled in by Parse and must not be
    // read before it succeeds.
    const char *rez = nullptr, *data = nullptr, *cache = nullptr;
    std::vector<const char*> overlays;
    a.Text("--rez", &rez).Text("--data", &data).Texts("--overlay", &overlays);
    if (check)
        a.Text("--sound-cache", &cache);
    if (!a.Parse(count, count))
        return false;
    // Options left out become empty strings, so no null pointer is passed on.
    o->rez = rez ? rez : "";
    o->soundCache = cache ? cache : "";
    o->overlays.assign(overlays.begin(), overlays.end());
    o->command = a.Name();
    // This setting is global and outlives the call, so it is made only once parsing has succeeded,
    // and both callers clear it with nullptr when their work is done.
    if (data)
        RezData_SetDataDir(data);
    return true;
}

int RunCheck(tvtool::Args& a)
{
    datagen::ArchiveOptions o;
    if (!ParseArchives(a, 0, &o, true))
        return tvtool::kExitUsage;
    int rc = datagen::Check(o);
    // Cleared before rc is judged, so a failed check leaves no data folder set either.
    RezData_SetDataDir(nullptr);
    return rc == 0 ? tvtool::kExitOk : tvtool::kExitFail;
}

int RunSheet(tvtool::Args& a)
{
    datagen::ArchiveOptions o;
    if (!ParseArchives(a, 1, &o))
        return tvtool::kExitUsage;
    tvtool::OutputPath out(a[0]);
    size_t count = 0, pages = 0;
    // Without a path to write to, Sheet is not called and the run counts as failed. Sheet gets
    // both the path from out and the name the user typed.
    int rc = out.Get() ? datagen::Sheet(o, out.Get(), a[0], &count, &pages) : tvtool::kExitFail;
    RezData_SetDataDir(nullptr);
    if (rc != 0)
        return tvtool::kExitFail;
    // Finish is reached only after Sheet has succeeded; the output counts as written only if it
    // succeeds too.
    if (!out.Finish())
        return a.Fail("cannot write %s", a[0]);
    // The stream depends on the output name: OUT may be - for stdout, where this line must not mix
    // with the picture's bytes.
    std::fprintf(tvtool::ReportStream(a[0]), "%s: %zu pictures on %zu sheets\n", a[0], count,
                 pages);
    return tvtool::kExitOk;
}

} // namespace

// Joined to the neighbouring literals in both help texts. It ends without a newline, so the
// check's text adds one before --sound-cache.
#define TV_DATA_ARCHIVES                                                                           \
    "--rez PATH: an archive or folder; --data DIR: the data folder (default: its TOVARRA5.rez\n"   \
    "and the further archives beside it); --overlay PATH: archives or folders over it."

TV_COMMAND("data check", "[--rez PATH | --data DIR] [--overlay PATH]... [--sound-cache FILE]",
           "check an archive against the program's needs (exit 1 naming what is missing)\n"
           "Prints \"missing KIND NAME\" per unmet need, else \"ok COUNT\". " TV_DATA_ARCHIVES
           "\n--sound-cache FILE: keeps the sounds' measures by their bytes, for checks again.",
           RunCheck);
TV_COMMAND("data sheet", "[--rez PATH | --data DIR] [--overlay PATH]... OUT.png",
           "draw every picture of an archive onto sheets of at most 12,000 rows: OUT.png, then\n"
           "OUT-2.png, OUT-3.png, ... OUT may be - (stdout) while one sheet holds them "
           "all. " TV_DATA_ARCHIVES,
           RunSheet);
