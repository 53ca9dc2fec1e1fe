/*
 * Drives the DirectSound device and its buffers against captured output instead of a sound card,
 * with a clock that moves only when a test advances it. Tests make 16-bit PCM buffers, set volume
 * and pan or start playback, step the clock, then check either what the buffer reports or the
 * mixed samples. The capture is interleaved stereo at 44100 frames a second, so frame f has its
 * left sample at index 2 * f and its right at 2 * f + 1. Capture must be open before anything
 * plays, and buffers are released before it closes.
 */
#include "MacUtils/DSound/MacDSound.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/PlatTime.h"
#include "platform/audio/PlatAudio.h"

namespace
{

// Owns the device and the buffers that Make hands out. A failed ASSERT leaves a test early, but
// TearDown still runs, so the cleanup lives there and not in the test bodies.
class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With the manual clock, playing for 60 ms takes no real time and gives the same frame
        // count on each run.
        plat::SetManualClock(true, 5000);
        plat::audio::OpenCapture();
    }
    void TearDown() override
    {
        // Tests must not release a buffer they got from Make, as it is released here. A duplicate
        // made by a test isn't in this list, so the test releases it itself.
        for (macDirectSoundBuffer* b : m_made)
            b->Release();
        plat::audio::Close();
        plat::SetManualClock(false);
    }

    // A buffer of bytes bytes; the samples are filled with value.
    macDirectSoundBuffer* Make(uint32_t rate, uint16_t channels, unsigned long bytes,
                               int16_t value = 0)
    {
        WAVEFORMATEX wfx;
        std::memset(&wfx, 0, sizeof(wfx));
        wfx.wFormatTag = WAVE_FORMAT_PCM;
        wfx.nChannels = channels;
        wfx.nSamplesPerSec = rate;
        wfx.wBitsPerSample = 16;
        // Zero channels is a case under test. The block size then falls back to that of mono, 2
        // bytes, so the format still has a usable block size and byte rate.
        wfx.nBlockAlign = static_cast<WORD>((channels ? channels : 1) * 2);
        wfx.nAvgBytesPerSec = rate * wfx.nBlockAlign;
        _DSBUFFERDESC desc = {20, 0, static_cast<DWORD>(bytes), 0, &wfx};
        macDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(m_ds.CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        void* p1;
        void* p2;
        unsigned long n1, n2;
        // Locking from offset 0 for the full size puts the whole buffer in the first region, so p1
        // alone is enough for the fill. n1 counts bytes, hence n1 / 2 samples.
        b->Lock(0, bytes, &p1, &n1, &p2, &n2, 0);
        int16_t* s = static_cast<int16_t*>(p1);
        for (unsigned long i = 0; i < n1 / 2; ++i)
            s[i] = value;
        m_made.push_back(b);
        return b;
    }

    MACDIRECTSOUND m_ds;
    std::vector<macDirectSoundBuffer*> m_made;
};

TEST_F(DeviceTest, VolumeLevels)
{
    macDirectSoundBuffer* b = Make(22050, 1, 100);
    struct
    {
        long volume;
        // The levels fit 256 * (10000 + volume) / 10000 rounded down: -1000 gives 230.4, so 230,
        // and -5643 gives 111.5, so 111. GetVolume must still return the exact value that was set,
        // not one worked back from the level.
        int level;
    } cases[] = {{0, 256}, {-1000, 230}, {-5643, 111}, {-10000, 0}};
    for (auto& c : cases)
    {
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        int l, r;
        b->GetChannelLevels(&l, &r);
        EXPECT_EQ(l, c.level) << c.volume;
        EXPECT_EQ(r, c.level) << c.volume;
        long back = 1;
        b->GetVolume(&back);
        EXPECT_EQ(back, c.volume);
    }
}

TEST_F(DeviceTest, PanLevelsAndReadBack)
{
    macDirectSoundBuffer* b = Make(22050, 1, 100);
    struct
    {
        long pan;
        int level;
        long back;
    } cases[] = {{0, 128, 0}, {-10000, 0, -10000}, {-1000, 115, -1015}, {-1, 127, -78},
                 {1, 128, 0}, {1000, 140, 937},    {10000, 256, 10000}};
    for (auto& c : cases)
    {
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        EXPECT_EQ(b->GetPanLevel(), c.level) << c.pan;
        long back = 12345;
        b->GetPan(&back);
        EXPECT_EQ(back, c.back) << c.pan;
    }
}

TEST_F(DeviceTest, OffCentrePanKeepsTheVolume)
{
    macDirectSoundBuffer* b = Make(22050, 1, 100);
    b->SetVolume(-1000); // V = 230
    b->SetPan(1000);     // P = 140: left 2 * 116 = 232
    int l, r;
    b->GetChannelLevels(&l, &r);
    // Only the side away from the pan is turned down: left is 230 * 232 / 256 = 208, while right
    // keeps the full volume level of 230.
    EXPECT_EQ(l, 230 * 232 / 256);
    EXPECT_EQ(r, 230);
    b->SetPan(-10000);
    b->GetChannelLevels(&l, &r);
    EXPECT_EQ(l, 230);
    EXPECT_EQ(r, 0);
    b->SetPan(10000);
    b->GetChannelLevels(&l, &r);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 230);
}

