/*
 * Sends one HTTP request at a time and collects the reply in the caller's buffer, as a chain of
 * steps run by a sequencer. Init copies the address parts, takes two records from a shared pool
 * and builds the steps; Post then, by mode, loops until the request ends, leaves the driving to
 * Update, or starts a worker task. The connect step creates the transfer and the read step drains
 * it, so m_pTransfer and m_nState are what the steps share. The worker touches them only while it
 * holds m_pLock. Term undoes Init.
 */
#include "lib/VekNet/VekHTTPPost.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "cpp/VekLog.h"
#include "lib/VekRandom/VekTime.h"
#include "lib/VekStd/VekString.h"

CVekHTTPPost::InternetCallbackContextInfo
    CVekHTTPPost::m_aryCallbackContextInfo[CVekHTTPPost::m_nCallbackContextInfoArySize];
int CVekHTTPPost::m_nCallbackContextInfoLastUsedIndex = 0;
bool CVekHTTPPost::m_bCallbackContextInfoInitialized = false;
plat::CriticalRegion CVekHTTPPost::m_callbackContextInfoCriticalSection;

namespace
{

struct StateText
{
    int nState;
    const char* sText;
};

// The texts show the grouping: codes from 0x10001 are waits, those from 0x20001 errors. The codes
// are written out as numbers, so a new state needs a row here too, or GetStateText answers "none"
// for it.
const StateText s_aryStateTexts[] = {
    {0x0, "none"},
    {0x1, "completed"},
    {0x10001, "waiting open"},
    {0x10002, "waiting create"},
    {0x10003, "waiting send request"},
    {0x10004, "waiting end request"},
    {0x10005, "waiting read file"},
    {0x20001, "error unknown"},
    {0x20002, "error invalid parameters"},
    {0x20003, "error no memory"},
    {0x20004, "error no server"},
    {0x20005, "error no internet"},
    {0x20006, "error status callback failed"},
    {0x20007, "error send request failed"},
    {0x20008, "error end request failed"},
    {0x20009, "error not initialized"},
    {0x2000a, "error create failed"},
    {0x2000b, "error open failed"},
    {0x2000c, "error busy"},
    {0x2000d, "error thread create failed"},
    {0x2000e, "error already initialized"},
    {0x2000f, "error read file failed"},
    {0x20010, "error query info failed"},
    {0x20011, "error timeout"},
    {0x20012, "error no callback context info rec"},
    {0x20013, "error write file failed"},
    {0x30001, "initialized"},
    {0x30002, "starting post"},
};

// Takes the record pool down at program exit.
struct DoTermCallbackContextInfoAry
{
    // Statics of one source file are destroyed in reverse order of definition, so the record array
    // above still exists when this runs.
    ~DoTermCallbackContextInfoAry() { CVekHTTPPost::TermCallbackContextInfoAry(); }
} g_DoTermCallbackContextInfoAry;

bool ContainsIgnoreCase(const char* s, const char* part)
{
    size_t n = std::strlen(part);
    for (; *s; ++s)
        if (_strnicmp(s, part, n) == 0)
            return true;
    return false;
}

} // namespace

// ---- Steps ------------------------------------------------------------------

void CVekHTTPPost::CommStateBase::Log(const char* pClass, const char* pOp)
{
    if (m_pVekHTTPPost->m_pLog)
        m_pVekHTTPPost->m_pLog->printf("CVekHTTPPost::%s::%s m_pVekHTTPPost=%p time=%lli\n", pClass,
                                       pOp, (void*)m_pVekHTTPPost,
                                       (long long)Vek_GetSystemTime_MS());
}

// Builds the address the transfer will use; nothing is opened yet. An address that is too long is
// cut, not refused, and the chain goes on.
class CVekHTTPPost::CommStateInternetOpen : public CommStateBase
{
public:
    using CommStateBase::CommStateBase;
    void Start() override
    {
        Log("CommStateInternetOpen", "Start");
        CVekHTTPPost* p = m_pVekHTTPPost;
        char szJoined[VEKHTTPPOST_MAX_ADDRESS + 1];
        JoinAddress(p->m_sUrl, p->m_sFile, szJoined, sizeof(szJoined));
        ReEscapeAddress(szJoined, p->m_szAddress, sizeof(p->m_szAddress));
        m_pMgr->NextState();
    }
};

