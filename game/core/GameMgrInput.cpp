// The game manager's input: mouse and keys passed to the current state, the
// developer pause key, and the developer-mode and pause flags.
#include "game/core/GameMgr.h"
#include "game/core/StateMgr.h"

#include "game/core/GameKeys.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{
// The state that had the gesture's first press (compared, never used).
const CVekGameState* s_pFirstDownState = nullptr;
} // namespace

bool g_bDevMode = false;
// Stops frames only while g_bDevMode is set too, as OnUpdate tests both. Key presses still come
// through OnKeyDown, so the same key ends the pause.
bool g_bTotalPause = false;

// Like the other plain handlers here, passes the event to the current state and reports its
// answer; with no state the answer is false.
bool CGameMgr::OnMouseMove(unsigned short wKeys, int x, int y)
{
    CVekGameState* p = CurState();
    return p && p->OnMouseMove(wKeys, x, y);
}

bool CGameMgr::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    CVekGameState* p = CurState();
    // Stored even when there is no state, so that OnLButtonDblClk compares against the latest
    // first press.
    s_pFirstDownState = p;
    CVekGuiMgr::FirstDown();
    return p && p->OnLButtonDown(wKeys, x, y);
}

// The second press of a double click reaches the state as an ordinary press, but only if that
// state also had the first. If the first click closed a dialog, say, the second is swallowed and
// doesn't press something on the screen that came up.
bool CGameMgr::OnLButtonDblClk(unsigned short wKeys, int x, int y)
{
    CVekGameState* p = CurState();
    if (!p || p != s_pFirstDownState)
        return true;
    CVekGuiMgr::BeginSecondDown();
    p->OnLButtonDown(wKeys, x, y);
    CVekGuiMgr::EndSecondDown();
    return true;
}

bool CGameMgr::OnRButtonDown(unsigned short wKeys, int x, int y)
{
    CVekGameState* p = CurState();
    return p && p->OnRButtonDown(wKeys, x, y);
}

bool CGameMgr::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    CVekGameState* p = CurState();
    return p && p->OnLButtonUp(wKeys, x, y);
}

bool CGameMgr::OnRButtonUp(unsigned short wKeys, int x, int y)
{
    CVekGameState* p = CurState();
    return p && p->OnRButtonUp(wKeys, x, y);
}

bool CGameMgr::OnKeyDown(int nChar, long lKeyCode)
{
    CVekGameState* p = CurState();
    if (!p)
        return false;
    // The state comes first: the pause key works only when the state leaves it unhandled.
    if (p->OnKeyDown(nChar, lKeyCode))
        return true;
    if (g_bDevMode && nChar == kCharPause)
    {
        g_bTotalPause = !g_bTotalPause;
        return true;
    }
    return false;
}

bool CGameMgr::OnChar(int nChar, long lData)
{
    CVekGameState* p = CurState();
    return p && p->OnChar(nChar, lData);
}

bool CGameMgr::OnImeChar(unsigned nChar, long lData)
{
    CVekGameState* p = CurState();
    return p && p->OnImeChar(nChar, lData);
}

bool CGameMgr::OnUniChar(unsigned nChar, long lData)
{
    CVekGameState* p = CurState();
    return p && p->OnUniChar(nChar, lData);
}

bool CGameMgr::OnImeComposition(WindowRef window, unsigned nChar, long lData)
{
    CVekGameState* p = CurState();
    return p && p->OnImeComposition(window, nChar, lData);
}

bool CGameMgr::OnImeStartComposition(WindowRef window, unsigned nChar, long lData)
{
    CVekGameState* p = CurState();
    return p && p->OnImeStartComposition(window, nChar, lData);
}

bool CGameMgr::OnImeEndComposition(WindowRef window, unsigned nChar, long lData)
{
    CVekGameState* p = CurState();
    return p && p->OnImeEndComposition(window, nChar, lData);
}
