/*
 * Runs a game's life: it creates the window and the manager, ticks the manager from a timer, and
 * tears both down. Init must succeed before Run or RunTicks, which install the timer, enter the
 * platform's loop and remove the timer afterwards. Each tick goes through mainTimerProc to
 * OnUpdate, which passes it to the manager. Abort ends this by stopping updates and posting a
 * close message to the window. The app owns both objects and deletes the manager before the window
 * it was given.
 */
#include "lib/VekFrameWork/VekGameApp.h"

#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekFrameWork/VekGameMgr.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "platform/PlatEnv.h"
#include "platform/window/PlatInputScript.h"
#include "platform/window/PlatWindow.h"

// Zero means no timer is installed. The handle is a global, so all app objects share one timer.
plat::TimerId g_MainTimerRef = 0;

namespace
{

// 25 ms between ticks asks for 1000 / 25 = 40 updates a second.
const uint32_t kFrameIntervalMs = 25;

void mainTimerProc(void* pUser)
{
    static_cast<CVekGameApp*>(pUser)->OnUpdate();
}

// Copies a text into a field, cut to fit.
void CopyField(char* pField, size_t nSize, const char* pszText)
{
    // A null text leaves the field as it was; Init relies on having zeroed the struct first, so
    // the field reads as empty.
    if (!pszText)
        return;
    std::snprintf(pField, nSize, "%s", pszText);
}

} // namespace

// Clear resets only part of the state, so the members it leaves out are set here first.
CVekGameApp::CVekGameApp()
{
    std::memset(&m_Init, 0, sizeof(m_Init));
    std::memset(&m_CreateStruct, 0, sizeof(m_CreateStruct));
    m_pWndClass = nullptr;
    m_bUpdating = false;
    m_bStarting = false;
    m_bWindowFailed = false;
    Clear();
}

CVekGameApp::~CVekGameApp()
{
    // Derived parts are already gone here, so the destroy hooks that run are this class's own, not
    // overrides.
    CVekGameApp::Term();
}

bool CVekGameApp::Init(char** ppArgv, const char* pszTitle)
{
    return Init(ppArgv, pszTitle, pszTitle, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT);
}

bool CVekGameApp::Init(char** ppArgv, const char* pszTitle, const char* pszClassName,
                       char* pszCommandLine, unsigned long dwStyle, int nWidth, int nHeight)
{
    VekGameAppInit_struct init;
    std::memset(&init, 0, sizeof(init));
    init.dwSize = VEKGAMEAPPINIT_SIZE;
    init.ppArgv = ppArgv;
    init.dwStyle = (DWORD)dwStyle;
    init.nWidth = nWidth;
    init.nHeight = nHeight;
    CopyField(init.szTitle, sizeof(init.szTitle), pszTitle);
    CopyField(init.szClassName, sizeof(init.szClassName), pszClassName);
    CopyField(init.szCommandLine, sizeof(init.szCommandLine), pszCommandLine);
    return Init(&init, nullptr, nullptr);
}

