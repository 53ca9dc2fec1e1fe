// tvtool save: the saved game's file image, packed from a snapshot, checked
// as the game reads it, and unpacked.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <vector>

#include "game/SaveFile.h"

namespace
{

// Reads FILE as the game does: 0, or the exit status after the refusal.
int Read(tvtool::Args& a, const char* pPath, std::vector<unsigned char>* pOut, SaveFileInfo* pInfo)
{
    SaveFileResult r;
    if (tvtool::IsStdio(pPath))
    {
        std::vector<unsigned char> image;
        if (!tvtool::ReadInput(pPath, image))
            return a.Fail("cannot read %s", pPath);
        r = SaveFile_Decode(image.data(), image.size(), pOut, pInfo);
    }
    else
        r = SaveFile_Read(pPath, pOut, pInfo);
    if (r == SAVEFILE_MISSING)
        return a.Fail("cannot read %s", pPath);
    if (r != SAVEFILE_OK)
    {
        char szLine[128];
        SaveFile_RefusalText(r, *pInfo, szLine, sizeof(szLine));
        return a.Fail("%s", szLine);
    }
    return tvtool::kExitOk;
}

int RunPack(tvtool::Args& a)
{
    int nMode = 0;
    a.Int("--mode", &nMode, 0, 1);
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    std::vector<unsigned char> data;
    if (!tvtool::ReadInput(a[0], data))
        return a.Fail("cannot read %s", a[0]);
    if (data.empty() || data.size() > SAVEFILE_MAX_SNAPSHOT)
        return a.Fail("%s: a snapshot holds 1 to %i bytes, not %zu", a[0], SAVEFILE_MAX_SNAPSHOT,
                      data.size());
    if (tvtool::IsStdio(a[1]))
    {
        std::vector<unsigned char> image;
        if (!SaveFile_Encode(data.data(), data.size(), nMode, &image) ||
            !tvtool::WriteOutput(a[1], image.data(), image.size()))
            return a.Fail("cannot write %s", a[1]);
    }
    else if (!SaveFile_Write(a[1], data.data(), data.size(), nMode))
        return a.Fail("cannot write %s", a[1]);
    return tvtool::kExitOk;
}

int RunCheck(tvtool::Args& a)
{
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    std::vector<unsigned char> data;
    SaveFileInfo info;
    if (int rc = Read(a, a[0], &data, &info))
        return rc;
    std::printf("ok bytes %zu mode %i\n", data.size(), info.nMode);
    return tvtool::kExitOk;
}

int RunUnpack(tvtool::Args& a)
{
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    std::vector<unsigned char> data;
    SaveFileInfo info;
    if (int rc = Read(a, a[0], &data, &info))
        return rc;
    if (!tvtool::WriteOutput(a[1], data.data(), data.size()))
        return a.Fail("cannot write %s", a[1]);
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("save pack", "SNAPSHOT OUT [--mode M]",
           "pack a snapshot into a saved game's file (mode 0 career, 1 endless)\n"
           "OUT is replaced whole, or kept when the write fails.",
           RunPack);
TV_COMMAND("save check", "FILE",
           "read a saved game's file as the game does: \"ok bytes N mode M\", or the refusal "
           "(exit 1)",
           RunCheck);
TV_COMMAND("save unpack", "FILE OUT", "write the snapshot of a saved game's file to OUT",
           RunUnpack);
