/*
 * Tests how the sound manager turns WAVE images, split format and sample data, and files into
 * buffers. Images are assembled chunk by chunk in memory, passed to the manager, and the resulting
 * buffer's bytes, rate and duration are compared with the source samples. Malformed or unsupported
 * input must give a null buffer, while sizes that overstate the data are cut to what is present.
 * Conversions to 16 or 8 bits are checked at the extremes of the sample range. The inherited
 * fixture starts a fresh manager and capture device for each test.
 */
#include "kel32/libs/DSndMgr/DSndMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "tests/kel32/libs/DSndMgr/DSndTestUtil.h"

namespace
{

class WaveTest : public CaptureFixture
{
protected:
    // Takes a non-const reference, which still binds to the result of Done because that is a
    // reference to the image's own bytes.
    CDirectSoundBuffer* FromImage(std::vector<unsigned char>& image, unsigned long conversion = 0)
    {
        return m_mgr.CreateBufferFromWaveData(
            image.data(), static_cast<unsigned long>(image.size()), 0x100EA, conversion);
    }
    // Copies what the buffer holds now, after any conversion, so its length can differ from that
    // of the source data.
    static std::vector<unsigned char> Bytes(CDirectSoundBuffer* b)
    {
        const MacSoundHeader& h = b->GetDSB()->GetSoundHeader();
        return std::vector<unsigned char>(h.samplePtr, h.samplePtr + b->GetBufferSize());
    }
};

std::vector<int16_t> Ramp(size_t n)
{
    std::vector<int16_t> s(n);
    // The unsigned arithmetic wraps for small i and the cast brings it back: i = 0 gives -3000, i
    // = 1 gives -2993. Values stay distinct and in range up to i = 5109, beyond the sizes used
    // here.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(i * 7 - 3000);
    return s;
}

TEST_F(WaveTest, MinimalImage)
{
    std::vector<int16_t> s = Ramp(2205);
    std::vector<unsigned char> image = WaveImage::Mono16(s);
    CDirectSoundBuffer* b = FromImage(image);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBufferSize(), 4410u);
    EXPECT_EQ(b->GetOrigFrequency(), 22050u);
    // 2205 samples at 22050 Hz last 100 ms, and two bytes each make 4410.
    EXPECT_EQ(b->GetDuration(), 100u);
    std::vector<unsigned char> got = Bytes(b);
    EXPECT_EQ(std::memcmp(got.data(), s.data(), 4410), 0);
}

TEST_F(WaveTest, ChunkLayouts)
{
    std::vector<int16_t> s = Ramp(100);
    struct Case
    {
        const char* name;
        bool reversed;
        bool oddList;
        // Moves the LIST chunk ahead of the format; it has an effect only in a row that also sets
        // oddList, since the image gets one LIST at most.
        bool listFirst;
        unsigned long fmtSize;
    } cases[] = {
        {"plain", false, false, false, 16},           {"reversed codes", true, false, false, 16},
        {"odd LIST between", false, true, false, 16}, {"odd LIST first", false, true, true, 16},
        {"long fmt", false, false, false, 18},        {"fmt of 20", false, true, false, 20},
    };
    for (const Case& c : cases)
    {
        WaveImage w;
        w.Riff(c.reversed);
        // Bodies of 7 and 13 bytes are odd, so a parser that ignores the pad byte would look for
        // the next chunk one byte too early.
        if (c.listFirst)
            w.Chunk("LIST", std::vector<unsigned char>(7, 'x'));
        w.Fmt(1, 1, 11025, 16, c.reversed, c.fmtSize);
        if (c.oddList && !c.listFirst)
            w.Chunk("LIST", std::vector<unsigned char>(13, 'y'));
        w.Data16(s, c.reversed ? "atad" : "data");
        CDirectSoundBuffer* b = FromImage(w.Done());
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->GetBufferSize(), 200u) << c.name;
        EXPECT_EQ(b->GetOrigFrequency(), 11025u) << c.name;
        std::vector<unsigned char> got = Bytes(b);
        EXPECT_EQ(std::memcmp(got.data(), s.data(), 200), 0) << c.name;
        // Releases the buffer before the next layout is tried.
        m_mgr.DestroyBuffer(b);
    }
}

