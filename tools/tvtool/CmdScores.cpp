// tvtool scores: the local high-score tables kept in the settings.
#include "tools/tvtool/TvArgs.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSettings.h"
#include "game/core/GameOptions.h"
#include "game/core/HighScoreMgr.h"
#include "lib/VekNet/VekNetScores.h"
#include "platform/PlatPrefs.h"
#include "tools/tvtool/TvScores.h"

// Points the settings at a file below pHome; null leaves the current path alone. It has to run
// before Utils_LoadLocalScoreTables, as in RunPrint and RunAdd, or the tables would come from the
// other settings file. With "/tmp/x" the path is "/tmp/x/config/TOVARRA5/" followed by
// PLAT_PREFS_FILE_NAME.
void tvtool::Scores_UseHome(const char* pHome)
{
    if (pHome)
        plat::PrefsSetFilePath(
            (std::string(pHome) + "/config/TOVARRA5/" PLAT_PREFS_FILE_NAME).c_str());
}

// Works on a table that is already loaded. The heading comes out in both modes, so an empty table
// still shows up as "0 entries".
void tvtool::Scores_PrintTable(CHighScoreMgr& t, bool bRaw)
{
    std::printf("[%s] %d entries\n", t.GetBoard(), t.GetNumEntries());
    if (bRaw)
    {
        // The cache text as stored, unscrambled.
        CVekNetScores* p = t.GetNetScores();
        // The raw text is looked up again in the settings under the board's own name, not rebuilt
        // from the loaded entries. Without a net scores object, or when the lookup fails, just the
        // heading is printed.
        if (p && p->GetEntriesFromIni(t.GetBoard(), g_sIniFile, "Scores"))
            std::printf("%s\n", p->GetInput());
        return;
    }
    for (int i = 0; i < t.GetNumEntries(); ++i)
    {
        const CHighScoreEntry* e = t.GetEntryAtIndex(i);
        char szTime[32];
        // The stored time is a signed int and RunAdd accepts the full int range, so a negative
        // time reaches the formatter as a large unsigned value. The buffer is filled here whenever
        // formatting fails, so the row below never prints it unset; the plain millisecond count is
        // printed beside it.
        if (!Utils_FormatTimeFromMS(szTime, (uint32_t)e->GetCompletionTime()))
            std::snprintf(szTime, sizeof(szTime), "--:--");
        std::printf("%2d %s | time %s (%d ms) | workers %d farmers %d materials %d | game %s"
                    " | install %s | progstart %" PRId64 " gamestart %" PRId64 " gameend %" PRId64
                    " | posts %d %d\n",
                    i + 1, e->GetName(), szTime, e->GetCompletionTime(), e->GetWorkersEmployed(),
                    e->GetFarmersEmployed(), e->GetMaterialsUsed(), e->GetGameGuid(),
                    e->GetInstallGuid(), e->GetProgramStart(), e->GetGameStart(), e->GetGameEnd(),
                    e->GetSuccessfulPostsDaily(), e->GetSuccessfulPostsAllTime());
    }
}

