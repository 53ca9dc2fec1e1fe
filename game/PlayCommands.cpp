// The play screen's commands, its boxes' answers, the in-game menu's items,
// the save request and the popup-tip request. A posted command arrives after
// its click or from a script, so a handler whose sender is only offered in
// some conditions checks them again and otherwise changes nothing.
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsValues.h"
#include "game/AmbientMgr.h"
#include "game/Dialogs.h"
#include "game/GameCommands.h"
#include "game/GameMgr.h"
#include "game/GameplayState.h"
#include "game/LevelMgr.h"
#include "game/LevelState.h"
#include "game/MailState.h"
#include "game/MenuState.h"
#include "game/MessageBoxState.h"
#include "game/OptionsState.h"
#include "game/PlayNeighbours.h"
#include "game/PlayState.h"
#include "game/PopupTipState.h"
#include "game/Sounds.h"
#include "game/StateMgr.h"
#include "game/User.h"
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
    // Answers true so that a refused command counts as handled and is not offered to anyone else.
    PlayTrace("command %lu %ld refused: %s", dwId, lParam, pWhy);
    Utils_LogTrace("CPlayState::OnCommand() - %lu refused: %s\n", dwId, pWhy);
    return true;
}

bool IsCareer()
{
    return g_nPlayMode == LEVELMODE_CAREER;
}

// The instruction sets 44151 to 44155 force.
const int kBlitChoices[] = {-1, 0, 1, 3, 4};

} // namespace

void CPlayState::ExtraFrame()
{
    // Brings the screen's own update up to date once before another state is opened over it or
    // takes its place.
    OnUpdate();
}

// Offers a command to the bar, the signs, the talk tester while it is active, and last to the
// screen's own switch; the first to answer true ends the search. The bar and the signs take an
// int, so numbers above 0x7FFFFFFF go past both.
bool CPlayState::OnCommand(unsigned short, unsigned long dwId, long lParam)
{
    // The bar's tabs and menu first, then the sign buttons.
    if (dwId <= 0x7FFFFFFF && (PlayBar().OnCommand((int)dwId) || PlaySigns().OnCommand((int)dwId)))
        return true;
    if (PlayTalkTester().IsActive() && PlayTalkTester().OnCommand(dwId, lParam))
        return true;
    return OnPlayCommand(dwId, lParam);
}

