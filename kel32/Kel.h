// The engine root: owns the engine's managers and runs the frame pass.
// This holds the object side of the engine (the dynamic-object manager and
// the logic registry) and the image and world managers; pages and sounds
// join it later.
#pragma once

#include "kel32/KelObj.h"

class CDynamicMgr;
class CLogicMgr;
class CImageMgr;
class CWorldMgr;
class CDirectDrawMgr;
class CRezItm;

class CKel : public CObject
{
public:
    // Called after loaded items; its result is handed back.
    typedef int (*LoadProgressFunc)(CKel* engine);

    CKel();
    virtual ~CKel();

    virtual BOOL IsValid();
    virtual void Term();
    virtual BOOL InitAsSecondary(CKel* primary);
    virtual void TermSecondary();

    // Creates and starts the dynamic-object manager and the logic registry
    // with the given engine flags; false with the failure code kept.
    BOOL InitObjects(DWORD flags);
    // Stand-in for the engine's own start until it makes its pages: the
    // image manager over a surface manager the caller keeps, and the world
    // manager, for a view page of width x height at the given depth.
    BOOL InitImages(CDirectDrawMgr* ddMgr, int width, int height, int depth);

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
    CImageMgr* GetImageMgr() const { return m_pImageMgr; }
    CWorldMgr* GetWorldMgr() const { return m_pWorldMgr; }
    CDirectDrawMgr* GetDirectDrawMgr() const { return m_pDirectDrawMgr; }

    // The view page's size and depth (stand-in values given to InitImages
    // until the page manager keeps the view page).
    int GetViewWidth() const { return m_nViewWidth; }
    int GetViewHeight() const { return m_nViewHeight; }
    int GetViewDepth() const { return m_nViewDepth; }

    // One update pass; a non-zero argument first takes a time step.
    void UpdateObjects(int takeTimeStep);
    static DWORD GetDeltaTime() { return CKelObj::s_timeDelta; }

    // Null removes the callback.
    void SetLoadProgressFunc(LoadProgressFunc fn) { m_pfnLoadProgress = fn; }
    // With a callback: the item becomes the current load item and the
    // callback's result is returned; 0 without one.
    int UpdateLoadProgressFunc(CRezItm* item);
    CRezItm* GetLoadItem() const { return m_pLoadItem; }

protected:
    CDynamicMgr* m_pDynamicMgr;
    CLogicMgr* m_pLogicMgr;
    CImageMgr* m_pImageMgr;
    CWorldMgr* m_pWorldMgr;
    CDirectDrawMgr* m_pDirectDrawMgr;
    int m_nViewWidth;
    int m_nViewHeight;
    int m_nViewDepth;
    DWORD m_dwFlags;
    DWORD m_dwInitError;
    BOOL m_bValid;
    LoadProgressFunc m_pfnLoadProgress;
    CRezItm* m_pLoadItem;
};
