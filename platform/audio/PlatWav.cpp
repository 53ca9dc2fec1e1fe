/*
 * Builds a canonical PCM-style WAVE image in memory, header fields first and samples after, then
 * hands it to the file layer in a single write.
 */
#include "platform/audio/PlatWav.h"

#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"

namespace plat
{

std::vector<unsigned char> MakeWav(const WavFormat& f, const unsigned char* samples, size_t bytes)
{
    const uint32_t n = static_cast<uint32_t>(bytes);
    std::vector<unsigned char> v;
    v.reserve(44 + bytes + 1);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes but counts the pad: 5 sample bytes give 36 + 5 + 1
    // = 42, in a file of 50.
    AppendLe32(v, 36 + n + (n & 1));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLe32(v, 16);
    AppendLe16(v, f.formatTag);
    AppendLe16(v, f.channels);
    AppendLe32(v, f.samplesPerSec);
    AppendLe32(v, f.avgBytesPerSec);
    AppendLe16(v, f.blockAlign);
    AppendLe16(v, f.bitsPerSample);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    AppendLe32(v, n);
    if (bytes)
        v.insert(v.end(), samples, samples + bytes);
    if (n & 1)
        v.push_back(0);
    return v;
}

bool WriteWav(const char* path, const WavFormat& format, const unsigned char* samples, size_t bytes)
{
    std::vector<unsigned char> v = MakeWav(format, samples, bytes);
    return WriteWholeFile(path, v.data(), v.size());
}

} // namespace plat
