/*
 * Finds music by name in the sound manager or loads it from the archive, and removes it again once
 * it is silent. A track to be dropped has its name queued; Update then tries each queued name and
 * frees the slot when its sound has been removed. Asking for a queued track again takes the name
 * off the queue first. The queue holds names, not sounds, so every step looks the sound up afresh.
 */
#include "game/core/MusicLoader.h"

#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "game/core/GameMgr.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"

CMusicLoader g_MusicLoader;

namespace
{

CSoundMgr* Mgr()
{
    return g_Kel.GetSoundMgr();
}

} // namespace

CSound* Music_LoadSoundFromRez(const char* pPath, const char* pName)
{
    CSoundMgr* pMgr = Mgr();
    if (!pPath || !pName || !pMgr)
        return nullptr;
    // WAV is asked for first, so it wins when the path has both types.
    CRezItm* pItem = g_RezMgr.GetRezFromPath(pPath, CRezMgr::StrToType("WAV"));
    if (!pItem)
        pItem = g_RezMgr.GetRezFromPath(pPath, CRezMgr::StrToType("OGG"));
    if (!pItem)
        return nullptr;
    CSound* pSound = pMgr->AddSoundTryDecoders(pName, pItem);
    if (pSound)
        pSound->SetTypeFlags(SOUNDTYPE_MUSIC);
    return pSound;
}

// TRUE only when the sound was really removed. No manager, no name, a sound not loaded and one
// still playing all give FALSE.
BOOL Music_UnloadSoundIfSilent(const char* pName)
{
    CSoundMgr* pMgr = Mgr();
    CSound* pSound = pMgr && pName ? pMgr->GetSound(pName) : nullptr;
    if (!pSound || pSound->IsAnyPlaying())
        return FALSE;
    pMgr->RemoveSound(pSound);
    return TRUE;
}

CMusicLoader::CMusicLoader()
{
    Clear();
}

CMusicLoader::~CMusicLoader()
{
    Term();
}

BOOL CMusicLoader::Init()
{
    Clear();
    return TRUE;
}

void CMusicLoader::Term()
{
    // Drops the queued names only; their sounds stay in the sound manager.
    Clear();
}

void CMusicLoader::Clear()
{
    m_nNumQueued = 0;
    // A slot is free when its first byte is zero, so this frees them all.
    std::memset(m_aszQueue, 0, sizeof(m_aszQueue));
}

CSound* CMusicLoader::LoadMusicFromRez(const char* pPath, const char* pName)
{
    if (!pPath || !pName)
        return nullptr;
    // Done before the lookup, or Update could remove the sound that is being handed back here.
    if (IsMusicQueuedForUnloading(pName))
        RemoveMusicFromUnloadQueue(pName);
    if (CSoundMgr* pMgr = Mgr())
        if (CSound* pSound = pMgr->GetSound(pName))
            return pSound;
    return Music_LoadSoundFromRez(pPath, pName);
}

BOOL CMusicLoader::QueueMusicForUnloading(const char* pName)
{
    // An empty name is refused because its slot would still read as free.
    if (!pName || !*pName || m_nNumQueued >= MUSICLOADER_MAX_QUEUED)
        return FALSE;
    CSoundMgr* pMgr = Mgr();
    if (!pMgr || !pMgr->GetSound(pName))
        return FALSE;
    // Takes the first free slot, which may lie between used ones: with three names queued and the
    // second removed, the next goes into slot 1.
    for (char* pSlot : m_aszQueue)
        if (!pSlot[0])
        {
            // 99 characters and the terminator.
            Vek_StrCopy(pSlot, MUSICLOADER_NAME_SIZE, pName);
            ++m_nNumQueued;
            return TRUE;
        }
    return FALSE;
}

BOOL CMusicLoader::IsMusicQueuedForUnloading(const char* pName) const
{
    if (!pName)
        return FALSE;
    for (const char* pSlot : m_aszQueue)
        if (pSlot[0] && !_stricmp(pSlot, pName))
            return TRUE;
    return FALSE;
}

BOOL CMusicLoader::RemoveMusicFromUnloadQueue(const char* pName)
{
    if (!pName)
        return FALSE;
    for (char* pSlot : m_aszQueue)
        if (pSlot[0] && !_stricmp(pSlot, pName))
        {
            // Ending the name at its first byte frees the slot; the other slots stay where they
            // are.
            pSlot[0] = 0;
            if (m_nNumQueued > 0)
                --m_nNumQueued;
            return TRUE;
        }
    return FALSE;
}

BOOL CMusicLoader::UnloadMusicIfNotPlaying(const char* pName)
{
    return Music_UnloadSoundIfSilent(pName);
}

void CMusicLoader::Update()
{
    if (m_nNumQueued == 0)
        return;
    // The name is read from the slot itself, so the slot is cleared only after the unload. A sound
    // still playing keeps its slot for the next call.
    for (char* pSlot : m_aszQueue)
        if (pSlot[0] && UnloadMusicIfNotPlaying(pSlot))
        {
            pSlot[0] = 0;
            if (m_nNumQueued > 0)
                --m_nNumQueued;
        }
}

CMusicItem::CMusicItem() : m_bFlag(0)
{
    m_szBase[0] = m_szSuffix[0] = 0;
}

BOOL CMusicItem::Init(const char* pBase, const char* pSuffix)
{
    if (!pBase || !pSuffix)
        return FALSE;
    Vek_StrCopy(m_szBase, 64, pBase);
    Vek_StrCopy(m_szSuffix, 64, pSuffix);
    m_bFlag = 0;
    return TRUE;
}

BOOL CMusicItem::FormatTrackName(char* pBuffer) const
{
    if (!pBuffer)
        return FALSE;
    // Each part holds at most 63 characters, so the longest name is 63 + 1 + 63 and the
    // terminator, 128 bytes, within the 132.
    std::snprintf(pBuffer, 132, "%s_%s", m_szBase, m_szSuffix);
    return TRUE;
}
