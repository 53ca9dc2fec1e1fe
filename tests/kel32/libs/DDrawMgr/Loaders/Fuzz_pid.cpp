// PID header, runs and palette; then the whole loader into a surface.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "tests/kel32/libs/DDrawMgr/Loaders/FuzzSurface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DDLoadedImage img;
    if (!DDLoad_DecodePid(data, size, &img))
        return 0;
    // Worked out before the free below, while the image's fields are still valid; the 64-bit
    // product cannot overflow. A picture of 2048 x 512 just passes, one row more does not.
    bool small = (int64_t)img.nWidth * img.nHeight <= 1 << 20;
    DDLoadedImage_Free(&img);
    if (small)
        if (CDirectDrawMgr* mgr = FuzzManager())
        {
            // InitPid fills the surface from this writable copy, and LoadPid reads it again.
            std::vector<unsigned char> copy(data, data + size);
            COffscreenSurf s;
            if (s.InitPid(mgr, copy.data(), (unsigned long)size, 0, 0xFF00FF00))
                s.LoadPid(mgr, copy.data(), (unsigned long)size, 0xFFFFFFFF);
        }
    return 0;
}
