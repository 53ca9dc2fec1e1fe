// The game's sound cues: one function per moment, each choosing its sound,
// volume and pan; the generic players; the two volume scalings; the music
// operations over the music loader. Every cue plays on the game engine's
// sound manager and plays nothing for a sound that is not loaded.
#pragma once

// Plain cues: the sound by name, at the master volume, centred, once,
// honouring the sound's no-replay time.
#define SOUNDS_PLAIN_CUES(X)                                                                       \
    X(Sounds_TitleBell, "TITLE_BELL")                                                              \
    X(Sounds_TitleHouseStop, "TITLE_HOUSESTOP")                                                    \
    X(Sounds_TitleJobWorkerArrive, "TITLE_JOBWORKERARRIVE")                                        \
    X(Sounds_TitleIntro, "TITLE_INTRO")                                                            \
    X(Sounds_TravelFlagAppear, "TRAVEL_FLAGAPPEAR")                                                \
    X(Sounds_TravelPathBegin, "TRAVEL_PATHBEGIN")                                                  \
    X(Sounds_TravelSpotAppear, "TRAVEL_SPOTAPPEAR")                                                \
    X(Sounds_GlobeApplause, "GAME_GLOBEAPPLAUSE")                                                  \
    X(Sounds_GlobeTrophyAppear, "GAME_GLOBETROPHYAPPEAR")                                          \
    X(Sounds_GlobeAwardAppear, "GAME_GLOBEAWARDAPPEAR")                                            \
    X(Sounds_GlobeGiftAppear, "GAME_GLOBEGIFTAPPEAR")                                              \
    X(Sounds_GlobeCityNameAppear, "GAME_GLOBECITYNAMEAPPEAR")                                      \
    X(Sounds_GlobeButtonAppear, "GAME_GLOBEBUTTONAPPEAR")                                          \
    X(Sounds_GlobeCrownAppear, "GAME_GLOBECROWNAPPEAR")                                            \
    X(Sounds_GlobePinLand, "GAME_GLOBEPINLAND")                                                    \
    X(Sounds_GlobePinDrop, "GAME_GLOBEPINDROP")                                                    \
    X(Sounds_JobWorkerArrive, "GAME_JOBWORKERARRIVE")                                              \
    X(Sounds_JobDriveStart, "GAME_JOBDRIVESTART")                                                  \
    X(Sounds_JobMedicDriveStart, "GAME_JOBMEDICDRIVESTART")                                        \
    X(Sounds_JobUtilityDriveStart, "GAME_JOBUTILITYCODRIVESTART")                                  \
    X(Sounds_JobWaterDriveStart, "GAME_JOBWATERDRIVESTART")                                        \
    X(Sounds_RentCollect, "GAME_RENTCOLLECT")                                                      \
    X(Sounds_SignFallStart, "GAME_SIGNFALLSTART")                                                  \
    X(Sounds_SignFall, "GAME_SIGNFALL")                                                            \
    X(Sounds_SignDock, "GAME_SIGNDOCK")                                                            \
    X(Sounds_SignConfettiAppear, "GAME_SIGNCONFETTIAPPEAR")                                        \
    X(Sounds_SignStarBurstLaunch, "GAME_STARBURSTLAUNCH")                                          \
    X(Sounds_StarRated, "GAME_STARRATED")                                                          \
    X(Sounds_LevelFail, "GAME_LEVELFAIL")                                                          \
    X(Sounds_LevelPass, "GAME_LEVELPASS")                                                          \
    X(Sounds_GoalRevealed, "GAME_GOALREVEALED")                                                    \
    X(Sounds_LevelEndFanfare, "GAME_LEVELENDFANFARE")                                              \
    X(Sounds_LevelEndBonusSignAward, "GAME_LEVELENDBONUSSIGNAWARD")                                \
    X(Sounds_LevelEndBonusSignZoomIn, "GAME_LEVELENDBONUSSIGNZOOMIN")                              \
    X(Sounds_LevelEndSignFadeOut, "GAME_LEVELENDSIGNFADEOUT")                                      \
    X(Sounds_LevelEndSignSlideInStop, "GAME_LEVELENDSLIDEINSTOP")                                  \
    X(Sounds_LevelEndSignSlideOut, "GAME_BONUSSIGNDOWN")                                           \
    X(Sounds_LevelEndSignSlideIn, "GAME_BONUSSIGNUP")                                              \
    X(Sounds_GameOver, "GAME_GAMEOVER")                                                            \
    X(Sounds_GameOverSignDown, "GAME_GAMEOVERSIGNDOWN")                                            \
    X(Sounds_GameOverSignUp, "GAME_GAMEOVERSIGNUP")                                                \
    X(Sounds_GameOverSignFadeOut, "GAME_GAMEOVERFADEEOUT")                                         \
    X(Sounds_GameOverSignSlideOut, "GAME_GAMEOVERSLIDEOUT")                                        \
    X(Sounds_GameOverSignSlideInStop, "GAME_GAMEOVERSLIDEINSTOP")                                  \
    X(Sounds_GameOverSignSlideIn, "GAME_GAMEOVERSLIDEIN")                                          \
    X(Sounds_PopupTip, "GAME_POPUPTIP")                                                            \
    X(Sounds_PopupTipSignSlideIn, "GAME_POPUPTIPSIGNSLIDEIN")                                      \
    X(Sounds_PopupTipSignSlideStop, "GAME_POPUPTIPSIGNSLIDESTOP")                                  \
    X(Sounds_PopupTipSignFadeOut, "GAME_POPUPTIPSIGNFADEOUT")                                      \
    X(Sounds_GameplayTip, "GAME_GAMEPLAYTIP")                                                      \
    X(Sounds_GameplayTipNext, "GAME_GAMEPLAYTIPNEXT")                                              \
    X(Sounds_GameplayTipPrev, "GAME_GAMEPLAYTIPPREV")                                              \
    X(Sounds_DialogPopup, "GAME_DIALOGPOPUP")                                                      \
    X(Sounds_WorkingDialog, "GAME_WORKINGDIALOG")                                                  \
    X(Sounds_BadClick, "GAME_BADCLICK")                                                            \
    X(Sounds_BadBarButtonClick, "GAME_BADBARBUTTONCLICK")                                          \
    X(Sounds_ButtonClick, "GAME_BUTTONCLICK")                                                      \
    X(Sounds_Cheat, "GAME_CHEAT")                                                                  \
    X(Sounds_NumberCounterTick, "GAME_NUMBERCOUNTERTICK")                                          \
    X(Sounds_Tick, "GAME_TICK")                                                                    \
    X(Sounds_Good, "GAME_GOOD")                                                                    \
    X(Sounds_Bad, "GAME_BAD")

