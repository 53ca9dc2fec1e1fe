/*
 * Turns a map of voices into one interleaved stereo stream. Play works out a voice's frame layout
 * and step, and makes a converter when its rate differs from the mix rate. Mix adds the playing
 * voices into a float buffer through MixVoice, then limits the sum and writes 16-bit samples;
 * Advance moves the positions without output. A voice's pos follows what was heard, while readAt
 * follows what the converter has pulled ahead, so a jump in pos needs Seek to bring the two
 * together.
 */
#include "platform/audio/AudioMixer.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace plat
{
namespace audio
{

const float AudioMixer::kLimitFrom = 0.74989421f;
const float AudioMixer::kCeiling = 0.97723722f;

namespace
{

// Source frames handed to a converter at a time.
const uint32_t kFeedFrames = 256;
// The limiter's gain comes back to 1 with this time constant.
const float kReleaseMs = 80.0f;

int ClampLevel(int v)
{
    return v < 0 ? 0 : (v > kFullLevel ? kFullLevel : v);
}

// One channel of one frame as a signed 16-bit value.
inline int32_t ReadSample(const uint8_t* p, uint16_t bits)
{
    // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512. Wider ones
    // are little-endian and signed, and 24 and 32 bits keep only their top two bytes.
    switch (bits)
    {
    case 8: return (static_cast<int32_t>(p[0]) - 128) * 256;
    case 16: return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    case 24: return static_cast<int16_t>(static_cast<uint16_t>(p[1] | (p[2] << 8)));
    default: return static_cast<int16_t>(static_cast<uint16_t>(p[2] | (p[3] << 8)));
    }
}

// A frame as fractions of full scale; mono gives the same on both sides.
inline void ReadFrame(const AudioMixer::Voice& v, uint32_t idx, float* l, float* r)
{
    const uint8_t* p =
        static_cast<const uint8_t*>(v.sound.data) + static_cast<uint64_t>(idx) * v.frameBytes;
    *l = static_cast<float>(ReadSample(p, v.sound.bitsPerSample)) * (1.0f / 32768);
    // Channels past the second are not heard, but frameBytes still steps over them.
    if (v.sound.channels >= 2)
        *r = static_cast<float>(ReadSample(p + v.sound.bitsPerSample / 8, v.sound.bitsPerSample)) *
             (1.0f / 32768);
    else
        *r = *l;
}

inline float Gain(int level)
{
    return static_cast<float>(level) / kFullLevel;
}

} // namespace

void AudioMixer::Resampler::operator()(SRC_STATE_tag* s) const
{
    src_delete(s);
}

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
    // 0 is never handed out, even when the counter comes round to it.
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

// The converter's source: the next block of the voice's frames, from its
// start again when it loops; 0 at the end of a single pass.
long AudioMixer::Feed(void* data, float** block)
{
    // The converter calls this whenever it needs input, and the block stays in v.in until the next
    // call. A sound of 600 frames arrives as 256, 256 and 88. A loop starts over on the following
    // call without a reset, so the converter's filter runs straight across the seam.
    Voice& v = *static_cast<Voice*>(data);
    if (v.readAt >= v.frames)
    {
        if (!v.loop)
            return 0;
        v.readAt = 0;
    }
    const uint32_t n = std::min(kFeedFrames, v.frames - v.readAt);
    v.in.resize(static_cast<size_t>(kFeedFrames) * v.srcChannels);
    for (uint32_t i = 0; i < n; ++i)
    {
        float l, r;
        ReadFrame(v, v.readAt + i, &l, &r);
        if (v.srcChannels == 2)
        {
            v.in[2 * i] = l;
            v.in[2 * i + 1] = r;
        }
        else
            v.in[i] = l;
    }
    v.readAt += n;
    *block = v.in.data();
    return n;
}

// Sets the converter to read on from the voice's position.
void AudioMixer::Seek(Voice& v)
{
    if (!v.src)
        return;
    // Drops the input and filter history the converter holds from the old position. Reading
    // resumes at a whole source frame; the fraction in pos is not carried over.
    src_reset(v.src.get());
    v.readAt = static_cast<uint32_t>(v.pos >> 32);
}

// True says only that the channel exists. A sound that cannot be played leaves the voice idle,
// which IsBusy shows.
bool AudioMixer::Play(Channel ch, const SampleData& sound, bool loop)
{
    Voice* v = Find(ch);
    if (!v)
        return false;
    // Mixing reads the samples through sound.data, so that memory must stay valid while the voice
    // plays.
    v->sound = sound;
    v->playing = false;
    v->loop = loop;
    v->pos = 0;
    v->readAt = 0;
    v->src.reset();
    // A new sound starts directly at the set levels; a ramp or fade left from the previous one is
    // dropped.
    v->gainL = Gain(v->left);
    v->gainR = Gain(v->right);
    v->rampLeft = 0;
    v->fadingOut = false;
    uint16_t bits = sound.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return true; // nothing this mixer can play: ends at once
    uint16_t channels = sound.channels ? sound.channels : 1;
    v->sound.channels = channels;
    v->frameBytes = static_cast<uint32_t>(channels) * (bits / 8);
    // A partial frame at the end is cut off: 1003 bytes of 16-bit stereo give 250 frames.
    v->frames = sound.data ? sound.bytes / v->frameBytes : 0;
    if (v->frames == 0 || sound.rateHz == 0)
        return true;
    // Source frames per output frame in 32.32: a sound at half the mix rate gets 0x80000000, one
    // at the mix rate exactly 1 << 32.
    v->step = (static_cast<uint64_t>(sound.rateHz) << 32) / kMixRate;
    if (v->step == 0)
        v->step = 1;
    if (sound.rateHz != kMixRate)
    {
        int err = 0;
        v->srcChannels = channels >= 2 ? 2 : 1;
        // The converter keeps the pointer v for Feed. That holds because map entries do not move
        // and the voice owns its converter, so both go together.
        v->src.reset(src_callback_new(Feed, SRC_SINC_FASTEST, v->srcChannels, &err, v));
        if (!v->src)
            return true;
    }
    v->playing = true;
    return true;
}

void AudioMixer::Stop(Channel ch)
{
    if (Voice* v = Find(ch))
    {
        v->playing = false;
        v->fadingOut = false;
        v->pos = 0;
    }
}

bool AudioMixer::Restart(Channel ch)
{
    Voice* v = Find(ch);
    if (!v || !v->playing)
        return false;
    v->pos = 0;
    Seek(*v);
    return true;
}

bool AudioMixer::IsBusy(Channel ch) const
{
    const Voice* v = Find(ch);
    return v && v->playing;
}

// A ramp starts from the gain heard now, not from the previous target, so a second change in the
// middle of a ramp continues without a jump.
void AudioMixer::SetLevels(Channel ch, int left, int right)
{
    Voice* v = Find(ch);
    if (!v)
        return;
    v->left = ClampLevel(left);
    v->right = ClampLevel(right);
    // A fade runs on to silence; the new levels are only stored, and the next Play takes them up.
    if (v->fadingOut)
        return;
    if (!v->playing)
    {
        v->gainL = Gain(v->left);
        v->gainR = Gain(v->right);
        v->rampLeft = 0;
        return;
    }
    // Heard at once the change would be a step: spread over a few ms.
    v->stepL = (Gain(v->left) - v->gainL) / kRampFrames;
    v->stepR = (Gain(v->right) - v->gainR) / kRampFrames;
    v->rampLeft = kRampFrames;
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
    m_gain = 1;
}

void AudioMixer::FadeOutAll()
{
    for (auto& kv : m_voices)
    {
        Voice& v = kv.second;
        // A voice already fading keeps its ramp; starting it again would put off its end.
        if (!v.playing || v.fadingOut)
            continue;
        v.fadingOut = true;
        v.stepL = -v.gainL / kRampFrames;
        v.stepR = -v.gainR / kRampFrames;
        v.rampLeft = kRampFrames;
    }
}

bool AudioMixer::IsFadingOut() const
{
    for (const auto& kv : m_voices)
        if (kv.second.playing && kv.second.fadingOut)
            return true;
    return false;
}

// The entry and its levels stay in the map, which Mix and Advance are walking when they call this.
void AudioMixer::StopVoice(Voice& v)
{
    v.playing = false;
    v.fadingOut = false;
    v.pos = 0;
    v.src.reset();
}

void AudioMixer::MixVoice(Voice& v, float* acc, uint32_t frames)
{
    const uint64_t len = static_cast<uint64_t>(v.frames) << 32;
    uint32_t n = frames;
    if (!v.loop)
    {
        // Output frames until pos reaches the end, rounded up: 10 source frames at a step of 1.5
        // give 7, the last read at 9.
        const uint64_t left = v.pos < len ? (len - v.pos + v.step - 1) / v.step : 0;
        n = static_cast<uint32_t>(std::min<uint64_t>(n, left));
    }
    const float* conv = nullptr;
    if (v.src)
    {
        m_voiceOut.assign(static_cast<size_t>(n) * v.srcChannels, 0.0f);
        // Short only at the end of a single pass: the rest stays silent.
        src_callback_read(v.src.get(), static_cast<double>(kMixRate) / v.sound.rateHz, n,
                          m_voiceOut.data());
        conv = m_voiceOut.data();
    }
    uint64_t at = v.pos;
    for (uint32_t i = 0; i < n; ++i)
    {
        float l, r;
        if (conv)
        {
            l = conv[i * v.srcChannels];
            // With one source channel this is the same sample as the left; with two it is the one
            // after it.
            r = conv[i * v.srcChannels + v.srcChannels - 1];
        }
        else
        {
            // Without a converter the rates are equal, so step is one whole frame and there is
            // nothing to interpolate.
            ReadFrame(v, static_cast<uint32_t>(at >> 32), &l, &r);
            at += v.step;
            if (at >= len)
                at %= len;
        }
        if (v.rampLeft)
        {
            v.gainL += v.stepL;
            v.gainR += v.stepR;
            // The last step sets the target itself, which removes the rounding error gathered over
            // the ramp.
            if (--v.rampLeft == 0)
            {
                v.gainL = v.fadingOut ? 0 : Gain(v.left);
                v.gainR = v.fadingOut ? 0 : Gain(v.right);
            }
        }
        acc[2 * i] += l * v.gainL;
        acc[2 * i + 1] += r * v.gainR;
    }
    // Near 2^32 source frames pos comes close to 2^64, so the sum needs more than 64 bits.
    const unsigned __int128 pos =
        static_cast<unsigned __int128>(v.pos) + static_cast<unsigned __int128>(n) * v.step;
    // A fade that ends inside the block has mixed the remaining frames at gain 0, so stopping only
    // here is not heard.
    if ((pos >= len && !v.loop) || (v.fadingOut && v.rampLeft == 0))
    {
        StopVoice(v);
        return;
    }
    v.pos = static_cast<uint64_t>(pos % len);
}

void AudioMixer::Mix(int16_t* out, uint32_t frames)
{
    size_t n = static_cast<size_t>(frames) * 2;
    m_acc.assign(n, 0.0f);
    for (auto& kv : m_voices)
        if (kv.second.playing)
            MixVoice(kv.second, m_acc.data(), frames);
    // The soft limiter, the same gain on both sides: below kLimitFrom the
    // sum passes as it is; a louder peak takes the gain that bends it under
    // the ceiling at once, which then comes back slowly.
    const float knee = kCeiling - kLimitFrom;
    // The share of the remaining distance to 1 regained per frame; after 80 ms about 37% of the
    // distance is left.
    const float release = 1.0f - std::exp(-1000.0f / (kReleaseMs * kMixRate));
    float g = m_gain;
    for (uint32_t i = 0; i < frames; ++i)
    {
        float l = m_acc[2 * i], r = m_acc[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        g += (1.0f - g) * release;
        // g never exceeds 1, so peak itself lies above kLimitFrom here and the division below is
        // by a positive number.
        if (peak * g > kLimitFrom)
        {
            // A peak of 1.0 bends to about 0.902, and ever louder ones only approach kCeiling. The
            // minimum keeps a lower gain still held from an earlier peak.
            const float bent = kLimitFrom + knee * (1.0f - std::exp((kLimitFrom - peak) / knee));
            g = std::min(g, bent / peak);
        }
        out[2 * i] =
            static_cast<int16_t>(std::clamp(std::lrint(l * g * 32768.0f), -32768L, 32767L));
        out[2 * i + 1] =
            static_cast<int16_t>(std::clamp(std::lrint(r * g * 32768.0f), -32768L, 32767L));
    }
    // Carried into the next call, so the release does not depend on how the output is cut into
    // blocks.
    m_gain = g;
}

void AudioMixer::Advance(uint64_t frames)
{
    for (auto& kv : m_voices)
    {
        Voice& v = kv.second;
        if (!v.playing)
            continue;
        // Nothing is heard: a fade ends at once.
        if (v.fadingOut)
        {
            StopVoice(v);
            continue;
        }
        // 2^32 frames at the mix rate already make 2^64 in 32.32, hence the 128-bit arithmetic.
        const unsigned __int128 len = static_cast<unsigned __int128>(v.frames) << 32;
        unsigned __int128 pos =
            static_cast<unsigned __int128>(v.pos) + static_cast<unsigned __int128>(v.step) * frames;
        if (pos >= len)
        {
            if (!v.loop)
            {
                StopVoice(v);
                continue;
            }
            pos %= len;
        }
        v.pos = static_cast<uint64_t>(pos);
        // Must follow the new pos, from which it takes the converter's reading place.
        Seek(v);
    }
    m_gain = 1;
}

} // namespace audio
} // namespace plat
