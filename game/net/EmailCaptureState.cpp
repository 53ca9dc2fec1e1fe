/*
 * Runs the e-mail address dialog over the shared message box. Init fills the box and starts the
 * text with a "_" cursor, OnUpdate blinks that cursor, and OnChar edits the text around it. Enter,
 * Escape and the buttons arrive at OnCommand, which checks a submitted address, copies a valid one
 * to g_EmailCapture and closes the box, or empties the field and keeps it open. The cursor is a
 * real character at the end of m_sEmailText, so s_bCursorCharAppended must agree with the text at
 * every step, and RemoveCursor has to run before the address is read.
 */
#include "game/net/EmailCaptureState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameCommands.h"
#include "game/core/GameKeys.h"
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "game/core/Dialogs.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"

namespace
{

// True while the last character of m_sEmailText is the cursor and not part of the address. It
// lives outside the object and outlasts a dialog, so Init sets it anew together with the text.
bool s_bCursorCharAppended = false;
DWORD s_nCursorCharAppendedTime = 0;
// Read only by the dormant GetNoNewsletter.
bool s_bNoNewsletter = false;

// Compared with the text length including a shown cursor. With the cursor shown typing stops at 78
// characters plus "_"; with it hidden a 79th can be typed, and the next blink makes 80, which
// still fits the 82 bytes with its terminator.
const int kMaxLength = 78;

CVekGameState* MakeEmailCapture()
{
    return new CEmailCaptureState;
}

} // namespace

bool CEmailCaptureState::Do(bool bDarken)
{
    return PushDialog(EMAILCAPTURE_STATE_ID, bDarken);
}

// Init leaves this flag alone, so a choice made in one dialog is still reported after the next one
// opens.
bool CEmailCaptureState::GetNoNewsletter()
{
    return s_bNoNewsletter;
}

bool CEmailCaptureState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "GAME_MESSAGEBOXES");
    m_nBoxFrame = 7;
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage(m_sBoxSetName, m_nBoxFrame))
            pImages->LoadImage(m_sBoxSetName, m_nBoxFrame, &g_RezMgr, "GAME_IMAGES_MESSAGEBOXES");
    std::memset(m_sEmailText, 0, sizeof(m_sEmailText));
    // The text starts as the cursor alone, and the flag and time below record that. An empty text
    // with the flag set would make OnChar write at index -1.
    std::strcpy(m_sEmailText, "_");
    s_bCursorCharAppended = true;
    s_nCursorCharAppendedTime = g_dwGameTime;
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_SUBMIT);
    m_nButton2 = ButtonTypeToButtonIndex(MSGBOX_NOTHANKS);
    Setup(nId, nFlags, pData, nLen);
    // These two follow Setup, but Enter and Escape do not depend on them here: OnKeyDown posts
    // MSGBOX_SUBMIT and MSGBOX_NOTHANKS itself, the commands that OnCommand handles.
    m_nEnterCommand = MSGBOX_OK;
    m_nEscapeCommand = MSGBOX_CANCEL;
    return true;
}

bool CEmailCaptureState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    DrawName(true);
    return BuildBoxFinish(bFromWorkPage);
}

void CEmailCaptureState::DrawName(bool)
{
    // The dialog draws straight onto the back page (no scratch surface).
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    CDirectSurf* pSurf = pBack ? pBack->GetSurface() : nullptr;
    if (!pSurf)
        return;
    // The field is placed relative to the box, 374 by 26 pixels. A box at 100, 50 gives the
    // rectangle 182, 216 to 556, 242. It is filled first so that a shorter text leaves nothing of
    // the old one behind.
    RECT rc = {m_nBoxLeft + 82, m_nBoxTop + 166, m_nBoxLeft + 82 + 374, m_nBoxTop + 166 + 26};
    pSurf->FillRect(&rc, 0xFF000000);
    m_MBDraw.DrawColorShadowTextEx(pSurf, m_sEmailText, rc.left + 6, rc.top, rc.right - 6,
                                   rc.bottom, 16, 0, 0, "Primary", &g_VekText, 255, 0, 255, 255,
                                   255, 0, 0, 0, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    m_MBDraw.SetNeedToUpdateDisplay(true, rc);
}

bool CEmailCaptureState::OnUpdate()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    SetResetControlBackgrounds(false);
    // Each phase of the blink lasts a little over 250 ms of game time. The flag flips with the
    // text: "ab_" becomes "ab" and the flag false, then "ab_" and true again.
    if (g_dwGameTime - s_nCursorCharAppendedTime > 250)
    {
        const size_t n = std::strlen(m_sEmailText);
        if (s_bCursorCharAppended && n > 0)
            m_sEmailText[n - 1] = 0;
        else if (!s_bCursorCharAppended && n + 1 < sizeof(m_sEmailText))
            std::strcat(m_sEmailText, "_");
        s_bCursorCharAppended = !s_bCursorCharAppended;
        DrawName(false);
        s_nCursorCharAppendedTime = g_dwGameTime;
    }
    UpdateMBDisplay(true);
    return true;
}

