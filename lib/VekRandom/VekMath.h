// Linear mapping of one range onto another, and clamping.
//
// Every ScaleToRange form takes (from0, from1, to0, to1, value): value at or
// below from0 gives to0, at or above from1 gives to1; in between the result
// moves linearly from to0 to to1 (either may be the larger). The integer forms
// multiply before dividing and truncate towards zero, so they never pass to1.
#pragma once

#include <cstdint>

class CVekMath
{
public:
    static int ScaleToRangeInt(int from0, int from1, int to0, int to1, int value);
    static uint32_t ScaleToRangeDWORD(uint32_t from0, uint32_t from1, uint32_t to0, uint32_t to1,
                                      uint32_t value);
    static int64_t ScaleToRangeInt64(int64_t from0, int64_t from1, int64_t to0, int64_t to1,
                                     int64_t value);
    static float ScaleToRangeFloat(float from0, float from1, float to0, float to1, float value);
    static double ScaleToRangeDouble(double from0, double from1, double to0, double to1,
                                     double value);
    // Scales red, green and blue (the three lowest bytes) one by one; the top
    // byte of the result is 0.
    static uint32_t ScaleToRangeCOLORREF(uint32_t from0, uint32_t from1, uint32_t to0, uint32_t to1,
                                         uint32_t value);
    // Same as ScaleToRangeInt.
    static int ScaleToRange(int from0, int from1, int to0, int to1, int value);

    // low when value < low, high when value > high, else value.
    static int Clamp(int value, int low, int high);
};
