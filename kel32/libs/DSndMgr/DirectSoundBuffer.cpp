/*
 * Plays sounds through DirectSound buffers, with volume, pan and rate given in percent. One object
 * wraps one device buffer; a master buffer also keeps a list of duplicates of itself, so a sound
 * can overlap itself. PlayInst takes an idle entry from GetFreeInst, which has CreateInst
 * duplicate the master when none is idle. CopyData and ReadData fill the samples between Lock and
 * Unlock. When Play or Lock reports a lost buffer, the parent's OnRestore runs the restore
 * callbacks, and the call is tried once more if they succeed. Fades and slides go to the manager's
 * effect list.
 */
#include "kel32/libs/DSndMgr/DSndMgr.h"

#include <cstring>

#include "MacUtils/Win32/Win32.h"

namespace
{

int ClampPercent(int v, int low, int high)
{
    return v < low ? low : (v > high ? high : v);
}

} // namespace

// ---- CDirectSoundBufferBase

CDirectSoundBufferBase::CDirectSoundBufferBase(macDirectSoundBuffer* dsb, CDirectSoundMgr* mgr)
    : m_pDSB(dsb), m_pMgr(mgr), m_dwFlags(0), m_dwOrigFrequency(0), m_nPan(0), m_nVolume(0),
      m_dwFrequency(0), m_dwDuration(0), m_dwBufferSize(0), m_pRestoreFunc(nullptr),
      m_pUser(nullptr), m_dwOrigAvgBytesPerSec(0), m_dwAvgBytesPerSec(0), m_dwCaps(0)
{
    if (!m_pDSB)
        return;
    _DSBCAPS caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwSize = sizeof(caps);
    // If the caps can't be read, m_dwCaps stays 0, so the volume, pan and frequency setters all
    // return 0 for this buffer.
    if (DSMGR_CHECK(m_pDSB->GetCaps(&caps)))
        m_dwCaps = caps.dwFlags;
    long v = 0;
    if ((m_dwCaps & DSBCAPS_CTRLPAN) && DSMGR_CHECK(m_pDSB->GetPan(&v)))
        m_nPan = static_cast<int>(v);
    v = 0;
    if ((m_dwCaps & DSBCAPS_CTRLVOLUME) && DSMGR_CHECK(m_pDSB->GetVolume(&v)))
        m_nVolume = static_cast<int>(v);
}

CDirectSoundBufferBase::~CDirectSoundBufferBase()
{
    ReleaseDSB();
}

// Clears the pointer, so the second call made by the base destructor after ~CDirectSoundBuffer
// releases nothing twice.
void CDirectSoundBufferBase::ReleaseDSB()
{
    if (m_pDSB)
    {
        m_pDSB->Release();
        m_pDSB = nullptr;
    }
}

// Turns false after the manager's Term or after ReleaseDSB. It asks the manager itself, so the
// manager object must outlive its buffers.
bool CDirectSoundBufferBase::Ready() const
{
    return m_pMgr && m_pMgr->IsInitialized() && m_pDSB;
}

bool CDirectSoundBufferBase::CanChangeFrequency() const
{
    return (m_dwCaps & DSBCAPS_CTRLFREQUENCY) && !m_pMgr->GetDisableControlFrequency();
}

int CDirectSoundBufferBase::Stop()
{
    if (!Ready())
        return 0;
    if (!DSMGR_CHECK(m_pDSB->Stop()))
        return 0;
    DSMGR_CHECK(m_pDSB->SetCurrentPosition(0));
    return 1;
}

int CDirectSoundBufferBase::IsPlaying()
{
    if (!Ready())
        return 0;
    unsigned long status = 0;
    if (!DSMGR_CHECK(m_pDSB->GetStatus(&status)))
        return 0;
    return (status & DSBSTATUS_PLAYING) != 0;
}

int CDirectSoundBufferBase::IsBufferLost()
{
    if (!Ready())
        return 0;
    unsigned long status = 0;
    if (!DSMGR_CHECK(m_pDSB->GetStatus(&status)))
        return 0;
    return (status & DSBSTATUS_BUFFERLOST) != 0;
}