// Cues at the master volume with a pan of their own.
#define SOUNDS_PAN_CUES(X)                                                                         \
    X(Sounds_MoneyAdd, "GAME_MONEYADD", -80)                                                       \
    X(Sounds_PersonAppear, "GAME_PERSONAPPEAR", 80)                                                \
    X(Sounds_PersonLeave, "GAME_PERSONLEAVE", 80)                                                  \
    X(Sounds_TextBubbleAppear, "GAME_BUBBLEAPPEAR", 80)                                            \
    X(Sounds_TextBubbleLeave, "GAME_BUBBLELEAVE", 80)                                              \
    X(Sounds_TextBubbleDismiss, "GAME_BUBBLEDISMISS", 80)

#define SOUNDS_DECLARE_PLAIN(fn, name) int fn();
#define SOUNDS_DECLARE_PAN(fn, name, pan) int fn();
SOUNDS_PLAIN_CUES(SOUNDS_DECLARE_PLAIN)
SOUNDS_PAN_CUES(SOUNDS_DECLARE_PAN)
#undef SOUNDS_DECLARE_PLAIN
#undef SOUNDS_DECLARE_PAN

// Generic players. PlaySound: master volume, centred, once; Ex: the volume
// and pan given; Pan: the master volume with a pan; BaseSound: the sound
// "%s%i" (base, n); RandomBaseSound: n drawn from 1..n.
int Sounds_PlaySound(const char* pName);
int Sounds_PlaySoundEx(const char* pName, int nVolume, int nPan);
int Sounds_PlaySoundPan(const char* pName, int nPan);
int Sounds_PlayBaseSound(const char* pBase, int n);
int Sounds_PlayRandomBaseSound(const char* pBase, int n);
// A percentage mapped onto 1..master (0 with the master volume 0): 100 is the
// master volume, and the result is never 0 for a non-zero master.
int Sounds_ScaleVolumeToMaster(int nPercent);
// The same against the music volume.
int Sounds_ScaleMusicVolumeToMaster(int nPercent);

// Cues with behaviour of their own.
int Sounds_AppealFlowLand(int nChange);
int Sounds_SignBounce(int n);
int Sounds_TickTock(int nVolume);
int Sounds_StarRating(int n);
int Sounds_LevelEndSignDismiss(int nWithStars);
// false: once; true: the looping fade-in, started only when not playing.
void Sounds_GoalsCompleted(bool bLoop);
void Sounds_SignRatingsAppear();
void Sounds_SignRatingsAppear_FadeOut();
void Sounds_SignConfettiAppear_FadeOut();
void Sounds_TitleHouseStart();
void Sounds_TitleHouseRise();
void Sounds_TitleBuzz();

// The sign bounce's volume before the master scaling (100 down to 30).
int Sounds_SignBounceVolume(int n);

// Plays a cue by its function's name ("HouseSounds_JobDone", "Sounds_SignBounce")
// with an argument for those that take one; false for an unknown name.
bool Sounds_PlayCue(const char* pName, int nArg = 0);
// Each cue's name, in table order, for tools: null past the last.
const char* Sounds_GetCueName(int i);

// Music operations.
extern int g_nLastMusicTrack;
// The title music plays (the title and the scores screens keep it going).
extern bool g_bIsPlayingTitleMusic;
// The track's sound name (also its archive path) into a 32-byte buffer.
void Sounds_GetMusicTrackName(int nTrack, char* pBuffer32);
void Sounds_MusicTrack(int nTrack, unsigned long dwFadeMs);
void Sounds_StopMusicTrack(unsigned long dwFadeMs);
void Sounds_ScaleMusicTrackVolume(int nPercent, unsigned long dwMs);
void Sounds_NextMusicTrack(unsigned long dwFadeMs);
// Dormant (no caller).
void Sounds_BonusMusicTrack(unsigned long dwFadeMs);
int Sounds_SetRandomMusicTrack();
int Sounds_GetInternalMusicTrackIndex();
