/*
 * Checks a printf-like formatter that compares each conversion with the type of the value passed
 * for it. A format that does not match gives -1 and an empty buffer; otherwise the result is the
 * length of the whole text, even if the buffer held less. Fmt turns a refusal into a fixed marker,
 * so one string comparison covers both outcomes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "lib/VekStd/VekFormat.h"

namespace
{

// The buffer is filled with 'Z' first, so a missing terminator or a refusal that leaves the buffer
// alone is noticed. The length check holds for results shorter than 128 characters; longer ones
// need a direct call.
template <class... A>
std::string Fmt(const char* pFormat, const A&... values)
{
    char buf[128];
    std::memset(buf, 'Z', sizeof(buf));
    int n = Vek_Format(buf, sizeof(buf), pFormat, values...);
    if (n < 0)
    {
        EXPECT_STREQ(buf, "") << pFormat;
        return "<refused>";
    }
    EXPECT_EQ((size_t)n, std::strlen(buf)) << pFormat;
    return buf;
}

} // namespace

TEST(VekFormat, MatchingConversionsFormatAsPrintf)
{
    EXPECT_EQ(Fmt("plain"), "plain");
    EXPECT_EQ(Fmt("100%%"), "100%");
    EXPECT_EQ(Fmt("%i apples", 3), "3 apples");
    EXPECT_EQ(Fmt("%05d|%-4i|%+i", 42, 7, 5), "00042|7   |+5");
    EXPECT_EQ(Fmt("%s has %i", "Ann", 12), "Ann has 12");
    EXPECT_EQ(Fmt("%.2s", "abcdef"), "ab");
    EXPECT_EQ(Fmt("%x %X %o %u", 255u, 255, 8, 7u), "ff FF 10 7");
    EXPECT_EQ(Fmt("%c%c", 'o', 'k'), "ok");
    // 2.25 is exact in binary, so one decimal is a tie and rounds to the even digit, 2.2.
    EXPECT_EQ(Fmt("%.1f %g", 2.25, 0.5f), "2.2 0.5");
    EXPECT_EQ(Fmt("%lld %llu", (int64_t)1 << 40, (uint64_t)1 << 40), "1099511627776 1099511627776");
    // A 32-bit value prints as printf prints it, whatever the length modifier.
    EXPECT_EQ(Fmt("%x %u %li", -1, -1, -1), "ffffffff 4294967295 -1");
    // The length modifier keeps the low bits: 257 is 0x101 and leaves 1 in a byte, 65537 is
    // 0x10001 and leaves 1 in 16 bits.
    EXPECT_EQ(Fmt("%hhu %hi", 257, 65537), "1 1");
    // Values beyond the conversions are ignored.
    EXPECT_EQ(Fmt("only %i", 1, 2, "three"), "only 1");
    EXPECT_EQ(Fmt("%s", std::string("x").c_str()), "x");
}

TEST(VekFormat, RefusesWhatDoesNotMatchOrIsUnsafe)
{
    int n = 0;
    // Each format gets a single int, so "%i%i" fails for want of a second value. Widths and
    // precisions of 1000 are refused, while 999 is still accepted in the test below.
    const char* cases[] = {
        "%n", "%i %n", "%*i", "%.*s", "%1$i", "%s",     "%ls",     "%lc", "%S",
        "%m", "%",     "%5",  "%q",   "%i%i", "%1000i", "%.1000f", "%5%", "%hs",
    };
    for (const char* c : cases)
        EXPECT_EQ(Fmt(c, 1), "<refused>") << c;
    EXPECT_EQ(Fmt("%n", &n), "<refused>");
    EXPECT_EQ(Fmt("%i", "text"), "<refused>");
    EXPECT_EQ(Fmt("%s", 5), "<refused>");
    EXPECT_EQ(Fmt("%f", 5), "<refused>");
    EXPECT_EQ(Fmt("%d", 2.5), "<refused>");
    EXPECT_EQ(Fmt("%s", (const char*)nullptr), "<refused>");
    EXPECT_EQ(Fmt("%p", "text"), "<refused>");
    EXPECT_EQ(Fmt("no values %i"), "<refused>");
    // Flags repeated past any real use are refused, not copied.
    EXPECT_EQ(Fmt(("%" + std::string(100, '-') + "i").c_str(), 1), "<refused>");
    // All five flags together are accepted. The precision gives 007, the plus sign wins over the
    // blank, and left alignment fills the width of 5 at the end.
    EXPECT_EQ(Fmt("%-+ #05.3i", 7), "+007 ");
}

TEST(VekFormat, OutputIsBoundedAndCountsTheWholeText)
{
    char buf[6];
    // The full text "abcd-1234" has 9 characters; the buffer takes 5 of them and the terminator.
    EXPECT_EQ(Vek_Format(buf, sizeof(buf), "%s-%i", "abcd", 1234), 9);
    EXPECT_STREQ(buf, "abcd-");
    EXPECT_EQ(Vek_Format(buf, sizeof(buf), "%999i", 1), 999);
    EXPECT_STREQ(buf, "     ");
    // No buffer and size 0 is a way to measure the text without writing it.
    EXPECT_EQ(Vek_Format(nullptr, 0, "%i", 12345), 5);
    buf[0] = 'x';
    EXPECT_EQ(Vek_Format(buf, 1, "%i", 12345), 5);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(Vek_FormatChecked(buf, sizeof(buf), nullptr, nullptr, 0), -1);
}
