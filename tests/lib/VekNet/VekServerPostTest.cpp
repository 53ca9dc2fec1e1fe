// The server-request queue: host rotation, judging replies, refused posts, and
// requests through the worker against the loopback test server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/PlatTime.h"
#include "tests/net/NetTestServer.h"

namespace
{

TEST(VekNetURLMgr, RotationOverServersAndTries)
{
    CVekNetURLMgr m;
    EXPECT_EQ(nullptr, m.GetURL(nullptr, nullptr));
    ASSERT_TRUE(m.Init("d"));
    // Init may start on any of the 12 servers, so the test sets the server itself before it
    // expects exact names.
    EXPECT_GE(m.GetCurSrv(), 1);
    EXPECT_LE(m.GetCurSrv(), 12);
    m.SetCurSrv(12);
    std::string first = m.GetURL(nullptr, nullptr);
    EXPECT_EQ("try1.srv12.d", first);
    // The arguments are the hosts this request has already tried, the latest first. While its
    // server has a try left, the next request for a host stays there.
    std::string second = m.GetURL(first.c_str(), nullptr);
    EXPECT_EQ("try2.srv12.d", second);
    EXPECT_EQ("try3.srv12.d", std::string(m.GetURL(second.c_str(), first.c_str())));
    // Every try of server 12 used or failed: on to server 1.
    EXPECT_EQ("try1.srv12.d", std::string(m.GetURL("try3.srv12.d", "try2.srv12.d")));
    // With tries 3 and 2 used, try 1 was the only one left on server 12. Once it has failed too,
    // the rotation moves on and wraps from 12 to 1.
    m.Fail("try1.srv12.d");
    EXPECT_EQ("try1.srv1.d", std::string(m.GetURL("try3.srv12.d", "try2.srv12.d")));
    EXPECT_EQ(1, m.GetCurSrv());

    // After try 1 on server 12 failed, the next request starts on server 1.
    CVekNetURLMgr f;
    ASSERT_TRUE(f.Init("d"));
    f.SetCurSrv(12);
    f.Fail("try1.srv12.d");
    EXPECT_EQ("try1.srv1.d", std::string(f.GetURL(nullptr, nullptr)));
    // A second try skips the latest try and the failed one of its server.
    f.Fail("try2.srv1.d");
    EXPECT_EQ("try3.srv1.d", std::string(f.GetURL("try1.srv1.d", nullptr)));

    // A good host is tried first, and forgotten once it fails.
    f.Success("try2.srv5.d");
    EXPECT_EQ("try2.srv5.d", std::string(f.GetURL(nullptr, nullptr)));
    // The good host comes before the remaining tries of the current server. If it was itself the
    // latest try, as in the next line, another try on its own server 5 follows.
    EXPECT_EQ("try2.srv5.d", std::string(f.GetURL("try1.srv1.d", nullptr)));
    EXPECT_EQ("try1.srv5.d", std::string(f.GetURL("try2.srv5.d", nullptr)));
    f.Fail("try2.srv5.d");
    // With the good host gone, the rotation is back on server 1, where it stood before: Success
    // did not move it.
    EXPECT_EQ("try1.srv1.d", std::string(f.GetURL(nullptr, nullptr)));

    CVekNetURLMgr chrome;
    // This suffix is used as the whole host, without a try or server prefix, and is given again
    // even when it was already tried.
    ASSERT_TRUE(chrome.Init("chrome.net.test"));
    EXPECT_STREQ("chrome.net.test", chrome.GetURL(nullptr, nullptr));
    EXPECT_STREQ("chrome.net.test", chrome.GetURL("chrome.net.test", "chrome.net.test"));

    CVekNetURLMgrFixed fixed;
    ASSERT_TRUE(fixed.Init("host.net.test"));
    // The fixed manager has one host and nothing to rotate to, so neither a failure nor the hosts
    // already tried change its answer.
    fixed.Fail("host.net.test");
    EXPECT_STREQ("host.net.test", fixed.GetURL("a", "b"));
    EXPECT_STREQ("host.net.test", fixed.GetSuffix());

    int srv, tr;
    // The numbers are read from the try and srv parts; the 2 in "net2" must not be mixed in. A
    // host without those parts gives 0 for both, and both outputs are written.
    CVekNetURLMgr::GetSrvTry("try3.srv11.net2.test", &srv, &tr);
    EXPECT_EQ(11, srv);
    EXPECT_EQ(3, tr);
    CVekNetURLMgr::GetSrvTry("host", &srv, &tr);
    EXPECT_EQ(0, srv);
    EXPECT_EQ(0, tr);
}

std::string Scrambled(const char* text)
{
    char out[512];
    // EXPECT, not ASSERT, because googletest's ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(vekEncryptToHTTPString(text, out, sizeof(out), 0));
    return out;
}

std::string SimpleBinary(const std::string& bytes)
{
    // The 64 spare bytes leave room for what the format adds. The returned length, not a
    // terminator, then sets the size of the result.
    std::string out(bytes.size() + 64, '\0');
    int n =
        vekEncryptSimpleBinaryToHTTPString((const unsigned char*)bytes.data(), (int)bytes.size(),
                                           (unsigned char*)&out[0], (int)out.size(), 0);
    EXPECT_GT(n, 0);
    out.resize((size_t)n);
    return out;
}

TEST(VekServerPostJudge, RepliesAcceptedRejectedAndDelivered)
{
    // Flag 0x4 takes the reply as it stands, without unscrambling. 0x8 lifts the demand for an ok
    // reply, but only together with 0x4: "nope" passes with both and fails with 0x8 alone. 0x10
    // expects the simple-binary form. A reply that unscrambles is accepted whatever it says:
    // "hello" contains no ok.
    struct
    {
        std::string reply;
        int flags;
        int size;
        bool accepted;
        // Null means the delivered text is not compared. The empty texts of rejected rows are not
        // compared either, as the check below runs only on accepted ones.
        const char* delivered;
    } cases[] = {
        {"OK", 0, 16, true, "OK"},
        {"retval=okAndMore", 0, 16, true, "retval=okAndMor"}, // cut to size - 1, terminated
        {"retval=ok", 0, 9, true, "retval=o"},
        {"nope", 0, 16, false, ""},
        {"nope", 0x4 | 0x8, 16, true, "nope"},
        {"nope", 0x8, 16, false, ""},
        {Scrambled("hello"), 0, 16, true, "hello"},
        {Scrambled("hello"), 0x4, 16, false, ""},
        {Scrambled("hello"), 0x4 | 0x8, 64, true, nullptr},
        {"action=decrypt&type=vekenc1&key=0&data=zz", 0, 16, false, ""},
        {SimpleBinary("12345"), 0x10, 6, true, "12345"},
        {SimpleBinary("123456"), 0x10, 6, false, ""}, // one byte over
        {"action=de", 0x10, 6, false, ""},
    };
    for (const auto& c : cases)
    {
        char out[128];
        // The buffer is larger than any size in the table, so the byte just past c.size is still
        // '#' unless JudgeReply wrote too far.
        std::memset(out, '#', sizeof(out));
        // The verdict is on the whole reply, before it is cut: "retval=ok" with size 9 is accepted
        // though only "retval=o" is delivered. Simple-binary replies are not cut but refused: size
        // 6 takes "12345" and its terminator, not "123456".
        bool ok = CVekServerPost::JudgeReply(c.reply.c_str(), (uint32_t)c.reply.size(), c.flags,
                                             out, c.size);
        EXPECT_EQ(c.accepted, ok) << c.reply << " flags " << c.flags;
        if (c.delivered && ok)
        {
            EXPECT_STREQ(c.delivered, out) << c.reply;
        }
        EXPECT_EQ('#', out[c.size]) << "wrote past the buffer: " << c.reply;
    }
    // No buffer: accepted without delivery.
    EXPECT_TRUE(CVekServerPost::JudgeReply("ok", 2, 0, nullptr, 0));
}

TEST(VekServerPostRefused, PostsThatQueueNothing)
{
    CVekServerPost q;
    EXPECT_FALSE(q.Post("net.test", "ok", "x", 0, nullptr, 0, nullptr, 0, 5, 1, 5));
    ASSERT_TRUE(q.Init());
    EXPECT_FALSE(q.Init());
    // One argument is wrong in each row: data empty or null, suffix empty, file empty, then
    // timeout, tries and stagger 0. Init has succeeded by now, so the refusal comes from the
    // argument.
    struct
    {
        const char *suffix, *file, *data;
        int timeout, tries, stagger;
    } cases[] = {
        {"net.test", "ok", "", 5, 1, 5},  {"net.test", "ok", nullptr, 5, 1, 5},
        {"", "ok", "x", 5, 1, 5},         {"net.test", "", "x", 5, 1, 5},
        {"net.test", "ok", "x", 0, 1, 5}, {"net.test", "ok", "x", 5, 0, 5},
        {"net.test", "ok", "x", 5, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(q.Post(c.suffix, c.file, c.data, 0, nullptr, 0, nullptr, 0, c.timeout, c.tries,
                            c.stagger));
    EXPECT_EQ(0, q.NumPostsWorking());
    EXPECT_EQ(0, q.GetState(nullptr));
    q.Term();
}

// State 1 means still working. After about 15 seconds the wait gives up and returns 1, which no
// caller expects, so a stuck post fails its test instead of hanging it.
int WaitDone(CVekServerPost& q, CVekServerPostTracker* t)
{
    int s = 1;
    for (int i = 0; i < 1500 && (s = q.GetState(t)) == 1; ++i)
        plat::SleepMs(10);
    return s;
}

class VekServerPostServer : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs on a queue
    // that did not start. TearDown ends the queue while the server is still there, as members are
    // destroyed only later.
    void SetUp() override { ASSERT_TRUE(m_queue.Init()); }
    void TearDown() override { m_queue.Term(); }

    tvtest::NetTestServer m_server;
    CVekServerPost m_queue;
};

TEST_F(VekServerPostServer, FixedHostRawPayloadPlainReply)
{
    char reply[64];
    CVekServerPostTracker* t = nullptr;
    // Flag 0x1 uses the suffix as the whole host, 0x2 sends the text unscrambled and 0x4 takes the
    // reply as it stands.
    ASSERT_TRUE(m_queue.Post("host.net.test", "ok", "a=1&b=2", 0x1 | 0x2 | 0x4, reply,
                             sizeof(reply), &t, 0, 10, 1, 10));
    EXPECT_EQ(2, WaitDone(m_queue, t));
    // The text went with its terminating zero.
    EXPECT_STREQ("retval=ok&length=8", reply);
    // Seven characters and the zero make the 8 bytes. The explicit length keeps the zero in the
    // expected string.
    EXPECT_EQ(std::string("a=1&b=2\0", 8), m_server.Body(1));
    EXPECT_EQ("1 POST /ok host.net.test 8", m_server.Lines().at(0));
    // "retval=ok&length=8" is 18 characters; the terminator in the buffer is not counted.
    EXPECT_EQ(18u, m_queue.GetNumBytesRead(t));
    // Held: it keeps its state until released, then is recycled.
    plat::SleepMs(1200);
    EXPECT_EQ(2, m_queue.GetState(t));
    EXPECT_EQ(1, m_queue.NumPostsWorking());
    EXPECT_TRUE(m_queue.ReleaseTracker(t));
    // Releasing only marks the post as no longer needed; the count may drop a little later, so it
    // is polled rather than checked at once.
    for (int i = 0; i < 300 && m_queue.NumPostsWorking(); ++i)
        plat::SleepMs(10);
    EXPECT_EQ(0, m_queue.NumPostsWorking());
}

TEST_F(VekServerPostServer, ScrambledPayloadAndReplyOnRotatingHosts)
{
    m_server.WriteFile("scrambled", Scrambled("score=42"));
    char reply[64];
    CVekServerPostTracker* t = nullptr;
    // Flags 0 is the opposite of the test before in every respect: the suffix gets a try and
    // server prefix, the payload goes out scrambled and the reply is unscrambled.
    ASSERT_TRUE(m_queue.Post("net.test", "file/scrambled", "name=Ann", 0, reply, sizeof(reply), &t,
                             0, 10, 3, 5));
    EXPECT_EQ(2, WaitDone(m_queue, t));
    EXPECT_STREQ("score=42", reply);
    // Released before t is used for the next post, which overwrites the only pointer to this
    // tracker.
    m_queue.ReleaseTracker(t);
    std::string line = m_server.Lines().at(0);
    // The check stops after "srv" because the starting server is not fixed; the try number is, and
    // starts at 1.
    EXPECT_EQ(0u, line.find("1 POST /file/scrambled try1.srv")) << line;
    std::string body = m_server.Body(1);
    EXPECT_EQ(0u, body.find("action=decrypt&type=vekenc1&key=0&data=")) << body;
    char plain[64];
    ASSERT_TRUE(vekDecryptFromHTTPString(body.c_str(), plain, sizeof(plain), 0));
    EXPECT_STREQ("name=Ann", plain);

    // Simple-binary both ways; the payload carries the zero.
    m_server.WriteFile("binary", SimpleBinary("OK!"));
    ASSERT_TRUE(m_queue.Post("net.test", "file/binary", "xyz", 0x10, reply, sizeof(reply), &t, 0,
                             10, 1, 5));
    EXPECT_EQ(2, WaitDone(m_queue, t));
    EXPECT_STREQ("OK!", reply);
    m_queue.ReleaseTracker(t);
    // The zero is part of the payload, so 4 bytes are encoded, not 3. Comparing the encoded forms
    // relies on equal input giving equal output.
    EXPECT_EQ(SimpleBinary(std::string("xyz\0", 4)), m_server.Body(2));
}

TEST_F(VekServerPostServer, FailuresRejectionsAndCancel)
{
    char reply[64];
    // All the posts run side by side, and those with a buffer share one, so only their states are
    // checked and never its text.
    CVekServerPostTracker *refused = nullptr, *rejected = nullptr, *cancelled = nullptr;
    // A scrambled reply to a request that takes replies as they are.
    m_server.WriteFile("scrambled", Scrambled("x"));
    ASSERT_TRUE(m_queue.Post("host.net.test", "file/scrambled", "a", 0x1 | 0x4, reply,
                             sizeof(reply), &rejected, 0, 10, 1, 10));
    ASSERT_TRUE(m_queue.Post("host.net.test", "slow/20", "a", 0x1, reply, sizeof(reply), &cancelled,
                             0, 30, 1, 10));
    // Without a tracker there is nothing to release: this post has to be recycled by itself, or
    // the count at the end never reaches 0.
    ASSERT_TRUE(m_queue.Post("host.net.test", "ok", "a", 0x1, nullptr, 0, nullptr, 0, 10, 1, 10));
    // A host the policy refuses: the try fails outright.
    ASSERT_TRUE(m_queue.Post("elsewhere.example", "ok", "a", 0x1, reply, sizeof(reply), &refused, 0,
                             10, 1, 10));
    EXPECT_EQ(4, WaitDone(m_queue, rejected));
    int s = WaitDone(m_queue, refused);
    EXPECT_TRUE(s == 5 || s == 6) << s;
    // Cancelled only after the other two have ended, which also shows that the slow post does not
    // hold them up. State 3 marks the cancelled post, apart from 4 for a rejected reply.
    EXPECT_TRUE(m_queue.Cancel(cancelled));
    EXPECT_EQ(3, WaitDone(m_queue, cancelled));
    m_queue.ReleaseTracker(rejected);
    m_queue.ReleaseTracker(cancelled);
    m_queue.ReleaseTracker(refused);
    for (int i = 0; i < 300 && m_queue.NumPostsWorking(); ++i)
        plat::SleepMs(10);
    EXPECT_EQ(0, m_queue.NumPostsWorking());
}

TEST_F(VekServerPostServer, TermEndsWaitingTries)
{
    CVekServerPostTracker* t = nullptr;
    char reply[64];
    ASSERT_TRUE(
        m_queue.Post("host.net.test", "slow/20", "a", 0x1, reply, sizeof(reply), &t, 0, 30, 1, 10));
    // Waits until the server has the request, so that Term meets a try in progress and not one
    // still queued.
    for (int i = 0; i < 300 && m_server.Lines().empty(); ++i)
        plat::SleepMs(10);
    EXPECT_EQ(1, m_queue.GetState(t));
    // TearDown calls Term once more after this, so a second call must do no harm.
    m_queue.Term();
    EXPECT_FALSE(m_queue.IsInitialized());
    // The tracker was never released, yet after Term it reads 0 and no longer 1, so a caller
    // polling it does not wait for ever.
    EXPECT_EQ(0, m_queue.GetState(t));
}

} // namespace
