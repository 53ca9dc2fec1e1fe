// The multi-player client: its queues, lobby replies and socket packets fed
// directly, and whole exchanges against the loopback test server's lobby and
// TCP routes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/VekNet/VekMultiClient.h"
#include "platform/PlatTime.h"
#include "tests/net/NetTestServer.h"

namespace
{

std::string Wire(int type, int v1, int v2, const std::string& data, int length = -1)
{
    if (length < 0)
        length = (int)data.size() + 6;
    std::string w;
    for (int v : {length, type, v2, v1})
    {
        w += (char)(v & 0xFF);
        w += (char)((v >> 8) & 0xFF);
    }
    return w + data;
}

struct Got
{
    int type, v1, v2, v3;
    std::string data;
};

std::vector<Got> Drain(CVekMultiClient& c)
{
    std::vector<Got> out;
    while (CVekMultiClientMessage* m = c.GetMessage())
    {
        out.push_back({m->m_nType, m->m_nValue1, m->m_nValue2, m->m_nValue3,
                       std::string((const char*)m->m_pData, (size_t)m->m_nDataLen)});
        c.FreeMessage(m);
    }
    return out;
}

// A client whose worker idles (never connected unless the test says so).
bool InitIdle(CVekMultiClient& c, int maxSize = 8, int sendLimit = 2)
{
    return c.Init("net.test", "lobby", 0, 256, maxSize, 1000, 2, sendLimit, 5, 0, 0);
}

bool TakeReply(CVekMultiClient& c, const std::string& r, uint32_t now = plat::TickMs())
{
    return c.TakeLobbyReply(VekHTTPPostState_Completed, r.data(), (int)r.size(), now);
}

TEST(VekMultiClient, RefusesWhileNotInitialised)
{
    CVekMultiClient c;
    EXPECT_EQ(1, c.GetConnectionState());
    EXPECT_FALSE(c.Connect());
    EXPECT_FALSE(c.Disconnect());
    EXPECT_FALSE(c.SendMessage(1, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(nullptr, c.AllocClientMessage());
    EXPECT_EQ(nullptr, c.GetMessage());
    EXPECT_EQ(0, c.GetSendQueueState());
    EXPECT_EQ(0, c.GetReceiveQueueState());
    EXPECT_FALSE(c.Init("", "lobby", 0, 256, 8, 1000, 2, 2, 5, 0, 0));
    ASSERT_TRUE(InitIdle(c));
    EXPECT_FALSE(InitIdle(c));
    EXPECT_EQ(2, c.GetConnectionState());
    c.Term();
    EXPECT_EQ(1, c.GetConnectionState());
    EXPECT_TRUE(InitIdle(c)); // again after Term
}

TEST(VekMultiClient, QueuesAndLists)
{
    CVekMultiClient c;
    ASSERT_TRUE(InitIdle(c));
    EXPECT_EQ(2, c.GetSendQueueState());
    EXPECT_FALSE(c.SendMessage(1, 0, 0, 0, "123456789", 9)); // over the maximum size
    EXPECT_TRUE(c.SendMessage(1, 0, 0, 0, "12345678", 8));
    EXPECT_EQ(1, c.GetSendQueueState());
    EXPECT_TRUE(c.SendMessage(2, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(3, c.GetSendQueueState());
    EXPECT_FALSE(c.SendMessage(3, 0, 0, 0, nullptr, 0)); // full

    // Received messages come out oldest first; saved ones too.
    ASSERT_TRUE(TakeReply(c, "retval=ok&data=" + Wire(1, 0, 0, "") + Wire(2, 0, 0, "") +
                                 Wire(3, 0, 0, "")));
    EXPECT_EQ(3, c.GetReceiveQueueState());
    CVekMultiClientMessage* a = c.GetMessage();
    CVekMultiClientMessage* b = c.GetMessage();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(1, a->m_nType);
    EXPECT_EQ(1, c.GetReceiveQueueState());
    c.SaveMessage(a);
    c.SaveMessage(b);
    EXPECT_EQ(a, c.GetSavedMessage());
    EXPECT_EQ(b, c.GetSavedMessage());
    EXPECT_EQ(nullptr, c.GetSavedMessage());
    // A freed message is reused.
    c.FreeMessage(a);
    EXPECT_EQ(a, c.AllocClientMessage());
    c.FreeMessage(b);
    EXPECT_EQ(3, c.GetMessage()->m_nType);
    EXPECT_EQ(nullptr, c.GetMessage());
    EXPECT_EQ(2, c.GetReceiveQueueState());
}

TEST(VekMultiClient, LobbyReplies)
{
    CVekMultiClient c;
    ASSERT_TRUE(InitIdle(c, 4));
    // The good prefix alone, in capitals: good, nothing queued.
    EXPECT_TRUE(TakeReply(c, "RETVAL=OK&DATA="));
    EXPECT_TRUE(Drain(c).empty());
    EXPECT_FALSE(TakeReply(c, "retval=ok&dat"));
    EXPECT_FALSE(TakeReply(c, "retval=no&data=" + Wire(1, 0, 0, "")));
    std::string r = "retval=ok&data=" + Wire(9, 0, 0, "");
    EXPECT_FALSE(
        c.TakeLobbyReply(VekHTTPPostState_ErrorTimeout, r.data(), (int)r.size(), plat::TickMs()));
    EXPECT_TRUE(Drain(c).empty());

    // Over the maximum: cut, and the next message still read; the values in
    // wire order (second before first); a length below 6 ends the reading.
    ASSERT_TRUE(TakeReply(c, "retval=ok&data=" + Wire(0x2001, 7, -3, "abcdefgh") +
                                 Wire(0x2002, 1, 2, "xy") + Wire(3, 0, 0, "", 5) +
                                 Wire(4, 0, 0, "")));
    std::vector<Got> got = Drain(c);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(0x2001, got[0].type);
    EXPECT_EQ(7, got[0].v1);
    EXPECT_EQ(-3, got[0].v2);
    EXPECT_EQ("abcd", got[0].data);
    EXPECT_EQ(0x2002, got[1].type);
    EXPECT_EQ("xy", got[1].data);
    EXPECT_EQ(0, got[1].v3);
    // A message running past the reply ends the reading; those before it stay.
    ASSERT_TRUE(TakeReply(c, "retval=ok&data=" + Wire(5, 0, 0, "a") + Wire(6, 0, 0, "abc", 20)));
    got = Drain(c);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(5, got[0].type);
}

TEST(VekMultiClient, LobbySilenceFailsTheConnection)
{
    CVekMultiClient c;
    uint32_t before = plat::TickMs();
    ASSERT_TRUE(InitIdle(c));
    uint32_t after = plat::TickMs();
    // (Not connected: the worker stays out of the lobby.)
    EXPECT_FALSE(TakeReply(c, "bad", before + 30000));
    EXPECT_EQ(2, c.GetConnectionState());
    // A good reply restarts the count.
    EXPECT_TRUE(TakeReply(c, "retval=ok&data=", after + 20000));
    EXPECT_FALSE(TakeReply(c, "bad", after + 50000));
    EXPECT_EQ(2, c.GetConnectionState());
    EXPECT_FALSE(TakeReply(c, "bad", after + 50001));
    EXPECT_EQ(5, c.GetConnectionState());
}

TEST(VekMultiClient, SocketPacketAssembly)
{
    CVekMultiClient c;
    ASSERT_TRUE(InitIdle(c, 4));
    std::string stream = Wire(0x2005, 1, 2, "abc") + std::string("\x03\x00xyz", 5) +
                         Wire(7, 0, 0, "") + Wire(8, 0, 0, "abcdefghij") + Wire(9, 0, 0, "z");
    // Whole, split in two anywhere, and a byte at a time.
    for (size_t split : {stream.size(), (size_t)1, (size_t)5, (size_t)13, (size_t)0})
    {
        const uint8_t* p = (const uint8_t*)stream.data();
        if (split == 0)
            for (size_t i = 0; i < stream.size(); i++)
                ASSERT_TRUE(c.TakeSocketBytes(p + i, 1));
        else
        {
            ASSERT_TRUE(c.TakeSocketBytes(p, (int)split));
            ASSERT_TRUE(c.TakeSocketBytes(p + split, (int)(stream.size() - split)));
        }
        std::vector<Got> got = Drain(c);
        ASSERT_EQ(4u, got.size()) << split; // the 3-byte one dropped
        EXPECT_EQ("abc", got[0].data);
        EXPECT_EQ(2, got[0].v2);
        EXPECT_EQ(7, got[1].type);
        EXPECT_EQ("abcd", got[2].data); // cut to the maximum
        EXPECT_EQ("z", got[3].data);
    }
    EXPECT_EQ(2, c.GetConnectionState());
}

TEST(VekMultiClient, SocketPacketOverTheAssemblyEndsTheConnection)
{
    CVekMultiClient c;
    ASSERT_TRUE(InitIdle(c, 2048));
    // 2062 is the longest that fits the 2064-byte assembly.
    std::string fits = Wire(1, 0, 0, std::string(2056, 'x'));
    ASSERT_EQ(2064u, fits.size());
    ASSERT_TRUE(c.TakeSocketBytes((const uint8_t*)fits.data(), (int)fits.size()));
    std::vector<Got> got = Drain(c);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(2048u, got[0].data.size());
    for (int length : {2063, 0xFFFF})
    {
        c.Disconnect();
        std::string over = Wire(1, 0, 0, "", length) + Wire(2, 0, 0, "");
        EXPECT_FALSE(c.TakeSocketBytes((const uint8_t*)over.data(), (int)over.size()));
        EXPECT_EQ(5, c.GetConnectionState());
        EXPECT_TRUE(Drain(c).empty());
    }
}

// The test server's joined message: the TCP route's address and port.
bool JoinedServer(const Got& m, std::string& host, int& port)
{
    VekMultiClient_Server_Joined_Data joined;
    if (m.type != VekMultiClientMesg_ServerJoined ||
        !joined.Get((const uint8_t*)m.data.data(), (int)m.data.size()))
        return false;
    host = joined.m_sText;
    port = joined.m_aValue[0];
    return true;
}

// Messages until count have come, leaving out the joined messages every
// lobby exchange brings when skipJoined.
std::vector<Got> WaitFor(CVekMultiClient& c, size_t count, bool skipJoined = true)
{
    std::vector<Got> all;
    for (int i = 0; i < 500 && all.size() < count && c.GetConnectionState() != 5; i++)
    {
        for (Got& g : Drain(c))
            if (!skipJoined || g.type != VekMultiClientMesg_ServerJoined)
                all.push_back(g);
        plat::SleepMs(10);
    }
    return all;
}

TEST(VekMultiClientServer, LobbyThenSocket)
{
    tvtest::NetTestServer server;
    ASSERT_GT(server.Port(), 0);
    CVekMultiClient c;
    ASSERT_TRUE(c.Init("net.test", "lobby/join", 0, 1024, 64, 50, 8, 8, 10, 0, 0));
    c.SetGameID(-2);
    c.SetGameInfo("inst", 7, "1.2", "", true);
    ASSERT_TRUE(c.SendMessage(0x2001, 4, 5, 9, "ab", 2));
    ASSERT_TRUE(c.Connect());
    std::vector<Got> got = WaitFor(c, 2, false);
    ASSERT_LE(2u, got.size());
    EXPECT_EQ(0x2001, got[0].type);
    EXPECT_EQ(4, got[0].v1);
    EXPECT_EQ(5, got[0].v2);
    EXPECT_EQ(0, got[0].v3); // never sent
    EXPECT_EQ("ab", got[0].data);
    std::string host;
    int port = 0;
    ASSERT_TRUE(JoinedServer(got[1], host, port));
    EXPECT_EQ("127.0.0.1", host);

    // The first request carries the game id -2 and the optional values set,
    // later ones -1.
    std::string body = server.Body(1);
    std::string head = "action=message&game=-2&player=7&version=1.2&gameinstname=inst"
                       "&onlyoneorempty=true&data=";
    EXPECT_EQ(head + Wire(0x2001, 4, 5, "ab"), body);
    for (int i = 0; i < 200 && server.Lines().size() < 2; i++)
        plat::SleepMs(10);
    EXPECT_EQ(0u, server.Body(2).find("action=message&game=-1&player=7&"));

    // The switch: the hello comes back (split by the server) with its values.
    c.SetGameServerSocketInfo(host.c_str(), port, 0, 0, 0x0102030405060708LL, -2, 0);
    for (int i = 0; i < 300 && !c.GetSocketMode(); i++)
        plat::SleepMs(10);
    ASSERT_TRUE(c.GetSocketMode());
    ASSERT_TRUE(c.SendMessage(0x2002, -1, 3, 0, "xyz", 3));
    got = WaitFor(c, 2);
    ASSERT_LE(2u, got.size());
    EXPECT_EQ(VekMultiClientMesg_Hello, got[0].type);
    EXPECT_EQ(7, got[0].v1);
    EXPECT_EQ(std::string("\x08\x07\x06\x05\x04\x03\x02\x01\xfe\xff\xff\xff\xff\xff\xff\xff", 16),
              got[0].data);
    EXPECT_EQ(0x2002, got[1].type);
    EXPECT_EQ(-1, got[1].v1);
    EXPECT_EQ("xyz", got[1].data);
    EXPECT_EQ(3, c.GetConnectionState());

    // Keep-alive once the queue has been idle longer than the interval.
    c.SetGameServerSocketInfo(host.c_str(), port, 0, 0, 0, 0, 20);
    got = WaitFor(c, 1);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(VekMultiClientMesg_KeepAlive, got[0].type);
    EXPECT_EQ(7, got[0].v1);
    EXPECT_EQ("", got[0].data);

    // A packet over the assembly from the server: failed, socket closed.
    ASSERT_TRUE(c.SendMessage(0x7FFF, 0, 0, 0, nullptr, 0));
    WaitFor(c, 1000);
    EXPECT_EQ(5, c.GetConnectionState());
    c.Term();
}

TEST(VekMultiClientServer, UnreachableGameServerFails)
{
    tvtest::NetTestServer server;
    CVekMultiClient c;
    ASSERT_TRUE(c.Init("net.test", "lobby", 0, 1024, 64, 50, 8, 8, 10, 0, 0));
    c.SetGameServerSocketInfo("127.0.0.1", tvtest::ClosedPort(), 0, 0, 0, 0, 0);
    c.Connect();
    for (int i = 0; i < 300 && c.GetConnectionState() != 5; i++)
        plat::SleepMs(10);
    EXPECT_EQ(5, c.GetConnectionState());
    EXPECT_FALSE(c.GetSocketMode());
    EXPECT_TRUE(server.Lines().empty()); // no lobby request once a port is set
}

} // namespace
