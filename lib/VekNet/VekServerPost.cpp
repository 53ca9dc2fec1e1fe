/*
 * Sends posts to a server from a background thread, trying several hosts until one gives an
 * acceptable reply. PostBin copies and encodes the payload into a tracker on the working list; the
 * worker thread pumps the transfers, and about once a second DoUpdateThread judges replies, starts
 * further tries and settles the tracker's final state. Callers poll that state and release the
 * tracker, after which the worker moves it to the free list for reuse. The lists, trackers and
 * host managers are shared under m_pLock. Init must succeed before anything can be queued, and
 * Term joins the worker before it deletes what both sides used.
 */
#include "lib/VekNet/VekServerPost.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "MacUtils/Win32/Win32.h"
#include "cpp/VekLog.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekRandom/VekTime.h"
#include "lib/VekStd/VekString.h"

CVekServerPost g_VekServerPost;

// ---- Trackers ---------------------------------------------------------------

CVekServerPostTracker::CVekServerPostTracker()
{
    std::memset(static_cast<CVekBaseListElem*>(this), 0, sizeof(CVekBaseListElem));
    m_sFileName = nullptr;
    m_sData = nullptr;
    m_dwDataLen = 0;
    m_sResponse = nullptr;
    m_nResponseSize = 0;
    m_nTimeOut = m_nNumTries = m_nStagger = m_nFlags = m_nValue = 0;
    m_sText = nullptr;
    m_bHeld = m_bCancel = m_bRejectedReply = false;
    m_pURLMgr = nullptr;
    m_nState = VekServerPost_Free;
    m_nStartTime = m_nNextTryTime = m_nDeadline = 0;
    m_nTriesStarted = 0;
    m_sLatestHost = m_sPrevHost = nullptr;
    m_aryPosts = nullptr;
    m_aryResponses = nullptr;
    m_aryResponseSizes = nullptr;
    m_aryHosts = nullptr;
    m_nArySize = 0;
    m_dwNumBytesRead = 0;
}

// FreeCopies goes first because it walks m_aryHosts, which FreeRequests deletes.
CVekServerPostTracker::~CVekServerPostTracker()
{
    FreeCopies();
    FreeRequests();
}

// Frees what belongs to one post but keeps the request arrays and reply buffers, so a recycled
// tracker can use them again. The pointers are nulled because StartTry and the destructor delete
// them once more.
void CVekServerPostTracker::FreeCopies()
{
    delete[] m_sFileName;
    delete[] m_sData;
    delete[] m_sText;
    delete[] m_sLatestHost;
    delete[] m_sPrevHost;
    m_sFileName = nullptr;
    m_sData = nullptr;
    m_sText = nullptr;
    m_sLatestHost = m_sPrevHost = nullptr;
    for (int i = 0; i < m_nArySize; ++i)
    {
        delete[] m_aryHosts[i];
        m_aryHosts[i] = nullptr;
    }
}

void CVekServerPostTracker::EndAllRequests()
{
    for (int i = 0; i < m_nArySize; ++i)
        m_aryPosts[i].Term();
}

// The caller's m_sResponse is not freed, as the tracker never owns it. Setting the size to 0 makes
// the loops over the arrays do nothing afterwards.
void CVekServerPostTracker::FreeRequests()
{
    for (int i = 0; i < m_nArySize; ++i)
    {
        delete[] m_aryResponses[i];
        delete[] m_aryHosts[i];
    }
    delete[] m_aryPosts;
    delete[] m_aryResponses;
    delete[] m_aryResponseSizes;
    delete[] m_aryHosts;
    m_aryPosts = nullptr;
    m_aryResponses = nullptr;
    m_aryResponseSizes = nullptr;
    m_aryHosts = nullptr;
    m_nArySize = 0;
}

// ---- The queue --------------------------------------------------------------

CVekServerPost::CVekServerPost()
    : m_bInitialized(false), m_bThreadRunning(false), m_pLock(nullptr), m_pThread(nullptr),
      m_bStop(false), m_bThreadEnded(false), m_pLog(nullptr)
{
}

CVekServerPost::~CVekServerPost()
{
    if (m_bInitialized)
        Term();
}

// Does nothing before Init and after Term, when there is no lock.
void CVekServerPost::LockVarAccess()
{
    if (m_pLock)
        m_pLock->Enter();
}

