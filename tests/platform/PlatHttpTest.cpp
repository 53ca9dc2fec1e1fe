// The transfer policy and transfers against the loopback test server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/PlatHttp.h"
#include "tests/net/NetTestServer.h"

namespace
{

TEST(PlatHttpPolicy, HostsMatchAnEntryOrLieUnderIt)
{
    // One entry has capitals and a final dot, yet "mail.example" must match it; "NET.TEST" and
    // "net.test." vary the host side the same way. A match must also start at a label boundary:
    // "evilnet.test" ends in "net.test" and "b" ends "a.b", but neither is that host or lies under
    // it.
    const std::vector<std::string> list = {"net.test", "Mail.Example.", "a.b"};
    struct
    {
        const char* host;
        bool match;
    } cases[] = {
        {"net.test", true},
        {"try1.srv3.net.test", true},
        {"NET.TEST", true},
        {"mail.example", true},
        {"x.mail.example", true},
        {"evilnet.test", false},
        {"net.test.evil", false},
        {"b", false},
        {"", false},
        {"net.test.", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, plat::HttpHostMatches(list, c.host)) << c.host;
    // An empty list matches no host, so a policy left unset lets nothing through.
    EXPECT_FALSE(plat::HttpHostMatches({}, "net.test"));
}

TEST(PlatHttpPolicy, HttpsForAllowedHostsPlainHttpOnlyForListedOnes)
{
    plat::HttpPolicy p;
    p.allow = {"net.test", "plain.example"};
    p.plainHttp = {"plain.example"};
    // The policy belongs to the process, not to a transfer, so it has to be in place before the
    // first check.
    plat::HttpSetPolicy(p);
    struct
    {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://net.test/x", true},       {"https://try1.srv2.net.test:8443/x?y=1", true},
        {"http://net.test/x", false},       {"http://plain.example/x", true},
        {"https://other.example/x", false}, {"ftp://net.test/x", false},
        {"file:///etc/passwd", false},      {"not a link", false},
    };
    for (const auto& c : cases)
    {
        // A fresh string for each case: a reason left from an earlier refusal would make an
        // allowed link look refused.
        std::string why;
        EXPECT_EQ(c.ok, plat::HttpUrlAllowed(c.url, &why)) << c.url;
        EXPECT_EQ(c.ok, why.empty()) << c.url << ": " << why;
    }
    // Back to the default policy, which refuses even https to a host allowed a moment ago. The
    // null below shows that the reason is optional.
    plat::HttpSetPolicy(plat::HttpPolicy());
    EXPECT_FALSE(plat::HttpUrlAllowed("https://net.test/x", nullptr));
}

void RunToEnd(plat::HttpTransfer& t)
{
    // The step count is capped, so a transfer that does not finish reaches the caller's checks
    // instead of looping forever.
    for (int i = 0; i < 1000 && !t.Done(); ++i)
        t.StepWait(20);
}

std::string ReadAll(plat::HttpTransfer& t)
{
    std::string s;
    char buf[256];
    // The first Read that gives 0 ends the loop, so call this after RunToEnd, when no more can
    // arrive.
    while (size_t n = t.Read(buf, sizeof(buf)))
        s.append(buf, n);
    return s;
}

class PlatHttpTransfer : public ::testing::Test
{
protected:
    // Each test gets a new fixture, so the request log starts empty. The server also outlives the
    // transfers, which are locals of the test body.
    tvtest::NetTestServer m_server;
};

TEST_F(PlatHttpTransfer, PostsTheBodyAndReadsTheReply)
{
    ASSERT_GT(m_server.Port(), 0);
    plat::HttpTransfer t;
    plat::HttpTransfer::Options o;
    o.method = "POST";
    // The length is given because of the NUL: five characters, the NUL and "c" make 7, while a
    // plain C string would stop at 5.
    std::string body("a=1&b\0c", 7);
    o.body = body.data();
    o.bodyLength = body.size();
    o.contentType = "application/x-www-form-urlencoded";
    ASSERT_TRUE(t.Start("https://try2.srv5.net.test/echo", o)) << t.Error();
    RunToEnd(t);
    EXPECT_TRUE(t.Ended()) << t.Error();
    EXPECT_TRUE(t.Opened());
    EXPECT_EQ(200, t.Status());
    EXPECT_EQ(body, ReadAll(t));
    ASSERT_EQ(1u, m_server.Lines().size());
    EXPECT_EQ("1 POST /echo try2.srv5.net.test 7", m_server.Lines()[0]);
    EXPECT_EQ(body, m_server.Body(1));
}

TEST_F(PlatHttpTransfer, RedirectsAreNotFollowed)
{
    plat::HttpTransfer t;
    ASSERT_TRUE(t.Start("https://net.test/redirect", plat::HttpTransfer::Options()));
    RunToEnd(t);
    EXPECT_TRUE(t.Ended()) << t.Error();
    // A 302 is a reply like any other: the transfer ends without failing and its body can be read.
    EXPECT_EQ(302, t.Status());
    EXPECT_EQ("moved", ReadAll(t));
    EXPECT_EQ(1u, m_server.Lines().size());
}

TEST_F(PlatHttpTransfer, RefusalsFailTheTransfer)
{
    // An untrusted certificate.
    m_server.Apply(false);
    plat::HttpTransfer t;
    // Start succeeds here, since the certificate is only seen while the transfer is stepped. A
    // policy refusal, below, makes Start itself return false.
    ASSERT_TRUE(t.Start("https://net.test/ok", plat::HttpTransfer::Options()));
    RunToEnd(t);
    EXPECT_TRUE(t.Failed());
    EXPECT_FALSE(t.Opened());
    // http to a host not listed for it: refused before any connection.
    m_server.Apply(true);
    EXPECT_FALSE(t.Start("http://net.test/ok", plat::HttpTransfer::Options()));
    EXPECT_TRUE(t.Failed());
    // A host not on the allowlist.
    EXPECT_FALSE(t.Start("https://elsewhere.example/ok", plat::HttpTransfer::Options()));
    // A closed port.
    plat::HttpSetConnectTo(("127.0.0.1:" + std::to_string(tvtest::ClosedPort())).c_str());
    ASSERT_TRUE(t.Start("https://net.test/ok", plat::HttpTransfer::Options()));
    RunToEnd(t);
    EXPECT_TRUE(t.Failed());
    // A reply that breaks off.
    m_server.Apply(true);
    ASSERT_TRUE(t.Start("https://net.test/truncated", plat::HttpTransfer::Options()));
    RunToEnd(t);
    EXPECT_TRUE(t.Failed());
    // The reply had begun before it broke off, so the transfer is both opened and failed.
    EXPECT_TRUE(t.Opened());
}

// A server that accepts and then says nothing: the transfer ends, failed,
// once the stall limit passes (lowered here to a second).
TEST_F(PlatHttpTransfer, AStalledServerFailsTheTransfer)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    ASSERT_EQ(0, bind(fd, (sockaddr*)&a, sizeof(a)));
    ASSERT_EQ(0, listen(fd, 4)); // the system accepts; nothing is ever read or sent
    // The port was left at zero for bind to choose a free one; this reads back which.
    ASSERT_EQ(0, getsockname(fd, (sockaddr*)&a, &len));
    plat::HttpSetConnectTo(("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str());
    plat::HttpSetLimits(1, 1);
    // With https the wait is for the TLS handshake, with http for the reply to a request.
    for (const char* url : {"https://net.test/ok", "http://plain.net.test/ok"})
    {
        m_server.Apply(true, {"plain.net.test"});
        // Set again after Apply, which points connections back at the test server.
        plat::HttpSetConnectTo(("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str());
        plat::HttpTransfer t;
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(t.Start(url, plat::HttpTransfer::Options()));
        RunToEnd(t);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(t.Done()) << url;
        EXPECT_TRUE(t.Failed()) << url;
        EXPECT_FALSE(t.Opened()) << url;
        // At the limit it names, not seconds after it (a loaded machine steps
        // late by a fraction).
        EXPECT_GE(seconds, 0.9) << url;
        EXPECT_LT(seconds, 2.5) << url << ": " << t.Error();
    }
    // The limits hold for the whole process, so later tests would otherwise run with one second.
    plat::HttpSetLimits(PLAT_HTTP_CONNECT_SECONDS, PLAT_HTTP_STALL_SECONDS);
    close(fd);
}

TEST_F(PlatHttpTransfer, TheBufferIsBounded)
{
    plat::HttpTransfer t;
    plat::HttpTransfer::Options o;
    o.keepMax = 1000;
    ASSERT_TRUE(t.Start("https://net.test/big/300000", o));
    RunToEnd(t);
    EXPECT_TRUE(t.Ended());
    // Full means the limit stopped the transfer: it ends early, without failing, with 1000 bytes
    // kept.
    EXPECT_TRUE(t.Full());
    EXPECT_EQ(1000u, t.Available());

    // Now the transfer runs on past the limit: all 300000 bytes are counted, the first 1000 fill
    // the buffer and 299000 are dropped, yet Full stays false.
    o.stopWhenFull = false;
    ASSERT_TRUE(t.Start("https://net.test/big/300000", o));
    RunToEnd(t);
    EXPECT_TRUE(t.Ended());
    EXPECT_FALSE(t.Full());
    EXPECT_EQ(1000u, t.Available());
    EXPECT_EQ(300000u, t.Received());
}

TEST_F(PlatHttpTransfer, AbortEndsAWaitingTransferFromAnotherThread)
{
    plat::HttpTransfer t;
    ASSERT_TRUE(t.Start("https://net.test/slow/20", plat::HttpTransfer::Options()));
    // The abort may land before the first step or during a wait; the result must be the same.
    std::thread stopper([&t] { t.Abort(); });
    RunToEnd(t);
    // The thread holds a reference to t, and destroying it unjoined would end the program.
    stopper.join();
    EXPECT_TRUE(t.Failed());
    EXPECT_EQ("aborted", t.Error());
}

TEST(PlatHttpPlain, PlainHttpForAListedHost)
{
    tvtest::NetTestServer server(true);
    server.Apply(true, {"plain.net.test"});
    plat::HttpTransfer t;
    ASSERT_TRUE(t.Start("http://plain.net.test/ok", plat::HttpTransfer::Options()));
    RunToEnd(t);
    EXPECT_TRUE(t.Ended()) << t.Error();
    EXPECT_EQ("retval=ok&length=0", ReadAll(t));
}

} // namespace
