// The leaderboard exchange of a table against the loopback test server: what
// a post sends (eligibility, the last game's item, both boards), the ranks
// read back, the post counts, a fetch refilling the table, a rejected reply
// that leaves no client busy and counts no post, and the client's argument and state results.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/HighScoreMgr.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekNetScores.h"
#include "lib/VekNet/VekServerPost.h"
#include "lib/VekRandom/VekTime.h"
#include "platform/PlatTime.h"
#include "tests/net/NetTestServer.h"
#include "tests/support/PrefsFile.h"

namespace
{

// Takes a score table through a full exchange with the leaderboard, against a local test server. A
// test fills the table, writes the server's answer to scores.reply, begins a post or a fetch and
// polls until it ends. It then descrambles the recorded request bodies and looks at the ranks,
// post counts or entries that came back. The posting tests share m_table, and g_LastGame names the
// entry whose ranks are read. The last test drives a single client directly, to pin down its
// result codes.
class HighScoreExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT(m_server.Port(), 0);
        std::strcpy(g_Config.sHighScoreServerBase, "net.test");
        // The version, language and region set here turn up word for word in the request bodies
        // expected below.
        std::snprintf(g_Config.sVersionStringWithTimeStamp,
                      sizeof(g_Config.sVersionStringWithTimeStamp), "5.0");
        std::snprintf(g_Config.sLanguage, sizeof(g_Config.sLanguage), "english");
        std::snprintf(g_Config.sRegion, sizeof(g_Config.sRegion), "northamerica");
        g_Config.sPartnerID[0] = g_Config.sChannelID[0] = 0;
        ASSERT_TRUE(g_VekServerPost.Init());
        ASSERT_TRUE(m_table.Init("casual_1", false, 25));
        g_LastGame.pEntry = nullptr;
        g_LastGame.nDailyRank = g_LastGame.nAllTimeRank = 0;
    }
    void TearDown() override
    {
        // Taken down in the reverse of SetUp: the table goes before the post object that was
        // started ahead of it.
        m_table.Term();
        g_VekServerPost.Term();
        // pEntry may point at an entry of the table just ended, so it is cleared before another
        // test can follow it.
        g_LastGame.pEntry = nullptr;
        g_LastGame.nDailyRank = g_LastGame.nAllTimeRank = 0;
        GameConfig_Reset();
    }
    // Polls as the name entry does, once every 10 ms.
    int Finish(CHighScoreMgr& t)
    {
        // CommUpdate gives 1 while running, 2 when done, 3 on failure and 0 when nothing is under
        // way. After 3000 rounds of 10 ms, about 30 seconds, the loop gives up and returns 1, so a
        // hung exchange fails the caller's check and does not block the run.
        int n = 1;
        for (int i = 0; i < 3000 && n == 1; ++i)
        {
            plat::SleepMs(10);
            n = t.CommUpdate();
        }
        return n;
    }
    // Descrambles the body of request n, counted from 1. The buffer is one byte longer than the
    // body, and c_str() ends the result at the first NUL, which drops the unused rest.
    std::string Plain(int n) const
    {
        std::string body = m_server.Body(n);
        std::string out(body.size() + 1, '\0');
        vekDecryptFromHTTPString(body.c_str(), &out[0], (int)out.size(), 0);
        return out.c_str();
    }
    // The recorded body that holds the text, descrambled.
    std::string BodyWith(const char* pText) const
    {
        // Found by content because two boards are posted and their order of arrival is left open.
        // Without a match the result is empty, so the caller's searches fail.
        for (int n = 1; n <= (int)m_server.Lines().size(); ++n)
            if (Plain(n).find(pText) != std::string::npos)
                return Plain(n);
        return "";
    }

    tvtest::PrefsFile m_prefs;
    tvtest::NetTestServer m_server;
    CHighScoreMgr m_table;
};

