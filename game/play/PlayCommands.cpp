// The play screen's commands, its boxes' answers, the in-game menu's items,
// the save request and the popup-tip request. A posted command arrives after
// its click or from a script, so a handler whose sender is only offered in
// some conditions checks them again and otherwise changes nothing.
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsValues.h"
#include "game/play/AmbientMgr.h"
#include "game/core/Dialogs.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/play/GameplayState.h"
#include "game/levels/LevelMgr.h"
#include "game/play/LevelState.h"
#include "game/play/MailState.h"
#include "game/play/MenuState.h"
#include "game/presentation/Fades.h"
#include "game/core/MessageBoxState.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/talk/PopupTipState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownServices.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// A command whose sender's condition no longer holds: nothing changes.
bool Refused(unsigned long dwId, long lParam, const char* pWhy)
{
    // Returns true because a refused command still counts as dealt with; a handler can end with
    // "return Refused(...)" and the command is not offered further.
    PlayTrace("command %lu %ld refused: %s", dwId, lParam, pWhy);
    Utils_LogTrace("CPlayState::OnCommand() - %lu refused: %s\n", dwId, pWhy);
    return true;
}

bool IsCareer()
{
    return g_Level.Chosen.nMode == LEVELMODE_CAREER;
}

// Play starts afresh on another city's level; -1: none.
bool GoToCityLevel(int n)
{
    // With -1 nothing is posted, yet the command counts as handled. Otherwise the level is stored
    // first, since the reset runs later, when the posted message arrives, and has to find the new
    // number.
    if (n != -1)
    {
        g_Level.Chosen.nLevel = n;
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_RESET);
    }
    return true;
}

// The instruction sets PLAYCMD_BLIT_AUTO to PLAYCMD_BLIT_LAST force.
const int kBlitChoices[] = {-1, 0, 1, 3, 4};

} // namespace

// The handlers for the menu, the help and the passport ask this before they open anything: once
// the transition has begun or a veil is up, a window over the level would come too late.
bool CPlayState::IsLeaving() const
{
    return m_nSubState == PLAYSUB_TRANSITION || Fades_ExistVeil();
}

// Runs one more update before a handler opens a window or saves, and tells whether the play screen
// is still the current state with no save state present. After false the caller must not touch the
// play state again, as it may be gone.
bool CPlayState::ExtraFrame()
{
    // A level's exit may end this state within the frame: after it, this
    // object is only compared, never read.
    const CVekGameState* pSelf = this;
    OnUpdate();
    return g_StateMgr.GetCurState() == pSelf && !g_StateMgr.ExistSaveState();
}

// Offers the command to the bar, the signs, the talk tester while it is active, and last to the
// table below; the first to accept it ends the search. Ids above 0x7FFFFFFF skip the bar and the
// signs, whose int parameter would turn them negative.
bool CPlayState::OnCommand(unsigned short, unsigned long dwId, long lParam)
{
    // The bar's tabs and menu first, then the sign buttons.
    if (dwId <= 0x7FFFFFFF && (PlayBar().OnCommand((int)dwId) || PlaySigns().OnCommand((int)dwId)))
        return true;
    if (PlayTalkTester().IsActive() && PlayTalkTester().OnCommand(dwId, lParam))
        return true;
    return OnPlayCommand(dwId, lParam);
}

// Decides what becomes of a command that arrives while a box is open: BOXEDCMD_WAIT for the three
// named here, BOXEDCMD_REFUSED with a log entry for the rest. A new command posted as the second
// step of a click or by the schedule belongs in the first group.
int CPlayState::OnCommandUnderBox(unsigned long dwId, long lParam)
{
    // The second half of a click that has acted, and a step of the level's
    // schedule: lost, they would leave the bar or the level half-way.
    if (dwId == PLAYCMD_SETBARMENU || dwId == PLAYCMD_SUBSTATE || dwId == PLAYCMD_SETSUBSTATE)
        return BOXEDCMD_WAIT;
    // The box is modal: a click made before it opened does nothing.
    Refused(dwId, lParam, "a box is up");
    return BOXEDCMD_REFUSED;
}

