// The sound manager: the owner of every sound buffer, its play instances,
// the volume table and the timed volume fades and pan slides.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "MacUtils/DSound/MacDSound.h"
#include "kel32/libs/Shared/BaseList.h"

// The volume table: percent 0..100 to hundredths of a decibel.
extern int VolumePercentToDBTable[101];
int VolumePercentToDB(int percent);
int VolumeDBToPercent(int db);
void InitVolumePercentToDB();

enum enEffects
{
    EFFECT_VOLUME = 1,
    EFFECT_PAN = 2,
    EFFECT_ALL = 0xFFFF
};

// Conversion flag: 16-bit PCM to 8 bits.
#define DSMGR_CONVERT_8BIT 0x1

class CDirectSoundMgr;
class CDirectSoundBuffer;
class CDirectSoundBufferBase;

typedef int (*DSndRestoreFunc)(CDirectSoundBufferBase* buffer, void* user);

class CDirectSoundBufferBase : public CBaseListItem
{
public:
    CDirectSoundBufferBase(macDirectSoundBuffer* dsb, CDirectSoundMgr* mgr);
    virtual ~CDirectSoundBufferBase();

    int Stop();
    int IsPlaying();
    int IsBufferLost();
    int IsBufferInHardware();
    void SetLooping(int loop);
    int GetLooping() const { return (m_dwFlags & 1) != 0; }
    int SetVolume(int percent);
    int SetVolumeDB(int db);
    int GetVolumeDB();
    int GetVolume();
    int SetPan(int percent);
    int SetPanDB(int db);
    int GetPanDB();
    int GetPan();
    int SetFrequency(unsigned int hz);
    unsigned int GetFrequency() const { return m_dwFrequency; }
    unsigned int GetOrigFrequency() const { return m_dwOrigFrequency; }
    int AdjustFrequency(int percent);
    void SetDuration();
    unsigned long GetDuration() const { return m_dwDuration; }
    int FadeVolume(int percent, unsigned int ms, int stopWhenDone);
    int SlidePan(int fromPercent, int toPercent, unsigned int ms, int stopWhenDone);
    int Unlock(void* first, unsigned long firstLen, void* second, unsigned long secondLen);
    int GetCurrentPosition(unsigned long* play, unsigned long* write);
    int SetCurrentPosition(unsigned long position);
    int GetFormat(WAVEFORMATEX* format, unsigned long size, unsigned long* written);
    int Restore();
    int OnRestore();

    unsigned long GetBufferSize() const { return m_dwBufferSize; }
    void SetBufferSize(unsigned long n) { m_dwBufferSize = n; }
    DSndRestoreFunc GetRestoreFunction() const { return m_pRestoreFunc; }
    void SetRestoreFunction(DSndRestoreFunc f) { m_pRestoreFunc = f; }
    void* GetUserPtr() const { return m_pUser; }
    void SetUserPtr(void* p) { m_pUser = p; }
    unsigned long GetAvgBytesPerSec() const { return m_dwAvgBytesPerSec; }
    void SetAvgBytesPerSec(unsigned long n) { m_dwAvgBytesPerSec = n; }
    unsigned long GetOrigAvgBytesPerSec() const { return m_dwOrigAvgBytesPerSec; }
    void SetOrigAvgBytesPerSec(unsigned long n) { m_dwOrigAvgBytesPerSec = n; }

    macDirectSoundBuffer* GetDSB() const { return m_pDSB; }
    CDirectSoundMgr* GetMgr() const { return m_pMgr; }
    unsigned long GetCapsFlags() const { return m_dwCaps; }
    int GetStoredVolumeDB() const { return m_nVolume; }
    int GetStoredPanDB() const { return m_nPan; }

protected:
    friend class CDirectSoundMgr;
    friend class CDirectSoundBuffer;
    bool Ready() const;
    bool CanChangeFrequency() const;
    void ReleaseDSB();

    macDirectSoundBuffer* m_pDSB;
    CDirectSoundMgr* m_pMgr;
    unsigned long m_dwFlags;
    unsigned long m_dwOrigFrequency;
    int m_nPan;
    int m_nVolume;
    unsigned long m_dwFrequency;
    unsigned long m_dwDuration;
    unsigned long m_dwBufferSize;
    DSndRestoreFunc m_pRestoreFunc;
    void* m_pUser;
    unsigned long m_dwOrigAvgBytesPerSec;
    unsigned long m_dwAvgBytesPerSec;
    unsigned long m_dwCaps;
};

