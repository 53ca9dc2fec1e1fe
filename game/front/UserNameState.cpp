/*
 * Turns a typed name into the current profile. Characters go into an edit control that OnUpdate
 * redraws while it is dirty; Return and Escape post commands, and OnCommand does the work. There a
 * valid name either copies a stored profile into g_User or adds a new one, the settings are
 * written, and a new profile is looked up again to see that it survived the write. Whatever the
 * outcome, Close posts the answer: MSGBOX_CANCEL, USERNAME_ACCEPTED or USERNAME_FULL.
 */
#include "game/front/UserNameState.h"

#include <cstdio>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/core/GameKel.h"
#include "game/core/GameKeys.h"
#include "game/core/GameMgr.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "kel32/Fixed.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "lib/VekFont/VekText.h"

namespace
{

CVekGameState* MakeUserName()
{
    return new CUserNameState;
}

} // namespace

bool CUserNameState::Do(bool bDarken)
{
    return PushDialog(USERNAME_STATE_ID, bDarken);
}

bool CUserNameState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "USERNAME_DIALOG");
    m_nBoxFrame = 1;
    // Both box commands are OK, yet Escape still cancels, because OnKeyDown posts MSGBOX_CANCEL
    // itself.
    m_nEnterCommand = m_nEscapeCommand = MSGBOX_OK;
    m_Edit.Init(0, 269, 202, USERNAME_MAX_CHARS, 250);
    m_Edit.SetFocus(true);
    Setup(nId, nFlags, pData, nLen);
    return true;
}

bool CUserNameState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    DrawEditControl();
    return BuildBoxFinish(bFromWorkPage);
}

void CUserNameState::DrawEditControl()
{
    // Returning here leaves the dirty flag as it was, so a dirty field is tried again by the next
    // OnUpdate.
    if (!g_Kel.IsValid())
        return;
    const int x = m_nBoxLeft + 269, y = m_nBoxTop + 202 + 16;
    if (CFixedMgr* pFixed = g_Kel.GetFixedMgr())
    {
        pFixed->AddTile(x, y, "USERNAME_EDIT", m_Edit.IsFocus() ? 2 : 1, 0);
        g_Kel.DrawFixedObjects();
    }
    // With the box at 0,0 the anchor is 269,218 and the text area runs from 83,200 to 456,240. The
    // offsets 269 and 202 also stand in Init.
    const RECT rc = {x - 186, y - 18, x + 187, y + 22};
    Utils_DrawVekTextToPages(m_Edit.GetTextWithCursor(), &rc, "Primary", 0, 1200,
                             m_Edit.IsFocus() ? 0xFFFFFF : 0xC8C8C8, 255, 0, 0, 0x777777, 100, 0,
                             TEXTFLAG_CLIP | TEXTFLAG_LINEBOX | TEXTFLAG_NOWRAP | TEXTFLAG_LEFT,
                             50);
    m_Edit.SetDirty(false);
}

bool CUserNameState::OnUpdate()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    m_Edit.UpdateCursor();
    if (m_Edit.IsDirty())
        DrawEditControl();
    UpdateMBDisplay(true);
    return true;
}

bool CUserNameState::OnChar(int nChar, long)
{
    bool bChanged = false;
    // At 17 characters further ones are dropped without a sound, while Backspace still works.
    if (nChar == kCharBackspace)
        bChanged = m_Edit.DeleteLastChar();
    else if (nChar >= 32 && nChar <= 126 && m_Edit.GetLength() < USERNAME_MAX_CHARS)
        bChanged = m_Edit.AddChar((char)nChar);
    if (bChanged)
        GameKel_PlaySound("GAME_TICK");
    return true;
}

bool CUserNameState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharReturn)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_OK, (LPARAM)m_nID);
    else if (nKey == kCharEscape)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_CANCEL, (LPARAM)m_nID);
    return true;
}

void CUserNameState::Close(int nAnswer)
{
    // The repaint has to come before the pop, as Below() needs this state alive; afterwards the
    // parameter nAnswer is still usable, but no member is.
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // Popping ends and deletes this state.
    g_StateMgr.PopState();
    PostMessageTVR5(g_hWnd, WM_COMMAND, TITLECMD_NAMECLOSED, (LPARAM)nAnswer);
}

bool CUserNameState::OnCommand(unsigned short, unsigned long dwId, long)
{
    if (dwId == MSGBOX_CANCEL)
    {
        m_nButtonPressed = MSGBOX_CANCEL;
        OnUpdate();
        DrawEditControl();
        Close(MSGBOX_CANCEL);
        return true;
    }
    if (dwId != MSGBOX_OK)
        return false;
    OnUpdate();
    DrawEditControl();
    // The text belongs to m_Edit, a member, so pName must not be used after Close.
    const char* pName = m_Edit.GetText();
    if (!CUserMgr::IsNameStringValid(pName))
    {
        Sounds_BadClick();
        Close(MSGBOX_CANCEL);
        return true;
    }
    // The current profile's changes are kept in its own slot first.
    g_UserMgr.StoreUser(g_User);
    if (CUser* pUser = g_UserMgr.GetUserFromName(pName))
    {
        g_User.Copy(*pUser);
        g_GameMgr.WriteSettings();
        Close(USERNAME_ACCEPTED);
        return true;
    }
    // Both guids are kept as string copies, because g_User changes before they are looked up.
    const std::string previous = g_User.GetGuid();
    g_UserMgr.AddUser(pName, true);
    const std::string made = g_User.GetGuid();
    g_GameMgr.WriteSettings();
    // Another copy of the game filled the list meanwhile: the write, which
    // reads the stored list under its lock, kept its five, not this one.
    if (!g_UserMgr.GetUserFromGuid(made.c_str()))
    {
        std::fprintf(stderr,
                     "TOVARRA5: another copy of the game made the fifth player; %s is "
                     "not made\n",
                     pName);
        // Goes back to the previous profile, found by guid in the list as it stands after the
        // write. If that one is gone too, g_User stays cleared.
        g_User.Clear();
        if (const CUser* pOld = g_UserMgr.GetUserFromGuid(previous.c_str()))
            g_User.Copy(*pOld);
        g_UserMgr.UpdateDefaultUser();
        g_GameMgr.WriteSettings();
        Close(USERNAME_FULL);
        return true;
    }
    Close(USERNAME_ACCEPTED);
    return true;
}

void UserNameState_Register()
{
    CStateMgr::SetCreateFn(USERNAME_STATE_ID, MakeUserName);
}
