/*
 * Runs the dialog that lists the stored users and lets the player choose one, over whatever state
 * lies below. Rows are buttons whose faces are redrawn with the user's name, and a row's list
 * index ties together its image set, its control id and its command. Clicking a row swaps that
 * user into g_User and rebuilds the rows, since the highlight comes from comparing GUIDs with
 * g_User. Keys and repeat clicks post commands back to this state, and OnCommand ends in Close,
 * which pops the state and reports the chosen command to g_hWnd.
 */
#include "game/front/UserListState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameKeys.h"
#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "lib/VekFont/VekText.h"

namespace
{

// The image indices that carry a name. Index 3 is left alone, and each index gets its own text
// offset or colour in CreateButtonImage.
const int kFrames[] = {1, 2, 4};

CImageSet* FindSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(pName) : nullptr;
}

CVekGameState* MakeUserList()
{
    return new CUserListState;
}

} // namespace

bool CUserListState::Do(bool bDarken)
{
    return PushDialog(USERLIST_STATE_ID, bDarken);
}

bool CUserListState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "USERLIST_DIALOG");
    m_nBoxFrame = 1;
    m_nEnterCommand = m_nEscapeCommand = MSGBOX_OK;
    // With the count at zero, OnCommand ignores this zero time, so a first click can't pass as a
    // quick second one even when the tick count is small.
    m_dwLastClickTime = 0;
    m_nLastClicked = 0;
    m_nClickCount = 0;
    Setup(nId, nFlags, pData, nLen);
    return true;
}

bool CUserListState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    UpdateUserButtons();
    return BuildBoxFinish(bFromWorkPage);
}

bool CUserListState::AddGuiControls()
{
    struct Button
    {
        int nCommand;
        const char* pSet;
        int dx;
    };
    const Button buttons[] = {{USERLIST_NEW, "USERLIST_BUTTONS_NEW", -112},
                              {USERLIST_DELETE, "USERLIST_BUTTONS_DELETE", 0},
                              {USERLIST_ACCEPT, "USERLIST_BUTTONS_ACCEPT", 112}};
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    // Buttons are placed from the box's centre line: offsets -112, 0 and 112 put the three 112
    // apart.
    const int x = m_nBoxLeft + m_nBoxHalfWidth;
    for (const Button& b : buttons)
    {
        CMessageBoxButtonCtrl* p = new CMessageBoxButtonCtrl;
        // The command also serves as the control id, which is how OnCommand finds the Accept
        // button later.
        p->Init(b.nCommand, x + b.dx, m_nBoxTop + 510, b.nCommand, &g_Kel, b.pSet, 0,
                VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND);
        // A control that was not taken still belongs to the caller, so it is deleted here.
        if (!m_GuiMgr.AddControl(p, true))
            delete p;
    }
    AddUserButtons();
    return true;
}

void CUserListState::AddUserButtons()
{
    for (int i = 0; i < g_UserMgr.GetNumUsers(); i++)
    {
        const CUser* pUser = g_UserMgr.GetUserAt(i);
        // A missing user leaves a gap and does not shift later rows, so a row's id minus
        // USERLIST_USER stays a valid index for GetUserAt.
        if (!pUser)
            continue;
        const bool bCurrent = std::strcmp(pUser->GetGuid(), g_User.GetGuid()) == 0;
        if (CMessageBoxButtonCtrl* p = AddUserButton(pUser, i, bCurrent))
            if (!m_GuiMgr.AddControl(p, true))
                delete p;
    }
}

// Drops the old rows by id before adding new ones, as AddGuiControls may already have made them
// and the ids are reused.
void CUserListState::UpdateUserButtons()
{
    for (int i = 0; i < 6; i++)
        m_GuiMgr.RemoveControl(USERLIST_USER + i);
    AddUserButtons();
}

// Paints the name into the row's own image set, then makes a button over that set. Returns null if
// the user, an image set or any drawing step fails; on success the caller owns the button until a
// manager takes it.
CMessageBoxButtonCtrl* CUserListState::AddUserButton(const CUser* pUser, int nPos, bool bCurrent)
{
    char szSet[64];
    std::snprintf(szSet, sizeof(szSet), "USERLIST_BUTTONS_USER%i", nPos);
    CImageSet* pClean = FindSet("USERLIST_BUTTONS_USERCLEAN");
    CImageSet* pSet = FindSet(szSet);
    if (!pUser || !pClean || !pSet)
        return nullptr;
    for (int nFrame : kFrames)
    {
        CImage* pTo = pSet->GetImage(nFrame);
        // The clean face whole, so a redraw does not draw over the last name.
        if (!Utils_ImageCopy(pTo, pClean->GetImage(nFrame), false) ||
            !CreateButtonImage(pTo, nFrame, bCurrent, pUser->GetName()))
            return nullptr;
    }
    // Image 4 exists by now, since CreateButtonImage fails on a null image and the loop would have
    // returned.
    const int h = pSet->GetImage(4)->GetHeight();
    // The first step down is h + 2 and later ones h + 4. With h = 30, rows 0, 1 and 2 sit at 277,
    // 309 and 343 below the box top.
    const int y = nPos == 0 ? m_nBoxTop + 277 : m_nBoxTop + 277 + h + 2 + (h + 4) * (nPos - 1);
    CMessageBoxButtonCtrl* p = new CMessageBoxButtonCtrl;
    if (!p->Init(USERLIST_USER + nPos, m_nBoxLeft + m_nBoxHalfWidth - 1, y, USERLIST_USER + nPos,
                 &g_Kel, pSet, 0, VEKGUI_HOVERHILITE))
    {
        delete p;
        return nullptr;
    }
    return p;
}

