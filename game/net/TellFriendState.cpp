/*
 * Shows a dialog of six one-line fields, gathers the text typed, pasted or kept from the last
 * Send, and turns it into escaped request values for the working box. Once Init has run, exactly
 * one field holds the focus, and typing and pasting act on the field GetActiveEditControl finds.
 * Send runs SendEmail, which leaves its verdict in g_TellFriendResult, and then Close, which pops
 * the state and reports to the main window. The verdict is a global so that it outlives the state,
 * and the next opening clears it.
 */
#include "game/net/TellFriendState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameKeys.h"
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/StateMgr.h"
#include "game/net/WorkingTellAFriendState.h"
#include "game/town/FrameGlobals.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "platform/window/PlatInput.h"

TellFriendResult g_TellFriendResult;

namespace
{

// The last input, kept for the run (the friends' addresses cleared as the
// form opens).
struct Input
{
    char sYourName[TELLFRIEND_TEXT_SIZE] = "";
    char sYourEmail[TELLFRIEND_TEXT_SIZE] = "";
    char sFriendEmail[4][TELLFRIEND_TEXT_SIZE] = {};
} s_Input;

const int kBoxFrame = 29;
const unsigned long kBlinkPeriod = 250;
const int kBackspace = 8;
const int kPasteLength = 61;

struct FieldPlace
{
    // x and y are the centre of the field, counted from the box's top left corner.
    int x, y, nId;
};
// SendEmail relies on this order: 0 is the player's name, 1 the player's address, 2 to 5 the
// friends. It is also the Tab order, left to right and then down.
const FieldPlace kFields[TELLFRIEND_NUM_FIELDS] = {{218, 208, 0}, {580, 208, 0}, {218, 333, 2},
                                                   {580, 333, 3}, {218, 403, 4}, {580, 403, 5}};

CVekGameState* MakeTellFriend()
{
    return new CTellFriendState;
}

} // namespace

CTellFriendState::CTellFriendState() = default;
CTellFriendState::~CTellFriendState() = default;

bool CTellFriendState::Do(bool bDarken)
{
    return PushDialog(TELLFRIEND_STATE_ID, bDarken);
}

bool CTellFriendState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "GAME_MESSAGEBOXES");
    m_nBoxFrame = kBoxFrame;
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage("GAME_MESSAGEBOXES", kBoxFrame))
            pImages->LoadImage("GAME_MESSAGEBOXES", kBoxFrame, &g_RezMgr,
                               "GAME_IMAGES_MESSAGEBOXES");
    for (int i = 0; i < TELLFRIEND_NUM_FIELDS; ++i)
    {
        m_aEditCtrls[i].Init(kFields[i].nId, kFields[i].x, kFields[i].y, TELLFRIEND_FIELD_LENGTH,
                             kBlinkPeriod);
        // Name and own address come back from the last Send. Text typed before a Cancel is not
        // kept, since SendEmail alone copies fields into s_Input.
        m_aEditCtrls[i].SetText(i == 0 ? s_Input.sYourName : i == 1 ? s_Input.sYourEmail : "");
    }
    for (char* p : s_Input.sFriendEmail)
        p[0] = 0;
    Focus(0);
    Setup(nId, nFlags, pData, nLen);
    // Set after Setup so that these values stand whatever the base class put there; AddGuiControls
    // does the same after its own base call.
    m_nEnterCommand = MSGBOX_SEND;
    m_nEscapeCommand = MSGBOX_CANCEL;
    g_TellFriendResult = {};
    return true;
}

bool CTellFriendState::AddGuiControls()
{
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_SEND);
    m_nButton2 = ButtonTypeToButtonIndex(MSGBOX_CANCEL);
    m_nButton3 = m_nButton4 = 0;
    CMessageBoxState::AddGuiControls();
    m_nEnterCommand = MSGBOX_SEND;
    m_nEscapeCommand = MSGBOX_CANCEL;
    return true;
}

bool CTellFriendState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    const bool bOk = BuildBoxFinish(bFromWorkPage);
    // The fields lie on the box just built.
    for (CBasicEditCtrl& c : m_aEditCtrls)
        c.SetDirty(true);
    return bOk;
}

