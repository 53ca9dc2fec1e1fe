/*
 * Measures the time between frames, optionally holds the loop to a frame rate and counts frames
 * per second. OnUpdate is the per-frame step and works from marks that ResetTime and ResetFps set,
 * which is why Init runs both before the first frame. Times are unsigned millisecond ticks, so
 * their differences stay right when the counter wraps. The input and command handlers return
 * false, leaving the event unhandled unless a derived manager overrides them.
 */
#include "lib/VekFrameWork/VekGameMgr.h"

#include "MacUtils/Win32/Win32.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "platform/PlatTime.h"

namespace
{
// In milliseconds. After a stall of 700 ms OnUpdate reports a frame time of 100, so code that
// steps by it sees a bounded step.
const DWORD kMaxFrameTime = 100;
}

CVekGameMgr::CVekGameMgr()
{
    // Clear leaves this mark alone, so it gets its first value here.
    m_dwLimitMark = 0;
    Clear();
}

CVekGameMgr::~CVekGameMgr()
{
    CVekGameMgr::Term();
}

bool CVekGameMgr::Init(CVekGameWnd* pWnd, const char* pszCommandLine)
{
    if (!pWnd || !pWnd->IsValid())
        return false;
    m_pGameWnd = pWnd;
    m_pGameApp = pWnd->GetGameApp();
    SetFpsLimit(0);
    ResetFps(true);
    ResetTime();
    return true;
}

void CVekGameMgr::Term()
{
    Clear();
}

void CVekGameMgr::Clear()
{
    m_pGameWnd = nullptr;
    m_pGameApp = nullptr;
    m_bUsingSleep = false;
    m_dwFps = 0;
    m_dwFpsLimit = 0;
    m_dwFrameCount = 0;
    m_dwSecondStart = 0;
    m_dwFramePeriod = 0;
    m_dwLastTime = 0;
    m_dwFrameTime = 0;
}

bool CVekGameMgr::IsValid()
{
    return m_pGameWnd != nullptr;
}

bool CVekGameMgr::OnUpdate()
{
    DWORD now = timeGetTime();
    m_dwFrameTime = now - m_dwLastTime;
    if (m_dwFrameTime > kMaxFrameTime)
        m_dwFrameTime = kMaxFrameTime;
    m_dwLastTime = now;
    if (m_dwFpsLimit > 0)
    {
        // With a limit of 60 the period is 16 ms: 10 ms after the mark this waits 6 more, and
        // after 16 or more it does not wait.
        if (m_dwLimitMark != 0 && now - m_dwLimitMark < m_dwFramePeriod)
        {
            DWORD wait = m_dwFramePeriod - (now - m_dwLimitMark);
            if (m_bUsingSleep)
                Sleep(wait);
            else
                Snooze(wait);
        }
        // Read again so that the next period starts after the wait. m_dwLastTime keeps the earlier
        // reading, so the wait counts towards the next frame's time.
        m_dwLimitMark = timeGetTime();
    }
    else
        m_dwLimitMark = now;
    m_dwFrameCount++;
    if (m_dwLastTime - m_dwSecondStart > 999)
    {
        m_dwFps = m_dwFrameCount;
        ResetFps(false);
    }
    return true;
}

bool CVekGameMgr::OnInactiveUpdate()
{
    return false;
}

bool CVekGameMgr::OnCommand(unsigned short, unsigned long, long)
{
    return false;
}

bool CVekGameMgr::OnPaint()
{
    return false;
}

bool CVekGameMgr::OnMouseMove(unsigned short, int, int)
{
    return false;
}

bool CVekGameMgr::OnLButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGameMgr::OnRButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGameMgr::OnLButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGameMgr::OnRButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGameMgr::OnLButtonDblClk(unsigned short, int, int)
{
    return false;
}

bool CVekGameMgr::OnSysCommand(int)
{
    return false;
}

bool CVekGameMgr::OnSysKeyDown(int, long)
{
    return false;
}

bool CVekGameMgr::OnKeyDown(int, long)
{
    return false;
}

bool CVekGameMgr::OnKeyUp(int, long)
{
    return false;
}

bool CVekGameMgr::OnChar(int, long)
{
    return false;
}

bool CVekGameMgr::OnImeChar(unsigned, long)
{
    return false;
}

bool CVekGameMgr::OnUniChar(unsigned, long)
{
    return false;
}

bool CVekGameMgr::OnImeComposition(WindowRef, unsigned, long)
{
    return false;
}

bool CVekGameMgr::OnImeStartComposition(WindowRef, unsigned, long)
{
    return false;
}

bool CVekGameMgr::OnImeEndComposition(WindowRef, unsigned, long)
{
    return false;
}

void CVekGameMgr::SetFpsLimit(unsigned nFps)
{
    m_dwFpsLimit = nFps;
    // Whole milliseconds: 60 gives 16, and anything above 1000 gives 0, which never waits. A limit
    // of 0 skips the division, and OnUpdate then ignores the old period.
    if (nFps > 0)
        m_dwFramePeriod = 1000 / nFps;
}

bool CVekGameMgr::ToggleFpsLimit(int nFps)
{
    if (IsFpsLimit())
    {
        ClearFpsLimit();
        return false;
    }
    SetFpsLimit((unsigned)nFps);
    return true;
}

void CVekGameMgr::ResetTime()
{
    m_dwLastTime = timeGetTime();
    m_dwFrameTime = 0;
    m_dwLimitMark = 0;
}

void CVekGameMgr::ResetFps(bool bClear)
{
    m_dwFrameCount = 0;
    m_dwSecondStart = timeGetTime();
    if (bClear)
        m_dwFps = 0;
}

DWORD CVekGameMgr::Snooze(unsigned ms)
{
    // Sleeps most of the wait and spins the end: the reading returned is the
    // first one past the mark, as with spinning throughout.
    return plat::WaitPastTick(timeGetTime(), ms);
}