int CDirectSoundBufferBase::IsBufferInHardware()
{
    if (!Ready())
        return 0;
    _DSBCAPS caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwSize = sizeof(caps);
    if (!DSMGR_CHECK(m_pDSB->GetCaps(&caps)))
        return 0;
    return (caps.dwFlags & DSBCAPS_LOCHARDWARE) != 0;
}

// Play passes bit 0 to the device, so a change made while the sound runs takes effect at the next
// Play.
void CDirectSoundBufferBase::SetLooping(int loop)
{
    if (loop)
        m_dwFlags |= 1;
    else
        m_dwFlags &= ~1ul;
}

// Levels go through the logarithmic table: 50 percent becomes about -1000, in hundredths of a
// decibel, and 0 percent becomes -10000.
int CDirectSoundBufferBase::SetVolume(int percent)
{
    return SetVolumeDB(VolumePercentToDBTable[ClampPercent(percent, 0, 100)]);
}

int CDirectSoundBufferBase::SetVolumeDB(int db)
{
    if (!Ready() || !(m_dwCaps & DSBCAPS_CTRLVOLUME))
        return 0;
    return DSMGR_CHECK(m_pDSB->SetVolume(db));
}

int CDirectSoundBufferBase::GetVolumeDB()
{
    if (!Ready())
        return 0;
    long v = 0;
    if (!DSMGR_CHECK(m_pDSB->GetVolume(&v)))
        return 0;
    return static_cast<int>(v);
}

int CDirectSoundBufferBase::GetVolume()
{
    if (!Ready())
        return 0;
    return VolumeDBToPercent(GetVolumeDB());
}

// Quiets one side by the table's level for what is left of 100. At 50 it sends about +1000, which
// lowers the left; at -50 about -1000, which lowers the right; at 0 it sends 0.
int CDirectSoundBufferBase::SetPan(int percent)
{
    percent = ClampPercent(percent, -100, 100);
    if (percent >= 0)
        return SetPanDB(-VolumePercentToDBTable[100 - percent]);
    return SetPanDB(VolumePercentToDBTable[100 + percent]);
}

int CDirectSoundBufferBase::SetPanDB(int db)
{
    if (!Ready() || !(m_dwCaps & DSBCAPS_CTRLPAN))
        return 0;
    return DSMGR_CHECK(m_pDSB->SetPan(db));
}

int CDirectSoundBufferBase::GetPanDB()
{
    if (!Ready())
        return 0;
    long v = 0;
    if (!DSMGR_CHECK(m_pDSB->GetPan(&v)))
        return 0;
    return static_cast<int>(v);
}

// Undoes SetPan by sign: +1000 gives 100 - 50 = 50, and -1000 gives 50 - 100 = -50.
int CDirectSoundBufferBase::GetPan()
{
    if (!Ready())
        return 0;
    int d = GetPanDB();
    if (d == 0)
        return 0;
    if (d > 0)
        return 100 - VolumeDBToPercent(-d);
    return VolumeDBToPercent(d) - 100;
}

int CDirectSoundBufferBase::SetFrequency(unsigned int hz)
{
    if (!Ready() || !CanChangeFrequency())
        return 0;
    if (!DSMGR_CHECK(m_pDSB->SetFrequency(hz)))
        return 0;
    m_dwFrequency = hz;
    return 1;
}

// The percentage is a change from the original rate, not the current one, so repeated calls don't
// add up: 22050 Hz with 50 gives 33075, and with 0 goes back to 22050.
int CDirectSoundBufferBase::AdjustFrequency(int percent)
{
    if (!Ready() || !CanChangeFrequency())
        return 0;
    int32_t orig = static_cast<int32_t>(m_dwOrigFrequency);
    uint32_t f = static_cast<uint32_t>(
        orig + static_cast<int32_t>(static_cast<int64_t>(orig) * percent / 100));
    // Keeps the rate within 101 to 99999 Hz; 88200 raised by 50 percent would be 132300 and is cut
    // to 99999.
    if (f > 99999)
        f = 99999;
    else if (f <= 100)
        f = 101;
    int r = SetFrequency(f);
    if (r)
    {
        int32_t avg = static_cast<int32_t>(m_dwOrigAvgBytesPerSec);
        m_dwAvgBytesPerSec = static_cast<uint32_t>(
            avg + static_cast<int32_t>(static_cast<int64_t>(avg) * percent / 100));
        SetDuration();
    }
    return r;
}

