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

// Copies the format field by field into the platform's own structure, builds the complete WAVE
// file in memory and writes it in one go. The samples are only read, so the caller keeps
// ownership.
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
    // The size test comes first so that a file shorter than four bytes is never read past its end.
    // "OggS" is the mark that opens every Ogg page; data without it is handed to the WAVE parser.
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
        // The decoder allocates both the format and the samples. The format is copied out and
        // freed here, while the samples pass to the caller through *owned.
        int r = VekDecodeOggFromMemToMem(data.data(), static_cast<unsigned long>(data.size()), &f,
                                         &s, bytes, VEKOGG_NEVER_HALVE, options);
        if (r != VEKOGG_OK)
        {
            a.Fail("Ogg Vorbis decoding failed (%d): %s", r, VekOggErrorText(r));
            return false;
        }
        *format = *f;
        std::free(f);
        *samples = s;
        *owned = s;
        return true;
    }
    // Here the samples point into data and *owned stays null, so data has to outlive them. The
    // options play no part for a WAVE file.
    if (!CDirectSoundMgr::GetWaveData(data.data(), static_cast<unsigned long>(data.size()), format,
                                      samples, bytes))
    {
        a.Fail("not a usable WAVE or Ogg Vorbis file");
        return false;
    }
    return true;
}

// A WAVE or Ogg Vorbis file read and decoded; its samples live as long as it.
struct DecodedSound
{
    // Must not be changed or resized after Load, since samples may point into its storage.
    std::vector<unsigned char> data;
    WAVEFORMATEX format;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    // Set only for Ogg Vorbis; for a WAVE file it stays null and the destructor's free does
    // nothing. Use the struct in place: a copy would hold the same pointer and free it twice.
    unsigned char* owned = nullptr;

    ~DecodedSound() { std::free(owned); }
    // False once a failure is said.
    bool Load(const tvtool::Args& a, const char* path, unsigned long options)
    {
        if (!tvtool::ReadInput(path, data))
        {
            a.Fail("cannot read %s", path);
            return false;
        }
        return Decode(a, data, options, &format, &samples, &bytes, &owned);
    }
};

int RunDecode(tvtool::Args& a)
{
    bool eightBit = false;
    a.Flag("--8bit", &eightBit);
    if (!a.Parse(2, 2))
        return tvtool::kExitUsage;
    DecodedSound snd;
    // Load has already printed the reason when it fails, so the caller just returns the status.
    if (!snd.Load(a, a[0], eightBit ? VEKOGG_OPT_8BIT : 0))
        return tvtool::kExitFail;
    bool ok = WriteWave(a[1], snd.format, snd.samples, snd.bytes);
    if (!ok)
        return a.Fail("cannot write %s", a[1]);
    // The stream is chosen by the output path, because with OUT as "-" the WAVE bytes themselves
    // go to stdout and the report must not mix with them.
    std::fprintf(tvtool::ReportStream(a[1]), "%u Hz, %u channels, %u bits, %lu bytes\n",
                 static_cast<unsigned>(snd.format.nSamplesPerSec),
                 static_cast<unsigned>(snd.format.nChannels),
                 static_cast<unsigned>(snd.format.wBitsPerSample), snd.bytes);
    return tvtool::kExitOk;
}

int RunPlay(tvtool::Args& a)
{
    int volume = 100, pan = 0;
    bool loop = false;
    a.Int("--volume", &volume, 0, 100).Int("--pan", &pan, -100, 100).Flag("--loop", &loop);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    // Declared before the manager, so the samples are destroyed after it and remain valid for as
    // long as the buffer made from them exists.
    DecodedSound snd;
    if (!snd.Load(a, a[0], 0))
        return tvtool::kExitFail;

    CDirectSoundMgr mgr;
    // Starts as failure and turns to success only once the sound has been played, so the error
    // branches need only print their message.
    int result = tvtool::kExitFail;
    if (!mgr.Init(nullptr, DSSCL_PRIORITY, 0))
        a.Fail("cannot start the sound manager");
    else
    {
        CDirectSoundBuffer* buf =
            mgr.CreateBufferFromSplitWaveData(&snd.format, snd.samples, snd.bytes, 0x100EA, 0);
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
            // Pushes the line out before the wait below, which can last as long as the sound.
            std::fflush(stdout);
            if (!buf->PlayInst(volume, pan, 0, loop ? 1 : 0))
                a.Fail("cannot play the sound");
            else
            {
                // A loop plays three passes.
                uint32_t start = plat::TickMs();
                // In milliseconds: a 1500 ms sound may run for 3500 ms once, or 4500 ms looped. A
                // loop is ended by this limit, whereas a single pass normally ends when IsPlaying
                // turns false and the extra 2000 ms is just a margin.
                uint32_t limit = static_cast<uint32_t>(loop ? buf->GetDuration() * 3
                                                            : buf->GetDuration() + 2000);
                // The unsigned subtraction stays right when the tick counter wraps: from
                // 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
                while (buf->IsPlaying() && plat::TickMs() - start < limit)
                {
                    // The manager is updated on each round while the sound plays, with a 10 ms
                    // sleep so that the wait does not keep a processor busy.
                    mgr.UpdateEffects(0xFFFFFFFFu);
                    plat::SleepMs(10);
                }
                // Needed for a loop, which is still playing when the limit ends the wait.
                buf->Stop();
                result = tvtool::kExitOk;
            }
        }
        else if (!CDirectSoundMgr::WaveFormatProblem(&snd.format).empty())
            a.Fail("cannot make the sound: %s",
                   CDirectSoundMgr::WaveFormatProblem(&snd.format).c_str());
        else
            a.Fail("cannot make the sound");
        // Reached only after a successful Init, whether or not a buffer was made or played.
        mgr.Term();
    }
    // Comes after the manager's Term and also runs when Init failed.
    plat::audio::Close();
    return result;
}

} // namespace

TV_COMMAND("snd decode", "IN.{wav,ogg} OUT.wav [--8bit]",
           "decode a WAVE or Ogg Vorbis file into a WAVE file\n"
           "IN and OUT may be - (stdin, stdout). --8bit: Ogg Vorbis decoded to 8-bit samples.",
           RunDecode);
// The ranges and the default volume repeat those in RunPlay, and "three passes" repeats its time
// limit, so they have to change together.
TV_COMMAND("snd play", "FILE [--volume PCT] [--pan PCT] [--loop]",
           "play a WAVE or Ogg Vorbis file through the sound manager\n"
           "FILE may be - (stdin). --volume 0 to 100 (default 100); --pan -100 (left) to 100\n"
           "(right); --loop: three passes. Without a sound card it plays silently.",
           RunPlay);
