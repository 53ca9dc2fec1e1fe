/*
 * Starts, stops and drives the engine's managers. Init ends any earlier run, builds the managers,
 * then starts them one by one and stops at the first failure it cannot do without. The frame calls
 * pass the work and back pages to the object managers and do nothing while those are missing. An
 * overlay holds plain copies of its primary's pointers and owns just its dynamic, fixed and world
 * managers; KELFLAG_SECONDARY tells Term which case applies. Since TermSecondary still calls the
 * borrowed image and animation managers, an overlay must be ended before its primary.
 */
#include "kel32/Kel.h"

#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/LogicMgr.h"
#include "kel32/PageMgr.h"
#include "kel32/Pal.h"
#include "kel32/SoundMgr.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DSndMgr/DSndMgrStream.h"

// The null pointers and zero flags matter: Init and the destructor both call Term, which reads the
// flags and deletes whatever the pointers hold.
CKel::CKel()
    : m_pPageMgr(nullptr), m_pDynamicMgr(nullptr), m_pFixedMgr(nullptr), m_pImageMgr(nullptr),
      m_pLogicMgr(nullptr), m_pPalMgr(nullptr), m_pDirectDrawMgr(nullptr),
      m_pDirectSoundMgr(nullptr), m_pWorldMgr(nullptr), m_pSoundMgr(nullptr), m_pAniMgr(nullptr),
      m_hWindow(nullptr), m_dwFlags(0), m_dwInitError(0), m_nDepth(0), m_bNoDraw(FALSE),
      m_bValid(FALSE), m_pfnAppArchive(nullptr), m_pfnLoadProgress(nullptr), m_pLoadItem(nullptr)
{
    // These are static members shared by all engines, so constructing an overlay sets them to 0 as
    // well.
    CKelObj::s_timeCur = 0;
    CKelObj::s_timeDelta = 0;
}

CKel::~CKel()
{
    Term();
}

BOOL CKel::IsValid()
{
    // The pointer tests come first, so the page manager is called only when it exists. The sound
    // device is not tested: an engine running without one is still valid.
    return m_pPageMgr && m_pDynamicMgr && m_pFixedMgr && m_pImageMgr && m_pLogicMgr &&
           m_pPageMgr->IsValid() && m_pWorldMgr;
}

CDirectSoundMgr* CKel::GetDirectSoundMgr() const
{
    return m_pDirectSoundMgr;
}

CPal* CKel::GetActivePalette() const
{
    return m_pPalMgr ? m_pPalMgr->GetActivePalette() : nullptr;
}

int CKel::GetViewWidth() const
{
    CViewPage* view = m_pPageMgr ? m_pPageMgr->GetViewPage() : nullptr;
    return view ? view->GetWidth() : 0;
}

int CKel::GetViewHeight() const
{
    CViewPage* view = m_pPageMgr ? m_pPageMgr->GetViewPage() : nullptr;
    return view ? view->GetHeight() : 0;
}

int CKel::GetViewDepth() const
{
    CViewPage* view = m_pPageMgr ? m_pPageMgr->GetViewPage() : nullptr;
    return view ? view->GetDepth() : 0;
}