TEST_F(HighScoreExchange, PostSendsTheEligibleEntriesAndReadsTheRanks)
{
    const int64_t now = (int64_t)Vek_GetSystemTime();
    // One hour in the clock's own unit. Old, at 25 hours, lies just outside the day, and New, at
    // one hour, inside it.
    const int64_t hour = HIGHSCORE_ONE_DAY / 24;
    ASSERT_TRUE(m_table.AddEntry("VEKORRA", 100, 1, 1, 1, "m", "i", 1, 2, now, 0, 0));
    ASSERT_TRUE(m_table.AddEntry("Old", 200, 1, 1, 1, "o", "i", 1, 2, now - 25 * hour, 0, 0));
    ASSERT_TRUE(m_table.AddEntry("New", 300, 2, 1, 1, "n", "i", 1, 2, now - hour, 0, 0));
    ASSERT_TRUE(m_table.AddEntry("Done", 400, 1, 1, 1, "d", "i", 1, 2, now, 3, 3));
    // Times of 100, 200, 300 and 400 sort the table as VEKORRA, Old, New, Done, so index 2 is New.
    g_LastGame.pEntry = m_table.GetEntryAtIndex(2);
    // The rank of item 2 comes after the daily rank in the reply.
    m_server.WriteFile("scores.reply", "retval=ok&dailyrank[2]=7&rank[2]=3&rank[1]=9");
    // Read before the post, since sending moves the counter on. New carries nSubmits on the daily
    // board and nSubmits + 2 on the all-time board; with three items sent in all, the counter ends
    // at nSubmits + 3.
    const int nSubmits = g_GameMgr.GetNumScoreSubmits();
    ASSERT_TRUE(m_table.BeginPutEntriesToServer());
    // While a post runs, the same table may begin neither another post nor a fetch.
    EXPECT_FALSE(m_table.BeginPutEntriesToServer());
    EXPECT_FALSE(m_table.BeginGetEntriesFromServer());
    EXPECT_EQ(2, Finish(m_table));

    // Daily: only New, as item 1 (its rank item is 1: "rank[1]"); all-time:
    // Old and New.
    const std::string daily = BodyWith("board=casual_1_daily");
    const std::string alltime = BodyWith("board=casual_1_alltime");
    EXPECT_EQ(0u, daily.find("name[1]=New&completiontime[1]=300&workersemployed[1]=2&"
                             "farmersemployed[1]=1&materialsused[1]=1&gameguid[1]=n&"
                             "installguid[1]=i&progstart[1]=1&gamestart[1]=2&gameend[1]="))
        << daily;
    EXPECT_NE(std::string::npos,
              daily.find("&numscoresubmits[1]=" + std::to_string(nSubmits) +
                         "&action=addscores&game=tvr5&board=casual_1_daily&version=5.0&"
                         "region=northamerica&language=english"))
        << daily;
    EXPECT_EQ(std::string::npos, daily.find("name[2]"));
    EXPECT_EQ(0u, alltime.find("name[1]=Old&")) << alltime;
    EXPECT_NE(std::string::npos, alltime.find("name[2]=New&"));
    EXPECT_NE(std::string::npos,
              alltime.find("numscoresubmits[2]=" + std::to_string(nSubmits + 2) + "&"));
    EXPECT_EQ(std::string::npos, alltime.find("VEKORRA"));
    EXPECT_EQ(std::string::npos, alltime.find("Done"));
    // Both posts get the same reply, but New is item 1 of the daily one and item 2 of the all-time
    // one, hence rank[1]=9 and rank[2]=3. The 7 of dailyrank[2] must not be taken for rank[2].
    EXPECT_EQ(9, g_LastGame.nDailyRank);
    EXPECT_EQ(3, g_LastGame.nAllTimeRank);

    // The counts: the old game too old for the daily board, the maker's
    // never, those counted three times no more.
    auto posts = [&](const char* pName)
    {
        for (int i = 0; i < m_table.GetNumEntries(); ++i)
            if (std::strcmp(m_table.GetEntryAtIndex(i)->GetName(), pName) == 0)
                return std::to_string(m_table.GetEntryAtIndex(i)->GetSuccessfulPostsDaily()) + "/" +
                       std::to_string(m_table.GetEntryAtIndex(i)->GetSuccessfulPostsAllTime());
        return std::string("missing");
    };
    EXPECT_EQ("0/0", posts("VEKORRA"));
    // Daily count first, then all-time. Old went to the all-time board alone, yet its daily count
    // goes from 0 to 4, beyond the 3 at which Done is already left out.
    EXPECT_EQ("4/1", posts("Old"));
    EXPECT_EQ("1/1", posts("New"));
    EXPECT_EQ("3/3", posts("Done"));
    EXPECT_EQ(nSubmits + 3, g_GameMgr.GetNumScoreSubmits());
    // The end of an exchange is reported once; the next poll finds nothing under way.
    EXPECT_EQ(0, m_table.CommUpdate());
}

