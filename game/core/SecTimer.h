// A countdown of whole seconds on the computer's clock (timeGetTime): once a
// frame it takes the time since the last frame (at most 100 ms), skips a
// frame longer than its frame limit, and posts its command when the last
// second has gone.
#pragma once

#include <cstdint>

#define SECTIMER_RECORD_SIZE 24

class CSecTimer
{
public:
    CSecTimer();

    void Update();
    // The seconds left as minutes and seconds; nothing when either is null.
    void FormatTime(int* pMinutes, int* pSeconds) const;

    // Sets the count as its saved record would (tools and tests): the
    // seconds, the frame limit (ms), the command (0 none), paused; the last
    // time is now and nothing is accumulated.
    void Set(int nSeconds, int nFrameLimit, int nCommand, bool bPaused);
    void SetPaused(bool b) { m_bPaused = b; }

    int GetSeconds() const { return m_nSeconds; }
    int GetFrameLimit() const { return m_nFrameLimit; }
    int GetCommand() const { return m_nCommand; }
    uint32_t GetLastTime() const { return m_dwLastTime; }
    int GetAccumulated() const { return m_nAccumulated; }
    bool IsPaused() const { return m_bPaused; }

    // Six words in member order; null for null. Load refuses negative
    // seconds, frame limit, command or accumulated milliseconds (null,
    // nothing changed).
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

private:
    int m_nSeconds;
    int m_nFrameLimit;
    int m_nCommand;
    uint32_t m_dwLastTime;
    int m_nAccumulated;
    bool m_bPaused;
};
