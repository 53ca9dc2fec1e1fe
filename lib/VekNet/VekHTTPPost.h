// One HTTP form post to a host and a path, its reply read into the caller's
// buffer, driven as a sequence of seven steps over the platform's transfers
// and reported as a state code the caller polls. Also the special-character
// escapes of form values.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/PlatHttp.h"
#include "platform/PlatThread.h"

class CVekLog;

enum VekHTTPPostMode
{
    VekHTTPPostMode_Blocking = 1, // Post drives the steps until the request ends
    VekHTTPPostMode_Polled = 2,   // the caller drives them with Update
    VekHTTPPostMode_Thread = 3,   // a task of the request's own drives them
};

// Bits 16 to 23 give the class: 1 waiting, 2 error, 3 set-up; 1 to 0xFFFF completed.
enum VekHTTPPostStates
{
    VekHTTPPostState_None = 0x0,
    VekHTTPPostState_Completed = 0x1,
    VekHTTPPostState_WaitingOpen = 0x10001,
    VekHTTPPostState_WaitingCreate = 0x10002,
    VekHTTPPostState_WaitingSendRequest = 0x10003,
    VekHTTPPostState_WaitingEndRequest = 0x10004,
    VekHTTPPostState_WaitingReadFile = 0x10005,
    VekHTTPPostState_ErrorUnknown = 0x20001,
    VekHTTPPostState_ErrorInvalidParameters = 0x20002,
    VekHTTPPostState_ErrorNoMemory = 0x20003,
    VekHTTPPostState_ErrorNoServer = 0x20004,
    VekHTTPPostState_ErrorNoInternet = 0x20005,
    VekHTTPPostState_ErrorStatusCallbackFailed = 0x20006,
    VekHTTPPostState_ErrorSendRequestFailed = 0x20007,
    VekHTTPPostState_ErrorEndRequestFailed = 0x20008,
    VekHTTPPostState_ErrorNotInitialized = 0x20009,
    VekHTTPPostState_ErrorCreateFailed = 0x2000a,
    VekHTTPPostState_ErrorOpenFailed = 0x2000b,
    VekHTTPPostState_ErrorBusy = 0x2000c,
    VekHTTPPostState_ErrorThreadCreateFailed = 0x2000d,
    VekHTTPPostState_ErrorAlreadyInitialized = 0x2000e,
    VekHTTPPostState_ErrorReadFileFailed = 0x2000f,
    VekHTTPPostState_ErrorQueryInfoFailed = 0x20010,
    VekHTTPPostState_ErrorTimeout = 0x20011,
    VekHTTPPostState_ErrorNoCallbackContextInfoRec = 0x20012,
    VekHTTPPostState_ErrorWriteFileFailed = 0x20013,
    VekHTTPPostState_Initialized = 0x30001,
    VekHTTPPostState_StartingPost = 0x30002,
};

// The longest address a request builds (characters).
#define VEKHTTPPOST_MAX_ADDRESS 511

class CVekHTTPPost
{
public:
    class CommStateMgr;

    // One step of the sequence.
    class CommStateBase
    {
    public:
        CommStateBase(CommStateMgr* pMgr, CVekHTTPPost* pPost) : m_pMgr(pMgr), m_pVekHTTPPost(pPost)
        {
        }
        virtual ~CommStateBase() {}
        virtual void Start() {}
        virtual void Update() {}
        virtual void End() {}

    protected:
        void Log(const char* pClass, const char* pOp);
        CommStateMgr* m_pMgr;
        CVekHTTPPost* m_pVekHTTPPost;
    };
    class CommStateInternetOpen;
    class CommStateInternetConnect;
    class CommStateOpenRequest;
    class CommStateSendRequest;
    class CommStateWriteFile;
    class CommStateEndRequest;
    class CommStateReadFile;

    // The step sequencer.
    class CommStateMgr
    {
    public:
        enum
        {
            NUM_STATES = 7
        };
        CommStateMgr();
        ~CommStateMgr();
        void Init(CVekHTTPPost* pPost);
        void Reset() { m_nCurState = -1; }
        void NextState();
        void Update();
        void Term();
        int GetCurState() const { return m_nCurState; }

    private:
        int m_nCurState;
        int m_nNumStates;
        CommStateBase* m_aryStates[NUM_STATES];
        CVekHTTPPost* m_pVekHTTPPost;
    };

    // A record of the shared pool; every initialised request holds two.
    struct InternetCallbackContextInfo
    {
        CVekHTTPPost* m_pOwner;
        int m_nID;
        struct
        {
            uint32_t dwStatus;
            int nConnectCompleted;
            int nRequestCompleted;
        } m_result;
        plat::CriticalRegion m_lock;
        bool m_bInUse;

        void Init(CVekHTTPPost* pOwner, int nID);
        void Clear();
        void Lock() { m_lock.Enter(); }
        void UnLock() { m_lock.Leave(); }
        void Term() {}
    };

