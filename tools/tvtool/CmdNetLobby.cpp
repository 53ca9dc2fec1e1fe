// tvtool net lobby: a multi-player client against a lobby server, and with
// --socket against the game server a joined message names.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekNet/VekMultiClient.h"
#include "platform/PlatTime.h"
#include "tools/tvtool/TvNet.h"

namespace
{

// Runs one CVekMultiClient through a timed exchange and prints what comes back. ParseSend turns
// each --send text into a Send, and SendAll hands the list to the client before it connects.
// RunLobby's loop then drains the received messages, points the client at the game server named by
// a joined message if asked to, and repeats the list once socket mode is reached. The parsed list
// must therefore outlive the first sending.
struct Send
{
    int type;
    std::vector<uint8_t> data;
};

// "TYPE:HEX", the type decimal or 0x hex.
bool ParseSend(const char* text, Send& out)
{
    char* end = nullptr;
    long type = std::strtol(text, &end, 0);
    // Equal pointers mean that no number was found. The range admits both spellings of a 16-bit
    // type, so -1 and 0xFFFF are each accepted.
    if (end == text || *end != ':' || type < -32768 || type > 0xFFFF)
        return false;
    out.type = (int)type;
    out.data.clear();
    std::string hex(end + 1);
    // Two digits make a byte, so an odd count is refused. Nothing after the colon is valid and
    // sends a message without data.
    if (hex.size() % 2)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        char* e = nullptr;
        std::string pair = hex.substr(i, 2);
        // A character that is not a hex digit leaves e short of the pair's end. The first
        // character is tested as well because strtol skips a leading space and accepts a sign, and
        // would read "+5" as 5.
        long v = std::strtol(pair.c_str(), &e, 16);
        if (*e || pair[0] == '-' || pair[0] == '+' || pair[0] == ' ')
            return false;
        out.data.push_back((uint8_t)v);
    }
    return true;
}

void PrintMessage(const CVekMultiClientMessage* m)
{
    // Going through uint16_t keeps a negative type at four digits: -1 prints as 0xffff, not
    // 0xffffffff.
    std::printf("message type 0x%04x values %d %d data ", (unsigned)(uint16_t)m->m_nType,
                m->m_nValue1, m->m_nValue2);
    for (int i = 0; i < m->m_nDataLen; i++)
        std::printf("%02x", m->m_pData[i]);
    std::printf("\n");
}

// Stops at the first message the client refuses; those before it have already been handed over.
bool SendAll(CVekMultiClient& client, const std::vector<Send>& sends)
{
    for (const Send& s : sends)
        if (!client.SendMessage(s.type, 0, 0, 0, s.data.data(), (int)s.data.size()))
            return false;
    return true;
}

