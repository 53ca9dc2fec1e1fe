// The music loader: music sounds loaded from the archive on demand (a WAV
// item, else an OGG item, marked with sound type 2) and a queue of up to 20
// names of faded tracks, each unloaded once it has really stopped.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CSound;

#define MUSICLOADER_MAX_QUEUED 20
#define MUSICLOADER_NAME_SIZE 100
// Music and ambient sounds carry this type bit.
#define SOUNDTYPE_MUSIC 2

class CMusicLoader
{
public:
    CMusicLoader();
    ~CMusicLoader();

    BOOL Init();
    void Term();
    void Clear();

    // The sound of that name: taken off the queue, the one loaded, or loaded
    // from the archive path; null on failure.
    CSound* LoadMusicFromRez(const char* pPath, const char* pName);
    // False for no name, a full queue or a sound that is not loaded.
    BOOL QueueMusicForUnloading(const char* pName);
    // Names compare without regard to case.
    BOOL IsMusicQueuedForUnloading(const char* pName) const;
    BOOL RemoveMusicFromUnloadQueue(const char* pName);
    // Removes the sound when it is loaded and silent.
    BOOL UnloadMusicIfNotPlaying(const char* pName);
    // Unloads every queued sound that has stopped.
    void Update();

    int GetNumQueued() const { return m_nNumQueued; }

private:
    int m_nNumQueued;
    char m_aszQueue[MUSICLOADER_MAX_QUEUED][MUSICLOADER_NAME_SIZE];
};

extern CMusicLoader g_MusicLoader;

// A sound from the archive at the path (WAV, else OGG), added to the game
// engine's sound manager under the name by whichever decoder takes it and
// marked as music; null on failure.
CSound* Music_LoadSoundFromRez(const char* pPath, const char* pName);

// Removes the sound of that name from the game engine's sound manager when it
// is loaded and silent.
BOOL Music_UnloadSoundIfSilent(const char* pName);

// Pairs two names into a track name "%s_%s".
class CMusicItem
{
public:
    CMusicItem();
    BOOL Init(const char* pBase, const char* pSuffix);
    // Dormant (no caller).
    // False for a null buffer; the buffer holds at least 132 bytes.
    BOOL FormatTrackName(char* pBuffer) const;
    bool IsFlagSet() const { return m_bFlag != 0; }

private:
    char m_szBase[66];
    char m_szSuffix[66];
    unsigned char m_bFlag;
};