// Creates and starts the transfer. This is the one step whose Start can end the request: on
// failure it sets an error state and does not call NextState, so the later steps are not started.
class CVekHTTPPost::CommStateInternetConnect : public CommStateBase
{
public:
    using CommStateBase::CommStateBase;
    void Start() override
    {
        Log("CommStateInternetConnect", "Start");
        CVekHTTPPost* p = m_pVekHTTPPost;
        p->m_nState = VekHTTPPostState_WaitingOpen;
        if (p->m_pConnectRec)
            p->m_pConnectRec->Clear();
        plat::HttpTransfer::Options o;
        o.method = p->m_sMethod;
        // Only the pointer is passed on, so the caller's data must outlive Post, which in polled
        // mode returns before this step runs.
        o.body = p->m_sData;
        o.bodyLength = p->m_dwDataLen;
        o.contentType = "application/x-www-form-urlencoded";
        // One byte of the buffer is kept back for the terminator: a size of 1024 lets 1023 bytes
        // be held. The test keeps a size of 0 from wrapping round to a huge unsigned value.
        o.keepMax = p->m_dwResponseSize > 1 ? p->m_dwResponseSize - 1 : 0;
        o.stopWhenFull = true;
        delete p->m_pTransfer;
        p->m_pTransfer = new plat::HttpTransfer;
        if (!p->m_pTransfer->Start(p->m_szAddress, o))
        {
            // Refused by the policy, or no transfer: the request ends at once.
            if (p->m_pLog)
                p->m_pLog->printf("CVekHTTPPost::CommStateInternetConnect::Start this=%p %s\n",
                                  (void*)p, p->m_pTransfer->Error().c_str());
            p->SessionCleanup();
            p->m_nState = VekHTTPPostState_ErrorNoInternet;
            return;
        }
        m_pMgr->NextState();
    }
    void Update() override
    {
        Log("CommStateInternetConnect", "Update");
        m_pVekHTTPPost->WaitOnRecord(m_pVekHTTPPost->m_pConnectRec, true,
                                     VekHTTPPostState_ErrorOpenFailed, false);
    }
};

class CVekHTTPPost::CommStateOpenRequest : public CommStateBase
{
public:
    using CommStateBase::CommStateBase;
    void Start() override
    {
        Log("CommStateOpenRequest", "Start");
        if (m_pVekHTTPPost->m_pRequestRec)
            m_pVekHTTPPost->m_pRequestRec->Clear();
        m_pMgr->NextState();
    }
    void Update() override { Log("CommStateOpenRequest", "Update"); }
};

class CVekHTTPPost::CommStateSendRequest : public CommStateBase
{
public:
    using CommStateBase::CommStateBase;
    void Start() override
    {
        Log("CommStateSendRequest", "Start");
        m_pMgr->NextState();
    }
    void Update() override
    {
        Log("CommStateSendRequest", "Update");
        m_pVekHTTPPost->WaitOnRecord(m_pVekHTTPPost->m_pRequestRec, false,
                                     VekHTTPPostState_ErrorSendRequestFailed, true);
    }
};

class CVekHTTPPost::CommStateWriteFile : public CommStateBase
{
public:
    using CommStateBase::CommStateBase;
    void Start() override
    {
        Log("CommStateWriteFile", "Start");
        m_pMgr->NextState();
    }
    void Update() override
    {
        Log("CommStateWriteFile", "Update");
        m_pVekHTTPPost->WaitOnRecord(m_pVekHTTPPost->m_pRequestRec, false,
                                     VekHTTPPostState_ErrorWriteFileFailed, true);
    }
};

class CVekHTTPPost::CommStateEndRequest : public CommStateBase
{
public:
    using CommStateBase::CommStateBase;
    void Start() override
    {
        Log("CommStateEndRequest", "Start");
        m_pMgr->NextState();
    }
    void Update() override
    {
        Log("CommStateEndRequest", "Update");
        m_pVekHTTPPost->WaitOnRecord(m_pVekHTTPPost->m_pRequestRec, false,
                                     VekHTTPPostState_ErrorEndRequestFailed, true);
    }
};