void CVekServerPost::UnLockVarAccess()
{
    if (m_pLock)
        m_pLock->Leave();
}

bool CVekServerPost::Init()
{
    if (m_bInitialized)
        return false;
    if (m_pLog)
        m_pLog->printString("CVekServerPost::Init\n");
    // The lock must exist before the thread starts, because entering it is the first thing
    // ThreadMain does.
    m_pLock = new plat::CriticalRegion;
    m_bStop = false;
    m_bThreadEnded = false;
    m_pThread = new plat::Thread;
    m_bThreadRunning = true;
    if (!m_pThread->Start([this] { ThreadMain(); }))
    {
        m_bThreadRunning = false;
        delete m_pThread;
        m_pThread = nullptr;
        delete m_pLock;
        m_pLock = nullptr;
        return false;
    }
    m_bInitialized = true;
    return true;
}

// Trackers are deleted even while a caller still holds them, so no tracker pointer may be used
// after this call.
void CVekServerPost::Term()
{
    if (!m_bInitialized)
        return;
    if (m_pLog)
        m_pLog->printString("CVekServerPost::Term start\n");
    if (m_pThread)
    {
        // Stop flag, wait ended, transfers end in the last pass, join.
        LockVarAccess();
        {
            // Setting the flag under the wait's mutex keeps the worker from missing the
            // notification between testing the flag and going to sleep.
            std::lock_guard<std::mutex> guard(m_waitMutex);
            m_bStop = true;
        }
        m_waitCond.notify_all();
        // The lock has to be free before the join: the worker takes it for its last pass and would
        // otherwise never end.
        UnLockVarAccess();
        m_pThread->Join();
        delete m_pThread;
        m_pThread = nullptr;
        m_bThreadRunning = false;
    }
    // With the worker joined, no lock is needed. The managers can go before the trackers because
    // freeing a tracker does not touch its m_pURLMgr.
    while (CVekBaseListElem* p = m_listURLMgrs.GetFirst())
    {
        m_listURLMgrs.Delete(p);
        delete static_cast<CVekNetURLMgrItemBase*>(p);
    }
    for (CVekBaseListWithCount* pList : {&m_listWorking, &m_listFree})
        while (CVekBaseListElem* p = pList->GetFirst())
        {
            pList->Delete(p);
            CVekServerPostTracker* t = static_cast<CVekServerPostTracker*>(p);
            t->EndAllRequests();
            delete t;
        }
    delete m_pLock;
    m_pLock = nullptr;
    m_bInitialized = false;
    if (m_pLog)
        m_pLog->printString("CVekServerPost::Term end\n");
}

// Matches the suffix without regard to case and the kind exactly, so one domain can have a
// rotating and a fixed manager side by side. It takes no lock itself; PostBin gets here with the
// lock held.
CVekNetURLMgr* CVekServerPost::FindURLMgr(const char* sURLSuffix, bool bFixed)
{
    for (CVekBaseListElem* p = m_listURLMgrs.GetFirst(); p; p = p->Next())
    {
        CVekNetURLMgrItemBase* pItem = static_cast<CVekNetURLMgrItemBase*>(p);
        bool bItemFixed = dynamic_cast<CVekNetURLMgrFixedItem*>(pItem) != nullptr;
        CVekNetURLMgr* pMgr = pItem->GetMgr();
        if (bItemFixed == bFixed && pMgr->GetSuffix() &&
            _stricmp(pMgr->GetSuffix(), sURLSuffix) == 0)
            return pMgr;
    }
    return nullptr;
}

// Finds or creates the manager for a domain. Managers stay listed until Term, so trackers may keep
// plain pointers to them, and what one post learns about good and failed hosts serves the next
// post to that domain.
CVekNetURLMgr* CVekServerPost::GetURLMgr(const char* sURLSuffix, bool bFixed)
{
    if (CVekNetURLMgr* pMgr = FindURLMgr(sURLSuffix, bFixed))
        return pMgr;
    CVekNetURLMgrItemBase* pItem;
    if (bFixed)
        pItem = new (std::nothrow) CVekNetURLMgrFixedItem;
    else
        pItem = new (std::nothrow) CVekNetURLMgrItem;
    if (!pItem)
        return nullptr;
    if (!pItem->GetMgr()->Init(sURLSuffix))
    {
        delete pItem;
        return nullptr;
    }
    m_listURLMgrs.Insert(pItem);
    return pItem->GetMgr();
}

