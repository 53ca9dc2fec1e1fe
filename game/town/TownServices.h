// What the town asks of the game around it (bar, sound cues, tips, the
// profile, weather, the key test, command posting), through one interface.
// The default does nothing and answers no; the recording form keeps every
// call as a line of text and gives the answers it was set up with (the house
// pictures are the real ones of the town's engine).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/levels/BarTypes.h"
#include "game/town/TownCommands.h"

class CImageSet;
class CAni;

// The sort of a mail card.
#define MAILCARD_NONE 0
#define MAILCARD_CHANCE 1
#define MAILCARD_COMMUNITYCHEST 2

class CTownServices
{
public:
    virtual ~CTownServices() {}

    // A named sound cue ("HouseSounds_TaxesCompound", "BarSounds_WorkerResGetDone").
    virtual void PlayCue(const char* pName) {}

    // Bar.
    virtual int BarGetCurMenuType() { return 0; }
    // Opens a menu at once, or deferred to the next command dispatch.
    virtual void BarSetMenu(int nType, bool bDeferred) {}
    virtual void BarOnDataChange() {}
    // The header position of a resource tab; false when there is none.
    virtual bool BarGetTabHeader(int nTab, int& x, int& y) { return false; }
    virtual void BarDoSplashAni(int x, int y, const char* pSuffix) {}
    virtual void BarDoTabFlash(int nTab) {}
    // The bar stops (true) or again takes (false) mouse events.
    virtual void BarSetIgnoreMouseEvents(bool bIgnore) {}
    // The bar draws itself over the town's picture.
    virtual void BarDraw() {}

    // Tips: a tutorial script runs.
    virtual bool IsTutorialActive() { return false; }

    // The current profile's career earnings.
    virtual long long GetProfileCareerEarnings() { return 0; }

    // Weather.
    virtual bool ExistRain() { return false; }
    virtual bool ExistSnow() { return false; }

    // Developer mode, and the key test by key code.
    virtual bool IsDevMode() { return false; }
    virtual bool IsKeyDown(int nKeyCode) { return false; }

    // Queues a command for the game manager.
    virtual void PostCommand(int nCommand, int nParam) {}

    // Mail: whether a card whose trigger is met waits for the level; the sort
    // of the card a draw of the kind (0 any, 1 chance, 2 chest) would give.
    virtual bool MailIsTriggeredCardReady(int nLevel) { return false; }
    virtual int MailGetCardSort(int nLevel, int nKind) { return MAILCARD_NONE; }

    // Goals: every goal is met; every goal but the rent goal is met.
    virtual bool AreAllGoalsMet() { return false; }
    virtual bool AreAllGoalsMetExceptRent() { return false; }
    // Told when the town holds every timed event off for at least that long.
    virtual void SetEventMinTimers(unsigned long dwMs) {}
    // The mayor says the next item of a talk topic.
    virtual void MayorTalk(const char* pTopic) {}
    // A job's sound loop by name: started looping at a volume (0-100), set
    // to a volume, faded to a volume over a time, stopped at once or fading
    // out; whether it plays.
    virtual void PlaySoundLoop(const char* pName, int nVolume) {}
    virtual void SetSoundLoopVolume(const char* pName, int nVolume) {}
    virtual void FadeSoundLoop(const char* pName, int nVolume, unsigned long dwMs) {}
    virtual void StopSoundLoop(const char* pName, bool bFade) {}
    virtual bool IsSoundLoopPlaying(const char* pName) { return false; }
    // The mayor starts talking on a topic after a delay.
    virtual void MayorStartTalking(const char* pTopic, unsigned long dwDelayMs) {}

    // The profile: first-time marks of models built and upgrades done, and
    // the count of buildings per house type.
    virtual bool ProfileIsFirstTimeHouseConstruction(int nModel) { return false; }
    virtual void ProfileSetHouseConstructed(int nModel) {}
    virtual void ProfileAddConstructionType(int nType) {}
    virtual bool ProfileIsFirstHouseUpgrade(int nUpgradeID) { return false; }
    virtual void ProfileSetHouseUpgradeDone(int nUpgradeID) {}

