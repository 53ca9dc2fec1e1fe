// The engine root: owns the engine's managers and runs the frame pass.
// This holds the object side of the engine (the dynamic-object manager and
// the logic registry); pages, images, sounds and the world join it later.
#pragma once

#include "kel32/KelObj.h"

class CDynamicMgr;
class CLogicMgr;
class CWorldMgr;

class CKel : public CObject
{
public:
    CKel();
    virtual ~CKel();

    virtual BOOL IsValid();
    virtual void Term();
    virtual BOOL InitAsSecondary(CKel* primary);
    virtual void TermSecondary();

    // Creates and starts the dynamic-object manager and the logic registry
    // with the given engine flags; false with the failure code kept.
    BOOL InitObjects(DWORD flags);

    BOOL IsValidFast() const { return m_bValid; }
    BOOL IsSecondary() const { return IsFlagSet(KELFLAG_SECONDARY); }

    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlag(DWORD bits) { m_dwFlags |= bits; }
    void ClearFlag(DWORD bits) { m_dwFlags &= ~bits; }
    BOOL IsFlagSet(DWORD bits) const { return (m_dwFlags & bits) != 0; }

    void SetInitError(DWORD code)
    {
        if (m_dwInitError == 0)
            m_dwInitError = code;
    }
    DWORD GetInitError() const { return m_dwInitError; }

    CDynamicMgr* GetDynamicMgr() const { return m_pDynamicMgr; }
    CLogicMgr* GetLogicMgr() const { return m_pLogicMgr; }
    CWorldMgr* GetWorldMgr() const { return m_pWorldMgr; }

    // One update pass; a non-zero argument first takes a time step.
    void UpdateObjects(int takeTimeStep);
    static DWORD GetDeltaTime() { return CKelObj::s_timeDelta; }

protected:
    CDynamicMgr* m_pDynamicMgr;
    CLogicMgr* m_pLogicMgr;
    CWorldMgr* m_pWorldMgr;
    DWORD m_dwFlags;
    DWORD m_dwInitError;
    BOOL m_bValid;
};
