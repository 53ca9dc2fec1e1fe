/*
 * Drives four small dialogs that share one way of opening and closing. Each Init picks its buttons
 * and hands a picture frame to InitBox; the controls are then laid over that picture, and a button
 * or key ends in CloseAndPost, which pops the dialog and posts the answer as a command. The
 * connection check has no buttons and closes itself from OnUpdate when its request ends. The check
 * boxes write straight to g_Options when clicked, whichever button closes the box later.
 */
#include "game/net/NetStates.h"

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/core/GameCommands.h"
#include "game/core/Dialogs.h"
#include "game/core/GameConfig.h"
#include "game/core/GameKeys.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/core/StateMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRandom/VekTime.h"

namespace
{

const char* const kBoxSet = "GAME_MESSAGEBOXES";
const char* const kCheckBoxes = "GAME_CHECKBOXES";

// A check box over the box, its click area widened to the right.
void AddCheckBox(CVekGuiMgr& gui, int x, int y, int nWiden, bool bChecked)
{
    // MSGBOX_CHECKOFF and MSGBOX_CHECKON are the commands a click sends to the dialog's OnCommand.
    // The state set here is the picture at opening: 1 is ticked, 0 is clear.
    CMessageBoxRadioCtrl* p = new CMessageBoxRadioCtrl;
    if (p->Init(2, x, y, MSGBOX_CHECKOFF, MSGBOX_CHECKON, &g_Kel, kCheckBoxes, 0,
                VEKGUI_HOVERHILITE))
    {
        p->ExtendRectToRight(nWiden);
        p->SetState(bChecked ? 1 : 0);
    }
    // The manager owns the control once it accepts it; a refused one still belongs to this
    // function and is deleted here.
    if (!gui.AddControl(p, true))
        delete p;
}

// Gives the state table a plain function for each class, since SetCreateFn takes a maker that
// returns the base type.
template <class T>
CVekGameState* Make()
{
    return new T;
}

} // namespace

// ---- Shared -----------------------------------------------------------------

bool CNetBoxState::InitBox(int nFrame, unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    // Background resetting is off during set-up and goes on in BuildBox, once BuildBoxSetup has
    // succeeded. The picture is loaded if the image manager does not hold it yet, so opening the
    // box again reuses it.
    SetResetControlBackgrounds(false);
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), kBoxSet);
    m_nBoxFrame = nFrame;
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage(kBoxSet, nFrame))
            pImages->LoadImage(kBoxSet, nFrame, &g_RezMgr, "GAME_IMAGES_MESSAGEBOXES");
    // Both keys default to MSGBOX_OK. The callers choose their buttons before InitBox because
    // Setup runs in here.
    m_nEnterCommand = m_nEscapeCommand = MSGBOX_OK;
    Setup(nId, nFlags, pData, nLen);
    return true;
}

bool CNetBoxState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    return BuildBoxFinish(bFromWorkPage);
}

// The order matters: the controls are drawn and the state below repainted while this object
// exists, and the command is posted last. The parameters are copies, so they remain usable after
// the pop, but no caller may touch a member once this returns.
void CNetBoxState::CloseAndPost(int nCommand, int nParam)
{
    m_GuiMgr.Draw(false);
    UpdateMBDisplay(true);
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // Popping ends and deletes this state.
    g_StateMgr.PopState();
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)nCommand, (LPARAM)nParam);
}

// ---- Connection check -------------------------------------------------------

bool CNetCheckState::Do(bool bDarken)
{
    return PushDialog(NETCHECK_STATE_ID, bDarken);
}

bool CNetCheckState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    // No button in the first slot: the box closes by the result or by Escape, and OnCommand
    // handles nothing.
    m_nButton1 = 0;
    InitBox(9, nId, nFlags, pData, nLen);
    // Taken after InitBox, so time spent loading the picture does not count toward the minimum
    // showing time.
    m_nShownMs = Vek_GetSystemTime_MS();
    m_Check.Init(Dlg_GetNetCheckUrl(), NETCHECK_TIMEOUT_S);
    return true;
}

void CNetCheckState::Term()
{
    // The request is ended before the base class goes, which also covers a dialog popped from
    // elsewhere while the check is still working.
    m_Check.Term();
    CNetBoxState::Term();
}

bool CNetCheckState::OnUpdate()
{
    // The display is updated first because UpdateCheck may pop and delete this object. Nothing
    // after that call reads a member.
    UpdateMBDisplay(true);
    UpdateCheck(false);
    return true;
}

bool CNetCheckState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharEscape)
        UpdateCheck(true);
    return true;
}

void CNetCheckState::UpdateCheck(bool bCancel)
{
    // Nothing closes the box in its first 750 ms. A check that ends after 200 ms is answered on
    // the first update past 750, and an Escape pressed before then is dropped, not remembered.
    if (Vek_GetSystemTime_MS() - m_nShownMs <= NETCHECK_MIN_SHOW_MS)
        return;
    // The state is read before m_Check.Term, since the answer below depends on it. Escape while
    // the check is working gives MSGBOX_CANCEL, but if the address was already reached the answer
    // is still MSGBOX_OK.
    const int nState = m_Check.GetState();
    if (nState == VekCheckINetConn_Working && !bCancel)
        return;
    // A check that never started or failed, or one cut short, is a failure.
    m_Check.Term();
    CloseAndPost(GAMECMD_NETCHECKEXIT,
                 nState == VekCheckINetConn_Reachable ? MSGBOX_OK : MSGBOX_CANCEL);
}

