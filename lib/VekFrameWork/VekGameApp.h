// The application object: builds the game window and the frame manager from
// the start-up record, runs the event loop with the 25 ms frame timer and
// ends both in Term.
//
// A derived class whose factory operations hand out objects it does not
// allocate calls Term in its own destructor: the base destructor can only
// reach the base factory operations, which delete.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "platform/PlatEvents.h"

class CVekGameWnd;
class CVekGameMgr;

namespace plat
{
class InputScript;
}

// Style bits of the start-up record.
#define VEKGAMEAPP_WINDOWED 0x01
#define VEKGAMEAPP_CENTER 0x04
#define VEKGAMEAPP_NOMENU 0x20
#define VEKGAMEAPP_HIDDEN 0x80

struct VekGameAppInit_struct
{
    DWORD dwSize; // must be sizeof the record
    DWORD dwStyle;
    char** ppArgv; // kept, not used
    char szCommandLine[256];
    char szClassName[128];
    char szTitle[256];
    char szWndClassName[128];
    int nWidth;
    int nHeight;
};

// The record's size, the one Init accepts.
#define VEKGAMEAPPINIT_SIZE ((DWORD)sizeof(VekGameAppInit_struct))

// The frame timer (0 when none).
extern plat::TimerId g_MainTimerRef;

class CVekGameApp
{
public:
    CVekGameApp();
    virtual ~CVekGameApp();

    virtual bool Init(char** ppArgv, const char* pszTitle);
    virtual bool Init(char** ppArgv, const char* pszTitle, const char* pszClassName,
                      char* pszCommandLine, unsigned long dwStyle, int nWidth, int nHeight);
    virtual bool Init(VekGameAppInit_struct* pInit, void** ppWndClass, CREATESTRUCT* pCreate);
    virtual void Term();
    virtual void Clear();
    // The event loop with the frame timer, until the window is destroyed.
    virtual bool Run();
    virtual void Abort(int nCode1, int nCode2);
    // One timer tick.
    virtual void OnUpdate();
    virtual void OnDestroy();
    virtual bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam);
    virtual bool LoadAccelerators(const char* pszName);
    virtual void DisplayAbortMessage();
    virtual CVekGameWnd* OnCreateGameWindow();
    virtual CVekGameMgr* OnCreateGameManager();
    virtual void OnDestroyGameWindow();
    virtual void OnDestroyGameManager();
    virtual void FillWndClass();
    virtual void FillCreateStruct();

    // Hand-driven: like Run, but on the hand-driven clock for up to nTicks
    // ticks with the script's input (plat::RunTicks). Returns the ticks run.
    unsigned RunTicks(unsigned nTicks, const plat::InputScript* pScript,
                      void (*pfnTick)(unsigned nTick, void* pUser) = nullptr,
                      void* pUser = nullptr);

    void SetUpdating(bool b) { m_bUpdating = b; }
    void SetAbortCodes(int nCode1, int nCode2);
    bool IsAborting() const { return m_bAborting; }
    void SetActive(bool b) { m_bActive = b; }
    bool IsActive() const { return m_bActive; }
    bool IsUpdating() const { return m_bUpdating; }
    // While the frame manager's Init runs.
    bool IsStarting() const { return m_bStarting; }
    // Whether the last Init failed because the window could not be made.
    bool WindowFailed() const { return m_bWindowFailed; }
    void GetAbortCodes(int* pCode1, int* pCode2) const;
    CVekGameMgr* GetGameMgr() const { return m_pGameMgr; }
    CVekGameWnd* GetGameWnd() const { return m_pGameWnd; }
    const VekGameAppInit_struct& GetInitRecord() const { return m_Init; }
    const CREATESTRUCT& GetCreateStruct() const { return m_CreateStruct; }

protected:
    bool StartFrameTimer();
    static void StopFrameTimer();

    CVekGameWnd* m_pGameWnd;
    CVekGameMgr* m_pGameMgr;
    HINSTANCE m_hInstance; // always null
    VekGameAppInit_struct m_Init;
    void* m_pWndClass; // opaque, copied from the caller
    CREATESTRUCT m_CreateStruct;
    bool m_bActive;
    bool m_bUpdating;
    bool m_bStarting;
    bool m_bWindowFailed;
    bool m_bAborting;
    int m_nAbortCode1;
    int m_nAbortCode2;
};
