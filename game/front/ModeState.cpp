/*
 * Runs two dialogs that lead from the title into play: one offers the ways into the chosen track,
 * the other opens the premium extras. In both, Do pushes the state, Init picks the box picture,
 * clears the shared texts and hands over to Setup, and a button's command closes the dialog before
 * it acts. Most actions are posted to the window as further commands. The two meet in
 * g_Level.Chosen: the premium dialog writes mode and track there, and the mode dialog reads them
 * when it opens.
 */
#include "game/front/ModeState.h"

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "game/core/Dialogs.h"
#include "game/core/GameCommands.h"
#include "game/core/GameKeys.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/play/PlayState.h"
#include "game/front/ShireState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/front/TitleState.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"

namespace
{

const int kFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;

void Post(unsigned long dwId, long lParam = 0)
{
    // The command is queued, so it is handled after the current handler has closed its dialog and
    // returned.
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)dwId, (LPARAM)lParam);
}

bool AddButtonTo(CVekGuiMgr& gui, int nCommand, int x, int y, const char* pSet)
{
    auto* p = new CMessageBoxButtonCtrl;
    // A button that fails to initialise is never offered to the manager. In both failure cases it
    // is still owned here and is deleted.
    if (!p->Init(nCommand, x, y, nCommand, &g_Kel, pSet, 0, kFlags) || !gui.AddControl(p, true))
    {
        delete p;
        return false;
    }
    return true;
}

// The common entry of both dialogs.
void Enter(CMessageBoxState& box)
{
    // These fields are shared by all message boxes, so text or a title left by an earlier box
    // would turn up in this one. They must be cleared before Setup is called.
    CMessageBoxState::m_bTitleTextIsImageName = false;
    CMessageBoxState::m_nTitleResID = CMessageBoxState::m_nBodyResID = 0;
    CMessageBoxState::m_sTitleText[0] = CMessageBoxState::m_sBodyText[0] = 0;
    CMessageBoxState::m_nBoxYAdjust = -25;
    (void)box;
}

CVekGameState* MakeMode()
{
    return new CModeState;
}

CVekGameState* MakePremium()
{
    return new CPremiumState;
}

} // namespace

// ---- Mode dialog -------------------------------------------------------------

bool CModeState::Do(bool bDarken)
{
    return PushDialog(MODE_STATE_ID, bDarken);
}

bool CModeState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "MODE_MESSAGEBOXES");
    // The bonus track has frame 3 whatever the mode; otherwise mode 0 takes frame 1, mode 1 frame
    // 2 and so on. The choice must be in g_Level before the dialog opens.
    m_nBoxFrame = g_Level.Chosen.nTrack == LEVELTRACK_BONUS ? 3 : g_Level.Chosen.nMode + 1;
    Enter(*this);
    Setup(nId, nFlags, pData, nLen);
    Sounds_DialogPopup();
    return true;
}

bool CModeState::AddButton(int nCommand, int x, const char* pSet)
{
    return AddButtonTo(m_GuiMgr, nCommand, x, m_nBoxTop + m_nBoxHalfHeight + 30, pSet);
}

bool CModeState::AddGuiControls()
{
    // The manager is emptied first, so building the controls a second time does not double the
    // buttons.
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    SetResetControlBackgrounds(true);
    if (g_Level.Chosen.nMode != LEVELMODE_CAREER)
        AddGuiControls_Endless();
    else
        AddGuiControls_Career();
    return true;
}

void CModeState::AddGuiControls_Career()
{
    const bool bContinue = g_GameMgr.ExistValidSaveFile(g_Level.Chosen.nTrack);
    // The shire is offered on the career track only, and only once level 4 or higher is unlocked.
    const bool bShire = g_Level.Chosen.nTrack == LEVELTRACK_CAREER &&
                        g_User.GetHighestUnlockedLevel(LEVELTRACK_CAREER) > 3;
    // Select level is present in each case, so only the optional buttons are counted. With none it
    // sits at the centre, with one the pair sits at -75 and +75, and with two the row is -135, 0
    // and +135.
    const int nShown = (bContinue ? 1 : 0) + (bShire ? 1 : 0);
    const int nStep = nShown == 2 ? 135 : 150;
    const int nCentre = m_nBoxLeft + m_nBoxHalfWidth;
    int x = nCentre - (nShown == 1 ? 75 : nShown == 2 ? 135 : 0);
    if (bContinue)
    {
        AddButton(MODECMD_CONTINUE, x, "MODE_BUTTONS_CONTINUE");
        x += nStep;
    }
    if (bShire)
    {
        AddButton(MODECMD_VISITSHIRE, x, "MODE_BUTTONS_VISITSHIRE");
        x += nStep;
    }
    AddButton(MODECMD_SELECTLEVEL, x, "MODE_BUTTONS_SELECTLEVEL");
}

