// Feeds arbitrary bytes to the WAVE parser and the sound creation on top of it.
#include <cstddef>
#include <cstdint>

#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "kel32/libs/DSndMgr/DSndMgrStream.h"
#include "platform/audio/PlatAudio.h"

namespace
{

class FuzzItem : public CDSndStreamItem
{
public:
    FuzzItem(const uint8_t* d, size_t n) : m_d(d), m_n(n) {}
    unsigned long GetSize() override { return static_cast<unsigned long>(m_n); }
    unsigned long Read(void* to, unsigned long bytes, unsigned long pos) override
    {
        if (pos >= m_n)
            return 0;
        size_t k = bytes < m_n - pos ? bytes : m_n - pos;
        __builtin_memcpy(to, m_d + pos, k);
        return static_cast<unsigned long>(k);
    }

private:
    const uint8_t* m_d;
    size_t m_n;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_opened = plat::audio::OpenCapture(nullptr, 0);
    (void)s_opened;
    static CDirectSoundMgrStreamRez s_mgr;
    if (!s_mgr.IsValid())
        s_mgr.Init(nullptr, DSSCL_PRIORITY, 0);

    WAVEFORMATEX f;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    if (CDirectSoundMgr::GetWaveData(data, static_cast<unsigned long>(size), &f, &samples,
                                     &bytes) &&
        bytes)
    {
        // What the parser hands out lies inside the input.
        if (samples < data || samples + bytes > data + size)
            __builtin_trap();
    }
    for (unsigned long conversion = 0; conversion < 2; ++conversion)
    {
        CDirectSoundBuffer* b = s_mgr.CreateBufferFromWaveData(
            data, static_cast<unsigned long>(size), 0x100EA, conversion);
        if (b)
        {
            b->PlayInst();
            s_mgr.DestroyBuffer(b);
        }
    }
    FuzzItem item(data, size);
    CDirectSoundBufferStreamRez* s = s_mgr.CreateStreamingBufferFromRez(&item, 4096, 1024, 0, 0, 0);
    if (s)
        s_mgr.DestroyBuffer(s);
    return 0;
}
