// The path a WAVE item takes in the game, for the fuzz target and the test
// that shows its seeds get that far: parsed, made into a sound and played;
// then streamed from the item through a small ring that is played, updated
// and refilled (to the end of the data with silence after it, and looping
// over the data), restarted, and played to its end by a play-and-delete
// stream. The capture device mixes whatever plays as its clock is moved on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "kel32/libs/DSndMgr/DSndMgrStream.h"
#include "platform/PlatTime.h"
#include "platform/audio/PlatAudio.h"

// An archive item over the input.
class CWaveFuzzItem : public CDSndStreamItem
{
public:
    CWaveFuzzItem(const uint8_t* d, size_t n) : m_d(d), m_n(n) {}
    unsigned long GetSize() override { return static_cast<unsigned long>(m_n); }
    unsigned long Read(void* to, unsigned long bytes, unsigned long pos) override
    {
        if (pos >= m_n)
            return 0;
        size_t k = bytes < m_n - pos ? bytes : m_n - pos;
        std::memcpy(to, m_d + pos, k);
        return static_cast<unsigned long>(k);
    }

private:
    const uint8_t* m_d;
    size_t m_n;
};

// How far one input got.
struct WaveFuzzResult
{
    bool parsed = false; // the WAVE parser took it
    bool played = false; // a sound made from it played
    int refills = 0;     // ring refills that read the item
    bool ended = false;  // the stream without looping ran past its data and stopped
    bool looped = false; // the looping stream read past the data's end without silence
    bool restarted = false;
};

inline CDirectSoundMgrStreamRez* WaveFuzzManager()
{
    static CDirectSoundMgrStreamRez* s_pMgr = []() -> CDirectSoundMgrStreamRez*
    {
        plat::SetManualClock(true, 1000);
        plat::audio::OpenCapture(nullptr, 0);
        static CDirectSoundMgrStreamRez mgr;
        return mgr.Init(nullptr, DSSCL_PRIORITY, 0) ? &mgr : nullptr;
    }();
    return s_pMgr;
}

// Plays for a while: the clock moves on (the device mixes), the manager
// updates its streams and the ring is refilled where the next data goes (the
// device reports no play position, so Update alone never refills).
inline int WaveFuzzPlay(CDirectSoundMgrStreamRez* mgr, CDirectSoundBufferStreamRez* b, int steps)
{
    const unsigned long kRefill = 128;
    int refills = 0;
    CDirectSoundMgrStream* s = b->GetStream();
    for (int i = 0; i < steps && s->IsPlaying(); ++i)
    {
        plat::AdvanceManualClock(15);
        mgr->UpdateStreams(plat::TickMs());
        unsigned long silence = s->GetSilenceCount();
        if (s->FillBufferWithData(s->GetWritePos(), kRefill) &&
            s->GetSilenceCount() < silence + kRefill)
            ++refills;
    }
    return refills;
}

inline WaveFuzzResult WaveFuzzRun(const uint8_t* data, size_t size)
{
    WaveFuzzResult r;
    CDirectSoundMgrStreamRez* mgr = WaveFuzzManager();
    if (!mgr)
        return r;

    WAVEFORMATEX f;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    r.parsed = CDirectSoundMgr::GetWaveData(data, static_cast<unsigned long>(size), &f, &samples,
                                            &bytes) != 0;
    // What the parser hands out lies inside the input.
    if (r.parsed && bytes && (samples < data || samples + bytes > data + size))
        __builtin_trap();
    for (unsigned long conversion = 0; conversion < 2; ++conversion)
    {
        CDirectSoundBuffer* b = mgr->CreateBufferFromWaveData(
            data, static_cast<unsigned long>(size), 0x100EA, conversion);
        if (b)
        {
            r.played |= b->PlayInst() != 0;
            plat::AdvanceManualClock(5);
            mgr->DestroyBuffer(b);
        }
    }

    const unsigned long kRing = 512;
    CWaveFuzzItem item(data, size);
    for (int loop = 0; loop < 2; ++loop)
    {
        CDirectSoundBufferStreamRez* s =
            mgr->CreateStreamingBufferFromRez(&item, kRing, 128, 0, loop == 0, 0);
        if (!s)
            continue;
        // Looping counts from the next load of the ring: start over with it on.
        s->SetLooping(loop);
        r.restarted |= loop && s->SetNewRezItm(&item) != 0;
        const unsigned long dataBytes = s->GetStream()->GetDataSize();
        if (s->Play())
        {
            int refills = WaveFuzzPlay(mgr, s, 8);
            r.refills += refills;
            const uint64_t streamed = kRing + 128ull * (unsigned)refills;
            if (loop)
                r.looped |=
                    dataBytes > 0 && streamed > dataBytes && s->GetStream()->GetSilenceCount() == 0;
            else
                r.ended |= s->GetStream()->GetSilenceCount() > 0 && !s->IsPlaying();
            // Rewinding when done: the manager starts it over after the stop.
            mgr->UpdateStreams(plat::TickMs());
        }
        s->SetNewRezItm(&item);
        mgr->DestroyBuffer(s);
    }
    if (CDirectSoundBufferStreamRez* d =
            mgr->CreatePlayDeleteStreamingBufferFromRez(&item, kRing, 128, 0))
    {
        WaveFuzzPlay(mgr, d, 8);
        // Ended by then or not, it is destroyed here or by its manager.
        if (d->IsPlaying())
            mgr->DestroyBuffer(d);
        else
            mgr->UpdateStreams(plat::TickMs());
    }
    plat::audio::CaptureClear();
    return r;
}