bool CEmailCaptureState::OnChar(int nChar, long)
{
    size_t n = std::strlen(m_sEmailText);
    bool bChanged = false;
    if (nChar == kCharBackspace)
    {
        // With the cursor shown, the character to delete is the one before it: "ab_" has n = 3,
        // index 1 becomes "_" and index 2 the terminator, giving "a_". A length of 1 is the cursor
        // alone, so nothing is deleted.
        if (s_bCursorCharAppended && n >= 2)
        {
            m_sEmailText[n - 2] = '_';
            m_sEmailText[n - 1] = 0;
            bChanged = true;
        }
        else if (!s_bCursorCharAppended && n >= 1)
        {
            m_sEmailText[n - 1] = 0;
            bChanged = true;
        }
    }
    else if (nChar >= 32 && nChar <= 126 && n <= kMaxLength)
    {
        if (s_bCursorCharAppended)
        {
            // The new character takes the cursor's place and the cursor moves one on: "a_" with b
            // typed becomes "ab_". This relies on n being at least 1 whenever the flag is set.
            m_sEmailText[n - 1] = (char)nChar;
            m_sEmailText[n] = '_';
            m_sEmailText[n + 1] = 0;
        }
        else
        {
            m_sEmailText[n] = (char)nChar;
            m_sEmailText[n + 1] = 0;
        }
        bChanged = true;
    }
    if (bChanged)
    {
        DrawName(false);
        GameKel_PlaySound("GAME_TICK");
    }
    return true;
}

bool CEmailCaptureState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharReturn)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_SUBMIT, (LPARAM)m_nID);
    else if (nKey == kCharEscape)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_NOTHANKS, (LPARAM)m_nID);
    return true;
}

// Leaves the bare address in m_sEmailText. Restarting the blink time as well keeps the OnUpdate
// call in Close from putting the cursor straight back after a submit.
void CEmailCaptureState::RemoveCursor()
{
    const size_t n = std::strlen(m_sEmailText);
    if (s_bCursorCharAppended && n > 0)
        m_sEmailText[n - 1] = 0;
    s_bCursorCharAppended = false;
    s_nCursorCharAppendedTime = g_dwGameTime;
}

void CEmailCaptureState::Close(int nButton)
{
    // The last frame is drawn and the state below repainted while this object still exists. After
    // PopState the code uses the parameter and globals, not members.
    m_nButtonPressed = nButton;
    OnUpdate();
    DrawName(true);
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    g_StateMgr.PopState();
    PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_EMAILEXIT, (LPARAM)nButton);
}

bool CEmailCaptureState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case MSGBOX_SUBMIT:
        RemoveCursor();
        if (Utils_IsValidEmail(m_sEmailText))
        {
            Vek_StrCopy(g_EmailCapture.sEmail, sizeof(g_EmailCapture.sEmail), m_sEmailText);
            Close(MSGBOX_SUBMIT);
        }
        else
        {
            // A refused address is wiped and the dialog stays open. RemoveCursor has already
            // cleared the flag, so the empty text matches it and the next blink brings "_" back.
            m_sEmailText[0] = 0;
            DrawName(false);
            Sounds_DialogPopup();
        }
        return true;
    case MSGBOX_NOTHANKS: Close(MSGBOX_NOTHANKS); return true;
    case EMAILCMD_NEWSLETTER: s_bNoNewsletter = false; return true;
    case EMAILCMD_NONEWSLETTER: s_bNoNewsletter = true; return true;
    default: return false;
    }
}

void EmailCaptureState_Register()
{
    CStateMgr::SetCreateFn(EMAILCAPTURE_STATE_ID, MakeEmailCapture);
}