bool CVekServerPost::Post(const char* sURLSuffix, const char* sFileName, const char* sData,
                          int nFlags, char* sResponse, int nResponseSize,
                          CVekServerPostTracker** ppTracker, int nValue, int nTimeOut,
                          int nNumTries, int nStagger, const char* sText)
{
    // The length counts the terminating zero, so "a=1" gives 4. An empty string gives 1 and is
    // still refused by PostBin, which wants a first byte other than zero.
    uint32_t n = sData ? (uint32_t)std::strlen(sData) + 1 : 0;
    return PostBin(sURLSuffix, sFileName, sData, n, nFlags, sResponse, nResponseSize, ppTracker,
                   nValue, nTimeOut, nNumTries, nStagger, sText);
}

// Queues a copy of the payload and returns without waiting for the transfer. The payload must not
// begin with a zero byte, even when it is binary, and the timeout, try count and stagger must be
// above 0. True means only that the post was queued.
bool CVekServerPost::PostBin(const char* sURLSuffix, const char* sFileName, const void* sData,
                             uint32_t dwDataLen, int nFlags, char* sResponse, int nResponseSize,
                             CVekServerPostTracker** ppTracker, int nValue, int nTimeOut,
                             int nNumTries, int nStagger, const char* sText)
{
    const unsigned char* pData = static_cast<const unsigned char*>(sData);
    if (!m_bInitialized || !sURLSuffix || !sURLSuffix[0] || !sFileName || !sFileName[0] || !pData ||
        !dwDataLen || !pData[0] || nTimeOut <= 0 || nNumTries <= 0 || nStagger <= 0 ||
        dwDataLen > 0x3FFFFFF0u)
        return false;
    plat::CriticalLock lock(*m_pLock);
    // The payload's length only: it may carry names and addresses.
    if (m_pLog)
        m_pLog->printf("CVekServerPost::Post sURLSuffix=%s sFileName=%s, sDataLen=%u flags=%i\n",
                       sURLSuffix, sFileName, dwDataLen, nFlags);

    // A recycled tracker brings along its request arrays, which are used again below if the number
    // of tries is the same.
    CVekServerPostTracker* t = static_cast<CVekServerPostTracker*>(m_listFree.GetFirst());
    if (t)
        m_listFree.Delete(t);
    else
        t = new (std::nothrow) CVekServerPostTracker;
    if (!t)
        return false;
    bool bOk = true;
    t->m_pURLMgr = GetURLMgr(sURLSuffix, (nFlags & VEKSERVERPOST_FIXED_HOST) != 0);
    t->m_sFileName = Vek_NewStringCopy(sFileName);
    bOk = t->m_pURLMgr && t->m_sFileName;
    if (bOk && (nFlags & VEKSERVERPOST_RAW_PAYLOAD))
    {
        t->m_sData = new (std::nothrow) unsigned char[dwDataLen];
        if ((bOk = t->m_sData != nullptr))
        {
            std::memcpy(t->m_sData, pData, dwDataLen);
            t->m_dwDataLen = dwDataLen;
        }
    }
    else if (bOk && (nFlags & VEKSERVERPOST_SIMPLE_BINARY))
    {
        uint32_t nSize = dwDataLen + 64;
        t->m_sData = new (std::nothrow) unsigned char[nSize];
        int nLen = t->m_sData ? vekEncryptSimpleBinaryToHTTPString(pData, (int)dwDataLen,
                                                                   t->m_sData, (int)nSize, 0)
                              : 0;
        // The encoder's returned length is what gets sent, and 0 or less fails the post.
        bOk = nLen > 0;
        t->m_dwDataLen = (uint32_t)nLen;
    }
    else if (bOk)
    {
        // The text up to its terminating zero.
        uint32_t nText = 0;
        while (nText < dwDataLen && pData[nText])
            ++nText;
        // For "a=1" passed through Post, dwDataLen is 4 and nText 3, which gives a buffer of 72
        // bytes.
        uint32_t nSize = 2 * dwDataLen + 64;
        t->m_sData = new (std::nothrow) unsigned char[nSize];
        bOk = t->m_sData &&
              vekEncryptFromBufToHTTPString(pData, (int)nText, reinterpret_cast<char*>(t->m_sData),
                                            (int)nSize, 0);
        // The encoded form is text, so its length is measured again and its terminator is not
        // sent.
        t->m_dwDataLen = bOk ? (uint32_t)std::strlen(reinterpret_cast<char*>(t->m_sData)) : 0;
    }
    // The arrays must hold one slot for each try, so a different try count means building them
    // anew.
    if (bOk && (!t->m_aryPosts || t->m_nArySize != nNumTries))
    {
        t->FreeRequests();
        t->m_aryPosts = new (std::nothrow) CVekHTTPPost[nNumTries];
        t->m_aryResponses = new (std::nothrow) char*[nNumTries]();
        t->m_aryResponseSizes = new (std::nothrow) int[nNumTries]();
        t->m_aryHosts = new (std::nothrow) char*[nNumTries]();
        t->m_nArySize = nNumTries;
        bOk = t->m_aryPosts && t->m_aryResponses && t->m_aryResponseSizes && t->m_aryHosts;
    }
    if (sText && bOk)
        bOk = (t->m_sText = Vek_NewStringCopy(sText)) != nullptr;
    if (!bOk)
    {
        t->FreeCopies();
        t->FreeRequests();
        delete t;
        return false;
    }
    // The caller's buffer is used directly and filled from the worker thread, so it must stay
    // valid until the post has left the working state.
    t->m_sResponse = sResponse;
    t->m_nResponseSize = sResponse ? nResponseSize : 0;
    t->m_nTimeOut = nTimeOut;
    t->m_nNumTries = nNumTries;
    t->m_nStagger = nStagger;
    t->m_nFlags = nFlags;
    t->m_nValue = nValue;
    t->m_bHeld = t->m_bCancel = t->m_bRejectedReply = false;
    t->m_nState = VekServerPost_Working;
    t->m_nTriesStarted = 0;
    t->m_dwNumBytesRead = 0;
    int64_t now = Vek_GetSystemTime_Seconds();
    // The first try is due at once. With now at 1000 and a timeout of 30 the deadline is 1030, and
    // since DoUpdateThread tests for a deadline below the current second, the post is ended from
    // 1031 on.
    t->m_nStartTime = t->m_nNextTryTime = now;
    t->m_nDeadline = now + nTimeOut;
    m_listWorking.Insert(t);
    if (ppTracker)
    {
        // The hold is set while the lock is still held, so the worker cannot recycle the tracker
        // before the caller has it. Without ppTracker the post is recycled as soon as it finishes.
        t->m_bHeld = true;
        *ppTracker = t;
    }
    return true;
}

