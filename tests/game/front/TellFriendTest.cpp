// Tell-a-friend: the check and send replies as the progress box reads them
// (the host taken only when it is a plain host name the policy admits), the
// request bodies, and the form's usability test and escapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/GameConfig.h"
#include "game/core/GameOptions.h"
#include "game/net/TellFriendState.h"
#include "game/front/TitleState.h"
#include "game/net/WorkingTellAFriendState.h"
#include "platform/PlatHttp.h"

namespace
{

using W = CWorkingTellAFriendState;

// The HTTP policy is process-wide, so SetUp installs one before each reply test and TearDown puts
// a default policy back; otherwise a later test would run under the hosts allowed here.
class TellFriendReplies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::HttpPolicy p;
        p.allow = {"net.test"};
        plat::HttpSetPolicy(p);
    }
    void TearDown() override { plat::HttpSetPolicy(plat::HttpPolicy()); }
};

// Feeds whole replies to ReadCheckReply and compares both its return value and the host it writes.
// The match is exact: other letter case, a scheme, a user part, a path, a trailing space or line
// end, or a port that is empty or six digits long refuses the reply.
TEST_F(TellFriendReplies, TheCheckReplyNamesAnAdmittedHost)
{
    struct Case
    {
        const char* reply;
        const char* host; // null: refused
    };
    // The third row shows that the host is taken by position. "retval=ok&check=ok" is 18
    // characters and "&sendurl=" is 9, so the host starts at offset 27 whatever those nine
    // characters are; "123456789" passes just as well.
    const Case cases[] = {
        {"retval=ok&check=ok&sendurl=www.net.test", "www.net.test"},
        {"retval=ok&check=ok&sendurl=net.test:8443", "net.test:8443"},
        {"retval=ok&check=ok123456789a-b.net.test", "a-b.net.test"},
        {"retval=ok&check=ok&sendurl=", nullptr},
        {"retval=ok&check=ok", nullptr},
        {"retval=ok&check=no&sendurl=www.net.test", nullptr},
        {"RETVAL=ok&check=ok&sendurl=www.net.test", nullptr},
        {"retval=ok&check=ok&sendurl=www.net.test/x", nullptr},
        {"retval=ok&check=ok&sendurl=www.net.test\r\n", nullptr},
        {"retval=ok&check=ok&sendurl=www.net.test ", nullptr},
        {"retval=ok&check=ok&sendurl=https://www.net.test", nullptr},
        {"retval=ok&check=ok&sendurl=user@www.net.test", nullptr},
        {"retval=ok&check=ok&sendurl=www.net.test:", nullptr},
        {"retval=ok&check=ok&sendurl=www.net.test:123456", nullptr},
        {"retval=ok&check=ok&sendurl=:443", nullptr},
        {"retval=ok&check=ok&sendurl=elsewhere.invalid", nullptr},
        {"retval=ok&check=ok&sendurl=net.test.invalid", nullptr},
    };
    for (const Case& c : cases)
    {
        // The buffer starts non-empty so that a refused reply has to clear it; an untouched buffer
        // would still read "stale" and fail the second check.
        char host[256] = "stale";
        EXPECT_EQ(c.host != nullptr, W::ReadCheckReply(c.reply, host, sizeof(host))) << c.reply;
        EXPECT_STREQ(c.host ? c.host : "", host) << c.reply;
    }
    // A host that does not fit is refused, not cut.
    std::string longHost = "retval=ok&check=ok&sendurl=" + std::string(300, 'a') + ".net.test";
    // The name is 300 + 9 = 309 characters, while the buffer holds 255 and the terminator.
    char host[256];
    EXPECT_FALSE(W::ReadCheckReply(longHost.c_str(), host, sizeof(host)));
    EXPECT_FALSE(W::ReadCheckReply(nullptr, host, sizeof(host)));
}

