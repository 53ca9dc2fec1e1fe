/*
 * Tests sound streams that fill a fixed-size ring buffer from a reader, against a capture device
 * instead of real output. An item built in memory holds a WAVE image; creating a stream from it
 * locates the data chunk, fills the whole ring at once and pads the rest with silence. The tests
 * then compare a copy of the ring and the silence count with numbers worked out from the item's
 * length. Later refills are driven by direct calls on the stream or the manager, under a clock set
 * by hand. The fixture owns the manager, starting it before each test body and shutting it down
 * after.
 */
#include "kel32/libs/DSndMgr/DSndMgrStream.h"

#include <gtest/gtest.h>

#include "tests/kel32/libs/DSndMgr/DSndTestUtil.h"

namespace
{

// An archive item held in memory.
class MemItem : public CDSndStreamItem
{
public:
    explicit MemItem(std::vector<unsigned char> d) : m_data(std::move(d)) {}
    unsigned long GetSize() override { return static_cast<unsigned long>(m_data.size()); }
    // Returns the number of bytes copied, so a read that reaches the end comes back short rather
    // than failing: with 300 bytes held, asking for 100 at position 250 gives 50.
    unsigned long Read(void* to, unsigned long bytes, unsigned long pos) override
    {
        // This has to precede the subtraction below, which is unsigned and would wrap to a huge
        // count for a position past the end.
        if (pos >= m_data.size())
            return 0;
        unsigned long n =
            std::min<unsigned long>(bytes, static_cast<unsigned long>(m_data.size() - pos));
        std::memcpy(to, m_data.data() + pos, n);
        return n;
    }

private:
    std::vector<unsigned char> m_data;
};

class StreamTest : public ::testing::Test
{
protected:
    void SetUp() override { StartCapture(m_mgr, 20000); }
    void TearDown() override { StopCapture(m_mgr); }

    // An 8-bit mono item whose data bytes count 1, 2, 3, ...
    static std::vector<unsigned char> Item(size_t dataBytes, bool listFirst = false)
    {
        WaveImage w;
        w.Riff();
        // Five bytes is an odd body, so Chunk adds a pad byte and the parser must step over 8 + 6
        // bytes to reach the format chunk.
        if (listFirst)
            w.Chunk("LIST", std::vector<unsigned char>(5, 'z'));
        w.Fmt(1, 1, 8000, 8);
        std::vector<unsigned char> d(dataBytes);
        // Values run from 1 to 200 and then repeat, so byte 299 is 1 + 99 = 100.
        for (size_t i = 0; i < dataBytes; ++i)
            d[i] = static_cast<unsigned char>(1 + i % 200);
        w.Chunk("data", d);
        // Done returns a reference into the local image; returning by value copies the bytes
        // before that image is destroyed.
        return w.Done();
    }

    // Gives a snapshot, not a view, so it has to be taken again after each refill.
    static std::vector<unsigned char> Ring(CDirectSoundBufferStreamRez* b)
    {
        const MacSoundHeader& h = b->GetDSB()->GetSoundHeader();
        return std::vector<unsigned char>(h.samplePtr, h.samplePtr + b->GetBufferSize());
    }

