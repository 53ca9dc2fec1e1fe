// tvtool net update: one query of the update client through the server-request
// queue, under the transfer policy of the start-up configuration.
#include "tools/tvtool/TvArgs.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "game/net/UpdateMgr.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/PlatTime.h"
#include "tools/tvtool/TvNet.h"

namespace
{

// Runs one query from start to end: queue, client, polling, printing, then teardown in the
// opposite order. The exit status comes from the query alone; what --process returns is only
// printed.
int RunUpdate(tvtool::Args& a)
{
    tvtool::NetSetup net;
    int nLimit = 10;
    bool bProcess = false;
    a.Int("--limit", &nLimit, 0, 1 << 20).Flag("--process", &bProcess);
    net.Declare(a);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (int rc = net.Apply(a))
        return rc;
    // The queue must be running before the update client starts, because the query goes through
    // it.
    if (!g_VekServerPost.Init())
        return a.Fail("the queue cannot start");
    g_UpdateMgr.Init();
    // Preset so that a query which cannot even begin is reported as failed, with no polling.
    int nStatus = UpdateStatus_Failed;
    // Polls every 20 ms for as long as the status is Working; the loop has no time limit of its
    // own.
    if (g_UpdateMgr.GetUpdatesFromServer(nLimit, true))
        while ((nStatus = g_UpdateMgr.GetUpdateServerStatus()) == UpdateStatus_Working)
            plat::SleepMs(20);
    // An answer without updates is a good answer too, so both endings count as success.
    bool ok = nStatus == UpdateStatus_Updates || nStatus == UpdateStatus_NoUpdates;
    for (const CVekBaseListElem* p = g_UpdateMgr.GetFirstUpdate(); p; p = p->Next())
    {
        const CVekUpdate* u = static_cast<const CVekUpdate*>(p);
        // The decoded text is a new array that belongs to this loop, hence the delete[] below,
        // which does nothing for an update without data.
        char* data = u->GetData() ? VekDecodeSpecialHTTPChars(u->GetData()) : nullptr;
        std::printf("update %" PRId64 " %s %s\n", u->GetID(), u->GetAction(), data ? data : "");
        delete[] data;
    }
    std::printf("status %i\n", nStatus);
    // Processing comes after the listing, so the updates are printed while still queued, and
    // before the next start is printed, so that line shows the raised value.
    if (bProcess)
        std::printf("processed %i\n", g_UpdateMgr.ProcessUpdates());
    std::printf("next start %" PRId64 "\n", g_UpdateMgr.GetLastID());
    // The exchange is cancelled and the client ended while the queue still exists.
    g_UpdateMgr.CancelUpdateServerComm();
    g_UpdateMgr.Term();
    g_VekServerPost.Term();
    return ok ? tvtool::kExitOk : a.Fail("the query failed");
}

} // namespace

TV_COMMAND("net update", "[--limit N] [--process] [--config F] [--connect-to ADDR:PORT]",
           "ask the update service ([servers] update) for updates and print them (id, action,\n"
           "decoded data), the status and the next query's start\n"
           "--process: process the queued updates, which raises the next start.",
           RunUpdate);
