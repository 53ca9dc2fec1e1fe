/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 against one sample text held in all
 * three encodings. The tests cover correct output, the room a destination needs, and the handling
 * of bad input under the strict and lenient flags. Each converter takes a zero-terminated source
 * and a destination size in units, terminator included, and reports success as a bool. Several
 * tests reuse one output buffer, so each check must follow its own conversion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lib/VekStd/VekUtf.h"

// "aé€😀": one, two, three and four UTF-8 bytes.
static const char kUtf8[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
// The last character shows the surrogate arithmetic: 0x1F600 - 0x10000 = 0xF600, whose upper ten
// bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
static const uint16_t kUtf16[] = {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0};
static const uint32_t kUtf32[] = {0x61, 0xE9, 0x20AC, 0x1F600, 0};

TEST(VekUtf, AllSixDirectionsRoundTrip)
{
    uint16_t u16[16];
    uint32_t u32[16];
    char u8[32];
    ASSERT_TRUE(VekConvertUTF8ToUTF16(kUtf8, u16, 16, VEK_UTF_STRICT));
    // sizeof counts the closing zero too, so the comparison also proves the terminator was
    // written.
    EXPECT_EQ(0, std::memcmp(u16, kUtf16, sizeof(kUtf16)));
    ASSERT_TRUE(VekConvertUTF8ToUTF32(kUtf8, u32, 16, VEK_UTF_STRICT));
    EXPECT_EQ(0, std::memcmp(u32, kUtf32, sizeof(kUtf32)));
    ASSERT_TRUE(VekConvertUTF16ToUTF8(kUtf16, u8, 32, VEK_UTF_STRICT));
    EXPECT_STREQ(u8, kUtf8);
    ASSERT_TRUE(VekConvertUTF16ToUTF32(kUtf16, u32, 16, VEK_UTF_STRICT));
    EXPECT_EQ(0, std::memcmp(u32, kUtf32, sizeof(kUtf32)));
    ASSERT_TRUE(VekConvertUTF32ToUTF8(kUtf32, u8, 32, VEK_UTF_STRICT));
    EXPECT_STREQ(u8, kUtf8);
    ASSERT_TRUE(VekConvertUTF32ToUTF16(kUtf32, u16, 16, VEK_UTF_STRICT));
    EXPECT_EQ(0, std::memcmp(u16, kUtf16, sizeof(kUtf16)));
}

TEST(VekUtf, DestinationKeepsOneZeroUnit)
{
    uint16_t buf[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    EXPECT_TRUE(VekConvertUTF8ToUTF16("abc", buf, 4, VEK_UTF_STRICT));
    EXPECT_EQ(buf[2], 'c');
    EXPECT_EQ(buf[3], 0);
    // One unit short: fails, what fitted is kept and still terminated.
    EXPECT_FALSE(VekConvertUTF8ToUTF16("abc", buf, 3, VEK_UTF_STRICT));
    EXPECT_EQ(buf[0], 'a');
    EXPECT_EQ(buf[1], 'b');
    EXPECT_EQ(buf[2], 0);
    // Empty source: success, all zeros.
    uint32_t z[3] = {7, 7, 7};
    EXPECT_TRUE(VekConvertUTF8ToUTF32("", z, 3, VEK_UTF_STRICT));
    EXPECT_EQ(z[0] | z[1] | z[2], 0u);
    // With size 0 there is no room even for the terminator, so the call fails.
    EXPECT_FALSE(VekConvertUTF8ToUTF32("a", z, 0, VEK_UTF_STRICT));
    EXPECT_FALSE(VekConvertUTF8ToUTF32(nullptr, z, 3, VEK_UTF_STRICT));
}

TEST(VekUtf, SequencesThatDoNotFitAreNotSplit)
{
    // A surrogate pair needs two units; only one is left.
    uint16_t u16[5];
    EXPECT_FALSE(VekConvertUTF32ToUTF16(kUtf32, u16, 4, VEK_UTF_STRICT));
    EXPECT_EQ(u16[2], 0x20AC);
    EXPECT_EQ(u16[3], 0);
    // Three single units, the pair and the zero make 3 + 2 + 1 = 6, so five units still fail.
    EXPECT_FALSE(VekConvertUTF32ToUTF16(kUtf32, u16, 5, VEK_UTF_STRICT));
    uint16_t u16b[6];
    EXPECT_TRUE(VekConvertUTF32ToUTF16(kUtf32, u16b, 6, VEK_UTF_STRICT));
    // Four UTF-8 bytes need four bytes; three are left.
    char u8[11];
    EXPECT_FALSE(VekConvertUTF32ToUTF8(kUtf32, u8, 10, VEK_UTF_STRICT));
    EXPECT_STREQ(u8, "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_TRUE(VekConvertUTF32ToUTF8(kUtf32, u8, 11, VEK_UTF_STRICT));
}

TEST(VekUtf, StrictAndLenientFlags)
{
    uint16_t lone16[] = {0x41, 0xD800, 0x42, 0};
    uint16_t loneLow16[] = {0xDC00, 0};
    uint16_t highAtEnd16[] = {0x41, 0xDBFF, 0};
    uint32_t u32[8];
    char u8[16];
    EXPECT_FALSE(VekConvertUTF16ToUTF32(lone16, u32, 8, VEK_UTF_STRICT));
    EXPECT_EQ(u32[0], 0x41u);
    // A strict failure keeps what came before the bad unit and terminates it there.
    EXPECT_EQ(u32[1], 0u);
    ASSERT_TRUE(VekConvertUTF16ToUTF32(lone16, u32, 8, VEK_UTF_LENIENT));
    // The lenient flag turns the lone surrogate into one U+FFFD and goes on with the next unit, so
    // 0x42 survives.
    EXPECT_EQ(u32[1], 0xFFFDu);
    EXPECT_EQ(u32[2], 0x42u);
    EXPECT_FALSE(VekConvertUTF16ToUTF8(loneLow16, u8, 16, VEK_UTF_STRICT));
    ASSERT_TRUE(VekConvertUTF16ToUTF8(loneLow16, u8, 16, VEK_UTF_LENIENT));
    EXPECT_STREQ(u8, "\xEF\xBF\xBD");
    EXPECT_FALSE(VekConvertUTF16ToUTF8(highAtEnd16, u8, 16, VEK_UTF_STRICT));
    EXPECT_TRUE(VekConvertUTF16ToUTF8(highAtEnd16, u8, 16, VEK_UTF_LENIENT));

    uint32_t sur32[] = {0xDFFF, 0};
    uint16_t u16[8];
    EXPECT_FALSE(VekConvertUTF32ToUTF16(sur32, u16, 8, VEK_UTF_STRICT));
    EXPECT_TRUE(VekConvertUTF32ToUTF16(sur32, u16, 8, VEK_UTF_LENIENT));
    EXPECT_EQ(u16[0], 0xFFFD);
    // One past the last code point. The lenient flag replaces surrogates but does not accept this
    // value.
    uint32_t big32[] = {0x110000, 0};
    EXPECT_FALSE(VekConvertUTF32ToUTF8(big32, u8, 16, VEK_UTF_LENIENT));

    // Ill-formed UTF-8 fails under both flags.
    const char* bad8[] = {
        "\xC0\xAF",         // overlong "/"
        "\xE0\x80\xAF",     // overlong
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "a\xC3",            // cut off
        "\xE2\x28\xA1",     // bad continuation
        "\x80",             // lone continuation
        "\xFF",
    };
    // Decoded without checks, C0 AF would give 0x2F, ED A0 80 would give 0xD800 and F4 90 80 80
    // would give 0x110000.
    for (const char* s : bad8)
    {
        EXPECT_FALSE(VekConvertUTF8ToUTF16(s, u16, 8, VEK_UTF_STRICT)) << s;
        EXPECT_FALSE(VekConvertUTF8ToUTF32(s, u32, 8, VEK_UTF_LENIENT)) << s;
    }
}
