// The play sub-states: entering one, the level reset, the win and loss
// tests, the wind-down after a win and the exit of a level, and the delayed
// sub-states and commands.
#include <algorithm>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSprites.h"
#include "game/play/AmbientMgr.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/levels/User.h"
#include "game/presentation/Fades.h"
#include "game/talk/TipMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

namespace
{

const char* const kJingle = "GAME_GOALSCOMPLETED";

CSound* FindSound(const char* pName)
{
    CSoundMgr* p = Utils_KelSoundMgr();
    return p ? p->GetSound(pName) : nullptr;
}

bool IsCareer()
{
    return g_Level.Chosen.nMode == LEVELMODE_CAREER;
}

// A player house in trouble holds the win: damaged or under repair, smoke,
// rowdy tenants, a medical emergency, or a crew at work on one of them.
bool PlayerHouseInTrouble()
{
    static const int s_anStates[] = {1, 2, 20, 21, 22, 23, 24, 25};
    for (int n : s_anStates)
        if (g_MapMgr.GetNumPlotsEx(n, OWNER_PLAYER, HOUSETYPE_HOUSE) > 0)
            return true;
    return false;
}

DWORD MayorDelay(DWORD dwStart, DWORD dwNow, DWORD dwStop)
{
    DWORD d = dwStart;
    if (dwStop > dwNow)
        d = dwStop - dwNow + 500;
    return std::min<DWORD>(std::max<DWORD>(d, 500), 5000);
}

// The level passed, into the profile: the best rating and time (expert
// time earns three stars; the tutorial always does) and the next level
// opened. Recorded when the goals are met, so a run that ends before the
// pass sign keeps the win, and again, changing nothing, as the pass begins.
int RecordLevelPassed()
{
    const bool bTutorial = Play_IsTutorialLevel();
    const int nRating =
        (g_LevelInPlay.dwLevelTime <= g_LevelMgr.GetLevelExpertTimeInMillis() || bTutorial) ? 3 : 2;
    g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, nRating);
    g_User.SetLevelBestTimeIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel,
                                    g_LevelInPlay.dwLevelTime);
    if (bTutorial)
        g_User.SetLevelBestTimeIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, 30000);
    // Casual mode opens the next level.
    if (!IsCareer())
    {
        g_User.SetCasualLevelStatus(g_Level.Chosen.nLevel, 2);
        g_User.SetCasualLevelStatus(g_Level.Chosen.nLevel + 1, 1);
    }
    else
        g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel + 1, 1);
    return nRating;
}

} // namespace

DWORD Play_WinDelay(bool bMayorTalks, bool bForemanTalks, DWORD dwNow, DWORD dwMayorStop)
{
    if (!bMayorTalks && !bForemanTalks)
        return 100;
    if (!bMayorTalks)
        return 500;
    return MayorDelay(2500, dwNow, dwMayorStop);
}

DWORD Play_EarningsDelay(bool bMayorTalks, DWORD dwNow, DWORD dwMayorStop)
{
    return bMayorTalks ? MayorDelay(1500, dwNow, dwMayorStop) : 250;
}

DWORD Play_PrePassDelay(DWORD dwSubStateTime)
{
    return dwSubStateTime <= 3000 ? 3100 - dwSubStateTime : 100;
}

void CPlayState::SetSubStateDelay(int n, DWORD dwMs)
{
    m_nDelaySubState = n;
    m_dwDelaySubStateTime = g_dwGameTime + dwMs;
    PlayTrace("schedule substate %d at %u", n, (unsigned)m_dwDelaySubStateTime);
}

void CPlayState::SetCommandDelay(int nId, DWORD dwMs)
{
    m_nDelayCommand = nId;
    m_dwDelayCommandTime = g_dwGameTime + dwMs;
    PlayTrace("schedule command %d at %u", nId, (unsigned)m_dwDelayCommandTime);
}

