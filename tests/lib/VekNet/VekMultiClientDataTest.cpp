/*
 * Checks the byte layout of the multi-player client's records in both directions: little-endian
 * integers and zero-terminated texts, packed without padding. Put fills a caller's buffer and
 * returns the length, or 0 if the record does not fit; Get returns false when the bytes run out.
 * The Bytes helper spells out each layout field by field, independently of the code under test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekNet/VekMultiClientData.h"

namespace
{

struct Bytes
{
    std::vector<uint8_t> b;
    // Appends the low n bytes of v, lowest first: I(0x1234, 2) gives 34 12. Returning the object
    // lets calls chain in field order.
    Bytes& I(uint64_t v, int n)
    {
        for (int i = 0; i < n; i++)
            b.push_back((uint8_t)(v >> (8 * i)));
        return *this;
    }
    Bytes& S(const char* s)
    {
        b.insert(b.end(), s, s + std::strlen(s) + 1);
        return *this;
    }
};

TEST(VekMultiClientDataTest, ReadersStopAtTheEnd)
{
    const uint8_t data[] = {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 'h', 'i', 0, 'x'};
    const uint8_t* p = data;
    const uint8_t* end = data + sizeof(data);
    bool error = false;
    EXPECT_EQ(VekMultiClientReadShortFromBuffer(p, end, error), 0x1234);
    EXPECT_EQ(VekMultiClientReadIntFromBuffer(p, end, error), -2);
    char* text = VekMultiClientReadNullTerminatedStringFromBuffer(p, end, error);
    EXPECT_STREQ(text, "hi");
    // The reader allocates the text and the caller frees it, even the empty one returned on
    // failure below.
    delete[] text;
    EXPECT_FALSE(error);
    // Past the end: the flag, 0 or an empty text, the cursor left.
    const uint8_t* at = p;
    // Only 'x' is left: one byte is too few for a short, and as a text it has no terminator.
    EXPECT_EQ(VekMultiClientReadShortFromBuffer(p, end, error), 0);
    EXPECT_TRUE(error);
    EXPECT_EQ(p, at);
    error = false;
    text = VekMultiClientReadNullTerminatedStringFromBuffer(p, end, error);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(error);
    EXPECT_EQ(p, at);
    delete[] text;
    error = false;
    EXPECT_EQ(VekMultiClientReadInt64FromBuffer(p, end, error), 0);
    EXPECT_TRUE(error);
}

TEST(VekMultiClientDataTest, PutRecords)
{
    uint8_t buf[64];
    VekMultiClient_Player_Join_Data join;
    join.m_sText1 = "ann";
    join.m_sText2 = "b";
    join.m_nValue = 0x01020304;
    // "ann" takes 4 bytes, "b" takes 2 and the integer 4, so 9 bytes are one too few.
    EXPECT_EQ(join.Put(buf, 9), 0);
    ASSERT_EQ(join.Put(buf, 10), 10);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 10), Bytes().S("ann").S("b").I(0x01020304, 4).b);
    VekMultiClient_Player_Update_Stats_Data stats;
    stats.m_nValue = 7;
    stats.m_aStats[3] = -1;
    // The value, a 4 and the four stats of 4 bytes each: 4 + 4 + 16 = 24.
    ASSERT_EQ(stats.Put(buf, sizeof(buf)), 24);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 24),
              Bytes().I(7, 4).I(4, 4).I(0, 4).I(0, 4).I(0, 4).I(0xFFFFFFFF, 4).b);
    VekMultiClient_Player_Get_State_Data state;
    state.m_aValue[1] = -2;
    state.m_aShort[2] = 5;
    // Three pairs of 8 and 2 bytes make 30. The two arrays are interleaved on the wire, not
    // written one after the other.
    EXPECT_EQ(state.Put(buf, 29), 0);
    ASSERT_EQ(state.Put(buf, sizeof(buf)), 30);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 30),
              Bytes().I(0, 8).I(0, 2).I((uint64_t)-2, 8).I(0, 2).I(0, 8).I(5, 2).b);
}

TEST(VekMultiClientDataTest, GetRecords)
{
    Bytes joined;
    // The 2 before 10 and 11 is the count that says how many values follow.
    joined.I(1, 4).S("room").I(1, 4).I(2, 4).I(3, 4).I(4, 4).I(2, 4).I(10, 4).I(11, 4);
    joined.I(5, 8).I(6, 4).I(7, 8);
    VekMultiClient_Server_Joined_Data j;
    ASSERT_TRUE(j.Get(joined.b.data(), (int)joined.b.size()));
    EXPECT_STREQ(j.m_sText, "room");
    EXPECT_EQ(j.m_aValue[3], 4);
    ASSERT_EQ(j.m_nCount, 2);
    EXPECT_EQ(j.m_pValues[1], 11);
    EXPECT_EQ(j.m_nValue64a, 5);
    EXPECT_EQ(j.m_nValue32, 6);
    EXPECT_EQ(j.m_nValue64b, 7);
    // Cut short, or a count far beyond the bytes: false, no huge allocation.
    EXPECT_FALSE(j.Get(joined.b.data(), (int)joined.b.size() - 1));
    Bytes huge;
    huge.I(1, 4).S("r").I(0, 8).I(0, 8).I(0x7FFFFFFF, 4);
    EXPECT_FALSE(j.Get(huge.b.data(), (int)huge.b.size()));

    Bytes round;
    round.I(3, 4).S("a").S("").S("ccc");
    VekMultiClient_Server_Next_Round_Data r;
    ASSERT_TRUE(r.Get(round.b.data(), (int)round.b.size()));
    EXPECT_EQ(r.m_nValue, 3);
    EXPECT_STREQ(r.m_aText[2], "ccc");
    EXPECT_FALSE(r.Get(round.b.data(), (int)round.b.size() - 1)); // last text has no NUL
}

} // namespace
