// PCX through the loaders' decoder (with and without the palette) and the kit's.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "platform/imagekit/VekPicture.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool palette : { false, true })
    {
        DDLoadedImage img;
        if (DDLoad_DecodePcx(data, size, palette, &img))
            DDLoadedImage_Free(&img);
    }
    CVekPicture pic(data, size, VEKPIC_FORMAT_PCX);
    if (pic.IsValid())
        pic.IncreaseBpp(24);
    return 0;
}