bool CPlayState::SetSubState(int n)
{
    // Enter the sub-state.
    const int nOld = m_nSubState;
    m_nSubState = n;
    m_dwSubStateTime = 0;
    g_nPlaySubState = n;
    PlayTrace("substate %d", n);
    // The earnings jingle fades as the earnings screen ends.
    if (nOld == PLAYSUB_LEVEL_EARNINGS)
        if (CSound* p = FindSound(kJingle))
            if (p->IsBufPlaying())
                p->FadeBufVolume(65, 500, 1);
    // Rain stops in the sub-states around a level's play.
    switch (n)
    {
    case PLAYSUB_RESET:
    case PLAYSUB_LEVEL_PREPASS:
    case PLAYSUB_LEVEL_EARNINGS:
    case PLAYSUB_LEVEL_PASS:
    case PLAYSUB_LEVEL_FAIL:
    case PLAYSUB_TRANSITION:
    case PLAYSUB_EXITING: StopRain(); break;
    default: break;
    }
    // The sub-state's own set-up.
    bool bOk = false;
    switch (n)
    {
    case PLAYSUB_RESET:
        // A schedule made for the old level dies with it.
        m_nDelaySubState = PLAYSUB_NONE;
        m_dwDelaySubStateTime = 0;
        m_nDelayCommand = 0;
        m_dwDelayCommandTime = 0;
        m_bScheduledPosted = false;
        plat::SetCursorShape(plat::kCursorWatch);
        bOk = SetSub_Reset();
        plat::SetCursorShape(plat::kCursorArrow);
        break;
    case PLAYSUB_PLAY: bOk = SetSub_Play(); break;
    case PLAYSUB_LEVEL_PREPASS: bOk = SetSub_Level_PrePass(); break;
    case PLAYSUB_LEVEL_EARNINGS: bOk = SetSub_Level_Earnings(); break;
    case PLAYSUB_LEVEL_PASS: bOk = SetSub_Level_Pass(); break;
    case PLAYSUB_LEVEL_FAIL: bOk = SetSub_Level_Fail(); break;
    case PLAYSUB_INTRO_LEVEL: bOk = SetSub_Intro_Level(); break;
    case PLAYSUB_INTRO_GAMEPLAY: bOk = SetSub_Intro_Gameplay(); break;
    case PLAYSUB_INTRO_GO: bOk = SetSub_Intro_Go(); break;
    case PLAYSUB_TRANSITION: bOk = SetSub_Transition(); break;
    case PLAYSUB_OVER_NAME: bOk = SetSub_Over_Name(); break;
    case PLAYSUB_OVER_FINAL: bOk = SetSub_Over_Final(); break;
    case PLAYSUB_EXITING: bOk = SetSub_Exiting(); break;
    default: break;
    }
    if (!bOk)
    {
        // An entry that called SetSubState itself has left its own number.
        if (m_nSubState == n)
            m_nSubState = PLAYSUB_NONE;
        PlayTrace("substate %d refused", n);
        return false;
    }
    return true;
}