// Gives up the caller's hold without stopping the post. The worker may recycle the tracker from
// then on, so the pointer must not be used again.
bool CVekServerPost::ReleaseTracker(CVekServerPostTracker* pTracker)
{
    if (!m_bInitialized || !pTracker)
        return false;
    plat::CriticalLock lock(*m_pLock);
    pTracker->m_bHeld = false;
    return true;
}

int CVekServerPost::GetState(CVekServerPostTracker* pTracker)
{
    if (!m_bInitialized || !pTracker)
        return 0;
    plat::CriticalLock lock(*m_pLock);
    return pTracker->m_nState;
}

uint32_t CVekServerPost::GetNumBytesRead(CVekServerPostTracker* pTracker)
{
    if (!m_bInitialized || !pTracker)
        return 0;
    plat::CriticalLock lock(*m_pLock);
    return pTracker->m_dwNumBytesRead;
}

// Only sets a flag; the worker ends the requests in its next pass and the state becomes
// VekServerPost_TimedOut. Until then the post still counts as working, and its response buffer
// must stay in place.
bool CVekServerPost::Cancel(CVekServerPostTracker* pTracker)
{
    if (!m_bInitialized || !pTracker)
        return false;
    plat::CriticalLock lock(*m_pLock);
    pTracker->m_bCancel = true;
    return true;
}

bool CVekServerPost::CancelAll()
{
    if (!m_bInitialized)
        return false;
    plat::CriticalLock lock(*m_pLock);
    // Finished trackers that are still held get the flag too, but it only acts on those in the
    // working state.
    for (CVekBaseListElem* p = m_listWorking.GetFirst(); p; p = p->Next())
        static_cast<CVekServerPostTracker*>(p)->m_bCancel = true;
    return true;
}