class CDirectSoundBufferInst;

// Links a play instance into its sound's instance list.
class CInstBufItem : public CBaseListItem
{
public:
    explicit CInstBufItem(CDirectSoundBufferInst* inst) : m_pInst(inst) {}
    CInstBufItem* Next() const { return static_cast<CInstBufItem*>(CBaseListItem::Next()); }
    CDirectSoundBufferInst* GetInst() const { return m_pInst; }

private:
    CDirectSoundBufferInst* m_pInst;
};

class CInstBufList : public CBaseList
{
public:
    void Insert(CInstBufItem* item) { CBaseList::InsertFirst(item); }
    void InsertLast(CInstBufItem* item) { CBaseList::InsertLast(item); }
    void Delete(CInstBufItem* item) { CBaseList::Delete(item); }
    CInstBufItem* GetFirst() const { return static_cast<CInstBufItem*>(CBaseList::GetFirst()); }
};

class CDirectSoundBufferInst : public CDirectSoundBufferBase
{
public:
    CDirectSoundBufferInst(macDirectSoundBuffer* dsb, CDirectSoundMgr* mgr,
                           CDirectSoundBuffer* parent);

    virtual int Play();
    virtual int Play(int volume, int pan, unsigned int frequency, int loop);
    int Lock(unsigned long offset, unsigned long bytes, void** first, unsigned long* firstLen,
             void** second, unsigned long* secondLen, unsigned long flags);
    void SetFree(int free) { m_bFree = free; }
    int GetFree();
    CInstBufItem* GetItemInst() { return &m_ItemInst; }
    CDirectSoundBuffer* GetParent() const { return m_pParent; }

protected:
    friend class CDirectSoundBuffer;
    CInstBufItem m_ItemInst;
    int m_bFree;
    CDirectSoundBuffer* m_pParent;
};

class CDirectSoundBuffer : public CDirectSoundBufferInst
{
public:
    CDirectSoundBuffer(macDirectSoundBuffer* dsb, CDirectSoundMgr* mgr);
    ~CDirectSoundBuffer() override;

    CDirectSoundBufferInst* GetFreeInst();
    int PlayInst();
    int PlayInst(int volume, int pan, unsigned int frequency, int loop);
    CDirectSoundBufferInst* CreateInst(int free);
    void DestroyInst(CDirectSoundBufferInst* inst);
    void StopAllInst();
    CInstBufList* GetInstList() { return &m_InstList; }
    CDirectSoundBuffer* Next() const
    {
        return static_cast<CDirectSoundBuffer*>(CBaseListItem::Next());
    }

    // Fills the device buffer from offset 0: bytes bytes, read as twice as
    // many 16-bit samples when converting to 8 bits.
    int CopyData(const unsigned char* samples, unsigned int bytes, int convert);
    static void CopyData16To8(void* to, const void* from, unsigned long count);
    int ReadData(FILE* file, unsigned int bytes, unsigned int offset);

protected:
    CInstBufList m_InstList;
};

class CDirectSoundMgr
{
public:
    class CBufList : public CBaseList
    {
    public:
        CDirectSoundBuffer* GetFirst() const
        {
            return static_cast<CDirectSoundBuffer*>(CBaseList::GetFirst());
        }
    };

    class CBaseEffect : public CBaseListItem
    {
    public:
        CBaseEffect(enEffects type, CDirectSoundBufferBase* buf, int stopWhenDone)
            : m_nType(type), m_pBuf(buf), m_bStopWhenDone(stopWhenDone)
        {
        }
        virtual ~CBaseEffect() {}
        virtual int Update(unsigned int now) = 0;
        virtual void End() = 0;
        CBaseEffect* Next() const { return static_cast<CBaseEffect*>(CBaseListItem::Next()); }
        enEffects GetType() const { return m_nType; }
        CDirectSoundBufferBase* GetBuf() const { return m_pBuf; }
        int GetStopWhenDone() const { return m_bStopWhenDone; }

