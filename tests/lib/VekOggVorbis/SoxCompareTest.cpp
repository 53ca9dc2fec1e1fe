// tvtool snd decode against sox's decode of the same files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/PlatBytes.h"
#include "tests/lib/VekOggVorbis/OggTestUtil.h"

namespace
{

// Holds the first data chunk of a WAV file with the fmt fields needed to interpret it. Samples of
// all channels stay interleaved, so a stereo frame takes two entries.
struct Pcm
{
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads the fmt and data chunks of a 16-bit PCM WAV file.
bool ReadWav(const std::string& path, Pcm* out)
{
    std::vector<unsigned char> d = OggFixtures::Read(path);
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return false;
    // Chunks start after the 12 bytes of "RIFF", length and "WAVE". The first data chunk ends the
    // walk, so fmt has to come before it or the read fails.
    size_t pos = 12;
    bool fmt = false;
    while (pos + 8 <= d.size())
    {
        uint32_t size = plat::GetLe32(&d[pos + 4]);
        const unsigned char* body = &d[pos + 8];
        size_t avail = d.size() - pos - 8;
        if (!std::memcmp(&d[pos], "fmt ", 4) && avail >= 16)
        {
            out->channels = plat::GetLe16(body + 2);
            out->rate = static_cast<int>(plat::GetLe32(body + 4));
            out->bits = plat::GetLe16(body + 14);
            fmt = true;
        }
        else if (!std::memcmp(&d[pos], "data", 4))
        {
            // A data size larger than the file is cut to the bytes present, and an odd last byte
            // is dropped.
            size_t n = std::min<size_t>(size, avail) / 2;
            out->samples.resize(n);
            std::memcpy(out->samples.data(), body, n * 2);
            return fmt && out->bits == 16;
        }
        // RIFF pads odd-sized chunks to an even length: a chunk of size 5 moves pos by 8 + 5 + 1 =
        // 14.
        pos += 8 + size + (size & 1);
    }
    return false;
}

std::string Tvtool()
{
    return std::string(TV_BINARY_DIR) + "/tools/tvtool/tvtool";
}

// Decodes one input with both programs and compares the results. The ASSERTs leave only this
// function, so the caller's loop goes on to its next case.
void Compare(OggFixtures& fx, const std::string& in, size_t expectedBytes, const char* name)
{
    std::string ours = fx.Path(std::string(name) + "_ours.wav");
    std::string ref = fx.Path(std::string(name) + "_sox.wav");
    ASSERT_TRUE(OggFixtures::Run("'" + Tvtool() + "' snd decode '" + in + "' '" + ours + "'"))
        << name;
    // -D turns off sox's dither, whose random noise would otherwise blur the comparison.
    ASSERT_TRUE(OggFixtures::Run("sox -D '" + in + "' -b 16 -e signed-integer '" + ref + "'"))
        << name;
    Pcm a, b;
    ASSERT_TRUE(ReadWav(ours, &a)) << name;
    ASSERT_TRUE(ReadWav(ref, &b)) << name;
    EXPECT_EQ(a.channels, b.channels) << name;
    EXPECT_EQ(a.rate, b.rate) << name;
    EXPECT_EQ(a.samples.size() * 2, expectedBytes) << name;
    EXPECT_EQ(a.samples.size(), b.samples.size()) << name;
    size_t n = std::min(a.samples.size(), b.samples.size());
    ASSERT_GT(n, 0u);
    int worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < n; ++i)
    {
        int diff = std::abs(a.samples[i] - b.samples[i]);
        if (diff > worst)
        {
            worst = diff;
            at = i;
        }
    }
    // Two decoders may round differently, so a difference of 2 steps out of 65536 passes. Only the
    // worst sample is reported, with its index across the interleaved channels.
    EXPECT_LE(worst, 2) << name << ": sample " << at << " is " << a.samples[at] << ", sox has "
                        << b.samples[at];
}

TEST(SoxCompare, DecodeMatchesSox)
{
    ASSERT_TRUE(OggFixtures::Run("command -v sox")) << "sox is needed";
    ASSERT_TRUE(OggFixtures::Run("command -v oggenc")) << "oggenc is needed";
    OggFixtures fx;
    struct
    {
        const char* name;
        int rate, channels;
        const char* seconds;
        const char* synth;
    } cases[] = {
        {"mono22", 22050, 1, "0.7", "sine 440"},
        {"stereo44", 44100, 2, "0.5", "sine 300 square 700"},
        {"loud", 44100, 1, "0.3", "square 200 gain 3"}, // clips past full scale
    };
    for (auto& c : cases)
    {
        std::string wav = fx.Wav(c.name, c.rate, c.channels, c.seconds, c.synth);
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number is not
        // cut short. For stereo44, 44100 * 0.5 gives 22050 frames, and 22050 * 2 channels * 2
        // bytes gives 88200.
        size_t frames = static_cast<size_t>(c.rate * std::atof(c.seconds) + 0.5);
        size_t bytes = frames * c.channels * 2;
        std::string ogg = fx.Ogg(wav, std::to_string(bytes));
        Compare(fx, ogg, bytes, c.name);
        // The source WAV goes through the same check. The "_wav" suffix keeps its outputs apart
        // from those of the Ogg run.
        Compare(fx, wav, bytes, (std::string(c.name) + "_wav").c_str());
    }
}

} // namespace
