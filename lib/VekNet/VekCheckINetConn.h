// The connection check before a web link is opened: one GET of the link on a
// worker task, under the platform's transfer policy. Reachable when the whole
// reply arrived with a status below 400, or its first 64 KB did (the rest is
// not read).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/PlatHttp.h"
#include "platform/PlatThread.h"

enum
{
    VekCheckINetConn_NotStarted = 0,
    VekCheckINetConn_Working = 1,
    VekCheckINetConn_Reachable = 2,
    VekCheckINetConn_NotReachable = 3,
};

class CVekCheckINetConn
{
public:
    CVekCheckINetConn();
    ~CVekCheckINetConn();
    CVekCheckINetConn(const CVekCheckINetConn&) = delete;
    CVekCheckINetConn& operator=(const CVekCheckINetConn&) = delete;

    // Starts the check; false when already initialised, for no link, a
    // time-out that is not positive, or when the task cannot be made.
    bool Init(const char* sUrl, int nTimeOut);
    int GetState();
    bool CheckForTimeout() const;
    // Stop flag, transfer aborted, task joined; the link forgotten.
    void Cancel();
    void Term();
    // Checks whose transfer has not yet ended, in every instance.
    static int GetNumWorking();

    enum
    {
        BODY_KEEP = 65536
    };

private:
    void ThreadMain();
    void StopTask();

    bool m_bInitialized;
    bool m_bThreadRunning;
    int64_t m_nStartTime;
    int m_nTimeOut;
    plat::Thread* m_pThread;
    char* m_sUrl;
    int m_nState;
    std::atomic<bool> m_bThreadFinished;
    std::atomic<bool> m_bResult;
    std::atomic<bool> m_bStop;
    plat::HttpTransfer m_transfer;
};
