/*
 * Checks the order in which a hash table of linked entries is walked, and how it treats bin
 * numbers beyond its size. Each entry reports a bin chosen by the test, so collisions and wrapping
 * can be set up exactly. The walk helpers turn the links into strings of entry names, forwards
 * from the first entry or backwards from the last, which are compared after inserts and deletes.
 * The entries are locals of the tests, and the table only links them.
 */
#include <gtest/gtest.h>

#include <string>

#include "kel32/libs/Shared/BaseHash.h"

namespace
{

// An entry whose bin is given directly.
struct Entry : CBaseHashItem
{
    Entry(char c, uint32_t bin) : name(c), bin(bin) {}
    uint32_t HashFunc() override { return bin; }
    char name;
    uint32_t bin;
};

std::string Walk(const CBaseHash& hash)
{
    std::string out;
    // Next goes on into the following non-empty bin, whereas NextInBin stops at the end of its
    // own. The cast holds because only Entry objects are inserted.
    for (CBaseHashItem* p = hash.GetFirst(); p; p = p->Next())
        out += static_cast<Entry*>(p)->name;
    return out;
}

std::string WalkBack(const CBaseHash& hash)
{
    std::string out;
    for (CBaseHashItem* p = hash.GetLast(); p; p = p->Prev())
        out += static_cast<Entry*>(p)->name;
    return out;
}

} // namespace

TEST(BaseHash, WalkGoesBinByBinNewestFirst)
{
    CBaseHash hash(5);
    EXPECT_EQ(hash.GetNumBins(), 5u);
    EXPECT_EQ(hash.GetFirst(), nullptr);
    EXPECT_EQ(hash.GetLast(), nullptr);

    Entry a('a', 4), b('b', 1);
    hash.Insert(&a);
    hash.Insert(&b);
    EXPECT_EQ(Walk(hash), "ba");
    EXPECT_EQ(a.GetParentHash(), &hash);
    EXPECT_EQ(a.GetBin(), 4u);

    Entry c('c', 1), d('d', 1);
    hash.Insert(&c);
    hash.Insert(&d);
    EXPECT_EQ(Walk(hash), "dcba");
    EXPECT_EQ(WalkBack(hash), "abcd");
    EXPECT_EQ(hash.GetFirstInBin(1), &d);
    EXPECT_EQ(d.NextInBin(), &c);
    EXPECT_EQ(b.NextInBin(), nullptr);
    EXPECT_EQ(hash.GetFirstInBin(0), nullptr);
    // A lookup past the last bin gives null; it does not wrap as an inserted entry's hash does.
    EXPECT_EQ(hash.GetFirstInBin(5), nullptr);
    EXPECT_EQ(a.Next(), nullptr); // last entry of the last non-empty bin

    hash.Delete(&c);
    EXPECT_EQ(Walk(hash), "dba");
    hash.Delete(&a);
    hash.Delete(&d);
    hash.Delete(&b);
    EXPECT_EQ(hash.GetFirst(), nullptr);
}

TEST(BaseHash, OutOfRangeBinsAndEmptyTables)
{
    CBaseHash hash(3);
    // 7 % 3 = 1.
    Entry far('f', 7); // wraps round to bin 1
    hash.Insert(&far);
    EXPECT_EQ(far.GetBin(), 1u);
    EXPECT_EQ(hash.GetFirstInBin(1), &far);

    CBaseHash none;
    Entry e('e', 0);
    none.Insert(&e); // a table without bins takes nothing
    EXPECT_EQ(none.GetFirst(), nullptr);
    EXPECT_EQ(none.GetNumBins(), 0u);
    none.Delete(&e);
}
