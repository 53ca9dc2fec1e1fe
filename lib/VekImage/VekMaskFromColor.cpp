/*
 * Fills in a picture's alpha from its colours: the second function clips the rectangle and tests
 * each pixel, and the first turns a passing pixel's colour into its alpha.
 */
#include "lib/VekImage/VekMaskFromColor.h"

#include "platform/imagekit/VekPicture.h"

unsigned char VekMaskAlphaFromColor(int red, int green, int blue, const int mul[3],
                                    const int add[3], const int div[3])
{
    // 64-bit: large factors must not overflow.
    const int64_t sum = ((int64_t)red * mul[0] + add[0]) / div[0] +
                        ((int64_t)green * mul[1] + add[1]) / div[1] +
                        ((int64_t)blue * mul[2] + add[2]) / div[2];
    // With factors 1, offsets 0 and divisors 1, red 200, green 100 and blue 0 give 300 / 3 = 100.
    const int64_t a = sum / 3;
    return (unsigned char)(a < 0 ? 0 : a > 255 ? 255 : a);
}

bool VekComputeMaskFromColor(CVekPicture* pPicture, int mulR, int mulG, int mulB, int addR,
                             int addG, int addB, int divR, int divG, int divB, int minR, int minG,
                             int minB, int maxR, int maxG, int maxB, int left, int top, int right,
                             int bottom)
{
    if (!pPicture || !pPicture->AlphaIsValid() || divR == 0 || divG == 0 || divB == 0)
        return false;
    const int w = pPicture->GetWidth(), h = pPicture->GetHeight();
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // right and bottom are included, so the last column is w - 1. A rectangle wholly outside the
    // picture leaves the loops empty, and the result is still true.
    if (right > w - 1)
        right = w - 1;
    if (bottom > h - 1)
        bottom = h - 1;
    const int mul[3] = {mulR, mulG, mulB}, add[3] = {addR, addG, addB}, div[3] = {divR, divG, divB};
    for (int y = top; y <= bottom; ++y)
    {
        const int ky = h - 1 - y; // the picture keeps its rows bottom-up
        for (int x = left; x <= right; ++x)
        {
            const uint32_t v = pPicture->GetPixelColor(x, ky);
            // Red is in the lowest byte: 0x112233 gives red 0x33, green 0x22 and blue 0x11.
            const int r = (int)(v & 0xFF), g = (int)((v >> 8) & 0xFF), b = (int)((v >> 16) & 0xFF);
            if (r < minR || r > maxR || g < minG || g > maxG || b < minB || b > maxB)
                continue;
            pPicture->AlphaSet(x, ky, VekMaskAlphaFromColor(r, g, b, mul, add, div));
        }
    }
    return true;
}
