/*
 * Implements the state and input handling of the base control, the push button and the two-state
 * control. Mouse handlers change the state, mark the control dirty for redrawing and, on release,
 * post a command to the window set by SetWnd. Update drives the timed flashing. The handlers do
 * not test the coordinates or the disabled flag, so whoever routes the mouse decides which control
 * gets an event.
 */
#include "lib/VekGui/VekGuiCtrl.h"

#include "MacUtils/Win32/Win32.h"

namespace
{
// In milliseconds, the most that one update may take off a flash.
const DWORD kMaxFlashStep = 100;
}

// ---- CVekGuiCtrl -------------------------------------------------------------------

CVekGuiCtrl::CVekGuiCtrl()
{
    // Not the virtual one: a derived part does not exist yet.
    CVekGuiCtrl::Clear();
}

CVekGuiCtrl::~CVekGuiCtrl() {}

// Leaves m_hWnd alone, so a window set earlier stays, but resets the sound manager, which has to
// be set afterwards.
bool CVekGuiCtrl::Init(int nID, RECT rc, int nSound, int nFlags)
{
    m_nID = nID;
    m_nFlags = nFlags;
    m_nSound = nSound;
    m_pSoundMgr = nullptr;
    m_dwLastTick = GetTickCount();
    m_dwFlashTime = 0;
    m_dwFlashRate = 0;
    m_dwFlashToggle = 0;
    SetRect(rc, true);
    // Must follow the assignment of m_nFlags, which would wipe the dirty bit.
    SetDirty();
    return true;
}

void CVekGuiCtrl::Term()
{
    // Virtual, so a derived control resets its own fields too.
    Clear();
}

void CVekGuiCtrl::Clear()
{
    // An ID of -1 is what IsValid reads as not set up.
    m_nID = -1;
    m_nFlags = 0;
    m_rcRect.left = -1;
    m_rcRect.top = 0;
    m_rcRect.right = 0;
    m_rcRect.bottom = 0;
    m_nCenterX = -1;
    m_nCenterY = -1;
    m_hWnd = nullptr;
    m_pSoundMgr = nullptr;
    m_nSound = 0;
    m_dwFlashTime = 0;
    m_dwFlashRate = 0;
    m_dwFlashToggle = 0;
    m_dwLastTick = 0;
    m_dwAddedTime = 0;
}

bool CVekGuiCtrl::OnMouseMove(unsigned short, int, int)
{
    if (!IsFlagSet(VEKGUI_HOVERHILITE))
        return false;
    SetHilited();
    return true;
}

// The base control handles no buttons; false tells the caller that the event is still free.
bool CVekGuiCtrl::OnLButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGuiCtrl::OnRButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGuiCtrl::OnLButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGuiCtrl::OnRButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGuiCtrl::OnLButtonDblClick(unsigned short, int, int)
{
    return false;
}

bool CVekGuiCtrl::OnRButtonDblClick(unsigned short, int, int)
{
    return false;
}

void CVekGuiCtrl::ChangeFocus(bool)
{
    SetDirty();
}

bool CVekGuiCtrl::Update()
{
    UpdateFlashing();
    return true;
}

bool CVekGuiCtrl::Draw()
{
    return true;
}

bool CVekGuiCtrl::PlayGuiSound(int)
{
    return false;
}

void CVekGuiCtrl::SetRect(RECT rc, bool bRecenter)
{
    m_rcRect = rc;
    if (bRecenter)
    {
        // Half the width is added to the left edge and rounds down: edges 10 and 21 give 15.
        // Without bRecenter the old centre stays, even if it lies outside the new rectangle.
        m_nCenterX = rc.left + (rc.right - rc.left) / 2;
        m_nCenterY = rc.top + (rc.bottom - rc.top) / 2;
    }
}