// Carries the exchange once the transfer has started: each Update steps it, notes what it reports
// and does at most one Read into the response buffer. No step follows, so this one stays current
// until it sets an end state itself.
class CVekHTTPPost::CommStateReadFile : public CommStateBase
{
public:
    using CommStateBase::CommStateBase;
    void Start() override
    {
        Log("CommStateReadFile", "Start");
        m_pVekHTTPPost->m_dwNumBytesRead = 0;
        m_pVekHTTPPost->m_nState = VekHTTPPostState_WaitingReadFile;
    }
    void Update() override
    {
        Log("CommStateReadFile", "Update");
        CVekHTTPPost* p = m_pVekHTTPPost;
        if (p->m_pRequestRec)
            p->m_pRequestRec->Clear();
        // Cancel deletes the transfer but leaves m_nState alone, so a waiting polled request can
        // still come here; it then idles until the time-out.
        plat::HttpTransfer* t = p->m_pTransfer;
        if (!t)
            return;
        t->Step();
        // What the stream reports: opened, bytes available, end.
        if (t->Opened() && !p->m_bOpenSeen)
        {
            p->m_bOpenSeen = true;
            p->m_nState = VekHTTPPostState_WaitingEndRequest;
        }
        if (t->Available())
            p->m_nLastEvent = 2;
        // Tested before Ended, with an early return, so that a reply that broke off is not taken
        // for a complete one.
        if (t->Failed())
        {
            // Refused, no name, certificate, or the reply broke off: the fill
            // position stays where it is.
            if (p->m_pLog)
                p->m_pLog->printf("CVekHTTPPost::CommStateReadFile::Update this=%p failed: %s\n",
                                  (void*)p, t->Error().c_str());
            p->SessionCleanup();
            p->m_nState = VekHTTPPostState_ErrorNoInternet;
            return;
        }
        if (t->Ended())
        {
            p->m_nLastEvent = 16;
            p->m_nState = VekHTTPPostState_WaitingReadFile;
        }
        uint32_t nSize = p->m_sResponse ? p->m_dwResponseSize : 0;
        // The + 1 reserves the last byte for the terminator: with nSize 10 and 6 bytes read, at
        // most 3 more are asked for, and reading stops at 9.
        if (nSize > 0 && t->Available() && p->m_dwNumBytesRead + 1 < nSize)
            p->m_dwNumBytesRead += (uint32_t)t->Read(p->m_sResponse + p->m_dwNumBytesRead,
                                                     nSize - p->m_dwNumBytesRead - 1);
        // A full buffer counts as completed even if the reply goes on. With nSize 1 this holds at
        // once and the text is empty; with nSize 0 it never holds, and only the end of the
        // transfer completes the request.
        bool bFull = nSize > 0 && p->m_dwNumBytesRead >= nSize - 1;
        if ((p->m_nLastEvent == 16 && (!t->Available() || nSize == 0)) || bFull)
        {
            // This deletes the transfer, so t must not be used below; the buffer and the fill
            // position are left alone by it.
            p->SessionCleanup();
            p->m_nState = VekHTTPPostState_Completed;
            // The terminator is written only on completion, so after an error state the buffer is
            // not a finished string.
            if (nSize > 0)
                p->m_sResponse[p->m_dwNumBytesRead] = 0;
        }
    }
};

// ---- Sequencer --------------------------------------------------------------

CVekHTTPPost::CommStateMgr::CommStateMgr()
    : m_nCurState(-1), m_nNumStates(0), m_pVekHTTPPost(nullptr)
{
    for (CommStateBase*& p : m_aryStates)
        p = nullptr;
}

CVekHTTPPost::CommStateMgr::~CommStateMgr()
{
    Term();
}

// The array order is the running order. Term comes first so that a second Init does not leak the
// earlier steps; -1 means no step has started.
void CVekHTTPPost::CommStateMgr::Init(CVekHTTPPost* pPost)
{
    Term();
    m_pVekHTTPPost = pPost;
    m_aryStates[0] = new CommStateInternetOpen(this, pPost);
    m_aryStates[1] = new CommStateInternetConnect(this, pPost);
    m_aryStates[2] = new CommStateOpenRequest(this, pPost);
    m_aryStates[3] = new CommStateSendRequest(this, pPost);
    m_aryStates[4] = new CommStateWriteFile(this, pPost);
    m_aryStates[5] = new CommStateEndRequest(this, pPost);
    m_aryStates[6] = new CommStateReadFile(this, pPost);
    m_nNumStates = NUM_STATES;
    m_nCurState = -1;
}

void CVekHTTPPost::CommStateMgr::Term()
{
    for (CommStateBase*& p : m_aryStates)
    {
        delete p;
        p = nullptr;
    }
    m_nNumStates = 0;
    m_nCurState = -1;
    m_pVekHTTPPost = nullptr;
}

// Steps call this from inside their own Start, so the calls nest: the first call runs the starts
// of steps 0 to 6 before it returns, unless the connect step fails. The index therefore has to
// move before Start is called. At the last step the call does nothing.
void CVekHTTPPost::CommStateMgr::NextState()
{
    if (m_nCurState >= m_nNumStates - 1)
        return;
    if (m_nCurState >= 0)
        m_aryStates[m_nCurState]->End();
    ++m_nCurState;
    m_aryStates[m_nCurState]->Start();
}

void CVekHTTPPost::CommStateMgr::Update()
{
    if (m_nNumStates == 0 || !m_pVekHTTPPost)
        return;
    if (m_nCurState == -1)
        NextState();
    // A start that failed leaves the request ended.
    if (!CVekHTTPPost::IsStateWaiting(m_pVekHTTPPost->m_nState))
        return;
    m_aryStates[m_nCurState]->Update();
}

// ---- Records ----------------------------------------------------------------

void CVekHTTPPost::InternetCallbackContextInfo::Init(CVekHTTPPost* pOwner, int nID)
{
    m_pOwner = pOwner;
    m_nID = nID;
    Clear();
}

