// Shared helpers of the font tests: the pinned font, pictures and ink.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/imagekit/VekPicture.h"
#include "tests/support/Files.h"

inline const char* TestFontPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Extent of the pixels that differ from black, rows counted from the top;
// count 0 when there are none.
struct Ink
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int count = 0;
    uint32_t maxValue = 0;
};

inline Ink FindInk(const CVekPicture& img)
{
    Ink ink;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
        {
            uint32_t c = img.GetPixelColor(x, img.GetHeight() - 1 - y);
            if (!c)
                continue;
            ++ink.count;
            ink.left = x < ink.left ? x : ink.left;
            ink.right = x > ink.right ? x : ink.right;
            ink.top = y < ink.top ? y : ink.top;
            ink.bottom = y > ink.bottom ? y : ink.bottom;
            for (int ch = 0; ch < 3; ++ch)
            {
                uint32_t v = (c >> (8 * ch)) & 0xFF;
                ink.maxValue = v > ink.maxValue ? v : ink.maxValue;
            }
        }
    return ink;
}

// Colour of a pixel, rows counted from the top.
inline uint32_t PixelAt(const CVekPicture& img, int x, int y)
{
    return img.GetPixelColor(x, img.GetHeight() - 1 - y);
}
