/*
 * Plays generated samples through plat::audio with the clock in manual mode and checks the mixed
 * result. AudioTest takes over the clock and opens the capture output before a test, and undoes
 * both after it. A test then makes a channel, plays a sample on it, advances the clock and reads
 * back interleaved stereo frames, 44.1 for each millisecond. Windowed, BinPower and Amplitude
 * measure tones where samples cannot be compared exactly. The last test opens the normal output in
 * headless mode instead, where the busy state follows the clock but nothing is captured.
 */
#include "platform/audio/PlatAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PlatTime.h"
#include "platform/audio/AudioMixer.h"

namespace
{

using namespace plat::audio;

// A block under a Blackman window.
std::vector<double> Windowed(std::vector<double> x)
{
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Runs from 0 to 2 pi over the block, so the weight is 0.42 - 0.5 + 0.08 = 0 at both ends
        // and 1 in the middle. Needs at least two samples, as n - 1 divides.
        const double w = 2 * M_PI * i / (n - 1);
        x[i] *= 0.42 - 0.5 * std::cos(w) + 0.08 * std::cos(2 * w);
    }
    return x;
}

// The power of frequency bin k (Hz = k * rate / n) of a block, by the
// Goertzel recurrence.
double BinPower(const std::vector<double>& x, size_t k)
{
    const double c = 2 * std::cos(2 * M_PI * k / x.size());
    double s1 = 0, s2 = 0;
    for (double v : x)
    {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude from the last two states alone, without scaling by the block length,
    // so compare only blocks of equal size.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The amplitude of a whole number of cycles of hz in x (at the mix rate).
double Amplitude(const std::vector<double>& x, double hz)
{
    // Correlating with both cosine and sine makes the result independent of phase. Other tones
    // cancel out only if they too make whole cycles in the block.
    double re = 0, im = 0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        re += x[i] * std::cos(2 * M_PI * hz * i / kMixRate);
        im += x[i] * std::sin(2 * M_PI * hz * i / kMixRate);
    }
    return 2 * std::hypot(re, im) / x.size();
}

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetManualClock(true, 1000);
        ASSERT_TRUE(OpenCapture());
    }
    void TearDown() override
    {
        Close();
        plat::SetManualClock(false);
    }

    static SampleData Mono16(const std::vector<int16_t>& s, uint32_t rate)
    {
        SampleData d;
        // Points into the caller's vector, which must outlive any use of d.data.
        d.data = s.data();
        d.bytes = static_cast<uint32_t>(s.size() * 2);
        d.rateHz = rate;
        d.channels = 1;
        d.bitsPerSample = 16;
        return d;
    }
};

TEST_F(AudioTest, LoopRepeatsWithoutGap)
{
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[i] = static_cast<int16_t>(100 * (i + 1));
    Channel ch = NewChannel();
    ASSERT_NE(ch, 0u);
    ASSERT_TRUE(Play(ch, Mono16(ramp, kMixRate), true));
    plat::AdvanceManualClock(10); // 441 frames: four passes and a bit
    std::vector<int16_t> out = CaptureSamples();
    // Two values per frame: a mono sample is heard alike on left and right.
    ASSERT_EQ(out.size(), 441u * 2);
    for (size_t i = 0; i < 441; ++i)
    {
        ASSERT_EQ(out[2 * i], ramp[i % 100]) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], ramp[i % 100]) << "frame " << i;
    }
    EXPECT_TRUE(IsBusy(ch));
}

