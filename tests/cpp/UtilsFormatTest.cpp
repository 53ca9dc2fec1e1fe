/*
 * Checks the texts made for numbers, money and times, and the helpers for scaling and percentages.
 * The three small functions below format into a local buffer, whose size limits the text, and
 * return it as a string to compare. The separator, the currency symbol and its place come from
 * globals, so a test that changes them holds a LocaleReset. Integer results that do not come out
 * whole are cut toward zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "cpp/UtilsFormat.h"

namespace
{

// Restores the globals when the test ends, also when it leaves early.
struct LocaleReset
{
    ~LocaleReset()
    {
        std::strcpy(g_sThousandsSeparator, ",");
        std::strcpy(g_sCurrencySymbol, "$");
        g_bCurrencySymbolAtEnd = false;
    }
};

std::string Num(int v, const char* sep = nullptr)
{
    char buf[64];
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a string may not do.
    EXPECT_TRUE(Utils_FormatNumberStringWithCommas(buf, v, sep));
    return buf;
}

std::string Money(int v)
{
    char buf[32];
    EXPECT_TRUE(Utils_FormatMoneyString(buf, v));
    return buf;
}

std::string Clock(uint32_t ms)
{
    char buf[32];
    EXPECT_TRUE(Utils_FormatTimeFromMS(buf, ms));
    return buf;
}

} // namespace

TEST(FormatNumbers, GroupsAbove999AndNeverNegatives)
{
    LocaleReset reset;
    EXPECT_EQ(Num(999), "999");
    EXPECT_EQ(Num(1000), "1,000");
    EXPECT_EQ(Num(100000), "100,000");
    EXPECT_EQ(Num(INT_MAX), "2,147,483,647");
    EXPECT_EQ(Num(-1000), "-1000");
    EXPECT_EQ(Num(-5000), "-5000");
    EXPECT_EQ(Num(INT_MIN), "-2147483648");
    EXPECT_EQ(Num(1000000, "."), "1.000.000");
    // An empty separator means no grouping, while a null one means the global separator.
    EXPECT_EQ(Num(1000000, ""), "1000000");
    // A longer separator is kept as it is written.
    EXPECT_EQ(Num(1234567, "ab"), "1ab234ab567");
    std::strcpy(g_sThousandsSeparator, " ");
    EXPECT_EQ(Num(12345), "12 345");
    char buf64[64];
    EXPECT_TRUE(Utils_FormatNumberStringWithCommas64(buf64, INT64_C(1) << 40, nullptr));
    EXPECT_STREQ(buf64, "1 099 511 627 776");
    char small[4];
    // Text that is too long still counts as success: of "123,456" the 3 characters that fit before
    // the terminator stay.
    EXPECT_TRUE(Utils_FormatNumberStringWithCommas(small, 123456, nullptr));
    EXPECT_STREQ(small, "123");
    EXPECT_FALSE(Utils_FormatNumberStringWithCommas(nullptr, 10, 5, nullptr));
    EXPECT_FALSE(Utils_FormatMoneyString(nullptr, 0, 5));
    EXPECT_EQ(Utils_GetNumDigits(1000000, false), 7);
    EXPECT_EQ(Utils_GetNumDigits(-1000000, true), 9);
    EXPECT_EQ(Utils_GetNumDigits(INT_MIN, false), 10);
}

TEST(FormatNumbers, MoneyPutsTheSymbolBeforeOrAfter)
{
    LocaleReset reset;
    EXPECT_EQ(Money(0), "$0");
    EXPECT_EQ(Money(1500), "$1,500");
    EXPECT_EQ(Money(-250), "$-250");
    EXPECT_EQ(Money(1000000), "$1,000,000");
    g_bCurrencySymbolAtEnd = true;
    EXPECT_EQ(Money(1500), "1,500$");
    std::strcpy(g_sCurrencySymbol, " EUR");
    std::strcpy(g_sThousandsSeparator, ".");
    EXPECT_EQ(Money(1000000), "1.000.000 EUR");
    // A separator as long as the locale allows is cut to the buffer, not past it.
    std::memset(g_sThousandsSeparator, '-', 62);
    // Three separators of 62 and ten digits far exceed the 32-byte buffer, which keeps 31
    // characters.
    g_sThousandsSeparator[62] = 0;
    std::string s = Money(INT_MAX);
    EXPECT_EQ(s.size(), 31u);
}

TEST(FormatTime, ClockTextsEitherSideOfAnHour)
{
    EXPECT_EQ(Clock(0), "00:00");
    EXPECT_EQ(Clock(61000), "01:01");
    EXPECT_EQ(Clock(59999), "00:59");
    EXPECT_EQ(Clock(3599999), "59:59");
    EXPECT_EQ(Clock(3600000), "1:00:00");
    EXPECT_EQ(Clock(36610000), "10:10:10");
    // 4294967295 ms are 4294967 whole seconds: 1193 hours take 4294800, and the 167 left are 2:47.
    EXPECT_EQ(Clock(UINT32_MAX), "1193:02:47");
    int h = -1, m = -1, s = -1;
    Utils_SplitTimeFromMs(3725999, &h, &m, &s);
    EXPECT_EQ(h * 10000 + m * 100 + s, 10205);
    // Without an hour output the hour stays in the minutes: 3725 seconds are 62:05.
    Utils_SplitTimeFromMs(3725999, &m, &s);
    EXPECT_EQ(m * 100 + s, 6205);
    Utils_SplitTimeFromMs(3725999, nullptr, nullptr, nullptr);
    Utils_SplitTimeFromSeconds(-61, &m, &s);
    // Both parts keep the sign: -61 / 60 is -1, remainder -1.
    EXPECT_EQ(m, -1);
    EXPECT_EQ(s, -1);
}

TEST(Scaling, EndsFirstThenTruncatedProducts)
{
    EXPECT_EQ(Utils_ScaleToRange(0, 1000, 0, 255, 500), 127);
    EXPECT_EQ(Utils_ScaleToRange(0, 1000, 0, 255, 999), 254);
    EXPECT_EQ(Utils_ScaleToRange(0, 1000, 0, 255, 0), 0);
    EXPECT_EQ(Utils_ScaleToRange(0, 1000, 0, 255, 1000), 255);
    // 255 + 50 * -255 / 100: the -127.5 is cut to -127, which leaves 128.
    EXPECT_EQ(Utils_ScaleToRange(0, 100, 255, 0, 50), 128);
    // A range given high-to-low yields only its ends; an empty one never divides.
    EXPECT_EQ(Utils_ScaleToRange(100, 0, 0, 10, 50), 0);
    // The low end is tested first: 50 is not above 100 and gives 0, while 150 is and gets the high
    // end.
    EXPECT_EQ(Utils_ScaleToRange(100, 0, 0, 10, 150), 10);
    EXPECT_EQ(Utils_ScaleToRange(5, 5, 1, 9, 5), 1);
    // Products beyond 32 bits come out right.
    EXPECT_EQ(Utils_ScaleToRange(0, 100000, 0, 100000, 99999), 99999);
    EXPECT_EQ(Utils_ScaleToRange(INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0), 0);
    EXPECT_EQ(Utils_ScaleToRangeDword(0, 4000000000u, 0, 4000000000u, 3999999999u), 3999999999u);
    EXPECT_EQ(Utils_ScaleToRange(INT64_C(0), INT64_C(3000000000), INT64_C(0), INT64_C(255),
                                 INT64_C(1500000000)),
              127);
    EXPECT_FLOAT_EQ(Utils_ScaleToRangeFloat(0.f, 1.f, 10.f, 20.f, 0.25f), 12.5f);
    EXPECT_DOUBLE_EQ(Utils_ScaleToRange(0.0, 4.0, 8.0, 0.0, 1.0), 6.0);
    // Each colour byte is scaled by itself: the lowest falls from 255 to 128 (0x80), the third
    // rises from 0 to 127 (0x7F).
    EXPECT_EQ(Utils_ScaleToRangeCOLORREF(0, 100, 0x000000FF, 0x00FF0000, 50), 0x007F0080u);
    EXPECT_EQ(Utils_ScaleToRangeCOLORREF(0, 100, 0x12345678, 0x00FF0000, 0), 0x12345678u);
}

TEST(Percentage, SinglePrecisionThenTheMultiple)
{
    // The result is cut toward zero to a multiple: 617 becomes 600. A multiple of zero or less
    // skips that, and 100 percent gives the value itself, so 999 stays 999 with a multiple of
    // 1000. Results past the range of int stop at its limits.
    struct
    {
        int value, percent, multiple, expected;
    } cases[] = {
        {1000, 85, 10, 850},
        {1234, 50, 100, 600},
        {-1234, 50, 100, -600},
        {999, 100, 1000, 999},
        {INT_MAX, 100, 7, INT_MAX},
        {1234, 50, 0, 617},
        {1234, 50, -5, 617},
        {999, 33, 1, 329},
        // 16,777,217 is not a float: the product loses its lowest digit.
        {16777217, 100 - 0, 1, 16777217},
        {16777217, 50, 0, 8388608},
        {123456789, 10, 0, 12345679},
        {INT_MAX, 200, 0, INT_MAX},
        {INT_MIN, 200, 0, INT_MIN},
    };
    for (auto& c : cases)
        EXPECT_EQ(Utils_GetPercentageInMultiple(c.value, c.percent, c.multiple), c.expected)
            << c.value << " " << c.percent << " " << c.multiple;
}