// ---- No connection ----------------------------------------------------------

bool CNoNetState::Do(bool bDarken)
{
    return PushDialog(NONET_STATE_ID, bDarken);
}

bool CNoNetState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_YES);
    m_nButton2 = ButtonTypeToButtonIndex(MSGBOX_NO);
    return InitBox(10, nId, nFlags, pData, nLen);
}

bool CNoNetState::AddGuiControls()
{
    // The row of buttons sits 41 pixels higher than in a plain box.
    m_nBoxHeight -= 41;
    // The base class places the buttons by the box height, so the height is lowered for this call
    // and put back right after. Drawing and the check box need the true size.
    CMessageBoxState::AddGuiControls();
    m_nBoxHeight += 41;
    AddCheckBox(m_GuiMgr, m_nBoxLeft + 45, m_nBoxTop + 262, 290, false);
    return true;
}

bool CNoNetState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharReturn)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_YES, (LPARAM)m_nID);
    else if (nKey == kCharEscape)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_NO, (LPARAM)m_nID);
    return true;
}

bool CNoNetState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    // The option changes with the click and stays changed even if the box is then closed with No.
    case MSGBOX_CHECKON: g_Options.bAlwaysNetConnected = true; return true;
    case MSGBOX_CHECKOFF: g_Options.bAlwaysNetConnected = false; return true;
    case MSGBOX_YES:
    case MSGBOX_NO:
        m_nButtonPressed = (int)dwId;
        CloseAndPost(GAMECMD_NONETEXIT, (int)dwId);
        return true;
    default: return false;
    }
}

// ---- Records-server notice --------------------------------------------------

bool CNoCommState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_OK);
    return InitBox(12, nId, nFlags, pData, nLen);
}

bool CNoCommState::AddGuiControls()
{
    // This check box opens with the present setting, unlike the one in CNoNetState, which opens
    // clear.
    CMessageBoxState::AddGuiControls();
    AddCheckBox(m_GuiMgr, m_nBoxLeft + 81, m_nBoxTop + 232, 200,
                g_Options.bDisableRecordsServerCommunications);
    return true;
}

bool CNoCommState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharReturn || nKey == kCharEscape || nKey == kCharSpace)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_OK, (LPARAM)m_nID);
    return true;
}

bool CNoCommState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case MSGBOX_CHECKON:
    case MSGBOX_CHECKOFF:
        // When the configuration forces internet scores off, a click is accepted but leaves the
        // option as it is.
        if (!g_Config.bForceDisableInternetHighScores)
            g_Options.bDisableRecordsServerCommunications = dwId == MSGBOX_CHECKON;
        return true;
    case MSGBOX_OK:
        m_nButtonPressed = MSGBOX_OK;
        CloseAndPost(NETCMD_NOCOMMEXIT, MSGBOX_OK);
        return true;
    default: return false;
    }
}

// ---- More games -------------------------------------------------------------

bool CMoreGamesState::Do(bool bDarken)
{
    return PushDialog(MOREGAMES_STATE_ID, bDarken);
}

bool CMoreGamesState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_OK);
    return InitBox(38, nId, nFlags, pData, nLen);
}

bool CMoreGamesState::AddGuiControls()
{
    CMessageBoxState::AddGuiControls();
    CMessageBoxButtonCtrl* p = new CMessageBoxButtonCtrl;
    // The picture button goes in beside the base class's OK button and sends GAMECMD_MOREGAMES
    // back to this dialog's OnCommand.
    p->Init(99, m_nBoxLeft + m_nBoxWidth / 2 + 1, m_nBoxTop + 215, GAMECMD_MOREGAMES, &g_Kel,
            "GAME_BUTTONS_MOREGAMES", 0, VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND);
    if (!m_GuiMgr.AddControl(p, true))
        delete p;
    return true;
}

bool CMoreGamesState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // Both ways out post the same reply command; its parameter tells OK from the more-games
    // button.
    if (dwId != MSGBOX_OK && dwId != GAMECMD_MOREGAMES)
        return false;
    m_nButtonPressed = (int)dwId;
    CloseAndPost(GAMECMD_MOREGAMESREPLY, (int)dwId);
    return true;
}

// Must run before any of these ids is pushed, as the state table makes the dialogs through these
// functions.
void NetStates_Register()
{
    CStateMgr::SetCreateFn(NETCHECK_STATE_ID, Make<CNetCheckState>);
    CStateMgr::SetCreateFn(NONET_STATE_ID, Make<CNoNetState>);
    CStateMgr::SetCreateFn(NOCOMM_STATE_ID, Make<CNoCommState>);
    CStateMgr::SetCreateFn(MOREGAMES_STATE_ID, Make<CMoreGamesState>);
}
