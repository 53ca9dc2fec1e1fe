/*
 * Opens the game window and turns platform events into the Windows-style handler calls of the
 * game. Init registers two callbacks: GameWndProc translates window, mouse, key and posted system
 * events, and GameAppProc takes activation, commands, hot keys and posted closes. Commands are
 * offered to the application, then the window, then the frame manager, while paint and key events
 * go to the frame manager. Closing runs through OnClose and OnDestroy, which end the event loop
 * but leave the platform window to Term. One window at a time can be initialised, tracked by a
 * static pointer.
 */
#include "lib/VekFrameWork/VekGameWnd.h"

#include "MacUtils/Win32/Win32.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameMgr.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

// The initialised window, or null. Init refuses to run while it is set, and Clear releases it.
CVekGameWnd* CVekGameWnd::s_pVekGameWnd = nullptr;
// Shared by all windows. While set, it replaces PostMessage in PostCommand; null restores the
// normal path.
CVekGameWnd::PostCommandHook CVekGameWnd::s_pfnPostCommand = nullptr;

namespace
{

// The events GameWndProc is registered for. A new case in the translation below also needs its
// kind listed here.
const plat::EventTypeSpec kWndEvents[] = {
    {plat::kClassWindow, plat::kWindowClose},
    {plat::kClassWindow, plat::kWindowDrawContent},
    {plat::kClassWindow, plat::kWindowBoundsChanged},
    {plat::kClassWindow, plat::kWindowZoom},
    {plat::kClassWindow, plat::kWindowInit},
    {plat::kClassWindow, plat::kWindowClosed},
    {plat::kClassMouse, plat::kMouseDown},
    {plat::kClassMouse, plat::kMouseUp},
    {plat::kClassMouse, plat::kMouseMoved},
    {plat::kClassMouse, plat::kMouseDragged},
    {plat::kClassKeyboard, plat::kRawKeyDown},
    {plat::kClassKeyboard, plat::kRawKeyUp},
    {plat::kClassPosted, plat::kPostedSysCommand},
};

// Handled by GameAppProc, which makes no check for an active application, so the event that
// activates it again gets through.
const plat::EventTypeSpec kAppEvents[] = {
    {plat::kClassApplication, plat::kAppActivated},
    {plat::kClassApplication, plat::kAppDeactivated},
    {plat::kClassCommand, plat::kCommandProcess},
    {plat::kClassPosted, plat::kPostedClose},
    {plat::kClassKeyboard, plat::kHotKeyPressed},
};

int64_t IntParam(const plat::Event& e, uint32_t name)
{
    // Starts at 0 because the result of GetInt is not checked.
    int64_t v = 0;
    e.GetInt(name, &v);
    return v;
}

} // namespace

CVekGameWnd::CVekGameWnd()
{
    m_bWindowless = false;
    // Clear does not reset the handler ids, so they must be 0 before RemoveHandlers first tests
    // them.
    m_nWndHandler = m_nAppHandler = 0;
    Clear();
}

CVekGameWnd::~CVekGameWnd()
{
    CVekGameWnd::Term();
}

void CVekGameWnd::SetPostCommandHook(PostCommandHook pfn)
{
    s_pfnPostCommand = pfn;
}