// Blocks until the post leaves the working state, then gives up the hold; the tracker must not be
// used afterwards. The calling thread must not hold the queue's lock, since the worker needs it to
// finish the post.
int CVekServerPost::WaitAndRelease(CVekServerPostTracker* pTracker, int nSleepMS)
{
    if (nSleepMS < 0 || !m_bInitialized || !pTracker)
        return 0;
    int nState;
    while ((nState = GetState(pTracker)) == VekServerPost_Working)
        Sleep((DWORD)nSleepMS);
    ReleaseTracker(pTracker);
    return nState;
}

int CVekServerPost::NumPostsWorking()
{
    if (!m_bInitialized)
        return 0;
    plat::CriticalLock lock(*m_pLock);
    // Counts the whole list, including finished trackers a caller has not released. With two posts
    // running and one finished but held this gives 3, while NumPostsInProgress gives 2.
    return m_listWorking.GetCount();
}

int CVekServerPost::NumPostsInProgress()
{
    if (!m_bInitialized)
        return 0;
    plat::CriticalLock lock(*m_pLock);
    int n = 0;
    for (CVekBaseListElem* p = m_listWorking.GetFirst(); p; p = p->Next())
        n += static_cast<CVekServerPostTracker*>(p)->m_nState == VekServerPost_Working;
    return n;
}

// ---- The worker -------------------------------------------------------------

void CVekServerPost::ThreadMain()
{
    // The stop flag is tested with the lock held, and the loop also ends holding it, which the
    // last DoUpdateThread call relies on.
    m_pLock->Enter();
    while (!m_bStop)
    {
        // The one-second wait, in which the transfers take in what arrives,
        // holds the lock only for those short steps: callers are not held up.
        m_pLock->Leave();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!m_bStop && std::chrono::steady_clock::now() < end)
        {
            m_pLock->Enter();
            PumpTransfers();
            m_pLock->Leave();
            std::unique_lock<std::mutex> wait(m_waitMutex);
            // Pumps about every 20 ms; the predicate cuts the wait short when Term sets the stop
            // flag.
            m_waitCond.wait_for(wait, std::chrono::milliseconds(20),
                                [this] { return m_bStop.load(); });
        }
        m_pLock->Enter();
        DoUpdateThread();
        m_pLock->Leave();
        if (!m_bStop)
            Sleep(50);
        m_pLock->Enter();
    }
    // With the stop flag set, this pass starts no new try and moves each post still working to a
    // final state.
    DoUpdateThread();
    m_bThreadEnded = true;
    m_pLock->Leave();
}

// Decides from the first bytes whether a reply counts, then copies or decodes it for the caller.
// "ok" and "retval=ok" pass in any mode and any case, "action=de" marks an encoded reply and
// passes only without VEKSERVERPOST_RAW_REPLY, and raw replies with VEKSERVERPOST_NO_CHECK pass
// whatever they hold. A reply refused on these grounds leaves sResponse untouched.
bool CVekServerPost::JudgeReply(const char* sReply, uint32_t nBytes, int nFlags, char* sResponse,
                                int nResponseSize)
{
    if (!sReply)
        return false;
    bool bRaw = (nFlags & VEKSERVERPOST_RAW_REPLY) != 0;
    bool bPlain = false, bScrambled = false;
    if (bRaw && (nFlags & VEKSERVERPOST_NO_CHECK))
        bPlain = true;
    else if ((nBytes >= 9 && _strnicmp(sReply, "retval=ok", 9) == 0) ||
             (nBytes >= 2 && _strnicmp(sReply, "ok", 2) == 0))
        bPlain = true;
    else if (!bRaw && nBytes >= 9 && _strnicmp(sReply, "action=de", 9) == 0)
        bScrambled = true;
    if (!bPlain && !bScrambled)
        return false;
    // Without a response buffer the opening bytes alone decide, and an encoded reply is accepted
    // undecoded.
    if (!sResponse || nResponseSize < 1)
        return true;
    if (bPlain)
    {
        // At most size - 1 bytes, always terminated.
        uint32_t n = nBytes < (uint32_t)nResponseSize - 1 ? nBytes : (uint32_t)nResponseSize - 1;
        std::memcpy(sResponse, sReply, n);
        sResponse[n] = 0;
        return true;
    }
    bool bOk;
    if (nFlags & VEKSERVERPOST_SIMPLE_BINARY)
    {
        // The bytes behind the fourth "=" must fit with a terminator.
        int nEq = 0, nIndex = -1;
        for (uint32_t i = 0; i < nBytes && i < 64; ++i)
            if (sReply[i] == '=' && ++nEq == 4)
            {
                nIndex = (int)i;
                break;
            }
        // With the fourth "=" at index 40 of a 50-byte reply, the payload is the 9 bytes from 41
        // to 49, and the response buffer needs at least 10.
        long nPayload = nIndex < 0 ? -1 : (long)nBytes - nIndex - 1;
        bOk = nPayload >= 1 && nPayload <= nResponseSize - 1 &&
              vekDecryptSimpleBinaryFromHTTPString(
                  reinterpret_cast<const unsigned char*>(sReply), (int)nBytes,
                  reinterpret_cast<unsigned char*>(sResponse), nResponseSize - 1, 0);
        if (bOk)
            sResponse[nPayload] = 0;
    }
    else
        bOk = vekDecryptFromHTTPString(sReply, sResponse, nResponseSize, 0);
    // A failed decode may have written part of the text, so the caller gets an empty string
    // instead.
    if (!bOk)
        sResponse[0] = 0;
    return bOk;
}

