// Sound output of the platform layer: a set of channels, each playing one
// block of PCM samples at a time, mixed to 44.1 kHz stereo.
//
// Back ends, chosen when the layer opens:
//   Sdl     - an SDL2 audio device (when one opens and TV_HEADLESS is not set);
//   Null    - plays nothing, but voices advance with plat::TickMs, so a sound
//             that is not looping still ends;
//   Capture - mixes into memory as plat::TickMs advances (for tests), and can
//             write what it has mixed to a WAV file.
// Every call may be made from any thread; voice changes happen under the
// layer's lock, which the SDL callback takes as well.
#pragma once

#include <cstdint>
#include <vector>

namespace plat
{
namespace audio
{

enum class Backend
{
    None,
    Null,
    Sdl,
    Capture
};

const uint32_t kMixRate = 44100;
const int kFullLevel = 256;

// Opens the layer with SDL, or null when no device opens or TV_HEADLESS is
// set. Does nothing (true) when already open.
bool Open();
// Opens the capture back end, closing any other first. With a path the mix is
// written there as a WAV file at Close. At most maxSeconds are kept in memory;
// later output is advanced but not kept.
bool OpenCapture(const char* wavPath = nullptr, uint32_t maxSeconds = 60);
// Closes the back end; every channel is dropped. What the SDL device still
// plays fades out first (FadeOut).
void Close();
// Every channel that sounds fades to silence over a few milliseconds and
// stops, so what ends next (channels disposed, the device closed) cuts no
// wave: the SDL device plays the fade before this returns; the capture back
// end mixes it at once, ahead of the clock.
void FadeOut();
Backend GetBackend();

// One channel plays one sample block at a time. 0 is no channel.
typedef uint32_t Channel;

struct SampleData
{
    const void* data = nullptr; // shared, not copied: must outlive the play
    uint32_t bytes = 0;
    uint32_t rateHz = 0;
    uint16_t channels = 1;       // 1 mono, 2 or more: the first two are left, right
    uint16_t bitsPerSample = 16; // 8 unsigned; 16, 24, 32 signed little-endian
};

// A new channel, opening the layer when needed; 0 on failure.
Channel NewChannel();
// Silences and frees a channel.
void DisposeChannel(Channel ch);
// Starts the block from its first frame, replacing whatever the channel
// played. A loop restarts at the first frame with no gap. False for an
// unknown channel.
bool Play(Channel ch, const SampleData& sound, bool loop);
// Drops the play of the channel at once.
void Stop(Channel ch);
// A busy channel starts its block again from the first frame.
bool Restart(Channel ch);
// True while the channel has frames left to play (always, while looping).
bool IsBusy(Channel ch);
// Channel levels, 0 (silent) to 256 (full).
void SetLevels(Channel ch, int left, int right);
bool GetLevels(Channel ch, int* left, int* right);
// Number of channels that exist.
uint32_t GetChannelCount();

// Brings the null and capture back ends up to the clock (every call above
// does this itself).
void Pump();

// Capture back end: the interleaved stereo frames mixed so far.
std::vector<int16_t> CaptureSamples();
// Frames mixed since the capture opened or was cleared.
uint64_t CaptureFrameCount();
void CaptureClear();
// Writes the frames kept so far as a 16-bit stereo WAV file.
bool CaptureWriteWav(const char* path);

} // namespace audio
} // namespace plat