// ReadSendReply needs the leading "retval=ok" and then reads the digits that directly follow
// "mailsent=". A missing or non-numeric count is still a success with 0 mails, text after the
// digits is ignored, and a number too long to hold is capped at 999999999.
TEST_F(TellFriendReplies, TheSendReplyCountsTheMailsSent)
{
    struct Case
    {
        const char* reply;
        bool ok;
        int sent;
    };
    const Case cases[] = {
        {"retval=ok&mailsent=2", true, 2},
        {"retval=ok&mailsent=12abc", true, 12},
        {"retval=ok&mailsent=0", true, 0},
        {"retval=ok&mailsent=", true, 0},
        {"retval=ok", true, 0},
        {"retval=ok&mailsent=x3", true, 0},
        {"retval=ok&mailsent=99999999999999999999", true, 999999999},
        {"retval=no&mailsent=2", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases)
    {
        // Starting from -1 shows that the count is written on failure too: the refused replies
        // must leave 0 there.
        int n = -1;
        EXPECT_EQ(c.ok, W::ReadSendReply(c.reply, &n)) << c.reply;
        EXPECT_EQ(c.sent, n) << c.reply;
    }
}

// SendEmail leaves its outcome in g_TellFriendResult and in static buffers of
// CWorkingTellAFriendState, which outlive the form. The fixture therefore empties both before each
// send, and the tests read the results from there.
class TellFriendForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_TellFriendResult = {};
        // Ending each buffer at its first byte is enough, as they are read as C strings.
        for (char* p : {W::m_sFromName, W::m_sFromEMail, W::m_sToEMail1, W::m_sToEMail2,
                        W::m_sToEMail3, W::m_sToEMail4})
            p[0] = 0;
    }
    // Fills the six fields and sends.
    void Send(const char* const (&a)[6])
    {
        // The form can be local because what the tests read afterwards is not stored in it.
        CTellFriendState form;
        // The order of the fields is the sender's name, the sender's address, then friends one to
        // four at indexes 2 to 5.
        for (int i = 0; i < 6; ++i)
        {
            form.GetField(i).Init(0, 0, 0, TELLFRIEND_FIELD_LENGTH, 250);
            form.GetField(i).SetText(a[i]);
        }
        form.SendEmail();
    }
};

TEST_F(TellFriendForm, UsableInputNeedsANameAnAddressAndOneFriend)
{
    struct Case
    {
        const char* fields[6];
        bool usable;
    };
    // One good friend is enough, in whichever box: the first row has just the fourth, and the
    // second keeps "b@x" although "nope" stands before it. The other rows fail on an empty name, a
    // sender's address without "@", and four friends without "@".
    const Case cases[] = {
        {{"A", "a@x", "", "", "", "d@x"}, true},   {{"A", "a@x", "nope", "b@x", "", ""}, true},
        {{"", "a@x", "b@x", "", "", ""}, false},   {{"A", "ax", "b@x", "", "", ""}, false},
        {{"A", "a@x", "b", "c", "d", "e"}, false},
    };
    for (const Case& c : cases)
    {
        // The framework runs SetUp once per test, not per row, so it is called again here;
        // otherwise the flags and addresses of the row before would carry over.
        SetUp();
        Send(c.fields);
        // The two flags must be opposite after each send, so both are checked.
        EXPECT_EQ(c.usable, g_TellFriendResult.bReadyToSend) << c.fields[0] << " " << c.fields[1];
        EXPECT_EQ(!c.usable, g_TellFriendResult.bBadParams);
    }
}

// Follows the form's fields into the request body: blank friends must leave no key at all, and an
// "&" inside an address must be escaped, since a raw one would split the body into another field.
TEST_F(TellFriendForm, OnlyTheFourthFriendGoesInTheBody)
{
    Send({"A b", "a@x", "", "", "", "d&e@x"});
    ASSERT_TRUE(g_TellFriendResult.bReadyToSend);
    EXPECT_STREQ("", W::m_sToEMail1);
    // BuildSendBody takes the version from the global configuration, so the test sets it here and
    // empties it again at the end for the tests that follow.
    std::snprintf(g_Config.sVersionStringWithTimeStamp,
                  sizeof(g_Config.sVersionStringWithTimeStamp), "5.0");
    char body[4096];
    W::BuildSendBody(body, sizeof(body));
    const std::string s = body;
    // Position 0 means that the body starts with this text. The comparison stops after "A", which
    // leaves open how the space in "A b" is escaped.
    EXPECT_EQ(0u, s.find("action=tellfriend&game=tvr5&name=A")) << s;
    EXPECT_NE(std::string::npos, s.find("&toemail4=d")) << s;
    EXPECT_EQ(std::string::npos, s.find("d&e@x")) << s;
    for (const char* k : {"toemail1", "toemail2", "toemail3"})
        EXPECT_EQ(std::string::npos, s.find(k)) << s;
    EXPECT_NE(std::string::npos, s.find("&version=5.0&installguid=")) << s;
    g_Config.sVersionStringWithTimeStamp[0] = 0;
}

} // namespace
