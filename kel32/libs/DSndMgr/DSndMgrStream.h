// Streaming: a long WAVE sound played from an archive item through a small
// ring buffer that is refilled while it plays.
#pragma once

#include "kel32/libs/DSndMgr/DSndMgr.h"

// What a stream reads: an archive item's bytes by position.
class CDSndStreamItem
{
public:
    // Virtual, so deleting an item through this base also runs the destructor of the concrete
    // reader.
    virtual ~CDSndStreamItem() {}
    virtual unsigned long GetSize() = 0;
    // Up to bytes bytes from the position; the count read.
    virtual unsigned long Read(void* to, unsigned long bytes, unsigned long position) = 0;
};

// Reads an archive item through the item's own GetSize() and
// Read(buffer, count, offset), e.g. CDSndItemReader<CRezItm>. It must live as
// long as the stream that reads it.
template <class TItem>
class CDSndItemReader : public CDSndStreamItem
{
public:
    // Keeps the bare pointer and takes no ownership: no destructor here deletes the item.
    explicit CDSndItemReader(TItem* item) : m_pItem(item) {}
    unsigned long GetSize() override
    {
        // A null item reports size 0 and, in Read, 0 bytes, so a reader without an item looks like
        // an empty one.
        return m_pItem ? static_cast<unsigned long>(m_pItem->GetSize()) : 0;
    }
    unsigned long Read(void* to, unsigned long bytes, unsigned long position) override
    {
        if (!m_pItem)
            return 0;
        // The count is narrowed to 32 bits while the position is passed on in full. Where unsigned
        // long has 64 bits, one read must therefore ask for less than 4 GiB: a count of
        // 0x100000000 would become 0.
        return static_cast<unsigned long>(
            m_pItem->Read(to, static_cast<uint32_t>(bytes), position));
    }
    TItem* GetItem() const { return m_pItem; }

private:
    TItem* m_pItem;
};

// The ring side of a stream, independent of where the sound comes from. It is abstract: a derived
// class supplies the bytes through ReadData and may hook Start and Finish, whose defaults do
// nothing.
class CDirectSoundMgrStream
{
public:
    CDirectSoundMgrStream();
    virtual ~CDirectSoundMgrStream();

    // Fills the two regions of a lock with sound data; reports how much.
    virtual int ReadData(void* first, unsigned long firstBytes, unsigned long& firstRead,
                         void* second, unsigned long secondBytes, unsigned long& secondRead) = 0;
    virtual int Start() { return 1; }
    virtual void Finish() {}

    // The ring size sets how long playback can go on between refills: 88200 bytes hold two seconds
    // of 22050 Hz 16-bit mono, which uses 44100 bytes a second.
    int Init(CDirectSoundMgr* mgr, WAVEFORMATEX* format, unsigned long ringBytes,
             unsigned long refillBytes, CDirectSoundBuffer* buffer, unsigned long now);
    void Term(int destroyBuffer);
    int Play();
    int Stop();
    int IsPlaying();
    int LoadInitialData(unsigned long now);
    // A DirectSound lock that runs past the end of the buffer comes back in two pieces, which is
    // why ReadData takes two regions. In a 65536-byte ring, 16384 bytes from offset 57344 are 8192
    // at the end and 8192 at the start.
    int FillBufferWithData(unsigned long offset, unsigned long bytes);
    int Update(unsigned long now);

    CDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }
    unsigned long GetWritePos() const { return m_dwWritePos; }
    unsigned long GetSilenceCount() const { return m_dwSilence; }
    int IsSetUp() const { return m_bSetUp; }

protected:
    CDirectSoundMgr* m_pMgr;
    CDirectSoundBuffer* m_pBuffer;
    unsigned long m_dwWritePos;
    unsigned long m_dwRingSize;
    unsigned long m_dwRefill;
    int m_bSetUp;
    int m_bPlaying;
    unsigned long m_dwSilence;
    // One byte is enough for both PCM widths: silence is 0x80 in unsigned 8-bit samples and 0 in
    // 16-bit ones.
    unsigned char m_bySilence;
    unsigned long m_dwLastUpdate;
    bool m_bOwnBuffer;
};

// Declared ahead because the stream's Init takes the manager, while the manager's types below need
// the stream complete.
class CDirectSoundMgrStreamRez;

class CDirectSoundMgrStreamForRez : public CDirectSoundMgrStream
{
public:
    CDirectSoundMgrStreamForRez();

