/*
 * Checks CString from outside, through its public calls and the address its const char* conversion
 * returns. Equal addresses prove that two strings share one buffer, and unequal ones that a write
 * or a lock has separated them. Where a call has many edge arguments, a table of cases feeds a
 * loop that builds a fresh string for each row and compares text, return value and often length.
 * The tests share no state apart from _afxPchNil, the one empty string that empty CStrings point
 * at, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "MacUtils/Mfc/String.h"

// Two strings share a buffer when they point at the same characters.
static bool Shares(const CString& a, const CString& b)
{
    // The casts are needed: a == b on the strings themselves would compare the text, and two
    // separate buffers holding equal text would then count as shared.
    return (const char*)a == (const char*)b;
}

// Both ways of copying, construction and assignment, must share. The first write to b or c then
// has to move that string to a buffer of its own.
TEST(CString, CopiesShareUntilOneChanges)
{
    CString a("abcdef");
    CString b(a);
    CString c;
    c = a;
    EXPECT_TRUE(Shares(a, b));
    EXPECT_TRUE(Shares(a, c));

    // Three strings use one buffer here. A write in place would also show up in a, which is why a
    // is compared again after both changes.
    b.SetAt(0, 'X');
    c += "!";
    EXPECT_STREQ(a, "abcdef");
    EXPECT_STREQ(b, "Xbcdef");
    EXPECT_STREQ(c, "abcdef!");
    EXPECT_FALSE(Shares(a, b));
}

// Every changing operation applied to a copy leaves the original as it was.
TEST(CString, EveryWriteCopiesASharedBuffer)
{
    // A failure message gives only the index into this array, so the order of the entries tells
    // which operation broke.
    const std::function<void(CString&)> ops[] = {
        [](CString& s) { s.SetAt(1, 'Z'); },
        [](CString& s) { s.MakeUpper(); },
        [](CString& s) { s.MakeLower(); },
        [](CString& s) { s.MakeReverse(); },
        [](CString& s) { s.Replace('a', 'q'); },
        [](CString& s) { s.Replace("ab", "xyz"); },
        [](CString& s) { s.Remove('a'); },
        [](CString& s) { s.Insert(2, 'q'); },
        [](CString& s) { s.Insert(2, "qq"); },
        [](CString& s) { s.Delete(1, 2); },
        [](CString& s) { s.TrimLeft(); },
        [](CString& s) { s.TrimRight(); },
        [](CString& s) { s.TrimLeft(' '); },
        [](CString& s) { s.TrimRight("a "); },
        [](CString& s) { s += 'x'; },
        [](CString& s) { s += "xy"; },
        [](CString& s) { s = "other"; },
        [](CString& s) { s.Empty(); },
        [](CString& s) { s.GetBuffer(0)[0] = '#'; },
        [](CString& s) { s.GetBufferSetLength(3); },
        [](CString& s) { s.Format("%d", 42); },
    };
    for (size_t i = 0; i < sizeof(ops) / sizeof(ops[0]); ++i)
    {
        // The text gives the operations something to change: outer spaces for the trims, both
        // letter cases for MakeUpper and MakeLower, "ab" and 'a' for Replace and Remove. It is 8
        // characters long, the length checked below.
        CString original(" abAB a ");
        CString copy(original);
        // The pair is built anew on each turn, so the buffer is shared again before the next
        // operation writes.
        ops[i](copy);
        EXPECT_STREQ(original, " abAB a ") << "operation " << i;
        EXPECT_EQ(original.GetLength(), 8) << "operation " << i;
    }
}

// A locked string keeps its buffer to itself: copies get their own characters, and assigning or
// emptying keeps the address. Unlocking allows sharing again.
TEST(CString, LockedBufferIsNeverShared)
{
    CString a("locked");
    a.LockBuffer();
    CString b(a);
    CString c;
    c = a;
    EXPECT_FALSE(Shares(a, b));
    EXPECT_FALSE(Shares(a, c));
    EXPECT_STREQ(b, "locked");

    // Assigning to a locked string writes into its own buffer.
    const char* before = a;
    // "lock" needs 4 characters and the buffer already holds 6, so the new text fits without a new
    // allocation and the saved address stays valid.
    a = CString("lock");
    EXPECT_EQ((const char*)a, before);
    EXPECT_STREQ(a, "lock");
    a.Empty();
    EXPECT_EQ((const char*)a, before);
    EXPECT_TRUE(a.IsEmpty());
    a.UnlockBuffer();
    // The string is empty by now, so this covers sharing after both the unlock and the Empty call.
    CString d(a);
    EXPECT_TRUE(Shares(a, d));
}

TEST(CString, EmptyFormsShareTheEmptyString)
{
    // The cast picks the const char* constructor; a bare nullptr would fit the const unsigned
    // char* one just as well.
    CString a((const char*)nullptr);
    CString b("");
    CString c('x', 0);
    // A negative repeat count is treated as zero.
    CString d('x', -3);
    CString e("abc", 0);
    CString f;
    // The loop goes over pointers because a list of CString values would hold copies, and the test
    // would then no longer look at the strings built above.
    for (const CString* s : {&a, &b, &c, &d, &e, &f})
    {
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ((const char*)*s, _afxPchNil);
    }
    EXPECT_EQ((const char*)AfxGetEmptyString(), _afxPchNil);
    // Copies of locked-looking empty strings stay on the empty string.
    CString g(a);
    EXPECT_EQ((const char*)g, _afxPchNil);
    // All these strings read the same terminator, so a single stray write to it would make each of
    // them look non-empty.
    EXPECT_EQ(_afxPchNil[0], '\0');
}

TEST(CString, Construction)
{
    EXPECT_STREQ(CString('x', 3), "xxx");
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    // There is no terminator after 'c', so the constructor has to rely on the count of 3 alone.
    const char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_STREQ(CString(unterminated, 3), "abc");
    EXPECT_STREQ(CString((const unsigned char*)"uc"), "uc");
}

// The shares field says whether the result must point at the source's own characters, which is
// expected when the whole text is taken.
struct MidCase
{
    const char* text;
    int first;
    int count; // -99: the one-argument form
    const char* expected;
    bool shares;
};

TEST(CString, MidLeftRightBoundaries)
{
    // A negative start is moved to 0 before the count applies, so Mid(-5, 2) gives "ab" and not an
    // empty string. With INT_MAX, first + count would overflow, so the count has to be limited to
    // the 4 characters left after index 2. The empty source shares because both strings sit on the
    // common empty string.
    const MidCase cases[] = {
        {"abcdef", 0, 6, "abcdef", true},      {"abcdef", 2, 100, "cdef", false},
        {"abcdef", 2, INT_MAX, "cdef", false}, {"abcdef", -5, 2, "ab", false},
        {"abcdef", 1, -1, "", false},          {"abcdef", 6, 1, "", false},
        {"abcdef", 7, 1, "", false},           {"abc", 10, -99, "", false},
        {"abc", 0, -99, "abc", true},          {"abc", -4, -99, "abc", true},
        {"abc", 1, -99, "bc", false},          {"", 0, 5, "", true},
    };
    for (const MidCase& c : cases)
    {
        CString s(c.text);
        CString r = c.count == -99 ? s.Mid(c.first) : s.Mid(c.first, c.count);
        EXPECT_STREQ(r, c.expected) << c.text << " Mid(" << c.first << ", " << c.count << ")";
        EXPECT_EQ(Shares(r, s), c.shares) << c.text << " Mid(" << c.first << ", " << c.count << ")";
    }

    CString s("abcdef");
    EXPECT_TRUE(Shares(s.Left(6), s));
    EXPECT_TRUE(Shares(s.Left(60), s));
    EXPECT_STREQ(s.Left(2), "ab");
    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_TRUE(Shares(s.Right(6), s));
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(-1), "");
    // The argument is a set, so its order does not matter: a, b and c are all in "cba" and d ends
    // the run.
    EXPECT_STREQ(s.SpanIncluding("cba"), "abc");
    // The run ends at d, the first character found in the set. An empty set stops nothing and
    // yields the whole text.
    EXPECT_STREQ(s.SpanExcluding("dx"), "abc");
    EXPECT_STREQ(s.SpanExcluding(""), "abcdef");
}

// The result field is what Delete returns: the length before the deletion. Removing 2 of 6
// characters leaves "adef" but returns 6.
struct EditCase
{
    const char* text;
    int index;
    int count;
    const char* expected;
    int result;
};

TEST(CString, DeleteBoundaries)
{
    // An index of -3 counts as 0 and the count stays 1, so only a is removed. Counts past the end
    // are cut to what is left, even INT_MAX, where index + count would overflow. Zero or negative
    // counts and an index at the end change nothing.
    const EditCase cases[] = {
        {"abcdef", 1, 2, "adef", 6},
        {"abcdef", 4, 10, "abcd", 6},
        {"abcdef", 4, INT_MAX, "abcd", 6},
        {"abcdef", -3, 1, "bcdef", 6},
        {"abcdef", 0, 0, "abcdef", 6},
        {"abcdef", 0, -2, "abcdef", 6},
        {"abcdef", 6, 1, "abcdef", 6},
        {"abcdef", 0, 6, "", 6},
        {"", 0, 1, "", 0},
    };
    for (const EditCase& c : cases)
    {
        CString s(c.text);
        EXPECT_EQ(s.Delete(c.index, c.count), c.result)
            << c.text << " Delete(" << c.index << ", " << c.count << ")";
        EXPECT_STREQ(s, c.expected) << c.text << " Delete(" << c.index << ", " << c.count << ")";
        // The length is checked apart from the text, because a correct text with a stale length
        // would pass the comparison above.
        EXPECT_EQ(s.GetLength(), (int)std::strlen(c.expected));
    }
}

TEST(CString, InsertBoundaries)
{
    // Unlike Delete, Insert returns the new length: "abc" with "XY" inserted gives 5.
    struct InsertCase
    {
        const char* text;
        int index;
        const char* insert;
        const char* expected;
        int result;
    };
    // An index below 0 inserts at the front and one past the end appends. Empty or null text
    // leaves the string alone and returns its present length.
    const InsertCase cases[] = {
        {"abc", -5, "X", "Xabc", 4},     {"abc", 0, "XY", "XYabc", 5},
        {"abc", 2, "XY", "abXYc", 5},    {"abc", 3, "X", "abcX", 4},
        {"abc", 99, "XYZ", "abcXYZ", 6}, {"abc", 1, "", "abc", 3},
        {"abc", 1, nullptr, "abc", 3},   {"", 5, "X", "X", 1},
    };
    for (const InsertCase& c : cases)
    {
        CString s(c.text);
        EXPECT_EQ(s.Insert(c.index, c.insert), c.result) << c.text << " at " << c.index;
        EXPECT_STREQ(s, c.expected) << c.text << " at " << c.index;
    }
    CString s("abc");
    EXPECT_EQ(s.Insert(-5, 'q'), 4);
    EXPECT_STREQ(s, "qabc");

    // Text inserted from the string's own buffer, with and without spare room.
    CString t("abcd");
    // The source lies in the buffer that has to grow, so its characters must still be readable
    // while the new text is put together: "ab" + "abcd" + "cd".
    t.Insert(2, (const char*)t);
    EXPECT_STREQ(t, "ababcdcd");
    CString u("abcd");
    // Reserving 20 characters leaves room to insert without a new buffer. If "bcd" were shifted
    // two places first and the source read afterwards, offset 2 would hold "cb" and the result
    // would be "acbbcd".
    u.GetBuffer(20);
    u.ReleaseBuffer();
    u.Insert(1, (const char*)u + 2);
    EXPECT_STREQ(u, "acdbcd");
}

TEST(CString, ReplaceAndRemove)
{
    struct ReplaceCase
    {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
        int result;
    };
    // The search goes on behind each match: "aaa" holds "aa" once and keeps its last a, and the x
    // characters put in for "xx" are not replaced again. An empty or null search text matches
    // nothing, while a null replacement deletes the match.
    const ReplaceCase cases[] = {
        {"abab", "ab", "x", "xx", 2},   {"aaaa", "aa", "b", "bb", 2},
        {"aaa", "aa", "b", "ba", 1},    {"abc", "b", "xyz", "axyzc", 1},
        {"abc", "", "x", "abc", 0},     {"abc", nullptr, "x", "abc", 0},
        {"abc", "b", nullptr, "ac", 1}, {"abc", "abc", "", "", 1},
        {"abc", "q", "x", "abc", 0},    {"xx", "x", "xx", "xxxx", 2},
    };
    for (const ReplaceCase& c : cases)
    {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.result) << c.text;
        EXPECT_STREQ(s, c.expected) << c.text;
        EXPECT_EQ(s.GetLength(), (int)std::strlen(c.expected));
    }

    CString s("banana");
    // Replacing a character by itself counts as no change, although "banana" contains three of
    // them.
    EXPECT_EQ(s.Replace('a', 'a'), 0);
    EXPECT_EQ(s.Replace('a', 'o'), 3);
    EXPECT_STREQ(s, "bonono");
    EXPECT_EQ(s.Remove('o'), 3);
    EXPECT_STREQ(s, "bnn");
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.Remove('q'), 0);
}

TEST(CString, FindBoundaries)
{
    struct FindCase
    {
        const char* text;
        char ch;
        int start;
        int expected;
    };
    // A start at or past the end finds nothing, and a negative start searches from the beginning.
    const FindCase chars[] = {
        {"abc", 'c', 0, 2},  {"abc", 'a', 10, -1}, {"abc", 'c', 3, -1}, {"abc", 'c', 2, 2},
        {"abc", 'a', 1, -1}, {"abc", 'b', -4, 1},  {"", 'a', 0, -1},
    };
    for (const FindCase& c : chars)
        EXPECT_EQ(CString(c.text).Find(c.ch, c.start), c.expected)
            << c.text << " " << c.ch << " " << c.start;

    struct FindTextCase
    {
        const char* text;
        const char* sub;
        int start;
        int expected;
    };
    // Results count from the start of the text and not from the start index, so searching from 2
    // gives 4. An empty text is found at the very end, index 3 of "abc", but not beyond it.
    const FindTextCase texts[] = {
        {"abcabc", "bc", 0, 1}, {"abcabc", "bc", 2, 4}, {"abcabc", "bc", 5, -1},
        {"abc", "", 3, 3},      {"abc", "", 4, -1},     {"abc", "x", 0, -1},
    };
    for (const FindTextCase& c : texts)
        EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected)
            << c.text << " " << c.sub << " " << c.start;

    EXPECT_EQ(CString("abca").ReverseFind('a'), 3);
    EXPECT_EQ(CString("abca").ReverseFind('x'), -1);
    EXPECT_EQ(CString("abca").Find('b'), 1);
    EXPECT_EQ(CString("abca").Find("ca"), 2);
    // The earliest position of any listed character wins: l at 2 comes before o at 4, though o is
    // listed first.
    EXPECT_EQ(CString("hello").FindOneOf("ol"), 2);
    EXPECT_EQ(CString("hello").FindOneOf("xyz"), -1);
}

TEST(CString, GetBufferAndReleaseBuffer)
{
    CString s("abc");
    char* p = s.GetBuffer(100);
    EXPECT_STREQ(p, "abc"); // the text stays
    EXPECT_EQ(s.GetAllocLength(), 100);
    std::strcpy(p, "hello world");
    // With -1 the length is measured up to the terminator strcpy wrote. This call is needed after
    // writing through the pointer, since the string cannot notice such a write itself.
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s.GetLength(), 11);
    EXPECT_EQ(s.GetAllocLength(), 100);
    EXPECT_STREQ(s, "hello world");

    s.GetBuffer(0);
    s.ReleaseBuffer(5);
    EXPECT_STREQ(s, "hello");

    // A length past the buffer is cut to the buffer instead of overrunning it.
    s.ReleaseBuffer(1000);
    EXPECT_EQ(s.GetLength(), 100);
    // Only -1 asks for measuring; -7 gives length 0. Measuring would find 5 here, because the
    // terminator from the earlier cut still follows "hello".
    s.ReleaseBuffer(-7);
    EXPECT_EQ(s.GetLength(), 0);

    // A buffer filled to the brim without a terminator.
    CString t;
    char* q = t.GetBuffer(4);
    // The four characters come without a terminator, so the measuring below must be limited by the
    // size of the buffer.
    std::memcpy(q, "wxyz", 4);
    t.ReleaseBuffer(-1);
    EXPECT_STREQ(t, "wxyz");

    // The text shorter than asked: the request wins; longer: the text wins.
    CString u("abcdef");
    u.GetBuffer(2);
    EXPECT_GE(u.GetAllocLength(), 6);
    EXPECT_STREQ(u, "abcdef");

    CString v("xy");
    // The length becomes 5 at once, so no ReleaseBuffer follows. The first two characters keep
    // "xy"; the other three have to be filled in before the text is compared.
    char* w = v.GetBufferSetLength(5);
    EXPECT_EQ(v.GetLength(), 5);
    EXPECT_EQ(w[5], '\0');
    w[2] = 'z';
    w[3] = 'z';
    w[4] = 'z';
    EXPECT_STREQ(v, "xyzzz");
    v.GetBufferSetLength(1);
    EXPECT_STREQ(v, "x");
    // Cutting the text to 1 character does not promise less memory; FreeExtra brings the
    // allocation down to the length. Either call may move the text, so w is not used after them.
    v.FreeExtra();
    EXPECT_EQ(v.GetAllocLength(), 1);
    EXPECT_STREQ(v, "x");

    // The empty string is never written.
    CString e;
    // No buffer was requested, so there is no room for the 3 characters claimed next and the
    // length must stay 0.
    e.GetBuffer(0);
    e.ReleaseBuffer(3);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(_afxPchNil[0], '\0');
}

TEST(CString, AppendingAndConcatenation)
{
    CString s("ab");
    s += "";
    EXPECT_STREQ(s, "ab");
    s += 'c';
    s += CString("de");
    s += (const char*)nullptr;
    EXPECT_STREQ(s, "abcde");
    // The appended text may move or lose its terminator while it is being copied, so its length of
    // 5 must be fixed beforehand.
    s += s; // from its own buffer
    EXPECT_STREQ(s, "abcdeabcde");

    CString a("x");
    EXPECT_STREQ(a + CString("y"), "xy");
    EXPECT_STREQ(a + "y", "xy");
    EXPECT_STREQ("y" + a, "yx");
    EXPECT_STREQ(a + 'z', "xz");
    EXPECT_STREQ('z' + a, "zx");
    EXPECT_STREQ(CString() + CString(), "");

    // Assigning a part of the string's own text.
    CString b("hello world");
    // Source and target overlap in one buffer; "world" starts at offset 6 and must survive being
    // copied to the front.
    b = (const char*)b + 6;
    EXPECT_STREQ(b, "world");
    b = 'q';
    EXPECT_STREQ(b, "q");
}

TEST(CString, Comparisons)
{
    CString a("abc"), b("abd"), A("ABC");
    EXPECT_LT(a.Compare("abd"), 0);
    EXPECT_EQ(a.Compare("abc"), 0);
    EXPECT_GT(b.Compare(a), 0);
    EXPECT_NE(a.Compare(A), 0);
    EXPECT_EQ(a.CompareNoCase("ABC"), 0);
    EXPECT_LT(a.CompareNoCase("ABD"), 0);
    // The two bytes differ by 0x20, just like an ASCII capital and its small letter, so folding
    // that bit without a range check would make them equal.
    EXPECT_NE(CString("\xC9").CompareNoCase("\xE9"), 0); // ASCII letters only
    EXPECT_EQ(a.Collate("abc"), 0);
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != A);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE("abb" < a);
    EXPECT_TRUE(b > "abc");
    EXPECT_TRUE(a <= "abc");
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(A < a); // byte order
    // This holds only if bytes compare as unsigned: 0xE9 is 233, above 122 for z, but would be -23
    // as a signed char.
    EXPECT_TRUE(CString("\xE9") > CString("z"));
    EXPECT_EQ(a[1], 'b');
    EXPECT_EQ(a.GetAt(2), 'c');
}

TEST(CString, CaseReverseAndTrim)
{
    CString s("MiXeD 1");
    s.MakeUpper();
    EXPECT_STREQ(s, "MIXED 1");
    s.MakeLower();
    EXPECT_STREQ(s, "mixed 1");
    s.MakeReverse();
    EXPECT_STREQ(s, "1 dexim");

    CString t(" \t\n text \r\n");
    t.TrimLeft();
    EXPECT_STREQ(t, "text \r\n");
    t.TrimRight();
    EXPECT_STREQ(t, "text");
    EXPECT_EQ(t.GetLength(), 4);

    CString u("xxyxzxx");
    // Only the run at the end goes; the x between y and z stays because z stops the trimming.
    u.TrimRight('x');
    EXPECT_STREQ(u, "xxyxz");
    u.TrimLeft('x');
    EXPECT_STREQ(u, "yxz");

    CString v("abcXabc");
    v.TrimLeft("ba");
    EXPECT_STREQ(v, "cXabc"); // only the leading run
    v.TrimLeft("");
    EXPECT_STREQ(v, "cXabc");
    // Characters of the set are removed in any order: first c, then b, until a stops it. An empty
    // or null set removes nothing.
    v.TrimRight("cb");
    EXPECT_STREQ(v, "cXa");
    v.TrimRight((const char*)nullptr);
    EXPECT_STREQ(v, "cXa");

    CString all("aaa");
    all.TrimLeft('a');
    EXPECT_TRUE(all.IsEmpty());
}

TEST(CString, Format)
{
    CString s;
    s.Format("%s-%d-%5.2f-%c", "ab", -12, 3.14159, 'z');
    EXPECT_STREQ(s, "ab--12- 3.14-z");
    // %I64d is the Microsoft spelling for 64-bit integers, and both values need more than 32 bits.
    // The star takes its width, 4, from the arguments, so reading an earlier argument in the wrong
    // size would also spoil this last field.
    s.Format("%I64d|%I64u|%%|%*d", (long long)-5000000000LL, (unsigned long long)5000000000ULL, 4,
             7);
    EXPECT_STREQ(s, "-5000000000|5000000000|%|   7");
    // The long text makes sure that the result is not cut to some small fixed size: 5000
    // characters plus the two brackets.
    std::string big(5000, 'q');
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    // The unsigned argument selects the overload that takes a number instead of a format text. The
    // string held 5002 characters before, so the empty result shows that the old text is dropped.
    s.Format(7u);
    EXPECT_TRUE(s.IsEmpty());
    s.Format("");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, MoveLeavesTheSourceEmpty)
{
    CString a("moved");
    // The address is kept to prove that moving hands over the buffer itself; equal text alone
    // would also pass after a copy.
    const char* p = a;
    CString b(std::move(a));
    EXPECT_EQ((const char*)b, p);
    EXPECT_TRUE(a.IsEmpty()); // NOLINT(bugprone-use-after-move)
    CString c("x");
    c = std::move(b);
    EXPECT_EQ((const char*)c, p);
}