// Each image breaks one requirement, so a refusal points to that one check.
TEST_F(WaveTest, RefusedImages)
{
    std::vector<int16_t> s = Ramp(100);
    std::vector<std::vector<unsigned char>> images;
    {
        WaveImage w; // data before fmt
        w.Riff();
        w.Data16(s);
        // The format is present but too late: it has to be known by the time the data chunk is
        // reached.
        w.Fmt(1, 1, 22050, 16);
        images.push_back(w.Done());
    }
    {
        WaveImage w; // not PCM
        w.Riff();
        w.Fmt(2, 1, 22050, 16);
        w.Data16(s);
        images.push_back(w.Done());
    }
    {
        WaveImage w; // no data chunk
        w.Riff();
        w.Fmt(1, 1, 22050, 16);
        images.push_back(w.Done());
    }
    {
        WaveImage w; // fmt shorter than the PCM record
        w.Riff();
        // Written by hand because Fmt cannot produce a body below 16 bytes.
        w.Code("fmt ");
        w.U32(14);
        for (int i = 0; i < 14; ++i)
            w.bytes.push_back(1);
        w.Data16(s);
        images.push_back(w.Done());
    }
    {
        WaveImage w; // not WAVE
        w.Code("RIFF");
        w.U32(4);
        w.Code("AVI ");
        images.push_back(w.Done());
    }
    {
        WaveImage w; // empty data
        w.Riff();
        w.Fmt(1, 1, 22050, 16);
        w.Data16({});
        images.push_back(w.Done());
    }
    // Four bytes end before the RIFF size, so there is not even a full header to read.
    images.push_back({'R', 'I', 'F', 'F'});
    for (size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(FromImage(images[i]), nullptr) << "image " << i;
    EXPECT_EQ(m_mgr.CreateBufferFromWaveData(nullptr, 100, 0, 0), nullptr);
    // A refused image must not leave a half-made buffer in the manager's list.
    EXPECT_EQ(m_mgr.GetBufList()->GetFirst(), nullptr);
}

// 24- and 32-bit PCM and 32-bit float, plain or under the extensible record,
// play as the 16-bit samples they hold; other formats are refused by name.
TEST_F(WaveTest, WiderSamplesBecomeSixteenBit)
{
    std::vector<int16_t> s = Ramp(2205);
    // The two extremes show up a conversion that overflows or wraps; the ramp alone stays well
    // inside the range.
    s[0] = 32767;
    s[1] = -32768;
    // Each sample in the wider form, with low bits that round away.
    auto wide = [&](unsigned tag, unsigned bits)
    {
        std::vector<unsigned char> body;
        for (int16_t v : s)
        {
            // The sample fills the top 16 bits, and 0x4000 is a quarter of one 16-bit step, so
            // truncating and rounding to nearest both give the sample back. Even 32767 does not
            // overflow 32 bits.
            uint32_t word = static_cast<uint32_t>(static_cast<int32_t>(v) * 65536 + 0x4000);
            if (tag == 3)
            {
                // 32767 becomes exactly 1.0, while -32768 lands just below -1.0 and must still
                // come back as -32768.
                float f = static_cast<float>(v) / 32767.0f;
                std::memcpy(&word, &f, 4);
            }
            // Emits the top bits / 8 bytes, lowest first. For 24 bits k runs from 1 to 3, so the
            // sample 1, held as 0x00014000, is written 40 01 00.
            for (unsigned k = 4 - bits / 8; k < 4; ++k)
                body.push_back(static_cast<unsigned char>(word >> (8 * k)));
        }
        return body;
    };
    struct Case
    {
        const char* what;
        unsigned tag, bits, channels;
        bool extensible;
    } cases[] = {
        {"24-bit PCM", 1, 24, 1, false},           {"24-bit PCM stereo", 1, 24, 2, false},
        {"32-bit PCM", 1, 32, 1, false},           {"32-bit float", 3, 32, 1, false},
        {"extensible 24-bit PCM", 1, 24, 1, true}, {"extensible 32-bit float", 3, 32, 2, true},
    };
    for (const Case& c : cases)
    {
        WaveImage w;
        w.Riff();
        // An extensible format carries 0xFFFE here and its real tag in the sub-format; size 40
        // makes Fmt append 24 zero bytes to be filled in below.
        w.Fmt(c.extensible ? 0xFFFE : c.tag, c.channels, 22050, c.bits, false,
              c.extensible ? 40 : 16);
        if (c.extensible)
        {
            // cbSize, valid bits, channel mask, then the sub-format GUID.
            const unsigned char ext[24] = {22,   0,    static_cast<unsigned char>(c.bits),
                                           0,    3,    0,
                                           0,    0,    static_cast<unsigned char>(c.tag),
                                           0,    0,    0,
                                           0,    0,    0x10,
                                           0,    0x80, 0,
                                           0,    0xAA, 0,
                                           0x38, 0x9B, 0x71};
            // The position is counted from the end of the image, so this must happen before the
            // data chunk is added. The 22 in cbSize is these 24 bytes less cbSize itself.
            std::memcpy(&w.bytes[w.bytes.size() - 24], ext, sizeof(ext));
        }
        w.Chunk("data", wide(c.tag, c.bits));
        CDirectSoundBuffer* b = FromImage(w.Done());
        ASSERT_NE(b, nullptr) << c.what;
        EXPECT_EQ(b->GetBufferSize(), s.size() * 2) << c.what;
        EXPECT_EQ(b->GetOrigFrequency(), 22050u) << c.what;
        // The same 2205 samples shared between two channels last half as long, 50 ms.
        EXPECT_EQ(b->GetDuration(), 100u / c.channels) << c.what;
        std::vector<unsigned char> got = Bytes(b);
        EXPECT_EQ(std::memcmp(got.data(), s.data(), got.size()), 0) << c.what;
        // Made 8-bit on the way as a 16-bit sound is.
        b = FromImage(w.bytes, DSMGR_CONVERT_8BIT);
        ASSERT_NE(b, nullptr) << c.what;
        EXPECT_EQ(b->GetBufferSize(), s.size()) << c.what;
        // The first sample, 32767, is the top of the unsigned 8-bit range.
        EXPECT_EQ(Bytes(b)[0], 255) << c.what;
    }

    struct Refused
    {
        unsigned tag, bits;
        // Text that the problem message must contain. An unknown tag is reported in decimal, so
        // 0x1234 appears as 4660.
        const char* named;
    } refused[] = {{2, 4, "ADPCM"},
                   {7, 8, "mu-law"},
                   {1, 12, "PCM) of 12 bits"},
                   {3, 64, "float) of 64 bits"},
                   {0xFFFE, 24, "extensible"},
                   {0x1234, 16, "4660"}};
    for (const Refused& r : refused)
    {
        // cbSize stays zero, so the 0xFFFE row has no sub-format behind it and must be refused.
        WAVEFORMATEX f = {};
        f.wFormatTag = static_cast<WORD>(r.tag);
        f.nChannels = 1;
        f.nSamplesPerSec = 22050;
        f.wBitsPerSample = static_cast<WORD>(r.bits);
        std::string why = CDirectSoundMgr::WaveFormatProblem(&f);
        EXPECT_NE(why.find(r.named), std::string::npos) << why;
        std::vector<unsigned char> samples(64);
        EXPECT_EQ(m_mgr.CreateBufferFromSplitWaveData(&f, samples.data(), 64, 0x100EA, 0), nullptr)
            << why;
    }
}

TEST_F(WaveTest, SizesBeyondTheImageAreBounded)
{
    std::vector<int16_t> s = Ramp(100);
    std::vector<unsigned char> image = WaveImage::Mono16(s);
    // The data chunk claims far more than the image holds; so does RIFF.
    image[40] = 0xFF;
    // In this layout the data size sits at bytes 40 to 43 and the samples start at 44. The claim
    // becomes 0x7FFFFFFF, yet 244 - 44 = 200 bytes are really there.
    image[41] = 0xFF;
    image[42] = 0xFF;
    image[43] = 0x7F;
    image[4] = image[5] = image[6] = image[7] = 0xFF;
    CDirectSoundBuffer* b = FromImage(image);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBufferSize(), 200u);
    // A truncated image: only part of the data is there.
    std::vector<unsigned char> cut(image.begin(), image.begin() + 44 + 51);
    b = FromImage(cut);
    ASSERT_NE(b, nullptr);
    // The odd count is kept as it is, even though the last 16-bit sample is cut in half.
    EXPECT_EQ(b->GetBufferSize(), 51u);
    // Cut inside the format chunk.
    std::vector<unsigned char> cutFmt(image.begin(), image.begin() + 30);
    // The format body begins at byte 20, so 30 bytes leave 10 of its 16.
    EXPECT_EQ(FromImage(cutFmt), nullptr);
}

