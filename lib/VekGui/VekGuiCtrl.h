// The clickable controls of a screen: the base control, the push button, the
// two-state check or radio control and the slider. They draw nothing; they
// report what the player did by posting WM_COMMAND to their window.
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"

typedef void* WindowRef;
class CVekSoundMgr;

// Flag bits of a control.
#define VEKGUI_FOCUS 0x1
#define VEKGUI_OWNED 0x2
#define VEKGUI_DIRTY 0x4
#define VEKGUI_DISABLED 0x8
#define VEKGUI_RADIO 0x10
#define VEKGUI_FLASHHILITE 0x40
#define VEKGUI_HOVERHILITE 0x80
#define VEKGUI_HILITED 0x100
#define VEKGUI_HOVERSOUND 0x200
#define VEKGUI_IGNOREMOUSE 0x400
#define VEKGUI_REMOVE 0x800
#define VEKGUI_FADEIN 0x1000
#define VEKGUI_FADEOUT 0x2000
// Its click gives something away: see CVekGuiMgr::kGuardMs.
#define VEKGUI_GUARDED 0x4000

// Sound kinds of PlayGuiSound.
#define VEKGUI_SOUND_CLICK 0
#define VEKGUI_SOUND_HOVER 1

#define VEKGUI_WM_COMMAND 273

class CVekGuiCtrl
{
public:
    CVekGuiCtrl();
    virtual ~CVekGuiCtrl();

