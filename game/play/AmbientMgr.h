// The ambient track: one looping background sound under the music (birds,
// night, snow, rain), loaded from the archive on demand, cross-faded when it
// changes, a replaced track unloaded once its fade-out has stopped it; a
// 132-byte record; the rain-shower timer.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/core/LivePlay.h"
#include "lib/VekRandom/VekRandom.h"

class CSound;

#define AMBIENT_NAME_SIZE 66
#define AMBIENT_RECORD_SIZE 132

// What the rain timer asks of the play state (each may be null).
struct AmbientRainHooks
{
    bool (*pfnExistRain)();
    void (*pfnAddRain)();
    void (*pfnStopRain)();
};
extern AmbientRainHooks g_AmbientRainHooks;

class CAmbientMgr
{
public:
    CAmbientMgr();
    ~CAmbientMgr();

    BOOL Init(int nVolume);
    void Term();
    void Clear();

    BOOL PlayAmbientTrack(const char* pPath, const char* pName, unsigned long dwFadeMs);
    BOOL ResumeAmbientTrack(unsigned long dwFadeMs);
    BOOL StopAmbientTrack(unsigned long dwFadeMs);
    BOOL ToggleAmbientTrack(unsigned long dwFadeMs);
    BOOL EndAmbientTrack(unsigned long dwFadeMs);
    // Dormant (no caller).
    BOOL PlayStopAmbientTrack(const char* pPath, const char* pName, unsigned long dwFadeMs);
    void SetVolume(int nVolume);
    int GetVolume() const { return m_nVolume; }
    BOOL IsAmbientTrackPlaying();
    CSound* GetAmbientSound();
    CSound* LoadAmbientSound(const char* pPath, const char* pName);
    BOOL UnloadAmbientSound(const char* pName);
    BOOL UnloadAmbientSoundIfNotPlaying(const char* pName);

    BOOL IsRainLevel() const { return Play_IsRainLevel(); }
    BOOL SetupForLevel(int nLevel);
    // The rain level's timer runs without a rain level (tools).
    void SetRainLevel(bool bOn) { m_bRainLevel = bOn; }
    DWORD GetRainCountdown() const { return m_dwRainCountdown; }
    void Update();

    const char* GetPath() const { return m_szPath; }
    const char* GetName() const { return m_szName; }
    const char* GetPendingName() const { return m_szPending; }

    // Null when given null; Load refuses (null) a record whose path or name
    // does not end within its 64 bytes.
    unsigned char* Save(unsigned char* p);
    unsigned char* Load(unsigned char* p);

private:
    // The same name resumes (the result set, null back); otherwise the old
    // track ends and the new one becomes current and loaded (null and the
    // names emptied when it does not load).
    CSound* ChangeTrack(const char* pPath, const char* pName, unsigned long dwFadeMs,
                        BOOL* pResult);
    // Looping from 0 and faded in, or at the volume at once.
    BOOL StartLooping(CSound* p, unsigned long dwFadeMs);

    char m_szPath[AMBIENT_NAME_SIZE];
    char m_szName[AMBIENT_NAME_SIZE];
    int m_nVolume;
    char m_szPending[AMBIENT_NAME_SIZE];
    bool m_bRainLevel;
    DWORD m_dwRainCountdown;
};

extern CAmbientMgr g_AmbientMgr;

// The default track of a town's theme: "Normal" one of the three bird tracks
// (each once before any repeats), "Night", "Snow"; any other theme plays
// nothing. Each caller keeps its own picker.
class CAmbientTrackPicker
{
public:
    CAmbientTrackPicker();
    // False for a theme without a track or a track that does not start.
    BOOL PlayDefault(CAmbientMgr& mgr, const char* pTheme, unsigned long dwFadeMs);
    // Draws from the source (null: the process-wide generator).
    void SetSource(CVekRandSource* pSource) { m_Birds.SetSource(pSource); }

private:
    CVekRandom m_Birds;
};