BOOL CKel::Init(HWND window, int width, int height, int depth, DWORD flags)
{
    // A null window is refused before Term, so a running engine stays as it was.
    if (!window)
        return FALSE;
    // Must precede the assignments below: for a former overlay it ends in TermSecondary, which
    // clears the flags, window drawing data and pointers.
    Term();
    m_nDepth = depth;
    m_hWindow = window;
    m_dwFlags = flags;
    // Stays TRUE until all steps are done. A failed Init returns with drawing still suspended,
    // m_bValid FALSE and the managers kept until the next Term.
    m_bNoDraw = TRUE;
    m_FullDraw.Init(window, width, height);

    // All managers exist before the first one is started, so one that asks the engine for another
    // during its Init gets a pointer, though perhaps to one not started yet.
    m_pPageMgr = new CPageMgr(this, 0, 0);
    m_pDynamicMgr = new CDynamicMgr(this, 0, 0);
    m_pFixedMgr = new CFixedMgr(this, 0, 0);
    m_pImageMgr = new CImageMgr(this, 0, 0);
    m_pLogicMgr = new CLogicMgr(this, 0, 0);
    m_pPalMgr = new CPalMgr(this, 0, 0);
    m_pWorldMgr = new CWorldMgr(this, 0, 0);
    m_pSoundMgr = new CSoundMgr(this, 0, 0);
    m_pAniMgr = new CAniMgr(this, 0, 0);
    m_pDirectDrawMgr = new CDirectDrawMgr();
    m_pDirectSoundMgr = new CDirectSoundMgrStreamRez();

    m_pDirectDrawMgr->SetKeepVidMemCopyInSysMem(IsFlagSet(KELFLAG_SYSMEMCOPY) ? 1 : 0);

    // The comma expression records the code, then returns FALSE. SetInitError ignores a code when
    // one is already kept. An overlay uses the same codes for the same managers.
    if (!m_pDynamicMgr->Init())
        return SetInitError(1001), FALSE;
    if (!m_pFixedMgr->Init())
        return SetInitError(1002), FALSE;
    if (!m_pImageMgr->Init())
        return SetInitError(1003), FALSE;
    m_pImageMgr->AddUser(this);
    if (!m_pLogicMgr->Init())
        return SetInitError(1004), FALSE;
    if (!m_pPalMgr->Init())
        return SetInitError(1005), FALSE;
    if (!m_pAniMgr->Init())
        return SetInitError(1006), FALSE;
    m_pAniMgr->AddUser(this);
    if (!m_pWorldMgr->Init(width, height))
        return SetInitError(1007), FALSE;
    if (IsFlagSet(KELFLAG_TOPDOWN))
        m_pWorldMgr->SetFlag(WORLDFLAG_TOPDOWN);

    if (!m_pPageMgr->Init(width, height, IsWindowed() ? 0 : depth, m_dwFlags))
        return SetInitError(1008), FALSE;

    unsigned long level = IsFlagSet(KELFLAG_DSPRIORITY) ? 2 : 1;
    if (!m_pDirectSoundMgr->Init((OpaqueWindowPtr*)window, level, 0))
    {
        // A device that will not start is dropped and the engine goes on with a null pointer,
        // unless KELFLAG_NEEDSOUND makes this fatal.
        Delete(m_pDirectSoundMgr);
        if (IsFlagSet(KELFLAG_NEEDSOUND))
            return SetInitError(1009), FALSE;
    }
    // Tested after the device was started. With both KELFLAG_NEEDSOUND and KELFLAG_NOSOUND set, a
    // failing device ends Init with 1009, while a working one is deleted and the engine runs
    // silent.
    if (m_pDirectSoundMgr && IsFlagSet(KELFLAG_NOSOUND))
        Delete(m_pDirectSoundMgr);
    if (!m_pSoundMgr->Init(1))
        return SetInitError(1010), FALSE;

    m_bNoDraw = FALSE;
    m_bValid = TRUE;
    return TRUE;
}

void CKel::Term()
{
    // An overlay must leave here, because the deletes below would destroy managers its primary
    // still uses.
    if (IsSecondary())
    {
        TermSecondary();
        return;
    }
    m_bValid = FALSE;
    CDirectDrawMgr::RegisterRestoreSurfacesHandler(nullptr);
    // The objects end first: their last notifications may play sounds, look
    // up images or draw. The planes' parked objects go before the active ones.
    if (m_pWorldMgr)
        m_pWorldMgr->Unload();
    // Delete clears the member before it runs the destructor, so code called back meanwhile finds
    // null instead of a half-destroyed manager; a CImageSet destroyed while the image manager goes
    // skips its forget call this way. On null it does nothing, so Term can be called again.
    Delete(m_pDynamicMgr);
    Delete(m_pFixedMgr);
    Delete(m_pWorldMgr);
    Delete(m_pSoundMgr);
    Delete(m_pDirectSoundMgr);
    Delete(m_pPageMgr);
    Delete(m_pImageMgr);
    Delete(m_pLogicMgr);
    Delete(m_pPalMgr);
    Delete(m_pAniMgr);
    Delete(m_pDirectDrawMgr);
    m_FullDraw.Term();
    m_pfnAppArchive = nullptr;
    m_pfnLoadProgress = nullptr;
    m_pLoadItem = nullptr;
}