    CVekHTTPPost();
    ~CVekHTTPPost();
    CVekHTTPPost(const CVekHTTPPost&) = delete;
    CVekHTTPPost& operator=(const CVekHTTPPost&) = delete;

    int Init(const char* sUrl, const char* sFile, int nMode, int64_t nTimeOut,
             const char* sMethod = nullptr);
    int Post(const void* sData, uint32_t dwDataLen, char* sResponse, uint32_t dwResponseSize);
    int Post(const char* sData, char* sResponse, uint32_t dwResponseSize);
    int Update();
    int GetState();
    // Lets the transport take in what has arrived, without a step of the
    // request (the queue's worker calls it while it waits between passes).
    void Pump();
    void Cancel();
    void Term();

    bool GetInitialized() const { return m_bInitialized; }
    const char* GetURL() const { return m_bInitialized ? m_sUrl : nullptr; }
    uint32_t GetNumBytesRead() const { return m_dwNumBytesRead; }
    void SetVekLog(CVekLog* pLog) { m_pLog = pLog; }
    // The address the request was sent to (empty before the first Post).
    const char* GetAddress() const { return m_szAddress; }

    static bool IsStateWaiting(int nState) { return ((nState >> 16) & 0xFF) == 1; }
    static bool IsStateError(int nState) { return ((nState >> 16) & 0xFF) == 2; }
    static bool IsStateCompleted(int nState) { return nState >= 1 && nState <= 0xFFFF; }
    static const char* GetStateText(int nState);

    // Host and path joined into an address as the request builds it, before
    // its percent escapes are made again: the scheme (https, or http for a
    // host listed for plain http) unless the host names one, then "/" unless
    // the host ends or the path begins with one. Cut at 511 characters.
    static void JoinAddress(const char* sHost, const char* sPath, char* pOut, int nOutSize);
    // Replaces every percent escape, then escapes again what a link may not
    // hold (UTF-8 bytes, blanks, controls, the unsafe characters).
    static void ReEscapeAddress(const char* pIn, char* pOut, int nOutSize);

    static bool InitCallbackContextInfoAry();
    static void TermCallbackContextInfoAry();
    static InternetCallbackContextInfo* GetCallbackContextInfoRec();
    static void ReleaseCallbackContextInfoRec(InternetCallbackContextInfo* pRec);

    enum
    {
        m_nCallbackContextInfoArySize = 64
    };

private:
    friend class CommStateBase;
    friend class CommStateInternetOpen;
    friend class CommStateInternetConnect;
    friend class CommStateOpenRequest;
    friend class CommStateSendRequest;
    friend class CommStateWriteFile;
    friend class CommStateEndRequest;
    friend class CommStateReadFile;

    void Clear();
    void DoCancel();
    void SessionCleanup();
    bool TimedOut() const;
    void LockVarAccess();
    void UnLockVarAccess();
    void ThreadMain();
    void WaitOnRecord(InternetCallbackContextInfo* pRec, bool bConnect, int nFailState,
                      bool bCleanup);

    bool m_bInitialized;
    bool m_bThreadRunning;
    int m_nMode;
    CommStateMgr m_CommStateMgr;
    char* m_sUrl;
    char* m_sFile;
    char* m_sMethod;
    int64_t m_nTimeOut;
    plat::HttpTransfer* m_pTransfer;
    int m_nLastEvent;
    bool m_bOpenSeen;
    int64_t m_nStartTime;
    const unsigned char* m_sData;
    uint32_t m_dwDataLen;
    char* m_sResponse;
    uint32_t m_dwResponseSize;
    plat::CriticalRegion* m_pLock;
    plat::Thread* m_pThread;
    InternetCallbackContextInfo* m_pConnectRec;
    InternetCallbackContextInfo* m_pRequestRec;
    int m_nState;
    std::atomic<bool> m_bCancelRequest;
    std::atomic<bool> m_bThreadFinished;
    CVekLog* m_pLog;
    uint32_t m_dwNumBytesRead;
    char m_szAddress[VEKHTTPPOST_MAX_ADDRESS * 3 + 1];

    static InternetCallbackContextInfo m_aryCallbackContextInfo[m_nCallbackContextInfoArySize];
    static int m_nCallbackContextInfoLastUsedIndex;
    static bool m_bCallbackContextInfoInitialized;
    static plat::CriticalRegion m_callbackContextInfoCriticalSection;
};

// Form-value escapes. True when the whole result and its terminating zero fit;
// when it does not, the decoder leaves what fits, terminated.
bool VekEncodeSpecialHTTPChars(const char* sText, char* sOut, int nOutSize);
bool VekDecodeSpecialHTTPChars(const char* sText, char* sOut, int nOutSize);
// The same into a new buffer of 4 x length + 1 bytes (delete[] it); null on failure.
char* VekEncodeSpecialHTTPChars(const char* sText);
char* VekDecodeSpecialHTTPChars(const char* sText);
