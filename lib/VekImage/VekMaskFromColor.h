// Alpha from colour: a picture's alpha channel computed from its red, green
// and blue, as the image scripts' command and the transparent text do it.
#pragma once

#include <cstdint>

class CVekPicture;

// ((red * mul[0] + add[0]) / div[0] + (green * mul[1] + add[1]) / div[1] +
// (blue * mul[2] + add[2]) / div[2]) / 3 in 64-bit arithmetic (each division
// truncates toward zero), clamped to 0-255. The divisors must not be 0.
unsigned char VekMaskAlphaFromColor(int red, int green, int blue, const int mul[3],
                                    const int add[3], const int div[3]);

// Each pixel of the rectangle (clipped; rows counted from the top) whose
// red, green and blue lie within their minima and maxima gets the alpha
// above; other pixels keep theirs. False, changing nothing, for a null
// picture, one without an alpha channel or a divisor of 0.
bool VekComputeMaskFromColor(CVekPicture* pPicture, int mulR, int mulG, int mulB, int addR,
                             int addG, int addB, int divR, int divG, int divB, int minR, int minG,
                             int minB, int maxR, int maxG, int maxB, int left, int top, int right,
                             int bottom);
