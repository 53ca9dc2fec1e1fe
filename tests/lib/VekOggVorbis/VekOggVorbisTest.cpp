/*
 * Checks the in-memory Ogg Vorbis decoder and the whole-stream check against streams encoded when
 * the suite starts. The suite setup makes the WAV files, encodes them with various ORIGSIZE
 * comments and keeps the bytes in static vectors, which the tests copy before damaging, cutting or
 * joining them. Most checks go through Decode, which turns the decoder's C-style outputs into a
 * value that frees itself. Expected sizes follow from ORIGSIZE, which counts bytes of 16-bit
 * output at the full rate. The cap on ORIGSIZE is process-wide state, so a test that changes it
 * has to put it back.
 */
#include "lib/VekOggVorbis/VekOggVorbis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/lib/VekOggVorbis/OggTestUtil.h"

namespace
{

struct Decoded
{
    // Starts at -1 so that a result the decoder never set is not taken for one it returned.
    int result = -1;
    WAVEFORMATEX format{};
    std::vector<unsigned char> samples;
};

// Runs the decoder and copies its outputs. On success the caller owns both buffers and releases
// them with std::free, which happens here once they are copied. On failure both pointers must
// still be null, so each failing Decode call also checks that no buffer is handed out. Empty data
// is passed as a null pointer with size 0.
Decoded Decode(const std::vector<unsigned char>& data, unsigned long threshold = VEKOGG_NEVER_HALVE,
               unsigned long options = 0)
{
    Decoded d;
    WAVEFORMATEX* f = nullptr;
    unsigned char* s = nullptr;
    unsigned long n = 0;
    d.result = VekDecodeOggFromMemToMem(data.empty() ? nullptr : data.data(),
                                        static_cast<unsigned long>(data.size()), &f, &s, &n,
                                        threshold, options);
    if (d.result == VEKOGG_OK)
    {
        d.format = *f;
        d.samples.assign(s, s + n);
        std::free(f);
        std::free(s);
    }
    else
    {
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(s, nullptr);
    }
    return d;
}

// Views the bytes as 16-bit samples. Use it only on results decoded without VEKOGG_OPT_8BIT, and
// only while d is alive, since the pointer goes into its vector.
const int16_t* S16(const Decoded& d)
{
    return reinterpret_cast<const int16_t*>(d.samples.data());
}

// Shares the encoded streams among the tests, because making them starts sox and oggenc many
// times. Tests must leave the static vectors as they are, or the outcome would depend on the order
// of the tests.
class OggTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_fx = new OggFixtures();
        // One second at 22050 Hz, mono, 16-bit is 44100 bytes. The streams made from this WAV
        // differ in their ORIGSIZE: exact, double, too short, absent, zero, not a number and huge.
        std::string tone22 = s_fx->Wav("tone22", 22050, 1, "1", "sine 440");
        s_tone22 = OggFixtures::Read(s_fx->Ogg(tone22, "44100"));
        s_tone22Long = OggFixtures::Read(s_fx->Ogg(tone22, "88200"));
        s_tone22Short = OggFixtures::Read(s_fx->Ogg(tone22, "20000"));
        s_tone22None = OggFixtures::Read(s_fx->Ogg(tone22, ""));
        s_tone22Zero = OggFixtures::Read(s_fx->Ogg(tone22, "0"));
        s_tone22Text = OggFixtures::Read(s_fx->Ogg(tone22, "lots"));
        s_tone22Huge = OggFixtures::Read(s_fx->Ogg(tone22, "4000000000"));
        std::string silence = s_fx->Wav("silence", 22050, 1, "1", "");
        s_silence = OggFixtures::Read(s_fx->Ogg(silence, "44100"));
        std::string tone44 = s_fx->Wav("tone44", 44100, 1, "0.1", "sine 1000");
        // 0.1 s at 44100 Hz is 4410 samples or 8820 bytes. Asking for 8822 gives 4411 samples, an
        // odd count that leaves one sample without a partner when the rate is halved.
        s_tone44 = OggFixtures::Read(s_fx->Ogg(tone44, "8822"));
        std::string stereo = s_fx->Wav("stereo", 48000, 2, "0.1", "sine 300 sine 500");
        // 4800 frames of two 16-bit channels: 4800 * 4 = 19200 bytes.
        s_stereo = OggFixtures::Read(s_fx->Ogg(stereo, "19200"));
        // Noise compresses poorly, so five seconds of it fill the many Ogg pages that the damage
        // tests pick from.
        std::string longTone = s_fx->Wav("long", 44100, 1, "5", "whitenoise");
        s_long = OggFixtures::Read(s_fx->Ogg(longTone, "441000"));
    }
    static void TearDownTestSuite()
    {
        // Deleting the fixtures also removes their temporary directory. The vectors hold the file
        // contents themselves and do not need it.
        delete s_fx;
        s_fx = nullptr;
    }

    static OggFixtures* s_fx;
    static std::vector<unsigned char> s_tone22, s_tone22Long, s_tone22Short, s_tone22None,
        s_tone22Zero, s_tone22Text, s_tone22Huge, s_silence, s_tone44, s_stereo, s_long;
};