// One entry per command id, with a lambda that captures nothing and so converts to the plain
// function pointer pfnRun. Standing in the initializer of a static member, the lambdas may use
// private members through play. OnPlayCommand runs the first entry that matches, so a second one
// with the same id would not be reached.
const CPlayState::PlayCommand CPlayState::s_aPlayCommands[] = {
    {PLAYCMD_QUITDIALOG,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // The second argument tells the dialog that the level is lost, so that it offers no game
         // to resume.
         CQuitState::Do(true, g_nPlaySubState == PLAYSUB_LEVEL_FAIL);
         return true;
     }},
    {PLAYCMD_MENU,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         if (play.IsLeaving())
             return Refused(dwId, lParam, "the level is being left");
         // Its resume and save belong to a level in play: a won or lost
         // level is answered by its sign's buttons.
         if (play.m_nSubState >= PLAYSUB_LEVEL_PREPASS && play.m_nSubState <= PLAYSUB_LEVEL_FAIL)
             return Refused(dwId, lParam, "the level is over");
         // The refusal uses dwId and lParam and nothing of play, which may no longer exist when
         // ExtraFrame returns false.
         if (!play.ExtraFrame())
             return Refused(dwId, lParam, "the screen changed");
         g_StateMgr.PushState(MENU_STATE_ID, 0, nullptr, 0);
         return true;
     }},
    {GAMECMD_REACTIVATED,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         if (PlayTalkTester().IsActive())
             PlayTalkTester().OnRefresh();
         return true;
     }},
    {PLAYCMD_SUBSTATE,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // Only the schedule asks for these; one it posted before a reset is
         // stale.
         if (lParam == PLAYSUB_LEVEL_PREPASS || lParam == PLAYSUB_LEVEL_EARNINGS ||
             lParam == PLAYSUB_LEVEL_PASS || lParam == PLAYSUB_INTRO_GAMEPLAY ||
             lParam == PLAYSUB_INTRO_GO)
         {
             // The flag marks that the schedule has a step under way. Say it posted
             // PLAYSUB_LEVEL_PASS but a PLAYSUB_RESET is handled first: the reset clears the flag
             // below, and the pass that arrives after it is dropped here instead of ending the
             // fresh level.
             if (!play.m_bScheduledPosted)
             {
                 PlayTrace("ignored substate %ld", lParam);
                 return true;
             }
         }
         // Cleared before SetSubState, so that a step scheduled during that call is not wiped out
         // afterwards.
         play.m_bScheduledPosted = false;
         play.SetSubState((int)lParam);
         return true;
     }},
    {PLAYCMD_DEVMODE,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         g_bDevMode = !g_bDevMode;
         PlayTrace("developer mode %d", g_bDevMode ? 1 : 0);
         Sounds_Cheat();
         return true;
     }},
    {PLAYCMD_RAIN,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // The theme is compared without regard to case. Rain can be switched while the level is
         // in play, and not in a snow town.
         if (_stricmp(g_MapMgr.GetTheme(), "Snow") == 0 || play.m_nSubState != PLAYSUB_PLAY)
             return Refused(dwId, lParam, "no rain here now");
         play.ToggleRain();
         return true;
     }},
    {MSGBOX_CLOSED,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     { return play.OnBoxAnswer((int)lParam); }},
    {PLAYCMD_MENUITEM,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         play.OnMenuItem((int)lParam);
         return true;
     }},
    {PLAYCMD_HELP,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // Left without a refusal in the log, unlike the cases below.
         if (play.m_nSubState == PLAYSUB_EXITING)
             return true;
         if (play.IsLeaving())
             return Refused(dwId, lParam, "the level is being left");
         if (!play.ExtraFrame())
             return Refused(dwId, lParam, "the screen changed");
         g_nTipFrame = 1;
         CGameplayState::Do(true);
         return true;
     }},
    {PLAYCMD_SETSUBSTATE,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // Sets the sub-state it is given, without the schedule test of PLAYCMD_SUBSTATE; the
         // menu's Restart comes this way.
         play.SetSubState((int)lParam);
         return true;
     }},
    {PLAYCMD_SAVEGAME,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         if (!play.ExtraFrame())
             return Refused(dwId, lParam, "the screen changed");
         // The title screen is opened after the file has been written. If writing fails, the play
         // screen stays and shows the notice, so the running game is not lost.
         if (g_GameMgr.SaveGameDataToFile())
             g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0);
         else
             Dlg_DoVkfMessage("ERROR_SAVEGAME", false, GAMEBOX_NOTICE);
         return true;
     }},
    {PLAYCMD_CLOSE,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // OnBoxAnswer has no branch for GAMEBOX_QUITCONFIRM and returns false, which leaves this
         // box's answer to the game manager.
         CMessageBoxState::DoVkf(GAMEBOX_QUITCONFIRM, "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION",
                                 g_sQuitConfirmationPlayVkfID, MSGBOX_YES, MSGBOX_NO, 0, 0, true,
                                 16, true, 1);
         return true;
     }},
    {PLAYCMD_NEXTLEVEL,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // Raised first, so the status belongs to the level being entered: from level 7 it is
         // level 8 that gets at least status 1, and a better one is kept.
         g_Level.Chosen.nLevel++;
         g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, 1);
         play.SetSubState(PLAYSUB_TRANSITION);
         return true;
     }},
    {PLAYCMD_PASSPORT,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         if (play.IsLeaving())
             return Refused(dwId, lParam, "the level is being left");
         if (!play.ExtraFrame())
             return Refused(dwId, lParam, "the screen changed");
         CLevelState::Do(512, 320);
         return true;
     }},
    {PLAYCMD_CHEATSOUND,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         Sounds_Cheat();
         return true;
     }},
    {PLAYCMD_FPS,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         g_bFps = !g_bFps;
         // The sound is played when the display is switched on, not when it is switched off.
         if (g_bFps)
             Sounds_Cheat();
         return true;
     }},
    {PLAYCMD_PASS,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // Outside play the level may already be ending, and a second pass would start its end
         // again.
         if (play.m_nSubState != PLAYSUB_PLAY)
             return Refused(dwId, lParam, "not in play");
         Sounds_Cheat();
         // Called directly, because a posted PLAYCMD_SUBSTATE with PLAYSUB_LEVEL_PASS is dropped
         // unless the schedule has set its flag.
         play.SetSubState(PLAYSUB_LEVEL_PASS);
         return true;
     }},
    {PLAYCMD_FAIL,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         Sounds_Cheat();
         play.SetSubState(PLAYSUB_LEVEL_FAIL);
         return true;
     }},
    {PLAYCMD_SIGNNEXTLEVEL,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         g_Level.Chosen.nLevel++;
         g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, 1);
         // Does the same as PLAYCMD_NEXTLEVEL but posts the transition, so the sub-state changes
         // when that message is handled and not inside the sign button's own command.
         // PLAYSUB_TRANSITION is not among the steps that need the schedule's flag.
         PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_TRANSITION);
         return true;
     }},
    {PLAYCMD_POPUPTIPOK,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         CPopupTipState::RemoveSignFade();
         return true;
     }},
    {PLAYCMD_POPUPTIPOFF,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         CPopupTipState::RemoveSignFade();
         // From now on RequestPopupTip refuses every tip for this user.
         g_User.SetDisableTips(true);
         return true;
     }},
    {PLAYCMD_POPUPTIPSIGN,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // UpdatePopupTip has cleared the request's time but kept its id, which is read here. The
         // request is wiped after the tip is shown; the other way round, DoSign would be given 0.
         // The two handlers below depend on the same order for their position.
         CPopupTipState::DoSign(play.m_nTipRequestID);
         play.SetTipRequestValues(0, 0, 0, 0, 0);
         return true;
     }},
    {PLAYCMD_POPUPTIPSPRITE,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         CPopupTipState::DoSprite(play.m_nTipRequestID, play.m_nTipRequestX, play.m_nTipRequestY,
                                  play.m_nTipRequestDir);
         play.SetTipRequestValues(0, 0, 0, 0, 0);
         return true;
     }},
    {PLAYCMD_POPUPTIPDIALOG,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         CPopupTipState::Do(play.m_nTipRequestID, play.m_nTipRequestX, play.m_nTipRequestY);
         play.SetTipRequestValues(0, 0, 0, 0, 0);
         return true;
     }},
    {PLAYCMD_SETBARMENU,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // Sent as the second half of a click on the bar, which is why OnCommandUnderBox lets it
         // wait and does not refuse it.
         PlayBar().SetMenu((int)lParam, false);
         return true;
     }},
    {PLAYCMD_DEMOLISHCHEAT,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         if (play.m_nSubState != PLAYSUB_PLAY)
             return Refused(dwId, lParam, "not in play");
         if (g_Kel.IsValid())
             g_Kel.GetDynamicMgr()->AddSprite(2401, 0, 0, 0, "DemolishCheatLogic", 0);
         return true;
     }},
    {PLAYCMD_TRAVEL,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // The order matters: the new level and the travel flag must be in place when the snapshot
         // is taken, so that a game resumed from it goes on to the journey. The transition is
         // posted last.
         g_Level.Chosen.nLevel++;
         g_PlaySession.bDoTravelScreen = true;
         play.UpdateSaveGameDataSpecial();
         PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_TRANSITION);
         return true;
     }},
    {PLAYCMD_NEXTCITY,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     { return GoToCityLevel(g_LevelMgr.GetNextCityLevel()); }},
    {PLAYCMD_PREVCITY,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     { return GoToCityLevel(g_LevelMgr.GetPrevCityLevel()); }},
    {PLAYCMD_MONEYCHEAT,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         Sounds_Cheat();
         g_Player.AddMoney(100000, false);
         return true;
     }},
    {PLAYCMD_RESOURCECHEAT,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         Sounds_Cheat();
         g_Player.AddMaterials(2000);
         g_Player.AddWorkers(7);
         return true;
     }},
    {PLAYCMD_CHANCE,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // The three card commands pass their own id on, and OpenMailCard chooses the card by it.
         play.OpenMailCard(dwId);
         return true;
     }},
    {PLAYCMD_ROYALTY,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         play.OpenMailCard(dwId);
         return true;
     }},
    {PLAYCMD_CHEST,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         play.OpenMailCard(dwId);
         return true;
     }},
    {PLAYCMD_MAILMONEY,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         play.AddMoneyFromMail(lParam, false);
         return true;
     }},
    {PLAYCMD_MAILLOSS,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // The amount is positive for a loss too; the second argument makes it one.
         play.AddMoneyFromMail(lParam, true);
         return true;
     }},
    {PLAYCMD_ENDLESSDONE,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         play.SetSubState(PLAYSUB_TRANSITION);
         return true;
     }},
    {PLAYCMD_SKIPINSTRUCTIONS,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         PlayTips().SkipTutorialInstructions();
         return true;
     }},
    {PLAYCMD_SKIPTUTORIAL,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         // This handler only asks the question. The skipping itself is done in OnBoxAnswer, when
         // PLAYBOX_SKIPTUTORIAL is answered with yes.
         if (!play.ExtraFrame())
             return Refused(dwId, lParam, "the screen changed");
         Dlg_DoVkfYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_SKIPTUTORIALS",
                                      "VIS_SKIP_ENTIRE_TUTORIAL_BODY", false, PLAYBOX_SKIPTUTORIAL);
         return true;
     }},
    {PLAYCMD_LEVEL30,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         g_Level.Chosen.nLevel = 30;
         g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, 30, 1);
         // The level is chosen before the reset, which starts play afresh on it.
         play.SetSubState(PLAYSUB_RESET);
         return true;
     }},
    {PLAYCMD_CAMPAIGNEND,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         PlaySigns().StartSign(6, 500);
         return true;
     }},
    {PLAYCMD_GIFTSIGN,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         PlaySigns().StartSign(4, 0);
         return true;
     }},
    {PLAYCMD_RATESIGN,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         PlaySigns().StartSign(5, 500);
         return true;
     }},
    {PLAYCMD_AMBIENT,
     [](CPlayState& play, unsigned long dwId, long lParam) -> bool
     {
         g_AmbientMgr.ToggleAmbientTrack(250);
         return true;
     }},
};

