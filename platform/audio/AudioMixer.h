// The mixer behind the audio back ends: voices resampled from their own rate
// to the output rate, looping without a gap. Not locked: callers hold the
// layer's lock.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio/PlatAudio.h"

namespace plat
{
namespace audio
{

class AudioMixer
{
public:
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
    };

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

    // Mixes frames of interleaved stereo into out (which is overwritten).
    void Mix(int16_t* out, uint32_t frames);
    // Advances every voice by frames without mixing.
    void Advance(uint64_t frames);

private:
    Voice* Find(Channel ch);
    const Voice* Find(Channel ch) const;
    static void MixVoice(Voice& v, int32_t* acc, uint32_t frames);

    std::map<Channel, Voice> m_voices;
    std::vector<int32_t> m_acc;
    Channel m_nextId = 1;
};

} // namespace audio
} // namespace plat
