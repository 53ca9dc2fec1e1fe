// PID header, runs and palette.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DDLoadedImage img;
    if (DDLoad_DecodePid(data, size, &img))
        DDLoadedImage_Free(&img);
    return 0;
}
