/*
 * Takes update items from reply text into the queue and back out as the next query's start. Fields
 * that share an index become one queued update; processing empties the queue and raises the last
 * id, which the following query sends as its start. The server fixture runs the same path over
 * HTTP against a test server, where an asynchronous request has to be polled through its status
 * until it ends. Managers are local to a test, and Init is the first call on them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/GameConfig.h"
#include "game/net/UpdateMgr.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/PlatTime.h"
#include "tests/net/NetTestServer.h"

namespace
{

// Flattens the queue, front to back, to id:action:data strings, so that one vector comparison
// covers both order and content; missing data shows as a dash.
std::vector<std::string> Queued(const CUpdateMgr& mgr)
{
    std::vector<std::string> out;
    for (const CVekBaseListElem* p = mgr.GetFirstUpdate(); p; p = p->Next())
    {
        const CVekUpdate* u = static_cast<const CVekUpdate*>(p);
        out.push_back(std::to_string(u->GetID()) + ":" + u->GetAction() + ":" +
                      (u->GetData() ? u->GetData() : "-"));
    }
    return out;
}

TEST(UpdateMgrTest, ItemsToUpdates)
{
    // The number in brackets only ties fields together and sets the order: index 2 written before
    // index 1 still queues 4 before 5. Ids are read with C prefixes, so 0x10 gives 16 and 010
    // gives 8, and key names match in either case.
    struct
    {
        const char* text;
        std::vector<std::string> updates;
    } cases[] = {
        {"id[3]=7&action[3]=a&id[5]=9&action[5]=b&data[5]=x", {"7:a:-", "9:b:x"}},
        {"id[1]=-5&action[1]=a", {}},
        {"id[1]=0x10&action[1]=a&id[2]=010&action[2]=b&ID[3]=3&Action[3]=c",
         {"16:a:-", "8:b:-", "3:c:-"}},
        {"id[1]=1&data[1]=x", {}},                         // no action
        {"id[0]=1&action[0]=a&id[-1]=2&action[-1]=b", {}}, // no index of at least 1
        {"id[2]=5&action[2]=b&id[1]=4&action[1]=a&x[1]=y", {"4:a:-", "5:b:-"}},
        {"id[9223372036854775807]=1&action[9223372036854775807]=far&id[1]=2&action[1]=near",
         {"2:near:-", "1:far:-"}}, // a huge index costs one slot, not billions
        {"id[1]&action[1]=a&id=1&[1]=2&id[]=3", {}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        CUpdateMgr mgr;
        mgr.Init();
        mgr.AddUpdatesFromCmdString(c.text);
        EXPECT_EQ(Queued(mgr), c.updates) << c.text;
        EXPECT_EQ(mgr.GetNumAdded(), (int)c.updates.size());
    }
}

TEST(UpdateMgrTest, ProcessingRaisesTheNextStart)
{
    CUpdateMgr mgr;
    mgr.Init();
    mgr.AddUpdatesFromCmdString(
        "id[1]=100&action[1]=a&data[1]=x\\075&id[2]=50&action[2]=b&id[3]=150&action[3]=c");
    // Queuing alone leaves the last id at its starting 99; processing lifts it to 150, the highest
    // id, and handles 50 too although it lies below the start.
    EXPECT_EQ(mgr.GetLastID(), 99);
    EXPECT_EQ(mgr.ProcessUpdates(), 3);
    EXPECT_EQ(mgr.GetNumUpdatesToProcess(), 0);
    EXPECT_EQ(mgr.GetLastID(), 150);
    char query[UPDATEMGR_QUERY_SIZE];
    ASSERT_TRUE(mgr.FormatQuery(5, query, sizeof(query)));
    EXPECT_EQ(std::string(query).rfind("action=update&limit=5&start=150&password=", 0), 0u);
    EXPECT_NE(std::strstr(query, "&lastquestionupdateindex=150"), nullptr);
    EXPECT_FALSE(mgr.FormatQuery(5, query, 20));
}

TEST(UpdateMgrTest, ReadStringFromBuffer)
{
    // The literal is split because c is a hex digit and would otherwise join the escape before it.
    const char data[] = "ab\x92"
                        "c\xe9\r\n\r\nnext\x01line";
    int size = (int)sizeof(data) - 1;
    int pos = 0;
    char out[16];
    ASSERT_TRUE(CUpdateMgr::ReadStringFromBuffer(data, pos, size, out, sizeof(out)));
    EXPECT_STREQ(out, "ab'c\xe9");
    // Room for 3 is two characters and the terminator. The rest of the line is skipped, not kept
    // for the next call, which therefore starts after the 0x01 byte.
    ASSERT_TRUE(CUpdateMgr::ReadStringFromBuffer(data, pos, size, out, 3));
    EXPECT_STREQ(out, "ne");
    ASSERT_TRUE(CUpdateMgr::ReadStringFromBuffer(data, pos, size, out, sizeof(out)));
    EXPECT_STREQ(out, "line");
    EXPECT_EQ(pos, size);
    EXPECT_FALSE(CUpdateMgr::ReadStringFromBuffer(data, pos, size, out, sizeof(out)));
    pos = 0;
    EXPECT_FALSE(CUpdateMgr::ReadStringFromBuffer(nullptr, pos, size, out, sizeof(out)));
}

class UpdateServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT(m_server.Port(), 0);
        std::strcpy(g_Config.sUpdateServerBase, "net.test");
        ASSERT_TRUE(g_VekServerPost.Init());
    }
    void TearDown() override
    {
        g_VekServerPost.Term();
        GameConfig_Reset();
    }
    // Gives the body of request n decrypted. The buffer is one byte longer than the encoded text,
    // and returning through c_str drops the zero padding behind the result.
    std::string Plain(int n) const
    {
        std::string body = m_server.Body(n);
        std::string out(body.size() + 1, '\0');
        vekDecryptFromHTTPString(body.c_str(), &out[0], (int)out.size(), 0);
        return out.c_str();
    }

    tvtest::NetTestServer m_server;
};

TEST_F(UpdateServerTest, QueryAndStatuses)
{
    std::strcpy(g_Config.sUpdatePassword, "s3cret");
    m_server.WriteFile("update.reply", "RETVAL=OK&id[1]=120&action[1]=show&data[1]=a\\075b");
    CUpdateMgr mgr;
    mgr.Init();
    ASSERT_TRUE(mgr.GetUpdatesFromServer(10, false));
    // The escape stays as sent: the queue holds a backslash and 075, not a decoded character.
    EXPECT_EQ(Queued(mgr), std::vector<std::string>{"120:show:a\\075b"});
    EXPECT_GT(mgr.GetLastQueryTime(), 0);
    std::vector<std::string> lines = m_server.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" POST " UPDATEMGR_PATH " "), std::string::npos);
    std::string query = Plain(1);
    EXPECT_EQ(query.rfind("action=update&limit=10&start=99&password=s3cret&installguid=", 0), 0u)
        << query;

    // Asynchronous: a second query while one is held is refused.
    m_server.WriteFile("update.reply", "retval=ok");
    ASSERT_TRUE(mgr.GetUpdatesFromServer(10, true));
    EXPECT_FALSE(mgr.GetUpdatesFromServer(10, true));
    int status;
    while ((status = mgr.GetUpdateServerStatus()) == UpdateStatus_Working)
        plat::SleepMs(10);
    EXPECT_EQ(status, UpdateStatus_Updates); // the earlier update is still queued
    mgr.ClearUpdatesToProcess();
    // The queue is empty by now, so leftover updates cannot hide the failure; the refused limit
    // itself shows up as the failed status.
    EXPECT_FALSE(mgr.GetUpdatesFromServer(-1, true));
    EXPECT_EQ(mgr.GetUpdateServerStatus(), UpdateStatus_Failed);
}

TEST_F(UpdateServerTest, RepliesWithoutUpdates)
{
    CUpdateMgr mgr;
    mgr.Init();
    // The good prefix alone, in capitals: no updates.
    m_server.WriteFile("update.reply", "RETVAL=OK");
    ASSERT_TRUE(mgr.GetUpdatesFromServer(1, true));
    int status;
    while ((status = mgr.GetUpdateServerStatus()) == UpdateStatus_Working)
        plat::SleepMs(10);
    EXPECT_EQ(status, UpdateStatus_NoUpdates);
    EXPECT_FALSE(mgr.IsRequestHeld());
}

} // namespace