bool CPlayState::OnPlayCommand(unsigned long dwId, long lParam)
{
    switch (dwId)
    {
    case PLAYCMD_QUITDIALOG: CQuitState::Do(true); return true;
    case PLAYCMD_MENU:
        ExtraFrame();
        g_StateMgr.PushState(MENU_STATE_ID, 0, nullptr, 0);
        return true;
    case PLAYCMD_REACTIVATED:
        if (PlayTalkTester().IsActive())
            PlayTalkTester().OnRefresh();
        return true;
    case PLAYCMD_SUBSTATE:
        // Only the schedule asks for these; one it posted before a reset is
        // stale.
        if (lParam == PLAYSUB_LEVEL_PREPASS || lParam == PLAYSUB_LEVEL_EARNINGS ||
            lParam == PLAYSUB_LEVEL_PASS || lParam == PLAYSUB_INTRO_GAMEPLAY ||
            lParam == PLAYSUB_INTRO_GO)
        {
            // m_bScheduledPosted vouches for these five. Without it the command is dropped but
            // still counts as handled. Other substates, such as the PLAYSUB_TRANSITION posted by
            // PLAYCMD_SIGNNEXTLEVEL, pass without the mark.
            if (!m_bScheduledPosted)
            {
                PlayTrace("ignored substate %ld", lParam);
                return true;
            }
        }
        // Cleared before the change, so one mark lets one substate through and a mark set while
        // SetSubState runs is kept.
        m_bScheduledPosted = false;
        SetSubState((int)lParam);
        return true;
    case PLAYCMD_DEVMODE:
        g_bDevMode = !g_bDevMode;
        PlayTrace("developer mode %d", g_bDevMode ? 1 : 0);
        Sounds_Cheat();
        return true;
    case PLAYCMD_RAIN:
        if (_stricmp(g_MapMgr.GetTheme(), "Snow") == 0 || m_nSubState != PLAYSUB_PLAY)
            return Refused(dwId, lParam, "no rain here now");
        ToggleRain();
        return true;
    case GAMECMD_MSGBOXCLOSED: return OnBoxAnswer((int)lParam);
    case PLAYCMD_MENUITEM: OnMenuItem((int)lParam); return true;
    case PLAYCMD_HELP:
        if (m_nSubState == PLAYSUB_EXITING)
            return true;
        ExtraFrame();
        g_nTipFrame = 1;
        CGameplayState::Do(true);
        return true;
    // Unlike PLAYCMD_SUBSTATE this has no schedule check and leaves m_bScheduledPosted alone.
    case PLAYCMD_SETSUBSTATE: SetSubState((int)lParam); return true;
    case PLAYCMD_SAVEGAME:
        ExtraFrame();
        // The title screen follows only a successful save; after a failed one the player stays in
        // the level and gets a message.
        if (g_GameMgr.SaveGameDataToFile())
            g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0);
        else
            Dlg_DoVkfMessage("ERROR_SAVEGAME", false, GAMEBOX_NOTICE);
        return true;
    case PLAYCMD_CLOSE:
        CMessageBoxState::DoVkf(GAMEBOX_QUITCONFIRM, "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION",
                                g_sQuitConfirmationPlayVkfID, GAMEBTN_YES, GAMEBTN_NO, 0, 0, true,
                                16, true, 1);
        return true;
    case PLAYCMD_NEXTLEVEL:
        // Raised first, because the next call opens the new number: going on from level 7 gives
        // level 8 status 1.
        g_nLevel++;
        g_User.SetLevelStatusIfBetter(g_nTrack, g_nLevel, 1);
        SetSubState(PLAYSUB_TRANSITION);
        return true;
    case PLAYCMD_PASSPORT:
        ExtraFrame();
        CLevelState::Do(512, 320);
        return true;
    case PLAYCMD_CHEATSOUND: Sounds_Cheat(); return true;
    case PLAYCMD_FPS:
        // The sound confirms switching on; switching off is silent.
        g_bFps = !g_bFps;
        if (g_bFps)
            Sounds_Cheat();
        return true;
    case PLAYCMD_PASS:
        if (m_nSubState != PLAYSUB_PLAY)
            return Refused(dwId, lParam, "not in play");
        Sounds_Cheat();
        // Set directly, so the pass does not depend on the schedule's mark that PLAYCMD_SUBSTATE
        // asks for.
        SetSubState(PLAYSUB_LEVEL_PASS);
        return true;
    case PLAYCMD_FAIL:
        Sounds_Cheat();
        SetSubState(PLAYSUB_LEVEL_FAIL);
        return true;
    case PLAYCMD_SIGNNEXTLEVEL:
        g_nLevel++;
        g_User.SetLevelStatusIfBetter(g_nTrack, g_nLevel, 1);
        // Posted rather than set at once as in PLAYCMD_NEXTLEVEL, so the transition starts when
        // the message arrives, after this handler has returned.
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_TRANSITION);
        return true;
    case PLAYCMD_POPUPTIPOK: CPopupTipState::RemoveSignFade(); return true;
    case PLAYCMD_POPUPTIPOFF:
        CPopupTipState::RemoveSignFade();
        g_User.SetDisableTips(true);
        return true;
    case PLAYCMD_POPUPTIPSIGN:
    case PLAYCMD_POPUPTIPSPRITE:
    case PLAYCMD_POPUPTIPDIALOG:
        // All three show the request stored by SetTipRequestValues but use different parts of it:
        // the sign takes the number alone, the sprite also the position and direction, the dialog
        // the number and position.
        if (dwId == PLAYCMD_POPUPTIPSIGN)
            CPopupTipState::DoSign(m_nTipRequestID);
        else if (dwId == PLAYCMD_POPUPTIPSPRITE)
            CPopupTipState::DoSprite(m_nTipRequestID, m_nTipRequestX, m_nTipRequestY,
                                     m_nTipRequestDir);
        else
            CPopupTipState::Do(m_nTipRequestID, m_nTipRequestX, m_nTipRequestY);
        // Cleared after the tip has read its values; a number of 0 is what UpdatePopupTip takes as
        // no request.
        SetTipRequestValues(0, 0, 0, 0, 0);
        return true;
    case BAR_SETMENU_COMMAND: PlayBar().SetMenu((int)lParam, false); return true;
    case PLAYCMD_DEMOLISHCHEAT:
        if (m_nSubState != PLAYSUB_PLAY)
            return Refused(dwId, lParam, "not in play");
        if (g_Kel.IsValid())
            g_Kel.GetDynamicMgr()->AddSprite(2401, 0, 0, 0, "DemolishCheatLogic", 0);
        return true;
    case PLAYCMD_TRAVEL:
        g_nLevel++;
        g_bDoTravelScreen = true;
        // Called after the level and the travel flag have changed, so that both already have their
        // new values.
        UpdateSaveGameDataSpecial();
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_TRANSITION);
        return true;
    case PLAYCMD_NEXTCITY:
    case PLAYCMD_PREVCITY:
    {
        const int n = dwId == PLAYCMD_NEXTCITY ? g_LevelMgr.GetNextCityLevel()
                                               : g_LevelMgr.GetPrevCityLevel();
        // -1 means there is no such city; the level then stays and nothing is reset.
        if (n != -1)
        {
            g_nLevel = n;
            PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_RESET);
        }
        return true;
    }
    case PLAYCMD_MONEYCHEAT:
        Sounds_Cheat();
        g_Player.AddMoney(100000, false);
        return true;
    case PLAYCMD_RESOURCECHEAT:
        Sounds_Cheat();
        g_Player.AddMaterials(2000);
        g_Player.AddWorkers(7);
        return true;
    case PLAYCMD_CHANCE:
    case PLAYCMD_ROYALTY:
    case PLAYCMD_CHEST: OpenMailCard(dwId); return true;
    case PLAYCMD_MAILMONEY:
    case PLAYCMD_MAILLOSS: AddMoneyFromMail(lParam, dwId == PLAYCMD_MAILLOSS); return true;
    case PLAYCMD_ENDLESSDONE: SetSubState(PLAYSUB_TRANSITION); return true;
    case PLAYCMD_SKIPINSTRUCTIONS: PlayTips().SkipTutorialInstructions(); return true;
    case PLAYCMD_SKIPTUTORIAL:
        ExtraFrame();
        Dlg_DoVkfYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_SKIPTUTORIALS",
                                     "VIS_SKIP_ENTIRE_TUTORIAL_BODY", false, PLAYBOX_SKIPTUTORIAL);
        return true;
    case PLAYCMD_LEVEL30:
        g_nLevel = 30;
        g_User.SetLevelStatusIfBetter(g_nTrack, 30, 1);
        SetSubState(PLAYSUB_RESET);
        return true;
    case PLAYCMD_CAMPAIGNEND: PlaySigns().StartSign(6, 500); return true;
    case PLAYCMD_GIFTSIGN: PlaySigns().StartSign(4, 0); return true;
    case PLAYCMD_RATESIGN: PlaySigns().StartSign(5, 500); return true;
    case PLAYCMD_AMBIENT: g_AmbientMgr.ToggleAmbientTrack(250); return true;
    default:
        // The distance from PLAYCMD_BLIT_AUTO is the index into kBlitChoices: two above it reads
        // entry 2, which is 1. The table has five entries, so the range of commands can't grow
        // without it.
        if (dwId >= PLAYCMD_BLIT_AUTO && dwId <= PLAYCMD_BLIT_LAST)
        {
            CDirectSurf::SetLowFuncs(kBlitChoices[dwId - PLAYCMD_BLIT_AUTO]);
            Sounds_Cheat();
            return true;
        }
        return false;
    }
}

