// The cheat-code manager: the matcher over typed keys and ticks, the code
// table and the cheater record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/CheatMgr.h"
#include "game/core/GameMgr.h"
#include "platform/PlatTime.h"

namespace
{

// A key press at an absolute tick, not at a delay since the key before.
struct Key
{
    int nKey;
    uint32_t dwTick;
};

// Keys of a text, one every 100 ms from a tick.
std::vector<Key> Typed(const char* p, uint32_t dwFrom, uint32_t dwStep = 100)
{
    std::vector<Key> keys;
    // The cast keeps bytes above 127 from turning negative. The tick may wrap: from 0xFFFFFF00 in
    // steps of 100 the fourth key falls on tick 44.
    for (; *p; p++, dwFrom += dwStep)
        keys.push_back({(unsigned char)*p, dwFrom});
    return keys;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b)
{
    // Only the left operand's copy grows. Ticks are not shifted, so the right operand must already
    // carry later ones.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CheatMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetManualClock(true, 0);
        // The command queue is global; commands left by another test would be counted as this
        // one's.
        g_GameMgr.ClearQueue();
        m_Mgr.Init(nullptr);
    }
    void TearDown() override
    {
        g_GameMgr.ClearQueue();
        plat::SetManualClock(false);
    }
    // Types the keys from a clock start; the commands posted.
    std::vector<uint32_t> Type(const std::vector<Key>& keys, uint32_t dwStart = 0)
    {
        // Each call starts the clock anew, plays the keys at their ticks, then collects the queued
        // commands in order and empties the queue for the next call.
        plat::SetManualClock(true, dwStart);
        uint32_t dwNow = dwStart;
        std::vector<uint32_t> posted;
        for (const Key& k : keys)
        {
            // The unsigned difference holds across the wrap: from 0xFFFFFFC8 to 44 it is still
            // 100.
            plat::AdvanceManualClock(k.dwTick - dwNow);
            dwNow = k.dwTick;
            m_Mgr.OnKeyDown(k.nKey);
        }
        for (size_t i = 0; const CGameMgr::_Command* p = g_GameMgr.GetQueuedCommand(i); i++)
        {
            EXPECT_EQ(0, p->lParam);
            posted.push_back(p->dwId);
        }
        g_GameMgr.ClearQueue();
        return posted;
    }
    CCheatMgr m_Mgr;
};

TEST_F(CheatMgrTest, TableInOrder)
{
    EXPECT_EQ(20, m_Mgr.GetNumCheats());
    ASSERT_NE(nullptr, m_Mgr.GetCheat("QXALLUP"));
    EXPECT_EQ(45256, m_Mgr.GetCheat("QXALLUP")->nCommand);
    // Names are matched by case.
    EXPECT_EQ(nullptr, m_Mgr.GetCheat("qxallup"));
    // The first of two equal names wins; a full table takes no more.
    for (int i = 20; i < CHEAT_MAX; i++)
        EXPECT_EQ(i + 1, m_Mgr.SetCheat("QXMONEYS", 1, 0));
    // SetCheat returns the number of entries after the call, so a refused one leaves it at
    // CHEAT_MAX.
    EXPECT_EQ(CHEAT_MAX, m_Mgr.SetCheat("QXEXTRA", 5, 0));
    EXPECT_EQ(nullptr, m_Mgr.GetCheat("QXEXTRA"));
    EXPECT_EQ(45245, m_Mgr.GetCheat("QXMONEYS")->nCommand);
    // A long name is cut to fit.
    CCheatMgr m;
    EXPECT_EQ(1, m.SetCheat("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ", 1, 0));
    // Of the 36 letters given the first 31 are kept.
    EXPECT_NE(nullptr, m.GetCheat("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE"));
}

