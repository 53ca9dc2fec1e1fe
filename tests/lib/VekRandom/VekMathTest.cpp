/*
 * Checks the functions that map a value from one range to another, and the clamp, against results
 * worked out by hand. The integer cases pin truncation of the step, values outside the source
 * range, and products too large for the argument type. One table serves the int, generic and
 * 64-bit forms, which must agree.
 */
#include <gtest/gtest.h>

#include <climits>

#include "lib/VekRandom/VekMath.h"

TEST(VekMath, ScaleToRangeIntTable)
{
    struct Case
    {
        int from0, from1, to0, to1, value, expected;
    };
    // The results fit to0 + (value - from0) * (to1 - to0) / (from1 - from0), with the quotient
    // truncated before to0 is added. So 50 of 100 onto 0..255 is 127, while onto 255..0 it is 255
    // - 127 = 128. For -49 in -50..50 the step is 1 * 20 / 100 = 0, which leaves -10.
    const Case cases[] = {
        {0, 100, 0, 255, 50, 127},
        {0, 100, 255, 0, 50, 128},  // descending target range
        {0, 100, 0, 255, -5, 0},    // below: to0
        {0, 100, 0, 255, 200, 255}, // above: to1
        {0, 100, 0, 255, 0, 0},
        {0, 100, 0, 255, 100, 255},
        {0, 100, 0, 255, 99, 252}, // truncates, never passes to1
        {0, 100, 255, 0, 99, 3},
        {-50, 50, -10, 10, 0, 0},
        {-50, 50, -10, 10, -49, -10}, // the step is truncated
        {-50, 50, -10, 10, -45, -9},
        {10, 10, 1, 2, 10, 1}, // empty source range
        {10, 10, 1, 2, 11, 2},
        {100, 0, 1, 2, 50, 1},                      // from0 above from1: always an end
        {0, 2000000, 0, 2000000, 1999999, 1999999}, // product beyond 32 bits
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CVekMath::ScaleToRangeInt(c.from0, c.from1, c.to0, c.to1, c.value), c.expected)
            << c.from0 << " " << c.from1 << " " << c.to0 << " " << c.to1 << " " << c.value;
        EXPECT_EQ(CVekMath::ScaleToRange(c.from0, c.from1, c.to0, c.to1, c.value), c.expected);
        EXPECT_EQ(CVekMath::ScaleToRangeInt64(c.from0, c.from1, c.to0, c.to1, c.value), c.expected);
    }
}

TEST(VekMath, OtherTypes)
{
    EXPECT_EQ(CVekMath::ScaleToRangeDWORD(0, 100, 0, 255, 50), 127u);
    EXPECT_EQ(CVekMath::ScaleToRangeDWORD(0, 100, 255, 0, 50), 128u);
    EXPECT_EQ(CVekMath::ScaleToRangeDWORD(0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0xFFFFFFFEu),
              0xFFFFFFFEu);
    // The product here is close to 2 to the power 126, so plain 64-bit multiplication could not
    // give this result.
    EXPECT_EQ(CVekMath::ScaleToRangeInt64(0, INT64_MAX, 0, INT64_MAX, INT64_MAX - 1),
              INT64_MAX - 1);
    EXPECT_FLOAT_EQ(CVekMath::ScaleToRangeFloat(0.f, 1.f, 10.f, 20.f, 0.25f), 12.5f);
    // 20 + 0.25 * (10 - 20) = 17.5. The value 2.0 lies past the source range and gives the end,
    // 10.
    EXPECT_DOUBLE_EQ(CVekMath::ScaleToRangeDouble(0.0, 1.0, 20.0, 10.0, 0.25), 17.5);
    EXPECT_DOUBLE_EQ(CVekMath::ScaleToRangeDouble(0.0, 1.0, 20.0, 10.0, 2.0), 10.0);
}

TEST(VekMath, ColorScalesEachChannel)
{
    // Red 0 -> 200, green 100 -> 0, blue 255 -> 255; top byte dropped.
    const uint32_t from = 0xFF000000u | (255u << 16) | (100u << 8) | 0u;
    const uint32_t to = (255u << 16) | (0u << 8) | 200u;
    uint32_t mid = CVekMath::ScaleToRangeCOLORREF(0, 100, from, to, 50);
    EXPECT_EQ(mid & 0xFF, 100u);
    EXPECT_EQ((mid >> 8) & 0xFF, 50u);
    EXPECT_EQ((mid >> 16) & 0xFF, 255u);
    // A blended colour has its top byte cleared, whereas value 0 returns from whole, with its 0xFF
    // top byte.
    EXPECT_EQ(mid >> 24, 0u);
    // At the ends the whole values come back.
    EXPECT_EQ(CVekMath::ScaleToRangeCOLORREF(0, 100, from, to, 0), from);
    EXPECT_EQ(CVekMath::ScaleToRangeCOLORREF(0, 100, from, to, 100), to);
}

TEST(VekMath, Clamp)
{
    EXPECT_EQ(CVekMath::Clamp(-1, 0, 255), 0);
    EXPECT_EQ(CVekMath::Clamp(256, 0, 255), 255);
    EXPECT_EQ(CVekMath::Clamp(7, 0, 255), 7);
    EXPECT_EQ(CVekMath::Clamp(INT_MIN, INT_MIN, INT_MAX), INT_MIN);
}