bool CTellFriendState::OnUpdate()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    for (CBasicEditCtrl& c : m_aEditCtrls)
    {
        // The cursor is updated before the dirty test so that a change it marks shows in the same
        // frame; unchanged fields are not redrawn.
        c.UpdateCursor();
        if (c.IsDirty())
            DrawEditControl(&c);
    }
    m_MBDraw.UpdateDisplay(true);
    return false;
}

void CTellFriendState::DrawEditControl(CBasicEditCtrl* pCtrl)
{
    const int x = m_nBoxLeft + pCtrl->GetX(), y = m_nBoxTop + pCtrl->GetY();
    const bool bFocus = pCtrl->IsFocus();
    if (CImageMgr* pImages = Utils_KelImageMgr())
        m_MBDraw.DrawByCenter(x, y, pImages->GetImageSet("TELLFRIEND_EDIT"), bFocus ? 2 : 1);
    // The text area is 312 by 20 around the centre: field 0 at (218, 208) gives x 62 to 374 and y
    // 198 to 218 within the box.
    const RECT rc = {x - 156, y - 10, x + 156, y + 10};
    Utils_DrawVekTextToPages(bFocus ? pCtrl->GetTextWithCursor() : pCtrl->GetText(), &rc, "TITLE",
                             0, 1100, bFocus ? 0x000000ul : 0x606060ul, 255, 0, 0, 0x777777ul, 100,
                             0, 0xC14, 50);
    pCtrl->SetDirty(false);
}

void CTellFriendState::DrawAllEditControls()
{
    for (CBasicEditCtrl& c : m_aEditCtrls)
        DrawEditControl(&c);
}

CBasicEditCtrl* CTellFriendState::GetActiveEditControl()
{
    const int i = GetActiveEditControlIndex();
    return i < 0 ? nullptr : &m_aEditCtrls[i];
}

int CTellFriendState::GetActiveEditControlIndex() const
{
    for (int i = 0; i < TELLFRIEND_NUM_FIELDS; ++i)
        if (m_aEditCtrls[i].IsFocus())
            return i;
    return -1;
}

// Gives the focus to field i and takes it from the others. Just the fields whose state changes are
// marked dirty, so going from 0 to 1 redraws two of the six.
void CTellFriendState::Focus(int i)
{
    for (int k = 0; k < TELLFRIEND_NUM_FIELDS; ++k)
        if (m_aEditCtrls[k].IsFocus() != (k == i))
        {
            m_aEditCtrls[k].SetFocus(k == i);
            m_aEditCtrls[k].SetDirty(true);
        }
}

void CTellFriendState::IncActiveEditControl()
{
    const int i = GetActiveEditControlIndex();
    Focus(i < 0 ? 0 : (i + 1) % TELLFRIEND_NUM_FIELDS);
}

void CTellFriendState::DecActiveEditControl()
{
    const int i = GetActiveEditControlIndex();
    // The count is added before the modulo so that the index cannot go negative: from 0, (0 + 6 -
    // 1) % 6 is 5, the last field.
    Focus(i < 0 ? 0 : (i + TELLFRIEND_NUM_FIELDS - 1) % TELLFRIEND_NUM_FIELDS);
}

// Takes Backspace and printable ASCII, 32 to 126. Tab, Return and Escape have codes below 32 and
// do nothing here; OnKeyDown handles them. The tick sounds when the field reports a change, so a
// refused character is silent.
bool CTellFriendState::OnChar(int nChar, long)
{
    CBasicEditCtrl* p = GetActiveEditControl();
    if (!p)
        return true;
    bool bChanged = false;
    if (nChar == kBackspace)
        bChanged = p->DeleteLastChar();
    else if (nChar >= 32 && nChar <= 126)
        bChanged = p->AddChar((char)nChar);
    if (bChanged)
        GameKel_PlaySound("GAME_TICK");
    return true;
}

bool CTellFriendState::OnKeyDown(int nKey, long)
{
    switch (nKey)
    {
    case kCharReturn: KeyCommand(MSGBOX_SEND); break;
    case kCharEscape: KeyCommand(MSGBOX_CANCEL); break;
    case kCharTab:
        if (plat::IsKeyDown(plat::kKeyShift))
            DecActiveEditControl();
        else
            IncActiveEditControl();
        break;
    default: break;
    }
    return true;
}