TEST_F(AudioTest, OneShotEndsWithTheClockAndLeavesSilence)
{
    std::vector<int16_t> tone(22050, 1000); // one second at 22050 Hz
    Channel ch = NewChannel();
    ASSERT_TRUE(Play(ch, Mono16(tone, 22050), false));
    // 22050 samples at 22050 Hz last 1000 ms, so the voice is busy at 999 and done at 1001.
    plat::AdvanceManualClock(999);
    EXPECT_TRUE(IsBusy(ch));
    plat::AdvanceManualClock(2);
    EXPECT_FALSE(IsBusy(ch));
    plat::AdvanceManualClock(100);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_GE(out.size(), 44100u * 2);
    // Resampled to 44.1 kHz: a constant stays constant for one second, but
    // for the filter's ripple at its two edges.
    for (size_t i = 200 * 2; i < 43900 * 2; ++i)
        ASSERT_NEAR(out[i], 1000, 1) << i;
    for (size_t i = 44101 * 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << i;
}

TEST_F(AudioTest, LevelsStopAndRestart)
{
    std::vector<int16_t> tone(44100, 20000);
    Channel ch = NewChannel();
    SetLevels(ch, 128, 300); // clamped to full
    int l = 0, r = 0;
    ASSERT_TRUE(GetLevels(ch, &l, &r));
    EXPECT_EQ(l, 128);
    EXPECT_EQ(r, 256);
    ASSERT_TRUE(Play(ch, Mono16(tone, kMixRate), false));
    plat::AdvanceManualClock(10);
    std::vector<int16_t> out = CaptureSamples();
    // Level 256 is unity: 20000 * 128 / 256 = 10000 on the left.
    EXPECT_EQ(out[0], 10000);
    EXPECT_EQ(out[1], 20000);
    Stop(ch);
    EXPECT_FALSE(IsBusy(ch));
    EXPECT_FALSE(Restart(ch));
    // Drops what was recorded before Stop, so only later output must be silent.
    CaptureClear();
    plat::AdvanceManualClock(10);
    for (int16_t v : CaptureSamples())
        ASSERT_EQ(v, 0);
}

TEST_F(AudioTest, VoicesMixUnderTheCeiling)
{
    // The second voice goes to the right only, so the sums are 30000 - 200 = 29800 left and 30000
    // + 30000 - 200 = 59800 right.
    std::vector<int16_t> a(1000, 30000), b(1000, 30000), c(1000, -200);
    Channel c1 = NewChannel(), c2 = NewChannel(), c3 = NewChannel();
    Play(c1, Mono16(a, kMixRate), false);
    SetLevels(c2, 0, 256);
    Play(c2, Mono16(b, kMixRate), false);
    Play(c3, Mono16(c, kMixRate), false);
    plat::AdvanceManualClock(1);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_FALSE(out.empty());
    // 29800 and 59800 come out below full scale, one gain on both sides.
    EXPECT_LE(out[1], AudioMixer::kCeiling * 32768 + 1);
    EXPECT_GT(out[1], 30000);
    EXPECT_NEAR(static_cast<double>(out[0]) / out[1], 29800.0 / 59800, 0.001);
    EXPECT_EQ(GetChannelCount(), 3u);
    DisposeChannel(c2);
    EXPECT_EQ(GetChannelCount(), 2u);
    EXPECT_FALSE(Play(c2, Mono16(a, kMixRate), false));
}

TEST_F(AudioTest, EightLoudVoicesStayUnderFullScaleAtTheirLevels)
{
    // Sines at 0.9 of full scale, each at a level of its own, half of them
    // at the half rate; a second of their sum.
    const int hz[] = {223, 347, 461, 587, 613, 739, 853, 977};
    std::vector<std::vector<int16_t>> tones;
    std::vector<Channel> channels;
    for (int k = 0; k < 8; ++k)
    {
        const uint32_t rate = k % 2 ? kMixRate : kMixRate / 2;
        std::vector<int16_t> t(rate);
        for (uint32_t i = 0; i < rate; ++i)
            t[i] = static_cast<int16_t>(std::lrint(29490 * std::sin(2 * M_PI * hz[k] * i / rate)));
        // Play gets the copy held in tones, as t dies with each pass. When tones grows, its inner
        // vectors are moved and their buffers keep their addresses.
        tones.push_back(t);
        channels.push_back(NewChannel());
        SetLevels(channels.back(), 256 - 24 * k, 256 - 24 * k);
        ASSERT_TRUE(Play(channels.back(), Mono16(tones.back(), rate), true));
    }
    plat::AdvanceManualClock(1100);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_GE(out.size(), 48510u * 2);
    std::vector<double> left;
    // Skips the first 100 ms, then takes 44100 frames, exactly one second, in which every
    // whole-hertz tone makes whole cycles as Amplitude needs.
    for (size_t i = 4410; i < 48510; ++i)
    {
        ASSERT_LT(std::abs(out[2 * i]), 32767) << i;
        left.push_back(out[2 * i]);
    }
    // Levels are compared with the first tone because the limiter may turn the whole mix down. For
    // k = 7 the level is 88, or about -9.3 dB against 256.
    const double first = Amplitude(left, hz[0]);
    for (int k = 1; k < 8; ++k)
        EXPECT_NEAR(20 * std::log10(Amplitude(left, hz[k]) / first),
                    20 * std::log10((256.0 - 24 * k) / 256), 0.5)
            << hz[k] << " Hz";
}

TEST_F(AudioTest, HalfRateSineHasNoImageAbove12kHz)
{
    // The image of a tone at f sampled at 22,050 Hz lies at 22,050 - f.
    for (int hz : {1000, 4000, 8000})
    {
        CaptureClear();
        std::vector<int16_t> t(22050);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<int16_t>(std::lrint(16000 * std::sin(2 * M_PI * hz * i / 22050.0)));
        Channel ch = NewChannel();
        ASSERT_TRUE(Play(ch, Mono16(t, 22050), true));
        plat::AdvanceManualClock(400);
        std::vector<int16_t> out = CaptureSamples();
        ASSERT_GE(out.size(), (4410u + 8192) * 2);
        std::vector<double> x(8192);
        // Left side only, from 100 ms on, so the start of the sound stays out of the measurement.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = out[2 * (4410 + i)];
        // Without the window, the block's cut edges would spread the tone over other bins and hide
        // a faint image.
        x = Windowed(x);
        double tone = 0, above = 0;
        for (size_t k = 0; k < x.size() / 2; ++k)
        {
            // Bins are 44100 / 8192, about 5.4 Hz, apart, so 50 Hz either side holds the windowed
            // tone's peak. An 8000 Hz tone has its image at 14050 Hz, inside the range searched.
            const double f = static_cast<double>(k) * kMixRate / x.size();
            if (std::fabs(f - hz) < 50)
                tone = std::max(tone, BinPower(x, k));
            else if (f > 12000)
                above = std::max(above, BinPower(x, k));
        }
        // These are powers, hence 10 and not 20: -60 dB is a thousandth of the amplitude.
        EXPECT_LT(10 * std::log10(above / tone), -60) << hz << " Hz";
        DisposeChannel(ch);
    }
}

TEST_F(AudioTest, LevelChangeIsSpreadOverAFewMs)
{
    std::vector<int16_t> tone(44100, 16000);
    Channel ch = NewChannel();
    ASSERT_TRUE(Play(ch, Mono16(tone, kMixRate), true));
    plat::AdvanceManualClock(10);
    SetLevels(ch, 0, 64);
    plat::AdvanceManualClock(20);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_GE(out.size(), 1323u * 2);
    // 30 ms make 1323 frames. A step of at most 16000 / 200 = 80 means the left side needs at
    // least 200 frames, about 4.5 ms, to fall to 0; a sudden change would step by 16000.
    for (size_t i = 1; i < 1323; ++i)
    {
        ASSERT_LE(std::abs(out[2 * i] - out[2 * i - 2]), 16000 / 200) << i;
        ASSERT_LE(std::abs(out[2 * i + 1] - out[2 * i - 1]), 16000 / 200) << i;
    }
    EXPECT_EQ(out[2 * 1322], 0);
    EXPECT_EQ(out[2 * 1322 + 1], 4000);
}

TEST_F(AudioTest, FormatsThatCannotPlayEndAtOnce)
{
    std::vector<int16_t> s(100, 1);
    Channel ch = NewChannel();
    SampleData d = Mono16(s, kMixRate);
    d.bitsPerSample = 12;
    // Play still reports success, and even a looping sound is over at once, so callers waiting on
    // IsBusy do not hang.
    EXPECT_TRUE(Play(ch, d, true));
    EXPECT_FALSE(IsBusy(ch));
    d = Mono16(s, 0);
    EXPECT_TRUE(Play(ch, d, true));
    EXPECT_FALSE(IsBusy(ch));
    d = Mono16(s, kMixRate);
    d.data = nullptr;
    EXPECT_TRUE(Play(ch, d, true));
    EXPECT_FALSE(IsBusy(ch));
}

TEST_F(AudioTest, EightBitStereoAndWavFile)
{
    // Two frames: left 255 (+127*256), right 0 (-128*256), heard at half
    // level (under the limiter).
    std::vector<uint8_t> s = {255, 0, 255, 0};
    SampleData d;
    d.data = s.data();
    d.bytes = 4;
    d.rateHz = kMixRate;
    d.channels = 2;
    d.bitsPerSample = 8;
    Channel ch = NewChannel();
    SetLevels(ch, 128, 128);
    Play(ch, d, true);
    plat::AdvanceManualClock(1);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], 127 * 128);
    EXPECT_EQ(out[1], -128 * 128);

    // A writable array, because mkstemp puts the unique name in place of the X's.
    char path[] = "/tmp/tv_audio_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(CaptureWriteWav(path));
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[44];
    ASSERT_EQ(std::fread(head, 1, 44, f), 44u);
    std::fclose(f);
    std::remove(path);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 4), "RIFF");
    // The data size is little-endian at byte 40 of the 44-byte header. It equals two bytes per
    // captured value only if CaptureSamples left the recording in place.
    uint32_t dataBytes = head[40] | (head[41] << 8) | (head[42] << 16) | (head[43] << 24);
    EXPECT_EQ(dataBytes, out.size() * 2);
}