// Fails on a null argument, while another window is initialised, or when the platform cannot open
// the window. Having no display is not a failure. The application must already hold its record,
// since size and style are read from there and not from pCreate.
bool CVekGameWnd::Init(CREATESTRUCT* pCreate, CVekGameApp* pApp, int nShow)
{
    if (!pCreate || !pApp || s_pVekGameWnd)
        return false;
    m_pGameApp = pApp;
    // Fetched once. A manager created after this call is not seen by the window.
    m_pGameMgr = pApp->GetGameMgr();
    s_pVekGameWnd = this;
    m_bClosing = false;
    m_bDeferredClose = false;

    const VekGameAppInit_struct& init = pApp->GetInitRecord();
    plat::GameWindowSettings ws;
    ws.title = pCreate->lpszName ? pCreate->lpszName : "";
    ws.logicalWidth = init.nWidth > 0 ? init.nWidth : 1024;
    ws.logicalHeight = init.nHeight > 0 ? init.nHeight : 768;
    // Full screen is the default: style 0x04 opens full screen, 0x05 in a window.
    ws.fullScreen = !(init.dwStyle & VEKGAMEAPP_WINDOWED);
    ws.hidden = !nShow;
    ws.x = pCreate->x == CW_USEDEFAULT ? plat::kWindowPosDefault : pCreate->x;
    ws.y = pCreate->y == CW_USEDEFAULT ? plat::kWindowPosDefault : pCreate->y;
    int rc = plat::OpenGameWindow(ws);
    if (rc == plat::kWindowOk)
    {
        m_hWnd = const_cast<void*>(plat::GetGameWindow());
        m_bWindowless = false;
    }
    else if (rc == plat::kWindowHeadless || rc == plat::kWindowNoVideo)
    {
        // No display: the window-less target stands in.
        m_hWnd = const_cast<void*>(plat::GetWindowlessTarget());
        // Term reads this to know that there is no platform window to close.
        m_bWindowless = true;
        plat::SetGameWindowTitle(ws.title);
    }
    else
    {
        // Clear is enough, as no handler is installed and no window is open yet. It also frees the
        // static pointer for another attempt.
        Clear();
        return false;
    }
    plat::EventTarget wnd = plat::WindowTarget(m_hWnd);
    m_nWndHandler = plat::InstallEventHandler(
        wnd, kWndEvents, (int)(sizeof(kWndEvents) / sizeof(kWndEvents[0])), GameWndProc, this);
    m_nAppHandler = plat::InstallEventHandler(plat::ApplicationTarget(), kAppEvents,
                                              (int)(sizeof(kAppEvents) / sizeof(kAppEvents[0])),
                                              GameAppProc, this);
    plat::SetUserFocusTarget(wnd);
    if (nShow)
        plat::ShowGameWindow(true);
    return IsValid();
}

void CVekGameWnd::RemoveHandlers()
{
    if (m_nWndHandler)
        plat::RemoveEventHandler(m_nWndHandler);
    if (m_nAppHandler)
        plat::RemoveEventHandler(m_nAppHandler);
    // Zeroed so that a second call, such as Term from the destructor after an explicit Term,
    // removes nothing twice.
    m_nWndHandler = m_nAppHandler = 0;
}

// The handlers go first, so that closing the platform window cannot call back into this object.
// Clear comes last because the steps before it need the handle and m_bWindowless. A repeated call
// does nothing further.
void CVekGameWnd::Term()
{
    RemoveHandlers();
    if (IsValid())
    {
        // The focus is given up only if it is still on this window, so another target that took it
        // keeps it.
        if (plat::GetUserFocusTarget() == plat::WindowTarget(m_hWnd))
            plat::SetUserFocusTarget(nullptr);
        if (!m_bWindowless)
            plat::CloseGameWindow();
    }
    Clear();
}

void CVekGameWnd::Clear()
{
    m_bClosing = false;
    m_bDeferredClose = false;
    m_hWnd = nullptr;
    m_pGameApp = nullptr;
    m_pGameMgr = nullptr;
    m_bWindowless = false;
    // The test matters for a window whose Init was refused: its destructor must not unregister the
    // one in use.
    if (s_pVekGameWnd == this)
        s_pVekGameWnd = nullptr;
}

// ---- Translation -------------------------------------------------------------------

bool CVekGameWnd::GameWndProc(plat::Event& event, void* pUser)
{
    CVekGameWnd* pWnd = static_cast<CVekGameWnd*>(pUser);
    if (!pWnd->IsValid() || !pWnd->m_pGameApp)
        return false;
    // No window input in the background; the close button is no input: it
    // works on a window in the background or still starting.
    bool bClose = event.GetClass() == plat::kClassWindow &&
                  (event.GetKind() == plat::kWindowClose || event.GetKind() == plat::kWindowClosed);
    if (!pWnd->m_pGameApp->IsActive() && !bClose)
        return false;
    // An override that returns true here keeps the event from the translation below.
    if (pWnd->OnMessageMac(event))
        return true;
    switch (event.GetClass())
    {
    case plat::kClassWindow: return pWnd->TranslateWindowEvent(event);
    case plat::kClassMouse: return pWnd->TranslateMouse(event);
    case plat::kClassKeyboard:
    {
        // Only the low 8 bits are kept: a code of 0x141 arrives as 0x41.
        int ch = (int)(IntParam(event, plat::kParamCharCode) & 0xFF);
        if (event.GetKind() == plat::kRawKeyDown)
        {
            // Shift and Control held as the key saw them: queued presses
            // are handled after their modifiers were let go.
            const int64_t mods = IntParam(event, plat::kParamModifiers);
            const bool bShift = plat::IsKeyDown(plat::kKeyShift);
            const bool bControl = plat::IsKeyDown(plat::kKeyControl);
            plat::SetKeyState(plat::kKeyShift, (mods & plat::kModShift) != 0);
            plat::SetKeyState(plat::kKeyControl, (mods & plat::kModControl) != 0);
            bool bDown = pWnd->OnKeyDown(ch, (long)IntParam(event, plat::kParamKeyCode));
            // Put back before OnChar, which therefore sees the live Shift and Control and not
            // those of the press.
            plat::SetKeyState(plat::kKeyShift, bShift);
            plat::SetKeyState(plat::kKeyControl, bControl);
            // Called even when OnKeyDown handled the press, so one press reaches both handlers. It
            // counts as handled if either took it.
            bool bChar = pWnd->OnChar(ch, 0);
            return bDown || bChar;
        }
        if (event.GetKind() == plat::kRawKeyUp)
            return pWnd->OnKeyUp(ch, 0);
        return false;
    }
    case plat::kClassPosted:
    {
        int nCmd = (int)IntParam(event, plat::kParamDirect);
        // Minimizing is the only command with a default action, and a handler prevents it by
        // returning true. The event counts as handled either way.
        if (!pWnd->OnSysCommand(nCmd) && nCmd == SC_MINIMIZE)
            plat::MinimizeGameWindow();
        return true;
    }
    default: return false;
    }
}

