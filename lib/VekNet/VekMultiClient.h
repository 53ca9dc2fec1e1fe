// A message client for multi-player games: the caller queues short messages
// and takes the server's; a worker task carries them, first in form posts to
// a lobby server, then over a TCP socket to the game server it assigns.
#pragma once

#include <atomic>
#include <cstdint>

#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekNet/VekMultiClientData.h"
#include "lib/VekStd/VekBaseList.h"
#include "platform/PlatSocket.h"
#include "platform/PlatThread.h"

// Message types. Which record a message carries is the servers' affair; these
// are the ones the records are made for, and the client's own two.
enum VekMultiClientSendMesgTypes
{
    VekMultiClientMesg_PlayerJoin = 0x2001,        // VekMultiClient_Player_Join_Data
    VekMultiClientMesg_PlayerUpdateStats = 0x2002, // VekMultiClient_Player_Update_Stats_Data
    VekMultiClientMesg_PlayerGetState = 0x2003,    // VekMultiClient_Player_Get_State_Data
    VekMultiClientMesg_ServerJoined = 0x2004,      // VekMultiClient_Server_Joined_Data
    VekMultiClientMesg_ServerNextRound = 0x2005,   // VekMultiClient_Server_Next_Round_Data
    VekMultiClientMesg_KeepAlive = 0x200E,
    VekMultiClientMesg_Hello = 0x200F,
};

enum VekMultiClientConnectionStates
{
    VekMultiClientState_NotInitialized = 1,
    VekMultiClientState_Disconnected = 2,
    VekMultiClientState_Connected = 3,
    VekMultiClientState_Failed = 5,
};

// Queue states.
enum
{
    VekMultiClientQueue_NotInitialized = 0,
    VekMultiClientQueue_HasMessages = 1,
    VekMultiClientQueue_Empty = 2,
    VekMultiClientQueue_Full = 3,
};

// The wire form: int16 length (data + 6), int16 type, int16 second value,
// int16 first value, the data; little-endian.
#define VEKMULTICLIENT_HEADER_SIZE 8
// One socket packet is assembled in this many bytes: a length above
// VEKMULTICLIENT_MAX_PACKET_LENGTH cannot be.
#define VEKMULTICLIENT_PACKET_SIZE 2064
#define VEKMULTICLIENT_MAX_PACKET_LENGTH (VEKMULTICLIENT_PACKET_SIZE - 2)
// A lobby server silent (or answering badly) this long fails the connection.
#define VEKMULTICLIENT_LOBBY_SILENCE_MS 30000

class CVekMultiClientMessage : public CVekBaseListElem
{
public:
    explicit CVekMultiClientMessage(int nMaxSize);
    ~CVekMultiClientMessage();
    CVekMultiClientMessage(const CVekMultiClientMessage&) = delete;
    CVekMultiClientMessage& operator=(const CVekMultiClientMessage&) = delete;

    int16_t m_nType = 0;
    int16_t m_nValue3 = 0; // kept with the message, never sent
    int16_t m_nValue1 = 0;
    int16_t m_nValue2 = 0;
    uint8_t* m_pData = nullptr; // the client's maximum message size
    int32_t m_nDataLen = 0;
};

class CVekMultiClient
{
public:
    CVekMultiClient();
    ~CVekMultiClient();
    CVekMultiClient(const CVekMultiClient&) = delete;
    CVekMultiClient& operator=(const CVekMultiClient&) = delete;

    // url and file name the lobby's host and path; the first int and the
    // last two are kept and not read.
    bool Init(const char* sUrl, const char* sFile, int nUnused, int nBufferSize,
              int nMaxMessageSize, int nPollIntervalMS, int nReceiveLimit, int nSendLimit,
              int nHTTPTimeOut, int nValue, int nInitFlags);
    void Term();

    bool Connect();
    bool Disconnect();
    int GetConnectionState() const;

    void SetGameID(int nGameID);
    void SetGameInfo(const char* sGameInstName, int nPlayerID, const char* sVersion,
                     const char* sInstallGuid, bool bOnlyOneOrEmpty);
    // host: a dotted address (at most 255 characters).
    void SetGameServerSocketInfo(const char* sHost, int nPort, int nValue1, int nValue2,
                                 int64_t nHelloValue1, int64_t nHelloValue2, int nKeepAliveMS);
    // The two values SetGameServerSocketInfo keeps for the caller.
    void GetGameServerValues(int& nValue1, int& nValue2);

