// Fuzz target: a font loaded from memory, then measured and drawn into a
// small kit image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lib/VekFont/VekFont.h"
#include "platform/imagekit/VekPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    // A block of exactly the input's size, so a read past it is caught.
    std::vector<unsigned char> font(data, data + size);
    CVekFont f;
    if (!f.Load(font.data(), (long)font.size(), 0, 3000))
        return 0;
    const uint32_t text[] = {'A', 'V', 10, 'g', '#', 0xE9, 0x2588, 0};
    int l, t, r, b, commonTop, commonBottom;
    f.GetBoundingRect(text, l, t, r, b, 16 * 64, 12 * 64, 0, 0, FONTFLAG_INKTOP, 0, &commonTop,
                      &commonBottom);
    CVekPicture img;
    img.Init(48, 24, 24, 0);
    f.Draw(&img, nullptr, nullptr, text, 1, 1, 16 * 64, 16 * 64, 0xFFFFFF, 255,
           FONTFLAG_TIGHT | FONTFLAG_HINTED | FONTFLAG_SNAPBOTTOM, 0);
    f.Draw(&img, nullptr, nullptr, text + 3, 2, 2, 9 * 64, 0, 0x00FF00, 200, FONTFLAG_NOANTIALIAS,
           32);
    return 0;
}
