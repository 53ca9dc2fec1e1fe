// BMP: the parser checks every offset against the length, so walking every
// row it hands out must stay inside the input; then the whole loader, into a
// surface and into an existing one.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "tests/kel32/libs/DDrawMgr/Loaders/FuzzSurface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DDLoadedImage img;
    if (!DDLoad_ParseBmp(data, size, &img))
        return 0;
    unsigned sum = 0;
    size_t row = (size_t)img.nWidth * (size_t)(img.nDepth / 8);
    for (int y = 0; y < img.nHeight; ++y)
        for (size_t x = 0; x < row; ++x)
            sum += img.pRows[(size_t)y * (size_t)img.nPitch + x];
    if ((int64_t)img.nWidth * img.nHeight > 1 << 20)
        return sum == 0xFFFFFFFFu ? 1 : 0;
    if (CDirectDrawMgr* mgr = FuzzManager())
    {
        std::vector<unsigned char> copy(data, data + size);
        COffscreenSurf s;
        if (s.InitBmp(mgr, copy.data(), (unsigned long)size, 0))
            DirectSurf_LoadBmp(&s, mgr, copy.data(), (unsigned long)size);
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
