/*
 * Checks the text helpers for trimmed comparison and copying, for parsing, and for wildcard
 * matching. The parsers share one convention: the caller passes a position by reference, each call
 * moves it past what it consumed, and so repeated calls walk through a text. Several tests
 * therefore check the position as well as the value. Most cases sit at the edges: null, empty or
 * cut input and bytes from 0x80 up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/VekStd/VekString.h"

TEST(VekString, TrimmedComparisonIgnoresBlanksControlAndHighBytes)
{
    // Blanks are ignored at both ends but not inside a text. A null on either side compares equal
    // to anything, so a result of 0 does not prove that both texts exist.
    struct Case
    {
        const char* a;
        const char* b;
        bool ignoreCase;
        bool equal;
    } cases[] = {
        {" \tname\r\n", "name", false, true},
        {"name\xA0", "name", false, true},     // 0xA0 counts as a blank
        {"\x80\xFFname", "name", false, true}, // so does every byte from 0x80
        {"\x01name\x1F", "name", false, true},
        {"Name", "nAME", true, true},
        {"Name", "nAME", false, false},
        {"na me", "name", true, false}, // inner blanks count
        {"", "   ", false, true},
        {"ab", "abc", true, false},
        {nullptr, "anything", false, true},
        {"anything", nullptr, true, true},
    };
    for (const Case& c : cases)
    {
        int r = VekCompareStringIgnoreLeadingAndTrailingBlanks(c.a, c.b, c.ignoreCase);
        // Null is replaced before printing, because a null char pointer must not be written to a
        // stream as text.
        EXPECT_EQ(r == 0, c.equal) << (c.a ? c.a : "NULL") << " / " << (c.b ? c.b : "NULL");
    }
    EXPECT_LT(VekCompareStringIgnoreLeadingAndTrailingBlanks("abc", "abd", false), 0);
    // Only after trimming is 'b' compared with 'a'; untrimmed, the leading blank would decide the
    // order.
    EXPECT_GT(VekCompareStringIgnoreLeadingAndTrailingBlanks("b", " a ", false), 0);
    // Longer than the short-name stack buffer of the classic form.
    std::string a(3000, 'x'), b = "  " + std::string(3000, 'X') + "\n";
    EXPECT_EQ(VekCompareStringIgnoreLeadingAndTrailingBlanks(a.c_str(), b.c_str(), true), 0);
}

TEST(VekString, TrimmedCopyIsBoundedByTheDestination)
{
    char buf[8];
    std::memset(buf, '#', sizeof(buf));
    // Size 0 writes nothing at all.
    VekCopyStringIgnoreLeadingAndTrailingBlanks("  abc  ", 7, buf, 0);
    EXPECT_EQ(buf[0], '#');
    // One byte has room for the terminator alone, and the byte behind it stays untouched.
    VekCopyStringIgnoreLeadingAndTrailingBlanks("  abc  ", 7, buf, 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(buf[1], '#');
    // The text is trimmed before it is cut, so the 7 characters that fit begin with 'a' and not
    // with the blanks.
    VekCopyStringIgnoreLeadingAndTrailingBlanks("  abcdefghij  ", 14, buf, sizeof(buf));
    EXPECT_STREQ(buf, "abcdefg");
    // The bytes 0xA0 and 0x90 are trimmed like blanks, while the blank between x and y is kept.
    VekCopyStringIgnoreLeadingAndTrailingBlanks("\xA0 x y\t\x90", 7, buf, sizeof(buf));
    EXPECT_STREQ(buf, "x y");
    // Only the given length of the source counts.
    VekCopyStringIgnoreLeadingAndTrailingBlanks(" abc def", 4, buf, sizeof(buf));
    EXPECT_STREQ(buf, "abc");
    VekCopyStringIgnoreLeadingAndTrailingBlanks("   ", 3, buf, sizeof(buf));
    EXPECT_STREQ(buf, "");
}

TEST(VekString, ParseIntWalksWordsAndStopsOnTheTerminator)
{
    const char* t = " 12\t-7";
    int pos = 0;
    EXPECT_EQ(VekParseInt(t, pos), 12);
    EXPECT_EQ(VekParseInt(t, pos), -7);
    // Position 6 is the terminator. The parser stops on it and does not step over it, so further
    // calls return 0 without reading past the end.
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(VekParseInt(t, pos), 0);
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(t[pos], 0);

    pos = 0;
    EXPECT_EQ(VekParseInt("42abc 5", pos), 42); // conversion stops at the first non-digit
    // The first call consumed the whole word "42abc" and not just its digits, so this one starts
    // at the 5.
    EXPECT_EQ(VekParseInt("42abc 5", pos), 5);
    pos = 0;
    // Values are limited to the range of a byte: 300 becomes 255 and -4 becomes 0.
    EXPECT_EQ(VekParseUnsignedChar("300 -4", pos), 255);
    EXPECT_EQ(VekParseUnsignedChar("300 -4", pos), 0);
    // A negative position gives 0 instead of reading in front of the text.
    pos = -1;
    EXPECT_EQ(VekParseInt("5", pos), 0);
}

TEST(VekString, ParseWordCutsAndConsumesTheNextCharacter)
{
    // Holds three characters and the terminator, so longer words are cut.
    char w[4];
    int pos = 0;
    ASSERT_TRUE(VekParseWord("abcdef gh", pos, w, sizeof(w)));
    EXPECT_STREQ(w, "abc");
    EXPECT_EQ(pos, 4); // past "d", the first character not copied
    // The rest of the cut word is read as a word of its own, and its 'd' is lost because the first
    // call had consumed it.
    ASSERT_TRUE(VekParseWord("abcdef gh", pos, w, sizeof(w)));
    EXPECT_STREQ(w, "ef");
    // A byte from 0x80 up ends a word.
    pos = 0;
    ASSERT_TRUE(VekParseWord("ab\xC3\xA9z", pos, w, sizeof(w)));
    EXPECT_STREQ(w, "ab");
    // The byte 0xC3 at index 2 ended the word and was consumed with it, so the position is 3.
    EXPECT_EQ(pos, 3);
    pos = 0;
    EXPECT_FALSE(VekParseWord("   ", pos, w, sizeof(w)));
    // A buffer of 1 has no room for a character, so this is a failure and not an empty word. The
    // assignment in the argument resets the position and passes it by reference.
    EXPECT_FALSE(VekParseWord("abc", pos = 0, w, 1));
    EXPECT_FALSE(VekParseWord(nullptr, pos = 0, w, sizeof(w)));
}

TEST(VekString, ParseBoolAndRGB)
{
    // The first four letters decide, in any case and after leading blanks, so "trueish" is true.
    // Other usual spellings such as "1" and "yes" are false.
    struct Case
    {
        const char* text;
        bool result;
    } cases[] = {
        {"true", true}, {"TRUE", true}, {"  tRuE ", true}, {"trueish", true}, {"tru", false},
        {"1", false},   {"yes", false}, {"", false},       {"false", false},
    };
    for (const Case& c : cases)
    {
        int pos = 0;
        EXPECT_EQ(VekParseBool(c.text, pos), c.result) << c.text;
    }
    int pos = 0;
    // Red is the lowest byte, then green, then blue: 255 + 128 * 256 = 33023.
    EXPECT_EQ(VekParseRGB("255 128 0", pos), 33023u);
    pos = 0;
    // Colour parts are not limited as VekParseUnsignedChar does it: the low byte of 256 is 0, so
    // red becomes 0 and not 255.
    EXPECT_EQ(VekParseRGB("256 0 0", pos) & 0xFF, 0u);
    pos = 0;
    EXPECT_EQ(VekParseRGB("1 2 3", pos), 0x030201u);
}

TEST(VekString, WildCompareTable)
{
    // '?' stands for exactly one character and '*' for any run, also an empty one; letter case
    // counts. In "*A*B" against "xxAyyBzzB" the first B is not at the end, so the matcher has to
    // go on to a later one.
    struct Case
    {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*", "", true},
        {"*", "ANYTHING.PNG", true},
        {"A?C", "ABC", true},
        {"A?C", "A.C", true},
        {"A?C", "aBC", false},
        {"A?C", "ABCD", false},
        {"A?C", "AC", false},
        {"*.PNG", "TITLE.PNG", true},
        {"*.PNG", "TITLE.png", false},
        {"TITLE.*", "TITLE.VKM", true},
        {"T*E.*", "TITLE.VKM", true},
        {"*A*B*", "xxAyyBzz", true},
        {"*A*B", "xxAyyBzzB", true},
        {"*A*B", "xxAyyBzz", false},
        {"**", "x", true},
        {"", "", true},
        {"", "x", false},
        {"abc", "abc", true},
        {"a*c", "ab", false},
        {"?*", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vek_WildCompare(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}