void CModeState::AddGuiControls_Endless()
{
    const int nCentre = m_nBoxLeft + m_nBoxHalfWidth;
    // A saved game adds Continue, so three buttons stand 125 apart; without one the remaining two
    // stand 144 apart.
    if (g_GameMgr.ExistValidSaveFile(LEVELTRACK_ENDLESS))
    {
        AddButton(MODECMD_CONTINUE, nCentre - 129, "MODE_BUTTONS_CONTINUE");
        AddButton(MODECMD_NEWENDLESS, nCentre - 4, "MODE_BUTTONS_NEWENDLESS");
        AddButton(MODECMD_HIGHSCORES, nCentre + 121, "MODE_BUTTONS_HIGHSCORES");
    }
    else
    {
        AddButton(MODECMD_NEWENDLESS, nCentre - 73, "MODE_BUTTONS_NEWENDLESS");
        AddButton(MODECMD_HIGHSCORES, nCentre + 71, "MODE_BUTTONS_HIGHSCORES");
    }
}

bool CModeState::OnKeyDown(int nKey, long)
{
    // Both keys close the dialog without choosing anything; other keys are left unhandled.
    if (nKey != kCharEscape && nKey != kCharBackspace)
        return false;
    g_StateMgr.PopState();
    return true;
}

bool CModeState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // The test relies on the mode commands being numbered in one run from continue to visit shire.
    // Numbers outside it are passed on and the dialog stays open.
    if (dwId < MODECMD_CONTINUE || dwId > MODECMD_VISITSHIRE)
        return false;
    OnUpdate();
    // The dialog is popped before the action, so that a state pushed next does not land on top of
    // it. The code below uses globals and the command number, not members of the popped dialog.
    g_StateMgr.PopState();
    switch (dwId)
    {
    case MODECMD_CONTINUE: Post(TITLECMD_CONTINUE); break;
    case MODECMD_NEWCAREER:
        // A new career resets the user's progress and also deletes the chosen track's save, so no
        // old game can be continued afterwards.
        g_User.ResetForNewCareer();
        g_GameMgr.DeleteSaveFile(g_Level.Chosen.nTrack);
        Post(GAMECMD_SETSTATE, GLOBESTATE_ID);
        break;
    case MODECMD_SELECTLEVEL:
        g_User.SetGlobeSelectLevel(true);
        // A save that the user has not yet been warned about leads to the warning. Otherwise the
        // highest unlocked level is preset before the level dialog is pushed.
        if (g_GameMgr.ExistValidSaveFile(g_Level.Chosen.nTrack) && !g_User.DidSaveGameWarning())
            Post(TITLECMD_SAVEWARNING);
        else
        {
            g_Level.Chosen.nLevel = g_User.GetHighestUnlockedLevel(g_Level.Chosen.nTrack);
            Post(GAMECMD_PUSHSTATE, LEVELSTATE_ID);
        }
        break;
    case MODECMD_NEWENDLESS:
        // Here an existing save leads to the warning each time; unlike level selection, this does
        // not ask whether it was given before.
        if (g_GameMgr.ExistValidSaveFile(LEVELTRACK_ENDLESS))
            Post(TITLECMD_SAVEWARNING);
        else
            Post(GAMECMD_SETSTATE, ENDLESS_STATE_ID);
        break;
    case MODECMD_HIGHSCORES: Post(TITLECMD_HIGHSCORES); break;
    // Visit shire has no case of its own and arrives here. The flag is set before the switch is
    // posted, so it is already in place when the shire state starts.
    default:
        g_bShireCameFromTitle = true;
        Post(GAMECMD_SETSTATE, SHIRESTATE_ID);
        break;
    }
    return true;
}