bool CPlayState::SetSub_Reset()
{
    Utils_LogTrace("CPlayState::SetSub_Reset() - ENTER (Level = %i\n", g_Level.Chosen.nLevel);
    PlayTrace("reset level %d track %d mode %d", g_Level.Chosen.nLevel, g_Level.Chosen.nTrack,
              g_Level.Chosen.nMode);
    PlaySigns().EndConfetti(true);
    PlayEffects().RemoveRain();
    // The veil of a level left goes: the new level's transition covers the
    // black it leaves on the screen.
    Fades_RemoveVeil();
    // The level's data.
    g_Level.LoadChosen();
    g_bLoadLevelsFromFile = false;
    // The level's flags and clock.
    g_LevelInPlay = {};
    // The town's music, or the default track.
    const int nCity = g_LevelMgr.GetCityID();
    if (nCity != 0 && nCity != Sounds_GetInternalMusicTrackIndex())
        Sounds_MusicTrack(nCity, 5000);
    else if (nCity == 0 && Sounds_GetInternalMusicTrackIndex() != 20)
        Sounds_MusicTrack(20, 5000);
    // The level counts as begun; its clock starts.
    g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, 1);
    g_LevelInPlay.dwLevelTimer = g_LevelMgr.GetLevelTimer();
    // The play screen's buttons, multiplier and save permission. The last
    // level's skip-tutorial button goes before the new level is shown, not
    // fading over it.
    GetVekGui()->RemoveControl(PLAYCMD_SKIPTUTORIAL);
    EnableSaveButton(false);
    g_PlaySession.nMulti = 1;
    g_PlaySession.bOkToSave = false;
    g_PlayScreen.dwLastTipTime = g_dwGameTime;
    g_FrameInput.bGuiButtonClick = g_FrameInput.bRawLeftClick = false;
    // The level's statistics and leftover sprites.
    g_LevelStats.ResetStats();
    g_PlayScreen.bReturnToMap = false;
    Utils_RemoveSpriteID(PLAY_COIN_SPRITE_ID, false);
    Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, false);
    Utils_RemoveSpriteID(PLOT_VEHICLE_SPRITE_ID, false);
    // The profile's last and highest level.
    g_GameMgr.SetLastLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode);
    g_GameMgr.SetMaxLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode);
    // The town.
    if (!g_MapMgr.Init(g_LevelMgr.GetMapThemeString(), g_LevelMgr.GetMapImageRezString(),
                       g_LevelMgr.GetMapPlotRezString(), g_LevelMgr.GetMapLayoutRezString()))
    {
        Utils_LogTrace("CPlayState::SetSub_Reset() - the town of level %i cannot be set up\n",
                       g_Level.Chosen.nLevel);
        // Nothing of the level can be shown: the title says why. The snapshot
        // is the last one taken, so a quit on the way keeps what was saved.
        PlayTrace("level %d cannot be set up: to the title", g_Level.Chosen.nLevel);
        m_nSubState = g_nPlaySubState = PLAYSUB_EXITING;
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, TITLESTATE_ID);
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_LOADERROR, LOADERROR_NOTOWN);
        return false;
    }
    // Ambience.
    g_AmbientMgr.SetupForLevel(g_Level.Chosen.nLevel);
    StartDefaultAmbientTrackForCurLevel();
    // The advisors' talk and the cover sprites.
    PlayTalk().Init(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, g_LevelMgr.GetHoodID(),
                    g_LevelMgr.GetPersonID());
    AddCoverupSprites();
    g_EventMgr.Init();
    PlayTips().ReInitForLevel(g_Level.Chosen.nLevel);
    // The player's starting resources.
    g_Player.Init();
    g_Player.AddMoney(g_LevelMgr.GetPlayerStartMoney(), false);
    g_Player.AddMaterials(g_LevelMgr.GetPlayerStartMaterials());
    g_Player.AddWorkers(g_LevelMgr.GetPlayerStartWorkers());
    g_Player.AddFarmers(g_LevelMgr.GetPlayerStartFarmers());
    // The advisors.
    const bool bTutorial = Play_IsTutorialLevel();
    PlayMayor().Init(g_LevelMgr.GetPersonID(), true);
    if (bTutorial)
        PlayMayor().SetAlwaysAppear();
    PlayForeman().Init(11, true);
    // The goals.
    g_GoalMgr.SetUpLevel();
    g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
    // Snow on a snow town.
    if (!_stricmp(g_MapMgr.GetTheme(), "Snow"))
    {
        if (!PlayEffects().ExistSnow())
            PlayEffects().AddSnow();
    }
    else
        PlayEffects().RemoveSnow();
    if (IsCareer() && g_Level.Chosen.nLevel == 11)
        PlayEffects().AddRain();
    // The goal signs' pictures.
    if (CImageMgr* pImages = Utils_KelImageMgr())
        pImages->LoadImage("GAME_SIGNS_GOALS", g_Level.Chosen.nLevel, &g_RezMgr,
                           "GAME_IMAGES_SIGNS_GOALS");
    // The bar, with the money menu outside the tutorial.
    PlayBar().Init();
    PlayBar().SetMenu(bTutorial ? BARMENU_NONE : BARMENU_MONEY, false);
    // The top bar and the radius.
    PlayTopBar().Init(g_Level.Chosen.nMode);
    PlayTopBar().Update();
    PlayRadius().Init();
    ShowNewScreen(true);
    SetSubState(PLAYSUB_INTRO_LEVEL);
    return true;
}

void CPlayState::ShowNewScreen(bool bAllGui)
{
    DrawMainObjects();
    GetVekGui()->Draw(bAllGui);
    if (g_Kel.IsValid())
    {
        g_Kel.UpdateObjects(1);
        g_Kel.UpdateObjects(1);
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
    }
    PlayEffects().DoRandomTransition(650);
    plat::SetCursorShape(plat::kCursorArrow);
}