bool CVekGameApp::Init(VekGameAppInit_struct* pInit, void** ppWndClass, CREATESTRUCT* pCreate)
{
    // The size must match exactly; a mismatch returns before any member changes.
    if (!pInit || pInit->dwSize != VEKGAMEAPPINIT_SIZE)
        return false;
    m_bUpdating = true;
    m_bAborting = false;
    m_bWindowFailed = false;
    m_nAbortCode1 = m_nAbortCode2 = 0;
    std::memcpy(&m_Init, pInit, sizeof(m_Init));
    // The caller's texts may lack their terminators.
    m_Init.szCommandLine[sizeof(m_Init.szCommandLine) - 1] = 0;
    m_Init.szClassName[sizeof(m_Init.szClassName) - 1] = 0;
    m_Init.szTitle[sizeof(m_Init.szTitle) - 1] = 0;
    m_Init.szWndClassName[sizeof(m_Init.szWndClassName) - 1] = 0;
    // The name is cut to 122 characters so that "Class" (5) and the terminator bring it to 128
    // bytes at most: "Demo" gives "DemoClass".
    if (!m_Init.szWndClassName[0])
        std::snprintf(m_Init.szWndClassName, sizeof(m_Init.szWndClassName), "%.122sClass",
                      m_Init.szClassName);
    if (!m_Init.szTitle[0])
        CopyField(m_Init.szTitle, sizeof(m_Init.szTitle), m_Init.szClassName);
    // Just the pointer is kept, so the caller's object must outlive its use here.
    if (ppWndClass)
        m_pWndClass = *ppWndClass;
    else
        FillWndClass();
    if (pCreate)
        m_CreateStruct = *pCreate;
    else
        FillCreateStruct();
    LoadAccelerators(m_Init.szClassName);
    m_pGameWnd = OnCreateGameWindow();
    if (!m_pGameWnd)
        return false;
    m_pGameMgr = OnCreateGameManager();
    if (!m_pGameMgr)
        return false;
    if (!m_pGameWnd->Init(&m_CreateStruct, this, !(m_Init.dwStyle & VEKGAMEAPP_HIDDEN)))
    {
        // Set on this path alone, so a caller can tell a window that failed to open from other
        // failures of Init.
        m_bWindowFailed = true;
        OnDestroyGameWindow();
        return false;
    }
    // True just while the manager's Init runs, and cleared whether or not it succeeds.
    m_bStarting = true;
    bool bStarted = m_pGameMgr->Init(m_pGameWnd, m_Init.szCommandLine);
    m_bStarting = false;
    if (!bStarted)
    {
        OnDestroyGameManager();
        OnDestroyGameWindow();
        return false;
    }
    // A quit during the start-up closes the window now that it is whole.
    if (m_pGameWnd->TakeDeferredClose())
        m_pGameWnd->OnClose();
    return true;
}

// Can be called repeatedly: the hooks null the pointers they delete, and deleting null does
// nothing.
void CVekGameApp::Term()
{
    OnDestroyGameManager();
    OnDestroyGameWindow();
}

void CVekGameApp::Clear()
{
    // The pointers are dropped, not deleted, so calling this while the objects exist would leak
    // them.
    m_pGameWnd = nullptr;
    m_pGameMgr = nullptr;
    m_hInstance = nullptr;
    m_bActive = false;
    m_bAborting = false;
    m_nAbortCode1 = m_nAbortCode2 = 0;
}

bool CVekGameApp::StartFrameTimer()
{
    if (!m_pGameWnd || !m_pGameWnd->IsValid())
        return false;
    // Removing an earlier timer first keeps a second start from leaving two timers running with
    // one handle.
    StopFrameTimer();
    g_MainTimerRef = plat::InstallEventLoopTimer(0, kFrameIntervalMs, mainTimerProc, this);
    return true;
}

void CVekGameApp::StopFrameTimer()
{
    if (g_MainTimerRef)
        plat::RemoveEventLoopTimer(g_MainTimerRef);
    g_MainTimerRef = 0;
}

bool CVekGameApp::Run()
{
    // A window already closing counts as a finished run, so the loop is not entered and the result
    // is still true.
    if (m_pGameWnd && m_pGameWnd->IsClosing())
        return true;
    if (!StartFrameTimer())
        return false;
    plat::RunApplicationEventLoop();
    StopFrameTimer();
    return true;
}

unsigned CVekGameApp::RunTicks(unsigned nTicks, const plat::InputScript* pScript,
                               void (*pfnTick)(unsigned, void*), void* pUser)
{
    if ((m_pGameWnd && m_pGameWnd->IsClosing()) || !StartFrameTimer())
        return 0;
    unsigned n = plat::RunTicks(nTicks, pScript, pfnTick, pUser);
    StopFrameTimer();
    return n;
}

void CVekGameApp::Abort(int nCode1, int nCode2)
{
    // The first call wins: later ones neither post another close nor replace the codes, until Init
    // or Clear resets the flag.
    if (m_bAborting)
        return;
    m_bAborting = true;
    if (m_pGameWnd && !m_pGameWnd->IsClosing())
        m_pGameWnd->PostWindowMessage(WM_CLOSE, 0);
    m_bUpdating = false;
    SetAbortCodes(nCode1, nCode2);
}