    // House pictures: a model's image sets of the kind bits loaded on demand
    // (one kind, or every kind of a mask), then an image set or animation by
    // name from the engine; null when there is none.
    virtual void LoadHouseImageSet(int nModel, int nKindBit) {}
    virtual void LoadHouseImageSets(int nModel, int nKindMask) {}
    virtual CImageSet* GetImageSet(const char* pName) { return nullptr; }
    virtual CAni* GetAni(const char* pName) { return nullptr; }

    // The top bar: drawn again over the town's picture at the next frame,
    // and drawn now.
    virtual void TopBarSetDirty() {}
    virtual void TopBarDraw() {}
};

class CTownServicesRecorder : public CTownServices
{
public:
    CTownServicesRecorder();

    void PlayCue(const char* pName) override;
    int BarGetCurMenuType() override;
    void BarSetMenu(int nType, bool bDeferred) override;
    void BarOnDataChange() override;
    bool BarGetTabHeader(int nTab, int& x, int& y) override;
    void BarDoSplashAni(int x, int y, const char* pSuffix) override;
    void BarDoTabFlash(int nTab) override;
    void BarSetIgnoreMouseEvents(bool bIgnore) override;
    void BarDraw() override;
    bool IsTutorialActive() override { return m_bTutorialActive; }
    long long GetProfileCareerEarnings() override { return m_llProfileCareerEarnings; }
    bool ExistRain() override { return m_bRain; }
    bool ExistSnow() override { return m_bSnow; }
    bool IsDevMode() override { return m_bDevMode; }
    bool IsKeyDown(int nKeyCode) override { return m_KeysDown.count(nKeyCode) != 0; }
    void PostCommand(int nCommand, int nParam) override;
    bool AreAllGoalsMet() override { return m_bGoalsMet; }
    bool AreAllGoalsMetExceptRent() override { return m_bGoalsMetExceptRent; }
    void SetEventMinTimers(unsigned long dwMs) override;
    void PlaySoundLoop(const char* pName, int nVolume) override;
    void SetSoundLoopVolume(const char* pName, int nVolume) override;
    void FadeSoundLoop(const char* pName, int nVolume, unsigned long dwMs) override;
    void StopSoundLoop(const char* pName, bool bFade) override;
    bool IsSoundLoopPlaying(const char* pName) override;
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
    void MayorTalk(const char* pTopic) override;
    void TopBarSetDirty() override;
    void TopBarDraw() override;

    // The calls so far, one line each; Take hands them over and forgets them.
    const std::vector<std::string>& GetCalls() const { return m_Calls; }
    std::vector<std::string> TakeCalls();

    // Answers.
    int m_nMenuType;
    bool m_bTutorialActive;
    long long m_llProfileCareerEarnings;
    bool m_bRain;
    bool m_bSnow;
    bool m_bDevMode;
    std::set<int> m_KeysDown;
    bool m_bHaveTabs; // tab n's header stands at (100 x n, 700)
    bool m_bGoalsMet;
    bool m_bGoalsMetExceptRent;
    // When set, the bar calls are passed on to these (after recording) and
    // the open menu and tab headers are theirs.
    CTownServices* m_pBar;
    // The loops playing; the profile's models built and upgrades done.
    std::set<std::string> m_Loops;
    std::set<int> m_ModelsBuilt;
    std::set<int> m_UpgradesDone;

private:
    void Record(const char* pFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    std::vector<std::string> m_Calls;
};

// The house pictures as the game serves them: the house image manager loads,
// and the town's engine holds, the image sets and animations. The recording
// services answer with them too.
void Town_LoadHouseImageSet(int nModel, int nKindBit);
void Town_LoadHouseImageSets(int nModel, int nKindMask);
CImageSet* Town_GetImageSet(const char* pName);
CAni* Town_GetAni(const char* pName);

// The services in use: those set, or the do-nothing ones.
CTownServices& TownServices();
// Sets the services the town calls (null: the do-nothing ones); the caller
// keeps them alive while set.
void SetTownServices(CTownServices* pServices);
