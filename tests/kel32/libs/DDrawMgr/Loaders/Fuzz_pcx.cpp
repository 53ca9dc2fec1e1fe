// PCX through the loaders' decoder (with and without the palette), the
// kit's decoder, and the whole loader into a surface.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "platform/imagekit/VekPicture.h"
#include "tests/kel32/libs/DDrawMgr/Loaders/FuzzSurface.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Holds the size check of the last decode that succeeded, and stays false if both fail, so
    // undecodable input never reaches the surface stage.
    bool small = false;
    for (bool palette : {false, true})
    {
        DDLoadedImage img;
        if (DDLoad_DecodePcx(data, size, palette, &img))
        {
            // The cast widens the product to 64 bits so large header sizes cannot overflow; 1024 x
            // 1024 is exactly 1 << 20 and still passes.
            small = (int64_t)img.nWidth * img.nHeight <= 1 << 20;
            DDLoadedImage_Free(&img);
        }
    }
    CVekPicture pic(data, size, VEKPIC_FORMAT_PCX);
    if (pic.IsValid())
        pic.IncreaseBpp(24);
    if (small)
        if (CDirectDrawMgr* mgr = FuzzManager())
        {
            // The input is const and the loaders take a writable block.
            std::vector<unsigned char> copy(data, data + size);
            COffscreenSurf s;
            if (s.InitPcx(mgr, copy.data(), (unsigned long)size, 0))
                s.LoadPcx(mgr, copy.data(), (unsigned long)size);
        }
    return 0;
}