void CVekHTTPPost::InternetCallbackContextInfo::Clear()
{
    Lock();
    m_result.dwStatus = 0;
    m_result.nConnectCompleted = 0;
    m_result.nRequestCompleted = 0;
    UnLock();
}

// Sets the pool up once. Without the early return, the Init of a second request would mark the
// records of a running one as free.
bool CVekHTTPPost::InitCallbackContextInfoAry()
{
    if (m_bCallbackContextInfoInitialized)
        return true;
    for (InternetCallbackContextInfo& r : m_aryCallbackContextInfo)
    {
        r.m_bInUse = false;
        r.m_pOwner = nullptr;
    }
    m_nCallbackContextInfoLastUsedIndex = 0;
    m_bCallbackContextInfoInitialized = true;
    return true;
}

void CVekHTTPPost::TermCallbackContextInfoAry()
{
    if (!m_bCallbackContextInfoInitialized)
        return;
    for (InternetCallbackContextInfo& r : m_aryCallbackContextInfo)
        r.m_bInUse = false;
    m_bCallbackContextInfoInitialized = false;
}

// Searches round the array from the entry after the last one handed out, so a record just released
// is not the next one taken while others are free. The index moves before the test, so the first
// record given out is number 1, not 0. Returns null when all are in use.
CVekHTTPPost::InternetCallbackContextInfo* CVekHTTPPost::GetCallbackContextInfoRec()
{
    plat::CriticalLock lock(m_callbackContextInfoCriticalSection);
    for (int i = 0; i < m_nCallbackContextInfoArySize + 1; ++i)
    {
        m_nCallbackContextInfoLastUsedIndex =
            (m_nCallbackContextInfoLastUsedIndex + 1) % m_nCallbackContextInfoArySize;
        InternetCallbackContextInfo& r =
            m_aryCallbackContextInfo[m_nCallbackContextInfoLastUsedIndex];
        if (!r.m_bInUse)
        {
            r.m_bInUse = true;
            return &r;
        }
    }
    return nullptr;
}

void CVekHTTPPost::ReleaseCallbackContextInfoRec(InternetCallbackContextInfo* pRec)
{
    if (!pRec)
        return;
    plat::CriticalLock lock(m_callbackContextInfoCriticalSection);
    pRec->m_bInUse = false;
}

// A record counts as answered once its completion count is above 0; a non-zero dwStatus then moves
// the chain on, and zero ends the request with nFailState. The values are copied first, so that
// NextState runs without the record's lock.
void CVekHTTPPost::WaitOnRecord(InternetCallbackContextInfo* pRec, bool bConnect, int nFailState,
                                bool bCleanup)
{
    if (!pRec)
        return;
    pRec->Lock();
    int nCompleted = bConnect ? pRec->m_result.nConnectCompleted : pRec->m_result.nRequestCompleted;
    uint32_t dwStatus = pRec->m_result.dwStatus;
    pRec->UnLock();
    if (nCompleted <= 0)
        return;
    if (dwStatus)
    {
        m_CommStateMgr.NextState();
        return;
    }
    if (bCleanup)
        SessionCleanup();
    m_nState = nFailState;
}

// ---- The request ------------------------------------------------------------

CVekHTTPPost::CVekHTTPPost()
    : m_pTransfer(nullptr), m_pLock(nullptr), m_pThread(nullptr), m_bCancelRequest(false),
      m_bThreadFinished(false), m_pLog(nullptr)
{
    Clear();
}

CVekHTTPPost::~CVekHTTPPost()
{
    if (m_bInitialized)
        Term();
}

// Frees nothing, so Term has to delete what the pointers hold before calling this. m_pTransfer,
// m_pLock, m_pThread and m_pLog are not touched, which is why the constructor sets them itself.
void CVekHTTPPost::Clear()
{
    m_bInitialized = false;
    m_bThreadRunning = false;
    m_nMode = 0;
    m_sUrl = m_sFile = m_sMethod = nullptr;
    m_nTimeOut = 0;
    m_nLastEvent = 0;
    m_bOpenSeen = false;
    m_nStartTime = 0;
    m_sData = nullptr;
    m_dwDataLen = 0;
    m_sResponse = nullptr;
    m_dwResponseSize = 0;
    m_pConnectRec = m_pRequestRec = nullptr;
    m_nState = VekHTTPPostState_None;
    m_bCancelRequest = false;
    m_bThreadFinished = false;
    m_dwNumBytesRead = 0;
    m_szAddress[0] = 0;
}

const char* CVekHTTPPost::GetStateText(int nState)
{
    for (const StateText& s : s_aryStateTexts)
        if (s.nState == nState)
            return s.sText;
    return "none";
}

