#include "platform/audio/PlatAudio.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/PlatBytes.h"
#include "platform/PlatEnv.h"
#include "platform/PlatTime.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/PlatWav.h"

namespace plat
{
namespace audio
{

namespace
{

// Longest stretch of time one pump renders; a clock that jumped further is
// taken as this much.
const uint32_t kMaxPumpMs = 60000;

struct State
{
    std::mutex lock;
    Backend backend = Backend::None;
    AudioMixer mixer;

    // Null and capture: mixed output follows the clock.
    uint32_t lastTick = 0;
    uint64_t elapsedMs = 0;
    uint64_t framesDone = 0;

    // Capture.
    std::vector<int16_t> captured;
    uint64_t captureMaxFrames = 0;
    uint64_t capturedFrames = 0;
    std::string capturePath;

    // SDL.
    SDL_AudioDeviceID device = 0;
};

// Never destroyed: the SDL thread may still call in while the program exits.
State& S()
{
    static State* s_pState = new State;
    return *s_pState;
}

void SdlCallback(void* user, Uint8* stream, int len)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.mixer.Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len / 4));
}

bool OpenSdl(State& s)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = static_cast<int>(kMixRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = SdlCallback;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.device = dev;
    static bool s_bAtExit = false;
    if (!s_bAtExit)
    {
        // The device is closed before the program's statics end.
        s_bAtExit = true;
        std::atexit([] { Close(); });
    }
    return true;
}

// Null and capture: renders n frames (the capture keeps what fits). Caller
// holds the lock.
void MixAhead(State& s, uint64_t n)
{
    s.framesDone += n;
    if (s.backend == Backend::Capture)
    {
        uint64_t keep = 0;
        if (s.capturedFrames < s.captureMaxFrames)
            keep = std::min<uint64_t>(n, s.captureMaxFrames - s.capturedFrames);
        if (keep)
        {
            size_t at = s.captured.size();
            s.captured.resize(at + keep * 2);
            s.mixer.Mix(s.captured.data() + at, static_cast<uint32_t>(keep));
            s.capturedFrames += keep;
            n -= keep;
        }
    }
    if (n)
        s.mixer.Advance(n);
}

// Renders what the clock says is due. Caller holds the lock.
void PumpLocked(State& s)
{
    if (s.backend != Backend::Null && s.backend != Backend::Capture)
        return;
    uint32_t now = TickMs();
    uint32_t d = now - s.lastTick;
    s.lastTick = now;
    if (d > kMaxPumpMs)
        d = kMaxPumpMs;
    s.elapsedMs += d;
    uint64_t due = s.elapsedMs * kMixRate / 1000;
    if (due <= s.framesDone)
        return;
    MixAhead(s, due - s.framesDone);
}

void StartClock(State& s)
{
    s.lastTick = TickMs();
    s.elapsedMs = 0;
    s.framesDone = 0;
}

// The mix (16-bit stereo at the mix rate) as a WAVE file.
bool WriteMixWav(const char* path, const std::vector<int16_t>& samples)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t v : samples)
        AppendLe16(bytes, static_cast<uint16_t>(v));
    WavFormat format;
    format.channels = 2;
    format.samplesPerSec = kMixRate;
    format.avgBytesPerSec = kMixRate * 4;
    format.blockAlign = 4;
    format.bitsPerSample = 16;
    return plat::WriteWav(path, format, bytes.data(), bytes.size());
}

} // namespace

bool Open()
{
    State& s = S();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.backend != Backend::None)
            return true;
    }
    // The SDL device is opened outside the lock: its callback takes it.
    bool sdl = !IsHeadless() && OpenSdl(s);
    std::lock_guard<std::mutex> guard(s.lock);
    s.mixer.Clear();
    if (sdl)
    {
        s.backend = Backend::Sdl;
        SDL_PauseAudioDevice(s.device, 0);
    }
    else
    {
        s.backend = Backend::Null;
        StartClock(s);
    }
    return true;
}

bool OpenCapture(const char* wavPath, uint32_t maxSeconds)
{
    Close();
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.mixer.Clear();
    s.backend = Backend::Capture;
    s.captured.clear();
    s.capturedFrames = 0;
    s.captureMaxFrames = static_cast<uint64_t>(maxSeconds) * kMixRate;
    s.capturePath = wavPath ? wavPath : "";
    StartClock(s);
    return true;
}

void FadeOut()
{
    State& s = S();
    bool bSdl = false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        PumpLocked(s);
        s.mixer.FadeOutAll();
        bSdl = s.backend == Backend::Sdl && s.device;
        if (!bSdl && s.mixer.IsFadingOut())
            MixAhead(s, AudioMixer::kRampFrames);
    }
    // The device's callback mixes the fade; a device that stopped asking
    // for sound is not waited for long.
    for (int i = 0; bSdl && i < 100; ++i)
    {
        {
            std::lock_guard<std::mutex> guard(s.lock);
            if (!s.mixer.IsFadingOut())
                break;
        }
        SDL_Delay(2);
    }
}

void Close()
{
    // What the device still plays fades before it closes. The capture's
    // voices may play sounds their owners have freed by now: not mixed.
    if (GetBackend() == Backend::Sdl)
        FadeOut();
    State& s = S();
    SDL_AudioDeviceID dev = 0;
    std::string path;
    std::vector<int16_t> captured;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.backend == Backend::Capture)
        {
            PumpLocked(s);
            path.swap(s.capturePath);
            captured.swap(s.captured);
            s.capturedFrames = 0;
        }
        dev = s.device;
        s.device = 0;
        s.backend = Backend::None;
    }
    if (dev)
    {
        // Waits for a running callback, which needs the lock: not held here.
        SDL_CloseAudioDevice(dev);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> guard(s.lock);
    s.mixer.Clear();
    if (!path.empty() && !WriteMixWav(path.c_str(), captured))
        std::fprintf(stderr, "audio: cannot write %s\n", path.c_str());
}

Backend GetBackend()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.backend;
}

Channel NewChannel()
{
    if (!Open())
        return 0;
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.backend == Backend::None)
        return 0;
    PumpLocked(s);
    return s.mixer.NewChannel();
}

void DisposeChannel(Channel ch)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    s.mixer.DisposeChannel(ch);
}

bool Play(Channel ch, const SampleData& sound, bool loop)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    return s.mixer.Play(ch, sound, loop);
}

void Stop(Channel ch)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    s.mixer.Stop(ch);
}

bool Restart(Channel ch)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    return s.mixer.Restart(ch);
}

bool IsBusy(Channel ch)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    return s.mixer.IsBusy(ch);
}

void SetLevels(Channel ch, int left, int right)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    s.mixer.SetLevels(ch, left, right);
}

bool GetLevels(Channel ch, int* left, int* right)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.mixer.GetLevels(ch, left, right);
}

uint32_t GetChannelCount()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.mixer.GetChannelCount();
}

void Pump()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
}

std::vector<int16_t> CaptureSamples()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    return s.captured;
}

uint64_t CaptureFrameCount()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    return s.capturedFrames;
}

void CaptureClear()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    PumpLocked(s);
    s.captured.clear();
    s.capturedFrames = 0;
}

bool CaptureWriteWav(const char* path)
{
    std::vector<int16_t> copy = CaptureSamples();
    return path && WriteMixWav(path, copy);
}

} // namespace audio
} // namespace plat