TEST_F(HighScoreExchange, FetchRefillsTheTable)
{
    CHighScoreMgr daily;
    ASSERT_TRUE(daily.Init("casual_1_daily", false, 20));
    // A time of 1 would put Gone first if it outlived the fetch.
    ASSERT_TRUE(daily.AddEntry("Gone", 1, 1, 1, 1, "", "", 0, 0, 0, 0, 0));
    m_server.WriteFile("scores.reply",
                       "retval=ok&name[1]=Zed&completiontime[1]=5000&workersemployed[1]=2&"
                       "gameend[1]=99&name[2]=Amy&completiontime[2]=4000&name[3]=Neg&"
                       "completiontime[3]=-1&name[4]=&completiontime[4]=1&name[6]=Six&"
                       "completiontime[6]=6000");
    ASSERT_TRUE(daily.BeginGetEntriesFromServer());
    EXPECT_EQ(2, Finish(daily));
    // Neg falls out for its time of -1 and item 4 for its empty name. The missing item 5 does not
    // end the reading, so Six still comes in. Sorted by time the rest is 4000, 5000, 6000.
    ASSERT_EQ(3, daily.GetNumEntries());
    EXPECT_STREQ("Amy", daily.GetEntryAtIndex(0)->GetName());
    EXPECT_STREQ("Zed", daily.GetEntryAtIndex(1)->GetName());
    EXPECT_EQ(99, daily.GetEntryAtIndex(1)->GetGameEnd());
    EXPECT_STREQ("Six", daily.GetEntryAtIndex(2)->GetName());
    EXPECT_NE(std::string::npos,
              Plain(1).find("action=getscores&board=casual_1_daily&game=tvr5&version=5.0&"
                            "region=northamerica&language=english&start=1&end=20"))
        << Plain(1);
    daily.Term();
}

TEST_F(HighScoreExchange, ARejectedPostLeavesNoClientBusy)
{
    ASSERT_TRUE(
        m_table.AddEntry("New", 300, 2, 1, 1, "n", "i", 1, 2, (int64_t)Vek_GetSystemTime(), 0, 0));
    m_server.WriteFile("scores.reply", "retval=no");
    ASSERT_TRUE(m_table.BeginPutEntriesToServer());
    EXPECT_EQ(3, Finish(m_table));
    // Both clients must be free again, or the second post below could not begin.
    EXPECT_FALSE(m_table.GetNetScores()->IsBusy());
    EXPECT_FALSE(m_table.GetNetScoresAllTime()->IsBusy());
    // A failed post is not counted as one, so it goes again in full.
    const CHighScoreEntry* e = m_table.GetEntryAtIndex(0);
    EXPECT_EQ(0, e->GetSuccessfulPostsDaily());
    EXPECT_EQ(0, e->GetSuccessfulPostsAllTime());
    m_server.WriteFile("scores.reply", "retval=ok");
    ASSERT_TRUE(m_table.BeginPutEntriesToServer());
    EXPECT_EQ(2, Finish(m_table));
    // A reply of retval=ok counts as a success even though it carries no ranks.
    EXPECT_EQ(1, e->GetSuccessfulPostsDaily());
    EXPECT_EQ(1, e->GetSuccessfulPostsAllTime());
    // Cancelling while nothing runs changes nothing.
    m_table.CommCancel();
    EXPECT_EQ(0, m_table.CommUpdate());
}

