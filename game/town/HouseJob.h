// The one timed piece of work on a plot: its kind, arguments, the staff it
// occupies and its clock.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// Size of a job's save record.
#define HOUSEJOB_RECORD_SIZE 40

// Continuous jobs (interest, profit) pay every 30 s of running time.
#define HOUSEJOB_CONTINUOUS_MS 30000

class CHouseJob
{
public:
    CHouseJob() { Clear(); }
    ~CHouseJob() { Term(); }

    // Refuses a negative plot index or a type below 1. With lightning, a job
    // other than a service job takes half the time.
    bool Init(int nPlotIndex, int nType, int nData, int nData2, DWORD dwDurationMs, int nWorkers,
              bool bLightning);
    void Term() { Clear(); }
    void Clear();

    void StartJob() { m_bStarted = true; }
    bool IsJobStarted() const { return IsValid() && m_bStarted; }
    bool IsValid() const { return m_nType != 0; }
    bool IsServiceJob() const;
    bool IsFarmerJob() const;
    bool IsContiniousJobType() const;

    int GetPlotIndex() const { return m_nPlotIndex; }
    int GetType() const { return m_nType; }
    int GetData() const { return m_nData; }
    int GetData2() const { return m_nData2; }
    int GetNumWorkers() const { return m_nWorkers; }
    DWORD GetTime() const { return m_dwTime; }
    void SetTime(DWORD dwTime) { m_dwTime = dwTime; }
    DWORD GetDuration() const { return m_dwDuration; }
    bool IsLightning() const { return m_bLightning; }
    int GetNumDisplayWorkers() const { return m_nDisplayWorkers; }
    int IncNumDisplayWorkers() { return ++m_nDisplayWorkers; }

    int GetPercentComplete() const;
    float GetPercentCompleteFloat() const;
    bool IsComplete() const;

    // Advances the clock by the frame's time; whether the job is complete.
    bool Update();
    // A started job not yet complete runs on by the step, and by seven
    // frames more with the fast-forward; whether the job is complete.
    bool Advance(DWORD dwStep, bool bFastForward);

    // The 40-byte record (duration before elapsed time). Load refuses a
    // damaged record (null, nothing changed, the reason in Town_GetLoadError).
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_nPlotIndex;
    int m_nType;
    int m_nData;
    int m_nData2;
    int m_nWorkers;
    DWORD m_dwTime;
    DWORD m_dwDuration;
    bool m_bStarted;
    int m_nDisplayWorkers;
    bool m_bLightning;
};

// Percent complete by the rule of jobs and timers: 100 when done, 0 before
// the start, else rounded.
int Town_PercentComplete(DWORD dwTime, DWORD dwDuration);
float Town_PercentCompleteFloat(DWORD dwTime, DWORD dwDuration);