TEST_F(DeviceTest, PlayWhileBusyLoopStatusAndStop)
{
    macDirectSoundBuffer* b = Make(44100, 1, 4410, 1000); // 50 ms
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // A second Play on a busy buffer is refused, and must not turn the running pass into a loop.
    EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DSERR_GENERIC);
    unsigned long status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, 1u); // the first pass goes on, not looping
    // 60 ms is past the 50 ms of sound, so the buffer has ended by itself and the next Play is
    // accepted.
    plat::AdvanceManualClock(60);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);

    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    plat::AdvanceManualClock(500);
    b->GetStatus(&status);
    // 5 is the playing bit (1) plus the looping bit (4). After 500 ms, ten passes of the sound, it
    // must still be set.
    EXPECT_EQ(status, 5u);
    EXPECT_EQ(b->Stop(), DS_OK);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(b->SetCurrentPosition(0), DS_OK);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u); // a stopped buffer does not restart
}

TEST_F(DeviceTest, LockRegions)
{
    const unsigned long size = 1000;
    macDirectSoundBuffer* b = Make(22050, 1, size);
    unsigned char* base = b->GetSoundHeader().samplePtr;
    struct
    {
        unsigned long offset, bytes;
        long first;
        unsigned long firstLen;
        // -1 stands for a null second pointer. That differs from the first case, where the second
        // region is empty but points at the start of the buffer.
        long second;
        unsigned long secondLen;
    } cases[] = {
        {0, size, 0, size, 0, 0},              // whole buffer, empty second at the start
        {size - 10, 30, size - 10, 10, 0, 20}, // wraps
        {100, 50, 100, 50, -1, 0},             // inside
        {size, 30, size - 1, 0, 0, 30},        // at the end
        {5000, 3000, size - 1, 0, 0, size},    // beyond: bounded to the buffer
        {990, 5000, 990, 10, 0, 990},          // wrap bounded to where the first began
        {10, 0xFFFFFFFFul, 10, size - 10, 0, 10},
    };
    for (auto& c : cases)
    {
        void* p1 = nullptr;
        void* p2 = nullptr;
        // The lengths start at 7, which no case expects, so a Lock that left them unwritten would
        // fail.
        unsigned long n1 = 7, n2 = 7;
        ASSERT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        EXPECT_EQ(p1, base + c.first) << c.offset;
        EXPECT_EQ(n1, c.firstLen) << c.offset;
        if (c.second < 0)
            EXPECT_EQ(p2, nullptr) << c.offset;
        else
            EXPECT_EQ(p2, base + c.second) << c.offset;
        EXPECT_EQ(n2, c.secondLen) << c.offset;
    }
}

TEST_F(DeviceTest, HeaderFramesRatesAndCaps)
{
    macDirectSoundBuffer* b = Make(44100, 2, 176400);
    // 176400 bytes at 4 bytes per stereo frame make 44100 frames, while loopEnd counts bytes.
    EXPECT_EQ(b->GetSoundHeader().numFrames, 44100u);
    EXPECT_EQ(b->GetSoundHeader().loopEnd, 176400u);
    EXPECT_EQ(b->GetSoundHeader().encode, 0xFF);
    EXPECT_EQ(b->GetSoundHeader().baseFrequency, 60);
    macDirectSoundBuffer* zero = Make(22050, 0, 100);
    EXPECT_EQ(zero->GetSoundHeader().numChannels, 1u);
    EXPECT_EQ(zero->GetSoundHeader().numFrames, 50u);

    unsigned long f = 0;
    EXPECT_EQ(zero->GetFrequency(&f), DS_OK);
    // Frequencies are 16.16 fixed point: 0x5622 is 22050, with no fraction.
    EXPECT_EQ(f, 0x56220000u);
    macDirectSoundBuffer* odd = Make(32000, 1, 100);
    EXPECT_EQ(odd->GetFrequency(&f), DSERR_INVALIDPARAM);
    // 22254 and 11127 get a fraction as well: 0x8BA3 / 65536 is about 0.545, so the first stands
    // for 22254.545 Hz.
    EXPECT_EQ(macDirectSoundBuffer::RateToFixed(22254), 0x56EE8BA3u);
    EXPECT_EQ(macDirectSoundBuffer::RateToFixed(11127), 0x2B7745D1u);

    unsigned long play = 1, write = 2;
    EXPECT_EQ(b->GetCurrentPosition(&play, &write), DSERR_UNSUPPORTED);
    // The unsupported call must leave the caller's variables as they were.
    EXPECT_EQ(play, 1u);
    EXPECT_EQ(write, 2u);

    _DSBCAPS bc;
    EXPECT_EQ(b->GetCaps(&bc), DS_OK);
    EXPECT_EQ(bc.dwFlags, 0xC8u);
    EXPECT_EQ(bc.dwBufferBytes, 176400u);
    _DSCAPS dc;
    // Filling with 0xAB first shows that the zero found in dwOther below was written by GetCaps.
    std::memset(&dc, 0xAB, sizeof(dc));
    EXPECT_EQ(m_ds.GetCaps(&dc), DS_OK);
    EXPECT_EQ(dc.dwFlags, 0xF20u);
    EXPECT_EQ(dc.dwMinSecondarySampleRate, 8000u);
    EXPECT_EQ(dc.dwMaxSecondarySampleRate, 44100u);
    EXPECT_EQ(dc.dwPrimaryBuffers, 1u);
    EXPECT_EQ(dc.dwOther[18], 0u);
    unsigned long cfg;
    EXPECT_EQ(m_ds.GetSpeakerConfig(&cfg), DSERR_UNSUPPORTED);
    EXPECT_EQ(m_ds.SetSpeakerConfig(0), DSERR_UNSUPPORTED);
}

