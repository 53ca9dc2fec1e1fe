/*
 * Carries the town's requests to the parts of the game that answer them, so town code needs to
 * know only the CTownServices interface. Most methods pass their arguments straight on and hold no
 * state of their own. The sound loops share one lookup by name, which makes a missing engine or
 * sound a quiet no-op, and the top bar calls are likewise ignored without a play screen. Profile
 * questions and marks go to g_User, the same object the shut-down stores.
 */
#include "game/app/GameTownServices.h"

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "game/bar/Bar.h"
#include "game/bar/BarSounds.h"
#include "game/core/GameMgr.h"
#include "game/goals/GoalMgr.h"
#include "game/play/MailMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/levels/User.h"
#include "kel32/Kel.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "platform/window/PlatInput.h"

// ShutDown clears the town's services pointer, while this object itself lives until the program
// ends.
CGameTownServices g_GameTownServices;

void CGameTownServices::PlayCue(const char* pName)
{
    // The general cues are tried first; a name they do not play is passed to the bar's own sounds.
    if (!Sounds_PlayCue(pName))
        BarSounds_PlayCue(pName);
}

// The engine's sound of that name, or null (no engine, no such sound).
static CSound* LoopSound(const char* pName)
{
    // The engine is asked anew on each call and no sound pointer is kept, so a loop request after
    // the sound manager has gone finds nothing instead of a stale sound.
    CSoundMgr* pSounds = Utils_KelSoundMgr();
    return pSounds && pName ? pSounds->GetSound(pName) : nullptr;
}

void CGameTownServices::PlaySoundLoop(const char* pName, int nVolume)
{
    if (CSound* p = LoopSound(pName))
        p->Play(Sounds_ScaleVolumeToMaster(nVolume), 0, 0, 1);
}

void CGameTownServices::SetSoundLoopVolume(const char* pName, int nVolume)
{
    if (CSound* p = LoopSound(pName))
        p->SetBufVolume(Sounds_ScaleVolumeToMaster(nVolume));
}

// nVolume is the target before master scaling. The time is narrowed to int, so dwMs has to stay
// within its range.
void CGameTownServices::FadeSoundLoop(const char* pName, int nVolume, unsigned long dwMs)
{
    if (CSound* p = LoopSound(pName))
        p->FadeBufVolume(Sounds_ScaleVolumeToMaster(nVolume), (int)dwMs, 0);
}

// With a fade the loop goes to silence over 500 ms and stops there; a sound
// that is not playing is left alone.
void CGameTownServices::StopSoundLoop(const char* pName, bool bFade)
{
    CSound* p = LoopSound(pName);
    if (!p || !p->IsAnyPlaying())
        return;
    // The last argument is 1 here and 0 in FadeSoundLoop: this fade ends the sound, while that one
    // leaves it playing at its new volume. Silence needs no master scaling.
    if (bFade)
        p->FadeBufVolume(0, 500, 1);
    else
        p->Stop();
}

// A name with no sound behind it counts as not playing.
bool CGameTownServices::IsSoundLoopPlaying(const char* pName)
{
    CSound* p = LoopSound(pName);
    return p && p->IsAnyPlaying();
}

int CGameTownServices::BarGetCurMenuType()
{
    return PlayBar().GetCurMenuType();
}

void CGameTownServices::BarSetMenu(int nType, bool bDeferred)
{
    PlayBar().SetMenu(nType, bDeferred);
}

void CGameTownServices::BarOnDataChange()
{
    PlayBar().OnDataChange();
}

void CGameTownServices::BarSetIgnoreMouseEvents(bool bIgnore)
{
    if (bIgnore)
        PlayBar().SetIgnoreMouseEvents();
    else
        PlayBar().ClearIgnoreMouseEvents();
}

// Returns false for a tab that does not exist or whose type is 0, and then leaves x and y as they
// were; callers must check the result before using them.
bool CGameTownServices::BarGetTabHeader(int nTab, int& x, int& y)
{
    CBarTab* p = g_Bar.GetTab(nTab);
    if (!p || !p->GetType())
        return false;
    x = p->GetHeaderX();
    y = p->GetHeaderY();
    return true;
}

