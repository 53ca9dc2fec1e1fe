// One timed acquisition of the player: the rent collection or a purchase
// that arrives when its timer completes.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// Size of a timer's save record.
#define PLRRESGET_RECORD_SIZE 20

class CPlrResGet
{
public:
    CPlrResGet() { Clear(); }
    ~CPlrResGet() { Term(); }

    // Starts the timer: amount to arrive, elapsed 0, modifier 1.
    void Init(int nAmount, DWORD dwDurationMs);
    void Term() { Clear(); }
    void Clear();

    bool IsValid() const { return m_bValid; }
    int GetAmount() const { return m_nAmount; }
    DWORD GetTime() const { return m_dwTime; }
    DWORD GetDuration() const { return m_dwDuration; }
    void SetModifier(float fModifier) { m_fModifier = fModifier; }
    float GetModifier() const { return m_fModifier; }

    // Runs only in PLAYSUB_PLAY; whether the timer is complete.
    bool Update();
    bool IsComplete() const { return m_bValid && m_dwTime >= m_dwDuration; }
    DWORD GetDeltaCompletionTime() const;
    int GetPercentComplete() const;
    float GetPercentCompleteFloat() const;

    // The 20-byte record. Load refuses a damaged record (null, nothing
    // changed, the reason in Town_GetLoadError).
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    bool m_bValid;
    int m_nAmount;
    DWORD m_dwTime;
    DWORD m_dwDuration;
    float m_fModifier;
};