bool CPlayState::SetSub_Level_PrePass()
{
    PlayBar().SetMenu(BARMENU_MONEY, false);
    if (IsCareer() && ((g_Level.Chosen.nTrack == LEVELTRACK_CAREER && g_Level.Chosen.nLevel > 3) ||
                       g_Level.Chosen.nTrack == LEVELTRACK_BONUS))
        Sounds_GoalsCompleted(true);
    Sounds_ScaleMusicTrackVolume(35, 3000);
    PlaySigns().DoStarBurst(7);
    return true;
}

bool CPlayState::SetSub_Level_Earnings()
{
    PlayBar().SetMenu(BARMENU_MONEY, false);
    g_MapMgr.DoAddEarningsSequence();
    if (CSound* p = FindSound(kJingle))
        p->FadeBufVolume(Sounds_ScaleVolumeToMaster(65), 5000, 0);
    return true;
}

bool CPlayState::SetSub_Level_Fail()
{
    UpdateSaveGameDataSpecial();
    g_MapMgr.StopLoopingSounds();
    PlayBar().StopLoopingSounds();
    g_MapMgr.ClearSelectedPlot();
    PlayBar().SetMenu(BARMENU_MONEY, false);
    PlaySigns().StartSign(2, 500);
    g_GameMgr.WriteSettings();
    return true;
}

bool CPlayState::SetSub_Level_Pass()
{
    // The level's earnings go to the profile.
    g_User.AddCareerEarnings(g_LevelStats.GetCareerEarnings());
    g_LevelStats.ResetCareerEarnings();
    if (IsCareer())
        UpdateSaveGameDataSpecial();
    // The town falls quiet.
    g_MapMgr.StopLoopingSounds();
    PlayBar().StopLoopingSounds();
    g_MapMgr.ClearSelectedPlot();
    // The profile keeps the best rating and time.
    const int nRating = RecordLevelPassed();
    if (IsCareer())
    {
        g_PlayScreen.bReturnToMap = false;
        if (g_LevelMgr.IsLastCityLevel(g_Level.Chosen.nLevel))
        {
            g_PlayScreen.bReturnToMap = true;
            g_User.SetGlobeSelectLevel(true);
        }
    }
    PlayTrace("pass rating %d level time %u%s", nRating, (unsigned)g_LevelInPlay.dwLevelTime,
              g_PlayScreen.bReturnToMap ? " back to the globe" : "");
    g_GameMgr.WriteSettings();
    // The level-passed sign and confetti.
    PlaySigns().StartSign(3, 500);
    PlaySigns().StartConfetti();
    return true;
}

bool CPlayState::SetSub_Intro_Level()
{
    UpdateSaveGameDataSpecial();
    if (IsCareer())
        PlaySigns().StartSign(1, 0);
    else
    {
        PlayMayor().StartTalking("EndlessIntro", 500, false);
        SetSubStateDelay(PLAYSUB_INTRO_GAMEPLAY, 100);
    }
    return true;
}

bool CPlayState::SetSub_Intro_Gameplay()
{
    if (Play_IsTutorialLevel())
    {
        PlayBar().SetIgnoreMouseEvents();
        g_MapMgr.SetIgnoreMouseEvents();
        g_MapMgr.SetNoSelectOnAllPlots();
        AddSkipTutorialButton();
    }
    SetSubStateDelay(PLAYSUB_INTRO_GO, 500);
    return true;
}

bool CPlayState::SetSub_Intro_Go()
{
    return SetSubState(PLAYSUB_PLAY);
}

bool CPlayState::SetSub_Transition()
{
    PlaySigns().EndConfetti(false);
    Sounds_ScaleMusicTrackVolume(100, 5000);
    // A career level is left once the screen is dark (the sign or the
    // passport that led here darkened it already); the end of an endless
    // game lets the confetti fall out and keeps the town under the score box.
    if (IsCareer())
        Fades_AddVeil(FADES_VEIL_MS);
    return true;
}

bool CPlayState::SetSub_Over_Name()
{
    g_PlaySession.bGameOver = true;
    g_MapMgr.StopLoopingSounds();
    PlayBar().StopLoopingSounds();
    g_GameMgr.DeleteSaveFile(g_Level.Chosen.nTrack);
    PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_OVER_FINAL);
    return true;
}