// The limit itself is still in time: with a start at 100 and a time-out of 10, 110 passes and 111
// does not. Post restarts the clock, so time since Init does not count.
bool CVekHTTPPost::TimedOut() const
{
    return Vek_GetSystemTime_Seconds() > m_nStartTime + m_nTimeOut;
}

// Locks only while a worker runs. UnLockVarAccess repeats the test, so m_bThreadRunning must not
// change between the two calls, or the region would stay held or be left without being entered.
void CVekHTTPPost::LockVarAccess()
{
    if (m_pLock && m_bThreadRunning)
        m_pLock->Enter();
}

void CVekHTTPPost::UnLockVarAccess()
{
    if (m_pLock && m_bThreadRunning)
        m_pLock->Leave();
}

// Gathers the copies and both records before it marks the object initialised. When one of them
// cannot be had, the rest are given back, and Init can be tried again.
int CVekHTTPPost::Init(const char* sUrl, const char* sFile, int nMode, int64_t nTimeOut,
                       const char* sMethod)
{
    if (m_bInitialized)
        return VekHTTPPostState_ErrorAlreadyInitialized;
    if (!sUrl || !sUrl[0] || !sFile || !sFile[0] || nMode < 1 || nMode > 3 || nTimeOut <= 0)
        return VekHTTPPostState_ErrorInvalidParameters;
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::Init sUrl=%s sFile=%s nMode=%i nTimeOut=%i\n", sUrl, sFile,
                       nMode, (int)nTimeOut);
    m_sUrl = Vek_NewStringCopy(sUrl);
    m_sFile = Vek_NewStringCopy(sFile);
    m_sMethod = Vek_NewStringCopy(sMethod ? sMethod : "POST");
    if (!m_sUrl || !m_sFile || !m_sMethod)
    {
        delete[] m_sUrl;
        delete[] m_sFile;
        delete[] m_sMethod;
        m_sUrl = m_sFile = m_sMethod = nullptr;
        return VekHTTPPostState_ErrorNoMemory;
    }
    InitCallbackContextInfoAry();
    InternetCallbackContextInfo* pConnect = GetCallbackContextInfoRec();
    InternetCallbackContextInfo* pRequest = GetCallbackContextInfoRec();
    if (!pConnect || !pRequest)
    {
        ReleaseCallbackContextInfoRec(pConnect);
        ReleaseCallbackContextInfoRec(pRequest);
        delete[] m_sUrl;
        delete[] m_sFile;
        delete[] m_sMethod;
        m_sUrl = m_sFile = m_sMethod = nullptr;
        return VekHTTPPostState_ErrorNoCallbackContextInfoRec;
    }
    m_pConnectRec = pConnect;
    m_pRequestRec = pRequest;
    m_pConnectRec->Init(this, 1);
    m_pRequestRec->Init(this, 2);
    m_nMode = nMode;
    if (nMode == VekHTTPPostMode_Thread)
        m_pLock = new plat::CriticalRegion;
    m_bThreadRunning = false;
    m_bCancelRequest = false;
    m_bThreadFinished = false;
    m_nTimeOut = nTimeOut;
    m_nStartTime = Vek_GetSystemTime_Seconds();
    m_bInitialized = true;
    m_nState = VekHTTPPostState_Initialized;
    m_CommStateMgr.Init(this);
    return m_nState;
}

int CVekHTTPPost::Post(const char* sData, char* sResponse, uint32_t dwResponseSize)
{
    return Post(sData, sData ? (uint32_t)std::strlen(sData) : 0, sResponse, dwResponseSize);
}