void CPlayState::OpenMailCard(unsigned long dwId)
{
    // The card opens at the selected plot's map position, so without a plot there is nowhere to
    // put it.
    CMapPlot* pPlot = g_MapMgr.GetSelectedPlot();
    if (!pPlot)
    {
        Refused(dwId, 0, "no plot selected");
        return;
    }
    // The GUI is updated and drawn before the card's state opens.
    GetVekGui()->Update();
    GetVekGui()->Draw(false);
    const int x = pPlot->GetMapX(), y = pPlot->GetMapY();
    if (dwId == PLAYCMD_CHANCE)
        CMailState::DoChance(x, y);
    else if (dwId == PLAYCMD_ROYALTY)
        CMailState::DoRoyaltyCheck(x, y);
    else
        CMailState::DoCommunityChest(x, y);
}

void CPlayState::AddMoneyFromMail(long lAmount, bool bLose)
{
    // A loss comes as a positive amount too, with bLose giving the direction. Zero or less moves
    // no money and shows no animation, but the sound and the bar's refresh below still happen.
    if (lAmount > 0)
    {
        if (bLose)
            g_Player.LoseMoney((int)lAmount);
        else
            g_Player.AddMoney((int)lAmount, true);
        int x = 0, y = 0;
        // The splash and the flash need the money tab's position; if the bar can't give it they
        // are left out, and the money has already been booked.
        if (TownServices().BarGetTabHeader(BARTAB_MONEY, x, y))
        {
            TownServices().BarDoSplashAni(x - 55, y, "_WHITE");
            TownServices().BarDoTabFlash(BARTAB_MONEY);
        }
    }
    Sounds_MoneyAdd();
    PlayBar().OnDataChange();
}

