/*
 * Keeps one looping background sound current, known by its name in the engine's sound manager.
 * Play requests go through ChangeTrack, which resumes the track of the same name or ends the old
 * one and loads the new. A track that is still fading out when it is ended moves to m_szPending,
 * and Update unloads it once it is silent, so Update has to keep running. Update also alternates
 * dry spells and showers on rain levels through g_AmbientRainHooks. Save and Load carry the
 * track's path, name and playing state, not the volume or the rain timer.
 */
#include "game/play/AmbientMgr.h"

#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayState.h"
#include "game/core/MusicLoader.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "platform/PlatBytes.h"

CAmbientMgr g_AmbientMgr;
AmbientRainHooks g_AmbientRainHooks = {nullptr, nullptr, nullptr};

namespace
{

CSoundMgr* Mgr()
{
    return g_Kel.GetSoundMgr();
}

// Limits the text to 64, the width of a name field in the saved record, though the arrays hold 66.
// Null is stored as an empty name.
void Copy(char* pDest, const char* pSrc)
{
    Vek_StrCopy(pDest, 64, pSrc ? pSrc : "");
}

// A dry spell of 30 to 60 seconds, in milliseconds.
DWORD RainPause()
{
    return (DWORD)Vek_GetRandom(30, 60) * 1000;
}

} // namespace

CAmbientMgr::CAmbientMgr()
{
    Clear();
}

CAmbientMgr::~CAmbientMgr()
{
    Term();
}

BOOL CAmbientMgr::Init(int nVolume)
{
    Term();
    m_nVolume = nVolume;
    m_dwRainCountdown = RainPause();
    m_bRainLevel = false;
    return TRUE;
}

void CAmbientMgr::Term()
{
    // Comes before Clear, which wipes the name needed to find the sound.
    EndAmbientTrack(0);
    Clear();
}

void CAmbientMgr::Clear()
{
    std::memset(m_szPath, 0, sizeof(m_szPath));
    std::memset(m_szName, 0, sizeof(m_szName));
    std::memset(m_szPending, 0, sizeof(m_szPending));
    m_nVolume = 100;
    m_bRainLevel = false;
    m_dwRainCountdown = 0;
}

CSound* CAmbientMgr::GetAmbientSound()
{
    // No name: the engine is not asked (the static ends after it).
    if (!m_szName[0])
        return nullptr;
    CSoundMgr* pMgr = Mgr();
    return pMgr ? pMgr->GetSound(m_szName) : nullptr;
}

BOOL CAmbientMgr::IsAmbientTrackPlaying()
{
    CSound* p = GetAmbientSound();
    return p && p->IsBufPlaying();
}

// A sound already loaded under this name is reused, and the path is then ignored.
CSound* CAmbientMgr::LoadAmbientSound(const char* pPath, const char* pName)
{
    CSoundMgr* pMgr = Mgr();
    if (!pPath || !pName || !pMgr)
        return nullptr;
    if (CSound* p = pMgr->GetSound(pName))
        return p;
    return Music_LoadSoundFromRez(pPath, pName);
}

BOOL CAmbientMgr::UnloadAmbientSound(const char* pName)
{
    CSoundMgr* pMgr = Mgr();
    CSound* p = pMgr && pName ? pMgr->GetSound(pName) : nullptr;
    if (!p)
        return FALSE;
    p->StopBuf();
    pMgr->RemoveSound(p);
    return TRUE;
}

BOOL CAmbientMgr::UnloadAmbientSoundIfNotPlaying(const char* pName)
{
    return Music_UnloadSoundIfSilent(pName);
}

// With a volume of 80 and a fade of 1000 the sound starts at 0 and rises to 80 within a second;
// with a fade of 0 it starts at 80. The caller must pass a valid sound.
BOOL CAmbientMgr::StartLooping(CSound* p, unsigned long dwFadeMs)
{
    if (!p->Play(dwFadeMs > 0 ? 0 : m_nVolume, 0, 0, 1))
        return FALSE;
    if (dwFadeMs > 0)
        p->FadeBufVolume(m_nVolume, (int)dwFadeMs, 0);
    return TRUE;
}