// sData and sResponse are kept as pointers. In polled and thread mode they must stay valid until
// the request has ended, because the steps use them after Post has returned. Only blocking mode
// returns the final state; polled mode returns StartingPost and relies on calls to Update.
int CVekHTTPPost::Post(const void* sData, uint32_t dwDataLen, char* sResponse,
                       uint32_t dwResponseSize)
{
    if (!m_bInitialized)
        return VekHTTPPostState_ErrorNotInitialized;
    LockVarAccess();
    // m_bThreadRunning stays true after the task has finished, until GetState joins it; in thread
    // mode, call GetState or Update before the next Post, or it answers busy.
    bool bBusy = m_bThreadRunning || IsStateWaiting(m_nState);
    UnLockVarAccess();
    if (bBusy)
        return VekHTTPPostState_ErrorBusy;
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::Post m_sUrl=%s m_sFile=%s m_nMode=%i m_nTimeOut=%lli "
                       "sData=%p sResponse=%p dwResponseSize=%u\n",
                       m_sUrl, m_sFile, m_nMode, (long long)m_nTimeOut, sData, (void*)sResponse,
                       dwResponseSize);
    m_CommStateMgr.Reset();
    m_sData = static_cast<const unsigned char*>(sData);
    m_dwDataLen = dwDataLen;
    m_sResponse = sResponse;
    m_dwResponseSize = dwResponseSize;
    delete m_pTransfer;
    m_pTransfer = nullptr;
    m_nLastEvent = 0;
    m_bOpenSeen = false;
    m_dwNumBytesRead = 0;
    m_nState = VekHTTPPostState_StartingPost;
    m_nStartTime = Vek_GetSystemTime_Seconds();

    switch (m_nMode)
    {
    case VekHTTPPostMode_Blocking:
        while (IsStateWaiting(m_nState) || m_nState == VekHTTPPostState_StartingPost)
        {
            if (TimedOut())
            {
                SessionCleanup();
                m_nState = VekHTTPPostState_ErrorTimeout;
                break;
            }
            m_CommStateMgr.Update();
            if (IsStateWaiting(m_nState))
                Sleep(20);
        }
        return m_nState;
    case VekHTTPPostMode_Polled: return m_nState;
    case VekHTTPPostMode_Thread:
    {
        m_bCancelRequest = false;
        m_bThreadFinished = false;
        delete m_pThread;
        m_pThread = new plat::Thread;
        // Held across the start, because the worker first takes this lock: it cannot move m_nState
        // before it is read here. The result is therefore StartingPost or ErrorThreadCreateFailed.
        m_pLock->Enter();
        m_bThreadRunning = true;
        if (!m_pThread->Start([this] { ThreadMain(); }))
        {
            m_bThreadRunning = false;
            m_nState = VekHTTPPostState_ErrorThreadCreateFailed;
        }
        int nState = m_nState;
        m_pLock->Leave();
        return nState;
    }
    default: m_nState = VekHTTPPostState_ErrorUnknown; return m_nState;
    }
}

// Holds the lock through the checks and each Update, and lets go only for the 50 ms pause, which
// is when GetState and DoCancel get in. Each way out of the loop leaves the lock held, so the
// final flag and Leave serve time-out, end state and cancel alike.
void CVekHTTPPost::ThreadMain()
{
    m_pLock->Enter();
    while (!m_bCancelRequest)
    {
        if (TimedOut())
        {
            SessionCleanup();
            m_nState = VekHTTPPostState_ErrorTimeout;
            break;
        }
        if (!IsStateWaiting(m_nState) && m_nState != VekHTTPPostState_StartingPost)
            break;
        m_CommStateMgr.Update();
        m_pLock->Leave();
        Sleep(50);
        m_pLock->Enter();
    }
    m_bThreadFinished = true;
    m_pLock->Leave();
}

int CVekHTTPPost::Update()
{
    if (!m_bInitialized)
        return VekHTTPPostState_ErrorNotInitialized;
    if (m_nMode != VekHTTPPostMode_Polled)
        return GetState();
    if (TimedOut())
    {
        SessionCleanup();
        m_nState = VekHTTPPostState_ErrorTimeout;
    }
    else if (IsStateWaiting(m_nState) || m_nState == VekHTTPPostState_StartingPost)
        m_CommStateMgr.Update();
    return m_nState;
}

// Also tidies up after a finished worker: the join is short, as releasing the lock is all the task
// does after setting its flag. Clearing m_bThreadRunning then lets Post accept a new request.
int CVekHTTPPost::GetState()
{
    if (!m_bInitialized)
        return VekHTTPPostState_ErrorNotInitialized;
    if (m_bThreadRunning && m_bThreadFinished)
    {
        // The task has ended: no more locking.
        if (m_pThread)
            m_pThread->Join();
        m_bThreadRunning = false;
    }
    LockVarAccess();
    int nState = m_nState;
    UnLockVarAccess();
    return nState;
}

// Moves a polled transfer on between calls of Update, without reading its bytes or changing
// m_nState; completion, failure and the time-out are still noticed only in Update.
void CVekHTTPPost::Pump()
{
    if (m_bInitialized && m_nMode == VekHTTPPostMode_Polled && m_pTransfer)
        m_pTransfer->Step();
}

void CVekHTTPPost::Cancel()
{
    if (m_bInitialized)
        DoCancel();
}

// Leaves m_nState to the callers, which set their end state right after it. A second call finds no
// transfer and only logs.
void CVekHTTPPost::SessionCleanup()
{
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::SessionCleanup  this=%p time=%lli\n", (void*)this,
                       (long long)Vek_GetSystemTime_MS());
    if (m_pTransfer)
    {
        m_pTransfer->Abort();
        m_pTransfer->Close();
        delete m_pTransfer;
        m_pTransfer = nullptr;
    }
}

