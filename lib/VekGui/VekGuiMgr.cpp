/*
 * Keeps a screen's controls in a packed array and routes mouse events to them in coordinates
 * relative to their rectangles. A press looks for the first control under the pointer, gives it
 * the focus and calls its handler; the release goes back to that focus, or cancels it if the
 * pointer has left. Update and Draw walk the same array, Update also removing controls that ask to
 * go. Pointer position, double-click state and screen changes are static, shared by the managers,
 * and help to hold off presses on controls that have only just appeared.
 */
#include "lib/VekGui/VekGuiMgr.h"

#include "MacUtils/Win32/Win32.h"
#include "platform/window/PlatInput.h"

int CVekGuiMgr::s_vkLeftButton = 1;
int CVekGuiMgr::s_vkRightButton = 2;
int CVekGuiMgr::s_nFocusFrames = 0;
int CVekGuiMgr::s_xPointer = -1;
int CVekGuiMgr::s_yPointer = -1;
DWORD CVekGuiMgr::s_dwPointerMoved = 0;
DWORD CVekGuiMgr::s_dwScreenChanged = 0;
const CVekGuiMgr* CVekGuiMgr::s_pFirstDownMgr = nullptr;
bool CVekGuiMgr::s_bSecondDown = false;

namespace
{
// The focus goes on the frame after this many frames without a held button.
const int kFocusFrames = 3;

// Controls that just left, so that one made again in the same place with
// the same ID (a screen rebuilding its controls) keeps its time of coming.
struct GoneCtrl
{
    int nID;
    RECT rc;
    DWORD dwAdded;
    DWORD dwGone;
};
const DWORD kRemadeMs = 50;
GoneCtrl s_aGone[16];
int s_nNextGone = 0;

// Reads the control, so it has to run before the delete. The ring holds 16 entries, and the next
// one overwrites the oldest.
void NoteGone(const CVekGuiCtrl* pCtrl)
{
    s_aGone[s_nNextGone] = {pCtrl->GetID(), pCtrl->GetRect(), pCtrl->GetAddedTime(),
                            GetTickCount()};
    s_nNextGone = (s_nNextGone + 1) % 16;
}

// The ID and all four edges must match. A control gone at 1000 and made again at 1040 keeps its
// old time; at 1060 it counts as new. The unsigned subtraction stays right when the tick count
// wraps.
DWORD AddedTime(const CVekGuiCtrl* pCtrl)
{
    DWORD now = GetTickCount();
    const RECT& rc = pCtrl->GetRect();
    for (GoneCtrl& g : s_aGone)
        if (g.nID == pCtrl->GetID() && g.rc.left == rc.left && g.rc.top == rc.top &&
            g.rc.right == rc.right && g.rc.bottom == rc.bottom && now - g.dwGone <= kRemadeMs)
            return g.dwAdded;
    return now;
}
} // namespace

CVekGuiMgr::CVekGuiMgr()
{
    Clear();
}

CVekGuiMgr::~CVekGuiMgr()
{
    Term();
}

bool CVekGuiMgr::Init(WindowRef hWnd, CVekSoundMgr* pSoundMgr)
{
    Term();
    m_hWnd = hWnd;
    m_pSoundMgr = pSoundMgr;
    s_vkLeftButton = 1;
    s_vkRightButton = 2;
    return true;
}

void CVekGuiMgr::Term()
{
    for (int i = 0; i < m_nNumControls; i++)
    {
        CVekGuiCtrl* pCtrl = m_apControls[i];
        m_apControls[i] = nullptr;
        if (pCtrl)
            NoteGone(pCtrl);
        if (pCtrl && pCtrl->IsFlagSet(VEKGUI_OWNED))
            delete pCtrl;
    }
    Clear();
}

// Forgets the controls without deleting owned ones, which is why Term deletes them before it calls
// this.
void CVekGuiMgr::Clear()
{
    m_hWnd = nullptr;
    m_nNumControls = 0;
    for (CVekGuiCtrl*& p : m_apControls)
        p = nullptr;
    m_pFocus = m_pHover = m_pMouse = m_pPressed = nullptr;
    m_bPressOnDisabled = false;
    m_bRefused = false;
    m_dwRefused = 0;
    m_nIterIndex = 0;
    m_pSoundMgr = nullptr;
    m_nSavedFocusID = m_nSavedHoverID = m_nSavedMouseID = m_nSavedPressedID = 0;
    m_nSavedTimes = 0;
    // Otherwise a later manager at the same address could pass for the one that took the first
    // press.
    if (s_pFirstDownMgr == this)
        s_pFirstDownMgr = nullptr;
}

