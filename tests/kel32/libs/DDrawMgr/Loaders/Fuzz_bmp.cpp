// BMP headers and rows: the parser checks every offset against the length,
// so walking every row it hands out must stay inside the input.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

#include <cstddef>
#include <cstdint>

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
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
