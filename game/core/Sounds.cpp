/*
 * Turns moments of the game into calls on the engine's sound manager, looked up anew for every
 * call. The cue lists are expanded twice, once to define the functions and once to fill the table
 * that finds a cue by its function's name, so a cue added to a list gets both. Simple cues go
 * through the generic players; those that loop, fade or change a replay time work on the sound
 * object itself.
 */
#include "game/core/Sounds.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/HouseSounds.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// May be null, so callers test it before use; without a manager the players return 0.
CSoundMgr* Mgr()
{
    return g_Kel.GetSoundMgr();
}

CSound* Find(const char* pName)
{
    CSoundMgr* p = Mgr();
    return p ? p->GetSound(pName) : nullptr;
}

// The target range starts at 1, so a top of 0 is answered first to keep a muted volume at 0. With
// a top of 70, 100 percent gives 70.
int ScaleTo(int nTop, int nPercent)
{
    return nTop == 0 ? 0 : Utils_ScaleToRange(1, 100, 1, nTop, nPercent);
}

// Fades a playing sound to 0 over the time and stops it at the end.
void FadeOutIfPlaying(const char* pName, int nMs)
{
    CSound* p = Find(pName);
    if (p && p->IsBufPlaying())
        p->FadeBufVolume(0, nMs, 1);
}

} // namespace

#define SOUNDS_DEFINE_PLAIN(fn, name)                                                              \
    int fn()                                                                                       \
    {                                                                                              \
        return Sounds_PlaySound(name);                                                             \
    }
#define SOUNDS_DEFINE_PAN(fn, name, pan)                                                           \
    int fn()                                                                                       \
    {                                                                                              \
        return Sounds_PlaySoundPan(name, pan);                                                     \
    }
SOUNDS_PLAIN_CUES(SOUNDS_DEFINE_PLAIN)
SOUNDS_PAN_CUES(SOUNDS_DEFINE_PAN)

int Sounds_PlaySound(const char* pName)
{
    CSoundMgr* p = Mgr();
    return p ? p->PlaySound(pName) : 0;
}

// The volume goes to the manager as given. Callers that hold a percentage scale it to the master
// volume first, as Sounds_PlaySoundPan does with 100.
int Sounds_PlaySoundEx(const char* pName, int nVolume, int nPan)
{
    CSoundMgr* p = Mgr();
    return p ? p->PlaySound(pName, nVolume, nPan, 0, 0) : 0;
}

int Sounds_PlaySoundPan(const char* pName, int nPan)
{
    return Sounds_PlaySoundEx(pName, Sounds_ScaleVolumeToMaster(100), nPan);
}

int Sounds_PlayBaseSound(const char* pBase, int n)
{
    char szName[128];
    // "GAME_STARRATING" and 3 make "GAME_STARRATING3". A null base leaves just the number, and a
    // name over 127 characters is cut.
    std::snprintf(szName, sizeof(szName), "%s%i", pBase ? pBase : "", n);
    return Sounds_PlaySound(szName);
}

int Sounds_PlayRandomBaseSound(const char* pBase, int n)
{
    return Sounds_PlayBaseSound(pBase, Vek_GetRandom(1, n));
}

int Sounds_ScaleVolumeToMaster(int nPercent)
{
    return ScaleTo(CSoundMgr::GetMasterVolume(), nPercent);
}

int Sounds_ScaleMusicVolumeToMaster(int nPercent)
{
    return ScaleTo(g_Options.nMusicVolume, nPercent);
}

int Sounds_AppealFlowLand(int nChange)
{
    if (nChange > 0)
        return Sounds_PlaySound("GAME_APPEALFLOWPOS");
    if (nChange < 0)
        return Sounds_PlaySound("GAME_APPEALFLOWNEG");
    return 0;
}

int Sounds_SignBounceVolume(int n)
{
    return Utils_ScaleToRange(0, 4, 100, 30, n);
}