// Ends the work but not the object: m_nState stays as it was, and the records are held until Term.
void CVekHTTPPost::DoCancel()
{
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::DoCancel this=%p m_nState=%i start\n", (void*)this, m_nState);
    if (m_pThread && m_pThread->IsStarted())
    {
        // Stop flag, transfer aborted, join.
        m_pLock->Enter();
        m_bCancelRequest = true;
        if (m_pTransfer)
            m_pTransfer->Abort();
        // Released before the join: the worker needs the lock to come out of its pause and see the
        // flag, so joining with it held would never return.
        m_pLock->Leave();
        m_pThread->Join();
        m_bThreadRunning = false;
    }
    if (m_pConnectRec)
    {
        m_pConnectRec->Lock();
        m_pConnectRec->m_pOwner = nullptr;
        m_pConnectRec->UnLock();
    }
    if (m_pRequestRec)
    {
        m_pRequestRec->Lock();
        m_pRequestRec->m_pOwner = nullptr;
        m_pRequestRec->UnLock();
    }
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::DoCancel this=%p m_nState=%i middle\n", (void*)this,
                       m_nState);
    if (m_nState >= VekHTTPPostState_WaitingCreate && m_nState <= VekHTTPPostState_WaitingReadFile)
    {
        if (m_pLog)
            m_pLog->printf("CVekHTTPPost::DoCancel this=%p m_nState=%i\n", (void*)this, m_nState);
    }
    // Whatever the state, no transfer outlives the cancel.
    if (m_pTransfer)
    {
        m_pTransfer->Abort();
        delete m_pTransfer;
        m_pTransfer = nullptr;
    }
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::DoCancel this=%p m_nState=%i end\n", (void*)this, m_nState);
}

// The order matters: DoCancel joins the worker, which uses the lock, the strings and the steps, so
// none of these may be deleted sooner. The log stays attached, and Init can be called again
// afterwards.
void CVekHTTPPost::Term()
{
    if (!m_bInitialized)
        return;
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::Term this=%p start\n", (void*)this);
    DoCancel();
    delete m_pThread;
    m_pThread = nullptr;
    delete m_pLock;
    m_pLock = nullptr;
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::Term this=%p middle 1\n", (void*)this);
    delete[] m_sUrl;
    delete[] m_sFile;
    delete[] m_sMethod;
    m_sUrl = m_sFile = m_sMethod = nullptr;
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::Term this=%p middle 2\n", (void*)this);
    m_CommStateMgr.Term();
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::Term this=%p middle 3\n", (void*)this);
    ReleaseCallbackContextInfoRec(m_pConnectRec);
    ReleaseCallbackContextInfoRec(m_pRequestRec);
    m_pConnectRec = m_pRequestRec = nullptr;
    m_bInitialized = false;
    if (m_pLog)
        m_pLog->printf("CVekHTTPPost::Term this=%p end\n", (void*)this);
    CVekLog* pLog = m_pLog;
    Clear();
    m_pLog = pLog;
}

// ---- Addresses --------------------------------------------------------------

void CVekHTTPPost::JoinAddress(const char* sHost, const char* sPath, char* pOut, int nOutSize)
{
    std::string s;
    if (ContainsIgnoreCase(sHost, "http:") || ContainsIgnoreCase(sHost, "https:"))
        s = sHost;
    else
    {
        // The host name alone: up to a port or a path.
        std::string name(sHost, std::strcspn(sHost, ":/"));
        // For a host given as myhost:8080/app the policy is asked about myhost alone; a host on
        // its plainHttp list gets http, another one https.
        bool bPlain = plat::HttpHostMatches(plat::HttpGetPolicy().plainHttp, name);
        s = std::string(bPlain ? "http://" : "https://") + sHost;
    }
    size_t nHost = std::strlen(sHost);
    // A slash is added only when neither side brings one: host and form give host/form. When both
    // do, both stay: host/ and /form give host//form.
    if (!(nHost > 0 && sHost[nHost - 1] == '/') && sPath[0] != '/')
        s += "/";
    s += sPath;
    if (s.size() > VEKHTTPPOST_MAX_ADDRESS)
        s.resize(VEKHTTPPOST_MAX_ADDRESS);
    if (nOutSize < 1)
        return;
    size_t n = std::min(s.size(), (size_t)nOutSize - 1);
    std::memcpy(pOut, s.data(), n);
    pOut[n] = 0;
}

// Decodes the existing escapes first and then escapes the whole text, so nothing is escaped twice:
// "a%20b c" becomes "a b c" and then "a%20b%20c". Characters outside the escaped set come out
// plain even if they were escaped before, so %2F ends up as a slash. The result is cut to
// nOutSize.
void CVekHTTPPost::ReEscapeAddress(const char* pIn, char* pOut, int nOutSize)
{
    std::string raw;
    for (const char* p = pIn; *p; ++p)
    {
        int hi, lo;
        // p[2] is looked at only when p[1] is a hex digit, so a % at the very end does not read
        // past the terminator. In %zz the % is kept and escaped below, giving %25zz.
        if (*p == '%' && (hi = VekHexDigitValue(p[1])) >= 0 && (lo = VekHexDigitValue(p[2])) >= 0)
        {
            raw += (char)(hi * 16 + lo);
            p += 2;
        }
        else
            raw += *p;
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : raw)
    {
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"%<>\\^`{|}", c))
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += (char)c;
    }
    if (nOutSize < 1)
        return;
    size_t n = std::min(out.size(), (size_t)nOutSize - 1);
    std::memcpy(pOut, out.data(), n);
    pOut[n] = 0;
}

