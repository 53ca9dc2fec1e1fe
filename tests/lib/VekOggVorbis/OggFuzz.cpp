// Feeds arbitrary bytes to the Ogg Vorbis decoder with each option, and to
// the check of whole streams (which a stream it passes must then decode).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lib/VekOggVorbis/VekOggVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Keep allocations small while fuzzing.
    VekOggSetMaxOrigSize(1u << 20);
    const bool whole = VekOggIsWhole(data, static_cast<unsigned long>(size));
    const struct
    {
        unsigned long threshold, options;
    } runs[] = {{VEKOGG_NEVER_HALVE, 0},
                {VEKOGG_NEVER_HALVE, VEKOGG_OPT_8BIT},
                {8000, 0},
                {8000, VEKOGG_OPT_8BIT}};
    for (auto& r : runs)
    {
        WAVEFORMATEX* f = nullptr;
        unsigned char* s = nullptr;
        unsigned long n = 0;
        if (VekDecodeOggFromMemToMem(data, static_cast<unsigned long>(size), &f, &s, &n,
                                     r.threshold, r.options) == VEKOGG_OK)
        {
            // Every byte of the output is written.
            unsigned sum = 0;
            for (unsigned long i = 0; i < n; ++i)
                sum += s[i];
            if (sum == 0xFFFFFFFFu)
                std::abort();
            std::free(f);
            std::free(s);
        }
        else if (whole)
            std::abort();
    }
    return 0;
}
