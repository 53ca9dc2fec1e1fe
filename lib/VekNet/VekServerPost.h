// The server-request queue: form posts sent in the background by a worker
// task, each as staggered, overlapping tries on rotating hosts, the first
// accepted reply checked, descrambled and handed to the caller's buffer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekNet/VekNetURLMgr.h"
#include "lib/VekStd/VekBaseList.h"
#include "platform/PlatThread.h"

class CVekLog;

// Request flags.
#define VEKSERVERPOST_FIXED_HOST 0x1     // the suffix is one fixed host
#define VEKSERVERPOST_RAW_PAYLOAD 0x2    // the payload is sent as given
#define VEKSERVERPOST_RAW_REPLY 0x4      // the reply is not descrambled
#define VEKSERVERPOST_NO_CHECK 0x8       // with 0x4: the reply is not checked
#define VEKSERVERPOST_SIMPLE_BINARY 0x10 // simple-binary scrambling

// Tracker states.
enum
{
    VekServerPost_Free = 0,
    VekServerPost_Working = 1,
    VekServerPost_Done = 2,
    VekServerPost_TimedOut = 3,   // timed out, cancelled, or the queue stopping
    VekServerPost_Rejected = 4,   // every try ended, a reply was rejected
    VekServerPost_FailedLate = 5, // every try ended, later than a second after the request
    VekServerPost_FailedSoon = 6, // every try ended within a second
};

class CVekServerPostTracker : public CVekBaseListElem
{
public:
    CVekServerPostTracker();
    ~CVekServerPostTracker();
    CVekServerPostTracker(const CVekServerPostTracker&) = delete;
    CVekServerPostTracker& operator=(const CVekServerPostTracker&) = delete;

    void FreeCopies();
    void EndAllRequests();
    void FreeRequests();

    char* m_sFileName;
    unsigned char* m_sData;
    uint32_t m_dwDataLen;
    char* m_sResponse;
    int m_nResponseSize;
    int m_nTimeOut;
    int m_nNumTries;
    int m_nStagger;
    int m_nFlags;
    int m_nValue;
    char* m_sText;
    bool m_bHeld;
    bool m_bCancel;
    bool m_bRejectedReply;
    CVekNetURLMgr* m_pURLMgr;
    int m_nState;
    int64_t m_nStartTime;
    int64_t m_nNextTryTime;
    int64_t m_nDeadline;
    int m_nTriesStarted;
    char* m_sLatestHost;
    char* m_sPrevHost;
    // One request, reply buffer and host per try.
    CVekHTTPPost* m_aryPosts;
    char** m_aryResponses;
    int* m_aryResponseSizes;
    char** m_aryHosts;
    int m_nArySize;
    uint32_t m_dwNumBytesRead;
};

class CVekServerPost
{
public:
    class CVekNetURLMgrItemBase : public CVekBaseListElem
    {
    public:
        virtual ~CVekNetURLMgrItemBase() {}
        virtual CVekNetURLMgr* GetMgr() = 0;
    };
    class CVekNetURLMgrItem : public CVekNetURLMgrItemBase
    {
    public:
        CVekNetURLMgr* GetMgr() override { return &m_mgr; }
        CVekNetURLMgr m_mgr;
    };
    class CVekNetURLMgrFixedItem : public CVekNetURLMgrItemBase
    {
    public:
        CVekNetURLMgr* GetMgr() override { return &m_mgr; }
        CVekNetURLMgrFixed m_mgr;
    };

    CVekServerPost();
    ~CVekServerPost();
    CVekServerPost(const CVekServerPost&) = delete;
    CVekServerPost& operator=(const CVekServerPost&) = delete;

    bool Init();
    void Term();
    bool IsInitialized() const { return m_bInitialized; }

    // Queues the text with its terminating zero.
    bool Post(const char* sURLSuffix, const char* sFileName, const char* sData, int nFlags,
              char* sResponse, int nResponseSize, CVekServerPostTracker** ppTracker, int nValue,
              int nTimeOut, int nNumTries, int nStagger, const char* sText = nullptr);
    bool PostBin(const char* sURLSuffix, const char* sFileName, const void* sData,
                 uint32_t dwDataLen, int nFlags, char* sResponse, int nResponseSize,
                 CVekServerPostTracker** ppTracker, int nValue, int nTimeOut, int nNumTries,
                 int nStagger, const char* sText = nullptr);

    bool ReleaseTracker(CVekServerPostTracker* pTracker);
    int GetState(CVekServerPostTracker* pTracker);
    uint32_t GetNumBytesRead(CVekServerPostTracker* pTracker);
    bool Cancel(CVekServerPostTracker* pTracker);
    bool CancelAll();
    int WaitAndRelease(CVekServerPostTracker* pTracker, int nSleepMS);
    int NumPostsWorking();
    // Requests still being worked on (finished ones held by callers not counted).
    int NumPostsInProgress();
    void SetVekLog(CVekLog* pLog) { m_pLog = pLog; }

    // The URL manager of a host or domain, null when none was made yet.
    CVekNetURLMgr* FindURLMgr(const char* sURLSuffix, bool bFixed);

    // Judges a completed try's reply (nBytes bytes, terminated) for a request
    // with these flags and delivers it into the caller's buffer: true when
    // accepted. A reply whose descrambled bytes would not fit the buffer
    // (size - 1 and a terminator) is rejected.
    static bool JudgeReply(const char* sReply, uint32_t nBytes, int nFlags, char* sResponse,
                           int nResponseSize);

private:
    void LockVarAccess();
    void UnLockVarAccess();
    void ThreadMain();
    void DoUpdateThread();
    void PumpTransfers();
    void StartTry(CVekServerPostTracker* t, int64_t now);
    CVekNetURLMgr* GetURLMgr(const char* sURLSuffix, bool bFixed);

    bool m_bInitialized;
    bool m_bThreadRunning;
    plat::CriticalRegion* m_pLock;
    plat::Thread* m_pThread;
    CVekBaseListWithCount m_listURLMgrs;
    CVekBaseListWithCount m_listWorking;
    CVekBaseListWithCount m_listFree;
    std::atomic<bool> m_bStop;
    std::atomic<bool> m_bThreadEnded;
    CVekLog* m_pLog;
    // The worker's one-second wait, ended at once by Term.
    std::mutex m_waitMutex;
    std::condition_variable m_waitCond;
};

// The game's queue, for the whole run.
extern CVekServerPost g_VekServerPost;