void CVekServerPost::PumpTransfers()
{
    for (CVekBaseListElem* p = m_listWorking.GetFirst(); p; p = p->Next())
    {
        CVekServerPostTracker* t = static_cast<CVekServerPostTracker*>(p);
        for (int i = 0; i < t->m_nTriesStarted && i < t->m_nArySize; ++i)
            t->m_aryPosts[i].Pump();
    }
}

// Starts the next try of a post; the lock must be held. The try is counted before anything can
// fail, so a try that cannot start still uses up one of m_nNumTries and the post cannot retry
// without end.
void CVekServerPost::StartTry(CVekServerPostTracker* t, int64_t now)
{
    int i = t->m_nTriesStarted++;
    t->m_nNextTryTime += t->m_nStagger;
    const char* sHost = t->m_pURLMgr->GetURL(t->m_sLatestHost, t->m_sPrevHost);
    if (!sHost)
        return;
    // An encoded reply is longer than its text, so a response size of 1000 gets 2050 bytes here. A
    // raw reply with no response buffer would get 0, and the minimum of 64 leaves room for the
    // opening bytes JudgeReply looks at.
    int nSize =
        (t->m_nFlags & VEKSERVERPOST_RAW_REPLY) ? t->m_nResponseSize : 2 * t->m_nResponseSize + 50;
    if (nSize <= 15)
        nSize = 64;
    delete[] t->m_aryResponses[i];
    t->m_aryResponses[i] = new (std::nothrow) char[nSize];
    if (!t->m_aryResponses[i])
        return;
    t->m_aryResponses[i][0] = 0;
    t->m_aryResponseSizes[i] = nSize;
    CVekHTTPPost& post = t->m_aryPosts[i];
    post.SetVekLog(m_pLog);
    if (post.Init(sHost, t->m_sFileName, VekHTTPPostMode_Polled, t->m_nTimeOut + 1) !=
        VekHTTPPostState_Initialized)
        return;
    delete[] t->m_aryHosts[i];
    // The host is copied because sHost points into the manager's buffer, which the next GetURL for
    // any post to this domain may overwrite.
    t->m_aryHosts[i] = Vek_NewStringCopy(sHost);
    delete[] t->m_sPrevHost;
    // The latest host moves back one place. After tries on A and then B, GetURL is given B as the
    // latest and A as the one before.
    t->m_sPrevHost = t->m_sLatestHost;
    t->m_sLatestHost = Vek_NewStringCopy(sHost);
    post.Post(t->m_sData, t->m_dwDataLen, t->m_aryResponses[i], (uint32_t)nSize);
}

