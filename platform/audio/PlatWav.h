// Writing WAVE files: one "fmt " chunk of 16 bytes and one "data" chunk
// (padded to an even length).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat
{

struct WavFormat
{
    uint16_t formatTag = 1; // 1: PCM
    uint16_t channels = 2;
    uint32_t samplesPerSec = 44100;
    uint32_t avgBytesPerSec = 44100 * 4;
    uint16_t blockAlign = 4;
    uint16_t bitsPerSample = 16;
};

// The whole file image of the samples (bytes as they go into the data chunk).
std::vector<unsigned char> MakeWav(const WavFormat& format, const unsigned char* samples,
                                   size_t bytes);
// Writes that image to path; true when all of it was written.
bool WriteWav(const char* path, const WavFormat& format, const unsigned char* samples,
              size_t bytes);

} // namespace plat
