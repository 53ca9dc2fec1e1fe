// Helpers of the sound manager tests: a capture device on a hand-driven clock
// and WAVE images built in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "platform/PlatTime.h"
#include "platform/audio/PlatAudio.h"

// A manager over the capture device, with the clock held at clockStart.
template <class Mgr>
void StartCapture(Mgr& mgr, uint32_t clockStart)
{
    // The clock is fixed before the device opens and the manager starts, so both begin at
    // clockStart. A failed Init is recorded as a fatal failure but returns from this helper alone.
    plat::SetManualClock(true, clockStart);
    plat::audio::OpenCapture();
    ASSERT_TRUE(mgr.Init(nullptr, DSSCL_PRIORITY, 0));
}

template <class Mgr>
void StopCapture(Mgr& mgr)
{
    // Undoes StartCapture with the manager first, so that it shuts down while the device is still
    // open.
    mgr.Term();
    plat::audio::Close();
    plat::SetManualClock(false);
}

class CaptureFixture : public ::testing::Test
{
protected:
    void SetUp() override { StartCapture(m_mgr, 10000); }
    void TearDown() override { StopCapture(m_mgr); }

public:
    static WAVEFORMATEX Format(uint32_t rate, uint16_t channels, uint16_t bits)
    {
        WAVEFORMATEX f;
        // Clears the fields not set below, cbSize among them.
        std::memset(&f, 0, sizeof(f));
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = channels;
        f.nSamplesPerSec = rate;
        f.wBitsPerSample = bits;
        // Bytes in one frame over all channels, needed by the next line: 16-bit stereo gives 4,
        // and at 44100 Hz 176400 bytes a second.
        f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
        f.nAvgBytesPerSec = rate * f.nBlockAlign;
        return f;
    }

protected:
    // A mono 16-bit 44.1 kHz sound of ms milliseconds holding one value.
    CDirectSoundBuffer* Constant(int16_t value, unsigned ms, CDirectSoundMgr* mgr = nullptr)
    {
        // Multiplying before dividing keeps short lengths exact: 10 ms is 441 samples.
        std::vector<int16_t> s(44100 * ms / 1000, value);
        WAVEFORMATEX f = Format(44100, 1, 16);
        return (mgr ? mgr : &m_mgr)
            ->CreateBufferFromSplitWaveData(&f, reinterpret_cast<const unsigned char*>(s.data()),
                                            static_cast<unsigned long>(s.size() * 2), 0x100EA, 0);
    }

    // Left and right of the captured frame at ms milliseconds after the clear.
    static void FrameAt(const std::vector<int16_t>& out, unsigned ms, int* l, int* r)
    {
        // 441 / 10 is 44.1 frames a millisecond, rounded down: 5 ms is frame 220, held at out[440]
        // and out[441]. If the index is out of range the assertion returns with l and r unset.
        size_t i = static_cast<size_t>(ms) * 441 / 10;
        ASSERT_LT(2 * i + 1, out.size());
        *l = out[2 * i];
        *r = out[2 * i + 1];
    }

    CDirectSoundMgr m_mgr;
};

// Little-endian WAVE image builder.
struct WaveImage
{
    std::vector<unsigned char> bytes;

    // Appends exactly four characters and no terminator, so c must hold at least four.
    void Code(const char* c) { bytes.insert(bytes.end(), c, c + 4); }
    void U16(unsigned v)
    {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void U32(unsigned long v)
    {
        U16(static_cast<unsigned>(v & 0xFFFF));
        U16(static_cast<unsigned>(v >> 16));
    }
    void Riff(bool reversed = false)
    {
        // Reversing affects the spelling of the codes alone; sizes and fields stay little-endian.
        Code(reversed ? "FFIR" : "RIFF");
        U32(0); // patched by Done
        Code(reversed ? "EVAW" : "WAVE");
    }
    // The body is always at least 16 bytes, so size must not be smaller or the header would not
    // match it. A larger size is made up with zeros.
    void Fmt(unsigned tag, unsigned channels, unsigned long rate, unsigned bits,
             bool reversed = false, unsigned long size = 16)
    {
        Code(reversed ? " tmf" : "fmt ");
        U32(size);
        unsigned align = channels * bits / 8;
        U16(tag);
        U16(channels);
        U32(rate);
        U32(rate * align);
        U16(align);
        U16(bits);
        for (unsigned long i = 16; i < size; ++i)
            bytes.push_back(0);
    }
    void Chunk(const char* code, const std::vector<unsigned char>& body)
    {
        Code(code);
        // The stored size leaves out the pad byte that keeps the next chunk on an even offset: a
        // 7-byte body is recorded as 7 and takes up 8.
        U32(static_cast<unsigned long>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (body.size() & 1)
            bytes.push_back(0);
    }
    void Data16(const std::vector<int16_t>& s, const char* code = "data")
    {
        std::vector<unsigned char> body(s.size() * 2);
        // An empty vector may give a null pointer, which memcpy must not receive. The samples are
        // copied in host byte order, so the image is right on a little-endian host.
        if (!s.empty())
            std::memcpy(body.data(), s.data(), body.size());
        Chunk(code, body);
    }
    // Writes the total length less the first 8 bytes into bytes 4 to 7, so Riff or its equivalent
    // must come first. For 100 mono 16-bit samples, 244 bytes give 236. The returned reference
    // lasts as long as this object.
    std::vector<unsigned char>& Done()
    {
        unsigned long n = static_cast<unsigned long>(bytes.size() - 8);
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = static_cast<unsigned char>(n >> (8 * i));
        return bytes;
    }
    // A whole mono 16-bit 22.05 kHz PCM image of the samples.
    static std::vector<unsigned char> Mono16(const std::vector<int16_t>& s)
    {
        WaveImage w;
        w.Riff();
        w.Fmt(1, 1, 22050, 16);
        w.Data16(s);
        return w.Done();
    }
};
