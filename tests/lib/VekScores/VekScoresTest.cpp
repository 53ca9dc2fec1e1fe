/*
 * Checks the score client from its text helpers up to whole exchanges with a test server. Entry
 * items are escaped and gathered in an output buffer, posted as one scrambled body, and the reply
 * is searched for named items that are unescaped on reading. The server serves prepared replies
 * and records request lines and bodies, so the tests can check both what came back and what was
 * sent. CVekScores keeps the waiting items and the last reply between calls, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekScores/VekPostData.h"
#include "lib/VekScores/VekScores.h"
#include "tests/net/NetTestServer.h"

namespace
{

// Leaves room for four characters per input character plus 64. Returning through c_str() cuts off
// the unused zero bytes, which would otherwise be written into the served file.
std::string Scrambled(const std::string& text)
{
    std::string out(text.size() * 4 + 64, '\0');
    EXPECT_TRUE(vekEncryptToHTTPString(text.c_str(), &out[0], (int)out.size(), 0));
    return out.c_str();
}

// Turns a recorded request body back into readable text. The buffer counts on the plain text being
// no longer than its scrambled form.
std::string Plain(const std::string& reply)
{
    std::string out(reply.size() + 1, '\0');
    vekDecryptFromHTTPString(reply.c_str(), &out[0], (int)out.size(), 0);
    return out.c_str();
}

// Escaping writes a backslash and three octal digits: '=' is 61, octal 075, and '&' is 38, octal
// 046. So "a=b&c" grows from 5 to 3 + 2 * 4 = 11 characters, and a buffer of 11 is refused for
// want of the terminator.
TEST(VekPostDataTest, Escapes)
{
    char out[64];
    // 11 characters and the terminator.
    EXPECT_TRUE(encodeSpecialHTTPChars("a=b&c", out, 12));
    EXPECT_STREQ(out, "a\\075b\\046c");
    EXPECT_FALSE(encodeSpecialHTTPChars("a=b&c", out, 11));
    EXPECT_FALSE(encodeSpecialHTTPChars("a=b&c", out, 10));
    // The brackets are escaped because they enclose the entry number in item names; the backslash
    // itself is doubled.
    EXPECT_TRUE(encodeSpecialHTTPChars("[x]\\", out, sizeof(out)));
    EXPECT_STREQ(out, "\\133x\\135\\\\");
    // Sequences that cannot be decoded stay as they are: values from 128 up, fewer than three
    // digits, a lone backslash at the end, and \000, which would otherwise end the string early.
    struct
    {
        const char* in;
        const char* out;
    } decodes[] = {
        {"\\200", "\\200"}, // octal 128 stays, backslash and digits alike
        {"\\000", "\\000"}, {"\\101\\\\b", "A\\b"}, {"\\12", "\\12"},
        {"x\\", "x\\"},     {"\\075\\046", "=&"},
    };
    for (const auto& c : decodes)
    {
        ASSERT_TRUE(decodeSpecialHTTPChars(c.in, out, sizeof(out))) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
    EXPECT_FALSE(decodeSpecialHTTPChars("abc", out, 3));
    // The forms without a buffer allocate their result, and the caller releases it with free.
    char* coded = encodeSpecialHTTPChars("a&b=[c]\\");
    ASSERT_NE(coded, nullptr);
    char* back = decodeSpecialHTTPChars(coded);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back, "a&b=[c]\\");
    std::free(coded);
    std::free(back);
}

TEST(VekScoresTest, ItemsReadOnlyWholeNames)
{
    char out[16];
    // An empty value counts as not found, a newline ends a value just as '&' does, and escapes are
    // decoded on the way out. With size 4 "abcdef" is cut to "abc" and the call still succeeds.
    struct
    {
        const char* buffer;
        const char* name;
        int size;
        const char* value; // null: not found
    } cases[] = {
        {"xrank=5&rank=7", "rank", 16, "7"}, // not inside another name
        {"rank=5&x=1", "rank", 16, "5"},     {"a=1&rank=", "rank", 16, nullptr},
        {"a=1", "rank", 16, nullptr},        {"n=abcdef", "n", 4, "abc"},
        {"n=ab\ncd&m=1", "n", 16, "ab"},     {"n=a\\075b", "n", 16, "a=b"},
    };
    for (const auto& c : cases)
    {
        bool ok = CVekScores::GetItemFromBuffer(c.buffer, c.name, out, c.size);
        EXPECT_EQ(ok, c.value != nullptr) << c.buffer;
        if (ok && c.value)
        {
            EXPECT_STREQ(out, c.value) << c.buffer;
        }
    }
}

TEST(VekScoresTest, EntryItems)
{
    CVekScores scores;
    scores.Init("net.test", "file/list", "game", 7, false);
    // Entry number 0, an empty name and a value of 129 characters are each refused without leaving
    // a partial item behind; 128 characters are accepted further down.
    EXPECT_FALSE(scores.AddEntryItem(0, "name", "x"));
    EXPECT_FALSE(scores.AddEntryItem(1, "", "x"));
    EXPECT_FALSE(scores.AddEntryItem(1, "name", std::string(129, 'v').c_str()));
    EXPECT_EQ(scores.GetOutputLength(), 0);
    EXPECT_TRUE(scores.AddEntryItem(1, "name", "a&b"));
    EXPECT_TRUE(scores.AddEntryItem(1, "score", 42));
    // Negative entry numbers are allowed, and the value lies outside the 32-bit range to show that
    // it is not cut.
    EXPECT_TRUE(scores.AddEntryItem(-2, "big", (int64_t)-9000000000LL));
    EXPECT_TRUE(scores.AddEntryItem(2, "won", true));
    EXPECT_STREQ(scores.GetOutput(),
                 "name[1]=a\\046b&score[1]=42&big[-2]=-9000000000&won[2]=true&");
    // The output buffer holds at most 16383 characters.
    std::string value(128, 'v');
    int n = 0;
    // Each round adds "n[1]=", 128 characters and '&', 134 in all. The first four items take 59
    // characters, so 121 rounds fit and bring the length to 16273; one more would need 16407.
    while (scores.AddEntryItem(1, "n", value.c_str()))
        n++;
    EXPECT_LE(scores.GetOutputLength(), VEKSCORES_BUFFER_SIZE - 1);
    EXPECT_GT(scores.GetOutputLength() + 134, VEKSCORES_BUFFER_SIZE - 1);
    EXPECT_GT(n, 100);
}

TEST(VekScoresTest, ListAndPostAgainstTheServer)
{
    tvtest::NetTestServer server;
    ASSERT_GT(server.Port(), 0);
    // The list reply is served scrambled and the two post replies as plain text; the client reads
    // both kinds.
    server.WriteFile("list", Scrambled("retval=ok&name[1]=Ann&score[1]=120&won[1]=TRUE"));
    server.WriteFile("posted", "retval=ok&rank[1]=3&rank[2]=9");
    server.WriteFile("refused", "retval=full&rank[2]=9");

    CVekScores scores;
    scores.Init("net.test", "file/list", "game", "1.5", false);
    char copy[256];
    // The caller's copy receives the reply already unscrambled, and the item getters below read
    // from the reply kept in the object.
    ASSERT_TRUE(scores.GetEntriesFromServer("hood", 1, 10, copy, sizeof(copy)));
    EXPECT_STREQ(copy, "retval=ok&name[1]=Ann&score[1]=120&won[1]=TRUE");
    char name[16];
    ASSERT_TRUE(scores.GetEntryItem(1, "name", name, sizeof(name)));
    EXPECT_STREQ(name, "Ann");
    EXPECT_EQ(scores.GetEntryItemInt(1, "score", -1), 120);
    EXPECT_TRUE(scores.GetEntryItemBool(1, "won", false));
    // Entry 2 is not in the reply, so the caller's default comes back.
    EXPECT_EQ(scores.GetEntryItemInt64(2, "score", -5), -5);
    EXPECT_EQ(Plain(server.Body(1)),
              "action=getscores&board=hood&game=game&version=1.5&start=1&end=10");
    // The range must start at 1 or above and must not end before it starts. These calls send
    // nothing, which is why the next recorded body below is number 2.
    EXPECT_FALSE(scores.GetEntriesFromServer("hood", 0, 10, nullptr, 0));
    EXPECT_FALSE(scores.GetEntriesFromServer("hood", 5, 4, nullptr, 0));

    int rank = -1;
    scores.Init("net.test", "file/posted", "game", "1.5", false);
    EXPECT_FALSE(scores.PostEntriesToServer("hood", nullptr, 0, 2, &rank)); // nothing waiting
    ASSERT_TRUE(scores.AddEntryItem(2, "score", 77));
    ASSERT_TRUE(scores.PostEntriesToServer("hood", nullptr, 0, 2, &rank));
    // The rank is taken from the item of the entry number that was passed in, so rank[2]=9 is used
    // and rank[1]=3 is not.
    EXPECT_EQ(rank, 9);
    // A successful post empties the output buffer, so the same items are not sent twice.
    EXPECT_EQ(scores.GetOutputLength(), 0);
    EXPECT_EQ(Plain(server.Body(2)),
              "score[2]=77&action=addscores&game=game&board=hood&version=1.5");

    // A refusal keeps the items; a failing server is tried twice.
    scores.Init("net.test", "file/refused", "game", "1.5", false);
    ASSERT_TRUE(scores.AddEntryItem(2, "score", 77));
    // Reset so that the check below shows that a refusal leaves the rank alone, even though the
    // reply contains rank[2]=9.
    rank = -1;
    EXPECT_FALSE(scores.PostEntriesToServer("hood", nullptr, 0, 2, &rank));
    EXPECT_EQ(rank, -1);
    EXPECT_GT(scores.GetOutputLength(), 0);
    scores.Init("net.test", "status/500", "game", "1.5", false);
    size_t before = server.Lines().size();
    EXPECT_FALSE(scores.GetEntriesFromServer("hood", 1, 2, nullptr, 0));
    EXPECT_EQ(server.Lines().size(), before + 2);
}

TEST(VekPostDataTest, PostHelpersAgainstTheServer)
{
    tvtest::NetTestServer server;
    ASSERT_GT(server.Port(), 0);
    // Served with a normal HTTP status: the post helper must fail because of the retval text and
    // not because of the status.
    server.WriteFile("no", "retval=refused");
    char reply[4] = {'#', '#', '#', '#'};
    // The reply is cut to size - 1 and terminated.
    EXPECT_TRUE(HttpPostData("https://net.test/ok", "a=1", nullptr, reply, sizeof(reply)));
    EXPECT_STREQ(reply, "ret");
    char full[64];
    // The echoed body shows that the third argument is sent as it stands, without escaping the
    // '&'.
    EXPECT_TRUE(HttpPostData("https://net.test/echo", nullptr, "x=1&y", full, sizeof(full), 5));
    EXPECT_STREQ(full, "x=1&y");
    EXPECT_TRUE(HttpPostData("https://net.test/ok", "a=1", nullptr));
    EXPECT_FALSE(HttpPostData("https://net.test/file/no", "a=1", nullptr));
    // The .invalid domain is reserved and does not resolve, so this covers a host that cannot be
    // reached.
    EXPECT_FALSE(HttpPostData("https://elsewhere.invalid/ok", "a=1", nullptr));
    // The redundant post moves on through the domain's hosts, five at most.
    size_t before = server.Lines().size();
    EXPECT_FALSE(HttpRedundantPostData("srv3.net.test/status/503", "a=1", nullptr));
    EXPECT_EQ(server.Lines().size(), before + 5);
    EXPECT_TRUE(HttpRedundantPostData("srv3.net.test/ok", "a=1", nullptr));
    // The leading dot shows that the post went to a host below the given domain and not to the
    // domain itself.
    EXPECT_NE(server.Lines().back().find(".srv3.net.test"), std::string::npos);
    EXPECT_TRUE(ExistInternetConnection("https://net.test/ok"));
    EXPECT_FALSE(ExistInternetConnection("https://net.test/status/404"));
    // The time-out ends a post that takes longer.
    EXPECT_FALSE(
        HttpPostDataAsync("https://net.test/slow/5", nullptr, "a=1", full, sizeof(full), 1));
    // The buffer still held "x=1&y" from the echo above, so a time-out must clear it rather than
    // leave the old reply.
    EXPECT_STREQ(full, "");
}

} // namespace
