// Engine sounds: one named sound buffer of the sound device, started at a
// volume and pan with an optional no-replay time on the engine clock, and
// the decoder interface that turns archive items into PCM.
#pragma once

#include "MacUtils/DSound/MacDSound.h"
#include "kel32/KelObj.h"

#include <vector>

class CDirectSoundBuffer;
class CRezItm;

// Turns encoded bytes into PCM. Decode hands back a format and a block of
// samples made with malloc; the caller frees both. It may run on worker
// threads, several at once (sounds decoded ahead while a folder loads).
class CSoundDecoderBase
{
public:
    CSoundDecoderBase() : m_dwType(0) { m_szExtension[0] = 0; }
    virtual ~CSoundDecoderBase() {}
    virtual BOOL Decode(unsigned char const* data, unsigned long size, WAVEFORMATEX** format,
                        unsigned char** samples, unsigned long* sampleBytes) = 0;
    // Whether Decode takes the bytes, told without decoding them: a sound
    // may then wait to be decoded until it is first used. False when the
    // decoder cannot tell.
    virtual bool IsWhole(const unsigned char* data, unsigned long size) { return false; }
    // What Decode gives depends on these besides the bytes: their value now,
    // and Decode as it was under a value taken earlier.
    virtual unsigned long GetSettings() const { return 0; }
    virtual BOOL DecodeWith(unsigned long settings, unsigned char const* data, unsigned long size,
                            WAVEFORMATEX** format, unsigned char** samples,
                            unsigned long* sampleBytes)
    {
        return Decode(data, size, format, samples, sampleBytes);
    }

    // The archive type code of the items it decodes (three letters).
    DWORD GetType() const { return m_dwType; }
    const char* GetExtension() const { return m_szExtension; }

protected:
    DWORD m_dwType;
    char m_szExtension[8];
};

// A sound's samples decoded before its buffer is made (off the main thread).
struct DecodedSound
{
    CSoundDecoderBase* decoder = nullptr;
    WAVEFORMATEX* format = nullptr;
    unsigned char* samples = nullptr;
    unsigned long bytes = 0;

    DecodedSound() = default;
    ~DecodedSound();
    DecodedSound(const DecodedSound&) = delete;
    DecodedSound& operator=(const DecodedSound&) = delete;
    // Any thread: the bytes through the decoder; false when they fail.
    bool Decode(CSoundDecoderBase* by, const unsigned char* data, unsigned long size);
};

// What a listener on the sound manager is told: a start that went through
// or was dropped (sound off, no-replay time), a stop, a volume set, a fade
// (volume is its target), an end seen after a fade or a one-shot ran out,
// and the removal of a sound.
struct SoundEvent
{
    enum Kind
    {
        Start,
        Drop,
        Stop,
        Volume,
        Fade,
        End,
        Unload
    };
    Kind kind;
    const char* name;
    int volume;
    int pan;
    int loop;
    int ms;
    int stopAtEnd;
};

class CSoundListener
{
public:
    virtual ~CSoundListener() {}
    virtual void OnSoundEvent(const SoundEvent& e) = 0;
};

class CSound : public CKelObj
{
public:
    CSound(CKel* engine, DWORD id, DWORD flags);
    ~CSound() override;

    BOOL IsValid() override { return m_pBuffer != nullptr || m_pWaitDecoder != nullptr; }
    void Term() override;
    using CKelObj::Init;
    // A RIFF WAVE image of size bytes.
    virtual BOOL Init(unsigned char* waveData, unsigned long size);
    // Through the decoder; without one, as WAVE.
    virtual BOOL Init(unsigned char* data, unsigned long size, CSoundDecoderBase* decoder);
    virtual BOOL Init(const char* path);
    virtual BOOL Init(CRezItm* item);
    virtual BOOL Init(CRezItm* item, CSoundDecoderBase* decoder);
    // Samples decoded beforehand: the sound Init(data, size, decoder) makes.
    BOOL Init(DecodedSound& pcm);
    // An empty buffer of the format.
    virtual BOOL Init(WAVEFORMATEX* format, unsigned long bytes, unsigned long caps);
    // Keeps the bytes and decodes them when the sound is first used (played,
    // stopped, its volume or size asked for: MakeBuffer); FALSE, nothing
    // kept, when the decoder cannot vouch for them (IsWhole).
    BOOL InitWaiting(const unsigned char* data, unsigned long size, CSoundDecoderBase* decoder);
    // The buffer, decoded first when the sound waits for it; null when there
    // is none (or the bytes did not decode after all).
    CDirectSoundBuffer* MakeBuffer();
    BOOL IsWaiting() const { return m_pWaitDecoder != nullptr; }

    // 0 with sound off or within the no-replay time of the last start.
    int Play(int volume, int pan, int frequency, int loop);
    int Play() { return Play(s_nMasterVolume, 0, 0, 0); }
    // Panned by x against the reference (the main plane's x below 1).
    int PlayDirectional(int x, int referenceX, int limit, int panDistance);
    int PlayBuf(int volume, int pan, int frequency, int loop);
    int StopBuf();
    int IsBufPlaying();
    int SetBufVolume(int volume);
    int FadeBufVolume(int volume, int ms, int stopAtEnd);
    int Stop();
    // The buffer or any of its instances plays.
    BOOL IsAnyPlaying() const;

    // Null while the sound waits to be decoded (see MakeBuffer).
    CDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }
    unsigned long GetBufferSize();
    void SetNoReplayTime(DWORD ms) { m_dwNoReplay = ms; }
    DWORD GetNoReplayTime() const { return m_dwNoReplay; }
    DWORD GetLastStartTime() const { return m_dwLastStart; }
    void SetTypeFlags(DWORD flags) { m_dwTypeFlags = flags; }
    DWORD GetTypeFlags() const { return m_dwTypeFlags; }
    DWORD IsTypeFlagsSet(DWORD bits) const { return m_dwTypeFlags & bits; }

    static int s_nMasterVolume;
    static BOOL s_bSoundOn;

protected:
    // Tells the engine's sound manager's listener, when there is one.
    void Tell(SoundEvent::Kind kind, int volume, int pan, int loop, int ms, int stopAtEnd);

    CDirectSoundBuffer* m_pBuffer;
    // A sound waiting to be decoded: its bytes, decoder and the decoder's
    // settings when it was loaded.
    std::vector<unsigned char> m_WaitBytes;
    CSoundDecoderBase* m_pWaitDecoder = nullptr;
    unsigned long m_dwWaitSettings = 0;
    DWORD m_dwLastStart;
    DWORD m_dwNoReplay;
    DWORD m_dwTypeFlags;
};
