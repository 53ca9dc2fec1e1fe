// tvtool vkf: loads an information file into a store and shows it.
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"

namespace
{

// Declares the options, parses and loads FILE (the first argument) into info.
// Returns 0 or the exit status.
int Load(tvtool::Args& a, size_t minCount, size_t maxCount, CVekInfo& info)
{
    const char* section = nullptr;
    tvtool::ArchiveOptions archive;
    archive.Declare(a);
    a.Text("--section", &section);
    if (!a.Parse(minCount, maxCount))
        return tvtool::kExitUsage;
    // Both callers ask for at least one argument, so a[0] exists once Parse has succeeded.
    const char* file = a[0];
    bool loaded = false;
    if (archive.Given())
    {
        // FILE is a path inside the archive (or folder), read through the resource access.
        CRezMgr mgr;
        if (!archive.Open(a, mgr))
            return tvtool::kExitFail;
        CVekRezWrapRezMgr rez(&mgr);
        // The arguments change places: with a section, its name comes first and the file last;
        // without one, the file itself is the first argument.
        loaded = section ? info.Load(section, &rez, file) : info.Load(file, &rez);
    }
    else if (tvtool::IsStdio(file))
    {
        std::vector<unsigned char> text;
        loaded = tvtool::ReadInput(file, text) &&
                 info.LoadFromBuf((const char*)text.data(), (long)text.size(), section);
    }
    else
    {
        loaded = info.LoadFromFile(file, section);
        std::error_code err;
        // Only serves to explain a failed load. The error_code form does not throw, so when the
        // size cannot be read, as for a missing file, the general message below is used.
        uintmax_t size = std::filesystem::file_size(file, err);
        if (!loaded && !err && size > VEK_INFO_MAX_FILE)
            return a.Fail("cannot load %s: it is too large (%ju bytes; at most %d)", file, size,
                          VEK_INFO_MAX_FILE);
    }
    if (!loaded)
        return a.Fail("cannot load %s%s%s", file, section ? " section " : "",
                      section ? section : "");
    return tvtool::kExitOk;
}

int RunDump(tvtool::Args& a)
{
    CVekInfo info;
    // Relies on kExitOk being 0: any other status is true and is passed straight on.
    if (int rc = Load(a, 1, 1, info))
        return rc;
    info.DumpToFile(stdout);
    return tvtool::kExitOk;
}

int RunGet(tvtool::Args& a)
{
    CVekInfo info;
    if (int rc = Load(a, 3, 5, info))
        return rc;
    // Parse accepts 3 to 5 arguments, but only 3 (FILE TYPE PARAM) and 5 (with KEYNAME KEYVALUE)
    // make sense. The check runs after the load, so an unreadable file is reported first.
    if (a.Count() == 4)
        return a.UsageError("KEYNAME needs a KEYVALUE");
    const char* keyName = a.Count() == 5 ? a[2] : nullptr;
    const char* keyVal = a.Count() == 5 ? a[3] : nullptr;
    // PARAM is last in both forms, at index 2 of 3 or 4 of 5.
    const char* param = a[a.Count() - 1];
    const char* val = info.GetVal(a[1], keyName, keyVal, param, nullptr, true);
    // Only a null result counts as missing; an empty value prints an empty line and succeeds.
    if (!val)
        return a.Fail("no value for %s", param);
    std::printf("%s\n", val);
    return tvtool::kExitOk;
}

} // namespace

#define TV_VKF_HELP                                                                                \
    "FILE is a file (- for stdin) or, with --rez PATH (an archive or folder) or --data DIR\n"      \
    "(the data folder's main archive), a path inside it. --section NAME: only that section."

TV_COMMAND("vkf dump", "FILE [--section NAME] [--rez PATH | --data DIR]",
           "print an information file's store\n" TV_VKF_HELP, RunDump);
TV_COMMAND("vkf get",
           "FILE TYPE [KEYNAME KEYVALUE] PARAM [--section NAME] [--rez PATH | --data DIR]",
           "print one value (exit 1 when missing)\n" TV_VKF_HELP, RunGet);