    CVekMultiClientMessage* AllocClientMessage();
    bool SendMessage(int nType, int nValue1, int nValue2, int nValue3, const void* pData,
                     int nDataLen);
    CVekMultiClientMessage* GetMessage();
    CVekMultiClientMessage* GetSavedMessage();
    void SaveMessage(CVekMultiClientMessage* pMessage);
    void FreeMessage(CVekMultiClientMessage* pMessage);
    int GetReceiveQueueState();
    int GetSendQueueState();
    bool MessageReceived(CVekMultiClientMessage*) { return false; }

    // Whether the worker has switched from the lobby to the socket.
    bool GetSocketMode();

    // Two steps of an exchange, under the lock; the worker calls them with
    // what the lobby and the socket gave. A lobby reply (the post's end state
    // and the bytes read): its messages queued when good, the connection
    // failed when bad and the last good one is too long ago. True when good.
    bool TakeLobbyReply(int nPostState, const char* pReply, int nLength, uint32_t nNowMS);
    // Socket bytes into the packet assembly, each whole packet queued. False
    // when a packet announces more than the assembly holds: the connection
    // fails, the socket is closed and the rest is not read.
    bool TakeSocketBytes(const uint8_t* pBytes, int nCount);

    void LockGetMessageVarAccess() { m_lock.Enter(); }
    void UnLockGetMessageVarAccess() { m_lock.Leave(); }

private:
    void ThreadMain();
    void DoGetMessageUpdateThread();
    void DoLobbyExchange();
    void DoSwitchToSocket();
    void DoSocketExchange();
    void FailSocket();
    // A message in wire form at p (at most nAvail bytes): queued as received.
    // The bytes it takes, 0 when its length is below 6 and -1 when it runs
    // past nAvail.
    int ReadWireMessage(const uint8_t* p, int nAvail);
    int WriteWireMessage(const CVekMultiClientMessage* pMessage, uint8_t* pOut) const;
    CVekMultiClientMessage* NewMessage();
    static void FreeList(CVekBaseListWithCount& list);
    static CVekMultiClientMessage* TakeFirst(CVekBaseListWithCount& list);
    static int QueueState(const CVekBaseListWithCount& list, int nLimit);

    std::atomic<bool> m_bTaskRunning{false};
    plat::CriticalRegion m_lock;
    plat::Thread m_task;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bTaskFinished{false};

    CVekBaseListWithCount m_FreeList;
    CVekBaseListWithCount m_InUseList;
    CVekBaseListWithCount m_SendQueue;
    CVekBaseListWithCount m_ReceiveQueue;
    CVekBaseListWithCount m_SavedList;

    bool m_bInitialized = false;
    CVekHTTPPost m_HTTPPost;
    int m_nBufferSize = 0;
    int m_nMaxMessageSize = 0;
    int m_nPollIntervalMS = 0;
    int m_nReceiveLimit = 0;
    int m_nSendLimit = 0;
    int m_nHTTPTimeOut = 0;
    int m_nInitValue = 0;
    int m_nInitFlags = 0;
    char* m_pRequest = nullptr;
    char* m_pReply = nullptr;
    int m_nGameID = 0;
    int m_nPlayerID = 0;
    char* m_sVersion = nullptr;
    char* m_sGameInstName = nullptr;
    char* m_sInstallGuid = nullptr;
    bool m_bOnlyOneOrEmpty = false;
    std::atomic<int> m_nConnectionState{VekMultiClientState_Disconnected};
    uint32_t m_nLastLobbyReplyTime = 0;

    char m_sServerHost[256] = "";
    int m_nServerPort = -1;
    int m_nServerValue1 = 0;
    int m_nServerValue2 = 0;
    int64_t m_nHelloValue1 = 0;
    int64_t m_nHelloValue2 = 0;
    int m_nKeepAliveMS = 10000;

    plat::TcpSocket m_Socket;
    bool m_bSocketMode = false;

    uint8_t m_aPacket[VEKMULTICLIENT_PACKET_SIZE];
    int m_nPacketReceived = 0;
    int m_nPacketExpected = -1;
    uint32_t m_nLastSendTime = 0;
    uint32_t m_nLastReceiveTime = 0;
};
