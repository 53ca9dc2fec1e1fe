// tvtool net: one form post, one request through the server-request queue, and
// the connection check, each under the transfer policy of the start-up
// configuration (or of a configuration file given with --config).
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cpp/UtilsText.h"
#include "cpp/VekLog.h"
#include "game/core/GameConfig.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekNet/VekCheckINetConn.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/PlatHttp.h"
#include "platform/PlatTime.h"
#include "tools/tvtool/TvNet.h"

namespace
{

// Three commands exercise the network classes from the outside, each applying its NetSetup before
// the first request so that the policy is in force. RunPost drives a single CVekHTTPPost and
// reports its states as they change. RunQueue sends through CVekServerPost and recovers the course
// of the tries from a temporary log, since the tracker yields only a state and a byte count.
// RunGet waits for CVekCheckINetConn and turns its answer into the exit code.
void PrintState(int nState)
{
    std::printf("state 0x%x %s\n", nState, CVekHTTPPost::GetStateText(nState));
}

// Writes by length, so a reply with zero bytes or without a terminator comes out whole.
void PrintReply(const char* pReply, size_t n)
{
    std::printf("reply: ");
    std::fwrite(pReply, 1, n, stdout);
    std::printf("\n");
}

int RunPost(tvtool::Args& a)
{
    tvtool::NetSetup net;
    int nMode = 2, nTimeout = 30, nSize = 65536;
    a.Int("--mode", &nMode, 1, 3).Int("--timeout", &nTimeout, 1, 3600);
    a.Int("--size", &nSize, 1, 1 << 24);
    net.Declare(a);
    if (!a.Parse(3, 3))
        return tvtool::kExitUsage;
    // Apply returns 0 to go on; any other value is the command's exit code.
    if (int rc = net.Apply(a))
        return rc;
    CVekHTTPPost post;
    int nState = post.Init(a[0], a[1], nMode, nTimeout);
    PrintState(nState);
    if (nState != VekHTTPPostState_Initialized)
        return a.Fail("cannot set up the request");
    std::vector<char> reply((size_t)nSize);
    const char* pBody = a[2];
    int nLast = post.Post(pBody, (uint32_t)std::strlen(pBody), reply.data(), (uint32_t)nSize);
    PrintState(nLast);
    for (;;)
    {
        // The test comes before the sleep, so a post that has already ended when Post returns
        // leaves at once. StartingPost is tested separately so that a request still starting keeps
        // the loop running.
        if (!CVekHTTPPost::IsStateWaiting(nLast) && nLast != VekHTTPPostState_StartingPost)
            break;
        plat::SleepMs(10);
        // In polled mode the request advances only through Update, so this loop is what drives it.
        // In the other modes the loop just reads the state.
        int nState2 = nMode == VekHTTPPostMode_Polled ? post.Update() : post.GetState();
        if (nState2 != nLast)
            PrintState(nState2);
        nLast = nState2;
    }
    std::printf("bytes %u\n", post.GetNumBytesRead());
    // The byte count is printed before this test, so a failed request still shows how much had
    // arrived.
    if (!CVekHTTPPost::IsStateCompleted(nLast))
        return a.Fail("the request ended with %s", CVekHTTPPost::GetStateText(nLast));
    PrintReply(reply.data(), post.GetNumBytesRead());
    return tvtool::kExitOk;
}

int RunQueue(tvtool::Args& a)
{
    tvtool::NetSetup net;
    int nFlags = 0, nTries = 1, nStagger = 5, nTimeout = 30, nSize = 4096;
    a.Int("--flags", &nFlags, 0, 0x1F).Int("--tries", &nTries, 1, 20);
    a.Int("--stagger", &nStagger, 1, 3600).Int("--timeout", &nTimeout, 1, 3600);
    a.Int("--size", &nSize, 0, 1 << 24);
    net.Declare(a);
    if (!a.Parse(3, 3))
        return tvtool::kExitUsage;
    if (int rc = net.Apply(a))
        return rc;
    // The queue's log tells each try's host and judgement.
    char szLog[] = "/tmp/tvtool-net-XXXXXX";
    // mkstemp replaces the X characters in szLog with a unique name and creates the file. Only the
    // name is needed, because the log opens the file by path, so the descriptor is closed at once.
    // Every return from here on has to remove the file.
    int fd = mkstemp(szLog);
    if (fd < 0)
        return a.Fail("no temporary file");
    close(fd);
    CVekLog log;
    log.Init(szLog, true, false);
    CVekServerPost queue;
    queue.SetVekLog(&log);
    if (!queue.Init())
    {
        std::remove(szLog);
        return a.Fail("the queue cannot start");
    }
    // The extra byte is not announced to the queue, which is told nSize. It stays zero, so the
    // strlen below stops even if the reply fills the buffer.
    std::vector<char> reply((size_t)nSize + 1);
    CVekServerPostTracker* pTracker = nullptr;
    int nState = 0;
    uint32_t nBytes = 0;
    bool bQueued = queue.Post(a[0], a[1], a[2], nFlags, nSize ? reply.data() : nullptr, nSize,
                              &pTracker, 0, nTimeout, nTries, nStagger);
    if (bQueued)
    {
        while ((nState = queue.GetState(pTracker)) == VekServerPost_Working)
            plat::SleepMs(20);
        // The byte count belongs to the tracker and must be read before the tracker is released.
        nBytes = queue.GetNumBytesRead(pTracker);
        queue.ReleaseTracker(pTracker);
    }
    // The queue holds a pointer to the log, so it is ended first. Both must be finished before the
    // file is read back, or the last lines could be missing.
    queue.Term();
    log.Term();
    std::ifstream in(szLog);
    for (std::string line; std::getline(in, line);)
    {
        const std::string kInit = "CVekHTTPPost::Init sUrl=";
        if (line.compare(0, kInit.size(), kInit) == 0)
        {
            std::string host = line.substr(kInit.size());
            // The host runs up to the first space: "sUrl=abc def" prints "try abc". Without a
            // space, find returns npos and substr keeps the rest of the line.
            std::printf("try %s\n", host.substr(0, host.find(' ')).c_str());
        }
        else if (line.compare(0, 15, "CVekServerPost ") == 0)
            std::printf("%s\n", line.c_str() + 15);
    }
    std::remove(szLog);
    // Checked only after the log has been printed and removed, so a refused request still shows
    // its log lines.
    if (!bQueued)
        return a.Fail("the request was refused");
    std::printf("state %i\n", nState);
    if (nState != VekServerPost_Done)
        return a.Fail("the request ended in state %i", nState);
    if (nSize)
        PrintReply(reply.data(), std::strlen(reply.data()));
    std::printf("bytes %u\n", nBytes);
    return tvtool::kExitOk;
}

int RunGet(tvtool::Args& a)
{
    tvtool::NetSetup net;
    int nTimeout = 15;
    a.Int("--timeout", &nTimeout, 1, 3600);
    net.Declare(a);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    if (int rc = net.Apply(a))
        return rc;
    CVekCheckINetConn check;
    if (!check.Init(a[0], nTimeout))
        return a.Fail("the check cannot start");
    int nState;
    bool bTimedOut = false;
    // The state is read once more after the time-out is noticed, before the flag ends the loop. An
    // answer that arrives at that last moment therefore still counts as reachable.
    while ((nState = check.GetState()) == VekCheckINetConn_Working && !bTimedOut)
    {
        plat::SleepMs(20);
        bTimedOut = check.CheckForTimeout();
    }
    check.Term();
    if (nState == VekCheckINetConn_Reachable)
    {
        std::printf("reachable\n");
        return tvtool::kExitOk;
    }
    if (bTimedOut)
        std::printf("not reachable: no answer within %d s\n", nTimeout);
    else
        std::printf("not reachable\n");
    // Returned without a.Fail, because "not reachable" is a regular result already printed on
    // stdout.
    return tvtool::kExitFail;
}

} // namespace

