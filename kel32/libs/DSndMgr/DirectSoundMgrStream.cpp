/*
 * Streams sound through a looping ring buffer: it is filled once, then topped up behind the play
 * position until the source runs dry. CDirectSoundMgrStream does the ring arithmetic and asks a
 * derived class for bytes; CDirectSoundMgrStreamForRez supplies them from a range of a
 * CDSndStreamItem. CDirectSoundBufferStreamRez is a sound buffer that carries such a stream and is
 * also the ring the stream writes to. CDirectSoundMgrStreamRez parses the WAVE header, builds and
 * lists these buffers, and destroys them. Nothing is refilled, rewound or deleted unless
 * UpdateStreams is called regularly while sounds play.
 */
#include "kel32/libs/DSndMgr/DSndMgrStream.h"

#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatBytes.h"

namespace
{

// Gives the caller's time, or the system timer when the argument is 0xFFFFFFFF, which stands for
// "read the clock yourself".
unsigned long Now(unsigned long now)
{
    return now == 0xFFFFFFFFul ? timeGetTime() : now;
}

} // namespace

// ---- CDirectSoundMgrStream

CDirectSoundMgrStream::CDirectSoundMgrStream()
    : m_pMgr(nullptr), m_pBuffer(nullptr), m_dwWritePos(0), m_dwRingSize(0), m_dwRefill(0),
      m_bSetUp(0), m_bPlaying(0), m_dwSilence(0), m_bySilence(0), m_dwLastUpdate(0),
      m_bOwnBuffer(false)
{
}

CDirectSoundMgrStream::~CDirectSoundMgrStream()
{
    // A stream held by a CDirectSoundBufferStreamRez has already been ended with Term(0) by that
    // class's destructor, so m_bSetUp is clear and its buffer is not destroyed a second time.
    if (m_bSetUp)
        Term(1);
}

int CDirectSoundMgrStream::Init(CDirectSoundMgr* mgr, WAVEFORMATEX* format, unsigned long ringBytes,
                                unsigned long refillBytes, CDirectSoundBuffer* buffer,
                                unsigned long now)
{
    if (!mgr || !format)
        return 0;
    m_pMgr = mgr;
    m_dwRingSize = ringBytes;
    m_dwRefill = refillBytes;
    m_bPlaying = 0;
    // Silence in unsigned 8-bit PCM is the midpoint 0x80; in the signed wider formats it is 0.
    m_bySilence = format->wBitsPerSample <= 8 ? 0x80 : 0;
    m_bOwnBuffer = buffer == nullptr;
    m_pBuffer = buffer ? buffer : mgr->CreateBuffer(format, ringBytes, 0x100E0);
    if (!m_pBuffer)
        return 0;
    // Set before Start and LoadInitialData because Term returns at once without it, and a failure
    // in either has to be undone by Term.
    m_bSetUp = 1;
    if (!Start() || !LoadInitialData(now))
    {
        // Only a buffer made here is destroyed; the caller ends its own.
        Term(m_bOwnBuffer ? 1 : 0);
        return 0;
    }
    return 1;
}

// Ends the stream and detaches the buffer. Pass 0 when someone else owns the buffer, so that it
// outlives the stream. A second call does nothing, since m_bSetUp is cleared here.
void CDirectSoundMgrStream::Term(int destroyBuffer)
{
    if (!m_bSetUp)
        return;
    if (m_bPlaying)
        Stop();
    Finish();
    if (destroyBuffer && m_pBuffer && m_pMgr)
        m_pMgr->DestroyBuffer(m_pBuffer);
    m_pBuffer = nullptr;
    m_bSetUp = 0;
}

int CDirectSoundMgrStream::Play()
{
    if (m_bPlaying)
        return 1;
    if (!m_pBuffer)
        return 0;
    // The device has to wrap round the ring endlessly; the end of the sound is found by counting
    // silence in FillBufferWithData, not by the device reaching the end.
    m_pBuffer->CDirectSoundBufferBase::SetLooping(1);
    // The class is named on purpose: CDirectSoundBufferStreamRez::Play calls this method, so a
    // call that reached it would come straight back here without end.
    if (!m_pBuffer->CDirectSoundBufferInst::Play())
        return 0;
    m_bPlaying = 1;
    return 1;
}

int CDirectSoundMgrStream::Stop()
{
    if (!m_bPlaying)
        return 1;
    // When the buffer refuses to stop, m_bPlaying stays set, so Update goes on feeding it and Stop
    // can be tried again.
    if (!m_pBuffer || !m_pBuffer->Stop())
        return 0;
    m_bPlaying = 0;
    return 1;
}