void CVekGuiCtrl::SetCenter(int x, int y, bool bMoveRect)
{
    if (bMoveRect)
    {
        // The rectangle moves by the change in centre, so it keeps its size and any offset from
        // the centre. This has to be worked out before the centre is overwritten.
        int dx = x - m_nCenterX, dy = y - m_nCenterY;
        m_rcRect.left += dx;
        m_rcRect.right += dx;
        m_rcRect.top += dy;
        m_rcRect.bottom += dy;
    }
    m_nCenterX = x;
    m_nCenterY = y;
}

void CVekGuiCtrl::SetDisabled()
{
    SetFlag(VEKGUI_DISABLED);
    SetDirty();
}

void CVekGuiCtrl::ClearDisabled()
{
    ClearFlag(VEKGUI_DISABLED);
    SetDirty();
}

void CVekGuiCtrl::SetHilited()
{
    SetFlag(VEKGUI_HILITED);
    SetDirty();
}

void CVekGuiCtrl::ClearHilited()
{
    ClearFlag(VEKGUI_HILITED);
    SetDirty();
}

// dwTime is the whole duration and dwRate the time between toggles, both in milliseconds. The
// highlight first changes after one dwRate; a dwTime of 0 means no flashing.
void CVekGuiCtrl::SetFlashing(DWORD dwTime, DWORD dwRate)
{
    m_dwFlashTime = dwTime;
    m_dwFlashRate = dwRate;
    m_dwFlashToggle = dwRate;
    m_dwLastTick = GetTickCount();
}

void CVekGuiCtrl::ClearFlashing()
{
    m_dwFlashTime = 0;
    // The flash may end in its lit half, so the bit is cleared here.
    ClearFlag(VEKGUI_FLASHHILITE);
    SetDirty();
}

void CVekGuiCtrl::UpdateFlashing()
{
    if (!IsFlashing())
        return;
    DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps. After a stall of 5 s only 100 ms
    // are used up, so the flash is still seen.
    DWORD dt = now - m_dwLastTick;
    if (dt > kMaxFlashStep)
        dt = kMaxFlashStep;
    m_dwLastTick = now;
    // With time 1000, rate 250 and updates every 50 ms, the highlight toggles at 250, 500 and 750,
    // and the flash ends at 1000.
    if (dt < m_dwFlashTime)
    {
        m_dwFlashTime -= dt;
        if (dt < m_dwFlashToggle)
            m_dwFlashToggle -= dt;
        else
        {
            ToggleFlag(VEKGUI_FLASHHILITE);
            SetDirty();
            // Starts a full interval again; any overshoot is dropped.
            m_dwFlashToggle = m_dwFlashRate;
        }
    }
    else
        ClearFlashing();
}

bool CVekGuiCtrl::PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The null test comes first, so nothing is posted without a window. The :: picks the global
    // function over this member of the same name.
    return m_hWnd && ::PostMessage(m_hWnd, nMsg, wParam, lParam) == 0;
}

bool CVekGuiCtrl::SendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return m_hWnd && ::SendMessage(m_hWnd, nMsg, wParam, lParam) == 0;
}

bool CVekGuiCtrl::IsPointInRect(int x, int y) const
{
    // Because the right and bottom edges count, unlike in Win32's PtInRect, two controls that
    // share an edge both contain its points.
    return x >= m_rcRect.left && x <= m_rcRect.right && y >= m_rcRect.top && y <= m_rcRect.bottom;
}

// ---- CVekGuiButtonCtrl -------------------------------------------------------------

CVekGuiButtonCtrl::CVekGuiButtonCtrl() : m_nCommand(0), m_nPressed(0) {}

bool CVekGuiButtonCtrl::Init(int nID, RECT rc, int nCommand, int nSound, int nFlags)
{
    if (!CVekGuiCtrl::Init(nID, rc, nSound, nFlags))
        return false;
    m_nCommand = nCommand;
    return true;
}

void CVekGuiButtonCtrl::Clear()
{
    // The base part resets only its own fields, so each derived Clear calls it and then adds its
    // own.
    CVekGuiCtrl::Clear();
    m_nCommand = 0;
    m_nPressed = 0;
}

