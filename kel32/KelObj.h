// Root of every engine object: engine, id, object flags and the shared
// engine clock.
#pragma once

#include "MacUtils/Mfc/Object.h"
#include "kel32/KelDefs.h"

class CKel;

class CKelObj : public CObject
{
public:
    // Reads the millisecond clock for the engine's time step.
    typedef DWORD (*ClockFunc)();

    CKelObj();
    CKelObj(CKel* engine, DWORD id, DWORD flags);
    virtual ~CKelObj();

    virtual BOOL IsValid();
    virtual BOOL Init();
    virtual void Term();
    virtual int GetType();

    DWORD GetID() const { return m_dwID; }
    void SetID(DWORD id)
    {
        m_dwID = id;
        ++s_nIdChanges;
    }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD flags) { m_dwFlags = flags; }
    void SetFlag(DWORD bits) { m_dwFlags |= bits; }
    void ClearFlag(DWORD bits) { m_dwFlags &= ~bits; }
    BOOL IsFlagSet(DWORD bits) const { return (m_dwFlags & bits) != 0; }
    CKel* GetKel() const { return m_pKel; }

    static DWORD GetTime() { return s_timeCur; }

    // The clock the time-stepping pass reads; null restores timeGetTime.
    static void SetClock(ClockFunc fn);
    static DWORD ReadClock();

    // Milliseconds read at the last time-stepping pass, and between the
    // last two such passes.
    static DWORD s_timeCur;
    static DWORD s_timeDelta;
    // Counts every id set on an object after it was made.
    static unsigned s_nIdChanges;

protected:
    DWORD m_dwID;
    DWORD m_dwFlags;
    CKel* m_pKel;

private:
    static ClockFunc s_pfnClock;
};