    virtual bool Init(int nID, RECT rc, int nSound, int nFlags);
    virtual void Term();
    virtual void Clear();
    // Mouse handlers take control coordinates; true when handled.
    virtual bool OnMouseMove(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonDblClick(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonDblClick(unsigned short wKeys, int x, int y);
    virtual void ChangeFocus(bool bFocus);
    virtual bool Update();
    virtual bool Draw();
    // Plays nothing: no sound manager is ever supplied. False.
    virtual bool PlayGuiSound(int nKind);
    // While true the control has the pointer's moves and its release
    // wherever the pointer is (a dragged slider's thumb).
    virtual bool HoldsPointer() const { return false; }

    bool IsValid() const { return m_nID != -1; }
    int GetID() const { return m_nID; }
    int GetRectLeft() const { return m_rcRect.left; }
    int GetRectTop() const { return m_rcRect.top; }
    const RECT& GetRect() const { return m_rcRect; }
    int GetCenterX() const { return m_nCenterX; }
    int GetCenterY() const { return m_nCenterY; }
    WindowRef GetWnd() const { return m_hWnd; }
    void SetWnd(WindowRef hWnd) { m_hWnd = hWnd; }
    void SetSoundMgr(CVekSoundMgr* pSoundMgr) { m_pSoundMgr = pSoundMgr; }
    void SetRect(RECT rc, bool bRecenter);
    void SetCenter(int x, int y, bool bMoveRect);
    void ExtendRectToRight(int n) { m_rcRect.right += n; }

    int GetFlags() const { return m_nFlags; }
    void SetFlag(int nBits) { m_nFlags |= nBits; }
    void ClearFlag(int nBits) { m_nFlags &= ~nBits; }
    void ToggleFlag(int nBits) { m_nFlags ^= nBits; }
    bool IsFlagSet(int nBits) const { return (m_nFlags & nBits) != 0; }
    void SetDirty() { SetFlag(VEKGUI_DIRTY); }
    bool IsDirty() const { return IsFlagSet(VEKGUI_DIRTY); }
    void ClearDirty() { ClearFlag(VEKGUI_DIRTY); }
    void SetDisabled();
    void ClearDisabled();
    bool IsDisabled() const { return IsFlagSet(VEKGUI_DISABLED); }
    void SetHilited();
    void ClearHilited();
    bool IsHilited() const { return IsFlagSet(VEKGUI_HILITED); }

    void SetFlashing(DWORD dwTime, DWORD dwRate);
    bool IsFlashing() const { return m_dwFlashTime != 0; }
    bool IsFlashingHilite() const { return IsFlashing() && IsFlagSet(VEKGUI_FLASHHILITE); }
    void ClearFlashing();
    // One flash step; a step counts at most 100 ms.
    void UpdateFlashing();

    // To the control's window through the porting layer; false without one.
    bool PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
    bool SendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Inclusive on all four edges.
    bool IsPointInRect(int x, int y) const;
    // When the control came to its manager (GetTickCount).
    DWORD GetAddedTime() const { return m_dwAddedTime; }
    void SetAddedTime(DWORD dwTime) { m_dwAddedTime = dwTime; }

protected:
    int m_nID;
    int m_nFlags;
    RECT m_rcRect;
    int m_nCenterX;
    int m_nCenterY;
    WindowRef m_hWnd;
    CVekSoundMgr* m_pSoundMgr;
    int m_nSound;
    DWORD m_dwFlashTime;
    DWORD m_dwFlashRate;
    DWORD m_dwFlashToggle;
    DWORD m_dwLastTick;
    DWORD m_dwAddedTime;
};

// Posts its command when released over itself.
class CVekGuiButtonCtrl : public CVekGuiCtrl
{
public:
    CVekGuiButtonCtrl();

    using CVekGuiCtrl::Init;
    virtual bool Init(int nID, RECT rc, int nCommand, int nSound, int nFlags);
    void Clear() override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    void ChangeFocus(bool bFocus) override;

    int GetCommand() const { return m_nCommand; }
    bool IsPressed() const { return m_nPressed != 0; }

protected:
    int m_nCommand;
    int m_nPressed;
};

// Checked or not; shows checked while held. With VEKGUI_RADIO a click on a
// checked control leaves it checked.
class CVekGuiRadioCtrl : public CVekGuiCtrl
{
public:
    CVekGuiRadioCtrl();

    using CVekGuiCtrl::Init;
    virtual bool Init(int nID, RECT rc, int nOffCommand, int nOnCommand, int nSound, int nFlags);
    void Clear() override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    void ChangeFocus(bool bFocus) override;

    // False for a state other than 0 or 1.
    bool SetState(int nState);
    int ToggleState();
    int GetState() const { return m_nState; }
    bool IsPressed() const { return m_bPressed; }
    int GetOffCommand() const { return m_nOffCommand; }
    int GetOnCommand() const { return m_nOnCommand; }

protected:
    int m_nOffCommand;
    int m_nOnCommand;
    int m_nState;
    int m_nPrevState;
    bool m_bPressed;
};

// A thumb on a straight track from (x1, y1), the minimum, to (x2, y2), the
// maximum. Commands of -1 are not posted.
class CVekGuiSliderCtrl : public CVekGuiCtrl
{
public:
    CVekGuiSliderCtrl();

    using CVekGuiCtrl::Init;
    // False when the ends are one point, min >= max or the thumb is empty.
    virtual bool Init(int nID, RECT rc, int nPressCommand, int nChangeCommand, int nReleaseCommand,
                      int x1, int y1, int x2, int y2, int nMin, int nMax, int nValue,
                      int nThumbWidth, int nThumbHeight, WindowRef hLockWnd, int nSound,
                      int nFlags);
    // Works out the rectangle the pointer would be held in; the pointer is
    // not confined on this platform.
    virtual void LockMouseCursor();
    virtual void UnLockMouseCursor();
    void Clear() override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    void ChangeFocus(bool bFocus) override;
    bool HoldsPointer() const override { return m_nDragging != 0; }

    // The value limited to the range; the thumb follows.
    void SetVal(int nValue);
    // The value of a screen point on the track's main axis.
    void SetValFromPos(int x, int y);
    // The first screen point of the track that SetValFromPos reads as
    // nValue, on the thumb's line; false when none does.
    bool FindPosOfVal(int nValue, int* pX, int* pY) const;
    int GetPressCommand() const { return m_nPressCommand; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    int GetVal() const { return m_nVal; }
    int GetThumbX() const { return m_nThumbX; }
    int GetThumbY() const { return m_nThumbY; }
    bool IsDragging() const { return m_nDragging != 0; }
    // The cursor lock's rectangle (global), valid after LockMouseCursor.
    const RECT& GetLockRect() const { return m_rcLock; }

protected:
    void PostCommand(int nCommand);
    // The value of point p of the main axis, and where the thumb stands for it.
    int ValAt(int64_t p, int64_t* pThumb) const;

    int m_nPressCommand;
    int m_nChangeCommand;
    int m_nReleaseCommand;
    int m_nX1;
    int m_nY1;
    int m_nX2;
    int m_nY2;
    int m_nMin;
    int m_nMax;
    int m_nThumbX;
    int m_nThumbY;
    int m_nThumbWidth;
    int m_nThumbHeight;
    int m_nThumbHalfWidth;
    int m_nThumbHalfHeight;
    int m_nDragging;
    int m_nGrabX;
    int m_nGrabY;
    WindowRef m_hLockWnd;
    int m_nVal;
    RECT m_rcLock;
};