void CVekGameApp::OnUpdate()
{
    // A tick may still arrive after Abort, or after OnDestroy has deleted the manager; both cases
    // end here.
    if (!m_bUpdating || !m_pGameMgr)
        return;
    if (m_bActive)
        m_pGameMgr->OnUpdate();
    else
        m_pGameMgr->OnInactiveUpdate();
}

void CVekGameApp::OnDestroy()
{
    // The window object stays alive here; Term deletes it later.
    OnDestroyGameManager();
}

bool CVekGameApp::OnCommand(unsigned short, unsigned long, long)
{
    return false;
}

bool CVekGameApp::LoadAccelerators(const char* pszName)
{
    // Loads nothing; the result just says whether the name is non-empty, and Init ignores it.
    return pszName && pszName[0];
}

void CVekGameApp::DisplayAbortMessage() {}

CVekGameWnd* CVekGameApp::OnCreateGameWindow()
{
    // The result is released with delete, so a replacement must also come from new.
    return new CVekGameWnd;
}

CVekGameMgr* CVekGameApp::OnCreateGameManager()
{
    return new CVekGameMgr;
}

void CVekGameApp::OnDestroyGameWindow()
{
    delete m_pGameWnd;
    m_pGameWnd = nullptr;
}

void CVekGameApp::OnDestroyGameManager()
{
    delete m_pGameMgr;
    m_pGameMgr = nullptr;
}

void CVekGameApp::FillWndClass() {}

void CVekGameApp::FillCreateStruct()
{
    std::memset(&m_CreateStruct, 0, sizeof(m_CreateStruct));
    bool bWindowed = (m_Init.dwStyle & VEKGAMEAPP_WINDOWED) != 0;
    bool bCenter = (m_Init.dwStyle & VEKGAMEAPP_CENTER) != 0;
    // No menu bar exists here: the key equivalents stand for it. Without a
    // display the screen is the picture.
    int sw = m_Init.nWidth, sh = m_Init.nHeight;
    // A windowed, uncentred game skips the display query, since it uses neither screen measure.
    if ((!bWindowed || bCenter) && (plat::IsHeadless() || !plat::GetDisplaySize(&sw, &sh)))
    {
        // Set again because the failed query may have changed them.
        sw = m_Init.nWidth;
        sh = m_Init.nHeight;
    }
    if (bWindowed)
    {
        m_CreateStruct.cx = m_Init.nWidth;
        m_CreateStruct.cy = m_Init.nHeight;
    }
    else
    {
        m_CreateStruct.cx = sw;
        m_CreateStruct.cy = sh;
    }
    if (!bWindowed)
        m_CreateStruct.x = m_CreateStruct.y = 0;
    else if (bCenter)
    {
        // On a 1024x768 screen a 640x480 window goes to 512 - 320 = 192 and 384 - 240 = 144.
        // Without a display both terms are equal, which gives 0, 0.
        m_CreateStruct.x = sw / 2 - m_Init.nWidth / 2;
        m_CreateStruct.y = sh / 2 - m_Init.nHeight / 2;
    }
    else
        m_CreateStruct.x = m_CreateStruct.y = CW_USEDEFAULT;
    // These point into m_Init, so they stay valid as long as the app does.
    m_CreateStruct.lpszName = m_Init.szTitle;
    m_CreateStruct.lpszClass = m_Init.szWndClassName;
    m_CreateStruct.hInstance = m_hInstance;
}

void CVekGameApp::SetAbortCodes(int nCode1, int nCode2)
{
    m_nAbortCode1 = nCode1;
    m_nAbortCode2 = nCode2;
}

void CVekGameApp::GetAbortCodes(int* pCode1, int* pCode2) const
{
    if (pCode1)
        *pCode1 = m_nAbortCode1;
    if (pCode2)
        *pCode2 = m_nAbortCode2;
}