OggFixtures* OggTest::s_fx;
std::vector<unsigned char> OggTest::s_tone22, OggTest::s_tone22Long, OggTest::s_tone22Short,
    OggTest::s_tone22None, OggTest::s_tone22Zero, OggTest::s_tone22Text, OggTest::s_tone22Huge,
    OggTest::s_silence, OggTest::s_tone44, OggTest::s_stereo, OggTest::s_long;

TEST_F(OggTest, MonoSixteenBitFromOrigSize)
{
    Decoded d = Decode(s_tone22);
    ASSERT_EQ(d.result, VEKOGG_OK);
    EXPECT_EQ(d.samples.size(), 44100u);
    EXPECT_EQ(d.format.wFormatTag, 1);
    EXPECT_EQ(d.format.nChannels, 1);
    EXPECT_EQ(d.format.nSamplesPerSec, 22050u);
    EXPECT_EQ(d.format.nAvgBytesPerSec, 44100u);
    EXPECT_EQ(d.format.nBlockAlign, 2);
    EXPECT_EQ(d.format.wBitsPerSample, 16);
    EXPECT_EQ(d.format.cbSize, 0);
    // A 440 Hz sine at sox's default level: loud, both signs.
    int lo = 0, hi = 0;
    for (size_t i = 0; i < 22050; ++i)
    {
        lo = std::min<int>(lo, S16(d)[i]);
        hi = std::max<int>(hi, S16(d)[i]);
    }
    EXPECT_LT(lo, -20000);
    EXPECT_GT(hi, 20000);
}

// Pins the 8-bit format, where silence is 127 and not the usual 128 of unsigned 8-bit PCM.
TEST_F(OggTest, EightBitSilenceIs127)
{
    Decoded d = Decode(s_silence, VEKOGG_NEVER_HALVE, VEKOGG_OPT_8BIT);
    ASSERT_EQ(d.result, VEKOGG_OK);
    // ORIGSIZE still counts 16-bit bytes, so 44100 yields 22050 one-byte samples.
    EXPECT_EQ(d.samples.size(), 22050u);
    EXPECT_EQ(d.format.wBitsPerSample, 8);
    EXPECT_EQ(d.format.nAvgBytesPerSec, 22050u);
    EXPECT_EQ(d.format.nBlockAlign, 1);
    for (size_t i = 0; i < d.samples.size(); ++i)
        ASSERT_EQ(d.samples[i], 127) << i;

    // 8-bit values follow the 16-bit ones: trunc(s / 256) + 127.
    Decoded d16 = Decode(s_tone22);
    Decoded d8 = Decode(s_tone22, VEKOGG_NEVER_HALVE, VEKOGG_OPT_8BIT);
    ASSERT_EQ(d8.samples.size(), 22050u);
    for (size_t i = 0; i < 22050; ++i)
    {
        // Integer division truncates toward zero, so -255 gives 0 + 127 = 127. The loudest
        // positive sample, 32767, gives 127 + 127 = 254. At the other end, -32768 gives -128 + 127
        // = -1, which has to be clamped to 0 to fit the byte.
        int v = S16(d16)[i] / 256 + 127;
        ASSERT_EQ(d8.samples[i], v < 0 ? 0 : v) << i;
    }
}