// The bounce number sets the loudness: 0 gives 100 percent and 4 gives 30, which is then scaled to
// the master volume. From 5 on the sign is silent.
int Sounds_SignBounce(int n)
{
    if (n > 4)
        return 0;
    return Sounds_PlaySoundEx("GAME_SIGNBOUNCE",
                              Sounds_ScaleVolumeToMaster(Sounds_SignBounceVolume(n)), 0);
}

// Takes an absolute volume, not a percentage, and limits it to 0..master instead of scaling it:
// with a master of 70, 90 becomes 70 and 40 stays 40. The no-replay time is cleared on every call
// so that quick ticks are not held back.
int Sounds_TickTock(int nVolume)
{
    if (CSound* p = Find("GAME_TICTOC"))
        p->SetNoReplayTime(0);
    int nMaster = CSoundMgr::GetMasterVolume();
    if (nVolume > nMaster)
        nVolume = nMaster;
    if (nVolume < 0)
        nVolume = 0;
    return Sounds_PlaySoundEx("GAME_TICTOC", nVolume, 0);
}

int Sounds_StarRating(int n)
{
    return Sounds_PlayBaseSound("GAME_STARRATING", n);
}

int Sounds_LevelEndSignDismiss(int nWithStars)
{
    return Sounds_PlaySound(nWithStars ? "GAME_LEVELENDSIGNDISMISSWITHSTARS"
                                       : "GAME_LEVELENDSIGNDISMISS");
}

void Sounds_GoalsCompleted(bool bLoop)
{
    if (!bLoop)
    {
        Sounds_PlaySound("GAME_GOALSCOMPLETED");
        return;
    }
    CSound* p = Find("GAME_GOALSCOMPLETED");
    if (!p || p->IsBufPlaying())
        return;
    // Playback starts before the fade that raises it to the master volume over two seconds. The
    // fade's last argument of 0 leaves the sound running at the end, where the fade-outs pass 1 to
    // stop it.
    p->PlayBuf(0, 0, 0, 1);
    p->FadeBufVolume(Sounds_ScaleVolumeToMaster(100), 2000, 0);
}

// The confetti sound fades out over a third of a second while the ratings sound already plays, so
// the two overlap.
void Sounds_SignRatingsAppear()
{
    if (CSound* p = Find("GAME_SIGNCONFETTIAPPEAR"))
        p->FadeBufVolume(0, 333, 1);
    Sounds_PlaySound("GAME_SIGNRATINGSAPPEAR");
}

void Sounds_SignRatingsAppear_FadeOut()
{
    FadeOutIfPlaying("GAME_SIGNRATINGSAPPEAR", 750);
}

void Sounds_SignConfettiAppear_FadeOut()
{
    FadeOutIfPlaying("GAME_SIGNCONFETTIAPPEAR", 750);
}

// These three play nothing but keep their table rows, so Sounds_PlayCue still returns true for
// their names.
void Sounds_TitleHouseStart() {}
void Sounds_TitleHouseRise() {}
void Sounds_TitleBuzz() {}

// Sets the replay times on sound objects that already exist. A sound not yet loaded is skipped
// without notice, so this has to run after loading.
void Sounds_SetStartupNoReplayTimes()
{
    CSoundMgr* pMgr = Mgr();
    if (!pMgr)
        return;
    struct Time
    {
        const char* pName;
        DWORD dwMs;
    };
    static const Time s_aTimes[] = {
        {"GAME_A_SHORT_SOUND", 33},          {"GAME_HOUSE_TRAININCOME", 100},
        {"GAME_HOUSE_COLLECTRENT1", 100},    {"GAME_HOUSE_COLLECTRENT2", 100},
        {"GAME_BAR_GOALCHECK", 100},         {"GAME_BAR_GOALUNCHECK", 100},
        {"GAME_HOUSE_DAMAGEAPPEAR", 100},    {"GAME_HOUSE_HARVESTAPPEAR", 100},
        {"GAME_HOUSE_ADDEARNINGSLAND", 300}, {"GAME_HOUSE_DOORBELL", 1500}};
    for (const Time& t : s_aTimes)
        if (CSound* p = pMgr->GetSound(t.pName))
            p->SetNoReplayTime(t.dwMs);
}