void CGameTownServices::BarDoSplashAni(int x, int y, const char* pSuffix)
{
    g_Bar.DoSplashAni(x, y, pSuffix);
}

void CGameTownServices::BarDoTabFlash(int nTab)
{
    g_Bar.DoTabFlash(g_Bar.GetTab(nTab));
}

void CGameTownServices::BarDraw()
{
    PlayBar().Draw();
}

// The top bar lives only while the play screen does.
void CGameTownServices::TopBarSetDirty()
{
    if (g_pPlayState)
        PlayTopBar().SetDirty();
}

void CGameTownServices::TopBarDraw()
{
    // Drawing without a play screen does nothing, so callers need not check for one.
    if (g_pPlayState)
        PlayTopBar().Draw();
}

bool CGameTownServices::IsTutorialActive()
{
    return PlayTips().IsTutorialActive();
}

long long CGameTownServices::GetProfileCareerEarnings()
{
    return g_User.GetCareerEarnings();
}

bool CGameTownServices::ExistRain()
{
    return PlayEffects().ExistRain();
}

bool CGameTownServices::ExistSnow()
{
    return PlayEffects().ExistSnow();
}

bool CGameTownServices::IsDevMode()
{
    return g_bDevMode;
}

bool CGameTownServices::IsKeyDown(int nKeyCode)
{
    return plat::IsKeyDown(nKeyCode);
}

// The command is posted, not sent: the call returns before it is handled, and the town code that
// asked finishes its own step first. The number travels in wParam and its parameter in lParam.
void CGameTownServices::PostCommand(int nCommand, int nParam)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)nCommand, (LPARAM)nParam);
}

bool CGameTownServices::MailIsTriggeredCardReady(int nLevel)
{
    return Mail_IsTriggeredCardReady(nLevel);
}

int CGameTownServices::MailGetCardSort(int nLevel, int nKind)
{
    return Mail_GetCardSort(nLevel, nKind);
}

bool CGameTownServices::AreAllGoalsMet()
{
    return g_GoalMgr.AreAllGoalsMet();
}

bool CGameTownServices::AreAllGoalsMetExceptRent()
{
    return g_GoalMgr.AreAllGoalsMetExceptRent();
}

// The same as MayorStartTalking with a delay of 0.
void CGameTownServices::MayorTalk(const char* pTopic)
{
    PlayMayor().StartTalking(pTopic, 0, false);
}

void CGameTownServices::MayorStartTalking(const char* pTopic, unsigned long dwDelayMs)
{
    PlayMayor().StartTalking(pTopic, dwDelayMs, false);
}

// Asking and marking are separate calls: the caller follows up with ProfileSetHouseConstructed
// once the house counts as built.
bool CGameTownServices::ProfileIsFirstTimeHouseConstruction(int nModel)
{
    return g_User.IsFirstTimeHouseConstruction(nModel);
}

// The mark goes into the current profile, which SaveLoadedProfiles hands to the user manager at a
// settings write.
void CGameTownServices::ProfileSetHouseConstructed(int nModel)
{
    g_User.SetHouseConstructed(nModel);
}

void CGameTownServices::ProfileAddConstructionType(int nType)
{
    g_User.AddConstructionType(nType);
}

bool CGameTownServices::ProfileIsFirstHouseUpgrade(int nUpgradeID)
{
    return g_User.IsFirstHouseUpgrade(nUpgradeID);
}

void CGameTownServices::ProfileSetHouseUpgradeDone(int nUpgradeID)
{
    g_User.SetHouseUpgradeDone(nUpgradeID);
}

// Takes a single kind bit, where LoadHouseImageSets takes several joined in one mask.
void CGameTownServices::LoadHouseImageSet(int nModel, int nKindBit)
{
    Town_LoadHouseImageSet(nModel, nKindBit);
}

void CGameTownServices::LoadHouseImageSets(int nModel, int nKindMask)
{
    Town_LoadHouseImageSets(nModel, nKindMask);
}

CImageSet* CGameTownServices::GetImageSet(const char* pName)
{
    return Town_GetImageSet(pName);
}

CAni* CGameTownServices::GetAni(const char* pName)
{
    return Town_GetAni(pName);
}