// The threshold is inclusive: a 44100 Hz stream is halved at 44100 and kept at 48000.
TEST_F(OggTest, HalvingFromTheThreshold)
{
    Decoded full = Decode(s_tone44, 0xFFFFFFFFul);
    ASSERT_EQ(full.result, VEKOGG_OK);
    EXPECT_EQ(full.format.nSamplesPerSec, 44100u);
    EXPECT_EQ(full.samples.size(), 8822u);

    Decoded half = Decode(s_tone44, 44100);
    ASSERT_EQ(half.result, VEKOGG_OK);
    EXPECT_EQ(half.format.nSamplesPerSec, 22050u);
    EXPECT_EQ(half.format.nAvgBytesPerSec, 44100u);
    // The 4411 samples form 2205 pairs and the last one is dropped: 2205 * 2 = 4410 bytes.
    EXPECT_EQ(half.samples.size(), 4410u);
    for (size_t i = 0; i < 2205; ++i)
        ASSERT_EQ(S16(half)[i], (S16(full)[2 * i] + S16(full)[2 * i + 1]) / 2) << i;

    Decoded half8 = Decode(s_tone44, 44100, VEKOGG_OPT_8BIT);
    ASSERT_EQ(half8.result, VEKOGG_OK);
    // One byte for each averaged pair.
    EXPECT_EQ(half8.samples.size(), 2205u);
    EXPECT_EQ(half8.format.nBlockAlign, 1);

    Decoded above = Decode(s_tone44, 48000); // below the threshold: kept
    EXPECT_EQ(above.format.nSamplesPerSec, 44100u);
}

// Averaging must join samples of the same channel. Joining neighbours in the interleaved data
// would mix left with right.
TEST_F(OggTest, StereoHalvesEachChannel)
{
    Decoded full = Decode(s_stereo);
    ASSERT_EQ(full.result, VEKOGG_OK);
    EXPECT_EQ(full.format.nChannels, 2);
    EXPECT_EQ(full.format.nBlockAlign, 4);
    EXPECT_EQ(full.samples.size(), 19200u);
    Decoded half = Decode(s_stereo, 44100);
    ASSERT_EQ(half.result, VEKOGG_OK);
    EXPECT_EQ(half.format.nSamplesPerSec, 24000u);
    EXPECT_EQ(half.samples.size(), 9600u);
    // Output frame f averages input frames 2f and 2f + 1. For f = 1 and c = 1, half[3] comes from
    // full[5] and full[7].
    for (size_t f = 0; f < 2400; ++f)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(S16(half)[2 * f + c], (S16(full)[4 * f + c] + S16(full)[4 * f + 2 + c]) / 2)
                << f;
}

// The three streams are encoded from the same WAV, so their audio can be compared byte for byte.
// ORIGSIZE alone sets the output length, whatever amount of audio the stream holds.
TEST_F(OggTest, OrigSizeCutsOrFillsWithSilence)
{
    Decoded exact = Decode(s_tone22);
    Decoded longer = Decode(s_tone22Long);
    Decoded shorter = Decode(s_tone22Short);
    ASSERT_EQ(longer.result, VEKOGG_OK);
    ASSERT_EQ(shorter.result, VEKOGG_OK);
    ASSERT_EQ(longer.samples.size(), 88200u);
    ASSERT_EQ(shorter.samples.size(), 20000u);
    EXPECT_EQ(std::memcmp(longer.samples.data(), exact.samples.data(), 44100), 0);
    // The audio ends at byte 44100 and the remaining 44100 bytes are zero, which is silence in
    // 16-bit PCM.
    for (size_t i = 44100; i < 88200; ++i)
        ASSERT_EQ(longer.samples[i], 0) << i;
    EXPECT_EQ(std::memcmp(shorter.samples.data(), exact.samples.data(), 20000), 0);
}