// ---- Form-value escapes -----------------------------------------------------

bool VekEncodeSpecialHTTPChars(const char* sText, char* sOut, int nOutSize)
{
    // Replaces the characters that have a meaning in form data, and those above ~, by a backslash
    // and three octal digits; a backslash is doubled so that the decoder can tell it apart. "a&b"
    // becomes a\046b, which needs 7 bytes with its terminator.
    if (!sText || !sOut || nOutSize < 1)
        return false;
    std::memset(sOut, 0, (size_t)nOutSize);
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(sText); *p; ++p)
    {
        unsigned char c = *p;
        const char* pEscape = nullptr;
        char szOctal[5];
        // The digits are the character code in octal: [ is 91, or 1*64 + 3*8 + 3, hence 133.
        if (c == '[')
            pEscape = "\\133";
        else if (c == ']')
            pEscape = "\\135";
        else if (c == '&')
            pEscape = "\\046";
        else if (c == '=')
            pEscape = "\\075";
        else if (c == '\\')
            pEscape = "\\\\";
        else if (c > '~')
        {
            // ~ is 126, so this takes 127 to 255; 233 becomes \351. Backslash, three digits and
            // terminator fill the five bytes.
            std::snprintf(szOctal, sizeof(szOctal), "\\%03o", c);
            pEscape = szOctal;
        }
        if (pEscape)
        {
            if (n + 4 > nOutSize)
                return false;
            size_t len = std::strlen(pEscape);
            std::memcpy(sOut + n, pEscape, len);
            n += (int)len;
        }
        else
        {
            if (n + 1 > nOutSize)
                return false;
            sOut[n++] = (char)c;
        }
    }
    // The loop may fill the buffer to its last byte, which leaves no room for the terminator;
    // after false, sOut may therefore be unterminated.
    if (n + 1 > nOutSize)
        return false;
    sOut[n] = 0;
    return true;
}

// Reverses the encoder: a doubled backslash gives one, and \046 gives 4*8 + 6 = 38, the &. A
// backslash that starts neither form is copied as it is.
bool VekDecodeSpecialHTTPChars(const char* sText, char* sOut, int nOutSize)
{
    if (!sText || !sOut || nOutSize < 1)
        return false;
    int n = 0;
    const char* p = sText;
    while (*p)
    {
        char c = *p;
        int nTake = 1;
        if (c == '\\')
        {
            if (p[1] == '\\')
                nTake = 2;
            else if (p[1] >= '0' && p[1] <= '7' && p[2] >= '0' && p[2] <= '7' && p[3] >= '0' &&
                     p[3] <= '7')
            {
                int v = (p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0');
                // \000 would end the text early, and \400 is 256, too large for a byte. Such
                // groups are not decoded: the backslash is copied and the digits follow as plain
                // text.
                if (v >= 1 && v <= 255)
                {
                    c = (char)v;
                    nTake = 4;
                }
            }
        }
        // With nOutSize 4, "abcd" leaves "abc" in sOut and returns false.
        if (n + 1 >= nOutSize)
        {
            // What fits is kept, terminated: a caller may take the cut text.
            sOut[n] = 0;
            return false;
        }
        sOut[n++] = c;
        p += nTake;
    }
    sOut[n] = 0;
    return true;
}

// Returns a new[] copy that the caller frees with delete[]. The size covers the worst case, four
// bytes for each character plus the terminator, so null means null input or no memory.
char* VekEncodeSpecialHTTPChars(const char* sText)
{
    if (!sText)
        return nullptr;
    size_t nSize = 4 * std::strlen(sText) + 1;
    char* p = new (std::nothrow) char[nSize];
    if (p && !VekEncodeSpecialHTTPChars(sText, p, (int)nSize))
    {
        delete[] p;
        p = nullptr;
    }
    return p;
}

// The caller frees the result with delete[]. Decoding never lengthens a text, so the buffer is
// more than large enough and the cut in the decoder does not occur here.
char* VekDecodeSpecialHTTPChars(const char* sText)
{
    if (!sText)
        return nullptr;
    size_t nSize = 4 * std::strlen(sText) + 1;
    char* p = new (std::nothrow) char[nSize];
    if (p && !VekDecodeSpecialHTTPChars(sText, p, (int)nSize))
    {
        delete[] p;
        p = nullptr;
    }
    return p;
}
