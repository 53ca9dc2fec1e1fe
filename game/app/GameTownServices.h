// The game's side of the town's services: the sound cues by name, the play
// screen's bar, mayor, tips and weather, the goals, the mail deck, the
// profile, developer mode, the command queue, the house pictures and the
// jobs' sound loops (engine sounds by name, scaled by the master volume).
#pragma once

#include "game/town/TownServices.h"

class CGameTownServices : public CTownServices
{
public:
    void PlayCue(const char* pName) override;
    void PlaySoundLoop(const char* pName, int nVolume) override;
    void SetSoundLoopVolume(const char* pName, int nVolume) override;
    void FadeSoundLoop(const char* pName, int nVolume, unsigned long dwMs) override;
    void StopSoundLoop(const char* pName, bool bFade) override;
    bool IsSoundLoopPlaying(const char* pName) override;
    int BarGetCurMenuType() override;
    void BarSetMenu(int nType, bool bDeferred) override;
    void BarOnDataChange() override;
    void BarSetIgnoreMouseEvents(bool bIgnore) override;
    bool BarGetTabHeader(int nTab, int& x, int& y) override;
    void BarDoSplashAni(int x, int y, const char* pSuffix) override;
    void BarDoTabFlash(int nTab) override;
    void BarDraw() override;
    void TopBarSetDirty() override;
    void TopBarDraw() override;
    bool IsTutorialActive() override;
    long long GetProfileCareerEarnings() override;
    bool ExistRain() override;
    bool ExistSnow() override;
    bool IsDevMode() override;
    bool IsKeyDown(int nKeyCode) override;
    void PostCommand(int nCommand, int nParam) override;
    bool MailIsTriggeredCardReady(int nLevel) override;
    int MailGetCardSort(int nLevel, int nKind) override;
    bool AreAllGoalsMet() override;
    bool AreAllGoalsMetExceptRent() override;
    void MayorTalk(const char* pTopic) override;
    void MayorStartTalking(const char* pTopic, unsigned long dwDelayMs) override;
    bool ProfileIsFirstTimeHouseConstruction(int nModel) override;
    void ProfileSetHouseConstructed(int nModel) override;
    void ProfileAddConstructionType(int nType) override;
    bool ProfileIsFirstHouseUpgrade(int nUpgradeID) override;
    void ProfileSetHouseUpgradeDone(int nUpgradeID) override;
    void LoadHouseImageSet(int nModel, int nKindBit) override;
    void LoadHouseImageSets(int nModel, int nKindMask) override;
    CImageSet* GetImageSet(const char* pName) override;
    CAni* GetAni(const char* pName) override;
};

extern CGameTownServices g_GameTownServices;
