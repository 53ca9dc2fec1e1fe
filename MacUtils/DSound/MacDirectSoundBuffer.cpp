/*
 * Plays one block of sample memory on one audio channel. Volume and pan are turned into levels of
 * 0 to 256, combined into a left and a right level and sent to the channel, both when they change
 * and again at each start. Lock hands out pointers straight into the sample memory, so Unlock has
 * nothing to copy back. Without a channel, levels are still stored, while Play and Stop return an
 * error. Release deletes the object, which must not be used afterwards.
 */
#include "MacUtils/DSound/MacDSound.h"

#include <cstdlib>
#include <cstring>

namespace
{

struct RateEntry
{
    uint32_t hz;
    uint32_t fixed;
};

// The high 16 bits are whole hertz and the low 16 the fraction: 8000 is 0x1F40, giving 0x1F400000.
// The entries for 11127 and 22254 carry a fraction.
const RateEntry s_aRates[] = {
    {8000, 0x1F400000},  {11025, 0x2B110000}, {11127, 0x2B7745D1}, {16000, 0x3E800000},
    {22050, 0x56220000}, {22254, 0x56EE8BA3}, {44100, 0xAC440000}, {48000, 0xBB800000},
};

int ClampLevel(long v)
{
    return v < 0 ? 0 : (v > 256 ? 256 : static_cast<int>(v));
}

} // namespace

macDirectSoundBuffer::macDirectSoundBuffer()
    : m_Channel(0), m_dwBufferSize(0), m_lVolume(0), m_nVolumeLevel(256), m_nPanLevel(128),
      m_bLooping(0), m_bDuplicate(0)
{
    std::memset(&m_wfx, 0, sizeof(m_wfx));
    std::memset(&m_Header, 0, sizeof(m_Header));
}

macDirectSoundBuffer::~macDirectSoundBuffer()
{
    // The channel is disposed of before the memory it was pointed at is freed.
    if (m_Channel)
    {
        plat::audio::DisposeChannel(m_Channel);
        m_Channel = 0;
    }
    if (!m_bDuplicate)
        std::free(m_Header.samplePtr);
    m_Header.samplePtr = nullptr;
}

uint32_t macDirectSoundBuffer::RateToFixed(uint32_t hz)
{
    for (const RateEntry& e : s_aRates)
        if (e.hz == hz)
            return e.fixed;
    return 0;
}

int macDirectSoundBuffer::VolumeToLevel(long volume)
{
    // The scale is linear in hundredths of a decibel: -10000 gives 0, -5000 gives 1280000 / 10000
    // = 128, and 0 gives 256. Values outside that range are clamped.
    return ClampLevel((volume * 256 + 2560000) / 10000);
}

int macDirectSoundBuffer::PanToLevel(long pan)
{
    if (pan == 0)
        return 128;
    // -10000 gives 0, -5000 gives 1280000 / 20000 = 64, and 10000 gives 256.
    return ClampLevel((pan * 256 + 2560000) / 20000);
}

bool macDirectSoundBuffer::MakeChannel()
{
    m_Channel = plat::audio::NewChannel();
    if (m_Channel)
        SendLevels();
    return m_Channel != 0;
}

void macDirectSoundBuffer::GetChannelLevels(int* left, int* right) const
{
    int v = m_nVolumeLevel, p = m_nPanLevel;
    int l = v, r = v;
    // With volume 256 and pan 64, lw is 384 and is capped at 256, so left stays 256; rw is 128, so
    // right drops to 128.
    if (p != 128)
    {
        // Off centre the far side falls away while the near side keeps the
        // volume level, so volume and pan are both heard.
        int lw = 2 * (256 - p), rw = 2 * p;
        l = v * (lw < 256 ? lw : 256) / 256;
        r = v * (rw < 256 ? rw : 256) / 256;
    }
    if (left)
        *left = l;
    if (right)
        *right = r;
}

void macDirectSoundBuffer::SendLevels()
{
    if (!m_Channel)
        return;
    int l, r;
    GetChannelLevels(&l, &r);
    plat::audio::SetLevels(m_Channel, l, r);
}

plat::audio::SampleData macDirectSoundBuffer::MakeSampleData() const
{
    plat::audio::SampleData d;
    d.data = m_Header.samplePtr;
    d.bytes = m_dwBufferSize;
    // The channel gets the plain rate in hertz, so a format whose rate is not in the table, and
    // whose header rate is 0, still passes on its real rate.
    d.rateHz = m_wfx.nSamplesPerSec;
    d.channels = static_cast<uint16_t>(m_Header.numChannels ? m_Header.numChannels : 1);
    d.bitsPerSample = m_Header.sampleSize;
    return d;
}