    protected:
        enEffects m_nType;
        CDirectSoundBufferBase* m_pBuf;
        int m_bStopWhenDone;
    };

    // A volume fade or a pan slide: linear in percent over a time.
    class CLevelEffect : public CBaseEffect
    {
    public:
        CLevelEffect(enEffects type, CDirectSoundBufferBase* buf, int target, int start,
                     unsigned int ms, int stopWhenDone, unsigned int startTime);
        int Update(unsigned int now) override;
        void End() override;

    protected:
        void Apply(int value);
        int m_nTarget;
        int m_nStart;
        unsigned int m_dwDuration;
        unsigned int m_dwStartTime;
    };

    class CVolumeEffect : public CLevelEffect
    {
    public:
        CVolumeEffect(int target, int start, unsigned int ms, CDirectSoundBufferBase* buf,
                      int stopWhenDone, unsigned int startTime)
            : CLevelEffect(EFFECT_VOLUME, buf, target, start, ms, stopWhenDone, startTime)
        {
        }
    };

    class CPanEffect : public CLevelEffect
    {
    public:
        CPanEffect(int target, int start, unsigned int ms, CDirectSoundBufferBase* buf,
                   int stopWhenDone, unsigned int startTime)
            : CLevelEffect(EFFECT_PAN, buf, target, start, ms, stopWhenDone, startTime)
        {
        }
    };

    class CEffectList : public CBaseList
    {
    public:
        CBaseEffect* GetFirst() const { return static_cast<CBaseEffect*>(CBaseList::GetFirst()); }
        // Deletes every effect of the type (EFFECT_ALL: any) on the buffer.
        void RemoveAllContainingBuf(CDirectSoundBufferBase* buf, enEffects type);
    };

    CDirectSoundMgr();
    virtual ~CDirectSoundMgr();

    int Init(OpaqueWindowPtr* window, unsigned long level, unsigned long primaryFlags);
    virtual void Term();
    // What sounds fades out over a few milliseconds and stops (Term does
    // this first), so an end cuts no wave.
    void FadeOutAll();
    int IsInitialized() const { return m_bInitialized; }
    int IsValid() const { return m_bInitialized; }
    int SetCooperativeLevel(OpaqueWindowPtr* window, unsigned long level);
    int Compact();
    MACDIRECTSOUND* GetDirectSound() const { return m_pDS; }

    CDirectSoundBuffer* CreateBuffer(WAVEFORMATEX* format, unsigned long bytes,
                                     unsigned long flags);
    void DestroyBuffer(CDirectSoundBuffer* buffer);
    virtual void StopAll();
    int UpdateEffects(unsigned int now);
    int EndEffects();
    int GetLatency() const { return 0; }
    const char* GetSoundDeviceName() const { return ""; }
    static int DSEnumProc(void* guid, const char* description, const char* module, void* context);
    void SetDisableControlFrequency(bool off) { m_bDisableFrequency = off; }
    bool GetDisableControlFrequency() const { return m_bDisableFrequency; }
    int OnRestoreAll();
    void SetRestoreAllFunction(int (*f)()) { m_pRestoreAll = f; }

    int SetupPrimaryDsb();
    int SetPrimaryBufferFormat(WAVEFORMATEX* format);
    int SetPrimaryBufferVolumeDB(int db);
    int SetPrimaryBufferVolume(int percent);
    int GetPrimaryBufferVolumeDB();
    int GetPrimaryBufferVolume();
    int LoopPrimaryBuffer();
    macDirectSoundBuffer* GetPrimaryBuffer();

    void Set8Bit(int on) { m_b8Bit = on; }
    int Get8Bit() const { return m_b8Bit; }

