/*
 * Exchanges queued messages with a game's servers from one worker task, first through HTTP posts
 * to a lobby and, once a server port is set, over a socket. Callers fill the send queue and empty
 * the receive queue; the worker does the network work between them, and m_lock guards the lists
 * and settings both sides share. A message sits in one list at a time and moves between free, in
 * use, queued and saved. Init must succeed before messages move, Connect lets the worker act, and
 * Term joins the worker before it frees anything.
 */
#include "lib/VekNet/VekMultiClient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "lib/VekStd/VekString.h"
#include "platform/PlatBytes.h"
#include "platform/PlatTime.h"

namespace
{

// Must stay in lower case: the comparison folds the reply's letters but not the prefix's.
const char kGoodReply[] = "retval=ok&data=";
const int kGoodReplyLen = (int)sizeof(kGoodReply) - 1;

bool StartsWithIgnoringCase(const char* p, int n, const char* prefix, int nPrefix)
{
    // A reply shorter than the prefix is refused before the loop, which would otherwise read past
    // its end.
    if (n < nPrefix)
        return false;
    for (int i = 0; i < nPrefix; i++)
    {
        char c = p[i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// A copy, or null for an empty or missing text.
char* OptionalCopy(const char* s)
{
    // Null marks a field as absent, and the lobby request then leaves out its name as well as its
    // value.
    return s && s[0] ? Vek_NewStringCopy(s) : nullptr;
}

// Appends text to a request of size bytes; false when it does not fit.
bool Append(char* out, int size, int& len, const char* text)
{
    int n = (int)std::strlen(text);
    // One byte stays reserved for the terminating zero. With size 16 and len 10, five characters
    // fit (15 < 16) and six do not. On failure neither the text nor len has changed.
    if (len + n >= size)
        return false;
    std::memcpy(out + len, text, (size_t)n + 1);
    len += n;
    return true;
}

} // namespace

// A maximum size of zero still gets a buffer of one byte.
CVekMultiClientMessage::CVekMultiClientMessage(int nMaxSize)
    : m_pData(new uint8_t[nMaxSize > 0 ? nMaxSize : 1])
{
}

CVekMultiClientMessage::~CVekMultiClientMessage()
{
    delete[] m_pData;
}

CVekMultiClient::CVekMultiClient() {}

CVekMultiClient::~CVekMultiClient()
{
    if (m_bInitialized)
        Term();
}

// Returns false with nothing left running when a limit is out of range, the post cannot be set up
// or the task does not start. The buffer must hold more than the 15 characters of the good-reply
// prefix. A message is capped at 0x7FFF - 6 = 32761 data bytes, so that its wire length, data plus
// 6, stays within 0x7FFF.
bool CVekMultiClient::Init(const char* sUrl, const char* sFile, int /*nUnused*/, int nBufferSize,
                           int nMaxMessageSize, int nPollIntervalMS, int nReceiveLimit,
                           int nSendLimit, int nHTTPTimeOut, int nValue, int nInitFlags)
{
    if (m_bInitialized || nBufferSize <= kGoodReplyLen || nMaxMessageSize < 0 ||
        nMaxMessageSize > 0x7FFF - 6 || nPollIntervalMS < 0)
        return false;
    if (m_HTTPPost.Init(sUrl, sFile, VekHTTPPostMode_Blocking, nHTTPTimeOut) !=
        VekHTTPPostState_Initialized)
    {
        m_HTTPPost.Term();
        return false;
    }
    // Held until Init returns. The new task's first act is to enter this lock, so it cannot start
    // a pass before every field is set.
    plat::CriticalLock lock(m_lock);
    m_nBufferSize = nBufferSize;
    m_nMaxMessageSize = nMaxMessageSize;
    m_nPollIntervalMS = nPollIntervalMS;
    m_nReceiveLimit = nReceiveLimit;
    m_nSendLimit = nSendLimit;
    m_nHTTPTimeOut = nHTTPTimeOut;
    m_nInitValue = nValue;
    m_nInitFlags = nInitFlags;
    m_nConnectionState = VekMultiClientState_Disconnected;
    m_nGameID = 0;
    m_nPlayerID = 0;
    m_bOnlyOneOrEmpty = false;
    // A port of -1 keeps the worker on the lobby; another value sends it to the socket.
    m_nServerPort = -1;
    m_nKeepAliveMS = 10000;
    m_bSocketMode = false;
    m_nPacketReceived = 0;
    // -1 means that the length of the packet being gathered is not known yet.
    m_nPacketExpected = -1;
    uint32_t now = plat::TickMs();
    m_nLastLobbyReplyTime = m_nLastSendTime = m_nLastReceiveTime = now;
    m_pRequest = new char[(size_t)nBufferSize];
    m_pReply = new char[(size_t)nBufferSize];
    m_bStop = false;
    m_bTaskFinished = false;
    m_bTaskRunning = true;
    if (!m_task.Start([this] { ThreadMain(); }))
    {
        m_bTaskRunning = false;
        delete[] m_pRequest;
        delete[] m_pReply;
        m_pRequest = m_pReply = nullptr;
        m_HTTPPost.Term();
        return false;
    }
    m_bInitialized = true;
    return true;
}

void CVekMultiClient::Term()
{
    if (!m_bInitialized)
        return;
    // The task notices the flag between passes; a lobby post it is in ends
    // first (at most its time-out).
    m_bStop = true;
    // Joined before the lock is taken: the worker needs m_lock to finish its pass, so joining with
    // it held would deadlock.
    m_task.Join();
    m_bTaskRunning = false;

    plat::CriticalLock lock(m_lock);
    m_HTTPPost.Term();
    m_Socket.Close();
    delete[] m_pRequest;
    delete[] m_pReply;
    m_pRequest = m_pReply = nullptr;
    // Messages handed out and not given back are in the in-use list and are deleted too, so
    // pointers a caller still holds are dead after Term.
    FreeList(m_FreeList);
    FreeList(m_InUseList);
    FreeList(m_SendQueue);
    FreeList(m_ReceiveQueue);
    FreeList(m_SavedList);
    delete[] m_sVersion;
    delete[] m_sGameInstName;
    delete[] m_sInstallGuid;
    m_sVersion = m_sGameInstName = m_sInstallGuid = nullptr;
    m_bSocketMode = false;
    m_sServerHost[0] = 0;
    m_nServerPort = -1;
    m_bInitialized = false;
}

bool CVekMultiClient::Connect()
{
    if (!m_bInitialized)
        return false;
    // Only sets the state; the worker opens the connection or posts on its next exchange pass.
    // This also restarts work after a failure.
    m_nConnectionState = VekMultiClientState_Connected;
    return true;
}

bool CVekMultiClient::Disconnect()
{
    if (!m_bInitialized)
        return false;
    // The socket and the socket mode stay as they are; the worker merely stops exchanging.
    m_nConnectionState = VekMultiClientState_Disconnected;
    return true;
}

int CVekMultiClient::GetConnectionState() const
{
    return m_bInitialized ? m_nConnectionState.load() : (int)VekMultiClientState_NotInitialized;
}

void CVekMultiClient::SetGameID(int nGameID)
{
    if (!m_bInitialized)
        return;
    plat::CriticalLock lock(m_lock);
    // The value -2 is good for one request: the worker sends it once and then turns it into -1.
    m_nGameID = nGameID;
}

void CVekMultiClient::SetGameInfo(const char* sGameInstName, int nPlayerID, const char* sVersion,
                                  const char* sInstallGuid, bool bOnlyOneOrEmpty)
{
    if (!m_bInitialized)
        return;
    // The worker reads these while it builds a request.
    plat::CriticalLock lock(m_lock);
    delete[] m_sGameInstName;
    delete[] m_sVersion;
    delete[] m_sInstallGuid;
    m_sGameInstName = OptionalCopy(sGameInstName);
    m_sVersion = OptionalCopy(sVersion);
    m_sInstallGuid = OptionalCopy(sInstallGuid);
    m_nPlayerID = nPlayerID;
    m_bOnlyOneOrEmpty = bOnlyOneOrEmpty;
}

// Giving a port other than -1 is what moves the worker from the lobby to the socket. Call it after
// Init, which puts the port back to -1. A host name too long for its field is cut.
void CVekMultiClient::SetGameServerSocketInfo(const char* sHost, int nPort, int nValue1,
                                              int nValue2, int64_t nHelloValue1,
                                              int64_t nHelloValue2, int nKeepAliveMS)
{
    plat::CriticalLock lock(m_lock);
    std::snprintf(m_sServerHost, sizeof(m_sServerHost), "%s", sHost ? sHost : "");
    m_nServerPort = nPort;
    m_nServerValue1 = nValue1;
    m_nServerValue2 = nValue2;
    m_nHelloValue1 = nHelloValue1;
    m_nHelloValue2 = nHelloValue2;
    m_nKeepAliveMS = nKeepAliveMS;
}

void CVekMultiClient::GetGameServerValues(int& nValue1, int& nValue2)
{
    plat::CriticalLock lock(m_lock);
    nValue1 = m_nServerValue1;
    nValue2 = m_nServerValue2;
}

bool CVekMultiClient::GetSocketMode()
{
    plat::CriticalLock lock(m_lock);
    return m_bSocketMode;
}

// --- messages and queues ---

CVekMultiClientMessage* CVekMultiClient::NewMessage()
{
    // The caller must hold m_lock, and must put the result into a list, since it is in none on
    // return. Recycled messages fit any use because all buffers have the same maximum size.
    CVekMultiClientMessage* p = TakeFirst(m_FreeList);
    if (!p)
        p = new (std::nothrow) CVekMultiClientMessage(m_nMaxMessageSize);
    if (p && !p->m_pData)
    {
        delete p;
        return nullptr;
    }
    if (p)
    {
        p->m_nType = p->m_nValue1 = p->m_nValue2 = p->m_nValue3 = 0;
        p->m_nDataLen = 0;
    }
    return p;
}

CVekMultiClientMessage* CVekMultiClient::TakeFirst(CVekBaseListWithCount& list)
{
    CVekBaseListElem* p = list.GetFirst();
    // Delete here only unlinks; the element lives on and now belongs to the caller.
    if (p)
        list.Delete(p);
    return static_cast<CVekMultiClientMessage*>(p);
}

void CVekMultiClient::FreeList(CVekBaseListWithCount& list)
{
    while (CVekMultiClientMessage* p = TakeFirst(list))
        delete p;
}

int CVekMultiClient::QueueState(const CVekBaseListWithCount& list, int nLimit)
{
    // Full is tested first, so a limit of 0 reports full even for an empty queue.
    if (list.GetCount() >= nLimit)
        return VekMultiClientQueue_Full;
    return list.GetCount() > 0 ? VekMultiClientQueue_HasMessages : VekMultiClientQueue_Empty;
}

CVekMultiClientMessage* CVekMultiClient::AllocClientMessage()
{
    if (!m_bInitialized)
        return nullptr;
    plat::CriticalLock lock(m_lock);
    CVekMultiClientMessage* p = NewMessage();
    if (p)
        m_InUseList.InsertLast(p);
    return p;
}

// Copies the data and returns at once; the worker sends it on a later pass. False means the
// arguments were refused, the queue is at its limit or no message could be had. The type and
// values are narrowed to 16 bits, and nValue3 is not part of the wire form.
bool CVekMultiClient::SendMessage(int nType, int nValue1, int nValue2, int nValue3,
                                  const void* pData, int nDataLen)
{
    if (!m_bInitialized || nDataLen < 0 || nDataLen > m_nMaxMessageSize || (nDataLen > 0 && !pData))
        return false;
    plat::CriticalLock lock(m_lock);
    if (m_SendQueue.GetCount() >= m_nSendLimit)
        return false;
    CVekMultiClientMessage* p = NewMessage();
    if (!p)
        return false;
    p->m_nType = (int16_t)nType;
    p->m_nValue1 = (int16_t)nValue1;
    p->m_nValue2 = (int16_t)nValue2;
    p->m_nValue3 = (int16_t)nValue3;
    if (nDataLen > 0)
        std::memcpy(p->m_pData, pData, (size_t)nDataLen);
    p->m_nDataLen = nDataLen;
    m_SendQueue.InsertLast(p);
    return true;
}

// Takes the oldest received message, or null when there is none. It stays in the in-use list until
// the caller gives it back with FreeMessage or SaveMessage.
CVekMultiClientMessage* CVekMultiClient::GetMessage()
{
    if (!m_bInitialized)
        return nullptr;
    plat::CriticalLock lock(m_lock);
    CVekMultiClientMessage* p = TakeFirst(m_ReceiveQueue);
    if (p)
        m_InUseList.InsertLast(p);
    return p;
}

CVekMultiClientMessage* CVekMultiClient::GetSavedMessage()
{
    if (!m_bInitialized)
        return nullptr;
    plat::CriticalLock lock(m_lock);
    CVekMultiClientMessage* p = TakeFirst(m_SavedList);
    if (p)
        m_InUseList.InsertLast(p);
    return p;
}

// The message must be one in the in-use list. It waits in the saved list, oldest first, for
// GetSavedMessage.
void CVekMultiClient::SaveMessage(CVekMultiClientMessage* pMessage)
{
    if (!m_bInitialized || !pMessage)
        return;
    plat::CriticalLock lock(m_lock);
    m_InUseList.Delete(pMessage);
    m_SavedList.InsertLast(pMessage);
}

void CVekMultiClient::FreeMessage(CVekMultiClientMessage* pMessage)
{
    if (!m_bInitialized || !pMessage)
        return;
    plat::CriticalLock lock(m_lock);
    m_InUseList.Delete(pMessage);
    // Kept for reuse by NewMessage; the memory is released in Term.
    m_FreeList.InsertLast(pMessage);
}

int CVekMultiClient::GetReceiveQueueState()
{
    if (!m_bInitialized)
        return VekMultiClientQueue_NotInitialized;
    plat::CriticalLock lock(m_lock);
    return QueueState(m_ReceiveQueue, m_nReceiveLimit);
}

int CVekMultiClient::GetSendQueueState()
{
    if (!m_bInitialized)
        return VekMultiClientQueue_NotInitialized;
    plat::CriticalLock lock(m_lock);
    return QueueState(m_SendQueue, m_nSendLimit);
}

// --- wire form ---

int CVekMultiClient::WriteWireMessage(const CVekMultiClientMessage* pMessage, uint8_t* pOut) const
{
    // The length counts what follows its own two bytes: 10 data bytes give 16, and the whole
    // message takes 18. Value 2 goes before value 1, and ReadWireMessage relies on that same
    // order.
    plat::SetLe16(pOut, (uint16_t)(pMessage->m_nDataLen + 6));
    plat::SetLe16(pOut + 2, (uint16_t)pMessage->m_nType);
    plat::SetLe16(pOut + 4, (uint16_t)pMessage->m_nValue2);
    plat::SetLe16(pOut + 6, (uint16_t)pMessage->m_nValue1);
    if (pMessage->m_nDataLen > 0)
        std::memcpy(pOut + VEKMULTICLIENT_HEADER_SIZE, pMessage->m_pData,
                    (size_t)pMessage->m_nDataLen);
    return pMessage->m_nDataLen + VEKMULTICLIENT_HEADER_SIZE;
}

// Returns the bytes used up, -1 when the message is not complete yet, or 0 when its length is too
// small for the three fields after it. The caller must hold m_lock.
int CVekMultiClient::ReadWireMessage(const uint8_t* p, int nAvail)
{
    if (nAvail < 2)
        return -1;
    int nLength = plat::GetLe16(p);
    if (nLength < 6)
        return 0;
    if (nLength + 2 > nAvail)
        return -1;
    CVekMultiClientMessage* m = NewMessage();
    // Without memory the message is dropped, but its size is still returned so the reader stays in
    // step with the next one.
    if (!m)
        return nLength + 2;
    m->m_nType = (int16_t)plat::GetLe16(p + 2);
    m->m_nValue2 = (int16_t)plat::GetLe16(p + 4);
    m->m_nValue1 = (int16_t)plat::GetLe16(p + 6);
    m->m_nValue3 = 0;
    // Data over the maximum is cut to fit the buffer, while the return value still skips all of
    // it.
    m->m_nDataLen = std::min(nLength - 6, m_nMaxMessageSize);
    if (m->m_nDataLen > 0)
        std::memcpy(m->m_pData, p + VEKMULTICLIENT_HEADER_SIZE, (size_t)m->m_nDataLen);
    m_ReceiveQueue.InsertLast(m);
    return nLength + 2;
}

bool CVekMultiClient::TakeLobbyReply(int nPostState, const char* pReply, int nLength,
                                     uint32_t nNowMS)
{
    // The worker already holds m_lock when it calls this, so the lock must allow the same thread
    // to enter it again.
    plat::CriticalLock lock(m_lock);
    if (!CVekHTTPPost::IsStateCompleted(nPostState) || !pReply ||
        !StartsWithIgnoringCase(pReply, nLength, kGoodReply, kGoodReplyLen))
    {
        // One bad reply is tolerated; the connection fails only when the last good one is too old.
        // The unsigned difference survives a wrap of the tick count: from 0xFFFFFF00 to 0x100 is
        // 512 ms.
        if (nNowMS - m_nLastLobbyReplyTime > VEKMULTICLIENT_LOBBY_SILENCE_MS)
            m_nConnectionState = VekMultiClientState_Failed;
        return false;
    }
    m_nLastLobbyReplyTime = nNowMS;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(pReply) + kGoodReplyLen;
    int nAvail = nLength - kGoodReplyLen;
    while (nAvail > 0)
    {
        int n = ReadWireMessage(p, nAvail);
        // An incomplete or malformed message ends the reading, and the rest of the reply is
        // dropped. Messages already queued stay, and the reply still counts as good.
        if (n <= 0)
            break;
        p += n;
        nAvail -= n;
    }
    return true;
}

// Gathers packets across calls, since a read may end in the middle of one or hold several. A
// length of 6 sets the expected size to 8, and the eighth byte completes the packet.
bool CVekMultiClient::TakeSocketBytes(const uint8_t* pBytes, int nCount)
{
    plat::CriticalLock lock(m_lock);
    for (int i = 0; i < nCount; i++)
    {
        m_aPacket[m_nPacketReceived++] = pBytes[i];
        if (m_nPacketExpected < 0 && m_nPacketReceived == 2)
        {
            int nLength = plat::GetLe16(m_aPacket);
            // Checked before a third byte is stored, because the length alone decides how far
            // m_aPacket is filled.
            if (nLength > VEKMULTICLIENT_MAX_PACKET_LENGTH)
            {
                m_nPacketReceived = 0;
                FailSocket();
                return false;
            }
            m_nPacketExpected = nLength + 2;
        }
        if (m_nPacketExpected >= 0 && m_nPacketReceived >= m_nPacketExpected)
        {
            // The result is ignored: a packet too short to hold a message is skipped, yet it still
            // counts as received.
            ReadWireMessage(m_aPacket, m_nPacketReceived);
            m_nLastReceiveTime = plat::TickMs();
            m_nPacketReceived = 0;
            m_nPacketExpected = -1;
        }
    }
    return true;
}

// --- the worker ---

void CVekMultiClient::ThreadMain()
{
    m_lock.Enter();
    for (int nPass = 0; !m_bStop; nPass++)
    {
        // Sleeping in tenths of the interval lets a stop be noticed early. An interval of 500 ms
        // gives sleeps of 50 ms and an exchange on passes 0, 10, 20 and so on. Callers get the
        // lock during the sleeps.
        if (nPass % 10 == 0)
            DoGetMessageUpdateThread();
        m_lock.Leave();
        plat::SleepMs((uint32_t)(m_nPollIntervalMS / 10));
        m_lock.Enter();
    }
    m_bTaskFinished = true;
    m_lock.Leave();
}

void CVekMultiClient::DoGetMessageUpdateThread()
{
    if (m_nConnectionState != VekMultiClientState_Connected)
        return;
    if (m_nServerPort == -1)
        DoLobbyExchange();
    else if (!m_bSocketMode)
        DoSwitchToSocket();
    else
        DoSocketExchange();
}

void CVekMultiClient::DoLobbyExchange()
{
    std::snprintf(m_pRequest, (size_t)m_nBufferSize, "action=message&game=%i&player=%i", m_nGameID,
                  m_nPlayerID);
    // Measured from the buffer because snprintf returns the untruncated length, which could exceed
    // what was written.
    int nLen = (int)std::strlen(m_pRequest);
    struct
    {
        const char* name;
        const char* value;
    } optional[] = {{"&version=", m_sVersion},
                    {"&gameinstname=", m_sGameInstName},
                    {"&installguid=", m_sInstallGuid}};
    for (const auto& o : optional)
        if (o.value && Append(m_pRequest, m_nBufferSize, nLen, o.name))
            Append(m_pRequest, m_nBufferSize, nLen, o.value);
    if (m_bOnlyOneOrEmpty)
        Append(m_pRequest, m_nBufferSize, nLen, "&onlyoneorempty=true");
    Append(m_pRequest, m_nBufferSize, nLen, "&data=");
    if (m_nGameID == -2)
        m_nGameID = -1;

    uint8_t* pOut = reinterpret_cast<uint8_t*>(m_pRequest);
    while (CVekMultiClientMessage* p = static_cast<CVekMultiClientMessage*>(m_SendQueue.GetFirst()))
    {
        // A message that does not fit stays first in the queue for the next request, so the order
        // holds. With 100 bytes left, 92 data bytes and the 8 of the header just fit.
        if (m_nBufferSize - nLen < p->m_nDataLen + VEKMULTICLIENT_HEADER_SIZE)
            break;
        nLen += WriteWireMessage(p, pOut + nLen);
        m_SendQueue.Delete(p);
        m_FreeList.InsertLast(p);
    }

    std::memset(m_pReply, 0, (size_t)m_nBufferSize);
    // The post may block up to its time-out, so callers get the lock meanwhile. The two buffers
    // need no lock: only the worker uses them while it runs.
    m_lock.Leave();
    int nState = m_HTTPPost.Post(m_pRequest, (uint32_t)nLen, m_pReply, (uint32_t)m_nBufferSize);
    m_lock.Enter();
    if (m_bStop)
        return;
    TakeLobbyReply(nState, m_pReply, (int)m_HTTPPost.GetNumBytesRead(), plat::TickMs());
}

void CVekMultiClient::FailSocket()
{
    m_nConnectionState = VekMultiClientState_Failed;
    m_Socket.Close();
}

void CVekMultiClient::DoSwitchToSocket()
{
    m_HTTPPost.Term();
    // Values from 1 to 599 are taken as seconds, so 30 becomes 30000 ms; anything else gives 10
    // seconds.
    int nTimeOutMS = m_nHTTPTimeOut > 0 && m_nHTTPTimeOut < 600 ? m_nHTTPTimeOut * 1000 : 10000;
    if (!m_Socket.Connect(m_sServerHost, m_nServerPort, nTimeOutMS))
    {
        FailSocket();
        return;
    }
    uint8_t hello[24];
    // 22 is the 24 bytes less the length field itself. The player's number takes the place of
    // value 1, and each 64-bit value goes low half first.
    plat::SetLe16(hello, 22);
    plat::SetLe16(hello + 2, VekMultiClientMesg_Hello);
    plat::SetLe16(hello + 4, 0);
    plat::SetLe16(hello + 6, (uint16_t)m_nPlayerID);
    plat::SetLe32(hello + 8, (uint32_t)m_nHelloValue1);
    plat::SetLe32(hello + 12, (uint32_t)((uint64_t)m_nHelloValue1 >> 32));
    plat::SetLe32(hello + 16, (uint32_t)m_nHelloValue2);
    plat::SetLe32(hello + 20, (uint32_t)((uint64_t)m_nHelloValue2 >> 32));
    if (!m_Socket.Send(hello, sizeof(hello)))
    {
        FailSocket();
        return;
    }
    m_nLastSendTime = plat::TickMs();
    m_nPacketReceived = 0;
    m_nPacketExpected = -1;
    // Set last, so that a failed connect or hello leaves the mode off and the switch is tried
    // afresh after the next Connect.
    m_bSocketMode = true;
}

void CVekMultiClient::DoSocketExchange()
{
    uint8_t buffer[VEKMULTICLIENT_PACKET_SIZE];
    while (CVekMultiClientMessage* p = static_cast<CVekMultiClientMessage*>(m_SendQueue.GetFirst()))
    {
        // A message never exceeds the maximum size, itself below 0x7FFF - 6.
        std::vector<uint8_t> wire((size_t)p->m_nDataLen + VEKMULTICLIENT_HEADER_SIZE);
        WriteWireMessage(p, wire.data());
        if (!m_Socket.Send(wire.data(), wire.size()))
        {
            FailSocket();
            return;
        }
        // Unlinked only after a successful send; a message whose send fails remains first in the
        // queue.
        m_SendQueue.Delete(p);
        m_FreeList.InsertLast(p);
        m_nLastSendTime = plat::TickMs();
    }
    // Read after the loop: an earlier reading could lie before m_nLastSendTime, and the unsigned
    // difference would wrap to a huge value.
    uint32_t now = plat::TickMs();
    if (m_nKeepAliveMS > 0 && now - m_nLastSendTime > (uint32_t)m_nKeepAliveMS)
    {
        uint8_t keepAlive[8];
        // A header without data: 6 bytes after the length field, 8 in all.
        plat::SetLe16(keepAlive, 6);
        plat::SetLe16(keepAlive + 2, VekMultiClientMesg_KeepAlive);
        plat::SetLe16(keepAlive + 4, 0);
        plat::SetLe16(keepAlive + 6, (uint16_t)m_nPlayerID);
        if (!m_Socket.Send(keepAlive, sizeof(keepAlive)))
        {
            FailSocket();
            return;
        }
        m_nLastSendTime = now;
    }
    // Polled first because m_lock is held here, and a read that waited would hold up every caller.
    // At most one read is made per pass.
    if (!m_Socket.PollReadable())
        return;
    int n = m_Socket.Receive(buffer, VEKMULTICLIENT_PACKET_SIZE);
    if (n < 0)
    {
        FailSocket();
        return;
    }
    TakeSocketBytes(buffer, n);
}
