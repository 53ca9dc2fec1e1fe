/*
 * Provides two dialogs over the play screen, the in-game menu and the quit dialog. For both, Do
 * pushes the state, Init chooses the box picture before calling Setup, and AddGuiControls fills
 * the dialog's own button manager. They hand back the choice differently: the menu pops itself and
 * posts the pressed command to the window, while the quit dialog leaves its answer in static flags
 * and posts nothing.
 */
#include "game/play/MenuState.h"

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayState.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"

// Static, so the answer can still be read after the pop has deleted the dialog.
bool CQuitState::m_bEscDialog = false;
bool CQuitState::m_bLevelLost = false;
bool CQuitState::m_bExitApp = false;
bool CQuitState::m_bGoToMap = false;

namespace
{

// Shared by the buttons of both dialogs.
const int kFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;

void LoadBoxFrame(const char* pSet, int nFrame)
{
    // Loads the frame only when the image manager does not have it yet, so opening a dialog again
    // does not load it twice.
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage(pSet, nFrame))
            pImages->LoadImage(pSet, nFrame, &g_RezMgr, "GAME_IMAGES_MESSAGEBOXES");
}

// A button of the dialog's manager; false (deleted) when its set is missing.
bool AddButton(CVekGuiMgr& gui, int nId, int x, int y, int nCommand, const char* pSet,
               bool bDisabled = false)
{
    auto* p = new CMessageBoxButtonCtrl;
    if (!p->Init(nId, x, y, nCommand, &g_Kel, pSet, 0, kFlags) || !gui.AddControl(p, true))
    {
        delete p;
        return false;
    }
    // Reached only once the manager has accepted the button; the failure path above has already
    // deleted it and returned.
    if (bDisabled)
        p->SetDisabled();
    return true;
}

CVekGameState* MakeMenu()
{
    return new CMenuState;
}

CVekGameState* MakeQuit()
{
    return new CQuitState;
}

} // namespace

// ---- In-game menu ------------------------------------------------------------

bool CMenuState::Do(bool bDarken)
{
    return PushDialog(MENU_STATE_ID, bDarken);
}

// False while a play screen exists in any sub-state other than PLAYSUB_PLAY. AddGuiControls then
// disables the passport and restart buttons; the rest stay usable.
bool CMenuState::CanLeaveLevel()
{
    return !g_pPlayState || g_nPlaySubState == PLAYSUB_PLAY;
}

bool CMenuState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    // Set name, frame and offset are filled in before Setup, so they are in place when it runs.
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "GAME_MESSAGEBOXES");
    m_nBoxFrame = 3;
    m_nBoxYAdjust = -50;
    LoadBoxFrame(m_sBoxSetName, m_nBoxFrame);
    Setup(nId, nFlags, pData, nLen);
    // Enter and Escape both resume the game, the choice that changes nothing.
    m_nEnterCommand = m_nEscapeCommand = PLAYMENU_RESUME;
    return true;
}

bool CMenuState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    return BuildBoxFinish(bFromWorkPage);
}

// The menu's buttons are its own: the standard-button statics do not count.
bool CMenuState::AddGuiControls()
{
    // Starting from an emptied manager keeps a rebuild of the box from adding the buttons twice.
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    SetResetControlBackgrounds(true);
    const bool bEndless = g_Level.Chosen.nMode == LEVELMODE_ENDLESS;
    // Career has six buttons 46 apart, at 182, 228, 274, 320, 366 and 412 below the box's top.
    // Endless drops the passport and spreads five 56 apart, from 182 to 406, so the column ends at
    // about the same height.
    const int x = m_nBoxLeft + m_nBoxHalfWidth, nStep = bEndless ? 56 : 46;
    const bool bLocked = !CanLeaveLevel();
    int y = m_nBoxTop + 182;
    // Several buttons share an id, so OnCommand tells them apart by their command.
    AddButton(m_GuiMgr, 1, x, y, PLAYMENU_RESUME, "GAME_BUTTONS_INGAMEMENU_RESUME");
    AddButton(m_GuiMgr, 1, x, y += nStep, PLAYMENU_QUIT, "GAME_BUTTONS_INGAMEMENU_QUITSAVE");
    if (!bEndless)
        AddButton(m_GuiMgr, 1, x, y += nStep, PLAYMENU_PASSPORT, "GAME_BUTTONS_INGAMEMENU_PASSPORT",
                  bLocked);
    AddButton(m_GuiMgr, 1, x, y += nStep, PLAYMENU_RESTART, "GAME_BUTTONS_INGAMEMENU_RESTART",
              bLocked);
    AddButton(m_GuiMgr, 2, x, y += nStep, PLAYMENU_OPTIONS, "GAME_BUTTONS_INGAMEMENU_OPTIONS");
    AddButton(m_GuiMgr, 2, x, y + nStep, PLAYMENU_HELP, "GAME_BUTTONS_INGAMEMENU_HELP");
    return true;
}

