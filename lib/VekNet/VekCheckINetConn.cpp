/*
 * Runs one HTTP GET on a worker task and turns its outcome into a state that the owner polls. Init
 * copies the link and starts ThreadMain, which drives the transfer and leaves its result in atomic
 * flags; GetState sees the finished flag, joins the task and settles on reachable or not.
 * CheckForTimeout merely reports that the time is up; ending the check then is left to the owner,
 * through Cancel or Term.
 */
#include "lib/VekNet/VekCheckINetConn.h"

#include <cstring>
#include <new>

#include "lib/VekRandom/VekTime.h"

namespace
{
std::atomic<int> s_nWorking{0};
}

int CVekCheckINetConn::GetNumWorking()
{
    return s_nWorking;
}

CVekCheckINetConn::CVekCheckINetConn()
    : m_bInitialized(false), m_bThreadRunning(false), m_nStartTime(0), m_nTimeOut(0),
      m_pThread(nullptr), m_sUrl(nullptr), m_nState(VekCheckINetConn_NotStarted),
      m_bThreadFinished(false), m_bResult(false), m_bStop(false)
{
}

CVekCheckINetConn::~CVekCheckINetConn()
{
    if (m_bInitialized)
        Term();
}

bool CVekCheckINetConn::Init(const char* sUrl, int nTimeOut)
{
    if (m_bInitialized || !sUrl || !sUrl[0] || nTimeOut <= 0)
        return false;
    size_t n = std::strlen(sUrl);
    m_sUrl = new (std::nothrow) char[n + 1];
    if (!m_sUrl)
        return false;
    std::memcpy(m_sUrl, sUrl, n + 1);
    m_bThreadRunning = true;
    m_bThreadFinished = false;
    m_bStop = false;
    m_nTimeOut = nTimeOut;
    m_nStartTime = Vek_GetSystemTime_Seconds();
    m_bResult = false;
    m_pThread = new plat::Thread;
    // Counted before Start, since ThreadMain takes the count down itself and may finish before
    // Start returns; the failure path undoes it.
    s_nWorking++;
    if (!m_pThread->Start([this] { ThreadMain(); }))
    {
        s_nWorking--;
        delete m_pThread;
        m_pThread = nullptr;
        m_bThreadRunning = false;
        delete[] m_sUrl;
        m_sUrl = nullptr;
        return false;
    }
    m_nState = VekCheckINetConn_Working;
    m_bInitialized = true;
    return true;
}

void CVekCheckINetConn::ThreadMain()
{
    plat::HttpTransfer::Options o;
    o.method = "GET";
    // The body is never used: the transfer ends once BODY_KEEP bytes of it
    // are held, so an endless one is not read on.
    o.keepMax = BODY_KEEP;
    o.stopWhenFull = true;
    bool bOk = false;
    if (!m_bStop && m_transfer.Start(m_sUrl, o))
    {
        while (!m_bStop && !m_transfer.Done())
            m_transfer.StepWait(100);
        bOk =
            !m_bStop && m_transfer.Ended() && m_transfer.Status() > 0 && m_transfer.Status() < 400;
    }
    m_transfer.Close();
    // The result goes in before the finished flag, because GetState reads m_bResult once it sees
    // m_bThreadFinished.
    m_bResult = bOk;
    m_bThreadFinished = true;
    s_nWorking--;
}

void CVekCheckINetConn::StopTask()
{
    if (!m_pThread)
        return;
    m_bStop = true;
    m_transfer.Abort();
    m_pThread->Join();
    delete m_pThread;
    m_pThread = nullptr;
    m_bThreadRunning = false;
}

int CVekCheckINetConn::GetState()
{
    if (!m_bInitialized)
        return VekCheckINetConn_NotStarted;
    if (m_nState == VekCheckINetConn_Working && m_bThreadFinished)
    {
        StopTask();
        m_nState = m_bResult ? VekCheckINetConn_Reachable : VekCheckINetConn_NotReachable;
    }
    return m_nState;
}

bool CVekCheckINetConn::CheckForTimeout() const
{
    return Vek_GetSystemTime_Seconds() > m_nStartTime + m_nTimeOut;
}

// The object stays initialised: GetState then still judges by what ThreadMain left, and Init is
// refused until Term has run.
void CVekCheckINetConn::Cancel()
{
    StopTask();
    delete[] m_sUrl;
    m_sUrl = nullptr;
}

void CVekCheckINetConn::Term()
{
    if (!m_bInitialized)
        return;
    Cancel();
    m_bInitialized = false;
    m_nState = VekCheckINetConn_NotStarted;
}
