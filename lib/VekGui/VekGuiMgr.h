// The controls of one screen: up to 64 in the order of adding. The manager
// routes the screen's mouse events to the control under the pointer in the
// control's own coordinates, keeps the focus and the hovered control, and
// updates, draws and removes its controls.
#pragma once

#include "lib/VekGui/VekGuiCtrl.h"

#define VEKGUI_MAX_CONTROLS 64
// Controls flagged for removal that one Update takes out.
#define VEKGUI_MAX_REMOVALS 31

class CVekGuiMgr;

// Told of every manager's update (none by default).
class CVekGuiListener
{
public:
    virtual ~CVekGuiListener() {}
    virtual void OnGuiUpdate(const CVekGuiMgr& mgr) = 0;
};

class CVekGuiMgr
{
public:
    CVekGuiMgr();
    ~CVekGuiMgr();

    bool Init(WindowRef hWnd, CVekSoundMgr* pSoundMgr);
    // Deletes the owned controls, then Clear.
    void Term();
    void Clear();

    // Refused for null, invalid or already held controls and when 64 are held.
    bool AddControl(CVekGuiCtrl* pCtrl, bool bOwned);
    bool RemoveControl(CVekGuiCtrl* pCtrl);
    bool RemoveControl(int nID);
    CVekGuiCtrl* GetControlFromID(int nID) const;
    CVekGuiCtrl* GetControlFromPoint(int x, int y) const;
    bool EnableControl(int nID);
    bool DisableControl(int nID);

    void SetFocus(CVekGuiCtrl* pCtrl);
    void ClearFocus() { SetFocus(nullptr); }
    CVekGuiCtrl* GetFocus() const { return m_pFocus; }
    void SetHoverControl(CVekGuiCtrl* pCtrl) { m_pHover = pCtrl; }
    CVekGuiCtrl* GetHoverControl() const { return m_pHover; }
    void SetMouseControl(CVekGuiCtrl* pCtrl) { m_pMouse = pCtrl; }
    CVekGuiCtrl* GetMouseControl() const { return m_pMouse; }
    // The control the last button press landed on, disabled or not; null when
    // it landed on none or that control has left the manager. A control that
    // appears under the mouse after the press was never pressed.
    CVekGuiCtrl* GetPressedControl() const { return m_pPressed; }
    // The last press landed on a control that was disabled then: it clicked
    // nothing, whatever the control under the mouse has become since.
    bool WasPressOnDisabled() const { return m_bPressOnDisabled; }

    // The left presses of one gesture. FirstDown starts a press (no manager
    // has it yet); between BeginSecondDown and EndSecondDown a press is a
    // double click's second: it reaches a control only in the manager that
    // had the first and only the control that was under the pointer then
    // (or none, as the first); elsewhere it is taken and does nothing.
    static void FirstDown();
    static void BeginSecondDown() { s_bSecondDown = true; }
    static void EndSecondDown() { s_bSecondDown = false; }
    // A control that came under a resting pointer takes no press until the
    // pointer has moved or this long has passed since it came. Every control
    // of a screen comes again when the screen changes (NoteScreenChange).
    static const DWORD kRestingMs = 400;
    // Whether a press at x, y now would find pCtrl too new for it.
    static bool IsTooNewForPress(const CVekGuiCtrl* pCtrl, int x, int y);
    // A screen has just been set, pushed, popped or faded in.
    static void NoteScreenChange();
    // A guarded control, while enabled, takes no press until this long
    // after its coming and after the last press of its manager on a
    // disabled control: the press was meant for what stood there before, or
    // follows a refusal.
    static const DWORD kGuardMs = 1000;
    bool IsGuardedNow(const CVekGuiCtrl* pCtrl) const;

    // One iteration at a time in the order of adding.
    CVekGuiCtrl* GetFirstControl();
    CVekGuiCtrl* GetNextControl();
    int GetNumControls() const { return m_nNumControls; }
    CVekGuiCtrl* GetControlAt(int i) const
    {
        return i >= 0 && i < m_nNumControls ? m_apControls[i] : nullptr;
    }
    static void SetListener(CVekGuiListener* pListener) { s_pListener = pListener; }
    static CVekGuiListener* GetListener() { return s_pListener; }

    // Every control's Update, then up to 31 flagged removals, then the focus
    // release. The number of controls that answered true.
    int Update();
    // The dirty controls (all with bAll); the number of Draw calls that
    // answered true.
    int Draw(bool bAll);

    // Screen coordinates.
    bool OnMouseMove(unsigned short wKeys, int x, int y);
    bool OnLButtonDown(unsigned short wKeys, int x, int y);
    bool OnRButtonDown(unsigned short wKeys, int x, int y);
    bool OnLButtonUp(unsigned short wKeys, int x, int y);
    bool OnRButtonUp(unsigned short wKeys, int x, int y);
    bool OnLButtonDblClick(unsigned short wKeys, int x, int y);
    bool OnRButtonDblClick(unsigned short wKeys, int x, int y);

    void SaveControlInfo();
    void RestoreControlInfo();

    static int GetVkLeftButton() { return s_vkLeftButton; }

    static int s_vkLeftButton;
    static int s_vkRightButton;

private:
    typedef bool (CVekGuiCtrl::*MouseHandler)(unsigned short, int, int);
    bool OnButtonDown(MouseHandler pfn, bool bLeft, unsigned short wKeys, int x, int y);
    bool OnButtonUp(MouseHandler pfn, bool bHoverStep, unsigned short wKeys, int x, int y);
    int IndexOf(const CVekGuiCtrl* pCtrl) const;
    static bool IsDeaf(const CVekGuiCtrl* pCtrl);

    WindowRef m_hWnd;
    int m_nNumControls;
    CVekGuiCtrl* m_apControls[VEKGUI_MAX_CONTROLS];
    CVekGuiCtrl* m_pFocus;
    CVekGuiCtrl* m_pHover;
    CVekGuiCtrl* m_pMouse;
    CVekGuiCtrl* m_pPressed;
    bool m_bPressOnDisabled;
    // When the last press on a disabled control was (valid while set).
    bool m_bRefused;
    DWORD m_dwRefused;
    int m_nIterIndex;
    CVekSoundMgr* m_pSoundMgr;
    int m_nSavedFocusID;
    int m_nSavedHoverID;
    int m_nSavedMouseID;
    int m_nSavedPressedID;
    // The controls' times of coming, by ID, kept over a save and restore.
    int m_nSavedTimes;
    int m_anSavedTimeIDs[VEKGUI_MAX_CONTROLS];
    DWORD m_adwSavedTimes[VEKGUI_MAX_CONTROLS];

    // Frames without a held button since the focus control's release; one
    // counter for every manager.
    static int s_nFocusFrames;
    static CVekGuiListener* s_pListener;
    // The pointer as the managers last saw it, and when it last moved.
    static void NotePointer(int x, int y);
    static int s_xPointer;
    static int s_yPointer;
    static DWORD s_dwPointerMoved;
    static DWORD s_dwScreenChanged;
    // When pCtrl came: its adding or the last screen change, the later.
    static DWORD CameTime(const CVekGuiCtrl* pCtrl);
    // The manager that had the gesture's first press (compared, never used).
    static const CVekGuiMgr* s_pFirstDownMgr;
    static bool s_bSecondDown;
};