// Looks for the id in the table and then in the range of blit commands. False means that the play
// screen does not know the command and another handler may take it.
bool CPlayState::OnPlayCommand(unsigned long dwId, long lParam)
{
    for (const PlayCommand& c : s_aPlayCommands)
        if (c.dwId == dwId)
            return c.pfnRun(*this, dwId, lParam);
    // The ids from PLAYCMD_BLIT_AUTO on are used as an index, so the range must not be longer than
    // kBlitChoices with its five entries. The values skip 2: the fourth id, index 3, forces set 3.
    if (dwId >= PLAYCMD_BLIT_AUTO && dwId <= PLAYCMD_BLIT_LAST)
    {
        CDirectSurf::SetLowFuncs(kBlitChoices[dwId - PLAYCMD_BLIT_AUTO]);
        Sounds_Cheat();
        return true;
    }
    return false;
}

// A card is opened at the map position of the selected plot. The selection may have gone between
// the posting and the arrival of the command, in which case no card is opened.
void CPlayState::OpenMailCard(unsigned long dwId)
{
    CMapPlot* pPlot = g_MapMgr.GetSelectedPlot();
    if (!pPlot)
    {
        Refused(dwId, 0, "no plot selected");
        return;
    }
    // The GUI is updated and drawn once more before the card's state is opened over it.
    GetVekGui()->Update();
    GetVekGui()->Draw(false);
    const int x = pPlot->GetMapX(), y = pPlot->GetMapY();
    // Any id other than the first two opens the community chest, so a new kind of card needs a
    // branch of its own before the last one.
    if (dwId == PLAYCMD_CHANCE)
        CMailState::DoChance(x, y);
    else if (dwId == PLAYCMD_ROYALTY)
        CMailState::DoRoyaltyCheck(x, y);
    else
        CMailState::DoCommunityChest(x, y);
}

