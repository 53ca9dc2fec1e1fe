#include "platform/audio/PlatAudio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PlatTime.h"

namespace
{

using namespace plat::audio;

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
    plat::AdvanceManualClock(999);
    EXPECT_TRUE(IsBusy(ch));
    plat::AdvanceManualClock(2);
    EXPECT_FALSE(IsBusy(ch));
    plat::AdvanceManualClock(100);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_GE(out.size(), 44100u * 2);
    // Resampled to 44.1 kHz: a constant stays constant for one second.
    for (size_t i = 0; i < 44100 * 2; ++i)
        ASSERT_EQ(out[i], 1000) << i;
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
    EXPECT_EQ(out[0], 10000);
    EXPECT_EQ(out[1], 20000);
    Stop(ch);
    EXPECT_FALSE(IsBusy(ch));
    EXPECT_FALSE(Restart(ch));
    CaptureClear();
    plat::AdvanceManualClock(10);
    for (int16_t v : CaptureSamples())
        ASSERT_EQ(v, 0);
}

TEST_F(AudioTest, VoicesMixAndClip)
{
    std::vector<int16_t> a(1000, 30000), b(1000, 30000), c(1000, -200);
    Channel c1 = NewChannel(), c2 = NewChannel(), c3 = NewChannel();
    Play(c1, Mono16(a, kMixRate), false);
    Play(c2, Mono16(b, kMixRate), false);
    SetLevels(c2, 0, 256);
    Play(c3, Mono16(c, kMixRate), false);
    plat::AdvanceManualClock(1);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], 29800);
    EXPECT_EQ(out[1], 32767);
    EXPECT_EQ(GetChannelCount(), 3u);
    DisposeChannel(c2);
    EXPECT_EQ(GetChannelCount(), 2u);
    EXPECT_FALSE(Play(c2, Mono16(a, kMixRate), false));
}

TEST_F(AudioTest, FormatsThatCannotPlayEndAtOnce)
{
    std::vector<int16_t> s(100, 1);
    Channel ch = NewChannel();
    SampleData d = Mono16(s, kMixRate);
    d.bitsPerSample = 12;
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
    // Two frames: left 255 (+127*256), right 0 (-128*256).
    std::vector<uint8_t> s = {255, 0, 255, 0};
    SampleData d;
    d.data = s.data();
    d.bytes = 4;
    d.rateHz = kMixRate;
    d.channels = 2;
    d.bitsPerSample = 8;
    Channel ch = NewChannel();
    Play(ch, d, true);
    plat::AdvanceManualClock(1);
    std::vector<int16_t> out = CaptureSamples();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], 127 * 256);
    EXPECT_EQ(out[1], -128 * 256);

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
    uint32_t dataBytes = head[40] | (head[41] << 8) | (head[42] << 16) | (head[43] << 24);
    EXPECT_EQ(dataBytes, out.size() * 2);
}

TEST(AudioNull, HeadlessOpenIsNullAndFollowsTheClock)
{
    Close();
    setenv("TV_HEADLESS", "1", 1);
    plat::SetManualClock(true, 0);
    ASSERT_TRUE(Open());
    EXPECT_EQ(GetBackend(), Backend::Null);
    std::vector<int16_t> s(4410, 5); // 100 ms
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
