// The bottom panel's sounds by event: one-shot cues for tab headers, goals,
// events and finished purchases, and loops that run while a purchase or a
// treatment does.
#pragma once

class CSound;

// One-shot cues (the sound manager's answer).
int BarSounds_TabClick();
int BarSounds_TabSlideUp();
int BarSounds_GoalCheck();
int BarSounds_GoalUncheck();
int BarSounds_IllnessEvent();
int BarSounds_HarvestEvent();
int BarSounds_DefaultResGetDone();
int BarSounds_WorkerResGetDone();
int BarSounds_FarmerResGetDone();
int BarSounds_MaterialResGetDone();
int BarSounds_MoneyResGetDone();

// A loop by sound name: started from volume 0 and faded up over 500 ms, or
// faded out over the time given and stopped. The sound, or null when it is
// missing.
CSound* BarSounds_StartResLoop(const char* pszName);
CSound* BarSounds_StopResLoop(const char* pszName, unsigned long dwFadeMs);

#define BARSOUNDS_LOOPS(X)                                                                         \
    X(TrainWorkers, "GAME_BAR_TRAININGWORKERS")                                                    \
    X(HealWorkers, "GAME_BAR_HEALWORKERS")                                                         \
    X(TrainFarmers, "GAME_BAR_TRAININGFARMERS")                                                    \
    X(HealFarmers, "GAME_BAR_HEALFARMERS")                                                         \
    X(DeliverMaterials, "GAME_BAR_DELIVERINGMATERIALS")                                            \
    X(DraftBlueprint, "GAME_BAR_DRAFTINGBLUEPRINT")                                                \
    X(CollectRent, "GAME_BAR_COLLECTINGRENT")

// Each loop started and stopped by name. Dormant (no caller) but for the
// stops of TrainWorkers and DeliverMaterials: the menus go through
// BarSounds_StartResLoop and BarSounds_StopResLoop.
#define BARSOUNDS_DECLARE_LOOP(name, sound)                                                        \
    CSound* BarSounds_Start##name##Loop();                                                         \
    CSound* BarSounds_Stop##name##Loop(unsigned long dwFadeMs);
BARSOUNDS_LOOPS(BARSOUNDS_DECLARE_LOOP)
#undef BARSOUNDS_DECLARE_LOOP

// Plays a one-shot cue by its function's name ("BarSounds_TabClick"); false
// for an unknown name.
bool BarSounds_PlayCue(const char* pszName);