TEST_F(OggTest, RefusedInputs)
{
    // A first page whose checksum is wrong (the product enforces checksums;
    // only fuzz builds let such pages through).
    std::vector<unsigned char> badChecksum = s_tone22;
    // Bytes 22 to 25 of an Ogg page header hold the checksum. Flipping one of them leaves the rest
    // of the page intact, so the checksum is the sole reason to refuse it.
    badChecksum[22] ^= 0xFF;
    struct
    {
        const char* name;
        std::vector<unsigned char> data;
        int result;
    } cases[] = {
        {"no ORIGSIZE", s_tone22None, VEKOGG_ERR_SIZE},
        {"ORIGSIZE 0", s_tone22Zero, VEKOGG_ERR_SIZE},
        {"ORIGSIZE not a number", s_tone22Text, VEKOGG_ERR_SIZE},
        {"ORIGSIZE above the cap", s_tone22Huge, VEKOGG_ERR_SIZE},
        {"empty", {}, VEKOGG_ERR_STREAM},
        {"not Ogg", std::vector<unsigned char>(10000, 'x'), VEKOGG_ERR_STREAM},
        {"headers cut", std::vector<unsigned char>(s_tone22.begin(), s_tone22.begin() + 200),
         VEKOGG_ERR_STREAM},
        {"first page's checksum wrong", badChecksum, VEKOGG_ERR_STREAM},
    };
    for (auto& c : cases)
    {
        // Marker values that are never dereferenced. Starting from null could not tell an
        // untouched output from one that was reset to null.
        WAVEFORMATEX* f = reinterpret_cast<WAVEFORMATEX*>(0x1);
        unsigned char* s = reinterpret_cast<unsigned char*>(0x2);
        unsigned long n = 77;
        int r = VekDecodeOggFromMemToMem(c.data.empty() ? nullptr : c.data.data(),
                                         static_cast<unsigned long>(c.data.size()), &f, &s, &n,
                                         VEKOGG_NEVER_HALVE, 0);
        EXPECT_EQ(r, c.result) << c.name;
        // The failure's text names what is wrong.
        EXPECT_NE(std::string(VekOggErrorText(r))
                      .find(r == VEKOGG_ERR_SIZE ? "\"ORIGSIZE\" comment" : "Ogg Vorbis stream"),
                  std::string::npos)
            << c.name << ": " << VekOggErrorText(r);
        // The outputs are not touched on failure.
        EXPECT_EQ(f, reinterpret_cast<WAVEFORMATEX*>(0x1)) << c.name;
        EXPECT_EQ(s, reinterpret_cast<unsigned char*>(0x2)) << c.name;
        EXPECT_EQ(n, 77u) << c.name;
    }
    unsigned long cap = VekOggGetMaxOrigSize();
    // Puts the cap below the 44100 bytes this stream asks for, so a stream that decodes elsewhere
    // is refused. The check after it is an EXPECT, so the old cap is restored even when it fails
    // and later tests keep their limit.
    VekOggSetMaxOrigSize(40000);
    EXPECT_EQ(Decode(s_tone22).result, VEKOGG_ERR_SIZE);
    VekOggSetMaxOrigSize(cap);
}

// With several streams in a row, the last one decides both the result and the output.
TEST_F(OggTest, ChainedStreamsAndTrailingBytes)
{
    std::vector<unsigned char> chained = s_tone22;
    chained.insert(chained.end(), s_stereo.begin(), s_stereo.end());
    Decoded d = Decode(chained); // the second replaces the first without a leak
    ASSERT_EQ(d.result, VEKOGG_OK);
    EXPECT_EQ(d.format.nChannels, 2);
    EXPECT_EQ(d.samples.size(), 19200u);

    std::vector<unsigned char> junk = s_tone22;
    // The same filler is refused at 10000 bytes and ignored at 100. The test does not pin where
    // the limit between them lies.
    junk.insert(junk.end(), 10000, 'j');
    EXPECT_EQ(Decode(junk).result, VEKOGG_ERR_STREAM);
    std::vector<unsigned char> little = s_tone22;
    little.insert(little.end(), 100, 'j');
    EXPECT_EQ(Decode(little).result, VEKOGG_OK);
    // A second stream that fails after a good one frees the first.
    std::vector<unsigned char> badSecond = s_tone22;
    badSecond.insert(badSecond.end(), s_tone22None.begin(), s_tone22None.end());
    // Decode also expects null pointers here, so the first stream's good output must not be handed
    // out along with the error.
    EXPECT_EQ(Decode(badSecond).result, VEKOGG_ERR_SIZE);
}

// Returns the offset of each "OggS" marker, with which an Ogg page begins. Data shorter than four
// bytes gives an empty list.
std::vector<size_t> Pages(const std::vector<unsigned char>& d)
{
    std::vector<size_t> at;
    for (size_t i = 0; i + 4 <= d.size(); ++i)
        if (!std::memcmp(&d[i], "OggS", 4))
            at.push_back(i);
    return at;
}

