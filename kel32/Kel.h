// The engine root: owns the page, object, image, logic, palette, world and
// sound managers with the surface and sound-device managers, and runs the
// frame pass. An overlay engine (InitAsSecondary) borrows everything from
// its primary except its own object lists and world.
#pragma once

#include "kel32/FullDraw.h"
#include "kel32/KelObj.h"

class CPageMgr;
class CDynamicMgr;
class CFixedMgr;
class CImageMgr;
class CLogicMgr;
class CPalMgr;
class CPal;
class CWorldMgr;
class CSoundMgr;
class CAniMgr;
class CDirectDrawMgr;
class CDirectSoundMgr;
class CDirectSoundMgrStreamRez;
class CRezItm;
class CArchiver;
struct KelArchiveHdr_struct;

class CKel : public CObject
{
public:
    // Called after loaded items; its result is handed back.
    typedef int (*LoadProgressFunc)(CKel* engine);
    // Called at each stage of an engine archive.
    typedef int (*AppArchiveFunc)(CKel* engine, void* archiver, int stage, int value, void* ptr);

    CKel();
    virtual ~CKel();

    virtual BOOL IsValid();
    // The twelve start-up steps; false with the first failure code kept.
    virtual BOOL Init(HWND window, int width, int height, int depth, DWORD flags);
    virtual void Term();
    virtual BOOL InitAsSecondary(CKel* primary);
    virtual void TermSecondary();

    BOOL IsValidFast() const { return m_bValid; }
    BOOL IsSecondary() const { return IsFlagSet(KELFLAG_SECONDARY); }
    BOOL IsWindowed() const { return IsFlagSet(KELFLAG_WINDOWED); }
    BOOL IsFullScreen() const { return !IsWindowed(); }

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
    int GetDepth() const { return m_nDepth; }

    CPageMgr* GetPageMgr() const { return m_pPageMgr; }
    CDynamicMgr* GetDynamicMgr() const { return m_pDynamicMgr; }
    CFixedMgr* GetFixedMgr() const { return m_pFixedMgr; }
    CImageMgr* GetImageMgr() const { return m_pImageMgr; }
    CLogicMgr* GetLogicMgr() const { return m_pLogicMgr; }
    CPalMgr* GetPalMgr() const { return m_pPalMgr; }
    CDirectDrawMgr* GetDirectDrawMgr() const { return m_pDirectDrawMgr; }
    CDirectSoundMgr* GetDirectSoundMgr() const;
    CDirectSoundMgrStreamRez* GetDirectSoundMgrStreamRez() const { return m_pDirectSoundMgr; }
    CWorldMgr* GetWorldMgr() const { return m_pWorldMgr; }
    CSoundMgr* GetSoundMgr() const { return m_pSoundMgr; }
    CAniMgr* GetAniMgr() const { return m_pAniMgr; }
    HWND GetWindow() const { return m_hWindow; }
    CPal* GetActivePalette() const;
    const CFullDraw& GetFullDraw() const { return m_FullDraw; }

    // The view page's size and depth (0 without one).
    int GetViewWidth() const;
    int GetViewHeight() const;
    int GetViewDepth() const;

    // The frame pass. A non-zero argument first takes a time step.
    void UpdateObjects(int takeTimeStep);
    void DrawFixedObjects();
    void DrawDynamicObjects();
    BOOL FullSwap();
    void Swap() { FullSwap(); }
    void EraseObjects();
    static DWORD GetDeltaTime() { return CKelObj::s_timeDelta; }
    int DeactivateObjects();

    // Drawing is suspended while the engine starts or switches mode.
    BOOL IsDrawOK() const { return !m_bNoDraw; }
    void SetNoDraw() { m_bNoDraw = TRUE; }
    void ClearNoDraw() { m_bNoDraw = FALSE; }
    void SetNoDraw(int value) { m_bNoDraw = value != 0; }
    BOOL IsNoDraw() const { return m_bNoDraw; }

    BOOL SetWindowed();
    BOOL SetFullScreen();
    BOOL ToggleScreen() { return IsWindowed() ? SetFullScreen() : SetWindowed(); }
    BOOL SetResolution(int width, int height, int depth);

    // Run by the surface manager after lost surfaces came back; null removes.
    void SetRestorationHandler(int (*handler)());
    // Null removes the callback.
    void SetLoadProgressFunc(LoadProgressFunc fn) { m_pfnLoadProgress = fn; }
    // With a callback: the item becomes the current load item and the
    // callback's result is returned; 0 without one.
    int UpdateLoadProgressFunc(CRezItm* item);
    CRezItm* GetLoadItem() const { return m_pLoadItem; }
    void SetAppArchiveFunc(AppArchiveFunc fn) { m_pfnAppArchive = fn; }
    BOOL CallAppArchive(void* archiver, int stage, int value, void* ptr);
    // Object archives: every saved object with its logic and the world,
    // around the application's own data. A failed save leaves the file as it
    // was.
    BOOL Save(AppArchiveFunc callback, const char* path, const char* description, DWORD flags);
    BOOL Save(AppArchiveFunc callback, CArchiver* archiver, const char* description, DWORD flags);
    BOOL Load(AppArchiveFunc callback, const char* path, DWORD flags);
    BOOL Load(AppArchiveFunc callback, CArchiver* archiver, DWORD flags);
    // The header, and extraLength further bytes into extra when both are
    // given; a short file leaves the rest of the header zero.
    static BOOL LoadHeader(const char* path, KelArchiveHdr_struct* header, unsigned char* extra,
                           DWORD extraLength, DWORD flags);

    // Stops and removes every sound and stops the device; an overlay does
    // nothing.
    BOOL ShutdownDirectSound();
    BOOL RestartDirectSound();

protected:
    template <class T>
    static void Delete(T*& mgr)
    {
        T* gone = mgr;
        mgr = nullptr;
        delete gone;
    }

    CPageMgr* m_pPageMgr;
    CDynamicMgr* m_pDynamicMgr;
    CFixedMgr* m_pFixedMgr;
    CImageMgr* m_pImageMgr;
    CLogicMgr* m_pLogicMgr;
    CPalMgr* m_pPalMgr;
    CDirectDrawMgr* m_pDirectDrawMgr;
    CDirectSoundMgrStreamRez* m_pDirectSoundMgr;
    CWorldMgr* m_pWorldMgr;
    CSoundMgr* m_pSoundMgr;
    CAniMgr* m_pAniMgr;
    CFullDraw m_FullDraw;
    HWND m_hWindow;
    DWORD m_dwFlags;
    DWORD m_dwInitError;
    int m_nDepth;
    BOOL m_bNoDraw;
    BOOL m_bValid;
    AppArchiveFunc m_pfnAppArchive;
    LoadProgressFunc m_pfnLoadProgress;
    CRezItm* m_pLoadItem;
};
