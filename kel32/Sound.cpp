/*
 * Makes sound buffers on the engine's sound device from WAVE bytes, decoded samples, files,
 * archive items or a bare format, then plays, fades and stops them. A sound either gets its buffer
 * at once through an Init, or keeps its encoded bytes through InitWaiting until MakeBuffer decodes
 * them on first use. Whatever may need the buffer therefore goes through MakeBuffer, while plain
 * queries read the pointer as it stands. The on switch and master volume are shared by all sounds,
 * and Tell passes events to the engine's sound manager.
 */
#include "kel32/Sound.h"

#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/Plane.h"
#include "kel32/SoundMgr.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DSndMgr/DSndMgrStream.h"
#include "kel32/libs/rezmgr/RezDir.h"

#include <cstdlib>

int CSound::s_nMasterVolume = 100;
BOOL CSound::s_bSoundOn = TRUE;

namespace
{
// Static, software, volume, pan and frequency control, precise position.
const unsigned long kSoundCaps = 0x100EA;
} // namespace

DecodedSound::~DecodedSound()
{
    // Both pointers start null, so this also holds after a decode that failed before allocating.
    std::free(format);
    std::free(samples);
}

bool DecodedSound::Decode(CSoundDecoderBase* by, const unsigned char* data, unsigned long size)
{
    decoder = by;
    return by->Decode(data, size, &format, &samples, &bytes) != FALSE;
}