int CDirectSoundMgrStream::IsPlaying()
{
    return m_pBuffer ? m_pBuffer->IsPlaying() : 0;
}

// Fills the whole ring from its beginning and forgets earlier silence. It does not move the
// source's read position, so Start or SetNewRezItm has to set that first. The time is noted too,
// so the first refill comes more than 100 ms later.
int CDirectSoundMgrStream::LoadInitialData(unsigned long now)
{
    m_dwLastUpdate = Now(now);
    m_dwWritePos = 0;
    if (!m_pBuffer || !m_pBuffer->SetCurrentPosition(0))
        return 0;
    m_dwSilence = 0;
    return FillBufferWithData(0, m_dwRingSize);
}

// Writes the next source bytes at offset and pads what the source could not give with silence. A
// lock that passes the end of the ring comes back as two pieces: with a ring of 8000, offset 6000
// and 4000 bytes, n1 and n2 are 2000 each and the next write position is 2000.
int CDirectSoundMgrStream::FillBufferWithData(unsigned long offset, unsigned long bytes)
{
    if (!m_pBuffer)
        return 0;
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned long n1 = 0, n2 = 0;
    if (!m_pBuffer->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0))
        return 0;
    if (!p1)
        n1 = 0;
    if (!p2)
        n2 = 0;
    unsigned long r1 = 0, r2 = 0;
    // Once any silence has been written the source is not read again, so r1 and r2 stay 0 and both
    // pieces are silenced whole. Only LoadInitialData, by clearing m_dwSilence, lets data flow
    // again.
    if (m_dwSilence == 0 && !ReadData(p1, n1, r1, p2, n2, r2))
    {
        m_pBuffer->Unlock(p1, n1, p2, n2);
        return 0;
    }
    if (r1 > n1)
        r1 = n1;
    if (r2 > n2)
        r2 = n2;
    if (r1 < n1)
    {
        std::memset(static_cast<unsigned char*>(p1) + r1, m_bySilence, n1 - r1);
        m_dwSilence += n1 - r1;
    }
    if (r2 < n2)
    {
        std::memset(static_cast<unsigned char*>(p2) + r2, m_bySilence, n2 - r2);
        m_dwSilence += n2 - r2;
    }
    // A full ring of silence means the last real bytes have been overwritten, and so played. With
    // a ring of 8000, silent pieces of 1500, 3000 and 4000 add up to 8500 and the third one stops
    // playback. Stopping at the first short read would cut off the tail.
    if (m_dwSilence >= m_dwRingSize)
        Stop();
    // With a second piece the next write goes just after it, near the start of the ring; otherwise
    // after the first, and back to 0 when that reached the ring's end.
    m_dwWritePos = p2 ? n2 : offset + n1;
    if (m_dwWritePos >= m_dwRingSize)
        m_dwWritePos = 0;
    m_pBuffer->Unlock(p1, n1, p2, n2);
    return 1;
}

int CDirectSoundMgrStream::Update(unsigned long now)
{
    if (!m_bPlaying)
        return 1;
    now = Now(now);
    // The difference is taken in 32 bits so that it survives the timer wrapping: from 0xFFFFFFF0
    // to 0x60 is 112 ms, which is enough to go on.
    if (static_cast<uint32_t>(now - m_dwLastUpdate) <= 100)
        return 1;
    m_dwLastUpdate = now;
    unsigned long play = 0, write = 0;
    if (!m_pBuffer || !m_pBuffer->GetCurrentPosition(&play, &write))
        return 0;
    unsigned long freeBytes;
    // Free space runs from the write position forward to the play position. With a ring of 8000,
    // write 6000 and play 1000 give 3000; write 1000 and play 6000 give 5000. Equal positions
    // count as the whole ring.
    if (m_dwWritePos > play)
        freeBytes = m_dwRingSize - m_dwWritePos + play;
    else if (m_dwWritePos == play)
        freeBytes = m_dwRingSize;
    else
        freeBytes = play - m_dwWritePos;
    // m_dwRefill is only the threshold that avoids many tiny reads; once it is reached, all the
    // free space is filled.
    if (freeBytes >= m_dwRefill)
        return FillBufferWithData(m_dwWritePos, freeBytes);
    return 1;
}

// ---- CDirectSoundMgrStreamForRez