namespace
{

int RunPrint(tvtool::Args& a)
{
    const char* pHome = nullptr;
    int nBoard = 0;
    bool bRaw = false;
    // nBoard stays 0 unless --board is given. The option's range starts at 1, so 0 can stand for
    // "all tables" in the loop below.
    a.Text("--home", &pHome).Int("--board", &nBoard, 1, HIGHSCORE_NUM_BOARDS).Flag("--raw", &bRaw);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    tvtool::Scores_UseHome(pHome);
    Utils_LoadLocalScoreTables();
    // Boards count from 1 on the command line and from 0 in the array: --board 3 prints
    // g_aryHighScoresLocal[2].
    for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
        if (!nBoard || nBoard == i + 1)
            tvtool::Scores_PrintTable(g_aryHighScoresLocal[i], bRaw);
    // Loading covers all the local tables, so all of them are terminated, including those that
    // --board left out.
    for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
        g_aryHighScoresLocal[i].Term();
    return tvtool::kExitOk;
}

// Accepts a decimal number only if it fills the string to its end: "12x" stops at the x and fails.
// The empty string needs the separate *p test, because strtoll then leaves pEnd on the terminator,
// which looks like a complete parse. *pOut is written on success only.
bool ParseInt64(const char* p, int64_t* pOut)
{
    char* pEnd = nullptr;
    long long v = std::strtoll(p, &pEnd, 10);
    if (!*p || *pEnd)
        return false;
    *pOut = v;
    return true;
}

int RunAdd(tvtool::Args& a)
{
    const char* pHome = nullptr;
    const char* pName = nullptr;
    const char* pGuid = nullptr;
    const char* pEnd = nullptr;
    const char* pPostsDaily = nullptr;
    int nBoard = 0, nTime = 0, nWorkers = 0, nFarmers = 0, nMaterials = 0;
    a.Text("--home", &pHome)
        .Int("--board", &nBoard, 1, HIGHSCORE_NUM_BOARDS)
        .Text("--name", &pName)
        .Int("--time", &nTime, INT32_MIN, INT32_MAX)
        .Int("--workers", &nWorkers, INT32_MIN, INT32_MAX)
        .Int("--farmers", &nFarmers, INT32_MIN, INT32_MAX)
        .Int("--materials", &nMaterials, INT32_MIN, INT32_MAX)
        .Text("--guid", &pGuid)
        .Text("--end", &pEnd)
        .Text("--posts", &pPostsDaily);
    // The one positional allowed is the second number of --posts, since a text option takes a
    // single value.
    if (!a.Parse(0, 1))
        return tvtool::kExitUsage;
    // Any int, 0 included, is a legal time, so the value of nTime cannot tell whether the option
    // was there; Given can.
    if (!a.Given("--board") || !pName || !a.Given("--time"))
        return a.UsageError("--board, --name and --time are needed");
    int nDaily = 0, nAllTime = 0;
    if (pPostsDaily)
    {
        // With "--posts 3 40" the option holds "3" and the positional a[0] is "40", the all-time
        // count. Without --posts a positional has no meaning and is refused further down.
        if (a.Count() != 1 || !a.PosInt(0, &nAllTime, 0, 1000000))
            return a.UsageError("--posts takes two numbers: daily and all-time");
        nDaily = std::atoi(pPostsDaily);
    }
    else if (a.Count())
        return a.UsageError("unexpected argument %s", a[0]);
    int64_t nEndTime = 0;
    if (pEnd && !ParseInt64(pEnd, &nEndTime))
        return a.UsageError("--end: '%s' is not a number", pEnd);
    // Each game has its own identifier: the entry is found by it.
    char szGuid[UTILS_GUID_SIZE];
    // szGuid is declared outside this condition because pGuid may point into it until the game has
    // been entered.
    if (!pGuid)
        pGuid = Utils_CreateGuid(szGuid, true) ? szGuid : "";
    tvtool::Scores_UseHome(pHome);
    Utils_LoadLocalScoreTables();
    CHighScoreMgr& t = g_aryHighScoresLocal[nBoard - 1];
    // A null result means the table did not take the game; it is reported as "refused" and still
    // exits with kExitOk.
    CHighScoreEntry* p =
        HighScore_EnterGame(&t, pName, nTime, nWorkers, nFarmers, nMaterials, pGuid,
                            g_Options.sAppGuid, 0, 0, nEndTime, nDaily, nAllTime);
    int nPlace = 0;
    // The place is found by comparing pointers, so another entry with the same name and time
    // cannot be mistaken for the new one. Index 0 gives place 1; a null p skips the loop.
    for (int i = 0; p && i < t.GetNumEntries(); ++i)
        if (t.GetEntryAtIndex(i) == p)
            nPlace = i + 1;
    // The result line is printed only after the settings are stored, so "added place" is never
    // shown for an entry that failed to reach them.
    Utils_SaveLocalScoreTables();
    if (!plat::PrefsSync())
        return a.Fail("cannot store the settings: %s", plat::PrefsWriteError().c_str());
    if (p)
        std::printf("added place %d\n", nPlace);
    else
        std::printf("refused\n");
    return tvtool::kExitOk;
}

} // namespace

// The "1 to 8" in the help is written out, while the parser takes its limit from
// HIGHSCORE_NUM_BOARDS; a change to that constant needs this text changed as well.
TV_COMMAND("scores print", "[--home DIR] [--board N] [--raw]",
           "print the local high-score tables kept in the settings, every field\n"
           "--home: the XDG folders' base; --board: only that table (1 to 8);\n"
           "--raw: the unscrambled cache text instead.",
           RunPrint);
TV_COMMAND("scores add",
           "--board N --name S --time MS [--workers W] [--farmers F] [--materials M] [--guid G] "
           "[--end T] [--posts D A] [--home DIR]",
           "enter a finished game into a local table as the name entry does, save the tables\n"
           "and print 'added place P' or 'refused'.",
           RunAdd);