bool CVekGuiButtonCtrl::OnLButtonDown(unsigned short, int, int)
{
    m_nPressed = 1;
    SetDirty();
    return true;
}

bool CVekGuiButtonCtrl::OnLButtonUp(unsigned short, int, int)
{
    PlayGuiSound(VEKGUI_SOUND_CLICK);
    // The cast through UINT keeps a negative command from being sign-extended where WPARAM is
    // wider than int. A command of 0 is posted too, unlike in the radio control.
    PostMessage(VEKGUI_WM_COMMAND, (WPARAM)(UINT)m_nCommand, 0);
    m_nPressed = 0;
    SetDirty();
    return true;
}

void CVekGuiButtonCtrl::ChangeFocus(bool bFocus)
{
    // Losing focus releases the button without posting its command; gaining it shows the button
    // pressed.
    m_nPressed = bFocus ? 1 : 0;
    SetDirty();
}

// ---- CVekGuiRadioCtrl --------------------------------------------------------------

CVekGuiRadioCtrl::CVekGuiRadioCtrl()
    : m_nOffCommand(0), m_nOnCommand(0), m_nState(0), m_nPrevState(0), m_bPressed(false)
{
}

bool CVekGuiRadioCtrl::Init(int nID, RECT rc, int nOffCommand, int nOnCommand, int nSound,
                            int nFlags)
{
    if (!CVekGuiCtrl::Init(nID, rc, nSound, nFlags))
        return false;
    m_nOffCommand = nOffCommand;
    m_nOnCommand = nOnCommand;
    return true;
}

void CVekGuiRadioCtrl::Clear()
{
    CVekGuiCtrl::Clear();
    m_nOffCommand = 0;
    m_nOnCommand = 0;
    m_nState = 0;
    m_nPrevState = 0;
    m_bPressed = false;
}

bool CVekGuiRadioCtrl::OnLButtonDown(unsigned short, int, int)
{
    m_bPressed = true;
    // Saved before the control shows itself checked: the release decides from this value, and a
    // lost focus restores it.
    m_nPrevState = m_nState;
    m_nState = 1;
    SetDirty();
    return true;
}

bool CVekGuiRadioCtrl::OnLButtonUp(unsigned short, int, int)
{
    // Decided by the state before the press, as m_nState is 1 by now. From 0 the control becomes
    // checked and posts its on command; from 1 it becomes unchecked and posts its off command,
    // unless VEKGUI_RADIO keeps it checked with nothing posted. A command of 0 means no sound and
    // no message.
    if (m_nPrevState == 0)
    {
        m_nState = 1;
        if (m_nOnCommand)
        {
            PlayGuiSound(VEKGUI_SOUND_CLICK);
            PostMessage(VEKGUI_WM_COMMAND, (WPARAM)(UINT)m_nOnCommand, 0);
        }
    }
    else if (!IsFlagSet(VEKGUI_RADIO))
    {
        m_nState = 0;
        if (m_nOffCommand)
        {
            PlayGuiSound(VEKGUI_SOUND_CLICK);
            PostMessage(VEKGUI_WM_COMMAND, (WPARAM)(UINT)m_nOffCommand, 0);
        }
    }
    m_bPressed = false;
    SetDirty();
    return true;
}

void CVekGuiRadioCtrl::ChangeFocus(bool bFocus)
{
    // Only losing focus in the middle of a press matters: it cancels the click and posts nothing.
    if (bFocus || !m_bPressed)
        return;
    m_bPressed = false;
    m_nState = m_nPrevState;
    SetDirty();
}

bool CVekGuiRadioCtrl::SetState(int nState)
{
    // An unchanged state succeeds without a redraw. Setting the state from code posts no command,
    // unlike a click.
    if (nState == m_nState)
        return true;
    if (nState != 0 && nState != 1)
        return false;
    m_nState = nState;
    SetDirty();
    return true;
}

int CVekGuiRadioCtrl::ToggleState()
{
    SetState(m_nState ? 0 : 1);
    return m_nState;
}