BOOL CKel::InitAsSecondary(CKel* primary)
{
    // The primary must be running already, as its pointers are copied here once and not followed
    // later.
    if (!primary || primary == this || !primary->IsValid())
        return FALSE;
    Term();
    // Marked an overlay before it holds the primary's managers, so that its
    // Term never deletes them.
    m_dwFlags = primary->m_dwFlags | KELFLAG_SECONDARY;
    m_pPageMgr = primary->m_pPageMgr;
    m_pImageMgr = primary->m_pImageMgr;
    m_pLogicMgr = primary->m_pLogicMgr;
    m_pPalMgr = primary->m_pPalMgr;
    m_pDirectDrawMgr = primary->m_pDirectDrawMgr;
    m_pDirectSoundMgr = primary->m_pDirectSoundMgr;
    m_pSoundMgr = primary->m_pSoundMgr;
    m_pAniMgr = primary->m_pAniMgr;
    m_FullDraw.Copy(primary->m_FullDraw);
    m_hWindow = primary->m_hWindow;
    m_nDepth = primary->m_nDepth;
    // Registered with the shared managers here and taken off again in TermSecondary.
    if (m_pImageMgr)
        m_pImageMgr->AddUser(this);
    if (m_pAniMgr)
        m_pAniMgr->AddUser(this);

    // From here on the managers belong to the overlay. If one fails to start, KELFLAG_SECONDARY is
    // already set, so a later Term deletes these and leaves the borrowed ones alone.
    m_pDynamicMgr = new CDynamicMgr(this, 0, 0);
    if (!m_pDynamicMgr->Init())
        return SetInitError(1001), FALSE;
    m_pFixedMgr = new CFixedMgr(this, 0, 0);
    if (!m_pFixedMgr->Init())
        return SetInitError(1002), FALSE;
    m_pWorldMgr = new CWorldMgr(this, 0, 0);
    // The size comes from the primary's view page, so the page manager must have been copied
    // before this.
    if (!m_pWorldMgr->Init(GetViewWidth(), GetViewHeight()))
        return SetInitError(1007), FALSE;
    if (IsFlagSet(KELFLAG_TOPDOWN))
        m_pWorldMgr->SetFlag(WORLDFLAG_TOPDOWN);
    m_bValid = TRUE;
    return TRUE;
}

void CKel::TermSecondary()
{
    Delete(m_pWorldMgr);
    Delete(m_pDynamicMgr);
    Delete(m_pFixedMgr);
    // Done while the borrowed pointers are still set, so the primary's managers do not keep a
    // pointer to this overlay.
    if (m_pImageMgr)
        m_pImageMgr->RemoveUser(this);
    if (m_pAniMgr)
        m_pAniMgr->RemoveUser(this);
    // Cleared, not deleted, as the primary owns them. They must be null once m_dwFlags is 0:
    // without KELFLAG_SECONDARY the next Term takes the deleting path.
    m_pPageMgr = nullptr;
    m_pImageMgr = nullptr;
    m_pLogicMgr = nullptr;
    m_pPalMgr = nullptr;
    m_pDirectDrawMgr = nullptr;
    m_pDirectSoundMgr = nullptr;
    m_pSoundMgr = nullptr;
    m_pAniMgr = nullptr;
    m_dwFlags = 0;
    m_dwInitError = 0;
    m_pfnAppArchive = nullptr;
    m_pfnLoadProgress = nullptr;
    m_pLoadItem = nullptr;
    m_FullDraw.Clear();
    m_bValid = FALSE;
}

void CKel::UpdateObjects(int takeTimeStep)
{
    if (m_pDynamicMgr)
        m_pDynamicMgr->Update(takeTimeStep);
}

void CKel::DrawFixedObjects()
{
    if (m_pFixedMgr && m_pPageMgr)
        m_pFixedMgr->Draw(m_pPageMgr->GetWorkPage(), m_pPageMgr->GetBackPage());
}

void CKel::DrawDynamicObjects()
{
    // Dynamic objects are drawn with the work page alone, whereas EraseObjects is given the back
    // page too.
    if (m_pDynamicMgr && m_pPageMgr)
        m_pDynamicMgr->Draw(m_pPageMgr->GetWorkPage());
}

BOOL CKel::FullSwap()
{
    return m_pPageMgr ? m_pPageMgr->FullSwap() : FALSE;
}

