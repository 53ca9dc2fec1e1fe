// The sound device: a DirectSound-style device object and its sound buffers,
// each buffer playing on one channel of the platform's audio layer.
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"
#include "platform/audio/PlatAudio.h"

struct OpaqueWindowPtr;

#ifndef _WAVEFORMATEX_
#define _WAVEFORMATEX_
#pragma pack(push, 1)
// The 18-byte PCM format record of WAVE files.
typedef struct tWAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX;
#pragma pack(pop)
#endif
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

#ifndef WAVE_FORMAT_PCM
#define WAVE_FORMAT_PCM 1
#endif

struct _DSBUFFERDESC
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
};

struct _DSBCAPS
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};

struct _DSCAPS
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMinSecondarySampleRate;
    DWORD dwMaxSecondarySampleRate;
    DWORD dwPrimaryBuffers;
    DWORD dwOther[19];
};
static_assert(sizeof(_DSCAPS) == 96, "_DSCAPS is 96 bytes");

// Result codes.
#define DS_OK 0L
#define DSERR_GENERIC (-1L)
#define DSERR_UNSUPPORTED (-2L)
#define DSERR_ALLOCATED (-10L)
#define DSERR_CONTROLUNAVAIL (-30L)
#define DSERR_INVALIDPARAM (-50L)
#define DSERR_INVALIDCALL (-51L)
#define DSERR_PRIOLEVELNEEDED (-70L)
#define DSERR_BADFORMAT (-100L)
#define DSERR_OUTOFMEMORY (-108L)
#define DSERR_NODRIVER (-120L)
#define DSERR_NOAGGREGATION (-130L)
#define DSERR_BUFFERLOST (-150L)
#define DSERR_OTHERAPPHASPRIO (-160L)

// Buffer capability flags.
#define DSBCAPS_PRIMARYBUFFER 0x1
#define DSBCAPS_STATIC 0x2
#define DSBCAPS_LOCHARDWARE 0x4
#define DSBCAPS_LOCSOFTWARE 0x8
#define DSBCAPS_CTRLFREQUENCY 0x20
#define DSBCAPS_CTRLPAN 0x40
#define DSBCAPS_CTRLVOLUME 0x80

#define DSBPLAY_LOOPING 0x1
#define DSBSTATUS_PLAYING 0x1
#define DSBSTATUS_BUFFERLOST 0x2
#define DSBSTATUS_LOOPING 0x4
#define DSBLOCK_FROMWRITECURSOR 0x1
#define DSBLOCK_ENTIREBUFFER 0x2
#define DSSCL_NORMAL 1
#define DSSCL_PRIORITY 2

#define DSBVOLUME_MIN (-10000L)
#define DSBVOLUME_MAX 0L
#define DSBPAN_LEFT (-10000L)
#define DSBPAN_RIGHT 10000L

// What a buffer tells its channel about its sample bytes.
struct MacSoundHeader
{
    unsigned char* samplePtr;
    uint32_t numChannels;
    uint32_t sampleRate; // unsigned 16.16 fixed point from the rate table, 0 outside it
    uint32_t loopStart;
    uint32_t loopEnd;
    uint8_t encode;
    uint8_t baseFrequency;
    uint32_t numFrames;
    double rateHz; // the format's samples per second
    uint16_t sampleSize;
};

class macDirectSoundBuffer
{
public:
    macDirectSoundBuffer();
    ~macDirectSoundBuffer();

    long GetCaps(_DSBCAPS* caps);
    long GetFormat(WAVEFORMATEX* format, unsigned long size, unsigned long* written);
    long GetVolume(long* volume);
    long GetPan(long* pan);
    long GetFrequency(unsigned long* frequency);
    long GetStatus(unsigned long* status);
    long GetCurrentPosition(unsigned long* play, unsigned long* write);
    long Lock(unsigned long offset, unsigned long bytes, void** first, unsigned long* firstLen,
              void** second, unsigned long* secondLen, unsigned long flags);
    long Unlock(void* first, unsigned long firstLen, void* second, unsigned long secondLen);
    long SetFormat(WAVEFORMATEX* format);
    long SetFrequency(unsigned long frequency);
    long Restore();
    long Play(unsigned long reserved, unsigned long priority, unsigned long flags);
    long Stop();
    long SetCurrentPosition(unsigned long position);
    long SetVolume(long volume);
    long SetPan(long pan);
    // Ends the buffer and deletes it.
    long Release();

    // Levels sent to the channel (0..256 each).
    void GetChannelLevels(int* left, int* right) const;
    int GetVolumeLevel() const { return m_nVolumeLevel; }
    int GetPanLevel() const { return m_nPanLevel; }
    const MacSoundHeader& GetSoundHeader() const { return m_Header; }
    bool HasChannel() const { return m_Channel != 0; }
    bool IsDuplicate() const { return m_bDuplicate != 0; }

    // Header rate of the rate table for a rate in Hz; 0 outside the table.
    static uint32_t RateToFixed(uint32_t hz);
    // Volume and pan in hundredths of a decibel to channel levels.
    static int VolumeToLevel(long volume);
    static int PanToLevel(long pan);

private:
    friend class MACDIRECTSOUND;

    bool MakeChannel();
    void SendLevels();
    plat::audio::SampleData MakeSampleData() const;

    WAVEFORMATEX m_wfx;
    MacSoundHeader m_Header;
    plat::audio::Channel m_Channel;
    uint32_t m_dwBufferSize;
    long m_lVolume;
    int m_nVolumeLevel;
    int m_nPanLevel;
    uint8_t m_bLooping;
    uint8_t m_bDuplicate;
};

// Whether a sound device is there to open (a machine without sound output
// has none): without one SetCooperativeLevel refuses with DSERR_NODRIVER.
// Available unless switched off.
void MacDSound_SetDeviceAvailable(bool available);
bool MacDSound_IsDeviceAvailable();

class MACDIRECTSOUND
{
public:
    long CreateSoundBuffer(const _DSBUFFERDESC* desc, macDirectSoundBuffer** out, void* unused);
    long DuplicateSoundBuffer(macDirectSoundBuffer* source, macDirectSoundBuffer** out);
    long GetCaps(_DSCAPS* caps);
    long SetCooperativeLevel(OpaqueWindowPtr* window, unsigned long level);
    long Compact();
    long Initialize(void* guid);
    long Release();
    long GetSpeakerConfig(unsigned long* config);
    long SetSpeakerConfig(unsigned long config);
    // Every buffer that sounds fades out over a few milliseconds and stops,
    // heard before this returns: releasing them then cuts no wave.
    long FadeOutAll();
};