bool CUserListState::UpdateUserButton(const CUser* pUser, int nPos, bool bWhite)
{
    char szSet[64], szBars[64];
    std::snprintf(szSet, sizeof(szSet), "USERLIST_BUTTONS_USER%i", nPos);
    std::snprintf(szBars, sizeof(szBars), "USERLIST_BARS_%s_%s", bWhite ? "WHITE" : "ORANGE",
                  nPos == 0 ? "TOP" : (nPos == 4 ? "BOT" : "MID"));
    CImageSet* pSet = FindSet(szSet);
    CImageSet* pBars = FindSet(szBars);
    if (!pUser || !pSet || !pBars)
        return false;
    for (int nFrame : kFrames)
    {
        CImage* pTo = pSet->GetImage(nFrame);
        // Frame 1 takes the bar's image 1; frames 2 and 4 both take its image 4.
        if (!Utils_ImageCopy(pTo, pBars->GetImage(nFrame == 1 ? 1 : 4), false) ||
            !CreateButtonImage(pTo, nFrame, false, pUser->GetName()))
            return false;
    }
    return true;
}

bool CUserListState::CreateButtonImage(CImage* pImage, int nFrame, bool bCurrent, const char* pName)
{
    if (!pImage || !pName)
        return false;
    // The 5 pixel margin leaves room for frame 2's shift. A 200 by 30 image gives 0,0 to 195,25,
    // and frame 2 moves that to 2,1 to 197,26, still inside the image.
    RECT rc = {0, 0, pImage->GetWidth() - 5, pImage->GetHeight() - 5};
    if (nFrame == 2)
    {
        rc.left += 2;
        rc.right += 2;
        rc.top += 1;
        rc.bottom += 1;
    }
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nHeight = bCurrent ? 1650 : 1600;
    // The current user's name is white in each frame; other names are darker in frame 1 than in
    // frames 2 and 4.
    info.dwColour = bCurrent ? 0xFFFFFF : (nFrame == 1 ? 0xA5A5A5 : 0xC8C8C8);
    info.nOpacity = 255;
    info.nShadowX = 1;
    info.nShadowY = 1;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 232;
    info.dwFlags = TEXTFLAG_CLIP;
    return Utils_DrawVekTextToImage(pImage, pName, &rc, &info, 0);
}

bool CUserListState::OnUpdate()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    UpdateMBDisplay(true);
    return true;
}

// Return and Escape go through the same commands as the box's buttons, with this state's id as the
// parameter, so closing happens in OnCommand and not inside the key handler.
bool CUserListState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharReturn)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_OK, (LPARAM)m_nID);
    else if (nKey == kCharEscape)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_CANCEL, (LPARAM)m_nID);
    return true;
}

void CUserListState::Close(int nCommand)
{
    OnUpdate();
    m_GuiMgr.Draw(true);
    // The state below is repainted while this one still exists, because Below() can't be asked
    // after the pop.
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // New and Delete lead to another box, which would cross-fade from this
    // picture; no fades run here.
    // Popping ends and deletes this state.
    g_StateMgr.PopState();
    // Uses only globals and the parameter, as no member may be touched once the state is deleted.
    PostMessageTVR5(g_hWnd, WM_COMMAND, TITLECMD_LISTCLOSED, (LPARAM)nCommand);
}

bool CUserListState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case MSGBOX_OK:
    case MSGBOX_CANCEL:
    case USERLIST_ACCEPT:
    case USERLIST_DELETE:
    case USERLIST_NEW: Close((int)dwId); return true;
    default: break;
    }
    // Anything outside the row ids is reported as not handled.
    if (dwId < USERLIST_USER || dwId > USERLIST_USER_LAST)
        return false;
    const int nPos = (int)dwId - USERLIST_USER;
    CUser* pUser = g_UserMgr.GetUserAt(nPos);
    if (!pUser)
        return false;
    const DWORD dwNow = GetTickCount();
    // Unsigned subtraction keeps the interval right when the tick count wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    if (m_nClickCount > 0 && dwNow - m_dwLastClickTime <= USERLIST_DOUBLECLICK_MS)
    {
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_OK, (LPARAM)m_nID);
        return true;
    }
    m_dwLastClickTime = dwNow;
    m_nLastClicked = nPos;
    // The current profile's changes are kept in its own slot first.
    g_UserMgr.StoreUser(g_User);
    g_User.Copy(*pUser);
    // Has to follow the copy, because the rows compare their GUIDs with the new g_User to pick the
    // highlighted one.
    UpdateUserButtons();
    m_GuiMgr.Draw(true);
    UpdateMBDisplay(true);
    // Accept starts flashing on the first selection only; later ones raise the count past 1 and
    // don't restart it.
    if (++m_nClickCount == 1)
        if (CVekGuiCtrl* pAccept = m_GuiMgr.GetControlFromID(USERLIST_ACCEPT))
            pAccept->SetFlashing(7000, 333);
    return true;
}

// Ties the dialog's id to its factory, which has to be in place before Do pushes that id.
void UserListState_Register()
{
    CStateMgr::SetCreateFn(USERLIST_STATE_ID, MakeUserList);
}