bool CPlayState::OnBoxAnswer(int nBox)
{
    // The box number comes with the command, but the pressed button is read from the box's static
    // member. Each branch below needs Yes, so another answer changes nothing here.
    const bool bYes = CMessageBoxState::m_nButtonPressed == GAMEBTN_YES;
    if (nBox == PLAYBOX_SKIPTUTORIAL && bYes)
    {
        // The button fades out with the tutorial; a late answer skips
        // nothing.
        if (!Play_IsTutorialLevel())
        {
            Refused(GAMECMD_MSGBOXCLOSED, nBox, "not a tutorial level");
            return false;
        }
        g_User.SkipEntireTutorial(g_nTrack);
        g_nLevel = 4;
        GetVekGui()->RemoveControl(PLAYCTRL_SKIPTUTORIAL);
        g_bDoTravelScreen = g_bReturnToMap = true;
        // Asked before the status is raised below, so that it tells whether level 4 was open
        // before the tutorial was skipped.
        if (!g_LevelMgr.IsLevelUnlocked(g_nTrack, 4))
            g_User.SetGlobeSelectLevel(true);
        g_User.SetLevelStatusIfBetter(g_nTrack, 4, 1);
        // Comes after the level, the flags and the status have been set, and before the change to
        // the globe is posted.
        UpdateSaveGameDataSpecial();
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GLOBESTATE_ID);
    }
    else if (nBox == PLAYBOX_QUITWARNING && bYes)
    {
        // Leaving the program comes before going to the map if both flags are set; with neither,
        // the title screen follows.
        if (CQuitState::m_bExitApp)
            PostMessageTVR5(g_hWnd, WM_CLOSE, 0, 0);
        else if (CQuitState::m_bGoToMap)
        {
            g_bDoTravelScreen = true;
            g_User.SetGlobeSelectLevel(true);
            UpdateSaveGameDataSpecial();
            PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GLOBESTATE_ID);
        }
        else
            PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_TITLE2, 0);
    }
    else if (nBox == PLAYBOX_SAVECONFIRM && bYes)
        g_GameMgr.OnCommand(0, PLAYCMD_SAVEGAME, 0);
    // The game manager answers 42045 too.
    return false;
}