CDirectSoundMgrStreamForRez::CDirectSoundMgrStreamForRez()
    : m_pItem(nullptr), m_bLoop(0), m_dwReadPos(0), m_dwDataStart(0), m_dwDataSize(0),
      m_dwDataEnd(0)
{
}

int CDirectSoundMgrStreamForRez::Init(CDSndStreamItem* item, unsigned long dataStart,
                                      unsigned long dataBytes, CDirectSoundMgrStreamRez* mgr,
                                      WAVEFORMATEX* format, unsigned long ringBytes,
                                      unsigned long refillBytes, CDirectSoundBuffer* buffer,
                                      int loop)
{
    // These fields go in before the base Init, which runs Start and the first fill, and both read
    // them.
    m_pItem = item;
    m_bLoop = loop;
    m_dwDataStart = dataStart;
    m_dwDataSize = dataBytes;
    return CDirectSoundMgrStream::Init(mgr, format, ringBytes, refillBytes, buffer, 0xFFFFFFFFul);
}

// Rewinds the source to the first data byte. m_dwDataEnd is exclusive. The ring itself is
// untouched, so a LoadInitialData has to follow for the rewind to be heard.
int CDirectSoundMgrStreamForRez::Start()
{
    m_dwReadPos = m_dwDataStart;
    m_dwDataEnd = m_dwDataStart + m_dwDataSize;
    return 1;
}

int CDirectSoundMgrStreamForRez::ReadData(void* first, unsigned long firstBytes,
                                          unsigned long& firstRead, void* second,
                                          unsigned long secondBytes, unsigned long& secondRead)
{
    firstRead = secondRead = 0;
    // The two pieces follow one another in the sound, and m_dwReadPos moves on with each read, so
    // the first must be read first. A shortage is reported through the counts, not the return
    // value.
    ReadChunk(first, firstBytes, firstRead);
    ReadChunk(second, secondBytes, secondRead);
    return 1;
}

void CDirectSoundMgrStreamForRez::ReadChunk(void* buffer, unsigned long bytes, unsigned long& read)
{
    read = 0;
    if (!buffer || !bytes)
        return;
    unsigned char* to = static_cast<unsigned char*>(buffer);
    unsigned long n = ReadRez(to, bytes);
    m_dwReadPos += n;
    // A looping source starts over as often as the piece needs: 1000 bytes of data asked for 2500
    // give 1000, 1000 and 500, leaving m_dwReadPos 500 past the start. Without looping the count
    // stays short and the caller pads with silence.
    while (n < bytes && m_bLoop)
    {
        m_dwReadPos = m_dwDataStart;
        unsigned long m = ReadRez(to + n, bytes - n);
        if (m == 0)
            break; // no data to loop over
        m_dwReadPos += m;
        n += m;
    }
    read = n;
}

// Reads at m_dwReadPos without moving it; ReadChunk does that. The request is cut at the end of
// the data so that chunks after it are not played as sound.
unsigned long CDirectSoundMgrStreamForRez::ReadRez(void* buffer, unsigned long bytes)
{
    if (!m_pItem || m_dwReadPos >= m_dwDataEnd)
        return 0;
    unsigned long avail = m_dwDataEnd - m_dwReadPos;
    unsigned long n = bytes < avail ? bytes : avail;
    unsigned long got = m_pItem->Read(buffer, n, m_dwReadPos);
    return got < n ? got : n;
}

int CDirectSoundMgrStreamForRez::SetNewRezItm(CDSndStreamItem* item, unsigned long dataStart,
                                              unsigned long dataBytes)
{
    if (!item)
        return 0;
    // Swaps the source under the same ring and refills it at once. Format, ring size and playing
    // state stay as they were.
    m_pItem = item;
    m_dwReadPos = m_dwDataStart = dataStart;
    m_dwDataSize = dataBytes;
    m_dwDataEnd = dataStart + dataBytes;
    return LoadInitialData(0xFFFFFFFFul);
}

// ---- CDirectSoundBufferStreamRez

CDirectSoundBufferStreamRez::CDirectSoundBufferStreamRez(macDirectSoundBuffer* dsb,
                                                         CDirectSoundMgrStreamRez* mgr,
                                                         int rewindWhenDone, int deleteWhenDone)
    : CDirectSoundBuffer(dsb, mgr), m_bRewindWhenDone(rewindWhenDone),
      m_bDeleteWhenDone(deleteWhenDone), m_bWasPlaying(0)
{
}