bool CVekGameWnd::TranslateWindowEvent(plat::Event& event)
{
    switch (event.GetKind())
    {
    case plat::kWindowClose: return OnClose();
    case plat::kWindowDrawContent: return OnPaint();
    case plat::kWindowBoundsChanged:
    {
        int64_t attr = IntParam(event, plat::kParamAttributes);
        double x = 0, y = 0, w = 0, h = 0;
        event.GetPoint(plat::kParamBoundsOrigin, &x, &y);
        event.GetPoint(plat::kParamBoundsSize, &w, &h);
        // A single event can report both a move and a resize. OnSize is then called only if OnMove
        // declined.
        bool bDone = false;
        if (attr & plat::kBoundsOriginChanged)
            bDone = OnMove((int)x, (int)y);
        if (!bDone && (attr & plat::kBoundsSizeChanged))
            bDone = OnSize(0, (int)w, (int)h);
        return bDone;
    }
    // Passed on as the Windows maximize command. The base OnMessage declines it.
    case plat::kWindowZoom: return OnMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    case plat::kWindowInit: return OnCreate(nullptr);
    case plat::kWindowClosed: return OnDestroy();
    default: return false;
    }
}

bool CVekGameWnd::TranslateMouse(plat::Event& event)
{
    double fx = 0, fy = 0;
    if (!event.GetPoint(plat::kParamMouseLocation, &fx, &fy))
        return false;
    // The cast truncates towards zero, so a y of -0.5 becomes 0 and still counts as content, while
    // -1.0 is rejected.
    int x = (int)fx, y = (int)fy;
    if (y < 0)
        return false; // above the content
    int64_t mods = IntParam(event, plat::kParamModifiers);
    unsigned short wKeys = 0;
    if (mods & plat::kModControl)
        wKeys |= MK_CONTROL;
    if (mods & plat::kModShift)
        wKeys |= MK_SHIFT;
    int64_t button = IntParam(event, plat::kParamMouseButton);
    // Control with button 1 counts as a right click. MK_CONTROL stays set in wKeys, so a handler
    // can tell it from a real right button.
    bool bRight = button == 2 || button == 3 || (button == 1 && (mods & plat::kModControl));
    int64_t clicks = IntParam(event, plat::kParamClickCount);
    // Only a press adds a button bit to wKeys. Moves, drags and releases carry just Control and
    // Shift.
    switch (event.GetKind())
    {
    case plat::kMouseDown:
        if (bRight)
        {
            wKeys |= MK_RBUTTON;
            if (clicks > 1 && OnRButtonDblClick(wKeys, x, y))
                return true;
            return OnRButtonDown(wKeys, x, y);
        }
        wKeys |= MK_LBUTTON;
        // A press with a click count of 2 or more is offered as a double click first. If that is
        // declined, it goes on as an ordinary press, so quick clicking is not lost.
        if (clicks > 1 && OnLButtonDblClick(wKeys, x, y))
            return true;
        return OnLButtonDown(wKeys, x, y);
    case plat::kMouseUp: return bRight ? OnRButtonUp(wKeys, x, y) : OnLButtonUp(wKeys, x, y);
    case plat::kMouseMoved:
    case plat::kMouseDragged:
        // The motion itself is counted by the platform (GetLastMouseDeltas).
        return OnMouseMove(wKeys, x, y);
    default: return false;
    }
}

