// The music operations of the sound cues: one looping track at a time,
// cross-faded through the music loader.
#include <cstdio>

#include "game/core/GameOptions.h"
#include "game/core/GameMgr.h"
#include "game/core/MusicLoader.h"
#include "game/core/Sounds.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "lib/VekRandom/VekRandom.h"

// The track that stopping and scaling act on. It is kept apart from g_Options.nMusicTrack, which
// can be changed before the music itself changes. The initial 0 names the title track.
int g_nLastMusicTrack = 0;
bool g_bIsPlayingTitleMusic = false;

void Sounds_GetMusicTrackName(int nTrack, char* pBuffer32)
{
    if (nTrack == 0)
        std::snprintf(pBuffer32, 32, "MUSIC_TITLE");
    else if (nTrack == 98)
        std::snprintf(pBuffer32, 32, "MUSIC_SHIRE");
    else if (nTrack == 99)
        std::snprintf(pBuffer32, 32, "MUSIC_GLOBE");
    else
        std::snprintf(pBuffer32, 32, "MUSIC_PLAY%i", nTrack);
}

// The old track is stopped first, while g_nLastMusicTrack still names it; the number moves on only
// once the new track has loaded. After a failed load the old track has still been stopped.
void Sounds_MusicTrack(int nTrack, unsigned long dwFadeMs)
{
    Sounds_StopMusicTrack(dwFadeMs);
    char szName[32];
    Sounds_GetMusicTrackName(nTrack, szName);
    CSound* pSound = g_MusicLoader.LoadMusicFromRez(szName, szName);
    if (!pSound)
        return;
    pSound->PlayBuf(1, 0, 0, 1);
    pSound->FadeBufVolume(g_Options.nMusicVolume, (int)dwFadeMs, 0);
    g_Options.nMusicTrack = g_nLastMusicTrack = nTrack;
}

void Sounds_StopMusicTrack(unsigned long dwFadeMs)
{
    char szName[32];
    Sounds_GetMusicTrackName(g_nLastMusicTrack, szName);
    // A track already queued is on its way out, so a second call neither restarts its fade nor
    // queues it again.
    if (g_MusicLoader.IsMusicQueuedForUnloading(szName))
        return;
    CSoundMgr* pMgr = g_Kel.GetSoundMgr();
    if (CSound* pSound = pMgr ? pMgr->GetSound(szName) : nullptr)
    {
        // A fade of 0 ms only sets the volume: the track stops at once, or
        // it would play on silently and never unload.
        if (dwFadeMs == 0)
            pSound->StopBuf();
        else
            pSound->FadeBufVolume(0, (int)dwFadeMs, 1);
    }
    g_MusicLoader.QueueMusicForUnloading(szName);
}

void Sounds_ScaleMusicTrackVolume(int nPercent, unsigned long dwMs)
{
    char szName[32];
    Sounds_GetMusicTrackName(g_nLastMusicTrack, szName);
    CSoundMgr* pMgr = g_Kel.GetSoundMgr();
    if (CSound* pSound = pMgr ? pMgr->GetSound(szName) : nullptr)
        pSound->FadeBufVolume(Sounds_ScaleMusicVolumeToMaster(nPercent), (int)dwMs, 0);
}

void Sounds_NextMusicTrack(unsigned long dwFadeMs)
{
    int t = g_Options.nMusicTrack;
    // Steps 1, 2, 3, 4 and back to 1. Track 5 is never chosen here, and 5 or any higher number,
    // such as 98, also leads to 1.
    int nNext = t + 1 > 5 || t == 4 ? 1 : t + 1;
    g_Options.nMusicTrack = nNext;
    Sounds_MusicTrack(nNext, dwFadeMs);
}

void Sounds_BonusMusicTrack(unsigned long dwFadeMs)
{
    g_Options.nMusicTrack = 5;
    Sounds_MusicTrack(5, dwFadeMs);
}

// Only records the choice; nothing plays until Sounds_MusicTrack is called with it.
int Sounds_SetRandomMusicTrack()
{
    g_Options.nMusicTrack = Vek_GetRandom(1, 5);
    return g_Options.nMusicTrack;
}

int Sounds_GetInternalMusicTrackIndex()
{
    return g_Options.nMusicTrack;
}
