// snd: decodes and plays sounds through the sound manager.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "lib/VekOggVorbis/VekOggVorbis.h"
#include "platform/PlatTime.h"
#include "platform/audio/PlatAudio.h"
#include "platform/audio/PlatWav.h"

namespace
{

bool WriteWave(const char* path, const WAVEFORMATEX& f, const unsigned char* samples,
               unsigned long bytes)
{
    plat::WavFormat w;
    w.formatTag = f.wFormatTag;
    w.channels = f.nChannels;
    w.samplesPerSec = f.nSamplesPerSec;
    w.avgBytesPerSec = f.nAvgBytesPerSec;
    w.blockAlign = f.nBlockAlign;
    w.bitsPerSample = f.wBitsPerSample;
    std::vector<unsigned char> v = plat::MakeWav(w, samples, bytes);
    return tvtool::WriteOutput(path, v.data(), v.size());
}

bool IsOgg(const std::vector<unsigned char>& d)
{
    return d.size() >= 4 && std::memcmp(d.data(), "OggS", 4) == 0;
}

// Decodes a WAVE or Ogg Vorbis file. The samples point into data or into
// *owned (free with free()).
bool Decode(const tvtool::Args& a, const std::vector<unsigned char>& data, unsigned long options,
            WAVEFORMATEX* format, const unsigned char** samples, unsigned long* bytes,
            unsigned char** owned)
{
    *owned = nullptr;
    if (IsOgg(data))
    {
        WAVEFORMATEX* f = nullptr;
        unsigned char* s = nullptr;
        int r = VekDecodeOggFromMemToMem(data.data(), static_cast<unsigned long>(data.size()), &f,
                                         &s, bytes, VEKOGG_NEVER_HALVE, options);
        if (r != VEKOGG_OK)
        {
            a.Fail("Ogg Vorbis decoding failed (%d)", r);
            return false;
        }
        *format = *f;
        std::free(f);
        *samples = s;
        *owned = s;
        return true;
    }
    if (!CDirectSoundMgr::GetWaveData(data.data(), static_cast<unsigned long>(data.size()), format,
                                      samples, bytes))
    {
        a.Fail("not a usable WAVE or Ogg Vorbis file");
        return false;
    }
    return true;
}

int RunDecode(tvtool::Args& a)
{
    bool eightBit = false;
    a.Flag("--8bit", &eightBit);
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    std::vector<unsigned char> data;
    if (!tvtool::ReadInput(a[0], data))
        return a.Fail("cannot read %s", a[0]);
    WAVEFORMATEX format;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    unsigned char* owned = nullptr;
    if (!Decode(a, data, eightBit ? VEKOGG_OPT_8BIT : 0, &format, &samples, &bytes, &owned))
        return tvtool::kExitFail;
    bool ok = WriteWave(a[1], format, samples, bytes);
    std::free(owned);
    if (!ok)
        return a.Fail("cannot write %s", a[1]);
    std::fprintf(tvtool::ReportStream(a[1]), "%u Hz, %u channels, %u bits, %lu bytes\n",
                 static_cast<unsigned>(format.nSamplesPerSec),
                 static_cast<unsigned>(format.nChannels),
                 static_cast<unsigned>(format.wBitsPerSample), bytes);
    return tvtool::kExitOk;
}

int RunPlay(tvtool::Args& a)
{
    int volume = 100, pan = 0;
    bool loop = false;
    a.Int("--volume", &volume, 0, 100).Int("--pan", &pan, -100, 100).Flag("--loop", &loop);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    std::vector<unsigned char> data;
    if (!tvtool::ReadInput(a[0], data))
        return a.Fail("cannot read %s", a[0]);
    WAVEFORMATEX format;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    unsigned char* owned = nullptr;
    if (!Decode(a, data, 0, &format, &samples, &bytes, &owned))
        return tvtool::kExitFail;

    CDirectSoundMgr mgr;
    int result = tvtool::kExitFail;
    if (!mgr.Init(nullptr, DSSCL_PRIORITY, 0))
        a.Fail("cannot start the sound manager");
    else
    {
        CDirectSoundBuffer* buf =
            mgr.CreateBufferFromSplitWaveData(&format, samples, bytes, 0x100EA, 0);
        if (buf)
        {
            const char* backend = "none";
            switch (plat::audio::GetBackend())
            {
            case plat::audio::Backend::Sdl: backend = "sdl"; break;
            case plat::audio::Backend::Null: backend = "null"; break;
            case plat::audio::Backend::Capture: backend = "capture"; break;
            default: break;
            }
            std::printf("playing %lu ms on the %s back end\n", buf->GetDuration(), backend);
            std::fflush(stdout);
            if (!buf->PlayInst(volume, pan, 0, loop ? 1 : 0))
                a.Fail("cannot play the sound");
            else
            {
                // A loop plays three passes.
                uint32_t start = plat::TickMs();
                uint32_t limit = static_cast<uint32_t>(loop ? buf->GetDuration() * 3
                                                            : buf->GetDuration() + 2000);
                while (buf->IsPlaying() && plat::TickMs() - start < limit)
                {
                    mgr.UpdateEffects(0xFFFFFFFFu);
                    plat::SleepMs(10);
                }
                buf->Stop();
                result = tvtool::kExitOk;
            }
        }
        else
            a.Fail("cannot make the sound");
        mgr.Term();
    }
    std::free(owned);
    plat::audio::Close();
    return result;
}

} // namespace

TV_COMMAND("snd decode", "IN.{wav,ogg} OUT.wav [--8bit]",
           "decode a WAVE or Ogg Vorbis file into a WAVE file\n"
           "IN and OUT may be - (stdin, stdout). --8bit: Ogg Vorbis decoded to 8-bit samples.",
           RunDecode);
TV_COMMAND("snd play", "FILE [--volume PCT] [--pan PCT] [--loop]",
           "play a WAVE or Ogg Vorbis file through the sound manager\n"
           "FILE may be - (stdin). --volume 0 to 100 (default 100); --pan -100 (left) to 100\n"
           "(right); --loop: three passes. Without a sound card it plays silently.",
           RunPlay);
