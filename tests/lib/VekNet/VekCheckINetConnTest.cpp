// The connection check against the loopback test server.
#include <gtest/gtest.h>

#include <string>

#include "lib/VekNet/VekCheckINetConn.h"
#include "platform/PlatTime.h"
#include "tests/net/NetTestServer.h"

namespace
{

// Polls up to 1000 times with a 10 ms pause, so about ten seconds at least. If the check is still
// working then, that state is returned and the caller's comparison fails instead of the test
// hanging.
int Finish(CVekCheckINetConn& c)
{
    int s = c.GetState();
    for (int i = 0; i < 1000 && s == VekCheckINetConn_Working; ++i)
    {
        plat::SleepMs(10);
        s = c.GetState();
    }
    return s;
}

TEST(VekCheckINetConn, ArgumentsRefused)
{
    CVekCheckINetConn c;
    EXPECT_EQ(VekCheckINetConn_NotStarted, c.GetState());
    EXPECT_FALSE(c.Init(nullptr, 15));
    EXPECT_FALSE(c.Init("", 15));
    // The link is fine here, so it is the zero time limit that gets refused.
    EXPECT_FALSE(c.Init("https://net.test/", 0));
}

TEST(VekCheckINetConn, ReachableOnlyForACompleteReplyBelow400)
{
    tvtest::NetTestServer server;
    struct
    {
        const char* url;
        int state;
    } cases[] = {
        {"https://www.net.test/ok", VekCheckINetConn_Reachable},
        {"https://www.net.test/big/300000", VekCheckINetConn_Reachable}, // body dropped after 64 KB
        {"https://www.net.test/redirect", VekCheckINetConn_Reachable},   // not followed
        {"https://www.net.test/status/404", VekCheckINetConn_NotReachable},
        {"https://www.net.test/status/500", VekCheckINetConn_NotReachable},
        {"https://www.net.test/truncated", VekCheckINetConn_NotReachable},
        {"http://www.net.test/ok", VekCheckINetConn_NotReachable},   // plain http, not listed
        {"https://other.example/ok", VekCheckINetConn_NotReachable}, // not on the allowlist
    };
    for (const auto& c : cases)
    {
        CVekCheckINetConn check;
        ASSERT_TRUE(check.Init(c.url, 15));
        // A second Init is refused until Term is called, whether or not the first check has
        // finished.
        EXPECT_FALSE(check.Init(c.url, 15));
        EXPECT_EQ(c.state, Finish(check)) << c.url;
        check.Term();
        EXPECT_EQ(VekCheckINetConn_NotStarted, check.GetState());
    }
    // Six of the eight links reach the server. The plain http link and the host off the allowlist
    // end as not reachable without leaving a line there.
    EXPECT_EQ(6u, server.Lines().size()) << "refused links made no request";
    // An endless body: judged once the first 64 KB are read, not read on.
    {
        CVekCheckINetConn check;
        ASSERT_TRUE(check.Init("https://www.net.test/endless", 15));
        uint32_t start = plat::TickMs();
        EXPECT_EQ(VekCheckINetConn_Reachable, Finish(check));
        // Unsigned subtraction gives the right span even if the tick counter wraps between the two
        // readings.
        EXPECT_LT(plat::TickMs() - start, 5000u);
    }
    // An untrusted certificate.
    server.Apply(false);
    CVekCheckINetConn check;
    ASSERT_TRUE(check.Init("https://www.net.test/ok", 15));
    EXPECT_EQ(VekCheckINetConn_NotReachable, Finish(check));
}

TEST(VekCheckINetConn, TermStopsAWaitingCheck)
{
    tvtest::NetTestServer server;
    CVekCheckINetConn check;
    ASSERT_TRUE(check.Init("https://www.net.test/slow/20", 15));
    // Gives the request time to get under way, so that Term meets a check that is really waiting.
    plat::SleepMs(200);
    EXPECT_EQ(VekCheckINetConn_Working, check.GetState());
    EXPECT_FALSE(check.CheckForTimeout());
    check.Term();
    EXPECT_EQ(VekCheckINetConn_NotStarted, check.GetState());
    // A closed port.
    plat::HttpSetConnectTo(("127.0.0.1:" + std::to_string(tvtest::ClosedPort())).c_str());
    // After Term the same object can start again. The connection now goes to a local port with no
    // listener, so the check must finish as not reachable.
    ASSERT_TRUE(check.Init("https://www.net.test/ok", 15));
    EXPECT_EQ(VekCheckINetConn_NotReachable, Finish(check));
}

} // namespace