CDirectSoundBufferStreamRez::~CDirectSoundBufferStreamRez()
{
    // The stream's buffer is this very object, so it must be detached with 0; destroying it from
    // here would delete it twice.
    m_Stream.Term(0);
}

int CDirectSoundBufferStreamRez::Play()
{
    // Playing from here on: a stream that ends before the next update is
    // still seen to end (rewound or deleted).
    const int ok = m_Stream.Play();
    if (ok)
        m_bWasPlaying = 1;
    return ok;
}

int CDirectSoundBufferStreamRez::Play(int volume, int pan, unsigned int frequency, int loop)
{
    if (!Ready())
        return 0;
    // Each setting is tried even when an earlier one fails, and the loop flag is set before
    // playback begins. A failed frequency change counts as failure only on a buffer that can
    // change frequency.
    int okVolume = SetVolume(volume);
    int okPan = SetPan(pan);
    int okFreq = AdjustFrequency(static_cast<int>(frequency));
    m_Stream.SetLoop(loop);
    int okPlay = Play();
    return okVolume && okPan && okPlay && (okFreq || !CanChangeFrequency());
}

unsigned long CDirectSoundBufferStreamRez::GetDuration() const
{
    if (!m_dwAvgBytesPerSec)
        return 0;
    // The product needs 64 bits: 5000000 bytes times 1000 no longer fits in 32. At 176400 bytes a
    // second that gives 28344 ms.
    return static_cast<unsigned long>(static_cast<uint64_t>(m_Stream.GetDataSize()) * 1000 /
                                      m_dwAvgBytesPerSec);
}

int CDirectSoundBufferStreamRez::SetNewRezItm(CDSndStreamItem* item)
{
    WAVEFORMATEX wfx;
    unsigned long start = 0, bytes = 0;
    if (!CDirectSoundMgrStreamRez::GetWaveInformationFromRez(item, &wfx, start, bytes))
        return 0;
    return m_Stream.SetNewRezItm(item, start, bytes);
}

// ---- CDirectSoundMgrStreamRez

CDirectSoundMgrStreamRez::~CDirectSoundMgrStreamRez()
{
    if (m_bInitialized)
        Term();
}

void CDirectSoundMgrStreamRez::Term()
{
    if (!m_bInitialized)
        return;
    // DestroyBuffer unlinks what it is given, so the list shrinks to nothing. It does so only
    // while m_bInitialized is set, which is why this loop comes before the base Term.
    while (CDirectSoundBufferStreamRez* b = m_StreamList.GetFirst())
        DestroyBuffer(b);
    CDirectSoundMgr::Term();
}

