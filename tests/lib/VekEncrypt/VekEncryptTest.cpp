/*
 * Checks the scrambler's two forms and their wrapping for web posts. The letter form turns each
 * byte into a high and a low letter and adds one check byte, so n bytes give 2n + 2 letters, and a
 * changed letter is noticed. The simple binary form keeps the length and carries no check. Both
 * can follow a fixed 39-character prefix, and a reply without that prefix is handed back as it
 * came, with a false result. Round trips alone would miss a change made to both directions at
 * once, so the last test compares against stored answers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lib/VekEncrypt/VekEncrypt.h"

namespace
{

// The seed is fixed by the caller, so a failure comes back with the same bytes on the next run.
std::vector<unsigned char> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(n);
    for (auto& b : v)
        b = (unsigned char)rng();
    return v;
}

// Returns the letters up to the terminator. The buffer starts as zeros, so if the call fails
// without writing, the result is an empty string and the test goes on with the failure noted.
std::string Scramble(const std::string& text)
{
    std::vector<char> out(2 * text.size() + 4);
    EXPECT_TRUE(vekEncrypt(text.c_str(), out.data(), (int)out.size(), 0));
    return out.data();
}

// Both prefixes are 39 characters long (15 + 13 + 6 + 5), the number used throughout the tests
// below. Each has four "=" signs, and the payload starts right after the fourth.
const char kTextPrefix[] = "action=decrypt&type=vekenc1&key=0&data=";
const char kBinPrefix[] = "action=decrypt&type=simpbin&key=0&data=";

} // namespace

TEST(VekEncrypt, TablesMeetTheirRules)
{
    // 256 distinct values mean that no two indexes share one, so a value leads back to a single
    // index. A repeated entry would make some bytes impossible to recover.
    std::set<int> k1(g_aryVekEncryptKey1, g_aryVekEncryptKey1 + 256);
    std::set<int> k2(g_aryVekEncryptKey2, g_aryVekEncryptKey2 + 256);
    EXPECT_EQ(k1.size(), 256u);
    EXPECT_EQ(k2.size(), 256u);
    for (const char* alphabet : {g_aryVekEncryptHexKeyHigh, g_aryVekEncryptHexKeyLow})
    {
        std::set<char> letters(alphabet, alphabet + 16);
        EXPECT_EQ(letters.size(), 16u);
        for (char c : letters)
            EXPECT_TRUE(c >= 'a' && c <= 'z');
    }
    for (int v = 0; v < 16; ++v)
    {
        EXPECT_EQ(hexCharToDecimalSecret(decimalToHexCharSecret(v, true), true), v);
        EXPECT_EQ(hexCharToDecimalSecret(decimalToHexCharSecret(v, false), false), v);
    }
    // A digit has to be 0 to 15. Out of range gives a blank in one direction and 32, the blank's
    // code, in the other, which no real digit can equal.
    EXPECT_EQ(decimalToHexCharSecret(16, true), ' ');
    EXPECT_EQ(hexCharToDecimalSecret('A', false), 32);
    EXPECT_EQ(VekEncryptFindIndexFromValueInKey(g_aryVekEncryptKey1, g_aryVekEncryptKey1[77]), 77);
    // A null table gives 0, which is also a valid index, so the result alone does not show the
    // error.
    EXPECT_EQ(VekEncryptFindIndexFromValueInKey(nullptr, 5), 0);
}

TEST(VekEncrypt, LetterFormRoundTripsAtEverySize)
{
    for (size_t n : {1u, 2u, 3u, 255u, 1000u, 210000u})
    {
        std::vector<unsigned char> data = RandomBytes(n, (unsigned)n);
        // The 'X' filling is a capital, so a position the scrambler left unwritten fails the
        // letter check below.
        std::vector<char> letters(2 * n + 4, 'X');
        ASSERT_TRUE(vekEncryptFromBuf(data.data(), (int)n, letters.data(), (int)letters.size(), 0))
            << n;
        // For 3 bytes this is 8 letters: 6 for the data and 2 for the check byte.
        ASSERT_EQ(std::strlen(letters.data()), 2 * n + 2) << n;
        for (size_t i = 0; i < 2 * n + 2; ++i)
            ASSERT_TRUE(letters[i] >= 'a' && letters[i] <= 'z');
        std::vector<unsigned char> back(n);
        int len = -1;
        // Room for exactly n bytes is enough, since this form reports a length and needs no place
        // for a terminator.
        ASSERT_TRUE(vekDecryptToBuf(letters.data(), back.data(), (int)n, &len, 0)) << n;
        EXPECT_EQ(len, (int)n);
        EXPECT_EQ(back, data);
        // One byte of room short.
        EXPECT_FALSE(vekDecryptToBuf(letters.data(), back.data(), (int)n - 1, &len, 0));
    }
}

TEST(VekEncrypt, TextRoundTripAndDeterminism)
{
    std::string s1 = Scramble("Hello, town!");
    EXPECT_EQ(s1, Scramble("Hello, town!")); // no salt
    EXPECT_NE(s1, Scramble("Hello, town?"));
    char out[64];
    // Without zeros in the buffer, the comparison below holds only if the decoder writes the
    // terminator itself.
    std::memset(out, 'X', sizeof(out));
    ASSERT_TRUE(vekDecrypt(s1.c_str(), out, 13, 0)); // 12 characters and the terminator
    EXPECT_STREQ(out, "Hello, town!");
    // The text alone would fit in 12 bytes, but not its terminator.
    EXPECT_FALSE(vekDecrypt(s1.c_str(), out, 12, 0));
    // Trailing line ends, blanks and other non-letters are ignored.
    for (const char* tail : {"\r\n", " ", "\t\x01", "0"})
    {
        ASSERT_TRUE(vekDecrypt((s1 + tail).c_str(), out, sizeof(out), 0)) << tail;
        EXPECT_STREQ(out, "Hello, town!");
    }
}

TEST(VekEncrypt, ChangedLetterFailsTheCheck)
{
    std::string s = Scramble("saved game snapshot");
    char out[64];
    for (size_t i = 0; i < s.size(); ++i)
    {
        std::string bad = s;
        // The next letter may or may not belong to the alphabet for this position; it has to fail
        // both ways, by the check byte or as an unknown letter. 'z' wraps to 'a' to stay among the
        // small letters.
        bad[i] = bad[i] == 'z' ? 'a' : (char)(bad[i] + 1);
        EXPECT_FALSE(vekDecrypt(bad.c_str(), out, sizeof(out), 0)) << i;
    }
    // Any letter outside its alphabet is refused, also where an out-of-alphabet
    // high letter would read like the alphabet's first letter.
    for (size_t i = 0; i < s.size(); ++i)
        for (char c = 'a'; c <= 'z'; ++c)
        {
            // Letters come in pairs, high first, so even positions use one alphabet and odd
            // positions the other.
            const char* alphabet =
                (i % 2 == 0) ? g_aryVekEncryptHexKeyHigh : g_aryVekEncryptHexKeyLow;
            // Letters of the right alphabet are skipped, as one of them is the correct letter.
            if (std::memchr(alphabet, c, 16))
                continue;
            std::string bad = s;
            bad[i] = c;
            EXPECT_FALSE(vekDecrypt(bad.c_str(), out, sizeof(out), 0)) << i << c;
        }
    std::string blank = s;
    // Blanks are passed over at the end of the text, but not between letters.
    blank[4] = ' ';
    EXPECT_FALSE(vekDecrypt(blank.c_str(), out, sizeof(out), 0));
}

TEST(VekEncrypt, RoomAndArgumentChecks)
{
    const char* text = "abcde";
    std::vector<char> out(64);
    // Five characters give 12 letters and a terminator, 13 bytes in all, yet the call asks for 2n
    // + 4 = 14 and refuses 13.
    EXPECT_TRUE(vekEncrypt(text, out.data(), 2 * 5 + 4, 0));
    EXPECT_FALSE(vekEncrypt(text, out.data(), 2 * 5 + 3, 0));
    std::string s = Scramble(text);
    unsigned char buf[64];
    int len = 0;
    // The sizes in this loop are large enough for the work, so the key is what gets each call
    // refused: the tests show 0 accepted, and 1 and -1 not.
    for (int key : {1, -1})
    {
        EXPECT_FALSE(vekEncrypt(text, out.data(), 64, key));
        EXPECT_FALSE(vekEncryptFromBuf(buf, 3, out.data(), 64, key));
        EXPECT_FALSE(vekDecrypt(s.c_str(), out.data(), 64, key));
        EXPECT_FALSE(vekDecryptToBuf(s.c_str(), buf, 64, &len, key));
        EXPECT_FALSE(vekEncryptToHTTPString(text, out.data(), 64, key));
        EXPECT_FALSE(vekEncryptSimpleBinary(buf, buf + 8, 4, key));
        EXPECT_FALSE(vekDecryptSimpleBinary(buf, buf + 8, 4, key));
        // This call returns the number of bytes written, so failure is 0 and not false. The room
        // of 50 would hold the 39 + 4 needed.
        EXPECT_EQ(vekEncryptSimpleBinaryToHTTPString(buf, 4, buf + 8, 50, key), 0);
    }
    EXPECT_FALSE(vekEncrypt("", out.data(), 64, 0));
    EXPECT_FALSE(vekEncryptFromBuf(buf, 0, out.data(), 64, 0));
    EXPECT_FALSE(vekDecrypt("", out.data(), 64, 0));
    EXPECT_FALSE(vekDecryptToBuf("", buf, 64, &len, 0));
    EXPECT_FALSE(vekEncryptToHTTPString("", out.data(), 64, 0));
    EXPECT_FALSE(vekEncrypt(nullptr, out.data(), 64, 0));
    EXPECT_FALSE(vekDecrypt(s.c_str(), nullptr, 64, 0));
    // One letter is no scrambled text; two letters hold only the check byte.
    EXPECT_FALSE(vekDecrypt("a", out.data(), 64, 0));
    // Three characters, but one letter once the line end is dropped, and a byte needs two.
    EXPECT_FALSE(vekDecryptToBuf("a\r\n", buf, 64, &len, 0));
    EXPECT_FALSE(vekDecrypt("\r\n", out.data(), 64, 0));
}

TEST(VekEncrypt, HttpTextForms)
{
    char out[256];
    ASSERT_TRUE(vekEncryptToHTTPString("score=100", out, sizeof(out), 0));
    EXPECT_EQ(std::string(out, 39), kTextPrefix);
    // Nine characters give 20 letters, 59 characters with the prefix.
    EXPECT_EQ(std::strlen(out), 39u + 2 * 9 + 2);
    // Kept as a copy because `out` is written over by the next calls.
    std::string posted = out;
    // Room behind the prefix: exactly 2n+4, then one short.
    EXPECT_TRUE(vekEncryptToHTTPString("score=100", out, 39 + 22, 0));
    EXPECT_FALSE(vekEncryptToHTTPString("score=100", out, 39 + 21, 0));
    EXPECT_EQ(std::string(out, 39), kTextPrefix); // the prefix stays written

    char text[64];
    ASSERT_TRUE(vekDecryptFromHTTPString(posted.c_str(), text, sizeof(text), 0));
    EXPECT_STREQ(text, "score=100");
    // The start is recognised ignoring case.
    std::string upper = "ACTION=DECRYPT&" + posted.substr(15);
    // The 15 characters of "action=decrypt&" are swapped for capitals; the rest stays as posted.
    EXPECT_TRUE(vekDecryptFromHTTPString(upper.c_str(), text, sizeof(text), 0));

    // Plain replies pass through, cut to the buffer.
    EXPECT_FALSE(vekDecryptFromHTTPString("retval=ok", text, sizeof(text), 0));
    // False does not mean that the output is empty: the caller still gets the reply to read.
    EXPECT_STREQ(text, "retval=ok");
    EXPECT_FALSE(vekDecryptFromHTTPString("retval=ok", text, 4, 0));
    // Room for 4 holds three characters and the terminator.
    EXPECT_STREQ(text, "ret");
    std::string broken = posted;
    broken.back() = broken.back() == 'z' ? 'a' : (char)(broken.back() + 1);
    EXPECT_FALSE(vekDecryptFromHTTPString(broken.c_str(), text, sizeof(text), 0));
    // A post that fails its check is treated like a plain reply: the caller gets the whole text,
    // prefix included, and false.
    EXPECT_STREQ(text, std::string(broken, 0, sizeof(text) - 1).c_str());

    unsigned char bin[64];
    int len = 0;
    // The zero in front shows that the length is used and not a terminator.
    unsigned char raw[3] = {0, 255, 7};
    ASSERT_TRUE(vekEncryptFromBufToHTTPString(raw, 3, out, sizeof(out), 0));
    ASSERT_TRUE(vekDecryptFromHTTPStringToBuf(out, bin, sizeof(bin), &len, 0));
    EXPECT_EQ(len, 3);
    EXPECT_EQ(0, std::memcmp(bin, raw, 3));
    EXPECT_FALSE(vekEncryptFromBufToHTTPString(raw, 0, out, sizeof(out), 0));
    EXPECT_FALSE(vekDecryptFromHTTPStringToBuf("retval=ok&x=1", bin, 5, &len, 0));
    EXPECT_STREQ(reinterpret_cast<char*>(bin), "retv");
    // The length tells how long the whole reply was, 13 characters, although just 4 of them
    // fitted. A caller must not take it as the number of bytes in the buffer.
    EXPECT_EQ(len, 13);
}

TEST(VekEncrypt, SimpleBinaryForms)
{
    // 70000 runs far past the 256 entries of a key table and past 16 bits.
    for (int n : {1, 2, 100, 70000})
    {
        std::vector<unsigned char> data = RandomBytes((size_t)n, 99u + (unsigned)n);
        std::vector<unsigned char> enc(n), dec(n);
        ASSERT_TRUE(vekEncryptSimpleBinary(data.data(), enc.data(), n, 0));
        ASSERT_TRUE(vekDecryptSimpleBinary(enc.data(), dec.data(), n, 0));
        EXPECT_EQ(dec, data);

        std::vector<unsigned char> post(39 + n);
        // The return value is the full size of the post, prefix and payload: 41 for 2 bytes. There
        // is no terminator, so this is the one way to learn the length.
        ASSERT_EQ(vekEncryptSimpleBinaryToHTTPString(data.data(), n, post.data(), 39 + n, 0),
                  39 + n);
        EXPECT_EQ(std::string(post.begin(), post.begin() + 39), kBinPrefix);
        EXPECT_TRUE(std::equal(enc.begin(), enc.end(), post.begin() + 39));
        // One byte short gives 0.
        EXPECT_EQ(vekEncryptSimpleBinaryToHTTPString(data.data(), n, post.data(), 38 + n, 0), 0);

        std::vector<unsigned char> back(n);
        ASSERT_TRUE(vekDecryptSimpleBinaryFromHTTPString(post.data(), 39 + n, back.data(), n, 0));
        EXPECT_EQ(back, data);
        // The output room is checked.
        EXPECT_FALSE(
            vekDecryptSimpleBinaryFromHTTPString(post.data(), 39 + n, back.data(), n - 1, 0));
    }
}

TEST(VekEncrypt, SimpleBinaryReplies)
{
    unsigned char out[80];
    // The filling makes an output that was left alone recognisable.
    std::memset(out, 0xEE, sizeof(out));
    const char* plain = "retval=ok";
    EXPECT_FALSE(
        vekDecryptSimpleBinaryFromHTTPString((const unsigned char*)plain, 9, out, sizeof(out), 0));
    EXPECT_EQ(0, std::memcmp(out, plain, 9));
    // A plain reply bigger than the output is not copied at all.
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_FALSE(vekDecryptSimpleBinaryFromHTTPString((const unsigned char*)plain, 9, out, 8, 0));
    EXPECT_EQ(out[0], 0xEE);
    // The prefix without a fourth "=" in the first 64 bytes: false, nothing copied.
    std::string noData = "action=decrypt&" + std::string(60, 'x') + "=a=b=c";
    // The text does have a fourth "=", but at index 79, behind the 15 characters of the start and
    // the 60 of filling.
    EXPECT_FALSE(vekDecryptSimpleBinaryFromHTTPString((const unsigned char*)noData.data(),
                                                      (int)noData.size(), out, sizeof(out), 0));
    EXPECT_EQ(out[0], 0xEE);
    // An empty payload fails.
    std::string empty = kBinPrefix;
    // The bare prefix has its fourth "=" as the last byte, which leaves 0 bytes to decode.
    EXPECT_FALSE(vekDecryptSimpleBinaryFromHTTPString((const unsigned char*)empty.data(),
                                                      (int)empty.size(), out, sizeof(out), 0));
}

TEST(VekEncrypt, RangeForms)
{
    std::vector<unsigned char> src = RandomBytes(16, 5);
    unsigned char enc[16] = {}, dec[16] = {};
    // The last index is included: 2 to 9 is 8 bytes, which land at 4 to 11. The decoding call then
    // names that range as its source.
    ASSERT_TRUE(vekEncryptSimpleBinary(src.data(), 2, 9, enc, 4, 16, 0));
    ASSERT_TRUE(vekDecryptSimpleBinary(enc, 4, 11, dec, 0, 16, 0));
    EXPECT_EQ(0, std::memcmp(dec, src.data() + 2, 8));

    // Refused in turn: a negative start, a last index equal to or below the first, 17 bytes for a
    // room of 16, a negative target, 6 bytes from 11 on (11 + 6 = 17), and no room. Equal indexes
    // count as an error, so this form does not take a single byte.
    struct Case
    {
        int first, last, firstDest, destSize;
    } bad[] = {
        {-1, 5, 0, 16}, {5, 5, 0, 16},  {6, 5, 0, 16}, {0, 16, 0, 16},
        {0, 5, -1, 16}, {0, 5, 11, 16}, {0, 5, 0, 0},
    };
    for (const Case& c : bad)
        EXPECT_FALSE(
            vekEncryptSimpleBinary(src.data(), c.first, c.last, enc, c.firstDest, c.destSize, 0))
            << c.first << " " << c.last << " " << c.firstDest << " " << c.destSize;
    // The closest fit: 6 bytes from index 10 end at index 15, the last of the 16.
    EXPECT_TRUE(vekEncryptSimpleBinary(src.data(), 0, 5, enc, 10, 16, 0));
    EXPECT_FALSE(vekEncryptSimpleBinary(src.data(), 0, 5, enc, 0, 16, 1));
}

// Stored data: fixed answers for each form, worked out by hand from the
// tables, so a change to the tables or to both directions at once shows.
TEST(VekEncrypt, KnownAnswers)
{
    // 15 characters give 2 * 15 + 2 = 32 letters. Data saved earlier depends on this answer, so a
    // mismatch means that old data can no longer be read.
    const char kLetters[] = "qaqupfzktbhftbdptfcydubdpuzrqapw";
    EXPECT_EQ(Scramble("TOVARRA5 save 1"), kLetters);
    char text[32] = {};
    ASSERT_TRUE(vekDecrypt(kLetters, text, sizeof(text), 0));
    EXPECT_STREQ(text, "TOVARRA5 save 1");

    const std::string http = std::string(kTextPrefix) + "ppptdtjbblvwpdfufchfdyirerpkmtvwtwqdhffd";
    char post[128] = {};
    ASSERT_TRUE(vekEncryptToHTTPString("score=1200&name=Ann", post, sizeof(post), 0));
    EXPECT_EQ(http, post);
    char reply[32] = {};
    ASSERT_TRUE(vekDecryptFromHTTPString(http.c_str(), reply, sizeof(reply), 0));
    EXPECT_STREQ(reply, "score=1200&name=Ann");

    // The last two bytes are equal but scramble to 0x31 and 0x1B, so the result depends on the
    // position as well as on the value.
    const unsigned char plain[8] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0x41, 0x41};
    const unsigned char scrambled[8] = {0xFC, 0x5A, 0x76, 0xA5, 0x52, 0x82, 0x31, 0x1B};
    unsigned char out[8] = {};
    ASSERT_TRUE(vekEncryptSimpleBinary(plain, out, 8, 0));
    EXPECT_EQ(0, std::memcmp(out, scrambled, 8));
    ASSERT_TRUE(vekDecryptSimpleBinary(scrambled, out, 8, 0));
    EXPECT_EQ(0, std::memcmp(out, plain, 8));
}
