/*
 * Counts whole seconds down from measured frames and posts a window command at zero. Set or Load
 * fills the fields, then Update adds one frame's milliseconds at a time to an accumulator that
 * takes a second off when it reaches 1000. The stored last time links one Update to the next, and
 * the 100 ms cap keeps a stale one from counting as more than one long frame.
 */
#include "game/core/SecTimer.h"

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameMgr.h"
#include "platform/PlatBytes.h"

namespace
{
const uint32_t kMaxFrameMs = 100;
} // namespace

CSecTimer::CSecTimer()
    : m_nSeconds(0), m_nFrameLimit(0), m_nCommand(0), m_dwLastTime(0), m_nAccumulated(0),
      m_bPaused(false)
{
}

void CSecTimer::Set(int nSeconds, int nFrameLimit, int nCommand, bool bPaused)
{
    m_nSeconds = nSeconds < 0 ? 0 : nSeconds;
    m_nFrameLimit = nFrameLimit < 0 ? 0 : nFrameLimit;
    m_nCommand = nCommand < 0 ? 0 : nCommand;
    m_dwLastTime = (uint32_t)timeGetTime();
    m_nAccumulated = 0;
    m_bPaused = bPaused;
}

void CSecTimer::Update()
{
    // A pause leaves the last time as it was, so the first frame after it measures the whole pause
    // and is cut to 100 ms.
    if (m_nSeconds <= 0 || m_bPaused)
        return;
    const uint32_t dwNow = (uint32_t)timeGetTime();
    // Unsigned, so a stored time from before a wrap still gives the gap.
    uint32_t dwDelta = dwNow - m_dwLastTime;
    if (dwDelta > kMaxFrameMs)
        dwDelta = kMaxFrameMs;
    // Stored before the limit test, so a skipped frame's time is lost, not added to the next one:
    // with a limit of 50, a 60 ms frame counts nothing.
    m_dwLastTime = dwNow;
    if ((int)dwDelta > m_nFrameLimit)
        return;
    m_nAccumulated += (int)dwDelta;
    if (m_nAccumulated < 1000)
        return;
    // The excess is dropped: 990 + 30 makes 1020 and leaves 0.
    m_nAccumulated = 0;
    --m_nSeconds;
    if (m_nSeconds == 0 && m_nCommand > 0)
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)m_nCommand, 0);
}

void CSecTimer::FormatTime(int* pMinutes, int* pSeconds) const
{
    if (!pMinutes || !pSeconds)
        return;
    *pMinutes = m_nSeconds / 60;
    *pSeconds = m_nSeconds % 60;
}

unsigned char* CSecTimer::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, (uint32_t)m_nSeconds);
    plat::SetLe32(p + 4, (uint32_t)m_nFrameLimit);
    plat::SetLe32(p + 8, (uint32_t)m_nCommand);
    plat::SetLe32(p + 12, m_dwLastTime);
    plat::SetLe32(p + 16, (uint32_t)m_nAccumulated);
    plat::SetLe32(p + 20, m_bPaused ? 1u : 0u);
    return p + SECTIMER_RECORD_SIZE;
}

unsigned char* CSecTimer::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    const int nSeconds = (int)plat::GetLe32(p);
    const int nFrameLimit = (int)plat::GetLe32(p + 4);
    const int nCommand = (int)plat::GetLe32(p + 8);
    const int nAccumulated = (int)plat::GetLe32(p + 16);
    if (nSeconds < 0 || nFrameLimit < 0 || nCommand < 0 || nAccumulated < 0)
        return nullptr;
    m_nSeconds = nSeconds;
    m_nFrameLimit = nFrameLimit;
    m_nCommand = nCommand;
    m_dwLastTime = plat::GetLe32(p + 12);
    m_nAccumulated = nAccumulated;
    m_bPaused = plat::GetLe32(p + 20) != 0;
    return p + SECTIMER_RECORD_SIZE;
}
