// RLE sprite files: load at both depths, then decode and draw every way onto
// pictures just large enough.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kel32/libs/RleSprite/RleSprite.h"

// Each of the four mirror and flip pairs gets three draws: the whole sprite, a part of it, and
// that part again with the blit type that suits the pixel size.
static void Draw(CRLESprite& s, int bpp)
{
    int w = s.GetWidth(), h = s.GetHeight();
    std::vector<unsigned char> bits((size_t)w * h * bpp);
    RLETARGET t = {bits.data(), (long)w * bpp, w, h, bpp};
    static CColorLookup promote;
    if (!promote.GetData())
        promote.Init(512);
    for (int mirror = 0; mirror < 2; ++mirror)
        for (int flip = 0; flip < 2; ++flip)
        {
            // The pass before this one left the fill or promote type set, so it is put back first.
            s.SetBlitType(RLEBLT_NORMAL);
            s.BltFast(&t, 0, 0, mirror, flip);
            // With w = 12 the source columns are 4 to 8 and the destination columns 0 to 4: equal
            // spans, so nothing is scaled.
            RECT src = {w / 3, h / 3, w - 1 - w / 4, h - 1 - h / 4};
            RECT dest = {0, 0, src.right - src.left, src.bottom - src.top};
            s.Blt(&dest, &t, &src, mirror, flip);
            s.SetBlitType(bpp == 1 ? RLEBLT_FILL : RLEBLT_PROMOTE, &promote);
            s.Blt(&dest, &t, &src, mirror, flip);
        }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<unsigned char> copy(data, data + size);
    for (int depth : {8, 16})
    {
        CRLESprite s;
        if (!s.Load(copy.data(), (int)copy.size(), (unsigned char)depth))
            continue;
        // One skip byte can cover 126 pixels, so a small file can describe a huge picture. The
        // product is taken in 64 bits so that it cannot overflow.
        if ((int64_t)s.GetWidth() * s.GetHeight() > (1 << 20))
            continue;
        if (depth == 8)
        {
            std::vector<unsigned char> out((size_t)s.GetWidth() * s.GetHeight());
            s.Decode(out.data());
        }
        Draw(s, depth / 8);
    }
    return 0;
}