long macDirectSoundBuffer::GetCaps(_DSBCAPS* caps)
{
    if (!caps)
        return DSERR_INVALIDPARAM;
    caps->dwSize = 20;
    caps->dwFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    caps->dwBufferBytes = m_dwBufferSize;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

long macDirectSoundBuffer::GetFormat(WAVEFORMATEX* format, unsigned long size,
                                     unsigned long* written)
{
    if (format)
        std::memcpy(format, &m_wfx, sizeof(WAVEFORMATEX));
    return DS_OK;
}

long macDirectSoundBuffer::GetVolume(long* volume)
{
    if (volume)
        *volume = m_lVolume;
    return DS_OK;
}

long macDirectSoundBuffer::GetPan(long* pan)
{
    // Pan is worked back from the stored level and comes back rounded: 100 is stored as level 129
    // and read as 78.
    if (pan)
        *pan = static_cast<long>(m_nPanLevel * 20000.0 / 256.0 - 10000.0);
    return DS_OK;
}

long macDirectSoundBuffer::GetFrequency(unsigned long* frequency)
{
    uint32_t f = RateToFixed(m_wfx.nSamplesPerSec);
    if (!f)
        return DSERR_INVALIDPARAM;
    if (frequency)
        *frequency = f;
    return DS_OK;
}

long macDirectSoundBuffer::GetStatus(unsigned long* status)
{
    unsigned long s = 0;
    // The loop flag keeps its value after the sound ends, so it is reported only while the channel
    // is busy.
    if (m_Channel && plat::audio::IsBusy(m_Channel))
        s = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    if (status)
        *status = s;
    return DS_OK;
}

long macDirectSoundBuffer::GetCurrentPosition(unsigned long* play, unsigned long* write)
{
    return DSERR_UNSUPPORTED;
}

long macDirectSoundBuffer::Lock(unsigned long offset, unsigned long bytes, void** first,
                                unsigned long* firstLen, void** second, unsigned long* secondLen,
                                unsigned long flags)
{
    // A buffer without memory still returns DS_OK, with null pointers and zero lengths, so callers
    // must look at the lengths.
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned long n1 = 0, n2 = 0;
    unsigned char* base = m_Header.samplePtr;
    uint64_t size = m_dwBufferSize;
    if (base && size)
    {
        if (offset < size)
        {
            p1 = base + offset;
            // In a 1000-byte buffer, 300 bytes from offset 900 give 100 bytes there and 200 at the
            // start. A request for 2000 would leave 1900, capped at 900 so that the two parts
            // never overlap.
            if (static_cast<uint64_t>(offset) + bytes < size)
                n1 = bytes;
            else
            {
                n1 = static_cast<unsigned long>(size - offset);
                p2 = base;
                // The wrapped part never runs past where the first began.
                uint64_t rest = bytes - n1;
                n2 = static_cast<unsigned long>(rest < offset ? rest : offset);
            }
        }
        else
        {
            // An offset at or past the end gives an empty first part, and the request is served
            // from the start, up to the whole buffer.
            p1 = base + size - 1;
            p2 = base;
            n2 = static_cast<unsigned long>(bytes < size ? bytes : size);
        }
    }
    if (first)
        *first = p1;
    if (firstLen)
        *firstLen = n1;
    if (second)
        *second = p2;
    if (secondLen)
        *secondLen = n2;
    return DS_OK;
}

long macDirectSoundBuffer::Unlock(void* first, unsigned long firstLen, void* second,
                                  unsigned long secondLen)
{
    return DS_OK;
}

long macDirectSoundBuffer::SetFormat(WAVEFORMATEX* format)
{
    return DS_OK;
}

long macDirectSoundBuffer::SetFrequency(unsigned long frequency)
{
    return DS_OK;
}

long macDirectSoundBuffer::Restore()
{
    return DS_OK;
}

long macDirectSoundBuffer::Play(unsigned long reserved, unsigned long priority, unsigned long flags)
{
    if (!m_Channel)
        return DSERR_INVALIDPARAM;
    // The busy test comes before the loop flag is changed, so a refused call leaves the flag
    // describing the sound now playing.
    if (plat::audio::IsBusy(m_Channel))
        return DSERR_GENERIC;
    m_bLooping = (flags & DSBPLAY_LOOPING) ? 1 : 0;
    SendLevels();
    plat::audio::Play(m_Channel, MakeSampleData(), m_bLooping != 0);
    return DS_OK;
}

long macDirectSoundBuffer::Stop()
{
    if (!m_Channel)
        return DSERR_INVALIDPARAM;
    plat::audio::Stop(m_Channel);
    return DS_OK;
}

long macDirectSoundBuffer::SetCurrentPosition(unsigned long position)
{
    // Only a rewind to the start has an effect; other positions are accepted and ignored.
    if (position == 0 && m_Channel)
        plat::audio::Restart(m_Channel);
    return DS_OK;
}

long macDirectSoundBuffer::SetVolume(long volume)
{
    // The volume is kept as given because the level has only 257 steps and could not return it
    // exactly.
    m_lVolume = volume;
    m_nVolumeLevel = VolumeToLevel(volume);
    SendLevels();
    return DS_OK;
}

long macDirectSoundBuffer::SetPan(long pan)
{
    m_nPanLevel = PanToLevel(pan);
    SendLevels();
    return DS_OK;
}

long macDirectSoundBuffer::Release()
{
    if (m_Channel)
    {
        Stop();
        plat::audio::DisposeChannel(m_Channel);
        // Clearing the handle keeps the destructor from disposing of the channel a second time.
        m_Channel = 0;
    }
    delete this;
    return DS_OK;
}