int CVekGuiMgr::IndexOf(const CVekGuiCtrl* pCtrl) const
{
    for (int i = 0; i < m_nNumControls; i++)
        if (m_apControls[i] == pCtrl)
            return i;
    return -1;
}

bool CVekGuiMgr::AddControl(CVekGuiCtrl* pCtrl, bool bOwned)
{
    // A control held twice would be routed twice and, when owned, deleted
    // twice.
    if (!pCtrl || m_nNumControls >= VEKGUI_MAX_CONTROLS || !pCtrl->IsValid() || IndexOf(pCtrl) >= 0)
        return false;
    // Ownership passes only after the checks: on false the caller still has the control.
    if (bOwned)
        pCtrl->SetFlag(VEKGUI_OWNED);
    if (!pCtrl->GetWnd())
        pCtrl->SetWnd(m_hWnd);
    pCtrl->SetSoundMgr(m_pSoundMgr);
    pCtrl->SetAddedTime(AddedTime(pCtrl));
    m_apControls[m_nNumControls++] = pCtrl;
    return true;
}

bool CVekGuiMgr::RemoveControl(CVekGuiCtrl* pCtrl)
{
    int at = pCtrl ? IndexOf(pCtrl) : -1;
    if (at < 0)
        return false;
    // These go before the delete, since later mouse events would follow them to a dead control.
    if (m_pFocus == pCtrl)
        m_pFocus = nullptr;
    if (m_pHover == pCtrl)
        m_pHover = nullptr;
    if (m_pMouse == pCtrl)
        m_pMouse = nullptr;
    if (m_pPressed == pCtrl)
        m_pPressed = nullptr;
    // The gap is closed because other loops call through each slot without a null check, and the
    // order is kept because it decides hits. Removing index 1 of 4 moves 2 and 3 down and empties
    // slot 3.
    for (int i = at; i + 1 < m_nNumControls; i++)
        m_apControls[i] = m_apControls[i + 1];
    m_apControls[--m_nNumControls] = nullptr;
    NoteGone(pCtrl);
    if (pCtrl->IsFlagSet(VEKGUI_OWNED))
        delete pCtrl;
    return true;
}

bool CVekGuiMgr::RemoveControl(int nID)
{
    return RemoveControl(GetControlFromID(nID));
}

CVekGuiCtrl* CVekGuiMgr::GetControlFromID(int nID) const
{
    for (int i = 0; i < m_nNumControls; i++)
        if (m_apControls[i]->GetID() == nID)
            return m_apControls[i];
    return nullptr;
}

// Where controls overlap, the one added first wins. Disabled ones and those ignoring the mouse are
// found too; the mouse methods sort them out.
CVekGuiCtrl* CVekGuiMgr::GetControlFromPoint(int x, int y) const
{
    for (int i = 0; i < m_nNumControls; i++)
        if (m_apControls[i]->IsPointInRect(x, y))
            return m_apControls[i];
    return nullptr;
}

bool CVekGuiMgr::EnableControl(int nID)
{
    CVekGuiCtrl* pCtrl = GetControlFromID(nID);
    if (!pCtrl)
        return false;
    pCtrl->ClearDisabled();
    return true;
}

bool CVekGuiMgr::DisableControl(int nID)
{
    CVekGuiCtrl* pCtrl = GetControlFromID(nID);
    if (!pCtrl)
        return false;
    pCtrl->SetDisabled();
    return true;
}

void CVekGuiMgr::SetFocus(CVekGuiCtrl* pCtrl)
{
    if (pCtrl == m_pFocus)
        return;
    // A disabled control cannot take the focus, and the old one then keeps it.
    if (pCtrl && pCtrl->IsDisabled())
        return;
    // The old control hears of its loss while it still has VEKGUI_FOCUS, and before the new one
    // gains it. A null pCtrl just drops the focus.
    if (m_pFocus)
    {
        CVekGuiCtrl* pOld = m_pFocus;
        pOld->ChangeFocus(false);
        pOld->ClearFlag(VEKGUI_FOCUS);
    }
    m_pFocus = pCtrl;
    if (pCtrl)
    {
        pCtrl->ChangeFocus(true);
        pCtrl->SetFlag(VEKGUI_FOCUS);
    }
}