TEST_F(DeviceTest, DuplicateSharesSamplesAndPlaysAlongside)
{
    macDirectSoundBuffer* src = Make(44100, 1, 44100, 8000); // 0.5 s
    macDirectSoundBuffer* dup = nullptr;
    ASSERT_EQ(m_ds.DuplicateSoundBuffer(src, &dup), DS_OK);
    EXPECT_TRUE(dup->IsDuplicate());
    EXPECT_EQ(dup->GetSoundHeader().samplePtr, src->GetSoundHeader().samplePtr);

    ASSERT_EQ(src->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(dup->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    plat::AdvanceManualClock(1000);
    unsigned long s1, s2;
    src->GetStatus(&s1);
    dup->GetStatus(&s2);
    EXPECT_EQ(s1, 5u);
    EXPECT_EQ(s2, 5u);
    std::vector<int16_t> out = plat::audio::CaptureSamples();
    // Frame 30000 lies in the second pass of the 22050-frame loop. The two buffers add up there:
    // 8000 + 8000.
    EXPECT_EQ(out[2 * 30000], 16000); // both sound

    // Releasing the duplicate must neither stop the source nor free the samples they share, so the
    // first and last samples are read again below.
    dup->Release();
    src->GetStatus(&s1);
    EXPECT_EQ(s1, 5u);
    const int16_t* s = reinterpret_cast<const int16_t*>(src->GetSoundHeader().samplePtr);
    EXPECT_EQ(s[0], 8000);
    EXPECT_EQ(s[22049], 8000);
}

TEST_F(DeviceTest, SamplesReachTheMixAtTheirLevels)
{
    macDirectSoundBuffer* b = Make(44100, 1, 8820, 10000);
    b->SetVolume(-1000);
    b->SetPan(-10000);
    plat::audio::CaptureClear();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    plat::AdvanceManualClock(50);
    std::vector<int16_t> out = plat::audio::CaptureSamples();
    ASSERT_GE(out.size(), 200u);
    // Frame 50: left is 10000 * 230 / 256 = 8984, and right is silent because the pan is fully
    // left.
    EXPECT_EQ(out[100], 10000 * 230 / 256);
    EXPECT_EQ(out[101], 0);
}

TEST_F(DeviceTest, RewindRestartsAPlayingLoop)
{
    macDirectSoundBuffer* b = Make(44100, 1, 882); // 441 frames
    int16_t* s = reinterpret_cast<int16_t*>(b->GetSoundHeader().samplePtr);
    // Each sample holds its frame number plus one, so a captured value tells which frame was
    // played.
    for (int i = 0; i < 441; ++i)
        s[i] = static_cast<int16_t>(i + 1);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    plat::AdvanceManualClock(5); // 220 frames in
    // Dropping the first 5 ms makes out[0] the first frame after the rewind. Without a restart it
    // would be about 221, not 1.
    plat::audio::CaptureClear();
    EXPECT_EQ(b->SetCurrentPosition(0), DS_OK);
    plat::AdvanceManualClock(20); // 882 frames: two passes from the start
    std::vector<int16_t> out = plat::audio::CaptureSamples();
    ASSERT_EQ(out.size(), 882u * 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2 * 440], 441);
    EXPECT_EQ(out[2 * 441], 1);
    unsigned long status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, 5u); // still looping
}

TEST(DeviceNoSamples, EmptyBufferPlaysNothing)
{
    plat::SetManualClock(true, 0);
    plat::audio::OpenCapture();
    MACDIRECTSOUND ds;
    _DSBUFFERDESC desc = {20, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    macDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(ds.CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    // Play succeeds even with no samples, but the buffer must not count as playing afterwards.
    EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    unsigned long status = 9;
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u); // a loop over nothing does not spin
    // The pointers and lengths start out non-null and non-zero, so the checks prove that Lock
    // cleared them.
    void* p1 = &status;
    void* p2 = &status;
    unsigned long n1 = 3, n2 = 3;
    b->Lock(0, 10, &p1, &n1, &p2, &n2, 0);
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n1 + n2, 0u);
    b->Release();
    plat::audio::Close();
    plat::SetManualClock(false);
}

} // namespace
