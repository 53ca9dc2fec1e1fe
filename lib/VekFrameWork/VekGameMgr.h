// The frame manager: frame time, the frames-per-second limit and count, and
// the input and command calls the game window forwards (all declined here).
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CVekGameWnd;
class CVekGameApp;
typedef void* WindowRef;

class CVekGameMgr
{
public:
    CVekGameMgr();
    virtual ~CVekGameMgr();

    virtual bool Init(CVekGameWnd* pWnd, const char* pszCommandLine);
    virtual void Term();
    virtual void Clear();
    virtual bool IsValid();
    // One frame's timing: frame time, limit wait, frame count.
    virtual bool OnUpdate();
    virtual bool OnInactiveUpdate();
    virtual bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam);
    virtual bool OnPaint();
    virtual bool OnMouseMove(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonDblClk(unsigned short wKeys, int x, int y);
    virtual bool OnSysCommand(int nCmd);
    virtual bool OnSysKeyDown(int nKey, long lData);
    virtual bool OnKeyDown(int nKey, long lData);
    virtual bool OnKeyUp(int nKey, long lData);
    virtual bool OnChar(int nChar, long lData);
    virtual bool OnImeChar(unsigned nChar, long lData);
    virtual bool OnUniChar(unsigned nChar, long lData);
    virtual bool OnImeComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnImeStartComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnImeEndComposition(WindowRef window, unsigned nChar, long lData);

    void SetFpsLimit(unsigned nFps);
    void ClearFpsLimit() { SetFpsLimit(0); }
    bool IsFpsLimit() const { return m_dwFpsLimit > 0; }
    // With a limit set: clears it, false. Else sets nFps, true.
    bool ToggleFpsLimit(int nFps);
    void ResetTime();
    void ResetFps(bool bClear);
    // Busy-waits until the tick count has passed now + ms; returns that reading.
    DWORD Snooze(unsigned ms);
    void SetUsingSleep(bool b) { m_bUsingSleep = b; }
    DWORD GetFrameTime() const { return m_dwFrameTime; }
    DWORD GetFps() const { return m_dwFps; }
    CVekGameWnd* GetGameWnd() const { return m_pGameWnd; }
    CVekGameApp* GetGameApp() const { return m_pGameApp; }

protected:
    CVekGameWnd* m_pGameWnd;
    CVekGameApp* m_pGameApp;
    bool m_bUsingSleep;
    DWORD m_dwFps;
    DWORD m_dwFpsLimit;
    DWORD m_dwFrameCount;
    DWORD m_dwSecondStart;
    DWORD m_dwFramePeriod;
    DWORD m_dwLastTime;
    DWORD m_dwFrameTime; // at most 100
    DWORD m_dwLimitMark; // 0: no limited frame yet
};