CVekGuiCtrl* CVekGuiMgr::GetFirstControl()
{
    m_nIterIndex = 0;
    return GetNextControl();
}

// One index serves the whole manager, so walks cannot be nested, and removing the control just
// returned makes the walk skip the next.
CVekGuiCtrl* CVekGuiMgr::GetNextControl()
{
    if (m_nIterIndex >= m_nNumControls)
        return nullptr;
    return m_apControls[m_nIterIndex++];
}

CVekGuiListener* CVekGuiMgr::s_pListener = nullptr;

int CVekGuiMgr::Update()
{
    if (s_pListener)
        s_pListener->OnGuiUpdate(*this);
    int nTrue = 0;
    CVekGuiCtrl* apGone[VEKGUI_MAX_REMOVALS];
    int nGone = 0;
    for (int i = 0; i < m_nNumControls; i++)
    {
        CVekGuiCtrl* pCtrl = m_apControls[i];
        if (pCtrl->Update())
            nTrue++;
        // Only noted here, since RemoveControl shifts the array under the loop. Beyond
        // VEKGUI_MAX_REMOVALS the flag stays set and a later Update takes the rest.
        if (pCtrl->IsFlagSet(VEKGUI_REMOVE) && nGone < VEKGUI_MAX_REMOVALS)
            apGone[nGone++] = pCtrl;
    }
    for (int i = 0; i < nGone; i++)
        RemoveControl(apGone[i]);

    // The focus outlives the held button by a few frames because OnButtonUp needs it to match a
    // release that arrives late. Counts 1 to 3 keep it and the fourth clears it.
    if (!m_pFocus || plat::IsMouseButtonDown())
        s_nFocusFrames = 0;
    else if (++s_nFocusFrames > kFocusFrames)
    {
        s_nFocusFrames = 0;
        ClearFocus();
    }
    return nTrue;
}

int CVekGuiMgr::Draw(bool bAll)
{
    int nTrue = 0;
    for (int i = 0; i < m_nNumControls; i++)
    {
        CVekGuiCtrl* pCtrl = m_apControls[i];
        if (bAll)
            pCtrl->SetDirty();
        if (pCtrl->IsDirty())
        {
            if (pCtrl->Draw())
                nTrue++;
            // Cleared whatever Draw returned; the result is only counted.
            pCtrl->ClearDirty();
        }
    }
    return nTrue;
}

bool CVekGuiMgr::IsDeaf(const CVekGuiCtrl* pCtrl)
{
    return pCtrl->IsDisabled() || pCtrl->IsFlagSet(VEKGUI_IGNOREMOUSE);
}

void CVekGuiMgr::NotePointer(int x, int y)
{
    // An event at the same spot is no move, so the time tells since when the pointer has rested.
    if (x == s_xPointer && y == s_yPointer)
        return;
    s_xPointer = x;
    s_yPointer = y;
    s_dwPointerMoved = GetTickCount();
}

void CVekGuiMgr::FirstDown()
{
    s_pFirstDownMgr = nullptr;
    s_bSecondDown = false;
}

void CVekGuiMgr::NoteScreenChange()
{
    s_dwScreenChanged = GetTickCount();
}

DWORD CVekGuiMgr::CameTime(const CVekGuiCtrl* pCtrl)
{
    DWORD dwAdded = pCtrl->GetAddedTime();
    // The later of the two. The signed difference keeps the order across a wrap: added at
    // 0xFFFFFFF0 and changed at 0x10 differ by +32, so the change is later.
    return (int32_t)(s_dwScreenChanged - dwAdded) > 0 ? s_dwScreenChanged : dwAdded;
}