    // Hides the base Init, which has other parameters and is not virtual; a call with the base's
    // arguments on this type must name the base class.
    int Init(CDSndStreamItem* item, unsigned long dataStart, unsigned long dataBytes,
             CDirectSoundMgrStreamRez* mgr, WAVEFORMATEX* format, unsigned long ringBytes,
             unsigned long refillBytes, CDirectSoundBuffer* buffer, int loop);
    int Start() override;
    void Finish() override {}
    int ReadData(void* first, unsigned long firstBytes, unsigned long& firstRead, void* second,
                 unsigned long secondBytes, unsigned long& secondRead) override;
    void ReadChunk(void* buffer, unsigned long bytes, unsigned long& read);
    unsigned long ReadRez(void* buffer, unsigned long bytes);
    int SetNewRezItm(CDSndStreamItem* item, unsigned long dataStart, unsigned long dataBytes);
    // Only stores the flag; the device buffer is not touched by this call.
    void SetLoop(int loop) { m_bLoop = loop; }
    unsigned long GetDataSize() const { return m_dwDataSize; }

protected:
    CDSndStreamItem* m_pItem;
    int m_bLoop;
    unsigned long m_dwReadPos;
    unsigned long m_dwDataStart;
    unsigned long m_dwDataSize;
    unsigned long m_dwDataEnd;
};

// A sound buffer that carries its own stream, so callers can play it like any other sound through
// the virtual Play calls.
class CDirectSoundBufferStreamRez : public CDirectSoundBuffer
{
public:
    CDirectSoundBufferStreamRez(macDirectSoundBuffer* dsb, CDirectSoundMgrStreamRez* mgr,
                                int rewindWhenDone, int deleteWhenDone);
    ~CDirectSoundBufferStreamRez() override;

    int Play() override;
    int Play(int volume, int pan, unsigned int frequency, int loop) override;
    // Hides the base SetLooping, which is not virtual, so a call through a base pointer does not
    // come here. This one sets the stream's flag and leaves m_dwFlags alone, the field GetLooping
    // reads.
    void SetLooping(int loop) { m_Stream.SetLoop(loop); }
    // Also hides a non-virtual base method: through a base pointer the caller gets the stored
    // m_dwDuration instead.
    unsigned long GetDuration() const;
    int SetNewRezItm(CDSndStreamItem* item);
    CDirectSoundBufferStreamRez* Next() const
    {
        // The cast is unchecked, so the next item in the list must be a stream buffer too.
        return static_cast<CDirectSoundBufferStreamRez*>(CBaseListItem::Next());
    }
    CDirectSoundMgrStreamForRez* GetStream() { return &m_Stream; }

protected:
    friend class CDirectSoundMgrStreamRez;
    int m_bRewindWhenDone;
    int m_bDeleteWhenDone;
    int m_bWasPlaying;
    // Held by value: pointers from GetStream end with the buffer, and the stream is already
    // destroyed when the CDirectSoundBuffer destructor runs.
    CDirectSoundMgrStreamForRez m_Stream;
};

class CDirectSoundMgrStreamRez : public CDirectSoundMgr
{
public:
    class CBufStreamRezList : public CBaseList
    {
    public:
        CDirectSoundBufferStreamRez* GetFirst() const
        {
            return static_cast<CDirectSoundBufferStreamRez*>(CBaseList::GetFirst());
        }
    };

    CDirectSoundMgrStreamRez() {}
    // Streams have to be dealt with by the end of this destructor: when the base one runs,
    // m_StreamList is gone and a virtual Term or StopAll resolves to the base version.
    ~CDirectSoundMgrStreamRez() override;

    int Init(OpaqueWindowPtr* window, unsigned long level, unsigned long primaryFlags)
    {
        return CDirectSoundMgr::Init(window, level, primaryFlags);
    }
    void Term() override;
    void StopAll() override;
    using CDirectSoundMgr::DestroyBuffer;
    CDirectSoundBufferStreamRez* CreateBufferStreamRez(WAVEFORMATEX* format, unsigned long bytes,
                                                       unsigned long flags, int rewindWhenDone,
                                                       int deleteWhenDone);
    // Chosen by the pointer's static type, as neither overload is virtual: a stream passed as
    // CDirectSoundBuffer* goes to the base version.
    void DestroyBuffer(CDirectSoundBufferStreamRez* buffer);
    int UpdateStreams(unsigned long now);
    // Static, so a WAVE item can be examined without a manager; the start and byte count it gives
    // back have the form that the stream's Init and SetNewRezItm take.
    static int GetWaveInformationFromRez(CDSndStreamItem* item, WAVEFORMATEX* format,
                                         unsigned long& dataStart, unsigned long& dataBytes);
    CDirectSoundBufferStreamRez*
    CreateStreamingBufferFromRez(CDSndStreamItem* item, unsigned long ringBytes,
                                 unsigned long refillBytes, unsigned long flags, int rewindWhenDone,
                                 int deleteWhenDone);
    CDirectSoundBufferStreamRez* CreatePlayDeleteStreamingBufferFromRez(CDSndStreamItem* item,
                                                                        unsigned long ringBytes,
                                                                        unsigned long refillBytes,
                                                                        unsigned long flags);
    CBufStreamRezList* GetStreamList() { return &m_StreamList; }

protected:
    CBufStreamRezList m_StreamList;
};