// Gives milliseconds: 88200 bytes at 44100 bytes per second last 2000. The 64-bit product keeps
// buffers over about 4 MB from overflowing. Call it again after changing the size or the byte
// rate.
void CDirectSoundBufferBase::SetDuration()
{
    // A format without a byte rate has no duration.
    m_dwDuration = m_dwAvgBytesPerSec
                       ? static_cast<unsigned long>(static_cast<uint64_t>(m_dwBufferSize) * 1000 /
                                                    m_dwAvgBytesPerSec)
                       : 0;
}

// Drops a volume effect already running on this buffer, so two fades don't fight over the level; a
// pan slide carries on. The new effect starts from the current level and belongs to the effect
// list.
int CDirectSoundBufferBase::FadeVolume(int percent, unsigned int ms, int stopWhenDone)
{
    if (!Ready())
        return 0;
    m_pMgr->GetEffectList()->RemoveAllContainingBuf(this, EFFECT_VOLUME);
    // Zero length is handled here because CLevelEffect::Update divides by the duration.
    if (ms == 0)
    {
        SetVolume(percent);
        return 1;
    }
    int start = GetVolume();
    m_pMgr->GetEffectList()->InsertFirst(
        new CDirectSoundMgr::CVolumeEffect(percent, start, ms, this, stopWhenDone, timeGetTime()));
    return 1;
}

int CDirectSoundBufferBase::SlidePan(int fromPercent, int toPercent, unsigned int ms,
                                     int stopWhenDone)
{
    if (!Ready())
        return 0;
    m_pMgr->GetEffectList()->RemoveAllContainingBuf(this, EFFECT_PAN);
    SetPan(fromPercent);
    if (ms == 0)
    {
        SetPan(toPercent);
        return 1;
    }
    int start = GetPan();
    m_pMgr->GetEffectList()->InsertFirst(
        new CDirectSoundMgr::CPanEffect(toPercent, start, ms, this, stopWhenDone, timeGetTime()));
    return 1;
}

int CDirectSoundBufferBase::Unlock(void* first, unsigned long firstLen, void* second,
                                   unsigned long secondLen)
{
    if (!Ready())
        return 0;
    return DSMGR_CHECK(m_pDSB->Unlock(first, firstLen, second, secondLen));
}

int CDirectSoundBufferBase::GetCurrentPosition(unsigned long* play, unsigned long* write)
{
    if (!Ready())
        return 0;
    return DSMGR_CHECK(m_pDSB->GetCurrentPosition(play, write));
}

int CDirectSoundBufferBase::SetCurrentPosition(unsigned long position)
{
    if (!Ready())
        return 0;
    return DSMGR_CHECK(m_pDSB->SetCurrentPosition(position));
}

int CDirectSoundBufferBase::GetFormat(WAVEFORMATEX* format, unsigned long size,
                                      unsigned long* written)
{
    if (!Ready())
        return 0;
    return DSMGR_CHECK(m_pDSB->GetFormat(format, size, written));
}

int CDirectSoundBufferBase::Restore()
{
    if (!Ready())
        return 0;
    return DSMGR_CHECK(m_pDSB->Restore());
}

// Tries this buffer's own callback first, then the manager's. A nonzero result makes Play and Lock
// try again, so a callback should return it only once the buffer is usable.
int CDirectSoundBufferBase::OnRestore()
{
    if (!m_pMgr || !m_pMgr->IsInitialized())
        return 0;
    if (m_pRestoreFunc && m_pRestoreFunc(this, m_pUser))
        return 1;
    return m_pMgr->OnRestoreAll();
}

// ---- CDirectSoundBufferInst

CDirectSoundBufferInst::CDirectSoundBufferInst(macDirectSoundBuffer* dsb, CDirectSoundMgr* mgr,
                                               CDirectSoundBuffer* parent)
    : CDirectSoundBufferBase(dsb, mgr), m_ItemInst(this), m_bFree(1),
      m_pParent(parent ? parent : nullptr)
{
}

int CDirectSoundBufferInst::Play()
{
    if (!Ready())
        return 0;
    long hr = m_pDSB->Play(0, 0, m_dwFlags & 1);
    if (hr == DSERR_BUFFERLOST && m_pParent && m_pParent->OnRestore())
        hr = m_pDSB->Play(0, 0, m_dwFlags & 1);
    return DSMGR_CHECK(hr);
}