bool CVekGameWnd::GameAppProc(plat::Event& event, void* pUser)
{
    CVekGameWnd* pWnd = static_cast<CVekGameWnd*>(pUser);
    return pWnd->TranslateAppEvent(event);
}

bool CVekGameWnd::TranslateAppEvent(plat::Event& event)
{
    if (!IsValid())
        return false;
    uint32_t cls = event.GetClass();
    // Once closing has begun, only commands still get through; activation changes, hot keys and
    // further closes are declined.
    if (m_bClosing && cls != plat::kClassCommand)
        return false;
    if (cls == plat::kClassApplication)
    {
        if (event.GetKind() == plat::kAppActivated)
        {
            OnActivateApp(1, GetCurrentThreadId());
            return false;
        }
        // Deactivation is the only other application kind registered in kAppEvents, so it needs no
        // test.
        return OnActivateApp(0, GetCurrentThreadId());
    }
    if (cls == plat::kClassCommand)
    {
        plat::CommandRecord cmd;
        if (!event.GetCommand(plat::kParamDirect, &cmd))
            return false;
        // The parameter travels in the attribute word.
        return DispatchCommand(cmd.commandID, (long)(int32_t)cmd.attributes);
    }
    if (cls == plat::kClassPosted && event.GetKind() == plat::kPostedClose)
        return OnClose();
    // The event's direct parameter is the command itself, and hot keys carry no extra parameter.
    if (cls == plat::kClassKeyboard && event.GetKind() == plat::kHotKeyPressed)
        return DispatchCommand((unsigned long)IntParam(event, plat::kParamDirect), 0);
    return false;
}

// Splits the command into its high and low words: 0x00010064 gives code 1 and id 100. The first of
// application, window and manager to return true ends the search, so an id handled early never
// reaches the later ones.
bool CVekGameWnd::DispatchCommand(unsigned long dwCommand, long lParam)
{
    unsigned short wCode = HIWORD(dwCommand);
    unsigned long dwId = LOWORD(dwCommand);
    if (m_pGameApp && m_pGameApp->OnCommand(wCode, dwId, lParam))
        return true;
    if (OnCommand(wCode, dwId, lParam))
        return true;
    return m_pGameMgr && m_pGameMgr->OnCommand(wCode, dwId, lParam);
}

// ---- Handlers ---------------------------------------------------------------------

bool CVekGameWnd::OnMessageMac(plat::Event&)
{
    return false;
}

bool CVekGameWnd::OnMessage(unsigned long, unsigned long, long)
{
    return false;
}

bool CVekGameWnd::OnCommand(unsigned short, unsigned long, long)
{
    return false;
}

bool CVekGameWnd::OnCreate(CREATESTRUCT*)
{
    return false;
}

// Reading clears the flag, so a close held back during start-up is reported once. The caller has
// to act on it, as nothing here repeats the close.
bool CVekGameWnd::TakeDeferredClose()
{
    bool b = m_bDeferredClose;
    m_bDeferredClose = false;
    return b;
}

bool CVekGameWnd::OnClose()
{
    // Reports a repeated close as handled, so the shut-down below runs once even if it is entered
    // again from OnDestroy.
    if (m_bClosing)
        return true;
    // The frame manager's start-up dispatches events; ending it halfway would
    // leave it to go on over what its shut-down ended.
    if (m_pGameApp && m_pGameApp->IsStarting())
    {
        m_bDeferredClose = true;
        return true;
    }
    m_bClosing = true;
    if (IsValid())
    {
        // The timer is stopped before OnDestroy so that no further tick runs on what is being
        // ended. The id is zeroed because 0 stands for no timer.
        if (g_MainTimerRef)
            plat::RemoveEventLoopTimer(g_MainTimerRef);
        g_MainTimerRef = 0;
        OnDestroy();
    }
    return true;
}

bool CVekGameWnd::OnMove(int, int)
{
    return false;
}

bool CVekGameWnd::OnSize(int, int, int)
{
    return false;
}

// Like the key, character and system command handlers below, this declines when there is no
// manager, which is the case once OnDestroy has run.
bool CVekGameWnd::OnPaint()
{
    return m_pGameMgr && m_pGameMgr->OnPaint();
}

bool CVekGameWnd::OnChar(int nChar, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnChar(nChar, lData);
}

bool CVekGameWnd::OnImeChar(unsigned nChar, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnImeChar(nChar, lData);
}