CSound* CAmbientMgr::ChangeTrack(const char* pPath, const char* pName, unsigned long dwFadeMs,
                                 BOOL* pResult)
{
    // The comparison ignores case and looks at the name only, so asking for the current track
    // again does not restart it, even with another path.
    if (pName && m_szName[0] && !_stricmp(pName, m_szName))
    {
        *pResult = ResumeAmbientTrack(dwFadeMs);
        return nullptr;
    }
    EndAmbientTrack(dwFadeMs);
    Copy(m_szName, pName);
    Copy(m_szPath, pPath);
    CSound* p = LoadAmbientSound(pPath, pName);
    // The names were stored before loading; emptying them keeps a track that failed to load from
    // counting as current.
    if (!p)
        m_szName[0] = m_szPath[0] = 0;
    *pResult = FALSE;
    return p;
}

BOOL CAmbientMgr::PlayAmbientTrack(const char* pPath, const char* pName, unsigned long dwFadeMs)
{
    BOOL bResult;
    CSound* p = ChangeTrack(pPath, pName, dwFadeMs, &bResult);
    return p ? StartLooping(p, dwFadeMs) : bResult;
}

BOOL CAmbientMgr::ResumeAmbientTrack(unsigned long dwFadeMs)
{
    CSound* p = GetAmbientSound();
    if (!p)
        return FALSE;
    if (p->IsBufPlaying())
        return TRUE;
    return StartLooping(p, dwFadeMs);
}

// Keeps the name and the loaded sound, so ResumeAmbientTrack can start it again; EndAmbientTrack
// forgets the track.
BOOL CAmbientMgr::StopAmbientTrack(unsigned long dwFadeMs)
{
    CSound* p = GetAmbientSound();
    if (!p)
        return FALSE;
    if (!p->IsBufPlaying())
        return TRUE;
    if (dwFadeMs > 0)
        p->FadeBufVolume(0, (int)dwFadeMs, 1);
    else
        p->StopBuf();
    return TRUE;
}

BOOL CAmbientMgr::ToggleAmbientTrack(unsigned long dwFadeMs)
{
    CSound* p = GetAmbientSound();
    if (!p)
        return FALSE;
    if (p->IsBufPlaying())
        return StopAmbientTrack(dwFadeMs);
    return ResumeAmbientTrack(dwFadeMs);
}

// There is room for one fading track only. Going from A to B to C with long fades, ending A makes
// it pending; ending B while A still fades unloads A and makes B pending.
BOOL CAmbientMgr::EndAmbientTrack(unsigned long dwFadeMs)
{
    CSound* p = GetAmbientSound();
    if (!p)
        return FALSE;
    if (dwFadeMs > 0)
        p->FadeBufVolume(0, (int)dwFadeMs, 1);
    else
        p->StopBuf();
    if (!UnloadAmbientSoundIfNotPlaying(m_szName))
    {
        // Still fading out: an older fading track goes at once.
        if (m_szPending[0])
            UnloadAmbientSound(m_szPending);
        Copy(m_szPending, m_szName);
    }
    m_szName[0] = m_szPath[0] = 0;
    return TRUE;
}

// Leaves the new track loaded and current but silent, ready for ResumeAmbientTrack. If the name is
// already current, ChangeTrack resumes it and it keeps playing.
BOOL CAmbientMgr::PlayStopAmbientTrack(const char* pPath, const char* pName, unsigned long dwFadeMs)
{
    BOOL bResult;
    CSound* p = ChangeTrack(pPath, pName, dwFadeMs, &bResult);
    if (!p)
        return bResult;
    p->Play(5, 0, 0, 1);
    p->StopBuf();
    return TRUE;
}

void CAmbientMgr::SetVolume(int nVolume)
{
    if (nVolume == m_nVolume)
        return;
    m_nVolume = nVolume;
    // A silent track needs nothing here, since StartLooping reads m_nVolume at the next start.
    if (CSound* p = GetAmbientSound())
        if (p->IsBufPlaying())
            p->SetBufVolume(nVolume);
}