bool CPlayState::SetSub_Over_Final()
{
    g_MapMgr.StopLoopingSounds();
    PlayBar().StopLoopingSounds();
    g_GameMgr.DeleteSaveFile(g_Level.Chosen.nTrack);
    PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SCORENAME, 0);
    return true;
}

void CPlayState::TestWinAndLoss(bool bMayorTalks, bool bForemanTalks)
{
    // The win.
    if (g_nPlaySubState == PLAYSUB_PLAY && !ExistSubStateDelay() && g_GoalMgr.AreAllGoalsMet() &&
        !PlayerHouseInTrouble())
    {
        if (bForemanTalks)
            PlayForeman().DoTalkClick();
        DWORD dwStop = 0;
        if (bMayorTalks)
        {
            PlayMayor().EndTalkingDelay(5000);
            dwStop = PlayMayor().GetTalkStopTime();
        }
        SetSubStateDelay(PLAYSUB_LEVEL_PREPASS,
                         Play_WinDelay(bMayorTalks, bForemanTalks, g_dwGameTime, dwStop));
        g_LevelInPlay.bLevelDone = true;
        PlayTrace("win");
        PlayBar().SetMenu(BARMENU_MONEY, true);
        PlayBar().DisableAllInput();
        RecordLevelPassed();
        g_GameMgr.WriteSettings();
    }
    // The loss.
    if (IsCareer() && g_nPlaySubState == PLAYSUB_PLAY && !ExistSubStateDelay() &&
        g_LevelInPlay.dwLevelTimer == 0)
    {
        if (bMayorTalks || bForemanTalks)
        {
            if (bMayorTalks)
                PlayMayor().DoTalkClick();
            if (bForemanTalks)
                PlayForeman().DoTalkClick();
            return;
        }
        PlayTrace("loss");
        PlayBar().SetMenu(BARMENU_MONEY, true);
        PlayBar().DisableAllInput();
        SetSubState(PLAYSUB_LEVEL_FAIL);
        g_LevelInPlay.bLevelDone = true;
    }
}

void CPlayState::UpdateSubStateWork(unsigned long* pExitCmd, long* pExitParam)
{
    switch (m_nSubState)
    {
    case PLAYSUB_LEVEL_PREPASS:
        if (!ExistSubStateDelay() && g_MapMgr.GetNumTotalJobsExceptContinuous() == 0)
        {
            const bool bEarnings = IsCareer() && (g_Level.Chosen.nTrack != LEVELTRACK_CAREER ||
                                                  g_Level.Chosen.nLevel > 3);
            SetSubStateDelay(bEarnings ? PLAYSUB_LEVEL_EARNINGS : PLAYSUB_LEVEL_PASS,
                             Play_PrePassDelay(m_dwSubStateTime));
        }
        break;
    case PLAYSUB_TRANSITION:
        if (IsCareer() ? Fades_IsVeilDark() || !Fades_ExistVeil()
                       : !PlaySigns().ExistConfettiSprites())
        {
            if (!IsCareer())
            {
                *pExitCmd = PLAYCMD_SETSUBSTATE;
                *pExitParam = PLAYSUB_OVER_NAME;
            }
            else if (g_PlaySession.bDoTravelScreen)
            {
                *pExitCmd = GAMECMD_SETSTATE;
                *pExitParam = 46;
            }
            else
            {
                *pExitCmd = PLAYCMD_SUBSTATE;
                *pExitParam = PLAYSUB_RESET;
            }
        }
        break;
    case PLAYSUB_LEVEL_EARNINGS: UpdateEarningsSubState(); break;
    default: break;
    }
}

void CPlayState::UpdateEarningsSubState()
{
    if (ExistSubStateDelay())
        return;
    CDynamicMgr* pDyn = Utils_KelDynamicMgr();
    if (pDyn && pDyn->GetSpriteFromID(PLOT_EARNINGS_SPRITE_ID))
        return;
    const bool bMayorTalks = PlayMayor().IsTalking();
    DWORD dwStop = 0;
    if (bMayorTalks)
    {
        PlayMayor().EndTalkingDelay(1500);
        dwStop = PlayMayor().GetTalkStopTime();
    }
    SetSubStateDelay(PLAYSUB_LEVEL_PASS, Play_EarningsDelay(bMayorTalks, g_dwGameTime, dwStop));
    if (CSound* p = FindSound(kJingle))
        p->FadeBufVolume(0, 4000, 1);
}
