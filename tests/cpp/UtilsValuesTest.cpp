/*
 * Checks the small value helpers: packing two numbers into one, profile texts for flags and
 * numbers, version and email parsing, timers, word measures and the rotation of server host names.
 * Most checks are tables of inputs with exact results, or a round trip through a pair of opposite
 * helpers. The formats are pinned to the bit or character, so a change in the packing or padding
 * shows here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsValues.h"
#include "cpp/VekServerURLMgr.h"

TEST(Values, PackedPairIsBitExactAtItsClamps)
{
    struct
    {
        int a, b;
        // Zero means that the word is not compared and only the round trip is checked, as in the
        // rows that clamp.
        uint32_t word;
        int backA, backB;
    } cases[] = {
        {1, 2, 65537u, 1, 2},
        {0, -1, 2147450880u, 0, -1},
        {-1, 0, 0xFFFFFFFFu, -1, 0},
        {-1, -1, 0x80007FFFu, -1, -1},
        {-5, 0, 0xFFFFFFFBu, -5, 0},
        {40000, -40000, 0, 32767, -32767},
        {-32768, 32768, 0, -32767, 32767},
        {0, 0, 0u, 0, 0},
    };
    for (auto& c : cases)
    {
        // The second number starts at bit 15: 1 and 2 give 2 * 32768 + 1 = 65537. A negative first
        // number negates the word of its positive twin: 1, -1 packs to 0x7FFF8001, so -1, -1 packs
        // to 0x80007FFF. Inputs are clamped to +/-32767 first, so 40000 comes back as 32767.
        int w = Utils_CombineInts(c.a, c.b);
        if (c.word)
        {
            EXPECT_EQ((uint32_t)w, c.word) << c.a << "," << c.b;
        }
        int a = 99, b = 99;
        Utils_UnCombineInts(w, &a, &b);
        EXPECT_EQ(a, c.backA) << c.a << "," << c.b;
        EXPECT_EQ(b, c.backB) << c.a << "," << c.b;
    }
    // Every pair in range comes back (a sample across the signs and ends).
    const int vals[] = {-32767, -32766, -2, -1, 0, 1, 2, 12345, 32767};
    for (int a : vals)
        for (int b : vals)
        {
            int x, y;
            Utils_UnCombineInts(Utils_CombineInts(a, b), &x, &y);
            EXPECT_EQ(x, a);
            EXPECT_EQ(y, b);
        }
    EXPECT_EQ((uint32_t)Utils_CombineInts(32767, -32767), 0x40007FFFu | (1u << 15));
}

TEST(Values, ProfileTextsOfFlagsAndNumbers)
{
    char text[64];
    bool flags[4] = {true, false, true, true};
    EXPECT_STREQ(Utils_FillStringWithBoolArray(text, flags, 4), "1011");
    EXPECT_EQ(Utils_FillStringWithBoolArray(nullptr, flags, 4), nullptr);
    bool back[4] = {false, false, false, false};
    // Characters are not limited to 0 and 1: the "x" counts as true.
    EXPECT_EQ(Utils_FillArrayWithBoolString("0x1", back, 3), 3);
    EXPECT_EQ(std::vector<bool>(back, back + 3), (std::vector<bool>{false, true, true}));
    // A short text stops at its end.
    bool more[4] = {true, true, true, true};
    // The result is the number of flags asked for, not of characters read; flags past the end of
    // the text become false.
    EXPECT_EQ(Utils_FillArrayWithBoolString("1", more, 4), 4);
    EXPECT_EQ(std::vector<bool>(more, more + 4), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Utils_FillArrayWithBoolString(nullptr, more, 4), 0);

    int nums[2] = {7, 42};
    EXPECT_STREQ(Utils_FillStringWithIntArray(text, nums, 2, 3), "007042");
    // Each field as "%0<width>i" gives it, signs and widths too narrow included.
    const int odd[] = {0, -5, 123456, INT_MIN, INT_MAX, -1000};
    for (int w : {-3, 0, 1, 4, 12, 31, 40})
    {
        std::string expected;
        for (int n : odd)
        {
            // Widths are clamped to 0..31 to match the helper, so -3 acts as 0 and 40 as 31, and
            // 48 bytes are enough for one field.
            char one[48];
            std::snprintf(one, sizeof(one), "%0*i", std::min(std::max(w, 0), 31), n);
            expected += one;
        }
        char all[6 * 48];
        EXPECT_EQ(Utils_FillStringWithIntArray(all, odd, 6, w), expected) << w;
    }
    int got[3] = {-1, -1, -1};
    EXPECT_EQ(Utils_FillArrayWithIntString("007042", got, 2, 3), 2);
    EXPECT_EQ(got[0], 7);
    EXPECT_EQ(got[1], 42);
    // The text splits into "007" and a short "0", and the third field lies past the end, which
    // gives 7, 0, 0.
    EXPECT_EQ(Utils_FillArrayWithIntString("0070", got, 3, 3), 3);
    EXPECT_EQ(std::vector<int>(got, got + 3), (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(Utils_FillArrayWithIntString(nullptr, got, 3, 3), 0);
}

TEST(Values, VersionEmailAndSmallHelpers)
{
    // A leading "v" and anything after the minor number are ignored, but both numbers must be
    // there: "v1" and "1." fail.
    struct
    {
        const char* text;
        bool ok;
        int major, minor;
    } versions[] = {
        {"1.1", true, 1, 1},  {"1.12", true, 1, 12},        {"10.5", true, 10, 5},
        {"v1.1", true, 1, 1}, {"v1.1.mac.mac", true, 1, 1}, {"v1", false, 0, 0},
        {"1.", false, 0, 0},  {"v10.25", true, 10, 25},
    };
    for (auto& v : versions)
    {
        int major = 0, minor = 0;
        EXPECT_EQ(Utils_GetVersionNumbersFromString(v.text, &major, &minor), v.ok) << v.text;
        if (v.ok)
        {
            EXPECT_EQ(major, v.major) << v.text;
            EXPECT_EQ(minor, v.minor) << v.text;
        }
    }
    EXPECT_TRUE(Utils_IsValidEmail("a@b.cd"));
    // A dot is required after the @, with at least two characters following it; blanks and commas
    // are refused.
    EXPECT_FALSE(Utils_IsValidEmail("a@bcde"));
    EXPECT_FALSE(Utils_IsValidEmail("a@b.c"));
    EXPECT_FALSE(Utils_IsValidEmail("a @b.cd"));
    EXPECT_FALSE(Utils_IsValidEmail("a,@b.cd"));
    EXPECT_FALSE(Utils_IsValidEmail(nullptr));

    RECT r;
    // The rectangle is centred on (100, 50) and reaches 10 and 5 to each side, so it spans 90..110
    // by 45..55 with the edges counted as inside.
    Utils_MakeRect(r, 100, 50, 10, 5);
    EXPECT_TRUE(Utils_IsPointInRect(110, 55, r));
    EXPECT_TRUE(Utils_IsPointInRect(90, 45, r));
    EXPECT_FALSE(Utils_IsPointInRect(111, 55, r));
    EXPECT_EQ(Utils_Minimum(3, -2, 5), -2);

    DWORD timer = 0;
    EXPECT_TRUE(Utils_UpdateCountdownTimer(timer, 100, 30));
    EXPECT_EQ(timer, 100u);
    // The timer runs 70, 40, 10. The next step of 30 would pass zero, so it fires and restarts at
    // the full 100 without carrying the excess over; as a DWORD it cannot go negative.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Utils_UpdateCountdownTimer(timer, 100, 30));
    EXPECT_EQ(timer, 10u);
    EXPECT_TRUE(Utils_UpdateCountdownTimer(timer, 100, 30));
    EXPECT_EQ(timer, 100u);

    Utils_AddIgnoreClickTime(100000);
    EXPECT_TRUE(Utils_IsIgnoringClicks());
    // Puts the deadline just into the past, so the test need not wait for it.
    g_dwIgnoreClickTime = GetTickCount() - 1;
    EXPECT_FALSE(Utils_IsIgnoringClicks());

    char sorted[16];
    EXPECT_TRUE(Utils_AlphabetizeString("town", sorted));
    EXPECT_STREQ(sorted, "notw");
    EXPECT_FALSE(Utils_AlphabetizeString("", sorted));
    EXPECT_EQ(Utils_LevenshteinDistance("kitten", "sitting"), 3);
    // -1 means that no distance is given, here for an empty word and below for words of 300
    // letters.
    EXPECT_EQ(Utils_LevenshteinDistance("", "x"), -1);
    EXPECT_EQ(
        Utils_LevenshteinDistance(std::string(300, 'a').c_str(), std::string(300, 'b').c_str()),
        -1);
    EXPECT_EQ(Utils_CalcLettersPerMinute(50, 999), 0);
    EXPECT_EQ(Utils_CalcLettersPerMinute(50, 60000), 55);
}

TEST(ServerHosts, RotationBetweenTheTwoSets)
{
    VekServerURLMgr m;
    EXPECT_EQ(m.getNextURL(), nullptr);
    EXPECT_FALSE(m.Init(nullptr, 1, 1, 1, 1));
    EXPECT_FALSE(m.Init("x.org", 0, 1, 1, 1));
    EXPECT_FALSE(m.Init("x.org", 1, 1, 1, 0));
    ASSERT_TRUE(m.Init("x.org", 1, 1, 1, 1));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_STREQ(m.getNextURL(), "primary1.x.org");
        EXPECT_STREQ(m.getNextURL(), "secondary1.x.org");
    }
    // Three primary names, then two secondary ones, in turn, drawn from 12 and 4 numbered hosts.
    ASSERT_TRUE(m.Init("x.org", 3, 2, 12, 4));
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back(m.getNextURL());
    // The starting host is read from the first name, after the 7 letters of "primary", so the test
    // holds wherever the rotation begins. From 12 the numbers go on to 1 and 2.
    int p0 = std::atoi(names[0].c_str() + 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(names[i], "primary" + std::to_string((p0 - 1 + i) % 12 + 1) + ".x.org");
    int s0 = std::atoi(names[3].c_str() + 9);
    EXPECT_EQ(names[4], "secondary" + std::to_string(s0 % 4 + 1) + ".x.org");
    // The second round carries on where the first stopped, three hosts after p0, and does not
    // start over.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(names[5 + i], "primary" + std::to_string((p0 + 2 + i) % 12 + 1) + ".x.org");
    EXPECT_EQ(names[8], "secondary" + std::to_string((s0 + 1) % 4 + 1) + ".x.org");
    m.Term();
    // A second Term must do no harm, and afterwards the manager gives null as it did before Init.
    m.Term();
    EXPECT_EQ(m.getNextURL(), nullptr);
}