// The sign of the amount does not choose the direction, bLose does: 500 with bLose takes 500 away,
// while 0 or -500 leaves the money as it is. The sound and the bar's refresh follow in every case.
void CPlayState::AddMoneyFromMail(long lAmount, bool bLose)
{
    if (lAmount > 0)
    {
        if (bLose)
            g_Player.LoseMoney((int)lAmount);
        else
            g_Player.AddMoney((int)lAmount, true);
        int x = 0, y = 0;
        // The splash and the flash need the tab's position; if the bar cannot give it, the money
        // has changed all the same.
        if (TownServices().BarGetTabHeader(BARTAB_MONEY, x, y))
        {
            TownServices().BarDoSplashAni(x - 55, y, "_WHITE");
            TownServices().BarDoTabFlash(BARTAB_MONEY);
        }
    }
    Sounds_MoneyAdd();
    PlayBar().OnDataChange();
}

// nBox says which box closed, while the button comes from a static member of the box class, so it
// has to be read before another box can change it. Here a yes is acted on, and any other answer
// does nothing.
bool CPlayState::OnBoxAnswer(int nBox)
{
    const bool bYes = CMessageBoxState::m_nButtonPressed == MSGBOX_YES;
    if (nBox == PLAYBOX_SKIPTUTORIAL && bYes)
    {
        // The button fades out with the tutorial; a late answer skips
        // nothing.
        if (!Play_IsTutorialLevel())
        {
            Refused(MSGBOX_CLOSED, nBox, "not a tutorial level");
            return false;
        }
        // The level, the user's record and the flags are all set before the snapshot, so that it
        // holds them, and the change to the globe is posted after it.
        g_User.SkipEntireTutorial(g_Level.Chosen.nTrack);
        g_Level.Chosen.nLevel = 4;
        GetVekGui()->RemoveControl(PLAYCMD_SKIPTUTORIAL);
        g_PlaySession.bDoTravelScreen = g_PlayScreen.bReturnToMap = true;
        // Asked before the next line raises the status of level 4, since the question is whether
        // the level was open until now.
        if (!g_LevelMgr.IsLevelUnlocked(g_Level.Chosen.nTrack, 4))
            g_User.SetGlobeSelectLevel(true);
        g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, 4, 1);
        UpdateSaveGameDataSpecial();
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GLOBESTATE_ID);
    }
    else if (nBox == PLAYBOX_QUITWARNING && bYes)
        LeaveByQuitDialog();
    else if (nBox == PLAYBOX_SAVECONFIRM && bYes)
        g_GameMgr.OnCommand(0, PLAYCMD_SAVEGAME, 0);
    // The game manager answers MSGBOX_CLOSED too.
    return false;
}