void CDirectSoundMgrStreamRez::StopAll()
{
    if (!m_bInitialized)
        return;
    // Stopping through the stream clears its own playing flag too. m_bWasPlaying stays set, so the
    // next UpdateStreams treats such a sound as ended and rewinds or deletes it if asked to.
    for (CDirectSoundBufferStreamRez* b = m_StreamList.GetFirst(); b; b = b->Next())
        b->m_Stream.Stop();
    CDirectSoundMgr::StopAll();
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreateBufferStreamRez(WAVEFORMATEX* format,
                                                                             unsigned long bytes,
                                                                             unsigned long flags,
                                                                             int rewindWhenDone,
                                                                             int deleteWhenDone)
{
    macDirectSoundBuffer* dsb = CreateDeviceBuffer(format, bytes, flags);
    if (!dsb)
        return nullptr;
    CDirectSoundBufferStreamRez* buf =
        new CDirectSoundBufferStreamRez(dsb, this, rewindWhenDone, deleteWhenDone);
    m_StreamList.InsertFirst(buf);
    SetupNewBuffer(buf, format, bytes);
    return buf;
}

void CDirectSoundMgrStreamRez::DestroyBuffer(CDirectSoundBufferStreamRez* buffer)
{
    if (!m_bInitialized || !buffer)
        return;
    // The stream is stopped while its device buffer still exists; only then are the parts
    // released, the list entry removed and the object deleted.
    buffer->m_Stream.Term(0);
    ReleaseBufferParts(buffer);
    m_StreamList.Delete(buffer);
    delete buffer;
}

int CDirectSoundMgrStreamRez::UpdateStreams(unsigned long now)
{
    if (!m_bInitialized)
        return 0;
    now = Now(now);
    CDirectSoundBufferStreamRez* b = m_StreamList.GetFirst();
    while (b)
    {
        // Taken now because b may be deleted below.
        CDirectSoundBufferStreamRez* next = b->Next();
        b->m_Stream.Update(now);
        int playing = b->m_Stream.IsPlaying();
        // Only the change from playing to stopped counts as the end, so a sound that was created
        // but not yet played is neither rewound nor deleted.
        if (!playing && b->m_bWasPlaying)
        {
            if (b->m_bRewindWhenDone)
            {
                // Back to the start of the data, then the ring again.
                b->m_Stream.Start();
                // This only prepares the ring; it does not start the sound again.
                b->m_Stream.LoadInitialData(0xFFFFFFFFul);
            }
            if (b->m_bDeleteWhenDone)
            {
                DestroyBuffer(b);
                b = next;
                continue;
            }
        }
        b->m_bWasPlaying = playing;
        b = next;
    }
    return 1;
}

// Finds the format and the data range by walking the RIFF chunks with small reads, without loading
// the sound. The two chunks may come in either order, and the walk stops as soon as both are
// known.
int CDirectSoundMgrStreamRez::GetWaveInformationFromRez(CDSndStreamItem* item, WAVEFORMATEX* format,
                                                        unsigned long& dataStart,
                                                        unsigned long& dataBytes)
{
    if (!item || !format)
        return 0;
    unsigned char head[12];
    if (item->Read(head, 12, 0) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return 0;
    // The RIFF length leaves out its own 8 header bytes. It is added up in 64 bits so that a
    // length near 4 GB does not wrap, then cut to the item's real size.
    uint64_t end = 8 + static_cast<uint64_t>(plat::GetLe32(head + 4));
    uint64_t size = item->GetSize();
    if (size < end)
        end = size;
    bool haveFormat = false, haveData = false;
    uint64_t pos = 12;
    while (pos + 8 <= end)
    {
        unsigned char chunk[8];
        if (item->Read(chunk, 8, static_cast<unsigned long>(pos)) != 8)
            return 0;
        uint64_t bodySize = plat::GetLe32(chunk + 4);
        uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            unsigned char rec[18];
            // A 16-byte PCM record has no extra-size field; the zeroed buffer makes that field 0.
            std::memset(rec, 0, sizeof(rec));
            unsigned long n = static_cast<unsigned long>(bodySize < 18 ? bodySize : 18);
            if (item->Read(rec, n, static_cast<unsigned long>(body)) != n)
                return 0;
            std::memcpy(format, rec, sizeof(WAVEFORMATEX));
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            dataStart = static_cast<unsigned long>(body);
            uint64_t avail = end > body ? end - body : 0;
            dataBytes = static_cast<unsigned long>(bodySize < avail ? bodySize : avail);
            haveData = true;
        }
        if (haveFormat && haveData)
            return 1;
        // Chunks are padded to an even length: a 17-byte body at 20 puts the next chunk at 38.
        pos = body + bodySize + (bodySize & 1);
    }
    return 0;
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreateStreamingBufferFromRez(
    CDSndStreamItem* item, unsigned long ringBytes, unsigned long refillBytes, unsigned long flags,
    int rewindWhenDone, int deleteWhenDone)
{
    if (!m_bInitialized)
        return nullptr;
    WAVEFORMATEX wfx;
    unsigned long start = 0, bytes = 0;
    if (!GetWaveInformationFromRez(item, &wfx, start, bytes))
        return nullptr;
    CDirectSoundBufferStreamRez* buf =
        CreateBufferStreamRez(&wfx, ringBytes, flags, rewindWhenDone, deleteWhenDone);
    if (!buf)
        return nullptr;
    // Passing buf as the ring makes it a buffer the stream does not own, so a failing Init leaves
    // it alive for DestroyBuffer here.
    if (!buf->m_Stream.Init(item, start, bytes, this, &wfx, ringBytes, refillBytes, buf, 0))
    {
        DestroyBuffer(buf);
        return nullptr;
    }
    return buf;
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreatePlayDeleteStreamingBufferFromRez(
    CDSndStreamItem* item, unsigned long ringBytes, unsigned long refillBytes, unsigned long flags)
{
    CDirectSoundBufferStreamRez* buf =
        CreateStreamingBufferFromRez(item, ringBytes, refillBytes, flags, 0, 1);
    // The buffer deletes itself in UpdateStreams once it has played out, so the returned pointer
    // must not be used after the update that sees the end.
    if (!buf)
        return nullptr;
    if (!buf->Play())
    {
        DestroyBuffer(buf);
        return nullptr;
    }
    return buf;
}
