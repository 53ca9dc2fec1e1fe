/*
 * Checks hash maps keyed by text and by pointer: the hash, the order of a walk, exact key
 * comparison and removal while walking. A walk starts at GetStartPosition and calls GetNextAssoc
 * until the position is null, going through the bins from the lowest up and, inside a bin, from
 * the newest entry to the oldest. The expected key orders therefore depend on the hash and on
 * there being 17 bins, and a change to either one changes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacUtils/Mfc/MapPtrToPtr.h"
#include "MacUtils/Mfc/MapString.h"

// VALUE occurs only inside the function and cannot be deduced, so callers name both types.
template <class MAP, class VALUE>
static std::vector<std::string> WalkKeys(const MAP& map)
{
    std::vector<std::string> keys;
    POSITION pos = map.GetStartPosition();
    while (pos)
    {
        CString key;
        VALUE value;
        // Fills in the key and value of the entry at pos, then moves pos to the next one or to
        // null.
        map.GetNextAssoc(pos, key, value);
        keys.push_back((const char*)key);
    }
    return keys;
}

static void* P(uintptr_t n)
{
    return reinterpret_cast<void*>(n);
}

TEST(MapString, HashOfTextCountsBytesAsSigned)
{
    // The hash multiplies by 33 and adds the next byte, starting from 0: 97, then 97 * 33 + 98 =
    // 3299, then 3299 * 33 + 99 = 108966.
    EXPECT_EQ(MapString_HashKey("abc"), 108966u);
    EXPECT_EQ(MapString_HashKey("abc") % 17, 13u);
    EXPECT_EQ(MapString_HashKey("x\xE9"), 120u * 33u - 23u); // 0xE9 adds -23, not 233
    EXPECT_EQ(MapString_HashKey(""), 0u);
}

TEST(MapString, WalkGoesBinByBinNewestFirst)
{
    // "a" and "\xE9" land in bin 12, "b" and "abc" in 13, "x\xE9" in 10 (11 if the
    // byte counted as 233), "q" in 11, "B" in 15.
    CMapStringToPtr map(10);
    // "\xE9" alone hashes to -23, which is 4294967273 as an unsigned 32-bit number, and that % 17
    // is 12, the bin of "a".
    const char* inserted[] = {"b", "x\xE9", "abc", "q", "a", "B", "\xE9"};
    for (int i = 0; i < 7; ++i)
        map.SetAt(inserted[i], P(i + 1));
    // Bins 10, 11, 12, 13 and 15 in turn. "\xE9" was added after "a" and "abc" after "b", so each
    // comes first in its shared bin.
    std::vector<std::string> expected = {"x\xE9", "q", "\xE9", "a", "abc", "b", "B"};
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template types.
    EXPECT_EQ((WalkKeys<CMapStringToPtr, void*>(map)), expected);
    EXPECT_EQ(map.GetCount(), 7);
}

TEST(MapString, LookupSetAtAndKeysAreExact)
{
    CMapStringToPtr map;
    void* v = P(0x77);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_FALSE(map.Lookup("a", v));
    EXPECT_EQ(v, P(0x77)); // untouched when absent
    EXPECT_FALSE(map.RemoveKey("a"));

    map.SetAt("Key", P(1));
    map.SetAt("key", P(2));
    map.SetAt("Key", P(3));
    // Setting "Key" a second time replaced its value, and "key" is a separate entry, so three
    // calls leave two.
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_TRUE(map.Lookup("Key", v));
    EXPECT_EQ(v, P(3));
    ASSERT_TRUE(map.Lookup("key", v));
    EXPECT_EQ(v, P(2));
    EXPECT_FALSE(map.Lookup("KEY", v));

    // operator[] inserts an empty value.
    EXPECT_EQ(map["new"], nullptr);
    // Even reading through operator[] adds the key, so Lookup is the way to ask whether it is
    // present.
    EXPECT_EQ(map.GetCount(), 3);

    // LookupKey hands out the map's own copy of the key.
    std::string keyText = "dyn";
    map.SetAt(keyText.c_str(), P(9));
    const char* stored = nullptr;
    ASSERT_TRUE(map.LookupKey("dyn", stored));
    // Compares addresses, not text: the stored key must not depend on the caller's buffer.
    EXPECT_NE(stored, keyText.c_str());
    EXPECT_STREQ(stored, "dyn");
}

TEST(MapString, RemovingDuringAWalk)
{
    CMapStringToOb map;
    CObject objects[40];
    for (int i = 0; i < 40; ++i)
        map.SetAt(("k" + std::to_string(i)).c_str(), &objects[i]);

    // Removing the entry just returned, every other one.
    int seen = 0;
    POSITION pos = map.GetStartPosition();
    while (pos)
    {
        CString key;
        CObject* value = nullptr;
        // pos already refers to the following entry when this returns, which is why the entry just
        // delivered can be removed without breaking the walk.
        map.GetNextAssoc(pos, key, value);
        if (seen++ % 2 == 0)
        {
            EXPECT_TRUE(map.RemoveKey(key));
        }
    }
    EXPECT_EQ(seen, 40);
    // Entries 0, 2, 4 up to 38 of the walk were removed, which is 20 of the 40.
    EXPECT_EQ(map.GetCount(), 20);

    // Removing every entry as it comes empties the map completely.
    seen = 0;
    pos = map.GetStartPosition();
    while (pos)
    {
        CString key;
        CObject* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(map.RemoveKey(key));
        ++seen;
    }
    EXPECT_EQ(seen, 20);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    // The map works again from empty bins.
    map.SetAt("again", &objects[0]);
    CObject* value = nullptr;
    EXPECT_TRUE(map.Lookup("again", value));
    EXPECT_EQ(value, &objects[0]);
    EXPECT_FALSE(map.Lookup("k1", value));
    EXPECT_EQ((WalkKeys<CMapStringToOb, CObject*>(map)), std::vector<std::string>{"again"});
}

TEST(MapString, StringValuesAreCopiesAndManyEntriesSurvive)
{
    CMapStringToString map(3);
    CString value("shared");
    map.SetAt("a", value);
    map["b"] = "direct";
    CString out;
    ASSERT_TRUE(map.Lookup("a", out));
    EXPECT_STREQ(out, "shared");
    // Changes only the caller's string; the map's value must keep its small "s".
    value.SetAt(0, 'S');
    ASSERT_TRUE(map.Lookup("a", out));
    EXPECT_STREQ(out, "shared");
    EXPECT_STREQ(map["b"], "direct");
    EXPECT_STREQ(map["missing"], "");

    // Far more entries than the 17 bins and several blocks; removals recycle.
    for (int i = 0; i < 500; ++i)
        map.SetAt(("key" + std::to_string(i)).c_str(), ("value" + std::to_string(i)).c_str());
    for (int i = 0; i < 500; i += 3)
        EXPECT_TRUE(map.RemoveKey(("key" + std::to_string(i)).c_str()));
    // Multiples of 3 are gone and the others must be unharmed. With about 30 entries to a bin
    // before the removals, keys had to be unlinked from long chains. Keys and values came from
    // temporary strings, so the map needs its own copies.
    for (int i = 0; i < 500; ++i)
    {
        bool found = map.Lookup(("key" + std::to_string(i)).c_str(), out);
        EXPECT_EQ(found, i % 3 != 0) << i;
        if (found)
        {
            EXPECT_STREQ(out, ("value" + std::to_string(i)).c_str());
        }
    }
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_FALSE(map.Lookup("a", out));
}

TEST(MapPtrToPtr, BinsFollowTheAddressShiftedByFour)
{
    CMapPtrToPtr map(10);
    // The low four bits are dropped, so both addresses give 0x100. They remain different keys,
    // because lookups compare the whole pointer.
    EXPECT_EQ(map.HashKey(P(0x1000)), 256u);
    EXPECT_EQ(map.HashKey(P(0x1008)), 256u);

    // 0x1000 and 0x1008 share bin 1, 0x20 is bin 2, 0x110 (17) is bin 0.
    map.SetAt(P(0x1000), P(1));
    map.SetAt(P(0x20), P(2));
    map.SetAt(P(0x1008), P(3));
    map.SetAt(P(0x110), P(4));
    std::vector<void*> keys;
    POSITION pos = map.GetStartPosition();
    while (pos)
    {
        void *key, *value;
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    // Bin 0, then bin 1 with the newer 0x1008 before 0x1000, then bin 2.
    EXPECT_EQ(keys, (std::vector<void*>{P(0x110), P(0x1008), P(0x1000), P(0x20)}));

    EXPECT_EQ(map.GetValueAt(P(0x1008)), P(3));
    // 0x1010 hashes to 257 and shares bin 2 with 0x20, so only the key comparison rules it out.
    // Null means absent here, so a stored null would look the same.
    EXPECT_EQ(map.GetValueAt(P(0x1010)), nullptr);
    map.SetAt(P(0x1008), P(5));
    EXPECT_EQ(map.GetCount(), 4);
    void* v = nullptr;
    EXPECT_TRUE(map.Lookup(P(0x1008), v));
    EXPECT_EQ(v, P(5));
}

TEST(MapPtrToPtr, RemovingDuringAWalkAndRefilling)
{
    CMapPtrToPtr map;
    // Multiples of 16 hash to 1 through 100 and so reach all 17 bins. The value is the key divided
    // by 16, which lets the walk check that each pair belongs together.
    for (uintptr_t i = 1; i <= 100; ++i)
        map.SetAt(P(i * 16), P(i));
    int seen = 0;
    POSITION pos = map.GetStartPosition();
    while (pos)
    {
        void *key, *value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(key), reinterpret_cast<uintptr_t>(value) * 16);
        EXPECT_TRUE(map.RemoveKey(key));
        ++seen;
    }
    EXPECT_EQ(seen, 100);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_FALSE(map.RemoveKey(P(16)));
    // operator[] adds the missing key and gives access to its value, so the assignment fills the
    // new entry.
    map[P(32)] = P(7);
    EXPECT_EQ(map.GetValueAt(P(32)), P(7));
    EXPECT_EQ(map.GetCount(), 1);
}