int RunLobby(tvtool::Args& a)
{
    tvtool::NetSetup net;
    int nPlayer = 0, nGame = 0, nCount = -1, nTime = 5000, nMaxSize = 256, nKeepAlive = 10000,
        nPoll = 100;
    bool bSocket = false;
    std::vector<const char*> sendTexts;
    a.Int("--player", &nPlayer, -32768, 32767)
        .Int("--game", &nGame, -2, 0x7FFFFFFF)
        .Texts("--send", &sendTexts)
        .Flag("--socket", &bSocket)
        .Int("--count", &nCount, 0, 1 << 20)
        .Int("--time", &nTime, 0, 600000)
        .Int("--max-size", &nMaxSize, 0, 2048)
        .Int("--keep-alive", &nKeepAlive, 0, 600000)
        .Int("--poll", &nPoll, 10, 60000);
    net.Declare(a);
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    // All texts are parsed before the network is set up, so a malformed one ends the command
    // without any connection.
    std::vector<Send> sends(sendTexts.size());
    for (size_t i = 0; i < sendTexts.size(); i++)
        if (!ParseSend(sendTexts[i], sends[i]))
            return a.UsageError("--send: '%s' is not TYPE:HEX", sendTexts[i]);
    if (int rc = net.Apply(a))
        return rc;

    CVekMultiClient client;
    if (!client.Init(a[0], a[1], 0, 4096, nMaxSize, nPoll, 64, 16, 10, 0, 0))
        return a.Fail("the client cannot start");
    client.SetGameID(nGame);
    client.SetGameInfo(nullptr, nPlayer, nullptr, nullptr, false);
    // Game, player and messages are all set before Connect, so they are in place when the exchange
    // starts.
    if (!SendAll(client, sends))
        return a.Fail("a message is refused");
    client.Connect();

    int nReceived = 0;
    bool bServerSet = false, bResent = false;
    uint32_t start = plat::TickMs();
    // The unsigned difference stays right when the tick counter wraps: a start of 0xFFFFFFF0 and a
    // reading of 0x10 give 32 ms.
    while (plat::TickMs() - start < (uint32_t)nTime &&
           client.GetConnectionState() != VekMultiClientState_Failed &&
           (nCount < 0 || nReceived < nCount))
    {
        // Takes every waiting message before the count is tested again, so more than nCount may be
        // printed. That is why the final test uses >=.
        while (CVekMultiClientMessage* m = client.GetMessage())
        {
            PrintMessage(m);
            nReceived++;
            VekMultiClient_Server_Joined_Data joined;
            // The order matters: the data is decoded only for a joined message, and only until the
            // first one that decodes has set the server. Later ones are just printed.
            if (bSocket && !bServerSet && m->m_nType == (int16_t)VekMultiClientMesg_ServerJoined &&
                joined.Get(m->m_pData, m->m_nDataLen))
            {
                std::printf("game server %s:%d\n", joined.m_sText, joined.m_aValue[0]);
                client.SetGameServerSocketInfo(joined.m_sText, joined.m_aValue[0],
                                               joined.m_aValue[1], joined.m_aValue[2],
                                               joined.m_nValue64a, joined.m_nValue64b, nKeepAlive);
                bServerSet = true;
            }
            // Freed last, because both the printing and the decoding read the message's data.
            client.FreeMessage(m);
        }
        // The switch happens some time after the server is set, so it is checked on each pass.
        // bResent is set even if a message is refused, which limits the repeat to one attempt.
        if (bServerSet && !bResent && client.GetSocketMode())
        {
            std::printf("socket mode\n");
            if (!SendAll(client, sends))
                std::printf("a message is refused\n");
            bResent = true;
        }
        plat::SleepMs(10);
    }
    std::printf("receive queue %d\nsend queue %d\nconnection state %d\n",
                client.GetReceiveQueueState(), client.GetSendQueueState(),
                client.GetConnectionState());
    // Evaluated before Term, while the connection state still describes the exchange. Without
    // --count, running out of time is a success and only a failed connection counts against it.
    bool ok = client.GetConnectionState() != VekMultiClientState_Failed &&
              (nCount < 0 || nReceived >= nCount);
    client.Term();
    return ok ? tvtool::kExitOk : a.Fail("the exchange did not end as asked");
}

} // namespace

TV_COMMAND("net lobby",
           "URL PATH [--player N] [--game N] [--send TYPE:HEX]... [--socket] [--count N]\n"
           "    [--time MS] [--max-size N] [--keep-alive MS] [--poll MS] [--config F]\n"
           "    [--connect-to ADDR:PORT]",
           "run a multi-player client against the lobby at URL PATH: the --send messages go\n"
           "out, each message received is printed (type, values, data in hex), then the\n"
           "queue states and the connection state (2 disconnected, 3 connected, 5 failed)\n"
           "--socket: a joined message (0x2004) names the game server; the client switches\n"
           "to it and sends the messages again there\n"
           "--count: end after N messages (else after --time, default 5000 ms); exit 1\n"
           "when fewer arrived or the connection failed.",
           RunLobby);
