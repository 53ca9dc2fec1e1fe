// The game window: the one platform window showing the picture, and the
// place where platform events become Win32-style handler calls. Its handlers
// sit on the window's target (mouse, keys, window changes, posted system
// commands) and on the application's (activation, commands, the posted
// close). Without a display it stands on the window-less target: valid,
// takes posted and synthetic events, shows nothing.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "platform/PlatEvents.h"

class CVekGameApp;
class CVekGameMgr;
typedef void* WindowRef;

class CVekGameWnd
{
public:
    CVekGameWnd();
    virtual ~CVekGameWnd();

    virtual bool Init(CREATESTRUCT* pCreate, CVekGameApp* pApp, int nShow);
    virtual void Term();
    virtual void Clear();
    // True consumes a window event before translation.
    virtual bool OnMessageMac(plat::Event& event);
    virtual bool OnMessage(unsigned long dwMsg, unsigned long wParam, long lParam);
    virtual bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam);
    virtual bool OnCreate(CREATESTRUCT* pCreate);
    virtual bool OnClose();
    virtual bool OnMove(int x, int y);
    virtual bool OnSize(int nType, int cx, int cy);
    virtual bool OnPaint();
    virtual bool OnChar(int nChar, long lData);
    virtual bool OnImeChar(unsigned nChar, long lData);
    virtual bool OnImeComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnImeStartComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnImeEndComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnUniChar(unsigned nChar, long lData);
    virtual bool OnKeyDown(int nKey, long lData);
    virtual bool OnKeyUp(int nKey, long lData);
    virtual bool OnSysKeyDown(int nKey, long lData);
    virtual bool OnSysCommand(int nCmd);
    virtual bool OnActivateApp(unsigned long bActive, unsigned long dwThreadId);
    virtual bool OnDestroy();
    virtual bool OnLButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnMouseMove(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonDblClick(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonDblClick(unsigned short wKeys, int x, int y);
    // The application's, then this window's, then the frame manager's
    // OnCommand; the high 16 bits of the command are the code.
    virtual bool DispatchCommand(unsigned long dwCommand, long lParam);

    static CVekGameWnd* GetGameWnd() { return s_pVekGameWnd; }
    HWND GetHandle() const { return m_hWnd; }
    bool IsValid() const { return m_hWnd != nullptr; }
    bool IsClosing() const { return m_bClosing; }
    void SetClosingFlag(bool b) { m_bClosing = b; }
    // A close asked while the frame manager was starting waits for its end.
    bool TakeDeferredClose();
    CVekGameApp* GetGameApp() const { return m_pGameApp; }
    CVekGameMgr* GetGameMgr() const { return m_pGameMgr; }
    bool PostWindowMessage(int nMsg, unsigned long wParam);
    // To the game's command queue through the installed hook; without one,
    // a command event on the platform route.
    bool PostCommand(unsigned long dwId, long lParam);
    // Dispatched before the call returns.
    bool SendCommand(unsigned long dwId, long lParam);
    // 256 drops pending key-downs, 513 pending mouse-downs; others nothing.
    void RemoveMessage(int nMsg, int nUnused = 0);
    void WillSwitchWindowMode(bool bFullScreen);
    void GetLastMouseDeltas(int* pdx, int* pdy);

    // The game's command queue: PostCommand hands commands to it.
    typedef bool (*PostCommandHook)(HWND hWnd, unsigned long dwId, long lParam);
    static void SetPostCommandHook(PostCommandHook pfn);

protected:
    static bool GameWndProc(plat::Event& event, void* pUser);
    static bool GameAppProc(plat::Event& event, void* pUser);
    bool TranslateWindowEvent(plat::Event& event);
    bool TranslateMouse(plat::Event& event);
    bool TranslateAppEvent(plat::Event& event);
    void RemoveHandlers();

    HWND m_hWnd; // the platform window, or the window-less target
    CVekGameApp* m_pGameApp;
    CVekGameMgr* m_pGameMgr;
    bool m_bClosing;
    bool m_bDeferredClose;
    bool m_bWindowless;
    plat::HandlerId m_nWndHandler;
    plat::HandlerId m_nAppHandler;

    static CVekGameWnd* s_pVekGameWnd;
    static PostCommandHook s_pfnPostCommand;
};
