// snd: decodes and plays sounds through the sound manager.
#include "tools/tvtool/TvTool.h"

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

bool ReadAll(const char* path, std::vector<unsigned char>* out)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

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
    return plat::WriteWav(path, w, samples, bytes);
}

bool IsOgg(const std::vector<unsigned char>& d)
{
    return d.size() >= 4 && std::memcmp(d.data(), "OggS", 4) == 0;
}

// Decodes a WAVE or Ogg Vorbis file. The samples point into data or into
// *owned (free with free()).
bool Decode(const std::vector<unsigned char>& data, unsigned long options, WAVEFORMATEX* format,
            const unsigned char** samples, unsigned long* bytes, unsigned char** owned)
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
            std::fprintf(stderr, "snd: Ogg Vorbis decoding failed (%d)\n", r);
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
        std::fprintf(stderr, "snd: not a usable WAVE file\n");
        return false;
    }
    return true;
}

int RunDecode(int argc, char** argv)
{
    unsigned long options = 0;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--8bit") == 0)
            options |= VEKOGG_OPT_8BIT;
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2)
        return tvtool::Usage("snd");
    std::vector<unsigned char> data;
    if (!ReadAll(files[0], &data))
    {
        std::fprintf(stderr, "snd: cannot read %s\n", files[0]);
        return 1;
    }
    WAVEFORMATEX format;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    unsigned char* owned = nullptr;
    if (!Decode(data, options, &format, &samples, &bytes, &owned))
        return 1;
    bool ok = WriteWave(files[1], format, samples, bytes);
    std::free(owned);
    if (!ok)
    {
        std::fprintf(stderr, "snd: cannot write %s\n", files[1]);
        return 1;
    }
    std::printf("%u Hz, %u channels, %u bits, %lu bytes\n",
                static_cast<unsigned>(format.nSamplesPerSec),
                static_cast<unsigned>(format.nChannels),
                static_cast<unsigned>(format.wBitsPerSample), bytes);
    return 0;
}

int RunPlay(int argc, char** argv)
{
    const char* path = nullptr;
    int volume = 100, pan = 0;
    bool loop = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--volume") == 0 && i + 1 < argc)
            volume = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--pan") == 0 && i + 1 < argc)
            pan = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--loop") == 0)
            loop = true;
        else
            path = argv[i];
    }
    if (!path)
        return tvtool::Usage("snd");
    std::vector<unsigned char> data;
    if (!ReadAll(path, &data))
    {
        std::fprintf(stderr, "snd: cannot read %s\n", path);
        return 1;
    }
    WAVEFORMATEX format;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    unsigned char* owned = nullptr;
    if (!Decode(data, 0, &format, &samples, &bytes, &owned))
        return 1;

    CDirectSoundMgr mgr;
    int result = 1;
    if (mgr.Init(nullptr, DSSCL_PRIORITY, 0))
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
            if (buf->PlayInst(volume, pan, 0, loop ? 1 : 0))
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
                result = 0;
            }
        }
        else
            std::fprintf(stderr, "snd: cannot make the sound\n");
        mgr.Term();
    }
    std::free(owned);
    plat::audio::Close();
    return result;
}

int RunSnd(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "decode") == 0)
        return RunDecode(argc - 1, argv + 1);
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0)
        return RunPlay(argc - 1, argv + 1);
    return tvtool::Usage("snd");
}

} // namespace

TV_COMMAND(
    snd,
    "snd decode IN.{wav,ogg} OUT.wav [--8bit] | snd play FILE [--volume PCT] [--pan PCT] [--loop]",
    RunSnd);
