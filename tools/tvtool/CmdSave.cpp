// tvtool save: the saved game's file image, packed from a snapshot, checked
// as the game reads it, and unpacked.
#include "tools/tvtool/TvArgs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/bar/Bar.h"
#include "game/levels/LevelMgr.h"
#include "game/play/PlayChain.h"
#include "game/play/PlayState.h"
#include "game/core/SaveFile.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "tools/tvtool/BarHarness.h"
#include "tools/tvtool/TownRun.h"
#include "tools/tvtool/TvArchive.h"

namespace
{

// Reads FILE as the game does: 0, or the exit status after the refusal.
int Read(tvtool::Args& a, const char* pPath, std::vector<unsigned char>* pOut, SaveFileInfo* pInfo)
{
    // Both routes fill the same result, data and info. Standard input has no path to open, so it
    // is read whole and decoded in memory, while a named file goes through the game's own reader.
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
    // A missing file is answered apart from the refusals, in the same words as an unreadable input
    // above.
    if (r == SAVEFILE_MISSING)
        return a.Fail("cannot read %s", pPath);
    if (r != SAVEFILE_OK)
    {
        // The refusal's text is made from the result and from what was read into pInfo, so pInfo
        // must not be null.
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
    // Checked before anything is written, so an empty or oversized snapshot leaves OUT untouched.
    if (data.empty() || data.size() > SAVEFILE_MAX_SNAPSHOT)
        return a.Fail("%s: a snapshot holds 1 to %i bytes, not %zu", a[0], SAVEFILE_MAX_SNAPSHOT,
                      data.size());
    // For standard output the image is built in memory first, so a failed encoding writes nothing.
    // A named file is left to SaveFile_Write, and only that route reports errno.
    if (tvtool::IsStdio(a[1]))
    {
        std::vector<unsigned char> image;
        if (!SaveFile_Encode(data.data(), data.size(), nMode, &image) ||
            !tvtool::WriteOutput(a[1], image.data(), image.size()))
            return a.Fail("cannot write %s", a[1]);
    }
    else if (!SaveFile_Write(a[1], data.data(), data.size(), nMode))
        return a.Fail("cannot write %s: %s", a[1], std::strerror(errno));
    return tvtool::kExitOk;
}

// Reads the file exactly as unpack does but keeps nothing: the line shows the size of the snapshot
// inside, not of the file, and the mode stored with it.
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

// Writes the snapshot alone. The mode read from the file is not passed on, so packing the result
// again needs --mode for an endless game.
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

// The track of a file named as the game names it ("..._Track7_...").
int TrackOfName(const char* pPath)
{
    // Looks at the first "_Track" in the whole path, folders included, and reads the number behind
    // its six characters. "a_Track7_b" gives 7; "a_Track12_b" reads 12, which is outside 1 to 9,
    // and so gives 2, as does a name without a number.
    const char* p = std::strstr(pPath, "_Track");
    int n = 0;
    if (p && std::sscanf(p + 6, "%d", &n) == 1 && n >= 1 && n <= 9)
        return n;
    return 2;
}

void PrintTrailer(const PlayChainReport& rep)
{
    const uint32_t* w = rep.adwTrailer;
    // Words are numbered from 1 in the output and in the name lookup, but from 0 in the array,
    // hence w[i - 1].
    for (int i = 1; i <= PLAYCHAIN_TRAILER_WORDS; i++)
    {
        // Words 20 to 35 are one text: 16 words of 4 bytes are the 64 bytes copied from w[19]. The
        // 65th byte stays zero and ends the string. Setting i to 35 lets the loop go on with word
        // 36.
        if (i == 20)
        {
            char szGuid[65] = {};
            std::memcpy(szGuid, &w[19], 64);
            std::printf("trailer 20-35 g_sGameGuid \"%s\"\n", szGuid);
            i = 35;
            continue;
        }
        const char* pName = PlayChain_TrailerWordName(i);
        // The name's prefix chooses the sign: a name starting with m or g whose third character is
        // n or b prints as signed. A word with all bits set thus shows as -1 under a name like
        // m_nX, and as 4294967295 under other names.
        if (pName[0] == 'm' || pName[0] == 'g')
            if (pName[2] == 'n' || pName[2] == 'b')
            {
                std::printf("trailer %d %s %d\n", i, pName, (int)w[i - 1]);
                continue;
            }
        std::printf("trailer %d %s %u\n", i, pName, (unsigned)w[i - 1]);
    }
}

// Checks the file, sets up the town, chooses track and mode, and only then runs the readers over
// the snapshot. The report is printed whether or not the chain was read to its end.
int RunChain(tvtool::Args& a)
{
    tvtool::ArchiveOptions archive;
    archive.Declare(a);
    int nTrack = 0;
    a.Int("--track", &nTrack, 1, 9);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    std::vector<unsigned char> data;
    SaveFileInfo info;
    // Done before the engine is set up, so a refused file ends the command early.
    if (int rc = Read(a, a[0], &data, &info))
        return rc;
    // The town's engine and services, as the town runner has them.
    CTownRun town;
    // The archive goes into the global manager and must be there before the game images are added.
    // Without an archive option nothing is opened here.
    if (archive.Given() && !archive.Open(a, g_RezMgr))
        return tvtool::kExitFail;
    town.AddGameImages();
    tvtool::CBarHarness::AddBarLogics();
    // 0 is outside the range of --track and so means "not given"; the file's name then decides.
    // Track and mode must both be set before the load below.
    g_Level.Chosen.nTrack = nTrack ? nTrack : TrackOfName(a[0]);
    g_Level.Chosen.nMode = info.nMode;
    std::printf("file bytes %zu mode %d track %d\n", data.size(), info.nMode,
                g_Level.Chosen.nTrack);
    CPlayState play;
    PlayChainReport rep;
    // Returns the place where reading ended, or null when a record failed. The report is filled in
    // both cases.
    const unsigned char* pEnd = play.Load(data.data(), data.data() + data.size(), &rep);
    // Records count from 0 in the report and from 1 in the output. After a failure this still
    // lists the records the report holds, which shows how far the chain came.
    for (int i = 0; i < rep.nRecords; i++)
        std::printf("record %d %s offset %zu size %zu\n", i + 1, PlayChain_RecordName(i),
                    rep.anOffset[i], rep.anSize[i]);
    if (rep.bTrailer)
        PrintTrailer(rep);
    // The loaded bar ends while the engine lives.
    g_Bar.Term();
    if (!pEnd)
    {
        // nFailed is also an index from 0, so it is raised by one to match the record lines above.
        std::printf("stopped at record %d %s offset %zu: %s\n", rep.nFailed + 1,
                    PlayChain_RecordName(rep.nFailed), rep.anOffset[rep.nFailed], rep.szWhy);
        return tvtool::kExitFail;
    }
    // The pointer difference is the number of bytes used. It may be smaller than the total, which
    // is shown beside it but does not change the exit status.
    std::printf("end %zu of %zu bytes\n", (size_t)(pEnd - data.data()), data.size());
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("save chain", "FILE [--track N] [--rez PATH | --data DIR]",
           "read a saved game's record chain through the game's readers (the track from\n"
           "the file's name, else 2): \"record N OWNER offset O size S\" for each record,\n"
           "\"trailer N NAME VALUE\" for the play state's words, then \"end E of N bytes\",\n"
           "or \"stopped at record N OWNER offset O: WHY\" (exit 1)",
           RunChain);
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