// ---- Premium dialog ----------------------------------------------------------

bool CPremiumState::Do(bool bDarken)
{
    return PushDialog(PREMIUM_STATE_ID, bDarken);
}

bool CPremiumState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "PREMIUM_MESSAGEBOXES");
    m_nBoxFrame = 1;
    Enter(*this);
    Setup(nId, nFlags, pData, nLen);
    Sounds_DialogPopup();
    return true;
}

bool CPremiumState::AddGuiControls()
{
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    SetResetControlBackgrounds(true);
    // The three extras stand at -130, 0 and +130 around the box's centre, 30 below its middle.
    const int x = m_nBoxLeft + m_nBoxHalfWidth, y = m_nBoxTop + m_nBoxHalfHeight + 30;
    AddButtonTo(m_GuiMgr, PREMIUMCMD_LEVELS, x - 130, y, "PREMIUM_BUTTONS_LEVELS");
    AddButtonTo(m_GuiMgr, PREMIUMCMD_STRATEGY, x, y, "PREMIUM_BUTTONS_STRATEGY");
    AddButtonTo(m_GuiMgr, PREMIUMCMD_MAKING, x + 130, y, "PREMIUM_BUTTONS_MAKING");
    // The close-only command gets a button of its own, in the standard
    // buttons' row, so the dialog is not left by Escape alone.
    AddButtonTo(m_GuiMgr, PREMIUMCMD_CLOSE, x, m_nBoxTop + m_nBoxHeight - 55,
                "PREMIUM_BUTTONS_CLOSE");
    return true;
}

bool CPremiumState::OnKeyDown(int nKey, long)
{
    if (nKey != kCharEscape && nKey != kCharBackspace)
        return false;
    g_StateMgr.PopState();
    return true;
}

bool CPremiumState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // This too needs consecutive command numbers, with levels lowest and close highest.
    if (dwId < PREMIUMCMD_LEVELS || dwId > PREMIUMCMD_CLOSE)
        return false;
    OnUpdate();
    g_StateMgr.PopState();
    switch (dwId)
    {
    case PREMIUMCMD_LEVELS:
        // While career level 25 has a status below 2, the bonus levels only bring up a notice. The
        // premium dialog is already closed by then, and the chosen track stays as it was.
        if (g_User.GetLevelStatus(LEVELTRACK_CAREER, 25) < 2)
        {
            Dlg_DoVkfMessage("VIS_PREMIUM_CAMPAIGN_LOCKED", false, GAMEBOX_NOTICE);
            break;
        }
        // Mode and track must be set before either way on, because CModeState::Init takes its
        // frame from the track and its buttons depend on both.
        g_Level.Chosen.nMode = LEVELMODE_CAREER;
        g_Level.Chosen.nTrack = LEVELTRACK_BONUS;
        // With bonus level 1 below status 2 and no save there is nothing to continue, so the
        // player goes straight to the globe. Either one brings up the mode dialog instead.
        if (g_User.GetLevelStatus(LEVELTRACK_BONUS, 1) < 2 &&
            !g_GameMgr.ExistValidSaveFile(LEVELTRACK_BONUS))
            Post(GAMECMD_SETSTATE, GLOBESTATE_ID);
        else
            CModeState::Do(true);
        break;
    case PREMIUMCMD_STRATEGY: Post(GAMECMD_SETSTATE, STRATEGY_STATE_ID); break;
    case PREMIUMCMD_MAKING: Post(GAMECMD_SETSTATE, MAKING_STATE_ID); break;
    // Close arrives here and needs no action, since the pop above has already removed the dialog.
    default: break;
    }
    return true;
}

void ModeState_Register()
{
    // Do passes on nothing but a state id, so the makers have to be registered before either
    // dialog is opened.
    CStateMgr::SetCreateFn(MODE_STATE_ID, MakeMode);
    CStateMgr::SetCreateFn(PREMIUM_STATE_ID, MakePremium);
}