TEST_F(WaveTest, EightBitConversionWorksOnACopy)
{
    std::vector<int16_t> s(88200, 0); // one second of 44100 Hz stereo
    // Sixteen-bit samples are signed and 8-bit ones unsigned around 128, so the expected result is
    // the high byte plus 128: -32768 gives 0, 0 gives 128, 32767 gives 255 and 256 gives 129.
    s[0] = -32768;
    s[1] = 0;
    s[2] = 32767;
    s[3] = 256;
    WaveImage w;
    w.Riff();
    w.Fmt(1, 2, 44100, 16);
    w.Data16(s);
    std::vector<unsigned char> image = w.Done();
    std::vector<unsigned char> before = image;
    CDirectSoundBuffer* b = FromImage(image, DSMGR_CONVERT_8BIT);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(image, before); // the caller's data is untouched
    EXPECT_EQ(b->GetBufferSize(), 88200u);
    WAVEFORMATEX f;
    b->GetFormat(&f, sizeof(f), nullptr);
    EXPECT_EQ(f.wBitsPerSample, 8);
    // The format must describe the converted data: 44100 frames of two one-byte samples. With the
    // old byte rate the duration would come out at half a second.
    EXPECT_EQ(f.nAvgBytesPerSec, 88200u);
    EXPECT_EQ(f.nBlockAlign, 2);
    EXPECT_EQ(b->GetDuration(), 1000u);
    std::vector<unsigned char> got = Bytes(b);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[1], 128);
    EXPECT_EQ(got[2], 255);
    EXPECT_EQ(got[3], 129);
    EXPECT_EQ(got[4], 128);

    // The manager's switch does the same; an 8-bit source stays as it is.
    m_mgr.Set8Bit(1);
    b = FromImage(image);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBufferSize(), 88200u);
    // Switched off again so that the next case tests the conversion flag by itself.
    m_mgr.Set8Bit(0);
    WaveImage w8;
    w8.Riff();
    w8.Fmt(1, 1, 8000, 8);
    w8.Chunk("data", {0, 128, 255});
    b = FromImage(w8.Done(), DSMGR_CONVERT_8BIT);
    ASSERT_NE(b, nullptr);
    // The odd body has a pad byte after it in the image, which must not be counted as a sample.
    EXPECT_EQ(b->GetBufferSize(), 3u);
    EXPECT_EQ(Bytes(b), (std::vector<unsigned char>{0, 128, 255}));
}

