/*
 * Exercises a 16-bit code translation table: its fresh state, the text format it parses, and
 * loading through a resource source. The parsing tests hand text straight to LoadTableFromBuf,
 * while the last one goes through LoadTable with an in-memory resource item. Results are read back
 * with ToUniCode and its reverse, FromUniCode. Every case starts from a new table, because loaded
 * entries stay in it and would show in later checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "lib/VekStd/VekRezSource.h"
#include "lib/VekStd/VekTranslate.h"

namespace
{

// One item in memory.
class OneItemRez : public CVekRezSource
{
public:
    OneItemRez(const char* name, std::string bytes) : m_name(name), m_bytes(std::move(bytes)) {}
    bool Get(const char* pName, void** ppData, long* pnSize, char**, int*) override
    {
        if (!pName || m_name != pName)
            return false;
        if (pnSize)
            *pnSize = (long)m_bytes.size();
        // An empty item still returns true, with size 0 and *ppData left as the caller set it.
        // Otherwise the caller gets a malloc block of its own; this object keeps no pointer to it.
        if (ppData && !m_bytes.empty())
        {
            *ppData = std::malloc(m_bytes.size());
            std::memcpy(*ppData, m_bytes.data(), m_bytes.size());
        }
        return true;
    }

private:
    std::string m_name;
    std::string m_bytes;
};

} // namespace

TEST(VekTranslate, FreshTableIsTheIdentity)
{
    auto t = std::make_unique<CVekTranslateCharsToUniCode>();
    for (uint32_t c : {0u, 0x41u, 0xE9u, 0xFFFEu, 0xFFFFu})
    {
        EXPECT_EQ(t->ToUniCode((uint16_t)c), c);
        EXPECT_EQ(t->FromUniCode((uint16_t)c), c);
    }
    EXPECT_EQ(VekGetWindowsVersion(), 0);
}

TEST(VekTranslate, LineVariants)
{
    // The first number of a line is the code looked up and the second its result: "0x0041,0x0042"
    // makes ToUniCode(0x41) give 0x42.
    struct Case
    {
        const char* text;
        uint16_t code;
        uint16_t value;
    } cases[] = {
        {"0x00E9,0x00C9", 0xE9, 0xC9},
        {"0X00e9 , 0x00c9   trailing text 0x0001,0x0002\n", 0xE9, 0xC9},
        {"\t0x00e9,\t0X00C9\r\n", 0xE9, 0xC9},
        {"0x00E9;,0x00C9", 0xE9, 0xC9},               // a stray character is skipped
        {"zz0x0041,0x0042", 0x41, 0x42},              // leading junk too
        {"0x0041,0x0042\r0x0041,0x0043", 0x41, 0x43}, // a later line overrides
    };
    for (const Case& c : cases)
    {
        auto t = std::make_unique<CVekTranslateCharsToUniCode>();
        ASSERT_TRUE(t->LoadTableFromBuf(c.text, (long)std::strlen(c.text))) << c.text;
        EXPECT_EQ(t->ToUniCode(c.code), c.value) << c.text;
    }
}

TEST(VekTranslate, IncompleteLineDoesNotSpillIntoTheNext)
{
    auto t = std::make_unique<CVekTranslateCharsToUniCode>();
    // Twelve fitting characters, then a full entry on the next line.
    const char* text = "0x0041,0x004\n0x0061,0x0062\n";
    // The short line does not fail the load; it is dropped and 0x41 keeps its identity mapping.
    ASSERT_TRUE(t->LoadTableFromBuf(text, (long)std::strlen(text)));
    EXPECT_EQ(t->ToUniCode(0x41), 0x41);
    EXPECT_EQ(t->ToUniCode(0x61), 0x62);
    // Two codes now map to 0x62: the lower one wins; nothing maps to 0x61.
    EXPECT_EQ(t->FromUniCode(0x62), 0x61);
    // 0xFFFF is the answer when no code matches, though a fresh table also gives it for 0xFFFF
    // itself.
    EXPECT_EQ(t->FromUniCode(0x61), 0xFFFF);
}

TEST(VekTranslate, LoadTableThroughTheResourceAccess)
{
    auto t = std::make_unique<CVekTranslateCharsToUniCode>();
    OneItemRez rez("info\\table.txt", "0x00E9,0x00C9\n");
    OneItemRez empty("info\\table.txt", "");
    EXPECT_FALSE(t->LoadTable(nullptr, "info\\table.txt"));
    EXPECT_FALSE(t->LoadTable(&rez, nullptr));
    EXPECT_FALSE(t->LoadTable(&rez, "missing"));
    EXPECT_FALSE(t->LoadTable(&empty, "info\\table.txt"));
    // None of the four failed loads may have changed the table.
    EXPECT_EQ(t->ToUniCode(0xE9), 0xE9);
    EXPECT_TRUE(t->LoadTable(&rez, "info\\table.txt"));
    EXPECT_EQ(t->ToUniCode(0xE9), 0xC9);
}