// The frequency argument carries a signed percent change for AdjustFrequency despite its type; 0
// keeps the original rate. Each setting is tried even if an earlier one fails, so the result can
// be 0 while the sound plays. A refused rate change counts only if the buffer allows such changes.
int CDirectSoundBufferInst::Play(int volume, int pan, unsigned int frequency, int loop)
{
    if (!Ready())
        return 0;
    int okVolume = SetVolume(volume);
    int okPan = SetPan(pan);
    int okFreq = AdjustFrequency(static_cast<int>(frequency));
    SetLooping(loop);
    int okPlay = Play();
    return okVolume && okPan && okPlay && (okFreq || !CanChangeFrequency());
}

int CDirectSoundBufferInst::Lock(unsigned long offset, unsigned long bytes, void** first,
                                 unsigned long* firstLen, void** second, unsigned long* secondLen,
                                 unsigned long flags)
{
    if (!Ready())
        return 0;
    long hr = m_pDSB->Lock(offset, bytes, first, firstLen, second, secondLen, flags);
    if (hr == DSERR_BUFFERLOST && m_pParent && m_pParent->OnRestore())
        hr = m_pDSB->Lock(offset, bytes, first, firstLen, second, secondLen, flags);
    return DSMGR_CHECK(hr);
}

int CDirectSoundBufferInst::GetFree()
{
    return m_bFree && !IsPlaying();
}

// ---- CDirectSoundBuffer

CDirectSoundBuffer::CDirectSoundBuffer(macDirectSoundBuffer* dsb, CDirectSoundMgr* mgr)
    : CDirectSoundBufferInst(dsb, mgr, nullptr)
{
    // The master is its own parent and sits in its own list, so GetFreeInst can hand it out too,
    // and a lost master is restored like its duplicates.
    m_pParent = this;
    m_InstList.InsertFirst(&m_ItemInst);
}

CDirectSoundBuffer::~CDirectSoundBuffer()
{
    // Duplicates go before the device buffer whose bytes they share.
    CInstBufItem* it = m_InstList.GetFirst();
    while (it)
    {
        // Read first because the list item is a member of the instance and goes with it.
        CInstBufItem* next = it->Next();
        if (it->GetInst() != this)
        {
            m_InstList.Delete(it);
            delete it->GetInst();
        }
        it = next;
    }
    ReleaseDSB();
}

CDirectSoundBufferInst* CDirectSoundBuffer::GetFreeInst()
{
    if (!Ready())
        return nullptr;
    CDirectSoundBufferInst* inst = nullptr;
    for (CInstBufItem* it = m_InstList.GetFirst(); it; it = it->Next())
    {
        CDirectSoundBufferInst* cand = it->GetInst();
        if (cand->m_bFree && !cand->IsPlaying())
        {
            inst = cand;
            break;
        }
    }
    if (inst)
    {
        // A reused instance may carry settings from its last play, so it gets the master's
        // starting levels and original rate.
        inst->SetVolumeDB(m_nVolume);
        inst->SetPanDB(m_nPan);
        inst->SetFrequency(m_dwOrigFrequency);
    }
    else
    {
        inst = CreateInst(1);
        if (!inst)
            return nullptr;
    }
    // Moving the pick to the end makes the search reach the instances handed out longest ago
    // first.
    m_InstList.Delete(inst->GetItemInst());
    m_InstList.InsertLast(inst->GetItemInst());
    return inst;
}

int CDirectSoundBuffer::PlayInst()
{
    CDirectSoundBufferInst* inst = GetFreeInst();
    return inst ? inst->Play() : 0;
}

int CDirectSoundBuffer::PlayInst(int volume, int pan, unsigned int frequency, int loop)
{
    CDirectSoundBufferInst* inst = GetFreeInst();
    return inst ? inst->CDirectSoundBufferInst::Play(volume, pan, frequency, loop) : 0;
}