TEST_F(WaveTest, SplitDataAndRestore)
{
    std::vector<int16_t> s = Ramp(441);
    WAVEFORMATEX f = Format(44100, 1, 16);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    // A missing format, missing samples and a zero length are each refused on their own.
    EXPECT_EQ(m_mgr.CreateBufferFromSplitWaveData(nullptr, p, 882, 0, 0), nullptr);
    EXPECT_EQ(m_mgr.CreateBufferFromSplitWaveData(&f, nullptr, 882, 0, 0), nullptr);
    EXPECT_EQ(m_mgr.CreateBufferFromSplitWaveData(&f, p, 0, 0, 0), nullptr);
    CDirectSoundBuffer* b = m_mgr.CreateBufferFromSplitWaveData(&f, p, 882, 0, DSMGR_CONVERT_8BIT);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(f.wBitsPerSample, 16); // the given record is not changed
    // 441 samples take 882 bytes at 16 bits and half that once converted.
    EXPECT_EQ(b->GetBufferSize(), 441u);

    WaveImage w;
    w.Riff();
    w.Fmt(1, 1, 44100, 16);
    w.Data16(s);
    // A reference into w, so w has to outlive its uses below.
    std::vector<unsigned char>& image = w.Done();
    EXPECT_EQ(m_mgr.RestoreBufferFromWaveData(b, image.data(),
                                              static_cast<unsigned long>(image.size()), 0),
              1);
    EXPECT_EQ(m_mgr.RestoreBufferFromWaveFile(b, "/nonexistent.wav", 0),
              1); // not lost: nothing to do
    EXPECT_EQ(m_mgr.RestoreBuffer(b, &f, 882), 1);
    // The same call succeeds with 882 bytes, so the zero size is what makes it fail.
    EXPECT_EQ(m_mgr.RestoreBuffer(b, &f, 0), 0);
    EXPECT_EQ(m_mgr.CreateBufferFromWinRes("X", 0, 0), nullptr);
    EXPECT_EQ(m_mgr.RestoreBufferFromWinRes(b, "X", 0), 0);
    EXPECT_EQ(m_mgr.ConvertWaveData(&f, nullptr, 0, nullptr, nullptr, nullptr), 0);
}

