// The mixer behind the audio back ends: each voice resampled from its own
// rate to the output rate (band-limited, by libsamplerate), looping without a
// gap, its level changes ramped; the sum goes through a soft limiter, so
// loud moments are held below full scale instead of clipped. Not locked:
// callers hold the layer's lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/PlatAudio.h"

struct SRC_STATE_tag;

namespace plat
{
namespace audio
{

class AudioMixer
{
public:
    struct Resampler
    {
        void operator()(SRC_STATE_tag* s) const;
    };

    struct Voice
    {
        SampleData sound;
        uint32_t frames = 0;
        uint32_t frameBytes = 0;
        uint64_t pos = 0;  // 32.32 fixed point, in source frames
        uint64_t step = 0; // source frames per output frame, 32.32
        bool playing = false;
        bool loop = false;
        int left = kFullLevel;
        int right = kFullLevel;
        // Gains heard now (0..1), moving towards left and right over a ramp.
        float gainL = 1, gainR = 1, stepL = 0, stepR = 0;
        uint32_t rampLeft = 0;
        // Ramping to silence, then stopped (FadeOutAll).
        bool fadingOut = false;
        // A voice at another rate than the mix: its converter, the source
        // frame it reads next and the block it hands over.
        std::unique_ptr<SRC_STATE_tag, Resampler> src;
        uint32_t readAt = 0;
        int srcChannels = 1;
        std::vector<float> in;
    };

    // Output peaks up to this stay as they are; louder ones are bent towards
    // the ceiling, which the output never passes (fractions of full scale).
    static const float kLimitFrom; // -2.5 dBFS
    static const float kCeiling;   // -0.2 dBFS
    // Frames over which a level change is spread.
    static const uint32_t kRampFrames = 220; // 5 ms

    Channel NewChannel();
    void DisposeChannel(Channel ch);
    bool Play(Channel ch, const SampleData& sound, bool loop);
    void Stop(Channel ch);
    bool Restart(Channel ch);
    bool IsBusy(Channel ch) const;
    void SetLevels(Channel ch, int left, int right);
    bool GetLevels(Channel ch, int* left, int* right) const;
    uint32_t GetChannelCount() const { return static_cast<uint32_t>(m_voices.size()); }
    void Clear();
    // Every voice that sounds ramps to silence over kRampFrames and then
    // stops; its levels stay as they were set.
    void FadeOutAll();
    bool IsFadingOut() const;

    // Mixes frames of interleaved stereo into out (which is overwritten).
    void Mix(int16_t* out, uint32_t frames);
    // Advances every voice by frames without mixing.
    void Advance(uint64_t frames);

private:
    Voice* Find(Channel ch);
    const Voice* Find(Channel ch) const;
    void MixVoice(Voice& v, float* acc, uint32_t frames);
    static long Feed(void* data, float** block);
    static void Seek(Voice& v);
    static void StopVoice(Voice& v);

    std::map<Channel, Voice> m_voices;
    std::vector<float> m_acc, m_voiceOut;
    float m_gain = 1; // the limiter's gain
    Channel m_nextId = 1;
};

} // namespace audio
} // namespace plat