// Carries out what the quit dialog left in its flags. Leaving the game comes before going to the
// map, and with neither set the title screen follows.
void CPlayState::LeaveByQuitDialog()
{
    if (CQuitState::m_bExitApp)
        PostMessageTVR5(g_hWnd, WM_CLOSE, 0, 0);
    else if (CQuitState::m_bGoToMap)
    {
        // Set before the snapshot, so that the saved game knows the player is travelling. The
        // other two ways out take no snapshot here.
        g_PlaySession.bDoTravelScreen = true;
        g_User.SetGlobeSelectLevel(true);
        UpdateSaveGameDataSpecial();
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GLOBESTATE_ID);
    }
    else
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_TITLE2, 0);
}

// The help and the passport go through the game manager as ordinary commands, so the checks in
// their handlers apply to the menu as well.
void CPlayState::OnMenuItem(int nItem)
{
    switch (nItem)
    {
    case PLAYMENU_HELP: g_GameMgr.OnCommand(0, PLAYCMD_HELP, 0); break;
    case PLAYMENU_OPTIONS: CMessageBoxState::PushDialog(OPTIONS_STATE_ID, true); break;
    // The lost-level argument keeps its default of false, because PLAYCMD_MENU does not open the
    // menu over a level that is won or lost.
    case PLAYMENU_QUIT: CQuitState::Do(true); break;
    case PLAYMENU_PASSPORT:
        // The menu offers it only in play on a career level.
        if (!IsCareer() || m_nSubState != PLAYSUB_PLAY)
        {
            Refused(PLAYCMD_MENUITEM, nItem, "not in career play");
            break;
        }
        g_GameMgr.OnCommand(0, PLAYCMD_PASSPORT, 0);
        break;
    case PLAYMENU_RESTART:
        if (m_nSubState != PLAYSUB_PLAY)
        {
            Refused(PLAYCMD_MENUITEM, nItem, "not in play");
            break;
        }
        // Counted for the whole game and for the level, and not counted when the restart is
        // refused. The reset itself is posted and comes later.
        g_GameStats.IncNumRestarts();
        g_LevelStats.IncNumRestarts();
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
        break;
    default: break;
    }
}