TEST_F(WaveTest, FromFileAndReadData)
{
    std::vector<int16_t> s = Ramp(1000);
    std::vector<unsigned char> image = WaveImage::Mono16(s);
    // A writable array, because mkstemp replaces the X characters with the name it picks.
    char path[] = "/tmp/tv_wave_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, image.data(), image.size()), static_cast<ssize_t>(image.size()));
    close(fd);
    CDirectSoundBuffer* b = m_mgr.CreateBufferFromWaveFile(path, 0x100EA, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBufferSize(), 2000u);

    // ReadData refills the buffer from the file's data chunk.
    std::memset(b->GetDSB()->GetSoundHeader().samplePtr, 0, 2000);
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    // 44 is where the samples start: 12 bytes of RIFF header, 24 of fmt chunk and 8 of data
    // header.
    EXPECT_EQ(b->ReadData(f, 2000, 44), 1);
    EXPECT_EQ(std::memcmp(b->GetDSB()->GetSoundHeader().samplePtr, s.data(), 2000), 0);
    // The file is 2044 bytes long, so from offset 100 it has 1944 left, short of the 2000 wanted.
    EXPECT_EQ(b->ReadData(f, 2000, 100), 0); // short read
    std::fclose(f);
    std::remove(path);
    // The file has just been removed, so this covers a path that cannot be opened.
    EXPECT_EQ(m_mgr.CreateBufferFromWaveFile(path, 0x100EA, 0), nullptr);
    EXPECT_EQ(m_mgr.CreateBufferFromWaveFile(nullptr, 0x100EA, 0), nullptr);
}

} // namespace
