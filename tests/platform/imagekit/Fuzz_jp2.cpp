// Decodes any input as JP2 through the kit; a decoded picture is raised to
// 24 bits and turned once so the result's buffers are walked as well.
#include "platform/imagekit/VekPicture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVekPicture pic(data, size, VEKPIC_FORMAT_JP2);
    if (pic.IsValid() && (int64_t)pic.GetWidth() * pic.GetHeight() <= 1 << 16)
    {
        pic.IncreaseBpp(24);
        pic.RotateRight();
        pic.Mirror();
    }
    return 0;
}