TV_COMMAND(
    "net post",
    "[--mode N] [--timeout S] [--size N] [--config F] [--connect-to ADDR:PORT] HOST PATH BODY",
    "send one form post and print each state change, the byte count and the reply\n"
    "--mode N: 1 blocking, 2 polled (default), 3 on a task of its own.\n"
    "--size N: the reply buffer (default 65536; the reply is cut to N - 1 bytes).\n"
    "--config F: an information file whose [servers] and [BUILD] keys give the\n"
    "allowlist, the hosts for plain http and the CA file.\n"
    "--connect-to ADDR:PORT: every connection goes there; host names and\n"
    "certificate checks stay as they are.",
    RunPost);
TV_COMMAND("net queue",
           "[--flags N] [--tries N] [--stagger S] [--timeout S] [--size N] [--config F]\n"
           "[--connect-to ADDR:PORT] SUFFIX PATH BODY",
           "send one request through the server-request queue and print each try's host,\n"
           "the judgements, the final state and the reply\n"
           "--flags N: 1 fixed host, 2 payload as given, 4 reply as given, 8 with 4: reply\n"
           "not checked, 16 simple-binary scrambling. --size 0: no reply wanted.",
           RunQueue);
TV_COMMAND("net get", "[--timeout S] [--config F] [--connect-to ADDR:PORT] URL",
           "check that a link can be reached: prints reachable (exit 0) or not reachable (exit 1)\n"
           "--timeout S: give up after S seconds (default 15).",
           RunGet);
