/*
 * Maps a value linearly from one range onto another for several number types, and clamps integers.
 * The typed functions go through the Scale template and differ in the type used for the product;
 * the colour form runs the DWORD form once per colour byte. Nothing here keeps state.
 */
#include "lib/VekRandom/VekMath.h"

namespace
{

// One rule for every type; W is a type wide enough for offset x difference.
template <typename T, typename W>
T Scale(T from0, T from1, T to0, T to1, T value)
{
    if (value <= from0)
        return to0;
    if (value >= from1)
        return to1;
    // For integers, only from0 < value < from1 gets this far, so span is not zero; equal ends are
    // settled by the tests above.
    T lower = from0 < from1 ? from0 : from1;
    W span = from1 > from0 ? static_cast<W>(from1) - static_cast<W>(from0)
                           : static_cast<W>(from0) - static_cast<W>(from1);
    W offset = static_cast<W>(value) - static_cast<W>(lower);
    // The two directions are split so that both differences stay non-negative in the unsigned
    // types. Mapping 1 from 0..3 onto 100..0 gives 100 - 1 * 100 / 3 = 67.
    if (to1 > to0)
        return static_cast<T>(static_cast<W>(to0) +
                              offset * (static_cast<W>(to1) - static_cast<W>(to0)) / span);
    return static_cast<T>(static_cast<W>(to0) -
                          offset * (static_cast<W>(to0) - static_cast<W>(to1)) / span);
}

} // namespace

int CVekMath::ScaleToRangeInt(int from0, int from1, int to0, int to1, int value)
{
    return Scale<int, int64_t>(from0, from1, to0, to1, value);
}

uint32_t CVekMath::ScaleToRangeDWORD(uint32_t from0, uint32_t from1, uint32_t to0, uint32_t to1,
                                     uint32_t value)
{
    return Scale<uint32_t, uint64_t>(from0, from1, to0, to1, value);
}

int64_t CVekMath::ScaleToRangeInt64(int64_t from0, int64_t from1, int64_t to0, int64_t to1,
                                    int64_t value)
{
    return Scale<int64_t, __int128>(from0, from1, to0, to1, value);
}

float CVekMath::ScaleToRangeFloat(float from0, float from1, float to0, float to1, float value)
{
    return Scale<float, float>(from0, from1, to0, to1, value);
}

double CVekMath::ScaleToRangeDouble(double from0, double from1, double to0, double to1,
                                    double value)
{
    return Scale<double, double>(from0, from1, to0, to1, value);
}

uint32_t CVekMath::ScaleToRangeCOLORREF(uint32_t from0, uint32_t from1, uint32_t to0, uint32_t to1,
                                        uint32_t value)
{
    if (value <= from0)
        return to0;
    if (value >= from1)
        return to1;
    uint32_t result = 0;
    // Each byte is scaled alone so that none carries into its neighbour: halfway from 0 to
    // 0x00FF00 gives 0x007F00.
    for (int shift = 0; shift <= 16; shift += 8)
    {
        uint32_t c =
            ScaleToRangeDWORD(from0, from1, (to0 >> shift) & 0xFF, (to1 >> shift) & 0xFF, value);
        result |= (c & 0xFF) << shift;
    }
    return result;
}

int CVekMath::ScaleToRange(int from0, int from1, int to0, int to1, int value)
{
    return ScaleToRangeInt(from0, from1, to0, to1, value);
}

int CVekMath::Clamp(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