TEST_F(HighScoreExchange, ClientResults)
{
    CVekNetScores n;
    EXPECT_EQ(VekNetScores_NotInitialized,
              n.BeginPutToServer("b", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_EQ(VekNetScores_NotInitialized, n.UpdateServerComm());
    ASSERT_TRUE(n.Init(&g_VekServerPost, "net.test", "/VekLeaderBoard1Servlet/x", "tvr5", "5.0",
                       nullptr, nullptr, 0, "", ""));
    EXPECT_EQ(VekNetScores_NotInProgress, n.UpdateServerComm());
    EXPECT_EQ(VekNetScores_NotInProgress, n.CancelServerComm());
    EXPECT_EQ(VekNetScores_BadArgument, n.BeginPutToServer("", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_EQ(VekNetScores_NoItems, n.BeginPutToServer("b", nullptr, 0, 0, nullptr, 0, nullptr));
    // Entries are numbered from 1, so a start of 0 is refused, as is a range that ends before it
    // starts, such as 5 to 4.
    EXPECT_EQ(VekNetScores_BadArgument,
              n.BeginGetFromServer("b", 0, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(VekNetScores_BadArgument,
              n.BeginGetFromServer("b", 5, 4, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    ASSERT_TRUE(n.AddEntryItem(1, "name", "x"));
    // The data alone is as long as the buffer, so it cannot fit together with the item. The
    // refusal leaves the item text as it was.
    std::string big(VEKNETSCORES_BUFFER_SIZE, 'b');
    n.AppendBinaryData("&data=", big.data(), (int)big.size());
    EXPECT_EQ(VekNetScores_TooLong, n.BeginPutToServer("b", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_STREQ("name[1]=x&", n.GetOutput());
    // Null with length 0 drops the binary data; the item alone then fits and the next post starts.
    n.AppendBinaryData(nullptr, nullptr, 0);
    // Filled beforehand to show that starting a post empties the result text at once, before a
    // reply is in.
    char szResult[8] = "stale";
    int nRank = -5;
    EXPECT_EQ(VekNetScores_Working,
              n.BeginPutToServer("b", szResult, sizeof(szResult), -1, &nRank, 0, nullptr));
    EXPECT_EQ(0, szResult[0]);
    EXPECT_EQ(VekNetScores_Busy, n.BeginPutToServer("b", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_EQ(VekNetScores_Cancelled, n.CancelServerComm());
    EXPECT_FALSE(n.IsBusy());
    // The unnumbered rank when the rank entry is below 0.
    m_server.WriteFile("scores.reply", "retval=ok&rank=12");
    ASSERT_TRUE(n.AddEntryItem(1, "name", "x"));
    ASSERT_EQ(VekNetScores_Working, n.BeginPutToServer("b", nullptr, 0, -1, &nRank, 0, nullptr));
    // Here too 1 means still working, with the same limit of about 30 seconds as Finish.
    int r = 1;
    for (int i = 0; i < 3000 && r == 1; ++i)
    {
        plat::SleepMs(10);
        r = n.UpdateServerComm();
    }
    EXPECT_EQ(VekNetScores_Done, r);
    EXPECT_EQ(12, nRank);
    // A finished post leaves no output behind, so its items cannot slip into the next one.
    EXPECT_EQ(0, n.GetOutputLength());
}

} // namespace