void CPlayState::SaveGameRequest()
{
    if (IsOkToSave())
    {
        // Saving over the game saved before destroys it.
        const bool bOver = g_GameMgr.ExistValidSaveFile(g_Level.Chosen.nTrack);
        // Marks the next box, so it must be called directly before the question is opened; a box
        // opened in between would take the mark.
        if (bOver)
            CMessageBoxState::SetNextDestructive();
        // A yes reaches OnBoxAnswer as PLAYBOX_SAVECONFIRM, which sends PLAYCMD_SAVEGAME; nothing
        // is written before that.
        Dlg_DoVkfYesNo(bOver ? "MSG_SAVECONFIRM2" : "MSG_SAVECONFIRM", false, PLAYBOX_SAVECONFIRM);
    }
    else
        Dlg_DoVkfMessage("CANTSAVERIGHTNOW", false, GAMEBOX_NOTICE);
}

// Sets the whole request at once, with the position before the direction. Five zeros wipe it: id 0
// is no tip and time 0 means that nothing is due.
void CPlayState::SetTipRequestValues(int nTip, int x, int y, int nDir, DWORD dwTime)
{
    m_nTipRequestID = nTip;
    m_nTipRequestX = x;
    m_nTipRequestY = y;
    m_nTipRequestDir = nDir;
    m_dwTipRequestTime = dwTime;
}

// Stores one tip to be shown dwDelay later and returns whether it was accepted. A request already
// waiting is kept and the new one refused; so are tip 0, a tip this user has seen, and any tip
// outside play.
bool CPlayState::RequestPopupTip(int nTip, int x, int y, int nDir, unsigned long dwDelay)
{
    CPlayState* p = g_pPlayState;
    if (!p || g_StateMgr.ExistSaveState() || g_nPlaySubState != PLAYSUB_PLAY ||
        p->ExistTipRequest() || nTip == 0 || g_User.IsDisableTips() || g_User.IsTipDisplayed(nTip))
        return false;
    // One of these three sprites on the screen is enough to refuse the tip.
    for (uint32_t id : {1301u, 1302u, 1303u})
        if (g_Kel.IsValid() && g_Kel.GetDynamicMgr()->GetSpriteFromID(id))
            return false;
    p->SetTipRequestValues(nTip, x, y, nDir, g_dwGameTime + (DWORD)dwDelay);
    // Clicks are ignored slightly longer than the tip takes to come due, so that none slips in
    // just before it. With a delay of 500 at game time 10000, the tip is due at 10500 and clicks
    // are ignored for 550.
    Utils_AddIgnoreClickTime((DWORD)dwDelay + 50);
    return true;
}

// Supplies a position for callers that have none: tip 1 goes to 512, 384 and the others to 650,
// 190.
bool CPlayState::RequestPopupTip(int nTip, unsigned long dwDelay)
{
    return nTip == 1 ? RequestPopupTip(nTip, 512, 384, 5, dwDelay)
                     : RequestPopupTip(nTip, 650, 190, 5, dwDelay);
}

// Posts the waiting tip once its time has come. The time counts as reached when the clock equals
// it, and true is returned for the one call that posts.
bool CPlayState::UpdatePopupTip()
{
    if (m_nTipRequestID < 1 || !m_dwTipRequestTime || g_dwGameTime < m_dwTipRequestTime)
        return false;
    // Cleared before posting, so that the next update does not post the tip again while the
    // command is still on its way. The id has to stay, as PLAYCMD_POPUPTIPSIGN reads it.
    m_dwTipRequestTime = 0;
    PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_POPUPTIPSIGN, 0);
    return true;
}
