// One HTTP post: arguments, the record pool, addresses, escapes, and requests
// in each mode against the loopback test server.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cpp/VekLog.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "platform/PlatTime.h"
#include "tests/net/NetTestServer.h"

namespace
{

// Six refused calls, then one object taken through a post before Init, a good Init and a second
// one. The codes are written as numbers, so a change to a code's value fails here.
TEST(VekHTTPPostInit, BadArgumentsAndSecondInit)
{
    // Each row spoils one argument and leaves the rest good, so a refusal can only come from that
    // one: file empty or null, host empty, mode just outside 1 to 3, timeout 0.
    struct
    {
        const char *url, *file;
        int mode;
        int64_t timeout;
    } bad[] = {
        {"net.test", "", 2, 5},   {"net.test", nullptr, 2, 5}, {"", "/p", 2, 5},
        {"net.test", "/p", 0, 5}, {"net.test", "/p", 4, 5},    {"net.test", "/p", 2, 0},
    };
    for (const auto& c : bad)
    {
        CVekHTTPPost p;
        EXPECT_EQ(0x20002, p.Init(c.url, c.file, c.mode, c.timeout)) << c.mode;
        // A refused Init leaves the object as it was before: the state is 0x20009, the same code
        // Post gives below when Init was never called, and no host is kept.
        EXPECT_EQ(0x20009, p.GetState());
        EXPECT_EQ(nullptr, p.GetURL());
    }
    CVekHTTPPost p;
    EXPECT_EQ(0x20009, p.Post("x", nullptr, 0));
    EXPECT_EQ(0x30001, p.Init("net.test", "/p", 2, 5));
    // The second Init is refused with 0x2000e but leaves the first one's host and state in place,
    // as the next two checks show.
    EXPECT_EQ(0x2000e, p.Init("net.test", "/p", 2, 5));
    EXPECT_STREQ("net.test", p.GetURL());
    EXPECT_STREQ("initialized", CVekHTTPPost::GetStateText(p.GetState()));
    EXPECT_STREQ("none", CVekHTTPPost::GetStateText(0x12345));
    EXPECT_STREQ("error no callback context info rec", CVekHTTPPost::GetStateText(0x20012));
}

TEST(VekHTTPPostInit, ThePoolHoldsThirtyTwoRequests)
{
    // The vector keeps all 32 objects alive, and with them the records they took in Init. A record
    // is tied up from Init until Term.
    std::vector<std::unique_ptr<CVekHTTPPost>> posts;
    for (int i = 0; i < 32; ++i)
    {
        posts.emplace_back(new CVekHTTPPost);
        ASSERT_EQ(0x30001, posts.back()->Init("net.test", "/p", 2, 5)) << i;
    }
    CVekHTTPPost extra;
    // The 33rd Init finds no free record. The failure is not final: once any holder calls Term,
    // here one from the middle, the same object can be initialised.
    EXPECT_EQ(0x20012, extra.Init("net.test", "/p", 2, 5));
    EXPECT_FALSE(extra.GetInitialized());
    posts[7]->Term();
    EXPECT_EQ(0x30001, extra.Init("net.test", "/p", 2, 5));
}

TEST(VekHTTPPostAddress, HostAndPathJoined)
{
    plat::HttpPolicy policy;
    // JoinAddress picks the scheme from this policy when the host names none: https as a rule,
    // http for a plainHttp host, with or without a port. A scheme already in the host is kept,
    // capitals included.
    policy.allow = {"net.test"};
    policy.plainHttp = {"plain.net.test"};
    plat::HttpSetPolicy(policy);
    struct
    {
        // A slash is added only when neither side has one, and none is taken away: "net.test/"
        // with "/p" gives a double slash.
        const char *host, *path, *joined;
    } cases[] = {
        {"net.test", "p/q", "https://net.test/p/q"},
        {"net.test/", "/p", "https://net.test//p"},
        {"net.test", "/p", "https://net.test/p"},
        {"net.test/", "p", "https://net.test/p"},
        {"http://net.test", "p", "http://net.test/p"},
        {"HTTPS://net.test", "p", "HTTPS://net.test/p"},
        {"plain.net.test", "p", "http://plain.net.test/p"},
        {"plain.net.test:8080", "p", "http://plain.net.test:8080/p"},
    };
    for (const auto& c : cases)
    {
        char out[600];
        CVekHTTPPost::JoinAddress(c.host, c.path, out, sizeof(out));
        EXPECT_STREQ(c.joined, out) << c.host << " + " << c.path;
    }
    // The full address would be 17 + 600 = 617 characters. It stops at 511, not at the 599 this
    // buffer could hold, so JoinAddress has a limit of its own below the size passed in.
    std::string longPath(600, 'a');
    char out[600];
    CVekHTTPPost::JoinAddress("net.test", longPath.c_str(), out, sizeof(out));
    EXPECT_EQ(511u, std::strlen(out));
    plat::HttpSetPolicy(plat::HttpPolicy());

    // Valid escapes stay, except that one for a character needing none is undone (%7e becomes ~).
    // A space and bytes above 127 are escaped with capital hex digits, and a % that starts no
    // escape becomes %25.
    struct
    {
        const char *in, *out;
    } escapes[] = {
        {"https://net.test/a%20b", "https://net.test/a%20b"},
        {"https://net.test/a b", "https://net.test/a%20b"},
        {"https://net.test/\xC3\xA9?x=1&y=%7e", "https://net.test/%C3%A9?x=1&y=~"},
        {"https://net.test/100%", "https://net.test/100%25"},
    };
    for (const auto& e : escapes)
    {
        char re[600];
        CVekHTTPPost::ReEscapeAddress(e.in, re, sizeof(re));
        EXPECT_STREQ(e.out, re) << e.in;
    }
}

TEST(VekHTTPPostEscapes, EncodeAndDecode)
{
    char out[64];
    // Escapes are a backslash and three octal digits: '=' is 61, octal 075, and '&' is 38, octal
    // 046.
    ASSERT_TRUE(VekEncodeSpecialHTTPChars("a=b&c", out, sizeof(out)));
    EXPECT_STREQ("a\\075b\\046c", out);
    char back[64];
    ASSERT_TRUE(VekDecodeSpecialHTTPChars(out, back, sizeof(back)));
    EXPECT_STREQ("a=b&c", back);
    // A backslash is doubled instead of written in octal, and '~' passes unchanged. Byte E9 is
    // 233, octal 351, so bytes above 127 must be handled as unsigned.
    ASSERT_TRUE(VekEncodeSpecialHTTPChars("\xE9[]\\~", out, sizeof(out)));
    EXPECT_STREQ("\\351\\133\\135\\\\~", out);
    ASSERT_TRUE(VekDecodeSpecialHTTPChars(out, back, sizeof(back)));
    EXPECT_STREQ("\xE9[]\\~", back);
    // A lone backslash at the end, an escape of 0 and one above 255 stay.
    ASSERT_TRUE(VekDecodeSpecialHTTPChars("x\\", back, sizeof(back)));
    EXPECT_STREQ("x\\", back);
    // Octal 400 is 256, one more than a byte holds, and \12 has two digits where an escape takes
    // three. Text that is no escape is copied as it stands.
    ASSERT_TRUE(VekDecodeSpecialHTTPChars("\\000\\400\\12", back, sizeof(back)));
    EXPECT_STREQ("\\000\\400\\12", back);

    // Room: an escape needs four bytes, the terminator one.
    EXPECT_TRUE(VekEncodeSpecialHTTPChars("ab", out, 3));
    EXPECT_FALSE(VekEncodeSpecialHTTPChars("abc", out, 3));
    EXPECT_FALSE(VekEncodeSpecialHTTPChars("a=", out, 5));
    // One byte for 'a', four for the escape and one for the terminator make 6, which is why 5 was
    // refused.
    EXPECT_TRUE(VekEncodeSpecialHTTPChars("a=", out, 6));
    EXPECT_FALSE(VekEncodeSpecialHTTPChars("\\", out, 3)); // two bytes, but four of room
    // Decoding counts room by what comes out, not by what goes in: four characters become one byte
    // and a terminator.
    EXPECT_TRUE(VekDecodeSpecialHTTPChars("\\075", back, 2));
    EXPECT_FALSE(VekDecodeSpecialHTTPChars("ab", back, 2));
    EXPECT_STREQ("a", back); // what fits is kept, terminated
    // The fill leaves no zero in the first four bytes, so the text can only end after "ABC" if the
    // decoder writes the terminator itself.
    std::memset(back, 'x', 4);
    EXPECT_FALSE(VekDecodeSpecialHTTPChars("\\101\\102\\103\\104", back, 4));
    EXPECT_STREQ("ABC", back);

    // The forms without a buffer allocate their result, and the caller frees it with delete[].
    // Null in gives null out.
    char* p = VekEncodeSpecialHTTPChars("\xFF\xFF");
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("\\377\\377", p);
    char* q = VekDecodeSpecialHTTPChars(p);
    EXPECT_STREQ("\xFF\xFF", q);
    delete[] p;
    delete[] q;
    EXPECT_EQ(nullptr, VekEncodeSpecialHTTPChars(nullptr));
}

// Polls a request to its end; the distinct states seen, in order.
std::vector<int> Drive(CVekHTTPPost& p)
{
    std::vector<int> seen;
    // The cap of 1000 rounds, about 10 seconds, keeps a stuck request from hanging the run. The
    // last state is then still a waiting one and fails the caller's check. The first round always
    // stores a state, so back() is valid on the result.
    for (int i = 0; i < 1000; ++i)
    {
        int s = p.Update();
        if (seen.empty() || seen.back() != s)
            seen.push_back(s);
        // 0x30002 is what Post returns for an accepted request. It is tested beside IsStateWaiting
        // so that polling goes on in that state too.
        if (!CVekHTTPPost::IsStateWaiting(s) && s != 0x30002)
            break;
        plat::SleepMs(10);
    }
    return seen;
}

// Googletest builds a new fixture for each TEST_F, so each test has its own server and its request
// numbers start at 1. The requests are locals of the test body and are gone before the server is.
class VekHTTPPostServer : public ::testing::Test
{
protected:
    tvtest::NetTestServer m_server;
};

TEST_F(VekHTTPPostServer, PolledPostSendsTheBodyAndReadsTheReply)
{
    CVekHTTPPost p;
    ASSERT_EQ(0x30001, p.Init("try1.srv4.net.test", "echo", 2, 10));
    // The explicit length of 12 keeps the zero byte inside the body; built from the literal alone,
    // the string would end after "name=A".
    std::string body("name=A\0B&x=\xE9", 12);
    char reply[64];
    EXPECT_EQ(0x30002, p.Post(body.data(), (uint32_t)body.size(), reply, sizeof(reply)));
    // Reading, or already past the reply's opening when the server was quick,
    // or (quicker still) done; while busy, a second post is refused.
    int first = p.Update();
    EXPECT_TRUE(first == 0x10005 || first == 0x10004 || first == 1) << std::hex << first;
    if (first != 1)
    {
        // The refusal must not disturb the running request: the checks below still find the first
        // body, not "again".
        EXPECT_EQ(0x2000c, p.Post("again", reply, sizeof(reply)));
    }
    // If the request had already ended, Drive's own Update has to report 1 again, so a final state
    // must hold when polled further.
    std::vector<int> seen = Drive(p);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(1, seen.back());
    EXPECT_EQ(body.size(), p.GetNumBytesRead());
    EXPECT_EQ(body, std::string(reply, p.GetNumBytesRead()));
    // The terminator follows the 12 bytes read and is not counted in GetNumBytesRead.
    EXPECT_EQ(0, reply[body.size()]);
    EXPECT_EQ(body, m_server.Body(1));
    EXPECT_EQ("1 POST /echo try1.srv4.net.test 12", m_server.Lines().at(0));
    EXPECT_STREQ("https://try1.srv4.net.test/echo", p.GetAddress());

    // The same request object posts again once the first has ended.
    EXPECT_EQ(0x30002, p.Post("k=v", reply, sizeof(reply)));
    EXPECT_EQ(1, Drive(p).back());
    EXPECT_STREQ("k=v", reply);
}

TEST_F(VekHTTPPostServer, ALongReplyIsCutToTheBuffer)
{
    m_server.WriteFile("ten", "0123456789");
    CVekHTTPPost p;
    ASSERT_EQ(0x30001, p.Init("net.test", "/file/ten", 2, 10));
    // No zero in the buffer beforehand, so the comparison below also shows that the terminator was
    // written. Of the ten bytes, three are kept and counted, and the request still ends as
    // completed.
    char reply[4] = {'#', '#', '#', '#'};
    p.Post("x", reply, sizeof(reply));
    EXPECT_EQ(1, Drive(p).back());
    EXPECT_EQ(3u, p.GetNumBytesRead());
    EXPECT_STREQ("012", reply);
}

TEST_F(VekHTTPPostServer, TransportFailuresEndAtOnceWithNoInternet)
{
    struct
    {
        const char* host;
        const char* path;
        bool trust;
        int port; // 0: the server's
    } cases[] = {
        {"net.test", "ok", false, 0},                   // untrusted certificate
        {"http://net.test", "ok", true, 0},             // http to an unlisted host
        {"elsewhere.example", "ok", true, 0},           // not on the allowlist
        {"net.test", "ok", true, tvtest::ClosedPort()}, // refused
        {"net.test", "truncated", true, 0},             // broke off after the reply began
    };
    for (const auto& c : cases)
    {
        m_server.Apply(c.trust);
        // The override has to follow Apply, so that a row with its own port has the last word on
        // where the connection goes.
        if (c.port)
            plat::HttpSetConnectTo(("127.0.0.1:" + std::to_string(c.port)).c_str());
        CVekHTTPPost p;
        ASSERT_EQ(0x30001, p.Init(c.host, c.path, 2, 30));
        char reply[64] = "";
        p.Post("x", reply, sizeof(reply));
        std::vector<int> seen = Drive(p);
        // All five causes end in the same code, apart from 0x20011 for a timeout. A reply that
        // broke off counts as zero bytes, even though part of it had arrived.
        EXPECT_EQ(0x20005, seen.back()) << c.host << "/" << c.path;
        EXPECT_EQ(0u, p.GetNumBytesRead()) << c.path;
    }
}

TEST_F(VekHTTPPostServer, ASilentServerTimesOut)
{
    CVekHTTPPost p;
    // The last argument is the timeout. It is short here, so that it runs out before Drive gives
    // up.
    ASSERT_EQ(0x30001, p.Init("net.test", "slow/10", 2, 1));
    char reply[64];
    p.Post("x", reply, sizeof(reply));
    EXPECT_EQ(0x20011, Drive(p).back());
}

TEST_F(VekHTTPPostServer, BlockingAndOwnTaskModes)
{
    // Declared before the requests and so destroyed after them, because a request with its own
    // task writes here while the test goes on.
    char reply[64];
    CVekHTTPPost blocking;
    ASSERT_EQ(0x30001, blocking.Init("net.test", "ok", 1, 10));
    // In mode 1 Post returns only when the request has ended, and gives the final state itself.
    EXPECT_EQ(1, blocking.Post("abc", reply, sizeof(reply)));
    EXPECT_STREQ("retval=ok&length=3", reply);

    CVekHTTPPost task;
    ASSERT_EQ(0x30001, task.Init("net.test", "ok", 3, 10));
    EXPECT_EQ(0x30002, task.Post("abcd", reply, sizeof(reply)));
    int s = 0;
    // Drive is not used here: in mode 3 the request's own task moves it on, and the test only
    // reads the state, without calling Update.
    for (int i = 0; i < 500; ++i)
    {
        s = task.GetState();
        if (!CVekHTTPPost::IsStateWaiting(s) && s != 0x30002)
            break;
        plat::SleepMs(10);
    }
    EXPECT_EQ(1, s);
    EXPECT_STREQ("retval=ok&length=4", reply);

    // Ending a request whose task still waits on a silent server: the task
    // stops, its transfer is aborted and it is joined.
    CVekHTTPPost slow;
    ASSERT_EQ(0x30001, slow.Init("net.test", "slow/20", 3, 30));
    EXPECT_EQ(0x30002, slow.Post("x", reply, sizeof(reply)));
    plat::SleepMs(100);
    EXPECT_TRUE(CVekHTTPPost::IsStateWaiting(slow.GetState()));
    slow.Term();
    EXPECT_FALSE(slow.GetInitialized());
}

TEST_F(VekHTTPPostServer, TheLogCarriesNoBodyOrReply)
{
    tvtest::TempDir dir;
    std::string path = dir.Path() + "/net.log";
    CVekLog log;
    log.Init(path.c_str(), true, false);
    CVekHTTPPost p;
    // The log is set before Init so that Init's own line is written to it.
    p.SetVekLog(&log);
    ASSERT_EQ(0x30001, p.Init("net.test", "echo", 2, 10));
    char reply[64];
    p.Post("secretpassword", reply, sizeof(reply));
    EXPECT_EQ(1, Drive(p).back());
    // The order matters: Term writes the last line looked for below, and the log must be closed
    // before the file is read back.
    p.Term();
    log.Term();
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(std::string::npos,
              s.str().find("CVekHTTPPost::Init sUrl=net.test sFile=echo nMode=2"));
    EXPECT_NE(std::string::npos,
              s.str().find("CVekHTTPPost::CommStateReadFile::Update m_pVekHTTPPost="));
    EXPECT_NE(std::string::npos, s.str().find("CVekHTTPPost::Term this="));
    // The echo route sends the body back, so one search covers both body and reply. The lines
    // found above prove that logging was on; without them this check would pass on an empty log.
    EXPECT_EQ(std::string::npos, s.str().find("secretpassword"));
}

} // namespace
