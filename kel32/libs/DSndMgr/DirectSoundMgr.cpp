/*
 * Owns the DirectSound device and what depends on it: the list of sound buffers, the running
 * effects, and a primary buffer made on first use. Init must succeed before the device can be
 * used, and Term takes the buffers down before the device. The program has to call UpdateEffects
 * regularly, or fades and slides stand still. Constructing a manager also fills the
 * percent-to-level table that the buffer classes read. Error codes are looked up in a table and
 * sent to a trace handler, a message handler or both, by flags that all managers share.
 */
#include "kel32/libs/DSndMgr/DSndMgr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MacUtils/Win32/Win32.h"

// Holds zeros until a manager is constructed, and 0 would mean full volume for every percent.
int VolumePercentToDBTable[101];

int CDirectSoundMgr::s_bTraceErrors = 0;
int CDirectSoundMgr::s_bMessageErrors = 0;
int CDirectSoundMgr::s_bBeepErrors = 0;
int CDirectSoundMgr::s_bAssertErrors = 0;

namespace
{

void DefaultTrace(const char* text)
{
    std::fputs(text, stderr);
}

int DefaultMessage(const char* text, const char* caption, int style)
{
    return MessageBox(nullptr, text, caption, static_cast<UINT>(style));
}

void (*s_pTraceOut)(const char*) = DefaultTrace;
int (*s_pMessageOut)(const char*, const char*, int) = DefaultMessage;

struct ErrorText
{
    long code;
    const char* name;
    const char* message;
};

const ErrorText s_aErrors[] = {
    {DS_OK, "DS_OK", "No error"},
    {DSERR_GENERIC, "DSERR_GENERIC", "No message"},
    {DSERR_UNSUPPORTED, "DSERR_UNSUPPORTED", "No message"},
    {DSERR_ALLOCATED, "DSERR_ALLOCATED", "No message"},
    {DSERR_CONTROLUNAVAIL, "DSERR_CONTROLUNAVAIL", "No message"},
    {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM", "No message"},
    {DSERR_INVALIDCALL, "DSERR_INVALIDCALL", "No message"},
    {DSERR_PRIOLEVELNEEDED, "DSERR_PRIOLEVELNEEDED", "No message"},
    {DSERR_BADFORMAT, "DSERR_BADFORMAT", "No message"},
    {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY", "No message"},
    {DSERR_NODRIVER, "DSERR_NODRIVER", "No message"},
    {DSERR_NOAGGREGATION, "DSERR_NOAGGREGATION", "No message"},
    {DSERR_BUFFERLOST, "DSERR_BUFFERLOST", "No message"},
    {DSERR_OTHERAPPHASPRIO, "DSERR_OTHERAPPHASPRIO", "No message"},
};

const ErrorText* FindError(long code)
{
    for (const ErrorText& e : s_aErrors)
        if (e.code == code)
            return &e;
    return nullptr;
}

// Makes the device buffer for desc into *dsb; on failure reports it, releases
// anything made and gives false.
bool NewDeviceBuffer(MACDIRECTSOUND* ds, _DSBUFFERDESC* desc, macDirectSoundBuffer** dsb)
{
    *dsb = nullptr;
    if (DSMGR_CHECK(ds->CreateSoundBuffer(desc, dsb, nullptr)))
        return true;
    if (*dsb)
        (*dsb)->Release();
    return false;
}

} // namespace

// ---- volume table

int VolumePercentToDB(int p)
{
    if (p >= 100)
        return 0;
    if (p <= 0)
        return -10000;
    // Works out to -1000 * log2(100 / p), so each halving costs 1000: 50 gives about -1000, 25
    // about -2000 and 1 about -6643. Zero is handled above because it would divide by zero here.
    return static_cast<int>(-100.0 * std::log(std::pow(1.0 / (p / 100.0), 10.0)) / std::log(2.0));
}

// Drops part hundreds before inverting: -1550 gives k = 15 and 100 * 2^-1.5, cut to 35, while
// -10000 gives 0. A positive level comes back as a negative percent.
int VolumeDBToPercent(int d)
{
    if (d == 0)
        return 100;
    int k = std::abs(d) / 100;
    int r = static_cast<int>(100.0 * std::pow(2.0, -k / 10.0));
    return d < 0 ? r : -r;
}

void InitVolumePercentToDB()
{
    for (int p = 0; p <= 100; ++p)
        VolumePercentToDBTable[p] = VolumePercentToDB(p);
}

// ---- manager

CDirectSoundMgr::CDirectSoundMgr()
    : m_pDS(nullptr), m_bInitialized(0), m_dwLastEffectTime(0), m_bEffectTimeSet(false),
      m_pRestoreAll(nullptr), m_pPrimary(nullptr), m_dwCoopLevel(0), m_dwPrimaryFlags(0),
      m_b8Bit(0), m_pDeviceName(nullptr), m_bDisableFrequency(false)
{
    InitVolumePercentToDB();
}

CDirectSoundMgr::~CDirectSoundMgr()
{
    if (m_bInitialized)
        CDirectSoundMgr::Term();
    // DSEnumProc can set the name without Init having run, so it is freed here too; Term leaves
    // null behind, which free ignores.
    std::free(m_pDeviceName);
}

int CDirectSoundMgr::Init(OpaqueWindowPtr* window, unsigned long level, unsigned long primaryFlags)
{
    // A second Init starts over: Term destroys the buffers made so far, so pointers to them held
    // elsewhere go stale.
    if (m_bInitialized)
        Term();
    m_pDS = new MACDIRECTSOUND();
    long hr = m_pDS->SetCooperativeLevel(window, level);
    if (hr != DS_OK)
    {
        DSMGR_REPORT(hr);
        m_pDS->Release();
        delete m_pDS;
        m_pDS = nullptr;
        return 0;
    }
    m_dwCoopLevel = level;
    m_dwPrimaryFlags = primaryFlags;
    m_dwLastEffectTime = 0;
    m_bEffectTimeSet = false;
    m_bInitialized = 1;
    return 1;
}

void CDirectSoundMgr::FadeOutAll()
{
    if (m_pDS)
        m_pDS->FadeOutAll();
}

// Order matters. DestroyBuffer does nothing once m_bInitialized is 0, so clearing the flag before
// the loop would leave it spinning on the same first buffer. The sound buffers and the primary are
// released while the device still exists.
void CDirectSoundMgr::Term()
{
    if (!m_bInitialized)
        return;
    FadeOutAll();
    while (CDirectSoundBuffer* b = m_BufList.GetFirst())
        DestroyBuffer(b);
    // DestroyBuffer has already removed the effects of the buffers it deleted, so End isn't called
    // on those.
    EndEffects();
    if (m_pPrimary)
    {
        m_pPrimary->Release();
        m_pPrimary = nullptr;
    }
    if (m_pDS)
    {
        m_pDS->Release();
        delete m_pDS;
        m_pDS = nullptr;
    }
    std::free(m_pDeviceName);
    m_pDeviceName = nullptr;
    m_bDisableFrequency = false;
    m_bInitialized = 0;
}

int CDirectSoundMgr::SetCooperativeLevel(OpaqueWindowPtr* window, unsigned long level)
{
    if (!m_bInitialized)
        return 0;
    if (!DSMGR_CHECK(m_pDS->SetCooperativeLevel(window, level)))
        return 0;
    m_dwCoopLevel = level;
    return 1;
}

int CDirectSoundMgr::Compact()
{
    if (!m_bInitialized)
        return 0;
    return DSMGR_CHECK(m_pDS->Compact());
}

// Takes PCM only and gives null on failure. The format is copied so that cbSize can be cleared
// without changing the caller's struct.
macDirectSoundBuffer* CDirectSoundMgr::CreateDeviceBuffer(const WAVEFORMATEX* format,
                                                          unsigned long bytes, unsigned long flags)
{
    if (!m_bInitialized || bytes == 0 || !format || format->wFormatTag != WAVE_FORMAT_PCM)
        return nullptr;
    WAVEFORMATEX wfx = *format;
    wfx.cbSize = 0;
    _DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 20;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &wfx;
    macDirectSoundBuffer* dsb = nullptr;
    return NewDeviceBuffer(m_pDS, &desc, &dsb) ? dsb : nullptr;
}

void CDirectSoundMgr::SetupNewBuffer(CDirectSoundBuffer* buf, const WAVEFORMATEX* format,
                                     unsigned long bytes)
{
    buf->m_dwOrigFrequency = buf->m_dwFrequency = format->nSamplesPerSec;
    buf->m_dwOrigAvgBytesPerSec = buf->m_dwAvgBytesPerSec = format->nAvgBytesPerSec;
    buf->m_dwBufferSize = bytes;
    buf->SetDuration();
}

// A null format makes CreateDeviceBuffer fail, so SetupNewBuffer can read it unchecked. The
// manager owns the result, and DestroyBuffer or Term deletes it.
CDirectSoundBuffer* CDirectSoundMgr::CreateBuffer(WAVEFORMATEX* format, unsigned long bytes,
                                                  unsigned long flags)
{
    macDirectSoundBuffer* dsb = CreateDeviceBuffer(format, bytes, flags);
    if (!dsb)
        return nullptr;
    CDirectSoundBuffer* buf = new CDirectSoundBuffer(dsb, this);
    m_BufList.InsertFirst(buf);
    SetupNewBuffer(buf, format, bytes);
    return buf;
}

// Effects go first, for duplicates and master alike, since UpdateEffects would otherwise call
// through pointers to deleted instances. The duplicates follow, and the master's device buffer is
// released last.
void CDirectSoundMgr::ReleaseBufferParts(CDirectSoundBuffer* buffer)
{
    for (CInstBufItem* it = buffer->GetInstList()->GetFirst(); it; it = it->Next())
        m_EffectList.RemoveAllContainingBuf(it->GetInst(), EFFECT_ALL);
    // DestroyInst may have taken the master off its own list, in which case the loop above misses
    // it.
    m_EffectList.RemoveAllContainingBuf(buffer, EFFECT_ALL);
    CInstBufItem* it = buffer->GetInstList()->GetFirst();
    while (it)
    {
        CInstBufItem* next = it->Next();
        if (it->GetInst() != buffer)
            buffer->DestroyInst(it->GetInst());
        it = next;
    }
    buffer->ReleaseDSB();
}

void CDirectSoundMgr::DestroyBuffer(CDirectSoundBuffer* buffer)
{
    if (!m_bInitialized || !buffer)
        return;
    ReleaseBufferParts(buffer);
    m_BufList.Delete(buffer);
    delete buffer;
}

void CDirectSoundMgr::StopAll()
{
    if (!m_bInitialized)
        return;
    for (CDirectSoundBuffer* b = m_BufList.GetFirst(); b; b = b->Next())
    {
        b->Stop();
        b->StopAllInst();
    }
}

// A time of 0xFFFFFFFF asks for the current clock. A time no later than the last one changes
// nothing, and the test survives wrapping: from 0xFFFFFFF0 to 0x10 the difference is 32, so the
// step runs. The result is 0 when there is no manager set up or no effect to run.
int CDirectSoundMgr::UpdateEffects(unsigned int now)
{
    if (!m_bInitialized || !m_EffectList.GetFirst())
        return 0;
    if (now == 0xFFFFFFFFu)
        now = timeGetTime();
    // The clock wraps: compare by difference.
    if (m_bEffectTimeSet && static_cast<int32_t>(now - m_dwLastEffectTime) <= 0)
        return 1;
    m_dwLastEffectTime = now;
    // Marks the stored time as real. Without this flag, the 0 set by Init would look later than a
    // clock value above 0x7FFFFFFF, and the first step would be refused.
    m_bEffectTimeSet = true;
    CBaseEffect* e = m_EffectList.GetFirst();
    while (e)
    {
        CBaseEffect* next = e->Next();
        if (!e->Update(now))
        {
            m_EffectList.Delete(e);
            delete e;
        }
        e = next;
    }
    return 1;
}

int CDirectSoundMgr::EndEffects()
{
    while (CBaseEffect* e = m_EffectList.GetFirst())
    {
        m_EffectList.Delete(e);
        e->End();
        delete e;
    }
    return 1;
}

// Enumeration callback whose context is the manager. Returning 1 asks for the next device and 0
// stops, so the first one with a module name is kept.
int CDirectSoundMgr::DSEnumProc(void* guid, const char* description, const char* module,
                                void* context)
{
    if (!module || !*module)
        return 1;
    CDirectSoundMgr* mgr = static_cast<CDirectSoundMgr*>(context);
    if (!mgr)
        return 1;
    size_t n = std::strlen(module) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (!copy)
        return 1;
    std::memcpy(copy, module, n);
    // The old name is freed only once the copy exists, so a failed malloc keeps it.
    std::free(mgr->m_pDeviceName);
    mgr->m_pDeviceName = copy;
    return 0;
}

// Last resort for a lost buffer; with no callback set the answer is 0, and Play and Lock give up
// without a retry.
int CDirectSoundMgr::OnRestoreAll()
{
    return m_pRestoreAll ? m_pRestoreAll() : 0;
}

// ---- primary buffer

int CDirectSoundMgr::SetupPrimaryDsb()
{
    // At DSSCL_NORMAL the primary buffer is out of reach, so the setters built on this method
    // return 0. Otherwise it is made once and kept until Term.
    if (!m_bInitialized || m_dwCoopLevel == DSSCL_NORMAL)
        return 0;
    if (m_pPrimary)
        return 1;
    _DSBUFFERDESC desc;
    // DirectSound wants a primary buffer described without size or format, so those fields stay 0.
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 20;
    desc.dwFlags = m_dwPrimaryFlags | DSBCAPS_PRIMARYBUFFER;
    macDirectSoundBuffer* dsb = nullptr;
    if (!NewDeviceBuffer(m_pDS, &desc, &dsb))
        return 0;
    m_pPrimary = dsb;
    return 1;
}

int CDirectSoundMgr::SetPrimaryBufferFormat(WAVEFORMATEX* format)
{
    if (!SetupPrimaryDsb())
        return 0;
    return DSMGR_CHECK(m_pPrimary->SetFormat(format));
}

int CDirectSoundMgr::SetPrimaryBufferVolumeDB(int db)
{
    if (!SetupPrimaryDsb())
        return 0;
    return DSMGR_CHECK(m_pPrimary->SetVolume(db));
}

int CDirectSoundMgr::SetPrimaryBufferVolume(int percent)
{
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    return SetPrimaryBufferVolumeDB(VolumePercentToDBTable[percent]);
}

// Unlike the setters, reading doesn't create the primary buffer; without one the answer is 0, the
// same number as full volume.
int CDirectSoundMgr::GetPrimaryBufferVolumeDB()
{
    if (!m_bInitialized || !m_pPrimary)
        return 0;
    long v = 0;
    if (!DSMGR_CHECK(m_pPrimary->GetVolume(&v)))
        return 0;
    return static_cast<int>(v);
}

int CDirectSoundMgr::GetPrimaryBufferVolume()
{
    if (!m_bInitialized || !m_pPrimary)
        return 0;
    return VolumeDBToPercent(GetPrimaryBufferVolumeDB());
}

int CDirectSoundMgr::LoopPrimaryBuffer()
{
    if (!SetupPrimaryDsb())
        return 0;
    return DSMGR_CHECK(m_pPrimary->Play(0, 0, DSBPLAY_LOOPING));
}

macDirectSoundBuffer* CDirectSoundMgr::GetPrimaryBuffer()
{
    return SetupPrimaryDsb() ? m_pPrimary : nullptr;
}

// ---- error reports

void CDirectSoundMgr::SetErrorReporting(int trace, int message, int beep, int assertErrors)
{
    s_bTraceErrors = trace;
    s_bMessageErrors = message;
    s_bBeepErrors = beep;
    s_bAssertErrors = assertErrors;
}

void CDirectSoundMgr::SetErrorOutput(void (*trace)(const char*),
                                     int (*message)(const char*, const char*, int))
{
    s_pTraceOut = trace ? trace : DefaultTrace;
    s_pMessageOut = message ? message : DefaultMessage;
}

const char* CDirectSoundMgr::GetErrorName(long code)
{
    const ErrorText* e = FindError(code);
    return e ? e->name : "Unknown Error Code";
}

const char* CDirectSoundMgr::GetErrorMessage(long code)
{
    const ErrorText* e = FindError(code);
    return e ? e->message : "Unknown Error Message";
}

void CDirectSoundMgr::TraceText(const char* text)
{
    s_pTraceOut(text);
}

// The result is the message handler's answer, or 0 when no message is shown. The beep comes first,
// so it sounds even with the other flags off.
int CDirectSoundMgr::ReportError(const char* file, int line, long code)
{
    if (s_bBeepErrors)
        std::fputc('\a', stderr);
    if (!s_bTraceErrors && !s_bMessageErrors && !s_bAssertErrors)
        return 0;
    const char* name = GetErrorName(code);
    const char* message = GetErrorMessage(code);
    // Keeps the low 16 bits, so a code ending in 0x0096 prints as 150.
    int number = static_cast<int>(static_cast<unsigned long>(code) & 0xFFFF);
    bool withPlace = file && line > 0;
    char text[512];
    if (s_bTraceErrors)
    {
        if (withPlace)
            std::snprintf(text, sizeof(text), "%s, line %i: %s (%i) - %s\n", file, line, name,
                          number, message);
        else
            std::snprintf(text, sizeof(text), "%s (%i) - %s\n", name, number, message);
        s_pTraceOut(text);
    }
    if (s_bMessageErrors)
    {
        if (withPlace)
            std::snprintf(text, sizeof(text), "%s, line %i\n\n%s (%i)\n\n%s", file, line, name,
                          number, message);
        else
            std::snprintf(text, sizeof(text), "%s (%i)\n\n%s", name, number, message);
        return s_pMessageOut(text, "DirectSoundMgr", 48);
    }
    return 0;
}