bool CTellFriendState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    const bool bTaken = m_GuiMgr.OnLButtonDown(wKeys, x, y);
    if (bTaken)
        return true;
    const int nActive = GetActiveEditControlIndex();
    for (int i = 0; i < TELLFRIEND_NUM_FIELDS; ++i)
    {
        const int cx = m_nBoxLeft + m_aEditCtrls[i].GetX(), cy = m_nBoxTop + m_aEditCtrls[i].GetY();
        // The click area reaches 10 further sideways and 6 further up and down than the text area.
        // The areas do not overlap (row 333 ends at 349, row 403 starts at 387), so the first hit
        // is the right one.
        if (x >= cx - 166 && x <= cx + 166 && y >= cy - 16 && y <= cy + 16)
        {
            if (i != nActive)
                Focus(i);
            break;
        }
    }
    return true;
}

bool CTellFriendState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case TELLFRIEND_PASTE:
        if (CBasicEditCtrl* p = GetActiveEditControl())
        {
            char szText[256] = {};
            if (!Utils_GetClipboardText(szText, (int)sizeof(szText)))
                szText[0] = 0;
            // Cuts the paste to 61 bytes, one below the field length; a shorter text has ended
            // before this. The paste replaces the whole field.
            szText[kPasteLength] = 0;
            p->SetText(szText);
            DrawEditControl(p);
        }
        return true;
    case MSGBOX_SEND:
        SendEmail();
        Close(MSGBOX_SEND);
        return true;
    case MSGBOX_CANCEL: Close(MSGBOX_CANCEL); return true;
    default: return false;
    }
}

void CTellFriendState::Close(int nCommand)
{
    m_nButtonPressed = nCommand;
    OnUpdate();
    DrawAllEditControls();
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // Popping ends and deletes this state.
    g_StateMgr.PopState();
    // The state is gone here, so no member may be touched; nCommand is a parameter and still
    // valid. The message follows a failed check too, so g_TellFriendResult has to tell the two
    // cases apart.
    if (nCommand == MSGBOX_SEND)
        PostMessageTVR5(g_hWnd, WM_COMMAND, TITLECMD_TELLFRIENDCLOSED, 0);
}

void CTellFriendState::SendEmail()
{
    // Stored before the check, so that a rejected name and address are there again when the form
    // next opens.
    Vek_StrCopy(s_Input.sYourName, TELLFRIEND_TEXT_SIZE, m_aEditCtrls[0].GetText());
    Vek_StrCopy(s_Input.sYourEmail, TELLFRIEND_TEXT_SIZE, m_aEditCtrls[1].GetText());
    bool bFriend = false;
    for (int i = 0; i < 4; ++i)
    {
        Vek_StrCopy(s_Input.sFriendEmail[i], TELLFRIEND_TEXT_SIZE, m_aEditCtrls[2 + i].GetText());
        bFriend = bFriend || std::strchr(s_Input.sFriendEmail[i], '@');
    }
    // Needs a name, an '@' in the player's address and an '@' in at least one of the four friends'
    // fields; the others may be empty.
    if (!s_Input.sYourName[0] || !std::strchr(s_Input.sYourEmail, '@') || !bFriend)
    {
        g_TellFriendResult.bBadParams = true;
        return;
    }
    using W = CWorkingTellAFriendState;
    char* const aTo[4] = {W::m_sToEMail1, W::m_sToEMail2, W::m_sToEMail3, W::m_sToEMail4};
    bool bOk =
        VekEncodeSpecialHTTPChars(s_Input.sYourEmail, W::m_sFromEMail, TELLFRIEND_VALUE_SIZE) &&
        VekEncodeSpecialHTTPChars(s_Input.sYourName, W::m_sFromName, TELLFRIEND_VALUE_SIZE);
    // The call stands before "&& bOk" so that all four values are encoded even after one has
    // failed.
    for (int i = 0; i < 4; ++i)
        bOk = VekEncodeSpecialHTTPChars(s_Input.sFriendEmail[i], aTo[i], TELLFRIEND_VALUE_SIZE) &&
              bOk;
    if (!bOk)
        g_TellFriendResult.bBadParams = true;
    else
        g_TellFriendResult.bReadyToSend = true;
}

void TellFriendState_Register()
{
    CStateMgr::SetCreateFn(TELLFRIEND_STATE_ID, MakeTellFriend);
}
