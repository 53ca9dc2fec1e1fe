// The engine's sounds by name: folder trees of the archive under a name
// prefix, WAVE items first, then the registered decoders (ten slots); group
// stop and volume by type bits; the primary buffer's format. Without a
// sound device every add is refused and every play answers 0.
#pragma once

#include <memory>
#include <set>

#include "MacUtils/Mfc/MapString.h"
#include "kel32/DecodeAhead.h"
#include "kel32/Sound.h"

class CDirectSoundMgrStreamRez;
class CRezDir;

class CSoundMgr : public CKelObj
{
public:
    enum
    {
        MAX_DECODERS = 10
    };

    CSoundMgr(CKel* engine, DWORD id, DWORD flags);
    ~CSoundMgr() override;

    BOOL IsValid() override { return m_pDevice != nullptr || m_bNoDevice; }
    void Term() override;
    using CKelObj::Init;
    // Binds the engine's sound device; without one only with allowNoDevice.
    virtual BOOL Init(int allowNoDevice);

    CSound* AddSound(const char* name, WAVEFORMATEX* format, unsigned long bytes,
                     unsigned long caps);
    CSound* AddSound(const char* name, const char* path);
    CSound* AddSound(const char* name, CRezItm* item, CSoundDecoderBase* decoder);
    CSound* AddSound(const char* name, CRezItm* item);
    CSound* AddSound(CRezItm* item);
    CSound* AddSoundTryDecoders(const char* name, CRezItm* item);
    // Sub-folders first (named prefix + separator + folder), then the
    // folder's items; the number of sounds added. A large tree's items are
    // decoded ahead on worker threads; buffers, progress calls and failures
    // stay on this thread in the same order.
    int AddSounds(CRezDir* folder, const char* prefix, const char* separator);
    // Sounds added through a decoder from here on wait to be decoded until
    // first used (CSound::InitWaiting) when the decoder vouches for their
    // bytes; nothing is decoded ahead then.
    void SetDeferDecoding(BOOL on) { m_bDeferDecoding = on; }

    CSound* GetSound(const char* name) const;
    BOOL ExistSound(const char* name) const { return GetSound(name) != nullptr; }
    int GetNumSounds() const { return m_Sounds.GetCount(); }
    CSound* GetFirstSound() const;
    CSound* GetNextSound(CSound* sound) const;
    const char* GetSoundName(CSound* sound) const;
    BOOL ExistPrefix(const char* text) const;

    // Each play by name is told to the listener first, device or not.
    int PlaySound(const char* name);
    int PlaySound(const char* name, int volume, int pan, int frequency, int loop);
    typedef void (*PlayListener)(const char* name, void* user);
    // Null removes it.
    void SetPlayListener(PlayListener fn, void* user)
    {
        m_pfnPlayListener = fn;
        m_pPlayListenerUser = user;
    }
    // Told of every start, drop, stop, volume, fade, end and removal (null:
    // none); ends are seen by UpdateEffects.
    void SetListener(CSoundListener* listener);
    CSoundListener* GetListener() const { return m_pListener; }
    void Tell(CSound* sound, SoundEvent::Kind kind, int volume, int pan, int loop, int ms,
              int stopAtEnd);
    int PlayDirectionalSound(const char* name, int x, int referenceX, int limit, int panDistance);
    int PlayDirectionalSound(const char* name, int x, int limit, int panDistance);

    BOOL RemoveSound(const char* name);
    void RemoveSound(CSound* sound);
    void RemoveAllSounds();
    // Every sound named prefix + separator + more; the number removed.
    int RemoveSounds(const char* prefix, const char* separator);

    // The first empty slot; false when all ten are taken.
    BOOL AddSoundFormat(CSoundDecoderBase* decoder);
    CSoundDecoderBase* GetSoundFormat(int slot) const
    {
        return slot >= 0 && slot < MAX_DECODERS ? m_apDecoders[slot] : nullptr;
    }

    BOOL SetTypeFlags(const char* name, DWORD flags);
    int StopSoundsForType(DWORD bits);
    int StopSoundsExceptType(DWORD bits);
    int SetVolumeForType(DWORD bits, int volume);

    int SetPrimaryBufferFormat(CSound* sound, int makeStereo, int loop);
    int SetPrimaryBufferFormat(int makeStereo, int loop);
    BOOL SetPrimaryBufferVolume(int volume);
    int GetPrimaryBufferVolume();
    int UpdateEffects();
    void StopAll();
    unsigned long GetSoundMemory(const char* prefix) const;

    int GetNoReplayTime() const { return m_nNoReplay; }
    BOOL IsNoDevice() const { return m_bNoDevice; }
    static void SetMasterVolume(int percent) { CSound::s_nMasterVolume = percent; }
    static int GetMasterVolume() { return CSound::s_nMasterVolume; }
    static void SetSoundOff() { CSound::s_bSoundOn = FALSE; }
    static BOOL IsSoundOn() { return CSound::s_bSoundOn; }

protected:
    CSound* Enter(CSound* sound, BOOL ok, const char* name);
    // Every sprite of the engines sharing the manager forgets the sound
    // (every sound for null): it is being deleted.
    void Forget(CSound* sound);
    // Stops or sets the volume of every instance of the sounds chosen.
    int ForType(DWORD bits, BOOL except, BOOL stop, int volume);
    // The name a sound is entered under, or null.
    const char* FindName(CSound* sound) const;
    // Decoding the tree's items ahead; null when not worth it.
    std::unique_ptr<CSoundPrefetch> DecodeAhead(CRezDir* folder, const char* prefix,
                                                const char* separator);

    CMapStringToPtr m_Sounds;
    CDirectSoundMgrStreamRez* m_pDevice;
    BOOL m_bNoDevice;
    int m_nNoReplay;
    CSoundDecoderBase* m_apDecoders[MAX_DECODERS];
    PlayListener m_pfnPlayListener;
    void* m_pPlayListenerUser;
    CSoundListener* m_pListener;
    std::set<CSound*> m_Sounding;       // started and not yet seen to end (with a listener)
    CSoundPrefetch* m_pAhead = nullptr; // set while AddSounds runs
    BOOL m_bDeferDecoding = FALSE;
};