TEST(AudioNull, HeadlessOpenIsNullAndFollowsTheClock)
{
    Close();
    // Set before Open, which is expected to pick the Null backend because of it.
    setenv("TV_HEADLESS", "1", 1);
    plat::SetManualClock(true, 0);
    ASSERT_TRUE(Open());
    EXPECT_EQ(GetBackend(), Backend::Null);
    std::vector<int16_t> s(4410, 5); // 100 ms
    // Channels and sample size keep SampleData's defaults; the 100 ms hold for mono 16-bit data.
    SampleData d;
    d.data = s.data();
    d.bytes = static_cast<uint32_t>(s.size() * 2);
    d.rateHz = kMixRate;
    Channel once = NewChannel(), loop = NewChannel();
    Play(once, d, false);
    Play(loop, d, true);
    plat::AdvanceManualClock(99);
    EXPECT_TRUE(IsBusy(once));
    plat::AdvanceManualClock(2);
    EXPECT_FALSE(IsBusy(once));
    plat::AdvanceManualClock(100000); // a long jump
    EXPECT_TRUE(IsBusy(loop));
    EXPECT_TRUE(CaptureSamples().empty());
    Close();
    EXPECT_EQ(GetBackend(), Backend::None);
    EXPECT_FALSE(IsBusy(loop));
    plat::SetManualClock(false);
}

} // namespace
