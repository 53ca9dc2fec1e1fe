#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace plat
{
namespace audio
{

namespace
{

int ClampLevel(int v)
{
    return v < 0 ? 0 : (v > kFullLevel ? kFullLevel : v);
}

// One channel of one frame as a signed 16-bit value.
inline int32_t ReadSample(const uint8_t* p, uint16_t bits)
{
    switch (bits)
    {
    case 8: return (static_cast<int32_t>(p[0]) - 128) * 256;
    case 16: return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    case 24: return static_cast<int16_t>(static_cast<uint16_t>(p[1] | (p[2] << 8)));
    default: return static_cast<int16_t>(static_cast<uint16_t>(p[2] | (p[3] << 8)));
    }
}

inline void ReadFrame(const AudioMixer::Voice& v, uint32_t idx, int32_t* l, int32_t* r)
{
    const uint8_t* p =
        static_cast<const uint8_t*>(v.sound.data) + static_cast<uint64_t>(idx) * v.frameBytes;
    *l = ReadSample(p, v.sound.bitsPerSample);
    if (v.sound.channels >= 2)
        *r = ReadSample(p + v.sound.bitsPerSample / 8, v.sound.bitsPerSample);
    else
        *r = *l;
}

} // namespace

AudioMixer::Voice* AudioMixer::Find(Channel ch)
{
    auto it = m_voices.find(ch);
    return it == m_voices.end() ? nullptr : &it->second;
}

const AudioMixer::Voice* AudioMixer::Find(Channel ch) const
{
    auto it = m_voices.find(ch);
    return it == m_voices.end() ? nullptr : &it->second;
}

Channel AudioMixer::NewChannel()
{
    Channel id = m_nextId++;
    if (id == 0)
        id = m_nextId++;
    m_voices[id] = Voice();
    return id;
}

void AudioMixer::DisposeChannel(Channel ch)
{
    m_voices.erase(ch);
}

bool AudioMixer::Play(Channel ch, const SampleData& sound, bool loop)
{
    Voice* v = Find(ch);
    if (!v)
        return false;
    v->sound = sound;
    v->playing = false;
    v->loop = loop;
    v->pos = 0;
    uint16_t bits = sound.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return true; // nothing this mixer can play: ends at once
    uint16_t channels = sound.channels ? sound.channels : 1;
    v->sound.channels = channels;
    v->frameBytes = static_cast<uint32_t>(channels) * (bits / 8);
    v->frames = sound.data ? sound.bytes / v->frameBytes : 0;
    if (v->frames == 0 || sound.rateHz == 0)
        return true;
    v->step = (static_cast<uint64_t>(sound.rateHz) << 32) / kMixRate;
    if (v->step == 0)
        v->step = 1;
    v->playing = true;
    return true;
}

void AudioMixer::Stop(Channel ch)
{
    if (Voice* v = Find(ch))
    {
        v->playing = false;
        v->pos = 0;
    }
}

bool AudioMixer::Restart(Channel ch)
{
    Voice* v = Find(ch);
    if (!v || !v->playing)
        return false;
    v->pos = 0;
    return true;
}

bool AudioMixer::IsBusy(Channel ch) const
{
    const Voice* v = Find(ch);
    return v && v->playing;
}

void AudioMixer::SetLevels(Channel ch, int left, int right)
{
    if (Voice* v = Find(ch))
    {
        v->left = ClampLevel(left);
        v->right = ClampLevel(right);
    }
}

bool AudioMixer::GetLevels(Channel ch, int* left, int* right) const
{
    const Voice* v = Find(ch);
    if (!v)
        return false;
    if (left)
        *left = v->left;
    if (right)
        *right = v->right;
    return true;
}

void AudioMixer::Clear()
{
    m_voices.clear();
}

void AudioMixer::MixVoice(Voice& v, int32_t* acc, uint32_t frames)
{
    const uint64_t len = static_cast<uint64_t>(v.frames) << 32;
    for (uint32_t i = 0; i < frames; ++i)
    {
        uint32_t idx = static_cast<uint32_t>(v.pos >> 32);
        uint32_t frac = static_cast<uint32_t>(v.pos);
        int32_t l0, r0;
        ReadFrame(v, idx, &l0, &r0);
        int32_t l = l0, r = r0;
        if (frac)
        {
            uint32_t next = idx + 1;
            int32_t l1 = l0, r1 = r0;
            if (next < v.frames)
                ReadFrame(v, next, &l1, &r1);
            else if (v.loop)
                ReadFrame(v, 0, &l1, &r1);
            l = l0 + static_cast<int32_t>((static_cast<int64_t>(l1 - l0) * frac) >> 32);
            r = r0 + static_cast<int32_t>((static_cast<int64_t>(r1 - r0) * frac) >> 32);
        }
        acc[2 * i] += (l * v.left) >> 8;
        acc[2 * i + 1] += (r * v.right) >> 8;

        v.pos += v.step;
        if (v.pos >= len)
        {
            if (!v.loop)
            {
                v.playing = false;
                v.pos = 0;
                return;
            }
            v.pos %= len;
        }
    }
}

void AudioMixer::Mix(int16_t* out, uint32_t frames)
{
    size_t n = static_cast<size_t>(frames) * 2;
    m_acc.assign(n, 0);
    for (auto& kv : m_voices)
        if (kv.second.playing)
            MixVoice(kv.second, m_acc.data(), frames);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::clamp(m_acc[i], -32768, 32767));
}

void AudioMixer::Advance(uint64_t frames)
{
    for (auto& kv : m_voices)
    {
        Voice& v = kv.second;
        if (!v.playing)
            continue;
        const unsigned __int128 len = static_cast<unsigned __int128>(v.frames) << 32;
        unsigned __int128 pos =
            static_cast<unsigned __int128>(v.pos) + static_cast<unsigned __int128>(v.step) * frames;
        if (pos >= len)
        {
            if (!v.loop)
            {
                v.playing = false;
                v.pos = 0;
                continue;
            }
            pos %= len;
        }
        v.pos = static_cast<uint64_t>(pos);
    }
}

} // namespace audio
} // namespace plat