bool CVekGameWnd::OnImeComposition(WindowRef window, unsigned nChar, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnImeComposition(window, nChar, lData);
}

bool CVekGameWnd::OnImeStartComposition(WindowRef window, unsigned nChar, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnImeStartComposition(window, nChar, lData);
}

bool CVekGameWnd::OnImeEndComposition(WindowRef window, unsigned nChar, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnImeEndComposition(window, nChar, lData);
}

bool CVekGameWnd::OnUniChar(unsigned nChar, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnUniChar(nChar, lData);
}

bool CVekGameWnd::OnKeyDown(int nKey, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnKeyDown(nKey, lData);
}

bool CVekGameWnd::OnKeyUp(int nKey, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnKeyUp(nKey, lData);
}

bool CVekGameWnd::OnSysKeyDown(int nKey, long lData)
{
    return m_pGameMgr && m_pGameMgr->OnSysKeyDown(nKey, lData);
}

bool CVekGameWnd::OnSysCommand(int nCmd)
{
    return m_pGameMgr && m_pGameMgr->OnSysCommand(nCmd);
}

// Records the state that GameWndProc checks before it lets input through. It returns false so that
// the event is not claimed.
bool CVekGameWnd::OnActivateApp(unsigned long bActive, unsigned long)
{
    if (m_pGameApp)
        m_pGameApp->SetActive(bActive != 0);
    return false;
}

// The application is told first, while the window still has its manager pointer. The pointer is
// then dropped, so later paint and key events are declined. An abort message is shown before the
// loop is asked to quit.
bool CVekGameWnd::OnDestroy()
{
    if (m_pGameApp)
        m_pGameApp->OnDestroy();
    m_pGameMgr = nullptr;
    if (m_pGameApp && m_pGameApp->IsAborting())
        m_pGameApp->DisplayAbortMessage();
    plat::QuitApplicationEventLoop();
    return false;
}

// Unlike the keys, the mouse is not forwarded: the manager's handlers of similar name are not
// called from here. A derived window overrides these to receive clicks and motion.
bool CVekGameWnd::OnLButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGameWnd::OnRButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGameWnd::OnLButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGameWnd::OnRButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGameWnd::OnMouseMove(unsigned short, int, int)
{
    return false;
}

bool CVekGameWnd::OnLButtonDblClick(unsigned short, int, int)
{
    return false;
}

bool CVekGameWnd::OnRButtonDblClick(unsigned short, int, int)
{
    return false;
}

// ---- Messages ------------------------------------------------------------------------

bool CVekGameWnd::PostWindowMessage(int nMsg, unsigned long wParam)
{
    return PostMessage(m_hWnd, (UINT)nMsg, wParam, 0) == 0;
}

// A hook takes the command over completely and its result is returned as it is. Without one, a
// PostMessage result of 0 is returned as true.
bool CVekGameWnd::PostCommand(unsigned long dwId, long lParam)
{
    if (s_pfnPostCommand)
        return s_pfnPostCommand(m_hWnd, dwId, lParam);
    return PostMessage(m_hWnd, WM_COMMAND, dwId, lParam) == 0;
}

// Goes straight to SendMessage; the hook set for PostCommand is not consulted.
bool CVekGameWnd::SendCommand(unsigned long dwId, long lParam)
{
    return SendMessage(m_hWnd, WM_COMMAND, dwId, lParam) == 0;
}

// Works for key-down and left-button-down messages only and ignores any other. The flush goes by
// event kind, so WM_LBUTTONDOWN drops queued presses of the other buttons too.
void CVekGameWnd::RemoveMessage(int nMsg, int)
{
    if (nMsg == WM_KEYDOWN)
        plat::FlushEvents(plat::kClassKeyboard, plat::kRawKeyDown);
    else if (nMsg == WM_LBUTTONDOWN)
        plat::FlushEvents(plat::kClassMouse, plat::kMouseDown);
}

void CVekGameWnd::WillSwitchWindowMode(bool bFullScreen)
{
    // The platform window needs no document window or group; going
    // windowed it is centred again.
    if (!bFullScreen)
        plat::CenterGameWindow();
}

// Either pointer may be null. The platform's count is taken even then, so the call can be made
// just for that.
void CVekGameWnd::GetLastMouseDeltas(int* pdx, int* pdy)
{
    long dx = 0, dy = 0;
    plat::TakeCursorDeltas(&dx, &dy);
    if (pdx)
        *pdx = (int)dx;
    if (pdy)
        *pdy = (int)dy;
}