// Catches a press on a control that came up under a resting pointer less than kRestingMs ago. If
// the pointer has moved since the control came, the press goes through at once.
bool CVekGuiMgr::IsTooNewForPress(const CVekGuiCtrl* pCtrl, int x, int y)
{
    if (!pCtrl || x != s_xPointer || y != s_yPointer)
        return false;
    DWORD dwCame = CameTime(pCtrl);
    bool bRestedSince = (int32_t)(dwCame - s_dwPointerMoved) > 0;
    return bRestedSince && GetTickCount() - dwCame < kRestingMs;
}

bool CVekGuiMgr::IsGuardedNow(const CVekGuiCtrl* pCtrl) const
{
    // A grey one gives nothing away: its press is a refusal, said as usual.
    if (!pCtrl || !pCtrl->IsFlagSet(VEKGUI_GUARDED) || pCtrl->IsDisabled())
        return false;
    DWORD now = GetTickCount();
    // Two waits of kGuardMs: one after the control came, one after a press on a grey control of
    // this manager. m_bRefused tells whether m_dwRefused holds a time at all.
    return now - CameTime(pCtrl) < kGuardMs || (m_bRefused && now - m_dwRefused < kGuardMs);
}

bool CVekGuiMgr::OnMouseMove(unsigned short wKeys, int x, int y)
{
    NotePointer(x, y);
    // A control that holds the pointer gets its moves even outside its rectangle, and the hover
    // stays as it is meanwhile.
    if (m_pFocus && m_pFocus->HoldsPointer())
    {
        m_pFocus->OnMouseMove(wKeys, x - m_pFocus->GetRectLeft(), y - m_pFocus->GetRectTop());
        return true;
    }
    CVekGuiCtrl* pCtrl = GetControlFromPoint(x, y);
    if (pCtrl && pCtrl->IsFlagSet(VEKGUI_IGNOREMOUSE))
        return true;
    m_pMouse = pCtrl;
    if (m_pHover && m_pHover != pCtrl && m_pHover->IsFlagSet(VEKGUI_HOVERHILITE))
    {
        m_pHover->ClearHilited();
        m_pHover = nullptr;
    }
    if (!pCtrl)
        return false;
    if (pCtrl->IsDisabled())
        return true;
    if (pCtrl->OnMouseMove(wKeys, x - pCtrl->GetRectLeft(), y - pCtrl->GetRectTop()) &&
        pCtrl->IsHilited())
    {
        // Asked for on entering only: m_pHover is set just after, so further moves stay silent.
        if (m_pHover != pCtrl)
            pCtrl->PlayGuiSound(VEKGUI_SOUND_HOVER);
        m_pHover = pCtrl;
    }
    return true;
}

bool CVekGuiMgr::OnButtonDown(MouseHandler pfn, bool bLeft, unsigned short wKeys, int x, int y)
{
    ClearFocus();
    CVekGuiCtrl* pCtrl = GetControlFromPoint(x, y);
    bool bTooNew = IsTooNewForPress(pCtrl, x, y) || IsGuardedNow(pCtrl);
    NotePointer(x, y);
    if (bLeft && s_bSecondDown)
    {
        // A double click's second press where its first did not land.
        if (s_pFirstDownMgr != this || pCtrl != m_pPressed)
        {
            m_pPressed = nullptr;
            m_bPressOnDisabled = false;
            return true;
        }
        // Where it did, the gesture's first press tells whether it was on
        // a grey control: one its click has just greyed was not.
    }
    else
    {
        if (bLeft)
            s_pFirstDownMgr = this;
        m_bPressOnDisabled = !bTooNew && pCtrl && pCtrl->IsDisabled();
        if (m_bPressOnDisabled && !pCtrl->IsFlagSet(VEKGUI_IGNOREMOUSE))
        {
            m_bRefused = true;
            m_dwRefused = GetTickCount();
        }
    }
    m_pPressed = bTooNew ? nullptr : pCtrl;
    if (!pCtrl)
        return false;
    // True takes the press without acting on it. ClearFocus ran above and no focus is set, so the
    // release finds nothing to do either.
    if (IsDeaf(pCtrl) || bTooNew)
        return true;
    // Comes before the handler, so that the control has the focus while it handles the press and
    // OnButtonUp can match the release to it.
    SetFocus(pCtrl);
    return (pCtrl->*pfn)(wKeys, x - pCtrl->GetRectLeft(), y - pCtrl->GetRectTop());
}

bool CVekGuiMgr::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    return OnButtonDown(&CVekGuiCtrl::OnLButtonDown, true, wKeys, x, y);
}