// Ignores its argument and reads g_Level, so the level must be chosen before the call. Outside
// career mode the rain timer stays off.
BOOL CAmbientMgr::SetupForLevel(int)
{
    m_dwRainCountdown = RainPause();
    m_bRainLevel = g_Level.Chosen.nMode == LEVELMODE_CAREER && IsRainLevel();
    return m_bRainLevel;
}

void CAmbientMgr::Update()
{
    // The countdown is the last condition, so it stands still outside active play and goes on from
    // where it stopped.
    if (m_bRainLevel && g_pPlayState && g_nPlaySubState == PLAYSUB_PLAY &&
        Utils_UpdateCountdownTimer(m_dwRainCountdown, 0, g_dwDeltaTime))
    {
        const AmbientRainHooks& h = g_AmbientRainHooks;
        if (h.pfnExistRain && h.pfnExistRain())
        {
            if (h.pfnStopRain)
                h.pfnStopRain();
            m_dwRainCountdown = RainPause();
        }
        else
        {
            if (h.pfnAddRain)
                h.pfnAddRain();
            // A shower lasts 20 to 40 seconds before the next expiry stops it, if it is still
            // there.
            m_dwRainCountdown = (DWORD)Vek_GetRandom(20, 40) * 1000;
        }
    }
    // Outside the rain condition, so a faded track is released on any level and while play is
    // paused.
    if (m_szPending[0] && UnloadAmbientSoundIfNotPlaying(m_szPending))
        m_szPending[0] = 0;
}

// The record holds the path at 0, the name at 64 and the playing flag as a little-endian 32-bit
// value at 128, 132 bytes in all. The buffer must have that much room.
unsigned char* CAmbientMgr::Save(unsigned char* p)
{
    if (!p)
        return nullptr;
    std::memcpy(p, m_szPath, 64);
    std::memcpy(p + 64, m_szName, 64);
    plat::SetLe32(p + 128, IsAmbientTrackPlaying() ? 1 : 0);
    return p + AMBIENT_RECORD_SIZE;
}

unsigned char* CAmbientMgr::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    if (!std::memchr(p, 0, 64) || !std::memchr(p + 64, 0, 64))
        return nullptr;
    // Local copies are needed because the members may be emptied below, before PlayAmbientTrack
    // reads the names.
    char szPath[AMBIENT_NAME_SIZE], szName[AMBIENT_NAME_SIZE];
    Copy(szPath, (const char*)p);
    Copy(szName, (const char*)(p + 64));
    bool bPlaying = plat::GetLe32(p + 128) != 0;
    Copy(m_szPath, szPath);
    Copy(m_szName, szName);
    if (bPlaying)
    {
        // A track whose sound is gone is loaded and started again.
        if (!GetAmbientSound())
            m_szName[0] = m_szPath[0] = 0;
        PlayAmbientTrack(szPath, szName, 1000);
    }
    return p + AMBIENT_RECORD_SIZE;
}

CAmbientTrackPicker::CAmbientTrackPicker()
{
    m_Birds.Init(1, 3);
}

BOOL CAmbientTrackPicker::PlayDefault(CAmbientMgr& mgr, const char* pTheme, unsigned long dwFadeMs)
{
    if (!pTheme)
        return FALSE;
    if (!std::strcmp(pTheme, "Normal"))
    {
        // The values run from 1 to 3, and 1 falls to the default case.
        switch (m_Birds.GetUniqueValue(1, true))
        {
        case 2: return mgr.PlayAmbientTrack("AMBIENTS_BURBBIRDS", "BURBBIRDS", dwFadeMs);
        case 3: return mgr.PlayAmbientTrack("AMBIENTS_COUNTRYBIRDS", "COUNTRYBIRDS", dwFadeMs);
        default: return mgr.PlayAmbientTrack("AMBIENTS_BIRDSINPARK", "BIRDSINPARK", dwFadeMs);
        }
    }
    if (!std::strcmp(pTheme, "Night"))
        return mgr.PlayAmbientTrack("AMBIENTS_NIGHT", "NIGHT", dwFadeMs);
    if (!std::strcmp(pTheme, "Snow"))
        return mgr.PlayAmbientTrack("AMBIENTS_SNOW", "SNOW", dwFadeMs);
    return FALSE;
}