// ---- cues by name

namespace
{

// A row has exactly one of its two functions set. Sounds_PlayCue relies on this: it calls pfnArg
// untested whenever pfnPlain is null.
struct Cue
{
    const char* pName;
    int (*pfnPlain)();
    int (*pfnArg)(int);
};

int GoalsCompletedArg(int n)
{
    Sounds_GoalsCompleted(n != 0);
    return 1;
}

int FireworkExplodeArg(int)
{
    HouseSounds_FireworkExplode();
    return 1;
}

// Wraps a void cue as a function returning int, so that its address fits pfnPlain. The cue is a
// template argument, which gives each one its own wrapper.
template <void (*Fn)()>
int Plain()
{
    Fn();
    return 1;
}

// The name is made from the function's identifier, so renaming a cue function also changes the
// name that Sounds_PlayCue accepts.
#define SOUNDS_ROW_PLAIN(fn, name) {#fn, fn, nullptr},
#define SOUNDS_ROW_PAN(fn, name, pan) {#fn, fn, nullptr},
const Cue s_aCues[] = {
    SOUNDS_PLAIN_CUES(SOUNDS_ROW_PLAIN) SOUNDS_PAN_CUES(SOUNDS_ROW_PAN) HOUSESOUNDS_CUES(
        SOUNDS_ROW_PLAIN){"HouseSounds_FireworkExplode", nullptr, FireworkExplodeArg},
    {"Sounds_AppealFlowLand", nullptr, Sounds_AppealFlowLand},
    {"Sounds_SignBounce", nullptr, Sounds_SignBounce},
    {"Sounds_TickTock", nullptr, Sounds_TickTock},
    {"Sounds_StarRating", nullptr, Sounds_StarRating},
    {"Sounds_LevelEndSignDismiss", nullptr, Sounds_LevelEndSignDismiss},
    {"Sounds_GoalsCompleted", nullptr, GoalsCompletedArg},
    {"Sounds_SignRatingsAppear", Plain<Sounds_SignRatingsAppear>, nullptr},
    {"Sounds_SignRatingsAppear_FadeOut", Plain<Sounds_SignRatingsAppear_FadeOut>, nullptr},
    {"Sounds_SignConfettiAppear_FadeOut", Plain<Sounds_SignConfettiAppear_FadeOut>, nullptr},
    {"Sounds_TitleHouseStart", Plain<Sounds_TitleHouseStart>, nullptr},
    {"Sounds_TitleHouseRise", Plain<Sounds_TitleHouseRise>, nullptr},
    {"Sounds_TitleBuzz", Plain<Sounds_TitleBuzz>, nullptr},
};
#undef SOUNDS_ROW_PLAIN
#undef SOUNDS_ROW_PAN

} // namespace

// True means the name was found, not that a sound was heard: the cue's own result is dropped. The
// match is exact, including case, and nArg is ignored by cues without an argument.
bool Sounds_PlayCue(const char* pName, int nArg)
{
    if (!pName)
        return false;
    for (const Cue& c : s_aCues)
        if (!std::strcmp(c.pName, pName))
        {
            if (c.pfnPlain)
                c.pfnPlain();
            else
                c.pfnArg(nArg);
            return true;
        }
    return false;
}

const char* Sounds_GetCueName(int i)
{
    // Counted from the table, so new rows are included; a tool can step i up from 0 until it gets
    // null.
    const int n = (int)(sizeof(s_aCues) / sizeof(s_aCues[0]));
    return i >= 0 && i < n ? s_aCues[i].pName : nullptr;
}