void CKel::EraseObjects()
{
    if (m_pDynamicMgr && m_pPageMgr)
        m_pDynamicMgr->Erase(m_pPageMgr->GetWorkPage(), m_pPageMgr->GetBackPage());
}

int CKel::DeactivateObjects()
{
    return m_pWorldMgr ? m_pWorldMgr->DeactivateObjects() : 0;
}

BOOL CKel::SetWindowed()
{
    if (IsSecondary())
        return FALSE;
    if (IsWindowed())
        return TRUE;
    // The earlier state is kept and put back at the end, so a caller that had suspended drawing
    // finds it still suspended after the switch.
    BOOL wasSuspended = m_bNoDraw;
    m_bNoDraw = TRUE;
    SetFlag(KELFLAG_WINDOWED);
    BOOL ok = m_pPageMgr && m_pPageMgr->SetWindowed();
    if (ok)
    {
        m_FullDraw.SetWindowed();
        m_pPageMgr->DisplayClearPage(0);
    }
    m_bNoDraw = wasSuspended;
    return ok;
}

BOOL CKel::SetFullScreen()
{
    if (IsSecondary())
        return FALSE;
    if (IsFullScreen())
        return TRUE;
    BOOL wasSuspended = m_bNoDraw;
    m_bNoDraw = TRUE;
    m_FullDraw.UpdateWindowPosition();
    ClearFlag(KELFLAG_WINDOWED);
    BOOL ok = FALSE;
    CViewPage* view = m_pPageMgr ? m_pPageMgr->GetViewPage() : nullptr;
    if (view && m_pDirectDrawMgr)
    {
        // Copied out before EndDisplay, so that the restart does not rely on the view page
        // afterwards. The depth is the one given to Init, which a windowed start did not pass to
        // the page manager.
        int width = view->GetWidth(), height = view->GetHeight();
        m_pPageMgr->EndDisplay();
        ok = m_pPageMgr->Init(width, height, m_nDepth, 0);
    }
    if (ok)
        m_FullDraw.SetFullScreen();
    m_bNoDraw = wasSuspended;
    return ok;
}

BOOL CKel::SetResolution(int width, int height, int depth)
{
    if (IsSecondary() || !m_pPageMgr)
        return FALSE;
    if (width == GetViewWidth() && height == GetViewHeight())
        return TRUE;
    BOOL ok = m_pPageMgr->SetResolution(width, height, depth);
    // The world call stands left of && so that it runs even when the page manager failed; either
    // failure makes the result FALSE.
    if (m_pWorldMgr)
        ok = m_pWorldMgr->SetResolution(width, height) && ok;
    return ok;
}

void CKel::SetRestorationHandler(int (*handler)())
{
    CDirectDrawMgr::RegisterRestoreSurfacesHandler(handler);
}

int CKel::UpdateLoadProgressFunc(CRezItm* item)
{
    if (!m_pfnLoadProgress)
        return 0;
    // Stored before the call, because the callback receives just the engine and gets the item
    // through GetLoadItem. Without a callback the previous item stays.
    m_pLoadItem = item;
    return m_pfnLoadProgress(this);
}

BOOL CKel::CallAppArchive(void* archiver, int stage, int value, void* ptr)
{
    if (!archiver || !m_pfnAppArchive)
        return FALSE;
    return m_pfnAppArchive(this, archiver, stage, value, ptr);
}

BOOL CKel::ShutdownDirectSound()
{
    if (IsSecondary())
        return TRUE;
    if (!m_pDirectSoundMgr)
        return FALSE;
    // Sounds are stopped and removed while the device still runs. The device manager is ended but
    // not deleted, which lets RestartDirectSound start it again.
    if (m_pSoundMgr)
    {
        m_pSoundMgr->StopAll();
        m_pSoundMgr->RemoveAllSounds();
    }
    m_pDirectSoundMgr->Term();
    return TRUE;
}

BOOL CKel::RestartDirectSound()
{
    if (IsSecondary())
        return FALSE;
    // An engine without a sound device counts as success, as does one whose device is already
    // running.
    if (!m_pDirectSoundMgr || m_pDirectSoundMgr->IsInitialized())
        return TRUE;
    return m_pDirectSoundMgr->Init((OpaqueWindowPtr*)m_hWindow, 1, 0);
}
