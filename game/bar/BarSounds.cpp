/*
 * Plays the bar's sounds by name through the shared sound manager. One-shot cues go straight to
 * Sounds_PlaySound and hand back its answer. Loops are looked up anew on each start and stop, so
 * nothing is kept here between the two calls: the sound name alone ties a stop to its start, and
 * both must use the same one.
 */
#include "game/bar/BarSounds.h"

#include <cstring>

#include "cpp/UtilsSprites.h"
#include "game/core/Sounds.h"
#include "kel32/Kel.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"

namespace
{

const int kFadeUpMs = 500;

// Gives null for a null name, a missing sound manager or an unknown sound alike, so callers need a
// single check.
CSound* Find(const char* pszName)
{
    CSoundMgr* p = Utils_KelSoundMgr();
    return p && pszName ? p->GetSound(pszName) : nullptr;
}

} // namespace

int BarSounds_TabClick()
{
    return Sounds_PlaySound("GAME_BAR_TABCLICK");
}

int BarSounds_TabSlideUp()
{
    return Sounds_PlaySound("GAME_BAR_TABSLIDEUP");
}

int BarSounds_GoalCheck()
{
    return Sounds_PlaySound("GAME_BAR_GOALCHECK");
}

int BarSounds_GoalUncheck()
{
    return Sounds_PlaySound("GAME_BAR_GOALUNCHECK");
}

int BarSounds_IllnessEvent()
{
    return Sounds_PlaySound("GAME_BAR_ILLNESSEVENT");
}

int BarSounds_HarvestEvent()
{
    return Sounds_PlaySound("GAME_BAR_HARVESTEVENT");
}

int BarSounds_DefaultResGetDone()
{
    return Sounds_PlaySound("GAME_BAR_RESGETDONE");
}

// The worker, farmer, material and money cues share one sound through BarSounds_DefaultResGetDone;
// changing the name there changes all four.
int BarSounds_WorkerResGetDone()
{
    return BarSounds_DefaultResGetDone();
}

int BarSounds_FarmerResGetDone()
{
    return BarSounds_DefaultResGetDone();
}

int BarSounds_MaterialResGetDone()
{
    return BarSounds_DefaultResGetDone();
}

int BarSounds_MoneyResGetDone()
{
    return BarSounds_DefaultResGetDone();
}

CSound* BarSounds_StartResLoop(const char* pszName)
{
    CSound* p = Find(pszName);
    if (!p)
        return nullptr;
    p->PlayBuf(0, 0, 0, 1);
    // The buffer is already playing when the fade begins. The last argument is 0 because the loop
    // must go on once it is up; BarSounds_StopResLoop passes 1, which ends it after the fade.
    p->FadeBufVolume(Sounds_ScaleVolumeToMaster(100), kFadeUpMs, 0);
    return p;
}

CSound* BarSounds_StopResLoop(const char* pszName, unsigned long dwFadeMs)
{
    CSound* p = Find(pszName);
    if (!p)
        return nullptr;
    p->FadeBufVolume(0, (int)dwFadeMs, 1);
    return p;
}

// Makes a start and stop pair from each row of BARSOUNDS_LOOPS. The row TrainWorkers gives
// BarSounds_StartTrainWorkersLoop and BarSounds_StopTrainWorkersLoop, both on
// "GAME_BAR_TRAININGWORKERS". The header declares from the same list, so a new row needs no other
// edit.
#define BARSOUNDS_DEFINE_LOOP(name, sound)                                                         \
    CSound* BarSounds_Start##name##Loop()                                                          \
    {                                                                                              \
        return BarSounds_StartResLoop(sound);                                                      \
    }                                                                                              \
    CSound* BarSounds_Stop##name##Loop(unsigned long dwFadeMs)                                     \
    {                                                                                              \
        return BarSounds_StopResLoop(sound, dwFadeMs);                                             \
    }
BARSOUNDS_LOOPS(BARSOUNDS_DEFINE_LOOP)
#undef BARSOUNDS_DEFINE_LOOP

bool BarSounds_PlayCue(const char* pszName)
{
    struct Cue
    {
        const char* pName;
        int (*pfn)();
    };
    // Kept by hand: a new cue function stays unknown to BarSounds_PlayCue until it has a row here.
    static const Cue s_aCues[] = {
        {"BarSounds_TabClick", BarSounds_TabClick},
        {"BarSounds_TabSlideUp", BarSounds_TabSlideUp},
        {"BarSounds_GoalCheck", BarSounds_GoalCheck},
        {"BarSounds_GoalUncheck", BarSounds_GoalUncheck},
        {"BarSounds_IllnessEvent", BarSounds_IllnessEvent},
        {"BarSounds_HarvestEvent", BarSounds_HarvestEvent},
        {"BarSounds_DefaultResGetDone", BarSounds_DefaultResGetDone},
        {"BarSounds_WorkerResGetDone", BarSounds_WorkerResGetDone},
        {"BarSounds_FarmerResGetDone", BarSounds_FarmerResGetDone},
        {"BarSounds_MaterialResGetDone", BarSounds_MaterialResGetDone},
        {"BarSounds_MoneyResGetDone", BarSounds_MoneyResGetDone},
    };
    for (const Cue& c : s_aCues)
        if (pszName && !std::strcmp(c.pName, pszName))
        {
            // The cue's own answer is dropped, so true means that the name was found, not that a
            // sound was heard.
            c.pfn();
            return true;
        }
    return false;
}