// One pass over the working list with the lock held: update the requests, judge them, settle or
// extend each post, then recycle. A post gets at most one new try in a pass.
void CVekServerPost::DoUpdateThread()
{
    int64_t now = Vek_GetSystemTime_Seconds();
    for (CVekBaseListElem* p = m_listWorking.GetFirst(); p; p = p->Next())
    {
        CVekServerPostTracker* t = static_cast<CVekServerPostTracker*>(p);
        for (int i = 0; i < t->m_nTriesStarted && i < t->m_nArySize; ++i)
            if (t->m_aryPosts[i].GetInitialized())
                t->m_aryPosts[i].Update();
    }
    for (CVekBaseListElem* p = m_listWorking.GetFirst(); p; p = p->Next())
    {
        CVekServerPostTracker* t = static_cast<CVekServerPostTracker*>(p);
        // A stopping post is no longer judged, so nothing is written to its response buffer once
        // this pass has seen the cancel.
        bool bStopping = m_bStop || t->m_bCancel;
        if (t->m_nState == VekServerPost_Working && !bStopping)
        {
            for (int i = 0; i < t->m_nTriesStarted && i < t->m_nArySize; ++i)
            {
                CVekHTTPPost& post = t->m_aryPosts[i];
                if (!post.GetInitialized())
                    continue;
                int nState = post.GetState();
                const char* sHost = t->m_aryHosts[i] ? t->m_aryHosts[i] : "";
                if (CVekHTTPPost::IsStateCompleted(nState))
                {
                    uint32_t nBytes = post.GetNumBytesRead();
                    if (JudgeReply(t->m_aryResponses[i], nBytes, t->m_nFlags, t->m_sResponse,
                                   t->m_nResponseSize))
                    {
                        if (m_pLog)
                            m_pLog->printf("CVekServerPost reply accepted host=%s bytes=%u\n",
                                           sHost, nBytes);
                        t->m_nState = VekServerPost_Done;
                        // This is the size of the reply as received, not of the decoded text in
                        // the response buffer.
                        t->m_dwNumBytesRead = nBytes;
                        t->m_pURLMgr->Success(sHost);
                        // The first accepted reply wins, and the other tries still under way are
                        // dropped.
                        t->EndAllRequests();
                        break;
                    }
                    if (m_pLog)
                        m_pLog->printf("CVekServerPost reply rejected host=%s bytes=%u\n", sHost,
                                       nBytes);
                    // Remembered for the whole post: one refused reply makes the final state
                    // Rejected, even if the other tries fail without a reply.
                    t->m_bRejectedReply = true;
                    t->m_pURLMgr->Fail(sHost);
                    post.Term();
                }
                else if (CVekHTTPPost::IsStateError(nState))
                {
                    if (m_pLog)
                        m_pLog->printf("CVekServerPost try failed host=%s state=0x%x\n", sHost,
                                       nState);
                    t->m_pURLMgr->Fail(sHost);
                    post.Term();
                }
            }
        }
        bool bAnyLive = false;
        for (int i = 0; i < t->m_nTriesStarted && i < t->m_nArySize; ++i)
            bAnyLive = bAnyLive || t->m_aryPosts[i].GetInitialized();
        if (t->m_nState == VekServerPost_Working && t->m_nTriesStarted >= t->m_nNumTries &&
            !bAnyLive)
        {
            if (t->m_bRejectedReply)
                t->m_nState = VekServerPost_Rejected;
            else if (t->m_nStartTime + 1 < now)
                t->m_nState = VekServerPost_FailedLate;
            else
                t->m_nState = VekServerPost_FailedSoon;
            t->EndAllRequests();
        }
        // Cancelling, stopping the queue and passing the deadline all end in the same state.
        if (t->m_nState == VekServerPost_Working && (bStopping || t->m_nDeadline < now))
        {
            t->EndAllRequests();
            t->m_nState = VekServerPost_TimedOut;
        }
        // With nothing under way there is no point in waiting out the stagger. At a stagger of 5,
        // a try started at 1001 puts the next one at 1006, but if it fails by 1003 the next starts
        // then.
        if (!bAnyLive)
            t->m_nNextTryTime = now;
        if (t->m_nState == VekServerPost_Working && t->m_nNextTryTime <= now &&
            t->m_nTriesStarted < t->m_nNumTries)
            StartTry(t, now);
    }
    // Finished trackers nobody holds go back to the free list.
    CVekBaseListElem* p = m_listWorking.GetFirst();
    while (p)
    {
        // The successor is read first because moving the tracker to the other list changes its
        // links.
        CVekBaseListElem* pNext = p->Next();
        CVekServerPostTracker* t = static_cast<CVekServerPostTracker*>(p);
        if (t->m_nState != VekServerPost_Free && t->m_nState != VekServerPost_Working &&
            !t->m_bHeld)
        {
            m_listWorking.Delete(t);
            // The requests were handed a pointer to the payload, so they end before FreeCopies
            // deletes it.
            t->EndAllRequests();
            t->FreeCopies();
            t->m_nState = VekServerPost_Free;
            m_listFree.Insert(t);
        }
        p = pNext;
    }
}
