/*
 * Builds sound buffers and answers questions about the device. Creating a buffer fills in its
 * format, zeroed sample memory and header before asking it for a channel; duplicating one copies
 * those fields and asks for a channel of its own. The device object keeps no state, and a
 * file-wide flag alone decides whether SetCooperativeLevel succeeds.
 */
#include "MacUtils/DSound/MacDSound.h"

#include <cstdlib>
#include <cstring>
#include <new>

long MACDIRECTSOUND::CreateSoundBuffer(const _DSBUFFERDESC* desc, macDirectSoundBuffer** out,
                                       void* unused)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    // The buffer is handed out before the remaining checks, so after a later failure the caller
    // still holds an object to Release.
    macDirectSoundBuffer* buf = new macDirectSoundBuffer();
    *out = buf;
    if (!desc)
        return DSERR_INVALIDPARAM;

    buf->m_dwBufferSize = desc->dwBufferBytes;
    if (desc->lpwfxFormat)
        std::memcpy(&buf->m_wfx, desc->lpwfxFormat, sizeof(WAVEFORMATEX));

    // Zero channels count as one, which keeps the frame division below from dividing by zero.
    // 44100 bytes of 16-bit stereo give 44100 / (2 * 2) = 11025 frames.
    uint32_t channels = buf->m_wfx.nChannels ? buf->m_wfx.nChannels : 1;
    uint32_t bytesPerSample = buf->m_wfx.wBitsPerSample == 8 ? 1 : 2;
    MacSoundHeader& h = buf->m_Header;
    if (buf->m_dwBufferSize)
    {
        h.samplePtr = static_cast<unsigned char*>(std::calloc(buf->m_dwBufferSize, 1));
        if (!h.samplePtr)
        {
            buf->m_dwBufferSize = 0;
            return DSERR_OUTOFMEMORY;
        }
    }
    h.numChannels = channels;
    h.sampleRate = macDirectSoundBuffer::RateToFixed(buf->m_wfx.nSamplesPerSec);
    h.loopStart = 0;
    h.loopEnd = buf->m_dwBufferSize;
    h.encode = 0xFF;
    h.baseFrequency = 60;
    h.numFrames = buf->m_dwBufferSize / (channels * bytesPerSample);
    h.rateHz = buf->m_wfx.nSamplesPerSec;
    h.sampleSize = static_cast<uint16_t>(bytesPerSample * 8);

    return buf->MakeChannel() ? DS_OK : DSERR_OUTOFMEMORY;
}

long MACDIRECTSOUND::DuplicateSoundBuffer(macDirectSoundBuffer* source, macDirectSoundBuffer** out)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    if (!source)
    {
        *out = nullptr;
        return DSERR_INVALIDPARAM;
    }
    macDirectSoundBuffer* buf = new macDirectSoundBuffer();
    *out = buf;
    // The header copy shares the source's sample memory, and the duplicate mark keeps the
    // destructor from freeing it, so the source must outlive its duplicates. Volume and pan are
    // not copied; they start at full and centre.
    buf->m_wfx = source->m_wfx;
    buf->m_Header = source->m_Header;
    buf->m_dwBufferSize = source->m_dwBufferSize;
    buf->m_bDuplicate = 1;
    return buf->MakeChannel() ? DS_OK : DSERR_OUTOFMEMORY;
}

long MACDIRECTSOUND::GetCaps(_DSCAPS* caps)
{
    if (!caps)
        return DSERR_INVALIDPARAM;
    std::memset(caps, 0, sizeof(*caps));
    caps->dwFlags = 0xF20;
    caps->dwMinSecondarySampleRate = 8000;
    caps->dwMaxSecondarySampleRate = 44100;
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
}

namespace
{
bool s_bDeviceAvailable = true;
} // namespace

void MacDSound_SetDeviceAvailable(bool available)
{
    s_bDeviceAvailable = available;
}

bool MacDSound_IsDeviceAvailable()
{
    return s_bDeviceAvailable;
}

long MACDIRECTSOUND::SetCooperativeLevel(OpaqueWindowPtr* window, unsigned long level)
{
    return s_bDeviceAvailable ? DS_OK : DSERR_NODRIVER;
}

long MACDIRECTSOUND::Compact()
{
    return DS_OK;
}

long MACDIRECTSOUND::Initialize(void* guid)
{
    return DS_OK;
}

long MACDIRECTSOUND::Release()
{
    return DS_OK;
}

long MACDIRECTSOUND::FadeOutAll()
{
    plat::audio::FadeOut();
    return DS_OK;
}

long MACDIRECTSOUND::GetSpeakerConfig(unsigned long* config)
{
    return DSERR_UNSUPPORTED;
}

long MACDIRECTSOUND::SetSpeakerConfig(unsigned long config)
{
    return DSERR_UNSUPPORTED;
}