bool CMenuState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case PLAYMENU_END:
    case PLAYMENU_QUITCONFIRM:
    case PLAYMENU_HELP:
    case PLAYMENU_OPTIONS:
    case PLAYMENU_RESUME:
    case PLAYMENU_QUIT:
    case PLAYMENU_TIPS:
    case PLAYMENU_PASSPORT:
    case PLAYMENU_RESTART: break;
    default: return false;
    }
    // Only the menu's own commands get this far; others are returned as not handled and leave the
    // menu open.
    m_nButtonPressed = (int)dwId;
    OnUpdate();
    // Resume and the passport show the play screen again; the others lead to
    // another dialog, which repaints it itself.
    if (dwId == PLAYMENU_RESUME || dwId == PLAYMENU_TIPS || dwId == PLAYMENU_PASSPORT)
        if (CBaseState* pBelow = Below())
            pBelow->OnRePaint(true);
    // Copied to a local because the pop deletes this object. The command is posted after the pop,
    // so the menu is gone before the choice is acted on.
    const int nPressed = m_nButtonPressed;
    g_StateMgr.PopState();
    PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_MENUITEM, (LPARAM)nPressed);
    return true;
}

// ---- Quit dialog -------------------------------------------------------------

bool CQuitState::Do(bool bDarken, bool bLevelLost)
{
    // Refused before any static is touched, so a dialog that is already open keeps its text and
    // flags.
    if (g_StateMgr.ExistSaveState())
        return false;
    m_bDoDarken = bDarken;
    m_bLevelLost = bLevelLost;
    m_sTitleText[0] = 0;
    m_bTitleTextIsImageName = false;
    char szBody[1023] = "";
    // Falls back to an empty body when the string is not found.
    VekInfoLoadString(bLevelLost ? "VIS_MSG_QUIT_LOST" : "VIS_MSG_QUIT", szBody,
                      (int)sizeof(szBody), "");
    Vek_StrCopy(m_sBodyText, sizeof(m_sBodyText), szBody);
    m_nBodyFontSize =
        m_nBodyFontSize - 2 + GetVekInfoIntByID("int", "QUITE_STATE_BODY_TEXT_FONT_ADJ", "val", 0);
    return PushFilled(QUIT_STATE_ID);
}

bool CQuitState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "GAME_MESSAGEBOXES");
    m_nBoxFrame = 36;
    m_nBoxYAdjust = -60;
    m_nTextYAdjust = -57;
    LoadBoxFrame(m_sBoxSetName, m_nBoxFrame);
    Setup(nId, nFlags, pData, nLen);
    // Enter and Escape both cancel, so neither key can quit the game by accident.
    m_nEnterCommand = m_nEscapeCommand = MSGBOX_CANCEL;
    // Clears the last answer. m_bLevelLost is left alone: Do set it before the push, and
    // AddGuiControls reads it.
    m_bEscDialog = m_bExitApp = m_bGoToMap = false;
    return true;
}

// As the menu's, the dialog's three buttons are its own.
bool CQuitState::AddGuiControls()
{
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    SetResetControlBackgrounds(true);
    // The buttons hang below the box's middle, 48 apart: 47, 95 and 143.
    const int x = m_nBoxLeft + m_nBoxHalfWidth, y = m_nBoxTop + m_nBoxHalfHeight;
    // A lost level changes only this button's picture; the command stays MSGBOX_CANCEL in both
    // cases.
    AddButton(m_GuiMgr, MSGBOX_RESUME, x, y + 47, MSGBOX_CANCEL,
              m_bLevelLost ? "GAME_BUTTONS_BACK" : "QUIT_BUTTONS_RESUMEGAME");
    AddButton(m_GuiMgr, PLAYMENU_QUITTOTITLE, x, y + 95, PLAYMENU_QUITTOTITLE,
              "QUIT_BUTTONS_QUITTOTITLE");
    AddButton(m_GuiMgr, PLAYMENU_QUITTODESKTOP, x, y + 143, PLAYMENU_QUITTODESKTOP,
              "QUIT_BUTTONS_QUITTODESKTOP");
    return true;
}

bool CQuitState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // PLAYMENU_QUITTOMAP is accepted too, though none of the three buttons sends it.
    if (dwId != MSGBOX_CANCEL && dwId != PLAYMENU_QUITTOTITLE && dwId != PLAYMENU_QUITTODESKTOP &&
        dwId != PLAYMENU_QUITTOMAP)
        return false;
    m_nButtonPressed = (int)dwId;
    OnUpdate();
    m_bGoToMap = false;
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // The flags are set before the pop, since they are the only answer given. Quit to desktop sets
    // m_bExitApp, cancel sets m_bEscDialog, and quit to title leaves all three false.
    switch (dwId)
    {
    case PLAYMENU_QUITTOMAP:
        m_bExitApp = false;
        m_bGoToMap = true;
        break;
    case PLAYMENU_QUITTOTITLE: m_bExitApp = false; break;
    case PLAYMENU_QUITTODESKTOP: m_bExitApp = true; break;
    default: m_bEscDialog = true; break;
    }
    g_StateMgr.PopState();
    return true;
}

void MenuState_Register()
{
    // Ties each state id to its maker, so that a push by id, as in Do, can create the dialog.
    CStateMgr::SetCreateFn(MENU_STATE_ID, MakeMenu);
    CStateMgr::SetCreateFn(QUIT_STATE_ID, MakeQuit);
}