bool CVekGuiMgr::OnRButtonDown(unsigned short wKeys, int x, int y)
{
    return OnButtonDown(&CVekGuiCtrl::OnRButtonDown, false, wKeys, x, y);
}

// Takes the same way as a single press: whether it is a gesture's second is read from
// s_bSecondDown, not from the message.
bool CVekGuiMgr::OnLButtonDblClick(unsigned short wKeys, int x, int y)
{
    return OnButtonDown(&CVekGuiCtrl::OnLButtonDblClick, true, wKeys, x, y);
}

bool CVekGuiMgr::OnRButtonDblClick(unsigned short wKeys, int x, int y)
{
    return OnButtonDown(&CVekGuiCtrl::OnRButtonDblClick, false, wKeys, x, y);
}

bool CVekGuiMgr::OnButtonUp(MouseHandler pfn, bool bHoverStep, unsigned short wKeys, int x, int y)
{
    if (!m_pFocus)
        return false;
    // A dragged thumb takes its release wherever the pointer is.
    CVekGuiCtrl* pCtrl = m_pFocus->HoldsPointer() ? m_pFocus : GetControlFromPoint(x, y);
    if (pCtrl != m_pFocus)
    {
        // A release outside the pressed control cancels it.
        ClearFocus();
        return false;
    }
    if (IsDeaf(pCtrl))
        return true;
    bool bDone = (pCtrl->*pfn)(wKeys, x - pCtrl->GetRectLeft(), y - pCtrl->GetRectTop());
    // Asked through the members because the handler may have removed the control, and
    // RemoveControl nulls both. Dropping the hover lets the next move enter the control anew; with
    // VEKGUI_HOVERSOUND it is kept, as entering anew would ask for the sound again.
    if (bHoverStep && m_pHover && m_pHover == m_pFocus && !m_pHover->IsFlagSet(VEKGUI_HOVERSOUND))
    {
        if (m_pHover->IsHilited())
            m_pHover->ClearHilited();
        m_pHover = nullptr;
    }
    return bDone;
}

bool CVekGuiMgr::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    return OnButtonUp(&CVekGuiCtrl::OnLButtonUp, true, wKeys, x, y);
}

bool CVekGuiMgr::OnRButtonUp(unsigned short wKeys, int x, int y)
{
    return OnButtonUp(&CVekGuiCtrl::OnRButtonUp, false, wKeys, x, y);
}

// Keeps IDs, not pointers, so controls can be removed and made again before RestoreControlInfo.
// Init, Term and Clear wipe what is saved here, so none of them may come between. 0 stands for no
// control.
void CVekGuiMgr::SaveControlInfo()
{
    m_nSavedFocusID = m_pFocus ? m_pFocus->GetID() : 0;
    m_nSavedHoverID = m_pHover ? m_pHover->GetID() : 0;
    m_nSavedMouseID = m_pMouse ? m_pMouse->GetID() : 0;
    m_nSavedPressedID = m_pPressed ? m_pPressed->GetID() : 0;
    m_nSavedTimes = m_nNumControls;
    for (int i = 0; i < m_nNumControls; i++)
    {
        m_anSavedTimeIDs[i] = m_apControls[i]->GetID();
        m_adwSavedTimes[i] = m_apControls[i]->GetAddedTime();
    }
}

void CVekGuiMgr::RestoreControlInfo()
{
    // An ID that is no longer present gives null. The focus is set directly, not through SetFocus,
    // so no control is told of a change.
    m_pFocus = GetControlFromID(m_nSavedFocusID);
    m_pHover = GetControlFromID(m_nSavedHoverID);
    m_pMouse = GetControlFromID(m_nSavedMouseID);
    m_pPressed = GetControlFromID(m_nSavedPressedID);
    m_nSavedFocusID = m_nSavedHoverID = m_nSavedMouseID = m_nSavedPressedID = 0;
    // A control put back in its place did not come new.
    for (int i = 0; i < m_nSavedTimes; i++)
        if (CVekGuiCtrl* pCtrl = GetControlFromID(m_anSavedTimeIDs[i]))
            pCtrl->SetAddedTime(m_adwSavedTimes[i]);
    m_nSavedTimes = 0;
}
