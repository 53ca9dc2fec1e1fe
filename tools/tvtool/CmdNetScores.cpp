// tvtool net scores: a local table posted to its daily and all-time boards as
// the records exchange posts it, or a board fetched, against the leaderboard
// server of the start-up configuration.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsText.h"
#include "game/core/GameConfig.h"
#include "game/core/HighScoreMgr.h"
#include "lib/VekNet/VekNetScores.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/PlatPrefs.h"
#include "platform/PlatTime.h"
#include "tools/tvtool/TvNet.h"
#include "tools/tvtool/TvScores.h"

namespace
{

// Turns a client's status code into the word printed after "daily", "alltime" or "result". A code
// outside the list still prints, as "unknown", so an unexpected status never stops a run.
const char* ResultName(int n)
{
    switch (n)
    {
    case VekNetScores_Working: return "working";
    case VekNetScores_Done: return "done";
    case VekNetScores_Cancelled: return "cancelled";
    case VekNetScores_Failed: return "failed";
    case VekNetScores_FailedLate: return "failedlate";
    case VekNetScores_FailedSoon: return "failedsoon";
    case VekNetScores_NotInitialized: return "notinitialized";
    case VekNetScores_BadArgument: return "badargument";
    case VekNetScores_Refused: return "refused";
    case VekNetScores_Busy: return "busy";
    case VekNetScores_NoItems: return "noitems";
    case VekNetScores_NotInProgress: return "notinprogress";
    case VekNetScores_TooLong: return "toolong";
    default: return "unknown";
    }
}

// Polls the client until its request has ended (at most nSeconds).
int Wait(CVekNetScores* p, int nSeconds)
{
    // A null client yields NotInitialized here, which keeps the loop below from starting, so the
    // second call through p is reached only with a real client.
    int n = p ? p->UpdateServerComm() : VekNetScores_NotInitialized;
    // A hundred naps of 10 ms make a second: the default 300 seconds allow 30000 polls, with the
    // time spent inside the polls on top. If the count runs out the result is still Working, so
    // "working" in the output means the timeout ended the wait.
    for (int i = 0; n == VekNetScores_Working && i < nSeconds * 100; ++i)
    {
        plat::SleepMs(10);
        n = p->UpdateServerComm();
    }
    return n;
}

// Posts local table nBoard and reports three results: the two clients' and the table's. Only the
// table's decides the exit status, unless the settings cannot be stored. pLast may be null, which
// leaves no game marked for its ranks.
int Put(tvtool::Args& a, int nBoard, const char* pLast, int nTimeout)
{
    Utils_LoadLocalScoreTables();
    // Boards count from 1 on the command line and from 0 in the array, so --board 1 is element 0.
    // The caller has already refused 0.
    CHighScoreMgr& t = g_aryHighScoresLocal[nBoard - 1];
    // The entry and both ranks are cleared before the post, so the ranks printed at the end cannot
    // be left over from an earlier run in the same process.
    g_LastGame.pEntry = nullptr;
    g_LastGame.nDailyRank = g_LastGame.nAllTimeRank = 0;
    // The loop does not stop at a match, so of several entries with the same GUID the last one is
    // taken. Without pLast it does not run at all.
    for (int i = 0; pLast && i < t.GetNumEntries(); ++i)
        if (std::strcmp(t.GetEntryAtIndex(i)->GetGameGuid(), pLast) == 0)
            g_LastGame.pEntry = t.GetEntryAtIndex(i);
    // An unknown GUID is only reported. The table is still posted, with no entry marked as the
    // last game.
    if (pLast && !g_LastGame.pEntry)
        std::printf("no game %s\n", pLast);
    // Stays 0 when the post is refused, which the return below turns into a failure.
    int nTable = 0;
    if (!t.BeginPutEntriesToServer())
        std::printf("refused\n");
    else
    {
        // Each client's own result first; the table's poll then has them.
        std::printf("daily %s\n", ResultName(Wait(t.GetNetScores(), nTimeout)));
        std::printf("alltime %s\n", ResultName(Wait(t.GetNetScoresAllTime(), nTimeout)));
        // Polled once, after both waits have ended or timed out. Whatever the table reports now is
        // taken as its final result, and anything but 2 fails the command.
        nTable = t.CommUpdate();
        std::printf("table %d\n", nTable);
    }
    std::printf("dailyrank %d\nrank %d\n", g_LastGame.nDailyRank, g_LastGame.nAllTimeRank);
    // The pointer came from the table's own entries; it is dropped here so that nothing reads it
    // through g_LastGame once this run is over.
    g_LastGame.pEntry = nullptr;
    // Saved on each path, after a refusal or a failed exchange too. The sync below must follow the
    // save, and its failure outranks the table's result.
    Utils_SaveLocalScoreTables();
    if (!plat::PrefsSync())
        return a.Fail("cannot store the settings: %s", plat::PrefsWriteError().c_str());
    return nTable == 2 ? tvtool::kExitOk : tvtool::kExitFail;
}

// Fetches one named board into a table of its own, leaving the local score tables alone. The table
// is printed even when the exchange ended badly, so the output shows what had arrived.
int Get(const char* pBoard, int nTimeout)
{
    CHighScoreMgr t;
    // The fetch is begun only if Init succeeded. Both failures print the same word, and Term runs
    // in either case.
    if (!t.Init(pBoard, false, HIGHSCORE_SHOWN_ENTRIES) || !t.BeginGetEntriesFromServer())
    {
        std::printf("refused\n");
        t.Term();
        return tvtool::kExitFail;
    }
    std::printf("result %s\n", ResultName(Wait(t.GetNetScores(), nTimeout)));
    const int nTable = t.CommUpdate();
    std::printf("table %d\n", nTable);
    tvtool::Scores_PrintTable(t, false);
    t.Term();
    return nTable == 2 ? tvtool::kExitOk : tvtool::kExitFail;
}

// Checks the arguments, sets up the network, version and home folder, then runs one of the two
// exchanges between the start and the end of the server queue.
int RunNetScores(tvtool::Args& a)
{
    tvtool::NetSetup net;
    const char* pHome = nullptr;
    const char* pLast = nullptr;
    const char* pVersion = nullptr;
    // 0 lies outside the range that --board accepts, so it can stand for "not given".
    int nBoard = 0, nTimeout = 300;
    a.Text("--home", &pHome)
        .Text("--last", &pLast)
        .Text("--version", &pVersion)
        .Int("--board", &nBoard, 1, HIGHSCORE_NUM_BOARDS)
        .Int("--timeout", &nTimeout, 1, 3600);
    net.Declare(a);
    if (!a.Parse(1, 2))
        return tvtool::kExitUsage;
    const bool bPut = std::strcmp(a[0], "put") == 0;
    // The condition splits by mode: put takes just its own word and needs --board, while get needs
    // exactly one more word. "put" without --board and "get" without a name are both usage errors,
    // as is any other first word.
    if (bPut ? a.Count() != 1 || !nBoard : std::strcmp(a[0], "get") != 0 || a.Count() != 2)
        return a.UsageError("put --board N, or get NAME");
    if (int rc = net.Apply(a))
        return rc;
    // Has to be in place before an exchange starts, since this is the version that gets sent. The
    // copy is bounded by the size of the configuration's field.
    Vek_StrCopy(g_Config.sVersionStringWithTimeStamp, sizeof(g_Config.sVersionStringWithTimeStamp),
                pVersion ? pVersion : g_Config.sVersionString);
    // Must come before Put, which loads the local tables as its first step.
    tvtool::Scores_UseHome(pHome);
    if (!g_VekServerPost.Init())
        return a.Fail("the server queue did not start");
    // Both exchanges return here on success and on failure, so the queue started above is ended on
    // each path.
    const int rc = bPut ? Put(a, nBoard, pLast, nTimeout) : Get(a[1], nTimeout);
    g_VekServerPost.Term();
    return rc;
}

} // namespace

TV_COMMAND("net scores",
           "[--config F] [--connect-to ADDR:PORT] [--version V] [--timeout S]\n"
           "put --board N [--home DIR] [--last GUID] | get NAME",
           "the leaderboard exchange of one table\n"
           "put: local table N posted to its daily and all-time boards as the records\n"
           "exchange posts it (GUID: the game whose ranks are read), printing each\n"
           "client's result, the table's (2 ended well, 3 failed) and the ranks; the post\n"
           "counts are stored. get: board NAME's places 1 to 20, printed as a table.\n"
           "Exit 1 when the table's result is not 2. --version: the version sent\n"
           "(default the configuration's).",
           RunNetScores);