TEST_F(CheatMgrTest, Matcher)
{
    struct Case
    {
        const char* pName;
        std::vector<Key> keys;
        std::vector<uint32_t> posted;
        bool bCheater;
        uint32_t dwStart;
    };
    // The pause counts from the last key: QXMON ends at tick 400, so E at 1900 comes after 1500 ms
    // and E at 1901 after 1501 ms.
    const Case cases[] = {
        {"real cheat", Typed("QXMONEYS", 0), {45245}, true, 0},
        {"debug code", Typed("QXRATE", 0), {44150}, false, 0},
        {"two codes", Typed("QXRATE", 0) + Typed("QXBOOM", 700), {44150, 45234}, true, 0},
        {"wrong key first", Typed("AQXMONEYS", 0), {}, false, 0},
        {"wrong key, then a 2 s pause", Typed("A", 0) + Typed("QXMONEYS", 2000), {45245}, true, 0},
        {"1500 ms keeps the keys", Typed("QXMON", 0) + Typed("EYS", 1900), {45245}, true, 0},
        {"1501 ms resets them", Typed("QXMON", 0) + Typed("EYS", 1901), {}, false, 0},
        {"space mid-code", Typed("QXM", 0) + Typed(" ", 300) + Typed("ONEYS", 400), {}, false, 0},
        {"space before a code", Typed("AB ", 0) + Typed("QXRATE", 300), {44150}, false, 0},
        {"above 90 resets",
         Typed("QX", 0) + Typed("a", 200) + Typed("QXRATE", 300),
         {44150},
         false,
         0},
        {"digits", Typed("QXPAINT0", 0), {44152}, false, 0},
        {"tick count wraps", Typed("QXMONEYS", 0xFFFFFF00u), {45245}, true, 0xFFFFFF00u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Starts each case with no keys held and the cheater mark off, which the case before may
        // have set.
        m_Mgr.Init(nullptr);
        EXPECT_EQ(c.posted, Type(c.keys, c.dwStart));
        EXPECT_EQ(c.bCheater, m_Mgr.IsCheater());
    }
}

TEST_F(CheatMgrTest, OverTwoHundredKeysReset)
{
    std::vector<Key> keys;
    for (int i = 0; i < 200; i++)
        keys.push_back({'A', (uint32_t)i});
    // 200 held keys take the Q; the X then finds 201 and resets, so the code
    // is spoilt. With 201 held the Q itself starts anew.
    EXPECT_EQ(std::vector<uint32_t>{}, Type(keys + Typed("QXRATE", 300, 1)));
    m_Mgr.Init(nullptr);
    // The gaps stay far below 1500 ms, so only the number of keys can cause the reset.
    keys.push_back({'A', 201});
    EXPECT_EQ(std::vector<uint32_t>{44150}, Type(keys + Typed("QXRATE", 300, 1)));
}

TEST_F(CheatMgrTest, RecordAndTerm)
{
    // Filled with nonzero bytes, so the save has to write all four to pass.
    unsigned char rec[CHEAT_RECORD_SIZE] = {9, 9, 9, 9};
    Type(Typed("QXSUPPLY", 0));
    EXPECT_EQ(rec + 4, m_Mgr.Save(rec));
    // The length is given because the record holds zero bytes, which would end a plain C string.
    EXPECT_EQ(std::string("\x01\x00\x00\x00", 4), std::string((char*)rec, 4));
    CCheatMgr m;
    // Nonzero only in the last byte, so a load that looked at the first byte alone would miss it.
    const unsigned char wild[4] = {0, 0, 0, 0x80};
    EXPECT_EQ(wild + 4, m.Load(wild));
    EXPECT_TRUE(m.IsCheater());
    m.Save(rec);
    // The wild value is saved back as a plain 1; a kept 0x80 would make the sum at least 128.
    EXPECT_EQ(1, rec[0] + rec[3]);
    const unsigned char zero[4] = {0, 0, 0, 0};
    m.Load(zero);
    EXPECT_FALSE(m.IsCheater());
    EXPECT_EQ(nullptr, m.Save(nullptr));
    EXPECT_EQ(nullptr, m.Load(nullptr));

    m_Mgr.Term();
    EXPECT_FALSE(m_Mgr.IsCheater());
    EXPECT_EQ(0, m_Mgr.GetNumCheats());
    // Term emptied the table, so a code that matched before now posts nothing.
    EXPECT_EQ(std::vector<uint32_t>{}, Type(Typed("QXMONEYS", 0)));
    EXPECT_FALSE(m_Mgr.IsCheater());
}

} // namespace