    CDirectSoundMgrStreamRez m_mgr;
};

TEST_F(StreamTest, WaveLayoutFromTheItem)
{
    MemItem item(Item(300, true));
    WAVEFORMATEX f;
    unsigned long start = 0, bytes = 0;
    ASSERT_EQ(CDirectSoundMgrStreamRez::GetWaveInformationFromRez(&item, &f, start, bytes), 1);
    EXPECT_EQ(f.nSamplesPerSec, 8000u);
    EXPECT_EQ(f.wBitsPerSample, 8);
    // RIFF header, LIST header, its five bytes plus pad, fmt header, fmt body, data header: the
    // samples start at byte 58.
    EXPECT_EQ(start, 12u + 8 + 6 + 8 + 16 + 8);
    EXPECT_EQ(bytes, 300u);

    // A valid RIFF header with no chunks after it gives the parser neither a format nor data, and
    // creation then returns null.
    MemItem bad(std::vector<unsigned char>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
    EXPECT_EQ(CDirectSoundMgrStreamRez::GetWaveInformationFromRez(&bad, &f, start, bytes), 0);
    EXPECT_EQ(m_mgr.CreateStreamingBufferFromRez(&bad, 1000, 100, 0, 0, 0), nullptr);
    EXPECT_EQ(m_mgr.CreateStreamingBufferFromRez(nullptr, 1000, 100, 0, 0, 0), nullptr);
}

TEST_F(StreamTest, ShortItemFillsWithSilenceAndStopsAfterAWholeRing)
{
    MemItem item(Item(300));
    CDirectSoundBufferStreamRez* b = m_mgr.CreateStreamingBufferFromRez(&item, 1000, 100, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetDuration(), 37u); // 300 bytes at 8000 bytes a second
    std::vector<unsigned char> ring = Ring(b);
    EXPECT_EQ(ring[0], 1);
    EXPECT_EQ(ring[299], 100);
    EXPECT_EQ(ring[300], 0x80);
    EXPECT_EQ(ring[999], 0x80);
    CDirectSoundMgrStream* s = b->GetStream();
    // The ring takes 300 data bytes and 700 of silence. Those 1000 bytes are exactly one turn,
    // which brings the write position back to 0.
    EXPECT_EQ(s->GetSilenceCount(), 700u);
    EXPECT_EQ(s->GetWritePos(), 0u);

    ASSERT_TRUE(b->Play());
    EXPECT_TRUE(b->IsPlaying());
    // Update does nothing within 100 ms; after that it needs the play
    // position, which this device does not report.
    EXPECT_EQ(s->Update(plat::TickMs() + 50), 1);
    EXPECT_EQ(s->Update(plat::TickMs() + 150), 0);
    // The next fill is all silence: a whole ring of it stops the stream.
    EXPECT_EQ(s->FillBufferWithData(0, 1000), 1);
    EXPECT_FALSE(b->IsPlaying());
    ring = Ring(b);
    EXPECT_EQ(ring[0], 0x80);
}

TEST_F(StreamTest, LoopWrapsInsideOneChunk)
{
    MemItem item(Item(300));
    CDirectSoundBufferStreamRez* b = m_mgr.CreateStreamingBufferFromRez(&item, 1000, 100, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    b->SetLooping(1);
    // Creation filled the ring while looping was still off, so the item is set again to refill it
    // with the loop in force.
    ASSERT_EQ(b->SetNewRezItm(&item), 1);
    std::vector<unsigned char> ring = Ring(b);
    EXPECT_EQ(ring[299], 100);
    EXPECT_EQ(ring[300], 1);
    // Position 999 lies in the fourth pass over the 300 bytes: 999 - 3 * 300 = 99.
    EXPECT_EQ(ring[999], ring[99]);
    EXPECT_EQ(b->GetStream()->GetSilenceCount(), 0u);
    ASSERT_TRUE(b->Play(100, 0, 0, 1));
    // The ring lasts 125 ms at 8000 bytes a second, so five seconds is forty turns; a looping
    // stream must still be playing after them.
    plat::AdvanceManualClock(5000);
    EXPECT_TRUE(b->IsPlaying());
    m_mgr.StopAll();
    EXPECT_FALSE(b->IsPlaying());
}

TEST_F(StreamTest, EmptyDataWithLoopDoesNotHang)
{
    MemItem item(Item(0));
    CDirectSoundBufferStreamRez* b = m_mgr.CreateStreamingBufferFromRez(&item, 500, 100, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    b->SetLooping(1);
    EXPECT_EQ(b->SetNewRezItm(&item), 1);
    // With no data to repeat, the looping fill has to give up and write silence over all 500
    // bytes.
    EXPECT_EQ(b->GetStream()->GetSilenceCount(), 500u);
}

TEST_F(StreamTest, PlayDeleteEndsItself)
{
    MemItem item(Item(400));
    CDirectSoundBufferStreamRez* b =
        m_mgr.CreatePlayDeleteStreamingBufferFromRez(&item, 800, 100, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m_mgr.GetStreamList()->GetFirst(), b);
    // A stream made from an item is listed with the streams and not among the plain buffers.
    EXPECT_EQ(m_mgr.GetBufList()->GetFirst(), nullptr);
    m_mgr.UpdateStreams(0xFFFFFFFFul);
    // An update while the stream is still playing must leave it in the list; the removal comes
    // with the first update after it stops.
    EXPECT_EQ(m_mgr.GetStreamList()->GetFirst(), b);
    b->GetStream()->Stop();
    m_mgr.UpdateStreams(0xFFFFFFFFul);
    EXPECT_EQ(m_mgr.GetStreamList()->GetFirst(), nullptr);
    // Ended before any update saw it play: it goes all the same.
    b = m_mgr.CreatePlayDeleteStreamingBufferFromRez(&item, 800, 100, 0);
    ASSERT_NE(b, nullptr);
    b->GetStream()->Stop();
    m_mgr.UpdateStreams(0xFFFFFFFFul);
    EXPECT_EQ(m_mgr.GetStreamList()->GetFirst(), nullptr);

    // Rewind-when-done refills the ring from the start.
    CDirectSoundBufferStreamRez* r = m_mgr.CreateStreamingBufferFromRez(&item, 800, 100, 0, 1, 0);
    ASSERT_NE(r, nullptr);
    r->Play();
    m_mgr.UpdateStreams(0xFFFFFFFFul);
    // The creation fill used up all 400 data bytes, so these fills add pure silence until the
    // stream stops itself.
    r->GetStream()->FillBufferWithData(0, 800);
    r->GetStream()->FillBufferWithData(0, 800);
    EXPECT_FALSE(r->IsPlaying());
    m_mgr.UpdateStreams(0xFFFFFFFFul);
    // Unlike the play-delete stream, this one stays listed after it ends. The update refills its
    // 800-byte ring with 400 data bytes and 400 of silence.
    EXPECT_EQ(m_mgr.GetStreamList()->GetFirst(), r);
    EXPECT_EQ(Ring(r)[0], 1);
    EXPECT_EQ(r->GetStream()->GetSilenceCount(), 400u);
}

TEST_F(StreamTest, ReaderOverAnArchiveStyleItem)
{
    // Shaped like an archive item: Read(buffer, count, offset) moves its own
    // read position.
    struct ArchiveItem
    {
        std::vector<unsigned char> data;
        uint32_t pos = 0;
        uint32_t GetSize() const { return static_cast<uint32_t>(data.size()); }
        uint32_t Read(void* to, uint32_t n, int64_t offset)
        {
            // A negative offset leaves the position alone, so the read carries on where the last
            // one ended.
            if (offset >= 0)
                pos = static_cast<uint32_t>(offset);
            uint32_t k = pos < data.size() ? std::min<uint32_t>(n, GetSize() - pos) : 0;
            std::memcpy(to, data.data() + pos, k);
            pos += k;
            return k;
        }
    } item{Item(200)};
    CDSndItemReader<ArchiveItem> reader(&item);
    CDirectSoundBufferStreamRez* b = m_mgr.CreateStreamingBufferFromRez(&reader, 400, 100, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    std::vector<unsigned char> ring = Ring(b);
    EXPECT_EQ(ring[0], 1);
    EXPECT_EQ(ring[199], 200);
    EXPECT_EQ(ring[200], 0x80);
}

TEST_F(StreamTest, PlainStreamOwnsItsRing)
{
    class Counter : public CDirectSoundMgrStream
    {
    public:
        // Supplies half of what is asked and reports it through firstRead; the stream must fill
        // the shortfall, 200 of 400 bytes, with silence.
        int ReadData(void* first, unsigned long firstBytes, unsigned long& firstRead, void* second,
                     unsigned long secondBytes, unsigned long& secondRead) override
        {
            std::memset(first, 7, firstBytes / 2);
            firstRead = firstBytes / 2;
            secondRead = 0;
            return 1;
        }
    } s;
    WAVEFORMATEX f = CaptureFixture::Format(22050, 1, 16);
    ASSERT_EQ(s.Init(&m_mgr, &f, 400, 100, nullptr, 0xFFFFFFFFul), 1);
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetSilenceCount(), 200u);
    EXPECT_EQ(m_mgr.GetBufList()->GetFirst(), s.GetBuffer());
    // Term takes the ring out of the manager's buffer list, and runs while the manager is still
    // up.
    s.Term(1);
    EXPECT_EQ(m_mgr.GetBufList()->GetFirst(), nullptr);
}

} // namespace