// The duplicate shares the master's sample memory. The new instance belongs to m_InstList, and
// DestroyInst is the way to remove one early. With 0 for free, GetFreeInst passes it over even
// when it is silent.
CDirectSoundBufferInst* CDirectSoundBuffer::CreateInst(int free)
{
    if (!Ready())
        return nullptr;
    macDirectSoundBuffer* dup = nullptr;
    long hr = m_pMgr->GetDirectSound()->DuplicateSoundBuffer(m_pDSB, &dup);
    if (hr != DS_OK)
    {
        DSMGR_REPORT(hr);
        if (dup)
            dup->Release();
        return nullptr;
    }
    CDirectSoundBufferInst* inst = new CDirectSoundBufferInst(dup, m_pMgr, this);
    inst->m_dwBufferSize = m_dwBufferSize;
    inst->m_pRestoreFunc = m_pRestoreFunc;
    inst->m_pUser = m_pUser;
    inst->m_dwOrigAvgBytesPerSec = m_dwOrigAvgBytesPerSec;
    inst->m_dwAvgBytesPerSec = m_dwAvgBytesPerSec;
    inst->m_dwOrigFrequency = inst->m_dwFrequency = m_dwOrigFrequency;
    inst->SetDuration();
    inst->m_bFree = free;
    m_InstList.InsertFirst(inst->GetItemInst());
    return inst;
}

// Effects hold a plain pointer to the instance, so they go before it is deleted. The master is
// only taken off the list here and stays alive.
void CDirectSoundBuffer::DestroyInst(CDirectSoundBufferInst* inst)
{
    if (!inst)
        return;
    m_InstList.Delete(inst->GetItemInst());
    if (inst != this)
    {
        if (m_pMgr)
            m_pMgr->GetEffectList()->RemoveAllContainingBuf(inst, EFFECT_ALL);
        inst->ReleaseDSB();
        delete inst;
    }
}

void CDirectSoundBuffer::StopAllInst()
{
    for (CInstBufItem* it = m_InstList.GetFirst(); it; it = it->Next())
        it->GetInst()->Stop();
}

// Copy lengths come from the lock, not from the bytes argument, so samples must hold n1 + n2
// bytes, or twice that when convert is set.
int CDirectSoundBuffer::CopyData(const unsigned char* samples, unsigned int bytes, int convert)
{
    if (!Ready() || !samples)
        return 0;
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned long n1 = 0, n2 = 0;
    if (!Lock(0, bytes, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))
        return 0;
    unsigned long step = convert ? 2 : 1;
    if (p1 && n1)
    {
        if (convert)
            CopyData16To8(p1, samples, n1);
        else
            std::memcpy(p1, samples, n1);
    }
    if (p2 && n2)
    {
        // Each byte written used two source bytes: after n1 = 300 the second part starts at source
        // byte 600.
        if (convert)
            CopyData16To8(p2, samples + n1 * step, n2);
        else
            std::memcpy(p2, samples + n1, n2);
    }
    return Unlock(p1, n1, p2, n2);
}

// The count is in output bytes. The source is little-endian signed 16-bit, put together byte by
// byte so host order doesn't matter, then shifted to unsigned: -32768 gives 0, 0 gives 128, 32767
// gives 255.
void CDirectSoundBuffer::CopyData16To8(void* to, const void* from, unsigned long count)
{
    unsigned char* d = static_cast<unsigned char*>(to);
    const unsigned char* s = static_cast<const unsigned char*>(from);
    for (unsigned long i = 0; i < count; ++i)
    {
        int v = static_cast<int16_t>(static_cast<uint16_t>(s[2 * i] | (s[2 * i + 1] << 8)));
        d[i] = static_cast<unsigned char>((v + 32768) >> 8);
    }
}

// An offset of 0xFFFFFFFF reads on from the file's current position. The lock starts at the write
// cursor, not at byte 0.
int CDirectSoundBuffer::ReadData(FILE* file, unsigned int bytes, unsigned int offset)
{
    if (!Ready() || !file)
        return 0;
    if (offset != 0xFFFFFFFFu && std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return 0;
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned long n1 = 0, n2 = 0;
    if (!Lock(0, bytes, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR))
        return 0;
    int ok = 1;
    if (p1 && n1 && std::fread(p1, 1, n1, file) != n1)
        ok = 0;
    if (ok && p2 && n2 && std::fread(p2, 1, n2, file) != n2)
        ok = 0;
    // Runs after a short read too, since a locked region must be given back.
    int unlocked = Unlock(p1, n1, p2, n2);
    return ok && unlocked;
}