CSound::CSound(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_pBuffer(nullptr), m_dwLastStart(0), m_dwNoReplay(0),
      m_dwTypeFlags(0)
{
}

CSound::~CSound()
{
    CSound::Term();
}

void CSound::Term()
{
    // Dropping the waiting bytes and decoder here lets a new Init replace a sound that was never
    // decoded.
    m_WaitBytes.clear();
    m_WaitBytes.shrink_to_fit();
    m_pWaitDecoder = nullptr;
    if (m_pBuffer)
    {
        CDirectSoundMgr* dev = m_pKel ? m_pKel->GetDirectSoundMgr() : nullptr;
        if (dev)
            dev->DestroyBuffer(m_pBuffer);
        m_pBuffer = nullptr;
    }
    // The no-replay time and last start survive Term; only the type flags are reset.
    m_dwTypeFlags = 0;
}

BOOL CSound::Init(unsigned char* waveData, unsigned long size)
{
    CDirectSoundMgr* dev = m_pKel ? m_pKel->GetDirectSoundMgr() : nullptr;
    if (!dev || !waveData)
        return FALSE;
    // Bad arguments return before this, leaving the old sound usable; a buffer that fails to be
    // created leaves the sound empty.
    Term();
    m_pBuffer = dev->CreateBufferFromWaveData(waveData, size, kSoundCaps, 0);
    return m_pBuffer != nullptr;
}

BOOL CSound::Init(unsigned char* data, unsigned long size, CSoundDecoderBase* decoder)
{
    if (!decoder)
        return Init(data, size);
    CDirectSoundMgr* dev = m_pKel ? m_pKel->GetDirectSoundMgr() : nullptr;
    if (!dev || !data)
        return FALSE;
    // Decoding comes before the Term inside Init(pcm), so bytes that fail to decode leave the
    // current sound untouched.
    DecodedSound pcm;
    if (!pcm.Decode(decoder, data, size))
        return FALSE;
    return Init(pcm);
}

BOOL CSound::Init(DecodedSound& pcm)
{
    CDirectSoundMgr* dev = m_pKel ? m_pKel->GetDirectSoundMgr() : nullptr;
    if (!dev)
        return FALSE;
    Term();
    if (pcm.format && pcm.samples)
        m_pBuffer =
            dev->CreateBufferFromSplitWaveData(pcm.format, pcm.samples, pcm.bytes, kSoundCaps, 0);
    return m_pBuffer != nullptr;
}

BOOL CSound::Init(const char* path)
{
    CDirectSoundMgr* dev = m_pKel ? m_pKel->GetDirectSoundMgr() : nullptr;
    if (!dev || !path)
        return FALSE;
    Term();
    m_pBuffer = dev->CreateBufferFromWaveFile(path, kSoundCaps, 0);
    return m_pBuffer != nullptr;
}

BOOL CSound::Init(CRezItm* item)
{
    return Init(item, nullptr);
}

BOOL CSound::Init(CRezItm* item, CSoundDecoderBase* decoder)
{
    if (!item || !m_pKel || !m_pKel->GetDirectSoundMgr())
        return FALSE;
    unsigned char* data = (unsigned char*)item->Load();
    if (!data)
        return FALSE;
    BOOL ok = Init(data, item->GetSize(), decoder);
    // The item is unloaded whether or not Init succeeded, pairing the Load above.
    item->UnLoad();
    return ok;
}

BOOL CSound::Init(WAVEFORMATEX* format, unsigned long bytes, unsigned long caps)
{
    CDirectSoundMgr* dev = m_pKel ? m_pKel->GetDirectSoundMgr() : nullptr;
    if (!dev || !format)
        return FALSE;
    Term();
    m_pBuffer = dev->CreateBuffer(format, bytes, caps);
    return m_pBuffer != nullptr;
}

BOOL CSound::InitWaiting(const unsigned char* data, unsigned long size, CSoundDecoderBase* decoder)
{
    CDirectSoundMgr* dev = m_pKel ? m_pKel->GetDirectSoundMgr() : nullptr;
    if (!dev || !data || !decoder || !decoder->IsWhole(data, size))
        return FALSE;
    Term();
    // The bytes are copied, so the caller's block need not outlive this call.
    m_WaitBytes.assign(data, data + size);
    m_pWaitDecoder = decoder;
    m_dwWaitSettings = decoder->GetSettings();
    return TRUE;
}

CDirectSoundBuffer* CSound::MakeBuffer()
{
    if (m_pBuffer || !m_pWaitDecoder)
        return m_pBuffer;
    std::vector<unsigned char> bytes;
    // The waiting state is taken out before decoding, because Init(pcm) calls Term, which clears
    // it. It also means one attempt only: after a failed decode later calls return null at once.
    bytes.swap(m_WaitBytes);
    CSoundDecoderBase* decoder = m_pWaitDecoder;
    m_pWaitDecoder = nullptr;
    DecodedSound pcm;
    pcm.decoder = decoder;
    // The sound stays as it was set up (Init starts it afresh).
    const DWORD flags = m_dwTypeFlags;
    if (decoder->DecodeWith(m_dwWaitSettings, bytes.data(), (unsigned long)bytes.size(),
                            &pcm.format, &pcm.samples, &pcm.bytes))
        Init(pcm);
    m_dwTypeFlags = flags;
    return m_pBuffer;
}

void CSound::Tell(SoundEvent::Kind kind, int volume, int pan, int loop, int ms, int stopAtEnd)
{
    if (CSoundMgr* mgr = m_pKel ? m_pKel->GetSoundMgr() : nullptr)
        mgr->Tell(this, kind, volume, pan, loop, ms, stopAtEnd);
}

int CSound::Play(int volume, int pan, int frequency, int loop)
{
    // The unsigned difference stays right when the clock wraps. With a no-replay time of 200 and a
    // last start at 1000, a call at 1150 is dropped and one at 1200 plays; a time of 0 drops
    // nothing.
    if (!s_bSoundOn || !MakeBuffer() || (DWORD)(CKelObj::s_timeCur - m_dwLastStart) < m_dwNoReplay)
    {
        Tell(SoundEvent::Drop, volume, pan, loop, 0, 0);
        return 0;
    }
    m_dwLastStart = CKelObj::s_timeCur;
    int r = m_pBuffer->PlayInst(volume, pan, (unsigned int)frequency, loop);
    Tell(r ? SoundEvent::Start : SoundEvent::Drop, volume, pan, loop, 0, 0);
    return r;
}

// Unlike Play, this neither checks nor sets the no-replay time and tells the listener nothing.
int CSound::PlayDirectional(int x, int referenceX, int limit, int panDistance)
{
    if (!s_bSoundOn || !MakeBuffer())
        return 0;
    if (referenceX < 1)
    {
        // The reference is the main plane's x; without one nothing plays.
        CWorldMgr* world = m_pKel ? m_pKel->GetWorldMgr() : nullptr;
        if (!world || !world->GetMainPlane())
            return 0;
        referenceX = world->GetMainPlane()->GetPositionX();
    }
    int viewWidth = m_pKel ? m_pKel->GetViewWidth() : 0;
    if (limit < 1)
        limit = 4 * viewWidth;
    if (panDistance < 1)
        panDistance = viewWidth / 3;
    // A view narrower than 3 gives a default distance of 0, which would divide by zero below.
    if (panDistance < 1)
        return 0;
    // The wider type keeps the subtraction and the multiplication by 100 from overflowing.
    long long dx = (long long)x - referenceX;
    long long bound = limit < panDistance ? limit : panDistance;
    if (dx >= bound)
        dx = bound;
    else if (dx <= -bound)
        dx = -bound;
    // Pan stays within -100 to 100. With a view width of 640 and both defaults, panDistance is 213
    // and bound 213: dx 100 gives 46, dx 500 is cut to 213 and gives 100. A limit below
    // panDistance caps the pan lower.
    int pan = (int)(dx * 100 / panDistance);
    return m_pBuffer->PlayInst(s_nMasterVolume, pan, 0, 0);
}

int CSound::PlayBuf(int volume, int pan, int frequency, int loop)
{
    int r = s_bSoundOn && MakeBuffer() ? m_pBuffer->Play(volume, pan, (unsigned int)frequency, loop)
                                       : 0;
    // A buffer that was playing goes on at the new volume: a start too.
    bool plays = s_bSoundOn && m_pBuffer && m_pBuffer->IsPlaying();
    Tell(r || plays ? SoundEvent::Start : SoundEvent::Drop, volume, pan, loop, 0, 0);
    return r;
}

int CSound::StopBuf()
{
    if (!MakeBuffer())
        return 0;
    Tell(SoundEvent::Stop, 0, 0, 0, 0, 0);
    return m_pBuffer->Stop();
}

int CSound::IsBufPlaying()
{
    // A waiting sound has never played, so it answers 0 without being decoded.
    return m_pBuffer ? m_pBuffer->IsPlaying() : 0;
}

int CSound::SetBufVolume(int volume)
{
    if (!MakeBuffer())
        return 0;
    Tell(SoundEvent::Volume, volume, 0, 0, 0, 0);
    return m_pBuffer->SetVolume(volume);
}

int CSound::FadeBufVolume(int volume, int ms, int stopAtEnd)
{
    if (!s_bSoundOn || !MakeBuffer())
        return 0;
    Tell(SoundEvent::Fade, volume, 0, 0, ms, stopAtEnd);
    return m_pBuffer->FadeVolume(volume, (unsigned int)ms, stopAtEnd);
}

int CSound::Stop()
{
    if (!MakeBuffer())
        return 0;
    // Sent whenever there is a buffer, even if nothing was playing; the return value of 1 means no
    // more than that.
    Tell(SoundEvent::Stop, 0, 0, 0, 0, 0);
    m_pBuffer->StopAllInst();
    return 1;
}

BOOL CSound::IsAnyPlaying() const
{
    if (!m_pBuffer)
        return FALSE;
    for (CInstBufItem* it = m_pBuffer->GetInstList()->GetFirst(); it; it = it->Next())
        if (it->GetInst()->IsPlaying())
            return TRUE;
    return FALSE;
}

unsigned long CSound::GetBufferSize()
{
    // Asking for the size of a waiting sound decodes it.
    return MakeBuffer() ? m_pBuffer->GetBufferSize() : 0;
}