    // Sounds from WAVE data. The image's length bounds every read.
    static int GetWaveData(const unsigned char* image, unsigned long imageBytes,
                           WAVEFORMATEX* format, const unsigned char** samples,
                           unsigned long* bytes);
    // Why the format cannot be played, naming it; empty when it can: 8- and
    // 16-bit PCM as they are, 24- and 32-bit PCM and 32-bit float made 16-bit
    // (also under the extensible record). A sound of another format is
    // refused with this text on the trace output.
    static std::string WaveFormatProblem(const WAVEFORMATEX* format);
    CDirectSoundBuffer* CreateBufferFromWaveData(const unsigned char* image,
                                                 unsigned long imageBytes, unsigned long flags,
                                                 unsigned long conversion);
    CDirectSoundBuffer* CreateBufferFromWaveFile(const char* path, unsigned long flags,
                                                 unsigned long conversion);
    CDirectSoundBuffer* CreateBufferFromSplitWaveData(const WAVEFORMATEX* format,
                                                      const unsigned char* samples,
                                                      unsigned long bytes, unsigned long flags,
                                                      unsigned long conversion);
    int ConvertWaveData(WAVEFORMATEX* from, unsigned char* samples, unsigned long bytes,
                        WAVEFORMATEX* to, unsigned char** converted, unsigned long* convertedBytes);
    CDirectSoundBuffer* CreateBufferFromWinRes(const char* name, unsigned long flags,
                                               unsigned long conversion);
    int RestoreBufferFromWinRes(CDirectSoundBuffer* buffer, const char* name,
                                unsigned long conversion);
    int RestoreBuffer(CDirectSoundBuffer* buffer, const WAVEFORMATEX* format, unsigned long bytes);
    int RestoreBufferFromWaveData(CDirectSoundBuffer* buffer, const unsigned char* image,
                                  unsigned long imageBytes, unsigned long conversion);
    int RestoreBufferFromWaveFile(CDirectSoundBuffer* buffer, const char* path,
                                  unsigned long conversion);

    CBufList* GetBufList() { return &m_BufList; }
    CEffectList* GetEffectList() { return &m_EffectList; }

    static void SetErrorReporting(int trace, int message, int beep, int assertErrors);
    static int ReportError(const char* file, int line, long code);
    // Where reports go: the trace text, and the message box (text, caption,
    // style; returns the button). Null restores the defaults: the trace to
    // stderr, the message as a message box.
    static void SetErrorOutput(void (*trace)(const char* text),
                               int (*message)(const char* text, const char* caption, int style));
    static const char* GetErrorName(long code);
    // Writes the text to the trace output.
    static void TraceText(const char* text);
    static const char* GetErrorMessage(long code);

    static int s_bTraceErrors;
    static int s_bMessageErrors;
    static int s_bBeepErrors;
    static int s_bAssertErrors;

protected:
    // A device buffer for a sound of bytes bytes in the format; null on
    // failure (reported).
    macDirectSoundBuffer* CreateDeviceBuffer(const WAVEFORMATEX* format, unsigned long bytes,
                                             unsigned long flags);
    // Sets the frequencies, byte rates, size and duration of a new sound.
    void SetupNewBuffer(CDirectSoundBuffer* buf, const WAVEFORMATEX* format, unsigned long bytes);
    // Ends a sound's effects and duplicates and releases its device buffer.
    void ReleaseBufferParts(CDirectSoundBuffer* buf);
    // Makes the 8-bit decision and the converted format for a sound.
    bool PrepareFormat(const WAVEFORMATEX* in, unsigned long bytes, unsigned long conversion,
                       WAVEFORMATEX* out, unsigned long* outBytes, int* convert);

    CBufList m_BufList;
    CEffectList m_EffectList;
    MACDIRECTSOUND* m_pDS;
    int m_bInitialized;
    unsigned int m_dwLastEffectTime;
    bool m_bEffectTimeSet;
    int (*m_pRestoreAll)();
    macDirectSoundBuffer* m_pPrimary;
    unsigned long m_dwCoopLevel;
    unsigned long m_dwPrimaryFlags;
    int m_b8Bit;
    char* m_pDeviceName;
    bool m_bDisableFrequency;
};

#define DSMGR_REPORT(code) CDirectSoundMgr::ReportError(__FILE__, __LINE__, (code))

// 1 when a device call gave DS_OK; otherwise its code is reported at the
// caller's line and the result is 0.
inline int DSndMgr_CheckResult(const char* file, int line, long code)
{
    if (code == DS_OK)
        return 1;
    CDirectSoundMgr::ReportError(file, line, code);
    return 0;
}
#define DSMGR_CHECK(code) DSndMgr_CheckResult(__FILE__, __LINE__, (code))