TEST_F(OggTest, DamagedAudioEndsInSilence)
{
    Decoded exact = Decode(s_long);
    ASSERT_EQ(exact.result, VEKOGG_OK);
    std::vector<size_t> pages = Pages(s_long);
    ASSERT_GE(pages.size(), 5u);
    // Start of the last page but one. Cutting here removes two pages, while the headers with
    // ORIGSIZE stay, so the output keeps its full 441000 bytes.
    size_t last = pages[pages.size() - 2];

    // Cut before the last two pages of audio.
    std::vector<unsigned char> cut(s_long.begin(), s_long.begin() + last);
    Decoded d = Decode(cut);
    ASSERT_EQ(d.result, VEKOGG_OK);
    ASSERT_EQ(d.samples.size(), 441000u);
    // The start of the audio lies far ahead of the damage and must come out unchanged.
    EXPECT_EQ(std::memcmp(d.samples.data(), exact.samples.data(), 10000), 0);
    for (size_t i = 441000 - 1000; i < 441000; ++i)
        ASSERT_EQ(d.samples[i], 0) << i;

    // Damage one page of audio: it is passed by and the end is silence.
    std::vector<unsigned char> hit = s_long;
    // An Ogg checksum covers the whole page, so changing bytes 40 to 99 is enough to make it
    // wrong. The marker and the other leading fields stay as they were.
    for (size_t i = last + 40; i < last + 100 && i < hit.size(); ++i)
        hit[i] ^= 0x5A;
    d = Decode(hit);
    ASSERT_EQ(d.result, VEKOGG_OK);
    ASSERT_EQ(d.samples.size(), 441000u);
    EXPECT_EQ(std::memcmp(d.samples.data(), exact.samples.data(), 10000), 0);
    EXPECT_EQ(d.samples[440999], 0);
    EXPECT_NE(d.samples, exact.samples);
}

} // namespace

// The whole-stream check is stricter than the decoder. Streams that are cut, damaged, chained or
// followed by a few bytes decode with VEKOGG_OK in the tests above, yet they must fail here. In
// the other direction, what passes must also decode.
TEST_F(OggTest, WholeStreamsAreToldWithoutDecoding)
{
    // Whole: each fixture that decodes.
    for (const std::vector<unsigned char>* ok : {&s_tone22, &s_silence, &s_stereo, &s_long})
    {
        EXPECT_TRUE(VekOggIsWhole(ok->data(), (unsigned long)ok->size()));
        EXPECT_EQ(Decode(*ok).result, VEKOGG_OK);
    }
    // Not whole, whatever the decoder makes of them: a cut, a damaged page,
    // bytes after the end, a second stream, headers the decoder refuses.
    std::vector<size_t> pages = Pages(s_long);
    ASSERT_GE(pages.size(), 5u);
    std::vector<unsigned char> hit = s_long;
    hit[pages[3] + 40] ^= 0x5A;
    // Far into the stream, past the headers and the first pieces read.
    std::vector<unsigned char> lateHit = s_long;
    lateHit[pages[pages.size() - 2] + 40] ^= 0x5A;
    // Makes sure the late damage really lies beyond the first 40000 bytes, should the encoder
    // produce a smaller file.
    ASSERT_GT(pages[pages.size() - 2], 40000u);
    // A whole page of another stream among the audio pages.
    std::vector<unsigned char> foreign = s_long;
    const std::vector<size_t> other = Pages(s_stereo);
    ASSERT_GE(other.size(), 3u);
    // The inserted page is complete and its own checksum is right, so checking checksums alone
    // would not find it. It carries another serial number, because OggFixtures::Ogg gives each
    // encoding its own.
    foreign.insert(foreign.begin() + (long)pages[4], s_stereo.begin() + (long)other[1],
                   s_stereo.begin() + (long)other[2]);
    std::vector<unsigned char> little = s_tone22;
    little.insert(little.end(), 100, 'j');
    std::vector<unsigned char> chained = s_tone22;
    chained.insert(chained.end(), s_stereo.begin(), s_stereo.end());
    const std::vector<unsigned char> cases[] = {
        std::vector<unsigned char>(s_long.begin(), s_long.begin() + pages[pages.size() - 2]),
        hit,
        lateHit,
        foreign,
        little,
        chained,
        s_tone22None,
        s_tone22Zero,
        s_tone22Huge,
        std::vector<unsigned char>(s_tone22.begin(), s_tone22.begin() + 200),
        std::vector<unsigned char>(10000, 'x'),
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_FALSE(VekOggIsWhole(cases[i].data(), (unsigned long)cases[i].size())) << i;
    EXPECT_FALSE(VekOggIsWhole(nullptr, 0));
}