void CPlayState::OnMenuItem(int nItem)
{
    switch (nItem)
    {
    // Help and the passport go through the game manager's OnCommand at once instead of being
    // posted.
    case PLAYMENU_HELP: g_GameMgr.OnCommand(0, PLAYCMD_HELP, 0); break;
    case PLAYMENU_OPTIONS: COptionsState::Do(true); break;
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
        // Counted for the whole game and for the level before the reset is posted.
        g_GameStats.IncNumRestarts();
        g_LevelStats.IncNumRestarts();
        // Sent as PLAYCMD_SETSUBSTATE, so the reset arrives without touching the schedule's mark.
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
        break;
    default: break;
    }
}

void CPlayState::SaveGameRequest()
{
    // Nothing is saved here. The question's wording depends on whether the track already has a
    // valid save file, and a Yes comes back through OnBoxAnswer, which runs PLAYCMD_SAVEGAME.
    if (IsOkToSave())
        Dlg_DoVkfYesNo(g_GameMgr.ExistValidSaveFile(g_nTrack) ? "MSG_SAVECONFIRM2"
                                                              : "MSG_SAVECONFIRM",
                       false, PLAYBOX_SAVECONFIRM);
    else
        Dlg_DoVkfMessage("CANTSAVERIGHTNOW", false, GAMEBOX_NOTICE);
}

// There is one slot for a request: new values replace the old ones, and five zeros empty it.
void CPlayState::SetTipRequestValues(int nTip, int x, int y, int nDir, DWORD dwTime)
{
    m_nTipRequestID = nTip;
    m_nTipRequestX = x;
    m_nTipRequestY = y;
    m_nTipRequestDir = nDir;
    m_dwTipRequestTime = dwTime;
}

// Stores a tip to be shown after the delay; UpdatePopupTip posts it when it is due. False means
// nothing was stored, so a caller that still wants the tip has to ask again.
bool CPlayState::RequestPopupTip(int nTip, int x, int y, int nDir, unsigned long dwDelay)
{
    CPlayState* p = g_pPlayState;
    // The null test has to come first, as a later condition calls through p. A waiting request is
    // kept, not replaced.
    if (!p || g_StateMgr.ExistSaveState() || g_nPlaySubState != PLAYSUB_PLAY ||
        p->ExistTipRequest() || nTip == 0 || g_User.IsDisableTips() || g_User.IsTipDisplayed(nTip))
        return false;
    // If any of these three sprites is already there, the new tip is turned down.
    for (uint32_t id : {1301u, 1302u, 1303u})
        if (g_Kel.IsValid() && g_Kel.GetDynamicMgr()->GetSpriteFromID(id))
            return false;
    // The due time is on the game clock: at 10000 with a delay of 500 the tip is due at 10500.
    p->SetTipRequestValues(nTip, x, y, nDir, g_dwGameTime + (DWORD)dwDelay);
    // Clicks are ignored for 50 ms longer than the delay, 550 in that example, so that a click
    // made while waiting doesn't hit the tip as it appears.
    Utils_AddIgnoreClickTime((DWORD)dwDelay + 50);
    return true;
}

bool CPlayState::RequestPopupTip(int nTip, unsigned long dwDelay)
{
    // Tip 1 gets a place of its own, at 512, 384; the others share 650, 190.
    return nTip == 1 ? RequestPopupTip(nTip, 512, 384, 5, dwDelay)
                     : RequestPopupTip(nTip, 650, 190, 5, dwDelay);
}

bool CPlayState::UpdatePopupTip()
{
    // A due time of 0 means the tip has already been posted, or there is none.
    if (m_nTipRequestID < 1 || !m_dwTipRequestTime || g_dwGameTime < m_dwTipRequestTime)
        return false;
    // Cleared before posting, so the next update doesn't post the tip again. The number and
    // position stay until the handler in OnPlayCommand has used them and empties the slot.
    m_dwTipRequestTime = 0;
    PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_POPUPTIPSIGN, 0);
    return true;
}
